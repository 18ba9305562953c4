"""An X server of our own for one pelko run, and what a user and a window
manager do with it: look at the screen, move and click the mouse, ask a
window to close."""

import os
import subprocess
import tempfile
import time

import numpy
from Xlib import X, XK, Xatom, display, error, protocol
from Xlib.ext import xtest

from waiting import wait_until

SCREEN_WIDTH, SCREEN_HEIGHT = 1920, 1080


class XSession:
    """Xvfb on a display it picks itself (-displayfd), with one Xlib
    connection that watches top-level windows come and go."""

    # A server that hasn't said where it is by then is started again: one
    # has been seen to hang at start-up beside a machine's worth of other
    # tests, where the next one came up at once.
    START_SECONDS = 10
    START_TRIES = 3

    def __init__(self):
        self.x = None
        self._xvfb = None
        failures = []
        for _ in range(self.START_TRIES):
            self._start_xvfb()
            try:
                number = wait_until(self._read_display_number, self.START_SECONDS, "Xvfb to report its display")
                break
            except AssertionError as failure:
                failures.append(f"{failure}; Xvfb said: {self._xvfb_output() or 'nothing'}")
                self.close()
        else:
            raise AssertionError("Xvfb didn't start: " + " | ".join(failures))
        try:
            self.name = f":{number}"
            self.x = display.Display(self.name)
            self.root = self.x.screen().root
            # Every window mapped from now on is seen, even after its
            # process is gone: that is how a start-up proves it opened none.
            self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
            self.x.sync()
            self._mapped = []
        except BaseException:
            self.close()
            raise

    def _start_xvfb(self):
        self._display_file = tempfile.TemporaryFile()
        self._xvfb_log = tempfile.TemporaryFile()
        self._xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(self._display_file.fileno()),
             "-screen", "0", f"{SCREEN_WIDTH}x{SCREEN_HEIGHT}x24", "-nolisten", "tcp"],
            pass_fds=(self._display_file.fileno(),),
            stdout=subprocess.DEVNULL, stderr=self._xvfb_log)

    def _xvfb_output(self):
        self._xvfb_log.seek(0)
        return self._xvfb_log.read().decode(errors="replace").strip()[-500:]

    def _read_display_number(self):
        if self._xvfb.poll() is not None:
            raise AssertionError(f"Xvfb ended with status {self._xvfb.returncode} before it was ready: "
                                 f"{self._xvfb_output()}")
        self._display_file.seek(0)
        text = self._display_file.read().decode().strip()
        return text or None

    def close(self):
        if getattr(self, "x", None) is not None:
            try:
                self.x.close()
            except Exception:
                pass
            self.x = None
        if self._xvfb is None:
            return
        if self._xvfb.poll() is None:
            self._xvfb.terminate()
            try:
                self._xvfb.wait(5)
            except subprocess.TimeoutExpired:
                self._xvfb.kill()
                self._xvfb.wait()
        self._xvfb = None
        self._display_file.close()
        self._xvfb_log.close()

    def environment(self):
        env = dict(os.environ)
        env["DISPLAY"] = self.name
        return env

    # --- windows -------------------------------------------------------

    def mapped_windows(self):
        """Ids of every top-level window mapped since the session began."""
        while self.x.pending_events():
            event = self.x.next_event()
            if event.type == X.MapNotify and event.window.id not in self._mapped:
                self._mapped.append(event.window.id)
        return list(self._mapped)

    def find_window(self, title):
        """The mapped top-level window with this title, or None."""
        for window in self.root.query_tree().children:
            try:
                if window.get_wm_name() == title and window.get_attributes().map_state == X.IsViewable:
                    return window
            except error.BadWindow:
                continue
        return None

    def geometry(self, window):
        """(x, y, width, height) of a window on the screen."""
        geometry = window.get_geometry()
        origin = window.translate_coords(self.root, 0, 0)
        return -origin.x, -origin.y, geometry.width, geometry.height

    def request_close(self, window):
        """What a window manager sends when the user clicks a window's
        close box: WM_PROTOCOLS carrying WM_DELETE_WINDOW."""
        protocols = self.x.intern_atom("WM_PROTOCOLS")
        delete = self.x.intern_atom("WM_DELETE_WINDOW")
        offered = window.get_full_property(protocols, Xatom.ATOM)
        if offered is None or delete not in offered.value:
            raise AssertionError("the window does not offer WM_DELETE_WINDOW in WM_PROTOCOLS")
        message = protocol.event.ClientMessage(
            window=window, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(message, event_mask=X.NoEventMask)
        self.x.flush()

    # --- the screen ----------------------------------------------------

    def screenshot(self, x, y, width, height):
        """The screen's pixels in that rectangle as rows of (r, g, b)."""
        image = self.root.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
        pixels = numpy.frombuffer(image.data, dtype=numpy.uint8).reshape(height, width, 4)
        return pixels[:, :, 2::-1].copy()

    # --- input, through the X server's test extension -----------------
    # Pointer moves must be XTEST motion, not a warp (which is what
    # `xdotool mousemove` does): a warp makes no XInput2 raw motion, so
    # SDL's global mouse state, which the UI back end reads every frame
    # while the window has focus, would keep the old position.

    def move_mouse(self, x, y):
        x, y = int(x), int(y)
        xtest.fake_input(self.x, X.MotionNotify, x=x, y=y)
        self.x.sync()

        def arrived():
            pointer = self.root.query_pointer()
            return (pointer.root_x, pointer.root_y) == (x, y)
        wait_until(arrived, 5, f"the pointer to reach ({x}, {y})")

    # The UI reads hovering, pressing and releasing in separate frames, as
    # it sees them from a hand on a mouse: a click waits this long between
    # moving the pointer and pressing.
    HOVER_SECONDS = 0.1

    def click(self, x, y):
        self.move_mouse(x, y)
        time.sleep(self.HOVER_SECONDS)
        self.button(True)
        time.sleep(0.05)
        self.button(False)

    def button(self, down, number=1):
        """Presses or releases a mouse button where the pointer is."""
        xtest.fake_input(self.x, X.ButtonPress if down else X.ButtonRelease, number)
        self.x.sync()

    def key(self, name, down):
        """Presses or releases the key of an X keysym name ("Right", "a")."""
        keycode = self.x.keysym_to_keycode(XK.string_to_keysym(name))
        if keycode == 0:
            raise ValueError(f"no key for the keysym {name!r}")
        xtest.fake_input(self.x, X.KeyPress if down else X.KeyRelease, keycode)
        self.x.sync()

    def type_key(self, name, hold_seconds=0.05):
        self.key(name, True)
        time.sleep(hold_seconds)
        self.key(name, False)

    def drag(self, start, end, steps=20):
        """Presses the left button at `start` and moves to `end` in steps
        a frame or two apart, as a hand drags; the button stays down."""
        self.move_mouse(*start)
        time.sleep(0.1)
        self.button(True)
        time.sleep(0.1)
        for step in range(1, steps + 1):
            self.move_mouse(start[0] + (end[0] - start[0]) * step / steps,
                            start[1] + (end[1] - start[1]) * step / steps)
            time.sleep(0.03)
