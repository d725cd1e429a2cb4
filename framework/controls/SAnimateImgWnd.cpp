/*
 * Plays a multi-state skin as an animation. The container's timeline calls OnNextFrame, which
 * advances the frame every few ticks and counts passes until the repeat limit calls Stop. Start
 * and Stop set the playing flag and fire events, while timeline registration follows both that
 * flag and visibility, so a hidden element takes no ticks yet stays playing.
 */
#include "controls/SAnimateImgWnd.h"

#include "controls/ControlAttr.h"

namespace WUI {

SAnimateImgWnd::SAnimateImgWnd()
{
    m_dwFlags |= kFlagMsgTransparent;
    m_evtSet.AddEvent<EventAnimateStart>();
    m_evtSet.AddEvent<EventAnimateStop>();
}

HRESULT SAnimateImgWnd::SetAttribute(const SStringW& name, const SStringW& value, BOOL loading)
{
    static const MemberAttr<SAnimateImgWnd, ISkinObj*> skins[] = {{L"skin", &SAnimateImgWnd::m_pSkin, kAttrRedraw}};
    static const MemberAttr<SAnimateImgWnd, int> ints[] = {
        {L"speed", &SAnimateImgWnd::m_nSpeed, kAttrNoRedraw},
        {L"repeat", &SAnimateImgWnd::m_nRepeat, kAttrNoRedraw},
    };
    static const MemberAttr<SAnimateImgWnd, bool> flags[] = {
        {L"autoStart", &SAnimateImgWnd::m_bAutoStart, kAttrNoRedraw},
    };
    HRESULT hr;
    if (SetSkinAttr(this, skins, name, value, hr) || SetIntAttr(this, ints, name, value, hr) ||
        SetFlagAttr(this, flags, name, value, hr))
        return AfterSetAttribute(name, value, hr);
    return SWindow::SetAttribute(name, value, loading);
}

// Ticks come from the container only while the element is shown.
void SAnimateImgWnd::Tick(BOOL on)
{
    if (!m_pContainer) return;
    if (on) m_pContainer->RegisterTimelineHandler(this);
    else m_pContainer->UnregisterTimelineHandler(this);
}

void SAnimateImgWnd::Start()
{
    if (m_bPlaying) return;
    // A hidden element registers nothing here; OnAnimateShowWindow registers it once shown.
    if (IsVisible(TRUE)) Tick(TRUE);
    m_iRepeat = 0;
    m_bPlaying = true;
    EventAnimateStart evt(this);
    FireEvent(evt);
}

void SAnimateImgWnd::Stop()
{
    if (!m_bPlaying) return;
    if (IsVisible(TRUE)) Tick(FALSE);
    m_bPlaying = false;
    EventAnimateStop evt(this);
    FireEvent(evt);
}

void SAnimateImgWnd::OnNextFrame()
{
    // With no skin there are no states to step through, so the element leaves the timeline, though
    // m_bPlaying stays set.
    if (!m_pSkin) {
        Tick(FALSE);
        return;
    }
    SAutoRefPtr<SWindow> keep(this);  // a stop handler may destroy the element
    // With speed 100 the frame advances when m_iTick is 0 and the counter runs to 10 before
    // wrapping, so each frame lasts 11 ticks; a speed under 10 advances every tick.
    if (m_iTick > m_nSpeed / 10) m_iTick = 0;
    if (m_iTick == 0) {
        InvalidateRect(nullptr);
        if (++m_iFrame >= m_pSkin->GetStates()) {
            m_iFrame = 0;
            // -1 repeats forever; otherwise the count rises once per full pass through the states,
            // so repeat 2 stops when the frames wrap the second time.
            if (m_nRepeat != -1 && ++m_iRepeat == m_nRepeat) Stop();
        }
    }
    ++m_iTick;
}

void SAnimateImgWnd::OnAnimatePaint(IRenderTarget* rt)
{
    if (!rt || !m_pSkin) return;
    const RECT rc = GetPlacedRect();
    m_pSkin->Draw(rt, &rc, m_iFrame);
}

void SAnimateImgWnd::OnAnimateDestroy()
{
    // Stopping first fires the stop event and takes a visible element off the timeline before the
    // base destroy runs.
    Stop();
    OnDestroy();
}

// A visibility handler may destroy the element: then nothing starts.
void SAnimateImgWnd::OnAnimateShowWindow(BOOL show, UINT status)
{
    OnShowWindow(show, status);
    if (IsDestroyed()) return;
    if (!IsVisible(TRUE)) {
        if (m_bPlaying) Tick(FALSE);
    } else if (m_bPlaying) {
        Tick(TRUE);
    } else if (m_bAutoStart) {
        Start();
    }
}

SIZE SAnimateImgWnd::MeasureContent(const RECT*)
{
    return SkinSize(m_pSkin);
}

void SAnimateImgWnd::SetColorizeColor(COLORREF color)
{
    SWindow::SetColorizeColor(color);
    ColorizeSkin(m_pSkin, color);
}

}  // namespace WUI
