#include "host/builder/SplineCopy.h"

#include "host/geometry/GeometryFactory.h"
#include "host/geometry/GeometryShapeData.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComPtr.h"

#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <Standard_Failure.hxx>

#include <memory>

namespace kv::host::builder {

IBody2* CreateSplineCopy(IBody2* body) {
    GeometryShapePtr shape = ShapeOfBody(body);
    if (!shape)
        return nullptr;
    GeometryShapePtr converted;
    try {
        BRepBuilderAPI_NurbsConvert convert(shape->Shape(), /*copy*/ true);
        if (!convert.IsDone() || convert.Shape().IsNull())
            return nullptr;
        converted = std::make_shared<GeometryShape>(convert.Shape());
    } catch (const Standard_Failure&) {
        return nullptr;
    }
    kv::ComPtr<IDispatch> owner;
    body->GetOwner(&owner);
    BSTR title = nullptr;
    body->GetOwnerText(&title);
    IBody2* copy = CreateTemporaryBody(converted, owner.Get(), title ? std::wstring(title) : std::wstring());
    SysFreeString(title);
    return copy;
}

} // namespace kv::host::builder
