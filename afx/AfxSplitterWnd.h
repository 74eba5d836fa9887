// CSplitterWnd: a static splitter, a grid of panes (at most 16 x 16, at least
// two) with bars between them that the user drags to resize the panes.
//
// The panes are children with the ids IdFromRowCol(row, col), made by
// CreateView from a run-time class (a pane made so deletes itself in
// PostNcDestroy, as views do) or created by the caller with that id (a nested
// splitter). Each row and column keeps its layout data: minimum, ideal and
// current size. The layout pass is the derived class's (RecalcLayout); it
// runs when the splitter is sized and after a bar is dragged. Drawing goes
// through OnDrawSplitter for each bar and each pane's border, so a derived
// class can change the look. Shared scroll bars and dynamic splitting are not
// part of this layer.
#pragma once

#include "afx/AfxWnd.h"

class CSplitterWnd : public CWnd {
    DECLARE_DYNAMIC(CSplitterWnd)
public:
    enum { MAX_PANES_PER_SIDE = 16 };
    enum ESplitType { splitBox, splitBar, splitIntersection, splitBorder };
    // HitTest answers: noHit, or bar n (0-based) of the rows (a horizontal
    // bar, dragged up and down) or of the columns.
    enum { noHit = 0, vSplitterBar1 = 101, vSplitterBar15 = 115, hSplitterBar1 = 201, hSplitterBar15 = 215 };

    struct CRowColInfo {
        int nMinSize;   // below it the pane is hidden
        int nIdealSize; // what the user or the creator asked for
        int nCurSize;   // what the last layout gave
    };

    CSplitterWnd();

    // FALSE for a grid outside 1..16 a side or of a single pane, a style with
    // scroll bars, a missing parent, or a splitter that exists already.
    BOOL CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle = WS_CHILD | WS_VISIBLE,
        UINT nID = AFX_IDW_PANE_FIRST);
    // Makes the pane (row, col) from pViewClass (a CWnd class) at sizeInit,
    // which also becomes the ideal width of its column and height of its row.
    // FALSE, with nothing kept, for a bad cell, a cell that has a pane, a
    // class that cannot be made, or a window that cannot be created.
    virtual BOOL CreateView(int row, int col, const CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext);

    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    int IdFromRowCol(int row, int col) const { return AFX_IDW_PANE_FIRST + row * MAX_PANES_PER_SIDE + col; }
    // Null when the pane does not exist (yet).
    CWnd* GetPane(int row, int col) const;
    // Out-of-range rows and columns are ignored (and read as 0).
    void GetRowInfo(int row, int& cyCur, int& cyMin) const;
    void SetRowInfo(int row, int cyIdeal, int cyMin);
    void GetColumnInfo(int col, int& cxCur, int& cxMin) const;
    void SetColumnInfo(int col, int cxIdeal, int cxMin);

    // Sizes the rows and columns and moves the panes.
    virtual void RecalcLayout() = 0;
    // The client area less the outer border.
    void GetInsideRect(CRect& rect) const;
    int HitTest(CPoint pt) const;

    // Draws what WM_PAINT draws, on any DC: the bars, then every pane's border.
    void DrawSplitter(CDC* pDC);

protected:
    // Draws one part; a null DC only invalidates the rectangle.
    virtual void OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect);
    // Shows or hides the tracker (an inverting pattern) while a bar is dragged.
    virtual void OnInvertTracker(const CRect& rect);
    // Each bar from one edge of the client area to the other; bars starting
    // past cxInside (cyInside) are left out.
    void DrawAllSplitBars(CDC* pDC, int cxInside, int cyInside);

    void StartTracking(int ht);
    void StopTracking(BOOL bAccept);
    // A bar dropped at y (x): the ideal size of the row (column) before it,
    // 0 (hidden) when that is below its minimum.
    void TrackRowSize(int y, int row);
    void TrackColumnSize(int x, int col);
    // The tracker of bar ht, and the limits it may move in.
    void GetHitRect(int ht, CRect& rectHit);
    void SetSplitCursor(int ht);

    afx_msg void OnPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnCancelMode();
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    DECLARE_MESSAGE_MAP()

    BOOL IsCell(int row, int col) const { return row >= 0 && row < m_nRows && col >= 0 && col < m_nCols; }

    int m_nRows = 0;
    int m_nCols = 0;
    CRowColInfo m_rowInfo[MAX_PANES_PER_SIDE];
    CRowColInfo m_colInfo[MAX_PANES_PER_SIDE];

    int m_cxSplitter;     // width of a column bar as drawn
    int m_cySplitter;
    int m_cxSplitterGap;  // space between two panes
    int m_cySplitterGap;
    int m_cxBorderShare;  // space between a bar and its panes
    int m_cyBorderShare;
    int m_cxBorder;       // outer border inside the client area
    int m_cyBorder;

private:
    BOOL IsRowBar(int ht) const { return ht >= vSplitterBar1 && ht < vSplitterBar1 + m_nRows - 1; }
    BOOL IsColumnBar(int ht) const { return ht >= hSplitterBar1 && ht < hSplitterBar1 + m_nCols - 1; }

    BOOL m_bTracking = FALSE;
    int m_htTrack = noHit;
    CPoint m_ptTrackOffset;
    CRect m_rectLimit;
    CRect m_rectTracker;
};
