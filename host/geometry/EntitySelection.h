// How a geometry entity's Select, SelectWithData and DeSelect reach its document's selection: the
// document code installs a hook, so host/geometry needs no knowledge of documents.
#pragma once

#include "platform/com/Unknown.h"

struct IBody2;

#include <functional>
#include <vector>

namespace kv::host {

/// `owner` is the entity's document (null for temporary bodies), `entity` the entity's root
/// pointer, `select` false for DeSelect, `data` an ISelectData or null. Writes the 16-bit answer.
using EntitySelectionHook =
    std::function<HRESULT(IDispatch* owner, IDispatch* entity, bool select, bool append, LONG mark,
                          IDispatch* data, VARIANT_BOOL* done)>;

/// Installs the hook (an empty function removes it); without one the calls answer E_NOTIMPL.
void SetEntitySelectionHook(EntitySelectionHook hook);
const EntitySelectionHook& GetEntitySelectionHook();

/// Told after a model body of `owner` was hidden or shown (the document fires its event).
using BodyVisibilityHook = std::function<void(IDispatch* owner)>;

/// Installs the document's answer to a visibility change; without one nothing is told.
void SetBodyVisibilityHook(BodyVisibilityHook hook);
const BodyVisibilityHook& GetBodyVisibilityHook();

/// Shows (`show`) `body` in the views of `document` in `colour`, or takes it out; false when the
/// document cannot show bodies (IBody2::Display, Hide).
using BodyDisplayHook = std::function<bool(IDispatch* document, IBody2* body, COLORREF colour, bool show)>;

/// Installs the documents' answer to Display and Hide; without one Display answers 0.
void SetBodyDisplayHook(BodyDisplayHook hook);
const BodyDisplayHook& GetBodyDisplayHook();

/// The feature that made `entity` (a face of a body of `owner`), with one reference, or null.
using OwningFeatureHook = std::function<IDispatch*(IDispatch* owner, IDispatch* entity)>;

/// Installs the document's answer to IEntity::GetFeature; without one entities answer null.
void SetOwningFeatureHook(OwningFeatureHook hook);
const OwningFeatureHook& GetOwningFeatureHook();

/// The features that built or changed `body` (a model body of `owner`) in tree order, each with
/// one reference.
using BodyFeaturesHook = std::function<std::vector<IDispatch*>(IDispatch* owner, IBody2* body)>;

/// Installs the document's answer to IBody2::GetFeatures; without one bodies have no features.
void SetBodyFeaturesHook(BodyFeaturesHook hook);
const BodyFeaturesHook& GetBodyFeaturesHook();

/// A per-entity display colour of the views: mode 1 face or feature colour, 2 edge or loop
/// colour; red, green and blue from 0 to 1.
struct DisplayOverride {
    LONG mode = 0;
    double red = 0, green = 0, blue = 0;
};

/// Sets (`on`) or removes the override of `entity` (its root pointer) of document `owner`.
void SetDisplayOverride(IDispatch* owner, IDispatch* entity, const DisplayOverride& colour, bool on);
/// The overrides of the entities of `owner`, in the order they were set.
std::vector<std::pair<IDispatch*, DisplayOverride>> DisplayOverridesOf(IDispatch* owner);
/// Attaches the text item `item` (an ISelectData, whose text is read when drawn) to `entity` of
/// `owner`; an item already attached elsewhere moves. Answers the item's index in the document.
LONG AttachTextItem(IDispatch* owner, IDispatch* entity, IDispatch* item);
/// The text items of `owner` with their entities.
std::vector<std::pair<IDispatch*, IDispatch*>> TextItemsOf(IDispatch* owner);
/// Removes every override and text item of `owner` (its ClearAllHighlights, and its close).
void ClearEntityDisplay(IDispatch* owner);

/// The interfaces in a VARIANT array of VT_DISPATCH, VT_UNKNOWN or VT_VARIANT (by reference too),
/// borrowed from the array; false for anything else.
bool VariantToObjects(const VARIANT& value, std::vector<IUnknown*>* out);

} // namespace kv::host
