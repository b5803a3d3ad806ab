#include "host/geometry/ShapeMatching.h"

#include "host/geometry/BodyMeasures.h"
#include "host/geometry/GeometryFactory.h"
#include "host/geometry/GeometryShapeData.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopTools_DataMapOfShapeShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>

namespace kv::host {

namespace {

/// What must agree for two entities to be one: type, measure, centroid, second moments.
struct Fingerprint {
    int type = 0;
    double measure = 0;
    std::array<double, 3> centre{};
    std::array<double, 6> moments{};
};

Fingerprint FromProps(int type, const GProp_GProps& props) {
    Fingerprint print;
    print.type = type;
    print.measure = props.Mass();
    const gp_Pnt c = props.CentreOfMass();
    print.centre = {c.X(), c.Y(), c.Z()};
    const gp_Mat m = props.MatrixOfInertia();
    print.moments = {m(1, 1), m(2, 2), m(3, 3), m(1, 2), m(1, 3), m(2, 3)};
    return print;
}

Fingerprint Of(const TopoDS_Shape& shape) {
    GProp_GProps props;
    switch (shape.ShapeType()) {
    case TopAbs_FACE:
        // A face made by one rebuild is the face replaced by the next, and the body's measures
        // integrate it too: each face is integrated once.
        return FromProps(static_cast<int>(BRepAdaptor_Surface(TopoDS::Face(shape)).GetType()),
                         FaceSurfaceProperties(shape));
    case TopAbs_EDGE:
        if (BRep_Tool::Degenerated(TopoDS::Edge(shape)))
            return {-1};
        BRepGProp::LinearProperties(shape, props);
        return FromProps(static_cast<int>(BRepAdaptor_Curve(TopoDS::Edge(shape)).GetType()), props);
    default: {
        const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(shape));
        Fingerprint print;
        print.centre = {p.X(), p.Y(), p.Z()};
        return print;
    }
    }
}

/// `size` is the length that scales the tolerances: the shapes' box diagonal.
bool Same(const Fingerprint& a, const Fingerprint& b, double size) {
    constexpr double kRelative = 1e-9;
    if (a.type != b.type || a.type < 0)
        return false;
    const double length = kRelative * size;
    for (int i = 0; i < 3; ++i)
        if (std::abs(a.centre[i] - b.centre[i]) > length)
            return false;
    if (std::abs(a.measure - b.measure) > kRelative * std::max(std::abs(a.measure), std::abs(b.measure)))
        return false;
    const double moment = kRelative * std::max(std::abs(a.measure), std::abs(b.measure)) * size * size;
    for (int i = 0; i < 6; ++i)
        if (std::abs(a.moments[i] - b.moments[i]) > moment)
            return false;
    return true;
}

void Match(const TopTools_IndexedMapOfShape& olds, const TopTools_IndexedMapOfShape& news,
           TopAbs_ShapeEnum kind, double size, TopTools_DataMapOfShapeShape* images) {
    // An entity the operation passed through unchanged is in both shapes: it is its own image.
    // Only the others need their fingerprints, which cost a surface or curve integration each: a
    // regeneration that changes a few faces of a large body matches those few.
    std::vector<bool> taken(static_cast<std::size_t>(news.Extent()), false);
    std::vector<int> unmatched;
    for (int i = 1; i <= olds.Extent(); ++i) {
        // A degenerate edge has no fingerprint and so never has an image.
        if (kind == TopAbs_EDGE && BRep_Tool::Degenerated(TopoDS::Edge(olds(i))))
            continue;
        const int same = news.FindIndex(olds(i));
        if (same > 0 && !taken[static_cast<std::size_t>(same - 1)]) {
            taken[static_cast<std::size_t>(same - 1)] = true;
            images->Bind(olds(i), news(same));
        } else {
            unmatched.push_back(i);
        }
    }
    if (unmatched.empty() || std::find(taken.begin(), taken.end(), false) == taken.end())
        return;
    std::vector<std::optional<Fingerprint>> newPrints(taken.size());
    for (int i : unmatched) {
        const Fingerprint print = Of(olds(i));
        for (std::size_t j = 0; j < taken.size(); ++j) {
            if (taken[j])
                continue;
            if (!newPrints[j])
                newPrints[j] = Of(news(static_cast<int>(j) + 1));
            if (Same(print, *newPrints[j], size)) {
                taken[j] = true;
                images->Bind(olds(i), news(static_cast<int>(j) + 1));
                break;
            }
        }
    }
}

/// The entities of `before` and `after` by kind, each in TopExp::MapShapes order; `Parts` gives a
/// kind's map, made or taken from a topology that holds it.
template <class Parts>
ShapeImages Matching(const TopoDS_Shape& before, const TopoDS_Shape& after, Parts parts) {
    auto images = std::make_shared<TopTools_DataMapOfShapeShape>();
    if (!before.IsNull() && !after.IsNull()) {
        Bnd_Box box;
        BRepBndLib::Add(before, box);
        BRepBndLib::Add(after, box);
        const double size = box.IsVoid() ? 1.0 : std::sqrt(box.SquareExtent());
        for (TopAbs_ShapeEnum kind : {TopAbs_FACE, TopAbs_EDGE, TopAbs_VERTEX}) {
            const auto [olds, news] = parts(kind);
            Match(*olds, *news, kind, size, images.get());
        }
    }
    return [images](const TopoDS_Shape& old) {
        std::vector<TopoDS_Shape> result;
        if (images->IsBound(old))
            result.push_back(images->Find(old));
        return result;
    };
}

} // namespace

ShapeImages MatchingImages(const TopoDS_Shape& before, const TopoDS_Shape& after) {
    TopTools_IndexedMapOfShape olds, news;
    return Matching(before, after, [&](TopAbs_ShapeEnum kind) {
        olds.Clear();
        news.Clear();
        TopExp::MapShapes(before, kind, olds);
        TopExp::MapShapes(after, kind, news);
        return std::pair{&olds, &news};
    });
}

ShapeImages MatchingImages(const BrepTopology& before, const BrepTopology& after) {
    return Matching(before.Shape(), after.Shape(), [&](TopAbs_ShapeEnum kind) {
        return std::pair{&before.Map(kind), &after.Map(kind)};
    });
}

void BodyObject::Regenerated(const TopoDS_Shape& next) {
    // The very shape it has (a regeneration that took the body over unchanged): nothing moves.
    if (next.IsEqual(Shape()))
        return;
    // The images only carry face ids, attributes and objects: a body that has none (a part
    // rolled back and forth by a tool that reads only its measures) needs no matching, and its
    // topology waits until something asks for it.
    if (!CarriesEntities()) {
        TakeUncarried(next);
        return;
    }
    // The new topology maps the shape's entities as the matching does: made once, for both.
    auto topology = std::make_unique<BrepTopology>(next, Topology());
    const ShapeImages images = MatchingImages(Topology(), *topology);
    Replace(std::move(topology), images);
}

bool RegenerateModelBody(IBody2* body, const GeometryShapePtr& shape) {
    auto* object = dynamic_cast<BodyObject*>(body);
    if (!object || !shape || shape->Shape().IsNull())
        return false;
    object->Regenerated(shape->Shape());
    return true;
}

} // namespace kv::host
