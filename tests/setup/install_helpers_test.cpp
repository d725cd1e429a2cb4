// The install wizard's helpers on their own: the space an archive needs,
// read from its header alone; the space of a folder's own volume; and the
// checks a typed folder must pass before anything is written.
#include "DesktopShellLaunch.h"
#include "InstallFolder.h"
#include "InstallSpace.h"
#include "shared/TestFiles.h"

#include "engine/SzArchive.h"
#include "syshelpers/RegistryEntries.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

std::wstring Fixture(const std::wstring& name)
{
    return Cwd() + L"\\install_fixtures\\" + name;
}

TEST(InstallSpace, ArchiveSizesComeFromTheHeader)
{
    struct Case {
        const wchar_t* archive;
        bool opens;
        const wchar_t* sizeFile;  // the expected total, as the fixture script wrote it
    } cases[] = {
        {L"sizes.7z", true, L"sizes.size"},  // folders and an empty file add nothing
        {L"huge.7z", true, L"huge.size"},    // 1 PiB claimed, 5 bytes there: never decoded
        {L"sizes-truncated.7z", false, nullptr},
        {L"garbage.7z", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.archive, c.archive + wcslen(c.archive)));
        const std::string bytes = ReadBytes(Fixture(c.archive));
        ASSERT_FALSE(bytes.empty());
        uint64_t total = 7;
        EXPECT_EQ(c.opens, ReadArchiveUnpackedSize(bytes.data(), bytes.size(), &total));
        if (c.opens) {
            EXPECT_EQ(std::strtoull(ReadBytes(Fixture(c.sizeFile)).c_str(), nullptr, 10), total);
        } else {
            EXPECT_EQ(7u, total) << "a failed read changed the total";
        }
    }
    uint64_t total = 7;
    EXPECT_FALSE(ReadArchiveUnpackedSize(nullptr, 10, &total));
    EXPECT_FALSE(ReadClientArchiveSize(GetModuleHandleW(nullptr), &total)) << "this test carries no archive";
    EXPECT_EQ(7u, total);

    // Whole MiB rounded down, plus 2.
    EXPECT_EQ(2u, RequiredMiB(0));
    EXPECT_EQ(2u, RequiredMiB(1048575));
    EXPECT_EQ(3u, RequiredMiB(1048576));
    EXPECT_EQ((1ull << 30) + 2, RequiredMiB(1ull << 50));
}

TEST(InstallFolder, ClientItemNamesComeFromTheHeader)
{
    struct Case {
        const wchar_t* archive;
        bool opens;
        std::set<std::wstring> names;
    } cases[] = {
        {L"sizes.7z", true, {L"a.txt", L"sub", L"sub/b.bin", L"sub/empty.dat", L"void"}},
        {L"huge.7z", true, {L"OrvoMain.exe"}},  // 1 PiB claimed: never decoded
        {L"sizes-truncated.7z", false, {}},
        {L"garbage.7z", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.archive, c.archive + wcslen(c.archive)));
        const std::string bytes = ReadBytes(Fixture(c.archive));
        ASSERT_FALSE(bytes.empty());
        std::vector<std::wstring> names = {L"untouched"};
        EXPECT_EQ(c.opens, SzArchive::ReadItemNames(bytes.data(), bytes.size(), &names));
        if (c.opens) {
            EXPECT_EQ(c.names, std::set<std::wstring>(names.begin(), names.end()));
            EXPECT_EQ(c.names.size(), names.size());
        } else {
            EXPECT_EQ(std::vector<std::wstring>{L"untouched"}, names);
        }
    }
    EXPECT_TRUE(ReadClientItemNames(GetModuleHandleW(nullptr)).empty()) << "this test carries no archive";
}

TEST(InstallSpace, AvailableSpaceIsTheFolderVolumes)
{
    ULARGE_INTEGER cFree, shmFree;
    ASSERT_TRUE(GetDiskFreeSpaceExW(L"C:\\", &cFree, nullptr, nullptr));
    const uint64_t slack = 512ull << 20;  // other programs write meanwhile
    uint64_t bytes = 0;
    // A folder that does not exist yet, two levels deep, is on its drive's volume.
    ASSERT_TRUE(GetAvailableBytes(L"C:\\not\\there\\yet", &bytes));
    EXPECT_NEAR(static_cast<double>(cFree.QuadPart), static_cast<double>(bytes), static_cast<double>(slack));
    EXPECT_TRUE(GetAvailableBytes(L"C:/windows/", &bytes));

    for (const wchar_t* bad : {L"", L"relative\\folder", L"Q:\\no\\such\\drive"}) {
        bytes = 7;
        EXPECT_FALSE(GetAvailableBytes(bad, &bytes)) << std::string(bad, bad + wcslen(bad));
        EXPECT_EQ(7u, bytes);
    }

    // A folder mounted inside a drive (the host's /dev/shm under Z:) has its own volume's space,
    // not the drive's.
    ULARGE_INTEGER zFree;
    if (!GetDiskFreeSpaceExW(L"Z:\\dev\\shm\\", &shmFree, nullptr, nullptr) ||
        !GetDiskFreeSpaceExW(L"Z:\\", &zFree, nullptr, nullptr) ||
        (shmFree.QuadPart > zFree.QuadPart ? shmFree.QuadPart - zFree.QuadPart : zFree.QuadPart - shmFree.QuadPart) <
            4 * slack)
        GTEST_SKIP() << "no mounted folder of another size here";
    ASSERT_TRUE(GetAvailableBytes(L"Z:\\dev\\shm\\orvo-not-made\\Orvoesports", &bytes));
    EXPECT_NEAR(static_cast<double>(shmFree.QuadPart), static_cast<double>(bytes), static_cast<double>(slack));
}

TEST(InstallFolder, DefaultAndChosenFolders)
{
    wchar_t programs[MAX_PATH] = {};
    ASSERT_TRUE(GetEnvironmentVariableW(L"ProgramFiles", programs, MAX_PATH));
    EXPECT_EQ(std::wstring(programs) + L"\\Orvoesports", DefaultInstallFolder());
    EXPECT_EQ(L"D:\\Games\\Orvoesports", InstallFolderUnder(L"D:\\Games\\\\"));
    EXPECT_EQ(L"D:\\Orvoesports", InstallFolderUnder(L"D:\\"));
}

// The items of the client archive the checks below are given.
const std::vector<std::wstring> kClientItems = {L"OrvoMain.exe", L"OrvoUninstall.exe", L"data/maps/harbour.pak"};

TEST(InstallFolder, OnlyNewEmptyOrEarlierInstallFoldersAreTaken)
{
    const std::wstring root = FreshFolder(L"install-folders");
    const struct {
        const wchar_t* folder;
        std::vector<std::wstring> files;  // "\" between folders; a name ending in "\" is an empty folder
    } trees[] = {
        {L"empty", {}},
        {L"others", {L"photo.jpg"}},
        // What an install and the launcher leave, in other letters.
        {L"earlier",
         {L"orvomain.exe", L"OrvoUninstall.exe", L"Data\\Maps\\harbour.pak", L"data\\maps\\harbour.pak.orvobak",
          L"log\\UpdateLog2025-01-02.txt", L"log\\UpdateLogError2025-01-02.txt", L"updater.txt", L"del.bat",
          L"OrvoMain.exe_20250102101500.orvobak", L"orv3F2A.tmp", L"data\\orv1.tmp"}},
        {L"launcher-only", {L"OrvoMain.exe"}},
        // A folder of the user's files with a file of the launcher's name (the data loss this guards against).
        {L"look-alike", {L"OrvoMain.exe", L"holiday.jpg", L"tax 2024.pdf"}},
        {L"other-file-deeper", {L"OrvoMain.exe", L"data\\maps\\my map.pak"}},
        {L"other-folder", {L"OrvoMain.exe", L"Photos\\"}},
        {L"other-log", {L"OrvoMain.exe", L"log\\diary.txt"}},
        {L"launcher-files-only", {L"updater.txt", L"del.bat", L"log\\UpdateLog2025-01-02.txt"}},
        {L"updater-file-deeper", {L"OrvoMain.exe", L"data\\updater.txt"}},
        {L"registered", {L"data.bin"}},
        // What an install cut in its first file leaves, and a user's look-alike.
        {L"cut", {L"orv1A2F.tmp"}},
        {L"look-alike-tmp", {L"orvnotes.tmp"}},
    };
    for (const auto& tree : trees) {
        const std::wstring folder = root + L"\\" + tree.folder;
        CreateDirectoryW(folder.c_str(), nullptr);
        for (const std::wstring& file : tree.files) {
            for (size_t at = file.find(L'\\'); at != std::wstring::npos; at = file.find(L'\\', at + 1))
                CreateDirectoryW((folder + L"\\" + file.substr(0, at)).c_str(), nullptr);
            if (file.back() != L'\\') {
                ASSERT_TRUE(WriteBytes(folder + L"\\" + file, "MZ!!"));
            }
        }
    }
    ASSERT_TRUE(WriteBytes(root + L"\\a-file", "x"));
    UninstallInfo info;
    info.uninstallerPath = root + L"/registered/OrvoUninstall.exe";
    ASSERT_EQ(ERROR_SUCCESS, WriteUninstallKey(info));

    struct Case {
        std::wstring folder;
        FolderCheck result;
        bool created;
    } cases[] = {
        {root + L"\\new", FolderCheck::kReady, true},
        {root + L"\\empty", FolderCheck::kReady, false},
        {root + L"\\earlier", FolderCheck::kReady, false},
        {root + L"\\launcher-only", FolderCheck::kReady, false},
        {root + L"\\REGISTERED\\", FolderCheck::kReady, false},  // named as registered, in other letters
        {root + L"\\others", FolderCheck::kHoldsOtherFiles, false},
        {root + L"\\look-alike", FolderCheck::kHoldsOtherFiles, false},
        {root + L"\\other-file-deeper", FolderCheck::kHoldsOtherFiles, false},
        {root + L"\\other-folder", FolderCheck::kHoldsOtherFiles, false},
        {root + L"\\other-log", FolderCheck::kHoldsOtherFiles, false},
        {root + L"\\launcher-files-only", FolderCheck::kHoldsOtherFiles, false},
        {root + L"\\updater-file-deeper", FolderCheck::kHoldsOtherFiles, false},
        {root + L"\\cut", FolderCheck::kReady, false},
        {root + L"\\look-alike-tmp", FolderCheck::kHoldsOtherFiles, false},
        {root + L"\\missing\\Orvoesports", FolderCheck::kCannotCreate, false},
        {root + L"\\a-file", FolderCheck::kCannotCreate, false},
        {L"relative\\Orvoesports", FolderCheck::kCannotCreate, false},
        {L"", FolderCheck::kCannotCreate, false},
        {L"C:\\", FolderCheck::kProtected, false},
        {L"C:\\windows", FolderCheck::kProtected, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folder.begin(), c.folder.end()));
        bool created = !c.created;
        std::wstring full = L"unchanged";
        EXPECT_EQ(c.result, PrepareInstallFolder(c.folder, kClientItems, &created, &full));
        EXPECT_EQ(c.created, created);
        if (c.result == FolderCheck::kReady) {
            EXPECT_EQ(GetFileAttributesW(full.c_str()) & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
            EXPECT_NE(L'\\', full.back());
        } else {
            EXPECT_EQ(L"unchanged", full);
        }
    }
    // A folder typed with a short name in its path is registered by its
    // full name: short names may be stripped from a volume later.
    wchar_t shortRoot[MAX_PATH] = {};
    ASSERT_NE(0u, GetShortPathNameW(root.c_str(), shortRoot, MAX_PATH));
    ASSERT_NE(root, shortRoot);
    bool created = false;
    std::wstring full;
    EXPECT_EQ(FolderCheck::kReady,
              PrepareInstallFolder(std::wstring(shortRoot) + L"\\by-short-name", kClientItems, &created, &full));
    EXPECT_TRUE(created);
    EXPECT_EQ(root + L"\\by-short-name", full);

    EXPECT_FALSE(Exists(root + L"\\missing")) << "a missing parent was made";
    EXPECT_EQ("MZ!!", ReadBytes(root + L"\\others\\photo.jpg"));
    EXPECT_TRUE(IsEarlierInstall(root + L"\\earlier", kClientItems));
    EXPECT_FALSE(IsEarlierInstall(root + L"\\earlier", {}))
        << "without the archive's names only the registration counts";
    EXPECT_FALSE(IsEarlierInstall(root + L"\\look-alike", kClientItems));
    EXPECT_FALSE(IsEarlierInstall(root + L"\\empty", kClientItems));
    EXPECT_EQ(ERROR_SUCCESS, DeleteUninstallKey());
    EXPECT_FALSE(IsEarlierInstall(root + L"\\registered", kClientItems));
}

// What the launch marker in folder wrote (UTF-16), waited for up to 30 s.
std::wstring MarkerRecord(const std::wstring& folder, const wchar_t* name)
{
    const std::wstring path = folder + L"\\" + name;
    for (int i = 0; i < 300 && !Exists(folder + L"\\launched.txt"); ++i) Sleep(100);
    const std::string bytes = ReadBytes(path);
    return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
}

TEST(DesktopShellLaunch, RunNowGoesThroughTheUsersShellElseStartsItself)
{
    // Wine's desktop shell offers the road: the launcher is then its child,
    // with the rights of the user the shell runs for. Where no shell can be
    // asked, the setup starts it itself, as before.
    wchar_t self[MAX_PATH] = {};
    ASSERT_NE(0u, GetModuleFileNameW(nullptr, self, MAX_PATH));
    const std::wstring selfName = std::wstring(self).substr(std::wstring(self).find_last_of(L'\\') + 1);
    struct Case {
        const char* what;
        ShellStart shell;
        bool program;  // the program is there
        LaunchRoad road;
        std::wstring starter;
    };
    const Case cases[] = {
        {"the desktop shell", StartThroughDesktopShell, true, LaunchRoad::Shell, L"explorer.exe"},
        {"no shell to ask", [](const std::wstring&, const std::wstring&) { return E_FAIL; }, true, LaunchRoad::Direct,
         selfName},
        {"no program to start", [](const std::wstring&, const std::wstring&) { return E_FAIL; }, false,
         LaunchRoad::Failed, L""},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::wstring folder = Cwd() + L"\\launch_road_" + std::to_wstring(++n);
        CreateDirectoryW(folder.c_str(), nullptr);
        DeleteFileW((folder + L"\\launched.txt").c_str());
        DeleteFileW((folder + L"\\launched_by.txt").c_str());
        const std::wstring exe = folder + L"\\OrvoMain.exe";
        DeleteFileW(exe.c_str());
        if (c.program) {
            ASSERT_TRUE(CopyFileW(L"orvo_launch_marker.exe", exe.c_str(), FALSE)) << c.what;
        }
        EXPECT_EQ(int(StartAsDesktopUser(exe, folder, c.shell)), int(c.road)) << c.what;
        if (!c.program) continue;
        EXPECT_EQ(folder, MarkerRecord(folder, L"launched.txt")) << c.what;
        EXPECT_EQ(0, _wcsicmp(c.starter.c_str(), MarkerRecord(folder, L"launched_by.txt").c_str())) << c.what;
    }
}

}  // namespace
