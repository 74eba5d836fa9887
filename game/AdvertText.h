// The advert texts that the server pushes to the advert pane: kept only
// when they fit ADVERT_TEXT_MAX bytes (a cut address is not the one that
// was sent) and form an address the client may open.
#pragma once

#include "afx/AfxString.h"
#include "afx/afxtypes.h"

enum {
    ADVERT_TEXT_MAX = 255, // the most of an advert text that is kept, its NUL not counted
};

// The address to navigate to, or FALSE when the text is dropped. Reads at
// most ADVERT_TEXT_MAX + 1 bytes of the text.
BOOL AcceptAdvertText(LPCSTR lpszText, CString& url);
