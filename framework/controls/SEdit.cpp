/*
 * Plain-text edit built on the rich edit: it adds a cue text, drawn in its own color over the
 * empty, unfocused field, and repaints on focus changes so the cue appears and disappears.
 */
#include "controls/SEdit.h"

#include "core/SApplication.h"

namespace WUI {

SEdit::SEdit()
{
    m_fOptions &= ~kOptRich;
    m_fOptions |= kOptAutoSel;
}

BOOL SEdit::IsCueShown()
{
    // All three must hold: a cue to show, no text, and no focus, so focusing an empty field hides
    // the cue.
    return !m_strCue.IsEmpty() && GetWindowTextLength() == 0 && !IsFocused();
}

HRESULT SEdit::SetAttribute(const SStringW& name, const SStringW& value, BOOL loading)
{
    if (_wcsicmp(name, L"cueColor") == 0) {
        COLORREF color = kColorNone;
        if (!ParseColorAttr(value, color)) return kAttrRefused;
        m_crCue = color;
        return AfterSetAttribute(name, value, kAttrRedraw);
    }
    if (_wcsicmp(name, L"cueText") == 0) {
        SApplication* app = SApplication::GetSingletonPtr();
        // With an application the value is first looked up as a string through it, then
        // translated; without one the raw value is translated.
        m_strCue = TranslateText(app ? app->GetString(value) : value);
        return AfterSetAttribute(name, value, kAttrRedraw);
    }
    return SRichEdit::SetAttribute(name, value, loading);
}

void SEdit::OnEditPaint(IRenderTarget* rt)
{
    // The normal content paints first and the cue over it, inset by the same margins as the text.
    OnREPaint(rt);
    if (!rt || !IsCueShown()) return;
    SPaintState saved;
    BeforePaint(rt, saved);
    const COLORREF old = rt->SetTextColor(m_crCue);
    RECT rc = GetClientRect();
    rc.left += m_rcInset.left;
    rc.top += m_rcInset.top;
    rc.right -= m_rcInset.right;
    rc.bottom -= m_rcInset.bottom;
    rt->DrawText(m_strCue, m_strCue.GetLength(), &rc, DT_SINGLELINE | DT_VCENTER);
    // Restoring the color and the paint state keeps the cue's color out of later drawing.
    rt->SetTextColor(old);
    AfterPaint(rt, saved);
}

void SEdit::InvalidateCue()
{
    // Only an empty field with a cue changes its look on focus, so other fields skip the repaint.
    if (!IsDestroyed() && !m_strCue.IsEmpty() && GetWindowTextLength() == 0) InvalidateRect(nullptr);
}

void SEdit::OnEditSetFocus()
{
    OnRESetFocus();
    InvalidateCue();
}

void SEdit::OnEditKillFocus()
{
    OnREKillFocus();
    InvalidateCue();
}

}  // namespace WUI
