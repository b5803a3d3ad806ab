// Scaling every body about its centroid, the origin or a coordinate system's origin.
#include "host/builder/BuildState.h"

#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <gp_GTrsf.hxx>

namespace kv::host::builder {

namespace {

/// Scale types: where the fixed point lies.
enum ScaleType : LONG { kCentroid = 0, kOrigin = 1, kCoordinateSystem = 2 };

// Gives the one point that scaling leaves in place. An empty result means an unknown type or an
// unresolved reference, which BuildScale reports as kBadReference.
std::optional<gp_Pnt> FixedPoint(const BuildState& state, const FeatureInput& input) {
    switch (input.Integer(L"ScaleType", kCentroid)) {
    case kCentroid: {
        GProp_GProps props;
        // One centroid is taken for the bodies together, so several bodies keep their relative
        // layout instead of each growing about its own centre.
        BRepGProp::VolumeProperties(state.AllBodies(), props);
        return props.CentreOfMass();
    }
    case kOrigin:
        return gp_Pnt(0, 0, 0);
    case kCoordinateSystem: {
        const auto& refs = input.References(L"Reference");
        const FeatureData* system = refs.empty() ? nullptr : state.FeatureNamed(refs.front().feature);
        // Without a system the iterator is only a placeholder. The test below checks the system
        // first, so the placeholder is never compared.
        auto record =
            system ? system->values.find(L"Record") : std::map<std::wstring, FeatureValue>::const_iterator();
        if (!system || record == system->values.end())
            return std::nullopt;
        const auto* numbers = std::get_if<std::vector<double>>(&record->second);
        if (!numbers || numbers->size() < 3)
            return std::nullopt;
        return gp_Pnt((*numbers)[0], (*numbers)[1], (*numbers)[2]);
    }
    default:
        return std::nullopt;
    }
}

LONG BuildScale(BuildState& state, const FeatureInput& input) {
    if (state.Bodies().empty())
        return error::kNothingToAct;
    const bool uniform = input.Flag(L"Uniform", true);
    const double x = input.Number(L"Factor[0]", 1.0);
    const double y = uniform ? x : input.Number(L"Factor[1]", 1.0);
    const double z = uniform ? x : input.Number(L"Factor[2]", 1.0);
    // A zero factor would flatten the body and a negative one would mirror it.
    if (x <= 0 || y <= 0 || z <= 0)
        return error::kBadValue;
    // Found before the loop, because the loop replaces bodies and the centroid must be that of the
    // unscaled ones.
    const std::optional<gp_Pnt> fixed = FixedPoint(state, input);
    if (!fixed)
        return error::kBadReference;
    for (std::size_t i = 0; i < state.Bodies().size(); ++i) {
        const TopoDS_Shape body = state.Bodies()[i].shape;
        // An equal factor keeps planes and cylinders analytic, whereas the general transform below
        // turns geometry into B-splines.
        if (uniform) {
            gp_Trsf scale;
            scale.SetScale(*fixed, x);
            BRepBuilderAPI_Transform transform(body, scale, Standard_True);
            // The callback maps an old sub-shape to its scaled successor. It borrows the
            // transform, which lives only for this pass of the loop.
            state.ReplaceBody(i, transform.Shape(), [&transform](const TopoDS_Shape& old) {
                return std::vector<TopoDS_Shape>{transform.ModifiedShape(old)};
            });
            continue;
        }
        // x' = fixed + factors · (x − fixed), per axis.
        gp_GTrsf scale;
        scale.SetValue(1, 1, x);
        scale.SetValue(2, 2, y);
        scale.SetValue(3, 3, z);
        // With the fixed point at X = 10 and a factor of 2 the shift is -10, so 10 stays at 10 and
        // 12 moves to 14.
        scale.SetTranslationPart(gp_XYZ(fixed->X() * (1 - x), fixed->Y() * (1 - y), fixed->Z() * (1 - z)));
        BRepBuilderAPI_GTransform transform(body, scale, Standard_True);
        state.ReplaceBody(i, transform.Shape(), [&transform](const TopoDS_Shape& old) {
            return std::vector<TopoDS_Shape>{transform.ModifiedShape(old)};
        });
    }
    return 0;
}

const bool scaleRegistered = RegisterKind(L"Scale", BuildScale);

} // namespace

} // namespace kv::host::builder
