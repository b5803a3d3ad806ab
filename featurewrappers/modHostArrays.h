// Reading the host's arrays of objects: every element is taken from the array the host returned,
// never more than it holds, whatever count was announced before.
#pragma once

#include <vector>

#include "platform/mfc/Afx.h"

/// Takes the objects of an array VARIANT (of VT_DISPATCH or VT_UNKNOWN elements, or of VARIANTs
/// holding them) into `objects`, one reference each (null elements stay null), and clears the
/// VARIANT. Answers the number of elements read.
int TakeObjectArray(VARIANT& array, std::vector<kv::ComPtr<IDispatch>>& objects);

/// The doubles of an array VARIANT, at most `limit` of them and never more than it holds (an
/// element that is no number reads as 0); clears the VARIANT.
std::vector<double> TakeDoubleArray(VARIANT& array, size_t limit);
/// A new VT_ARRAY | VT_R8 VARIANT of `count` values; the caller clears it.
VARIANT MakeDoubleArray(const double* values, int count);

/// The objects a host getter of an object array hands out (one reference each, null elements
/// kept); none when the getter fails.
template <class Host>
std::vector<kv::ComPtr<IDispatch>> TakeObjects(Host* host, HRESULT (Host::*getter)(VARIANT*)) {
    std::vector<kv::ComPtr<IDispatch>> objects;
    VARIANT array;
    VariantInit(&array);
    if (host && SUCCEEDED((host->*getter)(&array)))
        TakeObjectArray(array, objects);
    else
        VariantClear(&array);
    return objects;
}

/// A host name as a CString; frees the BSTR.
CString TakeBstr(BSTR text);

/// The next item of a host enumeration (one reference), or null at its end.
template <class Item, class Enumeration> kv::ComPtr<Item> NextEnumItem(Enumeration* items) {
    kv::ComPtr<Item> next;
    ULONG fetched = 0;
    Item* item = nullptr;
    if (items && items->Next(1, &item, &fetched) == S_OK && fetched == 1 && item)
        next.Attach(item);
    return next;
}
