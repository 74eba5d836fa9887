// Reading column texts: full triples only, the field cap, numbers
// as atoi reads them, and malformed texts read within their bounds.
#include "controls/ColumnSpec.h"
#include "tests/controls/PlayerColumns.h"

#include <doctest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>

namespace {
// "name width format" per column, one line each.
std::string Describe(const CColumnSpec& spec)
{
    std::string out;
    for (int i = 0; i < spec.GetCount(); ++i) {
        const ColumnSpecEntry& e = spec.GetAt(i);
        out += std::string(e.name) + " " + std::to_string(e.width) + " " + std::to_string(e.format) + "\n";
    }
    return out;
}

// Parses a copy that ends exactly at its terminator, so a read past it is an error under ASan.
CColumnSpec ParseExact(const std::string& text)
{
    std::unique_ptr<char[]> exact(new char[text.size() + 1]);
    std::memcpy(exact.get(), text.c_str(), text.size() + 1);
    CColumnSpec spec;
    CHECK(spec.Parse(exact.get()));
    CHECK(std::string(exact.get()) == text); // the caller's text is not split
    return spec;
}
} // namespace

TEST_CASE("the pane's two column texts give five columns each, in display order")
{
    const CColumnSpec scoreFirst = ParseExact(kScoreFirstSpec);
    CHECK(Describe(scoreFirst)
        == NAME_USER " 140 0\n" NAME_LEVEL " 60 0\n" NAME_SCORE " 80 0\n" NAME_SILVER " 60 0\n" NAME_WATCHED " 100 0\n");
    const CColumnSpec silverFirst = ParseExact(kSilverFirstSpec);
    REQUIRE(silverFirst.GetCount() == 5);
    CHECK(silverFirst.GetAt(1).name == NAME_SILVER);
    CHECK(silverFirst.GetAt(1).width == 80);
}

TEST_CASE("only full triples make columns")
{
    struct Case {
        const char* spec;
        const char* columns;
    };
    const Case cases[] = {
        {"", ""},
        {"a|10", ""},                        // two fields
        {"a|10|", "a 10 0\n"},              // three fields, the last empty: format 0
        {"a|10|0|b|20", "a 10 0\n"},         // five fields
        {"a|10|0", "a 10 0\n"},              // no trailing bar
        {"a|10|2|b|20|1|", "a 10 2\nb 20 1\n"},
        {"|||", " 0 0\n"},                   // four empty fields
        {"||", " 0 0\n"},
        {"|", ""},
        {" a |x|y|", " a  0 0\n"},           // names kept as they stand; unreadable numbers read as 0
    };
    for (const Case& c : cases) {
        CAPTURE(c.spec);
        CHECK(Describe(ParseExact(c.spec)) == c.columns);
    }
}

TEST_CASE("a null column text reads as an empty one")
{
    CColumnSpec spec;
    CHECK(spec.Parse(nullptr));
    CHECK(spec.GetCount() == 0);
}

TEST_CASE("parsing again replaces the columns")
{
    CColumnSpec spec;
    CHECK(spec.Parse("a|1|0|b|2|0|"));
    CHECK(spec.Parse("c|3|0|"));
    CHECK(Describe(spec) == "c 3 0\n");
}

TEST_CASE("at most 1024 fields are read: 341 columns, the rest of the text is ignored")
{
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += "n" + std::to_string(i) + "|" + std::to_string(i) + "|0|";
    const CColumnSpec spec = ParseExact(text);
    REQUIRE(spec.GetCount() == 341);
    CHECK(spec.GetAt(340).name == "n340");
    CHECK(spec.GetAt(340).width == 340);
}

TEST_CASE("widths and formats read as atoi reads them, held to the int range")
{
    struct Case {
        const char* field;
        int value;
    };
    const Case cases[] = {
        {"140", 140},
        {"  42", 42},
        {"\t\n7", 7},
        {"-5", -5},
        {"+9", 9},
        {"12px", 12},
        {"px12", 0},
        {"", 0},
        {"-", 0},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"99999999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-99999999999999999999999", INT_MIN},
    };
    for (const Case& c : cases) {
        CAPTURE(c.field);
        CHECK(CColumnSpec::ReadNumber(c.field) == c.value);
    }
}
