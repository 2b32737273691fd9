#!/usr/bin/env python3
"""tarvel-io as a user runs it, as a process: against this tree's stand-in, steered by
zeltix-sim, and against a library that is not the stand-in. JSON is read with Python's own
parser. Cross-built, the same runs drive the Windows programs under Wine.

    tool_session_test.py --tool TARVEL_IO --sim ZELTIX_SIM --stand-in LIBRARY --version X.Y.Z
                         [--maker LIBRARY] [--emulator WINE] [unittest arguments]

--maker is a ZELTIX library that is not the stand-in, as a board maker's would be. On Linux it
takes the stand-in's place through LD_LIBRARY_PATH; under Wine, through a copy of the program
in a folder of its own with that DLL beside it, where Windows looks first.
"""
import argparse
import contextlib
import datetime
import json
import os
import queue
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

try:
    import fcntl
except ImportError:  # not on Windows, which runs none of this
    fcntl = None

OPTIONS = None
WAIT = 30  # seconds: for a line or an exit that should come at once; only a fault waits this long
TRY_HELP = "Try 'tarvel-io --help'."
LATE_SUMMARY = re.compile(r"^tarvel-io: \d+ of \d+ polls ran late, more than [\d.]+(us|ms|s|m) "
                          r"after they were due$")


def host_path(path):
    """A path as this machine names it: Wine's Z: drive is the root."""
    if re.match(r"^[Zz]:\\", path):
        path = path[2:].replace("\\", "/")
    return os.path.realpath(path)


def text_of(data):
    return data.replace("\r\n", "\n")


class Program:
    """One of the two programs, run with the environment of a session."""

    def __init__(self, path, env):
        self.command = ([OPTIONS.emulator] if OPTIONS.emulator else []) + [path]
        self.env = env

    def run(self, *args, stdout=subprocess.PIPE):
        done = subprocess.run(self.command + list(args), env=self.env, stdout=stdout,
                              stderr=subprocess.PIPE, timeout=WAIT)
        out = text_of(done.stdout.decode()) if done.stdout is not None else ""
        return done.returncode, out, text_of(done.stderr.decode())

    def start(self, *args):
        return Running(self.command + list(args), self.env)


class Running:
    """A program that keeps running, read line by line as it prints."""

    def __init__(self, command, env):
        self.process = subprocess.Popen(command, env=env, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE)
        self.lines = queue.Queue()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for raw in self.process.stdout:
            self.lines.put(raw.decode().rstrip("\r\n"))
        self.lines.put(None)

    def line(self):
        try:
            line = self.lines.get(timeout=WAIT)
        except queue.Empty:
            self.process.kill()
            raise AssertionError("no line came") from None
        if line is None:
            raise AssertionError("the program ended: " + self.process.stderr.read().decode())
        return line

    def finish(self):
        """Waits for the end; gives the exit status, the lines not yet read and stderr."""
        try:
            status = self.process.wait(timeout=WAIT)
        except subprocess.TimeoutExpired:
            self.process.kill()
            raise AssertionError("the program did not end") from None
        self.reader.join(WAIT)
        rest = []
        while (line := self.lines.get()) is not None:
            rest.append(line)
        err = text_of(self.process.stderr.read().decode())
        self.process.stdout.close()
        self.process.stderr.close()
        return status, rest, err


class Session(unittest.TestCase):
    """A simulated board of the test's own, its calls traced."""

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="tarvel-io-test.")
        self.addCleanup(shutil.rmtree, self.dir, ignore_errors=True)
        self.state = os.path.join(self.dir, "board.state")
        self.trace_file = os.path.join(self.dir, "calls.trace")
        # tarvel-io's own write lock lives in XDG_RUNTIME_DIR on Linux.
        self.env = dict(os.environ, ZELTIX_SIM_STATE=self.state, ZELTIX_SIM_TRACE=self.trace_file,
                        XDG_RUNTIME_DIR=self.dir)
        self.env.pop("LD_LIBRARY_PATH", None)
        self.io = Program(OPTIONS.tool, self.env)
        self.sim_program = Program(OPTIONS.sim, self.env)
        self.sim("reset")

    def sim(self, *args):
        status, out, err = self.sim_program.run(*args)
        self.assertEqual(status, 0, err)
        return out

    def trace(self):
        if not os.path.exists(self.trace_file):
            return []
        with open(self.trace_file, encoding="utf-8") as trace:
            return [line.rstrip("\r\n") for line in trace]

    def expect_quiet_success(self, *args):
        status, out, err = self.io.run(*args)
        self.assertEqual((status, out, err), (0, "", ""), args)

    def wait_for_read(self, word):
        """Until the stand-in's trace shows a read of the isolated inputs giving word."""
        wanted = f"RelInPort(0, 0) = 0x{word:04X}"
        deadline = time.monotonic() + WAIT
        start = len(self.trace())
        while wanted not in self.trace()[start:]:
            self.assertLess(time.monotonic(), deadline, "no read of " + wanted)
            time.sleep(0.005)

    def expect_first_values(self, lines, expected):
        # A watch's first values carry the time of its first poll, which is due at the start but
        # which a busy machine may hold back a few milliseconds: one time for all of them, then
        # the values as expected. Gives that time, for expect_first_poll_on_time.
        times = [line.split(" ", 1)[0] for line in lines]
        self.assertEqual(len(set(times)), 1, lines)
        self.assertRegex(times[0], r"^\d+\.\d{3}$")
        self.assertEqual([line.split(" ", 1)[1] for line in lines], expected)
        return float(times[0])

    def expect_first_poll_on_time(self, first, interval, err):
        # A first poll held back by more than an interval is a late poll, which the watch
        # reports as it reports any other (its times are floored to the millisecond).
        if first > interval:
            self.assertRegex(err, r"tarvel-io: [1-9]\d* of \d+ polls ran late", (first, interval))

    def expect_late_summary_at_most(self, err):
        # A busy machine may hold a poll back; that is reported, and nothing else is.
        for line in err.splitlines():
            self.assertRegex(line, LATE_SUMMARY)


class OnTheSimulatedBoard(Session):

    def test_info_names_the_stand_in_and_counts_its_boards(self):
        self.sim("boards", "3")
        status, out, err = self.io.run("info")
        self.assertEqual((status, err), (0, ""))
        lines = out.splitlines()
        self.assertEqual(len(lines), 4, out)
        self.assertTrue(lines[0].startswith("Library: "), out)
        self.assertEqual(host_path(lines[0][len("Library: "):]), host_path(OPTIONS.stand_in))
        self.assertEqual(lines[1:], ["Driver: the simulated board (this tree's stand-in ZELTIX)",
                                     "Boards: 3", "Version: " + OPTIONS.version])

        status, out, err = self.io.run("info", "--json")
        self.assertEqual((status, err), (0, ""))
        info = json.loads(out)
        self.assertEqual(info, {"library": lines[0][len("Library: "):], "simulated": True,
                                "boards": 3, "version": OPTIONS.version})
        self.assertEqual(out.count("\n"), 1)
        # Telling the stand-in apart called nothing of it.
        self.assertEqual(self.trace()[-2:], ["GetNumCards() = 3", "GetNumCards() = 3"])

    def test_get_reads_what_zeltix_sim_sets(self):
        self.sim("inputs", "0x8002")
        self.sim("lvttl", "1", "on")
        self.sim("lvttl", "2", "on")
        high = {"IN 1", "IN 15", "LVTTL 1", "LVTTL 2"}
        for line, value in [("IN1", "1"), ("in15", "1"), ("IN 0", "0"), ("LVTTL1", "1"),
                            ("LVTTL 2", "1"), ("lvttl3", "0")]:
            self.assertEqual(self.io.run("get", line), (0, value + "\n", ""), line)
        status, out, err = self.io.run("get")
        self.assertEqual((status, err), (0, ""))
        names = [f"IN {n}" for n in range(16)] + [f"LVTTL {n}" for n in range(4)]
        self.assertEqual(out.splitlines(),
                         [f"{name}: {1 if name in high else 0}" for name in names])

        status, out, err = self.io.run("--json", "get")
        self.assertEqual((status, err), (0, ""))
        records = [json.loads(line) for line in out.splitlines()]
        self.assertEqual(records, [{"line": name, "value": 1 if name in high else 0}
                                   for name in names])

    def test_set_and_direction_show_in_zeltix_sim(self):
        # As outputs, the lines read back what was written.
        self.expect_quiet_success("direction", "0=out", "1=out")
        self.assertIn("LVTTL direction written: 0x03\n", self.sim("show"))
        self.assertEqual(self.trace()[-1], "RelOutPortB(0, 17, 0x03)")

        self.expect_quiet_success("set", "LVTTL0=1", "LVTTL3=1")
        self.assertIn("LVTTL data written: 0x21\n", self.sim("show"))
        self.assertEqual(self.trace()[-3:], ["RelInPortB(0, 16) = 0x00",
                                             "RelOutPortB(0, 16, 0x21)",
                                             "RelInPortB(0, 16) = 0x21"])
        # One line driven, the other as read.
        self.expect_quiet_success("set", "LVTTL 0=0")
        self.assertIn("LVTTL data written: 0x20\n", self.sim("show"))
        self.assertEqual(self.trace()[-3:], ["RelInPortB(0, 16) = 0x21",
                                             "RelOutPortB(0, 16, 0x20)",
                                             "RelInPortB(0, 16) = 0x20"])
        self.assertEqual(self.io.run("get", "LVTTL3"), (0, "1\n", ""))

        self.expect_quiet_success("direction", "1=in", "0=out")
        show = self.sim("show")
        self.assertIn("LVTTL direction written: 0x01\n", show)
        self.assertIn("  group 1: input\n", show)

    def test_set_on_a_group_set_as_input_says_so_and_how_to_fix_it(self):
        status, out, err = self.io.run("set", "LVTTL0=1")
        self.assertEqual((status, out), (1, ""))
        fix = "tarvel-io direction 0=out 1=in"
        self.assertEqual(err, "tarvel-io: LVTTL 0 reads 0 after being driven to 1: group 0 "
                              "(LVTTL 0 and LVTTL 1) is likely set as input; '" + fix +
                              "' makes it an output\n")
        self.expect_quiet_success(*fix.split()[1:])
        self.expect_quiet_success("set", "LVTTL0=1")
        self.assertEqual(self.io.run("get", "LVTTL0"), (0, "1\n", ""))

    def test_pulse_drives_the_line_and_leaves_it_as_found(self):
        self.expect_quiet_success("direction", "0=out", "1=out")
        self.expect_quiet_success("set", "LVTTL3=1")
        calls = len(self.trace())
        self.expect_quiet_success("pulse", "LVTTL3", "--width", "2ms", "--count", "2")
        writes = [line for line in self.trace()[calls:] if line.startswith("RelOutPortB")]
        self.assertEqual(writes, ["RelOutPortB(0, 16, 0x00)", "RelOutPortB(0, 16, 0x20)"] * 2)
        self.assertEqual(self.io.run("get", "LVTTL3"), (0, "1\n", ""))

    def test_lines_tells_the_direction_the_simulated_board_keeps(self):
        self.sim("lvttl", "LVTTL_2", "on")
        self.expect_quiet_success("direction", "0=out", "1=in")
        status, out, err = self.io.run("lines", "LVTTL0", "LVTTL2", "IN 8")
        self.assertEqual((status, err), (0, ""))
        self.assertEqual(out.splitlines(), ["LVTTL 0 / Pin 10     group 0   0  out",
                                            "LVTTL 2 / Pin 28     group 1   1  in",
                                            "IN 8 [pins 19 & 37]  isolated  0  in"])
        records = [json.loads(line) for line in self.io.run("lines", "--json")[1].splitlines()]
        self.assertEqual(len(records), 20)
        self.assertEqual(records[16], {"line": "LVTTL 0", "caption": "LVTTL 0 / Pin 10",
                                       "pins": [10], "group": 0, "value": 0,
                                       "direction": "out"})

    def test_watch_reports_each_change_once_in_order(self):
        watch = self.io.start("watch", "IN3", "LVTTL 1", "--interval", "5", "--changes", "3")
        first = self.expect_first_values([watch.line(), watch.line()],
                                         ["IN 3: 0 initial", "LVTTL 1: 0 initial"])
        seen = []
        # Each change waits for the one before to be reported, so none falls within a poll.
        for command, expected in [(("input", "3", "on"), "IN 3: 1 rising"),
                                  (("lvttl", "1", "on"), "LVTTL 1: 1 rising"),
                                  (("input", "3", "off"), "IN 3: 0 falling")]:
            self.sim(*command)
            time, rest = watch.line().split(" ", 1)
            self.assertEqual(rest, expected)
            seen.append(float(time))
        status, more, err = watch.finish()
        self.assertEqual((status, more), (0, []), err)
        self.expect_first_poll_on_time(first, 0.005, err)
        self.expect_late_summary_at_most(err)
        self.assertEqual(seen, sorted(seen))
        self.assertGreater(seen[0], 0)
        self.assertEqual(len(set(seen)), 3, seen)

    def test_watch_in_json_carries_wall_clock_times(self):
        before = datetime.datetime.now(datetime.timezone.utc)
        watch = self.io.start("watch", "--json", "IN 0", "--changes", "2")
        records = [json.loads(watch.line())]
        for level in ("on", "off"):
            self.sim("input", "0", level)
            records.append(json.loads(watch.line()))
        status, more, err = watch.finish()
        self.assertEqual((status, more), (0, []), err)
        self.expect_late_summary_at_most(err)
        after = datetime.datetime.now(datetime.timezone.utc)

        self.assertEqual([(r["line"], r["value"], r["edge"]) for r in records],
                         [("IN 0", 0, "initial"), ("IN 0", 1, "rising"), ("IN 0", 0, "falling")])
        self.assertEqual(records[0]["elapsed"], 0)
        times = []
        for record in records:
            self.assertEqual(set(record), {"time", "local", "elapsed", "line", "value", "edge"})
            self.assertRegex(record["time"], r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$")
            times.append(datetime.datetime.fromisoformat(record["time"].replace("Z", "+00:00")))
        # Wall-clock times may be rounded down to the millisecond.
        self.assertLessEqual(before - datetime.timedelta(milliseconds=1), times[0])
        self.assertLessEqual(times[-1], after)
        self.assertEqual(times, sorted(times))
        elapsed = [record["elapsed"] for record in records]
        self.assertEqual(elapsed, sorted(set(elapsed)))

    def test_watch_ends_after_its_time(self):
        status, out, err = self.io.run("watch", "LVTTL 2", "--for", "1", "--interval", "50")
        self.assertEqual(status, 0, err)
        first = self.expect_first_values(out.splitlines(), ["LVTTL 2: 0 initial"])
        self.expect_first_poll_on_time(first, 0.050, err)
        self.expect_late_summary_at_most(err)

    def test_watch_ends_cleanly_on_ctrl_c(self):
        watch = self.io.start("watch", "IN 7")
        first = self.expect_first_values([watch.line()], ["IN 7: 0 initial"])
        watch.process.send_signal(signal.SIGINT)
        status, more, err = watch.finish()
        self.assertEqual((status, more), (0, []), err)
        self.expect_first_poll_on_time(first, 0.010, err)
        self.expect_late_summary_at_most(err)

    def test_watch_into_a_reader_that_goes_ends_without_a_change(self):
        if OPTIONS.emulator:
            # Started from here, the program's output is a host pipe that Wine hands over, which
            # says nothing of its reader: a write of no bytes and a peek both succeed as if it
            # were there, so only the next change would tell. A Windows pipe, whose reader goes,
            # is cli.watch_into_a_windows_pipe_whose_reader_goes.
            self.skipTest("the host pipe Wine hands the program says nothing of its reader; "
                          "cli.watch_into_a_windows_pipe_whose_reader_goes covers a Windows pipe")
        # Twenty first values and no change: head has its three lines long before the watch
        # could write again, and the watch must see its reader gone by itself.
        pipe = subprocess.Popen(self.io.command + ["watch", "--interval", "20ms"], env=self.env,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        head = subprocess.run(["head", "-n", "3"], stdin=pipe.stdout, capture_output=True,
                              timeout=WAIT)
        pipe.stdout.close()
        try:
            status = pipe.wait(timeout=WAIT)
        except subprocess.TimeoutExpired:
            pipe.kill()
            raise AssertionError("watch went on after its reader had gone") from None
        err = text_of(pipe.stderr.read().decode())
        pipe.stderr.close()
        first = self.expect_first_values(text_of(head.stdout.decode()).splitlines(),
                                         ["IN 0: 0 initial", "IN 1: 0 initial", "IN 2: 0 initial"])
        self.assertEqual(status, 0, err)
        self.expect_first_poll_on_time(first, 0.020, err)
        self.expect_late_summary_at_most(err)

    def test_wait_for_a_line_met_and_timed_out(self):
        self.sim("input", "3", "on")
        self.assertEqual(self.io.run("wait", "IN3=1", "LVTTL0=0", "--timeout", "1s"), (0, "", ""))
        status, out, err = self.io.run("wait", "IN3=0", "--timeout", "200ms", "--interval", "5ms")
        self.assertEqual((status, out), (3, ""))
        self.assertTrue(err.endswith("tarvel-io: timed out after 200ms waiting for IN 3=0; "
                                     "last read IN 3=1\n"), err)

    def test_bad_input_is_refused_and_changes_nothing(self):
        self.sim("inputs", "0x1234")
        self.expect_quiet_success("direction", "0=out", "1=in")
        self.expect_quiet_success("set", "LVTTL0=1")
        before = self.sim("show")
        calls = len(self.trace())
        cases = [
            (["get", "IN 16"], "there is no line IN 16"),
            (["get", "OUT3"], 'unknown line "OUT3"'),
            (["set", "IN3=1"], "IN 3 is an isolated input"),
            (["set", "LVTTL0=0", "LVTTL1=2"],
             'the level of LVTTL 1 must be 1 or 0, on or off, high or low, not "2"'),
            (["direction", "0=in"], "the direction register cannot be read back"),
            (["direction", "0=in", "1=sideways"],
             'the direction of group 1 must be in or out, not "sideways"'),
            (["frobnicate"], 'unknown command "frobnicate"'),
            (["set", "LVTTL0=0", "--force"], 'unknown option "--force"'),
            (["watch", "--interval", "0"], "--interval must be between 100us and 1m, not 0"),
            (["set", "LVTTL0=0", "--board", "-1"],
             "--board must be between 0 and 4294967295, not -1"),
            (["set", "LVTTL0=0", "--board", "x"],
             '--board must be a number, decimal or 0x hexadecimal, not "x"'),
        ]
        for args, says in cases:
            status, out, err = self.io.run(*args)
            self.assertEqual((status, out), (2, ""), f"{args}: {err!r}")
            self.assertTrue(err.startswith("tarvel-io: "), err)
            self.assertIn(says, err)
            self.assertTrue(err.endswith("\n" + TRY_HELP + "\n"), err)
        # Not a call of the driver, not even the count.
        self.assertEqual(len(self.trace()), calls)

        # A board the driver does not see: the count, and nothing else.
        status, out, err = self.io.run("set", "--board", "1", "LVTTL0=0")
        self.assertEqual((status, out), (1, ""), err)
        self.assertEqual(err, "tarvel-io: there is no board 1: the driver sees one board, "
                              "board 0\n")
        self.assertEqual(self.trace()[calls:], ["GetNumCards() = 1"])
        self.assertEqual(self.sim("show"), before)

    def test_each_board_keeps_its_own_lines(self):
        self.sim("boards", "2")
        self.expect_quiet_success("--board", "1", "direction", "0=out", "1=in")
        self.expect_quiet_success("--board", "1", "set", "LVTTL0=on")
        self.assertEqual(self.io.run("--board", "1", "get", "LVTTL_0"), (0, "1\n", ""))
        self.assertEqual(self.io.run("get", "lvttl 0"), (0, "0\n", ""))

    def test_boards_as_the_driver_counts_them(self):
        self.sim("boards", "2")
        self.assertEqual(self.io.run("get", "--board", "1", "IN 0"), (0, "0\n", ""))
        status, _, err = self.io.run("get", "--board", "2")
        self.assertEqual(status, 1, err)
        self.assertIn("there is no board 2: the driver sees 2 boards, 0 to 1", err)
        self.sim("boards", "0")
        self.assertEqual(self.io.run("get"),
                         (1, "", "tarvel-io: there is no board 0: the driver sees no board\n"))
        status, out, err = self.io.run("info")
        self.assertEqual(status, 0, err)
        self.assertIn("Boards: 0\n", out)

    @unittest.skipUnless(os.path.exists("/dev/full"), "needs /dev/full")
    def test_output_that_cannot_be_written_fails_the_run(self):
        with open("/dev/full", "wb") as full:
            status, _, err = self.io.run("get", stdout=full)
        self.assertEqual(status, 1, err)
        self.assertTrue(err.startswith("tarvel-io: cannot write to standard output"), err)

    def test_help_and_version(self):
        status, out, err = self.io.run("--help")
        self.assertEqual((status, err), (0, ""))
        self.assertTrue(out.startswith("Usage: tarvel-io "), out)
        self.assertIn("Exit status:\n  0  success\n  1  failed at run time", out)
        self.assertEqual(self.io.run("--version"), (0, "tarvel-io " + OPTIONS.version + "\n", ""))
        self.assertEqual(self.trace(), [])


def vcd_changes(text):
    """A VCD's changes as {signal name: [(time, value), ...]}, the first values at time 0."""
    names, changes, now = {}, {}, None
    tokens = text.split()
    i = 0
    while i < len(tokens):
        token = tokens[i]
        if token == "$var":
            # $var wire 1 ID NAME $end
            names[tokens[i + 3]] = tokens[i + 4]
            changes[tokens[i + 4]] = []
            i = tokens.index("$end", i) + 1
            continue
        if token.startswith("#"):
            now = int(token[1:])
        elif token[0] in "01" and token[1:] in names:
            changes[names[token[1:]]].append((now, int(token[0])))
        i += 1
    return changes, now


class Recordings(Session):
    """A recording made while zeltix-sim drives known changes, read by programs of others."""

    def drive_and_record(self, file):
        """Records IN 3 and LVTTL 0 while IN 3 rises, falls and rises again, each change seen
        by a read of the recording before the next is made; ends it with Ctrl-C."""
        record = self.io.start("record", file, "IN_3", "lvttl0", "--interval", "2ms")
        self.wait_for_read(0x0000)
        for level, word in [("on", 0x0008), ("off", 0x0000), ("on", 0x0008)]:
            self.sim("input", "IN3", level)
            self.wait_for_read(word)
        record.process.send_signal(signal.SIGINT)
        status, out, err = record.finish()
        self.assertEqual((status, out), (0, []), err)
        self.assertRegex(err, r"^tarvel-io: recorded 3 changes of 2 lines in [\d.]+ s to .*; "
                              r"\d+ of \d+ polls ran late, more than 2ms after they were due\n$")
        self.assertEqual(os.listdir(os.path.dirname(file)), [os.path.basename(file)])

    def expect_driven_sequence(self, changes, end):
        self.assertEqual(set(changes), {"IN_3", "LVTTL_0"})
        self.assertEqual([value for _, value in changes["IN_3"]], [0, 1, 0, 1])
        self.assertEqual(changes["LVTTL_0"], [(0, 0)])
        times = [t for t, _ in changes["IN_3"]]
        self.assertEqual(times[0], 0)
        self.assertEqual(times, sorted(set(times)))
        self.assertGreater(end, times[-1])

    def test_sigrok_cli_reads_the_driven_changes(self):
        folder = os.path.join(self.dir, "recordings")
        os.mkdir(folder)
        file = os.path.join(folder, "run.vcd")
        self.drive_and_record(file)
        done = subprocess.run([OPTIONS.sigrok, "-I", "vcd", "-i", file, "-O", "vcd"],
                              capture_output=True, text=True, timeout=WAIT)
        self.assertEqual((done.returncode, done.stderr), (0, ""))
        changes, end = vcd_changes(done.stdout)
        self.expect_driven_sequence(changes, end)
        # sigrok-cli keeps the times as they were recorded.
        with open(file, encoding="ascii") as recording:
            self.assertEqual(vcd_changes(recording.read()), (changes, end))

    def test_gtkwave_converts_it_and_gives_the_changes_back(self):
        folder = os.path.join(self.dir, "recordings")
        os.mkdir(folder)
        file = os.path.join(folder, "run.vcd")
        self.drive_and_record(file)
        fst = os.path.join(self.dir, "run.fst")
        done = subprocess.run([OPTIONS.vcd2fst, file, fst], capture_output=True, text=True,
                              timeout=WAIT)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertNotIn("error", done.stderr.lower())
        back = subprocess.run([OPTIONS.fst2vcd, fst], capture_output=True, text=True,
                              timeout=WAIT)
        self.assertEqual(back.returncode, 0, back.stderr)
        changes, end = vcd_changes(back.stdout)
        self.expect_driven_sequence(changes, end)
        with open(file, encoding="ascii") as recording:
            self.assertEqual(vcd_changes(recording.read()), (changes, end))

    def record_while(self, file, *command):
        """Records IN 3 and LVTTL 0 at 1 ms from before command starts until it has ended."""
        record = self.io.start("record", file, "IN3", "LVTTL0", "--interval", "1ms")
        self.wait_for_read(0x0000)
        self.sim(*command)
        record.process.send_signal(signal.SIGINT)
        status, out, err = record.finish()
        self.assertEqual((status, out), (0, []), err)
        with open(file, encoding="ascii") as recording:
            return vcd_changes(recording.read())[0]

    def test_a_recording_played_back_records_the_same_changes(self):
        # Changes 100 ms apart at the least, so that each falls in a poll of its own however
        # the two programs' starts fall, and however late a poll on a busy machine.
        script = os.path.join(self.dir, "script.vcd")
        with open(script, "w", encoding="ascii") as vcd:
            vcd.write("$timescale 1 ms $end\n$scope module bench $end\n"
                      "$var wire 1 a IN_3 $end\n$var wire 1 b LVTTL_0 $end\n"
                      "$upscope $end\n$enddefinitions $end\n"
                      "#0\n0a\n0b\n#100\n1a\n#200\n0a\n1b\n#300\n1a\n#400\n0b\n#500\n")
        first = self.record_while(os.path.join(self.dir, "first.vcd"), "play", script)
        self.sim("reset")
        again = self.record_while(os.path.join(self.dir, "again.vcd"), "play",
                                  os.path.join(self.dir, "first.vcd"))
        def sequence(changes):
            return {line: [value for _, value in values] for line, values in changes.items()}
        self.assertEqual(sequence(first), {"IN_3": [0, 1, 0, 1], "LVTTL_0": [0, 1, 0]})
        self.assertEqual(sequence(again), sequence(first))


class Loopback(Session):
    """wait as a bring-up script uses it, against the simulated board."""

    def test_wait_for_a_driven_line_ends_when_it_comes(self):
        waiting = self.io.start("wait", "IN5=1", "LVTTL0=0", "--timeout", "30s",
                                "--interval", "2ms")
        self.wait_for_read(0x0000)
        self.sim("input", "IN5", "on")
        status, rest, err = waiting.finish()
        self.assertEqual((status, rest), (0, []), err)
        self.expect_late_summary_at_most(err)

    def test_wait_for_a_line_that_never_comes_times_out(self):
        started = time.monotonic()
        status, out, err = self.io.run("wait", "IN5=1", "--timeout", "300ms", "--interval", "50ms")
        self.assertGreaterEqual(time.monotonic() - started, 0.3)
        self.assertEqual((status, out), (3, ""))
        self.assertTrue(err.endswith("tarvel-io: timed out after 300ms waiting for IN 5=1; "
                                     "last read IN 5=0\n"), err)


class WhenTheBoardIsNotTheBoard(Session):
    """The stand-in cannot use its state file, or another program holds it: no command may
    report or write as if it had reached the board."""

    def read_state(self):
        with open(self.state, "rb") as state:
            return state.read()

    def expect_failure_saying(self, says, *args):
        status, out, err = self.io.run(*args)
        self.assertEqual((status, out), (1, ""), f"{args}: {err!r}")
        lines = err.splitlines()
        self.assertTrue(lines and lines[-1].startswith("tarvel-io: "), err)
        self.assertIn(says, lines[-1])

    def test_every_command_fails_on_a_private_board(self):
        self.sim("input", "3", "on")
        foreign = b"not a board, " * 300
        with open(self.state, "wb") as state:
            state.write(foreign)
        for args in (["get", "IN3"], ["get"], ["set", "LVTTL0=1"], ["direction", "0=out", "1=in"],
                     ["watch", "--for", "2"], ["info"]):
            self.expect_failure_saying("is 3900 bytes long, not ", *args)
        self.assertEqual(self.read_state(), foreign)

    @contextlib.contextmanager
    def holding(self, path):
        if fcntl is None or OPTIONS.emulator:
            self.skipTest("flock is not the lock of the Windows programs")
        with open(path, "a+b") as held:
            fcntl.flock(held, fcntl.LOCK_EX)
            yield

    def test_a_held_state_file_fails_each_command_soon(self):
        self.sim("input", "3", "on")
        before = self.read_state()
        with self.holding(self.state):
            for args in (["get", "IN3"], ["set", "LVTTL0=1"], ["direction", "0=out", "1=in"]):
                self.expect_failure_saying("is held by another program; most often that is a "
                                           "zeltix-sim stopped with Ctrl-Z", *args)
            started = time.monotonic()
            self.expect_failure_saying("is held by another program", "watch", "--for", "5")
            self.assertLess(time.monotonic() - started, 5, "the watch overran its --for")
        self.assertEqual(self.read_state(), before)
        self.assertEqual(self.io.run("get", "IN3"), (0, "1\n", ""))

    def test_a_change_waits_for_another_tarvel_ios_change(self):
        with self.holding(os.path.join(self.dir, "tarvel-io.lock")):
            self.expect_failure_saying("is held by another tarvel-io", "set", "LVTTL0=1")
        self.assertIn("LVTTL data written: 0x00\n", self.sim("show"))

    def test_two_changes_at_once_never_undo_each_other(self):
        self.expect_quiet_success("direction", "0=out", "1=out")
        rounds = 10 if OPTIONS.emulator else 300
        for _ in range(rounds):
            self.expect_quiet_success("set", "LVTTL0=0", "LVTTL1=0")
            both = [self.io.start("set", f"LVTTL{line}=1") for line in (0, 1)]
            for running in both:
                self.assertEqual(running.finish(), (0, [], ""))
            self.assertEqual(self.io.run("get", "LVTTL0", "LVTTL1"),
                             (0, "LVTTL 0: 1\nLVTTL 1: 1\n", ""))


class OnAnotherLibrary(Session):
    """A ZELTIX library that is not the stand-in, where the board maker's would be."""

    def setUp(self):
        super().setUp()
        if not OPTIONS.maker:
            self.skipTest("no other library given")
        if OPTIONS.emulator:
            # Windows binds the ZELTIX.dll beside the program first; the compiler's run-time
            # DLLs it finds on WINEPATH, in the build's folder.
            folder = os.path.join(self.dir, "maker")
            os.mkdir(folder)
            program = shutil.copy(OPTIONS.tool, folder)
            self.library = shutil.copy(OPTIONS.maker, os.path.join(folder, "ZELTIX.dll"))
            env = dict(self.env, WINEPATH=os.path.dirname(os.path.abspath(OPTIONS.tool)))
            self.io = Program(program, env)
        else:
            self.library = OPTIONS.maker
            env = dict(self.env, LD_LIBRARY_PATH=os.path.dirname(os.path.abspath(OPTIONS.maker)))
            self.io = Program(OPTIONS.tool, env)
        # Nothing here may touch the simulated board: not even its state file appears.
        os.remove(self.state)

    def tearDown(self):
        self.assertFalse(os.path.exists(self.state), "the simulated board was reached")
        self.assertEqual(self.trace(), [])

    def boards(self):
        status, out, err = self.io.run("--json", "info")
        self.assertEqual((status, err), (0, ""))
        return json.loads(out)["boards"]

    def test_lines_cannot_tell_its_direction(self):
        status, out, err = self.io.run("--json", "lines", "LVTTL0", "IN0")
        self.assertEqual((status, err), (0, ""))
        records = [json.loads(line) for line in out.splitlines()]
        self.assertEqual([r["direction"] for r in records], ["unknown", "in"])

    def test_info_names_it_and_says_it_is_not_the_simulated_board(self):
        status, out, err = self.io.run("info")
        self.assertEqual((status, err), (0, ""))
        lines = out.splitlines()
        self.assertTrue(lines[0].startswith("Library: "), out)
        self.assertEqual(host_path(lines[0][len("Library: "):]), host_path(self.library))
        self.assertEqual(lines[1], "Driver: not the simulated board (the board maker's or "
                                   "another ZELTIX library)")

        info = json.loads(self.io.run("info", "--json")[1])
        self.assertEqual(host_path(info["library"]), host_path(self.library))
        self.assertIs(info["simulated"], False)
        self.assertEqual(lines[2], f"Boards: {info['boards']}")

    def test_get_set_and_watch_reach_it(self):
        boards = self.boards()
        self.assertGreaterEqual(boards, 1)
        status, out, err = self.io.run("--json", "get")
        self.assertEqual((status, err), (0, ""))
        values = {record["line"]: record["value"] for record in map(json.loads, out.splitlines())}
        self.assertEqual(len(values), 20)
        self.assertEqual(self.io.run("get", "IN 5"), (0, f"{values['IN 5']}\n", ""))

        self.expect_quiet_success("set", "LVTTL0=1", "--board", str(boards - 1))
        self.expect_quiet_success("direction", "0=out", "1=in")
        status, _, err = self.io.run("get", "--board", str(boards))
        self.assertEqual(status, 1, err)

        status, out, err = self.io.run("watch", "--for", "1", "--interval", "100")
        self.assertEqual(status, 0, err)
        self.expect_late_summary_at_most(err)
        first = self.expect_first_values(out.splitlines(), [f"{line}: {value} initial"
                                                            for line, value in values.items()])
        self.expect_first_poll_on_time(first, 0.100, err)


def main():
    global OPTIONS
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--sim", required=True)
    parser.add_argument("--stand-in", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--maker")
    parser.add_argument("--emulator")
    parser.add_argument("--sigrok", required=True)
    parser.add_argument("--vcd2fst", required=True)
    parser.add_argument("--fst2vcd", required=True)
    OPTIONS, rest = parser.parse_known_args()
    if not OPTIONS.emulator:
        unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
    # Wine's server ends soon after its last program, and starting it again costs most of a
    # second for every run: a watch on a board of its own keeps it, until Ctrl-C ends it.
    with tempfile.TemporaryDirectory(prefix="tarvel-io-wine.") as own:
        env = dict(os.environ, ZELTIX_SIM_STATE=os.path.join(own, "board.state"))
        keeper = Program(OPTIONS.tool, env).start("watch", "IN 0", "--interval", "60000")
        keeper.line()
        try:
            tests = unittest.main(argv=[sys.argv[0]] + rest, verbosity=2, exit=False)
        finally:
            keeper.process.send_signal(signal.SIGINT)
            keeper.finish()
    sys.exit(0 if tests.result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
