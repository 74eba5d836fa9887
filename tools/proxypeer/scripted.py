"""A scripted proxy on 127.0.0.1 for the cases no real proxy speaks: SOCKS4A,
refusals, odd replies, replies fed one byte per TCP segment, silence, an
endless header block, and the SOCKS bind with its two replies.

Each accepted client runs the next script that was queued (a client with no
script is closed at once). A script is a list of steps:

  recv:N          read exactly N bytes
  recvto:HEX      read until what was read ends with these bytes
  send:HEX        write the bytes at once
  trickle:HEX     write them one byte per TCP segment
  wait:MS         pause
  listen          open the bind listener on 127.0.0.1 (a free port)
  bound4:ADDR     SOCKS4 bind reply: 00 5a, the listener's port, ADDR (8 hex digits)
  bound5:ADDR     SOCKS5 bind reply: 05 00 00 01, ADDR, the listener's port
  peer4 / peer5   wait for the peer on the listener, then the second reply
                  with the peer's address and port (SOCKS4 or SOCKS5 form)
  relay:PORT      connect to 127.0.0.1:PORT and relay both ways until one side closes
  relaypeer       relay between the client and the accepted peer
  endless         an HTTP status line, then header lines until the client leaves
  silent          read nothing, write nothing, until the client leaves
  close           close the connection

Every byte read by recv steps is captured for the test to compare.
"""

import socket
import struct
import threading
import time

ENDLESS_LIMIT = 4 * 1024 * 1024  # then it holds, so that a broken client cannot make it write for ever


class Client:
    def __init__(self, proxy, sock, number, script):
        self.proxy = proxy
        self.sock = sock
        self.number = number
        self.script = script
        self.captured = b""
        self.settled = False  # every recv step done, or the script ended or broke
        self.error = None
        self.listener = None
        self.peer = None

    def _recv(self, n):
        data = b""
        while len(data) < n:
            piece = self.sock.recv(n - len(data))
            if not piece:
                raise EOFError("the client closed after %d of %d bytes" % (len(data), n))
            data += piece
        self.captured += data

    def _recv_to(self, end):
        start = len(self.captured)
        while not self.captured[start:].endswith(end):
            piece = self.sock.recv(1)
            if not piece:
                raise EOFError("the client closed before %s" % end.hex())
            self.captured += piece

    def _settle(self):
        with self.proxy.changed:
            self.settled = True
            self.proxy.changed.notify_all()

    def _hold(self):
        """Until the client leaves; its bytes are not read."""
        self._settle()
        while True:
            time.sleep(0.05)
            try:
                if self.sock.recv(1, socket.MSG_PEEK | socket.MSG_DONTWAIT) == b"":
                    return
            except BlockingIOError:
                continue
            except OSError:
                return

    def _listener_port(self):
        return struct.pack(">H", self.listener.getsockname()[1])

    def _accept_peer(self):
        self.listener.settimeout(self.proxy.lifetime)
        self.peer, _ = self.listener.accept()
        address, port = self.peer.getpeername()
        return socket.inet_aton(address), struct.pack(">H", port)

    def _endless(self):
        self._settle()
        sent = 0
        try:
            self.sock.sendall(b"HTTP/1.1 200 OK\r\n")
            line = b"X-Filler: " + b"f" * 60 + b"\r\n"
            while sent < ENDLESS_LIMIT:
                self.sock.sendall(line)
                sent += len(line)
        except OSError:
            return
        self._hold()

    def _relay(self, other):
        self._settle()

        def pump(a, b):
            try:
                while True:
                    data = a.recv(65536)
                    if not data:
                        break
                    b.sendall(data)
            except OSError:
                pass
            for s in (a, b):
                try:
                    s.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass

        t = threading.Thread(target=pump, args=(other, self.sock), daemon=True)
        t.start()
        pump(self.sock, other)
        t.join()
        other.close()

    def run(self):
        try:
            for step in self.script:
                kind, _, arg = step.partition(":")
                if kind == "recv":
                    self._recv(int(arg))
                elif kind == "recvto":
                    self._recv_to(bytes.fromhex(arg))
                elif kind == "send":
                    self.sock.sendall(bytes.fromhex(arg))
                elif kind == "trickle":
                    self.sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
                    for b in bytes.fromhex(arg):
                        self.sock.sendall(bytes([b]))
                        time.sleep(0.02)
                elif kind == "wait":
                    time.sleep(int(arg) / 1000.0)
                elif kind == "listen":
                    self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
                    self.listener.bind(("127.0.0.1", 0))
                    self.listener.listen(1)
                elif kind == "bound4":
                    self.sock.sendall(b"\x00\x5a" + self._listener_port() + bytes.fromhex(arg))
                elif kind == "bound5":
                    self.sock.sendall(b"\x05\x00\x00\x01" + bytes.fromhex(arg) + self._listener_port())
                elif kind == "peer4":
                    address, port = self._accept_peer()
                    self.sock.sendall(b"\x00\x5a" + port + address)
                elif kind == "peer5":
                    address, port = self._accept_peer()
                    self.sock.sendall(b"\x05\x00\x00\x01" + address + port)
                elif kind == "relay":
                    self._relay(socket.create_connection(("127.0.0.1", int(arg)), timeout=10))
                    return
                elif kind == "relaypeer":
                    self._relay(self.peer)
                    return
                elif kind == "endless":
                    self._endless()
                    return
                elif kind == "silent":
                    self._hold()
                    return
                elif kind == "close":
                    return
                else:
                    raise ValueError("unknown step %r" % step)
        except (OSError, EOFError, ValueError) as e:
            self.error = str(e)
        finally:
            self._settle()
            for s in (self.sock, self.listener, self.peer):
                if s is not None:
                    try:
                        s.close()
                    except OSError:
                        pass


class ScriptedProxy:
    def __init__(self, lifetime):
        self.lifetime = lifetime
        self.scripts = []
        self.clients = []
        self.changed = threading.Condition()
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(16)
        self.port = self.listener.getsockname()[1]

    def queue(self, steps):
        with self.changed:
            self.scripts.append(steps)

    def start(self):
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while True:
            try:
                sock, _ = self.listener.accept()
            except OSError:
                return
            with self.changed:
                script = self.scripts.pop(0) if self.scripts else ["close"]
                client = Client(self, sock, len(self.clients) + 1, script)
                self.clients.append(client)
                self.changed.notify_all()
            threading.Thread(target=client.run, daemon=True).start()

    def settled(self, number, timeout):
        """Client `number` (from 1) once it has read all it was to read; None on time-out."""
        deadline = time.monotonic() + timeout
        with self.changed:
            while True:
                if len(self.clients) >= number and self.clients[number - 1].settled:
                    return self.clients[number - 1]
                left = deadline - time.monotonic()
                if left <= 0:
                    return None
                self.changed.wait(left)

    def stop(self):
        try:
            self.listener.close()
        except OSError:
            pass
