#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What the real screen reader says while a child plays with the mouse.

Orca, its messages in Spanish, on a private Xvfb under openbox, in a D-Bus session of its
own (hence an accessibility bus of its own), speaks through a
speech-dispatcher whose only output module writes each utterance into a file
instead of sounding it. Orca's debug file is kept as a second record. The
test moves and clicks the pointer with XTest, as a child would, through two
problems, and compares what was spoken with what the board shows: each
control named as the pointer comes to it (Orca's mouse review), the problem
after "Jugar", the answer after "Solución", the next problem after
"Siguiente", and nothing else.

It waits only for what it needs to see: an utterance in the file; an
utterance that is not what the step waits for ends the sequence at once,
named in the failure. Exit status 77 (a skip) where Orca cannot start; a
failure where it starts and says nothing.
"""

import ctypes
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_screenreader import (  # noqa: E402
    ANSWER_1, DESIGN, PROBLEM_1, PROBLEM_2, accessible_name, in_session_bus, start_xvfb,
    stop_process)

SKIP = 77
TIMEOUT = 60.0



class Spot:
    """Where the pointer goes in the window, in pixels at 96 dpi, from the
    design copy: a control's middle, or the middle of a text's first line.
    A failure names it with the design's place of the control."""

    def __init__(self, control, first_line=False):
        self.control = control
        self.point = tuple(DESIGN["captions"][control]["firstLine"] if first_line
                           else DESIGN["controls"][control]["centre"])

    def __str__(self):
        return (f"{self.control} at {self.point[0]}, {self.point[1]} "
                f"(the design has it at {DESIGN['controls'][self.control]['described']})")


PLAY = Spot("Label4")
START_EXIT = Spot("Label5")
PROBLEM = Spot("Label6", first_line=True)
ANSWER = Spot("Label9", first_line=True)
NEXT = Spot("Label7")
TOOLBAR_EXIT = Spot("Label11")
SHOW_ANSWER = Spot("Label10")
CLEAR = Spot("Label2")

SPEECHD_CONF = """\
AddModule "record" "sd_generic" "record.conf"
DefaultModule record
DefaultLanguage "es"
AudioOutputMethod "alsa"
AudioALSADevice "null"
LogLevel 3
"""

# One line to the record for each utterance, whole: split only at "~",
# which no text holds, not at punctuation; nothing stripped; UTF-8 in
# every language Orca may ask for.
RECORD_CONF = """\
GenericExecuteSynth "printf '%s' \\'$DATA\\' >> {log} && echo >> {log}"
GenericMaxChunkLength 100000
GenericDelimiters "~"
GenericStripPunctChars ""
GenericLanguage "es" "es" "UTF-8"
GenericLanguage "es-es" "es" "UTF-8"
GenericLanguage "en" "en" "UTF-8"
GenericLanguage "en-us" "en" "UTF-8"
AddVoice "es" "FEMALE1" "es"
AddVoice "en" "FEMALE1" "en"
"""

ORCA_SETTINGS = """\
import orca.settings
orca.settings.enableMouseReview = True
"""


class XTest:
    """The pointer, moved and pressed through the XTest extension."""

    def __init__(self, display):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(display.encode())
        if not self.display:
            raise RuntimeError("cannot open " + display)

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        self.sync()

    def sync(self):
        self.x11.XSync(self.display, 0)

    def click(self):
        self.xtst.XTestFakeButtonEvent(self.display, 1, 1, 0)
        self.xtst.XTestFakeButtonEvent(self.display, 1, 0, 0)
        self.x11.XSync(self.display, 0)

    def close(self):
        self.x11.XCloseDisplay(self.display)


def decoded(line):
    """An utterance as the module wrote it: in UTF-8 for a language the
    module knows, and else in its default, Latin-1."""
    try:
        return line.decode("utf-8")
    except UnicodeDecodeError:
        return line.decode("latin-1")


def spanish_locale(home):
    """A Spanish UTF-8 locale for Orca and its LOCPATH: one the system has,
    or else one built from the system's locale sources; None where there is
    neither, and Orca runs in C.UTF-8."""
    try:
        have = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
    except FileNotFoundError:
        have = []
    for name in have:
        if name.startswith("es_ES.") and name.lower().replace("-", "").endswith(".utf8"):
            return name, None
    if shutil.which("localedef") is None or not os.path.exists("/usr/share/i18n/locales/es_ES"):
        return None, None
    path = os.path.join(home, "locale")
    os.makedirs(path, exist_ok=True)
    built = subprocess.run(["localedef", "-i", "es_ES", "-f", "UTF-8",
                            os.path.join(path, "es_ES.UTF-8")], capture_output=True, text=True)
    if not os.path.isdir(os.path.join(path, "es_ES.UTF-8")):
        print(f"note   : no Spanish locale could be built: {built.stderr.strip()[-500:]}", flush=True)
        return None, None
    return "es_ES.UTF-8", path


class Record:
    """The utterances speech-dispatcher was given, one a line."""

    def __init__(self, path):
        self.path = path
        self.seen = 0

    def lines(self):
        try:
            with open(self.path, "rb") as f:
                return [decoded(line.rstrip(b"\n")) for line in f if line.strip()]
        except FileNotFoundError:
            return []

    def next(self, timeout=TIMEOUT, alive=None):
        """The next utterance not yet taken, once it is there; None after
        the time-out, or once alive() says the speaker has gone."""
        deadline = time.monotonic() + timeout
        while True:
            gone = alive is not None and not alive()
            lines = self.lines()
            if len(lines) > self.seen:
                self.seen += 1
                return lines[self.seen - 1]
            if gone or time.monotonic() > deadline:
                return None
            time.sleep(0.05)

    def skip_all(self):
        self.seen = len(self.lines())


failures = []


def check(condition, what):
    print(("PASS   : " if condition else "FAIL!  : ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


def speech_output(debug_file):
    """What Orca's debug file says it sent to speech, in order."""
    said = []
    try:
        with open(debug_file, encoding="utf-8", errors="replace") as f:
            for line in f:
                mark = line.find("SPEECH OUTPUT: '")
                if mark >= 0:
                    text = line[mark + len("SPEECH OUTPUT: '"):].rstrip("\n")
                    # The utterance, then the voice Orca chose: '...'{...},
                    # or '...' {...}
                    end = max(text.rfind("'{"), text.rfind("' {"))
                    said.append(text[:end] if end >= 0 else text.rstrip("'"))
    except FileNotFoundError:
        pass
    return said


def wait_for(condition, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            return False
        time.sleep(0.05)
    return True


def window_origin(display, timeout=TIMEOUT):
    """The top-left corner of the mapped Cifrelia window on the screen."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        info = subprocess.run(["xwininfo", "-display", display, "-name", accessible_name("Form1")],
                              capture_output=True, text=True)
        if info.returncode == 0 and "IsViewable" in info.stdout:
            values = {}
            for line in info.stdout.splitlines():
                key, _, value = line.strip().partition(":")
                values[key] = value.strip()
            return int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"])
        time.sleep(0.1)
    return None


def own_pids():
    """What Orca is run under so that it sees no other Orca: one that runs
    as the same user anywhere on the machine, another test's or the user's
    own, would make it refuse to start, and --replace would kill it. A PID
    namespace of its own, where the system grants one; else none."""
    if shutil.which("unshare") is None:
        return []
    # Its own /proc, mounted by hand: in a chroot the root is no mount
    # point, whose propagation unshare --mount-proc would set. Private
    # first, so that the mount stays in the namespace.
    own_proc = ["--pid", "--fork", "--kill-child", "--mount", "--propagation", "unchanged",
                "sh", "-c", 'mount --make-private /proc && mount -t proc proc /proc && exec "$@"',
                "orca-pid-namespace"]
    for wrapper in (["unshare"] + own_proc, ["unshare", "--user", "--map-root-user"] + own_proc):
        if subprocess.run(wrapper + ["true"], capture_output=True).returncode == 0:
            return wrapper
    print("note   : no PID namespace for Orca: it starts only where no other Orca runs",
          flush=True)
    return []


def stop(process, wrapped):
    """Orca asked to end, and waited for: its debug file is whole once it has.
    Wrapped, it is the one process the wrapper started."""
    targets = [process.pid]
    if wrapped:
        try:
            with open(f"/proc/{process.pid}/task/{process.pid}/children") as f:
                targets = [int(pid) for pid in f.read().split()] or targets
        except OSError:
            pass
    for pid in targets:
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
    try:
        process.wait(timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        pass


def inside(binary, home):
    display = os.environ["DISPLAY"]
    record = Record(os.path.join(home, "utterances"))
    socket = os.path.join(os.environ["XDG_RUNTIME_DIR"], "speech-dispatcher", "speechd.sock")
    speechd = subprocess.Popen(
        ["speech-dispatcher", "--run-single", "--timeout", "0",
         "--config-dir", os.path.join(home, "config", "speech-dispatcher"), "--log-dir", os.path.join(home, "logs"),
         "--communication-method", "unix_socket", "--socket-path", socket],
        env=dict(os.environ, LANG="C.UTF-8"), stdout=subprocess.DEVNULL, stderr=open(os.path.join(home, "logs", "speechd.err"), "w"))
    # Orca would start one of its own if it found none listening.
    if not wait_for(lambda: os.path.exists(socket) or speechd.poll() is not None) \
            or speechd.poll() is not None:
        print("SKIP   : speech-dispatcher could not start", flush=True)
        return SKIP
    orca_log = open(os.path.join(home, "orca.out"), "w")
    wrapper = own_pids()
    orca = subprocess.Popen(
        wrapper + ["orca", "--user-prefs", os.path.join(home, "orca"),
                   "--debug-file", os.path.join(home, "orca-debug.out")],
        stdout=orca_log, stderr=subprocess.STDOUT)
    program = None
    try:
        # Orca greets as it starts; until then it cannot be asked anything.
        greeting = record.next(alive=lambda: orca.poll() is None)
        if greeting is None:
            if orca.poll() is not None:
                print(f"SKIP   : Orca could not start here (exit status {orca.returncode}); "
                      f"its output:\n{open(orca_log.name).read()[-2000:]}", flush=True)
                return SKIP
            check(False, "Orca started but said nothing: no speech reached speech-dispatcher")
            return 1
        print("Orca says on start: " + greeting, flush=True)

        # The pointer waits off the window, where mouse review has nothing
        # to say.
        xtest = XTest(display)
        xtest.move(0, 0)
        xtest.sync()
        # The program's language is its own, whatever the user's locale.
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", LANG="C.UTF-8", LANGUAGE="")
        for name in ("WAYLAND_DISPLAY", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "QT_ACCESSIBILITY"):
            env.pop(name, None)
        program = subprocess.Popen([binary], env=env)
        origin = window_origin(display)
        if not check(origin is not None, "the window is mapped"):
            return 1
        first = record.next()
        check(first is not None and first.startswith(accessible_name("Form1")),
              f"Orca names the window as it appears: {first!r}")
        try:
            play_through(xtest, origin, record)
        finally:
            xtest.close()
        # Orca's own record of what it said, complete once it has ended.
        stop(orca, wrapped=bool(wrapper))
        spoken = speech_output(os.path.join(home, "orca-debug.out"))
        wait_for(lambda: len(record.lines()) >= len(spoken))
        check(spoken == record.lines(), "Orca's debug file records the same utterances")
        return 1 if failures else 0
    finally:
        for process in (program, orca, speechd):
            if process is not None and process.poll() is None:
                process.kill()
                process.wait()
        orca_log.close()
        print("--- utterances ---", flush=True)
        for line in record.lines():
            print(line, flush=True)


# Orca names the container the pointer enters before what lies under the
# pointer: the window, the pad or the toolbar, each where it is the control's
# own.
WINDOW = (accessible_name("Form1"),)
PAD = (accessible_name("Picture1"),)
TOOLBAR = (accessible_name("Picture2"),)

# Orca follows a label's text with the role name the toolkit gives it,
# untranslated as Qt 6.4 has no Spanish of its own loaded; an announcement
# is the text alone.
LABEL_ROLES = ("label", "etiqueta")


class Diverged(Exception):
    """Orca said something else than the step waits for: the rest of the
    sequence cannot follow."""


def spoken_as_label(said, text):
    return said is not None and (said == text or said.rstrip(".") == text.rstrip(".")
                                 or any(said == f"{text} {role}." for role in LABEL_ROLES))


def play_through(xtest, origin, record):
    def at(point):
        return origin[0] + point[0], origin[1] + point[1]

    def step(found, what, said):
        if not check(found, f"{what}: {said!r}"):
            raise Diverged(f"{what}, but Orca said {said!r}" if said is not None
                           else f"{what}, but Orca said nothing in {TIMEOUT:.0f} s")

    def hover(spot, name, within, label=False):
        xtest.move(*at(spot.point))
        # Each container once at most, then the control: anything else is
        # the end of the sequence, at once.
        said = record.next()
        named = set()
        while said is not None and not said.startswith(name) and said.startswith(within) \
                and said not in named:
            named.add(said)
            said = record.next()
        found = spoken_as_label(said, name) if label else \
            said is not None and (said == name or said.startswith(name + " "))
        step(found, f"the pointer on {name!r}, {spot}, reads it", said)

    def click(text, after):
        xtest.click()
        said = record.next()
        step(spoken_as_label(said, text), f"after {after}, the board's text {text!r} and only it",
             said)

    try:
        # Orca presents the window as it becomes active, then its focus, the
        # window again: "Cifrelia frame", "Cifrelia".
        hover(START_EXIT, accessible_name("Label5"), WINDOW)
        hover(PLAY, accessible_name("Label4"), WINDOW)
        click(PROBLEM_1, accessible_name("Label4"))
        hover(SHOW_ANSWER, accessible_name("Label10"), TOOLBAR)
        click(ANSWER_1, accessible_name("Label10"))
        hover(ANSWER, ANSWER_1, PAD, label=True)
        hover(NEXT, accessible_name("Label7"), TOOLBAR)
        click(PROBLEM_2, accessible_name("Label7"))
        hover(PROBLEM, PROBLEM_2, WINDOW, label=True)
        hover(CLEAR, accessible_name("Label2"), TOOLBAR)
        hover(TOOLBAR_EXIT, accessible_name("Label11"), TOOLBAR)
    except Diverged as diverged:
        print(f"FAIL!  : the spoken sequence went astray: {diverged}", flush=True)
        return False
    # Each utterance waited for fences the ones before it: whatever the
    # steps said beyond what they were asked has shown up by now.
    rest = record.lines()[record.seen:]
    check(not rest, f"nothing else is said: {rest!r}")
    return True


def outside(binary):
    if shutil.which("orca") is None or shutil.which("speech-dispatcher") is None:
        print("SKIP   : Orca or speech-dispatcher is not installed", flush=True)
        return SKIP
    xvfb, display = start_xvfb()
    home = tempfile.mkdtemp(prefix="cifrelia-orca-")
    runtime = os.path.join(home, "run")
    for sub in ("run/speech-dispatcher", "config/speech-dispatcher/modules", "logs", "orca",
                "data", "cache"):
        os.makedirs(os.path.join(home, sub))
    os.chmod(runtime, 0o700)
    # Where speech-dispatcher looks for a user's own configuration, so that
    # one Orca spawned itself would be the same.
    speechd = os.path.join(home, "config", "speech-dispatcher")
    with open(os.path.join(speechd, "speechd.conf"), "w") as f:
        f.write(SPEECHD_CONF)
    with open(os.path.join(speechd, "modules", "record.conf"), "w") as f:
        f.write(RECORD_CONF.format(log=os.path.join(home, "utterances")))
    with open(os.path.join(home, "orca", "orca-customizations.py"), "w") as f:
        f.write(ORCA_SETTINGS)
    # Orca speaks its own words in the user's language, and gives it to
    # speech-dispatcher, only where the C library knows the locale.
    lang, locpath = spanish_locale(home)
    print(f"Orca's locale: {lang or 'C.UTF-8'}" + (f" (built in {locpath})" if locpath else ""),
          flush=True)
    env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=runtime, HOME=home,
               XDG_CONFIG_HOME=os.path.join(home, "config"),
               XDG_DATA_HOME=os.path.join(home, "data"),
               XDG_CACHE_HOME=os.path.join(home, "cache"),
               LANG=lang or "C.UTF-8", LANGUAGE="es", CIFRELIA_BINARY=binary,
               CIFRELIA_ORCA_HOME=home, GTK_A11Y="none", NO_AT_BRIDGE="1")
    for name in ("DBUS_SESSION_BUS_ADDRESS", "LC_ALL", "LC_MESSAGES", "LOCPATH"):
        env.pop(name, None)
    if locpath:
        env["LOCPATH"] = locpath
    wm = subprocess.Popen(["openbox", "--sm-disable"], env=env,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    reader = None
    try:
        # The window manager is in charge once it names itself on the root
        # window.
        if not wait_for(lambda: wm.poll() is not None or "window id" in subprocess.run(
                ["xprop", "-display", display, "-root", "_NET_SUPPORTING_WM_CHECK"],
                capture_output=True, text=True).stdout) or wm.poll() is not None:
            print("FAIL!  : openbox did not start", flush=True)
            return 1
        reader = subprocess.Popen(in_session_bus([sys.executable, __file__, "--inside"], runtime),
                                  env=env, start_new_session=True)
        return reader.wait(timeout=600)
    except subprocess.TimeoutExpired:
        print("FAIL!  : the test did not finish", flush=True)
        return 1
    finally:
        if reader is not None:
            try:
                os.killpg(reader.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            reader.wait()
        for process in (wm, xvfb):
            stop_process(process)
        # The records (utterances, Orca's debug file, speech-dispatcher's
        # logs), kept where asked.
        keep = os.environ.get("CIFRELIA_ORCA_KEEP")
        if keep:
            shutil.copytree(home, keep, dirs_exist_ok=True, ignore=shutil.ignore_patterns("run", "locale"))
        shutil.rmtree(home, ignore_errors=True)


def main():
    # Stopped from outside (a time-out), it still stops what it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    binary = os.environ.get("CIFRELIA_BINARY")
    if not binary:
        print("CIFRELIA_BINARY is not set", file=sys.stderr)
        return 2
    if sys.argv[1:] != ["--inside"]:
        return outside(binary)
    return inside(binary, os.environ["CIFRELIA_ORCA_HOME"])


if __name__ == "__main__":
    sys.exit(main())
