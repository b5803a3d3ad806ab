// The part as the builder carries it from feature to feature: the current bodies, who made and
// changed each face, and the lookups every kind needs (sketch regions, planes, entity references).
// Private to host/builder: it includes OCCT.
#pragma once

#include "host/builder/Builder.h"
#include "host/builder/applied/ShapeEdit.h"
#include "host/geometry/BodyObject.h"

#include <Bnd_Box.hxx>
#include <TopTools_DataMapOfShapeInteger.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pln.hxx>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kv::host::builder {

/// Error codes a feature answers when it does not build.
namespace error {
inline constexpr LONG kFailed = 1;       ///< the geometry operation failed or gave no solid
inline constexpr LONG kNoProfile = 2;    ///< no usable profile sketch
inline constexpr LONG kBadReference = 3; ///< a referenced entity is missing
inline constexpr LONG kBadValue = 4;     ///< a value is out of range
inline constexpr LONG kNothingToAct = 5; ///< no body for the feature to act on
} // namespace error

/// The faces, edges or vertices of a body in TopExp::MapShapes order, with the bounds an entity
/// look-up skips each by (made when first asked for; none for vertices).
struct BodyEntities {
    TopTools_IndexedMapOfShape map;
    mutable std::vector<Bnd_Box> bounds; ///< bounds[i] for map(i + 1)
};

/// A face of the current bodies → where its record is: a map kept as one shared with the copies of
/// the state and the entries bound or unbound since, so that copying a state (as each feature's is
/// kept) copies what changed since the shared map was made, which is made again now and then.
class FaceIndex {
public:
    FaceIndex() = default;
    explicit FaceIndex(TopTools_DataMapOfShapeInteger map);

    const int* Seek(const TopoDS_Shape& face) const;
    bool IsBound(const TopoDS_Shape& face) const { return Seek(face) != nullptr; }
    /// The entry of a bound face (throws Standard_NoSuchObject for another, as the map does).
    int Find(const TopoDS_Shape& face) const;
    /// Binds `face` to `slot`, in place of any entry it had.
    void Bind(const TopoDS_Shape& face, int slot);
    void UnBind(const TopoDS_Shape& face);
    int Extent() const { return extent_; }
    /// Calls `visit(face, slot)` for each bound face.
    void ForEach(const std::function<void(const TopoDS_Shape&, int)>& visit) const;

private:
    /// Makes the shared map again with the changes in when they pile up.
    void Fold();

    std::shared_ptr<const TopTools_DataMapOfShapeInteger> shared_;
    /// Entries bound since (below 0: unbound).
    TopTools_DataMapOfShapeInteger changed_;
    int extent_ = 0;
};

/// A body while the part builds.
struct StateBody {
    std::wstring name;
    TopoDS_Shape shape;
    /// The shape's bounds, made when first asked for (entity look-ups skip bodies far away).
    mutable std::shared_ptr<const Bnd_Box> box{};
    /// The body's faces, edges and vertices (in that order), each list made when first asked for.
    mutable std::array<std::shared_ptr<const BodyEntities>, 3> entities{};
    /// Whether the shape is a solid of shells of faces (no edge or vertex on its own), told when
    /// first asked for.
    mutable std::optional<bool> allOnFaces{};
};

/// The part's bodies (as one compound) before and after a feature built.
struct FeatureChange {
    TopoDS_Shape before;
    TopoDS_Shape after;
};

/// The faces a local effect removed and added, told when first asked for (BuildState.cpp).
struct EffectFaces;

/// What one feature's build asked of the part and did to it, so that a later regeneration can take
/// the feature's result again where every answer is still the same (BuildState::Replay). A build
/// that used the state in any other way (all bodies at once, the changes of other features, an
/// operation over every body, a read after a write) cannot be taken again: it is built anew.
struct FeatureTrace {
    struct Query {
        enum Kind { kBodyCount, kBodyShape, kResolve, kContaining, kRecord } kind;
        EntityRef ref;         ///< kResolve
        TopoDS_Shape shape;    ///< kContaining, kRecord: the argument; kBodyShape, kResolve: the answer
        std::size_t index = 0; ///< kBodyShape
        long answer = 0;       ///< kBodyCount, kContaining; kRecord: 1 when the face had a record
        std::shared_ptr<const FaceRecord> record; ///< kRecord
    };
    struct Write {
        enum Kind { kReplaceBody, kAddSeparate } kind;
        std::size_t index = 0; ///< kReplaceBody
        TopoDS_Shape shape;
        ShapeImages images; ///< kReplaceBody
    };
    /// A build worked out on some of the one body's faces (a local Boolean or edit, its only
    /// write): the body before and after, and the bounds outside which nothing the body held could
    /// have changed its result. Its faces are compared when first asked for (CarryThrough).
    struct LocalEffect {
        TopoDS_Shape before, after;
        Bnd_Box reach;
        ClosedSolid closed; ///< what the build knew of `after`
        /// The faces of `before` not in `after` and those of `after` not in `before`, in order,
        /// when the build found them (`listed`).
        std::vector<TopoDS_Shape> removed, added;
        bool listed = false;
        mutable std::shared_ptr<const EffectFaces> faces{};
    };
    std::vector<Query> queries;
    std::vector<Write> writes;
    /// Set when the build's only write changed one body by a local operation and it read the part
    /// only by the traced queries: the feature may then be carried past a change far from it
    /// (BuildState::CarryThrough) even where it cannot be taken again.
    std::shared_ptr<LocalEffect> effect;
    bool carriable = true;
    /// The features of the tree the build looked up by name, and the (name, key) pairs it asked
    /// FeaturesReferring about.
    std::vector<std::wstring> named;
    std::vector<std::pair<std::wstring, std::wstring>> referring;
    bool replayable = true;
};

/// How the part's one body differs, in a few faces, from the body a kept state of another
/// regeneration holds, so that features built on that state far from those faces can be taken with
/// the change carried onto their results instead of being built again. Faces common to both bodies
/// run in the same order; between two of them the kept body's faces `removed` give way to `added`
/// (with none removed, `added` follow `anchor`, or open the body when it is null). A planar face
/// the change rewired only (the same surface, placement and turn: a plate a boss stands on) is
/// followed through the later features that rewire it too, its wires `removed` giving way to
/// `added` in place.
struct CarriedChange {
    struct Run {
        std::vector<TopoDS_Shape> removed, added;
        TopoDS_Shape anchor;
    };
    struct Rewired {
        TopoDS_Shape face; ///< the face as the kept body holds it
        std::vector<TopoDS_Shape> removed, added;
        /// The face as the body held it where the change was taken, its record there, and the
        /// features carried since that rewired it too.
        TopoDS_Shape taken;
        std::shared_ptr<const FaceRecord> record;
        /// The features carried since that rewired it, the last first.
        struct Changed {
            std::wstring feature;
            std::shared_ptr<const Changed> before;
        };
        std::shared_ptr<const Changed> changedBy;
    };
    /// What stays the same as the change is carried from feature to feature.
    struct Fixed {
        std::vector<Run> runs;
        /// The bounds of every face and wire removed or added: a feature reaching none of them
        /// builds alike on both bodies.
        std::vector<Bnd_Box> bounds;
        TopTools_MapOfShape removed, added, anchors;
        /// The records of the added faces, and the changes and bodies acted on of the features built
        /// before the change was taken (the state's own for the features carried).
        std::vector<std::pair<TopoDS_Shape, std::shared_ptr<const FaceRecord>>> records;
        std::map<std::wstring, FeatureChange> changes;
        std::map<std::wstring, std::set<std::wstring>> touched;
        bool settled = false; ///< the body the change came from was settled (no faces to merge)
        bool closed = false;  ///< and found closed
        std::wstring name;    ///< that body's name
    };
    std::shared_ptr<const Fixed> fixed;
    std::vector<Rewired> rewired;
    /// The kept body the change is carried onto, and what its build knew of it.
    TopoDS_Shape body;
    ClosedSolid bodyClosed;
};

/// True when the face `after` is the face `before` with some wires changed: a plane face on the
/// same surface, placement and turn (a plate every boss stands on, rewired by each).
bool RewiredFace(const TopoDS_Shape& before, const TopoDS_Shape& after);

/// The change from the kept body `kept` to `now`, both one solid of one shell, told by faces only
/// (no records; none when they hold the same faces); null when their common faces do not run
/// alike.
std::optional<CarriedChange> DifferenceOf(const TopoDS_Shape& kept, const TopoDS_Shape& now);
/// The faces a change carried onto a kept body took away and put in: a rewired face as it was and
/// remade, and each wire it lost and gained as a face of its own on the face's surface (what they
/// bound with the origin is the face's change; kept per wire, so that a wire's term is worked out
/// once).
struct CarriedFaces {
    struct Rewired {
        TopoDS_Shape face, remade;
        std::vector<TopoDS_Face> lost, gained;
    };
    std::vector<TopoDS_Face> removed, added;
    std::vector<Rewired> rewired;
};
/// The kept body `change.body` with the change made, and what it took away and put in, in order;
/// null when a face or wire of the change is not there.
TopoDS_Shape CarriedBody(const CarriedChange& change, CarriedFaces* faces);

/// A feature's definition with the values of the configuration being built.
struct FeatureInput {
    const FeatureData& feature;
    std::map<std::wstring, FeatureValue> values;

    double Number(const std::wstring& name, double fallback) const;
    LONG Integer(const std::wstring& name, LONG fallback) const;
    bool Flag(const std::wstring& name, bool fallback) const;
    std::vector<double> Numbers(const std::wstring& name) const;
    /// The entity list named `name` (empty when absent).
    const std::vector<EntityRef>& References(const std::wstring& name) const;
    /// The first sub-feature holding a sketch (the profile), or null.
    const FeatureData* ProfileSketch() const;
};

class BuildState {
public:
    /// The feature being built: its new faces are owned by it.
    void Begin(const std::wstring& feature);
    const std::wstring& Feature() const { return feature_; }

    /// Every body (a traced build that reads them all cannot be taken again).
    const std::vector<StateBody>& Bodies() const;
    /// All bodies as one compound (null shape when there are none).
    TopoDS_Shape AllBodies() const;
    /// The number of bodies and the shape of body `index` (null past the end), read one by one.
    std::size_t BodyCount() const;
    TopoDS_Shape BodyShape(std::size_t index) const;

    /// Records what the build of the current feature reads and writes into `trace` (null stops).
    void SetTrace(FeatureTrace* trace) { trace_ = trace; }
    /// Takes a traced feature's result again on this state (after Begin, not traced): done when
    /// every answer the trace holds is still the same, the writes then made as the build made
    /// them; no, the state untouched, when one differs or the trace cannot be taken again; threw
    /// when a write threw (the feature fails, as its build would have).
    enum class Replayed { kNo, kDone, kThrew };
    Replayed Replay(const FeatureTrace& trace);
    /// Marks the build being traced as one that cannot be taken again nor carried.
    void Untraceable() const {
        if (trace_) {
            trace_->replayable = false;
            trace_->carriable = false;
        }
    }
    /// The change from the body the traced build of a carriable feature began with to this state's
    /// one body (null when the build is not carriable, either side is not one body, the bodies are
    /// the same or their common faces do not run in the same order).
    std::optional<CarriedChange> ChangeFrom(const FeatureTrace& trace) const;
    /// Whether the feature whose build `trace` holds builds on a body with `change` as it built on
    /// the body it had: its build was carriable, began with the body `change` is carried onto, and
    /// nothing it read or reached lies near the faces and wires the change removes or adds; `change`
    /// is then carried onto the body the build left (a rewired face followed to its image).
    static bool CarryThrough(const FeatureTrace& trace, const std::wstring& feature, CarriedChange& change);
    /// Makes this state `kept` with `change` carried onto its one body (the features built before
    /// the change with their own changes and bodies acted on); false, the state as it was, when a
    /// face of the change is no longer where it was.
    bool TakeCarried(const BuildState& kept, const CarriedChange& change);
    /// The state to keep after a feature: a copy without the tree index (Reindex restores it).
    std::shared_ptr<const BuildState> Snapshot() const&;
    /// Snapshot() of a state no longer needed: it is moved, not copied.
    std::shared_ptr<const BuildState> Snapshot() &&;
    /// Indexes `features` in place of the tree the state was built with.
    void Reindex(const std::vector<FeatureData>& features);
    /// Takes the tree `other` indexes in place of the one the state was built with (the index is
    /// shared, not copied).
    void ShareIndex(const BuildState& other) { named_ = other.named_; }
    /// Faces carried plus features changed: what a kept copy of the state weighs.
    std::size_t Weight() const { return static_cast<std::size_t>(faceIndex_.Extent()) + changes_.size(); }

    /// Sets the bodies the current feature leaves. `images` maps a face of the bodies before to
    /// its faces after (empty when it went); faces of `next` that are no image are the feature's.
    /// A body keeps its name when one of its faces carries over, else it is named after the
    /// feature.
    void Commit(const std::vector<TopoDS_Shape>& next, const ShapeImages& images);
    /// Commit for one operation's result shape, split into its solids (or shells when it has
    /// none).
    void CommitShape(const TopoDS_Shape& result, const ShapeImages& images);

    /// Replaces body `index` with `shape` (split into its solids); the other bodies stay as they
    /// are. `images` maps that body's faces as in Commit.
    /// With `reach` (a local edit's, ShapeEdit::reach) the build may be carried past far changes.
    void ReplaceBody(std::size_t index, const TopoDS_Shape& shape, const ShapeImages& images,
                     const Bnd_Box& reach = {});
    /// Index of the body holding the sub-shape `part`, or -1.
    int BodyContaining(const TopoDS_Shape& part) const;

    /// Adds `tool` to the bodies (fused with those it touches when `merge`), or cuts it from them.
    /// False when the operation failed (state unchanged).
    bool AddMaterial(const TopoDS_Shape& tool, bool merge);
    bool RemoveMaterial(const TopoDS_Shape& tool);

    /// The record of a face of the current bodies (null when unknown).
    const FaceRecord* Record(const TopoDS_Shape& face) const;
    /// The record of a face of the current bodies, shared, for the result of the build (null when
    /// unknown). Not a query a build can be taken again on.
    std::shared_ptr<const FaceRecord> SharedRecord(const TopoDS_Shape& face) const;
    /// Body names each feature acted on.
    const std::map<std::wstring, std::set<std::wstring>>& Touched() const {
        Untraceable();
        return touched_;
    }
    /// What an earlier feature changed (patterns copy it); null for the current feature and for
    /// features the build has not reached.
    const FeatureChange* ChangeOf(const std::wstring& feature) const;

    /// Reference planes, axes, points and sketches by feature name (the whole tree, built or not).
    void Index(const std::vector<FeatureData>& features);
    const FeatureData* FeatureNamed(const std::wstring& name) const;
    /// The features of the tree (any depth) whose entity list `key` names the feature `name`.
    std::vector<const FeatureData*> FeaturesReferring(const std::wstring& name,
                                                      const std::wstring& key) const;
    /// The configuration being built.
    const std::wstring& Configuration() const { return configuration_; }
    void SetConfiguration(const std::wstring& configuration) { configuration_ = configuration; }
    /// Makes `owner` the feature that made `face` of the current bodies (a sub-feature that stands
    /// for part of what its feature built); nothing for an unknown face.
    void SetFaceOwner(const TopoDS_Shape& face, const std::wstring& owner);
    /// The plane a reference names: a "RefPlane" feature's record or a planar face.
    std::optional<gp_Ax3> PlaneOf(const EntityRef& ref) const;
    /// The axis a reference names: a "RefAxis" record (point, direction), a straight edge or
    /// sketch line (from its start), or a cylindrical or conical face's axis.
    std::optional<gp_Ax1> AxisOf(const EntityRef& ref) const;
    /// The sketch a reference names (a sketch or feature by name, or a segment's sketch); null
    /// when none.
    const SketchData* SketchOf(const EntityRef& ref) const;
    /// The sub-shape of the current bodies a face, edge or vertex reference names; null when none
    /// lies within 1e-6 m of its point. Bodies (76) answer the body's shape.
    TopoDS_Shape Resolve(const EntityRef& ref) const;

private:
    TopoDS_Shape Find(const EntityRef& ref) const;
    void CommitBodies(const std::vector<TopoDS_Shape>& next, const ShapeImages& images);
    void ReplaceBodyShape(std::size_t index, const TopoDS_Shape& shape, const ShapeImages& images);
    void AddSeparate(const TopoDS_Shape& tool);
    /// Notes, for the build being traced, that it changed the one body locally within `reach`
    /// (made after the write); any other write or a second one makes it not carriable.
    void NoteLocalEffect(const TopoDS_Shape& before, const Bnd_Box& reach);
    /// ReplaceInPlace for one solid, on the faces the merge check found changed alone; false
    /// (nothing done) where that check did not just compare these two bodies.
    bool ReplaceChanged(std::size_t index, const TopoDS_Shape& piece, const ShapeImages& images);
    bool ReplaceInPlace(std::size_t index, const TopTools_IndexedMapOfShape& replaced,
                        const std::vector<TopoDS_Shape>& pieces, const ShapeImages& images);
    /// A body name after the current feature that none in `taken` has.
    std::wstring NewName(const std::set<std::wstring>& taken) const;
    /// Drops the records of faces gone when they pile up.
    void Compact();
    TopoDS_Shape Together() const;
    /// The traced query (null when the build is not traced); a read after a write cannot be
    /// taken again.
    FeatureTrace::Query* Trace(FeatureTrace::Query::Kind kind) const;
    /// Answers a traced query again on this state.
    bool SameAnswer(const FeatureTrace::Query& query) const;

    std::wstring feature_;
    std::vector<StateBody> bodies_;
    FaceIndex faceIndex_;
    /// Shared between kept states: a record is never changed in place.
    std::vector<std::shared_ptr<const FaceRecord>> records_;
    std::map<std::wstring, std::set<std::wstring>> touched_;
    std::map<std::wstring, FeatureChange> changes_;
    /// The tree's features by name; shared with the states that index the same tree.
    /// By views of the names the tree's own features hold: an index lives no longer than the tree
    /// it was made from (kept states drop theirs).
    using NamedFeatures = std::map<std::wstring_view, const FeatureData*, std::less<>>;
    std::shared_ptr<const NamedFeatures> named_;
    std::wstring configuration_;
    FeatureTrace* trace_ = nullptr;
    /// The entity the last look-up found and the body it found it in (BodyContaining answers for
    /// it while that body is the first).
    mutable std::pair<TopoDS_Shape, TopoDS_Shape> lastFound_;
};

/// Metres: a depth, a hole's size or a wall's thickness below it is none.
constexpr double kShortestLength = 1e-9;

/// The end conditions of an extrusion direction, as feature definitions number them; holes take the
/// same numbers (building blind, through all, offset from surface and mid plane).
enum EndCondition : LONG {
    kBlind = 0,
    kThroughAll = 1,
    kUpToNext = 2,
    kUpToVertex = 3,
    kUpToSurface = 4,
    kOffsetFromSurface = 5,
    kMidPlane = 6,
    kUpToBody = 7,
};

/// Builds one feature kind into the state; answers 0 or an error code.
using KindFunction = std::function<LONG(BuildState&, const FeatureInput&)>;

/// Whether a feature of a registered kind is built by it: a kind that builds only some of the
/// features of its type leaves the others to their stored bodies.
using KindCondition = std::function<bool(const BuildState&, const FeatureData&)>;

/// How a kind's builder reads a value the feature does not hold: with a fallback of its own, or
/// as the default of the value's row in the kind's schema (what the feature's definition answers).
/// With the schema's default, a feature holding that default builds as one without the value.
enum class AbsentValues { kOwnFallback, kSchemaDefault };

/// Registers the builder of features whose type name is `typeName` (with `condition`, only of
/// the features it holds for).
bool RegisterKind(const std::wstring& typeName, KindFunction function, KindCondition condition = {},
                  AbsentValues absent = AbsentValues::kOwnFallback);
/// The builder of a type name, or null.
const KindFunction* FindKind(const std::wstring& typeName);
/// The builder of `feature` in the tree `state` indexes: its kind's, unless the kind's condition
/// does not hold for it (null then, as for a kind without builder).
const KindFunction* FindKindFor(const BuildState& state, const FeatureData& feature);

/// The sketch plane as a placement: origin, normal (main direction), x axis.
gp_Ax3 SketchPlacement(const SketchData& sketch);
/// A reference plane record (origin, normal, x axis) as a placement.
gp_Ax3 PlacementFromRecord(const std::vector<double>& record);
/// The closed regions of a sketch's non-construction segments as planar faces (holes from nested
/// loops); empty when none closes.
std::vector<TopoDS_Face> SketchRegions(const SketchData& sketch);
/// The wires of a sketch's non-construction segments (open and closed).
std::vector<TopoDS_Wire> SketchWires(const SketchData& sketch);
/// The edges of a sketch's segments in segment order (construction ones too when
/// `includeConstruction`); text makes no edge.
std::vector<TopoDS_Shape> SketchEdges(const SketchData& sketch, bool includeConstruction);
/// The regions a sketch-based feature sweeps: the sketch's closed regions, or for a thin feature
/// walls along its loops and open chains ("ThinType" 0 outward, 1 inward, 2 centred, 3 both ways;
/// "ThinThickness[0]", "[1]"; on an open chain outward is left of its direction about the sketch
/// normal, inward right of it). A `cornerRadius` above 0 rounds the sharp corners of the walls'
/// loops and chains first. Empty with `*code` set when there are none (also when a corner's arc
/// does not fit between its neighbours).
std::vector<TopoDS_Face> ProfileRegions(const FeatureInput& input, const SketchData& sketch, bool thin,
                                        LONG* code, double cornerRadius = 0);
/// A closed planar wire grown outward by `offset` (inward when negative) in the plane of `face`,
/// corners kept sharp; throws Standard_Failure when the offset cannot be made.
TopoDS_Wire OffsetWire(const TopoDS_Face& face, const TopoDS_Wire& wire, double offset);
/// One direction of a swept profile: how far it goes (end conditions 0 blind, 1 through all, 2 up
/// to next, 3 up to vertex, 4 up to surface, 5 offset from surface, 7 up to body; mid plane is the
/// caller's), its draft and the entity an up-to condition reaches.
struct SweepDirection {
    gp_Vec along; ///< unit direction
    LONG condition = 0;
    double depth = 0;
    bool draft = false;
    double draftAngle = 0;
    bool draftOutward = false;
    std::vector<EntityRef> end;
    bool reverseOffset = false;
};
/// The solid `profile` sweeps in one direction from `placement`; a cut goes through the first
/// material it meets on "up to next" and "up to body". Null with `*code` set when it cannot be made.
TopoDS_Shape SweepProfile(BuildState& state, const std::vector<TopoDS_Face>& profile, const gp_Ax3& placement,
                          const SweepDirection& d, bool cut, LONG* code);
/// The shapes fused into one (the first alone when there is one; null when none).
TopoDS_Shape Fused(const std::vector<TopoDS_Shape>& shapes);
/// The solids of a shape, or its shells when it has none.
std::vector<TopoDS_Shape> SolidsOf(const TopoDS_Shape& shape);
/// The shapes as one compound.
TopoDS_Shape Compound(const std::vector<TopoDS_Shape>& shapes);

} // namespace kv::host::builder
