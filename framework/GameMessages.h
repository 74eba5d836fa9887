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
// Posted to the hall's window with wParam the client's main window: server
// data for the hall (lParam the first int of the body), a player's details
// to show (lParam the user id; the hall answers with the record).
#define WM_HALL_FORWARD_NOTIFY 0x9107
#define WM_HALL_SHOW_PLAYER 0x9108
// Posted to the hall's window: the user's sign is asked for; wParam the
// window that takes the answer (WM_COPYDATA 14), lParam the query's token.
#define WM_HALL_QUERY 0x910C
// To the main frame, from outside: wParam a RECT (the frame window's
// coordinates) under whose bottom edge the skin menu opens.
#define WM_GAME_SKIN_BUTTON 0x724
// Sent by the main frame to itself once the game was entered; the game's
// frame passes it on to its panes.
#define WM_GAME_ENTERED 0x85B1
// Posted by the main frame to itself: the hall's enter information was
// taken; then: send the enter request.
#define WM_GAME_START 0x8615
#define WM_GAME_ENTER 0x8616
// To the main frame: a notice download ended; wParam its NotifyDownloadJob.
#define WM_GAME_NOTIFY_READY 0x8617
// Sent by the main frame to itself: the hall's player details; wParam the
// deciphered payload (the sender's, alive during the call), lParam its length.
#define WM_GAME_SHOW_PLAYER_DETAILS 0x8679
