// CCmdTarget: the root of every class with a message map. It finds entries
// along the class's bases and routes commands and notifications by control id.
#pragma once

#include "afx/AfxMsgMap.h"
#include "afx/AfxObject.h"

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    // Runs the handler of a command or notification from this target's map.
    // nCode: the WM_COMMAND notification code (CN_COMMAND for menus and
    // accelerators), or MAKELONG(code, WM_NOTIFY) with pExtra an AFX_NOTIFY.
    // With pHandlerInfo, only reports whether a handler exists.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

    // The first entry for the message along this class and its bases. Command
    // and notification entries also match their code, and with byId their id range.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT nMessage, UINT nCode, UINT nID, BOOL byId) const;
};
