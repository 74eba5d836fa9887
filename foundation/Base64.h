// Base64 of RFC 4648 (standard alphabet, '=' padding). The text form breaks
// lines after every 72 characters; the byte form has no line breaks.
#pragma once

#include "afx/AfxArray.h"
#include "afx/AfxString.h"

class CBase64 {
public:
    CBase64() = default;
    virtual void BuildDecodeTable();
    virtual ~CBase64() = default;
    virtual BOOL Decode(const CString& text, CByteArray& out);
    virtual BOOL Decode(const CByteArray& text, CByteArray& out);
    virtual BOOL Encode(const CByteArray& bytes, CString& out);
    virtual BOOL Encode(const CByteArray& bytes, CByteArray& out);

private:
    BOOL DecodeBytes(const BYTE* text, INT_PTR length, CByteArray& out);

    enum : BYTE { kSkip = 254, kInvalid = 255 };
    BYTE m_decode[256] = {};
    bool m_built = false;
};
