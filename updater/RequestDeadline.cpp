#include "RequestDeadline.h"

namespace {

const ULONGLONG kNever = ~0ull;

ULONGLONG SaturatedSum(ULONGLONG a, ULONGLONG b)
{
    return a > kNever - b ? kNever : a + b;
}

// The time bytes take at the minimum rate, in two parts that cannot
// overflow for any length (a product with 1000 could, past 18 PB).
ULONGLONG BodyMs(long long bytes)
{
    if (bytes <= 0) return 0;
    const ULONGLONG rate = RequestDeadline::kMinBytesPerSecond;
    return ULONGLONG(bytes) / rate * 1000 + ULONGLONG(bytes) % rate * 1000 / rate;
}

}  // namespace

RequestDeadline::RequestDeadline(int timeoutSeconds, DWORD rateWindowMs) : m_windowMs(rateWindowMs)
{
    if (timeoutSeconds > 0) m_end = GetTickCount64() + ULONGLONG(timeoutSeconds) * 1000;
}

void RequestDeadline::AllowBody(long long bytes)
{
    if (!Limited()) return;
    m_growing = bytes < 0;
    m_headEnd = m_end;
    m_end = SaturatedSum(m_end, BodyMs(bytes));
    if (m_windowMs) {
        m_windowBytes = kMinBytesPerSecond * m_windowMs / 1000;
        if (m_windowBytes < 1) m_windowBytes = 1;
        m_windowStart = 0;
        m_windowEnd = GetTickCount64() + m_windowMs;
    }
}

void RequestDeadline::BodyReceived(long long received)
{
    if (m_growing && received > 0) m_end = SaturatedSum(m_headEnd, BodyMs(received));
    if (m_windowEnd && received - m_windowStart >= m_windowBytes) {
        m_windowStart = received;
        m_windowEnd = GetTickCount64() + m_windowMs;
    }
}

DWORD RequestDeadline::MsLeft() const
{
    ULONGLONG now = GetTickCount64();
    ULONGLONG end = m_windowEnd && m_windowEnd < m_end ? m_windowEnd : m_end;
    if (!Limited() || now >= end) return 0;
    ULONGLONG left = end - now;
    return left < 0xFFFFFFFEull ? DWORD(left) : 0xFFFFFFFEu;
}
