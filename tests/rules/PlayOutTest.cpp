// Whole rounds played out by random owners: random legal plays and passes
// for four chairs over many seeds. Every round ends, with a decided result
// and scores that add up to zero.
#include "GameFixtures.h"
#include "RulesFixtures.h"

#include <doctest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {
// Holds either the bare ids of a play or hand, or a list filled up with -1 as the table's methods
// take it; Padded turns the first form into the second.
typedef std::vector<int> Cards;

// Expects at most CARD_TABLE_SIZE ids, since the copy does not check the room.
Cards Padded(const Cards& ids)
{
    Cards list(CARD_TABLE_SIZE, -1);
    std::copy(ids.begin(), ids.end(), list.begin());
    return list;
}

// Candidate plays of a hand: every single, every set of one rank, and some
// random five-card sets.
std::vector<Cards> Candidates(const Cards& hand, std::mt19937& rng)
{
    std::vector<Cards> plays;
    for (int rank = 1; rank <= 13; ++rank) {
        Cards same;
        for (int id : hand) {
            if (CardRank(id) == rank)
                same.push_back(id);
        }
        // Each mask picks one non-empty subset. Three cards of a rank give masks 1 to 7: three
        // singles, three pairs and the triple. Without cards of the rank the bound is 1 and the
        // loop does not run.
        for (unsigned mask = 1; mask < (1u << same.size()); ++mask) {
            Cards play;
            for (size_t i = 0; i < same.size(); ++i) {
                if (mask & (1u << i))
                    play.push_back(same[i]);
            }
            plays.push_back(play);
        }
    }
    Cards shuffled = hand;
    // The size test guards begin() + 5 below. The draws are a sample, so a legal five-card play
    // may be missed and the same one may come up twice.
    for (int i = 0; hand.size() >= 5 && i < 60; ++i) {
        std::shuffle(shuffled.begin(), shuffled.end(), rng);
        plays.push_back(Cards(shuffled.begin(), shuffled.begin() + 5));
    }
    return plays;
}

// The plays the rules allow the chair now, by classification and comparison.
std::vector<Cards> LegalPlays(CGameTable& table, int chair, std::mt19937& rng)
{
    std::vector<Cards> legal;
    PlayInfo last;
    table.Classify(CARD_TABLE_SIZE, table.m_anLastPlay, last);
    for (const Cards& play : Candidates(table.Hand(chair), rng)) {
        // Until card 1 has been played, only plays that contain it are legal.
        if (!table.m_bCard1Played && std::find(play.begin(), play.end(), RILO_CARD_1) == play.end())
            continue;
        const Cards list = Padded(play);
        PlayInfo info;
        if (table.Classify(CARD_TABLE_SIZE, list.data(), info) == PLAY_NONE)
            continue;
        // A leader may play anything that classifies. A follower must beat the last play, so an
        // equal or not comparable one is refused.
        if (!table.IsLeading()
            && table.ComparePlays(CARD_TABLE_SIZE, list.data(), info, table.m_anLastPlay, last) != PLAY_BEATS)
            continue;
        legal.push_back(play);
    }
    return legal;
}

// Plays one round to its end as a server would; answers the result kind.
int PlayRound(CGameTable& table, std::mt19937& rng)
{
    for (int chair = 0; chair < 4; ++chair) {
        std::vector<BYTE> start(RILO_START_INFO_SIZE);
        REQUIRE(table.FillStartInfo(start.data(), RILO_START_INFO_SIZE, chair, FALSE) == 1);
    }
    const BOOL bSoloOffered = table.m_nSpade2Holder == table.m_nSpadeKHolder;
    // Solo is open only when one chair holds both special cards, and is then taken about half the
    // time. The random number is drawn only if it is offered.
    if (bSoloOffered && rng() % 2)
        table.m_nMultiplier = RILO_SOLO_MULTIPLIER;
    // The bound turns a round that would go on for ever into a failure.
    for (int turn = 0; turn < 1000; ++turn) {
        const int chair = table.GetCurrentChair();
        REQUIRE(table.IsValidChair(chair));
        // A chair that has run out of cards must have been skipped when the turn was passed on.
        REQUIRE(table.HasCards(chair) > 0);
        const std::vector<Cards> legal = LegalPlays(table, chair, rng);
        const BOOL bLeading = table.IsLeading();
        REQUIRE((!bLeading || !legal.empty())); // a leader can always play a single
        // A leader with a legal play must use it; a follower passes about one time in three even
        // when it could play, so that passes are exercised too.
        if (!legal.empty() && (bLeading || rng() % 3 != 0)) {
            const Cards ids = Padded(legal[rng() % legal.size()]);
            PlayInfo info;
            table.Classify(CARD_TABLE_SIZE, ids.data(), info);
            Cards out(CARD_TABLE_SIZE);
            REQUIRE(table.CheckPlay(chair, ids.data(), 13, info.nType, out.data()) == 1);
            // The order matters: the play is checked first, then the list CheckPlay wrote is
            // recorded and taken from the hand, and only then can an empty hand be booked as a
            // finish.
            table.RecordPlay(chair, out.data(), info.nType);
            REQUIRE(table.RemovePlayedCards(chair, out.data()) == CountNonNegative(ids.data(), CARD_TABLE_SIZE));
            table.SetStatus(TABLE_STATUS_FOLLOW);
            if (table.HasCards(chair) == 0) {
                const int kind = table.RecordFinish(chair);
                // The round can go on after a chair has finished; any other kind ends it at once,
                // before the turn is passed on.
                if (kind != RILO_RESULT_NONE)
                    return kind;
            }
        }
        BOOL bNewLead = FALSE;
        // Runs after a pass as well as after a play, since both end the chair's turn.
        const int next = table.FinishTurn(bNewLead);
        REQUIRE(next >= 0);
        // When a new lead begins, the old play and the follow state are cleared before the next
        // chair chooses its cards.
        if (bNewLead) {
            table.ResetLastPlay(0);
            table.EndFollow();
        }
    }
    FAIL("the round did not end");
    return 0;
}

// Checks the rules that hold for any finished round. Winners do not lose and losers do not gain,
// and the changes are zero exactly when the multiplier is 0, though winners are still marked then.
void CheckResult(const RoundResultRecord& r, BOOL bDeposit)
{
    CHECK((r.result.nKind == RILO_RESULT_TEAMS || r.result.nKind == RILO_RESULT_SOLO));
    CHECK((r.nMultiplier == 0 || r.nMultiplier == 1 || r.nMultiplier == 2 || r.nMultiplier == 4));
    CHECK((r.nMultiplier == 4) == (r.result.nKind == RILO_RESULT_SOLO));
    CHECK(Sum(r.result.anScoreChange, 4) == 0);
    int winners = 0;
    for (int c = 0; c < 4; ++c) {
        const int change = r.result.anScoreChange[c];
        winners += r.aSeat[c].bWin;
        if (r.aSeat[c].bWin)
            CHECK(change >= 0);
        else
            CHECK(change <= 0);
        CHECK((change == 0) == (r.nMultiplier == 0));
        if (bDeposit) {
            // A chair can lose at most the deposit it had before the round.
            CHECK(r.result.anDepositChange[c] >= -r.result.anDepositBefore[c]);
            CHECK(r.anLastRound[c] == r.result.anDepositChange[c]);
        } else {
            CHECK(r.anLastRound[c] == change);
        }
    }
    // At least one chair wins and at least one loses.
    CHECK((winners >= 1 && winners <= 3));
    // Fees leave the table, so deposits need not add up to zero, but together with the fees no
    // deposit may be created.
    if (bDeposit)
        CHECK(Sum(r.result.anDepositChange, 4) + Sum(r.result.anFee, 4) <= 0);
}
} // namespace

TEST_CASE("Random whole rounds always end with a decided, zero-sum result")
{
    const CTitleMap titles;
    int kinds[2] = {0, 0};
    for (unsigned seed = 1; seed <= 80; ++seed) {
        CAPTURE(seed);
        // The seed fixes the whole run, so a captured seed is enough to repeat a failure.
        std::mt19937 rng(seed);
        const BOOL bDeposit = seed % 4 == 0;
        CGameTable table;
        for (int chair = 0; chair < 4; ++chair)
            table.Seat(chair, 100 + chair, static_cast<int>(rng() % 3000), 200 + static_cast<int>(rng() % 5000));
        if (bDeposit)
            table.SetChairOptions(CHAIR_OPTION_DEPOSIT);
        int totals[4] = {0, 0, 0, 0};
        // Lives outside the round loop because each round's result is the input of the next one.
        std::vector<BYTE> result(RILO_RESULT_SIZE);
        for (int round = 0; round < 3; ++round) {
            if (round > 0)
                REQUIRE(table.ApplyPreviousResult(result.data(), RILO_RESULT_SIZE) == 1);
            REQUIRE(table.Start(1 + static_cast<int>(seed % 3)) == 1);
            REQUIRE(table.CheckDeck());
            const int kind = PlayRound(table, rng);
            ++kinds[kind == RILO_RESULT_SOLO ? 1 : 0];
            REQUIRE(table.EndGame(result.data(), RILO_RESULT_SIZE, 0, 0, FALSE, titles) == 1);
            RoundResultRecord record;
            REQUIRE(ReadRoundResult(result.data(), RILO_RESULT_SIZE, record));
            CHECK(record.result.nKind == kind);
            CheckResult(record, bDeposit);
            for (int c = 0; c < 4; ++c) {
                // Kept independently of the table, to compare with the totals it carries from
                // round to round.
                totals[c] += record.anLastRound[c];
                CHECK(record.anTotals[c] == totals[c]);
                CHECK(table.m_apPlayer[c]->nDeposit >= 0);
            }
        }
        if (!bDeposit)
            CHECK(Sum(totals, 4) == 0);
    }
    // Both kinds must turn up in the 240 rounds, or the checks for one of them would have proved
    // nothing.
    CHECK(kinds[0] > 0);
    CHECK(kinds[1] > 0);
}
