/*
 * Offers the record to post and, without a post or a TRUE answer, frees both halves through
 * FreeNetRecord.
 */
#include "framework/CommRelay.h"

BOOL RelayNetRecord(NetSourceInfo* info, NetMessage* message, NetRecordPoster post, void* context)
{
    if (post && post(context, info, message))
        return TRUE;
    FreeNetRecord(info, message);
    return FALSE;
}

void FreeNetRecord(NetSourceInfo* info, NetMessage* message)
{
    FreeNetMessage(message);
    delete message;
    delete info;
}
