/*
 * Runs the wait dialog's skin, text, band and auto-hide timer. OnInitDialog sends the dialog its
 * own skin message, so the first load and later changes share the path through OnSkinChange to
 * LoadSkinResources. ShowText shows the window, WM_SHOWWINDOW starts or stops the band with it,
 * and OnTimer hides it again. The background bitmap is shared by erasing and painting, and may be
 * absent.
 */
#include "framework/CommDlg.h"

#include "foundation/Helpers.h"
#include "framework/FrameworkHelpers.h"
#include "framework/GameApp.h"
#include "framework/GameMessages.h"
#include "framework/HallQueries.h"
#include "framework/SkinFileName.h"
#include "resources/resource.h"

#include <new>

namespace {
const COLORREF kDefaultBarBase = RGB(46, 70, 26);
const COLORREF kDefaultBarSecond = RGB(115, 148, 66);
const UINT kBandMilliseconds = 200;

COLORREF ReadSkinColor(LPCSTR ini, LPCSTR key, COLORREF crDefault)
{
    char text[64] = {};
    ::GetPrivateProfileStringA("CommColors", key, "", text, sizeof text, ini);
    return ParseColor(text, crDefault);
}
} // namespace

BEGIN_MESSAGE_MAP(CCommDlg, CDialog)
    ON_MESSAGE(WM_GAME_SKIN_CHANGE, OnSkinChange)
    ON_MESSAGE(WM_SHOWWINDOW, OnShowWindowMessage)
    ON_WM_TIMER()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
    ON_WM_DESTROY()
    ON_WM_COPYDATA()
END_MESSAGE_MAP()

void CCommDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COMM_BAND, m_band);
}

BOOL CCommDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_band.Start(kBandMilliseconds);
    // The handler frees the copy, as it frees the frame's.
    char* path = new (std::nothrow) char[MAX_PATH]();
    // The buffer is zeroed, so without an application the path is empty and the default look is
    // loaded. It has MAX_PATH bytes because OnSkinChange writes to the last of them, and it must
    // not be touched after SendMessage.
    if (path) {
        if (CGameApp* app = GetGameApp())
            CopyTextField(path, MAX_PATH, app->GetSkinPath());
        SendMessage(WM_GAME_SKIN_CHANGE, reinterpret_cast<WPARAM>(path), 0);
    }
    return TRUE;
}

void CCommDlg::ShowText(LPCSTR lpszText, UINT nSeconds)
{
    // The static text is drawn without a background of its own, so the dialog has to repaint
    // beneath it or the new text would land on the old.
    Invalidate(TRUE);
    ::SetDlgItemTextA(m_hWnd, IDC_COMM_TEXT, lpszText);
    ::SetForegroundWindow(m_hWnd);
    ShowWindow(SW_SHOWNORMAL);
    if (nSeconds != 0) {
        if (m_nHideTimer)
            KillTimer(m_nHideTimer);
        // The timer counts in milliseconds: 5 seconds become 5000.
        m_nHideTimer = SetTimer(TIMER_AUTO_HIDE, nSeconds * 1000, nullptr);
    }
}

LRESULT CCommDlg::OnSkinChange(WPARAM wParam, LPARAM)
{
    // Takes ownership of the buffer, which must come from new char[] with at least MAX_PATH bytes.
    char* path = reinterpret_cast<char*>(wParam);
    if (!path)
        return 0;
    path[MAX_PATH - 1] = '\0';
    m_strSkinIni = path;
    delete[] path;
    LoadSkinResources();
    Invalidate(TRUE);
    return 0;
}

void CCommDlg::LoadSkinResources()
{
    // The old bitmap goes first: the object must be empty for Attach, and a skin without a bitmap
    // must leave no handle behind.
    m_bmpBackground.DeleteObject();
    char name[259] = {};
    char folder[MAX_PATH] = {};
    if (!m_strSkinIni.IsEmpty()) {
        ::GetPrivateProfileStringA("BitmapResource", "CommDlgBK", "", name, sizeof name, m_strSkinIni);
        ComposePath(m_strSkinIni, PATH_DRIVE | PATH_DIRECTORY, folder, sizeof folder);
    }
    // A name that leaves the skin's folder is not taken.
    if (name[0] && folder[0] && IsSkinFileNameInside(name)) {
        // No separator is added, so the folder has to end with its backslash.
        CString file = CString(folder) + name;
        HANDLE loaded = ::LoadImageA(nullptr, file, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
        // After a failed Attach the handle has no owner, so it is deleted here.
        if (loaded && !m_bmpBackground.Attach(static_cast<HBITMAP>(loaded)))
            ::DeleteObject(loaded);
    }
    m_band.SetColors(ReadSkinColor(m_strSkinIni, "WaitBarfg", kDefaultBarBase),
        ReadSkinColor(m_strSkinIni, "WaitBarbg", kDefaultBarSecond));
}

void CCommDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == TIMER_AUTO_HIDE) {
        ShowWindow(SW_HIDE);
        // Windows timers repeat; left running, this one would hide the dialog again after a later
        // ShowText.
        KillTimer(TIMER_AUTO_HIDE);
        m_nHideTimer = 0;
    }
    Default();
}

LRESULT CCommDlg::OnShowWindowMessage(WPARAM wParam, LPARAM)
{
    LRESULT result = Default();
    if (wParam)
        m_band.Start(kBandMilliseconds);
    else
        m_band.Stop();
    return result;
}

void CCommDlg::PaintBackground(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    BITMAP bm = {};
    CDC memory;
    // If a step fails, the button-face fill below is used. GetBitmap supplies the source size that
    // is stretched over the client area.
    if (m_bmpBackground.GetSafeHandle() && m_bmpBackground.GetBitmap(&bm) && memory.CreateCompatibleDC(pDC)) {
        CBitmap* old = memory.SelectObject(&m_bmpBackground);
        ::StretchBlt(pDC->GetSafeHdc(), 0, 0, rc.Width(), rc.Height(), memory.GetSafeHdc(), 0, 0, bm.bmWidth, bm.bmHeight,
            SRCCOPY);
        // Deselected so that a later skin change can delete the bitmap.
        memory.SelectObject(old);
        return;
    }
    ::FillRect(pDC->GetSafeHdc(), &rc, ::GetSysColorBrush(COLOR_BTNFACE));
}

BOOL CCommDlg::OnEraseBkgnd(CDC* pDC)
{
    // Without a bitmap the default erase runs; with one, TRUE tells Windows that the background is
    // done.
    if (!m_bmpBackground.GetSafeHandle())
        return static_cast<BOOL>(Default());
    PaintBackground(pDC);
    return TRUE;
}

void CCommDlg::OnPaint()
{
    CPaintDC dc(this);
    PaintBackground(&dc);
    // The bands come after the background, which covers the whole client area and would paint over
    // them.
    if (m_band.GetSafeHwnd())
        m_band.DrawBands();
}

HBRUSH CCommDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (nCtlColor == CTLCOLOR_STATIC) {
        // Transparent text and a hollow brush let the skin show through the static controls.
        pDC->SetBkMode(TRANSPARENT);
        return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    }
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CCommDlg::OnDestroy()
{
    m_bmpBackground.DeleteObject();
    if (m_nHideTimer) {
        // The timer belongs to the window, so it is stopped while the handle still exists.
        KillTimer(m_nHideTimer);
        m_nHideTimer = 0;
    }
    Default();
}

BOOL CCommDlg::OnCopyData(CWnd*, COPYDATASTRUCT* pCopyDataStruct)
{
    CGameApp* app = GetGameApp();
    // Other copy-data messages get the default handling. The data is valid only while this message
    // is being handled.
    if (app && pCopyDataStruct && pCopyDataStruct->dwData == COPYDATA_QUERY_ANSWER)
        return app->OnSignAnswer(pCopyDataStruct->lpData, pCopyDataStruct->cbData);
    return static_cast<BOOL>(Default());
}
