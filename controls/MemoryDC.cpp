/*
 * Redirects drawing to a bitmap that is copied back on destruction, so the target DC must outlive
 * the object.
 */
#include "controls/MemoryDC.h"

CMemoryDC::CMemoryDC(CDC* pDC, const RECT& rect) : m_pDC(pDC), m_rect(rect), m_bMemDC(!pDC->IsPrinting())
{
    if (!m_bMemDC) {
        m_bPrinting = pDC->m_bPrinting;
        m_hDC = pDC->m_hDC;
        m_hAttribDC = pDC->m_hAttribDC;
        return;
    }
    if (Create(pDC->m_hDC, m_rect.Width(), m_rect.Height()))
        SetWindowOrg(m_rect.left, m_rect.top);
}

CMemoryDC::~CMemoryDC()
{
    if (!m_bMemDC) {
        // These handles are borrowed from the printing target; cleared, they are not deleted by
        // CDC's destructor.
        m_hDC = m_hAttribDC = nullptr;
        return;
    }
    if (IsValid())
        m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top, SRCCOPY);
}
