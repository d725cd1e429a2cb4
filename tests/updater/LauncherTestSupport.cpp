#include "LauncherTestSupport.h"

#include <shellapi.h>

#include <fstream>
#include <sstream>

#include "core/SMessageBoxTemplate.h"
#include "core/SResProviderPE.h"
#include "host/HostTestSupport.h"
#include "itemviews/FrameworkTags.h"
#include "render/IImgDecoder.h"

LauncherApp::LauncherApp(const TranslationLoader* load)
{
    WUI::AddFrameworkTags();
    WUI::CreateRenderFactory_GDI(&m_factory);
    // When the GDI+ decoder factory cannot be made, none is set on the render factory here.
    if (WUI::CreateImgDecoderFactory(L"imgdecoder-gdip", &m_decoders)) m_factory->SetImgDecoderFactory(m_decoders);
    m_app.reset(new WUI::SApplication(m_factory, GetModuleHandleW(nullptr), L"WUIHOST"));
    WUI::SAutoRefPtr<WUI::IResProvider> pe;
    pe.Attach(new WUI::SResProviderPE);
    // The provider reads this executable's own module, so system resources and the launcher UI
    // come from the test binary.
    pe->Init(reinterpret_cast<WPARAM>(GetModuleHandleW(nullptr)));
    m_app->LoadSystemResources(pe);
    PrepareLauncherUi(*m_app, pe);
    if (WUI::CreateTranslatorMgr(&m_translators) && m_translators) {
        m_app->SetTranslator(m_translators);
        // m_translated stays false when no translator manager could be made.
        m_translated = load ? InstallLauncherTranslation(*m_app, *load) : InstallLauncherTranslation(*m_app);
    }
}

LauncherApp::~LauncherApp()
{
    // The application goes first, while the factory, decoders and translators it was handed are
    // still held. The message box template is released after it.
    m_app.reset();
    WUI::ReleaseGlobalMsgBoxTemplate();
    if (m_translators) m_translators->Release();
    if (m_decoders) m_decoders->Release();
    m_factory->Release();
}

std::wstring WideOf(const std::string& utf8)
{
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    // n counts the terminating null. The resize trims at the first null, so a failed conversion
    // gives an empty string.
    std::wstring out(n > 0 ? size_t(n) : 1, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, &out[0], n);
    out.resize(wcslen(out.c_str()));
    return out;
}

std::string Utf8Of(const std::wstring& wide)
{
    int n = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? size_t(n) : 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, &out[0], n, nullptr, nullptr);
    out.resize(strlen(out.c_str()));
    return out;
}

std::wstring FullPathOf(const std::wstring& path)
{
    wchar_t full[1024];
    DWORD n = GetFullPathNameW(path.c_str(), 1024, full, nullptr);
    // Falls back to the path as given when resolution fails or needs 1024 characters or more.
    return n && n < 1024 ? std::wstring(full, n) : path;
}

std::string ReadWide(const std::wstring& path)
{
    FILE* in = _wfopen(path.c_str(), L"rb");
    if (!in) return std::string();
    std::string bytes;
    char block[65536];
    size_t n;
    while ((n = fread(block, 1, sizeof block, in)) > 0) bytes.append(block, n);
    fclose(in);
    return bytes;
}

void WriteWide(const std::wstring& path, const std::string& bytes)
{
    FILE* out = _wfopen(path.c_str(), L"wb");
    // A file that cannot be opened is skipped without any report.
    if (!out) return;
    fwrite(bytes.data(), 1, bytes.size(), out);
    fclose(out);
}

bool ExistsWide(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void RemoveTreeWide(const std::wstring& folder)
{
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = entry.cFileName;
            if (name == L"." || name == L"..") continue;
            std::wstring child = folder + L"\\" + name;
            // Every directory entry is entered, reparse points too. Files lose read-only first so
            // DeleteFileW can remove them.
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTreeWide(child);
            } else {
                SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(child.c_str());
            }
        } while (FindNextFileW(find, &entry));
        FindClose(find);
    }
    RemoveDirectoryW(folder.c_str());
}

void MakeFoldersWide(const std::wstring& folder)
{
    // Creates each prefix that ends before a separator, searching from index 1 so a leading
    // separator makes no prefix. For C:\a\b it tries C:, C:\a, then C:\a\b, and an existing folder
    // just fails.
    for (size_t i = 0; (i = folder.find_first_of(L"\\/", i + 1)) != std::wstring::npos;)
        CreateDirectoryW(folder.substr(0, i).c_str(), nullptr);
    CreateDirectoryW(folder.c_str(), nullptr);
}

bool SaveWindowPicture(HWND window, const wchar_t* path)
{
    // PNG files are written by the PNG decoder's encoder.
    WUI::IRenderFactory* factory = nullptr;
    WUI::IImgDecoderFactory* png = nullptr;
    // Uses a fresh factory with the PNG codec set, released after the save whether or not the save
    // succeeded.
    if (!WUI::CreateRenderFactory_GDI(&factory) || !WUI::CreateImgDecoderFactory(L"imgdecoder-png", &png)) return false;
    factory->SetImgDecoderFactory(png);
    bool saved = hosttest::SaveScreenshot(factory, window, path);
    png->Release();
    factory->Release();
    return saved;
}

InheritProbe::InheritProbe()
{
    // bInheritHandle TRUE lets children created with handle inheritance get the event. Its handle
    // value goes into the environment in decimal, which children started later copy.
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    m_event = CreateEventW(&inheritable, TRUE, FALSE, nullptr);
    if (m_event) SetEnvironmentVariableW(L"ORVO_PROBE_HANDLE", std::to_wstring(uintptr_t(m_event)).c_str());
}

InheritProbe::~InheritProbe()
{
    // The variable is cleared before the handle closes, so a child started afterwards never sees a
    // value that no longer names the event.
    SetEnvironmentVariableW(L"ORVO_PROBE_HANDLE", nullptr);
    if (m_event) CloseHandle(m_event);
}

std::string StandInClientBytes()
{
    // Empty when the file the build names cannot be opened.
    return ReadWide(STAND_IN_CLIENT_EXE);
}

std::string WaitForClientRecord(const std::wstring& folder, DWORD ms)
{
    const std::wstring path = folder + L"\\client_started.txt";
    DWORD start = GetTickCount();
    do {
        // Polls every 50 ms. A missing file reads as empty, so a client that has not started yet
        // just keeps the loop going.
        std::string record = ReadWide(path);
        // Written whole by the client: complete once its last line ends.
        if (!record.empty() && record.back() == '\n' && record.find("inherited=") != std::string::npos) return record;
        Sleep(50);
    } while (GetTickCount() - start < ms);
    return std::string();
}

Launcher::~Launcher()
{
    // A zero wait tells whether the launcher is still running, and only then is it terminated with
    // exit code 1.
    if (process.Valid() && WaitForSingleObject(process.Get(), 0) == WAIT_TIMEOUT) TerminateProcess(process.Get(), 1);
}

Launcher StartLauncherIn(const wchar_t* launcherExe, const std::wstring& folder, const std::string& updateUrl)
{
    // An existing copy is kept (fail-if-exists) and started, since it may be in use. Any other
    // copy failure returns a Launcher with no process.
    const std::wstring exe = folder + L"\\OrvoMain.exe";
    // A launcher already there may be running.
    if (!CopyFileW(launcherExe, exe.c_str(), TRUE) && GetLastError() != ERROR_FILE_EXISTS) return Launcher();
    return StartLauncherFor(exe, folder, updateUrl);
}

Launcher StartLauncherFor(const std::wstring& exe, const std::wstring& folder, const std::string& updateUrl,
                          HANDLE token)
{
    Launcher launcher;
    std::wstring commandLine = L"\"" + exe + L"\" --appPath \"" + folder + L"\" --updateUrl " + WideOf(updateUrl);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    // Both calls pass bInheritHandles TRUE, so an InheritProbe's event reaches the launcher.
    // CreateProcess may write into the command line, hence the mutable buffer.
    const BOOL started = token ? CreateProcessAsUserW(token, exe.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0,
                                                      nullptr, nullptr, &startup, &info)
                               : CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr,
                                                nullptr, &startup, &info);
    if (!started) return launcher;
    // Only the process handle is kept; the thread handle is closed at once.
    CloseHandle(info.hThread);
    launcher.process.Reset(info.hProcess);
    launcher.id = info.dwProcessId;
    return launcher;
}

DWORD ExitCodeWithin(const Launcher& launcher, DWORD ms)
{
    // Any wait result other than signalled, a failed wait included, reports STILL_ACTIVE.
    if (WaitForSingleObject(launcher.process.Get(), ms) != WAIT_OBJECT_0) return STILL_ACTIVE;
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(launcher.process.Get(), &code);
    return code;
}

namespace {

// Reaches MatchWindow through EnumWindows's LPARAM. whose is held by reference, so a search must
// not outlive the caller's function object.
struct WindowSearch {
    const std::function<bool(DWORD)>& whose;
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND w, LPARAM p)
{
    auto* search = reinterpret_cast<WindowSearch*>(p);
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    RECT rc;
    // A window matches only when whose accepts its owner, it is visible and it is exactly 719
    // pixels wide. TRUE keeps the enumeration going; FALSE stops it at the first match.
    if (!search->whose(owner) || !IsWindowVisible(w) || !GetWindowRect(w, &rc) || rc.right - rc.left != 719)
        return TRUE;
    search->found = w;
    return FALSE;
}

}  // namespace

HWND WaitForLauncherWindow(const std::function<bool(DWORD processId)>& whose, DWORD ms)
{
    WindowSearch search = {whose, nullptr};
    const DWORD start = GetTickCount();
    // Every 100 ms the whole window list is scanned again, and the first match ends the wait.
    do {
        EnumWindows(MatchWindow, LPARAM(&search));
        if (search.found) return search.found;
        Sleep(100);
    } while (GetTickCount() - start < ms);
    return nullptr;
}

HWND WaitForLauncherWindow(DWORD processId, DWORD ms)
{
    return WaitForLauncherWindow([processId](DWORD id) { return id == processId; }, ms);
}

bool WaitUntil(const std::function<bool()>& done, DWORD ms)
{
    const DWORD start = GetTickCount();
    while (!done()) {
        // Unsigned subtraction keeps the elapsed time right across a GetTickCount wrap. With ms 0,
        // done is asked exactly once.
        if (GetTickCount() - start >= ms) return false;
        Sleep(50);
    }
    return true;
}

bool WaitGone(const std::wstring& path, DWORD ms)
{
    const DWORD start = GetTickCount();
    while (ExistsWide(path)) {
        // The test here is strictly greater, so a path still present at exactly ms gets one more
        // 100 ms look.
        if (GetTickCount() - start > ms) return false;
        Sleep(100);
    }
    return true;
}
