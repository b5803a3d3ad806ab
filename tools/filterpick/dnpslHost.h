// Small helpers for the host calls the Power Select filters share.
#pragma once

#include "platform/com/ArrayVariant.h"
#include "platform/com/ComError.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Variant.h"

#include <vector>

struct IFeature;

/// The host's text answer as a CString (empty for a failed call or no text).
CString dnpslTextOf(HRESULT result, const _bstr_t& text, bool* ok = nullptr);
/// The feature's host type name ("Extrusion", "Fillet", ...); `ok` false when the host refused.
CString dnpslTypeNameOf(IFeature* feature, bool* ok = nullptr);

/// The nine values of a host material-values answer into `out` (zeroed first); true only when
/// the call answered S_OK with an array. Clears `values`.
bool dnpslTakeMaterial(HRESULT result, VARIANT& values, double out[9]);
