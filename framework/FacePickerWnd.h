// CFacePickerWnd: the chat pane's emoticon picker, a pop-up grid of image
// buttons, ten to a row, one per numbered bitmap of the emoticon folder, each
// with its description from the folder's "face.ini" as tooltip. A click
// hides the picker and sends the face's number to the owner; losing the
// focus while the pointer is outside hides it too. The faces are read when
// the window is made.
#pragma once

#include "afx/AfxWin.h"
#include "controls/ImageButton.h"
#include "framework/FacePickerRules.h"

class CFacePickerWnd : public CWnd {
public:
    CFacePickerWnd() = default;

    void SetOwner(CWnd* pOwner) { m_pOwner = pOwner; }
    // The emoticon folder, ending in a backslash; set before the window is made.
    void SetFolder(LPCSTR lpszFolder) { m_strFolder = lpszFolder; }
    void GetSize(int& nWidth, int& nHeight) const;
    int GetFaceCount() const { return m_nFaceCount; }

protected:
    virtual int LoadFaces();
    virtual void AddFace(int nIndex, int nFace, HBITMAP hBitmap);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnFaceCommand(UINT nID);

    afx_msg int OnCreate(LPCREATESTRUCTA lpCreateStruct);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    DECLARE_MESSAGE_MAP()

    CWnd* m_pOwner = nullptr;
    CString m_strFolder;
    CImageList m_imageList;
    int m_nFaceCount = 0;
    CImageButton m_buttons[FACE_PICKER_MAX_FACES];
};
