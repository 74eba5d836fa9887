/*
 * Tests the handling of private URL schemes with fakes in place of a page and a whitelist. The
 * predicates sort a URL by its beginning, ToHttpUrl rewrites a private URL to its http form, and
 * ChooseSchemeAction lets a gate callback judge that form before it names an action. CFakeLinks
 * and CListedHosts record clicks and questions, so the tests can check what was done, in which
 * order, and what was not done.
 */
#include "framework/UrlSchemes.h"

#include <doctest.h>

#include <set>
#include <string>
#include <vector>

namespace {
std::string S(const CString& s) { return std::string(static_cast<LPCSTR>(s)); }

// A page's links: each text, with the indexes that fail to read or click.
class CFakeLinks : public IPageLinks {
public:
    std::vector<std::string> texts;
    std::set<int> unreadable;
    std::set<int> unclickable;
    std::vector<int> clicked;
    int count = -2; // -2: the texts' count

    int GetCount() override { return count == -2 ? static_cast<int>(texts.size()) : count; }
    BOOL GetText(int index, CString& text) override
    {
        // An index past the texts fails like an unreadable one, so count may be set higher than
        // the number of texts.
        if (unreadable.count(index) || index >= static_cast<int>(texts.size()))
            return FALSE;
        text = texts[index].c_str();
        return TRUE;
    }
    BOOL Click(int index) override
    {
        if (unclickable.count(index))
            return FALSE;
        clicked.push_back(index);
        return TRUE;
    }
};

// Travels through ChooseSchemeAction as the untyped context and comes back in Gate, which casts it
// to this type unchecked.
struct CListedHosts {
    std::vector<std::string> allowed; // http URLs that pass
    std::vector<std::string> asked;
};

BOOL Gate(void* context, LPCSTR url)
{
    CListedHosts* hosts = static_cast<CListedHosts*>(context);
    // Recorded before the decision, so refused URLs appear in asked too.
    hosts->asked.push_back(url);
    for (const std::string& a : hosts->allowed)
        if (a == url)
            return TRUE;
    return FALSE;
}
} // namespace

TEST_CASE("The scheme predicates compare the beginning without regard to case")
{
    // The http column is true for http alone: the https row matches no predicate. The word vbqold
    // without its colon matches none either, and about:blank must be the whole text.
    const struct {
        const char* url;
        BOOL old, fresh, app, http, blank;
    } cases[] = {
        {"vbqold://a.example/x", TRUE, FALSE, FALSE, FALSE, FALSE},
        {"VBQOLD://a.example/x", TRUE, FALSE, FALSE, FALSE, FALSE},
        {"VbqNew:x", FALSE, TRUE, FALSE, FALSE, FALSE},
        {"vbqapp:run", FALSE, FALSE, TRUE, FALSE, FALSE},
        {"HTTP://a.example/", FALSE, FALSE, FALSE, TRUE, FALSE},
        {"https://a.example/", FALSE, FALSE, FALSE, FALSE, FALSE},
        {"about:blank", FALSE, FALSE, FALSE, FALSE, TRUE},
        {"ABOUT:BLANK", FALSE, FALSE, FALSE, FALSE, TRUE},
        {"about:blank#x", FALSE, FALSE, FALSE, FALSE, FALSE},
        {"vbqold", FALSE, FALSE, FALSE, FALSE, FALSE},
        {"", FALSE, FALSE, FALSE, FALSE, FALSE},
    };
    for (const auto& c : cases) {
        CAPTURE(c.url);
        CHECK(IsOldSchemeUrl(c.url) == c.old);
        CHECK(IsNewSchemeUrl(c.url) == c.fresh);
        CHECK(IsAppSchemeUrl(c.url) == c.app);
        CHECK(IsHttpUrl(c.url) == c.http);
        CHECK(IsBlankUrl(c.url) == c.blank);
    }
    CHECK_FALSE(IsOldSchemeUrl(nullptr));
    CHECK_FALSE(IsBlankUrl(nullptr));
}

TEST_CASE("The http form keeps everything from the first colon")
{
    CHECK(S(ToHttpUrl("vbqold://a.example/p?q=1")) == "http://a.example/p?q=1");
    // Only the first colon ends the scheme, so the one before port 81 stays.
    CHECK(S(ToHttpUrl("VBQNEW://b.example:81/x")) == "http://b.example:81/x");
    CHECK(S(ToHttpUrl("nocolon")) == "http");
    CHECK(S(ToHttpUrl("")) == "http");
}

TEST_CASE("A query goes after '?' or '&'; an empty one changes nothing")
{
    CHECK(S(AppendUrlQuery("http://a.example/p", "uid=1&sign=s")) == "http://a.example/p?uid=1&sign=s");
    CHECK(S(AppendUrlQuery("http://a.example/p?x=2", "uid=1")) == "http://a.example/p?x=2&uid=1");
    // A '?' already present selects '&', even when nothing follows it.
    CHECK(S(AppendUrlQuery("http://a.example/p?", "uid=1")) == "http://a.example/p?&uid=1");
    CHECK(S(AppendUrlQuery("http://a.example/p", "")) == "http://a.example/p");
}

TEST_CASE("A private scheme acts only when its http form passes the whitelist")
{
    CListedHosts hosts;
    hosts.allowed = {"http://good.example/rank"};
    CString http;
    CHECK(ChooseSchemeAction("VBQOLD://good.example/rank", Gate, &hosts, http) == SCHEME_ACTION_IN_BROWSER);
    CHECK(S(http) == "http://good.example/rank");
    CHECK(ChooseSchemeAction("vbqnew://good.example/rank", Gate, &hosts, http) == SCHEME_ACTION_EXTERNAL);
    CHECK(S(http) == "http://good.example/rank");
    // The gate was asked about the http form, never about the private one.
    CHECK(hosts.asked == std::vector<std::string>{"http://good.example/rank", "http://good.example/rank"});

    CHECK(ChooseSchemeAction("vbqnew://evil.example/x", Gate, &hosts, http) == SCHEME_ACTION_NONE);
    // The string still held the good URL from the call before, so this shows that a refusal clears
    // it.
    CHECK(http.IsEmpty());
    // A null gate means refusal, not permission.
    CHECK(ChooseSchemeAction("vbqold://evil.example/x", nullptr, nullptr, http) == SCHEME_ACTION_NONE);
    // Other schemes are not this handler's: the gate is not even asked.
    hosts.asked.clear();
    // The plain http URL is on the allowed list, so its scheme must be the reason for the refusal.
    for (const char* url : {"vbqapp:run", "about:blank", "http://good.example/rank", "javascript:x()"})
        CHECK(ChooseSchemeAction(url, Gate, &hosts, http) == SCHEME_ACTION_NONE);
    CHECK(hosts.asked.empty());
}

TEST_CASE("Clicking by text clicks every matching link in order and passes failures over")
{
    CFakeLinks links;
    links.texts = {"\xcb\xa2\xd0\xc2\xc5\xc5\xc3\xfb", "home", "\xcb\xa2\xd0\xc2\xc5\xc5\xc3\xfb", "x",
        "\xcb\xa2\xd0\xc2\xc5\xc5\xc3\xfb ", "\xcb\xa2\xd0\xc2\xc5\xc5\xc3\xfb"};
    links.unreadable = {3};
    links.unclickable = {5};
    // Three readable links match, at 0, 2 and 5, but the result counts only the clicks that
    // succeeded.
    CHECK(ClickLinksByText(links, "\xcb\xa2\xd0\xc2\xc5\xc5\xc3\xfb") == 2);
    CHECK(links.clicked == std::vector<int>{0, 2}); // 4 differs by a blank, 5 fails its click

    CFakeLinks none;
    none.texts = {"a", "b"};
    CHECK(ClickLinksByText(none, "c") == 0);
    CHECK(none.clicked.empty());
    // No link collection: nothing.
    none.count = -1;
    // The text is present at index 0, so the result of 0 comes from the count of -1 alone.
    CHECK(ClickLinksByText(none, "a") == 0);
    CHECK(none.clicked.empty());
}
