// "%1"…"%9" insertion for message texts: each "%n" is replaced by the n-th insert. This is never
// a printf format: any other '%' is copied as it stands.
#pragma once

#include "platform/base/CString.h"

#include <initializer_list>

namespace kv {

/// Replaces "%1"…"%9" with the inserts; a marker without an insert stays as written and a null
/// insert counts as empty text.
CString FormatInserts(const CString& pattern, std::initializer_list<LPCWSTR> inserts);

} // namespace kv
