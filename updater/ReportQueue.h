// What the worker tells the window besides its progress (notice, version,
// errors, waiting, done), in the order it happened. Each report is a value
// kept here until the window takes it, so one the window never takes goes
// with the queue instead of with a lost message; the window is told by one
// message until it has taken all there was.
#pragma once
#include <windows.h>

#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "OnceSignal.h"

struct Report {
    enum Kind {
        kNotice,   // text: the server's notice, at most kNoticeMaxBytes
        kVersion,  // text: the server's version text, at most kVersionMaxBytes
        kError,    // text (system code page) and code, shown as "<text>_<code>"
        kWaiting,  // code 1: another launcher has the folder, the run waits; 0: it goes on
        kDone,     // the update finished
    };
    Kind kind;
    std::string text;
    int code = 0;
};

class ReportQueue {
public:
    // signal runs on the reporting thread when a report comes to a queue the
    // window has emptied; it must not wait (a posted message) and says
    // whether the window was told. Untold, the next report tries again.
    explicit ReportQueue(std::function<bool()> signal = {});
    ReportQueue(const ReportQueue&) = delete;
    ReportQueue& operator=(const ReportQueue&) = delete;

    void Push(Report report);
    // Takes the oldest report into taken: false when there is none, and the
    // next report is signalled again.
    bool TakeOne(Report& taken);

private:
    std::mutex m_lock;
    std::deque<Report> m_reports;
    OnceSignal m_signal;  // answered once the window finds the queue empty
};
