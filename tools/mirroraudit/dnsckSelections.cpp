/*
 * Turns the host's current selection into candidate entities and makes a symmetry plane from the
 * last of them. Refresh fills the two lists, and ResolvePlane then follows the mode: 0 takes the
 * last pick as a plane feature, 1 and 2 insert a new reference plane from the last two picks. Both
 * constructions go through BeginConstruction and TakeBuiltPlane, so an earlier built plane is
 * removed before the new one is kept. They also drive the host's selection, which is why
 * dnsckSelectNotify is cleared before an entity is selected.
 */
#include "tools/mirroraudit/dnsckSelections.h"

#include "framework/docs/CKvModelDoc.h"
#include "host/api/IEntity.h"
#include "host/api/IFace.h"
#include "host/api/IFeature.h"
#include "host/api/IFeatureManager.h"
#include "host/api/IMeasure.h"
#include "host/api/IModelDoc.h"
#include "host/api/IRefGeometry.h"
#include "host/api/ISelectionManager.h"
#include "host/api/ISurface.h"
#include "host/api/IVertex.h"
#include "platform/com/ComPtr.h"
#include "tools/mirroraudit/dnsckApp.h"
#include "tools/mirroraudit/dnsckDoc.h"

#include <algorithm>
#include <cmath>

// Starts at 1, so picks are noticed until the tool clears it for a selection of its own.
int dnsckSelectNotify = 1;

namespace {

// Host selection types that can define the plane.
using kv::host::selection_type::kFaceType;
using kv::host::selection_type::kRefPlaneType;
using kv::host::selection_type::kRefPointType;
using kv::host::selection_type::kVertexType;

// Null when there is no application object or no current document; callers test the result and do
// not release it.
IModelDoc2* ActiveModel() {
    if (!g_pSCKApp)
        return nullptr;
    CKvModelDoc* doc = g_pSCKApp->GetCurrentDoc();
    return doc ? doc->GetModelDoc2() : nullptr;
}

// A failed query counts as not planar, so Collect leaves such a face out.
bool IsPlanar(IFace2* face) {
    kv::ComPtr<ISurface> surface;
    if (FAILED(face->IGetSurface(surface.GetAddressOf())) || !surface)
        return false;
    VARIANT_BOOL plane = VARIANT_FALSE;
    return SUCCEEDED(surface->IsPlane(&plane)) && plane != VARIANT_FALSE;
}

// Reference plane constraints: midway between two references, on one reference.
constexpr LONG kMidPlane = 128;
constexpr LONG kCoincident = 4;

/// The model-space point of a vertex or reference point (through its component in an
/// assembly); false for anything else.
bool PointOf(IUnknown* object, double point[3]) {
    kv::ComPtr<IPositionedEntity> positioned;
    kv::ComPtr<IFeature> feature;
    // Reference points are collected as their feature, so a feature is looked through to its
    // specific object; anything else is asked for IVertex directly. The pointer stays null when
    // neither route gives a point.
    if (object &&
        SUCCEEDED(object->QueryInterface(IID_IFeature, reinterpret_cast<void**>(feature.GetAddressOf()))) &&
        feature) {
        kv::ComPtr<IDispatch> specific;
        if (SUCCEEDED(feature->GetSpecificFeature(specific.GetAddressOf())) && specific)
            specific->QueryInterface(IID_IRefPoint, reinterpret_cast<void**>(positioned.GetAddressOf()));
    } else if (object) {
        object->QueryInterface(IID_IVertex, reinterpret_cast<void**>(positioned.GetAddressOf()));
    }
    double local[3];
    if (!positioned || FAILED(positioned->GetLocalPoint(local)))
        return false;
    // Identity rotation, no translation and scale 1 at index 12: if GetTransform leaves the array
    // unwritten, the local point passes through unchanged.
    double m[16] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    positioned->GetTransform(m);
    dnsckTransformPoint(m, local, point);
    return true;
}

/// Gives the selected `entity` the mark `mark` again. While the page is open, the selection box
/// that has the focus takes an unmarked pick as its own, the tool's own picks included; the
/// reference plane insertion finds its references by their marks.
void KeepMark(IModelDoc2* model, IUnknown* entity, long mark) {
    kv::ComPtr<ISelectionManager> selection;
    // COM guarantees one stable pointer per object only for IUnknown, and the selection hands out
    // IDispatch, so both sides are queried for IUnknown before they are compared.
    kv::ComPtr<IUnknown> wanted;
    if (!model || !entity || FAILED(model->GetSelectionManager(selection.GetAddressOf())) || !selection ||
        FAILED(entity->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(wanted.GetAddressOf()))))
        return;
    LONG count = 0;
    selection->GetSelectedObjectCount(-1, &count);
    for (LONG index = 1; index <= count; ++index) {
        kv::ComPtr<IDispatch> object;
        kv::ComPtr<IUnknown> identity;
        if (FAILED(selection->GetSelectedObject(index, -1, object.GetAddressOf())) || !object ||
            FAILED(object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(identity.GetAddressOf()))) ||
            identity.Get() != wanted.Get())
            continue;
        VARIANT_BOOL done = VARIANT_FALSE;
        selection->SetSelectedObjectMark(index, mark, &done);
        return;
    }
}

/// The Symmetry Check document of the active document, or null.
dnsckDoc* CheckDocOf() {
    return g_pSCKApp ? dynamic_cast<dnsckDoc*>(g_pSCKApp->GetCurrentDoc()) : nullptr;
}

} // namespace

dnsckSelections::~dnsckSelections() {
    Clear();
}

void dnsckSelections::ReleaseItems() {
    m_all.clear();
    m_current.clear();
}

void dnsckSelections::Refresh() {
    ReleaseItems();
    Collect();
}

// Appends without emptying the lists, which is why Refresh releases them first. A document that is
// neither a part nor an assembly adds nothing.
void dnsckSelections::Collect() {
    IModelDoc2* model = ActiveModel();
    if (!model)
        return;
    kv::ComPtr<IDispatch> part, assembly;
    model->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(part.GetAddressOf()));
    model->QueryInterface(IID_IAssemblyDoc, reinterpret_cast<void**>(assembly.GetAddressOf()));
    if (!part && !assembly)
        return;
    kv::ComPtr<ISelectionManager> selection;
    if (FAILED(model->GetSelectionManager(selection.GetAddressOf())) || !selection)
        return;
    LONG count = 0;
    selection->GetSelectedObjectCount(-1, &count);
    for (LONG i = 1; i <= count; ++i) {
        LONG type = -1;
        selection->GetSelectedObjectType(i, -1, &type);
        kv::ComPtr<IDispatch> object;
        if (FAILED(selection->GetSelectedObject(i, -1, object.GetAddressOf())) || !object)
            continue;
        // Planes and reference points are kept as their IFeature, the interface ResolvePlane and
        // PointOf ask for later.
        if (type == kRefPlaneType || type == kRefPointType) {
            kv::ComPtr<IFeature> feature;
            if (SUCCEEDED(object.As(feature)) && feature)
                AddUnique(type, feature.Get());
        } else if (type == kFaceType) {
            kv::ComPtr<IFace2> face;
            if (SUCCEEDED(object.As(face)) && face && IsPlanar(face.Get()))
                AddUnique(type, face.Get());
        } else if (type == kVertexType) {
            kv::ComPtr<IVertex> vertex;
            if (SUCCEEDED(object.As(vertex)) && vertex)
                AddUnique(type, vertex.Get());
        }
    }
}

// The order is the list size before adding plus one: the third distinct entity finds two items and
// gets 3. A repeat keeps its first place, so adding A, B and the same A again leaves B last, and
// the plane is made from the end of the list.
void dnsckSelections::AddUnique(int type, IUnknown* entity) {
    for (const dnsckSelItem& item : m_all)
        if (item.entity == entity)
            return;
    const dnsckSelItem item{type, entity, 1, static_cast<int>(m_all.size()) + 1};
    m_all.push_back(item);
    m_current.push_back(item);
}

void dnsckSelections::SetPlane(IRefPlane* plane, IFeature* feature) {
    m_refPlane = plane;
    m_planeEntity = feature;
}

void dnsckSelections::ResolvePlane() {
    if (m_mode == 1)
        BuildMidPlane();
    if (m_mode == 2)
        BuildBisector();
    // Mode 0 needs a last pick that offers IFeature; with an empty list or another kind of entity
    // the current plane is kept.
    if (m_mode != 0 || m_current.empty())
        return;
    kv::ComPtr<IFeature> feature;
    IUnknown* entity = m_current.back().entity;
    if (!entity ||
        FAILED(entity->QueryInterface(IID_IFeature, reinterpret_cast<void**>(feature.GetAddressOf()))) ||
        !feature)
        return;
    kv::ComPtr<IDispatch> specific;
    kv::ComPtr<IRefPlane> plane;
    if (SUCCEEDED(feature->GetSpecificFeature(specific.GetAddressOf())) && specific)
        specific.As(plane);
    SetPlane(plane.Get(), feature.Get());
}

void dnsckSelections::DeleteBuiltPlane() {
    // Only a plane this object built is deleted, whatever the mode is now: a plane the user
    // selected is never touched.
    IModelDoc2* model = ActiveModel();
    if (!m_built || !model || !m_planeEntity)
        return;
    dnsckDeleteFeature(model, m_planeEntity);
    m_planeEntity = nullptr;
    m_built = false;
}

// A check document is required because TakeBuiltPlane finds the new plane's feature through it.
// With the picks P, Q, R the result is a = R and b = Q.
bool dnsckSelections::BeginConstruction(kv::ComPtr<IUnknown>& a, kv::ComPtr<IUnknown>& b) {
    if (!CheckDocOf() || m_current.size() < 2)
        return false;
    // The construction selects and clears in the host, and each change the host reports refills
    // the lists: the two entities are held for as long as it needs them.
    a = m_current[m_current.size() - 1].entity;
    b = m_current[m_current.size() - 2].entity;
    // A plane built before gives way to the new one.
    DeleteBuiltPlane();
    return true;
}

void dnsckSelections::BuildMidPlane() {
    kv::ComPtr<IUnknown> a, b;
    IModelDoc2* model = ActiveModel();
    if (!model || !BeginConstruction(a, b))
        return;
    // Only a completed measurement can stop the construction: if the measure object cannot be made
    // or Calculate fails, this stays true and the insertion itself decides.
    bool goOn = true;
    kv::ComPtr<IMeasure> measure;
    if (SUCCEEDED(model->CreateMeasure(measure.GetAddressOf())) && measure) {
        dnsckSelectEntity(a.Get(), false, 0);
        dnsckSelectEntity(b.Get(), true, 0);
        VARIANT none;
        VariantInit(&none);
        VARIANT_BOOL done = VARIANT_FALSE, parallel = VARIANT_FALSE;
        if (SUCCEEDED(measure->Calculate(none, &done)) && done != VARIANT_FALSE)
            goOn = SUCCEEDED(measure->get_IsParallel(&parallel)) && parallel != VARIANT_FALSE;
    }
    // The selection made for measuring is dropped, so that the references can be picked afresh
    // with the marks 0 and 1 for the insertion.
    model->ClearSelection();
    if (!goOn || !a || !b)
        return;
    dnsckSelectEntity(a.Get(), false, 0);
    dnsckSelectEntity(b.Get(), true, 1);
    KeepMark(model, a.Get(), 0);
    KeepMark(model, b.Get(), 1);
    kv::ComPtr<IFeatureManager> features;
    kv::ComPtr<IRefPlane> plane;
    if (SUCCEEDED(model->GetFeatureManager(features.GetAddressOf())) && features) {
        dnsckSelectNotify = 0;
        features->InsertRefPlane(kMidPlane, 0.0, kMidPlane, 0.0, 0, 0.0, plane.GetAddressOf());
        // Second attempt with the last pick alone and the coincident constraint, which puts the
        // plane on that reference. For two coplanar references this is also the plane midway
        // between them.
        if (!plane) {
            dnsckSelectEntity(a.Get(), false, 0);
            KeepMark(model, a.Get(), 0);
            // The selection handler may have set the flag again after the pick above, so it is
            // cleared once more for the insertion.
            dnsckSelectNotify = 0;
            features->InsertRefPlane(kCoincident, 0.0, 0, 0.0, 0, 0.0, plane.GetAddressOf());
        }
    }
    if (plane)
        TakeBuiltPlane(plane.Get());
    model->ClearSelection();
}

void dnsckSelections::BuildBisector() {
    kv::ComPtr<IUnknown> a, b;
    IModelDoc2* model = ActiveModel();
    if (!model || !BeginConstruction(a, b) || !a || !b)
        return;
    double p1[3], p2[3];
    if (!PointOf(a.Get(), p1) || !PointOf(b.Get(), p2))
        return;
    const double d[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // Coincident points give no direction to divide by; the negated test also rejects a NaN
    // length.
    if (!(length > 1e-12))
        return;
    const double n[3] = {d[0] / length, d[1] / length, d[2] / length};
    const double m[3] = {(p1[0] + p2[0]) / 2, (p1[1] + p2[1]) / 2, (p1[2] + p2[2]) / 2};
    // Two unit vectors square to n and to each other span the plane through M whatever the
    // direction of n.
    const int least = std::fabs(n[0]) <= std::fabs(n[1]) && std::fabs(n[0]) <= std::fabs(n[2]) ? 0
                      : std::fabs(n[1]) <= std::fabs(n[2])                                     ? 1
                                                                                               : 2;
    // The axis where n is smallest is far from parallel to n, so the cross product u cannot
    // vanish: its length is at least the square root of 2/3, about 0.82, and the division below is
    // well conditioned.
    double axis[3] = {0, 0, 0};
    axis[least] = 1.0;
    double u[3] = {n[1] * axis[2] - n[2] * axis[1], n[2] * axis[0] - n[0] * axis[2],
                   n[0] * axis[1] - n[1] * axis[0]};
    const double ulen = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    for (double& value : u)
        value /= ulen;
    const double v[3] = {n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]};
    // For the points (0,0,0) and (2,0,0), n is (1,0,0), the chosen axis is y, u is (0,0,1) and v
    // is (0,-1,0). The three points are then (1,0,1), (1,-1,0) and M itself, (1,0,0), which define
    // the plane x = 1.
    const double points[9] = {m[0] + u[0], m[1] + u[1], m[2] + u[2], m[0] + v[0], m[1] + v[1],
                              m[2] + v[2], m[0],        m[1],        m[2]};
    kv::ComPtr<IRefPlane> plane;
    model->InsertRefPlaneThroughPoints(points, 1, plane.GetAddressOf());
    if (plane)
        TakeBuiltPlane(plane.Get());
}

void dnsckSelections::TakeBuiltPlane(IRefPlane* plane) {
    dnsckDoc* doc = CheckDocOf();
    kv::ComPtr<IFeature> feature;
    if (doc)
        feature = doc->FindFeatureByType(L"REFPLANE");
    SetPlane(plane, feature.Get());
    // Built means that DeleteBuiltPlane has a feature to delete; without one the plane is still
    // held in m_refPlane but this object will not remove it.
    m_built = feature != nullptr;
}

void dnsckSelectEntity(IUnknown* object, bool append, long mark) {
    kv::ComPtr<IEntity> entity;
    if (!object ||
        FAILED(object->QueryInterface(IID_IEntity, reinterpret_cast<void**>(entity.GetAddressOf()))) ||
        !entity)
        return;
    // Cleared only once a selection is about to be requested; the early return above leaves the
    // flag alone, so it does not cause a later user pick to be skipped.
    dnsckSelectNotify = 0;
    VARIANT_BOOL selected = VARIANT_FALSE;
    entity->Select(append ? VARIANT_TRUE : VARIANT_FALSE, mark, &selected);
}

// The point is a row vector: it is rotated, scaled by m[12], then moved by m[9] to m[11]. With no
// rotation, scale 2 and translation (10,0,0), the point (1,2,3) becomes (12,4,6). The local buffer
// lets out be the same array as point.
void dnsckTransformPoint(const double* m, const double point[3], double out[3]) {
    double result[3];
    for (int j = 0; j < 3; ++j)
        result[j] = (point[0] * m[j] + point[1] * m[3 + j] + point[2] * m[6 + j]) * m[12] + m[9 + j];
    std::copy(result, result + 3, out);
}

void dnsckDeleteFeature(IModelDoc2* model, IFeature* feature) {
    if (!model || !feature)
        return;
    // DeleteSelection works on whatever is selected, so the selection is emptied and then replaced
    // by this one feature. If selecting it fails, nothing is deleted.
    model->ClearSelection();
    dnsckSelectNotify = 0;
    VARIANT_BOOL selected = VARIANT_FALSE;
    feature->Select(VARIANT_FALSE, 0, &selected);
    if (selected != VARIANT_FALSE) {
        // The handler may have set the flag back after the selection, so it is cleared again for
        // the deletion.
        dnsckSelectNotify = 0;
        VARIANT_BOOL done = VARIANT_FALSE;
        model->DeleteSelection(0, &done);
    }
    // Set back explicitly in case no notification arrived to do it; left at 0, the next user pick
    // would be skipped.
    dnsckSelectNotify = 1;
}

// Drops references only: a built plane stays in the model, and with m_built reset this object can
// no longer delete it. DeleteBuiltPlane must therefore run first when the plane is meant to go.
void dnsckSelections::Clear() {
    m_built = false;
    m_planeEntity = nullptr;
    m_refPlane = nullptr;
    ReleaseItems();
}
