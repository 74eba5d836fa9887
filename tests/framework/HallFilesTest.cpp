/*
 * Checks the rules for the hall's paths and the machine id on settings held in memory, so no file
 * or adapter is involved. A path counts only if ExePath passes the rules of IsPlainFullPath; the
 * folder and the advert file are then derived from it. The machine id comes from the adapter
 * addresses, else from the stored UniqueID, else it is made and written back to the profile.
 */
#include "framework/HallFiles.h"

#include "foundation/MemoryProfile.h"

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
    // One byte more than the id needs; the '#' in it has to survive the call.
    char id[MACHINE_ID_SIZE + 1];
    std::memset(id, '#', sizeof id);

    // 6 bytes give 12 digits, and the zeros of the unused area supply the other 19.
    std::memcpy(area, first, 6);
    FormatMachineId(area, id);
    CHECK(std::string(id) == "001a2b3c4dfe" + std::string(19, '0'));
    CHECK(id[MACHINE_ID_SIZE] == '#');

    std::memcpy(area + 6, second, 6);
    FormatMachineId(area, id);
    CHECK(std::string(id) == "001a2b3c4dfe525400123456" + std::string(7, '0'));

    // 31 is odd, so the sixteenth byte gives only its high digit and the id ends in "a".
    std::memset(area, 0xAB, sizeof area);
    FormatMachineId(area, id);
    CHECK(std::string(id) == "abababababababababababababababa");
}

TEST_CASE("The hall's paths come only from a plain full ExePath of its settings")
{
    // 254 bytes, so the folder and "h.exe" reach 259 and still fit, but the longer advert path
    // does not and has to come back empty, not cut.
    const std::string longFolder = "C:\\" + std::string(250, 'a') + "\\";
    // 3 + 252 + 4 = 259 bytes, the longest path that is taken.
    const std::string longest = "C:\\" + std::string(252, 'c') + "\\h.e";
    const struct { std::string file; std::string exe, folder, domain; } cases[] = {
        {"[SYSTEM]\r\nExePath=C:\\Hall\\hall.exe\r\n", "C:\\Hall\\hall.exe", "C:\\Hall\\", "C:\\Hall\\Share\\advert\\domain.dat"},
        {"[system]\r\nexepath = \"C:\\Hall\\hall.exe\"\r\n", "C:\\Hall\\hall.exe", "C:\\Hall\\", "C:\\Hall\\Share\\advert\\domain.dat"},
        {"[SYSTEM]\r\nExePath=" + longFolder + "h.exe\r\n", longFolder + "h.exe", longFolder, ""},
        {"[SYSTEM]\r\nExePath=" + longest + "\r\n", longest, "C:\\" + std::string(252, 'c') + "\\", ""},
        // One byte longer than a path may be: cut, it would name another file.
        {"[SYSTEM]\r\nExePath=" + longest + "x\r\n", "", "", ""},
        {"[SYSTEM]\r\nExePath=C:\\Hall\\..\\x.exe\r\n", "", "", ""},
        {"[OTHER]\r\nExePath=C:\\Hall\\hall.exe\r\n", "", "", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        const CMemoryProfile config(c.file);
        CHECK_MESSAGE(GetHallExePath(config).str() == c.exe, c.file);
        CHECK(GetHallFolder(config).str() == c.folder);
        CHECK(GetAdvertDomainFile(config).str() == c.domain);
    }
}

TEST_CASE("The machine id without addresses comes from the stored id, else is made and stored")
{
    const BYTE none[MACHINE_ADDRESS_AREA] = {};
    char id[MACHINE_ID_SIZE];
    const struct { std::string value; std::string id; } stored[] = {
        {"stored", "stored"},
        {"\"  spaced  \"", "spaced"},
        {std::string(40, 'f'), std::string(31, 'f')},
        // Cut on a character boundary, never half a double-byte character.
        {std::string(30, 'f') + "\xd6\xd0", std::string(30, 'f')},
    };
    for (const auto& c : stored) {
        const std::string file = "[SYSTEM]\r\nUniqueID=" + c.value + "\r\n";
        CMemoryProfile config(file);
        MachineIdFromAddresses(none, 0, &config, id);
        CHECK_MESSAGE(std::string(id) == c.id, c.value);
        // Using a stored id must not write, not even when the id had to be trimmed or cut.
        CHECK(config.Text() == file);
    }

    // A UniqueID of blanks counts as none. The made id replaces the blanks in place and leaves the
    // other lines alone, and the next call finds it there.
    CMemoryProfile config("[SYSTEM]\r\nExePath=C:\\Hall\\hall.exe\r\nUniqueID=   \r\n");
    MachineIdFromAddresses(none, -1, &config, id);
    const std::string made = id;
    CHECK(made.size() == 30);
    CHECK(config.Text() == "[SYSTEM]\r\nExePath=C:\\Hall\\hall.exe\r\nUniqueID=" + made + "\r\n");
    char again[MACHINE_ID_SIZE];
    MachineIdFromAddresses(none, 0, &config, again);
    CHECK(std::string(again) == made);

    // Without a profile there is nowhere to store the id, but one is still made.
    MachineIdFromAddresses(none, 0, nullptr, id);
    CHECK(std::strlen(id) == 30);
}
