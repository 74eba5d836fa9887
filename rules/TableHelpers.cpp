/*
 * Supplies the table classes with a replaceable millisecond clock, random draws, score-to-level
 * lookups and small scans over per-chair arrays. The clock pointer and the per-thread generator
 * are the only state that lasts between calls; everything else works on its arguments. Level and
 * deposit factors both start from the lowest value in the array, so the weakest chair decides
 * them.
 */
#include "rules/TableHelpers.h"

#include "afx/AfxString.h"
#include "foundation/Helpers.h"
#include "rules/CardTable.h"

#include <algorithm>
#include <cstring>
#include <random>

#ifndef _WIN32
#include <chrono>
#endif

namespace {
DWORD (*g_tickSource)() = nullptr;

DWORD SystemTicks()
{
#ifdef _WIN32
    return GetTickCount();
#else
    using namespace std::chrono;
    return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
#endif
}

// One generator per thread, so that owners driving tables from several
// threads need no lock around it.
int Draw(int n)
{
    // Needs n of at least 1, since the distribution's upper bound n - 1 may not fall below 0;
    // RandomBelow guards this for outside callers.
    thread_local std::mt19937 generator(std::random_device{}());
    return std::uniform_int_distribution<int>(0, n - 1)(generator);
}

// Must stay ascending and as long as kLevelValue: LevelOf searches it from the top, and its index
// selects the value.
const int kLevelThreshold[20] = {0, 10, 30, 60, 100, 200, 400, 640, 920, 1240,
    2140, 4640, 7390, 10390, 13640, 20640, 35640, 51640, 68640, 86640};
const int kLevelValue[20] = {1, 2, 3, 4, 5, 10, 12, 14, 16, 18, 50, 55, 60, 65, 70, 150, 160, 170, 180, 190};

int Lowest(const int* values, int n)
{
    if (n <= 0)
        return 0;
    return *std::min_element(values, values + n);
}
} // namespace

DWORD TableTickCount() { return g_tickSource ? g_tickSource() : SystemTicks(); }

void SetTableTickSource(DWORD (*source)()) { g_tickSource = source; }

int RandomBelow(int n) { return n > 0 ? Draw(n) : 0; }

int RollDice(int& a, int& b, int k)
{
    a = Draw(6) + 1;
    b = Draw(6) + 1;
    return 1;
}

int RandomPermutation(std::vector<int>& array, int n, int k)
{
    array.clear();
    for (int i = 0; i < n; ++i)
        array.push_back(i);
    // Drawing from 0..i includes i itself, so an element may stay in place; this keeps all orders
    // equally likely.
    for (int i = n - 1; i > 0; --i)
        std::swap(array[i], array[Draw(i + 1)]);
    return 1;
}

int ElapsedSince(DWORD startTick, int& seconds, int& minutes, int limitMs)
{
    // A start tick of 0 means no start was recorded, so a 0 return differs from an elapsed time
    // that is merely 0.
    if (startTick == 0) {
        seconds = minutes = 0;
        return 0;
    }
    const DWORD elapsed = TableTickCount() - startTick;
    // Past the limit the time drops to 0 instead of being capped: with a limit of 60000, 60000 ms
    // gives 60 seconds and 60001 ms gives 0, still answering 1.
    seconds = static_cast<long long>(elapsed) > limitMs ? 0 : static_cast<int>(elapsed / 1000);
    minutes = seconds / 60;
    return 1;
}

int LevelOf(int score, int scale)
{
    if (score <= 0)
        return 0;
    for (int level = 19; level > 0; --level) {
        // Multiplied in 64 bits to avoid overflow. Score 250 at scale 2 fails 200 * 2 and passes
        // 100 * 2, giving level 4.
        if (static_cast<long long>(kLevelThreshold[level]) * scale <= score)
            return level;
    }
    return 0;
}

int LevelValue(const int* scores, int ignored, int n, int scale)
{
    // Scores 250 and 90 at scale 1 use 90, which is level 3 and value 4.
    return kLevelValue[LevelOf(Lowest(scores, n), scale)];
}

int DepositUnitFactor(const int* values, int a, int n)
{
    // The floor of 100 keeps the logarithm's argument at 1 or more, even for empty or negative
    // input.
    const int hundreds = std::max(Lowest(values, n), 100) / 100;
    return PowerOfTwo(IntLog2(hundreds)) * (a / 10 + 1);
}

BOOL FindTitle(const CTitleMap& titles, int level, char* out, int outSize)
{
    const auto found = titles.find(level);
    if (found == titles.end())
        return FALSE;
    // Without a usable buffer the call still tells whether the level has a title.
    if (!out || outSize <= 0)
        return TRUE;
    const char* text = found->second.szTitle;
    const int length = static_cast<int>(strnlen(text, sizeof(found->second.szTitle)));
    const size_t copied = afx::CutLength936(text, static_cast<size_t>(length), static_cast<size_t>(outSize - 1));
    memcpy(out, text, copied);
    out[copied] = '\0';
    return TRUE;
}

void LookupTitle(const CTitleMap& titles, int level, char* out, int outSize)
{
    FindTitle(titles, level, out, outSize);
}

BOOL AllHaveFlags(const DWORD* values, int n, DWORD bits)
{
    for (int i = 0; i < n; ++i) {
        // Every bit in the mask must be set, not just one; an empty array passes.
        if ((values[i] & bits) != bits)
            return FALSE;
    }
    return TRUE;
}

BOOL AnyHasFlags(const DWORD* values, int n, DWORD bits)
{
    for (int i = 0; i < n; ++i) {
        if ((values[i] & bits) == bits)
            return TRUE;
    }
    return FALSE;
}

BOOL AllHaveBit2(const DWORD* values, int n) { return AllHaveFlags(values, n, 2); }
BOOL AllHaveBit4(const DWORD* values, int n) { return AllHaveFlags(values, n, 4); }
BOOL AllHaveBit4000(const DWORD* values, int n) { return AllHaveFlags(values, n, 0x4000); }

int FillMinusOne(int* values, int n)
{
    for (int i = 0; i < n; ++i)
        values[i] = -1;
    return -1;
}

int CountNonNegative(const int* values, int n)
{
    int count = 0;
    for (int i = 0; i < n; ++i)
        count += values[i] >= 0;
    return count;
}

int FirstValid(const int* values, int n)
{
    for (int i = 0; i < n; ++i) {
        // Only -1 counts as unset here, so -2 would be returned, though CountNonNegative skips it.
        if (values[i] != -1)
            return values[i];
    }
    return -1;
}

int SumValues(const int* values, int n)
{
    long long sum = 0;
    for (int i = 0; i < n; ++i)
        sum += values[i];
    return static_cast<int>(sum);
}

int CopyDeck(std::vector<CardRecord>& dst, const std::vector<CardRecord>& src)
{
    dst = src;
    return static_cast<int>(dst.size());
}

BOOL NoDuplicates(const int* values, int n)
{
    for (int i = 0; i < n; ++i) {
        // Unset entries may repeat: 3, -1, -1, 5 has no duplicates.
        if (values[i] == -1)
            continue;
        for (int j = i + 1; j < n; ++j) {
            if (values[j] == values[i])
                return FALSE;
        }
    }
    return TRUE;
}
