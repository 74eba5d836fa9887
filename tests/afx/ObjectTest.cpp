/*
 * Checks the run-time class records that the macros give a small hierarchy: one base that cannot
 * be created by name and two creatable classes below it. Objects are made from their record, then
 * asked for their class and their kinship. A unique_ptr takes each object that is made, so it is
 * deleted through CObject even when a REQUIRE ends the case.
 */
#include "afx/AfxObject.h"

#include <doctest.h>

#include <cstring>
#include <memory>

namespace {
class CShape : public CObject {
    DECLARE_DYNAMIC(CShape)
};
IMPLEMENT_DYNAMIC(CShape, CObject)

class CCircle : public CShape {
    DECLARE_DYNCREATE(CCircle)
public:
    int radius = 7;

protected:
    CCircle() = default; // creatable through its run-time class only
};
IMPLEMENT_DYNCREATE(CCircle, CShape)

class CSquare : public CShape {
    DECLARE_DYNCREATE(CSquare)
};
IMPLEMENT_DYNCREATE(CSquare, CShape)
}

TEST_CASE("run-time classes answer IsKindOf along their bases only")
{
    std::unique_ptr<CObject> circle(RUNTIME_CLASS(CCircle)->CreateObject());
    REQUIRE(circle);
    CHECK(circle->GetRuntimeClass() == RUNTIME_CLASS(CCircle));
    CHECK(std::strcmp(circle->GetRuntimeClass()->m_lpszClassName, "CCircle") == 0);

    struct Case {
        const CRuntimeClass* cls;
        bool expected;
    };
    // CSquare shares the base CShape with the circle but is not on the circle's own chain, so it
    // alone expects false.
    const Case cases[] = {
        {RUNTIME_CLASS(CObject), true}, {RUNTIME_CLASS(CShape), true}, {RUNTIME_CLASS(CCircle), true}, {RUNTIME_CLASS(CSquare), false}};
    for (const Case& c : cases) {
        CAPTURE(c.cls->m_lpszClassName);
        CHECK(static_cast<bool>(circle->IsKindOf(c.cls)) == c.expected);
    }
    CHECK_FALSE(RUNTIME_CLASS(CShape)->IsDerivedFrom(RUNTIME_CLASS(CCircle)));
    CHECK(RUNTIME_CLASS(CSquare)->IsDerivedFrom(RUNTIME_CLASS(CObject)));
}

TEST_CASE("only creatable classes make objects, of their own class")
{
    CHECK(RUNTIME_CLASS(CShape)->CreateObject() == nullptr);
    CHECK(RUNTIME_CLASS(CObject)->CreateObject() == nullptr);

    std::unique_ptr<CObject> made(RUNTIME_CLASS(CCircle)->CreateObject());
    REQUIRE(made);
    // The 7 comes from the member initialiser, so it shows that the constructor ran.
    CHECK(static_cast<CCircle*>(made.get())->radius == 7);
    CHECK(RUNTIME_CLASS(CCircle)->m_nObjectSize == static_cast<int>(sizeof(CCircle)));
}
