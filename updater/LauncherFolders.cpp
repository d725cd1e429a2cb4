/*
 * Builds the player's data folder under local application data and the list of log folders, the
 * install folder's own first.
 */
#include "LauncherFolders.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

std::wstring PlayerDataFolder()
{
    wchar_t* path = nullptr;
    const HRESULT hr = SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &path);
    // An empty path from the shell counts as no folder.
    std::wstring folder = SUCCEEDED(hr) && path && *path ? std::wstring(path) + L"\\Orvoesports" : std::wstring();
    // CoTaskMemFree accepts null, so the failure case needs no check.
    CoTaskMemFree(path);
    return folder;
}

std::vector<std::wstring> LauncherLogFolders(const std::wstring& installFolder, bool elevated)
{
    std::vector<std::wstring> folders = {installFolder + L"\\log"};
    const std::wstring player = elevated ? std::wstring() : PlayerDataFolder();
    if (!player.empty()) folders.push_back(player + L"\\log");
    return folders;
}
