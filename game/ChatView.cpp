/*
 * Turns game events into chat lines: each public method gathers names or figures from the
 * application, has a formatter build the text and passes it to SendChatLine. When the application
 * or the data it needs is missing, no line appears. The pane's window must exist before a line can
 * show.
 */
#include "game/ChatView.h"

#include "framework/GameApp.h"
#include "framework/GameMessages.h"
#include "game/GameChatLines.h"
#include "game/RiloRecords.h"
#include "resources/ArtIds.h"
#include "resources/resource.h"

#include <cstring>

namespace {
const int kAnswerUserOffset = 0;
const int kAnswerWatcherOffset = 16;
const int kAnswerAllowOffset = 20;
const int kAnswerMinLength = kAnswerAllowOffset + 4;

// Copies the bytes out, because the answer buffer need not be aligned for an int.
int IntAt(const BYTE* p, int offset)
{
    int value = 0;
    std::memcpy(&value, p + offset, sizeof value);
    return value;
}
} // namespace

IMPLEMENT_DYNCREATE(CChatView, CGameChatView)

CChatView::CChatView() : CGameChatView(IDD_CHAT_PANE, IDC_CHAT_TEXT) {}

void CChatView::OnInitialUpdate()
{
    CGameChatView::OnInitialUpdate();
    SetFaceButtonIcon(IDI_FACE_BUTTON);
}

void CChatView::SendChatLine(const CString& line)
{
    // SendMessage returns only after the handler has run, so the pointer into the caller's string
    // holds that long. Without a window the line is dropped.
    if (GetSafeHwnd())
        SendMessage(WM_GAME_APPEND_CHAT, reinterpret_cast<WPARAM>(static_cast<LPCSTR>(line)), 0);
}

void CChatView::ShowRoundStart()
{
    CGameApp* app = GetApp();
    const BYTE* status = app ? app->GetTableStatus() : nullptr;
    if (!status)
        return;
    TableStatusRecord record;
    static_assert(sizeof record <= RILO_TABLE_STATUS_SIZE, "the table status fits the kept bytes");
    std::memcpy(&record, status, sizeof record);
    SendChatLine(FormatRoundStartLine(record.nRound, record.nBaseScore));
}

void CChatView::ShowPlayerStarted(int nUserId)
{
    CGameApp* app = GetApp();
    if (app)
        SendChatLine(FormatPlayerStartedLine(app->GetPlayerDisplayName(nUserId)));
}

void CChatView::ShowLookPermission(const BYTE* pAnswer, int nLength)
{
    CGameApp* app = GetApp();
    // 24 bytes are needed: the last field read starts at 20 and takes 4.
    if (!app || !pAnswer || nLength < kAnswerMinLength)
        return;
    const CString answerer = app->GetPlayerName(IntAt(pAnswer, kAnswerUserOffset));
    const CString watcher = app->GetPlayerName(IntAt(pAnswer, kAnswerWatcherOffset));
    SendChatLine(FormatLookPermissionLine(answerer, IntAt(pAnswer, kAnswerAllowOffset) != 0, watcher));
}
