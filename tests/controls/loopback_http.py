#!/usr/bin/python3
"""Loopback HTTP server of the HTML view tests.

Connects to the test's control port on 127.0.0.1, listens for HTTP on two
free 127.0.0.1 ports and tells the test "ports A B". Every request it sees on
either port goes back over the control connection as one line:

    request <port> <method> <path> <X-Rilo-Test header or -> <body as hex or ->

It answers each request with a small page, or with the bytes the test gave
for its path ("serve <path> <hex or ->", answered "served <path>"), and stops
when the test sends "quit", closes the connection, or after --lifetime
seconds.
"""
import argparse
import http.server
import socket
import threading
import time


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--control", type=int, required=True)
    parser.add_argument("--lifetime", type=float, default=60.0)
    args = parser.parse_args()

    control = socket.create_connection(("127.0.0.1", args.control), timeout=10)
    control.settimeout(None)
    lock = threading.Lock()
    bodies = {}

    def report(line):
        with lock:
            try:
                control.sendall((line + "\n").encode("ascii"))
            except OSError:
                pass

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.0"

        def handle_any(self):
            length = int(self.headers.get("Content-Length") or 0)
            body = self.rfile.read(length) if length > 0 else b""
            mark = self.headers.get("X-Rilo-Test") or "-"
            report("request %d %s %s %s %s" % (self.server.server_address[1], self.command, self.path,
                                               mark.replace(" ", "_"), body.hex() or "-"))
            with lock:
                served = bodies.get(self.path)
            page = b"<html><body>ok</body></html>" if served is None else served
            self.send_response(200)
            self.send_header("Content-Type", "text/html" if served is None else "text/plain")
            self.send_header("Content-Length", str(len(page)))
            self.end_headers()
            self.wfile.write(page)

        do_GET = do_POST = do_HEAD = handle_any

        def log_message(self, *unused):
            pass

    servers = [http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler) for _ in range(2)]
    for server in servers:
        server.daemon_threads = True
        threading.Thread(target=server.serve_forever, daemon=True).start()
    report("ports %d %d" % tuple(s.server_address[1] for s in servers))

    # Until "quit", the end of the control connection, or the lifetime.
    deadline = time.monotonic() + args.lifetime
    pending = b""
    try:
        quit = False
        while not quit:
            control.settimeout(max(0.05, deadline - time.monotonic()))
            piece = control.recv(4096)
            if not piece:
                break
            pending += piece
            while b"\n" in pending:
                line, _, pending = pending.partition(b"\n")
                words = line.decode("ascii", "replace").split()
                if words[:1] == ["quit"]:
                    quit = True
                elif len(words) == 3 and words[0] == "serve":
                    with lock:
                        bodies[words[1]] = b"" if words[2] == "-" else bytes.fromhex(words[2])
                    report("served " + words[1])
    except OSError:
        pass
    for server in servers:
        server.shutdown()
        server.server_close()
    report("ok")
    control.close()


if __name__ == "__main__":
    main()
