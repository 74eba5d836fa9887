// Anchored tiling, the arithmetic alone (portable): copies of a bitmap laid
// on a grid anchored at the DC's origin, so that neighbouring rectangles and
// partial repaints continue one pattern.
#pragma once

#include "afx/AfxGeometry.h"

namespace afx {
// The offset into a tile of size that position falls on (also for positions
// left of or above the origin).
inline int TileOffset(int position, int size)
{
    const int offset = position % size;
    return offset < 0 ? offset + size : offset;
}

// One copy of a tiled fill: where it goes, and the bitmap point it starts from.
struct Tile {
    CRect target;
    CPoint source;
};

// Calls blit(tile) for the tiles of a width x height bitmap over rect, row by
// row from the top left, each cut at the rectangle's edges; nothing for an
// empty bitmap or rectangle.
template <class Blit>
void ForEachTile(const CRect& rect, int width, int height, Blit blit)
{
    if (width <= 0 || height <= 0)
        return;
    for (int y = rect.top; y < rect.bottom;) {
        const int sy = TileOffset(y, height);
        const int cy = height - sy < rect.bottom - y ? height - sy : rect.bottom - y;
        for (int x = rect.left; x < rect.right;) {
            const int sx = TileOffset(x, width);
            const int cx = width - sx < rect.right - x ? width - sx : rect.right - x;
            blit(Tile{CRect(x, y, x + cx, y + cy), CPoint(sx, sy)});
            x += cx;
        }
        y += cy;
    }
}
} // namespace afx
