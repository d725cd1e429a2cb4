/*
 * Shows one translated message modally, with its placeholders filled from arguments, and ends with
 * IDOK or IDCANCEL.
 */
#include "CQueryDlg.h"

#include "core/EventArgs.h"

CQueryDlg::CQueryDlg(const wchar_t* key, bool oneButton, std::vector<std::wstring> arguments)
    : SHostDialog(L"LAYOUT:XML_QUERYWND"), key_(key), oneButton_(oneButton), arguments_(std::move(arguments))
{}

INT_PTR CQueryDlg::Ask(const wchar_t* key, bool oneButton, HWND owner, std::vector<std::wstring> arguments)
{
    // The dialog lives on the stack for exactly the length of DoModal.
    CQueryDlg dialog(key, oneButton, std::move(arguments));
    return dialog.DoModal(owner);
}

std::wstring CQueryDlg::Fill(const std::wstring& message, const std::vector<std::wstring>& arguments)
{
    std::wstring filled;
    for (size_t i = 0; i < message.size(); ++i) {
        // Past the end, the next character reads as 0, so a trailing "%" stays as it is.
        const wchar_t next = i + 1 < message.size() ? message[i + 1] : 0;
        const size_t n = next >= L'1' && next <= L'9' ? static_cast<size_t>(next - L'0') : 0;
        // For example, "%2 of %1" with {"3", "10"} gives "10 of 3", "%0" stays, and "%%1" gives
        // "%" followed by the first argument.
        if (message[i] == L'%' && n >= 1 && n <= arguments.size()) {
            filled += arguments[n - 1];
            ++i;
        } else {
            filled += message[i];
        }
    }
    return filled;
}

BOOL CQueryDlg::OnFireEvent(WUI::EventArgs& args)
{
    // Events other than commands are left unhandled.
    if (args.GetId() != WUI::EventCmd::EventID) return FALSE;
    // nameFrom may be null for unnamed senders.
    if (args.nameFrom && wcscmp(args.nameFrom, L"btn_close") == 0) {
        EndModal(IDCANCEL);
        return TRUE;
    }
    return SHostDialog::OnFireEvent(args);
}

BOOL CQueryDlg::ProcessWindowMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId)
{
    if (mapId == 0 && msg == WM_INITDIALOG) {
        OnInitDialog();
        result = TRUE;
        return TRUE;
    }
    if (mapId == 0 && msg == WM_CLOSE) {
        EndModal(IDCANCEL);
        result = 0;
        return TRUE;
    }
    return SHostDialog::ProcessWindowMessage(hWnd, msg, wParam, lParam, result, mapId);
}

void CQueryDlg::OnInitDialog()
{
    if (WUI::SWindow* message = FindChildByName(L"txt_promption"))
        message->SetWindowText(Fill(message->TranslateText(key_).c_str(), arguments_).c_str());
    if (!oneButton_) return;
    // With one button, Cancel is hidden and OK gets a new position and offset so that it stands
    // alone.
    if (WUI::SWindow* cancel = FindChildByID(IDCANCEL)) cancel->SetVisible(FALSE, TRUE);
    if (WUI::SWindow* ok = FindChildByID(IDOK)) {
        ok->SetAttribute(L"pos", L"|0,77", FALSE);
        ok->SetAttribute(L"offset", L"-0.5,0", FALSE);
    }
}
