/*
 * Test helpers for files, folders and the profile list. ReadTree walks a folder recursively
 * through Walk and maps each relative path to its bytes from ReadBytes. FreshFolder clears and
 * recreates a folder under "work" in the working folder. ListedProfile adds a profile list entry
 * for its lifetime.
 */
#include "TestFiles.h"

#include <windows.h>
#include <shlobj.h>

#include <vector>

namespace {

// rel is empty or ends in "\", so root + "\" + rel + "*" lists exactly that folder; folders become
// keys ending in "\" with empty bytes.
void Walk(const std::wstring& root, const std::wstring& rel, std::map<std::wstring, std::string>& out)
{
    WIN32_FIND_DATAW d;
    HANDLE h = FindFirstFileW((root + L"\\" + rel + L"*").c_str(), &d);
    // A missing or unlistable folder adds nothing and reports no error.
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        std::wstring name = d.cFileName;
        if (name == L"." || name == L"..") continue;
        if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            out[rel + name + L"\\"] = std::string();
            // A linked folder is recorded but never entered, so a link to an outer folder cannot
            // loop or pull in files outside root.
            if (!(d.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) Walk(root, rel + name + L"\\", out);
        } else {
            out[rel + name] = ReadBytes(root + L"\\" + rel + name);
        }
    } while (FindNextFileW(h, &d));
    FindClose(h);
}

}  // namespace

std::map<std::wstring, std::string> ReadTree(const std::wstring& root)
{
    std::map<std::wstring, std::string> out;
    Walk(root, L"", out);
    return out;
}

std::string ReadBytes(const std::wstring& path)
{
    // Sharing writes lets the test read a file another process still holds open for writing.
    HANDLE h =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    // A file that cannot be opened reads back as empty, just like an empty file.
    if (h == INVALID_HANDLE_VALUE) return std::string();
    std::string out;
    char buf[65536];
    DWORD n = 0;
    while (ReadFile(h, buf, sizeof buf, &n, nullptr) && n > 0) out.append(buf, n);
    CloseHandle(h);
    return out;
}

bool WriteBytes(const std::wstring& path, const std::string& bytes)
{
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD n = 0;
    // True only when the write succeeds and every byte was written.
    bool ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr) && n == bytes.size();
    CloseHandle(h);
    return ok;
}

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring Cwd()
{
    wchar_t buf[MAX_PATH];
    DWORD n = GetCurrentDirectoryW(MAX_PATH, buf);
    // On failure, or when the path needs MAX_PATH or more characters, "." is returned instead.
    return n > 0 && n < MAX_PATH ? std::wstring(buf, n) : std::wstring(L".");
}

std::wstring FreshFolder(const std::wstring& name)
{
    std::wstring path = Cwd() + L"\\work\\" + name;
    // The old tree is removed first so leftovers from an earlier run are gone; "work" is created
    // before its child because CreateDirectoryW makes one level.
    RemoveTree(path);
    CreateDirectoryW((Cwd() + L"\\work").c_str(), nullptr);
    CreateDirectoryW(path.c_str(), nullptr);
    return path;
}

std::wstring KnownFolder(REFKNOWNFOLDERID id)
{
    PWSTR path = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &path)) && path) folder = path;
    CoTaskMemFree(path);
    return folder;
}

ListedProfile::ListedProfile(const std::wstring& sid, const std::wstring& folder)
    : key_(L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList\\" + sid)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, key_.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    // The size counts the terminating NUL, so "C:\x" is stored as 10 bytes.
    written_ = RegSetValueExW(key, L"ProfileImagePath", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                              static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    RegCloseKey(key);
}

ListedProfile::~ListedProfile()
{
    // The whole key is deleted even when the constructor could not write it.
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, key_.c_str());
}
