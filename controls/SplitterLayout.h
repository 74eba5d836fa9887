// The splitter's layout rule and its bar tiling, without windows. Portable.
//
// Sizing: the entries of one direction (the columns, or the rows) share the
// available pixels, with a gap between neighbours. Every entry but the last
// starts at its ideal size, or 0 when the ideal is below the minimum; the last
// starts unbounded. Then, in order: with nothing left an entry gets 0; an
// entry other than the first that does not reach its minimum gets 0 and its
// space plus 2 pixels goes to the entry before it, leaving nothing; an entry
// starting at 0 stays at 0; an entry that does not fit gets what is left;
// otherwise it takes its size. After every entry but the last, the gap is
// taken when more than the gap is left; else the rest goes to the entry,
// which gives back gap - 2 pixels when it is larger than that.
//
// Entry is any type with int members nMinSize, nIdealSize and nCurSize.
#pragma once

#include "afx/AfxGeometry.h"

#include <climits>

namespace splitter {

// Given back by the last shown entry when a later one is hidden, and kept by an
// entry squeezed against the far edge: the width of the border pair.
const int kBorderPair = 2;

template <class Entry>
void SizeEntries(Entry* entries, int count, int available, int gap)
{
    if (count <= 0)
        return;
    if (available < 0)
        available = 0;
    if (gap < 0)
        gap = 0;
    for (int i = 0; i < count - 1; ++i) {
        const Entry& e = entries[i];
        entries[i].nCurSize = e.nIdealSize < e.nMinSize || e.nIdealSize < 0 ? 0 : e.nIdealSize;
    }
    entries[count - 1].nCurSize = INT_MAX;
    int left = available;
    for (int i = 0; i < count; ++i) {
        Entry& e = entries[i];
        if (left == 0) {
            e.nCurSize = 0;
            continue;
        }
        if (i != 0 && left < e.nMinSize) {
            e.nCurSize = 0;
            entries[i - 1].nCurSize += left + kBorderPair;
            left = 0;
        } else if (e.nCurSize == 0) {
            // too small to be shown: takes nothing
        } else if (left < e.nCurSize) {
            e.nCurSize = left;
            left = 0;
        } else {
            left -= e.nCurSize;
        }
        if (i == count - 1)
            break;
        if (left > gap) {
            left -= gap;
        } else {
            e.nCurSize += left;
            if (e.nCurSize > gap - kBorderPair)
                e.nCurSize -= gap - kBorderPair;
            left = 0;
        }
    }
}

// Where entry index starts: start plus the sizes and gaps of the entries before it.
template <class Entry>
int CellStart(const Entry* entries, int index, int start, int gap)
{
    for (int i = 0; i < index; ++i)
        start += entries[i].nCurSize + gap;
    return start;
}

// The cell of (row, col) in a grid whose first cell starts at origin.
template <class Entry>
CRect CellRect(CPoint origin, const Entry* rows, int row, int cyGap, const Entry* cols, int col, int cxGap)
{
    const int x = CellStart(cols, col, origin.x, cxGap);
    const int y = CellStart(rows, row, origin.y, cyGap);
    return CRect(x, y, x + cols[col].nCurSize, y + rows[row].nCurSize);
}

} // namespace splitter
