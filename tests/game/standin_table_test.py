"""The stand-in's table (tools/standin/table.py) with clients of its own on
127.0.0.1: a player and a watcher of the same chair, the look request and the
permission, the solo round, and the notifications a test pushes."""

import importlib.util
import os
import socket
import struct
import sys
import unittest

sys.dont_write_bytecode = True
HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "standin")
sys.path.insert(0, HERE)

import cards  # noqa: E402
import framework  # noqa: E402
import server as srv  # noqa: E402
import table  # noqa: E402
import wire  # noqa: E402

_found = importlib.util.spec_from_file_location("standin_main", os.path.join(HERE, "__main__.py"))
standin_main = importlib.util.module_from_spec(_found)
_found.loader.exec_module(standin_main)

KEY = bytes(range(16))
ROOM, TABLE, MACHINE = 7, 12, b"00-1A-2B-3C-4D-5E"
PLAYER, WATCHER = 4242, 5005
RES_ENTER_OK = 200500
NTF_ROUND_RESULT = table.NTF_ROUND_RESULT


def ints(data, offset, n):
    return list(struct.unpack_from("<%di" % n, data, offset))


def packed(size, fields):
    out = bytearray(size)
    for offset, value in fields:
        struct.pack_into("<i", out, offset, value)
    return out


def deck(*hands):
    """A deal: the hands named for chairs 0, 1, ... and the rest in order to the others."""
    named = [list(h) for h in hands]
    rest = [c for c in range(52) if not any(c in h for h in named)]
    while len(named) < 4:
        named.append([])
    for h in named:
        while len(h) < 13:
            h.append(rest.pop(0))
    return [c for h in named for c in h]


class Client:
    """One client connection: its own framing, requests and what it was pushed."""

    def __init__(self, port, user, chair):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=5)
        self.sock.sendall(wire.u32(5) + b"hello")
        self.user, self.chair = user, chair
        self.serial = self.chunk = 0
        self.reader, self.assembler = wire.FrameReader(), wire.Assembler()
        self.frames = []
        self.pushed = []

    def close(self):
        self.sock.close()

    def head(self):
        return packed(16, [(0, self.user), (4, ROOM), (8, TABLE), (12, self.chair)])

    def send(self, code, data, reply=False):
        self.serial += 1
        payload = wire.encode_payload(wire.record(code, bytes(data)), KEY)
        frames = wire.message_frames(payload, wire.FRAME_MESSAGE, self.serial, self.chunk + 1, int(reply))
        self.chunk += len(frames)
        self.sock.sendall(b"".join(frames))
        return self.serial

    def _next(self, timeout):
        self.sock.settimeout(timeout)
        while True:
            self.frames += self.reader.take()
            while self.frames:
                done = self.assembler.add(self.frames.pop(0))
                if done:
                    return done.decode(KEY)
            try:
                data = self.sock.recv(65536)
            except socket.timeout:
                return None
            if not data:
                return None
            self.reader.feed(data)

    def request(self, code, data):
        serial = self.send(code, data, reply=True)
        while True:
            m = self._next(5)
            if m is None:
                raise AssertionError("no reply to %d" % code)
            if m.type == wire.FRAME_REPLY and m.serial == serial:
                return m
            self.pushed.append(m)

    def wait(self, code, timeout=5, where=None):
        """The first pushed message of that code (and condition) not yet taken."""
        while True:
            for i, m in enumerate(self.pushed):
                if m.id == code and (where is None or where(m.body)):
                    return self.pushed.pop(i)
            m = self._next(timeout)
            if m is None:
                return None
            self.pushed.append(m)

    def drain(self, timeout=0.3):
        while True:
            m = self._next(timeout)
            if m is None:
                return
            self.pushed.append(m)

    def codes(self):
        return [m.id for m in self.pushed]

    # --- the game's requests ---

    def enter(self, watcher):
        data = packed(108, [(0, self.user), (12, ROOM), (16, TABLE), (20, self.chair), (56, int(watcher))])
        data[24:24 + len(MACHINE)] = MACHINE
        return self.request(framework.REQ_ENTER_GAME, data)

    def ready(self):
        self.send(table.REQ_READY, self.head() + bytes(16))

    def turn_head(self, size):
        data = packed(size, [(0, self.user), (4, ROOM), (8, TABLE), (12, self.chair), (20, TABLE),
                             (24, self.chair), (28, self.user)])
        data[32:32 + len(MACHINE)] = MACHINE
        return data

    def play(self, ids):
        data = self.turn_head(104 + 4 * len(ids))
        struct.pack_into("<i", data, 80, cards.Play(ids).type)
        struct.pack_into("<i", data, 100, len(ids))
        struct.pack_into("<%di" % len(ids), data, 104, *ids)
        return self.request(table.REQ_PLAY_CARDS, data)

    def pass_turn(self):
        return self.request(table.REQ_PASS, self.turn_head(96))

    def status(self):
        return self.request(table.REQ_GET_TABLE_STATUS, self.head() + bytes(16))

    def look(self):
        self.send(table.REQ_LOOK_CARDS, self.head() + bytes(16))

    def allow(self, watcher, allowed):
        self.send(table.REQ_ALLOW_LOOK, self.head() + packed(24, [(0, watcher), (4, allowed)]))

    def solo(self, choice):
        self.send(table.REQ_SOLO, self.head() + packed(4, [(0, choice)]))


class TableCase(unittest.TestCase):
    """A stand-in with the framework's and the table's handlers, and its control."""

    def setUp(self):
        self.server = srv.StandIn(KEY)
        framework.install(self.server)
        self.table = table.install(self.server)
        self.server.start()
        self.control = standin_main.Control(self.server)
        self.clients = []

    def tearDown(self):
        for c in self.clients:
            c.close()
        self.server.stop()

    def command(self, line):
        try:
            return self.control.run(line.split())
        except ValueError as e:
            return "err %s" % e

    def ok(self, line):
        answer = self.command(line)
        self.assertTrue(answer.startswith("ok"), (line, answer))
        return answer

    def client(self, user, chair, watcher=False):
        c = Client(self.server.port, user, chair)
        self.clients.append(c)
        self.assertEqual(c.enter(watcher).id, RES_ENTER_OK)
        return c

    def faults(self):
        return self.table.faults

    def wait_faults(self, n):
        self.server.wait(lambda: len(self.table.faults) >= n, 5)
        return self.table.faults

    def play_out(self, player, watcher=None):
        """Plays the player's turns until the round's result: leads its lowest card,
        passes when following. The result as the player got it."""
        for _ in range(200):
            result = player.wait(NTF_ROUND_RESULT, 0.05)
            if result:
                return result
            current, lead = ints(player.status().body, 12, 1)[0], self.table.round.lead
            if current != player.chair:
                continue
            if lead:
                hand = sorted(self.table.round.hands[player.chair], key=cards.rank)
                self.assertEqual(player.play([hand[0]]).id, table.RES_OK)
            else:
                self.assertEqual(player.pass_turn().id, table.RES_OK)
        self.fail("the round did not end")


class PlayerAndWatcher(TableCase):
    def test_the_watcher_follows_the_round_and_sees_the_hand_only_while_allowed(self):
        self.ok("table-config humans=1 turn=20 robot-solo=0 seed=4")
        self.ok("table-deal " + " ".join(str(c) for c in range(52)))  # chair 0: cards 0..12, it leads
        player = self.client(PLAYER, 0)
        watcher = self.client(WATCHER, 0, watcher=True)
        self.assertEqual(self.command("table-watchers"), "ok 1 0:%d:0" % WATCHER)

        watcher.ready()
        self.assertEqual(self.wait_faults(1), ["ready from a watcher of chair 0"])
        player.ready()
        mine = player.wait(table.NTF_ROUND_START)
        theirs = watcher.wait(table.NTF_ROUND_START)
        self.assertEqual(ints(mine.body, 44, 13), list(range(13)))
        self.assertEqual(ints(theirs.body, 44, 13), [-1] * 13)
        self.assertEqual(mine.body[:44], theirs.body[:44])
        self.assertIsNotNone(watcher.wait(table.NTF_READY, where=lambda b: ints(b, 0, 1) == [PLAYER]))

        # The watched chair's status, its cards hidden.
        status = watcher.status()
        self.assertEqual((status.id, len(status.body)), (table.RES_OK, 300))
        self.assertEqual(ints(status.body, 124, 13), [-1] * 13)
        self.assertEqual(ints(status.body, 108, 4), [13] * 4)
        self.assertEqual(ints(status.body, 12, 1), [0])

        watcher.look()
        ask = player.wait(table.NTF_LOOK_CARDS_ASK)
        self.assertEqual(ints(ask.body, 0, 1), [WATCHER])
        # Only the watcher asks, only the player answers, and only for a watcher of the chair.
        player.look()
        watcher.allow(WATCHER, 1)
        player.allow(6006, 1)
        # From two connections, in either order.
        self.assertCountEqual(self.wait_faults(4)[1:], [
            "look request for chair 0 from a client that does not watch it",
            "look permission for chair 0 from a client that is not its player",
            "look permission 1 for user 6006, who does not watch chair 0"])

        player.allow(WATCHER, 1)
        for c in (player, watcher):
            granted = c.wait(table.NTF_LOOK_GRANTED)
            self.assertEqual(ints(granted.body, 0, 1) + ints(granted.body, 16, 2), [PLAYER, WATCHER, 1])
        hand = watcher.wait(table.NTF_HAND_UPDATED)
        self.assertEqual(ints(hand.body, 4, 2 + 13), [0, 13] + list(range(13)))
        self.assertEqual(self.command("table-watchers"), "ok 1 0:%d:1" % WATCHER)
        self.assertEqual(ints(watcher.status().body, 124, 13), list(range(13)))

        # The player's play reaches the watcher, and so does the hand after it.
        self.assertEqual(player.play([1]).id, table.RES_OK)
        played = watcher.wait(table.NTF_CARDS_PLAYED, where=lambda b: ints(b, 4, 1) == [0])
        self.assertEqual(ints(played.body, 80, 2), [1, 1])
        hand = watcher.wait(table.NTF_HAND_UPDATED)
        self.assertEqual(ints(hand.body, 4, 2 + 13), [0, 12, 0] + list(range(2, 13)) + [-1])
        self.assertIsNone(player.wait(table.NTF_CARDS_PLAYED, 0.3, where=lambda b: ints(b, 4, 1) == [0]))
        # The robots' turns reach both.
        watcher.drain()
        player.drain()
        robots = [ints(m.body, 4, 1)[0] for m in watcher.pushed if m.id in (table.NTF_CARDS_PLAYED, table.NTF_PASSED)]
        self.assertEqual(robots, [ints(m.body, 4, 1)[0] for m in player.pushed
                                  if m.id in (table.NTF_CARDS_PLAYED, table.NTF_PASSED)])
        self.assertEqual(robots[:3], [3, 2, 1])

        player.allow(WATCHER, 0)
        for c in (player, watcher):
            self.assertEqual(ints(c.wait(table.NTF_LOOK_GRANTED).body, 20, 1), [0])
        self.assertEqual(ints(watcher.status().body, 124, 13), [-1] * 13)
        watcher.pushed = []
        result = self.play_out(player)
        self.assertEqual(len(result.body), 928)
        watcher.drain()
        self.assertIn(NTF_ROUND_RESULT, watcher.codes())
        self.assertNotIn(table.NTF_HAND_UPDATED, watcher.codes())
        # A watcher acting for a chair is refused like any turn request of a stranger.
        forced = watcher.turn_head(96)
        struct.pack_into("<i", forced, 16, 1)
        watcher.send(table.REQ_PASS, forced)
        self.assertIn("turn request names my chair 0", self.wait_faults(5)[4])

        # Every request was kept, per client ("on N" picks one).
        kept = [r.id for r in self.server.sessions[1].requests]
        self.assertEqual(kept[:4], [framework.REQ_ENTER_GAME, table.REQ_READY, table.REQ_GET_TABLE_STATUS,
                                    table.REQ_LOOK_CARDS])
        self.assertEqual(self.command("on 2 requests"), "ok %d" % len(kept))
        self.assertEqual(self.command("on 1 request 2 100").split()[2], str(table.REQ_READY))
        # Framework notifications and raw writes go to the client named, too.
        self.ok("on 1 notify watcher-left uid=%d" % WATCHER)
        self.assertEqual(ints(player.wait(211020).body, 0, 1), [WATCHER])
        self.assertIsNone(watcher.wait(211020, 0.2))


class Solo(TableCase):
    def test_the_holder_of_both_special_cards_declares_and_the_round_counts_four_times(self):
        self.ok("table-config humans=1 turn=20 robot-solo=0")
        self.ok("table-deal " + " ".join(str(c) for c in deck([1, 39, 50])))
        player = self.client(PLAYER, 0)
        watcher = self.client(WATCHER, 0, watcher=True)
        player.ready()
        self.assertEqual(ints(player.wait(table.NTF_ROUND_START).body, 40, 1), [0])
        self.assertEqual(ints(watcher.wait(table.NTF_ROUND_START).body, 40, 1), [0])
        word, = ints(player.status().body, 16, 1)
        self.assertEqual((word & table.STATUS_SOLO, ints(player.status().body, 200, 1)), (table.STATUS_SOLO, [0]))

        # Refused: a choice out of range, a chair that does not hold both cards.
        player.solo(3)
        other = Client(self.server.port, 77, 1)
        self.clients.append(other)
        other.solo(1)
        player.solo(1)
        for c in (player, watcher):
            self.assertEqual(ints(c.wait(table.NTF_SOLO_DECLARED).body, 12, 1), [0])
        player.solo(1)  # once only
        self.assertCountEqual(self.wait_faults(3), ["solo choice 3 from chair 0 refused",
                                               "solo choice 1 from chair 1 refused",
                                               "solo choice 1 from chair 0 refused"])
        status = player.status().body
        self.assertEqual((ints(status, 16, 1)[0] & table.STATUS_SOLO, ints(status, 200, 1), ints(status, 176, 1)),
                         (0, [-1], [3]))

        result = self.play_out(player).body
        scores = ints(result, 816, 4)
        self.assertEqual((ints(result, 0, 1), ints(result, 812, 1)), ([512], [4]))
        self.assertIn(scores, ([12, -4, -4, -4], [-12, 4, 4, 4]))
        self.assertEqual(ints(result, 288, 4), scores)


class Pushes(TableCase):
    def test_each_notification_reaches_its_clients_with_its_fields(self):
        self.ok("table-config humans=1 robot-solo=0")
        self.ok("table-deal " + " ".join(str(c) for c in range(52)))
        player = self.client(PLAYER, 0)
        watcher = self.client(WATCHER, 0, watcher=True)
        player.ready()
        player.wait(table.NTF_ROUND_START)
        watcher.wait(table.NTF_ROUND_START)
        hand13 = [0, 13] + list(range(13))
        # Each line, what it pushes, and whom it reaches: the player (p), the watcher (w).
        cases = [
            ("cards-shown chair=2 ids=5,6", table.NTF_CARDS_SHOWN, 136, [(4, [2]), (80, [2, 5, 6, -1])], "pw"),
            ("hand-updated chair=0", table.NTF_HAND_UPDATED, 64, [(4, hand13)], "pw"),
            ("hand-updated chair=0 ids=1,2 count=5", table.NTF_HAND_UPDATED, 64, [(4, [0, 5, 1, 2, -1])], "pw"),
            ("hand-updated chair=0 ids=- to=w0", table.NTF_HAND_UPDATED, 64, [(4, [0, 0, -1])], "w"),
            ("seat-marks-clear to=p0", table.NTF_SEAT_MARKS_CLEAR, 0, [], "p"),
            ("advert-text text=616263", table.NTF_ADVERT_TEXT, 36, [(0, [0] * 8)], "pw"),
            ("table-over chair=1 forced=1 score=-5 silver=-200", 211000, 28, [(4, [1, 1]), (20, [-5, -200])], "pw"),
            ("table-over chair=3", 211000, 28, [(4, [3, 0]), (20, [0, 0])], "pw"),
        ]
        for line, code, length, fields, reached in cases:
            answer = self.ok("table-push " + line)
            self.assertEqual(answer, "ok %d %d %d" % (code, length, len(reached)), line)
            for name, c in (("p", player), ("w", watcher)):
                if name not in reached:
                    continue
                m = c.wait(code)
                self.assertIsNotNone(m, (line, name))
                self.assertEqual(len(m.body), length, line)
                for offset, values in fields:
                    self.assertEqual(ints(m.body, offset, len(values)), values, line)
                if code == table.NTF_ADVERT_TEXT:
                    self.assertEqual(m.body[32:], b"abc\0")
        # The player alone got the marks-clear, the watcher alone the empty hand.
        self.assertIsNone(watcher.wait(table.NTF_SEAT_MARKS_CLEAR, 0.2))
        self.assertIsNone(player.wait(table.NTF_HAND_UPDATED, 0.2))
        for line in ("table-push hand-updated chair=0 to=w2", "table-push cards-shown ids=" + ",".join(["1"] * 14),
                     "table-push no-such-notice", "table-push seat-marks-clear to=p3"):
            self.assertTrue(self.command(line).startswith("err"), line)


if __name__ == "__main__":
    unittest.main()
