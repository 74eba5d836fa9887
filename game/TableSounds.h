// Which sound the table asks for: the play sound of a set of cards, the deal
// sound of a dealt card, and the hopeless-hand check that passes for me.
#pragma once

#include "afx/afxtypes.h"

enum {
    SOUND_NONE = 0,
    SOUND_DEAL = 2000,
    SOUND_PLAY = 2001,
    SOUND_PLAY_FIVE = 2004,
    SOUND_LAY_OPEN = 2005,
    SOUND_DEAL_END = 2009,
    SOUND_PASS = 2012,
    SOUND_SPECIAL_CARD = 2016,
    SOUND_COUNTDOWN = 29000, // + seconds left, 0..3
    SOUND_CLICK = 29010,
};

// The sound of a play (a card list of 13, -1 padded): none for no card, the
// special-card sound when card 39 or 50 is among them, else by the count.
UINT ChoosePlaySound(const int* cards);
// The sound of a card dealt to a seat: only my own cards sound.
UINT ChooseDealSound(int seat);

// My hand of handCount cards cannot answer the last play: I hold fewer cards
// than it has; it has fewer than 5 cards and holds card 39, the highest; or
// it is a straight flush holding card 50. FALSE for an empty hand.
BOOL IsHandHopeless(int handCount, const int* lastPlay);
