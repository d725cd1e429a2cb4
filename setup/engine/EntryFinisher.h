// Finishes the entries a CEntryWriter started on two threads of its own, in
// the order they are handed over: one flushes each new file to the disk,
// the other then gives it the entry's name. The thread that writes goes on
// with the next entries meanwhile, so neither the disk's flushes nor the
// renames hold up the writing.
#pragma once

#include "engine/EntryWriter.h"
#include "engine/WorkerThread.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

class CEntryFinisher {
public:
    // finished(index) runs on a thread of the finisher once that entry has
    // its name, in the order handed over. Without threads of its own, each
    // entry is finished as it is handed over.
    CEntryFinisher(CEntryWriter& writer, std::function<void(size_t index)> finished);
    // Finishes what was handed over, then ends its threads.
    ~CEntryFinisher();
    CEntryFinisher(const CEntryFinisher&) = delete;
    CEntryFinisher& operator=(const CEntryFinisher&) = delete;

    // Hands over a started entry; waits while many wait. False, with the
    // entry dropped (its new file deleted), once an entry has failed.
    bool Hand(CPendingEntry entry, size_t index);
    // Waits until every entry handed over is finished or dropped; the first
    // failure in the order handed over, else kExtractOk. Entries after a
    // failing one are dropped, never named.
    ExtractResult Drain();

private:
    struct Item {
        CPendingEntry entry;
        size_t index;
        ExtractResult flushed;
    };

    // The threads' loops.
    void Flushing();
    void Naming();

    CEntryWriter& writer_;
    const std::function<void(size_t)> finished_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<Item> toFlush_;
    std::deque<Item> toName_;
    int busy_ = 0;  // entries a thread holds
    bool closing_ = false;
    bool flusherDone_ = false;
    ExtractResult failure_ = kExtractOk;
    bool threaded_ = false;
    // Last, so the threads end before the members they use go away.
    CWorkerThread namer_;
    CWorkerThread flusher_;
};
