/*
 * Takes a turn shared by every test process by creating one folder, which only one caller can
 * create at a time. Waiters remove a folder left too long, and End or the destructor removes the
 * folder this object made.
 */
#include "support/ScreenTurn.h"

namespace {

const wchar_t kTurn[] = L"Z:\\tmp\\orvo-test-screenshot.turn";
const DWORD kWaitMs = 30000;
const ULONGLONG kStaleMs = 30000;

bool Stale()
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(kTurn, GetFileExInfoStandard, &data)) return false;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    const ULARGE_INTEGER made = {{data.ftLastWriteTime.dwLowDateTime, data.ftLastWriteTime.dwHighDateTime}};
    const ULARGE_INTEGER at = {{now.dwLowDateTime, now.dwHighDateTime}};
    // FILETIME counts 100 ns units, so dividing by 10000 gives milliseconds. A clock behind the
    // folder's write time never counts as stale.
    return at.QuadPart > made.QuadPart && (at.QuadPart - made.QuadPart) / 10000 > kStaleMs;
}

}  // namespace

ScreenTurn::ScreenTurn()
{
    const DWORD start = GetTickCount();
    while (!(m_held = CreateDirectoryW(kTurn, nullptr) != FALSE)) {
        if (GetLastError() != ERROR_ALREADY_EXISTS || GetTickCount() - start > kWaitMs) return;
        if (Stale()) RemoveDirectoryW(kTurn);
        Sleep(20);
    }
}

void ScreenTurn::End()
{
    if (m_held) RemoveDirectoryW(kTurn);
    m_held = false;
}
