// The map from a Windows handle to its wrapper object, one per thread and
// wrapper type. A permanent entry is the object that owns the handle, made by
// Attach and removed by Detach. A temporary entry is made by FromHandle for a
// handle that has no permanent object; it does not own the handle and is freed
// when the thread goes idle (AfxDeleteTempMaps).
// A wrapper type T gives the map access to two static functions:
//   static void AttachTemporary(T& object, H handle) noexcept;
//   static void DetachTemporary(T& object) noexcept;
// and must be default-constructible without throwing.
#pragma once

#include "afx/AfxThreadState.h"

#include <new>
#include <unordered_map>

namespace afx {

template <class T, class H>
class CHandleMap final : public CTemporaryMap {
public:
    // ppSlot: the thread's pointer to this map, cleared by Release.
    explicit CHandleMap(CHandleMap** ppSlot) noexcept : m_ppSlot(ppSlot) { RegisterTemporaryMap(this); }
    ~CHandleMap()
    {
        UnregisterTemporaryMap(this);
        DeleteTemporaries();
    }
    void Release() noexcept override
    {
        CHandleMap** slot = m_ppSlot;
        this->~CHandleMap();
        *slot = nullptr;
    }
    CHandleMap(const CHandleMap&) = delete;
    CHandleMap& operator=(const CHandleMap&) = delete;

    T* LookupPermanent(H h) const noexcept
    {
        const auto it = m_permanent.find(h);
        return it == m_permanent.end() ? nullptr : it->second;
    }
    // FALSE when the handle already has a permanent object, or memory runs out.
    BOOL SetPermanent(H h, T* object) noexcept
    {
        try {
            return m_permanent.emplace(h, object).second;
        } catch (...) {
            return FALSE;
        }
    }
    void RemovePermanent(H h, const T* object) noexcept
    {
        const auto it = m_permanent.find(h);
        if (it != m_permanent.end() && it->second == object)
            m_permanent.erase(it);
    }
    // The permanent object, else the temporary one, else a temporary made now;
    // null for a null handle or when memory runs out.
    T* FromHandle(H h) noexcept
    {
        if (!h)
            return nullptr;
        if (T* p = LookupPermanent(h))
            return p;
        const auto it = m_temporary.find(h);
        if (it != m_temporary.end())
            return it->second;
        T* object = new (std::nothrow) T;
        if (!object)
            return nullptr;
        try {
            m_temporary.emplace(h, object);
        } catch (...) {
            delete object;
            return nullptr;
        }
        T::AttachTemporary(*object, h);
        return object;
    }
    void DeleteTemporaries() noexcept override
    {
        for (auto& entry : m_temporary) {
            T::DetachTemporary(*entry.second);
            delete entry.second;
        }
        m_temporary.clear();
    }
    size_t GetTemporaryCount() const noexcept { return m_temporary.size(); }

private:
    CHandleMap** m_ppSlot;
    std::unordered_map<H, T*> m_permanent;
    std::unordered_map<H, T*> m_temporary;
};

// This thread's map for wrapper type T. It lives in storage of the thread
// that has no destructor (see ReleaseThreadState).
template <class T, class H>
CHandleMap<T, H>& ThreadHandleMap() noexcept
{
    alignas(CHandleMap<T, H>) static thread_local unsigned char storage[sizeof(CHandleMap<T, H>)];
    static thread_local CHandleMap<T, H>* map = nullptr;
    if (!map)
        map = new (storage) CHandleMap<T, H>(&map);
    return *map;
}

} // namespace afx
