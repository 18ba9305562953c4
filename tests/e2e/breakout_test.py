#!/usr/bin/python3
"""The breakout sample end to end: built into its own run directory, started
from a copy of it in an X server of its own, played through real X input
(the arrow keys) and closed the way a window manager closes it. The field's
place (walls, bricks, paddle, score) is read back from the screen, centred
in the window at its first size and after resizes; the score's text is read
as pixels, and what the game does is followed in its log."""

import os
import re
import sys
import time

import numpy

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from sample_session import SampleTestCase, run_sample_tests  # noqa: E402
from screen import CLEAR_COLOUR, near, runs  # noqa: E402
from waiting import wait_until  # noqa: E402

SCORE_LINE = r"breakout: score (\d+), lives (\d+)"
CLOSED_LINE = "sdl window has been cosed"

# The sample's own figures (samples/breakout/): a field of a fixed size
# centred in the window, and the places in it from its top left corner.
FIELD_WIDTH, FIELD_HEIGHT = 660, 720
TOP_WALL_Y = 90  # where the ball bounces off the top wall
WALL_THICKNESS, WALL_COLOUR = 6, (86, 94, 128)
PADDLE_Y, PADDLE_WIDTH = 680, 96
PADDLE_SPEED = 600  # pixels per second
BRICK_ROWS_Y = [140 + 30 * row for row in range(5)]  # their middles
BRICK_HEIGHT = 24
BRICKS_WIDTH = 9 * 64 + 8 * 6  # nine bricks with their gaps
# Where the score's text stands: left-aligned at (10, 60), 28 pixels high.
SCORE_BOX = (0, 40, 330, 82)


def bright(pixels):
    r, g, b = (pixels[..., i].astype(numpy.int16) for i in range(3))
    return (r > 170) & (g > 170) & (b > 170)


def brick_coloured(pixels):
    """The bricks' tints (and their sparks'): strong colours, where the
    walls, the paddle, the ball, the text and the ground are greys."""
    channels = pixels.astype(numpy.int16)
    return channels.max(axis=-1) - channels.min(axis=-1) > 80


def field_corner(width, height):
    """The field's top left corner in a window of that size: centred, in
    whole pixels."""
    return (width - FIELD_WIDTH) // 2, (height - FIELD_HEIGHT) // 2


class BreakoutSample(SampleTestCase):
    sample = "breakout"

    def window(self):
        window = wait_until(lambda: self.session.find_window("pelko"), 10, "the window \"pelko\" to map")
        self.origin = self.session.geometry(window)
        return window

    def corner(self):
        return field_corner(self.origin[2], self.origin[3])

    def paddle(self):
        """The middle of the paddle: the one run of bright pixels across the
        window at the paddle's height as wide as the paddle. None without
        one."""
        left, top = self.corner()
        row = bright(self.screen()[top + PADDLE_Y])
        # The ball may be passing the same row, apart from the paddle.
        found = [(x0 + x1 - 1) / 2 for x0, x1 in runs(row, min_gap=3)
                 if 0.8 * PADDLE_WIDTH <= x1 - x0 <= 1.1 * PADDLE_WIDTH]
        return found[0] if len(found) == 1 else None

    def bricks(self, image):
        """[x0, x1) of the bricks across the window, over every row of them
        (a row that lost its end brick still has the others), and the first
        and last pixel row of brick colour within the field's brick rows.
        None without any."""
        left, top = self.corner()
        columns = numpy.zeros(image.shape[1], dtype=bool)
        for y in BRICK_ROWS_Y:
            columns |= brick_coloured(image[top + y])
        xs = numpy.nonzero(columns)[0]
        rows_from = max(0, top + BRICK_ROWS_Y[0] - BRICK_HEIGHT)
        rows = brick_coloured(image[rows_from:top + BRICK_ROWS_Y[-1] + BRICK_HEIGHT]).any(axis=1)
        ys = numpy.nonzero(rows)[0]
        if len(xs) == 0 or len(ys) == 0:
            return None
        return int(xs[0]), int(xs[-1]) + 1, rows_from + int(ys[0]), rows_from + int(ys[-1])

    def layout_problems(self, image):
        """What in the image is not where a field centred in this window
        puts it: the bricks, the walls, the score. Empty when all is."""
        width, height = self.origin[2], self.origin[3]
        left, top = self.corner()
        problems = []

        def check(ok, what):
            if not ok:
                problems.append(what)

        found = self.bricks(image)
        if found is None:
            return ["no bricks on the screen"]
        x0, x1, y0, y1 = found
        check(abs(x0 - (width - x1)) <= 3, f"the bricks span x {x0} to {x1} of {width}: their margins differ")
        check(abs(x1 - x0 - BRICKS_WIDTH) <= 3, f"the bricks span x {x0} to {x1}, not {BRICKS_WIDTH} pixels")
        check(abs(y0 - (top + BRICK_ROWS_Y[0] - BRICK_HEIGHT / 2)) <= 3, f"the top row's top at y {y0}")
        check(abs(y1 - (top + BRICK_ROWS_Y[-1] + BRICK_HEIGHT / 2)) <= 3, f"the bottom row's bottom at y {y1}")

        # The walls: the two sides from the top wall down to the bottom of
        # the field, the top one across both, the clear ground just inside
        # them and nothing of them above.
        wall_top = top + TOP_WALL_Y - WALL_THICKNESS
        bottom = min(height, top + FIELD_HEIGHT)
        for name, x in (("left", left - WALL_THICKNESS // 2), ("right", left + FIELD_WIDTH + WALL_THICKNESS // 2)):
            check(near(image[wall_top + 2:bottom, x], WALL_COLOUR, 3).mean() > 0.99, f"no {name} wall at x {x}")
        for name, x in (("left", left + 2), ("right", left + FIELD_WIDTH - 3)):
            inside = near(image[top + TOP_WALL_Y + 2:top + TOP_WALL_Y + 40, x], CLEAR_COLOUR, 3)
            check(inside.mean() > 0.99, f"no clear ground inside the {name} wall at x {x}")
        across = slice(left - WALL_THICKNESS, left + FIELD_WIDTH + WALL_THICKNESS)
        check(near(image[wall_top + WALL_THICKNESS // 2, across], WALL_COLOUR, 3).mean() > 0.99,
              f"no top wall at y {wall_top + WALL_THICKNESS // 2}")
        check(near(image[wall_top - 2, across], WALL_COLOUR, 3).sum() == 0, "wall above the top wall")

        # The score at the field's top left, nothing of the texts left of
        # the field.
        box_left, box_top, box_right, box_bottom = SCORE_BOX
        texts = slice(top + box_top, top + box_bottom)
        check(bright(image[texts, left + box_left:left + box_right]).sum() > 50, "no score at the field's top left")
        check(bright(image[texts, :max(0, left - WALL_THICKNESS)]).sum() == 0, "text left of the field")
        return problems

    def assert_field_centred(self, what):
        """Waits a little for a screen with the field in its place: a spark
        of a broken brick may stray past the bricks for half a second."""
        problems = []

        def in_place():
            problems[:] = self.layout_problems(self.screen())
            return not problems
        try:
            wait_until(in_place, 3, f"the field centred {what}")
        except AssertionError as failure:
            raise AssertionError(f"{failure}: " + "; ".join(problems)) from None

    def score_text(self):
        left, top = self.corner()
        box_left, box_top, box_right, box_bottom = SCORE_BOX
        return self.screen()[top + box_top:top + box_bottom, left + box_left:left + box_right].copy()

    def scores(self, after=0):
        found = []
        for line in self.pelko.stdout[after:]:
            match = re.fullmatch(SCORE_LINE, line)
            if match:
                found.append((int(match.group(1)), int(match.group(2))))
        return found

    def held(self, key, seconds):
        self.session.key(key, True)
        time.sleep(seconds)
        self.session.key(key, False)
        time.sleep(0.15)

    def close_and_check_exit(self, window):
        self.session.request_close(window)
        self.assertEqual(self.pelko.wait_for_exit(20), 0, self.pelko.report())
        self.assertEqual(self.pelko.stdout[-1], CLOSED_LINE, self.pelko.report())
        self.assertEqual(self.pelko.stderr, [], "nothing failed on the way")

    def test_a_user_plays_the_sample(self):
        self.pelko.wait_for_line("stdout", "created sdl window", 20)
        window = self.window()
        self.assertEqual(self.origin[2:], (1280, 720), "the window opens at its usual size")
        self.assertEqual(self.scores(), [(0, 3)], self.pelko.report())

        # The keys are the game's from the start: no click into it first.
        start = wait_until(self.paddle, 5, "the paddle on the screen")
        self.assertAlmostEqual(start, self.origin[2] / 2, delta=3, msg="the paddle starts in the window's middle")
        self.assert_field_centred("in the window")
        zero = self.score_text()
        # The ball waits two seconds on the paddle: no brick broke yet.
        self.assertEqual(self.scores(), [(0, 3)], "the shot of \"Score 0\" came too late")

        self.held("Right", 0.4)
        right = self.paddle()
        self.assertIsNotNone(right, "the paddle is still on the screen")
        self.assertGreater(right - start, 0.6 * 0.4 * PADDLE_SPEED, f"the paddle went right, from {start} to {right}")
        self.held("Left", 0.8)
        left = self.paddle()
        self.assertIsNotNone(left)
        self.assertLess(left - right, -0.6 * 0.8 * PADDLE_SPEED, f"and back left, from {right} to {left}")
        # Not beyond the left wall: it stops against it.
        self.held("Left", 1.0)
        field_left = self.corner()[0]
        self.assertAlmostEqual(self.paddle(), field_left + PADDLE_WIDTH / 2, delta=3)

        # The ball goes off on its own after two seconds and breaks a brick.
        wait_until(lambda: any(score > 0 for score, _ in self.scores()), 20, "a brick broken")
        time.sleep(0.2)
        scored = self.score_text()
        changed = numpy.abs(scored.astype(numpy.int16) - zero.astype(numpy.int16)).max(axis=2) > 60
        self.assertGreater(changed.sum(), 20, "the score's text changed on the screen")
        self.assertGreater(bright(scored).sum(), 50, "and is still there")

        self.close_and_check_exit(window)

    def test_the_field_stays_centred_in_a_resized_window(self):
        self.pelko.wait_for_line("stdout", "created sdl window", 20)
        window = self.window()
        self.assert_field_centred("in the window")
        # Narrower and taller, then wider and a little shorter than the
        # field: the field follows each size, the paddle where it was in it.
        for width, height in ((1000, 800), (1600, 700)):
            in_field = wait_until(self.paddle, 5, "the paddle on the screen") - self.corner()[0]
            window.configure(width=width, height=height)
            self.session.x.sync()
            wait_until(lambda: self.session.geometry(window)[2:] == (width, height), 10,
                       f"the window at {width} x {height}")
            self.window()
            left, top = field_corner(width, height)
            wait_until(lambda: abs((self.paddle() or -100) - (left + in_field)) <= 3, 10,
                       f"the paddle at {in_field} in the field in {width} x {height}")
            self.assert_field_centred(f"in {width} x {height}")

            # The game's rules moved with the field: the paddle stops
            # against the new right wall.
            self.held("Right", 1.5)
            self.assertAlmostEqual(self.paddle(), left + FIELD_WIDTH - PADDLE_WIDTH / 2, delta=3,
                                   msg=f"the paddle against the right wall in {width} x {height}")
            self.held("Left", 0.5)

        self.close_and_check_exit(window)


if __name__ == "__main__":
    run_sample_tests(__doc__)
