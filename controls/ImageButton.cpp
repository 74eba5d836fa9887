/*
 * Draws an owner-drawn button from a few state flags and keeps those flags current from window
 * messages. Subclassing records the original button type and then forces owner drawing, so check
 * and default states live in members rather than in the window. Mouse, focus and activation
 * messages turn m_hover on or off, setters change icons and colours, and both ask for a repaint.
 * DrawItem then derives the pressed, focused and disabled flags and runs background, border, icon
 * and caption in that order. The tooltip is created on demand once the window exists.
 */
#include "controls/ImageButton.h"

#include "afx/AfxBitmapDC.h"
#include "afx/AfxWinApp.h"
#include "controls/ImageButtonPaint.h"

#include <initializer_list>

IMPLEMENT_DYNAMIC(CImageButton, CButton)

BEGIN_MESSAGE_MAP(CImageButton, CButton)
    ON_WM_KILLFOCUS()
    ON_WM_MOUSEMOVE()
    ON_WM_SYSCOLORCHANGE()
    ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
    ON_WM_ACTIVATE()
    ON_WM_ENABLE()
    ON_WM_CANCELMODE()
    ON_WM_GETDLGCODE()
    ON_WM_CTLCOLOR_REFLECT()
    ON_MESSAGE(BM_SETSTYLE, OnSetStyle)
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_MESSAGE(BM_SETCHECK, OnSetCheck)
    ON_MESSAGE(BM_GETCHECK, OnGetCheck)
END_MESSAGE_MAP()

namespace {
const DWORD kTypeBits = 0x1F; // the button type in the style's low bits
const int kTipWidth = 400;
const UINT_PTR kToolId = 1;

// Icon sizes are taken from the hot spot, which icons have in their centre.
BOOL ReadIconSize(HICON icon, int& width, int& height)
{
    // GetIconInfo hands out copies of both bitmaps that the caller must delete, hence the cleanup
    // below. A hot spot at (16, 16) gives a size of 32 x 32.
    ICONINFO info;
    if (!::GetIconInfo(icon, &info))
        return FALSE;
    width = static_cast<int>(info.xHotspot) * 2;
    height = static_cast<int>(info.yHotspot) * 2;
    if (info.hbmColor)
        ::DeleteObject(info.hbmColor);
    if (info.hbmMask)
        ::DeleteObject(info.hbmMask);
    return TRUE;
}

HICON LoadIconResource(UINT nId)
{
    LPCSTR name = MAKEINTRESOURCEA(nId);
    HINSTANCE module = AfxGetResourceHandle();
    // When the resource module lacks the icon, it is loaded from the program's own instance
    // instead.
    if (!::FindResourceA(module, name, reinterpret_cast<LPCSTR>(RT_GROUP_ICON)))
        module = AfxGetInstanceHandle();
    return static_cast<HICON>(::LoadImageA(module, name, IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR));
}

void DrawLine(CDC& dc, int colorIndex, POINT from, POINT via, POINT to)
{
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, ::GetSysColor(colorIndex));
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(from);
    dc.LineTo(via);
    dc.LineTo(to);
    // The pen must leave the DC before its destructor deletes it.
    dc.SelectObject(old);
}

void FrameWith(CDC& dc, const CRect& rect, COLORREF colour)
{
    CBrush brush;
    brush.CreateSolidBrush(colour);
    dc.FrameRect(&rect, &brush);
}

// Pixels of the colour bitmap that are not pure black become their grey.
void PaintGrey(HDC source, HDC target, int width, int height)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF colour = ::GetPixel(source, x, y);
            if (colour == 0)
                continue;
            const BYTE grey = ImageButtonPaint::GreyLevel(colour);
            ::SetPixel(target, x, y, RGB(grey, grey, grey));
        }
}

HICON GreyIconFrom(const ICONINFO& info, HDC screen)
{
    BITMAP bm;
    // A purely monochrome icon has no colour bitmap, so no grey copy is made for it.
    if (!info.hbmColor || !::GetObjectA(info.hbmColor, sizeof bm, &bm))
        return nullptr;
    const int width = static_cast<int>(info.xHotspot) * 2;
    const int height = static_cast<int>(info.yHotspot) * 2;
    HBITMAP grey = ::CreateBitmap(width, height, bm.bmPlanes, bm.bmBitsPixel, nullptr);
    BOOL painted = FALSE;
    {
        // The inner block ends the lives of both DCs before the grey bitmap goes to
        // CreateIconIndirect.
        CBitmapDC source, target;
        painted = source.Select(screen, info.hbmColor) && target.Select(screen, grey);
        if (painted)
            PaintGrey(source.m_hDC, target.m_hDC, width, height);
    }
    HICON icon = nullptr;
    if (painted) {
        // The original mask keeps the icon's transparent shape. CreateIconIndirect copies both
        // bitmaps, so the grey one is deleted here and the mask stays with the caller.
        ICONINFO made = {TRUE, 0, 0, info.hbmMask, grey};
        icon = ::CreateIconIndirect(&made);
    }
    if (grey)
        ::DeleteObject(grey);
    return icon;
}
} // namespace

CImageButton::CImageButton()
{
    SetPressedStyle(BTNPRESS_DIAGONAL, FALSE);
    SetDefaultColors(FALSE);
}

CImageButton::~CImageButton()
{
    FreeIcons();
    if (m_tooltip.m_hWnd)
        m_tooltip.DestroyWindow();
}

// ---- setters

int CImageButton::SetIconIds(UINT nHotId, int nNormalId)
{
    HICON hot = LoadIconResource(nHotId);
    HICON normal = nullptr;
    // The special id is turned into the marker handle that SetIcon recognises; it is not looked up
    // as a resource.
    if (nNormalId == BTN_AUTO_GRAY_ID)
        normal = BTN_AUTO_GRAY;
    else if (nNormalId != 0)
        normal = LoadIconResource(static_cast<UINT>(nNormalId));
    return SetIcon(hot, normal);
}

int CImageButton::SetIcon(HICON hHot, HICON hNormal)
{
    // The old icons are destroyed first, so the new handles must not be ones the button already
    // holds.
    FreeIcons();
    // The marker is not a real icon and must be replaced before it is stored, or FreeIcons would
    // try to destroy it. Without a hot icon it simply becomes null.
    const bool grey = hNormal == BTN_AUTO_GRAY && hHot;
    if (hNormal == BTN_AUTO_GRAY)
        hNormal = grey ? CreateGrayscaleIcon(hHot) : nullptr;
    m_hotIcon.hIcon = hHot;
    m_normalIcon.hIcon = hNormal;
    BOOL ok = !hHot || ReadIconSize(hHot, m_hotIcon.width, m_hotIcon.height);
    // A grey copy that could not be made fails like an unreadable icon.
    if (ok && (hNormal || grey))
        ok = hNormal && ReadIconSize(hNormal, m_normalIcon.width, m_normalIcon.height);
    // One unreadable icon discards both, leaving the button with no icon rather than half a pair.
    if (!ok)
        FreeIcons();
    Repaint();
    return ok ? BTNRESULT_OK : BTNRESULT_INVALID_ICON;
}

int CImageButton::SetFlat(BOOL bFlat, BOOL bRepaint)
{
    m_flat = bFlat;
    if (bRepaint)
        Repaint();
    return BTNRESULT_OK;
}

int CImageButton::SetPressedStyle(BYTE byStyle, BOOL bRepaint)
{
    switch (byStyle) {
    case BTNPRESS_DIAGONAL:
        m_pressedShift = CPoint(1, 1);
        break;
    case BTNPRESS_DOWN:
        m_pressedShift = CPoint(0, 2);
        break;
    default:
        // An unknown style leaves the current shift in place and causes no repaint.
        return BTNRESULT_INVALID_PRESSED;
    }
    if (bRepaint)
        Repaint();
    return BTNRESULT_OK;
}

int CImageButton::SetCheck(BOOL bChecked, BOOL bRepaint)
{
    // Outside check-box mode the call changes nothing but still answers BTNRESULT_OK.
    if (m_checkBox) {
        m_checked = bChecked != FALSE;
        if (bRepaint)
            Repaint();
    }
    return BTNRESULT_OK;
}

int CImageButton::SetDefaultColors(BOOL bRepaint)
{
    // Even indexes are backgrounds and odd ones captions, so a new colour index has to keep this
    // alternation.
    for (int i = 0; i < BTNCOLOR_COUNT; ++i)
        m_colors[i] = ::GetSysColor(i % 2 == 0 ? COLOR_BTNFACE : COLOR_BTNTEXT);
    if (bRepaint)
        Repaint();
    return BTNRESULT_OK;
}

int CImageButton::SetColor(BYTE byIndex, COLORREF crColor, BOOL bRepaint)
{
    // The index is an unsigned byte, so the upper bound is the only one to test.
    if (byIndex >= BTNCOLOR_COUNT)
        return BTNRESULT_INVALID_INDEX;
    m_colors[byIndex] = crColor;
    if (bRepaint)
        Repaint();
    return BTNRESULT_OK;
}

int CImageButton::OffsetColor(BYTE byIndex, short shShade, BOOL bRepaint)
{
    if (byIndex >= BTNCOLOR_COUNT)
        return BTNRESULT_INVALID_INDEX;
    if (shShade < -255 || shShade > 255)
        return BTNRESULT_BAD_SHADE;
    m_colors[byIndex] = ImageButtonPaint::ShadeColor(m_colors[byIndex], shShade);
    if (bRepaint)
        Repaint();
    return BTNRESULT_OK;
}

void CImageButton::SetTooltipText(LPCSTR lpszText, BOOL bActivate)
{
    if (!lpszText)
        return;
    // The tooltip needs the button's window; before that exists the text is not kept and the call
    // has no effect.
    InitToolTip();
    if (!m_tooltip.m_hWnd)
        return;
    // The tool is added once, with the client rectangle of that moment; later calls replace only
    // its text and active state.
    if (m_tooltip.GetToolCount() == 0) {
        CRect client;
        GetClientRect(&client);
        m_tooltip.AddTool(this, lpszText, &client, kToolId);
    }
    m_tooltip.UpdateTipText(lpszText, this, kToolId);
    m_tooltip.Activate(bActivate);
}

HICON CImageButton::CreateGrayscaleIcon(HICON hIcon)
{
    ICONINFO info;
    // The bitmaps from GetIconInfo belong to this function and are deleted whether or not the grey
    // copy succeeds. The returned icon belongs to the caller.
    if (!hIcon || !::GetIconInfo(hIcon, &info))
        return nullptr;
    HDC screen = ::GetDC(nullptr);
    HICON grey = screen ? GreyIconFrom(info, screen) : nullptr;
    if (screen)
        ::ReleaseDC(nullptr, screen);
    if (info.hbmColor)
        ::DeleteObject(info.hbmColor);
    if (info.hbmMask)
        ::DeleteObject(info.hbmMask);
    return grey;
}

// ---- overrides

void CImageButton::PreSubclassWindow()
{
    // The type must be read before ModifyStyle overwrites it with BS_OWNERDRAW; afterwards only
    // m_checkBox and m_defaultButton remember it. Types other than the two check boxes act as
    // plain push buttons.
    const DWORD type = GetStyle() & kTypeBits;
    m_checkBox = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX;
    if (type == BS_DEFPUSHBUTTON)
        m_defaultButton = TRUE;
    ModifyStyle(kTypeBits, BS_OWNERDRAW, SWP_FRAMECHANGED);
    CButton::PreSubclassWindow();
}

BOOL CImageButton::PreTranslateMessage(MSG* pMsg)
{
    // Creating the tooltip here lets it appear with the first message after the window exists, and
    // it has to see mouse messages to time its display.
    InitToolTip();
    if (m_tooltip.m_hWnd)
        m_tooltip.RelayEvent(pMsg);
    // A double click is two clicks.
    if (pMsg->message == WM_LBUTTONDBLCLK)
        pMsg->message = WM_LBUTTONDOWN;
    return CButton::PreTranslateMessage(pMsg);
}

void CImageButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    const UINT state = lpDrawItemStruct->itemState;
    // A checked check box is painted as pressed even when the mouse is up.
    m_pressed = (state & ODS_SELECTED) != 0 || (m_checkBox && m_checked);
    m_focused = (state & ODS_FOCUS) != 0;
    m_disabled = (state & ODS_DISABLED) != 0;

    afx::CBorrowedDC dc(lpDrawItemStruct->hDC);
    CRect rect(lpDrawItemStruct->rcItem);
    dc.SetBkMode(TRANSPARENT);
    // The black frame takes one pixel on each side, so background and border use the shrunken
    // rectangle while icon and caption still work from the full item.
    if (!m_flat && (m_focused || m_defaultButton)) {
        FrameWith(dc, rect, RGB(0, 0, 0));
        rect.DeflateRect(1, 1);
    }
    OnDrawBackground(&dc, &rect);
    DrawBorder(dc, rect);

    CString text;
    GetWindowText(text);
    // DrawIcon passes this rectangle to PlaceImage and DrawText uses it afterwards, so the icon
    // must come first for the caption to respect its place.
    CRect caption(lpDrawItemStruct->rcItem);
    if (m_hotIcon.hIcon)
        DrawIcon(&dc, !text.IsEmpty(), &lpDrawItemStruct->rcItem, &caption, m_pressed, m_disabled);
    if (!text.IsEmpty())
        DrawText(&dc, text, &lpDrawItemStruct->rcItem, &caption, m_pressed, m_disabled);
    // A focused button outside the flat look has already lost one pixel to the frame, so with the
    // base hooks the focus rectangle lies four pixels inside the item.
    if (!m_flat && m_focused) {
        CRect focus(rect);
        focus.DeflateRect(3, 3);
        ::DrawFocusRect(dc, &focus);
    }
}

// ---- painting hooks

int CImageButton::OnDrawBackground(CDC* pDC, CRect* pRect)
{
    // Hover and press win over focus, and focus wins over the normal colour.
    int index = BTNCOLOR_BK_NORMAL;
    if (m_hover || m_pressed)
        index = BTNCOLOR_BK_HOT;
    else if (m_focused)
        index = BTNCOLOR_BK_FOCUS;
    CBrush brush;
    brush.CreateSolidBrush(m_colors[index]);
    pDC->FillRect(pRect, &brush);
    return 0;
}

// Draws nothing by itself; a derived class can override it to frame the flat look, where
// DrawBorder calls it only while pressed or hovered.
int CImageButton::OnDrawBorder(CDC*, CRect*) { return 0; }

void CImageButton::DrawBorder(CDC& dc, CRect& rect)
{
    if (m_flat) {
        if (m_pressed || m_hover)
            OnDrawBorder(&dc, &rect);
    } else if (m_pressed) {
        FrameWith(dc, rect, ::GetSysColor(COLOR_BTNSHADOW));
    } else {
        Draw3dLines(dc, rect);
    }
}

void CImageButton::Draw3dLines(CDC& dc, const CRect& r)
{
    // LineTo leaves out its end point, so the ends lie one pixel beyond the edge. For a rectangle
    // from 0 to 10 the top line covers x 0 to 9. The shadow lines come later and take over the
    // shared bottom-left and top-right corners.
    DrawLine(dc, COLOR_BTNHIGHLIGHT, {r.left, r.bottom - 1}, {r.left, r.top}, {r.right, r.top});
    DrawLine(dc, COLOR_3DLIGHT, {r.left + 1, r.bottom - 1}, {r.left + 1, r.top + 1}, {r.right, r.top + 1});
    DrawLine(dc, COLOR_3DDKSHADOW, {r.left, r.bottom - 1}, {r.right - 1, r.bottom - 1}, {r.right - 1, r.top - 1});
    DrawLine(dc, COLOR_BTNSHADOW, {r.left + 1, r.bottom - 2}, {r.right - 2, r.bottom - 2}, {r.right - 2, r.top});
}

void CImageButton::DrawIcon(CDC* pDC, BOOL bHasCaption, RECT* rpItem, CRect* rpCaption, BOOL bPressed, BOOL bDisabled)
{
    // In check-box mode the hot icon shows the pressed or checked state, so hovering does not
    // select it.
    const bool hot = m_checkBox ? bPressed != FALSE : (bPressed || m_hover);
    const CIconSlot& icon = hot || !m_normalIcon.hIcon ? m_hotIcon : m_normalIcon;
    CPoint at = ImageButtonPaint::PlaceImage(CRect(*rpItem), CSize(icon.width, icon.height), m_imageMargin,
        bHasCaption, *rpCaption);
    // A checked box stays pressed for as long as it is checked, so neither its icon nor, in
    // DrawText, its caption is shifted.
    if (bPressed && !m_checkBox)
        at.Offset(m_pressedShift.x, m_pressedShift.y);
    ::DrawStateA(pDC->m_hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(icon.hIcon), 0, at.x, at.y, icon.width,
        icon.height, DST_ICON | (bDisabled ? DSS_DISABLED : DSS_NORMAL));
}

void CImageButton::DrawText(CDC* pDC, LPCSTR lpszText, RECT*, CRect* rpCaption, BOOL bPressed, BOOL bDisabled)
{
    if (bPressed && !m_checkBox)
        rpCaption->OffsetRect(m_pressedShift.x, m_pressedShift.y);
    // DT_CALCRECT draws nothing and overwrites the rectangle it gets, so a copy is measured and
    // its size then centred in the caption area.
    CRect measured(*rpCaption);
    pDC->DrawText(lpszText, -1, &measured, DT_WORDBREAK | DT_CENTER | DT_CALCRECT);
    *rpCaption = ImageButtonPaint::CentreText(*rpCaption, measured.Size());
    pDC->SetBkMode(TRANSPARENT);
    const UINT flags = DT_WORDBREAK | DT_CENTER;
    if (bDisabled) {
        // The highlight copy, one pixel right and down, must be drawn before the shadow-coloured
        // text to give the embossed look. The button's own colours are not used here.
        CRect raised(*rpCaption);
        raised.OffsetRect(1, 1);
        pDC->SetTextColor(::GetSysColor(COLOR_BTNHIGHLIGHT));
        pDC->DrawText(lpszText, -1, &raised, flags);
        pDC->SetTextColor(::GetSysColor(COLOR_BTNSHADOW));
        pDC->DrawText(lpszText, -1, rpCaption, flags);
        return;
    }
    const bool hot = m_hover || bPressed;
    pDC->SetTextColor(m_colors[hot ? BTNCOLOR_FG_HOT : BTNCOLOR_FG_NORMAL]);
    pDC->SetBkColor(m_colors[hot ? BTNCOLOR_BK_HOT : BTNCOLOR_BK_NORMAL]);
    pDC->DrawText(lpszText, -1, rpCaption, flags);
}

// ---- messages

void CImageButton::OnKillFocus(CWnd*)
{
    Default();
    CancelHover();
}

void CImageButton::OnMouseMove(UINT nFlags, CPoint point)
{
    Default();
    CPoint screen(point);
    ClientToScreen(&screen);
    // WindowFromPoint wants screen coordinates. The test matters under mouse capture, when moves
    // keep arriving although the pointer has left the button.
    const HWND under = ::WindowFromPoint(screen);
    // A drag that enters with the left button held does not start the hover, and outside the flat
    // look there is no hover at all.
    if (((nFlags & MK_LBUTTON) && !m_hover) || !m_flat)
        return;
    if (under != m_hWnd) {
        CancelHover();
        return;
    }
    // Further moves inside the button stop here, avoiding a repaint and a new tracking request for
    // each one.
    if (m_hover)
        return;
    m_hover = TRUE;
    Repaint();
    // A leave request is used up once WM_MOUSELEAVE arrives, so it is made anew each time the
    // hover begins.
    TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&track);
}

void CImageButton::OnSysColorChange()
{
    Default();
    // This resets all six colours, so colours set through SetColor or OffsetColor have to be set
    // again after a system colour change.
    SetDefaultColors(TRUE);
}

BOOL CImageButton::OnClicked()
{
    SetFocus();
    if (m_checkBox) {
        // An owner-drawn button keeps no check state in the system, so the toggle happens here.
        m_checked = !m_checked;
        Repaint();
    }
    // FALSE lets the parent receive the click notification as well.
    return FALSE;
}

void CImageButton::OnActivate(UINT nState, CWnd*, BOOL)
{
    Default();
    if (nState == WA_INACTIVE)
        CancelHover();
}

void CImageButton::OnEnable(BOOL bEnable)
{
    Default();
    if (bEnable)
        return;
    // A disabled window should not keep the keyboard focus. When the search finds no other tab
    // stop it returns this button or nothing, and the parent takes the focus.
    if (CWnd* parent = GetParent()) {
        CWnd* next = parent->GetNextDlgTabItem(this);
        if (next && next->m_hWnd != m_hWnd)
            next->SetFocus();
        else
            parent->SetFocus();
    }
    CancelHover();
}

void CImageButton::OnCancelMode()
{
    Default();
    CancelHover();
}

UINT CImageButton::OnGetDlgCode()
{
    // The owner-draw style no longer tells a dialog whether this is the default button, so the
    // answer comes from m_defaultButton.
    const UINT code = static_cast<UINT>(Default());
    return code | (m_defaultButton ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

// DrawItem fills the background itself, so the hollow brush keeps the system from painting one
// first.
HBRUSH CImageButton::CtlColor(CDC*, UINT) { return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH)); }

LRESULT CImageButton::OnSetStyle(WPARAM wParam, LPARAM lParam)
{
    // Dialogs send this message to move the default button, so the request is recorded before the
    // style is replaced. Clearing 0x14 and setting 0x0B turns any type bits into BS_OWNERDRAW:
    // 0x01 becomes 0x0B.
    const DWORD type = static_cast<DWORD>(wParam) & kTypeBits;
    if (type == BS_DEFPUSHBUTTON)
        m_defaultButton = TRUE;
    else if (type == BS_PUSHBUTTON)
        m_defaultButton = FALSE;
    // Whatever is asked, the window stays owner-drawn.
    return DefWindowProc(BM_SETSTYLE, (wParam & ~static_cast<WPARAM>(0x14)) | 0x0B, lParam);
}

LRESULT CImageButton::OnMouseLeave(WPARAM, LPARAM)
{
    CancelHover();
    return 0;
}

LRESULT CImageButton::OnSetCheck(WPARAM wParam, LPARAM)
{
    // There are just two states, so an indeterminate request counts as checked.
    SetCheck(wParam == BST_CHECKED || wParam == BST_INDETERMINATE, TRUE);
    return 0;
}

LRESULT CImageButton::OnGetCheck(WPARAM, LPARAM) { return m_checked; }

// ---- helpers

void CImageButton::CancelHover()
{
    // Repaints only if the hover was on, so the several handlers that call this cause no needless
    // redraw.
    if (m_flat && m_hover) {
        m_hover = FALSE;
        Repaint();
    }
}

void CImageButton::Repaint()
{
    // Setters may run before the window is created; the new state then shows at the first paint.
    if (m_hWnd)
        InvalidateRect(nullptr, TRUE);
}

void CImageButton::FreeIcons()
{
    for (CIconSlot* slot : {&m_hotIcon, &m_normalIcon}) {
        // Resetting the slot after destroying its icon makes a second call harmless, as when the
        // destructor follows a failed SetIcon.
        if (slot->hIcon)
            ::DestroyIcon(slot->hIcon);
        *slot = CIconSlot();
    }
}

void CImageButton::InitToolTip()
{
    // Repeated calls are cheap once the tooltip exists, and a call that came too early or failed
    // is retried by the next one.
    if (m_tooltip.m_hWnd || !m_hWnd || !m_tooltip.Create(this))
        return;
    m_tooltip.SetMaxTipWidth(kTipWidth);
    // The tooltip starts inactive, so nothing pops up until SetTooltipText supplies a text and
    // activates it.
    m_tooltip.Activate(FALSE);
}
