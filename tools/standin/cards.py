"""The game's rules, written from their description alone so that the
stand-in judges plays on its own and a disagreement with the client's rules
engine shows up.

Card ids 0..51: suit = id // 13 (diamonds, clubs, hearts, spades); rank =
id % 13 with 0 read as 13, so ranks 1..13 are the faces 3..K, A, 2 (12 the
ace, 13 the two). Card 1 opens the round; cards 39 and 50 are special.
"""

import itertools

SINGLE, PAIR, TRIPLE, RUN, BOMB, FULL_HOUSE = 1, 2, 4, 16, 256, 4096
FLUSH, STRAIGHT_FLUSH, FOUR_PLUS_ONE = 0x4000, 0x8000, 0x10000
FIVE_CARD = (RUN, FLUSH, FULL_HOUSE, FOUR_PLUS_ONE, STRAIGHT_FLUSH)
# Among five cards, each beats the ones before it.
FIVE_ORDER = {RUN: 0, FLUSH: 1, FULL_HOUSE: 2, FOUR_PLUS_ONE: 3, STRAIGHT_FLUSH: 4}

CARD_1, SPECIAL_1, SPECIAL_2 = 1, 39, 50
ACE, TWO = 12, 13


def suit(card):
    return card // 13


def rank(card):
    return card % 13 or 13


class Play:
    """A classified set of cards: type (0 for none), value and the top suit
    of the highest rank (the tie-break of singles, pairs and straight flushes)."""

    def __init__(self, cards):
        self.cards = list(cards)
        self.type, self.value = _classify(self.cards)
        top = max(rank(c) for c in self.cards) if self.cards else 0
        self.top_suit = max((suit(c) for c in self.cards if rank(c) == top), default=-1)

    def __repr__(self):
        return "Play(%s, type=%d, value=%d)" % (self.cards, self.type, self.value)


def _run_value(cards):
    ranks = sorted(rank(c) for c in cards)
    if ACE in ranks or len(set(ranks)) != 5:
        return None
    if ranks != list(range(ranks[0], ranks[0] + 5)) and ranks != [1, 2, 3, 4, TWO]:
        return None
    return max(rank(c) * 10 + suit(c) for c in cards if rank(c) != TWO)


def _classify(cards):
    n = len(cards)
    if n == 0 or len(set(cards)) != n or any(c < 0 or c > 51 for c in cards):
        return 0, 0
    counts = {}
    for c in cards:
        counts[rank(c)] = counts.get(rank(c), 0) + 1
    if len(counts) == 1 and n in (1, 2, 3, 4):
        return {1: SINGLE, 2: PAIR, 3: TRIPLE, 4: BOMB}[n], rank(cards[0])
    if n != 5:
        return 0, 0
    shape = sorted(counts.values())
    if shape == [2, 3]:
        return FULL_HOUSE, [r for r, k in counts.items() if k == 3][0]
    if shape == [1, 4]:
        return FOUR_PLUS_ONE, [r for r, k in counts.items() if k == 4][0]
    run = _run_value(cards)
    flush = len(set(suit(c) for c in cards)) == 1
    if run is not None and flush:
        return STRAIGHT_FLUSH, run
    if run is not None:
        return RUN, run
    if flush:
        return FLUSH, 0
    return 0, 0


def _by_value(a, b):
    return 1 if a.value > b.value else -1 if a.value < b.value else 0


def _by_value_then_suit(a, b):
    v = _by_value(a, b)
    if v:
        return v
    return 1 if a.top_suit > b.top_suit else -1


def compare(a, b):
    """Does play a beat play b lying on the table? 1 yes, -1 no, -2 not comparable."""
    if len(a.cards) != len(b.cards) or not a.type or not b.type:
        return -2
    if b.type in (SINGLE, PAIR):
        return _by_value_then_suit(a, b) if a.type == b.type else -2
    if b.type in (TRIPLE, BOMB):
        return (_by_value(a, b) or -1) if a.type == b.type else -2
    if b.type not in FIVE_CARD or a.type not in FIVE_CARD:
        return -2
    if a.type != b.type:
        return 1 if FIVE_ORDER[a.type] > FIVE_ORDER[b.type] else -1
    if a.type == FLUSH:
        return 1 if suit(a.cards[0]) > suit(b.cards[0]) else -1
    if a.type == STRAIGHT_FLUSH:
        return _by_value_then_suit(a, b)
    return _by_value(a, b) or -1


def candidates(hand, size=None):
    """Every play that the hand can make (of the given size)."""
    hand = sorted(hand)
    out = []
    sizes = [size] if size else [1, 2, 3, 4, 5]
    by_rank = {}
    for c in hand:
        by_rank.setdefault(rank(c), []).append(c)
    for n in sizes:
        if n == 5:
            pool = _five_card_shapes(hand, by_rank)
        else:
            pool = (combo for group in by_rank.values() for combo in itertools.combinations(group, n))
        for combo in pool:
            p = Play(combo)
            if p.type:
                out.append(p)
    return out


RUN_WINDOWS = [list(range(low, low + 5)) for low in range(1, 8)] + [[TWO, 1, 2, 3, 4]]


def _five_card_shapes(hand, by_rank):
    """The sets of five cards that can be a play (each once), without trying
    every 5 of 13: flushes, runs, three and two, four and one."""
    seen = set()
    by_suit = {}
    for c in hand:
        by_suit.setdefault(suit(c), []).append(c)
    pools = [itertools.combinations(group, 5) for group in by_suit.values()]
    pools += [itertools.product(*[by_rank[r] for r in window])
              for window in RUN_WINDOWS if all(r in by_rank for r in window)]
    for r3, g3 in by_rank.items():
        for r2, g2 in by_rank.items():
            if r2 != r3:
                pools.append(itertools.product(itertools.combinations(g3, 3), itertools.combinations(g2, 2)))
        if len(g3) == 4:
            pools.append(itertools.product([tuple(g3)], [(c,) for c in hand if rank(c) != r3]))
    for combo in itertools.chain(*pools):
        if isinstance(combo[0], tuple):
            combo = combo[0] + combo[1]
        key = frozenset(combo)
        if key not in seen:
            seen.add(key)
            yield combo


class Round:
    """One round at a table of four chairs: the hands, the turn, the last
    play, the finishing order and the result. Turn order runs to the next
    lower chair."""

    def __init__(self, hands, multiplier_solo=False):
        self.hands = [set(h) for h in hands]
        self.current = next(c for c in range(4) if CARD_1 in self.hands[c])
        self.lead = True
        self.last = None          # (chair, Play) lying on the table
        self.card1_played = False
        self.finished = []        # chairs in the order they ran out
        self.solo_declared = multiplier_solo
        self.first_turn_done = set()
        holders = [next(c for c in range(4) if s in self.hands[c]) for s in (SPECIAL_1, SPECIAL_2)]
        self.solo_holder = holders[0] if holders[0] == holders[1] else None
        if self.solo_holder is not None:
            self.team = [0 if c == self.solo_holder else 1 for c in range(4)]
        else:
            self.team = [0 if c in holders else 1 for c in range(4)]
        self.kind = 0
        self.multiplier = 1
        self.winners = None       # the winning team once decided

    @property
    def over(self):
        return self.winners is not None

    def next_chair(self, chair):
        return (chair + 3) % 4

    def with_cards(self, chair):
        for _ in range(4):
            chair = self.next_chair(chair)
            if self.hands[chair]:
                return chair
        return -1

    def judge(self, chair, cards):
        """Why the chair may not play these cards now, or None."""
        if self.over:
            return "the round is over"
        if chair != self.current:
            return "chair %d plays on chair %d's turn" % (chair, self.current)
        if not cards or len(cards) > 5 or len(set(cards)) != len(cards):
            return "%d cards" % len(cards)
        if not set(cards) <= self.hands[chair]:
            return "cards %s not in the hand" % sorted(set(cards) - self.hands[chair])
        play = Play(cards)
        if not play.type:
            return "cards %s are no play" % cards
        if not self.card1_played and CARD_1 not in cards:
            return "the first play lacks card 1"
        if not self.lead and compare(play, self.last[1]) != 1:
            return "%s does not beat %s" % (play, self.last[1])
        return None

    def play(self, chair, cards):
        play = Play(cards)
        self.hands[chair] -= set(cards)
        self.card1_played = self.card1_played or CARD_1 in cards
        self.last = (chair, play)
        self.first_turn_done.add(chair)
        if not self.hands[chair]:
            self.finished.append(chair)
            self._decide()
        self._finish_turn()
        return play

    def pass_turn(self, chair):
        self.first_turn_done.add(chair)
        self._finish_turn()

    def _finish_turn(self):
        last_chair = self.last[0]
        chair = self.current
        for _ in range(4):
            chair = self.next_chair(chair)
            if chair == last_chair:
                break
            if self.hands[chair]:
                self.current, self.lead = chair, False
                return
        self.lead = True
        self.current = last_chair if self.hands[last_chair] else self.with_cards(last_chair)

    def _decide(self):
        first = self.finished[0]
        holding = [c for c in range(4) if self.hands[c]]
        if self.solo_declared:
            self.kind, self.multiplier, self.winners = 512, 4, self.team[first]
            return
        self.kind = 1024
        if self.solo_holder is not None:
            others = [c for c in holding if c != self.solo_holder]
            if not self.hands[self.solo_holder]:
                self.multiplier, self.winners = {3: (2, 0), 2: (1, 0), 1: (1, 1)}[len(others)]
            elif not others:
                self.multiplier, self.winners = 2, 1
            return
        teams_holding = set(self.team[c] for c in holding)
        if len(teams_holding) == 2:
            return
        losers = teams_holding.pop()
        self.winners = 1 - losers
        if sum(1 for c in holding if self.team[c] == losers) == 2:
            self.multiplier = 2
        else:
            self.multiplier = 1 if self.team[first] == self.winners else 0

    def scores(self, base=1):
        b = self.multiplier
        if self.kind == 512 or self.solo_holder is not None:
            solo = self.solo_holder
            if self.team[solo] == self.winners:
                values = [3 * b if c == solo else -b for c in range(4)]
            else:
                values = [-3 * b if c == solo else b for c in range(4)]
        else:
            values = [b if self.team[c] == self.winners else -b for c in range(4)]
        return [v * base for v in values]
