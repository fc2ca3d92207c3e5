# SPDX-License-Identifier: GPL-3.0-or-later
# make run   builds Cifrelia and starts it
# make test  builds it and runs the whole test suite
# make package  builds the Debian package, $(BUILD)/cifrelia_1.0.0_<arch>.deb
# make package-arm64  cross-builds the arm64 package in a Debian 12 chroot, tests it
#               under emulation: $(ARM64_BUILD)/cifrelia_1.0.0_arm64.deb
# make bench    builds in release mode in $(BENCH_BUILD) and prints the benchmarks' figures
# make stress-desktop N=20  runs the desktop tests N times with every core busy
#               and prints each test's pass count (TESTS=<regex> for some of
#               them, CPUS=0,1 to hold tests and load to those cores)
# make debian-check  builds the Debian source package in a fresh clone with
#               dpkg-buildpackage and checks it with lintian, autopkgtest and piuparts
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

SANITIZE_BUILD ?= build-asan
DEBIAN_BUILD ?= build-debian
BENCH_BUILD ?= build-bench
BENCH_ROUNDS ?= 15
ARM64_BUILD ?= build-arm64

.PHONY: all deps configure build run test stress-desktop package package-arm64 sanitize bench debian-check clean

all: build

deps:
	@scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/src/app/cifrelia

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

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

# The logic, widget and storm tests under AddressSanitizer (leaks included)
# and UndefinedBehaviorSanitizer: any finding fails.
sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCIFRELIA_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	ctest --test-dir $(SANITIZE_BUILD) -L "logic|widget" --output-on-failure -j $(JOBS)

# Start-up, memory and drawing figures, each measured against its floor in
# the same run. Reports only: no figure fails the build.
bench:
	@scripts/install-deps --bench
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCIFRELIA_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target cifrelia_bench
	bench/run $(BENCH_BUILD) $(BENCH_ROUNDS)

# Needs root: autopkgtest installs the package on this machine and removes
# it again, piuparts works in a chroot. The Debian 12 system piuparts starts
# from is made once and kept in $(DEBIAN_BUILD)/piuparts.
debian-check:
	@scripts/install-deps --debian
	JOBS=$(JOBS) scripts/debian-check $(DEBIAN_BUILD)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(BENCH_BUILD)
