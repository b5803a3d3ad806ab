/*
 * Implements a body as a COM object around one OCCT shape, with face ids, attributes and the live
 * sub-objects held by callers stored beside it and keyed by kind and index. Queries read the shape
 * and its topology and cache boxes, mass values and edge curves until the shape changes. In-place
 * edits compute a new shape and hand it to Replace with a function giving the images of an old
 * sub-shape, which moves ids, attributes and live objects to their new indices. Operations and the
 * splits leave the body alone and hand out temporary bodies made by Piece, whose faces inherit ids
 * through the same kind of image function.
 */
#include "host/geometry/BodyObject.h"

#include "host/api/IConfiguration.h"
#include "host/api/IEnumBodies.h"
#include "host/api/IEnumFaces.h"
#include "host/api/IModelDoc.h"
#include "host/geometry/BodyMeasures.h"
#include "host/geometry/BooleanLimits.h"
#include "host/geometry/Constructions.h"
#include "host/geometry/CurveSurfaceObjects.h"
#include "host/geometry/EntitySelection.h"
#include "host/geometry/EnumObject.h"
#include "host/geometry/GeometryFactory.h"
#include "host/geometry/MathObjects.h"
#include "host/geometry/ModelerObject.h"
#include "host/geometry/TessellationObject.h"
#include "host/model/VariantArrays.h"

#include <BOPAlgo_Alerts.hxx>
#include <BOPAlgo_PaveFiller.hxx>
#include <BRepAlgoAPI_BuilderAlgo.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Defeaturing.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepTools.hxx>
#include <BRepTools_History.hxx>
#include <BRepTools_ReShape.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Message_ProgressScope.hxx>
#include <ShapeFix_Solid.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Quaternion.hxx>
#include <gp_Trsf.hxx>
#include <math_Jacobi.hxx>
#include <math_Matrix.hxx>

#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>

namespace kv::host {

// The caller receives the object with the reference it was created with and takes that over, as
// IGetIntersectionEdges does with Attach; adding another would leak the body.
BodyObject* BodyObject::Create(const TopoDS_Shape& shape, IDispatch* owner, const std::wstring& ownerTitle,
                               const std::wstring& name, bool model) {
    return new BodyObject(shape, owner, ownerTitle, name, model);
}

// The owner goes to one of two members by the `model` flag, and OwnerDocument picks by the same
// flag: a model body leaves temporaryOwner_ empty, a temporary body leaves owner_ null. The
// topology is built here without an older one to draw on; later shapes are built from the one
// before.
BodyObject::BodyObject(const TopoDS_Shape& shape, IDispatch* owner, const std::wstring& ownerTitle,
                       const std::wstring& name, bool model)
    : GeometryEntity("body", kEntityBody), shape_(shape), topology_(std::make_unique<BrepTopology>(shape)),
      owner_(model ? owner : nullptr), ownerTitle_(ownerTitle), name_(name), model_(model) {
    if (!model)
        temporaryOwner_ = owner;
}

BodyObject::~BodyObject() = default;

IDispatch* BodyObject::OwnerDocument() const {
    return model_ ? owner_ : temporaryOwner_.Get();
}

// Hands out the object for one entity with a reference for the caller, or null when the index is
// outside 0..count-1. While an object for the index is live the same one is returned, so two calls
// of Face(3) give the same pointer and a caller can compare identities.
template <class T> T* BodyObject::Cached(LONG kind, int index, int count) {
    if (index < 0 || index >= count)
        return nullptr;
    const EntityKey key{kind, index};
    // Each accessor below pairs one kind with one class, so the kind in the key tells the real
    // type behind the stored pointer and the static downcast matches it.
    if (LiveObject* live = objects_.Find(key)) {
        T* object = static_cast<T*>(live->object);
        object->AddRef();
        return object;
    }
    // The table takes no reference of its own: the one reference belongs to the caller. The entry
    // therefore has to be removed through Forget when the object goes away, or the next lookup
    // would find a dangling pointer.
    T* object = new T(this, index);
    objects_.Set(key, {object, object});
    return object;
}

// Forwards to the const overload so that the mapping from kind to slot list exists in one place;
// casting the result back is valid because this object is not const here.
std::vector<BodyObject::LiveObject>& BodyObject::LiveObjects::Slots(LONG kind) {
    return const_cast<std::vector<LiveObject>&>(std::as_const(*this).Slots(kind));
}

// One list per entity kind, indexed by the entity's index in the topology. An unlisted kind lands
// in the vertex list, so callers pass entity kinds that have sub-objects.
const std::vector<BodyObject::LiveObject>& BodyObject::LiveObjects::Slots(LONG kind) const {
    switch (kind) {
    case kEntityFace:
        return slots_[0];
    case kEntityLoop:
        return slots_[1];
    case kEntityCoEdge:
        return slots_[2];
    case kEntityEdge:
        return slots_[3];
    default: // vertices
        return slots_[4];
    }
}

// Null for a negative index, an index past the end of the list or an empty slot. The pointer leads
// into a vector, so it must not be held across a Set of the same kind, which may move the slots.
BodyObject::LiveObject* BodyObject::LiveObjects::Find(const EntityKey& key) {
    std::vector<LiveObject>& slots = Slots(key.kind);
    if (key.index < 0 || size_t(key.index) >= slots.size() || !slots[size_t(key.index)].object)
        return nullptr;
    return &slots[size_t(key.index)];
}

// Grows the list just far enough: setting index 7 in an empty list makes 8 slots, the first 7
// empty. The index must not be negative, since it is converted to size_t without a test; Cached
// and Replace check theirs before they call.
void BodyObject::LiveObjects::Set(const EntityKey& key, const LiveObject& object) {
    std::vector<LiveObject>& slots = Slots(key.kind);
    if (size_t(key.index) >= slots.size())
        slots.resize(size_t(key.index) + 1);
    slots[size_t(key.index)] = object;
}

// Empties the slot but leaves the list's length, so the indices of the other objects stay as they
// are.
void BodyObject::LiveObjects::Erase(const EntityKey& key) {
    if (LiveObject* live = Find(key))
        *live = LiveObject{};
}

// Looks through the slots instead of at the list's size, because erased entries leave empty slots
// behind.
bool BodyObject::LiveObjects::Holds(LONG kind) const {
    const std::vector<LiveObject>& slots = Slots(kind);
    return std::any_of(slots.begin(), slots.end(), [](const LiveObject& live) { return live.object; });
}

// True when Replace would have something to carry to a next shape: an entity attribute, a non-zero
// face id, or a live face, edge or vertex object. TakeUncarried drops these, so the answer tells
// whether it would lose anything. The body's own attributes do not count, as both ways keep them.
bool BodyObject::CarriesEntities() const {
    // Loops and coedges carry nothing: their objects are detached whatever the images.
    return !attributes_.empty() ||
           std::any_of(faceIds_.begin(), faceIds_.end(), [](LONG id) { return id != 0; }) ||
           objects_.Holds(kEntityFace) || objects_.Holds(kEntityEdge) || objects_.Holds(kEntityVertex);
}

FaceObject* BodyObject::Face(int index) {
    return Cached<FaceObject>(kEntityFace, index, static_cast<int>(Topology().Faces().size()));
}
LoopObject* BodyObject::Loop(int index) {
    return Cached<LoopObject>(kEntityLoop, index, static_cast<int>(Topology().Loops().size()));
}
CoEdgeObject* BodyObject::CoEdge(int index) {
    return Cached<CoEdgeObject>(kEntityCoEdge, index, static_cast<int>(Topology().CoEdges().size()));
}
EdgeObject* BodyObject::Edge(int index) {
    return Cached<EdgeObject>(kEntityEdge, index, static_cast<int>(Topology().Edges().size()));
}
VertexObject* BodyObject::Vertex(int index) {
    return Cached<VertexObject>(kEntityVertex, index, static_cast<int>(Topology().Vertices().size()));
}

// Called with the key and identity of an object that is to leave the table; it does nothing when
// the slot is empty or holds another object.
void BodyObject::Forget(const EntityKey& key, IUnknown* object) {
    // A detached object of an older generation may share its key with a live one.
    if (const LiveObject* live = objects_.Find(key); live && live->object == object)
        objects_.Erase(key);
}

// The list is sized at the first request, one entry per face, and an index outside it makes at()
// throw. Replace and TakeUncarried clear the list, so a returned reference must not be kept across
// a change of shape.
BodyObject::KeptFace& BodyObject::KeptFaceGeometry(int face) {
    if (keptFaces_.empty())
        keptFaces_.resize(Topology().Faces().size());
    return keptFaces_.at(size_t(face));
}

// Reads the edge's curve and its parameter range on the first request and answers from the kept
// entry afterwards.
BodyObject::KeptEdge& BodyObject::KeptEdgeGeometry(int edge) {
    if (keptEdges_.empty())
        keptEdges_.resize(Topology().Edges().size());
    KeptEdge& kept = keptEdges_.at(size_t(edge));
    // A flag of its own records that the curve was asked for, because OCCT gives a null curve for
    // an edge without 3D geometry, such as a degenerated one. Testing the curve itself would
    // repeat the lookup for those edges on each call.
    if (!kept.made) {
        kept.curve = BRep_Tool::Curve(Topology().Edges()[size_t(edge)].edge, kept.first, kept.last);
        kept.made = true;
    }
    return kept;
}

// 0 means no id. faceIds_ stays empty until some id is set, so an index past its end is an
// ordinary case and answers 0 like a face without one.
LONG BodyObject::FaceId(int face) const {
    return face >= 0 && face < static_cast<int>(faceIds_.size()) ? faceIds_[face] : 0;
}

// An index that names no face of the current topology is ignored without a report.
void BodyObject::SetFaceId(int face, LONG id) {
    const int count = static_cast<int>(Topology().Faces().size());
    if (face < 0 || face >= count)
        return;
    // The first id set allocates a zero for each face. The list is refilled whenever its length
    // differs from the face count, so ids are not kept under indices of another topology.
    if (static_cast<int>(faceIds_.size()) != count)
        faceIds_.assign(size_t(count), 0);
    faceIds_[size_t(face)] = id;
}

// With `create` false an entity without attributes answers null and leaves no empty entry behind,
// which matters because CarriesEntities takes a non-empty map to mean that there is something to
// carry. The body's own values are not here but in bodyAttributes_.
AttributeValues* BodyObject::EntityAttributes(const EntityKey& key, bool create) {
    auto it = attributes_.find(key);
    if (it != attributes_.end())
        return &it->second;
    return create ? &attributes_[key] : nullptr;
}

// Flattens the body's own and its entities' attributes into records that hold names in place of
// ids. RestoreAttributes is the counterpart and looks the id up again by name, so the number an id
// had when stored does not matter.
std::vector<EntityAttributeText> BodyObject::StoredAttributes() const {
    std::vector<EntityAttributeText> stored;
    auto add = [&stored](LONG entity, int index, const AttributeValues& values) {
        for (const auto& [id, text] : values) {
            // Ids no definition handed out (the appearance) are stored by their own owners.
            std::wstring name = AttributeNameOf(id);
            if (!name.empty())
                stored.push_back({entity, index, std::move(name), text});
        }
    };
    // The body's own values are written under index 0, the one index RestoreAttributes accepts for
    // a body.
    add(kEntityBody, 0, bodyAttributes_);
    for (const auto& [key, values] : attributes_)
        add(key.kind, key.index, values);
    return stored;
}

// Puts stored records back on the current topology. A record is skipped, without failing the
// others, when its kind is unknown, its name has no id or its index has no entity; a value already
// present under the same id is overwritten. Indices are taken as stored, so the shape has to
// number its entities as it did when they were written.
void BodyObject::RestoreAttributes(const std::vector<EntityAttributeText>& stored) {
    for (const EntityAttributeText& entry : stored) {
        // The number of entities of the record's kind, against which its index is checked below.
        // With 6 faces, a face record of index 6 is skipped.
        int count = 0;
        switch (entry.entity) {
        case kEntityBody:
            count = 1;
            break;
        case kEntityFace:
            count = static_cast<int>(Topology().Faces().size());
            break;
        case kEntityLoop:
            count = static_cast<int>(Topology().Loops().size());
            break;
        case kEntityCoEdge:
            count = static_cast<int>(Topology().CoEdges().size());
            break;
        case kEntityEdge:
            count = static_cast<int>(Topology().Edges().size());
            break;
        case kEntityVertex:
            count = static_cast<int>(Topology().Vertices().size());
            break;
        default:
            continue;
        }
        LONG id = AttributeIdOfName(entry.name);
        if (id == 0 || entry.index < 0 || entry.index >= count)
            continue;
        // Both maps create the entry when it is missing. This runs after the checks, so a rejected
        // record leaves no empty attribute set behind.
        AttributeValues& values =
            entry.entity == kEntityBody ? bodyAttributes_ : attributes_[{entry.entity, int(entry.index)}];
        values[id] = entry.text;
    }
}

// The argument has no effect: the body's values are a member that exists as long as the body, so
// there is nothing to create and the answer is not null.
AttributeValues* BodyObject::Attributes(bool) {
    return &bodyAttributes_;
}

// Fills 12 values in the layout of MassProperties. A positive accuracy integrates afresh with the
// given density; otherwise the values come from a cache taken at density 1 and are scaled on the
// way out.
HRESULT BodyObject::MassValues(double density, double accuracy, double* values) {
    if (!values)
        return E_POINTER;
    return Log(
        "MassValues", Guarded([&]() -> HRESULT {
            // The cache holds results of the default integration, so a request with its own
            // accuracy neither reads nor fills it.
            if (accuracy > 0) {
                double m[12];
                if (!MassProperties(Shape(), density, accuracy, m))
                    return E_FAIL;
                std::copy(m, m + 12, values);
                return S_OK;
            }
            // A comparison, its check and its report ask for the same bodies' values: they
            // are integrated once per shape, and the density scales what it weighs.
            MassCache known;
            {
                // The lock is held through the integration: a second thread asking at the same
                // time waits and then finds mass_ filled, and faceVolumes_ is updated by one
                // thread at a time. The copy into `known` lets the scaling below run without the
                // lock.
                const std::lock_guard<std::mutex> lock(massMutex_);
                if (!mass_) {
                    MassCache computed;
                    // faceVolumes_ is not reset with mass_ when the shape changes. It still holds
                    // the integrals of the previous shape's faces, so after an edit that touches
                    // few faces only the new ones are integrated.
                    if (!MassProperties(Shape(), 1.0, 0, computed.values.data(), nullptr, &faceVolumes_))
                        return E_FAIL;
                    // Remembered with the values so that a sheet or wire answers 0 for mass and
                    // inertia whatever the density.
                    computed.solid = TopExp_Explorer(Shape(), TopAbs_SOLID).More();
                    mass_ = computed;
                }
                known = *mass_;
            }
            // Centre, volume and area, the first five values, do not depend on the density; mass
            // and the six inertia terms grow in proportion to it. A volume of 0.002 is cached as
            // mass 0.002, and a density of 7800 makes it 15.6 while value 3 stays 0.002.
            std::copy(known.values.begin(), known.values.begin() + 5, values);
            for (int i = 5; i < 12; ++i)
                values[i] = known.solid ? known.values[size_t(i)] * density : 0.0;
            return S_OK;
        }));
}

HRESULT BodyObject::IGetMassProperties(double density, double* values) {
    return MassValues(density, 0, values);
}

// Uses density 1, so the mass equals the volume. An accuracy of 0 or less ends in the same cached
// values as IGetMassProperties.
HRESULT BodyObject::GetMassPropertiesWithAccuracy(double accuracy, double* values) {
    return MassValues(1.0, accuracy, values);
}

HRESULT BodyObject::IGetBodyBox(double* box) {
    if (!box)
        return E_POINTER;
    return Log("IGetBodyBox", Guarded([&]() -> HRESULT {
                   // Kept until the body's shape changes: tools ask for it many times per run.
                   if (!box_) {
                       std::array<double, 6> b;
                       // A failure returns before box_ is set, so the next call computes again
                       // instead of finding a half-filled box.
                       if (!ExactBox(Shape(), b.data()))
                           return E_FAIL;
                       box_ = b;
                   }
                   std::copy(box_->begin(), box_->end(), box);
                   return S_OK;
               }));
}

// The direction need not have unit length; (0, 0, 2) gives the same point as (0, 0, 1).
HRESULT BodyObject::GetExtremePoint(double dx, double dy, double dz, double* x, double* y, double* z,
                                    double* spare) {
    if (!x || !y || !z)
        return E_POINTER;
    return Log("GetExtremePoint", Guarded([&]() -> HRESULT {
                   const double d[3] = {dx, dy, dz};
                   double p[3];
                   // A zero vector names no direction, as every point would be equally far along
                   // it, so it is refused before the search.
                   if (d[0] == 0 && d[1] == 0 && d[2] == 0)
                       return E_INVALIDARG;
                   if (!ExtremePoint(Shape(), d, p))
                       return E_FAIL;
                   *x = p[0];
                   *y = p[1];
                   *z = p[2];
                   // The last output is optional and gets 0 when present; it carries no part of
                   // the answer.
                   if (spare)
                       *spare = 0;
                   return S_OK;
               }));
}

HRESULT BodyObject::GetFaceCount(LONG* count) {
    if (!count)
        return E_POINTER;
    *count = static_cast<LONG>(Topology().Faces().size());
    return S_OK;
}

HRESULT BodyObject::IGetFirstFace(IFace2** face) {
    if (!face)
        return E_POINTER;
    // A body without faces still answers S_OK, with a null face, because Face(0) is then out of
    // range. Callers must test the pointer and not just the result.
    return Log("IGetFirstFace", Guarded([&]() -> HRESULT {
                   *face = Face(0);
                   return S_OK;
               }));
}

HRESULT BodyObject::EnumFaces(IEnumFaces** faces) {
    if (!faces)
        return E_POINTER;
    return Log("EnumFaces", Guarded([&]() -> HRESULT {
                   // Each item arrives with a reference and none is released here: the references
                   // go to the enumerator together with the list.
                   std::vector<IFace2*> items;
                   for (int i = 0; i < static_cast<int>(Topology().Faces().size()); ++i)
                       items.push_back(Face(i));
                   *faces = new EnumObject<IEnumFaces, IFace2>(std::move(items));
                   return S_OK;
               }));
}

HRESULT BodyObject::GetEdgeCount(LONG* count) {
    if (!count)
        return E_POINTER;
    *count = static_cast<LONG>(Topology().Edges().size());
    return S_OK;
}

HRESULT BodyObject::GetEdges(VARIANT* edges) {
    if (!edges)
        return E_POINTER;
    return Log("GetEdges", Guarded([&]() -> HRESULT {
                   std::vector<IDispatch*> items;
                   for (int i = 0; i < static_cast<int>(Topology().Edges().size()); ++i)
                       items.push_back(Edge(i));
                   // The variant does not take over the references Edge handed out, so they are
                   // released once it is filled. GetFeatures relies on the same behaviour when it
                   // passes pointers that its own list still holds.
                   ObjectsToVariant(items, edges);
                   for (IDispatch* item : items)
                       item->Release();
                   return S_OK;
               }));
}

// The copy is a temporary body even when this one belongs to a model. It gets the ids and
// attributes but none of the live objects, which stay bound to this body.
HRESULT BodyObject::ICopy(IBody2** copy) {
    if (!copy)
        return E_POINTER;
    return Log("ICopy", Guarded([&]() -> HRESULT {
                   // A structural copy keeps the sub-shape order, so every index, face id and attribute
                   // carries over to the same entity of the copy.
                   BRepBuilderAPI_Copy copier(Shape(), Standard_True, Standard_False);
                   // The copier duplicates the geometry and leaves out the mesh, so a later change
                   // of either body's geometry does not reach the other.
                   BodyObject* result =
                       new BodyObject(copier.Shape(), OwnerDocument(), ownerTitle_, name_, false);
                   result->faceIds_ = faceIds_;
                   result->bodyAttributes_ = bodyAttributes_;
                   result->attributes_ = attributes_;
                   *copy = result;
                   return S_OK;
               }));
}

// Moves a temporary body by a 13-value record: the rows of M in 0..8, the translation in 9..11,
// the scale in 12. A model body is left as it was, which is reported through `done` and not as an
// error.
HRESULT BodyObject::ISetXform(const double* xform, VARIANT_BOOL* done) {
    if (!xform || !done)
        return E_POINTER;
    return Log("ISetXform", Guarded([&]() -> HRESULT {
                   if (model_) {
                       *done = 0;
                       return S_OK;
                   }
                   // Row-vector record p' = (p·M)·s + t; OCCT's column form holds s·Mᵀ.
                   const double s = xform[12];
                   // Each row of the OCCT matrix takes a column of M. With M rows (0,1,0),
                   // (-1,0,0), (0,0,1), scale 2 and t = (0,0,5), the point (1,0,0) goes to
                   // (0,2,5): the second row is 2·M[1], 2·M[4], 2·M[7], which is (2,0,0), and so
                   // gives y = 2.
                   gp_Trsf trsf;
                   // SetValues throws for a singular matrix, as a scale of 0 produces. Catching it
                   // here turns that into an invalid argument and leaves the body unchanged.
                   try {
                       trsf.SetValues(s * xform[0], s * xform[3], s * xform[6], xform[9], s * xform[1],
                                      s * xform[4], s * xform[7], xform[10], s * xform[2], s * xform[5],
                                      s * xform[8], xform[11]);
                   } catch (const Standard_Failure&) {
                       return E_INVALIDARG;
                   }
                   // The last argument asks for copied geometry, so other shapes sharing faces or
                   // curves with this one do not move with it.
                   BRepBuilderAPI_Transform transform(Shape(), trsf, Standard_True);
                   if (!transform.IsDone())
                       return E_FAIL;
                   // A transform gives each sub-shape exactly one image, so ids, attributes and
                   // live face, edge and vertex objects survive the move.
                   Replace(transform.Shape(), [&](const TopoDS_Shape& old) {
                       return std::vector<TopoDS_Shape>{transform.ModifiedShape(old)};
                   });
                   *done = 1;
                   return S_OK;
               }));
}

// Passes the current topology along so that faces the next shape shares with it can take over what
// was already worked out for them.
void BodyObject::Replace(const TopoDS_Shape& next, const ShapeImages& images) {
    Replace(std::make_unique<BrepTopology>(next, Topology()), images);
}

// Swaps in a new topology and moves what hangs on the old entities to their images. The new tables
// are built beside the old ones and installed at the end, because carrying reads the old ids,
// attributes and objects throughout. `images` must answer with sub-shapes as they occur in the new
// shape; an entity without one there loses its id and attributes, and its live object becomes
// detached.
void BodyObject::Replace(std::unique_ptr<BrepTopology> topology, const ShapeImages& images) {
    // Worked out ahead because carried objects are bound to the new number while generation_ still
    // holds the old one. An object that is not rebound keeps an older number, which marks it as
    // detached.
    const int generation = generation_ + 1;
    std::vector<LONG> faceIds(topology->Faces().size(), 0);
    std::map<EntityKey, AttributeValues> attributes;
    LiveObjects objects;
    auto carry = [&](LONG kind, int oldIndex, const TopoDS_Shape& old) {
        bool first = true;
        for (const TopoDS_Shape& image : images(old)) {
            // The index comes from the map of the same kind as the old entity; anything other than
            // a face or edge is looked up among the vertices, which matches the three loops below.
            const int index = kind == kEntityFace   ? topology->FaceIndex(image)
                              : kind == kEntityEdge ? topology->EdgeIndex(image)
                                                    : topology->VertexIndex(image);
            // An image that is not part of the new shape leaves `first` set, so the live object
            // still goes to the next image that is really there.
            if (index < 0)
                continue;
            const EntityKey from{kind, oldIndex}, to{kind, index};
            // Split and merged faces follow from this test. When a face with id 5 is split in two,
            // both parts get 5. When faces with ids 5 and 6 merge, the one with the lower old
            // index gives its id and the other id is lost; a face with id 0 does not block a later
            // one.
            if (kind == kEntityFace && faceIds[index] == 0)
                faceIds[index] = FaceId(oldIndex);
            // Attributes follow nearly the same rule: each image gets a copy, and on a merge the
            // first old entity that has attributes wins as a whole, without mixing the two sets.
            if (auto a = attributes_.find(from); a != attributes_.end() && !attributes.count(to))
                attributes[to] = a->second;
            // One object can stand for one entity, so after a split it follows the first image
            // found, and after a merge a slot already taken is left to its holder. The object that
            // loses is not rebound.
            if (const LiveObject* o = objects_.Find(from); first && o && !objects.Find(to)) {
                o->binding->Rebind(index, generation);
                objects.Set(to, *o);
            }
            first = false;
        }
    };
    // Old indices are walked in ascending order, which decides the winner in a merge. Loops and
    // coedges are not carried, so their live objects become detached with each replacement.
    for (int i = 0; i < static_cast<int>(Topology().Faces().size()); ++i)
        carry(kEntityFace, i, Topology().Faces()[i].face);
    for (int i = 0; i < static_cast<int>(Topology().Edges().size()); ++i)
        carry(kEntityEdge, i, Topology().Edges()[i].edge);
    for (int i = 0; i < static_cast<int>(Topology().Vertices().size()); ++i)
        carry(kEntityVertex, i, Topology().Vertices()[i]);
    // From here on the old state is overwritten, so nothing that reads Topology(), FaceId or
    // objects_ for the old shape may come after this line.
    generation_ = generation;
    shape_ = topology->Shape();
    topology_ = std::move(topology);
    box_.reset();
    {
        const std::lock_guard<std::mutex> lock(massMutex_);
        mass_.reset();
    }
    // The kept face and edge geometry is stored by index, and an index may name another entity in
    // the new topology.
    keptFaces_.clear();
    keptEdges_.clear();
    faceIds_ = std::move(faceIds);
    attributes_ = std::move(attributes);
    objects_ = std::move(objects);
}

// Takes the next shape without carrying anything: ids, entity attributes and live objects are
// dropped, and the body's own attributes stay. The topology is not built here but left to Settle,
// so several shapes in a row cost no topology for those nobody looks at.
void BodyObject::TakeUncarried(const TopoDS_Shape& next) {
    ++generation_;
    {
        // The topology kept is the last one made: faces the next shape shares with it take their
        // loops from it.
        const std::lock_guard<std::mutex> lock(topologyMutex_);
        shape_ = next;
        // Raised after shape_ and under the lock Settle takes, so a thread that finds the flag set
        // there also sees the shape that belongs to it.
        unsettled_.store(true, std::memory_order_release);
    }
    box_.reset();
    {
        const std::lock_guard<std::mutex> lock(massMutex_);
        mass_.reset();
    }
    keptFaces_.clear();
    keptEdges_.clear();
    faceIds_.clear();
    attributes_.clear();
    // The objects themselves are untouched. Raising the generation detached them, and emptying the
    // table keeps new requests from finding them under indices of the new shape.
    objects_ = LiveObjects();
}

// Builds the topology that TakeUncarried put off. It may be called from const queries on several
// threads; the lock lets one of them build while the others wait.
void BodyObject::Settle() const {
    const std::lock_guard<std::mutex> lock(topologyMutex_);
    // Tested under the lock, because another thread may have finished the work while this one
    // waited. Relaxed order is enough, as the mutex already orders the accesses.
    if (!unsettled_.load(std::memory_order_relaxed))
        return;
    // The new topology is complete before the assignment destroys the old one it was built from.
    topology_ = std::make_unique<BrepTopology>(shape_, *topology_);
    // Cleared last, so a reader that sees the flag down with acquire order also sees the finished
    // topology.
    unsettled_.store(false, std::memory_order_release);
}

// Makes a temporary body of one result shape and gives its faces the ids of the faces of this body
// they come from. Attributes and live objects stay here. Faces without an origin in this body,
// such as those cut by a tool, keep id 0. The body must still have its old topology, so Piece has
// to run before Replace.
BodyObject* BodyObject::Piece(const TopoDS_Shape& shape, const ShapeImages& images) const {
    BodyObject* piece = new BodyObject(shape, OwnerDocument(), ownerTitle_, L"", false);
    for (int f = 0; f < static_cast<int>(Topology().Faces().size()); ++f) {
        for (const TopoDS_Shape& image : images(Topology().Faces()[f].face)) {
            const int index = piece->Topology().FaceIndex(image);
            // Keeps the first non-zero id when several old faces merged into one; images that
            // belong to another piece have no index here and are passed over.
            if (index >= 0 && piece->FaceId(index) == 0)
                piece->SetFaceId(index, FaceId(f));
        }
    }
    return piece;
}

namespace {

/// The error code of a failed boolean, from the first alert OCCT raised.
LONG BooleanError(const BRepAlgoAPI_BooleanOperation& op) {
    // When several alerts are present the order of this table decides, since its entries are tried
    // from the top: a stopped operation reports kStopped even if the builder failed as a
    // consequence.
    const struct {
        Handle(Standard_Type) type;
        LONG code;
    } table[] = {
        {STANDARD_TYPE(BOPAlgo_AlertUserBreak), body_operation::kStopped},
        {STANDARD_TYPE(BOPAlgo_AlertTooFewArguments), body_operation::kTooFewArguments},
        {STANDARD_TYPE(BOPAlgo_AlertNullInputShapes), body_operation::kTooFewArguments},
        {STANDARD_TYPE(BOPAlgo_AlertBuilderFailed), body_operation::kBuilderFailed},
        {STANDARD_TYPE(BOPAlgo_AlertIntersectionFailed), body_operation::kIntersectionFailed},
        {STANDARD_TYPE(BOPAlgo_AlertSolidBuilderFailed), body_operation::kSolidBuilderFailed},
        {STANDARD_TYPE(BOPAlgo_AlertBOPNotAllowed), body_operation::kNotAllowed},
        {STANDARD_TYPE(BOPAlgo_AlertUnsupportedType), body_operation::kUnsupportedShape},
        {STANDARD_TYPE(BOPAlgo_AlertSelfInterferingShape), body_operation::kSelfInterfering},
    };
    // Warnings are tested as well as errors, so a cause that the kernel raised just as a warning
    // still gives its own code. An alert missing from the table ends in kOther.
    for (const auto& entry : table) {
        if (op.HasError(entry.type) || op.HasWarning(entry.type))
            return entry.code;
    }
    return body_operation::kOther;
}

} // namespace

namespace {

// The longest side a body's box may have for a boolean to be tried; 0 switches the test off.
double g_booleanExtentLimit = 0.0;

double BooleanExtentLimit() {
    return g_booleanExtentLimit;
}

// Gives the longest side of the shape's box, so 2 for a box of 2 by 0.5 by 1. The two false
// arguments leave the mesh and the shape's tolerances out of it, so the answer does not depend on
// whether the body was tessellated. A shape without extent answers 0 and so passes any limit.
double LargestExtent(const TopoDS_Shape& shape) {
    Bnd_Box box;
    BRepBndLib::AddOptimal(shape, box, false, false);
    if (box.IsVoid())
        return 0.0;
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    return std::max({x1 - x0, y1 - y0, z1 - z0});
}

bool HasSolid(const TopTools_ListOfShape& shapes) {
    for (const TopoDS_Shape& shape : shapes)
        if (TopExp_Explorer(shape, TopAbs_SOLID).More())
            return true;
    return false;
}

} // namespace

// Zero, a negative number or a NaN removes the limit, since none of them is greater than 0.
void SetBooleanExtentLimit(double metres) {
    g_booleanExtentLimit = metres > 0 ? metres : 0.0;
}

// Measures the seconds OCCT takes to build the intersection of two groups of bodies and throws the
// result away. It answers -1 when a body is not a BodyObject or the operation fails, so a negative
// value must not be taken as a time.
double TimeBooleanCommon(const std::vector<IBody2*>& first, const std::vector<IBody2*>& second) {
    TopTools_ListOfShape arguments, tools;
    // The pairs hold pointers, so the loop fills the two lists themselves and not copies.
    for (auto [bodies, shapes] : {std::pair{&first, &arguments}, std::pair{&second, &tools}})
        for (IBody2* body : *bodies) {
            auto* host = dynamic_cast<BodyObject*>(body);
            if (!host)
                return -1.0;
            shapes->Append(host->Shape());
        }
    try {
        // The clock covers setting the operands and the build; collecting the shapes before and
        // reading the outcome after stay outside it.
        const auto start = std::chrono::steady_clock::now();
        BRepAlgoAPI_Common common;
        common.SetArguments(arguments);
        common.SetTools(tools);
        common.Build();
        const auto end = std::chrono::steady_clock::now();
        if (!common.IsDone() || common.HasErrors())
            return -1.0;
        return std::chrono::duration<double>(end - start).count();
    } catch (const Standard_Failure&) {
        return -1.0;
    }
}

double TimeBooleanCommon(IBody2* first, IBody2* second) {
    return TimeBooleanCommon(std::vector<IBody2*>{first}, std::vector<IBody2*>{second});
}

// A sheet has no volume to take away, so subtracting sheets from a solid divides it along them. A
// failed split is still S_OK: the reason goes to `error` and the enumerator is empty.
HRESULT BodyObject::SplitBySheets(const TopTools_ListOfShape& arguments, const TopTools_ListOfShape& sheets,
                                  LONG* error, IEnumBodies** bodies) {
    BRepAlgoAPI_Splitter splitter;
    splitter.SetArguments(arguments);
    splitter.SetTools(sheets);
    // Has to live until Build returns, because the build reports through the range it hands out
    // and is stopped through it.
    BooleanProgress progress;
    splitter.Build(progress.Start());
    std::vector<IBody2*> pieces;
    if (!splitter.IsDone() || splitter.HasErrors()) {
        *error = StoppedByLimits(splitter) ? body_operation::kStopped : body_operation::kOther;
    } else {
        // The images are read from the splitter's history, so the pieces are made while it is
        // still in scope.
        const ShapeImages images = HistoryImages(splitter);
        for (TopExp_Explorer it(splitter.Shape(), TopAbs_SOLID); it.More(); it.Next())
            pieces.push_back(Piece(it.Current(), images));
        *error = pieces.empty() ? body_operation::kEmptyResult : body_operation::kOk;
    }
    *bodies = new EnumObject<IEnumBodies, IBody2>(std::move(pieces));
    return S_OK;
}

// Runs a boolean of this body with a set of tools and returns the solids as new temporary bodies,
// leaving this one unchanged. A malformed call gives a failing HRESULT; an operation that fails or
// comes out empty gives S_OK, a code in `error` and an empty enumerator.
HRESULT BodyObject::Operations(LONG code, VARIANT tools, LONG, LONG, LONG, double tolerance, LONG* error,
                               IEnumBodies** bodies) {
    if (!error || !bodies)
        return E_POINTER;
    return Log("Operations", Guarded([&]() -> HRESULT {
                   std::vector<IUnknown*> items;
                   if (!VariantToObjects(tools, &items))
                       return E_INVALIDARG;
                   TopTools_ListOfShape arguments, toolShapes;
                   arguments.Append(Shape());
                   for (IUnknown* item : items) {
                       // The items are taken as IDispatch pointers, from which the dynamic cast
                       // finds whether the object is a body of this implementation. A null or
                       // foreign item refuses the whole call.
                       auto* body = dynamic_cast<BodyObject*>(static_cast<IDispatch*>(item));
                       if (!body)
                           return E_INVALIDARG;
                       toolShapes.Append(body->Shape());
                   }
                   // Applies when the tools are all without solids and this body has one. A single
                   // solid among the tools sends the call on to the ordinary cut. As this comes
                   // before the extent test, the limit does not apply to a split by sheets.
                   if (code == kBooleanSubtract && !toolShapes.IsEmpty() && !HasSolid(toolShapes) &&
                       TopExp_Explorer(Shape(), TopAbs_SOLID).More())
                       return SplitBySheets(arguments, toolShapes, error, bodies);
                   // Refuses before the kernel starts: with a limit of 10, a body 12 long answers
                   // kBuilderFailed with no bodies. The extent is measured just when a limit is
                   // set, since the exact box costs time.
                   if (BooleanExtentLimit() > 0 && LargestExtent(Shape()) > BooleanExtentLimit()) {
                       *error = body_operation::kBuilderFailed;
                       *bodies = new EnumObject<IEnumBodies, IBody2>(std::vector<IBody2*>{});
                       return S_OK;
                   }
                   std::unique_ptr<BRepAlgoAPI_BooleanOperation> op;
                   switch (code) {
                   case kBooleanIntersect:
                       op = std::make_unique<BRepAlgoAPI_Common>();
                       break;
                   case kBooleanSubtract:
                       op = std::make_unique<BRepAlgoAPI_Cut>();
                       break;
                   case kBooleanUnite:
                       op = std::make_unique<BRepAlgoAPI_Fuse>();
                       break;
                   default:
                       return E_INVALIDARG;
                   }
                   op->SetArguments(arguments);
                   op->SetTools(toolShapes);
                   // Zero or a negative tolerance leaves the kernel's own setting in place.
                   if (tolerance > 0)
                       op->SetFuzzyValue(tolerance);
                   BooleanProgress progress;
                   op->Build(progress.Start());
                   std::vector<IBody2*> pieces;
                   if (!op->IsDone() || op->HasErrors()) {
                       *error = BooleanError(*op);
                   } else {
                       const ShapeImages images = HistoryImages(*op);
                       // Just solids count as a result, so an operation that leaves nothing but
                       // faces answers kEmptyResult.
                       for (TopExp_Explorer it(op->Shape(), TopAbs_SOLID); it.More(); it.Next())
                           pieces.push_back(Piece(it.Current(), images));
                       *error = pieces.empty() ? body_operation::kEmptyResult : body_operation::kOk;
                   }
                   *bodies = new EnumObject<IEnumBodies, IBody2>(std::move(pieces));
                   return S_OK;
               }));
}

namespace {

/// The box of each body of `side`, widened by the fuzzy value.
std::vector<Bnd_Box> BoxesOf(const std::vector<BodyObject*>& side, double fuzzy) {
    std::vector<Bnd_Box> boxes(side.size());
    for (size_t i = 0; i < side.size(); ++i) {
        // Enlarge raises the box's gap to at least the fuzzy value. As both sides are treated so,
        // boxes 0.002 apart still count as meeting at a fuzzy value of 0.001; a false meeting
        // costs time but does not change the result.
        BRepBndLib::Add(side[i]->Shape(), boxes[i]);
        boxes[i].Enlarge(fuzzy);
    }
    return boxes;
}

/// Which bodies of one side have a box that meets some box of the other side.
std::vector<bool> MeetingTheOtherSide(const std::vector<Bnd_Box>& side, const std::vector<Bnd_Box>& other) {
    std::vector<bool> meets(side.size(), false);
    for (size_t i = 0; i < side.size(); ++i)
        meets[i] =
            std::any_of(other.begin(), other.end(), [&](const Bnd_Box& box) { return !side[i].IsOut(box); });
    return meets;
}

} // namespace

// Computes first minus second, second minus first and the intersection in one pass, into pieces 0,
// 1 and 2 with a code for each. False means the method does not apply, because a side is empty or
// a body has no solid; errors and pieces are then untouched and the caller needs another way. True
// means the three codes are set, also after a failure.
bool BodyObject::VolumeOperations(const std::vector<BodyObject*>& first,
                                  const std::vector<BodyObject*>& second, double tolerance, LONG* errors,
                                  std::vector<IBody2*> (&pieces)[3]) {
    if (first.empty() || second.empty())
        return false;
    double extent = 0.0;
    for (const std::vector<BodyObject*>* side : {&first, &second})
        for (BodyObject* body : *side) {
            if (!TopExp_Explorer(body->Shape(), TopAbs_SOLID).More())
                return false;
            if (BooleanExtentLimit() > 0)
                extent = std::max(extent, LargestExtent(body->Shape()));
        }
    if (BooleanExtentLimit() > 0 && extent > BooleanExtentLimit()) {
        std::fill(errors, errors + 3, body_operation::kBuilderFailed);
        return true;
    }
    // A body whose box meets no body of the other side lies wholly outside that side: it is its own
    // difference as it stands, and the intersection needs neither it nor the time spent meeting it
    // with its own side's bodies.
    const double fuzzy = std::max(tolerance, 0.0);
    const std::vector<Bnd_Box> boxesFirst = BoxesOf(first, fuzzy), boxesSecond = BoxesOf(second, fuzzy);
    const std::vector<bool> meetsFirst = MeetingTheOtherSide(boxesFirst, boxesSecond);
    const std::vector<bool> meetsSecond = MeetingTheOtherSide(boxesSecond, boxesFirst);
    // Both sides go into one list, since the general fuse makes no difference between arguments
    // and tools. Which side a cell belongs to is worked out afterwards from its history.
    TopTools_ListOfShape arguments;
    for (auto [side, meets] : {std::pair{&first, &meetsFirst}, std::pair{&second, &meetsSecond}})
        for (size_t i = 0; i < side->size(); ++i)
            if ((*meets)[i])
                arguments.Append((*side)[i]->Shape());
    // Each body's cells, and every cell of a side: a cell of a first body lies in the second side
    // when any second body holds it, as in that body minus (or with) all second bodies. A body
    // left out of the intersection is one cell per solid, each face its own image.
    std::vector<TopTools_IndexedMapOfShape> ofEachFirst(first.size()), ofEachSecond(second.size());
    TopTools_IndexedMapOfShape ofFirst, ofSecond;
    // The intersection's history, while it lives; a body left out of it keeps its faces.
    std::optional<BOPAlgo_PaveFiller> filler;
    // Both objects are declared out here because the history is read until the last piece is made.
    // `filler` comes first and so is destroyed last, after the fuse that was built on it.
    std::optional<BRepAlgoAPI_BuilderAlgo> fuse;
    // When no boxes meet, the list is empty, no intersection is run, and every solid becomes a
    // difference piece as it stands.
    if (!arguments.IsEmpty()) {
        // The general fuse intersects and splits all bodies once, into cells each of which lies in
        // some of them; a cell several bodies were split into is one shape in the images of each.
        filler.emplace();
        filler->SetArguments(arguments);
        if (tolerance > 0)
            filler->SetFuzzyValue(tolerance);
        // The kernel would widen tolerances of the bodies' own edges and vertices where they meet:
        // it widens copies of them, so that no body changes and no caller needs copies.
        filler->SetNonDestructive(Standard_True);
        BooleanProgress progress;
        // The intersection takes most of the time; the split of the solids into cells the rest.
        Message_ProgressScope steps(progress.Start(), nullptr, 4);
        // Three of the four progress steps go to the intersection and the last to the build. An
        // error in either ends all three results with the same code, as they depend on the same
        // cells.
        filler->Perform(steps.Next(3));
        if (filler->HasErrors()) {
            std::fill(errors, errors + 3,
                      StoppedByLimits(*filler) ? body_operation::kStopped
                                               : body_operation::kIntersectionFailed);
            return true;
        }
        fuse.emplace(*filler);
        fuse->SetArguments(arguments);
        fuse->Build(steps.Next());
        if (!fuse->IsDone() || fuse->HasErrors()) {
            std::fill(errors, errors + 3,
                      StoppedByLimits(*fuse) ? body_operation::kStopped : body_operation::kBuilderFailed);
            return true;
        }
    }
    const ShapeImages kept = [](const TopoDS_Shape& face) { return std::vector<TopoDS_Shape>{face}; };
    // Without a fuse each face is its own image, so ids still reach the pieces.
    const ShapeImages images = fuse ? HistoryImages(*fuse) : kept;
    // Collects the cells of each body of a side in `own` and those of the whole side in `all`. The
    // maps drop duplicates and find a shape whatever its orientation, so a cell met through two
    // bodies counts as the same.
    auto sideCells = [&fuse](const std::vector<BodyObject*>& side, const std::vector<bool>& meets,
                             std::vector<TopTools_IndexedMapOfShape>& own, TopTools_IndexedMapOfShape& all) {
        for (size_t i = 0; i < side.size(); ++i) {
            for (TopExp_Explorer it(side[i]->Shape(), TopAbs_SOLID); it.More(); it.Next()) {
                // A body that meets the other side was put in `arguments`, so the fuse exists
                // whenever this dereferences it.
                const TopTools_ListOfShape* split = meets[i] ? &fuse->Modified(it.Current()) : nullptr;
                // An empty list has two meanings. If the solid was not deleted, the operation left
                // it unchanged and it is its own cell; if it was deleted, it contributes none.
                if (!split || (split->IsEmpty() && !fuse->IsDeleted(it.Current())))
                    own[i].Add(it.Current());
                if (split)
                    for (const TopoDS_Shape& cell : *split)
                        own[i].Add(cell);
            }
            // The index runs from 1 because OCCT's indexed maps do.
            for (int k = 1; k <= own[i].Extent(); ++k)
                all.Add(own[i](k));
        }
    };
    sideCells(first, meetsFirst, ofEachFirst, ofFirst);
    sideCells(second, meetsSecond, ofEachSecond, ofSecond);
    // A cell that the second side also holds belongs to the intersection, the others to the first
    // difference. For overlapping boxes A and B, A has the cells A−B and A∩B; ofSecond holds A∩B,
    // which goes to pieces[2], and A−B goes to pieces[0].
    for (size_t i = 0; i < first.size(); ++i)
        for (int k = 1; k <= ofEachFirst[i].Extent(); ++k)
            pieces[ofSecond.Contains(ofEachFirst[i](k)) ? 2 : 0].push_back(
                first[i]->Piece(ofEachFirst[i](k), meetsFirst[i] ? images : kept));
    // Shared cells are skipped because the loop above already placed them in the intersection, so
    // those pieces carry the face ids of the first side. In the example B adds B−A alone.
    for (size_t j = 0; j < second.size(); ++j)
        for (int k = 1; k <= ofEachSecond[j].Extent(); ++k)
            if (!ofFirst.Contains(ofEachSecond[j](k)))
                pieces[1].push_back(second[j]->Piece(ofEachSecond[j](k), meetsSecond[j] ? images : kept));
    for (int i = 0; i < 3; ++i)
        errors[i] = pieces[i].empty() ? body_operation::kEmptyResult : body_operation::kOk;
    return true;
}

namespace {

/// The bodies a boolean's result holds: its solids, or, when neither operand is a solid (two
/// sheets), its shells and the faces outside any shell, so that sheets overlap in a sheet.
std::vector<TopoDS_Shape> ResultPieces(const TopoDS_Shape& result, const TopoDS_Shape& body,
                                       const TopoDS_Shape& tool) {
    std::vector<TopoDS_Shape> pieces;
    for (TopExp_Explorer it(result, TopAbs_SOLID); it.More(); it.Next())
        pieces.push_back(it.Current());
    // With a solid among the operands an empty answer stands, and shells or faces left over from
    // it are not passed off as bodies.
    if (!pieces.empty() || TopExp_Explorer(body, TopAbs_SOLID).More() ||
        TopExp_Explorer(tool, TopAbs_SOLID).More())
        return pieces;
    for (TopExp_Explorer it(result, TopAbs_SHELL); it.More(); it.Next())
        pieces.push_back(it.Current());
    // The third argument skips faces inside shells, which the loop before has already delivered as
    // part of their shell.
    for (TopExp_Explorer it(result, TopAbs_FACE, TopAbs_SHELL); it.More(); it.Next())
        pieces.push_back(it.Current());
    return pieces;
}

} // namespace

// Runs a boolean with one tool and, unlike Operations, changes this body: it becomes the first
// piece, and the others are new temporary bodies. `count` gets the number of pieces even when
// `capacity` is smaller.
HRESULT BodyObject::IOperations(LONG code, IBody2* tool, LONG capacity, IBody2** results, LONG* count) {
    if (!count || (capacity > 0 && !results))
        return E_POINTER;
    auto* other = dynamic_cast<BodyObject*>(tool);
    // Rejects a foreign or null tool, and this body as its own tool, because Replace changes it
    // while the tool is expected to stay as it was.
    if (!other || other == this || capacity < 0)
        return E_INVALIDARG;
    return Log("IOperations", Guarded([&]() -> HRESULT {
                   BooleanProgress progress;
                   std::unique_ptr<BRepAlgoAPI_BooleanOperation> op;
                   switch (code) {
                   case kBooleanIntersect:
                       op = std::make_unique<BRepAlgoAPI_Common>(Shape(), other->Shape(), progress.Start());
                       break;
                   case kBooleanSubtract:
                       op = std::make_unique<BRepAlgoAPI_Cut>(Shape(), other->Shape(), progress.Start());
                       break;
                   case kBooleanUnite:
                       op = std::make_unique<BRepAlgoAPI_Fuse>(Shape(), other->Shape(), progress.Start());
                       break;
                   default:
                       return E_INVALIDARG;
                   }
                   if (!op->IsDone() || op->HasErrors())
                       return E_FAIL;
                   const std::vector<TopoDS_Shape> pieces =
                       ResultPieces(op->Shape(), Shape(), other->Shape());
                   *count = static_cast<LONG>(pieces.size());
                   if (pieces.empty())
                       return S_OK; // an empty result leaves this body as it was
                   // Faces the operation kept or modified carry their ids; faces it made answer 0.
                   const ShapeImages images = HistoryImages(*op);
                   std::vector<IBody2*> produced;
                   // The further pieces are made before Replace, since Piece reads the old faces
                   // and ids that Replace discards.
                   for (size_t i = 1; i < pieces.size(); ++i)
                       produced.push_back(Piece(pieces[i], images));
                   Replace(pieces[0], images);
                   // This body is handed out like a new piece, so it needs a reference of its own;
                   // the loop below then treats all entries alike.
                   produced.insert(produced.begin(), this);
                   AddRef();
                   // What does not fit is released here, as nobody else holds it. With 3 pieces
                   // and a capacity of 1, results[0] is this body, the other two are destroyed and
                   // `count` says 3.
                   for (size_t i = 0; i < produced.size(); ++i) {
                       if (static_cast<LONG>(i) < capacity)
                           results[i] = produced[i];
                       else
                           produced[i]->Release();
                   }
                   return S_OK;
               }));
}

// Merges adjoining edges on the same curve and, with `faces` set, adjoining faces on the same
// surface. Shapes in `keep` are exempt from merging and must be sub-shapes of the current shape.
void BodyObject::UnifySameDomain(bool faces, const std::vector<TopoDS_Shape>& keep) {
    ShapeUpgrade_UnifySameDomain unify(Shape(), Standard_True, faces ? Standard_True : Standard_False,
                                       Standard_True);
    for (const TopoDS_Shape& shape : keep)
        unify.KeepShape(shape);
    unify.Build();
    const Handle(BRepTools_History) history = unify.History();
    Replace(unify.Shape(), [&](const TopoDS_Shape& old) {
        std::vector<TopoDS_Shape> result;
        // An entity that was removed, or a missing history, answers no image, so Replace drops
        // what it carried.
        if (history.IsNull() || history->IsRemoved(old))
            return result;
        const TopTools_ListOfShape& modified = history->Modified(old);
        // The history lists changed shapes only, so an empty list for a shape that was not removed
        // means that it lives on as itself.
        if (modified.IsEmpty())
            result.push_back(old);
        for (const TopoDS_Shape& s : modified)
            result.push_back(s);
        return result;
    });
}

HRESULT BodyObject::RemoveRedundantTopology(VARIANT_BOOL* done) {
    if (!done)
        return E_POINTER;
    return Log("RemoveRedundantTopology", Guarded([&]() -> HRESULT {
                   UnifySameDomain(true, {});
                   *done = 1;
                   return S_OK;
               }));
}

namespace {

/// Points that pin a body's placement: its vertices, then a point inside each face, in map order.
std::vector<gp_Pnt> PlacementPoints(const TopoDS_Shape& shape) {
    // Two bodies can be compared point by point because the maps number sub-shapes in the order
    // the shape is walked, which is the same for a body and its structural copy. Vertices alone
    // may not be enough: a full cylinder has two, both on its seam, and they leave the rotation
    // open.
    std::vector<gp_Pnt> points;
    TopTools_IndexedMapOfShape vertices, faces;
    TopExp::MapShapes(shape, TopAbs_VERTEX, vertices);
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    for (int i = 1; i <= vertices.Extent(); ++i)
        points.push_back(BRep_Tool::Pnt(TopoDS::Vertex(vertices(i))));
    for (int i = 1; i <= faces.Extent(); ++i) {
        const TopoDS_Face& face = TopoDS::Face(faces(i));
        double u0, u1, v0, v1;
        BRepTools::UVBounds(face, u0, u1, v0, v1);
        // A fixed blend of the parameter bounds, so the same face gives the same spot in both
        // bodies: for u from 0 to 10 it is taken at 6.3.
        points.push_back(BRep_Tool::Surface(face)->Value(0.37 * u0 + 0.63 * u1, 0.41 * v0 + 0.59 * v1));
    }
    return points;
}

/// The rotation that best maps the centred points `a` onto `b` (Horn's quaternion method).
gp_Mat BestRotation(const std::vector<gp_XYZ>& a, const std::vector<gp_XYZ>& b) {
    // Sums the products of matching coordinates, s[i][j] = Σ a_i·b_j. Both lists must have the
    // same length and order and be centred on their means, or the translation would leak into the
    // rotation.
    double s[3][3] = {};
    for (size_t k = 0; k < a.size(); ++k) {
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                s[i][j] += a[k].Coord(i + 1) * b[k].Coord(j + 1);
        }
    }
    // The symmetric 4×4 matrix of the method: its eigenvector with the largest eigenvalue is the
    // quaternion of the best rotation, scalar part first.
    math_Matrix n(1, 4, 1, 4);
    n(1, 1) = s[0][0] + s[1][1] + s[2][2];
    n(1, 2) = n(2, 1) = s[1][2] - s[2][1];
    n(1, 3) = n(3, 1) = s[2][0] - s[0][2];
    n(1, 4) = n(4, 1) = s[0][1] - s[1][0];
    n(2, 2) = s[0][0] - s[1][1] - s[2][2];
    n(2, 3) = n(3, 2) = s[0][1] + s[1][0];
    n(2, 4) = n(4, 2) = s[2][0] + s[0][2];
    n(3, 3) = -s[0][0] + s[1][1] - s[2][2];
    n(3, 4) = n(4, 3) = s[1][2] + s[2][1];
    n(4, 4) = -s[0][0] - s[1][1] + s[2][2];
    math_Jacobi jacobi(n);
    // The eigenvalues are not taken to be sorted, so the largest is searched for.
    int best = 1;
    for (int i = 2; i <= 4; ++i) {
        if (jacobi.Value(i) > jacobi.Value(best))
            best = i;
    }
    math_Vector q(1, 4);
    jacobi.Vector(best, q);
    // gp_Quaternion takes x, y, z and then w, while the eigenvector has w in its first place.
    const gp_Quaternion rotation(q(2), q(3), q(4), q(1));
    return rotation.GetMatrix();
}

} // namespace

// Tells whether `other` is this body moved rigidly, and by which transform. It pairs the placement
// points of both, finds the best rotation between them and accepts it if each point lands on its
// partner. A body that is no copy is an ordinary answer: S_OK, isCopy 0 and a null transform.
HRESULT BodyObject::GetTransformTo(IBody2* other, IMathTransform** transform, VARIANT_BOOL* isCopy) {
    if (!transform || !isCopy)
        return E_POINTER;
    auto* target = dynamic_cast<BodyObject*>(other);
    if (!target)
        return E_INVALIDARG;
    return Log("GetTransformTo", Guarded([&]() -> HRESULT {
                   const std::vector<gp_Pnt> from = PlacementPoints(Shape()),
                                             to = PlacementPoints(target->Shape());
                   *transform = nullptr;
                   *isCopy = 0;
                   // Different counts rule a copy out before any fitting. They also guard the
                   // loops below, which index both lists by the size of the first.
                   if (from.empty() || from.size() != to.size() ||
                       Topology().Edges().size() != target->Topology().Edges().size())
                       return S_OK;
                   // With the centroids taken out, what remains between the two point sets is a
                   // pure rotation.
                   gp_XYZ ca(0, 0, 0), cb(0, 0, 0);
                   for (size_t i = 0; i < from.size(); ++i) {
                       ca += from[i].XYZ();
                       cb += to[i].XYZ();
                   }
                   ca /= static_cast<double>(from.size());
                   cb /= static_cast<double>(to.size());
                   std::vector<gp_XYZ> a, b;
                   double size = 0;
                   for (size_t i = 0; i < from.size(); ++i) {
                       a.push_back(from[i].XYZ() - ca);
                       b.push_back(to[i].XYZ() - cb);
                       size = std::max(size, a.back().Modulus());
                   }
                   const gp_Mat r = BestRotation(a, b);
                   // Scales with the farthest point's distance from the centroid but not below 1:
                   // a size of 0.2 gives 1e-9, a size of 50 gives 5e-8.
                   const double tolerance = 1e-9 * std::max(size, 1.0);
                   // The fit always yields some rotation, so this check makes the decision. A
                   // mirrored body fails here unless its points also match by a rotation, because
                   // a quaternion cannot express a reflection.
                   for (size_t i = 0; i < a.size(); ++i) {
                       if ((r * a[i] - b[i]).Modulus() > tolerance)
                           return S_OK;
                   }
                   // p' = R·(p − ca) + cb, in the row-vector record: M = Rᵀ, t = cb − R·ca.
                   const gp_XYZ t = cb - r * ca;
                   TransformData data{};
                   // Writes the transpose: data[1] is R(2,1), counted from 1. This gives the
                   // row-vector form that ISetXform reads.
                   for (int i = 0; i < 3; ++i) {
                       for (int j = 0; j < 3; ++j)
                           data[3 * i + j] = r.Value(j + 1, i + 1);
                   }
                   data[9] = t.X();
                   data[10] = t.Y();
                   data[11] = t.Z();
                   // The scale is 1, since a body of another size has already failed the distance
                   // check.
                   data[12] = 1;
                   *transform = new MathTransform(data);
                   *isCopy = 1;
                   return S_OK;
               }));
}

// Removes faces from a temporary body. All faces are checked before anything changes, so a
// foreign, detached or null one refuses the call and leaves the body as it was. On a solid the
// neighbouring faces are extended to close the gap; on a sheet the faces are just taken out.
HRESULT BodyObject::IDeleteFaces2(LONG count, IFace2** faces, LONG, LONG, VARIANT_BOOL* done) {
    if (!done || (count > 0 && !faces))
        return E_POINTER;
    if (count <= 0)
        return E_INVALIDARG;
    return Log("IDeleteFaces2", Guarded([&]() -> HRESULT {
                   TopTools_ListOfShape removed;
                   for (LONG i = 0; i < count; ++i) {
                       auto* face = dynamic_cast<FaceObject*>(faces[i]);
                       if (!face || face->Body() != this || !face->IsAttached())
                           return E_INVALIDARG;
                       removed.Append(face->Presented().face);
                   }
                   // A model body is refused by `done` with S_OK, after the arguments were found
                   // valid.
                   if (model_) {
                       *done = 0;
                       return S_OK;
                   }
                   // A sheet has no gap to heal: its other faces stay as they are.
                   if (!TopExp_Explorer(Shape(), TopAbs_SOLID).More()) {
                       BRepTools_ReShape reshape;
                       for (const TopoDS_Shape& face : removed)
                           reshape.Remove(face);
                       const TopoDS_Shape rest = reshape.Apply(Shape());
                       // Removing the last face would leave a body of nothing, so the edit is
                       // dropped and the old shape stays.
                       if (!TopExp_Explorer(rest, TopAbs_FACE).More()) {
                           *done = 0;
                           return S_OK;
                       }
                       Replace(rest, [&reshape](const TopoDS_Shape& old) {
                           std::vector<TopoDS_Shape> images;
                           // The reshaper answers the shape itself when it did not change, its
                           // replacement when it did, and null when it was removed, which becomes
                           // an empty list of images.
                           const TopoDS_Shape now = reshape.Value(old);
                           if (!now.IsNull())
                               images.push_back(now);
                           return images;
                       });
                       *done = 1;
                       return S_OK;
                   }
                   BRepAlgoAPI_Defeaturing defeaturing;
                   defeaturing.SetShape(Shape());
                   defeaturing.AddFacesToRemove(removed);
                   defeaturing.SetRunParallel(Standard_False);
                   defeaturing.Build();
                   // The removal fails when the neighbours cannot be extended to meet. The body
                   // has not been touched at this point, so reporting it is enough.
                   if (!defeaturing.IsDone() || defeaturing.HasErrors()) {
                       *done = 0;
                       return S_OK;
                   }
                   Replace(defeaturing.Shape(), HistoryImages(defeaturing));
                   *done = 1;
                   return S_OK;
               }));
}

// A blend is removed like other faces, its neighbours being extended to the edge it replaced.
// IDeleteFaces2 ignores the two numbers passed here.
HRESULT BodyObject::IDeleteBlends(LONG count, IFace2** faces, VARIANT_BOOL* done) {
    return IDeleteFaces2(count, faces, 0, 1, done);
}

HRESULT BodyObject::CreateOffsetSurface(ISurface* surface, double distance, ISurface** offset) {
    if (!offset)
        return E_POINTER;
    auto* object = dynamic_cast<SurfaceObject*>(surface);
    if (!object)
        return E_INVALIDARG;
    return Log("CreateOffsetSurface", Guarded([&]() -> HRESULT {
                   *offset = new SurfaceObject(new Geom_OffsetSurface(object->Surface(), distance));
                   return S_OK;
               }));
}

// Reports at most one fault: the check gives a yes or no for the whole body, so `count` is 1
// however many sub-shapes fail. A sound body gets 0 and an empty variant.
HRESULT BodyObject::CheckFaults(LONG* count, VARIANT* codes) {
    if (!count || !codes)
        return E_POINTER;
    return Log("CheckFaults", Guarded([&]() -> HRESULT {
                   constexpr LONG kBadResult = 19;
                   if (IsSound(Shape())) {
                       *count = 0;
                       VariantInit(codes);
                       return S_OK;
                   }
                   *count = 1;
                   LongsToVariant({kBadResult}, codes);
                   return S_OK;
               }));
}

// Sews copies of the first `count` faces of the list into a new temporary body, a solid when they
// close up and otherwise whatever the sewing gives. The faces may come from different bodies, and
// each passes its id on.
HRESULT BodyObject::ICreateBodyFromFaces(LONG count, VARIANT faces, IBody2** body) {
    if (!body)
        return E_POINTER;
    return Log("ICreateBodyFromFaces", Guarded([&]() -> HRESULT {
                   std::vector<IUnknown*> items;
                   if (!VariantToObjects(faces, &items) || count <= 0 ||
                       static_cast<size_t>(count) > items.size())
                       return E_INVALIDARG;
                   BRepBuilderAPI_Sewing sewing(1e-6);
                   // Keeps each face beside its copy, because the sewing knows the copies alone
                   // and the ids are found through the original.
                   std::vector<std::pair<const FaceObject*, TopoDS_Shape>> copies;
                   for (LONG i = 0; i < count; ++i) {
                       auto* face = dynamic_cast<FaceObject*>(static_cast<IDispatch*>(items[i]));
                       if (!face || !face->IsAttached())
                           return E_INVALIDARG;
                       // Sewing may change edges and tolerances, so it works on copies and the
                       // bodies that own the faces stay as they are.
                       const TopoDS_Shape copy =
                           BRepBuilderAPI_Copy(face->Presented().face, Standard_True, Standard_False).Shape();
                       copies.emplace_back(face, copy);
                       sewing.Add(copy);
                   }
                   sewing.Perform();
                   TopoDS_Shape result = sewing.SewedShape();
                   // A closed shell becomes a solid.
                   if (result.ShapeType() == TopAbs_SHELL && BRep_Tool::IsClosed(result)) {
                       BRepBuilderAPI_MakeSolid solid(TopoDS::Shell(result));
                       if (solid.IsDone()) {
                           // The shell's faces may point inwards; the fix orients it so that the
                           // solid encloses a finite volume.
                           ShapeFix_Solid fix;
                           fix.Init(solid.Solid());
                           fix.Perform();
                           result = fix.Solid();
                       }
                   }
                   BodyObject* made = new BodyObject(result, OwnerDocument(), ownerTitle_, L"", false);
                   for (const auto& [face, copy] : copies) {
                       // Sewing replaces faces whose edges it merged, so the copy must be followed
                       // to its result before its index can be looked up. A face that is not in
                       // the result is passed over.
                       const TopoDS_Shape sewn = sewing.IsModified(copy) ? sewing.Modified(copy) : copy;
                       const int index = made->Topology().FaceIndex(sewn);
                       if (index >= 0)
                           made->SetFaceId(index, face->Body()->FaceId(face->Index()));
                   }
                   *body = made;
                   return S_OK;
               }));
}

HRESULT BodyObject::Check(LONG* valid) {
    if (!valid)
        return E_POINTER;
    return Log("Check", Guarded([&]() -> HRESULT {
                   *valid = IsSound(Shape()) ? 1 : 0;
                   return S_OK;
               }));
}

// Tests from the highest dimension down, so the first hit names the body: a compound with a solid
// and a loose face is a solid, and a shell counts as a sheet through its faces.
HRESULT BodyObject::GetType(LONG* type) {
    if (!type)
        return E_POINTER;
    const TopoDS_Shape& shape = Shape();
    if (TopExp_Explorer(shape, TopAbs_SOLID).More())
        *type = kBodySolid;
    else if (TopExp_Explorer(shape, TopAbs_FACE).More())
        *type = kBodySheet;
    else if (TopExp_Explorer(shape, TopAbs_EDGE).More())
        *type = kBodyWire;
    else
        *type = kBodyGeneral;
    return S_OK;
}

// Prepares a tessellation of chosen faces, or of all of them when none are named.
HRESULT BodyObject::GetTessellation(VARIANT faces, ITessellation** tessellation) {
    if (!tessellation)
        return E_POINTER;
    return Log("GetTessellation", Guarded([&]() -> HRESULT {
                   std::vector<int> indices;
                   const VARTYPE type = V_VT(&faces);
                   // A script that omits an optional argument passes VT_ERROR, so it is treated
                   // like an empty value.
                   if (type == VT_EMPTY || type == VT_NULL || type == VT_ERROR) {
                       for (int i = 0; i < static_cast<int>(Topology().Faces().size()); ++i)
                           indices.push_back(i);
                   } else {
                       std::vector<IUnknown*> items;
                       if (!VariantToObjects(faces, &items))
                           return E_INVALIDARG;
                       for (IUnknown* item : items) {
                           auto* face = dynamic_cast<FaceObject*>(static_cast<IDispatch*>(item));
                           // What is passed on is the face's index, which has a meaning only in
                           // this body and its current topology; hence faces of other bodies and
                           // detached ones are refused.
                           if (!face || face->Body() != this || !face->IsAttached())
                               return E_INVALIDARG;
                           indices.push_back(face->Index());
                       }
                   }
                   *tessellation = new TessellationObject(this, std::move(indices));
                   return S_OK;
               }));
}

HRESULT BodyObject::CreatePlanarSurface(const double* point, const double* normal, ISurface** surface) {
    if (!point || !normal || !surface)
        return E_POINTER;
    return Log("CreatePlanarSurface", Guarded([&]() -> HRESULT {
                   // A null handle is how the factory reports input it cannot build from; the
                   // line, arc and spline below are handled alike.
                   const Handle(Geom_Surface) plane = MakePlane(point, normal);
                   if (plane.IsNull())
                       return E_INVALIDARG;
                   *surface = new SurfaceObject(plane);
                   return S_OK;
               }));
}

HRESULT BodyObject::CreateLine(const double* point, const double* direction, ICurve** line) {
    if (!point || !direction || !line)
        return E_POINTER;
    return Log("CreateLine", Guarded([&]() -> HRESULT {
                   const Handle(Geom_Curve) curve = MakeLine(point, direction);
                   if (curve.IsNull())
                       return E_INVALIDARG;
                   *line = new CurveObject(curve);
                   return S_OK;
               }));
}

HRESULT BodyObject::CreateArc(const double* centre, const double* axis, double radius, const double* start,
                              const double* end, ICurve** arc) {
    if (!centre || !axis || !start || !end || !arc)
        return E_POINTER;
    return Log("CreateArc", Guarded([&]() -> HRESULT {
                   // Receives the parameter of the end point from MakeArc. The curve object gets
                   // the range from 0 to it, so the arc starts at parameter 0.
                   double last = 0;
                   const Handle(Geom_Curve) circle = MakeArc(centre, axis, radius, start, end, &last);
                   if (circle.IsNull())
                       return E_INVALIDARG;
                   *arc = new CurveObject(circle, 0, last);
                   return S_OK;
               }));
}

HRESULT BodyObject::CreateSplineThroughPoints(LONG count, const double* points, ICurve** spline) {
    if (!points || !spline)
        return E_POINTER;
    return Log("CreateSplineThroughPoints", Guarded([&]() -> HRESULT {
                   const Handle(Geom_Curve) curve = MakeSplineThroughPoints(count, points);
                   if (curve.IsNull())
                       return E_INVALIDARG;
                   *spline = new CurveObject(curve);
                   return S_OK;
               }));
}

HRESULT BodyObject::CreateBsplineCurve(const double* header, const double* knots, const double* controls,
                                       ICurve** curve) {
    ComPtr<IModeler> modeler;
    // Attach takes over the reference the new object starts with, so the modeler is released when
    // the call returns.
    modeler.Attach(new ModelerObject());
    return modeler->CreateBsplineCurve(header, knots, controls, curve);
}

HRESULT BodyObject::GetStatus(LONG* status) {
    if (!status)
        return E_POINTER;
    *status = 0;
    return S_OK;
}

HRESULT BodyObject::IsLocked(VARIANT_BOOL* locked) {
    if (!locked)
        return E_POINTER;
    *locked = 0;
    return S_OK;
}

HRESULT BodyObject::get_IsGraphicsOnly(VARIANT_BOOL* graphicsOnly) {
    if (!graphicsOnly)
        return E_POINTER;
    *graphicsOnly = 0;
    return S_OK;
}

HRESULT BodyObject::get_Name(BSTR* name) {
    if (!name)
        return E_POINTER;
    *name = SysAllocString(name_.c_str());
    return S_OK;
}

// Answers -1, the COM value for true, while put_Marked takes any non-zero value as true.
HRESULT BodyObject::get_Marked(VARIANT_BOOL* marked) {
    if (!marked)
        return E_POINTER;
    *marked = marked_ ? -1 : 0;
    return S_OK;
}

HRESULT BodyObject::put_Marked(VARIANT_BOOL marked) {
    marked_ = marked != 0;
    return S_OK;
}

namespace {

/// The name of the active configuration of the body's document; empty without one.
std::wstring ActiveConfigurationOf(IDispatch* owner) {
    kv::ComPtr<IModelDoc2> document;
    kv::ComPtr<IConfiguration> configuration;
    // Each step is tried only if the one before succeeded, so a null owner, an object that is no
    // model document and a document without an active configuration all end in the same empty
    // answer.
    if (!owner ||
        FAILED(owner->QueryInterface(IID_IModelDoc2, reinterpret_cast<void**>(document.GetAddressOf()))) ||
        FAILED(document->GetActiveConfiguration(configuration.GetAddressOf())) || !configuration)
        return std::wstring();
    BSTR name = nullptr;
    std::wstring text;
    if (SUCCEEDED(configuration->get_Name(&name)) && name)
        text = name;
    // Reached whether or not the name was obtained; SysFreeString accepts null.
    SysFreeString(name);
    return text;
}

} // namespace

// Visibility is kept per configuration: a body hidden in one is shown again when another becomes
// active. A temporary body always answers visible.
HRESULT BodyObject::get_Visible(VARIANT_BOOL* visible) {
    if (!visible)
        return E_POINTER;
    *visible = model_ && hiddenIn_.count(ActiveConfigurationOf(OwnerDocument())) ? 0 : 1;
    return S_OK;
}

// Records or removes the active configuration's name in the set get_Visible reads. A temporary
// body is left alone and reports `done` as 0.
HRESULT BodyObject::HideBody(VARIANT_BOOL hide, VARIANT_BOOL* done) {
    if (done)
        *done = model_ ? 1 : 0;
    if (!model_)
        return S_OK;
    IDispatch* owner = OwnerDocument();
    const std::wstring configuration = ActiveConfigurationOf(owner);
    // insert and erase tell whether the set really changed, so hiding a body that is already
    // hidden does not call the hook a second time.
    const bool changed = hide ? hiddenIn_.insert(configuration).second : hiddenIn_.erase(configuration) > 0;
    if (changed && GetBodyVisibilityHook())
        GetBodyVisibilityHook()(owner);
    return S_OK;
}

HRESULT BodyObject::Display(IDispatch* partDocument, LONG colour, LONG option, VARIANT_BOOL* done) {
    // The tests run from left to right and the hook is called last, so it gets neither a null
    // document nor a body without a shape. The call answers S_OK even when nothing is shown;
    // `done` carries the outcome.
    const bool shown = partDocument && !Shape().IsNull() && GetBodyDisplayHook() &&
                       GetBodyDisplayHook()(partDocument, this, COLORREF(colour), true);
    if (done)
        *done = shown ? 1 : 0;
    return Log("Display", S_OK, colour, option);
}

HRESULT BodyObject::Hide(IDispatch* partDocument) {
    if (partDocument && GetBodyDisplayHook())
        GetBodyDisplayHook()(partDocument, this, 0, false);
    return Log("Hide", S_OK);
}

HRESULT BodyObject::PreparePartCopy(IDispatch* partDocument) {
    return Log("PreparePartCopy", partDocument ? S_OK : E_INVALIDARG);
}

/// The features of a model body, from its document; none for a temporary body.
static std::vector<kv::ComPtr<IDispatch>> FeaturesOfBody(IDispatch* owner, IBody2* body, bool model) {
    std::vector<kv::ComPtr<IDispatch>> features;
    if (!model || !owner || !GetBodyFeaturesHook())
        return features;
    for (IDispatch* feature : GetBodyFeaturesHook()(owner, body)) {
        // The hook hands over a reference with each feature. Attach takes it without adding
        // another, and the list releases it when it goes.
        kv::ComPtr<IDispatch> held;
        held.Attach(feature);
        features.push_back(held);
    }
    return features;
}

HRESULT BodyObject::GetFeatureCount(LONG* count) {
    if (!count)
        return E_POINTER;
    *count = static_cast<LONG>(FeaturesOfBody(OwnerDocument(), this, model_).size());
    return S_OK;
}

HRESULT BodyObject::GetFeatures(VARIANT* features) {
    if (!features)
        return E_POINTER;
    // Initialized before the list is fetched, so a body without features answers an empty variant.
    VariantInit(features);
    const auto list = FeaturesOfBody(OwnerDocument(), this, model_);
    if (list.empty())
        return S_OK;
    // These are borrowed pointers: `list` holds the references and must stay alive until the
    // variant is filled.
    std::vector<IDispatch*> items;
    for (const auto& feature : list)
        items.push_back(feature.Get());
    ObjectsToVariant(items, features);
    return S_OK;
}

// Divides this body's solids by a sheet into new temporary bodies and leaves both inputs
// unchanged. `count` gets the full number of solids even beyond `capacity`, so a call with
// capacity 0 asks for the number alone.
HRESULT BodyObject::SplitWithSheet(BodyObject* sheet, LONG capacity, LONG* count, IBody2** pieces) const {
    if (!count || (capacity > 0 && !pieces))
        return E_POINTER;
    if (!sheet || sheet == this || capacity < 0)
        return E_INVALIDARG;
    *count = 0;
    return Guarded([&]() -> HRESULT {
        TopTools_ListOfShape arguments, tools;
        arguments.Append(Shape());
        tools.Append(sheet->Shape());
        BRepAlgoAPI_Splitter splitter;
        splitter.SetArguments(arguments);
        splitter.SetTools(tools);
        splitter.Build();
        if (!splitter.IsDone() || splitter.HasErrors())
            return E_FAIL;
        std::vector<TopoDS_Shape> solids;
        for (TopExp_Explorer it(splitter.Shape(), TopAbs_SOLID); it.More(); it.Next())
            solids.push_back(it.Current());
        if (solids.empty())
            return E_FAIL; // a sheet or an empty body has nothing to split
        // Faces kept or cut from this body carry their ids; faces made from the sheet answer 0.
        const ShapeImages images = HistoryImages(splitter);
        *count = static_cast<LONG>(solids.size());
        // Pieces past the capacity are not created, so there is nothing to release: with 3 solids
        // and room for 2, two bodies are made and `count` is 3.
        for (size_t i = 0; i < solids.size() && static_cast<LONG>(i) < capacity; ++i)
            pieces[i] = Piece(solids[i], images);
        return S_OK;
    });
}

} // namespace kv::host

namespace kv::host {

// Gives the curves where the two bodies meet as a compound of edges, or a null shape when they do
// not meet. It throws when the section fails, so callers run it inside Guarded.
TopoDS_Shape BodyObject::IntersectionEdges(const BodyObject& other) const {
    // The last argument keeps the constructor from computing at once, so that the approximation
    // setting is in place before Build.
    BRepAlgoAPI_Section section(Shape(), other.Shape(), Standard_False);
    section.Approximation(Standard_True);
    section.Build();
    if (!section.IsDone())
        throw Standard_Failure("section failed");
    TopoDS_Compound edges;
    BRep_Builder builder;
    builder.MakeCompound(edges);
    bool any = false;
    for (TopExp_Explorer it(section.Shape(), TopAbs_EDGE); it.More(); it.Next()) {
        builder.Add(edges, it.Current());
        any = true;
    }
    // A null shape lets callers test for no intersection with IsNull; an empty compound would not
    // be null.
    return any ? TopoDS_Shape(edges) : TopoDS_Shape();
}

// Counts through BrepTopology, the same numbering IGetIntersectionEdges takes its edges from, so
// the count serves to size that call's array.
HRESULT BodyObject::IGetIntersectionEdgeCount(IBody2* tool, LONG* count) {
    if (!count)
        return E_POINTER;
    auto* other = dynamic_cast<BodyObject*>(tool);
    if (!other)
        return E_INVALIDARG;
    return Log("IGetIntersectionEdgeCount", Guarded([&]() -> HRESULT {
                   const TopoDS_Shape edges = IntersectionEdges(*other);
                   *count = edges.IsNull() ? 0 : LONG(BrepTopology(edges).Edges().size());
                   return S_OK;
               }));
}

// Writes two edges per pair, one for each body, so the array needs room for 2·pairs pointers: pair
// 0 goes to places 0 and 1, pair 1 to 2 and 3.
HRESULT BodyObject::IGetIntersectionEdges(IBody2* tool, LONG pairs, IEdge** edges) {
    if (pairs < 0 || (pairs > 0 && !edges))
        return E_POINTER;
    auto* other = dynamic_cast<BodyObject*>(tool);
    if (!other)
        return E_INVALIDARG;
    return Log("IGetIntersectionEdges", Guarded([&]() -> HRESULT {
                   const TopoDS_Shape section = IntersectionEdges(*other);
                   if (section.IsNull() || pairs == 0)
                       return S_OK;
                   // One wire body for each side; a structural copy keeps the edge order, so edge
                   // i of both lies along the same piece of curve.
                   kv::ComPtr<IBody2> mine, theirs;
                   auto* own = BodyObject::Create(BRepBuilderAPI_Copy(section).Shape(), OwnerDocument(),
                                                  ownerTitle_, L"", false);
                   mine.Attach(own);
                   auto* tools = BodyObject::Create(BRepBuilderAPI_Copy(section).Shape(),
                                                    other->OwnerDocument(), other->ownerTitle_, L"", false);
                   theirs.Attach(tools);
                   // With fewer edges than requested pairs the remaining places are left as the
                   // caller set them, as they all are when the bodies do not meet.
                   const int n = std::min<int>(pairs, int(own->Topology().Edges().size()));
                   for (int i = 0; i < n; ++i) {
                       edges[2 * i] = own->Edge(i);
                       edges[2 * i + 1] = tools->Edge(i);
                   }
                   return S_OK;
               }));
}

} // namespace kv::host
