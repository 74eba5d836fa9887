/*
 * Checks the free helper functions on small inputs: level and factor lookups, scans over flag
 * words and integers, deck copying, random draws, elapsed time and title lookup. The array helpers
 * take a count with the pointer and look only at that many entries, so several cases pass a
 * shorter count to the same array. Results come back as return values or through reference and
 * buffer arguments, which the tests fill beforehand to show what was written.
 */
#include "rules/CardTable.h"
#include "rules/TableHelpers.h"

#include "FakeClock.h"

#include <doctest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

TEST_CASE("LevelOf picks the highest threshold reached, scaled")
{
    // Thresholds are inclusive and multiplied by the scale: 10 reaches level 1 at scale 1, while
    // at scale 2 it takes 20, so 19 stays at level 0.
    struct Case {
        int score, scale, level;
    } cases[] = {
        {0, 1, 0}, {-5, 1, 0}, {9, 1, 0}, {10, 1, 1}, {29, 1, 1}, {30, 1, 2}, {1239, 1, 8}, {1240, 1, 9},
        {86639, 1, 18}, {86640, 1, 19}, {2000000000, 1, 19}, {100, 2, 2}, {19, 2, 0}, {20, 2, 1},
        {2000000000, 100000, 14}, // the scaled thresholds do not overflow
    };
    for (const Case& c : cases) {
        CAPTURE(c.score);
        CAPTURE(c.scale);
        CHECK(LevelOf(c.score, c.scale) == c.level);
    }
}

TEST_CASE("LevelValue and DepositUnitFactor take the lowest of the values")
{
    const int scores[] = {5000, 30, 920};
    CHECK(LevelValue(scores, 0, 3, 1) == 3);      // 30 is level 2
    // The count of 1 hides the lower scores behind 5000, so the same array now gives a higher
    // level.
    CHECK(LevelValue(scores, 0, 1, 1) == 55);     // 5000 alone is level 11
    const int low[] = {99};
    // 450 counts as 4 and 1600 as 16, one for each full hundred, but 99 gives 1 and not 0.
    CHECK(DepositUnitFactor(low, 0, 1) == 1);
    const int mixed[] = {900, 450, 2000};
    CHECK(DepositUnitFactor(mixed, 25, 3) == 12); // 4 x 3
    const int big[] = {1600};
    CHECK(DepositUnitFactor(big, 9, 1) == 16);
}

TEST_CASE("Flag-word tests over arrays")
{
    const DWORD words[] = {0x6, 0x4006, 0x2};
    CHECK(AllHaveFlags(words, 3, 0x2));
    CHECK_FALSE(AllHaveFlags(words, 3, 0x4));
    CHECK(AnyHasFlags(words, 3, 0x4004));
    // The bits must all sit in one word: 0x4006 has 0x4000 but lacks 0x8, so it does not match.
    CHECK_FALSE(AnyHasFlags(words, 3, 0x4008));
    CHECK(AllHaveFlags(words, 0, 0xFF)); // nothing to contradict
    CHECK_FALSE(AnyHasFlags(words, 0, 0x2));
    // The number in these names is a hexadecimal mask, not a bit position: 0x2, 0x4 and 0x4000.
    CHECK(AllHaveBit2(words, 3));
    CHECK_FALSE(AllHaveBit4(words, 3));
    CHECK(AllHaveBit4(words, 2));
    CHECK_FALSE(AllHaveBit4000(words, 2));
    CHECK(AllHaveBit4000(words + 1, 1));
}

TEST_CASE("Integer-array helpers")
{
    int values[] = {7, 7, 7, 7};
    CHECK(FillMinusOne(values, 0) == -1);
    CHECK(values[0] == 7);
    CHECK(FillMinusOne(values, 3) == -1);
    CHECK(values[2] == -1);
    CHECK(values[3] == 7);

    const int ids[] = {-1, -1, 12, -7, 0, 51};
    // 0 is a valid id, so 12, 0 and 51 count.
    CHECK(CountNonNegative(ids, 6) == 3);
    CHECK(FirstValid(ids, 6) == 12);
    CHECK(FirstValid(ids, 2) == -1);
    CHECK(SumValues(ids, 6) == 54);
    const int large[] = {2000000000, 2000000000, -2000000000};
    // The running sum reaches 4000000000, beyond a 32-bit int, before the last entry brings it
    // back into range.
    CHECK(SumValues(large, 3) == 2000000000);

    const int a[] = {3, -1, -1, 5};
    const int b[] = {3, 5, 3};
    const int c[] = {-1, -1, 4};
    // -1 stands for no card and may repeat; b fails because 3 occurs twice, even with 5 in
    // between.
    CHECK(NoDuplicates(a, 4));
    CHECK_FALSE(NoDuplicates(b, 3));
    CHECK(NoDuplicates(c, 3));
    CHECK(NoDuplicates(b, 2));
}

TEST_CASE("CopyDeck replaces the target with a copy")
{
    std::vector<CardRecord> source = {{4, 0, 5, 1, 2, -1, 0}, {9, 1, 10, 0, -1, -1, 0}};
    std::vector<CardRecord> target = {{1, 0, 2, 0, -1, -1, 0}, {2, 0, 3, 0, -1, -1, 0}, {3, 0, 4, 0, -1, -1, 0}};
    CHECK(CopyDeck(target, source) == 2);
    REQUIRE(target.size() == 2);
    CHECK(target[1].nId == 9);
    // Changing the copy must not reach the source, whose state stays 1.
    target[0].nState = -2;
    CHECK(source[0].nState == 1);
}

TEST_CASE("Random helpers stay in range and permute")
{
    for (int n : {1, 2, 6, 13}) {
        for (int i = 0; i < 200; ++i) {
            const int r = RandomBelow(n);
            CHECK((r >= 0 && r < n));
        }
    }
    CHECK(RandomBelow(0) == 0);
    CHECK(RandomBelow(-3) == 0);

    int seen[7] = {0};
    for (int i = 0; i < 600; ++i) {
        int a = 0, b = 0;
        CHECK(RollDice(a, b, i % 3) == 1);
        REQUIRE((a >= 1 && a <= 6 && b >= 1 && b <= 6));
        ++seen[a];
        ++seen[b];
    }
    // Slot 0 is unused. Over 1200 dice each face from 1 to 6 must have come up at least once.
    CHECK(std::count(seen + 1, seen + 7, 0) == 0);

    for (int n = 0; n <= 60; ++n) {
        // The old contents must vanish, even for n = 0, where the result is empty.
        std::vector<int> order = {99, 98};
        CHECK(RandomPermutation(order, n, n) == 1);
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        std::vector<int> expected(static_cast<size_t>(n));
        std::iota(expected.begin(), expected.end(), 0);
        CHECK(sorted == expected);
    }
    // Two draws within the same second with the same offset differ.
    std::vector<int> first, second;
    RandomPermutation(first, 52, 0);
    RandomPermutation(second, 52, 0);
    CHECK(first != second);
}

TEST_CASE("ElapsedSince measures against a limit in milliseconds")
{
    CFakeClock clock(1000000);
    int seconds = -1, minutes = -1;
    // A start tick of 0 means no start: the answer is 0 and both outputs are set to 0.
    CHECK(ElapsedSince(0, seconds, minutes, 60000) == 0);
    CHECK((seconds == 0 && minutes == 0));

    const DWORD start = 1000000 - 59999;
    CHECK(ElapsedSince(start, seconds, minutes, 60000) == 1);
    CHECK(seconds == 59);
    CHECK(minutes == 0);
    CHECK(ElapsedSince(start - 2, seconds, minutes, 60000) == 1);
    CHECK(seconds == 0); // past the limit
    CHECK(ElapsedSince(1000000 - 150000, seconds, minutes, 600000) == 1);
    // Seconds hold the whole time, not the rest after the minutes: 150000 ms gives 150 and 2.
    CHECK(seconds == 150);
    CHECK(minutes == 2);

    clock.Set(500); // the tick count wrapped since the start
    // The start lies 4096 ms before the wrap, so unsigned subtraction gives 4096 + 500 = 4596 ms,
    // or 4 whole seconds.
    CHECK(ElapsedSince(0xFFFFF000u, seconds, minutes, 60000) == 1);
    CHECK(seconds == 4);
}

TEST_CASE("FindTitle copies within the target and keeps double-byte characters whole")
{
    CTitleMap titles;
    TitleEntry longTitle = {1, {}};
    // 15 ASCII bytes then a double-byte character: it does not fit 16 bytes.
    strcpy(longTitle.szTitle, "abcdefghijklmno\xD6\xD0");
    titles[3] = longTitle;
    TitleEntry full = {2, {}};
    // Reading must stop at the end of the field, as no zero byte marks the end of the text.
    memset(full.szTitle, 'x', sizeof(full.szTitle)); // 32 characters, no terminator
    titles[4] = full;
    TitleEntry chinese = {3, {}};
    strcpy(chinese.szTitle, "\xD6\xD0\xB9\xFA");
    titles[5] = chinese;

    char out[16];
    memset(out, '#', sizeof(out));
    CHECK(FindTitle(titles, 3, out, sizeof(out)));
    CHECK(std::string(out) == "abcdefghijklmno");

    char wide[40];
    CHECK(FindTitle(titles, 4, wide, sizeof(wide)));
    CHECK(std::string(wide) == std::string(32, 'x'));

    char four[4];
    // One character and the terminator take 3 bytes. The fourth could hold only half of the next
    // character, so it is left out.
    CHECK(FindTitle(titles, 5, four, sizeof(four)));
    CHECK(std::string(four) == "\xD6\xD0");

    CHECK_FALSE(FindTitle(titles, 9, out, sizeof(out)));
    CHECK(std::string(out) == "abcdefghijklmno"); // untouched when not found

    char looked[16] = "";
    LookupTitle(titles, 5, looked, sizeof(looked));
    CHECK(std::string(looked) == "\xD6\xD0\xB9\xFA");
}
