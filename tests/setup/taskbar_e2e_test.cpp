// The programs' windows as a taskbar sees them, each program run on a Wine
// desktop of its own ("explorer /desktop=..."): a taskbar button belongs to
// the program's own window alone, however many helper windows it makes, and
// also once the window was minimised and restored.
#include "ProgramDriver.h"
#include "shared/TestFiles.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

using e2e::ProgramDriver;

namespace {

const DWORD kLong = 120000;  // a program's start, under emulation

// A top-level window as a taskbar reads it.
struct TopWindow {
    HWND hwnd = nullptr;
    std::wstring title;
    bool visible = false;
    bool toolWindow = false;
    bool appWindow = false;
    HWND owner = nullptr;
};

std::string Narrow(const std::wstring& w)
{
    std::string s;
    for (wchar_t c : w) s += c < 128 ? static_cast<char>(c) : '?';
    return s;
}

// The system's rule: a visible window gets a button when it asks for one
// (WS_EX_APPWINDOW), or when it has no owner and is no tool window.
bool OnSystemTaskbar(const TopWindow& w)
{
    return w.visible && (w.appWindow || (!w.owner && !w.toolWindow));
}

// Wine's own taskbar: every visible window without an owner, tool windows
// included (and no owned one, whatever it asks).
bool OnWineTaskbar(const TopWindow& w)
{
    return w.visible && !w.owner;
}

BOOL CALLBACK CollectTop(HWND w, LPARAM p)
{
    reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
    return TRUE;
}

// A Wine desktop of its own, with one program started on it.
class OwnDesktop {
public:
    // Starts exe (with args, a command-line tail) on a new desktop called name.
    OwnDesktop(const std::wstring& name, const std::wstring& exe, const std::wstring& args) : name_(name)
    {
        std::wstring commandLine = L"explorer.exe /desktop=" + name + L",1280x1024 \"" + exe + L"\"";
        if (!args.empty()) commandLine += L" " + args;
        STARTUPINFOW si = {};
        si.cb = sizeof(si);
        PROCESS_INFORMATION pi = {};
        if (CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
            CloseHandle(pi.hThread);
            explorer_ = pi.hProcess;
        }
    }
    // Ends the program and the desktop.
    ~OwnDesktop()
    {
        std::vector<DWORD> ended = {explorer_ ? GetProcessId(explorer_) : 0};
        for (const TopWindow& w : Windows()) {
            DWORD pid = 0;
            GetWindowThreadProcessId(w.hwnd, &pid);
            if (std::find(ended.begin(), ended.end(), pid) != ended.end()) continue;
            ended.push_back(pid);
            if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid)) {
                TerminateProcess(process, 1);
                WaitForSingleObject(process, 10000);
                CloseHandle(process);
            }
        }
        if (explorer_) {
            TerminateProcess(explorer_, 1);
            WaitForSingleObject(explorer_, 10000);
            CloseHandle(explorer_);
        }
    }
    OwnDesktop(const OwnDesktop&) = delete;
    OwnDesktop& operator=(const OwnDesktop&) = delete;

    bool Started() const { return explorer_ != nullptr; }

    // The desktop's top-level windows (a window of another desktop is not
    // visible through IsWindowVisible here: its style is read).
    std::vector<TopWindow> Windows() const
    {
        std::vector<TopWindow> windows;
        HDESK desk = OpenDesktopW(name_.c_str(), 0, FALSE, DESKTOP_READOBJECTS | DESKTOP_ENUMERATE);
        if (!desk) return windows;
        std::vector<HWND> handles;
        EnumDesktopWindows(desk, CollectTop, reinterpret_cast<LPARAM>(&handles));
        CloseDesktop(desk);
        for (HWND h : handles) {
            TopWindow w;
            w.hwnd = h;
            wchar_t title[256] = {};
            GetWindowTextW(h, title, 256);
            w.title = title;
            const LONG style = GetWindowLongW(h, GWL_STYLE), ex = GetWindowLongW(h, GWL_EXSTYLE);
            w.visible = (style & WS_VISIBLE) != 0;
            w.toolWindow = (ex & WS_EX_TOOLWINDOW) != 0;
            w.appWindow = (ex & WS_EX_APPWINDOW) != 0;
            w.owner = GetWindow(h, GW_OWNER);
            windows.push_back(w);
        }
        return windows;
    }

    // The visible host window whose root element is named rootName; null after ms.
    HWND WaitHost(const wchar_t* rootName, DWORD ms) const
    {
        HWND found = nullptr;
        ProgramDriver::WaitFor(
            [&] {
                for (const TopWindow& w : Windows()) {
                    if (!w.visible) continue;
                    const std::vector<e2e::Element> tree = spy_.Elements(w.hwnd);
                    if (!tree.empty() && tree.front().name == rootName) found = w.hwnd;
                }
                return found != nullptr;
            },
            ms);
        return found;
    }

private:
    std::wstring name_;
    HANDLE explorer_ = nullptr;
    ProgramDriver spy_;  // only asks windows for their elements
};

// The taskbar's view of the desktop while host shows: no dummy window
// counts, by the system's rule or by Wine's; by the system's rule the host
// is the one window that does, and by Wine's no other window does.
void ExpectOneTaskbarEntry(const OwnDesktop& desktop, HWND host, const char* when)
{
    SCOPED_TRACE(when);
    int systemEntries = 0;
    for (const TopWindow& w : desktop.Windows()) {
        SCOPED_TRACE(Narrow(w.title));
        if (w.title == L"WUI_DUMMY_WND") {
            EXPECT_FALSE(OnSystemTaskbar(w)) << "a dummy window on the taskbar";
            EXPECT_FALSE(OnWineTaskbar(w)) << "a dummy window on Wine's taskbar";
        }
        if (OnSystemTaskbar(w)) {
            ++systemEntries;
            EXPECT_EQ(w.hwnd, host) << "a window other than the program's own has a button";
        }
        if (OnWineTaskbar(w)) {
            EXPECT_EQ(w.hwnd, host) << "a window other than the program's own on Wine's taskbar";
        }
    }
    EXPECT_EQ(1, systemEntries);
}

// Minimises host as its minimise button does, restores it, and checks the
// taskbar's view in each state.
void MinimiseAndRestore(const OwnDesktop& desktop, HWND host)
{
    ExpectOneTaskbarEntry(desktop, host, "shown");
    ASSERT_TRUE(PostMessageW(host, WM_SYSCOMMAND, SC_MINIMIZE, 0));
    ASSERT_TRUE(ProgramDriver::WaitFor([&] { return IsIconic(host) != FALSE; }, 30000)) << "not minimised";
    ExpectOneTaskbarEntry(desktop, host, "minimised");
    ASSERT_TRUE(PostMessageW(host, WM_SYSCOMMAND, SC_RESTORE, 0));
    ASSERT_TRUE(ProgramDriver::WaitFor([&] { return !IsIconic(host); }, 30000)) << "not restored";
    ExpectOneTaskbarEntry(desktop, host, "restored");
}

void PostKey(HWND w, UINT key)
{
    PostMessageW(w, WM_KEYDOWN, key, 1);
    PostMessageW(w, WM_KEYUP, key, 0xC0000001);
}

class TaskbarE2E : public ::testing::Test {};

TEST_F(TaskbarE2E, TheSetupHasOneEntryForTheLanguageDialogThenForTheWizard)
{
    OwnDesktop desktop(L"OrvoTaskbarSetup", ORVOSETUP_EXE, L"");
    ASSERT_TRUE(desktop.Started());
    HWND language = desktop.WaitHost(L"selLangWindow", kLong);
    ASSERT_TRUE(language);
    MinimiseAndRestore(desktop, language);
    PostKey(language, VK_RETURN);  // "Continue" has the focus
    HWND wizard = desktop.WaitHost(L"mainWindow", kLong);
    ASSERT_TRUE(wizard);
    MinimiseAndRestore(desktop, wizard);
}

TEST_F(TaskbarE2E, TheUninstallerHasOneEntry)
{
    const std::wstring folder = FreshFolder(L"taskbar-uninstall");
    ASSERT_TRUE(CopyFileW(ORVOUNINSTALL_EXE, (folder + L"\\OrvoUninstall.exe").c_str(), FALSE));
    OwnDesktop desktop(L"OrvoTaskbarUninstall", folder + L"\\OrvoUninstall.exe", L"");
    ASSERT_TRUE(desktop.Started());
    HWND wizard = desktop.WaitHost(L"unmainWindow", kLong);
    ASSERT_TRUE(wizard);
    MinimiseAndRestore(desktop, wizard);
}

TEST_F(TaskbarE2E, TheLauncherHasOneEntry)
{
    // No server answers: the window stays with its error.
    const std::wstring folder = FreshFolder(L"taskbar-launcher");
    ASSERT_TRUE(CopyFileW(ORVOMAIN_EXE, (folder + L"\\OrvoMain.exe").c_str(), FALSE));
    OwnDesktop desktop(L"OrvoTaskbarLauncher", folder + L"\\OrvoMain.exe",
                       L"--appPath \"" + folder + L"\" --updateUrl http://127.0.0.1:9/updater.ini");
    ASSERT_TRUE(desktop.Started());
    HWND window = desktop.WaitHost(L"mainWindow", kLong);
    ASSERT_TRUE(window);
    MinimiseAndRestore(desktop, window);
}

}  // namespace
