// The sign queries to the hall. The UI thread lists a query before it asks
// the hall, so an answer in time finds it; the communication thread's answer
// and the UI thread's end of the query take one lock, so an answer after the
// end neither sets the event (closed by then) nor writes into the query.
// Ended queries stay listed until the list is freed, as a late answer still
// names them. Portable: the event is only handed to the signal function.
#pragma once

#include "afx/AfxPtrArray.h"
#include "afx/AfxString.h"
#include "afx/afxtypes.h"
#include "foundation/SectionLock.h"
#include "framework/HallCopyData.h"

// The hall's answer is COPYDATA_QUERY_ANSWER (HallCopyData.h), to the wait
// dialog, of at least HALL_QUERY_ANSWER_SIZE bytes.
enum {
    HALL_QUERY_TEXT_OFFSET = 8,   // the answer's text, char[256]
    HALL_QUERY_TEXT_SIZE = 256,
    HALL_QUERY_TOKEN_OFFSET = 268,
};

struct HallQueryBlock {
    DWORD token;  // sent as the query's lParam; the answer carries it back
    int userId;
    HANDLE event; // set when the answer came; null once the query ended
    BOOL answered;
    BOOL ended;
    char answer[HALL_QUERY_TEXT_SIZE];
};

class CHallQueryList {
public:
    typedef void (*EventSignal)(HANDLE event);

    explicit CHallQueryList(EventSignal signal) : m_signal(signal) {}
    ~CHallQueryList() { FreeAll(); }
    CHallQueryList(const CHallQueryList&) = delete;
    CHallQueryList& operator=(const CHallQueryList&) = delete;

    // A listed query of the user whose answer sets the event; null without memory.
    HallQueryBlock* Open(int userId, HANDLE event);
    // A deciphered answer of length bytes: its token names a query that has
    // not ended, which takes the text when the user is the query's (the text
    // stays empty for another user) and has its event set. FALSE when it was
    // dropped: too short, an unknown token, or a query that has ended.
    BOOL Answer(const BYTE* answer, DWORD length);
    // Ends the query: the text of its answer, "" when none came in time. The
    // query keeps no copy of it.
    CString End(HallQueryBlock* block);
    void FreeAll();
    INT_PTR GetCount();

private:
    HallQueryBlock* Find(DWORD token);

    CSectionLock m_lock;
    CPtrArray m_blocks;
    DWORD m_nLastToken = 0;
    EventSignal m_signal;
};

