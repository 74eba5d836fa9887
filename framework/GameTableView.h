// CGameTableView: the base of the pane that shows the card table. It holds
// the three cursors the table switches between, the table's background (a
// skin bitmap tiled over any rectangle, or a solid colour without one) and
// the one-second game clock; the hooks through which the notification
// handler tells the game of players and tables are empty here.
#pragma once

#include "framework/GameClock.h"
#include "framework/GameFormView.h"
#include "framework/GamePanes.h"

enum {
    TABLE_CURSOR_ARROW = 0,
    TABLE_CURSOR_HAND = 1,
    TABLE_CURSOR_SIZEALL = 2,
};

class CGameTableView : public CGameFormView, public IGameTablePane, private IGameClockTimers {
    DECLARE_DYNAMIC(CGameTableView)
public:
    // IGameTablePane
    UINT GetGameClockId() const override { return m_clock.GetId(); }
    // Restarts a running clock: there is never more than one.
    UINT StartGameClock() override;
    void StopGameClock() override;
    void OnPlayerEnter(const PlayerRecord* pRecord) override {}
    void OnPlayerLeave(const PlayerRecord* pRecord) override {}
    void OnRandomTable() override {}
    void ResetTable() override {}

    virtual void DrawBackground(CDC* pDC, const RECT* pRect) {}

    int GetWidth() const { return m_nClientWidth; }
    int GetHeight() const { return m_nClientHeight; }
    // The background bitmap tiled from the DC's origin over the rectangle,
    // or the background colour without a bitmap.
    void TileBackground(CDC* pDC, const RECT* pRect);

protected:
    explicit CGameTableView(UINT nIDTemplate);

    void DoDataExchange(CDataExchange* pDX) override { CGameFormView::DoDataExchange(pDX); }
    // No scroll bars, whatever the template's size.
    void OnInitialUpdate() override;

    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    // Set by the game's pane: the cursor from its mouse moves, the colour
    // and bitmap from the skin.
    int m_nCursorMode = TABLE_CURSOR_ARROW;
    COLORREF m_crBackground = 0;
    // The skin library's bitmap: drawn, never deleted here.
    HBITMAP m_hBackground = nullptr;

private:
    UINT SetClockTimer(UINT nId, UINT nElapse) override;
    void KillClockTimer(UINT nId) override;

    // The system's shared cursors: never destroyed.
    HCURSOR m_hHand;
    HCURSOR m_hArrow;
    HCURSOR m_hSizeAll;
    CGameClock m_clock{this};
};
