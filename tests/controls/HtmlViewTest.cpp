// The HTML views with the real WebBrowser control under Wine: the gate seen
// from a loopback HTTP server (what reaches it and what does not), Navigate's
// flags, headers and post data on the wire, the whitelist file, and the
// control in place of its placeholder. The prefix has no HTML engine, so no
// page ever renders and there is never a document.
#include "controls/HtmlCtrl.h"
#include "foundation/AesCodec.h"
#include "tests/afx/AfxTestSupport.h"
#include "tests/controls/LoopbackHttp.h"

#include <doctest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {
const UINT kPlaceholderId = 135;

std::vector<BYTE> TestKey()
{
    // Each byte follows from its index, so the file writer and the view under test get the same
    // key from separate calls.
    std::vector<BYTE> key(WHITELIST_KEY_TABLE_SIZE);
    for (size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<BYTE>(0x5A ^ (i * 13));
    return key;
}

// A whitelist file as the hall makes it, with our encoder; extra bytes are appended raw.
std::string WriteWhitelist(const char* name, const std::vector<std::string>& hosts, size_t extraBytes = 0)
{
    const std::vector<BYTE> key = TestKey();
    std::string bytes;
    for (const std::string& host : hosts) {
        // The zeroed buffer pads a short host with NULs. A host that fills the record has no NUL
        // after it, and a longer one is cut.
        BYTE plain[WHITELIST_RECORD_SIZE] = {};
        memcpy(plain, host.data(), host.size() < sizeof plain ? host.size() : sizeof plain);
        // The output buffer has 16 bytes more than a record, but just the first
        // WHITELIST_RECORD_SIZE bytes go to the file, so its records stay evenly spaced.
        BYTE cipher[WHITELIST_RECORD_SIZE + 16];
        DWORD length = sizeof cipher;
        // A new codec for each host, so no state carries over from one record to the next.
        CAesCodec codec;
        REQUIRE(codec.Run(key.data(), WHITELIST_KEY_BITS, plain, sizeof plain, cipher, &length, NET_CODEC_AES | NET_CODEC_ENCODE));
        bytes.append(reinterpret_cast<const char*>(cipher), WHITELIST_RECORD_SIZE);
    }
    // Extra bytes fewer than a record leave an incomplete one at the end, which the loader has to
    // cope with.
    bytes.append(extraBytes, '\x7F');
    // Wine maps Z: to the root of the Unix file system by default. The process id keeps test runs
    // at the same time from writing each other's file.
    const std::string path = std::string("Z:") + RILO_TEST_OUTPUT + "/" + name + "-" + std::to_string(GetCurrentProcessId()) + ".dat";
    FILE* f = fopen(path.c_str(), "wb");
    REQUIRE(f);
    REQUIRE(fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size());
    fclose(f);
    return path;
}

// The control as the advert pane uses it, logging what its gate decides.
class CLoggingHtmlCtrl : public CHtmlCtrl {
public:
    std::vector<std::string> seen; // "<url> cancelled|allowed"

    void OnBeforeNavigate2(LPCSTR lpszURL, DWORD nFlags, LPCSTR lpszTargetFrameName, CByteArray& baPostedData,
        LPCSTR lpszHeaders, BOOL* pbCancel) override
    {
        // The base class decides first; *pbCancel holds its verdict only after this call.
        CHtmlCtrl::OnBeforeNavigate2(lpszURL, nFlags, lpszTargetFrameName, baPostedData, lpszHeaders, pbCancel);
        seen.push_back(std::string(lpszURL) + (*pbCancel ? " cancelled" : " allowed"));
    }
};

// A visible parent with a STATIC child as the placeholder, the state in which CreateFromStatic is
// called. Members are destroyed in reverse order, so html goes before the parent window it lives
// in.
struct CHtmlFixture {
    CWnd parent;
    HWND placeholder = nullptr;
    CLoggingHtmlCtrl html;

    CHtmlFixture()
    {
        REQUIRE(parent.CreateEx(0, nullptr, "html parent", WS_POPUP | WS_VISIBLE, 50, 50, 400, 300, nullptr, nullptr));
        // For a child window the menu argument carries the control id, by which GetDlgItem finds
        // it later.
        placeholder = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 12, 20, 300, 200, parent.m_hWnd,
            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kPlaceholderId)), nullptr, nullptr);
        REQUIRE(placeholder);
    }
};

// Pumps until the server has seen n requests on the port.
bool WaitForRequests(CLoopbackHttp& server, int port, size_t n, DWORD timeoutMs)
{
    // The condition polls the server each time it is tested, so requests are collected while the
    // browser still gets its messages. n is a minimum: more requests satisfy it too.
    return PumpUntil([&] {
        server.Poll();
        return server.RequestsOn(port).size() >= n;
    }, timeoutMs);
}
} // namespace

TEST_CASE("the control takes the placeholder's place, rectangle and id; its window may go while it stays")
{
    CHtmlFixture f;
    REQUIRE(f.html.CreateFromStatic(kPlaceholderId, &f.parent));
    CHECK_FALSE(IsWindow(f.placeholder));
    // Code that looks the control up by the placeholder's id now reaches the browser's window.
    CHECK(GetDlgItem(f.parent.m_hWnd, kPlaceholderId) == f.html.m_hWnd);
    CRect r;
    f.html.GetWindowRect(&r);
    // GetWindowRect gives screen coordinates, while the placeholder was placed in the parent's
    // client area. 12 + 300 and 20 + 200 give the right and bottom edges.
    f.parent.ScreenToClient(&r);
    CHECK(r == CRect(12, 20, 312, 220));
    CHECK(f.html.m_pBrowserApp != nullptr);
    CHECK((f.html.GetStyle() & (WS_CHILD | WS_VISIBLE)) == (WS_CHILD | WS_VISIBLE));

    // Without an HTML engine the browser never has a document.
    REQUIRE(f.html.Navigate("about:blank"));
    // Navigation goes on after Navigate returns, so messages are pumped for a while before the
    // document is looked for.
    PumpFor(300);
    CHECK(f.html.GetHtmlDocument() == nullptr);

    // The window goes, the object stays and can be made again.
    f.html.DestroyWindow();
    CHECK(f.html.m_hWnd == nullptr);
    // The browser pointer is cleared along with the window, and Navigate then reports failure
    // until Create has made a new browser.
    CHECK(f.html.m_pBrowserApp == nullptr);
    CHECK_FALSE(f.html.Navigate("about:blank"));
    REQUIRE(f.html.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 80), &f.parent, kPlaceholderId));
    CHECK(f.html.Navigate("about:blank"));
}

TEST_CASE("without a placeholder the control is not created")
{
    CHtmlFixture f;
    // No child has this id. The next failing call has the right id but no parent, and the
    // placeholder survives both.
    CHECK_FALSE(f.html.CreateFromStatic(kPlaceholderId + 1, &f.parent));
    CHECK(f.html.m_hWnd == nullptr);
    CHECK_FALSE(f.html.CreateFromStatic(kPlaceholderId, nullptr));
    CHECK(IsWindow(f.placeholder));
}

namespace {
// Carries the outcome back to the test's thread. Each default is the opposite of what the test
// expects, so a thread that stops before filling them in fails the checks instead of passing them.
struct CMtaResult {
    BOOL created = TRUE;
    BOOL placeholderKept = FALSE;
    BOOL idStillPlaceholder = FALSE;
    BOOL navigated = TRUE;
};

// A thread whose COM apartment is multithreaded cannot host the browser.
DWORD WINAPI CreateOnMtaThread(LPVOID p)
{
    CMtaResult& result = *static_cast<CMtaResult*>(p);
    // The apartment belongs to the thread, so this needs a thread of its own and leaves the other
    // tests' COM setup alone.
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    {
        // The inner block destroys the control and its parent before CoUninitialize ends COM on
        // this thread.
        CWnd parent;
        if (parent.CreateEx(0, nullptr, "mta parent", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr)) {
            HWND placeholder = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 50, 50, parent.m_hWnd,
                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kPlaceholderId)), nullptr, nullptr);
            CHtmlCtrl html;
            result.created = html.CreateFromStatic(kPlaceholderId, &parent);
            result.placeholderKept = IsWindow(placeholder);
            result.idStillPlaceholder = GetDlgItem(parent.m_hWnd, kPlaceholderId) == placeholder;
            result.navigated = html.Navigate("about:blank");
        }
    }
    CoUninitialize();
    return 0;
}
} // namespace

TEST_CASE("a browser that cannot be made leaves the placeholder, and Navigate fails")
{
    CMtaResult result;
    HANDLE thread = CreateThread(nullptr, 0, &CreateOnMtaThread, &result, 0, nullptr);
    REQUIRE(thread);
    // The thread writes into a local variable of this test, so the checks have to wait until it
    // has ended.
    REQUIRE(WaitForSingleObject(thread, 20000) == WAIT_OBJECT_0);
    CloseHandle(thread);
    CHECK_FALSE(result.created);
    CHECK(result.placeholderKept);
    CHECK(result.idStillPlaceholder);
    CHECK_FALSE(result.navigated);
}

TEST_CASE("the whitelist file: a 130-byte file gives two hosts, a missing file or no key none")
{
    CFixHtmlView view;
    const std::vector<BYTE> key = TestKey();
    // Two 64-byte records and 2 spare bytes make 130. The second host fills its record completely,
    // so its length has to come from the record size and not from a NUL.
    view.SetWhitelistFile(WriteWhitelist("html-whitelist-130", {"Ads.Example.Test", std::string(64, 'w')}, 2).c_str());
    CStringList empty;
    CHECK(view.LoadWhitelist(empty) == 0); // no key yet
    view.SetWhitelistKey(key.data(), static_cast<int>(key.size()));
    CStringList hosts;
    REQUIRE(view.LoadWhitelist(hosts) == 2);
    POSITION pos = hosts.GetHeadPosition();
    // Hosts come back in file order and in lower case.
    CHECK(hosts.GetNext(pos) == "ads.example.test");
    CHECK(hosts.GetNext(pos) == CString(std::string(64, 'w').c_str()));

    // A listed host also admits its subdomains. In the next URL the listed name stands in the
    // query, which is no part of the host.
    CHECK(view.IsUrlAllowed("http://www.ads.example.test/x"));
    CHECK_FALSE(view.IsUrlAllowed("http://www.example.test?x=.ads.example.test"));
    view.SetWhitelistFile("Z:\\nonexistent\\domain.dat");
    // This host was listed a moment ago; with the file gone it is refused, so the earlier list is
    // not kept.
    CHECK_FALSE(view.IsUrlAllowed("http://ads.example.test/"));
    CHECK(view.IsUrlAllowed("javascript:void(0)"));
}

TEST_CASE("the gate on the wire: refused URLs make no request, listed ones do, with their post data and headers")
{
    CLoopbackHttp server;
    REQUIRE(server.Start(60));
    // Both ports share one address and the whitelist names just the first, so the port has to take
    // part in the match.
    const int listed = server.Port(0);
    const int other = server.Port(1);
    const std::string a = "http://127.0.0.1:" + std::to_string(listed);
    const std::string b = "http://127.0.0.1:" + std::to_string(other);

    CHtmlFixture f;
    REQUIRE(f.html.CreateFromStatic(kPlaceholderId, &f.parent));
    const std::vector<BYTE> key = TestKey();
    f.html.SetWhitelistKey(key.data(), static_cast<int>(key.size()));
    f.html.SetWhitelistFile(WriteWhitelist("html-whitelist-wire", {"127.0.0.1:" + std::to_string(listed), "allowed.test"}).c_str());
    f.html.EnableUrlFilter(TRUE);

    // doctest runs the test case again from its top for each subcase, so each gets its own server,
    // windows and log.
    SUBCASE("refused, then listed")
    {
        const std::vector<std::string> refused = {
            b + "/refused",
            b + "?x=.allowed.test",
            b + "#.allowed.test",
            b + "\\.allowed.test",
            "http://allowed.test@127.0.0.1:" + std::to_string(other) + "/",
        };
        for (const std::string& url : refused) {
            CAPTURE(url);
            // Navigate reports that the navigation was handed over; the refusal comes later, in
            // the browser's event.
            CHECK(f.html.Navigate(url.c_str()));
            PumpFor(100);
        }
        REQUIRE(f.html.Navigate((a + "/listed").c_str()));
        REQUIRE(WaitForRequests(server, listed, 1, 15000));
        PumpFor(500); // anything the refused ones had started would be in by now
        server.Poll();
        CHECK(server.RequestsOn(other).empty());
        const CHttpRequestSeen get = server.RequestsOn(listed).at(0);
        CHECK(get.method == "GET");
        CHECK(get.path == "/listed");
        // The browser's event fired for each, and the gate decided.
        REQUIRE(f.html.seen.size() >= refused.size() + 1);
        // The text after the last space is the verdict. Comparing just that leaves out how the
        // browser spells the URL.
        for (size_t i = 0; i < refused.size(); ++i)
            CHECK(f.html.seen[i].substr(f.html.seen[i].rfind(' ')) == " cancelled");
        CHECK(f.html.seen[refused.size()] == a + "/listed allowed");
    }
    SUBCASE("post data of length 0 goes up to its NUL, with the given headers")
    {
        // A length of 0 with data present means text: the 7 bytes before the NUL are sent. Having
        // post data is also what turns the request into a POST.
        REQUIRE(f.html.Navigate((a + "/form").c_str(), 0, nullptr,
            "Content-Type: application/x-www-form-urlencoded\r\nX-Rilo-Test: posted\r\n", "a=1&b=2", 0));
        REQUIRE(WaitForRequests(server, listed, 1, 15000));
        const CHttpRequestSeen post = server.RequestsOn(listed).at(0);
        CHECK(post.method == "POST");
        CHECK(post.path == "/form");
        CHECK(post.mark == "posted");
        CHECK(post.body == "a=1&b=2");
    }
    SUBCASE("binary post data goes with its length")
    {
        // The NUL in second place would end a text after one byte, so the explicit length is what
        // carries all four. The expected string is built with its length for the same reason.
        const char bytes[] = {'x', '\0', 'y', '\x01'};
        REQUIRE(f.html.Navigate((a + "/binary").c_str(), 0, nullptr, "Content-Type: application/octet-stream\r\n", bytes, sizeof bytes));
        REQUIRE(WaitForRequests(server, listed, 1, 15000));
        CHECK(server.RequestsOn(listed).at(0).body == std::string(bytes, sizeof bytes));
    }
    SUBCASE("with the gate off every URL goes through")
    {
        f.html.EnableUrlFilter(FALSE);
        // This port is not on the whitelist, so the request can arrive only because the filter is
        // off.
        REQUIRE(f.html.Navigate((b + "/open").c_str()));
        REQUIRE(WaitForRequests(server, other, 1, 15000));
        CHECK(server.RequestsOn(other).at(0).path == "/open");
    }
    SUBCASE("without the file, only javascript: passes")
    {
        f.html.SetWhitelistFile("Z:\\nonexistent\\domain.dat");
        CHECK(f.html.Navigate((a + "/gone").c_str()));
        CHECK(f.html.Navigate("javascript:void(0)"));
        PumpFor(500);
        server.Poll();
        // Neither port saw a request, although both Navigate calls reported success.
        CHECK(server.Requests().empty());
        REQUIRE(f.html.seen.size() >= 1);
        CHECK(f.html.seen[0] == a + "/gone cancelled");
    }
    server.Stop();
}
