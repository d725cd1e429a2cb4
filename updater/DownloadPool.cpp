/*
 * Runs download jobs on a fixed set of connections, each driven by a thread of its own. The first
 * Submit builds the connections and threads; later jobs go into a queue that each thread's Run
 * takes from under m_lock and hands to Do, which fetches through that thread's Connection and
 * marks the job done. Callers poll Done or block in Wait, and both read the done flag under the
 * same lock. When no thread could be started, Submit does the job on the caller's thread with the
 * first connection.
 */
#include "DownloadPool.h"

#include <cstdarg>
#include <cstdio>

// A client of the pool: logs through the owner and tells its progress under
// the tag of the job in hand.
class CDownloadPool::Connection : public CNBTCPClient {
public:
    // The progress callback is held by reference to the pool's m_progress, which is declared
    // before m_connections and so outlives every connection.
    Connection(CNBTCPClient& owner, const Progress& progress) : m_owner(owner), m_progress(progress)
    {
        SetRateWindow(owner.GetRateWindow());
    }
    // False when no socket could be made (the first job then fails).
    bool Ready() { return Init(m_owner.GetTimeout()) == 1; }

    // The job's file by its URL and, when the server has no file of that
    // name, by its fallback.
    void Fetch(Job& job)
    {
        // Set before fetching, so that OnProgress, called during FetchFile, reports under this
        // job's tag.
        m_tag = job.tag;
        const char* md5 = job.md5.empty() ? nullptr : job.md5.c_str();
        job.result = FetchFile(job.url.c_str(), job.folder.c_str(), job.name.c_str(), md5, job.download);
        // Only a 404 on the first URL leads to the one retry by the fallback, into the same
        // folder, name and job.download. Any other status or a network failure keeps the first
        // result.
        if (job.result == kHttpBadStatus && GetStatusCode() == 404 && !job.fallbackUrl.empty()) {
            Log("%s not found by its UTF-8 name: asked by its code page's", job.name.c_str());
            job.result = FetchFile(job.fallbackUrl.c_str(), job.folder.c_str(), job.name.c_str(), md5, job.download);
        }
        // Read after the last attempt, so when a fallback was asked they describe that request.
        job.status = GetStatusCode();
        job.error = GetLastErrorCode();
    }

    void Log(const char* format, ...) override
    {
        va_list args;
        va_start(args, format);
        char message[2048];
        vsnprintf(message, sizeof message, format, args);  // a longer message is cut, as the owner's
        va_end(args);
        // The finished text is passed as an argument to "%s", so a percent sign in it is not read
        // as a format a second time.
        m_owner.Log("%s", message);
    }
    void LogError(const char* format, ...) override
    {
        va_list args;
        va_start(args, format);
        char message[2048];
        vsnprintf(message, sizeof message, format, args);
        va_end(args);
        m_owner.LogError("%s", message);
    }
    void OnFileName(const char*) override {}
    void OnProgress(long long total, long long received) override
    {
        // No callback given means no progress is reported.
        if (m_progress) m_progress(m_tag, total, received);
    }

private:
    CNBTCPClient& m_owner;
    const Progress& m_progress;
    int m_tag = 0;
};

// Zero connections is raised to one, so there is always a connection to do a job on.
CDownloadPool::CDownloadPool(CNBTCPClient& owner, size_t connections, Progress progress)
    : m_owner(owner), m_size(connections ? connections : 1), m_progress(std::move(progress))
{}

// m_stopping is set under the lock so that a thread between its check and its wait cannot miss it.
// The threads finish what is queued, then each is joined before its handle is closed; the
// connections are destroyed only after that, as members.
CDownloadPool::~CDownloadPool()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_stopping = true;
    }
    m_queued.notify_all();
    for (HANDLE thread : m_threads) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
}

// Runs under m_lock, from the first Submit. Every connection is kept even when its socket failed,
// so each thread's index into m_connections is valid. An Abort that came before the first job is
// applied to the new connections. If a thread fails to start, the rest are not tried.
void CDownloadPool::Start()
{
    for (size_t i = 0; i < m_size; ++i) {
        auto connection = std::make_unique<Connection>(m_owner, m_progress);
        if (!connection->Ready())
            m_owner.LogError("download connection %u not made: %d", unsigned(i), connection->GetLastErrorCode());
        if (m_aborted) connection->Abort();
        m_connections.push_back(std::move(connection));
    }
    for (size_t i = 0; i < m_size; ++i) {
        HANDLE thread = CreateThread(nullptr, 0, ThreadProc, this, 0, nullptr);
        if (!thread) break;
        m_threads.push_back(thread);
    }
}

DWORD WINAPI CDownloadPool::ThreadProc(void* self)
{
    CDownloadPool& pool = *static_cast<CDownloadPool*>(self);
    Connection* connection;
    {
        std::lock_guard<std::mutex> hold(pool.m_lock);
        // m_next is read and advanced under the lock, so each thread takes a connection no other
        // thread has.
        connection = pool.m_connections[pool.m_next++].get();
    }
    pool.Run(*connection);
    return 0;
}

void CDownloadPool::Run(Connection& connection)
{
    std::unique_lock<std::mutex> hold(m_lock);
    for (;;) {
        m_queued.wait(hold, [this] { return !m_queue.empty() || m_stopping; });
        // After a stop, the threads keep taking queued jobs and return only once the queue is
        // empty.
        if (m_queue.empty()) return;
        // The shared_ptr keeps the job alive while the lock is dropped for the fetch, even if the
        // submitter lets go of its own copy.
        std::shared_ptr<Job> job = std::move(m_queue.front());
        m_queue.pop_front();
        hold.unlock();
        Do(connection, *job);
        hold.lock();
    }
}

void CDownloadPool::Do(Connection& connection, Job& job)
{
    const DWORD now = GetTickCount();
    // GetTickCount wraps to 0 about every 49.7 days; a 0 is bumped to 1 so that 0 keeps meaning
    // "not begun".
    job.started = now ? now : 1;
    connection.Fetch(job);
    {
        // done is set under the lock that Wait's predicate runs under, so a waiter between its
        // check and its sleep cannot miss the change.
        std::lock_guard<std::mutex> hold(m_lock);
        job.done = true;
    }
    m_finished.notify_all();
}

void CDownloadPool::Submit(const std::shared_ptr<Job>& job)
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_connections.empty()) Start();
        if (!m_threads.empty()) {
            m_queue.push_back(job);
            m_queued.notify_one();
            return;
        }
    }
    // Outside the lock, since Do takes it to mark the job done; the caller waits out the whole
    // download.
    Do(*m_connections.front(), *job);
}

bool CDownloadPool::Done(const Job& job)
{
    std::lock_guard<std::mutex> hold(m_lock);
    return job.done;
}

void CDownloadPool::Wait(const Job& job)
{
    std::unique_lock<std::mutex> hold(m_lock);
    m_finished.wait(hold, [&job] { return job.done; });
}

void CDownloadPool::Abort()
{
    std::lock_guard<std::mutex> hold(m_lock);
    // m_aborted stays set, so connections that Start makes later are aborted too.
    m_aborted = true;
    for (auto& connection : m_connections) connection->Abort();
}
