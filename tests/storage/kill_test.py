#!/usr/bin/python3
"""A save rewritten every frame while pelko is killed with SIGKILL at random
times: every later start finds the old save or the new one, whole. The save
is 4 MiB, each 4-byte word its generation, so a rewrite caught half-way
would show two generations or a short file."""

import argparse
import os
import random
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from pelko_process import Pelko  # noqa: E402
from xsession import XSession  # noqa: E402

PATHS = None
SAVE_SIZE = 4 * 1024 * 1024
ROUNDS = 12

GAME = """using System;
using Pelko;

// Rewrites save.dat every frame, each word of it the generation; at start
// says what it found.
[GameEntry]
public class Saver : Component
{
    const int Size = %d;
    int generation;
    byte[] bytes = new byte[Size];

    public override void OnAttached()
    {
        if (!Storage.Exists("save.dat"))
        {
            Log.Info("save: none");
            return;
        }
        byte[] found = Storage.ReadBytes("save.dat");
        if (found.Length != Size)
        {
            Log.Info("save: torn, " + found.Length + " bytes");
            return;
        }
        generation = BitConverter.ToInt32(found, 0);
        for (int at = 0; at < Size; at += 4)
        {
            if (BitConverter.ToInt32(found, at) != generation)
            {
                Log.Info("save: torn, generation " + generation + " and " + BitConverter.ToInt32(found, at));
                return;
            }
        }
        Log.Info("save: whole " + generation);
    }

    public override void Update(double deltaSeconds)
    {
        ++generation;
        byte[] word = BitConverter.GetBytes(generation);
        for (int at = 0; at < Size; at += 4)
            Buffer.BlockCopy(word, 0, bytes, at, 4);
        Storage.WriteBytes("save.dat", bytes);
    }
}
""" % SAVE_SIZE


def generation_on_disk(path):
    """The file's generation, or an AssertionError saying how it is torn."""
    with open(path, "rb") as file:
        data = file.read()
    assert len(data) == SAVE_SIZE, f"the save is {len(data)} bytes, not {SAVE_SIZE}"
    words = set(struct.unpack(f"<{SAVE_SIZE // 4}i", data))
    assert len(words) == 1, f"the save holds generations {sorted(words)[:5]}"
    return words.pop()


class KilledWhileSaving(unittest.TestCase):
    def setUp(self):
        self.parent = tempfile.mkdtemp(prefix="pelko-kill-")
        self.addCleanup(shutil.rmtree, self.parent, True)
        self.game = os.path.join(self.parent, "killed-save")
        os.makedirs(self.game)
        with open(os.path.join(self.game, "Game.cs"), "w") as file:
            file.write(GAME)
        self.run_dir = os.path.join(self.parent, "run")
        built = subprocess.run([os.path.join(PATHS.root, "scripts", "build-game"), self.game, self.run_dir,
                                PATHS.build_dir], capture_output=True, text=True, timeout=120)
        self.assertEqual(built.returncode, 0, built.stdout + built.stderr)
        self.data = os.path.join(self.parent, "data")
        self.x = XSession()
        self.addCleanup(self.x.close)

    def test_every_start_after_a_kill_finds_a_whole_save(self):
        environment = dict(self.x.environment(), XDG_DATA_HOME=self.data, SDL_AUDIODRIVER="dummy")
        save = os.path.join(self.data, "killed-save", "save.dat")
        random.seed(os.getpid())
        generations = []
        for round_number in range(ROUNDS + 1):
            pelko = Pelko(self.run_dir, environment)
            try:
                found = pelko.wait_for_line("stdout", r"save: .*", 60)
                line = pelko.stdout[found]
                if round_number == 0:
                    self.assertEqual(line, "save: none")
                else:
                    self.assertRegex(line, r"^save: whole \d+$", f"after kill {round_number}")
                    self.assertEqual(int(line.split()[-1]), generation_on_disk(save))
                    generations.append(int(line.split()[-1]))
                if round_number == ROUNDS:
                    break
                # Some frames in, a save is being written at any moment.
                pelko.wait_for_line("stdout", r"created sdl window", 60)
                time.sleep(random.uniform(0.3, 1.2))
                pelko.process.send_signal(signal.SIGKILL)
                pelko.process.wait(10)
                self.assertEqual(pelko.process.returncode, -signal.SIGKILL)
                generation_on_disk(save)
            finally:
                pelko.kill()
        leftovers = [name for name in os.listdir(os.path.dirname(save)) if name != "save.dat"]
        # A kill between making the new file and renaming it leaves that file
        # behind, hidden, and never in the save's place.
        self.assertTrue(all(name.startswith(".save.dat.new-") for name in leftovers), leftovers)
        # The saves went on between the kills: the kills met writes.
        self.assertGreater(len(set(generations)), ROUNDS // 2, generations)


def main():
    global PATHS
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--build-dir", required=True)
    PATHS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
