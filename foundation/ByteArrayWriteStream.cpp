/*
 * Implements the writing half of a sequential stream over an array that the caller owns and must
 * keep alive. Write checks the limit, grows the array and only then copies, reporting zero bytes
 * done until the copy is made.
 */
#include "foundation/ByteArrayWriteStream.h"

#include <cstdint>
#include <cstring>

HRESULT STDMETHODCALLTYPE CByteArrayWriteStream::QueryInterface(REFIID iid, void** object)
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

HRESULT STDMETHODCALLTYPE CByteArrayWriteStream::Read(void*, ULONG, ULONG* done)
{
    if (done)
        *done = 0;
    return E_ACCESSDENIED;
}

HRESULT STDMETHODCALLTYPE CByteArrayWriteStream::Write(const void* buffer, ULONG count, ULONG* done)
{
    if (done)
        *done = 0;
    const DWORD length = static_cast<DWORD>(m_array.GetSize());
    // Testing count first keeps the subtraction from wrapping. With limit 100, length 90 and count
    // 20, 90 > 80 refuses the write.
    if (count > m_limit || length > m_limit - count)
        return STG_E_MEDIUMFULL;
    if (count == 0)
        return S_OK;
    const unsigned long long total = static_cast<unsigned long long>(length) + count;
    if (total > static_cast<unsigned long long>(PTRDIFF_MAX) || !m_array.SetSize(static_cast<INT_PTR>(total)))
        return E_OUTOFMEMORY;
    std::memcpy(m_array.GetData() + length, buffer, count);
    if (done)
        *done = count;
    return S_OK;
}
