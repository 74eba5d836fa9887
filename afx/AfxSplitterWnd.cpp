/*
 * Divides a window into a grid of panes, paints the bars and borders around them and lets the user
 * drag a bar. CreateStatic fixes the grid and must succeed before CreateView can fill its cells; a
 * pane is found again by the child id made from its row and column. Hit testing and painting read
 * the current sizes, while a drag writes an ideal size and then calls RecalcLayout. A drag runs
 * from button down through mouse moves to button up, and a lost capture or cancel message ends it
 * without a resize.
 */
#include "afx/AfxSplitterWnd.h"

#include "afx/AfxWinApp.h"

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_SETCURSOR()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_CANCELMODE()
    ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

namespace {
const char kSplitterClass[] = "AfxSplitterWnd";

// No background brush: the panes, bars and borders cover the whole client
// area, and erasing it first would only make the bars flicker.
BOOL RegisterSplitterClass()
{
    // Registration runs on the first call only; its result, failure included, answers the later
    // ones.
    static const BOOL registered = [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = AfxGetInstanceHandle();
        wc.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        wc.lpszClassName = kSplitterClass;
        return AfxRegisterClass(&wc);
    }();
    return registered;
}

// Adds the size and gap of the cells before index, so index 0 gives start itself. With start 2,
// gap 7 and sizes 100 and 50, index 2 gives 2 + 107 + 57 = 166.
int CellStart(const CSplitterWnd::CRowColInfo* info, int index, int start, int gap)
{
    for (int i = 0; i < index; ++i)
        start += info[i].nCurSize + gap;
    return start;
}

// The tracker is the bar's width less the border pair, centred under the pointer.
const int kBorderPair = 2;
// The dropped tracker stands one pixel inside the border it will become.
const int kTrackerBorder = 1;
} // namespace

// A gap must equal the bar width plus two border shares, here 7 = 7 + 2 * 0: DrawAllSplitBars adds
// up the parts while CellStart uses the gap, and the two must land on the same pixels.
CSplitterWnd::CSplitterWnd()
    : m_cxSplitter(7), m_cySplitter(7), m_cxSplitterGap(7), m_cySplitterGap(7), m_cxBorderShare(0), m_cyBorderShare(0),
      m_cxBorder(2), m_cyBorder(2)
{
    const CRowColInfo empty = {0, 0, 0};
    for (int i = 0; i < MAX_PANES_PER_SIDE; ++i)
        m_rowInfo[i] = m_colInfo[i] = empty;
}

// ---- creation and layout data

BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID)
{
    // A single cell is refused because it would have no bar. The class is registered last, once
    // the arguments have passed.
    if (m_hWnd || !pParentWnd || nRows < 1 || nCols < 1 || nRows > MAX_PANES_PER_SIDE || nCols > MAX_PANES_PER_SIDE
        || nRows * nCols < 2 || (dwStyle & (WS_HSCROLL | WS_VSCROLL)) || !RegisterSplitterClass())
        return FALSE;
    // The counts are set before the window exists because creation sends messages whose handlers
    // may read them.
    m_nRows = nRows;
    m_nCols = nCols;
    if (CreateEx(0, kSplitterClass, nullptr, (dwStyle | WS_CHILD) & ~WS_BORDER, 0, 0, 0, 0, pParentWnd->m_hWnd,
            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID))))
        return TRUE;
    m_nRows = m_nCols = 0;
    return FALSE;
}

BOOL CSplitterWnd::CreateView(int row, int col, const CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext)
{
    // An occupied cell is refused, and the derivation test is what makes the downcast to CWnd
    // below valid.
    if (!m_hWnd || !IsCell(row, col) || GetPane(row, col) || !pViewClass || !pViewClass->IsDerivedFrom(RUNTIME_CLASS(CWnd)))
        return FALSE;
    CWnd* pWnd = static_cast<CWnd*>(pViewClass->CreateObject());
    if (!pWnd)
        return FALSE;
    const CRect rect(CPoint(0, 0), sizeInit);
    if (!pWnd->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, this, static_cast<UINT>(IdFromRowCol(row, col)), pContext)) {
        delete pWnd;
        return FALSE;
    }
    // Sizes belong to the whole column and row, so the last pane created in a column sets its
    // ideal width. Current sizes are not touched here.
    m_colInfo[col].nIdealSize = sizeInit.cx;
    m_rowInfo[row].nIdealSize = sizeInit.cy;
    return TRUE;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const
{
    if (!IsCell(row, col))
        return nullptr;
    // Asking the system by child id means that a cell whose window has been destroyed counts as
    // empty again, with no stored pointer to clear.
    HWND h = ::GetDlgItem(m_hWnd, IdFromRowCol(row, col));
    return h ? FromHandle(h) : nullptr;
}

void CSplitterWnd::GetRowInfo(int row, int& cyCur, int& cyMin) const
{
    // An index out of range yields zeros, so the outputs are set in either case.
    const BOOL valid = row >= 0 && row < m_nRows;
    cyCur = valid ? m_rowInfo[row].nCurSize : 0;
    cyMin = valid ? m_rowInfo[row].nMinSize : 0;
}

void CSplitterWnd::SetRowInfo(int row, int cyIdeal, int cyMin)
{
    if (row < 0 || row >= m_nRows)
        return;
    // Only the wish is stored; nCurSize, which painting and hit testing use, keeps its value here.
    m_rowInfo[row].nIdealSize = cyIdeal;
    m_rowInfo[row].nMinSize = cyMin;
}

void CSplitterWnd::GetColumnInfo(int col, int& cxCur, int& cxMin) const
{
    const BOOL valid = col >= 0 && col < m_nCols;
    cxCur = valid ? m_colInfo[col].nCurSize : 0;
    cxMin = valid ? m_colInfo[col].nMinSize : 0;
}

void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin)
{
    if (col < 0 || col >= m_nCols)
        return;
    m_colInfo[col].nIdealSize = cxIdeal;
    m_colInfo[col].nMinSize = cxMin;
}

void CSplitterWnd::GetInsideRect(CRect& rect) const
{
    GetClientRect(&rect);
    rect.DeflateRect(m_cxBorder, m_cyBorder);
}

// Column bars are tested first: where two bars cross, the column bar is dragged.
int CSplitterWnd::HitTest(CPoint pt) const
{
    CRect inside;
    GetInsideRect(inside);
    for (int col = 0; col < m_nCols - 1; ++col) {
        // The bar begins where the cell ends. With inside.left 2 and a first column of 100, it
        // covers x 102 to 108, as PtInRect leaves out the right edge 109. The returned code
        // carries the column, which GetHitRect and StopTracking subtract back out.
        const int x = CellStart(m_colInfo, col, inside.left, m_cxSplitterGap) + m_colInfo[col].nCurSize;
        if (CRect(x, inside.top, x + m_cxSplitterGap, inside.bottom).PtInRect(pt))
            return hSplitterBar1 + col;
    }
    for (int row = 0; row < m_nRows - 1; ++row) {
        const int y = CellStart(m_rowInfo, row, inside.top, m_cySplitterGap) + m_rowInfo[row].nCurSize;
        if (CRect(inside.left, y, inside.right, y + m_cySplitterGap).PtInRect(pt))
            return vSplitterBar1 + row;
    }
    return noHit;
}

// ---- drawing

void CSplitterWnd::DrawSplitter(CDC* pDC)
{
    CRect inside;
    GetInsideRect(inside);
    // Bars go first because the borders overlap them. A cell from 2 to 102 gets a border from 0 to
    // 104, covering two pixels of the bar at 102 to 109; painting the bar later would wipe them
    // out.
    DrawAllSplitBars(pDC, inside.right, inside.bottom);
    for (int col = 0; col < m_nCols; ++col) {
        const int x = CellStart(m_colInfo, col, inside.left, m_cxSplitterGap);
        for (int row = 0; row < m_nRows; ++row) {
            const int y = CellStart(m_rowInfo, row, inside.top, m_cySplitterGap);
            CRect border(x, y, x + m_colInfo[col].nCurSize, y + m_rowInfo[row].nCurSize);
            border.InflateRect(m_cxBorder, m_cyBorder);
            OnDrawSplitter(pDC, splitBorder, border);
        }
    }
}

void CSplitterWnd::DrawAllSplitBars(CDC* pDC, int cxInside, int cyInside)
{
    CRect client;
    GetClientRect(&client);
    CRect rect = client;
    rect.left += m_cxBorder;
    for (int col = 0; col < m_nCols - 1; ++col) {
        rect.left += m_colInfo[col].nCurSize + m_cxBorderShare;
        rect.right = rect.left + m_cxSplitter;
        // Positions only grow from here, so once one bar starts past the inside edge the remaining
        // ones do too.
        if (rect.left > cxInside)
            break;
        OnDrawSplitter(pDC, splitBar, rect);
        rect.left = rect.right + m_cxBorderShare;
    }
    rect = client;
    rect.top += m_cyBorder;
    for (int row = 0; row < m_nRows - 1; ++row) {
        rect.top += m_rowInfo[row].nCurSize + m_cyBorderShare;
        rect.bottom = rect.top + m_cySplitter;
        if (rect.top > cyInside)
            break;
        OnDrawSplitter(pDC, splitBar, rect);
        rect.top = rect.bottom + m_cyBorderShare;
    }
}

void CSplitterWnd::OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect)
{
    // Without a device context the area is only invalidated, to be painted by a later OnPaint; the
    // panes are left out of it.
    if (!pDC) {
        RedrawWindow(&rect, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
        return;
    }
    // Two nested one-pixel frames make up the border, matching the width of 2 set in the
    // constructor.
    if (nType == splitBorder) {
        pDC->Draw3dRect(&rect, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
        CRect inner = rect;
        inner.DeflateRect(1, 1);
        pDC->Draw3dRect(&inner, ::GetSysColor(COLOR_WINDOWFRAME), ::GetSysColor(COLOR_BTNFACE));
        return;
    }
    pDC->FillSolidRect(&rect, ::GetSysColor(COLOR_BTNFACE));
}

// PATINVERT combines the brush with the screen by XOR, so a second call with the same rectangle
// restores the pixels. Calls must therefore come in pairs, with nothing painted over the area in
// between.
void CSplitterWnd::OnInvertTracker(const CRect& rect)
{
    if (rect.IsRectEmpty())
        return;
    static const WORD kHalftone[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
    CBitmap pattern;
    CBrush brush;
    if (!pattern.CreateBitmap(8, 8, 1, 1, kHalftone) || !brush.CreatePatternBrush(&pattern))
        return;
    CClientDC dc(this);
    CBrush* old = dc.SelectObject(&brush);
    ::PatBlt(dc.m_hDC, rect.left, rect.top, rect.Width(), rect.Height(), PATINVERT);
    // The old brush goes back before the pattern brush is destroyed, as GDI does not delete a
    // brush that is still selected.
    dc.SelectObject(old);
}

// ---- tracking

void CSplitterWnd::GetHitRect(int ht, CRect& rectHit)
{
    CRect inside;
    GetInsideRect(inside);
    m_rectLimit = inside;
    m_ptTrackOffset = CPoint(0, 0);
    if (IsRowBar(ht)) {
        const int row = ht - vSplitterBar1;
        const int cy = m_cySplitter - kBorderPair;
        m_ptTrackOffset.y = -(cy / 2);
        const int start = CellStart(m_rowInfo, row, inside.top, m_cySplitterGap);
        m_rectLimit.top = start;
        const int y = start + m_rowInfo[row].nCurSize + m_cyBorderShare + 1;
        rectHit.SetRect(inside.left, y, inside.right, y + cy);
    } else {
        const int col = ht - hSplitterBar1;
        const int cx = m_cxSplitter - kBorderPair;
        m_ptTrackOffset.x = -(cx / 2);
        const int start = CellStart(m_colInfo, col, inside.left, m_cxSplitterGap);
        m_rectLimit.left = start;
        const int x = start + m_colInfo[col].nCurSize + m_cxBorderShare + 1;
        rectHit.SetRect(x, inside.top, x + cx, inside.bottom);
    }
}

void CSplitterWnd::StartTracking(int ht)
{
    if (m_bTracking || (!IsRowBar(ht) && !IsColumnBar(ht)))
        return;
    GetHitRect(ht, m_rectTracker);
    SetCapture();
    // Let every pane finish painting, or the tracker would be painted over.
    RedrawWindow(nullptr, nullptr, RDW_ALLCHILDREN | RDW_UPDATENOW);
    // Set only after the capture and the repaint, so a capture change during either finds no drag
    // to stop and cannot invert a tracker that was not yet drawn.
    m_bTracking = TRUE;
    m_htTrack = ht;
    OnInvertTracker(m_rectTracker);
    SetSplitCursor(ht);
}

// The flag goes first: releasing the capture sends WM_CAPTURECHANGED here.
void CSplitterWnd::StopTracking(BOOL bAccept)
{
    if (!m_bTracking)
        return;
    m_bTracking = FALSE;
    // Inverting at the last drawn position erases the tracker.
    OnInvertTracker(m_rectTracker);
    // The capture may already belong to another window when OnCaptureChanged leads here, and
    // releasing it then would take it from that window.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (!bAccept)
        return;
    CRect dropped = m_rectTracker;
    // Undoes the extra pixel GetHitRect added. In its example a bar released unmoved goes from 103
    // to 102, and 102 - 2 gives back the height of 100.
    dropped.OffsetRect(-kTrackerBorder, -kTrackerBorder);
    if (IsRowBar(m_htTrack))
        TrackRowSize(dropped.top, m_htTrack - vSplitterBar1);
    else
        TrackColumnSize(dropped.left, m_htTrack - hSplitterBar1);
    RecalcLayout();
}

// Measured from the cell rather than from the pane's client area, so that a
// pane's client edge does not change the size a bar is dropped at.
void CSplitterWnd::TrackRowSize(int y, int row)
{
    CRect inside;
    GetInsideRect(inside);
    CRowColInfo& info = m_rowInfo[row];
    const int size = y - CellStart(m_rowInfo, row, inside.top, m_cySplitterGap);
    // A size under the minimum becomes 0 instead of being raised to it: with a minimum of 30, a
    // drop at 20 stores 0 and one at 30 stores 30. At the upper limit the size comes out as -1 and
    // is stored as 0 as well.
    info.nIdealSize = size < info.nMinSize || size < 0 ? 0 : size;
}

void CSplitterWnd::TrackColumnSize(int x, int col)
{
    CRect inside;
    GetInsideRect(inside);
    CRowColInfo& info = m_colInfo[col];
    const int size = x - CellStart(m_colInfo, col, inside.left, m_cxSplitterGap);
    info.nIdealSize = size < info.nMinSize || size < 0 ? 0 : size;
}

void CSplitterWnd::SetSplitCursor(int ht)
{
    LPCSTR id = IsRowBar(ht) ? reinterpret_cast<LPCSTR>(IDC_SIZENS)
        : IsColumnBar(ht)    ? reinterpret_cast<LPCSTR>(IDC_SIZEWE)
                             : reinterpret_cast<LPCSTR>(IDC_ARROW);
    ::SetCursor(::LoadCursorA(nullptr, id));
}

// ---- messages

void CSplitterWnd::OnPaint()
{
    CPaintDC dc(this);
    DrawSplitter(&dc);
}

void CSplitterWnd::OnSize(UINT nType, int cx, int cy)
{
    // A minimized or empty client area is skipped, so the last usable layout survives.
    if (nType != SIZE_MINIMIZED && cx > 0 && cy > 0)
        RecalcLayout();
    Default();
}

// The cursor over the splitter itself is set on every mouse move.
BOOL CSplitterWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // TRUE keeps default handling from putting the class arrow back over the sizing cursor
    // OnMouseMove chose. Panes and non-client areas still get the default.
    if (nHitTest == HTCLIENT && pWnd == this && !m_bTracking)
        return TRUE;
    return static_cast<BOOL>(Default());
}

void CSplitterWnd::OnMouseMove(UINT, CPoint point)
{
    // If the capture went away unnoticed, the drag is cancelled and the move then falls through to
    // plain cursor handling.
    if (m_bTracking && ::GetCapture() != m_hWnd)
        StopTracking(FALSE);
    if (!m_bTracking) {
        SetSplitCursor(HitTest(point));
        return;
    }
    // The offset is applied before clamping because the limits hold for the tracker's corner, not
    // for the pointer.
    point.Offset(m_ptTrackOffset.x, m_ptTrackOffset.y);
    point.x = point.x < m_rectLimit.left ? m_rectLimit.left : point.x > m_rectLimit.right ? m_rectLimit.right : point.x;
    point.y = point.y < m_rectLimit.top ? m_rectLimit.top : point.y > m_rectLimit.bottom ? m_rectLimit.bottom : point.y;
    const CSize move = IsRowBar(m_htTrack) ? CSize(0, point.y - m_rectTracker.top) : CSize(point.x - m_rectTracker.left, 0);
    // Without this, a move along the bar would erase and redraw the tracker in place.
    if (move.cx == 0 && move.cy == 0)
        return;
    // Erase at the old place, move, then draw at the new one; any other order leaves a stale
    // tracker behind.
    OnInvertTracker(m_rectTracker);
    m_rectTracker.OffsetRect(move.cx, move.cy);
    OnInvertTracker(m_rectTracker);
}

// A point off the bars needs no test here, as StartTracking turns it away.
void CSplitterWnd::OnLButtonDown(UINT, CPoint point) { StartTracking(HitTest(point)); }

void CSplitterWnd::OnLButtonUp(UINT, CPoint) { StopTracking(TRUE); }

void CSplitterWnd::OnCancelMode()
{
    // The drag ends before default handling, which releases the capture itself.
    StopTracking(FALSE);
    Default();
}

void CSplitterWnd::OnCaptureChanged(CWnd*) { StopTracking(FALSE); }
