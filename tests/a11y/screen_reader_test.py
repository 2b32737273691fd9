"""The running panel as a screen reader sees it: over the AT-SPI bus, with pyatspi as Orca uses it.

The test starts a session bus of its own on the display it was given (a display keeps the
accessibility bus of the first session that used it, so it runs on a fresh one), turns
accessibility on through the bus's status as a screen reader does, starts the panel on a
simulated board and steers the board with zeltix-sim.

Run with Debian's own Python 3, which is where python3-pyatspi installs the module, on a
display of its own:
    sh tests/support/virtual_display.sh /usr/bin/python3 screen_reader_test.py \\
        --panel PATH --sim PATH
"""

import argparse
import os
import re
import sys
import time
import unittest
import warnings

from gi.repository import GLib

# The shared module is imported from the source tree, which gets no bytecode files.
sys.dont_write_bytecode = True
import private_session

LAMPS = [f"IN {n}" for n in range(16)] + [f"LVTTL {n}" for n in range(4)]
VALUE_CHANGED = "object:property-change:accessible-value"
# A tick comes once a second; a slow or sanitized build may take several.
PATIENCE_S = 30

PANEL = SIM = None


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


def text_of(accessible):
    text = accessible.queryText()
    return text.getText(0, text.characterCount)


class ScreenReaderTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.session = private_session.Session("tarvel-a11y-", SIM)
        cls.env = cls.session.env
        cls.sim = cls.session.sim
        try:
            cls.session.start_session_bus()
            private_session.turn_accessibility_on(cls.env)
            # pyatspi finds the accessibility bus through the session bus and the display, and
            # reads them from the environment when it is imported.
            os.environ.clear()
            os.environ.update(cls.env)
            global pyatspi
            import pyatspi

            cls.sim("reset")
            cls.panel = cls.session.start_panel(PANEL)
            cls.app = wait_for(cls.find_panel, "the panel on the accessibility bus")
            cls.lamps = wait_for(cls.find_lamps, "the twenty lamps on the bus")
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.session.end()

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

    def test_every_lamp_reads_its_line_and_what_it_shows(self):
        self.sim("inputs", "0x8009")
        self.sim("lvttl", "2", "on")
        expected = self.lamps_agree_with_board()
        self.assertEqual(sum(level == "1" for level in expected.values()), 4)
        for name, lamp in self.lamps.items():
            with self.subTest(lamp=name):
                self.assertEqual(lamp.name, name)
                self.assertEqual(lamp.getRoleName(), "paragraph")
                self.assertIn("Text", pyatspi.listInterfaces(lamp))
                self.assertEqual(text_of(lamp), expected[name])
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
                  f"text {text_of(self.lamps[name])!r}, state {state_of(self.lamps[name])!r}")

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
