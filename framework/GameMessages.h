// Private window messages of the framework's windows.
#pragma once

// To the player pane: the look-card answer; wParam the requester's user id,
// lParam 1 agreed, 0 refused.
#define WM_GAME_LOOK_ANSWER 0x867A
// To the chat pane: an emoticon was picked; wParam its number.
#define WM_GAME_FACE_CHOSEN 0x85B7
// To the wait dialog: wParam a heap copy (MAX_PATH bytes) of the new
// skin.ini path, freed by the dialog.
#define WM_GAME_SKIN_CHANGE 0x85B4
// To the main window: a URL has been handed to the browser; wParam the
// GameUrlJob (GameApp.h), which the receiver deletes.
#define WM_GAME_URL_OPENED 0x8618
// To the hall's window (SendMessageTimeout): wParam the client's main
// window, lParam the table number.
#define WM_HALL_SET_GAME_WINDOW 0x9105
// To the hall's window: show a player's details; wParam the client's main
// window, lParam the player's user id. The hall answers with the record.
#define WM_HALL_SHOW_PLAYER 0x9108
