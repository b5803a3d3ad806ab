#include "tools/mirroraudit/dnsckSelections.h"

#include "framework/docs/CKvModelDoc.h"
#include "host/api/IFace.h"
#include "host/api/IFeature.h"
#include "host/api/IModelDoc.h"
#include "host/api/IRefGeometry.h"
#include "host/api/ISelectionManager.h"
#include "host/api/ISurface.h"
#include "host/api/IVertex.h"
#include "platform/com/ComPtr.h"
#include "tools/mirroraudit/dnsckApp.h"

int dnsckSelectNotify = 1;

namespace {

// Host selection types that can define the plane.
constexpr long kPlanarFace = 2;
constexpr long kVertex = 3;
constexpr long kRefPlane = 4;
constexpr long kRefPoint = 6;

IModelDoc2* ActiveModel() {
    if (!g_pSCKApp)
        return nullptr;
    CKvModelDoc* doc = g_pSCKApp->GetCurrentDoc();
    return doc ? doc->GetModelDoc2() : nullptr;
}

bool IsPlanar(IFace2* face) {
    kv::ComPtr<ISurface> surface;
    if (FAILED(face->IGetSurface(surface.GetAddressOf())) || !surface)
        return false;
    VARIANT_BOOL plane = VARIANT_FALSE;
    return SUCCEEDED(surface->IsPlane(&plane)) && plane != VARIANT_FALSE;
}

} // namespace

dnsckSelections::~dnsckSelections() {
    Clear();
}

void dnsckSelections::ReleaseItems() {
    for (dnsckSelItem& item : m_all)
        if (item.entity)
            item.entity->Release();
    m_all.clear();
    m_current.clear();
}

void dnsckSelections::Refresh() {
    ReleaseItems();
    Collect();
}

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
        if (type == kRefPlane || type == kRefPoint) {
            kv::ComPtr<IFeature> feature;
            if (SUCCEEDED(object.As(feature)) && feature)
                AddUnique(type, feature.Get());
        } else if (type == kPlanarFace) {
            kv::ComPtr<IFace2> face;
            if (SUCCEEDED(object.As(face)) && face && IsPlanar(face.Get()))
                AddUnique(type, face.Get());
        } else if (type == kVertex) {
            kv::ComPtr<IVertex> vertex;
            if (SUCCEEDED(object.As(vertex)) && vertex)
                AddUnique(type, vertex.Get());
        }
    }
}

void dnsckSelections::AddUnique(int type, IUnknown* entity) {
    for (const dnsckSelItem& item : m_all)
        if (item.entity == entity)
            return;
    if (entity)
        entity->AddRef();
    const dnsckSelItem item{type, entity, 1, static_cast<int>(m_all.size()) + 1};
    m_all.push_back(item);
    m_current.push_back(item);
}

void dnsckSelections::SetPlane(IRefPlane* plane, IFeature* feature) {
    if (plane)
        plane->AddRef();
    if (m_refPlane)
        m_refPlane->Release();
    m_refPlane = plane;
    if (feature)
        feature->AddRef();
    if (m_planeEntity)
        m_planeEntity->Release();
    m_planeEntity = feature;
}

void dnsckSelections::ResolvePlane() {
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
    if (m_mode != 1 && m_mode != 2)
        return;
    IModelDoc2* model = ActiveModel();
    if (!model || !m_planeEntity)
        return;
    dnsckDeleteFeature(model, m_planeEntity);
    m_planeEntity->Release();
    m_planeEntity = nullptr;
}

void dnsckDeleteFeature(IModelDoc2* model, IFeature* feature) {
    if (!model || !feature)
        return;
    model->ClearSelection();
    dnsckSelectNotify = 0;
    VARIANT_BOOL selected = VARIANT_FALSE;
    feature->Select(VARIANT_FALSE, 0, &selected);
    if (selected != VARIANT_FALSE) {
        dnsckSelectNotify = 0;
        VARIANT_BOOL done = VARIANT_FALSE;
        model->DeleteSelection(0, &done);
    }
    dnsckSelectNotify = 1;
}

void dnsckSelections::Clear() {
    if (m_planeEntity)
        m_planeEntity->Release();
    m_planeEntity = nullptr;
    if (m_refPlane)
        m_refPlane->Release();
    m_refPlane = nullptr;
    ReleaseItems();
}
