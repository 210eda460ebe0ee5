"""The command line's help, scripts/run.sh, and what the README says of them.

usage: test_run_script.py PROJECT_DIR VELISSE_BINARY

The help is one text (src/usage.txt): the game prints it, and so does `scripts/run.sh --help`
without building or starting anything; it describes every option the game takes and every
VELISSE_ setting the game and the local test server read. The script ends in the game itself, so
stopping it stops the game, and the test server ends with the game however the game ends. The
README gives the main loop's frame rate and lists every benchmark program.
"""
import os
import pathlib
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest

PROJECT = pathlib.Path(sys.argv[1]).resolve() if len(sys.argv) > 1 else None
BINARY = pathlib.Path(sys.argv[2]).resolve() if len(sys.argv) > 2 else None
USAGE = PROJECT / "src" / "usage.txt" if PROJECT else None

# What the script must not reach for when it only prints the help.
BUILD_TOOLS = ["cmake", "ninja", "sudo", "apt-get", "dpkg-query", "python3", "mkfifo"]


def stub_folder(folder, names, recording, code):
    """Commands `names` in `folder` that note their call in `recording` and exit with `code`."""
    folder.mkdir(parents=True, exist_ok=True)
    for name in names:
        stub = folder / name
        stub.write_text(f'#!/bin/sh\necho "{name} $*" >> "{recording}"\nexit {code}\n')
        stub.chmod(0o755)
    return folder


def path_with(folder):
    return f"{folder}{os.pathsep}{os.environ.get('PATH', '/usr/bin:/bin')}"


def wait_until(condition, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if condition():
            return True
        time.sleep(0.05)
    return condition()


def process_state(pid):
    """The one-letter state of a process, or None when it is gone."""
    try:
        stat = pathlib.Path(f"/proc/{pid}/stat").read_text()
    except OSError:
        return None
    return stat[stat.rindex(")") + 2]


def ended(pid):
    return process_state(pid) in (None, "Z", "X")


def listening(port):
    try:
        socket.create_connection(("127.0.0.1", port), timeout=1).close()
        return True
    except OSError:
        return False


def children(pid):
    found = []
    for entry in pathlib.Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            stat = (entry / "stat").read_text()
            cmdline = (entry / "cmdline").read_bytes().replace(b"\0", b" ").decode()
        except OSError:
            continue
        if int(stat[stat.rindex(")") + 2:].split()[1]) == pid:
            found.append((int(entry.name), cmdline))
    return found


class Help(unittest.TestCase):
    def test_the_game_and_the_script_print_the_one_text_without_building(self):
        text = USAGE.read_text(encoding="utf-8")
        game = subprocess.run([str(BINARY), "--help"], capture_output=True, text=True, timeout=30)
        self.assertEqual(game.returncode, 0, game.stderr)
        self.assertEqual(game.stdout, text)
        with tempfile.TemporaryDirectory() as tmp:
            recording = pathlib.Path(tmp) / "called"
            stubs = stub_folder(pathlib.Path(tmp) / "bin", BUILD_TOOLS, recording, 1)
            for args in (["--help"], ["-h"], ["--headless", "--help"]):
                script = subprocess.run(
                    ["bash", str(PROJECT / "scripts" / "run.sh"), *args], capture_output=True,
                    text=True, timeout=30, env={**os.environ, "PATH": path_with(stubs)})
                self.assertEqual(script.returncode, 0, script.stderr)
                self.assertEqual(script.stdout, text, args)
            self.assertFalse(recording.exists(), recording.read_text() if recording.exists() else "")

    def test_every_option_and_every_setting_has_its_line(self):
        text = USAGE.read_text(encoding="utf-8")
        described = {}
        for line in text.splitlines():
            m = re.match(r"^  (-[-\w]+(?:, -\w)?|VELISSE_\w+)(?: \S+)?\s{2,}(\S.*)$", line)
            if m:
                for name in m.group(1).split(", "):
                    described[name] = m.group(2)
        parser = (PROJECT / "src/platform/app/Application.cpp").read_text(encoding="utf-8")
        options = set(re.findall(r'arg == "(-[-\w]+)"', parser))
        self.assertTrue(options)
        for option in sorted(options):
            self.assertIn(option, described, f"{option} has no line in src/usage.txt")
        read = set()
        sources = [p for p in (PROJECT / "src").rglob("*") if p.suffix in (".h", ".cpp")]
        sources += [p for p in (PROJECT / "tools/testserver").glob("*.py")
                    if not p.name.startswith("test_")]
        for source in sources:
            read.update(re.findall(r'"(VELISSE_[A-Z0-9_]+)"', source.read_text(encoding="utf-8")))
        self.assertIn("VELISSE_START_GOLD", read)
        for name in sorted(read):
            self.assertIn(name, described, f"{name} is read but has no line in src/usage.txt")
        for name in sorted(n for n in described if n.startswith("VELISSE_")):
            self.assertIn(name, read, f"{name} has a line in src/usage.txt but nothing reads it")

    def test_a_wrong_option_shows_the_usage_line(self):
        game = subprocess.run([str(BINARY), "--nonsense"], capture_output=True, text=True,
                              timeout=30)
        self.assertEqual(game.returncode, 2)
        self.assertIn("unknown option --nonsense", game.stderr)
        self.assertIn(USAGE.read_text(encoding="utf-8").splitlines()[0], game.stderr)


class RunScript(unittest.TestCase):
    """scripts/run.sh in a copy of the project whose build steps are stubs and whose game is a
    stand-in that tells its process id and waits; the test server is the real one."""

    def setUp(self):
        self.root = pathlib.Path(tempfile.mkdtemp(prefix="velisse-run-"))
        (self.root / "scripts").mkdir()
        shutil.copy(PROJECT / "scripts" / "run.sh", self.root / "scripts" / "run.sh")
        stub_folder(self.root / "scripts", ["setup.sh"], self.root / "called", 0)
        for shared in ("tools", "assets", "src"):
            (self.root / shared).symlink_to(PROJECT / shared)
        (self.root / "build").mkdir()
        self.stubs = stub_folder(self.root / "bin", ["cmake"], self.root / "called", 0)
        self.pid_file = self.root / "game.pid"
        env = {k: v for k, v in os.environ.items() if k != "VELISSE_SERVER_URL"}
        self.env = {**env, "PATH": path_with(self.stubs), "GAME_PID_FILE": str(self.pid_file)}
        self.script = None

    def tearDown(self):
        if self.script:
            if self.script.poll() is None:
                self.script.kill()
                self.script.wait()
            self.script.stdout.close()
            self.script.stderr.close()
        shutil.rmtree(self.root, ignore_errors=True)

    def game(self, body):
        game = self.root / "build" / "velisse"
        game.write_text("#!/bin/sh\n" + body)
        game.chmod(0o755)

    def start(self):
        self.script = subprocess.Popen(["bash", str(self.root / "scripts" / "run.sh"), "--headless"],
                                       env=self.env, stdout=subprocess.PIPE,
                                       stderr=subprocess.PIPE, text=True)
        announced = self.script.stdout.readline()
        self.assertIn("local test server on http://127.0.0.1:", announced)
        return int(re.search(r":(\d+)/", announced).group(1))

    def server_of(self, pid):
        servers = [p for p, cmdline in children(pid) if "testserver.py" in cmdline]
        self.assertEqual(len(servers), 1, children(pid))
        return servers[0]

    def test_the_game_replaces_the_script_and_the_server_ends_with_it(self):
        self.game('echo "$$" > "$GAME_PID_FILE"\nexec sleep 60\n')
        port = self.start()
        self.assertTrue(wait_until(self.pid_file.exists, 10))
        self.assertEqual(int(self.pid_file.read_text()), self.script.pid,
                         "the game runs in the script's own process")
        server = self.server_of(self.script.pid)
        socket.create_connection(("127.0.0.1", port), timeout=5).close()
        self.script.send_signal(signal.SIGTERM)
        self.assertEqual(self.script.wait(timeout=10), -signal.SIGTERM,
                         "stopping the script stops the game")
        self.assertTrue(wait_until(lambda: ended(server), 10), "the server outlived the game")
        self.assertFalse(listening(port))

    def test_a_game_killed_outright_takes_the_server_with_it(self):
        self.game('echo "$$" > "$GAME_PID_FILE"\nexec sleep 60\n')
        self.start()
        self.assertTrue(wait_until(self.pid_file.exists, 10))
        server = self.server_of(self.script.pid)
        self.script.kill()
        self.script.wait(timeout=10)
        self.assertTrue(wait_until(lambda: ended(server), 10), "the server outlived the game")

    def test_a_game_that_cannot_start_leaves_no_server(self):
        self.game("exit 1\n")
        (self.root / "build" / "velisse").chmod(0o644)
        port = self.start()
        self.assertNotEqual(self.script.wait(timeout=10), 0)
        self.assertTrue(wait_until(lambda: not listening(port), 10), "a server was left running")


class Readme(unittest.TestCase):
    def setUp(self):
        self.text = (PROJECT / "README.md").read_text(encoding="utf-8")

    def section(self, title):
        start = self.text.index(f"\n## {title}\n")
        end = self.text.find("\n## ", start + 1)
        return self.text[start:end if end >= 0 else None]

    def test_the_frame_rate_is_the_main_loops(self):
        loop = (PROJECT / "src/platform/core/MainLoop.h").read_text(encoding="utf-8")
        rate = re.search(r"double frameRate_ = (\d+);", loop).group(1)
        said = set(re.findall(r"(\d+) frames a second", " ".join(self.text.split())))
        self.assertEqual(said, {rate})

    def test_every_benchmark_program_has_its_line(self):
        listed = set(re.findall(r"^- `(\w+)`: \S", self.section("Benchmarks"), re.M))
        programs = {p.stem for p in (PROJECT / "bench").glob("*.cpp")}
        self.assertEqual(listed, programs)


if __name__ == "__main__":
    if PROJECT is None or BINARY is None:
        sys.exit(__doc__)
    unittest.main(argv=sys.argv[:1])
