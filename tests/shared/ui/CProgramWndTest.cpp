#include "ui/CProgramWnd.h"

#include "itemviews/SAppStartup.h"

#include <gtest/gtest.h>

namespace {

// A window that asks before it closes: the close button and WM_CLOSE only
// reach OnClose, which here just counts.
class CountingWnd : public CProgramWnd {
public:
    CountingWnd() : CProgramWnd(L"LAYOUT:XML_CAPTIONED") {}

    LPARAM initParam = -1;
    int inits = 0;
    int closes = 0;

protected:
    void OnInitDialog(LPARAM lParam) override
    {
        initParam = lParam;
        ++inits;
    }
    void OnClose() override { ++closes; }
};

WUI::SWindow* Child(CountingWnd& wnd, const wchar_t* name)
{
    WUI::SWindow* child = wnd.FindChildByName(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
}

TEST(ProgramWnd, CaptionButtonsAndFirstMessage)
{
    WUI::SAppStartup startup(GetModuleHandleW(nullptr), [](WUI::SApplication& app, WUI::IResProvider* resources) {
        app.AddResProvider(resources);
    });
    ASSERT_TRUE(startup.Ok());
    CountingWnd wnd;
    ASSERT_NE(wnd.Create(nullptr), nullptr);
    const HWND w = wnd.m_hWnd;
    wnd.ShowWindow(SW_SHOWNORMAL);

    ::SendMessageW(w, WM_INITDIALOG, 0, 7);
    EXPECT_EQ(wnd.inits, 1);
    EXPECT_EQ(wnd.initParam, 7);

    WUI::SWindow* minimize = Child(wnd, L"btn_min");
    WUI::SWindow* restore = Child(wnd, L"btn_restore");
    WUI::SWindow* close = Child(wnd, L"btn_close");
    WUI::SWindow* other = Child(wnd, L"btn_other");
    ASSERT_TRUE(minimize && restore && close && other);
    minimize->FireCommand();
    EXPECT_TRUE(IsIconic(w));
    restore->FireCommand();
    EXPECT_FALSE(IsIconic(w));

    // Closing is the window's own decision: the button and WM_CLOSE ask it,
    // and this one stays.
    close->FireCommand();
    EXPECT_EQ(wnd.closes, 1);
    ::SendMessageW(w, WM_CLOSE, 0, 0);
    EXPECT_EQ(wnd.closes, 2);
    EXPECT_TRUE(IsWindow(w));

    // Any other command is left to its subscribers.
    other->FireCommand();
    EXPECT_EQ(wnd.closes, 2);
    EXPECT_FALSE(IsIconic(w));
    EXPECT_EQ(wnd.inits, 1);
    wnd.DestroyWindow();
}

}  // namespace
