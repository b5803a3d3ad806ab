// A model view: one window on a document, with its orientation, translation and scale, and its
// own event source.
#pragma once

#include "host/api/IModelView.h"
#include "host/model/EventSource.h"
#include "host/model/HostObject.h"

#include <array>

namespace kv::host {

class ModelView final : public HostObject<IModelView> {
public:
    ModelView();

    /// The view closes: view event 3, then its window goes and its calls answer E_FAIL.
    void Destroy();
    EventSource& Events() { return events_; }
    /// Sets the rotation (9 values, rows) and fires view event 2 when it changed.
    void SetRotation(const std::array<double, 9>& rotation);

    HRESULT GetWindowHandle(HWND* window) override;
    HRESULT get_Orientation(VARIANT* orientation) override;
    HRESULT put_Orientation(VARIANT orientation) override;
    HRESULT get_Scale(double* scale) override;
    HRESULT put_Scale(double scale) override;
    HRESULT get_Translation(VARIANT* translation) override;
    HRESULT put_Translation(VARIANT translation) override;
    HRESULT get_FrameState(LONG* state) override;
    HRESULT put_FrameState(LONG state) override;
    HRESULT GetViewState(LONG* state) override;
    HRESULT GetIntegerMode(LONG* mode) override;
    HRESULT Redraw(LONG flag) override;

private:
    ~ModelView() override;
    HRESULT QueryOther(REFIID iid, void** object) override { return events_.Query(iid, object); }
    /// Orientation 9, translation 3, scale 1: the argument of view event 2.
    void FireChanged();

    EventSource events_;
    HWND window_ = nullptr;
    bool live_ = true;
    std::array<double, 9> rotation_{1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::array<double, 3> translation_{};
    double scale_ = 1.0;
    LONG frameState_ = 0;
};

} // namespace kv::host
