// A stand-in for the client's programs in the helper and wizard tests.
//   (no argument)          waits until it is terminated
//   --self-delete          acts as the uninstaller's last step and hands its
//                          own folder to "clean.bat"
//   --client FILE          the running client: holds its mutex "Fraymark"
//                          and FILE open without sharing, until terminated
//   --hold FILE            holds FILE open without sharing (as a virus
//                          scanner may), until terminated
//   --stop-own-folder      stops the processes of its own folder and ends
//                          with 100 + the number it found there
//   --setup-mutex          as a running setup: owns the setups' mutex (once
//                          another owner lets go of it), until terminated
#include "syshelpers/BatchFiles.h"
#include "syshelpers/Processes.h"
#include "syshelpers/SafePaths.h"

#include <windows.h>

#include <cstring>

namespace {

void HoldWithoutSharing(const char* file)
{
    CreateFileA(file, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

}  // namespace

int main(int argc, char** argv)
{
    const char* mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "--self-delete") == 0) SelfDeleteWithCleanBat(GetModuleFolder(nullptr));
    if (std::strcmp(mode, "--client") == 0 && argc > 2) {
        CreateMutexW(nullptr, TRUE, L"Fraymark");
        HoldWithoutSharing(argv[2]);
    }
    if (std::strcmp(mode, "--hold") == 0 && argc > 2) HoldWithoutSharing(argv[2]);
    if (std::strcmp(mode, "--setup-mutex") == 0)
        WaitForSingleObject(CreateMutexW(nullptr, FALSE, L"Global\\OrvoInstall_Mutxt_Object"), INFINITE);
    if (std::strcmp(mode, "--stop-own-folder") == 0)
        return 100 + static_cast<int>(StopProcessesInFolder(GetModuleFolder(nullptr), 10000));
    Sleep(INFINITE);
    return 0;
}
