// CSingleDocTemplate: makes the application's one document with its frame
// and views from three run-time classes and a resource id (the frame's
// caption, menu and icon; the second line of that string resource is the
// document's title, "Untitled" without it). Documents are never opened from
// files: a new one is always empty.
#pragma once

#include "afx/AfxCmdTarget.h"
#include "afx/AfxString.h"

class CDocument;
class CFrameWnd;

class CSingleDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CSingleDocTemplate)
public:
    CSingleDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
        const CRuntimeClass* pViewClass);
    ~CSingleDocTemplate() override;
    CSingleDocTemplate(const CSingleDocTemplate&) = delete;
    CSingleDocTemplate& operator=(const CSingleDocTemplate&) = delete;

    // A new document, its frame (LoadFrame with the resource id and the view
    // class in the context), OnNewDocument, then the frame's
    // InitialUpdateFrame. The frame becomes the thread's main window when it
    // has none. Null, with nothing left behind, when a step fails or the
    // template has its document already.
    virtual CDocument* OpenNewDocument(BOOL bMakeVisible = TRUE);

    CDocument* GetDocument() const { return m_pOnlyDoc; }
    UINT GetResourceID() const { return m_nIDResource; }

protected:
    CDocument* CreateNewDocument();
    CFrameWnd* CreateNewFrame(CDocument* pDoc);

    UINT m_nIDResource;
    const CRuntimeClass* m_pDocClass;
    const CRuntimeClass* m_pFrameClass;
    const CRuntimeClass* m_pViewClass;

private:
    friend class CDocument;
    void RemoveDocument(CDocument* pDoc);
    CDocument* m_pOnlyDoc = nullptr;
};
