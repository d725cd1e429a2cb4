/*
 * Builds and tears down the application object. The constructor registers it as skin source, looks
 * up the indirect layered update in user32, creates the framework singletons, installs default
 * translator, tooltip and loop factories, takes the module's folder, creates the main loop and
 * finally hooks XML text translation. The destructor undoes these steps, dropping the hook first
 * and giving the loop back to its factory.
 */
#include "core/SApplication.h"
#include "core/CSimpleWndHelper.h"
#include "core/SDefMsgLoopFactory.h"
#include "core/SDefToolTipFactory.h"
#include "core/SMessageBoxTemplate.h"
#include "core/SObjDefAttr.h"
#include "core/SResProviderFiles.h"
#include "core/SRicheditMenuDef.h"
#include "core/SScriptTimer.h"
#include "core/STextServiceHelper.h"
#include "core/STimer2.h"
#include "core/SWindowFinder.h"
#include "core/SWindowMgr.h"
#include "base/TranslateTextHook.h"
#include "base/XmlLookup.h"
#include "render/SFontPool.h"
#include "render/SSkinPool.h"
#include "render/SStylePool.h"
#include <cwchar>

namespace WUI {

SStringW SApplication::ModuleFileName(HMODULE module)
{
    // Tries 260, 520, 1040 and so on up to 16640 characters. Example: a 300-character name fills
    // the first buffer (n == 260) and is returned from the 520 one.
    for (int size = MAX_PATH; size <= 32768; size *= 2) {
        SStringW name;
        wchar_t* buf = name.GetBuffer(size);
        if (!buf) return SStringW();
        DWORD n = ::GetModuleFileNameW(module, buf, static_cast<DWORD>(size));
        if (!n) return SStringW();
        // A cut-off result fills the buffer and may lack its NUL: only the length counts.
        if (static_cast<int>(n) < size) {
            name.ReleaseBuffer(static_cast<int>(n));
            return name;
        }
    }
    return SStringW();
}

namespace {

// How objects built from XML reach the application's translator.
SStringW TranslateThroughApp(const SStringW& text, const SStringW& context)
{
    SApplication* app = SApplication::GetSingletonPtr();
    ITranslatorMgr* mgr = app ? app->GetTranslator() : nullptr;
    // Without a running application or a translator the text comes back unchanged.
    return mgr ? mgr->Translate(text, context) : text;
}

}  // namespace

SApplication::SApplication(IRenderFactory* renderFactory, HINSTANCE instance, LPCWSTR hostClassName)
    : m_renderFactory(renderFactory), m_instance(instance)
{
    // The destructor clears this only while it still names this object.
    SetSkinSource(this);
    // Null when user32 lacks the function; UpdateLayered then passes the record's fields to
    // UpdateLayeredWindow.
    if (HMODULE user32 = ::GetModuleHandleW(L"user32.dll"))
        m_updateLayeredIndirect = reinterpret_cast<FnUpdateLayeredIndirect>(
            reinterpret_cast<void*>(::GetProcAddress(user32, "UpdateLayeredWindowIndirect")));
    CreateSingletons(hostClassName);
    // Attach adopts the new object's initial reference without adding another.
    m_translator.Attach(new SNullTranslator);
    m_toolTipFactory.Attach(new SDefToolTipFactory);
    m_msgLoopFactory.Attach(new SDefMsgLoopFactory);

    const SStringW exe = ModuleFileName(instance);
    const wchar_t* slash = wcsrchr(exe, L'\\');
    // Everything before the last backslash: C:\app\run.exe gives C:\app. Empty when there is no
    // backslash or the name could not be read.
    m_appDir = slash ? exe.Left(static_cast<int>(slash - exe.c_str())) : SStringW();

    // May be null when the factory makes none; Run then returns -1.
    m_msgLoop = m_msgLoopFactory->CreateMsgLoop();
    // Installed last and removed first, so translation only reaches a fully built application.
    SetTranslateTextHook(TranslateThroughApp);
}

// The order is fixed: what is made later may use what came before.
void SApplication::CreateSingletons(LPCWSTR hostClassName)
{
    m_windowMgr.reset(new SWindowMgr);
    m_timer.reset(new STimer2);
    m_scriptTimer.reset(new SScriptTimer);
    m_fontPool.reset(new SFontPool(m_renderFactory.get()));
    m_skinPoolMgr.reset(new SSkinPoolMgr);
    m_stylePoolMgr.reset(new SStylePoolMgr);
    m_defAttr.reset(new SObjDefAttr);
    m_finder.reset(new SWindowFinder);
    // Made only when none exists yet; otherwise the member stays null, so the destructor leaves
    // the existing one alone.
    if (!CSimpleWndHelper::GetSingletonPtr()) m_wndHelper.reset(CSimpleWndHelper::Create(m_instance, hostClassName));
    if (!STextServiceHelper::GetSingletonPtr()) m_textServices.reset(new STextServiceHelper);
    if (!SRicheditMenuDef::GetSingletonPtr()) m_editMenuDef.reset(new SRicheditMenuDef);
}

// In the reverse of their making; those made elsewhere stay.
void SApplication::DestroySingletons()
{
    m_finder.reset();
    m_defAttr.reset();
    m_stylePoolMgr.reset();
    m_skinPoolMgr.reset();
    m_fontPool.reset();
    m_scriptTimer.reset();
    m_timer.reset();
    m_windowMgr.reset();
    m_wndHelper.reset();
    m_textServices.reset();
    m_editMenuDef.reset();
}

SApplication::~SApplication()
{
    SetTranslateTextHook(nullptr);
    // Handed back to the factory that made it while that factory is still held.
    if (m_msgLoopFactory) m_msgLoopFactory->DestroyMsgLoop(m_msgLoop);
    m_msgLoop = nullptr;
    RemoveAll();
    DestroySingletons();
    m_appDir.Empty();
    m_msgLoopFactory = nullptr;
    m_toolTipFactory = nullptr;
    m_translator = nullptr;
    m_renderFactory = nullptr;
    m_scriptFactory = nullptr;
    m_realWndHandler = nullptr;
    if (GetSkinSource() == this) SetSkinSource(nullptr);
}

int SApplication::LoadSystemResources(IResProvider* provider)
{
    // A null provider reports all three bits, 7.
    if (!provider) return kMissingSysSkin | kMissingEditMenu | kMissingMsgBox;
    // Registered only while these three load, and removed before returning.
    AddResProvider(provider);
    int missing = 0;
    pugi::xml_document skin, menu, msgbox;
    pugi::xml_node skins;
    // A document without a skin child counts as missing, just like an absent resource.
    if (LoadXmlFromProvider(provider, L"XML:SYS_XML_SKIN", skin)) skins = XmlChildNoCase(skin, L"skin");
    if (skins) m_skinPoolMgr->GetBuiltinPool()->LoadSkins(skins);
    else missing |= kMissingSysSkin;
    pugi::xml_node editmenu;
    if (LoadXmlFromProvider(provider, L"XML:SYS_XML_EDITMENU", menu)) editmenu = XmlChildNoCase(menu, L"editmenu");
    // Also missing when no edit-menu singleton exists. Example: skin present, edit menu and
    // message box absent give 2 | 4 = 6.
    if (editmenu && SRicheditMenuDef::GetSingletonPtr()) SRicheditMenuDef::GetSingletonPtr()->SetMenu(editmenu);
    else missing |= kMissingEditMenu;
    if (!LoadXmlFromProvider(provider, L"XML:SYS_XML_MSGBOX", msgbox) ||
        !SetMessageBoxTemplate(XmlChildNoCase(msgbox, L"WUI")))
        missing |= kMissingMsgBox;
    RemoveResProvider(provider);
    return missing;
}

BOOL SApplication::UpdateLayered(HWND hWnd, const UPDATELAYEREDWINDOWINFO* info) const
{
    if (!info) return FALSE;
    return m_updateLayeredIndirect ? m_updateLayeredIndirect(hWnd, info) : UpdateLayeredByFields(hWnd, info);
}

BOOL SApplication::UpdateLayeredByFields(HWND hWnd, const UPDATELAYEREDWINDOWINFO* info)
{
    if (!info) return FALSE;
    // UpdateLayeredWindow takes non-const pointers and rejects ULW_EX_NORESIZE, which only the
    // indirect form accepts, so that bit is cleared.
    return ::UpdateLayeredWindow(hWnd, info->hdcDst, const_cast<POINT*>(info->pptDst), const_cast<SIZE*>(info->psize),
                                 info->hdcSrc, const_cast<POINT*>(info->pptSrc), info->crKey,
                                 const_cast<BLENDFUNCTION*>(info->pblend),
                                 info->dwFlags & ~static_cast<DWORD>(ULW_EX_NORESIZE));
}

void SApplication::InitXmlNamedID(const SNamedID::TableEntry* entries, int count, bool sorted)
{
    m_namedIds.InitFromTable(entries, count, sorted);
}

bool SApplication::LoadXmlDocument(pugi::xml_document& doc, LPCWSTR name, LPCWSTR type)
{
    SResBuffer bytes;
    if (!name || !type || !ReadResource(type, name, bytes)) return false;
    return ParseXmlBytes(bytes, doc);
}

bool SApplication::LoadXmlDocumentById(pugi::xml_document& doc, LPCWSTR id)
{
    SStringW parts[2];
    // Example: XML:main splits into XML and main, loaded as type XML, name main; the parts swap
    // places in the call.
    if (ParseResId(id, parts) != 2) return false;
    return LoadXmlDocument(doc, parts[1], parts[0]);
}

int SApplication::Run(HWND mainWnd)
{
    m_mainWnd = mainWnd;
    return m_msgLoop ? m_msgLoop->Run() : -1;
}

void SApplication::SetTranslator(ITranslatorMgr* mgr)
{
    if (mgr) m_translator = mgr;
}

void SApplication::SetRealWndHandler(IRealWindowHandler* handler)
{
    m_realWndHandler = handler;
}

void SApplication::SetScriptFactory(IScriptFactory* factory)
{
    m_scriptFactory = factory;
}

HRESULT SApplication::CreateScriptModule(IScriptModule** out)
{
    // Cleared first so out is null when there is no factory.
    if (!out) return E_POINTER;
    *out = nullptr;
    return m_scriptFactory ? m_scriptFactory->CreateScriptModule(out) : E_FAIL;
}

BOOL SApplication::SetMsgLoopFactory(IMsgLoopFactory* factory)
{
    if (!factory || (m_msgLoop && m_msgLoop->IsRunning())) return FALSE;
    if (factory == m_msgLoopFactory.get()) return TRUE;
    // The new loop is made before the old one goes, so a factory that makes none leaves loop and
    // factory unchanged.
    SMessageLoop* loop = factory->CreateMsgLoop();
    if (!loop) return FALSE;
    // The old loop goes back to the old factory before that factory is replaced.
    m_msgLoopFactory->DestroyMsgLoop(m_msgLoop);
    m_msgLoopFactory = factory;
    m_msgLoop = loop;
    return TRUE;
}

SAutoRefPtr<IRenderTarget> SApplication::NewMeasureTarget()
{
    SAutoRefPtr<IRenderTarget> target;
    SApplication* app = GetSingletonPtr();
    IRenderFactory* factory = app ? app->GetRenderFactory() : nullptr;
    IRenderTarget* rt = nullptr;
    if (factory && factory->CreateRenderTarget(&rt, 1, 1) && rt) target.Attach(rt);
    return target;
}

}  // namespace WUI
