// CCommDlg: the wait dialog of the communication thread (template 142). A
// borderless, disabled pop-up with a text and a running colour band that
// shows what the client waits for; it hides itself after the seconds a text
// asks for. Its background and band colours come from the current skin.
// Enter and Esc never close it. It takes the hall's answers to sign queries
// while the UI thread waits for them.
#pragma once

#include "afx/AfxWin.h"
#include "controls/ColorBandCtrl.h"

class CCommDlg : public CDialog {
public:
    enum { TIMER_AUTO_HIDE = 100 };

    CCommDlg() = default;

    // Shows the text; with seconds not 0 the dialog hides itself after them
    // (a running auto-hide timer is replaced). With 0 seconds a running
    // timer is left as it is.
    void ShowText(LPCSTR lpszText, UINT nSeconds);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    void LoadSkinResources();

    afx_msg LRESULT OnSkinChange(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnShowWindowMessage(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnDestroy();
    // TRUE when a sign answer ended a query that waited for it.
    afx_msg BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct);
    DECLARE_MESSAGE_MAP()

    UINT_PTR m_nHideTimer = 0;
    CBitmap m_bmpBackground; // no handle when the skin has none
    CColorBandCtrl m_band;
    CString m_strSkinIni;

private:
    void PaintBackground(CDC* pDC);
};
