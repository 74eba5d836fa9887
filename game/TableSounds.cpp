/*
 * These functions keep no state: they count and search a padded card list to pick a sound id, or
 * to decide that my hand has no answer to the last play.
 */
#include "game/TableSounds.h"

#include "game/CardArea.h"
#include "game/TablePart.h"

namespace {
BOOL Holds(const int* cards, int card)
{
    for (int i = 0; i < CARD_SLOTS; ++i) {
        if (cards[i] == card)
            return TRUE;
    }
    return FALSE;
}
} // namespace

UINT ChoosePlaySound(const int* cards)
{
    const int n = CountCards(cards);
    if (n == 0)
        return SOUND_NONE;
    if (Holds(cards, RILO_SPECIAL_1) || Holds(cards, RILO_SPECIAL_2))
        return SOUND_SPECIAL_CARD;
    return n < 5 ? SOUND_PLAY : SOUND_PLAY_FIVE;
}

UINT ChooseDealSound(int seat) { return seat == SEAT_ME ? SOUND_DEAL : SOUND_NONE; }

BOOL IsHandHopeless(int handCount, const int* lastPlay)
{
    if (handCount <= 0)
        return FALSE;
    const int n = CountCards(lastPlay);
    // With 3 cards in hand against a play of 5, 3 < 5 settles it. An empty last play counts 0, so
    // this test cannot be true for it.
    if (handCount < n)
        return TRUE;
    if (n < 5 && Holds(lastPlay, RILO_SPECIAL_1))
        return TRUE;
    if (!Holds(lastPlay, RILO_SPECIAL_2))
        return FALSE;
    const CRiloTable rules;
    PlayInfo info = {};
    return rules.Classify(CARD_SLOTS, lastPlay, info) == PLAY_STRAIGHT_FLUSH;
}
