// CFrameWnd: a top-level window that holds a client pane (the child with id
// AFX_IDW_PANE_FIRST: a view, or a splitter of views) and dialog bars above
// it. LoadFrame makes it from one resource id: the caption is the first line
// of that string resource, the menu and the icon are those resources when
// they exist. WM_CREATE runs OnCreateClient with the creation context, then
// RecalcLayout, which also runs on every WM_SIZE. InitialUpdateFrame sends
// WM_INITIALUPDATE to every window below the frame and shows it.
//
// Commands that reach the frame (OnCmdMsg) go to the active view first, then
// to the frame's own map, then to the application. WM_CLOSE destroys the
// window; a frame deletes itself after its window is gone (PostNcDestroy).
#pragma once

#include "afx/AfxCreateContext.h"
#include "afx/AfxWnd.h"

// With this style the caption is "<document title> - <frame title>".
#define FWS_ADDTOTITLE 0x00008000L

class CDocument;
class CView;

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd() = default;

    // FALSE, the object untouched, when the window cannot be made or its
    // WM_CREATE fails (OnCreateClient answering FALSE).
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
        CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);

    // Dialog bars (CDialogBar, CBRS_ALIGN_TOP) at the top, in child order,
    // each as high as its template; the pane AFX_IDW_PANE_FIRST gets the rest.
    virtual void RecalcLayout();
    // -1: shows a hidden frame normally, restores a minimised one.
    virtual void ActivateFrame(int nCmdShow = -1);
    // Makes the pane AFX_IDW_PANE_FIRST (or, before it, the pane with the same
    // id inside it) the active view when there is none; with bMakeVisible,
    // sends WM_INITIALUPDATE below the frame and activates it (the main
    // window with the application's m_nCmdShow, once).
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);

    // Null when there is none or its window is gone.
    CView* GetActiveView() const;
    void SetActiveView(CView* pViewNew);
    CDocument* GetActiveDocument() const;

    const CString& GetTitle() const { return m_strTitle; }
    void SetTitle(LPCSTR lpszTitle) { m_strTitle = lpszTitle; }

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    // The default makes one view of pContext->m_pNewViewClass as the pane
    // AFX_IDW_PANE_FIRST (and is content without a class); FALSE ends the creation.
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    // A view of the context's class as the child nID; null when it cannot be made.
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    // With FWS_ADDTOTITLE, the caption from the titles; without it, left alone.
    virtual void OnUpdateFrameTitle();
    void PostNcDestroy() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    CString m_strTitle;
    HMENU m_hMenuDefault = nullptr; // the resource menu, destroyed with the frame also when taken off

private:
    CView* m_pViewActive = nullptr;
    HWND m_hWndViewActive = nullptr;
};

namespace afx {
// Field nField (0-based, separated by '\n') of the string resource nID;
// empty when there is no such resource or field.
CString ResourceStringField(UINT nID, int nField);
} // namespace afx
