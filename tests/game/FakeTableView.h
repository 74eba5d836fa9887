// A table pane for the portable tests: it registers itself while it lives,
// records what the card area and the table state ask of it, and judges a
// selection as the real pane does (my clock runs, and the card area accepts
// it with the turn's leading flag).
#pragma once

#include "game/CardArea.h"

#include <vector>

class CFakeTableView : public ITableView {
public:
    explicit CFakeTableView(int width = 801, int height = 601) : m_nWidth(width), m_nHeight(height)
    {
        CTablePart::SetTableView(this);
    }
    ~CFakeTableView() { CTablePart::SetTableView(nullptr); }
    CFakeTableView(const CFakeTableView&) = delete;
    CFakeTableView& operator=(const CFakeTableView&) = delete;

    int GetWidth() const override { return m_nWidth; }
    int GetHeight() const override { return m_nHeight; }
    BOOL IsSmallScreen() const override { return m_bSmall; }
    BOOL IsWatching() const override { return m_bWatching; }
    int GetChairNo() const override { return m_nChair; }
    BOOL CanPlaySelection() override
    {
        ++m_nChecks;
        return m_pArea && m_bMyClock && m_pArea->IsLegalPlay(SEAT_ME, m_bLeading);
    }
    void KillTimer(UINT id) override { m_killed.push_back(id); }
    void RepaintNow(const RECT& rect) override { m_repainted.push_back(rect); }
    void PostCommand(UINT id) override { m_posted.push_back(id); }

    int m_nWidth;
    int m_nHeight;
    BOOL m_bSmall = FALSE;
    BOOL m_bWatching = FALSE;
    int m_nChair = 0;
    CCardArea* m_pArea = nullptr;
    BOOL m_bMyClock = TRUE;
    BOOL m_bLeading = FALSE;
    int m_nChecks = 0;
    std::vector<UINT> m_killed;
    std::vector<RECT> m_repainted;
    std::vector<UINT> m_posted;
};
