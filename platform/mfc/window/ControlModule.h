// The scaffolding of a control library with one control class and its property page: the
// application object, the class list and the registration of both classes.
#pragma once

#include "platform/mfc/window/COleControl.h"

namespace kv::mfc {

/// The application object of a control library. With an `appName`, that name becomes the
/// application's name once it has started: the caption of the library's message boxes.
class NamedControlModule : public COleControlModule {
public:
    explicit NamedControlModule(const wchar_t* appName) : appName_(appName) {}
    BOOL InitInstance() override {
        const BOOL started = COleControlModule::InitInstance();
        if (started && appName_)
            m_pszAppName = appName_;
        return started;
    }

private:
    const wchar_t* appName_;
};

/// One control library: its application object, its class list (`factories`, for
/// KV_CONTROL_MODULE_EXPORTS) holding the factory of `Control` and a plain factory for its
/// property page, both registered with the type library `typeLibrary`. Define one at namespace
/// scope in the library's module file.
template <class Control> class SingleControlModule {
public:
    SingleControlModule(const wchar_t* typeLibrary, const kv::com::ServerClass& control,
                        const kv::com::ServerClass& page, const wchar_t* appName = nullptr)
        : app_(appName), control_(factories), page_(factories) {
        factories.SetTypeLibrary(typeLibrary);
        factories.Add(&control_, control);
        factories.Add(&page_, page);
    }

private:
    NamedControlModule app_; // first: the application object exists before any class

public:
    kv::com::ModuleFactories factories;

private:
    COleControlFactory<Control> control_;
    PlainObjectFactory page_;
};

} // namespace kv::mfc
