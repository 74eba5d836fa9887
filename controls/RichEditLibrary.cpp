/*
 * Keeps one load of the library in a file-level holder, whose destructor frees it at process exit;
 * later calls reuse the handle.
 */
#include "controls/RichEditLibrary.h"

#include "afx/AfxRichEditCtrl.h"

namespace {
CRichEditLibrary g_richEditLibrary;
}

CRichEditLibrary::~CRichEditLibrary()
{
    if (m_hModule)
        ::FreeLibrary(m_hModule);
}

BOOL InitRichEdit20()
{
    if (!AfxInitRichEdit())
        return FALSE;
    if (!g_richEditLibrary.m_hModule)
        g_richEditLibrary.m_hModule = ::LoadLibraryA("RICHED20.DLL");
    return g_richEditLibrary.m_hModule != nullptr;
}
