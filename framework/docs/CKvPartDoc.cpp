/*
 * Wraps an open part document of the host and reads its bodies, faces, features and appearance
 * over COM. Body queries run through PartBodies, which holds one reference per body; the
 * collecting methods hand those references to the caller, while the counting ones drop them on
 * return. State kept between calls is the event sink, the two face lists, the saved feature name
 * and the two value maps with their keys, each with its own release method that the destructor
 * also calls. TessellateBody walks from face to facet to fin to vertex and builds the triangle
 * records from the bottom up. BuildFeatureValueMap fills the body values first, because
 * GetFeatureValue looks them up for each feature.
 */
#include "framework/docs/CKvPartDoc.h"

#include "framework/app/CKvApp.h"
#include "framework/app/kvxEvents.h"
#include "framework/docs/TessRecords.h"
#include "frameworkbase/dnTakeReferences.h"
#include "host/api/DocumentCodes.h"
#include "host/api/IBody.h"
#include "host/api/IFace.h"
#include "host/api/IFeature.h"
#include "host/api/IFeatureManager.h"
#include "host/api/IKelvane.h"
#include "host/api/IPartDoc.h"
#include "host/api/ITessellation.h"

#include "platform/com/ArrayVariant.h"
#include "platform/com/ComPtr.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

/// The part's bodies of `kind` (a body type, or kv::host::kBodyAnyType) in the host's order, one
/// reference each; `answered` tells whether the host gave an array at all.
std::vector<kv::ComPtr<IBody2>> PartBodies(IModelDoc* doc, int kind, bool visibleOnly,
                                           bool* answered = nullptr) {
    std::vector<kv::ComPtr<IBody2>> bodies;
    // Reset before the early return below, so a null document or one that is not a part reads as
    // not answered.
    if (answered)
        *answered = false;
    kv::ComPtr<IPartDoc> part;
    if (!doc || FAILED(doc->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(part.GetAddressOf()))))
        return bodies;
    _variant_t list;
    // The type must match exactly: a successful call that leaves the VARIANT empty counts as not
    // answered, while an array without elements counts as answered with no bodies.
    if (SUCCEEDED(part->GetBodies(kind, visibleOnly ? 1 : 0, &list)) &&
        V_VT(&list) == (VT_ARRAY | VT_DISPATCH)) {
        if (answered)
            *answered = true;
        bodies = kv::com::ObjectsOf<IBody2>(list);
    }
    return bodies;
}

/// Reads nine appearance values answered in `values` by `query`; false (nothing written) when the
/// level answers none.
template <class Query> bool ReadAppearance(Query query, double values[9]) {
    _variant_t answer;
    std::vector<double> read;
    // Only S_OK counts, so a success code such as S_FALSE is treated as no answer. Reading into a
    // separate vector keeps the caller's values whole when the array has the wrong length.
    if (query(&answer) != S_OK || !kv::com::ReadArray(answer, &read) || read.size() != 9)
        return false;
    std::copy(read.begin(), read.end(), values);
    return true;
}

/// The eighth appearance value 0.0 means the level sets no appearance.
bool SetsNoAppearance(const double values[9]) {
    return values[7] == 0.0;
}

/// The values of a VARIANT array of integers; empty for anything else. Clears the VARIANT.
std::vector<LONG> Longs(VARIANT& value) {
    std::vector<LONG> values;
    if ((value.vt & VT_ARRAY) && value.parray) {
        // With these presets a failed bounds query leaves the upper bound at -1, so the loop does
        // not run. Both bounds are inclusive: 0 and 2 give three elements.
        LONG lower = 0, upper = -1;
        SafeArrayGetLBound(value.parray, 1, &lower);
        SafeArrayGetUBound(value.parray, 1, &upper);
        for (LONG i = lower; i <= upper; ++i) {
            LONG item = 0;
            if (SUCCEEDED(SafeArrayGetElement(value.parray, &i, &item)))
                values.push_back(item);
        }
    }
    // The array belongs to the caller's VARIANT, and its ids are already copied. Clearing it here
    // lets callers pass a fresh VARIANT per query and never free one themselves.
    VariantClear(&value);
    return values;
}

/// The point of a tessellation vertex, or null.
std::unique_ptr<dnTessVertex> MakeVertex(ITessellation* tessellation, LONG id) {
    _variant_t point;
    if (FAILED(tessellation->GetVertexPoint(id, &point)))
        return nullptr;
    std::vector<double> xyz;
    if (!kv::com::ReadArray(point, &xyz) || xyz.size() < 3)
        return nullptr;
    auto vertex = std::make_unique<dnTessVertex>(xyz[0], xyz[1], xyz[2]);
    vertex->SetId(id);
    return vertex;
}

/// Appends the body's faces in the host's face order, one reference each.
void AppendFaces(IBody2* body, std::vector<kv::ComPtr<IFace2>>& out) {
    IFace2* face = nullptr;
    if (FAILED(body->IGetFirstFace(&face)))
        return;
    while (face) {
        // The list takes over the reference the host returned. The raw pointer stays usable for
        // the next-face call because the list entry keeps the face alive.
        out.emplace_back().Attach(face);
        IFace2* next = nullptr;
        if (FAILED(face->IGetNextFace(&next)))
            next = nullptr;
        face = next;
    }
}

/// Replaces `out` with the faces' pointers, as a copy of an array grown by Add from empty.
void CopyPointers(const std::vector<kv::ComPtr<IFace2>>& faces, DNFpArray<IFace2*>& out) {
    out.RemoveAll();
    // The pointers are borrowed: they last only as long as the source list holds its references,
    // so they must not be used after ClearFaceLists or released by the receiver.
    for (const kv::ComPtr<IFace2>& face : faces)
        out.Add(face.Get());
}

} // namespace

CKvPartDoc::CKvPartDoc(IModelDoc* doc) : CKvModelDoc(doc) {}

CKvPartDoc::~CKvPartDoc() {
    // The sink was given a pointer to this object, so it goes first, before the state that event
    // hooks could reach is torn down.
    DetachEvents();
    ClearFaceLists();
    ReleaseSavedFeatureName();
    ClearBodyMaps();
}

void CKvPartDoc::AttachToApp(CKvApp* app) {
    // One sink per wrapper: attaching again only passes the owner on to the base class. After
    // DetachEvents the pointer is null, so the next attach builds and connects a new sink.
    if (!m_sink) {
        m_sink = std::make_unique<kvxPartEvents>(this);
        m_sink->Connect(GetModelDoc());
    }
    CKvModelDoc::AttachToApp(app);
}

void CKvPartDoc::DetachEvents() {
    m_sink.reset();
}

bool CKvPartDoc::IsEmpty() const {
    LONG type = 0;
    // A failed type query counts as empty too, and so does a host that answers no bodies, since
    // both counts below are then 0.
    if (!GetModelDoc() || FAILED(GetModelDoc()->GetType(&type)) || type != kv::host::doc_type::kPart)
        return true;
    return GetEntityArrayCount() == 0 && GetSheetBodyCount() == 0;
}

bool CKvPartDoc::CollectPartEntities(DNFpArray<IBody2*>& out) const {
    // Detach moves each reference into the array, so the caller has to release every body. The
    // result looks at the whole array, including entries that were there before the call.
    for (kv::ComPtr<IBody2>& body : PartBodies(GetModelDoc(), kv::host::kBodySolid, false))
        out.Add(body.Detach());
    return out.GetSize() >= 1;
}

double CKvPartDoc::GetTessellationValue(IBody2* body) {
    if (!body)
        return -1.0;
    // An empty VARIANT stands for no face selection. Tessellate is not called here, so the
    // tolerance read is the preset and no mesh is computed.
    VARIANT noFaces;
    VariantInit(&noFaces);
    kv::ComPtr<ITessellation> tessellation;
    double value = -1.0;
    if (FAILED(body->GetTessellation(noFaces, tessellation.GetAddressOf())) || !tessellation ||
        FAILED(tessellation->get_CurveChordTolerance(&value)))
        return -1.0;
    return value;
}

bool CKvPartDoc::CollectBodyFaces() {
    bool answered = false;
    std::vector<kv::ComPtr<IBody2>> bodies =
        PartBodies(GetModelDoc(), kv::host::kBodySolid, false, &answered);
    // Faces are appended, so a second call without ClearFaceLists adds them again. A body whose
    // copy fails adds to the first list only: with bodies of 6 and 4 faces and a failed first
    // copy, the lists hold 10 and 4 faces, and equal indexes no longer mean matching faces.
    for (const kv::ComPtr<IBody2>& body : bodies) {
        AppendFaces(body, m_bodyFaces);
        // The copy's faces keep it alive; the lists release them in ClearFaceLists.
        kv::ComPtr<IBody2> copy;
        if (SUCCEEDED(body->ICopy(copy.GetAddressOf())) && copy)
            AppendFaces(copy.Get(), m_copyFaces);
    }
    bodies.clear();
    return answered;
}

void CKvPartDoc::GetBodyFaceList(DNFpArray<IFace2*>& out) const {
    CopyPointers(m_bodyFaces, out);
}

void CKvPartDoc::GetCopyFaceList(DNFpArray<IFace2*>& out) const {
    CopyPointers(m_copyFaces, out);
}

void CKvPartDoc::ClearFaceLists() {
    m_bodyFaces.clear();
    m_copyFaces.clear();
}

int CKvPartDoc::OnPartEvent11() {
    return 1;
}
int CKvPartDoc::OnPartEvent12() {
    return 1;
}
int CKvPartDoc::OnPartEvent13() {
    return 1;
}
int CKvPartDoc::OnPartEvent14() {
    return 1;
}
int CKvPartDoc::OnPartEvent15() {
    return 1;
}

IFeature* CKvPartDoc::FindByName(CString name) const {
    kv::ComPtr<IPartDoc> part;
    if (!GetModelDoc() ||
        FAILED(GetModelDoc()->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(&part))) || !part)
        return nullptr;
    IFeature* feature = nullptr;
    {
        // The block frees the string before the part interface is released. The feature carries
        // its own reference, so it outlives both.
        const _bstr_t text(name.GetString());
        if (FAILED(part->FeatureByName(text, &feature)))
            feature = nullptr;
    }
    part = nullptr;
    return feature;
}

dnTriangle* CKvPartDoc::MakeFacetTriangle(ITessellation* tessellation, long facetId) {
    if (!tessellation)
        return nullptr;
    VARIANT finIds;
    VariantInit(&finIds);
    if (FAILED(tessellation->GetFins(facetId, &finIds)))
        return nullptr;
    std::vector<std::unique_ptr<dnTessVertex>> corners;
    // Neighbouring fins share a vertex, so ids already taken are skipped. Fins with vertices (7,
    // 8) and (8, 9) give corners 7, 8, 9: the second 8 is dropped and the search stops at three.
    // The triangle then stores 7, 9, 8.
    for (LONG fin : Longs(finIds)) {
        VARIANT vertexIds;
        VariantInit(&vertexIds);
        // A fin that cannot be read is passed over, since the remaining fins may still supply
        // three distinct corners.
        if (FAILED(tessellation->GetFinVertices(fin, &vertexIds)))
            continue;
        for (LONG id : Longs(vertexIds)) {
            bool known = false;
            for (const std::unique_ptr<dnTessVertex>& corner : corners)
                known = known || corner->GetId() == id;
            if (known)
                continue;
            if (std::unique_ptr<dnTessVertex> vertex = MakeVertex(tessellation, id))
                corners.push_back(std::move(vertex));
            if (corners.size() == 3)
                break;
        }
        if (corners.size() == 3)
            break;
    }
    if (corners.size() < 3)
        return nullptr;
    // A, C, B: the normal points to the other side of the host's own corner order.
    auto triangle =
        std::make_unique<dnTriangle>(corners[0].release(), corners[2].release(), corners[1].release());
    // The triangle owns its three vertices from here on, and the caller owns the triangle.
    triangle->SetIndex(facetId);
    return triangle.release();
}

dnBodyTriangles* CKvPartDoc::TessellateBody(IBody2* body, double tolerance, double) const {
    if (!body)
        return nullptr;
    VARIANT noFaces;
    VariantInit(&noFaces);
    kv::ComPtr<ITessellation> tessellation;
    if (FAILED(body->GetTessellation(noFaces, &tessellation)) || !tessellation)
        return nullptr;
    // The settings have to be in place before Tessellate runs. The maps are what the walk below
    // reads: facets of a face, fins of a facet, vertices of a fin, and the vertex points.
    tessellation->put_CurveChordTolerance(tolerance);
    // For a wall with R = 3 t, half the angle is 0.1 and 1 - cos(0.1) is about 0.005, so facets
    // stand off by about 0.015 t.
    tessellation->put_CurveChordAngle(kThicknessAngle);
    tessellation->put_NeedFaceFacetMap(1);
    tessellation->put_NeedFacetFinMap(1);
    tessellation->put_NeedFinVertexMap(1);
    tessellation->put_NeedVertexPoints(1);
    tessellation->put_NeedEdgeFinMap(1);
    tessellation->put_ImprovementLevel(1);
    VARIANT_BOOL done = 0;
    if (FAILED(tessellation->Tessellate(&done)) || done != 1)
        return nullptr;

    auto result = std::make_unique<dnBodyTriangles>();
    kv::ComPtr<IFace2> face;
    if (FAILED(body->IGetFirstFace(&face)))
        face = nullptr;
    while (face) {
        auto triangles = std::make_unique<dnFaceTriangles>();
        // The zeros matter: GetFaceAppearance takes an eighth value of 0 as not set and goes on to
        // the feature, the body and the active part when the face gives no answer.
        double appearance[9] = {};
        GetFaceAppearance(face, appearance);
        LONG faceId = 0;
        // NumberBodyFaces counts from 1, so an id of 0 or less is taken as no number and the list
        // keeps its -1.
        if (SUCCEEDED(face->GetFaceId(&faceId)) && faceId > 0)
            triangles->SetFaceId(faceId);
        VARIANT facetIds;
        VariantInit(&facetIds);
        if (SUCCEEDED(tessellation->GetFacets(face, &facetIds))) {
            for (LONG facet : Longs(facetIds)) {
                // A facet without three readable corners is left out, so a list can hold fewer
                // triangles than the host has facets. The facet id stored in each triangle still
                // tells which one it came from.
                std::unique_ptr<dnTriangle> triangle(MakeFacetTriangle(tessellation, facet));
                if (!triangle)
                    continue;
                std::copy(appearance, appearance + 9, triangle->appearance);
                triangles->AddIfNotNull(triangle.release());
            }
        }
        // The list is added even when it is empty, so list i belongs to the i-th face: three faces
        // with no facets on the second give three lists, the middle one of size 0.
        result->AddIfNotNull(triangles.release());
        IFace2* next = nullptr;
        if (FAILED(face->IGetNextFace(&next)))
            next = nullptr;
        // Attach releases the current face, which is why the next one is fetched first.
        face.Attach(next);
    }
    return result.release();
}

IFeature* CKvPartDoc::GetFirstFeature() const {
    IFeature* feature = nullptr;
    if (!GetModelDoc2() || FAILED(GetModelDoc2()->FirstFeature(&feature)))
        return nullptr;
    return feature;
}

double CKvPartDoc::GetBodyVolume(IBody2* body) {
    if (!body)
        return 0.0;
    // The preset stays in place if the type query fails, so the value tested below is never
    // uninitialised.
    LONG type = 5;
    body->GetType(&type);
    if (type != kv::host::kBodySolid)
        return 0.0;
    double values[12] = {};
    body->IGetMassProperties(1.0, values);
    return values[3];
}

void CKvPartDoc::GetBodyBoxExtents(IBody2* body, double out[3]) {
    double box[6];
    if (!body || !out || FAILED(body->IGetBodyBox(box)))
        return;
    // The box holds the three minimum coordinates, then the three maximum ones: (-1, 0, 2, 3, 1,
    // 2.5) gives extents 4, 1 and 0.5.
    for (int i = 0; i < 3; ++i)
        out[i] = box[i + 3] - box[i];
}

void CKvPartDoc::NumberBodyFaces(IBody2* body) {
    kv::ComPtr<IFace2> face;
    if (!body || FAILED(body->IGetFirstFace(&face)))
        return;
    // Ids set earlier are overwritten. TessellateBody copies these numbers into its face lists, so
    // number the faces before tessellating if the lists are to carry them.
    for (LONG id = 1; face; ++id) {
        face->SetFaceId(id);
        IFace2* next = nullptr;
        if (FAILED(face->IGetNextFace(&next)))
            next = nullptr;
        face.Attach(next);
    }
}

void CKvPartDoc::RecordRollbackPosition() {
    kv::ComPtr<IModelDoc2> doc;
    // The reference from QueryDocInterface is taken over here and released on return, unlike the
    // plain pointer from GetModelDoc2 used elsewhere.
    doc.Attach(QueryDocInterface());
    if (!doc)
        return;
    LONG count = 0;
    doc->GetFeatureCount(&count);
    // Position 0 is the end of the tree. With five features and the last two rolled back,
    // positions 0 and 1 are passed over and the feature at position 2 is recorded.
    for (LONG position = 0; position < count; ++position) {
        kv::ComPtr<IFeature> feature;
        if (FAILED(doc->FeatureByPositionReverse(position, &feature)) || !feature)
            continue;
        VARIANT_BOOL rolledBack = 1;
        BSTR name = nullptr;
        const bool found = SUCCEEDED(feature->IsRolledBack(&rolledBack)) && rolledBack == 0 &&
                           SUCCEEDED(feature->get_Name(&name));
        feature = nullptr;
        if (found) {
            // The old name is freed only once a new one is in hand, so a walk that finds nothing
            // leaves the earlier record in place. The new string is then owned by the member.
            ReleaseSavedFeatureName();
            m_savedFeatureName = name;
            break;
        }
    }
}

void CKvPartDoc::RestoreRollbackPosition() {
    IModelDoc2* doc = GetModelDoc2();
    kv::ComPtr<IFeatureManager> features;
    if (!m_savedFeatureName || !doc || FAILED(doc->GetFeatureManager(features.GetAddressOf())) || !features)
        return;
    VARIANT_BOOL done = 0;
    // The saved name is kept after the move, so the same position can be restored again until it
    // is released or recorded anew.
    features->EditRollback(4, m_savedFeatureName, &done);
}

void CKvPartDoc::ReleaseSavedFeatureName() {
    // SysFreeString accepts null, and clearing the member afterwards makes repeated calls
    // harmless, including the one from the destructor.
    SysFreeString(m_savedFeatureName);
    m_savedFeatureName = nullptr;
}

int CKvPartDoc::GetBodyFaceCount(int kind) const {
    int total = 0;
    for (const kv::ComPtr<IBody2>& body : PartBodies(GetModelDoc(), kind, false)) {
        LONG count = 0;
        // A body whose count cannot be read adds nothing, so the total covers the bodies that
        // answered.
        if (SUCCEEDED(body->GetFaceCount(&count)))
            total += int(count);
    }
    return total;
}

int CKvPartDoc::GetEntityArrayCount() const {
    return int(PartBodies(GetModelDoc(), kv::host::kBodySolid, false).size());
}

int CKvPartDoc::GetSheetBodyCount() const {
    return int(PartBodies(GetModelDoc(), kv::host::kBodySheet, false).size());
}

bool CKvPartDoc::CollectPartObjects(DNFpArray<IBody2*>& out, int kind, bool visibleOnly) const {
    // The caller owns the references added. The size test includes entries already in the array,
    // so one old entry and one new body give true.
    for (kv::ComPtr<IBody2>& body : PartBodies(GetModelDoc(), kind, visibleOnly))
        out.Add(body.Detach());
    return out.GetSize() >= 2;
}

bool CKvPartDoc::CollectSolidAndSheetBodies(DNFpArray<IBody2*>& out) const {
    for (int kind : {kv::host::kBodySolid, kv::host::kBodySheet})
        for (kv::ComPtr<IBody2>& body : PartBodies(GetModelDoc(), kind, false))
            out.Add(body.Detach());
    return out.GetSize() >= 1;
}

int CKvPartDoc::BuildFeatureValueMap() {
    if (m_featureValues)
        return 1;
    // The map exists from here on, even if no body is found below, and its presence alone makes
    // later calls return early. ClearBodyMaps is needed before the values can be computed afresh
    // after the part changes.
    m_featureValues = std::make_unique<CMap<IFeature*, IFeature*, double, double>>(10);
    DNFpArray<IBody2*> bodies;
    CollectPartObjects(bodies, kv::host::kBodyAnyType, false);
    // The collected references are ours; they go when the map is built.
    std::vector<kv::ComPtr<IBody2>> held = dnTakeReferences(bodies);
    if (held.empty())
        return 0;
    m_bodyValues = std::make_unique<CMap<IBody2*, IBody2*, double, double>>(10);
    for (const kv::ComPtr<IBody2>& body : held) {
        // The map stores bare pointers, so this list keeps each body alive as long as its key is
        // in use.
        m_bodyKeys.push_back(body);
        (*m_bodyValues)[body.Get()] = GetBodyVolume(body.Get());
    }
    // In a one-body part every feature gets that body's volume, even one without faces. With more
    // bodies, features without faces get no entry.
    const bool single = held.size() == 1;
    const double singleValue = single ? GetBodyVolume(held.front().Get()) : 0.0;
    bool visited = false;
    kv::ComPtr<IFeature> feature;
    feature.Attach(GetFirstFeature());
    while (feature) {
        visited = true;
        LONG faces = 0;
        bool entered = false;
        if (single) {
            (*m_featureValues)[feature] = singleValue;
            entered = true;
        } else if (SUCCEEDED(feature->GetFaceCount(&faces)) && faces >= 1) {
            (*m_featureValues)[feature] = GetFeatureValue(feature);
            entered = true;
        }
        // The next feature is fetched while this one is still held, because the lines below move
        // the reference into the key list or drop it.
        IFeature* next = nullptr;
        HRESULT hr = feature->GetNextFeature(&next);
        if (entered)
            m_featureKeys.push_back(std::move(feature));
        else
            feature = nullptr;
        // Entries made so far stay in the map, and the result is still 1 because a feature was
        // visited.
        if (FAILED(hr))
            break;
        feature.Attach(next);
    }
    held.clear();
    return visited ? 1 : 0;
}

double CKvPartDoc::GetFeatureValue(IFeature* feature) const {
    LONG count = 0;
    if (!feature || FAILED(feature->GetFaceCount(&count)) || count < 1)
        return 0.0;
    std::vector<kv::ComPtr<IBody2>> bodies;
    {
        _variant_t faces;
        if (SUCCEEDED(feature->GetFaces(&faces)))
            for (const kv::ComPtr<IFace2>& face : kv::com::ObjectsOf<IFace2>(faces)) {
                kv::ComPtr<IBody2> body;
                if (SUCCEEDED(face->IGetBody(&body)) && body &&
                    std::find(bodies.begin(), bodies.end(), body) == bodies.end())
                    bodies.push_back(std::move(body));
            }
    }
    double result = 0.0;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        double value = 0.0;
        if (m_bodyValues)
            m_bodyValues->Lookup(bodies[i], value);
        // The first body replaces the initial 0, which would otherwise always win as the minimum.
        // Volumes 2.0 and 0.5 take the result from 0 to 2.0 to 0.5.
        if (i == 0 || value < result)
            result = value;
    }
    bodies.clear();
    return result;
}

void CKvPartDoc::ClearBodyMaps() {
    // Each map goes before its key list, so no map is left holding pointers whose references are
    // gone.
    m_featureValues.reset();
    m_featureKeys.clear();
    m_bodyValues.reset();
    m_bodyKeys.clear();
}

void CKvPartDoc::GetFaceAppearance(IFace2* face, double values[9]) const {
    if (!face)
        return;
    // The preset counts at this level: if the face gives no answer and the caller's eighth value
    // is not 0, the search ends here with the preset unchanged.
    ReadAppearance([&](VARIANT* out) { return face->GetMaterialPropertyValues(out); }, values);
    if (!SetsNoAppearance(values))
        return;
    kv::ComPtr<IFeature> feature;
    if (FAILED(face->GetFeature(feature.GetAddressOf())) || !feature)
        return;
    // Clears what the face answered, so that a feature without an answer does not leave the face's
    // colours standing as if they were set. The same is done before each later level.
    std::fill(values, values + 9, 0.0);
    VARIANT configuration;
    VariantInit(&configuration);
    ReadAppearance([&](VARIANT* out) { return feature->GetMaterialPropertyValues(configuration, out); },
                   values);
    if (!SetsNoAppearance(values))
        return;
    kv::ComPtr<IBody2> body;
    if (FAILED(face->IGetBody(body.GetAddressOf())) || !body)
        return;
    std::fill(values, values + 9, 0.0);
    ReadAppearance([&](VARIANT* out) { return body->GetMaterialPropertyValues(out); }, values);
    if (!SetsNoAppearance(values) || !GetApp() || !GetApp()->GetHostApp())
        return;
    // The last level asks the host's active document, which need not be the document this wrapper
    // holds. If it is not a part, the values from the body level remain.
    kv::ComPtr<IModelDoc2> active;
    kv::ComPtr<IPartDoc> part;
    if (FAILED(GetApp()->GetHostApp()->GetActiveDocument(active.GetAddressOf())) || !active ||
        FAILED(active->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(part.GetAddressOf()))))
        return;
    std::fill(values, values + 9, 0.0);
    ReadAppearance([&](VARIANT* out) { return part->GetMaterialPropertyValues(out); }, values);
}
