#include "framework/HallFiles.h"

#include <doctest.h>

#include <cstring>
#include <string>

TEST_CASE("IsPlainFullPath takes full paths that stay where they say")
{
    const struct { std::string path; BOOL plain; } cases[] = {
        {"C:\\Hall\\hall.exe", TRUE},
        {"c:/Hall/hall.exe", TRUE},
        {"\\\\server\\share\\hall.exe", TRUE},
        {"C:\\", TRUE},
        {"C:\\Hall\\..hidden\\hall.exe", TRUE},
        // A trail byte 0x5C or 0x7C inside a double-byte character is no separator or bar.
        {"D:\\\xD6\xD0\x95\x5C\\\x81\x7C.exe", TRUE},
        {"C:\\" + std::string(254, 'a') + ".e", TRUE},
        {"C:\\" + std::string(255, 'a') + ".e", FALSE},
        {"", FALSE},
        {"hall.exe", FALSE},
        {"Hall\\hall.exe", FALSE},
        {"C:hall.exe", FALSE},
        {"\\Hall\\hall.exe", FALSE},
        {"\\\\\\x", FALSE},
        {"1:\\Hall\\hall.exe", FALSE},
        {"C:\\Hall\\..\\Windows\\x.exe", FALSE},
        {"C:\\Hall\\..", FALSE},
        {"C:\\Hall\\.\\x.exe", FALSE},
        {"C:/Hall/../x.exe", FALSE},
        {"\\\\.\\pipe\\x", FALSE},
        {"\\\\?\\C:\\x.exe", FALSE},
        {"C:\\Hall\\x.exe:stream", FALSE},
        {"C:\\Ha|ll\\x.exe", FALSE},
        {"C:\\Hall\\x\".exe", FALSE},
        {"C:\\Hall\\*.exe", FALSE},
        {"C:\\Hall\\x\t.exe", FALSE},
    };
    for (const auto& c : cases)
        CHECK_MESSAGE(IsPlainFullPath(c.path.c_str()) == c.plain, c.path);
    CHECK_FALSE(IsPlainFullPath(nullptr));
}

TEST_CASE("FormatMachineId keeps the first 31 hex digits of the address area")
{
    BYTE area[MACHINE_ADDRESS_AREA] = {};
    const BYTE first[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0xFE};
    const BYTE second[6] = {0x52, 0x54, 0x00, 0x12, 0x34, 0x56};
    char id[MACHINE_ID_SIZE + 1];
    std::memset(id, '#', sizeof id);

    std::memcpy(area, first, 6);
    FormatMachineId(area, id);
    CHECK(std::string(id) == "001a2b3c4dfe" + std::string(19, '0'));
    CHECK(id[MACHINE_ID_SIZE] == '#');

    std::memcpy(area + 6, second, 6);
    FormatMachineId(area, id);
    CHECK(std::string(id) == "001a2b3c4dfe525400123456" + std::string(7, '0'));

    std::memset(area, 0xAB, sizeof area);
    FormatMachineId(area, id);
    CHECK(std::string(id) == "abababababababababababababababa");
}
