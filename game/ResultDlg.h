// CResultDlg: the round's result over the card table (template 275),
// modeless: one row per chair with a seated name and its score.
//
// One owner, the table pane, through IResultDlgOwner. OK, Esc and the close
// box all close the dialog the same way: the owner is told once, forgets its
// pointer, destroys the window and prepares the next round. Only
// PostNcDestroy deletes the object, whatever destroyed the window (the owner,
// a newer result, the frame's close, the pane's own end); the owner is told
// of that too, so it never keeps a pointer to a deleted dialog. The owner
// outlives the dialog's window.
#pragma once

#include "afx/AfxDialog.h"
#include "afx/AfxImageList.h"
#include "game/NoResizeListCtrl.h"
#include "game/RiloRecords.h"

class CResultDlg;

class IResultDlgOwner {
public:
    // OK, Esc or the close box: forget the dialog, destroy its window, then
    // prepare the next round.
    virtual void OnResultDlgClosed(CResultDlg* pDlg) = 0;
    // The window is gone and the object about to be deleted: forget it if it
    // is still the one held.
    virtual void OnResultDlgDestroyed(CResultDlg* pDlg) = 0;

protected:
    ~IResultDlgOwner() = default;
};

class CResultDlg : public CDialog {
    DECLARE_DYNAMIC(CResultDlg)
public:
    // The title is the round controller's (round number and result text).
    CResultDlg(IResultDlgOwner& owner, const int (&scores)[RILO_SEATS], LPCSTR lpszTitle);

    // Made with the desktop as parent, then put into the pane, placed and
    // shown. FALSE when the window cannot be made: the object is the
    // caller's to delete then.
    BOOL Open(CWnd* pPane);
    // Centres the dialog's 220 x 180 in the pane's client area.
    void PlaceIn(CWnd* pPane);

    CNoResizeListCtrl& GetList() { return m_list; }

    enum { WIDTH = 220, HEIGHT = 180 };

protected:
    void PostNcDestroy() override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    int m_nScores[RILO_SEATS];
    afx::CDestroyFirst<CNoResizeListCtrl> m_list;
    CString m_strTitle;

private:
    void BuildList();
    void Close();

    IResultDlgOwner& m_owner;
    CImageList m_rowHeight; // an empty 1 x 20 list: it sets the rows' height
    BOOL m_bClosing = FALSE;
};
