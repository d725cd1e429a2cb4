// Holds a file open without sharing, as a virus scanner does for a moment
// after a file is written:
//   file_holder FILE MS EVENT   lets go after MS milliseconds (0: only when
//                               ended); sets the named EVENT once it holds FILE
// Ends with 2 when FILE cannot be opened.
#include <windows.h>

#include <shellapi.h>

#include <cwchar>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 4) return 1;
    HANDLE file = CreateFileW(argv[1], GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 2;
    if (HANDLE held = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[3])) {
        SetEvent(held);
        CloseHandle(held);
    }
    const DWORD ms = DWORD(wcstoul(argv[2], nullptr, 10));
    Sleep(ms ? ms : INFINITE);
    CloseHandle(file);
    return 0;
}
