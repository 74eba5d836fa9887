/*
 * Computes the strip's button and tab rectangles, decides which tab is first visible, and answers
 * drawing, hit-test and drag questions from the result. RecalcLayout drives it: it settles the
 * button states, changes m_firstVisible for the given reason, then has the rectangles rebuilt.
 * CalcTabRects lays the tabs out from 0 and PositionTabs shifts them in place, so the two run as a
 * pair in that order. Derived classes supply the tabs and label widths and hear of each placed tab
 * through OnTabPlaced.
 */
#include "controls/CustomTabLayout.h"

const BYTE kTabGlyphRows[CTG_COUNT][TAB_GLYPH_HEIGHT] = {
    {0x42, 0x46, 0x4E, 0x5C, 0x4E, 0x46, 0x42}, // bar and left triangle
    {0x04, 0x0C, 0x1C, 0x38, 0x1C, 0x0C, 0x04}, // left triangle
    {0x20, 0x30, 0x38, 0x1C, 0x38, 0x30, 0x20}, // right triangle
    {0x42, 0x62, 0x72, 0x3A, 0x72, 0x62, 0x42}, // right triangle and bar
    {0xC3, 0x66, 0x3C, 0x18, 0x3C, 0x66, 0xC3}, // cross
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, // solid block
};

namespace {
const DWORD kRepeatDelayMs = 250;
}

int CTabLayout::ButtonCount() const
{
    // The scroll buttons count in pairs, previous standing for next and first for last, because
    // RecalcLayout shows and hides each pair together.
    int n = m_buttonState[CTB_CLOSE] ? 1 : 0;
    if (m_buttonState[CTB_PREVIOUS])
        n += 2;
    if (m_buttonState[CTB_FIRST])
        n += 2;
    return n;
}

int CTabLayout::ButtonAreaWidth() const
{
    const int n = ButtonCount();
    return n ? n * (m_frame.cy - 3) + 3 : 0;
}

int CTabLayout::TabAreaStart() const { return (m_style & CTS_BUTTONS_AFTER) ? 0 : ButtonAreaWidth(); }

int CTabLayout::TabAreaEnd() const { return m_frame.cx - ((m_style & CTS_BUTTONS_AFTER) ? ButtonAreaWidth() : 0); }

CRect CTabLayout::ButtonRect(int hit) const
{
    const int button = ButtonOfHit(hit);
    if (button < 0 || !m_buttonState[button])
        return CRect();
    const int h = m_frame.cy;
    const int c = h - 3;
    const bool after = (m_style & CTS_BUTTONS_AFTER) != 0;
    if (hit == CTHT_CLOSE)
        return after ? CRect(m_frame.cx - (h - 2), 0, m_frame.cx, h) : CRect(0, 0, h - 2, h);
    // The scroll buttons from x0; after the tabs they end where the close button starts.
    const int x0 = after ? m_frame.cx - ButtonAreaWidth() : (m_buttonState[CTB_CLOSE] ? c : 0);
    // With h = 20 and no close button, previous takes x 0 up to 18 and next 18 up to 37, the full
    // area width of 2 * 17 + 3.
    if (!m_buttonState[CTB_FIRST]) {
        if (hit == CTHT_PREVIOUS)
            return CRect(x0, 0, x0 + c + 1, h);
        return CRect(x0 + c + 1, 0, x0 + 2 * c + 3, h);
    }
    switch (hit) {
    case CTHT_FIRST:
        return CRect(x0, 0, x0 + c + 1, h);
    case CTHT_PREVIOUS:
        return CRect(x0 + c + 1, 0, x0 + 2 * c + 1, h);
    case CTHT_NEXT:
        return CRect(x0 + 2 * c + 1, 0, x0 + 3 * c + 2, h);
    default:
        return CRect(x0 + 3 * c + 2, 0, x0 + 4 * c + 3, h);
    }
}

int CTabLayout::HitButton(CPoint point) const
{
    // Close comes first because its rectangle shares a pixel column with the neighbouring scroll
    // button; that column then counts as close.
    for (int hit : {CTHT_CLOSE, CTHT_FIRST, CTHT_PREVIOUS, CTHT_NEXT, CTHT_LAST})
        if (ButtonRect(hit).PtInRect(point))
            return hit;
    return CTHT_NOWHERE;
}

int CTabLayout::CalcTabRects()
{
    const int count = TabCount();
    const int h = m_frame.cy;
    const int t = (m_style & CTS_TOP) ? 0 : 1;
    int widest = 0;
    for (int i = 0; i < count; ++i) {
        TabAt(i).labelWidth = MeasureLabel(i);
        widest = std::max(widest, TabAt(i).labelWidth);
    }
    int x = 0;
    int right = 0;
    for (int i = 0; i < count; ++i) {
        TabGeometry& g = TabAt(i);
        const int w = (m_style & CTS_FIXED_WIDTH) ? widest : g.labelWidth;
        // With h = 20 and a label width of 40, the first tab spans 0 to 64 and its text 10 to 54;
        // the next tab starts at 54, overlapping by h / 2.
        g.tab.SetRect(x, t, x + h + w + 4, h + t - 2);
        g.text.SetRect(x + h / 2, t, x + h / 2 + w + 4, h + t - 2);
        right = g.tab.right;
        x += g.tab.Width() - h / 2;
    }
    return right;
}

// Needs rectangles fresh from CalcTabRects, since they are moved in place. With h = 20, tabs 64
// wide, a button area of 54 before them and m_firstVisible = 2, the offset goes 54, 0, -54, which
// brings tab 2 from 108 to 54, the start of the tab area.
void CTabLayout::PositionTabs(int buttonAreaWidth)
{
    const int count = TabCount();
    const int h = m_frame.cy;
    const bool after = (m_style & CTS_BUTTONS_AFTER) != 0;
    int offset = after ? 0 : buttonAreaWidth;
    for (int i = 0; i < count; ++i) {
        TabGeometry& g = TabAt(i);
        // Taken before the rectangle is emptied or replaced below, as the offset still needs the
        // original width.
        const int step = g.tab.Width() - h / 2;
        if (i < m_firstVisible - 1) {
            g.shape = CTSH_HIDDEN;
            g.tab.SetRectEmpty();
            g.text.SetRectEmpty();
            offset -= step;
        } else if (i == m_firstVisible - 1) {
            g.shape = i == m_selected ? CTSH_SELECTED_SLIVER : CTSH_SLIVER;
            g.tab.SetRect(0, 1, h / 2, h - 1);
            if (!after)
                g.tab.OffsetRect(buttonAreaWidth, 0);
            g.text.SetRectEmpty();
            offset -= step;
        } else {
            g.shape = (i == m_selected || i == count - 1) ? CTSH_FULL : CTSH_COVERED;
            g.tab.OffsetRect(offset, 0);
            g.text.OffsetRect(offset, 0);
        }
        OnTabPlaced(i);
    }
}

void CTabLayout::LayOut()
{
    CalcTabRects();
    PositionTabs(ButtonAreaWidth());
}

// Scrolls back while the last tab ends before the area's end, then undoes the
// step that made it reach or pass the end.
void CTabLayout::Fill()
{
    const int last = TabCount() - 1;
    LayOut();
    bool stepped = false;
    while (m_firstVisible > 0 && TabAt(last).tab.right < TabAreaEnd()) {
        --m_firstVisible;
        LayOut();
        stepped = true;
    }
    // The rectangles still belong to the lower index after this, so the caller must run LayOut
    // again. If the area ends at 300 and a step moves the last right edge from 250 to 304, that
    // step is taken back.
    if (stepped && TabAt(last).tab.right >= TabAreaEnd())
        ++m_firstVisible;
}

// A button already shown keeps its state, so a relayout does not release a pressed one that
// RepeatingButton looks for.
void CTabLayout::ShowButton(int button, bool show)
{
    if (!show)
        m_buttonState[button] = CTBS_HIDDEN;
    else if (!m_buttonState[button])
        m_buttonState[button] = CTBS_NORMAL;
}

void CTabLayout::RecalcLayout(int reason, int index)
{
    const int count = TabCount();
    const int h = m_frame.cy;
    ShowButton(CTB_CLOSE, (m_style & CTS_CLOSE_BUTTON) != 0);
    const int total = CalcTabRects();
    // h is the width of the button area with the close button alone, h - 3 + 3. ButtonAreaWidth
    // would not do here, as scroll buttons may still be shown from the last layout.
    if ((m_style & CTS_AUTOHIDE_BUTTONS) && (count <= 1 || m_frame.cx - (m_buttonState[CTB_CLOSE] ? h : 0) >= total)) {
        for (int button : {CTB_PREVIOUS, CTB_NEXT, CTB_FIRST, CTB_LAST})
            m_buttonState[button] = CTBS_HIDDEN;
        m_firstVisible = 0;
        PositionTabs(ButtonAreaWidth());
        return;
    }
    ShowButton(CTB_PREVIOUS, true);
    ShowButton(CTB_NEXT, true);
    ShowButton(CTB_FIRST, (m_style & CTS_FOUR_BUTTONS) != 0);
    ShowButton(CTB_LAST, (m_style & CTS_FOUR_BUTTONS) != 0);
    if (count == 0)
        return;

    const int end = TabAreaEnd();
    switch (reason) {
    case CTR_PREVIOUS:
        LayOut();
        if (m_firstVisible >= 1)
            --m_firstVisible;
        break;
    case CTR_NEXT:
        LayOut();
        if (TabAt(count - 1).tab.right > end && m_firstVisible != count - 1)
            ++m_firstVisible;
        break;
    case CTR_SHOW_TAB:
        LayOut();
        if (index < 0 || index >= count)
            break;
        // A sliver is the tab just before the first visible one, so one step back brings it to the
        // area's start.
        if (TabAt(index).shape == CTSH_SELECTED_SLIVER || TabAt(index).shape == CTSH_SLIVER) {
            --m_firstVisible;
        } else if (TabAt(index).shape == CTSH_FULL && TabAt(index).tab.left != TabAreaStart()) {
            // Stops at the tab itself, so one wider than the area ends up starting where the area
            // starts.
            while (TabAt(index).tab.right > end && m_firstVisible < index) {
                ++m_firstVisible;
                LayOut();
            }
        }
        break;
    case CTR_FILL:
        Fill();
        break;
    case CTR_FIRST:
        m_firstVisible = 0;
        break;
    case CTR_LAST:
        m_firstVisible = count - 1;
        Fill();
        break;
    default: // CTR_EDITOR, CTR_REFRESH: the caller places the editor
        break;
    }
    LayOut();
}

void CTabLayout::TabPolygon(const TabGeometry& g, bool top, POINT points[6])
{
    const LONG L = g.tab.left, T = g.tab.top, R = g.tab.right, B = g.tab.bottom;
    const LONG d = B - T;
    // The open side and the opposite side: with CTS_TOP the tab stands on B + 1.
    const LONG base = top ? B + 1 : T;
    const LONG opposite = top ? T : B;
    switch (g.shape) {
    case CTSH_SELECTED_SLIVER:
        points[0] = {L, base};
        points[1] = {L, opposite};
        for (int i = 2; i < 6; ++i)
            points[i] = {L + d / 2, base};
        break;
    case CTSH_SLIVER:
        points[0] = {L, base};
        points[1] = {L + d / 4, d / 2};
        for (int i = 2; i < 6; ++i)
            points[i] = {L, opposite};
        break;
    default:
        // For a top tab from x 0 to 64 and y 0 to 18, d is 18 and the points are (0,19), (4,9),
        // (9,0), (55,0), (60,9), (64,19). A covered tab ends at (55,19) instead, leaving the
        // corner to its right neighbour.
        points[0] = {L, base};
        points[1] = {L + d / 4, d / 2};
        points[2] = {L + d / 2, opposite};
        points[3] = {R - d / 2, opposite};
        points[4] = {R - d / 4, d / 2};
        points[5] = {g.shape == CTSH_COVERED ? R - d / 2 : R, base};
        break;
    }
}

// e goes one pixel past the corner because LineTo leaves out its end point.
void CTabLayout::TabEdges(const CRect& tab, bool top, POINT& a, POINT& b, POINT& c, POINT& e)
{
    const LONG d = tab.bottom - tab.top;
    if (top) {
        a = {tab.left, tab.bottom};
        b = {tab.left + d / 2, tab.top};
        c = {tab.right - d / 2, tab.top};
        e = {tab.right + 1, tab.bottom + 1};
    } else {
        a = {tab.left, tab.top};
        b = {tab.left + d / 2, tab.bottom};
        c = {tab.right - d / 2, tab.bottom};
        e = {tab.right + 1, tab.top + 1};
    }
}

int CTabLayout::BaseLine(int& y, int spans[2][2]) const
{
    y = (m_style & CTS_TOP) ? m_frame.cy - 2 : 1;
    const int count = TabCount();
    if (!count)
        return 0;
    const int start = TabAreaStart();
    // Not across the buttons when they stand after the tabs.
    const int end = std::min(static_cast<int>(TabAt(count - 1).tab.right), TabAreaEnd());
    int n = 0;
    auto add = [&](int x0, int x1) {
        if (x1 > x0) {
            spans[n][0] = x0;
            spans[n][1] = x1;
            ++n;
        }
    };
    if (m_selected >= 0 && m_selected < count && TabAt(m_selected).shape != CTSH_HIDDEN) {
        const CRect& selected = TabAt(m_selected).tab;
        // With start 54, end 300 and a selected tab from 108 to 172, the spans are 54 to 108 and
        // 172 to 300. Clamping keeps both between start and end.
        add(start, std::min<int>(selected.left, end));
        add(std::max<int>(selected.right, start), end);
    } else {
        add(start, end);
    }
    return n;
}

int CTabLayout::DropMarkX(int dropIndex) const
{
    const int count = TabCount();
    const int q = m_frame.cy / 4;
    // Needs at least one tab. With h = 20 the mark lies 8 left of the tab's text, or 2 right of
    // the last text.
    const int x = dropIndex >= count ? TabAt(count - 1).text.right + q - 3 : TabAt(dropIndex).text.left - q - 3;
    return std::min(x, static_cast<int>(m_frame.cx) - 7);
}

int CTabLayout::ButtonOfHit(int hit)
{
    switch (hit) {
    case CTHT_PREVIOUS:
        return CTB_PREVIOUS;
    case CTHT_NEXT:
        return CTB_NEXT;
    case CTHT_FIRST:
        return CTB_FIRST;
    case CTHT_LAST:
        return CTB_LAST;
    case CTHT_CLOSE:
        return CTB_CLOSE;
    default:
        return -1;
    }
}

int CTabLayout::GlyphOfHit(int hit, bool rightToLeft)
{
    switch (hit) {
    case CTHT_FIRST:
        return rightToLeft ? CTG_LAST : CTG_FIRST;
    case CTHT_PREVIOUS:
        return rightToLeft ? CTG_NEXT : CTG_PREVIOUS;
    case CTHT_NEXT:
        return rightToLeft ? CTG_PREVIOUS : CTG_NEXT;
    case CTHT_LAST:
        return rightToLeft ? CTG_FIRST : CTG_LAST;
    default:
        return CTG_CLOSE;
    }
}

CPoint CTabLayout::GlyphOrigin(const CRect& button)
{
    return CPoint(button.left + (button.Width() - TAB_GLYPH_WIDTH) / 2 + button.Width() % 2,
        button.top + (button.Height() - TAB_GLYPH_HEIGHT) / 2);
}

int CTabLayout::ScrollReasonOfHit(int hit)
{
    switch (hit) {
    case CTHT_FIRST:
        return CTR_FIRST;
    case CTHT_PREVIOUS:
        return CTR_PREVIOUS;
    case CTHT_NEXT:
        return CTR_NEXT;
    case CTHT_LAST:
        return CTR_LAST;
    default:
        return -1;
    }
}

int HoverTab(CPoint point)
{
    if (point.y < 0 || point.y >= 25 || point.x < 0)
        return -1;
    if (point.x < 63)
        return 0;
    return point.x < 124 ? 1 : -1;
}

int RepeatingButton(const int states[CTB_COUNT], DWORD now, DWORD lastAction)
{
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0xF0 gives
    // 256 ms.
    if (now - lastAction < kRepeatDelayMs)
        return CTHT_NOWHERE;
    for (int hit : {CTHT_FIRST, CTHT_PREVIOUS, CTHT_NEXT, CTHT_LAST})
        if (states[CTabLayout::ButtonOfHit(hit)] == CTBS_PRESSED)
            return hit;
    return CTHT_NOWHERE;
}

CRect EditorRect(const CRect& text, int textHeight)
{
    CRect r(text);
    if (r.Height() > textHeight) {
        r.top = text.top + (text.Height() - textHeight) / 2;
        // The bottom depends on the new top. For a text rectangle from 0 to 18 and a text height
        // of 13, top becomes 2 and bottom 17.
        r.bottom = text.bottom - (text.bottom - r.top - textHeight) / 2;
    }
    r.left += 2;
    return r;
}

int MoveTarget(int from, int to, int count)
{
    if (from < 0 || from >= count || to < 0 || to > count)
        return -2;
    if (from == to || to == from + 1)
        return from;
    // Taking the tab out shifts those after it down by one: from 1 to before 4 lands at 3, from 3
    // to before 1 at 1.
    return from < to ? to - 1 : to;
}

void SplitCopyLabel(const CString& label, CString& base, LPCSTR& pattern)
{
    // Bytes, not characters: none of "()0123456789" can be the trail byte of a double-byte character.
    const int n = label.GetLength();
    auto at = [&](int fromEnd) { return label.GetAt(n - fromEnd); };
    auto digit = [](char ch, char low) { return ch >= low && ch <= '9'; };
    int suffix = 0;
    // The length test keeps at(4) inside the label. "Page (3)" loses three characters and
    // "Tab(12)" four, while "Tab(1)" has no match and becomes "Tab(1) (2)" if that is free.
    if (n >= 4 && at(1) == ')') {
        if (at(3) == '(' && digit(at(2), '2'))
            suffix = 3;
        else if (at(4) == '(' && digit(at(3), '1') && digit(at(2), '0'))
            suffix = 4;
    }
    if (suffix) {
        base = label.Left(n - suffix);
        pattern = "%s(%d)";
    } else {
        base = label;
        pattern = "%s (%d)";
    }
}

int NextDropIndex(int dropIndex, int x, int frameWidth, int frameHeight, const CRect& dropText, int& reason)
{
    const int q = frameHeight / 4;
    reason = -1;
    // Tested first, so that leaving the frame asks for CTR_NEXT even when x is also right of the
    // text.
    if (x >= frameWidth) {
        reason = CTR_NEXT;
        return dropIndex + 1;
    }
    if (x >= dropText.right + q) {
        reason = CTR_SHOW_TAB;
        return dropIndex + 1;
    }
    if (x < dropText.left - q && dropIndex > 0) {
        reason = CTR_SHOW_TAB;
        return dropIndex - 1;
    }
    return dropIndex;
}

void RotateCounterClockwise(const DWORD* pixels, int width, int height, DWORD* out)
{
    // Row y of out is source column width - 1 - y, read from the top down. In a 3 x 2 picture,
    // pixel 2, the top right one, comes first. The buffers must not overlap.
    for (int y = 0; y < width; ++y)
        for (int x = 0; x < height; ++x)
            out[y * height + x] = pixels[x * width + (width - 1 - y)];
}
