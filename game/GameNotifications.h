// The bodies of the game's server notifications. Each parser answers TRUE
// with its record, or FALSE ("rejected", the record untouched) when the body
// is shorter than the fields it reads, a chair lies outside 0..3, a card
// count outside 0..13 or a card id outside 0..51: a failing body is dropped
// whole, never half applied.
#pragma once

#include "afx/afxtypes.h"
#include "game/RiloRecords.h"

enum {
    NTF_READY = 201160,
    NTF_ROUND_START = 211040,
    NTF_ROUND_RESULT = 211080,
    NTF_CONSUMED = 211090, // carries nothing and changes nothing
    NTF_SEAT_MARKS_CLEAR = 211300,
    NTF_ADVERT_TEXT = 211400,
    NTF_LOOK_CARDS_ASK = 221050,
    NTF_LOOK_GRANTED = 221160,
    NTF_CARDS_PLAYED = 221170,
    NTF_CARDS_SHOWN = 221175,
    NTF_HAND_UPDATED = 221200,
    NTF_PASSED = 223100,
    NTF_SOLO_DECLARED = 401004,
};

enum { ADVERT_TEXT_SIZE = 256 };

struct ReadyNotice {
    int nUserId;
    int nChair;
};

struct LookAskNotice {
    int nWatcherId;
};

struct LookGrantedNotice {
    int nAnswerId;  // the player who answered
    int nWatcherId; // the watcher who asked
    BOOL bAllowed;
};

struct CardsPlayedNotice {
    int nChair;
    int nNextChair;
    BOOL bLead;        // the next chair leads freely
    int nCardsLeft;    // of the playing chair
    int nPlayFlag;     // read by the rule for a timed-out chair
    BOOL bClearOthers; // the other seats' played cards are cleared
    BOOL bNoTurn;      // no turn starts for the receiver
    int nCount;
    int anCards[RILO_HAND]; // -1 padded
};

struct CardsShownNotice {
    int nChair;
    int nCount;
    int anCards[RILO_HAND];
};

struct HandUpdatedNotice {
    int nChair;
    int nCount;
    int anCards[RILO_HAND];
};

struct PassedNotice {
    int nChair;
    int nNextChair;
    BOOL bLead;
};

struct SoloDeclaredNotice {
    int nChair;
};

// The framework's table-over notification, as the game reads it.
struct TableOverNotice {
    int nChair;       // of the player who left
    BOOL bForced;     // a forced exit
    int nScoreChange;
    int nSilverChange;
};

struct AdvertTextNotice {
    char szText[ADVERT_TEXT_SIZE]; // cut to 255 characters or the body's end, always NUL-terminated
};

BOOL ParseReadyNotice(const BYTE* body, int length, ReadyNotice* notice);
// Current chair, deal chair and first player 0..3, the solo chair -1..3,
// the own cards -1 or 0..51.
BOOL ParseRoundStart(const BYTE* body, int length, StartInfoRecord* start);
// Each chair's remaining cards -1 or 0..51.
BOOL ParseRoundResult(const BYTE* body, int length, RoundResultRecord* result);
BOOL ParseAdvertText(const BYTE* body, int length, AdvertTextNotice* notice);
BOOL ParseLookAsk(const BYTE* body, int length, LookAskNotice* notice);
BOOL ParseLookGranted(const BYTE* body, int length, LookGrantedNotice* notice);
BOOL ParseCardsPlayed(const BYTE* body, int length, CardsPlayedNotice* notice);
BOOL ParseCardsShown(const BYTE* body, int length, CardsShownNotice* notice);
BOOL ParseHandUpdated(const BYTE* body, int length, HandUpdatedNotice* notice);
BOOL ParsePassed(const BYTE* body, int length, PassedNotice* notice);
BOOL ParseSoloDeclared(const BYTE* body, int length, SoloDeclaredNotice* notice);
BOOL ParseTableOver(const BYTE* body, int length, TableOverNotice* notice);
