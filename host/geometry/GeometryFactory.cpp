/*
 * Creates bodies, the math utility and the modeler for callers that see only interfaces and
 * GeometryShapePtr, and passes operations on a body to the BodyObject behind its IBody2. That
 * object is found with dynamic_cast, so a null pointer or another implementation of the interface
 * gives an empty answer, a failure or no effect instead of a bad cast. The functions keep no state
 * of their own.
 */
#include "host/geometry/GeometryFactory.h"

#include "host/geometry/BodyMeasures.h"
#include "host/geometry/BodyObject.h"
#include "host/geometry/GeometryShapeData.h"
#include "host/geometry/MathObjects.h"
#include "host/geometry/ModelerObject.h"

#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>

namespace kv::host {

IBody2* CreateModelBody(const GeometryShapePtr& shape, IDispatch* document, const std::wstring& documentTitle,
                        const std::wstring& name) {
    // Both the holder and the OCCT shape inside it can be empty, and the second test is valid only
    // once the first has passed.
    if (!shape || shape->Shape().IsNull())
        return nullptr;
    return BodyObject::Create(shape->Shape(), document, documentTitle, name, true);
}

IBody2* CreateTemporaryBody(const GeometryShapePtr& shape, IDispatch* source,
                            const std::wstring& sourceTitle) {
    if (!shape || shape->Shape().IsNull())
        return nullptr;
    // Unlike a model body, a temporary one is created with an empty name and false as the last
    // argument.
    return BodyObject::Create(shape->Shape(), source, sourceTitle, L"", false);
}

void SetBodySourceTypes(IBody2* body, const std::vector<LONG>& types) {
    if (auto* object = dynamic_cast<BodyObject*>(body))
        object->SetSourceTypes(types);
}

void DetachModelBody(IBody2* body) {
    if (auto* object = dynamic_cast<BodyObject*>(body))
        object->DetachOwner();
}

std::vector<EntityAttributeText> BodyAttributeTexts(IBody2* body) {
    auto* object = dynamic_cast<BodyObject*>(body);
    return object ? object->StoredAttributes() : std::vector<EntityAttributeText>();
}

void RestoreBodyAttributeTexts(IBody2* body, const std::vector<EntityAttributeText>& stored) {
    if (auto* object = dynamic_cast<BodyObject*>(body))
        object->RestoreAttributes(stored);
}

std::vector<std::wstring> BodyHiddenConfigurations(IBody2* body) {
    auto* object = dynamic_cast<BodyObject*>(body);
    return object ? object->HiddenConfigurations() : std::vector<std::wstring>();
}

void RestoreBodyHiddenConfigurations(IBody2* body, const std::vector<std::wstring>& configurations) {
    if (auto* object = dynamic_cast<BodyObject*>(body))
        object->SetHiddenConfigurations(configurations);
}

void SetBodyComponent(IBody2* body, IDispatch* component) {
    if (auto* object = dynamic_cast<BodyObject*>(body))
        object->SetComponent(component);
}

GeometryShapePtr ShapeOfBody(IBody2* body) {
    auto* object = dynamic_cast<BodyObject*>(body);
    // Each call makes a new GeometryShape, so two results for one body are different pointers;
    // compare them with SameShape.
    return object ? std::make_shared<GeometryShape>(object->Shape()) : nullptr;
}

bool PrincipalAxesOfBodies(const std::vector<IBody2*>& bodies, double centre[3], double axes[9]) {
    BRep_Builder builder;
    TopoDS_Compound all;
    // A compound has to be made before shapes can be added. Adding refers to the bodies' shapes
    // and does not copy their geometry.
    builder.MakeCompound(all);
    for (IBody2* body : bodies) {
        auto* object = dynamic_cast<BodyObject*>(body);
        // One foreign or null body fails the whole call before `centre` and `axes` are touched.
        if (!object)
            return false;
        builder.Add(all, object->Shape());
    }
    // An empty list is refused here, before anything is computed from an empty compound.
    return !bodies.empty() && PrincipalAxes(all, centre, axes);
}

HRESULT SplitBodyWithSheet(IBody2* body, IBody2* sheet, LONG capacity, LONG* count, IBody2** pieces) {
    auto* object = dynamic_cast<BodyObject*>(body);
    // With a valid `count` a foreign body reports 0 pieces and E_INVALIDARG; with a null one there
    // is nowhere to report, so the answer is E_POINTER.
    if (!object)
        return count ? (*count = 0, E_INVALIDARG) : E_POINTER;
    return object->SplitWithSheet(dynamic_cast<BodyObject*>(sheet), capacity, count, pieces);
}

bool SameShape(const GeometryShapePtr& first, const GeometryShapePtr& second) {
    // IsSame compares the underlying shape and its location, so a moved copy is not the same. Two
    // null pointers do not count as the same either.
    return first && second && first->Shape().IsSame(second->Shape());
}

IMathUtility* CreateMathUtility() {
    return new MathUtility();
}

IModeler* CreateModeler() {
    return new ModelerObject();
}

} // namespace kv::host
