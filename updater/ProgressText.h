// The figures the progress window shows for a download.
#pragma once
#include <windows.h>

// The percentage for received of total (both in KB): 1 when total is 0,
// else received * 100 / total + 1, at most 100 (and never below 0). Exact
// for any KB figure of a length the client accepts; beyond, both are scaled
// down alike before the product could overflow.
int ProgressPercent(long long total, long long received);

// KB per second for received KB over elapsedMs: 0 when no time has passed
// or nothing came; saturated at LLONG_MAX rather than overflowing.
long long SpeedKBps(long long received, DWORD elapsedMs);

// What the progress bar, whose range is an int, shows for received of total
// KB: both divided alike until total fits. A total of 0 shows a full bar of
// 100; received is held to 0 .. total.
struct ProgressBarFigures {
    int range;
    int value;
};
ProgressBarFigures BarFigures(long long total, long long received);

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
