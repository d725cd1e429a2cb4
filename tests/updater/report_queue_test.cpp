// The worker's reports to the window: values queued in the engine, so a
// window destroyed before it looks leaves nothing behind.
#include <gtest/gtest.h>

#include <string>

#include "OrvoClientUpdater.h"  // winsock2.h before windows.h
#include "support/CostMeter.h"

namespace {

// A real top-level window, never shown, that never reads its messages.
HWND SilentWindow()
{
    return CreateWindowExW(0, L"STATIC", L"reports", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

// An engine reports an error and its end to a window that is destroyed
// before it has taken either, and is destroyed in turn.
void ReportToVanishingWindow()
{
    OrvoClientUpdater updater;
    HWND window = SilentWindow();
    ASSERT_NE(window, nullptr);
    updater.SetDialogWindow(window);
    updater.PostError("Updater Get updater.txt fail", 10060);
    updater.PostError(std::string(1500, 'x').c_str(), 5);
    updater.PostDone();
    ASSERT_TRUE(DestroyWindow(window));
}

} // namespace

TEST(Reports, NothingIsLeftWhenTheWindowGoesBeforeItLooks)
{
    ReportToVanishingWindow();  // what the first run sets up for good (the log) is not counted
    const CostMeter meter;
    ReportToVanishingWindow();
    EXPECT_EQ(meter.Rise(), 0) << "bytes left behind by reports the window never took";
}
