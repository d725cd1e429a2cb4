// The spin button: stepping round the circle or against the ends in 64 bits,
// its buttons clicked through the container, the buddy and the handlers that
// rewrite its text (or destroy things), the buttons' places, a spin without
// buttons or without a parent, attributes.
#include "InputHost.h"
#include "support/LeakCheck.h"
#include "controls/SSpinButtonCtrl.h"

#include <climits>

using namespace WUI;
using namespace inputtest;

// Each test runs under the leak check inherited from LeakChecked; the fixture adds nothing of its
// own.
class SpinButtonTest : public LeakChecked {};

namespace {

// The buddy comes first, so the spin finds it when it is built; the spin is
// 41 pixels high: two buttons of 20 and a row of neither.
const wchar_t kSpinLayout[] =
    L"<root><window name='buddy' pos='10,10,@80,@20'/>"
    L"<spinButton name='spin' pos='100,10,@16,@41' buddy='buddy' max='10' value='3'>"
    L"<window name='btn_up'/><window name='btn_down'/></spinButton></root>";

// With the default layout the spin covers x 100..115 and y 10..50, starts at value 3 with max 10,
// and names 'buddy' as the window whose text it sets.
SSpinButtonCtrl* LoadSpin(InputHost& host, const wchar_t* layout = kSpinLayout)
{
    return host.Load<SSpinButtonCtrl>(layout, L"spin");
}

// Formats n as signed decimal, so INT_MIN keeps its minus sign; the same text is used to set
// attributes and to compare with the buddy's text.
SStringW Int(int n)
{
    SStringW text;
    text.Format(L"%d", n);
    return text;
}

}  // namespace

// Each row sets the range, step and wrap mode, steps once and checks both the value and the buddy
// text. For example, {0,100,98,5,circle,up} gives 98 + 5 = 103, past 100, so with wrapping the
// value goes to the other end, 0, not to the remainder 2. {INT_MIN,INT_MAX,INT_MAX,1,circle,up}
// gives INT_MIN only if the sum is worked out wider than 32 bits.
TEST_F(SpinButtonTest, StepsRoundTheCircleOrAgainstTheEnds)
{
    InputHost host;
    SSpinButtonCtrl* spin = LoadSpin(host);
    ASSERT_TRUE(spin);
    const struct {
        int min, max, value, step, circle;
        BOOL up;
        int expect;
    } steps[] = {
        {0, 100, 100, 1, 1, TRUE, 0},
        {0, 100, 100, 1, 0, TRUE, 100},
        {0, 100, 0, 1, 1, FALSE, 100},
        {0, 100, 0, 1, 0, FALSE, 0},
        {0, 100, 50, 7, 1, TRUE, 57},
        {0, 100, 50, 7, 1, FALSE, 43},
        {0, 100, 98, 5, 1, TRUE, 0},  // past the end: the other end, not the remainder
        {-10, 10, -8, 5, 0, FALSE, -10},
        {INT_MIN, INT_MAX, INT_MAX, 1, 1, TRUE, INT_MIN},
        {INT_MIN, INT_MAX, INT_MAX, 1, 0, TRUE, INT_MAX},
        {INT_MIN, INT_MAX, INT_MIN, INT_MAX, 1, FALSE, INT_MAX},
        {INT_MIN, INT_MAX, INT_MIN, INT_MAX, 0, FALSE, INT_MIN},
        {0, 100, 50, INT_MIN, 0, FALSE, 100},  // minus INT_MIN overflows 32 bits
        {0, 100, 50, INT_MIN, 1, FALSE, 0},
        {0, 100, 2, -5, 1, TRUE, 100},  // a negative step runs down: wraps to the top
        {0, 100, 2, -5, 0, TRUE, 0},
        {0, 100, 98, -5, 0, FALSE, 100},
    };
    SWindow* buddy = host.Find(L"buddy");
    for (const auto& s : steps) {
        // The value goes last, after min, max, step and circle, so it is taken against this row's
        // range and not the previous row's.
        spin->SetAttribute(L"min", Int(s.min), FALSE);
        spin->SetAttribute(L"max", Int(s.max), FALSE);
        spin->SetAttribute(L"step", Int(s.step), FALSE);
        spin->SetAttribute(L"circle", Int(s.circle), FALSE);
        spin->SetAttribute(L"value", Int(s.value), FALSE);
        spin->StepValue(s.up);
        EXPECT_EQ(s.expect, spin->GetValue()) << s.value << (s.up ? " up " : " down ") << s.step;
        // Each step also rewrites the buddy's text, so a stale text here means the step did not
        // reach the buddy.
        EXPECT_STREQ(Int(s.expect), buddy->GetWindowText());
    }
}

TEST_F(SpinButtonTest, ButtonsClickedThroughTheContainer)
{
    InputHost host;
    SSpinButtonCtrl* spin = LoadSpin(host);
    ASSERT_TRUE(spin);
    SWindow* buddy = host.Find(L"buddy");
    // Built at value 3, the spin has already written the value into the buddy before any click.
    EXPECT_STREQ(L"3", buddy->GetWindowText());  // shown once when built
    SWindow* up = spin->GetUpButton();
    SWindow* down = spin->GetDownButton();
    ASSERT_TRUE(up && down);
    EXPECT_EQ(host.Find(L"btn_up"), up);
    // The buttons refuse focus, which keeps a click on them from moving focus off the buddy.
    EXPECT_FALSE(up->IsFocusable());
    EXPECT_FALSE(down->IsFocusable());

    // (108,15) lies in the up button, rows 10..29, so two clicks take 3 to 5; (108,35) lies in the
    // down button, rows 30..49.
    host.Click(108, 15);
    host.Click(108, 15);
    EXPECT_EQ(5, spin->GetValue());
    EXPECT_STREQ(L"5", buddy->GetWindowText());
    host.Click(108, 35);
    EXPECT_EQ(4, spin->GetValue());
    EXPECT_EQ(0u, host.Container().GetFocus());  // the buttons take no focus
    // The spin is 41 rows high, 10..50, and its buttons cover only 40 of them, so row 50 steps
    // nothing.
    host.Click(108, 50);                         // the row of neither button
    EXPECT_EQ(4, spin->GetValue());

    // A handler rewrites the text; the value stays a number.
    struct Percent {
        // The handler sees the new value in nValue and may replace the text; only the text written
        // to the buddy changes, while GetValue still returns the number.
        bool OnText(EventArgs& args)
        {
            EventSpinValue2String& evt = static_cast<EventSpinValue2String&>(args);
            seen = evt.nValue;
            evt.text = evt.text + L" %";
            return true;
        }
        int seen = -1;
    } percent;
    spin->GetEventSet()->SubscribeEvent(EventSpinValue2String::EventID, &Percent::OnText, &percent);
    host.Click(108, 15);
    EXPECT_EQ(5, spin->GetValue());
    EXPECT_EQ(5, percent.seen);
    EXPECT_STREQ(L"5 %", buddy->GetWindowText());
}

TEST_F(SpinButtonTest, ButtonPlacesAndSize)
{
    InputHost host;
    SSpinButtonCtrl* spin = LoadSpin(host);
    ASSERT_TRUE(spin);
    // The two buttons split the height into halves of 20 rows from the top down, leaving the
    // spin's last row, 50, to neither.
    EXPECT_EQ((RECT{100, 10, 116, 30}), spin->GetUpButton()->GetWindowRect());
    EXPECT_EQ((RECT{100, 30, 116, 50}), spin->GetDownButton()->GetWindowRect());  // row 50 uncovered

    const RECT limit = {0, 0, 50, 77};
    EXPECT_EQ(16, spin->MeasureContent(&limit).cx);  // the layout fixes width by "@16"
    host.Load(
        L"<root><spinButton name='free' pos='0,100'><window name='btn_up'/><window name='btn_down'/>"
        L"</spinButton><spinButton name='fixed' pos='0,0' width='20' height='30'/></root>");
    // 'free' is given only a position: its width comes out as 16 and its height as the limit's
    // full 77, while with no limit at all the test expects 0x7FFF.
    SWindow* free = host.Find(L"free");
    const SIZE measured = free->MeasureContent(&limit);
    EXPECT_EQ(16, measured.cx);
    EXPECT_EQ(77, measured.cy);
    EXPECT_EQ(0x7FFF, free->MeasureContent(nullptr).cy);
    // Explicit width and height attributes win over the limit passed in.
    const SIZE fixed = host.Find(L"fixed")->MeasureContent(&limit);
    EXPECT_EQ(20, fixed.cx);
    EXPECT_EQ(30, fixed.cy);
    EXPECT_EQ(16, free->GetWindowRect().right - free->GetWindowRect().left);
}

// Only btn_up is declared, yet both buttons come back null, so the spin takes its buttons as a
// pair or not at all.
TEST_F(SpinButtonTest, WithoutButtonsOrParent)
{
    InputHost host;
    SSpinButtonCtrl* spin = LoadSpin(host,
                                     L"<root><window name='buddy'/><spinButton name='spin' buddy='buddy'"
                                     L" pos='0,0,@16,@40'><window name='btn_up'/></spinButton></root>");
    ASSERT_TRUE(spin);
    EXPECT_EQ(nullptr, spin->GetUpButton());
    EXPECT_EQ(nullptr, spin->GetDownButton());
    // Built without buttons, the spin leaves the buddy's text empty, and a click on its area
    // changes nothing.
    EXPECT_STREQ(L"", host.Find(L"buddy")->GetWindowText());
    host.Click(8, 5);
    EXPECT_EQ(0, spin->GetValue());
    spin->StepValue(TRUE);  // stepping by code still works
    EXPECT_STREQ(L"1", host.Find(L"buddy")->GetWindowText());

    // Attach takes over the creation reference, so the smart pointer's release is the only one.
    SAutoRefPtr<SSpinButtonCtrl> orphan;
    orphan.Attach(new SSpinButtonCtrl);
    // With no parent there is nothing to search, so FindBuddy stays null; setting the buddy name
    // still returns S_FALSE, and the value steps as usual.
    EXPECT_EQ(S_FALSE, orphan->SetAttribute(L"buddy", L"buddy", FALSE));
    EXPECT_EQ(nullptr, orphan->FindBuddy());
    orphan->SetValue(5);
    orphan->StepValue(FALSE);
    EXPECT_EQ(4, orphan->GetValue());
}

// The buddy is found at any depth under the spin's parent, and the buttons at any depth under the
// spin; min is lowered to -10 so that the value -4 stays in range.
TEST_F(SpinButtonTest, BuddyAnywhereUnderTheParent)
{
    InputHost host;
    SSpinButtonCtrl* spin = LoadSpin(host,
                                     L"<root><window><window><window name='deep'/></window></window>"
                                     L"<spinButton name='spin' buddy='deep' min='-10' value='-4' pos='0,0,@16,@40'>"
                                     L"<window><window name='btn_up'/></window><window name='btn_down'/>"
                                     L"</spinButton></root>");
    ASSERT_TRUE(spin);
    EXPECT_STREQ(L"-4", host.Find(L"deep")->GetWindowText());
    ASSERT_TRUE(spin->GetUpButton());  // found at any depth
    spin->StepValue(TRUE);
    EXPECT_STREQ(L"-3", host.Find(L"deep")->GetWindowText());
}

// The first pass destroys the buddy from inside the text handler, yet the step still takes the
// value to 4. The second pass destroys the spin itself, args.sender, during its own event.
TEST_F(SpinButtonTest, HandlersThatDestroyTheBuddyOrTheSpin)
{
    InputHost host;
    SSpinButtonCtrl* spin = LoadSpin(host);
    ASSERT_TRUE(spin);
    struct Destroyer {
        bool OnText(EventArgs& args)
        {
            if (SWindow* victim = destroySpin ? args.sender : host->Find(L"buddy")) victim->DestroyWindow();
            return true;
        }
        InputHost* host;
        bool destroySpin;
    } destroyer{&host, false};
    spin->GetEventSet()->SubscribeEvent(EventSpinValue2String::EventID, &Destroyer::OnText, &destroyer);
    host.Click(108, 15);
    EXPECT_EQ(nullptr, host.Find(L"buddy"));
    EXPECT_EQ(4, spin->GetValue());

    // A new window named buddy is loaded so that the next step has one to write to; it still
    // receives "5" although the spin that raised the event is destroyed.
    host.Load(L"<root><window name='buddy'/></root>");
    destroyer.destroySpin = true;
    host.Click(108, 15);
    EXPECT_EQ(nullptr, host.Find(L"spin"));
    EXPECT_STREQ(L"5", host.Find(L"buddy")->GetWindowText());
}

// The up button is moved into the container before the spin is destroyed, so it lives on with no
// spin behind it.
TEST_F(SpinButtonTest, AButtonThatOutlivesTheSpinStepsNothing)
{
    InputHost host;
    SSpinButtonCtrl* spin = LoadSpin(host);
    ASSERT_TRUE(spin);
    SWindow* up = spin->GetUpButton();
    spin->RemoveChild(up);                          // the spin's reference is ours now
    ASSERT_TRUE(host.Container().InsertChild(up));  // and the container's
    spin->DestroyWindow();
    const RECT at = {200, 200, 220, 220};
    up->Move(&at);
    int commands = 0;
    struct Counter {
        bool OnCmd(EventArgs&)
        {
            ++*count;
            return false;
        }
        int* count;
    } counter{&commands};
    // The counter returns false, so handling of the command is not stopped at it.
    up->GetEventSet()->SubscribeEvent(EventCmd::EventID, &Counter::OnCmd, &counter);
    host.Click(210, 210);
    EXPECT_EQ(1, commands);
    // Exactly one subscriber, the counter, is left on the button's command event, so nothing the
    // spin attached there is left on it.
    EXPECT_EQ(1, up->GetEventSet()->GetEvent(EventCmd::EventID)->GetSubscriberCount());
}

TEST_F(SpinButtonTest, Attributes)
{
    InputHost host;
    SSpinButtonCtrl* spin = LoadSpin(host);
    ASSERT_TRUE(spin);
    EXPECT_EQ(10, spin->GetMax());
    EXPECT_EQ(0, spin->GetMin());
    EXPECT_EQ(1, spin->GetStep());
    EXPECT_TRUE(spin->IsCircle());
    EXPECT_STREQ(L"buddy", spin->GetBuddyName());
    // Attribute names match without regard to case, and max accepts hexadecimal: 0x20 becomes 32.
    // Accepted attributes return S_FALSE here.
    EXPECT_EQ(S_FALSE, spin->SetAttribute(L"MAX", L"0x20", FALSE));
    EXPECT_EQ(32, spin->GetMax());
    EXPECT_EQ(S_FALSE, spin->SetAttribute(L"value", L"7", FALSE));  // shown at once
    EXPECT_STREQ(L"7", host.Find(L"buddy")->GetWindowText());
    EXPECT_EQ(E_FAIL, spin->SetAttribute(L"value", L"0x10", FALSE));  // decimal only
    // Empty text, letters, trailing characters and a number too large for 32 bits are all refused
    // with E_FAIL, and the step keeps its earlier value of 1.
    for (const wchar_t* bad : {L"", L"abc", L"3x", L"99999999999"})
        EXPECT_EQ(E_FAIL, spin->SetAttribute(L"step", bad, FALSE)) << bad;
    EXPECT_EQ(1, spin->GetStep());
    EXPECT_EQ(7, spin->GetValue());
    // The class name is matched with exact case, and the base name "window" also matches.
    EXPECT_TRUE(spin->IsClass(L"spinButton"));
    EXPECT_TRUE(spin->IsClass(L"window"));
    EXPECT_FALSE(spin->IsClass(L"spinbutton"));
}
