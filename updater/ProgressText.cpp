#include "ProgressText.h"

#include <climits>

int ProgressPercent(long long total, long long received)
{
    if (total == 0) return 1;
    if (total < 0 || received < 0) return 0;
    if (received >= total) return 100;
    // KB of any length the client accepts stay below this; larger figures
    // lose their 7 lowest bits alike, which may move the result by one.
    if (received > LLONG_MAX / 100) {
        received >>= 7;
        total >>= 7;
    }
    const long long percent = received * 100 / total;
    return percent > 99 ? 100 : int(percent) + 1;
}

long long SpeedKBps(long long received, DWORD elapsedMs)
{
    if (elapsedMs == 0 || received <= 0) return 0;
    // received * 1000 / elapsedMs, in two parts that cannot overflow.
    const long long whole = received / elapsedMs, rest = received % elapsedMs;
    if (whole > LLONG_MAX / 1000) return LLONG_MAX;
    const long long fraction = rest * 1000 / elapsedMs;
    return whole * 1000 > LLONG_MAX - fraction ? LLONG_MAX : whole * 1000 + fraction;
}

ProgressBarFigures BarFigures(long long total, long long received)
{
    if (total <= 0) return {100, 100};
    if (received < 0) received = 0;
    if (received > total) received = total;
    const long long scale = total > INT_MAX ? total / INT_MAX + 1 : 1;
    return {int(total / scale), int(received / scale)};
}

bool SpeedClock::Due(DWORD now)
{
    if (m_shownOnce && now - m_lastShown < 500) return false;
    m_shownOnce = true;
    m_lastShown = now;
    return true;
}
