#include "engine/InstallWorker.h"

#include "engine/DecodedEntries.h"
#include "engine/EntryFinisher.h"
#include "engine/SzArchive.h"
#include "engine/WorkerMessages.h"

namespace {

const int kAttempts = 3;

}  // namespace

CInstallWorker::CInstallWorker(HMODULE archiveModule, std::wstring folder, HWND notify, DWORD pauseMs)
    : module_(archiveModule), folder_(std::move(folder)), notify_(notify), pauseMs_(pauseMs), writer_(folder_)
{}

CInstallWorker::~CInstallWorker()
{
    thread_.Stop();
}

bool CInstallWorker::Start()
{
    return thread_.Start([this] { Run(); });
}

void CInstallWorker::Stop()
{
    thread_.Stop();
}

void CInstallWorker::RemoveAdded()
{
    if (thread_.Wait(0)) writer_.RemoveAdded();
}

void CInstallWorker::Run()
{
    ExtractResult result = kExtractOk;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        result = ExtractAll();
        if (result == kExtractOk || result == kExtractStopped) break;
    }
    if (result != kExtractStopped) PostMessageW(notify_, kMsgInstallDone, result, 0);
}

ExtractResult CInstallWorker::ExtractAll()
{
    HRSRC info = FindResourceW(module_, L"profile", L"_7Z");
    HGLOBAL loaded = info ? LoadResource(module_, info) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) return kEntryMissing;
    const DWORD size = SizeofResource(module_, info);
    SzArchive archive;
    CDecodedEntries decoded;
    // The decoding goes on while this thread writes what has come, so the
    // disk's waits (each file is flushed) overlap the decoder's work.
    const auto decode = [&] {
        archive.OpenFromMemory(bytes, size, decoded);
        decoded.Finish();
    };
    CWorkerThread decoder;
    if (!decoder.Start(decode)) decode();
    const ExtractResult result = WriteAll(decoded);
    // The entries point into the archive: it goes only after its decoding.
    decoded.Cancel();
    decoder.Stop();
    return result;
}

ExtractResult CInstallWorker::WriteAll(CDecodedEntries& decoded)
{
    size_t n = 0;
    std::vector<std::wstring> folders;
    if (!decoded.WaitHeader(thread_.StopEvent(), &n, &folders)) return NotDecoded();
    if (!writer_.Usable()) return kFolderFailed;
    // Folder items first, so empty folders of the archive exist too.
    for (const std::wstring& name : folders) {
        ExtractResult r = writer_.MakeFolder(name);
        if (r != kExtractOk) return r;
    }
    // Each file waits for the disk's flush on the finisher's thread while
    // this one writes the next; progress goes out as each takes its name.
    CEntryFinisher finisher(writer_, [this, n](size_t i) { PostMessageW(notify_, kMsgInstallProgress, n, i); });
    for (size_t i = 0; i < n; ++i) {
        if (!thread_.Pause(pauseMs_)) return Settle(finisher, kExtractStopped);
        SzArchiveEntry entry;
        if (!decoded.WaitEntry(i, thread_.StopEvent(), &entry)) return Settle(finisher, NotDecoded());
        CPendingEntry pending;
        const ExtractResult r = writer_.Start(entry.name, entry.data, entry.size, &pending);
        if (r != kExtractOk) return Settle(finisher, r);
        if (!finisher.Hand(std::move(pending), i)) break;
    }
    return finisher.Drain();
}

ExtractResult CInstallWorker::Settle(CEntryFinisher& finisher, ExtractResult result)
{
    const ExtractResult earlier = finisher.Drain();
    return result == kExtractStopped || earlier == kExtractOk ? result : earlier;
}
