/*
 * Holds how a menu draws: skins for items, icons, separators and check marks, item metrics, text
 * colours, font and translation context. Defaults come from the built-in skin table and system
 * colours. SetAttribute dispatches each named attribute, compared case-insensitively, through a
 * table of handlers; the template handlers write the field given as their argument. OnInitFinished
 * then fills in an item height and font that are still unset.
 */
#include "controls/SMenuAttr.h"

#include "base/AttrParse.h"
#include "core/SwndStyle.h"
#include "render/SFontPool.h"
#include "render/SSkinPool.h"

namespace WUI {

namespace {

// Indexes of the built-in skin table.
enum { kBuiltinMenuCheck = 23, kBuiltinMenuSep = 24, kBuiltinMenuSkin = 27 };

// Margins, heights and widths: far beyond any screen, never near overflow
// when a few of them are added up.
const int kMaxMetric = 0x7FFF;

ISkinObj* BuiltinSkin(int index)
{
    SSkinPoolMgr* skins = SSkinPoolMgr::GetSingletonPtr();
    return skins ? skins->GetBuiltinSkin(index) : nullptr;
}

COLORREF OpaqueSysColor(int index)
{
    // The top byte is set so the system colour reads as fully opaque.
    return ::GetSysColor(index) | 0xFF000000;
}

}  // namespace

SMenuAttr::SMenuAttr()
    : m_pItemSkin(BuiltinSkin(kBuiltinMenuSkin)),
      m_pSepSkin(BuiltinSkin(kBuiltinMenuSep)),
      m_pCheckSkin(BuiltinSkin(kBuiltinMenuCheck)),
      m_crTxtNormal(OpaqueSysColor(COLOR_MENUTEXT)),
      m_crTxtSel(OpaqueSysColor(COLOR_HIGHLIGHTTEXT)),
      m_crTxtGray(OpaqueSysColor(COLOR_GRAYTEXT))
{}

HRESULT SMenuAttr::SetAttribute(const SStringW& name, const SStringW& value, BOOL loading)
{
    typedef HRESULT (SMenuAttr::*Handler)(const SStringW&, BOOL);
    static const struct {
        LPCWSTR name;
        Handler handler;
    } attrs[] = {
        {L"itemSkin", &SMenuAttr::OnAttrSkin<&SMenuAttr::m_pItemSkin>},
        {L"iconSkin", &SMenuAttr::OnAttrSkin<&SMenuAttr::m_pIconSkin>},
        {L"sepSkin", &SMenuAttr::OnAttrSkin<&SMenuAttr::m_pSepSkin>},
        {L"checkSkin", &SMenuAttr::OnAttrSkin<&SMenuAttr::m_pCheckSkin>},
        {L"itemHeight", &SMenuAttr::OnAttrInt<&SMenuAttr::m_nItemHei, 0>},
        {L"iconMargin", &SMenuAttr::OnAttrInt<&SMenuAttr::m_nIconMargin, 0>},
        {L"textMargin", &SMenuAttr::OnAttrInt<&SMenuAttr::m_nTextMargin, 0>},
        {L"colorText", &SMenuAttr::OnAttrColor<&SMenuAttr::m_crTxtNormal>},
        {L"colorTextSel", &SMenuAttr::OnAttrColor<&SMenuAttr::m_crTxtSel>},
        {L"cororTextGray", &SMenuAttr::OnAttrColor<&SMenuAttr::m_crTxtGray>},
        {L"iconSize", &SMenuAttr::OnAttrIconSize},
        {L"font", &SMenuAttr::OnAttrFont},
        {L"trCtx", &SMenuAttr::OnAttrTrCtx},
        {L"maxWidth", &SMenuAttr::OnAttrInt<&SMenuAttr::m_nMaxWidth, -1>},
    };
    for (const auto& a : attrs)
        if (_wcsicmp(name, a.name) == 0) return (this->*a.handler)(value, loading);
    // Names not in the table fall through to the base object's attributes.
    return SObject::SetAttribute(name, value, loading);
}

void SMenuAttr::OnInitFinished(pugi::xml_node)
{
    // An item height of 0 means unset: it takes the item skin's height, and stays 0 when there is
    // no skin.
    if (m_nItemHei == 0 && m_pItemSkin) m_nItemHei = m_pItemSkin->GetSkinSize().cy;
    if (!m_hFont) m_hFont = GetFont();
}

IFont* SMenuAttr::GetFont() const
{
    // Without a font of its own or a font pool, the result is null.
    if (m_hFont) return m_hFont;
    SFontPool* pool = SFontPool::GetSingletonPtr();
    return pool ? pool->GetDefaultFont() : nullptr;
}

// An unknown name leaves no skin: what needs it draws without it.
template <SAutoRefPtr<ISkinObj> SMenuAttr::*skin>
HRESULT SMenuAttr::OnAttrSkin(const SStringW& value, BOOL)
{
    SSkinPoolMgr* skins = SSkinPoolMgr::GetSingletonPtr();
    // A missing skin pool also leaves the field null.
    this->*skin = skins ? skins->FindSkinByName(value) : nullptr;
    return kAttrRedraw;
}

template <int SMenuAttr::*field, int low>
HRESULT SMenuAttr::OnAttrInt(const SStringW& value, BOOL)
{
    // Values run from low to kMaxMetric; only maxWidth accepts -1 as its low end.
    return AttrParseInt(value, this->*field, true, low, kMaxMetric) ? kAttrRedraw : kAttrRefused;
}

template <COLORREF SMenuAttr::*colour>
HRESULT SMenuAttr::OnAttrColor(const SStringW& value, BOOL)
{
    // An empty value is accepted and keeps the current colour.
    if (value.IsEmpty()) return kAttrNoRedraw;
    return ParseColorAttr(value, this->*colour) ? kAttrRedraw : kAttrRefused;
}

HRESULT SMenuAttr::OnAttrIconSize(const SStringW& value, BOOL)
{
    int size[2];
    // Exactly two numbers are needed, width then height, each in 0 to kMaxMetric; otherwise the
    // size is left unchanged.
    if (AttrParseIntList(value, size, 2, 0, kMaxMetric) != 2) return kAttrRefused;
    m_szIcon.cx = size[0];
    m_szIcon.cy = size[1];
    return kAttrRedraw;
}

HRESULT SMenuAttr::OnAttrFont(const SStringW& value, BOOL)
{
    SFontPool* pool = SFontPool::GetSingletonPtr();
    IFont* font = pool ? pool->GetFontByDescription(value) : nullptr;
    // An unknown description is refused and the earlier font stays.
    if (!font) return kAttrRefused;
    m_hFont = font;
    return kAttrRedraw;
}

HRESULT SMenuAttr::OnAttrTrCtx(const SStringW& value, BOOL)
{
    m_strTrCtx = value;
    return kAttrRedraw;
}

}  // namespace WUI
