// CGameMsgBoxModeless: the game's last message (template 143), after which
// the game ends. It lives on the heap, deletes itself, and when it goes (by
// either button or the countdown) it closes the main window. OK first opens
// the box's URL, when it has one, through the URL opener.
#pragma once

#include "framework/GameMsgBoxBase.h"

class CGameMsgBoxModeless : public CGameMsgBoxBase {
public:
    CGameMsgBoxModeless() = default;

    CString m_strUrl; // empty: none
    BOOL m_bSignUrl = FALSE;

    // Values of 0 or below keep the default of 10 seconds.
    void SetCountdown(int nSeconds);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;
};
