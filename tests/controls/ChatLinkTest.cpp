// A click on a link run of the chat reaches the parent as EN_LINK with the
// run's range, and the run's text then gives its target.
#include "tests/controls/ChatTestSupport.h"
#include "tests/controls/ImageButtonTestSupport.h"
#include "tests/controls/PointerInput.h"

#include <doctest.h>

#include <string>

namespace {
POINT ScreenPointOfChar(CChatRichEdit& chat, long index)
{
    POINTL at = {};
    chat.SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), index);
    POINT p = {at.x + 2, at.y + 5};
    chat.ClientToScreen(&p);
    return p;
}

std::string TextRange(CChatRichEdit& chat, CHARRANGE range)
{
    char text[256] = "";
    TEXTRANGEA tr = {range, text};
    chat.SendMessage(EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&tr));
    return text;
}

const ENLINK* FindLink(const std::vector<ENLINK>& links, UINT message)
{
    for (const ENLINK& link : links)
        if (link.msg == message)
            return &link;
    return nullptr;
}
} // namespace

TEST_CASE("a click on a link run gives the parent EN_LINK with the run's range; its text gives the target")
{
    CParkedPointer pointer;
    CChatFixture<> f("", 400, 120, WS_EX_TOPMOST, kInputArea);
    f.chat.AppendMarkup("plain <e=l>no link\r\n"); // links are still off
    f.chat.EnableLinks(TRUE);
    f.chat.SetEventMask(f.chat.GetEventMask() | ENM_LINK);
    f.chat.AppendMarkup("see <e=lp,l=http://target.test/,c=255>click here<> now");
    PumpPending(1000);

    const LONG start = 14 + 4; // "plain no link" and its line break, then "see "
    REQUIRE(ClickUntil(ScreenPointOfChar(f.chat, start + 4), [&] { return FindLink(f.parent.links, WM_LBUTTONUP) != nullptr; }));
    const ENLINK* down = FindLink(f.parent.links, WM_LBUTTONDOWN);
    REQUIRE(down);
    CHECK(down->nmhdr.hwndFrom == f.chat.m_hWnd);
    CHECK(down->nmhdr.idFrom == 1);
    CHECK(down->chrg.cpMin == start);
    CHECK(down->chrg.cpMax == start + 10);
    CHECK(FindLink(f.parent.links, WM_LBUTTONUP)->chrg.cpMin == start);

    const std::string text = TextRange(f.chat, down->chrg);
    CHECK(text == "click here");
    int sign = 0;
    CHECK(f.chat.GetLinkTarget(text.c_str(), &sign) == "http://target.test/");
    CHECK(sign == 1);

    // The run made while links were off is no link.
    f.parent.links.clear();
    // The click is seen to arrive by the caret it places.
    f.chat.SetSel(0, 0);
    REQUIRE(ClickUntil(ScreenPointOfChar(f.chat, 9), [&] {
        CHARRANGE caret = {};
        f.chat.GetSel(caret);
        return caret.cpMin >= 8 && caret.cpMin <= 10;
    }));
    for (const ENLINK& link : f.parent.links) // what is left of moves over the link run
        CHECK((link.chrg.cpMin == start && link.chrg.cpMax == start + 10));
    CHECK_FALSE(FindLink(f.parent.links, WM_LBUTTONDOWN));
    CHECK(f.chat.GetLinkTarget("no link", &sign).IsEmpty());
}
