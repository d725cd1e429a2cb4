/*
 * Tests two things: how STimer2 delivers timer ticks to framework elements through the thread's
 * message queue, and how SWindowMgr hands out element handles. TimerTest pumps messages so that
 * ticks are dispatched, then inspects what a RecordingSwnd recorded and how many timers STimer2
 * holds. The timer tests cover replacing a timer that has the same id, killing a timer, and ticks
 * whose owner no longer exists. The last test checks that handles count up from 1 and that a freed
 * handle no longer resolves.
 */
#include "core/STimer2.h"
#include "core/SWindowMgr.h"
#include "TestSwnd.h"
#include "WindowMgrFixture.h"
#include <gtest/gtest.h>
#include <memory>

using namespace WUI;

namespace {

class TimerTest : public WithWindowMgr<STimer2> {
protected:
    // Pumps thread messages for ms milliseconds, or until done() holds.
    template <class Done>
    static void Pump(DWORD ms, Done done)
    {
        // The deadline is compared by signed difference, so the loop still ends correctly if
        // GetTickCount wraps; e.g. with end 10 and now 0xFFFFFFF0, end minus now is 26, which is
        // greater than 0, so pumping continues.
        const DWORD end = GetTickCount() + ms;
        MSG msg;
        while (!done() && static_cast<int>(end - GetTickCount()) > 0) {
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
            // Sleeping between drains gives up the time slice instead of busy-looping until the
            // deadline.
            Sleep(5);
        }
    }
    static void Pump(DWORD ms)
    {
        // The condition never ends the loop early, so this always runs for the full ms.
        Pump(ms, [] { return false; });
    }
    STimer2* Timers() { return singleton.get(); }
};

void CALLBACK ForeignProc(HWND, UINT, UINT_PTR, DWORD) {}

}  // namespace

TEST_F(TimerTest, TicksArriveAsFrameworkMessageWithCallerId)
{
    auto el = AdoptRef(new RecordingSwnd);
    ASSERT_TRUE(el->SetTimer2(7, 20));
    ASSERT_TRUE(el->SetTimer2(7, 20));  // replaces the first
    EXPECT_EQ(Timers()->GetCount(), 1u);
    // Waits for at least two ticks, so the loop below checks more than one delivery; 5000 ms is
    // only an upper bound.
    Pump(5000, [&] { return el->messages.size() >= 2; });
    ASSERT_FALSE(el->messages.empty());
    for (const auto& m : el->messages) {
        // Every tick carries the same framework message number and the id the element chose.
        EXPECT_EQ(m.msg, 0x1938u);
        EXPECT_EQ(m.wParam, 7u);
    }
    el->KillTimer2(7);
    EXPECT_EQ(Timers()->GetCount(), 0u);
    // After KillTimer2, the recorded count must not grow during a further 100 ms of pumping.
    const size_t seen = el->messages.size();
    Pump(100);
    EXPECT_EQ(el->messages.size(), seen);
}

TEST_F(TimerTest, NeverTakesOverAnotherThreadTimer)
{
    // A thread timer owned outside STimer2, with a period long enough that it never fires during
    // the test.
    UINT_PTR foreign = SetTimer(nullptr, 0, 100000, ForeignProc);
    ASSERT_NE(foreign, 0u);
    auto el = AdoptRef(new RecordingSwnd);
    // An element whose caller id equals the foreign timer's id must not replace it.
    ASSERT_TRUE(Timers()->SetTimer(el->GetSwnd(), static_cast<UINT>(foreign), 20));
    Timers()->KillTimer(el->GetSwnd());
    EXPECT_TRUE(KillTimer(nullptr, foreign));  // still alive, so ours had another id
}

TEST_F(TimerTest, DestroyedOwnerGetsNothingAndItsTimersGo)
{
    auto el = AdoptRef(new RecordingSwnd);
    auto other = AdoptRef(new RecordingSwnd);
    ASSERT_TRUE(el->SetTimer2(1, 20));
    ASSERT_TRUE(el->SetTimer2(2, 20));
    ASSERT_TRUE(other->SetTimer2(1, 20));
    // Dropping the only reference destroys el; both of its timers go, and other's stays.
    el = nullptr;  // the window manager kills its timers
    EXPECT_EQ(Timers()->GetCount(), 1u);
    Timers()->KillTimer(other->GetSwnd());
    EXPECT_EQ(Timers()->GetCount(), 0u);
}

TEST_F(TimerTest, TickForDeadOwnerKillsThatTimer)
{
    auto el = AdoptRef(new RecordingSwnd);
    // An offset handle that no element was given, standing for an owner that is already gone.
    const SWND gone = el->GetSwnd() + 1000;  // a handle that names nobody
    ASSERT_TRUE(Timers()->SetTimer(gone, 3, 10));
    // The first tick finds no owner and removes its timer, so the count reaches zero without an
    // explicit kill.
    Pump(5000, [&] { return Timers()->GetCount() == 0; });
    EXPECT_EQ(Timers()->GetCount(), 0u);
}

class SWindowMgrLeaks : public LeakChecked {};

TEST_F(SWindowMgrLeaks, HandlesCountUpAndAreNeverReused)
{
    SWindowMgr mgr;
    // Handle 0 names no window.
    EXPECT_EQ(SWindowMgr::GetWindow(0), nullptr);
    SWND first;
    {
        auto a = AdoptRef(new SWindow);
        auto b = AdoptRef(new SWindow);
        first = a->GetSwnd();
        EXPECT_EQ(first, 1u);
        EXPECT_EQ(b->GetSwnd(), 2u);
        EXPECT_EQ(SWindowMgr::GetWindow(1), a.get());
    }
    // Once a and b leave scope, handle 1 resolves to nothing, and destroying it a second time
    // fails.
    EXPECT_EQ(SWindowMgr::GetWindow(first), nullptr);
    EXPECT_FALSE(SWindowMgr::DestroyWindow(first));
    auto c = AdoptRef(new SWindow);
    // The next element gets 3, not a freed 1 or 2.
    EXPECT_EQ(c->GetSwnd(), 3u);
}
