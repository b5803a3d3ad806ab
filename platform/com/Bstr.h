// BSTR: a length-prefixed wide string block. A null BSTR is the empty string, and the receiver of
// an out-BSTR frees it. Lengths count wchar_t units; byte lengths are those of the UTF-16 form.
#pragma once

#include "platform/base/WinTypes.h"

#include <cstddef>

BSTR SysAllocString(const OLECHAR* text);
/// `length` characters from `text` (which may be null: the characters are then zero).
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
/// Narrow text in the ANSI code page (UTF-8), converted to wide; `bytes` counts the input bytes.
BSTR SysAllocStringByteLen(LPCSTR text, UINT bytes);
/// Replaces *bstr with a copy of `text`; FALSE (and *bstr unchanged) on failure.
INT SysReAllocString(BSTR* bstr, const OLECHAR* text);
INT SysReAllocStringLen(BSTR* bstr, const OLECHAR* text, UINT length);
void SysFreeString(BSTR bstr);
UINT SysStringLen(BSTR bstr);
/// The size in bytes of the string's UTF-16 form (2 per unit, 4 for characters above U+FFFF).
UINT SysStringByteLen(BSTR bstr);

namespace kv::com {

/// Number of BSTRs allocated and not yet freed in this process, for leak checks in tests.
std::ptrdiff_t LiveBstrCount();

} // namespace kv::com
