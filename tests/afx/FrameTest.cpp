// Frames, dialog bars, views, form views and documents: a harness frame made
// from its resources, its layout, the first update of its views, the dialog
// keys in a form, command routing from the active view to the frame to the
// application, and the document template behind ProcessShellCommand.
#include "tests/afx/AfxTestSupport.h"
#include "tests/afx/FrameFixture.h"
#include "tests/support/Screenshot.h"

#include <doctest.h>

#include <string>

namespace {
enum {
    ID_VIEW_ONLY = 1100,
    ID_VIEW_AND_FRAME,
    ID_FRAME_ONLY,
    ID_FRAME_AND_APP,
    ID_APP_ONLY,
    ID_NOBODY,
    ID_RANGE_FIRST = 1200,
    ID_RANGE_LAST = 1209,
};

// The harness classes are made from their run-time classes, so they report here.
CMessageLog g_log;

class CHarnessDoc : public CDocument {
    DECLARE_DYNCREATE(CHarnessDoc)
public:
    static BOOL s_accept;
    ~CHarnessDoc() override { g_log.Add("doc deleted"); }
    BOOL OnNewDocument() override
    {
        g_log.Add("doc OnNewDocument");
        return s_accept && CDocument::OnNewDocument();
    }
};
BOOL CHarnessDoc::s_accept = TRUE;
IMPLEMENT_DYNCREATE(CHarnessDoc, CDocument)

class CHarnessForm : public CFormView {
    DECLARE_DYNCREATE(CHarnessForm)
public:
    CHarnessForm() : CFormView(IDD_HARNESS_FORM) {}
    ~CHarnessForm() override { g_log.Add("form deleted"); }

    CEdit m_first;
    int m_check = BST_CHECKED;

    void OnInitialUpdate() override
    {
        CFormView::OnInitialUpdate();
        g_log.Add("form OnInitialUpdate");
    }

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, IDC_HARNESS_FIRST, m_first);
        DDX_Check(pDX, IDC_HARNESS_CHECK, m_check);
    }
    afx_msg void OnOK() { g_log.Add("form IDOK"); }
    afx_msg void OnViewOnly() { g_log.Add("view"); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CHarnessForm, CFormView)
BEGIN_MESSAGE_MAP(CHarnessForm, CFormView)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(ID_VIEW_ONLY, OnViewOnly)
    ON_COMMAND(ID_VIEW_AND_FRAME, OnViewOnly)
END_MESSAGE_MAP()

// A form whose template is a pop-up's: it cannot be a pane.
class CPopupForm : public CFormView {
    DECLARE_DYNCREATE(CPopupForm)
public:
    CPopupForm() : CFormView(IDD_HARNESS_POPUP_FORM) {}
};
IMPLEMENT_DYNCREATE(CPopupForm, CFormView)

// A top-level pop-up that is never activated (the window manager leaves it
// alone), with a dialog bar made in its WM_CREATE as the game's frame does.
class CHarnessFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CHarnessFrame)
public:
    CDialogBar m_bar;

    void ActivateFrame(int nCmdShow) override
    {
        g_log.Add("frame ActivateFrame " + std::to_string(nCmdShow));
        CFrameWnd::ActivateFrame(nCmdShow == -1 ? SW_SHOWNOACTIVATE : nCmdShow);
    }

protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override
    {
        cs.style = WS_POPUP | WS_CLIPCHILDREN | (cs.style & FWS_ADDTOTITLE);
        cs.x = 30;
        cs.y = 30;
        cs.cx = 400;
        cs.cy = 300;
        return CFrameWnd::PreCreateWindow(cs);
    }
    void PostNcDestroy() override
    {
        g_log.Add("frame PostNcDestroy");
        CFrameWnd::PostNcDestroy();
    }
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
            return -1;
        return m_bar.Create(this, IDD_HARNESS_BAR, CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY, IDD_HARNESS_BAR) ? 0 : -1;
    }
    afx_msg void OnClose()
    {
        g_log.Add("frame OnClose");
        CFrameWnd::OnClose();
    }
    afx_msg void OnFrame() { g_log.Add("frame"); }
    afx_msg void OnRange(UINT nID) { g_log.Add("range " + std::to_string(nID)); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CHarnessFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(CHarnessFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_COMMAND(ID_VIEW_AND_FRAME, OnFrame)
    ON_COMMAND(ID_FRAME_ONLY, OnFrame)
    ON_COMMAND(ID_FRAME_AND_APP, OnFrame)
    ON_COMMAND_RANGE(ID_RANGE_FIRST, ID_RANGE_LAST, OnRange)
END_MESSAGE_MAP()

// Two columns of equal width.
class CColumnsSplitter : public CSplitterWnd {
public:
    void RecalcLayout() override
    {
        CRect inside;
        GetInsideRect(inside);
        const int width = inside.Width() / m_nCols;
        for (int col = 0; col < m_nCols; ++col) {
            if (CWnd* pane = GetPane(0, col))
                pane->MoveWindow(inside.left + col * width, inside.top, width, inside.Height());
        }
    }
};

// The game's layout in small: a splitter in the pane's place, its cells made
// from run-time classes with the frame's creation context.
class CSplitFrame : public CHarnessFrame {
    DECLARE_DYNCREATE(CSplitFrame)
public:
    CColumnsSplitter m_split;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) override
    {
        return m_split.CreateStatic(this, 1, 2) && m_split.CreateView(0, 0, RUNTIME_CLASS(CHarnessForm), CSize(100, 100), pContext)
            && m_split.CreateView(0, 1, RUNTIME_CLASS(CHarnessForm), CSize(100, 100), pContext);
    }
};
IMPLEMENT_DYNCREATE(CSplitFrame, CHarnessFrame)

CRect ChildRect(const CWnd& parent, HWND child)
{
    CRect r;
    GetWindowRect(child, &r);
    parent.ScreenToClient(&r);
    return r;
}

// A harness frame with the form as its pane, made without a document.
CHarnessFrame* MakeHarness()
{
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CHarnessForm);
    CHarnessFrame* frame = new CHarnessFrame;
    if (!frame->LoadFrame(IDR_HARNESS, WS_OVERLAPPEDWINDOW, nullptr, &context)) {
        delete frame;
        return nullptr;
    }
    frame->InitialUpdateFrame(nullptr, TRUE);
    return frame;
}

CHarnessForm* PaneOf(CFrameWnd* frame)
{
    return static_cast<CHarnessForm*>(CWnd::FromHandlePermanent(GetDlgItem(frame->m_hWnd, AFX_IDW_PANE_FIRST)));
}
} // namespace

TEST_CASE("a harness frame lays its dialog bar above its form pane, which gets WM_INITIALUPDATE once")
{
    g_log.Clear();
    CHarnessFrame* frame = MakeHarness();
    REQUIRE(frame);
    CHarnessForm* form = PaneOf(frame);
    REQUIRE(form);
    CHECK(form->IsKindOf(RUNTIME_CLASS(CFormView)));
    CHECK(frame->GetActiveView() == form);
    CHECK(g_log.Filtered("form OnInitialUpdate").size() == 1);
    CHECK(g_log.Filtered("frame ActivateFrame").at(0) == "frame ActivateFrame -1");
    CHECK(frame->IsWindowVisible());

    // The form's first update exchanged its data.
    CHECK(form->m_first.m_hWnd == GetDlgItem(form->m_hWnd, IDC_HARNESS_FIRST));
    CHECK(SendDlgItemMessageA(form->m_hWnd, IDC_HARNESS_CHECK, BM_GETCHECK, 0, 0) == BST_CHECKED);

    // The form's total size is its template's; the layer keeps it and shows no scroll bars.
    CRect templateRect(0, 0, 200, 120);
    MapDialogRect(form->m_hWnd, &templateRect);
    CHECK(form->GetTotalSize() == templateRect.Size());
    CHECK(form->SetScrollSizes(MM_TEXT, CSize(0, 0)));
    CHECK(form->GetTotalSize() == CSize(0, 0));
    CHECK_FALSE(form->SetScrollSizes(MM_LOENGLISH, CSize(10, 10)));
    CHECK(form->GetTotalSize() == CSize(0, 0));

    // Caption and menu come from the resource id; without FWS_ADDTOTITLE the caption is the frame's title alone.
    CString caption;
    frame->GetWindowText(caption);
    CHECK(caption == "Harness");
    HMENU menu = GetMenu(frame->m_hWnd);
    REQUIRE(menu);
    CHECK(GetMenuItemID(menu, 0) == ID_HARNESS_MENU_ITEM);
    CHECK(frame->SendMessage(WM_GETICON, ICON_BIG) != 0);

    // The bar spans the top at its template's height; the pane has the rest, at every size.
    for (const CSize size : {CSize(400, 300), CSize(520, 180), CSize(300, 420)}) {
        CAPTURE(size.cx);
        CAPTURE(size.cy);
        frame->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        CRect client;
        frame->GetClientRect(&client);
        const CRect bar = ChildRect(*frame, frame->m_bar.m_hWnd);
        const CRect pane = ChildRect(*frame, form->m_hWnd);
        CHECK(frame->m_bar.m_sizeDefault.cy > 0);
        CHECK(bar == CRect(0, 0, client.right, frame->m_bar.m_sizeDefault.cy));
        CHECK(pane == CRect(0, bar.bottom, client.right, client.bottom));
    }
    CHECK(frame->m_bar.GetDlgCtrlID() == IDD_HARNESS_BAR);
    PumpPending(1000);
    CPixels shot;
    if (CaptureClient(frame->m_hWnd, shot))
        SavePng(shot, TestOutputPath("afx_frame_harness"));
    CHECK(GetDlgItem(frame->m_bar.m_hWnd, IDC_HARNESS_BAR_BUTTON) != nullptr);

    // A second bar, with no height, stacks below the first and takes nothing from the pane.
    CDialogBar flat;
    REQUIRE(flat.Create(frame, IDD_HARNESS_FLAT_BAR, CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY, IDD_HARNESS_FLAT_BAR));
    CHECK(flat.m_sizeDefault.cy == 0);
    CHECK(flat.GetBarStyle() == 0x2830);
    CRect client;
    frame->GetClientRect(&client);
    CHECK(ChildRect(*frame, flat.m_hWnd) == CRect(0, frame->m_bar.m_sizeDefault.cy, client.right, frame->m_bar.m_sizeDefault.cy));
    CHECK(ChildRect(*frame, form->m_hWnd) == CRect(0, frame->m_bar.m_sizeDefault.cy, client.right, client.bottom));
    flat.DestroyWindow();

    // Taken off the frame, the resource menu still goes with it; the views delete themselves.
    frame->SetMenu(nullptr);
    g_log.Clear();
    frame->SendMessage(WM_CLOSE);
    CHECK_FALSE(IsMenu(menu));
    CHECK(g_log.Lines() == std::vector<std::string>{"frame OnClose", "form deleted", "frame PostNcDestroy"});
    PumpFor(100);
}

TEST_CASE("Enter in the form reaches its IDOK handler and Tab moves the focus")
{
    CHarnessFrame* frame = MakeHarness();
    REQUIRE(frame);
    CHarnessForm* form = PaneOf(frame);
    REQUIRE(form);
    HWND first = GetDlgItem(form->m_hWnd, IDC_HARNESS_FIRST);
    HWND second = GetDlgItem(form->m_hWnd, IDC_HARNESS_SECOND);
    PumpPending(1000);
    SetFocus(first);
    REQUIRE(GetFocus() == first);

    g_log.Clear();
    PostMessageA(first, WM_KEYDOWN, VK_RETURN, 1);
    PumpPending(1000);
    CHECK(g_log.Filtered("form IDOK").size() == 1);
    CHECK(GetFocus() == first);

    PostMessageA(first, WM_KEYDOWN, VK_TAB, 1);
    PumpPending(1000);
    CHECK(GetFocus() == second);
    PostMessageA(second, WM_KEYDOWN, VK_RETURN, 1);
    PumpPending(1000);
    CHECK(g_log.Filtered("form IDOK").size() == 2);

    // Enter in the edit of a drop-down combo box made on the form, as an input box is.
    CComboBox* input = new CComboBox;
    REQUIRE(input->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL | CBS_NOINTEGRALHEIGHT,
        CRect(4, 60, 150, 260), form, 1));
    HWND inputEdit = GetWindow(input->m_hWnd, GW_CHILD);
    REQUIRE(inputEdit);
    SetFocus(inputEdit);
    REQUIRE(GetFocus() == inputEdit);
    PostMessageA(inputEdit, WM_KEYDOWN, VK_RETURN, 1);
    PumpPending(1000);
    CHECK(g_log.Filtered("form IDOK").size() == 3);
    input->DestroyWindow();
    delete input;

    frame->DestroyWindow();
    PumpFor(300);
}

TEST_CASE("a command reaches the active view, then the frame, then the application")
{
    CHarnessFrame* frame = MakeHarness();
    REQUIRE(frame);
    SetAppCommandHook([](UINT nID) {
        if (nID != ID_FRAME_AND_APP && nID != ID_APP_ONLY)
            return FALSE;
        g_log.Add("app");
        return TRUE;
    });
    struct Case {
        UINT id;
        const char* handledBy; // one log line, or "" for nobody
    };
    const Case cases[] = {
        {ID_VIEW_ONLY, "view"},
        {ID_VIEW_AND_FRAME, "view"},
        {ID_FRAME_ONLY, "frame"},
        {ID_FRAME_AND_APP, "frame"},
        {ID_APP_ONLY, "app"},
        {ID_NOBODY, ""},
        {ID_RANGE_FIRST - 1, ""},
        {ID_RANGE_FIRST, "range 1200"},
        {ID_RANGE_FIRST + 4, "range 1204"},
        {ID_RANGE_LAST, "range 1209"},
        {ID_RANGE_LAST + 1, ""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.id);
        g_log.Clear();
        frame->SendMessage(WM_COMMAND, MAKEWPARAM(c.id, 0), 0);
        CHECK(g_log.Joined() == (*c.handledBy ? std::string(c.handledBy) + "\n" : ""));
    }

    // Without an active view the frame is first.
    frame->SetActiveView(nullptr);
    g_log.Clear();
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_VIEW_AND_FRAME, 0), 0);
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_VIEW_ONLY, 0), 0);
    CHECK(g_log.Joined() == "frame\n"); // the view-only command finds nobody

    // A view whose window is gone is no longer the active view.
    CHarnessForm* form = PaneOf(frame);
    frame->SetActiveView(form);
    CHECK(frame->GetActiveView() == form);
    form->DestroyWindow();
    CHECK(frame->GetActiveView() == nullptr);
    g_log.Clear();
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_VIEW_ONLY, 0), 0);
    CHECK(g_log.Lines().empty());

    SetAppCommandHook(nullptr);
    frame->DestroyWindow();
    PumpFor(100);
}

TEST_CASE("a frame whose pane cannot be made is not created, and a pop-up template is no pane")
{
    const int windows = CountThreadWindows();
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CPopupForm);
    g_log.Clear();
    CHarnessFrame frame;
    CHECK_FALSE(frame.LoadFrame(IDR_HARNESS, WS_OVERLAPPEDWINDOW, nullptr, &context));
    CHECK(frame.m_hWnd == nullptr);
    CHECK(g_log.Filtered("frame PostNcDestroy").empty());
    CHECK(CountThreadWindows() == windows);

    // Nor is a bar without a child's template or a top alignment.
    CWnd host;
    REQUIRE(host.CreateEx(0, nullptr, "host", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    CDialogBar popupBar, unalignedBar;
    CHECK_FALSE(popupBar.Create(&host, IDD_HARNESS_POPUP_FORM, CBRS_TOP, 1));
    CHECK_FALSE(unalignedBar.Create(&host, IDD_HARNESS_BAR, CBRS_TOOLTIPS, 1));
    CHECK(popupBar.m_hWnd == nullptr);
    CHECK(unalignedBar.m_hWnd == nullptr);
}

TEST_CASE("ProcessShellCommand makes document, frame and view from the template; the command line is no file name")
{
    char folder[MAX_PATH];
    REQUIRE(GetTempPathA(MAX_PATH, folder));
    const std::string path = std::string(folder) + "rilo-frame-test.doc";
    const char contents[] = "not a document";
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    REQUIRE(file != INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, contents, sizeof contents, &written, nullptr);
    CloseHandle(file);

    CWinApp* app = AfxGetApp();
    REQUIRE(app);
    REQUIRE(app->m_pMainWnd == nullptr);
    const int savedShow = app->m_nCmdShow;
    LPSTR savedLine = app->m_lpCmdLine;
    std::string line = path;
    app->m_lpCmdLine = &line[0];
    app->m_nCmdShow = SW_SHOWNOACTIVATE;
    CSingleDocTemplate* docTemplate =
        new CSingleDocTemplate(IDR_HARNESS, RUNTIME_CLASS(CHarnessDoc), RUNTIME_CLASS(CHarnessFrame), RUNTIME_CLASS(CHarnessForm));
    app->AddDocTemplate(docTemplate);

    g_log.Clear();
    CCommandLineInfo info;
    app->ParseCommandLine(info);
    CHECK(info.m_nShellCommand == CCommandLineInfo::FileNew);
    REQUIRE(app->ProcessShellCommand(info));

    CFrameWnd* frame = static_cast<CFrameWnd*>(app->m_pMainWnd);
    REQUIRE(frame);
    CHECK(frame->IsKindOf(RUNTIME_CLASS(CHarnessFrame)));
    CView* view = frame->GetActiveView();
    REQUIRE(view);
    CHECK(view->IsKindOf(RUNTIME_CLASS(CHarnessForm)));
    CDocument* doc = view->GetDocument();
    REQUIRE(doc);
    CHECK(doc == docTemplate->GetDocument());
    CHECK(doc->IsKindOf(RUNTIME_CLASS(CHarnessDoc)));
    CHECK(doc->GetViewCount() == 1);
    CHECK(doc->GetTitle() == "Harness doc");
    CString caption;
    frame->GetWindowText(caption);
    CHECK(caption == "Harness doc - Harness");
    // The main window is shown once with the application's show state, which is then used up.
    CHECK(g_log.Lines()
        == std::vector<std::string>{"doc OnNewDocument", "form OnInitialUpdate", "frame ActivateFrame 4"});
    CHECK(app->m_nCmdShow == -1);

    // One document at a time.
    CHECK_FALSE(app->ProcessShellCommand(info));

    // The file the command line names was neither read into the document nor kept open.
    file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    CHECK(file != INVALID_HANDLE_VALUE);
    CloseHandle(file);
    DeleteFileA(path.c_str());

    // Closing the frame takes the view, and with its last view the document.
    app->m_pMainWnd = nullptr;
    g_log.Clear();
    frame->SendMessage(WM_CLOSE);
    CHECK(g_log.Lines() == std::vector<std::string>{"frame OnClose", "form deleted", "doc deleted", "frame PostNcDestroy"});
    CHECK(docTemplate->GetDocument() == nullptr);

    app->m_nCmdShow = savedShow;
    app->m_lpCmdLine = savedLine;
    PumpFor(100);
}

TEST_CASE("in a splitter in the pane's place, every cell is a view of the document and the first is active")
{
    CSingleDocTemplate docTemplate(IDR_HARNESS, RUNTIME_CLASS(CHarnessDoc), RUNTIME_CLASS(CSplitFrame), RUNTIME_CLASS(CHarnessForm));
    g_log.Clear();
    CDocument* doc = docTemplate.OpenNewDocument(TRUE);
    REQUIRE(doc);
    CSplitFrame* frame = static_cast<CSplitFrame*>(AfxGetApp()->m_pMainWnd);
    REQUIRE(frame);
    AfxGetApp()->m_pMainWnd = nullptr;
    CHECK(frame->IsKindOf(RUNTIME_CLASS(CSplitFrame)));
    CHECK(doc->GetViewCount() == 2);
    CHECK(g_log.Filtered("form OnInitialUpdate").size() == 2);
    CHECK(frame->GetActiveView() == frame->m_split.GetPane(0, 0));
    CHECK(frame->GetActiveView()->GetDocument() == doc);
    // The splitter is the frame's pane, below the bar.
    CRect client;
    frame->GetClientRect(&client);
    CHECK(ChildRect(*frame, frame->m_split.m_hWnd) == CRect(0, frame->m_bar.m_sizeDefault.cy, client.right, client.bottom));

    g_log.Clear();
    frame->SendMessage(WM_CLOSE);
    CHECK(g_log.Lines()
        == std::vector<std::string>{"frame OnClose", "form deleted", "form deleted", "doc deleted", "frame PostNcDestroy"});
    CHECK(docTemplate.GetDocument() == nullptr);
    PumpFor(100);
}

TEST_CASE("a document the template cannot start leaves nothing behind")
{
    CSingleDocTemplate docTemplate(IDR_HARNESS_PLAIN, RUNTIME_CLASS(CHarnessDoc), RUNTIME_CLASS(CHarnessFrame),
        RUNTIME_CLASS(CHarnessForm));
    const int windows = CountThreadWindows();
    CHarnessDoc::s_accept = FALSE;
    g_log.Clear();
    CHECK(docTemplate.OpenNewDocument() == nullptr);
    CHarnessDoc::s_accept = TRUE;
    CHECK(docTemplate.GetDocument() == nullptr);
    CHECK(AfxGetApp()->m_pMainWnd == nullptr);
    CHECK(CountThreadWindows() == windows);
    CHECK(g_log.Lines() == std::vector<std::string>{"doc OnNewDocument", "form deleted", "frame PostNcDestroy", "doc deleted"});

    // A frame class that is no frame, and a view that cannot be made, fail the same way.
    CSingleDocTemplate noFrame(IDR_HARNESS, RUNTIME_CLASS(CHarnessDoc), RUNTIME_CLASS(CHarnessForm), RUNTIME_CLASS(CHarnessForm));
    CSingleDocTemplate noView(IDR_HARNESS, RUNTIME_CLASS(CHarnessDoc), RUNTIME_CLASS(CHarnessFrame), RUNTIME_CLASS(CPopupForm));
    for (CSingleDocTemplate* t : {&noFrame, &noView}) {
        g_log.Clear();
        CHECK(t->OpenNewDocument() == nullptr);
        CHECK(t->GetDocument() == nullptr);
        CHECK(g_log.Filtered("doc deleted").size() == 1);
        CHECK(g_log.Filtered("doc OnNewDocument").empty());
    }
    CHECK(CountThreadWindows() == windows);

    // The title of a document whose resource has no document line.
    CSingleDocTemplate plain(IDR_HARNESS_PLAIN, RUNTIME_CLASS(CHarnessDoc), RUNTIME_CLASS(CHarnessFrame), RUNTIME_CLASS(CHarnessForm));
    CDocument* doc = plain.OpenNewDocument(FALSE);
    REQUIRE(doc);
    CHECK(doc->GetTitle() == "Untitled");
    CFrameWnd* frame = static_cast<CFrameWnd*>(AfxGetApp()->m_pMainWnd);
    REQUIRE(frame);
    CHECK_FALSE(frame->IsWindowVisible());
    CHECK(frame->SendMessage(WM_GETICON, ICON_BIG) == 0); // nor an icon or a menu
    CHECK(GetMenu(frame->m_hWnd) == nullptr);
    AfxGetApp()->m_pMainWnd = nullptr;
    frame->DestroyWindow();
    CHECK(plain.GetDocument() == nullptr);
}
