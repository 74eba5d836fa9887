// The process-wide log writer. It has no levels: a file name prefix and a
// flag word decide whether lines go to a daily file beside the executable,
// "<exe folder><prefix>YYYYMMDD.log". Any thread may write; the lock is never
// destroyed, so a line written after LogClose is simply dropped.
#pragma once

#include "afx/afxtypes.h"

enum {
    LOG_FLAG_CRLF = 0x8,    // end every line with CR LF
    LOG_FLAG_FILE = 0x80000, // append every line to the day's file
};

const DWORD LOG_DEFAULT_FLAGS = LOG_FLAG_FILE | LOG_FLAG_CRLF;
const int LOG_BUFFER_LENGTH = 4096; // text and line; longer lines are cut
const int LOG_MAX_PREFIX = 259;

struct LogTime {
    int year, month, day, hour, minute, second;
};
typedef void (*LogClockProc)(LogTime* now);

#ifdef __MINGW_PRINTF_FORMAT
#define LOG_PRINTF_CHECK __attribute__((format(__MINGW_PRINTF_FORMAT, 1, 2)))
#else
#define LOG_PRINTF_CHECK __attribute__((format(printf, 1, 2)))
#endif

// Starts (or restarts) the log: a non-null prefix replaces "NERELLog" (cut
// to LOG_MAX_PREFIX characters), non-zero flags replace LOG_DEFAULT_FLAGS.
void LogInit(LPCSTR prefix, DWORD flags);
// Stops the log: later lines are not written until the next LogInit.
void LogClose();
// Formats with the C library's printf rules and writes the line.
void LogPrintf(LPCSTR format, ...) LOG_PRINTF_CHECK;
// "YYYY/MM/DD  hh:mm:ss  " + text (+ CR LF with LOG_FLAG_CRLF); to the day's
// file with LOG_FLAG_FILE, otherwise nowhere. A file that cannot be opened
// loses the line.
void LogWriteLine(LPCSTR text);

// The clock lines and file names are dated by; null for the local time.
void LogSetClock(LogClockProc clock);
