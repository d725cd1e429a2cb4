// Receives several files at once, each over a connection of its own: one
// request a connection, so a file fetched after another pays two network
// round trips first, which a few connections side by side hide. Each
// download lands as a temporary file, as one of the owner's own would.
#pragma once
#include "NBTCPClient.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CDownloadPool {
public:
    struct Job {
        int tag = 0;  // handed back with its progress
        std::string url;
        std::string fallbackUrl;  // asked once when url answers 404; empty: none
        std::string folder;
        std::string name;
        std::string md5;
        // Set once the job is done (Wait, Done): FetchFile's result, the
        // HTTP status and the error its connection stored, and the download
        // when the result is not negative.
        // Tick its connection began it at (never 0); 0 until then.
        std::atomic<DWORD> started{0};
        long long result = kHttpNetFail;
        int status = 0;
        int error = 0;
        CNBTCPClient::FileDownload download;

    private:
        friend class CDownloadPool;
        bool done = false;  // under the pool's lock
    };
    // Runs on a connection's thread: must not wait.
    using Progress = std::function<void(int tag, long long total, long long received)>;

    // connections threads, started with the first job, each with a client
    // of the owner's time-out and rate window that logs through the owner.
    CDownloadPool(CNBTCPClient& owner, size_t connections, Progress progress);
    // Lets the jobs queued and under way end (at once after Abort), then
    // ends the threads. Downloads that jobs received stay the caller's.
    ~CDownloadPool();
    CDownloadPool(const CDownloadPool&) = delete;
    CDownloadPool& operator=(const CDownloadPool&) = delete;

    // Queues the job; the first free connection takes it. A pool without
    // threads does it on the caller's.
    void Submit(const std::shared_ptr<Job>& job);
    // True once the job is done; never waits.
    bool Done(const Job& job);
    void Wait(const Job& job);
    // Every connection's request fails at once (WSAEINTR), and so do the
    // later ones. Safe from any thread; there is no way back.
    void Abort();

private:
    class Connection;

    static DWORD WINAPI ThreadProc(void* self);
    void Run(Connection& connection);
    void Start();
    // Does the job on connection and marks it done.
    void Do(Connection& connection, Job& job);

    CNBTCPClient& m_owner;
    const size_t m_size;
    Progress m_progress;
    std::mutex m_lock;
    std::condition_variable m_queued;
    std::condition_variable m_finished;
    std::deque<std::shared_ptr<Job>> m_queue;
    std::vector<std::unique_ptr<Connection>> m_connections;
    std::vector<HANDLE> m_threads;
    size_t m_next = 0;  // connection the next thread takes
    bool m_stopping = false;
    bool m_aborted = false;
};
