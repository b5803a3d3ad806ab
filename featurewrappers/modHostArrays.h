// Reading the host's arrays of objects: every element is taken from the array the host returned,
// never more than it holds, whatever count was announced before.
#pragma once

#include <vector>

#include "platform/mfc/Afx.h"

/// Takes the objects of an array VARIANT (of VT_DISPATCH or VT_UNKNOWN elements, or of VARIANTs
/// holding them) into `objects`, one reference each (null elements stay null), and clears the
/// VARIANT. Answers the number of elements read.
int TakeObjectArray(VARIANT& array, std::vector<kv::ComPtr<IDispatch>>& objects);

/// A host name as a CString; frees the BSTR.
CString TakeBstr(BSTR text);
