// The rights the players' own accounts get on the install folder, so the
// launcher, run without elevation, can update the client in place.
#pragma once

#include "base/WinHandles.h"

#include <windows.h>

#include <string>

// The access list existing would become: its entries kept, and the local
// Users group (by its well-known SID, never by a name, which is translated)
// granted the rights to read, write, run and delete, inherited by the files
// and folders inside, without the rights to change permissions or owner.
// Null when existing is null (no list: everyone may do anything already) or
// the list cannot be built.
WUI::LocalMemory<ACL> WithUsersModify(PACL existing);

// Gives folder the access list of WithUsersModify, which the system passes
// on to what the folder holds and will hold: any local user may then change
// the client's files. True when applied, and for a folder that needs
// nothing (no access list, or a volume that keeps none); false when the
// folder's list cannot be read, built or written.
bool GrantUsersModify(const std::wstring& folder);
