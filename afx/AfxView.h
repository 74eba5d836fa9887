// CView: a child window of a frame that shows a document. Made with a
// CCreateContext (by the frame's OnCreateClient, a splitter's CreateView or
// the document template), it joins the context's document when it is created
// and leaves it when the object goes; views are made on the heap and delete
// themselves after their window is destroyed. The frame's InitialUpdateFrame
// sends each view WM_INITIALUPDATE, which runs OnInitialUpdate. Commands
// that reach the frame are offered to its active view first (CFrameWnd).
#pragma once

#include "afx/AfxWnd.h"

// Sent by CFrameWnd::InitialUpdateFrame to every window below the frame.
#define WM_INITIALUPDATE 0x0364

class CDocument;

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }

    virtual void OnInitialUpdate();

protected:
    CView() = default;

    // Paints the view; WM_PAINT calls it with the paint DC.
    virtual void OnDraw(CDC* pDC) = 0;
    void PostNcDestroy() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnPaint();
    afx_msg LRESULT HandleInitialUpdate(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    friend class CDocument;
    CDocument* m_pDocument = nullptr;
};
