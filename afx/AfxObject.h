// CObject and run-time class information: every class that declares itself
// dynamic can be asked for its class and its bases by pointer comparison, and a
// class that declares itself creatable can be made from its CRuntimeClass.
// Portable.
#pragma once

#include "afx/afxtypes.h"

#include <new>
#include <type_traits>

class CObject;

// Declared by every class with a run-time class, as a hidden friend: for a
// class T below it, the call AfxNearestDynamicBase((const T*)0, (const T*)0)
// chooses the nearest such base of T (the closest base conversion wins; the
// class's own declaration steps aside for itself).
#define AFX_DECLARE_DYNAMIC_BASE(class_name) \
    template <class AfxBelow, class = typename std::enable_if<!std::is_same<AfxBelow, class_name>::value>::type> \
    friend constexpr const class_name* AfxNearestDynamicBase(const class_name*, const AfxBelow*) { return nullptr; }

namespace afx {
// The nearest proper base of T that declares its run-time class (CObject at
// least): what IMPLEMENT_DYNAMIC must name, and below which a message map's
// base must lie.
template <class T>
using DynamicBaseOf = typename std::remove_cv<typename std::remove_pointer<decltype(AfxNearestDynamicBase(
    static_cast<const T*>(nullptr), static_cast<const T*>(nullptr)))>::type>::type;
}

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    CObject* (*m_pfnCreateObject)(); // null unless the class is creatable
    const CRuntimeClass* m_pBaseClass;

    // A new object of the class, or null when the class is not creatable or
    // memory runs out.
    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;
};

class CObject {
public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    BOOL IsKindOf(const CRuntimeClass* cls) const;

    static const CRuntimeClass classCObject;
    AFX_DECLARE_DYNAMIC_BASE(CObject)

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name) \
public: \
    AFX_DECLARE_DYNAMIC_BASE(class_name) \
    static const CRuntimeClass class##class_name; \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name) \
    static CObject* CreateObject();

// The base named is checked: a class skipped in between would be missing
// from IsKindOf's answers.
#define AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, pfnNew) \
    static_assert(std::is_same<afx::DynamicBaseOf<class_name>, base_class_name>::value, \
                  "IMPLEMENT_DYNAMIC: not the nearest base with a run-time class"); \
    const CRuntimeClass class_name::class##class_name = { \
        #class_name, static_cast<int>(sizeof(class_name)), pfnNew, RUNTIME_CLASS(base_class_name)}; \
    const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name) \
    CObject* class_name::CreateObject() { return new (std::nothrow) class_name; } \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, &class_name::CreateObject)
