// Seed material, its copies at a pattern's placements, and the placements every point-driven or
// mirror pattern shares.
#include "host/builder/applied/Patterns.h"

#include "host/builder/applied/Definition.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <gp_Ax2.hxx>

namespace kv::host::builder {

namespace {

/// Volumes below this (cubic metres) are boolean noise, not material.
constexpr double kBooleanNoise = 1e-15;

/// The shape when it holds a solid of some volume; null otherwise.
TopoDS_Shape Material(const TopoDS_Shape& shape) {
    if (shape.IsNull() || !TopExp_Explorer(shape, TopAbs_SOLID).More())
        return {};
    return VolumeOf(shape) > kBooleanNoise ? shape : TopoDS_Shape();
}

/// Runs one boolean of `body` with `tools`, carrying the history along; false on failure.
template <class Boolean>
bool Apply(TopoDS_Shape* body, const TopTools_ListOfShape& tools, HistoryChain* chain) {
    if (tools.IsEmpty())
        return true;
    Boolean op;
    TopTools_ListOfShape arguments;
    arguments.Append(*body);
    op.SetArguments(arguments);
    op.SetTools(tools);
    op.Build();
    if (!op.IsDone() || op.HasErrors())
        return false;
    // Copies that meet the body or each other along a face leave one face there, not pieces.
    op.SimplifyResult();
    chain->Through(op);
    *body = op.Shape();
    return true;
}

} // namespace

SeedMaterial MaterialBetween(const TopoDS_Shape& before, const TopoDS_Shape& after) {
    SeedMaterial material;
    try {
        if (before.IsNull()) {
            material.added = Material(after);
            return material;
        }
        if (after.IsNull()) {
            material.removed = Material(before);
            return material;
        }
        BRepAlgoAPI_Cut added(after, before);
        if (added.IsDone())
            material.added = Material(added.Shape());
        BRepAlgoAPI_Cut removed(before, after);
        if (removed.IsDone())
            material.removed = Material(removed.Shape());
    } catch (const Standard_Failure&) {
        return {};
    }
    return material;
}

std::optional<ShapeEdit> CopyMaterial(const TopoDS_Shape& body, const std::vector<SeedMaterial>& seeds,
                                      const std::vector<gp_Trsf>& placements) {
    try {
        TopTools_ListOfShape added, removed;
        for (const gp_Trsf& placement : placements) {
            for (const SeedMaterial& seed : seeds) {
                if (!seed.added.IsNull())
                    added.Append(BRepBuilderAPI_Transform(seed.added, placement, true).Shape());
                if (!seed.removed.IsNull())
                    removed.Append(BRepBuilderAPI_Transform(seed.removed, placement, true).Shape());
            }
        }
        if (added.IsEmpty() && removed.IsEmpty())
            return std::nullopt;
        HistoryChain chain(body);
        TopoDS_Shape result = body;
        if (!Apply<BRepAlgoAPI_Fuse>(&result, added, &chain) ||
            !Apply<BRepAlgoAPI_Cut>(&result, removed, &chain) || !IsSoundSolid(result))
            return std::nullopt;
        return chain.Finish(result);
    } catch (const Standard_Failure&) {
        return std::nullopt;
    }
}

std::vector<gp_Trsf> PointPlacements(const gp_Pnt& reference, const std::vector<gp_Pnt>& points) {
    std::vector<gp_Trsf> placements;
    for (const gp_Pnt& p : points) {
        // Points within a micrometre of the reference are the seed itself.
        if (p.Distance(reference) < 1e-6)
            continue;
        gp_Trsf t;
        t.SetTranslation(gp_Vec(reference, p));
        placements.push_back(t);
    }
    return placements;
}

gp_Trsf MirrorPlacement(const gp_Pln& plane) {
    gp_Trsf t;
    t.SetMirror(gp_Ax2(plane.Location(), plane.Axis().Direction()));
    return t;
}

gp_Pnt CentreOf(const std::vector<SeedMaterial>& seeds) {
    GProp_GProps all;
    for (const SeedMaterial& seed : seeds) {
        for (const TopoDS_Shape& material : {seed.added, seed.removed}) {
            if (material.IsNull())
                continue;
            GProp_GProps one;
            BRepGProp::VolumeProperties(material, one);
            all.Add(one);
        }
    }
    return all.Mass() > 0 ? all.CentreOfMass() : gp_Pnt();
}

gp_Pnt PointOr(const std::vector<double>& xyz, const gp_Pnt& fallback) {
    return xyz.size() == 3 ? gp_Pnt(xyz[0], xyz[1], xyz[2]) : fallback;
}

} // namespace kv::host::builder
