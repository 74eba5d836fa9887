// The screen's resolution in dots per inch, asked of the system; 0 when it
// cannot be had. Kept apart so that the portable code builds natively.
#pragma once

int QueryScreenDpi(bool horizontal);
