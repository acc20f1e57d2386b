#!/usr/bin/env python3
"""Serves the browser build on the loopback address only.

Files are sent gzip-compressed to a browser that accepts it (compressed once, kept while the file is
unchanged), with the WebAssembly type for .wasm and no caching, so a rebuilt game is what a reload gets.
"""
import argparse
import gzip
import http.server
import os
import sys
import threading

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".json": "application/json",
    ".png": "image/png",
}


class Compressed:
    def __init__(self):
        self.lock = threading.Lock()
        self.kept = {}

    def get(self, path):
        stat = os.stat(path)
        key = (stat.st_mtime_ns, stat.st_size)
        with self.lock:
            found = self.kept.get(path)
            if found and found[0] == key:
                return found[1], found[2]
        with open(path, "rb") as source:
            raw = source.read()
        packed = gzip.compress(raw, compresslevel=9, mtime=0)
        with self.lock:
            self.kept[path] = (key, raw, packed)
        return raw, packed


def make_handler(root, cache):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, format, *args):
            if os.environ.get("STICKGUARD_WEB_LOG"):
                sys.stderr.write("web: " + (format % args) + "\n")

        def do_HEAD(self):
            self.answer(body=False)

        def do_GET(self):
            self.answer(body=True)

        def answer(self, body):
            name = self.path.split("?", 1)[0].split("#", 1)[0]
            if name.endswith("/"):
                name += "index.html"
            # Only files directly in the served folder: no path reaches outside it.
            name = name.lstrip("/")
            if not name or "/" in name or "\\" in name or name.startswith("."):
                self.send_error(404)
                return
            path = os.path.join(root, name)
            if not os.path.isfile(path):
                self.send_error(404)
                return
            raw, packed = cache.get(path)
            accepts = "gzip" in self.headers.get("Accept-Encoding", "")
            content = packed if accepts else raw
            self.send_response(200)
            self.send_header("Content-Type", TYPES.get(os.path.splitext(name)[1], "application/octet-stream"))
            self.send_header("Content-Length", str(len(content)))
            if accepts:
                self.send_header("Content-Encoding", "gzip")
            self.send_header("Cache-Control", "no-cache")
            self.send_header("X-Content-Type-Options", "nosniff")
            self.end_headers()
            if body:
                self.wfile.write(content)

    return Handler


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--directory", required=True)
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--host", default="127.0.0.1")
    options = parser.parse_args()
    root = os.path.abspath(options.directory)
    server = http.server.ThreadingHTTPServer((options.host, options.port), make_handler(root, Compressed()))
    server.daemon_threads = True
    print(f"web: http://{options.host}:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
