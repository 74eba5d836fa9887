/*
 * A report list that subclasses its header, builds its columns from a stored text and refuses
 * width drags on locked columns. The header is bound from PreSubclassWindow or OnCreate, whichever
 * first finds it. BuildColumns and FindColumn parse the same text, so a found index matches the
 * shown columns once BuildColumns has run after the last SetColumnSpec.
 */
#include "controls/GameListCtrl.h"

#include "controls/ColumnSpec.h"

BEGIN_MESSAGE_MAP(CGameListCtrl, CListCtrl)
    ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {
// The list view's own header has control id 0.
const int kHeaderId = 0;
} // namespace

CGameListCtrl::CGameListCtrl()
{
    for (int& lock : m_nColumnLocks)
        lock = 0;
}

// A list bound to a template has its header already. A list created by code
// gets here before it has made one, and binds it in OnCreate.
void CGameListCtrl::PreSubclassWindow()
{
    BindHeader();
    CListCtrl::PreSubclassWindow();
}

int CGameListCtrl::OnCreate(LPCREATESTRUCT)
{
    // The default handling makes the list's own header, so it has to run before BindHeader can
    // find one.
    if (Default() == -1)
        return -1;
    BindHeader();
    return 0;
}

void CGameListCtrl::BindHeader()
{
    // Both creation paths may come here; a header that is already bound must not be subclassed
    // again.
    if (m_header.m_hWnd)
        return;
    HWND header = ::GetDlgItem(m_hWnd, kHeaderId);
    if (header)
        m_header.SubclassWindow(header);
}

void CGameListCtrl::BuildColumns()
{
    CHeaderCtrl* header = GetHeaderCtrl();
    // The remaining columns move down after a deletion, so index 0 is deleted as many times as
    // there were columns.
    for (int n = header ? header->GetItemCount() : 0; n > 0; --n)
        DeleteColumn(0);
    CColumnSpec spec;
    spec.Parse(m_strColumnSpec);
    for (int i = 0; i < spec.GetCount(); ++i) {
        const ColumnSpecEntry& entry = spec.GetAt(i);
        LVCOLUMNA column = {};
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        column.fmt = entry.format;
        column.cx = entry.width;
        // The structure's text pointer is not const, but inserting a column just reads it.
        column.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(entry.name));
        column.iSubItem = i;
        InsertColumn(i, &column);
    }
}

int CGameListCtrl::FindColumn(LPCSTR name) const
{
    if (!name)
        return -1;
    CColumnSpec spec;
    spec.Parse(m_strColumnSpec);
    for (int i = 0; i < spec.GetCount(); ++i)
        if (::lstrcmpiA(spec.GetAt(i).name, name) == 0)
            return i;
    return -1;
}

DWORD CGameListCtrl::AddExtendedStyle(DWORD bits) { return SetExtendedStyle(GetExtendedStyle() | bits); }

int CGameListCtrl::ClearSelection()
{
    const int count = GetItemCount();
    // The row's state is read and written back under the full mask with the selected bit taken
    // out.
    for (int i = 0; i < count; ++i)
        SetItemState(i, GetItemState(i, 0xFFFF) & ~LVIS_SELECTED, 0xFFFF);
    return count;
}

int CGameListCtrl::FindItemByData(DWORD data) const
{
    const int count = GetItemCount();
    for (int i = 0; i < count; ++i)
        if (GetItemData(i) == data)
            return i;
    return -1;
}

// The range test comes first, so a column index of 256 or above counts as unlocked and does not
// reach the array.
BOOL CGameListCtrl::IsColumnLocked(int nCol) const { return nCol >= 0 && nCol < MAX_LOCKED_COLUMNS && m_nColumnLocks[nCol] == 1; }

// Answering TRUE to the header's begin-track keeps the divider where it is.
BOOL CGameListCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    // The ANSI and Unicode notifications lay out iItem alike, so one cast serves both.
    if ((header->code == HDN_BEGINTRACKA || header->code == HDN_BEGINTRACKW)
        && IsColumnLocked(reinterpret_cast<const NMHEADERA*>(lParam)->iItem)) {
        *pResult = TRUE;
        return TRUE;
    }
    return CListCtrl::OnNotify(wParam, lParam, pResult);
}
