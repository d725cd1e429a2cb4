#include "engine/HeldFolder.h"

#include <cstddef>
#include <utility>

namespace {

// Shared with readers and writers, never with a rename or a deletion, so a
// held folder keeps its place.
const DWORD kShareAllButDelete = FILE_SHARE_READ | FILE_SHARE_WRITE;
const DWORD kFolderAccess = FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
const DWORD kTopFlags = FILE_FLAG_BACKUP_SEMANTICS;
// A link is opened itself, where the system allows it (Windows does, Wine follows it).
const DWORD kEntryFlags = FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT;
const DWORD kListBufferBytes = 64 * 1024;
const DWORD kMaxFinalPath = 32768;

bool IsLink(DWORD attributes)
{
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool SamePath(const std::wstring& a, const std::wstring& b)
{
    return !a.empty() && CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

WUI::UniqueHandle OpenPath(const std::wstring& path, DWORD access, DWORD flags)
{
    return WUI::UniqueHandle(
        CreateFileW(path.c_str(), access, kShareAllButDelete, nullptr, OPEN_EXISTING, flags, nullptr));
}

// Where the system says the handle's file is ("\\?\C:\..."); empty when it
// cannot say.
std::wstring FinalPathOf(HANDLE handle)
{
    const DWORD kFlags = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
    std::wstring path(MAX_PATH, L'\0');
    DWORD n = GetFinalPathNameByHandleW(handle, &path[0], MAX_PATH, kFlags);
    if (n >= MAX_PATH && n <= kMaxFinalPath) {
        // Too small: n is the size needed, its NUL included.
        path.assign(n, L'\0');
        n = GetFinalPathNameByHandleW(handle, &path[0], n, kFlags);
    }
    if (n == 0 || n >= path.size()) return std::wstring();
    path.resize(n);
    return path;
}

// What an open handle stands for.
struct Identity {
    DWORD attributes = 0;
    LONGLONG id = 0;
    std::wstring finalPath;
};

// False when the handle is invalid or the system cannot say what it is.
bool ReadIdentity(HANDLE handle, Identity& identity)
{
    BY_HANDLE_FILE_INFORMATION info;
    if (!handle || handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(handle, &info)) return false;
    identity.attributes = info.dwFileAttributes;
    identity.id = static_cast<LONGLONG>((static_cast<ULONGLONG>(info.nFileIndexHigh) << 32) | info.nFileIndexLow);
    identity.finalPath = FinalPathOf(handle);
    return !identity.finalPath.empty();
}

// The file goes when its last handle closes.
bool MarkForDeletion(HANDLE handle)
{
    FILE_DISPOSITION_INFO disposition = {TRUE};
    return SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition) != FALSE;
}

bool ClearReadOnly(HANDLE handle)
{
    FILE_BASIC_INFO basic;
    if (!GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic)) return false;
    basic.FileAttributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
    if (basic.FileAttributes == 0) basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    return SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic) != FALSE;
}

// Appends the records of one listing call; every record is checked to lie
// within the bytes the call filled.
void AppendRecords(const BYTE* buffer, size_t size, std::vector<HeldFolderEntry>& entries)
{
    const size_t head = offsetof(FILE_ID_BOTH_DIR_INFO, FileName);
    for (size_t at = 0; at + head <= size;) {
        const auto* record = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(buffer + at);
        if (record->FileNameLength > size - at - head) return;
        HeldFolderEntry entry;
        entry.name.assign(record->FileName, record->FileNameLength / sizeof(wchar_t));
        entry.attributes = record->FileAttributes;
        entry.id = record->FileId.QuadPart;
        entries.push_back(std::move(entry));
        if (record->NextEntryOffset == 0) return;
        at += record->NextEntryOffset;
    }
}

}  // namespace

CHeldFolder CHeldFolder::OpenTop(const std::wstring& path)
{
    return CHeldFolder(OpenPath(path, kFolderAccess, kTopFlags), path, kTopFlags);
}

CHeldFolder::CHeldFolder(WUI::UniqueHandle handle, std::wstring path, DWORD openFlags)
    : handle_(std::move(handle)), path_(std::move(path)), openFlags_(openFlags)
{
    Identity identity;
    if (ReadIdentity(handle_.Get(), identity) && (identity.attributes & FILE_ATTRIBUTE_DIRECTORY) &&
        !IsLink(identity.attributes)) {
        finalPath_ = std::move(identity.finalPath);
        id_ = identity.id;
    } else {
        handle_.Reset();
    }
}

std::wstring CHeldFolder::ChildPath(const HeldFolderEntry& entry) const
{
    return path_ + L"\\" + entry.name;
}

std::wstring CHeldFolder::ChildFinalPath(const HeldFolderEntry& entry) const
{
    return finalPath_ + L"\\" + entry.name;
}

std::vector<HeldFolderEntry> CHeldFolder::List() const
{
    std::vector<HeldFolderEntry> listed;
    if (!Valid()) return listed;
    // Whole records, aligned as the system writes them.
    std::vector<LONGLONG> buffer(kListBufferBytes / sizeof(LONGLONG));
    const BYTE* bytes = reinterpret_cast<const BYTE*>(buffer.data());
    FILE_INFO_BY_HANDLE_CLASS call = FileIdBothDirectoryRestartInfo;
    while (GetFileInformationByHandleEx(handle_.Get(), call, buffer.data(), kListBufferBytes)) {
        AppendRecords(bytes, kListBufferBytes, listed);
        call = FileIdBothDirectoryInfo;
    }
    std::vector<HeldFolderEntry> handled;
    for (HeldFolderEntry& entry : listed) {
        if (entry.name.empty() || entry.name[0] == L'.') continue;
        // Too long to be named without truncation: left for the batch file.
        if (ChildPath(entry).size() >= MAX_PATH) continue;
        handled.push_back(std::move(entry));
    }
    return handled;
}

CHeldFolder CHeldFolder::OpenSubFolder(const HeldFolderEntry& entry) const
{
    if (!Valid() || !entry.IsRealFolder()) return CHeldFolder(WUI::UniqueHandle(), std::wstring(), 0);
    CHeldFolder sub(OpenPath(ChildPath(entry), kFolderAccess, kEntryFlags), ChildPath(entry), kEntryFlags);
    // Opened by its name, it must be the folder listed, standing here: a link
    // the system followed, or another folder moved in, is not.
    if (sub.Valid() && (sub.id_ != entry.id || !SamePath(sub.finalPath_, ChildFinalPath(entry)))) sub.handle_.Reset();
    return sub;
}

bool CHeldFolder::DeleteEntry(const HeldFolderEntry& entry) const
{
    if (!Valid()) return false;
    const bool readOnly = (entry.attributes & FILE_ATTRIBUTE_READONLY) != 0;
    const DWORD access = DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE | (readOnly ? FILE_WRITE_ATTRIBUTES : 0);
    const WUI::UniqueHandle handle = OpenPath(ChildPath(entry), access, kEntryFlags);
    Identity identity;
    // What the name opened must stand here by that name (a link the system
    // followed leads elsewhere), and be the entry listed or a link opened
    // itself in its place: deleting a link never touches where it leads.
    if (!ReadIdentity(handle.Get(), identity) || !SamePath(identity.finalPath, ChildFinalPath(entry))) return false;
    if (identity.id != entry.id && !IsLink(identity.attributes)) return false;
    if (MarkForDeletion(handle.Get())) return true;
    return readOnly && ClearReadOnly(handle.Get()) && MarkForDeletion(handle.Get());
}

bool CHeldFolder::CloseAndDelete()
{
    if (!Valid()) return false;
    handle_.Reset();
    const WUI::UniqueHandle handle = OpenPath(path_, DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE, openFlags_);
    Identity identity;
    // Nothing may have been swapped in while it was let go.
    return ReadIdentity(handle.Get(), identity) && identity.id == id_ && !IsLink(identity.attributes) &&
           SamePath(identity.finalPath, finalPath_) && MarkForDeletion(handle.Get());
}
