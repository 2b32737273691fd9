"""What Orca, Debian's screen reader, says of the running panel, word for word from its log.

Orca runs on a session of the test's own (private_session.py), on the display it was given:
its speech goes through speech-dispatcher and espeak-ng into a null audio driver, its settings
are seeded so that it starts in the desktop layout without its set-up dialog, and keys reach
it through xdotool, the Orca modifier (Insert) held for its commands. What it says is in its
debug log, a line "SPEECH OUTPUT: '...'" for each utterance.

Run with Debian's own Python 3, which sees Orca's modules, on a display of its own:
    sh tests/support/virtual_display.sh /usr/bin/python3 orca_test.py \\
        --orca /usr/bin/orca --panel PATH --sim PATH [--keep-log FILE]
"""

import argparse
import codecs
import json
import os
import re
import shutil
import subprocess
import sys
import time
import unittest

# The shared module is imported from the source tree, which gets no bytecode files.
sys.dont_write_bytecode = True
import private_session

# Tab order: the "1" and "0" buttons of each line, group 0 before group 1.
BUTTONS = [f"Set LVTTL {line} to {level}" for line in range(4) for level in (1, 0)]
LAMPS = [f"IN {n}" for n in range(16)] + [f"LVTTL {n}" for n in range(4)]
# A tick comes once a second; a sanitized build on a busy machine may take several, and Orca,
# speaking each event of the whole session into its log, is slow there too.
PATIENCE_S = 60

ORCA = PANEL = SIM = KEEP_LOG = None

# /usr/bin/orca refuses to start while any process of the same user named "orca" runs, on any
# display: a test beside another (two builds testing at once) would find the other's. This
# runs Orca's own launcher without that one check; each test's Orca has a session of its own.
START_ORCA = """
import importlib.machinery, importlib.util, sys
loader = importlib.machinery.SourceFileLoader("orca_launcher", sys.argv.pop(1))
launcher = importlib.util.module_from_spec(importlib.util.spec_from_loader(loader.name, loader))
loader.exec_module(launcher)
launcher.otherOrcas = lambda: []
sys.exit(launcher.main())
"""

# Loaded by Orca at its start from beside its settings. Its log is block-buffered otherwise,
# and the last utterances would reach it only when Orca ends. The test presses keys faster
# than a person: Orca would take the same key twice within half a second, its own clock's,
# for one double press, a command of its own.
ORCA_CUSTOMIZATIONS = """
import orca.debug
import orca.settings
if orca.debug.debugFile:
    orca.debug.debugFile.reconfigure(line_buffering=True)
orca.settings.doubleClickTimeout = 0
"""

SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)' ?(?:\[?\{'|\[\])")


def wait_until(condition, what):
    """Polls condition() until it is true, then returns it; what() tells what never came."""
    deadline = time.monotonic() + PATIENCE_S
    while not (result := condition()):
        if time.monotonic() >= deadline:
            raise AssertionError(f"gave up after {PATIENCE_S} s waiting for {what()}")
        time.sleep(0.05)
    return result


def group_of(button):
    """The caption of the panel that holds a button."""
    return "LVTTL I/O Group 0" if int(button.split()[2]) < 2 else "LVTTL I/O Group 1"


def seed_home(env):
    """Speech into a null audio driver, and Orca's settings as its set-up would leave them."""
    with open(os.path.join(env["HOME"], ".libao"), "w") as libao:
        libao.write("default_driver=null\n")
    speechd = os.path.join(env["XDG_CONFIG_HOME"], "speech-dispatcher")
    shutil.copytree("/etc/speech-dispatcher", speechd)
    with open(os.path.join(speechd, "speechd.conf"), "a") as conf:
        conf.write('AudioOutputMethod "libao"\nDefaultModule espeak-ng\n'
                   'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n')
    orca = os.path.join(env["XDG_DATA_HOME"], "orca")
    os.makedirs(orca)
    profile = ["Default", "default"]
    settings = {
        "general": {"firstStart": False, "keyboardLayout": 1,  # the desktop layout
                    "enableSpeech": True, "speechServerFactory": "speechdispatcherfactory",
                    "startingProfile": profile, "activeProfile": profile},
        "profiles": {"default": {"profile": profile}},
        "pronunciations": {},
        "keybindings": {},
    }
    with open(os.path.join(orca, "user-settings.conf"), "w") as conf:
        json.dump(settings, conf)
    with open(os.path.join(orca, "orca-customizations.py"), "w") as customizations:
        customizations.write(ORCA_CUSTOMIZATIONS)


class OrcaLog:
    """Orca's debug log as it grows. A mark is a place in it; what Orca said after a mark is
    what it said in answer to whatever was done after the mark was taken."""

    def __init__(self, path):
        self.path = path
        self.file = None
        self.decoder = codecs.getincrementaldecoder("utf-8")(errors="replace")
        self.text = ""

    def close(self):
        if self.file is not None:
            self.file.close()

    def refresh(self):
        if self.file is None:
            if not os.path.exists(self.path):
                return self.text
            self.file = open(self.path, "rb")
        self.text += self.decoder.decode(self.file.read())
        return self.text

    def mark(self):
        return len(self.refresh())

    def utterances(self, since):
        return SPOKEN.findall(self.refresh(), since)

    def wait_for(self, since, found, what):
        """Polls the log after a mark until found(text after the mark) is true; returns it."""
        return wait_until(lambda: found(self.refresh()[since:]),
                          lambda: f"{what}; Orca said: {self.utterances(since)}")

    def wait_for_utterance(self, since, wanted, what):
        """The first utterance after a mark for which wanted(utterance) is true."""
        return self.wait_for(
            since, lambda text: next((u for u in SPOKEN.findall(text) if wanted(u)), None),
            f"Orca to say {what}")


class OrcaTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.session = private_session.Session("tarvel-orca-", SIM)
        cls.env = cls.session.env
        cls.sim = cls.session.sim
        cls.log = OrcaLog(os.path.join(cls.session.folder, "orca.log"))
        cls.levels = dict.fromkeys(LAMPS, "0")
        try:
            seed_home(cls.env)
            cls.session.start_session_bus()
            private_session.turn_accessibility_on(cls.env)
            cls.sim("reset")
            cls.start_orca()
            cls.start_panel()
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def start_orca(cls):
        with open(os.path.join(cls.session.folder, "orca.out"), "w") as output:
            cls.session.start(
                [sys.executable, "-c", START_ORCA, ORCA, "--debug-file", cls.log.path],
                stdout=output, stderr=subprocess.STDOUT)
        cls.log.wait_for_utterance(0, lambda u: u == "Screen reader on.", "that it is on")

    @classmethod
    def start_panel(cls):
        """Starts the panel and gives its window the focus, as a window manager would; ready
        once Orca has followed the focus into the window."""
        app = re.escape(os.path.basename(PANEL))
        mark = cls.log.mark()
        cls.panel = cls.session.start_panel(PANEL)
        # A window focused before the panel is on the accessibility bus would tell Orca
        # nothing of it.
        cls.log.wait_for(mark, re.compile(
            rf"object:children-changed:add for \[desktop frame .*\[application \| {app}\]"
        ).search, "the panel joining the accessibility bus")
        window = wait_until(lambda: private_session.panel_window(cls.panel, cls.env, shown=True),
                            lambda: f"the panel's window (panel status {cls.panel.poll()})")
        subprocess.run(["xdotool", "windowfocus", "--sync", str(window)], env=cls.env,
                       check=True, timeout=PATIENCE_S)
        title = private_session.WINDOW_TITLE
        cls.log.wait_for_utterance(mark, lambda u: u == f"{title} frame.", "the window's title")
        cls.focus = cls.log.wait_for_utterance(
            mark, lambda u: u.endswith(" push button."), "the focused button")
        cls.focus = cls.focus.removesuffix(" push button.")

    @classmethod
    def tearDownClass(cls):
        cls.log.close()
        cls.session.end(keep=[("orca.log", KEEP_LOG)])

    def tearDown(self):
        self.assertIsNone(self.panel.poll(), "the panel ended during the test")

    def press(self, key):
        self.type_keys(["key", key], 1)

    def press_with_orca(self, key):
        self.type_keys(["keydown", "Insert", "key", key, "keyup", "Insert"], 2)

    def type_keys(self, commands, releases):
        """Types with xdotool, then waits until Orca has taken every key up again: the next
        keys then come to an Orca done with these."""
        mark = self.log.mark()
        subprocess.run(["xdotool", *commands], env=self.env, check=True)
        self.log.wait_for(
            mark, lambda text: text.count("^^^^^ PROCESS ATSPI_KEY_RELEASED_EVENT") >= releases,
            f"Orca taking up the keys of {commands}")

    def hear(self, key, with_orca=False):
        """What Orca says first when the key is pressed."""
        mark = self.log.mark()
        (self.press_with_orca if with_orca else self.press)(key)
        return self.log.wait_for_utterance(mark, lambda u: True, f"anything for {key}")

    def tab(self):
        """Presses Tab; returns the button Orca names and everything it said for the key."""
        mark = self.log.mark()
        self.press("Tab")
        button = self.log.wait_for_utterance(mark, lambda u: u.endswith(" push button."),
                                             "the name of the button that Tab focused")
        type(self).focus = button.removesuffix(" push button.")
        return self.focus, self.log.utterances(mark)

    def show_on_board(self, inputs=None, lvttl=None):
        """Sets the board's isolated inputs (a 16-bit word) and LVTTL lines (line: level),
        then waits until Orca has heard from every lamp that changes: the panel tells of a
        lamp's change as it shows it. Returns the changed lamps with their new levels."""
        wanted = dict(self.levels)
        if inputs is not None:
            wanted.update({f"IN {n}": str(inputs >> n & 1) for n in range(16)})
        for line, level in (lvttl or {}).items():
            wanted[f"LVTTL {line}"] = str(int(level))
        changed = {name: level for name, level in wanted.items() if self.levels[name] != level}
        mark = self.log.mark()
        if inputs is not None:
            self.sim("inputs", f"0x{inputs:04X}")
        for line, level in (lvttl or {}).items():
            self.sim("lvttl", str(line), "on" if level else "off")
        for name in changed:
            told = re.compile(r"EVENT MANAGER: object:property-change:accessible-value for "
                              rf"\[[^]|]*\| {re.escape(name)}\]")
            self.log.wait_for(mark, told.search, f"a change of {name}")
        self.levels.update(wanted)
        return changed

    def review_line_with(self, text):
        """Flat review from the top left of the window, down to the first line holding text;
        returns what Orca read of each line on the way, that one last."""
        lines = [self.hear("KP_Home", with_orca=True)]
        while text not in lines[-1]:
            self.assertLess(len(lines), 25, f"no line with {text!r} in {lines}")
            lines.append(self.hear("KP_Page_Up"))
        return lines

    def review_item(self, item):
        """Moves the flat review right along the line, item by item, to the item read so."""
        for _ in range(25):
            if self.hear("KP_Right") == item:
                return
        self.fail(f"no item {item!r} on the line")

    def test_title_and_where_am_i(self):
        self.assertEqual(self.hear("KP_Enter", with_orca=True), private_session.WINDOW_TITLE)
        mark = self.log.mark()
        self.press("KP_Enter")
        self.log.wait_for_utterance(mark, lambda u: u.endswith(" push button."),
                                    "where the focus is")
        self.assertEqual(self.log.utterances(mark), ["return ", f"{self.focus} push button."])

    def test_every_tab_names_its_button(self):
        heard = []
        for _ in BUTTONS:
            before = self.focus
            button, said = self.tab()
            heard.append(button)
            # Into another panel, Orca names the group first.
            if group_of(button) != group_of(before):
                self.assertIn(f"{group_of(button)} panel.", said)
        first = BUTTONS.index(heard[0])
        self.assertEqual(heard, BUTTONS[first:] + BUTTONS[:first])

    def test_lamps_read_as_the_1_or_0_they_show(self):
        self.show_on_board(inputs=0x0008, lvttl={1: True})
        mark = self.log.mark()
        lines = self.review_line_with("IN 3 [pins")
        # Left to right as on the screen: IN 1's lamp, its label, then LVTTL 1's row.
        self.assertIn("0 IN 1 [pins 7 & 26] Set LVTTL 1 to 1 1 Set LVTTL 1 to 0 LVTTL 1 / Pin 11",
                      lines)
        self.assertTrue(lines[-1].startswith("1 IN 3 [pins 5 & 24]"), lines[-1])
        self.assertEqual(self.hear("KP_Begin"), "1")
        self.assertEqual(self.hear("KP_Begin", with_orca=True), "IN 3 read only 1.")
        self.assertTrue(self.hear("KP_Page_Up").startswith("0 IN 4 [pins 4 & 23]"))
        self.assertEqual(self.hear("KP_Begin"), "0")
        self.assertEqual(self.hear("KP_Begin", with_orca=True), "IN 4 read only 0.")
        self.assertFalse([u for u in self.log.utterances(mark) if "percent" in u])

    def test_toggle_reads_its_state_and_clicks(self):
        self.review_line_with("Set LVTTL group 0 as output")
        self.review_item("Set LVTTL group 0 as output")
        self.assertEqual(self.hear("KP_Begin", with_orca=True),
                         "Set LVTTL group 0 as output check box not checked.")
        # Clicked where flat review has it, as a user clicks what they hear.
        self.press("KP_Divide")
        wait_until(lambda: "LVTTL direction written: 0x01\n" in self.sim("show"),
                   lambda: "group 0 as output on the board")
        self.assertEqual(self.hear("KP_Begin", with_orca=True),
                         "Set LVTTL group 0 as output check box checked.")
        self.review_item("Set LVTTL group 0 as input")
        self.press("KP_Divide")
        wait_until(lambda: "LVTTL direction written: 0x00\n" in self.sim("show"),
                   lambda: "group 0 as input again on the board")

    def test_a_change_is_named_or_silent(self):
        self.show_on_board(inputs=0x00F0, lvttl={3: False})
        # From a known button, so that the Tab below is known to name the next in its group.
        while self.focus != BUTTONS[0]:
            self.tab()
        mark = self.log.mark()
        changed = self.show_on_board(inputs=0x0F30, lvttl={3: True})
        self.assertEqual(len(changed), 7)
        # The panel told of the changes before the focus moves, and Orca takes its events in
        # order: by the time it names the next button, it has said whatever it says of them.
        self.assertEqual(self.tab()[0], BUTTONS[1])
        said = self.log.utterances(mark)
        said = said[:said.index(f"{BUTTONS[1]} push button.")]
        if "tab " in said:
            said.remove("tab ")  # the key's own echo
        for utterance in said:
            self.assertTrue(any(re.search(rf"\b{re.escape(name)}\b.*\b{level}\b", utterance)
                                for name, level in changed.items()),
                            f"{utterance!r} names no changed lamp with its level")


def main():
    global ORCA, PANEL, SIM, KEEP_LOG
    parser = argparse.ArgumentParser()
    parser.add_argument("--orca", required=True)
    parser.add_argument("--panel", required=True)
    parser.add_argument("--sim", required=True)
    parser.add_argument("--keep-log", help="where to copy Orca's log at the end")
    args, rest = parser.parse_known_args()
    ORCA, PANEL, SIM, KEEP_LOG = args.orca, args.panel, args.sim, args.keep_log
    unittest.main(argv=[sys.argv[0], "-v", *rest])


if __name__ == "__main__":
    main()
