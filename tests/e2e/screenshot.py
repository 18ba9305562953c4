#!/usr/bin/python3
"""A screenshot of pelko as a user sees it: the program started from a fresh
copy of its run directory (no window layout from earlier runs) in an X
server of its own, its window saved after a few seconds (counted from a
line of its output, if one is named) and the keys and clicks asked for,
then closed the way a window manager closes it."""

import argparse
import os
import sys
import time

from PIL import Image
from Xlib import X, error

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from pelko_process import Pelko, RunDirectory  # noqa: E402
from xsession import XSession  # noqa: E402


def only_named_window(session):
    """The one mapped top-level window with a title, or None."""
    named = []
    for window in session.root.query_tree().children:
        try:
            if window.get_wm_name() and window.get_attributes().map_state == X.IsViewable:
                named.append(window)
        except error.BadWindow:
            continue
    return named[0] if len(named) == 1 else None


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--run-dir", required=True, help="the folder with pelko, Pelko.dll and mono-libs/")
    parser.add_argument("--output", required=True, help="the PNG to write")
    parser.add_argument("--seconds", type=float, default=4.0,
                        help="how long pelko runs before the keys and clicks, and then the shot")
    parser.add_argument("--wait-for", metavar="REGEX",
                        help="a line of pelko's standard output, matched in full, from which the seconds count "
                             "(such as a game's log line): the same moment of a game on a fast or a slow machine")
    parser.add_argument("--scale", type=float, default=0.5, help="the shot's size against the window's")
    parser.add_argument("--colours", type=int, default=64, help="the palette's size")
    parser.add_argument("--key", action="append", default=[],
                        help="a key (an X keysym name such as F2) pressed before the shot, in order with --click")
    parser.add_argument("--click", action="append", default=[],
                        help="a left click at X,Y in the window before the shot, after the keys")
    arguments = parser.parse_args()

    run_dir = os.path.abspath(arguments.run_dir)
    session = XSession()
    directory = None
    pelko = None
    try:
        directory = RunDirectory(run_dir, os.path.join(run_dir, "Pelko.dll"))
        environment = session.environment()
        environment["SDL_AUDIODRIVER"] = "dummy"
        pelko = Pelko(directory.path, environment)
        pelko.wait_for_line("stdout", "created sdl window", 30)
        if arguments.wait_for:
            pelko.wait_for_line("stdout", arguments.wait_for, 60)
        time.sleep(arguments.seconds)
        # A game names its window itself: then it is the one window there.
        window = session.find_window("pelko") or only_named_window(session)
        if window is None:
            raise SystemExit("screenshot: pelko's window is not on the screen")
        x, y, width, height = session.geometry(window)
        for name in arguments.key:
            session.type_key(name)
            time.sleep(0.3)
        for spot in arguments.click:
            click_x, click_y = (int(value) for value in spot.split(","))
            session.click(x + click_x, y + click_y)
            time.sleep(0.3)
        if arguments.click:
            # Off the window, so that the shot shows no item under the
            # pointer as hovered.
            session.move_mouse(x + width + 10, y + height + 10)
        if arguments.key or arguments.click:
            time.sleep(1.0)
        shot = Image.fromarray(session.screenshot(x, y, width, height))
        session.request_close(window)
        status = pelko.wait_for_exit(20)
        if status != 0:
            raise SystemExit(f"screenshot: pelko ended with status {status}\n{pelko.report()}")
        small = shot.resize((int(width * arguments.scale), int(height * arguments.scale)), Image.LANCZOS)
        small = small.quantize(colors=arguments.colours, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
        small.save(arguments.output, optimize=True)
        print(f"screenshot: {arguments.output}, {small.width} x {small.height}, "
              f"{os.path.getsize(arguments.output)} bytes")
    finally:
        if pelko is not None:
            pelko.kill()
        if directory is not None:
            directory.remove()
        session.close()


if __name__ == "__main__":
    main()
