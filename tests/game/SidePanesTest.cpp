// The side panes' portable parts: the operation pane's width bands, the look
// permission's menu item and answer, the game's chat lines as code page
// 936 bytes, and the advert texts the pane accepts.
#include "controls/ChatMarkup.h"
#include "game/AdvertText.h"
#include "game/GameChatLines.h"
#include "game/GameNotifications.h"
#include "game/LookPermission.h"
#include "game/OperateLayout.h"
#include "game/SkinManager2.h"
#include "tests/framework/FakeSkinHost.h"

#include <doctest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

// The table probes the edges of the bands. The figures fit 55-wide buttons with the spare width
// shared out evenly: at 230 four buttons take 220, the other 10 makes five gaps of 2, and they
// stand at 2, 59, 116 and 173.
TEST_CASE("The operation pane's buttons follow the width bands")
{
    struct Case {
        int width;
        int x[OPERATE_BUTTONS]; // rules, settings, spare, exit
    };
    // An x of width + 10 marks a button without room: at 100 three stand at 110, and exit is
    // centred at (100 - 55) / 2 = 22, rounded down. At 164 settings and exit share three gaps of
    // 18.
    const Case cases[] = {
        {0, {10, 10, 10, 0}},
        {54, {64, 64, 64, 0}},
        {55, {65, 65, 65, 0}},
        {100, {110, 110, 110, 22}},
        {109, {119, 119, 119, 27}},
        {110, {120, 0, 120, 55}},
        {164, {174, 18, 174, 91}},
        {165, {0, 55, 175, 110}},
        {219, {13, 81, 229, 149}},
        {220, {0, 55, 110, 165}},
        {230, {2, 59, 116, 173}},
        {796, {115, 285, 455, 625}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.width);
        const OperateLayout layout = LayoutOperateButtons(c.width, 50);
        CHECK(layout.y == 7);
        for (int i = 0; i < OPERATE_BUTTONS; ++i) {
            CAPTURE(i);
            CHECK(layout.x[i] == c.x[i]);
        }
    }
    // A button is either wholly inside the pane or out of sight right of it.
    for (int width = 55; width <= 1200; ++width) {
        // The sweep starts at 55 because in a narrower pane exit still stands at 0 and sticks out,
        // which the condition below would refuse.
        const OperateLayout layout = LayoutOperateButtons(width, 41);
        for (int x : layout.x) {
            CAPTURE(width);
            // The inner parentheses make the condition one bool; doctest cannot take a bare ||
            // apart.
            CHECK((x == width + 10 || (x >= 0 && x + OPERATE_BUTTON_WIDTH <= width)));
        }
        CHECK(layout.x[OPERATE_EXIT] < width);
    }
    // The expected heights fit centring 36 in the pane: (100 - 36) / 2 = 32, and the 50 used above
    // gives 7.
    CHECK(LayoutOperateButtons(230, 36).y == 0);
    CHECK(LayoutOperateButtons(230, 100).y == 32);
}

namespace {
// Baseline that meets the conditions for an enabled item, with bIWatch and bRowMarked zeroed. The
// refusal cases change one field each, so a failure points to that condition.
LookMenuQuery WatcherOfMyChair()
{
    LookMenuQuery q = {};
    q.bRowIsWatcher = TRUE;
    q.nMyCards = 13;
    q.nRowChair = 2;
    q.nMyChair = 2;
    q.lpszRowName = "Kiro";
    return q;
}
} // namespace

TEST_CASE("The look item is enabled only for a watcher of my chair while I hold cards")
{
    const std::string allow = "\xd4\xca\xd0\xed" "Kiro" "\xbf\xb4\xc5\xc6";
    const std::string forbid = "\xbd\xfb\xd6\xb9" "Kiro" "\xbf\xb4\xc5\xc6";

    LookMenuQuery q = WatcherOfMyChair();
    LookMenuState s = DecideLookMenuItem(q);
    CHECK(s.bEnabled);
    CHECK(s.bNewText);
    CHECK(std::string(s.strText) == allow);

    q.bRowMarked = TRUE; // allowed now: the item takes it back
    s = DecideLookMenuItem(q);
    CHECK(s.bEnabled);
    CHECK(std::string(s.strText) == forbid);

    // Built anew, since q still has bRowMarked set from the case before.
    q = WatcherOfMyChair();
    q.nRowChair = 1; // watches somebody else
    s = DecideLookMenuItem(q);
    CHECK_FALSE(s.bEnabled);

    struct Grey {
        const char* why;
        void (*change)(LookMenuQuery&);
    };
    const Grey greys[] = {
        {"a player, not a watcher", [](LookMenuQuery& g) { g.bRowIsWatcher = FALSE; }},
        {"I watch myself", [](LookMenuQuery& g) { g.bIWatch = TRUE; }},
        {"my hand is empty", [](LookMenuQuery& g) { g.nMyCards = 0; }},
    };
    for (const Grey& g : greys) {
        CAPTURE(g.why);
        q = WatcherOfMyChair();
        g.change(q);
        s = DecideLookMenuItem(q);
        CHECK_FALSE(s.bEnabled);
        CHECK_FALSE(s.bNewText);
    }
}

namespace {
// Records what ApplyLookAnswer does. A send is entered in sent even when sendWorks makes it fail,
// so sent counts attempts, while marked and answers show what followed them.
class CFakeAnswerTarget : public ILookAnswerTarget {
public:
    BOOL SendLookPermission(int nWatcherId, BOOL bAllow) override
    {
        sent.push_back({nWatcherId, bAllow});
        return sendWorks;
    }
    void SetMarked(int nUserId, BOOL bMarked) override
    {
        if (bMarked)
            marked.insert(nUserId);
        else
            marked.erase(nUserId);
    }
    BOOL ShowLookPermission(const GameRequestBody& answer) override
    {
        answers.push_back(answer);
        return TRUE;
    }

    BOOL sendWorks = TRUE;
    std::vector<std::pair<int, BOOL>> sent;
    std::set<int> marked;
    std::vector<GameRequestBody> answers;
};

GameRequester Me()
{
    GameRequester me = {};
    me.head.userId = 501;
    me.head.roomId = 7;
    me.head.tableNo = 12;
    me.head.chairNo = 2;
    return me;
}
} // namespace

TEST_CASE("An answer that went out marks or unmarks the watcher and reports to the chat")
{
    CFakeAnswerTarget target;
    REQUIRE(ApplyLookAnswer(target, Me(), 900, 1));
    REQUIRE(ApplyLookAnswer(target, Me(), 901, 5)); // any non-zero lParam allows
    CHECK(target.marked == std::set<int>{900, 901});
    REQUIRE(ApplyLookAnswer(target, Me(), 900, FALSE));
    CHECK(target.marked == std::set<int>{901});
    // The 5 given for 901 has to arrive as TRUE: the pairs are compared by value, so a raw 5 would
    // fail.
    CHECK(target.sent == std::vector<std::pair<int, BOOL>>{{900, TRUE}, {901, TRUE}, {900, FALSE}});

    // The chat gets the request's 40-byte layout: me, room, table, my chair, the watcher, the answer.
    REQUIRE(target.answers.size() == 3);
    // Index 2 is the answer that took back the permission of 900; the REQUIRE before it ends the
    // test if fewer answers came.
    const GameRequestBody& last = target.answers[2];
    CHECK(last.nLength == ALLOW_LOOK_REQUEST_SIZE);
    LookGrantedNotice notice;
    REQUIRE(ParseLookGranted(last.abData, last.nLength, &notice));
    CHECK(notice.nAnswerId == 501);
    CHECK(notice.nWatcherId == 900);
    CHECK_FALSE(notice.bAllowed);
    LookGrantedNotice allowed;
    // Index 1 is the answer for 901, which covers the other value of bAllowed.
    REQUIRE(ParseLookGranted(target.answers[1].abData, target.answers[1].nLength, &allowed));
    CHECK(allowed.bAllowed);
    CHECK(allowed.nWatcherId == 901);
}

TEST_CASE("A failed permission request changes neither the marked set nor the chat")
{
    CFakeAnswerTarget target;
    // Marks 900 first, so the failing calls cover both directions: 900 must not lose its mark and
    // 902 must not gain one.
    REQUIRE(ApplyLookAnswer(target, Me(), 900, TRUE));
    target.sendWorks = FALSE;
    CHECK_FALSE(ApplyLookAnswer(target, Me(), 900, FALSE));
    CHECK_FALSE(ApplyLookAnswer(target, Me(), 902, TRUE));
    CHECK(target.marked == std::set<int>{900});
    CHECK(target.answers.size() == 1);
    // One send that worked and two that failed, as the fake records before it reports.
    CHECK(target.sent.size() == 3);
}

TEST_CASE("The game's chat lines are code page 936 mark-up")
{
    // The literals are split because a hex escape takes in the hex digits that follow it: without
    // the break, the 3 would become part of the escape before it.
    CHECK(std::string(FormatRoundStartLine(3, 25)) ==
          "\xa1\xbe\xb5\xda" "3" "\xbe\xd6\xa1\xbf\xbb\xf9\xb4\xa1\xb7\xd6" "<c=255>25<>" "\xb7\xd6" "\r\n");
    CHECK(std::string(FormatRoundStartLine(-1, INT_MIN)) ==
          "\xa1\xbe\xb5\xda" "-1" "\xbe\xd6\xa1\xbf\xbb\xf9\xb4\xa1\xb7\xd6" "<c=255>-2147483648<>" "\xb7\xd6" "\r\n");
    // "Kiro 已经开始" in grey 0x808080
    CHECK(std::string(FormatPlayerStartedLine("Kiro")) ==
          "<c=8421504> Kiro \xd2\xd1\xbe\xad\xbf\xaa\xca\xbc\r\n");
    // "<answerer> 允许/禁止 <watcher> 看牌" in 0x2C5858
    CHECK(std::string(FormatLookPermissionLine("Ana", TRUE, "Bo")) ==
          " <c=2906200>Ana\xd4\xca\xd0\xed" "Bo\xbf\xb4\xc5\xc6 \r\n");
    // The tag holds the colour in decimal: 0x2C5858 is 44 * 65536 + 88 * 256 + 88 = 2906200.
    CHECK(std::string(FormatLookPermissionLine("Ana", FALSE, "Bo")) ==
          " <c=2906200>Ana\xbd\xfb\xd6\xb9" "Bo\xbf\xb4\xc5\xc6 \r\n");
    // A null name must give the same as an empty one.
    CHECK(std::string(FormatLookPermissionLine("", FALSE, nullptr)) == " <c=2906200>\xbd\xfb\xd6\xb9\xbf\xb4\xc5\xc6 \r\n");
}

TEST_CASE("A name in a chat line cannot open a tag")
{
    // '<' becomes the double-byte less-than sign, bytes a3 bc, which opens no tag. '>' may stay,
    // since it means nothing without an opening '<'.
    CHECK(std::string(QuoteChatName("<c=255>x<>")) == "\xa3\xbc" "c=255>x\xa3\xbc>");
    // Double-byte names stay whole; '<' never hides in a second byte.
    CHECK(std::string(QuoteChatName("\xd5\xc5<\xc8\xfd")) == "\xd5\xc5\xa3\xbc\xc8\xfd");
    CHECK(std::string(QuoteChatName("plain")) == "plain");
    CHECK(std::string(QuoteChatName(nullptr)).empty());
    // The formatters must quote by themselves, as they are handed the raw names here.
    CHECK(std::string(FormatPlayerStartedLine("<b>")) == "<c=8421504> \xa3\xbc" "b> \xd2\xd1\xbe\xad\xbf\xaa\xca\xbc\r\n");
    CHECK(std::string(FormatLookPermissionLine("<i>", TRUE, "a<b")) ==
          " <c=2906200>\xa3\xbci>\xd4\xca\xd0\xed" "a\xa3\xbc" "b\xbf\xb4\xc5\xc6 \r\n");
    // A lead byte at the end is no character: dropped.
    CHECK(std::string(QuoteChatName("a<\xd5")) == "a\xa3\xbc");
}

namespace {
// The tags the chat finds in a line, as the chat pane reads it.
std::vector<std::string> Tags(const CString& line)
{
    // A run that begins with '<' is listed even when its tagLength is 0, then with the whole run,
    // so a stray '<' shows up as an extra entry and fails the comparison.
    std::vector<std::string> tags;
    int position = 0;
    ChatRun run;
    while (ChatMarkup::NextRun(line, line.GetLength(), position, run)) {
        if (line.GetAt(run.start) == '<')
            tags.push_back(std::string(line.GetString() + run.start, run.tagLength ? run.tagLength : run.length));
    }
    return tags;
}
} // namespace

TEST_CASE("Whatever the names hold, the chat finds only the lines' own tags")
{
    const char* names[] = {
        "<c=255>red<>",
        "\xd5",          // a lone lead byte: it would eat the next byte
        "\xd5<c=255>",   // a '<' hidden behind a lead byte, safe only while in step
        "x\xd5<c=255>",
        "<<>>",
        "a\xd5\xd5<",
        ">",
        "",
    };
    for (const char* first : names) {
        // All 64 ordered pairs are tried because damage can cross from a name into what follows: a
        // lead byte at the end of one could swallow the next byte and put the rest out of step.
        for (const char* second : names) {
            CAPTURE(first);
            CAPTURE(second);
            CHECK(Tags(FormatLookPermissionLine(first, TRUE, second)) == std::vector<std::string>{"<c=2906200>"});
            CHECK(Tags(FormatLookPermissionLine(first, FALSE, second)) == std::vector<std::string>{"<c=2906200>"});
        }
        CHECK(Tags(FormatPlayerStartedLine(first)) == std::vector<std::string>{"<c=8421504>"});
    }
    // Two entries are right here: the line itself closes the colour after the number.
    CHECK(Tags(FormatRoundStartLine(2, 10)) == (std::vector<std::string>{"<c=255>", "<>"}));
}

TEST_CASE("An advert text is kept only whole and only as an address the client may open")
{
    // The prefix is 17 characters long, so the filler brings the text to exactly ADVERT_TEXT_MAX;
    // the REQUIRE catches a prefix edited without the 17.
    const std::string longest = "http://127.0.0.1/" + std::string(ADVERT_TEXT_MAX - 17, 'a');
    REQUIRE(longest.size() == ADVERT_TEXT_MAX);
    struct Case {
        std::string text;
        bool accepted;
    };
    // Beyond the length limit, the refusals cover an empty text, other schemes, a scheme with no
    // host, http behind another prefix, and a space, quote or line break inside the address.
    const Case cases[] = {
        {"http://127.0.0.1/advert?id=3", true},
        {"https://127.0.0.1:8443/a", true},
        {longest, true},
        {longest + "b", false}, // would be cut: not the address that was sent
        {"", false},
        {"about:blank", false},
        {"javascript:alert(1)", false},
        {"file:///c:/windows/win.ini", false},
        {"vbqnew:http://127.0.0.1/", false},
        {"http://", false},
        {"http://127.0.0.1/a b", false},
        {"http://127.0.0.1/\"a", false},
        {"http://127.0.0.1/\r\nx", false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        // A marker value: a refusal must leave url untouched, neither emptied nor partly filled.
        CString url = "unchanged";
        CHECK(AcceptAdvertText(c.text.c_str(), url) == (c.accepted ? TRUE : FALSE));
        CHECK(std::string(url) == (c.accepted ? c.text : std::string("unchanged")));
    }
    CString url;
    CHECK_FALSE(AcceptAdvertText(nullptr, url));

    // Never more than the longest text plus one byte is read: the byte after
    // that one may be beyond the text's block.
    std::vector<char> block(longest.begin(), longest.end());
    // The block has no terminating zero. Its last character is the first one too many, which is
    // enough to refuse the text.
    block.push_back('x');
    CHECK_FALSE(AcceptAdvertText(block.data(), url));
}

TEST_CASE("The operation bar's skin values: the skin's, else 0 and 4")
{
    CFakeSkinHost host;
    // skin1 gives both values; skin2 has the section but neither key, so it tests the fallback for
    // missing keys.
    host.AddSkin("skin1", "[DLGBAR]\r\nBTNTopOffset=7\r\nBTNInterval=9\r\n");
    host.AddSkin("skin2", "[DLGBAR]\r\nBTNWidth=60\r\n");
    CSkinManager2 skins(host);
    CHECK(skins.GetButtonTopOffset() == 0); // no skin yet
    CHECK(skins.GetButtonInterval() == 4);
    // No path was set before, and the 7 and 9 show that skin1 is the one loaded.
    skins.LoadSkin();
    CHECK(skins.GetButtonTopOffset() == 7);
    CHECK(skins.GetButtonInterval() == 9);
    // SetPath switches skins with no LoadSkin after it, and the values must drop back to 0 and 4
    // instead of keeping those of skin1.
    skins.SetPath("C:\\Game\\skins\\skin2\\skin.ini");
    CHECK(skins.GetButtonTopOffset() == 0);
    CHECK(skins.GetButtonInterval() == 4);
}
