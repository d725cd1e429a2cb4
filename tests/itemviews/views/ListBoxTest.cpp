// The list box on a real container: rows from XML and by call, the
// selection by call (silent), by mouse and by keys (with the changing event
// able to refuse), scrolling a row into sight, and what the rows paint.
#include "ViewHost.h"

#include "support/LeakCheck.h"
#include "itemviews/SListBox.h"
#include "support/FreedMemoryProbe.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace WUI;
using viewtest::ViewHost;

namespace {

// The fixture adds nothing of its own: each test runs under LeakChecked's setup and teardown, and
// builds its own ViewHost.
class ListBoxTest : public LeakChecked {};

// Rows 20 high in a box 60 high (three rows in sight), no scroll-bar skin in the way.
const wchar_t* kBox =
    L"<root><listbox name=\"lb\" pos=\"0,0,200,60\" sbSkin=\"\" curSel=\"1\" colorItemSelBkgnd=\"#0000ffff\">"
    L"<items><item text=\"alpha\" data=\"7\"/><item text=\"beta\"/><item text=\"gamma\" icon=\"2\"/></items>"
    L"</listbox></root>";

// Counts each call and writes `cancel` into the event's bCancel. The downcast is only valid
// because the tests subscribe it to EventLBSelChanging alone.
struct Canceller {
    bool cancel = true;
    int seen = 0;
    bool On(EventArgs& args)
    {
        ++seen;
        static_cast<EventLBSelChanging&>(args).bCancel = cancel;
        return false;
    }
};

TEST_F(ListBoxTest, RowsTextAndDataFromXmlAndByCall)
{
    ViewHost host;
    SListBox* lb = host.Load<SListBox>(kBox, L"lb");
    ASSERT_TRUE(lb);
    EXPECT_EQ(3, lb->GetCount());
    // The XML's curSel="1" selects beta when the box loads, so no call is needed.
    EXPECT_EQ(1, lb->GetCurSel());
    EXPECT_EQ(7, lb->GetItemData(0));
    // Index 9 is past the three rows and yields 0, the same value beta gives without a data
    // attribute.
    EXPECT_EQ(0, lb->GetItemData(9));

    SStringW text;
    // The string form returns the text length: "gamma" gives 5.
    EXPECT_EQ(5, lb->GetText(2, text));
    EXPECT_STREQ(L"gamma", text);
    // Index 3 is one past the last row; like -1 below, it is refused with -1.
    EXPECT_EQ(-1, lb->GetText(3, text));
    EXPECT_EQ(-1, lb->GetTextLen(-1));

    // The buffer form takes its capacity: a text that does not fit is refused.
    struct Case {
        int index, capacity, result;
        const wchar_t* text;
    } cases[] = {{0, 6, 5, L"alpha"}, {0, 5, -1, L""}, {0, 1, -1, L""}, {7, 16, -1, L""}};
    // Worked cases: "alpha" needs 5 characters plus the terminator, so capacity 6 fits and returns
    // 5. Capacity 5 or 1 has no room for the terminator and gets -1 with an empty string. Index 7
    // has no row at all.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " cap " << c.capacity);
        wchar_t buffer[20];
        // Prefilling with '#' makes any write past the capacity show up as a changed character.
        wmemset(buffer, L'#', 20);
        EXPECT_EQ(c.result, lb->GetText(c.index, buffer, c.capacity));
        EXPECT_STREQ(c.text, buffer);
        // buffer[capacity] is the first slot outside the allowed range; even at capacity 16 it
        // stays inside the 20-slot array.
        EXPECT_EQ(L'#', buffer[c.capacity]) << "written past the capacity";
    }
    // A null buffer is refused even with room to spare.
    EXPECT_EQ(-1, lb->GetText(0, nullptr, 10));
}

TEST_F(ListBoxTest, InsertAndDeleteKeepTheSelectedRow)
{
    ViewHost host;
    SListBox* lb = host.Load<SListBox>(kBox, L"lb");
    ASSERT_TRUE(lb);
    // Inserting at 0 pushes beta from row 1 to row 2, and the selection index moves with it.
    EXPECT_EQ(0, lb->InsertString(0, L"first"));
    EXPECT_EQ(2, lb->GetCurSel()) << "beta moved down with its row";
    // Index 99 is past the end, so the row is appended; the return value is its real index, 4.
    EXPECT_EQ(4, lb->InsertString(99, L"last"));
    EXPECT_EQ(2, lb->GetCurSel());
    // After two inserts there are five rows (0..4), so 5 is out of range.
    EXPECT_FALSE(lb->DeleteString(5));
    EXPECT_TRUE(lb->DeleteString(0));
    EXPECT_EQ(1, lb->GetCurSel());
    // Row 1 is now the selected beta, so deleting it clears the selection rather than moving it.
    EXPECT_TRUE(lb->DeleteString(1));
    EXPECT_EQ(-1, lb->GetCurSel()) << "the selected row went";
    lb->DeleteAll();
    EXPECT_EQ(0, lb->GetCount());
    EXPECT_EQ(0, lb->GetViewSize().cy);
}

TEST_F(ListBoxTest, SetCurSelIsSilentAndChecksItsIndex)
{
    ViewHost host;
    SListBox* lb = host.Load<SListBox>(kBox, L"lb");
    ASSERT_TRUE(lb);
    // Events raised while loading are dropped, so the count checked at the end covers only these
    // calls.
    host.ClearEvents();
    EXPECT_FALSE(lb->SetCurSel(3));
    EXPECT_EQ(1, lb->GetCurSel());
    EXPECT_FALSE(lb->SetCurSel(1)) << "already selected";
    EXPECT_TRUE(lb->SetCurSel(2));
    // Any negative index clears the selection; it returns true because the selection changed from
    // 2.
    EXPECT_TRUE(lb->SetCurSel(-7));
    EXPECT_EQ(-1, lb->GetCurSel());
    // Neither event id seen in the click test fires here: SetCurSel selects without notifying.
    EXPECT_EQ(0, host.Events(12000) + host.Events(12001));
}

TEST_F(ListBoxTest, ItemHeightBelowOneIsRefused)
{
    ViewHost host;
    SListBox* lb = host.Load<SListBox>(kBox, L"lb");
    ASSERT_TRUE(lb);
    // Zero and negative heights are refused, and so is index 3, which has no row; the height stays
    // 20.
    EXPECT_FALSE(lb->SetItemHeight(0, 0));
    EXPECT_FALSE(lb->SetItemHeight(0, -4));
    EXPECT_FALSE(lb->SetItemHeight(3, 30));
    EXPECT_EQ(20, lb->GetItemHeight());
    EXPECT_TRUE(FAILED(lb->SetAttribute(L"itemHeight", L"0", FALSE)));
    EXPECT_EQ(20, lb->GetItemHeight());
    // With a height of 0 these would divide by it.
    EXPECT_EQ(0, lb->GetTopIndex());
    // With the height still 20, y=5 falls in row 0 and the top index stays 0.
    EXPECT_EQ(0, lb->HitTest(POINT{5, 5}));
    EXPECT_TRUE(lb->SetItemHeight(2, 30));
    EXPECT_EQ(1, lb->HitTest(POINT{5, 35}));
    // The view follows the new height: the last row can be scrolled to.
    EXPECT_EQ(3 * 30, lb->GetViewSize().cy);
    // With three rows at 30, the view is 90 high, as the expected 3 * 30 shows. Row 2 spans
    // 60..90, and the box is 60 high, so the top moves to row 1 (pixel 30). A point at y=35 then
    // lands at content y 65, which is row 2.
    lb->EnsureVisible(2);
    EXPECT_EQ(1, lb->GetTopIndex());
    EXPECT_EQ(2, lb->HitTest(POINT{5, 35}));
}

TEST_F(ListBoxTest, ClicksSelectWithEventsAndTheChangingEventMayRefuse)
{
    ViewHost host;
    SListBox* lb = host.Load<SListBox>(kBox, L"lb");
    ASSERT_TRUE(lb);
    // Row 2 goes, leaving rows 0..19 and 20..39; y=50 falls in empty space.
    lb->DeleteString(2);  // two rows: the third row's place is empty
    host.ClearEvents();
    host.Click(10, 5);
    EXPECT_EQ(0, lb->GetCurSel());
    EXPECT_EQ(1, host.Events(12000));
    EXPECT_EQ(1, host.Events(12001));
    // A click below the rows clears the selection, and the second event fires again.
    host.Click(10, 50);  // below the last row
    EXPECT_EQ(-1, lb->GetCurSel());
    EXPECT_EQ(2, host.Events(12001));

    Canceller canceller;
    lb->GetEventSet()->SubscribeEvent(EventLBSelChanging::EventID, &Canceller::On, &canceller);
    host.ClearEvents();
    // y=25 is row 1; the canceller refuses the change, so the selection stays -1 and the second
    // event does not fire.
    host.Click(10, 25);
    EXPECT_EQ(1, canceller.seen);
    EXPECT_EQ(-1, lb->GetCurSel());
    EXPECT_EQ(0, host.Events(12001));
}

// The changing event's handler deletes rows: the click selects the row it
// was on, or nothing more happens when that row went.
TEST_F(ListBoxTest, TheSelectionFollowsItsRowThroughTheChangingEvent)
{
    ViewHost host;
    SListBox* lb = host.Load<SListBox>(kBox, L"lb");
    ASSERT_TRUE(lb);
    // Adding delta makes four rows, so after one deletion a row 2 still exists for the second
    // click.
    lb->AddString(L"delta");
    // Deletes row `row` from inside the changing event, before the click's selection is applied.
    struct Deleter {
        SListBox* lb;
        int row;
        bool On(EventArgs&)
        {
            lb->DeleteString(row);
            return false;
        }
    } deleter{lb, 0};
    lb->GetEventSet()->SubscribeEvent(EventLBSelChanging::EventID, &Deleter::On, &deleter);
    host.ClearEvents();
    // y=45 hits gamma at row 2. The handler deletes alpha, so gamma is row 1 when it gets
    // selected.
    host.Click(10, 45);  // gamma, row 2
    SStringW text;
    ASSERT_EQ(1, lb->GetCurSel());
    lb->GetText(1, text);
    EXPECT_STREQ(L"gamma", text);
    EXPECT_EQ(1, host.Events(12001));

    // The rows are now beta, gamma and delta, so y=45 hits delta, which the handler deletes.
    deleter.row = 2;  // the row clicked: delta, now row 2
    host.Click(10, 45);
    EXPECT_EQ(2, lb->GetCount());
    EXPECT_EQ(1, lb->GetCurSel()) << "gamma stays selected";
    // Events are not cleared between the clicks, so the count of 1 means the second click raised
    // no second event.
    EXPECT_EQ(1, host.Events(12001));
}

TEST_F(ListBoxTest, ArrowKeysMoveTheSelectionWithEvents)
{
    ViewHost host;
    SListBox* lb = host.Load<SListBox>(kBox, L"lb");
    ASSERT_TRUE(lb);
    // Keys reach the list box only once it holds the focus.
    lb->SetFocus();
    host.ClearEvents();
    host.Key(VK_DOWN);
    EXPECT_EQ(2, lb->GetCurSel());
    host.Key(VK_DOWN);  // on the last row
    EXPECT_EQ(2, lb->GetCurSel());
    // Only the first press changed the selection; the press on the last row fired nothing.
    EXPECT_EQ(1, host.Events(12001));
    lb->SetCurSel(0);
    host.Key(VK_UP);  // on the first row
    EXPECT_EQ(0, lb->GetCurSel());
    // SetCurSel is silent, and VK_UP on row 0 is a no-op, so the count is still 1.
    EXPECT_EQ(1, host.Events(12001));
}

// Counts the characters it is sent.
class CharSink : public SWindow {
public:
    BOOL ProcessSwndMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        // Every message except WM_CHAR falls through to SWindow.
        if (msg != WM_CHAR) return SWindow::ProcessSwndMessage(msg, wParam, lParam, result);
        chars += static_cast<wchar_t>(wParam);
        // Returning TRUE with result 0 marks the character handled, so it is only counted here.
        result = 0;
        return TRUE;
    }
    std::wstring chars;
};

TEST_F(ListBoxTest, HotTrackingSelectsOnReleaseAndCharactersGoToTheOwner)
{
    ViewHost host;
    SListBox* lb = host.Load<SListBox>(
        L"<root><listbox name=\"lb\" pos=\"0,0,200,60\" hotTrack=\"1\">"
        L"<items><item text=\"a\"/><item text=\"b\"/></items></listbox></root>",
        L"lb");
    ASSERT_TRUE(lb);
    // With hotTrack the move only tracks row 1; selection waits for the button release.
    host.Mouse(WM_MOUSEMOVE, 10, 25);
    host.Mouse(WM_LBUTTONDOWN, 10, 25);
    EXPECT_EQ(-1, lb->GetCurSel()) << "the press alone selects nothing";
    host.Mouse(WM_LBUTTONUP, 10, 25);
    EXPECT_EQ(1, lb->GetCurSel());

    CharSink* owner = new CharSink;
    lb->SetOwner(owner);
    lb->SetFocus();
    host.Send(WM_CHAR, L'x');
    host.Send(WM_CHAR, L'y');
    EXPECT_EQ(L"xy", owner->chars);
    // The owner is cleared before the sink is released, so the list box is not left pointing at
    // it.
    lb->SetOwner(nullptr);
    owner->Release();
}

TEST_F(ListBoxTest, EnsureVisibleScrollsTheLeastThatShowsTheRow)
{
    ViewHost host;
    SListBox* lb = host.Load<SListBox>(L"<root><listbox name=\"lb\" pos=\"0,0,200,60\"/></root>", L"lb");
    ASSERT_TRUE(lb);
    for (int i = 0; i < 30; ++i) lb->AddString(L"row");
    ASSERT_TRUE(lb->SetTopIndex(10));
    EXPECT_EQ(10, lb->GetTopIndex());
    // Rows are 20 high and the box 60, so row 20 spans 400..420. Showing its bottom puts the top
    // at 360, which is row 18.
    lb->EnsureVisible(20);
    EXPECT_EQ(18, lb->GetTopIndex()) << "row 20 is the last row in sight";
    lb->EnsureVisible(19);
    EXPECT_EQ(18, lb->GetTopIndex()) << "already in sight";
    // For a row above the view, the list scrolls so that row becomes the top.
    lb->EnsureVisible(5);
    EXPECT_EQ(5, lb->GetTopIndex());
    // Rows run 0..29, so index 30 is refused.
    EXPECT_FALSE(lb->SetTopIndex(30));
}

TEST_F(ListBoxTest, RowsPaintTheirBackgrounds)
{
    ViewHost host;
    SListBox* lb = host.Load<SListBox>(kBox, L"lb");
    ASSERT_TRUE(lb);
    lb->SetAttribute(L"colorItemBkgnd", L"#ff0000ff", FALSE);
    host.PaintAll();
    EXPECT_EQ(0xFFFF0000u, host.Px(150, 5)) << "row 0";
    // The selected row takes colorItemSelBkgnd from kBox instead of the row colour.
    EXPECT_EQ(0xFF0000FFu, host.Px(150, 25)) << "the selected row 1";
    lb->SetCurSel(-1);
    host.PaintAll();
    EXPECT_EQ(0xFFFF0000u, host.Px(150, 25)) << "odd row 1 keeps the colour while colorItemBkgnd2 is unset";
    lb->SetAttribute(L"colorItemBkgnd2", L"#00ff00ff", FALSE);
    host.PaintAll();
    EXPECT_EQ(0xFF00FF00u, host.Px(150, 25)) << "odd row 1";
    // Row 2 is even and keeps colorItemBkgnd; only odd rows take colorItemBkgnd2.
    EXPECT_EQ(0xFFFF0000u, host.Px(150, 45)) << "even row 2";
}

// A selection handler that destroys the list box, reached by each road the
// user has: what runs after the handler touches nothing freed.
TEST_F(ListBoxTest, ASelectionHandlerMayDestroyTheListBox)
{
    FreedMemoryProbe probe;
    struct Destroyer {
        int calls = 0;
        bool On(EventArgs& args)
        {
            ++calls;
            // The sender is the list box itself, destroyed while its own handler is still running.
            args.sender->DestroyWindow();
            return false;
        }
    };
    // Each road pairs a user action with a hotTrack setting. With curSel 1, the click on row 0 and
    // both arrow keys always change the selection, so the subscribed event fires.
    const struct Road {
        const char* what;
        const wchar_t* hotTrack;
        std::function<void(ViewHost&)> act;
    } roads[] = {
        {"click", L"0", [](ViewHost& h) { h.Click(10, 5); }},
        {"hot-tracked release", L"1", [](ViewHost& h) { h.Click(10, 5); }},
        {"down key", L"0", [](ViewHost& h) { h.Key(VK_DOWN); }},
        {"up key", L"1", [](ViewHost& h) { h.Key(VK_UP); }},
    };
    for (const Road& road : roads)
        for (int id : {int(EventLBSelChanging::EventID), int(EventLBSelChanged::EventID)}) {
            SCOPED_TRACE(std::string(road.what) + (id == EventLBSelChanging::EventID ? ", changing" : ", changed"));
            // A fresh host per run is needed because each run destroys its list box.
            ViewHost host;
            const std::wstring xml =
                std::wstring(L"<root><listbox name=\"lb\" pos=\"0,0,200,60\" curSel=\"1\" hotTrack=\"") +
                road.hotTrack +
                L"\"><items><item text=\"a\"/><item text=\"b\"/><item text=\"c\"/></items></listbox></root>";
            SListBox* lb = host.Load<SListBox>(xml.c_str(), L"lb");
            ASSERT_TRUE(lb);
            lb->SetFocus();
            Destroyer destroyer;
            lb->GetEventSet()->SubscribeEvent(id, &Destroyer::On, &destroyer);
            road.act(host);
            // Exactly one call shows that nothing raises the event again after the destruction.
            EXPECT_EQ(1, destroyer.calls);
            EXPECT_TRUE(FreedMemoryProbe::IsFreed(lb));
            // Beyond being freed, the list box is also gone from the host's lookup by name.
            EXPECT_EQ(nullptr, host.Find(L"lb"));
        }
}

}  // namespace
