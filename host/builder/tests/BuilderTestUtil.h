// What the builder tests measure on a regenerated part.
#pragma once

#include "host/builder/Builder.h"
#include "host/geometry/GeometryShapeData.h"

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

#include <functional>
#include <string>

namespace kv::host::builder::test {

/// One step of a run of regenerations: what it changes before the part regenerates.
struct RegenerationStep {
    const char* what;
    std::function<void()> change;
};

inline double Volume(const BuildResult& result) {
    double volume = 0;
    for (const BuiltBody& body : result.bodies) {
        GProp_GProps props;
        BRepGProp::VolumeProperties(body.shape->Shape(), props);
        volume += props.Mass();
    }
    return volume;
}

inline int FaceCount(const BuildResult& result) {
    int count = 0;
    for (const BuiltBody& body : result.bodies) {
        TopTools_IndexedMapOfShape faces;
        TopExp::MapShapes(body.shape->Shape(), TopAbs_FACE, faces);
        count += faces.Extent();
    }
    return count;
}

/// Faces whose owner is `feature`, over all bodies.
inline int OwnedFaces(const BuildResult& result, const std::wstring& feature) {
    int count = 0;
    for (const BuiltBody& body : result.bodies)
        for (std::size_t f = 0; f < body.faces.size(); ++f)
            count += body.Owner(f) == feature;
    return count;
}

inline LONG ErrorOf(const BuildResult& result, const std::wstring& feature) {
    auto found = result.features.find(feature);
    return found == result.features.end() ? -100 : found->second.errorCode;
}

} // namespace kv::host::builder::test
