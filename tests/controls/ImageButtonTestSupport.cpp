/*
 * Routes the test parent's button clicks and double clicks into its log.
 */
#include "tests/controls/ImageButtonTestSupport.h"

BEGIN_MESSAGE_MAP(CButtonParent, CWnd)
    ON_BN_CLICKED(kButtonId, OnButtonClicked)
    ON_CONTROL(BN_DOUBLECLICKED, kButtonId, OnButtonDoubleClicked)
END_MESSAGE_MAP()
