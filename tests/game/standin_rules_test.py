"""The stand-in's own rules (tools/standin/cards.py) against the cases that
the game's rules name: card model, classification, comparison, the turn
after passes and finishes, and the round's result with its scores."""

import os
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "standin"))

import cards  # noqa: E402
from cards import Play  # noqa: E402


def deal(chair_of):
    """Four hands: card -> chair for the named cards, the rest dealt round."""
    hands = [[], [], [], []]
    rest = [c for c in range(52) if c not in chair_of]
    for card, chair in chair_of.items():
        hands[chair].append(card)
    for card in rest:
        min(hands, key=len).append(card)
    return hands


class Classification(unittest.TestCase):
    def test_card_model(self):
        self.assertEqual([cards.rank(0), cards.rank(1), cards.rank(12)], [13, 1, 12])
        self.assertEqual([cards.suit(39), cards.suit(50)], [3, 3])

    def test_types_and_values(self):
        cases = [
            ([7, 21, 35, 49, 11], cards.RUN, 110),            # 9-10-J-Q-K, the king's suit 0
            ([8, 22, 35, 49, 12], 0, 0),                      # 10-J-Q-K-A
            ([0, 14, 28, 42, 4], cards.RUN, 40),              # 2-3-4-5-6 from the six
            ([27, 29, 31, 33, 35], cards.FLUSH, 0),
            ([27, 28, 29, 30, 31], cards.STRAIGHT_FLUSH, 52),
            ([5, 18, 31, 1, 14], cards.FULL_HOUSE, 5),
            ([7, 20, 33, 46, 1], cards.FOUR_PLUS_ONE, 7),
            ([5, 18, 31, 44], cards.BOMB, 5),
            ([44, 31], cards.PAIR, 5),
            ([1, 2], 0, 0),
            ([1, 14, 27, 2], 0, 0),
            ([1, 1], 0, 0),
            ([52], 0, 0),
            ([1, 2, 3, 4, 5, 6], 0, 0),
        ]
        for ids, kind, value in cases:
            p = Play(ids)
            self.assertEqual((p.type, p.value if kind else 0), (kind, value), ids)

    def test_comparisons(self):
        cases = [
            ([44], [31], 1),                                   # 7s over 7h
            ([6], [44], 1),
            ([39], [12], 1),                                   # the two over the ace
            ([44, 5], [31, 18], 1),                            # pairs of one rank by the top suit
            ([5, 18, 31, 1, 14], [40, 42, 44, 46, 48], 1),     # full house over flush
            ([7, 20, 33, 46, 1], [44, 18, 31, 27, 14], 1),     # four plus one over full house
            ([27, 28, 29, 30, 31], [7, 20, 33, 46, 1], 1),     # straight flush over four plus one
            ([40, 42, 44, 46, 48], [27, 29, 31, 33, 35], 1),   # flushes by suit
            ([28, 30, 32, 34, 36], [27, 29, 31, 33, 35], -1),  # one suit never beats
            ([27, 29, 31, 33, 35], [28, 30, 32, 34, 36], -1),
            ([1, 15, 29, 43, 5], [0, 14, 28, 42, 17], 1),      # 3-7 over 2-6
            ([5], [18, 31], -2),
            ([5, 18, 31, 44], [1, 15, 29, 43, 6], -2),         # a bomb never meets five cards
            ([5, 18, 31, 1, 19], [14, 28, 42, 4, 44], -2),     # no play against a run
        ]
        for a, b, want in cases:
            self.assertEqual(cards.compare(Play(a), Play(b)), want, (a, b))
            if want == 1:
                self.assertEqual(cards.compare(Play(b), Play(a)), -1, (b, a))


class Turns(unittest.TestCase):
    def round_with(self, hands, current, last_chair):
        r = cards.Round(deal({1: 0, 39: 0, 50: 1}))
        r.hands = [set(h) for h in hands]
        r.current, r.lead, r.card1_played = current, False, True
        r.last = (last_chair, Play([3]))
        return r

    def test_three_passes_give_the_lead_back(self):
        r = self.round_with([{10}, {11}, {12}, {13}], 1, 2)
        for chair in (1, 0, 3):
            r.pass_turn(chair)
        self.assertEqual((r.current, r.lead), (2, True))

    def test_the_lead_skips_a_chair_out_of_cards(self):
        r = self.round_with([{10}, {11}, set(), {13}], 1, 2)
        for chair in (1, 0, 3):
            r.pass_turn(chair)
        self.assertEqual((r.current, r.lead), (1, True))

    def test_following_skips_chairs_out_of_cards(self):
        r = self.round_with([{10}, set(), set(), {13}], 3, 0)
        r.pass_turn(3)
        self.assertEqual((r.current, r.lead), (0, True))


class Results(unittest.TestCase):
    def finish(self, r, order):
        """Empties the chairs' hands in this order, as their last plays."""
        for chair in order:
            r.current, r.lead = chair, True
            r.hands[chair] = {sorted(r.hands[chair])[0]}
            r.play(chair, list(r.hands[chair]))
            if r.over:
                break

    def test_two_against_two(self):
        # Team 0: chairs 0 and 1 (the special cards).
        cases = [([0, 1], 0, 2), ([2, 0, 1], 0, 0), ([0, 2, 1], 0, 1), ([2, 3], 1, 2), ([0, 2, 3], 1, 0)]
        for order, winners, multiplier in cases:
            r = cards.Round(deal({1: 0, 39: 0, 50: 1}))
            self.finish(r, order)
            self.assertEqual((r.kind, r.winners, r.multiplier), (1024, winners, multiplier), order)
            scores = r.scores()
            self.assertEqual(sum(scores), 0)
            self.assertEqual(scores, [multiplier * (1 if r.team[c] == winners else -1) for c in range(4)])

    def test_one_against_three(self):
        # Scores: the holder (chair 2) first, then the others.
        cases = [([2], 0, 2, [6, -2, -2, -2]), ([0, 2], 0, 1, [3, -1, -1, -1]),
                 ([0, 1, 2], 1, 1, [-3, 1, 1, 1]), ([0, 1, 3], 1, 2, [-6, 2, 2, 2])]
        for order, winners, multiplier, scores in cases:
            r = cards.Round(deal({1: 0, 39: 2, 50: 2}))
            self.assertEqual(r.solo_holder, 2)
            self.finish(r, order)
            self.assertEqual((r.kind, r.winners, r.multiplier), (1024, winners, multiplier), order)
            self.assertEqual(r.scores(), self.rotate(scores, 2), order)

    @staticmethod
    def rotate(values, solo):
        """values lists the solo chair first, then the others in chair order."""
        others = iter(values[1:])
        return [values[0] if c == solo else next(others) for c in range(4)]

    def test_solo_ends_with_the_first_finisher(self):
        for first, scores in ((3, [-12, 4, 4, 4]), (1, [12, -4, -4, -4])):
            r = cards.Round(deal({1: 0, 39: 1, 50: 1}), multiplier_solo=True)
            self.finish(r, [first])
            self.assertTrue(r.over)
            self.assertEqual((r.kind, r.multiplier), (512, 4))
            self.assertEqual(r.scores(), self.rotate(scores, 1))

    def test_no_round_ends_while_both_teams_hold_cards(self):
        r = cards.Round(deal({1: 0, 39: 0, 50: 1}))
        self.finish(r, [0, 2])
        self.assertFalse(r.over)


class FirstPlay(unittest.TestCase):
    def test_card_1_opens_the_round(self):
        r = cards.Round(deal({1: 3, 39: 0, 50: 1}))
        self.assertEqual((r.current, r.lead), (3, True))
        other = sorted(r.hands[3] - {1})[0]
        self.assertIn("card 1", r.judge(3, [other]))
        self.assertIsNone(r.judge(3, [1]))
        self.assertIn("turn", r.judge(2, [sorted(r.hands[2])[0]]))


if __name__ == "__main__":
    unittest.main()
