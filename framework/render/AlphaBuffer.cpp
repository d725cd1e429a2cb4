/*
 * Lets GDI drawing land on a target with alpha. AlphaBuffer redirects drawing for its lifetime
 * into a reusable 32-bit scratch DIB kept by AlphaScratch and sets every pixel's alpha byte
 * beforehand. In its destructor it turns the alpha bytes into coverage and blends the buffer onto
 * the target at a constant alpha. DibAlphaKeeper copies the alpha bytes of a rectangle of a 32-bit
 * DIB section in its constructor and writes them back in its destructor.
 */
#include "render/AlphaBuffer.h"

#include <algorithm>
#include <new>

#include "render/GdiHandles.h"

namespace WUI {

bool AlphaScratch::Ensure(HDC compatible, int width, int height)
{
    // The scratch only grows: a request within the current size reuses it, and a larger one takes
    // the maximum of each dimension, so 200×50 after 100×80 gives 200×80.
    if (m_dc && width <= m_w && height <= m_h) return true;
    int w = std::max(width, m_w), h = std::max(height, m_h);
    Free();
    void* bits = nullptr;
    m_dib = CreateDib32(w, h, &bits);
    m_dc = m_dib ? CreateCompatibleDC(compatible) : nullptr;
    // Any failure leaves the scratch empty, so a later call starts again from nothing.
    if (!m_dc) {
        Free();
        return false;
    }
    m_bits = static_cast<DWORD*>(bits);
    m_w = w;
    m_h = h;
    m_oldDib = ::SelectObject(m_dc, m_dib);
    SetBkMode(m_dc, TRANSPARENT);
    return true;
}

void AlphaScratch::Free()
{
    if (m_dc) {
        ::SelectObject(m_dc, m_oldDib);
        DeleteDC(m_dc);
    }
    if (m_dib) DeleteObject(m_dib);
    m_dc = nullptr;
    m_dib = nullptr;
    m_oldDib = nullptr;
    m_bits = nullptr;
    m_w = m_h = 0;
}

template <class F>
void AlphaBuffer::ForEachPixel(F f)
{
    int w = m_rect.right - m_rect.left, h = m_rect.bottom - m_rect.top;
    for (int y = 0; y < h; ++y) {
        DWORD* row = m_scratch.Bits() + size_t(y) * m_scratch.Stride();
        for (int x = 0; x < w; ++x) f(row[x]);
    }
}

AlphaBuffer::AlphaBuffer(AlphaScratch& scratch, HDC target, const RECT& rect, BYTE alpha, bool copyBackground,
                         Finish finish)
    : m_scratch(scratch), m_target(target), m_alpha(alpha), m_finish(finish)
{
    RECT clip{};
    int kind = ::GetClipBox(target, &clip);
    // Returns before m_dc is assigned, and the destructor does nothing for a null m_dc.
    if (kind == NULLREGION || kind == ERROR) return;
    if (!IntersectRect(&m_rect, &rect, &clip)) return;
    int w = m_rect.right - m_rect.left, h = m_rect.bottom - m_rect.top;
    if (!scratch.Ensure(target, w, h)) return;
    m_dc = scratch.DC();
    // Target coordinates are kept: the rectangle's corner maps to the buffer's (0, 0).
    SetViewportOrgEx(m_dc, -m_rect.left, -m_rect.top, nullptr);
    // Pattern brushes keep to the target's pixel grid, not to the buffer's corner.
    POINT org{}, brushOrg{};
    GetViewportOrgEx(target, &org);
    GetBrushOrgEx(target, &brushOrg);
    // Example: with the target's viewport and brush origins at (0, 0) and the rectangle at left
    // 13, the buffer's brush origin becomes -13, so a pattern repeats on the same target pixels.
    SetBrushOrgEx(m_dc, brushOrg.x - (m_rect.left + org.x), brushOrg.y - (m_rect.top + org.y), nullptr);
    // The target's pen, brush and font move into the buffer so drawing there looks as it would on
    // the target; the target holds stock objects until the destructor gives them back.
    m_takenPen = ::SelectObject(target, GetStockObject(BLACK_PEN));
    m_takenBrush = ::SelectObject(target, GetStockObject(BLACK_BRUSH));
    m_takenFont = ::SelectObject(target, GetStockObject(DEFAULT_GUI_FONT));
    ::SelectObject(m_dc, m_takenPen);
    ::SelectObject(m_dc, m_takenBrush);
    ::SelectObject(m_dc, m_takenFont);
    ::SetTextColor(m_dc, ::GetTextColor(target));
    if (copyBackground) ::BitBlt(m_dc, m_rect.left, m_rect.top, w, h, target, m_rect.left, m_rect.top, SRCCOPY);
    // Pending GDI drawing is flushed before the bits are read or written directly.
    GdiFlush();
    // Every pixel starts at alpha 0xFF, which the destructor reads as untouched.
    ForEachPixel([](DWORD& p) { p |= 0xFF000000u; });
}

AlphaBuffer::~AlphaBuffer()
{
    if (!m_dc) return;
    int w = m_rect.right - m_rect.left, h = m_rect.bottom - m_rect.top;
    GdiFlush();
    // With DrawnPixels a pixel still at alpha 0xFF becomes fully clear, and one whose alpha byte
    // was zeroed since the constructor counts as drawn and turns opaque; otherwise the whole
    // rectangle turns opaque.
    if (m_finish == Finish::DrawnPixels) ForEachPixel([](DWORD& p) { p = (p & 0xFF000000u) ? 0 : (p | 0xFF000000u); });
    else ForEachPixel([](DWORD& p) { p |= 0xFF000000u; });
    SetViewportOrgEx(m_dc, 0, 0, nullptr);
    // m_alpha scales the whole buffer on top of each pixel's own alpha.
    BLENDFUNCTION bf{AC_SRC_OVER, 0, m_alpha, AC_SRC_ALPHA};
    ::GdiAlphaBlend(m_target, m_rect.left, m_rect.top, w, h, m_dc, 0, 0, w, h, bf);
    ::SelectObject(m_dc, GetStockObject(BLACK_PEN));
    ::SelectObject(m_dc, GetStockObject(BLACK_BRUSH));
    ::SelectObject(m_dc, GetStockObject(DEFAULT_GUI_FONT));
    ::SelectObject(m_target, m_takenPen);
    ::SelectObject(m_target, m_takenBrush);
    ::SelectObject(m_target, m_takenFont);
}

namespace {
// Shared by all keepers on the UI thread; larger rectangles use the heap.
BYTE g_alphaStore[65536];
}  // namespace

DibAlphaKeeper::DibAlphaKeeper(HDC dc, const RECT& rect)
{
    HGDIOBJ bmp = ::GetCurrentObject(dc, OBJ_BITMAP);
    DIBSECTION ds{};
    if (!bmp || ::GetObjectW(bmp, sizeof(ds), &ds) != sizeof(ds) || ds.dsBm.bmBitsPixel != 32 || !ds.dsBm.bmBits)
        return;
    POINT org{};
    GetViewportOrgEx(dc, &org);
    RECT rc = rect;
    // The rectangle is taken as inclusive of its right and bottom edges; the viewport offset then
    // moves it into bitmap coordinates, and the intersection keeps it within the bitmap.
    rc.right += 1;
    rc.bottom += 1;
    OffsetRect(&rc, org.x, org.y);
    // bmHeight is negative for a top-down DIB, hence the abs.
    RECT bounds{0, 0, ds.dsBm.bmWidth, std::abs(ds.dsBm.bmHeight)};
    if (!IntersectRect(&rc, &rc, &bounds)) return;
    m_w = rc.right - rc.left;
    m_h = rc.bottom - rc.top;
    m_stride = ds.dsBm.bmWidthBytes;
    m_pixels = static_cast<BYTE*>(ds.dsBm.bmBits) + ptrdiff_t(rc.top) * m_stride + rc.left * 4;
    size_t n = size_t(m_w) * m_h;
    // One byte is saved per pixel: up to 65536 pixels fit the static store, and larger rectangles
    // use the heap.
    if (n <= sizeof(g_alphaStore)) {
        m_saved = g_alphaStore;
    } else {
        m_saved = new (std::nothrow) BYTE[n];
        m_heap = true;
        // Without memory m_pixels is cleared, so the destructor restores nothing.
        if (!m_saved) {
            m_pixels = nullptr;
            return;
        }
    }
    GdiFlush();
    BYTE* out = m_saved;
    for (int y = 0; y < m_h; ++y) {
        // The +3 picks the alpha byte of each 4-byte pixel.
        const BYTE* row = m_pixels + ptrdiff_t(y) * m_stride + 3;
        for (int x = 0; x < m_w; ++x) *out++ = row[x * 4];
    }
}

DibAlphaKeeper::~DibAlphaKeeper()
{
    if (!m_pixels) return;
    GdiFlush();
    const BYTE* in = m_saved;
    for (int y = 0; y < m_h; ++y) {
        BYTE* row = m_pixels + ptrdiff_t(y) * m_stride + 3;
        for (int x = 0; x < m_w; ++x) row[x * 4] = *in++;
    }
    if (m_heap) delete[] m_saved;
}

}  // namespace WUI
