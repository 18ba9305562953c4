#!/usr/bin/python3
"""pelko end to end: the built program started from a copy of its run
directory in an X server of its own, used through real X input and closed
the way a window manager closes it; and every start-up that must fail."""

import argparse
import contextlib
import os
import re
import sys
import time
import unittest

import numpy
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from pelko_process import Pelko, RunDirectory  # noqa: E402
from screen import (CLEAR_COLOUR, DOCKING_PREVIEW, MENU_BAR, SPRITE_RECT, TurtleMatcher,  # noqa: E402
                    active_title_bar, close_button, docked_on_the_left, menu_bar_height, menu_labels,
                    menu_popup, near, read_text, reads_as, similarity, text_lines)
from waiting import wait_until  # noqa: E402
from xsession import SCREEN_HEIGHT, SCREEN_WIDTH, XSession  # noqa: E402

PATHS = None  # the command line's directories, set by main()
RESOURCE_LINES = []  # one per embedded asset, set by main()
WINDOW_LINES = [r"SDL version: \d+\.\d+\.\d+", r"Current SDL_Renderer driver: \S.*", "created sdl window"]
CLOSED_LINE = "sdl window has been cosed"

MENU_ITEMS = ["throw exception", "throw const char*", "throw std::string", "throw unknown"]
# What each item reports: the lines on standard error, as patterns.
MENU_REPORTS = [
    ["Catched exception: example exception", r"    at src/gui/MainWindow\.cpp:\d+ in draw_bg_window"],
    [re.escape("Catched error message (const char*): cptr")],
    [re.escape("Catched error message (std::string): str")],
    ["Catched unknown error"],
]
MANAGED_FAILURE = ["Catched exception: Some C# exception occured", r"    at src/mono/mono\.h:\d+ in operator\(\)"]
# The exception of the game whose update fails, as the runtime describes it.
THROWN = re.escape("System.InvalidOperationException: the e2e example component fails to update")
THROWN_AT = r"  at Pelko\.ExampleComponent\.Update \(System\.Double deltaSeconds\) \[0x[0-9a-f]+\] " \
            r"in tests/e2e/fixtures/ThrowingExampleComponent\.cs:(\d+) ?"

# Dear ImGui's default style.
FRAME_PADDING_Y = 3
WINDOW_PADDING_X = 8
WINDOW_PADDING_Y = 8
ITEM_SPACING_Y = 4

START_SECONDS = 20  # from starting pelko to its window, or to its end
STEP_SECONDS = 3  # the turtle turns every 60 frames, about a second


def human_readable_size(size):
    """A byte count as the resource loader logs it: three significant
    digits of KiB, MiB or GiB, computed in single precision."""
    scale = numpy.float32(1.0 / 1024.0)
    if size < 1024:
        return str(size)
    if size < 1 << 20:
        value, unit = numpy.float32(size) * scale, "K"
    elif size < 1 << 30:
        value, unit = numpy.float32(size >> 10) * scale, "M"
    else:
        value, unit = numpy.float32(size >> 20) * scale, "G"
    return f"{float(value):.3g}{unit}"


def resource_lines(assets):
    """The loading line of every file in the tree of embedded assets."""
    lines = []
    for folder, _, files in os.walk(assets):
        for name in files:
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, assets).replace(os.sep, "/")
            lines.append(f"loading resource '{relative}' {human_readable_size(os.path.getsize(path))}")
    return sorted(lines)


def startup_lines(*stages):
    return [re.escape(line) for line in ["initialized resource loader", *stages]]


FULL_RUN = startup_lines("initialized mono jit runtime", "initialized game engine", "created ExampleObject") + \
    WINDOW_LINES + [CLOSED_LINE]


def pelko_environment(session):
    environment = session.environment()
    # Machines without a sound device: SDL's own stand-in.
    environment["SDL_AUDIODRIVER"] = "dummy"
    return environment


class PelkoTestCase(unittest.TestCase):
    """Runs one pelko at a time, always stopping it, its X server and its
    directory however the test ends."""

    def start(self, assembly, mono_libs="complete"):
        self.session = XSession()
        self.addCleanup(self.session.close)
        self.run_dir = RunDirectory(PATHS.run_dir, assembly, mono_libs)
        self.addCleanup(self.run_dir.remove)
        return self.start_again()

    def start_again(self):
        """pelko once more, in the same directory and X server, after the
        last run ended."""
        self.pelko = Pelko(self.run_dir.path, pelko_environment(self.session))
        self.addCleanup(self.pelko.kill)
        return self.pelko

    # --- what pelko printed ------------------------------------------------

    def assert_stdout(self, patterns, then_anything=False):
        """Standard output is one line per asset, then exactly these lines
        (and, with then_anything, whatever follows them)."""
        lines = self.pelko.stdout
        report = self.pelko.report()
        self.assertEqual(sorted(lines[:len(RESOURCE_LINES)]), RESOURCE_LINES,
                         f"the resource lines come first, one per asset\n{report}")
        rest = lines[len(RESOURCE_LINES):]
        if then_anything:
            rest = rest[:len(patterns)]
        self.assertEqual(len(rest), len(patterns),
                         f"expected these lines after the resource lines: {patterns}\n{report}")
        for line, pattern in zip(rest, patterns):
            self.assertRegex(line, f"^{pattern}$", f"\n{report}")

    def assert_lines_at(self, lines, index, patterns):
        for offset, pattern in enumerate(patterns):
            self.assertLess(index + offset, len(lines), f"missing line {pattern!r}\n{self.pelko.report()}")
            self.assertRegex(lines[index + offset], f"^{pattern}$", f"\n{self.pelko.report()}")

    def wait_for_report(self, patterns, after):
        """Waits for a failure report (its lines in a row on standard error)
        that starts at line `after` or later; returns where it starts."""
        index = self.pelko.wait_for_line("stderr", patterns[0], 5, after)
        for offset, pattern in enumerate(patterns[1:], 1):
            self.pelko.wait_for_line("stderr", ".*", 5, index + offset)
        self.assert_lines_at(self.pelko.stderr, index, patterns)
        return index

    def assert_no_window(self):
        mapped = self.session.mapped_windows()
        self.assertEqual(mapped, [], f"pelko mapped windows {mapped}\n{self.pelko.report()}")


class UserSession(PelkoTestCase):
    """A user runs the real game and its window."""

    def open_window(self, assembly):
        self.start(assembly)
        self.last_image = None
        self.addCleanup(self.keep_last_screen)
        return self.wait_for_window()

    def open_window_again(self):
        """Starts pelko again where the last run ran, as a user does the
        next day."""
        self.start_again()
        return self.wait_for_window()

    def wait_for_window(self):
        pelko = self.pelko
        pelko.wait_for_line("stdout", "created sdl window", START_SECONDS)
        window = wait_until(lambda: self.session.find_window("pelko"), 10, "the window \"pelko\" to map")
        self.window = window
        self.origin = self.session.geometry(window)
        # The same watch proves that a failed start-up mapped nothing.
        self.assertIn(window.id, self.session.mapped_windows(), "the watch on mapped windows sees pelko's")
        self.turtle = TurtleMatcher(os.path.join(PATHS.assets, "tutel.png"))
        return window

    def screen(self):
        x, y, width, height = self.origin
        self.last_image = self.session.screenshot(x, y, width, height)
        return self.last_image

    def keep_last_screen(self):
        """The last screenshot of a test stays for a look after a failure."""
        if self.last_image is None:
            return
        os.makedirs(PATHS.artifacts, exist_ok=True)
        Image.fromarray(self.last_image).save(os.path.join(PATHS.artifacts, f"{self._testMethodName}.png"))

    def wait_for_screen(self, condition, seconds, what):
        """Takes screenshots until condition(image) gives something true;
        returns (image, that result)."""
        found = {}

        def check():
            if not self.pelko.running():
                raise AssertionError(f"pelko ended while waiting for {what}\n{self.pelko.report()}")
            image = self.screen()
            result = condition(image)
            if result:
                found["value"] = (image, result)
            return result
        wait_until(check, seconds, what, interval=0.03)
        return found["value"]

    def click(self, x, y):
        self.session.click(self.origin[0] + x, self.origin[1] + y)

    # --- what the user sees --------------------------------------------

    def heading(self, image):
        """The turtle's step (45 degree turns counter-clockwise) or None."""
        step, score, _ = self.turtle.look(image)
        # A wrong place, size or heading scores well below this.
        return step if step is not None and score >= 0.95 else None

    def seen_heading(self, image):
        """(step,) while the turtle is seen, for waiting on it; else None."""
        step = self.heading(image)
        return None if step is None else (step,)

    def titled(self, image, title):
        """The focused window's title bar if it reads `title`."""
        bar = active_title_bar(image)
        if bar is None:
            return None
        return bar if reads_as(self.title_text(image, bar), title, 0.85) else None

    @staticmethod
    def title_text(image, bar):
        """What a title bar reads between its collapse arrow and its close
        button, each a square of the font's height plus paddings."""
        x0, y0, x1, y1 = bar
        height = y1 - y0
        return read_text(image[y0:y1, x0 + height:x1 - height], single_line=True)

    def body_text(self, image, bar, line_count):
        """What the first lines of text below a title bar read. The title bar
        is the font's height plus two frame paddings; the text starts one
        window padding below it."""
        x0, y0, x1, y1 = bar
        font = (y1 - y0) - 2 * FRAME_PADDING_Y
        top, bottom = y1 + 1, y1 + WINDOW_PADDING_Y + line_count * font + 3
        return read_text(image[top:bottom, x0 + 2:x1 - 2])

    def assert_error_window(self, report_lines):
        """"ERROR" is up, shows these lines of what went to standard error
        (an empty one stands for an empty line) and the turtle is gone;
        returns the window's title bar and the text read."""
        image, bar = self.wait_for_screen(lambda image: self.titled(image, "ERROR"), 5,
                                          "the \"ERROR\" window")
        text = self.body_text(image, bar, len(report_lines))
        expected = "\n".join(report_lines)
        read_lines = [line for line in text.splitlines() if line.strip()]
        self.assertEqual(len(read_lines), len([line for line in report_lines if line.strip()]),
                         f"ERROR shows {text!r}, standard error has {expected!r}")
        self.assertGreaterEqual(similarity(text, expected), 0.95,
                                f"ERROR shows {text!r}, standard error has {expected!r}")
        self.assertIsNone(self.heading(image), "the turtle is drawn while ERROR is shown")
        return bar, text

    def close_error_window(self, bar):
        """Closes "ERROR" with its close button; returns the turtle's step
        when it shows again."""
        self.click(*close_button(bar))
        _, (step,) = self.wait_for_screen(self.seen_heading, 5, "the turtle back after ERROR closed")
        return step

    def wait_for_turn(self, step):
        """Waits for the turtle to turn on from `step`; the turn must be one
        45 degree step counter-clockwise."""
        def turned(image):
            seen = self.seen_heading(image)
            return seen if seen is not None and seen[0] != step else None
        _, (new,) = self.wait_for_screen(turned, STEP_SECONDS, f"the turtle to turn on from step {step}")
        self.assertEqual(new, (step + 1) % 8, "the turtle turns by one 45 degree step counter-clockwise")
        return new

    # --- the session ---------------------------------------------------------

    def test_a_user_runs_pelko_uses_the_test_menu_and_closes_it(self):
        window = self.open_window(os.path.join(PATHS.run_dir, "Pelko.dll"))
        x, y, width, height = self.origin
        self.assertEqual((width, height), (1280, 720), "the window's size")
        self.assertEqual((x, y), ((SCREEN_WIDTH - width) // 2, (SCREEN_HEIGHT - height) // 2),
                         "the window is centred")

        # Dear ImGui keeps a new window hidden for its first frame, so the
        # turtle can be on screen a frame before "Debug Options" is.
        def first_screen(image):
            seen = self.seen_heading(image)
            return seen if seen is not None and self.titled(image, "Debug Options") else None
        image, (step,) = self.wait_for_screen(first_screen, 5, "the turtle and \"Debug Options\"")
        self.assertEqual(step, 0, "the turtle first stands upright")
        self.check_first_screen(image)
        # Reading the screen takes a while: the turtle may have turned since.
        _, (step,) = self.wait_for_screen(self.seen_heading, 5, "the turtle")
        self.wait_for_turn(step)

        for item, report in enumerate(MENU_REPORTS):
            try:
                # The last one stays up long enough to show that the turtle
                # waits for it.
                self.use_test_item(item, report, hold_seconds=4 if item == 3 else 0)
            except AssertionError as failure:
                raise AssertionError(f"test menu item {MENU_ITEMS[item]!r}: {failure}") from None

        self.session.request_close(window)
        status = self.pelko.wait_for_exit(10)
        self.assertEqual(status, 0, self.pelko.report())
        self.assert_stdout(FULL_RUN)
        stderr = self.pelko.stderr
        expected = [pattern for report in MENU_REPORTS for pattern in report]
        self.assertEqual(len(stderr), len(expected), f"standard error holds the four reports only\n"
                         f"{self.pelko.report()}")
        self.assert_lines_at(stderr, 0, expected)

    def check_first_screen(self, image):
        x, y, width, height = self.origin
        corner = image[height - 300:height - 10, width - 380:width - 10]
        self.assertGreater(near(corner, CLEAR_COLOUR, 0).mean(), 0.99, "the background is the clear colour")

        bar = menu_bar_height(image)
        self.assertTrue(16 <= bar <= 40, f"a menu bar along the top, {bar} pixels high")
        self.assertGreater(near(image[bar // 2, width - 200:], MENU_BAR, 1).mean(), 0.99,
                           "the menu bar spans the window")
        labels = menu_labels(image, bar)
        self.assertTrue(labels, "the menu bar shows menus")
        self.test_label = labels[0]
        first = read_text(image[:bar, :labels[0][1] + 6], single_line=True)
        self.assertTrue(reads_as(first, "test", 0.75), f"the first menu reads {first!r}")

        title = self.titled(image, "Debug Options")
        self.assertIsNotNone(title, "the focused window is \"Debug Options\"")
        # The title bar starts inside the window's one pixel border.
        self.assertEqual((title[0] - 1, title[1] - 1), (60, 60), "\"Debug Options\" opens at (60, 60)")
        self.debug_title = title

        self.assertEqual(TurtleMatcher.stray_turtle_pixels(image), 0,
                         "the turtle lies within (100, 100) to (500, 500)")

    def use_test_item(self, item, report, hold_seconds):
        """Chooses an item of the "test" menu: its report goes to standard
        error, "ERROR" shows it and pelko goes on; closing "ERROR" brings
        the turning turtle back."""
        reports_before = len(self.pelko.stderr)
        x0, x1 = self.test_label
        bar = menu_bar_height(self.screen())
        self.click((x0 + x1) // 2, bar // 2)
        image, popup = self.wait_for_screen(lambda image: menu_popup(image, bar, self.test_label), 5,
                                            "the \"test\" menu to open")
        rows = self.check_menu(image, popup)
        step_before = self.heading(self.screen())

        px0, py0, px1, _ = popup
        self.click((px0 + px1) // 2, py0 + rows[item])
        start = self.wait_for_report(report, reports_before)
        shown = self.pelko.stderr[start:start + len(report)]
        bar_of_error, _ = self.assert_error_window(shown)
        if hold_seconds:
            time.sleep(hold_seconds)
            self.assertIsNotNone(self.titled(self.screen(), "ERROR"), "ERROR stays until it is closed")
        self.assertTrue(self.pelko.running(), f"pelko goes on after the failure\n{self.pelko.report()}")

        step = self.close_error_window(bar_of_error)
        if step_before is not None:
            # Frames with ERROR up draw no turtle, so its frame count stands
            # still: at most the one step that may fall between the last look
            # and the failure, and one right after closing.
            self.assertIn((step - step_before) % 8, (0, 1, 2),
                          f"the turtle went from step {step_before} to {step} while ERROR was up")
        self.wait_for_turn(step)
        title = self.title_text(self.screen(), self.debug_title)
        self.assertTrue(reads_as(title, "Debug Options", 0.85),
                        f"the title at the top reads {title!r} after closing ERROR")

    def check_menu(self, image, popup):
        """The open "test" menu lists its four items in order; returns the
        centre row of each, relative to the popup's top."""
        x0, y0, x1, y1 = popup
        inside = image[y0:y1, x0:x1]
        lines = text_lines(inside)
        self.assertEqual(len(lines), len(MENU_ITEMS), f"the test menu has {len(lines)} lines of text")
        rows = []
        for (top, bottom), label in zip(lines, MENU_ITEMS):
            read = read_text(inside[max(0, top - 3):bottom + 3], single_line=True)
            self.assertTrue(reads_as(read, label, 0.8), f"the menu item {label!r} reads {read!r}")
            rows.append((top + bottom) // 2)
        return rows

    def test_a_game_whose_update_fails_shows_it_and_goes_on(self):
        # The game's own game object, updated in one call per pass, and one
        # written from the contract alone, updated one call per game object.
        for variant in ["update_throws", "contract_only_update_throws"]:
            with self.subTest(variant):
                self.a_game_whose_update_fails_shows_it_and_goes_on(variant)

    def a_game_whose_update_fails_shows_it_and_goes_on(self, variant):
        window = self.open_window(os.path.join(PATHS.variants, variant, "Pelko.dll"))
        start = self.wait_for_report(MANAGED_FAILURE, 0)
        # The managed exception comes first: its type and message, then its
        # stack with the C# file and line of each frame.
        self.assert_lines_at(self.pelko.stderr, 0, ["", "Unhandled Exception:", THROWN, THROWN_AT])
        described = self.pelko.stderr[2:start]
        line = re.match(THROWN_AT, described[1]).group(1)

        # "ERROR" shows the engine's report, then the managed exception.
        bar, text = self.assert_error_window(self.pelko.stderr[start:start + 2] + [""] + described)
        self.assertIn(f"ThrowingExampleComponent.cs:{line}", text.replace(" ", ""),
                      f"ERROR names the C# file and line\n{text}")
        time.sleep(0.5)
        self.assertTrue(self.pelko.running(), self.pelko.report())

        # Closing ERROR lets the game update again, which fails again, and
        # ERROR shows that failure with its own stack (a started component
        # is called from another line of the pass than one that starts).
        self.click(*close_button(bar))
        again = self.wait_for_report(MANAGED_FAILURE, start + 2)
        self.assert_lines_at(self.pelko.stderr, start + 2, ["", "Unhandled Exception:", THROWN, THROWN_AT])
        self.assert_error_window(self.pelko.stderr[again:again + 2] + [""] + self.pelko.stderr[start + 4:again])

        self.session.request_close(window)
        self.assertEqual(self.pelko.wait_for_exit(10), 0, self.pelko.report())
        self.assert_stdout(FULL_RUN)

    def test_a_window_docked_on_the_left_is_docked_there_on_the_next_run(self):
        # Dear ImGui keeps the dock layout in imgui.ini, in pelko's working
        # directory; the next run there starts with it.
        if not PATHS.imgui_has_dock:
            self.skipTest("pelko is built against a Dear ImGui without docking (no IMGUI_HAS_DOCK): "
                          "build with PELKO_IMGUI_DOCKING=<docking tree> to run this")
        window = self.open_window(os.path.join(PATHS.run_dir, "Pelko.dll"))
        x, y, width, height = self.origin
        image, title = self.wait_for_screen(lambda image: self.titled(image, "Debug Options"), 5,
                                            "\"Debug Options\"")
        bar = menu_bar_height(image)
        x0, y0, x1, y1 = title
        # The title bar lies inside the window's one pixel border.
        floating_width = x1 - x0 + 2

        # By its title bar onto the dockspace's left edge target, which sits
        # on the left edge halfway down; the preview shows where it will go.
        grip = (x + x0 + (x1 - x0) * 0.4, y + (y0 + y1) // 2)
        self.session.drag(grip, (x + 12, y + (bar + height) // 2))
        below_the_dragged_window = (slice(height - 60, height - 20), slice(10, floating_width - 10))
        self.wait_for_screen(lambda image: near(image[below_the_dragged_window], DOCKING_PREVIEW, 3).mean() > 0.95,
                             5, "the docking preview along the left edge")
        self.session.button(False)

        image, docked_width = self.wait_for_screen(lambda image: docked_on_the_left(image, bar), 5,
                                                   "\"Debug Options\" docked on the left")
        self.assertLessEqual(abs(docked_width - floating_width), 2,
                             f"docked {docked_width} pixels wide, as wide as it was ({floating_width})")
        self.check_docked_layout(image, bar, docked_width, y1 - y0)

        self.session.request_close(window)
        self.assertEqual(self.pelko.wait_for_exit(10), 0, self.pelko.report())
        self.assert_stdout(FULL_RUN)
        self.assertEqual(self.pelko.stderr, [], self.pelko.report())
        self.check_layout_file(os.path.join(self.run_dir.path, "imgui.ini"))

        # The next run shows it docked from its first screen with the UI on.
        window = self.open_window_again()
        floating = []

        def docked(image):
            if active_title_bar(image) == title:
                floating.append(image)
            return docked_on_the_left(image, bar)
        image, again = self.wait_for_screen(docked, 5, "\"Debug Options\" docked on the left again")
        self.assertEqual(floating, [], "\"Debug Options\" showed floating where it first opened")
        self.assertEqual(again, docked_width, "docked as wide as it was left")
        self.check_docked_layout(image, bar, again, y1 - y0)
        self.session.request_close(window)
        self.assertEqual(self.pelko.wait_for_exit(10), 0, self.pelko.report())
        self.assert_stdout(FULL_RUN)

    def check_docked_layout(self, image, bar, docked_width, title_height):
        """"Debug Options" fills the left strip, its title on top; the rest
        is the see-through central node: the clear colour, and the turtle
        where the docked window leaves it uncovered."""
        title = self.title_text(image, (0, bar, docked_width, bar + title_height))
        self.assertTrue(reads_as(title, "Debug Options", 0.8), f"the docked window's title reads {title!r}")
        sx, sy, sw, sh = SPRITE_RECT
        beside_the_turtle = image[bar + 5:-5, max(docked_width + 4, sx + sw + 10):]
        self.assertGreater(near(beside_the_turtle, CLEAR_COLOUR, 0).mean(), 0.99,
                           "the central area shows the clear colour")
        self.assertLess(docked_width, sx + sw, "the docked window leaves part of the turtle uncovered")
        self.assertIsNotNone(self.heading(image), "the turtle shows beside the docked window")

    def check_layout_file(self, path):
        """imgui.ini has "Debug Options" in a dock node whose parent is the
        dockspace."""
        self.assertTrue(os.path.exists(path), "pelko wrote imgui.ini in its working directory")
        with open(path, encoding="utf-8") as ini:
            text = ini.read()
        window = re.search(r"^\[Window\]\[Debug Options\]\n(?:(?!\[).*\n)*?DockId=(0x[0-9A-F]+)", text, re.M)
        self.assertIsNotNone(window, f"imgui.ini docks \"Debug Options\"\n{text}")
        dockspace = re.search(r"^DockSpace +ID=(0x[0-9A-F]+)", text, re.M)
        self.assertIsNotNone(dockspace, f"imgui.ini holds the dockspace\n{text}")
        self.assertRegex(text, rf"(?m)^ +DockNode +ID={window.group(1)} Parent={dockspace.group(1)} ",
                         "the node of \"Debug Options\" is a child of the dockspace")

    def test_real_keys_and_mouse_reach_the_game_and_typing_into_the_ui_does_not(self):
        self.open_window(os.path.join(PATHS.variants, "input_probe", "Pelko.dll"))
        _, debug = self.wait_for_screen(lambda image: self.titled(image, "Debug Options"), 5,
                                        "\"Debug Options\" with the focus")
        pelko, session = self.pelko, self.session
        x, y = self.origin[:2]

        def seen(line, after):
            return pelko.wait_for_line("stdout", re.escape(line), 5, after) + 1

        # The pointer, in window pixels.
        session.move_mouse(x + 900, y + 500)
        after = seen("mouse 900,500", 0)

        # Keys, while "Debug Options" has the focus: keyboard navigation
        # makes the UI want every key then, and still the game gets them.
        self.assertIsNotNone(self.titled(self.screen(), "Debug Options"), "\"Debug Options\" has the focus")
        session.key("Right", True)
        after = seen("pressed Right", after)
        after = seen("down Right", after)
        session.key("Right", False)
        after = seen("up Right", after)
        session.type_key("a")
        after = seen("pressed A", after)

        # A mouse button over the game.
        session.button(True)
        after = seen("button 0 down", after)
        session.button(False)
        after = seen("button 0 up", after)
        after = seen("button Left released", after)

        # The right button, a key's release, the Delete key, the wheel and
        # typed text, from real X input.
        session.button(True, 3)
        after = seen("button 1 down", after)
        session.button(False, 3)
        after = seen("button Right released", after)
        session.key("Delete", True)
        after = seen("pressed Delete", after)
        session.key("Delete", False)
        after = seen("released Delete", after)
        # X sends a wheel's step up as a press and release of button 4.
        session.button(True, 4)
        session.button(False, 4)
        after = seen("wheel 0,1", after)
        session.button(True, 5)
        session.button(False, 5)
        after = seen("wheel 0,-1", after)
        session.type_key("h")
        after = seen("typed h", after)
        session.key("Shift_L", True)
        session.type_key("i")
        session.key("Shift_L", False)
        after = seen("typed I", after)
        after = seen("up LeftShift", after)

        # Typing into "fps_max": a click selects its text, the keys replace
        # it, Return ends the edit. Neither the click nor the keys reach the
        # game; the game sees the pointer move.
        x0, _, _, y1 = debug
        frame = y1 - debug[1]
        field = (x0 + WINDOW_PADDING_X + 30, y1 + WINDOW_PADDING_Y + frame + ITEM_SPACING_Y + frame // 2)
        before_typing = len(pelko.stdout)
        self.click(*field)
        time.sleep(0.3)
        for name in ["9", "0", "Return"]:
            session.type_key(name)
            time.sleep(0.1)
        time.sleep(1.0)
        row = self.screen()[field[1] - frame // 2:field[1] + frame // 2 + 1, x0:x0 + 120]
        self.assertIn("90", read_text(row, single_line=True), "the keys went into \"fps_max\"")
        reached = [line for line in pelko.stdout[before_typing:] if not line.startswith("mouse ")]
        self.assertEqual(reached, [], f"what the game saw of typing into \"fps_max\"\n{pelko.report()}")

        # Back over the game, the keys are the game's again.
        self.click(900, 500)
        after = seen("button 0 down", before_typing)
        session.type_key("9")
        seen("pressed Num9", after)

        self.session.request_close(self.window)
        self.assertEqual(pelko.wait_for_exit(10), 0, pelko.report())
        self.assert_stdout(FULL_RUN[:-1], then_anything=True)
        self.assertEqual(pelko.stdout[-1], CLOSED_LINE, pelko.report())


def page_sample(page, heading):
    """The first indented block of the page's section `heading`, as the
    lines it shows."""
    with open(page, encoding="utf-8") as file:
        lines = file.read().splitlines()
    start = lines.index(heading)
    block = []
    for line in lines[start + 1:]:
        if line.startswith("    "):
            block.append(line[4:])
        elif block or line.startswith("#"):
            break
    return block


def page_packages(page, lead):
    """The packages the page lists in the bullets after the paragraph
    that starts with `lead`: the names in backticks after each bullet's
    last colon."""
    with open(page, encoding="utf-8") as file:
        text = file.read()
    bullets = re.split(r"\n- ", text[text.index(lead):].split("\n\n")[1])
    names = []
    for bullet in bullets:
        packages = " ".join(bullet.split()).rsplit(": ", 1)[-1]
        names += re.findall(r"`([^`]+)`", packages)
    return names


def setup_packages(script):
    """The packages of scripts/setup's list."""
    with open(script, encoding="utf-8") as file:
        text = file.read()
    listed = re.search(r"^packages=\((.*?)^\)", text, re.MULTILINE | re.DOTALL).group(1)
    return [word for line in listed.splitlines() for word in line.split("#")[0].split()]


def building_page():
    """The documentation's page on setting up, building and running."""
    return os.path.join(PATHS.root, "docs", "building.md")


class BuildingPage(PelkoTestCase):
    """What the page on building and running says of pelko is so."""

    def test_the_page_lists_what_the_set_up_installs(self):
        listed = page_packages(building_page(), "Both start with `scripts/setup`")
        installed = setup_packages(os.path.join(PATHS.root, "scripts", "setup"))
        self.assertGreater(len(installed), 10, "scripts/setup's list was read")
        self.assertEqual(len(listed), len(set(listed)), f"the page lists a package twice: {listed}")
        self.assertEqual(sorted(listed), sorted(installed), "the page's packages against scripts/setup's")

    def test_the_page_shows_what_pelko_prints(self):
        sample = page_sample(building_page(), "## What pelko prints")
        self.assertTrue(sample, "the page shows pelko's output")
        pelko = self.start(os.path.join(PATHS.run_dir, "Pelko.dll"))
        pelko.wait_for_line("stdout", "created sdl window", START_SECONDS)
        window = wait_until(lambda: self.session.find_window("pelko"), 10, "the window \"pelko\" to map")
        self.session.request_close(window)
        self.assertEqual(pelko.wait_for_exit(10), 0, pelko.report())
        self.assertEqual(pelko.stdout, sample + [CLOSED_LINE], "the page's sample against a real run")
        with open(building_page(), encoding="utf-8") as file:
            self.assertIn(f"`{CLOSED_LINE}`", file.read(), "the page names the line after the window closed")


class FailedStartUp(PelkoTestCase):
    """Start-ups that cannot work end at once, report why with the throw
    site and open no window."""

    @contextlib.contextmanager
    def cleaned_up(self):
        """Each case stops its pelko and X server before the next starts."""
        try:
            yield
        finally:
            self.doCleanups()

    def run_failing(self, assembly, mono_libs="complete"):
        pelko = self.start(assembly, mono_libs)
        status = pelko.wait_for_exit(START_SECONDS)
        self.assert_no_window()
        return status

    def test_broken_game_assemblies(self):
        cases = [
            ("Pelko.dll absent", None,
             startup_lines("initialized mono jit runtime"),
             ["Catched exception: can't load assembly 'Pelko\\.dll'",
              r"    at src/mono/Runtime\.cpp:\d+ in loadAssembly"]),
            ("InvokeUpdate returns int", "update_returns_int",
             startup_lines("initialized mono jit runtime"),
             ["Catched exception: can't get method 'InvokeUpdate' from class 'GameObject'",
              r"    at src/mono/mono\.h:\d+ in Method"]),
            ("no Pelko.ExampleComponent", "no_example_component",
             startup_lines("initialized mono jit runtime", "initialized game engine"),
             ["Catched exception: couldn't create component 'Pelko\\.ExampleComponent'",
              r"    at src/main\.cpp:\d+ in main"]),
        ]
        for name, variant, stdout, stderr in cases:
            with self.subTest(name), self.cleaned_up():
                assembly = None if variant is None else os.path.join(PATHS.variants, variant, "Pelko.dll")
                status = self.run_failing(assembly)
                self.assertEqual(status, 255, f"pelko ends with -1\n{self.pelko.report()}")
                self.assert_stdout(stdout)
                self.assertEqual(len(self.pelko.stderr), len(stderr),
                                 f"standard error holds the report only\n{self.pelko.report()}")
                self.assert_lines_at(self.pelko.stderr, 0, stderr)

    def test_started_without_its_runtime_directory(self):
        """Started where there is no mono-libs, as `build/bin/pelko` from
        the repository's root is: pelko says where it looked and what to do,
        before the runtime starts."""
        status = self.run_failing(os.path.join(PATHS.run_dir, "Pelko.dll"), mono_libs=None)
        report = self.pelko.report()
        self.assertEqual(status, 255, f"pelko ends with -1\n{report}")
        self.assert_stdout(startup_lines())
        working_directory = os.path.realpath(self.run_dir.path)
        self.assertEqual(len(self.pelko.stderr), 2, f"standard error holds the report only\n{report}")
        self.assert_lines_at(self.pelko.stderr, 0, [
            re.escape(f"Catched exception: can't find the runtime directory 'mono-libs' in '{working_directory}': "
                      "start pelko from its run directory"),
            r"    at src/mono/Runtime\.cpp:\d+ in RuntimeJIT"])

    def test_incomplete_runtime_directory(self):
        """mono-libs with its configuration but without the runtime's
        libraries: what is missing is the runtime's to report."""
        status = self.run_failing(os.path.join(PATHS.run_dir, "Pelko.dll"), "config only")
        report = self.pelko.report()
        self.assertGreater(status, 0, f"pelko ends with a failure status, not a signal\n{report}")
        # The runtime may write its own complaint to either stream.
        self.assert_stdout(startup_lines(), then_anything=True)
        self.assertNotIn("initialized mono jit runtime", self.pelko.stdout, report)
        stderr = self.pelko.stderr
        handled = any(line.startswith("Catched exception: ") and index + 1 < len(stderr) and
                      re.fullmatch(r"    at src/\S+:\d+ in \S+", stderr[index + 1])
                      for index, line in enumerate(stderr))
        runtime = any("mscorlib.dll" in line for line in self.pelko.stdout + stderr)
        self.assertTrue(handled or runtime, f"pelko says what is missing\n{report}")

def main():
    global PATHS
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--run-dir", required=True, help="the build's run directory (pelko, Pelko.dll, mono-libs)")
    parser.add_argument("--variants", required=True, help="folder of the variant game assemblies")
    parser.add_argument("--assets", required=True, help="the tree of the embedded assets")
    parser.add_argument("--artifacts", required=True, help="where the last screenshot of each test is kept")
    parser.add_argument("--root", required=True,
                        help="pelko's checkout, whose documentation's package list and sample output are checked")
    parser.add_argument("--imgui-has-dock", action="store_true", help="pelko is built with Dear ImGui's docking")
    PATHS, rest = parser.parse_known_args()
    RESOURCE_LINES[:] = resource_lines(PATHS.assets)
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()
