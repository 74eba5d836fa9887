// CIconMenu: an owner-drawn pop-up menu. It loads menu resources itself and
// makes every item of their pop-ups an owner-drawn item whose item data is an
// IconMenuItem record (text, optional image, flags, command id). The records
// stay in step with the items as they are appended, inserted, changed and
// removed, one record per item at the item's position, and the menu measures
// and draws them in a flat or a 3-D look. UI thread only.
//
// Use: load it on the stack, take pop-up 0 with GetSubMenu, adjust items,
// show it with TrackPopupMenu (the owner window's default handlers route the
// owner-draw messages here), destroy it.
#pragma once

#include "afx/AfxWin.h"

#include <memory>
#include <string>

struct MenuTemplateItem;

// The item data of one owner-drawn item.
struct IconMenuItem {
    IconMenuItem();
    ~IconMenuItem();
    IconMenuItem(const IconMenuItem&) = delete;
    IconMenuItem& operator=(const IconMenuItem&) = delete;

    std::u16string text;   // a TAB separates the label from the accelerator text
    int imageIndex = -1;   // in imageList; -1: no image
    int imageNumber = -1;  // the toolbar resource appended with, 0 when set from an image list; -1: no image
    UINT flags = 0;        // the MF_* flags the item was made or changed with
    UINT_PTR commandId = 0; // the command id, or the pop-up's handle for a pop-up item
    std::unique_ptr<CImageList> imageList; // the item's own images

    // Records alive in the process, for leak checks.
    static long GetLiveCount();
};

class CIconMenu : public CMenu {
    DECLARE_DYNAMIC(CIconMenu)
public:
    enum {
        ICON_WIDTH = 16,
        ICON_HEIGHT = 15,
    };
    static const COLORREF DISABLED_TEXT_COLOR = 0x808080;

    CIconMenu() = default;
    ~CIconMenu() override;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

    virtual BOOL LoadMenu(UINT nIDResource);
    // Builds the whole tree from the RT_MENU resource; the top level stays
    // plain (a menu bar is drawn by Windows), the pop-ups are owner-drawn.
    // FALSE, with the menu unchanged, when the resource is missing or
    // malformed, this object holds a menu already, or the menu cannot be made.
    virtual BOOL LoadMenuByName(LPCSTR lpszResourceName);
    // Deletes the pop-ups made while loading, every record, then the menu.
    virtual BOOL DestroyMenu();

    // Id 0 makes a separator. For MF_POPUP the id is the pop-up's handle.
    // nIcon >= 0: a toolbar resource whose bitmap gives the item's image.
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem, int nIcon = -1);
    // Without MF_BYPOSITION, nPosition is a command id anywhere in the tree
    // and the item goes before it, in the menu that holds it. Position -1 is the end.
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem, int nIcon = -1);
    // Every item with the command id in the tree gets the text (NULL keeps
    // it) and the image nImage of pImages (NULL: no image). FALSE when no item has the id.
    BOOL ModifyMenu(LPCSTR lpszNewItem, UINT nID, CImageList* pImages, int nImage);
    // Removes the item with its record; a pop-up goes with all its items.
    BOOL RemoveMenu(UINT nPosition, UINT nFlags);
    // The pop-up at the position when it is a CIconMenu (for loaded menus the
    // one made while loading); null otherwise.
    CIconMenu* GetSubMenu(int nPos) const;
    // MF_BYPOSITION: the record at the index of this menu; otherwise the item
    // with the command id anywhere in the tree. Only the record changes: the
    // item shows the text when it is next drawn. FALSE when there is no such item.
    BOOL SetMenuText(UINT nIDOrPosition, LPCSTR lpszText, UINT nFlags);
    void SetBoldItem(UINT nID) { m_boldItem = nID; }

    // The menu in the tree holding the command (pop-ups searched first, in
    // position order) and its position; null and -1 when none does.
    CIconMenu* FindMenuItem(UINT nID, int& nPos);

private:
    BOOL AppendItem(UINT nFlags, UINT_PTR nIDNewItem, const std::u16string& text, int nIcon);
    BOOL InsertItem(int nPos, UINT nFlags, UINT_PTR nIDNewItem, const std::u16string& text, int nIcon);
    IconMenuItem* NewRecord(UINT& nFlags, UINT_PTR nIDNewItem, const std::u16string& text, int nIcon);
    BOOL BuildLevel(const std::vector<MenuTemplateItem>& items);
    void AlignAccelerators();
    BOOL MakeTopLevelPlain();
    BOOL RemoveByPosition(int nPos);
    IconMenuItem* FindRecord(ULONG_PTR itemData) const;
    void FindAll(UINT nID, CArray<CIconMenu*, CIconMenu*>& menus, CArray<int, int>& positions, int depth);

    // Drawing (IconMenuDraw.cpp).
    void Draw3D(CDC* pDC, const IconMenuItem& item, LPDRAWITEMSTRUCT lpDIS);
    void DrawFlat(CDC* pDC, const IconMenuItem& item, LPDRAWITEMSTRUCT lpDIS);
    void DrawFlatItem(CDC* pDC, const IconMenuItem& item, LPDRAWITEMSTRUCT lpDIS);
    void DrawLabel(CDC* pDC, const IconMenuItem& item, const RECT& text, const RECT& accelerator);
    void DrawImage(CDC* pDC, const IconMenuItem& item, POINT pt);
    void DrawEmbossedImage(CDC* pDC, const IconMenuItem& item, POINT pt, COLORREF background);
    BOOL HasRadioCheck(LPDRAWITEMSTRUCT lpDIS) const;

    CArray<IconMenuItem*, IconMenuItem*> m_items; // one per item, in item order; owned
    CArray<CIconMenu*, CIconMenu*> m_ownedPopups; // made while loading; owned
    UINT m_boldItem = 0;
};

// The version class (IconMenuLayout.h) of the running Windows, computed once.
int GetIconMenuVersionClass();
