#!/usr/bin/python3
"""A new game project end to end, as a game programmer makes and runs one:
`scripts/new-game` into a folder outside the checkout, `scripts/run` on it
in an X server of its own, played through real X input and read from the
screen and the log. Then the same folder changed the ways a programmer
changes it: compiler warnings and errors, no entry, two entries, the
default game's entry class, names of assets the game asks for, and a
folder without C#."""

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
from screen import CLEAR_COLOUR, active_title_bar, close_button, menu_bar_height, near, read_text, reads_as  # noqa: E402
from waiting import wait_until  # noqa: E402
from xsession import XSession  # noqa: E402

PATHS = None  # the command line's paths, set by main()
CLOSED_LINE = "sdl window has been cosed"
BALL_SIDE = 128  # the template's assets/ball.png
BALL_ORANGE = (240, 120, 30)


def ball_mask(image):
    return near(image, BALL_ORANGE, 12)


def green_mask(image):
    """pelko's own turning turtle: its shell, legs and tail."""
    r, g, b = (image[..., i].astype(numpy.int16) for i in range(3))
    return (g > r + 15) & (g > b + 15)


def centre_of(mask):
    ys, xs = numpy.nonzero(mask)
    return (xs.mean(), ys.mean()) if len(xs) else None


class GameFolder(unittest.TestCase):
    """Each test makes a game of its own with scripts/new-game in a fresh
    temporary folder; the folder's name has a space, as folders do."""

    def setUp(self):
        self.parent = tempfile.mkdtemp(prefix="pelko-new-game-")
        self.addCleanup(shutil.rmtree, self.parent, True)
        self.game = os.path.join(self.parent, "ball game")
        self.environment = dict(os.environ, PELKO_BUILD_DIR=PATHS.build_dir, SDL_AUDIODRIVER="dummy")
        self.environment.pop("DISPLAY", None)
        made = self.script("new-game", self.game)
        self.assertEqual(made.returncode, 0, made.stdout + made.stderr)
        self.last_image = None
        self.addCleanup(self.keep_last_screen)

    def keep_last_screen(self):
        if self.last_image is not None:
            os.makedirs(PATHS.artifacts, exist_ok=True)
            Image.fromarray(self.last_image).save(os.path.join(PATHS.artifacts, f"new_game_{self._testMethodName}.png"))

    def script(self, name, *arguments, environment=None):
        """A pelko script run to its end from the temporary folder."""
        return subprocess.run([os.path.join(PATHS.root, "scripts", name), *arguments], cwd=self.parent,
                              env=environment or self.environment, capture_output=True, text=True, timeout=120)

    def write(self, relative, code):
        path = os.path.join(self.game, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as file:
            file.write(code)

    def start(self):
        """`scripts/run` on the game, in an X server of its own."""
        self.session = XSession()
        self.addCleanup(self.session.close)
        environment = dict(self.environment, **{"DISPLAY": self.session.name})
        pelko = Pelko(self.parent, environment, [os.path.join(PATHS.root, "scripts", "run"), self.game])
        self.addCleanup(pelko.kill)
        return pelko

    def screen(self, window):
        self.last_image = self.session.screenshot(*self.session.geometry(window))
        return self.last_image

    def test_a_new_games_own_test_passes(self):
        run = self.script("test-game", self.game)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertIn("PASS BallTests.TheRightKeyRollsTheBallRight", run.stdout)
        self.assertEqual(run.stdout.splitlines()[-1], "1 passed, 0 failed")

    def test_a_new_game_runs_and_is_played(self):
        listed = sorted(os.path.relpath(os.path.join(d, f), self.game) for d, _, fs in os.walk(self.game) for f in fs)
        self.assertEqual(listed, [".gitignore", ".pelko/Pelko.dll", ".pelko/Pelko.xml", "Game.cs", "README.md",
                                  "assets/ball.png", "ball_game.csproj", "tests/BallTests.cs"])
        again = self.script("new-game", self.game)
        self.assertNotEqual(again.returncode, 0, "a folder that holds a game already is refused")
        self.assertIn("isn't an empty folder", again.stderr)

        pelko = self.start()
        pelko.wait_for_line("stdout", "created sdl window", 60)
        self.assertIn("the game has started", pelko.stdout, "the entry ran")
        # Screen.Title, set by the entry before the window opened.
        window = wait_until(lambda: self.session.find_window("ball game"), 10, "the window \"ball game\" to map")

        def ball():
            found = ball_mask(self.screen(window))
            return centre_of(found) if found.sum() > 0.5 * BALL_SIDE * BALL_SIDE else None
        start = wait_until(ball, 10, "the game's own image on the screen")
        self.assertLess(abs(start[0] - 640) + abs(start[1] - 360), 8, f"the ball stands in the middle: {start}")
        image = self.last_image
        self.assertEqual(green_mask(image).sum(), 0, "no turtle of pelko's own scene")
        self.assertEqual(menu_bar_height(image), 0, "no menu bar before F1")
        self.assertTrue(near(image[:40, :], CLEAR_COLOUR).all(), "nothing of the debug UI at the top")

        # Space reaches the game without a first click.
        self.session.type_key("space", 0.1)
        pelko.wait_for_line("stdout", r"space: the ball turned to 90 degrees", 5)

        # F1 shows the debug UI. Its windows were never clicked, so the keys
        # are the game's alone: Dear ImGui's keyboard navigation takes none
        # of them, where Space would start editing the clear colour and
        # Right move it; the ball turns and moves.
        self.session.type_key("F1", 0.1)
        wait_until(lambda: menu_bar_height(self.screen(window)) > 0, 5, "the menu bar after F1")
        for key in ("Down", "space", "Right", "Right", "Right"):
            self.session.type_key(key, 0.1)
            time.sleep(0.1)
        pelko.wait_for_line("stdout", r"space: the ball turned to 180 degrees", 5)
        self.session.key("Right", True)
        time.sleep(0.6)
        self.session.key("Right", False)
        time.sleep(0.2)
        image = self.screen(window)
        moved = centre_of(ball_mask(image))
        self.assertIsNotNone(moved, "the ball is still on the screen")
        self.assertGreater(moved[0] - start[0], 100, f"Right moved the ball from {start} to {moved}")
        self.assertTrue(near(image[600:700, 1100:1250], CLEAR_COLOUR).all(), "the clear colour is as it was")

        # A click on "Debug Options" (at its first place, the top left)
        # gives the keys to the UI's navigation: Down goes to the fps_max
        # field and Space edits it, which takes the keys from the game. A
        # click into the game gives them back.
        origin = self.session.geometry(window)
        self.session.click(origin[0] + 120, origin[1] + 70)
        time.sleep(0.2)
        for key in ("Down", "space"):
            self.session.type_key(key, 0.1)
            time.sleep(0.1)
        before = centre_of(ball_mask(self.screen(window)))
        self.session.key("Right", True)
        time.sleep(0.6)
        self.session.key("Right", False)
        time.sleep(0.2)
        after = centre_of(ball_mask(self.screen(window)))
        self.assertLess(abs(after[0] - before[0]), 3, f"the UI's field took Right: {before} to {after}")
        self.session.click(origin[0] + 1000, origin[1] + 650)
        time.sleep(0.2)
        self.session.key("Right", True)
        time.sleep(0.3)
        self.session.key("Right", False)
        time.sleep(0.2)
        again = centre_of(ball_mask(self.screen(window)))
        self.assertGreater(again[0] - after[0], 40, f"the game has the keys again: {after} to {again}")

        self.session.type_key("F1", 0.1)
        wait_until(lambda: menu_bar_height(self.screen(window)) == 0, 5, "the menu bar gone after F1 again")
        self.assertTrue(near(self.last_image[:40, :], CLEAR_COLOUR).all(), "the debug UI hidden again")

        # Escape calls Application.Quit(): the end of a closed window.
        self.session.type_key("Escape", 0.1)
        self.assertEqual(pelko.wait_for_exit(20), 0, pelko.report())
        self.assertEqual(pelko.stdout[-1], CLOSED_LINE, pelko.report())
        self.assertEqual(pelko.stderr, [], "nothing failed on the way")

    def test_a_failure_shows_error_over_the_frozen_picture(self):
        game = os.path.join(self.game, "Game.cs")
        with open(game) as file:
            code = file.read()
        code = code.replace("new Vector2(Screen.Width / 2, Screen.Height / 2)", "new Vector2(1100, 600)")
        code = code.replace("if (Input.WasKeyPressed(Key.Escape))",
                            "if (Input.WasKeyPressed(Key.F))\n"
                            "            throw new System.InvalidOperationException(\"F breaks the game\");\n"
                            "        if (Input.WasKeyPressed(Key.Escape))")
        with open(game, "w") as file:
            file.write(code)
        pelko = self.start()
        # SDL makes the window again when its renderer turns out to need
        # OpenGL: the window to look at is the one there once pelko says so.
        pelko.wait_for_line("stdout", "created sdl window", 60)
        window = wait_until(lambda: self.session.find_window("ball game"), 10, "the window to map")

        def ball_there():
            found = ball_mask(self.screen(window)[540:660, 1040:1160]).sum()
            return found > 0.6 * BALL_SIDE * BALL_SIDE * 0.785
        wait_until(ball_there, 10, "the ball at (1100, 600)")

        self.session.type_key("f", 0.1)
        pelko.wait_for_line("stderr", "Catched exception: Some C# exception occured", 5)

        def error_window():
            bar = active_title_bar(self.screen(window))
            if bar is None:
                return None
            x0, y0, x1, y1 = bar
            height = y1 - y0
            text = read_text(self.last_image[y0:y1, x0 + height:x1 - height], single_line=True)
            return bar if reads_as(text, "ERROR", 0.85) else None
        bar = wait_until(error_window, 5, "\"ERROR\" with the debug UI hidden")
        self.assertEqual(menu_bar_height(self.last_image), 0, "the debug UI stays hidden")
        for _ in range(3):
            self.assertTrue(ball_there(), "the ball stays drawn while ERROR is shown")
            time.sleep(0.2)

        self.session.click(*[origin + at for origin, at in zip(self.session.geometry(window), close_button(bar))])
        wait_until(lambda: active_title_bar(self.screen(window)) is None, 5, "ERROR closed")
        self.assertTrue(ball_there(), "the game goes on")
        self.session.type_key("Escape", 0.1)
        self.assertEqual(pelko.wait_for_exit(20), 0, pelko.report())

    def test_the_window_size_follows_resizes(self):
        self.write("Probe.cs", """using Pelko;
public class SizeProbe : Component
{
    int width, height;
    public override void Update(double deltaSeconds)
    {
        if (Screen.Width != width || Screen.Height != height)
        {
            width = Screen.Width;
            height = Screen.Height;
            Log.Info($"screen {width}x{height}");
        }
    }
}
""")
        game = os.path.join(self.game, "Game.cs")
        with open(game) as file:
            code = file.read()
        with open(game, "w") as file:
            file.write(code.replace('Log.Info("the game has started");',
                                    'Log.Info($"before the window: {Screen.Width}x{Screen.Height}");'
                                    ' GameObject.AddComponent<SizeProbe>();'))
        pelko = self.start()
        pelko.wait_for_line("stdout", "before the window: 1280x720", 60)
        pelko.wait_for_line("stdout", "screen 1280x720", 10)
        pelko.wait_for_line("stdout", "created sdl window", 10)
        window = wait_until(lambda: self.session.find_window("ball game"), 10, "the window to map")
        window.configure(width=800, height=500)
        self.session.x.sync()
        pelko.wait_for_line("stdout", "screen 800x500", 10)
        self.session.request_close(window)
        self.assertEqual(pelko.wait_for_exit(20), 0, pelko.report())

    def test_a_game_sees_the_public_api_alone(self):
        # The game is an assembly of its own beside pelko's API: what the API
        # keeps internal doesn't compile, with the compiler's own message
        # naming it, and nothing starts.
        plumbing = [
            ("Native.WriteLine(\"x\", false);", r"`Pelko\.Native' is inaccessible"),
            ("GameObject.InvokeUpdate(0.0);", r"`Pelko\.GameObject\.InvokeUpdate\(double\)' is inaccessible"),
            ("GameObject.TryCreateComponent_internal(\"Game\");",
             r"`Pelko\.GameObject\.TryCreateComponent_internal\(string\)' is inaccessible"),
            ("uint slot = GameObject.Index;", r"`Pelko\.GameObject\.Index\.get' is inaccessible"),
            ("HotReload.SaveState(GameObject);", r"`Pelko\.HotReload' is inaccessible"),
            ("GameCode.Prepare();", r"`Pelko\.GameCode' is inaccessible"),
        ]
        for call, message in plumbing:
            with self.subTest(call=call):
                # Were it to compile, the game would end at its first frame.
                self.write("Plumbing.cs", "using Pelko;\npublic class Plumbing : Component\n{\n"
                           f"    public override void Start() {{ {call} Application.Quit(); }}\n}}\n")
                built = self.script("run", self.game)
                output = built.stdout + built.stderr
                self.assertEqual(built.returncode, 1, output)
                self.assertRegex(output, r"(?m)^Plumbing\.cs\(4,\d+\): error CS0122: " + message)
                self.assertNotIn("loading resource", output, "nothing started")
        os.remove(os.path.join(self.game, "Plumbing.cs"))

    def test_compiler_messages_entries_and_asset_names(self):
        # A warning is shown and is no error; an error, with its path in the
        # game's folder, starts nothing.
        self.write("levels/Broken.cs", "public class Broken { void F() { undefined = 1; } }\n")
        self.write("Unused.cs", "public class Unused { void F() { int never; } }\n")
        built = self.script("run", self.game)
        self.assertEqual(built.returncode, 1, built.stdout + built.stderr)
        output = built.stdout + built.stderr
        self.assertRegex(output, r"(?m)^levels/Broken\.cs\(1,\d+\): error CS0103: ")
        self.assertRegex(output, r"(?m)^Unused\.cs\(1,\d+\): warning CS0168: ")
        self.assertNotIn("loading resource", output, "nothing started")
        os.remove(os.path.join(self.game, "levels", "Broken.cs"))

        # A second entry: a failure naming both.
        os.makedirs(os.path.join(self.game, "assets", "bricks"))
        shutil.copy(os.path.join(self.game, "assets", "ball.png"), os.path.join(self.game, "assets", "bricks", "red.png"))
        os.symlink("/etc/hostname", os.path.join(self.game, "assets", "hostname.png"))
        probe = """using System;
using Pelko;
[GameEntry]
public class AssetProbe : Component
{
    public override void OnAttached()
    {
        SpriteRenderer sprite = GameObject.AddComponent<SpriteRenderer>();
        foreach (string name in new[] { "ball.png", "bricks/red.png", "tutel.png", "missing.png", "",
                                         "/etc/hostname", "../Game.cs", "bricks\\\\red.png", "ball.png\\0",
                                         "hostname.png" })
        {
            try
            {
                sprite.Texture = name;
                Log.Info($"asset '{name}': ok");
            }
            catch (ArgumentException failure)
            {
                Log.Info($"asset '{name}': ArgumentException: {failure.Message.Split('\\n')[0]}");
            }
        }
        Application.Quit();
    }
}
"""
        self.write("AssetProbe.cs", probe)
        session = XSession()
        self.addCleanup(session.close)
        display = dict(self.environment, DISPLAY=session.name)
        two = self.script("run", self.game, environment=display)
        self.assertEqual(two.returncode, 255, two.stdout + two.stderr)
        self.assertIn("Catched exception: more than one game entry: 'AssetProbe', 'Game' are marked [Pelko.GameEntry]",
                      two.stderr)

        # One entry: it runs, asks for its assets and quits before the
        # first frame.
        os.remove(os.path.join(self.game, "Game.cs"))
        one = self.script("run", self.game, environment=display)
        self.assertEqual(one.returncode, 0, one.stdout + one.stderr)
        self.assertRegex(one.stdout + one.stderr, r"(?m)^Unused\.cs\(1,\d+\): warning CS0168: ")
        lines = [line for line in one.stdout.splitlines() if line.startswith("asset '")]
        refused = "ArgumentException: invalid asset name"
        self.assertEqual(lines, [
            "asset 'ball.png': ok",
            "asset 'bricks/red.png': ok",
            "asset 'tutel.png': ok",
            "asset 'missing.png': ArgumentException: can't find resource 'missing.png'",
            f"asset '': {refused} '': it is empty",
            f"asset '/etc/hostname': {refused} '/etc/hostname': it is absolute;"
            " names are relative to the game's assets folder",
            f"asset '../Game.cs': {refused} '../Game.cs': it holds '..'",
            f"asset 'bricks\\red.png': {refused} 'bricks\\red.png': it holds a backslash; folders are separated by '/'",
            "asset 'ball.png\0': " + refused + " 'ball.png\\0...': it holds a NUL character",
            f"asset 'hostname.png': {refused} 'hostname.png': it leads out of the game's assets folder"
            " through a symbolic link",
        ], one.stdout)
        self.assertEqual(one.stdout.splitlines()[-1], CLOSED_LINE)

        # No entry at all; then the default game's entry class.
        self.write("AssetProbe.cs", probe.replace("[GameEntry]\n", "").replace("Application.Quit();", ""))
        none = self.script("run", self.game, environment=display)
        self.assertEqual(none.returncode, 255, none.stdout + none.stderr)
        self.assertIn("Catched exception: no game entry: no class is marked [Pelko.GameEntry]"
                      " and there is no Pelko.ExampleComponent", none.stderr)
        self.assertNotIn("created sdl window", none.stdout)
        self.write("Settings.cs", "[Pelko.GameEntry] public class Settings { }\n")
        marked = self.script("run", self.game, environment=display)
        self.assertEqual(marked.returncode, 255, marked.stdout + marked.stderr)
        self.assertIn("Catched exception: 'Settings' is marked [Pelko.GameEntry] but is no Pelko.Component",
                      marked.stderr)
        os.remove(os.path.join(self.game, "Settings.cs"))
        self.write("Example.cs", "namespace Pelko { public class ExampleComponent : Component {"
                                 " public override void OnAttached() { Log.Info(\"example entry\");"
                                 " Application.Quit(); } } }\n")
        example = self.script("run", self.game, environment=display)
        self.assertEqual(example.returncode, 0, example.stdout + example.stderr)
        self.assertIn("example entry", example.stdout.splitlines())

    def test_a_folder_without_csharp_says_so(self):
        empty = os.path.join(self.parent, "empty game")
        os.mkdir(empty)
        run = self.script("run", empty)
        self.assertEqual(run.returncode, 1)
        self.assertEqual(run.stdout, "")
        self.assertEqual(len(run.stderr.splitlines()), 1, run.stderr)
        self.assertIn("no C# file (.cs)", run.stderr)


def main():
    global PATHS
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--root", required=True, help="pelko's checkout, with its scripts")
    parser.add_argument("--build-dir", required=True, help="the build to run the games from")
    parser.add_argument("--artifacts", required=True, help="where the last screenshot of each test is kept")
    PATHS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()
