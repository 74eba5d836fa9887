/*
 * Gives MFC the runtime class to create the document from.
 */
#include "framework/GameDoc.h"

IMPLEMENT_DYNCREATE(CGameDoc, CDocument)
