/*
 * Launches a process through the shell and has a system wait post a message to the owner window
 * when that process exits. Start stores the window and the message before it registers the wait,
 * because OnEnded reads them on a pool thread.
 */
#include "ElevatedCopy.h"

#include <shellapi.h>

CElevatedCopy::~CElevatedCopy()
{
    // Waits for a callback under way, which posts to the window.
    if (m_wait) UnregisterWaitEx(m_wait, INVALID_HANDLE_VALUE);
}

DWORD CElevatedCopy::Start(HWND owner, const std::wstring& exe, const std::wstring& parameters, UINT ended)
{
    if (m_process.Valid()) return ERROR_BUSY;
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.hwnd = owner;
    info.lpVerb = L"runas";
    info.lpFile = exe.c_str();
    info.lpParameters = parameters.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&info)) return GetLastError();
    // A shell launch can succeed without giving a process handle, and then there is nothing to
    // watch.
    if (!info.hProcess) return ERROR_INVALID_HANDLE;
    m_process.Reset(info.hProcess);
    m_owner = owner;
    m_ended = ended;
    // WT_EXECUTEONLYONCE posts one message per process. m_process stays held afterwards, so a
    // later Start returns ERROR_BUSY.
    if (!RegisterWaitForSingleObject(&m_wait, m_process.Get(), OnEnded, this, INFINITE, WT_EXECUTEONLYONCE)) {
        m_wait = nullptr;
        return GetLastError();
    }
    return 0;
}

void CALLBACK CElevatedCopy::OnEnded(void* self, BOOLEAN)
{
    auto* copy = static_cast<CElevatedCopy*>(self);
    PostMessageW(copy->m_owner, copy->m_ended, 0, 0);
}
