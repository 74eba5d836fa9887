// Rounds in a row at the real client's table in automatic play: what the
// client process holds comes back after every round. RILO_SOAK_ROUNDS sets
// how many (3 by default; tools/soak-client.sh plays 100).
#include "tests/client/RoundScenario.h"

#include "tests/afx/AfxTestSupport.h"
#include "tests/support/ProcessProbes.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

using namespace client;

namespace {
// What is made once and lives on may come late: the chat's scroll bar once
// its lines fill the pane (4 bitmaps, round 4 at this screen size), and the
// system's cache of window DCs, which keeps as many as were ever held at once
// (a DC, its region and one more object each; 2 more DCs in round 20 of 100).
const int kOnceMadeGdi = 8;

// The system's sound library starts a thread for the sounds played, which
// lives on as long as it decides (the whole of a round, some runs); it holds
// one handle, its own.
const char kSoundModule[] = "winmm.dll";

// What the client process holds: top-level windows, windows below the
// frame, threads and handles (the sounds' thread and its handle left out)
// and GDI objects.
struct Holdings {
    int topLevel = 0, children = 0, threads = 0, handles = 0, gdi = 0;
    bool operator==(const Holdings& o) const
    {
        return topLevel == o.topLevel && children == o.children && threads == o.threads && handles == o.handles &&
            gdi == o.gdi;
    }
};

Holdings Probe(RoundScenario& s, HANDLE process)
{
    Holdings h;
    h.topLevel = static_cast<int>(Words(s.hall.Command("windows " + s.pid)).size()) - 1;
    h.children = static_cast<int>(Words(s.hall.Command("children " + s.frame)).size()) - 1;
    const std::map<std::string, int> byModule = CountProcessThreadsByModule(process);
    const auto sound = byModule.find(kSoundModule);
    const int soundThreads = sound == byModule.end() ? 0 : sound->second;
    h.threads = CountProcessThreads(GetProcessId(process)) - soundThreads;
    h.handles = CountProcessHandles(GetProcessId(process)) - soundThreads;
    h.gdi = CountProcessGdiObjects(process);
    return h;
}

// The holdings once they settled: the same two readings a little apart.
Holdings Settled(RoundScenario& s, HANDLE process)
{
    Holdings last = Probe(s, process);
    for (int i = 0; i < 20; ++i) {
        Sleep(250);
        const Holdings now = Probe(s, process);
        if (now == last)
            return now;
        last = now;
    }
    return last;
}

std::string Text(const Holdings& h)
{
    return std::to_string(h.topLevel) + " windows, " + std::to_string(h.children) + " children, " +
        std::to_string(h.threads) + " threads, " + std::to_string(h.handles) + " handles, " + std::to_string(h.gdi) +
        " GDI objects";
}

const char kThisProgram[] = "client_soak_test.exe";

DWORD WINAPI WaitForStop(LPVOID stop)
{
    WaitForSingleObject(stop, 10000);
    return 0;
}

// The GDI objects by type, "type:count ...", for finding what grows.
std::string TypesText(HANDLE process)
{
    std::string text;
    for (const auto& kind : CountProcessGdiObjectsByType(process))
        text += " " + std::to_string(kind.first) + ":" + std::to_string(kind.second);
    return text;
}

// The threads by the module each started in, "module:count ...".
std::string ThreadsText(HANDLE process)
{
    std::string text;
    for (const auto& kind : CountProcessThreadsByModule(process))
        text += " " + kind.first + ":" + std::to_string(kind.second);
    return text;
}
} // namespace

TEST_CASE("The probes read another process as the process itself counts")
{
    HANDLE self = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, GetCurrentProcessId());
    REQUIRE(self != nullptr);
    const int gdi = CountProcessGdiObjects(self);
    CHECK(gdi == CountGdiObjects());
    HBITMAP made = CreateBitmap(4, 4, 1, 32, nullptr);
    CHECK(CountProcessGdiObjects(self) == gdi + 1);
    DeleteObject(made);
    CHECK(CountProcessGdiObjects(self) == gdi);

    const int handles = CountProcessHandles(GetCurrentProcessId());
    CHECK(handles > 0);
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    CHECK(CountProcessHandles(GetCurrentProcessId()) == handles + 1);
    CloseHandle(event);
    CHECK(CountProcessHandles(GetCurrentProcessId()) == handles);
    CHECK(CountProcessThreads(GetCurrentProcessId()) == CountProcessThreads());

    // A thread started here counts under this program's module.
    const std::map<std::string, int> threads = CountProcessThreadsByModule(self);
    int total = 0;
    for (const auto& kind : threads)
        total += kind.second;
    CHECK(total == CountProcessThreads());
    HANDLE stop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = CreateThread(nullptr, 0, WaitForStop, stop, 0, nullptr);
    REQUIRE(thread != nullptr);
    std::map<std::string, int> more = CountProcessThreadsByModule(self);
    CHECK(more[kThisProgram] == threads.at(kThisProgram) + 1);
    SetEvent(stop);
    WaitForSingleObject(thread, 5000);
    CloseHandle(thread);
    CloseHandle(stop);
    CloseHandle(self);
}

TEST_CASE("Rounds in a row in automatic play leave windows, threads, handles and GDI objects as they were")
{
    const char* env = std::getenv("RILO_SOAK_ROUNDS");
    const int rounds = env && std::atoi(env) > 1 ? std::atoi(env) : 3;
    RoundScenario s("turn=20 seed=11", 60 + rounds * 40);
    s.StartClient();
    s.EnterWithRobots();
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | SYNCHRONIZE, FALSE, std::stoul(s.pid));
    REQUIRE(process != nullptr);
    // The rounds of the first half make what lives on (the dialog's class,
    // the pictures and fonts of what happened once); the highest reading
    // then is the steady state.
    Holdings first, steady;
    // At least two: a thread that starts in the second round and stays was
    // seen once in a run of three; a leak grows with the rounds, which the
    // long run shows.
    const int warm = std::max(2, rounds / 2);
    for (int round = 1; round <= rounds; ++round) {
        CAPTURE(round);
        const std::string dialog = s.PlayRoundAutomatically();
        s.PressResultOk(dialog);
        REQUIRE(s.WaitResultGone(5000));
        REQUIRE(s.WaitVisible(ID_START, 5000));
        REQUIRE(s.Faults() == "0");
        if (round > warm && round < rounds && !std::getenv("RILO_SOAK_VERBOSE"))
            continue;
        const Holdings now = Settled(s, process);
        if (std::getenv("RILO_SOAK_VERBOSE"))
            MESSAGE("after round " << round << ": " << Text(now) << "; GDI by type" << TypesText(process)
                                    << "; threads by module" << ThreadsText(process));
        if (round == 1)
            first = steady = now;
        if (round <= warm) {
            steady.threads = std::max(steady.threads, now.threads);
            steady.handles = std::max(steady.handles, now.handles);
            steady.gdi = std::max(steady.gdi, now.gdi);
        }
    }
    // A short-lived thread may still run a while after the result: what is
    // left after that wait stays.
    Holdings last = Settled(s, process);
    for (int i = 0; i < 40 && (last.threads > steady.threads || last.handles > steady.handles); ++i) {
        Sleep(250);
        last = Settled(s, process);
    }
    MESSAGE("after round 1: " << Text(first) << "; at most in the first " << warm << ": " << Text(steady)
                              << "; after round " << rounds << ": " << Text(last));
    CHECK(first.topLevel > 0);
    CHECK(first.threads > 0);
    CHECK(first.handles > 0);
    CHECK(first.gdi > 0);
    CHECK(last.topLevel == first.topLevel);
    CHECK(last.children == first.children);
    CHECK(last.threads <= steady.threads);
    CHECK(last.handles <= steady.handles);
    // A leak grows with the rounds: over a long run's second half it passes
    // the room the once-made objects need.
    CHECK(last.gdi <= steady.gdi + kOnceMadeGdi);
    CloseHandle(process);
}
