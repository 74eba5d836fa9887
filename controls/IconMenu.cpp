/*
 * Builds and edits owner-drawn menus in which an item's text, flags and image live in a heap
 * record. The menu handle stores the record's address as item data, and m_items holds the records
 * in the same order as the menu's positions, so insertions and removals must change both. Loading
 * parses a menu template, makes a CIconMenu for a popup level, and then turns the top level back
 * into plain items. Edits by command id search the popups first and then act by position in the
 * menu that holds the item.
 */
#include "controls/IconMenu.h"

#include "controls/IconMenuLayout.h"
#include "controls/IconMenuTemplate.h"
#include "controls/IconMenuText.h"

#include <cstring>
#include <new>

IMPLEMENT_DYNAMIC(CIconMenu, CMenu)

namespace {
// Raised by the record's constructor and lowered by its destructor, so a count above zero once the
// menus are gone means a leaked record.
long g_liveItems = 0;

// Bounds how deep FindAll follows nested popups.
const int kMaxDepth = 16;
LPCSTR const kToolbarType = MAKEINTRESOURCEA(241); // RT_TOOLBAR

CIconMenu* AsIconMenu(HMENU hMenu)
{
    // The permanent map knows handles attached to C++ objects and makes no temporary one. The
    // class test must come before the cast, since a plain CMenu may also be in the map.
    CMenu* menu = CMenu::FromHandlePermanent(hMenu);
    return menu && menu->IsKindOf(RUNTIME_CLASS(CIconMenu)) ? static_cast<CIconMenu*>(menu) : nullptr;
}

// A resource of the application's resource module, else of the executable.
bool FindResourceData(LPCSTR name, LPCSTR type, const BYTE*& data, size_t& size)
{
    HINSTANCE modules[] = {AfxGetResourceHandle(), AfxGetInstanceHandle()};
    for (HINSTANCE module : modules) {
        HRSRC resource = ::FindResourceA(module, name, type);
        HGLOBAL loaded = resource ? ::LoadResource(module, resource) : nullptr;
        const void* locked = loaded ? ::LockResource(loaded) : nullptr;
        if (locked) {
            data = static_cast<const BYTE*>(locked);
            size = ::SizeofResource(module, resource);
            return true;
        }
    }
    return false;
}

// A 16-colour bitmap resource with its standard greys, black and white
// turned into the system's button colours; other bitmaps as they are.
HBITMAP LoadToolbarBitmap(int nIcon)
{
    LPCSTR name = MAKEINTRESOURCEA(nIcon);
    const BYTE* data = nullptr;
    size_t size = 0;
    // The size is tested before the header is copied out of the resource.
    if (!FindResourceData(name, RT_BITMAP, data, size) || size < sizeof(BITMAPINFOHEADER))
        return nullptr;
    BITMAPINFOHEADER header;
    memcpy(&header, data, sizeof header);
    // Formats other than uncompressed 4-bit are left to the system's loader and keep their
    // colours.
    if (header.biBitCount != 4 || header.biCompression != BI_RGB || header.biSize != sizeof header)
        return ::LoadBitmapA(AfxGetResourceHandle(), name);

    // Zero in biClrUsed means the full table of 16; larger counts are held to 16 to fit the copy
    // below.
    const size_t colours = header.biClrUsed && header.biClrUsed < 16 ? header.biClrUsed : 16;
    // Rows are padded to 4 bytes: 18 pixels need 72 bits, or 9 bytes, and take 12.
    const size_t rowBytes = ((static_cast<size_t>(header.biWidth) * 4 + 31) / 32) * 4;
    // A negative height marks a top-down bitmap; its size is the row count.
    const size_t rows = static_cast<size_t>(header.biHeight < 0 ? -header.biHeight : header.biHeight);
    const size_t headerBytes = sizeof header + colours * sizeof(RGBQUAD);
    // Dividing the bytes left by the row size avoids a product that could overflow for large
    // dimensions.
    if (header.biWidth <= 0 || rows == 0 || size < headerBytes || (size - headerBytes) / rowBytes < rows)
        return nullptr;

    // Laid out like a BITMAPINFO with a full colour table. The colours are changed in this copy,
    // as the resource itself is not to be written to.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[16];
    } info = {};
    memcpy(&info, data, headerBytes);
    static const struct {
        DWORD rgb;
        int sysColor;
    } kMap[] = {
        {0x000000, COLOR_BTNTEXT},
        {0x808080, COLOR_BTNSHADOW},
        {0xC0C0C0, COLOR_BTNFACE},
        {0xFFFFFF, COLOR_BTNHIGHLIGHT},
    };
    for (size_t i = 0; i < colours; ++i) {
        RGBQUAD& q = info.colours[i];
        // The value is taken before the map runs, so a system colour that equals a later key is
        // not mapped a second time.
        const DWORD rgb = (static_cast<DWORD>(q.rgbRed) << 16) | (q.rgbGreen << 8) | q.rgbBlue;
        for (const auto& m : kMap) {
            if (rgb == m.rgb) {
                const COLORREF c = ::GetSysColor(m.sysColor);
                q.rgbRed = GetRValue(c);
                q.rgbGreen = GetGValue(c);
                q.rgbBlue = GetBValue(c);
            }
        }
    }
    HDC screen = ::GetDC(nullptr);
    // The pixels come straight from the resource; they are indices, so replacing table entries
    // recolours them.
    HBITMAP bitmap = ::CreateDIBitmap(screen, &info.header, CBM_INIT, data + headerBytes,
        reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    return bitmap;
}

// The image list of an item appended with a toolbar resource: the resource's
// whole bitmap, masked with the face colour; null when it cannot be had.
std::unique_ptr<CImageList> LoadToolbarImages(int nIcon)
{
    // The CBitmap owns the handle and deletes it on return, which is fine because the image list
    // copies the pixels.
    CBitmap bitmap;
    if (!bitmap.Attach(LoadToolbarBitmap(nIcon)))
        return nullptr;
    std::unique_ptr<CImageList> images(new (std::nothrow) CImageList);
    // The mask colour matches because LoadToolbarBitmap has turned the standard light grey into
    // this face colour.
    if (!images || !images->Create(CIconMenu::ICON_WIDTH, CIconMenu::ICON_HEIGHT, ILC_COLOR24 | ILC_MASK, 1, 1)
        || images->Add(&bitmap, ::GetSysColor(COLOR_BTNFACE)) < 0)
        return nullptr;
    return images;
}

// One image of another list, in a list of the menu's icon size.
std::unique_ptr<CImageList> CopyImage(CImageList& source, int nImage)
{
    // ExtractIcon makes a new icon that belongs to the caller, so it is destroyed whether or not
    // the list was made.
    HICON icon = source.ExtractIcon(nImage);
    if (!icon)
        return nullptr;
    std::unique_ptr<CImageList> images(new (std::nothrow) CImageList);
    const bool ok = images && images->Create(CIconMenu::ICON_WIDTH, CIconMenu::ICON_HEIGHT, ILC_COLOR24 | ILC_MASK, 1, 1)
        && images->Add(icon) >= 0;
    ::DestroyIcon(icon);
    return ok ? std::move(images) : nullptr;
}

// Turns running out of memory into FALSE for callers that expect a BOOL. Another kind of exception
// would end the program, as the function is noexcept.
template <class F>
BOOL NoThrow(F&& f) noexcept
{
    try {
        return f();
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}
} // namespace

// ---- records

IconMenuItem::IconMenuItem() { ++g_liveItems; }

IconMenuItem::~IconMenuItem() { --g_liveItems; }

long IconMenuItem::GetLiveCount() { return g_liveItems; }

// ---- the version class

int GetIconMenuVersionClass()
{
    // Worked out at the first call and kept for the later ones.
    static const int versionClass = [] {
        const DWORD version = ::GetVersion();
        OSVERSIONINFOA info = {};
        info.dwOSVersionInfoSize = sizeof info;
        // A set high bit in GetVersion means Windows is not of the NT line; the NT major version
        // is then 0, as it is when GetVersionExA fails.
        const DWORD ntMajor = !(version & 0x80000000u) && ::GetVersionExA(&info) ? info.dwMajorVersion : 0;
        return IconMenuVersionClass(version, ntMajor);
    }();
    return versionClass;
}

// ---- lifetime

CIconMenu::~CIconMenu() { DestroyMenu(); }

// Deletes the owned popups, whose destructors do the same for their own levels, then the records,
// then the handle. The arrays are emptied, so a second call, such as the destructor's, deletes
// nothing twice.
BOOL CIconMenu::DestroyMenu()
{
    for (INT_PTR i = 0; i < m_ownedPopups.GetSize(); ++i)
        delete m_ownedPopups[i];
    m_ownedPopups.RemoveAll();
    for (INT_PTR i = 0; i < m_items.GetSize(); ++i)
        delete m_items[i];
    m_items.RemoveAll();
    return CMenu::DestroyMenu();
}

// ---- loading

BOOL CIconMenu::LoadMenu(UINT nIDResource) { return LoadMenuByName(MAKEINTRESOURCEA(nIDResource)); }

BOOL CIconMenu::LoadMenuByName(LPCSTR lpszResourceName)
{
    // Loading into an existing menu is refused, because a failed load destroys the menu it was
    // building.
    if (m_hMenu)
        return FALSE;
    const BYTE* data = nullptr;
    size_t size = 0;
    if (!FindResourceData(lpszResourceName, RT_MENU, data, size))
        return FALSE;
    const BOOL loaded = NoThrow([&]() -> BOOL {
        std::vector<MenuTemplateItem> items;
        // The steps run in this order and stop at the first failure. The top level is made plain
        // last, since BuildLevel makes its items owner-drawn.
        return ParseMenuTemplate(data, size, items) && CreateMenu() && BuildLevel(items) && MakeTopLevelPlain();
    });
    // Frees whatever part of the tree was built, popups and records included.
    if (!loaded)
        DestroyMenu();
    return loaded;
}

BOOL CIconMenu::BuildLevel(const std::vector<MenuTemplateItem>& items)
{
    for (const MenuTemplateItem& item : items) {
        if (!(item.flags & MF_POPUP)) {
            if (!AppendItem(item.flags, item.id, item.text, -1))
                return FALSE;
            continue;
        }
        CIconMenu* popup = new (std::nothrow) CIconMenu;
        // The popup is owned by the array before anything else can fail, so the caller's
        // DestroyMenu finds it. Until then it is deleted here.
        if (!popup || m_ownedPopups.Add(popup) < 0) {
            delete popup;
            return FALSE;
        }
        // For a popup item the id slot carries the submenu's handle, which must therefore be
        // created first. The children follow once the item is attached.
        if (!popup->CreatePopupMenu() || !AppendItem(item.flags, reinterpret_cast<UINT_PTR>(popup->m_hMenu), item.text, -1)
            || !popup->BuildLevel(item.children))
            return FALSE;
    }
    // Runs after the loop because it works on the texts of the complete level.
    AlignAccelerators();
    return TRUE;
}

void CIconMenu::AlignAccelerators()
{
    // The texts are copied out, adjusted together with a measuring function, and written back by
    // the same index.
    std::vector<std::u16string> texts;
    for (INT_PTR i = 0; i < m_items.GetSize(); ++i)
        texts.push_back(m_items[i]->text);
    CMenuMeasureDC dc(TRUE);
    ::AlignAccelerators(texts, [&dc](const std::u16string& text) { return dc.Width(text); });
    for (INT_PTR i = 0; i < m_items.GetSize(); ++i)
        m_items[i]->text = texts[static_cast<size_t>(i)];
}

// A menu bar is drawn by Windows: its items become plain items again.
BOOL CIconMenu::MakeTopLevelPlain()
{
    // The records stay in m_items although Windows now holds the text itself, so positions still
    // match for later edits.
    const int count = GetMenuItemCount();
    for (int pos = 0; pos < count && pos < m_items.GetSize(); ++pos) {
        IconMenuItem* record = m_items[pos];
        HMENU popup = ::GetSubMenu(m_hMenu, pos);
        UINT flags = MF_BYPOSITION;
        UINT_PTR id = record->commandId;
        if (popup) {
            flags |= MF_POPUP;
            // ModifyMenuA takes the submenu's handle as the id of a popup item; passing the same
            // handle keeps the submenu attached.
            id = reinterpret_cast<UINT_PTR>(popup);
        } else if (record->flags & MF_SEPARATOR) {
            flags |= MF_SEPARATOR;
        }
        if (!::ModifyMenuA(m_hMenu, static_cast<UINT>(pos), flags, id, ToAnsi(record->text).c_str()))
            return FALSE;
        // Drops MF_OWNERDRAW from the record as well, to match the item.
        record->flags = flags;
    }
    return TRUE;
}

// ---- adding items

IconMenuItem* CIconMenu::NewRecord(UINT& nFlags, UINT_PTR nIDNewItem, const std::u16string& text, int nIcon)
{
    // An id of 0 makes a separator whatever the flags say, keeping just the position bit. nFlags
    // is a reference, so InsertItem passes the adjusted flags on to Windows.
    if (nIDNewItem == 0)
        nFlags = MF_SEPARATOR | MF_OWNERDRAW | (nFlags & MF_BYPOSITION);
    else
        nFlags |= MF_OWNERDRAW;
    std::unique_ptr<IconMenuItem> record(new (std::nothrow) IconMenuItem);
    if (!record)
        return nullptr;
    record->text = text;
    record->flags = nFlags;
    record->commandId = nIDNewItem;
    if (nIcon >= 0) {
        const BYTE* data = nullptr;
        size_t size = 0;
        // The toolbar resource tells which image belongs to the command. Without one, or when the
        // number is not above 0, the first image is used.
        const int number = FindResourceData(MAKEINTRESOURCEA(nIcon), kToolbarType, data, size)
            ? ToolbarImageNumber(data, size, static_cast<UINT>(nIDNewItem))
            : -1;
        record->imageList = LoadToolbarImages(nIcon);
        // A bitmap that cannot be loaded does not fail the item; it is added without an image.
        if (record->imageList) {
            record->imageNumber = nIcon;
            record->imageIndex = number > 0 ? number : 0;
        }
    }
    return record.release();
}

BOOL CIconMenu::AppendItem(UINT nFlags, UINT_PTR nIDNewItem, const std::u16string& text, int nIcon)
{
    return InsertItem(-1, nFlags, nIDNewItem, text, nIcon);
}

BOOL CIconMenu::InsertItem(int nPos, UINT nFlags, UINT_PTR nIDNewItem, const std::u16string& text, int nIcon)
{
    if (!m_hMenu)
        return FALSE;
    // A negative position or one past the end appends, so -1 serves AppendItem.
    const INT_PTR index = nPos < 0 || nPos > m_items.GetSize() ? m_items.GetSize() : nPos;
    IconMenuItem* record = NewRecord(nFlags, nIDNewItem, text, nIcon);
    if (!record)
        return FALSE;
    // The record enters the array before the menu, and either failure undoes what was done, so the
    // two keep the same order and length.
    if (!m_items.InsertAt(index, record)) {
        delete record;
        return FALSE;
    }
    // With MF_OWNERDRAW the last argument is stored as item data and is not read as text. The
    // record must therefore outlive the menu item.
    if (!::InsertMenuA(m_hMenu, static_cast<UINT>(index), nFlags | MF_BYPOSITION, nIDNewItem, reinterpret_cast<LPCSTR>(record))) {
        m_items.RemoveAt(index);
        delete record;
        return FALSE;
    }
    return TRUE;
}

BOOL CIconMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem, int nIcon)
{
    return NoThrow([&] { return AppendItem(nFlags, nIDNewItem, FromAnsi(lpszNewItem), nIcon); });
}

BOOL CIconMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem, int nIcon)
{
    return NoThrow([&]() -> BOOL {
        // By position the item goes into this menu. By command it goes in front of the first item
        // with that id, in whichever popup holds it.
        if (nFlags & MF_BYPOSITION)
            return InsertItem(static_cast<int>(nPosition), nFlags, nIDNewItem, FromAnsi(lpszNewItem), nIcon);
        int pos = -1;
        CIconMenu* holder = FindMenuItem(nPosition, pos);
        return holder && holder->InsertItem(pos, nFlags | MF_BYPOSITION, nIDNewItem, FromAnsi(lpszNewItem), nIcon);
    });
}

// ---- finding and changing items

void CIconMenu::FindAll(UINT nID, CArray<CIconMenu*, CIconMenu*>& menus, CArray<int, int>& positions, int depth)
{
    // Walks the menu depth first and records matches as pairs of menu and position. Popups that
    // are not CIconMenu objects are passed over, and a popup's own id is not compared.
    const int count = GetMenuItemCount();
    for (int pos = 0; pos < count; ++pos) {
        HMENU sub = ::GetSubMenu(m_hMenu, pos);
        if (sub) {
            CIconMenu* popup = AsIconMenu(sub);
            if (popup && depth < kMaxDepth)
                popup->FindAll(nID, menus, positions, depth + 1);
        } else if (GetMenuItemID(pos) == nID && pos < m_items.GetSize()) {
            // If the position cannot be added, the menu is taken out again, so the two arrays stay
            // the same length.
            if (menus.Add(this) >= 0 && positions.Add(pos) < 0)
                menus.RemoveAt(menus.GetUpperBound());
        }
    }
}

CIconMenu* CIconMenu::FindMenuItem(UINT nID, int& nPos)
{
    CArray<CIconMenu*, CIconMenu*> menus;
    CArray<int, int> positions;
    FindAll(nID, menus, positions, 0);
    // When the command occurs more than once, the first in depth-first order is returned.
    if (menus.IsEmpty()) {
        nPos = -1;
        return nullptr;
    }
    nPos = positions[0];
    return menus[0];
}

CIconMenu* CIconMenu::GetSubMenu(int nPos) const { return AsIconMenu(::GetSubMenu(m_hMenu, nPos)); }

BOOL CIconMenu::ModifyMenu(LPCSTR lpszNewItem, UINT nID, CImageList* pImages, int nImage)
{
    return NoThrow([&]() -> BOOL {
        CArray<CIconMenu*, CIconMenu*> menus;
        CArray<int, int> positions;
        // A command may stand in several popups, and the change is made at each place found.
        FindAll(nID, menus, positions, 0);
        if (menus.IsEmpty())
            return FALSE;
        const std::u16string text = lpszNewItem ? FromAnsi(lpszNewItem) : std::u16string();
        BOOL ok = TRUE;
        for (INT_PTR i = 0; i < menus.GetSize(); ++i) {
            CIconMenu* menu = menus[i];
            const int pos = positions[i];
            IconMenuItem* record = menu->m_items[pos];
            // A null text keeps the old one, while a null image list removes the item's image.
            if (lpszNewItem)
                record->text = text;
            // The record gets its own one-image list, so the index into it is 0 and the caller's
            // list need not be kept.
            record->imageList = pImages ? CopyImage(*pImages, nImage) : nullptr;
            record->imageIndex = record->imageNumber = record->imageList ? 0 : -1;
            record->commandId = nID;
            // The item becomes owner-drawn, even if it was plain before. The position bit belongs
            // to the call and is not stored.
            record->flags = (record->flags | MF_OWNERDRAW) & ~static_cast<UINT>(MF_BYPOSITION);
            // A failure is remembered, but the remaining places are still changed.
            ok &= ::ModifyMenuA(menu->m_hMenu, static_cast<UINT>(pos), record->flags | MF_BYPOSITION, nID,
                reinterpret_cast<LPCSTR>(record));
        }
        return ok;
    });
}

BOOL CIconMenu::SetMenuText(UINT nIDOrPosition, LPCSTR lpszText, UINT nFlags)
{
    if (!lpszText)
        return FALSE;
    // A command id is resolved to its holder and position, then the call is repeated once by
    // position.
    if (!(nFlags & MF_BYPOSITION)) {
        int pos = -1;
        CIconMenu* holder = FindMenuItem(nIDOrPosition, pos);
        return holder && holder->SetMenuText(static_cast<UINT>(pos), lpszText, MF_BYPOSITION);
    }
    // The signed cast turns very large values negative, so the range test rejects them.
    const INT_PTR index = static_cast<int>(nIDOrPosition);
    if (index < 0 || index >= m_items.GetSize())
        return FALSE;
    return NoThrow([&] {
        // An owner-drawn item points to its record, so its new text needs no call to Windows.
        m_items[index]->text = FromAnsi(lpszText);
        return TRUE;
    });
}

// ---- removing items

BOOL CIconMenu::RemoveMenu(UINT nPosition, UINT nFlags)
{
    if (nFlags & MF_BYPOSITION)
        return RemoveByPosition(static_cast<int>(nPosition));
    int pos = -1;
    CIconMenu* holder = FindMenuItem(nPosition, pos);
    if (holder)
        return holder->RemoveByPosition(pos);
    // A command that FindMenuItem did not find is left to the base class.
    return CMenu::RemoveMenu(nPosition, nFlags);
}

BOOL CIconMenu::RemoveByPosition(int nPos)
{
    // Bounded by the menu's own count and not by m_items, which is tested separately below.
    if (nPos < 0 || nPos >= GetMenuItemCount())
        return FALSE;
    HMENU sub = ::GetSubMenu(m_hMenu, nPos);
    CIconMenu* popup = sub ? AsIconMenu(sub) : nullptr;
    if (popup) {
        // Empties the popup from the front, since the items behind move up. It recurses into
        // nested popups and stops if a removal fails.
        while (popup->GetMenuItemCount() > 0 && popup->RemoveByPosition(0)) {
        }
    }
    // RemoveMenu detaches a submenu without destroying it, which leaves the popup object valid for
    // the steps below.
    if (!::RemoveMenu(m_hMenu, static_cast<UINT>(nPos), MF_BYPOSITION))
        return FALSE;
    // The record is deleted after Windows has let go of the item that points to it.
    if (nPos < m_items.GetSize()) {
        delete m_items[nPos];
        m_items.RemoveAt(nPos);
    }
    // A popup is deleted here if this menu owns it; one that was attached from outside is just
    // detached.
    for (INT_PTR i = 0; popup && i < m_ownedPopups.GetSize(); ++i) {
        if (m_ownedPopups[i] == popup) {
            m_ownedPopups.RemoveAt(i);
            delete popup;
            break;
        }
    }
    return TRUE;
}

// ---- measuring

IconMenuItem* CIconMenu::FindRecord(ULONG_PTR itemData) const
{
    // Compares addresses without following them, so item data that is not a record of this menu
    // gives null.
    for (INT_PTR i = 0; i < m_items.GetSize(); ++i)
        if (reinterpret_cast<ULONG_PTR>(m_items[i]) == itemData)
            return m_items[i];
    return nullptr;
}

void CIconMenu::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (!lpMeasureItemStruct || lpMeasureItemStruct->CtlType != ODT_MENU)
        return;
    const IconMenuItem* item = FindRecord(lpMeasureItemStruct->itemData);
    // An item without a record here leaves the structure as it came.
    if (!item)
        return;
    const bool separator = (item->flags & MF_SEPARATOR) != 0;
    int textWidth = 0;
    // A separator has no text to measure, so no device context is made for it and its text width
    // stays 0.
    if (!separator) {
        CMenuMeasureDC dc(IsNewShell(GetIconMenuVersionClass()));
        textWidth = dc.Width(item->text);
    }
    const SIZE size = MeasureIconMenuItem(separator, textWidth, ::GetSystemMetrics(SM_CYMENU), ICON_WIDTH, ICON_HEIGHT);
    lpMeasureItemStruct->itemWidth = static_cast<UINT>(size.cx);
    lpMeasureItemStruct->itemHeight = static_cast<UINT>(size.cy);
}
