// What the launcher's command line says, read once as it starts.
#pragma once
#include <string>

// The argument a launcher adds when it starts a copy of itself with
// administrator rights: that copy updates the folder and ends.
const wchar_t* const kElevatedCopyMarker = L"--elevatedCopy";

struct LauncherOptions {
    std::wstring folder;        // the install folder, a full path; empty when none can be had
    std::string updateUrl;      // "--updateUrl" in UTF-8; empty: the built-in one
    bool elevatedCopy = false;  // kElevatedCopyMarker was given
};

// Reads "--appPath" (a relative one from the current folder; absent or
// followed by an option: the executable's folder), "--updateUrl" and the
// marker from commandLine, whose first argument is the program.
LauncherOptions ParseLauncherOptions(const wchar_t* commandLine);
