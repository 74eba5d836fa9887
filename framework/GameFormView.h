// CGameFormView: the base of every pane of the client's window. A pane paints
// every pixel itself (the base never erases), covers one extra pixel on each
// side of its splitter cell so no cell border shows, and remembers its last
// non-zero client size. The memory DC and bitmap are a drawing buffer that a
// derived pane may create.
#pragma once

#include "afx/AfxDC.h"
#include "afx/AfxFormView.h"
#include "afx/AfxGdiObject.h"

class CGameApp;

class CGameFormView : public CFormView {
    DECLARE_DYNAMIC(CGameFormView)
public:
    // Hiding tells the skin library first that the window goes away.
    virtual BOOL ShowView(BOOL bShow);
    // Invalidates the whole client area and repaints at once.
    virtual void Refresh();
    virtual CGameApp* GetApp();

    int GetClientWidth() const { return m_nClientWidth; }
    int GetClientHeight() const { return m_nClientHeight; }

    // The placement rule of WM_WINDOWPOSCHANGING: one pixel more on each side.
    static void GrowByOnePixel(WINDOWPOS* pPos);

protected:
    explicit CGameFormView(UINT nIDTemplate) : CFormView(nIDTemplate) {}

    void DoDataExchange(CDataExchange* pDX) override {}
    // Stores the size and answers TRUE when it is a real change: FALSE for a
    // zero width or height (a minimised frame) or the stored size. Derived
    // panes call it first from their own size handler.
    BOOL UpdateClientSize(int cx, int cy);

    afx_msg void OnWindowPosChanging(WINDOWPOS* pPos);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    int m_nClientWidth = 0;
    int m_nClientHeight = 0;
    CDC m_memDC;
    CBitmap m_memBitmap;
};
