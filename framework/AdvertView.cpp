/*
 * Shows adverts in a browser that fills the pane. OnInitialUpdate creates the browser and sets its
 * URL filter; afterwards two messages bring addresses as heap text, which NavigateToHeapText
 * opens.
 */
#include "framework/AdvertView.h"

#include "framework/GameMessages.h"
#include "framework/HallFiles.h"
#include "framework/SharedValues.h"
#include "resources/resource.h"

IMPLEMENT_DYNCREATE(CAdvertView, CGameFormView)

BEGIN_MESSAGE_MAP(CAdvertView, CGameFormView)
    ON_WM_SIZE()
    ON_WM_CREATE()
    ON_MESSAGE(WM_GAME_ENTERED, OnGameEntered)
    ON_MESSAGE(WM_GAME_ADVERT_TEXT, OnAdvertText)
END_MESSAGE_MAP()

CAdvertView::CAdvertView() : CGameFormView(IDD_ADVERT_PANE) {}

void CAdvertView::DoDataExchange(CDataExchange* pDX) { CGameFormView::DoDataExchange(pDX); }

void CAdvertView::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    // Without a browser engine there is no browser; the pane lives on without it.
    m_browser.CreateFromStatic(IDC_ADVERT_BROWSER, this);
    m_browser.EnableUrlFilter(TRUE);
    m_browser.SetWhitelistKey(GetSharedValues().whitelistKey, SHARED_KEY_TABLE_SIZE);
    m_browser.SetWhitelistFile(GetAdvertDomainFile());
}

// Takes ownership of the text, which the sender must allocate with new char[]. It is copied and
// freed before the checks, so it does not leak when there is no browser or the address is empty.
void CAdvertView::NavigateToHeapText(WPARAM wParam)
{
    char* heapText = reinterpret_cast<char*>(wParam);
    const CString url(heapText);
    delete[] heapText;
    if (m_browser.GetSafeHwnd() && !url.IsEmpty())
        m_browser.Navigate(url);
}

void CAdvertView::OnSize(UINT, int cx, int cy)
{
    // Sizes can arrive before OnInitialUpdate has made the browser, hence the check.
    if (m_browser.GetSafeHwnd())
        m_browser.MoveWindow(0, 0, cx, cy);
}

int CAdvertView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return CFormView::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

LRESULT CAdvertView::OnGameEntered(WPARAM wParam, LPARAM)
{
    NavigateToHeapText(wParam);
    return 0;
}

LRESULT CAdvertView::OnAdvertText(WPARAM wParam, LPARAM)
{
    NavigateToHeapText(wParam);
    return 0;
}
