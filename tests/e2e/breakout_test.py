#!/usr/bin/python3
"""The breakout sample end to end: built into its own run directory, started
from a copy of it in an X server of its own, played through real X input
(the arrow keys) and closed the way a window manager closes it. The paddle
is found on the screen, the score's text read as pixels, and what the game
does is followed in its log."""

import os
import re
import sys
import time

import numpy

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from sample_session import SampleTestCase, run_sample_tests  # noqa: E402
from waiting import wait_until  # noqa: E402

SCORE_LINE = r"breakout: score (\d+), lives (\d+)"
CLOSED_LINE = "sdl window has been cosed"

# The sample's own figures (samples/breakout/).
FIELD_LEFT, FIELD_RIGHT = 600, 1260
PADDLE_Y, PADDLE_WIDTH = 680, 96
PADDLE_SPEED = 600  # pixels per second
# Where the score's text stands: left-aligned at (610, 60), 28 pixels high.
SCORE_BOX = (FIELD_LEFT, 40, FIELD_LEFT + 330, 82)


def bright(pixels):
    r, g, b = (pixels[..., i].astype(numpy.int16) for i in range(3))
    return (r > 170) & (g > 170) & (b > 170)


class BreakoutSample(SampleTestCase):
    sample = "breakout"

    def paddle(self):
        """The middle of the paddle: the one run of bright pixels across the
        field at the paddle's height as wide as the paddle. None without."""
        row = bright(self.screen()[PADDLE_Y, FIELD_LEFT:FIELD_RIGHT])
        xs = numpy.nonzero(row)[0]
        if len(xs) == 0 or not 0.8 * PADDLE_WIDTH <= xs[-1] - xs[0] + 1 <= 1.1 * PADDLE_WIDTH:
            return None
        return FIELD_LEFT + (xs[0] + xs[-1]) / 2

    def score_text(self):
        left, top, right, bottom = SCORE_BOX
        return self.screen()[top:bottom, left:right].copy()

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

    def test_a_user_plays_the_sample(self):
        self.pelko.wait_for_line("stdout", "created sdl window", 20)
        window = wait_until(lambda: self.session.find_window("pelko"), 10, "the window \"pelko\" to map")
        self.origin = self.session.geometry(window)
        self.assertEqual(self.scores(), [(0, 3)], self.pelko.report())

        # Into the game first, which takes the keyboard from "Debug Options".
        self.session.click(self.origin[0] + 930, self.origin[1] + 450)
        start = wait_until(self.paddle, 5, "the paddle on the screen")
        self.assertAlmostEqual(start, (FIELD_LEFT + FIELD_RIGHT) / 2, delta=3)
        zero = self.score_text()
        self.assertGreater(bright(zero).sum(), 50, "the score's text is on the screen")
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
        # Not beyond the wall.
        self.held("Left", 1.0)
        self.assertAlmostEqual(self.paddle(), FIELD_LEFT + PADDLE_WIDTH / 2, delta=3)

        # The ball goes off on its own after two seconds and breaks a brick.
        wait_until(lambda: any(score > 0 for score, _ in self.scores()), 20, "a brick broken")
        time.sleep(0.2)
        scored = self.score_text()
        changed = numpy.abs(scored.astype(numpy.int16) - zero.astype(numpy.int16)).max(axis=2) > 60
        self.assertGreater(changed.sum(), 20, "the score's text changed on the screen")
        self.assertGreater(bright(scored).sum(), 50, "and is still there")

        self.session.request_close(window)
        self.assertEqual(self.pelko.wait_for_exit(20), 0, self.pelko.report())
        self.assertEqual(self.pelko.stdout[-1], CLOSED_LINE, self.pelko.report())
        self.assertEqual(self.pelko.stderr, [], "nothing failed on the way")


if __name__ == "__main__":
    run_sample_tests(__doc__)
