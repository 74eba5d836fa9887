// CGameDoc: the document of the single-document template. It holds nothing;
// the panes the user sees are the main frame's splitter panes.
#pragma once

#include "afx/AfxDocument.h"

class CGameDoc : public CDocument {
    DECLARE_DYNCREATE(CGameDoc)
public:
    CGameDoc() = default;
};
