// How the entity classes list the entities a host object enumerates (a body's faces, a face's
// loops): the count, then the enumerator, then one Next for all of them; and how they read the
// host's arrays of objects. Used by the MDL sources only.
#pragma once

#include "MIL/KV/MDL/MDLReport.h"
#include "MIL/MilComList.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"

#include <vector>

/// The failures of the three host calls of one enumeration.
struct mdl_enumeration_texts {
    mdl_failure count;
    mdl_failure enumerate;
    mdl_failure next;
};

/// Adds every entity `host` enumerates to list (which takes its own reference); result.value is
/// the host's count. No entity and no enumerator for a count of 0 or less. When Next fails,
/// nothing is added and the failure is reported; every entity it handed out is released.
/// `source` and `line` name the calling source in the failure reports.
template <class Item, class Result, class Host, class CountOwner, class EnumOwner, class Enumerator>
Result& mdl_enumerate(Result& result, Host* host, HRESULT (CountOwner::*count_call)(LONG*),
                      HRESULT (EnumOwner::*enum_call)(Enumerator**), mil_com_list* list,
                      const mdl_enumeration_texts& texts, const char* source, int line) {
    LONG count = 0;
    if (mdl_failed((host->*count_call)(&count)))
        return mdl_fail(result, texts.count, source, line);
    if (count <= 0)
        return result;
    kv::ComPtr<Enumerator> enumerator;
    if (mdl_failed((host->*enum_call)(&enumerator)) || !enumerator)
        return mdl_fail(result, texts.enumerate, source, line);
    std::vector<Item*> items(static_cast<size_t>(count), nullptr);
    ULONG fetched = 0;
    const HRESULT hr = enumerator->Next(static_cast<ULONG>(count), items.data(), &fetched);
    enumerator = nullptr;
    for (Item* item : items) {
        kv::ComPtr<Item> handed;
        handed.Attach(item);
        if (handed && !mdl_failed(hr))
            list->Add(item);
    }
    if (mdl_failed(hr))
        return mdl_fail(result, texts.next, source, line);
    result.value = count;
    return result;
}

/// Calls visit(IDispatch*) for each element of the host's one-dimensional array of objects that
/// converts to a non-null object interface, in array order. The interface is borrowed: visit takes
/// its own reference when it keeps it. An array of object interfaces, and the object variants of
/// an array of variants, are read in place; any other element goes through the type conversion.
template <class Visit> void mdl_for_each_object(SAFEARRAY* array, Visit visit) {
    const LONG count = static_cast<LONG>(kv::com::SafeArrayCount(array));
    VARTYPE type = VT_EMPTY;
    void* data = nullptr;
    if (count <= 0 || SafeArrayGetVartype(array, &type) != S_OK ||
        (type != VT_DISPATCH && type != VT_VARIANT) || SafeArrayAccessData(array, &data) != S_OK)
        data = nullptr;
    for (LONG i = 0; i < count; ++i) {
        if (data && type == VT_DISPATCH) {
            if (IDispatch* object = static_cast<IDispatch**>(data)[i])
                visit(object);
            continue;
        }
        if (data && static_cast<VARIANT*>(data)[i].vt == VT_DISPATCH) {
            if (IDispatch* object = static_cast<VARIANT*>(data)[i].pdispVal)
                visit(object);
            continue;
        }
        VARIANT item;
        VariantInit(&item);
        if (kv::com::SafeArrayGetAs(array, i, VT_DISPATCH, &item) == S_OK && item.pdispVal)
            visit(item.pdispVal);
        VariantClear(&item);
    }
    if (data)
        SafeArrayUnaccessData(array);
}
