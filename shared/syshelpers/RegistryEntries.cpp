/*
 * Defines the registry names shared with other parts of the program and reads and writes two
 * entries. The first is a per-user Run value that starts the launcher at logon. The second is an
 * uninstall key under HKEY_LOCAL_MACHINE, written by WriteUninstallKey and read back by
 * ReadInstalledLanguage and ReadInstallDir. SetText stores text with its NUL, and ReadText accepts
 * it with or without one. The uninstall key's full path is rebuilt from its two constants on each
 * read.
 */
#include "syshelpers/RegistryEntries.h"

#include "base/WinHandles.h"

#include <vector>

const wchar_t kRunKeyPath[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t kAutoRunValue[] = L"Orvoesports";
const wchar_t kUninstallKeyPath[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const wchar_t kUninstallSubkey[] = L"Orvoesports";
const wchar_t kDisplayVersion[] = L"3.0.0.462";

namespace {

// Text values are stored with their terminating NUL, as readers of the
// uninstall list expect; our own readers accept either form.
LSTATUS SetText(HKEY key, const wchar_t* name, const std::wstring& text)
{
    // The byte count includes the NUL: "1" is stored as 4 bytes.
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

LSTATUS SetDword(HKEY key, const wchar_t* name, DWORD value)
{
    return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

std::wstring UninstallKeyFullPath()
{
    return std::wstring(kUninstallKeyPath) + L"\\" + kUninstallSubkey;
}

// Reads a REG_SZ value whether or not it was stored with its NUL.
bool ReadText(HKEY key, const wchar_t* name, std::wstring& text)
{
    DWORD type = 0, bytes = 0;
    // The first query only asks for the size; any type other than REG_SZ, REG_EXPAND_SZ included,
    // is rejected.
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS || type != REG_SZ) return false;
    // One extra character of room means a value stored without a NUL still ends in one. For
    // example, 6 bytes gives a 4-character buffer.
    std::vector<wchar_t> buf(bytes / sizeof(wchar_t) + 1, L'\0');
    DWORD size = static_cast<DWORD>(buf.size() * sizeof(wchar_t));
    // size now holds the bytes actually read, which may differ from the first query if the value
    // changed in between.
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buf.data()), &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return false;
    // Trailing NULs are dropped: an 8-byte "abc" plus NUL gives n 4, then 3.
    size_t n = size / sizeof(wchar_t);
    while (n > 0 && buf[n - 1] == L'\0') --n;
    text.assign(buf.data(), n);
    return true;
}

}  // namespace

bool SetAutoRun(const std::wstring& launcherPath)
{
    WUI::RegKey key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kRunKeyPath, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.Receive(),
                        nullptr) != ERROR_SUCCESS)
        return false;
    // The quotes are added here, so launcherPath must be given without them.
    return SetText(key.Get(), kAutoRunValue, L"\"" + launcherPath + L"\"") == ERROR_SUCCESS;
}

bool RemoveAutoRun()
{
    WUI::RegKey key;
    // With no Run key there is no value to remove, so this counts as success.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKeyPath, 0, KEY_WRITE, key.Receive()) != ERROR_SUCCESS) return true;
    return RegDeleteValueW(key.Get(), kAutoRunValue) == ERROR_SUCCESS;
}

LSTATUS WriteUninstallKey(const UninstallInfo& info)
{
    WUI::RegKey parent, key;
    // The parent is opened with no more than the right to create a subkey under it.
    LSTATUS r = RegCreateKeyExW(HKEY_LOCAL_MACHINE, kUninstallKeyPath, 0, nullptr, 0, KEY_CREATE_SUB_KEY, nullptr,
                                parent.Receive(), nullptr);
    if (r != ERROR_SUCCESS) return r;
    r = RegCreateKeyExW(parent.Get(), kUninstallSubkey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.Receive(), nullptr);
    if (r != ERROR_SUCCESS) return r;
    // All eight writes run as the array is built, in order, before any result is checked.
    const LSTATUS results[] = {
        SetText(key.Get(), L"UninstallString", L"\"" + info.uninstallerPath + L"\""),
        SetText(key.Get(), L"DisplayIcon", info.iconPath),
        SetText(key.Get(), L"IsClientApp", L"1"),
        SetText(key.Get(), L"DisplayName", info.displayName),
        SetText(key.Get(), L"DisplayVersion", kDisplayVersion),
        SetText(key.Get(), L"Publisher", info.publisher),
        SetDword(key.Get(), L"EstimatedSize", info.estimatedSizeKb),
        SetDword(key.Get(), L"ILang", info.languageIndex),
    };
    for (LSTATUS each : results)
        if (each != ERROR_SUCCESS) return each;
    // The final result is the result of closing the key.
    return key.Close();
}

LSTATUS DeleteUninstallKey()
{
    WUI::RegKey parent;
    LSTATUS r = RegOpenKeyExW(HKEY_LOCAL_MACHINE, kUninstallKeyPath, 0, KEY_WRITE, parent.Receive());
    if (r != ERROR_SUCCESS) return r;
    // RegDeleteKeyW removes the subkey only when it has no subkeys of its own; otherwise its error
    // is returned.
    return RegDeleteKeyW(parent.Get(), kUninstallSubkey);
}

DWORD ReadInstalledLanguage()
{
    WUI::RegKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, UninstallKeyFullPath().c_str(), 0, KEY_READ, key.Receive()) != ERROR_SUCCESS)
        return 0;
    DWORD value = 0, type = 0, size = sizeof value;
    // A buffer of four bytes, together with the size check, rejects a value of any other length.
    if (RegQueryValueExW(key.Get(), L"ILang", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value)
        return 0;
    return value;
}

bool ReadInstallDir(std::wstring& folder)
{
    WUI::RegKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, UninstallKeyFullPath().c_str(), 0, KEY_READ, key.Receive()) != ERROR_SUCCESS)
        return false;
    std::wstring text;
    if (!ReadText(key.Get(), L"UninstallString", text)) return false;
    if (text.size() >= 2 && text.front() == L'"' && text.back() == L'"') text = text.substr(1, text.size() - 2);
    size_t cut = text.find_last_of(L"\\/");
    // A separator in the first place leaves no folder before it.
    if (cut == std::wstring::npos || cut == 0) return false;
    folder = text.substr(0, cut);
    return true;
}
