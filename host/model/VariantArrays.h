// Arrays handed across the interface as VARIANTs holding SAFEARRAYs, and texts as BSTRs.
#pragma once

#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"

#include <string>
#include <vector>

namespace kv::host {

/// VT_ARRAY | VT_BSTR of `texts` in `*out`; VT_EMPTY when there are none.
void TextsToVariant(const std::vector<std::wstring>& texts, VARIANT* out);
/// VT_ARRAY | VT_I2 of 16-bit flags.
void FlagsToVariant(const std::vector<VARIANT_BOOL>& flags, VARIANT* out);
/// VT_ARRAY | VT_I4.
void LongsToVariant(const std::vector<LONG>& values, VARIANT* out);
/// VT_ARRAY | VT_R8.
void DoublesToVariant(const std::vector<double>& values, VARIANT* out);
/// VT_ARRAY | VT_DISPATCH, one reference per element; VT_EMPTY when there are none.
void ObjectsToVariant(const std::vector<IDispatch*>& objects, VARIANT* out);
/// The texts of a BSTR or an array of BSTRs/VARIANTs (by reference too); false for anything else.
bool VariantToTexts(const VARIANT& value, std::vector<std::wstring>* texts);
/// The numbers of a number or an array of numbers (by reference too); false for anything else.
bool VariantToDoubles(const VARIANT& value, std::vector<double>* values);
/// A new BSTR copy of `text` in `*out` (E_POINTER for a null out).
HRESULT TextOut(const std::wstring& text, BSTR* out);
/// The text of an in-BSTR (null reads as "").
inline std::wstring InText(BSTR text) {
    return text ? std::wstring(text) : std::wstring();
}
/// The path of an in-BSTR (null reads as "") to its stored length; false for one holding a NUL,
/// which names no file (kv::IsWholeFsPath): the caller refuses it as it refuses a missing file.
bool InPath(BSTR text, std::wstring* path);

} // namespace kv::host
