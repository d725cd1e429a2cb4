// The install road driven end to end as a user would, in a fresh Wine prefix:
// the language dialog, the wizard's five pages, the questions (leaving,
// folders that cannot be made or hold other files, too little space), the
// install itself, the links, the Run value, the uninstall registration and
// the launcher started on finish. The English cases run with the prefix's
// default language; the Chinese ones (InstallCn.*) run in a second CTest
// entry whose system language is Chinese, and fail in any other.
#include "InstallSpace.h"
#include "ProgramDriver.h"
#include "shared/TestFiles.h"

#include "syshelpers/RegistryEntries.h"
#include "syshelpers/Shortcuts.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <knownfolders.h>
#include <objbase.h>
#include <sddl.h>
#include <shlobj.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

using e2e::Element;
using e2e::ProgramDriver;

namespace {

const wchar_t kSetup[] = ORVOSETUP_EXE;
const wchar_t kUninstaller[] = ORVOUNINSTALL_EXE;
const DWORD kLong = 120000;  // a program's start, or an install, under emulation

std::wstring Special(int csidl)
{
    wchar_t buf[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buf);
    return buf;
}

std::wstring DefaultFolder()
{
    return Special(CSIDL_PROGRAM_FILES) + L"\\Orvoesports";
}

std::wstring Shot(const std::wstring& name)
{
    return Cwd() + L"\\" + name + L".png";
}

std::string Narrow(const std::wstring& w)
{
    std::string s;
    for (wchar_t c : w) s += c < 128 ? static_cast<char>(c) : '?';
    return s;
}

void MakeFolders(const std::wstring& path)
{
    for (size_t at = path.find(L'\\', 3); at != std::wstring::npos; at = path.find(L'\\', at + 1))
        CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
    CreateDirectoryW(path.c_str(), nullptr);
}

// Removes a folder and everything in it.
void RemoveTree(const std::wstring& folder)
{
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = data.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + L"\\" + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveTree(path);
            else DeleteFileW(path.c_str());
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    RemoveDirectoryW(folder.c_str());
}

uint64_t FileSize(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// A value of the uninstall key, read into a zero-filled buffer (the
// helpers write text without its NUL).
bool ReadKeyValue(const wchar_t* name, DWORD* type, std::vector<BYTE>* bytes)
{
    const std::wstring path = std::wstring(kUninstallKeyPath) + L"\\" + kUninstallSubkey;
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    DWORD size = 0;
    LSTATUS r = RegQueryValueExW(key, name, nullptr, type, nullptr, &size);
    bytes->assign(size + 4, 0);
    if (r == ERROR_SUCCESS) r = RegQueryValueExW(key, name, nullptr, type, bytes->data(), &size);
    RegCloseKey(key);
    return r == ERROR_SUCCESS;
}

std::wstring KeyText(const wchar_t* name)
{
    DWORD type = 0;
    std::vector<BYTE> bytes;
    if (!ReadKeyValue(name, &type, &bytes) || type != REG_SZ) return L"<missing>";
    return reinterpret_cast<const wchar_t*>(bytes.data());
}

DWORD KeyDword(const wchar_t* name)
{
    DWORD type = 0;
    std::vector<BYTE> bytes;
    if (!ReadKeyValue(name, &type, &bytes) || type != REG_DWORD) return 0xFFFFFFFF;
    return *reinterpret_cast<const DWORD*>(bytes.data());
}

bool UninstallKeyExists()
{
    HKEY key;
    const std::wstring path = std::wstring(kUninstallKeyPath) + L"\\" + kUninstallSubkey;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

// Makes the uninstall key exist with only reading allowed, so the install
// cannot write its registration. False when it cannot be made so.
bool MakeUninstallKeyReadOnly()
{
    const std::wstring path = std::wstring(kUninstallKeyPath) + L"\\" + kUninstallSubkey;
    HKEY key;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, WRITE_DAC, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    PSECURITY_DESCRIPTOR readOnly = nullptr;
    bool ok =
        ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;KR;;;WD)", SDDL_REVISION_1, &readOnly, nullptr) &&
        RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, readOnly) == ERROR_SUCCESS;
    LocalFree(readOnly);
    RegCloseKey(key);
    return ok;
}

// The Run value's text; empty when it is absent.
std::wstring RunValue()
{
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return L"";
    wchar_t buf[1024] = {};
    DWORD size = sizeof(buf) - sizeof(wchar_t);
    const bool ok =
        RegQueryValueExW(key, kAutoRunValue, nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok ? buf : L"";
}

// The target of a shell link; empty when it cannot be read.
std::wstring LinkTarget(const std::wstring& link)
{
    IShellLinkW* shell = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&shell))))
        return L"";
    std::wstring target;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(shell->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        wchar_t path[MAX_PATH] = {};
        if (SUCCEEDED(file->Load(link.c_str(), STGM_READ)) && SUCCEEDED(shell->GetPath(path, MAX_PATH, nullptr, 0)))
            target = path;
        file->Release();
    }
    shell->Release();
    return target;
}

bool SameFile(const std::wstring& a, const std::wstring& b)
{
    wchar_t la[MAX_PATH] = {}, lb[MAX_PATH] = {};
    GetLongPathNameW(a.c_str(), la, MAX_PATH);
    GetLongPathNameW(b.c_str(), lb, MAX_PATH);
    return la[0] && _wcsicmp(la, lb) == 0;
}

// A copy of the setup whose client archive is the fixture named; one per
// system language, as both languages' runs may go at once.
std::wstring SetupWithArchive(const std::wstring& archive)
{
    const std::wstring folder = Cwd() + L"\\work\\setup-" + archive + L"-" + std::to_wstring(GetSystemDefaultLCID());
    MakeFolders(folder);
    const std::wstring exe = folder + L"\\OrvoSetup.exe";
    std::string bytes = ReadBytes(Cwd() + L"\\install_fixtures\\" + archive + L".7z");
    if (bytes.empty() || !CopyFileW(kSetup, exe.c_str(), FALSE)) return L"";
    HANDLE update = BeginUpdateResourceW(exe.c_str(), FALSE);
    if (!update) return L"";
    UpdateResourceW(update, L"_7Z", L"profile", MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), &bytes[0],
                    static_cast<DWORD>(bytes.size()));
    return EndUpdateResourceW(update, FALSE) ? exe : L"";
}

bool Hidden(HWND window)
{
    return !IsWindow(window) || !IsWindowVisible(window);
}

void PostKey(HWND w, UINT key)
{
    PostMessageW(w, WM_KEYDOWN, key, 1);
    PostMessageW(w, WM_KEYUP, key, 0xC0000001);
}

// Replaces the text of an edit as typed: a click to focus it, End and
// Backspace until it is empty, then each character.
bool TypeInto(ProgramDriver& p, HWND w, const wchar_t* name, const std::wstring& text)
{
    if (!p.Click(w, name)) return false;
    PostKey(w, VK_END);
    for (int i = 0; i < 120; ++i) PostKey(w, VK_BACK);
    for (wchar_t c : text) PostMessageW(w, WM_CHAR, c, 1);
    return true;
}

// Language and wording of one run.
struct Language {
    const wchar_t* tag;   // in screenshot names
    DWORD index;          // "ILang"
    const wchar_t* name;  // the translation of "Orvoesports": links, display name
    const wchar_t* uninstallLink;
    const wchar_t* publisher;
};
const Language kEnglish = {L"en", 1, L"Orvoesports", L"Uninstall Orvoesports", L"Orvo Esports"};
const Language kChinese = {L"cn", 0, L"Orvo对战平台", L"卸载Orvo对战平台", L"Orvo电竞"};

class InstallTest : public ::testing::Test {
protected:
    void SetUp() override { com_ = SUCCEEDED(CoInitialize(nullptr)); }
    void TearDown() override
    {
        if (com_) CoUninitialize();
    }
    bool com_ = false;

    // Starts exe and goes from the language dialog (its choice left as the
    // system's) to the wizard's welcome page. Shots of the language dialog
    // when shotTag is given.
    HWND OpenWizard(ProgramDriver& p, const std::wstring& exe, const std::wstring& shotTag = L"")
    {
        if (!p.Start(exe)) return nullptr;
        HWND lang = p.WaitHost(L"selLangWindow", kLong);
        if (!lang) return nullptr;
        if (!shotTag.empty()) {
            EXPECT_TRUE(ProgramDriver::Screenshot(lang, Shot(L"install_" + shotTag + L"_language")));
        }
        if (!p.Click(lang, L"btn_goon")) return nullptr;
        HWND w = p.WaitHost(L"mainWindow", kLong);
        if (w) {
            EXPECT_TRUE(p.WaitVisible(w, L"page_begin", 10000));
        }
        return w;
    }

    // Goes from the welcome page to the options page, straight or through the agreement.
    void ToOptions(ProgramDriver& p, HWND w, bool throughLicense, const std::wstring& shotTag = L"")
    {
        if (throughLicense) {
            ASSERT_TRUE(p.Click(w, L"link_to_license"));
            ASSERT_TRUE(p.WaitVisible(w, L"page_license", 10000));
            if (!shotTag.empty()) {
                EXPECT_TRUE(ProgramDriver::Screenshot(w, Shot(L"install_" + shotTag + L"_license")));
            }
            ASSERT_TRUE(p.Click(w, L"btn_from_license_to_config"));
        } else {
            ASSERT_TRUE(p.Click(w, L"btn_to_config"));
        }
        ASSERT_TRUE(p.WaitVisible(w, L"page_config", 10000));
        if (!shotTag.empty()) {
            EXPECT_TRUE(ProgramDriver::Screenshot(w, Shot(L"install_" + shotTag + L"_options")));
        }
    }

    // Clicks "Next" on the options page and expects the one-button question
    // that refuses; answers it and checks the page stays.
    void ExpectRefusal(ProgramDriver& p, HWND w, const std::wstring& shot)
    {
        ASSERT_TRUE(p.Click(w, L"btn_to_install"));
        HWND q = p.WaitHost(L"queryWindow", 30000);
        ASSERT_TRUE(q) << "no question";
        Element ok, cancel;
        ASSERT_TRUE(p.Find(q, L"#1", &ok));
        ASSERT_TRUE(p.Find(q, L"#2", &cancel));
        EXPECT_TRUE(ok.visible);
        EXPECT_FALSE(cancel.visible) << "a refusal has OK alone";
        EXPECT_TRUE(ProgramDriver::Screenshot(q, Shot(shot)));
        ASSERT_TRUE(p.Click(q, L"#1"));
        ASSERT_TRUE(ProgramDriver::WaitFor([&] { return Hidden(q); }, 30000));
        EXPECT_TRUE(p.WaitVisible(w, L"page_config", 5000)) << "the options page stays";
        Element installing;
        ASSERT_TRUE(p.Find(w, L"page_installing", &installing));
        EXPECT_FALSE(installing.visible);
    }

    // Closes the wizard by its close button, answering the question with OK.
    void CloseAndConfirm(ProgramDriver& p, HWND w)
    {
        ASSERT_TRUE(p.Click(w, L"btn_close"));
        HWND q = p.WaitHost(L"queryWindow", 30000);
        ASSERT_TRUE(q) << "closing did not ask";
        ASSERT_TRUE(p.Click(q, L"#1"));
        DWORD code = 0;
        ASSERT_TRUE(p.WaitExit(30000, &code)) << "the wizard did not end";
        EXPECT_NE(0u, code) << "a setup left before its end reports success";
    }

    // What an install into folder leaves: the files, the registration as read
    // back, the links and the Run value (only when its box was checked).
    void CheckInstalled(const std::wstring& folder, const Language& lang, bool autoRun)
    {
        // What the archive held is there, byte for byte for the uninstaller.
        const uint64_t unpacked = FileSize(folder + L"\\OrvoMain.exe") + FileSize(folder + L"\\OrvoUninstall.exe");
        EXPECT_GT(FileSize(folder + L"\\OrvoMain.exe"), 0u);
        EXPECT_EQ(ReadBytes(kUninstaller), ReadBytes(folder + L"\\OrvoUninstall.exe"));

        // The registration, as read back.
        EXPECT_EQ(L"\"" + folder + L"\\OrvoUninstall.exe\"", KeyText(L"UninstallString"));
        EXPECT_EQ(folder + L"\\OrvoMain.exe", KeyText(L"DisplayIcon"));
        EXPECT_EQ(L"1", KeyText(L"IsClientApp"));
        EXPECT_EQ(lang.name, KeyText(L"DisplayName"));
        EXPECT_EQ(L"3.0.0.462", KeyText(L"DisplayVersion"));
        EXPECT_EQ(lang.publisher, KeyText(L"Publisher"));
        EXPECT_EQ(static_cast<DWORD>(unpacked / 1024), KeyDword(L"EstimatedSize"));
        EXPECT_EQ(lang.index, KeyDword(L"ILang"));

        // Links to the launcher.
        const std::wstring desktop = Special(CSIDL_COMMON_DESKTOPDIRECTORY) + L"\\" + lang.name + L".lnk";
        const std::wstring menu = Special(CSIDL_COMMON_PROGRAMS) + L"\\" + lang.name;
        EXPECT_TRUE(SameFile(folder + L"\\OrvoMain.exe", LinkTarget(desktop))) << Narrow(LinkTarget(desktop));
        EXPECT_TRUE(SameFile(folder + L"\\OrvoMain.exe", LinkTarget(menu + L"\\" + lang.name + L".lnk")));
        EXPECT_TRUE(SameFile(folder + L"\\OrvoUninstall.exe", LinkTarget(menu + L"\\" + lang.uninstallLink + L".lnk")));
        if (autoRun) {
            EXPECT_EQ(L"\"" + folder + L"\\OrvoMain.exe\"", RunValue());
        } else {
            EXPECT_EQ(L"", RunValue()) << "the Run value exists though its box was not checked";
        }
    }

    // The whole install into the default folder in the given language, the
    // links and registration checked; then the launcher started by the
    // finish button, or the finish page closed.
    void InstallIntoDefaultFolder(const Language& lang, bool autoRun, bool closeOnFinishPage)
    {
        const std::wstring folder = DefaultFolder();
        DeleteUninstallKey();
        ProgramDriver p;
        HWND w = OpenWizard(p, kSetup, lang.tag);
        ASSERT_TRUE(w);
        EXPECT_TRUE(ProgramDriver::Screenshot(w, Shot(L"install_" + std::wstring(lang.tag) + L"_welcome")));

        // Leaving before the finish page asks; Cancel keeps the wizard.
        ASSERT_TRUE(p.Click(w, L"btn_close"));
        HWND q = p.WaitHost(L"queryWindow", 30000);
        ASSERT_TRUE(q) << "closing the welcome page did not ask";
        EXPECT_TRUE(ProgramDriver::Screenshot(q, Shot(L"install_" + std::wstring(lang.tag) + L"_query_exit")));
        ASSERT_TRUE(p.Click(q, L"#2"));
        ASSERT_TRUE(ProgramDriver::WaitFor([&] { return Hidden(q); }, 30000));
        EXPECT_TRUE(p.Running());

        ToOptions(p, w, true, lang.tag);
        if (autoRun) {
            ASSERT_TRUE(p.Click(w, L"check_auto_run"));
        }
        ASSERT_TRUE(p.Click(w, L"btn_to_install"));
        ASSERT_TRUE(p.WaitVisible(w, L"page_end", kLong));
        EXPECT_TRUE(ProgramDriver::Screenshot(w, Shot(L"install_" + std::wstring(lang.tag) + L"_finish")));

        CheckInstalled(folder, lang, autoRun);

        ASSERT_TRUE(CopyFileW(L"orvo_launch_marker.exe", (folder + L"\\OrvoMain.exe").c_str(), FALSE));
        if (closeOnFinishPage) {
            // Closing the finish page ends the wizard at once, without a question.
            ASSERT_TRUE(p.Click(w, L"btn_close"));
            DWORD code = 99;
            ASSERT_TRUE(p.WaitExit(30000, &code)) << "closing the finish page asked or hung";
            EXPECT_EQ(0u, code) << "a finished install ends with a failure code";
            return;
        }
        // Finish with run-now checked starts the launcher in its folder.
        ASSERT_TRUE(p.Click(w, L"btn_finish"));
        DWORD code = 99;
        ASSERT_TRUE(p.WaitExit(30000, &code));
        EXPECT_EQ(0u, code) << "a finished install ends with a failure code";
        ASSERT_TRUE(ProgramDriver::WaitFor([&] { return Exists(folder + L"\\launched.txt"); }, 60000))
            << "the launcher was not started";
        const std::string cwd = ReadBytes(folder + L"\\launched.txt");
        EXPECT_TRUE(SameFile(folder, std::wstring(reinterpret_cast<const wchar_t*>(cwd.data()), cwd.size() / 2)))
            << "started elsewhere than its folder";
        // By the user's desktop shell, which Wine offers: never with the setup's rights.
        const std::string starter = ReadBytes(folder + L"\\launched_by.txt");
        EXPECT_EQ(0,
                  _wcsicmp(L"explorer.exe",
                           std::wstring(reinterpret_cast<const wchar_t*>(starter.data()), starter.size() / 2).c_str()))
            << "not started by the desktop shell";
    }

    // Waits for the question box, then answers it by keys (each of them in
    // turn); false when no question came or it did not go.
    bool AnswerByKeys(ProgramDriver& p, std::initializer_list<UINT> keys, const std::wstring& shot = L"")
    {
        HWND q = p.WaitHost(L"queryWindow", 30000);
        if (!q) return false;
        if (!shot.empty()) {
            EXPECT_TRUE(ProgramDriver::Screenshot(q, Shot(shot)));
        }
        ProgramDriver::KeyPresses(q, keys);
        return ProgramDriver::WaitFor([&] { return Hidden(q); }, 30000);
    }

    // An install of many files closed part way: the question, then the
    // worker stops and the program ends in time, taking back the folder it
    // made with every file in it (no uninstaller would remove them: there is
    // no registration). Shots of the installing page on the way.
    void CloseWhileInstalling(const std::wstring& tag)
    {
        const std::wstring folder = DefaultFolder();
        RemoveTree(folder);
        DeleteUninstallKey();
        const std::wstring exe = SetupWithArchive(L"many");
        ASSERT_FALSE(exe.empty());
        ProgramDriver p;
        HWND w = OpenWizard(p, exe);
        ASSERT_TRUE(w);
        ToOptions(p, w, false);
        ASSERT_TRUE(p.Click(w, L"btn_to_install"));
        ASSERT_TRUE(p.WaitVisible(w, L"page_installing", 30000));
        EXPECT_TRUE(ProgramDriver::WaitFor([&] { return Exists(folder + L"\\part003.bin"); }, kLong));
        EXPECT_TRUE(ProgramDriver::Screenshot(w, Shot(L"install_" + tag + L"_installing")));
        // The carousel has moved on after its pause.
        Element first;
        ASSERT_TRUE(p.Find(w, L"img_feather_show_01", &first));
        EXPECT_TRUE(ProgramDriver::WaitFor(
            [&] {
                Element now;
                return p.Find(w, L"img_feather_show_01", &now) && now.rect.left != first.rect.left;
            },
            20000))
            << "the carousel does not slide";

        CloseAndConfirm(p, w);
        EXPECT_FALSE(Exists(folder)) << ReadTree(folder).size() << " files left by a stopped install";
        EXPECT_FALSE(UninstallKeyExists());
        RemoveTree(folder);
    }
};

using InstallEn = InstallTest;

// Runs in the CTest entry install_e2e_cn, whose system language is Chinese;
// anywhere else these cases fail, so a locale that never reached Wine is
// not taken for a pass.
class InstallCn : public InstallTest {
protected:
    void SetUp() override
    {
        ASSERT_EQ(2052u, GetSystemDefaultLCID()) << "the system language is not Chinese: the zh_CN locale is missing";
        InstallTest::SetUp();
    }
};

// ---- English: the system's default language ----

TEST_F(InstallEn, RefusesAFolderHoldingOtherFiles)
{
    const std::wstring folder = DefaultFolder();
    RemoveTree(folder);
    MakeFolders(folder);
    ASSERT_TRUE(WriteBytes(folder + L"\\notes.txt", "mine"));
    ProgramDriver p;
    HWND w = OpenWizard(p, kSetup);
    ASSERT_TRUE(w);
    ToOptions(p, w, false);
    ExpectRefusal(p, w, L"install_en_query_other_files");
    EXPECT_EQ("mine", ReadBytes(folder + L"\\notes.txt"));
    EXPECT_EQ(1u, ReadTree(folder).size()) << "something was written into the refused folder";
    // Leaving from the options page asks, and OK ends the program.
    CloseAndConfirm(p, w);
    RemoveTree(folder);
}

// A folder of the user's files that happens to hold a file of the
// launcher's name is no earlier install: the uninstaller would empty it.
// The Downloads folder itself is never the client's, whatever it holds.
TEST_F(InstallEn, RefusesAUserFolderWithALauncherLookAlikeAndTheDownloadsFolder)
{
    const std::wstring downloads = KnownFolder(FOLDERID_Downloads);
    ASSERT_FALSE(downloads.empty());
    const std::wstring mine = downloads + L"\\From my phone";
    RemoveTree(mine);
    MakeFolders(mine);
    ASSERT_TRUE(WriteBytes(mine + L"\\holiday.jpg", "photo"));
    ASSERT_TRUE(WriteBytes(mine + L"\\tax 2024.pdf", "document"));
    ASSERT_TRUE(WriteBytes(mine + L"\\OrvoMain.exe", "MZ!!"));
    ASSERT_TRUE(WriteBytes(downloads + L"\\setup notes.txt", "canary"));
    DeleteUninstallKey();
    const std::map<std::wstring, std::string> before = ReadTree(downloads);
    ProgramDriver p;
    HWND w = OpenWizard(p, kSetup);
    ASSERT_TRUE(w);
    ToOptions(p, w, false);
    ASSERT_TRUE(TypeInto(p, w, L"edit_location", mine));
    ExpectRefusal(p, w, L"install_en_query_look_alike");
    ASSERT_TRUE(TypeInto(p, w, L"edit_location", downloads));
    ExpectRefusal(p, w, L"install_en_query_protected");
    CloseAndConfirm(p, w);
    EXPECT_EQ(before, ReadTree(downloads)) << "something in Downloads changed";
    EXPECT_FALSE(UninstallKeyExists());
    RemoveTree(mine);
    DeleteFileW((downloads + L"\\setup notes.txt").c_str());
}

// Another user's profile, which the shell names to that user alone, is
// refused like this user's own: the system's profile list names it. (This
// one is not made yet, as a profile the system makes at the first logon, so
// nothing else would refuse it: the install would make it and write there.)
TEST_F(InstallEn, RefusesAnotherUsersProfile)
{
    const std::wstring other = L"C:\\users\\kim";
    RemoveTree(other);
    const ListedProfile profile(L"S-1-5-21-7-7-7-1042", other);
    ASSERT_TRUE(profile.Written());
    DeleteUninstallKey();
    ProgramDriver p;
    HWND w = OpenWizard(p, kSetup);
    ASSERT_TRUE(w);
    ToOptions(p, w, false);
    ASSERT_TRUE(TypeInto(p, w, L"edit_location", other));
    ExpectRefusal(p, w, L"install_en_query_other_profile");
    CloseAndConfirm(p, w);
    EXPECT_FALSE(Exists(other)) << "another user's profile was made";
    EXPECT_FALSE(UninstallKeyExists());
    RemoveTree(other);
}

TEST_F(InstallEn, RefusesTooLittleSpace)
{
    const std::wstring folder = DefaultFolder();
    RemoveTree(folder);
    const std::wstring exe = SetupWithArchive(L"huge");
    ASSERT_FALSE(exe.empty());
    ProgramDriver p;
    HWND w = OpenWizard(p, exe);
    ASSERT_TRUE(w);
    ToOptions(p, w, false);
    ExpectRefusal(p, w, L"install_en_query_space");
    EXPECT_FALSE(Exists(folder)) << "the refused folder was left behind";
    CloseAndConfirm(p, w);
}

TEST_F(InstallEn, ClosingWhileInstallingStopsTheWorker)
{
    CloseWhileInstalling(L"en");
}

TEST_F(InstallEn, InstallsIntoTheDefaultFolder)
{
    // An earlier install's folder, its registration lost, is taken: it holds
    // nothing but the client's files (the launcher's logs among them), which
    // stay; what it left elsewhere goes: its start at logon (unticked now)
    // and its start-menu folder in the other language.
    MakeFolders(DefaultFolder() + L"\\log");
    ASSERT_TRUE(WriteBytes(DefaultFolder() + L"\\OrvoMain.exe", "old launcher"));
    ASSERT_TRUE(WriteBytes(DefaultFolder() + L"\\log\\UpdateLog2025-01-02.txt", "kept"));
    ASSERT_TRUE(SetAutoRun(DefaultFolder() + L"\\OrvoMain.exe"));
    ASSERT_TRUE(CreateStartMenuShortcuts(DefaultFolder() + L"\\OrvoMain.exe", kChinese.name,
                                         DefaultFolder() + L"\\OrvoUninstall.exe", kChinese.uninstallLink));
    const std::wstring earlierMenu = Special(CSIDL_COMMON_PROGRAMS) + L"\\" + kChinese.name;
    ASSERT_TRUE(Exists(earlierMenu));
    InstallIntoDefaultFolder(kEnglish, false, false);
    EXPECT_EQ("kept", ReadBytes(DefaultFolder() + L"\\log\\UpdateLog2025-01-02.txt"));
    EXPECT_FALSE(Exists(earlierMenu)) << "the earlier install's start-menu folder stays";
}

// The files are written but the uninstall key cannot be: the install is
// reported as failed (the uninstaller would refuse it for lack of a
// registration), with no finish page, nothing linked to it and its files
// taken back.
TEST_F(InstallEn, ARegistrationThatCannotBeWrittenFailsTheInstall)
{
    const std::wstring folder = DefaultFolder();
    RemoveTree(folder);
    DeleteUninstallKey();
    RemoveAutoRun();
    DeleteDesktopShortcut(kEnglish.name);
    DeleteStartMenuFolder(kEnglish.name);
    ASSERT_TRUE(MakeUninstallKeyReadOnly());
    ProgramDriver p;
    HWND w = OpenWizard(p, kSetup);
    ASSERT_TRUE(w);
    ToOptions(p, w, false);
    ASSERT_TRUE(p.Click(w, L"check_auto_run"));
    ASSERT_TRUE(p.Click(w, L"btn_to_install"));
    HWND q = nullptr;
    Element end;
    ASSERT_TRUE(ProgramDriver::WaitFor(
        [&] {
            q = p.WaitHost(L"queryWindow", 0);
            return q || (p.Find(w, L"page_end", &end) && end.visible);
        },
        kLong));
    ASSERT_TRUE(q) << "the finish page shows for an install that cannot be removed";
    EXPECT_TRUE(p.Find(w, L"page_end", &end) && !end.visible);
    Element cancel;
    ASSERT_TRUE(p.Find(q, L"#2", &cancel));
    EXPECT_FALSE(cancel.visible) << "a failure has OK alone";
    EXPECT_TRUE(ProgramDriver::Screenshot(q, Shot(L"install_en_query_failed")));
    ASSERT_TRUE(p.Click(q, L"#1"));
    DWORD code = 0;
    ASSERT_TRUE(p.WaitExit(30000, &code));
    EXPECT_NE(0u, code) << "a failed install reports success";
    EXPECT_FALSE(Exists(folder)) << "the files of a failed install are left";
    EXPECT_EQ(L"", RunValue());
    EXPECT_FALSE(Exists(Special(CSIDL_COMMON_DESKTOPDIRECTORY) + L"\\" + kEnglish.name + L".lnk"));
    EXPECT_FALSE(Exists(Special(CSIDL_COMMON_PROGRAMS) + L"\\" + kEnglish.name));
    EXPECT_EQ(ERROR_SUCCESS, DeleteUninstallKey());
    RemoveTree(folder);
}

// The install folder gets its access list before anything is written into
// it; when it cannot be given one (here an earlier install holds an entry
// the system cannot open), the install fails as any failed install does,
// the system's code shown, and nothing is written.
TEST_F(InstallEn, AFolderThatCannotBeGivenItsRightsFailsTheInstall)
{
    const std::wstring folder = Cwd() + L"\\install_fixtures\\rights-unopenable\\Orvoesports";
    const std::map<std::wstring, std::string> before = ReadTree(folder);
    ASSERT_EQ("old launcher", ReadBytes(folder + L"\\OrvoMain.exe"));
    UninstallInfo earlier;
    earlier.uninstallerPath = folder + L"\\OrvoUninstall.exe";
    earlier.iconPath = folder + L"\\OrvoMain.exe";
    ASSERT_EQ(ERROR_SUCCESS, WriteUninstallKey(earlier));
    ProgramDriver p;
    HWND w = OpenWizard(p, kSetup);
    ASSERT_TRUE(w);
    ToOptions(p, w, false);
    ASSERT_TRUE(TypeInto(p, w, L"edit_location", folder));
    ASSERT_TRUE(p.Click(w, L"btn_to_install"));
    HWND q = p.WaitHost(L"queryWindow", kLong);
    ASSERT_TRUE(q) << "the install went on in a folder without its access list";
    Element cancel;
    ASSERT_TRUE(p.Find(q, L"#2", &cancel));
    EXPECT_FALSE(cancel.visible) << "a failure has OK alone";
    EXPECT_TRUE(ProgramDriver::Screenshot(q, Shot(L"install_en_query_rights_failed")));
    ASSERT_TRUE(p.Click(q, L"#1"));
    DWORD code = 0;
    ASSERT_TRUE(p.WaitExit(30000, &code)) << "the wizard stays after the failure";
    EXPECT_NE(0u, code) << "a failed install reports success";
    EXPECT_EQ(before, ReadTree(folder)) << "something was written into the folder";
    EXPECT_EQ(ERROR_SUCCESS, DeleteUninstallKey());
}

// ---- the keyboard alone ----

// Every window of the install road from the keyboard alone (posted keys, no
// click): the language chosen by the arrows, each page's main button focused
// as its page shows, Tab through every control in reading order (the link,
// the licence, the folder, "Browse...", the boxes), Esc and the question box,
// also while installing. Shots of each page with the focus on its main
// button, and of the other controls with the focus. The archive of many files
// keeps the installing page up for a while.
TEST_F(InstallEn, TheKeyboardAloneWalksTheWholeInstall)
{
    const std::wstring folder = DefaultFolder();
    RemoveTree(folder);
    DeleteUninstallKey();
    RemoveAutoRun();
    for (const Language* lang : {&kEnglish, &kChinese}) {
        DeleteDesktopShortcut(lang->name);
        DeleteStartMenuFolder(lang->name);
    }
    const std::wstring exe = SetupWithArchive(L"many");
    ASSERT_FALSE(exe.empty());
    ProgramDriver p;
    ASSERT_TRUE(p.Start(exe));
    HWND lang = p.WaitHost(L"selLangWindow", kLong);
    ASSERT_TRUE(lang);
    EXPECT_TRUE(ProgramDriver::Screenshot(lang, Shot(L"keyboard_en_language")));
    // Tab enters the languages at the chosen one (English here), Up moves the
    // choice to Chinese, Down back to English, and Enter goes on with it.
    ProgramDriver::KeyPresses(lang, {VK_TAB, VK_UP});
    Sleep(1000);
    EXPECT_TRUE(ProgramDriver::Screenshot(lang, Shot(L"keyboard_en_language_item")));
    ProgramDriver::KeyPresses(lang, {VK_DOWN, VK_RETURN});
    HWND w = p.WaitHost(L"mainWindow", kLong);
    ASSERT_TRUE(w) << "Enter on a language did not go on";
    ASSERT_TRUE(p.WaitVisible(w, L"page_begin", 10000));
    EXPECT_EQ(L"Orvoesports", ProgramDriver::WindowTitle(w)) << "not in the language picked last";
    EXPECT_TRUE(ProgramDriver::Screenshot(w, Shot(L"keyboard_en_welcome")));

    // Esc asks to leave; in the question Tab goes to Cancel and Enter presses it.
    ProgramDriver::Key(w, VK_ESCAPE);
    ASSERT_TRUE(AnswerByKeys(p, {VK_TAB, VK_RETURN}, L"keyboard_en_query")) << "Esc did not ask";
    ASSERT_TRUE(p.Running());
    EXPECT_TRUE(p.WaitVisible(w, L"page_begin", 5000));

    // Tab goes round from "Next" to the agreement link; Enter follows it.
    ProgramDriver::Key(w, VK_TAB);
    Sleep(1000);
    EXPECT_TRUE(ProgramDriver::Screenshot(w, Shot(L"keyboard_en_welcome_link")));
    ProgramDriver::Key(w, VK_RETURN);
    ASSERT_TRUE(p.WaitVisible(w, L"page_license", 10000)) << "Tab and Enter did not follow the link";
    EXPECT_TRUE(ProgramDriver::Screenshot(w, Shot(L"keyboard_en_license")));
    ProgramDriver::Key(w, VK_TAB);  // the agreement's text
    Sleep(1000);
    EXPECT_TRUE(ProgramDriver::Screenshot(w, Shot(L"keyboard_en_license_text")));
    ProgramDriver::KeyPresses(w, {VK_NEXT, VK_TAB, VK_RETURN});
    ASSERT_TRUE(p.WaitVisible(w, L"page_config", 10000));
    EXPECT_TRUE(ProgramDriver::Screenshot(w, Shot(L"keyboard_en_options")));

    // From "Next": the folder, then "Browse..." (Space opens the system's
    // folder box, closed again).
    ProgramDriver::Key(w, VK_TAB);
    Sleep(1000);
    EXPECT_TRUE(ProgramDriver::Screenshot(w, Shot(L"keyboard_en_options_folder")));
    ProgramDriver::Key(w, VK_TAB);
    Sleep(1000);
    EXPECT_TRUE(ProgramDriver::Screenshot(w, Shot(L"keyboard_en_options_browse")));
    ProgramDriver::Key(w, VK_SPACE);
    HWND browse = p.WaitMessageBox(30000);
    ASSERT_TRUE(browse) << "Tab did not reach \"Browse...\"";
    ASSERT_TRUE(ProgramDriver::PressMessageBoxButton(browse, IDCANCEL));
    ASSERT_TRUE(ProgramDriver::WaitFor([&] { return Hidden(browse); }, 30000));
    // The three boxes: the start-menu links off, the start at logon on.
    ProgramDriver::KeyPresses(w, {VK_TAB, VK_TAB, VK_SPACE, VK_TAB, VK_SPACE});
    Sleep(1000);
    EXPECT_TRUE(ProgramDriver::Screenshot(w, Shot(L"keyboard_en_options_check")));
    ProgramDriver::KeyPresses(w, {VK_TAB, VK_RETURN});
    ASSERT_TRUE(p.WaitVisible(w, L"page_installing", 30000)) << "Tab did not reach \"Next\"";
    EXPECT_TRUE(ProgramDriver::Screenshot(w, Shot(L"keyboard_en_installing")));
    // Esc asks here too; Esc in the question lets the install go on.
    ProgramDriver::Key(w, VK_ESCAPE);
    ASSERT_TRUE(AnswerByKeys(p, {VK_ESCAPE})) << "Esc did not ask while installing";
    ASSERT_TRUE(p.WaitVisible(w, L"page_end", kLong));
    EXPECT_TRUE(ProgramDriver::Screenshot(w, Shot(L"keyboard_en_finish")));

    const std::wstring launcher = folder + L"\\OrvoMain.exe";
    EXPECT_EQ(std::string(2000, char(3)), ReadBytes(folder + L"\\part003.bin"));
    EXPECT_EQ(L"\"" + folder + L"\\OrvoUninstall.exe\"", KeyText(L"UninstallString"));
    EXPECT_EQ(0, _wcsicmp(launcher.c_str(),
                          LinkTarget(Special(CSIDL_COMMON_DESKTOPDIRECTORY) + L"\\Orvoesports.lnk").c_str()));
    EXPECT_FALSE(Exists(Special(CSIDL_COMMON_PROGRAMS) + L"\\Orvoesports")) << "its box was unticked";
    EXPECT_EQ(L"\"" + launcher + L"\"", RunValue()) << "its box was ticked";

    // On the finish page Tab goes round to the run-now box; Space unticks it,
    // Tab and Enter finish without starting the launcher.
    ASSERT_TRUE(CopyFileW(L"orvo_launch_marker.exe", launcher.c_str(), FALSE));
    ProgramDriver::KeyPresses(w, {VK_TAB, VK_SPACE, VK_TAB, VK_RETURN});
    ASSERT_TRUE(p.WaitExit(30000)) << "Enter on \"Finish\" did not end the wizard";
    Sleep(3000);
    EXPECT_FALSE(Exists(folder + L"\\launched.txt")) << "the launcher started with its box unticked";
    DeleteUninstallKey();
    RemoveAutoRun();
    RemoveTree(folder);
}

// The arrows move the language choice as in a group of radio buttons: Tab
// enters the two at English (the system's), Down goes round to Chinese and
// picks it, and Enter goes on in Chinese.
TEST_F(InstallEn, TheArrowsMoveTheLanguageChoiceAndEnterGoesOnWithIt)
{
    ProgramDriver p;
    ASSERT_TRUE(p.Start(kSetup));
    HWND lang = p.WaitHost(L"selLangWindow", kLong);
    ASSERT_TRUE(lang);
    ProgramDriver::KeyPresses(lang, {VK_TAB, VK_DOWN});
    Sleep(1000);
    EXPECT_TRUE(ProgramDriver::Screenshot(lang, Shot(L"keyboard_en_language_arrow")));
    ProgramDriver::Key(lang, VK_RETURN);
    HWND w = p.WaitHost(L"mainWindow", kLong);
    ASSERT_TRUE(w) << "Enter on a language did not go on";
    ASSERT_TRUE(p.WaitVisible(w, L"page_begin", 10000));
    EXPECT_EQ(kChinese.name, ProgramDriver::WindowTitle(w)) << "not in the language the arrow chose";
}

// ---- Chinese: the system's language is Chinese ----

TEST_F(InstallCn, ClosingWhileInstallingStopsTheWorker)
{
    CloseWhileInstalling(L"cn");
}

TEST_F(InstallCn, RefusesTheSavedGamesFolder)
{
    const std::wstring savedGames = KnownFolder(FOLDERID_SavedGames);
    ASSERT_FALSE(savedGames.empty());
    MakeFolders(savedGames);
    ProgramDriver p;
    HWND w = OpenWizard(p, kSetup);
    ASSERT_TRUE(w);
    ToOptions(p, w, false);
    ASSERT_TRUE(TypeInto(p, w, L"edit_location", savedGames));
    ExpectRefusal(p, w, L"install_cn_query_protected");
    CloseAndConfirm(p, w);
    EXPECT_TRUE(ReadTree(savedGames).empty()) << "something was written into Saved Games";
}

TEST_F(InstallCn, InstallsIntoTheDefaultFolderWithAutoRun)
{
    RemoveTree(DefaultFolder());
    InstallIntoDefaultFolder(kChinese, true, true);
}

TEST_F(InstallCn, EnglishChosenAndATypedFolderWithSpacesAndChineseCharacters)
{
    const std::wstring parent = L"C:\\Orvo 游戏 目录";
    const std::wstring folder = parent + L"\\Orvo 客户端 新";
    RemoveTree(parent);
    MakeFolders(parent);
    DeleteUninstallKey();
    RemoveAutoRun();
    ProgramDriver p;
    ASSERT_TRUE(p.Start(kSetup));
    HWND lang = p.WaitHost(L"selLangWindow", kLong);
    ASSERT_TRUE(lang);
    ASSERT_TRUE(p.Click(lang, L"item_english"));
    EXPECT_TRUE(ProgramDriver::Screenshot(lang, Shot(L"install_cn_language_english_chosen")));
    ASSERT_TRUE(p.Click(lang, L"btn_goon"));
    HWND w = p.WaitHost(L"mainWindow", kLong);
    ASSERT_TRUE(w);
    ToOptions(p, w, false);

    // A folder whose parent is missing is refused, and the parent is not made.
    ASSERT_TRUE(TypeInto(p, w, L"edit_location", L"C:\\没有的目录\\Orvoesports"));
    ExpectRefusal(p, w, L"install_en_query_no_parent");
    EXPECT_FALSE(Exists(L"C:\\没有的目录"));

    ASSERT_TRUE(TypeInto(p, w, L"edit_location", folder));
    EXPECT_TRUE(ProgramDriver::Screenshot(w, Shot(L"install_en_options_typed")));
    ASSERT_TRUE(p.Click(w, L"btn_to_install"));
    ASSERT_TRUE(p.WaitVisible(w, L"page_end", kLong));
    CheckInstalled(folder, kEnglish, false);

    ASSERT_TRUE(CopyFileW(L"orvo_launch_marker.exe", (folder + L"\\OrvoMain.exe").c_str(), FALSE));
    ASSERT_TRUE(p.Click(w, L"check_run_right_now"));  // off: finish starts nothing
    ASSERT_TRUE(p.Click(w, L"btn_finish"));
    ASSERT_TRUE(p.WaitExit(30000));
    Sleep(3000);
    EXPECT_FALSE(Exists(folder + L"\\launched.txt")) << "the launcher started with its box unchecked";
}

// ---- traced: runs only in the CTest entry install_flush_trace ----

// The trace of the file system calls strace made of this run (its Wine
// server included), named by ORVO_SYSCALL_TRACE; empty when there is none.
std::string SyscallTrace()
{
    wchar_t name[MAX_PATH] = {};
    if (!GetEnvironmentVariableW(L"ORVO_SYSCALL_TRACE", name, MAX_PATH)) return "";
    return ReadBytes(Cwd() + L"\\" + name);
}

std::string BaseName(const std::string& path)
{
    return path.substr(path.find_last_of('/') + 1);
}

// For each rename in trace whose new name is one of names: whether its file
// was flushed (fsync or fdatasync of it) after its last rename and before
// this one. A name renamed to more than once keeps its last answer.
std::map<std::string, bool> FlushedBeforeRename(const std::string& trace, const std::set<std::string>& names)
{
    const std::regex flush(R"re((?:fsync|fdatasync)\(\d+<([^>]*)>)re");
    const std::regex rename(R"re(rename(?:at2?)?\((?:[^,"]*, )?"([^"]*)", (?:[^,"]*, )?"([^"]*)")re");
    std::set<std::string> flushed;  // base names of files flushed and not renamed since
    std::map<std::string, bool> result;
    size_t start = 0;
    while (start < trace.size()) {
        size_t end = trace.find('\n', start);
        if (end == std::string::npos) end = trace.size();
        const std::string line = trace.substr(start, end - start);
        start = end + 1;
        std::smatch m;
        if (std::regex_search(line, m, flush)) {
            flushed.insert(BaseName(m[1]));
        } else if (std::regex_search(line, m, rename)) {
            const std::string from = BaseName(m[1]), to = BaseName(m[2]);
            if (names.count(to)) result[to] = flushed.count(from) != 0;
            flushed.erase(from);
        }
    }
    return result;
}

using InstallTraced = InstallTest;

// A power cut after a rename may leave the renamed file empty or zeroed on
// disk unless its bytes were flushed first: the launcher and the
// uninstaller would then be lost, and nothing repairs them.
TEST_F(InstallTraced, EachFileReachesTheDiskBeforeItTakesItsName)
{
    ASSERT_NE(0u, GetEnvironmentVariableW(L"ORVO_SYSCALL_TRACE", nullptr, 0))
        << "runs only under strace (CTest entry install_flush_trace)";
    const std::wstring folder = DefaultFolder();
    RemoveTree(folder);
    DeleteUninstallKey();
    ProgramDriver p;
    HWND w = OpenWizard(p, kSetup);
    ASSERT_TRUE(w);
    ToOptions(p, w, false);
    ASSERT_TRUE(p.Click(w, L"btn_to_install"));
    ASSERT_TRUE(p.WaitVisible(w, L"page_end", kLong));
    ASSERT_TRUE(p.Click(w, L"btn_close"));
    ASSERT_TRUE(p.WaitExit(30000));

    const std::set<std::string> names = {"OrvoMain.exe", "OrvoUninstall.exe"};
    std::map<std::string, bool> flushed;
    // strace writes each call as it ends; the server's last one may come a moment later.
    ProgramDriver::WaitFor(
        [&] { return (flushed = FlushedBeforeRename(SyscallTrace(), names)).size() == names.size(); }, 10000);
    for (const std::string& name : names) {
        ASSERT_TRUE(flushed.count(name)) << "no rename to " << name << " in the trace";
        EXPECT_TRUE(flushed[name]) << name << " took its name before its bytes were flushed";
    }
    RemoveTree(folder);
    DeleteUninstallKey();
}

// Enter alone walks a default install: each page's main button has the
// focus as its page shows, and Finish starts the launcher.
TEST_F(InstallCn, EnterAloneWalksADefaultInstall)
{
    const std::wstring folder = DefaultFolder();
    RemoveTree(folder);
    DeleteUninstallKey();
    RemoveAutoRun();
    ProgramDriver p;
    ASSERT_TRUE(p.Start(kSetup));
    HWND lang = p.WaitHost(L"selLangWindow", kLong);
    ASSERT_TRUE(lang);
    EXPECT_TRUE(ProgramDriver::Screenshot(lang, Shot(L"keyboard_cn_language")));
    ProgramDriver::Key(lang, VK_RETURN);
    HWND w = p.WaitHost(L"mainWindow", kLong);
    ASSERT_TRUE(w);
    ASSERT_TRUE(p.WaitVisible(w, L"page_begin", 10000));
    EXPECT_TRUE(ProgramDriver::Screenshot(w, Shot(L"keyboard_cn_welcome")));
    ProgramDriver::Key(w, VK_RETURN);
    ASSERT_TRUE(p.WaitVisible(w, L"page_config", 10000));
    EXPECT_TRUE(ProgramDriver::Screenshot(w, Shot(L"keyboard_cn_options")));
    ProgramDriver::Key(w, VK_RETURN);
    ASSERT_TRUE(p.WaitVisible(w, L"page_end", kLong));
    EXPECT_TRUE(ProgramDriver::Screenshot(w, Shot(L"keyboard_cn_finish")));
    CheckInstalled(folder, kChinese, false);
    ASSERT_TRUE(CopyFileW(L"orvo_launch_marker.exe", (folder + L"\\OrvoMain.exe").c_str(), FALSE));
    ProgramDriver::Key(w, VK_RETURN);
    ASSERT_TRUE(p.WaitExit(30000));
    EXPECT_TRUE(ProgramDriver::WaitFor([&] { return Exists(folder + L"\\launched.txt"); }, 60000))
        << "the launcher was not started";
}

}  // namespace
