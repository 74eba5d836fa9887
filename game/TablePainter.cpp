/*
 * Draws the table from its models into an off-screen frame and copies the result to the window.
 * Paint builds the scene back to front, while the Repaint methods erase and redraw one part of the
 * kept frame and copy out that part, so they answer FALSE until a Paint has made the frame. Cards
 * and keyed pictures go through DrawMasked, which relies on the loaders having blacked out the
 * masked pixels beforehand. The two memory DCs are shared by all these transfers, so each one puts
 * back the bitmaps it replaced.
 */
#include "game/TablePainter.h"

#include "afx/AfxDrawing.h"
#include "foundation/Log.h"
#include "framework/ResourceLibrary.h"
#include "game/CardArea.h"
#include "game/DealPile.h"
#include "game/SeatState.h"
#include "game/TableState.h"
#include "resources/ArtIds.h"

#include <cstring>
#include <new>

namespace {
const UINT kFaceBase = 28600;
const UINT kLandscapeBase = 28660;
const UINT kPortraitBase = 28720;
const UINT kMaskBase = 28597;
const UINT kBackBase = 28788;
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kGreen = RGB(0, 255, 0);
// A COLORREF holds its bytes as blue, green, red from the top, so this is full green and full red.
const COLORREF kHighlight = 0x00FFFF; // yellow
// Size of a card lying on its side, for the left and right seats; the top seat swaps the two and
// gets 50 by 68.
const int kSideWidth = 68;
const int kSideHeight = 50;
const int kBadgeLabelWidth = 40;
const int kBadgeSecondLabelWidth = 34;
const int kBadgeLabelHeight = 17;
const int kBadgeDigitWidth = 13;
const int kBadgeDigitHeight = 21;
// A hidden hand of another seat is packed above this count: 11 cards are packed, 10 leave the
// spacing as it is.
const int kSideSpreadLimit = 10;

// Shared by all painters, so a missing library is logged once per process and not at each attempt
// to load.
BOOL g_bCardsMissingLogged = FALSE;

// Clears each handle after deleting it, so a second call, or one before anything was loaded, does
// nothing.
void FreeAll(HBITMAP* bitmaps, int n)
{
    for (int i = 0; i < n; ++i) {
        if (bitmaps[i])
            DeleteObject(bitmaps[i]);
        bitmaps[i] = nullptr;
    }
}

void FreeOne(HBITMAP& bitmap)
{
    if (bitmap)
        DeleteObject(bitmap);
    bitmap = nullptr;
}

// Guards the face arrays, which are indexed by card id.
BOOL IsCardId(int card) { return card >= 0 && card < 52; }
} // namespace

// The handle arrays must be zeroed here, because the loaders free the old handles before they load
// new ones.
CTablePainter::CTablePainter()
    : m_hBanner(nullptr), m_crBackground(0x004000), m_hCloth(nullptr), m_nFrameWidth(0),
      m_nFrameHeight(0)
{
    memset(m_aFace, 0, sizeof(m_aFace));
    memset(m_aLandscape, 0, sizeof(m_aLandscape));
    memset(m_aPortrait, 0, sizeof(m_aPortrait));
    memset(m_aMask, 0, sizeof(m_aMask));
    memset(m_aBack, 0, sizeof(m_aBack));
    memset(m_aPictures, 0, sizeof(m_aPictures));
    m_hImageDC = CreateCompatibleDC(nullptr);
    m_hMaskDC = CreateCompatibleDC(nullptr);

    LOGFONTA font;
    memset(&font, 0, sizeof(font));
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
    font.lfWeight = FW_NORMAL;
    // A negative height asks for 16 units of character height, without the internal leading a
    // positive one would include.
    font.lfHeight = -16;
    for (int seat = 0; seat < 4; ++seat) {
        LOGFONTA seatFont = font;
        if (seat == SEAT_LEFT || seat == SEAT_RIGHT) {
            // Angles are in tenths of a degree: 270 degrees runs the left name downwards, 90
            // degrees runs the right name upwards.
            seatFont.lfEscapement = seat == SEAT_LEFT ? 2700 : 900;
            seatFont.lfOrientation = seatFont.lfEscapement;
            seatFont.lfClipPrecision = CLIP_LH_ANGLES;
        }
        m_aNameFonts[seat].CreateFontIndirect(&seatFont);
    }
}

// The cloth bitmap is not deleted, as SetBackground merely borrows it. The bitmaps can be deleted
// before the DCs because each transfer has selected them out again.
CTablePainter::~CTablePainter()
{
    FreeCards();
    FreePictures();
    if (m_hImageDC)
        DeleteDC(m_hImageDC);
    if (m_hMaskDC)
        DeleteDC(m_hMaskDC);
}

void CTablePainter::FreeCards()
{
    FreeAll(m_aFace, FACES);
    FreeAll(m_aLandscape, FACES);
    FreeAll(m_aPortrait, FACES);
    FreeAll(m_aMask, MASKS);
    FreeAll(m_aBack, BACKS);
}

void CTablePainter::FreePictures()
{
    for (KeyedPicture& picture : m_aPictures) {
        FreeOne(picture.hImage);
        FreeOne(picture.hMask);
    }
    FreeOne(m_hBanner);
}

// Loads the set as a whole. The old cards go first, so after a failure the arrays are empty and
// DrawMasked skips each card instead of showing a mixed set.
BOOL CTablePainter::LoadCards(LPCSTR libraryPath)
{
    FreeCards();
    const int count = 3 * FACES + MASKS + BACKS;
    UINT ids[count];
    HBITMAP all[count];
    int n = 0;
    // The order of the ids fixes the order of the handles in the result: upright faces, landscape,
    // portrait, then masks and backs. The copies below cut the array at exactly these offsets.
    for (UINT base : {kFaceBase, kLandscapeBase, kPortraitBase})
        for (UINT c = 0; c < FACES; ++c)
            ids[n++] = base + c;
    for (UINT i = 0; i < MASKS; ++i)
        ids[n++] = kMaskBase + i;
    for (UINT i = 0; i < BACKS; ++i)
        ids[n++] = kBackBase + i;
    if (!libraryPath || !LoadLibraryBitmaps(libraryPath, ids, count, all)) {
        if (!g_bCardsMissingLogged)
            LogPrintf("card faces not loaded from %s: cards stay invisible", libraryPath ? libraryPath : "(none)");
        g_bCardsMissingLogged = TRUE;
        return FALSE;
    }
    // The handles move into the members, which own them from here on; the local array must not be
    // freed as well.
    memcpy(m_aFace, all, sizeof(m_aFace));
    memcpy(m_aLandscape, all + FACES, sizeof(m_aLandscape));
    memcpy(m_aPortrait, all + 2 * FACES, sizeof(m_aPortrait));
    memcpy(m_aMask, all + 3 * FACES, sizeof(m_aMask));
    memcpy(m_aBack, all + 3 * FACES + MASKS, sizeof(m_aBack));
    // Done once at load, so that drawing a card needs two transfers and no scratch bitmap.
    for (int c = 0; c < FACES; ++c) {
        BlackOutMasked(m_aFace[c], m_aMask[MASK_FACE]);
        BlackOutMasked(m_aLandscape[c], m_aMask[MASK_LANDSCAPE]);
        BlackOutMasked(m_aPortrait[c], m_aMask[MASK_PORTRAIT]);
    }
    // Listed in the order of the BACK_ indices. Each back needs the mask it is later drawn with,
    // or its corners would leave traces on the table.
    const int kBackMasks[BACKS] = {MASK_FACE, MASK_LANDSCAPE, MASK_PORTRAIT, MASK_LANDSCAPE, MASK_PORTRAIT};
    for (int i = 0; i < BACKS; ++i)
        BlackOutMasked(m_aBack[i], m_aMask[kBackMasks[i]]);
    return TRUE;
}

// Each picture stands alone: one that fails is skipped by DrawKeyed and the others still load, but
// the answer is FALSE. The banner is left untouched, though FreePictures drops it too.
BOOL CTablePainter::LoadPictures(HINSTANCE module)
{
    for (KeyedPicture& picture : m_aPictures) {
        FreeOne(picture.hImage);
        FreeOne(picture.hMask);
    }
    const struct {
        UINT id;
        COLORREF key;
    } kPictures[PICTURES] = {{IDB_CLOCK_DIGITS, kGreen}, {IDB_AUTO_PLAY_SIGN, kWhite}, {IDB_BADGE_LABELS, kWhite},
        {IDB_BADGE_DIGITS, kWhite}, {IDB_MARK_A, kWhite}, {IDB_MARK_B, kWhite}};
    BOOL bAll = TRUE;
    for (int i = 0; i < PICTURES; ++i) {
        KeyedPicture& picture = m_aPictures[i];
        picture.hImage = LoadBitmapA(module, MAKEINTRESOURCEA(kPictures[i].id));
        BITMAP info;
        if (!picture.hImage || !GetObjectA(picture.hImage, sizeof(info), &info)) {
            bAll = FALSE;
            continue;
        }
        // Mask 1 where the picture shows its key colour.
        picture.hMask = CreateBitmap(info.bmWidth, info.bmHeight, 1, 1, nullptr);
        if (!picture.hMask) {
            // An image without its mask could not be drawn, so the pair is given up together.
            FreeOne(picture.hImage);
            bAll = FALSE;
            continue;
        }
        HGDIOBJ oldImage = SelectObject(m_hImageDC, picture.hImage);
        HGDIOBJ oldMask = SelectObject(m_hMaskDC, picture.hMask);
        // In a transfer from colour to monochrome, GDI sets a bit to 1 where the source pixel
        // equals the source DC's background colour and to 0 elsewhere. The key colour must
        // therefore be set on the image DC, not on the mask DC.
        const COLORREF oldBk = SetBkColor(m_hImageDC, kPictures[i].key);
        ::BitBlt(m_hMaskDC, 0, 0, info.bmWidth, info.bmHeight, m_hImageDC, 0, 0, SRCCOPY);
        SetBkColor(m_hImageDC, oldBk);
        SelectObject(m_hMaskDC, oldMask);
        SelectObject(m_hImageDC, oldImage);
        // Turns the key colour to black, which adds nothing when DrawMasked ORs the image onto the
        // table.
        BlackOutMasked(picture.hImage, picture.hMask);
    }
    return bAll;
}

// The cloth handle is kept but not owned: the caller must keep the bitmap alive as long as this
// painter draws with it.
void CTablePainter::SetBackground(COLORREF colour, HBITMAP hCloth)
{
    m_crBackground = colour;
    m_hCloth = hCloth;
}

BOOL CTablePainter::LoadReadyPicture(LPCSTR path) { return m_ready.Load(path); }

// The old banner is freed first, so after a failed load there is none and PaintBanner answers
// FALSE.
BOOL CTablePainter::LoadBannerPicture(LPCSTR path)
{
    FreeOne(m_hBanner);
    m_hBanner = static_cast<HBITMAP>(LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    return m_hBanner != nullptr;
}

// ---- transfers

void CTablePainter::BlackOutMasked(HBITMAP hImage, HBITMAP hMask) const
{
    // ANDs the mask over the image in place. It may run again on the same image without changing
    // it further, since black stays black.
    if (!hImage || !hMask)
        return;
    BITMAP info;
    if (!GetObjectA(hImage, sizeof(info), &info))
        return;
    // A bitmap can be selected into one DC at a time, so both are taken out again below; otherwise
    // the next transfer could not select them, nor could they be deleted.
    HGDIOBJ oldImage = SelectObject(m_hImageDC, hImage);
    HGDIOBJ oldMask = SelectObject(m_hMaskDC, hMask);
    // Mask 1 gives the background colour, black; 0 the text colour, white.
    const COLORREF oldBk = SetBkColor(m_hImageDC, RGB(0, 0, 0));
    const COLORREF oldText = SetTextColor(m_hImageDC, RGB(255, 255, 255));
    ::BitBlt(m_hImageDC, 0, 0, info.bmWidth, info.bmHeight, m_hMaskDC, 0, 0, SRCAND);
    SetTextColor(m_hImageDC, oldText);
    SetBkColor(m_hImageDC, oldBk);
    SelectObject(m_hMaskDC, oldMask);
    SelectObject(m_hImageDC, oldImage);
}

// Draws one cell of a picture through its mask; xSrc is the cell's left edge in a strip and
// applies to image and mask alike. Under mask 1 a table pixel is ANDed with white and ORed with
// black, so it stays; under mask 0 it is ANDed with black and ORed with the image pixel, which
// replaces it.
void CTablePainter::DrawMasked(CDC* pDC, int x, int y, int width, int height, HBITMAP hImage, HBITMAP hMask,
    int xSrc) const
{
    // Missing pictures end here, so the callers pass null handles on without tests of their own.
    if (!hImage || !hMask)
        return;
    HDC dest = pDC->m_hDC;
    // Outside the clip nothing would show: one test instead of the eight
    // calls below, which are most of what a clipped paint of the table costs.
    const RECT target = {x, y, x + width, y + height};
    if (!::RectVisible(dest, &target))
        return;
    HGDIOBJ oldImage = SelectObject(m_hImageDC, hImage);
    HGDIOBJ oldMask = SelectObject(m_hMaskDC, hMask);
    // The destination kept under mask 1 and cleared under 0, then the
    // blacked-out image added.
    const COLORREF oldBk = SetBkColor(dest, RGB(255, 255, 255));
    const COLORREF oldText = SetTextColor(dest, RGB(0, 0, 0));
    ::BitBlt(dest, x, y, width, height, m_hMaskDC, xSrc, 0, SRCAND);
    SetTextColor(dest, oldText);
    SetBkColor(dest, oldBk);
    ::BitBlt(dest, x, y, width, height, m_hImageDC, xSrc, 0, SRCPAINT);
    SelectObject(m_hMaskDC, oldMask);
    SelectObject(m_hImageDC, oldImage);
}

void CTablePainter::DrawCard(CDC* pDC, int x, int y, int width, int height, HBITMAP hImage, HBITMAP hMask) const
{
    DrawMasked(pDC, x, y, width, height, hImage, hMask, 0);
}

void CTablePainter::DrawKeyed(CDC* pDC, int x, int y, int width, int height, int picture, int xSrc) const
{
    DrawMasked(pDC, x, y, width, height, m_aPictures[picture].hImage, m_aPictures[picture].hMask, xSrc);
}

// Picks the art by how the card lies: landscape for the left and right seats, portrait for the
// top, upright for mine. An id outside 0 to 51 gives null, which DrawMasked passes over.
HBITMAP CTablePainter::FaceOf(int seat, int card) const
{
    if (!IsCardId(card))
        return nullptr;
    if (seat == SEAT_LEFT || seat == SEAT_RIGHT)
        return m_aLandscape[card];
    return seat == SEAT_TOP ? m_aPortrait[card] : m_aFace[card];
}

// ---- the steps

void CTablePainter::DrawBackground(CDC* pDC, const RECT& rect) const { TileBitmap(pDC, &rect, m_hCloth, m_crBackground); }

void CTablePainter::DrawBadge(CDC* pDC, CTableState& state) const
{
    BadgeLayout layout;
    state.LayoutBadge(layout);
    // The refill has to come first, as it would wipe out labels drawn before it.
    if (layout.bRefill)
        DrawBackground(pDC, layout.rcRefill);
    DrawKeyed(pDC, layout.label.rcDest.left, layout.label.rcDest.top, kBadgeLabelWidth, kBadgeLabelHeight,
        PIC_BADGE_LABELS, layout.label.nSourceX);
    DrawKeyed(pDC, layout.secondLabel.rcDest.left, layout.secondLabel.rcDest.top, kBadgeSecondLabelWidth,
        kBadgeLabelHeight, PIC_BADGE_LABELS, layout.secondLabel.nSourceX);
    for (int i = 0; i < layout.nDigits; ++i) {
        const BadgeCell& cell = layout.aDigits[i];
        DrawKeyed(pDC, cell.rcDest.left, cell.rcDest.top, kBadgeDigitWidth, kBadgeDigitHeight, PIC_BADGE_DIGITS,
            cell.nSourceX);
    }
}

// Fills the plate, frames it and writes the seat's name text with the current hand count. An empty
// rectangle means there is no room for the plate, and nothing is drawn.
void CTablePainter::DrawNamePlate(CDC* pDC, const TableScene& scene, int seat) const
{
    const CSeatState& seats = *scene.pSeats;
    const SeatPlate& plate = seats.GetPlate(seat);
    CRect r;
    seats.GetSeatRect(seat, r);
    if (r.IsRectEmpty())
        return;
    pDC->FillSolidRect(&r, plate.marked ? scene.crBanker : m_crBackground);
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    ::FrameRect(pDC->m_hDC, &r, black);

    // Leaves 16 bytes beyond the name for what the plate text adds to it, with the terminator.
    char text[SEAT_NAME_LENGTH + 16];
    seats.FormatPlateText(seat, scene.pArea->CountHand(seat), text, sizeof(text));
    const int length = static_cast<int>(strlen(text));
    // Selected before measuring, since the extent is taken with the DC's current font.
    HGDIOBJ oldFont = SelectObject(pDC->m_hDC, m_aNameFonts[seat].m_hObject);
    SIZE extent = {0, 0};
    // GDI measures as if the text ran horizontally, even for the turned side fonts: cx is the
    // length along the line. GetNameOrigin gets the seat as well, so it can tell the cases apart.
    GetTextExtentPoint32A(pDC->m_hDC, text, length, &extent);
    const POINT at = seats.GetNameOrigin(seat, extent);
    const int oldMode = SetBkMode(pDC->m_hDC, TRANSPARENT);
    const COLORREF oldColour =
        SetTextColor(pDC->m_hDC, plate.highlighted || scene.bHighlightNames ? kHighlight : kWhite);
    TextOutA(pDC->m_hDC, at.x, at.y, text, length);
    SetTextColor(pDC->m_hDC, oldColour);
    SetBkMode(pDC->m_hDC, oldMode);
    SelectObject(pDC->m_hDC, oldFont);
}

// The marks appear together with the badge; while that is off, RepaintHand shows none either.
void CTablePainter::DrawSeatMarks(CDC* pDC, const TableScene& scene, int seat) const
{
    if (!scene.bBadge)
        return;
    SeatMarks marks;
    scene.pSeats->GetMarks(seat, marks);
    if (marks.bA)
        DrawKeyed(pDC, marks.a.x, marks.a.y, MARK_WIDTH, MARK_HEIGHT, PIC_MARK_A, 0);
    if (marks.bB)
        DrawKeyed(pDC, marks.b.x, marks.b.y, MARK_WIDTH, MARK_HEIGHT, PIC_MARK_B, 0);
}

void CTablePainter::DrawDealPile(CDC* pDC, const CDealPile& pile) const
{
    CRect r;
    pile.GetPileRect(r);
    // From the last slot to the first, so a lower slot lies on top of a higher one.
    // RepaintDealStep counts on this when it uncovers the slot after the taken one.
    for (int i = DEAL_CARDS - 1; i >= 0; --i) {
        const PileSlot& slot = pile.GetSlot(i);
        if (slot.onPile)
            DrawCard(pDC, r.left + slot.x, r.top + slot.y, PILE_CARD_WIDTH, PILE_CARD_HEIGHT, m_aBack[BACK_PILE],
                m_aMask[MASK_PORTRAIT]);
    }
}

// Draws one hand slot by slot, and may first change the hand's spacing in the model, which is why
// the area is not const here. Slots not in use are skipped, so during the deal the cards appear
// one at a time as ApplyDealStep marks them.
void CTablePainter::DrawHands(CDC* pDC, CCardArea& area, int seat) const
{
    if (seat < 0 || seat >= TABLE_SEATS)
        return;
    const BOOL bSide = seat != SEAT_ME;
    const BOOL bFaceUp = area.IsHandFaceUp(seat);
    // Showing a side hand spreads it; hiding a full one packs it again.
    if (bSide && bFaceUp)
        area.SetSeatHandSpacing(seat, FALSE);
    else if (bSide && area.CountHand(seat) > kSideSpreadLimit)
        area.SetSeatHandSpacing(seat, TRUE);

    // These values are for my seat; the branches below replace size, mask and back together, since
    // the three must fit each other.
    int width = CARD_WIDTH;
    int height = CARD_HEIGHT;
    int mask = MASK_FACE;
    int back = BACK_MINE;
    if (seat == SEAT_LEFT || seat == SEAT_RIGHT) {
        width = kSideWidth;
        height = kSideHeight;
        mask = MASK_LANDSCAPE;
        back = seat == SEAT_LEFT ? BACK_LEFT : BACK_RIGHT;
    } else if (seat == SEAT_TOP) {
        width = kSideHeight;
        height = kSideWidth;
        mask = MASK_PORTRAIT;
        back = BACK_TOP;
    }
    // Read after the spacing was settled above, as are the slot offsets in the loop.
    CRect r;
    area.GetSeatHandRect(seat, r);
    // The top hand face up lies from slot 12 down; as a whole, so only its
    // face-down slots are drawn otherwise.
    const BOOL bReverse = seat == SEAT_TOP && bFaceUp;
    for (int k = 0; k < CARD_SLOTS; ++k) {
        const int i = bReverse ? CARD_SLOTS - 1 - k : k;
        const CardSlot& slot = area.GetHandSlot(seat, i);
        if (!slot.used)
            continue;
        // The top hand is judged as a whole, the other hands slot by slot, so mine can mix open
        // and hidden cards.
        const BOOL bShowFace = seat == SEAT_TOP ? bFaceUp : slot.faceUp != 0;
        if (seat == SEAT_TOP && !bFaceUp && slot.faceUp)
            continue;
        // A face-up slot whose id is no card gets a null image and stays blank.
        HBITMAP image = bShowFace ? FaceOf(seat, slot.card) : m_aBack[back];
        DrawCard(pDC, r.left + slot.x, r.top + slot.y, width, height, image, m_aMask[mask]);
    }
}

// Played cards lie upright whichever seat played them, so the face art and its mask serve all four
// seats.
void CTablePainter::DrawPlayed(CDC* pDC, const CCardArea& area, int seat) const
{
    if (seat < 0 || seat >= TABLE_SEATS)
        return;
    CRect origin;
    area.GetPlayedOrigin(seat, origin);
    // Later cards lie on earlier ones; the right seat's run from slot 12 down.
    for (int k = 0; k < CARD_SLOTS; ++k) {
        const int i = seat == SEAT_RIGHT ? CARD_SLOTS - 1 - k : k;
        const CardSlot& slot = area.GetPlayedSlot(seat, i);
        if (slot.used && IsCardId(slot.card))
            DrawCard(pDC, origin.left + slot.x, origin.top + slot.y, CARD_WIDTH, CARD_HEIGHT, m_aFace[slot.card],
                m_aMask[MASK_FACE]);
    }
}

void CTablePainter::DrawClockDigits(CDC* pDC, const CSeatState& seats) const
{
    // Two cells, tens and units, each with its own place and source offset. When the seats have no
    // digits to show, nothing is drawn.
    ClockDigit digits[2];
    if (!seats.GetClockDigits(digits))
        return;
    for (const ClockDigit& digit : digits)
        DrawKeyed(pDC, digit.at.x, digit.at.y, CLOCK_DIGIT_WIDTH, CLOCK_DIGIT_HEIGHT, PIC_DIGITS, digit.nSourceX);
}

void CTablePainter::DrawReadyMarks(CDC* pDC, const TableScene& scene) const
{
    if (scene.bWatching)
        return;
    for (int seat = 0; seat < TABLE_SEATS; ++seat) {
        if (!scene.pSeats->GetPlate(seat).ready)
            continue;
        CRect r;
        scene.pSeats->GetReadyRect(seat, r);
        m_ready.Draw(pDC, r.left, r.top);
    }
}

void CTablePainter::DrawAutoPlaySign(CDC* pDC, const TableScene& scene) const
{
    if (!scene.bAutoPlay)
        return;
    CRect r;
    scene.pSeats->GetAutoSignRect(r);
    DrawKeyed(pDC, r.left, r.top, AUTO_SIGN_WIDTH, AUTO_SIGN_HEIGHT, PIC_AUTO_SIGN, 0);
}

// Draws back to front: cloth, badge, plates and marks, pile, hands, played cards, then clock and
// signs on top. Changing the order changes what covers what. The scene is not const because
// drawing the hands can respace them.
void CTablePainter::DrawScene(CDC* pDC, TableScene& scene) const
{
    const ITableView* view = CTablePart::GetTableView();
    if (!view || !scene.pArea || !scene.pSeats)
        return;
    const CRect all(0, 0, view->GetWidth(), view->GetHeight());
    DrawBackground(pDC, all);
    if (scene.bBadge && scene.pState)
        DrawBadge(pDC, *scene.pState);
    for (int seat = 0; seat < TABLE_SEATS; ++seat) {
        DrawNamePlate(pDC, scene, seat);
        DrawSeatMarks(pDC, scene, seat);
    }
    if (scene.pPile)
        DrawDealPile(pDC, *scene.pPile);
    // A loop of its own: all hands are down before the first played card, so a neighbour's hand
    // cannot cover a play.
    for (int seat = 0; seat < TABLE_SEATS; ++seat)
        DrawHands(pDC, *scene.pArea, seat);
    for (int seat = 0; seat < TABLE_SEATS; ++seat)
        DrawPlayed(pDC, *scene.pArea, seat);
    DrawClockDigits(pDC, *scene.pSeats);
    DrawReadyMarks(pDC, scene);
    DrawAutoPlaySign(pDC, scene);
    // The place and size match soloWait in LayoutTableButtons, and a watcher does not see it.
    if (scene.pWaitFrame && !scene.bWatching) {
        const int w = view->GetWidth();
        const int h = view->GetHeight();
        scene.pWaitFrame->Draw(pDC, w / 2 - 147, 3 * h / 4 - 14, 295, 28);
    }
}

// ---- to the screen

BOOL CTablePainter::EnsureFrame(HDC hTarget, int width, int height)
{
    // Keeps the frame while the size stays the same, because its contents are what the partial
    // repaints draw on.
    if (m_frame && m_frame->IsValid() && m_nFrameWidth == width && m_nFrameHeight == height)
        return TRUE;
    // The size is cleared along with the frame, so a failed creation below cannot leave a size
    // that looks current.
    m_frame.reset();
    m_nFrameWidth = 0;
    m_nFrameHeight = 0;
    if (width <= 0 || height <= 0)
        return FALSE;
    // Failing to get memory is answered with FALSE like a failing bitmap, not with an exception in
    // the middle of a paint.
    m_frame.reset(new (std::nothrow) CBitmapDC());
    if (!m_frame || !m_frame->Create(hTarget, width, height)) {
        m_frame.reset();
        return FALSE;
    }
    m_nFrameWidth = width;
    m_nFrameHeight = height;
    return TRUE;
}

BOOL CTablePainter::Paint(HDC hTarget, int width, int height, TableScene& scene)
{
    // Must be worked out before EnsureFrame, which brings the stored size up to date and would
    // hide the change.
    const BOOL bNewFrame = !m_frame || m_nFrameWidth != width || m_nFrameHeight != height;
    if (!EnsureFrame(hTarget, width, height))
        return FALSE;
    // Only what the target lets through is drawn: a paint of a small invalid
    // rectangle costs that rectangle, not the whole table (a play repaints
    // several such rectangles before its cards show). A new picture is drawn
    // whole, as the partial repaints and the banner build on it.
    CRect box(0, 0, width, height);
    RECT clip;
    if (!bNewFrame && ::GetClipBox(hTarget, &clip) != ERROR)
        box.IntersectRect(&box, &clip);
    // Nothing of the target is open to drawing, which counts as a finished paint.
    if (box.IsRectEmpty())
        return TRUE;
    ::IntersectClipRect(m_frame->m_hDC, box.left, box.top, box.right, box.bottom);
    // The clip set on the frame makes RectVisible in DrawMasked turn away cards outside the box.
    // It is lifted right after, or later partial repaints would be cut to this old box.
    DrawScene(m_frame.get(), scene);
    ::SelectClipRgn(m_frame->m_hDC, nullptr);
    return CopyOut(hTarget, box);
}

// Frame and target share their coordinates, so one rectangle serves as source and destination. The
// callers must have made sure that the frame exists.
BOOL CTablePainter::CopyOut(HDC hTarget, const RECT& rect) const
{
    return ::BitBlt(hTarget, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, m_frame->m_hDC,
        rect.left, rect.top, SRCCOPY);
}

// Redraws one seat's played cards on fresh cloth. With no cards played it answers FALSE and leaves
// the frame alone, so it does not erase a play that was just cleared.
BOOL CTablePainter::RepaintPlayed(HDC hTarget, TableScene& scene, int seat)
{
    if (!m_frame || !scene.pArea || scene.pArea->CountPlayed(seat) == 0)
        return FALSE;
    CRect r;
    scene.pArea->GetPlayedRect(seat, r);
    DrawBackground(m_frame.get(), r);
    DrawPlayed(m_frame.get(), *scene.pArea, seat);
    return CopyOut(hTarget, r);
}

// Wipes the rectangle of one hand and puts back whatever else reached into it, bottom to top:
// marks, neighbouring hands, plates, then the hand itself. Just this rectangle is copied out,
// though the neighbours are drawn whole in the frame.
BOOL CTablePainter::RepaintHand(HDC hTarget, TableScene& scene, int seat)
{
    if (!m_frame || !scene.pArea || !scene.pSeats || seat < 0 || seat >= TABLE_SEATS)
        return FALSE;
    CCardArea& area = *scene.pArea;
    CDC* pDC = m_frame.get();
    CRect r;
    area.GetSeatHandRect(seat, r);
    DrawBackground(pDC, r);
    DrawSeatMarks(pDC, scene, seat);
    int neighbours[2] = {-1, -1};
    CTablePart::GetOtherPair(seat, neighbours[0], neighbours[1]);
    BOOL bMineMeets = FALSE;
    for (int other : neighbours) {
        CRect theirs;
        CRect both;
        area.GetSeatHandRect(other, theirs);
        // A neighbour is drawn again only where the two rectangles overlap, since the wipe then
        // took a piece of its cards.
        if (!both.IntersectRect(&theirs, &r))
            continue;
        DrawHands(pDC, area, other);
        bMineMeets = bMineMeets || other == SEAT_ME;
    }
    // My hand's rectangle can reach over the left plate and my own. They are restored before the
    // hand, so that the cards lie on top of them.
    if (seat == SEAT_ME) {
        for (int plateSeat : {SEAT_LEFT, SEAT_ME}) {
            CRect plate;
            CRect both;
            scene.pSeats->GetSeatRect(plateSeat, plate);
            if (both.IntersectRect(&plate, &r))
                DrawNamePlate(pDC, scene, plateSeat);
        }
    }
    DrawHands(pDC, area, seat);
    // The hand just drawn may have covered part of mine, which has to stay uppermost.
    if (bMineMeets)
        DrawHands(pDC, area, SEAT_ME);
    return CopyOut(hTarget, r);
}

// Redraws a plate, for instance after its card count or highlight changed, as both are read afresh
// from the scene.
BOOL CTablePainter::RepaintPlate(HDC hTarget, TableScene& scene, int seat)
{
    if (!m_frame || !scene.pArea || !scene.pSeats)
        return FALSE;
    CRect r;
    scene.pSeats->GetSeatRect(seat, r);
    if (r.IsRectEmpty())
        return FALSE;
    DrawBackground(m_frame.get(), r);
    DrawNamePlate(m_frame.get(), scene, seat);
    return CopyOut(hTarget, r);
}

// Wipes the clock's place at the seat it now stands at. The place of a seat it has left is not
// touched, so moving the clock needs a repaint there too.
BOOL CTablePainter::RepaintClock(HDC hTarget, TableScene& scene)
{
    if (!m_frame || !scene.pSeats)
        return FALSE;
    const CSeatState& seats = *scene.pSeats;
    CRect r;
    seats.GetClockRect(seats.GetClockSeat(), r);
    if (r.IsRectEmpty())
        return FALSE;
    DrawBackground(m_frame.get(), r);
    // At 0 seconds the wiped cloth is copied out without digits, which removes the clock from
    // view.
    if (seats.GetSeconds() != 0)
        DrawClockDigits(m_frame.get(), seats);
    return CopyOut(hTarget, r);
}

// Serves to show, change and remove the badge: with bBadge off, the wiped rectangle is copied out
// bare.
BOOL CTablePainter::RepaintBadge(HDC hTarget, TableScene& scene)
{
    if (!m_frame || !scene.pState || !scene.pArea || !scene.pSeats)
        return FALSE;
    BadgeLayout layout;
    scene.pState->LayoutBadge(layout);
    DrawBackground(m_frame.get(), layout.rcBadge);
    // The wipe may have reached the top seat's plate, so it is drawn again.
    DrawNamePlate(m_frame.get(), scene, SEAT_TOP);
    if (scene.bBadge)
        DrawBadge(m_frame.get(), *scene.pState);
    return CopyOut(hTarget, layout.rcBadge);
}

// Shows one step of the deal after the models took it: first the spot on the pile, then the card
// in the hand. The two are copied out separately, so the table between them is not redrawn. TRUE
// with nothing drawn for the hand means the pile part was enough.
BOOL CTablePainter::RepaintDealStep(HDC hTarget, TableScene& scene, const DealStep& step)
{
    if (!m_frame || !scene.pArea || !scene.pPile || step.nPileSlot < 0 || step.nPileSlot >= DEAL_CARDS)
        return FALSE;
    CDC* pDC = m_frame.get();
    CCardArea& area = *scene.pArea;
    const CDealPile& pile = *scene.pPile;
    CRect pileRect;
    pile.GetPileRect(pileRect);
    CRect taken;
    pile.GetTakenRect(step.nPileSlot, taken);
    DrawBackground(pDC, taken);
    // Taking the card bares the one in the slot after it, whose back the wipe has damaged. At the
    // end of a stack there is none to restore, so the next slot is not read.
    if (!CDealPile::IsStackEnd(step.nPileSlot)) {
        const PileSlot& next = pile.GetSlot(step.nPileSlot + 1);
        if (next.onPile)
            DrawCard(pDC, pileRect.left + next.x, pileRect.top + next.y, PILE_CARD_WIDTH, PILE_CARD_HEIGHT,
                m_aBack[BACK_PILE], m_aMask[MASK_PORTRAIT]);
    }
    // Played cards that overlap the pile lie above it and are put back after it.
    for (int seat = 0; seat < TABLE_SEATS; ++seat) {
        CRect played;
        CRect both;
        area.GetPlayedRect(seat, played);
        if (area.CountPlayed(seat) > 0 && both.IntersectRect(&played, &pileRect))
            DrawPlayed(pDC, area, seat);
    }
    // Copied out now, because several paths below return without another copy.
    CopyOut(hTarget, taken);

    // My hand is redrawn in full, as its cards overlap and a new one can lie beneath others. Its
    // rectangle covers the cards present so far.
    if (step.nSeat == SEAT_ME) {
        CRect mine;
        if (!area.GetHandCardsRect(SEAT_ME, mine))
            return TRUE;
        // Widened by 2 pixels on each side and wiped in these strips alone: cards from 100 to 300
        // give a rectangle from 98 to 302, cleared at 98 to 100 and 300 to 302. The middle is not
        // wiped, as the cards themselves paint over it.
        mine.InflateRect(2, 0);
        DrawBackground(pDC, CRect(mine.left, mine.top, mine.left + 2, mine.bottom));
        DrawBackground(pDC, CRect(mine.right - 2, mine.top, mine.right, mine.bottom));
        DrawHands(pDC, area, SEAT_ME);
        return CopyOut(hTarget, mine);
    }
    if (step.nSeat < 0 || step.nSeat >= TABLE_SEATS)
        return TRUE;
    const CardSlot& slot = area.GetHandSlot(step.nSeat, step.nHandIndex);
    // The drawing below knows backs only, so a face-up slot is left as it is.
    if (slot.faceUp)
        return TRUE;
    CRect hand;
    area.GetSeatHandRect(step.nSeat, hand);
    const BOOL bTop = step.nSeat == SEAT_TOP;
    const int width = bTop ? kSideHeight : kSideWidth;
    const int height = bTop ? kSideWidth : kSideHeight;
    const int back = step.nSeat == SEAT_LEFT ? BACK_LEFT : bTop ? BACK_TOP : BACK_RIGHT;
    const int mask = bTop ? MASK_PORTRAIT : MASK_LANDSCAPE;
    // Slot offsets are relative to the hand's rectangle, so its corner is added, as in DrawHands.
    // One card is enough here; the rest of the hand stays as the frame has it.
    const CRect card(hand.left + slot.x, hand.top + slot.y, hand.left + slot.x + width, hand.top + slot.y + height);
    DrawCard(pDC, card.left, card.top, width, height, m_aBack[back], m_aMask[mask]);
    return CopyOut(hTarget, card);
}

// Blends the banner over a copy of its part of the frame and sends the copy to the target. The
// frame itself stays free of the banner, so each new alpha starts from the plain table instead of
// adding to the last blend, and a later CopyOut of the area removes the banner.
BOOL CTablePainter::PaintBanner(HDC hTarget, TableScene& scene, BYTE alpha)
{
    if (!m_frame || !m_hBanner || !scene.pArea)
        return FALSE;
    CRect r;
    scene.pArea->GetBannerRect(r);
    BITMAP info;
    if (!GetObjectA(m_hBanner, sizeof(info), &info))
        return FALSE;
    // Both DCs are local and go with the call; the banner bitmap stays a member and is used again
    // for the next alpha.
    CBitmapDC mixed(m_frame->m_hDC, r.Width(), r.Height());
    CBitmapDC banner;
    if (!mixed.IsValid() || !banner.Select(m_frame->m_hDC, m_hBanner))
        return FALSE;
    ::BitBlt(mixed.m_hDC, 0, 0, r.Width(), r.Height(), m_frame->m_hDC, r.left, r.top, SRCCOPY);
    const RECT to = {0, 0, r.Width(), r.Height()};
    // The whole bitmap is the source, whatever its size, and the banner rectangle the destination.
    const RECT from = {0, 0, info.bmWidth, info.bmHeight};
    AlphaBlit(&mixed, to, &banner, from, alpha, FALSE);
    return ::BitBlt(hTarget, r.left, r.top, r.Width(), r.Height(), mixed.m_hDC, 0, 0, SRCCOPY);
}
