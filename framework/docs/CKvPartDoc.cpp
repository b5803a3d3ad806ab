#include "framework/docs/CKvPartDoc.h"

#include "framework/app/kvxEvents.h"
#include "framework/docs/TessRecords.h"
#include "host/api/IBody.h"
#include "host/api/IFace.h"
#include "host/api/IFeature.h"
#include "host/api/IPartDoc.h"
#include "host/api/ITessellation.h"

#include <vector>

namespace {

/// The values of a VARIANT array of integers; empty for anything else. Clears the VARIANT.
std::vector<LONG> Longs(VARIANT& value) {
    std::vector<LONG> values;
    if ((value.vt & VT_ARRAY) && value.parray) {
        LONG lower = 0, upper = -1;
        SafeArrayGetLBound(value.parray, 1, &lower);
        SafeArrayGetUBound(value.parray, 1, &upper);
        for (LONG i = lower; i <= upper; ++i) {
            LONG item = 0;
            if (SUCCEEDED(SafeArrayGetElement(value.parray, &i, &item)))
                values.push_back(item);
        }
    }
    VariantClear(&value);
    return values;
}

/// The point of a tessellation vertex, or null.
dnTessVertex* MakeVertex(ITessellation* tessellation, LONG id) {
    VARIANT point;
    VariantInit(&point);
    if (FAILED(tessellation->GetVertexPoint(id, &point)))
        return nullptr;
    double xyz[3];
    bool ok = point.vt == (VT_ARRAY | VT_R8) && point.parray;
    for (LONG i = 0; ok && i < 3; ++i)
        ok = SUCCEEDED(SafeArrayGetElement(point.parray, &i, xyz + i));
    VariantClear(&point);
    if (!ok)
        return nullptr;
    auto* vertex = new dnTessVertex(xyz[0], xyz[1], xyz[2]);
    vertex->SetId(id);
    return vertex;
}

} // namespace

CKvPartDoc::CKvPartDoc(IModelDoc* doc) : CKvModelDoc(doc) {}

CKvPartDoc::~CKvPartDoc() {
    delete m_sink;
    ReleaseSavedFeatureName();
}

void CKvPartDoc::AttachToApp(CKvApp* app) {
    if (!m_sink) {
        m_sink = new kvxPartEvents(this);
        m_sink->Connect(GetModelDoc());
    }
    CKvModelDoc::AttachToApp(app);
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
    IPartDoc* part = nullptr;
    if (!GetModelDoc() ||
        FAILED(GetModelDoc()->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(&part))) || !part)
        return nullptr;
    IFeature* feature = nullptr;
    BSTR text = SysAllocString(name.GetString());
    if (FAILED(part->FeatureByName(text, &feature)))
        feature = nullptr;
    SysFreeString(text);
    part->Release();
    return feature;
}

dnTriangle* CKvPartDoc::MakeFacetTriangle(ITessellation* tessellation, long facetId) {
    if (!tessellation)
        return nullptr;
    VARIANT finIds;
    VariantInit(&finIds);
    if (FAILED(tessellation->GetFins(facetId, &finIds)))
        return nullptr;
    std::vector<dnTessVertex*> corners;
    for (LONG fin : Longs(finIds)) {
        VARIANT vertexIds;
        VariantInit(&vertexIds);
        if (FAILED(tessellation->GetFinVertices(fin, &vertexIds)))
            continue;
        for (LONG id : Longs(vertexIds)) {
            bool known = false;
            for (const dnTessVertex* corner : corners)
                known = known || corner->GetId() == id;
            if (known)
                continue;
            if (dnTessVertex* vertex = MakeVertex(tessellation, id))
                corners.push_back(vertex);
            if (corners.size() == 3)
                break;
        }
        if (corners.size() == 3)
            break;
    }
    if (corners.size() < 3) {
        for (dnTessVertex* corner : corners)
            delete corner;
        return nullptr;
    }
    // A, C, B: the normal points to the other side of the host's own corner order.
    auto* triangle = new dnTriangle(corners[0], corners[2], corners[1]);
    triangle->SetIndex(facetId);
    return triangle;
}

dnBodyTriangles* CKvPartDoc::TessellateBody(IBody2* body, double tolerance, double) const {
    if (!body)
        return nullptr;
    VARIANT noFaces;
    VariantInit(&noFaces);
    ITessellation* tessellation = nullptr;
    if (FAILED(body->GetTessellation(noFaces, &tessellation)) || !tessellation)
        return nullptr;
    tessellation->put_CurveChordTolerance(tolerance);
    tessellation->put_NeedFaceFacetMap(1);
    tessellation->put_NeedFacetFinMap(1);
    tessellation->put_NeedFinVertexMap(1);
    tessellation->put_NeedVertexPoints(1);
    tessellation->put_NeedEdgeFinMap(1);
    tessellation->put_ImprovementLevel(1);
    VARIANT_BOOL done = 0;
    if (FAILED(tessellation->Tessellate(&done)) || done != 1) {
        tessellation->Release();
        return nullptr;
    }

    auto* result = new dnBodyTriangles;
    IFace2* face = nullptr;
    if (FAILED(body->IGetFirstFace(&face)))
        face = nullptr;
    while (face) {
        auto* triangles = new dnFaceTriangles;
        // The host answers no appearance values yet: every triangle keeps zeros.
        const double appearance[9] = {};
        LONG faceId = 0;
        if (SUCCEEDED(face->GetFaceId(&faceId)) && faceId > 0)
            triangles->SetFaceId(faceId);
        VARIANT facetIds;
        VariantInit(&facetIds);
        if (SUCCEEDED(tessellation->GetFacets(face, &facetIds))) {
            for (LONG facet : Longs(facetIds)) {
                dnTriangle* triangle = MakeFacetTriangle(tessellation, facet);
                if (!triangle)
                    continue;
                std::copy(appearance, appearance + 9, triangle->appearance);
                triangles->AddIfNotNull(triangle);
            }
        }
        result->AddIfNotNull(triangles);
        IFace2* next = nullptr;
        if (FAILED(face->IGetNextFace(&next)))
            next = nullptr;
        face->Release();
        face = next;
    }
    tessellation->Release();
    return result;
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
    LONG type = 5;
    body->GetType(&type);
    if (type != 0)
        return 0.0;
    double values[12] = {};
    body->IGetMassProperties(1.0, values);
    return values[3];
}

void CKvPartDoc::GetBodyBoxExtents(IBody2* body, double out[3]) {
    double box[6];
    if (!body || !out || FAILED(body->IGetBodyBox(box)))
        return;
    for (int i = 0; i < 3; ++i)
        out[i] = box[i + 3] - box[i];
}

void CKvPartDoc::NumberBodyFaces(IBody2* body) {
    IFace2* face = nullptr;
    if (!body || FAILED(body->IGetFirstFace(&face)))
        return;
    for (LONG id = 1; face; ++id) {
        face->SetFaceId(id);
        IFace2* next = nullptr;
        if (FAILED(face->IGetNextFace(&next)))
            next = nullptr;
        face->Release();
        face = next;
    }
}

void CKvPartDoc::RecordRollbackPosition() {
    IModelDoc2* doc = QueryDocInterface();
    if (!doc)
        return;
    LONG count = 0;
    doc->GetFeatureCount(&count);
    for (LONG position = 0; position < count; ++position) {
        IFeature* feature = nullptr;
        if (FAILED(doc->FeatureByPositionReverse(position, &feature)) || !feature)
            continue;
        VARIANT_BOOL rolledBack = 1;
        BSTR name = nullptr;
        const bool found = SUCCEEDED(feature->IsRolledBack(&rolledBack)) && rolledBack == 0 &&
                           SUCCEEDED(feature->get_Name(&name));
        feature->Release();
        if (found) {
            ReleaseSavedFeatureName();
            m_savedFeatureName = name;
            break;
        }
    }
    doc->Release();
}

void CKvPartDoc::ReleaseSavedFeatureName() {
    SysFreeString(m_savedFeatureName);
    m_savedFeatureName = nullptr;
}
