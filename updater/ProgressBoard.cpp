#include "ProgressBoard.h"

#include <utility>

ProgressBoard::ProgressBoard(std::function<bool()> signal) : m_signal(std::move(signal)) {}

void ProgressBoard::SetCounter(int line, int lineCount)
{
    std::unique_lock<std::mutex> hold(m_lock);
    m_figures.line = line;
    m_figures.lineCount = lineCount;
    Changed(kCounter, hold);
}

void ProgressBoard::StartLine(int line, int lineCount, const char* file, DWORD now)
{
    std::unique_lock<std::mutex> hold(m_lock);
    m_figures.line = line;
    m_figures.lineCount = lineCount;
    m_figures.file = file ? file : "";
    m_figures.totalKB = m_figures.receivedKB = 0;
    m_figures.attemptStart = m_figures.progressTick = now;
    // The last file's progress, not yet taken, is outdated.
    m_figures.changed &= ~unsigned(kProgress);
    Changed(kCounter | kFile, hold);
}

void ProgressBoard::SetProgress(long long totalKB, long long receivedKB, DWORD now)
{
    std::unique_lock<std::mutex> hold(m_lock);
    if (receivedKB == 0) m_figures.attemptStart = now;
    m_figures.totalKB = totalKB;
    m_figures.receivedKB = receivedKB;
    m_figures.progressTick = now;
    Changed(kProgress, hold);
}

ProgressBoard::Figures ProgressBoard::Take()
{
    std::lock_guard<std::mutex> hold(m_lock);
    Figures taken = m_figures;
    m_figures.changed = 0;
    m_signal.Answered();
    return taken;
}

void ProgressBoard::Changed(unsigned what, std::unique_lock<std::mutex>& hold)
{
    m_figures.changed |= what;
    m_signal.Raise(hold);
}
