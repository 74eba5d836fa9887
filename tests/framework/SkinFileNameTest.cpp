/*
 * Checks, by a table of names, which skin file names are accepted as staying in the skin's folder.
 */
#include "framework/SkinFileName.h"

#include <doctest.h>

TEST_CASE("Skin file names stay inside the skin's folder")
{
    // Dots inside a name are harmless, but a ".." segment is refused even where the path would end
    // up inside again, as in bk/../x.bmp.
    const struct { const char* name; bool inside; } cases[] = {
        {"cloth.bmp", true}, {"bk\\cloth.bmp", true}, {"", true}, {"a..b.bmp", true}, {".hidden.bmp", true},
        {"..\\x.bmp", false}, {"bk\\..\\..\\x.bmp", false}, {"bk/../x.bmp", false}, {"..", false},
        {"...\\x.bmp", false}, {"bk\\..", false},
        {"\\x.bmp", false}, {"/etc/x", false}, {"C:\\x.bmp", false}, {"c:x.bmp", false},
        {"\\\\server\\share\\x.bmp", false}, {"cloth.bmp:stream", false},
    };
    for (const auto& c : cases)
        CHECK_MESSAGE((IsSkinFileNameInside(c.name) != FALSE) == c.inside, c.name);
    CHECK_FALSE(IsSkinFileNameInside(nullptr));
}
