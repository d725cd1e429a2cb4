// Window factories by tag, base chains, and the class defaults they apply.
#include "core/SObjDefAttr.h"
#include "element/ElementHost.h"
#include "element/TestElements.h"
#include "support/LeakCheck.h"

#include <string>
#include <vector>

using namespace WUI;
using namespace elemtest;

namespace {

// RegisterTestElements is added as a standard set after the base fixture's setup and removed
// before its teardown. Every manager made inside a test therefore knows those tags, as the fresh
// manager at the end of the clone test shows.
class FactoryTest : public LeakChecked {
protected:
    void SetUp() override
    {
        LeakChecked::SetUp();
        SWindowFactoryMgr::AddStandardFactories(&RegisterTestElements);
    }
    void TearDown() override
    {
        SWindowFactoryMgr::RemoveStandardFactories(&RegisterTestElements);
        LeakChecked::TearDown();
    }
};

// Walks base names upward from the tag until one is null, leaving the tag itself out. The cap of
// 100 entries is what ends a base cycle such as ping/pong.
std::vector<std::wstring> BaseChain(const SWindowFactoryMgr& mgr, LPCWSTR tag)
{
    std::vector<std::wstring> chain;
    for (LPCWSTR base = mgr.BaseClassNameFromClassName(tag); base && chain.size() < 100;
         base = mgr.BaseClassNameFromClassName(base))
        chain.push_back(base);
    return chain;
}

// Attach adopts the pointer from CreateWindowByName into made, which stays null when no factory
// matches the tag.
SAutoRefPtr<SWindow> Create(SApplication& app, LPCWSTR tag)
{
    SAutoRefPtr<SWindow> made;
    made.Attach(app.CreateWindowByName(tag));
    return made;
}

// A factory of plain elements under any tag and base tag; counts its instances.
class AnyFactory : public SWindowFactory {
public:
    // live goes up in both constructors and down in the destructor, so it counts the locals,
    // temporaries and clones alive at any moment.
    AnyFactory(LPCWSTR tag, LPCWSTR base) : m_tag(tag), m_base(base) { ++live; }
    AnyFactory(const AnyFactory& other) : SWindowFactory(), m_tag(other.m_tag), m_base(other.m_base) { ++live; }
    ~AnyFactory() override { --live; }
    SWindow* NewWindow() const override { return new SWindow; }
    LPCWSTR GetBaseClassName() const override { return m_base; }
    LPCWSTR GetClassName() const override { return m_tag; }
    // Clone goes through the copy constructor, so every clone the table keeps adds one to live.
    SWindowFactory* Clone() const override { return new AnyFactory(*this); }

    static int live;

private:
    SStringW m_tag;
    // Only the base name is kept as a raw pointer, while the tag is copied into m_tag; every base
    // passed here is a string literal or null.
    LPCWSTR m_base;
};

int AnyFactory::live = 0;

}  // namespace

TEST_F(FactoryTest, TagTableAndBaseChains)
{
    ElementHost host;
    SApplication& app = host.App();
    // edit climbs richedit, div, then window, and window has no base of its own.
    EXPECT_EQ(BaseChain(app, L"edit"), (std::vector<std::wstring>{L"richedit", L"div", L"window"}));
    // "combobase" names a base but has no factory: the chain ends there.
    EXPECT_EQ(BaseChain(app, L"combobox"), std::vector<std::wstring>{L"combobase"});
    EXPECT_EQ(app.BaseClassNameFromClassName(L"window"), nullptr);
    EXPECT_EQ(app.BaseClassNameFromClassName(L"unknown"), nullptr);

    EXPECT_EQ(Create(app, L"Button").get(), nullptr);  // tags keep their case
    EXPECT_EQ(Create(app, L"combobase").get(), nullptr);
    SAutoRefPtr<SWindow> imgbtn = Create(app, L"imgbtn");
    ASSERT_NE(imgbtn.get(), nullptr);
    EXPECT_STREQ(imgbtn->GetClassName(), L"imgbtn");
    // IsClass matches the element's tag and each base up its chain, with case kept.
    for (LPCWSTR yes : {L"imgbtn", L"button", L"window"}) EXPECT_TRUE(imgbtn->IsClass(yes)) << yes;
    for (LPCWSTR no : {L"text", L"Button", L"div"}) EXPECT_FALSE(imgbtn->IsClass(no)) << no;
    // sobj_cast follows the C++ classes: TestImgBtn derives from TestButton but not from TestText.
    EXPECT_NE(sobj_cast<TestButton>(imgbtn.get()), nullptr);
    EXPECT_EQ(sobj_cast<TestText>(imgbtn.get()), nullptr);
    EXPECT_NE(imgbtn->GetSwnd(), 0u);
}

TEST_F(FactoryTest, TableKeepsACloneAndTheCallerItsOwnFactory)
{
    // live is static, so it is reset before counting starts.
    AnyFactory::live = 0;
    {
        ElementHost host;
        SApplication& app = host.App();
        {
            AnyFactory text(L"text", L"window"), blank(L"", nullptr), extra(L"extra", L"text");
            // "text" already belongs to the test set, the empty tag is refused, and a second
            // "extra" is refused. The 4 is the three locals plus the one clone kept for "extra".
            EXPECT_FALSE(app.RegisterFactory(L"text", text));  // the first registration stays
            EXPECT_FALSE(app.RegisterFactory(L"", blank));
            EXPECT_TRUE(app.RegisterFactory(L"extra", extra));
            EXPECT_FALSE(app.RegisterFactory(L"extra", extra));
            EXPECT_EQ(AnyFactory::live, 4) << "one clone kept, none for the refused";
        }
        // The caller's factories are gone; the table's clone goes on making elements.
        EXPECT_EQ(AnyFactory::live, 1);
        SAutoRefPtr<SWindow> made = Create(app, L"extra");
        EXPECT_NE(made.get(), nullptr);
        EXPECT_EQ(BaseChain(app, L"extra"), (std::vector<std::wstring>{L"text", L"window"}));
        // The refused replacement never took the tag, so "text" still makes a TestText.
        SAutoRefPtr<SWindow> text = Create(app, L"text");
        EXPECT_NE(sobj_cast<TestText>(text.get()), nullptr);
    }
    EXPECT_EQ(AnyFactory::live, 0) << "the table deletes its clones";
    // Adding a set twice registers it once.
    EXPECT_TRUE(SWindowFactoryMgr::AddStandardFactories(&RegisterTestElements));
    // A manager built after that call still gets the standard sets, so it has "edit".
    SWindowFactoryMgr fresh;
    EXPECT_TRUE(fresh.HasFactory(L"edit"));
}

TEST_F(FactoryTest, BaseCyclesEndAtTheChainLimit)
{
    ElementHost host;
    SApplication& app = host.App();
    // The table keeps its own clone, so a temporary factory is enough to register.
    ASSERT_TRUE(app.RegisterFactory(L"ping", AnyFactory(L"ping", L"pong")));
    ASSERT_TRUE(app.RegisterFactory(L"pong", AnyFactory(L"pong", L"ping")));
    ASSERT_TRUE(app.RegisterFactory(L"self", AnyFactory(L"self", L"self")));
    // A tag that names itself as base reports nullptr, while the two-step cycle still returns the
    // direct base.
    EXPECT_EQ(app.BaseClassNameFromClassName(L"self"), nullptr);
    EXPECT_STREQ(app.BaseClassNameFromClassName(L"ping"), L"pong");
    // Merging and looking up defaults along the cycle both end.
    ASSERT_TRUE(host.SetDefaults(L"<objattr><ping margin='1'/><pong padding='2'/><window margin-y='3'/></objattr>"));
    // ping merges its own margin with pong's padding, and pong picks up ping's margin. window's
    // margin-y never arrives, since the cycle does not reach window, and "self" gets no entry at
    // all.
    pugi::xml_node ping = SObjDefAttr::GetSingletonPtr()->GetDefAttribute(L"ping");
    EXPECT_STREQ(ping.attribute(L"margin").value(), L"1");
    EXPECT_STREQ(ping.attribute(L"padding").value(), L"2");
    pugi::xml_node pong = SObjDefAttr::GetSingletonPtr()->GetDefAttribute(L"pong");
    EXPECT_STREQ(pong.attribute(L"margin").value(), L"1");
    EXPECT_STREQ(pong.attribute(L"margin-y").value(), L"");  // "window" is not on the cycle
    EXPECT_FALSE(SObjDefAttr::GetSingletonPtr()->GetDefAttribute(L"self"));
}

TEST_F(FactoryTest, ClassDefaultsFollowTheBaseChainWithClassFirst)
{
    ElementHost host;
    SApplication& app = host.App();
    host.AddStyles(L"<style><class name='big' margin='9' colorText='#0a0b0c' align='right'/></style>");
    ASSERT_TRUE(
        host.SetDefaults(L"<objattr>"
                         L"<button colorText='#010203' margin='1'/>"
                         L"<imgbtn margin='5' class='big'/>"
                         L"<button margin='7'/>"  // a tag's first element wins
                         L"<window padding='3' valign='top'/>"
                         L"<div align='left'/>"
                         L"</objattr>"));

    // Own attributes, then the button's for names it lacks, then the window's;
    // the style class first although written last.
    SAutoRefPtr<SWindow> imgbtn = Create(app, L"imgbtn");
    // Worked: imgbtn's own margin 5 beats the class's 9. button supplies the colour, and #010203
    // reads back as 0xFF030201. Align 512 comes from the class, and inset 3 and valign top, read
    // as 0, come from window.
    const SwndStyle& s = imgbtn->GetStyle();
    EXPECT_EQ(s.m_rcMargin.left, 5);
    EXPECT_EQ(s.GetTextColor(0), 0xFF030201u);
    EXPECT_EQ(s.m_nTextAlign, 512u);  // from the style only
    EXPECT_EQ(s.m_rcInset.left, 3);
    EXPECT_EQ(s.m_nVAlign, 0u);

    SAutoRefPtr<SWindow> button = Create(app, L"button");
    // The first button entry, margin 1, wins over the later margin 7, and align stays at the
    // default 256.
    EXPECT_EQ(button->GetStyle().m_rcMargin.left, 1);
    EXPECT_EQ(button->GetStyle().m_nTextAlign, 256u);

    // No entry of its own: the nearest ancestor's ("div", merged with "window").
    SAutoRefPtr<SWindow> edit = Create(app, L"edit");
    // edit has no entry of its own, so it gets div's align left (0) and window's inset 3.
    EXPECT_EQ(edit->GetStyle().m_nTextAlign, 0u);
    EXPECT_EQ(edit->GetStyle().m_rcInset.left, 3);
    // text's only ancestor with an entry is window: inset 3 with the default align.
    SAutoRefPtr<SWindow> text = Create(app, L"text");
    EXPECT_EQ(text->GetStyle().m_rcInset.left, 3);
    EXPECT_EQ(text->GetStyle().m_nTextAlign, 256u);

    EXPECT_TRUE(SWindowFactoryMgr::ApplyDefaultAttributes(imgbtn.get()));
    EXPECT_FALSE(SWindowFactoryMgr::ApplyDefaultAttributes(button.get()));
    EXPECT_FALSE(SObjDefAttr::GetSingletonPtr()->GetDefAttribute(L"unknown"));
    // Init refuses an empty node.
    EXPECT_FALSE(SObjDefAttr::GetSingletonPtr()->Init(pugi::xml_node()));

    // Elements built from a layout get the defaults before their own attributes.
    host.Load(L"<root><imgbtn name='b' margin='6'/></root>");
    SWindow* fromXml = host.Find(L"b");
    ASSERT_NE(fromXml, nullptr);
    // The layout's margin 6 overrides the default 5, while inset 3 still comes from window.
    EXPECT_EQ(fromXml->GetStyle().m_rcMargin.left, 6);
    EXPECT_EQ(fromXml->GetStyle().m_rcInset.left, 3);
}
