// The font pool: descriptions to pooled fonts, and the default font.
#include <algorithm>
#include <cwchar>
#include <string>

#include "../RenderTestUtil.h"
#include "render/SFontPool.h"
#include "render/SSkinPool.h"

using namespace WUI;

namespace {

// Callback for EnumFontFamiliesExW that writes into the wchar_t buffer passed as the LPARAM. It
// copies at most LF_FACESIZE - 1 characters, so the buffer's zeroed last element stays a
// terminator. It returns nonzero for '@' faces so the enumeration goes on, and zero to stop at the
// first other face, whose name stays in the buffer.
int CALLBACK TakeFace(const LOGFONTW* lf, const TEXTMETRICW*, DWORD, LPARAM out)
{
    wcsncpy(reinterpret_cast<wchar_t*>(out), lf->lfFaceName, LF_FACESIZE - 1);
    return lf->lfFaceName[0] == L'@';  // skip vertical faces
}

// Hands fonts to the real factory and keeps the property text each was made with.
class PropsRecorder : public TObjRefImpl<IRenderFactory> {
public:
    // Keeps a plain pointer and adds no reference, so the wrapped factory must outlive the
    // recorder. Every method but CreateFont forwards unchanged.
    explicit PropsRecorder(IRenderFactory* real) : m_real(real) {}
    IImgDecoderFactory* GetImgDecoderFactory() override { return m_real->GetImgDecoderFactory(); }
    void SetImgDecoderFactory(IImgDecoderFactory* f) override { m_real->SetImgDecoderFactory(f); }
    BOOL CreateRenderTarget(IRenderTarget** out, int w, int h) override
    {
        return m_real->CreateRenderTarget(out, w, h);
    }
    BOOL CreateFont(IFont** out, const LOGFONTW& lf, LPCWSTR props) override
    {
        // A null props pointer is stored as a visible marker, so the test can tell that a font was
        // made with no property text.
        lastProps = props ? props : L"(none)";
        return m_real->CreateFont(out, lf, props);
    }
    BOOL CreateBitmap(IBitmap** out) override { return m_real->CreateBitmap(out); }
    BOOL CreateRegion(IRegion** out) override { return m_real->CreateRegion(out); }
    // Each CreateFont call overwrites this, so only the most recent font's text is kept.
    std::wstring lastProps;

private:
    IRenderFactory* m_real;
};

class FontPoolTest : public ::testing::Test {
protected:
    // fx is declared before pool, so it is built first and the pool gets a live factory;
    // destruction runs the other way and frees pool first.
    FontPoolTest() : pool(fx.render) {}
    IFont* Font(const wchar_t* description) { return pool.GetFontByDescription(SStringW(description)); }

    rendertest::Factories fx{nullptr};
    SFontPool pool;
};

TEST_F(FontPoolTest, Descriptions)
{
    // Rows trace the parsing rules against the default of -12 and 400. Of duplicate keys the first
    // wins: bold:1,bold:0 gives 700. The same holds between size and adding: adding:2,size:20
    // gives -12 - 2 = -14. A positive size is stored negated. Values such as "no" or "yes" still
    // set a flag. Face names come back lower-cased, and leading zeros are read as digits.
    struct Case {
        const wchar_t* description;
        LONG height, weight;
        BYTE italic, underline, strike;
        const wchar_t* face;  // null: the default face
    } cases[] = {
        {L"", -12, 400, 0, 0, 0, nullptr},
        {L"bold:1,bold:0", -12, 700, 0, 0, 0, nullptr},
        {L"bold:0,bold:1", -12, 400, 0, 0, 0, nullptr},
        {L"size:-14", -14, 400, 0, 0, 0, nullptr},
        {L"size:14", -14, 400, 0, 0, 0, nullptr},
        {L"adding:-2", -10, 400, 0, 0, 0, nullptr},
        {L"adding:2", -14, 400, 0, 0, 0, nullptr},
        {L"adding:2,size:20", -14, 400, 0, 0, 0, nullptr},
        {L"size:20,adding:2", -20, 400, 0, 0, 0, nullptr},
        {L"italic:no", -12, 400, 1, 0, 0, nullptr},
        {L"italic:0", -12, 400, 0, 0, 0, nullptr},
        {L"underline:1,strike:yes", -12, 400, 0, 1, 1, nullptr},
        {L"face:Arial,size:20", -20, 400, 0, 0, 0, L"arial"},
        {L"size:00000000000000000020", -20, 400, 0, 0, 0, nullptr},  // every digit counts
        {L"adding:-00000000000000000002", -10, 400, 0, 0, 0, nullptr},
        {L"bold,size:,:3,size:15:1,,bold:1", -12, 700, 0, 0, 0, nullptr},
    };
    // In the last row, "bold", "size:", ":3", "size:15:1" and the empty piece are each skipped.
    // Only bold:1 applies, so the height stays -12.
    for (const Case& c : cases) {
        IFont* font = Font(c.description);
        ASSERT_NE(nullptr, font) << c.description;
        const LOGFONTW* lf = font->LogFont();
        EXPECT_EQ(c.height, lf->lfHeight) << c.description;
        EXPECT_EQ(c.weight, lf->lfWeight) << c.description;
        EXPECT_EQ(c.italic, lf->lfItalic) << c.description;
        EXPECT_EQ(c.underline, lf->lfUnderline) << c.description;
        EXPECT_EQ(c.strike, lf->lfStrikeOut) << c.description;
        EXPECT_STREQ(c.face ? c.face : DefaultFontFace(), lf->lfFaceName) << c.description;
        // Every font is expected with CLEARTYPE_QUALITY, whatever its description.
        EXPECT_EQ(CLEARTYPE_QUALITY, lf->lfQuality) << c.description;
    }
    // Charset has no column in the table, so it is checked here, with leading zeros as well.
    EXPECT_EQ(134, Font(L"charset:134")->LogFont()->lfCharSet);
    EXPECT_EQ(134, Font(L"charset:0000000000000000134")->LogFont()->lfCharSet);
}

TEST_F(FontPoolTest, MalformedDescriptionsStillGiveAFont)
{
    const std::wstring longFace = L"face:" + std::wstring(5000, L'x');
    // 2000 unknown pieces whose keys cycle k0..k6, then bold:1. Weight 700 shows the parser still
    // reaches the last piece.
    const std::wstring manyPieces = [] {
        std::wstring d;
        for (int i = 0; i < 2000; ++i) d += L"k" + std::to_wstring(i % 7) + L":v,";
        return d + L"bold:1";
    }();
    // "size:abc" yields height 0, not the default. For adding:70000, the low 16 bits are 0x1170 =
    // 4464, so the height is -12 - 4464 = -4476. An extra colon voids "bold:1:extra". A bad
    // charset does not stop the bold that follows it.
    struct Case {
        std::wstring description;
        LONG height, weight;
    } cases[] = {
        {L",,,", -12, 400},
        {L":::", -12, 400},
        {L"bold:", -12, 400},
        {L":1", -12, 400},
        {L"bold:1:extra", -12, 400},
        {L"size:abc", 0, 400},
        {L"size:99999999999999999999", -1, 400},  // the low 16 bits of INT_MAX: -1
        {L"adding:70000", -12 - short(70000 & 0xFFFF), 400},
        {L"charset:-1,bold:1", -12, 700},
        {longFace, -12, 400},
        {manyPieces, -12, 700},
    };
    for (const Case& c : cases) {
        IFont* font = Font(c.description.c_str());
        ASSERT_NE(nullptr, font) << c.description.size();
        // Only the first 40 characters are narrowed, each wchar_t cut to a char, which keeps
        // failure output short for the 5000-character face.
        EXPECT_EQ(c.height, font->LogFont()->lfHeight)
            << std::string(c.description.begin(), c.description.begin() + std::min<size_t>(40, c.description.size()));
        EXPECT_EQ(c.weight, font->LogFont()->lfWeight);
    }
}

TEST_F(FontPoolTest, SameFontForCaseVariantsAndDistinctStyleWords)
{
    // Pool keys ignore the case of keys and values, and the order of pieces.
    IFont* bold = Font(L"face:arial,bold:1");
    EXPECT_EQ(bold, Font(L"Face:Arial,BOLD:1"));
    EXPECT_EQ(bold, Font(L"bold:1,face:arial"));
    // size:14, size:-14 and adding:2 all give height -14, yet they are separate entries. The key
    // follows the words written, not the resulting LOGFONT.
    EXPECT_NE(Font(L"size:14"), Font(L"size:-14"));
    EXPECT_NE(Font(L"size:14"), Font(L"adding:2"));
    // Asking again for a description already seen must reuse its entry, leaving the count
    // unchanged.
    UINT before = pool.GetCount();
    Font(L"size:14");
    EXPECT_EQ(before, pool.GetCount());
}

TEST_F(FontPoolTest, UnknownKeysBecomeProperties)
{
    SAutoRefPtr<PropsRecorder> recorder;
    recorder.Attach(new PropsRecorder(fx.render));
    SFontPool own(recorder.get());
    // Constructing the pool has already created a font with no property text, before any
    // description is asked for.
    EXPECT_EQ(L"(none)", recorder->lastProps);
    // blur and glow are not font keys. They are expected in the property text as key="value"
    // pairs, with values lower-cased (Red becomes red), while bold:1 still applies.
    IFont* blurred = own.GetFontByDescription(SStringW(L"blur:2,bold:1,glow:Red"));
    ASSERT_NE(nullptr, blurred);
    EXPECT_NE(std::wstring::npos, recorder->lastProps.find(L"blur=\"2\""))
        << std::string(recorder->lastProps.begin(), recorder->lastProps.end());
    EXPECT_NE(std::wstring::npos, recorder->lastProps.find(L"glow=\"red\""));
    // Properties are part of the pool key: bold:1 alone is another font, but the same properties
    // in other case and order give the same one.
    EXPECT_NE(blurred, own.GetFontByDescription(SStringW(L"bold:1")));
    EXPECT_EQ(blurred, own.GetFontByDescription(SStringW(L"GLOW:red,BLUR:2,bold:1")));
    EXPECT_NE(own.GetFontByDescription(SStringW(L"blur:2")), own.GetFontByDescription(SStringW(L"blur:3")));
}

TEST_F(FontPoolTest, DefaultFaceMeansTheDefaultFont)
{
    IFont* def = pool.GetDefaultFont();
    ASSERT_NE(nullptr, def);
    EXPECT_EQ(-12, def->LogFont()->lfHeight);
    EXPECT_STREQ(DefaultFontFace(), def->LogFont()->lfFaceName);
    // Size 0 with either the default face or an empty face returns the default font itself.
    EXPECT_EQ(def, pool.GetFont(0, SStringW(DefaultFontFace()), SStringW()));
    EXPECT_EQ(def, pool.GetFont(0, SStringW(), SStringW()));
}

TEST_F(FontPoolTest, SetDefaultFontOnlyWhileItIsAlone)
{
    // An unknown face still succeeds: the face falls back to DefaultFontFace, while the size 16
    // becomes height -16.
    EXPECT_TRUE(pool.SetDefaultFont(SStringW(L"No Such Face Anywhere"), 16, DEFAULT_CHARSET));
    IFont* def = pool.GetDefaultFont();
    ASSERT_NE(nullptr, def);
    EXPECT_STREQ(DefaultFontFace(), def->LogFont()->lfFaceName);
    EXPECT_EQ(-16, def->LogFont()->lfHeight);
    // -16 - 2 = -18. This lookup also puts a second font into the pool.
    EXPECT_EQ(-18, Font(L"adding:2")->LogFont()->lfHeight);  // relative to the new default
    // With that second font present, the call is refused and the default keeps height -16.
    EXPECT_FALSE(pool.SetDefaultFont(SStringW(L"Arial"), 20, 134));
    EXPECT_EQ(def, pool.GetDefaultFont());
    EXPECT_EQ(-16, pool.GetDefaultFont()->LogFont()->lfHeight);
}

TEST_F(FontPoolTest, SetDefaultFontKeepsAFaceTheScreenHas)
{
    // Whatever face this system has first.
    wchar_t face[LF_FACESIZE] = {};
    HDC dc = GetDC(nullptr);
    LOGFONTW any{};
    any.lfCharSet = DEFAULT_CHARSET;
    // An empty face with DEFAULT_CHARSET enumerates every family. TakeFace leaves the first face
    // not starting with '@' in the buffer.
    EnumFontFamiliesExW(dc, &any, TakeFace, LPARAM(face), 0);
    ReleaseDC(nullptr, dc);
    ASSERT_NE(L'\0', face[0]);
    // A negative size is kept as given (-20), and a face the system has survives, unlike the
    // unknown face above.
    EXPECT_TRUE(pool.SetDefaultFont(SStringW(face), -20, 134));
    EXPECT_STREQ(face, pool.GetDefaultFont()->LogFont()->lfFaceName);
    EXPECT_EQ(-20, pool.GetDefaultFont()->LogFont()->lfHeight);
    EXPECT_EQ(134, pool.GetDefaultFont()->LogFont()->lfCharSet);
}

TEST_F(FontPoolTest, LongFacesAreCutInTheFontButKeptApartInThePool)
{
    // The stem plus one letter makes 40 characters, more than LF_FACESIZE - 1 = 31, so a and b
    // carry the same 31-character lfFaceName.
    const std::wstring stem(39, L'f');
    IFont* a = Font((L"face:" + stem + L"a").c_str());
    IFont* b = Font((L"face:" + stem + L"b").c_str());
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    // They still differ because the pool keys on the full description, not on the cut name.
    EXPECT_NE(a, b);
    EXPECT_NE(pool.GetDefaultFont(), a);
    EXPECT_EQ(size_t(LF_FACESIZE - 1), wcslen(a->LogFont()->lfFaceName));
    EXPECT_EQ(stem.substr(0, LF_FACESIZE - 1), std::wstring(a->LogFont()->lfFaceName));
    // Upper-case A matches a, since the key ignores case.
    EXPECT_EQ(a, Font((L"face:" + stem + L"A").c_str()));
}

}  // namespace
