#!/usr/bin/python3
"""The session of a new game, timed: `scripts/new-game` into a temporary
folder, then `scripts/run` on it in an X server of its own, until the
game's image is on the screen. Prints when each step ended, in ms from the
start of `scripts/run`, then closes the window.

    /usr/bin/python3 -B bench/new_game_session.py [BUILD_DIR]

With BUILD_DIR, `scripts/run` runs from that build (PELKO_BUILD_DIR)
instead of checking and building build/ first."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

from pelko_process import Pelko  # noqa: E402
from screen import near  # noqa: E402
from waiting import wait_until  # noqa: E402
from xsession import XSession  # noqa: E402

BALL_ORANGE = (240, 120, 30)  # scripts/new-game-template/assets/ball.png


def main():
    parent = tempfile.mkdtemp(prefix="pelko-session-")
    try:
        game = os.path.join(parent, "spinners")
        start = time.monotonic()
        subprocess.run([os.path.join(ROOT, "scripts", "new-game"), game], check=True, stdout=subprocess.DEVNULL)
        print(f"scripts/new-game: {1000 * (time.monotonic() - start):.0f} ms")

        session = XSession()
        try:
            environment = dict(os.environ, DISPLAY=session.name, SDL_AUDIODRIVER="dummy")
            if len(sys.argv) > 1:
                environment["PELKO_BUILD_DIR"] = sys.argv[1]
            start = time.monotonic()
            pelko = Pelko(parent, environment, [os.path.join(ROOT, "scripts", "run"), game])
            steps = [("set-up checked", r"setup: ready.*"),
                     ("pelko started (build checked, game compiled)", r"loading resource .*"),
                     ("window created", r"created sdl window")]
            after = 0
            for name, pattern in steps:
                if name == "set-up checked" and len(sys.argv) > 1:
                    continue
                after = pelko.wait_for_line("stdout", pattern, 600, after)
                print(f"{name}: {1000 * (time.monotonic() - start):.0f} ms")
            window = wait_until(lambda: session.find_window("spinners"), 20, "the game's window")

            def ball_shown():
                return near(session.screenshot(*session.geometry(window)), BALL_ORANGE, 12).sum() > 5000
            wait_until(ball_shown, 20, "the game's image", interval=0.005)
            print(f"the game's image on the screen: {1000 * (time.monotonic() - start):.0f} ms")
            session.request_close(window)
            pelko.wait_for_exit(20)
        finally:
            session.close()
    finally:
        shutil.rmtree(parent, ignore_errors=True)


if __name__ == "__main__":
    main()
