/*
 * Builds a tab's outline as a GDI region, tests points against it and paints the tab.
 * RebuildRegion has to run again whenever the tab's rectangle or shape changes, because Draw fills
 * and HitTest queries the stored region. The edges and the label are worked out from the tab
 * rectangle at each Draw.
 */
#include "controls/CustomTabItem.h"

namespace {
const COLORREF kFillSelected = RGB(122, 156, 98);
const COLORREF kFillNormal = RGB(134, 156, 100);

void Line(CDC& dc, POINT from, POINT to)
{
    dc.MoveTo(from);
    dc.LineTo(to);
}
} // namespace

void CCustomTabItem::RebuildRegion(bool top)
{
    // A region object must be empty before another region can be created in it. A hidden tab then
    // keeps none, so HitTest fails and Draw skips the fill.
    m_rgn.DeleteObject();
    if (shape == CTSH_HIDDEN)
        return;
    POINT points[6];
    CTabLayout::TabPolygon(*this, top, points);
    m_rgn.CreatePolygonRgn(points, 6, WINDING);
}

BOOL CCustomTabItem::HitTest(CPoint point) const
{
    return shape != CTSH_HIDDEN && m_rgn.m_hObject && m_rgn.PtInRegion(point);
}

void CCustomTabItem::Draw(CDC& dc, CFont& font, bool top, bool rightToLeft)
{
    const bool marked = m_bSelected || m_bHighlighted;
    const COLORREF fill = marked ? kFillSelected : kFillNormal;
    CBrush brush;
    if (m_rgn.m_hObject && brush.CreateSolidBrush(fill))
        dc.FillRgn(&m_rgn, &brush);

    CPen dark, shadow;
    if (!dark.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNTEXT)) || !shadow.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW)))
        return;
    POINT a, b, c, e;
    CTabLayout::TabEdges(tab, top, a, b, c, e);
    CPen* old = dc.SelectObject(&dark);
    const bool full = shape == CTSH_FULL || shape == CTSH_COVERED;
    Line(dc, a, b);
    if (full) {
        dc.SelectObject(&shadow);
        Line(dc, b, c);
        if (!m_bSelected)
            Line(dc, {c.x - 1, c.y}, {e.x - 1, e.y});
        dc.SelectObject(&dark);
        Line(dc, c, e);
    } else if (!m_bSelected) {
        dc.SelectObject(&shadow);
        Line(dc, {a.x - 1, a.y}, {b.x - 1, b.y});
    }
    // The old pen goes back in before dark and shadow are destroyed, since GDI does not delete a
    // selected pen.
    dc.SelectObject(old);
    if (!full)
        return;

    CFont* oldFont = dc.SelectObject(&font);
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(fill);
    dc.SetTextColor(::GetSysColor(marked ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
    CRect text(tab);
    text.DeflateRect(tab.Height() / 2, 2);
    dc.DrawText(m_sText, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | (rightToLeft ? DT_RTLREADING : 0));
    dc.SelectObject(oldFont);
}
