/*
 * Defines the view's run-time class, through which it can be created dynamically.
 */
#include "framework/GameView.h"

IMPLEMENT_DYNCREATE(CGameView, CView)
