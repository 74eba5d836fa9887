/*
 * Checks the mode and size before storing either, so a refused call changes nothing.
 */
#include "afx/AfxScrollView.h"

IMPLEMENT_DYNAMIC(CScrollView, CView)

BOOL CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal)
{
    if (nMapMode != MM_TEXT || sizeTotal.cx < 0 || sizeTotal.cy < 0)
        return FALSE;
    m_nMapMode = nMapMode;
    m_totalLog = sizeTotal;
    return TRUE;
}
