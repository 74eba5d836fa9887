// What the game's modal and modeless message boxes share (template 143): the
// icon and Cancel rule of the style, the message and button captions, the
// countdown in the corner that presses a button by itself, the growth for a
// long message, the single centred button, Enter and Space as OK wherever
// the focus is, and the sound on opening. The creator fills the public
// fields before the box is made.
#pragma once

#include "afx/AfxWin.h"
#include "framework/GameMsgBoxRules.h"

class CGameMsgBoxBase : public CDialog {
public:
    CGameMsgBoxBase() = default;
    CGameMsgBoxBase(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd) {}

    CString m_strOK;      // button 1's caption when not empty
    CString m_strCancel;  // button 2's caption when not empty
    CString m_strMessage;
    BOOL m_bFocusOK = FALSE;
    BOOL m_bSingleButton = FALSE;
    int m_nExtraHeight = 0; // pixels; measured from the text when both extras are 0
    int m_nExtraWidth = 0;
    int m_nCountdown = MSGBOX_DEFAULT_COUNTDOWN; // seconds; what is left once the box ended
    COLORREF m_crText = 0;
    int m_nStyle = 0;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    virtual void DisableCancel();
    virtual void MeasureText();
    virtual void ApplyExtraHeight();
    virtual void ApplyExtraWidth();
    virtual void CenterSingleButton();

    BOOL OnInitDialog() override;
    void KillCountdown();

    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

    UINT_PTR m_nTimerId = 0;

private:
    GameMsgBoxLayout ReadLayout() const;
    void WriteLayout(const GameMsgBoxLayout& layout);
    CRect ItemRect(int nID) const;
    void MoveItem(int nID, const CRect& rect);
};
