#include "CMainDlg.h"

#include "FsPath.h"
#include "core/SApplication.h"
#include "core/STranslator.h"
#include "controls/SProgress.h"
#include "base/WinHandles.h"
#include "syshelpers/BatchFiles.h"

#include "ClientLaunch.h"
#include "ServerText.h"

using WUI::SStringW;

namespace {

const UINT_PTR kProgressTimer = 1;

SStringW FromSystem(const char* text, size_t limit)
{
    size_t n = strnlen(text, limit);
    int length = MultiByteToWideChar(CP_ACP, 0, text, int(n), nullptr, 0);
    if (length <= 0) return SStringW();
    std::wstring wide(size_t(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, int(n), &wide[0], length);
    return SStringW(wide.c_str());
}

SStringW Number(long long value)
{
    wchar_t text[24];
    _snwprintf(text, 24, L"%lld", value);
    text[23] = 0;
    return SStringW(text);
}

// True when folder holds a backup that "del.bat" would remove.
bool HasBackups(const std::wstring& folder)
{
    WIN32_FIND_DATAW entry;
    return WUI::FindHandle(FindFirstFileW((folder + L"\\*.orvobak").c_str(), &entry)).Valid();
}

}  // namespace

CMainDlg::CMainDlg(OrvoClientUpdater& updater, LauncherOptions options)
    : CProgramWnd(L"LAYOUT:XML_MAINWND"), m_updater(updater), m_options(std::move(options))
{}

BOOL CMainDlg::ProcessWindowMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId)
{
    result = 0;
    switch (msg) {
    case WM_DESTROY:
        // A worker must not go on changing the folder once the window is
        // gone; a swap under way still ends first.
        m_updater.StopWorker(kStopWaitMs);
        break;  // the host tears itself down too
    case WM_TIMER:
        if (wParam != kProgressTimer) break;
        ::KillTimer(m_hWnd, kProgressTimer);
        m_timerSet = false;
        ShowFigures();
        return TRUE;
    case kMsgReports: Schedule(); return TRUE;
    case kMsgReportsReady: ShowReports(); return TRUE;
    case kMsgCopyEnded: OnCopyEnded(); return TRUE;
    default: break;
    }
    return CProgramWnd::ProcessWindowMessage(hWnd, msg, wParam, lParam, result, mapId);
}

void CMainDlg::OnInitDialog(LPARAM)
{
    m_updater.SetDialogWindow(m_hWnd);
    // The base address is fetched by the worker: the window shows at once.
    m_updater.Init(m_options.updateUrl.c_str(), m_options.folder.c_str());
}

void CMainDlg::ShowReports()
{
    // One at a time: should showing one pump messages, a look from within
    // must not show a later report before this one's turn ends.
    Report report;
    while (m_updater.Reports().TakeOne(report)) ShowReport(report);
}

void CMainDlg::ShowReport(const Report& report)
{
    switch (report.kind) {
    case Report::kNotice: OnNotice(report.text.c_str()); break;
    case Report::kVersion: OnVersion(report.text.c_str()); break;
    case Report::kError: OnError(report.text.c_str(), report.code); break;
    case Report::kWaiting: SetText(L"server_status", Translated(report.code ? L"UpdateWaiting" : L"Updateing")); break;
    case Report::kDone: OnDone(); break;
    }
}

void CMainDlg::Schedule()
{
    // The worker reports every block it receives, and each line besides:
    // showing each would take the time the download needs.
    const DWORD tick = GetTickCount();
    if (tick - m_lastRepaint >= kProgressRepaintMs) {
        ShowFigures();
        return;
    }
    if (!m_timerSet)
        m_timerSet = ::SetTimer(m_hWnd, kProgressTimer, kProgressRepaintMs - (tick - m_lastRepaint), nullptr) != 0;
}

ProgressBoard::Figures CMainDlg::TakeFigures()
{
    return m_updater.Board().Take();
}

void CMainDlg::ShowFigures()
{
    const ProgressBoard::Figures figures = TakeFigures();
    const DWORD now = GetTickCount();
    m_lastRepaint = now;
    auto* bar = WUI::sobj_cast<WUI::SProgress>(FindChildByName(L"progress"));
    if (figures.changed & ProgressBoard::kCounter)
        SetText(L"txt_number", Number(figures.line) + L"/" + Number(figures.lineCount));
    bool nameShown = false;
    if (figures.changed & ProgressBoard::kFile) {
        // A name that does not fit the window's field is not shown.
        m_fileName = figures.file.size() < 256 ? figures.file : "";
        SetText(L"txt_speed", FromSystem(m_fileName.c_str(), 256));
        nameShown = true;
    }
    if (!(figures.changed & ProgressBoard::kProgress)) {
        if (nameShown && bar) {
            bar->SetRange(0, 100);
            bar->SetValue(100);
        }
        return;
    }
    if (bar) {
        const ProgressBarFigures shown = BarFigures(figures.totalKB, figures.receivedKB);
        bar->SetRange(0, shown.range);
        bar->SetValue(shown.value);
    }
    SetText(L"txt_progress", Number(ProgressPercent(figures.totalKB, figures.receivedKB)) + L"%");
    // The speed names the file too; it is taken over the file's own time.
    // Before the first line (the manifest coming) there is no file to name.
    if (!m_fileName.empty() && m_speedClock.Due(now)) {
        const long long speed = SpeedKBps(figures.receivedKB, figures.progressTick - figures.attemptStart);
        SetText(L"txt_speed", FromSystem(m_fileName.c_str(), 256) + L":" + Number(speed) + L"KB/s");
    }
}

void CMainDlg::OnNotice(const char* text)
{
    WUI::SWindow* notice = FindChildByName(L"txt_notice");
    if (!notice || !notice->IsClass(L"richedit")) return;
    const size_t length = strnlen(text, kNoticeMaxBytes);
    notice->SetWindowText(DecodeServerText(text, length, length == size_t(kNoticeMaxBytes)).c_str());
}

void CMainDlg::OnVersion(const char* text)
{
    const size_t length = strnlen(text, kVersionMaxBytes);
    const std::wstring decoded = DecodeServerText(text, length, length == size_t(kVersionMaxBytes));
    const VersionText version = ParseVersionText(decoded.c_str());
    if (!version.accepted) {
        // Cut to fit, the name could be another program's.
        m_clientName.clear();
        ShowError(L"version.txt", ERROR_INVALID_NAME);
        return;
    }
    if (version.namesClient) m_clientName = version.clientName;
    SetText(L"current_version", version.shown.c_str());
}

void CMainDlg::OnError(const char* text, int code)
{
    if (DecideEnd(false, DWORD(code)) == RunEnd::AskForRights) {
        AskForRights();
        return;
    }
    if (!FindChildByName(L"server_status")) return;
    SetText(L"server_status",
            Translated(L"updateError") + L":" + FromSystem(text, kErrorMaxBytes) + L"_" + Number(code));
}

void CMainDlg::ShowError(const std::wstring& what, DWORD code)
{
    const SStringW shown = what.empty() ? Number(code) : SStringW(what.c_str()) + L"_" + Number(code);
    m_updater.LogError("error shown: %s", Utf8FromWide(shown.c_str()).c_str());
    SetText(L"server_status", Translated(L"updateError") + L":" + shown);
}

RunEnd CMainDlg::DecideEnd(bool done, DWORD error) const
{
    RunOutcome outcome;
    outcome.done = done;
    outcome.error = error;
    outcome.elevated = RunsElevated();
    outcome.elevatedCopy = m_options.elevatedCopy;
    outcome.asked = m_askedForRights;
    return DecideRunEnd(outcome);
}

void CMainDlg::AskForRights()
{
    m_askedForRights = true;
    // The copy takes the folder's turn, which the worker gives up as it ends.
    m_updater.WaitForWorker(kStopWaitMs);
    m_updater.Log("the install folder refused the update: asking for a copy with administrator rights");
    const DWORD error = StartElevatedCopy();
    if (error) {
        ShowError(L"", error);
        return;
    }
    SetText(L"server_status", Translated(L"UpdateWaiting"));
}

DWORD CMainDlg::StartElevatedCopy()
{
    return m_copy.Start(m_hWnd, ExecutablePathW(), ElevatedCopyParameters(GetCommandLineW()), kMsgCopyEnded);
}

void CMainDlg::OnCopyEnded()
{
    m_updater.Log("the copy with administrator rights has ended: checking the folder again");
    SetText(L"server_status", Translated(L"Updateing"));
    m_updater.Init(m_options.updateUrl.c_str(), m_options.folder.c_str());
}

void CMainDlg::EndElevatedCopy()
{
    // No client and no "del.bat": they would run with administrator rights.
    ExitProcess(0);
}

void CMainDlg::OnDone()
{
    SetText(L"server_status", Translated(L"UpdateComplete"));
    if (DecideEnd(true, 0) == RunEnd::EndCopy) {
        m_updater.ReleaseFolder();
        EndElevatedCopy();
        return;
    }
    const std::wstring folder = m_updater.GetInstallFolderW();
    // Never a path, and never the launcher itself (it would start itself
    // for ever).
    DWORD error = ERROR_INVALID_NAME;
    if (IsAcceptableClientName(m_clientName, LauncherFileName())) error = StartClient(folder, m_clientName);
    if (error == 0) OnClientStarted(folder);
    else ShowError(L"", error);
    // "del.bat" runs by now, or never will: another launcher may have the folder.
    m_updater.ReleaseFolder();
}

void CMainDlg::OnClientStarted(const std::wstring& folder)
{
    // Only where a backup was left (one another program held): a launcher
    // the folder refuses could not write it, and an up-to-date run needs none.
    if (HasBackups(folder)) WriteDelBatAndRun(folder);
    // The worker, which still holds the folder, ends with the process.
    ExitProcess(0);
}

void CMainDlg::SetText(LPCWSTR name, const SStringW& text)
{
    if (WUI::SWindow* element = FindChildByName(name)) element->SetWindowText(text);
}

SStringW CMainDlg::Translated(LPCWSTR key)
{
    WUI::SApplication* app = WUI::SApplication::GetSingletonPtr();
    WUI::ITranslatorMgr* translator = app ? app->GetTranslator() : nullptr;
    return translator ? translator->Translate(key, L"dlg_main") : SStringW(key);
}
