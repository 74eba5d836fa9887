// A read stream over a memory block that the caller keeps alive. It lives on
// the stack: AddRef and Release do nothing, and Write is refused.
#pragma once

#include "foundation/SequentialStream.h"

class CMemoryReadStream : public ISequentialStream {
public:
    CMemoryReadStream(const BYTE* data, DWORD length) : m_data(data), m_left(data ? length : 0) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    // Copies up to count bytes and advances; S_FALSE when done is null.
    HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG count, ULONG* done) override;
    HRESULT STDMETHODCALLTYPE Write(const void* buffer, ULONG count, ULONG* done) override;

private:
    const BYTE* m_data;
    DWORD m_left;
};
