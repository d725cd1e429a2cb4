// Check boxes and radio boxes: the "checked" attribute, toggling by mouse and
// keyboard, radio groups, and the box with its text.
#include "support/LeakCheck.h"
#include "common/ControlHost.h"
#include "controls/ControlAttr.h"
#include "controls/SCheckBox.h"
#include "render/SSkinPool.h"

#include <string>

using namespace WUI;
using namespace ctltest;

namespace {

// Event IDs that TakeHostEvents counts at the host; kStateChanged is also the event DestroyOnEvent
// watches in the destroy test.
const int kCommand = 10000, kStateChanged = 8106;
// Eight distinct opaque colours that differ only in the red channel, one per frame of the box8
// strip skin, so a sampled pixel tells which box state was drawn.
const DWORD kColors[8] = {0xFF100000, 0xFF200000, 0xFF300000, 0xFF400000,
                          0xFF500000, 0xFF600000, 0xFF700000, 0xFF800000};
const DWORD kMagenta = 0xFFFF00FF;

// Counts the changes of the checked bit an element reports.
struct CheckLog {
    // Counts a change only when the checked bit differs between the old and new state (the XOR),
    // so hover, push or disable changes alone leave the count alone.
    bool OnState(EventArgs& args)
    {
        auto& e = static_cast<EventSwndStateChanged&>(args);
        if ((e.dwOldState ^ e.dwNewState) & WndState_Check) ++changes;
        return false;
    }
    void Watch(SWindow* element)
    {
        // The subscription holds this log's address, so the log must outlive any state event the
        // element fires.
        element->GetEventSet()->SubscribeEvent(EventSwndStateChanged::EventID, &CheckLog::OnState, this);
    }
    int changes = 0;
};

// State events that reach the host while the layout loads.
int StateEventsOfLoading(const wchar_t* xml)
{
    ControlHost host;
    // Drains events already pending so the count returned below covers only those fired by Load.
    host.TakeHostEvents(kStateChanged);
    host.Load(xml);
    return host.TakeHostEvents(kStateChanged);
}

}  // namespace

class CheckRadioTest : public LeakChecked {};

// Only the exact value "0" leaves a box unchecked.
TEST_F(CheckRadioTest, CheckedTable)
{
    const struct {
        const wchar_t* value;
        bool checked;
    } cases[] = {
        {L"0", false},  {L"1", true},  {L"false", true}, {L"no", true},   {L"", true},
        {L"0x0", true}, {L" 0", true}, {L"00", true},    {L"true", true},
    };
    for (const wchar_t* tag : {L"check", L"radio"}) {
        for (const auto& c : cases) {
            ControlHost host;
            // For example, the radio case with "0x0" builds <root><radio name='b'
            // checked='0x0'/></root>, each case in a fresh host.
            std::wstring xml = std::wstring(L"<root><") + tag + L" name='b' checked='" + c.value + L"'/></root>";
            host.Load(xml.c_str());
            SWindow* box = host.Find(L"b");
            ASSERT_NE(nullptr, box) << tag;
            // IsChecked returns a BOOL, so it is compared as "not FALSE" to let any non-zero value
            // count as checked.
            EXPECT_EQ(c.checked, box->IsChecked() != FALSE) << tag << " '" << c.value << "'";
        }
    }
}

// A radio box checked by its layout tells no one; a check box tells the host.
TEST_F(CheckRadioTest, ALayoutCheckingARadioBoxFiresNoStateEvent)
{
    // A difference of exactly one means checked='1' on a check box sends one extra state event
    // over an unchecked one, while on a radio box it sends none beyond the unchecked baseline.
    EXPECT_EQ(StateEventsOfLoading(L"<root><check checked='1'/></root>"),
              StateEventsOfLoading(L"<root><check/></root>") + 1);
    EXPECT_EQ(StateEventsOfLoading(L"<root><radio checked='1'/></root>"),
              StateEventsOfLoading(L"<root><radio/></root>"));
}

TEST_F(CheckRadioTest, AClickTogglesACheckBox)
{
    ControlHost host;
    host.Load(L"<root><check name='c' pos='10,10,@100,@20'>Run now</check></root>");
    SWindow* c = host.Find(L"c");
    // Discards pending commands so each later count reflects only the last action.
    host.TakeHostEvents(kCommand);
    host.Click(20, 20);
    EXPECT_TRUE(c->IsChecked());
    EXPECT_EQ(1, host.TakeHostEvents(kCommand));
    // 60,20 is still inside the box's rect of 10..110 by 10..30, over its text, so a click on the
    // label toggles as well.
    host.Click(60, 20);
    EXPECT_FALSE(c->IsChecked());
    EXPECT_EQ(1, host.TakeHostEvents(kCommand));
    // Released outside: no change, no command.
    host.Host().Mouse(WM_LBUTTONDOWN, 20, 20);
    // The release at 300,200 lies outside the 100 by 20 rect, so the press is abandoned.
    host.Host().Mouse(WM_LBUTTONUP, 300, 200);
    EXPECT_FALSE(c->IsChecked());
    EXPECT_EQ(0, host.TakeHostEvents(kCommand));
    // A double click toggles twice.
    host.Host().Mouse(WM_LBUTTONDOWN, 20, 20);
    host.Host().Mouse(WM_LBUTTONUP, 20, 20);
    // Down, up, double click, up gives two toggles: unchecked to checked and back to unchecked,
    // with one command each.
    host.Host().Mouse(WM_LBUTTONDBLCLK, 20, 20);
    host.Host().Mouse(WM_LBUTTONUP, 20, 20);
    EXPECT_FALSE(c->IsChecked());
    EXPECT_EQ(2, host.TakeHostEvents(kCommand));
}

TEST_F(CheckRadioTest, SpaceTogglesOncePerPress)
{
    ControlHost host;
    host.Load(L"<root><check name='c' pos='10,10,@100,@20'>Run now</check></root>");
    SWindow* c = host.Find(L"c");
    c->SetFocus();
    host.TakeHostEvents(kCommand);
    host.Key(VK_SPACE);
    EXPECT_TRUE(c->IsChecked());
    EXPECT_EQ(1, host.TakeHostEvents(kCommand));
    // Bit 30 of a WM_KEYDOWN lParam marks the key as already down, which is how an auto-repeat
    // arrives.
    const LPARAM repeat = 1 << 30;
    host.Host().Send(WM_KEYDOWN, VK_SPACE, repeat);
    EXPECT_TRUE(c->IsChecked()) << "a held key's repeats change nothing";
    EXPECT_EQ(0, host.TakeHostEvents(kCommand));
    BOOL handled = TRUE;
    // handled starts TRUE so the check proves Key cleared it: Return is not taken by a check box.
    host.Key(VK_RETURN, false, &handled);
    EXPECT_FALSE(handled);
    EXPECT_TRUE(c->IsChecked());
}

// A handler of the check's change that destroys the box, by click or by
// Space: the box that went fires no command.
TEST_F(CheckRadioTest, ACheckBoxDestroyedByItsChangeFiresNoCommand)
{
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Space" : "click");
        ControlHost host;
        host.Load(L"<root><check name='c' pos='10,10,@100,@20'>Run now</check></root>");
        SWindow* c = host.Find(L"c");
        c->SetFocus();
        // For a click the press is sent before the watch exists, so only the release's state
        // change can set off the destruction.
        if (!byKey) host.Host().Mouse(WM_LBUTTONDOWN, 20, 20);
        // The watch destroys c when the state event fires; the checks below expect it gone with
        // nothing counted after.
        DestroyOnEvent watch(c, kStateChanged);
        if (byKey) host.Key(VK_SPACE);
        else host.Host().Mouse(WM_LBUTTONUP, 20, 20);
        EXPECT_TRUE(watch.gone);
        EXPECT_EQ(0, watch.after);
        EXPECT_EQ(nullptr, host.Find(L"c"));
    }
}

TEST_F(CheckRadioTest, ARadioGroupHasOneCheckedMember)
{
    ControlHost host;
    host.Load(
        L"<root><window name='g1' pos='0,0,@200,@100'>"
        L"  <radio name='r1' pos='0,0,@100,@20' checked='1'>One</radio>"
        L"  <radio name='r2' pos='0,30,@100,@20'>Two</radio>"
        L"  <radio name='r3' pos='0,60,@100,@20'>Three</radio></window>"
        L"<window name='g2' pos='200,0,@200,@100'>"
        L"  <radio name='s1' pos='0,0,@100,@20' checked='1'>A</radio>"
        L"  <radio name='s2' pos='0,30,@100,@20' checked='1'>B</radio></window></root>");
    SWindow *r1 = host.Find(L"r1"), *r2 = host.Find(L"r2"), *r3 = host.Find(L"r3");
    // Both s1 and s2 carry checked='1'; the later one keeps the check and s1 ends unchecked.
    EXPECT_EQ(host.Find(L"s2"), host.Find(L"g2")->GetCheckedChildInGroup()) << "the later of two in a layout";
    EXPECT_FALSE(host.Find(L"s1")->IsChecked());
    CheckLog log1, log2;
    log1.Watch(r1);
    log2.Watch(r2);
    // 10,40 falls on r2, which spans 30..50 in g1 at the origin.
    host.Click(10, 40);
    EXPECT_TRUE(r2->IsChecked());
    EXPECT_FALSE(r1->IsChecked());
    EXPECT_EQ(1, log2.changes);
    // r1 lost its check to the click, yet its log saw no change of the checked bit.
    EXPECT_EQ(0, log1.changes) << "the member unchecked for the group tells no one";
    EXPECT_EQ(r2, host.Find(L"g1")->GetCheckedChildInGroup());
    EXPECT_EQ(host.Find(L"s2"), host.Find(L"g2")->GetCheckedChildInGroup()) << "another parent, another group";
    // An arrow key moves the focus, and the check with it, within the group.
    host.Key(VK_DOWN);
    EXPECT_EQ(r3->GetSwnd(), host.Container().GetFocus());
    EXPECT_TRUE(r3->IsChecked());
    EXPECT_FALSE(r2->IsChecked());
    host.Key(VK_DOWN);
    // From r3, the last member, Down wraps round to r1.
    EXPECT_TRUE(r1->IsChecked()) << "round to the first";
    // Checking by code keeps the rule too.
    r3->SetCheck(TRUE);
    EXPECT_FALSE(r1->IsChecked());
    EXPECT_EQ(r3, host.Find(L"g1")->GetCheckedChildInGroup());
}

TEST_F(CheckRadioTest, TheBoxSitsLeftOfTheText)
{
    ControlHost host;
    // Eight 16 by 16 frames; the frame index drawn is the value GetBoxState reports.
    host.AddStripSkin(L"box8",
                      {kColors[0], kColors[1], kColors[2], kColors[3], kColors[4], kColors[5], kColors[6], kColors[7]},
                      16, 16);
    host.Load(
        L"<root><check name='c' pos='0,0,@100,@30' skin='box8' font='size:14'>Label</check>"
        L"<check name='m' pos='0,40' skin='box8' font='size:14'>Label</check>"
        L"<radio name='r' pos='0,80' skin='box8' font='size:40'>Big</radio></root>");
    auto* c = host.Get<SCheckBox>(L"c");
    const RECT box = c->GetBoxRect();
    EXPECT_EQ(0, box.left);
    // The 16-high box in a 30-high control: (30 - 16) / 2 = 7.
    EXPECT_EQ(7, box.top) << "centred in the height";
    EXPECT_EQ(16, box.right - box.left);
    EXPECT_EQ(16, box.bottom - box.top);
    RECT text;
    c->GetTextRect(text);
    EXPECT_EQ(20, text.left) << "the box and a gap of 4";
    // Measured: the text widened by box and gap, at least as high as the box.
    const RECT m = host.Find(L"m")->GetWindowRect();
    const RECT r = host.Find(L"r")->GetWindowRect();
    host.Paint();
    EXPECT_GT(host.Inked(RECT{20, 0, 100, 30}), 0) << "the text beside the box";
    EXPECT_GE(m.bottom - m.top, 16);
    EXPECT_GT(r.bottom - r.top, 16) << "a taller text";
    EXPECT_GT(m.right - m.left, 20);
    // The 10-pixel strip just past m's measured right edge must be blank.
    EXPECT_EQ(0, host.Inked(RECT{m.right, m.top, m.right + 10, m.bottom})) << "nothing past the measured width";
}

TEST_F(CheckRadioTest, EachStateDrawsItsBoxState)
{
    ControlHost host;
    host.AddStripSkin(L"box8",
                      {kColors[0], kColors[1], kColors[2], kColors[3], kColors[4], kColors[5], kColors[6], kColors[7]},
                      16, 16);
    host.AddStripSkin(L"ring", {kMagenta}, 16, 16);
    host.Load(L"<root><check name='c' pos='0,0,@100,@16' skin='box8' focusSkin='ring'/></root>");
    auto* c = host.Get<SCheckBox>(L"c");
    const struct {
        DWORD state;
        DWORD box;
    } cases[] = {
        {0, 0},
        {WndState_Hover, 1},
        {WndState_Hover | WndState_PushDown, 2},
        {WndState_Disable | WndState_Hover, 3},
        {WndState_Check, 4},
        {WndState_Check | WndState_Hover, 5},
        {WndState_Check | WndState_PushDown, 6},
        {WndState_Check | WndState_Disable, 7},
    };
    for (const auto& cs : cases) {
        // Sets exactly the bits of cs.state and clears the rest of the low five (0x1F); for
        // Check|Hover, PushDown and Disable are cleared. Disable|Hover giving frame 3 shows
        // disable outranks hover.
        c->ModifyState(cs.state, ~cs.state & 0x1F);
        EXPECT_EQ(cs.box, c->GetBoxState()) << cs.state;
        host.Paint();
        EXPECT_EQ(kColors[cs.box], host.Px(8, 8)) << cs.state;
    }
    // Clears all five state bits so the box would draw frame 0 if the focus skin were not drawn
    // over it.
    c->ModifyState(0, 0x1F);
    c->SetFocus();
    host.Paint();
    EXPECT_EQ(kMagenta, host.Px(8, 8)) << "the focus skin over the box";
}

TEST_F(CheckRadioTest, BoxesStartWithTheBuiltInSkins)
{
    ControlHost host;
    // 'n' names a skin that is not in the pool.
    host.Load(L"<root><check name='c'/><radio name='r'/><check name='n' skin='nosuch'/></root>");
    auto* c = host.Get<SCheckBox>(L"c");
    auto* r = host.Get<SRadioBox>(L"r");
    EXPECT_EQ(BuiltinSkin(kSkinSysCheckbox), c->GetSkin());
    EXPECT_EQ(BuiltinSkin(kSkinSysFocusCheckbox), c->GetFocusSkin());
    EXPECT_EQ(BuiltinSkin(kSkinSysRadio), r->GetSkin());
    EXPECT_EQ(BuiltinSkin(kSkinSysFocusRadio), r->GetFocusSkin());
    EXPECT_NE(nullptr, c->GetSkin());
    EXPECT_TRUE(c->IsFocusable());
    // The check box reports dialog code 8, as the button does, and the radio box 0.
    EXPECT_EQ(8u, c->GetDlgCode());
    EXPECT_EQ(0u, r->GetDlgCode());
    // A skin name that names nothing leaves no box, and painting copes.
    auto* n = host.Get<SCheckBox>(L"n");
    EXPECT_EQ(nullptr, n->GetSkin());
    host.Paint();
    RECT text;
    n->GetTextRect(text);
    // Without a box the text starts after only the gap of 4.
    EXPECT_EQ(n->GetClientRect().left + 4, text.left);
}
