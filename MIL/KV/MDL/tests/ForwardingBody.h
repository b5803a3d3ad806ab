// A test double for the host body: every call goes to a real host body, except that its
// booleans never hand this object back among their results (the real host always does), so
// the tests can show how the layer's booleans treat a host that answers other bodies only.
#pragma once

#include "host/api/IBody.h"
#include "host/api/IEnumBodies.h"
#include "host/api/IEnumFaces.h"
#include "platform/com/RefCounted.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace mdl_test {

class ForwardingBody final : public kv::com::RefCounted<IBody2> {
public:
    /// Takes a reference of inner; starts with one reference of its own.
    explicit ForwardingBody(IBody2* inner) : inner_(inner) { inner_->AddRef(); }
    ULONG References() {
        AddRef();
        return Release();
    }

    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (object && (riid == IID_IDispatch || riid == IID_IEntity || riid == IID_IBody)) {
            *object = static_cast<IBody2*>(this);
            AddRef();
            return S_OK;
        }
        return RefCounted::QueryInterface(riid, object);
    }
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

    HRESULT GetCollection(IDispatch** collection) override { return inner_->GetCollection(collection); }
    HRESULT GetSourceList(IBodySourceList** list) override { return inner_->GetSourceList(list); }
    HRESULT get_Visible(VARIANT_BOOL* visible) override { return inner_->get_Visible(visible); }
    HRESULT HideBody(VARIANT_BOOL hide, VARIANT_BOOL* done) override { return inner_->HideBody(hide, done); }
    HRESULT Display(IDispatch* partDocument, LONG colour, LONG option, VARIANT_BOOL* done) override {
        return inner_->Display(partDocument, colour, option, done);
    }
    HRESULT Hide(IDispatch* partDocument) override { return inner_->Hide(partDocument); }
    HRESULT PreparePartCopy(IDispatch* partDocument) override {
        return inner_->PreparePartCopy(partDocument);
    }
    HRESULT GetFeatureCount(LONG* count) override { return inner_->GetFeatureCount(count); }
    HRESULT GetFeatures(VARIANT* features) override { return inner_->GetFeatures(features); }
    /// The inner body's boolean, with the inner body itself left out of the results.
    HRESULT IOperations(LONG code, IBody2* tool, LONG capacity, IBody2** results, LONG* count) override {
        std::vector<IBody2*> all(std::max<LONG>(capacity, 1) + 1, nullptr);
        HRESULT hr = inner_->IOperations(code, tool, LONG(all.size()), all.data(), count);
        if (hr != S_OK || *count <= 0)
            return hr;
        if (all[0] == inner_)
            all[0]->Release();
        std::vector<IBody2*> others;
        for (std::size_t i = 0; i < all.size() && i < std::size_t(*count); ++i)
            if (all[i] && all[i] != inner_)
                others.push_back(all[i]);
        *count = LONG(others.size());
        for (std::size_t i = 0; i < others.size(); ++i) {
            if (LONG(i) < capacity)
                results[i] = others[i];
            else
                others[i]->Release();
        }
        return S_OK;
    }

    HRESULT GetType(LONG* type) override { return inner_->GetType(type); }
    HRESULT GetSelectionType(LONG* type) override { return inner_->GetSelectionType(type); }
    HRESULT Select(VARIANT_BOOL append, LONG mark, VARIANT_BOOL* selected) override {
        return inner_->Select(append, mark, selected);
    }
    HRESULT SelectWithData(VARIANT_BOOL append, IDispatch* data, VARIANT_BOOL* selected) override {
        return inner_->SelectWithData(append, data, selected);
    }
    HRESULT DeSelect(VARIANT_BOOL* done) override { return inner_->DeSelect(done); }
    HRESULT AttachTextItem(LONG kind, LONG option, IDispatch* item, LONG* index) override {
        return inner_->AttachTextItem(kind, option, item, index);
    }
    HRESULT GetComponent(IDispatch** component) override { return inner_->GetComponent(component); }
    HRESULT GetFeature(IFeature** feature) override { return inner_->GetFeature(feature); }
    HRESULT DefineAttribute(BSTR name, LONG* id) override { return inner_->DefineAttribute(name, id); }
    HRESULT SetAttributeText(LONG id, BSTR text) override { return inner_->SetAttributeText(id, text); }
    HRESULT GetAttributeText(LONG id, BSTR* text) override { return inner_->GetAttributeText(id, text); }
    HRESULT RemoveAttribute(LONG id, VARIANT_BOOL* removed) override {
        return inner_->RemoveAttribute(id, removed);
    }
    HRESULT GetOwner(IDispatch** owner) override { return inner_->GetOwner(owner); }
    HRESULT GetOwnerText(BSTR* text) override { return inner_->GetOwnerText(text); }
    HRESULT IGetMassProperties(double density, double* values) override {
        return inner_->IGetMassProperties(density, values);
    }
    HRESULT IGetBodyBox(double* box) override { return inner_->IGetBodyBox(box); }
    HRESULT GetExtremePoint(double dx, double dy, double dz, double* x, double* y, double* z,
                            double* spare) override {
        return inner_->GetExtremePoint(dx, dy, dz, x, y, z, spare);
    }
    HRESULT GetFaceCount(LONG* count) override { return inner_->GetFaceCount(count); }
    HRESULT IGetFirstFace(IFace2** face) override { return inner_->IGetFirstFace(face); }
    HRESULT EnumFaces(IEnumFaces** faces) override { return inner_->EnumFaces(faces); }
    HRESULT GetEdgeCount(LONG* count) override { return inner_->GetEdgeCount(count); }
    HRESULT ICopy(IBody2** copy) override { return inner_->ICopy(copy); }
    HRESULT ISetXform(const double* xform, VARIANT_BOOL* done) override {
        return inner_->ISetXform(xform, done);
    }
    HRESULT Check(LONG* valid) override { return inner_->Check(valid); }
    HRESULT RemoveRedundantTopology(VARIANT_BOOL* done) override {
        return inner_->RemoveRedundantTopology(done);
    }
    HRESULT GetTransformTo(IBody2* other, IMathTransform** transform, VARIANT_BOOL* isCopy) override {
        return inner_->GetTransformTo(other, transform, isCopy);
    }
    HRESULT IDeleteFaces2(LONG count, IFace2** faces, LONG option, LONG heal, VARIANT_BOOL* done) override {
        return inner_->IDeleteFaces2(count, faces, option, heal, done);
    }
    HRESULT CheckFaults(LONG* count, VARIANT* codes) override { return inner_->CheckFaults(count, codes); }
    HRESULT ICreateBodyFromFaces(LONG count, VARIANT faces, IBody2** body) override {
        return inner_->ICreateBodyFromFaces(count, faces, body);
    }
    HRESULT IDeleteBlends(LONG count, IFace2** faces, VARIANT_BOOL* done) override {
        return inner_->IDeleteBlends(count, faces, done);
    }
    HRESULT Operations(LONG code, VARIANT tools, LONG reserved1, LONG reserved2, LONG reserved3,
                       double tolerance, LONG* error, IEnumBodies** bodies) override {
        return inner_->Operations(code, tools, reserved1, reserved2, reserved3, tolerance, error, bodies);
    }
    HRESULT CreatePlanarSurface(const double* point, const double* normal, ISurface** surface) override {
        return inner_->CreatePlanarSurface(point, normal, surface);
    }
    HRESULT CreateLine(const double* point, const double* direction, ICurve** line) override {
        return inner_->CreateLine(point, direction, line);
    }
    HRESULT CreateArc(const double* centre, const double* axis, double radius, const double* start,
                      const double* end, ICurve** arc) override {
        return inner_->CreateArc(centre, axis, radius, start, end, arc);
    }
    HRESULT CreateOffsetSurface(ISurface* surface, double distance, ISurface** offset) override {
        return inner_->CreateOffsetSurface(surface, distance, offset);
    }
    HRESULT CreateBsplineCurve(const double* header, const double* knots, const double* controls,
                               ICurve** curve) override {
        return inner_->CreateBsplineCurve(header, knots, controls, curve);
    }
    HRESULT GetStatus(LONG* status) override { return inner_->GetStatus(status); }
    HRESULT IsLocked(VARIANT_BOOL* locked) override { return inner_->IsLocked(locked); }
    HRESULT get_IsGraphicsOnly(VARIANT_BOOL* graphicsOnly) override {
        return inner_->get_IsGraphicsOnly(graphicsOnly);
    }
    HRESULT CreateSplineThroughPoints(LONG count, const double* points, ICurve** spline) override {
        return inner_->CreateSplineThroughPoints(count, points, spline);
    }
    HRESULT GetEdges(VARIANT* edges) override { return inner_->GetEdges(edges); }
    HRESULT GetMassPropertiesWithAccuracy(double accuracy, double* values) override {
        return inner_->GetMassPropertiesWithAccuracy(accuracy, values);
    }
    /// When set, answers GetTessellation in place of the inner body.
    std::function<HRESULT(VARIANT faces, ITessellation** tessellation)> tessellation_answer;
    HRESULT GetTessellation(VARIANT faces, ITessellation** tessellation) override {
        if (tessellation_answer)
            return tessellation_answer(faces, tessellation);
        return inner_->GetTessellation(faces, tessellation);
    }
    HRESULT get_Name(BSTR* name) override { return inner_->get_Name(name); }
    HRESULT get_Marked(VARIANT_BOOL* marked) override { return inner_->get_Marked(marked); }
    HRESULT put_Marked(VARIANT_BOOL marked) override { return inner_->put_Marked(marked); }
    HRESULT GetMaterialPropertyValues(VARIANT* values) override {
        return inner_->GetMaterialPropertyValues(values);
    }
    HRESULT SetMaterialPropertyValues(VARIANT values, VARIANT_BOOL* done) override {
        return inner_->SetMaterialPropertyValues(values, done);
    }
    HRESULT RemoveMaterialProperty(VARIANT_BOOL* done) override {
        return inner_->RemoveMaterialProperty(done);
    }
    HRESULT IGetIntersectionEdgeCount(IBody2* tool, LONG* count) override {
        return inner_->IGetIntersectionEdgeCount(tool, count);
    }
    HRESULT IGetIntersectionEdges(IBody2* tool, LONG pairs, IEdge** edges) override {
        return inner_->IGetIntersectionEdges(tool, pairs, edges);
    }

private:
    ~ForwardingBody() override { inner_->Release(); }

    IBody2* inner_;
};

} // namespace mdl_test
