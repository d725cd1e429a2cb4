/*
 * Helpers shared by skins: scaling a colour's alpha and parsing colour and integer attributes.
 */
#include "render/SSkinObjBase.h"

#include "base/SNamedValue.h"

namespace WUI {

COLORREF SSkinObjBase::ScaleAlpha(COLORREF color, BYTE alpha)
{
    if (alpha == 255) return color;
    // Scales the top byte by alpha/256: 0xFF at alpha 128 gives 0x7F, while 255 returns early so
    // full opacity stays 0xFF.
    DWORD a = ((color >> 24) * alpha) >> 8;
    return (color & 0x00FFFFFF) | (a << 24);
}

HRESULT SSkinObjBase::ParseColor(const SStringW& value, COLORREF& out)
{
    COLORREF parsed = 0;
    if (value.IsEmpty() || !SColorParser::Parse(value, parsed)) return kAttrRefused;
    out = parsed;
    return kAttrRedraw;
}

bool SSkinObjBase::ParseInt(const SStringW& value, int& out)
{
    int parsed = 0;
    if (!StrToIntExW(value, STIF_SUPPORT_HEX, &parsed)) return false;
    out = parsed;
    return true;
}

HRESULT SSkinObjBase::OnAttrAlpha(const SStringW& value, BOOL loading)
{
    (void)loading;
    int n = 0;
    if (!ParseInt(value, n)) return kAttrRefused;
    // Only the low byte is kept, so 300 becomes 44.
    m_alpha = BYTE(n & 0xFF);
    return kAttrRedraw;
}

}  // namespace WUI
