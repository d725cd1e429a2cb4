/*
 * Tells held-file errors apart and paces one file's retries, each pause doubling up to a cap.
 */
#include "HeldFiles.h"

namespace {

const DWORD kLongestPauseMs = 250;

}  // namespace

bool IsHeldError(DWORD error)
{
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED;
}

bool CHeldWait::Next()
{
    const DWORD now = GetTickCount();
    if (!m_started) {
        m_started = true;
        m_start = now;
    }
    // Unsigned subtraction keeps this right when the tick count wraps.
    const DWORD spent = now - m_start;
    if (spent >= kHeldRetryMs) return false;
    const DWORD left = kHeldRetryMs - spent;
    // The last pause shrinks to the time left.
    Sleep(m_pause < left ? m_pause : left);
    m_pause = m_pause * 2 < kLongestPauseMs ? m_pause * 2 : kLongestPauseMs;
    return true;
}
