/*
 * Shows a player record in a dialog whose texts and portrait lie on a white background. Both
 * SetUserInfo forms end in ShowDetails, which keeps the record, loads the portrait, fills the
 * controls and repaints. OnInitDialog must have run before a portrait can be loaded, since it
 * creates the image list. The kept record also supplies the user id that OnRefresh sends to the
 * hall.
 */
#include "game/PlayerDetailsDlg.h"

#include "framework/GameApp.h"
#include "framework/GameMessages.h"
#include "framework/SkinLibrary.h"
#include "framework/SoundResource.h"
#include "resources/resource.h"

namespace {
const COLORREF kPortraitMask = RGB(0, 128, 128);
const int kPortraitSize = 32;
} // namespace

BEGIN_MESSAGE_MAP(CPlayerDetailsDlg, CDialog)
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
    ON_COMMAND(IDC_DETAILS_CLOSE, OnClose)
    ON_COMMAND(IDC_DETAILS_REFRESH, OnRefresh)
END_MESSAGE_MAP()

CPlayerDetailsDlg::CPlayerDetailsDlg() : m_record() {}

void CPlayerDetailsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DETAILS_REFRESH, m_refresh);
    DDX_Control(pDX, IDC_DETAILS_CLOSE, m_close);
}

BOOL CPlayerDetailsDlg::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches the two link controls.
    CDialog::OnInitDialog();
    GetSkinLibrary().SetDialogEraseBkgnd(m_hWnd);
    m_portrait.Create(kPortraitSize, kPortraitSize, ILC_COLOR24 | ILC_MASK, 1, 1);
    return TRUE;
}

BOOL CPlayerDetailsDlg::SetUserInfo(const BYTE* pRecord, size_t length)
{
    PlayerDetails details;
    if (!ReadPlayerDetails(pRecord, length, &details))
        return FALSE;
    ShowDetails(details);
    return TRUE;
}

// Through the wire form again, so its texts are bounded as the hall's are.
void CPlayerDetailsDlg::SetUserInfo(const PlayerRecord& record)
{
    BYTE bytes[PLAYER_RECORD_SIZE];
    WritePlayerRecord(record, bytes, sizeof bytes);
    SetUserInfo(bytes, sizeof bytes);
}

void CPlayerDetailsDlg::ShowDetails(const PlayerDetails& details)
{
    m_record = details.record;
    LoadAvatar(m_record.portraitId);
    // Without a window only the record is kept. OnInitDialog does not fill the fields from it, so
    // the texts need a SetUserInfo call after the dialog is created.
    if (!m_hWnd)
        return;
    for (const DetailsField& field : details.fields)
        ::SetDlgItemTextA(m_hWnd, field.nId, field.strText);
    // The fields draw on the dialog's own background: all of it again.
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CPlayerDetailsDlg::LoadAvatar(int nPortrait)
{
    if (!m_portrait.GetSafeHandle())
        return;
    // Emptying the list first makes the new picture index 0, the one OnEraseBkgnd draws, and lets
    // the count below tell whether loading worked.
    ImageList_RemoveAll(m_portrait);
    CGameApp* app = GetGameApp();
    if (app) {
        CString path;
        // The folder must end in its separator, as none is added here: portrait 7 in "faces\"
        // becomes "faces\7_0.bmp".
        path.Format("%s%d_0.bmp", static_cast<LPCSTR>(app->GetPortraitFolder()), nPortrait);
        if (::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) {
            CBitmap bitmap;
            HANDLE loaded = ::LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
            // Once attached, the bitmap object deletes the handle when it goes out of scope; only
            // a failed attach leaves that to the branch below. The image list keeps its own copy
            // of the picture.
            if (loaded && bitmap.Attach(static_cast<HBITMAP>(loaded)))
                m_portrait.Add(&bitmap, kPortraitMask);
            else if (loaded)
                ::DeleteObject(loaded);
        }
    }
    // A count of 0 covers each way of getting no portrait: no application, no file, or a file that
    // could not be loaded or added.
    if (m_portrait.GetImageCount() == 0) {
        HICON icon = static_cast<HICON>(
            ::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_PROGRAM), IMAGE_ICON, kPortraitSize, kPortraitSize, 0));
        if (icon) {
            m_portrait.Add(icon);
            ::DestroyIcon(icon);
        }
    }
}

BOOL CPlayerDetailsDlg::OnEraseBkgnd(CDC* pDC)
{
    CRect rect;
    GetClientRect(&rect);
    pDC->FillSolidRect(&rect, RGB(255, 255, 255));
    if (m_portrait.GetImageCount() > 0)
        m_portrait.Draw(pDC, 0, CPoint(10, 4), ILD_TRANSPARENT);
    return TRUE;
}

HBRUSH CPlayerDetailsDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (nCtlColor != CTLCOLOR_STATIC)
        return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    // The links colour themselves.
    LRESULT own = 0;
    // The control is offered the message first, and a brush it returns is used as it is.
    if (pWnd && ReflectLastMsg(pWnd->m_hWnd, &own) && own)
        return reinterpret_cast<HBRUSH>(own);
    pDC->SetBkMode(TRANSPARENT);
    // With a null brush and transparent text the static controls paint no background, so the white
    // area and portrait show through. Old text is therefore not wiped by a control itself, which
    // is why ShowDetails erases the whole dialog.
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

// The base version is not called, because it would end the dialog with EndDialog, which is meant
// for modal ones.
void CPlayerDetailsDlg::OnCancel() { ShowWindow(SW_HIDE); }

void CPlayerDetailsDlg::OnClose()
{
    ::ReleaseCapture();
    PlaySoundResource(IDR_SOUND_CLICK);
    ShowWindow(SW_HIDE);
}

void CPlayerDetailsDlg::OnRefresh()
{
    ::ReleaseCapture();
    PlaySoundResource(IDR_SOUND_CLICK);
    CGameApp* app = GetGameApp();
    HWND hall = app ? app->GetHallWindow() : nullptr;
    // Posted, so the dialog does not wait for the hall. The message carries the main window's
    // handle and the id of the player shown; nothing in the dialog changes here.
    if (hall && ::IsWindow(hall))
        ::PostMessageA(hall, WM_HALL_SHOW_PLAYER, reinterpret_cast<WPARAM>(AfxSafeHwnd(AfxGetMainWnd())),
            m_record.userId);
}
