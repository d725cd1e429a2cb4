#include "ReportQueue.h"

#include <utility>

ReportQueue::ReportQueue(std::function<bool()> signal) : m_signal(std::move(signal)) {}

void ReportQueue::Push(Report report)
{
    std::unique_lock<std::mutex> hold(m_lock);
    m_reports.push_back(std::move(report));
    m_signal.Raise(hold);
}

bool ReportQueue::TakeOne(Report& taken)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_reports.empty()) {
        m_signal.Answered();
        return false;
    }
    taken = std::move(m_reports.front());
    m_reports.pop_front();
    return true;
}
