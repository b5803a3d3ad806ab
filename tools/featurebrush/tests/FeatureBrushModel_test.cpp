// The parameter model and the painter base: value texts, typed values, list operations, the
// paintable-id table and the appearance parameters.
#include "tools/featurebrush/modKvfptFeature.h"

#include "host/api/IFeature.h"
#include "host/api/ITexture.h"
#include "host/builder/PartBuilder.h"
#include "platform/testing/TestText.h"
#include "tools/featurebrush/dnfptSet.h"

#include "featurewrappers/tests/FeatureWrappersTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

/// A painter without a host: the list operations only.
class BarePainter : public modfptFeature {
public:
    // The three overrides do nothing, which lets the list operations be tested without a document
    // or a selection.
    CString GetDocumentTitle() override { return CString(); }
    void SelectInHost(int) override {}
    void ClearHostSelection() override {}
};

// Each case gets a fresh row with the same label map, so the value type alone decides whether the
// map is used. Expected texts such as "m700" are the letter m and the message id, as the test
// messages supply them.
TEST(FeatureBrushModel, ValueTextsByType) {
    ScopedTestMessages messages;
    BarePainter painter;
    DNFpArray<int> none;
    DNFpArray<int> two = fptIds({4, 5});
    dnParamLabelMap map;
    map.SetAt(3, 700);
    // Key 4 is present with -1 and key 5 is absent; the cases below expect an empty text for both.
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
    // Worth noting among the cases: a bool of 2 reads "No", so being nonzero is not enough for
    // "Yes", and an array has a text when empty but none when it holds ids.
    for (const Case& c : cases) {
        modfptParam param(&painter, CString(L"n"), 1, c.type, fptKindPlain, -1, &map);
        c.set(param);
        CString text;
        param.GetValueText(text);
        EXPECT_EQ(CString(c.text), text) << "value type " << c.type;
        // The same row is asked again once skipped. Its value is still there, but the text has to
        // come back empty, which also shows that the old text is overwritten.
        param.state = fptStateSkip;
        param.GetValueText(text);
        EXPECT_TRUE(text.IsEmpty()) << "value type " << c.type << " skipped";
    }
}

TEST(FeatureBrushModel, ValuesAreHeldTypedAndUnknownTypesRefused) {
    BarePainter painter;
    modfptParam length(&painter, CString(L"l"), 1, fptLength, fptKindPlain);
    // Setters of the wrong type must return false and leave the row without a value, not convert 3
    // to 3.0.
    EXPECT_FALSE(length.SetString(L"x"));
    EXPECT_FALSE(length.SetInt(3));
    EXPECT_FALSE(length.HasValue());
    EXPECT_TRUE(length.SetDouble(0.25));
    EXPECT_EQ(nullptr, length.GetInt());
    ASSERT_NE(nullptr, length.GetDouble());
    EXPECT_DOUBLE_EQ(0.25, *length.GetDouble());

    // 42 is a number outside the known value types. Such a row can be constructed, but it refuses
    // every value tried here.
    modfptParam unknown(&painter, CString(L"u"), 2, 42, fptKindPlain);
    EXPECT_FALSE(modfptParam::IsKnownValueType(42));
    EXPECT_FALSE(unknown.SetString(L"x"));
    EXPECT_FALSE(unknown.SetInt(1));
    EXPECT_FALSE(unknown.HasValue());

    // A source without a value leaves the old value; another type is never copied in.
    modfptParam empty(&painter, CString(L"e"), 1, fptLength, fptKindPlain);
    EXPECT_FALSE(length.SetValueFrom(empty));
    EXPECT_DOUBLE_EQ(0.25, *length.GetDouble());
    // Length and angle are both held as doubles, yet the copy is refused: the declared value type
    // counts, not the storage.
    modfptParam angle(&painter, CString(L"a"), 1, fptAngle, fptKindPlain);
    angle.SetDouble(1.0);
    EXPECT_FALSE(length.SetValueFrom(angle));
    EXPECT_DOUBLE_EQ(0.25, *length.GetDouble());
}

TEST(FeatureBrushModel, ListOperations) {
    BarePainter a;
    BarePainter b;
    // Twelve rows push the list beyond a capacity of 10, so that the reset by ClearParams further
    // down can be seen.
    for (int id = 1; id <= 12; ++id)
        a.AddParam(0, id, fptInt, fptKindPlain)->SetInt(id);
    EXPECT_EQ(12, a.GetParamCount());
    EXPECT_GT(a.params.GetCapacity(), 10);
    b.AddParam(0, 3, fptInt, fptKindPlain)->SetInt(30);
    b.AddParam(0, 5, fptInt, fptKindCustom, 7)->SetInt(50);
    b.FindParam(5)->state = fptStateSkip;
    b.FindParam(5)->checked = 0;

    // Rows 5 and 3 leave their old places and copies from b are appended in the order of the id
    // list: 12 - 2 + 2 = 12 rows, with 5 at index 10 and 3 at index 11. Id 99 is unknown to b and
    // adds nothing.
    a.ReplaceParams(&b, fptIds({5, 99, 3}));
    ASSERT_EQ(12, a.GetParamCount());
    EXPECT_EQ(nullptr, a.FindParam(99));
    EXPECT_EQ(5, a.GetParam(10)->id);
    EXPECT_EQ(3, a.GetParam(11)->id);
    const modfptParam* moved = a.GetParam(10);
    // A copied row must point to its new painter, while state, check mark and switch id come along
    // from the source.
    EXPECT_EQ(&a, moved->owner);
    EXPECT_EQ(50, *moved->GetInt());
    EXPECT_EQ(fptStateSkip, moved->state);
    EXPECT_EQ(0, moved->checked);
    EXPECT_EQ(7, moved->switchId);
    // Both rows hold 50, so the inequality shows separate storage: a later change in one painter
    // does not reach the other.
    EXPECT_NE(b.FindParam(5)->value, moved->value);

    // Id 1000 has no row; the call has to pass over it and still uncheck row 1.
    a.UncheckParams(fptIds({1, 1000}));
    a.SkipParams(fptIds({2}));
    EXPECT_EQ(0, a.FindParam(1)->checked);
    EXPECT_EQ(fptStateSkip, a.FindParam(2)->state);

    a.ClearParams();
    EXPECT_EQ(0, a.GetParamCount());
    // Clearing also brings the capacity back to its initial 10, not just the count to 0.
    EXPECT_EQ(10, a.params.GetCapacity());
    EXPECT_EQ(1, a.params.GetStep());
    EXPECT_TRUE(a.GetDisplayName().IsEmpty());
    EXPECT_TRUE(a.GetJournalName().IsEmpty());
}

TEST(FeatureBrushModel, PaintableIdTable) {
    ResetPaintableIdTableForTests(); // an earlier case may have started the tool
    EXPECT_EQ(0, IsParamPaintable(22)) << "an unfilled table paints nothing";
    BuildPaintableIdTable();
    // The second call checks that building twice leaves the table as it was.
    BuildPaintableIdTable();
    // The pairs probe the edges of the ranges, such as 299 and 300, as well as single ids left out
    // within them, such as 14 and 202.
    const std::pair<int, int> cases[] = {{14, 0}, {202, 0}, {1000, 0}, {22, 1},  {210, 1}, {1, 1},
                                         {3, 0},  {299, 1}, {300, 0},  {822, 1}, {826, 0}, {0, 0}};
    for (const auto& [id, flag] : cases)
        EXPECT_EQ(flag, IsParamPaintable(id)) << "id " << id;
}

/// A 100 × 60 × 20 mm block with a 3 mm fillet, an 8 mm fillet and a fillet whose radius is given
/// per item.
kv::ComPtr<IModelDoc2> FilletedPart() {
    using namespace kv::host::builder;
    PartBuilder part;
    // Lengths are in metres, so 0.1 by 0.06 by 0.02 is the block described above. The fillets
    // below pick their edges by a point at half the thickness, 0.01, each at a different corner.
    part.Extrude(L"Block", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.1, 0.06), 0.02);
    part.Fillet(L"Fillet3", {EdgeAt(0, 0, 0.01)}, 0.003);
    part.Fillet(L"Fillet8", {EdgeAt(0.1, 0.06, 0.01)}, 0.008);
    part.Fillet(L"PerItem", {EdgeAt(0.1, 0, 0.01)}, 0.005).values[L"PerItemRadius"] = true;
    return OpenTestPart(part.Document(), L"Filleted");
}

// The factory hands back a raw pointer, and the caller owns it through the unique_ptr. A failed
// creation is recorded without ending the test, so callers check for null themselves.
std::unique_ptr<modfptFeature> Made(dnfptKvSet& set, IModelDoc2* part, const wchar_t* name) {
    modfptFeature* painter = nullptr;
    EXPECT_TRUE(set.CreatePainter(FeatureNamed(part, name).Get(), part, &painter));
    return std::unique_ptr<modfptFeature>(painter);
}

TEST(FeatureBrushModel, TheFactoryChoosesByTypeNameAndAppendsTheAppearanceLast) {
    ScopedTestMessages messages;
    BuildPaintableIdTable();
    kv::ComPtr<IModelDoc2> part = FilletedPart();
    dnfptKvSet set(nullptr);
    // A non-null dummy that is never dereferenced: it proves that a failing call sets the output
    // to null and does not merely leave it alone.
    modfptFeature* none = reinterpret_cast<modfptFeature*>(1);
    EXPECT_FALSE(set.CreatePainter(nullptr, part.Get(), &none));
    EXPECT_EQ(none, nullptr);
    const struct {
        const wchar_t* name;
        int appearanceOnly;
        bool noParam;
    } cases[] = {{L"Fillet3", 0, false}, {L"Block", 0, false}, {L"PerItem", 1, true}};
    // The order matters as well as the ids: the loop below compares these 15 against the tail of
    // the list, position by position.
    const int appearance[] = {22, 23, 24, 25, 26, 27, 28, 29, 30, 12, 11, 13, 15, 16, 17};
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.name).GetString());
        std::unique_ptr<modfptFeature> painter = Made(set, part.Get(), c.name);
        ASSERT_TRUE(painter);
        EXPECT_EQ(painter->appearanceOnly, c.appearanceOnly);
        EXPECT_EQ(dynamic_cast<modKvfptNoParam*>(painter.get()) != nullptr, c.noParam);
        dnfptSet::ResetPainter(painter.get());
        const int count = painter->GetParamCount();
        ASSERT_GE(count, 15);
        // Exactly 15 rows means appearance and nothing else, which must hold for the parameterless
        // painter and for no other.
        EXPECT_EQ(count == 15, c.noParam);
        // Counts from the end, so the number of feature rows in front does not matter: with 18
        // rows it looks at indices 3 to 17.
        for (int i = 0; i < 15; ++i)
            EXPECT_EQ(painter->GetParam(count - 15 + i)->id, appearance[i]);
    }
    // A type name outside the table gets the appearance only.
    kv::ComPtr<IFeature> sketch;
    FeatureNamed(part.Get(), L"Block")->GetFirstSubFeature(sketch.GetAddressOf());
    // If the block offers no sub-feature, this last check is passed over without failing.
    if (sketch) {
        modfptFeature* other = nullptr;
        set.CreatePainter(sketch.Get(), part.Get(), &other);
        // Ownership is taken before the assertion, so the painter is freed even if a later check
        // ends the test.
        std::unique_ptr<modfptFeature> owned(other);
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(other->appearanceOnly, 1);
    }
}

TEST(FeatureBrushModel, ColourTextAndTheTextureSwitch) {
    ScopedTestMessages messages;
    BuildPaintableIdTable();
    kv::ComPtr<IModelDoc2> part = FilletedPart();
    // The order of the rounds matters. Both work on the same part, and the second expects to find
    // the texture the first one left on Fillet3.
    for (const bool sourceTextured : {true, false}) {
        SCOPED_TRACE(sourceTextured);
        dnfptKvSet set(nullptr);
        // release() gives up the unique_ptr's hold, so from here on the set carries the painter as
        // its source.
        set.source = Made(set, part.Get(), sourceTextured ? L"Fillet8" : L"Block").release();
        // The low byte is red: 0x0080FF splits into FF, 80 and 00, which the colour text below
        // shows as 255, 128 and 0.
        set.source->feature->packedColour.value = 0x0080FF;
        if (sourceTextured) {
            modFeatTextureProp& texture = set.source->feature->GetParams()->textureProps.value;
            texture.textureName = texture.textureSource = L"brushed";
            texture.textureScalar = 2.0;
            // The wrapper keeps the angle in radians, whereas the host is asked for degrees at the
            // end.
            texture.textureAngle = 30.0 * 3.14159265358979323846 / 180.0;
            texture.textureOption = true;
            texture.hasTexture = true;
        }
        // The rows are reset after the wrapper has been changed; the checks below rely on the rows
        // showing these new values.
        dnfptSet::ResetPainter(set.source);
        CString text;
        set.source->FindParam(fptIdColourText)->GetValueText(text);
        EXPECT_EQ(text, CString(L" (255,128,0)"));
        ASSERT_NE(set.AddTarget(FeatureNamed(part.Get(), L"Fillet3").Get(), part.Get()), nullptr);
        modfptFeature* copy = set.GetPainter(dnKvFptNewTarget, 0);
        const modfptParam* texture = copy->FindParam(fptIdTexture);
        ASSERT_NE(texture, nullptr);
        // An untextured source must leave the texture row skipped and its switch at 0, so that
        // committing does not wipe the target's texture.
        EXPECT_EQ(texture->state, sourceTextured ? fptStateSet : fptStateSkip);
        EXPECT_EQ(copy->FindParam(fptIdTextureSwitch)->GetIntegral(), sourceTextured ? 1 : 0);
        if (sourceTextured) {
            ASSERT_NE(texture->GetTexture(), nullptr);
            EXPECT_EQ(texture->GetTexture()->textureName, CString(L"brushed"));
        }
        EXPECT_TRUE(copy->CommitAppearance());
        kv::ComPtr<ITexture> given;
        FeatureNamed(part.Get(), L"Fillet3")->GetTexture(kv::testing::Text(L""), given.GetAddressOf());
        EXPECT_EQ(given != nullptr, true) << "painted in the first round, left alone in the second";
        if (given) {
            double angle = 0;
            given->get_Angle(&angle);
            // Converting to degrees a second time would give about 1719 instead of 30, so the
            // check catches a doubled conversion as well as a missing one.
            EXPECT_NEAR(angle, 30.0, 1e-9) << "the angle goes back in degrees once";
        }
    }
}

} // namespace
