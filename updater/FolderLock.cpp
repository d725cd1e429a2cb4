/*
 * Turns an install folder into a global mutex name and makes or opens that mutex with an access
 * list that every signed-in user can share. FolderKey normalizes and hashes the path, so different
 * spellings of one folder meet on one name. CFolderLock::Open gets the mutex, Take waits on it,
 * and the destructor lets it go.
 */
#include "FolderLock.h"

#include "FsPath.h"
#include "Md5.h"
#include "syshelpers/SafePaths.h"

std::wstring FolderKey(const std::wstring& folder)
{
    // Upper-casing afterwards makes the key ignore case. An empty result falls back to the folder
    // as given.
    std::wstring key = NormalizeFolder(FsFullPath(folder));
    if (key.empty()) key = folder;
    if (!key.empty()) CharUpperBuffW(&key[0], DWORD(key.size()));
    const std::string utf8 = Utf8FromWide(key.c_str());
    MD5 digest;
    digest.Update(utf8.data(), utf8.size());
    digest.Finalize();
    return WideFromUtf8(digest.GetHexDigest().c_str());
}

std::wstring FolderLockName(const std::wstring& folder)
{
    return L"Global\\OrvoUpdateFolder_" + FolderKey(folder);
}

FolderLockSecurity::FolderLockSecurity()
{
    m_valid = Build();
}

bool FolderLockSecurity::Build()
{
    struct Entry {
        WELL_KNOWN_SID_TYPE sid;
        DWORD rights;
    };
    const Entry entries[] = {
        {WinLocalSystemSid, MUTEX_ALL_ACCESS},
        {WinBuiltinAdministratorsSid, MUTEX_ALL_ACCESS},
        {WinAuthenticatedUserSid, kFolderLockAccess},
    };
    // m_acl is a raw byte buffer that serves as the ACL; the three entries below are appended to
    // it in order.
    auto* acl = reinterpret_cast<PACL>(m_acl);
    if (!InitializeAcl(acl, sizeof m_acl, ACL_REVISION)) return false;
    for (const Entry& entry : entries) {
        BYTE sid[SECURITY_MAX_SID_SIZE];
        DWORD size = sizeof sid;
        if (!CreateWellKnownSid(entry.sid, nullptr, sid, &size) ||
            !AddAccessAllowedAce(acl, ACL_REVISION, entry.rights, sid))
            return false;
    }
    if (!InitializeSecurityDescriptor(&m_descriptor, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorDacl(&m_descriptor, TRUE, acl, FALSE))
        return false;
    m_attributes.nLength = sizeof m_attributes;
    m_attributes.lpSecurityDescriptor = &m_descriptor;
    m_attributes.bInheritHandle = FALSE;
    return true;
}

CFolderLock::~CFolderLock()
{
    if (m_held) ReleaseMutex(m_mutex.Get());
}

bool CFolderLock::Open(const std::wstring& folder)
{
    // Built for each call; it only needs to last through CreateMutexExW.
    FolderLockSecurity security;
    if (!security.Attributes()) return false;
    // Asking no more than the list grants every user, so that a mutex
    // another user's launcher made opens too.
    m_mutex.Reset(CreateMutexExW(security.Attributes(), FolderLockName(folder).c_str(), 0, kFolderLockAccess));
    return m_mutex.Valid();
}

bool CFolderLock::Take(DWORD ms)
{
    // A second Take while held does not wait again, so the destructor's single release matches the
    // single wait.
    if (m_held) return true;
    if (!m_mutex.Valid()) return false;
    DWORD result = WaitForSingleObject(m_mutex.Get(), ms);
    // WAIT_ABANDONED still hands ownership to this thread.
    m_held = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
    return m_held;
}
