"""A table of four chairs for the stand-in: each client takes the chair that
its ready request names, robots take the others and play legal cards. The
stand-in deals (seeded, or a deal a test gives), starts each round, takes
plays and passes, tells the others, acts for a chair whose time ran out when
a forced request arrives, and ends the round with its result. Its rules are
its own (cards.py).

A client whose enter request (framework.py) carries the watcher flag watches
the chair it names, beside that chair's player: it gets every notification
of the table, its round start without cards, and the watched hand only once
the player allowed it (look request, permission; then a hand update after
each of the player's plays, until a forbid). The holder of cards 39 and 50
chooses once, before its first turn ends: choice 1 declares the solo (every
client is told; the round then counts four times), 2 and 0 decline.

    install(server)    handlers of the game's requests and the control commands below

Run as a script (table.py NAME KEY=VALUE...) it prints the code and the body (hex)
of a notification of table-push (hand-updated with its ids given).

Control commands (one line each, answers "ok ..." or "err ..."):
  table-config KEY=VALUE...  seed=N (deals), turn=S (turn seconds sent), first-turn=S (the
                             round's first turn, whose clock the client fixes; default: turn),
                             humans=N (clients to wait for), robot-solo=P (robots take the solo, 0..1),
                             base=N (the base score of the rounds; default 1)
  table-deal ID*52           the next round's deal: 13 ids for chair 0, then 1, 2, 3
  table-return [IDS|-] [times=N]  the next own play (the next N) is answered RES_CARDS_RETURNED
                             with these ids (none: the played ones; "-": no cards) and not applied
  table-status ok|fail       the table-status request (201140) is answered with the chair's
                             300-byte status (the default), or refused (RES_REQUEST_FAILED)
  table-idle CHAIR|-         the robot at the chair does nothing on its turns
  table-plays ROUND          -> ok N CHAIR:TYPE:BEATS:REVERSE:IDS ...  every play of the round
                             with the stand-in's judgement: its type, whether it beats the play
                             it follows and whether that one beats it (1, -1, -2; "L" on a lead)
  table-round                -> ok ROUND OVER CURRENT LEAD
  table-result               -> ok ROUND KIND MULTIPLIER S0 S1 S2 S3  the last result sent
                             (its round, kind, multiplier and each chair's score), "ok 0" before
  table-faults               -> ok N TEXT|TEXT...  what clients sent wrongly, refusals included
  table-watchers             -> ok N CHAIR:USER:ALLOWED ...  the watchers in the order they entered
  table-push NAME KEY=VALUE... [to=all|pCHAIR|wCHAIR]  -> ok CODE LENGTH SESSIONS
                             pushes one notification to every client (the default), the player
                             of a chair or the watchers of a chair. Numbers decimal, lists
                             comma-separated, texts hex (code page 936):
      cards-shown chair=C ids=A,B,...          the chair lays these cards open
      hand-updated chair=C [ids=A,B,...|-] [count=N]  the chair's hand: the ids given, or its
                                               current cards; count (default: the number of
                                               ids) may differ from them
      seat-marks-clear                         no body
      solo-declared chair=C                    the chair declares the solo (the table is not told)
      advert-text text=HEX                     the text at offset 32
      any name of notices.py, for example
      table-over chair=C forced=0|1 score=N silver=N
"""

import sys

sys.dont_write_bytecode = True  # also when run as a script: nothing written into the source tree

import random  # noqa: E402
import struct  # noqa: E402
import threading  # noqa: E402
import time  # noqa: E402

import cards  # noqa: E402
import framework  # noqa: E402
import notices  # noqa: E402

REQ_READY = 201160
REQ_PLAY_CARDS = 221080
REQ_PASS = 223000
REQ_SOLO = 401003
REQ_GET_TABLE_STATUS = 201140
REQ_LOOK_CARDS = 221050
REQ_ALLOW_LOOK = 221052
RES_OK = 10
RES_REQUEST_FAILED = 1010
RES_CARDS_RETURNED = 221100
NTF_READY = 201160
NTF_ROUND_START = 211040
NTF_ROUND_RESULT = 211080
NTF_CARDS_PLAYED = 221170
NTF_PASSED = 223100
NTF_SOLO_DECLARED = 401004
NTF_SEAT_MARKS_CLEAR = 211300
NTF_ADVERT_TEXT = 211400
NTF_LOOK_CARDS_ASK = 221050
NTF_LOOK_GRANTED = 221160
NTF_CARDS_SHOWN = 221175
NTF_HAND_UPDATED = 221200
STATUS_SOLO = 0x8000

ROBOT_USER = 9000   # the user id of the robot at chair c is ROBOT_USER + c
BASE_SCORE = 1


def words(data, offset, n):
    return list(struct.unpack_from("<%di" % n, data, offset))


def body(size, fields=(), lists=()):
    out = bytearray(size)
    for offset, value in fields:
        struct.pack_into("<i", out, offset, value)
    for offset, ids, width in lists:
        padded = list(ids) + [-1] * (width - len(ids))
        struct.pack_into("<%di" % width, out, offset, *padded)
    return bytes(out)


class Table:
    def __init__(self, server):
        self.server = server
        self.lock = threading.RLock()
        self.seed = 1
        self.turn_seconds = 20
        self.humans_expected = 1
        self.robot_solo = 0.5
        self.base_score = BASE_SCORE
        self.fixed_deal = None
        self.return_next = None
        self.return_times = 0
        self.status_fails = False
        self.first_turn_seconds = None
        self.turns_taken = 0
        self.first_player = -1
        self.marks = [0, 0, 0, 0]   # shown special cards per chair: 1 card 39, 2 card 50
        self.idle = set()
        self.seats = {}          # chair -> (session, user id, head)
        self.watchers = []       # [chair, session, user id, head] in the order they entered
        self.allowed = set()     # (chair, watcher's user id) that may see the chair's hand
        self.ready = set()
        self.round_number = 0
        self.round = None
        self.solo_chosen = False
        self.turn_started = 0.0
        self.plays = {}          # round -> judgement lines
        self.faults = []
        self.last_result = None  # (round, kind, multiplier, scores) of the last result sent
        self.totals = [0, 0, 0, 0]
        self.ever_finished = set()  # chairs that ran out in some round
        self.deal_chair = 0
        self.rng = random.Random(1)

    # --- helpers ---

    def fault(self, text):
        self.faults.append(text)

    def user(self, chair):
        seat = self.seats.get(chair)
        return seat[1] if seat else ROBOT_USER + chair

    def push_all(self, code, data, skip=None):
        """To every player but the one at chair skip, and to every watcher."""
        for chair, (session, _, _) in sorted(self.seats.items()):
            if chair != skip:
                session.push(code, data)
        for _, session, _, _ in self.watchers:
            session.push(code, data)

    def watcher(self, session, chair=None):
        """The watcher entry of the session (of that chair), or None."""
        for entry in self.watchers:
            if entry[1] is session and chair in (None, entry[0]):
                return entry
        return None

    def hand_body(self, chair, ids=None, count=None):
        ids = sorted(self.round.hands[chair]) if ids is None else ids
        count = len(ids) if count is None else count
        width = max(13, len(ids))
        return body(12 + 4 * width, [(4, chair), (8, count)], [(12, ids, width)])

    def show_hand(self, chair, only=None):
        """The chair's current hand to its watchers that may see it (or to one of them)."""
        r = self.round
        if not r or r.over or not r.hands[chair]:
            return
        for c, session, user, _ in self.watchers:
            if c == chair and (chair, user) in self.allowed and only in (None, user):
                session.push(NTF_HAND_UPDATED, self.hand_body(chair))

    def chair_of(self, session):
        for chair, (s, _, _) in self.seats.items():
            if s is session:
                return chair
        return None

    # --- requests ---

    def on_ready(self, session, request):
        with self.lock:
            if len(request.body) != 32 or request.reply_expected:
                self.fault("ready body of %d bytes, reply expected %d" % (len(request.body), request.reply_expected))
                return
            head = tuple(words(request.body, 0, 4))
            chair = head[3]
            if not 0 <= chair < 4:
                self.fault("ready from chair %d" % chair)
                return
            if self.watcher(session):
                self.fault("ready from a watcher of chair %d" % chair)
                return
            taken = self.seats.get(chair)
            if taken and taken[0] is not session:
                self.fault("chair %d is taken" % chair)
                return
            if self.chair_of(session) not in (None, chair):
                self.fault("a client changes its chair to %d" % chair)
                return
            if self.round and not self.round.over:
                self.fault("ready while round %d runs" % self.round_number)
                return
            self.seats[chair] = (session, head[0], head)
            self.ready.add(chair)
            self.push_all(NTF_READY, body(16, [(0, head[0]), (12, chair)]))
            if len(self.ready) >= self.humans_expected and set(self.seats) <= self.ready:
                self.start_round()

    def start_round(self):
        for chair in range(4):
            if chair not in self.seats:
                self.push_all(NTF_READY, body(16, [(0, self.user(chair)), (12, chair)]))
        self.ready = set()
        self.round_number += 1
        if self.fixed_deal:
            deck, self.fixed_deal = self.fixed_deal, None
        else:
            deck = list(range(52))
            random.Random(self.seed * 100003 + self.round_number).shuffle(deck)
        hands = [deck[13 * c:13 * c + 13] for c in range(4)]
        self.round = cards.Round(hands)
        self.solo_chosen = False
        self.turns_taken = 0
        self.marks = [0, 0, 0, 0]
        self.first_player = self.round.current
        self.deal_chair = (self.deal_chair + 3) % 4 if self.round_number > 1 else 0
        self.plays[self.round_number] = []
        solo = self.round.solo_holder if self.round.solo_holder is not None else -1

        def start_info(own):
            return body(96, [
                (0, self.round_number), (4, 0), (8, self.base_score), (12, self.round.current),
                (16, self.deal_chair), (20, self.round.current), (24, self.turn_seconds),
                (28, 4), (32, 2), (36, 0), (40, solo)], [(44, own, 13)])
        for chair, (session, _, _) in sorted(self.seats.items()):
            session.push(NTF_ROUND_START, start_info(hands[chair]))
        # A watcher's start names no cards; an allowed one gets the hand next.
        for _, session, _, _ in self.watchers:
            session.push(NTF_ROUND_START, start_info([]))
        for chair in range(4):
            self.show_hand(chair)
        self.turn_started = time.monotonic()
        self.run_robots()

    def check_turn_head(self, session, request, size):
        """The acting user, the acting chair and the forced flag of a play or
        a pass, or None after a fault."""
        data = request.body
        if len(data) < size:
            self.fault("turn body of %d bytes" % len(data))
            return None
        user, room, table, chair, forced, table2, mine, my_user = words(data, 0, 8)
        machine = data[32:64]
        seat = self.seats.get(mine)
        if not seat or seat[0] is not session:
            self.fault("turn request names my chair %d" % mine)
            return None
        head = seat[2]
        if (my_user, room, table, table2) != (head[0], head[1], head[2], head[2]):
            self.fault("turn request head %s against %s" % ((my_user, room, table, table2), head))
            return None
        if 0 not in machine or any(machine[machine.index(0):]):
            self.fault("machine id not NUL-terminated within 32 bytes")
            return None
        if forced not in (0, 1) or (not forced and (user, chair) != (my_user, mine)):
            self.fault("turn request for user %d chair %d, forced %d" % (user, chair, forced))
            return None
        if bool(forced) == bool(request.reply_expected):
            # An own play or pass waits for its reply; a forced one is only sent.
            self.fault("%s turn request %s a reply" % ("forced" if forced else "own",
                                                       "expects" if forced else "expects no"))
            return None
        return user, chair, forced

    def on_play(self, session, request):
        with self.lock:
            acted = self.check_turn_head(session, request, 104)
            if acted is None:
                return self.refuse(session, request)
            user, chair, forced = acted
            data = request.body
            kind, n = words(data, 80, 1)[0], words(data, 100, 1)[0]
            if forced:
                if len(data) != 104 or kind or n:
                    self.fault("forced play of %d bytes, type %d, %d cards" % (len(data), kind, n))
                    return
                return self.forced(chair, user, play=True)
            if not 1 <= n <= 5 or len(data) != 104 + 4 * n:
                self.fault("play of %d cards in %d bytes" % (n, len(data)))
                return self.refuse(session, request)
            ids = words(data, 104, n)
            why = self.round.judge(chair, ids) if self.round else "no round"
            play = cards.Play(ids)
            if why is None and kind != play.type:
                why = "play type %d, the cards are type %d" % (kind, play.type)
            if why is not None:
                self.fault("chair %d: %s" % (chair, why))
                if request.reply_expected:
                    session.reply(request, RES_CARDS_RETURNED, body(24 + 4 * n, [(16, n)], [(24, ids, n)]))
                return
            if self.return_next is not None:
                back = ids if self.return_next == "same" else self.return_next
                self.return_times -= 1
                if self.return_times <= 0:
                    self.return_next = None
                if request.reply_expected:
                    session.reply(request, RES_CARDS_RETURNED,
                                  body(24 + 4 * len(back), [(16, len(back))], [(24, back, len(back))]))
                return
            self.apply_play(chair, ids, (session, request))
            self.run_robots()

    def on_pass(self, session, request):
        with self.lock:
            acted = self.check_turn_head(session, request, 96)
            if acted is None:
                return self.refuse(session, request)
            user, chair, forced = acted
            if len(request.body) != 96:
                self.fault("pass of %d bytes" % len(request.body))
                return self.refuse(session, request)
            if forced:
                return self.forced(chair, user, play=False)
            r = self.round
            if not r or r.over or chair != r.current or r.lead:
                self.fault("chair %d passes out of turn or on a lead" % chair)
                return self.refuse(session, request)
            self.apply_pass(chair, (session, request))
            self.run_robots()

    def on_solo(self, session, request):
        with self.lock:
            data = request.body
            if len(data) != 20 or request.reply_expected:
                self.fault("solo body of %d bytes, reply expected %d" % (len(data), request.reply_expected))
                return
            chair, choice = words(data, 12, 2)
            r = self.round
            if (not r or r.over or self.seats.get(chair, (None,))[0] is not session or chair != r.solo_holder
                    or chair in r.first_turn_done or self.solo_chosen or choice not in (0, 1, 2)):
                self.fault("solo choice %d from chair %d refused" % (choice, chair))
                return
            self.solo_choice(chair, choice)

    def on_enter(self, session, request):
        """Seats a watcher beside the chair it names; whoever answers the enter request."""
        with self.lock:
            data = request.body
            if len(data) not in (108, 244) or words(data, 56, 1)[0] != 1:
                return
            user, room, table, chair = words(data, 0, 1) + words(data, 12, 3)
            if not 0 <= chair < 4:
                return self.fault("a watcher enters at chair %d" % chair)
            self.watchers = [w for w in self.watchers if w[1] is not session]
            self.watchers.append([chair, session, user, (user, room, table, chair)])

    def check_head(self, what, entry, request, size):
        """Whether a request's body has the size and the head of the sender's entry."""
        data = request.body
        if len(data) != size or request.reply_expected:
            self.fault("%s of %d bytes, reply expected %d" % (what, len(data), request.reply_expected))
            return False
        head = tuple(words(data, 0, 4))
        if head != tuple(entry):
            self.fault("%s head %s against %s" % (what, head, tuple(entry)))
            return False
        return True

    def on_look(self, session, request):
        with self.lock:
            chair = words(request.body, 12, 1)[0] if len(request.body) >= 16 else -1
            entry = self.watcher(session, chair)
            if not entry:
                return self.fault("look request for chair %d from a client that does not watch it" % chair)
            if not self.check_head("look request", entry[3], request, 32):
                return
            seat = self.seats.get(chair)
            if not seat:
                return self.fault("look request for chair %d, which a robot plays" % chair)
            seat[0].push(NTF_LOOK_CARDS_ASK, request.body)

    def on_allow(self, session, request):
        with self.lock:
            chair = words(request.body, 12, 1)[0] if len(request.body) >= 16 else -1
            seat = self.seats.get(chair)
            if not seat or seat[0] is not session:
                return self.fault("look permission for chair %d from a client that is not its player" % chair)
            if not self.check_head("look permission", seat[2], request, 40):
                return
            user, allow = words(request.body, 16, 2)
            asking = [w for w in self.watchers if w[0] == chair and w[2] == user]
            if not asking or allow not in (0, 1):
                return self.fault("look permission %d for user %d, who does not watch chair %d" % (allow, user, chair))
            if allow:
                self.allowed.add((chair, user))
            else:
                self.allowed.discard((chair, user))
            answer = request.body[:24] + bytes(16)
            session.push(NTF_LOOK_GRANTED, answer)
            for w in asking:
                w[1].push(NTF_LOOK_GRANTED, answer)
            self.show_hand(chair, only=user)

    def refuse(self, session, request):
        if request.reply_expected:
            session.reply(request, RES_REQUEST_FAILED, b"")

    def on_status(self, session, request):
        with self.lock:
            if len(request.body) != 32 or not request.reply_expected:
                self.fault("table-status body of %d bytes, reply expected %d"
                           % (len(request.body), request.reply_expected))
                return self.refuse(session, request)
            chair = words(request.body, 12, 1)[0]
            watching = self.watcher(session, chair)
            if self.seats.get(chair, (None,))[0] is not session and not watching:
                self.fault("table status asked for chair %d" % chair)
                return self.refuse(session, request)
            if self.status_fails:
                return self.refuse(session, request)
            hidden = watching is not None and (chair, watching[2]) not in self.allowed
            session.reply(request, RES_OK, self.status(chair, hidden))

    def status(self, chair, hidden=False):
        """The 300-byte table status as the chair sees it; hidden: without its cards (a watcher's)."""
        r = self.round
        running = r is not None and not r.over
        word = 0
        solo = -1
        if running:
            word = 0x101 | (0 if r.lead else 0x200)
            if r.solo_holder is not None and r.solo_holder not in r.first_turn_done and not self.solo_chosen:
                solo = r.solo_holder
                word |= STATUS_SOLO
        fields = [(0, self.round_number), (4, 0), (8, self.base_score), (12, r.current if running else -1),
                  (16, word), (20, self.deal_chair), (24, self.first_player if r else -1),
                  (28, self.turn_seconds), (32, 4), (36, 2), (40, 0), (44, 0 if not running or r.lead else 1)]
        lists = []
        if running and r.last is not None and not r.lead:
            fields += [(48, r.last[0]), (52, r.last[1].type)]
            lists.append((56, r.last[1].cards, 13))
        else:
            fields += [(48, -1), (52, 0)]
            lists.append((56, [], 13))
        for c in range(4):
            fields += [(108 + 4 * c, len(r.hands[c]) if running else 0), (176 + 4 * c, self.marks[c] if running else 0),
                       (204 + 4 * c, 0), (220 + 4 * c, self.totals[c])]
        fields += [(192, 0), (196, 0), (200, solo)]
        own = sorted(r.hands[chair]) if running and not hidden else []
        lists.append((124, own, 13))
        data = bytearray(body(300, fields, lists))
        for c in range(4):
            team = r.team[c] if r else 0
            struct.pack_into("<iiiBBBB", data, 236 + 16 * c, c, -1, 0, 0, 255, team, int(c in self.ever_finished))
        return bytes(data)

    def turn_limit(self):
        """Seconds a turn lasts before another client may act for it."""
        if self.turns_taken == 0 and self.first_turn_seconds is not None:
            return self.first_turn_seconds
        return self.turn_seconds

    # --- the round ---

    def solo_choice(self, chair, choice):
        self.solo_chosen = True
        if choice == 1:
            self.round.solo_declared = True
            self.marks[chair] = 3
            self.push_all(NTF_SOLO_DECLARED, body(16, [(12, chair)]))

    def judgement(self, chair, play):
        r = self.round
        if r.lead:
            beats = reverse = "L"
        else:
            last = r.last[1]
            beats, reverse = cards.compare(play, last), cards.compare(last, play)
        ids = ",".join(str(c) for c in play.cards)
        self.plays[self.round_number].append("%d:%d:%s:%s:%s" % (chair, play.type, beats, reverse, ids))

    def apply_play(self, chair, ids, asked=None):
        """asked: the (session, request) of the chair's own play, which gets the reply."""
        r = self.round
        play = cards.Play(ids)
        self.judgement(chair, play)
        was_lead = r.lead
        r.play(chair, ids)
        self.turns_taken += 1
        for bit, card in ((1, cards.SPECIAL_1), (2, cards.SPECIAL_2)):
            if card in ids:
                self.marks[chair] |= bit
        self.turn_started = time.monotonic()
        skip = None
        if asked:
            session, request = asked
            skip = chair
            if request.reply_expected:
                session.reply(request, RES_OK, body(8, [(0, r.current), (4, int(r.lead))]))
        self.push_all(NTF_CARDS_PLAYED, body(136, [
            (4, chair), (8, r.current), (12, int(r.lead)), (20, len(r.hands[chair])),
            (56, int(len(ids) == 1)), (60, int(was_lead)), (64, int(r.over)), (80, len(ids))], [(84, ids, 13)]),
            skip=skip)
        self.show_hand(chair)
        if r.over:
            self.end_round()

    def apply_pass(self, chair, asked=None):
        r = self.round
        r.pass_turn(chair)
        self.turns_taken += 1
        self.turn_started = time.monotonic()
        skip = None
        if asked:
            session, request = asked
            skip = chair
            if request.reply_expected:
                session.reply(request, RES_OK, body(8, [(0, r.current), (4, int(r.lead))]))
        self.push_all(NTF_PASSED, body(16, [(4, chair), (8, r.current), (12, int(r.lead))]), skip=skip)

    def forced(self, chair, user, play):
        """Acts for a chair whose time ran out; the first request wins."""
        r = self.round
        what = "forced %s for chair %d" % ("play" if play else "pass", chair)
        if not r or r.over or chair != r.current or user != self.user(chair):
            return self.fault("refused %s: not its turn (user %d)" % (what, user))
        if time.monotonic() - self.turn_started < self.turn_limit():
            return self.fault("refused %s: its time has not run out" % what)
        last_single = r.last is not None and len(r.last[1].cards) == 1
        if play and not (r.lead or (len(r.hands[chair]) == 1 and last_single)):
            return self.fault("refused %s: it neither leads nor holds one card after a single" % what)
        if not play and r.lead:
            return self.fault("refused %s: it leads" % what)
        if play:
            hand = sorted(r.hands[chair], key=lambda c: (cards.rank(c), cards.suit(c)))
            card = cards.CARD_1 if cards.CARD_1 in r.hands[chair] else hand[0]
            if r.lead or r.judge(chair, [card]) is None:
                self.apply_play(chair, [card])
            else:
                self.apply_pass(chair)
        else:
            self.apply_pass(chair)
        self.run_robots()

    def run_robots(self):
        r = self.round
        while r and not r.over and r.current not in self.seats and r.current not in self.idle:
            chair = r.current
            if chair == r.solo_holder and chair not in r.first_turn_done and not self.solo_chosen:
                self.solo_choice(chair, 1 if self.rng.random() < self.robot_solo else 2)
            choice = self.robot_choice(chair)
            if choice is None:
                self.apply_pass(chair)
            else:
                self.apply_play(chair, choice)

    def robot_choice(self, chair):
        r = self.round
        hand = r.hands[chair]
        rng = self.rng
        if r.lead:
            options = cards.candidates(hand, rng.choice([1, 1, 2, 3, 4, 5, 5]))
            if not options:
                options = cards.candidates(hand, 1)
            if not r.card1_played:
                options = [p for p in cards.candidates(hand) if cards.CARD_1 in p.cards]
            return rng.choice(options).cards
        last = r.last[1]
        options = [p for p in cards.candidates(hand, len(last.cards)) if cards.compare(p, last) == 1]
        if not options or rng.random() < 0.2:
            return None
        return rng.choice(options).cards

    def end_round(self):
        r = self.round
        scores = r.scores(self.base_score)
        before = list(self.totals)
        self.totals = [t + s for t, s in zip(self.totals, scores)]
        order = {c: i for i, c in enumerate(r.finished)}
        holding = [c for c in range(4) if r.hands[c]]
        last_holder = holding[0] if len(r.finished) >= 3 else -1
        self.ever_finished |= set(r.finished)
        fields = [(0, r.kind), (8, 4), (12, self.round_number), (16, self.deal_chair), (152, self.base_score),
                  (156, 0), (580, r.finished[0]), (584, last_holder), (812, r.multiplier)]
        fields += [(20 + 4 * c, r.team[c] if c < 4 else -1) for c in range(8)]
        for c in range(4):
            fields += [(160 + 4 * c, before[c]), (288 + 4 * c, scores[c]), (816 + 4 * c, scores[c]),
                       (832 + 4 * c, self.totals[c])]
        lists = [(604 + 52 * c, sorted(r.hands[c]), 13) for c in range(4)]
        data = bytearray(body(928, fields, lists))
        for c in range(4):
            won = int(r.team[c] == r.winners)
            struct.pack_into("<iiiBBBB", data, 848 + 16 * c, c, -1, 0, won, order.get(c, 255), r.team[c],
                             int(c in self.ever_finished))
        self.last_result = (self.round_number, r.kind, r.multiplier, scores)
        self.push_all(NTF_ROUND_RESULT, bytes(data))

    # --- control ---

    def notice(self, name, pairs):
        """(code, body) of a notification that a test pushes."""
        a = notices.Args(pairs)
        if name == "cards-shown":
            ids = [int(x) for x in a.items("ids")]
            if len(ids) > 13:
                raise ValueError("more than 13 cards")
            return NTF_CARDS_SHOWN, body(136, [(4, a.num("chair")), (80, len(ids))], [(84, ids, 13)])
        if name == "hand-updated":
            given = a.values.get("ids")
            if given is None and not self.round:
                raise ValueError("no round, so no current hand")
            ids = None if given is None else [int(x) for x in a.items("ids") if x != "-"]
            count = a.num("count") if "count" in a.values else None
            return NTF_HAND_UPDATED, self.hand_body(a.num("chair"), ids, count)
        if name == "seat-marks-clear":
            return NTF_SEAT_MARKS_CLEAR, b""
        if name == "solo-declared":
            return NTF_SOLO_DECLARED, body(16, [(12, a.num("chair"))])
        if name == "advert-text":
            return NTF_ADVERT_TEXT, notices.text_at(32, a.text("text"))
        return notices.build(name, pairs)

    def targets(self, target):
        players = [session for _, (session, _, _) in sorted(self.seats.items())]
        if target == "all":
            return players + [w[1] for w in self.watchers]
        chair = int(target[1:])
        if target[0] == "p" and chair in self.seats:
            return [self.seats[chair][0]]
        if target[0] == "w":
            found = [w[1] for w in self.watchers if w[0] == chair]
            if found:
                return found
        raise ValueError("no client for to=%s" % target)

    def push_command(self, rest):
        target = ([x[3:] for x in rest if x.startswith("to=")] or ["all"])[-1]
        code, data = self.notice(rest[0], [x for x in rest[1:] if not x.startswith("to=")])
        sessions = self.targets(target)
        for session in sessions:
            session.push(code, data)
        return "ok %d %d %d" % (code, len(data), len(sessions))

    def command(self, args):
        cmd, rest = args[0], args[1:]
        with self.lock:
            if cmd == "table-config":
                for item in rest:
                    key, _, value = item.partition("=")
                    if key == "seed":
                        self.seed = int(value)
                        self.rng = random.Random(self.seed)
                    elif key == "turn":
                        self.turn_seconds = int(value)
                    elif key == "first-turn":
                        self.first_turn_seconds = int(value)
                    elif key == "humans":
                        self.humans_expected = int(value)
                    elif key == "robot-solo":
                        self.robot_solo = float(value)
                    elif key == "base":
                        self.base_score = int(value)
                    else:
                        raise ValueError("unknown setting %r" % key)
                return "ok"
            if cmd == "table-deal":
                deck = [int(x) for x in rest]
                if sorted(deck) != list(range(52)):
                    raise ValueError("a deal holds each of the 52 cards once")
                self.fixed_deal = deck
                return "ok"
            if cmd == "table-return":
                times = [int(x[6:]) for x in rest if x.startswith("times=")]
                rest = [x for x in rest if not x.startswith("times=")]
                self.return_next = "same" if not rest else [] if rest[0] == "-" else [int(x) for x in rest]
                self.return_times = times[0] if times else 1
                return "ok"
            if cmd == "table-status":
                if rest[0] not in ("ok", "fail"):
                    raise ValueError("table-status ok|fail")
                self.status_fails = rest[0] == "fail"
                return "ok"
            if cmd == "table-idle":
                self.idle = set() if rest[0] == "-" else {int(rest[0])}
                self.run_robots()
                return "ok"
            if cmd == "table-plays":
                lines = self.plays.get(int(rest[0]), [])
                return " ".join(["ok %d" % len(lines)] + lines)
            if cmd == "table-round":
                r = self.round
                if not r:
                    return "ok 0 0 -1 0"
                return "ok %d %d %d %d" % (self.round_number, int(r.over), r.current, int(r.lead))
            if cmd == "table-result":
                if not self.last_result:
                    return "ok 0"
                number, kind, multiplier, scores = self.last_result
                return "ok %d %d %d %s" % (number, kind, multiplier, " ".join(str(x) for x in scores))
            if cmd == "table-faults":
                return "ok %d %s" % (len(self.faults), "|".join(self.faults))
            if cmd == "table-watchers":
                listed = ["%d:%d:%d" % (c, user, int((c, user) in self.allowed)) for c, _, user, _ in self.watchers]
                return " ".join(["ok %d" % len(listed)] + listed)
            if cmd == "table-push":
                return self.push_command(rest)
        raise ValueError("unknown command %r" % cmd)


COMMANDS = ("table-config", "table-deal", "table-return", "table-status", "table-idle", "table-plays",
            "table-round", "table-result", "table-faults", "table-watchers", "table-push")


def install(server):
    table = Table(server)
    server.handle(REQ_READY, table.on_ready)
    server.handle(REQ_PLAY_CARDS, table.on_play)
    server.handle(REQ_PASS, table.on_pass)
    server.handle(REQ_SOLO, table.on_solo)
    server.handle(REQ_GET_TABLE_STATUS, table.on_status)
    server.handle(REQ_LOOK_CARDS, table.on_look)
    server.handle(REQ_ALLOW_LOOK, table.on_allow)
    server.observe(framework.REQ_ENTER_GAME, table.on_enter)
    for name in COMMANDS:
        server.commands[name] = table.command
    server.table = table
    return table


if __name__ == "__main__":
    code, data = Table(None).notice(sys.argv[1], sys.argv[2:])
    print(code, data.hex() if data else "-")
