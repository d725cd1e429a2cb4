/*
 * Keeps the rollback journal as a text file in the install folder's hold. Write makes full paths
 * relative to the folder, formats a line each and replaces the file whole through a flushed ".new"
 * copy. Read loads at most kMaxBytes, parses every line strictly and makes the paths full again. A
 * line is refused unless its backup is the target's own, beside it or in a hold place HeldTarget
 * recognises.
 */
#include "RollbackJournal.h"

#include "base/WinHandles.h"

#include "FsPath.h"
#include "LocalFiles.h"
#include "ManifestLine.h"
#include "SwapBackups.h"

const char* const CRollbackJournal::kName = ".orvobak/rollback.txt";

namespace {

// The mark of the swap's own files: a backup's suffix, and a folder's hold.
const char kMark[] = ".orvobak";

std::string Slashed(std::string path)
{
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

// A backup the swap makes of target: beside it, or in its folder's hold.
bool IsOwnBackup(const std::string& target, const std::string& backup)
{
    // Example: target "a/b.dll" with backup "a/b.dll.orvobak" matches here; separators are made
    // alike first, so "a\b.dll" matches too.
    if (Slashed(backup) == Slashed(target) + kMark) return true;
    // The hold's place needs a folder above it: any will do for the check.
    const std::string held = HeldTarget("r/" + backup);
    // Example: for target "b.dll", backup ".orvobak/0/b.dll" becomes "r/.orvobak/0/b.dll", whose
    // held target "r/b.dll" equals "r/" + "b.dll".
    return !held.empty() && Slashed(held) == "r/" + Slashed(target);
}

bool ParseLine(const std::string& line, RollbackEntry& entry)
{
    // Any control byte, CR and LF included, refuses the line, so no entry can spill into another
    // line.
    for (unsigned char c : line)
        if (c < 0x20) return false;
    // A line needs a kind letter, a bar and at least one byte after it, so "D|" alone is refused.
    if (line.size() < 3 || line[1] != '|') return false;
    const std::string rest = line.substr(2);
    const size_t bar = rest.find('|');
    if (line[0] == 'D' && bar == std::string::npos) {
        entry = {rest, std::string()};
    } else if (line[0] == 'R' && bar != std::string::npos) {
        entry = {rest.substr(0, bar), rest.substr(bar + 1)};
        if (!IsOwnBackup(entry.target, entry.backup)) return false;
    } else {
        return false;
    }
    // Both kinds end here: the target must pass the manifest's own path check.
    return IsSafeManifestPath(entry.target);
}

}  // namespace

std::string FormatRollbackJournal(const std::vector<RollbackEntry>& entries)
{
    std::string text;
    for (const RollbackEntry& entry : entries)
        text += (entry.backup.empty() ? "D|" + entry.target : "R|" + entry.target + "|" + entry.backup) + "\r\n";
    return text;
}

bool ParseRollbackJournal(const std::string& text, std::vector<RollbackEntry>& entries)
{
    entries.clear();
    if (text.empty() || text.size() > CRollbackJournal::kMaxBytes) return false;
    std::vector<RollbackEntry> read;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find("\r\n", at);
        RollbackEntry entry;
        // A last line without CR LF counts as cut and refuses the whole text, so a journal written
        // only in part is never half used.
        if (end == std::string::npos || !ParseLine(text.substr(at, end - at), entry)) return false;
        read.push_back(entry);
        at = end + 2;
    }
    // entries is filled only here, once every line has parsed; any refusal above leaves it empty.
    entries.swap(read);
    return true;
}

CRollbackJournal::CRollbackJournal(const std::string& installFolder)
    : m_folder(installFolder), m_path(installFolder + "/" + kName)
{}

bool CRollbackJournal::Exists() const
{
    return FileExists(m_path.c_str());
}

bool CRollbackJournal::Write(const std::vector<RollbackEntry>& entries) const
{
    const std::string prefix = m_folder + "/";
    // Strips "<folder>/" from a path below the install folder; any other path is kept as it is.
    auto below = [&](const std::string& path) {
        return path.compare(0, prefix.size(), prefix) == 0 ? path.substr(prefix.size()) : path;
    };
    std::vector<RollbackEntry> relative;
    for (const RollbackEntry& entry : entries)
        relative.push_back({below(entry.target), entry.backup.empty() ? std::string() : below(entry.backup)});
    const std::string text = FormatRollbackJournal(relative);
    if (text.size() > kMaxBytes) {
        SetLastError(ERROR_FILE_TOO_LARGE);
        return false;
    }
    FsCreateFolder((prefix + kMark).c_str());  // there already, or made now
    // Flushed before it is moved in: a journal renamed before its data
    // reached the disk may come back zeroed after a power cut.
    const std::string fresh = m_path + ".new";
    bool written = false;
    {
        // The block closes the file before the move: opened with no sharing, it could not be
        // renamed while open.
        WUI::UniqueHandle file(FsCreateFile(fresh.c_str(), GENERIC_WRITE, 0, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL));
        DWORD count = 0;
        written = file.Valid() && WriteFile(file.Get(), text.data(), DWORD(text.size()), &count, nullptr) &&
                  count == text.size() && FlushFileBuffers(file.Get());
    }
    if (written && FsMove(fresh.c_str(), m_path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    // The error is kept across the clean-up, which would otherwise overwrite it.
    const DWORD error = GetLastError();
    FsDelete(fresh.c_str());
    SetLastError(error);
    return false;
}

bool CRollbackJournal::Read(std::vector<RollbackEntry>& entries, DWORD& error) const
{
    entries.clear();
    WUI::UniqueHandle file(FsCreateFile(m_path.c_str(), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, 0));
    LARGE_INTEGER size = {};
    if (!file.Valid() || !GetFileSizeEx(file.Get(), &size)) {
        error = GetLastError();
        return false;
    }
    std::string text;
    // A file past kMaxBytes leaves text empty, which the parser refuses as ERROR_INVALID_DATA.
    if (size.QuadPart <= LONGLONG(kMaxBytes)) {
        text.resize(size_t(size.QuadPart));
        DWORD count = 0;
        if (!text.empty() && !ReadFile(file.Get(), &text[0], DWORD(text.size()), &count, nullptr)) {
            error = GetLastError();
            return false;
        }
        // A short read shortens text, so a partly read journal fails the parse as cut.
        text.resize(count);
    }
    std::vector<RollbackEntry> relative;
    if (!ParseRollbackJournal(text, relative)) {
        error = ERROR_INVALID_DATA;
        return false;
    }
    const std::string prefix = m_folder + "/";
    for (const RollbackEntry& entry : relative)
        entries.push_back({prefix + entry.target, entry.backup.empty() ? std::string() : prefix + entry.backup});
    return true;
}

bool CRollbackJournal::Remove() const
{
    // A failed delete is an error only while the journal is still there; one already gone counts
    // as removed.
    if (!FsDelete(m_path.c_str())) {
        const DWORD error = GetLastError();
        if (Exists()) {
            SetLastError(error);
            return false;
        }
    }
    RemoveDirectoryW(WideFromUtf8((m_folder + "/" + kMark).c_str()).c_str());  // kept while it holds anything
    return true;
}
