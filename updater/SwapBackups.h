// Where the swap keeps the old copies of what it changes until every step is
// done. A replaced file's old copy is "<target>.orvobak" beside it. A file to
// delete is held in "<its folder>/.orvobak/<n>/<its name>": a move to a name
// not there yet searches the whole folder it lands in (Wine does so for every
// such name), so deleting many files of one folder through backups beside
// them would take time growing with the square of their number; numbered
// folders of at most kHeldPerFolder files keep it linear.
#pragma once
#include <windows.h>

#include <string>
#include <unordered_map>

// Renames from to to, removing a file an earlier run left at to. False with
// the system error when it cannot.
bool MoveAside(const char* from, const char* to);

// Undoes the swap of target: its old copy at backup goes back, in place of
// what the swap put there; with no backup (empty) it had none, and the new
// file goes. A file held for a moment is tried again for CHeldWait's time.
// 0 once done (also when the backup is gone: it went back before), else the
// system error of the last try.
DWORD PutBack(const std::string& target, const std::string& backup);

// Names the places of the files to delete, in turn.
class CHoldPlaces {
public:
    static const size_t kHeldPerFolder = 256;

    // "<folder>/.orvobak/<n>/<name>" for "<folder>/<name>" ("/" or "\"), the
    // nth file held from that folder going to n / kHeldPerFolder. Two
    // spellings of one folder count apart: they only fill its numbered
    // folders further.
    std::string Next(const std::string& target);

private:
    std::unordered_map<std::string, size_t> m_held;  // folder -> files given places so far
};

// Moves target to its place from CHoldPlaces, making the place's folders. False
// with the system error when it cannot.
bool HoldFile(const char* target, const std::string& place);

// For a file held by HoldFile, the file it stands for; empty for any other path.
std::string HeldTarget(const std::string& path);

// True for a folder HoldFile makes: "<folder>/.orvobak" or one numbered
// folder in it. Such a folder holds nothing of the client's (no manifest
// path goes through a folder ".orvobak").
bool IsHoldFolder(const std::string& path);
