// ITessellation over a body: settings, then Tessellate meshes a copy of the body.
#pragma once

#include "host/api/ITessellation.h"
#include "host/geometry/Tessellation.h"
#include "host/model/HostObject.h"
#include "platform/com/ComPtr.h"

#include <vector>

namespace kv::host {

class BodyObject;

// The ids chain from one query to the next: GetFacets turns a face into facet ids, GetFins a facet
// into fin ids, GetFinVertices a fin into vertex ids, and GetVertexPoint a vertex id into
// coordinates.
class TessellationObject final : public HostObject<ITessellation> {
public:
    /// Meshes the faces of `body` with these indices (body order).
    TessellationObject(BodyObject* body, std::vector<int> faces);

    HRESULT get_CurveChordTolerance(double* value) override;
    HRESULT put_CurveChordTolerance(double value) override;
    HRESULT put_CurveChordAngle(double value) override;
    HRESULT put_SurfaceTolerance(double value) override;
    HRESULT put_SurfaceAngle(double value) override;
    HRESULT get_MaxDeviation(double* value) override;
    HRESULT put_MaxDeviation(double value) override;
    // The five map switches accept either value and store nothing, so a caller that sets them gets
    // S_OK and the object's state stays as it was.
    HRESULT put_NeedFaceFacetMap(VARIANT_BOOL) override { return S_OK; }
    HRESULT put_NeedFacetFinMap(VARIANT_BOOL) override { return S_OK; }
    HRESULT put_NeedFinVertexMap(VARIANT_BOOL) override { return S_OK; }
    HRESULT put_NeedVertexPoints(VARIANT_BOOL) override { return S_OK; }
    HRESULT put_NeedEdgeFinMap(VARIANT_BOOL) override { return S_OK; }
    HRESULT put_ImprovementLevel(LONG value) override;
    HRESULT Tessellate(VARIANT_BOOL* done) override;
    HRESULT GetFacetCount(IFace2* face, LONG* count) override;
    HRESULT GetFacets(IFace2* face, VARIANT* ids) override;
    HRESULT GetFinCount(LONG facet, LONG* count) override;
    HRESULT GetFins(LONG facet, VARIANT* ids) override;
    HRESULT GetFinVertices(LONG fin, VARIANT* ids) override;
    HRESULT GetVertexPoint(LONG vertex, VARIANT* point) override;

private:
    // Private, so the object cannot live on the stack or be deleted by a client; its lifetime ends
    // through its reference count.
    ~TessellationObject() override;
    /// The body index of a face of this tessellation's body; -1 otherwise.
    int FaceIndex(IFace2* face) const;

    // A raw pointer releases nothing by itself, so the reference it stands for has to be balanced
    // by hand.
    BodyObject* body_; ///< counted
    std::vector<int> faces_;
    // The settings start at 0, which therefore also means that the caller has set nothing.
    double chordTolerance_ = 0;
    double chordAngle_ = 0;
    double surfaceTolerance_ = 0;
    double surfaceAngle_ = 0;
    double maxDeviation_ = 0;
    LONG improvement_ = 0;
    bool built_ = false;
    BodyMesh mesh_;
};

} // namespace kv::host
