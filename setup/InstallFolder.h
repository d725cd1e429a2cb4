// Where the client is installed: the default folder, a folder chosen in the
// browser, and the checks a folder must pass before anything is written.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The name of the client's own folder under the folder a user picks.
extern const wchar_t kInstallFolderName[];  // "Orvoesports"

// "<Program Files>\Orvoesports"; empty when the system does not name
// Program Files.
std::wstring DefaultInstallFolder();

// chosen with its trailing backslashes removed, then "\Orvoesports".
std::wstring InstallFolderUnder(const std::wstring& chosen);

// The names of the items (files and folders) of the client archive module
// carries, read from its header. Empty when it carries none or the header
// is damaged.
std::vector<std::wstring> ReadClientItemNames(HMODULE module);

// True when folder holds at least one of the archive's items and nothing
// but what an install of clientItems (the archive's item names, "/" or "\"
// between folders) and the launcher leave there, in any letter case: the
// items and the folders on their way, backups ("*.orvobak") and the new
// file of a cut install ("orv*.tmp") beside them, and at the top
// "updater.txt", "del.bat" and the "log" folder of the launcher's daily logs
// ("UpdateLog*.txt"). Files an update brought are not known here, nor what
// a link leads to: either makes it false, as do an empty folder and one
// that cannot be listed.
bool HoldsOnlyClientFiles(const std::wstring& folder, const std::vector<std::wstring>& clientItems);

// Whether folder already holds the client: it is the folder the uninstall
// registration names, or HoldsOnlyClientFiles. A file of the launcher's
// name among other files does not make it one.
bool IsEarlierInstall(const std::wstring& folder, const std::vector<std::wstring>& clientItems);

enum class FolderCheck {
    kReady,            // exists (perhaps made just now) and may receive the files
    kCannotCreate,     // not a full path, its parent is missing, or a file has the name
    kHoldsOtherFiles,  // not empty and not an earlier install
    kProtected,        // a drive root, a system folder or a known folder of the user's files
};

// Makes the install folder when missing (only its last level, so a
// mistyped parent is not made) and checks that installing there cannot mix
// the client with other files, which the uninstall would later remove.
// clientItems are the archive's item names (see IsEarlierInstall). created
// tells whether the call made the folder; normalized gets the full form of
// the path on kReady.
FolderCheck PrepareInstallFolder(const std::wstring& folder, const std::vector<std::wstring>& clientItems,
                                 bool* created, std::wstring* normalized);
