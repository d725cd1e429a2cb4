#include "itemviews/SAppStartup.h"

#include "core/SMessageBoxTemplate.h"
#include "support/LeakCheck.h"

#include <gtest/gtest.h>
#include <ole2.h>

namespace {

using namespace WUI;

class AppStartup : public LeakChecked {};

// True when this thread holds no OLE initialisation: a new one is the first.
bool OleIsDown()
{
    const HRESULT hr = OleInitialize(nullptr);
    if (SUCCEEDED(hr)) OleUninitialize();
    return hr == S_OK;
}

TEST_F(AppStartup, MakesEverythingAndTearsItDownTwiceInOneProcess)
{
    ASSERT_TRUE(OleIsDown());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        IResProvider* prepared = nullptr;
        {
            SAppStartup startup(GetModuleHandleW(nullptr), [&prepared](SApplication& app, IResProvider* resources) {
                prepared = resources;
                app.AddResProvider(resources);
            });
            ASSERT_TRUE(startup.Ok());
            EXPECT_EQ(SApplication::GetSingletonPtr(), &startup.App());
            EXPECT_NE(startup.App().GetRenderFactory(), nullptr);
            EXPECT_NE(startup.App().GetRenderFactory()->GetImgDecoderFactory(), nullptr);
            EXPECT_NE(startup.App().GetTranslator(), nullptr);
            EXPECT_TRUE(startup.App().HasFactory(L"treeview"));
            // The system resources are in: the message box's template came with them.
            EXPECT_STREQ(GetMessageBoxTemplate().name(), L"WUI");
            // The program's resources reach prepare and stay with the application.
            ASSERT_NE(prepared, nullptr);
            EXPECT_EQ(startup.App().FindProvider(L"XML", L"SYS_XML_SKIN"), prepared);
            EXPECT_FALSE(OleIsDown());
        }
        EXPECT_EQ(SApplication::GetSingletonPtr(), nullptr);
        EXPECT_TRUE(GetMessageBoxTemplate().empty());
        EXPECT_TRUE(OleIsDown());
    }
}

// A module without the system resources: the start-up says so, calls no
// program code and leaves nothing behind.
TEST_F(AppStartup, AFailedStepLeavesNothingMade)
{
    bool prepared = false;
    {
        SAppStartup startup(GetModuleHandleW(L"kernel32.dll"),
                            [&prepared](SApplication&, IResProvider*) { prepared = true; });
        EXPECT_FALSE(startup.Ok());
        EXPECT_EQ(SApplication::GetSingletonPtr(), nullptr);
        EXPECT_TRUE(OleIsDown());
    }
    EXPECT_FALSE(prepared);
    EXPECT_TRUE(GetMessageBoxTemplate().empty());
    EXPECT_TRUE(OleIsDown());
}

}  // namespace
