// One update at a time in an install folder: the launchers of every user
// logged on share a named mutex in the global namespace whose name comes
// from the folder's full path.
#pragma once
#include <windows.h>

#include <string>

#include "base/WinHandles.h"

// The folder's key: the full path with short names expanded, "\" only, no
// trailing "\" and upper case, as the hexadecimal MD5 of its UTF-8. Every
// spelling of one folder gives the same key; a folder that cannot be
// resolved is keyed as it is spelled.
std::wstring FolderKey(const std::wstring& folder);
// The mutex name for folder: "Global\OrvoUpdateFolder_" and its key.
std::wstring FolderLockName(const std::wstring& folder);

// The access list every folder lock is made with: SYSTEM and the
// Administrators may do anything with it, every signed-in user
// (Authenticated Users, by its well-known SID) may wait on it and let go of
// it, which is all a launcher asks.
class FolderLockSecurity {
public:
    FolderLockSecurity();
    FolderLockSecurity(const FolderLockSecurity&) = delete;
    FolderLockSecurity& operator=(const FolderLockSecurity&) = delete;

    // Null when the list could not be built (then the lock is not made).
    SECURITY_ATTRIBUTES* Attributes() { return m_valid ? &m_attributes : nullptr; }
    const SECURITY_DESCRIPTOR* Descriptor() const { return m_valid ? &m_descriptor : nullptr; }

private:
    bool Build();

    BYTE m_acl[512];
    SECURITY_DESCRIPTOR m_descriptor = {};
    SECURITY_ATTRIBUTES m_attributes = {};
    bool m_valid = false;
};

// The rights a launcher asks of a folder's lock, whoever made it first.
const DWORD kFolderLockAccess = SYNCHRONIZE | MUTEX_MODIFY_STATE;

class CFolderLock {
public:
    CFolderLock() = default;
    // Lets go of the folder when held; on the thread that took it.
    ~CFolderLock();
    CFolderLock(const CFolderLock&) = delete;
    CFolderLock& operator=(const CFolderLock&) = delete;

    // Makes the folder's mutex with FolderLockSecurity's list, or opens the
    // one another launcher (of any user) made, asking kFolderLockAccess only;
    // false (GetLastError set) when it cannot be had: ERROR_ACCESS_DENIED for
    // a mutex of that name whose list refuses those rights,
    // ERROR_INVALID_HANDLE for another kind of object of that name.
    bool Open(const std::wstring& folder);
    // Waits up to ms for the folder: true once this thread holds it, also
    // when the last holder ended without letting go (a launcher that was
    // killed); false when the time is up or Open failed.
    bool Take(DWORD ms);

private:
    WUI::UniqueHandle m_mutex;
    bool m_held = false;
};
