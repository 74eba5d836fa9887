// Modeless dialogs from a resource or an in-memory template, DDX_Control,
// the dialog keys through the pump, and the tooltip wrapper.
#include "tests/afx/AfxTestSupport.h"
#include "tests/afx/DialogFixture.h"

#include <doctest.h>

namespace {
// A DLGTEMPLATE with static controls, built in memory.
class CTemplateBuilder {
public:
    // Writes the fixed header: style, extended style, item count, position and size, menu, class
    // and title. No font data follows the title, so the style must not include DS_SETFONT.
    CTemplateBuilder(DWORD style, short cx, short cy)
    {
        PutDword(style);
        PutDword(0);
        // An index and not a pointer, because the vector may move its storage while it grows;
        // AddStatic raises the count through it.
        m_count = m_words.size();
        m_words.push_back(0);
        PutShorts({0, 0, cx, cy});
        m_words.push_back(0); // no menu
        m_words.push_back(0); // the dialog class
        PutText("memory");
    }
    void AddStatic(WORD id, LPCSTR text, short x, short y, short cx, short cy)
    {
        // Each item must start on a DWORD boundary. The header with the title "memory" takes 18
        // words, so the first item needs no padding; after an odd count one zero word is put in.
        if (m_words.size() % 2)
            m_words.push_back(0);
        PutDword(WS_CHILD | WS_VISIBLE | SS_LEFT);
        PutDword(0);
        PutShorts({x, y, cx, cy});
        m_words.push_back(id);
        // 0xFFFF says that a predefined class number follows in place of a class name.
        m_words.push_back(0xFFFF);
        m_words.push_back(0x0082); // STATIC
        PutText(text);
        // The length of the creation data: none.
        m_words.push_back(0);
        ++m_words[m_count];
    }
    // The pointer holds only until the next AddStatic, which may move the words.
    LPCDLGTEMPLATEA Get() const { return reinterpret_cast<LPCDLGTEMPLATEA>(m_words.data()); }

private:
    void PutDword(DWORD v)
    {
        m_words.push_back(LOWORD(v));
        m_words.push_back(HIWORD(v));
    }
    void PutShorts(std::initializer_list<short> values)
    {
        for (short v : values)
            m_words.push_back(static_cast<WORD>(v));
    }
    // Widens byte by byte and ends with a zero word. This gives the right text for ASCII only.
    void PutText(LPCSTR text)
    {
        for (; *text; ++text)
            m_words.push_back(static_cast<unsigned char>(*text));
        m_words.push_back(0);
    }
    std::vector<WORD> m_words;
    size_t m_count = 0;
};

class CColourLabel : public CStatic {
public:
    CMessageLog* log = nullptr;

protected:
    // Called while DDX_Control subclasses the control, so log must be set by then; the dialog's
    // constructor sees to it.
    void PreSubclassWindow() override { log->Add("label PreSubclassWindow"); }
    afx_msg HBRUSH CtlColor(CDC*, UINT)
    {
        log->Add("label CtlColor");
        return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CColourLabel, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class CTestDialog : public CDialog {
public:
    CMessageLog log;
    CColourLabel m_label;
    int bindId = IDC_FIXTURE_LABEL;
    // Null for a dialog on the stack. When set, PostNcDestroy deletes the object, which must then
    // have come from new, and the destructor reports through the pointer.
    bool* deleted = nullptr;
    BOOL exchanged = FALSE;

    CTestDialog() { m_label.log = &log; }
    ~CTestDialog() override
    {
        if (deleted)
            *deleted = true;
    }

protected:
    BOOL OnInitDialog() override
    {
        // Logged before UpdateData, so this line stands ahead of the label's PreSubclassWindow,
        // which the exchange causes.
        log.Add("OnInitDialog");
        exchanged = CDialog::UpdateData(FALSE);
        return TRUE;
    }
    // If the dialog has no control with bindId, the exchange fails and UpdateData answers FALSE,
    // which the tests read from exchanged.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, bindId, m_label); }
    void PostNcDestroy() override
    {
        // Must precede the delete, since the log is a member of the object.
        log.Add("PostNcDestroy");
        if (deleted)
            delete this;
    }
};
} // namespace

TEST_CASE("a modeless dialog from memory binds its controls and deletes itself when closed")
{
    CTemplateBuilder memory(WS_POPUP, 120, 40);
    memory.AddStatic(IDC_FIXTURE_LABEL, "from memory", 4, 4, 80, 10);

    bool deleted = false;
    CTestDialog* dialog = new CTestDialog;
    dialog->deleted = &deleted;
    REQUIRE(dialog->CreateIndirect(memory.Get()));
    CHECK(dialog->exchanged);
    CHECK(dialog->log.Lines().at(0) == "OnInitDialog");
    CHECK(dialog->log.Lines().at(1) == "label PreSubclassWindow");
    HWND label = GetDlgItem(dialog->m_hWnd, IDC_FIXTURE_LABEL);
    CHECK(CWnd::FromHandlePermanent(label) == &dialog->m_label);
    CString text;
    dialog->m_label.GetWindowText(text);
    CHECK(text == "from memory");

    // The label's colours are asked of the dialog and reach the label.
    HDC dc = GetDC(dialog->m_hWnd);
    // Sent to the dialog, not the label: the dialog reflects it, and the brush the label returns
    // becomes the answer.
    CHECK(dialog->SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(label))
        == reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(dialog->m_hWnd, dc);
    CHECK(dialog->log.Filtered("label CtlColor").size() == 1);

    // IDOK only hides a modeless dialog; destroying it deletes it.
    dialog->SendMessage(WM_COMMAND, IDOK, 0);
    CHECK_FALSE(deleted);
    CHECK(IsWindow(label));
    // The object is gone after this call, so the checks below use only the local flag and the
    // label's window handle.
    dialog->DestroyWindow();
    CHECK(deleted);
    CHECK_FALSE(IsWindow(label));
}

TEST_CASE("a dialog from a resource template; a missing template or control is an error")
{
    CTestDialog missing;
    // No template has the id 999, so no window is made and OnInitDialog never runs, which leaves
    // the log empty.
    CHECK_FALSE(missing.Create(999));
    CHECK(missing.m_hWnd == nullptr);
    CHECK(missing.log.Lines().empty());

    CTestDialog unbound;
    // No control has this id. The dialog is still created; only the exchange fails and the label
    // stays unbound.
    unbound.bindId = 555;
    REQUIRE(unbound.Create(IDD_FIXTURE));
    CHECK_FALSE(unbound.exchanged);
    CHECK(unbound.m_label.m_hWnd == nullptr);

    CTestDialog dialog;
    REQUIRE(dialog.Create(IDD_FIXTURE));
    CHECK(dialog.exchanged);
    CHECK(dialog.m_label.m_hWnd == GetDlgItem(dialog.m_hWnd, IDC_FIXTURE_LABEL));
    CHECK(dialog.log.Filtered("PostNcDestroy").empty());
}

TEST_CASE("the pump gives a modeless dialog its keys: TAB moves the focus")
{
    CTestDialog dialog;
    REQUIRE(dialog.Create(IDD_FIXTURE));
    dialog.ShowWindow(SW_SHOW);
    HWND first = GetDlgItem(dialog.m_hWnd, IDC_FIXTURE_FIRST);
    HWND second = GetDlgItem(dialog.m_hWnd, IDC_FIXTURE_SECOND);
    // Finishes the messages that showing the window brings, so that they cannot move the focus
    // after it is set below.
    PumpPending(1000);
    SetFocus(first);
    REQUIRE(GetFocus() == first);
    // Posted, not sent: the dialog keys are handled in the pump's PreTranslateMessage walk, which
    // a sent message would bypass.
    PostMessageA(first, WM_KEYDOWN, VK_TAB, 0);
    PumpPending(1000);
    CHECK(GetFocus() == second);
    // A captioned window is the window manager's: let it finish with it.
    dialog.DestroyWindow();
    PumpFor(300);
}

TEST_CASE("CToolTipCtrl keeps the tools it is given")
{
    CWnd owner;
    REQUIRE(owner.CreateEx(0, nullptr, "owner", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    CToolTipCtrl tip;
    REQUIRE(tip.Create(&owner));
    const CRect area(0, 0, 50, 20);
    CHECK(tip.AddTool(&owner, "first tip", &area, 1));
    // Both tools belong to the same window and are told apart by their id. This one has no
    // rectangle.
    CHECK(tip.AddTool(&owner, "\xD6\xD0\xCE\xC4", nullptr, 0));
    CHECK(tip.GetToolCount() == 2);

    CString text;
    tip.GetText(text, &owner, 1);
    CHECK(text == "first tip");
    // Changes the text of tool 1 alone; tool 0 must still give its own text below.
    tip.UpdateTipText("second text", &owner, 1);
    tip.GetText(text, &owner, 1);
    CHECK(text == "second text");
    tip.GetText(text, &owner, 0);
    CHECK(text == "\xD6\xD0\xCE\xC4");

    tip.DelTool(&owner, 1);
    CHECK(tip.GetToolCount() == 1);
}
