// Tells the window once that something waits for it, and not again until it
// has looked: the board and the report queue share this rule.
#pragma once

#include <functional>
#include <mutex>
#include <utility>

class OnceSignal {
public:
    // signal must not wait (a posted message) and says whether the window was
    // told. None: nothing is signalled.
    explicit OnceSignal(std::function<bool()> signal) : m_signal(std::move(signal)) {}

    // News came; hold is the owner's lock, held. Signals unless a signal is
    // still unanswered, with the lock released for the call; a signal that
    // failed leaves none outstanding, so the next news tries again. hold may
    // be released or held on return.
    void Raise(std::unique_lock<std::mutex>& hold)
    {
        if (m_signalled || !m_signal) return;
        m_signalled = true;
        hold.unlock();
        if (m_signal()) return;
        hold.lock();
        m_signalled = false;
    }
    // The window has looked (under the owner's lock): the next news signals.
    void Answered() { m_signalled = false; }

private:
    std::function<bool()> m_signal;
    bool m_signalled = false;  // a signal went out that no look has answered
};
