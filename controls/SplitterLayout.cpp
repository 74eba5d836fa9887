/*
 * Wraps a position into 0..size-1; position -3 with size 8 gives 5.
 */
#include "controls/SplitterLayout.h"

namespace splitter {

int TileOffset(int position, int size)
{
    const int offset = position % size;
    return offset < 0 ? offset + size : offset;
}

} // namespace splitter
