// Native stand-ins for the helpers that ask the system, for the portable tests.
#include "foundation/Helpers.h"

#include <glob.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

BOOL PathExists(LPCSTR path, BOOL wantDirectory)
{
    glob_t found;
    // glob lets path hold wildcards, and only the first match is tested; GLOB_NOSORT leaves open
    // which one comes first.
    if (!path || glob(path, GLOB_NOSORT, nullptr, &found) != 0)
        return FALSE;
    struct stat st;
    const bool ok = found.gl_pathc > 0 && stat(found.gl_pathv[0], &st) == 0;
    const bool isDirectory = ok && S_ISDIR(st.st_mode);
    globfree(&found);
    return ok && (wantDirectory ? isDirectory : !isDirectory);
}

BOOL GetModuleFolder(char* out, size_t outSize)
{
    char path[PATH_MAX];
    // readlink adds no terminator, so one byte is held back for it.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) {
        if (out && outSize)
            out[0] = '\0';
        return FALSE;
    }
    path[n] = '\0';
    return ComposePath(path, PATH_DRIVE | PATH_DIRECTORY, out, outSize);
}

BOOL FillRandomBytes(BYTE* out, int count)
{
    for (int done = 0; done < count;) {
        // getrandom may return fewer bytes than asked, so the loop continues from done until count
        // is reached; a count of 0 or less succeeds at once.
        const ssize_t n = getrandom(out + done, static_cast<size_t>(count - done), 0);
        if (n <= 0)
            return FALSE;
        done += static_cast<int>(n);
    }
    return TRUE;
}
