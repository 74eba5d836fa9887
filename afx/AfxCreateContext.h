// CCreateContext: what a frame and its views are made from. The document
// template fills it for LoadFrame; the frame hands it to OnCreateClient and on
// to each view it creates, which joins the document in its WM_CREATE.
#pragma once

#include "afx/AfxObject.h"

class CDocument;
class CFrameWnd;
class CSingleDocTemplate;

struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr; // the view the frame's default OnCreateClient makes
    CDocument* m_pCurrentDoc = nullptr;
    CSingleDocTemplate* m_pNewDocTemplate = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};
