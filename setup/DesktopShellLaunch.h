// Starting a program with the rights of the user who started the setup: the
// setup may run with administrator rights, the user's desktop shell runs
// with the user's own, and a program it starts gets those.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

// Asks the desktop shell to start exe in folder, through the shell's own
// window list (the desktop's window, its browser, the active view and the
// shell's automation object behind it): S_OK once the shell took the
// request; else why it could not (no shell or no desktop window: E_FAIL,
// or the failing call's own result).
HRESULT StartThroughDesktopShell(const std::wstring& exe, const std::wstring& folder);

// How a program was started.
enum class LaunchRoad {
    Shell,   // by the desktop shell, with the user's own rights
    Direct,  // by the setup itself, with the setup's rights
    Failed,  // by neither
};

using ShellStart = std::function<HRESULT(const std::wstring& exe, const std::wstring& folder)>;

// Starts exe in folder through shell (StartThroughDesktopShell, unless a
// test gives another road) and, where that cannot be done, itself
// (CreateProcess, shown, inheriting no handle).
LaunchRoad StartAsDesktopUser(const std::wstring& exe, const std::wstring& folder,
                              const ShellStart& shell = StartThroughDesktopShell);
