// Archive reader, install worker and uninstall worker on real 7z archives
// made by 7zz, real files and a message-only window that records what the
// workers post.
#include "engine/EntryFinisher.h"
#include "engine/InstallWorker.h"
#include "engine/MemInStream.h"
#include "engine/SzArchive.h"
#include "engine/SzArchiveApi.h"
#include "engine/SzCappedAlloc.h"
#include "engine/SzText.h"
#include "engine/UninstallWorker.h"
#include "engine/WorkerMessages.h"

#include "TestWindow.h"
#include "shared/TestFiles.h"
#include "support/CostMeter.h"

#include "7z.h"
#include "7zCrc.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Fixture paths are built by appending names to this prefix, so it must keep its trailing
// backslash; it is relative, so every test expects the working folder to hold the fixtures folder.
const std::wstring kFixtures = L"fixtures\\";
// Two minutes, in milliseconds: the bound for every pump and wait on a worker, long enough for a
// slow start under emulation.
const DWORD kTimeout = 120000;

// "The worker has returned", for waits that must not outlast it.
template <class Worker>
std::function<bool()> Ended(const Worker& worker)
{
    // The lambda holds the worker by reference, so it must not outlive it. Wait(0) only polls, so
    // a pump can end as soon as the worker thread has returned, even if it never posted the
    // message waited for.
    return [&worker] { return worker.Wait(0); };
}

// A PE file carrying the archive as resource "_7Z"/"profile", loaded as data.
class ArchiveModule {
public:
    // Copies the dummy process into work\<archive>.module, writes the fixture's bytes into the
    // copy as a resource, then maps the copy. Any failed step returns early and leaves module_
    // null, which callers check through Get(). Each fixture name has its own file path, and
    // CopyFileW is told to overwrite it.
    explicit ArchiveModule(const std::wstring& archive)
    {
        CreateDirectoryW((Cwd() + L"\\work").c_str(), nullptr);
        path_ = Cwd() + L"\\work\\" + archive + L".module";
        // An empty read means the fixture is missing or empty, and no module is made from it.
        std::string bytes = ReadBytes(kFixtures + archive);
        if (bytes.empty() || !CopyFileW(L"orvo_dummy_process.exe", path_.c_str(), FALSE)) return;
        HANDLE update = BeginUpdateResourceW(path_.c_str(), FALSE);
        if (!update) return;
        // UpdateResourceW only queues the change. EndUpdateResourceW with FALSE writes it into the
        // file, so the copy must not be loaded before that call succeeds.
        UpdateResourceW(update, L"_7Z", L"profile", MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), &bytes[0],
                        static_cast<DWORD>(bytes.size()));
        if (!EndUpdateResourceW(update, FALSE)) return;
        // A data-file load maps the copy without running any of its code; the worker needs no more
        // than that to find and read the resource.
        module_ = LoadLibraryExW(path_.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    }
    // Only the mapping is released; the .module file stays in the work folder.
    ~ArchiveModule()
    {
        if (module_) FreeLibrary(module_);
    }
    HMODULE Get() const { return module_; }

private:
    std::wstring path_;
    HMODULE module_ = nullptr;
};

// Each wchar_t is cut to its low byte. That is exact for ASCII and keeps code points below 256 as
// the matching Latin-1 byte; it is used for trace text and for an ASCII folder prefix.
std::string Narrow(const std::wstring& w)
{
    return std::string(w.begin(), w.end());
}

// Copies the entry's decoded bytes into a string, so entries can be compared with files read from
// disk.
std::string Bytes(const SzArchiveEntry* e)
{
    return std::string(reinterpret_cast<const char*>(e->data), e->size);
}

// Resolves ".." segments through GetFullPathNameW. A return of zero means failure, and a return of
// MAX_PATH or more means the buffer was too small; either way the path comes back as given.
std::wstring NormalizeBuild(const std::wstring& path)
{
    wchar_t buf[MAX_PATH] = {};
    DWORD n = GetFullPathNameW(path.c_str(), MAX_PATH, buf, nullptr);
    return n > 0 && n < MAX_PATH ? std::wstring(buf, n) : path;
}

// Wine's ntdll exports wine_get_version and Windows' does not, so the lookup tells the two apart
// where their link handling differs.
bool RunningUnderWine()
{
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// ---- memory stream ----

TEST(MemBuffer, ReadStopsAtTheEnd)
{
    // Ten bytes: a read of 4 gets 4, a read of 16 gets the remaining 6, and a read at the end
    // succeeds with 0 bytes, the way the 7z stream interface signals the end.
    const char data[] = "0123456789";
    MemBuffer b;
    b.Attach(data, 10);
    char out[16] = {};
    size_t n = 4;
    EXPECT_EQ(SZ_OK, b.Read(out, &n));
    EXPECT_EQ(4u, n);
    n = 16;
    EXPECT_EQ(SZ_OK, b.Read(out, &n));
    EXPECT_EQ(6u, n);
    EXPECT_EQ(std::string("456789"), std::string(out, 6));
    n = 16;
    EXPECT_EQ(SZ_OK, b.Read(out, &n));
    EXPECT_EQ(0u, n);
}

// Each case first seeks to start, then makes one seek. On success the offset comes back as the new
// position. For example, start 5, offset -10 from the end of 100 bytes gives 90. On failure the
// offset comes back unchanged and the position stays at start.
TEST(MemBuffer, SeekMovesFromEachOriginAndReportsThePosition)
{
    struct Case {
        Int64 start;
        Int64 offset;
        ESzSeek origin;
        SRes result;
        Int64 reported;  // also the position afterwards when result is SZ_OK
    } cases[] = {
        {0, 32, SZ_SEEK_SET, SZ_OK, 32},
        {32, 0, SZ_SEEK_CUR, SZ_OK, 32},
        {32, -2, SZ_SEEK_CUR, SZ_OK, 30},
        {32, 8, SZ_SEEK_CUR, SZ_OK, 40},
        {5, 0, SZ_SEEK_END, SZ_OK, 100},
        {5, -10, SZ_SEEK_END, SZ_OK, 90},
        {5, 20, SZ_SEEK_END, SZ_OK, 120},  // past the end, as a file allows
        {5, -1, SZ_SEEK_SET, ERROR_INVALID_PARAMETER, -1},
        {5, -6, SZ_SEEK_CUR, ERROR_INVALID_PARAMETER, -6},
        {5, 1, static_cast<ESzSeek>(3), ERROR_INVALID_PARAMETER, 1},
        {5, INT64_MAX, SZ_SEEK_END, ERROR_INVALID_PARAMETER, INT64_MAX},
    };
    // A 100-byte buffer: SZ_SEEK_END offsets are taken from 100.
    std::string data(100, 'x');
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << " offset " << c.offset << " origin " << c.origin);
        MemBuffer b;
        b.Attach(data.data(), data.size());
        Int64 pos = c.start;
        // Every case begins from a known position, so a failed seek can be shown to leave that
        // position unchanged.
        ASSERT_EQ(SZ_OK, b.Seek(&pos, SZ_SEEK_SET));
        Int64 offset = c.offset;
        EXPECT_EQ(c.result, b.Seek(&offset, c.origin));
        EXPECT_EQ(c.reported, offset);
        // A failed seek must not move the buffer, so the position is expected to stay at start.
        EXPECT_EQ(static_cast<size_t>(c.result == SZ_OK ? c.reported : c.start), b.Position());
    }
}

// ---- archive reader ----

TEST(SzArchive, FilesOnlyArchiveGivesOneEntryPerFileInOrder)
{
    // files.7z has no folder items, so entry i has archive index i and the entry table ends at
    // index 3.
    SzArchive a;
    ASSERT_TRUE(a.OpenFromFileW(kFixtures + L"files.7z"));
    ASSERT_EQ(3u, a.GetCount());
    EXPECT_TRUE(a.GetFolders().empty());
    for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(i, a.GetEntry(i)->archiveIndex);
    EXPECT_EQ(nullptr, a.GetEntry(3));
    // FindEntry wants the exact stored name: a different case, a missing letter or a trailing
    // space all miss.
    const SzArchiveEntry* readme = a.FindEntry(L"readme.txt");
    ASSERT_NE(nullptr, readme);
    EXPECT_EQ(ReadBytes(kFixtures + L"tree\\readme.txt"), Bytes(readme));
    EXPECT_EQ(readme, a.FindByIndex(readme->archiveIndex));
    EXPECT_EQ(nullptr, a.FindEntry(L"README.TXT"));
    EXPECT_EQ(nullptr, a.FindEntry(L"readme.tx"));
    EXPECT_EQ(nullptr, a.FindEntry(L"readme.txt "));
}

TEST(SzArchive, FolderItemsAreKeptApartFromFiles)
{
    SzArchive a;
    // Six file entries and four folder items; the folder items take the first four archive
    // indices.
    ASSERT_TRUE(a.OpenFromFileW(kFixtures + L"folders.7z"));
    EXPECT_EQ(6u, a.GetCount());
    EXPECT_EQ(4u, a.GetFolders().size());
    // Folder items come first, so file entries start past them.
    EXPECT_EQ(4u, a.GetEntry(0)->archiveIndex);
    // An empty file gets an entry with size 0 and no data buffer.
    const SzArchiveEntry* empty = a.FindEntry(L"bin/empty.dat");
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ(0u, empty->size);
    EXPECT_EQ(nullptr, empty->data);
    // Non-ASCII names are stored with '/' separators; the file on disk is read through the
    // backslash path.
    const SzArchiveEntry* chinese = a.FindEntry(L"\u5ba2\u6237\u7aef/\u914d\u7f6e.ini");
    ASSERT_NE(nullptr, chinese);
    EXPECT_EQ(ReadBytes(kFixtures + L"tree\\\u5ba2\u6237\u7aef\\\u914d\u7f6e.ini"), Bytes(chinese));
    // Long names are kept whole.
    EXPECT_NE(nullptr, a.FindEntry(L"long/a_file_name_well_over_fifty_characters_long_for_the_reader.txt"));
}

// Each name is opened from a file and then from its bytes. A missing file yields empty bytes, so
// the memory open also gets a zero length. A file that is not an archive is refused the same way.
TEST(SzArchive, DamagedOrMissingArchivesFailTheOpenAndLeaveNothing)
{
    // nonames.7z is whole, but its files have no names to install them under;
    // the alloc- archives ask for 1.6 GB in a header of a few bytes.
    const wchar_t* names[] = {L"truncated.7z",           L"flipped.7z",       L"nonames.7z",
                              L"no-such-archive.7z",     L"tree\\readme.txt", L"alloc-packinfo.7z",
                              L"alloc-encoded-header.7z"};
    for (const wchar_t* name : names) {
        SCOPED_TRACE(Narrow(name));
        SzArchive a;
        CostMeter cost;
        EXPECT_FALSE(a.OpenFromFileW(kFixtures + name));
        EXPECT_EQ(0u, a.GetCount());
        std::string bytes = ReadBytes(kFixtures + name);
        EXPECT_FALSE(a.OpenFromMemory(bytes.data(), bytes.size()));
        EXPECT_EQ(0u, a.GetCount());
        // A bad archive costs no more than its size allows.
        EXPECT_LT(cost.PeakRise(), (64ll << 20) + 2 * static_cast<int64_t>(bytes.size()));
        EXPECT_LT(cost.CpuMs(), 1000.0);
    }
    SzArchive a;
    // A null buffer of zero length is refused rather than read.
    EXPECT_FALSE(a.OpenFromMemory(nullptr, 0));
}

// A header that repeats its names or its times opens with the last of them;
// the decoder forgets the blocks of the first, and the reader frees them.
TEST(SzArchive, RepeatedHeaderPropertiesOpenAndLeaveNothingBehind)
{
    // The raw decoder below checks CRCs through this table, so it is built before the first direct
    // call to SzArEx_Open.
    CrcGenerateTable();
    for (const wchar_t* name : {L"leak-names.7z", L"leak-mtime.7z"}) {
        SCOPED_TRACE(Narrow(name));
        std::string bytes = ReadBytes(kFixtures + name);
        ASSERT_FALSE(bytes.empty());
        {
            // The decoder on its own: after its free, blocks are still out.
            SzCappedAlloc alloc(SzCappedAlloc::CapFor(bytes.size(), SzArchive::kMaxUnpackedTotal));
            // A look-ahead reader over the in-memory stream with a 16 KiB buffer. INIT resets its
            // position, so decoding starts at the archive's first byte.
            MemInStream stream;
            stream.buffer.Attach(bytes.data(), bytes.size());
            CLookToRead2 look;
            LookToRead2_CreateVTable(&look, False);
            std::vector<Byte> lookBuffer(1 << 14);
            look.buf = lookBuffer.data();
            look.bufSize = lookBuffer.size();
            look.realStream = &stream.vt;
            LookToRead2_INIT(&look);
            CSzArEx db;
            SzArEx_Init(&db);
            // The same capped allocator serves both main and temporary allocations, so Held()
            // counts everything the decoder took.
            ASSERT_EQ(SZ_OK, SzArEx_Open(&db, &look.vt, alloc.Get(), alloc.Get()));
            SzArEx_Free(&db, alloc.Get());
            // After the decoder's own free, blocks from the first copy of the repeated property
            // are still counted as held.
            EXPECT_GT(alloc.Held(), 0u);
        }
        // Once the allocator has gone out of scope, no capped block remains counted anywhere in
        // the process.
        EXPECT_EQ(0, SzCappedAlloc::BlocksInProcess());
        CostMeter cost;
        // Fifty opens through the reader: if each open kept even one block, BlocksInProcess or the
        // meter's rise would be above zero.
        for (int i = 0; i < 50; ++i) {
            SzArchive a;
            ASSERT_TRUE(a.OpenFromMemory(bytes.data(), bytes.size()));
            ASSERT_EQ(1u, a.GetCount());
            // The header's later copy of the property wins, giving the single name "one.txt".
            EXPECT_EQ(L"one.txt", a.GetEntry(0)->name);
        }
        EXPECT_EQ(0, SzCappedAlloc::BlocksInProcess());
        EXPECT_EQ(0, cost.Rise());
    }
}

TEST(SzArchive, OpensFromMemoryAndFromANonAsciiPath)
{
    // bcj2.7z holds a program packed with the BCJ2 filter, so a correct decode is shown by a byte
    // match with the original.
    std::string bytes = ReadBytes(kFixtures + L"bcj2.7z");
    ASSERT_FALSE(bytes.empty());
    SzArchive fromMemory;
    ASSERT_TRUE(fromMemory.OpenFromMemory(bytes.data(), bytes.size()));
    const SzArchiveEntry* app = fromMemory.FindEntry(L"app.exe");
    ASSERT_NE(nullptr, app);
    EXPECT_EQ(ReadBytes(kFixtures + L"tree\\app.exe"), Bytes(app));

    // The same bytes saved under a non-ASCII folder and file name must open through the wide-path
    // call to the same entry count.
    std::wstring folder = FreshFolder(L"\u5b89\u88c5 archive");
    ASSERT_TRUE(WriteBytes(folder + L"\\\u5ba2\u6237\u7aef.7z", bytes));
    SzArchive fromFile;
    ASSERT_TRUE(fromFile.OpenFromFileW(folder + L"\\\u5ba2\u6237\u7aef.7z"));
    EXPECT_EQ(fromMemory.GetCount(), fromFile.GetCount());
}

TEST(SzArchive, IndexCallsAnswerForFileEntriesOnly)
{
    SzArchive a;
    // OpenFromFileA with a plain ASCII relative path.
    ASSERT_TRUE(a.OpenFromFileA("fixtures\\folders.7z"));
    const wchar_t* names[] = {L"readme.txt", L"bin/data.bin", L"bin/empty.dat", L"\u5ba2\u6237\u7aef/\u914d\u7f6e.ini",
                              L"long/a_file_name_well_over_fifty_characters_long_for_the_reader.txt"};
    for (const wchar_t* name : names) {
        SCOPED_TRACE(Narrow(name));
        std::wstring local = kFixtures + L"tree\\" + name;
        for (wchar_t& c : local)
            if (c == L'/') c = L'\\';
        const std::string expected = ReadBytes(local);
        const SzArchiveEntry* e = a.FindEntry(name);
        ASSERT_NE(nullptr, e);
        const uint32_t index = e->archiveIndex;
        // Outputs start at a value the call would not produce, so a call that claims success
        // without writing is caught.
        uint64_t size = 7;
        ASSERT_TRUE(a.GetEntrySize(index, &size));
        EXPECT_EQ(expected.size(), size);
        uint32_t length = 0;
        ASSERT_TRUE(a.GetNameLength(index, &length));
        // The name length counts the terminator: "readme.txt" has 10 characters and reports 11.
        EXPECT_EQ(wcslen(name) + 1, length);

        // A buffer one byte short is refused; the exact size is filled and
        // nothing past it is written.
        std::string data(expected.size() + 1, '#');
        // An empty entry has no one-byte-short size to try, since size - 1 would wrap around.
        if (!expected.empty()) {
            EXPECT_FALSE(a.CopyEntryData(index, &data[0], expected.size() - 1));
        }
        ASSERT_TRUE(a.CopyEntryData(index, &data[0], expected.size()));
        // The spare '#' after the exact size shows that no byte past it was written.
        EXPECT_EQ(expected + "#", data);
        std::vector<wchar_t> nameOut(length + 1, L'#');
        // With a name buffer one short, the call fails before copying, so the first character
        // stays '#'.
        EXPECT_FALSE(a.CopyEntryDataAndName(index, &data[0], expected.size(), nameOut.data(), length - 1));
        EXPECT_EQ(L'#', nameOut[0]);
        ASSERT_TRUE(a.CopyEntryDataAndName(index, &data[0], expected.size(), nameOut.data(), length));
        EXPECT_STREQ(name, nameOut.data());
        // The name, terminator included, fills exactly length characters and leaves the slot after
        // it untouched.
        EXPECT_EQ(L'#', nameOut[length]);
    }
    // Folder items (the first four indices) and indices past the table have
    // no entry; outputs stay as they were.
    for (uint32_t index : {0u, 3u, 10u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(index);
        uint64_t size = 7;
        uint32_t length = 7;
        char data[4] = "xyz";
        wchar_t name[4] = L"xyz";
        EXPECT_FALSE(a.GetEntrySize(index, &size));
        EXPECT_FALSE(a.GetNameLength(index, &length));
        EXPECT_FALSE(a.CopyEntryData(index, data, sizeof data));
        EXPECT_FALSE(a.CopyEntryDataAndName(index, data, sizeof data, name, 4));
        EXPECT_EQ(7u, size);
        EXPECT_EQ(7u, length);
        EXPECT_STREQ("xyz", data);
        EXPECT_STREQ(L"xyz", name);
    }
    // A valid index still fails when an output pointer is null.
    const uint32_t first = a.GetEntry(0)->archiveIndex;
    EXPECT_FALSE(a.GetEntrySize(first, nullptr));
    EXPECT_FALSE(a.GetNameLength(first, nullptr));
    EXPECT_FALSE(a.CopyEntryDataAndName(first, nullptr, 0, nullptr, 0));
}

TEST(SzArchive, OpenFromFileATakesTheSystemCodePage)
{
    // In code page 1252 the byte 0xE9 spells é, so the narrow path below names the file written
    // through the wide API.
    ASSERT_EQ(1252u, GetACP());  // the test prefix's; the cases below are spelled in it
    std::wstring folder = FreshFolder(L"ansi archive");
    ASSERT_TRUE(WriteBytes(folder + L"\\caf\u00e9.7z", ReadBytes(kFixtures + L"files.7z")));
    std::string narrow = Narrow(folder) + "\\caf\xe9.7z";
    SzArchive a;
    ASSERT_TRUE(a.OpenFromFileA(narrow.c_str()));
    EXPECT_EQ(3u, a.GetCount());
    // A null path fails, and the failed open also clears the three entries of the earlier success.
    EXPECT_FALSE(a.OpenFromFileA(nullptr));
    EXPECT_EQ(0u, a.GetCount());
    EXPECT_FALSE(a.OpenFromFileA("fixtures\\no-such.7z"));
}

// ---- streamed open ----

// Records what a streamed open hands out as it comes: the header, each entry
// with a copy of its bytes at that moment, and the steps in between
// ("H", "E", "K" in events). Answers false at the first call of kind stopOn.
class RecordingSink : public SzArchiveSink {
public:
    // stopOn 0 matches no kind that Record is given, so a default sink never stops the open.
    explicit RecordingSink(char stopOn = 0) : stopOn_(stopOn) {}

    // Called once before any entry, with the number of file entries and the folder item names.
    bool OnHeader(size_t count, const std::vector<std::wstring>& folderItems) override
    {
        files = count;
        folders = folderItems;
        return Record('H');
    }
    // Both the entry and a copy of its bytes at this moment are kept, so a later comparison shows
    // whether the bytes were already whole when handed over.
    bool OnEntry(const SzArchiveEntry& entry) override
    {
        handed.push_back(entry);
        bytesWhenHanded.push_back(Bytes(&entry));
        return Record('E');
    }
    // Called between decode steps; the letter sequence shows where entries fall among the steps.
    bool KeepGoing() override { return Record('K'); }

    std::string events;
    size_t files = 0;
    std::vector<std::wstring> folders;
    std::vector<SzArchiveEntry> handed;
    std::vector<std::string> bytesWhenHanded;

private:
    // Returns false only for the kind named at construction, so the open is stopped at the first
    // call of that kind and at no other.
    bool Record(char kind)
    {
        events += kind;
        return kind != stopOn_;
    }
    const char stopOn_;
};

// The bytes 7zz extracts for an entry of a fixture.
std::string Extracted(const std::wstring& archive, const std::wstring& name)
{
    // Entry names use '/', while the extracted tree is on disk, so separators are turned into
    // backslashes.
    std::wstring path = kFixtures + L"expected\\" + archive + L"\\" + name;
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    return ReadBytes(path);
}

// stepped marks archives whose single large block decodes over several steps, so entries can come
// before the last step.
TEST(SzArchive, AStreamedOpenHandsOutEachEntryInOrderAsItsBytesAreDecoded)
{
    struct Case {
        const wchar_t* archive;
        bool stepped;  // a block of several megabytes: entries come while it still decodes
    } cases[] = {
        {L"stream.7z", true}, {L"stream-bcj.7z", true}, {L"folders.7z", false},
        {L"bcj2.7z", false},  {L"blocks.7z", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.archive));
        const std::string bytes = ReadBytes(kFixtures + c.archive);
        // An ordinary open of the same bytes is the reference for count, folders, names and
        // archive indices.
        SzArchive plain;
        ASSERT_TRUE(plain.OpenFromMemory(bytes.data(), bytes.size()));
        RecordingSink sink;
        SzArchive streamed;
        ASSERT_TRUE(streamed.OpenFromMemory(bytes.data(), bytes.size(), sink));
        ASSERT_FALSE(sink.events.empty());
        EXPECT_EQ('H', sink.events[0]);
        EXPECT_EQ(plain.GetCount(), sink.files);
        EXPECT_EQ(plain.GetFolders(), sink.folders);
        ASSERT_EQ(plain.GetCount(), sink.handed.size());
        EXPECT_EQ(plain.GetCount(), streamed.GetCount());
        for (size_t i = 0; i < sink.handed.size(); ++i) {
            const std::wstring& name = sink.handed[i].name;
            SCOPED_TRACE(Narrow(name));
            EXPECT_EQ(plain.GetEntry(i)->name, name);
            EXPECT_EQ(plain.GetEntry(i)->archiveIndex, sink.handed[i].archiveIndex);
            // The bytes copied at the moment of handing must equal what 7zz extracts, which shows
            // that no entry is handed over half decoded.
            EXPECT_TRUE(Extracted(c.archive, name) == sink.bytesWhenHanded[i]);
        }
        if (c.stepped) {
            // Some entry came before the last step: entries are handed out while their block is
            // still decoding.
            EXPECT_LT(sink.events.find('E'), sink.events.rfind('K')) << sink.events;
        }
    }
}

// A file without a CRC of its own is handed out only once its whole block
// decoded without a fault, and those after it wait for it.
TEST(SzArchive, AFileWithoutItsOwnCrcWaitsForItsWholeBlock)
{
    // The files in this fixture carry no CRC of their own.
    const std::string bytes = ReadBytes(kFixtures + L"stream-nocrc.7z");
    RecordingSink sink;
    SzArchive streamed;
    ASSERT_TRUE(streamed.OpenFromMemory(bytes.data(), bytes.size(), sink));
    ASSERT_EQ(4u, sink.handed.size());
    EXPECT_NE(std::string::npos, sink.events.find('K'));
    // The first entry comes after the last step: nothing was handed out until the whole block had
    // decoded and its check had passed.
    EXPECT_GT(sink.events.find('E'), sink.events.rfind('K')) << sink.events;
    for (size_t i = 0; i < sink.handed.size(); ++i)
        EXPECT_TRUE(Extracted(L"stream.7z", sink.handed[i].name) == sink.bytesWhenHanded[i]) << i;
}

// The open fails, and nothing of the archive stays listed; what the sink was
// given before stays readable until the archive goes.
TEST(SzArchive, AStreamedOpenEndsAtAFaultOrAStopAndKeepsWhatItHandedOut)
{
    // Stopping on 'H' hands out nothing; stopping on 'E' ends right after the first entry is
    // handed; truncated.7z fails before any entry.
    struct Case {
        const wchar_t* archive;
        char stopOn;
        size_t handed;  // entries given before the end
    } cases[] = {
        {L"stream-crc.7z", 0, 3},  // the last file fails its CRC
        {L"stream.7z", 'H', 0},   {L"stream.7z", 'E', 1},
        {L"stream.7z", 'K', 1},  // the first step completes the first file
        {L"truncated.7z", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.archive) + " stop on " + (c.stopOn ? std::string(1, c.stopOn) : "nothing"));
        const std::string bytes = ReadBytes(kFixtures + c.archive);
        RecordingSink sink(c.stopOn);
        {
            SzArchive streamed;
            EXPECT_FALSE(streamed.OpenFromMemory(bytes.data(), bytes.size(), sink));
            // A failed or stopped open lists neither entries nor folders, whatever the sink was
            // given.
            EXPECT_EQ(0u, streamed.GetCount());
            EXPECT_TRUE(streamed.GetFolders().empty());
            ASSERT_EQ(c.handed, sink.handed.size());
            for (const SzArchiveEntry& e : sink.handed)
                EXPECT_TRUE(Extracted(L"stream.7z", e.name) == Bytes(&e)) << Narrow(e.name);
        }
        // Once the archive is gone, it has released every block, including those behind entries it
        // handed out.
        EXPECT_EQ(0, SzCappedAlloc::BlocksInProcess());
    }
}

// A name converts only when the code page spells every character exactly; a best-fit substitution
// or an unmappable character yields null.
TEST(SzText, NamesConvertOnlyWhenTheCodePageSpellsThemExactly)
{
    ASSERT_EQ(1252u, GetACP());
    struct Case {
        const wchar_t* wide;
        const char* ansi;  // null: refused
    } toAnsi[] = {
        {L"bin/data.bin", "bin/data.bin"},
        {L"caf\u00e9", "caf\xe9"},
        {L"\u20ac", "\x80"},
        {L"", ""},
        {L"\u5ba2\u6237\u7aef.ini", nullptr},
        // Look-alikes of a separator and a quote, which a best fit would make real.
        {L"a\uff3cb", nullptr},
        {L"\uff02x", nullptr},
        {nullptr, nullptr},
    };
    for (const Case& c : toAnsi) {
        SCOPED_TRACE(c.wide ? Narrow(c.wide) : "(null)");
        // Null input gives null output; the empty string converts to an empty string, not to null.
        std::unique_ptr<char[]> out = WideToAnsiAlloc(c.wide);
        if (!c.ansi) {
            EXPECT_EQ(nullptr, out.get());
            continue;
        }
        ASSERT_NE(nullptr, out.get());
        EXPECT_STREQ(c.ansi, out.get());
    }
    // The same table read the other way: each 1252 byte back to its wide character.
    Case toWide[] = {
        {L"bin/data.bin", "bin/data.bin"},
        {L"caf\u00e9", "caf\xe9"},
        {L"\u20ac", "\x80"},
        {L"", ""},
        {nullptr, nullptr},
    };
    for (const Case& c : toWide) {
        SCOPED_TRACE(c.ansi ? c.ansi : "(null)");
        std::unique_ptr<wchar_t[]> out = AnsiToWideAlloc(c.ansi);
        if (!c.wide) {
            EXPECT_EQ(nullptr, out.get());
            continue;
        }
        ASSERT_NE(nullptr, out.get());
        EXPECT_STREQ(c.wide, out.get());
    }
}

// Compares at most count characters, stopping early where both strings end together. For example,
// "abc" and "abd" with count 2 compare equal. A null string is unequal even when count is 0.
TEST(SzText, WideCharsEqualComparesCountCharactersAndStopsAtTheEnd)
{
    struct Case {
        const wchar_t* a;
        const wchar_t* b;
        size_t count;
        bool equal;
    } cases[] = {
        {L"abc", L"abc", 4, true},
        {L"abc", L"abd", 2, true},
        {L"abc", L"abd", 3, false},
        {L"abc", L"ABC", 3, false},
        {L"ab", L"abc", 3, false},
        {L"abc", L"ab", 3, false},
        {L"a", L"b", 0, true},
        {nullptr, L"", 0, false},
        {L"", nullptr, 0, false},
        // Equal up to a shared end: nothing past the terminators is read.
        {L"ab", L"ab", 1000, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.equal, WideCharsEqual(c.a, c.b, c.count))
            << (c.a ? Narrow(c.a) : "(null)") << " / " << (c.b ? Narrow(c.b) : "(null)") << " / " << c.count;
}

TEST(SzArchiveApi, HandleCallsAnswerLookupsAndFailCleanly)
{
    std::string bytes = ReadBytes(kFixtures + L"files.7z");
    // The handle calls wrap the reader for callers that hold only a pointer; kSzOk and kSzFail are
    // the only results checked.
    SzArchiveHandle* h = SzArchiveOpenMemory(bytes.data(), bytes.size());
    ASSERT_NE(nullptr, h);
    uint32_t count = 0, index = 99, length = 0;
    uint64_t size = 0;
    EXPECT_EQ(kSzOk, SzArchiveGetCount(h, &count));
    EXPECT_EQ(3u, count);
    ASSERT_EQ(kSzOk, SzArchiveFindW(L"bin/data.bin", h, &index, &size));
    // bin/data.bin is 70000 bytes; the lookup returns its index and size together.
    EXPECT_EQ(70000u, size);
    EXPECT_EQ(kSzOk, SzArchiveFindA("bin/data.bin", h, &index, &size));
    EXPECT_EQ(kSzFail, SzArchiveFindW(L"BIN/DATA.BIN", h, &index, &size));
    EXPECT_EQ(kSzFail, SzArchiveFindW(L"bin/data.bi", h, &index, &size));
    EXPECT_EQ(kSzOk, SzArchiveGetNameLength(index, h, &length));
    // Twelve characters of "bin/data.bin" plus the terminator.
    EXPECT_EQ(13u, length);
    uint64_t entrySize = 0;
    EXPECT_EQ(kSzOk, SzArchiveGetEntrySize(index, h, &entrySize));
    EXPECT_EQ(size, entrySize);

    std::string data(70000, '\0');
    // One byte short of the entry's size is refused.
    EXPECT_EQ(kSzFail, SzArchiveGetData(index, h, &data[0], 69999));
    ASSERT_EQ(kSzOk, SzArchiveGetData(index, h, &data[0], data.size()));
    EXPECT_EQ(ReadBytes(kFixtures + L"tree\\bin\\data.bin"), data);
    wchar_t name[13] = {};
    // A 12-character name buffer is refused before anything is written, so name[0] stays zero.
    EXPECT_EQ(kSzFail, SzArchiveGetDataAndName(index, h, &data[0], data.size(), name, 12));
    EXPECT_EQ(L'\0', name[0]);
    ASSERT_EQ(kSzOk, SzArchiveGetDataAndName(index, h, &data[0], data.size(), name, 13));
    EXPECT_STREQ(L"bin/data.bin", name);

    // Unknown indices, null handles, names and out pointers all fail.
    EXPECT_EQ(kSzFail, SzArchiveGetEntrySize(77, h, &entrySize));
    EXPECT_EQ(kSzFail, SzArchiveGetCount(nullptr, &count));
    EXPECT_EQ(kSzFail, SzArchiveGetCount(h, nullptr));
    EXPECT_EQ(kSzFail, SzArchiveFindW(nullptr, h, &index, &size));
    EXPECT_EQ(kSzFail, SzArchiveGetNameLength(index, nullptr, &length));
    EXPECT_EQ(kSzOk, SzArchiveFree(h));
    EXPECT_EQ(kSzFail, SzArchiveFree(nullptr));

    std::string truncated = ReadBytes(kFixtures + L"truncated.7z");
    EXPECT_EQ(nullptr, SzArchiveOpenMemory(truncated.data(), truncated.size()));
    // Passing null opens a new handle; passing a handle reopens it on another archive, which here
    // gives bcj2.7z's 2 entries.
    SzArchiveHandle* reused = SzArchiveOpenFileW(L"fixtures\\files.7z", nullptr);
    ASSERT_NE(nullptr, reused);
    reused = SzArchiveOpenFileA("fixtures\\bcj2.7z", reused);
    ASSERT_NE(nullptr, reused);
    EXPECT_EQ(kSzOk, SzArchiveGetCount(reused, &count));
    EXPECT_EQ(2u, count);
    // A failed open frees the handle it was given.
    EXPECT_EQ(nullptr, SzArchiveOpenFileW(L"fixtures\\no-such.7z", reused));
}

// ---- install worker ----

TEST(InstallWorker, EntryNamesThatLeaveTheFolderAreRefused)
{
    // Accepted names are relative, with components that are neither empty, ".", nor "..", and that
    // end in neither a dot nor a space. They hold no colon, and no component is a reserved device
    // name whether or not it has an extension, with ¹ ² ³ counted as device digits while ⁴ and
    // two-digit numbers are not.
    struct Case {
        const wchar_t* name;
        bool safe;
    } cases[] = {
        {L"readme.txt", true},
        {L"bin/data.bin", true},
        {L"bin\\data.bin", true},
        {L"a..b/c", true},
        {L".hidden", true},
        {L"", false},
        {L"/etc/passwd", false},
        {L"\\windows\\x", false},
        {L"C:\\x", false},
        {L"C:x", false},
        {L"a:b", false},
        {L"a/b:stream", false},
        {L"../x", false},
        {L"a/../../x", false},
        {L"a\\..\\x", false},
        {L"..", false},
        {L"a/./b", false},
        {L"a//b", false},
        {L"a/", false},
        {L"\\\\server\\share\\x", false},
        {L"NUL", false},
        {L"bin/nul.txt", false},
        {L"Con", false},
        {L"COM1.log", false},
        {L"lpt9", false},
        {L"COM10", true},
        {L"console.txt", true},
        {L"a./b", false},
        {L".. /x", false},
        {L"x.", false},
        {L"x ", false},
        {L"nul .txt", false},
        {L"bin/Con  .log", false},
        {L"COM\u00b9", false},
        {L"lpt\u00b3.log", false},
        {L"bin/Com\u00b2 .txt", false},
        {L"COM\u00b9\u00b9", true},
        {L"COM\u2074", true},
    };
    // IsSafeEntryName is checked on each name alone, with no folder involved.
    for (const Case& c : cases) EXPECT_EQ(c.safe, IsSafeEntryName(c.name)) << Narrow(c.name);
}

TEST(InstallWorker, WriteArchiveEntryBuildsThePathAndReportsEachFailure)
{
    // The folder is given with forward slashes and a doubled trailing slash; the entry's missing
    // folders a and b are created on the way.
    const std::wstring folder = FreshFolder(L"write-entry");
    std::wstring slashed = folder;
    for (wchar_t& c : slashed)
        if (c == L'\\') c = L'/';
    ASSERT_EQ(kExtractOk, WriteArchiveEntry(slashed + L"//", L"a/b/c.txt", "abc", 3));
    EXPECT_EQ("abc", ReadBytes(folder + L"\\a\\b\\c.txt"));
    // Zero bytes still create the file.
    ASSERT_EQ(kExtractOk, WriteArchiveEntry(folder, L"a\\empty", "", 0));
    EXPECT_TRUE(Exists(folder + L"\\a\\empty"));
    EXPECT_EQ("", ReadBytes(folder + L"\\a\\empty"));
    // A file where a folder must go, and a folder where the file must go.
    EXPECT_EQ(kFolderFailed, WriteArchiveEntry(folder, L"a/b/c.txt/d.txt", "d", 1));
    // a\b is a folder, so a file of that name cannot be created: kCreateFailed.
    EXPECT_EQ(kCreateFailed, WriteArchiveEntry(folder, L"a/b", "b", 1));
    EXPECT_EQ(kCreateFailed, WriteArchiveEntry(folder, L"../escape.txt", "x", 1));
    EXPECT_FALSE(Exists(Cwd() + L"\\work\\escape.txt"));
    // A folder that is not a full path would put files wherever the current
    // folder (or, for an empty one, the drive root) happens to be.
    RemoveTree(Cwd() + L"\\work\\write-entry-relative");
    // A relative install folder is refused outright, with nothing created.
    EXPECT_EQ(kFolderFailed, WriteArchiveEntry(L"work\\write-entry-relative", L"r.txt", "r", 1));
    EXPECT_FALSE(Exists(Cwd() + L"\\work\\write-entry-relative"));
}

TEST(InstallWorker, OneWriterForManyEntriesRemembersOnlyFoldersThatExist)
{
    const std::wstring folder = FreshFolder(L"entry-writer");
    // One writer serves many entries and remembers the folders it has made, so later entries in
    // the same folder skip re-creating it.
    CEntryWriter writer(folder + L"\\");
    ASSERT_TRUE(writer.Usable());
    struct Case {
        const wchar_t* name;
        ExtractResult result;
    } cases[] = {
        {L"a/b/c.txt", kExtractOk},    {L"a/b/d.txt", kExtractOk},          {L"a/bc/e.txt", kExtractOk},
        {L"a/b", kCreateFailed},       {L"a/b/c.txt/f.txt", kFolderFailed}, {L"a/x", kExtractOk},
        {L"a/x/y.txt", kFolderFailed},  // a file where a folder must go
        {L"../g.txt", kCreateFailed},  {L"a/b/d.txt", kExtractOk},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, writer.Write(c.name, "bytes", 5)) << Narrow(c.name);
    // MakeFolder creates nested empty folders for folder items.
    EXPECT_EQ(kExtractOk, writer.MakeFolder(L"empty/inner"));
    EXPECT_TRUE(Exists(folder + L"\\empty\\inner"));
    EXPECT_EQ("bytes", ReadBytes(folder + L"\\a\\bc\\e.txt"));
    EXPECT_EQ("bytes", ReadBytes(folder + L"\\a\\x"));

    // A writer built on a relative folder reports itself unusable, and every call on it fails with
    // kFolderFailed.
    CEntryWriter relative(L"work\\entry-writer-relative");
    EXPECT_FALSE(relative.Usable());
    EXPECT_EQ(kFolderFailed, relative.Write(L"r.txt", "r", 1));
    EXPECT_EQ(kFolderFailed, relative.MakeFolder(L"r"));
    EXPECT_FALSE(Exists(Cwd() + L"\\work\\entry-writer-relative"));
}

// An earlier install's file is replaced only by a new file written whole:
// never written through (a hard link shares its bytes with a file outside
// the folder), and kept as it was when the new bytes cannot all be written.
TEST(InstallWorker, EarlierFilesAreReplacedOnlyByWholeNewOnes)
{
    // The file outside the install folder that the hard link shares its bytes with.
    const std::wstring outside = FreshFolder(L"replace-outside") + L"\\theirs.txt";
    for (bool hardLink : {false, true}) {
        SCOPED_TRACE(hardLink ? "hard link" : "plain file");
        const std::wstring folder = FreshFolder(L"replace-earlier");
        const std::wstring file = folder + L"\\OrvoMain.exe";
        if (hardLink) {
            ASSERT_TRUE(WriteBytes(outside, "not ours"));
            ASSERT_TRUE(CreateHardLinkW(file.c_str(), outside.c_str(), nullptr)) << GetLastError();
        } else {
            ASSERT_TRUE(WriteBytes(file, "earlier launcher"));
        }
        // The new bytes must land in a new file under the old name. For a hard link, this leaves
        // the outside file's "not ours" unchanged.
        EXPECT_EQ(kExtractOk, WriteArchiveEntry(folder, L"OrvoMain.exe", "new launcher", 12));
        EXPECT_EQ((std::map<std::wstring, std::string>{{L"OrvoMain.exe", "new launcher"}}), ReadTree(folder));
        if (hardLink) {
            EXPECT_EQ("not ours", ReadBytes(outside));
        }
    }

    // Bytes that fail part way, as on a full disk: the first MiB can be
    // read, the second cannot.
    const std::wstring folder = FreshFolder(L"replace-failing");
    ASSERT_TRUE(WriteBytes(folder + L"\\OrvoMain.exe", "earlier launcher"));
    // Two MiB are committed and the second MiB made inaccessible, so a write copying from this
    // buffer fails part way through.
    const SIZE_T mib = 1 << 20;
    auto* bytes = static_cast<unsigned char*>(VirtualAlloc(nullptr, 2 * mib, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    ASSERT_NE(nullptr, bytes);
    DWORD old = 0;
    ASSERT_TRUE(VirtualProtect(bytes + mib, mib, PAGE_NOACCESS, &old));
    // The old launcher keeps its bytes, and a new entry that fails leaves no file; its folder bin
    // stays, shown as "bin\" in the tree.
    EXPECT_EQ(kWriteFailed, WriteArchiveEntry(folder, L"OrvoMain.exe", bytes, 2 * mib));
    EXPECT_EQ(kWriteFailed, WriteArchiveEntry(folder, L"bin/new.dll", bytes, 2 * mib));
    VirtualFree(bytes, 0, MEM_RELEASE);
    EXPECT_EQ((std::map<std::wstring, std::string>{{L"OrvoMain.exe", "earlier launcher"}, {L"bin\\", ""}}),
              ReadTree(folder));
}

// The finisher names entries in the order handed over; once one fails, the
// rest are dropped: never named, their new files deleted.
TEST(InstallWorker, TheFinisherNamesInOrderAndDropsWhatFollowsAFailure)
{
    // More entries than the finisher lets wait at once.
    const size_t count = 40, heldAt = 20;
    // In the held case, f20 exists and is opened without sharing, so naming the new f20 fails.
    for (bool hold : {false, true}) {
        SCOPED_TRACE(hold ? "a file held open in the middle" : "nothing held");
        const std::wstring folder = FreshFolder(L"finisher");
        auto name = [](size_t i) { return L"f" + std::to_wstring(i) + L".bin"; };
        auto bytes = [](size_t i) { return "entry " + std::to_string(i); };
        HANDLE held = INVALID_HANDLE_VALUE;
        if (hold) {
            ASSERT_TRUE(WriteBytes(folder + L"\\" + name(heldAt), "held"));
            held = CreateFileW((folder + L"\\" + name(heldAt)).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                               nullptr);
            ASSERT_NE(INVALID_HANDLE_VALUE, held);
        }
        // writer.Start prepares each entry's bytes and succeeds even for f20; the failure comes
        // only when the finisher names it.
        CEntryWriter writer(folder);
        std::vector<size_t> finished;  // by the finisher's thread, read once it has ended
        ExtractResult drained = kExtractOk;
        {
            // The callback runs on the finisher's thread; finished is read only after the finisher
            // has gone out of scope.
            CEntryFinisher finisher(writer, [&finished](size_t i) { finished.push_back(i); });
            for (size_t i = 0; i < count; ++i) {
                CPendingEntry pending;
                const std::string data = bytes(i);
                ASSERT_EQ(kExtractOk, writer.Start(name(i), data.data(), data.size(), &pending));
                // Hand returns false once a failure is known, and the loop stops handing entries.
                if (!finisher.Hand(std::move(pending), i)) break;
            }
            // Drain waits for entries still pending and returns the first failure, or kExtractOk.
            drained = finisher.Drain();
        }
        if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
        EXPECT_EQ(hold ? kCreateFailed : kExtractOk, drained);
        std::vector<size_t> named;
        std::map<std::wstring, std::string> want;
        // Entries 0 to 19 are named in order, f20 keeps its "held" bytes, and entries 21 to 39
        // leave nothing behind.
        for (size_t i = 0; i < (hold ? heldAt : count); ++i) {
            named.push_back(i);
            want[name(i)] = bytes(i);
        }
        if (hold) want[name(heldAt)] = "held";
        EXPECT_EQ(named, finished);
        EXPECT_EQ(want, ReadTree(folder));
    }
}

// Runs the worker on a fixture into a fresh folder until it reports.
struct InstallRun {
    std::wstring folder;
    std::unique_ptr<TestWindow> window;
    bool done = false;
};

// The module is declared before the worker, so the worker is destroyed first, before the mapping
// it reads is freed.
InstallRun Install(const std::wstring& archive, DWORD pauseMs = 0)
{
    InstallRun run;
    run.folder = FreshFolder(L"install-" + archive);
    run.window.reset(new TestWindow);
    ArchiveModule module(archive);
    EXPECT_NE(nullptr, module.Get());
    CInstallWorker worker(module.Get(), run.folder, run.window->Handle(), pauseMs);
    EXPECT_TRUE(worker.Start());
    // The pump stops either at the done message or when the worker returns; done records which of
    // the two happened.
    run.done = run.window->PumpUntil(kMsgInstallDone, kTimeout, Ended(worker));
    EXPECT_TRUE(worker.Wait(kTimeout));
    // A short pump collects messages posted just before the worker returned.
    run.window->PumpFor(50);
    return run;
}

TEST(InstallWorker, EveryFixtureInstallsTheTreeThat7zzExtracts)
{
    // blocks.7z: entries of every block stay whole while later blocks decode;
    // stream*.7z: blocks that decode in steps, one behind the x86 filter.
    for (const wchar_t* archive :
         {L"files.7z", L"folders.7z", L"bcj2.7z", L"blocks.7z", L"stream.7z", L"stream-bcj.7z"}) {
        SCOPED_TRACE(Narrow(archive));
        SzArchive reader;
        ASSERT_TRUE(reader.OpenFromFileW(kFixtures + archive));
        InstallRun run = Install(archive);
        ASSERT_TRUE(run.done);
        const size_t n = reader.GetCount();
        std::vector<PostedMessage> expected;
        // One progress message per entry, with wParam the entry count and lParam the entry's
        // position, then one done with no error.
        for (size_t i = 0; i < n; ++i) expected.push_back({kMsgInstallProgress, n, static_cast<LPARAM>(i)});
        expected.push_back({kMsgInstallDone, 0, 0});
        EXPECT_EQ(expected, run.window->Messages());
        // The tree 7zz extracted from the same fixture is the reference, compared by relative path
        // and bytes.
        auto want = ReadTree(Cwd() + L"\\" + kFixtures + L"expected\\" + archive);
        auto got = ReadTree(run.folder);
        ASSERT_FALSE(want.empty());
        EXPECT_EQ(want.size(), got.size());
        for (const auto& file : want) {
            auto it = got.find(file.first);
            ASSERT_NE(got.end(), it) << Narrow(file.first);
            EXPECT_TRUE(it->second == file.second) << Narrow(file.first);
        }
    }
}

TEST(InstallWorker, InstallsTheClientThatTheSetupProgramCarries)
{
    // The test runs in <build>\tests\setup.
    const std::wstring build = NormalizeBuild(Cwd() + L"\\..\\..");
    // The built setup program is mapped as data, so the worker reads the very archive resource it
    // ships.
    HMODULE setup = LoadLibraryExW((build + L"\\setup\\OrvoSetup.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, setup) << GetLastError();
    std::wstring folder = FreshFolder(L"install-client");
    TestWindow window;
    {
        CInstallWorker worker(setup, folder, window.Handle(), 0);
        ASSERT_TRUE(worker.Start());
        ASSERT_TRUE(window.PumpUntil(kMsgInstallDone, kTimeout, Ended(worker)));
    }
    FreeLibrary(setup);
    EXPECT_EQ((PostedMessage{kMsgInstallDone, 0, 0}), window.Messages().back());
    // The setup's archive carries two files, so two progress messages.
    EXPECT_EQ(2u, window.Count(kMsgInstallProgress));
    for (const wchar_t* program : {L"\\updater\\OrvoMain.exe", L"\\setup\\OrvoUninstall.exe"}) {
        std::wstring built = build + program;
        std::string bytes = ReadBytes(built);
        ASSERT_FALSE(bytes.empty()) << Narrow(built);
        // Each program is found at the install folder's top level under its own file name, and
        // must match the built one byte for byte.
        EXPECT_TRUE(bytes == ReadBytes(folder + built.substr(built.rfind(L'\\')))) << Narrow(built);
    }
}

TEST(InstallWorker, PausesBeforeEachEntryAndReplacesExistingFiles)
{
    std::wstring folder = FreshFolder(L"install-files.7z");
    ASSERT_TRUE(WriteBytes(folder + L"\\readme.txt", "old text that is longer than nothing"));
    TestWindow window;
    ArchiveModule module(L"files.7z");
    // No pause is given, so the worker uses its default. Three entries taking at least 280 ms
    // match a pause of about 100 ms before each entry.
    CInstallWorker worker(module.Get(), folder, window.Handle());
    const DWORD start = GetTickCount();
    ASSERT_TRUE(worker.Start());
    ASSERT_TRUE(window.PumpUntil(kMsgInstallDone, kTimeout, Ended(worker)));
    EXPECT_GE(GetTickCount() - start, 3 * 100u - 20);
    EXPECT_EQ(3u, window.Count(kMsgInstallProgress));
    // The longer earlier readme.txt is fully replaced, not overwritten in place with leftover
    // bytes.
    EXPECT_EQ(ReadBytes(kFixtures + L"tree\\readme.txt"), ReadBytes(folder + L"\\readme.txt"));
}

TEST(InstallWorker, BrokenArchivesNeverReportSuccess)
{
    struct Case {
        const wchar_t* archive;
        WPARAM error;
    } cases[] = {
        {L"truncated.7z", kEntryMissing},           {L"flipped.7z", kEntryMissing},
        {L"hostile-dotdot.7z", kCreateFailed},      {L"hostile-parent.7z", kCreateFailed},
        {L"hostile-absolute.7z", kCreateFailed},    {L"hostile-slash.7z", kCreateFailed},
        {L"hostile-drive.7z", kCreateFailed},       {L"hostile-stream.7z", kCreateFailed},
        {L"hostile-superscript.7z", kCreateFailed}, {L"deep.7z", kCreateFailed},
    };
    std::wstring outside = Cwd() + L"\\work";
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.archive));
        InstallRun run = Install(c.archive);
        ASSERT_TRUE(run.done);
        ASSERT_EQ(1u, run.window->Count(kMsgInstallDone));
        EXPECT_EQ((PostedMessage{kMsgInstallDone, c.error, 0}), run.window->Messages().back());
        // Nothing lands beside or above the install folder.
        EXPECT_FALSE(Exists(outside + L"\\XXXX.txt"));
        EXPECT_FALSE(Exists(outside + L"\\.txt"));
        EXPECT_FALSE(Exists(Cwd() + L"\\XXXX.txt"));
        EXPECT_FALSE(Exists(L"C:\\XXXXXXXXX.txt"));
        EXPECT_FALSE(Exists(L"\\XXXXXXXXX.txt"));
        // Inside the install folder, no written path may contain the marker strings the test looks
        // for either.
        for (const auto& file : ReadTree(run.folder)) {
            EXPECT_EQ(std::wstring::npos, file.first.find(L"XXX")) << Narrow(file.first);
            EXPECT_EQ(std::wstring::npos, file.first.find(L"fff")) << Narrow(file.first);
        }
    }
}

TEST(InstallWorker, ALockedTargetFailsAfterThreeAttempts)
{
    std::wstring folder = FreshFolder(L"install-locked");
    CreateDirectoryW((folder + L"\\bin").c_str(), nullptr);
    // The file is opened for writing with no sharing, so every attempt to replace it fails.
    HANDLE lock =
        CreateFileW((folder + L"\\bin\\data.bin").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, lock);
    SzArchive reader;
    ASSERT_TRUE(reader.OpenFromFileW(kFixtures + L"files.7z"));
    // Pointer difference into the entry table gives the entry's position. With data.bin second
    // (position 1), three attempts post 3 progress messages.
    size_t lockedAt = reader.FindEntry(L"bin/data.bin") - reader.GetEntry(0);
    TestWindow window;
    ArchiveModule module(L"files.7z");
    CInstallWorker worker(module.Get(), folder, window.Handle(), 0);
    ASSERT_TRUE(worker.Start());
    ASSERT_TRUE(window.PumpUntil(kMsgInstallDone, kTimeout, Ended(worker)));
    CloseHandle(lock);
    // Each of the three attempts posts progress for every entry before the locked one, and none
    // for the locked one.
    EXPECT_EQ(3 * lockedAt, window.Count(kMsgInstallProgress));
    EXPECT_EQ((PostedMessage{kMsgInstallDone, kCreateFailed, 0}), window.Messages().back());
}

// An install that fails or is stopped takes back what it added, over all
// its attempts, and leaves what stood in the folder before.
TEST(InstallWorker, AnUnfinishedInstallTakesBackOnlyWhatItAdded)
{
    enum How { kStopped, kHeldFile, kDamaged };
    struct Case {
        How how;
        const wchar_t* archive;
        const char* what;
    } cases[] = {
        {kStopped, L"folders.7z", "stopped"},
        {kHeldFile, L"folders.7z", "a file held open fails every attempt"},
        // The files before the damage are written on each attempt.
        {kDamaged, L"stream-crc.7z", "the last file fails its CRC on every attempt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring folder = FreshFolder(L"install-undo");
        ASSERT_TRUE(CreateDirectoryW((folder + L"\\bin").c_str(), nullptr));
        ASSERT_TRUE(WriteBytes(folder + L"\\bin\\data.bin", "earlier"));
        ASSERT_TRUE(WriteBytes(folder + L"\\bin\\old.dll", "earlier"));
        ASSERT_TRUE(WriteBytes(folder + L"\\mine.txt", "the user's"));
        const auto before = ReadTree(folder);
        // Opened for reading with no sharing, so no attempt can replace data.bin.
        HANDLE lock = c.how != kHeldFile ? INVALID_HANDLE_VALUE
                                         : CreateFileW((folder + L"\\bin\\data.bin").c_str(), GENERIC_READ, 0, nullptr,
                                                       OPEN_EXISTING, 0, nullptr);
        ASSERT_EQ(c.how == kHeldFile, lock != INVALID_HANDLE_VALUE);
        TestWindow window;
        ArchiveModule module(c.archive);
        // A 300 ms pause leaves time to stop the stopped case after its first entry; the others
        // run without pause.
        CInstallWorker worker(module.Get(), folder, window.Handle(), c.how == kStopped ? 300 : 0);
        ASSERT_TRUE(worker.Start());
        if (c.how == kStopped) {
            // The first progress message means at least one entry is under way; Stop then ends the
            // worker before it reports.
            ASSERT_TRUE(window.PumpUntil(kMsgInstallProgress, kTimeout, Ended(worker)));
            worker.Stop();
        } else {
            ASSERT_TRUE(window.PumpUntil(kMsgInstallDone, kTimeout, Ended(worker)));
            ASSERT_TRUE(worker.Wait(kTimeout));
            if (lock != INVALID_HANDLE_VALUE) CloseHandle(lock);
            const WPARAM error = c.how == kHeldFile ? kCreateFailed : kEntryMissing;
            EXPECT_EQ((PostedMessage{kMsgInstallDone, error, 0}), window.Messages().back());
        }
        if (c.how == kDamaged) {
            // Three attempts, each posting progress for all three files of stream-crc.7z before
            // the last one fails.
            EXPECT_EQ(3u * 3u, window.Count(kMsgInstallProgress));
        }
        EXPECT_GT(ReadTree(folder).size(), before.size()) << "nothing was written before the end";
        // RemoveAdded must remove what the attempts created while keeping data.bin, old.dll and
        // mine.txt exactly as before.
        worker.RemoveAdded();
        EXPECT_EQ(before, ReadTree(folder));
    }
}

TEST(InstallWorker, NoArchiveResourceFailsWithEntryMissing)
{
    std::wstring folder = FreshFolder(L"install-none");
    TestWindow window;
    // The test program itself carries no archive resource, so the only message is done with
    // kEntryMissing.
    CInstallWorker worker(GetModuleHandleW(nullptr), folder, window.Handle(), 0);
    ASSERT_TRUE(worker.Start());
    ASSERT_TRUE(window.PumpUntil(kMsgInstallDone, kTimeout, Ended(worker)));
    EXPECT_EQ(std::vector<PostedMessage>{(PostedMessage{kMsgInstallDone, kEntryMissing, 0})}, window.Messages());
}

TEST(InstallWorker, StopsBetweenEntriesWithoutReporting)
{
    std::wstring folder = FreshFolder(L"install-stop");
    TestWindow window;
    ArchiveModule module(L"folders.7z");
    // A 300 ms pause before each entry; the 400 ms pump after Stop is longer than one pause, so a
    // stray message would show.
    CInstallWorker worker(module.Get(), folder, window.Handle(), 300);
    ASSERT_TRUE(worker.Start());
    ASSERT_TRUE(window.PumpUntil(kMsgInstallProgress, kTimeout, Ended(worker)));
    worker.Stop();
    window.PumpFor(400);
    EXPECT_EQ(0u, window.Count(kMsgInstallDone));
    // folders.7z has 6 entries; fewer progress messages show the worker stopped before the end.
    EXPECT_LT(window.Count(kMsgInstallProgress), 6u);
}

// ---- uninstall worker ----

// A small installed tree: 2 files on top, 3 in a sub-folder, and what the
// removal must leave: a dot file, a dot folder.
std::wstring MakeInstalledTree(const std::wstring& name)
{
    // Files under a dot name are to be kept, so the dot file and dot folder remain after removal
    // and count for nothing.
    std::wstring root = FreshFolder(name);
    CreateDirectoryW((root + L"\\sub").c_str(), nullptr);
    CreateDirectoryW((root + L"\\.cache").c_str(), nullptr);
    for (const wchar_t* file : {L"\\OrvoMain.exe", L"\\readme.txt", L"\\sub\\a.dat", L"\\sub\\b.dat", L"\\sub\\c.dat",
                                L"\\sub\\.keep", L"\\.cache\\blob"})
        WriteBytes(root + file, "x");
    return root;
}

TEST(UninstallWorker, DeletesEveryFileWithOneProgressMessageEachAndKeepsDotNames)
{
    std::wstring root = MakeInstalledTree(L"remove-plain");
    // Only the five removable files count: the two on top and the three non-dot files in sub.
    EXPECT_EQ(5u, CountFilesRecursive(root));
    TestWindow window;
    CUninstallWorker worker(root, window.Handle());
    ASSERT_TRUE(worker.Start());
    ASSERT_TRUE(window.PumpUntil(kMsgUninstallDone, kTimeout, Ended(worker)));
    std::vector<PostedMessage> expected;
    // Progress counts up: wParam is the total of 5, lParam runs from 1 to 5.
    for (LPARAM i = 1; i <= 5; ++i) expected.push_back({kMsgUninstallProgress, 5, i});
    expected.push_back({kMsgUninstallDone, kUninstallOk, 0});
    EXPECT_EQ(expected, window.Messages());
    auto left = ReadTree(root);
    std::map<std::wstring, std::string> kept = {
        {L".cache\\", ""}, {L".cache\\blob", "x"}, {L"sub\\", ""}, {L"sub\\.keep", "x"}};
    EXPECT_EQ(kept, left);
}

TEST(UninstallWorker, LeavesHeldFilesAndNeverFollowsALink)
{
    // The fixture step makes this tree, its links included, before each run:
    // links to a folder with a file, to that file, and to an empty folder.
    const std::wstring root = Cwd() + L"\\" + kFixtures + L"remove-link";
    const std::wstring outside = Cwd() + L"\\" + kFixtures + L"remove-link-outside";
    const std::wstring emptyOutside = Cwd() + L"\\" + kFixtures + L"remove-link-empty";
    // The link must be a reparse point, or the test would not be walking through a link at all.
    DWORD link = GetFileAttributesW((root + L"\\link").c_str());
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, link);
    ASSERT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_REPARSE_POINT), link & FILE_ATTRIBUTE_REPARSE_POINT);
    HANDLE held =
        CreateFileW((root + L"\\held.dll").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    TestWindow window;
    CUninstallWorker worker(root, window.Handle(), 0);
    ASSERT_TRUE(worker.Start());
    ASSERT_TRUE(window.PumpUntil(kMsgUninstallDone, kTimeout, Ended(worker)));
    CloseHandle(held);
    EXPECT_EQ(5u, window.Count(kMsgUninstallProgress));
    // The files behind the links are untouched, and so is the empty folder a link pointed at.
    EXPECT_EQ("keep me", ReadBytes(outside + L"\\precious.txt"));
    EXPECT_TRUE(Exists(emptyOutside));
    // Windows removes a link itself; Wine 8 cannot remove a host link at all
    // (what it removes by the link's name is where the link leads).
    const std::set<std::wstring> left = RunningUnderWine()
                                            ? std::set<std::wstring>{L"held.dll", L"link", L"filelink", L"emptylink"}
                                            : std::set<std::wstring>{L"held.dll"};
    for (const wchar_t* name : {L"link", L"filelink", L"emptylink"}) {
        if (!left.count(name)) {
            EXPECT_FALSE(Exists(root + L"\\" + name)) << Narrow(name);
        }
    }
    EXPECT_FALSE(Exists(root + L"\\plain.txt"));
    EXPECT_TRUE(Exists(root + L"\\held.dll"));
    // What stays is reported: the removal is not done.
    const std::vector<PostedMessage> messages = window.Messages();
    ASSERT_FALSE(messages.empty());
    // The done message's lParam is the number of entries left, which is one under Windows and four
    // under Wine.
    EXPECT_EQ((PostedMessage{kMsgUninstallDone, kUninstallIncomplete, static_cast<LPARAM>(left.size())}),
              messages.back());
    // FirstFileLeft names one of the entries that stayed, as a path relative to the root.
    EXPECT_TRUE(left.count(worker.FirstFileLeft())) << Narrow(worker.FirstFileLeft());
}

bool EndsWith(const std::wstring& text, const std::wstring& end)
{
    // A suffix test; a text shorter than the suffix is never a match.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A symbolic link at link to the folder target. Wine makes none itself
// (CreateSymbolicLinkW makes nothing, a junction fails), but it starts host
// programs: there the host's "ln" makes it. False when no link appears.
bool MakeFolderLink(const std::wstring& link, const std::wstring& target)
{
    using ToUnixPath = char*(CDECL*)(const wchar_t*);
    // Wine exports wine_get_unix_file_name from kernel32; where it is absent, the platform's own
    // symbolic link call is used.
    const auto toUnix = reinterpret_cast<ToUnixPath>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!toUnix) return CreateSymbolicLinkW(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY) != FALSE;
    std::wstring command = L"/bin/ln -s";
    // ln takes the target first and the link second, hence this order.
    for (const std::wstring* path : {&target, &link}) {
        char* unixPath = toUnix(path->c_str());
        if (!unixPath) return false;
        wchar_t wide[MAX_PATH * 2] = {};
        // The conversion is limited to one less than the buffer, so the zero fill keeps it
        // terminated; the Unix path is then freed from the process heap.
        MultiByteToWideChar(CP_UTF8, 0, unixPath, -1, wide, MAX_PATH * 2 - 1);
        HeapFree(GetProcessHeap(), 0, unixPath);
        command += L" \"" + std::wstring(wide) + L"\"";
    }
    STARTUPINFOW start = {};
    start.cb = sizeof start;
    PROCESS_INFORMATION process = {};
    // Wine runs the host's ln through its Z: drive mapping of the host root.
    if (!CreateProcessW(L"Z:\\bin\\ln", &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &process))
        return false;
    // For a host program Wine hands back no process, and a thread handle
    // that is not one (once the value of this program's output handle):
    // nothing to close, nothing to wait on but the link itself.
    for (int i = 0; i < 200 && !Exists(link); ++i) Sleep(50);
    // Polls up to 200 times at 50 ms, about ten seconds, for the link to appear.
    return Exists(link);
}

TEST(UninstallWorker, ASubFolderSwappedAfterItsListingIsNeitherWalkedNorFollowed)
{
    // The fixture step makes each tree before each run ("a.txt", "z.txt",
    // "sub\b.txt", "sub\data\d1.txt", "sub\data\d2.txt") and beside it an
    // outside folder with files of its own. Between the listing of "sub" and
    // the walk into "sub\data", the test moves "data" away and puts a link to
    // the outside folder, or the outside folder itself, in its place.
    struct Case {
        const wchar_t* tree;
        bool outsideMovedIn;
    };
    const std::map<std::wstring, std::string> outsideFiles = {
        {L"deeper\\", ""}, {L"deeper\\more.txt", "keep me too"}, {L"precious.txt", "keep me"}};
    // One tree gets a link to the outside folder, the other gets the outside folder itself moved
    // into the place of data.
    for (const Case& c : {Case{L"remove-swap-link", false}, Case{L"remove-swap-moved", true}}) {
        SCOPED_TRACE(Narrow(c.tree));
        const std::wstring root = Cwd() + L"\\" + kFixtures + c.tree;
        const std::wstring outside = root + L"-outside";
        // The outside folder must hold its files before the run, or their survival afterwards
        // would prove nothing.
        ASSERT_EQ(outsideFiles, ReadTree(outside));
        TestWindow window;
        CUninstallWorker worker(root, window.Handle(), 0);
        bool swapped = false;
        bool walkedFolderMoved = false;
        // The hook runs on the worker's thread just before it descends into a subfolder, and acts
        // only for sub\data.
        worker.SetBeforeDescendHookForTest([&](const std::wstring& sub) {
            if (!EndsWith(sub, L"\\sub\\data")) return;
            // The folder being walked stays where it is while the walk is in it.
            const std::wstring walked = sub.substr(0, sub.rfind(L'\\'));
            // Moving sub while the walk is inside it must fail; if it did move, it is moved back
            // and the flag fails the test.
            walkedFolderMoved = MoveFileW(walked.c_str(), (walked + L"-moved").c_str()) != FALSE;
            if (walkedFolderMoved) MoveFileW((walked + L"-moved").c_str(), walked.c_str());
            // Moving data away must succeed before the replacement is put in its place; swapped is
            // true only if both steps worked.
            swapped =
                MoveFileW(sub.c_str(), (root + L"-away").c_str()) &&
                (c.outsideMovedIn ? MoveFileW(outside.c_str(), sub.c_str()) != FALSE : MakeFolderLink(sub, outside));
        });
        ASSERT_TRUE(worker.Start());
        ASSERT_TRUE(window.PumpUntil(kMsgUninstallDone, kTimeout, Ended(worker)));
        ASSERT_TRUE(swapped);
        EXPECT_FALSE(walkedFolderMoved);
        // Whatever sits in the place of data is not walked, so the outside files survive wherever
        // they now are.
        EXPECT_EQ(outsideFiles, ReadTree(c.outsideMovedIn ? root + L"\\sub\\data" : outside));
        // The real data, moved away before the walk reached it, keeps its two files.
        EXPECT_EQ((std::map<std::wstring, std::string>{{L"d1.txt", "x"}, {L"d2.txt", "x"}}), ReadTree(root + L"-away"));
        for (const wchar_t* file : {L"\\a.txt", L"\\z.txt", L"\\sub\\b.txt"}) {
            EXPECT_FALSE(Exists(root + file)) << Narrow(file);
        }
        // What is in the place of "data" counts as one entry: a folder moved in
        // stays, and so does a link under Wine, which cannot remove one.
        const bool stays = c.outsideMovedIn || RunningUnderWine();
        EXPECT_EQ(stays, Exists(root + L"\\sub\\data"));
        // a.txt, z.txt, sub\b.txt and the entry in place of data count as four.
        EXPECT_EQ(4u, window.Count(kMsgUninstallProgress));
        const std::vector<PostedMessage> messages = window.Messages();
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(stays ? (PostedMessage{kMsgUninstallDone, kUninstallIncomplete, 1})
                        : (PostedMessage{kMsgUninstallDone, kUninstallOk, 0}),
                  messages.back());
        // When the entry in place of data stays, it is the one entry left and the first one named.
        EXPECT_EQ(stays ? L"sub\\data" : L"", worker.FirstFileLeft());
    }
}

TEST(UninstallWorker, RemovesReadOnlyFilesAndTheFoldersThatHeldThem)
{
    const std::wstring root = FreshFolder(L"remove-readonly");
    ASSERT_TRUE(CreateDirectoryW((root + L"\\sub").c_str(), nullptr));
    for (const wchar_t* file : {L"\\a.cfg", L"\\sub\\b.cfg"}) {
        ASSERT_TRUE(WriteBytes(root + file, "x"));
        // Read-only files must still be removed, attributes and all.
        ASSERT_TRUE(SetFileAttributesW((root + file).c_str(), FILE_ATTRIBUTE_READONLY));
    }
    TestWindow window;
    CUninstallWorker worker(root, window.Handle(), 0);
    ASSERT_TRUE(worker.Start());
    ASSERT_TRUE(window.PumpUntil(kMsgUninstallDone, kTimeout, Ended(worker)));
    EXPECT_EQ((std::vector<PostedMessage>{
                  {kMsgUninstallProgress, 2, 1}, {kMsgUninstallProgress, 2, 2}, {kMsgUninstallDone, kUninstallOk, 0}}),
              window.Messages());
    // Once both files are gone, the emptied folders go too, the root included.
    EXPECT_FALSE(Exists(root));
}

TEST(UninstallWorker, NamesAFileInASubFolderThatAnotherProgramHolds)
{
    std::wstring root = MakeInstalledTree(L"remove-held");
    // Held without sharing its deletion, as a virus scanner may hold it.
    HANDLE held = CreateFileW((root + L"\\sub\\b.dat").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    TestWindow window;
    CUninstallWorker worker(root, window.Handle(), 0);
    ASSERT_TRUE(worker.Start());
    ASSERT_TRUE(window.PumpUntil(kMsgUninstallDone, kTimeout, Ended(worker)));
    CloseHandle(held);
    std::vector<PostedMessage> expected;
    // The held file still gets its progress message; it shows up only in the done message, as one
    // file left.
    for (LPARAM i = 1; i <= 5; ++i) expected.push_back({kMsgUninstallProgress, 5, i});
    expected.push_back({kMsgUninstallDone, kUninstallIncomplete, 1});
    EXPECT_EQ(expected, window.Messages());
    // The file left is named relative to the root, with a backslash.
    EXPECT_EQ(L"sub\\b.dat", worker.FirstFileLeft());
    EXPECT_TRUE(Exists(root + L"\\sub\\b.dat"));
    EXPECT_FALSE(Exists(root + L"\\sub\\a.dat"));
}

TEST(UninstallWorker, SkipsPathsBeyondTheLimitInsteadOfCuttingThem)
{
    const std::wstring root = FreshFolder(L"remove-deep");
    ASSERT_TRUE(WriteBytes(root + L"\\a.txt", "x"));
    // A folder that can still be named, holding a file that cannot.
    const std::wstring deep = root + L"\\" + std::wstring(MAX_PATH - 5 - root.size(), L'd');
    const std::wstring beyond = L"\\\\?\\" + deep + L"\\file_beyond_the_limit.txt";
    ASSERT_LT(deep.size(), static_cast<size_t>(MAX_PATH));
    ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + deep).c_str(), nullptr)) << GetLastError();
    ASSERT_TRUE(WriteBytes(beyond, "kept"));
    // The file beyond the limit is not counted: only a.txt is.
    EXPECT_EQ(1u, CountFilesRecursive(root));
    TestWindow window;
    CUninstallWorker worker(root, window.Handle(), 0);
    ASSERT_TRUE(worker.Start());
    ASSERT_TRUE(window.PumpUntil(kMsgUninstallDone, kTimeout, Ended(worker)));
    // Only a.txt is removed and reported; the unreachable file is left whole rather than removed
    // through a cut path, and the result is still kUninstallOk.
    EXPECT_EQ((std::vector<PostedMessage>{{kMsgUninstallProgress, 1, 1}, {kMsgUninstallDone, kUninstallOk, 0}}),
              window.Messages());
    EXPECT_FALSE(Exists(root + L"\\a.txt"));
    EXPECT_EQ("kept", ReadBytes(beyond));
    // Cleanup goes through the prefixed path as well, since the plain one cannot reach these.
    DeleteFileW(beyond.c_str());
    RemoveDirectoryW((L"\\\\?\\" + deep).c_str());
}

TEST(UninstallWorker, RefusesEmptyPathsAndDriveRoots)
{
    // An empty path, a drive root with or without a backslash, and a relative path are refused.
    for (const wchar_t* folder : {L"", L"Q:\\", L"Q:", L"relative\\folder"}) {
        SCOPED_TRACE(Narrow(folder));
        TestWindow window;
        CUninstallWorker worker(folder, window.Handle(), 0);
        // Start still succeeds; the refusal comes back as the only message, kUninstallRefused.
        ASSERT_TRUE(worker.Start());
        ASSERT_TRUE(window.PumpUntil(kMsgUninstallDone, kTimeout, Ended(worker)));
        EXPECT_EQ(std::vector<PostedMessage>{(PostedMessage{kMsgUninstallDone, kUninstallRefused, 0})},
                  window.Messages());
    }
}

TEST(UninstallWorker, StopsBetweenFilesWithoutReporting)
{
    std::wstring root = MakeInstalledTree(L"remove-stop");
    TestWindow window;
    // A 300 ms pause between files leaves time to stop after the first progress message.
    CUninstallWorker worker(root, window.Handle(), 300);
    ASSERT_TRUE(worker.Start());
    ASSERT_TRUE(window.PumpUntil(kMsgUninstallProgress, kTimeout, Ended(worker)));
    worker.Stop();
    window.PumpFor(400);
    EXPECT_EQ(0u, window.Count(kMsgUninstallDone));
    EXPECT_LT(window.Count(kMsgUninstallProgress), 5u);
    // Stopping after at most a few files leaves the root and the rest of the tree in place.
    EXPECT_TRUE(Exists(root));
}

}  // namespace
