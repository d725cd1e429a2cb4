// Files and folders the setup tests make and read back, and the profile
// list entries that name them.
#pragma once

#include "support/TestTree.h"

#include <windows.h>
#include <shlobj.h>

#include <map>
#include <string>

// Relative path ("\" between folders, folders end in "\") -> file bytes
// (empty for folders), for everything under root.
std::map<std::wstring, std::string> ReadTree(const std::wstring& root);

std::string ReadBytes(const std::wstring& path);
// The test's working folder (its binary folder under CTest).
std::wstring Cwd();
// A fresh, empty folder "work\<name>" under the working folder.
std::wstring FreshFolder(const std::wstring& name);
bool WriteBytes(const std::wstring& path, const std::string& bytes);
bool Exists(const std::wstring& path);
// The shell's known folder id (the user's or the public files); empty when
// the system does not define it.
std::wstring KnownFolder(REFKNOWNFOLDERID id);

// Another user's profile at folder, as the system's profile list names it
// (an entry under HKEY_LOCAL_MACHINE, written by the constructor, removed by
// the destructor). Written() tells whether the entry could be made.
class ListedProfile {
public:
    ListedProfile(const std::wstring& sid, const std::wstring& folder);
    ~ListedProfile();
    ListedProfile(const ListedProfile&) = delete;
    ListedProfile& operator=(const ListedProfile&) = delete;
    bool Written() const { return written_; }

private:
    std::wstring key_;
    bool written_ = false;
};
