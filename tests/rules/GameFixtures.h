// A table with an owner around it: the owner seats users, starts games and
// sets what the engine leaves to it (deck order, multiplier, stored result).
#pragma once

#include "game/RiloTable.h"

#include <climits>
#include <cstring>
#include <map>
#include <vector>

// Counts the live user objects, so that a test sees each deleted once.
struct CCountedUser : TableUser {
    CCountedUser() { ++s_live; }
    ~CCountedUser() override { --s_live; }
    static inline int s_live = 0;
};

class CGameTable : public CRiloTable {
public:
    TableUser* Seat(int chair, int userId, int score = 1000, int deposit = 1000)
    {
        auto* user = new CCountedUser;
        user->nUserId = userId;
        user->nScore = score;
        user->nDeposit = deposit;
        m_mapUsers[userId] = user;
        m_apPlayer[chair] = user;
        return user;
    }
    TableUser* Watch(int chair, int userId)
    {
        auto* user = new CCountedUser;
        user->nUserId = userId;
        user->nVisitor = 1;
        m_mapUsers[userId] = user;
        m_amapVisitors[chair][userId] = user;
        return user;
    }
    void SeatAll(int score = 1000, int deposit = 1000)
    {
        for (int chair = 0; chair < 4; ++chair)
            Seat(chair, 100 + chair, score, deposit);
    }
    void SetChairOptions(DWORD bits)
    {
        for (int chair = 0; chair < 4; ++chair)
            m_adwChairOptions[chair] = bits;
    }
    // StartGame with limits that let every seated table start.
    int Start(int baseScore = 1)
    {
        int failChair = -1;
        return StartGame(failChair, 1, 0, 0, 0, 0, 0, STAKE_MODE_PLAIN, 0, 0, 0, baseScore, INT_MIN, INT_MAX,
            INT_MAX, INT_MAX);
    }
    // Builds the deck from the order and deals it from dealChair.
    void DealFrom(const std::vector<int>& order, int dealChair)
    {
        m_aDeck.clear();
        memset(m_anKinds, 0, sizeof(m_anKinds));
        BuildDeck(order);
        m_nDealChair = dealChair;
        Deal();
    }
    // Plays every card the chair holds and books its finish.
    int RunOut(int chair)
    {
        int cards[CARD_TABLE_SIZE];
        FillMinusOne(cards, CARD_TABLE_SIZE);
        GetChairCards(chair, cards, CARD_TABLE_SIZE);
        RemovePlayedCards(chair, cards);
        return RecordFinish(chair);
    }
    std::vector<int> Hand(int chair) const
    {
        int cards[CARD_TABLE_SIZE];
        const int n = GetChairCards(chair, cards, CARD_TABLE_SIZE);
        return std::vector<int>(cards, cards + n);
    }

    using CRiloTable::m_adwChairFlags;
    using CRiloTable::m_adwChairOptions;
    using CRiloTable::m_amapVisitors;
    using CRiloTable::m_anActionCount;
    using CRiloTable::m_anBottom;
    using CRiloTable::m_anChairMarks;
    using CRiloTable::m_anDice;
    using CRiloTable::m_anFinishOrder;
    using CRiloTable::m_anFurther;
    using CRiloTable::m_anGroup;
    using CRiloTable::m_anKinds;
    using CRiloTable::m_anLastPlay;
    using CRiloTable::m_anLastRound;
    using CRiloTable::m_anResultA;
    using CRiloTable::m_anResultB;
    using CRiloTable::m_anSpecialMarks;
    using CRiloTable::m_anTotals;
    using CRiloTable::m_aBids;
    using CRiloTable::m_aDeck;
    using CRiloTable::m_adwActionTick;
    using CRiloTable::m_apPlayer;
    using CRiloTable::m_aSeat;
    using CRiloTable::m_aStoredResult;
    using CRiloTable::m_bCard1Played;
    using CRiloTable::m_bDepositGame;
    using CRiloTable::m_dwOptions;
    using CRiloTable::m_mapUsers;
    using CRiloTable::m_nBanker;
    using CRiloTable::m_nBaseDeposit;
    using CRiloTable::m_nBaseScore;
    using CRiloTable::m_nBidCount;
    using CRiloTable::m_nCard1Holder;
    using CRiloTable::m_nDealChair;
    using CRiloTable::m_nFinishedCount;
    using CRiloTable::m_nFirstPlayer;
    using CRiloTable::m_nLastPlayChair;
    using CRiloTable::m_nLastPlayType;
    using CRiloTable::m_nMarkerCard;
    using CRiloTable::m_nMarkerIndex;
    using CRiloTable::m_nMultiplier;
    using CRiloTable::m_nPlaysSinceLead;
    using CRiloTable::m_nPointsTaken;
    using CRiloTable::m_nResultKind;
    using CRiloTable::m_nRound;
    using CRiloTable::m_nSpade2Holder;
    using CRiloTable::m_nSpadeKHolder;
    using CRiloTable::m_nStage;
    using CRiloTable::m_nWinningBid;
    using CRiloTable::m_params;
    using CRiloTable::m_szGameId;
};

// The identity order with the given cards moved to positions that the deal
// from dealChair gives to the given chairs (position p goes to chair
// (dealChair - p) mod 4).
inline std::vector<int> OrderWith(int dealChair, const std::map<int, int>& cardToChair)
{
    std::vector<int> order(52);
    for (int i = 0; i < 52; ++i)
        order[static_cast<size_t>(i)] = i;
    auto chairOf = [dealChair](size_t p) { return ((dealChair - static_cast<int>(p)) % 4 + 4) % 4; };
    for (const auto& pin : cardToChair) {
        size_t from = 0;
        while (order[from] != pin.first)
            ++from;
        if (chairOf(from) == pin.second)
            continue;
        for (size_t to = 0; to < order.size(); ++to) {
            if (chairOf(to) == pin.second && cardToChair.count(order[to]) == 0) {
                std::swap(order[from], order[to]);
                break;
            }
        }
    }
    return order;
}

inline int Sum(const int* values, int n)
{
    int sum = 0;
    for (int i = 0; i < n; ++i)
        sum += values[i];
    return sum;
}

// Deals so that the two special cards land on the given chairs, then forms
// the sides as a game start does.
inline void DealHolders(CGameTable& table, int holder39, int holder50, int dealChair = 0)
{
    table.DealFrom(OrderWith(dealChair, {{RILO_SPECIAL_1, holder39}, {RILO_SPECIAL_2, holder50}}), dealChair);
    table.AssignGroups();
}
