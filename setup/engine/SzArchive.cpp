#include "engine/SzArchive.h"

#include "engine/MemInStream.h"
#include "engine/SzBlockDecoder.h"
#include "engine/SzCappedAlloc.h"
#include "engine/SzHeaderRead.h"
#include "engine/SzText.h"

#include "7z.h"
#include "7zCrc.h"
#include "7zFile.h"

#include <cstring>
#include <new>

namespace {

const size_t kLookAheadSize = 1 << 18;

std::wstring NameOf(const CSzArEx& db, UInt32 i)
{
    // A header may hold no names at all; the decoder's lookup assumes it does.
    if (!db.FileNameOffsets) return std::wstring();
    size_t len = SzArEx_GetFileNameUtf16(&db, i, nullptr);
    if (len == 0 || len - 1 > SzArchive::kMaxNameChars) return std::wstring();
    std::vector<UInt16> raw(len);
    SzArEx_GetFileNameUtf16(&db, i, raw.data());
    return std::wstring(raw.begin(), raw.end() - 1);
}

const UInt32 kNoBlock = 0xFFFFFFFF;

// Hands out the file entries of an archive in archive order as their blocks
// decode: an entry goes once its bytes are final and, when its file has a
// CRC, match it; one without waits until its whole block is checked.
class EntryWalk {
public:
    EntryWalk(const CSzArEx& db, std::vector<std::wstring>& names, std::vector<SzArchiveEntry>& entries,
              SzArchiveSink* sink)
        : db_(db), names_(names), entries_(entries), sink_(sink)
    {}

    // The block of the next entry to hand out; kNoBlock when none is left.
    UInt32 NextBlock() const { return next_ < db_.NumFiles ? db_.FileToFolder[next_] : kNoBlock; }
    bool Done() const { return next_ >= db_.NumFiles; }

    // Hands out what the first `ready` bytes of block (at data, size bytes)
    // complete; checked: the whole block is decoded and checked. False for a
    // file outside its block, a CRC mismatch, or a sink that says stop.
    bool Emit(UInt32 block, const Byte* data, size_t size, size_t ready, bool checked)
    {
        for (; next_ < db_.NumFiles; ++next_) {
            if (SzArEx_IsDir(&db_, next_)) continue;
            SzArchiveEntry entry;
            entry.size = SzArEx_GetFileSize(&db_, next_);
            const UInt32 b = db_.FileToFolder[next_];
            if (b != kNoBlock) {
                if (b != block) return true;
                const UInt64 offset = db_.UnpackPositions[next_] - db_.UnpackPositions[db_.FolderToFile[b]];
                if (offset > size || entry.size > size - offset) return false;
                if (offset + entry.size > ready) return true;
                const bool hasCrc = SzBitWithVals_Check(&db_.CRCs, next_);
                if (!hasCrc && !checked) return true;
                const Byte* bytes = data + offset;
                if (hasCrc && CrcCalc(bytes, static_cast<size_t>(entry.size)) != db_.CRCs.Vals[next_]) return false;
                entry.data = entry.size ? bytes : nullptr;
            }
            entry.name = std::move(names_[next_]);
            entry.archiveIndex = next_;
            entries_.push_back(std::move(entry));
            if (sink_ && !sink_->OnEntry(entries_.back())) return false;
        }
        return true;
    }

private:
    const CSzArEx& db_;
    std::vector<std::wstring>& names_;
    std::vector<SzArchiveEntry>& entries_;
    SzArchiveSink* const sink_;
    UInt32 next_ = 0;
};

}  // namespace

SzArchive::SzArchive() = default;

SzArchive::~SzArchive() = default;

bool SzArchive::OpenFromMemory(const void* buffer, size_t size)
{
    Clear();
    if (!buffer) return false;
    MemInStream stream;
    stream.buffer.Attach(buffer, size);
    return Decode(&stream.vt, size, nullptr);
}

bool SzArchive::OpenFromMemory(const void* buffer, size_t size, SzArchiveSink& sink)
{
    Clear();
    if (!buffer) return false;
    MemInStream stream;
    stream.buffer.Attach(buffer, size);
    return Decode(&stream.vt, size, &sink);
}

bool SzArchive::OpenFromFileW(const std::wstring& path)
{
    Clear();
    CFileInStream file;
    FileInStream_CreateVTable(&file);
    File_Construct(&file.file);
    if (InFile_OpenW(&file.file, path.c_str()) != 0) return false;
    file.wres = 0;
    UInt64 size = 0;
    bool ok = File_GetLength(&file.file, &size) == 0 && Decode(&file.vt, size, nullptr);
    File_Close(&file.file);
    return ok;
}

bool SzArchive::OpenFromFileA(const char* path)
{
    Clear();
    std::unique_ptr<wchar_t[]> wide = AnsiToWideAlloc(path);
    return wide && OpenFromFileW(wide.get());
}

bool SzArchive::ReadItemNames(const void* buffer, size_t size, std::vector<std::wstring>* names)
{
    if (!buffer || !names) return false;
    try {
        SzCappedAlloc alloc(SzCappedAlloc::CapFor(size, kMaxUnpackedTotal));
        MemInStream stream;
        stream.buffer.Attach(buffer, size);
        SzHeaderRead read(&stream.vt, alloc, kLookAheadSize);
        if (!read.Open() || read.db.NumFiles > kMaxItems) return false;
        std::vector<std::wstring> found;
        for (UInt32 i = 0; i < read.db.NumFiles; ++i) {
            found.push_back(NameOf(read.db, i));
            if (found.back().empty()) return false;
        }
        *names = std::move(found);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool SzArchive::Decode(ISeekInStreamPtr input, uint64_t size, SzArchiveSink* sink)
{
    bool ok = false;
    try {
        ok = DecodeAll(input, size, sink);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    // Never a partial archive: a later entry that failed must not look absent.
    // The blocks stay while a sink may still read entries it was given.
    if (!ok) {
        entries_.clear();
        folders_.clear();
        if (!sink) alloc_.reset();
    }
    return ok;
}

bool SzArchive::DecodeAll(ISeekInStreamPtr input, uint64_t size, SzArchiveSink* sink)
{
    alloc_.reset(new SzCappedAlloc(SzCappedAlloc::CapFor(size, kMaxUnpackedTotal)));
    SzHeaderRead read(input, *alloc_, kLookAheadSize);
    if (!read.Open()) return false;
    const CSzArEx& db = read.db;
    if (db.NumFiles > kMaxItems) return false;
    uint64_t total = 0;
    for (UInt32 i = 0; i < db.NumFiles; ++i) {
        total += SzArEx_GetFileSize(&db, i);
        if (total > kMaxUnpackedTotal) return false;
    }
    // Every name before any byte is decoded: a nameless item fails the open
    // before a sink has been given anything.
    std::vector<std::wstring> names(db.NumFiles);
    size_t files = 0;
    for (UInt32 i = 0; i < db.NumFiles; ++i) {
        names[i] = NameOf(db, i);
        if (names[i].empty()) return false;
        if (SzArEx_IsDir(&db, i)) folders_.push_back(names[i]);
        else ++files;
    }
    if (sink && !sink->OnHeader(files, folders_)) return false;
    entries_.reserve(files);
    EntryWalk walk(db, names, entries_, sink);
    if (!walk.Emit(kNoBlock, nullptr, 0, 0, true)) return false;
    while (!walk.Done()) {
        // Blocks follow one another along the file table; each is kept by
        // the allocator, as its entries point into it.
        const UInt32 block = walk.NextBlock();
        const UInt64 unpacked = SzAr_GetFolderUnpackSize(&db.db, block);
        if (unpacked > kMaxUnpackedTotal) return false;
        const size_t blockSize = static_cast<size_t>(unpacked);
        Byte* data = blockSize ? static_cast<Byte*>(ISzAlloc_Alloc(alloc_->Get(), blockSize)) : nullptr;
        if (!data && blockSize) return false;
        const auto progress = [&](size_t ready) {
            return walk.Emit(block, data, blockSize, ready, false) && (!sink || sink->KeepGoing());
        };
        if (SzDecodeBlock(db, block, &read.look.vt, data, blockSize, alloc_->Get(), progress) != SZ_OK ||
            !walk.Emit(block, data, blockSize, blockSize, true) || walk.NextBlock() == block)
            return false;
    }
    return true;
}

const SzArchiveEntry* SzArchive::FindByIndex(uint32_t archiveIndex) const
{
    for (const SzArchiveEntry& e : entries_)
        if (e.archiveIndex == archiveIndex) return &e;
    return nullptr;
}

const SzArchiveEntry* SzArchive::FindEntry(const std::wstring& name) const
{
    for (const SzArchiveEntry& e : entries_)
        if (e.name.size() == name.size() && WideCharsEqual(e.name.c_str(), name.c_str(), name.size() + 1)) return &e;
    return nullptr;
}

bool SzArchive::GetEntrySize(uint32_t archiveIndex, uint64_t* size) const
{
    const SzArchiveEntry* e = FindByIndex(archiveIndex);
    if (!e || !size) return false;
    *size = e->size;
    return true;
}

bool SzArchive::GetNameLength(uint32_t archiveIndex, uint32_t* length) const
{
    const SzArchiveEntry* e = FindByIndex(archiveIndex);
    if (!e || !length) return false;
    *length = static_cast<uint32_t>(e->name.size() + 1);
    return true;
}

bool SzArchive::CopyEntryData(uint32_t archiveIndex, void* buffer, size_t bufferSize) const
{
    const SzArchiveEntry* e = FindByIndex(archiveIndex);
    if (!e || (!buffer && e->size) || bufferSize < e->size) return false;
    if (e->size) std::memcpy(buffer, e->data, static_cast<size_t>(e->size));
    return true;
}

bool SzArchive::CopyEntryDataAndName(uint32_t archiveIndex, void* buffer, size_t bufferSize, wchar_t* name,
                                     size_t nameChars) const
{
    const SzArchiveEntry* e = FindByIndex(archiveIndex);
    if (!e || !name || nameChars < e->name.size() + 1) return false;
    if (!CopyEntryData(archiveIndex, buffer, bufferSize)) return false;
    std::memcpy(name, e->name.c_str(), (e->name.size() + 1) * sizeof(wchar_t));
    return true;
}

void SzArchive::Clear()
{
    entries_.clear();
    folders_.clear();
    alloc_.reset();
}
