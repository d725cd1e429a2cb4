/*
 * Draws a button face on the caller's render target. Corner radii above 2 get a rounded clip
 * pushed around the whole draw, and it is popped only if the push succeeded. The face is a flat
 * fill when the state's up and down colours match, otherwise a vertical gradient. A one-pixel
 * border follows. Colourising saves the untinted colours once and restores them before each new
 * tint.
 */
#include "render/SSkinButton.h"

#include "render/BitmapColor.h"
#include "render/GdiHandles.h"

namespace WUI {

HRESULT SSkinButton::SetColor(COLORREF& slot, const SStringW& value)
{
    return SUCCEEDED(ParseColor(value, slot)) ? kAttrRedraw : kAttrRefused;
}

void SSkinButton::OnDraw(IRenderTarget* rt, const RECT& rect, DWORD state, BYTE alpha)
{
    if (state > 3) return;
    bool clipped = false;
    if (m_cornerRadius > 2) {
        IRegion* made = nullptr;
        if (rt->GetRenderFactory()) rt->GetRenderFactory()->CreateRegion(&made);
        SAutoRefPtr<IRegion> region;
        region.Attach(made);
        // CreateRoundRectRgn leaves out its right and bottom edges, so +1 keeps the rect's last
        // row and column; radius 4 gives an 8x8 corner ellipse.
        GdiObject<HRGN> round(CreateRoundRectRgn(rect.left, rect.top, rect.right + 1, rect.bottom + 1,
                                                 2 * m_cornerRadius, 2 * m_cornerRadius));
        if (region && round) {
            region->CopyFromHandle(round.Get());
            clipped = SUCCEEDED(rt->PushClipRegion(region.get(), RGN_AND));
        }
    }
    COLORREF up = m_colors.up[state], down = m_colors.down[state];
    // Only the flat fill folds alpha into the colour; the gradient takes alpha separately and
    // stays one pixel inside, leaving the outer ring to the border.
    if (up == down) {
        rt->FillSolidRect(&rect, ScaleAlpha(up, alpha));
    } else {
        RECT inner = rect;
        InflateRect(&inner, -1, -1);
        rt->GradientFill(&inner, TRUE, up, down, alpha);
    }
    IPen* made = nullptr;
    rt->CreatePen(PS_SOLID, ScaleAlpha(m_colors.border, alpha), 1, &made);
    SAutoRefPtr<IPen> pen;
    pen.Attach(made);
    if (pen) {
        IRenderObj* old = nullptr;
        rt->SelectObject(pen.get(), &old);
        rt->DrawRoundRect(&rect, POINT{m_cornerRadius, m_cornerRadius});
        if (old) {
            rt->SelectObject(old, nullptr);
            old->Release();  // SelectObject handed us the target's reference
        }
    }
    if (clipped) rt->PopClip();
}

void SSkinButton::OnColorize(COLORREF color)
{
    if (!m_enableColorize || color == m_colorize) return;
    // A later tint first restores the saved colours, so tints never stack on each other.
    if (m_colorize) m_colors = m_backup;
    else m_backup = m_colors;
    m_colorize = color;
    // Colour 0 ends colourising and leaves the restored colours in place.
    if (!color) return;
    ColorizeColor(m_colors.border, color);
    for (int i = 0; i < 4; ++i) {
        ColorizeColor(m_colors.up[i], color);
        ColorizeColor(m_colors.down[i], color);
    }
}

}  // namespace WUI
