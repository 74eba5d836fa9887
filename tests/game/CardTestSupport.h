// Shared helpers of the card area tests. Card ids: rank value r of suit s is
// s x 13 + r mod 13 (ranks 1..13 are the faces 3..K, A, 2).
#pragma once

#include "tests/game/FakeTableView.h"
#include "tests/rules/RulesFixtures.h"

#include <algorithm>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

enum { DIAMONDS, CLUBS, HEARTS, SPADES };

inline int Id(int rank, int suit) { return suit * 13 + rank % 13; }

// My hand holds the cards in this slot order, from slot 0 on.
inline void SetMine(CCardArea& area, const std::vector<int>& ids)
{
    area.InitHandSlots();
    HandList list;
    list.fill(-1);
    std::copy(ids.begin(), ids.end(), list.begin());
    // Centred for 13 cards is from slot 0, whatever the list holds.
    area.SetHandFromList(SEAT_ME, 13, list.data());
}

inline std::vector<int> ListOf(const int* list)
{
    std::vector<int> ids;
    for (int i = 0; i < 13 && list[i] != -1; ++i)
        ids.push_back(list[i]);
    return ids;
}

inline std::vector<int> Selected(const CCardArea& area)
{
    HandList list;
    area.GetSelected(SEAT_ME, list.data());
    return ListOf(list.data());
}

inline std::vector<int> Mine(const CCardArea& area)
{
    HandList list;
    area.GetHand(SEAT_ME, list.data());
    return ListOf(list.data());
}

inline std::set<int> SetOf(const std::vector<int>& ids) { return std::set<int>(ids.begin(), ids.end()); }

// "rank/suit" per card, for failure messages.
inline std::string Describe(const std::vector<int>& ids)
{
    std::string text;
    for (int id : ids)
        text += std::to_string(CardRank(id)) + "/" + std::to_string(CardSuit(id)) + " ";
    return text;
}
