// The process's hold on the Rich Edit 2.0 library, which the chat control's
// window class ("RichEdit20A") lives in.
#pragma once

#include <windows.h>

class CRichEditLibrary {
public:
    CRichEditLibrary() = default;
    ~CRichEditLibrary();
    CRichEditLibrary(const CRichEditLibrary&) = delete;
    CRichEditLibrary& operator=(const CRichEditLibrary&) = delete;

    HMODULE m_hModule = nullptr; // "RICHED20.DLL", null until loaded
};

// AfxInitRichEdit, then Rich Edit 2.0 once per process (again after a failed
// load); TRUE when the library is loaded.
BOOL InitRichEdit20();
