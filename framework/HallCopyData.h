// The hall's WM_COPYDATA payloads to the client. They come from another
// process enciphered with the hall key; each is deciphered into a buffer the
// cipher sizes and handed on only when it holds at least what its handler
// reads.
#pragma once

#include "afx/afxtypes.h"

#include <cstddef>

enum {
    COPYDATA_ENTER_INFO = 1,
    COPYDATA_WATCHER_ENTER = 4,
    COPYDATA_PLAYER_EXITED = 6,
    COPYDATA_PLAYER_DETAILS = 7,
    COPYDATA_GAME_DEFINED = 13,
    COPYDATA_QUERY_ANSWER = 14,
    PLAYER_EXIT_NOTICE_SIZE = 16,
    HALL_QUERY_ANSWER_SIZE = 272,
};

// A deciphered payload: data holds capacity bytes (the cipher's size, the
// payload's length rounded up past the next 16), of which the first length
// came from the hall; the rest are zero.
class CHallPayload {
public:
    CHallPayload() = default;
    ~CHallPayload() { delete[] m_data; }
    CHallPayload(const CHallPayload&) = delete;
    CHallPayload& operator=(const CHallPayload&) = delete;

    // FALSE, holding nothing, when the code is not one the hall sends, the
    // cipher refuses the payload, memory is short, or the payload is shorter
    // than the code's minimum.
    BOOL Decipher(DWORD code, const void* payload, DWORD length);

    BYTE* Data() const { return m_data; }
    DWORD Length() const { return m_length; }
    DWORD Capacity() const { return m_capacity; }

private:
    void Clear();

    BYTE* m_data = nullptr;
    DWORD m_length = 0;
    DWORD m_capacity = 0;
};

// The fewest bytes the code's handler reads; -1 for a code the hall does not
// send the client. The enter information checks its own layout whole.
int HallPayloadMinimum(DWORD code);

struct PlayerExitNotice {
    i32 hallWindow;
    i32 userId;
    i32 tableNo;
    i32 chairNo;
};

// FALSE, reading nothing, when length is shorter than the notice.
BOOL ReadPlayerExitNotice(const BYTE* bytes, size_t length, PlayerExitNotice* notice);
