// The install worker: writes every file of the client archive under the
// install folder on a thread of its own, helped by threads that decode the
// archive and that flush and name the files, posting progress to a window.
#pragma once

#include "engine/EntryWriter.h"
#include "engine/WorkerThread.h"

#include <windows.h>

#include <string>

class CDecodedEntries;
class CEntryFinisher;

class CInstallWorker {
public:
    // archiveModule carries the archive as resource "_7Z"/"profile"; the
    // module must stay loaded while the worker runs. pauseMs is the pause
    // before each entry, so progress can be followed.
    CInstallWorker(HMODULE archiveModule, std::wstring folder, HWND notify, DWORD pauseMs = 100);
    ~CInstallWorker();

    // Starts the thread: up to three attempts of ExtractAll, then one
    // kMsgInstallDone. False when the thread cannot be started.
    bool Start();
    // Stops between entries and waits; a stopped worker posts no kMsgInstallDone.
    void Stop();
    // Asks the worker to stop after the entry in hand, without waiting.
    void RequestStop() { thread_.RequestStop(); }
    bool Wait(DWORD ms) const { return thread_.Wait(ms); }
    // Takes back what the runs added (see CEntryWriter::RemoveAdded), for an
    // install that is not going to be finished. Only once the thread has
    // ended (Wait gave true); nothing while it runs.
    void RemoveAdded();

private:
    void Run();
    // One attempt: decodes the archive resource on a thread of its own and
    // writes every entry as it comes, posting kMsgInstallProgress as each
    // file takes its name.
    ExtractResult ExtractAll();
    ExtractResult WriteAll(CDecodedEntries& decoded);
    // Why an entry or the header did not come.
    ExtractResult NotDecoded() const { return thread_.Stopping() ? kExtractStopped : kEntryMissing; }
    // The result of an attempt that ends with result once the entries in
    // hand are finished: an earlier entry's failure comes first, a stop
    // before either.
    static ExtractResult Settle(CEntryFinisher& finisher, ExtractResult result);

    const HMODULE module_;
    const std::wstring folder_;
    const HWND notify_;
    const DWORD pauseMs_;
    // One for every attempt, so what the first one added is known to the last.
    CEntryWriter writer_;
    // Last, so the thread is stopped before the members it reads go away.
    CWorkerThread thread_;
};
