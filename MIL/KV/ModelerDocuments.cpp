// MIL_MODELER's constructions through host documents: bodies swept from scratch sketches, a body
// saved as a part of its own, ellipses by way of a sketch, edges drawn into sketches, face
// tessellations and the largest tolerance the host reports on an entity.
#include "MIL/KV/modeler.h"

#include "MIL/KV/MDL/MDLReport.h"
#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/MDL/MilHostConnection.h"
#include "MIL/MilComList.h"
#include "host/api/DocumentCodes.h"
#include "host/api/ICurve.h"
#include "host/api/IDocExtension.h"
#include "host/api/IEntityCollection.h"
#include "host/api/IFeature.h"
#include "host/api/IMathUtility.h"
#include "host/api/IPartDoc.h"
#include "host/api/ISelectionManager.h"
#include "host/api/ISketch.h"
#include "host/api/ISketchManager.h"
#include "host/api/ISketchSegment.h"
#include "host/api/ITessellation.h"
#include "host/api/PreferenceIds.h"
#include "platform/com/ArrayVariant.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComError.h"
#include "platform/com/SafeArray.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr char kSource[] = "MIL/KV/ModelerDocuments.cpp";

// Points of a spline drawn for an edge that is no line or circle.
constexpr int kSplinePoints = 21;
// Points closer than this per coordinate are one point.
constexpr double kZeroTolerance = 1e-8;
// Host selection type codes of the tolerance query.
using kv::host::selection_type::kEdgeType;
using kv::host::selection_type::kFaceType;
using kv::host::selection_type::kSolidBodyType;
using kv::host::selection_type::kVertexType;

// The scratch state of the sketch-to-body construction.
struct Scratch {
    // Made by the first CreateProfileSketch and closed by CreateBodyFromSketches; a non-null
    // pointer means that a construction is under way.
    kv::ComPtr<IModelDoc2> document;
    // One slot per profile, addressed by the caller's index. Slots may stay null and are skipped
    // when the sketches are selected.
    std::vector<kv::ComPtr<ISketch>> profiles;
    kv::ComPtr<ISketch> guide;
};

// One state for the whole process, shared by three calls that must come in order:
// CreateProfileSketch for each profile, CreateGuideSketch if a guide is wanted, then
// CreateBodyFromSketches, which empties it. There is no lock and no owner, so two constructions
// must not be interleaved.
Scratch& scratch() {
    static Scratch state;
    return state;
}

template <class T> kv::ComPtr<T> Query(IUnknown* object, REFIID iid) {
    // The ComPtr receives the reference QueryInterface adds, so callers release nothing. T and iid
    // are not checked against each other: the caller has to pass an iid whose interface can be
    // used as T.
    kv::ComPtr<T> answer;
    if (!object || object->QueryInterface(iid, reinterpret_cast<void**>(&answer)) != S_OK)
        return {};
    return answer;
}

// The document's active sketch as the sketch interface; null when none.
kv::ComPtr<ISketch> ActiveSketch(IModelDoc2* document) {
    kv::ComPtr<IDispatch> object;
    if (document->GetActiveSketch(0, &object) != S_OK || !object)
        return {};
    return Query<ISketch>(object.Get(), IID_ISketch);
}

// points holds three doubles per point, 3 * count in all. Success needs both S_OK and a segment;
// the segment itself is dropped at once, as only its existence matters here.
bool Spline(IModelDoc2* document, int count, const double* points) {
    kv::ComPtr<ISketchSegment> segment;
    const HRESULT hr = document->CreateSpline(count, points, &segment);
    return hr == S_OK && segment;
}

// The edge's tolerance when the host counts it (flag 1), else 0.
double EdgeTolerance(const MDLEdge& edge) {
    double tolerance = 0.0;
    VARIANT_BOOL counted = 0;
    if (edge == nullptr || edge->GetTolerance(&tolerance, &counted) != S_OK || counted != 1)
        return 0.0;
    return tolerance;
}

// The vertex's tolerance when the host counts it (flag true), else 0.
double VertexTolerance(const MDLVertex& vertex) {
    double tolerance = 0.0;
    VARIANT_BOOL counted = 0;
    if (vertex == nullptr || vertex->GetTolerance(&tolerance, &counted) != S_OK || counted != -1)
        return 0.0;
    return tolerance;
}

// The sense the edge's arc turns in about +z from its start (1 counter-clockwise, -1 clockwise):
// the turn from the start to the edge's middle about the centre, which is less than half a turn.
// GetArcDirection tells the side of the chord the middle lies on, which gives the opposite sense
// for an arc shorter than half a circle and the same for a longer one.
SHORT ArcTurn(const MDLEdge& edge, const mil_vector& centre, const mil_vector& start, double t0, double t1) {
    // Example with the centre at the origin and the start at (1, 0, 0): a middle at (0, 1, 0)
    // gives cross.z = 1 and the answer 1, a middle at (0, -1, 0) gives -1. Only z is looked at, so
    // the answer describes the arc as seen along the z axis.
    mil_vector middle{}, from, to, cross;
    edge.GetParamInfo(t0 + (t1 - t0) / 2.0, &middle, nullptr);
    mil_vector_subtract(&from, &start, &centre);
    mil_vector_subtract(&to, &middle, &centre);
    mil_vector_cross(&cross, &from, &to);
    return cross.z >= 0.0 ? 1 : -1;
}

} // namespace

// ---- sketches to a body ----

bool MIL_MODELER::CreateProfileSketch(int profile_count, const mil_com_list& curves, const double* points,
                                      int index) {
    IKelvane* host = mil_host_app();
    if (!host)
        return false;
    Scratch& state = scratch();
    // Only the first profile creates the document; later profiles and the guide are drawn into the
    // same one, so that all of them can be selected together at the end.
    if (state.document == nullptr) {
        {
            _bstr_t path;
            host->GetDocumentTemplate(kv::host::doc_type::kPart, _bstr_t(L"").GetBSTR(), 0, 0.0, 0.0,
                                      path.GetAddress());
            host->NewDocument(path.GetBSTR(), 12, 0.0, 0.0, &state.document);
        }
        if (state.document == nullptr)
            return false;
    }
    IModelDoc2* document = state.document.Get();
    VARIANT_BOOL done = 0;
    document->SetSketchSettingA(0, &done);
    // Tested after the document was made, so a refused index still leaves a scratch document,
    // which CreateBodyFromSketches closes.
    if (index < 0 || index >= profile_count)
        return false; // no slot for it
    if (curves.GetCount() > 0) {
        document->InsertSketch(1);
        int offset = 0;
        for (int i = 0; i < curves.GetCount(); ++i) {
            // Only info.count is used from the curve. The coordinates drawn come from points,
            // where the curves' points lie one after another. With counts 4 and 6, the first
            // spline reads doubles 0 to 11 and the second starts at offset 12, so the caller must
            // supply 30 doubles.
            mil_bcurve_info info{};
            std::vector<double> knots, controls;
            const MDLCurve curve(static_cast<ICurve*>(const_cast<mil_com_list&>(curves).GetAt(i)));
            if (!curve.GetBCurveParams(&info, &knots, &controls).value || info.count < 2 ||
                !Spline(document, info.count, points + offset))
                return false;
            offset += 3 * info.count;
        }
        for (int i = 0; i < 3; ++i)
            document->InsertSketch(1);
    }
    // Resized only when the number of profiles changes, so the sketches stored by earlier calls
    // survive. With profile_count 3 throughout, the call for index 1 finds slot 0 still filled.
    if (state.profiles.size() != static_cast<size_t>(profile_count))
        state.profiles.resize(profile_count);
    // With no curves given, this stores whichever sketch is active at the moment. A null is stored
    // too, and the call still returns true.
    state.profiles[index] = ActiveSketch(document);
    return true;
}

// Needs the document of an earlier CreateProfileSketch and returns false without it. Unlike that
// method, it also returns false when no active sketch is found afterwards.
bool MIL_MODELER::CreateGuideSketch(int count, const double* points) {
    IModelDoc2* document = scratch().document.Get();
    if (!document)
        return false;
    document->InsertSketch(1);
    const bool drawn = Spline(document, count, points);
    // Called before the result of drawing is looked at, so the pair of InsertSketch calls is
    // complete even when the spline failed.
    document->InsertSketch(1);
    if (!drawn)
        return false;
    scratch().guide = ActiveSketch(document);
    return scratch().guide != nullptr;
}

// Last step of the construction: selects the stored sketches, has the host build a body from the
// selection, then closes the document and empties the scratch state. True means only that the host
// was there; whether a body was made shows in *out.
bool MIL_MODELER::CreateBodyFromSketches(kv::ComPtr<IModeler>* modeler, int profile_count, MDLBody* out) {
    *out = nullptr;
    IKelvane* host = mil_host_app();
    if (!host)
        return false;
    Scratch& state = scratch();
    IModelDoc2* document = state.document.Get();
    if (document) {
        // The host builds from whatever is selected in the document, so leftovers must go before
        // the sketches are added.
        document->ClearSelection();
        VARIANT_BOOL selected = 0;
        // Bounded by both numbers, as the caller may name more profiles than were ever stored.
        for (int i = 0; i < profile_count && i < static_cast<int>(state.profiles.size()); ++i)
            if (state.profiles[i] != nullptr)
                state.profiles[i]->Select(1, 1, &selected);
        // The second argument is what tells the roles apart in these calls: 1 for a profile, 2 for
        // the guide.
        if (state.guide != nullptr)
            state.guide->Select(1, 2, &selected);
        {
            kv::ComPtr<IModeler> asked;
            host->GetModeler(&asked);
            // The caller gets the very modeler used here, or an empty pointer when the host
            // supplied none.
            if (modeler)
                *modeler = asked;
            if (asked) {
                kv::ComPtr<IBody2> body;
                asked->CreateBodyFromSelection(document, 0, 0, 0, 1, 1.0, 0, 0, &body);
                *out = body.Get();
            }
        }
        // The document is closed by its title, and only after the body has been built from its
        // selection.
        _bstr_t title;
        document->GetTitle(title.GetAddress());
        host->CloseDocument(title.GetBSTR());
    }
    // Drops the sketch and document references and makes the next CreateProfileSketch start a new
    // document.
    state = Scratch{};
    return true;
}

// ---- single host calls ----

bool MIL_MODELER::ApplyBodyOperation(MDLBody* body, const double* value, unsigned option) const {
    // *body is both input and output. It is replaced in the last step only, so each false return
    // leaves the caller's body as it was.
    if (IsNullModeler() || !body || *body == nullptr || !value)
        return false;
    const kv::ComPtr<IBody2> extended = Query<IBody2>(body->Get(), IID_IBody2);
    kv::ComPtr<IDispatch> result;
    if (extended == nullptr ||
        m_modeler->ApplyBodyOperation(extended.Get(), *value, static_cast<LONG>(option), &result) != S_OK ||
        !result)
        return false;
    const kv::ComPtr<IBody2> made = Query<IBody2>(result.Get(), IID_IBody);
    result = nullptr;
    if (made == nullptr)
        return false;
    *body = made.Get();
    return true;
}

// Gets the curve by drawing an ellipse into a document, copying the segment's curve and cleaning
// the sketch up again. It needs a document, not just a modeler, and signals failure by a null
// *out.
MDLCurve* MIL_MODELER::CreateEllipseCurve(MDLCurve* out, const mil_vector& centre, const mil_vector& normal,
                                          double major_radius, const mil_vector& major_direction,
                                          double minor_radius) const {
    *out = nullptr;
    // This object's document, else the process-wide one.
    IModelDoc2* document = IsNullDocument() ? mil_process_document() : m_document.Get();
    if (!document || mil_vector_is_zero(&normal) || mil_vector_is_zero(&major_direction))
        return out;
    if (std::fabs(major_radius) < mil_pos_tol || std::fabs(minor_radius) < mil_pos_tol ||
        std::fabs(major_radius - minor_radius) < mil_pos_tol)
        return out; // a circle or no curve at all
    // Builds the two half axes as vectors. Normal (0, 0, 1), major direction (2, 0, 0) and radii 3
    // and 1 give major (3, 0, 0), across (0, 3, 0) and minor (0, 1, 0). Neither input needs unit
    // length, since both directions are normalised before scaling.
    mil_vector major, minor, unit, across;
    mil_vector_scale(&major, mil_vector_unit(&unit, &major_direction), major_radius);
    mil_vector_cross(&across, &normal, &major);
    mil_vector_scale(&minor, mil_vector_unit(&unit, &across), minor_radius);
    {
        kv::ComPtr<ISketchSegment> segment;
        const HRESULT hr = document->CreateEllipse(centre.x, centre.y, centre.z, major.x, major.y, major.z,
                                                   minor.x, minor.y, minor.z, &segment);
        if (hr != S_FALSE && segment) {
            // *out gets a copy, because the segment this curve belongs to is about to be cleaned
            // up.
            kv::ComPtr<ICurve> curve;
            segment->GetCurve(&curve);
            if (curve)
                *out = MDLCurve(curve.Get()).Copy().value;
        }
    }
    // Runs whether or not an ellipse was drawn. The block above has ended by then, so no reference
    // to the segment or its curve is still held here.
    VARIANT_BOOL done = 0;
    document->CleanUpSketch(0, &done);
    document->FinishSketchCleanUp();
    CleanUpActiveSketch();
    CleanUpActiveSketch();
    return out;
}

bool MIL_MODELER::GetBodyThroughFeature(const MDLBody& body, MDLBody* out, long option) {
    if (!out)
        return false;
    *out = nullptr;
    // items carries the feature beyond the inner block, first to the read and then to the
    // deletion.
    mil_com_list items;
    {
        kv::ComPtr<IFeature> feature;
        if (!mil_body_to_feature(body, &feature, option) || !feature)
            return false;
        items.Add(feature.Get());
    }
    // The body has to be read before the temporary items are deleted. The deletion follows even if
    // the read failed, and only the read decides the return value.
    const bool read = mil_feature_body(items, out, 1);
    mil_delete_temp_items(&items);
    return read;
}

// Selector 0 tries an offset with values[0], selector 1 a move with values[1]. Other selectors
// return true before the face or the modeler is looked at, so even a null face passes with
// selector 2.
bool MIL_MODELER::TestFaceOperation(const MDLFace& face, int selector, const double values[2]) const {
    if (selector != 0 && selector != 1)
        return true;
    if (IsNullModeler() || face == nullptr)
        return false;
    const LONG kind = selector == 0 ? kv::host::kFaceOffset : kv::host::kFaceMove;
    LONG answer = 0;
    const HRESULT hr = m_modeler->ApplyFaceOperation(face.Get(), kind, values[selector], &answer);
    // Any success code counts, S_FALSE included. The host's answer value is not used.
    return hr >= 0;
}

namespace {

// ask fetches the collection, which lets faces and bodies share the counting. It is a plain
// function pointer, so the lambdas passed in must not capture anything.
bool CollectionEmpty(IDispatch* owner, HRESULT (*ask)(IDispatch*, IDispatch**)) {
    kv::ComPtr<IDispatch> collection;
    const HRESULT hr = ask(owner, &collection);
    // Must come before the null test: S_FALSE means not empty here even if no collection was
    // handed out.
    if (hr == S_FALSE)
        return false;
    if (!collection)
        return true; // a missing collection counts as empty
    // Stays 0 when the collection has no counting interface or does not write a count, and the
    // answer is then empty.
    LONG count = 0;
    const kv::ComPtr<IEntityCollection> counted =
        Query<IEntityCollection>(collection.Get(), IID_IEntityCollection);
    collection = nullptr;
    if (counted != nullptr)
        counted->GetCount(&count);
    return count < 1;
}

} // namespace

bool MIL_MODELER::FaceCollectionIsEmpty(const MDLFace& face) {
    const kv::ComPtr<IFace2> extended = Query<IFace2>(face.Get(), IID_IFace2);
    if (extended == nullptr)
        return true;
    // owner is the IFace2 pointer passed in just before, which is why the cast back to it holds.
    return CollectionEmpty(extended.Get(), [](IDispatch* owner, IDispatch** out) {
        return static_cast<IFace2*>(owner)->GetCollection(out);
    });
}

// Same scheme as for faces; a null body, or one without IBody2, counts as empty.
bool MIL_MODELER::BodyCollectionIsEmpty(const MDLBody& body) {
    const kv::ComPtr<IBody2> extended = Query<IBody2>(body.Get(), IID_IBody2);
    if (extended == nullptr)
        return true;
    return CollectionEmpty(extended.Get(), [](IDispatch* owner, IDispatch** out) {
        return static_cast<IBody2*>(owner)->GetCollection(out);
    });
}

mil_bool_result* MIL_MODELER::TessellateFaces(mil_bool_result* out, const MDLBody& body,
                                              const mil_com_list& faces, double a, double b,
                                              mil_list* facets) {
    *out = {MIL_OK, true};
    const kv::ComPtr<IBody2> extended = Query<IBody2>(body.Get(), IID_IBody2);
    if (extended == nullptr)
        return &MDL_NULL(*out);
    kv::ComPtr<ITessellation> tessellation;
    const int count = faces.GetCount();
    // One slot more than there are faces, so the array has storage even for an empty list. Three
    // faces give four slots, of which three are packed for the host.
    std::vector<IFace2*> array(static_cast<size_t>(count) + 1, nullptr);
    faces.QueryToArray(count, reinterpret_cast<void**>(array.data()), IID_IFace2);
    // The references QueryToArray handed out, dropped when the faces have been tessellated.
    const std::vector<kv::ComPtr<IFace2>> held = mdl_adopt_all(array);
    // Converts pointer by pointer, as an array of IFace2 pointers cannot simply be read as an
    // array of IDispatch pointers.
    std::vector<IDispatch*> dispatches(array.begin(), array.begin() + count);
    VARIANT packed = mil_pack_dispatch_array(dispatches.data(), count);
    extended->GetTessellation(packed, &tessellation);
    VariantClear(&packed);
    if (tessellation != nullptr) {
        mil_tess_configure(tessellation.Get(), a, b);
        VARIANT_BOOL done = 0;
        // Facets are collected only after a finished tessellation. Otherwise *out keeps the
        // success set at the start and nothing is added to the list.
        if (tessellation->Tessellate(&done) == S_OK && done)
            CollectTessFacets(out, count, reinterpret_cast<IUnknown* const*>(array.data()),
                              tessellation.Get(), facets);
    }
    return out;
}

// Creates a part from the user's default template, turns the body into a feature of it and saves
// that under file_name. Each step needs the one before, so the method stops at the first that
// yields nothing.
bool MIL_MODELER::SaveBodyAsPart(const MDLBody& body, const wchar_t* file_name) {
    IKelvane* host = mil_host_app();
    if (!host || !file_name)
        return false;
    kv::ComPtr<IModelDoc2> document;
    {
        _bstr_t path;
        host->GetUserPreferenceStringValue(kv::host::app_text::kPartTemplate, path.GetAddress());
        host->NewDocument(path.GetBSTR(), 0, 0.0, 0.0, &document);
    }
    if (!document)
        return false;
    kv::ComPtr<IDocExtension> held;
    document->GetExtension(&held);
    const kv::ComPtr<IPartDoc> part = Query<IPartDoc>(document.Get(), IID_IPartDoc);
    const kv::ComPtr<IBody2> extended = Query<IBody2>(body.Get(), IID_IBody2);
    // All three interfaces are asked for up front, so nothing is changed in the new part unless
    // the saving interface is there as well.
    if (held == nullptr || part == nullptr || extended == nullptr)
        return false;
    document->ClearSelection();
    {
        kv::ComPtr<IFeature> feature;
        part->CreateFeatureFromBody(extended.Get(), 0, 2, &feature);
        if (!feature)
            return false;
    }
    part->FinishFeatureFromBody();
    VARIANT none;
    VariantInit(&none);
    LONG errors = 0, warnings = 0;
    VARIANT_BOOL saved = 0;
    return held->SaveAs(_bstr_t(file_name).GetBSTR(), 0, 1, none, &errors, &warnings, &saved) == S_OK;
}

// ---- edges into sketches ----

bool MIL_MODELER::SketchEdgesOnFrontPlane(const mil_com_list& edges, const wchar_t* name) {
    IKelvane* host = mil_host_app();
    if (!host)
        return false;
    kv::ComPtr<IModelDoc2> document;
    // Without an active document there is nothing to draw into, and that counts as success.
    host->GetActiveDocument(&document);
    if (document == nullptr)
        return true;
    {
        kv::ComPtr<IDocExtension> extension;
        document->GetExtension(&extension);
        if (extension) {
            VARIANT_BOOL selected = 0;
            // The plane is selected before InsertSketch so that the sketch is opened on it. It is
            // found by its name, so this depends on the document calling it exactly that.
            extension->SelectByID(_bstr_t(L"Front Plane").GetBSTR(), _bstr_t(L"PLANE").GetBSTR(), 0.0, 0.0,
                                  0.0, 0, 0, nullptr, 0, &selected);
        }
    }
    kv::ComPtr<ISketchManager> sketches;
    document->GetSketchManager(&sketches);
    // Inference is off only while the edges are drawn. The call that turns it on again comes after
    // the loop, so no early return may be put in between.
    host->SetUserPreferenceToggle(kv::host::app_toggle::kSketchInference, 0);
    if (sketches != nullptr)
        sketches->InsertSketch(-1);
    // An edge that cannot be drawn is passed over silently by SketchEdge and does not stop the
    // others.
    for (int i = 0; i < edges.GetCount(); ++i)
        SketchEdge(MDLEdge(static_cast<IEdge*>(const_cast<mil_com_list&>(edges).GetAt(i))), document.Get());
    if (sketches != nullptr)
        sketches->InsertSketch(-1);
    host->SetUserPreferenceToggle(kv::host::app_toggle::kSketchInference, -1);
    if (name)
        document->SetSketchNaming(_bstr_t(name).GetBSTR(), 0, 0);
    return true;
}

// Draws one edge as a line, a circle, an arc or, for other curve types, a spline through sampled
// points. There is no error result: an edge whose curve or parameters cannot be read draws
// nothing.
void MIL_MODELER::SketchEdge(const MDLEdge& edge, IUnknown* document) {
    const kv::ComPtr<IModelDoc2> doc = Query<IModelDoc2>(document, IID_IModelDoc2);
    if (doc == nullptr || edge == nullptr)
        return;
    const MDLCurve curve = edge.GetCurve().value;
    LONG identity = 0;
    if (curve == nullptr || curve->Identity(&identity) != S_OK)
        return;
    double t0 = 0.0, t1 = 0.0;
    mil_vector start{}, end{};
    if (!edge.GetCurveParams(&t0, &t1, &start, &end).value)
        return;
    mil_vector s{}, e{};
    // The drawing calls take the transformed points s and e; start and end stay untransformed for
    // the tests on the edge itself.
    TransformPoint(start, &s, document);
    TransformPoint(end, &e, document);
    kv::ComPtr<ISketchSegment> segment;
    if (identity == kv::host::kCurveLine) {
        doc->CreateLine(s.x, s.y, s.z, e.x, e.y, e.z, &segment);
    } else if (identity == kv::host::kCurveCircle) {
        mil_vector centre{}, axis{}, c{};
        double radius = 0.0;
        curve.GetCircleParams(&centre, &axis, &radius);
        TransformPoint(centre, &c, document);
        // Equal ends mean a full circle, which needs only its centre and one point on it. For an
        // arc, ArcTurn gets the untransformed centre and start, because the middle it reads from
        // the edge is untransformed too.
        if (mil_vector_is_equal(&start, &end))
            doc->CreateCircle(c.x, c.y, c.z, s.x, s.y, s.z, &segment);
        else
            doc->CreateArc(c.x, c.y, c.z, s.x, s.y, s.z, e.x, e.y, e.z, ArcTurn(edge, centre, start, t0, t1),
                           &segment);
    } else {
        std::vector<double> points;
        for (int i = 0; i < kSplinePoints; ++i) {
            mil_vector p{}, q{};
            // Spaced evenly in the parameter with both ends included: for t0 = 0 and t1 = 10, i =
            // 0 gives 0, i = 1 gives 0.5 and i = 20 gives 10.
            edge.GetParamInfo(t0 + (t1 - t0) * i / (kSplinePoints - 1), &p, nullptr);
            TransformPoint(p, &q, document);
            points.insert(points.end(), {q.x, q.y, q.z});
        }
        doc->CreateSpline(kSplinePoints, points.data(), &segment);
    }
}

unsigned short MIL_MODELER::GetArcDirection(const MDLEdge& edge) {
    double t0 = 0.0, t1 = 0.0;
    mil_vector start{}, end{}, centre{}, axis{}, middle{}, closest{};
    double radius = 0.0, parameter = 0.0;
    if (edge == nullptr || !edge.GetCurveParams(&t0, &t1, &start, &end).value)
        return MIL_ARC_DIRECTION_UNKNOWN;
    const MDLCurve curve = edge.GetCurve().value;
    if (curve == nullptr || !curve.GetCircleParams(&centre, &axis, &radius).value ||
        !edge.GetParamInfo(t0 + (t1 - t0) / 2.0, &middle, nullptr).value ||
        !edge.GetClosestPointOn(middle, &closest, &parameter).value)
        return MIL_ARC_DIRECTION_UNKNOWN;
    if (std::fabs(middle.x - closest.x) > kZeroTolerance &&
        std::fabs(middle.y - closest.y) > kZeroTolerance &&
        std::fabs(middle.z - closest.z) > kZeroTolerance &&
        !edge.GetParamInfo(t0 - (t1 - t0) / 2.0, &middle, nullptr).value)
        return MIL_ARC_DIRECTION_UNKNOWN;
    // Compares the chord with the line from the start to the middle. From (1, 0, 0) to (0, 1, 0)
    // with the middle near (0.71, 0.71, 0), the cross product points to -z and the answer is
    // MIL_ARC_CLOCKWISE, although this quarter turns the other way about its centre. Use ArcTurn
    // where the turning sense is needed.
    mil_vector chord, to_middle, w, u, cross, side;
    mil_vector_unit(&w, mil_vector_subtract(&chord, &end, &start));
    mil_vector_unit(&u, mil_vector_subtract(&to_middle, &middle, &start));
    mil_vector_unit(&side, mil_vector_cross(&cross, &w, &u));
    // side has to be +z within the tolerance. Any other direction, including that of an arc tilted
    // out of the xy plane, is answered as clockwise.
    const bool up = std::fabs(side.x) < kZeroTolerance && std::fabs(side.y) < kZeroTolerance &&
                    std::fabs(side.z - 1.0) < kZeroTolerance;
    return up ? MIL_ARC_COUNTER_CLOCKWISE : MIL_ARC_CLOCKWISE;
}

// Returns 1 with data filled, or 0 with data untouched. Extra values beyond the sixteenth are
// ignored.
int MIL_MODELER::GetDocumentTransform(double data[16], IUnknown* document) {
    const kv::ComPtr<IModelDoc2> doc = Query<IModelDoc2>(document, IID_IModelDoc2);
    kv::ComPtr<IMathTransform> transform;
    if (doc == nullptr || doc->GetTransform(&transform) != S_OK || !transform)
        return 0;
    std::vector<double> values;
    {
        _variant_t held;
        if (transform->get_ArrayData(&held) != S_OK || !kv::com::ReadArray(held, &values) ||
            values.size() < 16)
            return 0;
    }
    std::copy_n(values.begin(), 16, data);
    return 1;
}

// Asks the host for the transform anew on each call, so an edge drawn as a spline fetches it for
// each of its samples.
int MIL_MODELER::TransformPoint(const mil_vector& point, mil_vector* out, IUnknown* document) {
    double data[16] = {};
    GetDocumentTransform(data, document);
    // Copied first, so out may point to the same vector as point.
    const double x = point.x, y = point.y, z = point.z;
    // data[0] to data[8] rotate, data[12] scales the rotated point, and data[9] to data[11] are
    // added unscaled. Without rotation, with scale 2 and shift (5, 0, 0), the point (1, 2, 3)
    // becomes (7, 4, 6).
    out->x = (x * data[0] + y * data[3] + z * data[6]) * data[12] + data[9];
    out->y = (x * data[1] + y * data[4] + z * data[7]) * data[12] + data[10];
    out->z = (x * data[2] + y * data[5] + z * data[8]) * data[12] + data[11];
    return 1;
}

// ---- tolerances ----

double MIL_MODELER::GetEdgeMaxTolerance(const MDLEdge& edge) {
    if (edge == nullptr)
        return 0.0;
    // An edge counts with its end vertices: 0 on the edge and 1e-5 and 3e-5 on the vertices give
    // 3e-5. A missing vertex adds 0.
    return std::max({EdgeTolerance(edge), VertexTolerance(edge.GetStartVertex().value),
                     VertexTolerance(edge.GetEndVertex().value)});
}

// Takes the maximum over the face's edges and their vertices. A null face or a failed edge query
// gives 0, the same as a face without counted tolerances.
double MIL_MODELER::GetFaceMaxTolerance(const MDLFace& face) {
    mil_com_list edges;
    if (face == nullptr || face.GetEdges(&edges).status != MIL_OK)
        return 0.0;
    double largest = 0.0;
    for (int i = 0; i < edges.GetCount(); ++i)
        largest = std::max(largest, GetEdgeMaxTolerance(MDLEdge(static_cast<IEdge*>(edges.GetAt(i)))));
    return largest;
}

double MIL_MODELER::GetBodyMaxTolerance(const MDLBody& body) {
    if (body == nullptr || body.GetNumFaces().value < 1)
        return 0.0;
    double largest = 0.0;
    // Edges shared by two faces are measured twice, which costs time but cannot change a maximum.
    for (MDLFace face = body.GetFirstFace().value; face != nullptr; face = face.GetNext().value)
        largest = std::max(largest, GetFaceMaxTolerance(face));
    return largest;
}

// Picks the query by the type the host reports. 0 can mean no counted tolerance, another entity
// type or a failed query; the caller cannot tell these apart.
double MIL_MODELER::GetMaxTolerance(IUnknown* entity) {
    const kv::ComPtr<IEntity> asked = Query<IEntity>(entity, IID_IEntity);
    LONG type = 0;
    if (asked == nullptr || asked->GetType(&type) != S_OK)
        return 0.0;
    switch (type) {
    case kSolidBodyType:
        // The temporary pointer from Query lives until the whole expression is done, so the body
        // stays referenced while it is measured. The cases below rely on the same.
        return GetBodyMaxTolerance(MDLBody(Query<IBody2>(entity, IID_IBody2).Get()));
    case kFaceType:
        return GetFaceMaxTolerance(MDLFace(Query<IFace2>(entity, IID_IFace2).Get()));
    case kEdgeType:
        return GetEdgeMaxTolerance(MDLEdge(Query<IEdge>(entity, IID_IEdge).Get()));
    case kVertexType:
        return VertexTolerance(MDLVertex(Query<IVertex>(entity, IID_IVertex).Get()));
    default:
        return 0.0;
    }
}
