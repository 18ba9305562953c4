#!/usr/bin/python3
"""What a game's own tests and a played session cost, in X servers of their
own, with the build in BUILD_DIR:

    /usr/bin/python3 -B bench/game_tests_session.py BUILD_DIR [SECONDS]

- a test: a new game (scripts/new-game) with 20 tests that each step 60
  frames, run by scripts/test-game; each test's time, as its PASS line gives
  it, holds the set-up of its fresh scene and its frames;
- a replay: the breakout sample played for SECONDS (10) with keys pressed,
  recorded with `scripts/run DIR --record`, then played back with
  `--replay`, from pelko's window to its "replay: played N frames" line,
  against the session's length (the sum of its frames' times);
- the same session played back inside a test (GameTest.Replay), stepped as
  fast as the machine goes."""

import contextlib
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

from pelko_process import Pelko  # noqa: E402
from waiting import wait_until  # noqa: E402
from xsession import XSession  # noqa: E402

STEPPING_TESTS = """using Pelko;
using Pelko.Testing;

public class SteppingTests
{
%s
}
"""
STEPPING_TEST = """    [GameTest]
    public void Steps60Frames%02d()
    {
        GameTest.Step(60);
        Assert.True(Time.FrameCount >= 60);
    }
"""
REPLAYING_TESTS = """using Pelko;
using Pelko.Testing;

public class ReplayingTests
{
    [GameTest]
    public void ReplaysThePlayedSession()
    {
        GameTest.Replay(%s);
    }
}
"""


def test_times(game, env):
    """Each test's milliseconds from scripts/test-game's PASS lines."""
    ran = subprocess.run([os.path.join(ROOT, "scripts", "test-game"), game], env=env, capture_output=True,
                         text=True)
    times = [int(found) for found in re.findall(r"^PASS \S+ \((\d+) ms\)$", ran.stdout, re.M)]
    if ran.returncode != 0 or not times:
        sys.exit(f"game_tests_session: the tests of '{game}' failed:\n{ran.stdout}{ran.stderr}")
    return times


@contextlib.contextmanager
def game_window(game, env, *arguments):
    """`scripts/run GAME ARGUMENTS` in an X server of its own, once its window
    is up: the session and pelko, both ended after."""
    session = XSession()
    try:
        pelko = Pelko(os.path.dirname(game), dict(env, DISPLAY=session.name),
                      [os.path.join(ROOT, "scripts", "run"), game, *arguments])
        try:
            pelko.wait_for_line("stdout", "created sdl window", 120)
            yield session, pelko
        finally:
            pelko.kill()
    finally:
        session.close()


def record(game, session_file, seconds, env):
    with game_window(game, env, "--record", session_file) as (session, pelko):
        window = wait_until(lambda: session.find_window("pelko"), 30, "the game's window")
        session.type_key("space")
        end = time.monotonic() + seconds
        keys = ("Left", "Right")
        while time.monotonic() < end:
            key = keys[int(time.monotonic() * 2) % 2]
            session.key(key, True)
            time.sleep(0.4)
            session.key(key, False)
            time.sleep(0.1)
        session.request_close(window)
        if pelko.wait_for_exit(30) != 0:
            sys.exit("game_tests_session: the recorded game failed:\n" + pelko.report())


def replay_seconds(game, session_file, frames, env):
    """From pelko's window to the end of the replay, in seconds."""
    with game_window(game, env, "--replay", session_file) as (_, pelko):
        start = time.monotonic()
        pelko.wait_for_line("stdout", rf"replay: played {frames} frames of '.*'", 600)
        return time.monotonic() - start


def main():
    build_dir = os.path.abspath(sys.argv[1])
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10.0
    parent = tempfile.mkdtemp(prefix="pelko-game-tests-")
    env = dict(os.environ, PELKO_BUILD_DIR=build_dir, SDL_AUDIODRIVER="dummy")
    try:
        stepped = os.path.join(parent, "stepped")
        subprocess.run([os.path.join(ROOT, "scripts", "new-game"), stepped], env=env, check=True,
                       capture_output=True)
        with open(os.path.join(stepped, "tests", "SteppingTests.cs"), "w") as file:
            file.write(STEPPING_TESTS % "\n".join(STEPPING_TEST % i for i in range(20)))
        times = test_times(stepped, env)
        print(f"a test (a fresh scene and 60 frames): median {statistics.median(times):.0f} ms over "
              f"{len(times)} (min {min(times)}, max {max(times)}; the first {times[0]})")

        game = os.path.join(parent, "breakout")
        shutil.copytree(os.path.join(ROOT, "samples", "breakout"), game,
                        ignore=shutil.ignore_patterns(".pelko", "tests"))
        session_file = os.path.join(parent, "played.session")
        record(game, session_file, seconds, env)
        with open(session_file) as file:
            frame_times = [float(line.split()[1]) for line in file if line.startswith("frame ")]
        length = sum(frame_times)
        replayed = replay_seconds(game, session_file, len(frame_times), env)
        print(f"a session of {len(frame_times)} frames, {length:.2f} s played: replayed by scripts/run in "
              f"{replayed:.2f} s, {replayed / length:.2f} x its length")

        os.makedirs(os.path.join(game, "tests"))
        with open(os.path.join(game, "tests", "ReplayingTests.cs"), "w") as file:
            file.write(REPLAYING_TESTS % ('"' + session_file + '"'))
        in_test = test_times(game, env)[0] / 1000
        print(f"the same session replayed in a test (GameTest.Replay): {in_test:.2f} s, "
              f"{in_test / length:.2f} x its length")
    finally:
        shutil.rmtree(parent, True)


if __name__ == "__main__":
    main()
