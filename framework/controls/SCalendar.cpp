/*
 * Draws a month calendar and lets the user pick a day. A title band shows seven column headings,
 * and below it a grid of six rows by seven columns holds the month's days. Layout comes from the
 * client rectangle, the two band heights and the weekday of the 1st. GetDayRect maps a day to its
 * cell, and HitTestDay maps a point back to a day. Painting, hover redraws and clicks all use
 * these two. m_nDatesSet counts every SetDate, so a click can tell whether its event handler moved
 * the calendar to another date.
 */
#include "controls/SCalendar.h"

#include "controls/ControlAttr.h"
#include "core/SApplication.h"

#include <ctime>

namespace WUI {

namespace {

const wchar_t* const kDefaultTitles[7] = {L"日", L"一", L"二", L"三", L"四", L"五", L"六"};
const wchar_t* const kMonthNames[12] = {L"一", L"二", L"三", L"四", L"五",   L"六",
                                        L"七", L"八", L"九", L"十", L"十一", L"十二"};
const UINT kCellFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
const int kMaxBandHeight = 0x7FFF;

void DrawSkinState(ISkinObj* skin, IRenderTarget* rt, const RECT& rect, DWORD state)
{
    skin->Draw(rt, &rect, ClampSkinState(skin, state));
}

bool IsWeekend(int dayOfWeek)
{
    return dayOfWeek == 0 || dayOfWeek == 6;
}

}  // namespace

// Column headings start from the built-in titles. The date starts as today's local date, set
// without an event; if localtime fails, the member defaults stay.
SCalendar::SCalendar()
{
    m_evtSet.AddEvent<EventCalendarSelDay>();
    m_evtSet.AddEvent<EventCalendarSetDate>();
    for (int i = 0; i < 7; ++i) m_strTitle[i] = kDefaultTitles[i];
    const time_t now = time(nullptr);
    if (const tm* local = localtime(&now))
        SetDate(static_cast<WORD>(local->tm_year + 1900), static_cast<WORD>(local->tm_mon + 1),
                static_cast<WORD>(local->tm_mday), FALSE);
}

SCalendar::SCalendar(WORD year, WORD month, WORD day) : SCalendar()
{
    // Unlike the default constructor, this set fires the set-date event.
    SetDate(year, month, day, TRUE);
}

BOOL SCalendar::SetDate(WORD year, WORD month, WORD day, BOOL notify)
{
    // A day the month does not have becomes 0, which means no day is picked.
    if (day > DaysInMonth(year, month)) day = 0;
    // Counting each set lets a click handler's own SetDate be detected.
    ++m_nDatesSet;
    m_wHoverDay = 0;
    m_wYear = year;
    m_wMonth = month;
    m_wDay = day;
    Invalidate();
    if (notify) {
        EventCalendarSetDate evt(this);
        FireEvent(evt);
    }
    return TRUE;
}

void SCalendar::GetDate(WORD& year, WORD& month, WORD& day) const
{
    year = m_wYear;
    month = m_wMonth;
    day = m_wDay;
}

SStringW SCalendar::GetYearText() const
{
    SStringW text;
    text.Format(L"%d", m_wYear);
    return text;
}

SStringW SCalendar::GetMonthText() const
{
    SStringW text;
    text.Format(L"%d", m_wMonth);
    return text;
}

BOOL SCalendar::GetMonthName(int month, SStringW& out)
{
    // Months outside 1 to 12 give FALSE and leave out unchanged.
    if (month < 1 || month > 12) return FALSE;
    out = kMonthNames[month - 1];
    return TRUE;
}

// Band heights are bounded, so the cell arithmetic cannot overflow.
HRESULT SCalendar::SetAttribute(const SStringW& name, const SStringW& value, BOOL loading)
{
    static const MemberAttr<SCalendar, int> heights[] = {
        {L"titleHeight", &SCalendar::m_nTitleHeight, kAttrRedraw},
        {L"footerHeight", &SCalendar::m_nFooterHeight, kAttrRedraw},
    };
    static const MemberAttr<SCalendar, ISkinObj*> skins[] = {
        {L"daySkin", &SCalendar::m_pDaySkin, kAttrRedraw},
        {L"titleSkin", &SCalendar::m_pTitleSkin, kAttrRedraw},
    };
    static const MemberAttr<SCalendar, COLORREF> colors[] = {
        {L"colorWeekend", &SCalendar::m_crWeekend, kAttrRedraw},
        {L"colorTitleBack", &SCalendar::m_crTitleBack, kAttrRedraw},
        {L"colorDay", &SCalendar::m_crDay, kAttrRedraw},
    };
    HRESULT hr;
    if (SetSkinAttr(this, skins, name, value, hr)) return AfterSetAttribute(name, value, hr);
    for (const auto& h : heights) {
        if (_wcsicmp(name, h.name) != 0) continue;
        // A height outside 0 to kMaxBandHeight is refused and the member is not updated.
        const bool good = AttrParseInt(value, this->*h.member, true, 0, kMaxBandHeight);
        return AfterSetAttribute(name, value, good ? h.result : kAttrRefused);
    }
    for (const auto& c : colors) {
        if (_wcsicmp(name, c.name) != 0) continue;
        return AfterSetAttribute(name, value, ParseColorAttr(value, this->*c.member) ? c.result : kAttrRefused);
    }
    for (int i = 0; i < 7; ++i) {
        // Builds "title-1" to "title-7" by replacing the last digit, so title-1 sets heading index
        // 0.
        wchar_t titleName[] = L"title-0";
        titleName[6] = static_cast<wchar_t>(L'1' + i);
        if (_wcsicmp(name, titleName) == 0) return AfterSetAttribute(name, value, SetTitleAttr(i, value));
    }
    return SWindow::SetAttribute(name, value, loading);
}

HRESULT SCalendar::SetTitleAttr(int index, const SStringW& value)
{
    SApplication* app = SApplication::GetSingletonPtr();
    // With an application present, the value is first looked up as a string resource, then
    // translated.
    m_strTitle[index] = TranslateText(app ? app->GetString(value) : value);
    return kAttrRedraw;
}

RECT SCalendar::GetDayArea() const
{
    RECT area = GetClientRect();
    area.top += m_nTitleHeight;
    area.bottom -= m_nFooterHeight;
    return area;
}

SIZE SCalendar::GetCellSize() const
{
    const RECT client = GetClientRect();
    const RECT area = GetDayArea();
    // Width is divided from the whole client, height from the day area only; six rows fit any
    // month layout. For example, a 210 px wide client gives 30 px cells.
    return SIZE{(client.right - client.left) / 7, (area.bottom - area.top) / 6};
}

RECT SCalendar::GetDayRect(int day) const
{
    const int first = DayOfWeek(m_wYear, m_wMonth, 1);
    const int column = DayOfWeek(m_wYear, m_wMonth, day);
    // A negative weekday result gives an empty rectangle, which RedrawDay skips.
    if (first < 0 || column < 0) return RECT{0, 0, 0, 0};
    const RECT area = GetDayArea();
    const SIZE cell = GetCellSize();
    // Rows are counted from the 1st's column. With the 1st in column 3, day 5 gives (5 + 3 - 1) /
    // 7 = row 1.
    const int row = (day + first - 1) / 7;
    const LONG left = area.left + column * cell.cx;
    const LONG top = area.top + row * cell.cy;
    return RECT{left, top, left + cell.cx, top + cell.cy};
}

// Tiny clients give cells of no size, and the strip right of the seventh
// column belongs to no day: both hit nothing.
WORD SCalendar::HitTestDay(POINT pt) const
{
    const int days = DaysInMonth(m_wYear, m_wMonth);
    const SIZE cell = GetCellSize();
    const RECT area = GetDayArea();
    if (days == 0 || cell.cx <= 0 || cell.cy <= 0) return 0;
    // Needed because division truncates towards zero: a point 5 px above the day area would
    // otherwise give row -5 / 30 = 0 and hit the first row.
    if (pt.x < area.left || pt.y < area.top) return 0;
    const int column = (pt.x - area.left) / cell.cx;
    const int row = (pt.y - area.top) / cell.cy;
    const int first = DayOfWeek(m_wYear, m_wMonth, 1);
    // Rows past the month's last row hit nothing. With 30 days and first = 3, the last row is (30
    // + 3 - 1) / 7 = 4.
    if (column >= 7 || row > (days + first - 1) / 7) return 0;
    // For example, with first = 3, row 1 column 2 is day 7 + 2 - 3 + 1 = 7; row 0 column 1 gives
    // -1, which the range check turns into 0.
    const int day = row * 7 + column - first + 1;
    return day >= 1 && day <= days ? static_cast<WORD>(day) : 0;
}

void SCalendar::OnCalendarPaint(IRenderTarget* rt)
{
    if (!rt) return;
    SPaintState saved;
    BeforePaint(rt, saved);
    DrawTitle(rt);
    const int days = DaysInMonth(m_wYear, m_wMonth);
    for (int day = 1; day <= days; ++day) DrawDay(rt, GetDayRect(day), static_cast<WORD>(day));
    AfterPaint(rt, saved);
}

void SCalendar::DrawTitle(IRenderTarget* rt)
{
    const RECT client = GetClientRect();
    const RECT band = {client.left, client.top, client.right, client.top + m_nTitleHeight};
    if (m_pTitleSkin) DrawSkinState(m_pTitleSkin, rt, band, 0);
    else rt->FillSolidRect(&band, m_crTitleBack);
    // Heading columns use the same width as the day cells so they line up.
    const int width = GetCellSize().cx;
    for (int i = 0; i < 7; ++i) {
        RECT cell = {band.left + i * width, band.top, band.left + (i + 1) * width, band.bottom};
        // For other columns the "old" colour is the current one, so restoring it changes nothing.
        const COLORREF old = IsWeekend(i) ? rt->SetTextColor(m_crWeekend) : rt->GetTextColor();
        rt->DrawText(m_strTitle[i], m_strTitle[i].GetLength(), &cell, kCellFormat);
        rt->SetTextColor(old);
    }
}

void SCalendar::DrawDay(IRenderTarget* rt, const RECT& rect, WORD day)
{
    COLORREF color = rt->GetTextColor();
    // The picked day uses skin state 2, or a solid fill without a skin, and takes m_crDay as its
    // text colour. Other days use state 1 when hovered, else 0, and weekend days take the weekend
    // colour.
    if (day == m_wDay) {
        if (m_pDaySkin) DrawSkinState(m_pDaySkin, rt, rect, 2);
        else rt->FillSolidRect(&rect, m_crDayBack);
        color = m_crDay;
    } else {
        if (m_pDaySkin) DrawSkinState(m_pDaySkin, rt, rect, day == m_wHoverDay ? 1 : 0);
        if (IsWeekend(DayOfWeek(m_wYear, m_wMonth, day))) color = m_crWeekend;
    }
    SStringW text;
    // Days below ten are padded to two characters.
    text.Format(L"%2d", day);
    RECT rc = rect;
    const COLORREF old = rt->SetTextColor(color);
    rt->DrawText(text, text.GetLength(), &rc, kCellFormat);
    rt->SetTextColor(old);
}

void SCalendar::RedrawDay(WORD day)
{
    if (day == 0) return;
    const RECT cell = GetDayRect(day);
    if (::IsRectEmpty(&cell)) return;
    // Repaints one cell at once: its background is erased through the element's own erase handler
    // before the day is drawn over it.
    IRenderTarget* rt = GetRenderTargetForRect(&cell, kRtBackground, TRUE);
    if (!rt) return;
    SendSwndMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(rt));
    DrawDay(rt, cell, day);
    ReleaseRenderTarget(rt);
}

// A click outside the days clears the pick without an event. A date the
// handler set stands: the day clicked was one of the month shown before.
void SCalendar::OnCalendarLButtonDown(UINT flags, POINT pt)
{
    SAutoRefPtr<SWindow> keep(this);  // a handler may destroy the calendar
    SWindow::OnLButtonDown(flags, pt);
    const WORD day = HitTestDay(pt);
    if (day != 0 && day != m_wDay) {
        const unsigned datesSet = m_nDatesSet;
        EventCalendarSelDay evt(this, m_wDay, day);
        FireEvent(evt);
        if (IsDestroyed() || m_nDatesSet != datesSet) return;
    }
    // Also reached for a click on no day, where day is 0 and clears the pick.
    m_wDay = day;
    Invalidate();
}

// Only a day skin shows the hover day, so only then are cells repainted.
void SCalendar::OnCalendarMouseMove(UINT, POINT pt)
{
    const WORD day = HitTestDay(pt);
    if (day == m_wHoverDay) return;
    const WORD old = m_wHoverDay;
    m_wHoverDay = day;
    if (!m_pDaySkin) return;
    RedrawDay(old);
    RedrawDay(day);
}

void SCalendar::OnCalendarMouseLeave()
{
    const WORD old = m_wHoverDay;
    // Clearing the hover before the redraw makes the old cell paint in its normal state.
    m_wHoverDay = 0;
    if (m_pDaySkin) RedrawDay(old);
    SWindow::OnMouseLeave();
}

}  // namespace WUI
