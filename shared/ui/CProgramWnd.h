// The programs' own top windows: a host window whose caption buttons
// "btn_close", "btn_min" and "btn_restore" close it (through the window's
// own OnClose, which may ask first), minimise and restore it, and which
// hands its first message, WM_INITDIALOG, to OnInitDialog.
#pragma once

#include "core/SHostWnd.h"

class CProgramWnd : public WUI::SHostWnd {
public:
    explicit CProgramWnd(LPCWSTR layout) : SHostWnd(layout) {}

    // The caption buttons' commands; every other event is left to the
    // subscribers (FALSE).
    BOOL OnFireEvent(WUI::EventArgs& args) override;
    // WM_INITDIALOG and WM_CLOSE (both 0); the rest goes to the host.
    BOOL ProcessWindowMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId) override;

protected:
    // What the window does at WM_INITDIALOG, with its lParam.
    virtual void OnInitDialog(LPARAM lParam) = 0;
    // What the close button and WM_CLOSE do.
    virtual void OnClose() = 0;
};

// Whether the event comes from the element of that name.
bool IsNamed(const WUI::EventArgs& args, const wchar_t* name);
