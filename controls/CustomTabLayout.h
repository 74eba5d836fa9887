// The tab strip's arithmetic: styles, hit codes, button and tab geometry, the
// scrolling rules of the layout, tab outlines, and the small rules of its
// input (hover zones, auto-repeat, drop marks, copy names, moves). Portable;
// CCustomTabCtrl measures the labels and draws.
//
// Everything works in the horizontal frame: the client rectangle, with width
// and height swapped for CTS_VERTICAL. h is the frame's height; a button is
// h - 3 wide, and the n shown buttons take n * (h - 3) + 3 pixels at the left
// end (at the right end with CTS_BUTTONS_AFTER). Tabs are trapezoids that
// overlap by h / 2; the one at the first visible index starts where the tab
// area starts, the one before it shows as a sliver.
#pragma once

#include "afx/AfxGeometry.h"
#include "afx/AfxString.h"

#include <algorithm>

// Window style bits of the strip.
enum {
    CTS_FIXED_WIDTH = 0x1,
    CTS_FOUR_BUTTONS = 0x2,
    CTS_AUTOHIDE_BUTTONS = 0x4,
    CTS_TOOLTIPS = 0x8,
    CTS_MULTIHIGHLIGHT = 0x10,
    CTS_EDIT_LABELS = 0x20,
    CTS_DRAG_MOVE = 0x40,
    CTS_DRAG_COPY = 0x80,
    CTS_CLOSE_BUTTON = 0x100,
    CTS_BUTTONS_AFTER = 0x200,
    CTS_TOP = 0x400,
    CTS_VERTICAL = 0x800,
};

// Hit codes: a tab index (0 and up), or one of these.
enum {
    CTHT_FIRST = -1,
    CTHT_PREVIOUS = -2,
    CTHT_NEXT = -3,
    CTHT_LAST = -4,
    CTHT_CLOSE = -5,
    CTHT_NOWHERE = -6,
};

// The buttons, in the order of their states.
enum { CTB_PREVIOUS, CTB_NEXT, CTB_FIRST, CTB_LAST, CTB_CLOSE, CTB_COUNT };
enum { CTBS_HIDDEN, CTBS_NORMAL, CTBS_HOT, CTBS_PRESSED };

// Tab shapes.
enum {
    CTSH_HIDDEN,
    CTSH_SELECTED_SLIVER,
    CTSH_SLIVER,
    CTSH_FULL,
    CTSH_COVERED, // covered on its right by its right neighbour
};

// Reasons of a relayout.
enum {
    CTR_PREVIOUS,
    CTR_NEXT,
    CTR_SHOW_TAB,
    CTR_FILL,
    CTR_FIRST,
    CTR_LAST,
    CTR_EDITOR,
    CTR_REFRESH,
};

// Glyphs of the glyph bitmap, 8 x 7 pixels each; rows with the leftmost pixel
// in the most significant bit.
enum { CTG_FIRST, CTG_PREVIOUS, CTG_NEXT, CTG_LAST, CTG_CLOSE, CTG_BLOCK, CTG_COUNT };
enum { TAB_GLYPH_WIDTH = 8, TAB_GLYPH_HEIGHT = 7 };
extern const BYTE kTabGlyphRows[CTG_COUNT][TAB_GLYPH_HEIGHT];

// Where a tab is, in the horizontal frame.
struct TabGeometry {
    int labelWidth = 0; // the label's width in the bold font, as last measured
    CRect tab;          // the trapezoid's bounding box
    CRect text;         // where the label is written
    BYTE shape = CTSH_HIDDEN;
};

class CTabLayout {
public:
    virtual ~CTabLayout() = default;

    DWORD m_style = 0;
    CSize m_frame;         // the horizontal frame
    int m_selected = -1;   // -1: none
    int m_firstVisible = 0;
    int m_buttonState[CTB_COUNT] = {};

    int ButtonCount() const;
    // n * (h - 3) + 3 for n shown buttons, 0 when none is shown.
    int ButtonAreaWidth() const;
    int TabAreaStart() const;
    int TabAreaEnd() const;
    // The rectangle of a shown button (a CTHT_ code), empty when it is hidden.
    CRect ButtonRect(int hit) const;
    // The shown button under the point, in the order close, first, previous,
    // next, last; CTHT_NOWHERE when none.
    int HitButton(CPoint point) const;

    // Rectangles of every tab from 0; the right edge of the last tab.
    int CalcTabRects();
    // Shapes and final rectangles for the first visible index.
    void PositionTabs(int buttonAreaWidth);
    // Button states, first visible index and tab geometry for a reason
    // (CTR_*); index is the tab of CTR_SHOW_TAB.
    void RecalcLayout(int reason, int index);
    // Rectangles and shapes for the current first visible index and buttons.
    void LayOut();

    // The outline of a tab (six points, winding fill).
    static void TabPolygon(const TabGeometry& tab, bool top, POINT points[6]);
    // The edge points a, b, c, e of a tab's outline drawing.
    static void TabEdges(const CRect& tab, bool top, POINT& a, POINT& b, POINT& c, POINT& e);
    // The base line: y and up to two spans [x0, x1), broken under the selected
    // tab; returns the number of spans.
    int BaseLine(int& y, int spans[2][2]) const;
    // x of the drop mark for a drop at dropIndex (count: after the last tab).
    int DropMarkX(int dropIndex) const;

    static int ButtonOfHit(int hit);
    // The glyph a button shows; a right-to-left layout mirrors the pictures.
    static int GlyphOfHit(int hit, bool rightToLeft);
    static CPoint GlyphOrigin(const CRect& button);
    // The scroll reason of a scroll button's hit code, -1 for others.
    static int ScrollReasonOfHit(int hit);

protected:
    virtual int TabCount() const = 0;
    virtual TabGeometry& TabAt(int index) = 0;
    virtual int MeasureLabel(int index) = 0;
    // After a tab's shape and rectangles are final (its region follows them).
    virtual void OnTabPlaced(int index) {}

private:
    const TabGeometry& TabAt(int index) const { return const_cast<CTabLayout*>(this)->TabAt(index); }
    void Fill();
    void ShowButton(int button, bool show);
};

// The tab that hovering selects: x 0-62 tab 0, 63-123 tab 1, for y 0-24; -1 elsewhere.
int HoverTab(CPoint point);

// The scroll button that auto-repeats now: the first of first, previous,
// next, last that is pressed, when the last action is at least 250 ms old;
// CTHT_NOWHERE otherwise.
int RepeatingButton(const int states[CTB_COUNT], DWORD now, DWORD lastAction);

// The label editor's rectangle in a text rectangle, for a text height.
CRect EditorRect(const CRect& text, int textHeight);

// Where a tab moved from `from` to before `to` lands: -2 for bad indexes
// (from not a tab, to outside 0..count); from itself when nothing moves.
int MoveTarget(int from, int to, int count);
// Moves items[from] to items[target] in place, shifting those between.
template <class T>
void MoveWithin(T* items, int from, int target)
{
    if (from < target)
        std::rotate(items + from, items + from + 1, items + target + 1);
    else if (target < from)
        std::rotate(items + target, items + from, items + from + 1);
}

// The label of a copy of a tab: "Page (3)" gives "Page (2)" and "Tab(12)"
// "Tab(2)" (a parenthesised number 2-99 is replaced); others get " (k)".
// exists(candidate) tells whether a tab has that label; the first free k >= 2 wins.
void SplitCopyLabel(const CString& label, CString& base, LPCSTR& pattern);
template <class Exists>
CString MakeCopyLabel(const CString& label, Exists exists)
{
    CString base;
    LPCSTR pattern;
    SplitCopyLabel(label, base, pattern);
    CString candidate;
    for (int k = 2;; ++k) {
        candidate.Format(pattern, static_cast<LPCSTR>(base), k);
        if (!exists(candidate))
            return candidate;
    }
}

// Turns a picture of width x height pixels (top-down rows) a quarter turn
// counter-clockwise into out (height x width): its left end comes to the
// bottom, its top edge to the left.
void RotateCounterClockwise(const DWORD* pixels, int width, int height, DWORD* out);

// The drop index while dragging, from a drop index already clamped to the
// last tab, the mouse at x in the horizontal frame and that tab's text
// rectangle: one on beyond the frame's right edge or h / 4 right of the text,
// one back more than h / 4 left of it. reason is set to the relayout to run
// (CTR_NEXT or CTR_SHOW_TAB), -1 when the index stays.
int NextDropIndex(int dropIndex, int x, int frameWidth, int frameHeight, const CRect& dropText, int& reason);
