/*
 * Supplies the run-time class data and message map behind the splitter panes.
 */
#include "tests/controls/ListSplitterFixture.h"

IMPLEMENT_DYNCREATE(CPane, CWnd)
IMPLEMENT_DYNCREATE(CEdgePane, CPane)
IMPLEMENT_DYNCREATE(CRefusingPane, CPane)

BEGIN_MESSAGE_MAP(CRefusingPane, CPane)
    ON_WM_CREATE()
END_MESSAGE_MAP()
