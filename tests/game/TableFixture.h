// The turn controller's test table: the real card area and table state, every
// port faked. My chair is 0 unless given (chair 3 then sits on seat 2); play
// runs, the turn lasts 20 s, the other seats hold 13 face-down cards.
#pragma once

#include "tests/game/CardTestSupport.h"
#include "tests/game/FakeTablePorts.h"

// My hand of 13 with card 1: 3D 3C 4D 4C 5D 6D 7D 8D 9D 10D JC QC KC.
inline const std::vector<int> kHand13 = {Id(1, DIAMONDS), Id(1, CLUBS), Id(2, DIAMONDS), Id(2, CLUBS), Id(3, DIAMONDS),
    Id(4, DIAMONDS), Id(5, DIAMONDS), Id(6, DIAMONDS), Id(7, DIAMONDS), Id(8, DIAMONDS), Id(9, CLUBS),
    Id(10, CLUBS), Id(11, CLUBS)};

inline void Fill(const std::vector<int>& ids, int* list)
{
    CCardArea::ClearCards(list);
    std::copy(ids.begin(), ids.end(), list);
}

struct Table {
    CFakeTablePorts ports;
    CCardArea area;
    CTableState state;
    CTableController ctl;

    explicit Table(int chair = 0) : ctl(area, state, ports.Ports())
    {
        ports.m_pController = &ctl;
        ports.m_nChair = chair;
        area.InitHandSlots();
        area.InitPlayedSlots();
        state.GetRecord().nTurnSeconds = 20;
        state.GetRecord().nSoloChair = -1;
        state.StartPlayStatus();
        const int hidden[13] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        for (int seat = 0; seat < 3; ++seat)
            area.SetHandFromList(seat, 13, hidden);
    }
    void Hand(int seat, const std::vector<int>& ids)
    {
        int list[13];
        Fill(ids, list);
        area.SetHandFromList(seat, static_cast<int>(ids.size()), list);
    }
    void Mine(const std::vector<int>& ids) { Hand(SEAT_ME, ids); }
    void Select(const std::vector<int>& ids)
    {
        int list[13];
        Fill(ids, list);
        area.SelectCards(SEAT_ME, list);
    }
    void Turn(int seat, BOOL bLeading, int seconds = 20)
    {
        ports.m_nClockSeat = seat;
        ports.m_nSeconds = seconds;
        ports.m_bLeading = bLeading;
    }
    void LastPlay(const std::vector<int>& ids)
    {
        int list[13];
        Fill(ids, list);
        area.SetLastPlay(list);
    }
    void Played(int seat, const std::vector<int>& ids)
    {
        int list[13];
        Fill(ids, list);
        area.SetPlayedCards(seat, static_cast<int>(ids.size()), list);
    }
    void Reply(int next, BOOL bLead)
    {
        FakePlayReply r;
        r.nNextChair = next;
        r.bLead = bLead;
        ports.m_plays.push_back(r);
    }
    void HandBack(const std::vector<int>& ids)
    {
        FakePlayReply r;
        r.returned = ids;
        ports.m_plays.push_back(r);
    }
    std::vector<int> PlayedBy(int seat) const
    {
        std::vector<int> ids;
        for (int i = 0; i < 13; ++i) {
            if (area.GetPlayedSlot(seat, i).used)
                ids.push_back(area.GetPlayedSlot(seat, i).card);
        }
        return ids;
    }
    // A point on my hand's slot (its left strip, which no later slot covers).
    CPoint OnSlot(int slot) const
    {
        CRect hand;
        area.GetSeatHandRect(SEAT_ME, hand);
        return CPoint(hand.left + 15 * slot + 2, hand.top + 50);
    }
};
