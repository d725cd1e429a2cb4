/*
 * Passes the output of an archive decoder to a reader on another thread. The decoder calls
 * OnHeader, OnEntry for each item in order, and Finish; the reader blocks in WaitHeader or
 * WaitEntry. All the state is guarded by lock_, and the auto-reset event changed_ is set after
 * each change so a waiter looks again. After Cancel, the decoder's callbacks return false and
 * waiters return false.
 */
#include "engine/DecodedEntries.h"

// The event is auto-reset and starts unset.
CDecodedEntries::CDecodedEntries() : changed_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

void CDecodedEntries::Changed()
{
    SetEvent(changed_.Get());
}

bool CDecodedEntries::OnHeader(size_t files, const std::vector<std::wstring>& folders)
{
    {
        std::lock_guard<std::mutex> hold(lock_);
        // Returning false after Cancel tells the decoder to stop.
        if (cancelled_) return false;
        files_ = files;
        folders_ = folders;
        entries_.reserve(files);
        header_ = true;
    }
    Changed();
    return true;
}

bool CDecodedEntries::OnEntry(const SzArchiveEntry& entry)
{
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (cancelled_) return false;
        entries_.push_back(entry);
    }
    Changed();
    return true;
}

bool CDecodedEntries::KeepGoing()
{
    std::lock_guard<std::mutex> hold(lock_);
    return !cancelled_;
}

void CDecodedEntries::Finish()
{
    {
        std::lock_guard<std::mutex> hold(lock_);
        finished_ = true;
    }
    Changed();
}

void CDecodedEntries::Cancel()
{
    {
        std::lock_guard<std::mutex> hold(lock_);
        cancelled_ = true;
    }
    Changed();
}

template <class Ready>
bool CDecodedEntries::WaitUntil(HANDLE stop, Ready ready)
{
    // Without the event, a wait could never be woken, so it fails at once.
    if (!changed_.Valid()) return false;
    for (;;) {
        {
            std::lock_guard<std::mutex> hold(lock_);
            if (ready()) return true;
            if (finished_ || cancelled_) return false;
        }
        // A change between the look above and this wait leaves the event set.
        const HANDLE handles[] = {stop, changed_.Get()};
        // The stop handle is in slot 0, so it wins when both are set; a set stop or a failed wait
        // returns false.
        if (WaitForMultipleObjects(2, handles, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) return false;
    }
}

bool CDecodedEntries::WaitHeader(HANDLE stop, size_t* files, std::vector<std::wstring>* folders)
{
    return WaitUntil(stop, [&] {
        if (!header_) return false;
        *files = files_;
        *folders = folders_;
        return true;
    });
}

bool CDecodedEntries::WaitEntry(size_t i, HANDLE stop, SzArchiveEntry* entry)
{
    return WaitUntil(stop, [&] {
        // Entry i is ready once i + 1 entries have arrived, and it is copied out while the lock is
        // held.
        if (i >= entries_.size()) return false;
        *entry = entries_[i];
        return true;
    });
}
