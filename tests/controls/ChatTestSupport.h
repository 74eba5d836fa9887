// Fixtures of the chat control's tests: OLE on the test thread, emoticon
// pictures written at test time into a folder of the test's own, and the chat
// control set up the way the chat pane sets it up.
#pragma once

#include "controls/ChatRichEdit.h"
#include "tests/afx/AfxTestSupport.h"
#include "tests/support/BitmapFile.h"

#include <doctest.h>

#include <string>
#include <vector>

// OLE for the thread while the object lives.
struct COleScope {
    HRESULT hr;
    COleScope() : hr(OleInitialize(nullptr)) {}
    ~COleScope()
    {
        if (SUCCEEDED(hr))
            OleUninitialize();
    }
};

// A fresh folder under the temporary folder, removed with what it holds.
class CFixtureFolder {
public:
    explicit CFixtureFolder(const char* name)
    {
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        m_path = std::string(temp) + name + "-" + std::to_string(GetCurrentProcessId()) + "\\";
        CreateDirectoryA(m_path.c_str(), nullptr);
    }
    ~CFixtureFolder()
    {
        for (const std::string& file : m_files)
            DeleteFileA(file.c_str());
        for (auto folder = m_folders.rbegin(); folder != m_folders.rend(); ++folder)
            RemoveDirectoryA(folder->c_str());
        RemoveDirectoryA(m_path.c_str());
    }
    CFixtureFolder(const CFixtureFolder&) = delete;
    CFixtureFolder& operator=(const CFixtureFolder&) = delete;

    const std::string& Path() const { return m_path; }
    // A folder inside, by its name; its path with a trailing backslash.
    std::string AddFolder(const std::string& name)
    {
        const std::string folder = m_path + name;
        REQUIRE(CreateDirectoryA(folder.c_str(), nullptr));
        m_folders.push_back(folder);
        return folder + "\\";
    }
    std::string Add(const std::string& name, int width, int height, COLORREF colour)
    {
        const std::string file = m_path + name;
        REQUIRE(WriteBmpFile(file, width, height, colour));
        m_files.push_back(file);
        return file;
    }

private:
    std::string m_path;
    std::vector<std::string> m_files;
    std::vector<std::string> m_folders;
};

// The parent of a chat control: keeps the EN_LINK notifications it gets.
class CChatParent : public CWnd {
public:
    std::vector<ENLINK> links;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->code == EN_LINK)
            links.push_back(*reinterpret_cast<const ENLINK*>(lParam));
        return CWnd::OnNotify(wParam, lParam, pResult);
    }
};

// A chat control on a top-level window, set up as the chat pane does it:
// read-only, 300 twips at most, the default font, links off, the emoticon folder.
template <class Chat = CChatRichEdit>
struct CChatFixture {
    COleScope ole;
    CChatParent parent;
    Chat chat;

    // Not activated unless asked: tests beside it may be clicking.
    explicit CChatFixture(const std::string& folder, int width = 400, int height = 260, DWORD exStyle = WS_EX_NOACTIVATE,
        POINT at = {40, 40})
    {
        REQUIRE(parent.CreateEx(exStyle, nullptr, "chat parent", WS_POPUP | WS_VISIBLE, at.x, at.y, width + 20, height + 20, nullptr,
            nullptr));
        REQUIRE(chat.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL, CRect(10, 10, 10 + width, 10 + height),
            &parent, 1));
        chat.SetReadOnly(TRUE);
        chat.SetMaxFontSize(300);
        chat.SetDefaultFont();
        chat.EnableLinks(FALSE);
        chat.SetEmoticonFolder(folder.c_str());
        PumpPending(1000);
    }

    // The character format of characters [from, to), and the masks the control filled.
    CHARFORMATA FormatOf(long from, long to, DWORD* mask = nullptr)
    {
        CHARFORMATA cf = {};
        cf.cbSize = sizeof cf;
        chat.SetSel(from, to);
        const DWORD filled = chat.GetSelectionCharFormat(cf);
        if (mask)
            *mask = filled;
        return cf;
    }

    // The text as code-page-936 bytes (the window text length of a Rich Edit
    // counts characters, not bytes).
    std::string Text()
    {
        GETTEXTLENGTHEX length = {GTL_NUMBYTES | GTL_PRECISE, 936};
        const LRESULT bytes = chat.SendMessage(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length));
        std::vector<char> buffer(static_cast<size_t>(bytes) + 1);
        GETTEXTEX get = {static_cast<DWORD>(buffer.size()), GT_DEFAULT, 936, nullptr, nullptr};
        const LRESULT got = chat.SendMessage(EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get), reinterpret_cast<LPARAM>(buffer.data()));
        return std::string(buffer.data(), static_cast<size_t>(got));
    }

    int ObjectCount()
    {
        IRichEditOle* ole = chat.GetIRichEditOle();
        REQUIRE(ole);
        const int count = ole->GetObjectCount();
        ole->Release();
        return count;
    }

    void Clear()
    {
        chat.SetReadOnly(FALSE);
        chat.SetSel(0, -1);
        chat.SendMessage(WM_CLEAR);
        chat.SetReadOnly(TRUE);
    }
};
