// Property items: how each kind compares with its twin, which rows it pushes, and when an item
// is read and compared at all.
#include "tools/docsdiff/tests/DocsDiffFixture.h"

#include "featurewrappers/modParamLabelMaps.h"
#include "host/api/ITextFormat.h"
#include "host/model/Document.h"
#include "host/model/TextFormat.h"
#include "platform/testing/TestText.h"
#include "tools/docsdiff/properties/KvDocPropItems.h"
#include "tools/docsdiff/properties/KvFilePropItems.h"

namespace kv::test {
namespace {

/// One comparison's counters and rows.
struct Outcome {
    // Run hands the address of this counter to Compare, which is why a plain count is a double
    // here. Each comparison gets a fresh Outcome, so the counts and rows of one case cannot mix
    // with those of the next.
    double compared = 0.0;
    double equal = 0.0;
    dnCompareList rows;
    // The list holds pointers to rows made on the heap, and ClearCompareList releases them. As
    // this runs in the destructor, the rows also go when a failed ASSERT leaves the test early.
    ~Outcome() { ClearCompareList(rows); }
    // ElementAt gives a pointer to the stored row pointer, hence the two dereferences. The index
    // is not checked, so tests assert the number of rows before they read one. Side 0 is the item
    // Compare was called on, side 1 its twin.
    CString Text(int row, int side) const { return (*rows.ElementAt(row))->GetValueText(side); }
    const dnCompareInfo& Row(int row) const { return **rows.ElementAt(row); }
};

class PropItemBench : public DocsDiffBench {
protected:
    // A failed ASSERT in SetUp keeps googletest from running the test body, so the tests can use
    // m_part without a check of their own. They work on a copy because some of them change the
    // document's options.
    void SetUp() override {
        DocsDiffBench::SetUp();
        m_part = Open(CopyOfExample(L"bracket.kvlprt"));
        ASSERT_NE(m_part, nullptr);
    }
    /// Compares `first` with `second` into `outcome`; answers the item's result.
    static bool Run(const PropItem& first, const PropItem& second, Outcome& outcome) {
        // The item `first` is the reference: its value appears on side 0 of a pushed row and the
        // value of `second` on side 1.
        return first.Compare(&second, &outcome.compared, &outcome.equal, &outcome.rows);
    }
    // Reaches the host's own document class behind the interface, which is needed to put a text
    // format straight into the document's preferences.
    kv::host::Document& HostDocument() { return *dynamic_cast<kv::host::Document*>(m_part->GetModelDoc2()); }
    CKvModelDoc* m_part = nullptr;
};

// Each case gives two items and the two counts their comparison must yield. The number of rows and
// the result are not listed, as both follow from the counts.
TEST_F(PropItemBench, ValuesCompareByTheirKindsRule) {
    const struct {
        const char* what;
        // The table mixes several item kinds, so it holds them through base pointers. These
        // pointers cannot be copied, so the loop below has to take its cases by reference.
        std::unique_ptr<PropItem> first, second;
        // A colour counts as two comparisons, so 0x102030 against 0x102031 gives 2 compared, 0
        // equal and two rows. A difference of 5e-10 between doubles still counts as equal. In the
        // next case 1.0 + 1e-9 rounds to a double slightly more than 1e-9 away from 1.0, so that
        // pair lies just outside the tolerance.
        int compared, equal;
    } cases[] = {
        {"doubles within 1e-9", std::make_unique<DoublePropItem>(1, m_part, kMaskAll, kUnitLength, 1.0),
         std::make_unique<DoublePropItem>(1, m_part, kMaskAll, kUnitLength, 1.0 + 5e-10), 1, 1},
        {"doubles 1e-9 apart", std::make_unique<DoublePropItem>(1, m_part, kMaskAll, kUnitLength, 1.0),
         std::make_unique<DoublePropItem>(1, m_part, kMaskAll, kUnitLength, 1.0 + 1e-9), 1, 0},
        {"texts in another case, case ignored",
         std::make_unique<StringPropItem>(1, m_part, kMaskAll, false, L"Abc"),
         std::make_unique<StringPropItem>(1, m_part, kMaskAll, false, L"aBC"), 1, 1},
        {"texts in another case, case kept",
         std::make_unique<StringPropItem>(1, m_part, kMaskAll, true, L"Abc"),
         std::make_unique<StringPropItem>(1, m_part, kMaskAll, true, L"aBC"), 1, 0},
        {"equal colours", std::make_unique<ColorPropItem>(1, m_part, kMaskAll, 0x102030),
         std::make_unique<ColorPropItem>(1, m_part, kMaskAll, 0x102030), 2, 2},
        {"different colours", std::make_unique<ColorPropItem>(1, m_part, kMaskAll, 0x102030),
         std::make_unique<ColorPropItem>(1, m_part, kMaskAll, 0x102031), 2, 0},
        {"another caption", std::make_unique<LongPropItem>(1, m_part, kMaskAll, 3),
         std::make_unique<LongPropItem>(2, m_part, kMaskAll, 4), 0, 0},
        {"an item of the drawings only", std::make_unique<LongPropItem>(1, m_part, kMaskDrawing, 3),
         std::make_unique<LongPropItem>(1, m_part, kMaskDrawing, 4), 0, 0},
        {"booleans", std::make_unique<BoolPropItem>(1, m_part, kMaskAll, true),
         std::make_unique<BoolPropItem>(1, m_part, kMaskAll, false), 1, 0},
    };
    for (const auto& c : cases) {
        Outcome outcome;
        const bool result = Run(*c.first, *c.second, outcome);
        EXPECT_EQ(outcome.compared, c.compared) << c.what;
        EXPECT_EQ(outcome.equal, c.equal) << c.what;
        // A comparison that fails pushes one row and one that succeeds pushes none.
        EXPECT_EQ(outcome.rows.GetSize(), c.compared - c.equal) << c.what;
        // Items that are not compared at all have 0 compared and 0 equal, so their result is true.
        // A caller cannot tell "equal" from "not applicable" by the result alone and has to look
        // at the count.
        EXPECT_EQ(result, c.compared == c.equal) << c.what;
    }
}

TEST_F(PropItemBench, RowsShowTheValuesAsTheReportNeedsThem) {
    // Colours keep red in the lowest byte, so 0x0000FF is red and reads (255,0,0), while 0x00FF00
    // is green.
    Outcome colours;
    Run(ColorPropItem(2054, m_part, kMaskAll, 0x0000FF), ColorPropItem(2054, m_part, kMaskAll, 0x00FF00),
        colours);
    ASSERT_EQ(colours.rows.GetSize(), 2);
    // Row 0 carries the colour itself for drawing, and row 1 repeats it as text with the three
    // components.
    EXPECT_EQ(colours.Row(0).kind, kUnitColour);
    EXPECT_EQ(colours.Row(1).name, CString(L"Plane front colour (red, green, blue)"));
    EXPECT_EQ(colours.Text(1, 0), CString(L" (255,0,0)"));
    EXPECT_EQ(colours.Text(1, 1), CString(L" (0,255,0)"));

    Outcome tiny;
    Run(DoublePropItem(2251, m_part, kMaskAll, kUnitMass, 4e-10),
        DoublePropItem(2251, m_part, kMaskAll, kUnitMass, 2.0), tiny);
    ASSERT_EQ(tiny.rows.GetSize(), 1);
    // A magnitude as small as 4e-10 reads as "-" for this item kind, while the row keeps its mass
    // kind for the result view.
    EXPECT_EQ(tiny.Text(0, 0), CString(L"-"));
    EXPECT_EQ(tiny.Row(0).kind, kUnitMass);

    // For this kind a zero is a value worth showing: it reads "0.000000" with six places and not
    // "-". ReadValue is not called, so `zero` keeps the value it was constructed with and 0.25 is
    // put into its twin by hand.
    KvDocZeroDoublePropItem zero(2299, m_part, kMaskAll, 73, kUnitNone),
        quarter(2299, m_part, kMaskAll, 73, kUnitNone);
    quarter.m_value = 0.25;
    Outcome plain;
    Run(zero, quarter, plain);
    ASSERT_EQ(plain.rows.GetSize(), 1);
    EXPECT_EQ(plain.Text(0, 0), CString(L"0.000000"));
    EXPECT_EQ(plain.Text(0, 1), CString(L"0.250000"));

    // A value the value set does not hold shows no text on its side.
    const dnParamLabelMap* detailing = GetParamLabelMap(56);
    Outcome choices;
    Run(EnumPropItem(2188, m_part, kMaskAll, detailing, 2),
        EnumPropItem(2188, m_part, kMaskAll, detailing, 42), choices);
    ASSERT_EQ(choices.rows.GetSize(), 1);
    EXPECT_EQ(choices.Text(0, 0), CString(L"ISO"));
    EXPECT_TRUE(choices.Text(0, 1).IsEmpty());

    Outcome pictures;
    Run(BitMapPropItem(2208, m_part, kMaskAll, GetParamLabelMap(55), 1),
        BitMapPropItem(2208, m_part, kMaskAll, GetParamLabelMap(55), 99), pictures);
    ASSERT_EQ(pictures.rows.GetSize(), 1);
    EXPECT_EQ(pictures.Row(0).kind, kUnitPicture);
    // The text of a picture row is a picture number: value 1 maps to 1573, and value 99, which the
    // map does not hold, gives -1.
    EXPECT_EQ(pictures.Text(0, 0), CString(L"1573"));
    EXPECT_EQ(pictures.Text(0, 1), CString(L"-1"));
}

TEST_F(PropItemBench, AnItemIsComparedOnlyWhileItsParentEnablesIt) {
    KvDocTogglePropItem parentA(2216, m_part, kMaskAll, 53), parentB(2216, m_part, kMaskAll, 53);
    LongPropItem childA(2223, m_part, kMaskAll, 1), childB(2223, m_part, kMaskAll, 2);
    // Each child hangs on the parent of its own side and is enabled while that parent's value is
    // in the list, here 1. The child asks the parent when it is compared, so changing the parent's
    // m_value later is enough and the dependency need not be set again.
    childA.SetDependency(&parentA, {1});
    childB.SetDependency(&parentB, {1});
    Outcome off;
    // The children hold 1 and 2 and would differ, but with the parents off nothing is counted and
    // the result is true.
    EXPECT_TRUE(Run(childA, childB, off));
    EXPECT_EQ(off.compared, 0);
    // A toggle that is on counts as the value 1 of the dependency list. Both sides are switched on
    // together here.
    parentA.m_value = parentB.m_value = true;
    Outcome on;
    EXPECT_FALSE(Run(childA, childB, on));
    EXPECT_EQ(on.compared, 1);

    // Either of two parents enables an item of the two-dependency kinds.
    EnumPropItem first(2124, m_part, kMaskAll, nullptr, 0), second(2126, m_part, kMaskAll, nullptr, 0);
    KvDocEnumPropItem2 both(2281, m_part, kMaskAll, 37, nullptr);
    // Both parents start at 0, which is not in either list. The checks then go through second
    // alone at 7 and first alone at 7, so neither dependency may overrule the other.
    both.SetDependency(&first, {7});
    both.SetSecondDependency(&second, {7});
    EXPECT_FALSE(both.IsActive());
    second.m_value = 7;
    EXPECT_TRUE(both.IsActive());
    second.m_value = 0;
    first.m_value = 7;
    EXPECT_TRUE(both.IsActive());
}

TEST_F(PropItemBench, HostBoundItemsReadTheirDocumentsOptions) {
    IModelDoc2* host = m_part->GetModelDoc2();
    using kv::testing::Text;
    VARIANT_BOOL done = 0;
    KvDocHatchPatternPropItem hatch(2315, m_part, kMaskPart, GetParamLabelMap(84));
    // No pattern name and the material's own hatch off: a custom hatch.
    hatch.ReadValue();
    // The three readings follow one another on the same item, and each builds on the options set
    // before it.
    EXPECT_EQ(hatch.m_value, 2);
    host->SetUserPreferenceToggle(193, 1, &done);
    hatch.ReadValue();
    EXPECT_EQ(hatch.m_value, 1);
    // The toggle set above is still on, yet the result changes from 1 to 0. The pattern name
    // "none" therefore wins over the material's hatch, and it is recognised whatever its case.
    host->SetUserPreferenceStringValue(13, 0, Text(L"nONe"), &done);
    hatch.ReadValue();
    EXPECT_EQ(hatch.m_value, 0);

    // An empty text keeps what the item had.
    KvDocStringPropItem label(2199, m_part, kMaskAll, 15, L"Detail");
    // The option is still empty at this point, so the text given to the constructor survives the
    // read. It acts as the default until the document holds a text of its own.
    label.ReadValue();
    EXPECT_EQ(label.m_value, CString(L"Detail"));
    host->SetUserPreferenceStringValue(15, 0, Text(L"View"), &done);
    label.ReadValue();
    EXPECT_EQ(label.m_value, CString(L"View"));

    // An item read on a document kind outside its mask keeps its value.
    KvDocLongPropItem drawingsOnly(2223, m_part, kMaskDrawing, 24);
    drawingsOnly.m_value = 5;
    drawingsOnly.ReadValue();
    EXPECT_EQ(drawingsOnly.m_value, 5);
}

TEST_F(PropItemBench, TextFormatsAgreeAttributeByAttribute) {
    // Each format is a copy of an earlier one with one attribute changed, so a case that differs
    // can only differ by that attribute.
    kv::host::TextFormatData arial;
    arial.typeFace = L"Arial";
    kv::host::TextFormatData upper = arial;
    upper.typeFace = L"ARIAL";
    kv::host::TextFormatData bold = arial;
    bold.bold = true;
    kv::host::TextFormatData points = arial;
    points.sizeMode = 1;
    kv::host::TextFormatData otherSize = points;
    // Copied from `points`, so both sides of that case are in mode 1 and the sizes are what
    // differs.
    otherSize.pointSize = 12;
    kv::host::TextFormatData spaced = arial;
    // Copied from `arial`, whose size mode is the default. A change in line spacing has to count
    // there too.
    spaced.lineSpacing = 0.001;
    const struct {
        const char* what;
        // The table refers to the formats above and does not copy them, so they must stay alive
        // while it is used.
        const kv::host::TextFormatData& first;
        const kv::host::TextFormatData& second;
        bool same;
    } cases[] = {{"typeface in another case", arial, upper, true},
                 {"bold", arial, bold, false},
                 {"size mode", arial, points, false},
                 {"point size in mode 1", points, otherSize, false},
                 {"line spacing in mode 0", arial, spaced, false}};
    for (const auto& c : cases) {
        // Attach takes over the new object's first reference, so each format is released at the
        // end of its turn.
        kv::ComPtr<ITextFormat> a, b;
        a.Attach(new kv::host::TextFormat(c.first));
        b.Attach(new kv::host::TextFormat(c.second));
        EXPECT_EQ(SameTextFormat(a.Get(), b.Get()), c.same) << c.what;
    }
    kv::ComPtr<ITextFormat> one;
    one.Attach(new kv::host::TextFormat(bold));
    // A missing format counts as the same as any given one, so a document without a format does
    // not produce a difference.
    EXPECT_TRUE(SameTextFormat(one.Get(), nullptr));

    // The items read the document's format and push a row with the font group text.
    HostDocument().DocumentPreferences().SetTextFormat(3, bold);
    // Both items use caption 2131, since items with different captions are not compared. They read
    // different formats of one document: number 3 was just made bold and number 1 keeps what the
    // document had.
    KvDocTextFPropItem section(2131, m_part, kMaskAll, 3), dimension(2131, m_part, kMaskAll, 1);
    section.ReadValue();
    dimension.ReadValue();
    Outcome outcome;
    EXPECT_FALSE(Run(section, dimension, outcome));
    ASSERT_EQ(outcome.rows.GetSize(), 1);
    EXPECT_EQ(outcome.Row(0).group, CString(L"Font"));
    // The value side reads "-", so it is the group text "Font" that tells the reader what differs.
    EXPECT_EQ(outcome.Text(0, 0), CString(L"-"));
}

TEST_F(PropItemBench, CustomPropertiesOfAnotherTypeGiveOneTypeRow) {
    KvFileCustomPropItem text(2247, m_part, kMaskAll, 1, L"Finish"),
        number(2247, m_part, kMaskAll, 1, L"FINISH");
    // Type 30 reads "Text" and type 3 reads "Number" in the row. Both items hold the value "12",
    // so the single comparison counted below is the one of the types.
    text.m_type = 30;
    text.m_value = L"12";
    number.m_type = 3;
    number.m_value = L"12";
    Outcome outcome;
    Run(text, number, outcome);
    EXPECT_EQ(outcome.compared, 1);
    ASSERT_EQ(outcome.rows.GetSize(), 1);
    // The names pair although their case differs, and the row takes its name from the first item.
    EXPECT_EQ(outcome.Row(0).name, CString(L"Finish"));
    EXPECT_EQ(outcome.Row(0).group, CString(L"Type"));
    EXPECT_EQ(outcome.Text(0, 0), CString(L"Text"));
    EXPECT_EQ(outcome.Text(0, 1), CString(L"Number"));

    // With the types equal, the values are compared instead. The row then keeps the property's
    // name and has no group text.
    number.m_type = 30;
    number.m_value = L"13";
    Outcome values;
    Run(text, number, values);
    ASSERT_EQ(values.rows.GetSize(), 1);
    EXPECT_EQ(values.Row(0).name, CString(L"Finish"));
    EXPECT_TRUE(values.Row(0).group.IsEmpty());
}

TEST_F(PropItemBench, ListsCompareTheElementsTheirNamesPair) {
    // The options add one comparison of the element counts and one of the names without a partner.
    // They are independent of the comparisons that the pairs themselves give.
    ArrayPropItem<CString> reference(2261, m_part, kMaskAll, kListCompareCount | kListCompareUnmatched);
    ArrayPropItem<CString> other(2261, m_part, kMaskAll, kListCompareCount | kListCompareUnmatched);
    // Each element is a value followed by the name it is paired by. Names pair without regard to
    // case, but the text values are compared with it, so B and b become a pair that differs.
    reference.m_elements = {{L"A", L"A"}, {L"B", L"B"}};
    other.m_elements = {{L"b", L"b"}, {L"C", L"C"}};
    Outcome outcome;
    Run(reference, other, outcome);
    // Counts equal, B against b differs by case, and A against C as the names of one side.
    EXPECT_EQ(outcome.compared, 3);
    EXPECT_EQ(outcome.equal, 1);
    ASSERT_EQ(outcome.rows.GetSize(), 2);
    // Row 0 comes from the pair and names the element in brackets, spelled as in the reference
    // list. Row 1 comes from the unmatched names.
    EXPECT_EQ(outcome.Row(0).name, CString(L"Sheet projection [ B ]"));
    EXPECT_EQ(outcome.Text(1, 0), CString(L"A"));
    EXPECT_EQ(outcome.Text(1, 1), CString(L"C"));

    // Without list options only the pairs count, whatever the lists hold.
    ArrayPropItem<int> sheets(2265, m_part, kMaskAll, 0), moreSheets(2265, m_part, kMaskAll, 0);
    sheets.m_elements = {{2, L"Sheet1"}};
    // SHEET1 pairs with Sheet1 and both hold 2, which is the one comparison made. The two further
    // sheets have no partner and leave the result true.
    moreSheets.m_elements = {{2, L"SHEET1"}, {1, L"Sheet2"}, {4, L"Sheet3"}};
    Outcome pairsOnly;
    EXPECT_TRUE(Run(sheets, moreSheets, pairsOnly));
    EXPECT_EQ(pairsOnly.compared, 1);
}

TEST(MatchPairsByName, TheShorterListDrivesAndNamesIgnoreCase) {
    const struct {
        const char* what;
        std::vector<CString> first, second;
        // Pairs hold the index in the first list, then the index in the second, in the order of
        // the driving list. When the lists are equally long the second one drives: for {a, b} and
        // {B, A}, B comes first and gives (1, 0), then A gives (0, 1).
        std::vector<std::pair<int, int>> matched;
        // A driving name takes the first match in the other list without using it up. So x and X
        // both pair with entry 0 of {x, y, z}, and entries 1 and 2 stay unmatched. In {a, A, b}
        // against {a} the short list drives, so A finds no partner.
        std::vector<int> unmatchedFirst, unmatchedSecond;
    } cases[] = {
        {"same names in another order", {L"a", L"b"}, {L"B", L"A"}, {{1, 0}, {0, 1}}, {}, {}},
        {"the reference list is shorter", {L"x"}, {L"y", L"X"}, {{0, 1}}, {}, {0}},
        {"a second entry of a name stays unmatched", {L"a", L"A", L"b"}, {L"a"}, {{0, 0}}, {1, 2}, {}},
        {"one entry pairs with several driving ones",
         {L"x", L"X"},
         {L"x", L"y", L"z"},
         {{0, 0}, {1, 0}},
         {},
         {1, 2}},
        {"nothing in common", {L"a"}, {L"b"}, {}, {0}, {0}},
    };
    for (const auto& c : cases) {
        const dnNamePairing pairing = MatchPairsByName(c.first, c.second);
        EXPECT_EQ(pairing.matched, c.matched) << c.what;
        EXPECT_EQ(pairing.unmatchedFirst, c.unmatchedFirst) << c.what;
        EXPECT_EQ(pairing.unmatchedSecond, c.unmatchedSecond) << c.what;
    }
    // The separator goes between names and not after the last one, and an empty list gives an
    // empty text.
    EXPECT_EQ(JoinUnmatchedNames({L"a", L"b"}, L",   "), CString(L"a,   b"));
    EXPECT_TRUE(JoinUnmatchedNames({}, L", ").IsEmpty());
}

} // namespace
} // namespace kv::test
