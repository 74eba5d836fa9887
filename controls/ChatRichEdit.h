// CChatRichEdit: the read-only chat view. It renders lines of the chat mark-up
// (ChatMarkup.h) at its end: runs with the formats their tags ask for,
// emoticons as embedded static pictures, link runs remembered with their
// targets, and the view kept at the newest line. Rich Edit 2.0, UI thread only.
// Windows wants OLE initialised on the thread (OleInitialize) for pictures;
// a picture that cannot be embedded is skipped and its line still shown.
#pragma once

#include "afx/AfxGdiObject.h"
#include "afx/AfxMap.h"
#include "afx/AfxRichEditCtrl.h"
#include "afx/AfxString.h"

#include "controls/ChatMarkup.h"

// The format of one run as its tag describes it.
struct LinkFormat {
    CHARFORMATA cf;
    char target[CHAT_TARGET_MAX + 1]; // "l=", NUL-terminated; empty when the tag has none
    int withSign;                     // "e=" letter 'p'
};

class CChatRichEdit : public CRichEditCtrl {
    DECLARE_DYNAMIC(CChatRichEdit)
public:
    CChatRichEdit();
    ~CChatRichEdit() override;

    // EM_AUTOURLDETECT with the flag; the control's answer.
    virtual LRESULT EnableAutoUrlDetect(BOOL bEnable);
    // A "RichEdit20A" window without text; FALSE when Rich Edit cannot be loaded.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;

    void SetMaxFontSize(int twips) { m_maxFontSize = twips; }
    void SetEmoticonFolder(LPCSTR folder) { m_emoticonFolder = folder; }
    // While links are off the "e=" letter 'l' is ignored.
    void EnableLinks(BOOL bEnable) { m_linksEnabled = bEnable; }
    // The Song typeface, 12 pixels, GB2312, as the default character format.
    void SetDefaultFont();

    // Renders one line of mark-up at the end and scrolls to it.
    void AppendMarkup(const CString& text);

    // The target of the link run whose text is exactly linkText, with its
    // sign flag through withSign; empty, and *withSign untouched, when no link
    // run has that text.
    CString GetLinkTarget(LPCSTR linkText, int* withSign) const;

protected:
    void AppendRun(LPCSTR line, const ChatRun& run);
    void ParseTag(LPCSTR tag, int length, LinkFormat& format);
    // Nothing is inserted for a missing or unreadable file, a path too long,
    // or a failing OLE step.
    void InsertEmoticon(int n);

private:
    int m_maxFontSize = 2000; // twips; every "s=" is cut to it
    CFont m_font;
    CString m_emoticonFolder; // ends in a backslash
    BOOL m_linksEnabled = TRUE;
    CMap<CString, LPCSTR, LinkFormat, LinkFormat&> m_linkMap; // by the exact text of each link run
};
