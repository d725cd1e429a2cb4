#include "ProgressText.h"

int ProgressPercent(int total, int received)
{
    if (total == 0) return 1;
    long long percent = (long long)received * 100 / total;
    if (percent > 99) return 100;
    return percent < 0 ? 0 : int(percent) + 1;
}

int SpeedKBps(int received, DWORD elapsedMs)
{
    if (elapsedMs == 0 || received <= 0) return 0;
    return int((long long)received * 1000 / elapsedMs);
}

bool SpeedClock::Due(DWORD now)
{
    if (m_shownOnce && now - m_lastShown < 500) return false;
    m_shownOnce = true;
    m_lastShown = now;
    return true;
}
