/*
 * Finds how many bytes the embedded client archive unpacks to, how many MiB that needs, and how
 * much space the target volume has free. The archive size comes from reading only the 7z header
 * through a capped allocator. The free space is asked of the nearest folder that exists, since the
 * install folder may not exist yet.
 */
#include "InstallSpace.h"

#include "engine/MemInStream.h"
#include "engine/SzArchive.h"
#include "engine/SzCappedAlloc.h"
#include "engine/SzHeaderRead.h"
#include "syshelpers/SafePaths.h"

#include "7z.h"

#include <new>

namespace {

// The header reader's look-ahead buffer: 64 KiB.
const size_t kLookAheadSize = 1 << 16;

bool IsFolder(const std::wstring& path)
{
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

bool ReadArchiveUnpackedSize(const void* data, size_t size, uint64_t* total)
{
    if (!data || !total) return false;
    try {
        // The allocation cap is derived from the archive size and kMaxUnpackedTotal; a
        // std::bad_alloc anywhere in the read becomes false at the catch.
        SzCappedAlloc alloc(SzCappedAlloc::CapFor(size, SzArchive::kMaxUnpackedTotal));
        MemInStream stream;
        stream.buffer.Attach(data, size);
        SzHeaderRead read(&stream.vt, alloc, kLookAheadSize);
        if (!read.Open()) return false;
        uint64_t sum = 0;
        // Folders carry no size, so only files are summed.
        for (UInt32 i = 0; i < read.db.NumFiles; ++i)
            if (!SzArEx_IsDir(&read.db, i)) sum += SzArEx_GetFileSize(&read.db, i);
        *total = sum;
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool ReadClientArchiveSize(HMODULE module, uint64_t* total)
{
    HRSRC info = FindResourceW(module, L"profile", L"_7Z");
    HGLOBAL loaded = info ? LoadResource(module, info) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    return bytes && ReadArchiveUnpackedSize(bytes, SizeofResource(module, info), total);
}

uint64_t RequiredMiB(uint64_t total)
{
    // Integer division drops the partial MiB, and two are added as a margin: 5 MiB plus 100 bytes
    // gives 5 + 2 = 7, and an empty archive still needs 2.
    return total / (1024 * 1024) + 2;
}

bool GetAvailableBytes(const std::wstring& folder, uint64_t* bytes)
{
    std::wstring path = NormalizeFolder(folder);
    // Walks up to the nearest existing folder: for a missing "C:\Program Files\Orvoesports" this
    // gives "C:\Program Files".
    while (!path.empty() && !IsFolder(path)) {
        size_t slash = path.find_last_of(L'\\');
        if (slash == std::wstring::npos) return false;
        // A root keeps its backslash ("C:\", "\\server\share\").
        std::wstring parent = NormalizeFolder(path.substr(0, slash + 1));
        // A parent equal to the path means a root that does not exist, so the walk ends.
        if (parent == path) return false;
        path = parent;
    }
    if (path.empty()) return false;
    // Asked of the folder itself, not of its drive's root: the answer is then
    // the volume the folder lies on, a mounted one or a share included.
    if (path.back() != L'\\') path += L'\\';
    ULARGE_INTEGER freeToCaller;
    // The free space available to the caller accounts for any per-user disk quota.
    if (!GetDiskFreeSpaceExW(path.c_str(), &freeToCaller, nullptr, nullptr)) return false;
    *bytes = freeToCaller.QuadPart;
    return true;
}
