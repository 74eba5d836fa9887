// Shared pieces of the rules tests: card lists as the client passes them,
// and the engine's generic card model with jokers and two packs.
#pragma once

#include "game/RiloTable.h"

#include <array>
#include <initializer_list>
#include <vector>

// A 13-entry list filled from the front and padded with -1.
typedef std::array<int, 13> HandList;

inline HandList List13(std::initializer_list<int> ids)
{
    HandList list;
    list.fill(-1);
    size_t i = 0;
    for (int id : ids)
        list[i++] = id;
    return list;
}

inline PlayInfo ClassifyList(const CPlayTable& table, const HandList& list)
{
    PlayInfo info;
    table.Classify(13, list.data(), info);
    return info;
}

inline int Compare(const CPlayTable& table, std::initializer_list<int> a, std::initializer_list<int> b)
{
    const HandList listA = List13(a);
    const HandList listB = List13(b);
    return table.ComparePlays(13, listA.data(), ClassifyList(table, listA), listB.data(), ClassifyList(table, listB));
}

// The engine's generic model: two packs of 54 cards. Within a pack, card c
// below 52 has suit c / 13 and rank c % 13 + 1 (13 the highest); cards 52
// and 53 are the low and high joker, kinds 57 and 58 of the fifth row, which
// the rank counts hold at 15 and 16.
class CGenericTable : public CPlayTable {
public:
    explicit CGenericTable(DWORD options = 0)
        : CPlayTable(-1, -1, 1, 4, options, 0, 3, 108, 2, 27, 0, 59, 14, 17, kRunMin, 20, 4, 2, 400, 0, 100)
    {
    }
    int GetCardSuit(int id) const override
    {
        if (id < 0 || id >= 108)
            return -1;
        return id % 54 / 13;
    }
    int GetCardRank(int id) const override
    {
        if (id < 0 || id >= 108)
            return 0;
        const int c = id % 54;
        return c < 52 ? c % 13 + 1 : c - 51;
    }
    // A card of rank 1..13 (suit 0..3) of pack 0 or 1, or a joker (suit 4).
    static int Card(int rank, int suit = 0, int pack = 0)
    {
        return pack * 54 + (suit == 4 ? 51 + rank : suit * 13 + rank - 1);
    }
    void SetWildKinds(std::initializer_list<int> kinds)
    {
        int list[CARD_TABLE_SIZE] = {0};
        int count = 0;
        for (int kind : kinds)
            list[count++] = kind;
        SetWildList(list, count);
    }

    static const int kRunMin[CARD_RUN_MIN_SIZE];
};

inline const int CGenericTable::kRunMin[CARD_RUN_MIN_SIZE] = {0, 5, 3, 2, 2, 2, 2, 2, 2, 2, 2, 0, 0, 0, 0, 0};

enum {
    GENERIC_LOW_JOKER_KIND = 57,
    GENERIC_HIGH_JOKER_KIND = 58,
};

// Rank counts from a list of (rank, count) pairs.
inline std::array<int, CARD_TABLE_SIZE> RankCounts(std::initializer_list<std::pair<int, int>> entries)
{
    std::array<int, CARD_TABLE_SIZE> counts {};
    for (const auto& entry : entries)
        counts[static_cast<size_t>(entry.first)] = entry.second;
    return counts;
}
