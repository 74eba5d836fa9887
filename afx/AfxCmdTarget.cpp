/*
 * Searches message maps, most derived class first, and runs the entry found. OnCmdMsg turns its
 * packed nCode into a message and a code, asks FindMessageEntry and calls the entry's pfn.
 */
#include "afx/AfxCmdTarget.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // A null pfn ends an entry table, and a null base getter ends the chain of maps.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

namespace {
// Only for these four does an entry's nCode take part in the match; others match on the message
// alone.
bool HasCode(UINT message)
{
    return message == WM_COMMAND || message == WM_NOTIFY || message == WM_REFLECT_BASE + WM_COMMAND
        || message == WM_REFLECT_BASE + WM_NOTIFY;
}
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT nMessage, UINT nCode, UINT nID, BOOL byId) const
{
    const bool coded = HasCode(nMessage);
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e) {
            if (e->nMessage != nMessage)
                continue;
            if (coded && e->nCode != nCode)
                continue;
            if (byId && (nID < e->nID || nID > e->nLastID))
                continue;
            // The first match wins, so a derived class's entry hides its base's.
            return e;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    const UINT message = HIWORD(nCode) == WM_NOTIFY ? WM_NOTIFY : WM_COMMAND;
    AFX_NOTIFY* notify = message == WM_NOTIFY ? static_cast<AFX_NOTIFY*>(pExtra) : nullptr;
    if (message == WM_NOTIFY && (!notify || !notify->pNMHDR || !notify->pResult))
        return FALSE;
    // The low word of nCode cannot hold a code such as NM_CLICK (0xFFFFFFFE), so the full one
    // comes from the header.
    const UINT code = message == WM_NOTIFY ? notify->pNMHDR->code : LOWORD(nCode);
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(message, code, nID, TRUE);
    if (!e)
        return FALSE;
    // A query stops here, before the handler could run.
    if (pHandlerInfo) {
        pHandlerInfo->pTarget = this;
        return TRUE;
    }
    if (notify)
        return e->pfn(this, WM_NOTIFY, nID, reinterpret_cast<LPARAM>(notify->pNMHDR), notify->pResult);
    LRESULT ignored = 0;
    return e->pfn(this, WM_COMMAND, MAKEWPARAM(nID, code), 0, &ignored);
}
