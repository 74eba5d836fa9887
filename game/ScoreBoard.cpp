/*
 * Builds the score board's text rows and decides, event by event, whether the pane shows the web
 * page or the board. Each handler only returns a set of actions for the caller to carry out. One
 * flag, set and cleared by the tick and return handlers, keeps repeated ticks from restarting the
 * return countdown.
 */
#include "game/ScoreBoard.h"

void BuildScoreRows(const CString (&names)[RILO_SEATS], const int (&lastRound)[RILO_SEATS],
    const int (&totals)[RILO_SEATS], ScoreRow (&rows)[RILO_SEATS])
{
    for (int chair = 0; chair < RILO_SEATS; ++chair) {
        ScoreRow& row = rows[chair];
        row = ScoreRow();
        row.strName = names[chair];
        if (row.strName.IsEmpty())
            continue;
        row.strLastRound.Format("%d", lastRound[chair]);
        row.strTotal.Format("%d", totals[chair]);
    }
}

ScoreBoardActions CScoreBoardTabs::OnSetUp()
{
    ScoreBoardActions actions;
    actions.bStartReturn = TRUE;
    return actions;
}

ScoreBoardActions CScoreBoardTabs::OnTick(int nCurrentTab)
{
    ScoreBoardActions actions;
    if (nCurrentTab == SCORE_TAB_PAGE) {
        actions.show = ScoreBoardActions::SHOW_PAGE;
        m_bReturnArmed = FALSE;
    } else if (nCurrentTab == SCORE_TAB_BOARD) {
        actions.show = ScoreBoardActions::SHOW_BOARD;
        // Only the first tick on the board starts the countdown; restarting it every 50 ms would
        // keep it from ever running out.
        if (!m_bReturnArmed) {
            m_bReturnArmed = TRUE;
            actions.bStartReturn = TRUE;
        }
    }
    return actions;
}

ScoreBoardActions CScoreBoardTabs::OnReturnTimer(int nCurrentTab, BOOL bHovering)
{
    ScoreBoardActions actions;
    // The timer is not killed here, so the return is tried again when it next fires.
    if (bHovering)
        return actions;
    actions.bKillReturn = TRUE;
    if (nCurrentTab == SCORE_TAB_BOARD) {
        actions.show = ScoreBoardActions::SHOW_PAGE;
        actions.nSelectTab = SCORE_TAB_PAGE;
        m_bReturnArmed = FALSE;
    }
    return actions;
}

ScoreBoardActions CScoreBoardTabs::OnMouseMove(int x, int y, int nStripHeight) const
{
    ScoreBoardActions actions;
    if (x >= SCORE_TAB_HOT_LEFT && x <= SCORE_TAB_HOT_RIGHT && y >= 0 && y <= nStripHeight)
        actions.nSelectTab = SCORE_TAB_BOARD;
    return actions;
}

void ScoreColumnWidths(int nListWidth, BOOL bCompact, int (&widths)[3])
{
    widths[0] = bCompact ? 65 : 130;
    // An odd remainder loses a pixel: 301 wide gives 130, 85 and 85.
    widths[1] = widths[2] = (nListWidth - widths[0]) / 2;
}
