/*
 * Shows the skin popup menu and loads a skin's icon. The menu is filled afresh from
 * BuildSkinMenu's list on each call, and the chosen command id goes back to the caller as the
 * return value. The icon is read from disk, from the folder of the given path.
 */
#include "framework/SkinManager.h"

#include "controls/IconMenu.h"
#include "foundation/Helpers.h"
#include "resources/resource.h"

UINT CSkinManager::TrackSkinMenu(int x, int y, CWnd* pOwner)
{
    CIconMenu menu;
    if (!menu.LoadMenu(IDR_SKIN_MENU))
        return 0;
    CIconMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return 0;
    CArray<SkinMenuItem, const SkinMenuItem&> items;
    BuildSkinMenu(items);
    // The resource's own item gives way to the built ones.
    popup->RemoveMenu(ID_SKIN_MORE_RESOURCE, MF_BYCOMMAND);
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
        const SkinMenuItem& item = items[i];
        // Id 0 marks a separator; it could not serve as a command, because a result of 0 means
        // that nothing was chosen.
        if (item.id == 0)
            popup->AppendMenu(MF_SEPARATOR, 0, nullptr);
        else
            popup->AppendMenu(MF_STRING | (item.checked ? MF_CHECKED : MF_UNCHECKED), item.id, item.text);
    }
    return static_cast<UINT>(popup->TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, x, y, pOwner));
}

HICON CSkinManager::LoadSkinIcon(LPCSTR lpszPath) const
{
    char folder[MAX_PATH];
    if (!ComposePath(lpszPath, PATH_DRIVE | PATH_DIRECTORY, folder, sizeof folder))
        return nullptr;
    CString icon;
    // The format adds no separator, so folder has to end in one: "C:\blue\" gives
    // "C:\blue\skin.ico".
    icon.Format("%sskin.ico", folder);
    // Zero sizes without LR_DEFAULTSIZE keep the icon's own size; without LR_SHARED the handle is
    // the caller's to destroy.
    return static_cast<HICON>(
        ::LoadImageA(nullptr, icon, IMAGE_ICON, 0, 0, LR_CREATEDIBSECTION | LR_LOADFROMFILE));
}
