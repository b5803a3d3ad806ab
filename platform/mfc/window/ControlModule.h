// The scaffolding of a control library: the application object, the class list and the
// registration of its control classes, their property pages and its other plain classes.
#pragma once

#include "platform/mfc/window/COleControl.h"

#include <array>
#include <initializer_list>
#include <tuple>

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

/// The registrations of one control class and of its property page.
struct ControlAndPage {
    kv::com::ServerClass control;
    kv::com::ServerClass page;
};

/// One control library: its application object and its class list (`factories`, for
/// KV_CONTROL_MODULE_EXPORTS) with the type library `typeLibrary`. The list holds the factory of
/// each of `Controls` followed by its property page (`classes`, in the same order), then the
/// library's other plain classes (`plain`); pages and plain classes share one plain factory.
/// Define one at namespace scope in the library's module file.
template <class... Controls> class ControlModule {
public:
    ControlModule(const wchar_t* typeLibrary, const std::array<ControlAndPage, sizeof...(Controls)>& classes,
                  std::initializer_list<kv::com::ServerClass> plain = {}, const wchar_t* appName = nullptr)
        : app_(appName), controls_(static_cast<FactoriesOf<Controls>>(factories)...), plain_(factories) {
        factories.SetTypeLibrary(typeLibrary);
        size_t i = 0;
        std::apply(
            [&](auto&... control) {
                ((factories.Add(&control, classes[i].control), factories.Add(&plain_, classes[i].page), ++i),
                 ...);
            },
            controls_);
        for (const kv::com::ServerClass& registration : plain)
            factories.Add(&plain_, registration);
    }

private:
    template <class> using FactoriesOf = kv::com::ModuleFactories&;
    NamedControlModule app_; // first: the application object exists before any class

public:
    kv::com::ModuleFactories factories;

private:
    std::tuple<COleControlFactory<Controls>...> controls_;
    PlainObjectFactory plain_;
};

/// A control library with one control class and its property page.
template <class Control> class SingleControlModule : public ControlModule<Control> {
public:
    SingleControlModule(const wchar_t* typeLibrary, const kv::com::ServerClass& control,
                        const kv::com::ServerClass& page, const wchar_t* appName = nullptr)
        : ControlModule<Control>(typeLibrary, {ControlAndPage{control, page}}, {}, appName) {}
};

} // namespace kv::mfc
