/*
 * Checks rectangle, point and size arithmetic on small literal values, with most of the attention
 * on edges: right and bottom are exclusive, and rectangles without area count as empty. The cases
 * need no window and share no state.
 */
#include "afx/AfxGeometry.h"

#include <doctest.h>

TEST_CASE("CRect follows the Windows rectangle rules")
{
    CRect r(10, 20, 110, 70);
    CHECK(r.Width() == 100);
    CHECK(r.Height() == 50);
    // The centre is the mean of opposite sides: (10 + 110) / 2 = 60 and (20 + 70) / 2 = 45.
    CHECK(r.CenterPoint() == CPoint(60, 45));
    CHECK(r.PtInRect(CPoint(10, 20)));
    CHECK_FALSE(r.PtInRect(CPoint(110, 20))); // right and bottom are outside
    CHECK_FALSE(r.PtInRect(CPoint(10, 70)));

    CHECK(CRect(5, 5, 5, 9).IsRectEmpty());
    // The width is 1, but bottom lies above top, and one side without extent is enough to be
    // empty.
    CHECK(CRect(5, 9, 6, 3).IsRectEmpty());
    CHECK(CRect().IsRectNull());

    CRect moved = r;
    moved.OffsetRect(-10, 5);
    CHECK(moved == CRect(0, 25, 100, 75));
    moved.DeflateRect(1, 2);
    CHECK(moved == CRect(1, 27, 99, 73));
    // Four arguments move left, top, right and bottom outward separately: 1-1, 27-2, 99+3 and
    // 73+4.
    moved.InflateRect(1, 2, 3, 4);
    CHECK(moved == CRect(0, 25, 102, 77));

    CRect flipped(30, 40, 10, 20);
    flipped.NormalizeRect();
    CHECK(flipped == CRect(10, 20, 30, 40));
}

TEST_CASE("CRect intersection and union, with empty results")
{
    struct Case {
        CRect a, b, intersection, unionRect;
        bool intersects;
    };
    const Case cases[] = {
        {CRect(0, 0, 10, 10), CRect(5, 5, 20, 20), CRect(5, 5, 10, 10), CRect(0, 0, 20, 20), true},
        {CRect(0, 0, 10, 10), CRect(10, 0, 20, 10), CRect(), CRect(0, 0, 20, 10), false}, // touching edges
        {CRect(0, 0, 10, 10), CRect(3, 3, 3, 8), CRect(), CRect(0, 0, 10, 10), false},   // an empty one
    };
    for (const Case& c : cases) {
        CRect i, u;
        CHECK(static_cast<bool>(i.IntersectRect(c.a, c.b)) == c.intersects);
        CHECK(i == c.intersection);
        // An empty operand adds nothing to a union, so the third case returns the first rectangle
        // unchanged.
        CHECK(u.UnionRect(c.a, c.b));
        CHECK(u == c.unionRect);
    }
    CRect none;
    // With both operands empty the union fails and leaves a null rectangle, not one spanning their
    // corners.
    CHECK_FALSE(none.UnionRect(CRect(1, 1, 1, 1), CRect(2, 2, 2, 5)));
    CHECK(none.IsRectNull());
}

TEST_CASE("CPoint and CSize arithmetic")
{
    CPoint p(3, 4);
    p.Offset(CSize(2, -1));
    CHECK(p == CPoint(5, 3));
    CHECK(p - CPoint(1, 1) == CSize(4, 2));
    CHECK(p + CSize(1, 1) == CPoint(6, 4));
    CHECK(CRect(CPoint(2, 3), CSize(4, 5)) == CRect(2, 3, 6, 8));
}
