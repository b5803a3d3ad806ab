// How the rest of the host makes geometry objects: document bodies, temporary bodies and the
// math utility. No OCCT here: shapes travel as GeometryShapePtr.
#pragma once

#include "host/api/IBody.h"
#include "host/api/IMathUtility.h"
#include "host/api/IModeler.h"
#include "host/geometry/GeometryShape.h"
#include "host/model/EntityAttributes.h"

#include <cstddef>
#include <string>
#include <vector>

namespace kv::host {

/// A body of `document` (not counted: the document keeps its bodies and outlives them); one
/// reference to the caller. ISetXform refuses model bodies. Null when `shape` is empty.
IBody2* CreateModelBody(const GeometryShapePtr& shape, IDispatch* document, const std::wstring& documentTitle,
                        const std::wstring& name);
/// A temporary body owned by nobody; it keeps a reference to `source` (may be null), the document
/// its entities report as their owner.
IBody2* CreateTemporaryBody(const GeometryShapePtr& shape, IDispatch* source,
                            const std::wstring& sourceTitle);
/// Called by a model body's document when it closes, so that a body someone still holds never
/// hands out or selects into the gone document: the body and its entities then answer no owner.
void DetachModelBody(IBody2* body);
/// Takes `shape` as the rebuilt shape of a model body: its faces, edges and vertices whose
/// geometry did not change keep their objects, face ids and attributes; the others are detached.
/// False for an object these functions did not make or an empty shape.
bool RegenerateModelBody(IBody2* body, const GeometryShapePtr& shape);
/// Every named text attribute of a body made by these functions and of its entities (empty for
/// another object), as a document file keeps them.
std::vector<EntityAttributeText> BodyAttributeTexts(IBody2* body);
/// Sets attributes kept by BodyAttributeTexts on a body of the same shape, defining their names
/// when new; entries naming no entity of the body are skipped.
void RestoreBodyAttributeTexts(IBody2* body, const std::vector<EntityAttributeText>& stored);
/// The configurations in which a body made by these functions is hidden (empty for another object).
std::vector<std::wstring> BodyHiddenConfigurations(IBody2* body);
/// Hides a body made by these functions in exactly these configurations, firing no event (a
/// document being read).
void RestoreBodyHiddenConfigurations(IBody2* body, const std::vector<std::wstring>& configurations);
/// Marks a body made by these functions as made from the sources of these entry types
/// (kv::host::BodySourceType), as its IBody2::GetSourceList answers them.
void SetBodySourceTypes(IBody2* body, const std::vector<LONG>& types);
/// Makes a body made by these functions show an instance of `component` (not counted; null
/// clears it): the body and its entities answer it to IEntity::GetComponent.
void SetBodyComponent(IBody2* body, IDispatch* component);
/// The shape of a body made by these functions (null for another object).
GeometryShapePtr ShapeOfBody(IBody2* body);
/// True when both hold the same shape (the same OCCT shape, orientation ignored).
bool SameShape(const GeometryShapePtr& first, const GeometryShapePtr& second);
/// IPartDoc::SplitBodyWithSheet for bodies made by these functions; E_INVALIDARG for another object.
HRESULT SplitBodyWithSheet(IBody2* body, IBody2* sheet, LONG capacity, LONG* count, IBody2** pieces);
/// The centre of mass of the solids of `bodies` together and their principal axes of inertia
/// (BodyMeasures.h); false when one is not a body of these functions or they hold no volume.
bool PrincipalAxesOfBodies(const std::vector<IBody2*>& bodies, double centre[3], double axes[9]);
/// A new math utility (one reference).
IMathUtility* CreateMathUtility();
/// A new modeler (one reference).
IModeler* CreateModeler();
/// Test hook: IBody2::Operations answers error 2 (builder failed) without running whenever its own
/// body's largest box extent exceeds `metres` (cuts by sheets excepted), so that a caller's retry in smaller
/// pieces can be driven on ordinary parts; 0 removes the limit.
void SetBooleanExtentLimit(double metres);
/// Seconds that one kernel common of the two bodies takes, the call alone; -1 when it fails or a
/// body is no host body. For benchmarks that weigh a comparison against a single Boolean.
double TimeBooleanCommon(IBody2* first, IBody2* second);
/// The same for lists of bodies, those of `first` as the common's arguments and those of `second`
/// as its tools: the kernel intersects every body with every other.
double TimeBooleanCommon(const std::vector<IBody2*>& first, const std::vector<IBody2*>& second);
/// How often the kernel Booleans that IModeler::LimitOperations bounds asked whether to stop or
/// moved their progress, since the process started: for tests that tell a Boolean that was ended
/// from one that ran to its end.
std::size_t BooleanProgressCalls();

} // namespace kv::host
