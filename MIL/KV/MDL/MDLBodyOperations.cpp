// The body operations that change or build host geometry: booleans, face and blend deletion,
// bodies from faces, the split by a plane and the tessellation into facet records.
#include "MIL/KV/MDL/FRFACEREF.h"
#include "MIL/KV/MDL/MDLReport.h"
#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/MDL/MilAttributes.h"
#include "MIL/KV/MDL/MilHostConnection.h"
#include "MIL/MilBox.h"
#include "MIL/MilComList.h"
#include "host/api/ITessellation.h"
#include "platform/com/SafeArray.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

constexpr const char* kSource = "MIL/KV/MDL/MDLBodyOperations.cpp";

/// The bodies one IOperations call handed back, each reference released when the set goes.
struct Results {
    // The vector is sized once here and its data pointer goes to the host as the output array, so
    // capacity is the number of bodies the host has room to write. Slots start as null and those
    // the host leaves alone stay null.
    explicit Results(LONG capacity) : bodies(capacity, nullptr) {}
    Results(const Results&) = delete;
    Results& operator=(const Results&) = delete;
    /// The entries the host wrote: min(count, capacity).
    int Used() const { return std::max(0, std::min<int>(count, int(bodies.size()))); }

    std::vector<IBody2*> bodies;
    /// The host's references on bodies, held from the call on.
    std::vector<kv::ComPtr<IBody2>> held;
    // Written by the host and kept as it came, so it may differ from the number of usable slots.
    // With a capacity of 100, a count of 130 makes Used() give 100, and a count of -1 makes it
    // give 0.
    LONG count = 0;
};

/// body->IOperations(code, tool, capacity) into results; the call's answer.
HRESULT Operate(IBody2* body, LONG code, IBody2* tool, Results* results) {
    // The capacity passed is the vector's size, so it cannot drift from the array behind it.
    const HRESULT hr =
        body->IOperations(code, tool, LONG(results->bodies.size()), results->bodies.data(), &results->count);
    // The references are adopted before the caller looks at hr, so bodies written by a call that
    // then failed are released with the set as well.
    results->held = mdl_adopt_all(results->bodies);
    return hr;
}

bool Valid(IBody2* body) {
    return MDLBody(body).MILCheck().value;
}

/// Takes the results into list as Subtract and Intersect do: empties the list and reports failure
/// at the first result that fails the check. The host's references go with `results`; the
/// list keeps its own, so this body loses no reference whether or not it came back.
mil_bool_result TakeResults(const Results& results, mil_com_list* list, const mdl_failure& failure) {
    // With no results the loop does not run and the answer is true. Subtract and Intersect
    // therefore turn away a count of zero or less before they come here.
    mil_bool_result result{MIL_OK, false};
    for (int i = 0; i < results.Used(); ++i) {
        if (!Valid(results.bodies[i])) {
            // Bodies from earlier rounds may already be in the list when a later one fails, so it
            // is emptied whole. That also drops whatever the caller had in it before the call.
            if (list && list->GetCount() > 0)
                list->RemoveAll();
            return mdl_fail(result, failure, kSource, __LINE__);
        }
        if (list)
            list->AddUnique(results.bodies[i]);
    }
    result.value = true;
    return result;
}

/// The faces of body that carry the delete-faces marker, each once.
std::vector<IFace2*> MarkedFaces(const MDLBody& body, mil_com_list* keep) {
    // This list lasts only for the scan. The marked faces move to keep, which belongs to the
    // caller and must live as long as the raw pointers in the returned vector are used.
    mil_com_list faces;
    body.GetAllFaces(&faces);
    for (int i = 0; i < faces.GetCount(); ++i) {
        auto* face = static_cast<IFace2*>(faces.GetAt(i));
        if (mil_face_has_delfas(MDLFace(face)))
            keep->AddUnique(face);
    }
    std::vector<IFace2*> marked;
    for (int i = 0; i < keep->GetCount(); ++i)
        marked.push_back(static_cast<IFace2*>(keep->GetAt(i)));
    return marked;
}

/// The deletion both DeleteFaces and DeleteBlends make: on a copy first, then on this body.
template <class Delete>
mil_bool_result DeleteMarked(const MDLBody& body, const mil_com_list& faces, const mdl_failure& failure,
                             Delete remove) {
    // The host deletes by face pointer, and the faces of a copy have other pointers than those of
    // this body. The marker bridges the two: it is set on the given faces, travels with the copy,
    // and is then looked up on both bodies. A deletion that fails on the copy returns before this
    // body's own deletion is tried.
    mil_bool_result result{MIL_OK, false};
    if (!body.Get())
        return MDL_NULL(result);
    if (faces.GetCount() > 0) {
        // The marker's definition is made through the entity of the first face. An empty list
        // skips this step and depends on a definition that exists already.
        MDLFace first(static_cast<IFace2*>(const_cast<mil_com_list&>(faces).GetAt(0)));
        if (first.Get())
            mil_define_delfas(first.GetEntity().value);
    }
    // Without the definition no face can carry the marker, so the operation ends before anything
    // is marked.
    if (!mil_delfas_attrib_def())
        return mdl_fail(result, failure, kSource, __LINE__);
    for (int i = 0; i < faces.GetCount(); ++i)
        mil_face_set_delfas(MDLFace(static_cast<IFace2*>(const_cast<mil_com_list&>(faces).GetAt(i))));
    mil_com_list ownList;
    // Collected while the markers are still set, since they are cleared two steps further on. The
    // vector holds faces found on this body, so a listed face that belongs to another body does
    // not get into it.
    std::vector<IFace2*> own = MarkedFaces(body, &ownList);
    // The copy has to be taken between setting and clearing the markers. Taken earlier or later,
    // it would have no marked faces to find.
    mil_body_result copy = body.Copy();
    // Clearing comes before the copy is checked, so the markers are gone from this body on the
    // failure paths below too.
    mil_body_clear_delfas(body);
    if (copy.status != MIL_OK || !copy.value.Get())
        return mdl_fail(result, failure, kSource, __LINE__);
    mil_com_list copyList;
    std::vector<IFace2*> copied = MarkedFaces(copy.value, &copyList);
    VARIANT_BOOL done = 0;
    // Both signs of success are needed: the call must return S_OK and the host must also set done.
    // The flag is reset before the second call so that the answer from the copy cannot pass for
    // the answer from this body.
    if (remove(copy.value.Get(), copied, &done) != S_OK || done == 0)
        return mdl_fail(result, failure, kSource, __LINE__);
    done = 0;
    if (remove(body.Get(), own, &done) != S_OK || done == 0)
        return mdl_fail(result, failure, kSource, __LINE__);
    result.value = true;
    return result;
}

/// The LONG elements of a VT_I4 array; empty for anything else.
std::vector<LONG> Longs(VARIANT* value) {
    // The variant is used up: it is cleared on the way out whatever its type, which frees the
    // array, so callers neither clear it nor read it again. Elements are read from index 0.
    std::vector<LONG> items;
    if (V_VT(value) == (VT_ARRAY | VT_I4))
        for (LONG i = 0; i < LONG(kv::com::SafeArrayCount(V_ARRAY(value))); ++i) {
            LONG item = 0;
            SafeArrayGetElement(V_ARRAY(value), &i, &item);
            items.push_back(item);
        }
    VariantClear(value);
    return items;
}

// Leaves point untouched on failure, which lets the caller choose the fallback by setting it
// beforehand. The variant is cleared on both ways out.
bool Point(ITessellation* tessellation, LONG vertex, mil_vector* point) {
    VARIANT value;
    VariantInit(&value);
    if (tessellation->GetVertexPoint(vertex, &value) != S_OK || V_VT(&value) != (VT_ARRAY | VT_R8) ||
        kv::com::SafeArrayCount(V_ARRAY(&value)) < 3) {
        VariantClear(&value);
        return false;
    }
    double xyz[3];
    for (LONG i = 0; i < 3; ++i)
        SafeArrayGetElement(V_ARRAY(&value), &i, &xyz[i]);
    VariantClear(&value);
    *point = {xyz[0], xyz[1], xyz[2]};
    return true;
}

/// The facet with its three corner records (shared per face through corners) and its normal.
} // namespace

MILTessFacet* mil_tess_facet_from_host(ITessellation* tessellation, IFace2* face, LONG id,
                                       std::map<LONG, FRTessVertex*>* corners) {
    // The facet is allocated here and handed to the caller. Its corners come from its first three
    // fins, the first vertex of each fin being one corner: fins with the vertices (5,6), (6,7) and
    // (7,5) give the corners 5, 6 and 7.
    auto* facet = new MILTessFacet(face);
    facet->SetId(int(id));
    VARIANT fins;
    VariantInit(&fins);
    tessellation->GetFins(id, &fins);
    std::vector<LONG> finIds = Longs(&fins);
    FRTessVertex* records[3] = {nullptr, nullptr, nullptr};
    for (std::size_t k = 0; k < 3 && k < finIds.size(); ++k) {
        VARIANT ends;
        VariantInit(&ends);
        tessellation->GetFinVertices(finIds[k], &ends);
        std::vector<LONG> vertex = Longs(&ends);
        // A fin without vertices leaves its corner null, and a facet with a null corner gets no
        // normal below.
        if (vertex.empty())
            continue;
        // A vertex met before gives back its existing record, so neighbouring facets filled
        // through the same map point at one shared record instead of equal copies.
        auto found = corners->find(vertex[0]);
        if (found == corners->end()) {
            mil_vector point = {0, 0, 0};
            Point(tessellation, vertex[0], &point);
            FRTessVertex* record = FRTessVertex::Create(&point);
            record->SetIndex(int(vertex[0]));
            found = corners->emplace(vertex[0], record).first;
        }
        records[k] = found->second;
    }
    facet->SetVertices(records);
    // The normal follows the order of the corners. For (0,0,0), (1,0,0), (0,1,0) the sides are u =
    // (1,0,0) and v = (-1,1,0), and their cross product is (0,0,1). Swapping two corners would
    // turn it round.
    if (records[0] && records[1] && records[2]) {
        mil_vector u, v, cross, n;
        mil_vector_subtract(&u, &records[1]->GetPosition(), &records[0]->GetPosition());
        mil_vector_subtract(&v, &records[2]->GetPosition(), &records[1]->GetPosition());
        mil_vector_cross(&cross, &u, &v);
        mil_vector_normalise_pos(&cross, &n);
        facet->SetNormal(&n);
    }
    return facet;
}

// Has to run before Tessellate, since the settings steer that call. The tolerance a serves the
// curves and b the surfaces. The chord angle is derived from a: 0.5 gives 0.083.
void mil_tess_configure(ITessellation* tessellation, double a, double b) {
    tessellation->put_CurveChordTolerance(a);
    tessellation->put_CurveChordAngle(0.166 * a);
    tessellation->put_SurfaceTolerance(b);
    tessellation->put_SurfaceAngle(b);
    // These four maps feed the later queries in turn: face to facets, facet to fins, fin to
    // vertices, and vertex to point. The value -1 is VARIANT_TRUE.
    tessellation->put_NeedFaceFacetMap(-1);
    tessellation->put_NeedFacetFinMap(-1);
    tessellation->put_NeedFinVertexMap(-1);
    tessellation->put_NeedVertexPoints(-1);
}

// Gives an empty vector when the host answers with anything but an array of LONG, so a caller's
// loop over the ids simply does nothing.
std::vector<LONG> mil_tess_face_facet_ids(ITessellation* tessellation, IFace2* face) {
    VARIANT ids;
    VariantInit(&ids);
    tessellation->GetFacets(face, &ids);
    return Longs(&ids);
}

mil_body_result MDLBody::Unite(const MDLBody& other) const {
    mil_body_result result{MIL_OK, {}};
    if (!Get() || !other.Get())
        return MDL_NULL(result);
    // The union is rehearsed on copies of both bodies, because the host changes the bodies it
    // works on. This body and other are touched only after the rehearsal gave one valid body.
    mil_body_result mine = Copy();
    mil_body_result theirs = other.Copy();
    if (!mine.value.Get() || !theirs.value.Get())
        return MDL_FAIL(result, "IBody::IOperations");
    {
        // The inner scope releases the trial's results before the real operation starts.
        Results trial(100);
        HRESULT hr = Operate(mine.value.Get(), kv::host::kBooleanUnite, theirs.value.Get(), &trial);
        // Three things must hold: the call succeeds, the changed first body passes the check, and
        // there is exactly one result. A union that leaves two separate pieces has a count of 2
        // and is refused.
        if (hr != S_OK || !Valid(mine.value.Get()) || trial.count != 1)
            return MDL_FAIL(result, "IBody::IOperations");
    }
    Results real(100);
    HRESULT hr = Operate(Get(), kv::host::kBooleanUnite, other.Get(), &real);
    if (hr != S_OK || !MILCheck().value || real.count != 1)
        return MDL_FAIL(result, "IBody::IOperations");
    // The union is made in this body, so the result wraps the same host body and not a new one.
    result.value = Get();
    return result;
}

mil_bool_result MDLBody::Subtract(const MDLBody& tool, mil_com_list* list) const {
    mil_bool_result result{MIL_OK, false};
    if (!Get() || !tool.Get())
        return MDL_NULL(result);
    // There is no rehearsal here, unlike in Unite and Intersect: the host works on this body and
    // on tool directly. A caller who needs either of them afterwards passes copies, as
    // SplitByPlane does.
    Results results(250);
    // A refused call and an empty result both come back as status MIL_OK with value false, and
    // list is left as it was.
    if (Operate(Get(), kv::host::kBooleanSubtract, tool.Get(), &results) != S_OK || results.count <= 0)
        return result;
    return TakeResults(results, list, MDL_CALL("IBody::IOperations"));
}

mil_bool_result MDLBody::Intersect(const MDLBody& other, mil_com_list* list) const {
    mil_bool_result result{MIL_OK, false};
    if (!Get() || !other.Get())
        return MDL_NULL(result);
    {
        // Rehearsal on copies, released at the end of this block. If a copy is missing or the
        // trial yields nothing, the answer is a plain false with no failure reported. A trial body
        // that fails the check is reported as a failure. In all these cases the two real bodies
        // have not been operated on.
        mil_body_result mine = Copy();
        mil_body_result theirs = other.Copy();
        if (!mine.value.Get() || !theirs.value.Get())
            return result;
        Results trial(100);
        if (Operate(mine.value.Get(), kv::host::kBooleanIntersect, theirs.value.Get(), &trial) != S_OK ||
            trial.count <= 0)
            return result;
        for (int i = 0; i < trial.Used(); ++i)
            if (!Valid(trial.bodies[i]))
                return MDL_FAIL(result, "IBody::IOperations");
    }
    Results results(100);
    if (Operate(Get(), kv::host::kBooleanIntersect, other.Get(), &results) != S_OK || results.count <= 0)
        return result;
    return TakeResults(results, list, MDL_CALL("IBody::IOperations"));
}

mil_bool_result MDLBody::DeleteFaces(const mil_com_list& faces, unsigned char option) const {
    // The lambda runs twice, first on the copy and then on this body, so the same option applies
    // to the rehearsal and to the real deletion.
    return DeleteMarked(*this, faces, MDL_CALL("IBody::IDeleteFaces2"),
                        [option](IBody2* body, std::vector<IFace2*>& list, VARIANT_BOOL* done) {
                            return body->IDeleteFaces2(LONG(list.size()), list.data(), option, 1, done);
                        });
}

mil_bool_result MDLBody::DeleteBlends(const mil_com_list& faces) const {
    return DeleteMarked(*this, faces, MDL_CALL("IBody::IDeleteBlends"),
                        [](IBody2* body, std::vector<IFace2*>& list, VARIANT_BOOL* done) {
                            return body->IDeleteBlends(LONG(list.size()), list.data(), done);
                        });
}

mil_body_result MDLBody::CreateBodyFromFaces(const mil_com_list& faces) const {
    mil_body_result result{MIL_OK, {}};
    mil_com_list& list = const_cast<mil_com_list&>(faces);
    std::vector<IDispatch*> pointers;
    for (int i = 0; i < list.GetCount(); ++i)
        pointers.push_back(static_cast<IFace2*>(list.GetAt(i)));
    // The packed array is owned here and must be destroyed on both paths, the early return for a
    // missing owner included.
    VARIANT packed = mil_pack_dispatch_array(pointers.data(), int(pointers.size()));
    // The host call is made on the body that owns the first face, not on the body this method was
    // called on. An empty list gives a null face and so no owner, and the result is then MIL_OK
    // with a null body.
    MDLFace first(list.GetCount() > 0 ? static_cast<IFace2*>(list.GetAt(0)) : nullptr);
    mil_body_result owner = first.GetBody();
    if (!owner.value.Get()) {
        mil_destroy_safearray(&packed);
        return result;
    }
    IBody2* made = nullptr;
    HRESULT hr = owner.value->ICreateBodyFromFaces(LONG(pointers.size()), packed, &made);
    mil_destroy_safearray(&packed);
    MDLBody body;
    // Ownership is taken before hr is looked at, so a body that came with a failing code, or that
    // fails the check, is released on return.
    mdl_take(body, made);
    if (hr != S_OK || !body.Get() || !body.MILCheck().value)
        return MDL_FAIL(result, "IBody::ICreateBodyFromFaces");
    result.value = body;
    return result;
}

mil_bool_result MDLBody::SplitByPlane(const mil_vector& p, const mil_vector& n, mil_com_list* a,
                                      mil_com_list* b) const {
    mil_bool_result result{MIL_OK, false};
    // Widening the box to include p is what makes the cutter large enough: with p inside the box,
    // no point of the body lies further from p than the diagonal d.
    mil_box_result box = GetBox();
    mil_box point;
    mil_box_from_point(&point, &p);
    mil_box_hull_assign(&box.value, &point);
    mil_vector low, high;
    mil_box_low_corner(&box.value, &low);
    mil_box_high_corner(&box.value, &high);
    const double d = std::sqrt((high.x - low.x) * (high.x - low.x) + (high.y - low.y) * (high.y - low.y) +
                               (high.z - low.z) * (high.z - low.z));
    IModeler* modeler = mil_process_modeler();
    if (!modeler)
        return result;
    // Base point p, axis n, then radius and height, both a tenth more than d. A box of 3 by 4 by
    // 12 that holds p has d = 13, which gives 14.3. The cylinder thus covers the whole part of the
    // body on the side n points to, and its base acts as the cutting plane.
    const double data[8] = {p.x, p.y, p.z, n.x, n.y, n.z, 1.1 * d, 1.1 * d};
    IBody2* made = nullptr;
    modeler->CreateCylinderBody(data, &made);
    MDLBody cylinder;
    mdl_take(cylinder, made);
    if (!cylinder.Get())
        return result;
    // Each boolean gets its own tool and its own copy of this body, since the operations work on
    // their operands directly. This body itself stays whole.
    mil_body_result cutter = cylinder.Copy();
    mil_body_result first = Copy();
    mil_body_result second = Copy();
    if (!cutter.value.Get() || !first.value.Get() || !second.value.Get())
        return result;
    // What remains outside the cylinder, behind the plane, goes to b. What lies inside it, on the
    // side of n, goes to a. The answers of the two calls are not passed on, so callers learn from
    // the lists which side has bodies.
    first.value.Subtract(cylinder, b);
    second.value.Intersect(cutter.value, a);
    result.value = true;
    return result;
}

mil_bool_result MDLBody::Tessellate(double a, double b, FRBODYREF* body) const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    IBody2* second = nullptr;
    // QueryInterface returns a counted reference, which mdl_take hands to host, so it is released
    // on every later return.
    if (Get()->QueryInterface(IID_IBody2, reinterpret_cast<void**>(&second)) != S_OK || !second)
        return MDL_NULL(result);
    MDLBody host;
    mdl_take(host, second);
    VARIANT all;
    VariantInit(&all);
    kv::ComPtr<ITessellation> tessellation;
    host->GetTessellation(all, &tessellation);
    if (!tessellation)
        return result;
    mil_tess_configure(tessellation.Get(), a, b);
    VARIANT_BOOL done = 0;
    if (tessellation->Tessellate(&done) != S_OK)
        return result;

    // The list holds plain pointers, so each early return after this point has to call discard
    // first or the references gathered so far would leak.
    mil_list references;
    auto discard = [&references] {
        for (int i = 0; i < references.GetCount(); ++i)
            delete static_cast<FRFACEREF*>(references.GetAt(i));
    };
    IFace2* face = nullptr;
    host->IGetFirstFace(&face);
    MDLFace current;
    mdl_take(current, face);
    while (current.Get()) {
        // A face without facets gets no reference, so the list can be shorter than the body's
        // number of faces.
        LONG k = 0;
        tessellation->GetFacetCount(current.Get(), &k);
        if (k > 0) {
            std::vector<LONG> facets = mil_tess_face_facet_ids(tessellation.Get(), current.Get());
            kv::ComPtr<IFace2> asked;
            if (current->QueryInterface(IID_IFace2, reinterpret_cast<void**>(&asked)) != S_OK || !asked) {
                discard();
                return MDL_NULL(result);
            }
            auto* reference = new FRFACEREF(asked.Get()); // the list below owns it
            // A new map for each face: facets of one face share corner records, while two faces
            // that meet at an edge have separate records for the same vertex.
            std::map<LONG, FRTessVertex*> corners;
            for (LONG id : facets)
                reference->AddFacet(mil_tess_facet_from_host(tessellation.Get(), asked.Get(), id, &corners));
            references.Add(reference);
        }
        IFace2* next = nullptr;
        current->IGetNextFace(&next);
        // The next face is fetched through current before current is replaced, because the
        // replacement lets go of the old face.
        mdl_take(current, next);
    }
    // With a body given, the references pass to it and are not deleted here. Without one the
    // tessellation still runs in full, the references are deleted, and the answer is true.
    if (body)
        body->SetFaces(references);
    else
        discard();
    result.value = true;
    return result;
}
