// CScrollView: a view with a logical size. The layer keeps the size and the
// mapping mode (MM_TEXT only) and shows no scroll bars: the panes lay their
// contents out to their cells.
#pragma once

#include "afx/AfxView.h"

class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
public:
    // FALSE for a mapping mode other than MM_TEXT or a negative size.
    BOOL SetScrollSizes(int nMapMode, SIZE sizeTotal);
    CSize GetTotalSize() const { return m_totalLog; }

protected:
    CScrollView() = default;

    int m_nMapMode = MM_TEXT;
    CSize m_totalLog;
};
