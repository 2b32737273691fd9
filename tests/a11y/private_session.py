"""A desktop session of a test's own on the display it was started on: a session bus, the
accessibility bus it starts, and the panel on a simulated board.

A display keeps the accessibility bus of the first session bus that used it, so a test that
starts its own session bus runs on a display of its own too (tests/support/virtual_display.sh).
"""

import ctypes
import ctypes.util
import os
import shutil
import signal
import subprocess
import tempfile
import time

from gi.repository import Gio, GLib

WINDOW_TITLE = "Tarvel Family Sample Program"


def adopt_orphans():
    """Makes this process the parent of whatever its children leave behind when they end (the
    session bus starts the accessibility bus and its registry, a speech client its speech
    server), so that it can end them by process id."""
    PR_SET_CHILD_SUBREAPER = 36
    if ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        raise OSError(ctypes.get_errno(), "cannot adopt orphans")


def children():
    """The process ids of this process's living children, adopted ones included."""
    found = []
    for task in os.listdir("/proc/self/task"):
        try:
            with open(f"/proc/self/task/{task}/children") as listed:
                found += [int(pid) for pid in listed.read().split()]
        except FileNotFoundError:
            pass
    return found


def reap(deadline):
    """Collects ended children until none is left or the deadline passes; true if none is."""
    while True:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return True
        if pid == 0:
            if time.monotonic() >= deadline:
                return False
            time.sleep(0.05)


def end_children():
    """Ends every process this one still parents, asking first and then forcing, each by its
    process id, until none is left: one that ends may leave children of its own behind."""
    for _ in range(10):
        pids = children()
        if not pids:
            reap(time.monotonic())
            return
        for sig in (signal.SIGTERM, signal.SIGKILL):
            for pid in pids:
                try:
                    os.kill(pid, sig)
                except ProcessLookupError:
                    pass
            if reap(time.monotonic() + 5):
                break


def private_environment(folder):
    """The environment of a session whose home, settings and runtime files are all in folder,
    with nothing inherited that would lead a program to another session's buses."""
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("QT_LINUX_ACCESSIBILITY", "QT_ACCESSIBILITY", "AT_SPI", "DBUS_",
                                "NO_AT_BRIDGE", "XDG_", "SPEECHD"))}
    home = os.path.join(folder, "home")
    runtime = os.path.join(folder, "runtime")
    os.makedirs(home)
    os.makedirs(runtime, mode=0o700)
    env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_DATA_HOME=os.path.join(home, ".local", "share"),
               XDG_CACHE_HOME=os.path.join(home, ".cache"), XDG_RUNTIME_DIR=runtime,
               GSETTINGS_BACKEND="memory", QT_QPA_PLATFORM="xcb",
               ZELTIX_SIM_STATE=os.path.join(folder, "board.state"))
    return env


def start_session_bus(env):
    """A session bus of the test's own; returns the process and puts its address into env.

    dbus-daemon itself rather than dbus-launch: dbus-launch's package would make every Qt
    program started without a session bus launch one of its own, one that outlives it."""
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                            "--print-address"], env=env, stdout=subprocess.PIPE, text=True)
    address = bus.stdout.readline().strip()
    if not address:
        bus.kill()
        bus.wait()
        raise RuntimeError("dbus-daemon did not start")
    env["DBUS_SESSION_BUS_ADDRESS"] = address
    return bus


def turn_accessibility_on(env):
    """What a screen reader does at its start: set the bus's status to enabled, so that a Qt
    program started after it puts itself on the accessibility bus."""
    bus = Gio.DBusConnection.new_for_address_sync(
        env["DBUS_SESSION_BUS_ADDRESS"],
        Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
        | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
    bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                  GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True))),
                  None, Gio.DBusCallFlags.NONE, 10000, None)
    bus.close_sync(None)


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


def panel_window(panel, env, shown=False):
    """The X window of the panel's main window (if shown, only once it is on the screen), or
    None while there is none."""
    found = subprocess.run(["xdotool", "search", *(["--onlyvisible"] if shown else []), "--pid",
                            str(panel.pid), "--name", f"^{WINDOW_TITLE}$"], env=env,
                           capture_output=True, text=True).stdout.split()
    return int(found[0]) if found else None


def close_panel(panel, env):
    """Closes the window; true when the panel then ends normally, with status 0."""
    if panel.poll() is not None:
        return False
    window = panel_window(panel, env)
    if window is not None:
        request_close(env["DISPLAY"], window)
    try:
        return panel.wait(30) == 0
    except subprocess.TimeoutExpired:
        return False


class Session:
    """A test's own session: a folder with its home and runtime files, an environment that
    leads there, and what the test started in it, which end() ends in reverse order, the panel
    by closing its window, then every process left behind, each by its process id."""

    def __init__(self, prefix, sim):
        self.folder = tempfile.mkdtemp(prefix=prefix)
        self.env = private_environment(self.folder)
        self.sim_tool = sim
        self.started = []
        self.panel = None
        adopt_orphans()

    def start(self, command, **options):
        process = subprocess.Popen(command, env=self.env, **options)
        self.started.append(process)
        return process

    def start_session_bus(self):
        self.started.append(start_session_bus(self.env))

    def start_panel(self, panel):
        self.panel = self.start([panel])
        return self.panel

    def sim(self, *args):
        return subprocess.run([self.sim_tool, *args], env=self.env, check=True,
                              capture_output=True, text=True).stdout

    def end(self, keep=()):
        """Ends everything; copies each (file in the folder, destination) of keep before the
        folder goes. Raises if the panel did not end cleanly."""
        try:
            ended_cleanly = self.panel is None or close_panel(self.panel, self.env)
        except Exception:
            ended_cleanly = False
        # Asked to end, Orca now and then does not, and nothing here needs a goodbye.
        for process in reversed(self.started):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        end_children()
        for name, destination in keep:
            if destination and os.path.exists(os.path.join(self.folder, name)):
                shutil.copyfile(os.path.join(self.folder, name), destination)
        shutil.rmtree(self.folder, ignore_errors=True)
        if not ended_cleanly:
            raise AssertionError(f"the panel did not end cleanly: {self.panel.returncode}")
