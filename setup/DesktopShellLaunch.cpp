/*
 * Starts a program through the desktop shell, so the program gets the shell's rights. It walks
 * from the shell's window list to the desktop window, then to that window's browser, its active
 * view, the view's background object and the shell automation object behind it, and that object
 * runs ShellExecute. If any step fails, StartAsDesktopUser starts the program with CreateProcess
 * instead. Variant owns the VARIANT arguments and clears them when it goes out of scope.
 */
#include "DesktopShellLaunch.h"

#include <exdisp.h>
#include <shldisp.h>
#include <shlobj.h>

#include "base/WinHandles.h"

namespace {

// A VARIANT that frees what it holds.
struct Variant {
    VARIANT value;
    Variant() { VariantInit(&value); }
    explicit Variant(const std::wstring& text) : Variant()
    {
        value.vt = VT_BSTR;
        value.bstrVal = SysAllocString(text.c_str());
    }
    explicit Variant(long number) : Variant()
    {
        value.vt = VT_I4;
        value.lVal = number;
    }
    // VariantClear frees the BSTR that the text constructor allocated.
    ~Variant() { VariantClear(&value); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
};

// The automation object of the shell behind the desktop's view.
HRESULT DesktopShellDispatch(WUI::ComRef<IShellDispatch2>& shell)
{
    WUI::ComRef<IShellWindows> windows;
    // CLSCTX_LOCAL_SERVER asks for the window list that the shell's own process serves.
    HRESULT hr =
        CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER, IID_IShellWindows, windows.ReceiveVoid());
    if (FAILED(hr)) return hr;
    // CSIDL_DESKTOP passed as a VT_I4 location, together with SWC_DESKTOP, selects the desktop
    // window rather than an Explorer folder window.
    Variant desktop(long(CSIDL_DESKTOP));
    Variant none;
    long window = 0;
    WUI::ComRef<IDispatch> found;
    hr = windows->FindWindowSW(&desktop.value, &none.value, SWC_DESKTOP, &window, SWFO_NEEDDISPATCH,
                               reinterpret_cast<IDispatch**>(found.ReceiveVoid()));
    // Any success code other than S_OK is returned as a failure, so the caller's SUCCEEDED test
    // falls back to the direct start.
    if (hr != S_OK || !found.Get()) return FAILED(hr) ? hr : E_FAIL;  // S_FALSE: no desktop window
    WUI::ComRef<IServiceProvider> services;
    if (FAILED(hr = found->QueryInterface(IID_IServiceProvider, services.ReceiveVoid()))) return hr;
    WUI::ComRef<IShellBrowser> browser;
    if (FAILED(hr = services->QueryService(SID_STopLevelBrowser, IID_IShellBrowser, browser.ReceiveVoid()))) return hr;
    WUI::ComRef<IShellView> view;
    if (FAILED(hr = browser->QueryActiveShellView(reinterpret_cast<IShellView**>(view.ReceiveVoid())))) return hr;
    WUI::ComRef<IDispatch> background;
    // SVGIO_BACKGROUND asks for the view's own object rather than a selected item, and only that
    // object leads to the shell's Application.
    if (FAILED(hr = view->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, background.ReceiveVoid()))) return hr;
    WUI::ComRef<IShellFolderViewDual> folderView;
    if (FAILED(hr = background->QueryInterface(IID_IShellFolderViewDual, folderView.ReceiveVoid()))) return hr;
    WUI::ComRef<IDispatch> application;
    if (FAILED(hr = folderView->get_Application(reinterpret_cast<IDispatch**>(application.ReceiveVoid())))) return hr;
    return application->QueryInterface(IID_IShellDispatch2, shell.ReceiveVoid());
}

// As the setup started the launcher before: shown, no handle inherited.
bool StartDirectly(const std::wstring& exe, const std::wstring& folder)
{
    // The quoted exe is the command line's first token, so a path with spaces parses as one
    // argument; CreateProcessW may write into this buffer, so it cannot be a const string.
    std::wstring commandLine = L"\"" + exe + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOW;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                        &process))
        return false;
    // Both handles are closed on return; the started process is not waited for.
    WUI::UniqueHandle thread(process.hThread), launched(process.hProcess);
    return true;
}

}  // namespace

HRESULT StartThroughDesktopShell(const std::wstring& exe, const std::wstring& folder)
{
    // The setup's window thread has COM already; any other thread gets it here.
    WUI::ComApartment com;
    WUI::ComRef<IShellDispatch2> shell;
    HRESULT hr = DesktopShellDispatch(shell);
    if (FAILED(hr)) return hr;
    BSTR file = SysAllocString(exe.c_str());
    // SysAllocString returns null when it cannot allocate.
    if (!file) return E_OUTOFMEMORY;
    const std::wstring none;
    Variant arguments(none), directory(folder), verb(none), show(long(SW_SHOWNORMAL));
    hr = shell->ShellExecute(file, arguments.value, directory.value, verb.value, show.value);
    SysFreeString(file);
    return hr;
}

LaunchRoad StartAsDesktopUser(const std::wstring& exe, const std::wstring& folder, const ShellStart& shell)
{
    // Only a failing HRESULT falls back; a shell that accepted the request is not second-guessed.
    if (SUCCEEDED(shell(exe, folder))) return LaunchRoad::Shell;
    return StartDirectly(exe, folder) ? LaunchRoad::Direct : LaunchRoad::Failed;
}
