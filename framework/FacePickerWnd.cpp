/*
 * Fills a pop-up grid with image buttons while the window is being created, and reports the
 * clicked one to the owner. The scan gives each bitmap that loads the next free cell, and the face
 * number becomes the button's control id. That id comes back through OnCommand and goes on to the
 * owner as the message's WPARAM.
 */
#include "framework/FacePickerWnd.h"

#include "framework/GameMessages.h"

BEGIN_MESSAGE_MAP(CFacePickerWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

namespace {
enum { TOOLTIP_SIZE = 255, FACE_LIST_INITIAL = 50, FACE_LIST_GROW = 1 };
const COLORREF kWhite = RGB(255, 255, 255);
} // namespace

int CFacePickerWnd::OnCreate(LPCREATESTRUCTA)
{
    if (Default() == -1)
        return -1;
    // The image list must exist before LoadFaces, because AddFace puts its pictures there.
    m_imageList.Create(FACE_IMAGE_SIZE, FACE_IMAGE_SIZE, ILC_MASK | ILC_COLOR24, FACE_LIST_INITIAL, FACE_LIST_GROW);
    m_nFaceCount = LoadFaces();
    return 0;
}

int CFacePickerWnd::LoadFaces()
{
    int count = 0;
    WIN32_FIND_DATAA data;
    HANDLE find = ::FindFirstFileA(m_strFolder + "*.bmp", &data);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    do {
        // In a do-while loop, continue goes to the condition, so a skipped file still moves the
        // search on. It leaves no gap in the grid, as count grows only after AddFace.
        if (data.dwFileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))
            continue;
        const int face = FaceNumberFromFileName(data.cFileName);
        if (face <= 0)
            continue;
        HANDLE bitmap = ::LoadImageA(nullptr, m_strFolder + data.cFileName, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
        if (!bitmap)
            continue;
        // AddFace takes over the bitmap and deletes it.
        AddFace(count, face, static_cast<HBITMAP>(bitmap));
        ++count;
    } while (count < FACE_PICKER_MAX_FACES && ::FindNextFileA(find, &data));
    ::FindClose(find);
    return count;
}

void CFacePickerWnd::AddFace(int nIndex, int nFace, HBITMAP hBitmap)
{
    char tooltip[TOOLTIP_SIZE] = "";
    CString key;
    key.Format("%d", nFace);
    ::GetPrivateProfileStringA("Remark", key, "", tooltip, sizeof tooltip, m_strFolder + "face.ini");

    // White pixels become transparent. The list keeps its own copy of the picture, so the bitmap
    // can go at once.
    const int image = ::ImageList_AddMasked(m_imageList.GetSafeHandle(), hBitmap, kWhite);
    ::DeleteObject(hBitmap);

    CImageButton& button = m_buttons[nIndex];
    if (!button.Create("", WS_CHILD | WS_VISIBLE, FaceButtonRect(nIndex), this, static_cast<UINT>(nFace)))
        return;
    if (image >= 0)
        button.SetIcon(::ImageList_GetIcon(m_imageList.GetSafeHandle(), image, ILD_NORMAL), nullptr);
    button.SetTooltipText(tooltip, TRUE);
    button.SetColor(BTNCOLOR_BK_HOT, kWhite, FALSE);
    button.SetColor(BTNCOLOR_BK_NORMAL, kWhite, FALSE);
    button.OffsetColor(BTNCOLOR_BK_HOT, -255, FALSE);
}

void CFacePickerWnd::GetSize(int& nWidth, int& nHeight) const
{
    // The count is 0 until OnCreate has run, which gives a size of 240 by 0.
    const CSize size = FacePickerSize(m_nFaceCount);
    nWidth = size.cx;
    nHeight = size.cy;
}

// The buttons' clicks, ids 1 to 256; a face above 256 reaches nothing.
BOOL CFacePickerWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (CWnd::OnCommand(wParam, lParam))
        return TRUE;
    const UINT id = LOWORD(wParam);
    if (HIWORD(wParam) != BN_CLICKED || id < 1 || id > FACE_PICKER_MAX_FACES)
        return FALSE;
    OnFaceCommand(id);
    return TRUE;
}

void CFacePickerWnd::OnFaceCommand(UINT nID)
{
    // Hidden first, because SendMessage returns only when the owner has dealt with the face.
    ShowWindow(SW_HIDE);
    if (m_pOwner && m_pOwner->m_hWnd)
        m_pOwner->SendMessage(WM_GAME_FACE_CHOSEN, nID, 0);
}

void CFacePickerWnd::OnKillFocus(CWnd* pNewWnd)
{
    Default();
    CRect r;
    GetWindowRect(&r);
    POINT cursor;
    // Pressing a button can take the focus while the pointer is inside; hiding then would remove
    // the button before its click arrives.
    if (::GetCursorPos(&cursor) && !r.PtInRect(cursor))
        ShowWindow(SW_HIDE);
}
