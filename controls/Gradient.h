// CGradient: fills a rectangle with a multi-stop colour gradient made of solid
// bands. The stops split the length (along one of four directions) into equal
// segments; each segment is cut into as many bands as its largest channel
// difference, never more than its pixels or the device's band limit.
// The band arithmetic is portable; Draw paints through a CDC (Win32).
#pragma once

#include "afx/AfxArray.h"
#include "afx/AfxGeometry.h"
#include "afx/afxtypes.h"

#ifdef _WIN32
class CDC;
#endif

struct GradientBand {
    COLORREF colour;
    int length; // pixels
};

typedef CArray<GradientBand, const GradientBand&> CGradientBandList;

// What painting needs of a device.
class CGradientCanvas {
public:
    virtual ~CGradientCanvas() = default;
    virtual BOOL IsPaletteDevice() const = 0;
    virtual int GetColorBits() const = 0; // bits per pixel times planes
    virtual void FillBand(const CRect& rect, COLORREF colour) = 0;
};

class CGradient {
public:
    enum {
        DIRECTION_LEFT_TO_RIGHT = 0,
        DIRECTION_RIGHT_TO_LEFT = 1,
        DIRECTION_TOP_TO_BOTTOM = 2,
        DIRECTION_BOTTOM_TO_TOP = 3,
    };
    static const UINT UNLIMITED = 0xFFFFFFFFu;
    static const UINT PALETTE_BAND_LIMIT = 236;

    CGradient();
    virtual ~CGradient() = default;

    // count COLORREFs follow; FALSE (stops unchanged) for a count below 1 or
    // when memory runs out.
    BOOL SetColors(int count, ...);
    int GetColorCount() const { return static_cast<int>(m_colors.GetSize()); }

#ifdef _WIN32
    // Paints the part [start, end) of the rectangle's length (end -1: all of
    // it), rotated by rotation pixels. FALSE when memory runs out.
    BOOL Draw(CDC* pDC, CRect rect, int start = 0, int end = -1, int rotation = 0);
#endif
    // Draw's work on any device.
    BOOL Paint(CGradientCanvas& canvas, const CRect& rect, int start = 0, int end = -1, int rotation = 0);

    // The slice [start, end) of the rectangle along the direction, measured
    // from its starting edge; end -1 reaches the far edge.
    CRect CalcBandRect(const CRect& rect, int start, int end) const;

    // Band builders: each appends to list, in painting order, the bands of
    // [start, end) (end -1: the whole length); FALSE when memory runs out.
    virtual BOOL BuildBands(CGradientBandList& list, int rotation, int total, int start, int end, UINT limit);
    virtual BOOL BuildBandRange(CGradientBandList& list, int total, int start, int end, UINT limit);
    virtual BOOL BuildSegmentBands(CGradientBandList& list, COLORREF colour1, COLORREF colour2, int length, int start, int end, UINT limit);

    int m_nDirection;

protected:
    CDWordArray m_colors;
    CArray<double, double> m_shares; // per segment, percent of the length
};
