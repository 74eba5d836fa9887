// The game's report list on a real list view: its header bound however the
// list is made, columns built from a column text (twice gives one set),
// lookups, selection clearing, the track lock, and the header's owner drawing.
#include "tests/controls/ListSplitterFixture.h"
#include "tests/controls/PlayerColumns.h"

#include <string>
#include <vector>

namespace {
// A list created by code, as the player list pane makes it, on its own host.
struct CListFixture {
    // Declared before the list, so it is destroyed after it: the child's object goes while its
    // parent window still exists.
    CHostWnd host;
    CProbeList list;

    CListFixture()
    {
        REQUIRE(host.Make(30, 30, 560, 260));
        REQUIRE(list.Create(kListStyle, CRect(10, 10, 550, 250), &host, kListId));
    }
    // "text width format" of every column of the list view.
    std::string Columns()
    {
        // One line per column makes the whole set comparable as one string, which also catches
        // extra, missing or reordered columns.
        std::string out;
        for (int i = 0; i < list.Header().GetItemCount(); ++i) {
            char text[64] = "";
            LVCOLUMNA column = {};
            column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
            column.pszText = text;
            column.cchTextMax = sizeof text;
            REQUIRE(list.GetColumn(i, &column));
            // The mask keeps the alignment alone (0 left, 1 right, 2 centred), so other format
            // bits the list view may hold do not disturb the comparison.
            out += std::string(text) + " " + std::to_string(column.cx) + " " + std::to_string(column.fmt & LVCFMT_JUSTIFYMASK)
                + "\n";
        }
        return out;
    }
    void AddRows(const std::vector<DWORD>& data)
    {
        // Inserting at the current count appends, so the row index equals the position in data.
        // The tests count on that when they name rows.
        for (DWORD d : data) {
            const int row = list.InsertItem(list.GetItemCount(), "row");
            REQUIRE(row >= 0);
            REQUIRE(list.SetItemData(row, d));
        }
    }
    // What the list answers its header's begin-track notification with.
    LRESULT BeginTrack(UINT code, int item)
    {
        // The notification is built by hand, so no mouse drag is needed. It goes to the list
        // because a header notifies its parent, and the answer TRUE is what stops the tracking.
        NMHEADERA n = {};
        n.hdr.hwndFrom = list.Header().m_hWnd;
        n.hdr.code = code;
        n.iItem = item;
        return list.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&n));
    }
};

// Triples of name, width and format, every field closed by a bar. The three formats differ, so a
// mix-up between columns would show.
const char kLatinSpec[] = "Name|120|0|Level|60|2|Score|80|1|";
} // namespace

TEST_CASE("the header is the list's own, bound whether the list is created by code or subclassed")
{
    CListFixture created;
    // Asks the control itself for its header and compares that with what the C++ object holds, so
    // the binding is checked from both sides.
    HWND header = reinterpret_cast<HWND>(created.list.SendMessage(LVM_GETHEADER));
    REQUIRE(header);
    CHECK(GetDlgCtrlID(header) == 0);
    CHECK(created.list.Header().m_hWnd == header);
    // The permanent map holds attached objects and no temporary wrappers, so finding the member
    // here proves that the header's messages reach it.
    CHECK(CWnd::FromHandlePermanent(header) == &created.list.Header());
    CHECK(created.list.GetHeaderCtrl() == &created.list.Header());

    // Made by the plain API, as a dialog would make it, so its header exists before a C++ object
    // is attached. Binding must therefore also happen on subclassing, not just on creation.
    HWND made = CreateWindowExA(0, WC_LISTVIEWA, "", kListStyle, 10, 10, 300, 100, created.host.m_hWnd,
        reinterpret_cast<HMENU>(2), nullptr, nullptr);
    REQUIRE(made);
    CProbeList bound;
    REQUIRE(bound.SubclassWindow(made));
    CHECK(bound.Header().m_hWnd == reinterpret_cast<HWND>(SendMessageA(made, LVM_GETHEADER, 0, 0)));
}

TEST_CASE("the header is released with the list")
{
    CHostWnd host;
    REQUIRE(host.Make(30, 30, 300, 200));
    // Kept outside the block so that the handle can still be examined once the list object is
    // gone.
    HWND header = nullptr;
    {
        CProbeList list;
        REQUIRE(list.Create(kListStyle, CRect(0, 0, 200, 100), &host, kListId));
        header = list.Header().m_hWnd;
        REQUIRE(header);
    }
    CHECK_FALSE(IsWindow(header));
    // A handle left in the map would point at a destroyed object, and Windows may reuse the
    // handle's value for another window.
    CHECK(CWnd::FromHandlePermanent(header) == nullptr);
}

TEST_CASE("building the columns twice gives the same columns, once")
{
    CListFixture f;
    f.list.SetColumnSpec(kScoreFirstSpec);
    f.list.BuildColumns();
    const std::string first = f.Columns();
    CHECK(first == NAME_USER " 140 0\n" NAME_LEVEL " 60 0\n" NAME_SCORE " 80 0\n" NAME_SILVER " 60 0\n" NAME_WATCHED " 100 0\n");
    // Building again must first remove the old columns; otherwise the five would be there twice.
    f.list.BuildColumns();
    CHECK(f.Columns() == first);

    // A changed column text replaces the set, formats included.
    f.list.SetColumnSpec(kLatinSpec);
    f.list.BuildColumns();
    CHECK(f.Columns() == "Name 120 0\nLevel 60 2\nScore 80 1\n");

    // The format is missing, so the entry is incomplete and gives no column. The earlier three
    // must be gone all the same, not left standing.
    f.list.SetColumnSpec("a|10");
    f.list.BuildColumns();
    CHECK(f.Columns().empty());
}

TEST_CASE("columns are found by name without regard to case, never by width or format")
{
    CListFixture f;
    // No column text has been set yet, so there is nothing to find.
    CHECK(f.list.FindColumn("Name") == -1);
    f.list.SetColumnSpec(kLatinSpec);
    CHECK(f.list.FindColumn("Name") == 0); // the column text answers, built or not
    f.list.BuildColumns();
    CHECK(f.list.FindColumn("score") == 2);
    CHECK(f.list.FindColumn("LEVEL") == 1);
    // "120" and "2" do occur in the column text, as a width and a format. The search must step
    // over those fields and match names alone.
    CHECK(f.list.FindColumn("120") == -1);
    CHECK(f.list.FindColumn("2") == -1);
    CHECK(f.list.FindColumn("") == -1);
    CHECK(f.list.FindColumn(nullptr) == -1);
    // Not built after this change, and the new text answers at once. A position found in this
    // state need not match the columns the control shows.
    f.list.SetColumnSpec(kSilverFirstSpec);
    CHECK(f.list.FindColumn(NAME_SILVER) == 1);
    CHECK(f.list.FindColumn(NAME_WATCHED) == 4);
}

TEST_CASE("rows are found by item data, the first of equal rows")
{
    CListFixture f;
    f.list.SetColumnSpec(kLatinSpec);
    f.list.BuildColumns();
    CHECK(f.list.FindItemByData(9) == -1);
    // The 9 occurs twice, to show that the lower row wins. 0xFFFFFFFF is stored as ordinary data
    // and found at row 3, so it must not be confused with the -1 that means not found.
    f.AddRows({7, 9, 9, 0xFFFFFFFFu});
    CHECK(f.list.FindItemByData(7) == 0);
    CHECK(f.list.FindItemByData(9) == 1);
    CHECK(f.list.FindItemByData(0xFFFFFFFFu) == 3);
    CHECK(f.list.FindItemByData(8) == -1);
}

TEST_CASE("clearing the selection unselects every row and keeps the focus and the other states")
{
    CListFixture f;
    f.list.SetColumnSpec(kLatinSpec);
    f.list.BuildColumns();
    CHECK(f.list.ClearSelection() == 0);

    f.AddRows({1, 2, 3});
    // Row 0 is selected, row 1 cut but not selected, row 2 both selected and focused. Each state
    // must come out without its selected bit and otherwise unchanged.
    REQUIRE(f.list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED));
    REQUIRE(f.list.SetItemState(1, LVIS_CUT, LVIS_CUT));
    REQUIRE(f.list.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED));
    // The states above have raised notifications of their own. They are pumped out and dropped
    // here, so the log below holds what ClearSelection causes and nothing else.
    PumpPending(1000);
    f.host.log.Clear();

    // The answer is the number of rows, 3, not the two that were selected.
    CHECK(f.list.ClearSelection() == 3);
    CHECK(f.list.GetItemState(0, 0xFFFF) == 0);
    CHECK(f.list.GetItemState(1, 0xFFFF) == LVIS_CUT);
    CHECK(f.list.GetItemState(2, 0xFFFF) == LVIS_FOCUSED);
    // The parent hears of each unselected row (selected 2, focused 1); the
    // list view may report the focus leaving and coming back on the way.
    INFO(f.host.log.Joined());
    CHECK(f.host.log.Filtered("item 0 ") == std::vector<std::string>{"item 0 2 -> 0"});
    CHECK(f.host.log.Filtered("item 1 ").empty());
    const std::vector<std::string> focused = f.host.log.Filtered("item 2 ");
    REQUIRE_FALSE(focused.empty());
    // Only the last report is fixed, going from selected and focused (2 + 1 = 3) to focused alone
    // (1).
    CHECK(focused.back() == "item 2 3 -> 1");
}

TEST_CASE("adding an extended style keeps the others and answers the previous style")
{
    CListFixture f;
    // Taken from the control rather than assumed to be 0, since the list may already carry
    // extended styles of its own.
    const DWORD before = f.list.GetExtendedStyle();
    CHECK(f.list.AddExtendedStyle(LVS_EX_GRIDLINES) == before);
    // The second answer contains the grid lines added by the first call, which shows that it is
    // the style just before this call.
    CHECK(f.list.AddExtendedStyle(LVS_EX_FULLROWSELECT) == (before | LVS_EX_GRIDLINES));
    CHECK(f.list.GetExtendedStyle() == (before | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT));
}

TEST_CASE("a locked column refuses the header's begin-track; others, and indexes out of range, do not")
{
    CListFixture f;
    f.list.SetColumnSpec(kLatinSpec);
    f.list.BuildColumns();
    f.list.Lock(1, 1);
    f.list.Lock(2, 2); // only 1 locks
    // The highest index that can be locked. No such column exists, and the lock is still recorded
    // and answered.
    f.list.Lock(255, 1);
    struct Case {
        UINT code;
        int item;
        LRESULT answer;
    };
    // The ANSI and Unicode codes must both be handled. Index -1 is the telling case: cut to a byte
    // it would be 255, which is locked, so answering FALSE takes a range check before the lookup.
    // Likewise 256 would wrap round to 0.
    const Case cases[] = {
        {HDN_BEGINTRACKA, 1, TRUE}, {HDN_BEGINTRACKW, 1, TRUE}, {HDN_BEGINTRACKA, 0, FALSE}, {HDN_BEGINTRACKW, 2, FALSE},
        {HDN_BEGINTRACKA, 255, TRUE}, {HDN_BEGINTRACKA, 256, FALSE}, {HDN_BEGINTRACKA, -1, FALSE},
    };
    for (const Case& c : cases) {
        CAPTURE(c.code);
        CAPTURE(c.item);
        CHECK(f.BeginTrack(c.code, c.item) == c.answer);
    }
}

namespace {
// What the header's DrawItem paints for item 0 over an item rectangle the
// size of the canvas.
CPixels DrawHeaderItem(CGameHeaderCtrl& header, int width, int height, UINT state, int& o)
{
    // Calls DrawItem directly on a memory canvas, without the header painting itself. The canvas
    // starts in RGB(1, 2, 3), so a pixel DrawItem leaves out counts as different from the face
    // colour.
    CPixels p;
    RenderToPixels(width, height, RGB(1, 2, 3), [&](HDC dc) {
        SIZE space;
        GetTextExtentPoint32A(dc, " ", 1, &space);
        // The margin unit is two spaces wide and depends on the font selected in this very DC, so
        // it is measured here and handed back through o for the checks.
        o = 2 * space.cx;
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_HEADER;
        dis.itemID = 0;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = state;
        dis.hwndItem = header.m_hWnd;
        dis.hDC = dc;
        dis.rcItem = CRect(0, 0, width, height);
        header.DrawItem(&dis);
    }, p);
    return p;
}
} // namespace

TEST_CASE("an owner-drawn header item: the face, the text within its margins, the sort triangle")
{
    // doctest runs the test case from the top for each SUBCASE, so a sort column set in one does
    // not carry over to the next.
    CListFixture f;
    f.list.SetColumnSpec(kLatinSpec);
    f.list.BuildColumns();
    CGameHeaderCtrl& header = f.list.Header();
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    // If a colour scheme made these equal, the pixel checks below could not tell a triangle from
    // the plain face, so the test stops here.
    REQUIRE(light != face);
    REQUIRE(shadow != face);
    const int W = 120, H = 24;

    SUBCASE("no sort column: the face and the text, nothing in the margins")
    {
        int o = 0;
        const CPixels p = DrawHeaderItem(header, W, H, 0, o);
        REQUIRE(o > 0);
        CHECK(p.CountOtherThan(CRect(0, 0, o, H), face) == 0);
        CHECK(p.CountOtherThan(CRect(o, 0, W - o, H), face) > 0);
        CHECK(p.CountOtherThan(CRect(W - o, 0, W, H), face) == 0);
        // The point where an ascending triangle has its lit base, so the face colour here means
        // that no triangle was drawn.
        CHECK(p.At(W - 2 * o, H - o) == face);
    }
    SUBCASE("an item too narrow for its margins shows no text")
    {
        int o = 0;
        // Run only to learn o. The second call then uses a width of 2 * o, which the two margins
        // fill completely, leaving 0 for the text.
        DrawHeaderItem(header, 10, H, 0, o);
        const CPixels p = DrawHeaderItem(header, 2 * o, H, 0, o);
        CHECK(p.CountOtherThan(CRect(0, 0, 2 * o, H), face) == 0);
    }
    SUBCASE("ascending: lit on the left side and the base, shaded on the right")
    {
        CHeaderSort::Set(header, 0, TRUE);
        int o = 0;
        const CPixels p = DrawHeaderItem(header, W, H, 0, o);
        // With a space 3 wide, o is 6: this looks at (108, 18), and the next check at (104, 17),
        // one pixel left of 120 - 15 and one row above the base.
        CHECK(p.At(W - 2 * o, H - o) == light);                // inside the base
        CHECK(p.At(W - 5 * o / 2 - 1, H - o - 1) == shadow);   // where the shaded side starts
        CHECK(p.CountOtherThan(CRect(0, 0, o, H), face) == 0);
    }
    SUBCASE("descending: a shaded top edge, a lit right side")
    {
        CHeaderSort::Set(header, 0, FALSE);
        int o = 0;
        const CPixels p = DrawHeaderItem(header, W, H, 0, o);
        CHECK(p.At(W - 3 * o / 2, o - 1) == light); // the top right corner stays lit
        CHECK(p.At(W - 2 * o, o - 1) == shadow);    // along the top edge
        // The lit base of the ascending triangle must not be here, so the two directions cannot be
        // mistaken for each other.
        CHECK(p.At(W - 2 * o, H - o) != light);
    }
    SUBCASE("another column's triangle is not drawn on this item")
    {
        // Item 0 is what gets drawn, so DrawItem has to compare the item's number with the sort
        // column.
        CHeaderSort::Set(header, 2, TRUE);
        int o = 0;
        const CPixels p = DrawHeaderItem(header, W, H, 0, o);
        CHECK(p.At(W - 2 * o, H - o) == face);
    }
}

TEST_CASE("the list passes its header's owner-drawn items to the header's DrawItem")
{
    CListFixture f;
    f.list.SetColumnSpec(kLatinSpec);
    f.list.BuildColumns();
    CGameHeaderCtrl& header = f.list.Header();
    HDITEMA item = {};
    // The format is read first and written back with one bit added, so the alignment and the other
    // format bits survive.
    item.mask = HDI_FORMAT;
    REQUIRE(header.GetItem(1, &item));
    item.fmt |= HDF_OWNERDRAW;
    REQUIRE(header.SetItem(1, &item));
    CHeaderSort::Set(header, 1, TRUE);
    // The painting has to be finished before the capture below, hence the redraw and the pumping
    // of what is still pending.
    header.RedrawWindow();
    PumpPending(1000);

    // The triangle's base, with o from the header's own font.
    CRect rect;
    REQUIRE(header.GetItemRect(1, &rect));
    HDC dc = GetDC(header.m_hWnd);
    // A new DC has the system font selected, whose space may have another width. The old font goes
    // back in before the DC is released, because the header's font is not ours to keep selected.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(header.SendMessage(WM_GETFONT)));
    SIZE space;
    GetTextExtentPoint32A(dc, " ", 1, &space);
    SelectObject(dc, old);
    ReleaseDC(header.m_hWnd, dc);
    const int o = 2 * space.cx;

    CPixels shown;
    REQUIRE(CaptureClient(header.m_hWnd, shown));
    SavePng(shown, TestOutputPath("game_header_owner_drawn"));
    // The same offsets as on the canvas above, taken from the item's right and bottom edges, since
    // item 1 does not start at 0.
    CHECK(shown.At(rect.right - 2 * o, rect.bottom - o) == GetSysColor(COLOR_BTNHIGHLIGHT));
    CHECK(shown.At(rect.right - 5 * o / 2 - 1, rect.bottom - o - 1) == GetSysColor(COLOR_BTNSHADOW));
    CHECK(shown.At(rect.right - 1, rect.top + 1) == GetSysColor(COLOR_BTNFACE)); // no frame: the face to the edge
}
