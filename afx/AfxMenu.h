// CMenu: a menu handle and the object that measures and draws its owner-drawn
// items. Like the GDI wrappers, a CMenu owns the menu it creates or is given
// by Attach and destroys it in its destructor; FromHandle gives a temporary
// wrapper that does not own the menu.
//
// Owner-drawn items: Windows sends WM_MEASUREITEM and WM_DRAWITEM to the
// owner window, and CWnd's default handlers pass ODT_MENU items on to the
// permanent CMenu object of the menu that holds the item. WM_DRAWITEM names
// the menu; WM_MEASUREITEM does not, so the item is looked up by its id and
// item data in the menu being tracked by CMenu::TrackPopupMenu for that
// window, else in the window's own menu bar.
#pragma once

#include "afx/AfxHandleMap.h"
#include "afx/AfxObject.h"

#include <windows.h>

class CWnd;

class CMenu : public CObject {
    DECLARE_DYNCREATE(CMenu)
public:
    CMenu() = default;
    ~CMenu() override;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    HMENU m_hMenu = nullptr;

    operator HMENU() const { return m_hMenu; }
    HMENU GetSafeHmenu() const { return m_hMenu; }

    static CMenu* FromHandle(HMENU hMenu);
    static CMenu* FromHandlePermanent(HMENU hMenu);
    // Takes ownership; FALSE when this object has a menu already, the menu
    // has an object already, or the handle is not a menu.
    BOOL Attach(HMENU hMenu);
    HMENU Detach();

    // The menu resource of the resource module; FALSE when it is missing or
    // this object holds a menu already.
    BOOL LoadMenu(UINT nIDResource);
    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    BOOL DestroyMenu();

    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr)
    {
        return ::AppendMenuA(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
    }
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr)
    {
        return ::InsertMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
    }
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr)
    {
        return ::ModifyMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
    }
    BOOL RemoveMenu(UINT nPosition, UINT nFlags) { return ::RemoveMenu(m_hMenu, nPosition, nFlags); }
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck) { return ::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck); }
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable) { return ::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable); }

    int GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
    UINT GetMenuItemID(int nPos) const { return ::GetMenuItemID(m_hMenu, nPos); }
    UINT GetMenuState(UINT nID, UINT nFlags) const { return ::GetMenuState(m_hMenu, nID, nFlags); }
    BOOL GetMenuItemInfo(UINT uItem, LPMENUITEMINFOA lpMenuItemInfo, BOOL fByPos = FALSE) const
    {
        return ::GetMenuItemInfoA(m_hMenu, uItem, fByPos, lpMenuItemInfo);
    }
    // The pop-up at the position: its permanent object, else a temporary one; null for none.
    CMenu* GetSubMenu(int nPos) const { return FromHandle(::GetSubMenu(m_hMenu, nPos)); }

    // Shows the pop-up for pWnd and routes its owner-drawn items' measuring to
    // this menu tree while it is open. The result is ::TrackPopupMenu's.
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);

    // Owner-drawn items; the base draws and measures nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);

private:
    template <class, class>
    friend class afx::CHandleMap;
    static void AttachTemporary(CMenu& menu, HMENU h) noexcept { menu.m_hMenu = h; }
    static void DetachTemporary(CMenu& menu) noexcept { menu.m_hMenu = nullptr; }
};

namespace afx {
// CWnd's owner-draw handlers: pass an ODT_MENU item to its menu's object;
// FALSE when no permanent CMenu holds the item.
BOOL DrawMenuItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
BOOL MeasureMenuItem(HWND hWndOwner, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
} // namespace afx
