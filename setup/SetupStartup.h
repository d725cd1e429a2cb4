// What the setup program decides before its first window: whether it may
// run (one setup at a time, the client not running), whether it installs or
// uninstalls, and in which language it starts.
#pragma once

#include "base/WinHandles.h"
#include "syshelpers/ClientMutex.h"

#include <windows.h>

#include <string>

// Names the checks and the tests share.
extern const wchar_t kSetupMutexName[];  // owned by the running setup or uninstaller for its whole life
extern const wchar_t kStartupTitle[];
extern const wchar_t kAnotherSetupRuns[];
extern const wchar_t kClientRuns[];

// The single-instance and client checks, asking the user with a message box
// where another setup or uninstaller or the client runs (OK stops it, Cancel
// ends the program). The client is stopped by where it lies, not by its
// name, which the update server chooses: every process of the folder the
// uninstall registration names, this program excepted. The setup's mutex,
// owned by the calling thread, on success; none when the program must end:
// the user cancelled, or the mutex could not be made or is still owned by
// another setup or uninstaller that could not be stopped (both reported).
// Whether the client did stop is for ClientStillRuns to tell.
WUI::UniqueHandle RunStartupChecks();

// True for the image name of a setup or uninstaller, which "another setup"
// stops: "OrvoSetup.exe" or "OrvoUninstall.exe" in any letter case, also as
// a browser renames a second download ("OrvoSetup (1).exe",
// "OrvoSetup(2).exe"). False for any other name, one that merely holds
// those ("NotOrvoSetupNotes.exe") among them.
bool IsSetupProgramName(const std::wstring& imageName);

// True when the client still runs (its mutex exists) after up to ms of
// waiting for a stopped one's mutex to go.
bool ClientStillRuns(DWORD ms);

// True when module carries the client archive (the install road); false
// for the uninstaller, which is the same program built without it.
bool HasClientArchive(HMODULE module);

// The language the program starts in: the system default when installing;
// when uninstalling, English if the install stored a non-zero language
// index, else Chinese simplified.
LCID StartupLanguage(bool installing);

// The languages shown in Chinese: Chinese traditional (Taiwan) and Chinese
// simplified (PRC); any other is shown in English.
bool IsChineseLanguage(LCID language);
// "lang_cn" for the Chinese languages, "lang_en" for any other.
const wchar_t* TranslationFor(LCID language);
// The same for the wizard's language index (0 Chinese, 1 English).
const wchar_t* TranslationForIndex(int languageIndex);

// Loads the translation table named (type "translator") from the
// application's resources and installs it in the application's translator
// manager, ahead of those installed before. False, with nothing changed,
// when the resource is missing or malformed or there is no manager.
bool InstallTranslation(const wchar_t* name);
