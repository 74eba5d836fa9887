/*
 * A splitter with its own bar and border painting and its own layout pass. RecalcLayout sizes the
 * columns and rows, PlacePanes moves the panes to the resulting cells, and DrawAllSplitBars with a
 * null context then leads through OnDrawSplitter to the base, which invalidates the bars. At paint
 * time OnDrawSplitter gets a real context and picks the border or bar painter by style. The gap
 * members set in the constructor feed both the sizing and the cell rectangles, so these must
 * agree.
 */
#include "controls/GameSplitterWnd.h"

#include "afx/AfxBitmapDC.h"
#include "afx/AfxTiling.h"
#include "controls/SplitterLayout.h"

namespace {
// A pane with a client edge, or a nested splitter, reaches this far into the
// splitter's thin border.
const int kClientEdge = 1;

// Relies on the style values being consecutive, 0 to 4.
BOOL IsKnownStyle(int style) { return style >= SPLITBAR_3D && style <= SPLITBAR_FLAT; }

// Copies bitmap, unscaled, tiled or once, onto pDC; nothing without a bitmap.
void DrawBitmap(CDC* pDC, HBITMAP bitmap, const CRect& rect, BOOL tiled)
{
    BITMAP info = {};
    if (!bitmap || !::GetObjectA(bitmap, sizeof info, &info) || info.bmWidth <= 0)
        return;
    CBitmapDC memory;
    if (!memory.Select(pDC->m_hDC, bitmap))
        return;
    if (tiled) {
        afx::ForEachTile(rect, info.bmWidth, info.bmHeight, [&](const afx::Tile& tile) {
            pDC->BitBlt(tile.target.left, tile.target.top, tile.target.Width(), tile.target.Height(), &memory, tile.source.x,
                tile.source.y, SRCCOPY);
        });
    } else {
        // The single copy has the bitmap's own size and is not cut to rect.
        pDC->BitBlt(rect.left, rect.top, info.bmWidth, info.bmHeight, &memory, 0, 0, SRCCOPY);
    }
}

// A pane and the rectangle it moves to.
struct PaneMove {
    HWND window;
    CRect rect;
};
} // namespace

CGameSplitterWnd::CGameSplitterWnd() : m_crBar(::GetSysColor(COLOR_BTNSHADOW))
{
    m_cxSplitter = m_cySplitter = 5;
    // The gap between panes equals the bar's 5 pixels, with no share added for borders.
    m_cxSplitterGap = m_cySplitterGap = 5;
    m_cxBorderShare = m_cyBorderShare = 0;
    m_cxBorder = m_cyBorder = 1;
}

void CGameSplitterWnd::SetBarBitmaps(HBITMAP hVertical, HBITMAP hHorizontal)
{
    m_hVerticalBar = hVertical;
    m_hHorizontalBar = hHorizontal;
}

// ---- drawing

void CGameSplitterWnd::OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect)
{
    // A null context asks the base to invalidate the rectangle, not to draw it.
    if (!pDC) {
        CSplitterWnd::OnDrawSplitter(nullptr, nType, rect);
        return;
    }
    if (nType == splitBorder) {
        DrawPaneBorder(pDC, rect);
        return;
    }
    if (!IsKnownStyle(m_nBarStyle))
        return;
    // The base drawing goes first and the face over it, so a bar whose bitmap is missing still
    // shows the base look.
    CSplitterWnd::OnDrawSplitter(pDC, nType, rect);
    if (nType == splitBar)
        DrawBarFace(pDC, rect);
}

void CGameSplitterWnd::DrawPaneBorder(CDC* pDC, const CRect& rect) const
{
    switch (m_nBarStyle) {
    case SPLITBAR_3D:
        pDC->Draw3dRect(&rect, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
        break;
    case SPLITBAR_SOLID:
        pDC->Draw3dRect(&rect, ::GetSysColor(COLOR_GRAYTEXT), ::GetSysColor(COLOR_BTNHIGHLIGHT));
        break;
    case SPLITBAR_FLAT:
        pDC->Draw3dRect(&rect, m_crBar, m_crBar);
        break;
    default: // the bitmap styles and unknown ones draw no border
        break;
    }
}

void CGameSplitterWnd::DrawBarFace(CDC* pDC, const CRect& rect) const
{
    switch (m_nBarStyle) {
    case SPLITBAR_SOLID:
    case SPLITBAR_FLAT:
        pDC->FillSolidRect(&rect, m_crBar);
        break;
    case SPLITBAR_BITMAP:
    case SPLITBAR_BITMAP_GRIP:
        // A bar of 400 by 5 takes the horizontal bitmap; one of 5 by 400, or a square one, takes
        // the vertical.
        DrawBitmap(pDC, rect.Width() > rect.Height() ? m_hHorizontalBar : m_hVerticalBar, rect, TRUE);
        if (m_nBarStyle == SPLITBAR_BITMAP_GRIP)
            DrawBitmap(pDC, m_hGripper, rect, FALSE);
        break;
    default:
        break;
    }
}

// ---- layout

void CGameSplitterWnd::RecalcLayout()
{
    if (!m_hWnd || m_nRows < 1 || m_nCols < 1)
        return;
    CRect inside;
    GetInsideRect(inside);
    // The sizes must be written to the row and column entries before PlacePanes, which computes
    // its cells from them.
    splitter::SizeEntries(m_colInfo, m_nCols, inside.Width(), m_cxSplitterGap);
    splitter::SizeEntries(m_rowInfo, m_nRows, inside.Height(), m_cySplitterGap);
    PlacePanes(inside);
    DrawAllSplitBars(nullptr, inside.right, inside.bottom);
}

// Every pane at its cell, in one deferred batch; when the batch cannot be had,
// the panes are moved one by one, so a failure never leaves some unmoved.
void CGameSplitterWnd::PlacePanes(const CRect& inside)
{
    PaneMove moves[MAX_PANES_PER_SIDE * MAX_PANES_PER_SIDE];
    int count = 0;
    for (int col = 0; col < m_nCols; ++col) {
        for (int row = 0; row < m_nRows; ++row) {
            CWnd* pane = GetPane(row, col);
            if (!pane)
                continue;
            CRect rect = splitter::CellRect(inside.TopLeft(), m_rowInfo, row, m_cySplitterGap, m_colInfo, col, m_cxSplitterGap);
            CWnd* permanent = FromHandlePermanent(pane->m_hWnd);
            // Growing by the edge puts the pane's own frame over the splitter's border: a cell
            // from 1 to 101 becomes 0 to 102.
            if ((pane->GetExStyle() & WS_EX_CLIENTEDGE) || (permanent && permanent->IsKindOf(RUNTIME_CLASS(CSplitterWnd))))
                rect.InflateRect(kClientEdge, kClientEdge);
            CRect now;
            pane->GetWindowRect(&now);
            // GetWindowRect gives screen coordinates, while the cells are in the splitter's client
            // area. Panes already in place are left out of the batch.
            ScreenToClient(&now);
            if (rect != now)
                moves[count++] = PaneMove{pane->m_hWnd, rect};
        }
    }
    const UINT flags = SWP_NOACTIVATE | SWP_NOZORDER;
    // The count is just a starting size for the batch. DeferWindowPos may return a different
    // handle, or null on failure, hence the reassignment and the loop's test.
    HDWP batch = ::BeginDeferWindowPos((m_nCols + 1) * (m_nRows + 1) + 1);
    for (int i = 0; i < count && batch; ++i)
        batch = ::DeferWindowPos(batch, moves[i].window, nullptr, moves[i].rect.left, moves[i].rect.top,
            moves[i].rect.Width(), moves[i].rect.Height(), flags);
    if (batch && ::EndDeferWindowPos(batch))
        return;
    // The targets are absolute, so repeating a move that has already happened changes nothing.
    for (int i = 0; i < count; ++i)
        ::SetWindowPos(moves[i].window, nullptr, moves[i].rect.left, moves[i].rect.top, moves[i].rect.Width(),
            moves[i].rect.Height(), flags);
}
