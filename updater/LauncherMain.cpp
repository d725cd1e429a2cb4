#include "LauncherMain.h"

#include "itemviews/SAppStartup.h"
#include "render/SSkinScrollbar.h"

#include "CMainDlg.h"
#include "DailyLog.h"
#include "Elevation.h"
#include "LauncherFolders.h"
#include "LauncherOptions.h"
#include "base/WinHandles.h"
#include "syshelpers/ClientMutex.h"

namespace {

// Sorted by name, as the table is installed without sorting.
const WUI::SNamedID::TableEntry kNamedIds[] = {
    {L"btn_close", 65536},    {L"btn_min", 65538},       {L"btn_restore", 65537}, {L"current_version", 65545},
    {L"progress", 65542},     {L"server_status", 65544}, {L"txt_notice", 65539},  {L"txt_number", 65541},
    {L"txt_progress", 65543}, {L"txt_speed", 65540},
};

// How long the launcher waits for a client it stopped to end.
const DWORD kClientStopWaitMs = 5000;

// The folder above the executable's, where the client's data lies.
void EnterParentFolder()
{
    std::wstring folder = WUI::SApplication::ModuleFileName(nullptr).c_str();
    size_t cut = folder.find_last_of(L'\\');
    if (cut != std::wstring::npos) SetCurrentDirectoryW((folder.substr(0, cut) + L"\\..").c_str());
}

bool LoadTranslator(WUI::ITranslatorMgr* manager, pugi::xml_document& doc)
{
    pugi::xml_node language = doc.child(L"language");
    WUI::ITranslator* translator = nullptr;
    if (!language || !manager->CreateTranslator(&translator) || !translator) return false;
    bool ok = translator->Load(&language, 1) && manager->InstallTranslator(translator);
    translator->Release();
    return ok;
}

}  // namespace

bool InstallLauncherTranslation(WUI::SApplication& app, const TranslationLoader& load)
{
    WUI::ITranslatorMgr* manager = app.GetTranslator();
    if (!manager) return false;
    for (LPCWSTR name : {L"lang_cn", L"lang_en"}) {
        pugi::xml_document doc;
        if (load(doc, name) && LoadTranslator(manager, doc)) return true;
    }
    return false;
}

bool InstallLauncherTranslation(WUI::SApplication& app)
{
    return InstallLauncherTranslation(
        app, [&app](pugi::xml_document& doc, LPCWSTR name) { return app.LoadXmlDocument(doc, name, L"translator"); });
}

void PrepareLauncherUi(WUI::SApplication& app, WUI::IResProvider* provider)
{
    app.InitXmlNamedID(kNamedIds, int(sizeof kNamedIds / sizeof kNamedIds[0]), true);
    app.RegisterFactory(WUI::TplSkinFactory<WUI::SSkinVScrollbar>());
    app.AddResProvider(provider, L"uidef:xml_init");
}

int LauncherMain(HINSTANCE instance)
{
    // A relative install folder is read from the folder above the executable's.
    EnterParentFolder();
    LauncherOptions options = ParseLauncherOptions(GetCommandLineW());
    const bool elevated = IsProcessElevated();
    DailyLog::SetFolders(LauncherLogFolders(options.folder, elevated));
    OrvoClientUpdater& updater = OrvoClientUpdater::GetInstance();
    // The player may not write the install folder: a run with nothing to
    // change must not need to.
    if (!elevated) updater.SetPlayerFolder(PlayerDataFolder());
    // The running client keeps its files open, and the swap could not move them.
    if (WUI::UniqueHandle(OpenMutexW(MUTEX_ALL_ACCESS, FALSE, kClientMutexName)).Valid())
        StopClientIn(options.folder, kClientStopWaitMs);
    WUI::SAppStartup startup(instance, PrepareLauncherUi);
    if (!startup.Ok()) return 1;
    InstallLauncherTranslation(startup.App());
    CMainDlg dialog(updater, std::move(options));
    return startup.RunFirstWindow(dialog);
}
