/*
 * Reads the dots per inch of one axis from a briefly borrowed screen context.
 */
#include "framework/ScreenDpi.h"

#include "afx/afxtypes.h"

int QueryScreenDpi(bool horizontal)
{
    HDC screen = GetDC(nullptr);
    if (!screen)
        return 0;
    const int dpi = GetDeviceCaps(screen, horizontal ? LOGPIXELSX : LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}
