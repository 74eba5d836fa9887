/*
 * Shows who asks to see the cards and posts the user's answer to the receiving window. The user id
 * must be set before the dialog is created, because initialisation reads it for the name and
 * portrait. Both links end in Answer, which lets the first click through and sends the id with 1
 * or 0.
 */
#include "framework/LookCardDlg.h"

#include "framework/GameAppServices.h"
#include "framework/GameMessages.h"
#include "framework/SoundResource.h"
#include "resources/resource.h"

BEGIN_MESSAGE_MAP(CLookCardDlg, CToastDlg)
    ON_COMMAND(IDC_LOOK_AGREE, OnAgree)
    ON_COMMAND(IDC_LOOK_REFUSE, OnRefuse)
END_MESSAGE_MAP()

CLookCardDlg::CLookCardDlg(CWnd* pReceiver) : m_hReceiver(AfxSafeHwnd(pReceiver))
{
    m_bmpDefault.LoadBitmap(IDB_DEFAULT_PORTRAIT);
}

void CLookCardDlg::DoDataExchange(CDataExchange* pDX)
{
    CToastDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LOOK_NAME, m_name);
    DDX_Control(pDX, IDC_LOOK_REFUSE, m_refuse);
    DDX_Control(pDX, IDC_LOOK_AGREE, m_agree);
}

BOOL CLookCardDlg::OnInitDialog()
{
    CToastDlg::OnInitDialog();
    SetPortrait();
    const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255);
    m_agree.SetColors(black, black, white);
    m_refuse.SetColors(black, black, white);
    m_name.SetColors(white, white, white);
    m_name.SetLinkCursor(nullptr);
    if (CGameAppServices* services = GetGameAppServices())
        m_name.SetWindowText(services->GetPlayerName(m_nUserId));
    return TRUE;
}

void CLookCardDlg::SetPortrait()
{
    // The default picture stays in use when there are no services or the file does not load.
    HBITMAP shown = static_cast<HBITMAP>(m_bmpDefault.GetSafeHandle());
    if (CGameAppServices* services = GetGameAppServices()) {
        CString path;
        // Portrait 12 gives "12_0.bmp" straight after the folder text, so the folder must end in
        // its separator.
        path.Format("%s%d_0.bmp", static_cast<LPCSTR>(services->GetPortraitFolder()), services->GetPortraitId(m_nUserId));
        HANDLE loaded = ::LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
        // Once attached, the bitmap belongs to the member, which must outlive its display; a
        // handle that could not be attached is deleted here.
        if (loaded && m_bmpPortrait.Attach(static_cast<HBITMAP>(loaded)))
            shown = static_cast<HBITMAP>(loaded);
        else if (loaded)
            ::DeleteObject(loaded);
    }
    ::SendDlgItemMessageA(m_hWnd, IDC_LOOK_PORTRAIT, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(shown));
}

void CLookCardDlg::Answer(BOOL bAgree)
{
    if (m_bAnswered)
        return;
    // Set before anything else, so a second click during the dismissal finds it.
    m_bAnswered = TRUE;
    ::ReleaseCapture();
    PlaySoundResource(IDR_SOUND_CLICK);
    Dismiss();
    // Posted, not sent, so the receiver handles the answer after this click handler is done.
    if (::IsWindow(m_hReceiver))
        ::PostMessageA(m_hReceiver, WM_GAME_LOOK_ANSWER, static_cast<WPARAM>(m_nUserId), bAgree ? 1 : 0);
}

void CLookCardDlg::OnAgree() { Answer(TRUE); }

void CLookCardDlg::OnRefuse() { Answer(FALSE); }
