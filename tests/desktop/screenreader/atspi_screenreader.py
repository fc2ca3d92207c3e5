#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A screen reader's view of the running program, over AT-SPI.

On its own Xvfb, in a D-Bus session of its own (both through private-session,
as every desktop test starts them) and with a
runtime directory of its own, so that the accessibility bus it brings up is
nobody else's. Like a screen reader, it tells the desktop that one is
running, then walks the program's accessible tree: it reads the start screen,
presses "Jugar" through the button's action, reads the problem text, asks for
the answer, goes on to the next problem and leaves with the toolbar's
"Salir". Everything it starts it stops again.
"""

import json
import os
import signal
import subprocess
import sys
import tempfile
import time



def load_design():
    """The window's design as the C++ tests hold it (tests/common) and the
    catalogue's texts, which the build writes as JSON: CIFRELIA_DESIGN
    names the file."""
    path = os.environ.get("CIFRELIA_DESIGN")
    if not path:
        raise SystemExit("CIFRELIA_DESIGN names no design copy: run the test through ctest")
    with open(path, encoding="utf-8") as design:
        return json.load(design)


DESIGN = load_design()
PROBLEM_1 = DESIGN["problems"][0]["problem"]
ANSWER_1 = DESIGN["problems"][0]["answer"]
PROBLEM_2 = DESIGN["problems"][1]["problem"]


def accessible_name(control):
    """The accessible name the design gives a control."""
    return DESIGN["speech"][control]["name"]


def described(control):
    """The accessible description the design gives a control."""
    return DESIGN["speech"][control]["description"]


failures = []
checks = 0
pyatspi = None


def check(condition, what):
    global checks
    checks += 1
    print(("PASS   : " if condition else "FAIL!  : ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


def wait_until(condition, timeout=15.0):
    deadline = time.monotonic() + timeout
    while True:
        try:
            value = condition()
        except Exception:  # the tree is still being built: ask again
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            return None
        time.sleep(0.1)


def states(accessible):
    return set(accessible.getState().getStates())


def showing(accessible):
    return pyatspi.STATE_SHOWING in states(accessible)


def sensitive(accessible):
    return pyatspi.STATE_SENSITIVE in states(accessible)


def find(root, role, name=None, description=None):
    """The first accessible below root with this role (and name or description)."""
    def matches(accessible):
        return (accessible is not None and accessible.getRole() == role
                and (name is None or accessible.name == name)
                and (description is None or accessible.description == description))
    return pyatspi.findDescendant(root, matches)


def press(button):
    action = button.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == "Press":
            return action.doAction(i)
    return False


def stop_process(process, timeout=5):
    """Asks a process of the test's own to end, and kills it if it will not."""
    process.terminate()
    try:
        process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


# The private X server and D-Bus session every desktop test starts.
PRIVATE_SESSION = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                               "session", "private-session")


def start_xvfb():
    """A private Xvfb through private-session, held until it is stopped; it and its display."""
    session = subprocess.Popen(
        [PRIVATE_SESSION, "-screen", "0", "1280x800x24", "-dpi", "96"],
        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    said = {}
    for line in session.stdout:
        if line.strip() == "ready":
            break
        name, _, value = line.strip().partition("=")
        said[name] = value
    if "DISPLAY" not in said:
        stop_process(session)
        raise RuntimeError("Xvfb gave no display")
    return session, said["DISPLAY"]


def in_session_bus(command, runtime):
    """The command in a D-Bus session of its own, which starts the services it
    knows of (the accessibility bus among them); they all end with it."""
    return [PRIVATE_SESSION, "--no-x", "--bus-with-services", "--dir", runtime, "--"] + command


def announce_screen_reader():
    # As a screen reader does on start; Qt then opens its AT-SPI bridge.
    subprocess.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
         "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
         "string:ScreenReaderEnabled", "variant:boolean:true"],
        check=True, stdout=subprocess.DEVNULL, timeout=30)


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def run(binary):
    announce_screen_reader()
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", LANG="C.UTF-8")
    for name in ("WAYLAND_DISPLAY", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "QT_ACCESSIBILITY",
                 "LC_ALL", "LC_MESSAGES", "LANGUAGE"):
        env.pop(name, None)
    program = subprocess.Popen([binary], env=env)
    try:
        read_screen(program)
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()


def application_locale(pid):
    """The locale the program tells the accessibility bus it speaks in."""
    from gi.repository import Gio, GLib
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                None, GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 10000,
                                None).unpack()[0]
    bus = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
        | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)

    def call(name, path, interface, method, args, reply):
        return bus.call_sync(name, path, interface, method, args, GLib.VariantType(reply),
                             Gio.DBusCallFlags.NONE, 10000, None).unpack()[0]

    for name in call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                     "ListNames", None, "(as)"):
        if not name.startswith(":"):
            continue
        try:
            owner = call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                         "GetConnectionUnixProcessID", GLib.Variant("(s)", (name,)), "(u)")
        except GLib.Error:
            continue
        if owner == pid:
            # LC_MESSAGES, in AT-SPI's numbering of locale categories.
            return call(name, "/org/a11y/atspi/accessible/root", "org.a11y.atspi.Application",
                        "GetLocale", GLib.Variant("(u)", (5,)), "(s)")
    return None


def at_point(root, accessible):
    """What a screen reader's hit test finds at the middle of accessible:
    the toolkit asked, level by level, for the child at the point, as Orca
    asks under the pointer."""
    extents = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    x, y = extents.x + extents.width // 2, extents.y + extents.height // 2
    found = root
    while True:
        child = found.queryComponent().getAccessibleAtPoint(x, y, pyatspi.DESKTOP_COORDS)
        if child is None or child == found:
            return found
        found = child


def found_at_point(root, accessible):
    found = at_point(root, accessible)
    return (found.getRole(), found.name) == (accessible.getRole(), accessible.name)


def read_screen(program):
    app = wait_until(lambda: application(program.pid))
    if not check(app is not None, "the program shows up on the accessibility bus"):
        return
    locale = application_locale(program.pid)
    check(locale == "es_ES", f"it says it speaks Spanish, whatever the user's locale: {locale}")
    title = accessible_name("Form1")
    window = wait_until(lambda: find(app, pyatspi.ROLE_FRAME, name=title))
    if not check(window is not None, f"its window is a frame named {title}"):
        return

    play_name = accessible_name("Label4")
    play = wait_until(lambda: find(window, pyatspi.ROLE_PUSH_BUTTON, name=play_name))
    check(play is not None and showing(play), f"the start screen offers the button {play_name}")
    problem = find(window, pyatspi.ROLE_LABEL, description=described("Label6"))
    check(problem is not None and not showing(problem),
          "the problem text is there but not shown on the start screen")
    if play is None or problem is None:
        return

    check(press(play), f"{play_name} can be pressed")
    check(wait_until(lambda: showing(problem)) is not None,
          f"the problem text shows after {play_name}")
    check(problem.name == PROBLEM_1, f"the screen reader reads problem 1: {problem.name!r}, "
          f"where the catalogue has {PROBLEM_1!r}")

    toolbar = find(window, pyatspi.ROLE_TOOL_BAR)
    nxt, leave, show, clear = (accessible_name(control)
                               for control in ("Label7", "Label11", "Label10", "Label2"))
    buttons = {}
    for name in (nxt, leave, show, clear):
        buttons[name] = toolbar and find(toolbar, pyatspi.ROLE_PUSH_BUTTON, name=name)
        check(bool(buttons[name]) and showing(buttons[name]), "the toolbar shows the button " + name)
    if not all(buttons.values()):
        return
    check(not sensitive(buttons[nxt]), f"{nxt} is disabled until the answer shows")
    # The toolbar lies on the pad: the hit test finds what is on top.
    for name, button in buttons.items():
        check(found_at_point(window, button), f"the hit test at {name} finds it")

    answer = find(window, pyatspi.ROLE_LABEL, description=described("Label9"))
    press(buttons[show])
    check(answer is not None and wait_until(lambda: showing(answer) and answer.name == ANSWER_1)
          is not None, f"the answer is read after {show}: "
          f"{answer.name if answer is not None else None!r}, where the catalogue has {ANSWER_1!r}")
    check(wait_until(lambda: sensitive(buttons[nxt])) is not None,
          f"{nxt} is enabled once the answer shows")
    check(not sensitive(buttons[show]), f"{show} is disabled while the answer shows")
    check(answer is not None and found_at_point(window, answer),
          "the hit test at the answer finds it")

    press(buttons[nxt])
    check(wait_until(lambda: problem.name == PROBLEM_2) is not None,
          f"the screen reader reads problem 2 after {nxt}: {problem.name!r}, "
          f"where the catalogue has {PROBLEM_2!r}")

    press(buttons[leave])
    try:
        code = program.wait(timeout=15)
    except subprocess.TimeoutExpired:
        code = None
    check(code == 0, f"{leave} ends the program with status 0")


def outside(binary):
    """Sets up the private display, runtime directory and bus, and runs the reader in them."""
    xvfb, display = start_xvfb()
    runtime = tempfile.TemporaryDirectory()
    os.chmod(runtime.name, 0o700)
    env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=runtime.name, CIFRELIA_BINARY=binary)
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    # A session of its own: the bus, the accessibility bus and the registry
    # the bus starts all end with it.
    reader = subprocess.Popen(in_session_bus([sys.executable, __file__, "--inside"], runtime.name),
                              env=env, start_new_session=True)
    try:
        return reader.wait(timeout=240)
    except subprocess.TimeoutExpired:
        print("FAIL!  : the reader did not finish", flush=True)
        return 1
    finally:
        try:
            os.killpg(reader.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        reader.wait()
        stop_process(xvfb)
        runtime.cleanup()


def main():
    binary = os.environ.get("CIFRELIA_BINARY")
    if not binary:
        print("CIFRELIA_BINARY is not set", file=sys.stderr)
        return 2
    if sys.argv[1:] != ["--inside"]:
        return outside(binary)
    global pyatspi
    import pyatspi  # only here: it connects to the accessibility bus at once
    run(binary)
    print(f"Totals: {checks - len(failures)} passed, {len(failures)} failed", flush=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
