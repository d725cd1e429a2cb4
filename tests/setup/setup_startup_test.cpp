// The start-up's decisions without windows: the language and translation it
// starts with, and which folder an uninstall may empty.
#include "CQueryDlg.h"
#include "SetupNamedIds.h"
#include "SetupStartup.h"
#include "UninstallFolder.h"

#include "syshelpers/RegistryEntries.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

namespace {

// Keeps only the low byte of each wide character, so non-ASCII text prints garbled; it only labels
// failure messages.
std::string Narrow(const std::wstring& w)
{
    return std::string(w.begin(), w.end());
}

// Asks the shell for the folder's current path; if the call fails, the zeroed buffer yields an
// empty string.
std::wstring Special(int csidl)
{
    wchar_t buf[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buf);
    return buf;
}

TEST(SetupStartup, TranslationByLanguage)
{
    // Only the two languages paired with lang_cn map to it; every other language, 0 included,
    // falls back to lang_en. Index 0 picks the Chinese translation and index 1 the English one.
    const struct {
        LCID language;
        const wchar_t* translation;
    } cases[] = {{2052, L"lang_cn"}, {1028, L"lang_cn"}, {1033, L"lang_en"},
                 {1041, L"lang_en"}, {3076, L"lang_en"}, {0, L"lang_en"}};
    for (const auto& c : cases) EXPECT_STREQ(c.translation, TranslationFor(c.language)) << c.language;
    EXPECT_STREQ(L"lang_cn", TranslationForIndex(0));
    EXPECT_STREQ(L"lang_en", TranslationForIndex(1));
}

TEST(SetupStartup, UninstallerLanguageFollowsTheStoredIndex)
{
    // Clears any registration left by an earlier run, so the first check really sees none; it is
    // deleted again at the end for the tests that follow.
    DeleteUninstallKey();
    EXPECT_EQ(2052u, StartupLanguage(false)) << "no registration: Chinese";
    // Each pass overwrites the same key, so the second pass checks that a changed index is read
    // anew: index 0 gives 2052, index 1 gives 1033.
    for (DWORD index : {0u, 1u}) {
        UninstallInfo info;
        info.uninstallerPath = L"C:\\Orvo\\OrvoUninstall.exe";
        info.languageIndex = index;
        ASSERT_EQ(ERROR_SUCCESS, WriteUninstallKey(info));
        EXPECT_EQ(index ? 1033u : 2052u, StartupLanguage(false));
    }
    // With true, the stored index 1 from the last pass is ignored and the system default wins.
    EXPECT_EQ(GetSystemDefaultLCID(), StartupLanguage(true));
    DeleteUninstallKey();
}

// Stopping "another setup" stops the setup and the uninstaller, by their
// image names or a browser's renamed download of them, and nothing else.
TEST(SetupStartup, SetupProgramsAreToldByTheirWholeName)
{
    // A match ignores case and allows one optional " (n)" or "(n)" before ".exe", n being digits
    // only. So "OrvoSetup (1).exe" counts, while "OrvoSetup1.exe", a doubled space, empty or
    // non-digit parentheses, two suffixes, a prefix or another extension do not.
    const struct {
        const wchar_t* name;
        bool setup;
    } cases[] = {
        {L"OrvoSetup.exe", true},          {L"OrvoUninstall.exe", true},
        {L"orvosetup.EXE", true},          {L"ORVOUNINSTALL.exe", true},
        {L"OrvoSetup (1).exe", true},      {L"OrvoSetup(2).exe", true},
        {L"OrvoUninstall (12).exe", true}, {L"NotOrvoSetupNotes.exe", false},
        {L"OrvoSetupNotes.exe", false},    {L"MyOrvoSetup.exe", false},
        {L"OrvoSetup.exe.bak", false},     {L"OrvoSetup", false},
        {L"OrvoSetup.com", false},         {L"OrvoSetup1.exe", false},
        {L"OrvoSetup ().exe", false},      {L"OrvoSetup (x).exe", false},
        {L"OrvoSetup  (1).exe", false},    {L"OrvoSetup (1) .exe", false},
        {L"OrvoSetup (1)(2).exe", false},  {L"OrvoSetup (1.exe", false},
        {L"OrvoMain.exe", false},          {L"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.setup, IsSetupProgramName(c.name)) << Narrow(c.name);
}

TEST(SetupStartup, NamedIdsAreSortedAndUnique)
{
    // Strict ascending order also rules out duplicate names. The EXPECT_EQ compares pointers, so
    // both tables must point at the very same strings; the inner loop checks values pairwise.
    for (int i = 1; i < kNamedIdCount; ++i) {
        EXPECT_LT(wcscmp(kNamedIdTable[i - 1].name, kNamedIdTable[i].name), 0) << Narrow(kNamedIdTable[i].name);
        EXPECT_EQ(kNamedIdTable[i].name, kElementNames[i]);
        for (int j = 0; j < i; ++j) EXPECT_NE(kNamedIdTable[i].value, kNamedIdTable[j].value);
    }
}

TEST(QueryDialog, ArgumentsFillTheTranslatedMessage)
{
    const std::vector<std::wstring> two = {L"3", L"data\\maps.pak"};
    // Fill replaces %1..%n by position in one pass, so substituted text such as "%2" is not
    // expanded again. %0, numbers past the argument count and a lone % stay literal.
    const struct {
        const wchar_t* message;
        std::vector<std::wstring> arguments;
        const wchar_t* shown;
    } cases[] = {
        {L"%1 file(s), e.g. \"%2\".", two, L"3 file(s), e.g. \"data\\maps.pak\"."},
        {L"%2%1%2", two, L"data\\maps.pak3data\\maps.pak"},
        {L"有 %1 个文件", two, L"有 3 个文件"},
        {L"%3 and %0 have no argument", two, L"%3 and %0 have no argument"},
        {L"100% done, %", two, L"100% done, %"},
        {L"%1 is %1", {L"%2"}, L"%2 is %2"},  // an argument is not read again
        {L"no arguments: %1", {}, L"no arguments: %1"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.shown, CQueryDlg::Fill(c.message, c.arguments)) << Narrow(c.message);
}

TEST(UninstallFolder, OnlyItsOwnRegisteredFolder)
{
    const std::wstring games = L"C:\\Games\\Orvoesports";
    // Both folders are created so the registered spellings name a folder that exists on disk.
    CreateDirectoryW(L"C:\\Games", nullptr);
    CreateDirectoryW(games.c_str(), nullptr);
    const std::wstring desktop = Special(CSIDL_DESKTOPDIRECTORY);
    // Only a registered path naming the same folder as own is returned, after case, trailing
    // separator, forward slashes and ".." are evened out; for example "c:\games\ORVOESPORTS\"
    // gives games. A parent or child folder, an empty or relative path, a drive root and the shell
    // folders all give an empty result.
    const struct {
        std::wstring own, registered, expected;
    } cases[] = {
        {games, games, games},
        {games, L"c:\\games\\ORVOESPORTS\\", games},
        {games, L"C:/Games/Orvoesports", games},
        {games, L"C:\\Games\\x\\..\\Orvoesports", games},
        {games, L"C:\\Games", L""},
        {L"C:\\Games", games, L""},
        {games, L"", L""},
        {L"", games, L""},
        {games, L"Games\\Orvoesports", L""},
        {L"C:\\", L"C:\\", L""},
        {L"C:", L"C:", L""},
        {desktop, desktop, L""},
        {Special(CSIDL_PROGRAM_FILES), Special(CSIDL_PROGRAM_FILES), L""},
        {Special(CSIDL_WINDOWS), Special(CSIDL_WINDOWS), L""},
        {Special(CSIDL_PROFILE), Special(CSIDL_PROFILE), L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, UninstallFolderFor(c.own, c.registered))
            << Narrow(c.own) << " | " << Narrow(c.registered);
}

}  // namespace
