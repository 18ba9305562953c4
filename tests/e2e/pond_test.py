#!/usr/bin/python3
"""The pond sample end to end: a camera that follows the mother turtle over
a pond larger than the window, a HUD that stays put in screen space,
hatchlings that join her as children, and R for a new pond. Played through
real X input in an X server of its own, read from the screen and the log."""

import os
import sys
import time

import numpy

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from sample_session import SampleTestCase, run_sample_tests  # noqa: E402
from waiting import wait_until  # noqa: E402

START_LINE = "pond: 12 hatchlings in the pond"
GATHERED_AT_THE_NEST = r"pond: 3 of 12 gathered after \d+\.\d s"
CLOSED_LINE = "sdl window has been cosed"
WATER = (24, 74, 112)
# The HUD's map of the pond, at the top right of the 1280 x 720 screen.
MAP = (1064, 16, 1264, 136)


def green_share(image):
    """How much of the image is a turtle's green (the mother's shell)."""
    r, g, b = (image[..., i].astype(numpy.int16) for i in range(3))
    return float(((g > r + 15) & (g > b + 15) & (g > 110)).mean())


def water_share(image):
    return float((numpy.abs(image.astype(numpy.int16) - WATER).max(axis=2) < 12).mean())


class PondTest(SampleTestCase):
    sample = "pond"

    def test_the_camera_follows_the_mother_and_the_hud_stays_put(self):
        self.pelko.wait_for_line("stdout", "created sdl window", 20)
        window = wait_until(lambda: self.session.find_window("pelko"), 10, "the window \"pelko\" to map")
        self.origin = self.session.geometry(window)
        self.pelko.wait_for_line("stdout", START_LINE, 10)
        self.pelko.wait_for_line("stdout", GATHERED_AT_THE_NEST, 10)
        time.sleep(0.3)

        before = self.screen().copy()
        centre = before[310:410, 590:690]
        self.assertGreater(green_share(centre), 0.05, "the mother at the window's centre")
        map_before = before[MAP[1]:MAP[3], MAP[0]:MAP[2]]
        self.assertLess(water_share(map_before), 0.2, "the map over the water")
        score = before[16:50, 16:260]
        self.assertGreater(int((score.min(axis=2) > 200).sum()), 30, "the score's white text at the top left")

        self.session.key("Right", True)
        time.sleep(1.2)
        self.session.key("Right", False)
        time.sleep(0.3)
        after = self.screen().copy()
        # The view went with her: she is still in the middle, the pond moved.
        self.assertGreater(green_share(after[310:410, 590:690]), 0.05, "the mother still at the centre")
        field = (slice(160, 700), slice(0, 1280))
        changed = float((numpy.abs(after[field].astype(numpy.int16) - before[field]).max(axis=2) > 24).mean())
        self.assertGreater(changed, 0.02, "the lily pads moved across the window")
        # The map's frame stayed where it was: its corners are unchanged.
        for x, y in ((MAP[0] + 2, MAP[1] + 2), (MAP[2] - 3, MAP[3] - 3)):
            self.assertLess(int(numpy.abs(after[y, x].astype(numpy.int16) - before[y, x]).max()), 12,
                            f"the map's corner at ({x}, {y})")

        # R: the pond starts afresh in the same window.
        index = len(self.pelko.stdout)
        self.session.type_key("r", 0.1)
        self.pelko.wait_for_line("stdout", START_LINE, 10, after=index)
        self.pelko.wait_for_line("stdout", GATHERED_AT_THE_NEST, 10, after=index)

        self.session.request_close(window)
        self.assertEqual(self.pelko.wait_for_exit(20), 0, self.pelko.report())
        self.assertEqual(self.pelko.stdout[-1], CLOSED_LINE, self.pelko.report())
        self.assertEqual(self.pelko.stderr, [], "nothing failed on the way")


if __name__ == "__main__":
    run_sample_tests(__doc__)
