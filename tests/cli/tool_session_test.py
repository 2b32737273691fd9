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
LATE_SUMMARY = re.compile(r"^tarvel-io: \d+ of \d+ polls ran late, more than \d+ ms after they "
                          r"were due$")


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
        self.assertEqual(self.trace()[-2:], ["RelInPortB(0, 16) = 0x00",
                                             "RelOutPortB(0, 16, 0x21)"])
        # One line driven, the other as read.
        self.expect_quiet_success("set", "LVTTL 0=0")
        self.assertIn("LVTTL data written: 0x20\n", self.sim("show"))
        self.assertEqual(self.trace()[-2:], ["RelInPortB(0, 16) = 0x21",
                                             "RelOutPortB(0, 16, 0x20)"])
        self.assertEqual(self.io.run("get", "LVTTL3"), (0, "1\n", ""))

        self.expect_quiet_success("direction", "1=in", "0=out")
        show = self.sim("show")
        self.assertIn("LVTTL direction written: 0x01\n", show)
        self.assertIn("  group 1: input\n", show)

    def test_watch_reports_each_change_once_in_order(self):
        watch = self.io.start("watch", "IN3", "LVTTL 1", "--interval", "5", "--changes", "3")
        self.assertEqual([watch.line(), watch.line()], ["0.000 IN 3: 0", "0.000 LVTTL 1: 0"])
        seen = []
        # Each change waits for the one before to be reported, so none falls within a poll.
        for command, expected in [(("input", "3", "on"), "IN 3: 1"),
                                  (("lvttl", "1", "on"), "LVTTL 1: 1"),
                                  (("input", "3", "off"), "IN 3: 0")]:
            self.sim(*command)
            time, rest = watch.line().split(" ", 1)
            self.assertEqual(rest, expected)
            seen.append(float(time))
        status, more, err = watch.finish()
        self.assertEqual((status, more), (0, []), err)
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

        self.assertEqual([(r["line"], r["value"]) for r in records],
                         [("IN 0", 0), ("IN 0", 1), ("IN 0", 0)])
        self.assertEqual(records[0]["elapsed"], 0)
        times = []
        for record in records:
            self.assertEqual(set(record), {"time", "elapsed", "line", "value"})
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
        self.assertEqual((status, out), (0, "0.000 LVTTL 2: 0\n"), err)
        self.expect_late_summary_at_most(err)

    def test_watch_ends_cleanly_on_ctrl_c(self):
        watch = self.io.start("watch", "IN 7")
        self.assertEqual(watch.line(), "0.000 IN 7: 0")
        watch.process.send_signal(signal.SIGINT)
        status, more, err = watch.finish()
        self.assertEqual((status, more), (0, []), err)
        self.expect_late_summary_at_most(err)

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
            (["set", "LVTTL0=0", "LVTTL1=2"], 'LVTTL 1 can be set to 1 or 0, not "2"'),
            (["direction", "0=in"], "the direction register cannot be read back"),
            (["direction", "0=in", "1=sideways"], 'group 1 can be in or out, not "sideways"'),
            (["frobnicate"], 'unknown command "frobnicate"'),
            (["set", "LVTTL0=0", "--force"], 'unknown option "--force"'),
            (["watch", "--interval", "0"], "--interval must be between 1 and 60000, not 0"),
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
        self.assertEqual((status, out), (2, ""), err)
        self.assertEqual(err, "tarvel-io: there is no board 1: the driver sees one board, "
                              "board 0\n" + TRY_HELP + "\n")
        self.assertEqual(self.trace()[calls:], ["GetNumCards() = 1"])
        self.assertEqual(self.sim("show"), before)

    def test_boards_as_the_driver_counts_them(self):
        self.sim("boards", "2")
        self.assertEqual(self.io.run("get", "--board", "1", "IN 0"), (0, "0\n", ""))
        status, _, err = self.io.run("get", "--board", "2")
        self.assertEqual(status, 2, err)
        self.assertIn("there is no board 2: the driver sees 2 boards, 0 to 1", err)
        self.sim("boards", "0")
        self.assertEqual(self.io.run("get"),
                         (1, "", "tarvel-io: the ZELTIX driver sees no Tarvel Family board\n"))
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
            self.expect_failure_saying("is 3900 bytes long, not 32", *args)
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
        rounds = 10 if OPTIONS.emulator else 100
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
        self.assertEqual(status, 2, err)

        status, out, err = self.io.run("watch", "--for", "1", "--interval", "100")
        self.assertEqual(status, 0, err)
        self.expect_late_summary_at_most(err)
        self.assertEqual(out.splitlines(), [f"0.000 {line}: {value}"
                                            for line, value in values.items()])


def main():
    global OPTIONS
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--sim", required=True)
    parser.add_argument("--stand-in", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--maker")
    parser.add_argument("--emulator")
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
