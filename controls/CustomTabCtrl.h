// CCustomTabCtrl: an owner-drawn tab strip of trapezoid tabs with optional
// scroll buttons (two or four) and a close button, drawn double-buffered,
// laid out horizontally or, turned a quarter, vertically, and scrolled one
// tab at a time. Clicks, double-clicks, label edits, moves and copies are
// told to the parent with WM_NOTIFY and a TabNotifyInfo. Hovering over the
// first 124 pixels selects tab 0 or tab 1 (the score board's two tabs).
//
// Results of the indexed operations: 0 or an index for success, -1 out of
// memory, -2 bad index, -7 label too long. The window class "CCustomTabCtrl"
// is registered by the constructor, so dialog templates may name it; when it
// cannot be registered, Create fails.
#pragma once

#include "afx/AfxWin.h"
#include "controls/CustomTabItem.h"
#include "controls/CustomTabLayout.h"

#include <commctrl.h>

// The record of every WM_NOTIFY of the strip (84 bytes).
struct TabNotifyInfo {
    NMHDR hdr;
    int nItem;         // the tab index or hit code the notification is about
    char szLabel[32];  // the tab's label; zero when nItem < 0
    int nData;         // the tab's item data; 0 when nItem < 0
    RECT rcText;       // the tab's text rectangle; zero when nItem < 0
    int x, y;          // the mouse in client coordinates, 0 when there is none
    BOOL bSelected;
    BOOL bHighlighted;
};
static_assert(sizeof(void*) != 4 || sizeof(TabNotifyInfo) == 84, "TabNotifyInfo is 84 bytes");

// Notification codes besides NM_CLICK, NM_DBLCLK, NM_RCLICK, NM_RDBLCLK and NM_OUTOFMEMORY.
enum {
    CTN_SELECTED = 0,     // a click changed the selection
    CTN_HIGHLIGHTED = 1,  // after a click, for every tab whose highlight it changed
    CTN_MOVED = 2,        // a tab was moved by dragging: its new index
    CTN_COPIED = 3,       // a tab was copied by Ctrl+dragging: the copy's index
    CTN_LABEL_EDITED = 4, // an edited label is about to be stored; non-zero keeps the editor open
};

// Results beyond the indexed operations' -1, -2 and -7.
enum {
    CTE_NO_EDIT_LABELS = -3,
    CTE_NO_MULTIHIGHLIGHT = -4,
    CTE_NOT_SELECTED = -5,
    CTE_EDITOR_OPEN = -6,
    CTE_VERTICAL = -10,
};

class CCustomTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CCustomTabCtrl)
public:
    enum { MAX_LABEL = 29, EDITOR_LIMIT = 30, EDITOR_ID = 1 };

    CCustomTabCtrl();
    ~CCustomTabCtrl() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetItemCount() const { return static_cast<int>(m_items.GetSize()); }
    int GetCurSel() const { return m_layout.m_selected; }
    int GetFirstVisible() const { return m_layout.m_firstVisible; }
    // FALSE for a bad index. The rectangles are in the horizontal frame.
    BOOL GetItemText(int nItem, CString& text) const;
    BOOL GetItemRect(int nItem, CRect& tab, CRect& text) const;
    int GetItemData(int nItem) const;
    BOOL IsItemHighlighted(int nItem) const;
    int GetButtonState(int hit) const;

    int InsertItem(int nItem, LPCSTR lpszLabel, int nData = 0);
    int SetCurSel(int nItem);
    int SetItemData(int nItem, int nData);
    int SelectItem(int nItem, BOOL bFromClick, BOOL bCtrlDown);
    int SetHighlight(int nItem, BOOL bFromClick, BOOL bCtrlDown);
    int MoveItem(int nFrom, int nTo, BOOL bNotify);
    int CopyItem(int nItem, int nTo, BOOL bNotify);
    // Edits the selected tab's label in place, modally; 0 when editing ended.
    int EditLabel(int nItem, BOOL bReleaseCapture);
    // A tab index, or CTHT_*: the point in client coordinates.
    int HitTest(CPoint point) const;
    LRESULT NotifyParent(UINT nCode, int nItem, CPoint point);

    // Hides CWnd's: keeps highlights and layout in step with the style.
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    void SetControlFont(const LOGFONTA& lf, BOOL bRedraw = FALSE);
    // The cursors a drag shows; a drag starts only while the matching one is
    // set. The strip owns them and destroys them (also when replaced).
    void SetDragCursors(HCURSOR hMove, HCURSOR hCopy);

    // What WM_PAINT shows, drawn into any DC of the client area's size.
    void Paint(CDC* pDC);

    // While a label is edited: the keys and clicks that end or keep the editing.
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void PreSubclassWindow() override;
    // The editing loop runs while the editor lives.
    BOOL ContinueModal() override;

    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnEditUpdate();
    DECLARE_MESSAGE_MAP()

private:
    enum { TIMER_REPEAT = 1, TIMER_DRAG = 2 };
    enum { DRAG_CURSOR_NONE, DRAG_CURSOR_MOVE, DRAG_CURSOR_COPY };

    // The layout's view of the items.
    class CItemLayout : public CTabLayout {
    public:
        explicit CItemLayout(CCustomTabCtrl& owner) : m_owner(owner) {}

    protected:
        int TabCount() const override { return m_owner.GetItemCount(); }
        TabGeometry& TabAt(int index) override { return *m_owner.Item(index); }
        int MeasureLabel(int index) override { return m_owner.MeasureLabel(index); }
        void OnTabPlaced(int index) override;

    private:
        CCustomTabCtrl& m_owner;
    };

    CCustomTabItem* Item(int nItem) const { return static_cast<CCustomTabItem*>(m_items[nItem]); }
    bool IsIndex(int nItem) const { return nItem >= 0 && nItem < GetItemCount(); }
    bool HasStyle(DWORD style) const { return (GetStyle() & style) != 0; }
    CSize Frame() const;
    CPoint ToFrame(CPoint point) const;
    int MeasureLabel(int nItem);
    int TextHeight(const CString& text);
    void RecalcLayout(int reason, int index);
    void PlaceEditor(int nItem);
    BOOL FilterEditing(const MSG& msg);
    void FinishEditing(BOOL bStore);
    void PressAt(int hit, UINT nFlags, CPoint point);
    void ResetButtons();
    void DrawButtons(CDC& dc, bool rightToLeft);
    void DrawGlyph(CDC& dc, int glyph, CPoint at, COLORREF colour);
    void DrawDropMark(CDC& dc);
    void EndEditing(int nItem, BOOL bStore);
    BOOL AskLabelEdited(int nItem);

    HCURSOR m_hMoveCursor = nullptr;
    HCURSOR m_hCopyCursor = nullptr;
    CFont m_font;
    CFont m_boldFont;
    CItemLayout m_layout{*this}; // selected index, first visible index, button states
    int m_nDropIndex = CTHT_NOWHERE;
    int m_nPressed = CTHT_NOWHERE;
    DWORD m_dwLastRepeat = 0;
    CBitmap m_glyphs;
    CEdit m_editor;
    CString m_sEditBackup;
    int m_nEditItem = -1; // the tab whose label the editor holds
    CPtrArray m_items;

    BOOL m_bClassRegistered = FALSE;
    int m_nDragCursor = DRAG_CURSOR_NONE;
    CDC* m_pMeasureDC = nullptr; // during a relayout
};
