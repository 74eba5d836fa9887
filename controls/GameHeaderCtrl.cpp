/*
 * Paints one owner-drawn header item in layers: the face, the text, then the sort triangle in a
 * strip at the right that the text rectangle gives up. One margin taken from the current font
 * sizes the text inset and the triangle alike. The device context is saved before clipping and
 * restored last, so DrawSortTriangle draws inside the item's clip.
 */
#include "controls/GameHeaderCtrl.h"

void CGameHeaderCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (!lpDrawItemStruct)
        return;
    afx::CBorrowedDC dc(lpDrawItemStruct->hDC);
    CDC* pDC = &dc;
    const CRect item(lpDrawItemStruct->rcItem);
    const int itemId = static_cast<int>(lpDrawItemStruct->itemID);
    const int saved = pDC->SaveDC();
    pDC->IntersectClipRect(&item);
    pDC->FillSolidRect(&item, ::GetSysColor(COLOR_BTNFACE));

    // The margins follow the font: twice the width of a space.
    const int o = 2 * pDC->GetTextExtent(" ", 1).cx;

    char text[256] = "";
    HDITEMA hdi = {};
    hdi.mask = HDI_TEXT | HDI_FORMAT;
    hdi.pszText = text;
    hdi.cchTextMax = sizeof text;
    // On failure hdi.fmt may still be 0, which draws as left-aligned, and the text becomes empty.
    if (!GetItem(itemId, &hdi))
        text[0] = '\0';
    text[sizeof text - 1] = '\0';
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOCLIP | DT_NOPREFIX | DT_END_ELLIPSIS;
    if (hdi.fmt & HDF_CENTER)
        format |= DT_CENTER;
    else if (hdi.fmt & HDF_RIGHT)
        format |= DT_RIGHT;

    const BOOL sorted = m_nSortColumn >= 0 && itemId == m_nSortColumn;
    CRect textRect = item;
    if (lpDrawItemStruct->itemState == ODS_SELECTED) {
        // The text is centred vertically, so lowering the top edge by 2 moves it down by 1.
        textRect.top += 2;
        textRect.left += 1;
        textRect.right += 1;
    }
    // With a 4-pixel space o is 8: the text ends 24 + 8 = 32 pixels before the right edge, and the
    // triangle spans 22 to 12 pixels before it.
    if (sorted)
        textRect.right -= 3 * o;
    textRect.left += o;
    textRect.right -= o;
    if (textRect.left < textRect.right)
        pDC->DrawText(text, -1, &textRect, format);

    if (sorted)
        DrawSortTriangle(pDC, item, o);
    pDC->RestoreDC(saved);
}

// Lit on its left side and shaded on its right, as a raised shape.
void CGameHeaderCtrl::DrawSortTriangle(CDC* pDC, const CRect& item, int o) const
{
    const int R = item.right;
    const int B = item.bottom;
    CPen light;
    CPen shadow;
    // Both pens exist before either is selected, so a failure leaves the context as it was.
    if (!light.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT))
        || !shadow.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW)))
        return;
    CPen* old = pDC->SelectObject(&light);
    if (m_bSortAscending) {
        pDC->MoveTo(R - 2 * o, o - 1);
        pDC->LineTo(R - 3 * o / 2, B - o);
        pDC->LineTo(R - 5 * o / 2 - 2, B - o);
        pDC->SelectObject(&shadow);
        pDC->MoveTo(R - 5 * o / 2 - 1, B - o - 1);
        pDC->LineTo(R - 2 * o, o - 2);
    } else {
        pDC->MoveTo(R - 3 * o / 2, o - 1);
        pDC->LineTo(R - 2 * o - 1, B - o + 1);
        pDC->SelectObject(&shadow);
        pDC->MoveTo(R - 2 * o - 1, B - o);
        pDC->LineTo(R - 5 * o / 2 - 1, o - 1);
        pDC->LineTo(R - 3 * o / 2, o - 1);
    }
    // GDI cannot delete a selected pen, so the old one goes back before the destructors run.
    pDC->SelectObject(old);
}
