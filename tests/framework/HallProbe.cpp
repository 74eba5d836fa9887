// A small client for the hall stand-in's tests, started as the hall starts a
// game: it registers its window with the hall, asks the hall one query, shows
// what the hall sends it (deciphered), tells the hall when its button is
// pressed and sends a status notice when it closes (exit code 7).
#include "foundation/AesCodec.h"
#include "framework/HandOff.h"
#include "framework/SharedValues.h"

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {
// The test finds these controls by number, such as 106 for the query's answer and 102 for the
// button, so a change here needs one in HallStandInTest.cpp too.
enum { ID_PAYLOAD = 101, ID_BUTTON = 102, ID_EDIT = 103, ID_RICH = 104, ID_LIST = 105, ID_ANSWER = 106 };
const LPARAM kQueryToken = 0x4321;

HandOffRecord g_record;
HWND g_hall = nullptr;

std::string Hex(const BYTE* p, size_t n)
{
    std::string s;
    char two[3];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(two, sizeof two, "%02x", p[i]);
        s += two;
    }
    return s;
}

// Runs the codec twice, first with no output buffer to learn the size and then into a buffer of
// that size. Returns an empty vector if either run fails.
std::vector<BYTE> Decipher(const COPYDATASTRUCT* cds)
{
    CAesCodec codec;
    DWORD n = 0;
    const BYTE* key = GetSharedValues().hallKey;
    const BYTE* data = static_cast<const BYTE*>(cds->lpData);
    if (!codec.Run(key, SHARED_KEY_BITS, data, cds->cbData, nullptr, &n, NET_CODEC_AES | NET_CODEC_DECODE))
        return {};
    std::vector<BYTE> out(n);
    if (!codec.Run(key, SHARED_KEY_BITS, data, cds->cbData, out.data(), &n, NET_CODEC_AES | NET_CODEC_DECODE))
        return {};
    // Keeps the whole enciphered length, so padding stays visible: the test's 19-byte payload
    // comes out as 32 bytes, ending in 13 zeros.
    out.resize(cds->cbData);
    return out;
}

void OnCopyData(HWND window, const COPYDATASTRUCT* cds)
{
    const std::vector<BYTE> plain = Decipher(cds);
    // A code 14 message too short for its token falls through to the hex display, as does one that
    // could not be deciphered, since its size is then 0.
    if (cds->dwData == 14 && plain.size() >= 272) {
        std::string text(reinterpret_cast<const char*>(&plain[8]), 255);
        text.resize(text.find('\0') == std::string::npos ? 255 : text.find('\0'));
        char token[16];
        // Only the token's low 16 bits are shown, lowest byte first in the message: 0x21 and 0x43
        // give 0x21 | 0x4300 = 0x4321, printed as " 4321".
        std::snprintf(token, sizeof token, " %x", plain[268] | plain[269] << 8);
        SetDlgItemTextA(window, ID_ANSWER, (text + token).c_str());
        return;
    }
    SetDlgItemTextA(window, ID_PAYLOAD, (std::to_string(cds->dwData) + ":" + Hex(plain.data(), plain.size())).c_str());
}

void NotifyHall(HWND window)
{
    // 47 ints make 188 bytes, the length the test expects in the hall's log; the entries not set
    // below go out as 0.
    int notice[47] = {};
    notice[0] = static_cast<int>(reinterpret_cast<UINT_PTR>(window));
    notice[1] = g_record.userId;
    notice[2] = g_record.tableNo;
    notice[3] = g_record.chairNo;
    notice[7] = g_record.gameId;
    COPYDATASTRUCT cds = {2, sizeof notice, notice};
    DWORD_PTR result = 0;
    // WM_COPYDATA has to be sent, not posted, because notice lives on this stack only until the
    // call returns. The limit of 5000 ms keeps a hung hall from blocking the close for good.
    SendMessageTimeoutA(g_hall, WM_COPYDATA, reinterpret_cast<WPARAM>(window), reinterpret_cast<LPARAM>(&cds),
        SMTO_NORMAL, 5000, &result);
}

void MakeChildren(HWND window, HINSTANCE instance)
{
    const auto child = [&](LPCSTR cls, LPCSTR text, DWORD style, int id, int x, int y, int w, int h) {
        return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, window,
            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), instance, nullptr);
    };
    child("STATIC", "waiting", 0, ID_PAYLOAD, 10, 10, 380, 20);
    child("BUTTON", "Press", BS_PUSHBUTTON, ID_BUTTON, 10, 40, 80, 24);
    child("EDIT", "", WS_BORDER, ID_EDIT, 100, 40, 200, 24);
    // This window class exists only once riched20.dll is loaded, which WinMain does first.
    child("RichEdit20A", "rich \xC4\xE3\xBA\xC3", WS_BORDER | ES_MULTILINE, ID_RICH, 10, 74, 290, 40);
    HWND list = child(WC_LISTVIEWA, "", WS_BORDER | LVS_REPORT, ID_LIST, 10, 124, 290, 80);
    LVCOLUMNA column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 100;
    column.pszText = const_cast<LPSTR>("a");
    SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    column.pszText = const_cast<LPSTR>("b");
    SendMessageA(list, LVM_INSERTCOLUMNA, 1, reinterpret_cast<LPARAM>(&column));
    // Inserting a row can only set column 0, so the text for column 1 follows in a second message,
    // with iSubItem 1 and the row index 0 in wParam.
    LVITEMA item = {};
    item.mask = LVIF_TEXT;
    item.pszText = const_cast<LPSTR>("row0");
    SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    item.iSubItem = 1;
    item.pszText = const_cast<LPSTR>("cell1");
    SendMessageA(list, LVM_SETITEMTEXTA, 0, reinterpret_cast<LPARAM>(&item));
    child("STATIC", "no answer", 0, ID_ANSWER, 10, 214, 380, 20);
}

LRESULT CALLBACK ProbeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COPYDATA:
        OnCopyData(window, reinterpret_cast<const COPYDATASTRUCT*>(lParam));
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == ID_BUTTON && HIWORD(wParam) == BN_CLICKED)
            PostMessageA(g_hall, 0x9108, reinterpret_cast<WPARAM>(window), g_record.userId);
        return 0;
    case WM_CLOSE:
        // The notice goes out while the window still exists, since its handle is both the sender
        // and the first int.
        NotifyHall(window);
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(7);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show)
{
    // Exit codes 2 and 3 mark a failed start; a normal close gives 7 through PostQuitMessage and
    // msg.wParam.
    if (!ReadHandOffCommandLine(31368, &g_record))
        return 2;
    g_hall = reinterpret_cast<HWND>(static_cast<UINT_PTR>(g_record.hallWindow));
    LoadLibraryA("riched20.dll");
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&icc);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ProbeProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "RiloHallProbe";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, wc.lpszClassName, g_record.caption, WS_OVERLAPPEDWINDOW, 40, 40, 420, 290,
        nullptr, nullptr, instance, nullptr);
    if (!window)
        return 3;
    MakeChildren(window, instance);
    ShowWindow(window, show);
    UpdateWindow(window);
    DWORD_PTR result = 0;
    // Registration is sent, so the hall normally handles it before the query is posted. The answer
    // comes back later as a WM_COPYDATA to ProbeProc.
    SendMessageTimeoutA(g_hall, 0x9105, reinterpret_cast<WPARAM>(window), g_record.tableNo, SMTO_NORMAL, 5000,
        &result);
    PostMessageA(g_hall, 0x910C, reinterpret_cast<WPARAM>(window), kQueryToken);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}
