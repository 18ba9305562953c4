#!/usr/bin/python3
"""The turtles sample end to end: built into its own run directory, started
from a copy of it in an X server of its own, played through real X input
(the arrow keys, Space, a click on a turtle) and closed the way a window
manager closes it. What it does is read from the screen and from its log."""

import os
import re
import sys
import time
from collections import deque

import numpy

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from sample_session import SampleTestCase, run_sample_tests  # noqa: E402
from waiting import wait_until  # noqa: E402
from xsession import XSession  # noqa: E402

COUNT_LINE = r"turtles: (\d+), frame time: \d+\.\d ms"
CLOSED_LINE = "sdl window has been cosed"
# A frame at the sample's pace on a busy machine, and the time between the
# two looks that tell where a wanderer is going.
FRAME_SECONDS = 0.03
LOOK_APART_SECONDS = 0.2

# The sample's own figures (samples/turtles/).
PLAYER_SIDE = 128
WANDERER_SIDES = range(32, 61, 4)
FIRST_TURTLES = 301  # 300 wanderers and the player
SPAWNED_PER_PRESS = 50
# Of a turtle drawn at side s, s * s times these are green and head-yellow.
GREEN_SHARE = 0.33
HEAD_SHARE = 0.032

# What the screen shows over the sprites, where no turtle can be told or
# clicked: nothing, as the sample is a game project, which shows its own
# scene alone until F1 brings the debug UI.
COVERED = []
# What F2 brings with "Scene" (at the right): the menu bar and "Debug
# Options" at the top left.
DEBUG_UI = [(0, 0, 420, 260), (0, 0, 1280, 30)]
SCENE_WINDOW = (790, 0, 1280, 720)


def head_mask(image):
    """The turtle's yellow head, in the colours the sprite has."""
    r, g, b = (image[..., i].astype(numpy.int16) for i in range(3))
    return (r > 150) & (g > 120) & (b < 110) & (r > b + 80)


def green_mask(image):
    """The turtle's shell, legs and tail."""
    r, g, b = (image[..., i].astype(numpy.int16) for i in range(3))
    return (g > r + 15) & (g > b + 15)


def blobs(mask):
    """The 4-connected regions of a mask as (area, centre x, centre y, width,
    height), largest first."""
    seen = numpy.zeros(mask.shape, dtype=bool)
    height, width = mask.shape
    found = []
    for y0, x0 in zip(*numpy.nonzero(mask)):
        if seen[y0, x0]:
            continue
        seen[y0, x0] = True
        queue = deque([(y0, x0)])
        xs, ys = [], []
        while queue:
            y, x = queue.popleft()
            xs.append(x)
            ys.append(y)
            for ny, nx in ((y - 1, x), (y + 1, x), (y, x - 1), (y, x + 1)):
                if 0 <= ny < height and 0 <= nx < width and mask[ny, nx] and not seen[ny, nx]:
                    seen[ny, nx] = True
                    queue.append((ny, nx))
        found.append((len(xs), sum(xs) / len(xs), sum(ys) / len(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1))
    return sorted(found, reverse=True)


def covered(x, y, margin=0, regions=COVERED):
    return any(x0 - margin <= x < x1 + margin and y0 - margin <= y < y1 + margin for x0, y0, x1, y1 in regions)


class TurtlesSample(SampleTestCase):
    sample = "turtles"

    def counts(self, after=0):
        """(line index, count) of every count line from line `after` on."""
        found = []
        for index, line in enumerate(self.pelko.stdout[after:], after):
            match = re.fullmatch(COUNT_LINE, line)
            if match:
                found.append((index, int(match.group(1))))
        return found

    def next_count(self, after):
        """The count of the first count line after line `after`."""
        index = self.pelko.wait_for_line("stdout", COUNT_LINE, 5, after + 1)
        return index, int(re.fullmatch(COUNT_LINE, self.pelko.stdout[index]).group(1))

    def player(self, image):
        """Where the player's head is: the one head as large as the
        player's, on top of the others. None when there is none."""
        side_area = PLAYER_SIDE * PLAYER_SIDE
        for area, x, y, width, height in blobs(head_mask(image)):
            if 0.01 * side_area < area < 0.06 * side_area and max(width, height) < 0.4 * PLAYER_SIDE:
                return x, y
        return None

    @staticmethod
    def lone_turtles(image):
        """(x, y, side) of every turtle in the image that touches no other:
        its greens one region of the area and the extent of a turtle of
        some side, with one head of that side beside them."""
        heads = blobs(head_mask(image))
        found = []
        for area, x, y, width, height in blobs(green_mask(image)):
            side = (area / GREEN_SHARE) ** 0.5
            if not min(WANDERER_SIDES) - 3 <= side <= max(WANDERER_SIDES) + 3:
                continue
            if not (max(width, height) <= 1.05 * side and min(width, height) >= 0.6 * side):
                continue
            near = [head for head in heads if ((head[1] - x) ** 2 + (head[2] - y) ** 2) ** 0.5 < 0.7 * side]
            if len(near) == 1 and 0.5 < near[0][0] / (HEAD_SHARE * side * side) < 1.5:
                found.append((x, y, side))
        return found

    def look_near(self, x, y, reach):
        """(time, (x, y)) of the lone turtle nearest to (x, y) within `reach`
        of it, on a screenshot of just that box; None when there is none."""
        left, top = max(0, int(x) - reach), max(0, int(y) - reach)
        right, bottom = min(self.origin[2], int(x) + reach), min(self.origin[3], int(y) + reach)
        when = time.monotonic()
        box = self.session.screenshot(*self.at(left, top), right - left, bottom - top)
        found = [(bx + left, by + top) for bx, by, _ in self.lone_turtles(box)]
        if not found:
            return None
        return when, min(found, key=lambda at: (at[0] - x) ** 2 + (at[1] - y) ** 2)

    def click_lone_wanderer(self, avoid, regions=COVERED):
        """Clicks the middle of a wanderer that touches no other turtle, in
        the open and away from `avoid`. Finding one on the whole screen takes
        a while, during which it walks on: it is looked for again twice in a
        small box around where it was, and the click leads it by the way it
        went between those two looks, for as long as the click then takes to
        reach the game. The smallest, which are the slowest, come first."""
        for x, y, side in sorted(self.lone_turtles(self.screen()), key=lambda turtle: turtle[2]):
            if covered(x, y, side, regions) or abs(x - avoid[0]) < PLAYER_SIDE and abs(y - avoid[1]) < PLAYER_SIDE:
                continue
            first = self.look_near(x, y, int(2 * side))
            if first is None:
                continue
            time.sleep(LOOK_APART_SECONDS)
            second = self.look_near(*first[1], int(side))
            if second is None:
                continue
            (then, was), (now, seen) = first, second
            velocity = [(b - a) / (now - then) for a, b in zip(was, seen)]
            # The pointer moves at once; the button goes down a hover later
            # and is read in the next frame.
            lead = time.monotonic() - now + XSession.HOVER_SECONDS + FRAME_SECONDS
            target = tuple(at + speed * lead for at, speed in zip(seen, velocity))
            self.session.click(*self.at(*target))
            return target
        return None

    def test_a_user_plays_the_sample(self):
        self.pelko.wait_for_line("stdout", "created sdl window", 20)
        window = wait_until(lambda: self.session.find_window("pelko"), 10, "the window \"pelko\" to map")
        self.origin = self.session.geometry(window)
        index, count = self.next_count(0)
        self.assertEqual(count, FIRST_TURTLES, self.pelko.report())

        # The keys are the game's from the start, without a first click.
        start = wait_until(lambda: self.player(self.screen()), 5, "the player turtle on the screen")
        self.session.key("Right", True)
        time.sleep(1.5)
        self.session.key("Right", False)
        time.sleep(0.2)
        end = self.player(self.screen())
        self.assertIsNotNone(end, "the player turtle is still on the screen")
        # 240 pixels a second for 1.5 seconds, the head turned to the right.
        self.assertGreater(end[0] - start[0], 200, f"the player went right, from {start} to {end}")
        self.assertGreater(end[1] - start[1], PLAYER_SIDE * 0.2,
                           f"its head, up at the start, turned toward the right: {start} to {end}")

        index, before = self.next_count(len(self.pelko.stdout) - 1)
        self.session.type_key("space", 0.1)
        after = wait_until(lambda: [c for _, c in self.counts(index + 1) if c != before], 5,
                           "a count after Space")[0]
        self.assertEqual(after, before + SPAWNED_PER_PRESS, self.pelko.report())

        # A turtle on its own, clicked: one fewer. A wanderer may walk away
        # between the look and the click, so a few get their chance.
        lowered = None
        for attempt in range(3):
            index, before = self.next_count(len(self.pelko.stdout) - 1)
            self.assertIsNotNone(self.click_lone_wanderer(end), "a turtle on its own to click")
            index, after = self.next_count(len(self.pelko.stdout) - 1)
            index, after = self.next_count(index)
            self.assertLessEqual(before - after, 1, f"one click takes one turtle\n{self.pelko.report()}")
            if after == before - 1:
                lowered = after
                break
        self.assertIsNotNone(lowered, f"a click on a turtle took it away\n{self.pelko.report()}")

        self.screen()
        self.session.request_close(window)
        self.assertEqual(self.pelko.wait_for_exit(20), 0, self.pelko.report())
        self.assertEqual(self.pelko.stdout[-1], CLOSED_LINE, self.pelko.report())
        self.assertEqual(self.pelko.stderr, [], "nothing failed on the way")

    def game_area(self):
        """The part of the screen where only sprites are drawn while
        "Scene" is open."""
        return self.screen()[40:700, 590:780].copy()

    def test_the_inspector_picks_without_playing_pauses_and_steps(self):
        self.pelko.wait_for_line("stdout", "created sdl window", 20)
        window = wait_until(lambda: self.session.find_window("pelko"), 10, "the window \"pelko\" to map")
        self.origin = self.session.geometry(window)
        self.next_count(0)

        self.session.type_key("F2")
        time.sleep(0.5)
        # With "Scene" open a click on a turtle picks it: no turtle goes.
        index, before = self.next_count(len(self.pelko.stdout) - 1)
        regions = DEBUG_UI + [SCENE_WINDOW]
        self.assertIsNotNone(self.click_lone_wanderer((640, 360), regions), "a turtle on its own to click")
        index, after = self.next_count(len(self.pelko.stdout) - 1)
        index, after = self.next_count(index)
        self.assertEqual(after, before, f"a picking click took a turtle\n{self.pelko.report()}")

        # Paused, the game neither moves nor counts; the window goes on.
        self.assertFalse(numpy.array_equal(self.game_area(), (time.sleep(0.5), self.game_area())[1]),
                         "the wanderers stand still before the pause")
        self.session.type_key("F6")
        time.sleep(0.5)
        lines = len(self.pelko.stdout)
        still = self.game_area()
        time.sleep(2.0)
        self.assertTrue(numpy.array_equal(still, self.game_area()), "a turtle moved while paused")
        self.session.type_key("F7")
        time.sleep(0.5)
        stepped = self.game_area()
        self.assertFalse(numpy.array_equal(still, stepped), "a step moved nothing")
        time.sleep(1.0)
        self.assertTrue(numpy.array_equal(stepped, self.game_area()), "a step went on for more than one update")
        self.assertEqual([], self.counts(lines), "the game counted its seconds while paused")

        self.session.type_key("F6")
        self.next_count(len(self.pelko.stdout) - 1)
        self.session.request_close(window)
        self.assertEqual(self.pelko.wait_for_exit(20), 0, self.pelko.report())
        self.assertEqual(self.pelko.stderr, [], "nothing failed on the way")


if __name__ == "__main__":
    run_sample_tests(__doc__)
