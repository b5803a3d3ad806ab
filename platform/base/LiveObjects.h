// Keys for live objects, used wherever an object's identity is written out as text or data
// (a "%p" field, a tag). A key is a random per-process high half plus a counter, so a key from a
// file or an earlier run never resolves, and nothing read from outside is ever dereferenced.
#pragma once

#include "platform/base/Export.h"

#include <cstdint>

namespace kv {

class KV_EXPORT_CLASS LiveObjects {
public:
    /// The object's key, made at the first registration; 0 for a null object.
    static uint64_t Register(void* object);
    /// The live object for `key`, or nullptr for an unknown or retired key (or any address).
    static void* Resolve(uint64_t key);
    /// The key of a registered object, or 0.
    static uint64_t KeyOf(const void* object);
    /// Retires a key; later lookups of it fail.
    static void Unregister(uint64_t key);
    /// Retires the object's key, if it has one.
    static void UnregisterObject(const void* object);
    /// Forgets every key and draws a new high half (tests).
    static void ResetForTests();
};

} // namespace kv
