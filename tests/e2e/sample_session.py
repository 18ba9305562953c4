"""What the end-to-end tests of a sample share: the sample started from a
fresh copy of its run directory in an X server of its own, without sound,
screenshots of its window, and the last of them kept when a test ends."""

import argparse
import os
import sys
import unittest

from PIL import Image

from pelko_process import Pelko, RunDirectory
from xsession import XSession


class SampleTestCase(unittest.TestCase):
    """Set `sample` to the name the kept screenshots begin with. A test sets
    `self.origin` to the window's geometry before it takes a screenshot."""

    paths = None  # the command line's directories, set by run_sample_tests()
    sample = None

    def setUp(self):
        self.session = XSession()
        self.addCleanup(self.session.close)
        self.run_dir = RunDirectory(self.paths.run_dir, os.path.join(self.paths.run_dir, "Pelko.dll"))
        self.addCleanup(self.run_dir.remove)
        environment = self.session.environment()
        environment["SDL_AUDIODRIVER"] = "dummy"
        self.pelko = Pelko(self.run_dir.path, environment)
        self.addCleanup(self.pelko.kill)
        self.last_image = None
        self.addCleanup(self.keep_last_screen)

    def keep_last_screen(self):
        if self.last_image is None:
            return
        os.makedirs(self.paths.artifacts, exist_ok=True)
        name = f"{self.sample}_{self._testMethodName}.png"
        Image.fromarray(self.last_image).save(os.path.join(self.paths.artifacts, name))

    def screen(self):
        x, y, width, height = self.origin
        self.last_image = self.session.screenshot(x, y, width, height)
        return self.last_image

    def at(self, x, y):
        """The screen's point for the window's point (x, y)."""
        return self.origin[0] + x, self.origin[1] + y


def run_sample_tests(description):
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--run-dir", required=True, help="the sample's run directory (pelko, Pelko.dll, Game.dll, mono-libs)")
    parser.add_argument("--artifacts", required=True, help="where the last screenshot of each test is kept")
    SampleTestCase.paths, rest = parser.parse_known_args()
    unittest.main(module="__main__", argv=[sys.argv[0], *rest], verbosity=2)
