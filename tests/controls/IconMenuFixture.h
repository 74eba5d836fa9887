// Ids of the icon menu's test resources in IconMenuFixture.rc.
#pragma once

#define IDR_MENU_FIXTURE 600
#define IDR_MENU_MISSING 699
#define ID_OPEN 610
#define ID_CLOSE 611
#define ID_CHECKED 612
#define ID_GRAYED 613
#define ID_DEEP 614
#define ID_SHARED 615
#define ID_OTHER 616

// A toolbar of two buttons and a separator, with its 16-colour bitmap.
#define IDR_TOOLBAR 620
#define ID_RED 621
#define ID_BLUE 622
// A toolbar without a bitmap.
#define IDR_TOOLBAR_NO_BITMAP 630
