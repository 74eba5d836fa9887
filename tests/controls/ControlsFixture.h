// Ids of the test templates in ControlsFixture.rc.
#pragma once

#define IDD_TOAST 300
#define IDC_TOAST_TEXT 301
#define IDD_MISSING 399
