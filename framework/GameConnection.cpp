/*
 * Opens the server connection and turns the framework's requests into fixed-size bodies, filled
 * from the host's hand-off record and hall tables. Each body goes out through Request, either
 * one-way through SendOnly or with a wait for the reply, which a Judge function turns into a
 * result before its data is freed. Connect reads the proxy settings and the event thread, so
 * LoadProxySettings and SetEventThread must have run before it.
 */
#include "framework/GameConnection.h"

#include "foundation/IniFileProfile.h"
#include "foundation/NetCodecFlags.h"
#include "framework/FrameworkHelpers.h"
#include "framework/HallFiles.h"
#include "framework/SharedValues.h"

#include <cstring>

namespace {
// The two time-outs are in seconds, the wait for the first data in milliseconds, as their names
// say.
const int kConnectTimeoutSeconds = 10;
const int kFirstDataWaitMs = 10000;
const int kAttachTimeoutSeconds = 5;

// Ends the wait cursor on every return path. Scopes nest: CheckVersion opens one and Request a
// second, so the host gets two begins and then two ends and has to cope with the pairs
// overlapping.
class CWaitCursorScope {
public:
    explicit CWaitCursorScope(IGameConnectionHost* host) : m_host(host) { m_host->BeginWaitCursor(); }
    ~CWaitCursorScope() { m_host->EndWaitCursor(); }
    CWaitCursorScope(const CWaitCursorScope&) = delete;
    CWaitCursorScope& operator=(const CWaitCursorScope&) = delete;

private:
    IGameConnectionHost* m_host;
};

const BYTE* GreetingBlock() { return reinterpret_cast<const BYTE*>(GetSharedValues().greeting); }
const int kGreetingBlockLength = SHARED_GREETING_LENGTH + 1;
}

CGameConnection::CGameConnection(IGameConnectionHost* host)
    : CNetSocket(nullptr, 0, 0, 0, TRUE, NET_MAX_CHUNK_LENGTH), m_host(host)
{
}

CGameConnection::~CGameConnection()
{
    // The connection is not closed on the normal way out; the base closes
    // the handle, so the proxy socket must not close it again on its way.
    m_proxy.Detach();
    // A plain memset just before the object dies could be dropped by the compiler as a dead store;
    // SecureZeroMemory is not.
    SecureZeroMemory(m_proxySettings.password, sizeof m_proxySettings.password);
}

void CGameConnection::SetCipherKey()
{
    SetCodecParams(GetSharedValues().packetKey, SHARED_KEY_BITS, NET_CODEC_AES, 0);
}

int CGameConnection::Close()
{
    // After a proxy connect the handle has two holders; only the base closes it.
    m_proxy.Detach();
    return CNetSocket::Close();
}

BOOL CGameConnection::Connect(LPCSTR name, LPCSTR address, int port, int* errorKind)
{
    CWaitCursorScope wait(m_host);
    Close(); // nothing of an earlier connection is left, the proxy's hold included
    BOOL connected = FALSE;
    const ProxySettings& p = m_proxySettings;
    if (p.need) {
        // An empty user name is passed as null, while the password is passed as it stands.
        if (!m_proxy.ConnectWithProxy(address, static_cast<UINT>(port), p.type, p.host, static_cast<UINT>(p.port),
                p.user[0] ? p.user : nullptr, p.password, kConnectTimeoutSeconds)) {
            *errorKind = CONNECT_ERROR_PROXY;
            return FALSE;
        }
        // A failed Attach closes the handle through Close, which ends the proxy's hold first.
        connected = Attach(m_proxy.m_hSocket, nullptr, m_eventThread, FALSE, GreetingBlock(), kGreetingBlockLength,
            kFirstDataWaitMs, nullptr, 0, kAttachTimeoutSeconds);
    } else {
        connected = Create(address, port, kConnectTimeoutSeconds, nullptr, m_eventThread, FALSE, GreetingBlock(),
            kGreetingBlockLength, kFirstDataWaitMs);
    }
    // Name, address and port are stored only after success, so after a failed attempt they still
    // describe the last connection that worked.
    if (connected) {
        m_serverPort = port;
        CopyTextField(m_connectName, sizeof m_connectName, name);
        CopyTextField(m_serverAddress, sizeof m_serverAddress, address);
    }
    return connected;
}

LPCSTR CGameConnection::GetProxyHost() { return m_proxySettings.host; }

void CGameConnection::SetEventThread(DWORD threadId) { m_eventThread = threadId; }

void CGameConnection::LoadProxySettings(LPCSTR iniPath)
{
    ReadProxySettings(CIniFileProfile(iniPath), &m_proxySettings);
}

// *length carries the body's size in and the reply's size out. On failure neither *length nor
// *replyData is written, so callers start the data pointer at null and can free it on every path.
BOOL CGameConnection::Request(CString* text, int code, int* length, void* body, int* replyCode, void** replyData,
    int wait)
{
    CWaitCursorScope cursor(m_host);
    if (!IsConnected()) {
        *replyCode = RES_NOT_CONNECTED;
        *text = GAME_TEXT_NOT_CONNECTED;
        return FALSE;
    }
    NetSourceInfo source = {};
    source.socket = static_cast<DWORD>(GetSocket());
    source.replyExpected = wait ? 1 : 0;
    NetMessage message = {};
    message.header[1] = static_cast<DWORD>(code);
    message.length = *length;
    message.data = static_cast<BYTE*>(body);
    NetMessage reply = {};
    int timedOut = 0;
    // The unsigned subtraction below stays right when the tick count wraps: from 0xFFFFFFF0 to
    // 0x10 gives 0x20, that is 32 ms.
    const DWORD since = GetTickCount();
    // The time-out is multiplied by 1000 here, so an override of GetRequestTimeout that answers 10
    // passes on 10000.
    if (!SendRequest(&source, &message, &reply, &timedOut, GetRequestTimeout(code) * 1000, 0, 0, 1, nullptr, 0)) {
        SetRequestFailure(timedOut, replyCode, text);
        return FALSE;
    }
    // Only answered requests count towards the latency; a one-way send has no round trip to
    // measure, and failures have already returned.
    if (wait)
        m_latency.Add(GetTickCount() - since);
    *length = reply.length;
    *replyCode = static_cast<int>(reply.header[1]);
    *replyData = reply.data;
    GetResultText(text, *replyCode);
    return TRUE;
}

// The cast matters: delete[] needs the element type, and a void pointer has none. Null is allowed.
void CGameConnection::FreeReplyData(void* data) { delete[] static_cast<BYTE*>(data); }

int CGameConnection::GetRequestTimeout(int code) { return GetFrameworkRequestTimeout(code); }

void CGameConnection::GetResultText(CString* text, int replyCode) { GetFrameworkResultText(replyCode, text); }

IGameConnectionHost* CGameConnection::GetHost() { return m_host; }

// --- the framework's requests ---

const PlayerRecord* CGameConnection::MyRecord()
{
    return FindPlayerRecord(m_host->GetHallTables(), m_host->GetHandOff().userId);
}

RequestHead CGameConnection::MyHead()
{
    const HandOffRecord& me = m_host->GetHandOff();
    return RequestHead{me.userId, me.roomId, me.tableNo, me.chairNo};
}

// TRUE means that the request was sent, not that the server accepted it. The failure text is
// dropped. length is a copy, so Request may overwrite it without touching the caller's value.
BOOL CGameConnection::SendOnly(int code, BYTE* body, int length)
{
    CString text;
    int replyCode = 0;
    void* data = nullptr;
    const BOOL sent = Request(&text, code, &length, body, &replyCode, &data, 0);
    FreeReplyData(data);
    return sent;
}

BOOL CGameConnection::QueryStatus()
{
    BYTE body[STATUS_QUERY_SIZE];
    BuildStatusQuery(MyHead(), body);
    CString text;
    int length = sizeof body, replyCode = 0;
    void* data = nullptr;
    const BOOL answered = Request(&text, REQ_QUERY_STATUS, &length, body, &replyCode, &data, 1);
    // The judge gets the address of the hall tables' own optionWord1, not of a copy, so anything
    // it writes there is seen by later readers of the tables.
    const BOOL running = JudgeStatusReply(answered, replyCode, static_cast<BYTE*>(data), length,
        &m_host->GetHallTables().info.optionWord1);
    FreeReplyData(data);
    return running;
}

BOOL CGameConnection::CheckVersion(CString* text, int* neededMajor, int* neededMinor)
{
    CWaitCursorScope cursor(m_host);
    int length = 0, replyCode = 0;
    void* data = nullptr;
    const BOOL answered = Request(text, REQ_CHECK_VERSION, &length, nullptr, &replyCode, &data, 1);
    // The judge is called even without an answer, and gets that fact as its first argument. Every
    // verdict other than VERSION_MATCH makes the result FALSE.
    const int verdict = JudgeVersionReply(answered, static_cast<BYTE*>(data), length, m_host->GetVersionMajor(),
        m_host->GetVersionMinor(), neededMajor, neededMinor, text);
    FreeReplyData(data);
    return verdict == VERSION_MATCH;
}

BOOL CGameConnection::GetEnterInfo(BYTE* head)
{
    // Cleared first, so the caller has an all-zero head when there is no record of mine.
    std::memset(head, 0, ENTER_HEAD_SIZE);
    const PlayerRecord* mine = MyRecord();
    if (!mine)
        return FALSE;
    const HandOffRecord& me = m_host->GetHandOff();
    char machineId[MACHINE_ID_SIZE] = {};
    m_host->GetMachineId(machineId);
    // The user id and carried4 come from my hall record, the game and seat from the hand-off
    // record. The values hold a pointer to the local machineId, so the head must be built before
    // this method returns.
    const EnterHeadValues v = {mine->userId, mine->carried4, me.gameId, me.roomId, me.tableNo, me.chairNo, machineId,
        me.watcher, m_host->GetEnterExtra(), m_host->GetHallTables().info.enterValue};
    BuildEnterHead(v, head);
    return TRUE;
}

BOOL CGameConnection::GetMyPlayerEntry(PlayerEntry* entry)
{
    const PlayerRecord* mine = MyRecord();
    if (!mine)
        return FALSE;
    PlayerRecordToEntry(entry, *mine);
    return TRUE;
}

void CGameConnection::StoreTableStatus(const BYTE* data, int length)
{
    CopyTableStatus(data, length, m_host->GetTableStatus());
}

BOOL CGameConnection::EnterGame(CString* text)
{
    BYTE body[ENTER_REQUEST_SIZE] = {};
    PlayerEntry entry = {};
    if (!GetEnterInfo(body)) { // no record of mine (user id 0 never has one)
        *text = GAME_TEXT_OBJECT_NOT_FOUND;
        return FALSE;
    }
    // The entry is placed right behind the head in any case; the length chosen below decides
    // whether it is sent.
    if (GetMyPlayerEntry(&entry))
        WritePlayerEntry(entry, body + ENTER_HEAD_SIZE, PLAYER_ENTRY_SIZE);
    // Bit 6 has the value 64: an optionWord2 of 0x40 sends head and entry, 0x3F only the head.
    const BOOL withEntry = (m_host->GetHallTables().info.optionWord2 & (1 << 6)) != 0;
    int length = withEntry ? ENTER_REQUEST_SIZE : ENTER_HEAD_SIZE;
    int replyCode = 0;
    void* data = nullptr;
    if (!Request(text, REQ_ENTER_GAME, &length, body, &replyCode, &data, 1))
        return FALSE;
    BOOL resumed = FALSE;
    // Without data the length is passed as 0, so the judge never sees a size that has no bytes
    // behind it.
    const BOOL entered = JudgeEnterReply(replyCode, data ? length : 0, m_host->GetHandOff().watcher != 0, &resumed);
    // The host's resumed flag and table status change only on a successful entry. The status is
    // copied before the reply data is freed.
    if (entered) {
        m_host->SetResumedGame(resumed);
        StoreTableStatus(static_cast<BYTE*>(data), data ? length : 0);
    }
    FreeReplyData(data);
    return entered;
}

BOOL CGameConnection::LeaveGame(int targetUserId, int targetChair)
{
    const HandOffRecord& me = m_host->GetHandOff();
    char machineId[MACHINE_ID_SIZE] = {};
    m_host->GetMachineId(machineId);
    BYTE body[LEAVE_REQUEST_SIZE];
    // The body names two players: the target with its chair, and me with mine. The caller chooses
    // the target, which need not be me.
    BuildLeaveRequest({targetUserId, me.roomId, me.tableNo, targetChair, me.chairNo, me.userId, machineId}, body);
    return SendOnly(REQ_LEAVE_GAME, body, sizeof body);
}

// Sends the same body as LeaveGame but waits for the reply. The result is the judge's "stay", so
// TRUE is not a permission to go.
BOOL CGameConnection::AskLeave(CString* text, int targetUserId, int targetChair)
{
    text->Empty();
    const HandOffRecord& me = m_host->GetHandOff();
    char machineId[MACHINE_ID_SIZE] = {};
    m_host->GetMachineId(machineId);
    BYTE body[LEAVE_REQUEST_SIZE];
    BuildLeaveRequest({targetUserId, me.roomId, me.tableNo, targetChair, me.chairNo, me.userId, machineId}, body);
    int length = sizeof body, replyCode = 0;
    void* data = nullptr;
    const BOOL answered = Request(text, REQ_ASK_LEAVE, &length, body, &replyCode, &data, 1);
    const BOOL stay = JudgeAskLeaveReply(answered, replyCode, static_cast<BYTE*>(data), length, text);
    FreeReplyData(data);
    return stay;
}

// Both kinds of chat share one body and differ only in the request code.
BOOL CGameConnection::SendChatCode(int code, LPCSTR text)
{
    char machineId[MACHINE_ID_SIZE] = {};
    m_host->GetMachineId(machineId);
    BYTE body[CHAT_REQUEST_SIZE];
    BuildChatRequest(MyHead(), machineId, text, body);
    return SendOnly(code, body, sizeof body);
}

BOOL CGameConnection::SendChat(LPCSTR text) { return SendChatCode(REQ_CHAT, text); }

BOOL CGameConnection::SendChatNoEcho(LPCSTR text) { return SendChatCode(REQ_CHAT_NO_ECHO, text); }

BOOL CGameConnection::CallPlayer(int calleeUserId)
{
    const PlayerRecord* callee = FindPlayerRecord(m_host->GetHallTables(), calleeUserId);
    BYTE body[CALL_PLAYER_SIZE];
    // A callee missing from the hall tables does not stop the call; it goes out with chair -1.
    BuildCallPlayer(MyHead(), calleeUserId, callee ? callee->chairNo : -1, body);
    return SendOnly(REQ_CALL_PLAYER, body, sizeof body);
}

BOOL CGameConnection::ReportNetStats()
{
    BYTE body[NET_STATS_SIZE];
    BuildNetStats(m_host->GetHandOff().userId, m_latency.GetReportAverage(), m_latency.GetReportMaximum(), body);
    // The figures are already in body, so the reset makes the next report cover only later
    // requests.
    m_latency.Reset();
    return SendOnly(REQ_NET_STATS, body, sizeof body);
}
