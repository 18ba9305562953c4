#!/usr/bin/python3
"""Frame pacing of a game sharing one core with what runs beside it: the
breakout sample for SECONDS seconds, its frames' presents timed by the
present probe (bench/present_probe.cpp, preloaded into pelko), three ways
in turns: pelko alone (started in its run directory), pelko beside the
watcher of `scripts/run` (scripts/watch-game on the sample's folder), and,
with --old-watcher SCRIPT, pelko beside another watcher script that takes
pelko's PID as its fourth argument (such as an older scripts/watch-game).
pelko and the watcher run on one core (taskset -c CORE); Xvfb runs where
the system puts it.

    /usr/bin/python3 -B bench/frame_pacing.py BUILD_DIR [--seconds 25] [--core 3] [--rounds 1]
        [--old-watcher SCRIPT]

It prints, per way, the frames over 17.2 ms, the 99th percentile of the
frame times and the CPU time the watcher's processes took."""

import argparse
import os
import statistics
import struct
import subprocess
import sys
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

from xsession import XSession  # noqa: E402

RECORD = struct.Struct("<Qqqq")
BUDGET_MS = 17.2


def tree_cpu_seconds(pid):
    """User and system time of a process and its waited-for children."""
    try:
        with open(f"/proc/{pid}/stat") as file:
            fields = file.read().rsplit(")", 1)[1].split()
    except OSError:
        return 0.0
    ticks = sum(int(fields[i]) for i in (11, 12, 13, 14))
    return ticks / os.sysconf("SC_CLK_TCK")


def one_run(build_dir, core, seconds, watcher):
    run_dir = os.path.join(build_dir, "samples", "breakout")
    game = os.path.join(ROOT, "samples", "breakout")
    session = XSession()
    reader, writer = os.pipe()
    try:
        env = dict(session.environment(), SDL_AUDIODRIVER="dummy",
                   LD_PRELOAD=os.path.join(build_dir, "bench", "libpelko_present_probe.so"),
                   PELKO_PRESENT_PROBE_FD=str(writer))
        pelko = subprocess.Popen(["taskset", "-c", str(core), "./pelko"], cwd=run_dir, env=env,
                                 pass_fds=(writer,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(writer)
        beside = None
        if watcher == "scripts/run":
            beside = subprocess.Popen(["taskset", "-c", str(core), os.path.join(ROOT, "scripts", "watch-game"),
                                       game, run_dir, build_dir], stdin=subprocess.PIPE,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        elif watcher is not None:
            beside = subprocess.Popen(["taskset", "-c", str(core), watcher, game, run_dir, build_dir,
                                       str(pelko.pid)], stdin=subprocess.DEVNULL,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        presents = []
        stop = time.monotonic() + 3 + seconds
        with os.fdopen(reader, "rb") as stream:
            while time.monotonic() < stop:
                chunk = stream.read(RECORD.size)
                if len(chunk) < RECORD.size:
                    break
                presents.append(RECORD.unpack(chunk)[1])
            cpu = tree_cpu_seconds(beside.pid) if beside else 0.0
            pelko.terminate()
            pelko.wait(20)
        if beside is not None:
            if beside.stdin:
                beside.stdin.close()
            try:
                beside.wait(10)
            except subprocess.TimeoutExpired:
                beside.kill()
        # The first three seconds are start-up.
        start = presents[0] + 3_000_000_000
        times = [(b - a) / 1e6 for a, b in zip(presents, presents[1:]) if a >= start]
        return times, cpu
    finally:
        session.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("build_dir")
    parser.add_argument("--seconds", type=float, default=25)
    parser.add_argument("--core", type=int, default=3)
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("--old-watcher")
    arguments = parser.parse_args()
    build_dir = os.path.abspath(arguments.build_dir)
    ways = [("pelko alone", None), ("beside scripts/run's watcher", "scripts/run")]
    if arguments.old_watcher:
        ways.append(("beside " + arguments.old_watcher, arguments.old_watcher))
    for _ in range(arguments.rounds):
        for name, watcher in ways:
            times, cpu = one_run(build_dir, arguments.core, arguments.seconds, watcher)
            ordered = sorted(times)
            over = sum(1 for t in times if t > BUDGET_MS)
            print(f"{name}: {len(times)} frames in {arguments.seconds:.0f} s, {over} over {BUDGET_MS} ms, "
                  f"p99 {ordered[int(len(ordered) * 0.99)]:.1f} ms, median {statistics.median(times):.1f} ms; "
                  f"the watcher's CPU {cpu:.2f} s", flush=True)


if __name__ == "__main__":
    main()
