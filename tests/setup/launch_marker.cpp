// Stands in for the installed launcher in the install tests: it writes the
// folder it was started in (its current directory) to "launched.txt" beside
// itself, and the executable name of the process that started it to
// "launched_by.txt" (both UTF-16), then ends.
#include <windows.h>

#include <tlhelp32.h>

#include <string>

namespace {

// The executable name of the process that started this one; empty when it
// has ended or cannot be found.
std::wstring ParentName()
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return L"";
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    DWORD parent = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        if (entry.th32ProcessID == GetCurrentProcessId()) parent = entry.th32ParentProcessID;
    std::wstring name;
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        if (parent && entry.th32ProcessID == parent) name = entry.szExeFile;
    CloseHandle(snapshot);
    return name;
}

bool WriteBeside(const std::wstring& self, const wchar_t* name, const std::wstring& text)
{
    const std::wstring path = self.substr(0, self.find_last_of(L'\\') + 1) + name;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(file);
    return true;
}

}  // namespace

int main()
{
    wchar_t self[MAX_PATH] = {}, cwd[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    GetCurrentDirectoryW(MAX_PATH, cwd);
    // The starter's name first: the tests wait for "launched.txt".
    if (!WriteBeside(self, L"launched_by.txt", ParentName())) return 1;
    return WriteBeside(self, L"launched.txt", cwd) ? 0 : 1;
}
