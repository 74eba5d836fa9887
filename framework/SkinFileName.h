// Which file names from a skin's "skin.ini" are taken: a name relative to
// the skin's folder that stays inside it. Portable.
#pragma once

#include "afx/afxtypes.h"

// FALSE for an absolute name (a root, a drive or any ':'), and for a name
// with a component made of dots only ("..", "..."), which could climb out of
// the folder. The empty name passes (it names the folder itself).
BOOL IsSkinFileNameInside(LPCSTR name);
