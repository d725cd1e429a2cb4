// The users' profile folders the system lists, other users' among them,
// which the shell names to no one but their own user.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Bounds of what is read from a profile list: the subkeys (profiles) read,
// and the characters of a path, before and after its variables are expanded.
const DWORD kMaxProfiles = 1024;
const size_t kMaxProfilePath = 32767;

// The folders a profile list key names: its own values "ProfilesDirectory"
// (the profiles' parent), "Public" and "Default", and each subkey's
// "ProfileImagePath"; REG_EXPAND_SZ values expanded, REG_SZ taken as they
// are. A value of another type, an empty one, one of an odd byte count and
// one longer than kMaxProfilePath characters (expanded or not) is passed
// over; the subkeys past the first kMaxProfiles are not read. Empty for a
// null key.
std::vector<std::wstring> ReadProfileFolders(HKEY profileList);

// ReadProfileFolders of the system's list, the key "ProfileList" under
// HKEY_LOCAL_MACHINE "SOFTWARE\Microsoft\Windows NT\CurrentVersion" (its
// native view on 64-bit Windows); empty when it cannot be opened.
std::vector<std::wstring> SystemProfileFolders();
