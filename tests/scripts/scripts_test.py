#!/usr/bin/python3
"""The scripts a game programmer runs, as they run them: scripts/new-game
with awkward folder names, the game build (links, digit separators),
scripts/watch-game on a game folder as saves, checkouts and renames come,
with the compile server it keeps warm,
scripts/run's start-up stamps on this build, two pelkos of one game folder,
scripts/screenshot of a game folder and a build folder of another CMake
generator. pelko itself runs under Xvfb where a case needs it."""

import argparse
import hashlib
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

import numpy
from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from pelko_process import Pelko  # noqa: E402
from waiting import wait_until  # noqa: E402

PATHS = None  # the command line's paths, set by main()


def script(name):
    return os.path.join(PATHS.root, "scripts", name)


def environment(**extra):
    env = dict(os.environ, PELKO_BUILD_DIR=PATHS.build_dir, SDL_AUDIODRIVER="dummy", **extra)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    return env


def run(command, env=None, **options):
    return subprocess.run(command, env=env or environment(), capture_output=True, text=True, timeout=240,
                          **options)


class Folder(unittest.TestCase):
    def setUp(self):
        self.parent = tempfile.mkdtemp(prefix="pelko-scripts-")
        self.addCleanup(shutil.rmtree, self.parent, True)

    def new_game(self, name):
        path = os.path.join(self.parent, name)
        made = run([script("new-game"), path], cwd=self.parent)
        self.assertEqual(made.returncode, 0, made.stdout + made.stderr)
        return path

    def write(self, game, relative, text):
        path = os.path.join(game, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path + ".saving", "w") as file:
            file.write(text)
        os.replace(path + ".saving", path)

    def build_only(self, game, env=None):
        return run([script("run"), "--build-only", game], env=env, cwd=self.parent)


class NewGame(Folder):
    def test_a_folder_name_is_the_title_as_it_is_and_compiles(self):
        for name, title in [("R&D", "R&D"), ("back\\slash", "back\\\\slash"), ('say "hi"', 'say \\"hi\\"'),
                            ("a&b\\&c", "a&b\\\\&c"), ("dollar $1 & ${x}", "dollar $1 & ${x}")]:
            with self.subTest(name=name):
                game = self.new_game(name)
                with open(os.path.join(game, "Game.cs")) as file:
                    self.assertIn(f'Screen.Title = "{title}";', file.read())
                with open(os.path.join(game, "README.md")) as file:
                    self.assertIn(name, file.read())
                built = self.build_only(game)
                self.assertEqual(built.returncode, 0, built.stderr)
                self.assertTrue(os.path.isfile(os.path.join(built.stdout.strip(), "Game.dll")))

    def test_a_name_that_is_an_option_or_holds_a_line_break_is_refused_by_both(self):
        for name, says in [("-rf", "can't start with '-'"), ("--help", "can't start with '-'"),
                           ("line\nbreak", "can't hold a line break")]:
            with self.subTest(name=name):
                made = run([script("new-game"), name], cwd=self.parent)
                self.assertEqual(made.returncode, 2, made.stderr)
                self.assertIn(says, made.stderr)
                self.assertEqual(os.listdir(self.parent), [], "nothing was made")
                # A folder of that name made otherwise is refused by run.
                os.mkdir(os.path.join(self.parent, name))
                ran = run([script("run"), "--build-only", os.path.join(self.parent, name)], cwd=self.parent)
                self.assertEqual(ran.returncode, 2, ran.stderr)
                self.assertIn(says, ran.stderr)
                os.rmdir(os.path.join(self.parent, name))


class GameBuild(Folder):
    def test_links_inside_the_folder_compile_and_links_out_are_refused_by_name(self):
        game = self.new_game("linked")
        # Compiled only through its link: hidden folders are not.
        self.write(game, ".shared/Helper.cs.source", "public static class Helper { public static int Two = 2; }\n")
        os.symlink(".shared/Helper.cs.source", os.path.join(game, "Helper.cs"))
        self.write(game, "Uses.cs", "public class Uses { int two = Helper.Two; }\n")
        built = self.build_only(game)
        self.assertEqual(built.returncode, 0, built.stderr)

        outside = os.path.join(self.parent, "Outside.cs")
        with open(outside, "w") as file:
            file.write("public class Outside { }\n")
        os.symlink(outside, os.path.join(game, "Out.cs"))
        os.symlink(os.path.join(self.parent, "nothing.cs"), os.path.join(game, "Dangling.cs"))
        refused = self.build_only(game)
        self.assertEqual(refused.returncode, 1, refused.stderr)
        self.assertIn(f"run: 'Out.cs' is a link out of the game's folder, to '{os.path.realpath(outside)}'",
                      refused.stderr)
        self.assertIn("run: 'Dangling.cs' is a link to nothing", refused.stderr)

    def test_a_file_saved_while_the_game_compiles_is_compiled_by_the_next_build(self):
        game = self.new_game("saved-meanwhile")
        run_dir = os.path.join(self.parent, "run")
        source = 'public static class Version {{ public static string Text() {{ return "version-{}"; }} }}\n'

        def build(env=None):
            built = run([script("build-game"), game, run_dir, PATHS.build_dir], env=env, **({"pass_fds": fds}
                                                                                         if env else {}))
            self.assertEqual(built.returncode, 0, built.stdout + built.stderr)

        def compiled(version):
            with open(os.path.join(run_dir, "Game.dll"), "rb") as file:
                return f"version-{version}".encode("utf-16-le") in file.read()

        self.write(game, "Version.cs", source.format(1))
        build()
        # The build's compile goes through the watcher's compile server, here
        # with this test between the two: once the compiler has read the
        # sources and answered, and before the build hears of it, a save.
        server = subprocess.Popen(["mono", os.path.join(PATHS.build_dir, "bin", "pelko-compile-server.exe")],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.addCleanup(server.wait, 10)
        self.addCleanup(server.stdin.close)
        self.addCleanup(server.stdout.close)
        requests_out, requests_in = os.pipe()
        answers_out, answers_in = os.pipe()
        fds = (requests_in, answers_out)
        for fd in (requests_out, requests_in, answers_out, answers_in):
            self.addCleanup(os.close, fd)

        def relay():
            request = b""
            while not request.endswith(b"\0\0"):
                request += os.read(requests_out, 65536)
            server.stdin.write(request)
            server.stdin.flush()
            answer = b""
            while True:
                line = server.stdout.readline()
                answer += line
                if not line or line.startswith(b"\x1e"):
                    break
            self.write(game, "Version.cs", source.format(3))
            os.write(answers_in, answer)

        relaying = threading.Thread(target=relay, daemon=True)
        relaying.start()
        self.write(game, "Version.cs", source.format(2))
        build(environment(PELKO_COMPILE_SERVER=f"{requests_in} {answers_out} {server.pid}"))
        relaying.join(60)
        self.assertTrue(compiled(2))
        build()
        self.assertTrue(compiled(3), "the save made during the build was never compiled")

    def test_a_numeric_literal_with_a_digit_separator_is_refused_with_its_file_and_line(self):
        game = self.new_game("digits")
        fine = ("public class Fine {\n"
                "    static int x1_0 = 1000; // 1_000 in a comment\n"
                "    string s = \"1_000\" + @\"2_0\"\"\" + $\"{{3_0}} {x1_0}\";\n"
                "    /* 4_0 */ double d = 1.5e10; int h = 0xFF; char c = '_';\n"
                "}\n")
        self.write(game, "Fine.cs", fine)
        self.assertEqual(self.build_only(game).returncode, 0)
        for literal in ["1_000", "0x_FF", "0b1_0", "1.5_0", "3_5f", "1e1_0"]:
            with self.subTest(literal=literal):
                self.write(game, "levels/Bad.cs", f"public class Bad {{\n    double value = {literal};\n}}\n")
                refused = self.build_only(game)
                self.assertEqual(refused.returncode, 1, refused.stderr)
                self.assertRegex(refused.stderr, re.escape(f"levels/Bad.cs(2,20): error: the numeric literal "
                                                           f"'{literal}' has a digit separator"))
        # Inside an interpolated string's hole it is code.
        self.write(game, "levels/Bad.cs", "public class Bad { string s = $\"{1_0}\"; }\n")
        self.assertIn("levels/Bad.cs(1,34)", self.build_only(game).stderr)


class Watcher(Folder):
    """scripts/watch-game on its own, as scripts/run starts it: its standard
    input is the pipe whose other end pelko holds."""

    def setUp(self):
        super().setUp()
        self.game = self.new_game("watched")
        built = self.build_only(self.game)
        self.assertEqual(built.returncode, 0, built.stderr)
        self.run_dir = built.stdout.strip()
        self.errors = tempfile.TemporaryFile("w+")
        self.watcher = subprocess.Popen([script("watch-game"), self.game, self.run_dir, PATHS.build_dir],
                                        stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=self.errors,
                                        text=True, env=environment())
        self.addCleanup(self.end_watcher)
        wait_until(self.every_folder_watched, 30, "the watcher's inotify watches")

    def every_folder_watched(self):
        """True once an inotifywait of the game's folder has a watch on each
        of its folders (the kernel's own count, in fdinfo)."""
        folders = sum(1 for _ in os.walk(self.game))
        for pid in processes_watching(self.game):
            try:
                with open(f"/proc/{pid}/cmdline", "rb") as file:
                    if not file.read().startswith(b"inotifywait"):
                        continue
                for fd in os.listdir(f"/proc/{pid}/fdinfo"):
                    with open(f"/proc/{pid}/fdinfo/{fd}") as info:
                        if info.read().count("inotify wd:") >= folders:
                            return True
            except OSError:
                continue
        return False

    def end_watcher(self):
        if self.watcher.poll() is None:
            self.watcher.stdin.close()
            self.watcher.wait(10)

    def said(self):
        self.errors.seek(0)
        return self.errors.read()

    def builds(self):
        return self.said().count("run: a C# file changed, building the game")

    def game_dll(self):
        return os.stat(os.path.join(self.run_dir, "Game.dll")).st_ino

    def quiet_for(self, seconds, what):
        """What was said, once nothing more has been said for `seconds`."""
        last = None
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            now = self.said()
            if now != last:
                last = now
                deadline = time.monotonic() + seconds
            time.sleep(0.05)
        return last

    def test_a_burst_of_saves_is_one_build_and_a_compile_error_keeps_the_last_good_build(self):
        before = self.game_dll()
        with open(os.path.join(self.game, "Game.cs")) as file:
            code = file.read()
        # The burst's events all wait for the watcher, as they would if it
        # saw them within its quiet time on any machine, however busy.
        os.kill(self.watcher.pid, signal.SIGSTOP)
        try:
            for i in range(10):
                self.write(self.game, "Game.cs", code + f"// save {i}\n")
                self.write(self.game, f"levels/Level{i}.cs", f"public class Level{i} {{ }}\n")
            time.sleep(0.2)
        finally:
            os.kill(self.watcher.pid, signal.SIGCONT)
        wait_until(lambda: self.game_dll() != before, 30, "the new Game.dll")
        self.quiet_for(1.5, "the burst")
        self.assertEqual(self.builds(), 1, self.said())

        # Files the build never compiles start nothing.
        self.write(self.game, "notes.txt", "not code\n")
        self.write(self.game, "obj/Generated.cs", "not compiled\n")
        self.write(self.game, ".pelko/Cache.cs", "not compiled\n")
        self.quiet_for(1, "files that aren't compiled")
        self.assertEqual(self.builds(), 1, self.said())

        good = self.game_dll()
        self.write(self.game, "Broken.cs", "public class Broken { void F() { undefined = 1; } }\n")
        errors = os.path.join(self.run_dir, "build-errors.txt")
        wait_until(lambda: os.path.exists(errors), 30, "build-errors.txt")
        with open(errors) as file:
            self.assertRegex(file.read(), r"Broken\.cs\(1,\d+\): error CS0103")
        self.assertEqual(self.game_dll(), good, "the last good build stays")
        os.remove(os.path.join(self.game, "Broken.cs"))
        wait_until(lambda: not os.path.exists(errors), 30, "build-errors.txt gone with a good build")

    def test_a_folder_that_goes_is_said_once_and_watched_again_when_back(self):
        away = self.game + " away"
        os.rename(self.game, away)
        said = self.quiet_for(3, "the folder gone")
        self.assertEqual(said.count("is gone"), 1, said)
        self.assertNotIn("No such file", said)
        builds = self.builds()
        os.rename(away, self.game)
        wait_until(lambda: "folder is back" in self.said(), 10, "the folder back")
        wait_until(lambda: self.builds() > builds, 30, "the build of the folder as it came back")
        # And it is watched as before.
        builds = self.builds()
        self.write(self.game, "More.cs", "public class More { }\n")
        wait_until(lambda: self.builds() > builds, 10, "a build of the saved file")

    def compile_servers(self):
        return [pid for pid in children_of(self.watcher.pid) if is_compile_server(pid)]

    def test_saves_are_compiled_by_one_warm_server_and_one_that_died_is_replaced(self):
        wait_until(lambda: len(self.compile_servers()) == 1, 30, "the watcher's compile server")
        server = self.compile_servers()
        with open(os.path.join(self.game, "Game.cs")) as file:
            code = file.read()
        for save in range(2):
            before = self.game_dll()
            self.write(self.game, "Game.cs", code + f"// save {save}\n")
            wait_until(lambda: self.game_dll() != before, 30, f"the Game.dll of save {save}")
        self.assertEqual(self.compile_servers(), server, "each save has the same server")
        self.assertNotIn("compile server", self.said())

        os.kill(server[0], signal.SIGKILL)
        before = self.game_dll()
        self.write(self.game, "Game.cs", code + "// after the server died\n")
        wait_until(lambda: self.game_dll() != before, 30, "the Game.dll built after the server died")
        self.assertNotIn("run: the build failed", self.said())
        wait_until(lambda: len(self.compile_servers()) == 1 and self.compile_servers() != server, 30,
                   "a new compile server")

    def test_the_watcher_its_inotifywait_and_its_compile_server_end_with_the_pipe(self):
        wait_until(lambda: len(self.compile_servers()) == 1, 30, "the watcher's compile server")
        server = self.compile_servers()[0]
        self.watcher.stdin.close()
        self.assertEqual(self.watcher.wait(10), 0)
        wait_until(lambda: not processes_watching(self.game), 10, "no process watching the folder")
        wait_until(lambda: not os.path.exists(f"/proc/{server}") or not is_compile_server(server), 10,
                   "the compile server gone")


def children_of(pid):
    """Every process below `pid`."""
    parents = {}
    for child in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{child}/stat") as file:
                parents.setdefault(int(file.read().rsplit(")", 1)[1].split()[1]), []).append(int(child))
        except (OSError, IndexError, ValueError):
            continue
    found, waiting = [], [pid]
    while waiting:
        for child in parents.get(waiting.pop(), []):
            found.append(child)
            waiting.append(child)
    return found


def is_compile_server(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as file:
            return any(argument.endswith(b"pelko-compile-server.exe") for argument in file.read().split(b"\0"))
    except OSError:
        return False


class CompileServer(Folder):
    """The watcher's compiler, on its own: requests one after another, each
    answered as a compiler of its own would have compiled it."""

    def setUp(self):
        super().setUp()
        self.server = subprocess.Popen(["mono", os.path.join(PATHS.build_dir, "bin", "pelko-compile-server.exe")],
                                       stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.addCleanup(self.end)

    def end(self):
        if self.server.poll() is None:
            self.server.kill()
            self.server.wait(10)
        self.server.stdin.close()
        self.server.stdout.close()
        self.server.stderr.close()

    def compile(self, folder, *arguments):
        """The server's status and the compiler's messages."""
        request = b"".join(field.encode() + b"\0" for field in (folder, *arguments)) + b"\0"
        self.server.stdin.write(request)
        self.server.stdin.flush()
        messages = []
        while True:
            line = self.server.stdout.readline().decode()
            self.assertTrue(line, "the server ended before it answered")
            if line.startswith("\x1e"):
                return int(line[1:]), "".join(messages)
            messages.append(line)

    def program(self, folder, source):
        self.write(folder, "Program.cs", source)
        return self.compile(folder, "-nologo", "-target:exe", "-out:program.exe", "Program.cs")

    def test_each_compile_sees_the_files_as_they_are_and_says_what_is_wrong_where(self):
        folder = os.path.join(self.parent, "code")
        printing = 'class Program {{ static void Main() {{ System.Console.WriteLine({}); }} }}\n'
        for source, status, message, printed in [
                (printing.format(1), 0, None, "1\n"),
                (printing.format("undefined"), 1, r"^Program\.cs\(1,\d+\): error CS0103", None),
                (printing.format(2), 0, None, "2\n"),
                ("class Program { static void Main() { int unused = 3; } }\n", 0,
                 r"^Program\.cs\(1,\d+\): warning CS0219", None),
                # Refused before the compiler reads it wrong as 10000.
                (printing.format("1_000"), 1,
                 r"^Program\.cs\(1,\d+\): error: the numeric literal '1_000' has a digit separator", None)]:
            with self.subTest(source=source):
                answered, messages = self.program(folder, source)
                self.assertEqual(answered, status, messages)
                if message:
                    self.assertRegex(messages, message)
                else:
                    self.assertEqual(messages, "")
                if printed:
                    ran = run(["mono", os.path.join(folder, "program.exe")])
                    self.assertEqual(ran.stdout, printed, ran.stderr)

    def test_a_folder_that_isnt_there_is_an_answer_and_the_server_goes_on(self):
        status, messages = self.compile(os.path.join(self.parent, "nowhere"), "-target:library", "A.cs")
        self.assertEqual(status, 1)
        self.assertIn("error: the compiler failed: System.IO.DirectoryNotFoundException", messages)
        status, messages = self.program(os.path.join(self.parent, "code"), "class Program { static void Main() { } }\n")
        self.assertEqual(status, 0, messages)
        self.server.stdin.close()
        self.assertEqual(self.server.wait(10), 0, "the end of its input ends it")


def stop(pelko):
    if pelko.running():
        pelko.process.send_signal(signal.SIGTERM)
        try:
            pelko.process.wait(20)
        except subprocess.TimeoutExpired:
            pass
    pelko.kill()


def processes_watching(folder):
    """The processes whose command line names `folder`: the watcher and its
    inotifywait."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as file:
                arguments = file.read().split(b"\0")
        except OSError:
            continue
        if folder.encode() in arguments and any(b"watch-game" in a or b"inotifywait" in a for a in arguments):
            found.append(int(pid))
    return found


class StartStamps(Folder):
    """scripts/run's stamps on this build itself: each change runs its own
    step again and nothing else. What ran is read from its lines and from
    Game.dll."""

    def setUp(self):
        super().setUp()
        self.env = environment()
        del self.env["PELKO_BUILD_DIR"]
        # scripts/run stamps the build of its flavour (build/, build-docking/);
        # another build folder (the sanitizers') has none of its own.
        flavour = run(["bash", "-c", 'root="$1"; . "$root/scripts/flavour.sh"; printf %s "$build_dir"', "-",
                       PATHS.root], env=self.env)
        if os.path.realpath(flavour.stdout) != PATHS.build_dir:
            self.skipTest(f"scripts/run builds into {flavour.stdout}, not this build")
        self.stamps = os.path.join(PATHS.build_dir, "run-stamps")
        self.game = self.new_game("stamped")

    def steps(self):
        before = self.dll_inode()
        ran = self.build_only(self.game, self.env)
        self.assertEqual(ran.returncode, 0, ran.stdout + ran.stderr)
        steps = set()
        for step, line in [("set-up", "run: checking the set-up"), ("configure", "run: configuring the build"),
                           ("pelko", "run: building pelko")]:
            if line in ran.stderr:
                steps.add(step)
        if self.dll_inode() != before:
            steps.add("compile")
        return steps

    def dll_inode(self):
        try:
            return os.stat(os.path.join(self.run_dir, "Game.dll")).st_ino
        except (AttributeError, FileNotFoundError):
            return None

    def test_each_change_runs_its_own_step_and_nothing_else(self):
        first = self.build_only(self.game, self.env)
        self.assertEqual(first.returncode, 0, first.stderr)
        self.run_dir = first.stdout.strip()
        self.assertEqual(os.path.realpath(os.path.dirname(os.path.dirname(self.run_dir))),
                         os.path.realpath(PATHS.build_dir), "the stamps looked at are this build's")

        def change_source():
            self.write(self.game, "Game.cs", open(os.path.join(self.game, "Game.cs")).read() + "// changed\n")

        def change_asset():
            image = Image.open(os.path.join(self.game, "assets", "ball.png")).convert("RGBA")
            Image.fromarray(255 - numpy.array(image)).save(os.path.join(self.game, "assets", "ball.png"))

        def change_pelko():
            # As though a source of pelko's had been saved since its build.
            os.utime(os.path.join(self.stamps, "pelko"), (0, 0))

        def change_setup():
            # As though scripts/setup or the installed packages had changed.
            with open(os.path.join(self.stamps, "setup"), "w") as file:
                file.write("an older set-up\n")

        for what, change, steps in [("nothing", lambda: None, set()),
                                    ("a game's source", change_source, {"compile"}),
                                    ("a game's asset", change_asset, set()),
                                    ("pelko", change_pelko, {"pelko"}),
                                    ("the set-up", change_setup, {"set-up"})]:
            with self.subTest(changed=what):
                change()
                self.assertEqual(self.steps(), steps)
                self.assertEqual(self.steps(), set(), "and a run after that runs nothing")


class TwoPelkos(Folder):
    def test_a_second_pelko_of_a_running_game_folder_is_refused_and_changes_nothing(self):
        game = self.new_game("twice")
        first = Pelko(self.parent, environment(), [script("run"), game])
        # Ended as a user ends it, so that the X server it runs in goes too.
        self.addCleanup(stop, first)
        first.wait_for_line("stdout", "created sdl window", 60)
        run_dir = self.build_only(game).stdout.strip() or None
        self.assertIsNone(run_dir, "refused while the first runs")
        dll_names = ["Pelko.dll", "Game.dll"]
        real = os.path.realpath(game)
        run_dir = os.path.join(PATHS.build_dir, "games", "twice-" + hashlib.sha256(real.encode()).hexdigest()[:8])
        self.assertTrue(os.path.isdir(run_dir), run_dir)
        before = {name: os.stat(os.path.join(run_dir, name)) for name in dll_names}
        for command in ([script("run"), "--build-only", game], [script("run"), game]):
            with self.subTest(command=command[1]):
                second = run(command, cwd=self.parent)
                self.assertEqual(second.returncode, 1, second.stderr)
                self.assertRegex(second.stderr, rf"run: '{re.escape(os.path.realpath(game))}' is running already "
                                                rf"\(pelko \d+\); close it first, or run a copy of the folder")
        for name in dll_names:
            after = os.stat(os.path.join(run_dir, name))
            self.assertEqual((after.st_ino, after.st_mtime_ns), (before[name].st_ino, before[name].st_mtime_ns))
        self.assertTrue(processes_watching(os.path.realpath(game)), "the first one's watcher")
        first.process.send_signal(signal.SIGTERM)
        self.assertEqual(first.wait_for_exit(30), 0, first.report())
        self.assertFalse(any("reloaded game" in line for line in first.stdout), first.report())
        wait_until(lambda: not processes_watching(os.path.realpath(game)), 10, "the watcher gone with pelko")
        # Once it has ended, the folder runs again.
        self.assertEqual(self.build_only(game).returncode, 0)


class Screenshot(Folder):
    def test_a_game_folder_is_taken_as_scripts_run_takes_it(self):
        game = self.new_game("pictured")
        output = os.path.join(self.parent, "shot.png")
        shot = run([script("screenshot"), game, output, "--seconds", "1"], cwd=self.parent)
        self.assertEqual(shot.returncode, 0, shot.stdout + shot.stderr)
        pixels = numpy.array(Image.open(output).convert("RGB"))
        self.assertEqual(pixels.shape[:2], (360, 640))
        self.assertGreater(len(numpy.unique(pixels.reshape(-1, 3), axis=0)), 4, "a picture, not a blank")


class OtherGenerator(Folder):
    def test_a_build_folder_of_another_generator_is_configured_with_it(self):
        build = os.path.join(self.parent, "build")
        made = run(["cmake", "-S", PATHS.root, "-B", build, "-G", "Unix Makefiles", "-DBUILD_TESTING=OFF"])
        self.assertEqual(made.returncode, 0, made.stdout + made.stderr)
        configured = run(["bash", "-c", f'root="$1"; . "$root/scripts/flavour.sh"; build_dir="$2"; '
                                        f'. "$root/scripts/configure.sh"; configure_pelko', "-",
                          PATHS.root, build])
        self.assertEqual(configured.returncode, 0, configured.stdout + configured.stderr)
        self.assertIn(f"build: {build} was made with the generator 'Unix Makefiles'; building with it",
                      configured.stderr)
        self.assertTrue(os.path.isfile(os.path.join(build, "Makefile")))
        with open(os.path.join(build, "CMakeCache.txt")) as file:
            self.assertIn("CMAKE_GENERATOR:INTERNAL=Unix Makefiles", file.read())


def main():
    global PATHS
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--root", required=True, help="pelko's checkout, with its scripts")
    parser.add_argument("--build-dir", required=True, help="the build the scripts use")
    PATHS, rest = parser.parse_known_args()
    PATHS.root = os.path.realpath(PATHS.root)
    PATHS.build_dir = os.path.realpath(PATHS.build_dir)
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()
