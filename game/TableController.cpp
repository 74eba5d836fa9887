/*
 * Turns the player's clicks, the timers and the server's notices into changes of hands, played
 * cards, clock, buttons and sounds. My own plays and passes go to the server first, and the screen
 * follows once its answer names the next chair; an answer that cannot be used ends in Resync,
 * which asks for the whole table again. Notices about other players go through the same steps:
 * move the clock, update the cards, then offer my turn if it has come. The server counts in chairs
 * and the screen in seats, so notices are converted with Seat() and dropped when the chair has no
 * seat.
 */
#include "game/TableController.h"

#include <algorithm>
#include <cstring>

namespace {
const int kButtonWidth = 71;
const int kButtonHeight = 30;
const int kButtonRise = 184; // from the pane's bottom to the buttons' top
const int kAutoWidth = 61;
const int kAutoHeight = 28;
const int kLookRise = 33;
const int kParkX = -1000;
const int kParkY = -100;
const COLORREF kLookTextColour = 0x2C5858;

// The name goes into a chat mark-up line: '<' would open a tag there.
void MarkupSafe(const CString& name, CString* out)
{
    *out = name;
    out->Replace("<", "\xa3\xbc");
}

// The search covers CARD_SLOTS entries, so a shorter list must be padded to that length.
BOOL ListHolds(const int* list, int card)
{
    return std::find(list, list + CARD_SLOTS, card) != list + CARD_SLOTS;
}
} // namespace

// The sign of the score picks winning or losing and kind picks the wording. A score of 0 gives the
// draw text whatever the kind; otherwise a kind other than 1, 2 or 4 gives an empty text. Score -6
// with kind 2 gives the second text of case 2.
LPCSTR RoundResultText(int score, int kind)
{
    if (score == 0)
        return "\xb4\xf2\xc6\xbd";
    const BOOL bWin = score > 0;
    switch (kind) {
    case 1:
        return bWin ? "\xd3\xae\xd2\xbb\xb0\xeb" : "\xca\xe4\xd2\xbb\xb0\xeb";
    case 2:
        return bWin ? "\xd3\xae\xc8\xab\xba\xec" : "\xca\xe4\xc8\xab\xba\xec";
    case 4:
        return bWin ? "\xb6\xc0\xca\xb3\xb0\xda\xc5\xc6\xd3\xae\xc8\xab\xba\xec"
                    : "\xb6\xc0\xca\xb3\xb0\xda\xc5\xc6\xca\xe4\xc8\xab\xba\xec";
    default:
        return "";
    }
}

int RoundResultSound(int score)
{
    if (score == 0)
        return TABLE_SOUND_DRAW;
    return score > 0 ? TABLE_SOUND_WIN : TABLE_SOUND_LOSE;
}

void FormatRoundResultTitle(int round, int score, int kind, CString* title)
{
    title->Format("\xb5\xda%d\xbe\xd6\xbd\xe1\xb9\xfb:%s", round, RoundResultText(score, kind));
}

// Each port pointer used here is dereferenced at once and must be set beforehand. For
// m_nTimedOutSeat, -1 means that no seat is waiting to be reported.
CTableController::CTableController(CCardArea& area, CTableState& state, const TablePorts& ports)
    : m_area(area), m_state(state), m_net(*ports.pRequests), m_clock(*ports.pClock), m_buttons(*ports.pButtons),
      m_timers(*ports.pTimers), m_sounds(*ports.pSounds), m_window(*ports.pWindow), m_bAutoPlay(FALSE),
      m_nFourButtons(0), m_nLastPlaySeat(-1), m_nTimedOutSeat(-1)
{
}

BOOL CTableController::IsSoloChairMine() const
{
    // The record holds -1 when there is no solo chair. Without the second test a MyChair() of -1
    // would equal it and count as mine.
    return m_state.GetRecord().nSoloChair == MyChair() && MyChair() >= 0;
}

// ---- buttons

void CTableController::PlaceButton(UINT id, int x, int y, int cx, int cy)
{
    m_buttons.MoveButton(id, x, y, cx, cy);
    m_buttons.ShowButton(id, TRUE);
}

// A parked button is hidden and also moved off the pane: 71 by 30 pixels at (-1000, -100) ends at
// (-929, -70). The click handlers ask IsButtonVisible, so hiding matters as much as moving.
void CTableController::ParkButton(UINT id)
{
    m_buttons.MoveButton(id, kParkX, kParkY, kButtonWidth, kButtonHeight);
    m_buttons.ShowButton(id, FALSE);
}

// Buttons for my turn are up: automatic play acts after 1 to 3 s, and the
// window asks for attention.
void CTableController::OfferTurn()
{
    if (m_bAutoPlay)
        m_timers.SetTimer(TABLE_TIMER_AUTO_PLAY, AUTO_PLAY_MS + m_timers.RandomDelaySteps() * 1000);
    m_window.FlashIfNotForeground();
}

// A watcher gets the buttons parked even when bShow is TRUE. Showing them also goes through
// OfferTurn, which starts the automatic play timer if automatic play is on.
void CTableController::ShowPassPlayButtons(BOOL bShow)
{
    if (!bShow || IsWatching()) {
        ParkButton(TABLE_BTN_PASS);
        ParkButton(TABLE_BTN_PLAY);
        return;
    }
    const int w = m_window.GetWidth();
    const int y = m_window.GetHeight() - kButtonRise;
    // With a pane 800 wide, pass covers 319 to 390 and play 410 to 481, which leaves 10 pixels on
    // each side of the middle.
    PlaceButton(TABLE_BTN_PASS, w / 2 - 81, y, kButtonWidth, kButtonHeight);
    PlaceButton(TABLE_BTN_PLAY, w / 2 + 10, y, kButtonWidth, kButtonHeight);
    OfferTurn();
}

void CTableController::ShowSoloButtons(BOOL bShow)
{
    if (!bShow || IsWatching()) {
        ParkButton(TABLE_BTN_SOLO_1);
        ParkButton(TABLE_BTN_SOLO_2);
        ParkButton(TABLE_BTN_SOLO_0);
        return;
    }
    const int w = m_window.GetWidth();
    const int y = m_window.GetHeight() - kButtonRise;
    // On a pane 800 wide the left edges are 274, 365 and 455, so the middle button sits around x =
    // 400.
    PlaceButton(TABLE_BTN_SOLO_1, w / 2 - 126, y, kButtonWidth, kButtonHeight);
    PlaceButton(TABLE_BTN_SOLO_2, w / 2 - 35, y, kButtonWidth, kButtonHeight);
    PlaceButton(TABLE_BTN_SOLO_0, w / 2 + 55, y, kButtonWidth, kButtonHeight);
    OfferTurn();
}

void CTableController::ShowStartButton(BOOL bShow)
{
    if (!bShow || IsWatching()) {
        ParkButton(TABLE_BTN_START);
        return;
    }
    PlaceButton(TABLE_BTN_START, m_window.GetWidth() / 2 - 35, m_window.GetHeight() - kButtonRise, kButtonWidth,
        kButtonHeight);
}

// This button and the automatic-off button share the bottom left corner, so whoever shows one has
// to park the other, as OnAutoPlayOn and OnAutoPlayOff do.
void CTableController::ShowAutoOnButton(BOOL bShow)
{
    if (!bShow || IsWatching()) {
        ParkButton(TABLE_BTN_AUTO_ON);
        return;
    }
    PlaceButton(TABLE_BTN_AUTO_ON, 0, m_window.GetHeight() - kAutoHeight, kAutoWidth, kAutoHeight);
}

void CTableController::ShowAutoOffButton(BOOL bShow)
{
    if (!bShow || IsWatching()) {
        ParkButton(TABLE_BTN_AUTO_OFF);
        return;
    }
    PlaceButton(TABLE_BTN_AUTO_OFF, 0, m_window.GetHeight() - kAutoHeight, kAutoWidth, kAutoHeight);
}

// The solo chair's first own turn while it still holds 13 cards. The third
// choice of the deal's offer would sit between pass and play: pass and play
// stand for it here.
void CTableController::ShowFourButtons()
{
    ParkButton(TABLE_BTN_SOLO_0);
    // Each button stands 91 pixels after the one before, 71 of width and a gap of 20: on a pane
    // 800 wide at 228, 319, 410 and 501.
    const int w = m_window.GetWidth();
    const int y = m_window.GetHeight() - kButtonRise;
    PlaceButton(TABLE_BTN_SOLO_1, w / 2 - 172, y, kButtonWidth, kButtonHeight);
    PlaceButton(TABLE_BTN_SOLO_2, w / 2 - 81, y, kButtonWidth, kButtonHeight);
    PlaceButton(TABLE_BTN_PASS, w / 2 + 10, y, kButtonWidth, kButtonHeight);
    PlaceButton(TABLE_BTN_PLAY, w / 2 + 101, y, kButtonWidth, kButtonHeight);
    SetFourButtons(FOUR_BUTTONS);
    OfferTurn();
}

// The clock gets the same flag because it has to make room for the wider row. AfterMyPlay, DoPass
// and ResetForNextRound set it back to 0.
void CTableController::SetFourButtons(int flag)
{
    m_nFourButtons = flag;
    m_clock.SetFourButtons(flag);
}

// Both answers depend on the clock's leading flag, so this has to run after the clock has moved to
// the new turn. Whoever leads must play and cannot pass.
void CTableController::EnableTurnButtons()
{
    m_buttons.EnableButton(TABLE_BTN_PLAY, CanPlaySelection());
    m_buttons.EnableButton(TABLE_BTN_PASS, !m_clock.IsLeading());
}

void CTableController::ShowFirstTurnButtons()
{
    if (IsWatching())
        return;
    const BOOL bMine = m_state.GetCurrentChair() == MyChair();
    if (IsSoloChairMine() && !bMine) {
        ShowSoloButtons(TRUE);
        return;
    }
    const int w = m_window.GetWidth();
    const int y = m_window.GetHeight() - kButtonRise;
    if (IsSoloChairMine()) {
        PlaceButton(TABLE_BTN_SOLO_1, w / 2 - 126, y, kButtonWidth, kButtonHeight);
        PlaceButton(TABLE_BTN_SOLO_2, w / 2 - 35, y, kButtonWidth, kButtonHeight);
        PlaceButton(TABLE_BTN_PLAY, w / 2 + 55, y, kButtonWidth, kButtonHeight);
        m_buttons.EnableButton(TABLE_BTN_PLAY, CanPlaySelection());
        m_window.FlashIfNotForeground();
    } else if (bMine) {
        ShowPassPlayButtons(TRUE);
        // The first turn opens the round, so there is nothing to pass on. This comes after
        // ShowPassPlayButtons, which places the buttons without setting whether they are enabled.
        m_buttons.EnableButton(TABLE_BTN_PASS, FALSE);
        m_buttons.EnableButton(TABLE_BTN_PLAY, CanPlaySelection());
    }
}

// ---- played cards

void CTableController::ClearPlayed(int seat)
{
    // Callers hand over the result of Seat() unchecked, and that is negative for a chair without a
    // seat.
    if (seat < 0 || seat >= TABLE_SEATS)
        return;
    // The rectangle is fetched before the slots are emptied and repainted afterwards, so the
    // repaint finds no cards there.
    CRect origin;
    m_area.GetPlayedOrigin(seat, origin);
    m_area.ClearPlayedSlots(seat);
    m_window.RepaintNow(origin);
}

void CTableController::ClearOtherPlayed(int seat)
{
    for (int other = 0; other < TABLE_SEATS; ++other) {
        if (other != seat)
            ClearPlayed(other);
    }
}

// Takes a seat to leave but a chair to go to, as the server names the next player by chair. The
// leading flag is set after StartClock and belongs to the new turn. The next seat's old cards go
// because that seat is about to play.
void CTableController::MoveClock(int fromSeat, int nextChair, BOOL bLead)
{
    const int next = Seat(nextChair);
    m_clock.HideClock(fromSeat);
    m_clock.StartClock(next, m_state.GetTurnSeconds());
    m_clock.SetLeading(bLead);
    ClearPlayed(next);
}

// ---- selection

void CTableController::OnLButtonDown(int x, int y)
{
    if (IsWatching() || m_window.IsDealing())
        return;
    CRect hand;
    m_area.GetSeatHandRect(SEAT_ME, hand);
    if (!hand.PtInRect(CPoint(x, y))) {
        // A click beside the hand during play switches automatic play off. The command is posted,
        // so it is handled after this click has returned.
        if (m_state.IsInPlay())
            m_window.PostCommand(TABLE_BTN_AUTO_OFF);
        return;
    }
    // HitTest counts from the corner of the hand's rectangle: with hand.left at 200, a click at x
    // = 250 is passed as 50. A negative slot means that no card was hit.
    const int slot = m_area.HitTest(x - hand.left, y - hand.top);
    if (slot < 0)
        return;
    // A selected card is taken back alone, even when the select-same setting is on; the setting
    // works only when a card is being added.
    if (m_area.IsSelected(SEAT_ME, slot))
        m_area.SetSelected(SEAT_ME, slot, FALSE);
    else if (m_window.IsSelectSame())
        m_area.SelectSameRank(SEAT_ME, slot);
    else
        m_area.SetSelected(SEAT_ME, slot, TRUE);
    m_sounds.PlaySound(TABLE_SOUND_CLICK, FALSE);
    m_window.RedrawSeatArea(SEAT_ME);
    // Each change of the selection can make the play legal or illegal, so the button is judged
    // again here.
    m_buttons.EnableButton(TABLE_BTN_PLAY, CanPlaySelection());
}

void CTableController::OnMouseMove(int x, int y)
{
    CRect hand;
    m_area.GetSeatHandRect(SEAT_ME, hand);
    const BOOL bOver = hand.PtInRect(CPoint(x, y)) && m_area.HitTest(x - hand.left, y - hand.top) >= 0;
    m_window.SetCursorMode(bOver ? 1 : 0);
}

// On a card, the right button plays the current selection, without adding the card under the
// pointer. Anywhere else it clears the selection.
void CTableController::OnRButtonDown(int x, int y)
{
    CRect hand;
    m_area.GetSeatHandRect(SEAT_ME, hand);
    if (!hand.PtInRect(CPoint(x, y))) {
        if (m_buttons.IsButtonVisible(TABLE_BTN_AUTO_OFF) && m_state.IsInPlay())
            m_window.PostCommand(TABLE_BTN_AUTO_OFF);
        ClearSelection();
        return;
    }
    if (m_area.HitTest(x - hand.left, y - hand.top) < 0) {
        ClearSelection();
        return;
    }
    // The enabled state alone is not enough, since parking a button hides it but leaves that state
    // as it was.
    if (m_buttons.IsButtonEnabled(TABLE_BTN_PLAY) && m_buttons.IsButtonVisible(TABLE_BTN_PLAY) && IsMyTurn())
        DoPlayCards();
}

void CTableController::ClearSelection()
{
    // With nothing selected the method ends here, so a stray right click makes no sound and no
    // redraw.
    int selected[CARD_SLOTS];
    if (m_area.GetSelected(SEAT_ME, selected) == 0)
        return;
    m_sounds.PlaySound(TABLE_SOUND_CLICK, FALSE);
    m_area.SelectAll(SEAT_ME, FALSE);
    m_window.RedrawSeatArea(SEAT_ME);
    m_buttons.EnableButton(TABLE_BTN_PLAY, FALSE);
}

// Legality is judged for the seat the clock stands on and for its leading flag, not for SEAT_ME.
// The clock must therefore have been moved before this is asked about a new turn.
BOOL CTableController::CanPlaySelection() const
{
    return m_area.IsLegalPlay(m_clock.GetClockSeat(), m_clock.IsLeading());
}

// ---- playing and passing

BOOL CTableController::HoldsAll(const int* list13) const
{
    // Entries of -1 are empty and are skipped, so a list without cards passes as held. TryPlay
    // therefore tests for an empty list separately.
    for (int i = 0; i < CARD_SLOTS; ++i) {
        if (list13[i] != -1 && m_area.FindSlotOfCard(SEAT_ME, list13[i]) < 0)
            return FALSE;
    }
    return TRUE;
}

void CTableController::DoPlayCards()
{
    // A handed-back play is offered again a bounded number of times; a
    // server that keeps handing it back gets the table taken from it.
    int attempt = 0;
    // TryPlay gives 1 for an accepted play, 0 when there is nothing more to do and -1 for another
    // attempt, and only -1 goes round again. If the limit were 2, attempts 0 and 1 could be handed
    // back, while a third return would end in Resync.
    while (TryPlay(attempt < RETURNED_PLAY_RETRIES) < 0)
        ++attempt;
}

int CTableController::TryPlay(BOOL bRetryAllowed)
{
    if (IsWatching() || !CanPlaySelection())
        return 0;
    // Playing gives up the solo offer. From here IsSoloChairMine is FALSE, and BeginMyTurn no
    // longer shows the four buttons.
    m_state.GetRecord().nSoloChair = -1;
    int list[CARD_SLOTS];
    const int n = m_area.GetSelected(SEAT_ME, list);
    if (n == 0)
        return 0;
    SortCards(list, n);
    int returned[CARD_SLOTS];
    // The lists start empty and next starts at -1, so an exchange that fills nothing in is taken
    // neither for an accepted play nor for cards handed back; it ends in Resync.
    CCardArea::ClearCards(returned);
    int next = -1;
    BOOL bLead = FALSE;
    if (m_net.SendPlayCards(list, returned, &next, &bLead) && next >= 0) {
        AfterMyPlay(list, next, bLead);
        return 1;
    }
    // Handed back: with no cards, with cards I do not hold, or once too
    // often, only the server's table can tell where the turn stands.
    if (CountCards(returned) == 0 || !HoldsAll(returned) || !bRetryAllowed) {
        Resync();
        return 0;
    }
    // The returned cards become the selection because the next attempt reads its cards from there
    // again. They also pass CanPlaySelection once more before they are sent.
    m_area.SelectCards(SEAT_ME, returned);
    m_window.RedrawSeatArea(SEAT_ME);
    m_sounds.PlaySound(TABLE_SOUND_LAY_OPEN, TRUE);
    return -1;
}

void CTableController::AfterMyPlay(const int* played, int nextChair, BOOL bLead)
{
    ShowPassPlayButtons(FALSE);
    ShowSoloButtons(FALSE);
    m_timers.KillTimer(TABLE_TIMER_AUTO_PLAY);
    // The new hand is whatever is not selected. The selection must therefore still be exactly the
    // cards that were sent; changing it between the answer and this point would drop the wrong
    // cards.
    int rest[CARD_SLOTS];
    const int left = m_area.GetUnselected(SEAT_ME, rest);
    m_area.SetHandFromList(SEAT_ME, left, rest);
    m_window.RedrawSeatArea(SEAT_ME);
    m_clock.RepaintSeat(SEAT_ME);
    if (m_clock.IsLeading())
        ClearOtherPlayed(SEAT_ME);
    m_clock.HideClock(SEAT_ME);
    m_area.SetPlayedCards(SEAT_ME, CountCards(played), played);
    m_window.PaintPlayed(SEAT_ME);
    m_sounds.PlayCardSound(played);
    m_clock.RepaintSeat(SEAT_ME);
    const int next = Seat(nextChair);
    m_clock.StartClock(next, m_state.GetTurnSeconds());
    m_clock.SetLeading(bLead);
    ClearPlayed(next);
    MarkSpecialCards(MyChair(), played);
    SetFourButtons(0);
}

void CTableController::DoPass()
{
    // The leader has to open the trick, so passing is refused here too and not just by the
    // disabled button.
    if (!m_state.IsInPlay() || IsWatching() || !IsMyTurn() || m_clock.IsLeading())
        return;
    ShowSoloButtons(FALSE);
    // A pass gives up the solo offer in the same way as a play. It is cleared before sending, so
    // it stays cleared if the answer fails.
    m_state.GetRecord().nSoloChair = -1;
    int next = -1;
    BOOL bLead = FALSE;
    if (!m_net.SendPass(&next, &bLead) || next < 0) {
        Resync();
        return;
    }
    ShowPassPlayButtons(FALSE);
    m_timers.KillTimer(TABLE_TIMER_AUTO_PLAY);
    m_sounds.PlaySound(TABLE_SOUND_CLICK, FALSE);
    MoveClock(SEAT_ME, next, bLead);
    // The server may name my own chair as the next one. The buttons were parked above, so they
    // have to be put up again for that turn.
    if (IsMyTurn() && !IsWatching()) {
        ShowPassPlayButtons(TRUE);
        EnableTurnButtons();
    }
    SetFourButtons(0);
    m_sounds.PlaySound(TABLE_SOUND_PASS, FALSE);
}

// The choice goes to the server unchanged. Clearing the chair afterwards keeps the solo buttons
// from being offered again in this round's later turns.
void CTableController::OnSoloChoice(int choice)
{
    ShowSoloButtons(FALSE);
    m_net.SendSoloDecision(choice);
    m_state.GetRecord().nSoloChair = -1;
}

void CTableController::OnBtnAskLook()
{
    // Only a watcher can ask, and only while the hand has cards that lie face down. With an open
    // or empty hand there would be nothing to ask for.
    if (!IsWatching() || m_area.CountHand(SEAT_ME) == 0 || m_area.IsHandFaceUp(SEAT_ME)
        || m_window.IsResultDialogOpen())
        return;
    m_sounds.PlaySound(TABLE_SOUND_CLICK, FALSE);
    // The button stays disabled until this timer fires and OnTimer enables it again, so requests
    // are at least LOOK_BUTTON_MS apart.
    m_timers.SetTimer(TABLE_TIMER_LOOK_BUTTON, LOOK_BUTTON_MS);
    m_buttons.EnableButton(TABLE_BTN_ASK_LOOK, FALSE);
    m_net.SendLookRequest();
    CString name, safe, line;
    m_window.GetSeatDisplayName(MyChair(), &name);
    MarkupSafe(name, &safe);
    // The colour is written into the tag as a decimal number: 0x2C5858 becomes 2906200.
    line.Format(" <c=%d>\xc7\xeb\xc7\xf3%s\xb8\xf8\xce\xd2\xbf\xb4\xc5\xc6\r\n", static_cast<int>(kLookTextColour),
        safe.GetString());
    m_window.ShowChatText(line);
}

void CTableController::OnBtnStart()
{
    if (IsWatching() || !m_buttons.IsButtonVisible(TABLE_BTN_START) || !m_state.IsIdle())
        return;
    BYTE body[HEAD_REQUEST_SIZE] = {0};
    RequestHead head;
    m_window.GetRequestHead(&head);
    WriteRequestHead(head, body, sizeof body);
    CString text;
    // A refused start ends the game window: the text that came back is shown first, then the close
    // is posted. The button and the ready sign change only after a success.
    if (!m_net.SendStart(&text, body)) {
        m_window.ShowMessage(text);
        m_window.PostCloseMain();
        return;
    }
    m_sounds.PlaySound(TABLE_SOUND_CLICK, FALSE);
    ShowStartButton(FALSE);
    m_clock.SetSeatReady(SEAT_ME, TRUE);
    m_clock.RepaintSeat(SEAT_ME);
}

// ---- automatic play

void CTableController::OnAutoPlayOn()
{
    ShowAutoOnButton(FALSE);
    ShowAutoOffButton(TRUE);
    m_bAutoPlay = TRUE;
    // The timer starts even if it is not my turn. AutoPlayStep then returns without acting, and
    // OfferTurn sets the timer again when my buttons come up.
    m_timers.SetTimer(TABLE_TIMER_AUTO_PLAY, AUTO_PLAY_MS);
    m_window.RepaintCentre();
}

// Leaves the two buttons alone, because the callers need different results: OnAutoPlayOff swaps
// them, while ResetTable and ResetForNextRound park both.
void CTableController::StopAutoPlay()
{
    m_bAutoPlay = FALSE;
    m_timers.KillTimer(TABLE_TIMER_AUTO_PLAY);
}

void CTableController::OnAutoPlayOff()
{
    ShowAutoOffButton(FALSE);
    ShowAutoOnButton(TRUE);
    StopAutoPlay();
    m_window.RepaintCentre();
}

void CTableController::AutoPlayStep()
{
    if (!m_state.IsInPlay() || !IsMyTurn())
        return;
    const BOOL bWasOn = m_bAutoPlay;
    m_area.SelectAll(SEAT_ME, TRUE);
    if (CanPlaySelection())
        DoPlayCards();
    else
        m_area.SelectAll(SEAT_ME, FALSE);
    // After a play of the whole hand the turn has moved on and what follows
    // finds nothing to do; a play that ended in a resync switched automatic
    // play off, and the turn the server gave back is the user's again.
    if (bWasOn && !m_bAutoPlay)
        return;
    if (m_clock.IsLeading()) {
        m_area.SelectLeadCard();
        DoPlayCards();
        return;
    }
    int last[CARD_SLOTS];
    // The last play is saved before the search and put back after it, so that CanPlaySelection
    // measures the found cards against the play to be beaten, whatever the search left there.
    std::copy(m_area.GetLastPlay(), m_area.GetLastPlay() + CARD_SLOTS, last);
    int found[CARD_SLOTS];
    if (m_area.FindBeatingPlay(found)) {
        m_area.SelectCards(SEAT_ME, found);
        m_area.SetLastPlay(last);
        if (CanPlaySelection()) {
            DoPlayCards();
            return;
        }
    }
    // Reached when nothing was found or the found cards were not legal. The selection is emptied
    // so that no card stays raised after the pass.
    m_area.SelectAll(SEAT_ME, FALSE);
    DoPass();
}

// ---- clocks and timers

void CTableController::OnClockExpired()
{
    m_clock.RepaintClock();
    if (IsWatching() || !m_clock.IsGameRunning())
        return;
    const int seat = m_clock.GetClockSeat();
    if (seat < 0)
        return;
    if (seat != SEAT_ME) {
        m_nTimedOutSeat = seat;
        // The wait depends on my chair, so the clients at one table do not report the same player
        // together: chair 0 waits 5 seconds, chair 3 waits 8. If the turn has moved on by then,
        // OnTimer drops the report.
        m_timers.SetTimer(TABLE_TIMER_FORCE_TIMEOUT, (MyChair() + 5) * 1000);
        return;
    }
    // A leader may not pass, so cards are chosen and played for me; otherwise running out of time
    // counts as a pass.
    if (m_clock.IsLeading()) {
        m_area.SelectForcedLead(SEAT_ME);
        DoPlayCards();
    } else {
        DoPass();
    }
    // Reached only when my own clock ran out, since the branch for the other seats has returned.
    m_state.CountClockOut();
}

// TRUE means that the id belongs to the table, even if the tick did nothing; FALSE leaves the
// timer to the caller.
BOOL CTableController::OnTimer(UINT id)
{
    switch (id) {
    case TABLE_TIMER_LOOK_BUTTON:
        m_timers.KillTimer(id);
        m_buttons.EnableButton(TABLE_BTN_ASK_LOOK, TRUE);
        return TRUE;
    case TABLE_TIMER_AUTO_PASS:
        m_timers.KillTimer(id);
        if (m_clock.IsGameRunning())
            DoPass();
        return TRUE;
    case TABLE_TIMER_FORCE_TIMEOUT: {
        m_timers.KillTimer(id);
        // The seat is taken out and reset before the tests, so one expiry leads to one report at
        // most.
        const int seat = m_nTimedOutSeat;
        m_nTimedOutSeat = -1;
        // Only for the seat that timed out, while it still stands at 0.
        if (seat < 0 || seat == SEAT_ME || m_clock.GetClockSeat() != seat || m_clock.GetClockSeconds() != 0
            || !m_clock.IsGameRunning() || IsWatching())
            return TRUE;
        const int chair = Chair(seat);
        // A pass cannot be forced on a leader. A seat holding its last card while the last play
        // flag is 1 is made to play as well; for example, with 1 card and flag 1 SendForcedPlay is
        // called, with 2 cards and no lead SendForcedPass.
        if (m_clock.IsLeading() || (m_area.CountHand(seat) == 1 && m_area.GetLastPlayFlag() == 1))
            m_net.SendForcedPlay(chair);
        else
            m_net.SendForcedPass(chair);
        return TRUE;
    }
    case TABLE_TIMER_AUTO_PLAY:
        // Guards against a tick that arrives after automatic play was switched off.
        if (m_bAutoPlay)
            AutoPlayStep();
        return TRUE;
    default:
        return FALSE;
    }
}

// The common end of a turn for a round result and for Resync. It also switches automatic play off,
// and AutoPlayStep relies on that to notice that a play ended in a resync.
void CTableController::ResetTable()
{
    StopAutoPlay();
    m_clock.StopGameClock();
    m_clock.HideClock(SEAT_ME);
    ShowAutoOnButton(FALSE);
    ShowAutoOffButton(FALSE);
    ShowPassPlayButtons(FALSE);
    m_window.ShowSortButtons(FALSE);
    m_window.ClearSelectionToggles();
}

// ---- server events

void CTableController::OnPlayerReady(const ReadyNotice& notice)
{
    const int seat = Seat(notice.nChair);
    if (seat < 0)
        return;
    m_clock.SetSeatReady(seat, TRUE);
    m_clock.RepaintSeatRect(seat);
}

void CTableController::OnRoundStart()
{
    ShowStartButton(FALSE);
    m_window.ShowSoloWait(FALSE);
    m_window.ResetDealPile();
    for (int seat = 0; seat < TABLE_SEATS; ++seat)
        m_area.SetHandUsed(seat, FALSE);
    // Hands, pile and clock are cleared before StartDeal, so the deal begins on an empty table.
    m_clock.Reset();
    m_window.StartDeal();
}

// Expects the clock to stand on my seat already. The four buttons need both the solo chair and a
// full hand, so they disappear for good once a card has been played.
void CTableController::BeginMyTurn()
{
    if (IsSoloChairMine() && m_area.CountHand(SEAT_ME) == CARD_SLOTS)
        ShowFourButtons();
    else
        ShowPassPlayButtons(TRUE);
    EnableTurnButtons();
    if (!m_clock.IsLeading())
        m_window.AutoPassIfUnbeatable();
}

void CTableController::OnCardsPlayed(const CardsPlayedNotice& notice)
{
    const int a = Seat(notice.nChair);
    // Both chairs are checked before anything changes, so a notice with an unknown chair leaves
    // the table as it was.
    if (a < 0 || Seat(notice.nNextChair) < 0)
        return;
    ShowPassPlayButtons(FALSE);
    int played[CARD_SLOTS];
    std::copy(notice.anCards, notice.anCards + CARD_SLOTS, played);
    // The clock moves first because IsMyTurn and CanPlaySelection are asked further down about the
    // turn that starts now.
    MoveClock(a, notice.nNextChair, notice.bLead);

    m_nLastPlaySeat = a;
    // Has to be stored before BeginMyTurn, as my answer is measured against this play.
    m_area.SetLastPlay(played);
    m_area.SetLastPlayFlag(notice.nPlayFlag);

    int remaining[CARD_SLOTS];
    // In an open hand the played cards are known: they are raised and shown for a moment before
    // they leave. A face-down hand has nothing to raise, so a hidden list is made for what is
    // left.
    if (m_area.IsHandFaceUp(a)) {
        m_area.RemoveCards(a, played, remaining);
        m_area.SelectCards(a, played);
        m_window.RedrawSeatArea(a);
        m_window.Pause(FACE_UP_PLAY_PAUSE_MS);
    } else {
        m_area.MakeHiddenList(a, played, remaining);
    }
    // The size of the hand comes from the server's count, not from subtracting the played cards
    // here.
    m_area.SetHandFromList(a, notice.nCardsLeft, remaining);
    if (notice.nCardsLeft <= 10)
        m_area.SetSeatHandSpacing(a, FALSE);
    m_area.SortHand(a);
    m_window.RedrawSeatArea(a);
    m_clock.RepaintSeat(a);

    if (notice.bClearOthers)
        ClearOtherPlayed(a);
    // The seat's earlier cards leave the screen first: a narrower play would
    // leave their edges standing.
    ClearPlayed(a);
    m_area.SetPlayedCards(a, notice.nCount, played);
    m_window.PaintPlayed(a);
    m_sounds.PlayCardSound(played);
    MarkSpecialCards(notice.nChair, played);
    m_clock.RepaintSeat(a);

    if (IsMyTurn() && !IsWatching() && !notice.bNoTurn) {
        BeginMyTurn();
        // One card left against a single card leaves no choice of cards, so it is played at once
        // if it is legal. If not, it is deselected and the buttons stay up.
        if (m_area.CountHand(SEAT_ME) == 1 && notice.nCount == 1) {
            m_area.SelectAll(SEAT_ME, TRUE);
            if (CanPlaySelection())
                DoPlayCards();
            else
                m_area.SelectAll(SEAT_ME, FALSE);
        }
    }
    m_clock.RepaintSeat(a);
}

void CTableController::OnCardsShown(const CardsShownNotice& notice)
{
    const int seat = Seat(notice.nChair);
    if (seat < 0)
        return;
    // The other seats and this one are both emptied, so the shown cards lie alone on the table.
    // Hand, clock and last play are not touched.
    ClearOtherPlayed(seat);
    ClearPlayed(seat);
    m_area.SetPlayedCards(seat, notice.nCount, notice.anCards);
    m_window.PaintPlayed(seat);
    m_sounds.PlaySound(TABLE_SOUND_LAY_OPEN, FALSE);
    m_window.Pause(LAID_OPEN_PAUSE_MS);
}

void CTableController::OnHandUpdate(const HandUpdatedNotice& notice)
{
    const int seat = Seat(notice.nChair);
    // The cards are exchanged in place, so the number must match: a notice with 8 cards for a seat
    // that holds 9 is ignored.
    if (seat < 0 || m_area.CountHand(seat) != notice.nCount)
        return;
    m_area.SetHandCards(seat, notice.anCards);
    m_area.SortHand(seat);
    m_area.SetSeatHandSpacing(seat, FALSE);
    m_area.SetHandHidden(seat, FALSE);
    m_window.RedrawSeatArea(seat);
    m_window.ShowSortButtons(TRUE);
}

void CTableController::OnPassed(const PassedNotice& notice)
{
    const int a = Seat(notice.nChair);
    if (a < 0 || Seat(notice.nNextChair) < 0)
        return;
    m_sounds.PlaySound(TABLE_SOUND_PASS, FALSE);
    // A pass leaves the last play as it stands. The next player still has to beat it unless bLead
    // says that a new trick begins.
    MoveClock(a, notice.nNextChair, notice.bLead);
    if (IsMyTurn() && !IsWatching())
        BeginMyTurn();
}

void CTableController::OnSoloDeclared(const SoloDeclaredNotice& notice)
{
    const int seat = Seat(notice.nChair);
    if (seat < 0)
        return;
    // A declaration sets both special marks on the seat, without asking which cards it holds.
    m_clock.MarkSeat(seat);
    m_clock.SetSpecialMark(seat, RILO_SPECIAL_1);
    m_clock.SetSpecialMark(seat, RILO_SPECIAL_2);
    m_sounds.PlaySound(TABLE_SOUND_SPECIAL, FALSE);
    m_window.RepaintAll();
}

void CTableController::OnLookReply(const LookGrantedNotice& notice)
{
    // Only a refusal addressed to this watcher has an effect here: the open hand is turned face
    // down again. A granted request changes nothing in this method.
    if (!IsWatching() || notice.nWatcherId != m_window.GetUserId() || notice.bAllowed
        || !m_area.IsHandFaceUp(SEAT_ME))
        return;
    m_area.SetHandHidden(SEAT_ME, TRUE);
    m_area.SelectAll(SEAT_ME, FALSE);
    m_window.RedrawSeatArea(SEAT_ME);
    m_sounds.PlaySound(TABLE_SOUND_DEAL_END, FALSE);
    m_window.ShowSortButtons(FALSE);
}

void CTableController::MarkSpecialCards(int chair, const int* list13)
{
    const int seat = Seat(chair);
    if (seat < 0)
        return;
    // Each of the two cards is looked up on its own, so a list with both sets both marks. It
    // serves played cards as well as the hands left at the end of the round.
    for (int card : {static_cast<int>(RILO_SPECIAL_1), static_cast<int>(RILO_SPECIAL_2)}) {
        if (!ListHolds(list13, card))
            continue;
        m_clock.MarkSeat(seat);
        m_clock.SetSpecialMark(seat, card);
        m_window.RepaintAll();
    }
}

void CTableController::OnRoundResult(const RoundResultRecord& result)
{
    // Comes first so that the clock, automatic play and the turn buttons have stopped before the
    // hands are laid open.
    ResetTable();
    for (int chair = 0; chair < RILO_SEATS; ++chair) {
        const int seat = Seat(chair);
        if (seat < 0)
            continue;
        // The result is ordered by chair and the screen by seat, so each list is read by chair and
        // placed by seat. A player who has no cards left has an empty list and gets a hand of 0.
        const int* cards = result.aanRemaining[chair];
        m_area.SetHandFromList(seat, CountCards(cards), cards);
        m_area.SortHand(seat);
        m_area.SetHandHidden(seat, FALSE);
        m_area.SetSeatHandSpacing(seat, FALSE);
        m_window.RedrawSeatArea(seat);
        MarkSpecialCards(chair, cards);
    }
    m_window.SetAdvertValues(result.anLastRound, result.anTotals);
    m_window.RefreshScoreList();
    ShowResultDialog(result);
}

void CTableController::ShowResultDialog(const RoundResultRecord& result)
{
    const int mine = Chair(SEAT_ME);
    // Without a chair of my own the score counts as 0, so the title and the sound are those of a
    // draw.
    const int score = mine >= 0 ? result.result.anScoreChange[mine] : 0;
    CString title;
    // The multiplier serves as the kind of the result: a score of 12 with multiplier 2 selects the
    // winning text of case 2.
    FormatRoundResultTitle(m_state.GetRecord().nRound, score, result.nMultiplier, &title);
    m_window.ShowResultDialog(title, result.result.anScoreChange);
    m_sounds.PlaySound(RoundResultSound(score), FALSE);
}

void CTableController::ResetForNextRound()
{
    // While a game is running its cards and record are still in use, so nothing is cleared.
    if (m_clock.IsGameRunning())
        return;
    m_window.ResetDealPile();
    m_area.InitPlayedSlots();
    m_area.InitHandSlots();
    m_window.SetBadgeFlag(FALSE);
    SetFourButtons(0);
    TableStatusRecord& record = m_state.GetRecord();
    record.anZero[0] = -1;
    record.anZero[1] = -1;
    // The seat entries are emptied one by one, with -1 for no chair, so nothing of the last round
    // is read as a player in the next.
    for (SeatRecord& seat : record.aSeat) {
        seat.nChair = -1;
        seat.nMinusOne = -1;
        seat.nZero = 0;
    }
    StopAutoPlay();
    ShowAutoOnButton(FALSE);
    ShowAutoOffButton(FALSE);
    m_window.HideBadge();
    m_clock.Reset();
    m_clock.RepaintClock();
    ShowStartButton(!IsWatching());
    m_state.ResetStatus();
    m_window.RepaintAll();
}

// Used when my picture of the turn can no longer be relied on. The table is stopped first, then
// rebuilt from the server's status.
void CTableController::Resync()
{
    ResetTable();
    if (m_net.RequestTableStatus()) {
        m_window.ShowTableState();
        m_window.RepaintAll();
        return;
    }
    // The table cannot be known: the client starts again from the hall's
    // record.
    m_window.SetRestartFlag();
    m_window.CloseConnection();
    m_window.PostCloseMain();
}

void CTableController::OnSeatMarksClear()
{
    // During a game the ready signs are left alone; this applies between rounds.
    if (m_clock.IsGameRunning())
        return;
    for (int seat = 0; seat < TABLE_SEATS; ++seat) {
        m_clock.SetSeatReady(seat, FALSE);
        m_clock.RepaintSeatRect(seat);
    }
    m_window.ShowSoloWait(TRUE);
}

// ---- the framework's hooks

void CTableController::OnGameEntered()
{
    m_clock.LoadPlayers();
    // A resumed or watched game is drawn from the table's state. A fresh one has no cards yet and
    // shows either the waiting sign or the start button, not both.
    if (m_window.IsResumedGame() || IsWatching()) {
        m_window.ShowTableState();
    } else {
        m_window.ResetDealPile();
        if (m_window.IsHallOption2Bit1() && m_window.GetHandOffField9() == 0) {
            m_window.ShowSoloWait(TRUE);
        } else {
            m_window.ShowSoloWait(FALSE);
            ShowStartButton(TRUE);
        }
    }
    // The look button is for watchers alone. It stands 33 pixels above the bottom and is 28 high,
    // which leaves 5 pixels below it.
    if (IsWatching())
        PlaceButton(TABLE_BTN_ASK_LOOK, 1, m_window.GetHeight() - kLookRise, kAutoWidth, kAutoHeight);
    m_window.RepaintAll();
}

void CTableController::OnPlayerEnter(const PlayerRecord& player)
{
    const int seat = Seat(player.chairNo);
    if (seat < 0)
        return;
    // The name field may be filled to its last byte without an ending zero. The buffer is one byte
    // longer and zeroed, so the copy is always terminated.
    char name[sizeof player.name + 1] = {0};
    std::memcpy(name, player.name, sizeof player.name);
    m_clock.SetSeatName(seat, name);
    // With this hall option a player who sits down is shown as ready at once, without pressing
    // start.
    if (m_window.IsHallOption2Bit1())
        m_clock.SetSeatReady(seat, TRUE);
    m_clock.RepaintSeat(seat);
    m_window.SetAdvertValues(nullptr, nullptr);
    m_window.RefreshScoreList();
}

void CTableController::OnPlayerLeave(const PlayerRecord& player)
{
    const int seat = Seat(player.chairNo);
    if (seat < 0)
        return;
    m_clock.SetSeatName(seat, "");
    m_clock.RepaintSeat(seat);
    // The window keeps its names by chair, while the clock's name plate above is addressed by
    // seat.
    m_window.ClearSeatedName(player.chairNo);
    m_window.SetAdvertValues(nullptr, nullptr);
    m_window.RefreshScoreList();
}

void CTableController::OnRandomTable()
{
    // The badge flag set here lasts until ResetForNextRound takes it back.
    m_window.SetBadgeFlag(TRUE);
    m_clock.LoadPlayers();
    m_window.ShowChatText("start solo");
    m_window.ShowSoloWait(FALSE);
    m_window.RefreshScoreList();
}
