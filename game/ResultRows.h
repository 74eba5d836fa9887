// The rows of the round's result list: one per chair with a seated name, in
// chair order and without gaps; a score above 0 gets one leading space, so
// that it lines up with the minus sign of a loss.
#pragma once

#include "afx/AfxString.h"
#include "game/RiloRecords.h"

struct ResultRow {
    CString strName;
    CString strScore;
};

CString FormatResultScore(int nScore);

// The rows' count.
int BuildResultRows(const CString (&names)[RILO_SEATS], const int (&scores)[RILO_SEATS], ResultRow (&rows)[RILO_SEATS]);
