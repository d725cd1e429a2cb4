// When the launcher asks for administrator rights and the command line of
// the copy it starts for them, apart from the system.
#include <gtest/gtest.h>

#include "Elevation.h"
#include "FsPath.h"
#include "LauncherOptions.h"

TEST(Elevation, TheRunsEndDecidesWhetherToAsk)
{
    const DWORD denied = ERROR_ACCESS_DENIED;
    struct Case {
        const char* what;
        RunOutcome outcome;  // done, error, elevated, elevatedCopy, asked
        RunEnd end;
    };
    const Case cases[] = {
        {"up to date", {true, 0, false, false, false}, RunEnd::StartClient},
        {"up to date after the copy", {true, 0, false, false, true}, RunEnd::StartClient},
        {"up to date with administrator rights", {true, 0, true, false, false}, RunEnd::StartClient},
        {"the copy has updated", {true, 0, true, true, false}, RunEnd::EndCopy},
        {"denied to the player", {false, denied, false, false, false}, RunEnd::AskForRights},
        {"denied with administrator rights", {false, denied, true, false, false}, RunEnd::ShowError},
        {"denied to the copy", {false, denied, true, true, false}, RunEnd::ShowError},
        // A copy that was not given the rights still never asks again.
        {"denied to a copy without the rights", {false, denied, false, true, false}, RunEnd::ShowError},
        {"denied again after the copy", {false, denied, false, false, true}, RunEnd::ShowError},
        {"a file held by another program", {false, ERROR_SHARING_VIOLATION, false, false, false}, RunEnd::ShowError},
        {"a full disk", {false, ERROR_DISK_FULL, false, false, false}, RunEnd::ShowError},
        {"a refused prompt", {false, ERROR_CANCELLED, false, false, true}, RunEnd::ShowError},
        {"a server error", {false, 404, false, false, false}, RunEnd::ShowError},
    };
    for (const Case& c : cases) EXPECT_EQ(int(DecideRunEnd(c.outcome)), int(c.end)) << c.what;
}

TEST(Elevation, TheCopyGetsTheLaunchersArgumentsAndTheMarker)
{
    struct Case {
        const wchar_t* commandLine;
        const wchar_t* parameters;
    };
    const Case cases[] = {
        {L"OrvoMain.exe", L"--elevatedCopy"},
        {L"\"C:\\Program Files\\Orvoesports\\OrvoMain.exe\"", L"--elevatedCopy"},
        {L"\"C:\\Program Files\\Orvoesports\\OrvoMain.exe\" --appPath \"D:\\My Games\\Orvo\" --updateUrl http://h/u",
         L"--appPath \"D:\\My Games\\Orvo\" --updateUrl http://h/u --elevatedCopy"},
        {L"C:\\Orvo\\OrvoMain.exe\t--appPath\tC:\\x  ", L"--appPath\tC:\\x --elevatedCopy"},
        // The program's quotes end its name even with more after them.
        {L"\"C:\\a b\\OrvoMain.exe\"--appPath x", L"--appPath x --elevatedCopy"},
        {L"\"C:\\unclosed quote", L"--elevatedCopy"},
        {L"  ", L"--elevatedCopy"},
        {L"", L"--elevatedCopy"},
        {nullptr, L"--elevatedCopy"},
        {L"OrvoMain.exe @args.txt", L"@args.txt --elevatedCopy"},
        {L"\"C:\\游戏\\OrvoMain.exe\" --appPath C:\\游戏", L"--appPath C:\\游戏 --elevatedCopy"},
    };
    for (const Case& c : cases) {
        const std::wstring parameters = ElevatedCopyParameters(c.commandLine);
        EXPECT_TRUE(parameters == c.parameters)
            << Utf8FromWide(c.commandLine ? c.commandLine : L"(null)") << " -> " << Utf8FromWide(parameters.c_str());
        // The copy reads the marker back from its own command line.
        EXPECT_TRUE(ParseLauncherOptions((L"OrvoMain.exe " + parameters).c_str()).elevatedCopy);
    }
}
