// How a geometry entity's Select, SelectWithData and DeSelect reach its document's selection: the
// document code installs a hook, so host/geometry needs no knowledge of documents.
#pragma once

#include "platform/com/Unknown.h"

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

/// The feature that made `entity` (a face of a body of `owner`), with one reference, or null.
using OwningFeatureHook = std::function<IDispatch*(IDispatch* owner, IDispatch* entity)>;

/// Installs the document's answer to IEntity::GetFeature; without one entities answer null.
void SetOwningFeatureHook(OwningFeatureHook hook);
const OwningFeatureHook& GetOwningFeatureHook();

/// The interfaces in a VARIANT array of VT_DISPATCH, VT_UNKNOWN or VT_VARIANT (by reference too),
/// borrowed from the array; false for anything else.
bool VariantToObjects(const VARIANT& value, std::vector<IUnknown*>* out);

} // namespace kv::host
