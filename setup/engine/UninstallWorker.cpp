#include "engine/UninstallWorker.h"

#include "engine/HeldFolder.h"
#include "engine/WorkerMessages.h"
#include "syshelpers/SafePaths.h"

#include <utility>

namespace {

// The full path of this program's executable, in the form the walk below
// builds paths (long names); empty when it cannot be read.
std::wstring OwnExecutable()
{
    wchar_t path[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return n == 0 || n >= MAX_PATH ? std::wstring() : NormalizeFolder(path);
}

bool SamePath(const std::wstring& a, const std::wstring& b)
{
    return !a.empty() && CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// A file, a link, or a folder that cannot be held as the one listed counts one.
size_t CountFiles(const CHeldFolder& folder)
{
    size_t count = 0;
    for (const HeldFolderEntry& entry : folder.List()) {
        const CHeldFolder sub = folder.OpenSubFolder(entry);
        count += sub.Valid() ? CountFiles(sub) : 1;
    }
    return count;
}

}  // namespace

size_t CountFilesRecursive(const std::wstring& folder)
{
    return CountFiles(CHeldFolder::OpenTop(folder));
}

CUninstallWorker::CUninstallWorker(std::wstring folder, HWND notify, DWORD pauseMs)
    : folder_(std::move(folder)), notify_(notify), pauseMs_(pauseMs), self_(OwnExecutable())
{}

CUninstallWorker::~CUninstallWorker()
{
    thread_.Stop();
}

bool CUninstallWorker::Start()
{
    return thread_.Start([this] { Run(); });
}

void CUninstallWorker::Stop()
{
    thread_.Stop();
}

void CUninstallWorker::Run()
{
    if (IsProtectedFolder(folder_)) {
        PostMessageW(notify_, kMsgUninstallDone, kUninstallRefused, 0);
        return;
    }
    {
        // Held from the count to the end, so that what is counted is what is walked.
        CHeldFolder top = CHeldFolder::OpenTop(NormalizeFolder(folder_));
        size_t counter = 0;
        if (!DeleteTreeWithProgress(top, CountFiles(top), counter)) return;
    }
    if (left_ == 0) PostMessageW(notify_, kMsgUninstallDone, kUninstallOk, 0);
    else PostMessageW(notify_, kMsgUninstallDone, kUninstallIncomplete, static_cast<LPARAM>(left_));
}

bool CUninstallWorker::DeleteTreeWithProgress(CHeldFolder& folder, size_t total, size_t& counter)
{
    for (const HeldFolderEntry& entry : folder.List())
        if (!DeleteEntryWithProgress(folder, entry, total, counter)) return false;
    // Fails, and keeps the folder, while anything is left inside.
    folder.CloseAndDelete();
    return true;
}

bool CUninstallWorker::DeleteEntryWithProgress(const CHeldFolder& folder, const HeldFolderEntry& entry, size_t total,
                                               size_t& counter)
{
    if (entry.IsRealFolder()) {
        if (beforeDescend_) beforeDescend_(folder.Path() + L"\\" + entry.name);
        CHeldFolder sub = folder.OpenSubFolder(entry);
        if (sub.Valid()) return DeleteTreeWithProgress(sub, total, counter);
        // Swapped for a link or another folder since it was listed, or held
        // by another program: handled as one entry, never walked.
    }
    return DeleteOne(folder, entry, total, counter);
}

bool CUninstallWorker::DeleteOne(const CHeldFolder& folder, const HeldFolderEntry& entry, size_t total, size_t& counter)
{
    const std::wstring path = folder.Path() + L"\\" + entry.name;
    // The running uninstaller cannot be deleted: its removal batch does that.
    if (!SamePath(path, self_) && !folder.DeleteEntry(entry)) {
        if (left_ == 0) {
            const std::wstring top = NormalizeFolder(folder_);
            firstLeft_ = path.size() > top.size() ? path.substr(top.size() + 1) : path;
        }
        ++left_;
    }
    ++counter;
    bool go_on = thread_.Pause(pauseMs_);
    PostMessageW(notify_, kMsgUninstallProgress, total, counter);
    return go_on;
}
