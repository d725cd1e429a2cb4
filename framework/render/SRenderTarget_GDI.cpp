/*
 * Implements a render target that draws with GDI into the bitmap selected in its own memory DC,
 * keeping that bitmap's alpha channel meaningful. Shape, text and fill calls either draw on m_dc
 * directly, go through an AlphaBuffer built on m_scratch with the alpha of the pen, brush, text
 * colour or given colour, or wrap the GDI call in a DibAlphaKeeper over the touched rectangle. A
 * cached clip box and origin (filled by SimpleClip) let opaque solid fills and composed
 * nine-patches write pixel rows straight into the surface when the transform is identity. Every
 * call that changes clip, origin, transform, surface or lends the DC calls ForgetClip so the cache
 * is read again. Nine-patch results can be composed once per key into the bitmap's own cache and
 * reused.
 */
#include "render/SRenderTarget_GDI.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "base/WinHandles.h"
#include "render/AlphaBuffer.h"
#include "render/SRegion_GDI.h"

namespace WUI {
namespace {

// Zero-width, zero-height and inverted rectangles all count as empty, e.g. {5, 0, 5, 10}.
bool IsEmptyRect(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

// Exact float comparison: only the exact identity counts, so the fast pixel paths are taken only
// then.
bool IsIdentity(const XFORM& x)
{
    return x.eM11 == 1 && x.eM12 == 0 && x.eM21 == 0 && x.eM22 == 1 && x.eDx == 0 && x.eDy == 0;
}

// One axis of a nine-patch: destination and source edges of three spans.
struct PatchAxis {
    // Destination edges; span i runs from d[i] to d[i+1].
    int d[4];
    // Source edges, paired with d span by span.
    int s[4];
};

// False when the source margins do not fit. A destination narrower than both
// margins keeps the left (top) span, or the right (bottom) one, or drops the middle.
bool MakeAxis(int dLo, int dHi, int sLo, int sHi, int mLo, int mHi, PatchAxis* a)
{
    a->s[0] = sLo;
    a->s[1] = sLo + mLo;
    a->s[2] = sHi - mHi;
    a->s[3] = sHi;
    // Margins that overlap or are negative fail: source 0..10 with margins 6 and 6 gives s = {0,
    // 6, 4, 10}, so false.
    if (a->s[1] < a->s[0] || a->s[2] < a->s[1] || a->s[3] < a->s[2]) return false;
    a->d[0] = dLo;
    a->d[1] = dLo + mLo;
    a->d[2] = dHi - mHi;
    a->d[3] = dHi;
    // Destination width; when it holds both margins the three spans are used as set above.
    int w = dHi - dLo;
    if (w >= mLo + mHi) return true;
    // Traced with dLo 0, dHi 4, mLo 6: d becomes {0, 4, 4, 4} and s {sLo, sLo+4, sLo+4, sLo+4}, so
    // only the leftmost four source pixels show, at 1:1. A negative width is clamped to 0.
    if (mLo >= w) {
        // Only the first span, shown at its natural size.
        a->d[1] = a->d[2] = dHi;
        a->s[1] = a->s[2] = a->s[3] = sLo + std::max(w, 0);
    } else if (mHi >= w) {
        a->d[1] = a->d[2] = dLo;
        a->s[0] = a->s[1] = a->s[2] = sHi - w;
    } else {
        a->d[2] = a->d[1];
        a->s[2] = sHi - (w - mLo);
    }
    return true;
}

// The arc's end points: on the ellipse inscribed in rect, angles in degrees.
void ArcPoints(const RECT& rc, float start, float sweep, POINT* p1, POINT* p2)
{
    // Degrees to radians.
    const float toRad = 3.1415925f / 180.0f;
    // Centre and radii by integer division, e.g. rect 0..11 gives cx 5 and rx 5.
    int cx = (rc.left + rc.right) / 2, cy = (rc.top + rc.bottom) / 2;
    int rx = cx - rc.left, ry = cy - rc.top;
    // int() truncates toward zero, so the points lie only near the ellipse; GDI uses them only
    // through the radial lines from the centre.
    p1->x = cx + int(rx * std::cos(start * toRad));
    p1->y = cy + int(ry * std::sin(start * toRad));
    p2->x = cx + int(rx * std::cos((start + sweep) * toRad));
    p2->y = cy + int(ry * std::sin((start + sweep) * toRad));
}

// Angles grow downwards on the screen, and GDI draws arcs the other way
// unless told: the sweep's sign picks the direction for one call.
class ArcDirection {
public:
    // SetArcDirection returns the previous direction, or 0 on failure; a negative sweep draws
    // counterclockwise.
    ArcDirection(HDC dc, float sweep)
        : m_dc(dc), m_old(SetArcDirection(dc, sweep < 0 ? AD_COUNTERCLOCKWISE : AD_CLOCKWISE))
    {}
    ~ArcDirection()
    {
        // The previous direction is restored only when it was read.
        if (m_old) SetArcDirection(m_dc, m_old);
    }
    ArcDirection(const ArcDirection&) = delete;
    ArcDirection& operator=(const ArcDirection&) = delete;

private:
    HDC m_dc;
    // Previous arc direction, 0 when setting it failed.
    int m_old;
};

// Whether an icon's colour image carries alpha of its own: 32 bits a pixel
// and at least one alpha byte set (Windows' rule for drawing it blended).
bool IconHasAlpha(HBITMAP color)
{
    BITMAP bm{};
    // A null handle, a failed query or any depth other than 32 bits means no alpha.
    if (!color || !::GetObjectW(color, sizeof(bm), &bm) || bm.bmBitsPixel != 32) return false;
    // Pixel count in size_t so width times height does not overflow int.
    const size_t n = size_t(bm.bmWidth) * bm.bmHeight;
    // An allocation failure is treated as no alpha.
    std::unique_ptr<DWORD[]> px(new (std::nothrow) DWORD[n]);
    if (!px) return false;
    BITMAPINFO bi{};
    // A negative height asks for top-down rows; 32-bit BI_RGB gives one DWORD per pixel with alpha
    // in the high byte.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), bm.bmWidth, -bm.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    // The screen DC only serves as the reference DC GetDIBits needs.
    HDC screen = ::GetDC(nullptr);
    int rows = ::GetDIBits(screen, color, 0, UINT(bm.bmHeight), px.get(), &bi, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    // Every row must be read, then any non-zero high byte means the image has alpha.
    return rows == bm.bmHeight && std::any_of(px.get(), px.get() + n, [](DWORD p) { return (p >> 24) != 0; });
}

// The width (or height) DrawIconEx gives an icon for the size asked: 0 means
// the system's icon size with DI_DEFAULTSIZE, else the icon's own, whose
// mask holds two images one above the other when it has no colour image.
int IconExtent(int asked, UINT flags, int metric, HBITMAP color, HBITMAP mask, bool vertical)
{
    // An explicit size wins over everything else.
    if (asked) return asked;
    if (flags & DI_DEFAULTSIZE) return ::GetSystemMetrics(metric);
    BITMAP bm{};
    // Measures the colour image when there is one, else the mask; a failed query gives 0.
    if (!::GetObjectW(color ? color : mask, sizeof(bm), &bm)) return 0;
    if (!vertical) return bm.bmWidth;
    // A mask-only icon stacks its two images, so a 32x64 mask yields height 32.
    return color ? bm.bmHeight : bm.bmHeight / 2;
}

// One AlphaBlend from the bitmap selected in srcDC; the source rectangle must lie inside it.
HRESULT BlendFrom(HDC dst, HDC srcDC, const RECT& dest, const RECT& src, BYTE alpha)
{
    // AC_SRC_ALPHA blends with the source's per-pixel premultiplied alpha, with alpha scaling the
    // whole source as well.
    BLENDFUNCTION bf{AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA};
    BOOL ok = ::GdiAlphaBlend(dst, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, srcDC, src.left,
                              src.top, src.right - src.left, src.bottom - src.top, bf);
    return ok ? S_OK : E_FAIL;
}

// The source cell repeated from dest's top left, skipping tiles outside dst's clip.
HRESULT TileFrom(HDC dst, HDC srcDC, const RECT& dest, const RECT& src, BYTE alpha)
{
    // Tile size; DrawCell only passes a source it has intersected with the bitmap, so both are
    // positive and the loops advance.
    int sw = src.right - src.left, sh = src.bottom - src.top;
    RECT clip{};
    ::GetClipBox(dst, &clip);
    // SaveDC and RestoreDC bracket the narrowed clip, so the caller's clip comes back afterwards.
    int saved = SaveDC(dst);
    ::IntersectClipRect(dst, dest.left, dest.top, dest.right, dest.bottom);
    HRESULT hr = S_OK;
    for (int y = dest.top; y < dest.bottom && SUCCEEDED(hr); y += sh) {
        // Rows wholly outside the clip are skipped: with sh 10 and clip.top 25, rows at 0 and 10
        // are skipped and the row at 20 is drawn.
        if (y + sh <= clip.top || y >= clip.bottom) continue;
        for (int x = dest.left; x < dest.right && SUCCEEDED(hr); x += sw) {
            if (x + sw <= clip.left || x >= clip.right) continue;
            // Each tile blends the whole cell; the first failure ends both loops and is returned.
            hr = BlendFrom(dst, srcDC, RECT{x, y, x + sw, y + sh}, src, alpha);
        }
    }
    RestoreDC(dst, saved);
    return hr;
}

// One cell of bmp (selected in srcDC) into dest: at its own size (mode 0),
// stretched (1) or tiled. A cell outside the bitmap, or empty, draws nothing.
HRESULT DrawCell(HDC dst, HDC srcDC, SBitmap_GDI* bmp, const RECT& dest, const RECT& srcRect, UINT expandMode,
                 BYTE alpha)
{
    RECT bounds{0, 0, LONG(bmp->Width()), LONG(bmp->Height())};
    RECT src{};
    // The source is cut to the bitmap; an empty dest or a source wholly outside draws nothing and
    // still succeeds.
    if (IsEmptyRect(dest) || !IntersectRect(&src, &srcRect, &bounds)) return S_OK;
    // Only the low 16 bits pick the mode; every value other than 0 and 1 tiles.
    switch (expandMode & 0xFFFF) {
    case 0: {
        // Natural size takes the smaller extent on each axis from the top left: dest 100x20 with
        // source 30x40 copies 30x20.
        int w = std::min(dest.right - dest.left, src.right - src.left),
            h = std::min(dest.bottom - dest.top, src.bottom - src.top);
        return BlendFrom(dst, srcDC, RECT{dest.left, dest.top, dest.left + w, dest.top + h},
                         RECT{src.left, src.top, src.left + w, src.top + h}, alpha);
    }
    case 1: return BlendFrom(dst, srcDC, dest, src, alpha);
    default: return TileFrom(dst, srcDC, dest, src, alpha);
    }
}

// The nine cells the axes cut; corners at their own size, the rest by expandMode.
HRESULT DrawPatches(HDC dst, HDC srcDC, SBitmap_GDI* bmp, const PatchAxis& cols, const PatchAxis& rows, UINT expandMode,
                    BYTE alpha)
{
    // Drawing goes on past a failing cell; the last failure is the result.
    HRESULT result = S_OK;
    for (int r = 0; r < 3; ++r) {
        // A span empty in the source or the destination has nothing to draw.
        if (rows.s[r + 1] == rows.s[r] || rows.d[r + 1] == rows.d[r]) continue;
        for (int c = 0; c < 3; ++c) {
            if (cols.s[c + 1] == cols.s[c] || cols.d[c + 1] == cols.d[c]) continue;
            // The four corners draw with mode 0; edges and centre use the caller's expandMode.
            bool corner = r != 1 && c != 1;
            RECT d{cols.d[c], rows.d[r], cols.d[c + 1], rows.d[r + 1]};
            RECT s{cols.s[c], rows.s[r], cols.s[c + 1], rows.s[r + 1]};
            HRESULT hr = DrawCell(dst, srcDC, bmp, d, s, corner ? 0 : expandMode, alpha);
            if (FAILED(hr)) result = hr;
        }
    }
    return result;
}

}  // namespace

// On a failed Init the new object is released and null returned, so callers see one failure
// whether allocation or setup failed.
SRenderTarget_GDI* SRenderTarget_GDI::Create(IRenderFactory* factory, int width, int height)
{
    SRenderTarget_GDI* rt = new (std::nothrow) SRenderTarget_GDI(factory);
    if (rt && !rt->Init(width, height)) {
        rt->Release();
        rt = nullptr;
    }
    return rt;
}

SRenderTarget_GDI::SRenderTarget_GDI(IRenderFactory* factory) : m_factory(factory) {}

bool SRenderTarget_GDI::Init(int width, int height)
{
    // The memory DC is made compatible with the screen and holds the target's surface bitmap.
    HDC screen = ::GetDC(nullptr);
    m_dc = CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    if (!m_dc) return false;
    // The DC's initial stock bitmap, kept so it can stand in whenever no surface is selected
    // (SelectSurface, Resize).
    m_dcBitmap = ::GetCurrentObject(m_dc, OBJ_BITMAP);
    // Second DC that holds source bitmaps for blits and blends.
    m_srcDC = CreateCompatibleDC(m_dc);
    if (!m_srcDC) return false;
    // Text and hatched backgrounds leave the pixels under them untouched.
    SetBkMode(m_dc, TRANSPARENT);
    // Advanced mode is needed for SetWorldTransform in SetTransform.
    SetGraphicsMode(m_dc, GM_ADVANCED);
    IPen* pen = nullptr;
    IBrush* brush = nullptr;
    IFont* font = nullptr;
    IBitmap* bmp = nullptr;
    // Default pen and brush are opaque black (alpha lives in the top byte); the results are
    // checked together below.
    CreatePen(PS_SOLID, 0xFF000000, 1, &pen);
    m_defPen.Attach(pen);
    CreateSolidColorBrush(0xFF000000, &brush);
    m_defBrush.Attach(brush);
    LOGFONTW lf{};
    lf.lfHeight = 20;
    wcscpy(lf.lfFaceName, L"\x5B8B\x4F53");
    m_factory->CreateFont(&font, lf, nullptr);
    m_defFont.Attach(font);
    m_factory->CreateBitmap(&bmp);
    m_defBmp.Attach(bmp);
    // Any default that could not be made fails Init, and Create then releases the target.
    if (!m_defPen || !m_defBrush || !m_defFont || !m_defBmp) return false;
    m_defBmp->Init(width, height, nullptr);  // a 0x0 target simply has no pixels
    // Makes each default the current object through the member SelectObject; the bitmap one also
    // selects its DIB into m_dc.
    SelectObject(m_defPen.get(), nullptr);
    SelectObject(m_defBrush.get(), nullptr);
    SelectObject(m_defFont.get(), nullptr);
    SelectObject(m_defBmp.get(), nullptr);
    return true;
}

SRenderTarget_GDI::~SRenderTarget_GDI()
{
    // Each DC is deleted only when it was created.
    if (m_srcDC) DeleteDC(m_srcDC);
    if (m_dc) DeleteDC(m_dc);  // objects are released after the DC no longer holds them
}

HRESULT SRenderTarget_GDI::CreateCompatibleRenderTarget(SIZE size, IRenderTarget** out)
{
    // A failed allocation or Init of the new target is reported as E_OUTOFMEMORY.
    if (!out) return E_INVALIDARG;
    *out = Create(m_factory, size.cx, size.cy);
    return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT SRenderTarget_GDI::CreatePen(int style, COLORREF cr, int width, IPen** out)
{
    // The pen keeps the full colour including its alpha byte; the factory is passed on to it.
    if (!out) return E_INVALIDARG;
    *out = new (std::nothrow) SPen_GDI(m_factory, style, cr, width);
    return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT SRenderTarget_GDI::CreateSolidColorBrush(COLORREF cr, IBrush** out)
{
    if (!out) return E_INVALIDARG;
    *out = new (std::nothrow) SBrush_GDI(m_factory, cr);
    return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT SRenderTarget_GDI::CreateBitmapBrush(IBitmap* bitmap, IBrush** out)
{
    // The bitmap is taken to be an SBitmap_GDI; the brush is built from its HBITMAP.
    if (!out || !bitmap) return E_INVALIDARG;
    *out = new (std::nothrow) SBrush_GDI(m_factory, static_cast<SBitmap_GDI*>(bitmap)->GetBitmap());
    return *out ? S_OK : E_OUTOFMEMORY;
}

// Resizes the current surface in place; it fails with E_UNEXPECTED when no bitmap is selected.
HRESULT SRenderTarget_GDI::Resize(SIZE size)
{
    ForgetClip();
    SBitmap_GDI* bmp = static_cast<SBitmap_GDI*>(m_curBmp.get());
    if (!bmp) return E_UNEXPECTED;
    // The DIB cannot be deleted while selected: the DC's own bitmap stands in.
    ::SelectObject(m_dc, m_dcBitmap);
    // The bitmap's Init result is returned only after SelectSurface has reselected the new DIB, or
    // the stock bitmap if none.
    HRESULT hr = bmp->Init(size.cx, size.cy, nullptr);
    SelectSurface();
    return hr;
}

void SRenderTarget_GDI::SelectSurface()
{
    SBitmap_GDI* bmp = static_cast<SBitmap_GDI*>(m_curBmp.get());
    // With no bitmap, or a bitmap without an HBITMAP, the stock bitmap is selected instead.
    HBITMAP dib = bmp ? bmp->GetBitmap() : nullptr;
    ::SelectObject(m_dc, dib ? static_cast<HGDIOBJ>(dib) : m_dcBitmap);
}

HRESULT SRenderTarget_GDI::OffsetViewportOrg(int dx, int dy, POINT* oldOut)
{
    // Offsets accumulate in m_org and the old origin is handed back before the change.
    ForgetClip();
    if (oldOut) *oldOut = m_org;
    m_org.x += dx;
    m_org.y += dy;
    // The DC's viewport origin is kept equal to m_org, which clip pushes and GetClipRegion rely
    // on.
    SetViewportOrgEx(m_dc, m_org.x, m_org.y, nullptr);
    return S_OK;
}

HRESULT SRenderTarget_GDI::GetViewportOrg(POINT* out)
{
    if (out) *out = m_org;
    return S_OK;
}

HRESULT SRenderTarget_GDI::SetViewportOrg(POINT pt)
{
    // Replaces the origin outright, unlike OffsetViewportOrg.
    ForgetClip();
    m_org = pt;
    SetViewportOrgEx(m_dc, pt.x, pt.y, nullptr);
    return S_OK;
}

HRESULT SRenderTarget_GDI::PushClipRect(const RECT* rect, UINT mode)
{
    ForgetClip();
    if (!rect) return E_INVALIDARG;
    RECT rc = *rect;
    // Clip regions are in device units, so the caller's logical rectangle is moved by the origin
    // first.
    OffsetRect(&rc, m_org.x, m_org.y);
    // The HRGN is deleted when rgn leaves scope; ExtSelectClipRgn keeps a copy of it.
    GdiObject<HRGN> rgn(CreateRectRgnIndirect(&rc));
    // Each push saves the DC state so that one PopClip undoes it; pushes and pops must pair in
    // LIFO order.
    SaveDC(m_dc);
    // mode is a GDI region mode such as RGN_AND, passed through unchanged.
    ExtSelectClipRgn(m_dc, rgn.Get(), int(mode));
    return S_OK;
}

HRESULT SRenderTarget_GDI::PushClipRegion(IRegion* region, UINT mode)
{
    ForgetClip();
    if (!region) return E_INVALIDARG;
    GdiObject<HRGN> rgn(CreateRectRgn(0, 0, 0, 0));
    // A copy of the caller's region is offset, so the caller's own region does not move.
    CombineRgn(rgn.Get(), static_cast<SRegion_GDI*>(region)->GetRegion(), nullptr, RGN_COPY);
    OffsetRgn(rgn.Get(), m_org.x, m_org.y);
    SaveDC(m_dc);
    ExtSelectClipRgn(m_dc, rgn.Get(), int(mode));
    return S_OK;
}

HRESULT SRenderTarget_GDI::PopClip()
{
    ForgetClip();
    // Restores the latest saved state, whether a push or SaveClip made it.
    RestoreDC(m_dc, -1);
    return S_OK;
}

HRESULT SRenderTarget_GDI::ExcludeClipRect(const RECT* rect)
{
    ForgetClip();
    if (!rect) return E_INVALIDARG;
    ::ExcludeClipRect(m_dc, rect->left, rect->top, rect->right, rect->bottom);
    return S_OK;
}

HRESULT SRenderTarget_GDI::IntersectClipRect(const RECT* rect)
{
    ForgetClip();
    if (!rect) return E_INVALIDARG;
    ::IntersectClipRect(m_dc, rect->left, rect->top, rect->right, rect->bottom);
    return S_OK;
}

HRESULT SRenderTarget_GDI::SaveClip(int* stateOut)
{
    // Saving leaves the clip as it is, so the clip cache stays valid; the returned level can later
    // go to RestoreClip.
    int state = SaveDC(m_dc);
    if (stateOut) *stateOut = state;
    return S_OK;
}

HRESULT SRenderTarget_GDI::RestoreClip(int state)
{
    ForgetClip();
    // A negative state counts back from the latest save, as RestoreDC does.
    RestoreDC(m_dc, state);
    return S_OK;
}

HRESULT SRenderTarget_GDI::GetClipRegion(IRegion** out)
{
    if (!out) return E_INVALIDARG;
    SRegion_GDI* region = new (std::nothrow) SRegion_GDI(m_factory);
    if (!region) return E_OUTOFMEMORY;
    GdiObject<HRGN> rgn(CreateRectRgn(0, 0, 0, 0));
    // GetClipRgn returns 1 only when a clip region is set; 0 (none) and -1 (error) both give the
    // whole bitmap.
    if (GetClipRgn(m_dc, rgn.Get()) == 1) {
        region->CopyFromHandle(rgn.Get());
    } else {
        // No clip: the whole bitmap is visible.
        RECT all{0, 0, LONG(m_curBmp ? m_curBmp->Width() : 0), LONG(m_curBmp ? m_curBmp->Height() : 0)};
        region->CombineRect(&all, RGN_COPY);
    }
    // Back to the caller's coordinates: with origin (10, 5), a device clip of (10, 5)-(60, 55)
    // becomes (0, 0)-(50, 50).
    region->Offset(POINT{-m_org.x, -m_org.y});
    *out = region;
    return S_OK;
}

HRESULT SRenderTarget_GDI::GetClipBox(RECT* rect)
{
    if (!rect) return E_INVALIDARG;
    ::GetClipBox(m_dc, rect);
    return S_OK;
}

HRESULT SRenderTarget_GDI::DrawText(LPCWSTR text, int length, RECT* rect, UINT format)
{
    if (!text || !rect) return E_INVALIDARG;
    // The text is the caller's and const: the system must not write the
    // ellipsised form into it (nor past its end).
    format &= ~UINT(DT_MODIFYSTRING);
    // A DT_CALCRECT call only measures and writes rect, so it goes straight to m_dc with no
    // buffer.
    if (format & DT_CALCRECT) {
        ::DrawTextW(m_dc, text, length, rect, format);
        return S_OK;
    }
    // Only a zero length returns early; -1 is left for DrawTextW to treat as a null-terminated
    // string.
    if (length == 0) return S_OK;
    // The text's alpha is the top byte of the colour set with SetTextColor.
    AlphaBuffer buf(m_scratch, m_dc, *rect, BYTE(m_textColor >> 24), true);
    // If the buffer cannot be made nothing is drawn, yet the call still succeeds.
    if (buf.Ok()) ::DrawTextW(buf.DC(), text, length, rect, format);
    return S_OK;
}

HRESULT SRenderTarget_GDI::MeasureText(LPCWSTR text, int length, SIZE* size)
{
    if (!text || !size) return E_INVALIDARG;
    // A negative length measures up to the terminating null.
    if (length < 0) length = int(wcslen(text));
    // The extent uses the font currently selected in m_dc; its result is not checked.
    GetTextExtentPoint32W(m_dc, text, length, size);
    return S_OK;
}

HRESULT SRenderTarget_GDI::TextOut(int x, int y, LPCWSTR text, int length)
{
    SIZE sz{};
    HRESULT hr = MeasureText(text, length, &sz);
    if (FAILED(hr)) return hr;
    // The text is drawn in a rectangle exactly its measured size at (x, y).
    RECT rc{x, y, x + sz.cx, y + sz.cy};
    // DT_SINGLELINE keeps the text from wrapping inside that tight rectangle.
    return DrawText(text, length, &rc, DT_SINGLELINE);
}

HRESULT SRenderTarget_GDI::DrawRectangle(const RECT* rect)
{
    if (!rect) return E_INVALIDARG;
    // Outlines with the current pen straight on m_dc, with the rectangle passed to DibAlphaKeeper.
    DibAlphaKeeper keep(m_dc, *rect);
    // The null brush leaves the inside untouched.
    SelectedObject brush(m_dc, GetStockObject(NULL_BRUSH));
    Rectangle(m_dc, rect->left, rect->top, rect->right, rect->bottom);
    return S_OK;
}

HRESULT SRenderTarget_GDI::FillRectangle(const RECT* rect)
{
    if (!rect) return E_INVALIDARG;
    // The fill's alpha comes from the current brush.
    AlphaBuffer buf(m_scratch, m_dc, *rect, BrushAlpha(), false);
    if (!buf.Ok()) return S_OK;
    SelectedObject pen(buf.DC(), GetStockObject(NULL_PEN));
    // Without an outline GDI stops one pixel short of the right and bottom edges.
    Rectangle(buf.DC(), rect->left, rect->top, rect->right + 1, rect->bottom + 1);
    return S_OK;
}

HRESULT SRenderTarget_GDI::FillSolidRect(const RECT* rect, COLORREF cr)
{
    if (!rect) return E_INVALIDARG;
    // An opaque colour ends as that colour, opaque, on every covered pixel.
    RECT clip{};
    // The direct row fill runs only for a fully opaque colour, with the fast path enabled, an
    // identity transform and a rectangular clip.
    if ((cr >> 24) == 0xFF && m_useFast && m_identity && SimpleClip(&clip)) {
        // COLORREF keeps red in the low byte, the DIB keeps blue there: cr 0xFF0000FF (red)
        // becomes pixel 0xFFFF0000.
        const DWORD px = 0xFF000000u | (cr & 0xFF) << 16 | (cr & 0xFF00) | (cr >> 16 & 0xFF);
        // FillPixels returns false only when the surface has no pixel bits; the GDI path below
        // then does the fill.
        if (FillPixels(
                *rect, clip, [px](DWORD* row, const DWORD*, int n) { std::fill(row, row + n, px); }, nullptr, 0))
            return S_OK;
    }
    AlphaBuffer buf(m_scratch, m_dc, *rect, BYTE(cr >> 24), false);
    if (!buf.Ok()) return S_OK;
    // GDI brushes ignore the alpha byte, so it is masked off and AlphaBuffer carries the alpha.
    GdiObject<HBRUSH> brush(CreateSolidBrush(cr & 0xFFFFFF));
    FillRect(buf.DC(), rect, brush.Get());
    return S_OK;
}

HRESULT SRenderTarget_GDI::DrawRoundRect(const RECT* rect, POINT corner)
{
    if (!rect) return E_INVALIDARG;
    AlphaBuffer buf(m_scratch, m_dc, *rect, PenAlpha(), true);
    if (!buf.Ok()) return S_OK;
    SelectedObject brush(buf.DC(), GetStockObject(NULL_BRUSH));
    // corner holds radii: RoundRect wants the ellipse size, so corner (4, 4) gives an 8x8 ellipse,
    // while FillRoundRect passes its ellipse as is.
    RoundRect(buf.DC(), rect->left, rect->top, rect->right, rect->bottom, corner.x * 2, corner.y * 2);
    return S_OK;
}

HRESULT SRenderTarget_GDI::FillRoundRect(const RECT* rect, POINT ellipse)
{
    if (!rect) return E_INVALIDARG;
    // Filled with the current brush at its alpha, outline suppressed by the null pen.
    AlphaBuffer buf(m_scratch, m_dc, *rect, BrushAlpha(), true);
    if (!buf.Ok()) return S_OK;
    SelectedObject pen(buf.DC(), GetStockObject(NULL_PEN));
    RoundRect(buf.DC(), rect->left, rect->top, rect->right, rect->bottom, ellipse.x, ellipse.y);
    return S_OK;
}

HRESULT SRenderTarget_GDI::FillSolidRoundRect(const RECT* rect, POINT ellipse, COLORREF cr)
{
    if (!rect) return E_INVALIDARG;
    AlphaBuffer buf(m_scratch, m_dc, *rect, BYTE(cr >> 24), false);
    if (!buf.Ok()) return S_OK;
    // The edge takes the fill colour: the DC's own pen would outline the shape
    // in black, and no pen at all would leave the right and bottom edges out.
    GdiObject<HBRUSH> brush(CreateSolidBrush(cr & 0xFFFFFF));
    GdiObject<HPEN> pen(::CreatePen(PS_SOLID, 1, cr & 0xFFFFFF));
    SelectedObject selBrush(buf.DC(), brush.Get());
    SelectedObject selPen(buf.DC(), pen.Get());
    RoundRect(buf.DC(), rect->left, rect->top, rect->right, rect->bottom, ellipse.x, ellipse.y);
    return S_OK;
}

HRESULT SRenderTarget_GDI::ClearRect(const RECT* rect, COLORREF cr)
{
    if (!rect) return E_INVALIDARG;
    // Only the visible part needs pixels: a huge rectangle must not need a huge DIB.
    RECT clip{}, rc{};
    // Only the visible part is replaced; a null or failed clip, or no overlap, returns at once.
    int kind = ::GetClipBox(m_dc, &clip);
    if (kind == NULLREGION || kind == ERROR || !IntersectRect(&rc, rect, &clip)) return S_OK;
    int w = rc.right - rc.left, h = rc.bottom - rc.top;
    void* bits = nullptr;
    // A 32-bit DIB exactly the visible size, its pixel pointer returned in bits.
    GdiObject<HBITMAP> dib(CreateDib32(w, h, &bits));
    MemDC mem(m_dc);
    if (!dib || !mem.Get()) return E_OUTOFMEMORY;
    // Colour to a premultiplied DIB pixel (blue in the low byte).
    DWORD a = cr >> 24;
    // Premultiplied: cr 0x800000FF (red at alpha 128) gives r = 255*128/255 = 128 and pixel
    // 0x80800000.
    DWORD r = (cr & 0xFF) * a / 255, g = ((cr >> 8) & 0xFF) * a / 255, b = ((cr >> 16) & 0xFF) * a / 255;
    DWORD px = a << 24 | r << 16 | g << 8 | b;
    std::fill_n(static_cast<DWORD*>(bits), size_t(w) * h, px);
    SelectedObject sel(mem.Get(), dib.Get());
    ::BitBlt(m_dc, rc.left, rc.top, w, h, mem.Get(), 0, 0, SRCCOPY);
    return S_OK;
}

HRESULT SRenderTarget_GDI::InvertRect(const RECT* rect)
{
    if (!rect) return E_INVALIDARG;
    DibAlphaKeeper keep(m_dc, *rect);
    // Inverts the pixels with the rectangle passed to DibAlphaKeeper; a failed inversion gives
    // E_UNEXPECTED.
    return ::InvertRect(m_dc, rect) ? S_OK : E_UNEXPECTED;
}

HRESULT SRenderTarget_GDI::DrawEllipse(const RECT* rect)
{
    if (!rect) return E_INVALIDARG;
    // Outline in the pen's alpha; the null brush keeps the inside untouched.
    AlphaBuffer buf(m_scratch, m_dc, *rect, PenAlpha(), true);
    if (!buf.Ok()) return S_OK;
    SelectedObject brush(buf.DC(), GetStockObject(NULL_BRUSH));
    Ellipse(buf.DC(), rect->left, rect->top, rect->right, rect->bottom);
    return S_OK;
}

HRESULT SRenderTarget_GDI::FillEllipse(const RECT* rect)
{
    if (!rect) return E_INVALIDARG;
    AlphaBuffer buf(m_scratch, m_dc, *rect, BrushAlpha(), true);
    if (!buf.Ok()) return S_OK;
    // A fill has no outline; without one GDI stops a pixel short of the right and bottom.
    SelectedObject pen(buf.DC(), GetStockObject(NULL_PEN));
    Ellipse(buf.DC(), rect->left, rect->top, rect->right + 1, rect->bottom + 1);
    return S_OK;
}

HRESULT SRenderTarget_GDI::FillSolidEllipse(const RECT* rect, COLORREF cr)
{
    if (!rect) return E_INVALIDARG;
    // The colour's own top byte is the alpha, independent of the current brush.
    AlphaBuffer buf(m_scratch, m_dc, *rect, BYTE(cr >> 24), false);
    if (!buf.Ok()) return S_OK;
    // The edge in the fill colour, as FillSolidRoundRect does.
    GdiObject<HBRUSH> brush(CreateSolidBrush(cr & 0xFFFFFF));
    GdiObject<HPEN> pen(::CreatePen(PS_SOLID, 1, cr & 0xFFFFFF));
    SelectedObject selBrush(buf.DC(), brush.Get());
    SelectedObject selPen(buf.DC(), pen.Get());
    Ellipse(buf.DC(), rect->left, rect->top, rect->right, rect->bottom);
    return S_OK;
}

HRESULT SRenderTarget_GDI::DrawArc(const RECT* rect, float startAngle, float sweepAngle, BOOL useCenter)
{
    if (!rect) return E_INVALIDARG;
    POINT p1, p2;
    // End points come from the rectangle and angles before any drawing state changes.
    ArcPoints(*rect, startAngle, sweepAngle, &p1, &p2);
    AlphaBuffer buf(m_scratch, m_dc, *rect, PenAlpha(), true);
    if (!buf.Ok()) return S_OK;
    SelectedObject brush(buf.DC(), GetStockObject(NULL_BRUSH));
    // Declared after the brush, so the arc direction is restored before the brush and the buffer
    // go.
    ArcDirection dir(buf.DC(), sweepAngle);
    // A non-zero useCenter draws a chord, the arc closed by the segment between its end points;
    // otherwise the open arc.
    if (useCenter) Chord(buf.DC(), rect->left, rect->top, rect->right, rect->bottom, p1.x, p1.y, p2.x, p2.y);
    else Arc(buf.DC(), rect->left, rect->top, rect->right, rect->bottom, p1.x, p1.y, p2.x, p2.y);
    return S_OK;
}

HRESULT SRenderTarget_GDI::FillArc(const RECT* rect, float startAngle, float sweepAngle)
{
    if (!rect) return E_INVALIDARG;
    POINT p1, p2;
    ArcPoints(*rect, startAngle, sweepAngle, &p1, &p2);
    AlphaBuffer buf(m_scratch, m_dc, *rect, BrushAlpha(), true);
    if (!buf.Ok()) return S_OK;
    SelectedObject pen(buf.DC(), GetStockObject(NULL_PEN));
    ArcDirection dir(buf.DC(), sweepAngle);
    // The chord is filled with the current brush in its alpha, without an outline.
    Chord(buf.DC(), rect->left, rect->top, rect->right, rect->bottom, p1.x, p1.y, p2.x, p2.y);
    return S_OK;
}

HRESULT SRenderTarget_GDI::DrawLines(const POINT* points, size_t count)
{
    if (!points || count == 0) return E_INVALIDARG;
    // Polyline takes an int count, so larger counts are refused.
    if (count > size_t(INT_MAX)) return E_INVALIDARG;
    // Box of the points, grown point by point, to size the buffer.
    RECT box{100000, 100000, 0, 0};
    for (size_t i = 0; i < count; ++i) {
        box.left = std::min(box.left, points[i].x);
        box.top = std::min(box.top, points[i].y);
        box.right = std::max(box.right, points[i].x);
        box.bottom = std::max(box.bottom, points[i].y);
    }
    // Pen width is at least 1, and 1 when no pen is current.
    int w = Pen() ? std::max(1, Pen()->GetWidth()) : 1;
    // Padding one pixel up and left and the pen width down and right: points (10, 10)-(20, 30)
    // with width 3 give (9, 9)-(23, 33).
    RECT rc{box.left - 1, box.top - 1, box.right + w, box.bottom + w};
    AlphaBuffer buf(m_scratch, m_dc, rc, PenAlpha(), true);
    if (buf.Ok()) Polyline(buf.DC(), points, int(count));
    return S_OK;
}

HRESULT SRenderTarget_GDI::GradientFill(const RECT* rect, BOOL vertical, COLORREF cr1, COLORREF cr2, BYTE alpha)
{
    if (!rect) return E_INVALIDARG;
    // TRIVERTEX channels are 16 bits, so each 8-bit channel moves to the high byte (red 0x12
    // becomes 0x1200); both vertices are opaque.
    TRIVERTEX v[2] = {
        {rect->left, rect->top, COLOR16((cr1 & 0xFF) << 8), COLOR16(cr1 & 0xFF00), COLOR16((cr1 >> 8) & 0xFF00),
         0xFF00},
        {rect->right, rect->bottom, COLOR16((cr2 & 0xFF) << 8), COLOR16(cr2 & 0xFF00), COLOR16((cr2 >> 8) & 0xFF00),
         0xFF00},
    };
    // One rectangle from vertex 0 to vertex 1.
    GRADIENT_RECT gr{0, 1};
    ULONG mode = vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H;
    // At full alpha the gradient is drawn straight onto m_dc.
    if (alpha == 255) {
        ::GdiGradientFill(m_dc, v, 2, &gr, 1, mode);
        return S_OK;
    }
    // The gradient writes its own alpha, so the buffer takes every pixel, made opaque.
    AlphaBuffer buf(m_scratch, m_dc, *rect, alpha, false, AlphaBuffer::Finish::AllPixels);
    if (buf.Ok()) ::GdiGradientFill(buf.DC(), v, 2, &gr, 1, mode);
    return S_OK;
}

HRESULT SRenderTarget_GDI::DrawIconEx(int x, int y, HICON icon, int cx, int cy, UINT flags)
{
    ICONINFO ii{};
    // A null icon or one whose info cannot be read draws nothing and returns S_FALSE.
    if (!icon || !GetIconInfo(icon, &ii)) return S_FALSE;
    // GetIconInfo hands back bitmaps the caller must delete; these wrappers own them.
    GdiObject<HBITMAP> color(ii.hbmColor), mask(ii.hbmMask);
    BOOL ok;
    // A 32-bit colour image need not carry alpha (the system may keep every
    // icon in 32 bits): only one with alpha may write the target's alpha.
    if (IconHasAlpha(color.Get())) {
        // An icon with its own alpha writes the target's alpha directly.
        ok = ::DrawIconEx(m_dc, x, y, icon, cx, cy, 0, nullptr, flags);
    } else {
        // The protected rectangle is as big as DrawIconEx will draw the icon, worked out by
        // IconExtent.
        DibAlphaKeeper keep(m_dc, RECT{x, y, x + IconExtent(cx, flags, SM_CXICON, color.Get(), mask.Get(), false),
                                       y + IconExtent(cy, flags, SM_CYICON, color.Get(), mask.Get(), true)});
        ok = ::DrawIconEx(m_dc, x, y, icon, cx, cy, 0, nullptr, flags);
    }
    return ok ? S_OK : S_FALSE;
}

HRESULT SRenderTarget_GDI::DrawBitmap(const RECT* dest, IBitmap* bitmap, int xSrc, int ySrc, BYTE alpha)
{
    if (!dest || !bitmap) return E_INVALIDARG;
    SBitmap_GDI* bmp = static_cast<SBitmap_GDI*>(bitmap);
    // Without pixels or with a negative source offset, nothing is drawn and the call succeeds.
    if (!bmp->GetBitmap() || xSrc < 0 || ySrc < 0) return S_OK;
    // Copy at 1:1 from (xSrc, ySrc), cut to dest and to the bitmap: dest 100 wide, bitmap 64, xSrc
    // 10 gives w 54.
    int w = std::min<int>(dest->right - dest->left, int(bmp->Width()) - xSrc);
    int h = std::min<int>(dest->bottom - dest->top, int(bmp->Height()) - ySrc);
    if (w <= 0 || h <= 0) return S_OK;
    // The source bitmap stays in m_srcDC only for the blend.
    SelectedObject sel(m_srcDC, bmp->GetBitmap());
    return BlendFrom(m_dc, m_srcDC, RECT{dest->left, dest->top, dest->left + w, dest->top + h},
                     RECT{xSrc, ySrc, xSrc + w, ySrc + h}, alpha);
}

HRESULT SRenderTarget_GDI::DrawBitmapEx(const RECT* dest, IBitmap* bitmap, const RECT* srcRect, UINT expandMode,
                                        BYTE alpha)
{
    if (!dest || !bitmap || !srcRect) return E_INVALIDARG;
    SBitmap_GDI* bmp = static_cast<SBitmap_GDI*>(bitmap);
    if (!bmp->GetBitmap()) return S_OK;
    SelectedObject sel(m_srcDC, bmp->GetBitmap());
    // The cell's clipping to the bitmap and the expand mode are all handled by DrawCell.
    return DrawCell(m_dc, m_srcDC, bmp, *dest, *srcRect, expandMode, alpha);
}

HRESULT SRenderTarget_GDI::DrawBitmap9Patch(const RECT* dest, IBitmap* bitmap, const RECT* src, const RECT* margins,
                                            UINT expandMode, BYTE alpha)
{
    if (!dest || !bitmap || !src || !margins) return E_INVALIDARG;
    PatchAxis cols, rows;
    // margins left and right cut the columns, top and bottom the rows; margins that do not fit the
    // source return S_FALSE.
    if (!MakeAxis(dest->left, dest->right, src->left, src->right, margins->left, margins->right, &cols) ||
        !MakeAxis(dest->top, dest->bottom, src->top, src->bottom, margins->top, margins->bottom, &rows))
        return S_FALSE;
    SBitmap_GDI* bmp = static_cast<SBitmap_GDI*>(bitmap);
    if (!bmp->GetBitmap()) return S_OK;
    const int w = dest->right - dest->left, h = dest->bottom - dest->top;
    // The bitmap's cache is used only with the fast path on and an identity transform.
    ComposedPatchCache* cache = m_useFast && m_identity ? bmp->PatchCache() : nullptr;
    // Fits decides whether a patch of this size goes through the cache.
    if (cache && ComposedPatchCache::Fits(w, h)) {
        // The key leaves out the position, so one composed patch serves every place of the same
        // size.
        const PatchKey key{*src, *margins, expandMode, w, h};
        const ComposedPatch* made = cache->Find(key);
        if (!made) made = Compose(bmp, key, cache);
        // If composing fails the code falls through to the cell-by-cell draw.
        if (made) return BlitComposed(*made, *dest, alpha);
    }
    SelectedObject sel(m_srcDC, bmp->GetBitmap());
    // Cell by cell, blending directly onto m_dc with the axes made from dest.
    return DrawPatches(m_dc, m_srcDC, bmp, cols, rows, expandMode, alpha);
}

const ComposedPatch* SRenderTarget_GDI::Compose(SBitmap_GDI* bmp, const PatchKey& key, ComposedPatchCache* cache)
{
    PatchAxis cols, rows;
    // The results are not checked: whether MakeAxis succeeds depends only on the source and
    // margins, which DrawBitmap9Patch already checked for this key.
    MakeAxis(0, key.width, key.src.left, key.src.right, key.margins.left, key.margins.right, &cols);
    MakeAxis(0, key.height, key.src.top, key.src.bottom, key.margins.top, key.margins.bottom, &rows);
    void* bits = nullptr;
    GdiObject<HBITMAP> dib(CreateDib32(key.width, key.height, &bits));
    MemDC dc(m_dc);
    if (!dib || !dc.Get()) return nullptr;
    // Transparent black everywhere, so cells that draw nothing leave zero alpha.
    memset(bits, 0, size_t(key.width) * size_t(key.height) * 4);
    {
        SelectedObject target(dc.Get(), dib.Get());
        SelectedObject source(m_srcDC, bmp->GetBitmap());
        // Over transparent black every cell leaves exactly its own pixels,
        // so blending the result later equals blending the cells.
        if (FAILED(DrawPatches(dc.Get(), m_srcDC, bmp, cols, rows, key.mode, 255))) return nullptr;
        // Pending GDI drawing must reach the bits before the cache hands them out for direct row
        // copies.
        GdiFlush();
    }
    // Ownership of the DIB and its bits passes to the cache; Add's return value is the result.
    return cache->Add(key, dib.Release(), bits);
}

HRESULT SRenderTarget_GDI::BlitComposed(const ComposedPatch& made, const RECT& dest, BYTE alpha)
{
    RECT clip{};
    // An opaque composed patch at full alpha, under a rectangular clip, is copied row by row
    // straight into the surface.
    if (made.opaque && alpha == 255 && SimpleClip(&clip) &&
        FillPixels(
            dest, clip, [](DWORD* row, const DWORD* src, int n) { memcpy(row, src, size_t(n) * 4); }, made.bits,
            made.key.width))
        return S_OK;
    // Otherwise the composed DIB becomes the source in m_srcDC.
    SelectedObject sel(m_srcDC, made.dib.Get());
    const int w = made.key.width, h = made.key.height;
    // Blending an opaque pixel at full alpha is a copy.
    if (made.opaque && alpha == 255)
        return ::BitBlt(m_dc, dest.left, dest.top, w, h, m_srcDC, 0, 0, SRCCOPY) ? S_OK : E_FAIL;
    // Blends at the caller's alpha; the composed size equals dest's, so nothing stretches.
    return BlendFrom(m_dc, m_srcDC, dest, RECT{0, 0, w, h}, alpha);
}

HRESULT SRenderTarget_GDI::BitBlt(const RECT* dest, IRenderTarget* src, int xSrc, int ySrc, DWORD rop)
{
    if (!dest || !src) return E_INVALIDARG;
    // The source target's DC is borrowed and returned after the copy.
    HDC srcDC = src->GetDC(0);
    // SRCCOPY copies alpha along with colour; any other raster operation is wrapped in a
    // DibAlphaKeeper.
    if (rop == SRCCOPY) {
        ::BitBlt(m_dc, dest->left, dest->top, dest->right - dest->left, dest->bottom - dest->top, srcDC, xSrc, ySrc,
                 rop);
    } else {
        DibAlphaKeeper keep(m_dc, *dest);
        ::BitBlt(m_dc, dest->left, dest->top, dest->right - dest->left, dest->bottom - dest->top, srcDC, xSrc, ySrc,
                 rop);
    }
    src->ReleaseDC(srcDC);
    return S_OK;
}

HRESULT SRenderTarget_GDI::AlphaBlend(const RECT* dest, IRenderTarget* src, const RECT* srcRect, BYTE alpha)
{
    if (!dest || !src || !srcRect) return E_INVALIDARG;
    HDC srcDC = src->GetDC(0);
    // The source's premultiplied alpha is used and the copy stretches when the two rectangles
    // differ in size.
    BLENDFUNCTION bf{AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA};
    BOOL ok = ::GdiAlphaBlend(m_dc, dest->left, dest->top, dest->right - dest->left, dest->bottom - dest->top, srcDC,
                              srcRect->left, srcRect->top, srcRect->right - srcRect->left,
                              srcRect->bottom - srcRect->top, bf);
    src->ReleaseDC(srcDC);
    return ok ? S_OK : E_FAIL;
}

bool SRenderTarget_GDI::SimpleClip(RECT* box)
{
    // The cached answer stands until ForgetClip; while the DC is lent it is read again on every
    // call.
    if (!m_clipKnown || m_dcLent) {
        // The DC's own origin: restoring a saved DC state brings back its origin too.
        m_clipSimple = ::GetClipBox(m_dc, &m_clipBox) == SIMPLEREGION && GetViewportOrgEx(m_dc, &m_clipOrg);
        m_clipKnown = true;
    }
    *box = m_clipBox;
    return m_clipSimple;
}

template <class Row>
bool SRenderTarget_GDI::FillPixels(const RECT& dest, const RECT& clip, Row row, const DWORD* from, int fromStride)
{
    // Without a surface or its pixel bits the caller falls back to GDI.
    SBitmap_GDI* surface = static_cast<SBitmap_GDI*>(m_curBmp.get());
    DWORD* bits = surface ? static_cast<DWORD*>(const_cast<void*>(surface->GetPixelBits())) : nullptr;
    if (!bits) return false;
    // Logical to device by the DC's origin; the surface bounds the clip box anyway.
    const POINT org = m_clipOrg;
    // The surface in logical coordinates: origin (10, 0) and width 100 give bounds.left -10 and
    // right 90.
    RECT part{}, bounds{-org.x, -org.y, LONG(surface->Width()) - org.x, LONG(surface->Height()) - org.y};
    // Nothing visible still counts as done, so no GDI fallback runs.
    if (!IntersectRect(&part, &dest, &clip) || !IntersectRect(&part, &part, &bounds)) return true;
    GdiFlush();  // earlier GDI drawing lands before these rows
    for (int y = part.top; y < part.bottom; ++y) {
        // The source row starts y - dest.top rows and part.left - dest.left pixels into from.
        const DWORD* src = from ? from + size_t(y - dest.top) * fromStride + (part.left - dest.left) : nullptr;
        // Row and column in device pixels, rows Width apart, with the row index growing downward.
        row(bits + size_t(y + org.y) * surface->Width() + (part.left + org.x), src, part.right - part.left);
    }
    return true;
}

IRenderObj* SRenderTarget_GDI::GetCurrentObject(int type)
{
    // Any other type gives null.
    switch (type) {
    case OT_PEN: return m_curPen.get();
    case OT_BRUSH: return m_curBrush.get();
    case OT_BITMAP: return m_curBmp.get();
    case OT_FONT: return m_curFont.get();
    default: return nullptr;
    }
}

HRESULT SRenderTarget_GDI::SelectDefaultObject(int type, IRenderObj** oldOut)
{
    IRenderObj* def = nullptr;
    switch (type) {
    case OT_PEN: def = m_defPen.get(); break;
    case OT_BRUSH: def = m_defBrush.get(); break;
    case OT_BITMAP: def = m_defBmp.get(); break;
    case OT_FONT: def = m_defFont.get(); break;
    default: return E_INVALIDARG;
    }
    // When the default is already current nothing changes, S_FALSE comes back and oldOut is left
    // alone.
    if (GetCurrentObject(type) == def) return S_FALSE;
    return SelectObject(def, oldOut);
}

HRESULT SRenderTarget_GDI::SelectObject(IRenderObj* obj, IRenderObj** oldOut)
{
    // Types other than pen, brush, bitmap and font are ignored with S_OK, leaving oldOut unset.
    if (!obj) return E_INVALIDARG;
    IRenderObj* old = nullptr;
    switch (obj->ObjectType()) {
    case OT_PEN:
        // Detach takes the reference out of the holder before the new object is stored.
        old = m_curPen.Detach();
        m_curPen = static_cast<IPen*>(obj);
        ::SelectObject(m_dc, static_cast<SPen_GDI*>(obj)->GetPen());
        break;
    case OT_BRUSH:
        old = m_curBrush.Detach();
        m_curBrush = static_cast<IBrush*>(obj);
        ::SelectObject(m_dc, static_cast<SBrush_GDI*>(obj)->GetBrush());
        break;
    case OT_BITMAP: {
        old = m_curBmp.Detach();
        m_curBmp = static_cast<IBitmap*>(obj);
        SBitmap_GDI* bmp = static_cast<SBitmap_GDI*>(obj);
        bmp->MarkSurface();
        // A new surface moves the clip and its bounds, so the cached clip is dropped.
        ForgetClip();
        SelectSurface();  // before the old bitmap may go with its last reference
        break;
    }
    case OT_FONT:
        old = m_curFont.Detach();
        m_curFont = static_cast<IFont*>(obj);
        ::SelectObject(m_dc, static_cast<SFont_GDI*>(obj)->GetFont());
        break;
    default: return S_OK;
    }
    // old carries the reference the target held; hand it on or drop it.
    if (oldOut) *oldOut = old;
    else if (old) old->Release();
    return S_OK;
}

COLORREF SRenderTarget_GDI::SetTextColor(COLORREF cr)
{
    COLORREF old = m_textColor;
    // The full colour, alpha included, is kept for DrawText; GDI gets only the colour.
    m_textColor = cr;
    ::SetTextColor(m_dc, cr & 0xFFFFFF);
    return old;
}

HDC SRenderTarget_GDI::GetDC(UINT flags)
{
    // The flags are stored until ReleaseDC clears them.
    m_dcFlags = flags;
    m_dcLent = true;  // its clip may change behind our back until it comes back
    ForgetClip();
    return m_dc;
}

void SRenderTarget_GDI::ReleaseDC(HDC dc)
{
    // A DC other than the one lent is ignored.
    if (dc != m_dc) return;
    m_dcFlags = 0;
    m_dcLent = false;
    ForgetClip();
    // The caller may have set a transform on the DC itself.
    XFORM xf{};
    // A failed GetWorldTransform counts as non-identity, turning the fast paths off.
    m_identity = GetWorldTransform(m_dc, &xf) && IsIdentity(xf);
}

HRESULT SRenderTarget_GDI::SetTransform(const XFORM* xform, XFORM* oldOut)
{
    // The clip cache is dropped before the argument check.
    ForgetClip();
    if (!xform) return E_INVALIDARG;
    // The old transform is read first, so a failure leaves the DC as it was.
    if (oldOut && !GetWorldTransform(m_dc, oldOut)) return E_FAIL;
    if (!SetWorldTransform(m_dc, xform)) return E_FAIL;
    // Only an exact identity keeps the fast pixel paths on.
    m_identity = IsIdentity(*xform);
    return S_OK;
}

HRESULT SRenderTarget_GDI::GetTransform(XFORM* out) const
{
    if (!out) return E_INVALIDARG;
    return GetWorldTransform(m_dc, out) ? S_OK : E_FAIL;
}

DWORD* SRenderTarget_GDI::PixelAt(int x, int y)
{
    if (!m_curBmp) return nullptr;
    DWORD* bits = static_cast<DWORD*>(m_curBmp->LockPixelBits());
    // Coordinates move by the origin in 64 bits, so a large x plus the origin cannot overflow.
    long long px = (long long)x + m_org.x, py = (long long)y + m_org.y;
    // A point outside the surface, or a surface without bits, gives null.
    if (!bits || px < 0 || py < 0 || px >= m_curBmp->Width() || py >= m_curBmp->Height()) return nullptr;
    // Pending GDI drawing reaches the bits before the pixel is read or written.
    GdiFlush();
    return bits + size_t(py) * m_curBmp->Width() + size_t(px);
}

COLORREF SRenderTarget_GDI::GetPixel(int x, int y)
{
    DWORD* p = PixelAt(x, y);
    // The pixel is returned as stored, with no reordering of channels; a point outside the surface
    // gives 0xFFFFFF.
    return p ? *p : 0xFFFFFF;
}

COLORREF SRenderTarget_GDI::SetPixel(int x, int y, COLORREF cr)
{
    DWORD* p = PixelAt(x, y);
    if (!p) return 0xFFFFFF;
    COLORREF old = *p;
    *p = cr;
    // The write is followed by an unlock of the pixel bits.
    m_curBmp->UnlockPixelBits(p);
    return old;
}

}  // namespace WUI
