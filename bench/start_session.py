#!/usr/bin/python3
"""How long a start takes to pelko's window ("created sdl window" on its
standard output), in an X server of its own: pelko's own game started
directly from BUILD_DIR/bin, a game folder started with `scripts/run DIR`
unchanged since its last run, and the same after one of its C# files was
saved (so that it compiles). Alternating runs; medians and the ratios to
pelko's own start.

    /usr/bin/python3 -B bench/start_session.py BUILD_DIR [RUNS]

scripts/run builds into the build folder of its checkout (build/, or
build-docking/), which BUILD_DIR should be."""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

from pelko_process import Pelko  # noqa: E402
from xsession import XSession  # noqa: E402


def to_window(command, cwd, env):
    start = time.monotonic()
    pelko = Pelko(cwd, env, command)
    try:
        pelko.wait_for_line("stdout", "created sdl window", 120)
        return (time.monotonic() - start) * 1000
    finally:
        pelko.kill()


def main():
    build_dir = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    parent = tempfile.mkdtemp(prefix="pelko-start-")
    session = XSession()
    try:
        game = os.path.join(parent, "started")
        env = dict(session.environment(), SDL_AUDIODRIVER="dummy")
        env.pop("PELKO_BUILD_DIR", None)
        subprocess.run([os.path.join(ROOT, "scripts", "new-game"), game], env=env, check=True,
                       capture_output=True)
        run = [os.path.join(ROOT, "scripts", "run"), game]
        to_window(run, parent, env)  # the first build of the game
        run_dir = subprocess.run([os.path.join(ROOT, "scripts", "run"), "--build-only", game], env=env,
                                 check=True, capture_output=True, text=True).stdout.strip()
        times = {"pelko's own game, directly": [], "the game, pelko started directly in its run directory": [],
                 "scripts/run DIR, unchanged": [], "scripts/run DIR, a .cs saved": []}
        for i in range(runs):
            times["pelko's own game, directly"].append(
                to_window([os.path.join(build_dir, "bin", "pelko")], os.path.join(build_dir, "bin"), env))
            times["the game, pelko started directly in its run directory"].append(
                to_window([os.path.join(run_dir, "pelko")], run_dir, env))
            times["scripts/run DIR, unchanged"].append(to_window(run, parent, env))
            with open(os.path.join(game, "Game.cs"), "a") as file:
                file.write(f"// saved {i}\n")
            times["scripts/run DIR, a .cs saved"].append(to_window(run, parent, env))
        own = statistics.median(times["pelko's own game, directly"])
        for what, found in times.items():
            median = statistics.median(found)
            print(f"{what}: median {median:.0f} ms over {len(found)} "
                  f"(min {min(found):.0f}, max {max(found):.0f}), {median / own:.2f} x pelko's own")
    finally:
        session.close()
        shutil.rmtree(parent, True)


if __name__ == "__main__":
    main()
