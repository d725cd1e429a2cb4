#include "syshelpers/ProfileFolders.h"

#include "base/WinHandles.h"

namespace {

const wchar_t kProfileListPath[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";

// The text of a REG_SZ or REG_EXPAND_SZ value within the bounds (expanded
// when its type says so); empty when it is missing, of another type,
// malformed or too long.
std::wstring ReadPath(HKEY key, const wchar_t* name)
{
    DWORD type = 0, bytes = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS) return std::wstring();
    if ((type != REG_SZ && type != REG_EXPAND_SZ) || bytes % sizeof(wchar_t) != 0 ||
        bytes > (kMaxProfilePath + 1) * sizeof(wchar_t))
        return std::wstring();
    std::wstring text(bytes / sizeof(wchar_t), L'\0');
    // The value may have changed since its size was asked: then it is passed over.
    if (!bytes ||
        RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&text[0]), &bytes) != ERROR_SUCCESS)
        return std::wstring();
    text.resize(bytes / sizeof(wchar_t));
    // A value need not end in NUL; one that does ends there.
    text.resize(text.find(L'\0') == std::wstring::npos ? text.size() : text.find(L'\0'));
    if (text.size() > kMaxProfilePath || type != REG_EXPAND_SZ) return text;
    const DWORD needed = ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
    if (needed == 0 || needed > kMaxProfilePath + 1) return std::wstring();
    std::wstring expanded(needed, L'\0');
    const DWORD written = ExpandEnvironmentStringsW(text.c_str(), &expanded[0], needed);
    if (written == 0 || written > needed) return std::wstring();
    expanded.resize(written - 1);
    return expanded;
}

}  // namespace

std::vector<std::wstring> ReadProfileFolders(HKEY profileList)
{
    std::vector<std::wstring> folders;
    if (!profileList) return folders;
    for (const wchar_t* name : {L"ProfilesDirectory", L"Public", L"Default"}) {
        std::wstring folder = ReadPath(profileList, name);
        if (!folder.empty()) folders.push_back(std::move(folder));
    }
    for (DWORD i = 0; i < kMaxProfiles; ++i) {
        wchar_t sid[256];  // the longest key name the registry allows, and its NUL
        DWORD length = 256;
        const LSTATUS result = RegEnumKeyExW(profileList, i, sid, &length, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_NO_MORE_ITEMS) break;
        if (result != ERROR_SUCCESS) continue;
        WUI::RegKey profile;
        if (RegOpenKeyExW(profileList, sid, 0, KEY_QUERY_VALUE, profile.Receive()) != ERROR_SUCCESS) continue;
        std::wstring folder = ReadPath(profile.Get(), L"ProfileImagePath");
        if (!folder.empty()) folders.push_back(std::move(folder));
    }
    return folders;
}

std::vector<std::wstring> SystemProfileFolders()
{
    WUI::RegKey list;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kProfileListPath, 0, KEY_READ | KEY_WOW64_64KEY, list.Receive()) !=
        ERROR_SUCCESS)
        return std::vector<std::wstring>();
    return ReadProfileFolders(list.Get());
}
