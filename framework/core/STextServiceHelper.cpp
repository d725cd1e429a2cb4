/*
 * Loads the system rich edit library, finds its text-services factory, forwards creation calls to
 * it and frees the library on destruction.
 */
#include "core/STextServiceHelper.h"

#include "base/SystemLibrary.h"

namespace WUI {

STextServiceHelper::STextServiceHelper()
{
    m_lib = LoadSystemLibrary(L"riched20.dll");
    if (m_lib)
        m_create = reinterpret_cast<FnCreateTextServices>(
            reinterpret_cast<void*>(::GetProcAddress(m_lib, "CreateTextServices")));
}

STextServiceHelper::~STextServiceHelper()
{
    if (m_lib) ::FreeLibrary(m_lib);
}

HRESULT STextServiceHelper::CreateTextServices(IUnknown* outer, void* textHost, IUnknown** out)
{
    // *out is cleared before either failure return, so callers never keep a stale pointer.
    if (out) *out = nullptr;
    if (!m_create) return E_NOTIMPL;
    if (!out) return E_POINTER;
    return m_create(outer, textHost, out);
}

}  // namespace WUI
