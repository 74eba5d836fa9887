/*
 * Works out one watcher's menu item and carries out the player's answer to him.
 */
#include "game/LookPermission.h"

LookMenuState DecideLookMenuItem(const LookMenuQuery& q)
{
    LookMenuState state = {};
    if (!q.bRowIsWatcher || q.bIWatch || q.nMyCards <= 0)
        return state;
    // A watcher of another chair still gets the new text, but the item stays disabled.
    state.bEnabled = q.nRowChair == q.nMyChair;
    state.bNewText = TRUE;
    state.strText.Format(q.bRowMarked ? "\xbd\xfb\xd6\xb9%s\xbf\xb4\xc5\xc6" : "\xd4\xca\xd0\xed%s\xbf\xb4\xc5\xc6",
        q.lpszRowName ? q.lpszRowName : "");
    return state;
}

BOOL ApplyLookAnswer(ILookAnswerTarget& target, const GameRequester& me, int nWatcherId, BOOL bAllow)
{
    bAllow = bAllow ? TRUE : FALSE;
    if (!target.SendLookPermission(nWatcherId, bAllow))
        return FALSE;
    target.SetMarked(nWatcherId, bAllow);
    // This body only feeds the chat line; SendLookPermission has already made the request.
    GameRequestBody answer;
    BuildAllowLookRequest(me, nWatcherId, bAllow, &answer);
    target.ShowLookPermission(answer);
    return TRUE;
}
