/*
 * Builds and tears down MemDC. The constructors make a DC compatible with the given one.
 * SelectBitmap records in m_hOldObj the first object it displaces. Destroy selects that object
 * back before deleting the DC and any owned bitmap, so the bitmap is no longer in a DC when it is
 * deleted.
 */
#include "base/WinHandles.h"

namespace WUI {

MemDC::MemDC(HDC dc, HBITMAP bitmap) : m_hDC(::CreateCompatibleDC(dc)), m_bValid(m_hDC != nullptr)
{
    if (m_hDC && bitmap) SelectBitmap(bitmap);
}

MemDC::MemDC(HDC dc, const RECT& rect) : m_hDC(::CreateCompatibleDC(dc))
{
    if (!m_hDC) return;
    // The bitmap takes the rectangle's size, e.g. (100,50)-(300,150) gives 200x100.
    m_ownedBitmap = ::CreateCompatibleBitmap(dc, rect.right - rect.left, rect.bottom - rect.top);
    if (!m_ownedBitmap) return;
    // The viewport is then moved by -left,-top, so drawing at (100,50) lands on the bitmap's pixel
    // (0, 0).
    m_hOldObj = ::SelectObject(m_hDC, m_ownedBitmap);
    ::SetViewportOrgEx(m_hDC, -rect.left, -rect.top, nullptr);
    m_bValid = true;
}

HGDIOBJ MemDC::SelectBitmap(HBITMAP bitmap)
{
    if (!m_hDC) return nullptr;
    if (!bitmap) {
        if (!m_hOldObj) return nullptr;
        HGDIOBJ taken = ::SelectObject(m_hDC, m_hOldObj);
        m_hOldObj = nullptr;
        return taken;
    }
    HGDIOBJ previous = ::SelectObject(m_hDC, bitmap);
    // Only the first displaced object is kept, so later selections never lose the DC's original
    // object.
    if (!m_hOldObj) m_hOldObj = previous;
    ::SetViewportOrgEx(m_hDC, 0, 0, nullptr);
    return previous;
}

void MemDC::Destroy()
{
    if (m_hDC) {
        // The original object goes back before DeleteDC.
        if (m_hOldObj) ::SelectObject(m_hDC, m_hOldObj);
        ::DeleteDC(m_hDC);
    }
    if (m_ownedBitmap) ::DeleteObject(m_ownedBitmap);
    m_hDC = nullptr;
    m_hOldObj = nullptr;
    m_ownedBitmap = nullptr;
    m_bValid = false;
}

}  // namespace WUI
