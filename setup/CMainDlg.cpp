/*
 * Drives the install wizard's pages from button events: begin, license, config, installing and
 * end. Clicking install validates and secures the folder, then starts a CInstallWorker that posts
 * progress and finally a done message to this window. The done handler either registers the
 * install and shows the end page, or stops the worker to roll it back. folder_ and folderMade_ are
 * shared by validation, securing, registration and StopWorker, and StopWorker runs both on
 * WM_DESTROY and in the destructor. While installing, two timers slide a carousel of four
 * pictures.
 */
#include "CMainDlg.h"

#include "CQueryDlg.h"
#include "DesktopShellLaunch.h"
#include "InstallFolder.h"
#include "InstallSpace.h"
#include "engine/InstallWorker.h"
#include "engine/WorkerMessages.h"
#include "syshelpers/FolderRights.h"
#include "syshelpers/RegistryEntries.h"
#include "syshelpers/Shortcuts.h"

#include "controls/SProgress.h"
#include "core/EventArgs.h"
#include "core/SWindowMgr.h"

#include <shlobj.h>

#include <algorithm>

namespace {

// The order of these names is the order of the pictures in the carousel and of feathers_.
const wchar_t* const kFeatherNames[4] = {L"img_feather_show_01", L"img_feather_show_02", L"img_feather_show_03",
                                         L"img_feather_show_04"};

// The launcher path inside the install folder, used for the links, the uninstall icon, start at
// logon and the start after finishing.
std::wstring Launcher(const std::wstring& folder)
{
    return folder + L"\\OrvoMain.exe";
}

}  // namespace

// A null module falls back to the running program's own module.
CMainDlg::CMainDlg(HMODULE archiveModule)
    : CProgramWnd(L"LAYOUT:XML_MAINWND"), archiveModule_(archiveModule ? archiveModule : GetModuleHandleW(nullptr))
{}

CMainDlg::~CMainDlg()
{
    StopWorker();
}

BOOL CMainDlg::ProcessWindowMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId)
{
    // Only the main map is handled here; timers with other ids and all other messages go to the
    // base class.
    if (mapId == 0) {
        result = 0;
        switch (msg) {
        case WM_TIMER:
            if (wParam == kTimerCarouselWait || wParam == kTimerCarouselSlide) {
                OnTimer(wParam);
                return TRUE;
            }
            break;
        case kMsgInstallProgress: OnInstallProgress(wParam, lParam); return TRUE;
        case kMsgInstallDone: OnInstallDone(wParam); return TRUE;
        case WM_DESTROY: StopWorker(); break;  // then the host's own teardown
        default: break;
        }
    }
    return CProgramWnd::ProcessWindowMessage(hWnd, msg, wParam, lParam, result, mapId);
}

void CMainDlg::OnInitDialog(LPARAM lParam)
{
    // Any lParam other than 1 gives index 0; for example, lParam 2 gives 0.
    languageIndex_ = lParam == 1 ? 1 : 0;
    const WUI::SStringW icon = languageIndex_ ? L"1" : L"0";
    // Handles are stored rather than pointers, so SlideCarousel can find out through SWindowMgr
    // that a picture is gone.
    for (int i = 0; i < 4; ++i) {
        WUI::SWindow* feather = FindChildByName(kFeatherNames[i]);
        feathers_[i] = feather ? feather->GetSwnd() : 0;
    }
    currentFeather_ = 0;
    // The language index chooses which icon variant each picture shows.
    for (const wchar_t* name : {L"img_logo", L"img_begin_note", L"img_finish_note", L"img_feather_show_01",
                                L"img_feather_show_02", L"img_feather_show_03", L"img_feather_show_04"})
        if (WUI::SWindow* image = FindChildByName(name)) image->SetAttribute(L"iconIndex", icon, FALSE);

    for (const wchar_t* name : {L"btn_to_config", L"btn_from_license_to_config", L"btn_to_install", L"btn_finish"})
        if (WUI::SWindow* button = FindChildByName(name))
            button->GetEventSet()->SubscribeEvent(WUI::EventCmd::EventID, &CMainDlg::OnPageButton, this);
    if (WUI::SWindow* link = FindChildByName(L"link_to_license"))
        link->GetEventSet()->SubscribeEvent(WUI::EventCmd::EventID, &CMainDlg::OnLicenseLink, this);
    if (WUI::SWindow* browse = FindChildByName(L"btn_change_dir"))
        browse->GetEventSet()->SubscribeEvent(WUI::EventCmd::EventID, &CMainDlg::OnChangeDir, this);
    if (WUI::SWindow* edit = FindChildByName(L"edit_location"))
        edit->GetEventSet()->SubscribeEvent(WUI::EventInfo<WUI::EventRENotify>::id, &CMainDlg::OnLocationChanged, this);

    // By default both links and the start after finishing are ticked, and start at logon is not.
    for (const wchar_t* name :
         {L"check_create_desktop_shortcut", L"check_create_start_menu_shortcut", L"check_run_right_now"})
        if (WUI::SWindow* box = FindChildByName(name)) box->SetCheck(TRUE);
    if (WUI::SWindow* box = FindChildByName(L"check_auto_run")) box->SetCheck(FALSE);

    // The archive size is read only once, while the free space is read again whenever the folder
    // changes.
    folder_ = DefaultInstallFolder();
    SetElementText(L"edit_location", folder_);
    ShowRequiredSpace();
    ShowAvailableSpace();
}

bool CMainDlg::OnPageButton(WUI::EventArgs& args)
{
    if (IsNamed(args, L"btn_to_config")) {
        ShowPage(L"page_begin", L"page_config");
    } else if (IsNamed(args, L"btn_from_license_to_config")) {
        ShowPage(L"page_license", L"page_config");
    } else if (IsNamed(args, L"btn_to_install")) {
        // The worker_ check keeps a second click from starting a second worker. On failure the
        // wizard stays on the config page, unless securing has already destroyed the window.
        if (worker_ || !ValidateInstallDir() || !SecureInstallFolder()) return true;
        ShowPage(L"page_config", L"page_installing");
        StartInstallThread();
    } else if (IsNamed(args, L"btn_finish")) {
        // This runs before DestroyWindow because it reads a check box of this window.
        RunClientIfChecked();
        DestroyWindow();
    }
    return true;
}

bool CMainDlg::OnLicenseLink(WUI::EventArgs&)
{
    ShowPage(L"page_begin", L"page_license");
    if (WUI::SWindow* text = FindChildByName(L"re_license")) {
        // The caret and the scroll go back to the top, so the agreement is shown from its start
        // each time.
        text->SendSwndMessage(EM_SETSEL, 0, 0);
        text->SendSwndMessage(WM_VSCROLL, SB_TOP, 0);
    }
    return true;
}

bool CMainDlg::OnChangeDir(WUI::EventArgs&)
{
    const WUI::SStringW title = TranslateText(L"Location");
    BROWSEINFOW info = {};
    info.hwndOwner = m_hWnd;
    info.lpszTitle = title.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
    if (!chosen) return true;
    wchar_t path[MAX_PATH] = {};
    // An empty path counts as no choice; the item list is freed in both cases.
    const bool hasPath = SHGetPathFromIDListW(chosen, path) && path[0];
    CoTaskMemFree(chosen);
    if (!hasPath) return true;
    // The chosen folder is passed through InstallFolderUnder rather than used as it is.
    folder_ = InstallFolderUnder(path);
    SetElementText(L"edit_location", folder_);
    ShowAvailableSpace();
    return true;
}

bool CMainDlg::OnLocationChanged(WUI::EventArgs&)
{
    TakeTypedFolder();
    return true;
}

void CMainDlg::TakeTypedFolder()
{
    WUI::SWindow* edit = FindChildByName(L"edit_location");
    if (!edit) return;
    const WUI::SStringW typed = edit->GetWindowText();
    // An edit notification that leaves the text unchanged does not read the free space again.
    if (folder_ == typed.c_str()) return;
    folder_ = typed.c_str();
    ShowAvailableSpace();
}

void CMainDlg::OnClose()
{
    // On the end page the install is registered and worker_ is already reset, so the window closes
    // without asking and without stopping anything.
    if (IsOnLastPage()) {
        DestroyWindow();
        return;
    }
    if (!Ask(L"SureToExit", false)) return;
    // The worker may have ended, and the window with it, while the question was open.
    if (!IsWindow(m_hWnd)) return;
    StopWorker();
    DestroyWindow();
}

void CMainDlg::OnTimer(UINT_PTR id)
{
    // This works in two phases: the wait timer fires once and hands over to a 1 ms slide timer,
    // which runs until a picture has left the view.
    if (id == kTimerCarouselWait) {
        KillTimer(kTimerCarouselWait);
        SetTimer(kTimerCarouselSlide, 1);
    } else {
        SlideCarousel();
    }
}

void CMainDlg::SlideCarousel()
{
    WUI::SWindow* images[4];
    for (int i = 0; i < 4; ++i) {
        images[i] = WUI::SWindowMgr::GetWindow(feathers_[i]);
        // When any picture is gone or not placed, the carousel stops for good, because no timer is
        // started again.
        if (!images[i] || !images[i]->IsPlaced()) {
            KillTimer(kTimerCarouselSlide);
            return;
        }
    }
    const RECT current = images[currentFeather_]->GetWindowRect();
    // The step is the current picture's right edge capped at 20. For example, a right edge of 57
    // gives steps of 20, 20 and 17, then a step of 0, which ends the slide.
    const int step = std::min<int>(current.right, 20);
    for (WUI::SWindow* image : images) {
        RECT rc = image->GetWindowRect();
        OffsetRect(&rc, -step, 0);
        image->Move(&rc);
    }
    if (step > 4) return;
    // The picture that left the view goes to the end of the row.
    const RECT last = images[(currentFeather_ + 3) % 4]->GetWindowRect();
    RECT moved = images[currentFeather_]->GetWindowRect();
    OffsetRect(&moved, last.right - moved.left, 0);
    images[currentFeather_]->Move(&moved);
    currentFeather_ = (currentFeather_ + 1) % 4;
    KillTimer(kTimerCarouselSlide);
    SetTimer(kTimerCarouselWait, kCarouselWaitMs);
}

void CMainDlg::OnInstallProgress(WPARAM total, LPARAM index)
{
    auto* progress = static_cast<WUI::SProgress*>(FindChildByName(L"prg_installing"));
    if (!progress) return;
    // The range is set again on each message because the total arrives with every message.
    progress->SetRange(0, static_cast<int>(total));
    // The entry at index is written: the bar shows the entries done, full at the last.
    progress->SetValue(static_cast<int>(index) + 1);
}

void CMainDlg::OnInstallDone(WPARAM result)
{
    // The worker has posted its last message and is ending.
    if (worker_) worker_->Wait(kStopWaitMs);
    KillTimer(kTimerCarouselWait);
    KillTimer(kTimerCarouselSlide);
    // An install without its registration could not be removed again: it failed too.
    if (result != 0 || !RegisterInstall()) {
        // StopWorker takes back what the worker added and the folder this run made.
        StopWorker();
        Ask(L"FailedToInstall", true);
        DestroyWindow();
        return;
    }
    // Resetting without RemoveAdded keeps the installed files, and it also makes any later
    // StopWorker do nothing.
    worker_.reset();
    installed_ = true;
    ShowPage(L"page_installing", L"page_end");
}

void CMainDlg::ShowRequiredSpace()
{
    // When the size is unknown, the required space shown is RequiredMiB(0).
    sizeKnown_ = ReadClientArchiveSize(archiveModule_, &unpackedSize_);
    if (!sizeKnown_) unpackedSize_ = 0;
    SetElementText(L"txt_required_space", std::to_wstring(RequiredMiB(unpackedSize_)) + L"M");
}

void CMainDlg::ShowAvailableSpace()
{
    uint64_t bytes = 0;
    availableKnown_ = GetAvailableBytes(folder_, &bytes);
    // Bytes are rounded down to MiB; for example, 3,000,000,000 bytes give 2861.
    availableMiB_ = availableKnown_ ? bytes / (1024 * 1024) : 0;
    SetElementText(L"txt_available_space", availableKnown_ ? std::to_wstring(availableMiB_) + L"M" : std::wstring());
}

bool CMainDlg::ValidateInstallDir()
{
    // The edit may hold a typed path that has not been taken yet.
    TakeTypedFolder();
    bool created = false;
    std::wstring full;
    // The archive's item names are passed along. Each failing case asks the user and keeps the
    // wizard on the config page.
    switch (PrepareInstallFolder(folder_, ReadClientItemNames(archiveModule_), &created, &full)) {
    case FolderCheck::kCannotCreate: Ask(L"DestinationFolderDoesNotExist", true); return false;
    case FolderCheck::kHoldsOtherFiles: Ask(L"FolderHoldsOtherFiles", true); return false;
    case FolderCheck::kProtected: Ask(L"FolderIsProtected", true); return false;
    case FolderCheck::kReady: break;
    }
    // The folder exists now, so its own volume is read.
    folder_ = full;
    folderMade_ = created;
    SetElementText(L"edit_location", folder_);
    ShowAvailableSpace();
    // Unknown free space counts as not enough. The check uses the space read again for the full
    // path.
    if (!availableKnown_ || availableMiB_ < RequiredMiB(unpackedSize_)) {
        // RemoveDirectoryW removes only an empty folder, and only the folder made just now is
        // removed.
        if (created) RemoveDirectoryW(folder_.c_str());
        Ask(L"SpaceAvailableIsNotEnough", true);
        return false;
    }
    return true;
}

bool CMainDlg::SecureInstallFolder()
{
    const DWORD error = ProtectInstallFolder(folder_);
    if (error == ERROR_SUCCESS) return true;
    if (folderMade_) RemoveDirectoryW(folder_.c_str());
    // The system error code fills the message's first argument.
    CQueryDlg::Ask(L"FolderRightsFailed", true, m_hWnd, {std::to_wstring(error)});
    DestroyWindow();
    return false;
}

void CMainDlg::StartInstallThread()
{
    // The carousel timer starts before the worker, so the pictures move while it installs.
    SetTimer(kTimerCarouselWait, kCarouselWaitMs);
    worker_.reset(new CInstallWorker(archiveModule_, folder_, m_hWnd));
    if (!worker_->Start()) {
        // worker_ is reset first, so OnInstallDone has no worker to wait for and reports the
        // result kEntryMissing.
        worker_.reset();
        OnInstallDone(kEntryMissing);
    }
}

bool CMainDlg::RegisterInstall()
{
    // When the registration fails, no link or logon entry is touched.
    if (WriteUninstallInfo() != ERROR_SUCCESS) return false;
    const std::wstring launcher = Launcher(folder_);
    const WUI::SStringW name = TranslateText(L"Orvoesports");
    // Links of earlier installs, in either language.
    for (const wchar_t* earlier : {L"Orvoesports", L"Orvo对战平台"}) {
        DeleteDesktopShortcut(earlier);
        DeleteStartMenuFolder(earlier);
    }
    if (IsBoxChecked(L"check_create_desktop_shortcut")) CreateDesktopShortcut(launcher, name.c_str());
    if (IsBoxChecked(L"check_create_start_menu_shortcut"))
        CreateStartMenuShortcuts(launcher, name.c_str(), folder_ + L"\\OrvoUninstall.exe",
                                 TranslateText(L"UninstallOrvoesports").c_str());
    // An earlier install's start at logon goes when the box is not ticked now.
    if (IsBoxChecked(L"check_auto_run")) SetAutoRun(launcher);
    else RemoveAutoRun();
    // The shell is told to refresh, so new links and icons appear.
    SHChangeNotify(SHCNE_ASSOCCHANGED, 0, nullptr, nullptr);
    return true;
}

LSTATUS CMainDlg::WriteUninstallInfo()
{
    UninstallInfo info;
    info.displayName = TranslateText(L"Orvoesports").c_str();
    info.uninstallerPath = folder_ + L"\\OrvoUninstall.exe";
    info.iconPath = Launcher(folder_);
    info.publisher = TranslateText(L"Publisher").c_str();
    // The size is converted from bytes to KiB, rounded down; for example, 1,500,000 bytes give
    // 1464.
    info.estimatedSizeKb = static_cast<DWORD>(unpackedSize_ / 1024);
    info.languageIndex = static_cast<DWORD>(languageIndex_);
    return WriteUninstallKey(info);
}

void CMainDlg::RunClientIfChecked()
{
    if (!IsBoxChecked(L"check_run_right_now")) return;
    // With the rights of the user who started the setup, never the setup's
    // own: the launcher asks for more only when an update needs them.
    StartAsDesktopUser(Launcher(folder_), folder_);
}

void CMainDlg::StopWorker()
{
    // There is no worker after a successful install, because OnInstallDone reset it.
    if (!worker_) return;
    worker_->RequestStop();
    // On timeout the object is left undestroyed, and the folder is kept too, since the thread may
    // still use them.
    if (!worker_->Wait(kStopWaitMs)) {
        (void)worker_.release();  // still inside a file call: it ends with the process
        return;
    }
    // Nothing registers what an unfinished install wrote, so no uninstaller
    // would ever remove it.
    worker_->RemoveAdded();
    worker_.reset();
    // After RemoveAdded, a folder this run made can be empty again and removable.
    if (folderMade_) RemoveDirectoryW(folder_.c_str());
}

bool CMainDlg::IsOnLastPage()
{
    WUI::SWindow* finish = FindChildByName(L"btn_finish");
    // A visible finish button, checked together with its parents, means the end page is shown.
    return finish && finish->IsVisible(TRUE);
}

bool CMainDlg::IsBoxChecked(const wchar_t* name)
{
    WUI::SWindow* box = FindChildByName(name);
    return box && box->IsChecked();
}

void CMainDlg::ShowPage(const wchar_t* hide, const wchar_t* show)
{
    if (WUI::SWindow* page = FindChildByName(hide)) page->SetVisible(FALSE, TRUE);
    if (WUI::SWindow* page = FindChildByName(show)) page->SetVisible(TRUE, TRUE);
}

void CMainDlg::SetElementText(const wchar_t* name, const std::wstring& text)
{
    if (WUI::SWindow* element = FindChildByName(name)) element->SetWindowText(text.c_str());
}

bool CMainDlg::Ask(const wchar_t* key, bool oneButton)
{
    // Cancel, and a dialog that could not be made, both count as no.
    return CQueryDlg::Ask(key, oneButton, m_hWnd) == IDOK;
}
