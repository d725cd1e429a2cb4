// The framework a program runs on, made in one sequence and torn down in
// the reverse one.
#pragma once
#include "core/SApplication.h"
#include "render/IImgDecoder.h"
#include "render/IRenderTarget.h"

#include <functional>
#include <memory>

namespace WUI {

// Owns, in the order it makes them: OLE, the GDI render factory with the
// image decoders, the application object (with every element tag of the
// framework registered), the system resources and the program's resources
// of one module, and a translator manager. The program's windows must be
// gone before it is.
class SAppStartup {
public:
    // What a program adds once its resources are in and before the
    // translator: element ids, skin factories, its UI definition.
    using Prepare = std::function<void(SApplication& app, IResProvider* resources)>;

    // Makes it all from instance's resources and calls prepare. When a step
    // fails (OLE, the render factory, the decoders, the tags, a system
    // resource instance lacks, the translator manager) prepare is not
    // called, what was made is torn down again and Ok() is false.
    SAppStartup(HINSTANCE instance, const Prepare& prepare);
    ~SAppStartup();
    SAppStartup(const SAppStartup&) = delete;
    SAppStartup& operator=(const SAppStartup&) = delete;

    bool Ok() const { return m_app != nullptr; }
    // Only while Ok().
    SApplication& App() const { return *m_app; }

    // Makes host, the program's first window, from its layout, sends it its
    // first message, centres and shows it and runs the loop until it is
    // destroyed: the loop's exit code (1 once a main window is destroyed);
    // 1 when the window cannot be made. Only while Ok().
    template <class Host>
    int RunFirstWindow(Host& host)
    {
        if (!host.Create(::GetActiveWindow(), 0, 0, 0, 0)) return 1;
        host.SendMessage(WM_INITDIALOG, 0, 0);
        host.CenterWindow(host.m_hWnd);
        host.ShowWindow(SW_SHOWNORMAL);
        return m_app->Run(host.m_hWnd);
    }

private:
    bool Start(HINSTANCE instance, const Prepare& prepare);
    void TearDown();

    bool m_ole = false;
    SAutoRefPtr<IRenderFactory> m_renderFactory;
    SAutoRefPtr<IImgDecoderFactory> m_decoders;
    std::unique_ptr<SApplication> m_app;
    SAutoRefPtr<IResProvider> m_resources;
    SAutoRefPtr<ITranslatorMgr> m_translators;
};

}  // namespace WUI
