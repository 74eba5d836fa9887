// The CRC worker thread with its progress posts (Win32 only).
#include "foundation/Crc32.h"

#include <commctrl.h>

#include <cstring>
#include <new>

namespace {
const DWORD kPiece = 102400;

// The worker owns the job and its data and frees both at its end. table points to the CCrc32 that
// started it, which must outlive the thread.
struct CrcJob {
    const CCrc32* table;
    char fileName[260]; // always empty: the job works on memory
    BYTE* data;
    DWORD length;
    HWND progress;
    HANDLE thread;
};

DWORD WINAPI CrcWorker(LPVOID parameter)
{
    CrcJob* job = static_cast<CrcJob*>(parameter);
    if (IsWindow(job->progress)) {
        PostMessageA(job->progress, PBM_SETPOS, 0, 0);
        PostMessageA(job->progress, PBM_SETRANGE32, 0, 100);
    }
    DWORD crc = 0xFFFFFFFF;
    for (DWORD start = 0; start < job->length; start += kPiece) {
        // The last piece is whatever remains: 250000 bytes split into 102400, 102400 and 45200.
        const DWORD n = job->length - start < kPiece ? job->length - start : kPiece;
        job->table->Update(job->data + start, n, &crc);
        if (IsWindow(job->progress)) {
            // 64-bit, so that a large block cannot overflow the percentage.
            const WPARAM percent = static_cast<WPARAM>(static_cast<unsigned long long>(start) * 100 / job->length);
            // The percentage is taken from the piece's start, so 250000 bytes post 0, 40 and 81,
            // and 100 is not reached.
            PostMessageA(job->progress, PBM_SETPOS, percent, 0);
        }
    }
    crc = ~crc;
    // The thread handle is not closed here, so it is still open for the receiver.
    if (IsWindow(job->progress))
        PostMessageA(GetParent(job->progress), WM_CRC32_DONE, reinterpret_cast<WPARAM>(job->thread), static_cast<LPARAM>(crc));
    delete[] job->data;
    delete job;
    return crc;
}
}

DWORD_PTR CCrc32::StartWorker(const BYTE* data, DWORD length, HWND progress)
{
    CrcJob* job = new (std::nothrow) CrcJob{};
    BYTE* copy = new (std::nothrow) BYTE[length];
    // Either allocation may have failed alone; deleting the null one does nothing.
    if (!job || !copy) {
        delete job;
        delete[] copy;
        return 0;
    }
    // The worker reads its own copy, so the caller may release data once this returns.
    std::memcpy(copy, data, length);
    job->table = this;
    job->data = copy;
    job->length = length;
    job->progress = progress;
    // Created suspended so that job->thread is stored before the worker reads it.
    job->thread = CreateThread(nullptr, 0, CrcWorker, job, CREATE_SUSPENDED, nullptr);
    if (!job->thread) {
        delete[] copy;
        delete job;
        return 0;
    }
    // Taken out first: once resumed, the worker may delete the job at any moment.
    HANDLE thread = job->thread;
    ResumeThread(thread);
    return reinterpret_cast<DWORD_PTR>(thread);
}
