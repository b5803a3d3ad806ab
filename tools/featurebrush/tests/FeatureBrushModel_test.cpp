// The parameter model and the painter base: value texts, typed values, list operations, the
// paintable-id table and the appearance parameters.
#include "tools/featurebrush/modKvfptFeature.h"

#include "featurewrappers/tests/FeatureWrappersTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

/// A painter without a host: the list operations only.
class BarePainter : public modfptFeature {
public:
    CString GetDocumentTitle() override { return CString(); }
    void SelectInHost(int) override {}
    void ClearHostSelection() override {}
};

TEST(FeatureBrushModel, ValueTextsByType) {
    ScopedTestMessages messages;
    BarePainter painter;
    DNFpArray<int> none;
    DNFpArray<int> two = fptIds({4, 5});
    dnParamLabelMap map;
    map.SetAt(3, 700);
    map.SetAt(4, -1);
    struct Case {
        int type;
        std::function<void(modfptParam&)> set;
        const wchar_t* text;
    } cases[] = {
        {fptShort, [](modfptParam& p) { p.SetShort(-5); }, L"-5"},
        {fptLong, [](modfptParam& p) { p.SetInt(123456); }, L"123456"},
        {fptBool, [](modfptParam& p) { p.SetByte(2); }, L"No"},
        {fptBool, [](modfptParam& p) { p.SetByte(1); }, L"Yes"},
        {fptListChoice, [](modfptParam& p) { p.SetInt(2); }, L"m43"},
        {fptListChoice, [](modfptParam& p) { p.SetInt(7); }, L"m790"},
        {fptListChoice, [](modfptParam& p) { p.SetInt(8); }, L""},
        {fptInt, [](modfptParam& p) { p.SetInt(9); }, L""},
        {fptDouble, [](modfptParam& p) { p.SetDouble(0.5); }, L"0.500000"},
        {fptLongArray, [&](modfptParam& p) { p.SetLongArray(none); }, L"m548"},
        {fptLongArray, [&](modfptParam& p) { p.SetLongArray(two); }, L""},
        {fptString, [](modfptParam& p) { p.SetString(L"abc"); }, L"abc"},
        {fptMappedLong, [](modfptParam& p) { p.SetInt(3); }, L"m700"},
        {fptMappedLong, [](modfptParam& p) { p.SetInt(4); }, L""},
        {fptMappedLong, [](modfptParam& p) { p.SetInt(5); }, L""},
        {fptMappedByte, [](modfptParam& p) { p.SetByte(3); }, L"m700"},
        {fptMappedShort, [](modfptParam& p) { p.SetShort(3); }, L"m700"},
        {fptColour, [](modfptParam& p) { p.SetColour(0x0080FF); }, L""},
    };
    for (const Case& c : cases) {
        modfptParam param(&painter, CString(L"n"), 1, c.type, fptKindPlain, -1, &map);
        c.set(param);
        CString text;
        param.GetValueText(text);
        EXPECT_EQ(CString(c.text), text) << "value type " << c.type;
        param.state = fptStateSkip;
        param.GetValueText(text);
        EXPECT_TRUE(text.IsEmpty()) << "value type " << c.type << " skipped";
    }
}

TEST(FeatureBrushModel, ValuesAreHeldTypedAndUnknownTypesRefused) {
    BarePainter painter;
    modfptParam length(&painter, CString(L"l"), 1, fptLength, fptKindPlain);
    EXPECT_FALSE(length.SetString(L"x"));
    EXPECT_FALSE(length.SetInt(3));
    EXPECT_FALSE(length.HasValue());
    EXPECT_TRUE(length.SetDouble(0.25));
    EXPECT_EQ(nullptr, length.GetInt());
    ASSERT_NE(nullptr, length.GetDouble());
    EXPECT_DOUBLE_EQ(0.25, *length.GetDouble());

    modfptParam unknown(&painter, CString(L"u"), 2, 42, fptKindPlain);
    EXPECT_FALSE(modfptParam::IsKnownValueType(42));
    EXPECT_FALSE(unknown.SetString(L"x"));
    EXPECT_FALSE(unknown.SetInt(1));
    EXPECT_FALSE(unknown.HasValue());

    // A source without a value leaves the old value; another type is never copied in.
    modfptParam empty(&painter, CString(L"e"), 1, fptLength, fptKindPlain);
    EXPECT_FALSE(length.SetValueFrom(empty));
    EXPECT_DOUBLE_EQ(0.25, *length.GetDouble());
    modfptParam angle(&painter, CString(L"a"), 1, fptAngle, fptKindPlain);
    angle.SetDouble(1.0);
    EXPECT_FALSE(length.SetValueFrom(angle));
    EXPECT_DOUBLE_EQ(0.25, *length.GetDouble());
}

TEST(FeatureBrushModel, ListOperations) {
    BarePainter a;
    BarePainter b;
    for (int id = 1; id <= 12; ++id)
        a.AddParam(0, id, fptInt, fptKindPlain)->SetInt(id);
    EXPECT_EQ(12, a.GetParamCount());
    EXPECT_GT(a.params.GetCapacity(), 10);
    b.AddParam(0, 3, fptInt, fptKindPlain)->SetInt(30);
    b.AddParam(0, 5, fptInt, fptKindCustom, 7)->SetInt(50);
    b.FindParam(5)->state = fptStateSkip;
    b.FindParam(5)->checked = 0;

    a.ReplaceParams(&b, fptIds({5, 99, 3}));
    ASSERT_EQ(12, a.GetParamCount());
    EXPECT_EQ(nullptr, a.FindParam(99));
    EXPECT_EQ(5, a.GetParam(10)->id);
    EXPECT_EQ(3, a.GetParam(11)->id);
    const modfptParam* moved = a.GetParam(10);
    EXPECT_EQ(&a, moved->owner);
    EXPECT_EQ(50, *moved->GetInt());
    EXPECT_EQ(fptStateSkip, moved->state);
    EXPECT_EQ(0, moved->checked);
    EXPECT_EQ(7, moved->switchId);
    EXPECT_NE(b.FindParam(5)->value, moved->value);

    a.UncheckParams(fptIds({1, 1000}));
    a.SkipParams(fptIds({2}));
    EXPECT_EQ(0, a.FindParam(1)->checked);
    EXPECT_EQ(fptStateSkip, a.FindParam(2)->state);

    a.ClearParams();
    EXPECT_EQ(0, a.GetParamCount());
    EXPECT_EQ(10, a.params.GetCapacity());
    EXPECT_EQ(1, a.params.GetStep());
    EXPECT_TRUE(a.GetDisplayName().IsEmpty());
    EXPECT_TRUE(a.GetJournalName().IsEmpty());
}

TEST(FeatureBrushModel, PaintableIdTable) {
    EXPECT_EQ(0, IsParamPaintable(22)) << "an unfilled table paints nothing";
    BuildPaintableIdTable();
    BuildPaintableIdTable();
    const std::pair<int, int> cases[] = {{14, 0}, {202, 0}, {1000, 0}, {22, 1},  {210, 1}, {1, 1},
                                         {3, 0},  {299, 1}, {300, 0},  {822, 1}, {826, 0}, {0, 0}};
    for (const auto& [id, flag] : cases)
        EXPECT_EQ(flag, IsParamPaintable(id)) << "id " << id;
}

} // namespace
