/*
 * Runs the table's window: Windows messages, timers and clicks come in here and mostly go on to
 * the controller m_ctl, which in turn uses this view as its port for drawing, buttons, sounds, the
 * result dialog and server requests. Each paint gathers m_area, m_seats, m_state and m_pile into a
 * TableScene for m_painter. Small changes are drawn straight into the window, others by
 * invalidating a rectangle. StartDeal plays a deal card by card and ends in OnDealFinished;
 * ShowTableState rebuilds the display from the status record instead. Both the deal loop and Pause
 * block the window's thread while they run.
 */
#include "game/TableView.h"

#include "foundation/Log.h"
#include "framework/FrameTexts.h"
#include "framework/GameApp.h"
#include "framework/GameConnection.h"
#include "framework/GameMessages.h"
#include "framework/GamePanes.h"
#include "framework/HallFiles.h"
#include "framework/SkinLibrary.h"
#include "framework/SkinManager.h"
#include "game/AdvertView2.h"
#include "game/Connection.h"
#include "game/RiloPanes.h"
#include "game/TableDeal.h"
#include "game/TableLayout.h"
#include "game/TableRebuild.h"
#include "game/TableSounds.h"
#include "resources/resource.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace {
// A COLORREF is laid out 0x00BBGGRR, so this is a dark green and the static text colour below is
// yellow.
const COLORREF kTableColour = 0x004000;
const COLORREF kStaticText = 0x00FFFF;
// The sound player's flags: 0 returns when the sound ended.
const int kSoundSync = 0x0000;
const int kSoundAsync = 0x0001;
const char kButtonFace[] = "\xbf\xac\xcc\xe5\x5f\x47\x42\x32\x33\x31\x32";
// A message nobody posts: a look for it takes nothing from the queue.
const UINT kNoMessage = WM_APP + 0x3FFF;

// The eight icon buttons with the skin's icons of the four that show.
const struct {
    // Rows are matched to m_iconButtons by index, both for subclassing and for setting icons, so
    // the order and the length of 8 must stay in step with that array. A null icon is skipped when
    // the pictures load.
    UINT id;
    const char* icon;
} kIconButtons[] = {
    {IDC_TABLE_BY_GROUP_SIZE, "count.ico"},
    {IDC_TABLE_LOW_TO_HIGH, "arrow_right.ico"},
    {IDC_TABLE_HIGH_TO_LOW, "arrow_left.ico"},
    {IDC_TABLE_SPARE_4, nullptr},
    {IDC_TABLE_SPARE_3, nullptr},
    {IDC_TABLE_SPARE_2, nullptr},
    {IDC_TABLE_SPARE_1, nullptr},
    {IDC_TABLE_NEXT_SUIT, "color.ico"},
};
// Ends in a separator because file names are appended to it directly.
const char kDefaultSkinFolder[] = "skins\\skin1\\";

// The buttons that get the bold face made in CreateFonts; a button that needs that font has to be
// listed here.
const UINT kFontButtons[] = {IDC_TABLE_START, IDC_TABLE_PLAY, IDC_TABLE_PASS, IDC_TABLE_SOLO_1, IDC_TABLE_SOLO_2,
    IDC_TABLE_SOLO_0, IDC_TABLE_ASK_LOOK, IDC_TABLE_AUTO_ON, IDC_TABLE_AUTO_OFF};

// A connection that is the game's answers the table's requests; any other
// (or none) refuses them.
ITableRequests* Requests()
{
    // Looked up anew for each request, so no pointer to a closed connection is kept. A
    // dynamic_cast of a null pointer gives null, which lets a missing connection and one of
    // another kind take the same path.
    CGameApp* app = GetGameApp();
    return app ? dynamic_cast<ITableRequests*>(app->GetConnection()) : nullptr;
}
// The application's table state when it keeps one, else the fallback.
CTableState& AppTableState(CTableState& fallback)
{
    // Called once, from the view's constructor, so the choice between the two states holds for the
    // life of the view. The application must exist by then for its state to be used.
    IRiloAppParts* parts = dynamic_cast<IRiloAppParts*>(GetGameApp());
    return parts ? parts->GetTableState() : fallback;
}
} // namespace

// The suit the next click tries first, shared by all views of this class. It runs from 0 to 5: 4
// marks the end of a pass over the suits, and 5 starts again because 5 % 5 is 0.
int CTableView::s_nFlushSuit = 0;

IMPLEMENT_DYNCREATE(CTableView, CGameTableView)

BEGIN_MESSAGE_MAP(CTableView, CGameTableView)
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_CTLCOLOR()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_GAME_ENTERED, OnGameEntered)
    ON_MESSAGE(WM_TABLE_LOAD_CARDS, OnLoadCards)
    ON_BN_CLICKED(IDC_TABLE_START, OnBtnStart)
    ON_BN_CLICKED(IDC_TABLE_PLAY, OnBtnPlay)
    ON_BN_CLICKED(IDC_TABLE_PASS, OnBtnPass)
    ON_BN_CLICKED(IDC_TABLE_SOLO_1, OnSolo1)
    ON_BN_CLICKED(IDC_TABLE_SOLO_2, OnSolo2)
    ON_BN_CLICKED(IDC_TABLE_SOLO_0, OnSolo0)
    ON_BN_CLICKED(IDC_TABLE_ASK_LOOK, OnBtnAskLook)
    ON_BN_CLICKED(IDC_TABLE_AUTO_ON, OnAutoPlayOn)
    ON_BN_CLICKED(IDC_TABLE_AUTO_OFF, OnAutoPlayOff)
    ON_BN_CLICKED(IDC_TABLE_HIGH_TO_LOW, OnSortHighToLow)
    ON_BN_CLICKED(IDC_TABLE_LOW_TO_HIGH, OnSortLowToHigh)
    ON_BN_CLICKED(IDC_TABLE_BY_GROUP_SIZE, OnSortByGroupSize)
    ON_BN_CLICKED(IDC_TABLE_NEXT_SUIT, OnSelectFlush)
END_MESSAGE_MAP()

CTableView::CTableView()
    : CGameTableView(IDD_TABLE_VIEW),
      m_state(AppTableState(m_ownState)),
      m_settings(),
      m_ctl(m_area, m_state, TablePorts{this, this, this, this, this, this})
{
    m_settings.nBankerColor = DEFAULT_BANKER_COLOR;
    m_crBackground = kTableColour;
    // Parts such as CTableState reach the view through this static pointer, for instance to post
    // the automatic-play command.
    CTablePart::SetTableView(this);
}

CTableView::~CTableView()
{
    // Cleared only while it still names this view, so a view that registered later keeps its
    // entry.
    if (CTablePart::GetTableView() == this)
        CTablePart::SetTableView(nullptr);
}

CGameApp* CTableView::App() { return GetGameApp(); }

// The cast lets the const getter share the lookup in Settings(), so reading and writing pick the
// same object. Nothing is changed through it here.
const GameSettings& CTableView::GetSettings() const { return const_cast<CTableView*>(this)->Settings(); }

GameSettings& CTableView::Settings()
{
    // Asked on every call. Without an application that keeps settings, m_settings serves, with the
    // banker colour given in the constructor.
    IRiloAppParts* parts = dynamic_cast<IRiloAppParts*>(App());
    return parts ? parts->GetGameSettings() : m_settings;
}

void CTableView::CreateFonts()
{
    LOGFONTA lf = {};
    // A negative height asks for the character height, a positive one, as for the second font
    // below, for the cell height including internal leading.
    lf.lfHeight = -16;
    lf.lfWeight = FW_BOLD;
    lf.lfCharSet = GB2312_CHARSET;
    lf.lfOutPrecision = OUT_STRING_PRECIS;
    lf.lfClipPrecision = CLIP_STROKE_PRECIS;
    lf.lfQuality = DRAFT_QUALITY;
    lf.lfPitchAndFamily = VARIABLE_PITCH;
    lstrcpynA(lf.lfFaceName, kButtonFace, LF_FACESIZE);
    m_buttonFont.CreateFontIndirect(&lf);
    // The same structure is used again, so the second font keeps the bold weight, the character
    // set and the quality set above; only size and face differ.
    lf.lfHeight = 40;
    lf.lfWidth = 24;
    lstrcpynA(lf.lfFaceName, "System", LF_FACESIZE);
    m_staticFont.CreateFontIndirect(&lf);
}

void CTableView::OnInitialUpdate()
{
    // The base class goes first, since the buttons looked up below must exist. The fonts come
    // before WM_SETFONT because that message hands over just a handle, which has to stay valid
    // while the control uses it.
    CGameTableView::OnInitialUpdate();
    CreateFonts();
    for (UINT id : kFontButtons)
        if (CWnd* button = Button(id))
            button->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_buttonFont.GetSafeHandle()), TRUE);
    if (CWnd* focus = Button(IDC_TABLE_FOCUS))
        focus->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_staticFont.GetSafeHandle()), TRUE);
    for (int i = 0; i < 8; ++i)
        if (m_iconButtons[i].SubclassDlgItem(kIconButtons[i].id, this)) {
            // Reached only when the dialog has the control and it was subclassed, so the library
            // gets a real window handle.
            GetSkinLibrary().RegisterButton(m_iconButtons[i].GetSafeHwnd());
            m_iconButtons[i].SetFlat(FALSE);
        }
    // The card faces and the play pictures take a good part of a second
    // under Wine, and none of them shows before a player sits down: they load
    // once the program has shown its window and told the hall, before any deal.
    if (App())
        PostMessage(WM_TABLE_LOAD_CARDS);
    else
        LoadPlayPictures();
    m_painter.SetBackground(m_crBackground, m_hBackground);
    m_pile.InitSlots();
    m_area.InitPlayedSlots();
    m_area.InitHandSlots();
    m_seats.ResetClock();
}

LRESULT CTableView::OnLoadCards(WPARAM, LPARAM)
{
    const BOOL pictures = !m_bPlayPicturesLoaded;
    if (pictures)
        LoadPlayPictures();
    // HasCards is tested first, so a repeated message does not load the faces twice. After a
    // failed load it stays open to another try, and no repaint is asked for on its account.
    const BOOL cards = !m_painter.HasCards() && m_painter.LoadCards(GetHallFolder() + "qvcardres.dll");
    if (pictures || cards) // what was painted without them is painted again
        RepaintAll();
    return 0;
}

// The frame calls it first while it makes its panes, before this pane's
// initial update; the pictures come once start-up has passed.
void CTableView::LoadSkin()
{
    CGameApp* app = App();
    CSkinManager* manager = app ? app->GetSkinManager() : nullptr;
    m_crBackground = manager ? manager->GetColor("CommColors", "TableColor", kTableColour) : kTableColour;
    m_hBackground = GetSkinLibrary().GetBitmap("TableCloth");
    // On the early call the flag is still FALSE and the pictures are left to LoadPlayPictures. On
    // a later skin change they are read again here.
    if (m_bPlayPicturesLoaded)
        LoadSkinPictures();
    m_painter.SetBackground(m_crBackground, m_hBackground);
    // A skin can be loaded before the window exists; then there is nothing to invalidate yet.
    if (m_hWnd)
        Invalidate();
}

// What the table shows only once players sit and play: the clock's digits,
// the marks and badges, the sort buttons' icons (the buttons stay hidden
// until a deal), the banner, the solo wait's frames and the ready mark.
// Their files and decoders would add a good tenth of a second to start-up
// under Wine; nothing of the first paint needs them.
void CTableView::LoadPlayPictures()
{
    // From here on LoadSkin reloads the skin pictures itself, and OnLoadCards no longer loads
    // them.
    m_bPlayPicturesLoaded = TRUE;
    m_painter.LoadPictures(AfxGetResourceHandle());
    LoadSkinPictures();
}

void CTableView::LoadSkinPictures()
{
    CSkinLibrary& skins = GetSkinLibrary();
    for (int i = 0; i < 8; ++i)
        if (kIconButtons[i].icon)
            m_iconButtons[i].SetIcon(skins.LoadIcon(kIconButtons[i].icon), nullptr);
    CGameApp* app = App();
    // Without an application the first part is empty, which leaves a path relative to the current
    // directory.
    const CString folder = (app ? app->GetExeFolder() : CString()) + kDefaultSkinFolder;
    for (int i = 0; i < 4; ++i) {
        CString name;
        // Gives waitsolo0.png to waitsolo3.png, the four frames that Scene picks from by the frame
        // number.
        name.Format("waitsolo%d.png", i);
        m_waitFrames[i].Load(folder + name);
    }
    m_painter.LoadBannerPicture(folder + "noselected.bmp");
    m_painter.LoadReadyPicture(folder + "ready.png");
}

// ---- painting

TableScene CTableView::Scene()
{
    // The scene points at the view's own members instead of copying them, so it is built for one
    // paint and must not outlive it. Zeroing it leaves pWaitFrame null, which stands when no solo
    // wait is shown.
    TableScene scene = {};
    scene.pArea = &m_area;
    scene.pSeats = &m_seats;
    scene.pState = &m_state;
    scene.pPile = &m_pile;
    scene.bBadge = m_bBadge;
    scene.bAutoPlay = m_ctl.IsAutoPlay();
    scene.bWatching = IsWatching();
    scene.crBanker = static_cast<COLORREF>(GetSettings().nBankerColor);
    // The mask keeps the index within the four frames, 0 to 3.
    if (m_bSoloWait)
        scene.pWaitFrame = &m_waitFrames[m_nSoloWaitFrame & 3];
    return scene;
}

void CTableView::OnDraw(CDC* pDC)
{
    m_painter.SetBackground(m_crBackground, m_hBackground);
    TableScene scene = Scene();
    m_painter.Paint(pDC->GetSafeHdc(), GetWidth(), GetHeight(), scene);
}

// Draws at once into the window's own DC, without waiting for WM_PAINT. The callable gets the DC
// and a fresh scene and returns FALSE when it could not do its part, which leads to a full paint.
// The DC is released on either outcome.
template <class Repaint>
void CTableView::RepaintWith(Repaint repaint)
{
    if (!GetSafeHwnd())
        return;
    HDC dc = ::GetDC(m_hWnd);
    if (!dc)
        return;
    TableScene scene = Scene();
    // A partial repaint needs a full paint first: then the whole table.
    if (!repaint(dc, scene))
        m_painter.Paint(dc, GetWidth(), GetHeight(), scene);
    ::ReleaseDC(m_hWnd, dc);
}

void CTableView::RepaintNow(const RECT& rect)
{
    // Below, invalidating without erasing avoids a flash of background, and UpdateWindow delivers
    // WM_PAINT directly to the window instead of through the queue. The change is therefore
    // visible even while a handler is still running.
    if (!GetSafeHwnd())
        return;
    ::InvalidateRect(m_hWnd, &rect, FALSE);
    ::UpdateWindow(m_hWnd);
}

void CTableView::RepaintAll()
{
    if (!GetSafeHwnd())
        return;
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    ::UpdateWindow(m_hWnd);
}

void CTableView::RedrawSeatArea(int seat)
{
    RepaintWith([&](HDC dc, TableScene& scene) { return m_painter.RepaintHand(dc, scene, seat); });
}

void CTableView::PaintPlayed(int seat)
{
    RepaintWith([&](HDC dc, TableScene& scene) { return m_painter.RepaintPlayed(dc, scene, seat); });
    // The play is what the user waits for: shown before the sound and the
    // turn's buttons, not when the handler ends.
    ShowDrawnNow();
}

void CTableView::ShowDrawnNow()
{
    // Under Wine what was drawn reaches the screen only when the thread
    // finds its queue empty.
    MSG msg;
    ::PeekMessage(&msg, m_hWnd, kNoMessage, kNoMessage, PM_NOREMOVE);
}

void CTableView::RepaintClock()
{
    RepaintWith([&](HDC dc, TableScene& scene) { return m_painter.RepaintClock(dc, scene); });
}

void CTableView::RepaintSeat(int seat)
{
    RepaintWith([&](HDC dc, TableScene& scene) { return m_painter.RepaintPlate(dc, scene, seat); });
}

void CTableView::RepaintSeatRect(int seat)
{
    // The ready mark has a rectangle of its own, so both are joined to refresh in one paint.
    // UnionRect ignores an empty rectangle, so a seat with only one of them still works.
    CRect rect;
    m_seats.GetSeatRect(seat, rect);
    CRect ready;
    m_seats.GetReadyRect(seat, ready);
    rect.UnionRect(&rect, &ready);
    RepaintNow(rect);
}

void CTableView::RepaintCentre()
{
    CRect rect;
    m_seats.GetAutoSignRect(rect);
    RepaintNow(rect);
}

// ---- the deal

void CTableView::StartDeal()
{
    // When the record gives no deal to begin, the view is left as it is: no repaint, no timer and
    // no buttons.
    if (!BeginDeal(m_state.GetRecord(), m_area, m_pile))
        return;
    RepaintAll();
    m_bDealing = TRUE;
    DealStep step;
    // The loop holds the window's thread and dispatches no posted messages, so each card is drawn
    // directly. The sound is started without waiting for its end; the pause after each card sets
    // the pace.
    while (m_pile.DealOne(step)) {
        const UINT sound = ApplyDealStep(step, m_area);
        if (sound != SOUND_NONE)
            PlaySound(static_cast<int>(sound), FALSE);
        RepaintWith([&](HDC dc, TableScene& scene) { return m_painter.RepaintDealStep(dc, scene, step); });
        ::Sleep(DEAL_PAUSE_MS);
    }
    // Cleared before the finishing work, which thus already runs with the deal marked as over.
    m_bDealing = FALSE;
    OnDealFinished();
}

void CTableView::OnDealFinished()
{
    // Also reached from ShowTableState when the record says the deal is done, so nothing here may
    // rely on the deal loop having run. FinishDeal comes first because its result supplies the
    // sound, the slide position and the button choice.
    const DealFinish finish = FinishDeal(m_state, GetSettings().nSortFlag, m_area, m_seats, m_pile);
    PlaySound(static_cast<int>(finish.nSound), FALSE);
    m_bBadge = TRUE;
    m_nSlide = finish.nSlide;
    // The qualified name is needed: this class's own two-argument SetTimer hides the one of CWnd.
    CWnd::SetTimer(TIMER_BANNER_SLIDE, BANNER_SLIDE_MS, nullptr);
    if (finish.bSortAndAutoButtons) {
        ShowSortButtons(TRUE);
        m_ctl.ShowAutoOnButton(TRUE);
    }
    m_ctl.ShowFirstTurnButtons();
    StartGameClock();
    RepaintAll();
}

void CTableView::ResetDealPile()
{
    m_pile.InitSlots();
    m_pile.ResetDeal();
}

void CTableView::ShowTableState()
{
    TableRebuildPlan plan;
    // The plan is worked out from the record first and then applied to the area, seats and pile.
    // The buttons and clocks below follow the plan's stage and must come after, as they read the
    // rebuilt seats and hand.
    PlanTableRebuild(m_state.GetRecord(), GetChairNo(), IsWatching(), plan);
    ApplyTableRebuild(plan, m_area, m_seats, m_pile);
    SetAdvertValues(m_state.GetRecord().anLastRound, m_state.GetRecord().anTotals);
    RefreshScoreList();
    // OnDealFinished sets the buttons and the clock and repaints everything, so the rest of this
    // method is skipped.
    if (plan.nStage == REBUILD_DEAL_FINISHED) {
        OnDealFinished();
        return;
    }
    if (plan.nStage == REBUILD_IN_PLAY) {
        // The turn and solo buttons are hidden first and shown again only if the plan says so,
        // which clears whatever an earlier state of the table left visible.
        m_ctl.ShowSoloButtons(FALSE);
        m_ctl.ShowPassPlayButtons(FALSE);
        m_bBadge = TRUE;
        m_ctl.ShowAutoOnButton(TRUE);
        m_ctl.ShowAutoOffButton(FALSE);
        StartGameClock();
        CGameApp* app = App();
        // The cast goes to the concrete connection class, not to ITableRequests; with any other
        // connection the resync is left out.
        CConnection* connection = app ? dynamic_cast<CConnection*>(app->GetConnection()) : nullptr;
        if (plan.bSendSoloResync && connection)
            connection->SendSoloResync();
        if (plan.bMyTurnButtons) {
            m_ctl.ShowPassPlayButtons(TRUE);
            EnableButton(TABLE_BTN_PLAY, m_ctl.CanPlaySelection());
            EnableButton(TABLE_BTN_PASS, !m_seats.IsLeading());
        }
    }
    if (plan.bSortButtons)
        ShowSortButtons(TRUE);
    RepaintAll();
}

void CTableView::AutoPassIfUnbeatable()
{
    // No pass is sent here. The timer comes back through the default branch of OnTimer and the
    // controller acts on it, so the player sees the last play for a moment first.
    const int held = m_area.CountHand(SEAT_ME);
    if (held > 0 && IsHandHopeless(held, m_area.GetLastPlay()))
        SetTimer(TABLE_TIMER_AUTO_PASS, CTableController::AUTO_PASS_MS);
}

void CTableView::Pause(int ms)
{
    // A sleep in steps, each after the drawing was let show: the pause is
    // there to show it. No posted message is taken.
    const DWORD start = ::GetTickCount();
    // The unsigned subtraction stays right when the tick count wraps to 0. The test ms > 0 keeps a
    // negative value from turning into a huge one in the cast. The last sleep is cut to what is
    // left: with steps of 100, a pause of 250 would sleep about 100, 100 and 50.
    for (DWORD elapsed = 0; ms > 0 && elapsed < static_cast<DWORD>(ms); elapsed = ::GetTickCount() - start) {
        ShowDrawnNow();
        ::Sleep(std::min<DWORD>(PAUSE_STEP_MS, static_cast<DWORD>(ms) - elapsed));
    }
}

// ---- the clocks

int CTableView::GetClockSeat() const { return m_seats.IsClockVisible() ? m_seats.GetClockSeat() : -1; }

void CTableView::StartClock(int seat, int seconds)
{
    // The leading flag is the turn's; the controller sets it after the move.
    const BOOL bLeading = m_seats.IsLeading();
    // The flag is read before this call and written back after it, so starting a clock cannot
    // change who leads.
    m_seats.StartClockForCurrent(seat, seconds);
    m_seats.SetLeading(bLeading);
}

void CTableView::HideClock(int seat)
{
    // A hidden clock reports seat -1, so hiding is harmless when no clock shows or when it has
    // already moved on to another seat.
    if (GetClockSeat() != seat)
        return;
    CRect rect;
    m_seats.GetClockRect(seat, rect);
    const BOOL bLeading = m_seats.IsLeading();
    m_seats.ResetClock();
    // The leading flag belongs to the turn, not to the clock's picture.
    m_seats.SetLeading(bLeading);
    RepaintNow(rect);
}

void CTableView::OnGameClockTick()
{
    // One timer message need not mean one counted second; without a count nothing is redrawn or
    // played.
    const ClockTick tick = m_seats.Tick();
    if (!tick.bCounted)
        return;
    RepaintClock();
    if (tick.nSound != SOUND_NONE)
        PlaySound(static_cast<int>(tick.nSound), FALSE);
    // Expiry comes last, after the final count was drawn and its sound started, because the
    // controller may then move the turn and change the clock.
    if (tick.bExpired)
        m_ctl.OnClockExpired();
}

void CTableView::MarkSeat(int seat)
{
    // The caller speaks of a place on the screen, while the mark is kept by chair, hence the
    // conversion.
    m_seats.SetSeatMarked(m_seats.SeatToChair(seat), TRUE);
}

void CTableView::SetSpecialMark(int seat, int card)
{
    const SeatPlate& plate = m_seats.GetPlate(seat);
    // Marks are only added: each old mark is or-ed with the new card. A seat that has mark A and
    // now shows card 50 ends with both, and any card other than 39 or 50 changes nothing.
    m_seats.SetSeatMarksOfSeat(seat, plate.markA || card == RILO_SPECIAL_1, plate.markB || card == RILO_SPECIAL_2);
}

void CTableView::LoadPlayers()
{
    CGameApp* app = App();
    if (!app)
        return;
    // The strings live in this array while byChair merely points into them, so the array must last
    // until LoadPlayers returns. Each pointer is taken after its string was assigned, as an
    // assignment can move the text.
    CString names[TABLE_SEATS];
    const char* byChair[TABLE_SEATS];
    for (int chair = 0; chair < TABLE_SEATS; ++chair) {
        names[chair] = app->GetSeatDisplayName(chair);
        byChair[chair] = names[chair];
    }
    m_seats.LoadPlayers(byChair);
}

void CTableView::OnPlayerEnter(const PlayerRecord* pRecord)
{
    if (pRecord)
        m_ctl.OnPlayerEnter(*pRecord);
}

void CTableView::OnPlayerLeave(const PlayerRecord* pRecord)
{
    if (pRecord)
        m_ctl.OnPlayerLeave(*pRecord);
}

void CTableView::ResetTable()
{
    // Clears the whole array, whereas ClearSelectionToggles resets only the first five entries.
    for (int& toggle : m_anToggles)
        toggle = 0;
    m_ctl.ResetTable();
}

// ---- buttons

void CTableView::ShowButton(UINT id, BOOL bShow)
{
    // An id without a window is allowed in all these button helpers: the ones that change
    // something do nothing, and the two queries answer FALSE.
    if (CWnd* button = Button(id))
        button->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CTableView::MoveButton(UINT id, int x, int y, int cx, int cy)
{
    if (CWnd* button = Button(id))
        button->MoveWindow(x, y, cx, cy, TRUE);
}

void CTableView::EnableButton(UINT id, BOOL bEnable)
{
    if (CWnd* button = Button(id))
        button->EnableWindow(bEnable);
}

BOOL CTableView::IsButtonVisible(UINT id) const
{
    CWnd* button = Button(id);
    // Reads the button's own style bit. IsWindowVisible would also be FALSE while a parent window
    // is hidden, and the answer would then depend on the frame.
    return button && (button->GetStyle() & WS_VISIBLE) != 0;
}

BOOL CTableView::IsButtonEnabled(UINT id) const
{
    CWnd* button = Button(id);
    return button && button->IsWindowEnabled();
}

void CTableView::ShowSortButtons(BOOL bShow)
{
    ShowButton(IDC_TABLE_NEXT_SUIT, bShow);
    ShowButton(IDC_TABLE_HIGH_TO_LOW, bShow);
    ShowButton(IDC_TABLE_LOW_TO_HIGH, bShow);
    ShowButton(IDC_TABLE_BY_GROUP_SIZE, bShow);
    // At most one of the two order buttons stays visible, the one that would change the order.
    // With low-to-high active, high-to-low is offered. Otherwise low-to-high is, though not to a
    // watcher. A call with FALSE also lands in the else branch and leaves both hidden.
    if (bShow && GetSettings().nSortFlag == SORT_FLAG_LOW_TO_HIGH) {
        ShowButton(IDC_TABLE_LOW_TO_HIGH, FALSE);
        ShowButton(IDC_TABLE_HIGH_TO_LOW, TRUE);
    } else {
        ShowButton(IDC_TABLE_HIGH_TO_LOW, FALSE);
        ShowButton(IDC_TABLE_LOW_TO_HIGH, bShow && !IsWatching());
    }
}

void CTableView::LayoutButtons(int cx, int cy)
{
    TableButtonLayout layout;
    LayoutTableButtons(cx, cy, layout);
    auto place = [&](UINT id, const RECT& r, BOOL bOnlyShown) {
        CWnd* button = Button(id);
        if (!button)
            return;
        if (bOnlyShown) {
            // Parked buttons lie left of the pane; the automatic-play
            // buttons stand at x 0 and must follow a resize too.
            CRect now;
            // GetWindowRect answers in screen coordinates, so the sign of the left edge tells
            // something about the pane only after the conversion.
            button->GetWindowRect(&now);
            ScreenToClient(&now);
            if (now.left < 0)
                return;
        }
        button->MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    };
    place(IDC_TABLE_START, layout.start, TRUE);
    place(IDC_TABLE_PASS, layout.pass, TRUE);
    place(IDC_TABLE_PLAY, layout.play, TRUE);
    place(IDC_TABLE_SOLO_1, layout.solo[0], TRUE);
    place(IDC_TABLE_SOLO_2, layout.solo[1], TRUE);
    place(IDC_TABLE_SOLO_0, layout.solo[2], TRUE);
    // Both automatic-play buttons get the same rectangle, so swapping them does not shift anything
    // on the table.
    place(IDC_TABLE_AUTO_ON, layout.autoPlay, TRUE);
    place(IDC_TABLE_AUTO_OFF, layout.autoPlay, TRUE);
    // From here on the position is set even for hidden controls. MoveWindow leaves visibility
    // alone, so they are in the right place when shown later.
    place(IDC_TABLE_FOCUS, layout.focus, FALSE);
    place(IDC_TABLE_ASK_LOOK, layout.look, FALSE);
    place(IDC_TABLE_HIGH_TO_LOW, layout.highToLow, FALSE);
    place(IDC_TABLE_LOW_TO_HIGH, layout.lowToHigh, FALSE);
    place(IDC_TABLE_BY_GROUP_SIZE, layout.byGroupSize, FALSE);
    place(IDC_TABLE_NEXT_SUIT, layout.nextSuit, FALSE);
}

void CTableView::OnSize(UINT nType, int cx, int cy)
{
    // The dialog is hidden while the pane and its buttons move, then placed again and shown. With
    // a width or height of 0, as when minimised, the method returns early and the dialog stays
    // hidden until a real size arrives.
    if (m_pResultDlg)
        m_pResultDlg->ShowWindow(SW_HIDE);
    CGameTableView::OnSize(nType, cx, cy);
    if (cx <= 0 || cy <= 0)
        return;
    LayoutButtons(cx, cy);
    if (m_pResultDlg) {
        m_pResultDlg->PlaceIn(this);
        m_pResultDlg->ShowWindow(SW_SHOW);
    }
}

void CTableView::ClearSelectionToggles()
{
    for (int i = 0; i < 5; ++i)
        m_anToggles[i] = 0;
}

void CTableView::FlashIfNotForeground()
{
    CWnd* main = AfxGetMainWnd();
    if (main && main->GetSafeHwnd() && ::GetForegroundWindow() != main->GetSafeHwnd())
        ::FlashWindow(main->GetSafeHwnd(), TRUE);
}

// ---- sort and next-suit commands

void CTableView::SortMine(int mode)
{
    // Takes the keyboard focus off the clicked button, which the callers may hide right after the
    // sort.
    if (CWnd* focus = Button(IDC_TABLE_FOCUS))
        focus->SetFocus();
    PlaySound(TABLE_SOUND_CLICK, FALSE);
    if (mode == SORT_FLAG_LOW_TO_HIGH)
        m_area.SortLowToHigh(SEAT_ME);
    else if (mode == SORT_FLAG_BY_GROUP_SIZE)
        m_area.SortByGroupSize(SEAT_ME);
    else
        m_area.SortHighToLow(SEAT_ME);
    // Kept in the settings because OnDealFinished passes this flag to FinishDeal, so the choice
    // carries over to the next deal.
    Settings().nSortFlag = mode;
    RedrawSeatArea(SEAT_ME);
}

void CTableView::OnSortHighToLow()
{
    SortMine(SORT_FLAG_HIGH_TO_LOW);
    // The order just applied loses its button and the opposite one takes its place.
    ShowButton(IDC_TABLE_HIGH_TO_LOW, FALSE);
    ShowButton(IDC_TABLE_LOW_TO_HIGH, TRUE);
}

void CTableView::OnSortLowToHigh()
{
    SortMine(SORT_FLAG_LOW_TO_HIGH);
    ShowButton(IDC_TABLE_LOW_TO_HIGH, FALSE);
    ShowButton(IDC_TABLE_HIGH_TO_LOW, TRUE);
}

void CTableView::OnSortByGroupSize()
{
    // This button stays visible after use, so a second click is stopped here, before the click
    // sound and another sort.
    if (GetSettings().nSortFlag == SORT_FLAG_BY_GROUP_SIZE)
        return;
    SortMine(SORT_FLAG_BY_GROUP_SIZE);
}

void CTableView::OnSelectFlush()
{
    if (CWnd* focus = Button(IDC_TABLE_FOCUS))
        focus->SetFocus();
    // A banner state of 0 or more means the banner is still fading; clicks are ignored until it is
    // gone.
    if (m_area.GetBannerState() >= 0)
        return;
    BOOL bFound = FALSE;
    // Five steps cover the four suits and the end mark from any starting point. If only suit 2 has
    // five cards, the first click tries 0, 1 and 2 and selects it. The next tries 3, reaches the
    // mark and leaves nothing selected. The third starts again at suit 0.
    for (int step = 0; step < 5 && !bFound; ++step) {
        m_area.SelectAll(SEAT_ME, FALSE);
        const int suit = s_nFlushSuit % 5;
        if (suit == 4) {
            s_nFlushSuit = 5;
            break;
        }
        // More than 4 means at least the five cards a flush needs.
        if (m_area.CountSuit(SEAT_ME, suit) > 4) {
            if (m_area.SelectSuit(SEAT_ME, suit) > 0)
                PlaySound(TABLE_SOUND_CLICK, FALSE);
            s_nFlushSuit = suit + 1;
            for (int i = 0; i < 4; ++i)
                m_anToggles[i] = 0;
            bFound = TRUE;
        } else {
            s_nFlushSuit = suit + 1;
        }
    }
    // The old selection was dropped even if no suit was found, so the play button and the hand are
    // always refreshed.
    EnableButton(TABLE_BTN_PLAY, m_ctl.CanPlaySelection());
    RedrawSeatArea(SEAT_ME);
    // Counted afresh over all suits, since bFound is also FALSE when the click merely reached the
    // end mark. Only a hand with no suit of five cards brings up the banner.
    BOOL bAnyFlush = FALSE;
    for (int suit = 0; suit < 4; ++suit)
        bAnyFlush = bAnyFlush || m_area.CountSuit(SEAT_ME, suit) > 4;
    if (!bAnyFlush)
        StartBanner();
}

void CTableView::GetBannerRect(CRect& out) const
{
    m_area.GetBannerRect(out);
}

void CTableView::StartBanner()
{
    m_area.SetBannerState(255);
    CWnd::SetTimer(TABLE_TIMER_BANNER_FADE, BANNER_FADE_MS, nullptr);
}

void CTableView::OnBannerFade()
{
    // The state doubles as the opacity. Starting at 255 and losing 10 a tick, it is painted at
    // 255, 245 and so on down to 5. After that it becomes -1, and the following tick stops the
    // timer and repaints the table where the banner was.
    const int alpha = m_area.GetBannerState();
    if (alpha < 0) {
        KillTimer(TABLE_TIMER_BANNER_FADE);
        CRect rect;
        GetBannerRect(rect);
        RepaintNow(rect);
        return;
    }
    RepaintWith([&](HDC dc, TableScene& scene) {
        return m_painter.PaintBanner(dc, scene, static_cast<BYTE>(alpha));
    });
    // Below 0 the next tick ends the banner.
    m_area.SetBannerState(alpha - 10 < 0 ? -1 : alpha - 10);
}

// ---- waiting animation

void CTableView::GetSoloWaitRect(CRect& out) const
{
    const int w = GetWidth();
    const int h = GetHeight();
    // A box of 295 by 28 around the point at half the width and three quarters of the height. In a
    // pane of 800 by 600 it runs from 253 to 548 across and from 436 to 464 down.
    out.SetRect(w / 2 - 147, 3 * h / 4 - 14, w / 2 + 148, 3 * h / 4 + 14);
}

void CTableView::ShowSoloWait(BOOL bOn)
{
    m_bSoloWait = bOn;
    // Stopped in both cases, so switching on again restarts with frame 0 and a full interval. The
    // repaint below also removes the picture when switching off, because the scene then has no
    // frame.
    KillTimer(TIMER_SOLO_WAIT);
    if (bOn) {
        m_nSoloWaitFrame = 0;
        CWnd::SetTimer(TIMER_SOLO_WAIT, SOLO_WAIT_MS, nullptr);
    }
    CRect rect;
    GetSoloWaitRect(rect);
    RepaintNow(rect);
}

void CTableView::OnSoloWaitTick()
{
    m_nSoloWaitFrame = (m_nSoloWaitFrame + 1) % 4;
    CRect rect;
    GetSoloWaitRect(rect);
    RepaintNow(rect);
}

// Repaints the badge as the flag says: the round's result leaves the flag
// (the badge and the seats' marks stay with the result), the next round
// clears it first.
void CTableView::HideBadge()
{
    RepaintWith([&](HDC dc, TableScene& scene) { return m_painter.RepaintBadge(dc, scene); });
}

// ---- timers and input

void CTableView::SetTimer(UINT id, UINT ms) { CWnd::SetTimer(id, ms, nullptr); }

void CTableView::KillTimer(UINT id)
{
    // The timer belongs to the window, so without one there is nothing to stop and CWnd::KillTimer
    // must not be called.
    if (GetSafeHwnd())
        CWnd::KillTimer(id);
}

int CTableView::RandomDelaySteps()
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // Gives 0, 1 or 2. The generator is seeded just above, so callers need no set-up of their own.
    return std::rand() % 3;
}

void CTableView::OnTimer(UINT_PTR nIDEvent)
{
    const UINT id = static_cast<UINT>(nIDEvent);
    // The clock's id comes from a call and cannot be a case label, so it is compared first. The
    // test against 0 keeps an unset id from matching.
    if (id != 0 && id == GetGameClockId()) {
        OnGameClockTick();
        return;
    }
    switch (id) {
    case TIMER_BANNER_SLIDE:
        // When the slide reports its end, only the timer is stopped; the badge keeps the look of
        // the last repaint.
        if (!BannerSlideStep(m_nSlide))
            KillTimer(TIMER_BANNER_SLIDE);
        else
            RepaintWith([&](HDC dc, TableScene& scene) { return m_painter.RepaintBadge(dc, scene); });
        return;
    case TABLE_TIMER_BANNER_FADE:
        OnBannerFade();
        return;
    case TIMER_SOLO_WAIT:
        OnSoloWaitTick();
        return;
    default:
        // Any timer not owned by the view belongs to the controller, such as the one set in
        // AutoPassIfUnbeatable.
        m_ctl.OnTimer(id);
        return;
    }
}

void CTableView::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_ctl.OnLButtonDown(point.x, point.y);
}

void CTableView::OnRButtonDown(UINT nFlags, CPoint point)
{
    m_ctl.OnRButtonDown(point.x, point.y);
}

void CTableView::OnMouseMove(UINT nFlags, CPoint point)
{
    m_ctl.OnMouseMove(point.x, point.y);
}

HBRUSH CTableView::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (nCtlColor == CTLCOLOR_STATIC) {
        // With a transparent text background and a hollow brush, the painted table shows through
        // behind the static text. A stock brush needs no deletion.
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(kStaticText);
        return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    }
    return CGameTableView::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CTableView::OnDestroy()
{
    // The clock and the dialog go first, while this window still exists; the base class finishes
    // the teardown.
    StopGameClock();
    DestroyResultDialog();
    CGameTableView::OnDestroy();
}

void CTableView::PostCommand(UINT id)
{
    // Posted, so the command runs after the current handler has returned. A high word of 0 in the
    // first parameter equals BN_CLICKED, which sends the command down the same path as a click on
    // the button.
    if (GetSafeHwnd())
        PostMessage(WM_COMMAND, id, 0);
}

// ---- sounds

void CTableView::PlaySound(int id, BOOL bSync)
{
    if (CGameApp* app = App())
        app->PlayGameSound(id, bSync ? kSoundSync : kSoundAsync);
}

void CTableView::PlayCardSound(const int* list13)
{
    const UINT sound = ChoosePlaySound(list13);
    if (sound != SOUND_NONE)
        PlaySound(static_cast<int>(sound), FALSE);
}

// ---- the result dialog

void CTableView::ShowResultDialog(LPCSTR title, const int* scores4)
{
    // At most one result dialog exists, so an older one is removed before the new one is built.
    DestroyResultDialog();
    int scores[RILO_SEATS];
    for (int i = 0; i < RILO_SEATS; ++i)
        scores[i] = scores4[i];
    CResultDlg* dlg = new (std::nothrow) CResultDlg(*this, scores, title);
    if (!dlg)
        return;
    // A dialog that fails to open is deleted here. One that opened is never deleted directly, only
    // through the destruction of its window.
    if (!dlg->Open(this)) {
        delete dlg;
        return;
    }
    m_pResultDlg = dlg;
}

void CTableView::DestroyResultDialog()
{
    CResultDlg* dlg = m_pResultDlg;
    // Cleared before the window is destroyed, so a callback that arrives during the destruction
    // finds no match and does nothing.
    m_pResultDlg = nullptr;
    // PostNcDestroy deletes the object.
    if (dlg && dlg->GetSafeHwnd())
        dlg->DestroyWindow();
}

void CTableView::OnResultDlgClosed(CResultDlg* pDlg)
{
    // Ignores a dialog that is no longer the current one. As the pointer is cleared below, a
    // second report from the same dialog cannot reset the round twice.
    if (pDlg != m_pResultDlg)
        return;
    DestroyResultDialog();
    m_ctl.ResetForNextRound();
}

void CTableView::OnResultDlgDestroyed(CResultDlg* pDlg)
{
    // Covers a dialog whose window was destroyed without DestroyResultDialog, so no pointer to a
    // deleted object stays behind.
    if (pDlg == m_pResultDlg)
        m_pResultDlg = nullptr;
}

// ---- the application's facts and actions

BOOL CTableView::IsSmallScreen() const
{
    CGameApp* app = App();
    return app && app->IsSmallScreen();
}

BOOL CTableView::IsWatching() const
{
    CGameApp* app = App();
    return app && app->IsWatching();
}

int CTableView::GetChairNo() const
{
    CGameApp* app = App();
    // Without an application the answer is -1, because 0 is a real chair.
    return app ? app->GetChairNo() : -1;
}

void CTableView::ShowMessage(LPCSTR text)
{
    if (CGameApp* app = App())
        app->ShowGameMessage(text, TEXT_BOX_OK, TEXT_BOX_CANCEL, 0, MB_ICONWARNING, 0, 0, TRUE, TRUE);
}

void CTableView::SetAdvertValues(const int* lastRound4, const int* totals4)
{
    CAdvertView2* advert = FindAdvertView();
    if (!advert)
        return;
    // If either array is missing, both columns are cleared instead of showing half of the scores.
    if (!lastRound4 || !totals4) {
        advert->ClearScores();
        return;
    }
    for (int chair = 0; chair < RILO_SEATS; ++chair) {
        advert->SetLastRound(chair, lastRound4[chair]);
        advert->SetTotal(chair, totals4[chair]);
    }
}

void CTableView::RefreshScoreList()
{
    if (CAdvertView2* advert = FindAdvertView())
        advert->RefreshScoreList();
}

void CTableView::ShowChatText(LPCSTR text)
{
    CGameApp* app = App();
    IGameFramePanes* panes = app ? app->GetMainPanes() : nullptr;
    IGameChatPane* chat = panes ? panes->GetChatView() : nullptr;
    if (chat)
        chat->ShowSystemText(text);
}

void CTableView::PostCloseMain()
{
    CWnd* main = AfxGetMainWnd();
    // Posted, so the handler that asked for it can finish before the main window starts to close.
    if (main && main->GetSafeHwnd())
        main->PostMessage(WM_CLOSE);
}

void CTableView::SetRestartFlag()
{
    if (CGameApp* app = App())
        app->SetRestartFlag(TRUE);
}

void CTableView::CloseConnection()
{
    if (CGameApp* app = App())
        app->CloseConnection();
}

void CTableView::GetRequestHead(RequestHead* head) const
{
    CGameApp* app = App();
    head->userId = app ? app->GetUserId() : 0;
    head->roomId = app ? app->GetRoomId() : 0;
    head->tableNo = app ? app->GetTableNo() : 0;
    head->chairNo = app ? app->GetChairNo() : 0;
}

int CTableView::GetUserId() const
{
    CGameApp* app = App();
    return app ? app->GetUserId() : 0;
}

BOOL CTableView::IsResumedGame() const
{
    CGameApp* app = App();
    return app && app->IsResumedGame();
}

BOOL CTableView::IsHallOption2Bit1() const
{
    CGameApp* app = App();
    return app && app->IsHallOption2Bit1();
}

int CTableView::GetHandOffField9() const
{
    CGameApp* app = App();
    return app ? app->GetHandOffField9() : 0;
}

void CTableView::GetSeatDisplayName(int chair, CString* name) const
{
    CGameApp* app = App();
    *name = app ? app->GetSeatDisplayName(chair) : CString();
}

void CTableView::ClearSeatedName(int chair)
{
    CGameApp* app = App();
    // The range test guards the array against a chair of -1 or one past the end. Writing the
    // terminator empties the name and leaves the rest of the seat's record alone.
    if (app && chair >= 0 && chair < SEAT_COUNT)
        app->GetTables().seated[chair].name[0] = '\0';
}

// ---- requests

BOOL CTableView::SendStart(CString* text, BYTE* body)
{
    ITableRequests* net = Requests();
    return net && net->SendStart(text, body);
}

int CTableView::SendPlayCards(const int* list13, int* returned13, int* nextChair, BOOL* lead)
{
    ITableRequests* net = Requests();
    // Without a game connection the answer is 0, and the caller's output variables are left
    // untouched, so they may be read only after a successful call.
    return net ? net->SendPlayCards(list13, returned13, nextChair, lead) : 0;
}

int CTableView::SendPass(int* nextChair, BOOL* lead)
{
    ITableRequests* net = Requests();
    return net ? net->SendPass(nextChair, lead) : 0;
}

BOOL CTableView::SendForcedPlay(int chair)
{
    ITableRequests* net = Requests();
    return net && net->SendForcedPlay(chair);
}

BOOL CTableView::SendForcedPass(int chair)
{
    ITableRequests* net = Requests();
    return net && net->SendForcedPass(chair);
}

BOOL CTableView::SendSoloDecision(int choice)
{
    ITableRequests* net = Requests();
    return net && net->SendSoloDecision(choice);
}

BOOL CTableView::SendLookRequest()
{
    ITableRequests* net = Requests();
    return net && net->SendLookRequest();
}

int CTableView::RequestTableStatus()
{
    ITableRequests* net = Requests();
    // Only a result of exactly 1 counts as a reply; anything else leaves the record unchanged.
    if (!net || net->RequestTableStatus() != 1)
        return 0;
    // The connection wrote the reply's bytes into the application's record;
    // read back through the record's checks (the same record is fine).
    CGameApp* app = App();
    const BYTE* status = app ? app->GetTableStatus() : nullptr;
    // SetRecord reads into a local before it assigns, which is why source and target may be the
    // same memory. A record it refuses leaves the old one in place.
    if (status)
        m_state.SetRecord(status, RILO_TABLE_STATUS_SIZE);
    return 1;
}
