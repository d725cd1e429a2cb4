/*
 * Moves the swap's old copies aside and back. MoveAside renames over a leftover of an earlier run,
 * HoldFile puts a file to delete in the numbered place CHoldPlaces names, making its folders when
 * needed, and PutBack undoes one swap, retrying while the file is held. HeldTarget and
 * IsHoldFolder read those places back from paths, matching the hold's name without regard to case.
 */
#include "SwapBackups.h"

#include <cstring>

#include "FsPath.h"
#include "HeldFiles.h"
#include "LocalFiles.h"

namespace {

const char kHoldName[] = ".orvobak";

size_t LastSeparator(const std::string& path, size_t before = std::string::npos)
{
    return path.find_last_of("/\\", before);
}

bool IsNumber(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

DWORD PutBackOnce(const std::string& target, const std::string& backup)
{
    // A backup already gone went back on an earlier try, so there is nothing left to do.
    if (!backup.empty() && !FileExists(backup.c_str())) return 0;
    if (!RemoveFile(target.c_str())) return GetLastError();
    // The target was removed first; with no backup that removal alone is the undo.
    if (backup.empty() || FsMove(backup.c_str(), target.c_str(), 0)) return 0;
    return GetLastError();
}

// The last segment of path and the folder before it ("" when there is none).
void Split(const std::string& path, std::string& folder, std::string& name)
{
    const size_t cut = LastSeparator(path);
    folder = cut == std::string::npos ? std::string() : path.substr(0, cut);
    name = cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

bool MoveAside(const char* from, const char* to)
{
    if (FsMove(from, to, 0)) return true;
    const DWORD error = GetLastError();
    if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) return false;
    return RemoveFile(to) && FsMove(from, to, 0);
}

DWORD PutBack(const std::string& target, const std::string& backup)
{
    CHeldWait wait;
    DWORD error = PutBackOnce(target, backup);
    while (error && IsHeldError(error) && wait.Next()) error = PutBackOnce(target, backup);
    return error;
}

std::string CHoldPlaces::Next(const std::string& target)
{
    std::string folder, name;
    Split(target, folder, name);
    // Counts by folder string: the 300th file of a folder gets n 299 and lands in numbered folder
    // 1 (299 / 256).
    const size_t n = m_held[folder]++;
    return folder + "/" + kHoldName + "/" + std::to_string(n / kHeldPerFolder) + "/" + name;
}

bool HoldFile(const char* target, const std::string& place)
{
    if (MoveAside(target, place.c_str())) return true;
    // Only a missing folder is mended; any other failure returns with its error.
    if (GetLastError() != ERROR_PATH_NOT_FOUND) return false;
    // Either may be there already, or be made by another step at once.
    std::string numbered, hold, name;
    Split(place, numbered, name);
    Split(numbered, hold, name);
    // The hold is made before the numbered folder inside it; a failure here shows in the move
    // after.
    FsCreateFolder(hold.c_str());
    FsCreateFolder(numbered.c_str());
    return MoveAside(target, place.c_str());
}

std::string HeldTarget(const std::string& path)
{
    std::string numbered, name, hold, number, folder, holdName;
    Split(path, numbered, name);
    Split(numbered, hold, number);
    Split(hold, folder, holdName);
    // Example: "c/.orvobak/3/x.dll" gives name "x.dll", number "3", hold ".orvobak" and folder
    // "c", so "c/x.dll".
    if (folder.empty() || name.empty() || !IsNumber(number) || _stricmp(holdName.c_str(), kHoldName) != 0)
        return std::string();
    return folder + "/" + name;
}

bool IsHoldFolder(const std::string& path)
{
    std::string parent, name;
    Split(path, parent, name);
    // Both "c/.orvobak" and "c/.orvobak/2" count, case not minded.
    if (_stricmp(name.c_str(), kHoldName) == 0) return true;
    std::string folder, holdName;
    Split(parent, folder, holdName);
    return IsNumber(name) && _stricmp(holdName.c_str(), kHoldName) == 0;
}
