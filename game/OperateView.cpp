/*
 * Paints a skinned bar and turns clicks on its buttons into commands for the main window. LoadSkin
 * fetches the bitmaps and colour that OnEraseBkgnd draws with, and OnSize asks the layout function
 * for new button positions.
 */
#include "game/OperateView.h"

#include "afx/AfxBitmapDC.h"
#include "afx/AfxDrawing.h"
#include "afx/AfxWinApp.h"
#include "framework/GameApp.h"
#include "framework/SkinLibrary.h"
#include "framework/SkinManager.h"
#include "game/OperateLayout.h"
#include "resources/resource.h"

namespace {
const COLORREF kDefaultTableColor = 0x4000;
const COLORREF kCornerKey = RGB(255, 0, 255);
const int kCornerInset = 5;

// In the order of the OPERATE_ indexes, because RecalcLayout pairs entry i with layout.x[i].
const int kButtonIds[OPERATE_BUTTONS] = {IDC_OPERATE_RULES, IDC_OPERATE_SETTINGS, IDC_OPERATE_SPARE, IDC_OPERATE_EXIT};

BOOL IsButtonId(UINT id)
{
    for (int button : kButtonIds) {
        if (id == static_cast<UINT>(button))
            return TRUE;
    }
    return FALSE;
}
} // namespace

IMPLEMENT_DYNCREATE(COperateView, CGameFormView)

BEGIN_MESSAGE_MAP(COperateView, CGameFormView)
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
END_MESSAGE_MAP()

COperateView::COperateView() : CGameFormView(IDD_OPERATE_VIEW), m_crBack(kDefaultTableColor) {}

void COperateView::LoadSkin()
{
    CSkinLibrary& skins = GetSkinLibrary();
    m_hTile = skins.GetBitmap("OperateBK");
    m_hCorner = skins.GetBitmap("CornerRightTop");
    CGameApp* app = GetApp();
    CSkinManager* manager = app ? app->GetSkinManager() : nullptr;
    m_crBack = manager ? manager->GetColor("CommColors", "TableColor", kDefaultTableColor) : kDefaultTableColor;
    // The skin may be loaded before the window is created; then there is nothing to repaint yet.
    if (m_hWnd)
        Invalidate();
}

BOOL COperateView::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    // A real click carries its button's handle in lParam. The command sent on below has 0 there,
    // so if it is routed back here it fails this test and goes to the base class instead of being
    // sent again.
    const BOOL click = lParam && HIWORD(wParam) == BN_CLICKED && reinterpret_cast<HWND>(lParam) == ::GetDlgItem(m_hWnd, id);
    if (!click || !IsButtonId(id))
        return CGameFormView::OnCommand(wParam, lParam);
    CWnd* main = AfxGetMainWnd();
    if (id != IDC_OPERATE_SPARE && main && main != this)
        main->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); // the exit may end this pane: nothing after it
    return TRUE;
}

void COperateView::RecalcLayout(int cx, int cy)
{
    const OperateLayout layout = LayoutOperateButtons(cx, cy);
    for (int i = 0; i < OPERATE_BUTTONS; ++i) {
        if (HWND button = ::GetDlgItem(m_hWnd, kButtonIds[i]))
            ::MoveWindow(button, layout.x[i], layout.y, OPERATE_BUTTON_WIDTH, OPERATE_BUTTON_HEIGHT, TRUE);
    }
}

BOOL COperateView::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    TileBitmap(pDC, &client, m_hTile, m_crBack);
    BITMAP corner = {};
    if (m_hCorner && ::GetObjectA(m_hCorner, sizeof corner, &corner) && corner.bmWidth > 0) {
        CBitmapDC source;
        // The corner starts 5 pixels from the right edge, so at most its first 5 columns show;
        // pixels in the key colour are left out.
        if (source.Select(pDC->m_hDC, m_hCorner))
            TransparentBlit(pDC->m_hDC, client.right - kCornerInset, client.top, corner.bmWidth, corner.bmHeight, source.m_hDC, 0, 0, kCornerKey);
    }
    return TRUE;
}

void COperateView::OnSize(UINT nType, int cx, int cy)
{
    CGameFormView::OnSize(nType, cx, cy);
    // The corner hangs on the right edge, so the whole background is redrawn, or a widened pane
    // would keep the old corner.
    Invalidate();
    // A size message can arrive before the form's controls exist; the exit button's presence
    // stands for theirs.
    if (cx != 0 && ::GetDlgItem(m_hWnd, IDC_OPERATE_EXIT))
        RecalcLayout(cx, cy);
}
