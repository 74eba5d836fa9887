// What an application asks of the system at start-up: sockets, OLE for hosted
// controls, and the hourglass.
#include "afx/AfxStartup.h"
#include "afx/AfxWaitCursor.h"

#include <doctest.h>

#include <objbase.h>

TEST_CASE("Sockets start once for the process")
{
    WSADATA data = {};
    REQUIRE(AfxSocketInit(&data));
    CHECK(data.wVersion == MAKEWORD(2, 2));
    CHECK(AfxSocketInit());
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    CHECK(s != INVALID_SOCKET);
    closesocket(s);
}

TEST_CASE("The control container has OLE on its thread")
{
    REQUIRE(AfxEnableControlContainer());
    CHECK(AfxEnableControlContainer());
    // Already set up on this thread: a further start only counts (S_FALSE).
    const HRESULT again = OleInitialize(nullptr);
    CHECK(again == S_FALSE);
    OleUninitialize();
}

TEST_CASE("Nested wait cursors show the hourglass and give the cursor back at the end")
{
    HCURSOR arrow = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    HCURSOR wait = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT));
    SetCursor(arrow);
    {
        CWaitCursor outer;
        CHECK(GetCursor() == wait);
        {
            CWaitCursor inner;
            CHECK(GetCursor() == wait);
            SetCursor(arrow); // a message box, say
            inner.Restore();
            CHECK(GetCursor() == wait);
        }
        CHECK(GetCursor() == wait); // the outer one still runs
    }
    CHECK(GetCursor() == arrow);
}
