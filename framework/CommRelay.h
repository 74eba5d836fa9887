// The communication thread's relay of the socket thread's records: each
// record goes on to the frame, or is freed here when there is no frame yet,
// the frame is gone or the post fails. Every record is owned by exactly one
// side afterwards.
#pragma once

#include "foundation/net/NetWire.h"

// post answers TRUE when it took the record.
using NetRecordPoster = BOOL (*)(void* context, NetSourceInfo* info, NetMessage* message);

// TRUE when the record was passed on; FALSE when it was freed.
BOOL RelayNetRecord(NetSourceInfo* info, NetMessage* message, NetRecordPoster post, void* context);

// Frees a record that nobody takes.
void FreeNetRecord(NetSourceInfo* info, NetMessage* message);
