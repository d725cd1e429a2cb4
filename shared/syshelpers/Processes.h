// Stopping a running program and the shutdown privilege.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

// Terminates (exit code 0) the first process in a process snapshot whose
// executable name contains text (case-sensitive), never the calling
// process. False for an empty text, a failed snapshot or no match; true
// when a matching process was found, even if it could not be terminated.
bool KillProcessesByName(const std::wstring& text);

// Terminates (exit code 0) every process whose executable's file name, as
// the process snapshot gives it, isStopped accepts, never the calling
// process. The number of processes found and asked to end; one that cannot
// be opened is not counted. 0 for a failed snapshot.
size_t StopProcessesNamed(const std::function<bool(const std::wstring& imageName)>& isStopped);

// Terminates (exit code 0) every process whose executable lies in folder
// or below it, by the full path the system gives for its image, never the
// calling process nor one whose image path spare (when given) accepts, and
// waits up to waitMs in all for them to end. The number of processes found
// there and asked to end; one that cannot be opened (another user's, an
// elevated one's) is not counted. 0, with nothing stopped, for an empty or
// relative folder and for a protected one (IsProtectedFolder): a system
// folder is never taken for the client's.
size_t StopProcessesInFolder(const std::wstring& folder, DWORD waitMs,
                             const std::function<bool(const std::wstring& image)>& spare = {});

// Terminates the process with exit code 0. False when it cannot be opened
// or terminated.
bool KillProcessById(DWORD processId);

// Enables SeShutdownPrivilege for this process. False when the token
// cannot be opened or the privilege was not granted.
bool EnableShutdownPrivilege();
