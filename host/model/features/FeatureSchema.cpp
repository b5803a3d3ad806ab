/*
 * Expands the kind lists into schema tables and answers lookups and checks from them. The tables
 * are built once, on first use, and are constant afterwards, so pointers to their kinds and rows
 * stay good and a kind can be identified by its address. A stored key goes through FindValue,
 * which splits off the index and picks the row, and then through IsValid, which tests type and
 * range; Validate does both for a whole map. DirectionKey and IndexKey write the bracketed form
 * that FindValue parses, so the two sides must change together.
 */
#include "host/model/features/FeatureSchema.h"

#include "host/model/features/FeatureKinds.h"

#include <cmath>
#include <limits>

namespace kv::host::features {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The type token of a list row is pasted onto this prefix, and the cast fixes which alternative
// the value holds. A Double default written as 0 is thus stored as a double, not as a LONG. Short,
// Int and Long share the LONG alternative.
#define KV_FD_STORED_Bool(x) FeatureValue(bool(x))
#define KV_FD_STORED_Short(x) FeatureValue(LONG(x))
#define KV_FD_STORED_Int(x) FeatureValue(LONG(x))
#define KV_FD_STORED_Long(x) FeatureValue(LONG(x))
#define KV_FD_STORED_Double(x) FeatureValue(double(x))
#define KV_FD_STORED_Text(x) FeatureValue(std::wstring(x))

#define KV_FD_RANGE_ANY                                                                                      \
    Range {                                                                                                  \
        -kInfinity, kInfinity, false, false                                                                  \
    }
// Sets no limits; IsValid accepts a number for a Bool row before it reads the range.
#define KV_FD_RANGE_FLAG KV_FD_RANGE_ANY
#define KV_FD_RANGE_NONNEG                                                                                   \
    Range {                                                                                                  \
        0.0, kInfinity, false, false                                                                         \
    }
// The open low end refuses 0.0 itself, which the range for NONNEG accepts.
#define KV_FD_RANGE_POS                                                                                      \
    Range {                                                                                                  \
        0.0, kInfinity, true, false                                                                          \
    }
// The closed low end accepts 1 and refuses 0.
#define KV_FD_RANGE_COUNT                                                                                    \
    Range {                                                                                                  \
        1.0, kInfinity, false, false                                                                         \
    }
#define KV_FD_RANGE_CLOSED(a, b)                                                                             \
    Range {                                                                                                  \
        double(a), double(b), false, false                                                                   \
    }
#define KV_FD_RANGE_OPEN(a, b)                                                                               \
    Range {                                                                                                  \
        double(a), double(b), true, true                                                                     \
    }

// The access token is pasted on, so a list row may say just r or rw; another token leaves an
// undefined name and fails to compile.
#define KV_FD_READONLY_r true
#define KV_FD_READONLY_rw false

// Builds one table row from the tokens of a list entry. A range with arguments works too:
// CLOSED(0, 1) pastes to KV_FD_RANGE_CLOSED(0, 1), which then expands to the interval from 0.0 to
// 1.0 with both ends included. The comma after the closing brace lets entries follow one another
// in a braced list with nothing between them.
#define KV_FD_ROW(Name, Type, Access, Default, RangeToken, ShapeValue, First, Count)                         \
    ValueSchema{L## #Name,                                                                                   \
                ValueType::Type,                                                                             \
                ShapeValue,                                                                                  \
                First,                                                                                       \
                Count,                                                                                       \
                KV_FD_STORED_##Type(Default),                                                                \
                KV_FD_RANGE_##RangeToken,                                                                    \
                KV_FD_READONLY_##Access},
#define KV_FD_SCHEMA_V(Name, Type, Access, Default, RangeToken)                                              \
    KV_FD_ROW(Name, Type, Access, Default, RangeToken, Shape::Plain, 0, 1)
// First 0 and count 2 let the index test in FindValue treat a direction like an indexed value with
// indexes 0 and 1.
#define KV_FD_SCHEMA_D(Name, Type, Access, Default, RangeToken)                                              \
    KV_FD_ROW(Name, Type, Access, Default, RangeToken, Shape::Direction, 0, 2)
#define KV_FD_SCHEMA_I(Name, Type, Access, Default, RangeToken, First, Count)                                \
    KV_FD_ROW(Name, Type, Access, Default, RangeToken, Shape::Indexed, First, Count)
#define KV_FD_SCHEMA_NONE(...)
// A kind list calls six macros, three for values and three for entities. The entity ones expand to
// nothing here, and KV_FD_ENTITIES silences the value ones, so a single list fills both tables. A
// new sort of entry needs another parameter in each list and in both of these macros.
#define KV_FD_VALUES(LIST)                                                                                   \
    LIST(KV_FD_SCHEMA_V, KV_FD_SCHEMA_D, KV_FD_SCHEMA_I, KV_FD_SCHEMA_NONE, KV_FD_SCHEMA_NONE,               \
         KV_FD_SCHEMA_NONE)

#define KV_FD_ENTITY_E(Name) EntitySchema{L## #Name, EntityShape::Single},
#define KV_FD_ENTITY_ED(Name) EntitySchema{L## #Name, EntityShape::Direction},
// The count's name is accepted because the lists supply it, but the schema row keeps just the
// list's own name.
#define KV_FD_ENTITY_L(Name, CountName) EntitySchema{L## #Name, EntityShape::List},
#define KV_FD_ENTITIES(LIST)                                                                                 \
    LIST(KV_FD_SCHEMA_NONE, KV_FD_SCHEMA_NONE, KV_FD_SCHEMA_NONE, KV_FD_ENTITY_E, KV_FD_ENTITY_ED,           \
         KV_FD_ENTITY_L)

// The values of the extended interface come before the kind's own. For a kind that extends
// IFeatureData directly, KV_FD_NO_DATA leaves the first part empty.
#define KV_FD_KIND_SCHEMA(Interface, Base, BaseList, OwnList, TypeNames)                                     \
    KindSchema{L## #Interface,                                                                               \
               {KV_FD_UNPAREN TypeNames},                                                                    \
               {KV_FD_VALUES(BaseList) KV_FD_VALUES(OwnList)},                                               \
               {KV_FD_ENTITIES(BaseList) KV_FD_ENTITIES(OwnList)}},

// compare cuts the range off at the end of the text, so a text shorter than the prefix is unequal
// and does not throw.
bool HasPrefix(const std::wstring& text, const std::wstring& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

/// The number a value holds, for range checks; false for texts.
bool Number(const FeatureValue& value, double* number) {
    // The alternatives are tried one by one; a flag counts as 1 or 0, and for a text `*number` is
    // left untouched.
    if (const bool* flag = std::get_if<bool>(&value))
        *number = *flag ? 1.0 : 0.0;
    else if (const LONG* integer = std::get_if<LONG>(&value))
        *number = double(*integer);
    else if (const double* real = std::get_if<double>(&value))
        *number = *real;
    else
        return false;
    return true;
}

// This must remain an array: FindValue takes its length with std::size, which does not accept a
// pointer.
const wchar_t kSchemaAllowancePrefix[] = L"BendAllowance.";

} // namespace

const std::vector<KindSchema>& Kinds() {
    static const std::vector<KindSchema> kinds = {KV_FEATURE_KINDS(KV_FD_KIND_SCHEMA)};
    return kinds;
}

const KindSchema& BendAllowanceSchema() {
    static const KindSchema schema{L"IBendAllowance", {}, {KV_FD_VALUES(KV_BEND_ALLOWANCE_DATA)}, {}};
    return schema;
}

// Names must match exactly, including case. The first kind that lists the name wins, so a name
// should stand under one kind.
const KindSchema* KindOf(const std::wstring& typeName) {
    for (const KindSchema& kind : Kinds())
        for (const std::wstring& name : kind.typeNames)
            if (name == typeName)
                return &kind;
    return nullptr;
}

const ValueSchema* FindValue(const KindSchema& kind, const std::wstring& key) {
    // A prefixed key is looked up in the allowance schema under the rest of its name, whatever the
    // kind. std::size counts the terminating null, hence the minus one: 15 - 1 drops the 14
    // characters of the prefix. The test on the kind stops the recursion after one step.
    if (HasPrefix(key, kSchemaAllowancePrefix) && &kind != &BendAllowanceSchema())
        return FindValue(BendAllowanceSchema(), key.substr(std::size(kSchemaAllowancePrefix) - 1));
    // Without a bracket, find gives npos and substr then takes the whole key as the name.
    std::size_t bracket = key.find(L'[');
    std::wstring name = key.substr(0, bracket);
    LONG index = 0;
    if (bracket != std::wstring::npos) {
        // The key must end in a bracket and have something inside. For "Depth[1]" the bracket is
        // at 5 and the size is 8, which just meets 5 + 3; "Depth[]" has size 7 and is refused.
        if (key.back() != L']' || key.size() < bracket + 3)
            return nullptr;
        std::wstring digits = key.substr(bracket + 1, key.size() - bracket - 2);
        // Allowing digits alone rules out signs and spaces, and at most six of them keep the index
        // at 999999 or below. std::stol therefore cannot throw, and the result fits a LONG.
        if (digits.find_first_not_of(L"0123456789") != std::wstring::npos || digits.size() > 6)
            return nullptr;
        index = LONG(std::stol(digits));
    }
    // The first row with the name decides the answer; a wrong index does not send the search on to
    // later rows.
    for (const ValueSchema& row : kind.values) {
        if (name != row.name)
            continue;
        if (row.shape == Shape::Plain)
            return bracket == std::wstring::npos ? &row : nullptr;
        // Direction and indexed rows need an index. With first 0 and count 2, "Depth[1]" is found,
        // while "Depth[2]" and a bare "Depth" are not.
        if (bracket == std::wstring::npos || index < row.first || index >= row.first + row.count)
            return nullptr;
        return &row;
    }
    return nullptr;
}

// The two flags are read from the type name, with case respected: "CutThin" gives false for
// IsBossFeature and true for IsThin, and "Boss" gives the reverse.
FeatureValue DefaultValue(const ValueSchema& row, const std::wstring& typeName) {
    std::wstring name = row.name;
    if (name == L"IsBossFeature")
        return typeName.find(L"Cut") == std::wstring::npos;
    if (name == L"IsThin")
        return typeName.find(L"Thin") != std::wstring::npos;
    return row.defaultValue;
}

// `why` must not be null, since each failure writes to it; on success it is left as it was.
bool IsValid(const ValueSchema& row, const std::wstring& key, const FeatureValue& value, std::wstring* why) {
    if (row.type == ValueType::Text) {
        if (std::holds_alternative<std::wstring>(value))
            return true;
        *why = key + L" is not a text";
        return false;
    }
    double number = 0;
    if (!Number(value, &number)) {
        *why = key + L" is not a number";
        return false;
    }
    // A Bool row takes any number, so the range is not looked at.
    if (row.type == ValueType::Bool)
        return true;
    // A double is refused here even when its value is whole, such as 3.0. The other way round is
    // allowed: a Double row accepts a LONG.
    if (row.type != ValueType::Double && std::holds_alternative<double>(value)) {
        *why = key + L" is not a whole number";
        return false;
    }
    const Range& range = row.range;
    // NaN is refused even by a row without limits. An open end compares strictly, so 0.0 fails a
    // range that starts above zero.
    bool inside = !std::isnan(number) && (range.lowOpen ? number > range.low : number >= range.low) &&
                  (range.highOpen ? number < range.high : number <= range.high);
    if (!inside)
        *why = key + L" is out of its range";
    return inside;
}

bool Validate(const KindSchema& kind, const std::map<std::wstring, FeatureValue>& values, std::wstring* why) {
    // The map is walked in key order and stops at the first bad value, so `why` names that one
    // alone.
    for (const auto& [key, value] : values) {
        const ValueSchema* row = FindValue(kind, key);
        // FindValue gives null for an unknown name and also for a known name with an index outside
        // its row; neither is checked.
        if (row && !IsValid(*row, key, value, why))
            return false;
    }
    return true;
}

// Mind the inversion: a non-zero flag, such as VARIANT_TRUE (-1), selects index 0, and zero
// selects index 1.
std::wstring DirectionKey(const wchar_t* name, VARIANT_BOOL first) {
    return std::wstring(name) + (first ? L"[0]" : L"[1]");
}

// The index is not checked here. A negative one gives a key like "Name[-1]", which FindValue
// refuses because of the minus sign.
std::wstring IndexKey(const wchar_t* name, LONG index) {
    return std::wstring(name) + L"[" + std::to_wstring(index) + L"]";
}

} // namespace kv::host::features
