/*
 * Lets the user choose Chinese or English before the install wizard opens. The system language
 * sets the first choice. Hover, leave and click events restyle the two items, and ShowChoice keeps
 * the chosen one marked. Continue installs the chosen translation, hides this window and creates
 * the wizard with this window's handle.
 */
#include "CSelLangDlg.h"

#include "CQueryDlg.h"
#include "SetupStartup.h"

#include "core/EventArgs.h"

namespace {

const wchar_t kChinese[] = L"item_chinese_simplified";
const wchar_t kEnglish[] = L"item_english";
const wchar_t kChosenSkin[] = L"skin_lang_bkgnd";
const wchar_t kChosenColor[] = L"#00ace9";
const wchar_t kPlainColor[] = L"#ffffff";

}  // namespace

CSelLangDlg::CSelLangDlg() : CProgramWnd(L"LAYOUT:XML_SELLANG") {}

CSelLangDlg::~CSelLangDlg() = default;

void CSelLangDlg::OnInitDialog(LPARAM)
{
    const LCID system = GetSystemDefaultLCID();
    // Any system language that is not Chinese starts with English.
    languageIndex_ = IsChineseLanguage(system) ? 0 : 1;
    if (WUI::SWindow* logo = FindChildByName(L"img_logo"))
        logo->SetAttribute(L"iconIndex", languageIndex_ ? L"1" : L"0", FALSE);
    ShowChoice();
    for (const wchar_t* name : {kChinese, kEnglish}) {
        WUI::SWindow* item = FindChildByName(name);
        if (!item) continue;
        WUI::SEventSet* events = item->GetEventSet();
        events->SubscribeEvent(WUI::EventSwndMouseHover::EventID, &CSelLangDlg::OnItemHover, this);
        events->SubscribeEvent(WUI::EventSwndMouseLeave::EventID, &CSelLangDlg::OnItemLeave, this);
        events->SubscribeEvent(WUI::EventCmd::EventID, &CSelLangDlg::OnItemClick, this);
    }
    if (WUI::SWindow* goOn = FindChildByName(L"btn_goon"))
        goOn->GetEventSet()->SubscribeEvent(WUI::EventCmd::EventID, &CSelLangDlg::OnGoOn, this);
}

const wchar_t* CSelLangDlg::ChosenItemName() const
{
    return languageIndex_ ? kEnglish : kChinese;
}

void CSelLangDlg::ShowChoice()
{
    for (const wchar_t* name : {kChinese, kEnglish}) {
        WUI::SWindow* item = FindChildByName(name);
        if (!item) continue;
        const bool chosen = wcscmp(name, ChosenItemName()) == 0;
        // An empty skin removes the background from the item that is not chosen.
        item->SetAttribute(L"skin", chosen ? kChosenSkin : L"", FALSE);
        item->SetAttribute(L"colorText", chosen ? kChosenColor : kPlainColor, FALSE);
        item->SetCheck(chosen);  // Tab enters the two options at the chosen one
        item->Invalidate();
    }
}

bool CSelLangDlg::OnItemHover(WUI::EventArgs& args)
{
    // Without a sender there is nothing to restyle, so the event is left unhandled.
    if (!args.sender) return false;
    args.sender->SetAttribute(L"skin", kChosenSkin, FALSE);
    args.sender->Invalidate();
    return true;
}

bool CSelLangDlg::OnItemLeave(WUI::EventArgs& args)
{
    if (!args.sender) return false;
    // The chosen language keeps its mark.
    if (!IsNamed(args, ChosenItemName())) {
        args.sender->SetAttribute(L"skin", L"", TRUE);
        args.sender->Invalidate();
    }
    return true;
}

bool CSelLangDlg::OnItemClick(WUI::EventArgs& args)
{
    // Clicks from any other sender are left unhandled and the choice stays.
    if (IsNamed(args, kChinese)) languageIndex_ = 0;
    else if (IsNamed(args, kEnglish)) languageIndex_ = 1;
    else return false;
    ShowChoice();
    return true;
}

bool CSelLangDlg::OnGoOn(WUI::EventArgs&)
{
    // The translation is installed before the wizard is created and initialised.
    InstallTranslation(TranslationForIndex(languageIndex_));
    ShowWindow(SW_HIDE);
    if (!mainDlg_.Create(m_hWnd, 0, 0, 0, 0)) {
        // When the wizard cannot be created, this window is destroyed, which ends the setup's
        // loop.
        DestroyWindow();
        return true;
    }
    // lParam carries the index, 0 or 1, which the wizard's OnInitDialog reads as its language.
    mainDlg_.SendMessage(WM_INITDIALOG, 0, languageIndex_);
    mainDlg_.ShowWindow(SW_SHOWNORMAL);
    return true;
}

void CSelLangDlg::OnClose()
{
    // Only OK closes; Cancel, or a dialog that could not be made, keeps the window open.
    if (CQueryDlg::Ask(L"SureToExit", false, m_hWnd) == IDOK) DestroyWindow();
}
