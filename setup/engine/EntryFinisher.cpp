#include "engine/EntryFinisher.h"

#include <utility>

namespace {

// Entries written and not yet named: each holds a new file, open until flushed.
const size_t kMaxWaiting = 32;

}  // namespace

CEntryFinisher::CEntryFinisher(CEntryWriter& writer, std::function<void(size_t index)> finished)
    : writer_(writer), finished_(std::move(finished))
{
    threaded_ = namer_.Start([this] { Naming(); });
    if (threaded_ && !flusher_.Start([this] { Flushing(); })) {
        // The namer ends once no flusher is left to feed it.
        {
            std::lock_guard<std::mutex> hold(lock_);
            flusherDone_ = true;
        }
        changed_.notify_all();
        namer_.Stop();
        threaded_ = false;
    }
}

CEntryFinisher::~CEntryFinisher()
{
    {
        std::lock_guard<std::mutex> hold(lock_);
        closing_ = true;
    }
    changed_.notify_all();
    flusher_.Stop();
    namer_.Stop();
}

bool CEntryFinisher::Hand(CPendingEntry entry, size_t index)
{
    if (!threaded_) {
        if (failure_ != kExtractOk) return false;
        const ExtractResult r = writer_.Finish(entry);
        if (r == kExtractOk) finished_(index);
        else failure_ = r;
        return r == kExtractOk;
    }
    {
        std::unique_lock<std::mutex> hold(lock_);
        changed_.wait(
            hold, [this] { return toFlush_.size() + toName_.size() + busy_ < kMaxWaiting || failure_ != kExtractOk; });
        if (failure_ != kExtractOk) return false;
        toFlush_.push_back(Item{std::move(entry), index, kExtractOk});
    }
    changed_.notify_all();
    return true;
}

ExtractResult CEntryFinisher::Drain()
{
    if (!threaded_) return failure_;
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [this] { return toFlush_.empty() && toName_.empty() && busy_ == 0; });
    return failure_;
}

void CEntryFinisher::Flushing()
{
    for (;;) {
        Item item;
        bool failed;
        {
            std::unique_lock<std::mutex> hold(lock_);
            changed_.wait(hold, [this] { return closing_ || !toFlush_.empty(); });
            if (toFlush_.empty()) {
                flusherDone_ = true;
                hold.unlock();
                changed_.notify_all();
                return;
            }
            item = std::move(toFlush_.front());
            toFlush_.pop_front();
            ++busy_;
            failed = failure_ != kExtractOk;
        }
        // Once an entry has failed the rest go unflushed: they are dropped.
        item.flushed = failed ? kExtractStopped : writer_.Flush(item.entry);
        {
            std::lock_guard<std::mutex> hold(lock_);
            toName_.push_back(std::move(item));
            --busy_;
        }
        changed_.notify_all();
    }
}

void CEntryFinisher::Naming()
{
    for (;;) {
        Item item;
        bool failed;
        {
            std::unique_lock<std::mutex> hold(lock_);
            changed_.wait(hold, [this] { return flusherDone_ || !toName_.empty(); });
            if (toName_.empty()) return;
            item = std::move(toName_.front());
            toName_.pop_front();
            ++busy_;
            failed = failure_ != kExtractOk;
        }
        // Failures count in the order handed over: entries after a failed
        // one are dropped, as a writer that stops there never names them.
        ExtractResult r = failed ? kExtractOk : item.flushed;
        if (!failed && r == kExtractOk) r = writer_.Name(item.entry);
        if (!failed && r == kExtractOk) finished_(item.index);
        // Deleted before Drain can see it gone.
        item.entry = CPendingEntry();
        {
            std::lock_guard<std::mutex> hold(lock_);
            if (r != kExtractOk && failure_ == kExtractOk) failure_ = r;
            --busy_;
        }
        changed_.notify_all();
    }
}
