/*
 * Puts the byte and string forms of CArray through adding, inserting, removing and appending,
 * checking order, size and refused requests along the way.
 */
#include "afx/AfxArray.h"

#include <doctest.h>

TEST_CASE("CArray keeps order through adds, inserts and removals")
{
    CByteArray a;
    CHECK(a.GetData() == nullptr);
    for (BYTE i = 0; i < 5; ++i)
        CHECK(a.Add(i) == i);
    CHECK(a.InsertAt(1, 9, 2));
    a.RemoveAt(0);
    REQUIRE(a.GetSize() == 6);
    const BYTE expected[] = {9, 9, 1, 2, 3, 4};
    for (int i = 0; i < 6; ++i)
        CHECK(a[i] == expected[i]);
    // Only two elements remain from index 4, so the count of 100 is cut to 2.
    a.RemoveAt(4, 100);
    CHECK(a.GetSize() == 4);
    a.RemoveAt(10);
    CHECK(a.GetSize() == 4);
    CHECK_FALSE(a.SetSize(-1));

    CByteArray b;
    CHECK(b.Append(a) == 0);
    CHECK(b.Append(a) == 4);
    CHECK(b.GetSize() == 8);

    CStringArray names;
    names.Add("\xD6\xD0");
    names.Add("b");
    CHECK(names[0] == "\xD6\xD0");
    CHECK(names.GetUpperBound() == 1);
}
