// Which client the launcher starts, and starting it.
#pragma once
#include <windows.h>

#include <string>

// The launcher's client name until "version.txt" names another; as the
// launcher's own name it is never started.
const wchar_t* const kDefaultClientName = L"OrvoMain.exe";

// What "version.txt" says: "<client executable>:<version>".
struct VersionText {
    bool accepted = false;     // false: a part has 256 characters or more
    bool namesClient = false;  // a ":" was there: clientName replaces the client
    std::wstring clientName;   // the part before the last ":"
    std::wstring shown;        // the version, or the whole text when it has none
};

// Splits text (trailing CRs and LFs dropped) at its last ":". A null text
// gives an empty, accepted result that names no client.
VersionText ParseVersionText(const wchar_t* text);

// True when name may be started from the install folder: not empty, no
// "\", "/", ":" or "..", no trailing dot or blank, fewer than 256
// characters, and not the launcher's own executable name (letter case
// ignored).
bool IsAcceptableClientName(const std::wstring& name, const std::wstring& launcherName);

// The file name of the running executable.
std::wstring LauncherFileName();

// Starts folder\name in folder, inheriting no handle. 0 when it runs, else
// the system error.
DWORD StartClient(const std::wstring& folder, const std::wstring& name);

// True for the image path of a launcher: an executable named as the
// launcher's own ("OrvoMain.exe"), or as the running one (letter case
// ignored).
bool IsLauncherImage(const std::wstring& image);

// Stops the client running from folder: every process whose executable lies
// there or below, never this one nor another launcher (one may be in the
// middle of its swap), and waits up to waitMs for them to end so that their
// files are free. The number asked to end; 0 for a relative or system folder.
size_t StopClientIn(const std::wstring& folder, DWORD waitMs);
