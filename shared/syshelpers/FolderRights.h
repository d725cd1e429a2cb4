// Who may change the install folder: only the system and administrators, as
// in Program Files, wherever the folder lies. The elevated uninstaller and
// launcher run from it, so a folder a standard user could change would let
// that user run code as an administrator.
#pragma once

#include "base/WinHandles.h"

#include <windows.h>

#include <string>

// The security the install folder gets, in one self-relative block:
// Administrators as its owner, and an access list of its own, not taken from
// its parent (protected): SYSTEM and Administrators full control, Users read
// and run, each passed on to every file and folder inside. Built from
// well-known SIDs, never from account names, which are translated. Null when
// it cannot be built.
WUI::LocalMemory<void> InstallFolderSecurity();

// Gives folder the owner and access list of InstallFolderSecurity, then
// makes everything already inside owned by Administrators and holding only
// what it inherits from there (entries of its own, such as an earlier
// install's grant, go). A link inside is changed itself, never followed.
// ERROR_SUCCESS when done, and for a folder on a volume that keeps no access
// lists (FAT); else the system's code of the first step that failed (the
// folder's own, or an entry inside: the walk stops there).
DWORD ProtectInstallFolder(const std::wstring& folder);
