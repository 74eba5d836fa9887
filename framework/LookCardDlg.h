// CLookCardDlg: the sliding pop-up (template 148) in which another player
// asks to see the user's cards: his portrait and name and the links "agree"
// and "refuse". A click posts the answer to the receiving window; a pop-up
// that slides away by itself answers nothing.
#pragma once

#include "controls/LinkStatic.h"
#include "controls/ToastDlg.h"

class CLookCardDlg : public CToastDlg {
public:
    explicit CLookCardDlg(CWnd* pReceiver);

    void SetUserId(int nUserId) { m_nUserId = nUserId; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void SetPortrait();
    void Answer(BOOL bAgree);

    afx_msg void OnAgree();
    afx_msg void OnRefuse();
    DECLARE_MESSAGE_MAP()

    HWND m_hReceiver; // the receiving window's handle: it may go before the pop-up
    CBitmap m_bmpDefault; // bitmap resource 162
    int m_nUserId = 0;
    CLinkStatic m_name;
    CLinkStatic m_refuse;
    CLinkStatic m_agree;

private:
    CBitmap m_bmpPortrait; // the requester's own, while shown
    BOOL m_bAnswered = FALSE; // one answer, even when both links are clicked
};
