// CGameListCtrl: the report list of the player list pane. Its columns come
// from one ColumnSpec text and are found by name; rows are found by their
// item data. A column can be locked against width dragging (nothing in the
// client locks one). Its header is a CGameHeaderCtrl. UI thread only.
#pragma once

#include "afx/AfxWin.h"
#include "controls/GameHeaderCtrl.h"

class CGameListCtrl : public CListCtrl {
public:
    enum { MAX_LOCKED_COLUMNS = 256 };

    CGameListCtrl();

    // Keeps a copy; the columns change at the next BuildColumns.
    void SetColumnSpec(LPCSTR spec) { m_strColumnSpec = spec; }
    // Replaces every column with one per full triple of the column text.
    void BuildColumns();
    // The index of the first column of the column text named so (without
    // regard to case); -1 when none is.
    int FindColumn(LPCSTR name) const;
    // ORs the bits into the extended style; returns the previous style.
    DWORD AddExtendedStyle(DWORD bits);
    // Unselects every row, keeping its other states (the focus among them);
    // returns the row count.
    int ClearSelection();
    // The first row (from the top) whose item data is data; -1 when none.
    int FindItemByData(DWORD data) const;

protected:
    void PreSubclassWindow() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()

    BOOL IsColumnLocked(int nCol) const;

    CGameHeaderCtrl m_header;
    CString m_strColumnSpec;
    int m_nColumnLocks[MAX_LOCKED_COLUMNS]; // 1: the column's width cannot be dragged

private:
    void BindHeader();
};
