// Stands in for the web browser in the tests' Wine prefix: appends the
// command line it was started with to a log (the file named by RILO_URL_LOG,
// else urlrecorder.log beside itself) and ends. It opens nothing.
#include <windows.h>

#include <cstring>

namespace {
void LogPath(char* path, DWORD size)
{
    const DWORD n = GetEnvironmentVariableA("RILO_URL_LOG", path, size);
    if (n > 0 && n < size)
        return;
    const DWORD m = GetModuleFileNameA(nullptr, path, size);
    char* slash = m > 0 && m < size ? std::strrchr(path, '\\') : nullptr;
    if (slash && static_cast<size_t>(slash - path) + sizeof "\\urlrecorder.log" <= size)
        std::strcpy(slash, "\\urlrecorder.log");
    else
        path[0] = '\0';
}
} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    char path[MAX_PATH];
    LogPath(path, sizeof path);
    if (!path[0])
        return 1;
    // Appends whole lines even when several recorders run at once.
    HANDLE file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    const char* line = GetCommandLineA();
    DWORD written = 0;
    const BOOL ok = WriteFile(file, line, static_cast<DWORD>(std::strlen(line)), &written, nullptr)
        && WriteFile(file, "\r\n", 2, &written, nullptr);
    CloseHandle(file);
    return ok ? 0 : 1;
}
