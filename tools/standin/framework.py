"""The framework's requests (load with --load framework or "load framework").

Waiting requests get a default answer, which a test replaces with a rule
(for example "rule 201001 reply 10 0300000000000000" for version 3.0, or
"rule 201001 silent"); send-only requests are recorded and never answered.
Every request's body length is checked; a wrong one is recorded as an error.
It also installs the "notify" command of notices.py, which pushes the
framework's notifications.
"""

import struct

import notices
import server as srv

REQ_ENTER_GAME = 200110
REQ_CHECK_VERSION = 201001
REQ_NET_STATS = 201020
REQ_LEAVE_GAME = 201120
REQ_ASK_LEAVE = 201125
REQ_QUERY_STATUS = 201130
REQ_CALL_PLAYER = 201200
REQ_CHAT = 201210
REQ_CHAT_NO_ECHO = 201211

RES_OK = 10
RES_ENTER_OK = 200500

VERSION = (2, 0)

LENGTHS = {
    REQ_ENTER_GAME: (108, 244),
    REQ_CHECK_VERSION: (0,),
    REQ_NET_STATS: (16,),
    REQ_LEAVE_GAME: (96,),
    REQ_ASK_LEAVE: (96,),
    REQ_QUERY_STATUS: (32,),
    REQ_CALL_PLAYER: (40,),
    REQ_CHAT: (128,),
    REQ_CHAT_NO_ECHO: (128,),
}

WAITING = (REQ_ENTER_GAME, REQ_CHECK_VERSION, REQ_ASK_LEAVE, REQ_QUERY_STATUS)


def check(request):
    """The fault in a framework request, or None."""
    lengths = LENGTHS[request.id]
    if len(request.body) not in lengths:
        return "request %d: body of %d bytes, not %s" % (request.id, len(request.body), lengths)
    if (request.id in WAITING) != bool(request.reply_expected):
        return "request %d: reply-expected %d" % (request.id, request.reply_expected)
    return None


def install(server):
    for code in LENGTHS:
        server.checks[code] = check
    server.handle(REQ_CHECK_VERSION, srv.reply_fixed(RES_OK, struct.pack("<ii", *VERSION)))
    server.handle(REQ_ENTER_GAME, srv.reply_fixed(RES_ENTER_OK, b""))
    server.handle(REQ_QUERY_STATUS, srv.reply_fixed(RES_OK, b""))
    server.handle(REQ_ASK_LEAVE, srv.reply_fixed(RES_OK, b""))
    for code in (REQ_NET_STATS, REQ_LEAVE_GAME, REQ_CALL_PLAYER, REQ_CHAT, REQ_CHAT_NO_ECHO):
        server.handle(code, srv.silent)
    notices.install(server)
