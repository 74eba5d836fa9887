// Windows for the tests of the game's list and splitter: hosts on one
// top-level stage that log the notifications of their children, a list with
// access to its header and locks, and splitters with panes made from
// run-time classes.
#pragma once

#include "controls/GameListCtrl.h"
#include "controls/GameSplitterWnd.h"
#include "tests/afx/AfxTestSupport.h"
#include "tests/support/Screenshot.h"

#include <doctest.h>

#include <string>

// The one top-level window of the tests, shown at the screen's top left for
// as long as the process runs. Under Wine on a display other than the one its
// desktop process runs on, creating a top-level window after another one was
// destroyed can end the process with an X error (BadWindow), so the tests'
// windows are its children.
inline HWND Stage()
{
    static CWnd* stage = [] {
        CWnd* w = new CWnd;
        REQUIRE(w->CreateEx(0, nullptr, "stage", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1000, 760, nullptr, nullptr));
        return w;
    }();
    return stage->m_hWnd;
}

// A window on the stage; logs LVN_ITEMCHANGED as "item <n> <old state> -> <new state>".
class CHostWnd : public CWnd {
public:
    CMessageLog log;
    BOOL Make(int x, int y, int width, int height)
    {
        return CreateEx(0, nullptr, "host", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, x, y, width, height, Stage(), nullptr);
    }

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        const NMLISTVIEW* n = reinterpret_cast<const NMLISTVIEW*>(lParam);
        if (n->hdr.code == LVN_ITEMCHANGED && (n->uChanged & LVIF_STATE))
            log.Add("item " + std::to_string(n->iItem) + " " + std::to_string(n->uOldState) + " -> "
                + std::to_string(n->uNewState));
        return CWnd::OnNotify(wParam, lParam, pResult);
    }
};

// The list with its protected parts in reach.
class CProbeList : public CGameListCtrl {
public:
    CGameHeaderCtrl& Header() { return m_header; }
    void Lock(int nCol, int value) { m_nColumnLocks[nCol] = value; }
};

// Sets the sort column of any CGameHeaderCtrl, the list's member among them.
struct CHeaderSort : CGameHeaderCtrl {
    static void Set(CGameHeaderCtrl& header, int column, BOOL ascending)
    {
        header.*(&CHeaderSort::m_nSortColumn) = column;
        header.*(&CHeaderSort::m_bSortAscending) = ascending;
    }
};

const UINT kListId = 1;
const DWORD kListStyle = WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS;

// ---- splitter panes

// Live pane objects: a pane deletes itself when its window goes.
inline int& LivePanes()
{
    static int count = 0;
    return count;
}

class CPane : public CWnd {
    DECLARE_DYNCREATE(CPane)
public:
    CPane() { ++LivePanes(); }
    ~CPane() override { --LivePanes(); }

protected:
    void PostNcDestroy() override { delete this; }
};

class CEdgePane : public CPane {
    DECLARE_DYNCREATE(CEdgePane)
protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override
    {
        cs.dwExStyle |= WS_EX_CLIENTEDGE;
        return TRUE;
    }
};

// Its window refuses to be created.
class CRefusingPane : public CPane {
    DECLARE_DYNCREATE(CRefusingPane)
protected:
    afx_msg int OnCreate(LPCREATESTRUCT) { return -1; }
    DECLARE_MESSAGE_MAP()
};

// The splitter with its drawing hook in reach.
class CProbeSplitter : public CGameSplitterWnd {
public:
    using CGameSplitterWnd::OnDrawSplitter;
    COLORREF BarColour() const { return m_crBar; }
};

// A window's rectangle in its parent's client coordinates.
inline CRect RectInParent(HWND window)
{
    CRect r;
    ::GetWindowRect(window, &r);
    ::MapWindowPoints(nullptr, ::GetParent(window), reinterpret_cast<LPPOINT>(&r), 2);
    return r;
}

inline CRect PaneRect(const CSplitterWnd& splitter, int row, int col)
{
    CWnd* pane = splitter.GetPane(row, col);
    REQUIRE(pane);
    return RectInParent(pane->m_hWnd);
}

// The client's layout: the table pane beside a column of four rows, both
// splitters of the game's class, on a host of the given size.
struct CLayoutFixture {
    CHostWnd host;
    CProbeSplitter outer;
    CProbeSplitter right;

    CLayoutFixture(int width, int height, int x = 40, int y = 40)
    {
        REQUIRE(host.Make(x, y, width, height));
        REQUIRE(outer.CreateStatic(&host, 1, 2));
        REQUIRE(outer.CreateView(0, 0, RUNTIME_CLASS(CEdgePane), CSize(200, 0), nullptr));
        REQUIRE(right.CreateStatic(&outer, 4, 1, WS_CHILD | WS_VISIBLE, outer.IdFromRowCol(0, 1)));
        REQUIRE(right.CreateView(0, 0, RUNTIME_CLASS(CPane), CSize(0, 50), nullptr));
        REQUIRE(right.CreateView(1, 0, RUNTIME_CLASS(CEdgePane), CSize(0, 160), nullptr));
        REQUIRE(right.CreateView(2, 0, RUNTIME_CLASS(CPane), CSize(0, 120), nullptr));
        REQUIRE(right.CreateView(3, 0, RUNTIME_CLASS(CEdgePane), CSize(0, 0), nullptr));
        outer.MoveWindow(0, 0, width, height);
        PumpPending(1000);
    }
    POINT ScreenPoint(int x, int y) const
    {
        POINT p = {x, y};
        outer.ClientToScreen(&p);
        return p;
    }
};
