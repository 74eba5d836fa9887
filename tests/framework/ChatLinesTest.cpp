/*
 * Checks the chat helpers byte for byte: building the pane's lines, reading message bodies,
 * throttling sends, cutting input, choosing a link's address, laying out the input row and loading
 * phrases. Bodies are built by Body and PutInt, then handed to the readers with an explicit
 * length, so a test can claim fewer bytes than the buffer holds. Results go through S to be
 * compared as plain byte strings. The cases share no state; only the phrase test touches the disk,
 * and it deletes its file at the end.
 */
#include "framework/ChatLines.h"
#include "framework/GameRequests.h"

#include <doctest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
// Copies the text into a std::string, so that == compares contents whichever side is a literal and
// a failed check can print both.
std::string S(const CString& s) { return std::string(static_cast<LPCSTR>(s)); }

// Stores the value low byte first, as the readers expect: 4711 is 0x1267 and becomes 67 12 00 00.
// The cast to unsigned keeps the shift well defined for negative values. The caller must leave
// four bytes from offset on, since the index is not checked.
void PutInt(std::vector<BYTE>& body, size_t offset, int value)
{
    for (int i = 0; i < 4; ++i)
        body[offset + i] = static_cast<BYTE>(static_cast<unsigned>(value) >> (8 * i));
}

// The text is copied without a NUL of its own. It is terminated only by the zero fill behind it,
// so a size of exactly textOffset plus the text's length gives an unterminated body. A smaller
// size would make the copy run past the vector.
std::vector<BYTE> Body(size_t size, size_t textOffset, const std::string& text)
{
    std::vector<BYTE> body(size, 0);
    std::memcpy(body.data() + textOffset, text.data(), text.size());
    return body;
}
} // namespace

TEST_CASE("Every line the pane formats, with its colour and its line break")
{
    // Expected texts are GBK bytes. Some literals are split after an escape because a hex escape
    // takes every hex digit that follows: \xda directly before a 5 would be read as one number.
    // Table numbers go in from zero and come out from one, so 4 is shown as 5.
    // FormatPlayerMessageLine is the row with neither a colour tag nor a line break.
    const struct {
        CString line;
        const char* expected;
    } cases[] = {
        {FormatOwnChatLine("abc"), " \xce\xd2\xcb\xb5\xa3\xba<c=8421440>abc<>\r\n"},
        {FormatOwnFaceLine(FormatFaceText(7)), " \xce\xd2\xcb\xb5\xa3\xba<><z=7>\r\n"},
        {FormatWatcherLine("Bob", TRUE), " <c=2906200>Bob\xbd\xf8\xc8\xeb\xc5\xd4\xb9\xdb \r\n"},
        {FormatWatcherLine("", TRUE), " <c=2906200>\xbd\xf8\xc8\xeb\xc5\xd4\xb9\xdb \r\n"},
        {FormatWatcherLine("Bob", FALSE), " <c=2906200>Bob\xcd\xcb\xb3\xf6\xc5\xd4\xb9\xdb \r\n"},
        {FormatPlayerChatLine("Ann", "hi"), " Ann\xcb\xb5\xa3\xba<c=8421440>hi\r\n"},
        {FormatPlayerMessageLine("Ann", "hi"), " Ann\xcb\xb5\xa3\xbahi"},
        {FormatCallLine("Ann", "Bob"), " Ann\xba\xf4\xbd\xd0 <c=32768>Bob\r\n"},
        {FormatTableLine("Ann", 4, TRUE), " <c=255>Ann\xbd\xf8\xc8\xeb\xb5\xda" "5\xd7\xc0 \r\n"},
        {FormatTableLine("Ann", 0, FALSE), " <c=255>Ann\xc0\xeb\xbf\xaa\xb5\xda" "1\xd7\xc0 \r\n"},
        {FormatRandomTableLine(2),
            " <c=255>\xc4\xfa\xd2\xd1\xbe\xad\xb1\xbb\xcb\xe6\xbb\xfa\xb7\xd6\xc5\xe4\xb5\xbd\xb5\xda" "3\xd7\xc0\r\n"},
        {FormatWelcomeLine("Srv", "Room", 9),
            " \xbb\xb6\xd3\xad\xc0\xb4\xb5\xbd<s=180,c=10715996,e=b>Srv\r\n<> \xc4\xfa\xb5\xc4\xce\xbb\xd6\xc3\xa3\xbaRoom "
            "\xb5\xda" "10\xd7\xc0\r\n"},
    };
    for (const auto& c : cases)
        CHECK(S(c.line) == c.expected);
}

TEST_CASE("A name cannot open a tag in our own lines; a chat text keeps its tags")
{
    // Only the '<' is replaced, by the two bytes A3 BC; the '>' stays, as it opens nothing by
    // itself.
    CHECK(S(EscapeChatName("<c=255>x<")) == "\xa3\xbc" "c=255>x\xa3\xbc");
    // A trail byte is never taken for a '<' (none of GBK's is 0x3C), and a double-byte name stays.
    CHECK(S(EscapeChatName("\xd5\xc5\xc8\xfd")) == "\xd5\xc5\xc8\xfd");
    // The same characters are treated differently by argument: the name loses its tag, while the
    // text's own tags arrive unchanged behind the colour tag.
    CHECK(S(FormatPlayerChatLine("<c=255>Eve", "<><z=3>")) == " \xa3\xbc" "c=255>Eve\xcb\xb5\xa3\xba<c=8421440><><z=3>\r\n");
    // A call line carries two names, and both have to be escaped.
    CHECK(S(FormatCallLine("<b", "<c")) == " \xa3\xbc" "b\xba\xf4\xbd\xd0 <c=32768>\xa3\xbc" "c\r\n");
    CHECK(S(FormatTableLine("<s=3000>", 0, TRUE)).find("<s=3000>") == std::string::npos);
    CHECK(S(FormatWatcherLine("<l=x>", FALSE)).find("<l=") == std::string::npos);
}

TEST_CASE("Chat bodies are read within their length; short bodies are refused")
{
    int uid = 0, type = 0, caller = 0, callee = 0;
    CString text;

    std::vector<BYTE> chat = Body(128, NTF_CHAT_TEXT_OFFSET, "hello");
    PutInt(chat, 0, 4711);
    REQUIRE(ReadPlayerChat(chat.data(), static_cast<int>(chat.size()), &uid, &text));
    CHECK(uid == 4711);
    CHECK(S(text) == "hello");
    // The buffer still holds all 128 bytes, so it is the length passed in that decides, one byte
    // short of the text's offset.
    CHECK_FALSE(ReadPlayerChat(chat.data(), NTF_CHAT_TEXT_OFFSET - 1, &uid, &text));
    // Exactly the head: an empty text.
    REQUIRE(ReadPlayerChat(chat.data(), NTF_CHAT_TEXT_OFFSET, &uid, &text));
    // "hello" still lies behind the given length; an empty result shows that the reader does not
    // look there.
    CHECK(text.IsEmpty());

    // No NUL inside the body: the text ends with it, and a lead byte cut off from its trail byte goes.
    std::vector<BYTE> open = Body(NTF_CHAT_TEXT_OFFSET + 5, NTF_CHAT_TEXT_OFFSET, "ab\xd6\xd0\xd6");
    // The five text bytes are two letters, one full pair and a lone D6. The reader has to stop at
    // the length and then drop that last byte.
    REQUIRE(ReadPlayerChat(open.data(), static_cast<int>(open.size()), &uid, &text));
    CHECK(S(text) == "ab\xd6\xd0");
    // The counterpart without the stray byte: a complete pair at the very end must not be cut.
    std::vector<BYTE> whole = Body(NTF_CHAT_TEXT_OFFSET + 4, NTF_CHAT_TEXT_OFFSET, "ab\xd6\xd0");
    REQUIRE(ReadPlayerChat(whole.data(), static_cast<int>(whole.size()), &uid, &text));
    CHECK(S(text) == "ab\xd6\xd0");

    std::vector<BYTE> message = Body(100, NTF_CHAT_MESSAGE_TEXT_OFFSET, "<c=255>sys");
    PutInt(message, 0, 12);
    PutInt(message, NTF_CHAT_MESSAGE_TYPE_OFFSET, 2);
    REQUIRE(ReadChatMessage(message.data(), static_cast<int>(message.size()), &uid, &type, &text));
    CHECK(uid == 12);
    CHECK(type == 2);
    // The reader hands tags on as they were sent; escaping is left to the functions that format
    // names.
    CHECK(S(text) == "<c=255>sys");
    CHECK_FALSE(ReadChatMessage(message.data(), NTF_CHAT_MESSAGE_TEXT_OFFSET - 1, &uid, &type, &text));

    std::vector<BYTE> call(40, 0);
    PutInt(call, 0, 5);
    PutInt(call, CALL_BODY_CALLEE_OFFSET, 6);
    REQUIRE(ReadCallBody(call.data(), 40, &caller, &callee));
    CHECK(caller == 5);
    CHECK(callee == 6);
    // The smallest length accepted; one byte less is refused below, although the buffer has 40.
    REQUIRE(ReadCallBody(call.data(), CALL_BODY_MIN, &caller, &callee));
    CHECK_FALSE(ReadCallBody(call.data(), CALL_BODY_MIN - 1, &caller, &callee));
    // A null body is refused even when the length claims 40 bytes.
    CHECK_FALSE(ReadCallBody(nullptr, 40, &caller, &callee));
}

TEST_CASE("Typed messages: type 2 as it is, type 8 as a player's line, the rest not at all")
{
    CString line;
    // A system text needs no name and gets nothing added, neither a prefix nor a line break.
    REQUIRE(ChatMessageLine(CHAT_MESSAGE_SYSTEM, FALSE, "", "<c=255>notice\r\n", &line));
    CHECK(S(line) == "<c=255>notice\r\n");
    REQUIRE(ChatMessageLine(CHAT_MESSAGE_PLAYER, FALSE, "Ann", "yo", &line));
    CHECK(S(line) == " Ann\xcb\xb5\xa3\xbayo");
    // From me: "me" whatever the name, and no line break.
    REQUIRE(ChatMessageLine(CHAT_MESSAGE_PLAYER, TRUE, "", "yo", &line));
    CHECK(S(line) == " \xce\xd2\xcb\xb5\xa3\xbayo");
    // A marker value: the refused calls below must leave the caller's line as it was.
    line = "untouched";
    // Another player's message without a name is refused, while the same empty name was accepted
    // above for a message of my own.
    CHECK_FALSE(ChatMessageLine(CHAT_MESSAGE_PLAYER, FALSE, "", "yo", &line));
    for (int type : {0, 1, 3, 7, 9, -1})
        CHECK_FALSE(ChatMessageLine(type, FALSE, "Ann", "yo", &line));
    CHECK(S(line) == "untouched");
}

TEST_CASE("The throttle: 2000 ms between sends, across the tick counter's wrap")
{
    // The difference is taken in unsigned 32-bit arithmetic, so the wrap needs no special case:
    // 0x100 - 0xFFFFFC00 gives 0x500, which is 1280. The limit itself is allowed: 3000 - 1000 is
    // exactly 2000. A last value of 0 stands for no earlier send, otherwise 5 ms would be too
    // soon.
    const struct {
        DWORD last, now;
        BOOL allowed;
    } cases[] = {
        {0, 5, TRUE},           // nothing sent yet
        {1000, 2999, FALSE},    {1000, 3000, TRUE}, {1000, 1000, FALSE},
        {0xFFFFFC00u, 0x00000100u, FALSE}, // 1280 ms across the wrap
        {0xFFFFFC00u, 0x000003D0u, TRUE},  // 2000 ms across the wrap
    };
    for (const auto& c : cases)
        CHECK(ChatSendAllowed(c.last, c.now) == c.allowed);
}

TEST_CASE("The cut: at most 61 bytes, never inside a double-byte character")
{
    CHECK(S(CutChatInput("abc")) == "abc");
    // Null input gives an empty text rather than a failure.
    CHECK(CutChatInput(nullptr).IsEmpty());
    const std::string ascii(70, 'x');
    CHECK(CutChatInput(ascii.c_str()).GetLength() == CHAT_TEXT_MAX);
    // 35 Chinese characters are 70 bytes: the 31st would end at byte 62, so 30 stay.
    std::string chinese;
    for (int i = 0; i < 35; ++i)
        chinese += "\xd6\xd0";
    const CString cut = CutChatInput(chinese.c_str());
    CHECK(cut.GetLength() == 60);
    CHECK(S(cut) == chinese.substr(0, 60));
    // One ASCII byte first: the characters end at 61 exactly.
    const std::string mixed = "a" + chinese;
    CHECK(CutChatInput(mixed.c_str()).GetLength() == 61);
}

TEST_CASE("A link opens its target, or its own text, trimmed")
{
    // The target wins whenever it holds something; the visible text is used only for an empty or
    // null target.
    CHECK(S(ChooseLinkUrl("http://a.example/x", "click")) == "http://a.example/x");
    CHECK(S(ChooseLinkUrl("", "  http://b.example/ \t")) == "http://b.example/");
    CHECK(S(ChooseLinkUrl(nullptr, " x ")) == "x");
    CHECK(S(ChooseLinkUrl("  t  ", "text")) == "t");
    // Blanks alone trim down to nothing, and the result is then empty.
    CHECK(ChooseLinkUrl("", "   ").IsEmpty());
}

TEST_CASE("The input row under the chat, with and without the face button")
{
    ChatPaneLayout shown = LayOutChatPane(300, 200, 24, TRUE);
    // The row takes its 24 pixels from the bottom: 200 - 24 = 176. The face button is a square of
    // that height, so the input ends at 300 - 24 = 276.
    CHECK(shown.chat == CRect(0, 0, 300, 176));
    CHECK(shown.input == CRect(0, 176, 276, 200));
    CHECK(shown.faceButton == CRect(276, 176, 300, 200));

    ChatPaneLayout hidden = LayOutChatPane(300, 200, 24, FALSE);
    CHECK(hidden.input == CRect(0, 176, 300, 200));
    // Without the button the input takes the full width, and the button becomes an empty rectangle
    // at the bottom right corner.
    CHECK(hidden.faceButton.Width() == 0);
    CHECK(hidden.faceButton.Height() == 0);
    CHECK(hidden.faceButton.left == 300);
    CHECK(hidden.faceButton.top == 200);

    // An input box without height yet: a row of 20.
    CHECK(LayOutChatPane(300, 200, 0, TRUE).chat == CRect(0, 0, 300, 180));
}

TEST_CASE("The phrase file: each line trimmed, empty ones kept; a line too long ends the reading")
{
    const std::string path = "chat-phrases-test.txt";
    // Ten characters over the limit, so that this line ends the reading.
    const std::string longLine(CHAT_PHRASE_LINE_MAX + 10, 'x');
    {
        // Binary mode keeps the mix of CR LF and bare LF as written; text mode on Windows would
        // turn each LF into CR LF.
        FILE* file = std::fopen(path.c_str(), "wb");
        REQUIRE(file);
        const std::string text = "  hello  \r\n\r\n\xc4\xe3\xba\xc3\n" + longLine + "\nafter\n";
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    CStringArray lines;
    REQUIRE(ReadPhrases(path.c_str(), lines));
    // Five lines were written. The overlong fourth is not stored in part, and "after" is never
    // reached. REQUIRE stops here on a wrong count, before the elements are indexed.
    REQUIRE(lines.GetSize() == 3);
    CHECK(S(lines[0]) == "hello");
    CHECK(lines[1].IsEmpty());
    CHECK(S(lines[2]) == "\xc4\xe3\xba\xc3");

    // The last line needs no line break.
    {
        // Opening for writing empties the file, so nothing of the first text remains.
        FILE* file = std::fopen(path.c_str(), "wb");
        REQUIRE(file);
        std::fputs("one\nlast", file);
        std::fclose(file);
    }
    CStringArray two;
    REQUIRE(ReadPhrases(path.c_str(), two));
    REQUIRE(two.GetSize() == 2);
    CHECK(S(two[1]) == "last");
    std::remove(path.c_str());

    CStringArray none;
    CHECK_FALSE(ReadPhrases("no-such-phrases-file.txt", none));
    CHECK(none.GetSize() == 0);
}
