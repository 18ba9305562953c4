"""pelko as a separate process, started the way a user starts it: from a
directory that holds the program, its game assembly and the runtime's
directory, with nothing else of the build around it."""

import os
import re
import shutil
import subprocess
import tempfile
import threading
import time

from waiting import wait_until


class RunDirectory:
    """A fresh copy of the parts of the run directory that pelko uses.

    `assembly` is the Pelko.dll to put beside the program (with its
    Pelko.dll.mdb when there is one), or None for none; a game project's
    own Game.dll beside it comes along. `mono_libs` is "complete" (the runtime link and config.xml, as the
    build lays them), "config only" (config.xml without the runtime) or
    None (no mono-libs at all). The file game-folder of a game project's
    run directory comes along."""

    def __init__(self, run_dir, assembly, mono_libs="complete"):
        self.path = tempfile.mkdtemp(prefix="pelko-e2e-")
        try:
            shutil.copy2(os.path.join(run_dir, "pelko"), self.path)
            if assembly is not None:
                shutil.copy2(assembly, os.path.join(self.path, "Pelko.dll"))
                # Its debug symbols, which put file and line into stack traces.
                if os.path.exists(assembly + ".mdb"):
                    shutil.copy2(assembly + ".mdb", os.path.join(self.path, "Pelko.dll.mdb"))
                for name in ("Game.dll", "Game.dll.mdb"):
                    beside = os.path.join(os.path.dirname(assembly), name)
                    if os.path.exists(beside):
                        shutil.copy2(beside, self.path)
            if mono_libs is not None:
                self._copy_mono_libs(os.path.join(run_dir, "mono-libs"), mono_libs)
            # A game project's run directory names the game's folder.
            if os.path.exists(os.path.join(run_dir, "game-folder")):
                shutil.copy2(os.path.join(run_dir, "game-folder"), self.path)
        except BaseException:
            self.remove()
            raise

    def _copy_mono_libs(self, source, kind):
        target = os.path.join(self.path, "mono-libs")
        os.mkdir(target)
        shutil.copy2(os.path.join(source, "config.xml"), target)
        if kind == "complete":
            for name in os.listdir(source):
                if name == "config.xml":
                    continue
                entry = os.path.join(source, name)
                if os.path.islink(entry):
                    os.symlink(os.readlink(entry), os.path.join(target, name))
                elif os.path.isdir(entry):
                    shutil.copytree(entry, os.path.join(target, name), symlinks=True)
                else:
                    shutil.copy2(entry, target)
        elif kind != "config only":
            raise ValueError(f"unknown mono-libs kind {kind!r}")

    def remove(self):
        shutil.rmtree(self.path, ignore_errors=True)


class _Stream:
    """The lines one output stream of the process has written so far."""

    def __init__(self, pipe):
        self.lines = []
        self.changed = threading.Condition()
        self.closed = False
        self._thread = threading.Thread(target=self._read, args=(pipe,), daemon=True)
        self._thread.start()

    def _read(self, pipe):
        for raw in iter(pipe.readline, b""):
            with self.changed:
                self.lines.append(raw.decode("utf-8", "replace").rstrip("\n"))
                self.changed.notify_all()
        with self.changed:
            self.closed = True
            self.changed.notify_all()

    def snapshot(self):
        with self.changed:
            return list(self.lines)

    def join(self, seconds):
        self._thread.join(seconds)


class Pelko:
    """One running pelko; `stdout` and `stderr` collect its lines. It is
    started as `command` (by default the directory's pelko) from
    `directory`."""

    def __init__(self, directory, environment, command=None):
        self.directory = directory
        self.process = subprocess.Popen(
            command or [os.path.join(directory, "pelko")], cwd=directory, env=environment,
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self._out = _Stream(self.process.stdout)
        self._err = _Stream(self.process.stderr)
        self.started = time.monotonic()

    @property
    def stdout(self):
        return self._out.snapshot()

    @property
    def stderr(self):
        return self._err.snapshot()

    def running(self):
        return self.process.poll() is None

    def wait_for_line(self, stream, pattern, seconds, after=0):
        """Waits until line number `after` or a later one of stream "stdout"
        or "stderr" matches the regular expression in full; returns the
        index of that line. Fails at once if pelko ends first."""
        lines = self._out if stream == "stdout" else self._err
        expression = re.compile(pattern)

        def found():
            snapshot = lines.snapshot()
            for index in range(after, len(snapshot)):
                if expression.fullmatch(snapshot[index]):
                    return index + 1
            if lines.closed:
                raise AssertionError(
                    f"pelko's {stream} ended without a line matching {pattern!r}\n{self.report()}")
            return None
        try:
            return wait_until(found, seconds, f"a line matching {pattern!r} on {stream}") - 1
        except AssertionError as failure:
            if "timed out" in str(failure):
                raise AssertionError(f"{failure}\n{self.report()}") from None
            raise

    def wait_for_exit(self, seconds):
        """The exit status; fails (and stops pelko) if it is still running
        after `seconds`."""
        try:
            status = self.process.wait(seconds)
        except subprocess.TimeoutExpired:
            self.kill()
            raise AssertionError(f"pelko still ran {seconds} s later; stopped it\n{self.report()}") from None
        self._finish_reading()
        return status

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self._finish_reading()

    def _finish_reading(self):
        self._out.join(5)
        self._err.join(5)
        if not (self._out.closed and self._err.closed):
            return  # a child holds the pipes: the readers keep them
        self.process.stdout.close()
        self.process.stderr.close()

    def report(self):
        status = self.process.poll()
        out = "\n".join("    | " + line for line in self.stdout)
        err = "\n".join("    | " + line for line in self.stderr)
        return (f"pelko in {self.directory}, "
                f"{'running' if status is None else f'exit status {status}'}\n"
                f"  stdout:\n{out}\n  stderr:\n{err}")
