// The launcher's progress window: it hands the folder and address read from
// the command line to the update engine, shows what the worker reports
// (notice, file, counter, progress, speed, version, errors) and, once the
// update is done, starts the client.
// When the install folder refuses the update, it has a copy of the launcher
// with administrator rights do it, once, and then checks again (Elevation.h).
#pragma once
#include "OrvoClientUpdater.h"

#include "ui/CProgramWnd.h"

#include <string>

#include "ClientLaunch.h"
#include "ElevatedCopy.h"
#include "Elevation.h"
#include "LauncherOptions.h"
#include "ProgressText.h"

class CMainDlg : public CProgramWnd {
public:
    // options: the folder to update and where from.
    CMainDlg(OrvoClientUpdater& updater, LauncherOptions options);

    BOOL ProcessWindowMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId) override;

    // The client to start; empty once a version text was refused.
    const std::wstring& ClientName() const { return m_clientName; }

    // Longest a worker is waited for when the window closes.
    static const DWORD kStopWaitMs = 10000;
    // The worker's board (file, counter, progress) is read at most this
    // often; what came in between shows when the period is over.
    static const DWORD kProgressRepaintMs = 250;
    // Posted to the window once the copy with administrator rights has ended.
    static const UINT kMsgCopyEnded = WM_USER + 110;

protected:
    // The client runs from folder: "del.bat" removes the backups left there
    // once the launcher has gone (none is written when there are none), and
    // the launcher ends.
    virtual void OnClientStarted(const std::wstring& folder);
    // The worker's figures, taken off its board to be shown now.
    virtual ProgressBoard::Figures TakeFigures();
    virtual bool RunsElevated() const { return IsProcessElevated(); }
    // Starts the copy of the launcher that updates the folder with
    // administrator rights (kMsgCopyEnded follows its end): 0, or the
    // system's error (ERROR_CANCELLED when the player said no).
    virtual DWORD StartElevatedCopy();
    // This copy has updated the folder: it ends, starting nothing.
    virtual void EndElevatedCopy();

    void OnInitDialog(LPARAM) override;
    // The launcher ends with its window, asking nothing.
    void OnClose() override { DestroyWindow(); }

private:
    // Shows every report the worker has queued, oldest first.
    void ShowReports();
    void ShowReport(const Report& report);
    void OnNotice(const char* text);
    void OnVersion(const char* text);
    void OnError(const char* text, int code);
    // A failure of the window's own, shown as "<what>_<code>" (what empty:
    // the code alone) and logged so.
    void ShowError(const std::wstring& what, DWORD code);
    void OnDone();
    // The decision for a run that ended so.
    RunEnd DecideEnd(bool done, DWORD error) const;
    void AskForRights();
    // The copy has ended: the folder is checked again.
    void OnCopyEnded();
    // Shows the board now, or on the timer when the last look was too recent.
    void Schedule();
    void ShowFigures();
    void SetText(LPCWSTR name, const WUI::SStringW& text);
    WUI::SStringW Translated(LPCWSTR key);

    OrvoClientUpdater& m_updater;
    const LauncherOptions m_options;
    std::string m_fileName;
    std::wstring m_clientName = kDefaultClientName;
    SpeedClock m_speedClock;
    DWORD m_lastRepaint = 0;
    bool m_timerSet = false;
    bool m_askedForRights = false;
    CElevatedCopy m_copy;
};
