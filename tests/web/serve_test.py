#!/usr/bin/env python3
"""Checks web/serve.py against a folder laid out like a web build: it serves the game's
files with the isolation headers, nothing else the folder holds (build by-products,
dotfiles, links out of it), closes idle connections and keeps a bounded number open, the
one idle the longest making way for a new one.

    python3 tests/web/serve_test.py
"""
import os
import re
import socket
import subprocess
import sys
import tempfile
import time
import unittest

SERVE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web", "serve.py")


def start(folder, *args):
    proc = subprocess.Popen([sys.executable, SERVE, folder, "--port", "0", *args],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    line = proc.stdout.readline()
    m = re.match(r"serving http://(\S+):(\d+)/$", line)
    if not m:
        stop(proc)
        raise AssertionError(f"serve.py printed {line!r}; stderr: {proc.stderr.read()}")
    return proc, int(m.group(2))


def stop(proc):
    proc.terminate()
    try:
        proc.wait(5)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
    err = proc.stderr.read()
    proc.stdout.close()
    proc.stderr.close()
    return err


def connect(port, timeout=5.0):
    return socket.create_connection(("127.0.0.1", port), timeout=timeout)


def request(port, raw_path, method="GET", timeout=5.0):
    """Sends the path as it stands (no client-side clean-up) and returns (status, headers, body)."""
    with connect(port, timeout) as s:
        s.sendall(f"{method} {raw_path} HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n".encode())
        data = b""
        while chunk := s.recv(65536):
            data += chunk
    head, _, body = data.partition(b"\r\n\r\n")
    lines = head.decode("latin-1").split("\r\n")
    headers = {k.lower(): v.strip() for k, _, v in (line.partition(":") for line in lines[1:])}
    return int(lines[0].split()[1]), headers, body


class ServeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        root = cls.tmp.name
        cls.folder = os.path.join(root, "app")
        os.makedirs(os.path.join(cls.folder, "CMakeFiles", "gobble.dir"))
        cls.files = {"index.html": b"<!doctype html>page", "gobble.js": b"js", "gobble.wasm": b"\0asm"}
        for name, body in cls.files.items():
            with open(os.path.join(cls.folder, name), "wb") as f:
                f.write(body)
        # What a build folder holds beside the game, and a secret outside it.
        for name in ("cmake_install.cmake", "CMakeFiles/gobble.dir/main.cpp.o", "libgobble_app.a",
                     ".ninja_log", "gobble.js.map"):
            with open(os.path.join(cls.folder, name), "w") as f:
                f.write("by-product /work/source/path")
        with open(os.path.join(root, "secret"), "w") as f:
            f.write("secret")
        os.symlink(os.path.join(root, "secret"), os.path.join(cls.folder, "gobble.data"))
        cls.proc, cls.port = start(cls.folder)

    @classmethod
    def tearDownClass(cls):
        stop(cls.proc)
        cls.tmp.cleanup()

    def test_serves_the_game_files_isolated(self):
        cases = [("/", "index.html", "text/html; charset=utf-8"),
                 ("/index.html?arg=--autoplay&arg=--seed&arg=3", "index.html", "text/html; charset=utf-8"),
                 ("/gobble.js", "gobble.js", "text/javascript"),
                 ("/gobble.wasm", "gobble.wasm", "application/wasm")]
        for path, name, kind in cases:
            with self.subTest(path=path):
                status, headers, body = request(self.port, path)
                self.assertEqual(status, 200)
                self.assertEqual(body, self.files[name])
                self.assertEqual(headers["content-type"], kind)
                self.assertEqual(headers["cross-origin-opener-policy"], "same-origin")
                self.assertEqual(headers["cross-origin-embedder-policy"], "require-corp")
                self.assertEqual(headers["cross-origin-resource-policy"], "same-origin")
                self.assertEqual(headers["cache-control"], "no-store")
        status, headers, body = request(self.port, "/gobble.wasm", method="HEAD")
        self.assertEqual((status, headers["content-length"], body), (200, "4", b""))

    def test_serves_nothing_else(self):
        for path in ["/cmake_install.cmake", "/libgobble_app.a", "/CMakeFiles/gobble.dir/main.cpp.o",
                     "/CMakeFiles/", "/.ninja_log", "/gobble.js.map", "/../secret", "/%2e%2e/secret",
                     "/CMakeFiles/../../secret", "/gobble.data", "//etc/passwd", "/index.html/",
                     "http://x/../secret", "*"]:
            with self.subTest(path=path):
                status, _, body = request(self.port, path)
                self.assertGreaterEqual(status, 400)
                self.assertNotIn(b"secret", body)
                self.assertNotIn(b"by-product", body)
        status, _, _ = request(self.port, "/index.html", method="POST")
        self.assertGreaterEqual(status, 400)

    def test_idle_connection_is_closed(self):
        proc, port = start(self.folder, "--timeout", "1")
        try:
            with connect(port, timeout=10) as s:
                s.sendall(b"GET /index.html HTTP/1.1\r\nHost: x\r\n")  # and never ends its request
                self.assertEqual(s.recv(100), b"", "the server kept an idle connection open")
        finally:
            stop(proc)

    def test_idle_connections_beyond_the_bound_make_way(self):
        # Many idle connections (left open, or opened on purpose) must not lock others out:
        # beyond the bound a new connection replaces the one idle the longest.
        proc, port = start(self.folder, "--max-connections", "4", "--timeout", "60")
        try:
            idle = []
            for _ in range(40):
                s = connect(port)
                s.sendall(b"GET /")  # a request begun and never finished
                idle.append(s)
            time.sleep(0.3)
            status, _, body = request(port, "/gobble.js")
            self.assertEqual((status, body), (200, self.files["gobble.js"]))
            idle[0].settimeout(5.0)
            self.assertEqual(idle[0].recv(100), b"", "the longest idle connection was kept")
            for s in idle:
                s.close()
        finally:
            stop(proc)

    def test_warns_when_reachable_beyond_this_machine(self):
        for host, warned in [("127.0.0.1", False), ("0.0.0.0", True)]:
            with self.subTest(host=host):
                proc, port = start(self.folder, "--host", host)
                self.assertEqual(request(port, "/")[0], 200)
                err = stop(proc)
                lines = [line for line in err.splitlines() if "warning" in line]
                self.assertEqual(len(lines), 1 if warned else 0, err)
                if warned:
                    self.assertIn("beyond this machine", lines[0])


if __name__ == "__main__":
    unittest.main()
