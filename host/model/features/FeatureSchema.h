// The schema of every feature definition kind, generated from the kind lists of the interfaces:
// each value's name, type, shape, default and valid range, each entity list, and the type names
// the kind answers for.
#pragma once

#include "host/model/DocumentData.h"
#include "platform/com/Unknown.h"

#include <string>
#include <vector>

namespace kv::host::features {

enum class ValueType { Bool, Short, Int, Long, Double, Text };

/// Plain: one value ("Name"); Direction: first and second ("Name[0]", "Name[1]"); Indexed:
/// "Name[i]" for i in [first, first + count).
enum class Shape { Plain, Direction, Indexed };

/// A valid interval; an open end excludes its bound.
struct Range {
    double low;
    double high;
    bool lowOpen;
    bool highOpen;
};

struct ValueSchema {
    const wchar_t* name;
    ValueType type;
    Shape shape;
    LONG first;
    LONG count;
    FeatureValue defaultValue;
    Range range;
    bool readOnly;
};

/// Entity lists: one entity, one per direction ("Name[0]", "Name[1]") or a list.
enum class EntityShape { Single, Direction, List };

struct EntitySchema {
    const wchar_t* name;
    EntityShape shape;
};

struct KindSchema {
    /// The most derived interface of the kind's definition objects.
    const wchar_t* interfaceName;
    std::vector<std::wstring> typeNames;
    std::vector<ValueSchema> values;
    std::vector<EntitySchema> entities;
};

/// Every kind, in the order of the host's list.
const std::vector<KindSchema>& Kinds();
/// The kind whose definition a feature of `typeName` has; null for kinds without one.
const KindSchema* KindOf(const std::wstring& typeName);
/// The bend allowance's values (stored in a definition under "BendAllowance.").
const KindSchema& BendAllowanceSchema();

/// The schema row of a stored value name ("Depth[1]" → Depth); null when the kind has none.
const ValueSchema* FindValue(const KindSchema& kind, const std::wstring& key);
/// The value a definition answers when it holds none: the row's default, except the kind's
/// boss and thin flags, which follow the feature's type name.
FeatureValue DefaultValue(const ValueSchema& row, const std::wstring& typeName);
/// True when `value` has the row's type and lies in its range; otherwise `*why` says what is wrong.
bool IsValid(const ValueSchema& row, const std::wstring& key, const FeatureValue& value, std::wstring* why);
/// Checks every value of `values` that the kind knows; values it does not know are kept as they
/// are (a newer writer's).
bool Validate(const KindSchema& kind, const std::map<std::wstring, FeatureValue>& values, std::wstring* why);

/// The stored name of a per-direction value: "Name[0]" for a first (non-zero) flag, "Name[1]".
std::wstring DirectionKey(const wchar_t* name, VARIANT_BOOL first);
/// The stored name of an indexed value.
std::wstring IndexKey(const wchar_t* name, LONG index);

} // namespace kv::host::features
