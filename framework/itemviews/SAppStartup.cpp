/*
 * Builds the framework in a fixed order in Start and takes it down in reverse in TearDown, which
 * the constructor calls when Start fails and the destructor calls always. Start stops at the first
 * failing step and returns false. TearDown resets every member whether or not it was made, so
 * running it a second time does nothing more, and m_ole keeps OleUninitialize paired with a
 * successful OleInitialize.
 */
#include "itemviews/SAppStartup.h"

#include "core/SMessageBoxTemplate.h"
#include "core/SResProviderPE.h"
#include "itemviews/FrameworkTags.h"

#include <ole2.h>

namespace WUI {

namespace {

// Wraps the module's resources in a new provider, or returns null when Init refuses the instance,
// so callers test only for null.
SAutoRefPtr<IResProvider> ModuleResources(HINSTANCE instance)
{
    SAutoRefPtr<IResProvider> provider;
    provider.Attach(new SResProviderPE);
    if (!provider->Init(reinterpret_cast<WPARAM>(instance))) provider = nullptr;
    return provider;
}

}  // namespace

SAppStartup::SAppStartup(HINSTANCE instance, const Prepare& prepare)
{
    if (!Start(instance, prepare)) TearDown();
}

SAppStartup::~SAppStartup()
{
    TearDown();
}

bool SAppStartup::Start(HINSTANCE instance, const Prepare& prepare)
{
    m_ole = SUCCEEDED(OleInitialize(nullptr));
    if (!m_ole) return false;
    IRenderFactory* factory = nullptr;
    CreateRenderFactory_GDI(&factory);
    m_renderFactory.Attach(factory);
    IImgDecoderFactory* decoders = nullptr;
    CreateImgDecoderFactory(L"imgdecoder-gdip", &decoders);
    m_decoders.Attach(decoders);
    if (!m_renderFactory || !m_decoders || !AddFrameworkTags()) return false;
    m_renderFactory->SetImgDecoderFactory(m_decoders);

    m_app.reset(new SApplication(m_renderFactory, instance, L"WUIHOST"));
    SAutoRefPtr<IResProvider> system = ModuleResources(instance);
    m_resources = ModuleResources(instance);
    // The two providers read the same module: one goes to the application as system resources and
    // the other stays for the program; a non-zero LoadSystemResources counts as failure.
    if (!system || !m_resources || m_app->LoadSystemResources(system) != 0) return false;
    ITranslatorMgr* translators = nullptr;
    CreateTranslatorMgr(&translators);
    m_translators.Attach(translators);
    if (!m_translators) return false;
    if (prepare) prepare(*m_app, m_resources);
    m_app->SetTranslator(m_translators);
    return true;
}

void SAppStartup::TearDown()
{
    // Reverse of Start: the translators and resources go before the application, and the
    // application before the decoders and render factory it was made with.
    m_translators = nullptr;
    m_resources = nullptr;
    m_app.reset();
    // The message box's template outlives the application that loaded it.
    ReleaseGlobalMsgBoxTemplate();
    m_decoders = nullptr;
    m_renderFactory = nullptr;
    if (m_ole) OleUninitialize();
    m_ole = false;
}

}  // namespace WUI
