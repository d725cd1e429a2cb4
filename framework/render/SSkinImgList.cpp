/*
 * Image-strip skins: one bitmap cut into equal cells along one axis, one cell per state, drawn
 * fitted, tiled or stretched, or as a nine-patch with margins in the frame variant. Attributes
 * load the image through the skin source and set the cell count, filter level and margins.
 * Colourising tints the pixels in place from a kept clone of the untinted ones.
 */
#include "render/SSkinImgList.h"

#include "render/BitmapColor.h"
#include "render/ISkinSource.h"

#include <cstring>
#include <cwchar>

namespace WUI {

SSkinImgList::~SSkinImgList() = default;

SIZE SSkinImgList::GetSkinSize()
{
    if (!m_image) return SIZE{0, 0};
    SIZE size = m_image->Size();
    // Integer division, e.g. a 100-pixel strip of 3 states gives 33-pixel cells and the last pixel
    // is never drawn; SetStates refuses counts below 1.
    if (m_vertical) size.cy /= m_states;
    else size.cx /= m_states;
    return size;
}

bool SSkinImgList::SetStates(int states)
{
    if (states < 1) return false;
    m_states = states;
    return true;
}

bool SSkinImgList::SetImage(IBitmap* image)
{
    // A new image drops the backup and the tint, since both belong to the old pixels.
    m_image = image;
    m_backup = nullptr;
    m_colorize = 0;
    return true;
}

UINT SSkinImgList::GetExpandMode() const
{
    // Low 16 bits hold the expand mode, bits 16 and up the filter level; tiling at level 2 gives
    // kExpandTile | 0x20000.
    UINT mode = !m_autoFit ? kExpandNone : (m_tile ? kExpandTile : kExpandStretch);
    return mode | (UINT(m_filterLevel) << 16);
}

RECT SSkinImgList::CellRect(DWORD state)
{
    SIZE cell = GetSkinSize();
    RECT r{0, 0, cell.cx, cell.cy};
    if (m_vertical) OffsetRect(&r, 0, int(state) * cell.cy);
    else OffsetRect(&r, int(state) * cell.cx, 0);
    return r;
}

void SSkinImgList::OnDraw(IRenderTarget* rt, const RECT& rect, DWORD state, BYTE alpha)
{
    if (!m_image) return;
    RECT cell = CellRect(state);
    rt->DrawBitmapEx(&rect, m_image.get(), &cell, GetExpandMode(), alpha);
}

void SSkinImgList::OnColorize(COLORREF color)
{
    if (!m_enableColorize || color == m_colorize || !m_image) return;
    if (m_backup) {
        // Start again from the uncolourised pixels.
        void* bits = m_image->LockPixelBits();
        const void* saved = m_backup->GetPixelBits();
        // Copies the whole 32-bit buffer, width x height x 4 bytes, back over the tinted pixels.
        if (bits && saved) memcpy(bits, saved, size_t(m_image->Width()) * m_image->Height() * 4);
        m_image->UnlockPixelBits(bits);
    } else {
        IBitmap* copy = nullptr;
        if (FAILED(m_image->Clone(&copy)) || !copy) return;  // stays uncolourised
        m_backup.Attach(copy);
    }
    m_colorize = color;
    // Colour 0 keeps the restored pixels and drops the backup, so the next tint clones afresh.
    if (color) ColorizeBitmap(m_image.get(), color);
    else m_backup = nullptr;
}

HRESULT SSkinImgList::OnAttrSrc(const SStringW& value, BOOL loading)
{
    (void)loading;
    ISkinSource* source = GetSkinSource();
    SAutoRefPtr<IBitmap> image;
    if (source) image.Attach(source->LoadImageById(value));
    if (!image) return kAttrRefused;
    SetImage(image.get());
    return kAttrNoRedraw;
}

HRESULT SSkinImgList::OnAttrStates(const SStringW& value, BOOL loading)
{
    (void)loading;
    int n = 0;
    if (!ParseInt(value, n) || !SetStates(n)) return kAttrRefused;
    return kAttrNoRedraw;
}

HRESULT SSkinImgList::OnAttrFilterLevel(const SStringW& value, BOOL loading)
{
    (void)loading;
    // The position in this list is the stored level, so "medium" gives 2; matching is exact and
    // case-sensitive.
    static const wchar_t* const kLevels[] = {L"none", L"low", L"medium", L"high"};
    for (int i = 0; i < 4; ++i) {
        if (wcscmp(value, kLevels[i]) == 0) {
            m_filterLevel = i;
            return kAttrNoRedraw;
        }
    }
    return kAttrRefused;
}

UINT SSkinImgFrame::GetExpandMode() const
{
    return (m_tile ? kExpandTile : kExpandStretch) | (UINT(m_filterLevel) << 16);
}

void SSkinImgFrame::OnDraw(IRenderTarget* rt, const RECT& rect, DWORD state, BYTE alpha)
{
    if (!m_image) return;
    RECT cell = CellRect(state);
    rt->DrawBitmap9Patch(&rect, m_image.get(), &cell, &m_margins, GetExpandMode(), alpha);
}

HRESULT SSkinImgFrame::OnAttrMargin(const SStringW& value, BOOL loading)
{
    (void)loading;
    RECT r{};
    // All four numbers are required, in left, top, right, bottom order; a partial value leaves the
    // margins unchanged.
    if (swscanf(value, L"%ld,%ld,%ld,%ld", &r.left, &r.top, &r.right, &r.bottom) != 4) return kAttrRefused;
    m_margins = r;
    return kAttrNoRedraw;
}

HRESULT SSkinImgFrame::OnAttrMarginX(const SStringW& value, BOOL loading)
{
    (void)loading;
    int n = 0;
    if (!ParseInt(value, n)) return kAttrRefused;
    m_margins.left = m_margins.right = n;
    return kAttrNoRedraw;
}

HRESULT SSkinImgFrame::OnAttrMarginY(const SStringW& value, BOOL loading)
{
    (void)loading;
    int n = 0;
    if (!ParseInt(value, n)) return kAttrRefused;
    m_margins.top = m_margins.bottom = n;
    return kAttrNoRedraw;
}

}  // namespace WUI
