#include "host/builder/BuildState.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Plane.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include <algorithm>

namespace kv::host::builder {

namespace {

const FeatureValue* Find(const std::map<std::wstring, FeatureValue>& values, const std::wstring& name) {
    auto found = values.find(name);
    return found == values.end() ? nullptr : &found->second;
}

/// Faces of `images(face)` composed with a second operation's images.
ShapeImages Then(const ShapeImages& first, const ShapeImages& second) {
    return [first, second](const TopoDS_Shape& old) {
        std::vector<TopoDS_Shape> result;
        for (const TopoDS_Shape& middle : first(old))
            for (const TopoDS_Shape& image : second(middle))
                result.push_back(image);
        return result;
    };
}

/// Merges faces and edges that lie on one surface or curve, as a modelling result shows them.
TopoDS_Shape Unified(const TopoDS_Shape& shape, const ShapeImages& images, ShapeImages* composed) {
    auto unify =
        std::make_shared<ShapeUpgrade_UnifySameDomain>(shape, Standard_True, Standard_True, Standard_True);
    unify->Build();
    const Handle(BRepTools_History) history = unify->History();
    *composed = Then(images, [unify, history](const TopoDS_Shape& old) {
        std::vector<TopoDS_Shape> result;
        if (history.IsNull())
            return std::vector<TopoDS_Shape>{old};
        if (history->IsRemoved(old))
            return result;
        const TopTools_ListOfShape& modified = history->Modified(old);
        if (modified.IsEmpty())
            result.push_back(old);
        for (const TopoDS_Shape& s : modified)
            result.push_back(s);
        return result;
    });
    return unify->Shape();
}

/// True when `after` has a face `before` does not: a cut that misses leaves every face as it was.
bool Changed(const TopoDS_Shape& before, const TopoDS_Shape& after) {
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(before, TopAbs_FACE, faces);
    for (TopExp_Explorer e(after, TopAbs_FACE); e.More(); e.Next())
        if (!faces.Contains(e.Current()))
            return true;
    return false;
}

} // namespace

double FeatureInput::Number(const std::wstring& name, double fallback) const {
    const FeatureValue* value = Find(values, name);
    if (!value)
        return fallback;
    if (auto d = std::get_if<double>(value))
        return *d;
    if (auto l = std::get_if<LONG>(value))
        return static_cast<double>(*l);
    return fallback;
}

LONG FeatureInput::Integer(const std::wstring& name, LONG fallback) const {
    const FeatureValue* value = Find(values, name);
    if (!value)
        return fallback;
    if (auto l = std::get_if<LONG>(value))
        return *l;
    if (auto b = std::get_if<bool>(value))
        return *b ? 1 : 0;
    if (auto d = std::get_if<double>(value))
        return static_cast<LONG>(std::lround(*d));
    return fallback;
}

bool FeatureInput::Flag(const std::wstring& name, bool fallback) const {
    const FeatureValue* value = Find(values, name);
    if (!value)
        return fallback;
    if (auto b = std::get_if<bool>(value))
        return *b;
    if (auto l = std::get_if<LONG>(value))
        return *l != 0;
    return fallback;
}

std::vector<double> FeatureInput::Numbers(const std::wstring& name) const {
    const FeatureValue* value = Find(values, name);
    if (auto list = value ? std::get_if<std::vector<double>>(value) : nullptr)
        return *list;
    return {};
}

const std::vector<EntityRef>& FeatureInput::References(const std::wstring& name) const {
    static const std::vector<EntityRef> none;
    auto found = feature.references.find(name);
    return found == feature.references.end() ? none : found->second;
}

const FeatureData* FeatureInput::ProfileSketch() const {
    for (const FeatureData& child : feature.children)
        if ((child.typeName == L"ProfileFeature" || child.typeName == L"3DProfileFeature") && child.sketch)
            return &child;
    return nullptr;
}

void BuildState::Begin(const std::wstring& feature) {
    if (!feature_.empty())
        changes_[feature_].after = AllBodies();
    feature_ = feature;
    changes_[feature_] = {AllBodies(), {}};
}

const FeatureChange* BuildState::ChangeOf(const std::wstring& feature) const {
    const auto found = changes_.find(feature);
    return found == changes_.end() || feature == feature_ ? nullptr : &found->second;
}

TopoDS_Shape BuildState::AllBodies() const {
    std::vector<TopoDS_Shape> shapes;
    for (const StateBody& body : bodies_)
        shapes.push_back(body.shape);
    return shapes.empty() ? TopoDS_Shape() : Compound(shapes);
}

void BuildState::Commit(const std::vector<TopoDS_Shape>& next, const ShapeImages& images) {
    TopTools_DataMapOfShapeInteger faceBody; // face of `next` → index in `next`
    for (int i = 0; i < static_cast<int>(next.size()); ++i)
        for (TopExp_Explorer e(next[i], TopAbs_FACE); e.More(); e.Next())
            if (!faceBody.IsBound(e.Current()))
                faceBody.Bind(e.Current(), i);

    TopTools_DataMapOfShapeInteger index;
    std::vector<FaceRecord> records;
    std::vector<std::wstring> names(next.size());
    std::vector<bool> changed(next.size(), false);
    std::set<std::wstring> taken;
    for (const StateBody& body : bodies_) {
        TopTools_IndexedMapOfShape faces;
        TopExp::MapShapes(body.shape, TopAbs_FACE, faces);
        for (int f = 1; f <= faces.Extent(); ++f) {
            const TopoDS_Shape& face = faces(f);
            FaceRecord record{feature_, {feature_}};
            if (faceIndex_.IsBound(face))
                record = records_[faceIndex_.Find(face)];
            for (const TopoDS_Shape& image : images(face)) {
                if (!faceBody.IsBound(image) || index.IsBound(image))
                    continue;
                const int target = faceBody.Find(image);
                FaceRecord carried = record;
                if (!image.IsSame(face)) {
                    changed[target] = true;
                    if (carried.features.empty() || carried.features.back() != feature_)
                        carried.features.push_back(feature_);
                }
                index.Bind(image, static_cast<int>(records.size()));
                records.push_back(std::move(carried));
                if (names[target].empty() && !taken.count(body.name)) {
                    names[target] = body.name;
                    taken.insert(body.name);
                }
            }
        }
    }
    for (int i = 0; i < static_cast<int>(next.size()); ++i) {
        for (TopExp_Explorer e(next[i], TopAbs_FACE); e.More(); e.Next()) {
            if (index.IsBound(e.Current()))
                continue;
            changed[i] = true;
            index.Bind(e.Current(), static_cast<int>(records.size()));
            records.push_back({feature_, {feature_}});
        }
    }
    std::vector<StateBody> bodies;
    for (std::size_t i = 0; i < next.size(); ++i) {
        std::wstring name = names[i];
        for (int suffix = 1; name.empty(); ++suffix) {
            std::wstring candidate =
                suffix == 1 ? feature_ : feature_ + L"[" + std::to_wstring(suffix) + L"]";
            if (!taken.count(candidate))
                name = candidate;
        }
        taken.insert(name);
        if (changed[i])
            touched_[feature_].insert(name);
        bodies.push_back({name, next[i]});
    }
    bodies_ = std::move(bodies);
    faceIndex_ = std::move(index);
    records_ = std::move(records);
}

void BuildState::CommitShape(const TopoDS_Shape& result, const ShapeImages& images) {
    Commit(SolidsOf(result), images);
}

void BuildState::ReplaceBody(std::size_t index, const TopoDS_Shape& shape, const ShapeImages& images) {
    TopTools_IndexedMapOfShape replaced;
    TopExp::MapShapes(bodies_.at(index).shape, TopAbs_FACE, replaced);
    std::vector<TopoDS_Shape> next;
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        if (i != index) {
            next.push_back(bodies_[i].shape);
            continue;
        }
        for (const TopoDS_Shape& solid : SolidsOf(shape))
            next.push_back(solid);
    }
    Commit(next, [&](const TopoDS_Shape& old) {
        return replaced.Contains(old) ? images(old) : std::vector<TopoDS_Shape>{old};
    });
}

int BuildState::BodyContaining(const TopoDS_Shape& part) const {
    if (part.IsNull())
        return -1;
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        TopTools_IndexedMapOfShape parts;
        TopExp::MapShapes(bodies_[i].shape, part.ShapeType(), parts);
        if (parts.Contains(part))
            return static_cast<int>(i);
    }
    return -1;
}

bool BuildState::AddMaterial(const TopoDS_Shape& tool, bool merge) {
    const ShapeImages same = [](const TopoDS_Shape& old) { return std::vector<TopoDS_Shape>{old}; };
    if (!merge || bodies_.empty()) {
        std::vector<TopoDS_Shape> next;
        for (const StateBody& body : bodies_)
            next.push_back(body.shape);
        for (const TopoDS_Shape& solid : SolidsOf(tool))
            next.push_back(solid);
        Commit(next, same);
        return true;
    }
    TopTools_ListOfShape arguments, tools;
    for (const StateBody& body : bodies_)
        arguments.Append(body.shape);
    tools.Append(tool);
    BRepAlgoAPI_Fuse fuse;
    fuse.SetArguments(arguments);
    fuse.SetTools(tools);
    fuse.Build();
    if (!fuse.IsDone() || fuse.HasErrors())
        return false;
    ShapeImages images;
    const TopoDS_Shape result = Unified(fuse.Shape(), HistoryImages(fuse), &images);
    CommitShape(result, images);
    return true;
}

bool BuildState::RemoveMaterial(const TopoDS_Shape& tool) {
    if (bodies_.empty())
        return false;
    TopTools_ListOfShape arguments, tools;
    for (const StateBody& body : bodies_)
        arguments.Append(body.shape);
    tools.Append(tool);
    BRepAlgoAPI_Cut cut;
    cut.SetArguments(arguments);
    cut.SetTools(tools);
    cut.Build();
    if (!cut.IsDone() || cut.HasErrors())
        return false;
    ShapeImages images;
    const TopoDS_Shape result = Unified(cut.Shape(), HistoryImages(cut), &images);
    if (SolidsOf(result).empty() || !Changed(AllBodies(), result))
        return false;
    CommitShape(result, images);
    return true;
}

const FaceRecord* BuildState::Record(const TopoDS_Shape& face) const {
    return faceIndex_.IsBound(face) ? &records_[faceIndex_.Find(face)] : nullptr;
}

void BuildState::Index(const std::vector<FeatureData>& features) {
    for (const FeatureData& feature : features) {
        named_.emplace(feature.name, &feature);
        Index(feature.children);
    }
}

std::vector<const FeatureData*> BuildState::FeaturesReferring(const std::wstring& name,
                                                              const std::wstring& key) const {
    std::vector<const FeatureData*> found;
    for (const auto& [featureName, feature] : named_) {
        auto list = feature->references.find(key);
        if (list != feature->references.end() &&
            std::any_of(list->second.begin(), list->second.end(),
                        [&](const EntityRef& ref) { return ref.kind == 22 && ref.feature == name; }))
            found.push_back(feature);
    }
    return found;
}

void BuildState::SetFaceOwner(const TopoDS_Shape& face, const std::wstring& owner) {
    if (!faceIndex_.IsBound(face))
        return;
    FaceRecord& record = records_[faceIndex_.Find(face)];
    record.owner = owner;
    if (std::find(record.features.begin(), record.features.end(), owner) == record.features.end())
        record.features.push_back(owner);
}

const FeatureData* BuildState::FeatureNamed(const std::wstring& name) const {
    auto found = named_.find(name);
    return found == named_.end() ? nullptr : found->second;
}

std::optional<gp_Ax3> BuildState::PlaneOf(const EntityRef& ref) const {
    if (ref.kind == 2) {
        const TopoDS_Shape face = Resolve(ref);
        if (face.IsNull())
            return std::nullopt;
        Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(TopoDS::Face(face)));
        if (plane.IsNull())
            return std::nullopt;
        gp_Ax3 placement = plane->Position();
        if (face.Orientation() == TopAbs_REVERSED)
            placement.ZReverse();
        return placement;
    }
    const FeatureData* feature = FeatureNamed(ref.feature);
    if (!feature)
        return std::nullopt;
    if (feature->sketch && !feature->sketch->is3D)
        return SketchPlacement(*feature->sketch);
    auto record = feature->values.find(L"Record");
    if (record == feature->values.end())
        return std::nullopt;
    const auto* numbers = std::get_if<std::vector<double>>(&record->second);
    if (!numbers || numbers->size() < 9)
        return std::nullopt;
    return PlacementFromRecord(*numbers);
}

const SketchData* BuildState::SketchOf(const EntityRef& ref) const {
    const FeatureData* feature = FeatureNamed(ref.feature);
    if (!feature)
        return nullptr;
    if (feature->sketch)
        return &*feature->sketch;
    for (const FeatureData& child : feature->children)
        if (child.sketch)
            return &*child.sketch;
    return nullptr;
}

std::optional<gp_Ax1> BuildState::AxisOf(const EntityRef& ref) const {
    if (ref.kind == 5) {
        const FeatureData* feature = FeatureNamed(ref.feature);
        if (!feature)
            return std::nullopt;
        auto record = feature->values.find(L"Record");
        const auto* numbers =
            record == feature->values.end() ? nullptr : std::get_if<std::vector<double>>(&record->second);
        if (!numbers || numbers->size() < 6)
            return std::nullopt;
        const std::vector<double>& r = *numbers;
        return gp_Ax1(gp_Pnt(r[0], r[1], r[2]), gp_Dir(r[3], r[4], r[5]));
    }
    const TopoDS_Shape shape = Resolve(ref);
    if (shape.IsNull())
        return std::nullopt;
    if (shape.ShapeType() == TopAbs_EDGE) {
        BRepAdaptor_Curve curve(TopoDS::Edge(shape));
        if (curve.GetType() != GeomAbs_Line)
            return std::nullopt;
        gp_Ax1 axis = curve.Line().Position();
        axis.SetLocation(curve.Value(curve.FirstParameter()));
        if (shape.Orientation() == TopAbs_REVERSED)
            axis.Reverse();
        return axis;
    }
    if (shape.ShapeType() == TopAbs_FACE) {
        BRepAdaptor_Surface surface(TopoDS::Face(shape));
        if (surface.GetType() == GeomAbs_Cylinder)
            return surface.Cylinder().Axis();
        if (surface.GetType() == GeomAbs_Cone)
            return surface.Cone().Axis();
    }
    return std::nullopt;
}

TopoDS_Shape BuildState::Resolve(const EntityRef& ref) const {
    if (ref.kind == 76) {
        if (ref.index < 0 || ref.index >= static_cast<LONG>(bodies_.size()))
            return {};
        return bodies_[ref.index].shape;
    }
    if (ref.kind == 9 || ref.kind == 10) {
        const FeatureData* sketch = FeatureNamed(ref.feature);
        if (!sketch || !sketch->sketch)
            return {};
        if (ref.kind == 9) {
            std::vector<TopoDS_Shape> edges;
            for (const TopoDS_Wire& wire : SketchWires(*sketch->sketch))
                edges.push_back(wire);
            return edges.empty() ? TopoDS_Shape() : Compound(edges);
        }
        SketchData only = *sketch->sketch;
        if (ref.index < 0 || ref.index >= static_cast<LONG>(only.segments.size()))
            return {};
        only.segments = {only.segments[ref.index]};
        only.segments[0].construction = false;
        std::vector<TopoDS_Shape> edges = SketchEdges(only, false);
        return edges.empty() ? TopoDS_Shape() : edges.front();
    }
    const TopAbs_ShapeEnum type = ref.kind == 1   ? TopAbs_EDGE
                                  : ref.kind == 2 ? TopAbs_FACE
                                  : ref.kind == 3 ? TopAbs_VERTEX
                                                  : TopAbs_SHAPE;
    if (type == TopAbs_SHAPE)
        return {};
    const TopoDS_Vertex probe =
        BRepBuilderAPI_MakeVertex(gp_Pnt(ref.point[0], ref.point[1], ref.point[2])).Vertex();
    constexpr double kTolerance = 1e-6; // metres: the point is written on the entity
    TopoDS_Shape best;
    double bestDistance = kTolerance;
    for (const StateBody& body : bodies_) {
        TopTools_IndexedMapOfShape candidates;
        TopExp::MapShapes(body.shape, type, candidates);
        for (int i = 1; i <= candidates.Extent(); ++i) {
            BRepExtrema_DistShapeShape distance(probe, candidates(i));
            if (distance.IsDone() && distance.Value() <= bestDistance) {
                bestDistance = distance.Value();
                best = candidates(i);
            }
        }
    }
    return best;
}

TopoDS_Shape Fused(const std::vector<TopoDS_Shape>& shapes) {
    if (shapes.size() < 2)
        return shapes.empty() ? TopoDS_Shape() : shapes.front();
    TopTools_ListOfShape arguments, tools;
    arguments.Append(shapes.front());
    for (std::size_t i = 1; i < shapes.size(); ++i)
        tools.Append(shapes[i]);
    BRepAlgoAPI_Fuse fuse;
    fuse.SetArguments(arguments);
    fuse.SetTools(tools);
    fuse.Build();
    if (!fuse.IsDone() || fuse.HasErrors())
        throw Standard_Failure("fuse failed");
    return fuse.Shape();
}

std::vector<TopoDS_Shape> SolidsOf(const TopoDS_Shape& shape) {
    std::vector<TopoDS_Shape> result;
    if (shape.IsNull())
        return result;
    for (TopExp_Explorer e(shape, TopAbs_SOLID); e.More(); e.Next())
        result.push_back(e.Current());
    if (result.empty())
        for (TopExp_Explorer e(shape, TopAbs_SHELL); e.More(); e.Next())
            result.push_back(e.Current());
    return result;
}

TopoDS_Shape Compound(const std::vector<TopoDS_Shape>& shapes) {
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    for (const TopoDS_Shape& shape : shapes)
        builder.Add(compound, shape);
    return compound;
}

} // namespace kv::host::builder
