/*
 * Builds a document, its frame and its view from run-time classes, and takes them down again when
 * a step fails. OpenNewDocument drives the steps in order. m_pOnlyDoc marks the template as
 * occupied until the document's destructor clears it through RemoveDocument.
 */
#include "afx/AfxDocTemplate.h"

#include "afx/AfxDocument.h"
#include "afx/AfxFrameWnd.h"
#include "afx/AfxWinApp.h"

IMPLEMENT_DYNAMIC(CSingleDocTemplate, CCmdTarget)

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
    const CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass)
{
}

CSingleDocTemplate::~CSingleDocTemplate()
{
    // The back pointer is cut first, so the document's destructor does not call into a template
    // that is being destroyed.
    if (m_pOnlyDoc) {
        m_pOnlyDoc->m_pDocTemplate = nullptr;
        delete m_pOnlyDoc;
    }
}

void CSingleDocTemplate::RemoveDocument(CDocument* pDoc)
{
    if (m_pOnlyDoc == pDoc)
        m_pOnlyDoc = nullptr;
}

CDocument* CSingleDocTemplate::CreateNewDocument()
{
    if (!m_pDocClass || !m_pDocClass->IsDerivedFrom(RUNTIME_CLASS(CDocument)))
        return nullptr;
    CDocument* doc = static_cast<CDocument*>(m_pDocClass->CreateObject());
    if (!doc)
        return nullptr;
    doc->m_pDocTemplate = this;
    m_pOnlyDoc = doc;
    const CString title = afx::ResourceStringField(m_nIDResource, 1);
    doc->SetTitle(title.IsEmpty() ? "Untitled" : title.GetString());
    return doc;
}

CFrameWnd* CSingleDocTemplate::CreateNewFrame(CDocument* pDoc)
{
    if (!m_pFrameClass || !m_pFrameClass->IsDerivedFrom(RUNTIME_CLASS(CFrameWnd)))
        return nullptr;
    CFrameWnd* frame = static_cast<CFrameWnd*>(m_pFrameClass->CreateObject());
    if (!frame)
        return nullptr;
    CCreateContext context;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewDocTemplate = this;
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) {
        delete frame;
        return nullptr;
    }
    return frame;
}

CDocument* CSingleDocTemplate::OpenNewDocument(BOOL bMakeVisible)
{
    if (m_pOnlyDoc)
        return nullptr;
    CDocument* doc = CreateNewDocument();
    if (!doc)
        return nullptr;
    // Views that go while the frame is being made must not take the document with them.
    const BOOL autoDelete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = FALSE;
    CFrameWnd* frame = CreateNewFrame(doc);
    if (!frame || !doc->OnNewDocument()) {
        // The frame goes first, so its views leave a document that still exists. With
        // m_bAutoDelete off, their leaving does not delete it, and it is deleted once, here.
        if (frame)
            frame->DestroyWindow();
        delete doc;
        return nullptr;
    }
    doc->m_bAutoDelete = autoDelete;
    CWinThread* thread = AfxGetThread();
    // This must precede InitialUpdateFrame, which uses the application's start-up show command
    // just for the main window.
    if (thread && !thread->m_pMainWnd)
        thread->m_pMainWnd = frame;
    frame->InitialUpdateFrame(doc, bMakeVisible);
    return doc;
}
