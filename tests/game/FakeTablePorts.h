// Every port of the turn controller in one fake: it records each call as a
// line of one log (so a test reads the order of side effects), keeps the
// state the controller reads back (clock, buttons, timers), answers the
// requests from a script, and registers itself as the table pane while it
// lives, judging selections through the controller as the pane does.
#pragma once

#include "game/TableController.h"

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <vector>

// A button first touched by any setter starts from these defaults: hidden, enabled, at 0,0.
struct FakeButton {
    BOOL bVisible = FALSE;
    BOOL bEnabled = TRUE;
    int x = 0, y = 0, cx = 0, cy = 0;
};

// One scripted answer to my play: accepted with the next chair, or handed
// back with cards (none: a plain failure when bFailed).
struct FakePlayReply {
    // 0 or more means accepted, chair 0 included; a negative value means the play was not taken.
    int nNextChair = -1;
    BOOL bLead = FALSE;
    // Left empty, the caller's list stays untouched, which makes the answer a plain failure.
    std::vector<int> returned;
};

class CFakeTablePorts : public ITableRequests,
                        public ITableClock,
                        public ITableButtons,
                        public ITableTimers,
                        public ITableSounds,
                        public ITableWindow {
public:
    // The view is set for all table parts at once, so only one fake should live at a time: a
    // second would take over the first one's place, and the end of either clears it for both.
    explicit CFakeTablePorts(int width = 801, int height = 601) : m_nWidth(width), m_nHeight(height)
    {
        CTablePart::SetTableView(this);
    }
    ~CFakeTablePorts() { CTablePart::SetTableView(nullptr); }
    // A copy would clear the view when it dies while the original is still in use, and pointers
    // handed out by Ports() would still lead to the original.
    CFakeTablePorts(const CFakeTablePorts&) = delete;
    CFakeTablePorts& operator=(const CFakeTablePorts&) = delete;

    // The same object in all six places, so calls on different ports land in one log in their true
    // order. The pointers are valid only as long as the fake.
    TablePorts Ports() { return TablePorts{this, this, this, this, this, this}; }

    // Needs a list of 13 places, where -1 is an empty one, wherever it stands: 3, -1, 17 and then
    // only -1 gives "3,17", and an empty list gives "".
    static std::string Cards(const int* list)
    {
        std::string out;
        for (int i = 0; i < 13; ++i) {
            if (list[i] == -1)
                continue;
            out += (out.empty() ? "" : ",") + std::to_string(list[i]);
        }
        return out;
    }
    void Log(const std::string& line) { m_log.push_back(line); }
    // The log's lines that start with the prefix.
    std::vector<std::string> Lines(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const std::string& line : m_log) {
            if (line.compare(0, prefix.size(), prefix) == 0)
                out.push_back(line);
        }
        return out;
    }
    bool Has(const std::string& line) const { return std::find(m_log.begin(), m_log.end(), line) != m_log.end(); }
    // Index of the first such line, -1 if none.
    int At(const std::string& line) const
    {
        const auto it = std::find(m_log.begin(), m_log.end(), line);
        return it == m_log.end() ? -1 : static_cast<int>(it - m_log.begin());
    }

    // ---- ITableRequests
    BOOL SendStart(CString* text, BYTE* body) override
    {
        // Reads 32 bytes whatever the caller filled in, so the body must be at least that long. It
        // is a copy, open to inspection after the call.
        m_startBody.assign(body, body + 32);
        Log("send-start");
        if (!m_bStartOk)
            *text = "refused";
        return m_bStartOk;
    }
    // Takes one scripted answer per call, in order. The attempt is logged before the script is
    // looked at, so failed plays show up too; with the script used up, the play fails and all
    // outputs stay as they were.
    int SendPlayCards(const int* list13, int* returned13, int* nextChair, BOOL* lead) override
    {
        Log("send-play " + Cards(list13));
        if (m_plays.empty())
            return 0;
        // Copied out before the pop, which destroys the queue's own entry.
        const FakePlayReply reply = m_plays.front();
        m_plays.pop_front();
        if (reply.nNextChair >= 0) {
            *nextChair = reply.nNextChair;
            *lead = reply.bLead;
            return 1;
        }
        // At most 13 cards are written, and places beyond the script keep what the caller had
        // there.
        for (size_t i = 0; i < reply.returned.size() && i < 13; ++i)
            returned13[i] = reply.returned[i];
        return 0;
    }
    // Unlike the plays, the answer is not used up: each pass gets the same next chair until the
    // test changes it.
    int SendPass(int* nextChair, BOOL* lead) override
    {
        Log("send-pass");
        if (m_nPassNext < 0)
            return 0;
        *nextChair = m_nPassNext;
        *lead = m_bPassLead;
        return 1;
    }
    BOOL SendForcedPlay(int chair) override
    {
        Log("forced-play " + std::to_string(chair));
        return TRUE;
    }
    BOOL SendForcedPass(int chair) override
    {
        Log("forced-pass " + std::to_string(chair));
        return TRUE;
    }
    BOOL SendSoloDecision(int choice) override
    {
        Log("send-solo " + std::to_string(choice));
        return TRUE;
    }
    BOOL SendLookRequest() override
    {
        Log("send-look");
        return TRUE;
    }
    // Reports success or failure only. No record is filled in, so a test that needs a new table
    // state has to set it itself.
    int RequestTableStatus() override
    {
        Log("request-status");
        return m_bStatusOk;
    }

    // ---- ITableClock
    int GetClockSeat() const override { return m_nClockSeat; }
    int GetClockSeconds() const override { return m_nSeconds; }
    // Nothing counts down from here: the seconds stay as given until the test or another start
    // changes them.
    void StartClock(int seat, int seconds) override
    {
        m_nClockSeat = seat;
        m_nSeconds = seconds;
        Log("clock " + std::to_string(seat) + " " + std::to_string(seconds));
    }
    void HideClock(int seat) override
    {
        // Hiding another seat's clock leaves the running one alone. The seconds are kept in either
        // case.
        if (seat == m_nClockSeat)
            m_nClockSeat = -1;
        Log("hide-clock " + std::to_string(seat));
    }
    void RepaintClock() override { Log("repaint-clock"); }
    BOOL IsLeading() const override { return m_bLeading; }
    void SetLeading(BOOL bLeading) override
    {
        m_bLeading = bLeading;
        Log(std::string("leading ") + (bLeading ? "1" : "0"));
    }
    void SetFourButtons(int flag) override { m_nFourButtons = flag; }
    BOOL IsGameRunning() const override { return m_bGameRunning; }
    void StopGameClock() override
    {
        m_bGameRunning = FALSE;
        Log("stop-game-clock");
    }
    void SetSeatReady(int seat, BOOL bReady) override
    {
        // The mask keeps the index within the four entries, while the log shows the seat as
        // passed: seat 5 would set entry 1 and log "ready 5 1".
        m_abReady[seat & 3] = bReady;
        Log("ready " + std::to_string(seat) + (bReady ? " 1" : " 0"));
    }
    void MarkSeat(int seat) override { Log("mark-seat " + std::to_string(seat)); }
    void SetSpecialMark(int seat, int card) override
    {
        Log("special " + std::to_string(seat) + " " + std::to_string(card));
    }
    void SetSeatName(int seat, LPCSTR name) override
    {
        // The text is copied, so the caller's buffer may go; a null name is not allowed.
        m_names[seat] = name;
        Log("name " + std::to_string(seat) + " " + name);
    }
    void LoadPlayers() override { Log("load-players"); }
    void Reset() override { Log("seats-reset"); }
    void RepaintSeat(int seat) override { Log("repaint-seat " + std::to_string(seat)); }
    void RepaintSeatRect(int seat) override { Log("repaint-seat-rect " + std::to_string(seat)); }

    // ---- ITableButtons
    void ShowButton(UINT id, BOOL bShow) override { m_buttons[id].bVisible = bShow; }
    void MoveButton(UINT id, int x, int y, int cx, int cy) override
    {
        FakeButton& b = m_buttons[id];
        b.x = x;
        b.y = y;
        b.cx = cx;
        b.cy = cy;
    }
    void EnableButton(UINT id, BOOL bEnable) override { m_buttons[id].bEnabled = bEnable; }
    // A button never touched counts as hidden. The lookup uses find, so asking adds no entry.
    BOOL IsButtonVisible(UINT id) const override
    {
        const auto it = m_buttons.find(id);
        return it != m_buttons.end() && it->second.bVisible;
    }
    BOOL IsButtonEnabled(UINT id) const override
    {
        const auto it = m_buttons.find(id);
        // A button never touched counts as enabled, in line with the default in FakeButton.
        return it == m_buttons.end() || it->second.bEnabled;
    }
    // The visible buttons as "id@x,y".
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> out;
        for (const auto& b : m_buttons) {
            if (b.second.bVisible)
                out.push_back(std::to_string(b.first) + "@" + std::to_string(b.second.x) + ","
                    + std::to_string(b.second.y));
        }
        return out;
    }

    // ---- ITableTimers (and ITableView's KillTimer)
    void SetTimer(UINT id, UINT ms) override
    {
        m_timers[id] = ms;
        Log("timer " + std::to_string(id) + " " + std::to_string(ms));
    }
    // One override serves both interfaces. Killing a timer that is not set changes nothing but is
    // still logged.
    void KillTimer(UINT id) override
    {
        m_timers.erase(id);
        Log("kill " + std::to_string(id));
    }
    // A fixed value in place of a random one, so delays come out the same in each run.
    int RandomDelaySteps() override { return m_nRandomSteps; }

    // ---- ITableSounds
    void PlaySound(int id, BOOL bSync) override { Log((bSync ? "sound-sync " : "sound ") + std::to_string(id)); }
    void PlayCardSound(const int* list13) override { Log("card-sound " + Cards(list13)); }

    // ---- ITableView
    int GetWidth() const override { return m_nWidth; }
    int GetHeight() const override { return m_nHeight; }
    BOOL IsSmallScreen() const override { return FALSE; }
    BOOL IsWatching() const override { return m_bWatching; }
    int GetChairNo() const override { return m_nChair; }
    // FALSE until the test has set m_pController, so a table part may ask while the controller is
    // not there yet.
    BOOL CanPlaySelection() override { return m_pController && m_pController->CanPlaySelection(); }
    void RepaintNow(const RECT& rect) override
    {
        // Only the top left corner is logged; a change in the size of the area does not show.
        Log("repaint " + std::to_string(rect.left) + "," + std::to_string(rect.top));
    }
    // The command is written down and not run. A test that wants its effect has to find the line
    // and call the handler.
    void PostCommand(UINT id) override { Log("post " + std::to_string(id)); }

    // ---- ITableWindow
    void RedrawSeatArea(int seat) override { Log("redraw-area " + std::to_string(seat)); }
    void PaintPlayed(int seat) override { Log("paint-played " + std::to_string(seat)); }
    void RepaintCentre() override { Log("repaint-centre"); }
    void RepaintAll() override { Log("repaint-all"); }
    void Pause(int ms) override { Log("pause " + std::to_string(ms)); }
    BOOL IsDealing() const override { return m_bDealing; }
    // Does not set m_bDealing: a test that needs a deal in progress sets the flag itself.
    void StartDeal() override { Log("start-deal"); }
    // The rebuild starts the turn clock where the server's table has it.
    void ShowTableState() override
    {
        Log("show-table-state");
        // With a seat scripted, the log gets "show-table-state" and then the clock line, and the
        // seconds are those already in m_nSeconds. At -1 the clock stays as it was.
        if (m_nRebuiltClockSeat >= 0)
            StartClock(m_nRebuiltClockSeat, m_nSeconds);
    }
    void ResetDealPile() override { Log("reset-deal-pile"); }
    void AutoPassIfUnbeatable() override { Log("auto-pass-check"); }
    void ShowSortButtons(BOOL bShow) override { Log(std::string("sort-buttons ") + (bShow ? "1" : "0")); }
    void ShowSoloWait(BOOL bOn) override { Log(std::string("solo-wait ") + (bOn ? "1" : "0")); }
    void SetBadgeFlag(BOOL bOn) override { Log(std::string("badge-flag ") + (bOn ? "1" : "0")); }
    void HideBadge() override { Log("hide-badge"); }
    void ClearSelectionToggles() override { Log("clear-toggles"); }
    void SetCursorMode(int mode) override { Log("cursor " + std::to_string(mode)); }
    void FlashIfNotForeground() override { Log("flash"); }
    BOOL IsResultDialogOpen() const override { return m_bResultOpen; }
    void ShowResultDialog(LPCSTR title, const int* scores4) override
    {
        // Title and scores are copied, so they can be read after the call. Each dialog replaces
        // the one before, and scores4 must hold four values.
        m_resultTitle = title;
        std::copy(scores4, scores4 + 4, m_anResultScores);
        Log("result-dialog");
    }
    void SetAdvertValues(const int* lastRound4, const int* totals4) override
    {
        // One null list is enough to count as clearing, and then neither is read. With both given,
        // a line looks like "advert 5,-5,0,0 / 12,-3,-4,-5".
        if (!lastRound4 || !totals4) {
            Log("advert-clear");
            return;
        }
        Log("advert " + std::to_string(lastRound4[0]) + "," + std::to_string(lastRound4[1]) + ","
            + std::to_string(lastRound4[2]) + "," + std::to_string(lastRound4[3]) + " / "
            + std::to_string(totals4[0]) + "," + std::to_string(totals4[1]) + "," + std::to_string(totals4[2])
            + "," + std::to_string(totals4[3]));
    }
    void RefreshScoreList() override { Log("refresh-scores"); }
    void ShowMessage(LPCSTR text) override { Log(std::string("message ") + text); }
    void ShowChatText(LPCSTR text) override { Log(std::string("chat ") + text); }
    void PostCloseMain() override { Log("post-close"); }
    void SetRestartFlag() override { Log("restart-flag"); }
    void CloseConnection() override { Log("close-connection"); }
    // Head and user id come from the same m_head, so a test that changes it changes both together.
    void GetRequestHead(RequestHead* head) const override { *head = m_head; }
    int GetUserId() const override { return m_head.userId; }
    BOOL IsSelectSame() const override { return m_bSelectSame; }
    BOOL IsResumedGame() const override { return m_bResumed; }
    BOOL IsHallOption2Bit1() const override { return m_bOption2Bit1; }
    int GetHandOffField9() const override { return m_nField9; }
    // The same name for every chair, so a test cannot tell from the name which chair was asked
    // for.
    void GetSeatDisplayName(int chair, CString* name) const override
    {
        *name = m_seatName;
        (void)chair;
    }
    void ClearSeatedName(int chair) override { Log("clear-seated " + std::to_string(chair)); }

    // State and script.
    CTableController* m_pController = nullptr;
    // Grows with each logged call and is never cleared here, so positions found earlier stay
    // valid.
    std::vector<std::string> m_log;
    int m_nWidth, m_nHeight;
    BOOL m_bWatching = FALSE;
    int m_nChair = 0;
    // -1 while no clock is shown.
    int m_nClockSeat = -1;
    int m_nSeconds = 0;
    BOOL m_bLeading = FALSE;
    BOOL m_bGameRunning = TRUE;
    int m_nFourButtons = 0;
    BOOL m_bDealing = FALSE;
    BOOL m_bResultOpen = FALSE;
    BOOL m_bSelectSame = FALSE;
    BOOL m_bResumed = FALSE;
    BOOL m_bOption2Bit1 = FALSE;
    int m_nField9 = 0;
    int m_nRandomSteps = 0;
    BOOL m_abReady[4] = {FALSE, FALSE, FALSE, FALSE};
    std::map<int, std::string> m_names;
    std::map<UINT, FakeButton> m_buttons;
    // Interval in milliseconds by timer id; an entry is there exactly while the timer is set.
    std::map<UINT, UINT> m_timers;
    std::deque<FakePlayReply> m_plays;
    // Negative makes each pass fail, which is the default; a test that passes must set the next
    // chair first.
    int m_nPassNext = -1;
    BOOL m_bPassLead = FALSE;
    BOOL m_bStartOk = TRUE;
    BOOL m_bStatusOk = TRUE;
    int m_nRebuiltClockSeat = -1;
    std::vector<BYTE> m_startBody;
    RequestHead m_head = {4242, 7, 12, 0};
    CString m_seatName;
    std::string m_resultTitle;
    int m_anResultScores[4] = {0, 0, 0, 0};
};
