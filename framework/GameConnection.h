// CGameConnection: the framework's connection to the game server. On top of
// CNetSocket it adds the hall's proxy settings, the shared packet key and
// greeting, the connect (directly or through the proxy), the one synchronous
// request through which every request goes (time-outs, result texts,
// latency figures) and the framework's own requests. Every operation runs on
// the UI thread.
#pragma once

#include "afx/AfxString.h"
#include "afx/afxtypes.h"
#include "foundation/net/NetSocket.h"
#include "foundation/net/SyncProxySocket.h"
#include "framework/EnterPayload.h"
#include "framework/GameRequests.h"
#include "framework/HandOff.h"
#include "framework/ProxySettings.h"

// What the connection needs of the application: the wait cursor, who I am
// and where I sit, the hall's records, and where the enter reply goes.
class IGameConnectionHost {
public:
    virtual ~IGameConnectionHost() = default;
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
    virtual const HandOffRecord& GetHandOff() = 0;
    virtual HallTables& GetHallTables() = 0;
    virtual void GetMachineId(char* out) = 0; // MACHINE_ID_SIZE bytes
    virtual int GetEnterExtra() = 0;
    virtual int GetVersionMajor() = 0;
    virtual int GetVersionMinor() = 0;
    virtual void SetResumedGame(BOOL resumed) = 0;
    virtual BYTE* GetTableStatus() = 0; // TABLE_STATUS_SIZE bytes
};

enum { CONNECT_ERROR_PROXY = 1 };

class CGameConnection : public CNetSocket {
public:
    explicit CGameConnection(IGameConnectionHost* host);
    ~CGameConnection() override;

    // Every message encrypted with the shared packet key, none compressed.
    virtual void SetCipherKey();
    // Ends the proxy socket's hold on the handle; the base closes it once.
    int Close() override;
    // Closes first; *errorKind (set to 0 by the caller) becomes
    // CONNECT_ERROR_PROXY only when the proxy could not be reached.
    virtual BOOL Connect(LPCSTR name, LPCSTR address, int port, int* errorKind);
    virtual LPCSTR GetProxyHost();
    virtual void SetEventThread(DWORD threadId);
    // [PROXY] of the hall's settings file; missing keys take their defaults.
    virtual void LoadProxySettings(LPCSTR iniPath);
    // Sends body (*length bytes) as request code; with wait 1 waits for its
    // reply. On TRUE *replyCode, *replyData (the caller frees it with
    // FreeReplyData; null without data) and *length describe the reply, all 0
    // without wait. *text gets the result text, or why it failed.
    virtual BOOL Request(CString* text, int code, int* length, void* body, int* replyCode, void** replyData,
        int wait);
    static void FreeReplyData(void* data);
    virtual int GetRequestTimeout(int code);
    virtual void GetResultText(CString* text, int replyCode);
    virtual IGameConnectionHost* GetHost();

    // The framework's requests.
    virtual BOOL QueryStatus();
    virtual BOOL CheckVersion(CString* text, int* neededMajor, int* neededMinor);
    virtual BOOL EnterGame(CString* text);
    virtual BOOL LeaveGame(int targetUserId, int targetChair);
    virtual BOOL AskLeave(CString* text, int targetUserId, int targetChair);
    virtual BOOL SendChat(LPCSTR text);
    virtual BOOL SendChatNoEcho(LPCSTR text);
    virtual BOOL CallPlayer(int calleeUserId);
    virtual BOOL ReportNetStats();
    virtual BOOL GetEnterInfo(BYTE* head); // ENTER_HEAD_SIZE bytes
    virtual BOOL GetMyPlayerEntry(PlayerEntry* entry);
    virtual void StoreTableStatus(const BYTE* data, int length);

    const CLatencyStats& GetLatency() const { return m_latency; }
    const ProxySettings& GetProxySettings() const { return m_proxySettings; }
    int GetServerPort() const { return m_serverPort; }
    LPCSTR GetServerAddress() const { return m_serverAddress; }

private:
    RequestHead MyHead();
    const PlayerRecord* MyRecord();
    BOOL SendChatCode(int code, LPCSTR text);
    BOOL SendOnly(int code, BYTE* body, int length);

    IGameConnectionHost* m_host;
    int m_serverPort = 0;
    char m_connectName[32] = {};
    char m_serverAddress[32] = {};
    ProxySettings m_proxySettings = {};
    DWORD m_eventThread = 0;
    CSyncProxySocket m_proxy;
    CLatencyStats m_latency;
};
