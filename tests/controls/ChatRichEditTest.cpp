// The chat control on a real Rich Edit 2.0 window: the formats its runs get,
// emoticons as embedded pictures (and what happens when a picture cannot be
// had), the link map, scrolling, and no GDI object left behind.
#include "controls/BitmapDataObject.h"
#include "controls/ChatRichEdit.h"
#include "foundation/Helpers.h"
#include "tests/controls/ChatTestSupport.h"
#include "tests/support/Screenshot.h"

#include <doctest.h>

#include <cstring>
#include <string>

namespace {
// The face name is spelled as code page 936 bytes, so the comparisons with szFaceName do not
// depend on how the source is encoded.
const char kSong[] = "\xCB\xCE\xCC\xE5";
const char kZhongWen[] = "\xD6\xD0\xCE\xC4"; // two double-byte characters
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);
// CFE_AUTOCOLOR is among the bits because crTextColor means nothing while it is set. A run
// expected to have effects 0 and colour 0 must therefore be explicitly black, not merely left at
// the system's text colour.
const DWORD kEffectBits = CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE | CFE_LINK | CFE_AUTOCOLOR;

// Emoticons 12 (red) and 123 (blue); 99 is missing.
struct CFaces {
    // The folder deletes its pictures when it goes, so a test declares CFaces before the control's
    // fixture: the files then outlive every append that may load them.
    CFixtureFolder folder{"rilo-chat-faces"};
    CFaces()
    {
        folder.Add("12.bmp", 20, 16, kRed);
        folder.Add("123.bmp", 18, 14, kBlue);
    }
};

struct CRunFormat {
    const char* text;
    LONG height;
    COLORREF colour;
    const char* face;
    DWORD effects;
};
} // namespace

TEST_CASE("the layer's rich edit makes a Rich Edit 1.0 window and edits its selection")
{
    // Declared before the control, so it is destroyed after it.
    CChatParent parent;
    REQUIRE(parent.CreateEx(WS_EX_NOACTIVATE, nullptr, "rich edit parent", WS_POPUP | WS_VISIBLE, 40, 40, 200, 80, nullptr, nullptr));
    CRichEditCtrl edit;
    REQUIRE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 200, 80), &parent, 3));
    char cls[64] = "";
    GetClassNameA(edit.m_hWnd, cls, sizeof cls);
    // Compared without regard to case. A Rich Edit 2.0 window would answer "RichEdit20A" and fail
    // here.
    CHECK(lstrcmpiA(cls, "RICHEDIT") == 0);
    edit.ReplaceSel("hello world");
    edit.SetSel(6, 11);
    CHARRANGE sel = {};
    edit.GetSel(sel);
    CHECK(sel.cpMin == 6);
    CHECK(sel.cpMax == 11);
    edit.ReplaceSel("there");
    // "hello " is 6 characters and "there" adds 5. Text inserted beside the selection instead of
    // over it would give 16.
    CHECK(edit.GetTextLength() == 11);
    edit.SetSel(0, 5);
    CHARFORMATA cf = {};
    cf.cbSize = sizeof cf;
    // Only the attributes named in the mask are applied; the zero height and empty face in the
    // rest of the structure are ignored.
    cf.dwMask = CFM_COLOR;
    cf.crTextColor = RGB(0, 0, 200);
    CHECK(edit.SetSelectionCharFormat(cf));
    CHARFORMATA back = {};
    back.cbSize = sizeof back;
    // For a selection the returned mask names the attributes that are the same throughout it, so
    // this bit shows that all five characters took the colour.
    CHECK((edit.GetSelectionCharFormat(back) & CFM_COLOR) != 0);
    CHECK(back.crTextColor == RGB(0, 0, 200));
    CHECK(edit.GetLineCount() == 1);
    // The call returns the mask it replaces, which is 0 on a new control; the next line reads the
    // new one.
    CHECK(edit.SetEventMask(ENM_LINK) == 0);
    CHECK(edit.GetEventMask() == ENM_LINK);
}

TEST_CASE("the control is a Rich Edit 2.0 window whose default format is the chat font")
{
    CChatFixture<> f("");
    char cls[64] = "";
    GetClassNameA(f.chat.m_hWnd, cls, sizeof cls);
    CHECK(std::string(cls) == "RichEdit20A");
    CHECK(f.Text().empty());
    CHARFORMATA cf = {};
    cf.cbSize = sizeof cf;
    f.chat.GetDefaultCharFormat(cf);
    CHECK(std::string(cf.szFaceName) == kSong);
    CHECK(cf.bCharSet == GB2312_CHARSET);
    CHECK(cf.yHeight == 180); // 12 pixels at 96 dots per inch
    // The message returns 0 for success, not the former state, so both calls expect the same
    // value.
    CHECK(f.chat.EnableAutoUrlDetect(TRUE) == 0);
    CHECK(f.chat.EnableAutoUrlDetect(FALSE) == 0);
}

TEST_CASE("each run of a line with several tags reads back with the format its tag asks for")
{
    CChatFixture<> f("");
    // A key missing from a tag goes back to its default instead of carrying over. "face" names
    // neither s= nor c=, so after the large red "big" it is 180 high and black again. Colours are
    // COLORREF values in decimal, red in the low byte: 255 is red, 65280 green, 16711680 blue.
    const std::string line = std::string("plain<s=400,c=255>big<f=Arial,e=bu>face<>back<e=i,c=65280>") + kZhongWen
        + "<c=16711680,s=100>x";
    f.chat.AppendMarkup(line.c_str());
    CHECK(f.Text() == std::string("plainbigfaceback") + kZhongWen + "x");

    // Positions count characters; the double-byte pair is one.
    const CRunFormat runs[] = {
        {"plain", 180, 0, kSong, 0},
        {"big", 300, 255, kSong, 0}, // cut to the pane's 300
        {"face", 180, 0, "Arial", CFE_BOLD | CFE_UNDERLINE},
        {"back", 180, 0, kSong, 0},
        {"\xD6\xD0\xCE\xC4", 180, 65280, kSong, CFE_ITALIC},
        {"x", 100, 16711680, kSong, 0},
    };
    // Start of the current run in characters. The runs cover 0-5, 5-8, 8-12, 12-16, 16-18 and
    // 18-19.
    long at = 0;
    for (const CRunFormat& run : runs) {
        CAPTURE(run.text);
        // Bytes to characters: a first byte of 0x81 or more is taken as a lead byte and the byte
        // count halved, so the four bytes of the Chinese run give 2. This works only while a run
        // is wholly single-byte or wholly double-byte.
        const long length = static_cast<long>(std::strlen(run.text)) / (static_cast<unsigned char>(run.text[0]) >= 0x81 ? 2 : 1);
        DWORD mask = 0;
        const CHARFORMATA cf = f.FormatOf(at, at + length, &mask);
        // One format over the whole run.
        CHECK((mask & (CFM_SIZE | CFM_COLOR | CFM_FACE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE)) ==
            (CFM_SIZE | CFM_COLOR | CFM_FACE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE));
        CHECK(cf.yHeight == run.height);
        CHECK(cf.crTextColor == run.colour);
        CHECK(std::string(cf.szFaceName) == run.face);
        CHECK((cf.dwEffects & kEffectBits) == run.effects);
        CHECK(cf.bCharSet == GB2312_CHARSET);
        at += length;
    }
}

TEST_CASE("'<>' appends nothing visible and returns what follows to the defaults; the cap is the control's")
{
    CChatFixture<> f("");
    f.chat.AppendMarkup("<>");
    CHECK(f.chat.GetTextLength() == 0);
    f.chat.AppendMarkup("<s=400,e=b>a<>b");
    // The tags leave no characters behind, so "a" is at 0 and "b" at 1.
    CHARFORMATA b = f.FormatOf(1, 2);
    CHECK(b.yHeight == 180);
    CHECK(b.crTextColor == 0);
    CHECK(std::string(b.szFaceName) == kSong);
    CHECK((b.dwEffects & kEffectBits) == 0);

    // The cap applies to what is appended afterwards. The same s=400 that the fixture's cap of 300
    // would cut now comes through whole, on the characters 2 to 5 after "ab".
    f.chat.SetMaxFontSize(2000);
    f.chat.AppendMarkup("<s=400>big");
    CHECK(f.FormatOf(2, 5).yHeight == 400);
}

TEST_CASE("links: while off no run is a link and the map stays empty; while on the target and sign of the last run win")
{
    CChatFixture<> f("");
    f.chat.AppendMarkup("<e=bl,l=x>t");
    CHARFORMATA t = f.FormatOf(0, 1);
    CHECK((t.dwEffects & (CFE_BOLD | CFE_LINK)) == CFE_BOLD);
    // 7 is neither of the two sign values, so finding it again later shows that a failed lookup
    // leaves the caller's variable alone.
    int sign = 7;
    CHECK(f.chat.GetLinkTarget("t", &sign).IsEmpty());
    CHECK(sign == 7);

    f.chat.EnableLinks(TRUE);
    f.chat.AppendMarkup("<e=bl,l=x>t");
    CHECK((f.FormatOf(1, 2).dwEffects & (CFE_BOLD | CFE_LINK)) == (CFE_BOLD | CFE_LINK));
    CHECK(f.chat.GetLinkTarget("t", &sign) == "x");
    CHECK(sign == 0);

    // The "<>" between the two links puts the space in a plain run of its own. Both links have the
    // text "dup", which is the key of the map, so the second replaces the target and sign of the
    // first; its letter p makes the sign 1.
    f.chat.AppendMarkup("<e=l,l=http://first/>dup<> <e=lp,l=http://second/>dup");
    CHECK(f.chat.GetLinkTarget("dup", &sign) == "http://second/");
    CHECK(sign == 1);
    CHECK(f.chat.GetLinkTarget("dup", nullptr) == "http://second/");

    // A link without a target, and texts that are not link runs.
    f.chat.AppendMarkup("<e=l>bare");
    // Reset to 7 to tell two empty answers apart: "bare" is in the map without a target and sets
    // the sign to 0, while an unknown text leaves 7.
    sign = 7;
    CHECK(f.chat.GetLinkTarget("bare", &sign).IsEmpty());
    CHECK(sign == 0);
    sign = 7;
    // The lookup wants the exact text of a run: neither a prefix nor the text with a trailing
    // space finds "dup".
    CHECK(f.chat.GetLinkTarget("du", &sign).IsEmpty());
    CHECK(f.chat.GetLinkTarget("dup ", &sign).IsEmpty());
    CHECK(f.chat.GetLinkTarget(nullptr, &sign).IsEmpty());
    CHECK(sign == 7);
}

TEST_CASE("emoticons become embedded pictures before their run's text; a missing one still appends its text")
{
    CFaces faces;
    CChatFixture<> f(faces.folder.Path());
    f.chat.AppendMarkup("<z=12>hi");
    CHECK(f.ObjectCount() == 1);
    // The first tag has no text and adds nothing. z= reads at most three characters, so 1234 names
    // picture 123.
    f.chat.AppendMarkup("<c=255><z=1234>");
    CHECK(f.ObjectCount() == 2); // emoticon 123
    f.chat.AppendMarkup("<z=99>gone<z=12,c=255>red");
    CHECK(f.ObjectCount() == 3);

    // The pictures sit where the text ended when they came.
    IRichEditOle* ole = f.chat.GetIRichEditOle();
    REQUIRE(ole);
    // Picture 0, "hi" at 1-2, picture at 3, "gone" at 4-7 with nothing for the missing 99, picture
    // at 8, "red" at 9-11: twelve characters in all.
    const LONG expected[] = {0, 3, 8};
    for (LONG i = 0; i < 3; ++i) {
        REOBJECT reo = {};
        reo.cbStruct = sizeof reo;
        // With this flag no interface pointers are returned, so there is nothing to release for
        // each object.
        REQUIRE(ole->GetObject(i, &reo, REO_GETOBJ_NO_INTERFACES) == S_OK);
        CHECK(reo.cp == expected[i]);
    }
    ole->Release();
    // "hi", "gone" and "red" around them, each picture one character.
    CHECK(f.chat.GetTextLength() == 12);
    // The run's format does not cover its picture: the red run starts after it.
    CHECK(f.FormatOf(9, 12).crTextColor == 255);

    // Paints what is still pending, so that the capture shows the pictures.
    f.chat.UpdateWindow();
    CPixels shown;
    REQUIRE(CaptureClient(f.chat.m_hWnd, shown));
    SavePng(shown, TestOutputPath("chat-emoticons"));
    // True when more than 100 pixels have exactly this colour; one 20 by 16 picture has 320 of
    // them, the blue one 252.
    CHECK(shown.CountOtherThan(CRect(0, 0, shown.width, shown.height), kRed) < shown.width * shown.height - 100);
    CHECK(shown.CountOtherThan(CRect(0, 0, shown.width, shown.height), kBlue) < shown.width * shown.height - 100);
}

namespace {
// The control's client site, counting the references taken on it: every
// one comes back once nothing holds the site, nor a picture made on it.
class CCountingSite final : public IOleClientSite {
public:
    explicit CCountingSite(IOleClientSite* real) : m_real(real) {}
    // Starts at 0 because the site is a member of the failing interface and is not kept alive by
    // its count. Release only counts down and deletes nothing, so a test can read the balance
    // afterwards.
    ULONG refs = 0;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) noexcept override
    {
        if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IOleClientSite)) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        *ppv = this;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() noexcept override { return ++refs; }
    ULONG STDMETHODCALLTYPE Release() noexcept override { return --refs; }
    // The remaining calls go to the control's real site, so a picture made on this one gets the
    // answers it would normally get.
    HRESULT STDMETHODCALLTYPE SaveObject() noexcept override { return m_real->SaveObject(); }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD assign, DWORD which, IMoniker** moniker) noexcept override
    {
        return m_real->GetMoniker(assign, which, moniker);
    }
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** container) noexcept override { return m_real->GetContainer(container); }
    HRESULT STDMETHODCALLTYPE ShowObject() noexcept override { return m_real->ShowObject(); }
    HRESULT STDMETHODCALLTYPE OnShowWindow(WINBOOL show) noexcept override { return m_real->OnShowWindow(show); }
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() noexcept override { return m_real->RequestNewObjectLayout(); }

private:
    // Borrowed, not counted: the test holds the reference and releases it when it has finished
    // with this object.
    IOleClientSite* m_real;
};

// The control's own OLE interface, with one of its calls failing; the
// client site it hands out is a counting one.
class CFailingRichEditOle final : public IRichEditOle {
public:
    enum Step { FAIL_CLIENT_SITE, FAIL_INSERT };
    CFailingRichEditOle(IRichEditOle* real, IOleClientSite* realSite, Step step) : site(realSite), m_real(real), m_step(step) {}
    // The 1 stands for the test's own hold on this stack object. A balanced append brings the
    // count back to 1.
    ULONG refs = 1;
    CCountingSite site;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) noexcept override
    {
        if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IRichEditOle)) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        *ppv = this;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() noexcept override { return ++refs; }
    ULONG STDMETHODCALLTYPE Release() noexcept override { return --refs; }
    HRESULT STDMETHODCALLTYPE GetClientSite(LPOLECLIENTSITE* site) noexcept override
    {
        // Fails before the site is handed out, so its count stays 0 in this step.
        if (m_step == FAIL_CLIENT_SITE)
            return E_OUTOFMEMORY;
        *site = &this->site;
        // The caller receives a reference of its own and has to release it; the test checks this
        // through site.refs.
        this->site.AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE InsertObject(REOBJECT* reo) noexcept override
    {
        // A simulated failure never reaches the real control, so its object count stays at 0,
        // although the picture has already been made by then.
        return m_step == FAIL_INSERT ? E_FAIL : m_real->InsertObject(reo);
    }
    LONG STDMETHODCALLTYPE GetObjectCount() noexcept override { return m_real->GetObjectCount(); }
    LONG STDMETHODCALLTYPE GetLinkCount() noexcept override { return m_real->GetLinkCount(); }
    HRESULT STDMETHODCALLTYPE GetObject(LONG i, REOBJECT* reo, DWORD flags) noexcept override { return m_real->GetObject(i, reo, flags); }
    HRESULT STDMETHODCALLTYPE ConvertObject(LONG, REFCLSID, LPCSTR) noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ActivateAs(REFCLSID, REFCLSID) noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetHostNames(LPCSTR, LPCSTR) noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetLinkAvailable(LONG, WINBOOL) noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetDvaspect(LONG, DWORD) noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE HandsOffStorage(LONG) noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SaveCompleted(LONG, LPSTORAGE) noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InPlaceDeactivate() noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(WINBOOL) noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetClipboardData(CHARRANGE*, DWORD, LPDATAOBJECT*) noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ImportDataObject(LPDATAOBJECT, CLIPFORMAT, HGLOBAL) noexcept override { return E_NOTIMPL; }

private:
    IRichEditOle* m_real;
    Step m_step;
};

// A chat control that answers EM_GETOLEINTERFACE with the failing interface.
class COleFailingChat : public CChatRichEdit {
public:
    // While null, the control behaves as usual. The fixture's set-up therefore runs on the real
    // interface, and a test can switch the failure on and off.
    IRichEditOle* failing = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == EM_GETOLEINTERFACE && failing) {
            // The receiver of the message releases the pointer it gets, so a reference is added
            // for it.
            failing->AddRef();
            *reinterpret_cast<IRichEditOle**>(lParam) = failing;
            return TRUE;
        }
        return CChatRichEdit::WindowProc(message, wParam, lParam);
    }
};
} // namespace

TEST_CASE("a failing OLE step skips its picture: the rest of the line comes, nothing taken is kept")
{
    CFaces faces;
    for (CFailingRichEditOle::Step step : {CFailingRichEditOle::FAIL_CLIENT_SITE, CFailingRichEditOle::FAIL_INSERT}) {
        CAPTURE(step);
        CChatFixture<COleFailingChat> f(faces.folder.Path());
        // Taken before the failing interface is installed, so this is the control's real one.
        IRichEditOle* real = f.chat.GetIRichEditOle();
        REQUIRE(real);
        IOleClientSite* realSite = nullptr;
        REQUIRE(real->GetClientSite(&realSite) == S_OK);
        // Declared after the fixture and so destroyed before it. The control's pointer to it must
        // be set back to null before the block ends.
        CFailingRichEditOle failing(real, realSite, step);
        f.chat.failing = &failing;

        f.chat.AppendMarkup("a<z=12>b<c=255>c");
        CHECK(f.Text() == "abc");
        CHECK(f.ObjectCount() == 0);
        CHECK(f.FormatOf(2, 3).crTextColor == 255);
        // Back to the test's own reference: each one the append took was released, on the failing
        // path too.
        CHECK(failing.refs == 1);
        CHECK(failing.site.refs == 0);

        // A picture made before the failing call is released with its copy of the bitmap.
        AfxDeleteTempMaps();
        // Counted after the first append, when the control has already drawn on whatever it caches
        // for these formats. One bitmap lost per append would raise the count by 50 in the loop.
        const int before = CountGdiObjects();
        for (int i = 0; i < 50; ++i)
            f.chat.AppendMarkup("<z=12>x");
        CHECK(CountGdiObjects() == before);
        // The 3 characters of "abc" and 50 times "x"; a picture would have added one more each
        // time.
        CHECK(f.chat.GetTextLength() == 53);

        // The control stays usable.
        f.chat.failing = nullptr;
        f.chat.AppendMarkup("<z=12>ok");
        CHECK(f.ObjectCount() == 1);
        realSite->Release();
        real->Release();
    }
}

TEST_CASE("a bad bitmap or interface is refused before anything is taken")
{
    CFaces faces;
    CChatFixture<> f(faces.folder.Path());
    IRichEditOle* ole = f.chat.GetIRichEditOle();
    REQUIRE(ole);
    // Loaded at the file's own size; the handle belongs to the test until it deletes it below.
    HBITMAP bitmap = static_cast<HBITMAP>(LoadImageA(nullptr, (faces.folder.Path() + "12.bmp").c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    REQUIRE(bitmap);
    CHECK(CBitmapDataObject::InsertBitmap(nullptr, bitmap) == E_INVALIDARG);
    CHECK(CBitmapDataObject::InsertBitmap(ole, nullptr) == E_INVALIDARG);
    CHECK(ole->GetObjectCount() == 0);
    CHECK(CBitmapDataObject::InsertBitmap(ole, bitmap) == S_OK);
    CHECK(ole->GetObjectCount() == 1);
    // The picture keeps its own copy: the bitmap can go at once.
    CHECK(DeleteObject(bitmap));
    ole->Release();
}

TEST_CASE("an emoticon path beyond the path limit inserts nothing, though a cut path would name a picture")
{
    CFixtureFolder folder("rilo-chat-long");
    // A folder of 255 characters: "<folder>1.bmp" is 260, one too many.
    const size_t base = folder.Path().size();
    // Keeps the subtraction below from wrapping round, as size_t is unsigned, and leaves room for
    // a folder name of at least 55 characters.
    REQUIRE(base < 200);
    // The name fills up what the base and the trailing backslash leave: with a base of 60, 194
    // letters give 60 + 194 + 1 = 255.
    const std::string longFolder = folder.AddFolder(std::string(255 - base - 1, 'd'));
    REQUIRE(longFolder.size() == 255);
    // A decoy at exactly the place a cut path would name: 255 + 4 = 259 characters, the full path
    // without its last "p". Add puts the base folder in front itself, hence the substr.
    const std::string cut = folder.Add(longFolder.substr(base) + "1.bm", 8, 8, kRed);
    REQUIRE(cut.size() == CHAT_PATH_MAX);
    // Without the decoy on disk, finding no picture below would prove nothing.
    REQUIRE(PathExists(cut.c_str(), FALSE));

    CChatFixture<> f(longFolder);
    f.chat.AppendMarkup("<z=1>after");
    CHECK(f.ObjectCount() == 0);
    CHECK(f.Text() == "after");
}

TEST_CASE("on this NT-family system every append ends scrolled to the bottom")
{
    DWORD flags = 0;
    REQUIRE(GetOSFlags(&flags));
    REQUIRE(flags >= OS_NT4);
    // A low pane, so that the lines soon overflow it and scrolling matters.
    CChatFixture<> f("", 300, 120);
    for (int i = 0; i < 200; ++i) {
        CString line;
        line.Format("<c=%d>line %d\r\n", i, i);
        f.chat.AppendMarkup(line);
        // Checks after 50, 100, 150 and 200 lines.
        if (i % 50 != 49)
            continue;
        // The last text line is inside the client area.
        const int last = f.chat.GetLineCount() - 2;
        // Each append ends in a line break, so the control's final line is empty and the last one
        // with text is the count less 2: after 50 appends, 51 lines and index 49. The message
        // gives the position of its first character.
        const LRESULT start = f.chat.SendMessage(EM_LINEINDEX, static_cast<WPARAM>(last));
        POINTL at = {};
        // This form of the message takes the point to fill in wParam and the character position in
        // lParam; the result is in client coordinates, negative above the top edge.
        f.chat.SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), start);
        CRect client;
        f.chat.GetClientRect(&client);
        CAPTURE(i);
        CHECK(at.y >= 0);
        CHECK(at.y < client.bottom);
        // With 12-pixel text about ten lines fit into 120 pixels, so a view at the bottom starts
        // well within 20 lines of the newest.
        CHECK(f.chat.GetFirstVisibleLine() > i - 20);
    }
}

TEST_CASE("a thousand chat lines with emoticons, appended and then cleared, leak no GDI object")
{
    CFaces faces;
    CChatFixture<> f(faces.folder.Path());
    const char line[] = "<c=255>line<z=12>x<e=b,z=123>y\r\n";
    // One line is appended and cleared before the baseline is counted; otherwise these cached
    // fonts would look like a leak at the end.
    f.chat.AppendMarkup(line); // fonts the control caches for these formats
    PumpPending(1000);
    f.Clear();
    PumpPending(1000);
    AfxDeleteTempMaps();
    const int before = CountGdiObjects();

    const int lines = 1000;
    for (int i = 0; i < lines; ++i)
        f.chat.AppendMarkup(line);
    // Each line carries two pictures, 12 before "x" and 123 before "y".
    CHECK(f.ObjectCount() == 2 * lines);
    // Each picture holds its own copy; the bitmap loaded for it is gone.
    const int held = CountGdiObjects() - before;
    MESSAGE("GDI objects held by ", 2 * lines, " pictures: ", held);
    // At most one object per picture. Had the loaded bitmaps stayed as well, the count would be
    // nearer 4000.
    CHECK(held <= 2 * lines);

    f.Clear();
    PumpPending(2000);
    AfxDeleteTempMaps();
    CHECK(f.ObjectCount() == 0);
    // Exact equality with the emptied control of the start: clearing the text must free the copy
    // held by each of the 2000 pictures.
    CHECK(CountGdiObjects() == before);
}
