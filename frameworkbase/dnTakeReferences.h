// Interface lists that framework calls fill with one reference per entry, taken over by holders.
#pragma once

#include <vector>

#include "frameworkbase/DNFpArray.h"
#include "platform/com/ComPtr.h"

/// Takes over the reference of every entry of `list`, in order, and empties it.
template <class T> std::vector<kv::ComPtr<T>> dnTakeReferences(DNFpArray<T*>& list) {
    std::vector<kv::ComPtr<T>> held(static_cast<size_t>(list.GetSize()));
    for (int i = 0; i < list.GetSize(); ++i)
        held[static_cast<size_t>(i)].Attach(*list.ElementAt(i));
    list.RemoveAll();
    return held;
}

/// Gives back the reference of every entry left in `list` and empties it: what the calls that
/// consume a list's entries did not take.
template <class T> void dnReleaseReferences(DNFpArray<T*>& list) {
    dnTakeReferences(list);
}
