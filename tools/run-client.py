#!/usr/bin/env python3
"""Plays the client against the local stand-ins.

Starts the game-server stand-in on 127.0.0.1 with the table's three robots,
then the hall stand-in under Wine, which lays out its hall folder and starts
the client as the hall does. With --shot PATH (no display to play on) it
presses the start button as a user would, waits for the deal and writes a
screenshot of the client's window to PATH; otherwise it waits until the user
closes the client.

The environment (WINEPREFIX, DISPLAY) is the caller's: tools/run-client.sh
prepares it.
"""
import argparse
import os
import re
import socket
import struct
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class Peer:
    """A stand-in that connects back to a control port and answers a line per command."""

    def __init__(self, argv_for_port, first_word, timeout=60):
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(1)
        self.listener.settimeout(timeout)
        port = self.listener.getsockname()[1]
        self.process = subprocess.Popen(argv_for_port(port), stdin=subprocess.DEVNULL)
        self.conn, _ = self.listener.accept()
        self.conn.settimeout(timeout)
        self.lines = self.conn.makefile("rb")
        hello = self.lines.readline().decode("ascii").split()
        if not hello or hello[0] != first_word:
            raise RuntimeError("unexpected greeting %r" % hello)
        self.hello = hello[1]

    def command(self, line):
        self.conn.sendall(line.encode("ascii") + b"\n")
        answer = self.lines.readline().decode("ascii").strip()
        if not answer.startswith("ok"):
            raise RuntimeError("%s -> %s" % (line, answer))
        return answer[3:]

    def stop(self):
        try:
            self.conn.sendall(b"quit\n")
        except OSError:
            pass
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()


# HWND:ID:CLASS:TEXT-HEX, where a class name may hold blanks and colons.
CHILD = re.compile(r"(\d+):(-?\d+):(.*?):([0-9a-fA-F]*|-)(?= \d+:-?\d+:|$)")


def children(hall, window):
    return [(m.group(1), int(m.group(2)), m.group(3), b"" if m.group(4) == "-" else bytes.fromhex(m.group(4)))
            for m in CHILD.finditer(hall.command("children %s" % window))]


def main_window(hall, pid, timeout):
    end = time.time() + timeout
    while time.time() < end:
        for item in hall.command("windows %s" % pid).split():
            handle, visible, class_name = item.split(":")[:3]
            if visible == "1" and class_name.startswith("Afx"):
                return handle
        time.sleep(0.2)
    raise RuntimeError("the client showed no main window")


MY_USER = 1001
MY_CHAIR = 2
TABLE = 12
ROBOT_USER = 9000  # the server stand-in's robot at chair c is ROBOT_USER + c


def player_record(user, chair, name):
    record = bytearray(320)
    struct.pack_into("<ii", record, 0, user, user + 1)
    record[20:20 + len(name)] = name
    struct.pack_into("<iii", record, 140, TABLE, chair, 0)
    return bytes(record)


def enter_payload():
    """The hall's enter information: me at my chair, a robot at each other."""
    info = bytearray(444)
    struct.pack_into("<i", info, 12, 3)
    info[20:24] = b"East"
    info[212:218] = b"Room 3"
    seated = [player_record(MY_USER, MY_CHAIR, b"Player")]
    seated += [player_record(ROBOT_USER + c, c, b"Robot%d" % c) for c in range(4) if c != MY_CHAIR]
    block = bytearray(176)
    struct.pack_into("<iiii", block, 0, TABLE, 0, len(seated), 0)
    return bytes(info) + bytes(block) + b"".join(seated)


START_TEXT = b"\xbf\xaa\xca\xbc"
START_ID = 1046


def wait_entered(hall, frame, timeout):
    """The chat pane's welcome line shows once the game was entered."""
    end = time.time() + timeout
    while time.time() < end:
        for handle, _, class_name, _ in children(hall, frame):
            if class_name.startswith("RichEdit") and hall.command("richtext %s" % handle) not in ("", "-"):
                return
        time.sleep(0.2)
    raise RuntimeError("the game was not entered")


def press_start(hall, frame, timeout):
    wait_entered(hall, frame, timeout)
    end = time.time() + timeout
    while time.time() < end:
        for handle, control_id, _, text in children(hall, frame):
            if control_id == START_ID and text == START_TEXT:
                hall.command("click %s" % handle)
                return
        time.sleep(0.2)
    raise RuntimeError("no start button among %r" % (children(hall, frame),))


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--build", default=os.path.join(ROOT, "build"))
    p.add_argument("--shot", help="press start, wait for the deal, write a screenshot here and end")
    p.add_argument("--lifetime", type=int, default=4 * 3600)
    args = p.parse_args()
    win32 = os.path.join(args.build, "win32")
    client = os.path.join(win32, "client", "Rilo.exe")
    cards = os.path.join(win32, "cardfaces", "qvcardres.dll")
    hall_exe = os.path.join(win32, "tools", "hallstandin", "hallstandin.exe")
    lifetime = 120 if args.shot else args.lifetime

    server = Peer(lambda port: [sys.executable, os.path.join(ROOT, "tools", "standin"), "serve", "--control",
                                str(port), "--lifetime", str(lifetime), "--load", "framework", "--load", "table"],
                  "port")
    hall = None
    try:
        server.command("table-config turn=20")
        hall = Peer(lambda port: ["wine", hall_exe, "--control", str(port), "--lifetime", str(lifetime)], "hall")
        hall.command("setup C:\\rilo-hall\\hall.exe")
        hall.command("proxy 0 1080 3 - - -")
        hall.command("copy %s qvcardres.dll" % windows_path(cards))
        record = "7|127.0.0.1|3|%s|4|%d|%d|%d|0|0|Player|%s" % (hall.hello, MY_USER, TABLE, MY_CHAIR, server.hello)
        pid = hall.command("start %s %s" % (windows_path(client), record))
        print("run: the client runs (pid %s) against the server stand-in on 127.0.0.1:%s" % (pid, server.hello))
        sys.stdout.flush()
        frame = main_window(hall, pid, 60)
        hall.command("send - 1 %s" % enter_payload().hex())
        if args.shot:
            press_start(hall, frame, 30)
            # The deal takes 52 steps of 15 ms; a little more for the robots.
            time.sleep(4)
            hall.command("shot %s %s" % (frame, windows_path(args.shot)))
            print("run: screenshot of the dealt table: %s" % args.shot)
            hall.command("close %s" % frame)
            return 0
        while hall.command("exited %s" % pid) == "running":
            time.sleep(1)
        return 0
    finally:
        if hall:
            hall.stop()
        server.stop()


if __name__ == "__main__":
    sys.exit(main())
