/*
 * Runs the same rules against the real configuration file in the system folder and the real
 * network adapters. CHallConfigFixture saves the file, lets a test write its own and puts the old
 * state back at the end. The getters take no profile here, so a test has to write the file before
 * it calls them. The last test asks Windows for the adapters itself and compares the first
 * Ethernet address with the start of the machine id.
 */
#include "framework/HallFiles.h"

#include "foundation/Helpers.h"

#include <doctest.h>
#include <iphlpapi.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {
std::string ReadFile(const std::string& path, bool* exists)
{
    // Binary, so that \r\n comes back unchanged and the tests can compare whole files. A missing
    // file gives an empty text, and only exists tells it from an empty one.
    std::ifstream in(path, std::ios::binary);
    *exists = static_cast<bool>(in);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Puts a hall configuration file of the test's own in the system folder and
// gives back what was there before.
class CHallConfigFixture {
public:
    CHallConfigFixture() : m_path(GetHallConfigPath().str())
    {
        REQUIRE(!m_path.empty());
        m_saved = ReadFile(m_path, &m_existed);
    }
    // Also runs when a REQUIRE fails in the test, because doctest throws. A file that was not
    // there before is deleted, since an empty one left behind would be a different state.
    ~CHallConfigFixture()
    {
        if (m_existed)
            WriteFile(m_path, m_saved);
        else
            DeleteFileA(m_path.c_str());
    }
    void Write(const std::string& text) { WriteFile(m_path, text); }
    std::string Read() const
    {
        bool exists;
        return ReadFile(m_path, &exists);
    }

private:
    std::string m_path;
    std::string m_saved;
    bool m_existed = false;
};
}

TEST_CASE("The hall's configuration file is dorv.ini in the system folder")
{
    char folder[MAX_PATH];
    REQUIRE(GetSystemDirectoryA(folder, sizeof folder));
    CHECK(GetHallConfigPath() == CString(folder) + "\\dorv.ini");
}

TEST_CASE("The hall's paths come only from a plain full ExePath")
{
    CHallConfigFixture config;
    const std::string longFolder = "C:\\" + std::string(250, 'a') + "\\";
    // In the second row 0x5C is first the trail byte of a character and then a real separator; the
    // folder has to end after the second one.
    const struct { std::string file; std::string exe, folder, domain; } cases[] = {
        {"[SYSTEM]\r\nExePath=C:\\Hall\\hall.exe\r\n", "C:\\Hall\\hall.exe", "C:\\Hall\\", "C:\\Hall\\Share\\advert\\domain.dat"},
        {"[SYSTEM]\r\nExePath=D:\\\xD6\xD0\x95\x5C\\h.exe\r\n", "D:\\\xD6\xD0\x95\x5C\\h.exe", "D:\\\xD6\xD0\x95\x5C\\",
         "D:\\\xD6\xD0\x95\x5C\\Share\\advert\\domain.dat"},
        // The folder fits, the whitelist's path would not.
        {"[SYSTEM]\r\nExePath=" + longFolder + "h.exe\r\n", longFolder + "h.exe", longFolder, ""},
        // Longer than a path may be: a cut value would name another file.
        {"[SYSTEM]\r\nExePath=C:\\" + std::string(300, 'b') + "\\h.exe\r\n", "", "", ""},
        {"[SYSTEM]\r\nExePath=hall.exe\r\n", "", "", ""},
        {"[SYSTEM]\r\nExePath=C:\\Hall\\..\\..\\Windows\\x.exe\r\n", "", "", ""},
        {"[SYSTEM]\r\nUniqueID=abc\r\n", "", "", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        // Written before the three getters, which read the file of the current row.
        config.Write(c.file);
        CHECK_MESSAGE(GetHallExePath().str() == c.exe, c.file);
        CHECK(GetHallFolder().str() == c.folder);
        CHECK(GetAdvertDomainFile().str() == c.domain);
    }
}

TEST_CASE("The machine id comes from the addresses, else from the hall's file")
{
    // doctest runs the test case from the top for each subcase, so each one gets its own fixture
    // and starts from the saved file.
    CHallConfigFixture config;
    BYTE none[MACHINE_ADDRESS_AREA] = {};
    char id[MACHINE_ID_SIZE];

    SUBCASE("addresses: the file is not touched")
    {
        // One address of 6 bytes gives 12 digits, and the zeroed rest of the area gives the other
        // 19. The stored id must lose against it.
        BYTE area[MACHINE_ADDRESS_AREA] = {0x52, 0x54, 0x00, 0xAB, 0xCD, 0xEF};
        config.Write("[SYSTEM]\r\nUniqueID=stored\r\n");
        MachineIdFromAddresses(area, 1, id);
        CHECK(std::string(id) == "525400abcdef" + std::string(19, '0'));
        CHECK(config.Read() == "[SYSTEM]\r\nUniqueID=stored\r\n");
    }
    SUBCASE("no address: the stored id, trimmed and cut to 31 characters")
    {
        const struct { std::string value; std::string id; } cases[] = {
            {"stored", "stored"},
            {"\"  spaced  \"", "spaced"},
            {std::string(40, 'f'), std::string(31, 'f')},
        };
        for (const auto& c : cases) {
            const std::string file = "[SYSTEM]\r\nUniqueID=" + c.value + "\r\n";
            config.Write(file);
            // No adapter and a failed query (-1) have to lead to the same stored id.
            for (int reported : {0, -1}) {
                MachineIdFromAddresses(none, reported, id);
                CHECK_MESSAGE(std::string(id) == c.id, c.value);
            }
            CHECK(config.Read() == file);
        }
    }
    SUBCASE("no address and no stored id: a random id, stored for the next start")
    {
        config.Write("[SYSTEM]\r\nExePath=C:\\Hall\\hall.exe\r\n");
        MachineIdFromAddresses(none, 0, id);
        const std::string made = id;
        CHECK(made.size() == 30);
        CHECK(made.find_first_not_of("0123456789abcdef") == std::string::npos);
        char again[MACHINE_ID_SIZE];
        // Asked with -1 this time; the same id shows that the first call stored it and that no new
        // one was drawn.
        MachineIdFromAddresses(none, -1, again);
        CHECK(std::string(again) == made);
        // Storing the id must not cost the file its other key.
        CHECK(GetHallExePath() == "C:\\Hall\\hall.exe");
    }
}

TEST_CASE("GetMachineId of this machine starts with its first Ethernet address")
{
    ULONG size = 0;
    // The first call has no buffer and only yields the size needed; the second one fills the
    // block.
    GetAdaptersInfo(nullptr, &size);
    std::string block(size ? size : 1, '\0');
    std::string first;
    // Stops at the first Ethernet adapter with an address; one whose address is empty is passed
    // over.
    if (size && GetAdaptersInfo(reinterpret_cast<IP_ADAPTER_INFO*>(&block[0]), &size) == ERROR_SUCCESS)
        for (auto* a = reinterpret_cast<IP_ADAPTER_INFO*>(&block[0]); a && first.empty(); a = a->Next)
            if (a->Type == MIB_IF_TYPE_ETHERNET)
                first.assign(reinterpret_cast<const char*>(a->Address), a->AddressLength);
    if (first.empty()) {
        MESSAGE("no Ethernet adapter here: the address path is not exercised");
        return;
    }
    // Two digits for each byte and a terminator.
    char hex[2 * MAX_ADAPTER_ADDRESS_LENGTH + 1] = "";
    BytesToHex(reinterpret_cast<const BYTE*>(first.data()), static_cast<int>(first.size()), hex, sizeof hex);
    CHallConfigFixture config;
    // Emptied so that no stored id can supply the result. If it is still empty at the end, the id
    // was not made at random and stored either.
    config.Write("");
    char id[MACHINE_ID_SIZE];
    GetMachineId(id);
    CHECK(std::strlen(id) == 31);
    // Only the start is compared, as further adapters or zeros may follow the first address.
    CHECK(std::string(id).compare(0, std::strlen(hex), hex) == 0);
    CHECK(config.Read().empty());
}
