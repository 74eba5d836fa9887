// A scripted player of the game on the wire client: it says it is ready,
// takes its cards and plays as automatic play does, with the card area's
// hints (its whole hand when that may be played, else the lead selection
// when it leads and the beating search when it follows), passes now and then,
// and follows every other chair's plays and passes. A brute force over every
// subset of up to five cards judges each hint: it must be legal, and a
// beating play the search misses is counted. It keeps its own judgement of every play of the round in
// the form the stand-in reports (chair:type:beats:reverse:ids), and checks
// what the server tells it.
#pragma once

#include "game/CardArea.h"
#include "game/GameRequests.h"
#include "game/RiloTable.h"
#include "tests/game/FakeTableView.h"
#include "tests/game/WireClient.h"

#include <random>
#include <string>
#include <vector>

class CScriptedPlayer {
public:
    CScriptedPlayer(CWireClient* wire, const GameRequester& me, unsigned seed);

    // Ready, the deal, the plays to the result. False with Failure() set.
    bool PlayRound();
    // Follows the round (from a deal that already came) to the result.
    bool FinishRound();
    // Sends ready and waits for the deal.
    bool StartRound();

    const std::string& Failure() const { return m_failure; }
    const std::vector<std::string>& Judgements() const { return m_judgements; }
    const RoundResultRecord& Result() const { return m_result; }
    const StartInfoRecord& Start() const { return m_start; }
    int Round() const { return m_start.nRound; }
    int CurrentChair() const { return m_current; }
    int Returned() const { return m_returned; }
    int OwnPlays() const { return m_ownPlays; }
    int Passes() const { return m_ownPasses; }
    int SoloChoices() const { return m_soloChoices; }
    // Turns on which I followed and the search found nothing though a
    // beating play existed, per type of the last play: those where only
    // plays of other types beat it, and those where one of its own type did.
    const std::vector<std::pair<int, int>>& Misses() const { return m_misses; }
    const std::vector<std::pair<int, int>>& SameTypeMisses() const { return m_sameTypeMisses; }
    // Plays seen per type, all chairs.
    const std::vector<std::pair<int, int>>& TypeCounts() const { return m_typeCounts; }
    // Handles one push (false on a fault); the round result ends the round.
    bool Handle(const WireMessage& push);
    bool RoundOver() const { return m_over; }

private:
    bool Fail(const std::string& why);
    bool MyTurn();
    bool Judge(int chair, const std::vector<int>& ids);
    void AfterPlay(int chair, const std::vector<int>& ids, int next, BOOL lead);
    std::vector<std::vector<int>> LegalPlays() const;
    // The hints' choice among my cards; empty: none found.
    std::vector<int> HintedPlay();
    void CountMiss(const std::vector<std::vector<int>>& beating);
    int TypeOf(const std::vector<int>& ids) const;
    bool CheckResult();

    CWireClient* m_wire;
    GameRequester m_me;
    std::mt19937 m_rng;
    CRiloTable m_rules;
    StartInfoRecord m_start = {};
    std::vector<int> m_hand;
    std::vector<int> m_last; // the play lying on the table
    int m_current = -1;
    BOOL m_lead = TRUE;
    BOOL m_card1Played = FALSE;
    int m_left[RILO_SEATS] = {};
    int m_totals[RILO_SEATS] = {};
    bool m_over = true;
    int m_returned = 0;
    int m_returnedInRow = 0;
    int m_ownPlays = 0;
    int m_ownPasses = 0;
    int m_soloChoices = 0;
    std::vector<std::string> m_judgements;
    std::vector<std::pair<int, int>> m_typeCounts;
    std::vector<std::pair<int, int>> m_misses;
    std::vector<std::pair<int, int>> m_sameTypeMisses;
    CFakeTableView m_view;
    CCardArea m_area;
    RoundResultRecord m_result = {};
    std::string m_failure;
};
