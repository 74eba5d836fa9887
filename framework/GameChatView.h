// CGameChatView: the framework's chat pane. A read-only chat control above,
// and below it the input box (its list the history of what was sent) with
// the square emoticon button. It sends what the user types, shows the lines
// that the server, the hall and the framework report, and opens the links
// the user clicks. Every line enters the chat control through
// WM_GAME_APPEND_CHAT. The game's pane derives from it with its form and the
// chat control's id.
#pragma once

#include "afx/AfxComboBox.h"
#include "afx/AfxGdiObject.h"
#include "controls/ChatRichEdit.h"
#include "controls/ImageButton.h"
#include "framework/FacePickerWnd.h"
#include "framework/GameFormView.h"
#include "framework/GamePanes.h"

class CGameChatView : public CGameFormView, public IGameChatPane {
    DECLARE_DYNAMIC(CGameChatView)
public:
    enum { IDC_CHAT_INPUT = 1, IDC_CHAT_FACE = 2 };
    enum { SYSTEM_TEXT_MAX_FONT = 3000, PLAYER_TEXT_MAX_FONT = 300 };

    ~CGameChatView() override;

    // What Enter sends: no local line.
    virtual void SendInputText();
    virtual void SendInputTextNoEcho();
    virtual void SendFace(int nFace);

    // IGameChatPane
    void ShowSystemText(LPCSTR lpszText) override;
    void ShowWatcherEnter(const PlayerRecord* pRecord) override;
    void ShowWatcherLeave(const PlayerRecord* pRecord) override;
    void ShowPlayerChat(const BYTE* pBody, int nLength) override;
    void ShowChatMessage(const BYTE* pBody, int nLength) override;
    void ShowCall(const BYTE* pBody, int nLength) override;
    void ShowPlayerEnterTable(const PlayerRecord* pRecord) override;
    void ShowPlayerLeaveTable(const PlayerRecord* pRecord) override;
    void ShowRandomTable() override;

    virtual void SetMaxFontSize(int nTwips);
    virtual void SetFaceButtonIcon(UINT nIconId);
    virtual void SetFacePath(LPCSTR lpszFolder);
    // Adds every line of the text file, trimmed, to the input box's list.
    virtual void LoadPhrases(LPCSTR lpszPath);
    virtual void EnableLinks(BOOL bEnable);
    virtual void ShowFaceButton(BOOL bShow);

    CChatRichEdit& GetChatControl() { return m_chat; }
    CComboBox& GetInputBox() { return m_input; }
    CImageButton& GetFaceButton() { return m_faceButton; }
    CFacePickerWnd& GetFacePicker() { return m_facePicker; }

protected:
    CGameChatView(UINT nIDTemplate, int nChatControlId);

    virtual void CreateChatFont();
    virtual BOOL CreateInputCombo();
    virtual BOOL CreateFaceButton();

    void DoDataExchange(CDataExchange* pDX) override;
    void OnInitialUpdate() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // Sends the input box's text; FALSE when nothing went.
    BOOL SendInput(BOOL bEcho);
    void AppendLine(const CString& line);

    afx_msg LRESULT OnClearChat(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFaceChosen(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnOK();
    afx_msg LRESULT OnAppendChat(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetChatInput(WPARAM wParam, LPARAM lParam);
    afx_msg void OnFaceButton();
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg LRESULT OnLinkClicked(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGameEntered(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    DWORD m_dwLastSend = 0;
    BOOL m_bFaceButtonShown = TRUE;
    CChatRichEdit m_chat;
    int m_nChatControlId;
    CComboBox m_input;
    CImageButton m_faceButton;
    CFacePickerWnd m_facePicker;
    CFont m_chatFont;

private:
    CString PlayerName(int nUserId);
    void LayOut(int cx, int cy);
};
