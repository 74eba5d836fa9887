// The layer's map as the chat control's link map uses it: keyed by the exact
// bytes of a text, a later value replacing an earlier one.
#include "afx/AfxMap.h"

#include <doctest.h>

TEST_CASE("a CString-keyed map: set, replace, miss, remove")
{
    CMap<CString, LPCSTR, int, int> map;
    map.InitHashTable(17);
    CHECK(map.IsEmpty());
    CHECK(map.SetAt("t", 1));
    CHECK(map.SetAt("T", 2));
    CHECK(map.SetAt("\xD6\xD0", 3));
    CHECK(map.SetAt("t", 4));
    CHECK(map.GetCount() == 3);

    int value = -1;
    CHECK(map.Lookup("t", value));
    CHECK(value == 4);
    CHECK(map.Lookup("T", value));
    CHECK(value == 2);
    value = -1;
    CHECK_FALSE(map.Lookup("t ", value));
    CHECK_FALSE(map.Lookup("\xD6", value));
    CHECK(value == -1);

    CHECK(map.RemoveKey("T"));
    CHECK_FALSE(map.RemoveKey("T"));
    map.RemoveAll();
    CHECK_FALSE(map.Lookup("t", value));
    CHECK(map.GetCount() == 0);
}
