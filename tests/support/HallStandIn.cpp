#include "tests/support/HallStandIn.h"

#include <cctype>
#include <cstdlib>

namespace hallstandin {
std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

long long Number(const std::string& line, const std::string& key)
{
    // The key must be followed directly by its colon. For key "id" the match is five characters
    // long, the key plus 3 for two quotes and the colon. A stored -1 looks the same as a missing
    // key.
    const size_t at = line.find("\"" + key + "\":");
    return at == std::string::npos ? -1 : std::atoll(line.c_str() + at + key.size() + 3);
}

std::string WindowsPath(std::string unixPath)
{
    for (char& c : unixPath)
        if (c == '/')
            c = '\\';
    return "Z:" + unixPath;
}

HWND ToWindow(const std::string& decimal)
{
    return reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::strtoul(decimal.c_str(), nullptr, 10)));
}
} // namespace hallstandin

using namespace hallstandin;

bool CHallStandIn::Start(const std::string& logPath, int lifetimeSeconds)
{
    // The %d stays in the text here; the launcher's format step fills in the control port.
    std::string arguments = "--control %d --lifetime " + std::to_string(lifetimeSeconds);
    if (!logPath.empty())
        arguments += " --log " + logPath;
    std::string greeting;
    // A greeting such as "hall 1234" leaves "1234" as the window; another first word fails the
    // start.
    if (!LaunchWin32(WindowsPath(HALL_STANDIN_EXE), arguments, &greeting) || greeting.compare(0, 5, "hall ") != 0)
        return false;
    m_window = greeting.substr(5);
    return true;
}

size_t CHallStandIn::LogCount()
{
    const std::vector<std::string> count = Words(Command("count"));
    return count.size() == 2 && count[0] == "ok" ? std::strtoul(count[1].c_str(), nullptr, 10) : 0;
}

std::string CHallStandIn::WaitLog(const std::string& text, size_t from, DWORD timeoutMs, DWORD pollMs)
{
    const DWORD since = GetTickCount();
    // The body runs before the time is tested, so even a timeout of 0 looks through the log once.
    do {
        const size_t n = LogCount();
        for (size_t i = from; i < n; ++i) {
            const std::string line = Command("log " + std::to_string(i));
            if (line.compare(0, 3, "ok ") == 0 && line.find(text) != std::string::npos)
                return line.substr(3);
        }
        // Lines already searched are not asked for again. A count of 0 from a failed command must
        // not move the start back.
        from = n > from ? n : from;
        Sleep(pollMs);
    } while (GetTickCount() - since < timeoutMs);
    return "";
}

namespace {
// True for a word that begins with digits, a colon, a number that may be negative, and a colon:
// "100:-1:Static:" starts an item, "Class:4869" does not.
bool StartsItem(const std::string& word)
{
    size_t at = 0;
    while (at < word.size() && isdigit(static_cast<unsigned char>(word[at])))
        ++at;
    if (at == 0 || at >= word.size() || word[at] != ':')
        return false;
    ++at;
    if (at < word.size() && word[at] == '-')
        ++at;
    const size_t digits = at;
    while (at < word.size() && isdigit(static_cast<unsigned char>(word[at])))
        ++at;
    return at > digits && at < word.size() && word[at] == ':';
}
} // namespace

std::vector<CHallStandIn::Control> CHallStandIn::Children(const std::string& parent)
{
    // HWND:ID:CLASS:TEXT-HEX, where a class name may hold blanks and colons.
    std::vector<std::string> items;
    // Word 0 is the reply's status. The words "100:5:My" and "Class:4869" join again to "100:5:My
    // Class:4869".
    const std::vector<std::string> words = Words(Command("children " + parent));
    for (size_t i = 1; i < words.size(); ++i) {
        if (StartsItem(words[i]) || items.empty())
            items.push_back(words[i]);
        else
            items.back() += " " + words[i];
    }
    std::vector<Control> out;
    for (const std::string& item : items) {
        const size_t first = item.find(':');
        const size_t second = item.find(':', first + 1);
        // The hex text holds no colon, so the last colon ends the class name and colons inside the
        // name stay part of it.
        const size_t last = item.rfind(':');
        if (first == std::string::npos || second == std::string::npos || last <= second)
            continue;
        out.push_back(Control{item.substr(0, first), std::atoi(item.substr(first + 1, second - first - 1).c_str()),
            item.substr(second + 1, last - second - 1), item.substr(last + 1)});
    }
    return out;
}

CHallStandIn::Control CHallStandIn::Child(const std::string& parent, int id, const std::string& className)
{
    // Asks for the whole list anew on each call, so windows made or destroyed since the last call
    // are taken into account.
    for (const Control& c : Children(parent))
        if (c.id == id && (className.empty() || c.className == className))
            return c;
    return Control();
}
