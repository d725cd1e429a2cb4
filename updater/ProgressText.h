// The figures the progress window shows for a download.
#pragma once
#include <windows.h>

// The percentage for received of total (both in KB): 1 when total is 0,
// else received * 100 / total + 1, at most 100 (and never below 0).
int ProgressPercent(int total, int received);

// KB per second for received KB over elapsedMs; 0 when no time has passed.
int SpeedKBps(int received, DWORD elapsedMs);

// The speed display's clock: the speed is shown again at most every 500 ms.
class SpeedClock {
public:
    // True when the speed is due to be shown again at tick now (the first
    // time it always is); the clock then starts its next period.
    bool Due(DWORD now);

private:
    DWORD m_lastShown = 0;
    bool m_shownOnce = false;
};
