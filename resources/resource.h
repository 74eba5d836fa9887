// Resource ids of the client's dialogs and menus; its pictures and sounds
// are the art's (ArtIds.h).
#pragma once

#include "ArtIds.h"

// The game's message box.
#define IDD_GAME_MSGBOX 143
#define IDC_MSGBOX_MESSAGE 1010
#define IDC_MSGBOX_COUNTDOWN 1011
#define IDC_MSGBOX_ICON 1012

// The look-card request pop-up (its fall-back portrait: IDB_DEFAULT_PORTRAIT).
#define IDD_LOOK_CARD 148
#define IDC_LOOK_NAME 1015
#define IDC_LOOK_PORTRAIT 1016
#define IDC_LOOK_AGREE 1017
#define IDC_LOOK_REFUSE 1018

// The skin menu.
#define IDR_SKIN_MENU 131
#define ID_SKIN_MORE_RESOURCE 32781

// The communication thread's wait dialog.
#define IDD_COMM_WAIT 142
#define IDC_COMM_BAND 1008
#define IDC_COMM_TEXT 1009

// The chat pane's form and its chat control.
#define IDD_CHAT_PANE 147
#define IDC_CHAT_TEXT 1005

// The player list's form and its menu.
#define IDD_PLAYER_PANE 144
#define IDR_PLAYER_MENU 130
#define ID_PLAYER_NAME 1900
#define ID_PLAYER_DETAILS 1901
#define ID_PLAYER_LEVEL 1902
#define ID_PLAYER_SCORE 1903
#define ID_PLAYER_SILVER 1904
#define ID_PLAYER_CALL 1905
#define ID_PLAYER_ALLOW_LOOK 32782

// The advert pane's form and the browser's place.
#define IDD_ADVERT_PANE 132
#define IDC_ADVERT_BROWSER 135
