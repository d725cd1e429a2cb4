/*
 * Lays out a row or a column of panes along one axis and lets the user drag the bars between them.
 * Each sizing pass works on PaneSize records kept in priority order. BuildRecords reads the panes'
 * current extents and limits. Relayout or DragSeparator then shares out a length difference with
 * AdjustSize, and PlacePanes turns the records back into rectangles in display order. m_panes and
 * m_byPriority hold the same panes, so insertion and removal touch both. Moving panes and firing
 * their events runs their handlers, so the entry points hold a reference to the window and check
 * IsDestroyed afterwards.
 */
#include "controls/SSplitWnd.h"

#include "controls/ControlAttr.h"
#include "core/SApplication.h"

#include <algorithm>

namespace WUI {

namespace {

// Pane sizes are bounded so that sums over many panes stay within an int.
const int kMaxPaneSize = 0x100000;

// The room one side of a bar has during a drag, summed in 64 bits.
struct SideRoom {
    long long grow = 0;    // what the side's panes can still take
    long long shrink = 0;  // what they can still give
};

// Hidden panes have all-zero records and add nothing. A pane already past its maximum or under its
// minimum counts as 0 room, never as negative room. Example: actual 50, minimum 20 and maximum 40
// give grow 0 and shrink 30.
SideRoom RoomOf(const std::vector<PaneSize>& records)
{
    SideRoom room;
    for (const PaneSize& r : records) {
        room.grow += std::max(r.maximum - r.actual, 0);
        room.shrink += std::max(r.actual - r.minimum, 0);
    }
    return room;
}

}  // namespace

// ---- SSplitPane ----

SSplitPane::SSplitPane()
{
    m_evtSet.AddEvent<EventSplitPaneMoved>();
}

HRESULT SSplitPane::SetAttribute(const SStringW& name, const SStringW& value, BOOL loading)
{
    static const MemberAttr<SSplitPane, int> sizes[] = {
        {L"idealSize", &SSplitPane::m_nIdealSize, kAttrRedraw},
        {L"minSize", &SSplitPane::m_nMinSize, kAttrRedraw},
        {L"maxSize", &SSplitPane::m_nMaxSize, kAttrRedraw},
        {L"priority", &SSplitPane::m_nPriority, kAttrRedraw},
    };
    for (const auto& entry : sizes) {
        if (_wcsicmp(name, entry.name) != 0) continue;
        // Priority may be any int; the three sizes only 0 up to kMaxPaneSize. A value that fails
        // to parse or falls outside that range is reported as refused.
        const int low = entry.member == &SSplitPane::m_nPriority ? INT_MIN : 0;
        const int high = entry.member == &SSplitPane::m_nPriority ? INT_MAX : kMaxPaneSize;
        const bool good = AttrParseInt(value, this->*entry.member, true, low, high);
        return AfterSetAttribute(name, value, good ? entry.result : kAttrRefused);
    }
    return SWindow::SetAttribute(name, value, loading);
}

// ---- SSplitWnd ----

SSplitWnd::SSplitWnd(bool vertical, int sepSkin) : m_bVertical(vertical), m_pSepSkin(BuiltinSkin(sepSkin)) {}

SSplitWnd_Col::SSplitWnd_Col() : SSplitWnd(true, kSkinSysSplitVert) {}

SSplitWnd_Row::SSplitWnd_Row() : SSplitWnd(false, kSkinSysSplitHorz) {}

HRESULT SSplitWnd::SetAttribute(const SStringW& name, const SStringW& value, BOOL loading)
{
    static const MemberAttr<SSplitWnd, ISkinObj*> skins[] = {{L"sepSkin", &SSplitWnd::m_pSepSkin, kAttrRedraw}};
    static const MemberAttr<SSplitWnd, bool> flags[] = {
        {L"adjustable", &SSplitWnd::m_bAdjustable, kAttrNoRedraw},
        {L"vertical", &SSplitWnd::m_bVertical, kAttrRedraw},
    };
    HRESULT hr;
    if (SetSkinAttr(this, skins, name, value, hr) || SetFlagAttr(this, flags, name, value, hr))
        return AfterSetAttribute(name, value, hr);
    // Bar thickness is accepted from 0 to 0x7FFF; anything else is refused.
    if (_wcsicmp(name, L"sepSize") == 0) {
        const bool good = AttrParseInt(value, m_nSepSize, true, 0, 0x7FFF);
        return AfterSetAttribute(name, value, good ? kAttrRedraw : kAttrRefused);
    }
    return SWindow::SetAttribute(name, value, loading);
}

// Example: delta +30 over A (actual 80, ideal 100), then B (actual 50, ideal 50, maximum 200). The
// first pass fills A's gap of 20, leaving 10; B has no gap. The second pass runs from the end and
// gives B the 10, so B becomes 60 and 0 is returned. The first pass only moves a pane towards its
// ideal, never away from it.
int SSplitWnd::AdjustSize(PaneSize* records, int count, int delta)
{
    // Towards the ideals, highest priority first.
    for (int i = 0; i < count && delta != 0; ++i) {
        PaneSize& r = records[i];
        if (delta > 0) {
            if (r.actual > r.ideal) continue;
            const int gap = r.ideal - r.actual;
            // When this pane's gap covers the rest, all of delta goes here and nothing is left
            // over.
            if (gap >= delta) {
                r.actual += delta;
                return 0;
            }
            r.actual = r.ideal;
            delta -= gap;
        } else {
            if (r.actual <= r.ideal) continue;
            const int excess = r.actual - r.ideal;
            if (excess >= -delta) {
                r.actual += delta;
                return 0;
            }
            r.actual = r.ideal;
            delta += excess;
        }
    }
    // Then to the limits, lowest priority first.
    for (int i = count - 1; i >= 0 && delta != 0; --i) {
        PaneSize& r = records[i];
        if (delta > 0) {
            const int take = std::min(std::max(r.maximum - r.actual, 0), delta);
            r.actual += take;
            delta -= take;
        } else {
            const int give = std::min(std::max(r.actual - r.minimum, 0), -delta);
            r.actual -= give;
            delta += give;
        }
    }
    // Nonzero only when every record is at or beyond its limit in the delta's direction.
    return delta;
}

bool SSplitWnd::Shown(SSplitPane* pane)
{
    return pane && pane->IsVisible(FALSE) && !pane->IsDestroyed();
}

int SSplitWnd::PaneExtent(SSplitPane* pane) const
{
    const RECT& rc = pane->GetWindowRect();
    // A rectangle turned inside out counts as 0 rather than a negative size.
    return std::max<int>(m_bVertical ? rc.right - rc.left : rc.bottom - rc.top, 0);
}

void SSplitWnd::BuildRecords(std::vector<PaneSize>& records) const
{
    // Records are indexed like m_byPriority. assign resets each one to zero first, so hidden panes
    // stay all zero.
    records.assign(m_byPriority.size(), PaneSize());
    for (size_t i = 0; i < m_byPriority.size(); ++i) {
        SSplitPane* pane = m_byPriority[i];
        if (!Shown(pane)) continue;
        PaneSize& r = records[i];
        r.ideal = pane->GetIdealSize();
        r.minimum = pane->GetMinSize();
        r.maximum = pane->GetMaxSize();
        const int extent = PaneExtent(pane);
        // A pane not yet placed has extent 0 and starts from its minimum instead.
        r.actual = extent ? extent : r.minimum;
    }
}

int SSplitWnd::PriorityIndex(SSplitPane* pane) const
{
    for (size_t i = 0; i < m_byPriority.size(); ++i)
        if (m_byPriority[i] == pane) return static_cast<int>(i);
    return -1;
}

int SSplitWnd::NextShown(int index) const
{
    // The max with 0 lets -1 start the search from the first pane, as OnSplitPaint uses it.
    for (int i = std::max(index + 1, 0); i < static_cast<int>(m_panes.size()); ++i)
        if (Shown(m_panes[i])) return i;
    return -1;
}

int SSplitWnd::InsertPane(SSplitPane* pane, int index)
{
    if (!pane) return -1;
    SAutoRefPtr<SWindow> keep(this);  // the panes' handlers run in the layout
    // A pane already held is refused, so neither list gets a duplicate.
    for (const auto& held : m_panes)
        if (held == pane) return -1;
    const int count = static_cast<int>(m_panes.size());
    if (index < 0 || index > count) index = count;
    m_panes.insert(m_panes.begin() + index, SAutoRefPtr<SSplitPane>(pane));
    m_byPriority.push_back(SAutoRefPtr<SSplitPane>(pane));
    // stable_sort keeps panes of equal priority in insertion order, so the one added first gets
    // room first.
    std::stable_sort(m_byPriority.begin(), m_byPriority.end(),
                     [](const SAutoRefPtr<SSplitPane>& a, const SAutoRefPtr<SSplitPane>& b) {
                         return a->GetPriority() > b->GetPriority();
                     });
    const RECT client = GetClientRect();
    // With an empty client rect nothing is laid out now. The pane is sized on a later layout from
    // its current extent, or from its minimum.
    if (!::IsRectEmpty(&client)) {
        std::vector<PaneSize> records;
        BuildRecords(records);
        PaneSize& added = records[PriorityIndex(pane)];
        // Setting the new pane's size to its ideal makes Relayout take the difference from the
        // other panes through AdjustSize. A hidden pane's record stays zero.
        if (Shown(pane)) added.actual = pane->GetIdealSize();
        Relayout(client, &records);
    }
    return index;
}

BOOL SSplitWnd::RemovePane(SSplitPane* pane)
{
    SAutoRefPtr<SSplitPane> hold(pane);  // the lists may hold the last references
    SAutoRefPtr<SWindow> keep(this);     // the panes' handlers run in the layout
    bool found = false;
    // At most one erase per list, since InsertPane keeps each pane once in each.
    for (auto* list : {&m_panes, &m_byPriority}) {
        for (auto it = list->begin(); it != list->end(); ++it) {
            if (*it != pane) continue;
            list->erase(it);
            found = true;
            break;
        }
    }
    if (found) Relayout(GetClientRect(), nullptr);
    return found;
}

BOOL SSplitWnd::ShowPane(int index)
{
    SSplitPane* pane = GetPane(index);
    if (!pane) return FALSE;
    SAutoRefPtr<SWindow> keep(this);  // the pane's handlers may destroy the split window
    pane->SetVisible(TRUE, FALSE);
    // No layout when a visibility handler destroyed the window.
    if (!IsDestroyed()) Relayout(GetClientRect(), nullptr);
    return TRUE;
}

BOOL SSplitWnd::HidePane(int index)
{
    SSplitPane* pane = GetPane(index);
    if (!pane) return FALSE;
    SAutoRefPtr<SWindow> keep(this);
    pane->SetVisible(FALSE, FALSE);
    if (!IsDestroyed()) Relayout(GetClientRect(), nullptr);
    return TRUE;
}

SSplitPane* SSplitWnd::GetPane(int index) const
{
    return index >= 0 && index < static_cast<int>(m_panes.size()) ? m_panes[index].get() : nullptr;
}

int SSplitWnd::FindPaneByName(const SStringW& name) const
{
    for (size_t i = 0; i < m_panes.size(); ++i)
        if (wcscmp(m_panes[i]->GetName(), name) == 0) return static_cast<int>(i);
    return -1;
}

BOOL SSplitWnd::CreateChildren(pugi::xml_node node)
{
    SAutoRefPtr<SWindow> keep(this);  // a pane's handlers may destroy the split window
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        // Text, comments and elements with any other name are skipped.
        if (child.type() != pugi::node_element || wcscmp(child.name(), L"pane") != 0) continue;
        SSplitPane* pane = new SSplitPane;
        // A pane without a handle, or refused as a child, drops its creation reference and is
        // skipped.
        if (!pane->GetSwnd() || !InsertChild(pane)) {
            pane->Release();
            continue;
        }
        SAutoRefPtr<SSplitPane> held(pane);
        const BOOL made = pane->InitFromXml(child);
        // Stops at once when a pane's handlers destroyed the split window. A pane whose init
        // failed or that destroyed itself is not added to the lists.
        if (IsDestroyed()) return FALSE;
        if (made && !pane->IsDestroyed()) InsertPane(pane, -1);
    }
    return TRUE;
}

void SSplitWnd::LayoutChildren()
{
    Relayout(GetClientRect(), nullptr);
}

void SSplitWnd::Relayout(const RECT& rect, std::vector<PaneSize>* given)
{
    std::vector<PaneSize> built;
    // Without given records the current extents are read afresh.
    if (!given) BuildRecords(built);
    std::vector<PaneSize>& records = given ? *given : built;
    long long sum = 0;
    int shown = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        sum += records[i].actual;
        shown += Shown(m_byPriority[i]) ? 1 : 0;
    }
    const long long length = m_bVertical ? rect.right - rect.left : rect.bottom - rect.top;
    const long long bars = static_cast<long long>(std::max(shown - 1, 0)) * m_nSepSize;
    // Example: length 300, three shown panes and a bar size of 5 give bars of 10; sizes summing
    // 250 leave delta 40 to share out. The result is clamped into int range. What AdjustSize
    // cannot place is not used again, so panes at their limits leave space past the last pane or
    // run beyond the rect.
    const long long delta = std::max<long long>(std::min<long long>(length - bars - sum, INT_MAX), INT_MIN);
    AdjustSize(records.data(), static_cast<int>(records.size()), static_cast<int>(delta));
    PlacePanes(rect, records);
}

void SSplitWnd::PlacePanes(const RECT& rect, const std::vector<PaneSize>& records)
{
    struct Placed {
        SAutoRefPtr<SSplitPane> pane;
        RECT rc;
    };
    std::vector<Placed> placed;
    int pos = m_bVertical ? rect.left : rect.top;
    for (const auto& pane : m_panes) {
        if (!Shown(pane)) continue;
        // Sizes come by priority index while positions go in display order, and each bar follows
        // its pane. Example, vertical from left 0 with sizes 100 and 60 and a bar of 5: the panes
        // get 0 to 100 and 105 to 165.
        const int size = records[PriorityIndex(pane)].actual;
        const RECT rc =
            m_bVertical ? RECT{pos, rect.top, pos + size, rect.bottom} : RECT{rect.left, pos, rect.right, pos + size};
        placed.push_back(Placed{pane, rc});
        pos += size + m_nSepSize;
    }
    // The moves run the panes' size handlers, the moved events come once
    // every pane has its place; any handler may change the panes or destroy
    // the split window.
    SAutoRefPtr<SWindow> keep(this);
    for (const Placed& p : placed) {
        if (IsDestroyed()) return;
        p.pane->Move(&p.rc);
    }
    for (const Placed& p : placed) {
        if (IsDestroyed()) return;
        if (p.pane->IsDestroyed()) continue;
        EventSplitPaneMoved evt(p.pane, p.rc);
        p.pane->FireEvent(evt);
    }
    if (!IsDestroyed()) Invalidate();
}

BOOL SSplitWnd::OnSetCursor(POINT)
{
    // With fixed bars the cursor is left to others.
    if (!m_bAdjustable) return FALSE;
    SApplication* app = SApplication::GetSingletonPtr();
    // A column split (vertical bars) gets the east-west sizing cursor, a row split the north-south
    // one. Without an application or a loaded cursor the message stays unhandled.
    HCURSOR cursor = app ? app->LoadCursor(m_bVertical ? L"sizewe" : L"sizens") : nullptr;
    if (!cursor) return FALSE;
    ::SetCursor(cursor);
    return TRUE;
}

void SSplitWnd::OnSplitLButtonDown(UINT flags, POINT pt)
{
    SWindow::OnLButtonDown(flags, pt);
    // Any click ends a previous drag first, even when the bars cannot be dragged.
    m_nDragSep = -1;
    if (!m_bAdjustable) return;
    m_ptDrag = pt;
    // The bar under the point is the one after the last shown pane that
    // starts before it; hidden panes keep stale rectangles and are skipped.
    int before = -1;
    for (int i = 0; i < static_cast<int>(m_panes.size()); ++i) {
        SSplitPane* pane = m_panes[i];
        if (!Shown(pane)) continue;
        const RECT& rc = pane->GetWindowRect();
        // When no shown pane starts after the point, the loop ends with m_nDragSep still -1 and
        // nothing drags. A point before the first shown pane also gives -1.
        if ((m_bVertical ? rc.left : rc.top) > Along(pt)) {
            m_nDragSep = before;
            return;
        }
        before = i;
    }
}

void SSplitWnd::OnSplitLButtonUp(UINT flags, POINT pt)
{
    SWindow::OnLButtonUp(flags, pt);
    m_nDragSep = -1;
}

void SSplitWnd::OnSplitMouseMove(UINT, POINT pt)
{
    if (m_nDragSep < 0) return;
    // The delta is taken from the previous move, not from the button-down point, because m_ptDrag
    // follows each move. Example: down at 100, then moves at 104 and 107 give deltas 4 and 3.
    const int delta = Along(pt) - Along(m_ptDrag);
    m_ptDrag = pt;
    DragSeparator(m_nDragSep, delta);
}

void SSplitWnd::DragSeparator(int sep, int delta)
{
    const int count = static_cast<int>(m_panes.size());
    // The bar must follow a shown pane and have a shown pane after it.
    if (sep < 0 || sep >= count || !Shown(m_panes[sep])) return;
    const int next = NextShown(sep);
    if (next < 0) return;
    std::vector<PaneSize> all;
    BuildRecords(all);
    // Each side's records in priority order, the pane next to the bar first.
    std::vector<int> sides[2];
    for (int side = 0; side < 2; ++side) {
        SSplitPane* adjacent = m_panes[side == 0 ? sep : next];
        sides[side].push_back(PriorityIndex(adjacent));
        for (size_t i = 0; i < m_byPriority.size(); ++i) {
            SSplitPane* pane = m_byPriority[i];
            if (pane == adjacent) continue;
            const int at = static_cast<int>(std::find(m_panes.begin(), m_panes.end(), pane) - m_panes.begin());
            // Panes at display index up to sep join the before side. All later panes join the
            // after side, hidden ones too, with their zero records. The adjacent pane was pushed
            // first and is skipped here.
            if ((at <= sep) == (side == 0)) sides[side].push_back(static_cast<int>(i));
        }
    }
    std::vector<PaneSize> records[2];
    for (int side = 0; side < 2; ++side)
        for (int index : sides[side]) records[side].push_back(all[index]);
    // Towards the start the before side gives and the after side takes.
    const int giver = delta < 1 ? 0 : 1;
    const int taker = 1 - giver;
    // The absolute value is taken in 64 bits. A delta of 0 gives 0 and returns below.
    const long long wanted = delta < 1 ? -static_cast<long long>(delta) : delta;
    // Bounding g by both sides' room lets the giver lose, and the taker gain, all of g. The total
    // length stays the same and the bar moves exactly g. Example: delta -10, with the before side
    // able to shrink 6 and the after side able to grow 20, moves the bar 6 towards the start.
    const int g = static_cast<int>(std::min({wanted, RoomOf(records[taker]).grow, RoomOf(records[giver]).shrink}));
    if (g == 0) return;

    PaneSize& gives = records[giver][0];
    // The pane next to the bar gives first, down to its minimum. The rest comes from the other
    // panes through AdjustSize, towards their ideals first.
    const int given = std::min(g, std::max(gives.actual - gives.minimum, 0));
    gives.actual -= given;
    AdjustSize(records[giver].data() + 1, static_cast<int>(records[giver].size()) - 1, -(g - given));
    PaneSize& takes = records[taker][0];
    const int taken = std::min(g, std::max(takes.maximum - takes.actual, 0));
    takes.actual += taken;
    AdjustSize(records[taker].data() + 1, static_cast<int>(records[taker].size()) - 1, g - taken);

    for (int side = 0; side < 2; ++side)
        for (size_t k = 0; k < sides[side].size(); ++k) all[sides[side][k]] = records[side][k];
    PlacePanes(GetClientRect(), all);
}

void SSplitWnd::OnSplitPaint(IRenderTarget* rt)
{
    if (!rt || !m_pSepSkin) return;
    const RECT client = GetClientRect();
    // A bar only between two shown panes: none after the last shown one.
    for (int i = NextShown(-1); i >= 0;) {
        const int next = NextShown(i);
        if (next < 0) break;
        const RECT& rc = m_panes[i]->GetWindowRect();
        const int at = m_bVertical ? rc.right : rc.bottom;
        const RECT bar = m_bVertical ? RECT{at, client.top, at + m_nSepSize, client.bottom}
                                     : RECT{client.left, at, client.right, at + m_nSepSize};
        m_pSepSkin->Draw(rt, &bar, 0);
        i = next;
    }
}

}  // namespace WUI
