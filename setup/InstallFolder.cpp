#include "InstallFolder.h"

#include "engine/EntryWriter.h"
#include "engine/SzArchive.h"
#include "syshelpers/RegistryEntries.h"
#include "syshelpers/SafePaths.h"
#include "base/WinHandles.h"

#include <windows.h>
#include <shlobj.h>

#include <cwchar>
#include <set>

const wchar_t kInstallFolderName[] = L"Orvoesports";

namespace {

bool SameFolder(const std::wstring& a, const std::wstring& b)
{
    return !a.empty() && a.size() == b.size() &&
           CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
               CSTR_EQUAL;
}

// True when folder holds anything but the new files an install cut in its
// first files may have left.
bool HasEntries(const std::wstring& folder)
{
    WIN32_FIND_DATAW data;
    WUI::FindHandle find(FindFirstFileW((folder + L"\\*").c_str(), &data));
    if (!find.Valid()) return false;
    do {
        if (wcscmp(data.cFileName, L".") == 0 || wcscmp(data.cFileName, L"..") == 0) continue;
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !IsEntryWriterTempName(data.cFileName)) return true;
    } while (FindNextFileW(find.Get(), &data));
    return false;
}

// A relative path in one form: "\" between folders, none at the end, lower case.
std::wstring Folded(std::wstring path)
{
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    while (!path.empty() && path.back() == L'\\') path.pop_back();
    if (!path.empty()) CharLowerBuffW(&path[0], static_cast<DWORD>(path.size()));
    return path;
}

bool EndsWith(const std::wstring& text, const std::wstring& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// What an install of the archive's items may leave, as folded relative paths.
struct ClientNames {
    std::set<std::wstring> items;    // files and folder items
    std::set<std::wstring> folders;  // folder items and the folders on the items' way
};

ClientNames NamesOf(const std::vector<std::wstring>& clientItems)
{
    ClientNames names;
    for (const std::wstring& item : clientItems) {
        const std::wstring folded = Folded(item);
        if (folded.empty()) continue;
        names.items.insert(folded);
        names.folders.insert(folded);
        for (size_t at = folded.find(L'\\'); at != std::wstring::npos; at = folded.find(L'\\', at + 1))
            names.folders.insert(folded.substr(0, at));
    }
    return names;
}

// Calls visit(name, attributes) for each entry of folder but "." and "..";
// false when the folder cannot be listed or visit said no.
template <class Visit>
bool EveryEntry(const std::wstring& folder, Visit visit)
{
    WIN32_FIND_DATAW data;
    WUI::FindHandle find(FindFirstFileW((folder + L"\\*").c_str(), &data));
    if (!find.Valid()) return false;
    do {
        if (wcscmp(data.cFileName, L".") == 0 || wcscmp(data.cFileName, L"..") == 0) continue;
        if (!visit(std::wstring(data.cFileName), data.dwFileAttributes)) return false;
    } while (FindNextFileW(find.Get(), &data));
    return true;
}

// The launcher's "log" folder: its daily logs and nothing else.
bool HoldsOnlyLogs(const std::wstring& folder)
{
    return EveryEntry(folder, [](const std::wstring& name, DWORD attributes) {
        const std::wstring folded = Folded(name);
        return !(attributes & FILE_ATTRIBUTE_DIRECTORY) && folded.compare(0, 9, L"updatelog") == 0 &&
               EndsWith(folded, L".txt");
    });
}

// HoldsOnlyClientFiles below relative (folded; empty at the top); found is
// set once an archive item is met.
bool HoldsOnlyClientEntries(const std::wstring& folder, const std::wstring& relative, const ClientNames& names,
                            bool* found)
{
    return EveryEntry(folder, [&](const std::wstring& name, DWORD attributes) {
        const std::wstring folded = Folded(name);
        const std::wstring path = relative.empty() ? folded : relative + L"\\" + folded;
        if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return false;
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (relative.empty() && path == L"log" && !names.folders.count(path))
                return HoldsOnlyLogs(folder + L"\\" + name);
            return names.folders.count(path) != 0 && HoldsOnlyClientEntries(folder + L"\\" + name, path, names, found);
        }
        if (names.items.count(path)) {
            *found = true;
            return true;
        }
        if (IsEntryWriterTempName(name) || EndsWith(folded, L".orvobak")) return true;
        return relative.empty() && (path == L"updater.txt" || path == L"del.bat");
    });
}

}  // namespace

std::wstring DefaultInstallFolder()
{
    wchar_t buf[MAX_PATH] = {};
    if (SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILES, nullptr, SHGFP_TYPE_CURRENT, buf) != S_OK || !buf[0])
        return std::wstring();
    return InstallFolderUnder(buf);
}

std::wstring InstallFolderUnder(const std::wstring& chosen)
{
    std::wstring folder = chosen;
    while (!folder.empty() && folder.back() == L'\\') folder.pop_back();
    return folder + L"\\" + kInstallFolderName;
}

std::vector<std::wstring> ReadClientItemNames(HMODULE module)
{
    std::vector<std::wstring> names;
    HRSRC info = FindResourceW(module, L"profile", L"_7Z");
    HGLOBAL loaded = info ? LoadResource(module, info) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (bytes) SzArchive::ReadItemNames(bytes, SizeofResource(module, info), &names);
    return names;
}

bool HoldsOnlyClientFiles(const std::wstring& folder, const std::vector<std::wstring>& clientItems)
{
    const ClientNames names = NamesOf(clientItems);
    bool found = false;
    return HoldsOnlyClientEntries(folder, L"", names, &found) && found;
}

bool IsEarlierInstall(const std::wstring& folder, const std::vector<std::wstring>& clientItems)
{
    const std::wstring full = NormalizeFolder(folder);
    if (full.empty()) return false;
    std::wstring registered;
    if (ReadInstallDir(registered) && SameFolder(NormalizeFolder(registered), full)) return true;
    return HoldsOnlyClientFiles(full, clientItems);
}

FolderCheck PrepareInstallFolder(const std::wstring& folder, const std::vector<std::wstring>& clientItems,
                                 bool* created, std::wstring* normalized)
{
    *created = false;
    const std::wstring full = NormalizeFolder(folder);
    if (full.empty()) return FolderCheck::kCannotCreate;
    // A drive root, a system folder or one of the user's own is never the
    // client's, even when empty.
    if (IsProtectedFolder(full)) return FolderCheck::kProtected;
    if (CreateDirectoryW(full.c_str(), nullptr)) {
        *created = true;
    } else {
        if (GetLastError() != ERROR_ALREADY_EXISTS) return FolderCheck::kCannotCreate;
        DWORD attributes = GetFileAttributesW(full.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            return FolderCheck::kCannotCreate;
        if (HasEntries(full) && !IsEarlierInstall(full, clientItems)) return FolderCheck::kHoldsOtherFiles;
    }
    // Short names in a path expand only once the whole path exists.
    const std::wstring made = NormalizeFolder(full);
    *normalized = made.empty() ? full : made;
    return FolderCheck::kReady;
}
