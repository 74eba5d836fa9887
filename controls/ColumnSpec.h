// ColumnSpec: the columns of a report list as one text of '|'-separated
// fields, read as triples name|width|format in display order. A trailing
// '|' is allowed, fields after the last full triple are ignored, and at most
// 1024 fields are read (341 columns). The text is data: whatever it holds,
// the columns that can be read are built and nothing past its end is read.
// Portable.
#pragma once

#include "afx/AfxArray.h"
#include "afx/AfxString.h"

struct ColumnSpecEntry {
    CString name; // the title, shown as it stands
    int width;    // pixels
    int format;   // an LVCFMT_ value; 0 is left aligned
};

class CColumnSpec {
public:
    enum { MAX_FIELDS = 1024 };

    // Reads the triples of spec (null reads as empty); FALSE only when memory
    // ran out, with the columns read so far kept.
    BOOL Parse(LPCSTR spec);

    int GetCount() const { return static_cast<int>(m_columns.GetSize()); }
    const ColumnSpecEntry& GetAt(int i) const { return m_columns.GetAt(i); }

    // A width or format field as atoi reads it (blanks, a sign, digits), held
    // to the int range instead of overflowing.
    static int ReadNumber(LPCSTR field);

private:
    CArray<ColumnSpecEntry> m_columns;
};
