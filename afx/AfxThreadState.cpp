/*
 * Builds each thread's state on first use in raw thread storage and keeps a list of its temporary
 * maps, which AfxDeleteTempMaps empties and ReleaseThreadState destroys. The pointer to the state
 * is null before the first use and after a release.
 */
#include "afx/AfxThreadState.h"

#include <algorithm>
#include <new>

namespace afx {

namespace {
alignas(CThreadState) thread_local unsigned char t_storage[sizeof(CThreadState)];
thread_local CThreadState* t_state = nullptr;
} // namespace

CThreadState& ThreadState() noexcept
{
    if (!t_state)
        t_state = new (t_storage) CThreadState;
    return *t_state;
}

void ReleaseThreadState() noexcept
{
    if (!t_state)
        return;
    // Each map takes itself off the list as it goes.
    while (!t_state->temporaryMaps.empty())
        t_state->temporaryMaps.back()->Release();
    // Runs after the maps are gone, because their unregistering still uses the list inside the
    // state.
    t_state->~CThreadState();
    t_state = nullptr;
}

void RegisterTemporaryMap(CTemporaryMap* map) noexcept
{
    try {
        ThreadState().temporaryMaps.push_back(map);
    } catch (...) {
        // Unregistered, its temporaries live until the thread ends.
    }
}

void UnregisterTemporaryMap(CTemporaryMap* map) noexcept
{
    std::vector<CTemporaryMap*>& maps = ThreadState().temporaryMaps;
    maps.erase(std::remove(maps.begin(), maps.end(), map), maps.end());
}

} // namespace afx

BOOL AfxDeleteTempMaps() noexcept
{
    afx::CThreadState& state = afx::ThreadState();
    if (state.nDispatchDepth > 0)
        return FALSE;
    // DeleteTemporaries must not register or unregister a map, as that would invalidate this
    // loop's iterators.
    for (afx::CTemporaryMap* map : state.temporaryMaps)
        map->DeleteTemporaries();
    return TRUE;
}
