/*
 * Runs applied features, patterns and solid mirrors against the build state. Each builder resolves
 * its references, combines the feature with the configuration's values, hands both to a geometry
 * function together with a context over the state, and stores the result. Error codes are returned
 * before anything is stored. Along with the new shapes the state receives a mapping from old faces
 * to their images.
 */
#include "host/builder/applied/AppliedKinds.h"

#include "host/builder/applied/Definition.h"

#include <BRepBuilderAPI_Transform.hxx>

#include <algorithm>
#include <utility>

namespace kv::host::builder {

namespace {

/// True for the reference kinds that name a face, edge or vertex of a body.
bool OnBody(const EntityRef& ref) {
    return ref.kind == 1 || ref.kind == 2 || ref.kind == 3;
}

} // namespace

FeatureData EffectiveDefinition(const FeatureInput& input) {
    FeatureData definition = input.feature;
    // The values are replaced as a whole, not merged: a value found only in the feature does not
    // survive. References and children stay those of the feature.
    definition.values = input.values;
    return definition;
}

bool RegisterAppliedKind(const std::wstring& typeName, KindFunction function) {
    // Sweeps and lofts register with just a name and a builder; applied kinds also ask for schema
    // defaults where a value is absent.
    return RegisterKind(typeName, std::move(function), {}, AbsentValues::kSchemaDefault);
}

AppliedContext ContextOf(const BuildState& state) {
    AppliedContext context;
    // Both callbacks hold the state by reference and look things up when called, so the context
    // must not outlive the state, and after a commit it answers from the changed state.
    context.entity = [&state](const EntityRef& ref) { return state.Resolve(ref); };
    context.feature = [&state](const std::wstring& name) { return state.FeatureNamed(name); };
    return context;
}

// The first reference found on a body picks the body. The loop still runs through the rest,
// because one entity that no longer resolves fails the whole feature; whether the later ones lie
// on the same body is not checked here.
LONG EditBody(BuildState& state, const FeatureInput& input, BodyOperation operation) {
    if (state.BodyCount() == 0)
        return error::kNothingToAct;
    int body = -1;
    for (const auto& [name, refs] : input.feature.references) {
        for (const EntityRef& ref : refs) {
            if (!OnBody(ref))
                continue;
            const TopoDS_Shape entity = state.Resolve(ref);
            if (entity.IsNull())
                return error::kBadReference;
            if (body < 0)
                body = state.BodyContaining(entity);
        }
    }
    // A feature that names nothing on a body (a shell with no face removed) acts on the only one.
    if (body < 0 && state.BodyCount() == 1)
        body = 0;
    // With several bodies and none picked there is no way to choose, so the feature fails rather
    // than falling on the first.
    if (body < 0)
        return error::kBadReference;
    const FeatureData definition = EffectiveDefinition(input);
    const std::optional<ShapeEdit> edit =
        operation(definition, state.BodyShape(static_cast<std::size_t>(body)), ContextOf(state));
    if (!edit)
        return error::kFailed;
    state.ReplaceBody(static_cast<std::size_t>(body), edit->shape, edit->images, edit->reach);
    return 0;
}

namespace {

/// The seed features in order, each once: those named, then the owners of the seed faces. False
/// when a seed face is not on the part.
bool SeedFeatures(const BuildState& state, const FeatureInput& input, std::vector<std::wstring>* seeds) {
    // Keeps the first occurrence and skips empty names. A feature that is named and also owns a
    // seed face is listed once, so its material is not copied twice.
    auto add = [seeds](const std::wstring& name) {
        if (!name.empty() && std::find(seeds->begin(), seeds->end(), name) == seeds->end())
            seeds->push_back(name);
    };
    for (const EntityRef& ref : input.References(L"SeedFeatures"))
        add(ref.feature);
    for (const EntityRef& ref : input.References(L"SeedFaces")) {
        const TopoDS_Shape face = state.Resolve(ref);
        const FaceRecord* record = face.IsNull() ? nullptr : state.Record(face);
        if (record == nullptr)
            return false;
        add(record->owner);
    }
    return true;
}

/// The images of a face the feature leaves as it is: the face itself.
std::vector<TopoDS_Shape> Same(const TopoDS_Shape& old) {
    return {old};
}

/// The part's body shapes.
std::vector<TopoDS_Shape> BodyShapes(const BuildState& state) {
    std::vector<TopoDS_Shape> shapes;
    for (const StateBody& body : state.Bodies())
        shapes.push_back(body.shape);
    return shapes;
}

} // namespace

// Works in two stages, feature material first and whole bodies second. Everything that can answer
// an error code comes before the first commit.
LONG BuildPattern(BuildState& state, const FeatureInput& input, PlacementReader read) {
    if (state.Bodies().empty())
        return error::kNothingToAct;
    std::vector<std::wstring> names;
    if (!SeedFeatures(state, input, &names))
        return error::kBadReference;
    std::vector<SeedMaterial> seeds;
    for (const std::wstring& name : names) {
        const FeatureChange* change = state.ChangeOf(name);
        if (change == nullptr)
            return error::kBadReference;
        // A seed is the difference between the part before and after that feature, taken from the
        // change the state recorded for it.
        seeds.push_back(MaterialBetween(change->before, change->after));
    }
    std::vector<TopoDS_Shape> seedBodies;
    // Bodies are resolved here, before any material is copied, so the copies show the seed bodies
    // as they were without this pattern's own additions.
    for (const EntityRef& ref : input.References(L"SeedBodies")) {
        const TopoDS_Shape body = ref.kind == 76 ? state.Resolve(ref) : TopoDS_Shape();
        if (body.IsNull())
            return error::kBadReference;
        seedBodies.push_back(body);
    }
    if (seeds.empty() && seedBodies.empty())
        return error::kBadReference;
    const FeatureData definition = EffectiveDefinition(input);
    const std::optional<std::vector<gp_Trsf>> placements =
        read(definition, ContextOf(state), CentreOf(seeds));
    if (!placements)
        return error::kBadValue;
    // No placements is a valid answer, not an error: the part stays as it is.
    if (placements->empty())
        return 0;
    if (!seeds.empty()) {
        const std::optional<ShapeEdit> edit = CopyMaterial(state.AllBodies(), seeds, *placements);
        if (!edit)
            return error::kFailed;
        state.CommitShape(edit->shape, edit->images);
    }
    if (!seedBodies.empty()) {
        // Read again after the first stage, so that the material just committed is kept in the
        // list.
        std::vector<TopoDS_Shape> next = BodyShapes(state);
        for (const gp_Trsf& placement : *placements) {
            for (const TopoDS_Shape& body : seedBodies)
                next.push_back(BRepBuilderAPI_Transform(body, placement, true).Shape());
        }
        // Existing bodies are passed on unchanged, so each old face maps to itself.
        state.Commit(next, Same);
    }
    return 0;
}

LONG BuildMirrorSolid(BuildState& state, const FeatureInput& input) {
    if (state.Bodies().empty())
        return error::kNothingToAct;
    const FeatureData definition = EffectiveDefinition(input);
    const std::optional<gp_Pln> plane = MirrorPlaneOf(definition, ContextOf(state));
    if (!plane)
        return error::kBadReference;
    // With no bodies listed every flag starts true; otherwise all start false and the loop below
    // sets those named. Naming a body twice has no further effect.
    std::vector<bool> chosen(state.Bodies().size(), input.References(L"Bodies").empty());
    for (const EntityRef& ref : input.References(L"Bodies")) {
        // The index is used directly as a position in the flags, so it is checked at both ends
        // first.
        if (ref.kind != 76 || ref.index < 0 || ref.index >= static_cast<LONG>(chosen.size()))
            return error::kBadReference;
        chosen[static_cast<std::size_t>(ref.index)] = true;
    }
    const bool merge = Flag(definition, L"Merge", true);
    std::vector<TopoDS_Shape> next, images;
    std::vector<ShapeEdit> edits;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        const TopoDS_Shape& body = state.Bodies()[i].shape;
        if (!chosen[i]) {
            next.push_back(body);
            continue;
        }
        const std::optional<MirroredBody> mirrored = MirrorBody(body, *plane, merge);
        if (!mirrored)
            return error::kFailed;
        // The result may hold several solids, and each becomes a body of its own at this place in
        // the order.
        for (const TopoDS_Shape& solid : SolidsOf(mirrored->body.shape))
            next.push_back(solid);
        if (!mirrored->image.IsNull())
            images.push_back(mirrored->image);
        edits.push_back(mirrored->body);
    }
    // Separate images go after all the originals: bodies A and B, mirrored without merging, end up
    // as A, B, image of A, image of B.
    next.insert(next.end(), images.begin(), images.end());
    // A face belongs to one body: the first edit that knows it gives its images.
    state.Commit(next, [&edits](const TopoDS_Shape& old) {
        for (const ShapeEdit& edit : edits) {
            std::vector<TopoDS_Shape> found = edit.images(old);
            if (!found.empty())
                return found;
        }
        // Reached for faces of bodies that were not chosen, which no edit knows and which stay as
        // they are.
        return Same(old);
    });
    return 0;
}

} // namespace kv::host::builder
