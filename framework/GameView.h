// CGameView: the view the single-document template needs. It draws nothing.
#pragma once

#include "afx/AfxView.h"

class CGameView : public CView {
    DECLARE_DYNCREATE(CGameView)
public:
    CGameView() = default;

protected:
    void OnDraw(CDC*) override {}
};
