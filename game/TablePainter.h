// The card table's painter: the whole table from its models into one
// off-screen picture of the pane's size and one copy to the screen, in the
// table's order (background, badge, plates and marks, pile, hands, played
// cards, clock digits, ready pictures, the automatic-play sign, the waiting
// animation), and the partial repaints that follow a change. The pane owns
// one painter and hands it the models on each paint.
//
// Pictures: the card faces, masks and backs from the outside card-face
// library (a library that is missing leaves every card invisible, logged
// once), the clock digits, badge, marks and sign from the program's own
// bitmaps, the skin's cloth, ready picture and no-flush banner.
#pragma once

#include "afx/AfxBitmapDC.h"
#include "afx/AfxGeometry.h"
#include "framework/SkinImage.h"

#include <memory>

class CCardArea;
class CDealPile;
struct DealStep;
class CSeatState;
class CTableState;

// The models of one paint. Area and seats are needed; the others may be null.
struct TableScene {
    CCardArea* pArea;
    CSeatState* pSeats;
    CTableState* pState;    // the badge's base score
    const CDealPile* pPile; // the deal pile while it holds cards
    const CSkinImage* pWaitFrame; // the waiting animation's frame while it runs
    BOOL bBadge;            // the badge and the special-card marks are drawn
    BOOL bAutoPlay;         // the automatic-play sign is drawn
    BOOL bWatching;         // no ready pictures
    BOOL bHighlightNames;   // the hall's option: every name in the highlight colour
    COLORREF crBanker;      // the marked seat's plate
};

class CTablePainter {
public:
    CTablePainter();
    ~CTablePainter();
    CTablePainter(const CTablePainter&) = delete;
    CTablePainter& operator=(const CTablePainter&) = delete;

    // The card images of the library at path. FALSE when it cannot be
    // mapped: the cards then draw nothing, and the first failure of the
    // process is logged.
    BOOL LoadCards(LPCSTR libraryPath);
    BOOL HasCards() const { return m_aFace[0] != nullptr; }
    // The digits, badge, marks and sign from the module's bitmaps.
    BOOL LoadPictures(HINSTANCE module);
    BOOL HasPictures() const
    {
        for (const KeyedPicture& picture : m_aPictures)
            if (!picture.hImage)
                return FALSE;
        return TRUE;
    }
    // The cloth (not owned; may be null) tiled from the pane's origin, or the
    // colour without it; the colour also fills unmarked plates.
    void SetBackground(COLORREF colour, HBITMAP hCloth);
    COLORREF GetBackgroundColour() const { return m_crBackground; }
    // The skin's ready picture and no-flush banner (a BMP); a file that does
    // not load draws nothing.
    BOOL LoadReadyPicture(LPCSTR path);
    BOOL LoadBannerPicture(LPCSTR path);

    // The table into the pane's off-screen picture, then one copy to the
    // target: within the target's clip box only, except on a new picture,
    // which is drawn whole. FALSE when the picture cannot be made.
    BOOL Paint(HDC hTarget, int width, int height, TableScene& scene);
    // The partial repaints: each draws into the off-screen picture over its
    // rectangle and copies only that rectangle to the target. FALSE when
    // there is nothing to repaint or no full paint came first.
    //
    // One seat's played cards: background and the cards.
    BOOL RepaintPlayed(HDC hTarget, TableScene& scene, int seat);
    // A seat's hand rectangle: background, the seat's marks, the neighbours'
    // hands that meet it (for my seat also the plates of seats 0 and 3 that
    // meet it), the seat's own hand, and my hand again when it is a
    // neighbour that meets it, so my cards stay on top.
    BOOL RepaintHand(HDC hTarget, TableScene& scene, int seat);
    // A seat's plate: background and plate.
    BOOL RepaintPlate(HDC hTarget, TableScene& scene, int seat);
    // The clock seat's clock: background, and the digits unless 0 seconds.
    BOOL RepaintClock(HDC hTarget, TableScene& scene);
    // The badge: background, the top seat's plate, the badge (while the
    // scene's badge flag is set).
    BOOL RepaintBadge(HDC hTarget, TableScene& scene);
    // A deal step after the models took it: the pile where the card lay (its
    // next card drawn again, and the played cards that meet the pile), then
    // the arriving card, for my seat my dealt cards with a 2-pixel strip of
    // background at their sides.
    BOOL RepaintDealStep(HDC hTarget, TableScene& scene, const DealStep& step);
    // The no-flush banner above my hand, blended with alpha over the pane's
    // own picture there (never over what the screen shows), to the target.
    // The off-screen picture itself is left as it is.
    BOOL PaintBanner(HDC hTarget, TableScene& scene, BYTE alpha);
    // The pane's picture as last painted; null before the first paint.
    CDC* GetFrame() { return m_frame.get(); }

    // The steps of a paint, each on any DC of the pane's size.
    void DrawBackground(CDC* pDC, const RECT& rect) const;
    void DrawBadge(CDC* pDC, CTableState& state) const;
    void DrawNamePlate(CDC* pDC, const TableScene& scene, int seat) const;
    void DrawSeatMarks(CDC* pDC, const TableScene& scene, int seat) const;
    void DrawDealPile(CDC* pDC, const CDealPile& pile) const;
    void DrawHands(CDC* pDC, CCardArea& area, int seat) const;
    void DrawPlayed(CDC* pDC, const CCardArea& area, int seat) const;
    void DrawClockDigits(CDC* pDC, const CSeatState& seats) const;
    void DrawReadyMarks(CDC* pDC, const TableScene& scene) const;
    void DrawAutoPlaySign(CDC* pDC, const TableScene& scene) const;
    void DrawScene(CDC* pDC, TableScene& scene) const;

private:
    enum { FACES = 52, MASKS = 3, BACKS = 5 };
    enum { MASK_FACE, MASK_LANDSCAPE, MASK_PORTRAIT };
    enum { BACK_MINE, BACK_LEFT, BACK_TOP, BACK_RIGHT, BACK_PILE };
    enum { PIC_DIGITS, PIC_AUTO_SIGN, PIC_BADGE_LABELS, PIC_BADGE_DIGITS, PIC_MARK_A, PIC_MARK_B, PICTURES };

    // A picture of the program with the mask of its key colour.
    struct KeyedPicture {
        HBITMAP hImage;
        HBITMAP hMask;
    };

    void FreeCards();
    void FreePictures();
    BOOL EnsureFrame(HDC hTarget, int width, int height);
    BOOL CopyOut(HDC hTarget, const RECT& rect) const;
    // Both transfers take images whose pixels under mask 1 were blacked out
    // once when they were loaded, so that a draw is two plain transfers.
    void DrawCard(CDC* pDC, int x, int y, int width, int height, HBITMAP hImage, HBITMAP hMask) const;
    void DrawMasked(CDC* pDC, int x, int y, int width, int height, HBITMAP hImage, HBITMAP hMask, int xSrc) const;
    void DrawKeyed(CDC* pDC, int x, int y, int width, int height, int picture, int xSrc) const;
    void BlackOutMasked(HBITMAP hImage, HBITMAP hMask) const;
    HBITMAP FaceOf(int seat, int card) const;

    HBITMAP m_aFace[FACES];
    HBITMAP m_aLandscape[FACES];
    HBITMAP m_aPortrait[FACES];
    HBITMAP m_aMask[MASKS];
    HBITMAP m_aBack[BACKS];

    KeyedPicture m_aPictures[PICTURES];
    HBITMAP m_hBanner;
    CSkinImage m_ready;

    CFont m_aNameFonts[4];
    COLORREF m_crBackground;
    HBITMAP m_hCloth;

    std::unique_ptr<CBitmapDC> m_frame;
    int m_nFrameWidth;
    int m_nFrameHeight;
    // Source DCs: a bitmap is selected into them for each transfer.
    HDC m_hImageDC;
    HDC m_hMaskDC;
};
