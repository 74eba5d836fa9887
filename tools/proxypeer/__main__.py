"""The proxies of the proxy-socket tests (run with Debian's /usr/bin/python3):

  proxypeer serve --control PORT --workdir DIR [--lifetime S]
      Starts the scripted proxy on 127.0.0.1 (a free port), connects to the
      test's control port on 127.0.0.1, sends "port <scripted proxy port>" and
      then answers one line per command (see COMMANDS). On "quit", when the
      control connection closes, or after the lifetime (60 s by default),
      whatever comes first, it stops every real proxy it started and ends.
"""

import argparse
import os
import socket
import threading

import daemons
import scripted

COMMANDS = """
script STEP...          the script of the next client of the scripted proxy (steps in scripted.py)
captured N MS           wait until client N has read what its script reads -> ok HEX [ERROR]
clients                 -> ok COUNT
start KIND PORT [USER PASSWORD]
                        a real proxy (dante, microsocks, tinyproxy) that may reach
                        127.0.0.1:PORT -> ok PROXY-PORT
quit
"""


class Control:
    def __init__(self, proxy, workdir, lifetime):
        self.proxy = proxy
        self.workdir = workdir
        self.lifetime = lifetime
        self.daemons = []
        self.lock = threading.Lock()

    def run(self, words):
        cmd, args = words[0], words[1:]
        if cmd == "script":
            self.proxy.queue(args)
            return "ok"
        if cmd == "captured":
            client = self.proxy.settled(int(args[0]), int(args[1]) / 1000.0)
            if client is None:
                return "err timeout"
            answer = "ok " + (client.captured.hex() or "-")
            return answer + (" " + client.error.replace(" ", "_") if client.error else "")
        if cmd == "clients":
            with self.proxy.changed:
                return "ok %d" % len(self.proxy.clients)
        if cmd == "start":
            user, password = (args[2], args[3]) if len(args) >= 4 else (None, None)
            daemon = daemons.Daemon(args[0], int(args[1]), user, password, self.workdir, self.lifetime + 10)
            with self.lock:
                self.daemons.append(daemon)
            return "ok %d" % daemon.port
        raise ValueError("unknown command %r" % cmd)

    def stop(self):
        with self.lock:
            for d in self.daemons:
                d.stop()
            self.daemons = []


def serve(args):
    os.makedirs(args.workdir, exist_ok=True)
    proxy = scripted.ScriptedProxy(args.lifetime)
    control = Control(proxy, args.workdir, args.lifetime)

    def expire():
        control.stop()
        os._exit(3)

    # Every run ends by itself, whatever the test does.
    watchdog = threading.Timer(args.lifetime, expire)
    watchdog.daemon = True
    watchdog.start()
    proxy.start()
    channel = socket.create_connection(("127.0.0.1", args.control), timeout=10)
    channel.settimeout(None)
    try:
        channel.sendall(b"port %d\n" % proxy.port)
        for line in channel.makefile("rb"):
            words = line.decode("ascii").split()
            if not words:
                continue
            if words[0] == "quit":
                break
            try:
                answer = control.run(words)
            except (ValueError, IndexError, OSError) as e:
                answer = "err %s" % e
            channel.sendall(answer.encode("ascii") + b"\n")
    finally:
        control.stop()
        proxy.stop()
    channel.sendall(b"ok\n")
    channel.close()


def main():
    p = argparse.ArgumentParser(prog="proxypeer", description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter,
                                epilog="Control commands:" + COMMANDS)
    sub = p.add_subparsers(dest="mode", required=True)
    s = sub.add_parser("serve")
    s.add_argument("--control", type=int, required=True)
    s.add_argument("--workdir", required=True)
    s.add_argument("--lifetime", type=float, default=60)
    args = p.parse_args()
    serve(args)


if __name__ == "__main__":
    main()
