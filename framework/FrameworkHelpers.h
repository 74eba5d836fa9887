// Small stateless helpers that the framework and the game share: text and
// number conversions, the skin files' colour format, screen units and the
// wealth title of a player's silver. Texts are code page 936.
#pragma once

#include "afx/AfxString.h"
#include "afx/afxtypes.h"

#include <cstddef>

// Removes the trailing, then the leading space characters (0x20 only) in place.
char* TrimSpaces(char* text);

CString IntToString(int value);

// The decimal value at the start of text, read as atoi reads it (blanks, a
// sign, digits). The value wraps to 32 bits rather than overflowing, so a
// window handle written without sign keeps its bits.
int TextToInt(LPCSTR text);

// Copies at most size - 1 bytes of text (length bytes, or up to its NUL when
// length is -1) into a fixed field without splitting a double-byte character,
// and zero-fills the rest of the field.
void CopyTextField(char* field, size_t size, LPCSTR text, int length = -1);

// A fixed field from outside that holds no NUL is cut inside its size, on a
// character boundary; a terminated field is left as it came.
void TerminateTextField(char* field, size_t size);

// Three decimal numbers (red, green, blue) separated by spaces; an empty text
// gives the default. A missing number repeats the one before it; each
// component keeps its low 8 bits.
COLORREF ParseColor(LPCSTR text, COLORREF defaultColor);

// Puts "http://" in front unless the text starts with it (in any case).
void EnsureHttpPrefix(CString& url);

// value * dpi / 96, truncated toward zero.
int ScalePoints(int value, int dpi);

// Design units at 96 dots per inch to screen pixels. The screen's resolution
// is asked for once, on first use, and kept; call from the UI thread only.
int PointsToPixelsX(int value);
int PointsToPixelsY(int value);

// Copies the wealth title of the silver into out (cut to outSize) and returns out.
char* GetWealthTitle(int silver, char* out, size_t outSize);
