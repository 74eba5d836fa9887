// CPtrArray: an array of untyped pointers, shaped like the framework's. The
// pointers are the owner's: the array never frees what they point to.
// Portable.
#pragma once

#include "afx/AfxArray.h"

class CPtrArray : public CArray<void*, void*> {};
