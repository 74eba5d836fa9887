/*
 * Builds menu templates and toolbar resources in memory and checks how they are parsed.
 * CResourceImage appends 16-bit words through chained calls, and MenuHeader and NestedMenu use it
 * to compose whole templates. ParseMenuTemplate turns those bytes into a tree, which the tests
 * inspect field by field or flatten with Shape into one string. Damaged input must be refused with
 * an empty result, and ToolbarImageNumber must translate a command id into an image index or -1.
 */
#include "controls/IconMenuTemplate.h"

#include <doctest.h>

#include <string>
#include <vector>

namespace {
const UINT kGrayed = 0x0001;

// A menu template or toolbar resource written word by word, as the resource compiler lays it out.
struct CResourceImage {
    std::vector<BYTE> bytes;

    // Low byte first, so 0x590D is stored as 0D 59. Bits above the sixteenth are dropped, and
    // returning the object allows chaining.
    CResourceImage& Word(UINT w)
    {
        bytes.push_back(static_cast<BYTE>(w & 0xFF));
        bytes.push_back(static_cast<BYTE>(w >> 8));
        return *this;
    }
    // Writes UTF-16 units and a closing zero word; an empty text is therefore that one word.
    CResourceImage& Text(const std::u16string& text)
    {
        for (char16_t c : text)
            Word(c);
        return Word(0);
    }
    CResourceImage& Item(UINT flags, UINT id, const std::u16string& text) { return Word(flags).Word(id).Text(text); }
    // Unlike an item, a pop-up has no id word. Its children follow directly and run up to the
    // entry that carries MENU_TEMPLATE_END.
    CResourceImage& Popup(UINT flags, const std::u16string& text) { return Word(flags | MENU_TEMPLATE_POPUP).Text(text); }
};

// The second word tells how many bytes to skip after the header. They are filled with 0xEE so that
// a parser ignoring the offset reads nonsense: with 6, the first entry starts at byte 10.
CResourceImage MenuHeader(UINT offset = 0)
{
    CResourceImage image;
    image.Word(0).Word(offset);
    for (UINT i = 0; i < offset; ++i)
        image.bytes.push_back(0xEE);
    return image;
}

// File { Open\tCtrl+O, separator, More { Deep } } Edit { Copy (grayed) }, and bytes after the end.
CResourceImage NestedMenu(UINT offset = 0)
{
    CResourceImage image = MenuHeader(offset);
    image.Popup(0, u"&File")
        .Item(0, 101, u"&Open\tCtrl+O")
        .Item(0, 0, u"")
        .Popup(MENU_TEMPLATE_END, u"More")
        .Item(MENU_TEMPLATE_END, 102, u"Deep")
        .Popup(MENU_TEMPLATE_END, u"Edit")
        .Item(MENU_TEMPLATE_END | kGrayed, 103, u"\u590D\u5236");
    image.bytes.push_back(0x55); // ignored: parsing stops when the last level ends
    return image;
}

// Gives flags, id and text length per entry, with children nested inside the brackets. A pop-up
// with a one-letter text holding item 7 becomes "[16,0,1[0,7,1]]".
std::string Shape(const std::vector<MenuTemplateItem>& items)
{
    std::string out;
    for (const MenuTemplateItem& item : items) {
        out += "[" + std::to_string(item.flags) + "," + std::to_string(item.id) + "," + std::to_string(item.text.size());
        if (!item.children.empty())
            out += Shape(item.children);
        out += "]";
    }
    return out;
}
} // namespace

TEST_CASE("a menu template becomes its tree of pop-ups and items")
{
    for (UINT offset : {0u, 6u}) {
        CAPTURE(offset);
        const CResourceImage image = NestedMenu(offset);
        std::vector<MenuTemplateItem> top;
        REQUIRE(ParseMenuTemplate(image.bytes.data(), image.bytes.size(), top));
        REQUIRE(top.size() == 2);
        CHECK(top[0].text == u"&File");
        CHECK(top[0].flags == MENU_TEMPLATE_POPUP);
        REQUIRE(top[0].children.size() == 3);
        CHECK(top[0].children[0].id == 101);
        CHECK(top[0].children[0].text == u"&Open\tCtrl+O");
        CHECK(top[0].children[1].id == 0);
        CHECK(top[0].children[1].text.empty());
        // The end flag is taken off; the pop-up's own flag stays.
        CHECK(top[0].children[2].flags == MENU_TEMPLATE_POPUP);
        REQUIRE(top[0].children[2].children.size() == 1);
        CHECK(top[0].children[2].children[0].text == u"Deep");
        REQUIRE(top[1].children.size() == 1);
        CHECK(top[1].children[0].flags == kGrayed);
        CHECK(top[1].children[0].text == u"\u590D\u5236");
    }
}

TEST_CASE("levels that end together close every pop-up they end")
{
    // A { B { C { x } } } y: three levels end at x, then y joins the top level.
    CResourceImage image = MenuHeader();
    image.Popup(0, u"A")
        .Popup(MENU_TEMPLATE_END, u"B")
        .Popup(MENU_TEMPLATE_END, u"C")
        .Item(MENU_TEMPLATE_END, 7, u"x")
        .Item(MENU_TEMPLATE_END, 8, u"y");
    std::vector<MenuTemplateItem> top;
    REQUIRE(ParseMenuTemplate(image.bytes.data(), image.bytes.size(), top));
    // A has no end flag, so after C, B and A close, the top level is still open for y. Pop-ups
    // show id 0 because the template stores none for them.
    CHECK(Shape(top) == "[16,0,1[16,0,1[16,0,1[0,7,1]]]][0,8,1]");
}

TEST_CASE("a damaged template is refused whole")
{
    const CResourceImage good = NestedMenu();
    std::vector<MenuTemplateItem> top;

    // Every cut before the last item's NUL leaves a level open or a field short.
    for (size_t cut = 0; cut + 1 < good.bytes.size(); ++cut) {
        // The longest cut is size - 2, which drops the extra byte and half of the last NUL, so
        // even a half-written terminator must be refused.
        CAPTURE(cut);
        CHECK_FALSE(ParseMenuTemplate(good.bytes.data(), cut, top));
        CHECK(top.empty());
    }

    struct Case {
        const char* name;
        CResourceImage image;
    };
    CResourceImage extended;
    extended.Word(1).Word(4).Word(0).Word(0);
    CResourceImage noNul = MenuHeader();
    noNul.Word(MENU_TEMPLATE_END).Word(5).Word('a').Word('b');
    CResourceImage offsetPastEnd = MenuHeader();
    // Changes the low byte of the offset to 64 in an image that is just 4 bytes long.
    offsetPastEnd.bytes[2] = 0x40;
    CResourceImage tooDeep = MenuHeader();
    // The nesting is otherwise well formed, so depth is the one reason to refuse it.
    for (int i = 0; i < 40; ++i)
        tooDeep.Popup(MENU_TEMPLATE_END, u"p");
    tooDeep.Item(MENU_TEMPLATE_END, 1, u"x");
    const Case cases[] = {
        {"an extended template", extended},
        {"a text without its NUL", noNul},
        {"an offset past the end", offsetPastEnd},
        {"pop-ups nested too deep", tooDeep},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        CHECK_FALSE(ParseMenuTemplate(c.image.bytes.data(), c.image.bytes.size(), top));
        CHECK(top.empty());
    }
    CHECK_FALSE(ParseMenuTemplate(nullptr, 64, top));
}

TEST_CASE("a command's image number counts the toolbar's buttons, not its separators")
{
    CResourceImage toolbar;
    // The words are version, width, height, count and then five entries, where 0 is a separator.
    // Skipping those gives 501, 502 and 503 the images 0, 1 and 2.
    toolbar.Word(1).Word(16).Word(15).Word(5).Word(501).Word(0).Word(502).Word(0).Word(503);
    const BYTE* data = toolbar.bytes.data();
    const size_t size = toolbar.bytes.size();
    struct Case {
        UINT command;
        int image;
    };
    // Id 0 must give -1 even though the resource contains zeros, since those mark separators and
    // not buttons.
    const Case cases[] = {{501, 0}, {502, 1}, {503, 2}, {504, -1}, {0, -1}};
    for (const Case& c : cases) {
        CAPTURE(c.command);
        CHECK(ToolbarImageNumber(data, size, c.command) == c.image);
    }
    // Buttons the count promises but the resource lacks, and other versions.
    CHECK(ToolbarImageNumber(data, size - 2, 503) == -1);
    // Command 501 is found in the unchanged resource, so the version alone causes the -1.
    CResourceImage version2 = toolbar;
    version2.bytes[0] = 2;
    CHECK(ToolbarImageNumber(version2.bytes.data(), size, 501) == -1);
}
