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
// frame passes it on to its panes. The advert pane's wParam is a heap copy
// (new char[]) of its page address, or NULL; the pane frees it.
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
// To the chat pane: clear every line.
#define WM_GAME_CLEAR_CHAT 0x85B3
// To the chat pane (sent): wParam the mark-up text to append, the sender's.
#define WM_GAME_APPEND_CHAT 0x85B5
// To the chat pane (sent): wParam the text for the input box, the sender's.
#define WM_GAME_SET_CHAT_INPUT 0x85B6
// The chat pane to itself (sent): wParam the clicked link's text.
#define WM_GAME_LINK_CLICKED 0x85B8
// The in-game browser to itself (posted): wParam a claimed URL-scheme
// handler, run and deleted by the receiver.
#define WM_GAME_URL_ACTION 0x85B9
// To the advert pane: wParam a heap text (new char[]), freed by the pane.
#define WM_GAME_ADVERT_TEXT 0x85BA
