/*
 * Runs a message box that sizes itself to its text and answers by itself when its countdown ends.
 * OnInitDialog fills the controls, starts the timer and then adjusts the layout in a fixed order:
 * measure, height, width, single button. Each layout step reads the current rectangles, changes
 * them and moves the controls, so it builds on the step before. The timer later ends the box
 * through OnOK or OnCancel.
 */
#include "framework/GameMsgBoxBase.h"

#include "framework/GameAppServices.h"
#include "framework/SoundResource.h"
#include "resources/resource.h"

BEGIN_MESSAGE_MAP(CGameMsgBoxBase, CDialog)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

BOOL CGameMsgBoxBase::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (CGameAppServices* services = GetGameAppServices())
        SetWindowText(services->GetCaption());

    const GameMsgBoxStyle style = LookUpMsgBoxStyle(m_nStyle);
    if (style.iconId) {
        HICON icon = ::LoadIconA(nullptr, MAKEINTRESOURCEA(style.iconId));
        ::SendDlgItemMessageA(m_hWnd, IDC_MSGBOX_ICON, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    }
    if (!style.cancelEnabled)
        DisableCancel();

    ::SetDlgItemTextA(m_hWnd, IDC_MSGBOX_MESSAGE, m_strMessage);
    if (!m_strOK.IsEmpty())
        ::SetDlgItemTextA(m_hWnd, IDOK, m_strOK);
    if (!m_strCancel.IsEmpty())
        ::SetDlgItemTextA(m_hWnd, IDCANCEL, m_strCancel);

    m_nTimerId = SetTimer(MSGBOX_TIMER_ID, MSGBOX_TIMER_PERIOD);
    ::SetDlgItemInt(m_hWnd, IDC_MSGBOX_COUNTDOWN, static_cast<UINT>(m_nCountdown), TRUE);

    // Measuring must come first, because it sets the extra height that the next step applies.
    MeasureText();
    ApplyExtraHeight();
    ApplyExtraWidth();
    CenterSingleButton();

    if (m_bFocusOK)
        ::SetFocus(::GetDlgItem(m_hWnd, IDOK));
    PlaySoundResource(IDR_SOUND_MESSAGE_BOX);
    return TRUE;
}

void CGameMsgBoxBase::DisableCancel()
{
    ::EnableWindow(::GetDlgItem(m_hWnd, IDCANCEL), FALSE);
    // The close command of the system menu would also cancel the box, so it is greyed together
    // with the button.
    if (HMENU menu = ::GetSystemMenu(m_hWnd, FALSE))
        ::EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED);
}

void CGameMsgBoxBase::MeasureText()
{
    // An extra size given by the caller, in either direction, is kept and switches the measuring
    // off.
    if (m_nExtraWidth != 0 || m_nExtraHeight != 0)
        return;
    const CRect box = ItemRect(IDC_MSGBOX_MESSAGE);
    // DT_CALCRECT draws nothing: with word breaks it keeps the message control's width and extends
    // the rectangle downward to the height the text needs.
    CRect text(0, 0, box.Width(), 0);
    CClientDC dc(this);
    ::DrawTextA(dc.GetSafeHdc(), m_strMessage, -1, &text, DT_CALCRECT | DT_WORDBREAK);
    m_nExtraHeight = MeasuredExtraHeight(m_nExtraWidth, m_nExtraHeight, text.Height(), box.Height());
}

void CGameMsgBoxBase::ApplyExtraHeight()
{
    if (m_nExtraHeight == 0)
        return;
    GameMsgBoxLayout layout = ReadLayout();
    ::ApplyExtraHeight(layout, m_nExtraHeight);
    WriteLayout(layout);
}

void CGameMsgBoxBase::ApplyExtraWidth()
{
    if (m_nExtraWidth == 0)
        return;
    // Read afresh, so the widening starts from the rectangles that the extra height has already
    // changed.
    GameMsgBoxLayout layout = ReadLayout();
    ::ApplyExtraWidth(layout, m_nExtraWidth);
    WriteLayout(layout);
}

void CGameMsgBoxBase::CenterSingleButton()
{
    if (!m_bSingleButton)
        return;
    ::ShowWindow(::GetDlgItem(m_hWnd, IDCANCEL), SW_HIDE);
    GameMsgBoxLayout layout = ReadLayout();
    ::CenterSingleButton(layout);
    // Only the OK button is moved; Cancel is hidden and the other items keep their places.
    MoveItem(IDOK, layout.ok);
}

BOOL CGameMsgBoxBase::PreTranslateMessage(MSG* pMsg)
{
    // Enter and Space answer OK whichever control has the focus, so Space on Cancel does not
    // cancel.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_SPACE)) {
        SendMessage(WM_COMMAND, IDOK, 0);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CGameMsgBoxBase::OnTimer(UINT_PTR nIDEvent)
{
    // KillCountdown sets the id to 0, so a tick still queued after the countdown ended is not
    // counted.
    if (nIDEvent != m_nTimerId || m_nTimerId == 0) {
        Default();
        return;
    }
    const BOOL cancelEnabled = ::IsWindowEnabled(::GetDlgItem(m_hWnd, IDCANCEL));
    // Whether Cancel is enabled goes into the decision, so a box that cannot be cancelled is told
    // apart when the time runs out.
    switch (CountdownTick(m_nCountdown, cancelEnabled)) {
    case MSGBOX_TICK_SHOW:
        ::SetDlgItemInt(m_hWnd, IDC_MSGBOX_COUNTDOWN, static_cast<UINT>(m_nCountdown), TRUE);
        break;
    case MSGBOX_TICK_CANCEL:
        // The timer is stopped before the box is ended, so no further tick can answer it a second
        // time.
        KillCountdown();
        OnCancel();
        break;
    case MSGBOX_TICK_OK:
        KillCountdown();
        OnOK();
        break;
    }
}

void CGameMsgBoxBase::KillCountdown()
{
    if (m_nTimerId) {
        KillTimer(m_nTimerId);
        m_nTimerId = 0;
    }
}

void CGameMsgBoxBase::OnDestroy()
{
    Default();
    KillCountdown();
}

HBRUSH CGameMsgBoxBase::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // The base class still chooses the brush; only the text colour of the message control is
    // changed.
    HBRUSH brush = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    if (pWnd && pWnd->GetDlgCtrlID() == IDC_MSGBOX_MESSAGE)
        ::SetTextColor(pDC->GetSafeHdc(), m_crText);
    return brush;
}

// Gives the item's rectangle in the dialog's client coordinates, which MoveWindow expects for a
// child. With the client area starting at screen point (300, 200), an item at (310, 250) comes out
// at (10, 50).
CRect CGameMsgBoxBase::ItemRect(int nID) const
{
    CRect r;
    HWND item = ::GetDlgItem(m_hWnd, nID);
    ::GetWindowRect(item, &r);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void CGameMsgBoxBase::MoveItem(int nID, const CRect& rect)
{
    ::MoveWindow(::GetDlgItem(m_hWnd, nID), rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
}

GameMsgBoxLayout CGameMsgBoxBase::ReadLayout() const
{
    GameMsgBoxLayout layout;
    // The window's own rectangle stays in screen coordinates, unlike those of the items;
    // WriteLayout hands each back in the same form.
    GetWindowRect(&layout.window);
    layout.ok = ItemRect(IDOK);
    layout.cancel = ItemRect(IDCANCEL);
    layout.countdown = ItemRect(IDC_MSGBOX_COUNTDOWN);
    layout.message = ItemRect(IDC_MSGBOX_MESSAGE);
    return layout;
}

void CGameMsgBoxBase::WriteLayout(const GameMsgBoxLayout& layout)
{
    ::MoveWindow(m_hWnd, layout.window.left, layout.window.top, layout.window.Width(), layout.window.Height(), TRUE);
    MoveItem(IDOK, layout.ok);
    MoveItem(IDCANCEL, layout.cancel);
    MoveItem(IDC_MSGBOX_COUNTDOWN, layout.countdown);
    MoveItem(IDC_MSGBOX_MESSAGE, layout.message);
}
