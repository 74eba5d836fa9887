// The advert pane's score board: its rows by chair (the last round and the
// running total of each seated player; an empty chair gives an empty row),
// and when the pane shows the web page or the board. Pointing at the
// board's tab opens it; five seconds after the board was opened, and once
// the mouse no longer rests on it, the pane returns to the web page.
#pragma once

#include "afx/AfxString.h"
#include "afx/afxtypes.h"
#include "game/RiloRecords.h"

enum {
    SCORE_TAB_PAGE = 0,
    SCORE_TAB_BOARD = 1,
    SCORE_TIMER_TICK = 1100, // follows the current tab
    SCORE_TICK_MS = 50,
    SCORE_TIMER_RETURN = 1000,
    SCORE_RETURN_MS = 5000,
    SCORE_TAB_HOT_LEFT = 63, // where pointing opens the board, in the strip
    SCORE_TAB_HOT_RIGHT = 124,
};

struct ScoreRow {
    CString strName;
    CString strLastRound;
    CString strTotal;
};

void BuildScoreRows(const CString (&names)[RILO_SEATS], const int (&lastRound)[RILO_SEATS],
    const int (&totals)[RILO_SEATS], ScoreRow (&rows)[RILO_SEATS]);

// What the pane does after an event: what it shows, its return timer and
// the tab it selects (without notification).
struct ScoreBoardActions {
    enum Show { SHOW_UNCHANGED, SHOW_PAGE, SHOW_BOARD };
    Show show = SHOW_UNCHANGED;
    BOOL bStartReturn = FALSE; // (re)start SCORE_TIMER_RETURN with SCORE_RETURN_MS
    BOOL bKillReturn = FALSE;
    int nSelectTab = -1;
};

class CScoreBoardTabs {
public:
    // The pane's set-up, after every resize: both timers start.
    ScoreBoardActions OnSetUp();
    // SCORE_TIMER_TICK with the strip's current tab.
    ScoreBoardActions OnTick(int nCurrentTab);
    // SCORE_TIMER_RETURN; bHovering: the mouse rests on the board.
    ScoreBoardActions OnReturnTimer(int nCurrentTab, BOOL bHovering);
    // The mouse at (x, y) of the pane, whose strip is nStripHeight high.
    ScoreBoardActions OnMouseMove(int x, int y, int nStripHeight) const;

    BOOL IsReturnArmed() const { return m_bReturnArmed; }

private:
    BOOL m_bReturnArmed = FALSE; // the return timer started for this visit of the board
};

// The board's columns (name, last round, total) for the list's width, and
// its rows' height; the compact screen layout makes both smaller.
void ScoreColumnWidths(int nListWidth, BOOL bCompact, int (&widths)[3]);
inline int ScoreRowHeight(BOOL bCompact) { return bCompact ? 18 : 28; }
