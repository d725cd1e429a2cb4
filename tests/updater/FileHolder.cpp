/*
 * Runs file_holder.exe from the test executable's folder on the file's full path, passing it the
 * name of a manual-reset event. It then waits until either the event is signalled or the holder
 * exits. The destructor terminates a holder that is still running.
 */
#include "FileHolder.h"

namespace {

std::wstring Wide(const std::string& utf8)
{
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    // n counts the terminating null. The resize trims at the first null, so a failed conversion
    // gives an empty string.
    std::wstring out(n > 0 ? size_t(n) : 1, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, &out[0], n);
    out.resize(wcslen(out.c_str()));
    return out;
}

std::wstring HolderExe()
{
    wchar_t self[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
    // A path cut off at MAX_PATH gives n == MAX_PATH and is dropped, which leaves only the bare
    // file name to start.
    std::wstring path(self, n < MAX_PATH ? n : 0);
    return path.substr(0, path.find_last_of(L'\\') + 1) + L"file_holder.exe";
}

}  // namespace

FileHolder::FileHolder(const std::string& path, DWORD ms)
{
    wchar_t full[MAX_PATH];
    const std::wstring wide = Wide(path);
    DWORD n = GetFullPathNameW(wide.c_str(), MAX_PATH, full, nullptr);
    if (n == 0 || n >= MAX_PATH) return;
    // A probe of the file could itself keep the holder from opening it:
    // the holder says when it holds the file.
    static LONG made = 0;
    // The process id and a counter shared by every holder in this process keep event names apart
    // across tests and processes.
    const std::wstring eventName = L"Local\\OrvoFileHolder_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                                   std::to_wstring(InterlockedIncrement(&made));
    WUI::UniqueHandle held(CreateEventW(nullptr, TRUE, FALSE, eventName.c_str()));
    if (!held.Valid()) return;
    std::wstring commandLine =
        L"file_holder.exe \"" + std::wstring(full) + L"\" " + std::to_wstring(ms) + L" " + eventName;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(HolderExe().c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info))
        return;
    CloseHandle(info.hThread);
    m_process.Reset(info.hProcess);
    const HANDLE either[] = {held.Get(), m_process.Get()};
    // True only when the event fires first. A holder that exits first, or a 10 s timeout, leaves
    // Valid() false.
    m_held = WaitForMultipleObjects(2, either, FALSE, 10000) == WAIT_OBJECT_0;
}

FileHolder::~FileHolder()
{
    if (m_process.Valid() && WaitForSingleObject(m_process.Get(), 0) == WAIT_TIMEOUT) {
        TerminateProcess(m_process.Get(), 1);
        WaitForSingleObject(m_process.Get(), 5000);
    }
}
