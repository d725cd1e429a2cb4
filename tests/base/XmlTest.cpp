/*
 * Covers the XML helpers around pugixml. These include documents that take their memory through
 * the leak-counted allocator, and name lookups that ignore case. The file also tests marks on
 * nodes and attributes that last only as long as the scope that set them. The last tests cover a
 * size-limited wide-character print buffer and a property bag that stores key/value pairs and
 * prints them as a propbag element.
 */
#include "support/LeakCheck.h"

#include "base/SPropBag.h"
#include "base/XmlLookup.h"
#include "base/XmlMarks.h"
#include "base/XmlWriterBuff.h"

#include <string>

using namespace WUI;

using XmlTest = LeakChecked;

TEST_F(XmlTest, DocumentsAllocateThroughTheWrappers)
{
    long before = MemLiveBlocks();
    {
        pugi::xml_document doc;
        std::wstring big(40000, L'x');
        ASSERT_TRUE(doc.load_string((L"<a v='" + big + L"'/>").c_str()));
        // A 40000-character attribute value forces the document to allocate, and the live-block
        // count returning to its start after the scope proves that the document freed everything.
        EXPECT_GT(MemLiveBlocks(), before);
    }
    EXPECT_EQ(MemLiveBlocks(), before);
}

TEST_F(XmlTest, LookupsIgnoreCase)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(L"<UIDEF Skin='1'><!--c--><Font a='1'/><font a='2'/><x/><FONT a='3'/></UIDEF>"));
    // Each lookup compares names without regard to case and passes over the comment and the x
    // element. XmlNextSiblingNoCase continues from the given node to the next match.
    pugi::xml_node root = XmlChildNoCase(doc, L"uidef");
    ASSERT_TRUE(root);
    EXPECT_STREQ(XmlAttributeNoCase(root, L"SKIN").value(), L"1");
    EXPECT_FALSE(XmlAttributeNoCase(root, L"none"));
    pugi::xml_node f = XmlChildNoCase(root, L"font");
    EXPECT_STREQ(f.attribute(L"a").value(), L"1");
    f = XmlNextSiblingNoCase(f, L"FoNt");
    EXPECT_STREQ(f.attribute(L"a").value(), L"2");
    f = XmlNextSiblingNoCase(f, L"font");
    EXPECT_STREQ(f.attribute(L"a").value(), L"3");
    EXPECT_FALSE(XmlNextSiblingNoCase(f, L"font"));
    // A null node yields a null result.
    EXPECT_FALSE(XmlChildNoCase(pugi::xml_node(), L"x"));
}

TEST_F(XmlTest, MarksLiveInTheirScope)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(L"<a w='1' h='2'><b/></a>"));
    pugi::xml_node a = doc.first_child();
    {
        // Mark with no value stores 1, a null attribute is accepted, and unmarked items read 0.
        // When a scope ends, its marks are cleared, and an inner scope clears only its own marks.
        XmlMarkScope scope;
        EXPECT_TRUE(scope.Mark(a.attribute(L"w")));
        EXPECT_TRUE(scope.Mark(a.first_child(), 5));
        EXPECT_TRUE(scope.Mark(pugi::xml_attribute()));
        EXPECT_EQ(XmlGetMark(a.attribute(L"w")), 1);
        EXPECT_EQ(XmlGetMark(a.attribute(L"h")), 0);
        EXPECT_EQ(XmlGetMark(a.first_child()), 5);
        EXPECT_EQ(XmlGetMark(a), 0);
        {
            XmlMarkScope inner;
            inner.Mark(a.attribute(L"h"), 2);
            EXPECT_EQ(XmlGetMark(a.attribute(L"h")), 2);
        }
        EXPECT_EQ(XmlGetMark(a.attribute(L"h")), 0);
        EXPECT_EQ(XmlGetMark(a.attribute(L"w")), 1);
    }
    EXPECT_EQ(XmlGetMark(a.attribute(L"w")), 0);
    EXPECT_EQ(XmlGetMark(a.first_child()), 0);
}

TEST_F(XmlTest, PrintBufferIsAllOrNothing)
{
    xml_writer_buff w;
    std::wstring chunk(100, L'x');
    // write takes a byte count, so 100 wide characters pass 200.
    w.write(chunk.data(), chunk.size() * 2);
    EXPECT_EQ(w.size(), 100);
    EXPECT_TRUE(w.ok());
    std::wstring big(xml_writer_buff::kMaxChars - 100, L'y');
    w.write(big.data(), big.size() * 2);  // exactly fills
    EXPECT_EQ(w.size(), xml_writer_buff::kMaxChars);
    EXPECT_TRUE(w.ok());
    // One character past kMaxChars fails the whole buffer: ok turns false and the text collected
    // so far is discarded.
    w.write(L"z", 2);
    EXPECT_FALSE(w.ok());
    EXPECT_EQ(w.size(), 0);
    EXPECT_STREQ(w.buffer(), L"");
    w.write(L"z", 2);  // nothing after the first overflow
    EXPECT_EQ(w.size(), 0);
}

TEST_F(XmlTest, PropBagStoresAndPrints)
{
    SPropBag* bag = new SPropBag;
    EXPECT_EQ(bag->GetValue(L"k"), nullptr);
    SStringW xml;
    // An empty bag prints an empty propbag element followed by a newline.
    EXPECT_TRUE(bag->ToXml(&xml));
    EXPECT_STREQ(xml, L"<propbag />\n");

    // Empty and null keys are refused, and setting an existing key replaces its value, so the
    // count stays 1.
    EXPECT_FALSE(bag->SetKeyValue(L"", L"1"));
    EXPECT_FALSE(bag->SetKeyValue(nullptr, L"1"));
    EXPECT_TRUE(bag->SetKeyValue(L"k", L"1"));
    EXPECT_TRUE(bag->SetKeyValue(L"k", L"2"));
    EXPECT_EQ(bag->GetCount(), 1u);
    EXPECT_STREQ(bag->GetValue(L"k"), L"2");
    // The value contains <, so the printed XML must escape it to parse back to the same value.
    bag->SetKeyValue(L"q", L"a<b");
    EXPECT_TRUE(bag->ToXml(&xml));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml));
    EXPECT_STREQ(doc.child(L"propbag").attribute(L"q").value(), L"a<b");
    EXPECT_STREQ(doc.child(L"propbag").attribute(L"k").value(), L"2");
    EXPECT_TRUE(bag->RemoveKey(L"k"));
    EXPECT_FALSE(bag->RemoveKey(L"k"));
    bag->RemoveAll();
    EXPECT_EQ(bag->GetCount(), 0u);
    // The bag was created with new and is freed through Release, which reports 0 once no reference
    // is left.
    EXPECT_EQ(bag->Release(), 0);
}

TEST_F(XmlTest, PropBagTooLargeReportsFailure)
{
    SPropBag bag;
    std::wstring value(15000, L'v');
    bag.SetKeyValue(L"a", value.c_str());
    bag.SetKeyValue(L"b", value.c_str());
    SStringW xml(L"stale");
    // Two 15000-character values are too much for ToXml, so it fails and empties the stale output;
    // with one of them removed, the text fits.
    EXPECT_FALSE(bag.ToXml(&xml));
    EXPECT_TRUE(xml.IsEmpty());
    bag.RemoveKey(L"b");
    EXPECT_TRUE(bag.ToXml(&xml));
    EXPECT_GT(xml.GetLength(), 15000);
}
