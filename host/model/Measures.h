// The measuring objects a document hands out: mass properties of chosen bodies with their
// principal axes, and the measurement between two planar entities.
#pragma once

#include "host/api/IMassProperty.h"
#include "host/api/IMeasure.h"
#include "host/api/IModelDoc.h"
#include "host/model/HostObject.h"
#include "platform/com/ComPtr.h"

namespace kv::host {

class MassProperty final : public HostObject<IMassProperty> {
public:
    MassProperty() : HostObject("mass property") {}

    HRESULT SetBodies(VARIANT bodies, VARIANT_BOOL* done) override;
    HRESULT GetPrincipalAxes(LONG index, VARIANT* axis) override;
    HRESULT GetCenterOfMass(VARIANT* centre) override;

private:
    ~MassProperty() override = default;

    bool measured_ = false;
    double centre_[3] = {};
    double axes_[9] = {};
};

class Measure final : public HostObject<IMeasure> {
public:
    /// Holds a reference to `document`, whose selection an empty entity list measures.
    explicit Measure(IModelDoc2* document) : HostObject("measure"), document_(document) {}

    HRESULT Calculate(VARIANT entities, VARIANT_BOOL* done) override;
    HRESULT get_IsParallel(VARIANT_BOOL* parallel) override;

private:
    ~Measure() override = default;

    kv::ComPtr<IModelDoc2> document_;
    bool parallel_ = false;
};

} // namespace kv::host
