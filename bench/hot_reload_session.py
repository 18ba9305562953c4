#!/usr/bin/python3
"""The edit-and-see loop, timed: a game folder in a temporary directory run
with `scripts/run` in an X server of its own, then a C# file of it saved
again and again. For each game it prints the first build (from the start
of `scripts/run` to the game's first frame) and, apart, the reloads: from
a file's save to the first frame of the reloaded game, with the part that
pelko's own reload took ("reloaded game in N ms"), and the compile alone
(mcs as scripts/build-game runs it, beside the running game) with the
ratio of the two, and the same compile made warm by the watcher's compile
server.

    /usr/bin/python3 -B bench/hot_reload_session.py BUILD_DIR [--one-core]

The games are the turtles and breakout samples and a game of 10,000 game
objects with sprites; a reload carries each one's scene over. --one-core
runs everything on one core (taskset -c 0)."""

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
from xsession import XSession  # noqa: E402

RELOADS = 5
PROBE = "if (!firstFrameLogged) { firstFrameLogged = true; Pelko.Log.Info(\"first frame of build BUILD\"); }"

CROWD = """using Pelko;

[GameEntry]
public class Crowd : Component
{
    public override void OnAttached()
    {
        Screen.Title = "crowd";
        for (int i = 1; i < 10000; i++)
        {
            GameObject thing = GameObject.Create();
            thing.Transform.Position = new Vector2(i % 100 * 12, i / 100 * 7);
            thing.AddComponent<SpriteRenderer>().Texture = "ball.png";
        }
    }

    [System.NonSerialized] bool firstFrameLogged;

    public override void Update(double deltaSeconds)
    {
        PROBE
    }
}
"""


def sample(name):
    """A copy of the sample `name` with the probe in its ExampleComponent's
    Update; the probe's flag is [NonSerialized], so that each build's first
    frame logs although a reload carries the component over."""
    def make(folder):
        shutil.copytree(os.path.join(ROOT, "samples", name), folder)
        path = os.path.join(folder, "ExampleComponent.cs")
        with open(path) as file:
            code = file.read()
        signature = "public override void Update(double deltaSeconds)\n        {"
        assert code.count(signature) == 1, f"the {name} ExampleComponent.Update is where the probe goes"
        code = code.replace(signature, "[System.NonSerialized] bool firstFrameLogged;\n\n        " + signature +
                            "\n            PROBE")
        return path, code
    return make


def crowd(folder):
    made = subprocess.run([os.path.join(ROOT, "scripts", "new-game"), folder], capture_output=True, text=True)
    assert made.returncode == 0, made.stderr
    return os.path.join(folder, "Game.cs"), CROWD


def save(path, code, build):
    with open(path + ".saving", "w") as file:
        file.write(code.replace("PROBE", PROBE.replace("BUILD", str(build))))
    os.replace(path + ".saving", path)


def session(name, make, build_dir, prefix):
    parent = tempfile.mkdtemp(prefix="pelko-reload-bench-")
    xsession = XSession()
    try:
        path, code = make(os.path.join(parent, name))
        save(path, code, 0)
        environment = dict(os.environ, DISPLAY=xsession.name, SDL_AUDIODRIVER="dummy", PELKO_BUILD_DIR=build_dir)
        start = time.monotonic()
        pelko = Pelko(parent, environment, prefix + [os.path.join(ROOT, "scripts", "run"), os.path.join(parent, name)])
        at = pelko.wait_for_line("stdout", "first frame of build 0", 120)
        first = 1000 * (time.monotonic() - start)
        totals, own = [], []
        for build in range(1, RELOADS + 1):
            time.sleep(0.5)
            saved = time.monotonic()
            save(path, code, build)
            at = pelko.wait_for_line("stdout", f"first frame of build {build}", 60, at)
            totals.append(1000 * (time.monotonic() - saved))
            reloaded = [line for line in pelko.stdout[:at] if line.startswith("reloaded game in ")][-1]
            own.append(int(re.search(r"(\d+) ms", reloaded).group(1)))
        # The compile alone, as scripts/build-game runs it, beside the
        # running game as the reloads had it.
        folder = os.path.join(parent, name)
        # The game's sources as scripts/build-game finds them: its tests/
        # are compiled for scripts/test-game alone.
        sources = sorted(path for path in (os.path.relpath(os.path.join(where, file), folder)
                                           for where, _, files in os.walk(folder) if "/." not in where
                                           for file in files if file.endswith(".cs"))
                         if not path.startswith(("tests/", "bin/", "obj/")))
        compiles = []
        for _ in range(RELOADS):
            started = time.monotonic()
            subprocess.run(prefix + ["mcs", "-nologo", "-target:library", "-optimize+", "-debug+", "-unsafe+",
                                     "-r:" + os.path.join(build_dir, "api", "Pelko.dll"),
                                     "-out:" + os.path.join(parent, "compile-alone.dll")] + sources,
                           cwd=folder, check=True, capture_output=True)
            compiles.append(1000 * (time.monotonic() - started))
        warm = warm_compiles(prefix, build_dir, folder, sources, os.path.join(parent, "compile-alone.dll"))
        pelko.kill()
        print(f"{name}: first build to first frame {first:.0f} ms; save to first reloaded frame: median "
              f"{statistics.median(totals):.0f} ms, max {max(totals):.0f} ms over {RELOADS}; "
              f"of that pelko's reload: median {statistics.median(own):.0f} ms; the compile alone: median "
              f"{statistics.median(compiles):.0f} ms, {statistics.median(totals) / statistics.median(compiles):.2f} "
              f"x of it; a warm compile, as the watcher's server makes it: median {statistics.median(warm):.0f} ms")
    finally:
        xsession.close()
        shutil.rmtree(parent, ignore_errors=True)


def warm_compiles(prefix, build_dir, folder, sources, output):
    """The same compile made by the watcher's compile server, once to warm
    it up and then RELOADS times: ms each."""
    server = subprocess.Popen(prefix + ["mono", os.path.join(build_dir, "bin", "pelko-compile-server.exe")],
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    request = b"".join(field.encode() + b"\0" for field in [
        folder, "-nologo", "-target:library", "-optimize+", "-debug+", "-unsafe+",
        "-r:" + os.path.join(build_dir, "api", "Pelko.dll"), "-out:" + output, *sources]) + b"\0"
    times = []
    try:
        for _ in range(RELOADS + 1):
            started = time.monotonic()
            server.stdin.write(request)
            server.stdin.flush()
            while not server.stdout.readline().startswith(b"\x1e"):
                pass
            times.append(1000 * (time.monotonic() - started))
    finally:
        server.stdin.close()
        server.wait(10)
    return times[1:]


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build_dir = os.path.abspath(sys.argv[1])
    prefix = ["taskset", "-c", "0"] if "--one-core" in sys.argv[2:] else []
    print(f"on {'one core' if prefix else f'{os.cpu_count()} cores'}:")
    session("turtles", sample("turtles"), build_dir, prefix)
    session("breakout", sample("breakout"), build_dir, prefix)
    session("crowd", crowd, build_dir, prefix)


if __name__ == "__main__":
    main()
