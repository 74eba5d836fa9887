/*
 * Ties a view's window to its document and turns window messages into the virtual calls OnDraw and
 * OnInitialUpdate.
 */
#include "afx/AfxView.h"

#include "afx/AfxCreateContext.h"
#include "afx/AfxDocument.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_MESSAGE(WM_INITIALUPDATE, HandleInitialUpdate)
END_MESSAGE_MAP()

CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

int CView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (Default() == -1)
        return -1;
    const CCreateContext* context = static_cast<const CCreateContext*>(lpCreateStruct->lpCreateParams);
    // Without a context or a document the view joins nothing, and creation still succeeds.
    if (context && context->m_pCurrentDoc)
        context->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnPaint()
{
    CPaintDC dc(this);
    OnDraw(&dc);
}

LRESULT CView::HandleInitialUpdate(WPARAM, LPARAM)
{
    OnInitialUpdate();
    return 0;
}

void CView::OnInitialUpdate() {}

// Not reached when creation fails, so the creator still owns the object then.
void CView::PostNcDestroy() { delete this; }
