// CGameMsgBox: the game's modal message box on template 143. DoModal answers
// IDOK or IDCANCEL; m_nCountdown then holds the seconds that were left.
#pragma once

#include "framework/GameMsgBoxBase.h"

class CGameMsgBox : public CGameMsgBoxBase {
public:
    CGameMsgBox(UINT nIDTemplate, CWnd* pParentWnd) : CGameMsgBoxBase(nIDTemplate, pParentWnd) {}

protected:
    void OnOK() override { EndDialog(IDOK); }
    void OnCancel() override { EndDialog(IDCANCEL); }
};
