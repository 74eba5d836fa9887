/*
 * Binds menu handles to CMenu objects through a per-thread map and brings owner-draw requests to
 * the right object. Loading and creating go through Attach, and destroying goes through Detach.
 * TrackPopupMenu notes the open pop-up and its owner in thread state; MeasureMenuItem searches
 * that tree, or else the window's menu bar, for the menu holding the item, while DrawMenuItem gets
 * the menu from the message itself.
 */
#include "afx/AfxMenu.h"

#include "afx/AfxWinApp.h"
#include "afx/AfxWnd.h"

IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace {
// The pop-up that CMenu::TrackPopupMenu shows on this thread, and its owner.
struct TrackingMenu {
    HWND hWndOwner = nullptr;
    HMENU hMenu = nullptr;
};
thread_local TrackingMenu t_tracking;

// Menus nest only a few levels; the bound keeps a malformed tree from recursing without end.
const int kMaxMenuDepth = 32;

// The menu in the tree under hMenu holding an item with this id and item data.
HMENU FindItemHolder(HMENU hMenu, UINT itemID, ULONG_PTR itemData, int depth)
{
    // An invalid handle gives -1, so the loop is skipped and the answer is null.
    const int count = ::GetMenuItemCount(hMenu);
    for (int pos = 0; pos < count; ++pos) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_DATA | MIIM_SUBMENU;
        if (!::GetMenuItemInfoA(hMenu, static_cast<UINT>(pos), TRUE, &info))
            continue;
        // Both id and data must match; if several items do, the first in depth-first order wins.
        if (info.wID == itemID && info.dwItemData == itemData)
            return hMenu;
        // The root is depth 0, so menus down to depth 32 are searched and deeper ones are passed
        // over.
        if (info.hSubMenu && depth < kMaxMenuDepth) {
            if (HMENU holder = FindItemHolder(info.hSubMenu, itemID, itemData, depth + 1))
                return holder;
        }
    }
    return nullptr;
}
} // namespace

CMenu::~CMenu() { DestroyMenu(); }

CMenu* CMenu::FromHandle(HMENU hMenu) { return afx::ThreadHandleMap<CMenu, HMENU>().FromHandle(hMenu); }

CMenu* CMenu::FromHandlePermanent(HMENU hMenu)
{
    return hMenu ? afx::ThreadHandleMap<CMenu, HMENU>().LookupPermanent(hMenu) : nullptr;
}

BOOL CMenu::Attach(HMENU hMenu)
{
    // SetPermanent comes last, so a handle refused by the earlier checks never enters the map.
    if (!hMenu || m_hMenu || !::IsMenu(hMenu) || !afx::ThreadHandleMap<CMenu, HMENU>().SetPermanent(hMenu, this))
        return FALSE;
    m_hMenu = hMenu;
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU h = m_hMenu;
    if (h)
        afx::ThreadHandleMap<CMenu, HMENU>().RemovePermanent(h, this);
    m_hMenu = nullptr;
    return h;
}

BOOL CMenu::LoadMenu(UINT nIDResource)
{
    if (m_hMenu)
        return FALSE;
    HMENU menu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource));
    if (menu && Attach(menu))
        return TRUE;
    if (menu)
        ::DestroyMenu(menu);
    return FALSE;
}

BOOL CMenu::CreateMenu()
{
    if (m_hMenu)
        return FALSE;
    HMENU h = ::CreateMenu();
    if (h && Attach(h))
        return TRUE;
    if (h)
        ::DestroyMenu(h);
    return FALSE;
}

BOOL CMenu::CreatePopupMenu()
{
    if (m_hMenu)
        return FALSE;
    HMENU h = ::CreatePopupMenu();
    if (h && Attach(h))
        return TRUE;
    if (h)
        ::DestroyMenu(h);
    return FALSE;
}

BOOL CMenu::DestroyMenu()
{
    if (!m_hMenu)
        return FALSE;
    // The map entry must go before the handle dies, since Windows may give the same value to a new
    // menu.
    return ::DestroyMenu(Detach());
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect)
{
    // The call below returns only when the pop-up closes, and a handler may open another
    // meanwhile. Restoring the saved pair lets the outer pop-up's items be found again.
    const TrackingMenu saved = t_tracking;
    t_tracking.hWndOwner = AfxSafeHwnd(pWnd);
    t_tracking.hMenu = m_hMenu;
    const BOOL result = ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, AfxSafeHwnd(pWnd), lpRect);
    t_tracking = saved;
    return result;
}

void CMenu::DrawItem(LPDRAWITEMSTRUCT) {}

void CMenu::MeasureItem(LPMEASUREITEMSTRUCT) {}

namespace afx {
BOOL DrawMenuItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // For a menu item, hwndItem carries the menu handle, not a window.
    CMenu* menu = CMenu::FromHandlePermanent(reinterpret_cast<HMENU>(lpDrawItemStruct->hwndItem));
    if (!menu)
        return FALSE;
    menu->DrawItem(lpDrawItemStruct);
    return TRUE;
}

BOOL MeasureMenuItem(HWND hWndOwner, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    // The tracked pop-up counts only for its own owner; another window falls through to its menu
    // bar.
    HMENU root = hWndOwner && t_tracking.hWndOwner == hWndOwner ? t_tracking.hMenu : nullptr;
    // A child window's "menu" is its control id.
    if (!root && !(::GetWindowLongA(hWndOwner, GWL_STYLE) & WS_CHILD))
        root = ::GetMenu(hWndOwner);
    if (!root || !::IsMenu(root))
        return FALSE;
    HMENU holder = FindItemHolder(root, lpMeasureItemStruct->itemID, lpMeasureItemStruct->itemData, 0);
    // A null holder, meaning no item matched, gives a null object here and so FALSE.
    CMenu* menu = CMenu::FromHandlePermanent(holder);
    if (!menu)
        return FALSE;
    menu->MeasureItem(lpMeasureItemStruct);
    return TRUE;
}
} // namespace afx
