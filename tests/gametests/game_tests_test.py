#!/usr/bin/python3
"""scripts/test-game end to end on a small game whose tests pass and fail
in every way a test can: its verdicts, messages and lines, its exit status,
--filter, --junit read back by an XML parser, a screenshot's pixels, and a
hanging, a throwing and a crashing test each failing alone while the rest
run. The game is copied to a temporary folder, as a user's game is outside
the checkout."""

import argparse
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

from PIL import Image

PATHS = None  # the command line's paths, set by main()
FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "tested_game")
# Short, so that the hanging tests take little time, and long enough for
# the others to step their frames on a loaded machine.
LIMIT_SECONDS = "3"

# Every test of the fixture game: its verdict, and what its report holds.
EXPECTED = {
    "Tested.Tests.WalkerTests.HoldingRightWalksAtItsSpeed": ("PASS", None),
    "Tested.Tests.WalkerTests.APressIsOneJump": ("PASS", None),
    "Tested.Tests.WalkerTests.AClickIsSeenWhereItWas": ("PASS", None),
    "Tested.Tests.WalkerTests.TheClockStartsAtZeroAndStepsAtSixtyFrames": ("PASS", None),
    "Tested.Tests.WalkerTests.FreshScene1LeavesThingsBehind": ("PASS", None),
    "Tested.Tests.WalkerTests.FreshScene2SeesNoneOfThem": ("PASS", None),
    "Tested.Tests.WalkerTests.AScreenshotIsSaved": ("PASS", None),
    "Tested.Tests.WalkerTests.StaticTestsRunToo": ("PASS", None),
    "Tested.Tests.WalkerTests.AReplayedSessionPlaysItsFramesAndInput": ("PASS", None),
    "Tested.Tests.WalkerTests.ADamagedSessionIsRefused": ("PASS", None),
    "Tested.Tests.WalkerTests.ARightClickIsTheRightButtons": ("PASS", None),
    "Tested.Tests.WalkerTests.TypedTextArrivesWhole": ("PASS", None),
    "Tested.Tests.WalkerTests.AGamepadsButtonAndStickReachTheGame": ("PASS", None),
    "Tested.Tests.WalkerTests.RandomNumbersStartFromTheTestsSeed1": ("PASS", None),
    "Tested.Tests.WalkerTests.RandomNumbersStartFromTheTestsSeed2": ("PASS", None),
    "Tested.Tests.FailingTests.AssertEqualFails":
        ("FAIL", "Assert.Equal failed; expected 5, actual 4 (tests/FailingTests.cs:13)"),
    "Tested.Tests.FailingTests.AssertTrueFailsWithItsMessage":
        ("FAIL", "Assert.True failed: the door is open; expected true, actual false (tests/FailingTests.cs:19)"),
    "Tested.Tests.FailingTests.ThrowsItsOwnException":
        ("FAIL", "System.ArgumentException: no such level (tests/FailingTests.cs:25)"),
    "Tested.Tests.FailingTests.AFrameFails":
        ("FAIL", "System.InvalidOperationException: the bomb went off (Game.cs:57)"),
    "Tested.Tests.FailingTests.Hangs": ("FAIL", "timed out"),
    "Tested.Tests.FailingTests.HangsWhereItCantBeInterrupted": ("FAIL", "timed out after 3.0 s; pelko was ended"),
    "Tested.Tests.FailingTests.CrashesPelko": ("FAIL", "crashed: pelko ended with signal SIGABRT"),
    "Tested.Tests.FailingTests.TakesAnArgument":
        ("FAIL", "a [GameTest] method is public, takes no arguments and returns void: "
                 "Tested.Tests.FailingTests.TakesAnArgument"),
}


def test_game(game, *arguments):
    environment = dict(os.environ, PELKO_BUILD_DIR=PATHS.build_dir, PELKO_WATCHDOG_SECONDS=LIMIT_SECONDS,
                       SDL_AUDIODRIVER="dummy")
    return subprocess.run([os.path.join(PATHS.root, "scripts", "test-game"), game, *arguments], env=environment,
                          capture_output=True, text=True, timeout=240)


def verdicts(output):
    """The PASS and FAIL lines by test, each with its indented report."""
    found = {}
    current = None
    for line in output.splitlines():
        if line.startswith(("PASS ", "FAIL ")):
            verdict, name, _ = line.split(" ", 2)
            current = name
            found[name] = (verdict, [])
        elif line.startswith("    ") and current:
            found[current][1].append(line[4:])
    return found


class AGameUnderTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.parent = tempfile.mkdtemp(prefix="pelko-game-tests-")
        cls.game = os.path.join(cls.parent, "tested game")
        shutil.copytree(FIXTURE, cls.game)
        cls.junit = os.path.join(cls.parent, "results.xml")
        cls.outcome = test_game(cls.game, "--junit", cls.junit)
        # Each run empties the results folder: the screenshot is kept aside
        # before the other runs below.
        folder_id = hashlib.sha256(os.path.realpath(cls.game).encode()).hexdigest()[:8]
        results = os.path.join(PATHS.build_dir, "game-tests", f"tested game-{folder_id}", "results")
        cls.shots = [os.path.join(results, name) for name in os.listdir(results) if name == "walker.png"]
        for index, shot in enumerate(cls.shots):
            kept = os.path.join(cls.parent, f"walker-{index}.png")
            shutil.copy(shot, kept)
            cls.shots[index] = kept

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.parent, True)

    def test_every_test_gets_its_verdict_and_report(self):
        found = verdicts(self.outcome.stdout)
        self.assertEqual(sorted(found), sorted(EXPECTED), self.outcome.stdout + self.outcome.stderr)
        for name, (verdict, report) in EXPECTED.items():
            with self.subTest(name):
                self.assertEqual(found[name][0], verdict, "\n".join(found[name][1]))
                if report is not None:
                    self.assertEqual(found[name][1][0], report)

    def test_the_run_ends_with_its_count_and_fails(self):
        self.assertEqual(self.outcome.stdout.splitlines()[-1], "15 passed, 8 failed")
        self.assertEqual(self.outcome.returncode, 1)

    def test_junit_holds_every_verdict(self):
        suite = ElementTree.parse(self.junit).getroot().find("testsuite")
        self.assertEqual((suite.get("tests"), suite.get("failures")), ("23", "8"))
        cases = {case.get("classname") + "." + case.get("name"): case for case in suite.iter("testcase")}
        self.assertEqual(sorted(cases), sorted(EXPECTED))
        for name, (verdict, report) in EXPECTED.items():
            with self.subTest(name):
                failure = cases[name].find("failure")
                self.assertEqual(failure is None, verdict == "PASS")
                if report is not None:
                    self.assertEqual(failure.get("message"), report)
                    self.assertTrue(failure.text.startswith(report))

    def test_a_screenshot_is_the_frame_as_drawn(self):
        self.assertEqual(len(self.shots), 1, self.shots)
        image = Image.open(self.shots[0]).convert("RGB")
        self.assertEqual(image.size, (1280, 720))
        # The 32-pixel square centred on (100, 100), the clear colour around.
        self.assertEqual(image.getpixel((100, 100)), (0, 200, 0))
        self.assertEqual(image.getpixel((85, 115)), (0, 200, 0))
        self.assertEqual(image.getpixel((80, 100)), (35, 35, 50))
        self.assertEqual(image.getpixel((120, 100)), (35, 35, 50))

    def test_a_filter_runs_only_the_tests_it_names(self):
        run = test_game(self.game, "--filter", "WalkerTests.A")
        chosen = sorted(n for n in EXPECTED if "WalkerTests.A" in n)
        self.assertEqual(sorted(verdicts(run.stdout)), chosen)
        self.assertEqual(run.stdout.splitlines()[-1], f"{len(chosen)} passed, 0 failed")
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)

    def test_a_filter_that_names_none_fails(self):
        run = test_game(self.game, "--filter", "NoSuchTest")
        self.assertEqual(run.returncode, 1)
        self.assertIn("no [GameTest] method whose name holds 'NoSuchTest'", run.stderr)

    def test_the_game_itself_is_built_without_its_tests(self):
        run_dir = os.path.join(self.parent, "run")
        built = subprocess.run([os.path.join(PATHS.root, "scripts", "build-game"), self.game, run_dir,
                                PATHS.build_dir], capture_output=True, text=True)
        self.assertEqual(built.returncode, 0, built.stderr)
        with open(os.path.join(run_dir, "Game.dll"), "rb") as assembly:
            code = assembly.read()
        self.assertIn(b"Walker", code)
        self.assertNotIn(b"WalkerTests", code)


def main():
    global PATHS
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--build-dir", required=True)
    PATHS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
