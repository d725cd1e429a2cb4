/*
 * Sends the caption buttons' command events and the dialog's WM_INITDIALOG and WM_CLOSE to the
 * window's own handlers, and leaves everything else to SHostWnd.
 */
#include "ui/CProgramWnd.h"

#include "core/EventArgs.h"

#include <cwchar>

BOOL CProgramWnd::OnFireEvent(WUI::EventArgs& args)
{
    if (args.GetId() != WUI::EventCmd::EventID) return FALSE;
    if (IsNamed(args, L"btn_close")) {
        OnClose();
        return TRUE;
    }
    if (IsNamed(args, L"btn_min") || IsNamed(args, L"btn_restore")) {
        // Both buttons share one message; the sender's name picks SC_MINIMIZE or SC_RESTORE.
        SendMessage(WM_SYSCOMMAND, IsNamed(args, L"btn_min") ? SC_MINIMIZE : SC_RESTORE);
        return TRUE;
    }
    return FALSE;
}

BOOL CProgramWnd::ProcessWindowMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId)
{
    // Only the main message map (0) is intercepted.
    if (mapId == 0 && (msg == WM_INITDIALOG || msg == WM_CLOSE)) {
        result = 0;
        if (msg == WM_INITDIALOG) OnInitDialog(lParam);
        else OnClose();
        return TRUE;
    }
    return SHostWnd::ProcessWindowMessage(hWnd, msg, wParam, lParam, result, mapId);
}

bool IsNamed(const WUI::EventArgs& args, const wchar_t* name)
{
    // A null sender name never matches.
    return args.nameFrom && wcscmp(args.nameFrom, name) == 0;
}
