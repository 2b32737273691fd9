#!/usr/bin/env python3
"""The panel while another program holds its simulated board's state file for as long as the
test runs: its window opens, answers each of the window manager's pings within a second, and
closes at once. Run on a display of its own (tests/support/virtual_display.sh).

    panel_while_the_board_is_held.py --panel TARVEL_PANEL --sim ZELTIX_SIM --xdotool XDOTOOL
"""
import argparse
import fcntl
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

from Xlib import X, display, protocol

TITLE = "Tarvel Family Sample Program"
PONG_WITHIN = 1.0  # seconds, as a window manager waits before it calls a window hung
CLOSED_WITHIN = 2.0
PINGS = 10
WAIT = 30  # for what should come at once; only a fault waits this long


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def wait_until(condition, seconds, what):
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            fail(what)
        time.sleep(0.01)


def pong_within(dpy, window, stamp, seconds):
    """Sends a _NET_WM_PING as a window manager does; True when the window sends it back to
    the root window in time."""
    protocols = dpy.intern_atom("WM_PROTOCOLS")
    ping = dpy.intern_atom("_NET_WM_PING")
    message = protocol.event.ClientMessage(window=window, client_type=protocols,
                                           data=(32, [ping, stamp, window.id, 0, 0]))
    window.send_event(message, event_mask=0)
    dpy.flush()
    deadline = time.monotonic() + seconds
    while True:
        while dpy.pending_events():
            event = dpy.next_event()
            if (event.type == X.ClientMessage and event.client_type == protocols
                    and event.data[1][0] == ping and event.data[1][1] == stamp):
                return True
        left = deadline - time.monotonic()
        if left <= 0:
            return False
        select.select([dpy], [], [], left)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--panel", required=True)
    parser.add_argument("--sim", required=True)
    parser.add_argument("--xdotool", required=True)
    options = parser.parse_args()

    folder = tempfile.mkdtemp(prefix="tarvel-held-board.")
    state = os.path.join(folder, "board.state")
    env = dict(os.environ, ZELTIX_SIM_STATE=state, QT_QPA_PLATFORM="xcb")
    env.pop("ZELTIX_SIM_TRACE", None)
    subprocess.run([options.sim, "reset"], env=env, check=True, timeout=WAIT)
    # Held by this process itself, as another program would hold it; the panel does not inherit
    # the descriptor.
    held = open(state, "rb")
    fcntl.flock(held, fcntl.LOCK_EX)
    panel = None
    try:
        panel_err = open(os.path.join(folder, "panel.err"), "w+")
        panel = subprocess.Popen([options.panel], env=env, stderr=panel_err)
        try:
            found = subprocess.run([options.xdotool, "search", "--sync", "--onlyvisible",
                                    "--name", "^" + TITLE + "$"], capture_output=True, text=True,
                                   timeout=WAIT)
        except subprocess.TimeoutExpired:
            found = None
        if found is None or found.returncode != 0 or not found.stdout.split():
            fail("no window opened while the board's file was held")

        dpy = display.Display()
        # Qt sends the pong to the root window for those who select its structure events.
        dpy.screen().root.change_attributes(event_mask=X.StructureNotifyMask)
        window = dpy.create_resource_object("window", int(found.stdout.split()[0]))
        # Spread over several ticks of the panel, each of which calls the driver.
        for stamp in range(1, PINGS + 1):
            if not pong_within(dpy, window, stamp, PONG_WITHIN):
                fail(f"ping {stamp} of {PINGS} was not answered within {PONG_WITHIN} s")
            time.sleep(0.25)

        protocols = dpy.intern_atom("WM_PROTOCOLS")
        close = protocol.event.ClientMessage(
            window=window, client_type=protocols,
            data=(32, [dpy.intern_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
        window.send_event(close, event_mask=0)
        dpy.flush()
        wait_until(lambda: panel.poll() is not None, CLOSED_WITHIN,
                   f"the panel did not end within {CLOSED_WITHIN} s of the close")
        panel_err.seek(0)
        said = panel_err.read()
        if said.count("is held by another program") != 1:
            fail("the panel did not say once that the file was held: " + said)
    finally:
        if panel is not None and panel.poll() is None:
            panel.kill()
            panel.wait()
        held.close()
        shutil.rmtree(folder, ignore_errors=True)
    print("the panel answered every ping within a second and closed at once")


if __name__ == "__main__":
    main()
