/*
 * Parses the "name:version" text, decides whether a client name may be started, finds the running
 * executable's own file name, and starts or stops what runs from the install folder.
 * IsAcceptableClientName is meant to be given LauncherFileName as launcherName, and
 * IsLauncherImage checks against it too, so a renamed launcher is still known. StopClientIn hands
 * IsLauncherImage to StopProcessesInFolder as its test for launcher images.
 */
#include "ClientLaunch.h"

#include <cstring>
#include <vector>

#include "syshelpers/Processes.h"
#include "base/WinHandles.h"

namespace {

// A client name or shown version of 256 characters or more is refused.
const size_t kMaxName = 255;

}  // namespace

VersionText ParseVersionText(const wchar_t* text)
{
    VersionText result;
    result.accepted = true;
    if (!text) return result;
    std::wstring whole = text;
    while (!whole.empty() && (whole.back() == L'\r' || whole.back() == L'\n')) whole.pop_back();
    // The last colon splits, so "a:b.exe:1.2" names the client "a:b.exe", which
    // IsAcceptableClientName then refuses for its colon.
    size_t colon = whole.rfind(L':');
    std::wstring version = colon == std::wstring::npos ? std::wstring() : whole.substr(colon + 1);
    if (colon != std::wstring::npos) {
        result.namesClient = true;
        result.clientName = whole.substr(0, colon);
    }
    // "Main.exe:" has an empty version, so the whole "Main.exe:" is shown, while "1.0.3" alone is
    // shown as is and names no client.
    result.shown = version.empty() ? whole : version;
    // A name or version cut to fit would name another file or show a wrong
    // version: too long is refused whole.
    result.accepted = result.clientName.size() <= kMaxName && result.shown.size() <= kMaxName;
    return result;
}

bool IsAcceptableClientName(const std::wstring& name, const std::wstring& launcherName)
{
    if (name.empty() || name.size() > kMaxName) return false;
    if (name.find_first_of(L"\\/:") != std::wstring::npos || name.find(L"..") != std::wstring::npos) return false;
    // Windows drops trailing dots and blanks, so "OrvoMain.exe." is the launcher.
    if (name.back() == L'.' || name.back() == L' ') return false;
    return _wcsicmp(name.c_str(), launcherName.c_str()) != 0;
}

std::wstring LauncherFileName()
{
    std::vector<wchar_t> path(MAX_PATH);
    DWORD n;
    // A result equal to the buffer size means the path was cut, so the buffer doubles up to 32768
    // characters.
    while ((n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()))) >= path.size() && path.size() < 32768)
        path.resize(path.size() * 2);
    // A failed call (0) or a path still cut at 32768 gives an empty name.
    std::wstring full(path.data(), n < path.size() ? n : 0);
    return full.substr(full.find_last_of(L"\\/") + 1);
}

DWORD StartClient(const std::wstring& folder, const std::wstring& name)
{
    std::wstring application = folder + L"\\" + name;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // No handle of the launcher (its last socket among them) goes along.
    if (!CreateProcessW(application.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                        &process))
        return GetLastError();
    WUI::UniqueHandle ownProcess(process.hProcess), ownThread(process.hThread);
    return 0;
}

bool IsLauncherImage(const std::wstring& image)
{
    // With no separator, npos + 1 wraps to 0 and the whole image is the name.
    const std::wstring name = image.substr(image.find_last_of(L"\\/") + 1);
    return _wcsicmp(name.c_str(), L"OrvoMain.exe") == 0 || _wcsicmp(name.c_str(), LauncherFileName().c_str()) == 0;
}

size_t StopClientIn(const std::wstring& folder, DWORD waitMs)
{
    return StopProcessesInFolder(folder, waitMs, IsLauncherImage);
}
