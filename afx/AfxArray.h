// CArray and its common forms, shaped like the framework's collections.
// Growth that cannot be had is reported (SetSize FALSE, Add -1) instead of thrown.
#pragma once

#include "afx/AfxString.h"
#include "afx/afxtypes.h"

#include <new>
#include <vector>

// Wraps a std::vector behind signed INT_PTR indexes and turns std::bad_alloc into a return value,
// so callers test results instead of catching. The element accessors cast the index and go
// straight to the vector, so the index must lie in 0 to GetUpperBound(); InsertAt and RemoveAt
// test theirs. A pointer or reference to an element lasts only until a call that changes the size
// or replaces the contents.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray {
public:
    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_items.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    BOOL IsEmpty() const { return m_items.empty(); }
    // -1 for an empty array, so a loop that runs up to and including this bound does nothing then.
    INT_PTR GetUpperBound() const { return GetSize() - 1; }

    // Growing appends value-initialized elements, so numbers start at zero; shrinking destroys the
    // tail.
    BOOL SetSize(INT_PTR newSize)
    {
        if (newSize < 0)
            return FALSE;
        try {
            m_items.resize(static_cast<size_t>(newSize));
        } catch (const std::bad_alloc&) {
            return FALSE;
        }
        return TRUE;
    }
    void RemoveAll() { m_items.clear(); }

    TYPE& operator[](INT_PTR i) { return m_items[static_cast<size_t>(i)]; }
    const TYPE& operator[](INT_PTR i) const { return m_items[static_cast<size_t>(i)]; }
    TYPE& ElementAt(INT_PTR i) { return m_items[static_cast<size_t>(i)]; }
    const TYPE& GetAt(INT_PTR i) const { return m_items[static_cast<size_t>(i)]; }
    void SetAt(INT_PTR i, ARG_TYPE item) { m_items[static_cast<size_t>(i)] = item; }
    TYPE* GetData() { return m_items.empty() ? nullptr : m_items.data(); }
    const TYPE* GetData() const { return m_items.empty() ? nullptr : m_items.data(); }

    // Index of the new element, or -1 when memory runs out.
    INT_PTR Add(ARG_TYPE item)
    {
        try {
            m_items.push_back(item);
        } catch (const std::bad_alloc&) {
            return -1;
        }
        return GetSize() - 1;
    }
    // Index of the first appended element, or -1 when memory runs out.
    INT_PTR Append(const CArray& other)
    {
        // Taken before the insert: with 3 elements here and 2 in other, the result is 3 and the
        // new ones sit at 3 and 4.
        const INT_PTR first = GetSize();
        try {
            m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end());
        } catch (const std::bad_alloc&) {
            return -1;
        }
        return first;
    }
    BOOL Copy(const CArray& other)
    {
        try {
            m_items = other.m_items;
        } catch (const std::bad_alloc&) {
            return FALSE;
        }
        return TRUE;
    }
    BOOL InsertAt(INT_PTR i, ARG_TYPE item, INT_PTR count = 1)
    {
        if (i < 0 || count < 0)
            return FALSE;
        try {
            // An index past the end pads the gap first: inserting at 5 into 3 elements makes fresh
            // ones at 3 and 4.
            if (i > GetSize())
                m_items.resize(static_cast<size_t>(i));
            m_items.insert(m_items.begin() + i, static_cast<size_t>(count), item);
        } catch (const std::bad_alloc&) {
            return FALSE;
        }
        return TRUE;
    }
    void RemoveAt(INT_PTR i, INT_PTR count = 1)
    {
        if (i < 0 || count <= 0 || i >= GetSize())
            return;
        // Compares with what is left, since i + count could overflow: size 5, i 3 and count 10
        // give count 2.
        if (count > GetSize() - i)
            count = GetSize() - i;
        m_items.erase(m_items.begin() + i, m_items.begin() + i + count);
    }

private:
    std::vector<TYPE> m_items;
};

class CByteArray : public CArray<BYTE, BYTE> {};
class CDWordArray : public CArray<DWORD, DWORD> {};
class CStringArray : public CArray<CString, LPCSTR> {};
