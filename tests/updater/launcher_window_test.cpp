// The launcher's window in this process, on the launcher's own resources:
// what it shows for each message of the worker, its translations, and whole
// updates against the loopback server up to the start of a stand-in client.
#include "LauncherTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "CMainDlg.h"
#include "FileHolder.h"
#include "controls/SProgress.h"
#include "ClientLaunch.h"
#include "DailyLog.h"
#include "LauncherFolders.h"
#include "ProgressText.h"
#include "TestRelease.h"
#include "host/HostTestSupport.h"
#include "base/WinHandles.h"

using WUI::SStringW;

namespace {

std::wstring TextOf(WUI::SHostWnd& host, LPCWSTR name);

// The client's start is recorded here instead of ending the process, and so
// is every look at the worker's board, with the speed shown after it.
class TestDlg : public CMainDlg {
public:
    // commandLine: what the launcher would have been started with; null for
    // this process's own.
    explicit TestDlg(OrvoClientUpdater& updater, const wchar_t* commandLine = nullptr)
        : CMainDlg(updater, ParseLauncherOptions(commandLine ? commandLine : GetCommandLineW()))
    {}
    std::wstring startedIn;
    int starts = 0;
    struct Report {
        DWORD tick;                      // when the board was taken
        ProgressBoard::Figures figures;  // what it held
        std::wstring speed;              // "txt_speed" once they were shown
    };
    std::vector<Report> reports;
    int workerMessages = 0;  // of every kind the worker posts

    BOOL ProcessWindowMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId) override
    {
        workerMessages += msg == kMsgReports || msg == kMsgReportsReady;
        const size_t looked = reports.size();
        const BOOL handled = CMainDlg::ProcessWindowMessage(hWnd, msg, wParam, lParam, result, mapId);
        if (reports.size() > looked) reports.back().speed = TextOf(*this, L"txt_speed");
        return handled;
    }

    // The road to administrator rights without the system: whether this
    // launcher has them, and what starting its copy does.
    bool elevated = true;
    DWORD copyResult = 0;            // non-zero: the start fails with it
    std::function<void()> copyDoes;  // what the copy does before it ends
    int copies = 0;
    int copyEnds = 0;

protected:
    void OnClientStarted(const std::wstring& folder) override
    {
        startedIn = folder;
        ++starts;
    }
    bool RunsElevated() const override { return elevated; }
    DWORD StartElevatedCopy() override
    {
        ++copies;
        if (copyResult) return copyResult;
        if (copyDoes) copyDoes();
        PostMessageW(m_hWnd, kMsgCopyEnded, 0, 0);
        return 0;
    }
    void EndElevatedCopy() override { ++copyEnds; }
    ProgressBoard::Figures TakeFigures() override
    {
        reports.push_back({GetTickCount(), CMainDlg::TakeFigures(), {}});
        return reports.back().figures;
    }
};

std::wstring TextOf(WUI::SHostWnd& host, LPCWSTR name)
{
    WUI::SWindow* element = host.FindChildByName(name);
    return element ? std::wstring(element->GetWindowText().c_str()) : L"<missing>";
}

const std::string kByteOrderMark = "\xEF\xBB\xBF";

// What the worker posts of a text the server sent: at most bound bytes.
struct ServerTextCase {
    const char* what;
    std::string sent;
    std::wstring shown;
    std::string client;  // the client a version text names (UTF-8); empty: not checked
};

// Reports every notice and version case to dlg and checks what it shows.
void ShowServerTexts(TestDlg& dlg, OrvoClientUpdater& updater, const std::vector<ServerTextCase>& notices,
                     const std::vector<ServerTextCase>& versions);

// Queues a report in updater's engine as its worker does and tells dlg at
// once, so that what it shows can be read back.
void Tell(TestDlg& dlg, OrvoClientUpdater& updater, Report::Kind kind, const std::string& text, int code = 0)
{
    updater.Reports().Push({kind, text, code});
    ::SendMessageW(dlg.m_hWnd, kMsgReportsReady, 0, 0);
}

void ShowServerTexts(TestDlg& dlg, OrvoClientUpdater& updater, const std::vector<ServerTextCase>& notices,
                     const std::vector<ServerTextCase>& versions)
{
    WUI::SWindow* notice = dlg.FindChildByName(L"txt_notice");
    ASSERT_NE(notice, nullptr);
    for (const ServerTextCase& c : notices) {
        ASSERT_LE(c.sent.size(), size_t(kNoticeMaxBytes)) << c.what;
        Tell(dlg, updater, Report::kNotice, c.sent);
        const std::wstring shown = notice->GetWindowText().c_str();
        EXPECT_EQ(shown.size(), c.shown.size()) << c.what;
        EXPECT_TRUE(shown == c.shown) << c.what << ": "
                                      << Utf8Of(shown.substr(shown.size() > 40 ? shown.size() - 40 : 0));
    }
    for (const ServerTextCase& c : versions) {
        Tell(dlg, updater, Report::kVersion, c.sent);
        EXPECT_EQ(TextOf(dlg, L"current_version"), c.shown) << c.what;
        EXPECT_EQ(Utf8Of(dlg.ClientName()), c.client) << c.what;
    }
}

// Creates the window as the launcher does (initialised when asked), shown
// without activation beside the other tests' windows.
bool Open(TestDlg& dlg, bool initialise)
{
    if (!dlg.Create(nullptr)) return false;
    if (initialise) ::SendMessageW(dlg.m_hWnd, WM_INITDIALOG, 0, 0);
    // Wholly on the 1280 x 1024 screen, clear of its top-left corner.
    SetWindowPos(dlg.m_hWnd, nullptr, 480, 420, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const int before = dlg.GetPaintCount();
    dlg.ShowWindow(SW_SHOWNOACTIVATE);
    return hosttest::WaitPainted(dlg, before);
}

std::wstring CommandLineFor(const TestRelease& release, const std::wstring& folder)
{
    return L"OrvoMain.exe --appPath \"" + folder + L"\" --updateUrl " + WideOf(release.Url("updater.ini"));
}

// One whole update in this process: the window and its engine.
struct LauncherRun {
    std::wstring folder;
    OrvoClientUpdater updater;
    std::unique_ptr<TestDlg> dlg;

    // The install folder is release's, or the folder below it named sub.
    explicit LauncherRun(const TestRelease& release, const std::wstring& sub = L"")
        : folder(FullPathOf(WideOf(release.InstallDir()) + (sub.empty() ? L"" : L"\\" + sub))),
          dlg(new TestDlg(updater, CommandLineFor(release, folder).c_str()))
    {
        MakeFoldersWide(folder);
    }
    ~LauncherRun()
    {
        if (dlg->m_hWnd) dlg->DestroyWindow();
    }
    // Until the client started or the worker ended and its messages were shown.
    void Finish()
    {
        hosttest::PumpUntil([&] { return dlg->starts > 0 || updater.WaitForWorker(0); }, 60000);
        hosttest::Pump(300);
    }
};

TEST(LauncherFigures, PercentSpeedAndTheSpeedClock)
{
    // KB figures past the int edge come from files past 2 TiB; the largest a
    // body the client accepts can have is 8 EiB / 1024.
    const long long kIntMax = INT_MAX, kMaxKB = LLONG_MAX / 1024;
    const struct {
        long long total, received;
        int percent;
    } percents[] = {
        {0, 0, 1},
        {0, 77, 1},
        {200, 0, 1},
        {200, 50, 26},
        {200, 199, 100},
        {200, 200, 100},
        {3, 1, 34},
        {100, 98, 99},
        {100, 99, 100},
        {2000000000, 1999999999, 100},
        {300, 600, 100},
        {kIntMax + 1, kIntMax, 100},
        {kIntMax * 4, kIntMax, 26},
        {(kIntMax + 1) * 2, kIntMax + 1, 51},
        {(kIntMax + 1) * 3, kIntMax + 1, 34},
        {kMaxKB, kMaxKB / 2, 50},
        {kMaxKB, kMaxKB - 1, 100},
        {LLONG_MAX, LLONG_MAX / 2, 50},
        {LLONG_MAX, LLONG_MAX / 4, 25},
        {LLONG_MAX, LLONG_MAX - 1, 100},
    };
    for (const auto& c : percents)
        EXPECT_EQ(ProgressPercent(c.total, c.received), c.percent) << c.received << " of " << c.total;

    const struct {
        long long received;
        DWORD ms;
        long long speed;
    } speeds[] = {
        {500, 1000, 500},
        {500, 0, 0},
        {3000000, 1000, 3000000},
        {0, 500, 0},
        {kIntMax, 1000, kIntMax},
        {kIntMax + 1, 1000, kIntMax + 1},
        {kIntMax, 999, 2149633280},
        {kIntMax * 3, 1, kIntMax * 3000},
        {kMaxKB, 1, kMaxKB * 1000},
        {LLONG_MAX, 1000, LLONG_MAX},
        {LLONG_MAX, 1, LLONG_MAX},  // saturated
        {LLONG_MAX - 1, 0xFFFFFFFF, 2147483648499},
    };
    for (const auto& c : speeds) EXPECT_EQ(SpeedKBps(c.received, c.ms), c.speed) << c.received << " in " << c.ms;

    // The bar's range is an int: larger figures are divided alike.
    const struct {
        long long total, received;
        int range, value;
    } bars[] = {
        {0, 0, 100, 100},
        {0, 5, 100, 100},
        {200, 50, 200, 50},
        {200, 300, 200, 200},
        {200, -1, 200, 0},
        {kIntMax, kIntMax - 1, INT_MAX, INT_MAX - 1},
        {kIntMax + 1, kIntMax, 1 << 30, (1 << 30) - 1},
        {(kIntMax + 1) * 3, kIntMax + 1, 3 << 29, 1 << 29},
    };
    for (const auto& c : bars) {
        const ProgressBarFigures shown = BarFigures(c.total, c.received);
        EXPECT_EQ(shown.range, c.range) << c.received << " of " << c.total;
        EXPECT_EQ(shown.value, c.value) << c.received << " of " << c.total;
    }
    // The largest: the bar keeps most of its int range, and its halves.
    for (const long long total : {kMaxKB, LLONG_MAX}) {
        for (const long long received : {0LL, total / 2, total}) {
            const ProgressBarFigures shown = BarFigures(total, received);
            EXPECT_GT(shown.range, INT_MAX / 2) << total;
            const long long expected = received == 0 ? 0 : received == total ? shown.range : shown.range / 2;
            EXPECT_LE(std::abs(shown.value - expected), 1) << received << " of " << total;
        }
    }

    // The first look shows the speed; later ones once 500 ms have passed.
    SpeedClock clock;
    const struct {
        DWORD now;
        bool due;
    } looks[] = {
        {10000, true}, {10400, false}, {10499, false}, {10500, true}, {10999, false}, {11000, true}, {20000, true},
    };
    for (const auto& c : looks) EXPECT_EQ(clock.Due(c.now), c.due) << c.now;
}

TEST(LauncherFigures, VersionTextsAndClientNames)
{
    const std::wstring name255(251, L'n'), name256(252, L'n');
    const struct {
        const wchar_t* text;
        bool accepted, namesClient;
        std::wstring client, shown;
    } versions[] = {
        {L"Client.exe:1.2.3\r\n", true, true, L"Client.exe", L"1.2.3"},
        {L"1.2.3", true, false, L"", L"1.2.3"},
        {L"Client.exe:", true, true, L"Client.exe", L"Client.exe:"},
        {L"a:b:2.0", true, true, L"a:b", L"2.0"},
        {L"", true, false, L"", L""},
    };
    for (const auto& c : versions) {
        VersionText v = ParseVersionText(c.text);
        EXPECT_EQ(v.accepted, c.accepted) << Utf8Of(c.text);
        EXPECT_EQ(v.namesClient, c.namesClient) << Utf8Of(c.text);
        EXPECT_EQ(v.clientName, c.client) << Utf8Of(c.text);
        EXPECT_EQ(v.shown, c.shown) << Utf8Of(c.text);
    }
    EXPECT_TRUE(ParseVersionText((name255 + L".exe:1").c_str()).accepted);
    EXPECT_FALSE(ParseVersionText((name256 + L".exe:1").c_str()).accepted);  // 256 characters
    EXPECT_FALSE(ParseVersionText((L"C.exe:" + std::wstring(256, L'9')).c_str()).accepted);
    EXPECT_FALSE(ParseVersionText(std::wstring(256, L'9').c_str()).accepted);
    EXPECT_TRUE(ParseVersionText(nullptr).accepted);

    const struct {
        const wchar_t* name;
        bool ok;
    } names[] = {
        {L"Client.exe", true},
        {L"", false},
        {L"..\\Client.exe", false},
        {L"bin\\Client.exe", false},
        {L"bin/Client.exe", false},
        {L"C:Client.exe", false},
        {L"a..exe", false},
        {L"orvomain.EXE", false},
        {L"OrvoMain.exe", false},
        {L"OrvoMain2.exe", true},
        // Windows drops trailing dots and blanks: these are the launcher too.
        {L"OrvoMain.exe.", false},
        {L"OrvoMain.exe ", false},
        {L"orvomain.exe. .", false},
        {L"Client.exe.", false},
    };
    for (const auto& c : names) EXPECT_EQ(IsAcceptableClientName(c.name, L"OrvoMain.exe"), c.ok) << Utf8Of(c.name);
    EXPECT_TRUE(IsAcceptableClientName(std::wstring(255, L'x'), L"OrvoMain.exe"));
    EXPECT_FALSE(IsAcceptableClientName(std::wstring(256, L'x'), L"OrvoMain.exe"));
    EXPECT_EQ(LauncherFileName(), L"launcher_window_test.exe");
}

TEST(LauncherWindow, ShowsWhatTheWorkerPostsInChinese)
{
    LauncherApp app;
    ASSERT_TRUE(app.Translated());
    OrvoClientUpdater updater;
    TestDlg dlg(updater);
    ASSERT_TRUE(Open(dlg, false));
    RECT rc;
    GetWindowRect(dlg.m_hWnd, &rc);
    EXPECT_EQ(rc.right - rc.left, 719);
    EXPECT_EQ(rc.bottom - rc.top, 418);
    EXPECT_TRUE(GetWindowLongW(dlg.m_hWnd, GWL_EXSTYLE) & WS_EX_LAYERED);
    // Every initial text of the layout is a key, translated.
    EXPECT_EQ(TextOf(dlg, L"server_status"), L"正在更新……");
    EXPECT_EQ(TextOf(dlg, L"current_version"), L"当前版本");
    EXPECT_EQ(TextOf(dlg, L"txt_number"), L"1/1");
    EXPECT_EQ(TextOf(dlg, L"txt_progress"), L"0%");

    HWND w = dlg.m_hWnd;
    // What the worker puts on its board is shown within one repaint period.
    updater.SetDialogWindow(w);
    ProgressBoard& board = updater.Board();
    board.StartLine(3, 7, "bin/game.dll", GetTickCount());
    EXPECT_TRUE(hosttest::PumpUntil(
        [&] { return TextOf(dlg, L"txt_speed") == L"bin/game.dll" && TextOf(dlg, L"txt_number") == L"3/7"; }, 1000));
    board.SetCounter(4, 7);
    EXPECT_TRUE(hosttest::PumpUntil([&] { return TextOf(dlg, L"txt_number") == L"4/7"; }, 1000));
    Tell(dlg, updater, Report::kVersion, "Client.exe:2.0.1\r\n");
    EXPECT_EQ(TextOf(dlg, L"current_version"), L"2.0.1");
    EXPECT_EQ(dlg.ClientName(), L"Client.exe");
    Tell(dlg, updater, Report::kVersion, "2.0.2");  // no name: the client stays
    EXPECT_EQ(TextOf(dlg, L"current_version"), L"2.0.2");
    EXPECT_EQ(dlg.ClientName(), L"Client.exe");

    // Percentages, each shown by the time the throttle lets it through; the
    // speed over the time since the attempt's first report of nothing yet.
    // A file of 3 TiB: its KB pass the int edge, the bar shows them halved.
    const struct {
        long long total, received;
        const wchar_t* text;
        int rangeMax, value;
    } progress[] = {
        {200, 50, L"26%", 200, 50}, {200, 199, L"100%", 200, 199},
        {0, 0, L"1%", 100, 100},    {3LL << 30, 1LL << 30, L"34%", 3 << 29, 1 << 29},
        {4000, 0, L"1%", 4000, 0},  {4000, 1200, L"31%", 4000, 1200},
    };
    DWORD fileStart = 0, lastSent = 0;
    for (const auto& c : progress) {
        if (c.received == 1200) Sleep(600);  // a speed worth showing: 1200 KB in about 0.6 s
        lastSent = GetTickCount();
        if (c.received != 1200) fileStart = lastSent;
        board.SetProgress(c.total, c.received, lastSent);
        auto* bar = WUI::sobj_cast<WUI::SProgress>(dlg.FindChildByName(L"progress"));
        ASSERT_NE(bar, nullptr);
        int lo = -1, hi = -1;
        EXPECT_TRUE(hosttest::PumpUntil(
            [&] {
                bar->GetRange(&lo, &hi);
                return TextOf(dlg, L"txt_progress") == c.text && hi == c.rangeMax && bar->GetValue() == c.value;
            },
            2000))
            << Utf8Of(c.text) << " " << hi << " " << bar->GetValue();
    }
    const std::wstring speed = TextOf(dlg, L"txt_speed");
    ASSERT_EQ(speed.rfind(L"bin/game.dll:", 0), 0u) << Utf8Of(speed);
    ASSERT_EQ(speed.substr(speed.size() - 4), L"KB/s");
    const int kbps = _wtoi(speed.c_str() + wcslen(L"bin/game.dll:"));
    const DWORD took = GetTickCount() - fileStart;
    // Over the ticks the board was given, which may come short of the sleep.
    const DWORD sent = lastSent - fileStart;
    EXPECT_LE(kbps, int(1200 * 1000 / (sent ? sent : 1)) + 1) << sent;
    EXPECT_GE(kbps, int(1200 * 1000 / took) - 1) << took;

    Tell(dlg, updater, Report::kNotice, "Season 3 opens on Friday.\r\nNew maps: Harbour, Canyon.");
    WUI::SWindow* notice = dlg.FindChildByName(L"txt_notice");
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(notice->IsClass(L"richedit"));
    EXPECT_NE(std::wstring(notice->GetWindowText().c_str()).find(L"Season 3 opens"), std::wstring::npos);
    // A long notice is shown whole, up to its bound.
    const std::string longNotice = std::string(kNoticeMaxBytes - 1, 'a') + "Z";
    Tell(dlg, updater, Report::kNotice, longNotice);
    const std::wstring shownNotice = notice->GetWindowText().c_str();
    EXPECT_EQ(shownNotice.size(), longNotice.size());
    EXPECT_EQ(shownNotice.substr(shownNotice.size() - 2), L"aZ");
    hosttest::Pump(200);
    EXPECT_TRUE(SaveWindowPicture(w, L"launcher_long_notice.png"));
    Tell(dlg, updater, Report::kNotice, "Season 3 opens on Friday.\r\nNew maps: Harbour, Canyon.");

    hosttest::Pump(200);
    EXPECT_TRUE(SaveWindowPicture(w, L"launcher_window.png"));

    // Another launcher has the folder, then it is this one's.
    Tell(dlg, updater, Report::kWaiting, "", 1);
    EXPECT_EQ(TextOf(dlg, L"server_status"), L"正在等待本文件夹的另一个更新完成……");
    Tell(dlg, updater, Report::kWaiting, "", 0);
    EXPECT_EQ(TextOf(dlg, L"server_status"), L"正在更新……");

    Tell(dlg, updater, Report::kError, "Updater Get updater.txt fail", 10060);
    EXPECT_EQ(TextOf(dlg, L"server_status"), L"更新失败:Updater Get updater.txt fail_10060");
    // Too long a version text is refused whole, never cut to another name.
    Tell(dlg, updater, Report::kVersion, std::string(300, 'x') + ".exe:1.0");
    EXPECT_EQ(dlg.ClientName(), L"");
    EXPECT_EQ(TextOf(dlg, L"current_version"), L"2.0.2");
    EXPECT_EQ(TextOf(dlg, L"server_status"), L"更新失败:version.txt_123");
    EXPECT_TRUE(IsWindow(w));

    // The caption's buttons.
    WUI::SWindow* minimize = dlg.FindChildByName(L"btn_min");
    WUI::SWindow* restore = dlg.FindChildByName(L"btn_restore");
    WUI::SWindow* close = dlg.FindChildByName(L"btn_close");
    ASSERT_TRUE(minimize && restore && close);
    EXPECT_FALSE(restore->IsVisible(FALSE));
    minimize->FireCommand();
    EXPECT_TRUE(IsIconic(w));
    restore->FireCommand();
    EXPECT_FALSE(IsIconic(w));
    close->FireCommand();
    EXPECT_FALSE(IsWindow(w));
}

TEST(LauncherWindow, NoticesAndVersionsInAnyEncoding)
{
    // Publishers' editors save UTF-8, with the byte-order mark or without;
    // older texts are in the system's code page (here 1252). A notice cut
    // at its bound loses the character it ends in the middle of.
    ASSERT_EQ(GetACP(), 1252u);
    LauncherApp app;
    OrvoClientUpdater updater;
    TestDlg dlg(updater);
    ASSERT_TRUE(Open(dlg, false));
    std::string cutUtf8;
    std::wstring cutShown;
    while (cutUtf8.size() + 3 <= size_t(kNoticeMaxBytes)) {
        cutUtf8 += "赛";
        cutShown += L"赛";
    }
    cutUtf8 += std::string("季").substr(0, kNoticeMaxBytes - cutUtf8.size());
    const std::vector<ServerTextCase> notices = {
        {"UTF-8 with its mark", kByteOrderMark + "赛季 3 周五开启", L"赛季 3 周五开启", ""},
        {"UTF-8", "赛季 3 周五开启", L"赛季 3 周五开启", ""},
        {"ASCII", "Season 3 opens on Friday.", L"Season 3 opens on Friday.", ""},
        {"not UTF-8: code page 1252", "Caf\xE9 ouvert", L"Caf\u00e9 ouvert", ""},
        {"the mark alone", kByteOrderMark, L"", ""},
        {"UTF-8 cut at the bound", cutUtf8, cutShown, ""},
    };
    const std::vector<ServerTextCase> versions = {
        {"UTF-8 with its mark", kByteOrderMark + "Client.exe:2.0.1\r\n", L"2.0.1", "Client.exe"},
        {"UTF-8 version", "Client.exe:三月版", L"三月版", "Client.exe"},
        {"UTF-8 name", "游戏.exe:1.0", L"1.0", "游戏.exe"},
        {"not UTF-8: code page 1252", "Caf\xE9.exe:1.1", L"1.1", "Caf\xC3\xA9.exe"},
    };
    ShowServerTexts(dlg, updater, notices, versions);

    // A Chinese notice on a system whose code page has no Chinese.
    Tell(dlg, updater, Report::kNotice, "第三赛季周五开启。新地图：港湾、峡谷。\r\n服务器将于 06:00 维护。");
    hosttest::Pump(200);
    EXPECT_TRUE(SaveWindowPicture(dlg.m_hWnd, L"launcher_utf8_notice.png"));
    dlg.DestroyWindow();
}

TEST(LauncherWindowCn, NoticesAndVersionsInTheChineseCodePage)
{
    // Run where the system code page is Chinese (936): GBK texts as before,
    // UTF-8 ones too; a GBK notice cut at its bound after a lead byte loses it.
    ASSERT_EQ(GetACP(), 936u);
    LauncherApp app;
    OrvoClientUpdater updater;
    TestDlg dlg(updater);
    ASSERT_TRUE(Open(dlg, false));
    std::string cutGbk;
    std::wstring cutShown;
    while (cutGbk.size() + 2 < size_t(kNoticeMaxBytes)) {
        cutGbk += "\xC8\xFC";  // 赛
        cutShown += L"赛";
    }
    cutGbk += "a\xC8";
    cutShown += L"a";
    const std::vector<ServerTextCase> notices = {
        {"GBK", "\xC8\xFC\xBC\xBE 3", L"赛季 3", ""},
        {"UTF-8", "赛季 3", L"赛季 3", ""},
        {"UTF-8 with its mark", kByteOrderMark + "赛季 3", L"赛季 3", ""},
        {"GBK cut at the bound", cutGbk, cutShown, ""},
    };
    const std::vector<ServerTextCase> versions = {
        {"GBK name", "\xBF\xCD\xBB\xA7\xB6\xCB.exe:1.0", L"1.0", "客户端.exe"},
        {"UTF-8 name", "游戏.exe:2.0", L"2.0", "游戏.exe"},
    };
    ShowServerTexts(dlg, updater, notices, versions);
    dlg.DestroyWindow();
}

TEST(LauncherWindow, EnglishWhenTheChineseTableCannotLoad)
{
    const struct {
        const char* what;
        bool cnBroken, cnMissing, enMissing;
        const wchar_t* status;
        const wchar_t* title;
        const wchar_t* waiting;
    } cases[] = {
        {"both load", false, false, false, L"正在更新……", L"Orvo对战平台正在更新",
         L"正在等待本文件夹的另一个更新完成……"},
        {"no Chinese", false, true, false, L"Updating...", L"Orvoesports is updating",
         L"Waiting for another update of this folder to finish..."},
        {"Chinese malformed", true, false, false, L"Updating...", L"Orvoesports is updating",
         L"Waiting for another update of this folder to finish..."},
        {"neither", false, true, true, L"Updateing", L"PlatformUpdating", L"UpdateWaiting"},
    };
    for (const auto& c : cases) {
        TranslationLoader load = [&c](pugi::xml_document& doc, LPCWSTR name) {
            const bool cn = wcscmp(name, L"lang_cn") == 0;
            if ((cn && c.cnMissing) || (!cn && c.enMissing)) return false;
            if (cn && c.cnBroken) return bool(doc.load_string(L"<languages><context name='dlg_main'/></languages>"));
            return WUI::SApplication::GetSingletonPtr()->LoadXmlDocument(doc, name, L"translator");
        };
        LauncherApp app(&load);
        EXPECT_EQ(app.Translated(), !(c.cnMissing && c.enMissing)) << c.what;
        OrvoClientUpdater updater;
        TestDlg dlg(updater);
        ASSERT_TRUE(dlg.Create(nullptr)) << c.what;
        EXPECT_EQ(TextOf(dlg, L"server_status"), c.status) << c.what;
        bool titleFound = false;
        std::function<void(WUI::SWindow*)> walk = [&](WUI::SWindow* e) {
            for (WUI::SWindow* child = e->GetWindow(WUI::GSW_FIRSTCHILD); child;
                 child = child->GetWindow(WUI::GSW_NEXTSIBLING)) {
                titleFound |= std::wstring(child->GetWindowText().c_str()) == c.title;
                walk(child);
            }
        };
        walk(&dlg);
        EXPECT_TRUE(titleFound) << c.what;
        Tell(dlg, updater, Report::kWaiting, "", 1);
        EXPECT_EQ(TextOf(dlg, L"server_status"), c.waiting) << c.what;
        dlg.DestroyWindow();
    }
}

TEST(LauncherWindow, ReportsShowOnceEachInTheOrderTheyCame)
{
    LauncherApp app;
    OrvoClientUpdater updater;
    TestDlg dlg(updater);
    ASSERT_TRUE(Open(dlg, false));
    updater.SetDialogWindow(dlg.m_hWnd);
    // A burst before the window looks: it is told once and shows each in
    // turn, so the last word on the status line is the last report's.
    updater.Reports().Push({Report::kWaiting, "", 1});
    updater.PostError("Updater Get updater.txt fail", 10060);
    updater.Reports().Push({Report::kVersion, "Client.exe:2.0.1", 0});
    updater.Reports().Push({Report::kVersion, "Client.exe:2.0.2", 0});
    hosttest::Pump(300);
    EXPECT_EQ(dlg.workerMessages, 1);
    EXPECT_EQ(TextOf(dlg, L"server_status"), L"更新失败:Updater Get updater.txt fail_10060");
    EXPECT_EQ(TextOf(dlg, L"current_version"), L"2.0.2");
    Report left;
    EXPECT_FALSE(updater.Reports().TakeOne(left)) << "a report shown was still queued";
    // Once the window has emptied the queue, the next report tells it again.
    updater.Reports().Push({Report::kWaiting, "", 0});
    hosttest::Pump(300);
    EXPECT_EQ(dlg.workerMessages, 2);
    EXPECT_EQ(TextOf(dlg, L"server_status"), L"正在更新……");
    dlg.DestroyWindow();
}

TEST(LauncherWindow, ProgressRepaintsAreThrottled)
{
    LauncherApp app;
    OrvoClientUpdater updater;
    TestDlg dlg(updater);
    ASSERT_TRUE(Open(dlg, false));
    updater.SetDialogWindow(dlg.m_hWnd);
    // A report every 5 ms for a second: the window is told once a look and
    // looks once a repaint period.
    const int before = dlg.GetPaintCount();
    const DWORD start = GetTickCount();
    int sent = 0;
    while (GetTickCount() - start < 1000) {
        updater.Board().SetProgress(100000, ++sent, GetTickCount());
        hosttest::Pump(5);
    }
    const DWORD elapsed = GetTickCount() - start;
    updater.Board().SetProgress(100000, 50000, GetTickCount());
    EXPECT_TRUE(hosttest::PumpUntil([&] { return TextOf(dlg, L"txt_progress") == L"51%"; }, 1000));
    const int paints = dlg.GetPaintCount() - before;
    const int periods = int(elapsed / CMainDlg::kProgressRepaintMs);
    EXPECT_GT(sent, 50);
    EXPECT_LE(paints, periods + 4) << sent << " reports";
    EXPECT_GE(paints, 3);
    EXPECT_LE(int(dlg.reports.size()), periods + 3) << sent << " reports";
    EXPECT_LE(dlg.workerMessages, int(dlg.reports.size()) + 1) << sent << " reports";
}

TEST(LauncherRun, UpdatesTheFolderAndStartsTheClientThere)
{
    LauncherApp app;
    TestRelease release("launch_ok");
    release.AddFile("Client.exe", StandInClientBytes());
    release.AddFile("data/a.bin", std::string(300000, 'a'));
    release.AddFile("version.txt", "Client.exe:3.1.4");
    release.SetManifest("data|0\r\n" + release.ManifestFor({"Client.exe", "data/a.bin"}));
    // The client must not get the launcher's handles: this one is inheritable.
    InheritProbe probe;
    ASSERT_TRUE(probe.Valid());

    LauncherRun run(release);
    ASSERT_TRUE(Open(*run.dlg, true));
    run.Finish();
    EXPECT_EQ(run.dlg->starts, 1) << Utf8Of(TextOf(*run.dlg, L"server_status"));
    EXPECT_EQ(run.dlg->startedIn, run.folder);
    const std::string record = WaitForClientRecord(run.folder, 20000);
    EXPECT_NE(record.find("cwd=" + Utf8Of(run.folder) + "\n"), std::string::npos) << record;
    EXPECT_NE(record.find("inherited=0\n"), std::string::npos) << record;
    EXPECT_FALSE(probe.Signalled());
    EXPECT_EQ(release.Installed("data/a.bin"), std::string(300000, 'a'));
    EXPECT_EQ(TextOf(*run.dlg, L"current_version"), L"3.1.4");
    EXPECT_EQ(TextOf(*run.dlg, L"server_status"), L"更新完成");
    EXPECT_TRUE(FindFiles(release.InstallDir(), ".orvobak").empty());
    EXPECT_FALSE(PathExists(release.InstallDir() + "/updater.txt"));
}

TEST(LauncherRun, TheSpeedOfEachFileIsTakenOverItsOwnTime)
{
    // Head and first bytes come in one piece, so no file's first report is
    // one of 0 KB: the file's start starts its clock. Both files come at
    // once; b.bin, the longer, is shown once a.bin is in, well into its own
    // download, and its speed is still what came of it over its own time.
    LauncherApp app;
    TestRelease release("launch_speed");
    const struct {
        const char* name;
        size_t size;
    } files[] = {{"a.bin", 500000}, {"b.bin", 2500000}};
    for (const auto& file : files) {
        release.AddFile(file.name, std::string(file.size, file.name[0]));
        release.AddBehaviour(std::string(file.name) + " pace_joined 1000000");
    }
    release.SetManifest(release.ManifestFor({"a.bin", "b.bin"}));
    LauncherRun run(release);
    ASSERT_TRUE(Open(*run.dlg, true));
    run.Finish();
    ASSERT_EQ(release.Installed("b.bin"), std::string(2500000, 'b'));
    // Each speed shown for b.bin, half a second or more into it, is what
    // came of it over the time since its own start, which came no earlier
    // than a.bin's; no file comes faster than the server sends it.
    const int paceKBps = 1000000 / 1024;
    DWORD aStart = 0;
    int checked = 0;
    std::wstring before;
    for (const TestDlg::Report& r : run.dlg->reports) {
        const ProgressBoard::Figures& f = r.figures;
        if (f.file == "a.bin") aStart = f.attemptStart;
        const bool shownNow = r.speed != before && r.speed.rfind(L"b.bin:", 0) == 0;
        before = r.speed;
        const DWORD took = f.progressTick - f.attemptStart;
        if (f.file != "b.bin" || !shownNow || took < 500) continue;
        EXPECT_GE(int(f.attemptStart - aStart), 0) << "b.bin's clock started before a.bin's";
        const int shown = _wtoi(r.speed.c_str() + 6);
        const int expected = int((long long)f.receivedKB * 1000 / took);
        EXPECT_GE(shown, expected * 9 / 10 - 2) << Utf8Of(r.speed) << " after " << took << " ms";
        EXPECT_LE(shown, expected * 11 / 10 + 2) << Utf8Of(r.speed) << " after " << took << " ms";
        EXPECT_LE(shown, paceKBps * 115 / 100) << Utf8Of(r.speed) << " after " << took << " ms";
        ++checked;
    }
    EXPECT_GE(checked, 1);
}

TEST(LauncherRun, TheWindowWakesBoundedlyWhateverTheNumberOfFiles)
{
    // Many small files come faster than the window looks: it is woken about
    // once a look, never once a file, and the last figures still show.
    LauncherApp app;
    TestRelease release("launch_many");
    std::vector<std::string> names;
    for (int i = 0; i < 400; ++i) {
        names.push_back("f" + std::to_string(i) + ".bin");
        release.AddFile(names.back(), std::string(1000 + i, char('a' + i % 26)));
    }
    release.AddFile("Client.exe", StandInClientBytes());
    release.AddFile("version.txt", "Client.exe:1.0");
    names.push_back("Client.exe");
    release.SetManifest(release.ManifestFor(names));
    LauncherRun run(release);
    ASSERT_TRUE(Open(*run.dlg, true));
    const DWORD start = GetTickCount();
    run.Finish();
    const DWORD elapsed = GetTickCount() - start;
    ASSERT_EQ(run.dlg->starts, 1) << Utf8Of(TextOf(*run.dlg, L"server_status"));
    EXPECT_EQ(release.Installed("f399.bin"), std::string(1399, char('a' + 399 % 26)));
    // A look per repaint period at most, besides the notice, version and done.
    EXPECT_LE(run.dlg->workerMessages, int(elapsed / CMainDlg::kProgressRepaintMs) + 8)
        << names.size() << " files in " << elapsed << " ms";
    EXPECT_EQ(TextOf(*run.dlg, L"txt_number"), L"401/401");
    EXPECT_EQ(TextOf(*run.dlg, L"txt_speed").rfind(L"Client.exe", 0), 0u) << Utf8Of(TextOf(*run.dlg, L"txt_speed"));
    EXPECT_EQ(TextOf(*run.dlg, L"txt_progress"), L"100%");
}

TEST(LauncherRun, AFailedSwapNamesItsFileInAChineseFolder)
{
    LauncherApp app;
    TestRelease release("launch_swap");
    release.AddFile("a.txt", "new alpha");
    release.AddFile("b.txt", "new bravo");
    release.SetManifest(release.ManifestFor({"a.txt", "b.txt"}));
    LauncherRun run(release, L"游戏");
    WriteWide(run.folder + L"\\a.txt", "old alpha");
    WriteWide(run.folder + L"\\b.txt", "old bravo");
    // Held without sharing its deletion, b.txt cannot be moved aside.
    WUI::UniqueHandle hold(CreateFileW((run.folder + L"\\b.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(hold.Valid());
    ASSERT_TRUE(Open(*run.dlg, true));
    run.Finish();
    const std::wstring status = TextOf(*run.dlg, L"server_status");
    const std::wstring prefix = L"更新失败:b.txt_";
    ASSERT_EQ(status.rfind(prefix, 0), 0u) << Utf8Of(status);
    EXPECT_GT(_wtoi(status.c_str() + prefix.size()), 0) << Utf8Of(status);
    EXPECT_EQ(ReadWide(run.folder + L"\\a.txt"), "old alpha");
    EXPECT_EQ(run.dlg->starts, 0);
}

TEST(LauncherRun, AFileHeldForAMomentIsWaitedFor)
{
    // A scanner that holds a file of the folder for 2 s delays the update;
    // one that never lets go fails it, old files kept, with the system's
    // code for a file in use.
    LauncherApp app;
    const struct {
        const char* what;
        DWORD holdMs;
        int starts;
        const wchar_t* status;
    } cases[] = {
        {"lets go after 2 s", 2000, 1, L"更新完成"},
        {"never lets go", 0, 0, L"更新失败:b.txt_32"},
    };
    for (const auto& c : cases) {
        TestRelease release("launch_held");
        release.AddFile("Client.exe", StandInClientBytes());
        release.AddFile("version.txt", "Client.exe:1.0");
        release.AddFile("b.txt", "new bravo");
        release.SetManifest(release.ManifestFor({"Client.exe", "b.txt"}));
        LauncherRun run(release);
        WriteWide(run.folder + L"\\b.txt", "old bravo");
        auto holder = std::make_unique<FileHolder>(Utf8Of(run.folder + L"\\b.txt"), c.holdMs);
        ASSERT_TRUE(holder->Valid()) << c.what;
        ASSERT_TRUE(Open(*run.dlg, true)) << c.what;
        run.Finish();
        holder.reset();
        EXPECT_EQ(run.dlg->starts, c.starts) << c.what;
        EXPECT_EQ(TextOf(*run.dlg, L"server_status"), c.status) << c.what;
        EXPECT_EQ(ReadWide(run.folder + L"\\b.txt"), c.starts ? "new bravo" : "old bravo") << c.what;
        EXPECT_EQ(ExistsWide(run.folder + L"\\Client.exe"), c.starts == 1) << c.what;
    }
}

TEST(LauncherRun, AClientThatCannotStartLeavesTheErrorAndTheWindow)
{
    LauncherApp app;
    const struct {
        const char* name;
        std::string version;
        const wchar_t* status;
    } cases[] = {
        {"launch_absent", "Absent.exe:1.0", L"更新失败:2"},
        {"launch_path", "..\\Client.exe:1.0", L"更新失败:123"},
        {"launch_self", "launcher_window_test.exe:1.0", L"更新失败:123"},
    };
    for (const auto& c : cases) {
        TestRelease release(c.name);
        release.AddFile("Client.exe", StandInClientBytes());
        release.AddFile("version.txt", c.version);
        release.SetManifest(release.ManifestFor({"Client.exe"}));
        LauncherRun run(release);
        ASSERT_TRUE(Open(*run.dlg, true));
        run.Finish();
        EXPECT_EQ(run.dlg->starts, 0) << c.name;
        EXPECT_EQ(TextOf(*run.dlg, L"server_status"), c.status) << c.name;
        EXPECT_TRUE(IsWindow(run.dlg->m_hWnd)) << c.name;
        EXPECT_FALSE(ExistsWide(run.folder + L"\\client_started.txt")) << c.name;
    }
}

TEST(LauncherRun, AFailedUpdateShowsItsErrorAndNeverStartsTheClient)
{
    LauncherApp app;
    // A status failure shows the status; a wrong body the socket's code.
    const struct {
        const char* rule;
        const wchar_t* status;
        bool whole;
    } cases[] = {
        {"bad.bin corrupt", L"更新失败:bad.bin_", false},
        {"bad.bin status 404", L"更新失败:bad.bin_404", true},
    };
    for (const auto& c : cases) {
        TestRelease release("launch_fail");
        release.AddFile("Client.exe", StandInClientBytes());
        release.AddFile("bad.bin", std::string(5000, 'b'));
        release.AddFile("version.txt", "Client.exe:1.0");
        release.SetManifest(release.ManifestFor({"Client.exe", "bad.bin"}));
        release.AddBehaviour(c.rule);
        LauncherRun run(release);
        ASSERT_TRUE(Open(*run.dlg, true));
        run.Finish();
        EXPECT_EQ(run.dlg->starts, 0) << c.rule;
        const std::wstring status = TextOf(*run.dlg, L"server_status");
        if (c.whole) {
            EXPECT_EQ(status, c.status) << c.rule;
            hosttest::Pump(200);
            EXPECT_TRUE(SaveWindowPicture(run.dlg->m_hWnd, L"launcher_status_404.png"));
        } else {
            EXPECT_EQ(status.rfind(c.status, 0), 0u) << Utf8Of(status);
        }
        EXPECT_FALSE(PathExists(release.InstallDir() + "/Client.exe")) << c.rule;  // nothing of the run swapped in
        EXPECT_TRUE(IsWindow(run.dlg->m_hWnd)) << c.rule;
        hosttest::Pump(500);
        EXPECT_FALSE(ExistsWide(run.folder + L"\\client_started.txt")) << c.rule;
    }
}

TEST(LauncherRun, AnErrorBeforeTheFirstLineNamesNoFile)
{
    // The manifest's own download comes before any line: its progress names
    // no file, and when it fails the speed line stays empty.
    LauncherApp app;
    TestRelease release("launch_early");
    release.AddFile("a.txt", "alpha");
    release.SetManifest(release.ManifestFor({"a.txt"}));
    release.AddBehaviour("updater.txt close 10");
    LauncherRun run(release);
    ASSERT_TRUE(Open(*run.dlg, true));
    run.Finish();
    EXPECT_EQ(TextOf(*run.dlg, L"server_status"), L"更新失败:Updater Get updater.txt fail_10054");
    EXPECT_EQ(TextOf(*run.dlg, L"txt_speed"), L"");
    bool progressShown = false;
    for (const TestDlg::Report& r : run.dlg->reports)
        progressShown |= (r.figures.changed & ProgressBoard::kProgress) != 0;
    EXPECT_TRUE(progressShown);
}

TEST(LauncherRun, AManifestLineThatCannotBeReadIsShownByItsNumber)
{
    LauncherApp app;
    TestRelease release("launch_bad_line");
    release.AddFile("Client.exe", StandInClientBytes());
    release.AddFile("version.txt", "Client.exe:1.0");
    // A publisher's folder line with a blank after its field.
    release.SetManifest(release.ManifestFor({"Client.exe"}) + "data|0 \n");
    LauncherRun run(release);
    ASSERT_TRUE(Open(*run.dlg, true));
    run.Finish();
    EXPECT_EQ(run.dlg->starts, 0);
    EXPECT_EQ(TextOf(*run.dlg, L"server_status"), L"更新失败:Updater updater.txt bad line 2_13");
    EXPECT_FALSE(PathExists(release.InstallDir() + "/Client.exe"));
    EXPECT_TRUE(SaveWindowPicture(run.dlg->m_hWnd, L"launcher_bad_line.png"));
}

TEST(LauncherRun, TheWindowPaintsBeforeAServerThatNeverAnswers)
{
    LauncherApp app;
    WSADATA wsa;
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &wsa), 0);
    // Takes the connection and never says a word.
    SOCKET silent = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(silent, 4), 0);
    int size = sizeof address;
    getsockname(silent, reinterpret_cast<sockaddr*>(&address), &size);
    const std::wstring url = L"http://127.0.0.1:" + std::to_wstring(ntohs(address.sin_port)) + L"/updater.ini";

    OrvoClientUpdater updater;
    updater.SetTimeout(2);
    TestDlg dlg(updater, (L"OrvoMain.exe --appPath \"" + FullPathOf(L"inst") + L"\" --updateUrl " + url).c_str());
    const DWORD start = GetTickCount();
    ASSERT_TRUE(Open(dlg, true));
    EXPECT_LT(GetTickCount() - start, 1500u);
    EXPECT_EQ(TextOf(dlg, L"server_status"), L"正在更新……");  // still waiting for the address
    DWORD_PTR answer = 0;
    EXPECT_NE(SendMessageTimeoutW(dlg.m_hWnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 500, &answer), 0);
    EXPECT_TRUE(hosttest::PumpUntil(
        [&] { return TextOf(dlg, L"server_status") == L"更新失败:Updater Get updater.ini fail_10060"; }, 15000))
        << Utf8Of(TextOf(dlg, L"server_status"));
    EXPECT_TRUE(IsWindow(dlg.m_hWnd));
    dlg.DestroyWindow();
    closesocket(silent);
    WSACleanup();
}

TEST(LauncherRun, AWriteTheFolderRefusesShowsTheSystemsError)
{
    // Drive R: refuses every write (a read-only medium made for the test),
    // as a folder under Program Files refuses a player the install granted
    // nothing: the launcher, which asks for no more rights than the
    // player's, must say so with the system's code, never with 0.
    LauncherApp app;
    TestRelease release("launch_readonly");
    release.AddFile("readme.txt", "Welcome to season 4.");
    release.SetManifest(release.ManifestFor({"readme.txt"}));
    const std::wstring folder = L"R:\\Orvoesports";
    ASSERT_EQ(ReadWide(folder + L"\\readme.txt"), "Welcome to Orvo.") << "the read-only drive is missing";
    OrvoClientUpdater updater;
    TestDlg dlg(updater, CommandLineFor(release, folder).c_str());
    ASSERT_TRUE(Open(dlg, true));
    hosttest::PumpUntil([&] { return dlg.starts > 0 || updater.WaitForWorker(0); }, 60000);
    hosttest::Pump(300);
    const std::wstring status = TextOf(dlg, L"server_status");
    const std::wstring prefix = L"更新失败:";
    ASSERT_EQ(status.rfind(prefix, 0), 0u) << Utf8Of(status);
    const size_t code = status.rfind(L'_');
    ASSERT_NE(code, std::wstring::npos) << Utf8Of(status);
    EXPECT_GT(_wtoi(status.c_str() + code + 1), 0) << Utf8Of(status);
    EXPECT_EQ(dlg.starts, 0);
    EXPECT_TRUE(IsWindow(dlg.m_hWnd));
    EXPECT_EQ(ReadWide(folder + L"\\readme.txt"), "Welcome to Orvo.");
    dlg.DestroyWindow();
}

TEST(LauncherLog, GoesToTheInstallFolderElseToThePlayersOwn)
{
    // Drive R: refuses every write, as a folder under Program Files refuses
    // a player: the player's own folder takes the log then, unless the
    // launcher has administrator rights, which never write there.
    const std::wstring player = PlayerDataFolder();
    ASSERT_FALSE(player.empty());
    EXPECT_EQ(player.substr(player.size() - 12), L"\\Orvoesports");
    const std::wstring writable = FullPathOf(L"inst\\launch_log");
    struct Case {
        const char* what;
        std::wstring folder;
        bool elevated;
        std::wstring logFolder;  // empty: the line is lost
    };
    const Case cases[] = {
        {"a folder the player may write", writable, false, writable + L"\\log"},
        {"a folder the player may write, run elevated", writable, true, writable + L"\\log"},
        {"a folder that refuses the player", L"R:\\Orvoesports", false, player + L"\\log"},
        {"a folder that refuses the player, run elevated", L"R:\\Orvoesports", true, L""},
    };
    SYSTEMTIME t;
    GetLocalTime(&t);
    wchar_t name[64];
    _snwprintf(name, 64, L"\\LogPlaceTest%04d-%02d-%02d.txt", t.wYear, t.wMonth, t.wDay);
    name[63] = 0;
    for (const Case& c : cases) {
        RemoveTreeWide(writable);
        DeleteFileW((player + L"\\log" + name).c_str());
        DailyLog::SetFolders(LauncherLogFolders(c.folder, c.elevated));
        {
            DailyLog log("LogPlaceTest");
            log.Write(c.what);
        }
        DailyLog::SetFolders({});
        for (const std::wstring& folder : {writable + L"\\log", player + L"\\log"}) {
            const std::string written = ReadWide(folder + name);
            if (folder == c.logFolder) EXPECT_NE(written.find(c.what), std::string::npos) << c.what;
            else EXPECT_TRUE(written.empty()) << c.what << ": " << Utf8Of(folder);
        }
    }
    EXPECT_EQ(ReadWide(L"R:\\Orvoesports\\readme.txt"), "Welcome to Orvo.") << "the read-only drive is missing";
    DeleteFileW((player + L"\\log" + name).c_str());
    RemoveTreeWide(writable);
}

TEST(LauncherRun, AnUpToDateFolderThePlayerMayNotWriteStartsTheClient)
{
    // A player's launcher on a folder under Program Files, with nothing to
    // change: it writes nothing there (the manifest is kept in the player's
    // own folder) and starts the client without asking for anything.
    LauncherApp app;
    TestRelease release("launch_readonly_current");
    release.AddFile("readme.txt", "Welcome to Orvo.");
    release.AddFile("Client.exe", StandInClientBytes());
    release.AddFile("version.txt", "Client.exe:4.0.0");
    release.SetManifest(release.ManifestFor({"readme.txt", "Client.exe"}));
    const std::wstring folder = L"R:\\Orvoesports";
    ASSERT_TRUE(ReadWide(folder + L"\\Client.exe") == StandInClientBytes()) << "the read-only drive is missing";
    const std::wstring player = FullPathOf(L"inst\\launch_player");
    RemoveTreeWide(player);
    OrvoClientUpdater updater;
    updater.SetPlayerFolder(player);
    TestDlg dlg(updater, CommandLineFor(release, folder).c_str());
    ASSERT_TRUE(Open(dlg, true));
    hosttest::PumpUntil([&] { return dlg.starts > 0 || updater.WaitForWorker(0); }, 60000);
    EXPECT_EQ(dlg.starts, 1) << Utf8Of(TextOf(dlg, L"server_status"));
    EXPECT_TRUE(dlg.startedIn == folder) << Utf8Of(dlg.startedIn);
    EXPECT_EQ(TextOf(dlg, L"server_status"), L"更新完成");
    EXPECT_TRUE(FindFiles(Utf8Of(player), "updater.txt").empty());
    EXPECT_EQ(ReadWide(folder + L"\\readme.txt"), "Welcome to Orvo.");
    dlg.DestroyWindow();
    RemoveTreeWide(player);
}

TEST(LauncherRun, AFolderThatRefusesThePlayerIsUpdatedByOneCopyWithAdministratorRights)
{
    // R: refuses every write, as Program Files refuses a player. A player's
    // launcher asks once for a copy of itself with administrator rights,
    // waits for it to end, checks again and starts the client itself, with
    // the player's rights; it never asks twice, and the copy never asks.
    LauncherApp app;
    const std::wstring folder = L"R:\\Orvoesports";
    ASSERT_TRUE(ReadWide(folder + L"\\Client.exe") == StandInClientBytes()) << "the read-only drive is missing";
    const std::wstring player = FullPathOf(L"inst\\launch_rights_player");
    const std::wstring denied = L"更新失败:readme.txt_5";
    struct Case {
        const char* what;
        bool elevated;
        bool elevatedCopy;
        bool current;      // the folder is up to date from the start
        DWORD copyResult;  // starting the copy fails so
        bool copyUpdates;  // the copy brings the folder up to date
        int copies;
        int runs;
        int starts;
        int copyEnds;
        std::wstring status;
    };
    const Case cases[] = {
        {"an up-to-date folder", false, false, true, 0, false, 0, 1, 1, 0, L"更新完成"},
        {"a copy that updated the folder", false, false, false, 0, true, 1, 2, 1, 0, L"更新完成"},
        {"a copy that could not", false, false, false, 0, false, 1, 2, 0, 0, denied},
        {"a refused prompt", false, false, false, ERROR_CANCELLED, false, 1, 1, 0, 0, L"更新失败:1223"},
        {"a launcher with administrator rights", true, false, false, 0, false, 0, 1, 0, 0,
         L"更新失败:Updater Get updater.txt fail_5"},
        {"the copy, denied", true, true, false, 0, false, 0, 1, 0, 0, L"更新失败:Updater Get updater.txt fail_5"},
        {"the copy, not given the rights", false, true, false, 0, false, 0, 1, 0, 0, denied},
        // (Not elevated here: R: would refuse the manifest to a copy with the rights.)
        {"the copy on an up-to-date folder", false, true, true, 0, false, 0, 1, 0, 1, L"更新完成"},
    };
    for (const Case& c : cases) {
        TestRelease release("launch_rights");
        release.AddFile("Client.exe", StandInClientBytes());
        release.AddFile("version.txt", "Client.exe:4.0.0");
        auto serve = [&](const std::string& readme) {
            release.AddFile("readme.txt", readme);
            release.SetManifest(release.ManifestFor({"readme.txt", "Client.exe"}));
        };
        serve(c.current ? "Welcome to Orvo." : "Welcome to season 4.");
        RemoveTreeWide(player);
        OrvoClientUpdater updater;
        // As the launcher does: only without administrator rights.
        if (!c.elevated) updater.SetPlayerFolder(player);
        std::wstring commandLine = CommandLineFor(release, folder);
        if (c.elevatedCopy) commandLine += L" --elevatedCopy";
        TestDlg dlg(updater, commandLine.c_str());
        dlg.elevated = c.elevated;
        dlg.copyResult = c.copyResult;
        if (c.copyUpdates) dlg.copyDoes = [&] { serve("Welcome to Orvo."); };
        ASSERT_TRUE(Open(dlg, true)) << c.what;
        hosttest::PumpUntil(
            [&] {
                return dlg.starts + dlg.copyEnds > 0 ||
                       (TextOf(dlg, L"server_status").rfind(L"更新失败", 0) == 0 && updater.WaitForWorker(0));
            },
            60000);
        hosttest::Pump(500);  // no second request comes late
        EXPECT_EQ(TextOf(dlg, L"server_status"), c.status) << c.what;
        EXPECT_EQ(dlg.copies, c.copies) << c.what;
        EXPECT_EQ(release.CountRequests("updater.ini"), c.runs) << c.what;
        EXPECT_EQ(dlg.starts, c.starts) << c.what;
        EXPECT_EQ(dlg.copyEnds, c.copyEnds) << c.what;
        EXPECT_EQ(ReadWide(folder + L"\\readme.txt"), "Welcome to Orvo.") << c.what;
        dlg.DestroyWindow();
    }
    RemoveTreeWide(player);
}

// Today's error log of the engines of this process.
std::string TodayErrorLog()
{
    SYSTEMTIME t;
    GetLocalTime(&t);
    wchar_t name[64];
    _snwprintf(name, 64, L"log\\UpdateLogError%04d-%02d-%02d.txt", t.wYear, t.wMonth, t.wDay);
    name[63] = 0;
    return ReadWide(name);
}

// Writes path until the disk has no room left: false when it never filled.
bool FillDisk(const std::wstring& path)
{
    WUI::UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    if (!file.Valid()) return false;
    const std::string block(64 * 1024, 'z');
    for (int i = 0; i < 4096; ++i) {
        DWORD written = 0;
        if (!WriteFile(file.Get(), block.data(), DWORD(block.size()), &written, nullptr) || written < block.size())
            return GetLastError() == ERROR_DISK_FULL;
    }
    return false;
}

TEST(LauncherRun, FailuresOfTheDiskShowAndLogTheSystemsError)
{
    // Drive F: is a disk of 4 MiB made for the test: a file larger than
    // its room, or any file once it is full, fails with the system's
    // "disk full"; a folder so deep that the manifest's temporary name does
    // not fit a path fails as a name too long. The window must show the
    // code and the log say the same.
    LauncherApp app;
    const std::wstring deep(226, L'd');
    const struct {
        const char* what;
        std::wstring folder;
        bool filled;
        const wchar_t* status;
        const char* logged;
    } cases[] = {
        {"a download too large", L"F:\\Orvoesports", false, L"更新失败:data/f4.bin_112",
         "error shown: data/f4.bin_112\r\n"},
        {"the manifest on a full disk", L"F:\\Orvoesports", true, L"更新失败:Updater Get updater.txt fail_112",
         "error shown: Updater Get updater.txt fail_112\r\n"},
        {"a folder too deep", L"F:\\" + deep, false, L"更新失败:Updater Get updater.txt fail_206",
         "error shown: Updater Get updater.txt fail_206\r\n"},
    };
    for (const auto& c : cases) {
        TestRelease release("launch_full");
        std::vector<std::string> names;
        for (int i = 1; i <= 4; ++i) {
            names.push_back("data/f" + std::to_string(i) + ".bin");
            release.AddFile(names.back(), std::string(i == 4 ? 6 * 1024 * 1024 : 1000, char('0' + i)));
        }
        release.SetManifest("data|0\r\n" + release.ManifestFor(names));
        const std::wstring& folder = c.folder;
        RemoveTreeWide(folder);
        DeleteFileW(L"F:\\filler.bin");
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr)) << "the small drive is missing";
        if (c.filled) {
            ASSERT_TRUE(FillDisk(L"F:\\filler.bin")) << c.what;
        }
        OrvoClientUpdater updater;
        TestDlg dlg(updater, CommandLineFor(release, folder).c_str());
        ASSERT_TRUE(Open(dlg, true)) << c.what;
        hosttest::PumpUntil([&] { return dlg.starts > 0 || updater.WaitForWorker(0); }, 60000);
        hosttest::Pump(300);
        EXPECT_EQ(TextOf(dlg, L"server_status"), c.status) << c.what;
        EXPECT_NE(TodayErrorLog().find(c.logged), std::string::npos) << c.what;
        EXPECT_EQ(dlg.starts, 0) << c.what;
        dlg.DestroyWindow();
        RemoveTreeWide(folder);
        DeleteFileW(L"F:\\filler.bin");
    }
}

TEST(LauncherRun, ClosingTheWindowStopsTheWorkerAndKeepsTheFolder)
{
    LauncherApp app;
    TestRelease release("launch_close");
    release.AddFile("big.bin", std::string(2000000, 'n'));
    release.AddFile("small.txt", "new");
    release.SetManifest("old.dll|-\r\n" + release.ManifestFor({"small.txt", "big.bin"}));
    release.AddBehaviour("big.bin stall 10");
    WriteFileBytes(release.InstallDir() + "/big.bin", "old big");
    WriteFileBytes(release.InstallDir() + "/small.txt", "old");
    WriteFileBytes(release.InstallDir() + "/old.dll", "old library");

    LauncherRun run(release);
    ASSERT_TRUE(Open(*run.dlg, true));
    ASSERT_TRUE(hosttest::PumpUntil([&] { return release.CountRequests("big.bin") > 0; }, 30000));
    hosttest::Pump(300);
    const DWORD start = GetTickCount();
    ::SendMessageW(run.dlg->m_hWnd, WM_CLOSE, 0, 0);
    const DWORD took = GetTickCount() - start;
    EXPECT_FALSE(IsWindow(run.dlg->m_hWnd));
    EXPECT_TRUE(run.updater.WaitForWorker(0));
    EXPECT_LT(took, 3000u);
    EXPECT_EQ(release.CountRequests("big.bin"), 1);  // no retry after the stop
    EXPECT_EQ(release.Installed("big.bin"), "old big");
    EXPECT_EQ(release.Installed("small.txt"), "old");        // fetched, never swapped in
    EXPECT_EQ(release.Installed("old.dll"), "old library");  // listed for deletion, never deleted
    EXPECT_TRUE(FindFiles(release.InstallDir(), ".orvobak").empty());
    EXPECT_EQ(run.dlg->starts, 0);
}

}  // namespace
