/*
 * Formats a line, stamps it with the time and appends it to a file named after that same time.
 * LogPrintf formats into the shared text buffer and passes it to LogWriteLine, which builds the
 * full line in a second shared buffer and hands it to WriteToDayFile. One LogState holds the
 * settings and both buffers, and the public functions take its lock before they use them.
 */
#include "foundation/Log.h"

#include "afx/AfxString.h"
#include "foundation/Helpers.h"
#include "foundation/SectionLock.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {
const char kDefaultPrefix[] = "NERELLog";
const int kStampLength = 22; // "YYYY/MM/DD  hh:mm:ss  "

struct LogState {
    CSectionLock lock;
    char prefix[LOG_MAX_PREFIX + 1];
    DWORD flags;
    bool closed = false;
    LogClockProc clock = nullptr;
    char text[LOG_BUFFER_LENGTH];
    char line[LOG_BUFFER_LENGTH];

    LogState() { Reset(nullptr, 0); }
    void Reset(LPCSTR newPrefix, DWORD newFlags)
    {
        std::snprintf(prefix, sizeof prefix, "%s", newPrefix ? newPrefix : kDefaultPrefix);
        flags = newFlags ? newFlags : LOG_DEFAULT_FLAGS;
        closed = false;
    }
};

// Made on first use and never destroyed: the socket thread may still log
// while the process exits.
LogState& State()
{
    static LogState* state = new LogState;
    return *state;
}

void LocalTime(LogTime* now)
{
#ifdef _WIN32
    SYSTEMTIME st;
    GetLocalTime(&st);
    *now = {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond};
#else
    const time_t t = time(nullptr);
    struct tm tm;
    localtime_r(&t, &tm);
    *now = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
#endif
}

void WriteToDayFile(const LogState& s, const LogTime& now, size_t length)
{
    char folder[MAX_PATH];
    if (!GetModuleFolder(folder, sizeof folder))
        return;
    // The 16 spare bytes cover the eight date digits, ".log" and the terminator.
    char path[sizeof folder + LOG_MAX_PREFIX + 16];
    const int n = std::snprintf(path, sizeof path, "%s%s%04d%02d%02d.log", folder, s.prefix, now.year, now.month, now.day);
    if (n < 0 || static_cast<size_t>(n) >= sizeof path)
        return;
    // Binary mode keeps the line end as built, and closing after each line gets it out of the C
    // library's buffer.
    FILE* f = std::fopen(path, "ab");
    if (!f)
        return;
    std::fwrite(s.line, 1, length, f);
    std::fclose(f);
}
}

void LogInit(LPCSTR prefix, DWORD flags)
{
    LogState& s = State();
    CSectionHolder hold(&s.lock);
    // Reset leaves the clock as it is, so one set with LogSetClock stays in use.
    s.Reset(prefix, flags);
}

void LogClose()
{
    LogState& s = State();
    CSectionHolder hold(&s.lock);
    s.closed = true;
}

void LogSetClock(LogClockProc clock)
{
    LogState& s = State();
    CSectionHolder hold(&s.lock);
    s.clock = clock;
}

void LogPrintf(LPCSTR format, ...)
{
    if (!format)
        return;
    LogState& s = State();
    CSectionHolder hold(&s.lock);
    if (s.closed)
        return;
    va_list args;
    va_start(args, format);
    // Longer output is cut to 4095 bytes and still logged; a negative result drops the line.
    const int n = std::vsnprintf(s.text, sizeof s.text, format, args);
    va_end(args);
    if (n < 0)
        return;
    // The lock is still held here and LogWriteLine takes it again, so it must allow re-entry by
    // the same thread.
    LogWriteLine(s.text);
}

void LogWriteLine(LPCSTR text)
{
    if (!text)
        return;
    LogState& s = State();
    CSectionHolder hold(&s.lock);
    if (s.closed || !(s.flags & LOG_FLAG_FILE))
        return;
    LogTime now;
    (s.clock ? s.clock : LocalTime)(&now);
    std::snprintf(s.line, kStampLength + 1, "%04d/%02d/%02d  %02d:%02d:%02d  ", now.year, now.month, now.day, now.hour, now.minute, now.second);
    const bool crlf = (s.flags & LOG_FLAG_CRLF) != 0;
    // What remains after the stamp, line end and terminator: 4096 - 1 - 22 - 2 = 4071 bytes with
    // CR LF.
    const size_t room = sizeof s.line - 1 - kStampLength - (crlf ? 2 : 0);
    const size_t cut = afx::CutLength936(text, std::strlen(text), room);
    std::memmove(s.line + kStampLength, text, cut); // text may be the text buffer
    size_t length = kStampLength + cut;
    if (crlf) {
        s.line[length++] = '\r';
        s.line[length++] = '\n';
    }
    s.line[length] = '\0';
    WriteToDayFile(s, now, length);
}
