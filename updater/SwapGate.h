// Decides, between the swap's steps and a stop request, whether the swap may
// change the folder. Until its first move succeeds a stop ends it with the
// folder as it was; after that the swap is finished whole, so that no stop
// leaves the folder half old, half new.
#pragma once
#include <windows.h>

#include <atomic>
#include <mutex>

class CSwapGate {
public:
    // Runs move (a rename of the folder's, true when done): refused
    // (ERROR_OPERATION_ABORTED) once stopped before any move was done. Until
    // the first move is done they run one at a time, so that a stop sees it.
    template <typename Rename>
    bool Move(Rename move)
    {
        if (m_moved) return move();
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_stopped && !m_moved) {
            SetLastError(ERROR_OPERATION_ABORTED);
            return false;
        }
        const bool done = move();
        const DWORD error = GetLastError();
        if (done) m_moved = true;
        SetLastError(error);
        return done;
    }
    // True while the swap may still change the folder: it has, or it was
    // not stopped.
    bool MayMove() const { return m_moved || !m_stopped; }
    // A stop: true when a move was done already (the swap must be let end).
    bool Stop()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_stopped = true;
        return m_moved;
    }

private:
    std::mutex m_lock;
    std::atomic<bool> m_moved{false};
    std::atomic<bool> m_stopped{false};
};
