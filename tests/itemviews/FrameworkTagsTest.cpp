/*
 * Checks that registering the framework tags gives a newly made window factory manager a factory
 * for every widget family, and the base class each reports. A second registration must still
 * succeed. Afterwards the manager's standard factories are registered, each tag is checked for a
 * factory, then the base-class chains are compared. An unknown name must have no factory.
 */
#include "itemviews/FrameworkTags.h"

#include "support/LeakCheck.h"
#include "core/SWindowFactoryMgr.h"

#include <gtest/gtest.h>

namespace {

using namespace WUI;

// Fixture on LeakChecked, so whatever the test creates is checked at its end.
class FrameworkTags : public LeakChecked {};

TEST_F(FrameworkTags, EveryFamilyReachesANewTable)
{
    ASSERT_TRUE(AddFrameworkTags());
    EXPECT_TRUE(AddFrameworkTags());  // a second call adds nothing new
    // The manager is made after the tags are added, which the test name calls a new table.
    SWindowFactoryMgr mgr;
    mgr.RegisterStandardFactories();
    // One tag of each family the programs' layouts or the framework use.
    for (const wchar_t* tag :
         {L"window",      L"text",      L"imgbtn",   L"img",      L"check",    L"progress",   L"link",     L"div",
          L"scrollview",  L"scrollbar", L"caption",  L"realwnd",  L"hotkey",   L"spinButton", L"calendar", L"richedit",
          L"edit",        L"listbox",   L"listview", L"header",   L"listctrl", L"mclistview", L"tileview", L"combobox",
          L"comboview",   L"sliderbar", L"splitwnd", L"splitcol", L"splitrow", L"pane",       L"activex",  L"flash",
          L"mediaplayer", L"tabctrl",   L"page",     L"treectrl", L"treeview"}) {
        SCOPED_TRACE(testing::Message() << tag);
        EXPECT_TRUE(mgr.HasFactory(tag));
    }
    // Each pair is the direct base the manager reports for a tag; some chains go through an
    // intermediate family, such as edit to richedit and listbox to scrollview.
    EXPECT_STREQ(L"div", mgr.BaseClassNameFromClassName(L"scrollview"));
    EXPECT_STREQ(L"div", mgr.BaseClassNameFromClassName(L"richedit"));
    EXPECT_STREQ(L"richedit", mgr.BaseClassNameFromClassName(L"edit"));
    EXPECT_STREQ(L"scrollview", mgr.BaseClassNameFromClassName(L"listbox"));
    EXPECT_STREQ(L"div", mgr.BaseClassNameFromClassName(L"listview"));
    EXPECT_STREQ(L"div", mgr.BaseClassNameFromClassName(L"listctrl"));
    EXPECT_STREQ(L"div", mgr.BaseClassNameFromClassName(L"tileview"));
    EXPECT_STREQ(L"combobase", mgr.BaseClassNameFromClassName(L"combobox"));
    EXPECT_STREQ(L"combobase", mgr.BaseClassNameFromClassName(L"comboview"));
    EXPECT_STREQ(L"progress", mgr.BaseClassNameFromClassName(L"sliderbar"));
    EXPECT_STREQ(L"splitwnd", mgr.BaseClassNameFromClassName(L"splitrow"));
    EXPECT_STREQ(L"activex", mgr.BaseClassNameFromClassName(L"mediaplayer"));
    EXPECT_STREQ(L"window", mgr.BaseClassNameFromClassName(L"tabctrl"));
    EXPECT_STREQ(L"scrollview", mgr.BaseClassNameFromClassName(L"treectrl"));
    EXPECT_STREQ(L"div", mgr.BaseClassNameFromClassName(L"treeview"));
    // A name outside the registered families must report no factory.
    EXPECT_FALSE(mgr.HasFactory(L"Button"));
}

}  // namespace
