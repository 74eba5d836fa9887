/*
 * Runs the hand-off across a real process start: the probe is launched with the record as its
 * entire command line and reports through a file what it received and parsed. RunProbe passes the
 * file's path in an environment variable, waits for the exit code and reads the lines back. The
 * last case covers starts that must fail.
 */
#include "framework/HandOff.h"

#include "foundation/Helpers.h"

#include <doctest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
std::string ProbeFolder()
{
    char folder[MAX_PATH];
    // The names are appended directly, so the folder must end with a separator.
    REQUIRE(GetModuleFolder(folder, sizeof folder));
    return folder;
}

struct ProbeRun {
    DWORD exitCode;
    std::vector<std::string> lines; // the command line it saw, then the fields
};

// Starts the probe as the hall starts the client and reads what it wrote.
ProbeRun RunProbe(const std::string& line)
{
    const std::string folder = ProbeFolder();
    const std::string out = folder + "handoff_probe_out.txt";
    // A file left by an earlier run must not be read as this run's answer.
    DeleteFileA(out.c_str());
    // Set before the start, because the child gets its copy of the environment when it is created.
    SetEnvironmentVariableA("RILO_HANDOFF_PROBE_OUT", out.c_str());
    HANDLE process = nullptr;
    REQUIRE(StartWithCommandLine((folder + "handoff_probe.exe").c_str(), line.c_str(), SW_SHOWNORMAL, &process));
    REQUIRE(process);
    const DWORD waited = WaitForSingleObject(process, 20000);
    // The probe returns 0, 2 or 3, so 99 cannot be mistaken for its result.
    ProbeRun run = {99, {}};
    GetExitCodeProcess(process, &run.exitCode);
    CloseHandle(process);
    // Checked only after the handle is closed, since a failed REQUIRE leaves the function at once.
    REQUIRE(waited == WAIT_OBJECT_0);
    std::ifstream in(out, std::ios::binary);
    for (std::string l; std::getline(in, l);)
        run.lines.push_back(l);
    DeleteFileA(out.c_str());
    return run;
}
}

TEST_CASE("A program started with only the quoted record parses it from its command line")
{
    const std::string caption = "Ta\"ble \xD6\xD0\xCE\xC4";
    const std::string hall = "\"7|10.0.0.5|3|1234|0|42|5|2|1|0|" + caption + "|0|4|64|0\"";

    HandOffRecord record;
    REQUIRE(ParseHandOffRecord(hall.c_str(), 31368, &record));
    HallEnterInfo info = {};
    SeedEnterInfo(record, &info);
    info.optionWord1 = 0x4004;
    CString relaunch;
    REQUIRE(FormatRelaunchRecord(record, info, &relaunch));

    const struct { std::string line; DWORD exitCode; std::vector<std::string> fields; } cases[] = {
        {hall, 0, {"7", "10.0.0.5", "3", "1234", "0", "42", "5", "2", "1", "0", caption, "31368", "4", "64", "0"}},
        {relaunch.str(), 0, {"7", "10.0.0.5", "3", "1234", "0", "42", "5", "2", "0", "1", caption, "31368", "16388", "64", "0"}},
        {"\"7|10.0.0.5|3|1234|0|42|5|2\"", 3, {}},
        {"\"", 3, {}},
    };
    for (const auto& c : cases) {
        const ProbeRun run = RunProbe(c.line);
        CHECK_MESSAGE(run.exitCode == c.exitCode, c.line);
        // Guards the index and the begin() + 1 below.
        REQUIRE(!run.lines.empty());
        CHECK(run.lines[0] == c.line);
        CHECK(std::vector<std::string>(run.lines.begin() + 1, run.lines.end()) == c.fields);
    }
}

TEST_CASE("StartWithCommandLine reports a program that cannot be started")
{
    // A non-null start value shows that the failed call itself resets the handle.
    HANDLE process = reinterpret_cast<HANDLE>(1);
    CHECK_FALSE(StartWithCommandLine((ProbeFolder() + "no_such_probe.exe").c_str(), "\"1|2\"", SW_SHOWNORMAL, &process));
    CHECK(process == nullptr);
    CHECK_FALSE(StartWithCommandLine(nullptr, "\"1|2\"", SW_SHOWNORMAL));
}
