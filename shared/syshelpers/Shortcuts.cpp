/*
 * Places and removes the client's shell links in the common desktop and common Programs folders.
 * Every public function checks its names with IsPlainName before building a path, so a name holds
 * no separator and is neither "." nor "..". The folder comes from SpecialFolder, and an empty
 * result ends the call with false. Creation goes through CreateShortcut, which needs COM, so the
 * creators and DeleteDesktopShortcut hold a ComApartment for the call. Removal goes through
 * ShellDeletePath, which deletes permanently and shows no dialog.
 */
#include "syshelpers/Shortcuts.h"

#include "syshelpers/SafePaths.h"
#include "base/WinHandles.h"

#include <shlobj.h>
#include <shobjidl.h>

namespace {

// Path of a CSIDL folder. The last argument is FALSE, so a missing folder is not created. Empty
// when the shell cannot give the path.
std::wstring SpecialFolder(int csidl)
{
    wchar_t buf[MAX_PATH] = {};
    if (!SHGetSpecialFolderPathW(nullptr, buf, csidl, FALSE)) return std::wstring();
    return buf;
}

// The callers have already checked name, so no separator or ".." reaches this path.
std::wstring LinkPath(const std::wstring& folder, const std::wstring& name)
{
    return folder + L"\\" + name + L".lnk";
}

// Silent, permanent deletion of a file or a folder tree.
bool ShellDeletePath(const std::wstring& path)
{
    // The source list ends in two NULs.
    std::wstring from = path;
    // The shell reads pFrom as a list of names that ends in an empty name. The appended NULs end
    // that list after this single path.
    from.append(2, L'\0');
    SHFILEOPSTRUCTW op = {};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI;
    // A zero return alone is not taken as success: the shell can also report through
    // fAnyOperationsAborted that it cancelled part of the work.
    return SHFileOperationW(&op) == 0 && !op.fAnyOperationsAborted;
}

}  // namespace

bool CreateShortcut(const std::wstring& target, const std::wstring& linkPath)
{
    WUI::ComRef<IShellLinkW> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.ReceiveVoid())))
        return false;
    WUI::ComRef<IPersistFile> file;
    if (FAILED(link->SetPath(target.c_str())) || FAILED(link->QueryInterface(IID_IPersistFile, file.ReceiveVoid())))
        return false;
    return SUCCEEDED(file->Save(linkPath.c_str(), TRUE));
}

bool CreateDesktopShortcut(const std::wstring& target, const std::wstring& name)
{
    if (!IsPlainName(name)) return false;
    WUI::ComApartment com;
    std::wstring desktop = SpecialFolder(CSIDL_COMMON_DESKTOPDIRECTORY);
    return !desktop.empty() && CreateShortcut(target, LinkPath(desktop, name));
}

bool CreateStartMenuShortcuts(const std::wstring& firstTarget, const std::wstring& firstName,
                              const std::wstring& secondTarget, const std::wstring& secondName)
{
    if (!IsPlainName(firstName) || !IsPlainName(secondName)) return false;
    WUI::ComApartment com;
    std::wstring programs = SpecialFolder(CSIDL_COMMON_PROGRAMS);
    if (programs.empty()) return false;
    std::wstring folder = programs + L"\\" + firstName;
    // An existing folder is accepted, so a second run does not fail at this step.
    if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
    // Because of &&, the second link is not tried when the first fails.
    return CreateShortcut(firstTarget, LinkPath(folder, firstName)) &&
           CreateShortcut(secondTarget, LinkPath(folder, secondName));
}

bool DeleteDesktopShortcut(const std::wstring& name)
{
    if (!IsPlainName(name)) return false;
    WUI::ComApartment com;
    std::wstring desktop = SpecialFolder(CSIDL_COMMON_DESKTOPDIRECTORY);
    return !desktop.empty() && ShellDeletePath(LinkPath(desktop, name));
}

bool DeleteStartMenuFolder(const std::wstring& name)
{
    if (!IsPlainName(name)) return false;
    std::wstring programs = SpecialFolder(CSIDL_COMMON_PROGRAMS);
    return !programs.empty() && ShellDeletePath(programs + L"\\" + name);
}
