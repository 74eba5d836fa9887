#include "tests/support/HallStandIn.h"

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

std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    for (size_t at = 0; at < line.size();) {
        const size_t end = line.find(' ', at);
        words.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? line.size() : end + 1;
    }
    return words;
}

long long Number(const std::string& line, const std::string& key)
{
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
    std::string arguments = "--control %d --lifetime " + std::to_string(lifetimeSeconds);
    if (!logPath.empty())
        arguments += " --log " + logPath;
    std::string greeting;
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

std::string CHallStandIn::WaitLog(const std::string& text, size_t from, DWORD timeoutMs)
{
    const DWORD since = GetTickCount();
    do {
        const size_t n = LogCount();
        for (size_t i = from; i < n; ++i) {
            const std::string line = Command("log " + std::to_string(i));
            if (line.compare(0, 3, "ok ") == 0 && line.find(text) != std::string::npos)
                return line.substr(3);
        }
        from = n > from ? n : from;
        Sleep(50);
    } while (GetTickCount() - since < timeoutMs);
    return "";
}

CHallStandIn::Control CHallStandIn::Child(const std::string& parent, int id)
{
    for (const std::string& w : Words(Command("children " + parent))) {
        std::vector<std::string> parts;
        for (size_t at = 0; at <= w.size();) {
            const size_t end = w.find(':', at);
            parts.push_back(w.substr(at, end == std::string::npos ? std::string::npos : end - at));
            at = end == std::string::npos ? w.size() + 1 : end + 1;
        }
        if (parts.size() == 4 && std::atoi(parts[1].c_str()) == id)
            return Control{parts[0], id, parts[2], parts[3]};
    }
    return Control();
}
