// The worker's latest figures for the progress window: the line counter, the
// file in hand and its download's progress. The worker writes them here as
// often as they change and signals only once until the window has taken
// them, so a report costs the worker a lock and no message, and the window
// wakes once per look however many reports came in between.
#pragma once
#include <windows.h>

#include <functional>
#include <mutex>
#include <string>

#include "OnceSignal.h"

class ProgressBoard {
public:
    // What changed since the last take.
    enum Change : unsigned {
        kCounter = 1,
        kFile = 2,
        kProgress = 4,
    };

    struct Figures {
        unsigned changed = 0;
        int line = 1;  // the counter shows line/lineCount
        int lineCount = 1;
        std::string file;       // manifest path (system code page); empty before the first line
        long long totalKB = 0;  // the file's download: 0 of 0 until its first block
        long long receivedKB = 0;
        DWORD attemptStart = 0;  // tick the file's current attempt began
        DWORD progressTick = 0;  // tick of the last progress
    };

    // signal runs on the reporting thread when news comes to a board the
    // window has taken; it must not wait (a posted message) and says whether
    // the window was told. Untold, the next news tries again. None: nothing
    // is signalled.
    explicit ProgressBoard(std::function<bool()> signal = {});
    ProgressBoard(const ProgressBoard&) = delete;
    ProgressBoard& operator=(const ProgressBoard&) = delete;

    void SetCounter(int line, int lineCount);
    // A line's file is about to be handled at tick now: its counter, its
    // name, and no progress yet (what came of the last file is dropped).
    void StartLine(int line, int lineCount, const char* file, DWORD now);
    // Progress of the file in hand at tick now. Nothing received yet starts
    // the attempt's clock again (a file tried once more starts over).
    void SetProgress(long long totalKB, long long receivedKB, DWORD now);
    // The figures as they stand, with what changed since the last take; the
    // next news is signalled again.
    Figures Take();

private:
    // Called with the lock held; signals after releasing it.
    void Changed(unsigned what, std::unique_lock<std::mutex>& hold);

    std::mutex m_lock;
    Figures m_figures;
    OnceSignal m_signal;  // answered by a take
};
