/*
 * Keeps an array of heap-allocated tabs and answers mouse, timer and paint messages on them. A
 * change to tabs, style, font or size ends in RecalcLayout, which lends the layout object the
 * current style, frame size and a measuring DC, and then in Invalidate. Layout, hit tests and
 * drawing work in one horizontal frame; a vertical strip is turned only when painted and when a
 * mouse point comes in. A press is recorded in m_nPressed and becomes a drag only when the drag
 * timer fires, and the button's release completes it. Label editing runs a modal loop that lasts
 * as long as the edit window does.
 */
#include "controls/CustomTabCtrl.h"

#include <windowsx.h>

#include <cstring>
#include <new>

IMPLEMENT_DYNAMIC(CCustomTabCtrl, CWnd)

BEGIN_MESSAGE_MAP(CCustomTabCtrl, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_WM_TIMER()
    ON_EN_UPDATE(CCustomTabCtrl::EDITOR_ID, OnEditUpdate)
END_MESSAGE_MAP()

namespace {
const char kClassName[] = "CCustomTabCtrl";
const COLORREF kBackground = RGB(166, 179, 133);
// How often the repeat timer ticks while a scroll button is held; RepeatingButton decides at each
// tick whether a step is due.
const UINT kRepeatPeriodMs = 100;
// A press must last this long before it counts as a drag. After that the same timer runs at
// kDragTrackMs to follow the Ctrl key.
const UINT kDragStartMs = 300;
const UINT kDragTrackMs = 10;

// The high bit of the key state means "down" and is the sign bit of the SHORT, hence the test for
// a negative value.
bool CtrlDown() { return ::GetKeyState(VK_CONTROL) < 0; }

// LineTo leaves out the end point, so a horizontal line from x0 to x1 covers x1 - x0 pixels.
void Line(CDC& dc, int x0, int y0, int x1, int y1)
{
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
}
} // namespace

// The region depends on which side the tabs open to, so it is rebuilt from the current style each
// time the layout places a tab.
void CCustomTabCtrl::CItemLayout::OnTabPlaced(int index) { m_owner.Item(index)->RebuildRegion((m_style & CTS_TOP) != 0); }

CCustomTabCtrl::CCustomTabCtrl()
{
    WNDCLASSA wc = {};
    // CS_DBLCLKS is what makes the second press arrive as WM_LBUTTONDBLCLK; without it
    // OnLButtonDblClk would not run and no label could be edited by double-click.
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClassName;
    m_bClassRegistered = AfxRegisterClass(&wc);

    LOGFONTA lf;
    // There is no window to lay out yet, so the fonts are made without a redraw.
    if (::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf) == sizeof lf)
        SetControlFont(lf, FALSE);

    // Six glyphs side by side, one byte of each per pixel row; 1 is ink.
    BYTE bits[TAB_GLYPH_HEIGHT][CTG_COUNT];
    // The table is ordered by glyph and then by row, while a bitmap wants whole scan lines, so the
    // two indexes are swapped. Six bytes a line is an even number, as CreateBitmap needs for its
    // word-aligned lines.
    for (int row = 0; row < TAB_GLYPH_HEIGHT; ++row)
        for (int glyph = 0; glyph < CTG_COUNT; ++glyph)
            bits[row][glyph] = kTabGlyphRows[glyph][row];
    m_glyphs.CreateBitmap(TAB_GLYPH_WIDTH * CTG_COUNT, TAB_GLYPH_HEIGHT, 1, 1, bits);
}

CCustomTabCtrl::~CCustomTabCtrl()
{
    DestroyWindow(); // while the items and fonts it paints with still exist
    for (int i = 0; i < GetItemCount(); ++i)
        delete Item(i);
    m_items.RemoveAll();
    // Null differs from any cursor held, so this call destroys both.
    SetDragCursors(nullptr, nullptr);
}

BOOL CCustomTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return m_bClassRegistered && CWnd::Create(kClassName, nullptr, dwStyle, rect, pParentWnd, nID);
}

// ---- items

BOOL CCustomTabCtrl::GetItemText(int nItem, CString& text) const
{
    if (!IsIndex(nItem))
        return FALSE;
    text = Item(nItem)->m_sText;
    return TRUE;
}

BOOL CCustomTabCtrl::GetItemRect(int nItem, CRect& tab, CRect& text) const
{
    if (!IsIndex(nItem))
        return FALSE;
    tab = Item(nItem)->tab;
    text = Item(nItem)->text;
    return TRUE;
}

// A bad index also gives 0, which a caller cannot tell from stored data of 0.
int CCustomTabCtrl::GetItemData(int nItem) const { return IsIndex(nItem) ? Item(nItem)->m_nData : 0; }

BOOL CCustomTabCtrl::IsItemHighlighted(int nItem) const { return IsIndex(nItem) && Item(nItem)->m_bHighlighted; }

// A hit that is no button, such as a tab index, reads as hidden.
int CCustomTabCtrl::GetButtonState(int hit) const
{
    const int button = CTabLayout::ButtonOfHit(hit);
    return button < 0 ? CTBS_HIDDEN : m_layout.m_buttonState[button];
}

// An index equal to the item count appends. The strip owns the new item from the moment InsertAt
// succeeds; until then it is deleted here on failure.
int CCustomTabCtrl::InsertItem(int nItem, LPCSTR lpszLabel, int nData)
{
    if (nItem < 0 || nItem > GetItemCount())
        return -2;
    // 29 characters and the terminator fit the 32 bytes of szLabel in the notification record.
    if (!lpszLabel || std::strlen(lpszLabel) > MAX_LABEL)
        return -7;
    CCustomTabItem* item = new (std::nothrow) CCustomTabItem(lpszLabel, nData);
    if (!item)
        return -1;
    if (!m_items.InsertAt(nItem, item)) {
        delete item;
        return -1;
    }
    // The selection stays on the same tab, not on the same number: with tab 2 selected, inserting
    // at 1 or at 2 makes it 3, and inserting at 3 leaves it alone.
    if (m_layout.m_selected >= nItem)
        ++m_layout.m_selected;
    RecalcLayout(CTR_FILL, m_layout.m_selected);
    Invalidate();
    return nItem;
}

int CCustomTabCtrl::SetCurSel(int nItem) { return SelectItem(nItem, FALSE, FALSE); }

int CCustomTabCtrl::SetItemData(int nItem, int nData)
{
    if (!IsIndex(nItem))
        return -2;
    Item(nItem)->m_nData = nData;
    return 0;
}

// Moves the selection, then passes the tab to SetHighlight. The result of that call is dropped,
// because a strip without CTS_MULTIHIGHLIGHT answers with an error code there although the
// selection succeeded.
int CCustomTabCtrl::SelectItem(int nItem, BOOL bFromClick, BOOL bCtrlDown)
{
    if (!IsIndex(nItem))
        return -2;
    if (IsIndex(m_layout.m_selected))
        Item(m_layout.m_selected)->m_bSelected = FALSE;
    Item(nItem)->m_bSelected = TRUE;
    m_layout.m_selected = nItem;
    // A clicked tab is already on screen, so the layout is only asked to show it in full. A
    // selection made by code scrolls the strip so that the tab becomes the first visible one.
    if (bFromClick) {
        RecalcLayout(CTR_SHOW_TAB, nItem);
    } else {
        m_layout.m_firstVisible = nItem;
        RecalcLayout(CTR_FILL, nItem);
    }
    Invalidate();
    SetHighlight(nItem, bFromClick, bCtrlDown);
    return 0;
}

// Without Ctrl the tab becomes the only highlighted one besides the selected tab; with Ctrl its
// highlight is toggled. The m_bHighlightChanged flags set here are read by PressAt, which tells
// the parent about each marked tab.
int CCustomTabCtrl::SetHighlight(int nItem, BOOL bFromClick, BOOL bCtrlDown)
{
    if (!HasStyle(CTS_MULTIHIGHLIGHT))
        return CTE_NO_MULTIHIGHLIGHT;
    if (!IsIndex(nItem))
        return -2;
    for (int i = 0; i < GetItemCount(); ++i)
        Item(i)->m_bHighlightChanged = FALSE;
    CCustomTabItem* item = Item(nItem);
    // With tabs 0, 1 and 2 highlighted, a plain click on 4 has already selected 4 when this runs:
    // 4 is lit, the other three go dark, and all four are marked as changed. A tab that is lit
    // already changes nothing.
    if (!bCtrlDown) {
        if (!item->m_bHighlighted) {
            item->m_bHighlighted = TRUE;
            item->m_bHighlightChanged = TRUE;
            for (int i = 0; i < GetItemCount(); ++i) {
                if (i == nItem || i == m_layout.m_selected || !Item(i)->m_bHighlighted)
                    continue;
                Item(i)->m_bHighlighted = FALSE;
                // Only a click marks the tabs that went dark, so a selection made by code does not
                // report them.
                Item(i)->m_bHighlightChanged = bFromClick;
            }
        }
    } else if (nItem != m_layout.m_selected) {
        item->m_bHighlighted = !item->m_bHighlighted;
        if (!bFromClick) {
            Invalidate();
            return 0;
        }
        item->m_bHighlightChanged = TRUE;
    }
    if (bFromClick)
        RecalcLayout(CTR_SHOW_TAB, nItem);
    Invalidate();
    return 0;
}

int CCustomTabCtrl::MoveItem(int nFrom, int nTo, BOOL bNotify)
{
    // A negative target is an error code and is handed back as it is. A target equal to the start
    // means the tab stays put, with no relayout and no notification.
    const int target = MoveTarget(nFrom, nTo, GetItemCount());
    if (target < 0 || target == nFrom)
        return target;
    // In place: nothing is allocated, so a move cannot fail halfway and lose the tab.
    MoveWithin(m_items.GetData(), nFrom, target);
    // The dragged tab ends up selected whatever was selected before, and the flags are rewritten
    // for all tabs so that exactly one is set.
    for (int i = 0; i < GetItemCount(); ++i)
        Item(i)->m_bSelected = i == target;
    m_layout.m_selected = target;
    RecalcLayout(CTR_SHOW_TAB, target);
    Invalidate();
    if (bNotify)
        NotifyParent(CTN_MOVED, target, CPoint());
    return target;
}

int CCustomTabCtrl::CopyItem(int nItem, int nTo, BOOL bNotify)
{
    if (!IsIndex(nItem) || nTo < 0 || nTo > GetItemCount())
        return -2;
    // The label is built against a test for names already in use, so a candidate equal to an
    // existing label is refused.
    const CString label = MakeCopyLabel(Item(nItem)->m_sText, [this](const CString& candidate) {
        for (int i = 0; i < GetItemCount(); ++i)
            if (Item(i)->m_sText == candidate)
                return true;
        return false;
    });
    const int copy = InsertItem(nTo, label, Item(nItem)->m_nData);
    if (copy < 0) {
        // Only running out of memory is told to the parent; other failures are just returned.
        if (copy == -1 && bNotify)
            NotifyParent(NM_OUTOFMEMORY, -1, CPoint());
        return copy;
    }
    SetCurSel(copy);
    if (bNotify)
        NotifyParent(CTN_COPIED, copy, CPoint());
    return copy;
}

// ---- styles and fonts

BOOL CCustomTabCtrl::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    if (dwRemove & CTS_MULTIHIGHLIGHT) {
        for (int i = 0; i < GetItemCount(); ++i)
            Item(i)->m_bHighlighted = FALSE;
    }
    // The selected tab counts as highlighted in this mode, so it is lit as soon as the style is
    // switched on.
    if ((dwAdd & CTS_MULTIHIGHLIGHT) && IsIndex(m_layout.m_selected))
        Item(m_layout.m_selected)->m_bHighlighted = TRUE;
    // The style must change before the relayout, since RecalcLayout reads it back from the window.
    CWnd::ModifyStyle(dwRemove, dwAdd, nFlags);
    RecalcLayout(CTR_FILL, m_layout.m_selected);
    Invalidate();
    return TRUE;
}

// Replaces both fonts. Tab widths are measured with the bold one, so a caller passing FALSE for
// bRedraw leaves the old layout standing until the next relayout.
void CCustomTabCtrl::SetControlFont(const LOGFONTA& lf, BOOL bRedraw)
{
    m_font.DeleteObject();
    m_boldFont.DeleteObject();
    LOGFONTA used = lf;
    // When the wanted font cannot be made, the regular font falls back to the system's GUI font.
    if (!m_font.CreateFontIndirect(&used) && ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof used, &used) == sizeof used)
        m_font.CreateFontIndirect(&used);
    LOGFONTA bold = lf;
    bold.lfWeight = FW_BOLD;
    m_boldFont.CreateFontIndirect(&bold);
    if (bRedraw) {
        RecalcLayout(CTR_FILL, m_layout.m_selected);
        Invalidate(TRUE);
    }
}

// A handle passed in again is kept, not destroyed, so one cursor can be replaced while the other
// is handed back unchanged.
void CCustomTabCtrl::SetDragCursors(HCURSOR hMove, HCURSOR hCopy)
{
    if (m_hMoveCursor && m_hMoveCursor != hMove)
        ::DestroyCursor(m_hMoveCursor);
    if (m_hCopyCursor && m_hCopyCursor != hCopy)
        ::DestroyCursor(m_hCopyCursor);
    m_hMoveCursor = hMove;
    m_hCopyCursor = hCopy;
}

void CCustomTabCtrl::PreSubclassWindow()
{
    // Keeps the strip's painting out of the label editor, a child window that the copied picture
    // would otherwise cover. The call names CWnd because the strip's own ModifyStyle would also
    // touch highlights and layout.
    CWnd::ModifyStyle(0, WS_CLIPCHILDREN);
    RecalcLayout(CTR_FILL, m_layout.m_selected);
    CWnd::PreSubclassWindow();
}

// ---- layout

CSize CCustomTabCtrl::Frame() const
{
    CRect client;
    if (m_hWnd)
        GetClientRect(&client);
    // A vertical strip swaps the sides: a client area 30 wide and 200 high is laid out as a frame
    // 200 wide and 30 high.
    return HasStyle(CTS_VERTICAL) ? CSize(client.Height(), client.Width()) : CSize(client.Width(), client.Height());
}

// Undoes the quarter turn made by Paint. In a client area 200 high, the point (5, 190) becomes (9,
// 5): the frame's left end lies at the bottom of the window.
CPoint CCustomTabCtrl::ToFrame(CPoint point) const
{
    if (!HasStyle(CTS_VERTICAL))
        return point;
    CRect client;
    GetClientRect(&client);
    return CPoint(client.Height() - 1 - point.y, point.x);
}

// Works only within RecalcLayout, which sets the DC and selects the bold font into it.
int CCustomTabCtrl::MeasureLabel(int nItem)
{
    CRect r;
    if (m_pMeasureDC)
        m_pMeasureDC->DrawText(Item(nItem)->m_sText, r, DT_CALCRECT);
    return r.Width();
}

int CCustomTabCtrl::TextHeight(const CString& text)
{
    CClientDC dc(m_hWnd ? this : nullptr);
    CFont* old = dc.SelectObject(&m_boldFont);
    CRect r;
    dc.DrawText(text, r, DT_CALCRECT);
    dc.SelectObject(old);
    return r.Height();
}

// The one way into the layout. All labels are measured in bold, so a tab does not change its width
// when it is selected or highlighted. The DC is valid only during this call, and m_pMeasureDC is
// cleared before it goes.
void CCustomTabCtrl::RecalcLayout(int reason, int index)
{
    m_layout.m_style = m_hWnd ? GetStyle() : 0;
    m_layout.m_frame = Frame();
    CClientDC dc(m_hWnd ? this : nullptr);
    CFont* old = dc.SelectObject(&m_boldFont);
    m_pMeasureDC = &dc;
    m_layout.RecalcLayout(reason, index);
    // The editor is placed while the measuring DC is still set, because PlaceEditor measures the
    // label and may lay the tabs out again.
    if (reason == CTR_EDITOR)
        PlaceEditor(m_nEditItem);
    m_pMeasureDC = nullptr;
    dc.SelectObject(old);
}

void CCustomTabCtrl::PlaceEditor(int nItem)
{
    if (!m_editor.m_hWnd || !IsIndex(nItem) || !m_pMeasureDC)
        return;
    CRect measured;
    // The added letter gives the text a height even when the label has been emptied.
    m_pMeasureDC->DrawText(Item(nItem)->m_sText + "X", measured, DT_CALCRECT);
    CRect r = EditorRect(Item(nItem)->text, measured.Height());
    const int end = m_layout.TabAreaEnd();
    // Scrolls one tab at a time until the editor fits. The first visible tab never passes the
    // selected one, which ends the loop: with 2 first and 4 selected there are at most two steps,
    // and then the editor is cut at the end of the tab area.
    while (r.right > end) {
        if (m_layout.m_firstVisible >= m_layout.m_selected) {
            r.right = end;
            break;
        }
        ++m_layout.m_firstVisible;
        m_layout.LayOut();
        r = EditorRect(Item(nItem)->text, measured.Height());
    }
    m_editor.MoveWindow(&r);
    // Keep the start of the text in view while the caret is at its end.
    int start = 0, caret = 0;
    m_editor.GetSel(start, caret);
    const int length = m_editor.GetWindowTextLength();
    if (start == caret && caret == length) {
        // Moving the caret to the start and back to the end makes the edit control scroll its text
        // anew for the new width.
        m_editor.SetSel(0, 0);
        m_editor.SetSel(length, length);
    }
}

void CCustomTabCtrl::OnSize(UINT, int cx, int cy)
{
    Default();
    // A minimized window reports a size of zero; the last layout is kept then.
    if (cx && cy)
        RecalcLayout(CTR_FILL, m_layout.m_selected);
}

// ---- painting

BOOL CCustomTabCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CCustomTabCtrl::OnPaint()
{
    CPaintDC dc(this);
    Paint(&dc);
}

// Draws everything into a memory bitmap of the frame's size and copies it out in one go, which is
// why erasing the background is answered without drawing.
void CCustomTabCtrl::Paint(CDC* pDC)
{
    const CSize frame = Frame();
    if (frame.cx <= 0 || frame.cy <= 0)
        return;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = frame.cx;
    // A negative height puts the top row first in memory. With 32 bits a pixel is one DWORD and
    // rows have no padding, so the rotation can index the bits directly.
    info.bmiHeader.biHeight = -frame.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    CBitmap bitmap;
    if (!bitmap.Attach(::CreateDIBSection(pDC->m_hDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0)))
        return;
    CDC mem;
    if (!mem.CreateCompatibleDC(pDC))
        return;
    CBitmap* oldBitmap = mem.SelectObject(&bitmap);
    const bool rtl = (GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    // Mirrored like the window, but the glyph pictures are not flipped: the
    // buttons choose mirrored glyphs themselves.
    if (rtl)
        ::SetLayout(mem.m_hDC, LAYOUT_RTL | LAYOUT_BITMAPORIENTATIONPRESERVED);
    mem.FillSolidRect(0, 0, frame.cx, frame.cy, kBackground);

    const bool top = HasStyle(CTS_TOP);
    const int selected = m_layout.m_selected;
    // The selected tab is left out here and drawn after the others, so it lies on top where tabs
    // overlap.
    for (int i = 0; i < GetItemCount(); ++i) {
        CCustomTabItem* item = Item(i);
        if (item->shape != CTSH_HIDDEN && !item->m_bSelected)
            item->Draw(mem, item->m_bHighlighted ? m_boldFont : m_font, top, rtl);
    }
    if (IsIndex(selected) && Item(selected)->shape != CTSH_HIDDEN)
        Item(selected)->Draw(mem, m_boldFont, top, rtl);
    DrawButtons(mem, rtl);

    CPen dark;
    if (dark.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNTEXT))) {
        CPen* oldPen = mem.SelectObject(&dark);
        int y = 0;
        int spans[2][2];
        // The line comes in up to two pieces, both at the same height.
        for (int n = m_layout.BaseLine(y, spans), i = 0; i < n; ++i)
            Line(mem, spans[i][0], y, spans[i][1], y);
        mem.SelectObject(oldPen);
    }
    // A pressed tab alone shows no mark; the drag timer must have chosen a cursor first.
    if (m_nPressed >= 0 && m_nDragCursor != DRAG_CURSOR_NONE)
        DrawDropMark(mem);

    if (HasStyle(CTS_VERTICAL)) {
        ::GdiFlush();
        // Without memory for the turned copy this paint shows nothing, but the strip stays usable.
        DWORD* turned = new (std::nothrow) DWORD[static_cast<size_t>(frame.cx) * static_cast<size_t>(frame.cy)];
        if (turned) {
            RotateCounterClockwise(static_cast<const DWORD*>(bits), frame.cx, frame.cy, turned);
            BITMAPINFO out = info;
            // The turned picture has its sides swapped, as the client area has.
            out.bmiHeader.biWidth = frame.cy;
            out.bmiHeader.biHeight = -frame.cx;
            ::SetDIBitsToDevice(pDC->m_hDC, 0, 0, frame.cy, frame.cx, 0, 0, 0, frame.cx, turned, &out, DIB_RGB_COLORS);
            delete[] turned;
        }
    } else {
        // Both sides mirrored alike: copied as they are.
        const DWORD layout = ::GetLayout(pDC->m_hDC);
        if (layout & LAYOUT_RTL)
            ::SetLayout(pDC->m_hDC, layout | LAYOUT_BITMAPORIENTATIONPRESERVED);
        pDC->BitBlt(0, 0, frame.cx, frame.cy, &mem, 0, 0, SRCCOPY);
        // The DC belongs to the caller, so its layout flags are put back.
        if (layout & LAYOUT_RTL)
            ::SetLayout(pDC->m_hDC, layout);
    }
    // The bitmap must be out of the DC before it can be deleted.
    mem.SelectObject(oldBitmap);
}

void CCustomTabCtrl::DrawButtons(CDC& dc, bool rightToLeft)
{
    if (!m_layout.ButtonCount())
        return;
    const CSize frame = m_layout.m_frame;
    const int width = m_layout.ButtonAreaWidth();
    const int left = HasStyle(CTS_BUTTONS_AFTER) ? frame.cx - width : 0;
    // The button area, less one row on the tabs' open side.
    const CRect area = HasStyle(CTS_TOP) ? CRect(left, 0, left + width, frame.cy - 1) : CRect(left, 1, left + width, frame.cy);
    CPen dark;
    if (dark.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNTEXT))) {
        CPen* oldPen = dc.SelectObject(&dark);
        // The empty brush makes Rectangle draw only the outline and keep the background inside.
        CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
        ::Rectangle(dc.m_hDC, area.left, area.top, area.right, area.bottom);
        if (oldBrush)
            ::SelectObject(dc.m_hDC, oldBrush->m_hObject);
        dc.SelectObject(oldPen);
    }
    for (int hit : {CTHT_CLOSE, CTHT_FIRST, CTHT_PREVIOUS, CTHT_NEXT, CTHT_LAST}) {
        // Only a pressed button is drawn sunken; a hot one looks like a normal one.
        const int state = GetButtonState(hit);
        if (state == CTBS_HIDDEN)
            continue;
        CRect r = m_layout.ButtonRect(hit);
        ::DrawFrameControl(dc.m_hDC, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (state == CTBS_PRESSED ? DFCS_PUSHED : 0));
        DrawGlyph(dc, CTabLayout::GlyphOfHit(hit, rightToLeft), CTabLayout::GlyphOrigin(r), ::GetSysColor(COLOR_BTNTEXT));
    }
}

// The glyph's ink in the colour, the rest left as it is: clear the ink's
// pixels, then paint the colour into them.
void CCustomTabCtrl::DrawGlyph(CDC& dc, int glyph, CPoint at, COLORREF colour)
{
    CDC glyphs;
    if (!m_glyphs.m_hObject || !glyphs.CreateCompatibleDC(&dc))
        return;
    CBitmap* old = glyphs.SelectObject(&m_glyphs);
    // Copying a one-bit bitmap turns 1 bits into the background colour and 0 bits into the text
    // colour. Here ink becomes black and the rest white, so AND clears the ink's pixels and keeps
    // the others.
    const COLORREF oldText = dc.SetTextColor(RGB(255, 255, 255));
    const COLORREF oldBk = dc.SetBkColor(RGB(0, 0, 0));
    dc.BitBlt(at.x, at.y, TAB_GLYPH_WIDTH, TAB_GLYPH_HEIGHT, &glyphs, glyph * TAB_GLYPH_WIDTH, 0, SRCAND);
    // Now ink carries the colour and the rest is black, so OR fills only the pixels just cleared.
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBkColor(colour);
    dc.BitBlt(at.x, at.y, TAB_GLYPH_WIDTH, TAB_GLYPH_HEIGHT, &glyphs, glyph * TAB_GLYPH_WIDTH, 0, SRCPAINT);
    dc.SetTextColor(oldText);
    dc.SetBkColor(oldBk);
    glyphs.SelectObject(old);
}

// A small downward triangle above the place where the tab would land.
void CCustomTabCtrl::DrawDropMark(CDC& dc)
{
    if (!GetItemCount() || m_nDropIndex < 0)
        return;
    // The index is held to the item count, which stands for the place after the last tab.
    const int x = m_layout.DropMarkX(m_nDropIndex < GetItemCount() ? m_nDropIndex : GetItemCount());
    CPen pen;
    if (!pen.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNTEXT)))
        return;
    CPen* old = dc.SelectObject(&pen);
    // The four rows are 7, 5, 3 and 1 pixels wide, each starting one pixel further right.
    for (int row = 0; row < 4; ++row)
        Line(dc, x + row, row + 1, x + 7 - row, row + 1);
    dc.SelectObject(old);
}

// ---- hit tests and notifications

int CCustomTabCtrl::HitTest(CPoint point) const
{
    const CPoint p = ToFrame(point);
    const int button = m_layout.HitButton(p);
    if (button != CTHT_NOWHERE)
        return button;
    for (int i = 0; i < GetItemCount(); ++i)
        if (Item(i)->HitTest(p))
            return i;
    return CTHT_NOWHERE;
}

LRESULT CCustomTabCtrl::NotifyParent(UINT nCode, int nItem, CPoint point)
{
    // Without a parent the answer is 0, which AskLabelEdited takes as leave to store the label.
    HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
    if (!parent)
        return 0;
    TabNotifyInfo info = {};
    info.hdr.hwndFrom = m_hWnd;
    info.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    info.hdr.code = nCode;
    info.nItem = nItem;
    // For a hit code or -1 the label, data and rectangle stay zero.
    if (IsIndex(nItem)) {
        const CCustomTabItem* item = Item(nItem);
        ::lstrcpynA(info.szLabel, item->m_sText, sizeof info.szLabel);
        info.nData = item->m_nData;
        info.rcText = item->text;
        info.bSelected = item->m_bSelected;
        info.bHighlighted = item->m_bHighlighted;
    }
    info.x = point.x;
    info.y = point.y;
    // The record lives on the stack, which is enough because SendMessage returns only after the
    // parent has handled it.
    return ::SendMessageA(parent, WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
}

// ---- mouse

void CCustomTabCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    const int hit = HitTest(point);
    // The parent hears of the click before it takes effect, so bSelected in this record still
    // shows the state before the press.
    NotifyParent(NM_CLICK, hit, point);
    PressAt(hit, nFlags, point);
    Default();
}

// Shared by single and double clicks. The capture taken here makes the release reach the strip
// even outside its window, and OnLButtonUp gives it back.
void CCustomTabCtrl::PressAt(int hit, UINT nFlags, CPoint point)
{
    SetCapture();
    const bool ctrl = (nFlags & MK_CONTROL) != 0;
    const int scroll = CTabLayout::ScrollReasonOfHit(hit);
    if (hit == CTHT_NOWHERE) {
        m_nPressed = CTHT_NOWHERE;
    } else if (scroll >= 0) {
        m_nPressed = hit;
        m_layout.m_buttonState[CTabLayout::ButtonOfHit(hit)] = CTBS_PRESSED;
        // The first step is made at once; the timer only adds further ones while the button is
        // held.
        RecalcLayout(scroll, -1);
        Invalidate();
        m_dwLastRepeat = ::GetTickCount();
        SetTimer(TIMER_REPEAT, kRepeatPeriodMs);
    } else if (hit == CTHT_CLOSE) {
        m_nPressed = CTHT_CLOSE;
        m_layout.m_buttonState[CTB_CLOSE] = CTBS_PRESSED;
        RecalcLayout(CTR_REFRESH, -1);
        Invalidate();
    } else {
        // A drag needs the style, the matching state of Ctrl and the matching cursor, all three.
        // Otherwise the press only selects or highlights.
        const bool drag = (HasStyle(CTS_DRAG_MOVE) && !ctrl && m_hMoveCursor) || (HasStyle(CTS_DRAG_COPY) && ctrl && m_hCopyCursor);
        m_nPressed = drag ? hit : CTHT_NOWHERE;
        if (drag) {
            // Until the timer sets a drop index, OnMouseMove does not treat the movement as a
            // drag.
            m_nDropIndex = CTHT_NOWHERE;
            SetTimer(TIMER_DRAG, kDragStartMs);
        }
        // Ctrl with multiple highlights toggles the tab and leaves the selection where it is.
        if (HasStyle(CTS_MULTIHIGHLIGHT) && ctrl) {
            SetHighlight(hit, TRUE, TRUE);
        } else {
            const int before = m_layout.m_selected;
            SelectItem(hit, TRUE, ctrl);
            // Clicking the tab that is already selected sends no CTN_SELECTED.
            if (m_layout.m_selected != before)
                NotifyParent(CTN_SELECTED, m_layout.m_selected, point);
        }
        for (int i = 0; i < GetItemCount(); ++i)
            if (Item(i)->m_bHighlightChanged)
                NotifyParent(CTN_HIGHLIGHTED, i, point);
    }
}

void CCustomTabCtrl::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    const int hit = HitTest(point);
    PressAt(hit, nFlags, point);
    if (hit >= 0) {
        // Drops the drag that PressAt may have prepared; its timer then finds no pressed tab and
        // stops.
        m_nPressed = CTHT_NOWHERE;
        // The press may have scrolled the strip, so the label is edited only if the same tab is
        // still under the mouse.
        if (HitTest(point) == hit)
            EditLabel(hit, TRUE);
    }
    NotifyParent(NM_DBLCLK, HitTest(point), point);
    Default();
}

void CCustomTabCtrl::OnRButtonDown(UINT, CPoint point)
{
    NotifyParent(NM_RCLICK, HitTest(point), point);
    Default();
}

void CCustomTabCtrl::OnRButtonDblClk(UINT, CPoint point)
{
    NotifyParent(NM_RDBLCLK, HitTest(point), point);
    Default();
}

// Hidden buttons stay hidden, since their state belongs to the layout. The repeat timer stops as
// well.
void CCustomTabCtrl::ResetButtons()
{
    for (int& state : m_layout.m_buttonState)
        if (state != CTBS_HIDDEN)
            state = CTBS_NORMAL;
    Invalidate();
    KillTimer(TIMER_REPEAT);
}

void CCustomTabCtrl::OnLButtonUp(UINT nFlags, CPoint)
{
    if (m_layout.ButtonCount())
        ResetButtons();
    if (m_nPressed >= 0) {
        const bool ctrl = (nFlags & MK_CONTROL) != 0;
        // Ctrl at the release must agree with the cursor last shown. If it changed since the last
        // timer tick, nothing is moved or copied.
        if (m_nDragCursor == DRAG_CURSOR_COPY && ctrl)
            CopyItem(m_nPressed, m_nDropIndex, TRUE);
        else if (m_nDragCursor == DRAG_CURSOR_MOVE && !ctrl)
            MoveItem(m_nPressed, m_nDropIndex, TRUE);
    }
    if (m_nDragCursor != DRAG_CURSOR_NONE)
        Invalidate(); // the drop mark goes
    // Clearing the pressed tab also ends the drag timer, which kills itself at its next tick.
    m_nPressed = CTHT_NOWHERE;
    m_nDropIndex = CTHT_NOWHERE;
    m_nDragCursor = DRAG_CURSOR_NONE;
    ::ReleaseCapture();
}

void CCustomTabCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    // A leave request is used up once WM_MOUSELEAVE has been sent, so it is made again with every
    // move.
    TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&track);

    const CPoint p = ToFrame(point);
    for (int hit : {CTHT_CLOSE, CTHT_FIRST, CTHT_PREVIOUS, CTHT_NEXT, CTHT_LAST}) {
        int& state = m_layout.m_buttonState[CTabLayout::ButtonOfHit(hit)];
        if (state == CTBS_HIDDEN)
            continue;
        // A held button rises when the mouse slides off it and sinks again when it returns. The
        // hot look needs the left button up and nothing pressed.
        if (!m_layout.ButtonRect(hit).PtInRect(p))
            state = CTBS_NORMAL;
        else if (m_nPressed == hit)
            state = CTBS_PRESSED;
        else
            state = m_nPressed == CTHT_NOWHERE && !(nFlags & MK_LBUTTON) ? CTBS_HOT : CTBS_NORMAL;
    }
    if (m_layout.ButtonCount())
        Invalidate();

    const int count = GetItemCount();
    if (m_nPressed >= 0 && m_nDropIndex >= 0 && count) {
        // The drop index may stand for the place after the last tab, which has no item to compare
        // the mouse with.
        if (m_nDropIndex > count - 1)
            m_nDropIndex = count - 1;
        int reason = -1;
        const int drop = NextDropIndex(m_nDropIndex, p.x, m_layout.m_frame.cx, m_layout.m_frame.cy, Item(m_nDropIndex)->text, reason);
        // The reason stays -1 unless the drop place changes, so small movements cause no relayout.
        if (reason >= 0) {
            m_nDropIndex = drop;
            RecalcLayout(reason, drop < count ? drop : count - 1);
            Invalidate();
        }
    }

    const int hover = HoverTab(point);
    // On a strip without that tab, SetCurSel turns the index down and nothing happens.
    if (hover >= 0)
        SetCurSel(hover);
}

LRESULT CCustomTabCtrl::OnMouseLeave(WPARAM, LPARAM)
{
    ResetButtons();
    return 0;
}

void CCustomTabCtrl::OnTimer(UINT_PTR nIDEvent)
{
    Default();
    if (nIDEvent == TIMER_REPEAT) {
        const DWORD now = ::GetTickCount();
        const int hit = RepeatingButton(m_layout.m_buttonState, now, m_dwLastRepeat);
        if (hit != CTHT_NOWHERE) {
            RecalcLayout(CTabLayout::ScrollReasonOfHit(hit), -1);
            Invalidate();
            // The time moves on only when a step was made, so the wait counts from the last scroll
            // and not from the last tick.
            m_dwLastRepeat = now;
        }
        return;
    }
    if (nIDEvent != TIMER_DRAG)
        return;
    // The first tick comes after the long start delay; from then on the timer is set again with
    // the short period.
    KillTimer(TIMER_DRAG);
    if (m_nPressed < 0)
        return;
    if (m_nDropIndex == CTHT_NOWHERE)
        m_nDropIndex = m_nPressed;
    SetTimer(TIMER_DRAG, kDragTrackMs);
    // WM_TIMER carries no key flags, so Ctrl is read here at each tick. Pressing or letting go of
    // it during a drag switches between copy and move.
    const bool ctrl = CtrlDown();
    if (HasStyle(CTS_DRAG_COPY) && ctrl && m_hCopyCursor) {
        m_nDragCursor = DRAG_CURSOR_COPY;
        ::SetCursor(m_hCopyCursor);
    } else if (HasStyle(CTS_DRAG_MOVE) && !ctrl && m_hMoveCursor) {
        m_nDragCursor = DRAG_CURSOR_MOVE;
        ::SetCursor(m_hMoveCursor);
    } else {
        // Neither kind of drag is allowed with the keys as they are, so the drag is given up for
        // good, even if Ctrl changes back.
        m_nPressed = CTHT_NOWHERE;
        m_nDragCursor = DRAG_CURSOR_NONE;
        ::ReleaseCapture();
    }
    Invalidate();
}

// ---- label editing

void CCustomTabCtrl::OnEditUpdate()
{
    if (!m_editor.m_hWnd || !IsIndex(m_nEditItem))
        return;
    // The label follows the typing, so the tab grows and shrinks with it. It also means that
    // CTN_LABEL_EDITED carries the new text.
    m_editor.GetWindowText(Item(m_nEditItem)->m_sText);
    RecalcLayout(CTR_EDITOR, m_nEditItem);
    Invalidate();
}

BOOL CCustomTabCtrl::AskLabelEdited(int nItem) { return NotifyParent(CTN_LABEL_EDITED, nItem, CPoint()) != 0; }

// Stores the editor's text or puts the saved label back, then closes the editor and lays the strip
// out.
void CCustomTabCtrl::EndEditing(int nItem, BOOL bStore)
{
    if (IsIndex(nItem)) {
        if (bStore)
            m_editor.GetWindowText(Item(nItem)->m_sText);
        else
            Item(nItem)->m_sText = m_sEditBackup;
    }
    // Cleared before the window goes, so an update sent while it is being destroyed finds no tab
    // to write to.
    m_nEditItem = -1;
    m_editor.DestroyWindow();
    RecalcLayout(CTR_FILL, nItem);
    Invalidate();
}

int CCustomTabCtrl::EditLabel(int nItem, BOOL bReleaseCapture)
{
    if (!IsIndex(nItem))
        return -2;
    if (!HasStyle(CTS_EDIT_LABELS))
        return CTE_NO_EDIT_LABELS;
    if (nItem != m_layout.m_selected)
        return CTE_NOT_SELECTED;
    if (m_editor.m_hWnd)
        return CTE_EDITOR_OPEN;
    // The editor is placed in frame coordinates, which equal client coordinates only in the
    // horizontal layout.
    if (HasStyle(CTS_VERTICAL))
        return CTE_VERTICAL;

    CCustomTabItem* item = Item(nItem);
    // OnEditUpdate overwrites the label while the user types, so Escape needs this copy.
    m_sEditBackup = item->m_sText;
    const CRect r = EditorRect(item->text, TextHeight(item->m_sText));
    if (!m_editor.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, r, this, EDITOR_ID))
        return 0;
    m_editor.SetFont(&m_boldFont);
    m_editor.LimitText(EDITOR_LIMIT);
    m_editor.SetWindowText(item->m_sText);
    // Set after the text is filled in, so the update caused by the filling is ignored.
    m_nEditItem = nItem;
    m_editor.SetFocus();
    m_editor.SetSel(0, -1);
    // The double-click's press took the capture; while it is held, mouse clicks would not reach
    // the editor.
    if (bReleaseCapture)
        ::ReleaseCapture();

    // The strip may be destroyed meanwhile: then nothing of it is touched.
    if (RunModalLoop() != AFX_MODAL_DESTROYED && m_editor.m_hWnd)
        EndEditing(nItem, FALSE); // WM_QUIT (posted again by the loop) ends it as Escape
    return 0;
}

// The loop also ends when the editor window disappears in some other way than through
// FinishEditing.
BOOL CCustomTabCtrl::ContinueModal() { return CWnd::ContinueModal() && m_editor.m_hWnd; }

BOOL CCustomTabCtrl::PreTranslateMessage(MSG* pMsg)
{
    // The base class's ContinueModal is asked directly: it turns false once the loop has been told
    // to end, and messages then take their usual way again.
    if (m_editor.m_hWnd && IsIndex(m_nEditItem) && CWnd::ContinueModal())
        return FilterEditing(*pMsg);
    return CWnd::PreTranslateMessage(pMsg);
}

void CCustomTabCtrl::FinishEditing(BOOL bStore)
{
    // The editor is destroyed first, so EditLabel finds no window after the loop and does not
    // restore the old label over the stored one.
    EndEditing(m_nEditItem, bStore);
    EndModalLoop(0);
}

// TRUE: the message is taken (swallowed); FALSE: it goes on to be dispatched.
// The editing loop shows this window the messages of every other window.
BOOL CCustomTabCtrl::FilterEditing(const MSG& msg)
{
    const HWND editor = m_editor.m_hWnd;
    switch (msg.message) {
    case WM_KEYDOWN:
        if (msg.wParam == VK_ESCAPE) {
            FinishEditing(FALSE);
            return TRUE;
        }
        if (msg.wParam == VK_RETURN) {
            // A non-zero answer from the parent leaves the editor open; the key is swallowed
            // either way.
            if (!AskLabelEdited(m_nEditItem))
                FinishEditing(TRUE);
            return TRUE;
        }
        return FALSE;
    case WM_SYSKEYDOWN:
        // Alt+F4 is swallowed so that no window closes during editing; other Alt keys pass.
        return msg.wParam == VK_F4;
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
        if (msg.message == WM_LBUTTONDOWN && msg.hwnd == editor)
            return FALSE;
        // A click on the tab being edited, outside the editor, neither ends the editing nor
        // reaches the strip. The window is compared first because the point is relative to the
        // window that was hit.
        if (msg.message == WM_LBUTTONDOWN && msg.hwnd == m_hWnd &&
            HitTest(CPoint(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam))) == m_layout.m_selected)
            return TRUE;
        // When the parent refuses the label, the click is lost and editing goes on.
        if (AskLabelEdited(m_nEditItem))
            return TRUE;
        FinishEditing(TRUE);
        // A click elsewhere on the strip, or on a frame, still does what it does.
        return !(msg.message == WM_NCLBUTTONDOWN || msg.hwnd == m_hWnd);
    case WM_LBUTTONUP:
        return msg.hwnd != editor;
    // These are swallowed for all windows, the editor included.
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        return TRUE;
    default:
        return FALSE;
    }
}
