/*
 * Turns a host window's root element's name and value text pairs into the fields of SHostWndAttr,
 * and owns the two icon handles it loads. SetAttribute matches the name without regard to case and
 * hands the value to a small parser for each kind: decimal lists for sizes and rectangles,
 * unsigned numbers for styles, and bytes for alpha and window type. A list or byte that fails to
 * parse leaves its field untouched. Single width, height and flag values always take a number,
 * reading 0 from text that is none.
 */
#include "core/SHostWndAttr.h"

#include "base/AttrParse.h"
#include "core/SApplication.h"

#include <cwchar>

namespace WUI {

namespace {

// Window sizes beyond this are refused: the window's off-screen image is this big.
const int kMaxWindowSize = 0x7FFF;

// Decimal; text that is no number reads 0.
int DecimalOrZero(const SStringW& value)
{
    // Base 10 only, so "0x10" reads 0 and "12px" reads 12.
    return static_cast<int>(wcstol(value.c_str(), nullptr, 10));
}

// Precondition: count is at most 4, the size of the scratch array. Values are copied to out only
// when the parser reports all count items, so a refused list leaves the field as it was.
bool ParseList(const SStringW& value, int* out, int count, int low, int high)
{
    int parsed[4];
    if (AttrParseIntList(value, parsed, count, low, high) != count) return false;
    for (int i = 0; i < count; ++i) out[i] = parsed[i];
    return true;
}

bool ParseRect(const SStringW& value, RECT& rc)
{
    int v[4];
    // Rectangle offsets may be negative, down to -0x7FFF.
    if (!ParseList(value, v, 4, -kMaxWindowSize, kMaxWindowSize)) return false;
    rc = RECT{v[0], v[1], v[2], v[3]};
    return true;
}

bool ParseSize(const SStringW& value, SIZE& size)
{
    int v[2];
    // Sizes run from 0 to 0x7FFF in each dimension; negative sizes are refused.
    if (!ParseList(value, v, 2, 0, kMaxWindowSize)) return false;
    size = SIZE{v[0], v[1]};
    return true;
}

// Styles are 32-bit patterns: the top bit (WS_POPUP) must not saturate.
HRESULT ParseStyle(const SStringW& value, DWORD& style)
{
    UINT parsed;
    if (!AttrParseUInt(value, parsed)) return E_FAIL;
    style = parsed;
    return S_FALSE;
}

// A byte written in decimal; a value beyond a byte is refused, not cut.
HRESULT ParseByte(const SStringW& value, BYTE& out)
{
    int parsed;
    if (!AttrParseInt(value.c_str(), parsed, false, 0, 255)) return E_FAIL;
    out = static_cast<BYTE>(parsed);
    return S_FALSE;
}

// Pins width and height into 0..0x7FFF: "-5" gives 0 and "99999" gives 32767.
int ClampSize(int v)
{
    return v < 0 ? 0 : (v > kMaxWindowSize ? kMaxWindowSize : v);
}

}  // namespace

SHostWndAttr::~SHostWndAttr()
{
    DestroyIcons();
}

void SHostWndAttr::DestroyIcons()
{
    if (m_hAppIconSmall) ::DestroyIcon(m_hAppIconSmall);
    if (m_hAppIconBig) ::DestroyIcon(m_hAppIconBig);
    // Clearing the handles after destroying them means Reset followed by the destructor never
    // destroys the same icon twice.
    m_hAppIconSmall = m_hAppIconBig = nullptr;
}

void SHostWndAttr::Reset()
{
    DestroyIcons();
    m_strTrCtx.Empty();
    m_strTitle.Empty();
    m_size = SIZE{640, 480};
    m_rcMargin = RECT{0, 0, 0, 0};
    m_szMin = SIZE{200, 200};
    m_rcMaxInset = RECT{0, 0, 0, 0};
    m_dwStyle = m_dwExStyle = 0;
    m_bResizable = m_bAppWnd = m_bToolWnd = m_bTranslucent = m_bSendWheel2Hover = FALSE;
    m_bAllowSpy = TRUE;
    m_byAlpha = 255;
    m_byWndType = kWndTypeUndefine;
}

SStringW SHostWndAttr::TranslateText(const SStringW& text)
{
    SApplication* app = SApplication::GetSingletonPtr();
    ITranslatorMgr* translator = app ? app->GetTranslator() : nullptr;
    // Without an application or a translator, the text comes back unchanged.
    return translator ? translator->Translate(text, m_strTrCtx) : text;
}

HRESULT SHostWndAttr::SetIcon(HICON& icon, const SStringW& spec)
{
    SApplication* app = SApplication::GetSingletonPtr();
    // The old icon is destroyed before the new one loads, so a failed load or a missing
    // application leaves the field null rather than the previous icon; S_FALSE is returned either
    // way.
    if (icon) ::DestroyIcon(icon);
    icon = app ? app->LoadIconById(spec) : nullptr;
    return S_FALSE;
}

HRESULT SHostWndAttr::SetAttribute(const SStringW& name, const SStringW& value, BOOL loading)
{
    LPCWSTR n = name.c_str();
    // Parsed once up front for every name, but only width, height and the flags use it. A flag is
    // on for any non-zero decimal such as "2" and off for words like "true".
    const int number = DecimalOrZero(value);
    SApplication* app = SApplication::GetSingletonPtr();
    if (_wcsicmp(n, L"trCtx") == 0) {
        m_strTrCtx = app ? app->GetString(value) : value;
    } else if (_wcsicmp(n, L"title") == 0) {
        // Translated in the m_strTrCtx set so far, so a trCtx attribute only affects the title
        // when it comes before it.
        m_strTitle = TranslateText(app ? app->GetString(value) : value);
    } else if (_wcsicmp(n, L"size") == 0) {
        if (!ParseSize(value, m_size)) return kAttrRefused;
    } else if (_wcsicmp(n, L"width") == 0) {
        m_size.cx = ClampSize(number);
    } else if (_wcsicmp(n, L"height") == 0) {
        m_size.cy = ClampSize(number);
    } else if (_wcsicmp(n, L"margin") == 0) {
        if (!ParseRect(value, m_rcMargin)) return kAttrRefused;
    } else if (_wcsicmp(n, L"minsize") == 0) {
        if (!ParseSize(value, m_szMin)) return kAttrRefused;
    } else if (_wcsicmp(n, L"maxInset") == 0) {
        if (!ParseRect(value, m_rcMaxInset)) return kAttrRefused;
    } else if (_wcsicmp(n, L"wndStyle") == 0) {
        // Returns the parser's own result (S_FALSE on success) instead of falling through to the
        // common return.
        return ParseStyle(value, m_dwStyle);
    } else if (_wcsicmp(n, L"wndStyleEx") == 0) {
        return ParseStyle(value, m_dwExStyle);
    } else if (_wcsicmp(n, L"resizable") == 0) {
        m_bResizable = number != 0;
    } else if (_wcsicmp(n, L"appWnd") == 0) {
        m_bAppWnd = number != 0;
    } else if (_wcsicmp(n, L"toolWindow") == 0) {
        m_bToolWnd = number != 0;
    } else if (_wcsicmp(n, L"translucent") == 0) {
        m_bTranslucent = number != 0;
    } else if (_wcsicmp(n, L"allowSpy") == 0) {
        m_bAllowSpy = number != 0;
    } else if (_wcsicmp(n, L"sendWheel2Hover") == 0) {
        m_bSendWheel2Hover = number != 0;
    } else if (_wcsicmp(n, L"alpha") == 0) {
        return ParseByte(value, m_byAlpha);
    } else if (_wcsicmp(n, L"appMainWnd") == 0) {
        // Stores any decimal from 0 to 255 as the window type, unlike wndType, which accepts only
        // its three words.
        return ParseByte(value, m_byWndType);
    } else if (_wcsicmp(n, L"wndType") == 0) {
        // These words are compared case-sensitively, while the attribute names are not.
        if (value == L"undefine") m_byWndType = kWndTypeUndefine;
        else if (value == L"appMain") m_byWndType = kWndTypeAppMain;
        else if (value == L"normal") m_byWndType = kWndTypeNormal;
        else return kAttrRefused;
    } else if (_wcsicmp(n, L"smallIcon") == 0) {
        return SetIcon(m_hAppIconSmall, value);
    } else if (_wcsicmp(n, L"bigIcon") == 0) {
        return SetIcon(m_hAppIconBig, value);
    } else {
        // Names not matched above go to the base class.
        return SObject::SetAttribute(name, value, loading);
    }
    return kAttrNoRedraw;
}

}  // namespace WUI
