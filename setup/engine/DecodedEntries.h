// The hand-over of an archive's entries from the thread that decodes it to
// the thread that writes them, one entry at a time as each is decoded.
#pragma once

#include "engine/SzArchive.h"
#include "base/WinHandles.h"

#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

class CDecodedEntries : public SzArchiveSink {
public:
    CDecodedEntries();
    CDecodedEntries(const CDecodedEntries&) = delete;
    CDecodedEntries& operator=(const CDecodedEntries&) = delete;

    // The decoding side: the archive's calls while it opens, then Finish.
    bool OnHeader(size_t files, const std::vector<std::wstring>& folders) override;
    bool OnEntry(const SzArchiveEntry& entry) override;
    bool KeepGoing() override;
    // The open has returned: nothing more will come.
    void Finish();

    // The writing side. Each wait gives true once what it asks for has come,
    // false when the decoding ended without it (a damaged archive, Cancel)
    // or when stop is signalled first.
    bool WaitHeader(HANDLE stop, size_t* files, std::vector<std::wstring>* folders);
    // The i-th file entry (0-based, archive order).
    bool WaitEntry(size_t i, HANDLE stop, SzArchiveEntry* entry);
    // Makes the decoding stop at its next step or entry.
    void Cancel();

private:
    // Waits until ready() holds under the lock; see WaitHeader.
    template <class Ready>
    bool WaitUntil(HANDLE stop, Ready ready);
    void Changed();

    std::mutex lock_;
    WUI::UniqueHandle changed_;  // auto-reset, set at every change; one thread waits
    bool header_ = false;
    bool finished_ = false;
    bool cancelled_ = false;
    size_t files_ = 0;
    std::vector<std::wstring> folders_;
    std::vector<SzArchiveEntry> entries_;
};
