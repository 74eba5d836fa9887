// A write stream that appends to a byte array, up to a limit. It lives on the
// stack: AddRef and Release do nothing, and Read is refused.
#pragma once

#include "afx/AfxArray.h"
#include "foundation/SequentialStream.h"

class CByteArrayWriteStream : public ISequentialStream {
public:
    // A write that would make the array longer than limit is refused whole.
    explicit CByteArrayWriteStream(CByteArray& array, DWORD limit = 0xFFFFFFFFu) : m_array(array), m_limit(limit) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG count, ULONG* done) override;
    // Appends all count bytes or none: STG_E_MEDIUMFULL past the limit,
    // E_OUTOFMEMORY when the array cannot grow.
    HRESULT STDMETHODCALLTYPE Write(const void* buffer, ULONG count, ULONG* done) override;

private:
    CByteArray& m_array;
    DWORD m_limit;
};
