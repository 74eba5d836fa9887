// CSkinManager: the framework's side of the skins. A skin is a folder under
// the program's "skins" folder with a "skin.ini" and the files it names. The
// manager knows the current skin's "skin.ini" (remembered in the game's
// settings file, section "SKIN", key "Path"), lists the installed skins,
// builds the skin menu, loads the current skin into the skin library, and
// reads the current skin's layout values, colours and file names, each with
// its default when there is no skin or no value.
#pragma once

#include "afx/AfxArray.h"
#include "afx/AfxMap.h"
#include "afx/AfxString.h"
#include "framework/SkinHost.h"

#ifdef _WIN32
class CWnd;
#endif

enum {
    ID_SKIN_MORE = 20000,  // the skin web page
    ID_SKIN_FIRST = 20001, // skin n is ID_SKIN_FIRST + n
    ID_SKIN_LAST = 20064,  // the last one the frame applies
};

// One item of the skin menu.
struct SkinMenuItem {
    UINT id = 0; // 0: a separator
    CString text;
    BOOL checked = FALSE;
};

class CSkinManager {
public:
    explicit CSkinManager(CSkinHost& host);
    virtual ~CSkinManager();
    CSkinManager(const CSkinManager&) = delete;
    CSkinManager& operator=(const CSkinManager&) = delete;

    // Takes the settings file's skin, else "skins\skin1\skin.ini" (stored
    // then), lists the skins and loads the current one into the library:
    // the library's answer, 0 without a skin.
    virtual int LoadSkin();
    virtual void UnloadSkin();
    virtual void ScanSkins();
    // Makes the path current and stores it in the settings file.
    virtual void SetPath(LPCSTR lpszPath);
    virtual BOOL HasSkin() const { return !m_strPath.IsEmpty(); }
    // Compared without regard to case.
    virtual BOOL IsCurrent(LPCSTR lpszPath) const;
    // The listed skin that is current; -1 when none.
    virtual int FindSkinIndex() const;
#ifdef _WIN32
    // Shows the skin menu (resource 131 through the icon menu) and answers
    // the command chosen, 0 when it was dismissed.
    virtual UINT TrackSkinMenu(int x, int y, CWnd* pOwner);
    // "skin.ico" beside the given "skin.ini"; null when it does not load.
    virtual HICON LoadSkinIcon(LPCSTR lpszPath) const;
#endif
    virtual CString GetPath() const { return m_strPath; }
    // The current skin's folder with its trailing backslash; empty without a skin.
    virtual CString GetSkinFolder() const;
    // The skin folder and the file the section names for the key; a name
    // that is absolute or climbs out of the folder counts as empty.
    virtual CString GetJpgResource(LPCSTR lpszKey) const;
    virtual CString GetBitmapResource(LPCSTR lpszKey) const;
    virtual CString GetSkinName(LPCSTR lpszIniPath) const;
    // Three decimal numbers of the current skin; the default when empty.
    virtual COLORREF GetColor(LPCSTR lpszSection, LPCSTR lpszKey, COLORREF crDefault) const;
    virtual int GetDlgBarBkLeftWidth() const;
    virtual int GetAdvertLeft() const;
    virtual int GetAdvertTop() const;
    virtual int GetDlgBarButtonWidth() const;
    virtual int GetDlgBarButtonHeight() const;
    virtual int GetSplitterWidth() const;
    virtual int GetSplitterHeight() const;
    // [0] LeftIn, [1] LeftOut, [2] RightIn, [3] RightOut.
    virtual void GetFrameColors(COLORREF colors[4]) const;

    // The skin menu's items, top to bottom.
    void BuildSkinMenu(CArray<SkinMenuItem, const SkinMenuItem&>& items) const;
    int GetSkinCount() const { return static_cast<int>(m_skins.GetCount()); }
    // The listed skin's "skin.ini"; empty when there is none.
    CString GetSkinPath(int nIndex) const;

    // The path chosen from the menu, applied by the frame later.
    CString m_strPendingPath;

protected:
    int GetInt(LPCSTR lpszSection, LPCSTR lpszKey, int nDefault) const;
    CString GetResource(LPCSTR lpszSection, LPCSTR lpszKey) const;

    CSkinHost& m_host;
    CString m_strPath;
    CMap<int, int, CString, LPCSTR> m_skins;
};
