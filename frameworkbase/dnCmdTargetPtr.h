// The holder of the reference a counted platform object (a CCmdTarget: event sinks, page
// handlers) is made with.
#pragma once

#include <memory>

/// Gives the maker's reference back instead of deleting the object: it goes with its last
/// reference, which a connection or an event being fired may still hold.
struct dnReleaseCmdTarget {
    template <class T> void operator()(T* target) const { target->InternalRelease(); }
};

/// The maker's one reference to a counted platform object.
template <class T> using dnCmdTargetPtr = std::unique_ptr<T, dnReleaseCmdTarget>;

/// A reference of the caller's own to `target` for the length of a call that may drop the others.
template <class T> dnCmdTargetPtr<T> dnHoldCmdTarget(T* target) {
    target->InternalAddRef();
    return dnCmdTargetPtr<T>(target);
}
