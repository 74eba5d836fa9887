// Ids of the frame, bar and form templates in FrameFixture.rc.
#pragma once

#define IDR_HARNESS 300
#define IDR_HARNESS_PLAIN 305 // a caption with no document line
#define IDD_HARNESS_BAR 301
#define IDD_HARNESS_FORM 302
#define IDD_HARNESS_POPUP_FORM 303
#define IDD_HARNESS_FLAT_BAR 304 // no height, as the game's bar
#define IDC_HARNESS_BAR_BUTTON 320
#define IDC_HARNESS_FIRST 310
#define IDC_HARNESS_SECOND 311
#define IDC_HARNESS_CHECK 312
#define ID_HARNESS_MENU_ITEM 330
