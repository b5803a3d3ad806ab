// Feature definitions: every kind answers its own interface and reads back every value written,
// by the vtable and by name; the schema refuses what a feature cannot be built from.
#include "host/files/DocumentFile.h"
#include "host/model/VariantArrays.h"
#include "host/model/features/Definition.h"
#include "host/model/features/Definitions.h"
#include "host/model/features/FeatureKinds.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/com/DispArgs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace {

using namespace kv::host;
using namespace kv::host::features;

// Ties an interface's IID to its name as text, so that a test can ask a definition for the IID and
// compare the name with the one the schema gives for the kind.
struct KindIdentity {
    const wchar_t* typeName;
    IID iid;
    const wchar_t* interfaceName;
};

// TypeNames arrives as one parenthesized list, so that its commas do not split it into several
// macro arguments; KV_FD_UNPAREN strips the parentheses again. The temporary list ends with the
// expression, but the element taken from it is a plain pointer that is copied out first.
#define KV_TEST_KIND(Interface, Base, BaseList, OwnList, TypeNames)                                          \
    KindIdentity{std::initializer_list<const wchar_t*>{KV_FD_UNPAREN TypeNames}.begin()[0], IID_##Interface, \
                 L## #Interface},
// Expanded from the KV_FEATURE_KINDS list, so a kind added there is covered by the interface test
// without a change here.
const KindIdentity kKinds[] = {KV_FEATURE_KINDS(KV_TEST_KIND)};

// Builds a definition from a type name and values keyed as in the schema, such as "Depth[1]". The
// result is empty when CreateDefinition answers null, which the test of types without a definition
// relies on, so callers that need one check it first.
kv::ComPtr<IFeatureData> Definition(const std::wstring& typeName,
                                    const std::map<std::wstring, FeatureValue>& values = {}) {
    FeatureData data;
    data.values = values;
    data.typeName = typeName;
    data.name = L"F1";
    kv::ComPtr<IFeatureData> definition;
    // Attach takes over the reference that CreateDefinition returns; taking another one here would
    // keep the definition alive for good.
    definition.Attach(CreateDefinition(nullptr, data));
    return definition;
}

/// A valid value of `row` that differs from its default.
FeatureValue ValidValue(const ValueSchema& row) {
    const Range& range = row.range;
    switch (row.type) {
    case ValueType::Bool:
        // Flipping the default is the one way for a flag to differ from it.
        return !std::get<bool>(row.defaultValue);
    case ValueType::Text:
        return std::wstring(L"M6x1.0");
    case ValueType::Double: {
        // A range of 0 to 1 gives 0.5, a range with only a lower bound of 0 gives 0.25, and an
        // unbounded one gives 0.25. The midpoint needs a finite lower bound wherever the upper one
        // is finite.
        double value = std::isfinite(range.high)  ? (range.low + range.high) / 2
                       : std::isfinite(range.low) ? range.low + 0.25
                                                  : 0.25;
        // With a range of 0 to 1 and a default of 0.5 the midpoint would prove nothing, so 0.25 is
        // returned. The halved value must still lie in the range, because the read-back test
        // validates all written values together.
        return value == std::get<double>(row.defaultValue) ? value / 2 : value;
    }
    default: {
        // The bounds are tested for being finite before the cast, since converting an infinity to
        // LONG is undefined. A range of 0 to 7 gives 7, the upper bound itself, so an off-by-one
        // in the limit shows up; with a default of 7 the next line returns 6.
        LONG value = std::isfinite(range.high)  ? LONG(range.high)
                     : std::isfinite(range.low) ? LONG(range.low) + 3
                                                : 7;
        return value == std::get<LONG>(row.defaultValue) ? value - 1 : value;
    }
    }
}

/// The value as a dispatch argument of the row's type.
template <class F> HRESULT WithArgument(const ValueSchema& row, const FeatureValue& value, F call) {
    // `call` is instantiated once per argument type, so it must be generic and return an HRESULT
    // for each. The value has to hold the alternative that the row's type names, or std::get
    // throws.
    switch (row.type) {
    case ValueType::Bool:
        return call(std::get<bool>(value));
    case ValueType::Text:
        // The pointer reaches into the string held by `value`, so it is good only while that value
        // lives and `call` must not keep it.
        return call(std::get<std::wstring>(value).c_str());
    case ValueType::Double:
        return call(std::get<double>(value));
    default:
        return call(std::get<LONG>(value));
    }
}

// Brings flags, integers and doubles to one type for comparison, whatever variant type the getter
// chose. A VT_BOOL true converts to -1, so flags are compared with zero and not with 1. The
// converted value holds no resource and needs no clearing.
double AsDouble(const VARIANT& value) {
    VARIANT converted;
    VariantInit(&converted);
    EXPECT_EQ(VariantChangeType(&converted, &value, 0, VT_R8), S_OK);
    return converted.dblVal;
}

TEST(FeatureDefinitions, EachKindAnswersOnlyItsOwnInterface) {
    std::set<std::wstring> covered;
    for (const KindSchema& kind : Kinds())
        for (const std::wstring& typeName : kind.typeNames) {
            // The set spans all kinds, so a name listed twice fails here whether the repeat is in
            // one kind or in two. A type name must lead to exactly one kind.
            ASSERT_TRUE(covered.insert(typeName).second) << "two kinds claim " << typeName.size();
            kv::ComPtr<IFeatureData> definition = Definition(typeName);
            ASSERT_TRUE(definition);
            for (const KindIdentity& other : kKinds) {
                kv::ComPtr<IUnknown> answered;
                HRESULT hr = definition->QueryInterface(
                    other.iid, reinterpret_cast<void**>(answered.ReleaseAndGetAddressOf()));
                // Both directions are checked: the kind's own interface must be answered, and
                // every other interface in kKinds must be refused.
                bool own = std::wstring(other.interfaceName) == kind.interfaceName;
                EXPECT_EQ(hr == S_OK, own) << "kind of type index " << covered.size();
                if (own) {
                    // The returned pointer must be the very address of the IFeatureData pointer,
                    // so the kind's interface has to extend it in the same vtable and not sit
                    // beside it as a second base.
                    EXPECT_EQ(answered.Get(), static_cast<IUnknown*>(definition.Get()));
                }
            }
        }
    // These types have no definition, and creation must answer null for them instead of an empty
    // object.
    for (const wchar_t* without : {L"BaseBody", L"Imported", L"ProfileFeature", L"FtrFolder"})
        EXPECT_FALSE(Definition(without));
}

TEST(FeatureDefinitions, EveryValueOfEveryKindReadsBackByNameAndThroughTheDocumentFile) {
    DocumentData document;
    // The one configuration has to carry the name that activeConfiguration is given below.
    document.configurations = {{L"Default", L"", L"", L"", L"", {}, ""}};
    document.activeConfiguration = L"Default";
    for (const KindSchema& kind : Kinds()) {
        // One type name per kind is enough, as the rows belong to the kind and are shared by all
        // its names.
        kv::ComPtr<IFeatureData> definition = Definition(kind.typeNames.front());
        DefinitionCore* core = CoreOf(definition.Get());
        ASSERT_TRUE(core);
        for (const ValueSchema& row : kind.values) {
            // Indexed rows are tried at both ends: first 0 and count 3 give the indices 0 and 2. A
            // count of 1 gives the same index twice, which merely repeats the write. Other rows
            // keep the single 0, so that the loop below runs once for them.
            std::vector<LONG> indices = {0};
            if (row.shape == Shape::Indexed)
                indices = {row.first, row.first + row.count - 1};
            // A direction row runs twice, and `i == 0` becomes its leading argument: true for the
            // first direction, then false for the second. Both get the same value, so this loop
            // does not show that the two are stored apart;
            // DirectionsAreKeptApartAndDefaultsFollowTheType does.
            for (std::size_t i = 0; i < (row.shape == Shape::Direction ? 2u : indices.size()); ++i) {
                FeatureValue value = ValidValue(row);
                VARIANT result;
                // Captures by reference, so the same lambda serves the read-only branch and the
                // read after the write, with the direction or index of the current round.
                auto get = [&]() {
                    if (row.shape == Shape::Direction)
                        return kv::com::InvokeByName(definition.Get(), row.name, DISPATCH_PROPERTYGET,
                                                     &result, i == 0);
                    if (row.shape == Shape::Indexed)
                        return kv::com::InvokeByName(definition.Get(), row.name, DISPATCH_PROPERTYGET,
                                                     &result, indices[i]);
                    return kv::com::InvokeByName(definition.Get(), row.name, DISPATCH_PROPERTYGET, &result);
                };
                std::wstring where = std::wstring(kind.interfaceName) + L"." + row.name;
                // There is nothing to write here, so a successful read is all that can be asked,
                // and the value stays out of the comparison below.
                if (row.readOnly) {
                    ASSERT_EQ(get(), S_OK) << std::string(where.begin(), where.end());
                    VariantClear(&result);
                    continue;
                }
                HRESULT put = WithArgument(row, value, [&](const auto& argument) {
                    if (row.shape == Shape::Direction)
                        return kv::com::InvokeByName(definition.Get(), row.name, DISPATCH_PROPERTYPUT,
                                                     nullptr, i == 0, argument);
                    if (row.shape == Shape::Indexed)
                        return kv::com::InvokeByName(definition.Get(), row.name, DISPATCH_PROPERTYPUT,
                                                     nullptr, indices[i], argument);
                    return kv::com::InvokeByName(definition.Get(), row.name, DISPATCH_PROPERTYPUT, nullptr,
                                                 argument);
                });
                ASSERT_EQ(put, S_OK) << std::string(where.begin(), where.end());
                ASSERT_EQ(get(), S_OK) << std::string(where.begin(), where.end());
                if (row.type == ValueType::Text)
                    EXPECT_EQ(std::wstring(result.bstrVal), std::get<std::wstring>(value));
                else if (row.type == ValueType::Bool)
                    EXPECT_EQ(AsDouble(result) != 0, std::get<bool>(value))
                        << std::string(where.begin(), where.end());
                else if (row.type == ValueType::Double)
                    EXPECT_DOUBLE_EQ(AsDouble(result), std::get<double>(value));
                else
                    EXPECT_EQ(AsDouble(result), double(std::get<LONG>(value)));
                // A text result owns its BSTR, so each round clears the variant before the next
                // one declares a new one.
                VariantClear(&result);
            }
        }
        std::wstring why;
        // Each value was chosen for its own row; this checks that the schema also accepts all of
        // them together, which the document written below depends on.
        EXPECT_TRUE(Validate(kind, core->Values(), &why)) << std::string(why.begin(), why.end());
        FeatureData written;
        written.typeName = kind.typeNames.front();
        // The interface name serves as the feature's name, so that a mismatch after reading names
        // the kind it belongs to.
        written.name = kind.interfaceName;
        written.values = core->Values();
        document.features.push_back(written);
    }

    const char* tmp = std::getenv("TMPDIR");
    std::filesystem::path path = std::filesystem::path(tmp ? tmp : "/tmp") / "every-kind.kvlprt";
    FileError error;
    ASSERT_TRUE(WriteDocumentFile(path.wstring(), document, &error)) << kv::ToUtf8(error.message);
    DocumentData read;
    ASSERT_TRUE(ReadDocumentFile(path.wstring(), DocumentKind::Part, &read, &error))
        << kv::ToUtf8(error.message);
    // Has to stop the test on a mismatch, because the loop indexes both lists by the same
    // position. The maps are then compared exactly, so doubles must come through the file without
    // rounding.
    ASSERT_EQ(read.features.size(), document.features.size());
    for (std::size_t i = 0; i < read.features.size(); ++i)
        EXPECT_EQ(read.features[i].values, document.features[i].values) << kv::ToUtf8(read.features[i].name);
}

TEST(FeatureDefinitions, DirectionsAreKeptApartAndDefaultsFollowTheType) {
    // "Depth[1]" is the second direction. The setter's flag works the other way round: true
    // selects slot 0 and false selects slot 1, so writing with 1 must leave the preset 0.03 alone.
    kv::ComPtr<IFeatureData> data = Definition(L"CutThin", {{L"Depth[1]", 0.03}});
    kv::ComPtr<IExtrudeData> extrude;
    ASSERT_EQ(
        data->QueryInterface(IID_IExtrudeData, reinterpret_cast<void**>(extrude.ReleaseAndGetAddressOf())),
        S_OK);
    ASSERT_EQ(extrude->put_Depth(1, 0.02), S_OK);
    double first = -1.0;
    double second = -1.0;
    // Reads with -1 what was written with 1: any nonzero flag means the first direction, and not
    // only VARIANT_TRUE.
    ASSERT_EQ(extrude->get_Depth(-1, &first), S_OK);
    ASSERT_EQ(extrude->get_Depth(0, &second), S_OK);
    EXPECT_DOUBLE_EQ(first, 0.02);
    EXPECT_DOUBLE_EQ(second, 0.03);
    VARIANT_BOOL boss = -1;
    VARIANT_BOOL thin = -1;
    ASSERT_EQ(extrude->get_IsBossFeature(&boss), S_OK);
    ASSERT_EQ(extrude->get_IsThin(&thin), S_OK);
    // No values were given for these two; they follow from the type name CutThin. True is answered
    // as 1, so a flag still at -1 would mean that the getter never wrote it.
    EXPECT_EQ(boss, 0);
    EXPECT_EQ(thin, 1);
    // A read-only value refuses a write by name and the vtable has no setter for it.
    EXPECT_NE(kv::com::InvokeByName(extrude.Get(), L"IsThin", DISPATCH_PROPERTYPUT, nullptr, false), S_OK);
}

TEST(FeatureDefinitions, FailedReadsLeaveThePresetUntouched) {
    kv::ComPtr<IFeatureData> data = Definition(L"Chamfer");
    kv::ComPtr<IChamferData2> chamfer;
    ASSERT_EQ(
        data->QueryInterface(IID_IChamferData2, reinterpret_cast<void**>(chamfer.ReleaseAndGetAddressOf())),
        S_OK);
    double distance = -1.0;
    // Index 2 and index -1 lie outside on either end, and the preset -1.0 must survive both
    // refusals.
    EXPECT_EQ(chamfer->get_Distance(2, &distance), E_INVALIDARG);
    EXPECT_EQ(chamfer->get_VertexDistance(-1, &distance), E_INVALIDARG);
    EXPECT_EQ(distance, -1.0);
    EXPECT_EQ(chamfer->put_Distance(5, 0.1), E_INVALIDARG);
    // An address that is never dereferenced; it only has to differ from null, to show that
    // GetVertex overwrites it. Having no vertex is a normal answer here: S_OK, a null entity and
    // kind -1, not an error.
    IDispatch* entity = reinterpret_cast<IDispatch*>(1);
    LONG kind = 7;
    ASSERT_EQ(chamfer->GetVertex(&entity, &kind), S_OK);
    EXPECT_EQ(entity, nullptr);
    EXPECT_EQ(kind, -1);
    VARIANT_BOOL side = -1;
    // Nothing is set on this chamfer, so even 0, 0 is refused, and `side` must keep its preset.
    EXPECT_EQ(chamfer->GetRefSide(0, 0, &side), E_INVALIDARG);
    EXPECT_EQ(side, -1);
}

TEST(FeatureDefinitions, SchemaRefusesValuesNoFeatureIsBuiltFrom) {
    struct Case {
        const wchar_t* typeName;
        const wchar_t* key;
        FeatureValue value;
        bool valid;
    };
    // Most pairs sit on either side of a limit: end condition 7 passes and 8 does not, one
    // instance passes and none does not. A value of the wrong variant type is refused even if its
    // number would fit, as 1.5 for an end condition or 8.0 for a size. NaN needs a row of its own
    // because it compares false with both bounds. A key the schema does not list passes.
    const Case cases[] = {
        {L"Boss", L"Depth[0]", -0.01, false},
        {L"Boss", L"Depth[1]", 0.0, true},
        {L"Boss", L"EndCondition[0]", LONG(8), false},
        {L"Boss", L"EndCondition[0]", LONG(7), true},
        {L"Boss", L"EndCondition[0]", 1.5, false},
        {L"BossThin", L"ThinThickness[0]", 0.0, false},
        {L"BossThin", L"ThinFilletRadius", 0.0, false},
        {L"BossThin", L"ThinFilletRadius", 0.002, true},
        {L"Fillet", L"DefaultRadius", 0.0, false},
        {L"Fillet", L"ItemRadius[3]", -1.0, false},
        {L"SketchHole", L"Diameter", 0.0, false},
        {L"SketchHole", L"Diameter", 0.004, true},
        {L"Shell", L"Thickness", -0.001, false},
        {L"CirPattern", L"InstanceCount", LONG(0), false},
        {L"CirPattern", L"InstanceCount", LONG(1), true},
        {L"LPattern", L"InstanceCount[1]", LONG(0), false},
        {L"Revolution", L"Angle[0]", 0.0, false},
        {L"Revolution", L"Angle[0]", std::nan(""), false},
        {L"Chamfer", L"Type", LONG(20), false},
        {L"HoleWzd", L"HoleType", LONG(56), false},
        {L"HoleWzd", L"Size", std::wstring(L"M8"), true},
        {L"HoleWzd", L"Size", 8.0, false},
        {L"SheetMetal", L"BendAllowance.KFactor", 1.5, false},
        {L"SheetMetal", L"BendAllowance.KFactor", 0.4, true},
        {L"Boss", L"SomethingNewer", 3.0, true},
    };
    for (const Case& c : cases) {
        std::wstring why;
        // Each value is validated alone in its map, so values that are absent must not count as
        // errors.
        EXPECT_EQ(Validate(*KindOf(c.typeName), {{c.key, c.value}}, &why), c.valid)
            << std::string(c.key, c.key + std::wcslen(c.key));
        // The reason is part of the contract: filled on every refusal, left empty on success.
        EXPECT_EQ(why.empty(), c.valid);
    }
}

TEST(FeatureDefinitions, HandWrittenMembersKeepTheirValues) {
    kv::ComPtr<IFeatureData> data = Definition(L"CirPattern");
    kv::ComPtr<ICircularPatternData> pattern;
    ASSERT_EQ(data->QueryInterface(IID_ICircularPatternData,
                                   reinterpret_cast<void**>(pattern.ReleaseAndGetAddressOf())),
              S_OK);
    VARIANT skipped;
    VariantInit(&skipped);
    LONG count = -1;
    // An untouched pattern succeeds with a count of 0 instead of failing.
    ASSERT_EQ(pattern->GetSkippedInstances(&count, &skipped), S_OK);
    EXPECT_EQ(count, 0);
    std::vector<double> wanted = {2, 4};
    VARIANT given;
    // `given` owns the array made here and is cleared before each reuse, as filling a variant
    // again does not by itself free what it held.
    kv::host::DoublesToVariant(wanted, &given);
    ASSERT_EQ(pattern->SetSkippedInstances(given), S_OK);
    ASSERT_EQ(pattern->GetSkippedInstances(&count, &skipped), S_OK);
    std::vector<double> read;
    ASSERT_TRUE(kv::host::VariantToDoubles(skipped, &read));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(read, wanted);
    VariantClear(&given);
    VariantClear(&skipped);
    // A negative instance number is refused.
    kv::host::DoublesToVariant({-1.0}, &given);
    EXPECT_EQ(pattern->SetSkippedInstances(given), E_INVALIDARG);
    VariantClear(&given);

    kv::ComPtr<IFeatureData> scaleData = Definition(L"Scale");
    kv::ComPtr<IScaleData> scale;
    ASSERT_EQ(
        scaleData->QueryInterface(IID_IScaleData, reinterpret_cast<void**>(scale.ReleaseAndGetAddressOf())),
        S_OK);
    ASSERT_EQ(scale->SetFactors(2.0, 3.0, 4.0, 0), S_OK);
    double x = 0, y = 0, z = 0;
    VARIANT_BOOL uniform = -1;
    ASSERT_EQ(scale->GetFactors(&x, &y, &z, &uniform), S_OK);
    EXPECT_EQ((std::vector<double>{x, y, z}), (std::vector<double>{2.0, 3.0, 4.0}));
    EXPECT_EQ(uniform, 0);

    kv::ComPtr<IFeatureData> tableData = Definition(L"TablePattern");
    kv::ComPtr<ITablePatternData> table;
    ASSERT_EQ(tableData->QueryInterface(IID_ITablePatternData,
                                        reinterpret_cast<void**>(table.ReleaseAndGetAddressOf())),
              S_OK);
    // GetFactors left 2.0 in `x`, so the preset is restored before checking that a failed read
    // does not touch it.
    x = -1.0;
    EXPECT_EQ(table->GetBasePoint(&x, &y, &z), E_FAIL);
    EXPECT_EQ(x, -1.0);
    kv::host::DoublesToVariant({0.01, 0.0}, &given);
    EXPECT_EQ(table->SetCoordinates(given), E_INVALIDARG);
    VariantClear(&given);
}

TEST(FeatureDefinitions, HoleDimensionsFollowTheHoleTypesParameters) {
    // The hole type comes first, because it decides which parameter names SetDimension and
    // GetDimension know.
    kv::ComPtr<IFeatureData> data = Definition(L"HoleWzd", {{L"HoleType", LONG(10)}});
    kv::ComPtr<IWizardHoleData2> hole;
    ASSERT_EQ(
        data->QueryInterface(IID_IWizardHoleData2, reinterpret_cast<void**>(hole.ReleaseAndGetAddressOf())),
        S_OK);
    struct Case {
        const wchar_t* name;
        double value;
        HRESULT set;
        // 0 when the hole type has the parameter, 1 when it lacks it; GetDimension itself returns
        // S_OK in both cases.
        LONG status;
        double read; ///< what the parameter reads afterwards
    };
    // What a parameter reads is always taken back, even the 0 of a diameter never set; another
    // zero diameter is refused. A parameter the type lacks leaves the preset alone.
    const Case cases[] = {
        {L"C'Bore Dia.", 0.011, S_OK, 0, 0.011},
        {L"Hole Depth", 0.0, S_OK, 0, 0.0},
        {L"Hole Dia.", 0.0, S_OK, 0, 0.0},
        {L"Hole Dia.", 0.004, S_OK, 0, 0.004},
        {L"Hole Dia.", 0.0, E_INVALIDARG, 0, 0.004},
        {L"Hole Dia.", -0.004, E_INVALIDARG, 0, 0.004},
        {L"Thru Hole Dia.", 0.005, E_INVALIDARG, 1, -1.0},
        {L"Diameter", 0.005, E_INVALIDARG, 1, -1.0},
    };
    // The rows run in order on one definition and build on each other. "Hole Dia." takes 0.0 while
    // it still reads 0, then 0.004; after that 0.0 is refused and 0.004 stays.
    for (const Case& c : cases) {
        BSTR name = SysAllocString(c.name);
        EXPECT_EQ(hole->SetDimension(name, c.value), c.set) << kv::ToUtf8(c.name) << " " << c.value;
        double value = -1.0;
        LONG status = -1;
        ASSERT_EQ(hole->GetDimension(name, &value, &status), S_OK);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(value, c.read) << kv::ToUtf8(c.name);
        SysFreeString(name);
    }
}

TEST(FeatureDefinitions, BendAllowanceIsAViewOfItsDefinition) {
    kv::ComPtr<IFeatureData> data = Definition(L"SheetMetal");
    kv::ComPtr<ISheetMetalData> sheet;
    ASSERT_EQ(
        data->QueryInterface(IID_ISheetMetalData, reinterpret_cast<void**>(sheet.ReleaseAndGetAddressOf())),
        S_OK);
    kv::ComPtr<IBendAllowance> allowance;
    ASSERT_EQ(sheet->get_CustomBendAllowance(allowance.ReleaseAndGetAddressOf()), S_OK);
    // Written through the allowance, the factor lands in the definition it was taken from; the
    // object is a view and not a detached copy.
    ASSERT_EQ(allowance->put_KFactor(0.42), S_OK);
    ASSERT_EQ(allowance->put_Type(2), S_OK);
    kv::ComPtr<IFeatureData> otherData = Definition(L"Hem");
    kv::ComPtr<IHemData> hem;
    ASSERT_EQ(otherData->QueryInterface(IID_IHemData, reinterpret_cast<void**>(hem.ReleaseAndGetAddressOf())),
              S_OK);
    // Handing the allowance over gives the hem its values, which the hem's own allowance must
    // answer below.
    ASSERT_EQ(hem->put_CustomBendAllowance(allowance.Get()), S_OK);
    // Drops the caller's own references to the sheet-metal definition, leaving the allowance as
    // the only way to it.
    sheet = nullptr;
    data = nullptr;
    kv::ComPtr<IBendAllowance> copied;
    ASSERT_EQ(hem->get_CustomBendAllowance(copied.ReleaseAndGetAddressOf()), S_OK);
    double factor = -1.0;
    ASSERT_EQ(copied->get_KFactor(&factor), S_OK);
    EXPECT_EQ(factor, 0.42);
    // The first allowance keeps its own definition alive after the caller let it go.
    ASSERT_EQ(allowance->get_KFactor(&factor), S_OK);
    EXPECT_EQ(factor, 0.42);
}

TEST(FeatureDefinitions, SelectionAccessIsCounted) {
    kv::ComPtr<IFeatureData> data = Definition(L"Fillet");
    // The definition itself serves as the document argument, since the count is all that matters
    // here.
    IDispatch* document = data.Get();
    VARIANT_BOOL granted = -1;
    ASSERT_EQ(data->AccessSelections(document, nullptr, &granted), S_OK);
    EXPECT_EQ(granted, 1);
    ASSERT_EQ(data->AccessSelections(document, nullptr, &granted), S_OK);
    ASSERT_EQ(data->ReleaseSelectionAccess(), S_OK);
    // Two accesses and one release leave 1, so one caller's release does not end the access of
    // another.
    EXPECT_EQ(CoreOf(data.Get())->AccessCount(), 1);
    ASSERT_EQ(data->ReleaseSelectionAccess(), S_OK);
    // A release without a matching access fails, and the count stays at 0 instead of going to -1.
    EXPECT_EQ(data->ReleaseSelectionAccess(), E_FAIL);
    EXPECT_EQ(CoreOf(data.Get())->AccessCount(), 0);
}

} // namespace
