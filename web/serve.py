#!/usr/bin/env python3
"""Serves the web build of Gobble from a folder.

    python3 web/serve.py build/web/app              # http://127.0.0.1:<free port>/
    python3 web/serve.py build/web/app --port 8080
    python3 web/serve.py build/web/app --host 0.0.0.0 --port 8080   # a phone on the same network

The first line printed is "serving http://HOST:PORT/"; scripts read the port from it.

Only the game's own files are served (GAME_FILES), never anything else the build folder
holds, and never through a link that leads out of the folder. Idle connections are closed
after --timeout seconds, and at most --max-connections are open at once: a new one beyond
them replaces the one idle the longest.
"""
import argparse
import http.server
import ipaddress
import os
import socket
import sys
import threading
import time
import urllib.parse

# Every file the page needs, by its name in the folder, with its type. "/" is index.html.
GAME_FILES = {
    "index.html": "text/html; charset=utf-8",
    "gobble.js": "text/javascript",
    "gobble.wasm": "application/wasm",  # needed for streaming compilation
    "gobble.data": "application/octet-stream",
    "sw.js": "text/javascript",  # the offline copy's worker
    "manifest.webmanifest": "application/manifest+json",
    "icon-192.png": "image/png",
    "icon-512.png": "image/png",
    "icon-maskable-512.png": "image/png",
    "apple-touch-icon.png": "image/png",
}

# Cross-origin isolation, so the page's clock (performance.now) is fine grained; the
# page's own files say they may be loaded by it.
ISOLATION_HEADERS = {
    "Cross-Origin-Opener-Policy": "same-origin",
    "Cross-Origin-Embedder-Policy": "require-corp",
    "Cross-Origin-Resource-Policy": "same-origin",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    server_version = "gobble-serve"
    sys_version = ""

    def setup(self):
        self.timeout = self.server.idle_timeout  # each read waits at most this long
        super().setup()

    def handle_one_request(self):
        # Until its request is complete a connection is idle, and may make way for a new one.
        self.server.mark_idle(self.connection)
        super().handle_one_request()

    def finish(self):
        self.server.forget(self.connection)
        super().finish()

    def send_head(self):
        self.server.forget(self.connection)
        name = self.game_file()
        if name is None:
            self.send_error(404, "Not found")
            return None
        path = os.path.join(self.server.folder, name)
        try:
            f = open(path, "rb")
        except OSError:
            self.send_error(404, "Not found")
            return None
        try:
            size = os.fstat(f.fileno()).st_size
            self.send_response(200)
            self.send_header("Content-Type", GAME_FILES[name])
            self.send_header("Content-Length", str(size))
            self.end_headers()
            return f
        except Exception:
            f.close()
            raise

    def game_file(self):
        """The name in GAME_FILES the request asks for, if it is one and really lies in the folder."""
        path = urllib.parse.urlsplit(self.path).path
        name = "index.html" if path == "/" else urllib.parse.unquote(path[1:]) if path.startswith("/") else ""
        if name not in GAME_FILES:
            return None
        real = os.path.realpath(os.path.join(self.server.folder, name))
        if os.path.dirname(real) != self.server.folder or not os.path.isfile(real):
            return None
        return name

    def end_headers(self):
        # Each reload picks up a fresh build.
        self.send_header("Cache-Control", "no-store")
        for key, value in ISOLATION_HEADERS.items():
            self.send_header(key, value)
        super().end_headers()

    def log_message(self, format, *args):
        if self.server.verbose:
            super().log_message(format, *args)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    request_queue_size = 64

    def __init__(self, address, handler, folder, idle_timeout, max_connections, verbose):
        self.folder = folder
        self.idle_timeout = idle_timeout
        self.verbose = verbose
        # A connection is accepted only when a slot is free. When none is, the connection
        # idle the longest is closed to make one, so idle ones never lock others out.
        self.slots = threading.BoundedSemaphore(max_connections)
        self.idle = {}  # connection -> when it began to wait for a request
        self.idle_lock = threading.Lock()
        super().__init__(address, handler)

    def mark_idle(self, connection):
        with self.idle_lock:
            self.idle[connection] = time.monotonic()

    def forget(self, connection):
        with self.idle_lock:
            self.idle.pop(connection, None)

    def close_longest_idle(self):
        with self.idle_lock:
            if not self.idle:
                return
            connection = min(self.idle, key=self.idle.get)
            del self.idle[connection]
        try:
            connection.shutdown(socket.SHUT_RDWR)  # its thread reads the end and frees the slot
        except OSError:
            pass

    def get_request(self):
        if not self.slots.acquire(blocking=False):
            while True:
                self.close_longest_idle()
                if self.slots.acquire(timeout=1.0):
                    break
        try:
            return super().get_request()
        except BaseException:
            self.slots.release()
            raise

    def shutdown_request(self, request):
        try:
            super().shutdown_request(request)
        finally:
            self.slots.release()

    def handle_error(self, request, client_address):
        if self.verbose:
            super().handle_error(request, client_address)


def is_local(host):
    if host == "localhost":
        return True
    try:
        return ipaddress.ip_address(host.split("%")[0]).is_loopback
    except ValueError:
        return False


def main(argv=None):
    parser = argparse.ArgumentParser(description="Serve the web build of Gobble.")
    parser.add_argument("folder", help="the folder holding index.html, gobble.js, gobble.wasm")
    parser.add_argument("--host", default="127.0.0.1",
                        help="address to bind (default 127.0.0.1; 0.0.0.0 to reach it from a phone)")
    parser.add_argument("--port", type=int, default=0, help="port (default: any free one)")
    parser.add_argument("--timeout", type=float, default=15.0,
                        help="seconds an idle connection is kept (default 15)")
    parser.add_argument("--max-connections", type=int, default=32,
                        help="connections open at once; a new one beyond them replaces the one "
                             "idle the longest (default 32)")
    parser.add_argument("--verbose", action="store_true", help="log every request")
    args = parser.parse_args(argv)

    folder = os.path.realpath(args.folder)
    if not os.path.isfile(os.path.join(folder, "index.html")):
        print(f"serve.py: no index.html in {folder}", file=sys.stderr)
        return 2
    if not 0 <= args.port <= 65535:
        print(f"serve.py: bad port {args.port}", file=sys.stderr)
        return 2
    if not 0 < args.timeout <= 3600 or not 1 <= args.max_connections <= 1024:
        print("serve.py: --timeout must be from 0 to 3600 seconds, --max-connections from 1 to 1024",
              file=sys.stderr)
        return 2

    server_class = Server
    if ":" in args.host:
        server_class = type("Server6", (Server,), {"address_family": socket.AF_INET6})
    try:
        server = server_class((args.host, args.port), Handler, folder,
                              args.timeout, args.max_connections, args.verbose)
    except OSError as e:
        print(f"serve.py: cannot listen on {args.host}:{args.port}: {e.strerror}", file=sys.stderr)
        return 1
    host, port = server.server_address[:2]
    shown = f"[{host}]" if ":" in host else host
    print(f"serving http://{shown}:{port}/", flush=True)
    if not is_local(host):
        print(f"serve.py: warning: listening on {shown}, beyond this machine: "
              "anyone on its networks can load the game", file=sys.stderr, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
