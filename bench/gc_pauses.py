#!/usr/bin/python3
"""The stop-the-world time of the runtime's minor collections in a running
game, with pelko's watchdog on (its default limit) and off
(PELKO_WATCHDOG_SECONDS=0), in alternating runs of bench/gc_pauses under an
X server of its own:

    /usr/bin/python3 -B bench/gc_pauses.py BUILD_DIR [RUNS] [--core N]

Each run prints the median and the 90th percentile of its collections'
"stw" times from MONO_LOG_MASK=gc; the last line gives the medians over all
runs and their difference."""

import os
import re
import statistics
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PAUSE = re.compile(r"GC_MINOR: .*? stw ([0-9.]+)ms")


def pauses(build_dir, watchdog, core):
    env = dict(os.environ, PELKO_BUILD_DIR=build_dir, SDL_AUDIODRIVER="dummy", MONO_LOG_LEVEL="debug",
               MONO_LOG_MASK="gc")
    env.pop("DISPLAY", None)
    if not watchdog:
        env["PELKO_WATCHDOG_SECONDS"] = "0"
    command = [os.path.join(ROOT, "scripts", "run"), os.path.join(ROOT, "bench", "gc_pauses")]
    if core is not None:
        command = ["taskset", "-c", str(core)] + command
    done = subprocess.run(command, env=env, capture_output=True, text=True, timeout=120)
    found = [float(m.group(1)) for m in PAUSE.finditer(done.stdout + done.stderr)]
    if not found:
        raise SystemExit(f"no GC_MINOR lines; pelko said:\n{done.stdout[-2000:]}\n{done.stderr[-2000:]}")
    return found


def main():
    arguments = [a for a in sys.argv[1:]]
    core = None
    if "--core" in arguments:
        at = arguments.index("--core")
        core = int(arguments[at + 1])
        del arguments[at:at + 2]
    build_dir = os.path.abspath(arguments[0])
    runs = int(arguments[1]) if len(arguments) > 1 else 3
    every = {True: [], False: []}
    for _ in range(runs):
        for watchdog in (True, False):
            found = pauses(build_dir, watchdog, core)
            every[watchdog] += found
            found.sort()
            print(f"watchdog {'on ' if watchdog else 'off'}: {len(found)} minor collections, "
                  f"stw median {statistics.median(found):.3f} ms, p90 {found[int(len(found) * 0.9)]:.3f} ms")
    on, off = statistics.median(every[True]), statistics.median(every[False])
    print(f"minor collections' stw median: watchdog on {on:.3f} ms, off {off:.3f} ms, difference {on - off:+.3f} ms")


if __name__ == "__main__":
    main()
