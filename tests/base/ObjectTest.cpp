/*
 * Tests the reference-counted object bases, SAutoRefPtr, attribute dispatch in SObject subclasses,
 * XML initialisation, checked downcasts and the text translation hook. Skin declares its
 * attributes through the WUI_ATTR macros, each with the HRESULT it gives on success. Button
 * records each attribute name it receives, which shows the order in which InitFromXml applies
 * them. g_destroyed counts destructor runs and is reset by each test that reads it.
 */
#include "support/LeakCheck.h"

#include "base/SAutoRefPtr.h"
#include "base/SObject.h"
#include "base/TranslateTextHook.h"
#include "base/XmlMarks.h"

#include <vector>

using namespace WUI;

using ObjectTest = LeakChecked;

namespace {

int g_destroyed = 0;

struct Counted : TObjRefImpl<IObjRef> {
    ~Counted() override { ++g_destroyed; }
};

// The count lives in a base; the final release must destroy the whole object.
struct Outer;
struct OuterBase : TObjRefImpl2<IObjRef, Outer> {
    int base = 0;
};
struct Outer : OuterBase {
    SStringW payload{L"owned text"};
    ~Outer() override { ++g_destroyed; }
};

// Colour from a style class, overridden by the node's own attribute.
class Skin : public SObject {
    WUI_CLASS_NAME(Skin, SObject, L"skin")
    WUI_ATTRS_BEGIN()
        WUI_ATTR_CUSTOM(L"class", OnClass)
        WUI_ATTR_INT(L"alpha", alpha, S_OK)
        WUI_ATTR_INT(L"colour", colour, S_FALSE)
        WUI_ATTR_STRING(L"name", name, S_FALSE)
        WUI_ATTR_FLAG(L"lit", lit, S_FALSE)
    WUI_ATTRS_END(SObject)

public:
    // Handler of "class". The value "x" sets a colour, which a colour attribute applied later
    // overrides. The handler also counts its calls.
    HRESULT OnClass(const SStringW& value, BOOL)
    {
        ++classCalls;
        if (value == L"x") colour = 0x111111;
        return S_FALSE;
    }
    void OnInitFinished(pugi::xml_node) override { finished = true; }

    int alpha = 255, colour = 0, classCalls = 0;
    SStringW name;
    bool lit = false;
    bool finished = false;
    std::vector<SStringW> seen;
};

class Button : public Skin {
    WUI_CLASS_NAME(Button, Skin, L"button")
public:
    // Records the name as passed, before the base dispatches it.
    HRESULT SetAttribute(const SStringW& n, const SStringW& v, BOOL loading) override
    {
        seen.push_back(n);
        return Skin::SetAttribute(n, v, loading);
    }
};

class Progress : public SObject {
    WUI_CLASS_NAME(Progress, SObject, L"progress")
};

// Translation hook that prefixes "T:" and ignores its second argument.
SStringW Upper(const SStringW& text, const SStringW&)
{
    return SStringW(L"T:") + text;
}

}  // namespace

TEST_F(ObjectTest, ReferenceCounts)
{
    g_destroyed = 0;
    Counted* c = new Counted;
    // A new object starts at a count of 1, so AddRef gives 2.
    EXPECT_EQ(c->AddRef(), 2);
    EXPECT_EQ(c->Release(), 1);
    EXPECT_EQ(g_destroyed, 0);
    EXPECT_EQ(c->Release(), 0);
    EXPECT_EQ(g_destroyed, 1);

    Outer* o = new Outer;
    // Releasing through the base must run Outer's destructor, which g_destroyed shows.
    EXPECT_EQ(o->Release(), 0);
    EXPECT_EQ(g_destroyed, 2);
}

TEST_F(ObjectTest, AutoRefPtrHoldsOneReference)
{
    g_destroyed = 0;
    Counted* c = new Counted;
    {
        SAutoRefPtr<Counted> a;
        // The creator's count of 1 becomes a's. Copying into b adds one, so the probing AddRef
        // shows 3.
        a.Attach(c);  // takes the creator's reference
        SAutoRefPtr<Counted> b(a);
        EXPECT_EQ(c->AddRef(), 3);
        c->Release();
        b = c;  // the held pointer: nothing changes
        EXPECT_EQ(c->AddRef(), 3);
        c->Release();
        b = nullptr;
        // Clearing b releases its reference, leaving a's.
        EXPECT_EQ(c->AddRef(), 2);
        c->Release();
    }
    // The release by a at the end of the scope destroys the object once.
    EXPECT_EQ(g_destroyed, 1);
}

TEST_F(ObjectTest, AttributeDispatch)
{
    Skin s;
    struct Case {
        const wchar_t* name;
        const wchar_t* value;
        HRESULT result;
    } cases[] = {
        {L"ALPHA", L"0x1F", S_OK}, {L"colour", L"31", S_FALSE}, {L"Name", L"n1", S_FALSE},
        {L"alpha", L"zz", E_FAIL}, {L"unknown", L"1", E_FAIL},
    };
    // Names match in any letter case ("ALPHA", "Name"). A refused value and an unknown name both
    // give E_FAIL. Otherwise the call gives the declared result: S_OK for alpha, S_FALSE for
    // colour and name.
    for (const Case& c : cases) EXPECT_EQ(s.SetAttribute(c.name, c.value, FALSE), c.result) << c.name;
    // "0x1F" was read as hex, which is 31.
    EXPECT_EQ(s.alpha, 0x1F);
    EXPECT_EQ(s.colour, 31);
    EXPECT_STREQ(s.name, L"n1");
}

// A flag attribute takes what an integer attribute takes, with the same
// result, and is on for any number but 0; what the integer form refuses
// leaves the flag alone.
TEST_F(ObjectTest, FlagAttributeReadsAsTheIntegerFormReads)
{
    struct Case {
        const wchar_t* value;
        HRESULT result;
        bool lit;
    } cases[] = {
        {L"1", S_FALSE, true},  {L"0", S_FALSE, false},   {L"2", S_FALSE, true},    {L"0", S_FALSE, false},
        {L"-1", S_FALSE, true}, {L"0x0", S_FALSE, false}, {L"0x10", S_FALSE, true}, {L"abc", E_FAIL, true},
        {L"0", S_FALSE, false}, {L"", E_FAIL, false},     {L"on", E_FAIL, false},
    };
    Skin s;
    // The cases run in order on one object. After "abc" the flag keeps the true from before it,
    // and after "" and "on" it keeps the false left by "0".
    for (const Case& c : cases) {
        EXPECT_EQ(s.SetAttribute(L"lit", c.value, FALSE), c.result) << c.value;
        EXPECT_EQ(s.lit, c.lit) << c.value;
        const int before = s.alpha;
        // alpha is declared with S_OK where lit has S_FALSE, so an accepted value gives a
        // different result. A refused value leaves alpha as it was.
        EXPECT_EQ(s.SetAttribute(L"alpha", c.value, FALSE), c.result == S_FALSE ? S_OK : E_FAIL) << c.value;
        if (c.result == S_FALSE) {
            EXPECT_EQ(s.alpha != 0, c.lit) << c.value;
        } else {
            EXPECT_EQ(s.alpha, before) << c.value;
        }
    }
}

TEST_F(ObjectTest, InitFromXmlAppliesClassFirstAndOnce)
{
    pugi::xml_document doc;
    // CLASS is in capitals and comes after colour, yet it is applied first.
    ASSERT_TRUE(doc.load_string(L"<button colour='0x222222' CLASS='x' alpha='7'/>"));
    Button b;
    EXPECT_TRUE(b.InitFromXml(doc.first_child()));
    // Applied once: the class attribute is not applied again in the main pass.
    EXPECT_EQ(b.classCalls, 1);
    // The node's colour overrides the class's 0x111111 because it is applied later.
    EXPECT_EQ(b.colour, 0x222222);
    EXPECT_EQ(b.alpha, 7);
    EXPECT_TRUE(b.finished);
    ASSERT_EQ(b.seen.size(), 3u);
    EXPECT_STREQ(b.seen[0], L"class");
    EXPECT_STREQ(b.seen[1], L"colour");
    EXPECT_STREQ(b.seen[2], L"alpha");
    // The mark is gone after the loop.
    EXPECT_EQ(XmlGetMark(doc.first_child().attribute(L"CLASS")), 0);

    Button empty;
    // An empty node fails, and OnInitFinished is not called.
    EXPECT_FALSE(empty.InitFromXml(pugi::xml_node()));
    EXPECT_FALSE(empty.finished);
}

TEST_F(ObjectTest, CheckedDowncast)
{
    Button b;
    SObject* obj = &b;
    EXPECT_EQ(sobj_cast<Button>(obj), &b);
    EXPECT_EQ(sobj_cast<Skin>(obj), &b);
    // Progress is not in Button's class chain, so the cast gives null.
    EXPECT_EQ(sobj_cast<Progress>(obj), nullptr);
    EXPECT_EQ(sobj_cast<Button>(static_cast<SObject*>(nullptr)), nullptr);
    EXPECT_STREQ(obj->GetClassName(), L"button");
    EXPECT_FALSE(SObject().IsClass(L"button"));
    // A plain SObject has no class name.
    EXPECT_EQ(SObject().GetClassName(), nullptr);
}

TEST_F(ObjectTest, TranslateTextWithoutAndWithATranslator)
{
    Skin s;
    EXPECT_STREQ(s.TranslateText(L"hello"), L"hello");
    // With a hook set, TranslateText returns the hook's result. Clearing the hook returns the text
    // unchanged again.
    SetTranslateTextHook(&Upper);
    EXPECT_STREQ(s.TranslateText(L"hello"), L"T:hello");
    SetTranslateTextHook(nullptr);
    EXPECT_STREQ(s.TranslateText(L"hello"), L"hello");
}
