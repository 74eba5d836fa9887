"""A loopback game server for tests: accepts the client, expects its start
block, checks every frame and CRC, deciphers each request and answers through
handlers; it can also push messages and misbehave on demand.

Python API (later test suites add the framework's and the game's messages):

    server = StandIn(key)                    # listens on 127.0.0.1, a free port
    server.handle(REQ_CODE, fn)              # fn(session, request) answers a request code
    server.commands[NAME] = fn               # fn(words) answers a control command of a module
    server.checks[REQ_CODE] = fn             # fn(request): a fault recorded in errors, or None
    server.observe(REQ_CODE, fn)             # fn(session, request) sees the request before its handler
    server.start()                           # accept thread; server.port is the port
    session = server.wait_session(1, 5.0)    # the first client, its start block read
    session.push(NTF_CODE, body)             # a server message
    server.pinned = session                  # server.client() names it, not the last one ("on N")
    session.reply(request, RES_CODE, body)   # a reply carrying the request's serial
    session.send(session.message(...) + ...) # several messages in one TCP write
    server.stop()

A request (wire.Message) has .serial, .reply_expected, .id, .header, .body.
Without a handler a request that expects a reply is echoed: same id, same body.
A suite's handlers live in a module of this folder with install(server); the
command line (--load) or the control channel (load MODULE) installs them.
"""

import random
import socket
import struct
import threading
import time

import wire


class Session:
    """One accepted client connection."""

    def __init__(self, server, sock, number):
        self.server = server
        self.sock = sock
        self.number = number
        self.start_block = None
        self.frames = []        # every frame the client sent, in order
        self.requests = []      # every decoded request, in order
        self.errors = []        # protocol faults seen in the client's bytes
        self.ready = False      # start block read (or greeting sent)
        self.ended = False      # the client closed, or the connection broke
        self.finished = threading.Event()  # the session's thread has let go of the socket
        self.held = []          # replies held back until the next request
        self.reading = threading.Event()  # cleared: the client's bytes are left unread
        self.reading.set()
        self._chunk_serial = 0
        self._message_serial = 0
        self._send_lock = threading.RLock()  # serials follow the order on the wire

    # --- sending ---

    def message(self, message_id, body, frame_type=wire.FRAME_MESSAGE, serial=None,
                crc=True, encrypt=True, compress=False, header=None):
        """The wire bytes of one message (its frames, concatenated); takes
        the next message serial unless a serial is given."""
        payload = wire.encode_payload(wire.record(message_id, body, header), self.server.key,
                                      encrypt, compress)
        with self._send_lock:
            if serial is None:
                self._message_serial += 1
                serial = self._message_serial
            frames = wire.message_frames(payload, frame_type, serial, self._chunk_serial + 1, 0, crc)
            self._chunk_serial += len(frames)
        return b"".join(frames)

    def send(self, data):
        with self._send_lock:
            try:
                self.sock.sendall(data)
            except OSError as e:
                self.errors.append("send failed: %s" % e)

    def push(self, message_id, body, **kw):
        with self._send_lock:
            self.send(self.message(message_id, body, **kw))

    def reply(self, request, message_id, body, **kw):
        with self._send_lock:
            self.send(self.message(message_id, body, wire.FRAME_REPLY, request.serial, **kw))

    def flood(self, message_id, body, seconds):
        """Pushes the message again and again from a thread of its own."""
        def run():
            deadline = time.monotonic() + seconds
            data = b"".join(self.message(message_id, body) for _ in range(8))
            while time.monotonic() < deadline:
                try:
                    with self._send_lock:
                        self.sock.sendall(data)
                except OSError:
                    return
        threading.Thread(target=run, daemon=True).start()

    def later(self, seconds, fn, *args):
        t = threading.Timer(seconds, fn, args)
        t.daemon = True
        t.start()

    def fin(self):
        """Ends the server's direction; the client sees an orderly close."""
        try:
            self.sock.shutdown(socket.SHUT_WR)
        except OSError:
            pass

    def reset(self):
        """Closes with a reset instead of a FIN. The reader blocked in recv
        holds the socket open, so it is woken (SHUT_RD sends nothing) and
        waited for before the close that sends the reset."""
        try:
            self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            self.sock.shutdown(socket.SHUT_RD)
        except OSError:
            pass
        self.reading.set()
        self.finished.wait(2)
        self.sock.close()

    # --- receiving (the session's own thread) ---

    def _recv_exact(self, n):
        data = b""
        while len(data) < n:
            piece = self.sock.recv(n - len(data))
            if not piece:
                return None
            data += piece
        return data

    def run(self):
        try:
            if self.server.greeting is not None:
                self.send(self.server.greeting)
            else:
                head = self._recv_exact(4)
                if head is None:
                    return
                n = wire.read_u32(head, 0)
                if n > 4096:
                    raise wire.WireError("start block length %d" % n)
                self.start_block = self._recv_exact(n)
                if self.start_block is None:
                    return
                expected = self.server.expected_start_block
                if expected is not None and self.start_block != expected:
                    self.errors.append("start block %s, not the shared greeting" % self.start_block.hex())
            with self.server.changed:
                self.ready = True
                self.server.changed.notify_all()
            self._read_frames()
        except wire.WireError as e:
            self.errors.append(str(e))
        except OSError:
            pass
        finally:
            with self.server.changed:
                self.ended = True
                self.server.changed.notify_all()
            self.finished.set()

    def _read_frames(self):
        reader = wire.FrameReader()
        assembler = wire.Assembler()
        while True:
            self.reading.wait()
            data = self.sock.recv(65536)
            if not data:
                return
            reader.feed(data)
            for f in reader.take():
                with self.server.changed:
                    self.frames.append(f)
                if f.type != wire.FRAME_MESSAGE:
                    raise wire.WireError("client sent frame type %d" % f.type)
                done = assembler.add(f)
                if done:
                    self._on_request(done.decode(self.server.key))

    def _on_request(self, request):
        held, self.held = self.held, []
        if held:
            self.send(b"".join(held))
        checker = self.server.checks.get(request.id)
        fault = checker(request) if checker else None
        with self.server.changed:
            if fault:
                self.errors.append(fault)
            self.requests.append(request)
            self.server.changed.notify_all()
        for observer in self.server.observers.get(request.id, ()):
            observer(self, request)
        handler = self.server.handlers.get(request.id, self.server.default_handler)
        handler(self, request)


def echo(session, request):
    if request.reply_expected:
        session.reply(request, request.id, request.body)


class StandIn:
    def __init__(self, key, greeting=None):
        self.key = bytes(key)
        self.greeting = greeting   # bytes sent first on accept (the wait-first mode)
        self.expected_start_block = None  # when set, any other start block is an error
        self.handlers = {}
        self.commands = {}         # control commands that loaded modules add: name -> fn(words)
        self.checks = {}           # request id -> fn(request): a fault text or None
        self.observers = {}        # request id -> [fn(session, request)], whoever answers it
        self.default_handler = echo
        self.sessions = []
        self.pinned = None         # the session that client() names instead of the last one
        self.changed = threading.Condition()
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(16)
        self.port = self.listener.getsockname()[1]
        self._extra = []

    def handle(self, message_id, fn):
        self.handlers[message_id] = fn

    def observe(self, message_id, fn):
        self.observers.setdefault(message_id, []).append(fn)

    def start(self):
        t = threading.Thread(target=self._accept, daemon=True)
        t.start()

    def _accept(self):
        while True:
            try:
                sock, _ = self.listener.accept()
            except OSError:
                return
            sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            with self.changed:
                session = Session(self, sock, len(self.sessions) + 1)
                self.sessions.append(session)
            threading.Thread(target=session.run, daemon=True).start()

    def current(self):
        with self.changed:
            return self.sessions[-1] if self.sessions else None

    def wait(self, predicate, timeout):
        """Waits until predicate() holds; its last value."""
        deadline = time.monotonic() + timeout
        with self.changed:
            while True:
                value = predicate()
                left = deadline - time.monotonic()
                if value or left <= 0:
                    return value
                self.changed.wait(left)

    def client(self, timeout=5.0):
        """The current session: the pinned one, else the last. A client whose
        connect has just returned may not be accepted yet, so this waits for
        one a little."""
        if self.pinned:
            return self.pinned
        session = self.wait(lambda: self.sessions[-1] if self.sessions else None, timeout)
        if session is None:
            raise ValueError("no client yet")
        return session

    def wait_session(self, count, timeout):
        def ready():
            return len(self.sessions) >= count and self.sessions[count - 1].ready and self.sessions[count - 1]
        return self.wait(ready, timeout)

    def full_backlog_listener(self):
        """A listener that never accepts and whose backlog is already full,
        so a further connect hangs until the client's time-out."""
        lst = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        lst.bind(("127.0.0.1", 0))
        lst.listen(0)
        port = lst.getsockname()[1]
        self._extra.append(lst)
        for _ in range(4):
            c = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            c.setblocking(False)
            try:
                c.connect(("127.0.0.1", port))
            except BlockingIOError:
                pass
            self._extra.append(c)
        time.sleep(0.2)
        return port

    def stop(self):
        for s in [self.listener] + self._extra:
            try:
                s.close()
            except OSError:
                pass
        with self.changed:
            for session in self.sessions:
                try:
                    session.sock.close()
                except OSError:
                    pass


# --- reactions that the control channel installs by name ---

def reply_fixed(reply_id, body):
    def handler(session, request):
        if request.reply_expected:
            session.reply(request, reply_id, body)
    return handler


def reply_later(ms, reply_id, body):
    def handler(session, request):
        if request.reply_expected:
            session.later(ms / 1000.0, lambda s, r: s.reply(r, reply_id, body), session, request)
    return handler


def delayed(ms, jitter_ms=0):
    def handler(session, request):
        if request.reply_expected:
            seconds = (ms + random.uniform(-jitter_ms, jitter_ms)) / 1000.0
            session.later(max(seconds, 0), echo, session, request)
    return handler


def hold(session, request):
    """Echoes only when the next request comes in, just before it is handled."""
    if request.reply_expected:
        session.held.append(session.message(request.id, request.body, wire.FRAME_REPLY, request.serial))


def silent(session, request):
    pass
