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

// The owner and the access list of the install folder's security block
// (both point into it).
bool PartsOf(PSECURITY_DESCRIPTOR security, PSID* owner, PACL* acl)
{
    BOOL defaulted = FALSE, present = FALSE;
    return GetSecurityDescriptorOwner(security, owner, &defaulted) && *owner &&
           GetSecurityDescriptorDacl(security, &present, acl, &defaulted) && present && *acl;
}

// The blocks an entry inside gets; its inherited entries are written as the
// system would work them out, so nothing depends on finding its parent.
struct InsideSecurity {
    WUI::LocalMemory<void> folder = InstallFolderSecurity(RightsOf::kFolderInside);
    WUI::LocalMemory<void> file = InstallFolderSecurity(RightsOf::kFileInside);
};

// Gives the entry at path (a link itself, not what it leads to) the
// security of what is inside; ERROR_SUCCESS or the system's code. folder
// tells whether it is a folder (a link is not).
DWORD ResetEntry(const std::wstring& path, const InsideSecurity& inside, bool* folder)
{
    WUI::UniqueHandle entry(CreateFileW(path.c_str(), READ_CONTROL | WRITE_DAC | WRITE_OWNER,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    if (!entry.Valid() || !GetFileInformationByHandle(entry.Get(), &info)) return GetLastError();
    const bool isFolder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    *folder = isFolder && !(info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
    if (!SetKernelObjectSecurity(entry.Get(), OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                 isFolder ? inside.folder.Get() : inside.file.Get()))
        return GetLastError();
    return ERROR_SUCCESS;
}

// ResetEntry for everything below folder (itself already reset), links not
// entered. A folder is reset before its entries are read and opened, so
// that from then on no one but an administrator can put a link in their
// place.
DWORD ResetEntriesBelow(const std::wstring& folder, const InsideSecurity& inside)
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
        bool isFolder = false;
        DWORD result = ResetEntry(path, inside, &isFolder);
        // Wine opens what a link leads to: the listing tells the link.
        if (result == ERROR_SUCCESS && isFolder && !(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            result = ResetEntriesBelow(path, inside);
        if (result != ERROR_SUCCESS) return result;
    } while (FindNextFileW(find.Get(), &data));
    const DWORD end = GetLastError();
    return end == ERROR_NO_MORE_FILES ? ERROR_SUCCESS : end;
}

}  // namespace

WUI::LocalMemory<void> InstallFolderSecurity(RightsOf what)
{
    WellKnownSid system, administrators, users;
    if (!system.Make(WinLocalSystemSid) || !administrators.Make(WinBuiltinAdministratorsSid) ||
        !users.Make(WinBuiltinUsersSid))
        return WUI::LocalMemory<void>();
    const BYTE aceFlags = what == RightsOf::kInstallFolder  ? kPassedOn
                          : what == RightsOf::kFolderInside ? kPassedOn | INHERITED_ACE
                                                            : INHERITED_ACE;
    const SECURITY_DESCRIPTOR_CONTROL control =
        what == RightsOf::kInstallFolder ? SE_DACL_PROTECTED | SE_DACL_AUTO_INHERITED : SE_DACL_AUTO_INHERITED;
    BYTE aclBytes[512];
    PACL acl = reinterpret_cast<PACL>(aclBytes);
    SECURITY_DESCRIPTOR absolute;
    if (!InitializeAcl(acl, sizeof aclBytes, ACL_REVISION) ||
        !AddAccessAllowedAceEx(acl, ACL_REVISION, aceFlags, FILE_ALL_ACCESS, system.Get()) ||
        !AddAccessAllowedAceEx(acl, ACL_REVISION, aceFlags, FILE_ALL_ACCESS, administrators.Get()) ||
        !AddAccessAllowedAceEx(acl, ACL_REVISION, aceFlags, kReadAndRun, users.Get()) ||
        !InitializeSecurityDescriptor(&absolute, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorOwner(&absolute, administrators.Get(), FALSE) ||
        !SetSecurityDescriptorDacl(&absolute, TRUE, acl, FALSE) ||
        !SetSecurityDescriptorControl(&absolute, SE_DACL_PROTECTED | SE_DACL_AUTO_INHERITED, control))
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
    WUI::LocalMemory<void> security = InstallFolderSecurity(RightsOf::kInstallFolder);
    const InsideSecurity inside;
    PSID owner = nullptr;
    PACL acl = nullptr;
    if (!security.Get() || !inside.folder.Get() || !inside.file.Get() || !PartsOf(security.Get(), &owner, &acl))
        return ERROR_INVALID_SECURITY_DESCR;
    std::wstring path = folder;
    DWORD result = SetNamedSecurityInfoW(
        &path[0], SE_FILE_OBJECT,
        OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, owner, nullptr,
        acl, nullptr);
    if (result != ERROR_SUCCESS) return result;
    // What an earlier install or a user left inside may carry entries and an
    // owner of its own; the system passes the new list on only beside those.
    return ResetEntriesBelow(folder, inside);
}
