// CGameHeaderCtrl: the header of the game's report lists. Its owner-drawn
// items are drawn flat on the button face, and the sort column, when one is
// set, carries a small triangle pointing up (ascending) or down. Nothing in
// the client sets a sort column and the lists' columns are not owner-drawn,
// so the header looks like the standard one. UI thread only.
#pragma once

#include "afx/AfxWin.h"

class CGameHeaderCtrl : public CHeaderCtrl {
public:
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    int m_nSortColumn = -1;        // the column with the triangle; -1: none
    BOOL m_bSortAscending = FALSE; // read only while a sort column is set

private:
    void DrawSortTriangle(CDC* pDC, const CRect& item, int o) const;
};
