// Test driver: runs one update for "--appPath" and "--updateUrl" against a
// message-only window, prints every look at the board and every report, and
// exits 0 (done), 1 (error) or 2 (neither).
#include <cstdio>

#include "CmdLine.h"
#include "OrvoClientUpdater.h"
#include "UpdateDriver.h"

int main()
{
    CmdLineParse(GetCommandLineA());
    OrvoClientUpdater updater;
    updater.SetTimeout(CmdLineGetInt("--timeout", 6));
    UpdateDriver driver;
    UpdateOutcome outcome = driver.Run(updater, CmdLineGetValue("--updateUrl"), CmdLineGetValue("--appPath"));
    for (const Heard& m : driver.Messages()) {
        const ProgressBoard::Figures& f = m.figures;
        if (m.look)
            printf("board %d/%d %s %lld/%lld KB\n", f.line, f.lineCount, f.file.c_str(), f.receivedKB, f.totalKB);
        else printf("report %d %d %s\n", int(m.kind), m.code, m.text.c_str());
    }
    printf("folder %s\noutcome %s\n", updater.GetInstallFolder(), OutcomeName(outcome));
    CmdLineFree();
    return outcome == UpdateOutcome::Done ? 0 : outcome == UpdateOutcome::Error ? 1 : 2;
}
