// When the launcher asks for administrator rights, and how. It runs with
// the player's own; when an update must write an install folder that
// refuses them, it starts a copy of itself with administrator rights (the
// system asks the player) that updates the folder and ends, then checks
// again and starts the client with the player's own rights. It asks once.
#pragma once
#include <windows.h>

#include <string>

// True when this process runs with administrator rights: the system calls
// its token elevated. True also where the system cannot tell (no user
// account control), as nothing could be asked for there.
bool IsProcessElevated();

// What the launcher does once a run of the update has ended.
enum class RunEnd {
    StartClient,   // the folder is up to date: the client starts
    EndCopy,       // the copy with administrator rights is done: it ends, starting nothing
    AskForRights,  // the folder refused the update: a copy with administrator rights is to do it
    ShowError,     // the error stays in the window
};

// What a run's end depends on.
struct RunOutcome {
    bool done = false;          // the folder is up to date
    DWORD error = 0;            // the code of the failure when not done
    bool elevated = false;      // this process has administrator rights
    bool elevatedCopy = false;  // it is the copy a launcher started for them
    bool asked = false;         // it has asked for them already
};

// Asks only for a folder that refused access (ERROR_ACCESS_DENIED) to a
// launcher without the rights that has not asked yet; the copy itself never
// asks, so a folder that refuses even administrators shows its code, never
// a loop.
RunEnd DecideRunEnd(const RunOutcome& outcome);

// The copy's parameters: commandLine's arguments after the program (split
// off as the system does: up to the closing quote when it starts with one,
// else up to the first blank or tab), then the marker kElevatedCopyMarker.
std::wstring ElevatedCopyParameters(const wchar_t* commandLine);
