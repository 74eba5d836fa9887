// Started the way the hall starts the client: its whole command line is the
// quoted record. Writes what it was given and what it parsed to the file
// named by RILO_HANDOFF_PROBE_OUT, and exits 0 when the record parsed, 3 when
// it was too short.
#include "framework/HandOff.h"

#include <cstdio>
#include <cstdlib>

int main()
{
    HandOffRecord r;
    const BOOL parsed = ReadHandOffCommandLine(31368, &r);
    const char* path = std::getenv("RILO_HANDOFF_PROBE_OUT");
    FILE* out = path ? std::fopen(path, "wb") : nullptr;
    if (!out)
        return 2;
    std::fprintf(out, "%s\n", GetCommandLineA());
    if (parsed)
        std::fprintf(out, "%d\n%s\n%d\n%u\n%d\n%d\n%d\n%d\n%d\n%d\n%s\n%d\n%d\n%d\n%d\n", r.gameId, r.serverAddress, r.roomId,
                     static_cast<unsigned>(r.hallWindow), r.field4, r.userId, r.tableNo, r.chairNo, r.watcher,
                     r.relaunchMarker, r.caption, r.serverPort, r.optionWord1, r.optionWord2, r.field14);
    std::fclose(out);
    return parsed ? 0 : 3;
}
