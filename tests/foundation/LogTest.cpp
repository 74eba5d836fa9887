/*
 * Checks the log writer from LogInit through LogPrintf to LogClose by reading back the files it
 * leaves beside the executable. A fake clock fixes date and time, so whole lines can be compared
 * literally and a change of day can be staged. LogFixture sets that clock, collects the files a
 * case creates, and closes the writer before deleting them. The later cases write from other
 * threads to check that lines stay whole and that closing takes effect.
 */
#include "foundation/Helpers.h"
#include "foundation/Log.h"

#include "TestBytes.h"

#include <doctest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {
// The writer reads this through FakeClock on whichever thread logs, so a case changes it only
// while no other thread is writing.
LogTime g_now;
void FakeClock(LogTime* now) { *now = g_now; }

std::string Folder()
{
    char folder[MAX_PATH];
    REQUIRE(GetModuleFolder(folder, sizeof folder));
    return folder;
}

std::string DayFile(const char* prefix, const char* date) { return Folder() + prefix + date + ".log"; }

std::string ReadAll(const std::string& path)
{
    std::string out;
    // Binary mode keeps CR LF as two bytes, which the comparisons rely on. A missing file reads as
    // empty.
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return out;
    char piece[4096];
    for (size_t n; (n = std::fread(piece, 1, sizeof piece, f)) > 0;)
        out.append(piece, n);
    std::fclose(f);
    return out;
}

bool Exists(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f)
        std::fclose(f);
    return f != nullptr;
}

// Splits at CR LF. A final CR LF adds no empty entry, while a last line without one is still
// returned.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            lines.push_back(text.substr(at));
            break;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// The writer set up with the fake clock at a given moment; stopped and its
// files removed at the end.
struct LogFixture {
    std::vector<std::string> files;
    LogFixture()
    {
        g_now = {2026, 3, 7, 23, 59, 58};
        LogSetClock(FakeClock);
    }
    ~LogFixture()
    {
        // The writer closes first, so that it no longer uses the files when they are removed and
        // the system clock is back for later cases.
        LogClose();
        LogSetClock(nullptr);
        for (const std::string& f : files)
            std::remove(f.c_str());
    }
    std::string Track(const std::string& path)
    {
        // The writer appends to an existing file, so one left by an earlier run would spoil the
        // comparison.
        std::remove(path.c_str());
        files.push_back(path);
        return path;
    }
};
}

TEST_CASE_FIXTURE(LogFixture, "Lines go to the day's file beside the executable, one file per day")
{
    const std::string first = Track(DayFile("LogTestDay", "20260307"));
    const std::string second = Track(DayFile("LogTestDay", "20260308"));
    LogInit("LogTestDay", 0xA001D);
    LogPrintf("packet length error! len = %ld", 5000L);
    g_now.second = 59;
    LogPrintf("packet decompose error! len = %ld", -3L);
    // The date change alone moves the next line to a new file; LogInit is not called again.
    g_now = {2026, 3, 8, 0, 0, 1};
    LogPrintf("packet length error! len = %ld", 4001L);

    CHECK(ReadAll(first)
        == "2026/03/07  23:59:58  packet length error! len = 5000\r\n"
           "2026/03/07  23:59:59  packet decompose error! len = -3\r\n");
    CHECK(ReadAll(second) == "2026/03/08  00:00:01  packet length error! len = 4001\r\n");
}

TEST_CASE("Without a set clock lines carry the local date and time")
{
    // The date is taken before and after writing because midnight may fall in between. The line
    // must then be in one of the two files.
    const time_t before = time(nullptr);
    LogInit("LogTestNow", LOG_FLAG_FILE | LOG_FLAG_CRLF);
    LogPrintf("packet length error! len = %ld", 5000L);
    LogClose();
    const time_t after = time(nullptr);
    int found = 0;
    for (time_t t : {before, after}) {
        char date[16];
        std::strftime(date, sizeof date, "%Y%m%d", std::localtime(&t));
        const std::string path = DayFile("LogTestNow", date);
        const std::string text = ReadAll(path);
        if (text.empty())
            continue;
        ++found;
        // When both dates are equal, the second pass finds the file gone and skips it, so found
        // stays 1.
        std::remove(path.c_str());
        CHECK(std::regex_match(text, std::regex("\\d{4}/\\d{2}/\\d{2}  \\d{2}:\\d{2}:\\d{2}  packet length error! len = 5000\r\n")));
        CHECK(text.compare(0, 4, date, 4) == 0);
    }
    CHECK(found == 1);
}

TEST_CASE_FIXTURE(LogFixture, "The flag word decides what is written")
{
    const std::string path = Track(DayFile("LogTestFlags", "20260307"));
    // Without the file flag nothing is written, and not even an empty file appears.
    LogInit("LogTestFlags", LOG_FLAG_CRLF);
    LogPrintf("not written");
    CHECK_FALSE(Exists(path));

    // A second LogInit without LogClose replaces prefix and flags. Without the CR LF flag the two
    // lines run together.
    LogInit("LogTestFlags", LOG_FLAG_FILE);
    LogPrintf("one");
    LogPrintf("two");
    CHECK(ReadAll(path) == "2026/03/07  23:59:58  one2026/03/07  23:59:58  two");

    // Flags 0 and a null prefix take the defaults: file and CR LF, "NERELLog".
    const std::string defaults = Track(DayFile("NERELLog", "20260307"));
    LogInit(nullptr, 0);
    LogPrintf("x");
    CHECK(ReadAll(defaults) == "2026/03/07  23:59:58  x\r\n");
}

TEST_CASE_FIXTURE(LogFixture, "A text longer than the buffers is cut to one line")
{
    const std::string path = Track(DayFile("LogTestLong", "20260307"));
    LogInit("LogTestLong", 0xA001D);
    const std::string ascii(10000, 'a');
    LogPrintf("%s", ascii.c_str());
    // Double-byte text is cut between characters, never inside one.
    std::string chinese;
    for (int i = 0; i < 5000; ++i)
        chinese += "\xD6\xD0";
    LogPrintf("%s", chinese.c_str());
    LogPrintf("after");

    const std::vector<std::string> lines = Lines(ReadAll(path));
    REQUIRE(lines.size() == 3);
    // The cut line, its CR LF and a terminator fill the buffer exactly, so the line end survives
    // the cut.
    CHECK(lines[0].size() + 2 == LOG_BUFFER_LENGTH - 1);
    // Date, time and their spaces take 10 + 2 + 8 + 2 = 22 characters; the text starts after them.
    CHECK(lines[0].substr(22) == ascii.substr(0, lines[0].size() - 22));
    // Dropping half a character may leave the line one byte shorter than the ASCII one, so just an
    // upper bound is checked.
    CHECK(lines[1].size() + 2 < LOG_BUFFER_LENGTH);
    CHECK((lines[1].size() - 22) % 2 == 0);
    CHECK(lines[1].substr(22) == chinese.substr(0, lines[1].size() - 22));
    CHECK(lines[2] == "2026/03/07  23:59:58  after");
}

TEST_CASE_FIXTURE(LogFixture, "Eight threads writing at once give whole lines")
{
    const std::string path = Track(DayFile("LogTestThreads", "20260307"));
    LogInit("LogTestThreads", 0xA001D);
    const int kThreads = 8, kLines = 1000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                LogPrintf("thread %d line %04d %s", t, i, "padding to make the lines long enough to tear if they could");
        });
    for (std::thread& t : threads)
        t.join();

    const std::vector<std::string> lines = Lines(ReadAll(path));
    REQUIRE(lines.size() == size_t(kThreads * kLines));
    // Holds the line number expected next from each thread. Threads may interleave freely, but the
    // lines of one thread must appear in order, without gaps or repeats.
    std::vector<int> next(kThreads, 0);
    for (const std::string& line : lines) {
        int t = -1, i = -1;
        char rest[80] = {};
        // The width 79 leaves room for the terminator in rest. A line torn or mixed with another
        // would not yield all three fields.
        REQUIRE(std::sscanf(line.c_str(), "2026/03/07  23:59:58  thread %d line %d %79[^\r]", &t, &i, rest) == 3);
        REQUIRE((t >= 0 && t < kThreads));
        CHECK(i == next[t]);
        CHECK(std::strcmp(rest, "padding to make the lines long enough to tear if they could") == 0);
        next[t] = i + 1;
    }
}

TEST_CASE_FIXTURE(LogFixture, "After LogClose lines are dropped, also from a thread that still writes")
{
    const std::string path = Track(DayFile("LogTestClose", "20260307"));
    LogInit("LogTestClose", 0xA001D);
    std::atomic<bool> closed{false}, stop{false};
    std::atomic<int> afterClose{0};
    std::thread writer([&] {
        while (!stop) {
            // The flag is read before the call, so "late" is passed to LogPrintf only after
            // LogClose has returned. A line begun while closing is still "early" and may or may
            // not reach the file.
            const bool wasClosed = closed;
            LogPrintf("%s", wasClosed ? "late" : "early");
            if (wasClosed)
                ++afterClose;
        }
    });
    // Closing must hit a writer already at work, so the test waits until a first line can be read
    // from the file.
    while (ReadAll(path).empty())
        std::this_thread::yield();
    LogClose();
    closed = true;
    // A hundred calls made after closing give a stray line ample chance to show up.
    while (afterClose < 100)
        std::this_thread::yield();
    stop = true;
    writer.join();
    const std::string text = ReadAll(path);
    CHECK(text.find("early") != std::string::npos);
    CHECK(text.find("late") == std::string::npos);

    // LogInit after LogClose makes the writer accept lines again.
    LogInit("LogTestClose", 0xA001D);
    LogPrintf("again");
    CHECK(Lines(ReadAll(path)).back() == "2026/03/07  23:59:58  again");
}
