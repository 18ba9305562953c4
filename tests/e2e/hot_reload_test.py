#!/usr/bin/python3
"""The edit-and-see loop end to end: `scripts/run` on a game folder in a
temporary directory, one pelko process throughout, while the test edits the
game's C# and its assets as a programmer saves them, and presses F5 by real
X input. What changes is read from pelko's log and from the screen."""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import numpy
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from pelko_process import Pelko  # noqa: E402
from screen import active_title_bar, near, read_text, reads_as  # noqa: E402
from waiting import wait_until  # noqa: E402
from xsession import XSession  # noqa: E402
from turtles_test import PLAYER_SIDE, blobs, head_mask  # noqa: E402

PATHS = None  # the command line's paths, set by main()
TURTLES_COUNT_LINE = r"turtles: (\d+), frame time: \d+\.\d ms"
BALL_ORANGE = (240, 120, 30)
BALL_BLUE = (30, 90, 240)

GAME = """using Pelko;

[GameEntry]
public class Game : Component
{
    public int Counter;

    public override void OnAttached()
    {
        Screen.Title = "reload game";
        GameObject ball = GameObject.Create();
        ball.Transform.Position = new Vector2(640, 360);
        ball.AddComponent<SpriteRenderer>().Texture = "ball.png";
    }

    public override void Update(double deltaSeconds)
    {
        Counter++;
        if (Counter % 20 == 0)
            Log.Info($"VERSION counter {Counter}");
    }
}
"""


def counter_line(version):
    return rf"{version} counter (\d+)"


class EditAndSee(unittest.TestCase):
    def setUp(self):
        self.parent = tempfile.mkdtemp(prefix="pelko-hot-reload-")
        self.addCleanup(shutil.rmtree, self.parent, True)
        self.game = os.path.join(self.parent, "reload game")
        environment = dict(os.environ, PELKO_BUILD_DIR=PATHS.build_dir, SDL_AUDIODRIVER="dummy")
        environment.pop("DISPLAY", None)
        made = subprocess.run([os.path.join(PATHS.root, "scripts", "new-game"), self.game], cwd=self.parent,
                              env=environment, capture_output=True, text=True, timeout=120)
        self.assertEqual(made.returncode, 0, made.stdout + made.stderr)
        self.save("Game.cs", GAME.replace("VERSION", "version 1"))
        self.session = XSession()
        self.addCleanup(self.session.close)
        self.environment = dict(environment, DISPLAY=self.session.name)
        self.last_image = None
        self.addCleanup(self.keep_last_screen)

    def keep_last_screen(self):
        if self.last_image is not None:
            os.makedirs(PATHS.artifacts, exist_ok=True)
            Image.fromarray(self.last_image).save(os.path.join(PATHS.artifacts, f"hot_reload_{self._testMethodName}.png"))

    def save(self, relative, text):
        """As an editor saves: the whole file at once."""
        path = os.path.join(self.game, relative)
        with open(path + ".saving", "w") as file:
            file.write(text)
        os.replace(path + ".saving", path)

    def save_ball(self, colour):
        image = Image.open(os.path.join(self.game, "assets", "ball.png")).convert("RGBA")
        pixels = numpy.array(image)
        opaque = pixels[..., 3] > 0
        pixels[opaque, :3] = colour
        Image.fromarray(pixels).save(os.path.join(self.game, "assets", ".ball.png"), format="PNG")
        os.replace(os.path.join(self.game, "assets", ".ball.png"), os.path.join(self.game, "assets", "ball.png"))

    def screen(self, window):
        self.last_image = self.session.screenshot(*self.session.geometry(window))
        return self.last_image

    def ball_is(self, window, colour):
        return near(self.screen(window)[300:420, 580:700], colour, 12).sum() > 0.5 * 120 * 120 * 0.785

    def counter_after(self, pelko, version, after, seconds=10):
        index = pelko.wait_for_line("stdout", counter_line(version), seconds, after)
        return index, int(pelko.stdout[index].split()[-1])

    def compiler_window(self, window):
        """The text of the focused window under its title bar: the
        compiler's window is the only one on a game's screen."""
        bar = active_title_bar(self.screen(window))
        if bar is None:
            return None
        x0, y0, x1, y1 = bar
        return read_text(self.last_image[y1 + 4:y1 + 90, x0:min(x1, x0 + 800)])

    def test_saved_code_and_assets_run_in_the_same_window(self):
        pelko = Pelko(self.parent, self.environment, [os.path.join(PATHS.root, "scripts", "run"), self.game])
        self.addCleanup(pelko.kill)
        # SDL makes the window again when its renderer turns out to need
        # OpenGL: the window to look at is the one there once pelko says so.
        pelko.wait_for_line("stdout", "created sdl window", 60)
        window = wait_until(lambda: self.session.find_window("reload game"), 10, "the window to map")
        at, first = self.counter_after(pelko, "version 1", 0, 20)
        wait_until(lambda: self.ball_is(window, BALL_ORANGE), 10, "the orange ball")

        # A saved change: the new code runs and the counter goes on.
        self.save("Game.cs", GAME.replace("VERSION", "version 2"))
        reloaded = pelko.wait_for_line("stdout", r"reloaded game in \d+ ms", 15, at)
        at, second = self.counter_after(pelko, "version 2", reloaded)
        self.assertGreater(second, first, "the public int field went on from where it was")
        self.assertEqual(sum(1 for line in pelko.stdout if line == "created sdl window"), 1, "the same window")

        # A compile error: its message, relative to the folder, in a window
        # of its own; version 2 goes on updating.
        self.save("Game.cs", GAME.replace("VERSION", "version 3").replace("Counter++;", "Counter++"))
        pelko.wait_for_line("stderr", r"Game\.cs\(\d+,\d+\): error CS\d+: .*", 15)
        shown = wait_until(lambda: self.compiler_window(window), 10, "the compiler's window")
        self.assertTrue(reads_as(shown.splitlines()[0], "The game goes on with its last good build. The compiler said:"),
                        shown)
        self.assertRegex(shown, r"Game\.cs\(\d+,\d+\): error CS1525", shown)
        at, still = self.counter_after(pelko, "version 2", at + 1)
        self.assertGreater(still, second, "the game was not paused")
        self.assertFalse(any("version 3" in line for line in pelko.stdout))

        # Mended: version 3, and the compiler's window goes.
        self.save("Game.cs", GAME.replace("VERSION", "version 3"))
        at, third = self.counter_after(pelko, "version 3", at, 15)
        self.assertGreater(third, still)
        wait_until(lambda: active_title_bar(self.screen(window)) is None, 10, "the compiler's window gone")

        # A changed asset shows without a reload of the code.
        reloads = sum(1 for line in pelko.stdout if line.startswith("reloaded game in"))
        self.save_ball(BALL_BLUE)
        wait_until(lambda: self.ball_is(window, BALL_BLUE), 10, "the blue ball")
        self.assertEqual(sum(1 for line in pelko.stdout if line.startswith("reloaded game in")), reloads)

        # F5 reloads by hand.
        self.session.type_key("F5", 0.1)
        reloaded = pelko.wait_for_line("stdout", r"reloaded game in \d+ ms", 10, at)
        _, after_f5 = self.counter_after(pelko, "version 3", reloaded)
        self.assertGreater(after_f5, third)
        self.assertTrue(self.ball_is(window, BALL_BLUE))

        self.session.request_close(self.session.find_window("reload game"))
        self.assertEqual(pelko.wait_for_exit(20), 0, pelko.report())
        self.assertEqual(pelko.stdout[-1], "sdl window has been cosed", pelko.report())
        self.assertFalse(any(line.startswith("Catched") for line in pelko.stderr), pelko.report())

    def test_a_sample_keeps_its_scene_across_a_save(self):
        """The turtles sample, copied, with its player's speed a field: played
        by real X input, then its speed edited and saved while it runs."""
        sample = os.path.join(self.parent, "turtles")
        shutil.copytree(os.path.join(PATHS.root, "samples", "turtles"), sample)
        player_cs = os.path.join(sample, "Player.cs")
        with open(player_cs) as file:
            player_code = file.read()
        self.assertIn("const float Speed = 240.0f;", player_code)
        self.game = sample
        self.save("Player.cs", player_code.replace("const float Speed = 240.0f;", "public float Speed = 240.0f;"))

        pelko = Pelko(self.parent, self.environment, [os.path.join(PATHS.root, "scripts", "run"), sample])
        self.addCleanup(pelko.kill)
        pelko.wait_for_line("stdout", "created sdl window", 60)
        window = wait_until(lambda: self.session.find_window("pelko"), 10, "the window to map")

        def player():
            """Where the player's head is: the one head of the player's size."""
            side_area = PLAYER_SIDE * PLAYER_SIDE
            for area, x, y, width, height in blobs(head_mask(self.screen(window))):
                if 0.01 * side_area < area < 0.06 * side_area and max(width, height) < 0.4 * PLAYER_SIDE:
                    return x, y
            return None

        def count_after(index):
            found = pelko.wait_for_line("stdout", TURTLES_COUNT_LINE, 10, index + 1)
            return found, int(pelko.stdout[found].split()[1].rstrip(","))

        def walk_right(seconds):
            start = wait_until(player, 5, "the player turtle")
            self.session.key("Right", True)
            time.sleep(seconds)
            self.session.key("Right", False)
            time.sleep(0.3)
            end = wait_until(player, 5, "the player turtle")
            return start, end

        # Played: the head turned right, Space for fifty more turtles, a walk.
        index, _ = count_after(0)
        walk_right(0.1)
        self.session.type_key("space", 0.1)
        count = 0
        for _ in range(5):
            index, count = count_after(index)
            if count == 351:
                break
        self.assertEqual(count, 351, pelko.report())
        start, end = walk_right(0.5)
        slow = end[0] - start[0]
        self.assertGreater(slow, 60, f"the player walked right, from {start} to {end}")

        # The speed edited and saved: the scene stays as it was.
        before_save = wait_until(player, 5, "the player turtle")
        self.save("Player.cs", player_code.replace("const float Speed = 240.0f;", "public float Speed = 720.0f;"))
        reloaded = pelko.wait_for_line("stdout", r"reloaded game in \d+ ms", 30, index)
        _, after_reload = count_after(reloaded)
        self.assertEqual(after_reload, 351, "the turtles made since start-up stay")
        placed = wait_until(player, 5, "the player turtle after the reload")
        self.assertLess(abs(placed[0] - before_save[0]) + abs(placed[1] - before_save[1]), 8,
                        f"the player stays where it was: {before_save}, then {placed}")

        # The edited starting value applies: the same walk goes three times
        # as far.
        start, end = walk_right(0.5)
        fast = end[0] - start[0]
        self.assertGreater(fast, 2 * slow, f"the player walks faster: {slow} px, then {fast} px")
        self.assertFalse(any(line.startswith("Catched") for line in pelko.stderr), pelko.report())
        self.assertEqual(sum(1 for line in pelko.stdout if line == "created sdl window"), 1, "the same window")


def main():
    global PATHS
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--root", required=True, help="pelko's checkout, with its scripts")
    parser.add_argument("--build-dir", required=True, help="the build to run the game from")
    parser.add_argument("--artifacts", required=True, help="where the last screenshot is kept")
    PATHS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()
