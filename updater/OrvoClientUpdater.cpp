#include "OrvoClientUpdater.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "FsPath.h"
#include "HeldFiles.h"
#include "HttpUrl.h"
#include "LocalFiles.h"
#include "ManifestLine.h"
#include "ManifestLines.h"
#include "ManifestReader.h"
#include "ParallelSteps.h"
#include "SwapBackups.h"

#ifndef ORVO_DEFAULT_UPDATE_URL
#define ORVO_DEFAULT_UPDATE_URL "http://localhost/updater.ini"
#endif

namespace {

const int kAttempts = 3;
// Of "updater.ini" only the first line counts: no more than this is read.
const int kIniHeadBytes = 8 * 1024;
// Connections downloading at once, and the downloads handed to them before
// the oldest is settled: a few more than they take keep none idle.
const size_t kConnections = 4;
const size_t kMaxFetching = 2 * kConnections;
const size_t kTempSuffix = sizeof "_YYYYMMDDhhmmss.orvobak" - 1;
// How often a run waiting for the folder looks again (and sees a stop).
const DWORD kPollMs = 100;
// A "del.bat" younger than this is a clean-up still to run: it lives about
// a second.
const DWORD kCleanUpBatchLifeMs = 30000;

bool EndsWithNoCase(const char* text, const char* suffix)
{
    size_t n = strlen(text), m = strlen(suffix);
    return n >= m && _stricmp(text + n - m, suffix) == 0;
}

// Calls visit(path, name) for every file below folder, and leave(path) for
// every folder below it once its own files have been visited; linked
// folders are not entered, as they may lead outside the install folder.
template <typename Visit, typename Leave>
void ForEachFile(const char* folder, Visit visit, Leave leave)
{
    char pattern[MAX_PATH];
    if (!FormatBounded(pattern, sizeof pattern, "%s\\*.*", folder)) return;
    WIN32_FIND_DATAW entry;
    WUI::FindHandle find(FindFirstFileW(WideFromUtf8(pattern).c_str(), &entry));
    if (!find.Valid()) return;
    do {
        if (!wcscmp(entry.cFileName, L".") || !wcscmp(entry.cFileName, L"..")) continue;
        const std::string name = Utf8FromWide(entry.cFileName);
        char child[MAX_PATH];
        if (!FormatBounded(child, sizeof child, "%s/%s", folder, name.c_str())) continue;
        DWORD attributes = entry.dwFileAttributes;
        if (attributes & (FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_REPARSE_POINT)) continue;
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            ForEachFile(child, visit, leave);
            leave(child);
        } else {
            visit(child, name.c_str());
        }
    } while (FindNextFileW(find.Get(), &entry));
}

template <typename Visit>
void ForEachFile(const char* folder, Visit visit)
{
    ForEachFile(folder, visit, [](const char*) {});
}

// True when name ends in "_" and the fourteen digits of a time, as a
// download's temporary name does before its ".orvobak".
bool EndsWithTimeStamp(const std::string& name)
{
    size_t n = name.size();
    if (n < 15 || name[n - 15] != '_') return false;
    for (size_t i = n - 14; i < n; ++i)
        if (!isdigit((unsigned char)name[i])) return false;
    return true;
}

// True when "<path>_<14 digits>.orvobak", a download of path, lies beside it.
bool HasDownloadBeside(const std::string& path)
{
    WIN32_FIND_DATAW entry;
    WUI::FindHandle find(FindFirstFileW(WideFromUtf8((path + "_*.orvobak").c_str()).c_str(), &entry));
    if (!find.Valid()) return false;
    const size_t slash = path.find_last_of('/');
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    do {
        const std::string found = Utf8FromWide(entry.cFileName);
        const size_t stem = found.size() - (sizeof ".orvobak" - 1);
        if (found.size() == name.size() + 23 && EndsWithTimeStamp(found.substr(0, stem))) return true;
    } while (FindNextFileW(find.Get(), &entry));
    return false;
}

// Whether "<stem>.orvobak" is a file the launcher made on its way, never the
// old copy of a client file: a file named ".orvobak" twice (no client file
// ends so: the backup the immediate swap makes of a download is one), or a
// download ("<path>_<14 digits>.orvobak"). A client file may be named as a
// download is; its backup is told apart by the download that was to replace
// it, which a swap cut short always leaves beside it (the download moves in
// only after the backup is made).
bool IsTemporaryName(const std::string& stem)
{
    if (EndsWithNoCase(stem.c_str(), ".orvobak")) return true;
    return EndsWithTimeStamp(stem) && !HasDownloadBeside(stem);
}

// True for a file at path written less than ms ago (or as long ahead, should
// the clock have gone back).
bool IsFreshFile(const char* path, DWORD ms)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(WideFromUtf8(path).c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    auto ticks = [](const FILETIME& t) {
        return (long long)(((unsigned long long)t.dwHighDateTime << 32) | t.dwLowDateTime);
    };
    long long age = ticks(now) - ticks(data.ftLastWriteTime);
    return (age < 0 ? -age : age) < (long long)ms * 10000;
}

bool IsNameTaken(DWORD error)
{
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
}

// A target below the install folder in one spelling: upper case, "/" only.
std::wstring TargetKey(const std::string& localName)
{
    std::wstring key = WideFromUtf8(localName.c_str());
    if (!key.empty()) CharUpperBuffW(&key[0], DWORD(key.size()));
    for (wchar_t& c : key)
        if (c == L'\\') c = L'/';
    return key;
}

std::string BackupOf(const PendingReplace& record)
{
    return std::string(record.target) + ".orvobak";
}

// What the swap did with one download.
struct SwapStep {
    bool moved = false;   // something of it must be undone by a rollback
    bool hadOld = false;  // the old file is at the backup (or back in place when not moved)
    DWORD error = 0;      // non-zero when it failed
};

// Moves a file to delete to its place in the hold: it goes for good once
// every step is done.
SwapStep DeleteOne(const PendingReplace& record, const std::string& place, CSwapGate& gate)
{
    SwapStep step;
    // Only files are deleted; a missing one is gone already.
    DWORD attributes = FsAttributes(record.target);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return step;
    if (!gate.Move([&] { return HoldFile(record.target, place); })) {
        step.error = GetLastError();
        return step;
    }
    step.moved = step.hadOld = true;
    return step;
}

// Writes what the system still holds of a file through to the disk: a file
// renamed before its data reached the disk may come back zeroed after a
// power cut.
bool FlushToDisk(const char* path)
{
    WUI::UniqueHandle file(FsCreateFile(path, GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
    return file.Valid() && FlushFileBuffers(file.Get());
}

// The launcher's own executable in the install folder: "OrvoMain.exe", as
// the release names it, and the running one under whatever name. The client
// files need no flush: a damaged one fails its digest and is fetched again,
// but a damaged launcher could not run to do so. (It carries all it needs
// in itself.)
class LauncherFiles {
public:
    explicit LauncherFiles(const char* installFolder)
        : m_named(Key(FsFullPath((std::string(installFolder) + "/" + kLauncherFileName).c_str()))),
          m_running(Key(FsFullPath(ExecutablePathW())))
    {}
    bool Holds(const char* target) const
    {
        const std::wstring key = Key(FsFullPath(target));
        return key == m_named || key == m_running;
    }

private:
    static std::wstring Key(std::wstring path)
    {
        if (!path.empty()) CharUpperBuffW(&path[0], DWORD(path.size()));
        return path;
    }
    const std::wstring m_named;
    const std::wstring m_running;
};

// flush: the download is the launcher's own (LauncherFiles).
SwapStep SwapOne(const PendingReplace& record, bool flush, CSwapGate& gate)
{
    SwapStep step;
    if (flush && !FlushToDisk(record.temp)) {
        step.error = GetLastError();
        return step;
    }
    // Moving in at once spares a target that is not there yet the search of
    // the folder that asking first would cost.
    if (gate.Move([&] { return FsMove(record.temp, record.target, 0); })) {
        step.moved = true;
        return step;
    }
    step.error = GetLastError();
    if (!IsNameTaken(step.error)) return step;
    std::string backup = BackupOf(record);
    if (!gate.Move([&] { return MoveAside(record.target, backup.c_str()); })) {
        step.error = GetLastError();
        return step;
    }
    step.hadOld = true;
    if (FsMove(record.temp, record.target, 0)) {
        step.moved = true;
        step.error = 0;
        return step;
    }
    step.error = GetLastError();
    // The old file goes back at once; when it cannot, the rollback tries again.
    step.moved = !FsMove(backup.c_str(), record.target, 0);
    return step;
}

}  // namespace

OrvoClientUpdater::OrvoClientUpdater()
    : m_folderReleased(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_board([this] { return Post(kMsgReports); }),
      m_reports([this] { return Post(kMsgReportsReady); })
{}

OrvoClientUpdater::~OrvoClientUpdater()
{
    ReleaseFolder();
    WaitForWorker(INFINITE);
}

void OrvoClientUpdater::ReleaseFolder()
{
    if (m_folderReleased.Valid()) SetEvent(m_folderReleased.Get());
}

OrvoClientUpdater& OrvoClientUpdater::GetInstance()
{
    // Never destroyed: the window may close while the worker still runs, and
    // a destructor at exit would pull the object from under it. The system
    // closes the socket when the process ends.
    static OrvoClientUpdater* instance = new OrvoClientUpdater;
    return *instance;
}

bool OrvoClientUpdater::Init(const char* updateUrl, const char* appPath)
{
    std::wstring wide;
    if (appPath && *appPath) {
        int n = MultiByteToWideChar(CP_ACP, 0, appPath, -1, nullptr, 0);
        wide.resize(n > 0 ? size_t(n) : 1);
        MultiByteToWideChar(CP_ACP, 0, appPath, -1, &wide[0], n);
        wide.resize(wcslen(wide.c_str()));
    }
    return Init(updateUrl, wide.c_str());
}

bool OrvoClientUpdater::Init(const char* updateUrl, const wchar_t* appPath)
{
    if (!WaitForWorker(0)) return false;  // one worker at a time
    if (m_folderReleased.Valid()) ResetEvent(m_folderReleased.Get());
    const std::wstring folder = appPath && *appPath ? std::wstring(appPath) : ExecutableFolderW();
    const std::string utf8 = Utf8FromWide(folder.c_str());
    if (utf8.empty() || !FormatBounded(m_installFolder, sizeof m_installFolder, "%s", utf8.c_str())) {
        LogError("install folder empty or too long: %s", utf8.c_str());
        PostError("Updater init error", utf8.empty() ? ERROR_BAD_PATHNAME : ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    m_manifestFolder =
        m_playerFolder.empty() ? utf8 : Utf8FromWide((m_playerFolder + L"\\" + FolderKey(folder)).c_str());
    if (!CNBTCPClient::Init(m_timeoutSeconds)) {
        int error = StoreLastError();
        LogError("OrvoClientUpdater init fail %d", error);
        PostError("Updater init error", error);
        return false;
    }
    m_updateUrl = updateUrl && *updateUrl ? updateUrl : ORVO_DEFAULT_UPDATE_URL;
    m_worker.Reset(CreateThread(nullptr, 0, UpdateThreadProc, this, 0, nullptr));
    if (!m_worker.Valid()) {
        const DWORD error = GetLastError();
        LogError("update worker not started: %lu", error);
        PostError("Updater init error", int(error));
        return false;
    }
    return true;
}

std::wstring OrvoClientUpdater::GetInstallFolderW() const
{
    return WideFromUtf8(m_installFolder);
}

bool OrvoClientUpdater::FetchBaseAddress()
{
    memset(m_baseAddress, 0, sizeof m_baseAddress);
    std::vector<char> head(kIniHeadBytes + 1);
    const int rc = HTTPGetHead(m_updateUrl.c_str(), head.data(), int(head.size()));
    if (IsAborted()) return false;
    const size_t line = rc < 0 ? 0 : strcspn(head.data(), "\r\n");
    // Without a base address every later request would go nowhere; one cut
    // to fit would go somewhere else.
    if (line == 0 || line >= sizeof m_baseAddress) {
        LogError("base address from %s failed: %d, a first line of %u bytes", m_updateUrl.c_str(), rc, unsigned(line));
        // A file that names no usable address is the server's fault, not the network's.
        PostError("Updater Get updater.ini fail", rc < 0 ? FailureCode(rc) : ERROR_INVALID_DATA);
        return false;
    }
    memcpy(m_baseAddress, head.data(), line);
    return true;
}

bool OrvoClientUpdater::WaitForWorker(DWORD milliseconds)
{
    return !m_worker.Valid() || WaitForSingleObject(m_worker.Get(), milliseconds) == WAIT_OBJECT_0;
}

bool OrvoClientUpdater::StopWorker(DWORD milliseconds)
{
    const bool moved = m_swapGate.Stop();
    Abort();
    {
        std::lock_guard<std::mutex> hold(m_poolLock);
        if (m_pool) m_pool->Abort();
    }
    ReleaseFolder();
    if (WaitForWorker(milliseconds)) return true;
    // Once files move in, the run is finished whole: ending the process in
    // the swap would leave the folder half old, half new, and what follows
    // the swap is its clean-up, which ends on its own.
    return WaitForWorker(moved ? INFINITE : 0);
}

DWORD WINAPI OrvoClientUpdater::UpdateThreadProc(void* self)
{
    static_cast<OrvoClientUpdater*>(self)->RunUpdate();
    return 0;
}

void OrvoClientUpdater::RunUpdate()
{
    CFolderLock lock;
    if (TakeFolder(lock) && UpdateFolder()) WaitForSingleObject(m_folderReleased.Get(), kHandOverMs);
}

bool OrvoClientUpdater::TakeFolder(CFolderLock& lock)
{
    if (!lock.Open(GetInstallFolderW())) {
        const DWORD error = GetLastError();
        LogError("folder lock for %s not made: %lu", m_installFolder, error);
        PostError("Updater lock folder fail", int(error));
        return false;
    }
    bool waiting = false;
    while (!lock.Take(waiting ? kPollMs : 0)) {
        if (IsAborted()) return false;
        PostWaiting(waiting);
    }
    if (!AwaitCleanUpBatch(waiting)) return false;
    if (waiting) m_reports.Push({Report::kWaiting, {}, 0});
    return true;
}

bool OrvoClientUpdater::AwaitCleanUpBatch(bool& waiting)
{
    char path[MAX_PATH];
    if (!FormatBounded(path, sizeof path, "%s/del.bat", m_installFolder)) return true;
    while (IsFreshFile(path, kCleanUpBatchLifeMs)) {
        if (IsAborted()) return false;
        PostWaiting(waiting);
        Sleep(kPollMs);
    }
    return !IsAborted();
}

void OrvoClientUpdater::PostWaiting(bool& posted)
{
    if (posted) return;
    Log("waiting for another update of %s", m_installFolder);
    m_reports.Push({Report::kWaiting, {}, 1});
    posted = true;
}

bool OrvoClientUpdater::UpdateFolder()
{
    // A file a cut swap left only as its backup (the launcher, maybe) must
    // not wait for a server that may not answer.
    if (!RestoreOrphanedBackups(m_installFolder) || !FetchBaseAddress()) return false;
    std::string base = m_baseAddress;
    if (!m_playerFolder.empty()) {
        // Made when missing; when it cannot be, the manifest's fetch says why.
        FsCreateFolder(Utf8FromWide(m_playerFolder.c_str()).c_str());
        FsCreateFolder(m_manifestFolder.c_str());
    }
    const long long manifest =
        HTTPGetFile((base + "/updater.txt").c_str(), m_manifestFolder.c_str(), nullptr, nullptr, 1);
    if (manifest < 0) {
        if (!IsAborted()) PostError("Updater Get updater.txt fail", FailureCode(manifest));
        return false;
    }
    // Longer texts are shown cut.
    const struct {
        const char* name;
        Report::Kind kind;
        int bytes;
    } texts[] = {{"notice.txt", Report::kNotice, kNoticeMaxBytes}, {"version.txt", Report::kVersion, kVersionMaxBytes}};
    for (const auto& text : texts) {
        std::vector<char> body(size_t(text.bytes) + 1);
        if (HTTPGetHead((base + "/" + text.name).c_str(), body.data(), text.bytes + 1) >= 0)
            m_reports.Push({text.kind, body.data(), 0});  // up to a NUL, as the window reads it
    }
    int rc = UpdateFiles();
    if (rc == 0) PostError("Updater read updater.txt fail", int(m_manifestError));
    // Once the swap has moved a file it runs to its end; before, a stop
    // leaves the folder as it was (CSwapGate).
    m_swapping = rc == 1 && !IsAborted();
    if (!m_swapping) {
        m_pending.Clear();
        DeleteBackupFiles(m_installFolder);
        RemoveMadeFolders();
        return false;
    }
    bool swapped = SwapPending();
    m_swapping = false;
    if (!swapped) {
        RemoveMadeFolders();
        return false;
    }
    DeleteBackupFiles(m_installFolder);
    RemoveUpdaterTxt(m_manifestFolder.c_str());
    PostDone();
    return true;
}

int OrvoClientUpdater::CheckManifest(FILE* manifest, const char* manifestPath, const char* localPrefix, int& lineCount)
{
    CManifestLines lines(manifest);
    std::string text;
    lineCount = 0;
    while (lines.Next(text)) {
        ManifestLine parsed = ParseManifestLine(text);
        if (lines.Untranslatable())
            return RefuseLine(lineCount + 1, parsed, manifestPath, ERROR_NO_UNICODE_TRANSLATION);
        if (parsed.kind == ManifestKind::NoBar || parsed.kind == ManifestKind::BadLine)
            return RefuseLine(lineCount + 1, parsed, manifestPath);
        ++lineCount;
        const std::string local = Utf8FromSystem(parsed.path.c_str());
        bool fits = !local.empty() && strlen(localPrefix) + local.size() + kTempSuffix < kPathSize;
        if (!IsSafeManifestPath(parsed.path) || !fits) {
            LogError("Refused server file %.*s", 1000, parsed.path.c_str());
            // A name that leaves the folder or is the launcher's own, one
            // that does not convert, or one too long for the folder.
            const DWORD error = !IsSafeManifestPath(parsed.path) ? ERROR_INVALID_NAME
                                : local.empty()                  ? ERROR_NO_UNICODE_TRANSLATION
                                                                 : ERROR_FILENAME_EXCED_RANGE;
            PostError(parsed.path.c_str(), int(error));
            return -1;
        }
    }
    if (lines.ReadFailed()) return ManifestUnreadable(manifestPath, lines.ReadError());
    return 1;
}

int OrvoClientUpdater::ManifestUnreadable(const char* manifestPath, DWORD error)
{
    LogError("file %s read fail: %lu", manifestPath, error);
    m_manifestError = error;
    return 0;
}

int OrvoClientUpdater::RefuseLine(int number, const ManifestLine& line, const char* manifestPath, DWORD error)
{
    LogError(
        line.kind == ManifestKind::NoBar ? "Error server file %s not match" : "Error server file %s not match checksum",
        manifestPath);
    LogError("line %d: %.*s", number, 1000, line.path.c_str());
    char text[64];
    snprintf(text, sizeof text, "Updater updater.txt bad line %d", number);
    PostError(text, int(error));
    return -1;
}

int OrvoClientUpdater::UpdateFiles()
{
    char manifestPath[kPathSize];
    if (!FormatBounded(manifestPath, sizeof manifestPath, "%s/updater.txt", m_manifestFolder.c_str()))
        return ManifestUnreadable(m_manifestFolder.c_str(), ERROR_FILENAME_EXCED_RANGE);
    FILE* manifest = FsOpen(manifestPath, L"rb");
    if (!manifest) {
        const DWORD error = GetLastError();
        LogError("file %s is NULL", manifestPath);
        return ManifestUnreadable(manifestPath, error ? error : ERROR_OPEN_FAILED);
    }
    std::string urlPrefix = std::string(m_baseAddress) + "/";
    std::string localPrefix = std::string(m_installFolder) + "/";
    // Every line is checked before anything in the folder changes.
    int checked = CheckManifest(manifest, manifestPath, localPrefix.c_str(), m_lineCount);
    if (checked != 1) {
        fclose(manifest);
        return checked;
    }
    m_board.SetCounter(1, m_lineCount);
    rewind(manifest);
    int result = 1;
    {
        CManifestReader reader(manifest, localPrefix, CoreThreads());
        ManifestLine parsed;
        CLocalDigests::Result local;
        for (int k = 1; result == 1 && reader.Next(parsed, local); ++k) {
            if (IsAborted()) {
                result = -1;
                break;
            }
            result = UpdateLine(k, parsed, local, localPrefix + Utf8FromSystem(parsed.path.c_str()), urlPrefix,
                                manifestPath);
            if (result == 1) result = SettleReady();
        }
        if (result == 1 && reader.ReadFailed()) result = ManifestUnreadable(manifestPath, reader.ReadError());
    }
    fclose(manifest);
    if (result == 1) result = SettleAll();
    if (result != 1) DiscardUnsettled();  // a failure or a stop leaves downloads unsettled
    EndPool();
    return result;
}

void OrvoClientUpdater::Announce(int number, const std::string& path, DWORD since)
{
    m_announced = number;
    m_board.StartLine(number, m_lineCount, path.c_str(), since ? since : GetTickCount());
}

int OrvoClientUpdater::UpdateLine(int number, const ManifestLine& line, const CLocalDigests::Result& local,
                                  const std::string& localPath, const std::string& urlPrefix, const char* manifestPath)
{
    if (line.kind == ManifestKind::Folder) {
        const int made = MakeFolder(line, localPath);  // now: later downloads land in it
        if (made == 1) Pass(number, line.path);
        return made;
    }
    if (line.kind == ManifestKind::File) {
        if (local.status == FileDigest::CannotOpen) LogError("file %s is NULL", localPath.c_str());
        else if (local.status == FileDigest::ReadFailed) LogError("file %s read fail", localPath.c_str());
        // A file an earlier line deletes is fetched again even when it matches.
        if (local.status == FileDigest::Ok && line.digest == local.hex && !m_pending.WillDelete(localPath.c_str())) {
            Pass(number, line.path);
            return 1;
        }
        // Servers store names as UTF-8; some stored the code page's bytes.
        const std::string localName = Utf8FromSystem(line.path.c_str());
        const std::string url = urlPrefix + EncodeUrlPath(localName);
        const std::string codePageUrl = urlPrefix + EncodeUrlPath(line.path);
        return Download(LineFetch{number, line.path, localName, line.digest, url,
                                  codePageUrl == url ? std::string() : codePageUrl});
    }
    // What follows would not happen had an earlier download failed; and the
    // earlier downloads are recorded first, so that of two lines for one file
    // the later one wins.
    int settled = SettleAll();
    if (settled < 0) return settled;
    Announce(number, line.path);
    if (line.kind == ManifestKind::Delete) {
        RecordPending(localPath.c_str(), "");  // done in the swap, undone with it
        return 1;
    }
    // Read well before the loop: the manifest changed meanwhile.
    return RefuseLine(number, line, manifestPath);
}

int OrvoClientUpdater::MakeFolder(const ManifestLine& line, const std::string& localPath)
{
    // Made now, while the downloads above it still come: the ones below it
    // land in it. A failed run takes it away again.
    if (FsCreateFolder(localPath.c_str())) {
        m_madeFolders.push_back(localPath);
        return 1;
    }
    const DWORD error = GetLastError();
    const DWORD attributes = FsAttributes(localPath.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return 1;
    // The files of the folder could not be written either: the run stops
    // here, unless a line above failed first (that one is shown).
    if (SettleAll() < 0) return -1;
    LogError("folder %s not made: %lu", localPath.c_str(), error);
    PostError(line.path.c_str(), int(error));
    return -1;
}

int OrvoClientUpdater::Download(const LineFetch& line)
{
    const std::wstring key = TargetKey(line.localName);
    if (m_fetchTargets.count(key) && SettleAll() < 0) return -1;
    auto job = std::make_shared<CDownloadPool::Job>();
    job->tag = line.number;
    job->url = line.url;
    job->fallbackUrl = line.codePageUrl;
    job->folder = m_installFolder;
    job->name = line.localName;
    job->md5 = line.digest;
    // The oldest line in hand is shown, with its progress as it comes.
    if (m_unsettled.empty()) Announce(line.number, line.path);
    m_unsettled.push_back(Unsettled{line.number, line.path, job, line});
    m_fetchTargets.insert(key);
    ++m_fetching;
    Pool().Submit(job);
    while (m_fetching > kMaxFetching) {
        if (SettleFirst() < 0) return -1;
    }
    return 1;
}

void OrvoClientUpdater::Pass(int number, const std::string& path)
{
    if (m_unsettled.empty()) Announce(number, path);
    else m_unsettled.push_back(Unsettled{number, path, nullptr, LineFetch()});
}

long long OrvoClientUpdater::FetchLine(const LineFetch& line, FileDownload& download)
{
    const char* name = line.localName.c_str();
    long long rc = FetchFile(line.url.c_str(), m_installFolder, name, line.digest.c_str(), download);
    if (rc == kHttpBadStatus && GetStatusCode() == 404 && !line.codePageUrl.empty()) {
        Log("%s not found by its UTF-8 name: asked by its code page's", line.path.c_str());
        rc = FetchFile(line.codePageUrl.c_str(), m_installFolder, name, line.digest.c_str(), download);
    }
    return rc;
}

int OrvoClientUpdater::SettleFirst()
{
    Unsettled first = std::move(m_unsettled.front());
    m_unsettled.pop_front();
    // A download under way since before its line was shown is timed from its start.
    if (m_announced != first.number) Announce(first.number, first.path, first.job ? first.job->started.load() : 0);
    if (!first.job) return 1;
    --m_fetching;
    m_fetchTargets.erase(m_fetchTargets.find(TargetKey(first.line.localName)));
    CDownloadPool::Job& job = *first.job;
    m_pool->Wait(job);
    long long rc = job.result;
    if (rc >= 0) {
        OnProgress(rc, rc);  // shown whole, however little of it was shown coming
        rc = FinishFile(job.download, 0);
    }
    if (rc >= 0) {
        Log("Update success %s %s", first.line.path.c_str(), first.line.digest.c_str());
        return 1;
    }
    return Retry(first.line, 1, rc);
}

int OrvoClientUpdater::SettleReady()
{
    while (!m_unsettled.empty()) {
        const Unsettled& front = m_unsettled.front();
        if (front.job && !(m_pool->Done(*front.job) && IsWritten(front.job->download))) break;
        if (SettleFirst() < 0) return -1;
    }
    return 1;
}

int OrvoClientUpdater::SettleAll()
{
    while (!m_unsettled.empty()) {
        if (SettleFirst() < 0) return -1;
    }
    return 1;
}

void OrvoClientUpdater::DiscardUnsettled()
{
    if (m_fetching) {
        // Nothing later is taken in: what is under way ends at once.
        m_pool->Abort();
        for (Unsettled& later : m_unsettled) {
            if (!later.job) continue;
            m_pool->Wait(*later.job);
            DiscardFile(later.job->download);
        }
    }
    m_unsettled.clear();
    m_fetchTargets.clear();
    m_fetching = 0;
}

CDownloadPool& OrvoClientUpdater::Pool()
{
    std::lock_guard<std::mutex> hold(m_poolLock);
    if (!m_pool) {
        m_pool = std::make_unique<CDownloadPool>(
            *this, kConnections,
            [this](int line, long long total, long long received) { OnLineProgress(line, total, received); });
        if (IsAborted())  // a stop came first
            m_pool->Abort();
    }
    return *m_pool;
}

void OrvoClientUpdater::EndPool()
{
    std::unique_ptr<CDownloadPool> pool;
    {
        std::lock_guard<std::mutex> hold(m_poolLock);
        pool = std::move(m_pool);
    }
    // Its threads end here, outside the lock a stop takes.
}

void OrvoClientUpdater::OnLineProgress(int line, long long total, long long received)
{
    if (line == m_announced) OnProgress(total, received);
}

int OrvoClientUpdater::Retry(const LineFetch& line, int attemptsMade, long long failed)
{
    for (int attempt = attemptsMade; attempt < kAttempts && !IsAborted(); ++attempt) {
        FileDownload download;
        failed = FetchLine(line, download);
        if (failed >= 0) failed = FinishFile(download, 0);
        if (failed >= 0) {
            Log("Update success %s %s", line.path.c_str(), line.digest.c_str());
            return 1;
        }
    }
    LogError("Download server file %s Error retry fail", line.path.c_str());
    if (!IsAborted())  // the window is closing: nobody reads it
        PostError(line.path.c_str(), FailureCode(failed));
    return -1;
}

// Moves every download in, and every file to delete aside, with the old
// files kept (SwapBackups.h) until all have moved; on any failure the old
// files go back.
bool OrvoClientUpdater::SwapPending()
{
    std::vector<const PendingReplace*> records;
    std::vector<std::string> backups;
    CHoldPlaces hold;
    for (const auto& record : m_pending) {
        records.push_back(record.get());
        backups.push_back(IsDeletion(*record) ? hold.Next(record->target) : BackupOf(*record));
    }
    std::vector<SwapStep> steps(records.size());
    const LauncherFiles launcher(m_installFolder);
    // A move to a name not there yet searches the whole folder under Wine,
    // so a large update spends most of its swap there: several run at once.
    RunInParallel(records.size(), CoreThreads(), [&](size_t i) {
        // A file held for a moment (a scanner's look at a new download, or at
        // the old file) is tried again for a few seconds; a step that failed
        // has moved nothing, or put back what it moved.
        CHeldWait wait;
        do {
            steps[i] = IsDeletion(*records[i]) ? DeleteOne(*records[i], backups[i], m_swapGate)
                                               : SwapOne(*records[i], launcher.Holds(records[i]->target), m_swapGate);
        } while (steps[i].error && !steps[i].moved && IsHeldError(steps[i].error) && m_swapGate.MayMove() &&
                 wait.Next());
        return steps[i].error == 0;
    });
    size_t failedAt = 0;
    while (failedAt < steps.size() && steps[failedAt].error == 0) ++failedAt;
    if (failedAt == steps.size()) {
        for (size_t i = 0; i < records.size(); ++i)
            if (steps[i].hadOld) RemoveFile(backups[i].c_str());
        m_pending.Clear();
        return true;
    }
    const PendingReplace* failed = records[failedAt];
    DWORD error = steps[failedAt].error;
    LogError("swap of %s failed: %lu", failed->target, error);
    std::vector<RollbackEntry> moved;
    for (size_t i = 0; i < records.size(); ++i)
        if (steps[i].moved) moved.push_back({records[i]->target, steps[i].hadOld ? backups[i] : std::string()});
    const bool restored = RollBack(moved);
    for (const auto& record : m_pending)
        if (!IsDeletion(*record)) FsDelete(record->temp);
    // Named as the manifest names it: the window reads the system code page.
    if (!IsAborted())  // the window is closing: nobody reads it
        PostError(ManifestPathOf(failed->target).c_str(), int(error));
    // A backup that could not go back is the only old copy: it stays.
    if (restored) DeleteBackupFiles(m_installFolder);
    m_pending.Clear();
    return false;
}

std::vector<RollbackEntry> OrvoClientUpdater::PutBackAll(const std::vector<RollbackEntry>& entries, DWORD& firstError)
{
    std::vector<DWORD> errors(entries.size(), 0);
    // Each may wait for a held file: they wait side by side.
    RunInParallel(entries.size(), CoreThreads(), [&](size_t i) {
        errors[i] = PutBack(entries[i].target, entries[i].backup);
        return true;
    });
    std::vector<RollbackEntry> left;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!errors[i]) continue;
        LogError("%s not put back: %lu", entries[i].target.c_str(), errors[i]);
        if (left.empty()) firstError = errors[i];
        left.push_back(entries[i]);
    }
    return left;
}

bool OrvoClientUpdater::RollBack(const std::vector<RollbackEntry>& moved)
{
    DWORD error = 0;
    const std::vector<RollbackEntry> left = PutBackAll(moved, error);
    if (left.empty()) return true;
    // The next run finishes it; without the journal it would take the new
    // files for a swap cut after its moves.
    if (CRollbackJournal(m_installFolder).Write(left))
        LogError("rollback left unfinished: %u files in %s", unsigned(left.size()), CRollbackJournal::kName);
    else LogError("rollback left unfinished, and %s not written: %lu", CRollbackJournal::kName, GetLastError());
    return false;
}

bool OrvoClientUpdater::FinishRollback(const char* folder)
{
    const CRollbackJournal journal(folder);
    if (!journal.Exists()) return true;
    std::vector<RollbackEntry> entries;
    DWORD error = 0;
    if (!journal.Read(entries, error)) {
        LogError("%s of an unfinished rollback cannot be read: %lu", CRollbackJournal::kName, error);
        PostError(CRollbackJournal::kName, int(error));
        return false;
    }
    const std::vector<RollbackEntry> left = PutBackAll(entries, error);
    if (left.empty()) {
        if (journal.Remove()) {
            LogError("rollback of an earlier run finished: %u files put back", unsigned(entries.size()));
            return true;
        }
        error = GetLastError();
        LogError("%s not removed: %lu", CRollbackJournal::kName, error);
        PostError(CRollbackJournal::kName, int(error));
        return false;
    }
    // What went back now is not tried again.
    if (left.size() < entries.size()) journal.Write(left);
    PostError(ManifestPathOf(left.front().target.c_str()).c_str(), int(error));
    return false;
}

void OrvoClientUpdater::RemoveMadeFolders()
{
    // Made parents first, so undone children first; one that holds anything stays.
    for (auto folder = m_madeFolders.rbegin(); folder != m_madeFolders.rend(); ++folder)
        if (RemoveDirectoryW(WideFromUtf8(folder->c_str()).c_str())) Log("folder %s removed", folder->c_str());
    m_madeFolders.clear();
}

std::string OrvoClientUpdater::ManifestPathOf(const char* target) const
{
    const size_t n = strlen(m_installFolder);
    const bool below = strncmp(target, m_installFolder, n) == 0 && target[n] == '/';
    return SystemFromUtf8(below ? target + n + 1 : target);
}

void OrvoClientUpdater::DeleteBackupFiles(const char* folder)
{
    if (CRollbackJournal(folder).Exists()) {
        LogError("backups kept for an unfinished rollback (%s)", CRollbackJournal::kName);
        return;
    }
    ForEachFile(
        folder,
        [](const char* path, const char* name) {
            if (EndsWithNoCase(name, ".orvobak") || !HeldTarget(path).empty()) RemoveFile(path);
        },
        // Emptied, the hold's folders go too (one still holding a file stays).
        [](const char* path) {
            if (IsHoldFolder(path)) RemoveDirectoryW(WideFromUtf8(path).c_str());
        });
}

bool OrvoClientUpdater::RestoreOrphanedBackups(const char* folder)
{
    if (!FinishRollback(folder)) return false;
    ForEachFile(folder, [this](const char* path, const char* name) {
        std::string target = HeldTarget(path);
        if (target.empty()) {
            if (!EndsWithNoCase(name, ".orvobak")) return;
            target.assign(path, strlen(path) - strlen(".orvobak"));
            if (IsTemporaryName(target)) return;
        }
        if (FileExists(target.c_str())) return;
        if (FsMove(path, target.c_str(), 0)) LogError("restored %s from an unfinished swap", target.c_str());
        else LogError("cannot restore %s: %lu", target.c_str(), GetLastError());
    });
    return true;
}

void OrvoClientUpdater::PostError(const char* text, int code)
{
    // Said in the log as the window says it.
    LogError("error shown: %.1000s_%d", text, code);
    m_reports.Push({Report::kError, std::string(text, strnlen(text, kErrorMaxBytes)), code});
}

bool OrvoClientUpdater::Post(UINT message)
{
    return m_dialog && PostMessageA(m_dialog, message, 0, 0);
}

void OrvoClientUpdater::PostDone()
{
    m_reports.Push({Report::kDone, {}, 0});
}

void OrvoClientUpdater::RemoveUpdaterTxt(const char* folder)
{
    char path[MAX_PATH];
    if (FormatBounded(path, sizeof path, "%s\\updater.txt", folder)) FsDelete(path);
}

void OrvoClientUpdater::OnFileName(const char* name)
{
    m_board.StartLine(m_announced, m_lineCount, name, GetTickCount());
}

// Every block is put on the board: the window reads the last one when it looks.
void OrvoClientUpdater::OnProgress(long long total, long long received)
{
    m_board.SetProgress(total < 0 ? 0 : total / 1024, received / 1024, GetTickCount());
}
