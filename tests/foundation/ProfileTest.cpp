/*
 * Checks how settings text is looked up, converted and rewritten. One fixture and two tables of
 * expected reads go through CheckReads for both the in-memory profile and the one on disk, so the
 * two must agree on trimming, quotes, case, duplicates and truncation. The write tests compare the
 * whole resulting text, which also catches changes to lines that should have stayed. Disk tests
 * keep their files in a temporary folder whose destructor cleans up.
 */
#include "foundation/IniFileProfile.h"
#include "foundation/MemoryProfile.h"

#include <doctest.h>

#include <cstdio>
#include <memory>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {
// Under Wine the file profile is the system's own: the same tables then check
// the system functions and the portable reader side by side.
const char kFixture[] =
    "; a comment line\r\n"
    "top=before any section\r\n"
    "[SYSTEM]\r\n"
    "ExePath=C:\\Hall\\hall.exe\r\n"
    "  Spaced Key   =   spaced value   \r\n"
    "Quoted=\"  in quotes  \"\r\n"
    "Single='x'\r\n"
    "Half=\"open\r\n"
    "Empty=\r\n"
    "NoEquals\r\n"
    "Dup=first\r\n"
    "Dup=second\r\n"
    "Eq=a=b;c\r\n"
    "Gbk=\xd6\xd0\xce\xc4\r\n"
    "\x81\x41=trail\r\n"
    "Long=abcdefghij\r\n"
    "\r\n"
    "[other]\r\n"
    "[X\x81\x5d\r\n"
    "Trail=1\r\n"
    "[lf]\n"
    "k=lf value\n"
    "[SYSTEM]\r\n"
    "Later=1\r\n"
    "[ints]\r\n"
    "plain=42\r\n"
    "neg=-7\r\n"
    "plus=+5\r\n"
    "hex=0x1F\r\n"
    "tail=12abc\r\n"
    "word=abc\r\n"
    "empty=\r\n"
    "wrap=4294967295\r\n"
    "big=2147483648\r\n";

// One lookup and its outcome; each row is run on its own against the unchanged fixture, so the
// order of rows does not matter.
struct ReadCase {
    const char* section;
    const char* key;
    // Returned when the section or key is missing. It loses its trailing blanks but keeps leading
    // ones, and null counts as an empty string.
    const char* def;
    // Counts the terminating zero: the ten characters of Long fit in 11, while 10 leaves room for
    // nine and reports a cut.
    DWORD capacity;
    std::string value;
    // TRUE when the text did not fit, whether it came from the file or from the default. A
    // double-byte character is not split: with a capacity of 4, three bytes are free but only the
    // first two-byte character is returned.
    BOOL cut;
};

const ReadCase kReads[] = {
    {"SYSTEM", "ExePath", "", 1024, "C:\\Hall\\hall.exe", FALSE},
    {"system", "EXEPATH", "", 1024, "C:\\Hall\\hall.exe", FALSE},
    {" SYSTEM ", " ExePath ", "", 1024, "C:\\Hall\\hall.exe", FALSE},
    {"", "top", "", 1024, "before any section", FALSE},
    {"SYSTEM", "Spaced Key", "", 1024, "spaced value", FALSE},
    {"SYSTEM", "Quoted", "", 1024, "  in quotes  ", FALSE},
    {"SYSTEM", "Single", "", 1024, "x", FALSE},
    {"SYSTEM", "Half", "", 1024, "\"open", FALSE},
    {"SYSTEM", "Empty", "d", 1024, "", FALSE},
    {"SYSTEM", "NoEquals", "d", 1024, "d", FALSE},
    {"SYSTEM", "Dup", "", 1024, "first", FALSE},
    {"SYSTEM", "Eq", "", 1024, "a=b;c", FALSE},
    {"SYSTEM", "Gbk", "", 1024, "\xd6\xd0\xce\xc4", FALSE},
    // A trail byte is no letter: 0x81 0x61 is another character.
    {"SYSTEM", "\x81\x41", "", 1024, "trail", FALSE},
    {"SYSTEM", "\x81\x61", "none", 1024, "none", FALSE},
    {"SYSTEM", "Missing", "dflt  ", 1024, "dflt", FALSE},
    {"SYSTEM", "Missing", "  d", 1024, "  d", FALSE},
    {"SYSTEM", "Missing", nullptr, 1024, "", FALSE},
    {"Missing", "ExePath", "d", 1024, "d", FALSE},
    {"SYSTEM", "Long", "", 11, "abcdefghij", FALSE},
    {"SYSTEM", "Long", "", 10, "abcdefghi", TRUE},
    {"SYSTEM", "Long", "", 1, "", TRUE},
    {"SYSTEM", "Gbk", "", 5, "\xd6\xd0\xce\xc4", FALSE},
    {"SYSTEM", "Gbk", "", 4, "\xd6\xd0", TRUE},
    {"SYSTEM", "Missing", "defaultvalue", 4, "def", TRUE},
    // "[X" and a double-byte character ending in 0x5D is no section header.
    {"other", "Trail", "", 1024, "1", FALSE},
    {"lf", "k", "", 1024, "lf value", FALSE},
    // Of two sections of one name the first counts.
    {"SYSTEM", "Later", "d", 1024, "d", FALSE},
};

// Parsing takes an optional sign or 0x and stops at the first character that does not fit, so
// 12abc gives 12 and abc gives 0. The default serves for a missing key and for an empty value, not
// for bad text. Large numbers wrap to 32 bits: 4294967295 becomes -1.
const struct { const char* key; int def; int value; } kInts[] = {
    {"plain", 9, 42}, {"neg", 9, -7}, {"plus", 9, 5}, {"hex", 9, 31}, {"tail", 9, 12}, {"word", 9, 0},
    {"empty", 9, 9},  {"missing", 9, 9}, {"wrap", 9, -1}, {"big", 9, INT32_MIN},
};

void CheckReads(const CProfile& profile)
{
    for (const ReadCase& c : kReads) {
        // 2 is neither TRUE nor FALSE, so a read that leaves the flag unset fails the comparison
        // below.
        BOOL cut = 2;
        const CString value = profile.GetString(c.section, c.key, c.def, c.capacity, &cut);
        CHECK_MESSAGE(value.str() == c.value, c.section << "/" << c.key << " capacity " << c.capacity);
        CHECK_MESSAGE(cut == c.cut, c.section << "/" << c.key << " capacity " << c.capacity);
    }
    for (const auto& c : kInts)
        CHECK_MESSAGE(profile.GetInt("ints", c.key, c.def) == c.value, c.key);
}

// A fresh folder for the test's files, removed with them.
class CTempFolder {
public:
    CTempFolder()
    {
#ifdef _WIN32
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        // The process id keeps test runs that are active at the same time out of each other's
        // folder.
        m_path = std::string(temp) + "profile-test-" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(m_path.c_str(), nullptr);
        // The separator is added after the folder is made, so that File can simply append a name.
        m_path += "\\";
#else
        char pattern[] = "/tmp/profile-test-XXXXXX";
        // mkdtemp replaces the X's in the array itself, which is why the pattern is a writable
        // local and is read again afterwards.
        REQUIRE(mkdtemp(pattern));
        m_path = std::string(pattern) + "/";
#endif
    }
    ~CTempFolder()
    {
        // The files have to go first, because neither system call below removes a folder that
        // still has something in it.
        for (const std::string& file : m_files)
            std::remove(file.c_str());
#ifdef _WIN32
        RemoveDirectoryA(m_path.c_str());
#else
        rmdir(m_path.c_str());
#endif
    }
    std::string File(const char* name)
    {
        // Only notes the name; nothing is created yet. Because it is noted before the file is
        // written, a REQUIRE that fails midway still leads to its removal when the folder object
        // is destroyed.
        m_files.push_back(m_path + name);
        return m_files.back();
    }

private:
    std::string m_path;
    std::vector<std::string> m_files;
};

void WriteFile(const std::string& path, const std::string& text)
{
    // Binary mode keeps the fixture's mix of CR LF and bare LF line ends as it is; text mode on
    // Windows would alter both.
    FILE* f = std::fopen(path.c_str(), "wb");
    REQUIRE(f);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}
}

TEST_CASE("A settings file reads as the profile functions read it")
{
    // doctest runs the test case once for each subcase, so the two profiles are checked in
    // separate passes.
    SUBCASE("in memory") { CheckReads(CMemoryProfile(kFixture)); }
    SUBCASE("on disk")
    {
        CTempFolder folder;
        const std::string path = folder.File("fixture.ini");
        WriteFile(path, kFixture);
        CheckReads(CIniFileProfile(path.c_str()));
    }
}

TEST_CASE("A null section or key reads nothing and writes nothing")
{
    CMemoryProfile profile("[a]\r\nk=1\r\n");
    // Starts as TRUE to show that a refused read still clears the flag.
    BOOL cut = TRUE;
    // A null name gives an empty string, not the default passed in; GetInt below differs and does
    // return its default.
    CHECK(profile.GetString(nullptr, "k", "d", 1024, &cut).IsEmpty());
    CHECK(cut == FALSE);
    CHECK(profile.GetString("a", nullptr, "d").IsEmpty());
    CHECK(profile.GetInt(nullptr, "k", 5) == 5);
    CHECK(profile.GetInt("a", nullptr, 5) == 5);
    CHECK_FALSE(profile.WriteString(nullptr, "k", "v"));
    CHECK_FALSE(profile.WriteString("a", nullptr, "v"));
    CHECK_FALSE(profile.WriteString("a", "k", nullptr));
    // Compared after all three refused writes, so a partial change by one of them would show.
    CHECK(profile.Text() == "[a]\r\nk=1\r\n");
}

TEST_CASE("Writing keeps the other lines and ends lines with CR LF")
{
    // The comment and the blank line are there to be preserved: a new key goes after the last line
    // that is not blank in its section, ahead of the blank one. A new section goes to the end.
    // When K is written over k, the spelling already in the text stays.
    const std::string before = "[a]\r\nk=1\r\n; note\r\n\r\n[b]\r\nk=2\r\n";
    const struct { const char* section; const char* key; const char* value; std::string after; } cases[] = {
        {"a", "K", "9", "[a]\r\nk=9\r\n; note\r\n\r\n[b]\r\nk=2\r\n"},
        {" b ", "k", "\xd6\xd0|x", "[a]\r\nk=1\r\n; note\r\n\r\n[b]\r\nk=\xd6\xd0|x\r\n"},
        {"a", "new", "x", "[a]\r\nk=1\r\n; note\r\nnew=x\r\n\r\n[b]\r\nk=2\r\n"},
        {"c", "k", "", "[a]\r\nk=1\r\n; note\r\n\r\n[b]\r\nk=2\r\n[c]\r\nk=\r\n"},
    };
    for (const auto& c : cases) {
        CMemoryProfile profile(before);
        CHECK(profile.WriteString(c.section, c.key, c.value));
        CHECK_MESSAGE(profile.Text() == c.after, c.section << "/" << c.key);
    }

    // A write normalizes the whole text: the bare LF after the header becomes CR LF, and the last
    // line, which had no ending, gets one.
    CMemoryProfile lf("[a]\nk=1");
    CHECK(lf.WriteString("a", "k", "2"));
    CHECK(lf.Text() == "[a]\r\nk=2\r\n");

    CMemoryProfile empty;
    CHECK(empty.WriteString("s", "k", "v"));
    CHECK(empty.Text() == "[s]\r\nk=v\r\n");
}

TEST_CASE("A line break in what is written is refused")
{
    // Stored as given, the first value would end its line early and add an ExePath entry, and the
    // section name with a break in it would open a second section. Each part is therefore checked,
    // not just the value.
    const struct { const char* section; const char* key; const char* value; } cases[] = {
        {"a", "k", "1\r\nExePath=C:\\x.exe"}, {"a", "k", "1\nx=2"}, {"a\r\n[b", "k", "1"}, {"a", "k\nx", "1"},
    };
    for (const auto& c : cases) {
        CMemoryProfile profile("[a]\r\nk=0\r\n");
        CHECK_FALSE(profile.WriteString(c.section, c.key, c.value));
        // Refusal comes before any change, so the old value is still there.
        CHECK(profile.Text() == "[a]\r\nk=0\r\n");
    }
}

TEST_CASE("A settings file on disk is made by the first write and read back")
{
    CTempFolder folder;
    const std::string path = folder.File("settings.ini");
    CIniFileProfile profile(path.c_str());
    // Reading before the file exists is no error; both reads give their defaults.
    CHECK(profile.GetString("s", "k", "none") == "none");
    CHECK(profile.GetInt("s", "n", 3) == 3);

    CHECK(profile.WriteString("s", "k", "\xd6\xd0\xce\xc4|1"));
    CHECK(profile.WriteString("s", "n", "17"));
    CHECK(profile.WriteString("t", "k", "other"));
    // Differs from the first write only in case, so it must replace that entry. Were it added as a
    // second one, the reads below would return the older value, since the first of two equal keys
    // counts.
    CHECK(profile.WriteString("S", "K", "again \xd6\xd0"));
    CHECK(profile.GetString("s", "k", "") == "again \xd6\xd0");
    CHECK(profile.GetInt("s", "n", 3) == 17);
    CHECK(profile.GetString("t", "k", "") == "other");
    // What was written reads the same through the portable reader.
    FILE* f = std::fopen(path.c_str(), "rb");
    REQUIRE(f);
    std::string text;
    char chunk[256];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
        text.append(chunk, n);
    std::fclose(f);
    CMemoryProfile copy(text);
    CHECK(copy.GetString("s", "k", "") == "again \xd6\xd0");
    CHECK(copy.GetInt("s", "n", 3) == 17);
    CHECK(text.find("\r\n") != std::string::npos);

    // The parent folder does not exist, and writing is expected to fail, not to create it.
    CIniFileProfile nowhere((path + ".missing-folder/x.ini").c_str());
    CHECK_FALSE(nowhere.WriteString("s", "k", "v"));
}
