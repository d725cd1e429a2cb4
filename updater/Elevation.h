// When the launcher asks for administrator rights, and how.
#pragma once
#include <windows.h>

// True when this process runs with administrator rights: the system calls
// its token elevated. True also where the system cannot tell (no user
// account control), as nothing could be asked for there.
bool IsProcessElevated();
