/*
 * Walks one process snapshot for several callers: ForEachOtherProcess hands each process other
 * than the calling one to a callback that can end the walk early. KillProcessesByName and
 * StopProcessesNamed match on the snapshot's executable file name. StopProcessesInFolder opens
 * each process, reads its full image path and compares it with the normalized folder using
 * SafePaths' NormalizeFolder and IsSameOrAncestor. It then terminates the matches first and waits
 * for all of them afterwards under one shared deadline.
 */
#include "syshelpers/Processes.h"

#include "syshelpers/SafePaths.h"
#include "base/WinHandles.h"

#include <tlhelp32.h>

#include <vector>

namespace {

// Calls visit with each process of a snapshot but the calling one, until it
// returns false. False when no snapshot could be taken.
bool ForEachOtherProcess(const std::function<bool(const PROCESSENTRY32W&)>& visit)
{
    // The snapshot is taken once, so a process started after this call is not visited.
    WUI::UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.Valid()) return false;
    const DWORD self = GetCurrentProcessId();
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    // When Process32FirstW fails, for example on an empty snapshot, no process is visited but the
    // result is still true.
    for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more; more = Process32NextW(snapshot.Get(), &entry))
        if (entry.th32ProcessID != self && !visit(entry)) break;
    return true;
}

// The full path of the process's executable; empty when it cannot be read.
std::wstring ImagePath(HANDLE process)
{
    std::vector<wchar_t> buf(MAX_PATH);
    // The buffer holds 260, then 1040, 4160 and 16640 characters over the four tries; any error
    // other than a short buffer ends the loop at once.
    for (int tries = 0; tries < 4; ++tries) {
        DWORD size = static_cast<DWORD>(buf.size());
        // On success, size holds the characters written without the NUL.
        if (QueryFullProcessImageNameW(process, 0, buf.data(), &size)) return std::wstring(buf.data(), size);
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) break;
        buf.resize(buf.size() * 4);
    }
    return std::wstring();
}

}  // namespace

bool KillProcessesByName(const std::wstring& text)
{
    // An empty text would match the first process of the system.
    if (text.empty()) return false;
    bool found = false;
    // Returning false after the first match ends the walk, so at most one process is terminated.
    ForEachOtherProcess([&](const PROCESSENTRY32W& entry) {
        if (std::wstring(entry.szExeFile).find(text) == std::wstring::npos) return true;
        KillProcessById(entry.th32ProcessID);
        found = true;
        return false;
    });
    return found;
}

size_t StopProcessesNamed(const std::function<bool(const std::wstring& imageName)>& isStopped)
{
    size_t stopped = 0;
    ForEachOtherProcess([&](const PROCESSENTRY32W& entry) {
        // Process id 0 is skipped before isStopped is called.
        if (entry.th32ProcessID == 0 || !isStopped(entry.szExeFile)) return true;
        WUI::UniqueHandle process(OpenProcess(PROCESS_TERMINATE, FALSE, entry.th32ProcessID));
        if (!process.Valid()) return true;
        // The result of TerminateProcess is not checked: a process that was opened counts as
        // stopped.
        TerminateProcess(process.Get(), 0);
        ++stopped;
        return true;
    });
    return stopped;
}

size_t StopProcessesInFolder(const std::wstring& folder, DWORD waitMs,
                             const std::function<bool(const std::wstring& image)>& spare)
{
    const std::wstring root = NormalizeFolder(folder);
    if (root.empty() || IsProtectedFolder(root)) return 0;
    std::vector<WUI::UniqueHandle> stopped;
    // No snapshot: nothing is stopped.
    ForEachOtherProcess([&](const PROCESSENTRY32W& entry) {
        if (entry.th32ProcessID == 0) return true;
        // SYNCHRONIZE is what lets the wait below use this handle; the query right is what
        // ImagePath needs.
        WUI::UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE | SYNCHRONIZE,
                                              FALSE, entry.th32ProcessID));
        if (!process.Valid()) return true;
        const std::wstring image = ImagePath(process.Get());
        const size_t slash = image.find_last_of(L"\\/");
        // An image path with no separator, or one whose folder is not root or lies outside it, is
        // left running.
        if (slash == std::wstring::npos || !IsSameOrAncestor(root, NormalizeFolder(image.substr(0, slash))))
            return true;
        if (spare && spare(image)) return true;
        TerminateProcess(process.Get(), 0);
        // The open handle is kept so the process can be waited on after all the terminations have
        // been issued.
        stopped.push_back(std::move(process));
        return true;
    });
    const DWORD start = GetTickCount();
    for (const WUI::UniqueHandle& process : stopped) {
        // Unsigned subtraction stays correct across a GetTickCount wrap. With waitMs 1000, if the
        // first wait takes 600, the second gets 400; once 1000 are spent, each further wait gets 0
        // and only checks.
        const DWORD spent = GetTickCount() - start;
        WaitForSingleObject(process.Get(), spent < waitMs ? waitMs - spent : 0);
    }
    return stopped.size();
}

bool KillProcessById(DWORD processId)
{
    WUI::UniqueHandle process(OpenProcess(PROCESS_TERMINATE, FALSE, processId));
    return process.Valid() && TerminateProcess(process.Get(), 0);
}

bool EnableShutdownPrivilege()
{
    HANDLE raw = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &raw)) return false;
    WUI::UniqueHandle token(raw);
    TOKEN_PRIVILEGES privileges = {};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (!LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &privileges.Privileges[0].Luid)) return false;
    // Success of the call alone does not mean the privilege was granted.
    if (!AdjustTokenPrivileges(token.Get(), FALSE, &privileges, 0, nullptr, nullptr)) return false;
    // AdjustTokenPrivileges leaves ERROR_NOT_ALL_ASSIGNED when the token does not hold the
    // privilege.
    return GetLastError() == ERROR_SUCCESS;
}
