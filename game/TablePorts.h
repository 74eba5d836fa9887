// What the turn controller (TableController.h) needs of the world around it:
// the game's requests, the seat painter with the turn clock, the pane's
// buttons, timers and sounds, and the pane itself with what it knows of the
// application. The table pane implements them over its windows and the
// application; the native tests give fakes that record every call in order.
#pragma once

#include "afx/AfxString.h"
#include "framework/HallRecords.h"
#include "game/TableViewSink.h"

// The pane's controls, timers and sounds that the turn logic uses.
enum {
    TABLE_BTN_START = 1046,
    TABLE_BTN_PLAY = 1048,
    TABLE_BTN_PASS = 1049,
    TABLE_BTN_SOLO_1 = 1051,
    TABLE_BTN_SOLO_2 = 1052,
    TABLE_BTN_SOLO_0 = 1053,
    TABLE_BTN_ASK_LOOK = 1056,
    TABLE_BTN_AUTO_ON = TABLE_CMD_AUTO_PLAY_ON,
    TABLE_BTN_AUTO_OFF = 1088,
};

enum {
    TABLE_TIMER_LOOK_BUTTON = 7,
    TABLE_TIMER_AUTO_PASS = 8,
    TABLE_TIMER_FORCE_TIMEOUT = 11,
    TABLE_TIMER_AUTO_PLAY = 20,
};

enum {
    TABLE_SOUND_LAY_OPEN = 2005, // also a play the server handed back
    TABLE_SOUND_DEAL_END = 2009, // also a look permission taken back
    TABLE_SOUND_PASS = 2012,
    TABLE_SOUND_LOSE = 2013,
    TABLE_SOUND_WIN = 2014,
    TABLE_SOUND_SPECIAL = 2016,
    TABLE_SOUND_DRAW = 2017,
    TABLE_SOUND_CLICK = 29010,
};

// The game's requests, as CConnection sends them.
class ITableRequests {
public:
    // The ready request with its HEAD_REQUEST_SIZE-byte body.
    virtual BOOL SendStart(CString* text, BYTE* body) = 0;
    // 1 with *nextChair and *lead filled when accepted; on a returned play
    // 0 with the cards in returned13 and *nextChair as given.
    virtual int SendPlayCards(const int* list13, int* returned13, int* nextChair, BOOL* lead) = 0;
    virtual int SendPass(int* nextChair, BOOL* lead) = 0;
    virtual BOOL SendForcedPlay(int chair) = 0;
    virtual BOOL SendForcedPass(int chair) = 0;
    virtual BOOL SendSoloDecision(int choice) = 0;
    virtual BOOL SendLookRequest() = 0;
    // 1 when the table status came and replaced the application's.
    virtual int RequestTableStatus() = 0;

protected:
    ~ITableRequests() = default;
};

// The seat painter: the turn clock with the leading flag of the player on
// turn, the game clock of the pane, and the seats' names and marks.
class ITableClock {
public:
    // The seat whose clock runs, -1 when none.
    virtual int GetClockSeat() const = 0;
    virtual int GetClockSeconds() const = 0;
    virtual void StartClock(int seat, int seconds) = 0;
    virtual void HideClock(int seat) = 0;
    virtual void RepaintClock() = 0;
    virtual BOOL IsLeading() const = 0;
    virtual void SetLeading(BOOL bLeading) = 0;
    // The four-button flag (4 or 0): my clock stands 30 px further left
    // while the solo chair's four first-turn buttons show.
    virtual void SetFourButtons(int flag) = 0;
    // The pane's game clock (one tick a second while a round is played).
    virtual BOOL IsGameRunning() const = 0;
    virtual void StopGameClock() = 0;

    virtual void SetSeatReady(int seat, BOOL bReady) = 0;
    // The marked seat, drawn in the banker colour.
    virtual void MarkSeat(int seat) = 0;
    // card: RILO_SPECIAL_1 or RILO_SPECIAL_2.
    virtual void SetSpecialMark(int seat, int card) = 0;
    virtual void SetSeatName(int seat, LPCSTR name) = 0;
    // The four seats' players from the application.
    virtual void LoadPlayers() = 0;
    // Clock and seats as at the start of a round.
    virtual void Reset() = 0;
    // Repaints of one seat (its plate and marks) and of its whole rectangle.
    virtual void RepaintSeat(int seat) = 0;
    virtual void RepaintSeatRect(int seat) = 0;

protected:
    ~ITableClock() = default;
};

class ITableButtons {
public:
    virtual void ShowButton(UINT id, BOOL bShow) = 0;
    virtual void MoveButton(UINT id, int x, int y, int cx, int cy) = 0;
    virtual void EnableButton(UINT id, BOOL bEnable) = 0;
    virtual BOOL IsButtonVisible(UINT id) const = 0;
    virtual BOOL IsButtonEnabled(UINT id) const = 0;

protected:
    ~ITableButtons() = default;
};

class ITableTimers {
public:
    virtual void SetTimer(UINT id, UINT ms) = 0;
    virtual void KillTimer(UINT id) = 0;
    // 0, 1 or 2: the extra seconds before automatic play acts on a turn
    // (the pane: the C library's generator seeded with the time each time).
    virtual int RandomDelaySteps() = 0;

protected:
    ~ITableTimers() = default;
};

class ITableSounds {
public:
    // bSync: the call returns when the sound ended.
    virtual void PlaySound(int id, BOOL bSync) = 0;
    // The play sound of a card list.
    virtual void PlayCardSound(const int* list13) = 0;

protected:
    ~ITableSounds() = default;
};

// The pane: repaints, pauses, the card painter's deal and rebuild, the
// dialogs, and the application's facts and actions.
class ITableWindow : public ITableView {
public:
    // Repaints at once: a seat's hand area, its played cards (shown on the
    // screen before the caller goes on), the centre (automatic-play sign),
    // the whole pane.
    virtual void RedrawSeatArea(int seat) = 0;
    virtual void PaintPlayed(int seat) = 0;
    virtual void RepaintCentre() = 0;
    virtual void RepaintAll() = 0;
    // Blocks the UI thread (a play shown in a face-up hand, cards laid open).
    virtual void Pause(int ms) = 0;

    // The card painter's deal (it ends in the first turn's set-up), its
    // rebuild from the status record, its deal pile laid out afresh, and its
    // check that starts the automatic pass when my hand cannot answer.
    virtual BOOL IsDealing() const = 0;
    virtual void StartDeal() = 0;
    virtual void ShowTableState() = 0;
    virtual void ResetDealPile() = 0;
    virtual void AutoPassIfUnbeatable() = 0;

    virtual void ShowSortButtons(BOOL bShow) = 0;
    virtual void ShowSoloWait(BOOL bOn) = 0;
    virtual void SetBadgeFlag(BOOL bOn) = 0;
    virtual void HideBadge() = 0;
    virtual void ClearSelectionToggles() = 0;
    // 0 arrow, 1 hand.
    virtual void SetCursorMode(int mode) = 0;
    virtual void FlashIfNotForeground() = 0;

    virtual BOOL IsResultDialogOpen() const = 0;
    // Replaces an open result dialog by a new one with the title and the
    // four chairs' score changes.
    virtual void ShowResultDialog(LPCSTR title, const int* scores4) = 0;
    // The advert pane's per-chair values (null: cleared) and its score list.
    virtual void SetAdvertValues(const int* lastRound4, const int* totals4) = 0;
    virtual void RefreshScoreList() = 0;

    virtual void ShowMessage(LPCSTR text) = 0;
    virtual void ShowChatText(LPCSTR text) = 0;
    virtual void PostCloseMain() = 0;
    virtual void SetRestartFlag() = 0;
    virtual void CloseConnection() = 0;

    virtual void GetRequestHead(RequestHead* head) const = 0;
    virtual int GetUserId() const = 0;
    virtual BOOL IsSelectSame() const = 0;
    virtual BOOL IsResumedGame() const = 0;
    virtual BOOL IsHallOption2Bit1() const = 0;
    // Field 9 of the hand-off record.
    virtual int GetHandOffField9() const = 0;
    virtual void GetSeatDisplayName(int chair, CString* name) const = 0;
    // The name in the application's seated-player record of the chair.
    virtual void ClearSeatedName(int chair) = 0;

protected:
    ~ITableWindow() = default;
};

struct TablePorts {
    ITableRequests* pRequests;
    ITableClock* pClock;
    ITableButtons* pButtons;
    ITableTimers* pTimers;
    ITableSounds* pSounds;
    ITableWindow* pWindow;
};
