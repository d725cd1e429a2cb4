/*
 * Implements the toggle: attributes set its state and skin, painting picks one of six skin states
 * from the pushed, hover and toggled flags, and a left-button release inside the control flips the
 * state.
 */
#include "controls/SToggle.h"

#include "controls/ControlAttr.h"

namespace WUI {

SToggle::SToggle() : m_pSkin(BuiltinSkin(kSkinSysTreeToggle)) {}

HRESULT SToggle::SetAttribute(const SStringW& name, const SStringW& value, BOOL loading)
{
    // Both attributes redraw on change; any other name goes to SWindow.
    static const MemberAttr<SToggle, bool> flags[] = {{L"toggled", &SToggle::m_bToggled, kAttrRedraw}};
    static const MemberAttr<SToggle, ISkinObj*> skins[] = {{L"skin", &SToggle::m_pSkin, kAttrRedraw}};
    HRESULT hr;
    if (SetFlagAttr(this, flags, name, value, hr) || SetSkinAttr(this, skins, name, value, hr))
        return AfterSetAttribute(name, value, hr);
    return SWindow::SetAttribute(name, value, loading);
}

void SToggle::SetToggle(BOOL toggled, BOOL redraw)
{
    m_bToggled = toggled != FALSE;
    if (redraw) InvalidateRect(nullptr);
}

void SToggle::OnTogglePaint(IRenderTarget* rt)
{
    if (!rt || !m_pSkin) return;
    DWORD state = 0;
    // Pushed wins over hover; toggled adds 3, so pushed and toggled draws state 5, hover alone
    // state 1.
    if (m_dwState & WndState_PushDown) state = 2;
    else if (m_dwState & WndState_Hover) state = 1;
    if (m_bToggled) state += 3;
    const RECT rc = GetPlacedRect();
    m_pSkin->Draw(rt, &rc, state);
}

void SToggle::OnToggleButtonUp(UINT flags, POINT pt)
{
    const RECT rc = GetPlacedRect();
    // Flips only when released inside the placed rect; the base handler runs either way.
    if (::PtInRect(&rc, pt)) SetToggle(!m_bToggled);
    SWindow::OnLButtonUp(flags, pt);
}

SIZE SToggle::MeasureContent(const RECT*)
{
    return SkinSize(m_pSkin);
}

void SToggle::SetColorizeColor(COLORREF color)
{
    SWindow::SetColorizeColor(color);
    ColorizeSkin(m_pSkin, color);
}

}  // namespace WUI
