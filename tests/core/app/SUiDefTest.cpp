// The UI definition's font, skin and style steps and the image loads of the
// providers, through a real GDI render factory and image decoder.
#include "core/SApplication.h"
#include "core/SResProviderFiles.h"
#include "core/SResProviderPE.h"
#include "core/SWindow.h"
#include "render/IImgDecoder.h"
#include "render/IRenderTarget.h"
#include "render/SFontPool.h"
#include "render/SSkinImgList.h"
#include "render/SSkinPool.h"
#include "render/SStylePool.h"
#include "TempFolder.h"
#include "AdoptRef.h"
#include "support/LeakCheck.h"
#include <gtest/gtest.h>
#include <cwchar>
#include <string>

using namespace WUI;

class SUiDefLeaks : public LeakChecked {};

namespace {

// A GDI render factory with a decoder for PNG and BMP bytes, or none.
struct Render {
    // Passing false leaves the factory without an image decoder, which the last test relies on.
    explicit Render(bool decoders = true)
    {
        CreateRenderFactory_GDI(&factory);
        IImgDecoderFactory* d = nullptr;
        if (decoders && CreateImgDecoderFactory(L"imgdecoder-stb", &d) && d) {
            factory->SetImgDecoderFactory(d);
            // The test drops its own reference to the decoder factory right after handing it to
            // the render factory.
            d->Release();
        }
    }
    ~Render() { factory->Release(); }
    IRenderFactory* factory = nullptr;
};

SAutoRefPtr<IResProvider> PeProvider()
{
    SAutoRefPtr<IResProvider> pe = AdoptRef<IResProvider>(new SResProviderPE);
    // The provider reads resources from this executable, whose module handle is passed as a
    // WPARAM.
    pe->Init(reinterpret_cast<WPARAM>(GetModuleHandleW(nullptr)));
    return pe;
}

SAutoRefPtr<IResProvider> FolderProvider(const TempFolder& dir)
{
    SAutoRefPtr<IResProvider> files = AdoptRef<IResProvider>(new SResProviderFiles);
    // Init receives the folder path as a WPARAM; EXPECT is used because the helper returns a
    // value.
    EXPECT_TRUE(files->Init(reinterpret_cast<WPARAM>(dir.Path().c_str())));
    return files;
}

// The raw bytes of one of this executable's resources.
std::string ResourceBytes(const wchar_t* type, const wchar_t* name)
{
    // A null module means the executable's own resources; any failed step yields an empty string.
    HRSRC res = FindResourceW(nullptr, name, type);
    HGLOBAL data = res ? LoadResource(nullptr, res) : nullptr;
    const char* bytes = data ? static_cast<const char*>(LockResource(data)) : nullptr;
    return bytes ? std::string(bytes, SizeofResource(nullptr, res)) : std::string();
}

DWORD PixelAt(IBitmap* bitmap, UINT x, UINT y)
{
    // Reads one 32-bit pixel, treating rows as exactly Width() pixels with no padding; e.g. (1,0)
    // in a 2x1 image is index 1.
    return static_cast<const DWORD*>(bitmap->GetPixelBits())[y * bitmap->Width() + x];
}

int CALLBACK FaceFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    // Returning 0 stops the enumeration at the first match.
    return 0;
}

bool ScreenHasFace(const wchar_t* face)
{
    LOGFONTW lf = {};
    lf.lfCharSet = DEFAULT_CHARSET;
    wcscpy(lf.lfFaceName, face);
    bool found = false;
    HDC dc = GetDC(nullptr);
    // DEFAULT_CHARSET with a face name enumerates that face in any charset, so found is set if the
    // screen has the face at all.
    EnumFontFamiliesExW(dc, &lf, FaceFound, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, dc);
    return found;
}

const DWORD kRed = 0xFFFF0000, kBlue = 0xFF0000FF;  // premultiplied, stored blue-green-red-alpha

}  // namespace

TEST_F(SUiDefLeaks, FontSkinsStylesAndClassDefaultsComeWithTheirProvider)
{
    Render render;
    SApplication app(render.factory, GetModuleHandleW(nullptr), L"WUIHOST");
    SSkinPoolMgr* skins = SSkinPoolMgr::GetSingletonPtr();
    SStylePoolMgr* styles = SStylePoolMgr::GetSingletonPtr();
    SAutoRefPtr<IResProvider> pe = PeProvider();
    // Adding a provider with a UIDEF id also applies that definition's font, skin, style and
    // class-default steps.
    app.AddResProvider(pe.get(), L"UIDEF:XML_FULL");

    const LOGFONTW& lf = SFontPool::GetSingletonPtr()->GetDefaultLogFont();
    // The default font is set by XML_FULL's font step.
    EXPECT_EQ(lf.lfHeight, -15);
    EXPECT_EQ(lf.lfCharSet, ANSI_CHARSET);
    // A face the screen lacks gives way to the framework's default face.
    EXPECT_STREQ(lf.lfFaceName, ScreenHasFace(L"Tahoma") ? L"Tahoma" : DefaultFontFace());

    // The skins were redirected to "values:skins"; their image comes from the
    // same provider through the render factory.
    EXPECT_EQ(skins->GetPoolCount(), 2);
    // The pool count drops to 1 when this provider is removed below, so one of these two pools
    // belongs to it.
    auto* redblue = dynamic_cast<SSkinImgList*>(skins->FindSkinByName(L"redblue"));
    ASSERT_NE(redblue, nullptr);
    IBitmap* image = redblue->GetImage();
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->Width(), 2u);
    ASSERT_EQ(image->Height(), 1u);
    EXPECT_EQ(PixelAt(image, 0, 0), kRed);
    EXPECT_EQ(PixelAt(image, 1, 0), kBlue);
    auto* broken = dynamic_cast<SSkinImgList*>(skins->FindSkinByName(L"broken"));
    // A skin whose image fails to load may be missing entirely or present without an image; either
    // outcome passes.
    EXPECT_TRUE(broken == nullptr || broken->GetImage() == nullptr);

    EXPECT_EQ(styles->GetPoolCount(), 1);
    // Style entries are XML nodes, so the attribute holds the text exactly as written.
    EXPECT_STREQ(styles->FindStyle(L"caption").attribute(L"colorText").value(), L"#ff0000");

    // The class defaults were redirected to "values:objattr" and reach every
    // element made by tag.
    SAutoRefPtr<SWindow> made = AdoptRef(app.CreateWindowByName(L"window"));
    ASSERT_NE(made.get(), nullptr);
    // Margin and text colour are never set on made itself; they come from the class defaults.
    EXPECT_EQ(made->GetStyle().m_rcMargin.left, 2);
    EXPECT_EQ(made->GetStyle().GetTextColor(0), 0xFF00FF00u);

    // Removing the provider removes its skin and style pools with it, leaving only the other skin
    // pool.
    app.RemoveResProvider(pe.get());
    EXPECT_EQ(skins->GetPoolCount(), 1);
    EXPECT_EQ(skins->FindSkinByName(L"redblue"), nullptr);
    EXPECT_EQ(styles->GetPoolCount(), 0);
    EXPECT_FALSE(styles->FindStyle(L"caption"));
}

TEST_F(SUiDefLeaks, SkinAndStyleRedirectionAndTheNewestPoolFirst)
{
    Render render;
    SApplication app(render.factory, GetModuleHandleW(nullptr), L"WUIHOST");
    TempFolder dir(L"uidef_pools");
    // The index maps the uidef names a and b, and the value named styles, to files in the temp
    // folder.
    dir.Write(L"uires.idx",
              "<resource><uidef><file name='a' path='a.xml'/><file name='b' path='b.xml'/></uidef>"
              "<values><file name='styles' path='styles.xml'/></values></resource>");
    // a: the skin's src does not load, so its own element serves; the style comes from styles.xml.
    dir.Write(L"a.xml",
              "<UIDEF><SKIN src='values:none'><colorrect name='fill' normal='#ff0000'/></SKIN>"
              "<Style src='values:styles'><class name='own' x='inline'/></Style></UIDEF>");
    dir.Write(L"styles.xml", "<style><class name='caption' x='a'/></style>");
    dir.Write(L"b.xml", "<uidef><style><class name='caption' x='b'/></style></uidef>");
    SAutoRefPtr<IResProvider> files = FolderProvider(dir);
    // A second provider over the same folder, so the two uidef entries belong to separate
    // providers that can be removed independently.
    SAutoRefPtr<IResProvider> again = FolderProvider(dir);
    app.AddResProvider(files.get(), L"uidef:a");
    // fill comes from the SKIN element's own children, because its src does not load.
    EXPECT_NE(SSkinPoolMgr::GetSingletonPtr()->FindSkinByName(L"fill"), nullptr);
    SStylePoolMgr* styles = SStylePoolMgr::GetSingletonPtr();
    EXPECT_STREQ(styles->FindStyle(L"caption").attribute(L"x").value(), L"a");
    // Since the style's src did load, the inline class is not used, and own is unknown.
    EXPECT_FALSE(styles->FindStyle(L"own"));

    app.AddResProvider(again.get(), L"uidef:b");
    // b's pool is newer, so it answers first.
    EXPECT_STREQ(styles->FindStyle(L"caption").attribute(L"x").value(), L"b");
    // Removing the older entry takes out its own pools, not the newest ones.
    app.RemoveResProvider(files.get());
    EXPECT_STREQ(styles->FindStyle(L"caption").attribute(L"x").value(), L"b");
    // fill belonged to the skin pool that came with files, and it goes with that pool.
    EXPECT_EQ(SSkinPoolMgr::GetSingletonPtr()->FindSkinByName(L"fill"), nullptr);
    // Only b's style pool remains.
    EXPECT_EQ(styles->GetPoolCount(), 1);
}

TEST_F(SUiDefLeaks, FontAttributesOutOfRangeFallBack)
{
    Render render;
    SApplication app(render.factory, GetModuleHandleW(nullptr), L"WUIHOST");
    TempFolder dir(L"uidef_font");
    dir.Write(L"uires.idx", "<resource><uidef><file name='u' path='u.xml'/></uidef></resource>");
    struct Case {
        const char* font;
        LONG height;
        BYTE charset;
    } cases[] = {
        {"<font size='20' charset='0'/>", -20, ANSI_CHARSET},
        {"<FONT SIZE='-18'/>", -18, ANSI_CHARSET},  // charset 1 keeps the one before
        {"<font/>", -12, ANSI_CHARSET},
        {"<font size='abc' charset='x'/>", -12, ANSI_CHARSET},
        {"<font size='14pt'/>", -12, ANSI_CHARSET},
        {"<font size='-99999999999'/>", -12, ANSI_CHARSET},
        {"<font size='40000' charset='300'/>", -12, ANSI_CHARSET},
        {"<font size='9' charset='2'/>", -9, SYMBOL_CHARSET},
    };
    for (const Case& c : cases) {
        // Each case rewrites u.xml, adds a fresh provider, reads the default font and removes the
        // provider again. Sizes are stored negated (20 becomes -20, and -18 stays -18), element
        // and attribute names may be uppercase, every rejected size in the table yields -12, and a
        // charset of 2 gives SYMBOL_CHARSET.
        dir.Write(L"u.xml", std::string("<uidef>") + c.font + "</uidef>");
        SAutoRefPtr<IResProvider> files = FolderProvider(dir);
        app.AddResProvider(files.get(), L"uidef:u");
        const LOGFONTW& lf = SFontPool::GetSingletonPtr()->GetDefaultLogFont();
        EXPECT_EQ(lf.lfHeight, c.height) << c.font;
        EXPECT_EQ(lf.lfCharSet, c.charset) << c.font;
        app.RemoveResProvider(files.get());
    }
}

TEST_F(SUiDefLeaks, UiDefinitionWithoutAnApplicationKeepsItsNamedValuesOnly)
{
    SResProviderMgr mgr;
    SAutoRefPtr<IResProvider> pe = PeProvider();
    mgr.AddResProvider(pe.get(), L"UIDEF:XML_FULL");  // no pools to push to: nothing made, no crash
    mgr.AddResProvider(pe.get(), L"UIDEF:XML_INIT");
    // The named colour is resolved through the manager alone, with no pools involved.
    EXPECT_EQ(mgr.GetColor(L"@color/grey"), 0xFF808080u);
    // RemoveAll empties mgr explicitly while pe still holds its reference, since pe is destroyed
    // first.
    mgr.RemoveAll();
}

TEST_F(SUiDefLeaks, ImagesFromProvidersAndFiles)
{
    Render render;
    SApplication app(render.factory, GetModuleHandleW(nullptr), L"WUIHOST");
    TempFolder dir(L"res_images");
    dir.Write(L"uires.idx",
              "<resource><png><file name='redblue' path='red.bmp'/><file name='rb' path='rb.png'/>"
              "<file name='gone' path='gone.png'/><file name='junk' path='junk.png'/></png></resource>");
    // The folder's rb.png is a copy of the executable's PNG REDBLUE, and red.bmp is a copy of its
    // BMPFILE REDFILE.
    dir.Write(L"rb.png", ResourceBytes(L"PNG", L"REDBLUE"));
    dir.Write(L"red.bmp", ResourceBytes(L"BMPFILE", L"REDFILE"));
    dir.Write(L"junk.png", "not an image");
    // Only pe is added here; the folder is added later so that it answers first.
    SAutoRefPtr<IResProvider> pe = PeProvider(), files = FolderProvider(dir);
    app.AddResProvider(pe.get());
    // Full paths for the "file" cases; none.png is never written.
    const std::wstring path = dir.File(L"rb.png"), missing = dir.File(L"none.png");

    struct Case {
        const wchar_t *type, *name;
        UINT width;  // 0: nothing loads
    } cases[] = {
        {L"PNG", L"REDBLUE", 2},    {L"png", L"redblue", 2},       {L"PNG", L"BROKEN", 0},  // bytes that do not decode
        {L"PNG", L"MISSING", 0},    {L"XML", L"SYS_XML_SKIN", 0},  {L"file", path.c_str(), 2},
        {L"FILE", path.c_str(), 2}, {L"file", missing.c_str(), 0}, {L"file", L"", 0},
        {nullptr, L"REDBLUE", 0},
    };
    for (const Case& c : cases) {
        // Each case goes through both LoadImage and LoadImgX, and both must give the same width,
        // with 0 meaning nothing loaded. The type matches without regard to case, so png and PNG,
        // file and FILE give the same result.
        SAutoRefPtr<IBitmap> bitmap = AdoptRef(app.LoadImage(c.type, c.name));
        SAutoRefPtr<IImgX> img = AdoptRef(app.LoadImgX(c.type, c.name));
        const wchar_t* label = c.name ? c.name : L"(null)";
        EXPECT_EQ(bitmap ? bitmap->Width() : 0u, c.width) << label;
        UINT w = 0, h = 0;
        IImgFrame* frame = img ? img->GetFrame(0) : nullptr;
        // w stays 0 when no image or frame was loaded.
        if (frame) frame->GetSize(&w, &h);
        EXPECT_EQ(w, c.width) << label;
    }

    // The folder, added last, answers first; files that are missing or junk load nothing.
    app.AddResProvider(files.get());
    struct IdCase {
        const wchar_t* id;
        UINT width;
    } ids[] = {
        {L"PNG:REDBLUE", 4}, {L"png:rb", 2}, {L"png:gone", 0}, {L"png:junk", 0},
        {L"PNG", 0},         {L"", 0},       {L":REDBLUE", 0}, {nullptr, 0},
    };
    // PNG:REDBLUE gives 4 because the folder answers first with red.bmp under the name redblue. An
    // id with no colon, an empty id, a leading colon or a null id loads nothing.
    for (const IdCase& c : ids) {
        SAutoRefPtr<IBitmap> bitmap = AdoptRef(app.LoadImageById(c.id));
        EXPECT_EQ(bitmap ? bitmap->Width() : 0u, c.width) << (c.id ? c.id : L"(null)");
    }
    app.RemoveResProvider(files.get());
    // With the folder removed, the same id resolves to the executable's 2x1 image again.
    SAutoRefPtr<IBitmap> back = AdoptRef(app.LoadImageById(L"PNG:REDBLUE"));
    ASSERT_NE(back.get(), nullptr);
    EXPECT_EQ(back->Width(), 2u);
    EXPECT_EQ(PixelAt(back, 1, 0), kBlue);
}

TEST_F(SUiDefLeaks, NoImagesWithoutARenderFactoryOrDecoder)
{
    SAutoRefPtr<IResProvider> pe = PeProvider();
    {
        SResProviderMgr bare;  // no application at all
        bare.AddResProvider(pe.get());
        // A manager with no application has no render factory, so no image is made.
        EXPECT_EQ(bare.LoadImage(L"PNG", L"REDBLUE"), nullptr);
        EXPECT_EQ(bare.LoadImgX(L"PNG", L"REDBLUE"), nullptr);
    }
    {
        SApplication app(nullptr, GetModuleHandleW(nullptr), L"WUIHOST");
        app.AddResProvider(pe.get());
        // An application with a null render factory also yields no images.
        EXPECT_EQ(app.LoadImage(L"PNG", L"REDBLUE"), nullptr);
        EXPECT_EQ(app.LoadImgX(L"PNG", L"REDBLUE"), nullptr);
    }
    Render noDecoder(false);
    SApplication app(noDecoder.factory, GetModuleHandleW(nullptr), L"WUIHOST");
    app.AddResProvider(pe.get());
    // A factory without a decoder cannot turn the PNG bytes into a bitmap or an image.
    EXPECT_EQ(app.LoadImage(L"PNG", L"REDBLUE"), nullptr);
    EXPECT_EQ(app.LoadImgX(L"PNG", L"REDBLUE"), nullptr);
}
