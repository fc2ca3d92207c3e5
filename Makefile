# SPDX-License-Identifier: GPL-3.0-or-later
# make run   builds Cifrelia alone and starts it: installs only what that needs
# make test  builds it with its tests and runs the whole test suite
# make screenshots  takes the README's picture, data/screenshot.png, from the real program
# make package  builds the Debian package, $(BUILD)/cifrelia_1.0.0_<arch>.deb
# make package-arm64  cross-builds the arm64 package in a Debian 12 chroot, tests it
#               under emulation: $(ARM64_BUILD)/cifrelia_1.0.0_arm64.deb
# make package-windows  cross-builds the Windows program, tests it under Wine and
#               makes its installer: $(WINDOWS_BUILD)/cifrelia-1.0.0-setup.exe
# make bench-windows  times the Windows program's start-up under Wine against
#               the bench's floors, after make package-windows
# make bench    builds in release mode in $(BENCH_BUILD) and prints the benchmarks' figures
# make stress-desktop N=20  runs the desktop tests N times with every core busy
#               and prints each test's pass count (TESTS=<regex> for some of
#               them, CPUS=0,1 to hold tests and load to those cores)
# make debian-check  builds the Debian source package in a fresh clone with
#               dpkg-buildpackage and checks it with lintian, autopkgtest and piuparts
# make test-trixie  the whole test suite on Debian 13, in a fresh clone in a
#               chroot: $(TRIXIE_BUILD)/chroot
# make debian-check-trixie  debian-check on Debian 13, in that chroot
# make package-arm64-trixie  package-arm64 in a Debian 13 chroot:
#               $(ARM64_TRIXIE_BUILD)/cifrelia_1.0.0_arm64.deb
# make fresh-tests [N=5]  the README's make test N times in a row, each on a new
#               Debian 12 chroot, with every core busy: $(FRESH_BUILD)/run<i>.log
# make chroots  makes ready the chroots of package-arm64, test-trixie and
#               package-arm64-trixie, without running anything in them (make
#               chroot-arm64, chroot-trixie, chroot-arm64-trixie: one of them)
#
# Every chroot, and piuparts' base system, starts from its release's base
# system, made once with debootstrap in $(DEBOOTSTRAP_BUILD) (scripts/debootstrap-base).
#
# The build's flavours are CMake's presets (CMakePresets.json): release (the
# program alone), tests, sanitize and bench, each configured here with
# `cmake --preset <flavour>` into the build tree of its target below.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

SANITIZE_BUILD ?= build-asan
DEBIAN_BUILD ?= build-debian
BENCH_BUILD ?= build-bench
BENCH_ROUNDS ?= 15
ARM64_BUILD ?= build-arm64
TRIXIE_BUILD ?= build-trixie
FRESH_BUILD ?= build-fresh
ARM64_TRIXIE_BUILD ?= build-arm64-trixie
WINDOWS_BUILD ?= build-windows
DEBOOTSTRAP_BUILD ?= build-debootstrap
export DEBOOTSTRAP_BUILD := $(abspath $(DEBOOTSTRAP_BUILD))

.PHONY: all deps deps-run configure build run test stress-desktop screenshots package package-arm64 sanitize bench \
	debian-check clean test-trixie debian-check-trixie package-arm64-trixie fresh-tests \
	chroots chroot-arm64 chroot-trixie chroot-arm64-trixie package-windows bench-windows

all: build

deps:
	@scripts/install-deps

deps-run:
	@scripts/install-deps --run

configure: deps
	cmake --preset tests -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The program alone, without the tests, so that it needs none of the test
# suite's X servers, desktops and checkers.
run: deps-run
	cmake --preset release -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target cifrelia
	$(BUILD)/src/app/cifrelia

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The README's picture, from the program on an Xvfb of its own: made again
# whenever the look changes.
screenshots: build
	CIFRELIA_BINARY=$(CURDIR)/$(BUILD)/src/app/cifrelia QT_QPA_PLATFORM=offscreen \
	$(BUILD)/tests/desktop/cifrelia-screenshots data/screenshot.png

N ?= 20
TESTS ?=
CPUS ?=
stress-desktop: build
	scripts/stress-desktop $(BUILD) $(N) $(JOBS) '$(TESTS)' '$(CPUS)'

# The package's members take the umask's modes, so it is set here; their
# dates are the last commit's (packaging/sourcedate.cmake).
package: build
	umask 022 && cmake --build $(BUILD) --target package

# Made and kept in $(ARM64_BUILD)/chroot (see scripts/package-arm64); needs root.
package-arm64:
	@scripts/install-deps --arm64
	JOBS=$(JOBS) scripts/package-arm64 $(ARM64_BUILD)

# Qt for Windows is made once from Debian's source and kept in
# $(WINDOWS_BUILD)/qt (see scripts/build-qt-windows); fetching the source needs root.
package-windows:
	@scripts/install-deps --windows
	JOBS=$(JOBS) NATIVE_BUILD=$(BUILD) CMAKE_FLAGS="$(CMAKE_FLAGS)" scripts/package-windows $(WINDOWS_BUILD)

# The Windows program's start-up under Wine against the bench's floors built
# for Windows; after package-windows, whose build and installed folder it uses.
bench-windows:
	cmake -S . -B $(WINDOWS_BUILD)/program -DCIFRELIA_BENCH=ON
	cmake --build $(WINDOWS_BUILD)/program -j $(JOBS) --target cifrelia-barewindow cifrelia-textwindow
	bench/windows/wine-startup $(WINDOWS_BUILD)/Cifrelia $(WINDOWS_BUILD)/program/bench/windows $(BENCH_ROUNDS)

# Made ready one after the other (CI makes them while the suite runs).
chroots: chroot-arm64 chroot-trixie chroot-arm64-trixie
chroot-arm64:
	@scripts/install-deps --arm64
	JOBS=$(JOBS) scripts/package-arm64 --prepare $(ARM64_BUILD)
chroot-trixie:
	@scripts/install-deps --trixie
	JOBS=$(JOBS) scripts/in-debian --work $(TRIXIE_BUILD) --prepare
chroot-arm64-trixie:
	@scripts/install-deps --arm64
	JOBS=$(JOBS) scripts/package-arm64 --suite trixie --prepare $(ARM64_TRIXIE_BUILD)

# The logic and widget tiers and part of the desktop tier with the program
# and the tests built with AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer: scripts/sanitize says which and how.
sanitize: deps
	JOBS=$(JOBS) CMAKE_FLAGS="$(CMAKE_FLAGS)" scripts/sanitize $(SANITIZE_BUILD)

# Start-up, memory and drawing figures, each measured against its floor in
# the same run. Reports only: no figure fails the build.
bench:
	@scripts/install-deps --bench
	cmake --preset bench -B $(BENCH_BUILD) $(CMAKE_FLAGS)
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target cifrelia_bench
	bench/run $(BENCH_BUILD) $(BENCH_ROUNDS)

# Needs root: autopkgtest installs the package on this machine and removes
# it again, piuparts works in a chroot. The Debian 12 system piuparts starts
# from is made once and kept in $(DEBOOTSTRAP_BUILD).
debian-check:
	@scripts/install-deps --debian
	JOBS=$(JOBS) scripts/debian-check $(DEBIAN_BUILD)

# Debian 13 "trixie" in a chroot of its own, made once with debootstrap from
# the archive the machine's apt sources name (see scripts/in-debian); needs root.
test-trixie:
	@scripts/install-deps --trixie
	JOBS=$(JOBS) CMAKE_FLAGS="$(CMAKE_FLAGS)" scripts/in-debian --work $(TRIXIE_BUILD) test

debian-check-trixie:
	@scripts/install-deps --trixie
	JOBS=$(JOBS) scripts/in-debian --work $(TRIXIE_BUILD) debian-check

# New Debian 12 machines, one a run, each made with debootstrap as above.
fresh-tests:
	@scripts/install-deps --trixie
	JOBS=$(JOBS) scripts/fresh-tests $(if $(filter command line,$(origin N)),$(N),5) $(FRESH_BUILD)

package-arm64-trixie:
	@scripts/install-deps --arm64
	JOBS=$(JOBS) scripts/package-arm64 --suite trixie $(ARM64_TRIXIE_BUILD)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(BENCH_BUILD)
