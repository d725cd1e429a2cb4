// A copy of the launcher started with administrator rights, watched until
// it ends.
#pragma once
#include <windows.h>

#include <string>

#include "base/WinHandles.h"

class CElevatedCopy {
public:
    CElevatedCopy() = default;
    // Stops watching (the copy runs on to its end).
    ~CElevatedCopy();
    CElevatedCopy(const CElevatedCopy&) = delete;
    CElevatedCopy& operator=(const CElevatedCopy&) = delete;

    // Starts exe with parameters through the "runas" verb: the system asks
    // the player for administrator rights, over owner. Once the copy has
    // ended, ended is posted to owner. 0 when it runs; else the system's
    // error, ERROR_CANCELLED when the player said no; a second start while
    // one is watched gives ERROR_BUSY.
    DWORD Start(HWND owner, const std::wstring& exe, const std::wstring& parameters, UINT ended);

private:
    static void CALLBACK OnEnded(void* self, BOOLEAN timedOut);

    WUI::UniqueHandle m_process;
    HANDLE m_wait = nullptr;  // the system's wait on m_process
    HWND m_owner = nullptr;
    UINT m_ended = 0;
};
