// The uninstall worker: deletes the files of the install folder one by one
// on a thread of its own, posting progress to a window.
#pragma once

#include "engine/WorkerThread.h"

#include <windows.h>

#include <functional>
#include <string>
#include <utility>

class CHeldFolder;
struct HeldFolderEntry;

enum UninstallResult {
    kUninstallOk = 0,
    kUninstallRefused = 1,     // an empty path, a drive root or a special folder
    kUninstallIncomplete = 2,  // files that could not be removed stay (lParam: how many)
};

// Files under folder that the removal will handle: names starting with "."
// (and what is under such folders) are left out, so are paths that reach
// MAX_PATH; a link, or a folder that cannot be held while it is walked, is
// one file and is not followed. 0 when the folder cannot be listed.
size_t CountFilesRecursive(const std::wstring& folder);

class CUninstallWorker {
public:
    // folder is the uninstaller's own folder, never a stored or typed text.
    // pauseMs is the pause after each file, so progress can be followed.
    CUninstallWorker(std::wstring folder, HWND notify, DWORD pauseMs = 100);
    ~CUninstallWorker();

    // Starts the thread: refuses a protected folder (kMsgUninstallDone with
    // kUninstallRefused), else deletes what CountFilesRecursive counts with a
    // kMsgUninstallProgress per file, removes the emptied folders and posts
    // kMsgUninstallDone: kUninstallOk, or kUninstallIncomplete with the
    // number of files that could not be removed (held open by another
    // program, or links that the system follows when they are opened). A
    // sub-folder that is swapped for a link or another folder while the walk
    // is on its way is never walked: it counts as one file, removed when it
    // is a link that can be removed itself, else left. The running
    // program's own file is left for the removal batch and counts as
    // removed. False when the thread cannot start.
    bool Start();
    // Stops between files and waits; a stopped worker posts no kMsgUninstallDone.
    void Stop();
    // Asks the worker to stop after the file in hand, without waiting.
    void RequestStop() { thread_.RequestStop(); }
    bool Wait(DWORD ms) const { return thread_.Wait(ms); }
    // Once the thread has ended (Wait gave true): the first file that could
    // not be removed, as a path inside the folder ("data\maps.pak"); empty
    // when every file went.
    const std::wstring& FirstFileLeft() const { return firstLeft_; }

    // Test seam, set before Start: called on the worker's thread with a
    // sub-folder's path after its folder was listed, just before the walk
    // goes into it. Never set by the program.
    void SetBeforeDescendHookForTest(std::function<void(const std::wstring&)> hook)
    {
        beforeDescend_ = std::move(hook);
    }

private:
    void Run();
    // False when stopped.
    bool DeleteTreeWithProgress(CHeldFolder& folder, size_t total, size_t& counter);
    bool DeleteEntryWithProgress(const CHeldFolder& folder, const HeldFolderEntry& entry, size_t total,
                                 size_t& counter);
    bool DeleteOne(const CHeldFolder& folder, const HeldFolderEntry& entry, size_t total, size_t& counter);

    const std::wstring folder_;
    const HWND notify_;
    const DWORD pauseMs_;
    const std::wstring self_;  // this program's file, left for the removal batch
    size_t left_ = 0;          // files that could not be removed
    std::wstring firstLeft_;
    std::function<void(const std::wstring&)> beforeDescend_;
    // Last, so the thread is stopped before the members it reads go away.
    CWorkerThread thread_;
};
