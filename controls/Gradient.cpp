/*
 * Turns colour stops into solid bands and fills them along one direction. Paint asks BuildBands
 * for the bands, which handles rotation and calls BuildBandRange to split the length at the stops,
 * which calls BuildSegmentBands to step between two colours. Bands are clipped to the wanted range
 * and appended in order without gaps, so Paint finds their places by adding up lengths from start.
 * Positions count from the direction's starting edge until CalcBandRect turns them into
 * coordinates.
 */
#include "controls/Gradient.h"

#include <cstdarg>
#include <cstdlib>

namespace {
int Max3(int a, int b, int c) { return a > b ? (a > c ? a : c) : (b > c ? b : c); }
int Min(int a, int b) { return a < b ? a : b; }
int Maxi(int a, int b) { return a > b ? a : b; }

// Appends the part of the band [bandStart, bandEnd) inside [start, end); FALSE when memory runs out.
BOOL AppendClipped(CGradientBandList& list, COLORREF colour, int bandStart, int bandEnd, int start, int end)
{
    // Band [10, 20) inside [15, 40) gives 20 - 15 = 5 pixels. No overlap is a success that adds
    // nothing.
    const int length = Min(bandEnd, end) - Maxi(bandStart, start);
    if (length <= 0)
        return TRUE;
    return list.Add(GradientBand{colour, length}) >= 0;
}
} // namespace

CGradient::CGradient() : m_nDirection(DIRECTION_LEFT_TO_RIGHT) {}

BOOL CGradient::SetColors(int count, ...)
{
    if (count < 1)
        return FALSE;
    // Stops and shares are gathered in local arrays first, so an Add that fails leaves the members
    // alone.
    CDWordArray colors;
    CArray<double, double> shares;
    va_list args;
    va_start(args, count);
    BOOL ok = TRUE;
    for (int i = 0; i < count && ok; ++i)
        ok = colors.Add(va_arg(args, COLORREF)) >= 0;
    va_end(args);
    // Four colours give three shares of 33.3 percent; a single colour gives none, and the division
    // by zero is not reached.
    for (int i = 1; i < count && ok; ++i)
        ok = shares.Add(100.0 / (count - 1)) >= 0;
    if (!ok || !m_colors.Copy(colors) || !m_shares.Copy(shares))
        return FALSE;
    return TRUE;
}

CRect CGradient::CalcBandRect(const CRect& rect, int start, int end) const
{
    CRect r = rect;
    switch (m_nDirection) {
    case DIRECTION_RIGHT_TO_LEFT:
        // For a rectangle from 0 to 100 painted right to left, the slice 10 to 30 covers 70 to 90.
        r.right = rect.right - start;
        if (end != -1)
            r.left = rect.right - end;
        break;
    case DIRECTION_TOP_TO_BOTTOM:
        r.top = rect.top + start;
        if (end != -1)
            r.bottom = rect.top + end;
        break;
    case DIRECTION_BOTTOM_TO_TOP:
        r.bottom = rect.bottom - start;
        if (end != -1)
            r.top = rect.bottom - end;
        break;
    default:
        r.left = rect.left + start;
        if (end != -1)
            r.right = rect.left + end;
        break;
    }
    return r;
}

BOOL CGradient::Paint(CGradientCanvas& canvas, const CRect& rect, int start, int end, int rotation)
{
    if (m_colors.IsEmpty())
        return TRUE;
    const BOOL palette = canvas.IsPaletteDevice();
    // Below 8 bits per pixel the slice is filled with the first colour alone, without bands.
    if (!palette && canvas.GetColorBits() < 8) {
        canvas.FillBand(CalcBandRect(rect, start, end), m_colors[0]);
        return TRUE;
    }
    const bool vertical = m_nDirection == DIRECTION_TOP_TO_BOTTOM || m_nDirection == DIRECTION_BOTTOM_TO_TOP;
    const int total = vertical ? rect.Height() : rect.Width();
    if (total <= 0)
        return TRUE;
    if (end == -1)
        end = total;
    CGradientBandList bands;
    // A palette device has few colours to share out, so its number of bands is capped.
    if (!BuildBands(bands, rotation, total, start, end, palette ? PALETTE_BAND_LIMIT : UNLIMITED))
        return FALSE;
    int position = start;
    for (INT_PTR i = 0; i < bands.GetSize(); ++i) {
        canvas.FillBand(CalcBandRect(rect, position, position + bands[i].length), bands[i].colour);
        position += bands[i].length;
    }
    return TRUE;
}

BOOL CGradient::BuildBands(CGradientBandList& list, int rotation, int total, int start, int end, UINT limit)
{
    if (end == -1)
        end = total;
    // The remainder keeps the sign of rotation: -30 over a total of 100 gives -30, which becomes a
    // shift of 70.
    int shift = total != 0 ? rotation % total : 0;
    if (shift < 0)
        shift += total;
    if (total == 0 || m_colors.GetSize() < 2 || shift == 0)
        return BuildBandRange(list, total, start, end, limit);

    // The wanted range may draw on both sides of the cut, so the bands of the whole length are
    // built first and clipped after rotating.
    CGradientBandList whole;
    if (!BuildBandRange(whole, total, 0, -1, limit))
        return FALSE;
    // Fewer than two bands leave nothing to rotate; the range becomes one band of the first
    // colour.
    if (whole.GetSize() < 2)
        return AppendClipped(list, m_colors[0], start, end, start, end);

    // The last `shift` pixels move to the front; the band the cut falls in is split.
    const int cut = total - shift;
    CGradientBandList head, rotated;
    int position = 0;
    for (INT_PTR i = 0; i < whole.GetSize(); ++i) {
        const GradientBand& band = whole[i];
        const int bandEnd = position + band.length;
        if (bandEnd <= cut) {
            if (head.Add(band) < 0)
                return FALSE;
        } else if (position >= cut) {
            if (rotated.Add(band) < 0)
                return FALSE;
        } else if (head.Add(GradientBand{band.colour, cut - position}) < 0
            || rotated.Add(GradientBand{band.colour, bandEnd - cut}) < 0) {
            return FALSE;
        }
        position = bandEnd;
    }
    // The tail bands are in rotated already; appending the head after them completes the full
    // length in its new order.
    if (rotated.Append(head) < 0)
        return FALSE;

    position = 0;
    for (INT_PTR i = 0; i < rotated.GetSize(); ++i) {
        const int bandEnd = position + rotated[i].length;
        if (!AppendClipped(list, rotated[i].colour, position, bandEnd, start, end))
            return FALSE;
        if (bandEnd >= end)
            break;
        position = bandEnd;
    }
    return TRUE;
}

BOOL CGradient::BuildBandRange(CGradientBandList& list, int total, int start, int end, UINT limit)
{
    if (end == -1)
        end = total;
    const INT_PTR stops = m_colors.GetSize();
    if (stops == 0)
        return TRUE;
    if (stops == 1)
        return AppendClipped(list, m_colors[0], start, end, start, end);

    const INT_PTR segments = stops - 1;
    // The segments share the limit equally: 236 over three segments allows 78 bands in one.
    const UINT segmentLimit = limit / static_cast<UINT>(segments);
    int begin = 0;
    double shareSum = 0;
    for (INT_PTR i = 0; i < segments; ++i) {
        shareSum += m_shares[i];
        // The last segment takes total itself, since the summed shares may truncate to a pixel
        // less.
        const int segmentEnd = i == segments - 1 ? total : static_cast<int>(static_cast<double>(total) * shareSum * 0.01);
        // The segment builder counts from its segment's own start. With three stops, total 100 and
        // range [60, 100), the first segment ends at 50 and is skipped; the second gets 10 to 50.
        if (segmentEnd > start
            && !BuildSegmentBands(list, m_colors[i], m_colors[i + 1], segmentEnd - begin, Maxi(begin, start) - begin,
                Min(segmentEnd, end) - begin, segmentLimit))
            return FALSE;
        if (segmentEnd >= end)
            break;
        begin = segmentEnd;
    }
    return TRUE;
}

BOOL CGradient::BuildSegmentBands(CGradientBandList& list, COLORREF colour1, COLORREF colour2, int length, int start, int end, UINT limit)
{
    if (end == -1)
        end = length;
    const int dr = GetRValue(colour2) - GetRValue(colour1);
    const int dg = GetGValue(colour2) - GetGValue(colour1);
    const int db = GetBValue(colour2) - GetBValue(colour1);
    // One step per unit of the largest channel difference: from black to (200, 100, 50) that is
    // 200 steps. A length of 50 pixels cuts them to 50, so that a band has at least one pixel.
    UINT steps = static_cast<UINT>(Max3(std::abs(dr), std::abs(dg), std::abs(db)));
    if (steps > limit)
        steps = limit;
    if (steps > static_cast<UINT>(length))
        steps = static_cast<UINT>(length);
    // Equal colours, a zero length or a zero limit would otherwise divide by zero below.
    if (steps == 0)
        steps = 1;

    const float incR = static_cast<float>(dr) / static_cast<float>(steps);
    const float incG = static_cast<float>(dg) / static_cast<float>(steps);
    const float incB = static_cast<float>(db) / static_cast<float>(steps);
    const float bandLength = static_cast<float>(length) / static_cast<float>(steps);
    for (UINT u = 0; u < steps; ++u) {
        const float fu = static_cast<float>(u);
        const int bandStart = static_cast<int>(fu * bandLength);
        // Band edges are truncated, so the last band takes the full length to leave no pixel over.
        const int bandEnd = u == steps - 1 ? length : static_cast<int>((fu + 1.0f) * bandLength);
        if (bandEnd <= start)
            continue;
        // Step u adds u increments to colour1. In the 50-step example red grows by 4 and ends at
        // 196; colour2 itself is left to the start of the next segment.
        const COLORREF colour = RGB((GetRValue(colour1) + static_cast<int>(fu * incR)) & 0xFF,
            (GetGValue(colour1) + static_cast<int>(fu * incG)) & 0xFF, (GetBValue(colour1) + static_cast<int>(fu * incB)) & 0xFF);
        if (!AppendClipped(list, colour, bandStart, bandEnd, start, end))
            return FALSE;
        if (bandEnd >= end)
            break;
    }
    return TRUE;
}
