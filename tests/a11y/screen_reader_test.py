"""The running panel as a screen reader sees it: over the AT-SPI bus, with pyatspi as Orca uses it.

The test starts a virtual display and a session bus of its own (a display keeps the
accessibility bus of the first session that used it), turns accessibility on through the bus's
status as a screen reader does, starts the panel on a simulated board and steers the board with
zeltix-sim.

Run with Debian's own Python 3, which is where python3-pyatspi installs the module:
    /usr/bin/python3 screen_reader_test.py --panel PATH --sim PATH
"""

import argparse
import ctypes
import ctypes.util
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import warnings

from gi.repository import Gio, GLib

LAMPS = [f"IN {n}" for n in range(16)] + [f"LVTTL {n}" for n in range(4)]
VALUE_CHANGED = "object:property-change:accessible-value"
# A tick comes once a second; a slow or sanitized build may take several.
PATIENCE_S = 30

PANEL = SIM = None


def adopt_orphans():
    """Makes this process the parent of whatever its children leave behind when they end (the
    session bus starts the accessibility bus and registry), so that it can collect them."""
    PR_SET_CHILD_SUBREAPER = 36
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)


def collect_orphans():
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            time.sleep(0.05)


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


def request_close(display_name, window):
    """Asks a window to close as a window manager's close button would, so that the panel ends
    through its own event loop and the leak checker, where built in, sees a normal exit."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(XEvent)]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(display_name.encode())
    if not display:
        raise RuntimeError(f"cannot open display {display_name}")
    event = XEvent()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = window
    event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    x11.XCloseDisplay(display)


def start_display():
    """An Xvfb on a display number it picks itself; returns the process and the display name."""
    # Another server may hold a number whose lock file is gone; then this one cannot serve it.
    # -noreset: by default an X server resets when its last client leaves, as the check below
    # does, and refuses whoever connects meanwhile, as the panel would on a busy machine.
    for _ in range(5):
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                 "1024x768x24", "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as reported:
            display = ":" + reported.readline().strip()
        answers = subprocess.run(["xdotool", "getdisplaygeometry"], env={"DISPLAY": display},
                                 capture_output=True).returncode == 0
        if display != ":" and answers and xvfb.poll() is None:
            return xvfb, display
        print(f"display {display!r} would not serve (Xvfb status {xvfb.poll()}); another try",
              file=sys.stderr)
        xvfb.kill()
        xvfb.wait()
        time.sleep(0.5)
    raise RuntimeError("no virtual display would start")


def start_session_bus(env):
    """A session bus of this test's own; returns the process and puts its address into env.

    dbus-daemon itself rather than dbus-launch: dbus-launch's package would make every Qt
    program started without a session bus launch one of its own, one that outlives it."""
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                            "--print-address"], env=env, stdout=subprocess.PIPE, text=True)
    address = bus.stdout.readline().strip()
    if not address:
        bus.kill()
        raise RuntimeError("dbus-daemon did not start")
    env["DBUS_SESSION_BUS_ADDRESS"] = address
    return bus


def turn_accessibility_on():
    """What a screen reader does at its start: set the bus's status to enabled."""
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                  GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True))),
                  None, Gio.DBusCallFlags.NONE, 10000, None)


def pump_events(seconds=0.0):
    """Lets AT-SPI events in for about that long (at least once)."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= deadline:
            return
        time.sleep(0.02)


def wait_for(condition, what):
    deadline = time.monotonic() + PATIENCE_S
    while time.monotonic() < deadline:
        result = condition()
        if result:
            return result
        pump_events(0.1)
    raise AssertionError(f"gave up waiting for {what}")


def descendants(accessible):
    for child in accessible:
        if child is not None:
            yield child
            yield from descendants(child)


def state_of(lamp):
    """A lamp's state as a screen reader reads it: the value of its Value interface, 1 or 0."""
    return "%g" % lamp.queryValue().currentValue


class ScreenReaderTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="tarvel-a11y-")
        cls.env = {k: v for k, v in os.environ.items()
                   if not k.startswith(("QT_LINUX_ACCESSIBILITY", "QT_ACCESSIBILITY", "AT_SPI",
                                        "DBUS_", "NO_AT_BRIDGE"))}
        cls.env.update(XDG_RUNTIME_DIR=cls.tmp, GSETTINGS_BACKEND="memory",
                       QT_QPA_PLATFORM="xcb", ZELTIX_SIM_STATE=os.path.join(cls.tmp, "board.state"))
        cls.xvfb = cls.bus = cls.panel = None
        adopt_orphans()
        try:
            cls.xvfb, cls.env["DISPLAY"] = start_display()
            cls.bus = start_session_bus(cls.env)
            # pyatspi finds the accessibility bus through the session bus and the display.
            os.environ.clear()
            os.environ.update(cls.env)
            turn_accessibility_on()
            # Imported only now: it reads the environment when it connects.
            global pyatspi
            import pyatspi

            cls.sim("reset")
            cls.panel = subprocess.Popen([PANEL], env=cls.env)
            cls.app = wait_for(cls.find_panel, "the panel on the accessibility bus")
            cls.lamps = wait_for(cls.find_lamps, "the twenty lamps on the bus")
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def tearDownClass(cls):
        try:
            ended_cleanly = cls.panel is None or cls.close_panel()
        except Exception:
            ended_cleanly = False
        if cls.panel is not None and cls.panel.poll() is None:
            cls.panel.kill()
            cls.panel.wait()
        if cls.bus is not None:
            cls.bus.terminate()
            cls.bus.wait()
        if cls.xvfb is not None:
            cls.xvfb.terminate()
            cls.xvfb.wait()
        collect_orphans()
        shutil.rmtree(cls.tmp, ignore_errors=True)
        if not ended_cleanly:
            raise AssertionError(f"the panel did not end cleanly: {cls.panel.returncode}")

    @classmethod
    def close_panel(cls):
        """Closes the window; true when the panel then ends normally, with status 0."""
        if cls.panel.poll() is not None:
            return False
        window = subprocess.run(["xdotool", "search", "--pid", str(cls.panel.pid), "--name",
                                 "^Tarvel Family Sample Program$"], env=cls.env,
                                capture_output=True, text=True).stdout.split()
        if window:
            request_close(cls.env["DISPLAY"], int(window[0]))
        try:
            return cls.panel.wait(30) == 0
        except subprocess.TimeoutExpired:
            return False

    @classmethod
    def sim(cls, *args):
        return subprocess.run([SIM, *args], env=cls.env, check=True, capture_output=True,
                              text=True).stdout

    @classmethod
    def find_panel(cls):
        if cls.panel.poll() is not None:
            raise AssertionError(f"the panel ended at its start: {cls.panel.returncode}")
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == cls.panel.pid:
                return app
        return None

    @classmethod
    def find_lamps(cls):
        lamps = {a.name: a for a in descendants(cls.app) if a.name in LAMPS}
        return lamps if len(lamps) == len(LAMPS) else None

    def control(self, name):
        found = [a for a in descendants(self.app) if a.name == name]
        self.assertEqual(len(found), 1, f"one control named {name!r}")
        return found[0]

    def board(self):
        """Each line's level as the board shows it, by lamp name."""
        shown = self.sim("show")
        levels = dict(re.findall(r"^  ((?:IN|LVTTL) \d+): ([01])", shown, re.MULTILINE))
        self.assertEqual(sorted(levels), sorted(LAMPS), shown)
        return levels

    def read_lamps(self):
        return {name: state_of(lamp) for name, lamp in self.lamps.items()}

    def lamps_agree_with_board(self):
        """Waits for the next ticks to bring the board's levels onto the bus; returns them."""
        expected = self.board()
        wait_for(lambda: self.read_lamps() == expected, f"the lamps to read {expected}")
        return expected

    def setUp(self):
        self.sim("reset")

    def tearDown(self):
        self.assertIsNone(self.panel.poll(), "the panel ended during the test")

    def test_every_lamp_reads_its_line_as_a_meter(self):
        self.sim("inputs", "0x8009")
        self.sim("lvttl", "2", "on")
        expected = self.lamps_agree_with_board()
        self.assertEqual(sum(level == "1" for level in expected.values()), 4)
        for name, lamp in self.lamps.items():
            with self.subTest(lamp=name):
                self.assertEqual(lamp.name, name)
                self.assertEqual(lamp.getRoleName(), "progress bar")
                self.assertIn("Value", pyatspi.listInterfaces(lamp))
                value = lamp.queryValue()
                self.assertEqual((value.minimumValue, value.maximumValue), (0.0, 1.0))
                self.assertEqual(state_of(lamp), expected[name])
                self.assertTrue(lamp.getState().contains(pyatspi.STATE_READ_ONLY))
        # The bridge offers every value an "Increase" action; on a lamp it changes nothing.
        lamp = self.lamps["IN 4"]
        action = lamp.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        action.doAction(names.index("Increase"))
        # Read at once: the next tick would set a changed value back and hide the change.
        pump_events(0.05)
        self.assertEqual(state_of(lamp), "0")
        for name in ("IN 3", "IN 4"):
            print(f"read: role {self.lamps[name].getRoleName()!r}, name {name!r}, "
                  f"state {state_of(self.lamps[name])!r}")

    def test_a_lamp_tells_of_a_change_and_only_then(self):
        self.sim("inputs", "0x00F0")
        self.sim("lvttl", "0", "on")
        before = self.lamps_agree_with_board()

        events = []

        def heard(event):
            events.append(event.source.name)

        pyatspi.Registry.registerEventListener(heard, VALUE_CHANGED)
        try:
            # Ticks go on and read the same levels: nothing to tell.
            pump_events(3.5)
            self.assertEqual(events, [], "value changes announced while nothing changed")

            self.sim("inputs", "0x0F30")
            self.sim("lvttl", "0", "off")
            self.sim("lvttl", "3", "on")
            after = self.lamps_agree_with_board()
            changed = sorted(name for name in LAMPS if before[name] != after[name])
            self.assertEqual(changed, sorted(["IN 6", "IN 7", "IN 8", "IN 9", "IN 10", "IN 11",
                                              "LVTTL 0", "LVTTL 3"]))
            # The events may trail the values a little, and more ticks pass meanwhile.
            wait_for(lambda: set(changed) <= set(events), f"value-changed events from {changed}")
            pump_events(2.5)
            self.assertEqual(sorted(events), changed)
        finally:
            pyatspi.Registry.deregisterEventListener(heard, VALUE_CHANGED)

    def test_toggles_read_their_state_and_drive_the_board(self):
        output = self.control("Set LVTTL group 0 as output")
        given = self.control("Set LVTTL group 0 as input")
        for toggle in (output, given):
            self.assertEqual(toggle.getRoleName(), "check box")

        def checked(toggle):
            return toggle.getState().contains(pyatspi.STATE_CHECKED)

        self.assertEqual((checked(output), checked(given)), (False, True))
        self.lamps_agree_with_board()

        # Clicked as a screen reader user does: through the toggle's action.
        output.queryAction().doAction(0)
        wait_for(lambda: checked(output) and not checked(given), "group 0 to read as output")
        wait_for(lambda: "LVTTL direction written: 0x01\n" in self.sim("show"),
                 "the board's group 0 as output")
        self.assertFalse(checked(self.control("Set LVTTL group 1 as output")))
        self.assertTrue(checked(self.control("Set LVTTL group 1 as input")))

        # With the group an output, the line follows its button, and its lamp says so.
        self.control("Set LVTTL 0 to 1").queryAction().doAction(0)
        wait_for(lambda: state_of(self.lamps["LVTTL 0"]) == "1", "LVTTL 0 to read 1")
        self.assertEqual(self.board()["LVTTL 0"], "1")

        given.queryAction().doAction(0)
        wait_for(lambda: checked(given) and not checked(output), "group 0 to read as input")
        wait_for(lambda: "LVTTL direction written: 0x00\n" in self.sim("show"),
                 "the board's group 0 as input")
        self.lamps_agree_with_board()


def main():
    # pyatspi still calls libatspi's older names, each of which warns; unittest leaves
    # warnings as the command line sets them.
    sys.warnoptions.append("ignore::DeprecationWarning")
    warnings.filterwarnings("ignore", category=DeprecationWarning)
    global PANEL, SIM
    parser = argparse.ArgumentParser()
    parser.add_argument("--panel", required=True)
    parser.add_argument("--sim", required=True)
    args, rest = parser.parse_known_args()
    PANEL, SIM = args.panel, args.sim
    unittest.main(argv=[sys.argv[0], "-v", *rest])


if __name__ == "__main__":
    main()
