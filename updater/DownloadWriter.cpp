/*
 * Moves received bytes to disk through one writer thread. Callers take a fixed-size block from the
 * free list with Acquire, fill it and Submit it under a Ticket. Begin, Submit and End each queue
 * an item, and the thread handles the items in order: it opens the file, writes and digests the
 * blocks, then closes it. One lock guards the queue, the free list and each file's done flag.
 * m_returned wakes callers both when a block comes back and when a file finishes. If the thread
 * could not be created, each item is handled at once on the caller's thread.
 */
#include "DownloadWriter.h"

#include "FsPath.h"
#include "LocalFiles.h"

CDownloadWriter::CDownloadWriter(size_t blockSize, size_t blockCount) : m_blockSize(blockSize)
{
    for (size_t i = 0; i < blockCount; ++i) {
        m_storage.push_back(std::unique_ptr<char[]>(new char[blockSize]));
        m_free.push_back(m_storage.back().get());
    }
    m_thread.Reset(CreateThread(nullptr, 0, ThreadProc, this, 0, nullptr));
}

CDownloadWriter::~CDownloadWriter()
{
    if (!m_thread.Valid()) return;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // Run returns only once the queue is empty, so everything queued before this point is
        // still written.
        m_stopping = true;
    }
    m_queued.notify_one();
    WaitForSingleObject(m_thread.Get(), INFINITE);
}

DWORD WINAPI CDownloadWriter::ThreadProc(void* self)
{
    static_cast<CDownloadWriter*>(self)->Run();
    return 0;
}

void CDownloadWriter::Run()
{
    for (;;) {
        // The lock is taken for each item and dropped while Process works, so callers can queue
        // and acquire blocks during disk writes.
        std::unique_lock<std::mutex> hold(m_lock);
        m_queued.wait(hold, [this] { return !m_queue.empty() || m_stopping; });
        if (m_queue.empty()) return;
        Item item = std::move(m_queue.front());
        m_queue.pop_front();
        hold.unlock();
        Process(item);
    }
}

void CDownloadWriter::Push(Item item)
{
    if (!m_thread.Valid()) {
        // Done on the caller's thread; a kData item gives its block back before Push returns.
        Process(item);
        return;
    }
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_queue.push_back(std::move(item));
    }
    m_queued.notify_one();
}

CDownloadWriter::Ticket CDownloadWriter::Begin(const std::string& path)
{
    Ticket file = std::make_shared<File>(path);
    // The kOpen item is queued ahead of any data for this ticket, so each write finds either an
    // open handle or m_failed set.
    Push(Item{Item::kOpen, file, nullptr, 0});
    return file;
}

char* CDownloadWriter::Acquire()
{
    std::unique_lock<std::mutex> hold(m_lock);
    m_returned.wait(hold, [this] { return !m_free.empty(); });
    char* block = m_free.back();
    m_free.pop_back();
    return block;
}

void CDownloadWriter::Release(char* block)
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_free.push_back(block);
    }
    // notify_all, because m_returned also wakes Wait callers, and notify_one could wake one of
    // them instead of a thread waiting for a block.
    m_returned.notify_all();
}

void CDownloadWriter::Submit(const Ticket& file, char* block, size_t size)
{
    Push(Item{Item::kData, file, block, size});
}

void CDownloadWriter::End(const Ticket& file)
{
    Push(Item{Item::kEnd, file, nullptr, 0});
}

bool CDownloadWriter::Failed(const Ticket& file) const
{
    // Reads the atomic without the lock; it may lag behind the writer thread by a few items.
    return file->m_failed;
}

bool CDownloadWriter::Done(const Ticket& file)
{
    std::lock_guard<std::mutex> hold(m_lock);
    return file->m_done;
}

CDownloadWriter::Outcome CDownloadWriter::Wait(const Ticket& file)
{
    std::unique_lock<std::mutex> hold(m_lock);
    m_returned.wait(hold, [&file] { return file->m_done; });
    // m_outcome is complete by the time m_done is seen under the lock, since Finish fills it in
    // before setting m_done.
    return file->m_outcome;
}

void CDownloadWriter::Process(const Item& item)
{
    File& file = *item.file;
    switch (item.kind) {
    case Item::kOpen: Open(file); break;
    case Item::kData:
        // After a failure the bytes are dropped, but the block still goes back to the free list,
        // so the receiver never stalls on a broken file.
        if (!file.m_failed) Write(file, item.block, item.size);
        Release(item.block);
        break;
    case Item::kEnd: Finish(file); break;
    }
}

void CDownloadWriter::Open(File& file)
{
    // Replacing a file in place spares the search of the folder that
    // removing it first and creating it again would cost.
    const char* path = file.m_path.c_str();
    // CREATE_ALWAYS truncates an existing file. On ERROR_ACCESS_DENIED, which a read-only file
    // gives, the file is removed and the create is tried once more.
    file.m_handle.Reset(FsCreateFile(path, GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL));
    if (!file.m_handle.Valid() && GetLastError() == ERROR_ACCESS_DENIED && RemoveFile(path))
        file.m_handle.Reset(FsCreateFile(path, GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL));
    if (!file.m_handle.Valid()) {
        file.m_outcome.step = Outcome::kCreateFailed;
        file.m_outcome.error = GetLastError();
        file.m_failed = true;
    }
}

void CDownloadWriter::Write(File& file, const char* data, size_t size)
{
    // The digest covers each submitted byte, taken before the write; it is formatted only when
    // nothing failed.
    file.m_digest.Update(data, size);
    while (size > 0) {
        DWORD written = 0;
        // WriteFile may write fewer bytes than asked, so the loop goes on. A success that wrote 0
        // bytes counts as a failure, so the loop cannot spin.
        if (!WriteFile(file.m_handle.Get(), data, DWORD(size), &written, nullptr) || written == 0) {
            file.m_outcome.step = Outcome::kWriteFailed;
            file.m_outcome.error = GetLastError();
            file.m_failed = true;
            return;
        }
        data += written;
        size -= written;
    }
}

void CDownloadWriter::Finish(File& file)
{
    // The handle is invalid only when Open failed, and that outcome is kept as it is.
    if (file.m_handle.Valid()) {
        // Errors held back by the file system show up at the close.
        if (!file.m_handle.Close() && !file.m_failed) {
            file.m_outcome.step = Outcome::kWriteFailed;
            file.m_outcome.error = GetLastError();
            file.m_failed = true;
        }
        // A file that failed partway is removed rather than left half written.
        if (file.m_failed) RemoveFile(file.m_path.c_str());
    }
    if (!file.m_failed) {
        file.m_digest.Finalize();
        file.m_digest.FormatHexDigest(file.m_outcome.digest);
    }
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // Set last, once the outcome is complete.
        file.m_done = true;
    }
    m_returned.notify_all();
}
