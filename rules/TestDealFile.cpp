/*
 * Reads and writes single entries of the "Card" section in an INI-style text file. Nothing is
 * cached: each lookup loads all lines again through ReadLines, and each write loads them, changes
 * or inserts one line and rewrites the whole file. Other sections and unrecognised lines pass
 * through a write as they are, apart from line ends, which become CR LF.
 */
#include "rules/TestDealFile.h"

#include "foundation/Helpers.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {
const char kSection[] = "Card";

std::string Trim(const std::string& text)
{
    size_t begin = 0;
    size_t end = text.size();
    // The cast matters: isspace is undefined for negative char values other than EOF, which bytes
    // above 127 can be. Text of nothing but white space comes back empty.
    while (begin < end && isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

// Section and key names compare without regard to case, as the profile
// functions do.
bool SameName(const std::string& a, const char* b)
{
    const size_t n = strlen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        if (tolower(static_cast<unsigned char>(a[i])) != tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// The section name of a "[name]" line, or FALSE.
bool SectionOf(const std::string& line, std::string& name)
{
    const std::string text = Trim(line);
    // The size check keeps a lone "[" from passing as both brackets. "[]" is accepted with an
    // empty name, and "[ Card ]" gives "Card".
    if (text.size() < 2 || text.front() != '[' || text.back() != ']')
        return false;
    name = Trim(text.substr(1, text.size() - 2));
    return true;
}

// Splits "key=value"; FALSE for a line without '='.
bool EntryOf(const std::string& line, std::string& key, std::string& value)
{
    // Only the first '=' splits, so "a = b=c" gives key "a" and value "b=c".
    const size_t eq = line.find('=');
    if (eq == std::string::npos)
        return false;
    key = Trim(line.substr(0, eq));
    value = Trim(line.substr(eq + 1));
    return true;
}

std::string ModuleFile()
{
    char folder[1024] = "";
    if (!GetModuleFolder(folder, sizeof(folder)))
        return "test.ini";
    // The name is appended directly, so the folder must end with its own separator.
    return std::string(folder) + "test.ini";
}
} // namespace

CTestDealFile::CTestDealFile() : m_path(ModuleFile()) {}

CTestDealFile::CTestDealFile(const std::string& path) : m_path(path) {}

std::vector<std::string> CTestDealFile::ReadLines() const
{
    std::vector<std::string> lines;
    // Binary mode leaves line ends alone, and the '\r' is dropped by hand, so LF and CR LF files
    // read alike. A file that cannot be opened gives no lines, the same as an empty one.
    std::ifstream file(m_path, std::ios::binary);
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

BOOL CTestDealFile::WriteLines(const std::vector<std::string>& lines) const
{
    // Binary mode keeps the "\r\n" below from being expanded again on Windows.
    std::ofstream file(m_path, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines)
        file << line << "\r\n";
    return file.good() ? TRUE : FALSE;
}

BOOL CTestDealFile::Find(const char* key, std::string& value) const
{
    bool inSection = false;
    for (const std::string& line : ReadLines()) {
        std::string name;
        std::string entryKey;
        if (SectionOf(line, name))
            inSection = SameName(name, kSection);
        else if (inSection && EntryOf(line, entryKey, value) && SameName(entryKey, key))
            return TRUE;
    }
    return FALSE;
}

int CTestDealFile::ReadInt(const char* key, int defaultValue)
{
    std::string value;
    if (!key || !Find(key, value))
        return defaultValue;
    // A key that is present never gives the default: "12abc" reads as 12, and an empty or
    // non-numeric value as 0.
    return static_cast<int>(strtol(value.c_str(), nullptr, 10));
}

BOOL CTestDealFile::ReadText(const char* key, char* out, int outSize)
{
    if (!out || outSize <= 0)
        return FALSE;
    out[0] = '\0';
    std::string value;
    if (!key || !Find(key, value))
        return FALSE;
    // A value too long is cut and still answers TRUE: "12345" with outSize 4 gives "123".
    const size_t n = std::min(value.size(), static_cast<size_t>(outSize - 1));
    memcpy(out, value.data(), n);
    out[n] = '\0';
    return TRUE;
}

BOOL CTestDealFile::WriteText(const char* key, const char* text)
{
    if (!key || !text)
        return FALSE;
    std::vector<std::string> lines = ReadLines();
    const std::string entry = std::string(key) + "=" + text;
    bool inSection = false;
    // Where a new entry goes: the end of the file, unless another header closes the section first.
    // For "[Card]", "A=1", "[X]" it becomes 2, so the entry lands just before "[X]".
    size_t sectionEnd = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string name;
        std::string entryKey;
        std::string value;
        if (SectionOf(lines[i], name)) {
            if (inSection) {
                sectionEnd = i;
                break;
            }
            inSection = SameName(name, kSection);
        } else if (inSection && EntryOf(lines[i], entryKey, value) && SameName(entryKey, key)) {
            // The whole line is replaced, so the caller's spelling of the key and no spaces around
            // '=' take the place of the old form.
            lines[i] = entry;
            return WriteLines(lines);
        }
    }
    // Still false only when no "Card" header was met, since the loop breaks at the header after
    // it. The section is then added at the end of the file, with the entry below it.
    if (!inSection) {
        lines.push_back(std::string("[") + kSection + "]");
        sectionEnd = lines.size();
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(sectionEnd), entry);
    return WriteLines(lines);
}
