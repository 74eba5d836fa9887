// A seated player lets a watcher of his own chair see his hand, or forbids
// it: the state of the player menu's item for the selected row, and what
// an answer does (the request first; only when it went out, the marked set
// of allowed watchers and the chat line follow).
#pragma once

#include "afx/AfxString.h"
#include "afx/afxtypes.h"
#include "game/GameRequests.h"

enum { ID_LOOK_TOGGLE = 32782 };

// What the player pane knows about the selected row when its menu opens.
struct LookMenuQuery {
    BOOL bRowIsWatcher;   // the row's user watches
    BOOL bIWatch;         // I watch myself: I have no hand to show
    int nMyCards;         // cards in my hand
    int nRowChair;        // the chair the row's user watches
    int nMyChair;
    BOOL bRowMarked;      // the row's user is allowed now
    LPCSTR lpszRowName;   // the row's name column
};

struct LookMenuState {
    BOOL bEnabled;
    BOOL bNewText;   // strText replaces the item's text
    CString strText; // "allow <name> to see" or, for an allowed watcher, "forbid ..."
};

LookMenuState DecideLookMenuItem(const LookMenuQuery& query);

// What the answer needs of the pane and the connection.
class ILookAnswerTarget {
public:
    virtual ~ILookAnswerTarget() = default;
    // The request to the server; FALSE when it did not go out.
    virtual BOOL SendLookPermission(int nWatcherId, BOOL bAllow) = 0;
    virtual void SetMarked(int nUserId, BOOL bMarked) = 0;
    // The chat line, from the answer laid out as the request; FALSE without a chat pane.
    virtual BOOL ShowLookPermission(const GameRequestBody& answer) = 0;
};

// The answer to a watcher (allow: lParam not 0). FALSE, with nothing
// changed, when the request failed.
BOOL ApplyLookAnswer(ILookAnswerTarget& target, const GameRequester& me, int nWatcherId, BOOL bAllow);
