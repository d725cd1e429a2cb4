#include "syshelpers/FolderRights.h"

#include <aclapi.h>

namespace {

// What the system's security page calls "Modify".
const DWORD kModifyRights = FILE_GENERIC_READ | FILE_GENERIC_WRITE | FILE_GENERIC_EXECUTE | DELETE;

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

}  // namespace

WUI::LocalMemory<ACL> WithUsersModify(PACL existing)
{
    WUI::LocalMemory<ACL> acl;
    if (!existing) return acl;
    BYTE users[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof users;
    if (!CreateWellKnownSid(WinBuiltinUsersSid, nullptr, users, &size)) return acl;
    EXPLICIT_ACCESSW access = {};
    access.grfAccessPermissions = kModifyRights;
    access.grfAccessMode = GRANT_ACCESS;
    access.grfInheritance = SUB_CONTAINERS_AND_OBJECTS_INHERIT;
    access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    access.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
    access.Trustee.ptstrName = reinterpret_cast<LPWSTR>(users);
    if (SetEntriesInAclW(1, &access, existing, acl.Receive()) != ERROR_SUCCESS) return WUI::LocalMemory<ACL>();
    return acl;
}

bool GrantUsersModify(const std::wstring& folder)
{
    if (!KeepsAccessLists(folder)) return true;
    PACL current = nullptr;
    WUI::LocalMemory<void> descriptor;
    if (GetNamedSecurityInfoW(folder.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &current,
                              nullptr, descriptor.Receive()) != ERROR_SUCCESS)
        return false;
    if (!current) return true;
    WUI::LocalMemory<ACL> granted = WithUsersModify(current);
    if (!granted.Get()) return false;
    // Entries the folder inherits are taken again from its parent; the new
    // one is passed on to everything inside.
    std::wstring path = folder;
    return SetNamedSecurityInfoW(&path[0], SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, granted.Get(),
                                 nullptr) == ERROR_SUCCESS;
}
