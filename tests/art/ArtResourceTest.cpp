// Every picture and sound the client and the card-face library carry, with
// the sizes the table and the panes draw them in.
#include "framework/ResourceLibrary.h"
#include "framework/SoundResource.h"
#include "resources/ArtIds.h"
#include "tests/art/ArtTestSupport.h"

#include <doctest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {
// Checks the bitmaps, icons and sounds stored in the card library and in the running program
// against tables of ids, sizes and depths. Each table row describes a run of consecutive ids;
// CheckBitmaps walks a table and compares every image, while Ids flattens one into the list that
// LoadLibraryBitmaps takes. A fixture module whose entry point sets an environment variable shows
// that taking bitmaps runs no code. The sound test swaps in a recording player that fills
// g_played, so it clears that list first and puts the previous player back afterwards.
struct CBitmapSpec {
    UINT first, count;
    int width, height, bits;
};

// The library's bitmaps: faces, landscape and portrait faces, masks, backs.
const CBitmapSpec kCardBitmaps[] = {
    {28600, 52, 71, 96, 24},
    {28660, 52, 68, 50, 24},
    {28720, 52, 50, 68, 24},
    {28597, 1, 71, 96, 1},
    {28598, 1, 68, 50, 1},
    {28599, 1, 50, 68, 1},
    {28788, 1, 71, 96, 24},
    {28789, 1, 68, 50, 24},
    {28790, 1, 50, 68, 24},
    {28791, 1, 68, 50, 24},
    {28792, 1, 50, 68, 24},
};

// Ids inside the library's range that must stay empty.
const UINT kCardGaps[][2] = {{28652, 28659}, {28712, 28719}, {28772, 28787}, {28596, 28596}, {28793, 28793}};

const CBitmapSpec kProgramBitmaps[] = {
    {IDB_CLOCK_DIGITS, 1, 130, 23, 24},
    {IDB_DEFAULT_PORTRAIT, 1, 32, 32, 24},
    {IDB_AUTO_PLAY_SIGN, 1, 108, 30, 24},
    {IDB_BADGE_LABELS, 1, 74, 17, 24},
    {IDB_BADGE_DIGITS, 1, 300, 21, 24},
    {IDB_MARK_A, 1, 60, 45, 24},
    {IDB_MARK_B, 1, 60, 45, 24},
};

// 2005 is absent from this list, and the sound test checks that the program has no such resource.
const UINT kSounds[] = {2000, 2001, 2004, 2009, 2012, 2013, 2014, 2016, 2017, 29000, 29001, 29002, 29003, 29010,
    29012, 29013, 29014, 29015};

std::vector<std::string> g_played;
// Stands in for the real player. It treats the argument as a pointer to WAV data in memory, not as
// a file name, and keeps its first four bytes, so at least four must be readable. Returning TRUE
// reports the sound as played.
BOOL WINAPI RecordSound(LPCSTR sound, UINT)
{
    g_played.push_back(std::string(sound, 4));
    return TRUE;
}

// Ids come out in table order, so an image's position in a result array matches its id's position
// here. The row {28600, 52} gives 28600 to 28651.
std::vector<UINT> Ids(const CBitmapSpec* specs, size_t n)
{
    std::vector<UINT> ids;
    for (size_t s = 0; s < n; ++s)
        for (UINT i = 0; i < specs[s].count; ++i)
            ids.push_back(specs[s].first + i);
    return ids;
}

// Looks at each bitmap twice. The stored header gives the real bit depth, which LoadBitmapA may
// change to suit the screen; the loaded handle shows that the system can make an image of that
// size from the data.
void CheckBitmaps(HMODULE module, const CBitmapSpec* specs, size_t n)
{
    for (size_t s = 0; s < n; ++s)
        for (UINT i = 0; i < specs[s].count; ++i) {
            const UINT id = specs[s].first + i;
            CAPTURE(id);
            const BITMAPINFOHEADER* raw = RawBitmapHeader(module, id);
            // The header is dereferenced just below, so a missing resource has to end the test
            // here.
            REQUIRE(raw != nullptr);
            CHECK(raw->biWidth == specs[s].width);
            CHECK(raw->biHeight == specs[s].height);
            CHECK(raw->biBitCount == specs[s].bits);
            HBITMAP bitmap = LoadBitmapA(module, MAKEINTRESOURCEA(id));
            // A failed load gives a null handle, which BitmapSize reports as 0 by 0, so the size
            // checks fail without a crash.
            const SIZE size = BitmapSize(bitmap);
            CHECK(size.cx == specs[s].width);
            CHECK(size.cy == specs[s].height);
            DeleteObject(bitmap);
        }
}

// A pixel of a bitmap as a screen-compatible DC reads it.
COLORREF PixelOf(HBITMAP bitmap, int x, int y)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const COLORREF c = GetPixel(dc, x, y);
    // The bitmap has to leave the DC before the caller deletes it, because GDI does not delete a
    // bitmap that is still selected.
    SelectObject(dc, old);
    DeleteDC(dc);
    return c;
}

// The images of an icon group resource: their widths.
std::vector<int> IconWidths(HMODULE module, UINT id)
{
#pragma pack(push, 2)
    // The stored entry is 14 bytes long. With default packing the struct would take 16, and the
    // second entry would be read two bytes too late.
    struct GroupEntry {
        BYTE width, height, colours, reserved;
        WORD planes, bits;
        DWORD bytes;
        WORD id;
    };
#pragma pack(pop)
    std::vector<int> widths;
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(14) /* RT_GROUP_ICON */);
    if (!found)
        return widths;
    const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
    WORD count;
    // The group starts with three words, the last of which is the count at offset 4. Entries
    // follow from offset 6, so the second begins at 20.
    std::memcpy(&count, data + 4, 2);
    for (WORD i = 0; i < count; ++i) {
        GroupEntry e;
        std::memcpy(&e, data + 6 + i * sizeof e, sizeof e);
        // The width is a single byte, in which 0 stands for 256.
        widths.push_back(e.width ? e.width : 256);
    }
    return widths;
}
} // namespace

TEST_CASE("The card-face library holds every face, mask and back in its size, and nothing in the gaps")
{
    // Mapped as a data file, the library's entry point does not run, yet its resources can still
    // be found through the handle.
    HMODULE module = LoadLibraryExA(CardLibraryPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    REQUIRE(module != nullptr);
    CheckBitmaps(module, kCardBitmaps, sizeof kCardBitmaps / sizeof kCardBitmaps[0]);
    // Both ends of a gap belong to it: {28596, 28596} is one id.
    for (const auto& gap : kCardGaps)
        for (UINT id = gap[0]; id <= gap[1]; ++id) {
            CAPTURE(id);
            CHECK(RawBitmapHeader(module, id) == nullptr);
        }

    SUBCASE("masks are 1 (keep the table) in the cut corners and 0 on the card")
    {
        const struct {
            UINT id;
            int w, h;
        } masks[] = {{28597, 71, 96}, {28598, 68, 50}, {28599, 50, 68}};
        for (const auto& m : masks) {
            CAPTURE(m.id);
            HBITMAP mask = LoadBitmapA(module, MAKEINTRESOURCEA(m.id));
            REQUIRE(mask != nullptr);
            BITMAP info = {};
            GetObjectA(mask, sizeof info, &info);
            CHECK(info.bmBitsPixel == 1);
            // In a one-bit mask, 1 reads back as white and 0 as black.
            for (POINT corner : {POINT{0, 0}, POINT{m.w - 1, 0}, POINT{0, m.h - 1}, POINT{m.w - 1, m.h - 1}})
                CHECK(PixelOf(mask, corner.x, corner.y) == RGB(255, 255, 255));
            // For the 71 by 96 mask these are (35, 0), (0, 48), (35, 48) and (6, 6), so the cut
            // has to stay small and close to the corners.
            for (POINT inside : {POINT{m.w / 2, 0}, POINT{0, m.h / 2}, POINT{m.w / 2, m.h / 2}, POINT{6, 6}})
                CHECK(PixelOf(mask, inside.x, inside.y) == RGB(0, 0, 0));
            DeleteObject(mask);
        }
    }
    FreeLibrary(module);
}

TEST_CASE("The library's bitmaps are taken with the library mapped as data")
{
    const std::vector<UINT> ids = Ids(kCardBitmaps, sizeof kCardBitmaps / sizeof kCardBitmaps[0]);
    // One slot more than the table needs, for the gap id added at the end.
    std::vector<HBITMAP> images(ids.size() + 1);
    std::vector<UINT> asked = ids;
    asked.push_back(28655); // a gap: no image, and no failure of the others
    REQUIRE(LoadLibraryBitmaps(CardLibraryPath().c_str(), asked.data(), static_cast<int>(asked.size()), images.data()));
    for (size_t i = 0; i < ids.size(); ++i) {
        CAPTURE(ids[i]);
        CHECK(BitmapSize(images[i]).cx > 0);
        DeleteObject(images[i]);
    }
    CHECK(images.back() == nullptr);

    SUBCASE("a missing library gives no images")
    {
        // Starts as a non-null value, so the check below proves that a failed call writes null to
        // the caller's array.
        HBITMAP one = reinterpret_cast<HBITMAP>(1);
        const UINT id = 28600;
        CHECK_FALSE(LoadLibraryBitmaps((std::string(RILO_ART_DIR) + "/no-such.dll").c_str(), &id, 1, &one));
        CHECK(one == nullptr);
    }
}

TEST_CASE("A library's entry point does not run when its bitmaps are taken")
{
    const std::string fixture = RILO_DATAFILE_FIXTURE;
    // Clears the mark first, so that a value inherited by the process cannot be taken for the
    // fixture's.
    SetEnvironmentVariableA("RILO_DATAFILE_FIXTURE_RAN", nullptr);
    const UINT ids[] = {IDB_DEFAULT_PORTRAIT, 4242};
    HBITMAP images[2];
    REQUIRE(LoadLibraryBitmaps(fixture.c_str(), ids, 2, images));
    CHECK(BitmapSize(images[0]).cx == 32);
    CHECK(images[1] == nullptr);
    DeleteObject(images[0]);
    char mark[8];
    // The return value is the length of the text: 0 when the variable is not set, 1 for the
    // fixture's "1".
    CHECK(GetEnvironmentVariableA("RILO_DATAFILE_FIXTURE_RAN", mark, sizeof mark) == 0);

    // The fixture does leave its mark when it is loaded as code.
    HMODULE code = LoadLibraryA(fixture.c_str());
    REQUIRE(code != nullptr);
    CHECK(GetEnvironmentVariableA("RILO_DATAFILE_FIXTURE_RAN", mark, sizeof mark) == 1);
    FreeLibrary(code);
    SetEnvironmentVariableA("RILO_DATAFILE_FIXTURE_RAN", nullptr);
}

TEST_CASE("The program carries its bitmaps, icons and sounds")
{
    // doctest runs this case again for each of its subcases, so the bitmap checks are repeated
    // every time.
    HMODULE self = GetModuleHandleA(nullptr);
    CheckBitmaps(self, kProgramBitmaps, sizeof kProgramBitmaps / sizeof kProgramBitmaps[0]);

    SUBCASE("key colours: green around the clock digits, white around the signs")
    {
        const struct {
            UINT id;
            COLORREF key;
        } keyed[] = {{IDB_CLOCK_DIGITS, RGB(0, 255, 0)}, {IDB_AUTO_PLAY_SIGN, RGB(255, 255, 255)},
            {IDB_BADGE_LABELS, RGB(255, 255, 255)}, {IDB_BADGE_DIGITS, RGB(255, 255, 255)},
            {IDB_MARK_A, RGB(255, 255, 255)}, {IDB_MARK_B, RGB(255, 255, 255)}};
        for (const auto& k : keyed) {
            CAPTURE(k.id);
            HBITMAP bitmap = LoadBitmapA(self, MAKEINTRESOURCEA(k.id));
            CHECK(PixelOf(bitmap, 0, 0) == k.key);
            DeleteObject(bitmap);
        }
    }

    SUBCASE("icons: the program's in 32 and 16 pixels, the emoticon button's in 16")
    {
        // The comparison covers the order of the images as well as their widths; a missing group
        // gives an empty list and fails.
        CHECK(IconWidths(self, IDI_PROGRAM) == std::vector<int>{32, 16});
        CHECK(IconWidths(self, IDI_FACE_BUTTON) == std::vector<int>{16});
        for (int size : {32, 16}) {
            HICON icon = static_cast<HICON>(LoadImageA(self, MAKEINTRESOURCEA(IDI_PROGRAM), IMAGE_ICON, size, size, 0));
            CHECK(icon != nullptr);
            DestroyIcon(icon);
        }
    }

    SUBCASE("sounds: short PCM WAV data under type \"sound\"; 2005 has none")
    {
        for (UINT id : kSounds) {
            CAPTURE(id);
            HRSRC found = FindResourceA(self, MAKEINTRESOURCEA(id), "sound");
            REQUIRE(found != nullptr);
            const DWORD size = SizeofResource(self, found);
            const BYTE* wav = static_cast<const BYTE*>(LockResource(LoadResource(self, found)));
            // A plain WAV header takes 44 bytes, so anything longer has samples. This also keeps
            // the fixed-offset reads below inside the resource.
            REQUIRE(size > 44);
            CHECK(std::memcmp(wav, "RIFF", 4) == 0);
            CHECK(std::memcmp(wav + 8, "WAVEfmt ", 8) == 0);
            WORD format, channels;
            DWORD rate, riff;
            std::memcpy(&riff, wav + 4, 4);
            std::memcpy(&format, wav + 20, 2);
            std::memcpy(&channels, wav + 22, 2);
            std::memcpy(&rate, wav + 24, 4);
            // The RIFF length leaves out the eight bytes of its own tag and length field.
            CHECK(riff + 8 == size);
            CHECK(format == 1);
            CHECK(channels == 1);
            // 16-bit mono takes rate * 2 bytes a second; at a rate of 22050, for example, the
            // limit is 66150 bytes.
            CHECK(size < rate * 2 * 1.5); // under a second and a half of 16-bit mono
        }
        CHECK(FindResourceA(self, MAKEINTRESOURCEA(2005), "sound") == nullptr);

        // The program's sound calls find them; 2005 reaches no player.
        g_played.clear();
        // The player is shared by the whole process, so the previous one is kept and put back
        // before the result is compared.
        const SoundPlayer previous = SetSoundPlayer(RecordSound);
        CHECK(PlaySoundResource(IDR_SOUND_DEAL));
        CHECK(PlaySoundResourceEx(IDR_SOUND_CLICK, 1));
        CHECK_FALSE(PlaySoundResource(2005));
        SetSoundPlayer(previous);
        CHECK(g_played == std::vector<std::string>{"RIFF", "RIFF"});
    }
}
