// CCustomTabItem: one tab of the tab strip, owned by the strip: its label,
// the caller's value, where it is (TabGeometry), the region of its outline
// for drawing and hit tests, and its selection and highlight.
#pragma once

#include "afx/AfxWin.h"
#include "controls/CustomTabLayout.h"

class CCustomTabItem : public TabGeometry {
public:
    CCustomTabItem(LPCSTR lpszLabel, int nData) : m_sText(lpszLabel), m_nData(nData) {}

    CString m_sText;
    int m_nData;
    CRgn m_rgn;
    BOOL m_bSelected = FALSE;
    BOOL m_bHighlighted = FALSE;
    BOOL m_bHighlightChanged = FALSE;

    // The region of the current outline (empty for a hidden tab).
    void RebuildRegion(bool top);
    BOOL HitTest(CPoint point) const;
    // Fill, edges and (for a full tab) the label in the given font.
    void Draw(CDC& dc, CFont& font, bool top, bool rightToLeft);
};
