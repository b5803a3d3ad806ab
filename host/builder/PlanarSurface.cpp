// A planar surface: the closed regions of the profile it keeps, added as one sheet body beside
// the part's bodies.
#include "host/builder/BuildState.h"
#include "host/geometry/ShapeMatching.h"

#include <BRep_Builder.hxx>
#include <TopoDS_Shell.hxx>

namespace kv::host::builder {

namespace {

LONG BuildPlanarSurface(BuildState& state, const FeatureInput& input) {
    const std::optional<SketchData>& sketch = input.feature.sketch;
    if (!sketch || sketch->is3D)
        return error::kNoProfile;
    const std::vector<TopoDS_Face> regions = SketchRegions(*sketch);
    if (regions.empty())
        return error::kNoProfile;
    TopoDS_Shell sheet;
    BRep_Builder builder;
    builder.MakeShell(sheet);
    for (const TopoDS_Face& face : regions)
        builder.Add(sheet, face);
    std::vector<TopoDS_Shape> next;
    for (const StateBody& body : state.Bodies())
        next.push_back(body.shape);
    next.push_back(sheet);
    state.Commit(next, MatchingImages(state.AllBodies(), Compound(next)));
    return 0;
}

const bool planarSurfaceRegistered = RegisterKind(L"PLANARSURFACE", BuildPlanarSurface);

} // namespace

} // namespace kv::host::builder
