// CSettingsDlg: the game's settings (template 145), modal. Its check boxes
// show and set silence, silence for passes, refusing look requests and
// selecting the same rank (that box is never shown); the banker colour and
// the sort mode pass through. The caller copies the settings in before
// DoModal and back after IDOK.
#pragma once

#include "afx/AfxDialog.h"
#include "game/GameSettings.h"

class CSettingsDlg : public CDialog {
public:
    explicit CSettingsDlg(CWnd* pParentWnd = nullptr);

    GameSettings m_settings;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};
