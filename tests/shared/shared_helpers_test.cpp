// System helpers against the Wine prefix: registry values read back, shell
// links read back, real processes and real batch files run by cmd.
#include "syshelpers/BatchFiles.h"
#include "syshelpers/FolderRights.h"
#include "syshelpers/Processes.h"
#include "syshelpers/ProfileFolders.h"
#include "syshelpers/RegistryEntries.h"
#include "syshelpers/SafePaths.h"
#include "syshelpers/Shortcuts.h"

#include "shared/TestFiles.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <knownfolders.h>
#include <sddl.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

namespace {

std::string Narrow(const std::wstring& w)
{
    return std::string(w.begin(), w.end());
}

bool RunningUnderWine()
{
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

std::wstring Special(int csidl)
{
    wchar_t buf[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buf);
    return buf;
}

// ---- path checks ----

TEST(SafePaths, ProtectedFoldersAreRecognised)
{
    const std::wstring profile = Special(CSIDL_PROFILE);
    const std::wstring users = profile.substr(0, profile.rfind(L'\\'));
    struct Case {
        std::wstring path;
        bool protectedFolder;
    } cases[] = {
        {L"", true},
        {L"relative\\folder", true},
        {L"C:", true},
        {L"C:\\", true},
        {L"c:/", true},
        {L"D:\\", true},
        {L"Q:\\", true},
        {L"C:\\windows\\..", true},
        {L"\\\\server\\share", true},
        {L"\\\\server\\share\\", true},
        {L"\\\\?\\C:\\Games\\Orvo", true},
        {L"\\\\.\\C:\\Games\\Orvo", true},
        {Special(CSIDL_WINDOWS), true},
        {Special(CSIDL_SYSTEM), true},
        {Special(CSIDL_PROGRAM_FILES), true},
        {Special(CSIDL_PROGRAM_FILES) + L"\\", true},
        {Special(CSIDL_PROFILE), true},
        {users, true},
        {Special(CSIDL_DESKTOPDIRECTORY), true},
        {Special(CSIDL_COMMON_DESKTOPDIRECTORY), true},
        {Special(CSIDL_PERSONAL), true},
        {Special(CSIDL_COMMON_PROGRAMS), true},
        {Special(CSIDL_APPDATA), true},
        {Special(CSIDL_PROGRAM_FILES) + L"\\Orvo", false},
        {L"C:\\Games\\Orvo esports", false},
        {L"D:\\Orvo", false},
        {Cwd(), false},
        // Links are judged by what they lead to (made by the fixture step).
        {Cwd() + L"\\fixtures\\link-to-root", true},
        {Cwd() + L"\\fixtures\\link-to-root\\", true},
        {Cwd() + L"\\fixtures\\clean-link\\sub\\link", false},
        {Cwd() + L"\\fixtures\\link-to-root\\not-there\\Orvo", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.protectedFolder, IsProtectedFolder(c.path)) << Narrow(c.path);
}

// A folder of the user's files typed as the install folder would be
// emptied by the uninstaller: each is protected like Documents, while a
// folder of its own inside any of them is not.
TEST(SafePaths, TheShellsKnownFoldersAreProtected)
{
    const struct {
        const char* name;
        const KNOWNFOLDERID* id;
        bool definedHere;  // Wine defines it; Windows defines some more only once used
    } folders[] = {
        {"Downloads", &FOLDERID_Downloads, true},
        {"Saved Games", &FOLDERID_SavedGames, true},
        {"Music", &FOLDERID_Music, true},
        {"Pictures", &FOLDERID_Pictures, true},
        {"Videos", &FOLDERID_Videos, true},
        {"Favorites", &FOLDERID_Favorites, true},
        {"Links", &FOLDERID_Links, true},
        {"Contacts", &FOLDERID_Contacts, true},
        {"Searches", &FOLDERID_SavedSearches, true},
        {"Public", &FOLDERID_Public, true},
        {"Public Downloads", &FOLDERID_PublicDownloads, true},
        {"Public Music", &FOLDERID_PublicMusic, true},
        {"Public Pictures", &FOLDERID_PublicPictures, true},
        {"Public Videos", &FOLDERID_PublicVideos, true},
        {"Users", &FOLDERID_UserProfiles, true},
        {"ProgramData", &FOLDERID_ProgramData, true},
        {"LocalLow", &FOLDERID_LocalAppDataLow, true},
        {"OneDrive", &FOLDERID_SkyDrive, false},
        {"Camera Roll", &FOLDERID_CameraRoll, false},
        {"Screenshots", &FOLDERID_Screenshots, false},
        {"3D Objects", &FOLDERID_Objects3D, false},
    };
    for (const auto& f : folders) {
        SCOPED_TRACE(f.name);
        const std::wstring path = KnownFolder(*f.id);
        if (path.empty()) {
            EXPECT_FALSE(f.definedHere && RunningUnderWine()) << "the system no longer defines it";
            continue;
        }
        EXPECT_TRUE(IsProtectedFolder(path)) << Narrow(path);
        EXPECT_TRUE(IsProtectedFolder(path + L"\\")) << Narrow(path);
        EXPECT_FALSE(IsProtectedFolder(path + L"\\Orvoesports")) << Narrow(path);
    }
    // OneDrive's folder, where the system names it only in the environment.
    const std::wstring oneDrive = FreshFolder(L"OneDrive");
    EXPECT_FALSE(IsProtectedFolder(oneDrive));
    for (const wchar_t* variable : {L"OneDrive", L"OneDriveConsumer", L"OneDriveCommercial"}) {
        ASSERT_TRUE(SetEnvironmentVariableW(variable, oneDrive.c_str()));
        EXPECT_TRUE(IsProtectedFolder(oneDrive)) << Narrow(variable);
        EXPECT_FALSE(IsProtectedFolder(oneDrive + L"\\Orvoesports")) << Narrow(variable);
        SetEnvironmentVariableW(variable, nullptr);
    }
}

// A key of the test's own, removed with what it holds when the object goes.
class ScratchKey {
public:
    ScratchKey(HKEY root, const std::wstring& path) : root_(root), path_(path)
    {
        RegDeleteTreeW(root_, path_.c_str());
        RegCreateKeyExW(root_, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key_.Receive(), nullptr);
    }
    ~ScratchKey()
    {
        key_.Close();
        RegDeleteTreeW(root_, path_.c_str());
    }
    HKEY Get() const { return key_.Get(); }
    // Sets a value of the key (subkey empty) or of a subkey, made when missing.
    bool Set(const std::wstring& subkey, const wchar_t* name, DWORD type, const std::string& bytes)
    {
        WUI::RegKey sub;
        if (RegCreateKeyExW(key_.Get(), subkey.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, sub.Receive(),
                            nullptr) != ERROR_SUCCESS)
            return false;
        return RegSetValueExW(sub.Get(), name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                              static_cast<DWORD>(bytes.size())) == ERROR_SUCCESS;
    }

private:
    HKEY root_;
    std::wstring path_;
    WUI::RegKey key_;
};

// The bytes of a text value: its characters, and its NUL when terminated.
std::string TextBytes(const std::wstring& text, bool terminated = true)
{
    return std::string(reinterpret_cast<const char*>(text.c_str()), (text.size() + (terminated ? 1 : 0)) * 2);
}

// The profile list is data any administrator's tool may have written: only
// text values of the names that hold profiles are taken, each bounded,
// before and after its variables are expanded.
TEST(ProfileFolders, TheListsProfilesAreReadAndMalformedValuesPassedOver)
{
    ScratchKey list(HKEY_CURRENT_USER, L"Software\\OrvoTests\\ProfileList");
    ASSERT_NE(nullptr, list.Get());
    ASSERT_TRUE(SetEnvironmentVariableW(L"ORVO_PROFILES", L"C:\\Profiles"));
    ASSERT_TRUE(SetEnvironmentVariableW(L"ORVO_LONG", std::wstring(kMaxProfilePath / 2 + 1, L'x').c_str()));
    const DWORD one = 1;
    const struct Case {
        const wchar_t* subkey;  // empty: a value of the list's own key
        const wchar_t* name;
        DWORD type;
        std::string bytes;
        const wchar_t* read;  // what is read from it; null: passed over
    } cases[] = {
        {L"", L"ProfilesDirectory", REG_EXPAND_SZ, TextBytes(L"%ORVO_PROFILES%"), L"C:\\Profiles"},
        {L"", L"Public", REG_SZ, TextBytes(L"C:\\Profiles\\Public"), L"C:\\Profiles\\Public"},
        {L"", L"Default", REG_EXPAND_SZ, TextBytes(L"%ORVO_PROFILES%\\Default"), L"C:\\Profiles\\Default"},
        {L"", L"ProgramData", REG_SZ, TextBytes(L"C:\\ProgramData"), nullptr},
        {L"S-1-5-21-1-2-3-1001", L"ProfileImagePath", REG_EXPAND_SZ, TextBytes(L"%ORVO_PROFILES%\\kim"),
         L"C:\\Profiles\\kim"},
        {L"S-1-5-21-1-2-3-1002", L"ProfileImagePath", REG_SZ, TextBytes(L"C:\\Profiles\\lee"), L"C:\\Profiles\\lee"},
        {L"S-1-5-21-1-2-3-1003.bak", L"ProfileImagePath", REG_EXPAND_SZ, TextBytes(L"C:\\Profiles\\kim.bak"),
         L"C:\\Profiles\\kim.bak"},
        {L"S-1-5-21-1-2-3-1004", L"ProfileImagePath", REG_SZ, TextBytes(L"C:\\Profiles\\odd", false),
         L"C:\\Profiles\\odd"},
        // Malformed: passed over, none of them read past its end.
        {L"S-1-5-21-1-2-3-2001", L"ProfileImagePath", REG_DWORD, std::string(reinterpret_cast<const char*>(&one), 4),
         nullptr},
        {L"S-1-5-21-1-2-3-2002", L"ProfileImagePath", REG_BINARY, TextBytes(L"C:\\bin"), nullptr},
        {L"S-1-5-21-1-2-3-2003", L"ProfileImagePath", REG_MULTI_SZ, TextBytes(L"C:\\multi") + std::string(2, '\0'),
         nullptr},
        {L"S-1-5-21-1-2-3-2004", L"ProfileImagePath", REG_SZ, TextBytes(L""), nullptr},
        {L"S-1-5-21-1-2-3-2005", L"ProfileImagePath", REG_SZ, TextBytes(L"C:\\Profiles\\half").substr(0, 9), nullptr},
        {L"S-1-5-21-1-2-3-2006", L"ProfileImagePath", REG_SZ, TextBytes(L"C:\\" + std::wstring(kMaxProfilePath, L'y')),
         nullptr},
        {L"S-1-5-21-1-2-3-2007", L"ProfileImagePath", REG_EXPAND_SZ, TextBytes(L"C:\\%ORVO_LONG%%ORVO_LONG%"), nullptr},
        {L"S-1-5-21-1-2-3-2008", L"Flags", REG_DWORD, std::string(reinterpret_cast<const char*>(&one), 4), nullptr},
    };
    std::vector<std::wstring> expected;
    for (const Case& c : cases) {
        ASSERT_TRUE(list.Set(c.subkey, c.name, c.type, c.bytes)) << Narrow(c.subkey) << " " << Narrow(c.name);
        if (c.read) expected.push_back(c.read);
    }
    std::vector<std::wstring> read = ReadProfileFolders(list.Get());
    std::sort(read.begin(), read.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, read);
    EXPECT_TRUE(ReadProfileFolders(nullptr).empty());
    SetEnvironmentVariableW(L"ORVO_PROFILES", nullptr);
    SetEnvironmentVariableW(L"ORVO_LONG", nullptr);
}

// A machine may list more profiles than anyone reads through: the reading
// stops at its bound.
TEST(ProfileFolders, AtMostTheBoundOfProfilesIsRead)
{
    ScratchKey list(HKEY_CURRENT_USER, L"Software\\OrvoTests\\ManyProfiles");
    ASSERT_NE(nullptr, list.Get());
    for (DWORD i = 0; i <= kMaxProfiles; ++i)
        ASSERT_TRUE(list.Set(L"S-1-5-21-9-" + std::to_wstring(i), L"ProfileImagePath", REG_SZ,
                             TextBytes(L"C:\\Profiles\\u" + std::to_wstring(i))));
    EXPECT_EQ(static_cast<size_t>(kMaxProfiles), ReadProfileFolders(list.Get()).size());
}

// Another user's profile, which the shell does not name to this user, is
// protected as this user's own is: every profile the system's list names,
// and the folders the list itself names for profiles. A folder of its own
// inside one is not. (The entries are written in this prefix's registry and
// removed after.)
TEST(SafePaths, EveryProfileTheSystemListsIsProtected)
{
    const wchar_t kList[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";
    const std::wstring other = L"C:\\orvo-test-profiles\\kim";
    const std::wstring defaults = L"C:\\orvo-test-profiles\\Default User";
    EXPECT_FALSE(IsProtectedFolder(other));
    {
        ScratchKey entry(HKEY_LOCAL_MACHINE, std::wstring(kList) + L"\\S-1-5-21-7-7-7-4242");
        ASSERT_TRUE(
            entry.Set(L"", L"ProfileImagePath", REG_EXPAND_SZ, TextBytes(L"%SystemDrive%\\orvo-test-profiles\\kim")));
        WUI::RegKey key;
        ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, kList, 0, KEY_SET_VALUE, key.Receive()));
        const std::string bytes = TextBytes(defaults);
        ASSERT_EQ(ERROR_SUCCESS,
                  RegSetValueExW(key.Get(), L"Default", 0, REG_SZ, reinterpret_cast<const BYTE*>(bytes.data()),
                                 static_cast<DWORD>(bytes.size())));
        EXPECT_TRUE(IsProtectedFolder(other));
        EXPECT_TRUE(IsProtectedFolder(L"c:/ORVO-TEST-PROFILES/kim/"));
        EXPECT_TRUE(IsProtectedFolder(L"C:\\orvo-test-profiles"));
        EXPECT_TRUE(IsProtectedFolder(defaults));
        EXPECT_FALSE(IsProtectedFolder(other + L"\\Games\\Orvoesports"));
        EXPECT_FALSE(IsProtectedFolder(L"C:\\orvo-test-profiles\\kim2"));
        RegDeleteValueW(key.Get(), L"Default");
    }
    EXPECT_FALSE(IsProtectedFolder(other)) << "the entry was not removed";
}

// A 32-bit program on 64-bit Windows is told the 32-bit Program Files for
// both of its ids; the native one, its Common Files and both system folders
// must stay protected all the same. CTest runs this in a 64-bit prefix too
// (with ORVO_EXPECT_WOW64 set), where these paths are the native ones.
TEST(SafePaths, NativeFoldersOf64BitWindowsAreProtected)
{
    BOOL wow64 = FALSE;
    ASSERT_TRUE(IsWow64Process(GetCurrentProcess(), &wow64));
    wchar_t expect[8] = {};
    if (GetEnvironmentVariableW(L"ORVO_EXPECT_WOW64", expect, 8)) {
        ASSERT_TRUE(wow64) << "this run is meant for a 64-bit prefix";
    }
    struct Case {
        std::wstring path;
        bool protectedFolder;
    } cases[] = {
        {L"C:\\Program Files", true},
        {L"c:\\program files\\", true},
        {L"C:\\Program Files\\Common Files", true},
        {L"C:\\windows\\system32", true},
        {L"C:\\Program Files\\Orvoesports", false},
        {L"C:\\Program Files\\Common Files\\Orvo", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.protectedFolder, IsProtectedFolder(c.path)) << Narrow(c.path);
    if (wow64) {
        for (const wchar_t* path :
             {L"C:\\Program Files (x86)", L"C:\\Program Files (x86)\\Common Files", L"C:\\windows\\syswow64"})
            EXPECT_TRUE(IsProtectedFolder(path)) << Narrow(path);
        EXPECT_FALSE(IsProtectedFolder(L"C:\\Program Files (x86)\\Orvoesports"));
    }
}

TEST(SafePaths, PlainNamesAndModuleFolder)
{
    struct Case {
        const wchar_t* name;
        bool plain;
    } cases[] = {{L"Orvoesports", true},
                 {L"Orvo\u5bf9\u6218\u5e73\u53f0", true},
                 {L"", false},
                 {L".", false},
                 {L"..", false},
                 {L"a\\b", false},
                 {L"a/b", false},
                 {L"C:x", false},
                 // Wildcards would make a shell deletion take every match.
                 {L"*", false},
                 {L"?", false},
                 {L"Orvo*", false},
                 {L"<a>", false},
                 {L"a|b", false},
                 {L"a\"b", false},
                 {L"a\tb", false}};
    for (const Case& c : cases) EXPECT_EQ(c.plain, IsPlainName(c.name)) << Narrow(c.name);
    EXPECT_EQ(0, _wcsicmp(NormalizeFolder(Cwd()).c_str(), GetModuleFolder(nullptr).c_str()));
}

TEST(SafePaths, FileNamePartIsTheTextAfterTheLastSeparator)
{
    struct Case {
        const wchar_t* path;
        const wchar_t* name;
    } cases[] = {
        {L"C:\\Games\\Orvo\\OrvoUninstall.exe", L"OrvoUninstall.exe"},
        {L"bin/a.dll", L"a.dll"},
        // Whichever separator comes last, so a folder joined to an archive
        // name still gives the file's own name.
        {L"C:\\Orvo\\bin/a.dll", L"a.dll"},
        {L"C:/Orvo/bin\\a.dll", L"a.dll"},
        {L"readme.txt", L"readme.txt"},
        {L"C:\\Games\\", L""},
        {L"bin/", L""},
        {L"\\", L""},
        {L"", L""},
        {nullptr, L""},
        {L"\\\\server\\share\\\u5ba2\u6237\u7aef.ini", L"\u5ba2\u6237\u7aef.ini"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::wstring(c.name), GetFileNamePart(c.path)) << (c.path ? Narrow(c.path) : "(null)");
}

// ---- folder rights ----

// The elevated uninstaller and launcher run from the install folder: only
// the system and administrators may change it, whatever its parent allows,
// and what lies inside holds what it inherits from it alone. Wine keeps no
// access list on disk, so the lists are checked as built.
TEST(FolderRights, OnlyTheSystemAndAdministratorsMayChangeTheInstallFolder)
{
    const struct {
        RightsOf what;
        const wchar_t* sddl;
    } cases[] = {
        // Owner Administrators; a list of its own (P), not its parent's;
        // SYSTEM and Administrators full control, Users read and execute,
        // each passed on to files (OI) and folders (CI).
        {RightsOf::kInstallFolder, L"O:BAD:PAI(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)"},
        // The same entries, inherited (ID) and nothing else; a folder passes them on.
        {RightsOf::kFolderInside, L"O:BAD:AI(A;OICIID;FA;;;SY)(A;OICIID;FA;;;BA)(A;OICIID;0x1200a9;;;BU)"},
        {RightsOf::kFileInside, L"O:BAD:AI(A;ID;FA;;;SY)(A;ID;FA;;;BA)(A;ID;0x1200a9;;;BU)"},
    };
    for (const auto& c : cases) {
        WUI::LocalMemory<void> security = InstallFolderSecurity(c.what);
        ASSERT_NE(nullptr, security.Get());
        ASSERT_TRUE(IsValidSecurityDescriptor(security.Get()));
        wchar_t* text = nullptr;
        ASSERT_TRUE(ConvertSecurityDescriptorToStringSecurityDescriptorW(
            security.Get(), SDDL_REVISION_1, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &text, nullptr));
        const std::wstring sddl = text;
        LocalFree(text);
        EXPECT_EQ(c.sddl, sddl) << Narrow(sddl);
    }
}

// An earlier install (or a user) may have left files with entries and an
// owner of their own: each is reset, folders and all they hold, but a link
// is changed itself, never followed. The fixture's link leads to a folder
// holding an entry the system cannot open (a Unix socket), as does a
// folder of the second install: only the walk into the latter meets it.
TEST(FolderRights, ProtectingResetsEverythingInsideButNeverFollowsALink)
{
    const std::wstring fixtures = Cwd() + L"\\fixtures\\";
    EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), ProtectInstallFolder(fixtures + L"rights-earlier"));
    EXPECT_NE(static_cast<DWORD>(ERROR_SUCCESS), ProtectInstallFolder(fixtures + L"rights-unopenable"))
        << "an entry inside that cannot be reset was passed over";
    const std::wstring fresh = FreshFolder(L"rights");
    EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), ProtectInstallFolder(fresh));
    EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), ProtectInstallFolder(fresh + L"\\not-there"));
}

// ---- registry ----

struct RegValue {
    DWORD type = 0;
    std::string bytes;
    bool found = false;
};

RegValue ReadValue(HKEY root, const std::wstring& key, const wchar_t* name)
{
    RegValue v;
    HKEY h;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return v;
    DWORD size = 0;
    if (RegQueryValueExW(h, name, nullptr, &v.type, nullptr, &size) == ERROR_SUCCESS) {
        v.bytes.resize(size);
        v.found =
            RegQueryValueExW(h, name, nullptr, &v.type, reinterpret_cast<BYTE*>(&v.bytes[0]), &size) == ERROR_SUCCESS;
    }
    RegCloseKey(h);
    return v;
}

// A text value as stored: its characters and the terminating NUL.
std::string Utf16Bytes(const std::wstring& text)
{
    return std::string(reinterpret_cast<const char*>(text.c_str()), (text.size() + 1) * 2);
}

std::string DwordBytes(DWORD value)
{
    return std::string(reinterpret_cast<const char*>(&value), 4);
}

TEST(Registry, AutoRunValueIsSetAndRemoved)
{
    const std::wstring target = L"C:\\Games\\Orvo esports\\OrvoMain.exe";
    ASSERT_TRUE(SetAutoRun(target));
    RegValue v = ReadValue(HKEY_CURRENT_USER, kRunKeyPath, L"Orvoesports");
    ASSERT_TRUE(v.found);
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), v.type);
    // Quoted: unquoted, the logon would first try to run "C:\Games\Orvo.exe".
    EXPECT_EQ(Utf16Bytes(L"\"" + target + L"\""), v.bytes);
    EXPECT_TRUE(RemoveAutoRun());
    EXPECT_FALSE(ReadValue(HKEY_CURRENT_USER, kRunKeyPath, L"Orvoesports").found);
    // Already gone: deleting fails.
    EXPECT_FALSE(RemoveAutoRun());
}

TEST(Registry, UninstallKeyHoldsItsValuesAndReadsBack)
{
    UninstallInfo info;
    info.displayName = L"Orvo\u5bf9\u6218\u5e73\u53f0";
    info.uninstallerPath = L"C:\\Games\\Orvo esports\\OrvoUninstall.exe";
    info.iconPath = L"C:\\Games\\Orvo esports\\OrvoMain.exe";
    info.publisher = L"Orvo";
    info.estimatedSizeKb = 12345;
    info.languageIndex = 1;
    ASSERT_EQ(ERROR_SUCCESS, WriteUninstallKey(info));
    const std::wstring key = std::wstring(kUninstallKeyPath) + L"\\" + kUninstallSubkey;
    struct Expected {
        const wchar_t* name;
        DWORD type;
        std::string bytes;
    } values[] = {
        {L"UninstallString", REG_SZ, Utf16Bytes(L"\"" + info.uninstallerPath + L"\"")},
        {L"DisplayIcon", REG_SZ, Utf16Bytes(info.iconPath)},
        {L"IsClientApp", REG_SZ, Utf16Bytes(L"1")},
        {L"DisplayName", REG_SZ, Utf16Bytes(info.displayName)},
        {L"DisplayVersion", REG_SZ, Utf16Bytes(L"3.0.0.462")},
        {L"Publisher", REG_SZ, Utf16Bytes(L"Orvo")},
        {L"EstimatedSize", REG_DWORD, DwordBytes(12345)},
        {L"ILang", REG_DWORD, DwordBytes(1)},
    };
    for (const Expected& e : values) {
        RegValue v = ReadValue(HKEY_LOCAL_MACHINE, key, e.name);
        ASSERT_TRUE(v.found) << Narrow(e.name);
        EXPECT_EQ(e.type, v.type) << Narrow(e.name);
        EXPECT_EQ(e.bytes, v.bytes) << Narrow(e.name);
    }
    EXPECT_EQ(20u, ReadValue(HKEY_LOCAL_MACHINE, key, L"DisplayVersion").bytes.size());
    EXPECT_EQ(1u, ReadInstalledLanguage());
    std::wstring folder = L"untouched";
    ASSERT_TRUE(ReadInstallDir(folder));
    EXPECT_EQ(L"C:\\Games\\Orvo esports", folder);

    EXPECT_EQ(ERROR_SUCCESS, DeleteUninstallKey());
    EXPECT_FALSE(ReadValue(HKEY_LOCAL_MACHINE, key, L"DisplayName").found);
    EXPECT_EQ(0u, ReadInstalledLanguage());
    folder = L"untouched";
    EXPECT_FALSE(ReadInstallDir(folder));
    EXPECT_EQ(L"untouched", folder);
}

TEST(Registry, InstallDirReadsAnyLengthAndRefusesEmptyFolders)
{
    const std::wstring key = std::wstring(kUninstallKeyPath) + L"\\" + kUninstallSubkey;
    const std::wstring longFolder = L"C:\\" + std::wstring(140, L'x');
    struct Case {
        std::wstring stored;
        bool found;
        std::wstring folder;
    } cases[] = {
        {L"C:\\Orvo\\OrvoUninstall.exe", true, L"C:\\Orvo"},
        {L"\"C:\\Orvo esports\\OrvoUninstall.exe\"", true, L"C:\\Orvo esports"},
        {L"C:/Orvo/OrvoUninstall.exe", true, L"C:/Orvo"},
        {longFolder + L"\\OrvoUninstall.exe", true, longFolder},
        {L"OrvoUninstall.exe", false, L""},
        {L"\\OrvoUninstall.exe", false, L""},
        {L"", false, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.stored));
        HKEY h;
        ASSERT_EQ(ERROR_SUCCESS,
                  RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr));
        RegSetValueExW(h, L"UninstallString", 0, REG_SZ, reinterpret_cast<const BYTE*>(c.stored.c_str()),
                       static_cast<DWORD>(c.stored.size() * 2));
        RegCloseKey(h);
        std::wstring folder = L"untouched";
        EXPECT_EQ(c.found, ReadInstallDir(folder));
        EXPECT_EQ(c.found ? c.folder : L"untouched", folder);
    }
    EXPECT_EQ(ERROR_SUCCESS, DeleteUninstallKey());
}

// ---- shortcuts ----

std::wstring LinkTarget(const std::wstring& link)
{
    CoInitialize(nullptr);
    std::wstring target;
    IShellLinkW* shell = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&shell)))) {
        IPersistFile* file = nullptr;
        if (SUCCEEDED(shell->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            wchar_t buf[MAX_PATH] = {};
            if (SUCCEEDED(file->Load(link.c_str(), STGM_READ)) && SUCCEEDED(shell->GetPath(buf, MAX_PATH, nullptr, 0)))
                target = buf;
            file->Release();
        }
        shell->Release();
    }
    CoUninitialize();
    return target;
}

TEST(Shortcuts, DesktopLinkIsCreatedAndDeleted)
{
    const std::wstring target = Cwd() + L"\\orvo_dummy_process.exe";
    const std::wstring name = L"Orvo\u5bf9\u6218\u5e73\u53f0";
    const std::wstring link = Special(CSIDL_COMMON_DESKTOPDIRECTORY) + L"\\" + name + L".lnk";
    ASSERT_TRUE(CreateDesktopShortcut(target, name));
    EXPECT_EQ(0, _wcsicmp(target.c_str(), LinkTarget(link).c_str())) << Narrow(LinkTarget(link));
    EXPECT_TRUE(DeleteDesktopShortcut(name));
    EXPECT_FALSE(Exists(link));
    for (const wchar_t* bad : {L"", L"..", L"..\\x"}) EXPECT_FALSE(DeleteDesktopShortcut(bad)) << Narrow(bad);
}

TEST(Shortcuts, StartMenuFolderHoldsBothLinksAndIsDeleted)
{
    const std::wstring programs = Special(CSIDL_COMMON_PROGRAMS);
    const std::wstring main = Cwd() + L"\\orvo_dummy_process.exe";
    const std::wstring uninstaller = Cwd() + L"\\shared_helpers_test.exe";
    ASSERT_TRUE(CreateStartMenuShortcuts(main, L"A", uninstaller, L"B"));
    EXPECT_EQ(0, _wcsicmp(main.c_str(), LinkTarget(programs + L"\\A\\A.lnk").c_str()));
    EXPECT_EQ(0, _wcsicmp(uninstaller.c_str(), LinkTarget(programs + L"\\A\\B.lnk").c_str()));
    // An empty name must never stand for the Programs folder itself.
    for (const wchar_t* bad : {L"", L".", L"..", L"A\\..\\.."}) EXPECT_FALSE(DeleteStartMenuFolder(bad)) << Narrow(bad);
    EXPECT_TRUE(Exists(programs + L"\\A\\A.lnk"));
    EXPECT_TRUE(DeleteStartMenuFolder(L"A"));
    EXPECT_FALSE(Exists(programs + L"\\A"));
    EXPECT_TRUE(Exists(programs));
}

// ---- processes ----

struct Child {
    PROCESS_INFORMATION pi = {};
    bool Alive() const { return WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT; }
};

Child StartDummy(const std::wstring& exe)
{
    Child c;
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    std::wstring cmd = L"\"" + exe + L"\"";
    CreateProcessW(exe.c_str(), &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &c.pi);
    return c;
}

std::vector<DWORD> SnapshotIdsContaining(const std::wstring& text)
{
    std::vector<DWORD> ids;
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W e = {};
    e.dwSize = sizeof e;
    for (BOOL more = Process32FirstW(snap, &e); more; more = Process32NextW(snap, &e))
        if (std::wstring(e.szExeFile).find(text) != std::wstring::npos) ids.push_back(e.th32ProcessID);
    CloseHandle(snap);
    return ids;
}

TEST(Processes, KillsOnlyTheFirstMatchAndNeverItself)
{
    const std::wstring second = Cwd() + L"\\work\\orvo_dummy_process_b.exe";
    CreateDirectoryW((Cwd() + L"\\work").c_str(), nullptr);
    ASSERT_TRUE(CopyFileW(L"orvo_dummy_process.exe", second.c_str(), FALSE));
    Child a = StartDummy(Cwd() + L"\\orvo_dummy_process.exe");
    Child b = StartDummy(second);
    ASSERT_TRUE(a.pi.hProcess && b.pi.hProcess);
    std::vector<DWORD> order = SnapshotIdsContaining(L"orvo_dummy");
    ASSERT_EQ(2u, order.size());
    Child& first = order[0] == a.pi.dwProcessId ? a : b;
    Child& other = order[0] == a.pi.dwProcessId ? b : a;

    EXPECT_TRUE(KillProcessesByName(L"orvo_dummy"));
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(first.pi.hProcess, 30000));
    EXPECT_TRUE(other.Alive());
    // Case-sensitive, and an empty text matches nothing.
    EXPECT_FALSE(KillProcessesByName(L"ORVO_DUMMY"));
    EXPECT_FALSE(KillProcessesByName(L""));
    EXPECT_TRUE(other.Alive());
    // This process's own name matches, but it is never the one terminated.
    EXPECT_FALSE(KillProcessesByName(L"shared_helpers_test"));

    EXPECT_TRUE(KillProcessById(other.pi.dwProcessId));
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(other.pi.hProcess, 30000));
    for (Child* c : {&a, &b}) {
        CloseHandle(c->pi.hProcess);
        CloseHandle(c->pi.hThread);
    }
}

// The client's executable is named by the server, so the setup stops what
// runs from the install folder: every process there, also below it, and
// nothing beside it, whatever its name; never the program that asks, nor
// one the caller spares (the launcher spares other launchers).
TEST(Processes, StopsEveryProcessOfTheFolderButItself)
{
    const std::wstring work = FreshFolder(L"stop");
    const std::wstring folder = work + L"\\Orvoesports";
    const std::wstring beside = work + L"\\Orvoesports2";  // a name that begins like the folder's
    for (const std::wstring& f : {folder, folder + L"\\bin", beside}) CreateDirectoryW(f.c_str(), nullptr);
    const std::wstring exes[] = {folder + L"\\Fraymark.exe", folder + L"\\bin\\helper.exe", beside + L"\\Fraymark.exe",
                                 folder + L"\\bin\\spared.exe"};
    std::vector<Child> children;
    for (const std::wstring& exe : exes) {
        ASSERT_TRUE(CopyFileW(L"orvo_dummy_process.exe", exe.c_str(), FALSE));
        children.push_back(StartDummy(exe));
        ASSERT_TRUE(children.back().pi.hProcess);
    }
    // Another spelling of the folder: other letters, "/" and a trailing separator.
    std::wstring spelled = folder + L"/";
    for (wchar_t& c : spelled) c = static_cast<wchar_t>(towupper(c));
    const auto spare = [](const std::wstring& image) {
        return image.size() >= 10 && _wcsicmp(image.c_str() + image.size() - 10, L"spared.exe") == 0;
    };
    EXPECT_EQ(2u, StopProcessesInFolder(spelled, 30000, spare));
    EXPECT_FALSE(children[0].Alive());
    EXPECT_FALSE(children[1].Alive());
    EXPECT_TRUE(children[2].Alive()) << "a process beside the folder was stopped";
    EXPECT_TRUE(children[3].Alive()) << "a spared process was stopped";

    // Asked from inside the folder, the asking program stays and ends on its own.
    const std::wstring asking = beside + L"\\asking.exe";
    ASSERT_TRUE(CopyFileW(L"orvo_dummy_process.exe", asking.c_str(), FALSE));
    Child self;
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    std::wstring cmd = L"\"" + asking + L"\" --stop-own-folder";
    ASSERT_TRUE(CreateProcessW(asking.c_str(), &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &self.pi));
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(self.pi.hProcess, 60000));
    DWORD code = 0;
    GetExitCodeProcess(self.pi.hProcess, &code);
    EXPECT_EQ(101u, code) << "100 and the one other process of its folder";
    EXPECT_FALSE(children[2].Alive());

    // No folder, a relative one and the system's own are never taken for the client's.
    for (const wchar_t* refused : {L"", L"relative", L"C:\\", L"C:\\windows"})
        EXPECT_EQ(0u, StopProcessesInFolder(refused, 0)) << Narrow(refused);
    children.push_back(self);
    for (Child& c : children) {
        if (c.Alive()) TerminateProcess(c.pi.hProcess, 1);
        CloseHandle(c.pi.hProcess);
        CloseHandle(c.pi.hThread);
    }
}

TEST(Processes, ShutdownPrivilegeIsEnabled)
{
    EXPECT_TRUE(EnableShutdownPrivilege());
}

// ---- batch files ----

bool RunAndWait(const std::wstring& bat)
{
    WUI::UniqueHandle process = StartHiddenBatch(bat);
    return process.Valid() && WaitForSingleObject(process.Get(), 120000) == WAIT_OBJECT_0;
}

TEST(BatchFiles, CleanBatRefusesProtectedFolders)
{
    for (const std::wstring& folder :
         {std::wstring(), std::wstring(L"C:\\"), std::wstring(L"D:\\"), Special(CSIDL_PROGRAM_FILES),
          Special(CSIDL_WINDOWS), Special(CSIDL_PROFILE), Special(CSIDL_DESKTOPDIRECTORY)}) {
        std::wstring bat = L"none";
        EXPECT_FALSE(WriteCleanBat(folder, &bat)) << Narrow(folder);
        EXPECT_EQ(L"none", bat);
    }
}

TEST(BatchFiles, CleanBatRefusesAFolderThatStillHoldsALink)
{
    // Made by the fixture step: fixtures\clean-link\sub\link -> fixtures\clean-link-outside.
    const std::wstring folder = Cwd() + L"\\fixtures\\clean-link";
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((folder + L"\\sub\\link").c_str()));
    std::wstring bat = L"none";
    EXPECT_FALSE(WriteCleanBat(folder, &bat));
    EXPECT_EQ(L"none", bat);
    EXPECT_TRUE(Exists(Cwd() + L"\\fixtures\\clean-link-outside\\precious.txt"));
}

// Runs a batch as cmd does where the registry turns delayed expansion on
// for every command interpreter: "!" then takes text out of a line.
bool RunWithDelayedExpansionAndWait(const std::wstring& bat)
{
    std::wstring cmd = L"cmd.exe /v:on /c \"" + bat + L"\"";
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi))
        return false;
    const bool ended = WaitForSingleObject(pi.hProcess, 120000) == WAIT_OBJECT_0;
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return ended;
}

TEST(BatchFiles, CleanBatRemovesExactlyTheFolderWhateverItsName)
{
    struct Case {
        const wchar_t* name;
        const wchar_t* decoy;  // a folder beside it that a misread name would hit
        bool delayedExpansion;
    } cases[] = {
        {L"Orvo 100% \u5ba2\u6237\u7aef", L"Orvo 100 \u5ba2\u6237\u7aef", false},
        {L"My!Games", L"MyGames", true},
        {L"a&b^c! d", L"a&bc d", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.name));
        const std::wstring parent = FreshFolder(L"clean");
        const std::wstring folder = parent + L"\\" + c.name;
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryW((folder + L"\\sub dir").c_str(), nullptr));
        ASSERT_TRUE(WriteBytes(folder + L"\\OrvoUninstall.exe", "x"));
        ASSERT_TRUE(WriteBytes(folder + L"\\sub dir\\.hidden", "x"));
        ASSERT_TRUE(CreateDirectoryW((parent + L"\\" + c.decoy).c_str(), nullptr));
        ASSERT_TRUE(WriteBytes(parent + L"\\" + c.decoy + L"\\precious.txt", "stay"));
        std::wstring bat;
        ASSERT_TRUE(WriteCleanBat(folder, &bat));
        EXPECT_EQ(std::wstring::npos, bat.find(folder));
        ASSERT_TRUE(c.delayedExpansion ? RunWithDelayedExpansionAndWait(bat) : RunAndWait(bat));
        EXPECT_FALSE(Exists(folder));
        EXPECT_FALSE(Exists(bat));
        EXPECT_EQ("stay", ReadBytes(parent + L"\\" + c.decoy + L"\\precious.txt"));
    }
}

std::wstring TempFolder()
{
    wchar_t buf[MAX_PATH + 1] = {};
    DWORD n = GetTempPathW(MAX_PATH + 1, buf);
    std::wstring folder(buf, n);
    while (!folder.empty() && folder.back() == L'\\') folder.pop_back();
    return folder;
}

// "clean.bat" goes into the shared temporary folder, where another program
// may keep a file or a folder of that name.
TEST(BatchFiles, CleanBatNeverTouchesAnotherFileOfItsNameInTheTemporaryFolder)
{
    const std::wstring planted = TempFolder() + L"\\clean.bat";
    enum Kind { kFile, kReadOnlyFile, kFolder };
    for (Kind kind : {kFile, kReadOnlyFile, kFolder}) {
        SCOPED_TRACE(kind);
        RemoveTree(planted);
        if (kind == kFolder) {
            ASSERT_TRUE(CreateDirectoryW(planted.c_str(), nullptr));
            ASSERT_TRUE(WriteBytes(planted + L"\\inside.txt", "theirs"));
        } else {
            ASSERT_TRUE(WriteBytes(planted, "echo another program's batch"));
            if (kind == kReadOnlyFile) {
                ASSERT_TRUE(SetFileAttributesW(planted.c_str(), FILE_ATTRIBUTE_READONLY));
            }
        }
        const std::wstring folder = FreshFolder(L"clean-beside-planted");
        ASSERT_TRUE(WriteBytes(folder + L"\\OrvoUninstall.exe", "x"));
        std::wstring bat;
        ASSERT_TRUE(WriteCleanBat(folder, &bat));
        EXPECT_NE(planted, bat);
        EXPECT_EQ(L"clean.bat", GetFileNamePart(bat.c_str()));
        ASSERT_TRUE(RunAndWait(bat));
        EXPECT_FALSE(Exists(folder));
        EXPECT_FALSE(Exists(bat));
        // Windows removes the batch's own folder with it; Wine's cmd holds
        // its batch open until it ends, which keeps that folder, empty.
        const std::wstring own = bat.substr(0, bat.rfind(L'\\'));
        ASSERT_NE(TempFolder(), own);
        if (!RunningUnderWine()) {
            EXPECT_FALSE(Exists(own));
        }
        EXPECT_TRUE(ReadTree(own).empty());
        if (kind == kFolder) {
            EXPECT_EQ("theirs", ReadBytes(planted + L"\\inside.txt"));
        } else {
            EXPECT_EQ("echo another program's batch", ReadBytes(planted));
            EXPECT_EQ(kind == kReadOnlyFile, (GetFileAttributesW(planted.c_str()) & FILE_ATTRIBUTE_READONLY) != 0);
        }
        SetFileAttributesW(planted.c_str(), FILE_ATTRIBUTE_NORMAL);
        RemoveTree(own);
    }
    RemoveTree(planted);
}

TEST(BatchFiles, CleanBatRemovesTheFolderItWasStartedFrom)
{
    const std::wstring folder = FreshFolder(L"clean-started-inside");
    ASSERT_TRUE(WriteBytes(folder + L"\\OrvoUninstall.exe", "x"));
    std::wstring bat;
    ASSERT_TRUE(WriteCleanBat(folder, &bat));
    // An uninstaller run from its own folder: the batch must not keep it as
    // its current folder, or the folder cannot be removed.
    const std::wstring cwd = Cwd();
    ASSERT_TRUE(SetCurrentDirectoryW(folder.c_str()));
    WUI::UniqueHandle process = StartHiddenBatch(bat);
    ASSERT_TRUE(SetCurrentDirectoryW(cwd.c_str()));
    ASSERT_TRUE(process.Valid());
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process.Get(), 120000));
    EXPECT_FALSE(Exists(folder));
}

TEST(BatchFiles, UninstallerFolderIsGoneAfterItExits)
{
    const std::wstring folder = FreshFolder(L"Orvo \u5ba2\u6237\u7aef uninstall");
    const std::wstring exe = folder + L"\\OrvoUninstall.exe";
    ASSERT_TRUE(CopyFileW(L"orvo_dummy_process.exe", exe.c_str(), FALSE));
    ASSERT_TRUE(WriteBytes(folder + L"\\OrvoMain.exe", "x"));
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    std::wstring cmd = L"\"" + exe + L"\" --self-delete";
    ASSERT_TRUE(CreateProcessW(exe.c_str(), &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(pi.hProcess, 60000));
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    // The batch runs on after the process has ended.
    for (int i = 0; i < 600 && Exists(folder); ++i) Sleep(100);
    EXPECT_FALSE(Exists(folder));
    EXPECT_TRUE(Exists(Cwd() + L"\\work"));
}

TEST(BatchFiles, DelBatRemovesOnlyTopLevelBackups)
{
    const std::wstring folder = FreshFolder(L"del bat 50%");
    CreateDirectoryW((folder + L"\\sub").c_str(), nullptr);
    for (const wchar_t* f : {L"\\a.dll.orvobak", L"\\b b.exe.orvobak", L"\\keep.txt", L"\\sub\\c.orvobak"})
        ASSERT_TRUE(WriteBytes(folder + f, "x"));
    std::wstring bat;
    // The launcher's own spelling: system code page, "/" between folders.
    std::string eightBit;
    for (wchar_t c : folder) eightBit += c == L'\\' ? '/' : static_cast<char>(c);
    ASSERT_TRUE(WriteDelBat(eightBit, &bat));
    EXPECT_EQ(folder + L"\\del.bat", bat);
    ASSERT_TRUE(RunAndWait(bat));
    std::map<std::wstring, std::string> left = {{L"keep.txt", "x"}, {L"sub\\", ""}, {L"sub\\c.orvobak", "x"}};
    EXPECT_EQ(left, ReadTree(folder));
    EXPECT_FALSE(WriteDelBat("", &bat));
    EXPECT_FALSE(WriteDelBat("relative", &bat));
}

}  // namespace
