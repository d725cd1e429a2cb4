// Who may change the install folder: only the system and administrators, as
// in Program Files, wherever the folder lies. The elevated uninstaller and
// launcher run from it, so a folder a standard user could change would let
// that user run code as an administrator.
#pragma once

#include "base/WinHandles.h"

#include <windows.h>

#include <string>

// What a security block is for: the install folder itself, or a folder or a
// file inside it, which holds what it inherits from the install folder and
// nothing of its own.
enum class RightsOf { kInstallFolder, kFolderInside, kFileInside };

// The security block of what, in one self-relative block: Administrators as
// its owner; for the install folder, an access list of its own, not taken
// from its parent (protected): SYSTEM and Administrators full control, Users
// read and run, each passed on to every file and folder inside; for what is
// inside, those entries as inherited from it (a folder passes them on too).
// Built from well-known SIDs, never from account names, which are
// translated. Null when it cannot be built.
WUI::LocalMemory<void> InstallFolderSecurity(RightsOf what);

// Gives folder the security of the install folder, then gives each file and
// folder already inside the security of what is inside: what an earlier
// install or a user left there loses its own entries and its owner. A link
// inside is changed itself, never followed. ERROR_SUCCESS when done, and for
// a folder on a volume that keeps no access lists (FAT); else the system's
// code of the first step that failed (the folder's own, or an entry inside:
// the walk stops there).
DWORD ProtectInstallFolder(const std::wstring& folder);
