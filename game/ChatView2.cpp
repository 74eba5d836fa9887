/*
 * Paints the form's whole client area white and reports the background as erased, so Windows does
 * no erasing of its own.
 */
#include "game/ChatView2.h"

#include "resources/resource.h"

IMPLEMENT_DYNCREATE(CChatView2, CGameFormView)

BEGIN_MESSAGE_MAP(CChatView2, CGameFormView)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CChatView2::CChatView2() : CGameFormView(IDD_CHAT_STANDBY) {}

BOOL CChatView2::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, RGB(255, 255, 255));
    return TRUE;
}
