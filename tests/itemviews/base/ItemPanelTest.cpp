// Item panels in a stand-in view on a fake container: building from a
// template, painting rows by state at their place in the view, the row's
// mouse events and command, events of the row's elements reaching the
// application through the view, invalidation, render targets, capture,
// tooltips, animation ticks, relayout, and panels and views destroyed by
// handlers or outliving one another.
#include "RowView.h"
#include "support/LeakCheck.h"
#include "element/ElementHost.h"
#include "itemviews/IListAdapter.h"
#include "render/SFontPool.h"

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

using namespace WUI;
using namespace elemtest;
using namespace itemtest;

class ItemPanelTest : public LeakChecked {};

// Lets EXPECT_EQ compare RECTs; because both it and RECT are in the global namespace, gtest finds
// it by argument-dependent lookup.
static bool operator==(const RECT& a, const RECT& b)
{
    return EqualRect(&a, &b) != FALSE;
}

namespace {

// Pixels as the target stores them: 0xAARRGGBB.
const DWORD kBlue = 0xFF0000FF, kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kNavy = 0xFF000080, kNone = 0;

// The view's client rect in the host, and its rows 30 high.
const RECT kViewRect = {20, 10, 280, 250};
// Row i spans view y from i*30, so in the host it starts at 10 + 30*i minus the view's scroll: row
// 1 covers y 40..70.
const int kRowHeight = 30;

// pos gives left 10, top 5, width 40, height 20, so the cell is 10,5,50,25 in panel coordinates;
// in row 1 that becomes 30,45,70,65 in the host.
const wchar_t kCellRow[] = L"<item><window name='cell' pos='10,5,@40,@20' colorBkgnd='#ff0000' tip='cell tip'/></item>";

class PanelHost : public ElementHost {
public:
    // The view is inserted into the root before it is moved, and the hook sends every container
    // event to OnHostEvent.
    PanelHost() : ElementHost(300, 260)
    {
        view = new RowView(kRowHeight);
        Root()->InsertChild(view);
        view->Move(&kViewRect);
        Container().hostHook = [this](EventArgs& e) { return OnHostEvent(e); };
    }
    // The tree goes after this class's members: its last events must not reach them.
    ~PanelHost() { Container().hostHook = nullptr; }
    void Paint()
    {
        // Clearing to 0 first means any pixel nothing painted reads as kNone.
        Clear();
        Root()->RedrawRegion(Target(), nullptr);
    }
    void Clear()
    {
        const RECT all = {0, 0, 300, 260};
        Target()->ClearRect(&all, 0);
    }
    DWORD Px(int x, int y) { return Target()->GetPixel(x, y); }
    SWindow* Cell(SItemPanel* row) { return row->FindChildByName(L"cell"); }
    // Commands that reached the application through the view, by sender.
    std::vector<SWND> WrappedCommands() const
    {
        std::vector<SWND> senders;
        for (const Wrapped& w : wrapped)
            if (w.id == EventCmd::EventID) senders.push_back(w.sender);
        return senders;
    }

    RowView* view;
    struct Wrapped {
        int id;       // the event fired inside the row
        SWND sender;  // who fired it
        SItemPanel* panel;
        SWND viewSender;  // the wrapper's sender
    };
    std::vector<Wrapped> wrapped;
    std::function<void(EventOfPanel&)> onWrapped;

private:
    // Only EventOfPanel is recorded. Returning FALSE lets normal handling go on. onWrapped runs
    // after the record is pushed, so an entry stays even when the callback destroys the view.
    BOOL OnHostEvent(EventArgs& e)
    {
        if (e.GetId() != EventOfPanel::EventID) return FALSE;
        EventOfPanel& evt = static_cast<EventOfPanel&>(e);
        wrapped.push_back({evt.origin->GetId(), evt.origin->sender->GetSwnd(), evt.panel, evt.sender->GetSwnd()});
        if (onWrapped) onWrapped(evt);
        return FALSE;
    }
};

// Counts the events it is subscribed to, keeping the mouse parameters.
struct EventLog {
    // Returns false so other subscribers still run; onEvent runs after the count, so a handler
    // that drops the row is already counted.
    bool On(EventArgs& e)
    {
        ++counts[e.GetId()];
        KeepParams<EventItemPanelClick>(e);
        KeepParams<EventItemPanelDbclick>(e);
        KeepParams<EventItemPanelRclick>(e);
        KeepParams<EventItemPanelHover>(e);
        if (onEvent) onEvent(e);
        return false;
    }
    void Watch(SWindow* element, std::initializer_list<int> ids)
    {
        // Each failed subscription fails the test with the id that was refused.
        for (int id : ids) EXPECT_TRUE(element->GetEventSet()->SubscribeEvent(id, &EventLog::On, this)) << id;
    }
    // Uses count and at so that asking about an unseen id does not insert a zero entry.
    int Count(int id) const { return counts.count(id) ? counts.at(id) : 0; }
    template <class E>
    void KeepParams(EventArgs& e)
    {
        // Checks the class before the static_cast, so only the four mouse event types add to
        // params, in firing order.
        if (!e.IsClass(E::GetClassNameStatic())) return;
        const E& m = static_cast<const E&>(e);
        params.push_back({m.wParam, m.lParam});
    }

    std::map<int, int> counts;
    std::vector<std::pair<WPARAM, LPARAM>> params;
    std::function<void(EventArgs&)> onEvent;
};

// Every row must expose these events, and the tests watch them all.
const std::initializer_list<int> kPanelEvents = {EventItemPanelClick::EventID,  EventItemPanelDbclick::EventID,
                                                 EventItemPanelRclick::EventID, EventItemPanelHover::EventID,
                                                 EventItemPanelLeave::EventID,  EventCmd::EventID};

LPARAM At(int x, int y)
{
    // x in the low word, y in the high word; tests pass points in panel coordinates.
    return MAKELPARAM(x, y);
}

struct Stopper {
    bool On(EventArgs& e)
    {
        // Clears bubbleUp and reports the event handled, so it goes no further than the element it
        // is subscribed on.
        e.bubbleUp = 0;
        return true;
    }
};

class Ticker : public ITimelineHandler {
public:
    void OnNextFrame() override { ++ticks; }
    int ticks = 0;
};

}  // namespace

TEST_F(ItemPanelTest, BuildsFromItsTemplate)
{
    PanelHost host;
    SItemPanel* row = host.view->AddRow(kCellRow);
    ASSERT_NE(row, nullptr);
    // Built as a container class yet still reports itself as a window.
    EXPECT_STREQ(row->GetClassName(), L"SwndContainerImpl");
    EXPECT_TRUE(row->IsClass(L"window"));
    // The panel is its own container, so its elements talk to it rather than to the view's
    // container.
    EXPECT_EQ(row->GetContainer(), static_cast<ISwndContainer*>(row));
    EXPECT_EQ(row->GetHostView(), host.view);
    for (int id : kPanelEvents) EXPECT_TRUE(row->GetEventSet()->IsEventExist(id)) << id;
    ASSERT_NE(host.Cell(row), nullptr);
    EXPECT_EQ(host.Cell(row)->GetWindowRect(), (RECT{10, 5, 50, 25})) << "laid out in panel coordinates";
    EXPECT_EQ(row->GetItemIndex(), 0);
    EXPECT_EQ(row->GetItemData(), 0);
    row->SetItemData(77);
    EXPECT_EQ(row->GetItemData(), 77);

    const struct {
        const wchar_t* name;
        const wchar_t* value;
        HRESULT result;
    } attrs[] = {
        {L"colorNormal", L"#0000ff", S_FALSE}, {L"COLORHOVER", L"#00ff00", S_FALSE}, {L"colorSelected", L"", E_FAIL},
        {L"colorNormal", L"blue-ish", E_FAIL}, {L"colorHover", L"#12", E_FAIL},
    };
    for (const auto& a : attrs)
        EXPECT_EQ(row->SetAttribute(a.name, a.value, FALSE), a.result) << a.name << "=" << a.value;
    host.Paint();
    // Host 200,20 is row 0's background outside the cell: still blue, so a refused value did not
    // overwrite it.
    EXPECT_EQ(host.Px(200, 20), kBlue) << "refused values left the colours as they were";
    // Host 35,20 lies in the cell, which is 30..70 by 15..35 for row 0.
    EXPECT_EQ(host.Px(35, 20), kRed) << "the cell at the row's place in the view";

    // A panel from an empty node holds one reference, so Release returns 0.
    EXPECT_EQ(SItemPanel::CreateItemPanel(host.view, pugi::xml_node(), host.view)->Release(), 0);
    MemFailAfter(0);
    // With MemFailAfter(0) set, creation returns null instead of a panel; MemFailAfter(-1) then
    // clears that setting for the rest of the test.
    EXPECT_EQ(SItemPanel::CreateItemPanel(host.view, pugi::xml_node(), host.view), nullptr);
    MemFailAfter(-1);
}

TEST_F(ItemPanelTest, PaintsTheColourOfItsState)
{
    PanelHost host;
    const struct {
        const wchar_t* tmpl;
        DWORD state;
        bool noSelectedColour;
        DWORD expected;
        const char* what;
    } rows[] = {
        {L"<item><window pos='40,5' colorText='#000000'>normal, no colour</window></item>", 0, false, kNone,
         "no colour: the view shows through"},
        {L"<item colorNormal='#0000ff'><window pos='40,5' colorText='#ffffff'>normal</window></item>", 0, false, kBlue,
         "normal colour"},
        {L"<item colorNormal='#0000ff' colorHover='#00ff00'><window pos='40,5'>hover</window></item>", kItemStateHover,
         false, kGreen, "hover colour"},
        {L"<item colorNormal='#0000ff'><window pos='40,5' colorText='#ffffff'>hover, no hover colour</window></item>",
         kItemStateHover, false, kBlue, "hover without a hover colour keeps the normal one"},
        {L"<item><window pos='40,5' colorText='#ffffff'>selected</window></item>", kItemStateSelected, false, kNavy,
         "the default selected colour"},
        {L"<item colorHover='#00ff00'><window pos='40,5' colorText='#ffffff'>hover + selected</window></item>",
         kItemStateHover | kItemStateSelected, false, kNavy, "selected wins over hover"},
        {L"<item colorHover='#00ff00'><window pos='40,5'>hover + selected, no selected colour</window></item>",
         kItemStateHover | kItemStateSelected, true, kGreen, "without a selected colour, hover"},
    };
    for (const auto& r : rows) {
        // Rows are added in table order, so row i has RowRect(i) and rows[i].expected.
        SItemPanel* row = host.view->AddRow(r.tmpl);
        ASSERT_NE(row, nullptr);
        row->ModifyItemState(r.state, 0);
        // Clearing the colours leaves hover as the only state colour for that row.
        if (r.noSelectedColour) row->SetColors(kColorNone, kColorNone);
    }
    // The rows must reset this white; it stands for the text colour the view left selected.
    host.Target()->SetTextColor(0xFFFFFFFF);  // what the view's own text would be
    host.Paint();
    host.SavePicture(L"itempanel_rows.png");
    for (int i = 0; i < host.view->RowCount(); ++i) {
        const RECT rc = host.view->RowRect(i);
        // One sample near the left and one at the bottom-right corner show the whole row rect is
        // filled.
        EXPECT_EQ(host.Px(rc.left + 5, rc.top + 15), rows[i].expected) << rows[i].what;
        EXPECT_EQ(host.Px(rc.right - 2, rc.bottom - 1), rows[i].expected) << rows[i].what;
    }
    for (int i : {2, 6}) {  // text that sets no colour is black, whatever the view had selected
        const RECT rc = host.view->RowRect(i);
        DWORD darkest = 0xFFFFFFFF;
        // Scans x from 40 to 100, where the text starts, and compares RGB only with the alpha
        // masked off; the darkest pixel must be opaque black.
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left + 40; x < rc.left + 100; ++x)
                if ((host.Px(x, y) & 0xFFFFFF) < (darkest & 0xFFFFFF)) darkest = host.Px(x, y);
        EXPECT_EQ(darkest, 0xFF000000u) << rows[i].what;
    }
    // Seven rows end at 10 + 7*30 = 220, so y 220 is past them.
    EXPECT_EQ(host.Px(100, kViewRect.top + 7 * kRowHeight + 10), kNone) << "below the rows";
    EXPECT_EQ(host.Px(10, 20), kNone) << "left of the view";
}

TEST_F(ItemPanelTest, ClickOnTheBackgroundFiresClickAndOneCommand)
{
    PanelHost host;
    // The empty first row makes the tested row index 1.
    host.view->AddRow();
    SItemPanel* row = host.view->AddRow(kCellRow);
    EventLog log;
    log.Watch(row, kPanelEvents);
    host.wrapped.clear();
    host.Container().hostEvents.clear();
    // Panel point 200,15 is outside the cell. The click fires on button down and the command only
    // on button up.
    row->DispatchHostMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(200, 15));
    EXPECT_EQ(log.Count(EventItemPanelClick::EventID), 1);
    ASSERT_EQ(log.params.size(), 1u);
    EXPECT_EQ(log.params[0].first, static_cast<WPARAM>(MK_LBUTTON));
    EXPECT_EQ(log.params[0].second, At(200, 15));
    EXPECT_EQ(log.Count(EventCmd::EventID), 0);
    row->DispatchHostMessage(WM_LBUTTONUP, 0, At(200, 15));
    EXPECT_EQ(log.Count(EventCmd::EventID), 1);
    // Exactly one wrapped command, sent by the row itself.
    EXPECT_EQ(host.WrappedCommands(), std::vector<SWND>{row->GetSwnd()});
    EXPECT_TRUE(host.view->captureCalls.empty()) << "no element took the mouse";
    ASSERT_FALSE(host.wrapped.empty());
    EXPECT_EQ(host.wrapped[0].id, EventItemPanelClick::EventID) << "the row's own events reach the view too";
    EXPECT_EQ(host.wrapped[0].panel, row);
    EXPECT_EQ(host.wrapped[0].viewSender, host.view->GetSwnd());
    // Every EventOfPanel the container saw went through the hook, so none bypassed it.
    EXPECT_EQ(host.Container().HostEventCount(EventOfPanel::EventID), static_cast<int>(host.wrapped.size()));

    // While the view mutes the row, nothing fires, the command neither.
    row->GetEventSet()->SetMuted(true);
    row->DispatchHostMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(200, 15));
    row->DispatchHostMessage(WM_LBUTTONUP, 0, At(200, 15));
    row->GetEventSet()->SetMuted(false);
    EXPECT_EQ(log.Count(EventItemPanelClick::EventID), 1);
    EXPECT_EQ(log.Count(EventCmd::EventID), 1);
}

TEST_F(ItemPanelTest, ClickOnAnElementCapturesThroughTheView)
{
    PanelHost host;
    host.view->AddRow();
    SItemPanel* row = host.view->AddRow(kCellRow);
    SWindow* cell = host.Cell(row);
    EventLog log;
    log.Watch(row, kPanelEvents);
    // Panel point 20,10 hits the cell (10..50, 5..25), so the cell takes the row's capture and the
    // view takes the host's.
    row->DispatchHostMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(20, 10));
    EXPECT_EQ(row->GetCapture(), cell->GetSwnd());
    EXPECT_EQ(host.Container().capture, host.view->GetSwnd()) << "the view holds the host's mouse for the row";
    // 25,12 is still in the cell, so both the cell's command and the row's fire.
    row->DispatchHostMessage(WM_LBUTTONUP, 0, At(25, 12));
    EXPECT_EQ(log.Count(EventItemPanelClick::EventID), 1);
    EXPECT_EQ(log.Count(EventCmd::EventID), 1);
    EXPECT_EQ(host.WrappedCommands(), (std::vector<SWND>{cell->GetSwnd(), row->GetSwnd()}))
        << "the cell's command, then the row's, once each";
    // One call takes the capture for row 1 and one releases it; afterwards the host holds no
    // capture.
    ASSERT_EQ(host.view->captureCalls.size(), 2u);
    EXPECT_EQ(host.view->captureCalls[0].row, 1);
    EXPECT_TRUE(host.view->captureCalls[0].capture);
    EXPECT_FALSE(host.view->captureCalls[1].capture);
    EXPECT_EQ(host.Container().capture, 0u);

    // A disabled element is refused the capture, and the view is not told.
    cell->EnableWindow(FALSE);
    // The refusal returns 0 and leaves both the view and the host untouched.
    EXPECT_EQ(row->SetCapture(cell->GetSwnd()), 0u);
    EXPECT_EQ(host.view->captureCalls.size(), 2u);
    EXPECT_EQ(host.Container().capture, 0u);
}

TEST_F(ItemPanelTest, RowMouseEventsCarryTheMessage)
{
    PanelHost host;
    SItemPanel* row = host.view->AddRow(kCellRow);
    EventLog log;
    log.Watch(row, kPanelEvents);
    // Panel point 100,3 is outside the cell, so only the row's own hover state changes.
    row->DispatchHostMessage(WM_MOUSEHOVER, MK_SHIFT, At(100, 3));
    EXPECT_TRUE(row->GetState() & WndState_Hover);
    row->DispatchHostMessage(WM_RBUTTONDOWN, MK_RBUTTON, At(101, 4));
    row->DispatchHostMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, At(102, 5));
    row->DispatchHostMessage(WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(row->GetState() & WndState_Hover);
    for (int id : std::initializer_list<int>{EventItemPanelHover::EventID, EventItemPanelRclick::EventID,
                                             EventItemPanelDbclick::EventID, EventItemPanelLeave::EventID})
        EXPECT_EQ(log.Count(id), 1) << id;
    EXPECT_EQ(log.Count(EventItemPanelClick::EventID), 0);
    const std::vector<std::pair<WPARAM, LPARAM>> params = {
        {MK_SHIFT, At(100, 3)}, {MK_RBUTTON, At(101, 4)}, {MK_LBUTTON, At(102, 5)}};
    // Each mouse event kept the wParam and lParam of its message, in order.
    EXPECT_EQ(log.params, params);

    // A disabled row fires none of them, no command either, but its tree still
    // gets the messages (the hover follows the mouse).
    row->EnableWindow(FALSE);
    // Cleared so that any event fired while disabled would show up.
    log.counts.clear();
    for (UINT msg : {WM_MOUSEHOVER, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_LBUTTONDBLCLK, WM_MOUSELEAVE})
        row->DispatchHostMessage(msg, 0, At(30, 10));
    EXPECT_TRUE(log.counts.empty());
    // 30,10 is inside the cell, so the cell becomes the hovered element even though the row is
    // disabled.
    row->DispatchHostMessage(WM_MOUSEMOVE, 0, At(30, 10));
    EXPECT_EQ(row->GetHover(), host.Cell(row)->GetSwnd());
}

TEST_F(ItemPanelTest, ElementEventsReachTheApplicationThroughTheView)
{
    PanelHost host;
    host.view->AddRow();
    SItemPanel* row = host.view->AddRow(kCellRow);
    SWindow* cell = host.Cell(row);
    host.wrapped.clear();
    // One command yields one EventOfPanel carrying the cell as sender, the row as panel and the
    // view as the wrapper's sender.
    cell->FireCommand();
    ASSERT_EQ(host.wrapped.size(), 1u);
    EXPECT_EQ(host.wrapped[0].id, EventCmd::EventID);
    EXPECT_EQ(host.wrapped[0].sender, cell->GetSwnd());
    EXPECT_EQ(host.wrapped[0].panel, row);
    EXPECT_EQ(host.wrapped[0].viewSender, host.view->GetSwnd());

    // A subscriber inside the row that stops the event keeps it from the view.
    Stopper stopper;
    // The stopper halts the event inside the cell, so no new record reaches the host.
    EXPECT_TRUE(cell->GetEventSet()->SubscribeEvent(EventCmd::EventID, &Stopper::On, &stopper));
    cell->FireCommand();
    EXPECT_EQ(host.wrapped.size(), 1u);
}

TEST_F(ItemPanelTest, InvalidationGoesToTheViewAtTheRowsPlace)
{
    PanelHost host;
    host.view->AddRow();
    SItemPanel* row = host.view->AddRow(
        L"<item><window name='cell' pos='10,5,@40,@20'/>"
        L"<window name='wide' pos='200,5,@100,@20'/></item>");
    SWindow* cell = host.Cell(row);
    // Clears the log, invalidates the whole element and returns the rects the container received.
    auto redrawsOf = [&](SWindow* element) {
        host.Container().redraws.clear();
        element->InvalidateRect(nullptr);
        return host.Container().redraws;
    };
    // The cell 10,5,50,25 plus row 1's host origin 20,40 gives 30,45,70,65.
    EXPECT_EQ(redrawsOf(cell), std::vector<RECT>{(RECT{30, 45, 70, 65})});
    // The wide element spans panel x 200..300, which is host 220..320, cut to the view's right
    // edge at 280.
    EXPECT_EQ(redrawsOf(row->FindChildByName(L"wide")), std::vector<RECT>{(RECT{220, 45, 280, 65})})
        << "cut at the row and the view";
    host.view->scroll = 35;
    // With a scroll of 35, row 1 starts at host y 10 + 30 - 35 = 5, so the cell spans 10..30.
    EXPECT_EQ(redrawsOf(cell), std::vector<RECT>{(RECT{30, 10, 70, 30})}) << "scrolled half out of the view";
    host.view->scroll = 0;

    // An update-locked view, a hidden view and a row index with no row each swallow the redraw.
    host.view->LockUpdate();
    EXPECT_TRUE(redrawsOf(cell).empty()) << "view update-locked";
    host.view->UnlockUpdate();
    host.view->SetVisible(FALSE);
    EXPECT_TRUE(redrawsOf(cell).empty()) << "view hidden";
    host.view->SetVisible(TRUE);
    row->SetItemIndex(99);
    EXPECT_TRUE(redrawsOf(cell).empty()) << "a panel the view shows no row for";
    // Back to index 1, the row's real place, for the painting below.
    row->SetItemIndex(1);

    // A view that does not defer has the row paint itself at once.
    host.view->defers = FALSE;
    // Cleared first so that the green can only come from the immediate repaint.
    host.Clear();
    cell->SetAttribute(L"colorBkgnd", L"#00ff00", FALSE);
    // Host 35,50 is inside the cell at row 1.
    EXPECT_EQ(host.Px(35, 50), kGreen);
    EXPECT_EQ(host.Px(35, 20), kNone) << "nothing outside the rect";
    ASSERT_FALSE(host.Container().targetsTaken.empty());
    // The target taken for the repaint covers only the cell's host rect and uses the background
    // mode.
    EXPECT_EQ(host.Container().targetsTaken.back().rect, (RECT{30, 45, 70, 65}));
    EXPECT_EQ(host.Container().targetsTaken.back().mode, static_cast<int>(kRtBackground));
    // Every target taken was released, and the viewport origin is back at 0,0 after painting at an
    // offset.
    EXPECT_EQ(host.Container().openTargets, 0);
    POINT origin = {-1, -1};
    host.Target()->GetViewportOrg(&origin);
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 0);
}

TEST_F(ItemPanelTest, ElementsPaintThroughTheViewsTargets)
{
    PanelHost host;
    host.view->AddRow();
    SItemPanel* row = host.view->AddRow(kCellRow);
    SWindow* cell = host.Cell(row);
    host.Clear();
    // A null rect asks for the cell's whole client area.
    IRenderTarget* rt = cell->GetRenderTargetForRect(nullptr, kRtHostImage, TRUE);
    ASSERT_NE(rt, nullptr);
    const RECT rc = cell->GetClientRect();
    rt->FillSolidRect(&rc, 0xFFFF0000);  // blue in the framework's packing
    cell->ReleaseRenderTarget(rt);
    // 30,45 is the cell's host top-left; 29,45 is just outside it and stays untouched.
    EXPECT_EQ(host.Px(30, 45), kBlue) << "the cell's top-left, at the row's place";
    EXPECT_EQ(host.Px(29, 45), kNone);
    EXPECT_EQ(host.Container().targetsTaken.back().rect, (RECT{30, 45, 70, 65}));
    EXPECT_EQ(host.Container().openTargets, 0);
    POINT origin = {-1, -1};
    host.Target()->GetViewportOrg(&origin);
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 0);

    // Text starts from the default font and black, whatever the view selected,
    // then takes what the row's own style sets.
    SFontPool* fonts = SFontPool::GetSingletonPtr();
    host.Target()->SetTextColor(0xFF123456);
    SPaintState saved;
    row->BeforePaint(host.Target(), saved);
    EXPECT_EQ(host.Target()->GetTextColor(), 0xFF000000u);
    EXPECT_EQ(host.Target()->GetCurrentObject(OT_FONT), static_cast<IRenderObj*>(fonts->GetDefaultFont()));
    row->AfterPaint(host.Target(), saved);
    EXPECT_EQ(host.Target()->GetTextColor(), 0xFF123456u);
    row->SetAttribute(L"colorText", L"#ff0000", FALSE);
    row->BeforePaint(host.Target(), saved);
    // The row's colorText is now applied in place of the default black.
    EXPECT_EQ(host.Target()->GetTextColor(), 0xFF0000FFu);
    row->AfterPaint(host.Target(), saved);
    EXPECT_EQ(host.Target()->GetTextColor(), 0xFF123456u);
}

TEST_F(ItemPanelTest, HostServicesComeFromTheViewsContainer)
{
    PanelHost host;
    host.Container().hostHwnd = reinterpret_cast<HWND>(0x1234);
    host.Container().translatorContext = L"rows";
    host.view->AddRow();
    SItemPanel* row = host.view->AddRow(kCellRow);
    SWindow* cell = host.Cell(row);
    // Both the host window and the translator context come from the view's container.
    EXPECT_EQ(row->GetHostHwnd(), reinterpret_cast<HWND>(0x1234));
    EXPECT_STREQ(row->GetTranslatorContext(), L"rows");
    // Row 1 covers host 20,40 to 280,70.
    EXPECT_EQ(row->GetContainerRect(), (RECT{20, 40, 280, 70}));
    // The caret point is offset only by the row's origin 20,40, giving 23,44.
    cell->SetCaretPos(3, 4);
    EXPECT_EQ(host.Container().caretPos.x, 23);
    EXPECT_EQ(host.Container().caretPos.y, 44);
    host.Container().tooltipUpdates = 0;
    row->UpdateTooltip();
    EXPECT_EQ(host.Container().tooltipUpdates, 1);

    // Tooltips of the row's elements, at their place in the view.
    row->DispatchHostMessage(WM_MOUSEMOVE, 0, At(20, 10));
    SwndToolTipInfo info;
    EXPECT_TRUE(row->GetToolTipInfo(POINT{40, 50}, info));
    EXPECT_EQ(info.swnd, cell->GetSwnd());
    // The tip rect is given in host coordinates, the same as the cell's redraw rect.
    EXPECT_EQ(info.rcTarget, (RECT{30, 45, 70, 65}));
    EXPECT_STREQ(info.strTip, L"cell tip");
    row->DispatchHostMessage(WM_MOUSEMOVE, 0, At(200, 10));
    // Set to 99 first so the test shows the call writes 0 rather than leaving a stale value.
    info.swnd = 99;
    EXPECT_TRUE(row->GetToolTipInfo(POINT{220, 50}, info)) << "no hovered element: a tip of no element";
    EXPECT_EQ(info.swnd, 0u);
    EXPECT_TRUE(info.strTip.IsEmpty());
}

TEST_F(ItemPanelTest, ShownRowsTickWithTheViewsContainer)
{
    PanelHost host;
    SItemPanel* row = host.view->AddRow(kCellRow);
    auto registered = [&] {
        auto& t = host.Container().timelines;
        return std::find(t.begin(), t.end(), static_cast<ITimelineHandler*>(row)) != t.end();
    };
    // A shown row registers itself as a timeline handler with the view's container.
    EXPECT_TRUE(registered());
    Ticker ticker;
    EXPECT_TRUE(row->RegisterTimelineHandler(&ticker));
    // One container frame reaches the ticker through the row.
    host.Container().OnNextFrame();
    EXPECT_EQ(ticker.ticks, 1) << "an animation inside the row";
    row->SetVisible(FALSE);
    EXPECT_FALSE(registered()) << "a hidden (parked) row";
    host.Container().OnNextFrame();
    EXPECT_EQ(ticker.ticks, 1);
    row->SetVisible(TRUE);
    EXPECT_TRUE(registered());
    row->UnregisterTimelineHandler(&ticker);
    // Dropping the row removes its registration as well.
    host.view->DropRow(0);
    EXPECT_TRUE(host.Container().timelines.empty());

    // A panel let go without DestroyWindow is told WM_DESTROY all the same.
    SItemPanel* loose = SItemPanel::CreateItemPanel(host.view, pugi::xml_node(), host.view);
    ASSERT_NE(loose, nullptr);
    loose->SetVisible(TRUE);
    EXPECT_EQ(host.Container().timelines.size(), 1u);
    EventLog log;
    log.Watch(loose, {EventSwndDestroy::EventID});
    // Release alone fires the destroy event once and removes the panel from the container's
    // timelines.
    loose->Release();
    EXPECT_EQ(log.Count(EventSwndDestroy::EventID), 1);
    EXPECT_TRUE(host.Container().timelines.empty());
}

TEST_F(ItemPanelTest, ChildChangesRelayOutTheRowThroughTheView)
{
    PanelHost host;
    SItemPanel* row = host.view->AddRow(kCellRow);
    SWindow* cell = host.Cell(row);
    host.view->relayouts = 0;
    // S_FALSE means accepted. The change asks the view to relay out the row, and the new pos gives
    // 60,2,90,12.
    EXPECT_EQ(cell->SetAttribute(L"pos", L"60,2,@30,@10", FALSE), S_FALSE);
    EXPECT_GE(host.view->relayouts, 1);
    EXPECT_EQ(cell->GetWindowRect(), (RECT{60, 2, 90, 12}));
}

TEST_F(ItemPanelTest, HandlersMayDropTheRowOrTheView)
{
    {
        // The row's click handler gives the row up: the dispatch ends there.
        PanelHost host;
        SItemPanel* row = host.view->AddRow(kCellRow);
        EventLog log;
        log.Watch(row, kPanelEvents);
        log.onEvent = [&](EventArgs& e) {
            // Drops the row from inside its own click handler, so the dispatch must stop without
            // touching the freed row.
            if (e.GetId() == EventItemPanelClick::EventID) host.view->DropRow(0);
        };
        row->DispatchHostMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(20, 10));
        EXPECT_EQ(log.Count(EventItemPanelClick::EventID), 1);
        // Panel point 20,10 is in the cell, yet no capture was taken once the row was gone.
        EXPECT_EQ(host.Container().capture, 0u) << "the dropped row's element never took the mouse";
    }
    {
        // The application destroys the whole view on the cell's command.
        PanelHost host;
        SItemPanel* row = host.view->AddRow(kCellRow);
        SWND cell = host.Cell(row)->GetSwnd();
        EventLog log;
        log.Watch(row, kPanelEvents);
        host.onWrapped = [&](EventOfPanel& e) {
            // The view is destroyed only on the cell's command, which comes before the row's own.
            if (e.origin->GetId() == EventCmd::EventID && e.origin->sender->GetSwnd() == cell)
                host.view->DestroyWindow();
        };
        row->DispatchHostMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(20, 10));
        row->DispatchHostMessage(WM_LBUTTONUP, 0, At(20, 10));
        EXPECT_EQ(log.Count(EventCmd::EventID), 0) << "no command from a row that was given up";
        // The destroyed view has left the root.
        EXPECT_EQ(host.Root()->GetChildrenCount(), 0);
    }
    {
        // A panel kept past its view answers as a row of no view.
        PanelHost host;
        SItemPanel* row = host.view->AddRow(kCellRow);
        // The extra reference keeps the panel alive after its view is destroyed.
        row->AddRef();
        host.view->DestroyWindow();
        EXPECT_EQ(row->GetHostView(), nullptr);
        EXPECT_EQ(row->GetHostHwnd(), nullptr);
        // With no view, the panel reports no view, no window and an empty rect, gives no target,
        // and takes mouse messages without reaching the view.
        EXPECT_TRUE(IsRectEmpty(&static_cast<const RECT&>(row->GetContainerRect())));
        EXPECT_EQ(row->GetRenderTarget(RECT{0, 0, 10, 10}, kRtHostImage), nullptr);
        row->DispatchHostMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(20, 10));
        row->DispatchHostMessage(WM_LBUTTONUP, 0, At(20, 10));
        // Drops the reference taken above, the last one left.
        row->Release();
    }
}
