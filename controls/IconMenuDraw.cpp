// CIconMenu's painting: the 3-D and the flat look of an owner-drawn item.
#include "controls/IconMenu.h"

#include "afx/AfxBitmapDC.h"

#include "controls/IconMenuLayout.h"
#include "controls/IconMenuText.h"
#include "controls/MemoryDC.h"

#include <new>

namespace {
// A grayed item keeps its selected state in the 3-D look, not in the flat one.
const bool kHighlightGrayed3d = true;
const bool kHighlightGrayedFlat = false;
// Both fractions go to LightenColor with the highlight colour in the flat look: this one fills a
// selected item, the next one sits behind a checked image or a check mark.
const double kHighlightFill = 0.7;
const double kCheckedFill = 0.85;
// Paints the brush where the monochrome source is 0, keeps the target where it is 1.
const DWORD kRopPaintShape = 0x00B8074A; // PSDPxax

COLORREF Sys(int index) { return ::GetSysColor(index); }

bool NewShell() { return IsNewShell(GetIconMenuVersionClass()); }

// DrawItem also compares this with COLOR_MENU to choose the look. Without the new shell both are
// COLOR_MENU, so the choice is then made on two equal colours.
COLORREF FaceColor() { return Sys(NewShell() ? COLOR_3DFACE : COLOR_MENU); }

void Fill(CDC* pDC, const RECT& r, COLORREF colour) { pDC->FillSolidRect(&r, colour); }

// Passing one colour for both edge pairs turns the 3-D rectangle into a plain outline one pixel
// wide, just inside r.
void Frame(CDC* pDC, const RECT& r, COLORREF colour) { pDC->Draw3dRect(&r, colour, colour); }

RECT Offset(RECT r, int dx, int dy)
{
    ::OffsetRect(&r, dx, dy);
    return r;
}

// Seven strokes of three pixels, columns x to x + 6.
void DrawCheckMark(CDC* pDC, int x, int y, COLORREF colour)
{
    // Top row of the stroke in each column. Column 2 starts at row 4 and ends at row 6, column 6
    // covers rows 0 to 2, so the mark takes 7 by 7 pixels.
    static const int kTop[7] = {2, 3, 4, 3, 2, 1, 0};
    CPen pen;
    if (!pen.CreatePen(PS_SOLID, 1, colour))
        return;
    CPen* old = pDC->SelectObject(&pen);
    for (int i = 0; i < 7; ++i) {
        pDC->MoveTo(x + i, y + kTop[i]);
        // LineTo leaves out its end point, so an end at +3 paints exactly the rows +0, +1 and +2.
        pDC->LineTo(x + i, y + kTop[i] + 3);
    }
    // The old pen must be back in the DC before the local pen is destroyed, because GDI does not
    // delete a pen that is still selected.
    pDC->SelectObject(old);
}

void DrawRadioDot(CDC* pDC, int x, int y, COLORREF colour)
{
    CPen pen;
    CBrush brush;
    if (!pen.CreatePen(PS_SOLID, 1, colour) || !brush.CreateSolidBrush(colour))
        return;
    CPen* oldPen = pDC->SelectObject(&pen);
    // Pen and brush share the colour, so outline and inside merge into one solid dot.
    CBrush* oldBrush = pDC->SelectObject(&brush);
    ::Ellipse(pDC->m_hDC, x, y, x + 6, y + 6);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

// The menu font, bold for the bold item, selected for one item's texts.
class CItemFont {
public:
    // The font stays selected until this object is destroyed, so it has to outlive the DrawLabel
    // calls. If the font cannot be read or made, the DC simply keeps its current one.
    CItemFont(CDC* pDC, bool bold) : m_pDC(pDC)
    {
        LOGFONTA lf;
        if (!GetMenuLogFont(lf))
            return;
        if (bold)
            lf.lfWeight = FW_BOLD;
        if (m_font.CreateFontIndirect(&lf))
            m_hOld = ::SelectObject(pDC->m_hDC, m_font.m_hObject);
    }
    // Runs before m_font is destroyed, so the font is out of the DC by the time its handle is
    // deleted.
    ~CItemFont()
    {
        if (m_hOld)
            ::SelectObject(m_pDC->m_hDC, m_hOld);
    }
    CItemFont(const CItemFont&) = delete;
    CItemFont& operator=(const CItemFont&) = delete;

private:
    CDC* m_pDC;
    CFont m_font;
    HGDIOBJ m_hOld = nullptr;
};

// Paints the shape (the 0 pixels of the mask) into work in the colour, moved by (dx, dy).
void PaintShape(CDC* work, CDC* mask, int width, int height, int dx, int dy, COLORREF colour)
{
    CBrush brush;
    if (!brush.CreateSolidBrush(colour))
        return;
    CBrush* old = work->SelectObject(&brush);
    // In a blit from a monochrome source, 0 bits take the text colour and 1 bits the background
    // colour. Black and white turn them into all-zero and all-one pixels, which the raster
    // operation needs: P ^ (S & (D ^ P)) gives the brush for S = 0 and the old pixel for S = 1.
    work->SetBkColor(RGB(255, 255, 255));
    work->SetTextColor(RGB(0, 0, 0));
    work->BitBlt(dx, dy, width, height, mask, 0, 0, kRopPaintShape);
    work->SelectObject(old);
}
} // namespace

void CIconMenu::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (!lpDrawItemStruct || lpDrawItemStruct->CtlType != ODT_MENU)
        return;
    // The item data is looked up rather than cast directly; when no record comes back, nothing is
    // painted.
    const IconMenuItem* item = FindRecord(lpDrawItemStruct->itemData);
    if (!item)
        return;
    afx::CBorrowedDC dc(lpDrawItemStruct->hDC);
    // The drawing code changes text colour, background mode and background colour without putting
    // them back. The restore at the end undoes that, also after a caught allocation failure.
    const int saved = dc.SaveDC();
    const bool palette = (dc.GetDeviceCaps(RASTERCAPS) & RC_PALETTE) != 0;
    try {
        if (ChooseIconMenuLook(palette, Sys(COLOR_MENU), FaceColor()) == IconMenuLook::Flat)
            DrawFlat(&dc, *item, lpDrawItemStruct);
        else
            Draw3D(&dc, *item, lpDrawItemStruct);
    } catch (const std::bad_alloc&) {
        // The item stays as far as it was drawn.
    }
    dc.RestoreDC(saved);
}

// An item counts as a radio item when it has a checked bitmap of its own; a failed query gives the
// ordinary tick. For a menu, hwndItem carries the menu handle.
BOOL CIconMenu::HasRadioCheck(LPDRAWITEMSTRUCT lpDIS) const
{
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_CHECKMARKS;
    return ::GetMenuItemInfoA(reinterpret_cast<HMENU>(lpDIS->hwndItem), lpDIS->itemID, FALSE, &info) && info.hbmpChecked;
}

void CIconMenu::Draw3D(CDC* pDC, const IconMenuItem& item, LPDRAWITEMSTRUCT lpDIS)
{
    const RECT rc = lpDIS->rcItem;
    const COLORREF face = FaceColor();
    if (item.flags & MF_SEPARATOR) {
        Fill(pDC, rc, face);
        RECT line = rc;
        // Only the top edge of this rectangle is drawn, so moving it down by half the height
        // centres the line: an item from 100 to 110 gets it at 105.
        line.top += (rc.bottom - rc.top) / 2;
        ::DrawEdge(pDC->m_hDC, &line, EDGE_ETCHED, BF_TOP);
        return;
    }
    const IconMenuBoxes boxes = IconMenuItemBoxes(rc, ICON_WIDTH, ICON_HEIGHT);
    const UINT state = lpDIS->itemState;
    const bool grayed = (state & ODS_GRAYED) != 0;
    // With the constant true, a grayed item under the selection is highlighted too; its text is
    // then drawn in the face colour further down.
    const bool selected = (state & ODS_SELECTED) && (kHighlightGrayed3d || !grayed);
    const bool checked = (state & ODS_CHECKED) != 0;
    const bool image = item.imageNumber != -1;
    // An image takes the place of the tick: a checked item with an image shows its state through
    // the box around the image. Image number 0 counts as an image, only negative numbers do not.
    const bool checkMark = checked && item.imageNumber < 0;
    const bool newShell = NewShell();

    COLORREF textColor = Sys(COLOR_MENUTEXT);
    if (!selected) {
        Fill(pDC, rc, face);
    } else {
        RECT fill = rc;
        // Beside an image or tick the bar starts further right, leaving that area to the boxes
        // painted below.
        if (image || checkMark)
            fill.left = boxes.selectionLeft3d;
        Fill(pDC, fill, Sys(COLOR_HIGHLIGHT));
        textColor = Sys(COLOR_HIGHLIGHTTEXT);
    }

    if (image) {
        Frame(pDC, boxes.iconColumn, face);
        // Grayed goes before selected and checked here, so a grayed image gets neither the raised
        // nor the sunken frame.
        if (grayed) {
            DrawEmbossedImage(pDC, item, boxes.image3d, face);
        } else {
            if (selected) {
                Fill(pDC, boxes.imageBox, face);
                // Shadow at the top left and highlight at the bottom right look sunken, for
                // checked; the swapped colours below look raised, for merely selected.
                if (newShell && checked)
                    pDC->Draw3dRect(&boxes.imageBox, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNHIGHLIGHT));
                else if (newShell)
                    pDC->Draw3dRect(&boxes.imageBox, Sys(COLOR_BTNHIGHLIGHT), Sys(COLOR_BTNSHADOW));
            } else if (checked) {
                Fill(pDC, boxes.imageBox, Sys(COLOR_3DLIGHT));
                if (newShell)
                    pDC->Draw3dRect(&boxes.imageBox, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNHIGHLIGHT));
            } else {
                Fill(pDC, boxes.imageBox, face);
            }
            DrawImage(pDC, item, boxes.image3d);
        }
    }

    if (checkMark) {
        RECT box = boxes.checkBox3d;
        Fill(pDC, box, selected || !newShell ? Sys(COLOR_MENU) : Sys(COLOR_3DLIGHT));
        if (newShell)
            ::DrawEdge(pDC->m_hDC, &box, BDR_SUNKENOUTER, BF_RECT);
        if (HasRadioCheck(lpDIS))
            DrawRadioDot(pDC, box.left + 5, box.top + 4, Sys(COLOR_MENUTEXT));
        else
            DrawCheckMark(pDC, box.left + 4, box.top + 4, Sys(COLOR_MENUTEXT));
    }

    CItemFont font(pDC, lpDIS->itemID == m_boldItem);
    pDC->SetBkMode(TRANSPARENT);
    // The light copy goes one pixel right and down and must come first, so that the gray text
    // covers it except for a thin edge. Over the highlight bar this copy is left out.
    if (grayed && !selected) {
        pDC->SetTextColor(Sys(COLOR_BTNHIGHLIGHT));
        DrawLabel(pDC, item, Offset(boxes.text, 1, 1), Offset(boxes.accelerator, 1, 1));
        pDC->SetTextColor(DISABLED_TEXT_COLOR);
    } else {
        pDC->SetTextColor(grayed ? face : textColor);
    }
    DrawLabel(pDC, item, boxes.text, boxes.accelerator);
}

void CIconMenu::DrawFlat(CDC* pDC, const IconMenuItem& item, LPDRAWITEMSTRUCT lpDIS)
{
    const RECT rc = lpDIS->rcItem;
    const bool grayed = (lpDIS->itemState & ODS_GRAYED) != 0;
    if (grayed) {
        // Composed off-screen, so that the item does not flicker.
        CMemoryDC memory(pDC, rc);
        // Without a memory DC the code falls through to direct drawing, so the item still appears.
        if (memory.GetSafeHdc()) {
            DrawFlatItem(&memory, item, lpDIS);
            return;
        }
    }
    DrawFlatItem(pDC, item, lpDIS);
}

// Works in the item's own coordinates on either DC, so the memory DC passed by DrawFlat has to
// accept those same coordinates.
void CIconMenu::DrawFlatItem(CDC* pDC, const IconMenuItem& item, LPDRAWITEMSTRUCT lpDIS)
{
    const RECT rc = lpDIS->rcItem;
    const COLORREF side = FaceColor();
    const COLORREF background = Sys(COLOR_MENU);
    const COLORREF highlight = Sys(COLOR_HIGHLIGHT);
    const COLORREF highlightFill = LightenColor(highlight, kHighlightFill);
    const COLORREF checkedFill = LightenColor(highlight, kCheckedFill);
    const IconMenuBoxes boxes = IconMenuItemBoxes(rc, ICON_WIDTH, ICON_HEIGHT);

    if (item.flags & MF_SEPARATOR) {
        Fill(pDC, rc, background);
        Fill(pDC, boxes.sideStrip, side);
        Frame(pDC, boxes.sideStrip, side);
        // The line starts 4 pixels right of the side strip, leaving the strip unbroken: a strip
        // ending at 24 gives a line from 28 to the item's right edge.
        RECT line = {boxes.sideStrip.right + 4, rc.top + (rc.bottom - rc.top) / 2, rc.right, rc.bottom};
        ::DrawEdge(pDC->m_hDC, &line, EDGE_ETCHED, BF_TOP);
        return;
    }
    const UINT state = lpDIS->itemState;
    const bool grayed = (state & ODS_GRAYED) != 0;
    // With the constant false, a grayed item never counts as selected and keeps its normal
    // background under the cursor.
    const bool selected = (state & ODS_SELECTED) && (kHighlightGrayedFlat || !grayed);
    const bool checked = (state & ODS_CHECKED) != 0;
    const bool image = item.imageNumber != -1;
    const bool checkMark = checked && item.imageNumber < 0;

    if (!selected) {
        Fill(pDC, rc, background);
        Fill(pDC, boxes.sideStrip, side);
        Frame(pDC, boxes.sideStrip, side);
        // Comes after the strip, so the item's outermost pixels end up in the menu colour, even
        // where the strip reaches the edge.
        Frame(pDC, rc, background);
    } else {
        Fill(pDC, rc, highlightFill);
        Frame(pDC, rc, highlight);
    }

    if (image) {
        Frame(pDC, boxes.iconColumn, side);
        if (grayed) {
            Frame(pDC, boxes.imageBox, side);
            DrawEmbossedImage(pDC, item, boxes.image3d, side);
        } else {
            if (selected) {
                // Covers the side-coloured outline just drawn around the column, which would
                // otherwise show inside the highlight.
                Fill(pDC, boxes.iconColumn, highlightFill);
                if (NewShell() && checked)
                    Frame(pDC, boxes.imageFrameFlat, highlight);
            } else if (checked) {
                Fill(pDC, boxes.checkedImageFlat, checkedFill);
                Frame(pDC, boxes.checkedImageFlat, highlight);
            } else {
                Fill(pDC, boxes.iconColumn, side);
                Frame(pDC, boxes.imageBox, side);
            }
            DrawImage(pDC, item, boxes.imageFlat);
        }
    }

    if (checkMark) {
        const RECT& box = boxes.checkBoxFlat;
        Fill(pDC, box, checkedFill);
        Frame(pDC, box, highlight);
        if (HasRadioCheck(lpDIS))
            DrawRadioDot(pDC, box.left + 5, box.top + 4, Sys(COLOR_MENUTEXT));
        else
            DrawCheckMark(pDC, box.left + 5, box.top + 4, Sys(COLOR_MENUTEXT));
    }

    CItemFont font(pDC, lpDIS->itemID == m_boldItem);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(grayed ? DISABLED_TEXT_COLOR : Sys(COLOR_MENUTEXT));
    DrawLabel(pDC, item, boxes.text, boxes.accelerator);
}

// Font, text colour and background mode are taken from the DC, so the caller sets them first.
// Draw3D calls this twice for the embossed text.
void CIconMenu::DrawLabel(CDC* pDC, const IconMenuItem& item, const RECT& text, const RECT& accelerator)
{
    std::u16string label, keys;
    // "Open", a TAB and "Ctrl+O" become the label "Open" and the keys "Ctrl+O", which are aligned
    // to the right in their own rectangle.
    SplitMenuText(item.text, label, keys);
    RECT r = text;
    ::DrawTextW(pDC->m_hDC, Wide(label), static_cast<int>(label.size()), &r, DT_SINGLELINE | DT_VCENTER);
    if (keys.empty())
        return;
    r = accelerator;
    ::DrawTextW(pDC->m_hDC, Wide(keys), static_cast<int>(keys.size()), &r, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
}

void CIconMenu::DrawImage(CDC* pDC, const IconMenuItem& item, POINT pt)
{
    if (item.imageList)
        item.imageList->Draw(pDC, item.imageIndex, pt, ILD_TRANSPARENT);
}

// The image as a shape in the shadow colour with a highlight edge below and
// to the right, on the background colour.
void CIconMenu::DrawEmbossedImage(CDC* pDC, const IconMenuItem& item, POINT pt, COLORREF background)
{
    const int w = ICON_WIDTH, h = ICON_HEIGHT;
    // ExtractIcon creates a new icon that belongs to this function, so it is destroyed at the end
    // even when the bitmaps could not be made.
    HICON icon = item.imageList ? item.imageList->ExtractIcon(item.imageIndex) : nullptr;
    if (!icon)
        return;
    CBitmapDC image(pDC->m_hDC, w, h), mask(pDC->m_hDC, w, h, TRUE), work(pDC->m_hDC, w, h);
    if (image.IsValid() && mask.IsValid() && work.IsValid()) {
        image.FillSolidRect(0, 0, w, h, Sys(COLOR_MENU));
        ::DrawIconEx(image.m_hDC, 0, 0, icon, w, h, 0, nullptr, DI_NORMAL);
        // Mask: 1 where the image shows the face or the highlight colour.
        image.SetBkColor(Sys(COLOR_BTNFACE));
        // A blit from colour to monochrome sets 1 where the pixel equals the source's background
        // colour, else 0. The second blit ORs in the matches for the other colour, so the
        // remaining 0 pixels form the shape.
        mask.BitBlt(0, 0, w, h, &image, 0, 0, SRCCOPY);
        image.SetBkColor(Sys(COLOR_BTNHIGHLIGHT));
        mask.BitBlt(0, 0, w, h, &image, 0, 0, SRCPAINT);

        work.FillSolidRect(0, 0, w, h, background);
        PaintShape(&work, &mask, w, h, 0, 0, Sys(COLOR_BTNHIGHLIGHT));
        // The next blit to pt covers all of this but its last column and row. With pt at (4, 3)
        // these are x = 20 and y = 18, the part of the light edge that falls outside the 16 by 15
        // bitmap.
        pDC->BitBlt(pt.x + 1, pt.y + 1, w, h, &work, 0, 0, SRCCOPY);
        PaintShape(&work, &mask, w, h, 1, 1, Sys(COLOR_BTNHIGHLIGHT));
        // Must follow the shifted highlight: the shadow shape covers the overlap, and also the
        // unshifted highlight left from the first pass, so work needs no new background fill.
        PaintShape(&work, &mask, w, h, 0, 0, Sys(COLOR_BTNSHADOW));
        pDC->BitBlt(pt.x, pt.y, w, h, &work, 0, 0, SRCCOPY);
    }
    ::DestroyIcon(icon);
}
