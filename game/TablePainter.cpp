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
const COLORREF kCardKey = 0xFFFF00;
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kGreen = RGB(0, 255, 0);
const COLORREF kHighlight = 0x00FFFF; // yellow
const int kSideWidth = 68;
const int kSideHeight = 50;
const int kBadgeLabelWidth = 40;
const int kBadgeSecondLabelWidth = 34;
const int kBadgeLabelHeight = 17;
const int kBadgeDigitWidth = 13;
const int kBadgeDigitHeight = 21;
const int kSideSpreadLimit = 10;

BOOL g_bCardsMissingLogged = FALSE;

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

BOOL IsCardId(int card) { return card >= 0 && card < 52; }
} // namespace

CTablePainter::CTablePainter()
    : m_hDigits(nullptr), m_hAutoSign(nullptr), m_hBadgeLabels(nullptr), m_hBadgeDigits(nullptr), m_hMarkA(nullptr),
      m_hMarkB(nullptr), m_hBanner(nullptr), m_crBackground(0x004000), m_hCloth(nullptr), m_nFrameWidth(0),
      m_nFrameHeight(0)
{
    memset(m_aFace, 0, sizeof(m_aFace));
    memset(m_aLandscape, 0, sizeof(m_aLandscape));
    memset(m_aPortrait, 0, sizeof(m_aPortrait));
    memset(m_aMask, 0, sizeof(m_aMask));
    memset(m_aBack, 0, sizeof(m_aBack));
    m_hImageDC = CreateCompatibleDC(nullptr);
    m_hMaskDC = CreateCompatibleDC(nullptr);

    LOGFONTA font;
    memset(&font, 0, sizeof(font));
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
    font.lfWeight = FW_NORMAL;
    font.lfHeight = -16;
    for (int seat = 0; seat < 4; ++seat) {
        LOGFONTA seatFont = font;
        if (seat == SEAT_LEFT || seat == SEAT_RIGHT) {
            seatFont.lfEscapement = seat == SEAT_LEFT ? 2700 : 900;
            seatFont.lfOrientation = seatFont.lfEscapement;
            seatFont.lfClipPrecision = CLIP_LH_ANGLES;
        }
        m_aNameFonts[seat].CreateFontIndirect(&seatFont);
    }
}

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
    for (HBITMAP* bitmap : {&m_hDigits, &m_hAutoSign, &m_hBadgeLabels, &m_hBadgeDigits, &m_hMarkA, &m_hMarkB,
             &m_hBanner})
        FreeOne(*bitmap);
}

BOOL CTablePainter::LoadCards(LPCSTR libraryPath)
{
    FreeCards();
    const int count = 3 * FACES + MASKS + BACKS;
    UINT ids[count];
    HBITMAP all[count];
    int n = 0;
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
    memcpy(m_aFace, all, sizeof(m_aFace));
    memcpy(m_aLandscape, all + FACES, sizeof(m_aLandscape));
    memcpy(m_aPortrait, all + 2 * FACES, sizeof(m_aPortrait));
    memcpy(m_aMask, all + 3 * FACES, sizeof(m_aMask));
    memcpy(m_aBack, all + 3 * FACES + MASKS, sizeof(m_aBack));
    return TRUE;
}

BOOL CTablePainter::LoadPictures(HINSTANCE module)
{
    FreeOne(m_hDigits);
    FreeOne(m_hAutoSign);
    FreeOne(m_hBadgeLabels);
    FreeOne(m_hBadgeDigits);
    FreeOne(m_hMarkA);
    FreeOne(m_hMarkB);
    const struct {
        HBITMAP* target;
        UINT id;
    } kPictures[] = {{&m_hDigits, IDB_CLOCK_DIGITS}, {&m_hAutoSign, IDB_AUTO_PLAY_SIGN},
        {&m_hBadgeLabels, IDB_BADGE_LABELS}, {&m_hBadgeDigits, IDB_BADGE_DIGITS}, {&m_hMarkA, IDB_MARK_A},
        {&m_hMarkB, IDB_MARK_B}};
    BOOL bAll = TRUE;
    for (const auto& picture : kPictures) {
        *picture.target = LoadBitmapA(module, MAKEINTRESOURCEA(picture.id));
        bAll = bAll && *picture.target != nullptr;
    }
    return bAll;
}

void CTablePainter::SetBackground(COLORREF colour, HBITMAP hCloth)
{
    m_crBackground = colour;
    m_hCloth = hCloth;
}

BOOL CTablePainter::LoadReadyPicture(LPCSTR path) { return m_ready.Load(path); }

BOOL CTablePainter::LoadBannerPicture(LPCSTR path)
{
    FreeOne(m_hBanner);
    m_hBanner = static_cast<HBITMAP>(LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    return m_hBanner != nullptr;
}

// ---- transfers

void CTablePainter::DrawCard(CDC* pDC, int x, int y, int width, int height, HBITMAP hImage, HBITMAP hMask) const
{
    if (!hImage || !hMask)
        return;
    HGDIOBJ oldImage = SelectObject(m_hImageDC, hImage);
    HGDIOBJ oldMask = SelectObject(m_hMaskDC, hMask);
    MaskedBlit(pDC->m_hDC, x, y, width, height, m_hImageDC, m_hMaskDC, 0, 0, kCardKey);
    SelectObject(m_hMaskDC, oldMask);
    SelectObject(m_hImageDC, oldImage);
}

void CTablePainter::DrawKeyed(CDC* pDC, int x, int y, int width, int height, HBITMAP hImage, int xSrc,
    COLORREF key) const
{
    if (!hImage)
        return;
    HGDIOBJ old = SelectObject(m_hImageDC, hImage);
    TransparentBlit(pDC->m_hDC, x, y, width, height, m_hImageDC, xSrc, 0, key);
    SelectObject(m_hImageDC, old);
}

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
    if (layout.bRefill)
        DrawBackground(pDC, layout.rcRefill);
    DrawKeyed(pDC, layout.label.rcDest.left, layout.label.rcDest.top, kBadgeLabelWidth, kBadgeLabelHeight,
        m_hBadgeLabels, layout.label.nSourceX, kWhite);
    DrawKeyed(pDC, layout.secondLabel.rcDest.left, layout.secondLabel.rcDest.top, kBadgeSecondLabelWidth,
        kBadgeLabelHeight, m_hBadgeLabels, layout.secondLabel.nSourceX, kWhite);
    for (int i = 0; i < layout.nDigits; ++i) {
        const BadgeCell& cell = layout.aDigits[i];
        DrawKeyed(pDC, cell.rcDest.left, cell.rcDest.top, kBadgeDigitWidth, kBadgeDigitHeight, m_hBadgeDigits,
            cell.nSourceX, kWhite);
    }
}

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

    char text[SEAT_NAME_LENGTH + 16];
    seats.FormatPlateText(seat, scene.pArea->CountHand(seat), text, sizeof(text));
    const int length = static_cast<int>(strlen(text));
    HGDIOBJ oldFont = SelectObject(pDC->m_hDC, m_aNameFonts[seat].m_hObject);
    SIZE extent = {0, 0};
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

void CTablePainter::DrawSeatMarks(CDC* pDC, const TableScene& scene, int seat) const
{
    if (!scene.bBadge)
        return;
    SeatMarks marks;
    scene.pSeats->GetMarks(seat, marks);
    if (marks.bA)
        DrawKeyed(pDC, marks.a.x, marks.a.y, MARK_WIDTH, MARK_HEIGHT, m_hMarkA, 0, kWhite);
    if (marks.bB)
        DrawKeyed(pDC, marks.b.x, marks.b.y, MARK_WIDTH, MARK_HEIGHT, m_hMarkB, 0, kWhite);
}

void CTablePainter::DrawDealPile(CDC* pDC, const CDealPile& pile) const
{
    CRect r;
    pile.GetPileRect(r);
    for (int i = DEAL_CARDS - 1; i >= 0; --i) {
        const PileSlot& slot = pile.GetSlot(i);
        if (slot.onPile)
            DrawCard(pDC, r.left + slot.x, r.top + slot.y, PILE_CARD_WIDTH, PILE_CARD_HEIGHT, m_aBack[BACK_PILE],
                m_aMask[MASK_PORTRAIT]);
    }
}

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
        const BOOL bShowFace = seat == SEAT_TOP ? bFaceUp : slot.faceUp != 0;
        if (seat == SEAT_TOP && !bFaceUp && slot.faceUp)
            continue;
        HBITMAP image = bShowFace ? FaceOf(seat, slot.card) : m_aBack[back];
        DrawCard(pDC, r.left + slot.x, r.top + slot.y, width, height, image, m_aMask[mask]);
    }
}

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
    ClockDigit digits[2];
    if (!seats.GetClockDigits(digits))
        return;
    for (const ClockDigit& digit : digits)
        DrawKeyed(pDC, digit.at.x, digit.at.y, CLOCK_DIGIT_WIDTH, CLOCK_DIGIT_HEIGHT, m_hDigits, digit.nSourceX,
            kGreen);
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
    DrawKeyed(pDC, r.left, r.top, AUTO_SIGN_WIDTH, AUTO_SIGN_HEIGHT, m_hAutoSign, 0, kWhite);
}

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
    for (int seat = 0; seat < TABLE_SEATS; ++seat)
        DrawHands(pDC, *scene.pArea, seat);
    for (int seat = 0; seat < TABLE_SEATS; ++seat)
        DrawPlayed(pDC, *scene.pArea, seat);
    DrawClockDigits(pDC, *scene.pSeats);
    DrawReadyMarks(pDC, scene);
    DrawAutoPlaySign(pDC, scene);
    if (scene.pWaitFrame && !scene.bWatching) {
        const int w = view->GetWidth();
        const int h = view->GetHeight();
        scene.pWaitFrame->Draw(pDC, w / 2 - 147, 3 * h / 4 - 14, 295, 28);
    }
}

// ---- to the screen

BOOL CTablePainter::EnsureFrame(HDC hTarget, int width, int height)
{
    if (m_frame && m_frame->IsValid() && m_nFrameWidth == width && m_nFrameHeight == height)
        return TRUE;
    m_frame.reset();
    m_nFrameWidth = 0;
    m_nFrameHeight = 0;
    if (width <= 0 || height <= 0)
        return FALSE;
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
    if (!EnsureFrame(hTarget, width, height))
        return FALSE;
    DrawScene(m_frame.get(), scene);
    return ::BitBlt(hTarget, 0, 0, width, height, m_frame->m_hDC, 0, 0, SRCCOPY);
}

BOOL CTablePainter::RepaintPlayed(HDC hTarget, TableScene& scene, int seat)
{
    if (!m_frame || !scene.pArea || scene.pArea->CountPlayed(seat) == 0)
        return FALSE;
    CRect r;
    scene.pArea->GetPlayedRect(seat, r);
    DrawBackground(m_frame.get(), r);
    DrawPlayed(m_frame.get(), *scene.pArea, seat);
    return ::BitBlt(hTarget, r.left, r.top, r.Width(), r.Height(), m_frame->m_hDC, r.left, r.top, SRCCOPY);
}

BOOL CTablePainter::PaintBanner(HDC hTarget, TableScene& scene, BYTE alpha)
{
    if (!m_frame || !m_hBanner || !scene.pArea)
        return FALSE;
    CRect r;
    scene.pArea->GetBannerRect(r);
    BITMAP info;
    if (!GetObjectA(m_hBanner, sizeof(info), &info))
        return FALSE;
    CBitmapDC mixed(m_frame->m_hDC, r.Width(), r.Height());
    CBitmapDC banner;
    if (!mixed.IsValid() || !banner.Select(m_frame->m_hDC, m_hBanner))
        return FALSE;
    ::BitBlt(mixed.m_hDC, 0, 0, r.Width(), r.Height(), m_frame->m_hDC, r.left, r.top, SRCCOPY);
    const RECT to = {0, 0, r.Width(), r.Height()};
    const RECT from = {0, 0, info.bmWidth, info.bmHeight};
    AlphaBlit(&mixed, to, &banner, from, alpha, FALSE);
    return ::BitBlt(hTarget, r.left, r.top, r.Width(), r.Height(), mixed.m_hDC, 0, 0, SRCCOPY);
}
