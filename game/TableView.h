// CTableView: the card-table pane on form 140. It owns the table's models
// (card area, seat plates and clock, deal pile, table state), the painter
// that draws them through one off-screen picture, the turn controller and
// the open result dialog. It implements the controller's ports over its own
// buttons, timers and the application, forwards its commands, clicks and
// timers to the controller, runs the deal and rebuilds from a status record.
// UI thread only.
#pragma once
#include "afx/AfxButton.h"
#include "afx/AfxStatic.h"
#include "controls/ImageButton.h"
#include "framework/GameTableView.h"
#include "framework/SkinImage.h"
#include "game/CardArea.h"
#include "game/DealPile.h"
#include "game/GameSettings.h"
#include "game/PlayerView.h"
#include "game/RiloAppParts.h"
#include "game/ResultDlg.h"
#include "game/SeatState.h"
#include "game/TableController.h"
#include "game/TablePainter.h"
#include "game/TableState.h"

class CAdvertView2;
class CGameApp;

class CTableView : public CGameTableView,
                   public ITableRequests,
                   public ITableClock,
                   public ITableButtons,
                   public ITableTimers,
                   public ITableSounds,
                   public ITableWindow,
                   public IResultDlgOwner,
                   public IMyHandCount {
    DECLARE_DYNCREATE(CTableView)
public:
    enum {
        WM_TABLE_LOAD_CARDS = WM_APP + 0x140, // posted to itself: the card faces and play pictures to load
        DEAL_PAUSE_MS = 15,
        PAUSE_STEP_MS = 20, // a pause flushes the drawing this often
        TIMER_BANNER_SLIDE = 40,
        TIMER_SOLO_WAIT = 60,
        SOLO_WAIT_MS = 500,
        BANNER_FADE_MS = 100,
        BANNER_SLIDE_MS = 10,
    };

    CTableView();
    ~CTableView() override;

    // The card library's path and the application's settings (sort flag).
    BOOL LoadCards(LPCSTR libraryPath) { return m_painter.LoadCards(libraryPath); }
    // The skin's colour, cloth, sort icons and pictures; the frame calls it
    // whenever the skin changes.
    void LoadSkin();

    // The application's settings, the pane's defaults without them.
    const GameSettings& GetSettings() const;
    GameSettings& Settings();

    CTableController& Controller() { return m_ctl; }
    CTableState& State() { return m_state; }
    CCardArea& Area() { return m_area; }
    CSeatState& Seats() { return m_seats; }
    const CTablePainter& Painter() const { return m_painter; }
    CResultDlg* GetResultDialog() const { return m_pResultDlg; }
    // The open result dialog's window destroyed and forgotten (the dialog
    // deletes itself); the frame's close and a new result take this road.
    void DestroyResultDialog();

    // ---- IGameTablePane hooks
    void OnPlayerEnter(const PlayerRecord* pRecord) override;
    void OnPlayerLeave(const PlayerRecord* pRecord) override;
    void OnRandomTable() override { m_ctl.OnRandomTable(); }
    void ResetTable() override;
    void DrawBackground(CDC* pDC, const RECT* pRect) override { TileBackground(pDC, pRect); }

    // ---- ITableRequests: the application's connection
    BOOL SendStart(CString* text, BYTE* body) override;
    int SendPlayCards(const int* list13, int* returned13, int* nextChair, BOOL* lead) override;
    int SendPass(int* nextChair, BOOL* lead) override;
    BOOL SendForcedPlay(int chair) override;
    BOOL SendForcedPass(int chair) override;
    BOOL SendSoloDecision(int choice) override;
    BOOL SendLookRequest() override;
    int RequestTableStatus() override;

    // ---- ITableClock: the seat painter and the game clock
    int GetClockSeat() const override;
    int GetClockSeconds() const override { return m_seats.GetSeconds(); }
    void StartClock(int seat, int seconds) override;
    void HideClock(int seat) override;
    void RepaintClock() override;
    BOOL IsLeading() const override { return m_seats.IsLeading(); }
    void SetLeading(BOOL bLeading) override { m_seats.SetLeading(bLeading); }
    void SetFourButtons(int flag) override { m_seats.SetFourButtons(flag); }
    BOOL IsGameRunning() const override { return GetGameClockId() != 0; }
    void StopGameClock() override { CGameTableView::StopGameClock(); }
    void SetSeatReady(int seat, BOOL bReady) override { m_seats.SetSeatReadyOfSeat(seat, bReady); }
    void MarkSeat(int seat) override;
    void SetSpecialMark(int seat, int card) override;
    void SetSeatName(int seat, LPCSTR name) override { m_seats.SetSeatName(seat, name); }
    void LoadPlayers() override;
    void Reset() override { m_seats.Reset(); }
    void RepaintSeat(int seat) override;
    void RepaintSeatRect(int seat) override;

    // ---- ITableButtons
    void ShowButton(UINT id, BOOL bShow) override;
    void MoveButton(UINT id, int x, int y, int cx, int cy) override;
    void EnableButton(UINT id, BOOL bEnable) override;
    BOOL IsButtonVisible(UINT id) const override;
    BOOL IsButtonEnabled(UINT id) const override;

    // ---- ITableTimers (KillTimer is also ITableView's)
    void SetTimer(UINT id, UINT ms) override;
    void KillTimer(UINT id) override;
    int RandomDelaySteps() override;

    // ---- ITableSounds
    void PlaySound(int id, BOOL bSync) override;
    void PlayCardSound(const int* list13) override;

    // ---- ITableView
    int GetWidth() const override { return CGameTableView::GetWidth(); }
    int GetHeight() const override { return CGameTableView::GetHeight(); }
    BOOL IsSmallScreen() const override;
    BOOL IsWatching() const override;
    int GetChairNo() const override;
    BOOL CanPlaySelection() override { return m_ctl.CanPlaySelection(); }
    void RepaintNow(const RECT& rect) override;
    void PostCommand(UINT id) override;

    // ---- ITableWindow
    void RedrawSeatArea(int seat) override;
    void PaintPlayed(int seat) override;
    void RepaintCentre() override;
    void RepaintAll() override;
    void Pause(int ms) override;
    BOOL IsDealing() const override { return m_bDealing; }
    void StartDeal() override;
    void ShowTableState() override;
    void ResetDealPile() override;
    void AutoPassIfUnbeatable() override;
    void ShowSortButtons(BOOL bShow) override;
    void ShowSoloWait(BOOL bOn) override;
    void SetBadgeFlag(BOOL bOn) override { m_bBadge = bOn; }
    void HideBadge() override;
    void ClearSelectionToggles() override;
    void SetCursorMode(int mode) override { m_nCursorMode = mode; }
    void FlashIfNotForeground() override;
    BOOL IsResultDialogOpen() const override { return m_pResultDlg != nullptr; }
    void ShowResultDialog(LPCSTR title, const int* scores4) override;
    void SetAdvertValues(const int* lastRound4, const int* totals4) override;
    void RefreshScoreList() override;
    void ShowMessage(LPCSTR text) override;
    void ShowChatText(LPCSTR text) override;
    void PostCloseMain() override;
    void SetRestartFlag() override;
    void CloseConnection() override;
    void GetRequestHead(RequestHead* head) const override;
    int GetUserId() const override;
    BOOL IsSelectSame() const override { return GetSettings().nSelectSame != 0; }
    BOOL IsResumedGame() const override;
    BOOL IsHallOption2Bit1() const override;
    int GetHandOffField9() const override;
    void GetSeatDisplayName(int chair, CString* name) const override;
    void ClearSeatedName(int chair) override;

    // ---- IMyHandCount
    int CountMyHand() const override { return m_area.CountHand(SEAT_ME); }

    // ---- IResultDlgOwner
    void OnResultDlgClosed(CResultDlg* pDlg) override;
    void OnResultDlgDestroyed(CResultDlg* pDlg) override;

protected:
    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnLoadCards(WPARAM, LPARAM);
    afx_msg LRESULT OnGameEntered(WPARAM, LPARAM)
    {
        m_ctl.OnGameEntered();
        return 0;
    }
    afx_msg void OnBtnStart() { m_ctl.OnBtnStart(); }
    afx_msg void OnBtnPlay() { m_ctl.OnBtnPlay(); }
    afx_msg void OnBtnPass() { m_ctl.OnBtnPass(); }
    afx_msg void OnSolo1() { m_ctl.OnSoloChoice(1); }
    afx_msg void OnSolo2() { m_ctl.OnSoloChoice(2); }
    afx_msg void OnSolo0() { m_ctl.OnSoloChoice(0); }
    afx_msg void OnBtnAskLook() { m_ctl.OnBtnAskLook(); }
    afx_msg void OnAutoPlayOn() { m_ctl.OnAutoPlayOn(); }
    afx_msg void OnAutoPlayOff() { m_ctl.OnAutoPlayOff(); }
    afx_msg void OnSortHighToLow();
    afx_msg void OnSortLowToHigh();
    afx_msg void OnSortByGroupSize();
    afx_msg void OnSelectFlush();
    DECLARE_MESSAGE_MAP()

private:
    static CGameApp* App();
    TableScene Scene();
    // Runs one of the painter's partial repaints on a DC of the window.
    template <class Repaint>
    void RepaintWith(Repaint repaint);
    // Lets what was drawn reach the screen now, taking no message.
    void ShowDrawnNow();
    void CreateFonts();
    void LoadPlayPictures();
    void LoadSkinPictures();
    CWnd* Button(UINT id) const { return GetDlgItem(id); }
    // The end-of-deal set-up: sound, badge, slide, buttons and game clock.
    void OnDealFinished();
    void OnGameClockTick();
    void StartBanner();
    void OnBannerFade();
    void SortMine(int mode);
    void OnSoloWaitTick();
    void GetSoloWaitRect(CRect& out) const;
    void GetBannerRect(CRect& out) const;
    void LayoutButtons(int cx, int cy);

    CCardArea m_area;
    CSeatState m_seats;
    CDealPile m_pile;
    CTableState m_ownState;   // used when the application keeps none
    CTableState& m_state;
    CTablePainter m_painter;
    GameSettings m_settings; // used when the application keeps none
    CTableController m_ctl;
    CResultDlg* m_pResultDlg = nullptr;
    CImageButton m_iconButtons[8];
    CSkinImage m_waitFrames[4];
    CFont m_buttonFont;
    CFont m_staticFont;
    BOOL m_bDealing = FALSE;
    BOOL m_bBadge = FALSE;
    BOOL m_bPlayPicturesLoaded = FALSE; // once start-up has passed; a skin change reloads them
    BOOL m_bSoloWait = FALSE;
    int m_nSoloWaitFrame = 0;
    int m_nSlide = 0;
    // The next-suit command's place in the suit order (shared by the process).
    static int s_nFlushSuit;
    int m_anToggles[10] = {};
};
