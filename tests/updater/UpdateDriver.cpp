/*
 * Drives one update and keeps, in order, what its worker told the recorder's window. Run hands the
 * updater that window, starts it with Init, then pumps messages until the worker ends or the time
 * runs out. The handler set in the constructor turns each kMsgReports message into a look at the
 * board, and any other message into the reports waiting in the queue, draining the queue each
 * time. The board and queue pointers are set only during Run, so a message handled outside it adds
 * a look without figures, or no reports. Of and Looks then filter the record.
 */
#include "UpdateDriver.h"

#include "OrvoClientUpdater.h"

// Any value other than Done and Error, None included, reads as "none".
const char* OutcomeName(UpdateOutcome outcome)
{
    switch (outcome) {
    case UpdateOutcome::Done: return "done";
    case UpdateOutcome::Error: return "error";
    default: return "none";
    }
}

UpdateDriver::UpdateDriver(bool takeReports) : m_recorder(kMsgReports, kMsgReportsReady), m_takeReports(takeReports)
{
    m_recorder.OnMessage([this](const MessageRecorder::Message& m) {
        if (m.message == kMsgReports) {
            Heard look;
            look.look = true;
            // With m_takeReports false, or outside Run, the look keeps default figures and the
            // board's news is left untaken.
            if (m_board && m_takeReports) look.figures = m_board->Take();
            m_heard.push_back(look);
            return;
        }
        Report report;
        // Drains the whole queue on each message, so one message may add several entries and a
        // later one may find nothing; a done report anywhere sets m_done for Run.
        while (m_reports && m_reports->TakeOne(report)) {
            Heard heard;
            heard.kind = report.kind;
            heard.text = report.text;
            heard.code = report.code;
            m_heard.push_back(heard);
            m_done |= report.kind == Report::kDone;
        }
    });
}

UpdateOutcome UpdateDriver::Run(OrvoClientUpdater& updater, const char* updateUrl, const char* appPath, DWORD timeoutMs)
{
    // Cleared for each run, so Messages, Of and Looks describe only the latest Run.
    m_heard.clear();
    m_done = false;
    m_board = &updater.Board();
    m_reports = &updater.Reports();
    updater.SetDialogWindow(m_recorder.Handle());
    updater.Init(updateUrl, appPath);
    DWORD start = GetTickCount();
    bool ended;
    // Waits 5 ms at a time; the unsigned difference of tick counts stays right across the
    // counter's wrap.
    while (!(ended = updater.WaitForWorker(5)) && GetTickCount() - start < timeoutMs) {
        m_recorder.PumpFor(0);
        // As the window does once it has started the client.
        if (m_done) updater.ReleaseFolder();
    }
    // One last pump picks up messages posted just before the worker ended.
    m_recorder.PumpFor(0);
    // News that comes later finds neither (the worker has ended).
    m_board = nullptr;
    m_reports = nullptr;
    if (!ended) return UpdateOutcome::None;
    // A done report wins over any error report, since Of searches all of m_heard.
    if (!Of(Report::kDone).empty()) return UpdateOutcome::Done;
    return Of(Report::kError).empty() ? UpdateOutcome::None : UpdateOutcome::Error;
}

std::vector<Heard> UpdateDriver::Of(Report::Kind kind) const
{
    std::vector<Heard> out;
    for (const Heard& h : m_heard)
        if (!h.look && h.kind == kind) out.push_back(h);
    return out;
}

std::vector<Heard> UpdateDriver::Looks() const
{
    std::vector<Heard> out;
    for (const Heard& h : m_heard)
        if (h.look) out.push_back(h);
    return out;
}
