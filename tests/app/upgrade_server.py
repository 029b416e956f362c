#!/usr/bin/env python3
"""The upgrade tests' HTTP server: serves the files under --root on
127.0.0.1 at a free port, which it writes to --port-file.

Switches go in a first path segment that starts with "~", comma-separated,
so that each test names its own behaviour in its base URL and no state is
shared between tests:
  nolength          no Content-Length (the body ends when the link closes)
  piece=N           write the body in pieces of N bytes (default 65536)
  pause=MS          wait MS milliseconds before each piece
  status=CODE       answer CODE (with a small error page) for every file
  status.NAME=CODE  answer CODE for the file whose last path part is NAME
  short=N           announce the full length, send N bytes less, close
  long=N            announce the full length, send N bytes more
  short.NAME=N, long.NAME=N, nolength.NAME  the same for one file
Example: /~nolength,pause=20/3.42/zorvel64.exe

Requests are counted per path (switches left out); GET /_count/<path> answers
that count as text. The server ends by itself after --idle-exit seconds
without a request.
"""
import argparse
import http.server
import os
import socketserver
import sys
import threading
import time
import urllib.parse

counts = {}
counts_lock = threading.Lock()
last_request = [time.monotonic()]


def parse_switches(segment):
    switches = {}
    for item in segment[1:].split(","):
        if not item:
            continue
        key, _, value = item.partition("=")
        switches[key] = value
    return switches


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"
    root = "."

    def log_message(self, fmt, *args):
        sys.stderr.write("%s\n" % (fmt % args))

    def answer(self, code, body, length=None):
        self.send_response(code)
        self.send_header("Content-Type", "application/octet-stream")
        if length is not None:
            self.send_header("Content-Length", str(length))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        last_request[0] = time.monotonic()
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        parts = [p for p in path.split("/") if p]
        switches = {}
        if parts and parts[0].startswith("~"):
            switches = parse_switches(parts[0])
            parts = parts[1:]
        if parts[:1] == ["_count"]:
            with counts_lock:
                body = str(counts.get("/".join(parts[1:]), 0)).encode()
            self.answer(200, body, len(body))
            return
        if any(p in ("..", ".") for p in parts) or not parts:
            self.answer(404, b"not found", 9)
            return
        name = "/".join(parts)
        with counts_lock:
            counts[name] = counts.get(name, 0) + 1
        status = switches.get("status." + parts[-1], switches.get("status"))
        if status:
            page = b"<html><body>error page</body></html>"
            self.answer(int(status), page, len(page))
            return
        file_path = os.path.join(self.root, *parts)
        if not os.path.isfile(file_path):
            page = b"<html><body>not found</body></html>"
            self.answer(404, page, len(page))
            return
        with open(file_path, "rb") as f:
            body = f.read()
        announced = len(body)

        def switch(key):
            return switches.get(key + "." + parts[-1], switches.get(key))

        if switch("short") is not None:
            body = body[: max(0, len(body) - int(switch("short")))]
        if switch("long") is not None:
            body = body + b"X" * int(switch("long"))
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        if switch("nolength") is None:
            self.send_header("Content-Length", str(announced))
        self.end_headers()
        piece = int(switches.get("piece", "65536")) or 65536
        pause = int(switches.get("pause", "0")) / 1000.0
        try:
            for start in range(0, len(body), piece):
                if pause:
                    time.sleep(pause)
                self.wfile.write(body[start:start + piece])
                self.wfile.flush()
        except (BrokenPipeError, ConnectionResetError):
            pass
        self.close_connection = True


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--idle-exit", type=int, default=900)
    args = parser.parse_args()
    os.makedirs(args.root, exist_ok=True)
    Handler.root = args.root
    server = Server(("127.0.0.1", 0), Handler)
    port = server.server_address[1]
    temporary = args.port_file + ".tmp"
    with open(temporary, "w") as f:
        f.write("%d\n" % port)
    os.replace(temporary, args.port_file)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    while time.monotonic() - last_request[0] < args.idle_exit:
        time.sleep(1)
    server.shutdown()


if __name__ == "__main__":
    main()
