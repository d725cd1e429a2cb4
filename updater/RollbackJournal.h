// What a rollback leaves when it could not put every file back (a file held
// too long by another program): which old copies are the only ones, and
// which new files are still to go. Without it a new file beside its old
// copy looks like the end of a swap cut after its moves, where the new file
// is right. The next run finishes the rollback from it before it does
// anything else, and no backup is deleted while it is there. It lies in the
// install folder's hold, "<folder>/.orvobak/rollback.txt", which no manifest
// path reaches and no clean-up removes while it holds anything.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

// A file the rollback did not put back. Paths are UTF-8; full paths below
// the install folder in the journal's calls, relative in its text.
struct RollbackEntry {
    std::string target;
    std::string backup;  // its old copy; empty: it had none, the new file is to go
};

// The journal's text: a line per entry, "R|<target>|<backup>" or
// "D|<target>", each ending in CR LF.
std::string FormatRollbackJournal(const std::vector<RollbackEntry>& entries);

// Reads text as FormatRollbackJournal writes it into entries: false, entries
// empty, for an empty or cut text, one past CRollbackJournal::kMaxBytes, a
// line of another form, a target a manifest could not name (leaving the
// folder, too long, the launcher's own) or a backup that is not the target's
// own old copy ("<target>.orvobak", or its place in the hold).
bool ParseRollbackJournal(const std::string& text, std::vector<RollbackEntry>& entries);

class CRollbackJournal {
public:
    static const size_t kMaxBytes = 16 << 20;
    // Its place below the install folder, as logs and the window name it.
    static const char* const kName;

    explicit CRollbackJournal(const std::string& installFolder);

    bool Exists() const;
    // Replaces the journal with entries, whole or not at all: written beside
    // it and flushed first, then moved in. False with the system error
    // (ERROR_FILE_TOO_LARGE past kMaxBytes); an older journal then stays.
    bool Write(const std::vector<RollbackEntry>& entries) const;
    // The entries: false with error (the system's, or ERROR_INVALID_DATA
    // for a text ParseRollbackJournal refuses), entries empty.
    bool Read(std::vector<RollbackEntry>& entries, DWORD& error) const;
    // Removes the journal, and the hold when that leaves it empty: false
    // with the system error when the journal is still there.
    bool Remove() const;

private:
    std::string m_folder;  // the install folder
    std::string m_path;
};
