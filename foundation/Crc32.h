// CRC-32 of IEEE 802.3 and zlib (reflected 0xEDB88320, initial 0xFFFFFFFF,
// final complement), with a worker-thread variant that reports progress to a
// progress bar.
#pragma once

#include "afx/afxtypes.h"

// Posted to the progress window's parent when the worker has finished:
// wParam the worker thread's handle, lParam the CRC.
const UINT WM_CRC32_DONE = 0xADB1;

class CCrc32 {
public:
    CCrc32() { BuildTable(); }
    void BuildTable();
    void Update(const BYTE* data, DWORD length, DWORD* crc) const;

    // null data or length 0: 0. Without a valid progress window the CRC itself.
    // With one (Win32 only), the handle of a worker thread that computes it and
    // posts WM_CRC32_DONE; 0 when the thread cannot be started.
    DWORD_PTR Compute(const BYTE* data, DWORD length, HWND progress = nullptr);

private:
#ifdef _WIN32
    DWORD_PTR StartWorker(const BYTE* data, DWORD length, HWND progress);
#endif
    DWORD m_table[256];
};
