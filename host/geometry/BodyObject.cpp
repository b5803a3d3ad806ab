#include "host/geometry/BodyObject.h"

#include "host/api/IEnumBodies.h"
#include "host/api/IEnumFaces.h"
#include "host/geometry/BodyMeasures.h"
#include "host/geometry/EntitySelection.h"
#include "host/geometry/EnumObject.h"
#include "host/geometry/TessellationObject.h"
#include "host/model/VariantArrays.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>

namespace kv::host {

BodyObject* BodyObject::Create(const TopoDS_Shape& shape, IDispatch* owner, const std::wstring& ownerTitle,
                               const std::wstring& name, bool model) {
    return new BodyObject(shape, owner, ownerTitle, name, model);
}

BodyObject::BodyObject(const TopoDS_Shape& shape, IDispatch* owner, const std::wstring& ownerTitle,
                       const std::wstring& name, bool model)
    : GeometryEntity("body", kEntityBody), topology_(std::make_unique<BrepTopology>(shape)),
      owner_(model ? owner : nullptr), ownerTitle_(ownerTitle), name_(name), model_(model) {
    if (!model)
        temporaryOwner_ = owner;
    faceIds_.assign(topology_->Faces().size(), 0);
}

BodyObject::~BodyObject() = default;

IDispatch* BodyObject::OwnerDocument() const {
    return model_ ? owner_ : temporaryOwner_.Get();
}

template <class T> T* BodyObject::Cached(LONG kind, int index, int count) {
    if (index < 0 || index >= count)
        return nullptr;
    const EntityKey key{kind, index};
    if (auto it = objects_.find(key); it != objects_.end()) {
        T* object = static_cast<T*>(it->second);
        object->AddRef();
        return object;
    }
    T* object = new T(this, index);
    objects_[key] = object;
    return object;
}

FaceObject* BodyObject::Face(int index) {
    return Cached<FaceObject>(kEntityFace, index, static_cast<int>(topology_->Faces().size()));
}
LoopObject* BodyObject::Loop(int index) {
    return Cached<LoopObject>(kEntityLoop, index, static_cast<int>(topology_->Loops().size()));
}
CoEdgeObject* BodyObject::CoEdge(int index) {
    return Cached<CoEdgeObject>(kEntityCoEdge, index, static_cast<int>(topology_->CoEdges().size()));
}
EdgeObject* BodyObject::Edge(int index) {
    return Cached<EdgeObject>(kEntityEdge, index, static_cast<int>(topology_->Edges().size()));
}
VertexObject* BodyObject::Vertex(int index) {
    return Cached<VertexObject>(kEntityVertex, index, static_cast<int>(topology_->Vertices().size()));
}

void BodyObject::Forget(const EntityKey& key, IUnknown* object) {
    // A detached object of an older generation may share its key with a live one.
    auto it = objects_.find(key);
    if (it != objects_.end() && it->second == object)
        objects_.erase(it);
}

LONG BodyObject::FaceId(int face) const {
    return face >= 0 && face < static_cast<int>(faceIds_.size()) ? faceIds_[face] : 0;
}

void BodyObject::SetFaceId(int face, LONG id) {
    if (face >= 0 && face < static_cast<int>(faceIds_.size()))
        faceIds_[face] = id;
}

AttributeValues* BodyObject::EntityAttributes(const EntityKey& key, bool create) {
    auto it = attributes_.find(key);
    if (it != attributes_.end())
        return &it->second;
    return create ? &attributes_[key] : nullptr;
}

AttributeValues* BodyObject::Attributes(bool) {
    return &bodyAttributes_;
}

HRESULT BodyObject::MassValues(double density, double accuracy, double* values) {
    if (!values)
        return E_POINTER;
    return Guarded([&]() -> HRESULT {
        double m[12];
        if (!MassProperties(Shape(), density, accuracy, m))
            return E_FAIL;
        std::copy(m, m + 12, values);
        return S_OK;
    });
}

HRESULT BodyObject::IGetMassProperties(double density, double* values) {
    return MassValues(density, 0, values);
}

HRESULT BodyObject::GetMassPropertiesWithAccuracy(double accuracy, double* values) {
    return MassValues(1.0, accuracy, values);
}

HRESULT BodyObject::IGetBodyBox(double* box) {
    if (!box)
        return E_POINTER;
    return Guarded([&]() -> HRESULT {
        double b[6];
        if (!ExactBox(Shape(), b))
            return E_FAIL;
        std::copy(b, b + 6, box);
        return S_OK;
    });
}

HRESULT BodyObject::GetExtremePoint(double dx, double dy, double dz, double* x, double* y, double* z,
                                    double* spare) {
    if (!x || !y || !z)
        return E_POINTER;
    return Guarded([&]() -> HRESULT {
        const double d[3] = {dx, dy, dz};
        double p[3];
        if (d[0] == 0 && d[1] == 0 && d[2] == 0)
            return E_INVALIDARG;
        if (!ExtremePoint(Shape(), d, p))
            return E_FAIL;
        *x = p[0];
        *y = p[1];
        *z = p[2];
        if (spare)
            *spare = 0;
        return S_OK;
    });
}

HRESULT BodyObject::GetFaceCount(LONG* count) {
    if (!count)
        return E_POINTER;
    *count = static_cast<LONG>(topology_->Faces().size());
    return S_OK;
}

HRESULT BodyObject::IGetFirstFace(IFace2** face) {
    if (!face)
        return E_POINTER;
    return Guarded([&]() -> HRESULT {
        *face = Face(0);
        return S_OK;
    });
}

HRESULT BodyObject::EnumFaces(IEnumFaces** faces) {
    if (!faces)
        return E_POINTER;
    return Guarded([&]() -> HRESULT {
        std::vector<IFace2*> items;
        for (int i = 0; i < static_cast<int>(topology_->Faces().size()); ++i)
            items.push_back(Face(i));
        *faces = new EnumObject<IEnumFaces, IFace2>(std::move(items));
        return S_OK;
    });
}

HRESULT BodyObject::GetEdgeCount(LONG* count) {
    if (!count)
        return E_POINTER;
    *count = static_cast<LONG>(topology_->Edges().size());
    return S_OK;
}

HRESULT BodyObject::GetEdges(VARIANT* edges) {
    if (!edges)
        return E_POINTER;
    return Guarded([&]() -> HRESULT {
        std::vector<IDispatch*> items;
        for (int i = 0; i < static_cast<int>(topology_->Edges().size()); ++i)
            items.push_back(Edge(i));
        ObjectsToVariant(items, edges);
        for (IDispatch* item : items)
            item->Release();
        return S_OK;
    });
}

HRESULT BodyObject::ICopy(IBody2** copy) {
    if (!copy)
        return E_POINTER;
    return Guarded([&]() -> HRESULT {
        // A structural copy keeps the sub-shape order, so every index, face id and attribute
        // carries over to the same entity of the copy.
        BRepBuilderAPI_Copy copier(Shape(), Standard_True, Standard_False);
        BodyObject* result = new BodyObject(copier.Shape(), OwnerDocument(), ownerTitle_, name_, false);
        result->faceIds_ = faceIds_;
        result->bodyAttributes_ = bodyAttributes_;
        result->attributes_ = attributes_;
        *copy = result;
        return S_OK;
    });
}

HRESULT BodyObject::ISetXform(const double* xform, VARIANT_BOOL* done) {
    if (!xform || !done)
        return E_POINTER;
    return Guarded([&]() -> HRESULT {
        if (model_) {
            *done = 0;
            return S_OK;
        }
        // Row-vector record p' = (p·M)·s + t; OCCT's column form holds s·Mᵀ.
        const double s = xform[12];
        gp_Trsf trsf;
        try {
            trsf.SetValues(s * xform[0], s * xform[3], s * xform[6], xform[9], s * xform[1], s * xform[4],
                           s * xform[7], xform[10], s * xform[2], s * xform[5], s * xform[8], xform[11]);
        } catch (const Standard_Failure&) {
            return E_INVALIDARG;
        }
        BRepBuilderAPI_Transform transform(Shape(), trsf, Standard_True);
        if (!transform.IsDone())
            return E_FAIL;
        // A transform keeps the structure, hence the entity order: objects stay attached.
        auto next = std::make_unique<BrepTopology>(transform.Shape());
        if (next->Faces().size() != topology_->Faces().size() ||
            next->Edges().size() != topology_->Edges().size()) {
            ++generation_;
            objects_.clear();
        }
        topology_ = std::move(next);
        faceIds_.resize(topology_->Faces().size(), 0);
        *done = 1;
        return S_OK;
    });
}

HRESULT BodyObject::Check(LONG* valid) {
    if (!valid)
        return E_POINTER;
    return Guarded([&]() -> HRESULT {
        *valid = BRepCheck_Analyzer(Shape()).IsValid() ? 1 : 0;
        return S_OK;
    });
}

HRESULT BodyObject::GetType(LONG* type) {
    if (!type)
        return E_POINTER;
    const TopoDS_Shape& shape = Shape();
    if (TopExp_Explorer(shape, TopAbs_SOLID).More())
        *type = 0;
    else if (TopExp_Explorer(shape, TopAbs_FACE).More())
        *type = 1;
    else if (TopExp_Explorer(shape, TopAbs_EDGE).More())
        *type = 2;
    else
        *type = 4;
    return S_OK;
}

HRESULT BodyObject::GetTessellation(VARIANT faces, ITessellation** tessellation) {
    if (!tessellation)
        return E_POINTER;
    return Guarded([&]() -> HRESULT {
        std::vector<int> indices;
        const VARTYPE type = V_VT(&faces);
        if (type == VT_EMPTY || type == VT_NULL || type == VT_ERROR) {
            for (int i = 0; i < static_cast<int>(topology_->Faces().size()); ++i)
                indices.push_back(i);
        } else {
            std::vector<IUnknown*> items;
            if (!VariantToObjects(faces, &items))
                return E_INVALIDARG;
            for (IUnknown* item : items) {
                auto* face = dynamic_cast<FaceObject*>(static_cast<IDispatch*>(item));
                if (!face || face->Body() != this)
                    return E_INVALIDARG;
                indices.push_back(face->Index());
            }
        }
        *tessellation = new TessellationObject(this, std::move(indices));
        return S_OK;
    });
}

HRESULT BodyObject::get_Name(BSTR* name) {
    if (!name)
        return E_POINTER;
    *name = SysAllocString(name_.c_str());
    return S_OK;
}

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

} // namespace kv::host
