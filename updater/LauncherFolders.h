// Where the launcher writes what is its own rather than the client's: its
// logs, and the manifest while a run reads it.
#pragma once
#include <string>
#include <vector>

// "<local application data>\Orvoesports": the player's own folder, for
// what the launcher keeps when it may not write the install folder; the
// same name in every language. Empty when the system names no such folder.
std::wstring PlayerDataFolder();

// The folders the launcher's logs go to, the first that takes the day's
// file: the install folder's "log", then, unless elevated, the player's
// (PlayerDataFolder's "log"). A launcher with administrator rights never
// writes where the player's own programs could change what it writes.
std::vector<std::wstring> LauncherLogFolders(const std::wstring& installFolder, bool elevated);
