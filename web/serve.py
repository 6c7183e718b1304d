#!/usr/bin/env python3
"""Serves the web build of Gobble from a folder.

    python3 web/serve.py build/web/app              # http://127.0.0.1:<free port>/
    python3 web/serve.py build/web/app --port 8080
    python3 web/serve.py build/web/app --host 0.0.0.0 --port 8080   # a phone on the same network

The first line printed is "serving http://HOST:PORT/"; scripts read the port from it.
"""
import argparse
import functools
import http.server
import os
import socket
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",  # needed for streaming compilation
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".html": "text/html; charset=utf-8",
    }

    def end_headers(self):
        # Each reload picks up a fresh build.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def list_directory(self, path):
        self.send_error(404, "Not found")
        return None

    def log_message(self, format, *args):
        if self.server.verbose:
            super().log_message(format, *args)


def main(argv=None):
    parser = argparse.ArgumentParser(description="Serve the web build of Gobble.")
    parser.add_argument("folder", help="the folder holding index.html, gobble.js, gobble.wasm")
    parser.add_argument("--host", default="127.0.0.1",
                        help="address to bind (default 127.0.0.1; 0.0.0.0 to reach it from a phone)")
    parser.add_argument("--port", type=int, default=0, help="port (default: any free one)")
    parser.add_argument("--verbose", action="store_true", help="log every request")
    args = parser.parse_args(argv)

    folder = os.path.abspath(args.folder)
    if not os.path.isfile(os.path.join(folder, "index.html")):
        print(f"serve.py: no index.html in {folder}", file=sys.stderr)
        return 2
    if not 0 <= args.port <= 65535:
        print(f"serve.py: bad port {args.port}", file=sys.stderr)
        return 2

    handler = functools.partial(Handler, directory=folder)
    server_class = http.server.ThreadingHTTPServer
    if ":" in args.host:
        server_class = type("Server6", (server_class,), {"address_family": socket.AF_INET6})
    try:
        server = server_class((args.host, args.port), handler)
    except OSError as e:
        print(f"serve.py: cannot listen on {args.host}:{args.port}: {e.strerror}", file=sys.stderr)
        return 1
    server.verbose = args.verbose
    server.daemon_threads = True
    host, port = server.server_address[:2]
    if ":" in host:
        host = f"[{host}]"
    print(f"serving http://{host}:{port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
