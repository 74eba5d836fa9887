// Stateless helpers that the table classes and the client's hint search
// share: random numbers, the level table, flag-word tests and small
// operations on integer arrays. Standard containers stand in for the
// framework's growable arrays and maps throughout the rules engine.
#pragma once

#include "afx/afxtypes.h"

#include <map>
#include <vector>

struct CardRecord;

// One entry of an owner's title map (key: the level).
struct TitleEntry {
    int nValue;
    char szTitle[32];
};
typedef std::map<int, TitleEntry> CTitleMap;

// Milliseconds of a wrapping 32-bit clock (GetTickCount on Windows). Every
// tick difference in the engine is taken unsigned, so the wrap is harmless.
DWORD TableTickCount();
// Replaces the clock (tests); null restores the system clock.
void SetTableTickSource(DWORD (*source)());

// The engine draws from one generator seeded once from the system's entropy,
// so the seed offsets k no longer need to differ within one second; they are
// kept for the callers that pass them.
int RandomBelow(int n);
int RollDice(int& a, int& b, int k);
int RandomPermutation(std::vector<int>& array, int n, int k);

// seconds := whole seconds since startTick, 0 when more than limitMs
// milliseconds have passed; minutes := seconds / 60.
int ElapsedSince(DWORD startTick, int& seconds, int& minutes, int limitMs);

int LevelOf(int score, int scale);
int LevelValue(const int* scores, int ignored, int n, int scale);
int DepositUnitFactor(const int* values, int a, int n);

// Copies the level's title into out (outSize bytes, always terminated when
// outSize > 0) without splitting a double-byte character.
BOOL FindTitle(const CTitleMap& titles, int level, char* out, int outSize);
void LookupTitle(const CTitleMap& titles, int level, char* out, int outSize);

BOOL AllHaveFlags(const DWORD* values, int n, DWORD bits);
BOOL AnyHasFlags(const DWORD* values, int n, DWORD bits);
BOOL AllHaveBit2(const DWORD* values, int n);
BOOL AllHaveBit4(const DWORD* values, int n);
BOOL AllHaveBit4000(const DWORD* values, int n);

int FillMinusOne(int* values, int n);
int CountNonNegative(const int* values, int n);
int FirstValid(const int* values, int n);
int SumValues(const int* values, int n);
int CopyDeck(std::vector<CardRecord>& dst, const std::vector<CardRecord>& src);
BOOL NoDuplicates(const int* values, int n);
