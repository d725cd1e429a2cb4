// Brings the install folder up to date from the update server on a worker
// thread and reports every step to a window: the line counter, the file and
// its progress on a board, the rest in a queue of reports; the window is told
// by a posted message when either has news, and takes it from there.
#pragma once
#include "NBTCPClient.h"
#include "base/WinHandles.h"

#include <atomic>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>

#include "DownloadPool.h"
#include "FolderLock.h"
#include "LocalFiles.h"
#include "LocalDigests.h"
#include "ProgressBoard.h"
#include "ReportQueue.h"
#include "RollbackJournal.h"
#include "SwapGate.h"

struct ManifestLine;

// The most of "notice.txt" and "version.txt" shown, in bytes: a longer text
// is cut there.
const int kNoticeMaxBytes = 64 * 1024;
const int kVersionMaxBytes = 2047;

// The launcher's own executable as the release names it, in the install folder.
const char* const kLauncherFileName = "OrvoMain.exe";

// Messages posted to the dialog window; none carries anything.
enum UpdaterMessage : UINT {
    kMsgReports = WM_USER + 100,       // the progress board has news; none follows until it is taken
    kMsgReportsReady = WM_USER + 101,  // the report queue has reports; none follows until it is found empty
};

// The most of an error's text shown, in bytes: a longer one is cut there.
const size_t kErrorMaxBytes = 1023;

class OrvoClientUpdater : public CNBTCPClient {
public:
    OrvoClientUpdater();
    // Lets go of the folder and waits for a running worker, which still uses
    // this object.
    ~OrvoClientUpdater() override;

    static OrvoClientUpdater& GetInstance();

    void SetDialogWindow(HWND window) { m_dialog = window; }
    // The line counter, the file in hand and its progress, for the window.
    ProgressBoard& Board() { return m_board; }
    // Notice, version, errors, waiting and done, for the window, oldest first.
    ReportQueue& Reports() { return m_reports; }
    // Time-out of every send and receive, 6 seconds unless set before Init.
    void SetTimeout(int seconds) { m_timeoutSeconds = seconds; }
    // A folder of the player's own: a run keeps the manifest below it, in a
    // folder named by the install folder's key (FolderKey), so that a run
    // with nothing to change writes nothing in the install folder. Empty
    // (the default, and for a launcher with administrator rights, which
    // never writes where the player's programs could): in the install
    // folder. Set before Init.
    void SetPlayerFolder(const std::wstring& folder) { m_playerFolder = folder; }
    // Starts the worker for appPath (empty: the executable's folder), which
    // first fetches the base address from updateUrl (empty: the built-in
    // one), so the caller's window is never held up by the server. Once a
    // run has ended, a new one may start (the launcher checks again after
    // its copy with administrator rights). False, with the error posted,
    // when the worker could not be started; false, posting nothing, while
    // one runs.
    bool Init(const char* updateUrl, const wchar_t* appPath);
    // As above with appPath in the system code page.
    bool Init(const char* updateUrl, const char* appPath);
    // True once no worker runs (or none was started), false on time-out.
    bool WaitForWorker(DWORD milliseconds);
    // Stops a running worker: its requests, on every connection, fail at
    // once and it ends at the next step (a wait for the folder, or for a
    // held file before the swap has moved any, ends too). Until the swap
    // nothing of the folder has changed but the folders the manifest's lines
    // made (deletions wait for the swap too).
    // A swap that has moved a file is never cut in half: it is waited for,
    // with its clean-up, beyond milliseconds. True once no worker runs,
    // false when it did not end in time.
    bool StopWorker(DWORD milliseconds);
    // True while the worker moves the downloads in (a stop waits for that).
    bool IsSwapping() const { return m_swapping; }
    // The worker holds the install folder from before its first step to its
    // end, so that a second launcher on it waits its turn (Report::kWaiting), and
    // then waits for the "del.bat" of one that has just ended. After the
    // done message it keeps the folder until this is called, once the window
    // has started the client and written "del.bat" (which deletes every
    // backup in the folder, the next run's too), or until a stop, the
    // process's end or kHandOverMs.
    void ReleaseFolder();
    static const DWORD kHandOverMs = 30000;

    void RunUpdate();
    // 1 done, 0 manifest not readable, -1 a line failed or could not be
    // read (posted): then nothing of the manifest has been done but the
    // folders of lines before the failed one.
    int UpdateFiles();
    // Removes every "*.orvobak" below folder and every file a swap held to
    // delete, with the hold's folders once empty; linked folders are not
    // entered. Nothing while a rollback's journal (CRollbackJournal) is
    // there: its backups are the only old copies.
    void DeleteBackupFiles(const char* folder);
    // Finishes first what a rollback left in its journal: every file goes
    // back to its old copy, or away when it had none; then a backup whose
    // file is missing, the only copy left by a swap that was cut short (the
    // process ended between its renames, or after moving a file to delete
    // aside, into its hold), goes back under its name. Download temporaries
    // are left to DeleteBackupFiles. The worker does this first, before it
    // asks the server for anything. False (posted, the journal kept with
    // what is left) when a journal's file cannot be put back or the journal
    // cannot be read: the run must not go on over the old copies.
    bool RestoreOrphanedBackups(const char* folder);
    // Shows text (cut at kErrorMaxBytes) and code in the window's bottom
    // line, and logs them so.
    void PostError(const char* text, int code);
    void PostDone();
    void RemoveUpdaterTxt(const char* folder);

    // UTF-8, as every path of the engine.
    const char* GetInstallFolder() const { return m_installFolder; }
    std::wstring GetInstallFolderW() const;
    const char* GetBaseAddress() const { return m_baseAddress; }

    void OnFileName(const char* name) override;
    // Posts KB: a total not told goes as 0.
    void OnProgress(long long total, long long received) override;

private:
    // A manifest line whose file is to be fetched.
    struct LineFetch {
        int number;
        std::string path;       // as the manifest has it (system code page)
        std::string localName;  // the same in UTF-8, below the install folder
        std::string digest;
        std::string url;          // the name in UTF-8, as servers store it
        std::string codePageUrl;  // the name in the system code page; empty when the same
    };
    // A line the loop has gone past while an earlier download is still to
    // settle: lines are shown, and their downloads checked and recorded for
    // the swap, in the order of the manifest.
    struct Unsettled {
        int number;
        std::string path;                         // as the manifest has it
        std::shared_ptr<CDownloadPool::Job> job;  // null: nothing to fetch
        LineFetch line;
    };

    static DWORD WINAPI UpdateThreadProc(void* self);
    // Waits for the folder and for the clean-up batch a launcher that just
    // ended left running in it: false (posted, unless stopped) when the run
    // must end.
    bool TakeFolder(CFolderLock& lock);
    // Waits while a "del.bat" written moments ago is in the folder (it
    // removes itself when done): false when stopped.
    bool AwaitCleanUpBatch(bool& waiting);
    // Posts that the run waits, once.
    void PostWaiting(bool& posted);
    // The steps of RunUpdate once the folder is this run's: true after the
    // done message.
    bool UpdateFolder();
    // The base address from the update URL; false (posted) when there is none.
    bool FetchBaseAddress();
    // Reads every line before anything is done: 1 when each can be done, -1
    // when one cannot (posted), 0 when the manifest cannot be read.
    int CheckManifest(FILE* manifest, const char* manifestPath, const char* localPrefix, int& lineCount);
    // Posts that line number of the manifest cannot be read, with error: -1.
    int RefuseLine(int number, const ManifestLine& line, const char* manifestPath, DWORD error = ERROR_INVALID_DATA);
    // Records why the manifest could not be read: 0.
    int ManifestUnreadable(const char* manifestPath, DWORD error);
    // Makes a folder line's folder: 1, or -1 (posted) when it is not there
    // and cannot be made.
    int MakeFolder(const ManifestLine& line, const std::string& localPath);
    // 1 to go on, -1 when a download failed or the line cannot be read.
    int UpdateLine(int number, const ManifestLine& line, const CLocalDigests::Result& local,
                   const std::string& localPath, const std::string& urlPrefix, const char* manifestPath);
    // Hands the line's file to the download pool: 1, or -1 once an earlier
    // line failed (posted).
    int Download(const LineFetch& line);
    // Receives the line's file by its UTF-8 name and, when the server has no
    // file of that name, by its code page's: FetchFile's result.
    long long FetchLine(const LineFetch& line, FileDownload& download);
    // Shows a line that needs no download, in its turn.
    void Pass(int number, const std::string& path);
    // Shows the oldest unsettled line and finishes its download, retrying the
    // line when it failed: 1, or -1 once its line failed (posted).
    int SettleFirst();
    // The oldest lines whose downloads have ended: 1, or -1 as SettleFirst.
    int SettleReady();
    // Every unsettled line in turn: 1, or -1 (the rest are left to DiscardUnsettled).
    int SettleAll();
    // Ends every download under way and removes what they received.
    void DiscardUnsettled();
    CDownloadPool& Pool();
    // Ends the pool's connections (the downloads must be settled or discarded).
    void EndPool();
    // A pool download's progress: shown while its line is the one shown.
    void OnLineProgress(int line, long long total, long long received);
    // The line's remaining attempts after attemptsMade failed ones, the last
    // with result failed: 1, or -1 with the last failure posted.
    int Retry(const LineFetch& line, int attemptsMade, long long failed);
    // Shows the line's counter and name; its download's clock runs from
    // the tick since (0: now), the start of a download under way.
    void Announce(int number, const std::string& path, DWORD since = 0);
    // Moves every download in and every file to delete aside, all or none.
    bool SwapPending();
    // Puts back every entry (PutBack), several at once: the entries that
    // could not be, in order, each logged, and the first one's error.
    std::vector<RollbackEntry> PutBackAll(const std::vector<RollbackEntry>& entries, DWORD& firstError);
    // Puts back what a swap moved before it failed; what cannot be is
    // journalled, its backups kept. True when all went back.
    bool RollBack(const std::vector<RollbackEntry>& moved);
    // Puts back every entry of a journal an earlier rollback left: false
    // (posted) when one cannot be, or the journal cannot be read.
    bool FinishRollback(const char* folder);
    // Removes the folders this run made, deepest first, each only when empty.
    void RemoveMadeFolders();
    // The manifest's spelling (system code page) of a target below the
    // install folder.
    std::string ManifestPathOf(const char* target) const;
    // False when there is no window or the post failed.
    bool Post(UINT message);

    char m_installFolder[kPathSize] = {};
    std::wstring m_playerFolder;
    std::string m_manifestFolder;  // UTF-8: where "updater.txt" is kept
    char m_baseAddress[512] = {};
    HWND m_dialog = nullptr;
    std::string m_updateUrl;
    std::atomic<bool> m_swapping{false};
    CSwapGate m_swapGate;
    int m_timeoutSeconds = 6;
    WUI::UniqueHandle m_worker;
    WUI::UniqueHandle m_folderReleased;  // manual-reset event
    ProgressBoard m_board;
    ReportQueue m_reports;
    int m_lineCount = 0;
    DWORD m_manifestError = 0;        // why the manifest could not be read
    std::atomic<int> m_announced{0};  // line whose counter and name were shown last
    std::deque<Unsettled> m_unsettled;
    size_t m_fetching = 0;  // downloads among m_unsettled
    // The targets of those, in one spelling: a second download of one must
    // wait for the first, whose temporary name it would take.
    std::unordered_multiset<std::wstring> m_fetchTargets;
    std::vector<std::string> m_madeFolders;  // by this run's folder lines, in the order made
    std::mutex m_poolLock;                   // m_pool between the worker and StopWorker
    std::unique_ptr<CDownloadPool> m_pool;   // made for the first download of a run
};
