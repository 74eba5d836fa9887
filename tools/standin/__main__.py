"""Command line of the game-server stand-in (run with Debian's /usr/bin/python3,
which has python3-cryptography):

  standin serve [--key HEX] --control PORT [--lifetime S] [--load MODULE]...
      Without --key it uses the client's packet key and expects its greeting as
      the start block (shared.py). Listens on 127.0.0.1 (a free port),
      connects to the test's control port on 127.0.0.1, sends
      "port <game port>" and then answers one line per
      command (see COMMANDS). Stops on "quit", when the control connection
      closes, or after the lifetime (60 s by default), whatever comes first.
      Each MODULE (a file of this folder) has install(server), which adds
      its handlers (server.handle) for a suite's messages.
  standin frames --key HEX --id N [--type T] [--serial S] [--chunk-serial C]
                 [--reply-expected R] [--body HEX | --pattern N] [--no-crc] [--plain] [--zlib]
      Prints the wire bytes (hex) of one message.
  standin decode --key HEX
      Reads wire bytes (hex) on stdin; prints "frame ..." per frame, "message
      <serial> <id> <reply-expected> <body hex>" per message, "error <text>".

Hex "-" stands for no bytes.
"""

import sys

sys.dont_write_bytecode = True  # nothing written into the source tree

import argparse  # noqa: E402
import importlib  # noqa: E402
import os  # noqa: E402
import socket  # noqa: E402
import threading  # noqa: E402

import server as srv  # noqa: E402
import shared  # noqa: E402
import wire  # noqa: E402

COMMANDS = """
session N MS            wait until client N has connected and sent its start block -> ok N
start-block             the start block of the current client -> ok HEX
requests                -> ok COUNT
request I MS            wait for request I (from 1) -> ok SERIAL ID REPLY-EXPECTED BODY-HEX
frames                  -> ok COUNT TYPE:CHUNK-SERIAL:SERIAL:INDEX:LAST:REPLY-EXPECTED:CRC-FLAG:LENGTH ...
errors                  -> ok COUNT TEXT|TEXT...
rule ID|* REACTION      echo | silent | hold | delay MS [JITTER] | reply ID HEX | later MS ID HEX
write ITEM...           all items in one TCP write; an item is one of
                        msg:ID:HEX plain:ID:HEX zlib:ID:HEX nocrc:ID:HEX pattern:ID:N
                        badcrc:ID:HEX half:ID:HEX reply:SERIAL:ID:HEX garbage raw:HEX
fin | reset             end the current connection with a FIN or a reset
stall                   stop reading the current client's bytes (its sends then block)
flood ID N S            push messages of N pattern bytes to the current client without pause
                        for S seconds (or until the connection breaks) -> ok
backlog                 a listener with a full backlog -> ok PORT
greet HEX               later clients get these bytes first and send no start block
on N COMMAND...         COMMAND about client N (from 1) instead of the current (last) one,
                        for example "on 1 request 3 2000" or "on 2 write msg:211300:-"
load MODULE             MODULE.install(server): handlers of a test suite's messages
                        (a module may add commands of its own, listed in its docstring)
quit
"""


def unhex(text):
    return b"" if text == "-" else bytes.fromhex(text)


def hexed(data):
    return data.hex() if data else "-"


def bad_crc(data):
    """The same frames with every CRC field changed."""
    out = bytearray(data)
    at = 0
    while at < len(out):
        length = wire.read_u32(out, at)
        out[at + 4 + 12] ^= 0x5A
        at += length + 4
    return bytes(out)


def item_bytes(session, item):
    kind, _, rest = item.partition(":")
    if kind == "garbage":
        return wire.u32(0xFFFFFF00) + bytes(60)
    if kind == "raw":
        return unhex(rest)
    a, _, b = rest.partition(":")
    if kind == "pattern":
        return session.message(int(a), wire.pattern(int(b)))
    if kind == "reply":
        serial = int(a)
        mid, _, body = b.partition(":")
        return session.message(int(mid), unhex(body), wire.FRAME_REPLY, serial)
    body = unhex(b)
    mid = int(a)
    if kind == "msg":
        return session.message(mid, body)
    if kind == "plain":
        return session.message(mid, body, encrypt=False)
    if kind == "zlib":
        return session.message(mid, body, compress=True)
    if kind == "nocrc":
        return session.message(mid, body, crc=False)
    if kind == "badcrc":
        return bad_crc(session.message(mid, body))
    if kind == "half":
        data = session.message(mid, body)
        return data[:len(data) // 2]
    raise ValueError("unknown item %r" % item)


def reaction(words):
    name = words[0]
    if name == "echo":
        return srv.echo
    if name == "silent":
        return srv.silent
    if name == "hold":
        return srv.hold
    if name == "delay":
        return srv.delayed(int(words[1]), int(words[2]) if len(words) > 2 else 0)
    if name == "reply":
        return srv.reply_fixed(int(words[1]), unhex(words[2]))
    if name == "later":
        return srv.reply_later(int(words[1]), int(words[2]), unhex(words[3]))
    raise ValueError("unknown reaction %r" % name)


class Control:
    def __init__(self, server):
        self.server = server

    def session(self):
        return self.server.client()

    def on(self, number, words):
        found = self.server.wait_session(number, 5.0)
        if not found:
            return "err no client %d" % number
        self.server.pinned = found
        try:
            return self.run(words)
        finally:
            self.server.pinned = None

    def run(self, words):
        cmd, args = words[0], words[1:]
        s = self.server
        if cmd == "on":
            return self.on(int(args[0]), args[1:])
        if cmd == "session":
            found = s.wait_session(int(args[0]), int(args[1]) / 1000.0)
            return "ok %d" % found.number if found else "err timeout"
        if cmd == "start-block":
            block = self.session().start_block
            return "ok " + hexed(block) if block is not None else "err none"
        if cmd == "requests":
            return "ok %d" % len(self.session().requests)
        if cmd == "request":
            session, i = self.session(), int(args[0])
            if not s.wait(lambda: len(session.requests) >= i, int(args[1]) / 1000.0):
                return "err timeout"
            r = session.requests[i - 1]
            return "ok %d %d %d %s" % (r.serial, r.id, r.reply_expected, hexed(r.body))
        if cmd == "frames":
            frames = list(self.session().frames)
            return " ".join(["ok %d" % len(frames)] + [f.describe() for f in frames])
        if cmd == "errors":
            errors = list(self.session().errors) if s.current() else []
            return "ok %d %s" % (len(errors), "|".join(errors))
        if cmd == "rule":
            fn = reaction(args[1:])
            if args[0] == "*":
                s.default_handler = fn
            else:
                s.handle(int(args[0]), fn)
            return "ok"
        if cmd == "write":
            session = self.session()
            with session._send_lock:
                session.send(b"".join(item_bytes(session, item) for item in args))
            return "ok"
        if cmd == "fin":
            self.session().fin()
            return "ok"
        if cmd == "reset":
            self.session().reset()
            return "ok"
        if cmd == "stall":
            self.session().reading.clear()
            return "ok"
        if cmd == "flood":
            self.session().flood(int(args[0]), wire.pattern(int(args[1])), float(args[2]))
            return "ok"
        if cmd == "backlog":
            return "ok %d" % s.full_backlog_listener()
        if cmd == "load":
            importlib.import_module(args[0]).install(s)
            return "ok"
        if cmd == "greet":
            s.greeting = None if args[0] == "-" else unhex(args[0])
            return "ok"
        if cmd in s.commands:
            return s.commands[cmd](words)
        raise ValueError("unknown command %r" % cmd)


def serve(args):
    # Every run ends by itself, whatever the test does.
    watchdog = threading.Timer(args.lifetime, lambda: os._exit(3))
    watchdog.daemon = True
    watchdog.start()
    server = srv.StandIn(unhex(args.key) if args.key else shared.packet_key())
    if not args.key:
        server.expected_start_block = shared.greeting()
    for name in args.load:
        importlib.import_module(name).install(server)
    server.start()
    control = socket.create_connection(("127.0.0.1", args.control), timeout=10)
    control.settimeout(None)
    lines = control.makefile("rb")
    control.sendall(b"port %d\n" % server.port)
    handler = Control(server)
    for line in lines:
        words = line.decode("ascii").split()
        if not words:
            continue
        if words[0] == "quit":
            break
        try:
            answer = handler.run(words)
        except (ValueError, IndexError, ImportError, AttributeError, wire.WireError) as e:
            answer = "err %s" % e
        control.sendall(answer.encode("ascii") + b"\n")
    server.stop()
    control.sendall(b"ok\n")
    control.close()


def frames(args):
    body = wire.pattern(args.pattern) if args.pattern is not None else unhex(args.body)
    payload = wire.encode_payload(wire.record(args.id, body), unhex(args.key),
                                  not args.plain, args.zlib)
    out = wire.message_frames(payload, args.type, args.serial, args.chunk_serial,
                              args.reply_expected, not args.no_crc)
    print(hexed(b"".join(out)))


def decode(args):
    key = unhex(args.key)
    reader = wire.FrameReader()
    assembler = wire.Assembler()
    reader.feed(bytes.fromhex("".join(sys.stdin.read().split())))
    try:
        for f in reader.take():
            print("frame " + f.describe())
            done = assembler.add(f)
            if done:
                done.decode(key)
                print("message %d %d %d %s" % (done.serial, done.id, done.reply_expected, hexed(done.body)))
        if reader.data:
            print("error %d bytes left over" % len(reader.data))
    except wire.WireError as e:
        print("error %s" % e)


def main():
    p = argparse.ArgumentParser(prog="standin", description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter,
                                epilog="Control commands:" + COMMANDS)
    sub = p.add_subparsers(dest="mode", required=True)
    s = sub.add_parser("serve")
    s.add_argument("--key")
    s.add_argument("--control", type=int, required=True)
    s.add_argument("--lifetime", type=float, default=60)
    s.add_argument("--load", action="append", default=[])
    f = sub.add_parser("frames")
    f.add_argument("--key", required=True)
    f.add_argument("--id", type=int, required=True)
    f.add_argument("--type", type=int, default=wire.FRAME_MESSAGE)
    f.add_argument("--serial", type=int, default=1)
    f.add_argument("--chunk-serial", type=int, default=1)
    f.add_argument("--reply-expected", type=int, default=0)
    f.add_argument("--body", default="-")
    f.add_argument("--pattern", type=int)
    f.add_argument("--no-crc", action="store_true")
    f.add_argument("--plain", action="store_true")
    f.add_argument("--zlib", action="store_true")
    d = sub.add_parser("decode")
    d.add_argument("--key", required=True)
    args = p.parse_args()
    {"serve": serve, "frames": frames, "decode": decode}[args.mode](args)


if __name__ == "__main__":
    main()
