// CPlayerDetailsDlg: one player's details beside the player list (template
// 146), modeless, made once and then only hidden and shown. It shows the
// fields of a player record from the hall with the player's portrait (or
// the program's icon); "refresh" asks the hall for fresh details, "close"
// and Escape hide it.
#pragma once

#include "afx/AfxDialog.h"
#include "afx/AfxImageList.h"
#include "controls/LinkStatic.h"
#include "game/PlayerDetails.h"

class CPlayerDetailsDlg : public CDialog {
public:
    CPlayerDetailsDlg();

    // The record as the hall sent it, shown in the dialog once it is made;
    // FALSE, with nothing changed, unless it holds a whole record.
    BOOL SetUserInfo(const BYTE* pRecord, size_t length);
    void SetUserInfo(const PlayerRecord& record);
    const PlayerRecord& GetRecord() const { return m_record; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;

    void ShowDetails(const PlayerDetails& details);
    void LoadAvatar(int nPortrait);

    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnClose();
    afx_msg void OnRefresh();
    DECLARE_MESSAGE_MAP()

    PlayerRecord m_record;
    CImageList m_portrait; // 32 x 32, one picture
    CLinkStatic m_refresh;
    CLinkStatic m_close;
};
