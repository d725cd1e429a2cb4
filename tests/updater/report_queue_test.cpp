// The worker's reports to the window: values queued in the engine, so a
// window destroyed before it looks leaves nothing behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OrvoClientUpdater.h"  // winsock2.h before windows.h
#include "support/CostMeter.h"
#include "support/MessageRecorder.h"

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

}  // namespace

TEST(Reports, NothingIsLeftWhenTheWindowGoesBeforeItLooks)
{
    ReportToVanishingWindow();  // what the first run sets up for good (the log) is not counted
    const CostMeter meter;
    ReportToVanishingWindow();
    EXPECT_EQ(meter.Rise(), 0) << "bytes left behind by reports the window never took";
}

TEST(Reports, EachTakenOnceInOrderWithItsTextWhole)
{
    OrvoClientUpdater updater;
    MessageRecorder window(kMsgReports, kMsgReportsReady);
    updater.SetDialogWindow(window.Handle());
    // Code page texts go as they are (here 1252 and GBK bytes); a text past
    // the bound is cut there.
    const std::string longText(1500, 'x');
    const struct {
        const char* text;
        int code;
        std::string taken;
    } errors[] = {
        {"Caf\xE9 ouvert", 5, "Caf\xE9 ouvert"},
        {"\xC8\xFC\xBC\xBE.dat", 404, "\xC8\xFC\xBC\xBE.dat"},
        {"", 0, ""},
        {longText.c_str(), 10060, longText.substr(0, kErrorMaxBytes)},
    };
    for (const auto& e : errors) updater.PostError(e.text, e.code);
    updater.PostDone();
    window.PumpFor(0);
    EXPECT_EQ(window.Count(kMsgReportsReady), 1u) << "told once for the whole burst";

    Report report;
    for (const auto& e : errors) {
        ASSERT_TRUE(updater.Reports().TakeOne(report)) << e.code;
        EXPECT_EQ(report.kind, Report::kError);
        EXPECT_EQ(report.text, e.taken);
        EXPECT_EQ(report.code, e.code);
    }
    ASSERT_TRUE(updater.Reports().TakeOne(report));
    EXPECT_EQ(report.kind, Report::kDone);
    EXPECT_FALSE(updater.Reports().TakeOne(report)) << "taken twice";

    // Emptied, the queue tells the window of the next report again.
    updater.PostError("again", 1);
    window.PumpFor(0);
    EXPECT_EQ(window.Count(kMsgReportsReady), 2u);
    ASSERT_TRUE(updater.Reports().TakeOne(report));
    EXPECT_EQ(report.text, "again");
}

TEST(Reports, KeptForAWindowThatWasNotTold)
{
    // No window yet, then one whose post fails: the reports wait, and the
    // first report once a window can be told announces them all.
    OrvoClientUpdater updater;
    updater.PostError("before the window", 1);
    HWND gone = SilentWindow();
    ASSERT_NE(gone, nullptr);
    ASSERT_TRUE(DestroyWindow(gone));
    updater.SetDialogWindow(gone);
    updater.PostError("to a window gone", 2);
    MessageRecorder window(kMsgReports, kMsgReportsReady);
    updater.SetDialogWindow(window.Handle());
    updater.PostDone();
    window.PumpFor(0);
    EXPECT_EQ(window.Count(kMsgReportsReady), 1u);
    Report report;
    std::vector<std::string> taken;
    while (updater.Reports().TakeOne(report)) taken.push_back(report.kind == Report::kDone ? "done" : report.text);
    EXPECT_EQ(taken, (std::vector<std::string>{"before the window", "to a window gone", "done"}));
}
