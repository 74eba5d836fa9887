/*
 * Plays one chair of the game over a wire client and stops at the first thing that departs from
 * its own count of the table. StartRound takes the deal and resets the round's state; FinishRound
 * then loops, calling MyTurn while m_current is the player's chair and otherwise passing one push
 * to Handle. A play from either side goes first through Judge, which needs the table as it was,
 * and then through AfterPlay, which moves it on. Hand, last play and judgements start afresh with
 * a deal, while score totals, type counts and misses run on across rounds.
 */
#include "tests/game/ScriptedPlayer.h"

#include "game/GameNotifications.h"

#include <algorithm>

namespace {
typedef std::vector<int> Ids;

// Pads with -1 up to RILO_HAND entries and drops ids beyond that: 4, 9, 20 become 4, 9, 20 and
// then -1 in the rest. No ids give a list of -1, which HintedPlay uses for an empty table.
void ToList(const Ids& ids, int* list)
{
    for (int i = 0; i < RILO_HAND; ++i)
        list[i] = i < static_cast<int>(ids.size()) ? ids[i] : -1;
}

Ids FromList(const int* list, int n) { return Ids(list, list + n); }

// The ids of a 13-entry list, in their order.
Ids Compact(const int* list)
{
    Ids ids;
    for (int i = 0; i < RILO_HAND; ++i) {
        if (list[i] >= 0)
            ids.push_back(list[i]);
    }
    return ids;
}

bool Has(const Ids& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
} // namespace

CScriptedPlayer::CScriptedPlayer(CWireClient* wire, const GameRequester& me, unsigned seed)
    : m_wire(wire), m_me(me), m_rng(seed)
{
}

// A later failure does not replace the first. The constant false lets a caller return the call
// itself or put it after || behind a check.
bool CScriptedPlayer::Fail(const std::string& why)
{
    if (m_failure.empty())
        m_failure = "round " + std::to_string(m_start.nRound) + ": " + why;
    return false;
}

bool CScriptedPlayer::PlayRound() { return StartRound() && FinishRound(); }

bool CScriptedPlayer::StartRound()
{
    GameRequestBody body;
    BuildReadyRequest(m_me, &body);
    if (!m_wire->Send(REQ_READY, body.abData, body.nLength, false))
        return Fail("ready not sent");
    // Without this FinishRound would return at once: m_over is true in a new player and after a
    // result.
    m_over = false;
    WireMessage push;
    for (;;) {
        if (!m_wire->Next(&push))
            return Fail("no deal");
        if (push.id == NTF_ROUND_START)
            break;
        if (!Handle(push))
            return false;
    }
    if (!ParseRoundStart(push.body.data(), static_cast<int>(push.body.size()), &m_start))
        return Fail("round start rejected");
    m_hand.clear();
    for (int id : m_start.anOwnCards) {
        if (id >= 0)
            m_hand.push_back(id);
    }
    if (m_hand.size() != RILO_HAND)
        return Fail("a deal of " + std::to_string(m_hand.size()) + " cards");
    // m_last may be empty because m_lead is set: the first play has nothing to beat, but must hold
    // RILO_CARD_1, which Judge enforces while m_card1Played is false.
    m_current = m_start.nFirstPlayer;
    m_lead = TRUE;
    m_last.clear();
    m_card1Played = FALSE;
    std::fill(m_left, m_left + RILO_SEATS, static_cast<int>(RILO_HAND));
    m_judgements.clear();
    // The choice comes from the seeded generator. No reply is awaited here; a declaration is taken
    // as a push by Handle.
    if (m_start.nSoloChair == m_me.head.chairNo) {
        const int choices[] = {1, 2, 0};
        BuildSoloRequest(m_me, choices[m_rng() % 3], &body);
        if (!m_wire->Send(REQ_SOLO, body.abData, body.nLength, false))
            return Fail("solo choice not sent");
        ++m_soloChoices;
    }
    return true;
}

bool CScriptedPlayer::FinishRound()
{
    // After returned cards MyTurn leaves the turn where it was, so m_current is looked at again
    // before the loop waits for a push.
    while (!m_over) {
        if (m_current == m_me.head.chairNo) {
            if (!MyTurn())
                return false;
            continue;
        }
        WireMessage push;
        if (!m_wire->Next(&push))
            return Fail("nothing came while chair " + std::to_string(m_current) + " was on turn");
        if (!Handle(push))
            return false;
    }
    return true;
}

// Notices are checked against the turn, lead and card counts kept so far, then those are updated.
// Ids without a case fail the round, NTF_ROUND_START among them, since StartRound takes that one
// out itself.
bool CScriptedPlayer::Handle(const WireMessage& push)
{
    const BYTE* b = push.body.data();
    const int n = static_cast<int>(push.body.size());
    switch (push.id) {
    case NTF_READY: {
        ReadyNotice ready;
        return ParseReadyNotice(b, n, &ready) || Fail("ready notice rejected");
    }
    case NTF_SOLO_DECLARED: {
        SoloDeclaredNotice solo;
        if (!ParseSoloDeclared(b, n, &solo) || solo.nChair != m_start.nSoloChair)
            return Fail("solo declared by a chair without both special cards");
        return true;
    }
    case NTF_PASSED: {
        PassedNotice passed;
        if (!ParsePassed(b, n, &passed))
            return Fail("pass notice rejected");
        // A leader has to play, so a pass is a fault while m_lead is set. When passes bring a new
        // lead, m_last keeps the old play; m_lead is what makes Judge and LegalPlays disregard it.
        if (passed.nChair != m_current || m_lead)
            return Fail("chair " + std::to_string(passed.nChair) + " passes out of turn or on a lead");
        m_current = passed.nNextChair;
        m_lead = passed.bLead;
        return true;
    }
    case NTF_CARDS_PLAYED: {
        CardsPlayedNotice played;
        if (!ParseCardsPlayed(b, n, &played))
            return Fail("play notice rejected");
        // My own plays are booked from the reply in MyTurn, so a notice for my chair would count
        // them twice.
        if (played.nChair != m_current || played.nChair == m_me.head.chairNo)
            return Fail("chair " + std::to_string(played.nChair) + " plays out of turn");
        const Ids ids = FromList(played.anCards, played.nCount);
        if (!Judge(played.nChair, ids))
            return false;
        // bClearOthers has to match the lead before this play, so the test stands ahead of
        // AfterPlay, which overwrites m_lead.
        if (played.nPlayFlag != (played.nCount == 1 ? 1 : 0) || played.bClearOthers != m_lead)
            return Fail("play notice flags");
        AfterPlay(played.nChair, ids, played.nNextChair, played.bLead);
        // Must follow AfterPlay, which sets m_current. As -1 matches no chair, FinishRound goes on
        // reading pushes until the result.
        if (played.bNoTurn)
            m_current = -1; // the round ends: no turn for anybody
        if (played.nCardsLeft != m_left[played.nChair])
            return Fail("cards left " + std::to_string(played.nCardsLeft) + ", counted " +
                std::to_string(m_left[played.nChair]));
        return true;
    }
    case NTF_ROUND_RESULT:
        if (!ParseRoundResult(b, n, &m_result))
            return Fail("round result rejected");
        m_over = true;
        return CheckResult();
    default:
        return Fail("unexpected push " + std::to_string(push.id));
    }
}

// Our rules engine's judgement of a play, recorded; a play that our engine
// holds illegal fails the round.
bool CScriptedPlayer::Judge(int chair, const Ids& ids)
{
    int list[RILO_HAND], last[RILO_HAND];
    ToList(ids, list);
    ToList(m_last, last);
    PlayInfo info, lastInfo;
    const int type = m_rules.Classify(RILO_HAND, list, info);
    // On a lead there is nothing to compare with, so both fields stay "L"; otherwise the
    // comparison is recorded in both directions.
    std::string beats = "L", reverse = "L";
    if (!m_lead) {
        m_rules.Classify(RILO_HAND, last, lastInfo);
        beats = std::to_string(m_rules.ComparePlays(RILO_HAND, list, info, last, lastInfo));
        reverse = std::to_string(m_rules.ComparePlays(RILO_HAND, last, lastInfo, list, info));
    }
    // Chair 2 leading with ids 4 and 17 that classify as 1 gives 2:1:L:L:4,17. The line is stored
    // and the type counted ahead of the verdict, so an illegal play is in both lists too.
    std::string line = std::to_string(chair) + ":" + std::to_string(type) + ":" + beats + ":" + reverse + ":";
    for (size_t i = 0; i < ids.size(); ++i)
        line += (i ? "," : "") + std::to_string(ids[i]);
    m_judgements.push_back(line);
    auto counted = std::find_if(m_typeCounts.begin(), m_typeCounts.end(), [type](const std::pair<int, int>& t) {
        return t.first == type;
    });
    if (counted == m_typeCounts.end())
        m_typeCounts.push_back({type, 1});
    else
        ++counted->second;
    // Illegal means no type, not beating the last play, more than five cards, or an opening
    // without RILO_CARD_1.
    if (type == 0 || (!m_lead && beats != "1") || ids.size() > 5 || (!m_card1Played && !Has(ids, RILO_CARD_1)))
        return Fail("an illegal play by our rules: " + line);
    return true;
}

// Judge must have run before this, on the old m_last and m_lead. Passes do not come here: they
// change the turn and lead but neither m_last nor the card counts.
void CScriptedPlayer::AfterPlay(int chair, const Ids& ids, int next, BOOL lead)
{
    m_left[chair] -= static_cast<int>(ids.size());
    m_last = ids;
    m_card1Played = m_card1Played || Has(ids, RILO_CARD_1);
    m_current = next;
    m_lead = lead;
}

std::vector<Ids> CScriptedPlayer::LegalPlays() const
{
    std::vector<Ids> out;
    const int n = static_cast<int>(m_hand.size());
    int last[RILO_HAND];
    ToList(m_last, last);
    PlayInfo lastInfo;
    m_rules.Classify(RILO_HAND, last, lastInfo);
    // Asked only of the holder: without the card in hand no subset could meet the demand.
    const bool mustHold1 = !m_card1Played && Has(m_hand, RILO_CARD_1);
    // Bit i stands for m_hand[i]. A hand of 13 gives 8191 subsets, of which 2379 have at most five
    // cards; when following, the size must also equal that of the last play.
    for (int mask = 1; mask < (1 << n); ++mask) {
        const int size = __builtin_popcount(mask);
        if (size > 5 || (!m_lead && size != static_cast<int>(m_last.size())))
            continue;
        Ids ids;
        for (int i = 0; i < n; ++i) {
            if (mask & (1 << i))
                ids.push_back(m_hand[i]);
        }
        if (mustHold1 && !Has(ids, RILO_CARD_1))
            continue;
        int list[RILO_HAND];
        ToList(ids, list);
        PlayInfo info;
        if (!m_rules.Classify(RILO_HAND, list, info))
            continue;
        if (!m_lead && m_rules.ComparePlays(RILO_HAND, list, info, last, lastInfo) <= 0)
            continue;
        out.push_back(ids);
    }
    return out;
}

// As automatic play chooses: the whole hand when it may be played, else the
// lead selection when I lead and the beating search when I follow.
Ids CScriptedPlayer::HintedPlay()
{
    int list[RILO_HAND];
    ToList(m_hand, list);
    m_area.SetHandFromList(SEAT_ME, static_cast<int>(m_hand.size()), list);
    m_area.SortHand(SEAT_ME);
    // The list is reused, now for the play to beat. On a lead it is left empty, because m_last may
    // still hold the play that won the lead.
    ToList(m_lead ? Ids() : m_last, list);
    m_area.SetLastPlay(list);
    m_view.m_pArea = &m_area;
    m_view.m_bLeading = m_lead;
    // A trial selection, taken back below if the view does not accept the whole hand.
    m_area.SelectAll(SEAT_ME, TRUE);
    if (!m_view.CanPlaySelection()) {
        m_area.SelectAll(SEAT_ME, FALSE);
        if (m_lead)
            m_area.SelectLeadCard();
        else if (!m_area.FindBeatingPlay(list))
            return Ids();
    }
    m_area.GetSelected(SEAT_ME, list);
    Ids ids = Compact(list);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The caller passes at least one beating play. If the last play has type 3 and those beating it
// have types 4 and 5, m_misses gains one for 3; a further beating play of type 3 would file it in
// m_sameTypeMisses instead.
void CScriptedPlayer::CountMiss(const std::vector<Ids>& beating)
{
    const int type = TypeOf(m_last);
    const bool sameType = std::any_of(beating.begin(), beating.end(), [&](const Ids& play) {
        return TypeOf(play) == type;
    });
    std::vector<std::pair<int, int>>& misses = sameType ? m_sameTypeMisses : m_misses;
    auto counted = std::find_if(misses.begin(), misses.end(), [type](const std::pair<int, int>& t) {
        return t.first == type;
    });
    if (counted == misses.end())
        misses.push_back({type, 1});
    else
        ++counted->second;
}

int CScriptedPlayer::TypeOf(const Ids& ids) const
{
    int list[RILO_HAND];
    ToList(ids, list);
    PlayInfo info;
    return m_rules.Classify(RILO_HAND, list, info);
}

// Chooses, sends and books one turn. True also covers returned cards, where hand and turn stay as
// they were and FinishRound calls again.
bool CScriptedPlayer::MyTurn()
{
    const std::vector<Ids> plays = LegalPlays();
    if (m_lead && plays.empty())
        return Fail("no play to lead with");
    GameRequestBody body;
    WireMessage reply;
    TurnReply turn;
    const Ids ids = HintedPlay();
    if (m_lead && ids.empty())
        return Fail("the hints found no lead");
    // A miss is counted but does not fail the round; with no hint to send, the turn goes on as a
    // pass.
    if (!m_lead && !plays.empty() && ids.empty())
        CountMiss(plays);
    // About one turn in five passes although a play was found. The number is drawn only when
    // following with a hint, so moving this test changes what a seed produces.
    if (!m_lead && (ids.empty() || m_rng() % 5 == 0)) {
        BuildPassRequest(m_me, &body);
        if (!m_wire->Request(REQ_PASS, body.abData, body.nLength, &reply))
            return Fail("no reply to a pass");
        if (reply.id != RES_OK || !ParseTurnReply(reply.body.data(), static_cast<int>(reply.body.size()), &turn))
            return Fail("pass answered " + std::to_string(reply.id));
        ++m_ownPasses;
        m_current = turn.nNextChair;
        m_lead = turn.bLead;
        return true;
    }
    // The brute force judges the hint: it must be one of the legal plays.
    if (std::none_of(plays.begin(), plays.end(), [&ids](Ids play) {
            // The play is a copy, so sorting it leaves plays alone. LegalPlays keeps hand order,
            // while HintedPlay returns sorted ids.
            std::sort(play.begin(), play.end());
            return play == ids;
        }))
        return Fail("the hints chose an illegal play");
    int list[RILO_HAND];
    ToList(ids, list);
    std::shuffle(list, list + RILO_HAND, m_rng); // the request sends them wherever they stand
    BuildPlayRequest(m_me, list, &body);
    if (!m_wire->Request(REQ_PLAY_CARDS, body.abData, body.nLength, &reply))
        return Fail("no reply to a play");
    const BYTE* data = reply.body.data();
    const int length = static_cast<int>(reply.body.size());
    if (reply.id == RES_CARDS_RETURNED) {
        ReturnedCards returned;
        if (!ParseReturnedCards(data, length, &returned))
            return Fail("returned cards rejected");
        // Compared in shuffled order: the cards must come back in the order in which they were
        // sent.
        if (FromList(returned.anCards, returned.nCount) != Compact(list))
            return Fail("other cards returned than played");
        // Three returns in a row are borne and the fourth fails; an accepted play sets the count
        // back.
        ++m_returned;
        // The turn is still mine: choose again, a bounded number of times.
        return ++m_returnedInRow <= 3 || Fail("cards returned again and again");
    }
    if (reply.id != RES_OK || !ParseTurnReply(data, length, &turn))
        return Fail("play answered " + std::to_string(reply.id));
    const Ids sent = Compact(list);
    if (!Judge(m_me.head.chairNo, sent))
        return false;
    // The erase relies on find succeeding, which holds because the hint was matched with a subset
    // of m_hand above.
    for (int id : sent)
        m_hand.erase(std::find(m_hand.begin(), m_hand.end(), id));
    AfterPlay(m_me.head.chairNo, sent, turn.nNextChair, turn.bLead);
    ++m_ownPlays;
    m_returnedInRow = 0;
    return true;
}

bool CScriptedPlayer::CheckResult()
{
    const RoundResultRecord& r = m_result;
    int sum = 0;
    for (int c = 0; c < RILO_SEATS; ++c) {
        // Changes of 6 and then -2 must show as a total of 4, so m_totals is not reset by a deal.
        sum += r.result.anScoreChange[c];
        m_totals[c] += r.result.anScoreChange[c];
        if (r.anLastRound[c] != r.result.anScoreChange[c] || r.anTotals[c] != m_totals[c])
            return Fail("chair " + std::to_string(c) + ": round score and total do not add up");
    }
    if (sum != 0)
        return Fail("scores sum to " + std::to_string(sum));
    if (r.result.nKind != RILO_RESULT_SOLO && r.result.nKind != RILO_RESULT_TEAMS)
        return Fail("result kind " + std::to_string(r.result.nKind));
    Ids remaining;
    for (int id : r.aanRemaining[m_me.head.chairNo]) {
        if (id >= 0)
            remaining.push_back(id);
    }
    // Sorted copies are compared, so card order does not matter and m_hand stays as it is. An
    // emptied hand must match a row without ids.
    Ids hand = m_hand;
    std::sort(hand.begin(), hand.end());
    std::sort(remaining.begin(), remaining.end());
    if (hand != remaining)
        return Fail("my remaining cards differ from my hand");
    return true;
}
