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

// The game's settings dialog.
#define IDD_GAME_SETTINGS 145
#define IDC_SET_SILENCE 1032
#define IDC_SET_SELECT_SAME 1033
#define IDC_SET_REJECT_LOOK 1067
#define IDC_SET_SILENCE_PASS 1069

// The player details dialog (its fall-back portrait: IDI_PROGRAM).
#define IDD_PLAYER_DETAILS 146
#define IDC_DETAILS_CLOSE 1034
#define IDC_DETAILS_REFRESH 1035
#define IDC_DETAILS_NAME 1040
#define IDC_DETAILS_SECOND_NAME 1042
#define IDC_DETAILS_WEALTH 1043
#define IDC_DETAILS_SILVER 1044
#define IDC_DETAILS_EXPERIENCE 1045
#define IDC_DETAILS_SPEED 1046
#define IDC_DETAILS_LEVEL 1047
#define IDC_DETAILS_DISCONNECTS 1048
#define IDC_DETAILS_SCORE 1049
#define IDC_DETAILS_WINS 1050
#define IDC_DETAILS_LOSSES 1051
#define IDC_DETAILS_DRAWS 1052
#define IDC_DETAILS_WIN_RATE 1053
#define IDC_DETAILS_FRIEND 1054
#define IDC_DETAILS_UNWELCOME 1055
#define IDC_DETAILS_WATCHING 1056

// The operation pane's form and its buttons.
#define IDD_OPERATE_VIEW 257
#define IDC_OPERATE_RULES 1001
#define IDC_OPERATE_SETTINGS 1002
#define IDC_OPERATE_SPARE 1003
#define IDC_OPERATE_EXIT 1004

// The round's result dialog and its list.
#define IDD_GAME_RESULT 275
#define IDC_RESULT_LIST 1090

// The stand-by chat pane's empty form.
#define IDD_CHAT_STANDBY 259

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

// The card table's form: its buttons and the focus static.
#define IDD_TABLE_VIEW 140
// The game's document template (caption and icon) and the main frame's dialog bar.
#define IDR_MAINFRAME 128
#define IDD_GAME_DIALOG_BAR 141
#define IDC_DIALOG_BAR_BUTTON 1046
#define IDC_TABLE_START 1046
#define IDC_TABLE_PLAY 1048
#define IDC_TABLE_PASS 1049
#define IDC_TABLE_SOLO_1 1051
#define IDC_TABLE_SOLO_2 1052
#define IDC_TABLE_SOLO_0 1053
#define IDC_TABLE_ASK_LOOK 1056
#define IDC_TABLE_SPARE_1 1068
#define IDC_TABLE_SPARE_2 1069
#define IDC_TABLE_SPARE_3 1070
#define IDC_TABLE_SPARE_4 1071
#define IDC_TABLE_NEXT_SUIT 1072
#define IDC_TABLE_LOW_TO_HIGH 1075
#define IDC_TABLE_HIGH_TO_LOW 1076
#define IDC_TABLE_BY_GROUP_SIZE 1077
#define IDC_TABLE_FOCUS 1079
#define IDC_TABLE_SPARE_5 1083
#define IDC_TABLE_AUTO_ON 1087
#define IDC_TABLE_AUTO_OFF 1088
