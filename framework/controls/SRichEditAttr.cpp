// The rich edit's attributes: its own, then the edit-style flags. Before
// creation they change only the element's bits (the services read them when
// made); afterwards the services are told.
#include "controls/SRichEdit.h"

#include "controls/ControlAttr.h"
#include "base/AttrParse.h"

#include <climits>
#include <cwchar>

namespace WUI {

namespace {

// Upper bound on each of the four inset values; any value outside 0..4096 refuses the whole
// attribute.
const int kMaxInset = 4096;

// Flag attributes of the rich edit: any value but exactly "0" is on.
bool FlagValue(const SStringW& value)
{
    // Only the exact text "0" turns a flag off, so "00" or "false" turn it on.
    return wcscmp(value, L"0") != 0;
}

// Option bits taken from an integer's lowest bit, and what the services hear.
struct OptionAttr {
    // Each value is parsed as an integer and only its lowest bit counts: "2" clears the option and
    // "3" sets it.
    LPCWSTR name;
    DWORD bit;
    // A zero here means the option is only the element's own, as for transparent and vcenter.
    DWORD txtBit;  // 0: nothing to tell
};
const OptionAttr kOptionAttrs[] = {
    {L"transparent", SRichEdit::kOptTransparent, 0},
    {L"rich", SRichEdit::kOptRich, TXTBIT_RICHTEXT},
    {L"vertical", SRichEdit::kOptVertical, TXTBIT_VERTICAL},
    {L"wordWrap", SRichEdit::kOptWordWrap, TXTBIT_WORDWRAP},
    {L"allowBeep", SRichEdit::kOptAllowBeep, TXTBIT_ALLOWBEEP},
    {L"vcenter", SRichEdit::kOptVCenter, 0},
    {L"autoWordSel", SRichEdit::kOptAutoWordSel, TXTBIT_AUTOWORDSEL},
};

// Edit-style flags: the bit, in the style word or the options, and what the services hear.
enum class Told { Nothing, ScrollBars, Bit, DropTarget, ReadOnly };
// option picks the word the bit lives in (m_fOptions or m_dwStyle); told picks how the services
// learn of a change after creation.
struct StyleAttr {
    LPCWSTR name;
    DWORD bit;
    bool option;
    Told told;
    DWORD txtBit;
};
const StyleAttr kStyleAttrs[] = {
    {L"hscrollBar", WS_HSCROLL, false, Told::ScrollBars, 0},
    {L"vscrollBar", WS_VSCROLL, false, Told::ScrollBars, 0},
    {L"autoHscroll", ES_AUTOHSCROLL, false, Told::ScrollBars, 0},
    {L"autoVscroll", ES_AUTOVSCROLL, false, Told::ScrollBars, 0},
    {L"multiLines", ES_MULTILINE, false, Told::Bit, TXTBIT_MULTILINE},
    {L"readOnly", ES_READONLY, false, Told::ReadOnly, TXTBIT_READONLY},
    {L"wantReturn", ES_WANTRETURN, false, Told::Nothing, 0},
    {L"password", ES_PASSWORD, false, Told::Bit, TXTBIT_USEPASSWORD},
    {L"number", ES_NUMBER, false, Told::Nothing, 0},
    {L"enableDragdrop", SRichEdit::kOptDragDrop, true, Told::DropTarget, 0},
    {L"autoSel", SRichEdit::kOptAutoSel, true, Told::Nothing, 0},
};

}  // namespace

HRESULT SRichEdit::SetAttribute(const SStringW& name, const SStringW& value, BOOL loading)
{
    HRESULT hr = kAttrNoRedraw;
    if (_wcsicmp(name, L"style") == 0) {
        int n = 0;
        // Replaces the whole style word at once, read-only and scroll bits included, and tells the
        // services nothing.
        if (!AttrParseInt(value, n)) return kAttrRefused;
        m_dwStyle = static_cast<DWORD>(n);
    } else if (_wcsicmp(name, L"maxBuf") == 0) {
        int n = 0;
        if (!AttrParseInt(value, n, true, 0, INT_MAX)) return kAttrRefused;
        // When stored directly, 0 becomes kDefaultMaxBuf; once the services exist, SetLimitText
        // applies the limit, and it also maps 0 to 32767.
        if (loading || !GetTextServices()) m_nMaxBuf = n ? n : kDefaultMaxBuf;
        else SetLimitText(n);
    } else if (_wcsicmp(name, L"inset") == 0) {
        int v[4] = {0, 0, 0, 0};
        // Needs exactly four values, taken as left, top, right and bottom, for example "2,1,2,1".
        if (AttrParseIntList(value, v, 4, 0, kMaxInset) != 4) return kAttrRefused;
        m_rcInset = RECT{v[0], v[1], v[2], v[3]};
        // Recomputes the effective inset, which vertical centring may enlarge.
        if (!loading) SendSwndMessage(WM_NCCALCSIZE);
        hr = kAttrRedraw;
    } else if (_wcsicmp(name, L"colorText") == 0) {
        hr = SPanel::SetAttribute(name, value, loading);
        // The base class parses the colour first; the resolved text colour is then passed on as
        // the default for the services.
        if (SUCCEEDED(hr) && !loading) SetDefaultTextColor(m_style.GetTextColor(0));
        return hr;
    } else if (_wcsicmp(name, L"rtf") == 0) {
        // Kept as text while loading or without services; it is loaded later.
        if (loading || !GetTextServices()) m_strRtf = value;
        else hr = LoadRtfValue(value);
    } else if (_wcsicmp(name, L"align") == 0) {
        // The comparison is case-sensitive: "Center" or any other word leaves the alignment at
        // left.
        m_dwStyle &= ~(ES_CENTER | ES_RIGHT);
        if (wcscmp(value, L"center") == 0) m_dwStyle |= ES_CENTER;
        else if (wcscmp(value, L"right") == 0) m_dwStyle |= ES_RIGHT;
        // While loading, only the style bits change here.
        if (loading) return kAttrNoRedraw;
        SetDefaultAlign((m_dwStyle & ES_CENTER) ? PFA_CENTER : (m_dwStyle & ES_RIGHT) ? PFA_RIGHT : PFA_LEFT);
        return AfterSetAttribute(name, value, kAttrRedraw);
    } else if (_wcsicmp(name, L"notifyChange") == 0) {
        const bool on = FlagValue(value);
        if (on) m_fOptions |= kOptNotifyChange;
        else m_fOptions &= ~kOptNotifyChange;
        if (!loading && GetTextServices()) {
            LRESULT mask = 0;
            // Reads the current event mask so that only ENM_CHANGE is toggled and the other
            // notifications stay as they were.
            TxSendMessage(EM_GETEVENTMASK, 0, 0, &mask);
            TxSendMessage(EM_SETEVENTMASK, 0, on ? (mask | ENM_CHANGE) : (mask & ~ENM_CHANGE));
        }
    } else if (_wcsicmp(name, L"passwordChar") == 0) {
        if (value.IsEmpty()) return kAttrRefused;
        // Only the first character is used, so "ab" gives 'a'.
        m_chPassword = value.GetAt(0);
    } else {
        for (const OptionAttr& attr : kOptionAttrs) {
            if (_wcsicmp(name, attr.name) != 0) continue;
            int n = 0;
            if (!AttrParseInt(value, n)) return kAttrRefused;
            if (n & 1) m_fOptions |= attr.bit;
            else m_fOptions &= ~attr.bit;
            if (!loading && attr.txtBit) PropertyBitsChange(attr.txtBit, (n & 1) != 0);
            // Vertical centring changes the effective inset, so it is recomputed now.
            if (!loading && attr.bit == kOptVCenter) SendSwndMessage(WM_NCCALCSIZE);
            return AfterSetAttribute(name, value, loading ? kAttrNoRedraw : kAttrRedraw);
        }
        // Names matched neither above nor in the option table go on to the edit-style flags.
        return OnUnknownAttribute(name, value, loading);
    }
    return AfterSetAttribute(name, value, hr);
}

HRESULT SRichEdit::OnUnknownAttribute(const SStringW& name, const SStringW& value, BOOL loading)
{
    for (const StyleAttr& attr : kStyleAttrs) {
        if (_wcsicmp(name, attr.name) != 0) continue;
        // A reference, so the bit is flipped in place in whichever word the entry names.
        DWORD& word = attr.option ? m_fOptions : m_dwStyle;
        const bool on = FlagValue(value);
        if (on) word |= attr.bit;
        else word &= ~attr.bit;
        // Before the services exist, only the bit changes and nothing is redrawn.
        if (loading || !GetTextServices()) return kAttrNoRedraw;
        switch (attr.told) {
        case Told::ScrollBars: PropertyBitsChange(TXTBIT_SCROLLBARCHANGE, TRUE); break;
        case Told::Bit: PropertyBitsChange(attr.txtBit, on); break;
        case Told::ReadOnly:
            // The style bit is already updated here, so UpdateDropTarget revokes the drop target
            // when the edit becomes read-only.
            UpdateDropTarget();
            PropertyBitsChange(TXTBIT_READONLY, on);
            break;
        case Told::DropTarget: UpdateDropTarget(); break;
        case Told::Nothing: break;
        }
        return AfterSetAttribute(name, value, kAttrRedraw);
    }
    // A name in neither table falls back to the panel's attributes.
    return SPanel::SetAttribute(name, value, loading);
}

}  // namespace WUI
