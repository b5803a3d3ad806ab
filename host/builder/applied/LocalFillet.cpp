#include "host/builder/applied/LocalFillet.h"

#include "host/builder/BuildState.h"
#include "host/builder/LocalRegion.h"

#include <BRepBndLib.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <IntTools_Context.hxx>
#include <NCollection_DataMap.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_DataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace kv::host::builder {

namespace {

thread_local bool filletsEnabled = true;
thread_local std::size_t filletsTaken = 0;
thread_local std::size_t keptStepsTaken = 0;

/// What the kernel's fillet made of the faces it was given: per face (in the order given) nothing
/// when it left the face as it was, else the face's images (none when it removed it), as the
/// result turns them; the faces it made; and where each edge and vertex of the given faces went.
struct FilletStep {
    std::vector<std::optional<std::vector<TopoDS_Face>>> images;
    std::vector<TopoDS_Face> made;
    std::shared_ptr<TopTools_DataMapOfShapeListOfShape> parts;
    /// The largest tolerance of the faces it gave, which a later operation may raise in place.
    double tolerance = 0;
};

/// The largest tolerance of the faces a step gave.
double ToleranceOf(const FilletStep& step) {
    double tolerance = 0;
    for (const std::optional<std::vector<TopoDS_Face>>& list : step.images)
        if (list)
            for (const TopoDS_Face& face : *list)
                tolerance = std::max(tolerance, LargestTolerance(face));
    for (const TopoDS_Face& face : step.made)
        tolerance = std::max(tolerance, LargestTolerance(face));
    return tolerance;
}

/// A kernel step kept with its inputs: the faces given, the edges and their radii.
struct KeptStep {
    std::vector<GivenFace> given;
    std::size_t key = 0; ///< GivenKey of `given`
    std::vector<FilletEdge> edges;
    FilletStep step;
};

bool SameInputs(const KeptStep& kept, const std::vector<GivenFace>& given, std::size_t key,
                const std::vector<FilletEdge>& edges) {
    if (kept.key != key || kept.edges.size() != edges.size() || !SameGiven(kept.given, given))
        return false;
    for (std::size_t i = 0; i < edges.size(); ++i)
        if (!kept.edges[i].edge.IsEqual(edges[i].edge) || kept.edges[i].startRadius != edges[i].startRadius ||
            kept.edges[i].endRadius != edges[i].endRadius)
            return false;
    return true;
}

/// The kernel steps kept on this thread, newest last. They hold their shapes (so that no other
/// shape takes a kept one's place in memory) and are few: a part's fillets, a regeneration or two.
constexpr std::size_t kKeptSteps = 512;
std::deque<KeptStep>& KeptSteps() {
    thread_local std::deque<KeptStep> kept;
    return kept;
}

const KeptStep* FindKept(const std::vector<GivenFace>& given, std::size_t key,
                         const std::vector<FilletEdge>& edges) {
    for (const KeptStep& kept : KeptSteps())
        if (SameInputs(kept, given, key, edges) && ToleranceOf(kept.step) == kept.step.tolerance)
            return &kept;
    return nullptr;
}

void Keep(std::vector<GivenFace> given, std::size_t key, const std::vector<FilletEdge>& edges,
          const FilletStep& step) {
    std::deque<KeptStep>& kept = KeptSteps();
    if (kept.size() >= kKeptSteps)
        kept.pop_front();
    kept.push_back({std::move(given), key, edges, step});
}

/// The kernel's fillet of `edges` on the open shell of `given`; nothing when it cannot round them,
/// it would round an edge it was not given (a tangent chain it follows on), or a face it changed
/// is a copy of the one it was given.
std::optional<FilletStep> RoundOnShell(const std::vector<GivenFace>& given,
                                       const std::vector<FilletEdge>& edges,
                                       const TopTools_MapOfShape& edgeSet) {
    BRep_Builder builder;
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    for (const GivenFace& face : given)
        builder.Add(shell, face.face);
    BRepFilletAPI_MakeFillet fillet(shell);
    for (const FilletEdge& e : edges) {
        if (e.startRadius == e.endRadius)
            fillet.Add(e.startRadius, e.edge);
        else
            fillet.Add(e.startRadius, e.endRadius, e.edge);
    }
    for (int c = 1; c <= fillet.NbContours(); ++c)
        for (int e = 1; e <= fillet.NbEdges(c); ++e)
            if (!edgeSet.Contains(fillet.Edge(c, e)))
                return std::nullopt;
    fillet.Build();
    if (!fillet.IsDone())
        return std::nullopt;

    // The result's faces as it turns them.
    NCollection_DataMap<TopoDS_Shape, TopoDS_Face, TopTools_ShapeMapHasher> inResult;
    TopTools_IndexedMapOfShape present;
    for (TopExp_Explorer e(fillet.Shape(), TopAbs_FACE); e.More(); e.Next()) {
        if (inResult.IsBound(e.Current()))
            return std::nullopt;
        inResult.Bind(e.Current(), TopoDS::Face(e.Current()));
    }
    for (const TopAbs_ShapeEnum kind : {TopAbs_EDGE, TopAbs_VERTEX})
        TopExp::MapShapes(fillet.Shape(), kind, present);

    FilletStep step;
    TopTools_MapOfShape images;
    for (const GivenFace& face : given) {
        if (fillet.IsDeleted(face.face)) {
            step.images.emplace_back(std::vector<TopoDS_Face>{});
            continue;
        }
        const TopTools_ListOfShape& modified = fillet.Modified(face.face);
        if (modified.IsEmpty()) {
            const TopoDS_Face* kept = inResult.Seek(face.face);
            if (!kept || kept->Orientation() != face.face.Orientation())
                return std::nullopt;
            images.Add(face.face);
            step.images.emplace_back(std::nullopt);
            continue;
        }
        std::vector<TopoDS_Face> list;
        for (const TopoDS_Shape& image : modified) {
            const TopoDS_Face* inShape = inResult.Seek(image);
            if (!inShape || !images.Add(image))
                return std::nullopt;
            list.push_back(*inShape);
        }
        if (list.size() == 1) {
            // A face made anew with only the edges it had is a copy.
            TopTools_MapOfShape own;
            for (TopExp_Explorer e(face.face, TopAbs_EDGE); e.More(); e.Next())
                own.Add(e.Current());
            bool copy = true;
            for (TopExp_Explorer e(list.front(), TopAbs_EDGE); e.More() && copy; e.Next())
                copy = own.Contains(e.Current());
            if (copy)
                return std::nullopt;
        }
        step.images.emplace_back(std::move(list));
    }
    for (TopExp_Explorer e(fillet.Shape(), TopAbs_FACE); e.More(); e.Next())
        if (!images.Contains(e.Current()))
            step.made.push_back(TopoDS::Face(e.Current()));

    // Where the given faces' edges and vertices went, as the whole fillet's history gives them.
    step.parts = std::make_shared<TopTools_DataMapOfShapeListOfShape>();
    for (const GivenFace& face : given)
        for (const TopAbs_ShapeEnum kind : {TopAbs_EDGE, TopAbs_VERTEX})
            for (TopExp_Explorer e(face.face, kind); e.More(); e.Next()) {
                if (step.parts->IsBound(e.Current()))
                    continue;
                TopTools_ListOfShape next;
                if (!fillet.IsDeleted(e.Current())) {
                    const TopTools_ListOfShape& modified = fillet.Modified(e.Current());
                    if (modified.IsEmpty())
                        next.Append(e.Current());
                    for (const TopoDS_Shape& m : modified)
                        next.Append(m);
                }
                TopTools_ListOfShape found;
                for (const TopoDS_Shape& image : next)
                    if (present.Contains(image))
                        found.Append(image);
                step.parts->Bind(e.Current(), found);
            }
    step.tolerance = ToleranceOf(step);
    return step;
}

} // namespace

void EnableLocalFillets(bool enabled) {
    filletsEnabled = enabled;
}

std::size_t LocalFilletsTaken() {
    return filletsTaken;
}

std::size_t KeptFilletStepsTaken() {
    return keptStepsTaken;
}

namespace {

std::optional<ShapeEdit> RoundLocally(const TopoDS_Shape& body, const std::vector<FilletEdge>& edges) {
    // Room past the edges' bounds, beyond twice the largest radius, in which a face counts as
    // within reach: metres.
    constexpr double kRoom = 1e-5;
    if (!filletsEnabled || edges.empty() || !OneShellSolid(body))
        return std::nullopt;
    TopTools_MapOfShape edgeSet, vertexSet;
    Bnd_Box reach;
    double largest = 0;
    for (const FilletEdge& e : edges) {
        if (e.edge.IsNull() || BRep_Tool::Degenerated(e.edge) || e.startRadius <= 0 || e.endRadius <= 0 ||
            !edgeSet.Add(e.edge))
            return std::nullopt;
        for (TopExp_Explorer v(e.edge, TopAbs_VERTEX); v.More(); v.Next())
            vertexSet.Add(v.Current());
        BRepBndLib::Add(e.edge, reach, Standard_False);
        largest = std::max({largest, e.startRadius, e.endRadius});
    }
    if (reach.IsVoid())
        return std::nullopt;
    reach.Enlarge(kRoom + 2 * largest);

    // The body's faces in order, as the body turns them; those holding a vertex of the edges. No
    // other face may come within reach: the fillet could run onto it.
    const std::optional<FacesNearReach> nearAt = FacesNear(body, reach);
    if (!nearAt)
        return std::nullopt;
    const BodyFaces& bodyFaces = *nearAt->body;
    const std::vector<TopoDS_Face>& faces = bodyFaces.faces;
    std::vector<int> regionIndex(faces.size(), -1);
    std::vector<TopoDS_Face> region;
    NCollection_DataMap<TopoDS_Shape, int, TopTools_ShapeMapHasher> edgeUses;
    for (const int f : nearAt->near) {
        const TopoDS_Face& face = faces[f];
        bool holds = false;
        for (TopExp_Explorer v(face, TopAbs_VERTEX); v.More() && !holds; v.Next())
            holds = vertexSet.Contains(v.Current());
        if (!holds)
            return std::nullopt;
        TopTools_MapOfShape own;
        for (TopExp_Explorer d(face, TopAbs_EDGE); d.More(); d.Next())
            if (edgeSet.Contains(d.Current())) {
                if (!own.Add(d.Current()))
                    return std::nullopt;
                if (int* uses = edgeUses.ChangeSeek(d.Current()))
                    ++*uses;
                else
                    edgeUses.Bind(d.Current(), 1);
            }
        regionIndex[f] = static_cast<int>(region.size());
        region.push_back(face);
    }
    if (region.empty() || 4 * region.size() > faces.size())
        return std::nullopt;
    // Each edge bounds two faces of the region, once each.
    for (const FilletEdge& e : edges)
        if (const int* uses = edgeUses.Seek(e.edge); !uses || *uses != 2)
            return std::nullopt;

    std::vector<ReducedFace> reduced;
    std::vector<GivenFace> given;
    for (const TopoDS_Face& face : region) {
        reduced.push_back(WithWiresNear(face, reach));
        given.push_back(GivenFace::Of(reduced.back()));
    }
    std::optional<FilletStep> made;
    const std::size_t givenKey = GivenKey(given);
    const KeptStep* keptStep = FindKept(given, givenKey, edges);
    const FilletStep* step = keptStep ? &keptStep->step : nullptr;
    // The faces given as the step was made, read alike by the kernel as those given now: what they
    // bound with the origin is known from then.
    const std::vector<GivenFace>& givenAtStep = keptStep ? keptStep->given : given;
    if (step) {
        ++keptStepsTaken;
    } else {
        made = RoundOnShell(given, edges, edgeSet);
        if (!made)
            return std::nullopt;
        Keep(given, givenKey, edges, *made);
        step = &*made;
    }

    // Each changed face's images, its wires left apart put back.
    std::vector<std::vector<TopoDS_Face>> images(region.size());
    std::vector<TopoDS_Face> kept, changed;
    FaceChange change;
    const Handle(IntTools_Context) context = new IntTools_Context;
    for (std::size_t i = 0; i < region.size(); ++i) {
        if (!step->images[i])
            continue;
        images[i] = *step->images[i];
        if (!reduced[i].apart.empty()) {
            std::vector<TopoDS_Face*> holders;
            for (TopoDS_Face& image : images[i])
                holders.push_back(&image);
            if (!PutWiresBack(region[i], reduced[i].apart, holders, context))
                return std::nullopt;
        }
        changed.push_back(region[i]);
        kept.insert(kept.end(), images[i].begin(), images[i].end());
        change.removed.push_back(givenAtStep[i].face);
        change.added.insert(change.added.end(), step->images[i]->begin(), step->images[i]->end());
    }
    kept.insert(kept.end(), step->made.begin(), step->made.end());
    change.added.insert(change.added.end(), step->made.begin(), step->made.end());
    if (changed.empty() || !ClosesUp(kept, changed))
        return std::nullopt;

    BRep_Builder builder;
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    auto faceImages = std::make_shared<TopTools_DataMapOfShapeListOfShape>();
    // The result's faces in order, each with its position among the body's (-1 for a new one).
    std::vector<TopoDS_Face> resultFaces;
    std::vector<int> origin;
    const auto add = [&](const TopoDS_Face& face, int at) {
        builder.Add(shell, face);
        resultFaces.push_back(face);
        origin.push_back(at);
    };
    for (std::size_t f = 0; f < faces.size(); ++f) {
        const int i = regionIndex[f];
        if (i < 0 || !step->images[i]) {
            add(faces[f], static_cast<int>(f));
            continue;
        }
        TopTools_ListOfShape& list = *faceImages->Bound(region[i], {});
        for (const TopoDS_Face& image : images[i]) {
            add(image, -1);
            list.Append(image);
        }
    }
    for (const TopoDS_Face& face : step->made)
        add(face, -1);
    shell.Closed(Standard_True);
    TopoDS_Solid solid;
    builder.MakeSolid(solid);
    builder.Add(solid, shell);
    const TopoDS_Shape result = Compound({solid});
    if (!IsSoundLocalChange(body, result, change))
        return std::nullopt;
    KeepFacesOfBody(solid, std::move(resultFaces), bodyFaces, origin);
    ++filletsTaken;
    const std::shared_ptr<TopTools_DataMapOfShapeListOfShape> parts = step->parts;
    return ShapeEdit{result,
                     [faceImages, parts](const TopoDS_Shape& old) {
                         const TopTools_ListOfShape* list = faceImages->Seek(old);
                         if (!list && old.ShapeType() != TopAbs_FACE)
                             list = parts->Seek(old);
                         if (list)
                             return std::vector<TopoDS_Shape>(list->begin(), list->end());
                         return std::vector<TopoDS_Shape>{old};
                     },
                     reach};
}

} // namespace

std::optional<ShapeEdit> LocalFillet(const TopoDS_Shape& body, const std::vector<FilletEdge>& edges) {
    try {
        return RoundLocally(body, edges);
    } catch (const Standard_Failure&) {
        // The kernel gave up on the faces near the edges: the whole fillet has its own say.
        return std::nullopt;
    }
}

} // namespace kv::host::builder
