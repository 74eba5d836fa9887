/*
 * Keeps the links between a document and its views, and cuts them from whichever side goes first.
 */
#include "afx/AfxDocument.h"

#include "afx/AfxDocTemplate.h"
#include "afx/AfxView.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

CDocument::~CDocument()
{
    for (INT_PTR i = 0; i < m_views.GetSize(); ++i)
        m_views[i]->m_pDocument = nullptr;
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

BOOL CDocument::OnNewDocument() { return TRUE; }

BOOL CDocument::AddView(CView* pView)
{
    if (!pView || pView->m_pDocument || m_views.Add(pView) < 0)
        return FALSE;
    pView->m_pDocument = this;
    return TRUE;
}

void CDocument::RemoveView(CView* pView)
{
    for (INT_PTR i = 0; i < m_views.GetSize(); ++i) {
        if (m_views[i] != pView)
            continue;
        // Both links are cut before the document may delete itself. After the last view has left,
        // a caller must not use it.
        m_views.RemoveAt(i);
        pView->m_pDocument = nullptr;
        if (m_views.IsEmpty() && m_bAutoDelete)
            delete this;
        return;
    }
}
