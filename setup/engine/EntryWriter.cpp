#include "engine/EntryWriter.h"

#include "syshelpers/SafePaths.h"
#include "base/WinHandles.h"

#include <windows.h>

#include <cwctype>
#include <utility>

namespace {

const DWORD kWriteChunk = 1 << 20;

std::wstring WithBackslashes(std::wstring path)
{
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    return path;
}

bool IsFolder(const std::wstring& path)
{
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool WriteAllBytes(HANDLE file, const unsigned char* data, uint64_t size)
{
    while (size > 0) {
        DWORD chunk = size < kWriteChunk ? static_cast<DWORD>(size) : kWriteChunk;
        DWORD written = 0;
        if (!WriteFile(file, data, chunk, &written, nullptr) || written != chunk) return false;
        data += chunk;
        size -= chunk;
    }
    return true;
}

const wchar_t kTempPrefix[] = L"orv";

// Gives temp the name path, replacing what stands there: an earlier file,
// read-only or not, or a link. False when path is a folder or held open.
bool ReplaceWith(const std::wstring& temp, const std::wstring& path)
{
    if (MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) ||
        !(attributes & FILE_ATTRIBUTE_READONLY) ||
        !SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY))
        return false;
    if (MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    SetFileAttributesW(path.c_str(), attributes);
    return false;
}

// Device names ("CON", "nul.txt", "COM1"...) would swallow the data as
// if written; names ending in "." or " " are changed by the file system.
bool IsWritableSegment(const std::wstring& segment)
{
    if (segment.back() == L'.' || segment.back() == L' ') return false;
    return !IsDeviceName(segment);
}

}  // namespace

bool IsEntryWriterTempName(const std::wstring& name)
{
    if (name.size() < 8 || name.size() > 11) return false;
    const size_t digits = name.size() - 7;
    if (_wcsnicmp(name.c_str(), kTempPrefix, 3) != 0 || _wcsicmp(name.c_str() + 3 + digits, L".tmp") != 0) return false;
    for (size_t i = 3; i < 3 + digits; ++i)
        if (!iswxdigit(name[i])) return false;
    return true;
}

bool IsSafeEntryName(const std::wstring& name)
{
    if (name.empty()) return false;
    size_t start = 0;
    for (;;) {
        size_t end = name.find_first_of(L"\\/", start);
        std::wstring segment = name.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        // An empty first segment is an absolute path; later ones are "a//b" or a trailing "/".
        if (segment.empty() || segment == L"." || segment == L".." || segment.find(L':') != std::wstring::npos ||
            !IsWritableSegment(segment))
            return false;
        if (end == std::wstring::npos) return true;
        start = end + 1;
    }
}

CPendingEntry::CPendingEntry(CPendingEntry&& o) noexcept
    : file_(std::move(o.file_)), temp_(std::exchange(o.temp_, std::wstring())), path_(std::move(o.path_))
{}

CPendingEntry& CPendingEntry::operator=(CPendingEntry&& o) noexcept
{
    if (this != &o) {
        Drop();
        file_ = std::move(o.file_);
        temp_ = std::exchange(o.temp_, std::wstring());
        path_ = std::move(o.path_);
    }
    return *this;
}

void CPendingEntry::Drop()
{
    file_.Reset();
    if (!temp_.empty()) DeleteFileW(temp_.c_str());
    temp_.clear();
}

ExtractResult WriteArchiveEntry(const std::wstring& folder, const std::wstring& name, const void* data, uint64_t size)
{
    return CEntryWriter(folder).Write(name, data, size);
}

// A relative or empty folder would land the files under whatever the current
// folder or drive root is.
CEntryWriter::CEntryWriter(const std::wstring& folder)
    : base_(WithBackslashes(folder)), usable_(!NormalizeFolder(folder).empty()), nextTemp_(GetTickCount())
{
    while (!base_.empty() && base_.back() == L'\\') base_.pop_back();
}

std::wstring CEntryWriter::EntryPath(const std::wstring& name) const
{
    if (!IsSafeEntryName(name)) return std::wstring();
    std::wstring path = base_ + L"\\" + WithBackslashes(name);
    return path.size() < MAX_PATH ? path : std::wstring();
}

bool CEntryWriter::MakeParentFolders(const std::wstring& path)
{
    size_t last = path.rfind(L'\\');
    for (size_t i = path.find(L'\\'); i != std::wstring::npos && i <= last; i = path.find(L'\\', i + 1)) {
        std::wstring folder = path.substr(0, i);
        // Drive roots ("C:") and share roots are not made.
        if (folder.empty() || folder.back() == L':' || folder.size() < 3 || made_.count(folder)) continue;
        if (folder.compare(0, 2, L"\\\\") == 0 && folder.find(L'\\', 2) == std::wstring::npos) continue;
        if (!IsFolder(folder)) {
            if (CreateDirectoryW(folder.c_str(), nullptr)) madeNew_.push_back(folder);
            else if (!IsFolder(folder)) return false;
        }
        made_.insert(folder);
    }
    return true;
}

ExtractResult CEntryWriter::MakeFolder(const std::wstring& name)
{
    if (!usable_) return kFolderFailed;
    std::wstring path = EntryPath(name);
    if (path.empty()) return kCreateFailed;
    return MakeParentFolders(path + L"\\") ? kExtractOk : kFolderFailed;
}

bool CEntryWriter::NewFileBeside(const std::wstring& path, CPendingEntry* pending)
{
    const std::wstring folder = path.substr(0, path.rfind(L'\\'));
    if (folder.size() + 13 > MAX_PATH) return false;
    // One create per file: the numbers go up from where the last one was
    // taken, past names a cut install or another program left.
    for (unsigned tries = 0; tries < 0x10000; ++tries) {
        const unsigned number = nextTemp_++ & 0xFFFF;
        if (number == 0) continue;
        std::wstring temp = folder + L"\\" + kTempPrefix;
        for (int shift = 12; shift >= 0; shift -= 4)
            if (number >> shift) temp += L"0123456789ABCDEF"[(number >> shift) & 15];
        temp += L".tmp";
        HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            pending->file_.Reset(file);
            pending->temp_ = temp;
            pending->path_ = path;
            return true;
        }
        // Something of that name is there (a file, a folder); anything else
        // (a read-only folder, a full disk) refuses every name.
        if (GetLastError() != ERROR_FILE_EXISTS && GetFileAttributesW(temp.c_str()) == INVALID_FILE_ATTRIBUTES)
            return false;
    }
    return false;
}

ExtractResult CEntryWriter::Write(const std::wstring& name, const void* data, uint64_t size)
{
    CPendingEntry pending;
    ExtractResult r = Start(name, data, size, &pending);
    return r == kExtractOk ? Finish(pending) : r;
}

ExtractResult CEntryWriter::Start(const std::wstring& name, const void* data, uint64_t size, CPendingEntry* pending)
{
    if (!usable_) return kFolderFailed;
    std::wstring path = EntryPath(name);
    if (path.empty()) return kCreateFailed;
    if (!MakeParentFolders(path)) return kFolderFailed;
    // The bytes go to a new file beside the entry, which then takes the
    // entry's name: a failure or a cut leaves an earlier file whole, a file
    // under the entry's name is never half written, and a link standing
    // there is replaced, not written through.
    CPendingEntry started;
    if (!NewFileBeside(path, &started)) return kCreateFailed;
    if (!WriteAllBytes(started.file_.Get(), static_cast<const unsigned char*>(data), size)) return kWriteFailed;
    *pending = std::move(started);
    return kExtractOk;
}

ExtractResult CEntryWriter::Finish(CPendingEntry& pending)
{
    ExtractResult r = Flush(pending);
    return r == kExtractOk ? Name(pending) : r;
}

ExtractResult CEntryWriter::Flush(CPendingEntry& pending)
{
    // On the disk before the file takes the entry's name: after a power cut a
    // renamed file whose bytes were still cached may come back empty or
    // zeroed. Errors held back by the file system show up at the close.
    const bool flushed = FlushFileBuffers(pending.file_.Get());
    if (!pending.file_.Close() || !flushed) {
        pending.Drop();
        return kWriteFailed;
    }
    return kExtractOk;
}

ExtractResult CEntryWriter::Name(CPendingEntry& pending)
{
    const bool isNew = GetFileAttributesW(pending.path_.c_str()) == INVALID_FILE_ATTRIBUTES;
    if (pending.temp_.empty() || !ReplaceWith(pending.temp_, pending.path_)) {
        pending.Drop();
        return kCreateFailed;
    }
    pending.temp_.clear();
    if (isNew) added_.push_back(pending.path_);
    return kExtractOk;
}

void CEntryWriter::RemoveAdded()
{
    for (const std::wstring& file : added_) DeleteFileW(file.c_str());
    // Deepest first: a folder is made before those inside it.
    for (auto it = madeNew_.rbegin(); it != madeNew_.rend(); ++it) {
        RemoveDirectoryW(it->c_str());
        made_.erase(*it);
    }
    added_.clear();
    madeNew_.clear();
}
