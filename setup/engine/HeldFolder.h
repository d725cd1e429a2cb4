// A folder of the removal walk, held open without sharing its deletion:
// while the walk is in it, it cannot be renamed, moved away or swapped for a
// link, and what it lists is what its handle lists.
#pragma once

#include "base/WinHandles.h"

#include <windows.h>

#include <string>
#include <vector>

// One entry as its folder listed it.
struct HeldFolderEntry {
    std::wstring name;
    DWORD attributes = 0;
    LONGLONG id = 0;  // the file system's id of what the name stood for

    // A folder, not a link (a junction, a symbolic link) to one.
    bool IsRealFolder() const
    {
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    }
};

class CHeldFolder {
public:
    // The walk's top folder, by its full path; a link to it is followed (the
    // top is judged by where it leads). Invalid when it cannot be opened as a
    // folder or the system cannot say where it is.
    static CHeldFolder OpenTop(const std::wstring& path);

    CHeldFolder(CHeldFolder&&) = default;

    bool Valid() const { return handle_.Valid(); }
    // The path the walk names the folder by: the top's path and the names
    // listed on the way down.
    const std::wstring& Path() const { return path_; }

    // The entries the removal handles, listed through the handle: names
    // starting with "." and entries whose path would reach MAX_PATH are left
    // out. Empty when the folder is invalid or cannot be listed.
    std::vector<HeldFolderEntry> List() const;

    // The listed entry as a folder to walk, held like this one, without
    // following a link. Invalid when it is not, or no longer, the real folder
    // listed here: a file or a link, swapped since for a link or another
    // folder, held by another program, or gone.
    CHeldFolder OpenSubFolder(const HeldFolderEntry& entry) const;

    // Deletes the listed entry (a file, an empty folder, or a link itself)
    // through a handle, only when its name still opens that entry, or a link
    // put in its place, here; a read-only file is made writable first. False
    // when it stays: held by another program, changed since it was listed, or
    // a link that the system follows when it is opened (Wine's links).
    bool DeleteEntry(const HeldFolderEntry& entry) const;

    // Lets the folder go and deletes it when it is empty and still the same
    // folder at the same place. False when it stays; invalid afterwards.
    bool CloseAndDelete();

private:
    CHeldFolder(WUI::UniqueHandle handle, std::wstring path, DWORD openFlags);

    std::wstring ChildPath(const HeldFolderEntry& entry) const;
    // Where the system would say the entry stands while it is in this folder.
    std::wstring ChildFinalPath(const HeldFolderEntry& entry) const;

    WUI::UniqueHandle handle_;
    std::wstring path_;
    DWORD openFlags_ = 0;     // how it was opened, to open it again the same way
    std::wstring finalPath_;  // where the system says the folder is
    LONGLONG id_ = 0;
};
