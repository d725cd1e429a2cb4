// Runs one update against a message-only window and records what the worker
// reports: its queued reports, taken in turn when told, and the progress
// board, taken when told of news.
#pragma once
#include <winsock2.h>  // before windows.h, as the engine needs
#include <windows.h>

#include <string>
#include <vector>

#include "ProgressBoard.h"
#include "ReportQueue.h"
#include "support/MessageRecorder.h"

class OrvoClientUpdater;

// One thing the window learnt: a look at the board, or a report.
struct Heard {
    bool look = false;               // the board had news
    ProgressBoard::Figures figures;  // what it held when taken
    Report::Kind kind = Report::kDone;
    std::string text;
    int code = 0;
};

enum class UpdateOutcome {
    Done,   // the done report arrived
    Error,  // an error report arrived and no done report
    None,   // neither
};

class UpdateDriver {
public:
    // takeReports false: the board's news is never taken, as by a window
    // that has not looked yet.
    explicit UpdateDriver(bool takeReports = true);
    UpdateDriver(const UpdateDriver&) = delete;
    UpdateDriver& operator=(const UpdateDriver&) = delete;

    // Init, then pumps messages until the worker has ended, letting go of
    // the folder once the done report came. A worker that outlives
    // timeoutMs gives None.
    UpdateOutcome Run(OrvoClientUpdater& updater, const char* updateUrl, const char* appPath, DWORD timeoutMs = 120000);
    const std::vector<Heard>& Messages() const { return m_heard; }
    // The reports of one kind, in order.
    std::vector<Heard> Of(Report::Kind kind) const;
    // The looks at the board, in order.
    std::vector<Heard> Looks() const;

private:
    MessageRecorder m_recorder;
    std::vector<Heard> m_heard;
    bool m_done = false;
    bool m_takeReports;
    ProgressBoard* m_board = nullptr;  // the running update's, during Run
    ReportQueue* m_reports = nullptr;  // likewise
};

const char* OutcomeName(UpdateOutcome outcome);
