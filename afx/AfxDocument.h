// CDocument: what the views of a frame show. Documents here hold no data of
// the layer's own and are never read from or written to files: a document
// template makes one with OnNewDocument. A document knows its views and, when
// the last of them goes, deletes itself (m_bAutoDelete).
#pragma once

#include "afx/AfxArray.h"
#include "afx/AfxCmdTarget.h"
#include "afx/AfxString.h"

class CSingleDocTemplate;
class CView;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    ~CDocument() override;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    BOOL m_bAutoDelete = TRUE;

    // Prepares a new, empty document; FALSE stops its creation.
    virtual BOOL OnNewDocument();

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCSTR lpszTitle) { m_strTitle = lpszTitle; }
    CSingleDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    // Views join in their WM_CREATE and leave when they are deleted.
    BOOL AddView(CView* pView);
    void RemoveView(CView* pView);
    INT_PTR GetViewCount() const { return m_views.GetSize(); }
    CView* GetView(INT_PTR nIndex) const { return m_views.GetAt(nIndex); }

protected:
    CDocument() = default;

private:
    friend class CSingleDocTemplate;
    CString m_strTitle;
    CSingleDocTemplate* m_pDocTemplate = nullptr;
    CArray<CView*, CView*> m_views;
};
