// CChatView2: the stand-by pane in the chat pane's place when that cannot be
// made: an empty white form (259) without any chat function.
#pragma once

#include "framework/GameFormView.h"

class CChatView2 : public CGameFormView {
    DECLARE_DYNCREATE(CChatView2)
public:
    CChatView2();

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()
};
