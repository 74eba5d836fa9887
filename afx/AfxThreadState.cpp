#include "afx/AfxThreadState.h"

#include <algorithm>

namespace afx {

CThreadState& ThreadState() noexcept
{
    static thread_local CThreadState state;
    return state;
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
    for (afx::CTemporaryMap* map : state.temporaryMaps)
        map->DeleteTemporaries();
    return TRUE;
}
