// The turn logic of the card-table pane: my selection, play and pass with
// their replies, the solo choice, the look request, start, automatic play,
// the clocks running out, and the table's answers to the server's game
// notifications. The pane forwards its commands, mouse input, timers and the
// notifications here and implements the ports (TablePorts.h) over its
// windows; the models are the card area and the application's table state.
// The pane's ITableView::CanPlaySelection answers CanPlaySelection here, so
// that the card area's hints judge candidates as a play would be judged.
// UI thread only.
#pragma once

#include "game/CardArea.h"
#include "game/GameNotifications.h"
#include "game/GameRequests.h"
#include "game/TablePorts.h"
#include "game/TableState.h"

// The result text of a round for my score change s and the result kind k
// (the multiplier): empty for a kind other than 1, 2 or 4 when s is not 0.
LPCSTR RoundResultText(int score, int kind);
// 2017 for s = 0, 2014 above, 2013 below.
int RoundResultSound(int score);
void FormatRoundResultTitle(int round, int score, int kind, CString* title);

class CTableController {
public:
    enum {
        // A play the server hands back is offered again this often before
        // the table is taken from the server.
        RETURNED_PLAY_RETRIES = 1,
        LOOK_BUTTON_MS = 15000,
        AUTO_PASS_MS = 100,
        AUTO_PLAY_MS = 1000,
        FACE_UP_PLAY_PAUSE_MS = 500,
        LAID_OPEN_PAUSE_MS = 2000,
        FOUR_BUTTONS = 4,
    };

    CTableController(CCardArea& area, CTableState& state, const TablePorts& ports);
    CTableController(const CTableController&) = delete;
    CTableController& operator=(const CTableController&) = delete;

    // ---- commands and mouse input
    void OnBtnStart();
    void OnBtnPlay() { DoPlayCards(); }
    void OnBtnPass() { DoPass(); }
    // choice 1 (button 1051), 2 (1052) or 0 (1053).
    void OnSoloChoice(int choice);
    void OnBtnAskLook();
    void OnAutoPlayOn();
    void OnAutoPlayOff();
    // Points in the pane's client coordinates.
    void OnLButtonDown(int x, int y);
    void OnRButtonDown(int x, int y);
    void OnMouseMove(int x, int y);
    // The pane's timers 7, 8, 11 and 20; FALSE for another id.
    BOOL OnTimer(UINT id);
    // The game clock brought the running turn clock to 0.
    void OnClockExpired();

    // ---- the turn
    BOOL CanPlaySelection() const;
    void DoPlayCards();
    void DoPass();
    void ClearSelection();
    void AutoPlayStep();
    // The first turn's buttons at the end of the deal.
    void ShowFirstTurnButtons();
    // The framework's table-over and disconnection hook.
    void ResetTable();

    // ---- button placement (a hidden button is parked off the pane first)
    void ShowPassPlayButtons(BOOL bShow);
    void ShowSoloButtons(BOOL bShow);
    void ShowStartButton(BOOL bShow);
    void ShowAutoOnButton(BOOL bShow);
    void ShowAutoOffButton(BOOL bShow);

    // ---- server events
    void OnPlayerReady(const ReadyNotice& notice);
    // After the table state took the start record.
    void OnRoundStart();
    void OnCardsPlayed(const CardsPlayedNotice& notice);
    void OnCardsShown(const CardsShownNotice& notice);
    void OnHandUpdate(const HandUpdatedNotice& notice);
    void OnPassed(const PassedNotice& notice);
    void OnSoloDeclared(const SoloDeclaredNotice& notice);
    void OnLookReply(const LookGrantedNotice& notice);
    void OnRoundResult(const RoundResultRecord& result);
    void ShowResultDialog(const RoundResultRecord& result);
    // The result dialog was closed (OK, Esc or its close box).
    void ResetForNextRound();
    void Resync();
    void MarkSpecialCards(int chair, const int* list13);
    void OnSeatMarksClear();

    // ---- the framework's hooks
    void OnGameEntered();
    void OnPlayerEnter(const PlayerRecord& player);
    void OnPlayerLeave(const PlayerRecord& player);
    void OnRandomTable();

    BOOL IsAutoPlay() const { return m_bAutoPlay; }
    int GetFourButtonFlag() const { return m_nFourButtons; }
    int GetLastPlaySeat() const { return m_nLastPlaySeat; }
    int GetTimedOutSeat() const { return m_nTimedOutSeat; }

private:
    BOOL IsWatching() const { return m_window.IsWatching(); }
    int MyChair() const { return m_window.GetChairNo(); }
    int Seat(int chair) const { return CTablePart::ChairToSeatFor(MyChair(), chair); }
    int Chair(int seat) const { return CTablePart::SeatToChairFor(MyChair(), seat); }
    BOOL IsMyTurn() const { return m_clock.GetClockSeat() == SEAT_ME; }
    BOOL IsSoloChairMine() const;

    // One attempt of my play: 1 accepted, 0 nothing sent or the table
    // resynchronised, -1 handed back with these cards now selected.
    int TryPlay(BOOL bRetryAllowed);
    void AfterMyPlay(const int* played, int nextChair, BOOL bLead);
    // The clock moves from one seat to the next chair's seat.
    void MoveClock(int fromSeat, int nextChair, BOOL bLead);
    // The turn came to me: buttons, their states, the automatic pass check.
    void BeginMyTurn();
    void EnableTurnButtons();
    void ShowFourButtons();
    void SetFourButtons(int flag);
    void OfferTurn();
    void PlaceButton(UINT id, int x, int y, int cx, int cy);
    void ParkButton(UINT id);
    void ClearPlayed(int seat);
    void ClearOtherPlayed(int seat);
    BOOL HoldsAll(const int* list13) const;
    void StopAutoPlay();

    CCardArea& m_area;
    CTableState& m_state;
    ITableRequests& m_net;
    ITableClock& m_clock;
    ITableButtons& m_buttons;
    ITableTimers& m_timers;
    ITableSounds& m_sounds;
    ITableWindow& m_window;

    BOOL m_bAutoPlay;
    int m_nFourButtons;
    int m_nLastPlaySeat;
    int m_nTimedOutSeat;
};
