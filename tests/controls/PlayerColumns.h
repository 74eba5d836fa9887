// The player list pane's two column texts, as the pane gives them:
// user name, level, score, silver, watched player, or with silver second.
#pragma once

#define NAME_USER "\xD3\xC3\xBB\xA7\xC3\xFB"
#define NAME_LEVEL "\xBC\xB6\xB1\xF0"
#define NAME_SCORE "\xBB\xFD\xB7\xD6"
#define NAME_SILVER "\xD2\xF8\xD7\xD3"
#define NAME_WATCHED "\xC5\xD4\xB9\xDB\xB6\xD4\xCF\xF3"

const char kScoreFirstSpec[] =
    NAME_USER "|140|0|" NAME_LEVEL "|60|0|" NAME_SCORE "|80|0|" NAME_SILVER "|60|0|" NAME_WATCHED "|100|0|";
const char kSilverFirstSpec[] =
    NAME_USER "|140|0|" NAME_SILVER "|80|0|" NAME_LEVEL "|60|0|" NAME_SCORE "|60|0|" NAME_WATCHED "|100|0|";
