#include "foundation/Helpers.h"

#include <cstdio>

// Prints the OS flag word and exits with it, so a test can run it under other Windows versions.
int main()
{
    DWORD flags = 0;
    if (!GetOSFlags(&flags))
        return -1;
    std::printf("%#lx\n", static_cast<unsigned long>(flags));
    return static_cast<int>(flags);
}
