// Natively there is no screen: the portable tests see the standard 96 dpi.
#include "framework/ScreenDpi.h"

int QueryScreenDpi(bool)
{
    return 96;
}
