/*
 * Caches fonts keyed by style word, face and extra properties. The default font is stored under an
 * empty FontKey. GetFontByDescription lowercases a "key:value,..." text, folds its pieces into
 * DescriptionParts, and passes the result to GetFont. GetFont derives a LOGFONTW from the default
 * and creates a font only on a cache miss. SetDefaultFont replaces the default only while no other
 * font has been made from it.
 */
#include "render/SFontPool.h"

#include "base/SPropBag.h"
#include "render/SSkinPool.h"

#include <algorithm>
#include <climits>
#include <cwchar>
#include <cwctype>

namespace WUI {

namespace {

// LOGFONTW holds 31 characters and a NUL: longer faces are cut, never overrun.
void CopyFace(LOGFONTW& lf, LPCWSTR face)
{
    // wcsncpy does not terminate a cut face, so the last slot is set explicitly.
    wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    lf.lfFaceName[LF_FACESIZE - 1] = 0;
}

int CALLBACK FoundFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    // Returning 0 stops enumeration at the first match.
    return 0;
}

bool ScreenHasFace(LPCWSTR face)
{
    if (!face || !*face) return false;
    bool found = false;
    HDC dc = ::GetDC(nullptr);
    if (!dc) return false;
    ::EnumFontsW(dc, face, FoundFace, reinterpret_cast<LPARAM>(&found));
    ::ReleaseDC(nullptr, dc);
    return found;
}

// Past either end of the int range: digits stop growing a number here.
const long long kIntOverflow = 1ll << 32;

// A piece of the description text, not NUL-terminated.
struct Span {
    const wchar_t* p;
    int n;
    bool Is(const wchar_t* word) const { return int(wcslen(word)) == n && wcsncmp(p, word, n) == 0; }
    // Read as _wtoi reads it, over every digit of the span (a cut could turn
    // 0...020 into 2), saturating at the int range.
    int ToInt() const
    {
        int i = 0;
        while (i < n && iswspace(p[i])) ++i;
        bool negative = i < n && p[i] == L'-';
        if (i < n && (p[i] == L'-' || p[i] == L'+')) ++i;
        long long v = 0;
        // For example, "99999999999" stops growing at 2^32 and then clamps to INT_MAX.
        for (; i < n && p[i] >= L'0' && p[i] <= L'9'; ++i) v = std::min(v * 10 + (p[i] - L'0'), kIntOverflow);
        v = negative ? -v : v;
        return int(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, v)));
    }
    SStringW Text() const { return SStringW(p, n); }
};

struct DescriptionParts {
    DWORD style = kFontNoKeys;
    SStringW face;
    SAutoRefPtr<SPropBag> props;
};

void SetBit(DWORD& style, DWORD bit, const Span& value)
{
    // Only the exact value "0" clears the bit. Any other value, such as "1" or "yes", sets it.
    if (value.Is(L"0")) style &= ~bit;
    else style |= bit;
}

// "key:value"; a piece without exactly two non-empty parts around ':' is ignored.
void ApplyPiece(const Span& piece, DescriptionParts& out)
{
    Span runs[2];
    int count = 0;
    // i == piece.n acts as a final separator. Empty runs are skipped, so "a::b" counts as two
    // runs, while "a:b:c" is dropped.
    for (int i = 0, start = 0; i <= piece.n; ++i) {
        if (i < piece.n && piece.p[i] != L':') continue;
        if (i > start) {
            if (count == 2) return;
            runs[count++] = Span{piece.p + start, i - start};
        }
        start = i + 1;
    }
    if (count != 2) return;
    const Span &key = runs[0], &value = runs[1];
    DWORD& style = out.style;
    if (key.Is(L"face")) {
        out.face = value.Text();
    } else if (key.Is(L"adding") || key.Is(L"size")) {
        // One of the two: whichever comes first decides relative or absolute.
        style = (style & ~(0xFFFFu | kFontAbsSize)) | (DWORD(value.ToInt()) & 0xFFFF);
        if (key.Is(L"size")) style |= kFontAbsSize;
    } else if (key.Is(L"italic")) {
        SetBit(style, kFontItalic, value);
    } else if (key.Is(L"underline")) {
        SetBit(style, kFontUnderline, value);
    } else if (key.Is(L"bold")) {
        SetBit(style, kFontBold, value);
    } else if (key.Is(L"strike")) {
        SetBit(style, kFontStrike, value);
    } else if (key.Is(L"charset")) {
        // The mask keeps the low 24 bits, and the charset byte replaces the top bits at
        // kFontCharsetShift.
        style = (style & 0x00FFFFFF) | (DWORD(value.ToInt() & 0xFF) << kFontCharsetShift);
    } else {
        // Unknown keys become font properties, which are passed to CreateFont as XML.
        if (!out.props) out.props.Attach(new SPropBag);
        out.props->SetKeyValue(key.Text(), value.Text());
    }
}

}  // namespace

SFontPool::SFontPool(IRenderFactory* factory) : SSingletonMap(ReleaseFont), m_factory(factory)
{
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(m_defaultLf), &m_defaultLf);
    // The default is 12 pixels tall with ClearType, regardless of the stock font's own height.
    m_defaultLf.lfHeight = -12;
    m_defaultLf.lfQuality = CLEARTYPE_QUALITY;
    CopyFace(m_defaultLf, DefaultFontFace());
    CreateAndStore(FontKey(), m_defaultLf);
}

IFont* SFontPool::GetDefaultFont() const
{
    IFont* const* found = Find(FontKey());
    return found ? *found : nullptr;
}

IFont* SFontPool::CreateAndStore(const FontKey& key, const LOGFONTW& lf)
{
    IFont* font = nullptr;
    // Empty property text is passed as null.
    if (m_factory) m_factory->CreateFont(&font, lf, key.props.IsEmpty() ? nullptr : key.props.c_str());
    if (!font) return nullptr;
    // If the key is already present, the new font is released and null is returned.
    if (!InsertIfAbsent(key, font)) {
        font->Release();
        return nullptr;
    }
    return font;
}

IFont* SFontPool::GetFontByDescription(const SStringW& description)
{
    SStringW text(description);
    // After lowercasing, keys and faces are lowercase. The face is compared case-insensitively
    // later.
    text.MakeLower();
    DescriptionParts parts;
    // From the last piece to the first, so the first occurrence of a key wins.
    const wchar_t* p = text.c_str();
    int stop = text.GetLength();
    // i = -1 acts as the boundary before the first piece. For example, "bold:1,size:14" applies
    // "size:14" first and then "bold:1".
    for (int i = stop - 1; i >= -1; --i) {
        if (i >= 0 && p[i] != L',') continue;
        if (stop - i - 1 > 0) ApplyPiece(Span{p + i + 1, stop - i - 1}, parts);
        stop = i;
    }
    SStringW propText;
    if (parts.props) parts.props->ToXml(&propText);
    return GetFont(parts.style, parts.face, propText);
}

IFont* SFontPool::GetFont(DWORD style, const SStringW& face, const SStringW& props)
{
    FontKey key;
    key.style = style;
    // The default face is stored as empty, so naming it explicitly hits the same cache entry.
    key.face = _wcsicmp(face, m_defaultLf.lfFaceName) == 0 ? SStringW() : face;
    key.props = props;
    if (IFont* const* found = Find(key)) return *found;

    LOGFONTW lf = m_defaultLf;
    lf.lfWeight = (style & kFontBold) ? FW_BOLD : FW_NORMAL;
    lf.lfUnderline = (style & kFontUnderline) ? 1 : 0;
    lf.lfItalic = (style & kFontItalic) ? 1 : 0;
    lf.lfStrikeOut = (style & kFontStrike) ? 1 : 0;
    const int size = FontStyleSize(style);
    // An absolute size becomes a negative height (a character height). A relative size is
    // subtracted from the default height.
    lf.lfHeight = (style & kFontAbsSize) ? -abs(size) : m_defaultLf.lfHeight - size;
    lf.lfQuality = CLEARTYPE_QUALITY;
    if (FontStyleCharset(style) != DEFAULT_CHARSET) lf.lfCharSet = FontStyleCharset(style);
    if (!key.face.IsEmpty()) CopyFace(lf, key.face);
    return CreateAndStore(key, lf);
}

bool SFontPool::SetDefaultFont(const SStringW& face, int size, BYTE charset)
{
    // Two or more entries mean that fonts derived from the current default already exist, so the
    // default is not replaced.
    if (GetCount() >= 2) return false;
    LOGFONTW lf = m_defaultLf;
    // A face that is not installed falls back to the built-in default face.
    CopyFace(lf, ScreenHasFace(face) ? face.c_str() : DefaultFontFace());
    lf.lfHeight = -abs(size);
    if (charset != DEFAULT_CHARSET) lf.lfCharSet = charset;
    IFont* font = nullptr;
    if (m_factory) m_factory->CreateFont(&font, lf, nullptr);
    if (!font) return false;  // the old default stays
    // The old default is removed only after the new font has been made.
    RemoveAndRelease(FontKey());
    m_defaultLf = lf;
    if (!InsertIfAbsent(FontKey(), font)) {
        font->Release();
        return false;
    }
    return true;
}

}  // namespace WUI
