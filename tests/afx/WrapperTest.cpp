// The list, combo box, menu and check-box wrappers against real controls.
#include "tests/afx/AfxTestSupport.h"
#include "tests/afx/FrameFixture.h"

#include <doctest.h>

#include <string>

namespace {
// Drives the window, control and menu wrappers against live Win32 objects and reads their state
// back. The control tests put a host window and then its child on the stack, so the child is
// destroyed before its parent. The list test is one long sequence: later checks depend on the
// rows, texts and selection that earlier steps left behind. The two search helpers fill an
// LVFINDINFOA to look a row up by its data or by its text.
class CHostWnd : public CWnd {
public:
    BOOL Make() { return MakeTopLevel(*this, "host", CRect(40, 40, 440, 340)); }
};

struct Row {
    const char* name;
    const char* second;
    DWORD_PTR data;
};
// The data values differ from row to row, so a lookup by data can match one row only. The middle
// name has bytes above 0x7F, which takes the text checks beyond ASCII.
const Row kRows[] = {{"alpha", "a1", 10}, {"\xd6\xd0\xce\xc4", "b1", 20}, {"gamma", "c1", 30}};

// LVFI_PARAM compares the row data alone and ignores the texts. The result is the row's index, or
// -1 when no row carries the value.
int FindByData(const CListCtrl& list, DWORD_PTR data)
{
    LVFINDINFOA find = {};
    find.flags = LVFI_PARAM;
    find.lParam = static_cast<LPARAM>(data);
    return list.FindItem(&find);
}

// The row at start is itself skipped, so -1 is needed to include row 0. Without LVFI_PARTIAL the
// whole text has to match.
int FindByText(const CListCtrl& list, LPCSTR text, int start = -1)
{
    LVFINDINFOA find = {};
    find.flags = LVFI_STRING;
    find.psz = text;
    return list.FindItem(&find, start);
}
} // namespace

TEST_CASE("CListCtrl rows: texts, lookups, hit tests, selection, images and deletion")
{
    CHostWnd host;
    REQUIRE(host.Make());
    CListCtrl list;
    REQUIRE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(0, 0, 380, 280), &host, 1));
    LVCOLUMNA column = {};
    // The control reads only the fields named in the mask; without LVCF_WIDTH the 120 in cx would
    // be ignored.
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 120;
    column.pszText = const_cast<LPSTR>("name");
    REQUIRE(list.InsertColumn(0, &column) == 0);
    column.pszText = const_cast<LPSTR>("second");
    REQUIRE(list.InsertColumn(1, &column) == 1);
    for (const Row& row : kRows) {
        // Inserting at the current count appends, so row i holds kRows[i]. The checks below rely
        // on that.
        const int i = list.InsertItem(list.GetItemCount(), row.name);
        REQUIRE(i >= 0);
        CHECK(list.SetItemText(i, 1, row.second));
        CHECK(list.SetItemData(i, row.data));
    }

    for (int i = 0; i < 3; ++i) {
        CAPTURE(i);
        CHECK(list.GetItemText(i, 0) == kRows[i].name);
        CHECK(list.GetItemText(i, 1) == kRows[i].second);
        CHECK(FindByData(list, kRows[i].data) == i);
        CHECK(FindByText(list, kRows[i].name) == i);
    }
    CHECK(list.GetItemText(7, 0) == "");
    CHECK(FindByData(list, 99) == -1);
    CHECK(FindByText(list, "alpha", 0) == -1); // the search starts after nStart
    // A text longer than the first buffer comes back whole.
    const std::string longText(700, 'x');
    CHECK(list.SetItemText(2, 1, longText.c_str()));
    CHECK(list.GetItemText(2, 1) == longText.c_str());

    // Rectangles and hit tests agree.
    for (int i = 0; i < 3; ++i) {
        CAPTURE(i);
        CRect bounds, label;
        REQUIRE(list.GetItemRect(i, &bounds, LVIR_BOUNDS));
        REQUIRE(list.GetItemRect(i, &label, LVIR_LABEL));
        CHECK(bounds.Height() > 0);
        CHECK(label.top == bounds.top);
        UINT flags = 0;
        CHECK(list.HitTest(CPoint(bounds.left + 5, (bounds.top + bounds.bottom) / 2), &flags) == i);
        CHECK((flags & LVHT_ONITEM) != 0);
    }
    CRect none;
    CHECK_FALSE(list.GetItemRect(5, &none, LVIR_BOUNDS));
    UINT flags = 0;
    // The three rows end well above y = 270 and the two columns end at x = 240, so this point is
    // inside the control but on no row.
    CHECK(list.HitTest(CPoint(370, 270), &flags) == -1);
    CHECK((flags & LVHT_NOWHERE) != 0);

    // Selection and focus.
    CHECK(list.GetNextItem(-1, LVNI_SELECTED) == -1);
    // The last argument is the mask of bits to change. Row 2 is then selected without the focus
    // bit, so the focus stays on row 1.
    list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    CHECK(list.GetNextItem(-1, LVNI_SELECTED) == 1);
    // The search begins after the given index, which is why asking from row 1 gives 2 and asking
    // from row 2 gives -1.
    CHECK(list.GetNextItem(1, LVNI_SELECTED) == 2);
    CHECK(list.GetNextItem(2, LVNI_SELECTED) == -1);
    CHECK(list.GetNextItem(-1, LVNI_FOCUSED) == 1);

    // Image lists: the previous one comes back; a row can name its image.
    CImageList small, other;
    REQUIRE(small.Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 1));
    REQUIRE(other.Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 1));
    // With this style the control does not destroy its image lists. They belong to small and
    // other, which would otherwise be destroyed twice.
    list.ModifyStyle(0, LVS_SHAREIMAGELISTS);
    CHECK(list.SetImageList(&small, LVSIL_SMALL) == nullptr);
    CImageList* previous = list.SetImageList(&other, LVSIL_SMALL);
    REQUIRE(previous);
    CHECK(previous->m_hImageList == small.m_hImageList);
    const int withImage = list.InsertItem(3, "delta", 1);
    LVITEMA item = {};
    item.mask = LVIF_IMAGE;
    item.iItem = withImage;
    REQUIRE(list.SendMessage(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    CHECK(item.iImage == 1);
    // small and other are destroyed before list, being declared later, so the control has to let
    // go of them first.
    list.SetImageList(nullptr, LVSIL_SMALL);

    // Deleting rows.
    CHECK(list.DeleteItem(0));
    CHECK(list.GetItemCount() == 3);
    CHECK(FindByData(list, 10) == -1);
    CHECK(FindByData(list, 20) == 0);
    CHECK_FALSE(list.DeleteItem(9));
    CHECK(list.DeleteAllItems());
    CHECK(list.GetItemCount() == 0);
}

TEST_CASE("CComboBox: a drop-down input box and its history")
{
    CHostWnd host;
    REQUIRE(host.Make());
    CComboBox combo;
    // CBS_SORT is absent, so strings stay in the order they were added and AddString returns 0, 1,
    // 2.
    REQUIRE(combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL | CBS_NOINTEGRALHEIGHT,
        CRect(0, 0, 200, 200), &host, 1));
    CRect rect;
    combo.GetWindowRect(&rect);
    CHECK(rect.Height() < 200); // the closed box is one row high; 200 is the list's
    CHECK(combo.GetCount() == 0);
    CHECK(combo.AddString("hello") == 0);
    CHECK(combo.AddString("\xc4\xe3\xba\xc3") == 1);
    CHECK(combo.AddString("hello") == 2); // repeats are kept
    CHECK(combo.GetCount() == 3);
    // Indexes 3 and -1 are out of range and must give an empty text. The "stale" value shows that
    // the string is overwritten even then.
    const struct {
        int index;
        const char* text;
    } cases[] = {{0, "hello"}, {1, "\xc4\xe3\xba\xc3"}, {2, "hello"}, {3, ""}, {-1, ""}};
    for (const auto& c : cases) {
        CAPTURE(c.index);
        CString text("stale");
        combo.GetLBText(c.index, text);
        CHECK(text == c.text);
    }
    combo.SetWindowText("typed");
    CString typed;
    combo.GetWindowText(typed);
    CHECK(typed == "typed");
}

TEST_CASE("CMenu::LoadMenu takes the menu resource once")
{
    CMenu menu;
    REQUIRE(menu.LoadMenu(IDR_HARNESS));
    CHECK(menu.GetMenuItemCount() == 1);
    CHECK(menu.GetMenuItemID(0) == ID_HARNESS_MENU_ITEM);
    CHECK(CMenu::FromHandlePermanent(menu.m_hMenu) == &menu);
    // An object that already holds a menu refuses a second load and keeps its handle.
    const HMENU first = menu.m_hMenu;
    CHECK_FALSE(menu.LoadMenu(IDR_HARNESS));
    CHECK(menu.m_hMenu == first);
    CMenu missing;
    CHECK_FALSE(missing.LoadMenu(999));
    CHECK(missing.m_hMenu == nullptr);
}

TEST_CASE("DDX_Check moves a check box's state both ways")
{
    CHostWnd host;
    REQUIRE(host.Make());
    CButton box;
    REQUIRE(box.Create("box", WS_CHILD | WS_VISIBLE | BS_AUTO3STATE, CRect(0, 0, 80, 20), &host, 5));
    const struct {
        int value;
        int shown;
    } loads[] = {{BST_CHECKED, BST_CHECKED}, {BST_INDETERMINATE, BST_INDETERMINATE}, {BST_UNCHECKED, BST_UNCHECKED},
        {7, BST_UNCHECKED}, {-1, BST_UNCHECKED}};
    for (const auto& c : loads) {
        CAPTURE(c.value);
        // The box starts in a state other than the expected one, so an exchange that did nothing
        // would fail. The values 7 and -1 are no check state and show as unchecked.
        box.SetCheck(BST_CHECKED == c.shown ? BST_UNCHECKED : BST_CHECKED);
        int value = c.value;
        CDataExchange load(&host, FALSE);
        DDX_Check(&load, 5, value);
        CHECK_FALSE(load.m_bFailed);
        CHECK(box.GetCheck() == c.shown);
    }
    for (int state : {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}) {
        CAPTURE(state);
        box.SetCheck(state);
        // -5 is no check state, so the comparison passes only if the exchange wrote the variable.
        int value = -5;
        CDataExchange save(&host, TRUE);
        DDX_Check(&save, 5, value);
        CHECK(value == state);
    }
    // No child has id 6: the exchange is marked failed and the variable keeps its 3.
    int untouched = 3;
    CDataExchange missing(&host, TRUE);
    DDX_Check(&missing, 6, untouched);
    CHECK(missing.m_bFailed);
    CHECK(untouched == 3);
}
