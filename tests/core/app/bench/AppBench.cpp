// Speed of the application core's lookups, each printed as a ratio against a
// plain baseline doing the same work in the same run. Figures only; no target.
#include "core/SApplication.h"
#include "core/SResProviderMgr.h"
#include "core/SResProviderPE.h"
#include "core/STranslator.h"
#include "core/SWindowFinder.h"
#include "core/SWindowMgr.h"
#include "render/IImgDecoder.h"
#include "render/IRenderTarget.h"
#include "../TestSwnd.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/BenchClock.h"

using namespace WUI;

namespace {

// Every loop adds its results into this volatile, so the timed work has an observable effect and
// is not dropped as unused.
volatile size_t g_sink;

// 1000 searches for elements deep in a tree of 40 x 50 elements.
void Finder()
{
    // Declared in this order, so root's tree is released first and then the finder, while the
    // manager outlives both.
    SWindowMgr mgr;
    SWindowFinder finder;
    auto root = AdoptRef(new SWindow);
    // Groups get ids 1000 to 1039, and group i's children get i*100+j. The last group's children
    // are 3900 to 3949, so every searched id sits under the last group.
    for (int i = 0; i < 40; ++i) {
        SWindow* group = AddChild(root, 1000 + i);
        for (int j = 0; j < 50; ++j) AddChild(group, i * 100 + j);
    }
    const int n = 1000;
    double ours = bench::BestOfThreeMs([&] {
        // k % 50 cycles through 3900..3949; for example, k = 1234 searches 3934. The finder
        // remembers each hit and rechecks it, so after the first 50 searches it starts from a
        // remembered element, while the baseline walks the tree every time.
        for (int k = 0; k < n; ++k) g_sink = g_sink + (finder.FindChildByID(root, 3900 + k % 50, -1) != nullptr);
    });
    double base = bench::BestOfThreeMs([&] {
        for (int k = 0; k < n; ++k) g_sink = g_sink + (root->FindChildByID(3900 + k % 50, -1) != nullptr);
    });
    bench::Report("finder, 1000 deep finds", ours, "tree search each time", base);
}

// 20000 look-ups of a resource through the manager, against FindResourceW itself.
void Resources()
{
    SResProviderMgr mgr;
    SAutoRefPtr<IResProvider> pe;
    pe.Attach(new SResProviderPE);
    // The provider is given this executable's module handle, so it reads the resources linked into
    // the benchmark itself.
    pe->Init(reinterpret_cast<WPARAM>(GetModuleHandleW(nullptr)));
    mgr.AddResProvider(pe.get());
    const int n = 20000;
    double ours = bench::BestOfThreeMs([&] {
        // Type then name here, while FindResourceW below takes name then type, so both loops size
        // the same resource.
        for (int k = 0; k < n; ++k) g_sink = g_sink + mgr.GetRawBufferSize(L"LAYOUT", L"XML_MAINWND");
    });
    double base = bench::BestOfThreeMs([&] {
        for (int k = 0; k < n; ++k)
            g_sink = g_sink + SizeofResource(nullptr, FindResourceW(nullptr, L"XML_MAINWND", L"LAYOUT"));
    });
    bench::Report("provider manager, 20000 sizes", ours, "FindResourceW", base);
}

// 2000 images through the application's providers, against the same bytes
// handed to a bitmap of the same render factory.
void Images()
{
    IRenderFactory* factory = nullptr;
    IImgDecoderFactory* decoders = nullptr;
    // Only the GDI render factory is used; the decoder factory is released locally right after
    // being handed to it.
    CreateRenderFactory_GDI(&factory);
    CreateImgDecoderFactory(L"imgdecoder-stb", &decoders);
    factory->SetImgDecoderFactory(decoders);
    decoders->Release();
    {
        SApplication app(factory, GetModuleHandleW(nullptr), L"WUIBENCH");
        SAutoRefPtr<IResProvider> pe;
        pe.Attach(new SResProviderPE);
        pe->Init(reinterpret_cast<WPARAM>(GetModuleHandleW(nullptr)));
        app.AddResProvider(pe.get());
        HRSRC res = FindResourceW(nullptr, L"REDBLUE", L"PNG");
        // A pointer to the PNG bytes inside the loaded module; it stays valid for as long as the
        // module is loaded.
        const void* bytes = LockResource(LoadResource(nullptr, res));
        const DWORD size = SizeofResource(nullptr, res);
        const int n = 2000;
        double ours = bench::BestOfThreeMs([&] {
            for (int k = 0; k < n; ++k) {
                // "PNG:REDBLUE" names the same type and resource as the FindResourceW lookup
                // above. Each bitmap is released at once, so the loop allocates nothing that
                // persists.
                IBitmap* b = app.LoadImageById(L"PNG:REDBLUE");
                g_sink = g_sink + b->Width();
                b->Release();
            }
        });
        double base = bench::BestOfThreeMs([&] {
            for (int k = 0; k < n; ++k) {
                IBitmap* b = nullptr;
                // The baseline makes a new bitmap each time and decodes the same bytes, with no
                // provider lookup.
                factory->CreateBitmap(&b);
                b->LoadFromMemory(bytes, size);
                g_sink = g_sink + b->Width();
                b->Release();
            }
        });
        bench::Report("provider images, 2000 loads", ours, "bitmap from the bytes", base);
    }
    factory->Release();
}

// 20000 translations out of 2000 texts, against a std::map of the same texts.
void Translations()
{
    // One language with a single context named "dlg" holding 2000 message pairs; the same pairs
    // fill the std::map baseline.
    std::wstring xml = L"<language name='b' guid='{11111111-2222-3333-4444-555555555555}'><context name='dlg'>";
    std::map<std::wstring, std::wstring> plain;
    for (int i = 0; i < 2000; ++i) {
        std::wstring s = L"text " + std::to_wstring(i), t = L"Text " + std::to_wstring(i);
        xml += L"<message><source>" + s + L"</source><translation>" + t + L"</translation></message>";
        plain[s] = t;
    }
    xml += L"</context></language>";
    pugi::xml_document doc;
    doc.load_string(xml.c_str());
    // The <language> node is passed to Load as an array of one node.
    pugi::xml_node lang = doc.first_child();
    SAutoRefPtr<ITranslatorMgr> mgr;
    ITranslatorMgr* raw = nullptr;
    CreateTranslatorMgr(&raw);
    mgr.Attach(raw);
    ITranslator* t = nullptr;
    // The translator is installed and then the local reference is released.
    mgr->CreateTranslator(&t);
    t->Load(&lang, 1);
    mgr->InstallTranslator(t);
    t->Release();
    std::vector<SStringW> keys;
    std::vector<std::wstring> plainKeys;
    for (int i = 0; i < 2000; ++i) {
        keys.push_back(SStringW((L"text " + std::to_wstring(i)).c_str()));
        plainKeys.push_back(L"text " + std::to_wstring(i));
    }
    const int n = 20000;
    const SStringW dlg(L"dlg");
    double ours = bench::BestOfThreeMs([&] {
        // k % 2000 cycles through every key ten times over the 20000 calls, always in context
        // "dlg".
        for (int k = 0; k < n; ++k) g_sink = g_sink + mgr->Translate(keys[k % 2000], dlg).GetLength();
    });
    double base = bench::BestOfThreeMs([&] {
        // find is dereferenced without a check, which works because every key in plainKeys was
        // inserted into plain above.
        for (int k = 0; k < n; ++k) g_sink = g_sink + plain.find(plainKeys[k % 2000])->second.size();
    });
    bench::Report("translator, 20000 texts", ours, "std::map lookup", base);
}

}  // namespace

int main()
{
    // Each section below builds its own objects, times both loops, and prints its ratio.
    std::printf("Application core benchmark under Wine; %s\n", bench::ExecutionNote());
    Finder();
    Resources();
    Images();
    Translations();
    return 0;
}
