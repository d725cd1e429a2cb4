// The client archive: a 7z archive decoded into memory at once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One decoded file of the archive.
struct SzArchiveEntry {
    std::wstring name;                    // as stored, "/" between folders
    uint32_t archiveIndex = 0;            // index in the archive's file table, folders included
    const unsigned char* data = nullptr;  // inside the archive's decoded block; null for an empty file
    uint64_t size = 0;
};

class SzCappedAlloc;

// Told what an archive holds while it decodes, on the thread that opens it.
class SzArchiveSink {
public:
    virtual ~SzArchiveSink() = default;
    // The header is read: `files` file entries follow; folders are the
    // archive's folder items. False stops the open.
    virtual bool OnHeader(size_t files, const std::vector<std::wstring>& folders) = 0;
    // The next file entry in archive order, decoded and checked. Its data
    // stays valid until the archive is cleared, reopened or destroyed, also
    // when the open fails later. False stops the open.
    virtual bool OnEntry(const SzArchiveEntry& entry) = 0;
    // Asked between steps of a long decoding; false stops the open.
    virtual bool KeepGoing() = 0;
};

class SzArchive {
public:
    SzArchive();
    ~SzArchive();
    SzArchive(const SzArchive&) = delete;
    SzArchive& operator=(const SzArchive&) = delete;

    // Limits on what an archive may ask of memory.
    static constexpr uint64_t kMaxUnpackedTotal = 1536ull << 20;
    static constexpr uint32_t kMaxItems = 200000;
    static constexpr size_t kMaxNameChars = 32767;

    // Decodes every file of the archive in the buffer (read during the call
    // only). False, with the archive left empty, for a damaged or truncated
    // archive, a failed extraction (a CRC error included), an archive over
    // the limits above, or lack of memory. The decoder's memory is capped by
    // the archive's size (see SzCappedAlloc::CapFor).
    bool OpenFromMemory(const void* buffer, size_t size);
    // The same, handing each entry to sink as soon as its bytes are decoded
    // and checked: those of a solid block come while the rest of it decodes.
    // An entry whose file has no CRC of its own waits until its block's CRC
    // (if any) has been checked.
    bool OpenFromMemory(const void* buffer, size_t size, SzArchiveSink& sink);

    // The same from a file. False also when the file cannot be opened.
    bool OpenFromFileW(const std::wstring& path);
    // The same for a path in the system code page. False also for a null
    // path or one that code page does not define.
    bool OpenFromFileA(const char* path);

    // The names of every item of the archive in buffer, files and folders,
    // as stored ("/" between folders), read from its header alone: nothing
    // is decoded. False, with names untouched, for a damaged or truncated
    // archive, one over the item limit or with an item without a name, or
    // lack of memory.
    static bool ReadItemNames(const void* buffer, size_t size, std::vector<std::wstring>* names);

    size_t GetCount() const { return entries_.size(); }
    // The entry at position i (0 .. GetCount() - 1), in archive order; null past the end.
    const SzArchiveEntry* GetEntry(size_t i) const { return i < entries_.size() ? &entries_[i] : nullptr; }
    // Folder items of the archive, in archive order.
    const std::vector<std::wstring>& GetFolders() const { return folders_; }

    // Lookups take the first match; null when none.
    const SzArchiveEntry* FindByIndex(uint32_t archiveIndex) const;
    // The entry whose name equals name exactly (letter case and length).
    const SzArchiveEntry* FindEntry(const std::wstring& name) const;

    // Calls on the entry of an archive index (folders counted, as in
    // SzArchiveEntry::archiveIndex). Each gives false, with the outputs
    // untouched, when no file entry has that index or an output is null.
    bool GetEntrySize(uint32_t archiveIndex, uint64_t* size) const;
    // Name length in characters, the terminating NUL included.
    bool GetNameLength(uint32_t archiveIndex, uint32_t* length) const;
    // Copies the entry's data; false when bufferSize is smaller than the entry.
    bool CopyEntryData(uint32_t archiveIndex, void* buffer, size_t bufferSize) const;
    // The data and the whole NUL-terminated name; false, with nothing
    // copied, when either buffer is too small (a name is never cut).
    bool CopyEntryDataAndName(uint32_t archiveIndex, void* buffer, size_t bufferSize, wchar_t* name,
                              size_t nameChars) const;

    void Clear();

private:
    bool Decode(const struct ISeekInStream_* input, uint64_t size, SzArchiveSink* sink);
    bool DecodeAll(const struct ISeekInStream_* input, uint64_t size, SzArchiveSink* sink);

    std::vector<SzArchiveEntry> entries_;
    std::vector<std::wstring> folders_;
    // The decoder's allocator, kept after the decoding: it owns every solid
    // block decoded, which the entries point into, so the archive holds each
    // decoded byte once.
    std::unique_ptr<SzCappedAlloc> alloc_;
};
