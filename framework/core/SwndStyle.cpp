/*
 * Applies style attributes from layout text to a SwndStyle and reads back the values that drawing
 * uses. SetAttribute finds a handler by name. Each handler parses the value, writes its field only
 * when the value parses, and says whether the change needs a redraw. Only margins skip the redraw
 * while loading. The getters turn the stored fields into DrawText flags, colours and fonts by
 * state, and a count of the states in use.
 */
#include "core/SwndStyle.h"

#include "base/AttrParse.h"
#include "core/SApplication.h"
#include "render/SFontPool.h"

namespace WUI {

namespace {

// Margins and padding: wide enough for any window, never near overflow.
const int kMaxInset = 0x7FFF;

// Result of a band attribute: no redraw while loading.
HRESULT LoadingResult(BOOL loading)
{
    return loading ? kAttrNoRedraw : kAttrRedraw;
}

}  // namespace

bool ParseColorAttr(const SStringW& value, COLORREF& out)
{
    // An empty value is refused. The "@color/" prefix is matched with regard to case, and the
    // whole value, prefix included, goes to the application's GetColor. Without an application the
    // value is still taken, as kColorNone.
    if (value.IsEmpty()) return false;
    if (wcsncmp(value, L"@color/", 7) == 0) {
        SApplication* app = SApplication::GetSingletonPtr();
        out = app ? app->GetColor(value) : kColorNone;
        return true;
    }
    COLORREF parsed;
    if (!SColorParser::Parse(value, parsed)) return false;
    out = parsed;
    return true;
}

HRESULT SwndStyle::SetAttribute(const SStringW& name, const SStringW& value, BOOL loading)
{
    typedef HRESULT (SwndStyle::*Handler)(const SStringW&, BOOL);
    static const struct {
        LPCWSTR name;
        Handler handler;
    } attrs[] = {
        {L"textMode", &SwndStyle::OnAttrTextMode},
        {L"align", &SwndStyle::OnAttrAlign},
        {L"valign", &SwndStyle::OnAttrVAlign},
        {L"colorBkgnd", &SwndStyle::OnAttrColorBkgnd},
        {L"colorBorder", &SwndStyle::OnAttrColorBorder},
        {L"font", &SwndStyle::OnAttrFont<0>},
        {L"fontHover", &SwndStyle::OnAttrFont<1>},
        {L"fontPush", &SwndStyle::OnAttrFont<2>},
        {L"fontDisable", &SwndStyle::OnAttrFont<3>},
        {L"colorText", &SwndStyle::OnAttrColorText<0>},
        {L"colorTextHover", &SwndStyle::OnAttrColorText<1>},
        {L"colorTextPush", &SwndStyle::OnAttrColorText<2>},
        {L"colorTextDisable", &SwndStyle::OnAttrColorText<3>},
        {L"margin-x", &SwndStyle::OnAttrMarginX},
        {L"margin-y", &SwndStyle::OnAttrMarginY},
        {L"margin", &SwndStyle::OnAttrMargin},
        {L"inset", &SwndStyle::OnAttrPadding},
        {L"padding", &SwndStyle::OnAttrPadding},
        {L"cursor", &SwndStyle::OnAttrCursor},
        {L"dotted", &SwndStyle::OnAttrFlag<kDotted>},
        {L"trackMouseEvent", &SwndStyle::OnAttrFlag<kTrackMouseEvent>},
        {L"alpha", &SwndStyle::OnAttrAlpha},
        {L"bkgndBlend", &SwndStyle::OnAttrFlag<kBkgndBlend>},
        {L"sepSpace", &SwndStyle::OnAttrSepSpace},
    };
    // Names are matched whole and without regard to case, so "Margin" reaches OnAttrMargin and the
    // order of the table does not matter. "inset" and "padding" share one handler.
    for (const auto& attr : attrs)
        if (_wcsicmp(name, attr.name) == 0) return (this->*attr.handler)(value, loading);
    return E_NOTIMPL;
}

HRESULT SwndStyle::OnAttrTextMode(const SStringW& value, BOOL)
{
    int mode;
    if (!AttrParseInt(value, mode)) return kAttrRefused;
    // Any integer is kept. A nonzero mode makes GetTextAlign return it unchanged, and 0 hands the
    // format back to align, valign and dotted.
    m_nTextMode = static_cast<UINT>(mode);
    return kAttrRedraw;
}

namespace {

struct AlignWord {
    LPCWSTR word;
    UINT value;
};

// The value of one of three words, compared with regard to case.
HRESULT SetFromWords(const SStringW& value, const AlignWord (&words)[3], UINT& out)
{
    for (const AlignWord& w : words) {
        if (value != w.word) continue;
        out = w.value;
        return kAttrRedraw;
    }
    return kAttrRefused;
}

}  // namespace

HRESULT SwndStyle::OnAttrAlign(const SStringW& value, BOOL)
{
    static const AlignWord words[3] = {{L"left", 0}, {L"center", 256}, {L"right", 512}};
    return SetFromWords(value, words, m_nTextAlign);
}

HRESULT SwndStyle::OnAttrVAlign(const SStringW& value, BOOL)
{
    static const AlignWord words[3] = {{L"top", 0}, {L"middle", 4096}, {L"bottom", 8192}};
    return SetFromWords(value, words, m_nVAlign);
}

HRESULT SwndStyle::OnAttrColorBkgnd(const SStringW& value, BOOL)
{
    return ParseColorAttr(value, m_crBg) ? kAttrRedraw : kAttrRefused;
}

HRESULT SwndStyle::OnAttrColorBorder(const SStringW& value, BOOL)
{
    return ParseColorAttr(value, m_crBorder) ? kAttrRedraw : kAttrRefused;
}

template <int state>
HRESULT SwndStyle::OnAttrFont(const SStringW& value, BOOL)
{
    SFontPool* pool = SFontPool::GetSingletonPtr();
    // Without the font pool the attribute is refused and the state's font stays as it was.
    if (!pool) return kAttrRefused;
    m_ftText[state] = pool->GetFontByDescription(value);
    return kAttrRedraw;
}

template <int state>
HRESULT SwndStyle::OnAttrColorText(const SStringW& value, BOOL)
{
    return ParseColorAttr(value, m_crText[state]) ? kAttrRedraw : kAttrRefused;
}

HRESULT SwndStyle::OnAttrMarginX(const SStringW& value, BOOL loading)
{
    int n;
    if (!AttrParseInt(value, n, false, -kMaxInset, kMaxInset)) return kAttrRefused;
    m_rcMargin.left = m_rcMargin.right = n;
    return LoadingResult(loading);
}

HRESULT SwndStyle::OnAttrMarginY(const SStringW& value, BOOL loading)
{
    int n;
    if (!AttrParseInt(value, n, false, -kMaxInset, kMaxInset)) return kAttrRefused;
    m_rcMargin.top = m_rcMargin.bottom = n;
    return LoadingResult(loading);
}

HRESULT SwndStyle::OnAttrMargin(const SStringW& value, BOOL loading)
{
    int n[4];
    switch (AttrParseIntList(value, n, 4, -kMaxInset, kMaxInset)) {
    case 1: m_rcMargin = RECT{n[0], n[0], n[0], n[0]}; break;
    // Two numbers are horizontal then vertical: "4,2" gives left and right 4, top and bottom 2.
    case 2: m_rcMargin = RECT{n[0], n[1], n[0], n[1]}; break;
    case 4: m_rcMargin = RECT{n[0], n[1], n[2], n[3]}; break;
    default: return kAttrRefused;  // three numbers say nothing clear either
    }
    return LoadingResult(loading);
}

HRESULT SwndStyle::OnAttrPadding(const SStringW& value, BOOL)
{
    int n[4];
    int count = AttrParseIntList(value, n, 4, -kMaxInset, kMaxInset);
    if (count < 1) return kAttrRefused;
    LONG* sides[4] = {&m_rcInset.left, &m_rcInset.top, &m_rcInset.right, &m_rcInset.bottom};
    // Sides are set in left, top, right, bottom order, one for each number given, and the rest
    // keep their values; "2,5" sets left to 2 and top to 5 only.
    for (int i = 0; i < count; ++i) *sides[i] = n[i];
    return kAttrRedraw;
}

HRESULT SwndStyle::OnAttrCursor(const SStringW& value, BOOL)
{
    SApplication* app = SApplication::GetSingletonPtr();
    // The value goes through the application's GetString; without an application it is kept as
    // written. A cursor never asks for a redraw.
    m_strCursor = app ? app->GetString(value) : value;
    return kAttrNoRedraw;
}

template <DWORD bit>
HRESULT SwndStyle::OnAttrFlag(const SStringW& value, BOOL)
{
    int n;
    if (!AttrParseInt(value, n)) return kAttrRefused;
    // Only the lowest bit of the number counts: "1" or "3" sets the flag, "0" or "2" clears it.
    m_flags = (n & 1) ? (m_flags | bit) : (m_flags & ~bit);
    // Background blending changes how the element repaints: redraw.
    return bit == kBkgndBlend ? kAttrRedraw : kAttrNoRedraw;
}

// An alpha outside a byte is refused rather than wrapped (256 would read as 0).
HRESULT SwndStyle::OnAttrAlpha(const SStringW& value, BOOL)
{
    int n;
    if (!AttrParseInt(value, n, true, 0, 255)) return kAttrRefused;
    m_byAlpha = static_cast<BYTE>(n);
    return kAttrRedraw;
}

HRESULT SwndStyle::OnAttrSepSpace(const SStringW& value, BOOL)
{
    int n;
    if (!AttrParseInt(value, n, true, 0, 255)) return kAttrRefused;
    m_bySepSpace = static_cast<BYTE>(n);
    return kAttrRedraw;
}

UINT SwndStyle::GetTextAlign() const
{
    if (m_nTextMode) return m_nTextMode;
    UINT format = 0;
    // Left and top add no flag, as DT_LEFT and DT_TOP are 0. Any value other than the named ones
    // also falls to left or top.
    if (m_nTextAlign == 256) format |= DT_CENTER;
    else if (m_nTextAlign == 512) format |= DT_RIGHT;
    // DrawText honours DT_VCENTER and DT_BOTTOM only with DT_SINGLELINE, so both add it. The
    // defaults, 256 and 4096, give DT_CENTER | DT_VCENTER | DT_SINGLELINE.
    if (m_nVAlign == 4096) format |= DT_VCENTER | DT_SINGLELINE;
    else if (m_nVAlign == 8192) format |= DT_BOTTOM | DT_SINGLELINE;
    if (IsDotted()) format |= DT_END_ELLIPSIS;
    return format;
}

COLORREF SwndStyle::GetTextColor(int state) const
{
    // A state outside 0 to 3, or one with no colour, falls back to the normal colour, which may
    // itself be kColorNone.
    if (state < 0 || state >= kStyleStates || m_crText[state] == kColorNone) return m_crText[0];
    return m_crText[state];
}

IFont* SwndStyle::GetTextFont(int state) const
{
    // Fonts fall back the same way; the result is null when the normal font is unset too.
    if (state < 0 || state >= kStyleStates || !m_ftText[state]) return m_ftText[0];
    return m_ftText[state];
}

int SwndStyle::GetStates() const
{
    // Colours and fonts are counted apart and the larger count wins. Hover and pushed colours with
    // only a disabled font give 3 colours against 2 fonts, so the result is 3.
    int colors = 1, fonts = 1;
    for (int i = 1; i < kStyleStates; ++i) {
        colors += m_crText[i] != kColorNone;
        fonts += m_ftText[i] != nullptr;
    }
    return colors > fonts ? colors : fonts;
}

}  // namespace WUI
