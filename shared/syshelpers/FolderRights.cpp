#include "syshelpers/FolderRights.h"

#include <aclapi.h>

#include <cwchar>

namespace {

// What Users may do: the security page's "Read & execute".
const DWORD kReadAndRun = FILE_GENERIC_READ | FILE_GENERIC_EXECUTE;
const BYTE kPassedOn = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;

// False only for a volume known to keep no access lists (FAT, exFAT).
bool KeepsAccessLists(const std::wstring& folder)
{
    wchar_t root[MAX_PATH] = {};
    DWORD flags = 0;
    if (!GetVolumePathNameW(folder.c_str(), root, MAX_PATH) ||
        !GetVolumeInformationW(root, nullptr, 0, nullptr, nullptr, &flags, nullptr, 0))
        return true;
    return (flags & FILE_PERSISTENT_ACLS) != 0;
}

struct WellKnownSid {
    BYTE bytes[SECURITY_MAX_SID_SIZE];
    bool Make(WELL_KNOWN_SID_TYPE type)
    {
        DWORD size = sizeof bytes;
        return CreateWellKnownSid(type, nullptr, bytes, &size) != FALSE;
    }
    PSID Get() { return bytes; }
};

// The owner and the access list of the folder's security block (both point into it).
bool PartsOf(PSECURITY_DESCRIPTOR security, PSID* owner, PACL* acl)
{
    BOOL defaulted = FALSE, present = FALSE;
    return GetSecurityDescriptorOwner(security, owner, &defaulted) && *owner &&
           GetSecurityDescriptorDacl(security, &present, acl, &defaulted) && present && *acl;
}

// Makes the entry at path (a link itself, not what it leads to) owned by
// owner and holding only what it inherits; ERROR_SUCCESS or the system's code.
DWORD ResetEntry(const std::wstring& path, PSID owner, PACL empty)
{
    WUI::UniqueHandle entry(CreateFileW(path.c_str(), READ_CONTROL | WRITE_DAC | WRITE_OWNER,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!entry.Valid()) return GetLastError();
    return SetSecurityInfo(
        entry.Get(), SE_FILE_OBJECT,
        OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION | UNPROTECTED_DACL_SECURITY_INFORMATION, owner, nullptr,
        empty, nullptr);
}

// ResetEntry for everything below folder (itself already reset), links not
// entered. A folder is reset before its entries are read and opened, so
// that from then on no one but an administrator can put a link in their
// place.
DWORD ResetEntriesBelow(const std::wstring& folder, PSID owner, PACL empty)
{
    WIN32_FIND_DATAW data;
    WUI::FindHandle find(FindFirstFileW((folder + L"\\*").c_str(), &data));
    if (!find.Valid()) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : error;  // some volumes list no "." in an empty folder
    }
    do {
        if (wcscmp(data.cFileName, L".") == 0 || wcscmp(data.cFileName, L"..") == 0) continue;
        const std::wstring path = folder + L"\\" + data.cFileName;
        DWORD result = ResetEntry(path, owner, empty);
        const DWORD attributes = data.dwFileAttributes;
        if (result == ERROR_SUCCESS && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
            !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            result = ResetEntriesBelow(path, owner, empty);
        if (result != ERROR_SUCCESS) return result;
    } while (FindNextFileW(find.Get(), &data));
    const DWORD end = GetLastError();
    return end == ERROR_NO_MORE_FILES ? ERROR_SUCCESS : end;
}

}  // namespace

WUI::LocalMemory<void> InstallFolderSecurity()
{
    WellKnownSid system, administrators, users;
    if (!system.Make(WinLocalSystemSid) || !administrators.Make(WinBuiltinAdministratorsSid) ||
        !users.Make(WinBuiltinUsersSid))
        return WUI::LocalMemory<void>();
    BYTE aclBytes[512];
    PACL acl = reinterpret_cast<PACL>(aclBytes);
    SECURITY_DESCRIPTOR absolute;
    const SECURITY_DESCRIPTOR_CONTROL flags = SE_DACL_PROTECTED | SE_DACL_AUTO_INHERITED;
    if (!InitializeAcl(acl, sizeof aclBytes, ACL_REVISION) ||
        !AddAccessAllowedAceEx(acl, ACL_REVISION, kPassedOn, FILE_ALL_ACCESS, system.Get()) ||
        !AddAccessAllowedAceEx(acl, ACL_REVISION, kPassedOn, FILE_ALL_ACCESS, administrators.Get()) ||
        !AddAccessAllowedAceEx(acl, ACL_REVISION, kPassedOn, kReadAndRun, users.Get()) ||
        !InitializeSecurityDescriptor(&absolute, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorOwner(&absolute, administrators.Get(), FALSE) ||
        !SetSecurityDescriptorDacl(&absolute, TRUE, acl, FALSE) ||
        !SetSecurityDescriptorControl(&absolute, flags, flags))
        return WUI::LocalMemory<void>();
    DWORD size = 0;
    MakeSelfRelativeSD(&absolute, nullptr, &size);
    WUI::LocalMemory<void> security;
    *security.Receive() = size ? LocalAlloc(LMEM_FIXED, size) : nullptr;
    if (!security.Get() || !MakeSelfRelativeSD(&absolute, security.Get(), &size)) return WUI::LocalMemory<void>();
    return security;
}

DWORD ProtectInstallFolder(const std::wstring& folder)
{
    if (!KeepsAccessLists(folder)) return ERROR_SUCCESS;
    WUI::LocalMemory<void> security = InstallFolderSecurity();
    PSID owner = nullptr;
    PACL acl = nullptr;
    if (!security.Get() || !PartsOf(security.Get(), &owner, &acl)) return ERROR_INVALID_SECURITY_DESCR;
    std::wstring path = folder;
    DWORD result = SetNamedSecurityInfoW(
        &path[0], SE_FILE_OBJECT,
        OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, owner, nullptr,
        acl, nullptr);
    if (result != ERROR_SUCCESS) return result;
    // What an earlier install or a user left inside may carry entries and an
    // owner of its own; the system passes the new list on only beside those.
    ACL empty;
    if (!InitializeAcl(&empty, sizeof empty, ACL_REVISION)) return GetLastError();
    return ResetEntriesBelow(folder, owner, &empty);
}
