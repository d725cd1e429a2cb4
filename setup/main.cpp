// Entry point of the setup program and of the uninstaller, which is the same
// program built without the client archive.
#include "CQueryDlg.h"
#include "CSelLangDlg.h"
#include "CUnMainDlg.h"
#include "SetupNamedIds.h"
#include "SetupStartup.h"

#include "base/SystemLibrary.h"
#include "itemviews/SAppStartup.h"
#include "render/SSkinScrollbar.h"
#include "syshelpers/Processes.h"
#include "syshelpers/SafePaths.h"

namespace {

// How long the mutex of a client just stopped may take to go.
const DWORD kClientStopWaitMs = 2000;

// The framework with the program's resources, translation and first window.
int RunUserInterface(HINSTANCE instance)
{
    // Relative paths of the framework resolve beside the install folder.
    SetCurrentDirectoryW((GetModuleFolder(instance) + L"\\..").c_str());

    WUI::SAppStartup startup(instance, [](WUI::SApplication& app, WUI::IResProvider* resources) {
        app.RegisterFactory(WUI::TplSkinFactory<WUI::SSkinVScrollbar>());
        app.InitXmlNamedID(kNamedIdTable, kNamedIdCount, true);
        app.AddResProvider(resources, L"uidef:xml_init");
    });
    if (!startup.Ok()) return 1;
    const bool installing = HasClientArchive(instance);
    InstallTranslation(TranslationFor(StartupLanguage(installing)));

    // 0 only for a finished install; a finished removal ends the process
    // with 0 as it hands its folder over, so any return here is a failure.
    if (ClientStillRuns(kClientStopWaitMs)) {
        // A client the user let stop but that still runs would hold files
        // the install replaces or the removal deletes.
        CQueryDlg::Ask(L"ClientStillRuns", true);
        return 1;
    }
    if (installing) {
        CSelLangDlg dialog;
        const int result = startup.RunFirstWindow(dialog);
        return dialog.Installed() ? 0 : result;
    }
    CUnMainDlg dialog;
    return startup.RunFirstWindow(dialog);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    // Before anything loads a library: none may come from the program's folder.
    WUI::RestrictLibrarySearchToSystem();
    EnableShutdownPrivilege();
    int result = 0;
    WUI::UniqueHandle setupMutex = RunStartupChecks();
    if (setupMutex.Valid()) {
        result = RunUserInterface(instance);
        ReleaseMutex(setupMutex.Get());
    }
    return result;
}
