// The hall stand-in: a Win32 program that plays the game hall for tests.
//
//   hallstandin.exe --control PORT [--lifetime S] [--log PATH]
//
// It makes its top-level window, connects to the test's control port on
// 127.0.0.1, sends "hall <window handle>" and answers one line per command
// (below). It logs every message a client sends it as a JSON line
// with the milliseconds since it started (in memory, and to PATH). It ends on
// "quit", when the control connection closes, or after its lifetime (60 s),
// and then ends the processes it started that still run.
//
// Commands:
//   setup EXE               dorv.ini in the system folder names EXE as the hall; its folder gets
//                           Share\Image\portrait\, Share\Image\face\ and Share\advert\ -> ok FOLDER
//   proxy NEED PORT SOCK HOST USER PWD   [PROXY] of <hall>RuvuZovi.ini ("-" for an empty text)
//   file RELATIVE HEX       writes <hall>RELATIVE
//   copy PATH RELATIVE      copies the file PATH to <hall>RELATIVE (the card-face library)
//   whitelist HOST...       <hall>Share\advert\domain.dat: one record per host, enciphered
//                           with the whitelist key
//   start EXE RECORD...     CreateProcess(EXE, "\"RECORD\"") as the hall starts a game -> ok PID
//   exited PID              -> ok running | ok EXIT-CODE
//   send HWND|- CODE HEX [plain]  WM_COPYDATA, enciphered with the hall key unless plain; "-" is
//                           the window the client registered with 0x9105 -> ok RESULT
//   answer UID DELAY TEXT-HEX  answer each WM_HALL_QUERY after DELAY ms with this text
//   count                   -> ok LINES;  log N -> ok LINE (from 0)
//   windows PID             -> ok HWND:VISIBLE:CLASS:TEXT-HEX ... (the process's top-level windows)
//   children HWND           -> ok HWND:ID:CLASS:TEXT-HEX ...
//   text HWND               -> ok TEXT-HEX (WM_GETTEXT)
//   richtext HWND           -> ok TEXT-HEX (EM_GETTEXTRANGE through the target's memory)
//   listtext HWND ROW COL   -> ok TEXT-HEX (LVM_GETITEMTEXT through the target's memory)
//   click HWND              posts BM_CLICK;  type HWND TEXT-HEX  posts WM_CHAR per byte
//   clickat X Y             the mouse's left button at a screen point
//   shot HWND PATH          the client area as PNG;  close HWND  posts WM_CLOSE
//   post HWND MSG WPARAM    posts the message (decimal numbers) -> ok
//   shown HWND              -> ok 1 normal | 2 minimised | 3 maximised
//   window                  another hall window, logging as the first -> ok HWND
//   destroy HWND            destroys such a window (as a hall that goes away) -> ok
//   quit
#include "foundation/AesCodec.h"
#include "framework/SharedValues.h"
#include "tests/support/Screenshot.h"

#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>
#include <richedit.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// WSAAsyncSelect posts socket events under this number, 0x8001, which stays clear of the 0x91xx
// messages that clients send.
const UINT WM_CONTROL_SOCKET = WM_APP + 1;
const UINT WM_HALL_SET_GAME_WINDOW = 0x9105;
const UINT WM_HALL_FORWARD_NOTIFY = 0x9107;
const UINT WM_HALL_SHOW_PLAYER = 0x9108;
const UINT WM_HALL_QUERY = 0x910C;
const ULONG_PTR COPYDATA_QUERY_ANSWER = 14;
const UINT_PTR kLifetimeTimer = 1;
const UINT_PTR kFirstQueryTimer = 100;
const size_t kAnswerSize = 272;
// Limits each send to another process, so a client that hangs costs an error reply instead of
// blocking the control channel for good.
const DWORD kSendTimeoutMs = 5000;

// What has to be kept from a WM_HALL_QUERY until its delay is over: the window to answer (its
// wParam) and its lParam, which goes back inside the answer.
struct PendingQuery {
    HWND to;
    LPARAM token;
};

// Shared by the command handlers and the window procedure. Both run on the one thread that pumps
// messages, so there are no locks. A client's sent message can still come in while a handler waits
// in SendMessageTimeoutA, and may then change gameWindow, log or queries.
struct State {
    HWND window = nullptr;
    SOCKET control = INVALID_SOCKET;
    // Bytes received on the control socket that do not yet end in a newline.
    std::string pending;
    std::vector<std::string> log;
    FILE* logFile = nullptr;
    LARGE_INTEGER start = {}, frequency = {};
    // Null until a client sends 0x9105; a "-" in a command means this window.
    HWND gameWindow = nullptr;
    // Ends with a backslash, so relative paths are simply appended. Empty until "setup" has
    // succeeded, which the commands that write there check.
    std::string hallFolder;
    // Owns the process handles. They stay open after a process ends so that its exit code can
    // still be asked for; EndChildren closes them.
    std::map<DWORD, HANDLE> processes;
    bool answering = false;
    int answerUser = 0;
    UINT answerDelay = 0;
    std::string answerText;
    std::map<UINT_PTR, PendingQuery> queries;
    // Each query takes the next number, so several can wait at once, and counting from 100 keeps
    // them apart from the lifetime timer, 1.
    UINT_PTR nextQueryTimer = kFirstQueryTimer;
};

State g;

// Empty data becomes "-" because replies are split at spaces, where an empty field would vanish.
// The bytes 4F 0A give "4f0a".
std::string Hex(const void* data, size_t n)
{
    static const char digits[] = "0123456789abcdef";
    const BYTE* p = static_cast<const BYTE*>(data);
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s.empty() ? "-" : s;
}

std::string Hex(const std::string& s) { return Hex(s.data(), s.size()); }

// Reads whole pairs only: "4f0" gives the single byte 0x4F, and the odd digit is dropped.
std::vector<BYTE> Unhex(const std::string& s)
{
    std::vector<BYTE> v;
    if (s == "-")
        return v;
    for (size_t i = 0; i + 1 < s.size(); i += 2)
        v.push_back(static_cast<BYTE>(std::strtoul(s.substr(i, 2).c_str(), nullptr, 16)));
    return v;
}

std::string Text(const std::string& word) { return word == "-" ? "" : word; }

// Handles travel as decimal numbers, the form Handle() writes. strtoul gives 32 bits here, which
// is enough because window handles carry no more than that.
HWND ToWindow(const std::string& word)
{
    if (word == "-")
        return g.gameWindow;
    return reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::strtoul(word.c_str(), nullptr, 10)));
}

std::string Handle(HWND h) { return std::to_string(reinterpret_cast<UINT_PTR>(h)); }

// WinMain must have filled g.frequency and g.start before the first call.
double Milliseconds()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart - g.start.QuadPart) * 1000.0 / static_cast<double>(g.frequency.QuadPart);
}

// The fields are the inside of a JSON object and are not escaped here, so callers pass them
// already quoted. The line is kept in memory even without a log file, since "count" and "log" read
// it there.
void Log(const std::string& fields)
{
    char time[32];
    std::snprintf(time, sizeof time, "%.1f", Milliseconds());
    const std::string line = std::string("{\"t\":") + time + "," + fields + "}";
    g.log.push_back(line);
    if (g.logFile) {
        std::fprintf(g.logFile, "%s\n", line.c_str());
        // Flushed line by line, so that the file is complete up to the last message even if the
        // program is ended from outside.
        std::fflush(g.logFile);
    }
}

void LogMessage(const char* name, WPARAM wParam, LPARAM lParam)
{
    Log(std::string("\"msg\":\"") + name + "\",\"wParam\":" + std::to_string(wParam) +
        ",\"lParam\":" + std::to_string(static_cast<long long>(lParam)));
}

// --- the hall's files ---

bool WriteFileBytes(const std::string& path, const std::vector<BYTE>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    // No bytes still makes an empty file; fwrite is skipped then because data() may be null.
    const bool whole = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && whole;
}

// Makes each folder that is followed by a backslash, outermost first; the search starts at 3 to
// step over "C:\". For "C:\hall\Share\a.bmp" it makes C:\hall and C:\hall\Share and leaves the
// file name alone. Errors are ignored because a folder that already exists gives one too.
void MakeFolders(const std::string& path)
{
    for (size_t at = path.find('\\', 3); at != std::string::npos; at = path.find('\\', at + 1))
        CreateDirectoryA(path.substr(0, at).c_str(), nullptr);
}

std::string Setup(const std::string& exe)
{
    char system[MAX_PATH];
    const UINT n = GetSystemDirectoryA(system, sizeof system);
    const size_t slash = exe.rfind('\\');
    // GetSystemDirectoryA answers 0 on failure and the size it needs when the buffer is too small,
    // so both ends are checked.
    if (n == 0 || n >= sizeof system || slash == std::string::npos)
        return "err path";
    const std::string ini = std::string(system) + "\\dorv.ini";
    if (!WritePrivateProfileStringA("SYSTEM", "ExePath", exe.c_str(), ini.c_str()))
        return "err dorv.ini";
    // The backslash is kept: "C:\hall\x.exe" gives "C:\hall\". This is set only after dorv.ini was
    // written, so a failed setup does not unlock the commands that need the folder.
    g.hallFolder = exe.substr(0, slash + 1);
    for (const char* sub : {"Share\\Image\\portrait\\", "Share\\Image\\face\\", "Share\\advert\\"})
        MakeFolders(g.hallFolder + sub);
    return "ok " + g.hallFolder;
}

std::string Proxy(const std::vector<std::string>& a)
{
    // a[0] is the command word itself, so the six values are a[1] to a[6] and seven words are
    // needed. The order of keys below must match the order of the command's arguments.
    if (g.hallFolder.empty() || a.size() < 7)
        return "err setup first";
    const std::string ini = g.hallFolder + "RuvuZovi.ini";
    const char* keys[] = {"Need", "Port", "Sock", "Host", "User", "pwd"};
    for (int i = 0; i < 6; ++i) {
        if (!WritePrivateProfileStringA("PROXY", keys[i], Text(a[1 + i]).c_str(), ini.c_str()))
            return "err RuvuZovi.ini";
    }
    return "ok";
}

// Declared ahead because Whitelist uses it before the section that defines it.
bool EncipherWith(const BYTE* key, const std::vector<BYTE>& plain, std::vector<BYTE>* out);

std::string Whitelist(const std::vector<std::string>& hosts)
{
    if (g.hallFolder.empty())
        return "err setup first";
    // Every host fills one record of this size: a shorter name is followed by zeros, a longer one
    // is cut. With no hosts the file is written empty.
    const size_t kRecord = 64;
    std::vector<BYTE> file;
    for (const std::string& host : hosts) {
        std::vector<BYTE> plain(kRecord, 0);
        std::memcpy(plain.data(), host.data(), host.size() < kRecord ? host.size() : kRecord);
        std::vector<BYTE> record;
        if (!EncipherWith(GetSharedValues().whitelistKey, plain, &record))
            return "err cipher";
        // ECB: the record's four blocks stand alone; the padding block is not part of it.
        file.insert(file.end(), record.begin(), record.begin() + kRecord);
    }
    return WriteFileBytes(g.hallFolder + "Share\\advert\\domain.dat", file) ? "ok" : "err write";
}

// --- processes ---

std::string Start(const std::string& exe, const std::string& record)
{
    // The command line holds the quoted record alone, without a program name, because the program
    // is passed separately. CreateProcessA wants a writable buffer, hence the local string.
    std::string line = "\"" + record + "\"";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(exe.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return "err " + std::to_string(GetLastError());
    // Only the process handle is kept; the map entry takes it over for Exited and EndChildren.
    CloseHandle(pi.hThread);
    g.processes[pi.dwProcessId] = pi.hProcess;
    return "ok " + std::to_string(pi.dwProcessId);
}

// Knows only processes that Start made. The wait of 0 ms is a poll, and it decides whether the
// process has ended, because a running process also yields an exit code (259).
std::string Exited(DWORD pid)
{
    const auto found = g.processes.find(pid);
    if (found == g.processes.end())
        return "err unknown";
    DWORD code = 0;
    if (WaitForSingleObject(found->second, 0) != WAIT_OBJECT_0 || !GetExitCodeProcess(found->second, &code))
        return "ok running";
    return "ok " + std::to_string(code);
}

// Processes that already ended are just closed. The others are ended with exit code 99 and get up
// to 5 seconds each to go, since TerminateProcess returns before the process is really gone.
void EndChildren()
{
    for (auto& p : g.processes) {
        // Gone before the hall is: the next test may overwrite what they loaded.
        if (WaitForSingleObject(p.second, 0) != WAIT_OBJECT_0 && TerminateProcess(p.second, 99))
            WaitForSingleObject(p.second, 5000);
        CloseHandle(p.second);
    }
    g.processes.clear();
}

// --- WM_COPYDATA to a client ---

bool EncipherWith(const BYTE* key, const std::vector<BYTE>& plain, std::vector<BYTE>* out)
{
    // Run is called twice with the same input: without an output buffer it gives the size in n,
    // then it fills a buffer of that size. Padding makes the result longer than the input, so the
    // size cannot be taken from plain.
    CAesCodec codec;
    DWORD n = 0;
    if (!codec.Run(key, SHARED_KEY_BITS, plain.data(), static_cast<DWORD>(plain.size()), nullptr, &n,
            NET_CODEC_AES | NET_CODEC_ENCODE))
        return false;
    out->assign(n, 0);
    return codec.Run(key, SHARED_KEY_BITS, plain.data(), static_cast<DWORD>(plain.size()), out->data(), &n,
               NET_CODEC_AES | NET_CODEC_ENCODE) != 0;
}

std::string SendCopyData(HWND to, ULONG_PTR code, const std::vector<BYTE>& plain, bool enciphered)
{
    std::vector<BYTE> payload = plain;
    if (enciphered && !EncipherWith(GetSharedValues().hallKey, plain, &payload))
        return "err cipher";
    // cds points into payload, which must live until the send returns. The call is synchronous, so
    // a local vector is enough.
    COPYDATASTRUCT cds = {code, static_cast<DWORD>(payload.size()), payload.empty() ? nullptr : payload.data()};
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(to, WM_COPYDATA, reinterpret_cast<WPARAM>(g.window), reinterpret_cast<LPARAM>(&cds),
            SMTO_NORMAL, kSendTimeoutMs, &result))
        return "err " + std::to_string(GetLastError());
    // The number after "ok" is what the client's window procedure returned for the message, so "ok
    // 0" means delivered, not accepted.
    return "ok " + std::to_string(result);
}

void AnswerQuery(UINT_PTR timer)
{
    // Windows timers repeat, so this one is stopped before the send, which may take seconds. A
    // tick that was already queued finds no entry below and does nothing.
    KillTimer(g.window, timer);
    const auto found = g.queries.find(timer);
    if (found == g.queries.end())
        return;
    // Layout of the 272 bytes: the user at 0, the text at 8, the token at 268. At most 255 text
    // bytes are copied, so byte 263 stays zero and ends even the longest text.
    std::vector<BYTE> answer(kAnswerSize, 0);
    std::memcpy(&answer[0], &g.answerUser, 4);
    std::memcpy(&answer[8], g.answerText.data(), g.answerText.size() < 255 ? g.answerText.size() : 255);
    std::memcpy(&answer[268], &found->second.token, 4);
    // A new query may arrive during this send and be added to the map; found stays valid because
    // std::map insertions do not move entries.
    const std::string sent = SendCopyData(found->second.to, COPYDATA_QUERY_ANSWER, answer, true);
    Log("\"answered\":" + std::to_string(static_cast<long long>(found->second.token)) + ",\"result\":\"" + sent +
        "\"");
    g.queries.erase(found);
}

// --- eyes and hands ---

struct Listing {
    // Used by ListTopLevel only; "children" passes 0 because ListChildren does not look at it.
    DWORD pid;
    // Starts as "ok" and grows by entries that each begin with a space, so a listing without
    // windows is still a proper reply.
    std::string out;
};

// The system carries WM_GETTEXT across processes itself, so a local buffer works here, unlike in
// RichText and ListText. A window that does not answer in time gives an empty text, which listings
// show as "-".
std::string WindowText(HWND h)
{
    char text[1024] = {};
    DWORD_PTR n = 0;
    if (!SendMessageTimeoutA(h, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_NORMAL,
            kSendTimeoutMs, &n))
        return "";
    return std::string(text, n < sizeof text ? n : sizeof text - 1);
}

// The middle number is the visibility for top-level windows and the control id for children. A
// button with id 1 and the text OK gives " 65800:1:Button:4f4b".
std::string Describe(HWND h, long long middle)
{
    char cls[128] = {};
    GetClassNameA(h, cls, sizeof cls);
    return " " + Handle(h) + ":" + std::to_string(middle) + ":" + cls + ":" + Hex(WindowText(h));
}

// EnumWindows walks the top-level windows of all processes, so they are filtered by owner here.
// TRUE keeps the walk going.
BOOL CALLBACK ListTopLevel(HWND h, LPARAM p)
{
    Listing* l = reinterpret_cast<Listing*>(p);
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    if (pid == l->pid)
        l->out += Describe(h, IsWindowVisible(h) ? 1 : 0);
    return TRUE;
}

// EnumChildWindows also goes down into the children of children, so the listing is flat and holds
// the whole tree below the window.
BOOL CALLBACK ListChildren(HWND h, LPARAM p)
{
    reinterpret_cast<Listing*>(p)->out += Describe(h, GetDlgCtrlID(h));
    return TRUE;
}

// A buffer inside the window's process: messages whose parameters point at
// memory are answered into it, and it is read back from there.
class CRemoteBuffer {
public:
    // A failure shows only as a null Remote(), which callers check before they use the buffer;
    // Read and Write then fail as well.
    CRemoteBuffer(HWND window, size_t size) : m_size(size)
    {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        m_process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
        if (m_process)
            m_remote = static_cast<BYTE*>(VirtualAllocEx(m_process, nullptr, size, MEM_COMMIT, PAGE_READWRITE));
    }
    // The block is freed before the handle it needs is closed. MEM_RELEASE demands a size of 0 and
    // frees the whole allocation.
    ~CRemoteBuffer()
    {
        if (m_remote)
            VirtualFreeEx(m_process, m_remote, 0, MEM_RELEASE);
        if (m_process)
            CloseHandle(m_process);
    }
    // A copy would free the same remote block and close the same handle twice.
    CRemoteBuffer(const CRemoteBuffer&) = delete;
    CRemoteBuffer& operator=(const CRemoteBuffer&) = delete;

    BYTE* Remote() const { return m_remote; }
    bool Write(size_t offset, const void* data, size_t n)
    {
        SIZE_T done = 0;
        return m_remote && WriteProcessMemory(m_process, m_remote + offset, data, n, &done) && done == n;
    }
    bool Read(size_t offset, void* data, size_t n)
    {
        SIZE_T done = 0;
        return m_remote && ReadProcessMemory(m_process, m_remote + offset, data, n, &done) && done == n;
    }

private:
    HANDLE m_process = nullptr;
    BYTE* m_remote = nullptr;
    size_t m_size;
};

const size_t kRemoteTextSize = 8192;

std::string ReadRemoteText(CRemoteBuffer& buffer, size_t offset)
{
    // One byte more than is read, and zeroed, so the text is terminated whatever the target holds.
    // The string then ends at the first zero.
    std::vector<char> text(kRemoteTextSize, 0);
    if (!buffer.Read(offset, text.data(), text.size() - 1))
        return "err read";
    return "ok " + Hex(std::string(text.data()));
}

std::string RichText(HWND h)
{
    // One block holds the structure and, right behind it, room for the text.
    CRemoteBuffer buffer(h, sizeof(TEXTRANGEA) + kRemoteTextSize);
    if (!buffer.Remote())
        return "err remote";
    TEXTRANGEA range = {};
    range.chrg.cpMin = 0;
    range.chrg.cpMax = static_cast<LONG>(kRemoteTextSize - 1);
    // The control follows this pointer in its own process, so it must be the remote address and
    // not one of ours.
    range.lpstrText = reinterpret_cast<LPSTR>(buffer.Remote() + sizeof range);
    const char zero = 0;
    DWORD_PTR n = 0;
    // The zero is written first so that the text reads as empty if the control writes nothing.
    if (!buffer.Write(0, &range, sizeof range) || !buffer.Write(sizeof range, &zero, 1) ||
        !SendMessageTimeoutA(h, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(buffer.Remote()), SMTO_NORMAL,
            kSendTimeoutMs, &n))
        return "err send";
    return ReadRemoteText(buffer, sizeof range);
}

// Works like RichText with an LVITEMA in front of the text. The row travels in wParam and only the
// column is in the structure.
std::string ListText(HWND h, int row, int column)
{
    CRemoteBuffer buffer(h, sizeof(LVITEMA) + kRemoteTextSize);
    if (!buffer.Remote())
        return "err remote";
    LVITEMA item = {};
    item.iSubItem = column;
    item.pszText = reinterpret_cast<LPSTR>(buffer.Remote() + sizeof item);
    item.cchTextMax = static_cast<int>(kRemoteTextSize - 1);
    const char zero = 0;
    DWORD_PTR n = 0;
    if (!buffer.Write(0, &item, sizeof item) || !buffer.Write(sizeof item, &zero, 1) ||
        !SendMessageTimeoutA(h, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(buffer.Remote()),
            SMTO_NORMAL, kSendTimeoutMs, &n))
        return "err send";
    return ReadRemoteText(buffer, sizeof item);
}

std::string ClickAt(int x, int y)
{
    SetCursorPos(x, y);
    // Press and release go in one call, so no other input can come between them. This is real
    // input: it reaches whichever window lies at that point, where "click" addresses one window.
    INPUT input[2] = {};
    input[0].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].type = INPUT_MOUSE;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    return SendInput(2, input, sizeof input[0]) == 2 ? "ok" : "err input";
}

std::string Shot(HWND h, const std::string& path)
{
    CPixels pixels;
    if (!CaptureClient(h, pixels) || !SavePng(pixels, path))
        return "err shot";
    return "ok " + std::to_string(pixels.width) + " " + std::to_string(pixels.height);
}

// --- the control channel ---

std::vector<std::string> Words(const std::string& line)
{
    // Runs of whitespace count as one separator, so an empty argument cannot be written as such;
    // that is why commands use "-".
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// Returns the text after the first words with its own spaces intact, which Words would lose. For
// "start C:\g.exe a b" and 2 words, at stops at 5 and then 14, and the result is "a b". A line
// with nothing further gives an empty string.
std::string RestAfter(const std::string& line, int words)
{
    size_t at = 0;
    for (int i = 0; i < words; ++i) {
        at = line.find_first_not_of(' ', at);
        at = line.find(' ', at);
        if (at == std::string::npos)
            return "";
    }
    return line.substr(at + 1);
}

// Turns one command line into one reply line. Commands that test their word count fall through to
// the unknown-command reply when it is wrong. Quit only sets the flag, so that the caller can
// still send the reply before the window goes.
std::string Run(const std::string& line, bool* quit)
{
    const std::vector<std::string> a = Words(line);
    if (a.empty())
        return "err empty";
    const std::string& c = a[0];
    const size_t n = a.size();
    if (c == "quit") {
        *quit = true;
        return "ok";
    }
    if (c == "setup" && n == 2)
        return Setup(a[1]);
    if (c == "proxy")
        return Proxy(a);
    if (c == "file" && n == 3) {
        if (g.hallFolder.empty())
            return "err setup first";
        MakeFolders(g.hallFolder + a[1]);
        return WriteFileBytes(g.hallFolder + a[1], Unhex(a[2])) ? "ok" : "err write";
    }
    if (c == "copy" && n == 3) {
        if (g.hallFolder.empty())
            return "err setup first";
        MakeFolders(g.hallFolder + a[2]);
        return CopyFileA(a[1].c_str(), (g.hallFolder + a[2]).c_str(), FALSE) ? "ok" : "err copy";
    }
    if (c == "whitelist")
        return Whitelist(std::vector<std::string>(a.begin() + 1, a.end()));
    // The record may contain spaces, so it is cut from the raw line instead of being taken from
    // the words.
    if (c == "start" && n >= 3)
        return Start(a[1], RestAfter(line, 2));
    if (c == "exited" && n == 2)
        return Exited(std::strtoul(a[1].c_str(), nullptr, 10));
    if (c == "send" && (n == 4 || n == 5))
        return SendCopyData(ToWindow(a[1]), std::strtoul(a[2].c_str(), nullptr, 10), Unhex(a[3]),
            n == 4 || a[4] != "plain");
    // The delay is used when a query arrives, but user and text are read when its timer fires, so
    // a new "answer" also changes the answers of queries still waiting.
    if (c == "answer" && n == 4) {
        g.answering = true;
        g.answerUser = std::atoi(a[1].c_str());
        g.answerDelay = static_cast<UINT>(std::atoi(a[2].c_str()));
        const std::vector<BYTE> text = Unhex(a[3]);
        g.answerText.assign(text.begin(), text.end());
        return "ok";
    }
    if (c == "count")
        return "ok " + std::to_string(g.log.size());
    if (c == "log" && n == 2) {
        const size_t i = std::strtoul(a[1].c_str(), nullptr, 10);
        return i < g.log.size() ? "ok " + g.log[i] : "err none";
    }
    if (c == "windows" && n == 2) {
        Listing l = {static_cast<DWORD>(std::strtoul(a[1].c_str(), nullptr, 10)), "ok"};
        EnumWindows(ListTopLevel, reinterpret_cast<LPARAM>(&l));
        return l.out;
    }
    if (c == "children" && n == 2) {
        Listing l = {0, "ok"};
        EnumChildWindows(ToWindow(a[1]), ListChildren, reinterpret_cast<LPARAM>(&l));
        return l.out;
    }
    if (c == "text" && n == 2)
        return IsWindow(ToWindow(a[1])) ? "ok " + Hex(WindowText(ToWindow(a[1]))) : "err window";
    if (c == "richtext" && n == 2)
        return RichText(ToWindow(a[1]));
    if (c == "listtext" && n == 4)
        return ListText(ToWindow(a[1]), std::atoi(a[2].c_str()), std::atoi(a[3].c_str()));
    // Posted, not sent: a click that opens a modal dialog would otherwise hold up the reply until
    // the dialog closes.
    if (c == "click" && n == 2)
        return PostMessageA(ToWindow(a[1]), BM_CLICK, 0, 0) ? "ok" : "err post";
    if (c == "type" && n == 3) {
        for (BYTE b : Unhex(a[2]))
            PostMessageA(ToWindow(a[1]), WM_CHAR, b, 1);
        return "ok";
    }
    if (c == "clickat" && n == 3)
        return ClickAt(std::atoi(a[1].c_str()), std::atoi(a[2].c_str()));
    if (c == "shot" && n == 3)
        return Shot(ToWindow(a[1]), a[2]);
    if (c == "close" && n == 2)
        return PostMessageA(ToWindow(a[1]), WM_CLOSE, 0, 0) ? "ok" : "err post";
    if (c == "post" && n == 4)
        return PostMessageA(ToWindow(a[1]), static_cast<UINT>(std::strtoul(a[2].c_str(), nullptr, 10)),
                   static_cast<WPARAM>(std::strtoul(a[3].c_str(), nullptr, 10)), 0)
            ? "ok"
            : "err post";
    if (c == "shown" && n == 2) {
        HWND shown = ToWindow(a[1]);
        if (!IsWindow(shown))
            return "err window";
        return std::string("ok ") + (IsIconic(shown) ? "2" : IsZoomed(shown) ? "3" : "1");
    }
    // The window shares the class and so the window procedure and log of the first one, but its
    // end does not end the program.
    if (c == "window" && n == 1) {
        HWND spare = CreateWindowExA(0, "RiloHallStandIn", "Hall stand-in", WS_OVERLAPPEDWINDOW, 900, 700, 320, 120,
            nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        return spare ? "ok " + Handle(spare) : "err window";
    }
    if (c == "destroy" && n == 2) {
        HWND spare = ToWindow(a[1]);
        // The main window is refused because destroying it ends the program; "quit" does that.
        // DestroyWindow itself fails for windows of other threads.
        return spare != g.window && DestroyWindow(spare) ? "ok" : "err window";
    }
    return "err unknown command " + c;
}

void Reply(const std::string& text)
{
    const std::string out = text + "\n";
    for (size_t at = 0; at < out.size();) {
        const int n = send(g.control, out.data() + at, static_cast<int>(out.size() - at), 0);
        if (n <= 0) {
            // After WSAAsyncSelect the socket no longer blocks, so a full send buffer is waited
            // out in steps of 1 ms. Other errors drop the rest of the reply.
            if (WSAGetLastError() == WSAEWOULDBLOCK) {
                Sleep(1);
                continue;
            }
            return;
        }
        at += static_cast<size_t>(n);
    }
}

void OnControl(LPARAM event)
{
    if (WSAGETSELECTEVENT(event) == FD_CLOSE) {
        DestroyWindow(g.window);
        return;
    }
    char piece[65536];
    const int n = recv(g.control, piece, sizeof piece, 0);
    if (n == 0) {
        DestroyWindow(g.window);
        return;
    }
    // An error such as WSAEWOULDBLOCK only means there is nothing to read now; the next FD_READ
    // brings us back.
    if (n < 0)
        return;
    // TCP does not keep lines together. If "cou" arrives first and "nt\nlog 0\n" later, nothing
    // runs on the first call and both commands run, in order, on the second.
    g.pending.append(piece, static_cast<size_t>(n));
    for (size_t end; (end = g.pending.find('\n')) != std::string::npos;) {
        std::string line = g.pending.substr(0, end);
        g.pending.erase(0, end + 1);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        bool quit = false;
        Reply(Run(line, &quit));
        if (quit) {
            DestroyWindow(g.window);
            return;
        }
    }
}

LRESULT CALLBACK HallWindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COPYDATA: {
        const COPYDATASTRUCT* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        // The payload is valid only while this message is handled, so it is turned into hex at
        // once. It is logged as received, still enciphered if the client enciphered it.
        Log("\"msg\":\"WM_COPYDATA\",\"wParam\":" + std::to_string(wParam) + ",\"code\":" +
            std::to_string(cds->dwData) + ",\"length\":" + std::to_string(cds->cbData) + ",\"payload\":\"" +
            Hex(cds->lpData, cds->lpData ? cds->cbData : 0) + "\"");
        return TRUE;
    }
    case WM_HALL_SET_GAME_WINDOW:
        g.gameWindow = reinterpret_cast<HWND>(wParam);
        LogMessage("0x9105", wParam, lParam);
        return 1;
    case WM_HALL_FORWARD_NOTIFY:
        LogMessage("0x9107", wParam, lParam);
        return 0;
    case WM_HALL_SHOW_PLAYER:
        LogMessage("0x9108", wParam, lParam);
        return 0;
    case WM_HALL_QUERY:
        LogMessage("0x910C", wParam, lParam);
        // Without an earlier "answer" command a query is logged and gets no answer, which lets a
        // test play a silent hall.
        if (g.answering) {
            const UINT_PTR timer = g.nextQueryTimer++;
            g.queries[timer] = PendingQuery{reinterpret_cast<HWND>(wParam), lParam};
            // The answer goes out from WM_TIMER, so the query itself returns immediately. A delay
            // of 0 is raised to 1 ms.
            SetTimer(h, timer, g.answerDelay ? g.answerDelay : 1, nullptr);
        }
        return 0;
    case WM_TIMER:
        if (wParam == kLifetimeTimer)
            DestroyWindow(h);
        else
            AnswerQuery(wParam);
        return 0;
    case WM_CONTROL_SOCKET:
        OnControl(lParam);
        return 0;
    case WM_DESTROY:
        // Windows made by the "window" command come through here too; only the main one ends the
        // message loop.
        if (h == g.window)
            PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(h, message, wParam, lParam);
    }
}

bool ConnectControl(int port)
{
    g.control = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<u_short>(port));
    return g.control != INVALID_SOCKET && connect(g.control, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
}
} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    int port = 0, lifetime = 60;
    std::string logPath;
    // Options are read in pairs of name and value. Unknown pairs are skipped, and a last name
    // without a value is ignored.
    for (int i = 1; i + 1 < __argc; i += 2) {
        const std::string key = __argv[i];
        if (key == "--control")
            port = std::atoi(__argv[i + 1]);
        else if (key == "--lifetime")
            lifetime = std::atoi(__argv[i + 1]);
        else if (key == "--log")
            logPath = __argv[i + 1];
    }
    // The clock must be set before anything is logged, because each log line carries the time
    // since this point.
    QueryPerformanceFrequency(&g.frequency);
    QueryPerformanceCounter(&g.start);
    WSADATA wsa;
    // Exit code 2 means that there was no usable port or no connection, 3 below that the window
    // could not be made.
    if (port <= 0 || WSAStartup(MAKEWORD(2, 2), &wsa) != 0 || !ConnectControl(port))
        return 2;
    if (!logPath.empty())
        g.logFile = std::fopen(logPath.c_str(), "w");
    WNDCLASSA wc = {};
    wc.lpfnWndProc = HallWindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "RiloHallStandIn";
    RegisterClassA(&wc);
    // Away from where clients open, so it never covers what a test clicks.
    g.window = CreateWindowExA(0, wc.lpszClassName, "Hall stand-in", WS_OVERLAPPEDWINDOW, 900, 840, 320, 120,
        nullptr, nullptr, instance, nullptr);
    if (!g.window)
        return 3;
    ShowWindow(g.window, SW_SHOWNOACTIVATE);
    SetTimer(g.window, kLifetimeTimer, static_cast<UINT>(lifetime) * 1000, nullptr);
    // Sent while the socket still blocks and before events are requested, so the greeting is the
    // first line the test reads. Commands that came in earlier wait in the socket and raise
    // FD_READ after the next call.
    Reply("hall " + Handle(g.window));
    WSAAsyncSelect(g.control, g.window, WM_CONTROL_SOCKET, FD_READ | FD_CLOSE);
    MSG msg;
    // GetMessageA gives 0 for WM_QUIT and -1 for an error, and the loop ends on both.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    EndChildren();
    if (g.control != INVALID_SOCKET)
        closesocket(g.control);
    if (g.logFile)
        std::fclose(g.logFile);
    return 0;
}
