#!/usr/bin/python3
"""A played session end to end: `scripts/run DIR --record FILE` on a game
played by real X input in an X server of its own, then `--replay FILE`
with no input at all, whose game lines must be the session's, line for
line; and session files that are damaged or of another version, each
refused with a message that says what is wrong."""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from pelko_process import Pelko  # noqa: E402
from waiting import wait_until  # noqa: E402
from xsession import XSession  # noqa: E402

PATHS = None  # the command line's paths, set by main()
FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "recorded_game")
STARTED_LINE = "created ExampleObject"
CLOSED_LINE = "sdl window has been cosed"


def game_lines(lines):
    return [line for line in lines if line.startswith("game: ")]


class ASession(unittest.TestCase):
    def setUp(self):
        self.parent = tempfile.mkdtemp(prefix="pelko-session-")
        self.addCleanup(shutil.rmtree, self.parent, True)
        self.game = os.path.join(self.parent, "recorded game")
        shutil.copytree(FIXTURE, self.game)
        self.session_file = os.path.join(self.parent, "played.session")
        self.environment = dict(os.environ, PELKO_BUILD_DIR=PATHS.build_dir, SDL_AUDIODRIVER="dummy")

    def run_game(self, *arguments):
        session = XSession()
        self.addCleanup(session.close)
        pelko = Pelko(self.parent, dict(self.environment, DISPLAY=session.name),
                      [os.path.join(PATHS.root, "scripts", "run"), self.game, *arguments])
        self.addCleanup(pelko.kill)
        pelko.wait_for_line("stdout", STARTED_LINE, 60)
        window = wait_until(lambda: session.find_window("recorded game") or session.find_window("Breakout")
                            or session.find_window("pelko"), 30,
                            "pelko's window")
        return session, pelko, window

    def test_a_replay_logs_what_the_played_session_logged(self):
        session, pelko, window = self.run_game("--record", self.session_file)
        x, y, _, _ = session.geometry(window)
        time.sleep(0.5)
        session.key("Right", True)
        time.sleep(0.4)
        session.key("Right", False)
        session.type_key("space")
        time.sleep(0.2)
        session.type_key("space")
        session.click(x + 300, y + 200)
        session.key("Left", True)
        session.type_key("space")
        time.sleep(0.3)
        session.key("Left", False)
        session.click(x + 500, y + 100)
        session.button(True, 4)
        session.button(False, 4)
        session.type_key("k")
        time.sleep(1.2)
        session.request_close(window)
        self.assertEqual(pelko.wait_for_exit(30), 0, pelko.report())
        played = game_lines(pelko.stdout)
        # The walks, jumps, clicks, the wheel, the typed key and the ticks.
        self.assertGreaterEqual(len(played), 11, pelko.report())
        for kind in ("walk", "jump", "click", "wheel", "typed k", "tick"):
            self.assertTrue(any(kind in line for line in played), (kind, played))
        with open(self.session_file) as file:
            recorded_frames = sum(1 for line in file if line.startswith("frame "))

        # No input at all: the session's alone.
        _, replay, replay_window = self.run_game("--replay", self.session_file)
        replay.wait_for_line("stdout", rf"replay: played {recorded_frames} frames of '.*played\.session'", 60)
        replayed = game_lines(replay.stdout)
        self.assertEqual(replayed, played)
        self.assertNotIn("another build", "\n".join(replay.stderr))

    def test_breakout_played_and_replayed_scores_the_same(self):
        # The sample with its physics, Rng, coroutine and tween: the same
        # bounces, bricks and score from the recorded frames alone.
        self.game = os.path.join(self.parent, "breakout")
        shutil.copytree(os.path.join(PATHS.root, "samples", "breakout"), self.game,
                        ignore=shutil.ignore_patterns(".pelko", "tests"))
        session, pelko, window = self.run_game("--record", self.session_file)
        time.sleep(0.5)
        session.type_key("space")
        for key in ("Left", "Right", "Left", "Right", "Left", "Right"):
            session.key(key, True)
            time.sleep(0.5)
            session.key(key, False)
            time.sleep(0.5)
        session.request_close(window)
        self.assertEqual(pelko.wait_for_exit(30), 0, pelko.report())
        played = [line for line in pelko.stdout if line.startswith("breakout: ")]
        self.assertIn("breakout: score 0, lives 3", played)
        with open(self.session_file) as file:
            recorded_frames = sum(1 for line in file if line.startswith("frame "))

        _, replay, _ = self.run_game("--replay", self.session_file)
        replay.wait_for_line("stdout", rf"replay: played {recorded_frames} frames of '.*'", 60)
        self.assertEqual([line for line in replay.stdout if line.startswith("breakout: ")], played)

    def test_a_replay_of_another_build_warns_and_plays_on(self):
        with open(self.session_file, "w") as file:
            file.write("pelko session 1\ngame 0000000000000000\nseed 3\nframe 0.5 0 0\nkey down 44 0\nframe 0.5 0 0\n"
                       "key up 44\n")
        _, replay, _ = self.run_game("--replay", self.session_file)
        replay.wait_for_line("stdout", r"replay: played 2 frames of '.*'", 60)
        lines = game_lines(replay.stdout)
        self.assertEqual(len(lines), 2, lines)
        self.assertRegex(lines[0], r"^game: frame 1, 0\.5 s, at 640: jump 1, luck 0\.\d+$")
        self.assertRegex(lines[1], r"^game: frame 2, 1 s, at 640: tick 1, luck \d+$")
        self.assertTrue(any("was recorded with another build of the game (0000000000000000" in line
                            for line in replay.stderr), replay.report())

    def test_damaged_session_files_and_other_versions_are_refused(self):
        good = "pelko session 1\ngame 0123456789abcdef\nseed 5\nframe 0.016 0 0\nkey down 44 0\n"
        cases = [
            ("empty", "", "session file '{f}' is empty"),
            ("not a session", "hello\n", "'{f}' is no pelko session file"),
            ("another version", "pelko session 2\ngame 01\n",
             "session file '{f}' is of version 2; this pelko reads version 1"),
            ("cut short", good[:-3], "session file '{f}' is damaged at line 5: the last line is cut short"),
            ("unknown record", good + "jump 3\n", "session file '{f}' is damaged at line 6: unknown record 'jump'"),
            ("bad scancode", good + "key down 9999 0\n",
             "session file '{f}' is damaged at line 6: expected a scancode from 0 to 511"),
            ("bad frame time", good + "frame -1 0 0\n",
             "session file '{f}' is damaged at line 6: expected a frame time in seconds, from 0 to 3600"),
            ("event before a frame", "pelko session 1\ngame 01\nseed 2\nmouse 1 2\n",
             "session file '{f}' is damaged at line 4: an event before the first frame"),
            ("no seed", "pelko session 1\ngame 01\nframe 0.1 0 0\n",
             "session file '{f}' is damaged at line 3: expected 'seed NUMBER'"),
            ("bad text", good + "text 6g\n", "session file '{f}' is damaged at line 6: expected typed text as hex digits, no 00"),
            ("bad wheel", good + "wheel 1 nan\n",
             "session file '{f}' is damaged at line 6: expected a wheel's amount from -1000000 to 1000000"),
            ("extra field", good + "mouse 1 2 3\n", "session file '{f}' is damaged at line 6: unexpected '3' at the end"),
        ]
        built = subprocess.run([os.path.join(PATHS.root, "scripts", "build-game"), self.game,
                                os.path.join(self.parent, "run"), PATHS.build_dir], capture_output=True, text=True)
        self.assertEqual(built.returncode, 0, built.stderr)
        for name, contents, message in cases:
            with self.subTest(name):
                path = os.path.join(self.parent, name.replace(" ", "-") + ".session")
                with open(path, "w") as file:
                    file.write(contents)
                # Refused before any window opens: no display needed.
                refused = subprocess.run(["./pelko", "--replay", path], cwd=os.path.join(self.parent, "run"),
                                         env=dict(self.environment, DISPLAY=""), capture_output=True, text=True,
                                         timeout=60)
                self.assertNotEqual(refused.returncode, 0)
                self.assertIn(message.format(f=path), refused.stderr)


def main():
    global PATHS
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--build-dir", required=True)
    PATHS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
