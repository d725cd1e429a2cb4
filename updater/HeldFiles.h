// Files another program holds for a moment: a scanner opens every new file
// just after it is written, and a moment later lets go. A move of such a
// file fails with one of a few errors; tried again a little later, it goes.
#pragma once
#include <windows.h>

// True for the errors of a file held or refused for now: a sharing or lock
// violation, or access denied.
bool IsHeldError(DWORD error);

// Paces the tries of one held file: pauses from 50 ms growing to 250 ms,
// for kHeldRetryMs in all from the first failed try.
class CHeldWait {
public:
    static const DWORD kHeldRetryMs = 6000;

    // Waits before the next try: false, at once, when the time is up.
    bool Next();

private:
    bool m_started = false;
    DWORD m_start = 0;
    DWORD m_pause = 50;
};
