// CHtmlCtrl: the HTML view as a child control of a dialog or form, put in
// the place of a static placeholder. Its owner holds it as a member: the
// object outlives its window. (The layer's view has no frame to activate or
// to tell of its end, so the control skips nothing on WM_DESTROY and
// WM_MOUSEACTIVATE.)
#pragma once

#include "controls/FixHtmlView.h"

class CHtmlCtrl : public CFixHtmlView {
    DECLARE_DYNAMIC(CHtmlCtrl)
public:
    // Replaces the parent's child nID by the view, with its rectangle, id and
    // place in the tab order. FALSE when there is no such child or the view
    // cannot be made; the placeholder then stays.
    BOOL CreateFromStatic(UINT nID, CWnd* pParent);

protected:
    void PostNcDestroy() override {}
};
