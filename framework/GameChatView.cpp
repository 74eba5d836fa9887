/*
 * Runs the chat pane: typed text and faces go out through the game connection, and formatted lines
 * go into the chat control. Texts and faces share the tick in m_dwLastSend, so sending one holds
 * back the other. Lines pass through AppendLine, which sends WM_GAME_APPEND_CHAT to the view
 * itself and returns once it is handled. OnInitialUpdate creates the input box and the face
 * button, and code that may run earlier tests for the windows first. A click on a link travels
 * from OnNotify through WM_GAME_LINK_CLICKED to the application's OpenUrlAsync.
 */
#include "framework/GameChatView.h"

#include "afx/AfxWaitCursor.h"
#include "framework/ChatLines.h"
#include "framework/GameApp.h"
#include "framework/GameMessages.h"
#include "framework/HallFiles.h"

IMPLEMENT_DYNAMIC(CGameChatView, CGameFormView)

BEGIN_MESSAGE_MAP(CGameChatView, CGameFormView)
    ON_MESSAGE(WM_GAME_CLEAR_CHAT, OnClearChat)
    ON_MESSAGE(WM_GAME_FACE_CHOSEN, OnFaceChosen)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_COMMAND(IDOK, OnOK)
    ON_MESSAGE(WM_GAME_APPEND_CHAT, OnAppendChat)
    ON_MESSAGE(WM_GAME_SET_CHAT_INPUT, OnSetChatInput)
    ON_BN_CLICKED(IDC_CHAT_FACE, OnFaceButton)
    ON_WM_CREATE()
    ON_MESSAGE(WM_GAME_LINK_CLICKED, OnLinkClicked)
    ON_MESSAGE(WM_GAME_ENTERED, OnGameEntered)
END_MESSAGE_MAP()

namespace {
const DWORD kFacePickerStyle = WS_POPUP | WS_CHILD | WS_BORDER | WS_SYSMENU;
const int kInputListHeight = 200;
} // namespace

CGameChatView::CGameChatView(UINT nIDTemplate, int nChatControlId)
    : CGameFormView(nIDTemplate), m_nChatControlId(nChatControlId)
{
}

CGameChatView::~CGameChatView() = default;

// Empty without the application object or for a player it does not know; ShowPlayerChat relies on
// this to drop unknown senders.
CString CGameChatView::PlayerName(int nUserId)
{
    CGameApp* app = GetApp();
    return app ? app->GetPlayerName(nUserId) : CString();
}

void CGameChatView::AppendLine(const CString& line)
{
    // Must be sent, not posted: wParam points into the caller's string, which OnAppendChat copies
    // before this call returns.
    SendMessage(WM_GAME_APPEND_CHAT, reinterpret_cast<WPARAM>(static_cast<LPCSTR>(line)), 0);
}

// FALSE, with the typed text left in the box, when it is empty or comes too soon after the last
// send. bEcho picks the connection's call and also whether the user's own line is appended here at
// once.
BOOL CGameChatView::SendInput(BOOL bEcho)
{
    if (!m_input.GetSafeHwnd())
        return FALSE;
    CString typed;
    m_input.GetWindowText(typed);
    // Cut here, on a character, rather than by the window text's byte limit.
    const CString text = CutChatInput(typed);
    if (text.IsEmpty())
        return FALSE;
    const DWORD now = ::GetTickCount();
    if (!ChatSendAllowed(m_dwLastSend, now))
        return FALSE;
    CGameApp* app = GetApp();
    CGameConnection* connection = app ? app->GetConnection() : nullptr;
    if (connection) {
        if (bEcho)
            connection->SendChat(text);
        else
            connection->SendChatNoEcho(text);
    }
    m_input.SetWindowText("");
    // The drop-down list doubles as a history: sent texts join the phrases from LoadPhrases, and a
    // text sent twice is added twice.
    m_input.AddString(text);
    // 0 means "nothing sent yet"; a send at tick 0 counts as tick 1.
    m_dwLastSend = now ? now : 1;
    if (bEcho)
        AppendLine(FormatOwnChatLine(text));
    return TRUE;
}

void CGameChatView::SendInputText() { SendInput(TRUE); }

void CGameChatView::SendInputTextNoEcho() { SendInput(FALSE); }

// A face travels as ordinary chat text made from its number. Within the waiting time the choice is
// dropped without a message.
void CGameChatView::SendFace(int nFace)
{
    const DWORD now = ::GetTickCount();
    if (!ChatSendAllowed(m_dwLastSend, now))
        return;
    const CString text = FormatFaceText(nFace);
    CGameApp* app = GetApp();
    CGameConnection* connection = app ? app->GetConnection() : nullptr;
    if (connection)
        connection->SendChat(text);
    AppendLine(FormatOwnFaceLine(text));
    m_dwLastSend = now ? now : 1;
}

void CGameChatView::ShowSystemText(LPCSTR lpszText)
{
    // Font limit and link switch belong to the control, not to a line, so they are changed around
    // this one append and then put back. That works because AppendLine returns after the text is
    // in; a posted line would arrive under the player settings.
    SetMaxFontSize(SYSTEM_TEXT_MAX_FONT);
    EnableLinks(TRUE);
    AppendLine(CString(lpszText));
    EnableLinks(FALSE);
    SetMaxFontSize(PLAYER_TEXT_MAX_FONT);
}

void CGameChatView::ShowWatcherEnter(const PlayerRecord* pRecord)
{
    if (pRecord)
        AppendLine(FormatWatcherLine(PlayerName(pRecord->userId), TRUE));
}

void CGameChatView::ShowWatcherLeave(const PlayerRecord* pRecord)
{
    // The name is looked up by user id, not read from the record, so call this while the
    // application still knows the player.
    if (pRecord)
        AppendLine(FormatWatcherLine(PlayerName(pRecord->userId), FALSE));
}

void CGameChatView::ShowPlayerChat(const BYTE* pBody, int nLength)
{
    int userId = 0;
    CString text;
    if (!ReadPlayerChat(pBody, nLength, &userId, &text))
        return;
    const CString name = PlayerName(userId);
    if (!name.IsEmpty())
        AppendLine(FormatPlayerChatLine(name, text));
}

// Unlike ShowPlayerChat, an unknown sender is not dropped here: ChatMessageLine decides from the
// type and the sender whether there is a line.
void CGameChatView::ShowChatMessage(const BYTE* pBody, int nLength)
{
    int userId = 0;
    int type = 0;
    CString text;
    if (!ReadChatMessage(pBody, nLength, &userId, &type, &text))
        return;
    CGameApp* app = GetApp();
    const BOOL fromMe = app && userId == app->GetUserId();
    CString line;
    if (ChatMessageLine(type, fromMe, PlayerName(userId), text, &line))
        AppendLine(line);
}

void CGameChatView::ShowCall(const BYTE* pBody, int nLength)
{
    int caller = 0;
    int callee = 0;
    if (ReadCallBody(pBody, nLength, &caller, &callee))
        AppendLine(FormatCallLine(PlayerName(caller), PlayerName(callee)));
}

void CGameChatView::ShowPlayerEnterTable(const PlayerRecord* pRecord)
{
    if (pRecord)
        AppendLine(FormatTableLine(PlayerName(pRecord->userId), pRecord->tableNo, TRUE));
}

void CGameChatView::ShowPlayerLeaveTable(const PlayerRecord* pRecord)
{
    if (pRecord)
        AppendLine(FormatTableLine(PlayerName(pRecord->userId), pRecord->tableNo, FALSE));
}

void CGameChatView::ShowRandomTable()
{
    CGameApp* app = GetApp();
    // The number is the application's current one, so the new table must be stored there before
    // this call.
    AppendLine(FormatRandomTableLine(app ? app->GetTableNo() : 0));
}

void CGameChatView::SetMaxFontSize(int nTwips) { m_chat.SetMaxFontSize(nTwips); }

void CGameChatView::SetFaceButtonIcon(UINT nIconId) { m_faceButton.SetIconIds(nIconId, 0); }

void CGameChatView::SetFacePath(LPCSTR lpszFolder)
{
    // Both get the same folder, so that the picker and the chat lines draw their faces from the
    // same files.
    m_facePicker.SetFolder(lpszFolder);
    m_chat.SetEmoticonFolder(lpszFolder);
}

// Call after OnInitialUpdate: without the input box the phrases are read and dropped. They are
// added to what the list holds, so a second call repeats them.
void CGameChatView::LoadPhrases(LPCSTR lpszPath)
{
    CStringArray lines;
    if (!ReadPhrases(lpszPath, lines) || !m_input.GetSafeHwnd())
        return;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i)
        m_input.AddString(lines[i]);
}

void CGameChatView::EnableLinks(BOOL bEnable)
{
    m_chat.EnableLinks(bEnable);
    if (!m_chat.GetSafeHwnd())
        return;
    // ENM_LINK makes the control report EN_LINK, which OnNotify needs. It is added to the present
    // mask and stays set when links are switched off.
    m_chat.SetEventMask(m_chat.GetEventMask() | ENM_LINK);
    m_chat.EnableAutoUrlDetect(bEnable);
}

void CGameChatView::ShowFaceButton(BOOL bShow)
{
    m_bFaceButtonShown = bShow;
    CRect client;
    GetClientRect(&client);
    LayOut(client.Width(), client.Height());
}

void CGameChatView::CreateChatFont()
{
    LOGFONTA font = {};
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    // The controls use this font without owning it, so it is a member that lives as long as the
    // view.
    m_chatFont.CreateFontIndirect(&font);
}

BOOL CGameChatView::CreateInputCombo()
{
    // Created without WS_VISIBLE: the box stays hidden until OnGameEntered shows it.
    return m_input.Create(WS_CHILD | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL | CBS_NOINTEGRALHEIGHT,
        CRect(0, 0, 0, kInputListHeight), this, IDC_CHAT_INPUT);
}

BOOL CGameChatView::CreateFaceButton()
{
    return m_faceButton.Create("", WS_CHILD | WS_VISIBLE, CRect(), this, IDC_CHAT_FACE);
}

void CGameChatView::DoDataExchange(CDataExchange* pDX)
{
    CGameFormView::DoDataExchange(pDX);
    // Ties m_chat to the template's control by the id given to the constructor, so each template
    // may use its own id.
    DDX_Control(pDX, m_nChatControlId, m_chat);
}

void CGameChatView::OnInitialUpdate()
{
    // Comes first because its data exchange attaches m_chat, which the steps below test for and
    // set up.
    CFormView::OnInitialUpdate();
    SetScrollSizes(MM_TEXT, CSize(0, 0));
    CreateChatFont();
    CreateFaceButton();
    CreateInputCombo();
    m_facePicker.SetOwner(this);
    if (m_chat.GetSafeHwnd()) {
        m_chat.SetReadOnly(TRUE);
        m_chat.SetDefaultFont();
    }
    SetMaxFontSize(PLAYER_TEXT_MAX_FONT);
    EnableLinks(FALSE);
    if (m_input.GetSafeHwnd()) {
        // Set before the layout at the end, since the font decides the height of the box that
        // LayOut measures.
        m_input.SetFont(&m_chatFont);
        m_input.SetFocus();
    }
    if (m_faceButton.GetSafeHwnd())
        m_faceButton.SetFont(&m_chatFont);
    CString faces;
    faces.Format("%sShare\\Image\\face\\", static_cast<LPCSTR>(GetHallFolder()));
    SetFacePath(faces);
    // A WM_SIZE that came before the children existed laid out nothing, so the first layout is
    // made here.
    CRect client;
    GetClientRect(&client);
    LayOut(client.Width(), client.Height());
}

BOOL CGameChatView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    if (static_cast<int>(wParam) != m_nChatControlId || header->code != EN_LINK)
        return CGameFormView::OnNotify(wParam, lParam, pResult);
    const ENLINK* link = reinterpret_cast<const ENLINK*>(lParam);
    *pResult = 0;
    if (link->msg == WM_LBUTTONDOWN) {
        // The link's text is read by selecting it, so the user's selection is saved here and
        // restored afterwards.
        CHARRANGE saved = {};
        m_chat.SendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&saved));
        CHARRANGE range = link->chrg;
        m_chat.SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
        CString text;
        // A link from 10 to 40 has length 30 and gets 61 bytes; an empty or reversed range counts
        // as 0 and gets one.
        const LONG length = range.cpMax > range.cpMin ? range.cpMax - range.cpMin : 0;
        // Two bytes a character at most, and the NUL.
        char* buffer = text.GetBuffer(static_cast<int>(length) * 2 + 1);
        // Gives ReleaseBuffer an end to find even when the control writes nothing.
        buffer[0] = '\0';
        m_chat.SendMessage(EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(buffer));
        text.ReleaseBuffer();
        m_chat.SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&saved));
        SendMessage(WM_GAME_LINK_CLICKED, reinterpret_cast<WPARAM>(static_cast<LPCSTR>(text)), range.cpMin);
        *pResult = 1;
        return TRUE;
    }
    if (link->msg == WM_LBUTTONUP)
        *pResult = 1;
    return CGameFormView::OnNotify(wParam, lParam, pResult);
}

LRESULT CGameChatView::OnClearChat(WPARAM, LPARAM)
{
    if (!m_chat.GetSafeHwnd())
        return 0;
    // Writable just for the deletion, which a read-only control can refuse.
    m_chat.SetReadOnly(FALSE);
    m_chat.SetSel(0, -1);
    m_chat.SendMessage(WM_CLEAR);
    m_chat.SetReadOnly(TRUE);
    return 0;
}

LRESULT CGameChatView::OnFaceChosen(WPARAM wParam, LPARAM)
{
    SendFace(static_cast<int>(wParam));
    return 0;
}

void CGameChatView::LayOut(int cx, int cy)
{
    if (cx == 0 || cy == 0 || !m_input.GetSafeHwnd() || !m_chat.GetSafeHwnd() || !m_faceButton.GetSafeHwnd())
        return;
    CRect inputWindow;
    // For the closed box this is the height of the edit field, say 20, not the 200 it was created
    // with.
    m_input.GetWindowRect(&inputWindow);
    const ChatPaneLayout layout = LayOutChatPane(cx, cy, inputWindow.Height(), m_bFaceButtonShown);
    m_chat.MoveWindow(&layout.chat);
    // The box's own height is its edit field's; the rectangle's is the list's.
    m_input.SetWindowPos(nullptr, layout.input.left, layout.input.top, layout.input.Width(), kInputListHeight,
        SWP_NOZORDER | SWP_NOACTIVATE);
    m_faceButton.MoveWindow(&layout.faceButton);
}

void CGameChatView::OnSize(UINT, int cx, int cy)
{
    LayOut(cx, cy);
}

BOOL CGameChatView::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, RGB(255, 255, 255));
    // TRUE tells Windows that the background is done, so it is not erased again.
    return TRUE;
}

// Enter arrives as IDOK and takes the path without echo, so no own line is appended here.
void CGameChatView::OnOK() { SendInputTextNoEcho(); }

LRESULT CGameChatView::OnAppendChat(WPARAM wParam, LPARAM)
{
    LPCSTR text = reinterpret_cast<LPCSTR>(wParam);
    if (text && m_chat.GetSafeHwnd())
        m_chat.AppendMarkup(CString(text));
    return 0;
}

LRESULT CGameChatView::OnSetChatInput(WPARAM wParam, LPARAM)
{
    LPCSTR text = reinterpret_cast<LPCSTR>(wParam);
    if (m_input.GetSafeHwnd())
        m_input.SetWindowText(text ? text : "");
    return 0;
}

void CGameChatView::OnFaceButton()
{
    // The picker is made at the first click and kept for later ones; if that fails, the next click
    // tries again.
    if (!m_facePicker.GetSafeHwnd()) {
        CWaitCursor wait;
        if (!m_facePicker.CreateEx(0, AfxRegisterWndClass(0), "", kFacePickerStyle, CRect(), this, 0))
            return;
    }
    int width = 0;
    int height = 0;
    m_facePicker.GetSize(width, height);
    CRect button;
    m_faceButton.GetWindowRect(&button);
    // Right edges meet and the picker stands on the button: with the button's right at 300 and top
    // at 400, a 200 by 150 picker goes to 100, 250.
    m_facePicker.SetWindowPos(nullptr, button.right - width, button.top - height, width, height,
        SWP_NOZORDER | SWP_NOACTIVATE);
    m_facePicker.ShowWindow(SW_SHOW);
}

int CGameChatView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return CFormView::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

LRESULT CGameChatView::OnLinkClicked(WPARAM wParam, LPARAM)
{
    ::ReleaseCapture();
    LPCSTR text = reinterpret_cast<LPCSTR>(wParam);
    int withSign = 0;
    // The link itself carries the sign flag, which is passed on to OpenUrlAsync; an empty choice
    // of URL opens nothing.
    const CString target = m_chat.GetLinkTarget(text ? text : "", &withSign);
    const CString url = ChooseLinkUrl(target, text);
    CWaitCursor wait;
    CGameApp* app = GetApp();
    if (app && !url.IsEmpty())
        app->OpenUrlAsync(url, withSign != 0);
    return 0;
}

LRESULT CGameChatView::OnGameEntered(WPARAM, LPARAM)
{
    if (m_input.GetSafeHwnd())
        m_input.ShowWindow(SW_SHOW);
    CGameApp* app = GetApp();
    if (app)
        AppendLine(FormatWelcomeLine(app->GetServerTitle(), app->GetRoomTitle(), app->GetTableNo()));
    // Null while there is no main window with panes; the download is then not started from here.
    IGameFramePanes* frame = app ? app->GetMainPanes() : nullptr;
    if (frame)
        frame->StartNotifyDownload();
    return 0;
}
