// CMap: a hash map shaped like the framework's, keyed by KEY and looked up by
// ARG_KEY (for example CMap<CString, LPCSTR, V, V&>). Iteration order is not
// part of the contract. Growth that cannot be had is reported (SetAt FALSE)
// instead of thrown.
#pragma once

#include "afx/AfxString.h"
#include "afx/afxtypes.h"

#include <functional>
#include <new>
#include <string>
#include <unordered_map>

namespace afx {
template <class KEY>
struct MapHash {
    size_t operator()(const KEY& key) const { return std::hash<KEY>()(key); }
};
template <>
struct MapHash<CString> {
    size_t operator()(const CString& key) const { return std::hash<std::string>()(key.str()); }
};
} // namespace afx

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap {
public:
    explicit CMap(INT_PTR nBlockSize = 10) { (void)nBlockSize; }

    INT_PTR GetCount() const { return static_cast<INT_PTR>(m_items.size()); }
    INT_PTR GetSize() const { return GetCount(); }
    BOOL IsEmpty() const { return m_items.empty(); }

    // A sizing hint only: the table grows as it fills.
    void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE)
    {
        (void)bAllocNow;
        try {
            m_items.reserve(hashSize);
        } catch (const std::bad_alloc&) {
        }
    }

    BOOL Lookup(ARG_KEY key, VALUE& rValue) const
    {
        const auto found = m_items.find(KEY(key));
        if (found == m_items.end())
            return FALSE;
        rValue = found->second;
        return TRUE;
    }
    // Adds the key or replaces its value; FALSE when memory runs out.
    BOOL SetAt(ARG_KEY key, ARG_VALUE newValue)
    {
        try {
            m_items[KEY(key)] = newValue;
        } catch (const std::bad_alloc&) {
            return FALSE;
        }
        return TRUE;
    }
    BOOL RemoveKey(ARG_KEY key) { return m_items.erase(KEY(key)) != 0; }
    void RemoveAll() { m_items.clear(); }

private:
    std::unordered_map<KEY, VALUE, afx::MapHash<KEY>> m_items;
};
