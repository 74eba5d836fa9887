/*
 * Either button stops the countdown and destroys the window; the window's last message then posts
 * WM_CLOSE to the main window and frees the object.
 */
#include "framework/GameMsgBoxModeless.h"

#include "framework/UrlOpener.h"

void CGameMsgBoxModeless::SetCountdown(int nSeconds)
{
    if (nSeconds > 0)
        m_nCountdown = nSeconds;
}

BOOL CGameMsgBoxModeless::OnInitDialog()
{
    CGameMsgBoxBase::OnInitDialog();
    // Centred on the main window.
    if (CWnd* main = AfxGetMainWnd()) {
        CRect owner, box;
        main->GetWindowRect(&owner);
        GetWindowRect(&box);
        const int x = owner.left + (owner.Width() - box.Width()) / 2;
        const int y = owner.top + (owner.Height() - box.Height()) / 2;
        ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return TRUE;
}

void CGameMsgBoxModeless::OnOK()
{
    KillCountdown();
    if (!m_strUrl.IsEmpty())
        OpenUrl(m_strUrl, m_bSignUrl ? URL_OPEN_SIGN : 0);
    // Destroying the window ends in PostNcDestroy, which deletes this object, so no member may be
    // touched after this call.
    DestroyWindow();
}

void CGameMsgBoxModeless::OnCancel()
{
    KillCountdown();
    DestroyWindow();
}

void CGameMsgBoxModeless::PostNcDestroy()
{
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(WM_CLOSE);
    delete this;
}
