/*
 * Keeps the list of queries that the UI thread opens and ends and the communication thread
 * answers. Open gives each block a token, Answer finds the block by it and signals its event, and
 * End takes the text out and marks the block ended. One lock guards the list and the blocks'
 * state. The list owns the blocks, so a caller must not use or delete one after FreeAll.
 */
#include "framework/HallQueries.h"

#include <cstring>
#include <new>

namespace {
// A sign is a credential: the block keeps none once its query ended.
void ClearText(char* text, size_t size)
{
    // Volatile keeps the compiler from dropping writes to memory that is about to be freed.
    volatile char* p = text;
    for (size_t i = 0; i < size; ++i)
        p[i] = 0;
}
} // namespace

HallQueryBlock* CHallQueryList::Open(int userId, HANDLE event)
{
    HallQueryBlock* block = new (std::nothrow) HallQueryBlock();
    if (!block)
        return nullptr;
    block->userId = userId;
    block->event = event;
    CSectionHolder hold(&m_lock);
    // Counted under the lock, so two queries opened at once get different tokens; the first is 1.
    block->token = ++m_nLastToken;
    if (m_blocks.Add(block) < 0) {
        delete block;
        return nullptr;
    }
    return block;
}

HallQueryBlock* CHallQueryList::Find(DWORD token)
{
    // The caller holds the lock; Find does not take it.
    for (INT_PTR i = 0; i < m_blocks.GetSize(); ++i) {
        HallQueryBlock* block = static_cast<HallQueryBlock*>(m_blocks[i]);
        if (block->token == token)
            return block;
    }
    return nullptr;
}

BOOL CHallQueryList::Answer(const BYTE* answer, DWORD length)
{
    if (!answer || length < HALL_QUERY_ANSWER_SIZE)
        return FALSE;
    int userId = 0;
    DWORD token = 0;
    std::memcpy(&userId, answer, sizeof userId);
    // The token's four bytes at 268 end at 272, the length checked above. Copying avoids an
    // unaligned read.
    std::memcpy(&token, answer + HALL_QUERY_TOKEN_OFFSET, sizeof token);
    CSectionHolder hold(&m_lock);
    HallQueryBlock* block = Find(token);
    if (!block || block->ended)
        return FALSE;
    if (block->userId == userId) {
        const char* text = reinterpret_cast<const char*>(answer + HALL_QUERY_TEXT_OFFSET);
        // At most 255 bytes are taken, so the NUL fits even when the hall's text has none.
        const size_t n = strnlen(text, HALL_QUERY_TEXT_SIZE - 1);
        std::memcpy(block->answer, text, n);
        block->answer[n] = '\0';
    }
    block->answered = TRUE;
    // Signalled under the lock, so End cannot return, and the event be closed, between the check
    // and the signal.
    if (m_signal && block->event)
        m_signal(block->event);
    return TRUE;
}

CString CHallQueryList::End(HallQueryBlock* block)
{
    if (!block)
        return CString();
    CSectionHolder hold(&m_lock);
    // Copied into the string before the block's own text is wiped.
    CString text = block->answered ? block->answer : "";
    ClearText(block->answer, sizeof block->answer);
    block->ended = TRUE;
    block->event = nullptr;
    return text;
}

void CHallQueryList::FreeAll()
{
    CSectionHolder hold(&m_lock);
    for (INT_PTR i = 0; i < m_blocks.GetSize(); ++i) {
        HallQueryBlock* block = static_cast<HallQueryBlock*>(m_blocks[i]);
        ClearText(block->answer, sizeof block->answer);
        delete block;
    }
    m_blocks.RemoveAll();
}

INT_PTR CHallQueryList::GetCount()
{
    CSectionHolder hold(&m_lock);
    return m_blocks.GetSize();
}
