#!/usr/bin/python3
"""pelko end to end with game code that gets stuck or fails on a thread of
its own: the watchdog interrupts a stuck update, SIGTERM ends a stuck
pelko, and a game thread's exception shows in "ERROR"."""

import argparse
import os
import re
import signal
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import e2e_test  # noqa: E402
from e2e_test import FULL_RUN, MANAGED_FAILURE, UserSession, pelko_environment, resource_lines  # noqa: E402
from pelko_process import Pelko  # noqa: E402
from screen import close_button  # noqa: E402

INTERRUPTED = r"the game's code on the main thread has not returned for 1 s: interrupting it"
ABORTED = re.escape("System.Threading.ThreadAbortException: Thread was being aborted.")
STUCK_AT = r"  at Pelko\.ExampleComponent\.Update \(System\.Double deltaSeconds\) \[0x[0-9a-f]+\] " \
           r"in tests/e2e/fixtures/StuckOnceExampleComponent\.cs:\d+ ?"
THREAD_FAILURE = [r"Catched exception: unhandled exception on thread \d+ 'e2e worker'",
                  r"    at src/guard/ThreadFailures\.cpp:\d+ in raisePending"]
THREAD_THROWN = re.escape("System.InvalidOperationException: the e2e game thread fails")
THREAD_THROWN_AT = r"  at Pelko\.ExampleComponent\.Work \(\) \[0x[0-9a-f]+\] " \
                   r"in tests/e2e/fixtures/ThreadThrowsExampleComponent\.cs:\d+ ?"


def variant(name):
    return os.path.join(e2e_test.PATHS.variants, name, "Pelko.dll")


class StuckAndFailingGames(UserSession):
    watchdog_seconds = "1"

    def start_again(self):
        environment = pelko_environment(self.session)
        environment["PELKO_WATCHDOG_SECONDS"] = self.watchdog_seconds
        self.pelko = Pelko(self.run_dir.path, environment)
        self.addCleanup(self.pelko.kill)
        return self.pelko

    def managed_report(self, first_line):
        """The managed exception's lines on standard error from `first_line`
        (its type and message) up to the engine's report after it; returns
        them and where the engine's report starts."""
        start = self.wait_for_report(MANAGED_FAILURE, first_line)
        return self.pelko.stderr[first_line:start], start

    def test_a_stuck_update_becomes_error_and_the_game_goes_on_after_it_is_closed(self):
        window = self.open_window(variant("stuck_once"))
        interrupted = self.pelko.wait_for_line("stderr", INTERRUPTED, 10)
        thrown = self.pelko.wait_for_line("stderr", ABORTED, 5, interrupted)
        described, start = self.managed_report(thrown)
        self.assertRegex(described[1], f"^{STUCK_AT}$", "the stack shows where the update was stuck")
        self.assertEqual(self.pelko.stderr[thrown - 1], "Unhandled Exception:", self.pelko.report())

        bar, text = self.assert_error_window(self.pelko.stderr[start:start + 2] + [""] + described)
        self.assertIn("ThreadAbortException", text.replace(" ", ""), text)
        self.click(*close_button(bar))
        # The game goes on: the turtle turns, and nothing fails again.
        _, (step,) = self.wait_for_screen(self.seen_heading, 5, "the turtle back after ERROR closed")
        self.wait_for_turn(step)
        self.assertEqual(len(self.pelko.stderr), start + 2, f"one failure only\n{self.pelko.report()}")

        self.session.request_close(window)
        self.assertEqual(self.pelko.wait_for_exit(10), 0, self.pelko.report())
        self.assert_stdout(FULL_RUN)

    def test_stopping_signals_end_a_stuck_pelko_with_their_status(self):
        # The watchdog waits longer than the test: the update stays stuck.
        self.watchdog_seconds = "600"
        cases = [("SIGTERM", [signal.SIGTERM], 143, "the frame loop hasn't ended 3 s after SIGTERM: "
                  "ending with status 143", (2.5, 6.0)),
                 ("SIGINT twice", [signal.SIGINT, signal.SIGINT], 130, "second SIGINT: ending with status 130",
                  (0.0, 2.0))]
        for name, signals, status, line, (shortest, longest) in cases:
            with self.subTest(name):
                self.open_window(variant("stuck"))
                # Stuck in its first update, with the window up.
                time.sleep(1)
                self.assertTrue(self.pelko.running(), self.pelko.report())
                sent = time.monotonic()
                for number in signals:
                    self.pelko.process.send_signal(number)
                    time.sleep(0.2)
                self.assertEqual(self.pelko.wait_for_exit(longest), status, self.pelko.report())
                took = time.monotonic() - sent
                self.assertGreaterEqual(took, shortest, f"pelko ended {took:.1f} s after the signal")
                self.assertEqual(self.pelko.stderr, [line], self.pelko.report())
                self.doCleanups()

    def test_sigterm_ends_a_running_game_as_closing_its_window_does(self):
        self.open_window(os.path.join(e2e_test.PATHS.run_dir, "Pelko.dll"))
        self.wait_for_screen(self.seen_heading, 5, "the turtle")
        self.pelko.process.send_signal(signal.SIGTERM)
        self.assertEqual(self.pelko.wait_for_exit(10), 0, self.pelko.report())
        self.assert_stdout(FULL_RUN)
        self.assertEqual(self.pelko.stderr, [], self.pelko.report())

    def test_an_exception_on_a_game_thread_shows_in_error_and_the_game_pauses(self):
        window = self.open_window(variant("thread_throws"))
        thrown = self.pelko.wait_for_line("stderr", THREAD_THROWN, 10)
        described, start = self.thread_report(thrown)
        self.assertRegex(described[1], f"^{THREAD_THROWN_AT}$", "the thread's stack names the C# file and line")
        # The runtime's own frames run wider than the window: the lines up to
        # the game's frame.
        self.assert_error_window(self.pelko.stderr[start:start + 2] + [""] + described[:2])
        time.sleep(0.5)
        self.assertTrue(self.pelko.running(), self.pelko.report())

        # The game pauses while ERROR is up.
        self.assertIsNone(self.heading(self.screen()), "the turtle is drawn while ERROR is shown")
        self.session.request_close(window)
        self.assertEqual(self.pelko.wait_for_exit(10), 0, self.pelko.report())
        self.assert_stdout(FULL_RUN)

    def thread_report(self, first_line):
        start = self.wait_for_report(THREAD_FAILURE, first_line)
        return self.pelko.stderr[first_line:start], start


def load_tests(loader, tests, pattern):
    """This file's tests only, not the ones of the session they build on."""
    names = sorted(name for name in vars(StuckAndFailingGames) if name.startswith("test_"))
    return unittest.TestSuite(StuckAndFailingGames(name) for name in names)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--run-dir", required=True)
    parser.add_argument("--variants", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--artifacts", required=True)
    e2e_test.PATHS, rest = parser.parse_known_args()
    e2e_test.PATHS.imgui_has_dock = False
    e2e_test.RESOURCE_LINES[:] = resource_lines(e2e_test.PATHS.assets)
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()
