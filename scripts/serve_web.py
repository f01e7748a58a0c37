#!/usr/bin/env python3
"""Serves a built page folder on localhost the way a static host would: the right types, the
precompressed .br or .gz beside a file when the browser accepts it, validators (ETag, Last-Modified)
with 304 answers, and fingerprinted files (NAME.<12 hex>.EXT) cached for good.
With LL_SERVE_LOG=FILE it appends a line per answer, "path status header-bytes body-bytes": what went
over the wire, for the download figures.
Usage: serve_web.py FOLDER [PORT]"""
import email.utils
import functools
import http.server
import os
import re
import sys

TYPES = {".wasm": "application/wasm", ".webmanifest": "application/manifest+json", ".js": "text/javascript"}
# A fingerprinted name changes with its content, so a copy of it never goes stale.
FINGERPRINTED = re.compile(r"\.[0-9a-f]{12}\.[a-z]+$")


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?")[0].endswith("/"):
                return super().send_head()  # the redirect to the folder's own address
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self.send_error(404, "File not found")
            return None
        accepted = self.headers.get("Accept-Encoding", "")
        for encoding, suffix in (("br", ".br"), ("gzip", ".gz")):
            if encoding in accepted and os.path.isfile(path + suffix):
                return self.send_file(path, path + suffix, encoding)
        return self.send_file(path, path, None)

    def send_file(self, name, path, encoding):
        f = open(path, "rb")
        stat = os.fstat(f.fileno())
        # Each encoding is its own representation, so its own tag.
        tag = '"%x-%x%s"' % (stat.st_size, stat.st_mtime_ns, "-" + encoding if encoding else "")
        modified = email.utils.formatdate(int(stat.st_mtime), usegmt=True)
        fresh = self.not_modified(tag, int(stat.st_mtime))
        self.send_response(304 if fresh else 200)
        self.send_header("ETag", tag)
        self.send_header("Last-Modified", modified)
        self.send_header("Vary", "Accept-Encoding")
        if fresh:
            self.end_headers()
            f.close()
            self.record(0)
            return None
        self.send_header("Content-Type", self.guess_type(name))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(stat.st_size))
        self.end_headers()
        self.record(0 if self.command == "HEAD" else stat.st_size)
        return f

    def not_modified(self, tag, mtime):
        wanted = self.headers.get("If-None-Match")
        if wanted is not None:
            return wanted.strip() == "*" or tag in [t.strip().removeprefix("W/") for t in wanted.split(",")]
        since = self.headers.get("If-Modified-Since")
        if since is None:
            return False
        try:
            return mtime <= email.utils.parsedate_to_datetime(since).timestamp()
        except (TypeError, ValueError):
            return False

    def end_headers(self):
        # Everything else is asked again each time (and answered 304 while unchanged).
        forever = FINGERPRINTED.search(self.path.split("?")[0])
        self.send_header("Cache-Control", "public, max-age=31536000, immutable" if forever else "no-cache")
        self.header_bytes = sum(len(line) for line in getattr(self, "_headers_buffer", [])) + 2
        super().end_headers()

    def record(self, body_bytes):
        log = os.environ.get("LL_SERVE_LOG")
        if log:
            with open(log, "a") as out:
                out.write(f"{self.path} {self.status} {self.header_bytes} {body_bytes}\n")

    def send_response(self, code, message=None):
        self.status = code
        super().send_response(code, message)

    def log_message(self, *args):
        pass


def main():
    folder = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8080
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=folder))
    print(f"Lumber Lanes is at http://localhost:{server.server_port}/ (Ctrl+C stops the server)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
