/*
 * Chooses the current skin, lists the installed ones and answers layout, colour and file questions
 * from the current "skin.ini". While m_strPath is empty, the readers of the current skin give
 * their defaults without asking the host for a value. LoadSkin sets the path and fills m_skins,
 * whose keys count up from 0 and serve both as the menu order and as the offset from
 * ID_SKIN_FIRST. Settings, skin files and the library are reached through the host, which is held
 * by reference and must outlive the manager.
 */
#include "framework/SkinManager.h"

#include "foundation/Helpers.h"
#include "framework/FrameworkHelpers.h"
#include "framework/SkinFileName.h"

namespace {
enum {
    SETTINGS_PATH_SIZE = 260,
    SKIN_VALUE_SIZE = 258,
    SKIN_NAME_SIZE = 256,
};
const char kSkinSection[] = "SKIN";
const char kPathKey[] = "Path";
const char kDefaultName[] = "\xb7\xbd\xb0\xb8";
const char kMoreSkins[] = "\xb8\xfc\xb6\xe0\xc6\xa4\xb7\xf4...";
} // namespace

// The hash table's size has to be set while the map is still empty.
CSkinManager::CSkinManager(CSkinHost& host) : m_host(host), m_skins(10) { m_skins.InitHashTable(17); }

CSkinManager::~CSkinManager() { m_skins.RemoveAll(); }

int CSkinManager::LoadSkin()
{
    const CString stored = m_host.GetSettings().GetString(kSkinSection, kPathKey, "", SETTINGS_PATH_SIZE);
    if (!stored.IsEmpty() && m_host.FileExists(stored)) {
        // Assigned directly, not through SetPath, because the settings file already holds this
        // path.
        m_strPath = stored;
    } else {
        const CString fallback = m_host.GetExeFolder() + "skins\\skin1\\skin.ini";
        // If this file is missing too, nothing is stored and m_strPath keeps what it had.
        if (m_host.FileExists(fallback))
            SetPath(fallback);
    }
    ScanSkins();
    return m_strPath.IsEmpty() ? 0 : m_host.LoadLibrarySkin(m_strPath);
}

void CSkinManager::UnloadSkin()
{
    if (m_strPath.IsEmpty())
        return;
    m_host.UnloadLibrarySkin();
    // Emptied in memory only: the settings file keeps its path, so a later LoadSkin can find the
    // same skin again.
    m_strPath.Empty();
}

void CSkinManager::ScanSkins()
{
    const CString folder = m_host.GetExeFolder() + "skins\\";
    CStringArray names;
    m_host.ListFolders(folder, names);
    int index = 0;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        const CString ini = folder + names[i] + "\\skin.ini";
        // The index grows only when a "skin.ini" exists, so the keys have no gaps: of folders a, b
        // and c, with none in b, a gets 0 and c gets 1.
        if (m_host.FileExists(ini))
            m_skins.SetAt(index++, ini);
    }
}

void CSkinManager::SetPath(LPCSTR lpszPath)
{
    m_strPath = lpszPath;
    m_host.GetSettings().WriteString(kSkinSection, kPathKey, m_strPath);
}

BOOL CSkinManager::IsCurrent(LPCSTR lpszPath) const { return m_strPath.CompareNoCase(lpszPath) == 0; }

int CSkinManager::FindSkinIndex() const
{
    for (int i = 0; i < GetSkinCount(); ++i) {
        if (IsCurrent(GetSkinPath(i)))
            return i;
    }
    return -1;
}

CString CSkinManager::GetSkinPath(int nIndex) const
{
    CString path;
    // Lookup leaves path untouched for an unknown index, so the answer is then the empty string.
    m_skins.Lookup(nIndex, path);
    return path;
}

CString CSkinManager::GetSkinFolder() const
{
    char folder[SETTINGS_PATH_SIZE + 1];
    // Drops the file name: "C:\g\skins\a\skin.ini" gives "C:\g\skins\a\".
    if (m_strPath.IsEmpty() || !ComposePath(m_strPath, PATH_DRIVE | PATH_DIRECTORY, folder, sizeof folder))
        return CString();
    return folder;
}

CString CSkinManager::GetResource(LPCSTR lpszSection, LPCSTR lpszKey) const
{
    const CString folder = GetSkinFolder();
    // Without a skin the folder is already empty, so returning it answers the empty string.
    if (m_strPath.IsEmpty())
        return folder;
    const CString name = m_host.ReadSkinString(m_strPath, lpszSection, lpszKey, "", SKIN_VALUE_SIZE);
    // A missing key reads as "", which passes the check and gives the bare folder, the same answer
    // as a refused name.
    return IsSkinFileNameInside(name) ? folder + name : folder;
}

CString CSkinManager::GetJpgResource(LPCSTR lpszKey) const { return GetResource("JPGResource", lpszKey); }

CString CSkinManager::GetBitmapResource(LPCSTR lpszKey) const { return GetResource("BitmapResource", lpszKey); }

CString CSkinManager::GetSkinName(LPCSTR lpszIniPath) const
{
    if (!lpszIniPath || !*lpszIniPath)
        return kDefaultName;
    return m_host.ReadSkinString(lpszIniPath, kSkinSection, "Name", kDefaultName, SKIN_NAME_SIZE);
}

COLORREF CSkinManager::GetColor(LPCSTR lpszSection, LPCSTR lpszKey, COLORREF crDefault) const
{
    if (m_strPath.IsEmpty())
        return crDefault;
    return ParseColor(m_host.ReadSkinString(m_strPath, lpszSection, lpszKey, "", SKIN_VALUE_SIZE), crDefault);
}

int CSkinManager::GetInt(LPCSTR lpszSection, LPCSTR lpszKey, int nDefault) const
{
    return m_strPath.IsEmpty() ? nDefault : m_host.ReadSkinInt(m_strPath, lpszSection, lpszKey, nDefault);
}

int CSkinManager::GetDlgBarBkLeftWidth() const { return GetInt("BitmapResource", "DlgBarBKLeftWidth", 0); }
int CSkinManager::GetAdvertLeft() const { return GetInt("DLGBAR", "AdvertLeft", 3); }
int CSkinManager::GetAdvertTop() const { return GetInt("DLGBAR", "AdvertTop", 3); }
int CSkinManager::GetDlgBarButtonWidth() const { return GetInt("DLGBAR", "BTNWidth", 0); }
int CSkinManager::GetDlgBarButtonHeight() const { return GetInt("DLGBAR", "BTNHeight", 0); }
int CSkinManager::GetSplitterWidth() const { return GetInt("SPLITTER", "VerWidth", 8); }
int CSkinManager::GetSplitterHeight() const { return GetInt("SPLITTER", "HorHeight", 6); }

void CSkinManager::GetFrameColors(COLORREF colors[4]) const
{
    const COLORREF leftOut = GetColor("FRAMECOLOR", "LeftOut", 0x808080);
    const COLORREF leftIn = GetColor("FRAMECOLOR", "LeftIn", 0);
    // A COLORREF holds blue, green, red from the high byte down, so 0xC8D0D4 is red 212, green
    // 208, blue 200.
    const COLORREF rightIn = GetColor("FRAMECOLOR", "RightIn", 0xC8D0D4);
    const COLORREF rightOut = GetColor("FRAMECOLOR", "RightOut", 0xFFFFFF);
    // The array puts LeftIn before LeftOut, unlike the reading order above.
    colors[0] = leftIn;
    colors[1] = leftOut;
    colors[2] = rightIn;
    colors[3] = rightOut;
}

void CSkinManager::BuildSkinMenu(CArray<SkinMenuItem, const SkinMenuItem&>& items) const
{
    items.RemoveAll();
    for (int i = 0; i < GetSkinCount(); ++i) {
        const CString path = GetSkinPath(i);
        SkinMenuItem item;
        // The skin with index 2 gets 20003; subtracting ID_SKIN_FIRST from a command gives the
        // index back.
        item.id = ID_SKIN_FIRST + static_cast<UINT>(i);
        item.text = GetSkinName(path);
        item.checked = IsCurrent(path);
        items.Add(item);
    }
    // A default item has id 0 and so is the separator; it is added only when skins stand above it.
    if (GetSkinCount() > 0)
        items.Add(SkinMenuItem());
    SkinMenuItem more;
    more.id = ID_SKIN_MORE;
    more.text = kMoreSkins;
    items.Add(more);
}
