/*
 * Serves a block of memory as a read-only ISequentialStream: Read copies from m_data and moves it
 * forward, and Write is refused.
 */
#include "foundation/MemoryReadStream.h"

#include <cstring>

HRESULT STDMETHODCALLTYPE CMemoryReadStream::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (!IsEqualIID(iid, IID_ISequentialStream)) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    *object = static_cast<ISequentialStream*>(this);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CMemoryReadStream::Read(void* buffer, ULONG count, ULONG* done)
{
    // A request past the end is shortened to m_left; once nothing is left, Read still returns S_OK
    // with *done set to 0.
    const ULONG n = count < m_left ? count : m_left;
    if (n) {
        std::memcpy(buffer, m_data, n);
        m_data += n;
        m_left -= n;
    }
    if (!done)
        return S_FALSE;
    *done = n;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CMemoryReadStream::Write(const void*, ULONG, ULONG* done)
{
    if (done)
        *done = 0;
    return E_ACCESSDENIED;
}
