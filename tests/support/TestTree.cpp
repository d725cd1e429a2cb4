/*
 * Walks a folder tree with the Win32 find calls, both to delete it depth first and to list its
 * files relative to the root. Neither function enters a reparse point: a link is removed or
 * reported as an entry of its own.
 */
#include "support/TestTree.h"

#include <windows.h>

#include <vector>

void RemoveTree(const std::wstring& root)
{
    DWORD attributes = GetFileAttributesW(root.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    // A reparse point to a directory falls to the file branch below, where DeleteFileW fails on it
    // and RemoveDirectoryW removes the link alone.
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        // Listed before anything goes: deleting during a search can skip entries.
        WIN32_FIND_DATAW d;
        HANDLE h = FindFirstFileW((root + L"\\*").c_str(), &d);
        std::vector<std::wstring> names;
        if (h != INVALID_HANDLE_VALUE) {
            do {
                std::wstring name = d.cFileName;
                if (name != L"." && name != L"..") names.push_back(name);
            } while (FindNextFileW(h, &d));
            FindClose(h);
        }
        for (const std::wstring& name : names) RemoveTree(root + L"\\" + name);
        RemoveDirectoryW(root.c_str());
        return;
    }
    // Clearing read-only first lets DeleteFileW remove the file.
    SetFileAttributesW(root.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!DeleteFileW(root.c_str())) RemoveDirectoryW(root.c_str());
}

namespace {

void ListInto(const std::wstring& folder, const std::wstring& prefix, std::vector<std::wstring>& out)
{
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = entry.cFileName;
        if (name == L"." || name == L"..") continue;
        // Files and links go into out with the prefix built so far, while a folder adds its name
        // and a backslash to the prefix, giving paths such as a\b\c.txt.
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            !(entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            ListInto(folder + L"\\" + name, prefix + name + L"\\", out);
        else out.push_back(prefix + name);
    } while (FindNextFileW(find, &entry));
    FindClose(find);
}

}  // namespace

std::vector<std::wstring> ListTree(const std::wstring& root)
{
    std::vector<std::wstring> files;
    ListInto(root, L"", files);
    return files;
}
