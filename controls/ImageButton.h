// CImageButton: the owner-drawn push button of the client. It draws an icon
// pair and its caption with a flat look that lights up under the mouse, can
// toggle like a check box, shows a tooltip and takes six colours. It owns its
// icons. Whether created by code or bound to a template's button, it turns the
// window into an owner-drawn button when it is subclassed.
#pragma once

#include "afx/AfxButton.h"
#include "afx/AfxToolTipCtrl.h"

// Colour indexes.
enum {
    BTNCOLOR_BK_HOT = 0,    // background while hovered or pressed
    BTNCOLOR_FG_HOT = 1,    // caption while hovered or pressed
    BTNCOLOR_BK_NORMAL = 2, // background otherwise
    BTNCOLOR_FG_NORMAL = 3, // caption otherwise
    BTNCOLOR_BK_FOCUS = 4,  // background when focused, neither hovered nor pressed
    BTNCOLOR_FG_FOCUS = 5,  // kept; nothing draws with it
    BTNCOLOR_COUNT = 6,
};

// Pressed styles: where the icon and caption move while pressed.
enum {
    BTNPRESS_DIAGONAL = 0, // by (1, 1)
    BTNPRESS_DOWN = 1,     // by (0, 2)
};

// What the setters answer.
enum {
    BTNRESULT_OK = 0,
    BTNRESULT_INVALID_ICON = 1,    // GetIconInfo failed for an icon
    BTNRESULT_INVALID_INDEX = 3,   // a colour index above 5
    BTNRESULT_BAD_SHADE = 5,       // a shade outside -255..255
    BTNRESULT_INVALID_PRESSED = 6, // an unknown pressed style
};

// As the normal icon: a grey copy of the hot one (SetIconIds takes the id -2).
#define BTN_AUTO_GRAY_ID (-2)
#define BTN_AUTO_GRAY (reinterpret_cast<HICON>(static_cast<INT_PTR>(BTN_AUTO_GRAY_ID)))

class CImageButton : public CButton {
    DECLARE_DYNAMIC(CImageButton)
public:
    CImageButton();
    ~CImageButton() override;

    // The hot icon from the resource module that holds it; the normal one
    // likewise, none for 0, a grey copy for BTN_AUTO_GRAY_ID.
    int SetIconIds(UINT nHotId, int nNormalId);
    // Takes both icons; a null normal icon means the hot one in every state.
    // On failure both are released.
    int SetIcon(HICON hHot, HICON hNormal);
    int SetFlat(BOOL bFlat, BOOL bRepaint = TRUE);
    int SetPressedStyle(BYTE byStyle, BOOL bRepaint = TRUE);
    // In check-box mode only.
    int SetCheck(BOOL bChecked, BOOL bRepaint = TRUE);
    BOOL GetCheck() const { return m_checked; }
    int SetDefaultColors(BOOL bRepaint = TRUE);
    int SetColor(BYTE byIndex, COLORREF crColor, BOOL bRepaint = TRUE);
    // Brightens (shade > 0) or darkens one colour, keeping its hue.
    int OffsetColor(BYTE byIndex, short shShade, BOOL bRepaint = TRUE);
    // NULL does nothing; else sets the tip and (de)activates the tooltip.
    void SetTooltipText(LPCSTR lpszText, BOOL bActivate = TRUE);

    // A grey copy of the icon with its mask, or NULL; pure black stays black.
    static HICON CreateGrayscaleIcon(HICON hIcon);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    void PreSubclassWindow() override;

    // Hooks of the painting, in DrawItem's order.
    virtual int OnDrawBackground(CDC* pDC, CRect* pRect);
    virtual int OnDrawBorder(CDC* pDC, CRect* pRect);
    virtual void DrawIcon(CDC* pDC, BOOL bHasCaption, RECT* rpItem, CRect* rpCaption, BOOL bPressed, BOOL bDisabled);
    virtual void DrawText(CDC* pDC, LPCSTR lpszText, RECT* rpItem, CRect* rpCaption, BOOL bPressed, BOOL bDisabled);

    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnSysColorChange();
    afx_msg BOOL OnClicked();
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg void OnEnable(BOOL bEnable);
    afx_msg void OnCancelMode();
    afx_msg UINT OnGetDlgCode();
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    afx_msg LRESULT OnSetStyle(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetCheck(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetCheck(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    struct CIconSlot {
        HICON hIcon = nullptr;
        int width = 0;
        int height = 0;
    };

    void CancelHover();
    void Repaint();
    void FreeIcons();
    void InitToolTip();
    void DrawBorder(CDC& dc, CRect& rect);
    void Draw3dLines(CDC& dc, const CRect& rect);

    int m_imageMargin = 3;
    CPoint m_pressedShift;
    BOOL m_flat = TRUE;
    BOOL m_hover = FALSE;
    BOOL m_pressed = FALSE;
    BOOL m_focused = FALSE;
    BOOL m_disabled = FALSE;
    BOOL m_defaultButton = FALSE;
    BOOL m_checkBox = FALSE;
    COLORREF m_colors[BTNCOLOR_COUNT] = {};
    CToolTipCtrl m_tooltip;
    BOOL m_checked = FALSE;
    CIconSlot m_hotIcon;
    CIconSlot m_normalIcon;
};
