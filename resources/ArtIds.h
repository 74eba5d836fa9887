// Resource ids of the client's own pictures and sounds (Art.rc).
#pragma once

// Bitmaps.
#define IDB_CLOCK_DIGITS 160   // turn clock digits 0..9, 13 x 23 each, green transparent
#define IDB_DEFAULT_PORTRAIT 162 // 32 x 32, shown when a player's portrait is missing
#define IDB_AUTO_PLAY_SIGN 270 // 108 x 30, white transparent
#define IDB_BADGE_LABELS 271   // labels 40 x 17 at x 0 and 34 x 17 at x 40, white transparent
#define IDB_BADGE_DIGITS 272   // digit d at x 30 d, 13 x 21 each, white transparent
#define IDB_MARK_A 273         // 60 x 45 sign of card 39, white transparent
#define IDB_MARK_B 274         // 60 x 45 sign of card 50, white transparent

// Icons.
#define IDI_PROGRAM 151        // 32 x 32 and 16 x 16; also the portrait of last resort
#define IDI_FACE_BUTTON 152    // 16 x 16, the chat's emoticon button
#define IDI_MAIN_FRAME 128     // the program's icon again, as the document template names it

// Sounds: resources of type "sound" holding PCM WAV data. 2005 (a chair lays
// its cards open) has no resource on purpose: it is silent.
#define IDR_SOUND_DEAL 2000
#define IDR_SOUND_PLAY 2001
#define IDR_SOUND_PLAY_FIVE 2004
#define IDR_SOUND_LOOK_GRANTED 2009
#define IDR_SOUND_PASS 2012
#define IDR_SOUND_LOSE 2013
#define IDR_SOUND_WIN 2014
#define IDR_SOUND_SPECIAL_CARD 2016
#define IDR_SOUND_DRAW 2017
#define IDR_SOUND_COUNTDOWN 29000 // + seconds left, 0..3
#define IDR_SOUND_CLICK 29010
#define IDR_SOUND_CALLED 29012
#define IDR_SOUND_CALL_PLAYER 29013
#define IDR_SOUND_MESSAGE_BOX 29014
#define IDR_SOUND_LOOK_ASK 29015
