/*
 * Renders chat mark-up at the end of a Rich Edit control. AppendMarkup takes runs from
 * ChatMarkup::NextRun and passes them to AppendRun, which builds a character format, lets ParseTag
 * adjust it, inserts the text and then formats what it inserted. An emoticon goes in during tag
 * parsing, so it stands before the text of its run. Link runs are stored in m_linkMap under their
 * text, which is where GetLinkTarget later finds them. Both insertions work through the control's
 * selection, so they move it.
 */
#include "controls/ChatRichEdit.h"

#include "controls/BitmapDataObject.h"
#include "controls/RichEditLibrary.h"
#include "foundation/Helpers.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CChatRichEdit, CRichEditCtrl)

namespace {
// What every run sets; the effects start all on except those a tag may ask
// for and automatic colour (only masked bits take effect).
const DWORD kRunMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_LINK | CFM_CHARSET | CFM_FACE | CFM_COLOR | CFM_SIZE;
// Automatic colour has to be off, or the control would ignore the text colour of the format.
const DWORD kRunEffects = ~static_cast<DWORD>(CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE | CFE_LINK | CFE_AUTOCOLOR);
static_assert(kRunMask == 0xE8000027 && kRunEffects == 0xBFFFFFD8, "the run format other clients' lines are shown with");

DWORD RichEditEffects(UINT chatEffects)
{
    DWORD effects = 0;
    if (chatEffects & CHAT_EFFECT_UNDERLINE)
        effects |= CFE_UNDERLINE;
    if (chatEffects & CHAT_EFFECT_BOLD)
        effects |= CFE_BOLD;
    if (chatEffects & CHAT_EFFECT_ITALIC)
        effects |= CFE_ITALIC;
    if (chatEffects & CHAT_EFFECT_LINK)
        effects |= CFE_LINK;
    return effects;
}
} // namespace

CChatRichEdit::CChatRichEdit() { m_linkMap.InitHashTable(17); }

CChatRichEdit::~CChatRichEdit() { m_linkMap.RemoveAll(); }

LRESULT CChatRichEdit::EnableAutoUrlDetect(BOOL bEnable) { return SendMessage(EM_AUTOURLDETECT, bEnable); }

BOOL CChatRichEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // Loading the library registers the "RichEdit20A" window class, so it must come before the
    // window is created.
    if (!InitRichEdit20())
        return FALSE;
    return CWnd::Create("RichEdit20A", nullptr, dwStyle, rect, pParentWnd, nID);
}

void CChatRichEdit::SetDefaultFont()
{
    CFont font;
    if (!font.CreateFont(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_STROKE_PRECIS, CLIP_STROKE_PRECIS,
            DRAFT_QUALITY, VARIABLE_PITCH, CHAT_DEFAULT_FACE))
        return;
    // The control gets the new font before the old one is deleted, so it never refers to a deleted
    // font. Detaching then keeps the handle alive past the local object. If creation fails, the
    // previous font stays.
    SetFont(&font, TRUE);
    m_font.DeleteObject();
    m_font.Attach(font.Detach());
}

void CChatRichEdit::AppendMarkup(const CString& text)
{
    // Counted before anything is inserted, because the older systems scroll by the difference:
    // from 40 to 43 lines is 3 down.
    const int before = GetLineCount();
    int position = 0;
    ChatRun run;
    while (ChatMarkup::NextRun(text, text.GetLength(), position, run))
        AppendRun(text, run);
    const int after = GetLineCount();
    DWORD flags = 0;
    GetOSFlags(&flags);
    if (flags < OS_NT4)
        LineScroll(after - before);
    else
        SendMessage(WM_VSCROLL, SB_BOTTOM);
}

void CChatRichEdit::AppendRun(LPCSTR line, const ChatRun& run)
{
    if (run.length <= 0)
        return;
    LinkFormat format;
    // Clears target and withSign too, as the whole structure may go into m_linkMap.
    std::memset(&format, 0, sizeof format);
    format.cf.cbSize = sizeof format.cf;
    // A run without a tag keeps the control's default height, colour and face. The call also fills
    // the mask and effects, so both are set after it.
    GetDefaultCharFormat(format.cf);
    format.cf.dwMask = kRunMask;
    format.cf.dwEffects = kRunEffects;
    format.cf.bCharSet = GB2312_CHARSET;
    // Must precede the text insertion, since it may put a picture at the end of the control.
    if (run.tagLength > 0)
        ParseTag(line + run.start, run.tagLength, format);
    // The text is empty for a run that is only a tag, such as "<z=5>"; its picture has been
    // inserted all the same.
    const CString text(line + run.start + run.tagLength, run.length - run.tagLength);

    SetSel(-1, -1);
    // Remembers where the text will begin, so that afterwards exactly the inserted part can be
    // selected and formatted.
    CHARRANGE start = {};
    GetSel(start);
    ReplaceSel(text, FALSE);
    // A later link with the same text replaces the earlier entry, so a lookup gives the newest
    // target.
    if (format.cf.dwEffects & CFE_LINK)
        m_linkMap.SetAt(text, format);
    SetSel(start.cpMin, -1);
    SetSelectionCharFormat(format.cf);
    // Hides the highlight of the run just selected for formatting, without changing the control's
    // style.
    HideSelection(TRUE, FALSE);
}

void CChatRichEdit::ParseTag(LPCSTR tag, int length, LinkFormat& format)
{
    ChatTagFormat tagFormat;
    ChatMarkup::ParseTag(tag, length, m_maxFontSize, m_linksEnabled, tagFormat);
    format.cf.yHeight = tagFormat.height;
    format.cf.crTextColor = tagFormat.colour;
    format.withSign = tagFormat.withSign;
    static_assert(sizeof format.cf.szFaceName == sizeof tagFormat.face, "face sizes");
    std::memcpy(format.cf.szFaceName, tagFormat.face, sizeof tagFormat.face);
    std::memcpy(format.target, tagFormat.target, sizeof tagFormat.target);
    // Adds to the bits already set in kRunEffects; the four that a tag can ask for start cleared.
    format.cf.dwEffects |= RichEditEffects(tagFormat.effects);
    if (tagFormat.hasEmoticon)
        InsertEmoticon(tagFormat.emoticon);
}

void CChatRichEdit::InsertEmoticon(int n)
{
    CString path;
    if (!ChatMarkup::EmoticonPath(m_emoticonFolder, n, path) || !PathExists(path, FALSE))
        return;
    HBITMAP bitmap = static_cast<HBITMAP>(::LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    if (!bitmap)
        return;
    if (IRichEditOle* ole = GetIRichEditOle()) {
        // InsertBitmap replaces the selection, so it is first collapsed at the end of the text.
        SetSel(-1, -1);
        // The result is dropped on purpose: without its picture the run's text still goes in.
        CBitmapDataObject::InsertBitmap(ole, bitmap);
        ole->Release();
    }
    // The picture renders from copies of its own.
    ::DeleteObject(bitmap);
}

CString CChatRichEdit::GetLinkTarget(LPCSTR linkText, int* withSign) const
{
    LinkFormat format;
    if (!linkText || !m_linkMap.Lookup(linkText, format))
        return CString();
    if (withSign)
        *withSign = format.withSign;
    return CString(format.target);
}
