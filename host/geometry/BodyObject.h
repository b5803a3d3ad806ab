// The host's body object and its topology entities over one OCCT shape. A body keeps one object
// per entity while it lives (keyed by the entity's index in the presented topology), its face ids
// and its entities' attributes. Private to host/geometry: it includes OCCT.
#pragma once

#include "host/api/IBody.h"
#include "host/api/ICoEdge.h"
#include "host/api/IEdge.h"
#include "host/api/IFace.h"
#include "host/api/ILoop.h"
#include "host/api/IVertex.h"
#include "host/geometry/BodyMeasures.h"
#include "host/geometry/BrepTopology.h"
#include "host/geometry/GeometryEntity.h"
#include "platform/com/ComPtr.h"

#include <Geom_Curve.hxx>
#include <TopTools_ListOfShape.hxx>

#include <TopoDS_Shape.hxx>
#include <set>

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kv::host {

class FaceObject;
class LoopObject;
class SurfaceProjection;
struct SharedCurve;
class CoEdgeObject;
class EdgeObject;
class VertexObject;

/// Which entity of a body an object stands for: its kind and its index in the body's topology.
struct EntityKey {
    LONG kind;
    int index;
    auto operator<=>(const EntityKey&) const = default;
};

/// How a body moves its live entity objects onto the entities that carry them on.
class EntityBinding {
public:
    /// The entity now has index `index` in the body's topology of generation `generation`.
    virtual void Rebind(int index, int generation) = 0;

protected:
    ~EntityBinding() = default;
};

/// The images of an old sub-shape in a body's new shape: empty when it was removed.
using ShapeImages = std::function<std::vector<TopoDS_Shape>(const TopoDS_Shape&)>;

/// The images an operation that keeps OCCT's history (IsDeleted, Modified) gives an old sub-shape:
/// none when deleted, the sub-shape itself when untouched, else what it became.
template <class Operation> ShapeImages HistoryImages(Operation& operation) {
    return [&operation](const TopoDS_Shape& old) {
        std::vector<TopoDS_Shape> result;
        if (operation.IsDeleted(old))
            return result;
        const TopTools_ListOfShape& modified = operation.Modified(old);
        if (modified.IsEmpty())
            result.push_back(old);
        for (const TopoDS_Shape& s : modified)
            result.push_back(s);
        return result;
    };
}

class BodyObject final : public GeometryEntity<IBody2> {
public:
    /// A new body (one reference). A model body belongs to `owner` (not counted: the document
    /// holds its bodies); a temporary body keeps a reference to `owner`, which may be null.
    static BodyObject* Create(const TopoDS_Shape& shape, IDispatch* owner, const std::wstring& ownerTitle,
                              const std::wstring& name, bool model);

    /// The presented topology of the current shape; a shape taken with nothing to carry onto it
    /// has it made here, on first use (from the last one made, see BrepTopology).
    const BrepTopology& Topology() const {
        if (unsettled_.load(std::memory_order_acquire))
            Settle();
        return *topology_;
    }
    const TopoDS_Shape& Shape() const { return shape_; }
    /// Changes each time the body's entities are renumbered; entity objects of an older
    /// generation are detached.
    int Generation() const { return generation_; }

    /// The object of an entity (a new reference), made on first use; null for a bad index.
    FaceObject* Face(int index);
    LoopObject* Loop(int index);
    CoEdgeObject* CoEdge(int index);
    EdgeObject* Edge(int index);
    VertexObject* Vertex(int index);
    /// Called by an entity object as it dies.
    void Forget(const EntityKey& key, IUnknown* object);

    LONG FaceId(int face) const;
    void SetFaceId(int face, LONG id);
    /// What the body keeps of one face's or edge's geometry once asked for, whichever of the
    /// entity's objects asks; all of it is dropped when the shape changes.
    struct KeptFace {
        /// The copy of the face's surface every surface object the face hands out shares, with
        /// its projection grid.
        std::shared_ptr<const SurfaceProjection> surface;
        std::optional<std::array<double, 4>> uvBounds;
    };
    struct KeptEdge {
        bool made = false;
        Handle(Geom_Curve) curve; ///< the placed 3D curve; null for an edge without one
        double first = 0, last = 0;
        /// The copy of the curve the curve objects the edge hands out share.
        std::shared_ptr<SharedCurve> copy;
    };
    KeptFace& KeptFaceGeometry(int face);
    KeptEdge& KeptEdgeGeometry(int edge);
    /// Attribute values of an entity; null when none and `create` is false.
    AttributeValues* EntityAttributes(const EntityKey& key, bool create);
    /// Every named text attribute of the body and its entities, as a document file keeps them.
    std::vector<EntityAttributeText> StoredAttributes() const;
    /// Sets stored attributes again, defining their names when new; entries naming no entity of
    /// this body are skipped.
    void RestoreAttributes(const std::vector<EntityAttributeText>& stored);

    IDispatch* OwnerDocument() const;
    bool IsModelBody() const { return model_; }
    /// Takes `next` as the body's shape. Faces, edges and vertices with an image keep their face
    /// ids, attributes and objects (on their first image); the other objects are detached.
    void Replace(const TopoDS_Shape& next, const ShapeImages& images);
    /// Replace with the topology of `next` already made.
    void Replace(std::unique_ptr<BrepTopology> next, const ShapeImages& images);
    /// Merges edges on one curve (and with `faces` faces on one surface) through the modeler's
    /// same-domain unification, never at the vertices in `keep`; merged entities keep the objects
    /// of their first part.
    void UnifySameDomain(bool faces, const std::vector<TopoDS_Shape>& keep);
    /// Takes `next`, a rebuilt shape of this body: entities with the same geometry as before keep
    /// their objects, face ids and attributes (see MatchingImages); the shape it already has
    /// changes nothing.
    void Regenerated(const TopoDS_Shape& next);
    /// Whether a new shape would have anything of this body's faces, edges and vertices to carry
    /// onto its own: a face id, an attribute or a live object.
    bool CarriesEntities() const;
    /// A new temporary body of `shape` whose faces take the ids of this body's faces they are
    /// images of.
    BodyObject* Piece(const TopoDS_Shape& shape, const ShapeImages& images) const;
    /// The pieces of each first body − all second bodies, each second body − all first bodies and
    /// each first body ∩ all second bodies from one shared intersection of them all, with
    /// Operations' codes in `errors`; false when a side is empty or a shape holds no solid.
    static bool VolumeOperations(const std::vector<BodyObject*>& first,
                                 const std::vector<BodyObject*>& second, double tolerance, LONG* errors,
                                 std::vector<IBody2*> (&pieces)[3]);
    /// Operations' subtraction of sheets from a solid: the solid cut along them, in pieces.
    HRESULT SplitBySheets(const TopTools_ListOfShape& arguments, const TopTools_ListOfShape& sheets,
                          LONG* error, IEnumBodies** bodies);
    const std::wstring& OwnerDocumentTitle() const { return ownerTitle_; }
    /// The owning document went away: the body and its entities name no owner from now on.
    void DetachOwner() { owner_ = nullptr; }
    /// The component whose instance this body shows (not counted: the component keeps the body
    /// and clears this when it goes); null clears it.
    void SetComponent(IDispatch* component) { component_ = component; }
    IDispatch* Component() const { return component_; }

    /// The faces the last measure of the body's mass properties integrated for their volume; it
    /// took the others' from the shape measured before.
    int FacesIntegratedByLastMeasure() {
        const std::lock_guard<std::mutex> lock(massMutex_);
        return faceVolumes_.integrated;
    }

    // IBody
    HRESULT IGetMassProperties(double density, double* values) override;
    HRESULT IGetBodyBox(double* box) override;
    HRESULT GetExtremePoint(double dx, double dy, double dz, double* x, double* y, double* z,
                            double* spare) override;
    HRESULT GetFaceCount(LONG* count) override;
    HRESULT IGetFirstFace(IFace2** face) override;
    HRESULT EnumFaces(IEnumFaces** faces) override;
    HRESULT GetEdgeCount(LONG* count) override;
    HRESULT ICopy(IBody2** copy) override;
    HRESULT ISetXform(const double* xform, VARIANT_BOOL* done) override;
    HRESULT Check(LONG* valid) override;
    HRESULT IOperations(LONG code, IBody2* tool, LONG capacity, IBody2** results, LONG* count) override;
    HRESULT RemoveRedundantTopology(VARIANT_BOOL* done) override;
    HRESULT GetTransformTo(IBody2* other, IMathTransform** transform, VARIANT_BOOL* isCopy) override;
    HRESULT IDeleteFaces2(LONG count, IFace2** faces, LONG option, LONG heal, VARIANT_BOOL* done) override;
    HRESULT IDeleteBlends(LONG count, IFace2** faces, VARIANT_BOOL* done) override;
    HRESULT CheckFaults(LONG* count, VARIANT* codes) override;
    HRESULT ICreateBodyFromFaces(LONG count, VARIANT faces, IBody2** body) override;
    // IBody2 (its GetType is also the body's IEntity::GetType: one C++ function serves both)
    HRESULT GetType(LONG* type) override;
    HRESULT Operations(LONG code, VARIANT tools, LONG reserved1, LONG reserved2, LONG reserved3,
                       double tolerance, LONG* error, IEnumBodies** bodies) override;
    HRESULT CreatePlanarSurface(const double* point, const double* normal, ISurface** surface) override;
    HRESULT CreateLine(const double* point, const double* direction, ICurve** line) override;
    HRESULT CreateArc(const double* centre, const double* axis, double radius, const double* start,
                      const double* end, ICurve** arc) override;
    HRESULT CreateOffsetSurface(ISurface* surface, double distance, ISurface** offset) override;
    HRESULT CreateSplineThroughPoints(LONG count, const double* points, ICurve** spline) override;
    HRESULT CreateBsplineCurve(const double* header, const double* knots, const double* controls,
                               ICurve** curve) override;
    HRESULT GetStatus(LONG* status) override;
    HRESULT IsLocked(VARIANT_BOOL* locked) override;
    HRESULT get_IsGraphicsOnly(VARIANT_BOOL* graphicsOnly) override;
    HRESULT GetEdges(VARIANT* edges) override;
    HRESULT GetMassPropertiesWithAccuracy(double accuracy, double* values) override;
    HRESULT GetTessellation(VARIANT faces, ITessellation** tessellation) override;
    HRESULT get_Name(BSTR* name) override;
    HRESULT get_Marked(VARIANT_BOOL* marked) override;
    HRESULT put_Marked(VARIANT_BOOL marked) override;
    HRESULT GetMaterialPropertyValues(VARIANT* values) override;
    HRESULT SetMaterialPropertyValues(VARIANT values, VARIANT_BOOL* done) override;
    HRESULT RemoveMaterialProperty(VARIANT_BOOL* done) override;
    HRESULT IGetIntersectionEdgeCount(IBody2* tool, LONG* count) override;
    HRESULT IGetIntersectionEdges(IBody2* tool, LONG pairs, IEdge** edges) override;
    HRESULT GetCollection(IDispatch** collection) override;
    HRESULT GetSourceList(IBodySourceList** list) override;
    HRESULT get_Visible(VARIANT_BOOL* visible) override;
    HRESULT HideBody(VARIANT_BOOL hide, VARIANT_BOOL* done) override;
    HRESULT Display(IDispatch* partDocument, LONG colour, LONG option, VARIANT_BOOL* done) override;
    HRESULT Hide(IDispatch* partDocument) override;
    HRESULT PreparePartCopy(IDispatch* partDocument) override;
    HRESULT GetFeatureCount(LONG* count) override;
    HRESULT GetFeatures(VARIANT* features) override;
    /// The solids of this body split by `sheet` as new temporary bodies (see
    /// IPartDoc::SplitBodyWithSheet); this body is unchanged.
    HRESULT SplitWithSheet(BodyObject* sheet, LONG capacity, LONG* count, IBody2** pieces) const;
    /// The configurations in which the body is hidden, in name order.
    std::vector<std::wstring> HiddenConfigurations() const {
        return std::vector<std::wstring>(hiddenIn_.begin(), hiddenIn_.end());
    }
    void SetHiddenConfigurations(const std::vector<std::wstring>& names) {
        hiddenIn_ = std::set<std::wstring>(names.begin(), names.end());
    }
    /// The entry types GetSourceList answers (fixtures mark mesh and graphics bodies).
    void SetSourceTypes(std::vector<LONG> types) { sourceTypes_ = std::move(types); }

protected:
    AttributeValues* Attributes(bool create) override;
    IDispatch* Owner() const override { return OwnerDocument(); }
    std::wstring OwnerTitle() const override { return ownerTitle_; }
    IDispatch* OwningComponent() const override { return component_; }

private:
    BodyObject(const TopoDS_Shape& shape, IDispatch* owner, const std::wstring& ownerTitle,
               const std::wstring& name, bool model);
    ~BodyObject() override;
    template <class T> T* Cached(LONG kind, int index, int count);

    HRESULT MassValues(double density, double accuracy, double* values);
    /// Makes the topology of a shape taken without one.
    void Settle() const;
    /// Takes `next` as the body's shape when nothing of its entities is to carry onto it: what
    /// Replace leaves with no images, with the topology made when first asked for.
    void TakeUncarried(const TopoDS_Shape& next);
    /// The edges where this body's faces meet the other's (a compound; null when none).
    TopoDS_Shape IntersectionEdges(const BodyObject& other) const;

    TopoDS_Shape shape_;
    /// The topology of shape_, or while unsettled_, of the shape before (to make it from).
    mutable std::unique_ptr<BrepTopology> topology_;
    mutable std::atomic<bool> unsettled_{false};
    mutable std::mutex topologyMutex_;
    int generation_ = 0;
    /// The exact box of the current shape once asked for; dropped when the shape changes.
    std::optional<std::array<double, 6>> box_;
    /// The mass values of the current shape at density 1 once asked for, with whether it holds a
    /// solid; dropped when the shape changes. Tools ask for them beside other work on the body.
    struct MassCache {
        std::array<double, 12> values;
        bool solid;
    };
    std::optional<MassCache> mass_;
    /// The face areas and volume integrals of the last shape measured, kept across shape changes:
    /// a regeneration that changes a few faces of a large body integrates those few.
    FaceVolumes faceVolumes_;
    std::mutex massMutex_;
    /// Per face index, made on first use; dropped when the shape changes.
    std::vector<KeptFace> keptFaces_;
    std::vector<KeptEdge> keptEdges_;
    IDispatch* owner_;                     ///< model bodies: not counted
    kv::ComPtr<IDispatch> temporaryOwner_; ///< temporary bodies: counted
    std::wstring ownerTitle_;
    IDispatch* component_ = nullptr;
    std::wstring name_;
    bool model_;
    bool marked_ = false;
    /// The configurations (by name) in which the body is hidden.
    std::set<std::wstring> hiddenIn_;
    std::vector<LONG> sourceTypes_;
    /// Per face index; empty when every face's id is 0.
    std::vector<LONG> faceIds_;
    AttributeValues bodyAttributes_;
    std::map<EntityKey, AttributeValues> attributes_;
    struct LiveObject {
        IUnknown* object = nullptr; ///< not counted
        EntityBinding* binding = nullptr;
    };
    /// The live entity objects: a slot per entity index of each kind, empty where none lives.
    class LiveObjects {
    public:
        /// The object at `key`; null when none lives there.
        LiveObject* Find(const EntityKey& key);
        void Set(const EntityKey& key, const LiveObject& object);
        void Erase(const EntityKey& key);
        /// Whether an object of `kind` lives.
        bool Holds(LONG kind) const;

    private:
        std::vector<LiveObject>& Slots(LONG kind);
        const std::vector<LiveObject>& Slots(LONG kind) const;
        std::vector<LiveObject> slots_[5];
    };
    LiveObjects objects_;
};

/// Base of the objects that stand for one entity of a body; holds a reference to the body.
template <class Chain> class BodyEntity : public GeometryEntity<Chain>, public EntityBinding {
public:
    BodyObject* Body() const { return body_; }
    int Index() const { return key_.index; }
    /// False once the entity no longer exists in its body.
    bool IsAttached() const { return Alive(); }
    void Rebind(int index, int generation) override {
        key_.index = index;
        generation_ = generation;
    }

protected:
    BodyEntity(const char* kind, BodyObject* body, EntityKey key)
        : GeometryEntity<Chain>(kind, key.kind), body_(body), key_(key), generation_(body->Generation()) {
        body_->AddRef();
    }
    ~BodyEntity() override {
        body_->Forget(key_, static_cast<IUnknown*>(static_cast<Chain*>(this)));
        body_->Release();
    }
    bool Alive() const override { return generation_ == body_->Generation(); }
    AttributeValues* Attributes(bool create) override {
        return Alive() ? body_->EntityAttributes(key_, create) : nullptr;
    }
    IDispatch* Owner() const override { return body_->OwnerDocument(); }
    std::wstring OwnerTitle() const override { return body_->OwnerDocumentTitle(); }
    IDispatch* OwningComponent() const override { return body_->Component(); }
    const BrepTopology& Topology() const { return body_->Topology(); }

    /// Runs `body` when the entity still exists; E_FAIL otherwise; exceptions become E_FAIL.
    template <class F> HRESULT Live(F&& f) {
        if (!Alive())
            return E_FAIL;
        return Guarded(std::forward<F>(f));
    }

private:
    BodyObject* body_;
    EntityKey key_;
    int generation_;
};

class FaceObject final : public BodyEntity<IFace2> {
public:
    FaceObject(BodyObject* body, int index) : BodyEntity("face", body, {kEntityFace, index}) {}
    const PresentedFace& Presented() const { return Topology().Faces()[Index()]; }

    HRESULT FaceInSurfaceSense(VARIANT_BOOL* opposite) override;
    HRESULT IGetSurface(ISurface** surface) override;
    HRESULT IGetBox(double* box) override;
    HRESULT IGetUVBounds(double* bounds) override;
    HRESULT IGetClosestPointOn(double x, double y, double z, double* point) override;
    HRESULT GetArea(double* area) override;
    HRESULT IGetNextFace(IFace2** next) override;
    HRESULT IGetBody(IBody2** body) override;
    HRESULT IGetFirstLoop(ILoop2** loop) override;
    HRESULT GetLoopCount(LONG* count) override;
    HRESULT EnumLoops(IEnumLoops** loops) override;
    HRESULT GetEdgeCount(LONG* count) override;
    HRESULT GetEdges(VARIANT* edges) override;
    HRESULT ICreateSheetBody(IBody2** sheet) override;
    HRESULT GetFaceId(LONG* id) override;
    HRESULT SetFaceId(LONG id) override;
    HRESULT IsSame(IFace* other, VARIANT_BOOL* same) override;
    HRESULT IsCoincident(IFace* other, VARIANT_BOOL* coincident) override;
    HRESULT GetTessTriangleCount(LONG flag, LONG* count) override;
    HRESULT IGetTessTriangles(LONG flag, float* corners) override;
    HRESULT SplitAlongCurveCount(ICurve* curve, LONG* newEdges, LONG* newFaces) override;
    HRESULT SplitAlongCurve(ICurve* curve, LONG edgeCount, IEdge** edges, LONG faceCount,
                            IFace2** faces) override;
    HRESULT GetMaterialPropertyValues(VARIANT* values) override;
    HRESULT SetMaterialPropertyValues(VARIANT values, VARIANT_BOOL* done) override;
    HRESULT RemoveMaterialProperty(VARIANT_BOOL* done) override;
    HRESULT GetSheetEntity(LONG count, IDispatch** faces, IDispatch** sheet) override;
    HRESULT IsPointOnFace(double u, double v, VARIANT_BOOL* on) override;
    HRESULT IGetBoxBody(const double* low, const double* high, IBody2** body) override;
    HRESULT GetPackedTrimData(VARIANT_BOOL withSurface, LONG reserved, VARIANT* data) override;
    HRESULT SetDisplayOverride(LONG mode, double red, double green, double blue, VARIANT_BOOL on) override {
        return StoreDisplayOverride(mode, red, green, blue, on);
    }
    HRESULT RemoveRedundantTopology(VARIANT_BOOL* done) override;
    HRESULT GetCollection(IDispatch** collection) override;

private:
    /// Splits the face along the curve; false when it could not (the body is then unchanged).
    bool Split(ICurve* curve);

    ICurve* splitCurve_ = nullptr; ///< the curve of the last split (compared, never dereferenced)
    int splitGeneration_ = -1;     ///< the body generation the split made
    std::vector<int> splitEdges_;  ///< edge indices the split made
    std::vector<int> splitFaces_;  ///< face indices the split face became
    /// The face's display mesh corners, 9 values per triangle in outward order.
    bool DisplayTriangles(std::vector<float>* corners);
};

class LoopObject final : public BodyEntity<ILoop2> {
public:
    LoopObject(BodyObject* body, int index) : BodyEntity("loop", body, {kEntityLoop, index}) {}
    const PresentedLoop& Presented() const { return Topology().Loops()[Index()]; }

    HRESULT GetEdgeCount(LONG* count) override;
    HRESULT IGetFace(IFace2** face) override;
    HRESULT IGetFirstCoEdge(ICoEdge** coedge) override;
    HRESULT IGetNext(ILoop** next) override;
    HRESULT IsOuter(VARIANT_BOOL* outer) override;
    HRESULT EnumEdges(IEnumEdges** edges) override;
    HRESULT IExtrudePlanarLoop(const double* direction, double distance, IBody2** body, IFace2** startFace,
                               IFace2** endFace) override;
    HRESULT IRevolvePlanarLoop(const double* point, const double* direction, double angle,
                               IBody2** body) override;

private:
    /// The planar face this loop bounds; null when the loop is not planar or has no coedge.
    TopoDS_Face PlanarRegion() const;
};

class CoEdgeObject final : public BodyEntity<ICoEdge> {
public:
    CoEdgeObject(BodyObject* body, int index) : BodyEntity("coedge", body, {kEntityCoEdge, index}) {}
    const PresentedCoEdge& Presented() const { return Topology().CoEdges()[Index()]; }

    HRESULT IGetCurveParams(double* params) override;
    HRESULT IEvaluate(double t, double* values) override;
    HRESULT GetSense(VARIANT_BOOL* sense) override;
    HRESULT IGetNext(ICoEdge** next) override;
    HRESULT IGetPrevious(ICoEdge** previous) override;
    HRESULT IGetPartner(ICoEdge** partner) override;
    HRESULT IGetLoop(ILoop** loop) override;
    HRESULT IGetEdge(IEdge** edge) override;
    HRESULT IGetFaceParams(double t, double* uv) override;
};

class EdgeObject final : public BodyEntity<IEdge> {
public:
    EdgeObject(BodyObject* body, int index) : BodyEntity("edge", body, {kEntityEdge, index}) {}
    const PresentedEdge& Presented() const { return Topology().Edges()[Index()]; }

    HRESULT IGetCurve(ICurve** curve) override;
    HRESULT IGetCurveParams(double* params) override;
    HRESULT IEvaluate(double t, double* values) override;
    HRESULT IGetClosesePointOn(double x, double y, double z, double* pointAndParam) override;
    HRESULT IsPointOnEdge(double x, double y, double z, double* paramAndDistance) override;
    HRESULT IEdgeInFaceSense(IFace* face, VARIANT_BOOL* sense) override;
    HRESULT EnumCoEdges(IEnumCoEdges** coedges) override;
    HRESULT IGetTwoAdjacentFaces2(IFace2** first, IFace2** second) override;
    HRESULT IGetStartVertex(IVertex** vertex) override;
    HRESULT IGetEndVertex(IVertex** vertex) override;
    HRESULT GetTolerance(double* tolerance, VARIANT_BOOL* tolerant) override;
    HRESULT IEvaluate2(double t, LONG derivatives, double* values) override;
    HRESULT QueryFlag(VARIANT_BOOL* flag) override;
    HRESULT CreateWireBody(IBody2** body) override;
    HRESULT SetDisplayOverride(LONG mode, double red, double green, double blue, VARIANT_BOOL on) override {
        return StoreDisplayOverride(mode, red, green, blue, on);
    }
};

class VertexObject final : public BodyEntity<IVertex> {
public:
    VertexObject(BodyObject* body, int index) : BodyEntity("vertex", body, {kEntityVertex, index}) {}

    HRESULT GetLocalPoint(double* point) override;
    HRESULT GetTransform(double* transform) override;
    HRESULT IGetPoint(double* point) override;
    HRESULT EnumEdges(IEnumEdges** edges) override;
    HRESULT GetFaceCount(LONG* count) override;
    HRESULT GetEdges(VARIANT* edges) override;
    HRESULT GetFaces(VARIANT* faces) override;
    HRESULT GetTolerance(double* tolerance, VARIANT_BOOL* tolerant) override;

private:
    /// Faces of the shown edges ending here, each once, in body order.
    std::vector<int> FaceIndices() const;
};

} // namespace kv::host
