/*
 * Turns the names and scores of the chairs into display text, moving the seated chairs to the
 * front of the row array.
 */
#include "game/ResultRows.h"

CString FormatResultScore(int nScore)
{
    CString text;
    // 5 becomes " 5", -5 stays "-5" and 0 gets no space.
    text.Format(nScore > 0 ? " %d" : "%d", nScore);
    return text;
}

int BuildResultRows(const CString (&names)[RILO_SEATS], const int (&scores)[RILO_SEATS], ResultRow (&rows)[RILO_SEATS])
{
    int count = 0;
    for (int chair = 0; chair < RILO_SEATS; ++chair) {
        if (names[chair].IsEmpty())
            continue;
        rows[count].strName = names[chair];
        rows[count].strScore = FormatResultScore(scores[chair]);
        ++count;
    }
    // Clears what an earlier use of the array may have left behind the last row.
    for (int i = count; i < RILO_SEATS; ++i)
        rows[i] = ResultRow();
    return count;
}
