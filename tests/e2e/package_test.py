#!/usr/bin/python3
"""A shipped game end to end: a game made outside the checkout, packaged
with scripts/package, unpacked, and played from a read-only folder in a
sandbox (bubblewrap) where Mono, the SDL2 libraries, the checkout and the
game's folder are not there, started through a symbolic link from a working
directory outside the package. Its image is drawn, its text read from its
assets shows, its sound is heard, a save is kept across runs, the debug
keys do nothing, a failure lands in log.txt, PELKO_DEBUG=1 brings the debug
UI back, and a quit gives status 0."""

import argparse
import glob
import math
import os
import shutil
import stat
import struct
import subprocess
import sys
import tarfile
import tempfile
import time
import unittest
import wave

import numpy
from PIL import Image
from Xlib import Xatom

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from pelko_process import Pelko  # noqa: E402
from screen import menu_bar_height, near, read_text, reads_as  # noqa: E402
from waiting import wait_until  # noqa: E402
from xsession import XSession  # noqa: E402

PATHS = None
NAME = "ship-it"
SQUARE = (255, 0, 255)
ICON = (20, 200, 90)
CLOSED_LINE = "sdl window has been cosed"
SYSTEM_LIBRARY_FOLDERS = ("/usr/lib/x86_64-linux-gnu", "/usr/lib", "/usr/local/lib")

GAME = """using System;
using System.Linq;
using Pelko;

[GameEntry]
public class Game : Component
{
    public override void OnAttached()
    {
        Screen.Title = "ship-it";
        int runs = Storage.Exists("runs.txt") ? int.Parse(Storage.ReadText("runs.txt")) : 0;
        runs += 1;
        Storage.WriteText("runs.txt", runs.ToString());
        Log.Info("runs: " + runs);
        Log.Info("storage: " + Storage.Folder);
        Log.Info("sum: " + new[] { 1, 2, 3 }.Sum());

        GameObject square = GameObject.Create();
        square.Transform.Position = new Vector2(250, 360);
        square.AddComponent<SpriteRenderer>().Texture = "square.png";

        GameObject title = GameObject.Create();
        title.Transform.Position = new Vector2(800, 330);
        TextRenderer text = title.AddComponent<TextRenderer>();
        text.Text = Assets.ReadText("message.txt").Trim();
        text.FontSize = 96;
        text.Alignment = TextAlignment.Center;

        Audio.Play("beep.wav");
    }

    public override void Update(double deltaSeconds)
    {
        if (Input.WasKeyPressed(Key.Escape))
            Application.Quit();
        if (Input.WasKeyPressed(Key.K))
            throw new InvalidOperationException("the player pressed K");
    }
}
"""


def make_game(folder):
    os.makedirs(os.path.join(folder, "assets"))
    with open(os.path.join(folder, "Game.cs"), "w") as file:
        file.write(GAME)
    Image.new("RGBA", (160, 160), SQUARE + (255,)).save(os.path.join(folder, "assets", "square.png"))
    Image.new("RGBA", (32, 32), ICON + (255,)).save(os.path.join(folder, "assets", "icon.png"))
    with open(os.path.join(folder, "assets", "message.txt"), "w") as file:
        file.write("SHIPPED\n")
    with wave.open(os.path.join(folder, "assets", "beep.wav"), "wb") as sound:
        sound.setnchannels(1)
        sound.setsampwidth(2)
        sound.setframerate(44100)
        sound.writeframes(b"".join(struct.pack("<h", int(12000 * math.sin(2 * math.pi * 440 * i / 44100)))
                                   for i in range(44100 // 2)))


def loudest_sample(path):
    """The loudest 16-bit sample SDL's disk audio driver wrote."""
    with open(path, "rb") as file:
        data = file.read()
    samples = numpy.frombuffer(data[:len(data) // 2 * 2], dtype="<i2")
    return int(numpy.abs(samples.astype(numpy.int32)).max()) if len(samples) else 0


class ShippedGame(unittest.TestCase):
    """One package for every test: making it is the slow part."""

    @classmethod
    def setUpClass(cls):
        cls.parent = tempfile.mkdtemp(prefix="pelko-package-")
        cls.game = os.path.join(cls.parent, "games", NAME)
        make_game(cls.game)
        made = subprocess.run([os.path.join(PATHS.root, "scripts", "package"), cls.game],
                              env=dict(os.environ, PELKO_BUILD_DIR=PATHS.build_dir),
                              capture_output=True, text=True, timeout=240)
        if made.returncode != 0:
            shutil.rmtree(cls.parent, True)
            raise AssertionError(f"scripts/package failed:\n{made.stdout}\n{made.stderr}")
        cls.printed = made.stdout.splitlines()
        cls.archive = cls.printed[-1]
        cls.unpacked = os.path.join(cls.parent, "unpacked")
        os.makedirs(cls.unpacked)
        with tarfile.open(cls.archive) as archive:
            cls.members = archive.getmembers()
            archive.extractall(cls.unpacked)
        cls.package = os.path.join(cls.unpacked, NAME)
        cls.listing = cls.tree(cls.package)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.parent, True)

    @staticmethod
    def tree(folder):
        found = {}
        for base, folders, files in os.walk(folder):
            for name in folders + files:
                path = os.path.join(base, name)
                status = os.lstat(path)
                found[os.path.relpath(path, folder)] = (status.st_mode, status.st_size, status.st_mtime_ns)
        return found

    def setUp(self):
        self.home = tempfile.mkdtemp(prefix="home-", dir=self.parent)
        self.data = os.path.join(self.home, "data")
        self.elsewhere = os.path.join(self.home, "elsewhere")
        os.makedirs(self.elsewhere)
        # The player's link to the game, in a folder of links of their own.
        self.links = os.path.join(self.home, "bin")
        os.makedirs(self.links)
        os.symlink(os.path.join("/opt", NAME, NAME), os.path.join(self.links, NAME))
        self.x = XSession()
        self.addCleanup(self.x.close)

    def sandbox(self):
        """bubblewrap's arguments: the system as it is, read-only, less Mono,
        less every SDL2 library and every library the package carries, less
        the checkout and the game's folder; the package read-only at
        /opt/<name>/, the player's folder writable."""
        arguments = ["bwrap", "--ro-bind", "/", "/", "--dev", "/dev", "--proc", "/proc",
                     "--tmpfs", "/usr/lib/mono", "--tmpfs", "/etc/mono"]
        hidden = set()
        carried = os.listdir(os.path.join(self.package, "lib"))
        for folder in SYSTEM_LIBRARY_FOLDERS:
            for name in carried:
                hidden.update(glob.glob(os.path.join(folder, name)))
            hidden.update(glob.glob(os.path.join(folder, "libSDL2*")))
            hidden.update(glob.glob(os.path.join(folder, "libmono*")))
        for program in ("/usr/bin/mono", "/usr/bin/mono-sgen", "/usr/bin/mcs"):
            if os.path.exists(program):
                hidden.add(program)
        for path in sorted(hidden):
            if os.path.isfile(path):
                arguments += ["--ro-bind", "/dev/null", path]
        arguments += ["--tmpfs", os.path.realpath(PATHS.root)]
        # Under the sanitizers their suppression files, which lie in the
        # checkout, are all of it that the sandbox sees.
        for variable in ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"):
            for option in os.environ.get(variable, "").split(":"):
                if option.startswith("suppressions=") and os.path.isfile(option[len("suppressions="):]):
                    arguments += ["--ro-bind", option[len("suppressions="):], option[len("suppressions="):]]
        arguments += ["--tmpfs", os.path.dirname(self.game),
                      "--ro-bind", self.unpacked, "/opt",
                      "--bind", self.home, self.home, "--chdir", self.elsewhere, "--"]
        return arguments

    def start(self, debug=False):
        environment = dict(self.x.environment(), XDG_DATA_HOME=self.data, SDL_AUDIODRIVER="disk",
                           SDL_DISKAUDIOFILE=os.path.join(self.home, "sound.raw"))
        environment.pop("PELKO_DEBUG", None)
        if debug:
            environment["PELKO_DEBUG"] = "1"
        pelko = Pelko(self.elsewhere, environment, self.sandbox() + [os.path.join(self.links, NAME)])
        self.addCleanup(pelko.kill)
        pelko.wait_for_line("stdout", "created sdl window", 60)
        window = wait_until(lambda: self.x.find_window(NAME), 20, f"the window {NAME!r}")
        return pelko, window

    def screen(self, window):
        return self.x.screenshot(*self.x.geometry(window))

    def settled(self, window):
        """The window's pixels once the game's first frames are drawn."""
        wait_until(lambda: near(self.screen(window), SQUARE, 2).sum() > 100, 20, "the square on the screen")
        time.sleep(0.3)
        return self.screen(window)

    def assert_nothing_written_in_the_package(self):
        self.assertEqual(self.tree(self.package), self.listing)

    def test_the_archive_holds_one_folder_with_what_the_game_needs(self):
        self.assertEqual(self.archive, os.path.join(PATHS.root, "build", "dist", f"{NAME}-linux-x86_64.tar.gz"))
        self.assertEqual({member.name.split("/")[0] for member in self.members}, {NAME})
        launcher = os.path.join(self.package, NAME)
        self.assertTrue(os.stat(launcher).st_mode & stat.S_IXOTH, "the launcher is executable for everyone")
        for part in ("assets/square.png", "assets/message.txt", "Game.dll", "Pelko.dll", "game-package",
                     "mono-libs/config.xml", "mono-libs/mono/4.5/mscorlib.dll", "lib/pelko",
                     "lib/libSDL2-2.0.so.0", "lib/libSDL2_image-2.0.so.0", "lib/libSDL2_ttf-2.0.so.0",
                     "lib/libSDL2_mixer-2.0.so.0", "lib/libmonosgen-2.0.so.1", "lib/libpng16.so.16",
                     "lib/libfreetype.so.6", f"{NAME}.desktop"):
            self.assertTrue(os.path.isfile(os.path.join(self.package, part)), part)
        # Only what the game references, not the framework: no assembly that
        # neither the game nor pelko's API reaches.
        assemblies = {os.path.basename(path)
                      for path in glob.glob(os.path.join(self.package, "mono-libs", "**", "*.dll"), recursive=True)}
        self.assertIn("mscorlib.dll", assemblies)
        self.assertIn("System.Core.dll", assemblies, "the game's LINQ is System.Core's")
        for unused in ("System.Windows.Forms.dll", "System.Web.dll", "System.Data.dll", "Microsoft.CSharp.dll",
                       "System.Drawing.dll", "Mono.Posix.dll"):
            self.assertNotIn(unused, assemblies)
        # The desktop's own libraries stay the desktop's.
        for library in os.listdir(os.path.join(self.package, "lib")):
            for desktop in ("libc.so", "libstdc++", "libgcc_s", "libX11", "libxcb", "libGL", "libEGL",
                            "libasound", "libpulse", "libwayland"):
                self.assertFalse(library.startswith(desktop), library)
        sections = subprocess.run(["readelf", "-S", os.path.join(self.package, "lib", "pelko")],
                                  capture_output=True, text=True, check=True).stdout
        self.assertNotIn(".symtab", sections, "pelko is stripped")
        self.assertNotIn(".debug_info", sections)
        with open(os.path.join(self.package, f"{NAME}.desktop")) as file:
            entry = file.read().splitlines()
        self.assertEqual(entry[0], "[Desktop Entry]")
        self.assertIn(f"Exec={NAME}", entry)
        self.assertIn(f"Icon={NAME}", entry)

    def test_a_player_plays_saves_and_quits(self):
        pelko, window = self.start()
        self.assertIn("runs: 1", pelko.stdout)
        self.assertIn("sum: 6", pelko.stdout, "an assembly of the framework loads from the package")
        self.assertIn(f"storage: {os.path.join(self.data, NAME)}", pelko.stdout)
        image = self.settled(window)
        self.assertGreater(near(image, SQUARE, 2).sum(), 150 * 150, "the square is drawn whole")
        self.assertTrue(reads_as(read_text(image[230:430, 450:1150]), "SHIPPED"),
                        "the text read from assets/message.txt shows")
        self.assertEqual(menu_bar_height(image), 0, "no debug UI")
        # The window's icon is the game's assets/icon.png.
        icon = window.get_full_property(self.x.x.intern_atom("_NET_WM_ICON"), Xatom.CARDINAL)
        self.assertIsNotNone(icon, "the window has an icon")
        self.assertEqual(list(icon.value[:2]), [32, 32])
        self.assertEqual(icon.value[2 + 16 * 32 + 16] & 0xFFFFFF, (ICON[0] << 16) | (ICON[1] << 8) | ICON[2])

        # The debug keys are the game's alone now: nothing shows, nothing
        # pauses, nothing reloads.
        for key in ("F1", "F2", "F5", "F6", "F7"):
            self.x.type_key(key)
        time.sleep(0.5)
        after = self.screen(window)
        self.assertEqual(menu_bar_height(after), 0, "F1 and F2 show no debug UI")
        self.assertLess(numpy.abs(after.astype(numpy.int16) - image.astype(numpy.int16)).max(axis=2).mean(), 0.5,
                        "the keys changed nothing on the screen")
        self.assertFalse(any("reload" in line for line in pelko.stdout), pelko.report())

        self.x.type_key("Escape")
        self.assertEqual(pelko.wait_for_exit(20), 0, pelko.report())
        self.assertEqual(pelko.stdout[-1], CLOSED_LINE)
        self.assertGreater(loudest_sample(os.path.join(self.home, "sound.raw")), 6000, "the beep was heard")
        self.assert_nothing_written_in_the_package()

        # The second run finds the first one's save.
        pelko, window = self.start()
        self.assertIn("runs: 2", pelko.stdout)
        self.settled(window)
        self.x.request_close(window)
        self.assertEqual(pelko.wait_for_exit(20), 0, pelko.report())
        self.assertEqual(sorted(os.listdir(os.path.join(self.data, NAME))), ["runs.txt"])
        self.assert_nothing_written_in_the_package()

    def test_a_failure_shows_and_goes_to_log_txt_and_pelko_debug_brings_the_debug_ui_back(self):
        pelko, window = self.start()
        self.settled(window)
        self.x.type_key("k")
        pelko.wait_for_line("stderr", r".*the player pressed K.*", 20)
        wait_until(lambda: "ERROR" in read_text(self.screen(window)), 20, "\"ERROR\" on the screen")
        self.x.request_close(window)
        self.assertEqual(pelko.wait_for_exit(20), 0, pelko.report())
        with open(os.path.join(self.data, NAME, "log.txt")) as file:
            log = file.read()
        self.assertRegex(log, r"^--- run of \d{4}-\d\d-\d\d \d\d:\d\d:\d\d UTC\n")
        self.assertIn("the player pressed K", log)
        for line in pelko.stderr:
            # SDL's own lines about the disk audio driver are not pelko's.
            if not line.startswith("CRITICAL: "):
                self.assertIn(line, log, "every failure report is in the log")

        pelko, window = self.start(debug=True)
        image = self.settled(window)
        self.assertEqual(menu_bar_height(image), 0, "the debug UI starts hidden, as in development")
        self.x.type_key("F1")
        wait_until(lambda: menu_bar_height(self.screen(window)) > 0, 10, "the debug UI's menu bar after F1")
        self.x.request_close(window)
        self.assertEqual(pelko.wait_for_exit(20), 0, pelko.report())
        # Dear ImGui's window placement goes to the data folder, not the package.
        self.assertTrue(os.path.isfile(os.path.join(self.data, NAME, "imgui.ini")))
        self.assert_nothing_written_in_the_package()


def main():
    global PATHS
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--build-dir", required=True)
    PATHS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
