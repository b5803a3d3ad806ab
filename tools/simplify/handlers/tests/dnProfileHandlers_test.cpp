// The revolve and loft handlers on real parts: either angle of a two-way revolve found and
// replaced, walls on both sides kept in their proportion, and a refused write put back.
#include "tools/simplify/handlers/dnLoftList.h"
#include "tools/simplify/handlers/dnRevolveList.h"
#include "tools/simplify/handlers/tests/HandlerFixture.h"

#include <cmath>

namespace profile_handlers {

using kv::host::builder::PartBuilder;
using kv::host::builder::Sketch;
using kv::host::builder::SketchPlane;
using kv::test::HandlerTest;

constexpr double kPi = 3.14159265358979323846;
constexpr double kVolumeTolerance = 1e-12;
constexpr int kBossRevolves = 9;
constexpr int kBossLofts = 13;
constexpr int kCutLofts = 14;
constexpr int kBossSweeps = 11;

/// A 20 × 10 mm section 10 mm from the y axis revolved both ways (90° and 60°), the same section
/// higher up revolved 90° one way, and a line 50 mm out turned 90° into a wall of 1 mm inside and
/// 3 mm outside.
kv::host::DocumentData RevolvedPart() {
    PartBuilder part;
    auto& both = part.Revolve(L"Two Way", Sketch(SketchPlane::Front()).Rectangle(0.01, 0, 0.03, 0.01), 0, 0,
                              0, 0.01, kPi / 2);
    both.values[L"RevolveType"] = LONG{2};
    both.values[L"Angle[1]"] = kPi / 3;
    part.Revolve(L"One Way", Sketch(SketchPlane::Front()).Rectangle(0.01, 0.02, 0.03, 0.03), 0, 0, 0, 0.01,
                 kPi / 2);
    auto& wall = part.Revolve(L"Wall", Sketch(SketchPlane::Front()).Line(0.05, 0.04, 0.05, 0.05), 0, 0, 0,
                              0.01, kPi / 2);
    wall.typeName = L"RevolutionThin";
    wall.values[L"ThinType"] = LONG{3};
    wall.values[L"ThinThickness[0]"] = 0.001;
    wall.values[L"ThinThickness[1]"] = 0.003;
    return part.Document();
}

class RevolveTest : public HandlerTest {
protected:
    void SetUp() override {
        HandlerTest::SetUp();
        OpenBuilt(RevolvedPart(), L"revolved");
    }
    dnRevolveList* Revolves() const { return static_cast<dnRevolveList*>(Handler(kBossRevolves)); }
    void NewRun() {
        Revolves()->ClearSelection();
        Revolves()->ClearFound();
        tree.DeleteAllItems();
    }
    /// Criteria typed into the find dialog: type entry, angle in degrees (equal), thin box.
    void Criteria(int typeIndex, const wchar_t* angle, bool thin = false,
                  const wchar_t* thickness = nullptr) {
        kv::ui::ScopedScript script;
        script.strict();
        auto& entry = script.dialog(kvUIRevolve::kTemplateId)
                          .select(kvUIRevolve::kIdRevolveTypeCombo, typeIndex)
                          .set(kvUIRevolve::kIdAngleEdit, angle)
                          .click(kvUIRevolve::kIdAngleCompare)
                          .click(kvUIRevolve::kIdAngleCompare);
        if (thin)
            entry.click(kvUIRevolve::kIdThinFeatureCheck)
                .set(kvUIRevolve::kIdThicknessEdit, thickness)
                .click(kvUIRevolve::kIdThicknessCompare)
                .click(kvUIRevolve::kIdThicknessCompare);
        entry.click(IDOK);
        ASSERT_EQ(Revolves()->EditFindCriteria(), 1);
        ExpectNoErrors();
    }
    /// The revolve's values as the host has them now.
    struct Values {
        double angleFirst, angleSecond, thinFirst, thinSecond;
        int thinType;
    };
    Values Fresh(const wchar_t* name) {
        modRevolve record(Feature(name).Get(), doc.Get());
        const modKvRevolve* p = RevolveParams(&record);
        return {p->angleFirst.value, p->angleSecond.value, p->thinValueFirst.value, p->thinValueSecond.value,
                p->thinType.value};
    }
};

TEST_F(RevolveTest, EitherAngleOfATwoWayRevolveIsFound) {
    EXPECT_EQ(Revolves()->GetClassNameText(), CString(L"dnBossRevolveList"));
    Revolves()->Find(true, true);
    EXPECT_EQ(RowTexts(), (std::vector<std::wstring>{L"Two Way", L"One Way"}));
    struct Case {
        int typeIndex; ///< 0 any, 3 two directions
        const wchar_t* angle;
        std::vector<std::wstring> rows;
    } cases[] = {
        {0, L"60", {L"Two Way"}},
        {0, L"90", {L"Two Way", L"One Way"}},
        {3, L"90", {L"Two Way"}},
        {1, L"60", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kv::ToUtf8(c.angle) + " type " + std::to_string(c.typeIndex));
        NewRun();
        Revolves()->ResetCriteria();
        Criteria(c.typeIndex, c.angle);
        Revolves()->Find(true, true);
        EXPECT_EQ(RowTexts(), c.rows);
    }
    // Criteria from the thin wall search thin revolves with its total thickness.
    NewRun();
    ASSERT_EQ(Revolves()->CriteriaFromSelection(Feature(L"Wall").Get()), 1);
    EXPECT_NEAR(Revolves()->FindDialog().thickness, 0.004, 1e-12);
    Revolves()->Find(true, true);
    EXPECT_EQ(RowTexts(), std::vector<std::wstring>{L"Wall"});
}

TEST_F(RevolveTest, OnlyTheDirectionThatMetTheAngleChanges) {
    Criteria(0, L"60");
    Revolves()->Find(true, true);
    ASSERT_EQ(Revolves()->Found().GetSize(), 1);
    Revolves()->SelectRow(0, 0);
    struct Case {
        const wchar_t* angle;
        bool refused;
        double second; ///< the second angle afterwards
    } cases[] = {
        // 90° and 300° are more than a turn: the host refuses, the old angle comes back.
        {L"300", true, kPi / 3},
        {L"45", false, kPi / 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kv::ToUtf8(c.angle));
        const double before = Volume();
        kv::ui::ScopedScript script;
        script.strict();
        script.dialog(kvUIRevolve::kTemplateId).set(kvUIRevolve::kIdAngleEdit, c.angle).click(IDOK);
        if (c.refused)
            script.msgbox().text(std::wstring(String(2703).GetString())).answer(IDOK);
        ASSERT_EQ(Revolves()->EditReplaceValues(), 1);
        Revolves()->ReplaceSelected();
        EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
        ExpectNoErrors();
        const Values now = Fresh(L"Two Way");
        EXPECT_NEAR(now.angleFirst, kPi / 2, 1e-12);
        EXPECT_NEAR(now.angleSecond, c.second, 1e-12);
        // Section area times the centroid's path: 2e-4 m² at 20 mm.
        EXPECT_NEAR(Volume() - before, (c.second - kPi / 3) * 4e-6, kVolumeTolerance);
    }
}

TEST_F(RevolveTest, AWallOnBothSidesKeepsItsProportion) {
    Criteria(0, L"90", true, L"4");
    Revolves()->Find(true, true);
    EXPECT_EQ(RowTexts(), std::vector<std::wstring>{L"Wall"});
    Revolves()->SelectRow(0, 0);
    const double before = Volume();
    kv::ui::ScopedScript script;
    script.strict();
    script.dialog(kvUIRevolve::kTemplateId).set(kvUIRevolve::kIdThicknessEdit, L"8").click(IDOK);
    ASSERT_EQ(Revolves()->EditReplaceValues(), 1);
    Revolves()->ReplaceSelected();
    ExpectNoErrors();
    const Values now = Fresh(L"Wall");
    EXPECT_EQ(now.thinType, 3);
    EXPECT_NEAR(now.thinFirst, 0.002, 1e-12);
    EXPECT_NEAR(now.thinSecond, 0.006, 1e-12);
    EXPECT_NEAR(now.angleFirst, kPi / 2, 1e-12);
    // The regenerated wall: a 10 mm high ring section from 50 mm - inside to 50 mm + outside,
    // turned a quarter. From 1 + 3 mm to 2 + 6 mm.
    const auto wall = [](double inside, double outside) {
        return kPi / 4 * 0.01 * ((0.05 + outside) * (0.05 + outside) - (0.05 - inside) * (0.05 - inside));
    };
    EXPECT_NEAR(Volume() - before, wall(0.002, 0.006) - wall(0.001, 0.003), kVolumeTolerance);
}

/// Two squares (20 mm at z = 0, 10 mm at z = 10 mm) lofted as a wall 1 mm inside and 3 mm outside,
/// and a solid loft between two smaller squares above it, cut by a loft through its middle.
kv::host::DocumentData LoftedPart(double inside = 0.001, double outside = 0.003) {
    using kv::host::FeatureData;
    using kv::host::builder::FeatureRef;
    PartBuilder part;
    const auto loft = [&part](const wchar_t* type, const wchar_t* name, double low, double high,
                              double lowHalf, double highHalf) -> FeatureData& {
        const std::wstring bottom =
            part.AddSketch(Sketch(SketchPlane::Front(low)).Rectangle(-lowHalf, -lowHalf, lowHalf, lowHalf))
                .name;
        const std::wstring top =
            part.AddSketch(
                    Sketch(SketchPlane::Front(high)).Rectangle(-highHalf, -highHalf, highHalf, highHalf))
                .name;
        FeatureData feature;
        feature.typeName = type;
        feature.name = name;
        feature.references[L"Profiles"] = {FeatureRef(bottom), FeatureRef(top)};
        return part.Add(feature);
    };
    FeatureData& wall = loft(L"BlendThin", L"Wall", 0, 0.01, 0.01, 0.005);
    wall.values[L"IsThin"] = true;
    wall.values[L"ThinType"] = LONG{3};
    wall.values[L"ThinThickness[0]"] = inside;
    wall.values[L"ThinThickness[1]"] = outside;
    loft(L"Blend", L"Block", 0.02, 0.03, 0.01, 0.01);
    loft(L"BlendCut", L"Slot", 0.02, 0.03, 0.002, 0.002);
    return part.Document();
}

TEST_F(HandlerTest, ThinLoftsAreFoundByTheirWholeWall) {
    OpenBuilt(LoftedPart(), L"lofted");
    auto* bosses = static_cast<dnLoftList*>(Handler(kBossLofts));
    auto* cuts = static_cast<dnLoftList*>(Handler(kCutLofts));
    EXPECT_EQ(bosses->GetClassNameText(), CString(L"dnBossLoftList"));
    // Fresh criteria: the lofts of the handler's kind that are not thin.
    bosses->Find(true, true);
    EXPECT_EQ(RowTexts(), std::vector<std::wstring>{L"Block"});
    struct Case {
        const wchar_t* thickness; ///< millimetres, equal
        bool found;
    } cases[] = {{L"4", true}, {L"3", false}, {L"1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(kv::ToUtf8(c.thickness));
        bosses->ClearFound();
        tree.DeleteAllItems();
        bosses->ResetCriteria();
        kv::ui::ScopedScript script;
        script.strict();
        script.dialog(kvUIFindLoft::kTemplateId)
            .click(kvUIFindLoft::kIdThinFeatureCheck)
            .set(kvUIFindLoft::kIdThicknessEdit, c.thickness)
            .click(kvUIFindLoft::kIdThicknessCompare)
            .click(kvUIFindLoft::kIdThicknessCompare)
            .click(IDOK);
        ASSERT_EQ(bosses->EditFindCriteria(), 1);
        ExpectNoErrors();
        bosses->Find(true, true);
        EXPECT_EQ(RowTexts(), c.found ? std::vector<std::wstring>{L"Wall"} : std::vector<std::wstring>{});
    }
    // Criteria from a loft of the other kind: none, and nothing changes.
    EXPECT_EQ(bosses->CriteriaFromSelection(Feature(L"Slot").Get()), 0);
    EXPECT_EQ(cuts->CriteriaFromSelection(Feature(L"Block").Get()), 0);
    ASSERT_EQ(cuts->CriteriaFromSelection(Feature(L"Slot").Get()), 1);
    tree.DeleteAllItems();
    cuts->Find(true, true);
    EXPECT_EQ(RowTexts(), std::vector<std::wstring>{L"Slot"});

    // Rows the tree no longer has are passed over.
    tree.DeleteAllItems();
    bosses->ReplaceAll();
    ExpectNoErrors();
    // A new whole wall of 2 mm keeps the wall's sides in proportion: 0.5 mm and 1.5 mm.
    tree.DeleteAllItems();
    bosses->ClearFound();
    ASSERT_EQ(bosses->CriteriaFromSelection(Feature(L"Wall").Get()), 1);
    bosses->Find(true, true);
    ASSERT_EQ(bosses->Found().GetSize(), 1);
    bosses->SelectRow(0, 0);
    kv::ui::ScopedScript script;
    script.strict();
    script.dialog(kvUIModifyLoft::kTemplateId).set(kvUIModifyLoft::kIdThicknessEdit, L"2").click(IDOK);
    ASSERT_EQ(bosses->EditReplaceValues(), 1);
    const double before = Volume();
    bosses->ReplaceAll();
    ExpectNoErrors();
    modLoft now(Feature(L"Wall").Get(), doc.Get());
    EXPECT_EQ(LoftParams(&now)->thinType.value, 3);
    EXPECT_NEAR(LoftParams(&now)->thickness1.value, 0.0005, 1e-12);
    EXPECT_NEAR(LoftParams(&now)->thickness2.value, 0.0015, 1e-12);
    // The regenerated part is the one built with that wall: thinner, so smaller.
    const double after = Volume();
    EXPECT_LT(after, before);
    EXPECT_NEAR(after, BuiltVolume(LoftedPart(0.0005, 0.0015), L"lofted-thinner"), kVolumeTolerance);
}

TEST(LoftWalls, NewValuesFitEachLoftsWall) {
    struct Case {
        int type;             ///< the loft's wall: 0, 2 or 3
        double first, second; ///< metres
        double total;         ///< the new whole wall, 0 to keep
        int newType;          ///< -1 keeps the type
        double expectFirst, expectSecond;
    } cases[] = {
        {3, 0.001, 0.002, 0.006, -1, 0.002, 0.004}, // the new total in the old proportion
        {0, 0.005, 0.0, 0.0, 3, 0.0025, 0.0025},    // one side becomes two halves
        {3, 0.001, 0.002, 0.0, 2, 0.003, 0.0},      // two sides become one mid-plane wall
        {0, 0.002, 0.0, 0.004, 3, 0.002, 0.002},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " -> " + std::to_string(c.newType));
        modLoft loft(nullptr, nullptr);
        modKvLoft* f = LoftParams(&loft);
        f->isThin.value = true;
        f->thinType.value = static_cast<short>(c.type);
        f->thickness1.value = c.first;
        f->thickness2.value = c.second;
        modLoft values(nullptr, nullptr);
        modKvLoft* r = LoftParams(&values);
        r->thickness1 = modParam<double>(c.total, c.total > 0 ? kModeEqual : kModeSkip);
        r->thinType = modParam<short>(static_cast<short>(c.newType), c.newType < 0 ? kModeSkip : kModeEqual);
        r->thinReversed = modParam<bool>(false, kModeSkip);
        dnLoftList::AdjustThinReplaceValues(&values, &loft);
        EXPECT_NEAR(r->thickness1.value, c.expectFirst, 1e-12);
        EXPECT_NEAR(r->thickness2.value, c.expectSecond, 1e-12);
    }
}

/// A tube of 5 mm radius swept 50 mm along x, and a thin square tube beside it with a wall of 1 mm
/// and 3 mm.
kv::host::DocumentData SweptPart(double inside = 0.001, double outside = 0.003) {
    using kv::host::builder::FeatureRef;
    PartBuilder part;
    const std::wstring path = part.AddSketch(Sketch(SketchPlane::Right()).Line(0, 0, -0.05, 0)).name;
    const auto sweep = [&](const wchar_t* type, const wchar_t* name,
                           const Sketch& profile) -> kv::host::FeatureData& {
        kv::host::FeatureData& feature = part.SketchFeature(type, name, profile);
        feature.references[L"Path"] = {FeatureRef(path)};
        feature.references[L"Profile"] = {FeatureRef(feature.children[0].name)};
        feature.values[L"PathType"] = LONG{1};
        return feature;
    };
    sweep(L"Sweep", L"Tube", Sketch(SketchPlane::Front()).Circle(0, 0, 0.005));
    kv::host::FeatureData& thin = sweep(L"SweepThin", L"Thin Tube",
                                        Sketch(SketchPlane::Front()).Rectangle(-0.008, 0.022, 0.008, 0.038));
    thin.values[L"IsThin"] = true;
    thin.values[L"ThinType"] = LONG{3};
    thin.values[L"ThinThickness[0]"] = inside;
    thin.values[L"ThinThickness[1]"] = outside;
    return part.Document();
}

TEST_F(HandlerTest, SweepsAreFoundByKindAndWholeWall) {
    OpenBuilt(SweptPart(), L"swept");
    auto* sweeps = static_cast<dnSweepList*>(Handler(kBossSweeps));
    EXPECT_EQ(sweeps->GetClassNameText(), CString(L"dnBossSweepList"));
    sweeps->Find(true, true);
    EXPECT_EQ(RowTexts(), std::vector<std::wstring>{L"Tube"});
    struct Case {
        const wchar_t* thickness; ///< millimetres, equal
        bool found;
    } cases[] = {{L"4", true}, {L"1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(kv::ToUtf8(c.thickness));
        sweeps->ClearFound();
        tree.DeleteAllItems();
        sweeps->ResetCriteria();
        kv::ui::ScopedScript script;
        script.strict();
        script.dialog(kvUIFindSweep::kTemplateId)
            .click(kvUIFindSweep::kIdThinFeatureCheck)
            .set(kvUIFindSweep::kIdThicknessEdit, c.thickness)
            .click(kvUIFindSweep::kIdThicknessCompare)
            .click(kvUIFindSweep::kIdThicknessCompare)
            .click(IDOK);
        ASSERT_EQ(sweeps->EditFindCriteria(), 1);
        ExpectNoErrors();
        sweeps->Find(true, true);
        EXPECT_EQ(RowTexts(),
                  c.found ? std::vector<std::wstring>{L"Thin Tube"} : std::vector<std::wstring>{});
    }
    EXPECT_EQ(
        static_cast<dnSweepList*>(Handler(kBossSweeps + 1))->CriteriaFromSelection(Feature(L"Tube").Get()),
        0);
    ASSERT_EQ(sweeps->CriteriaFromSelection(Feature(L"Tube").Get()), 1);
    sweeps->ClearFound();
    tree.DeleteAllItems();
    sweeps->Find(true, true);
    EXPECT_EQ(RowTexts(), std::vector<std::wstring>{L"Tube"});

    // A whole wall of 8 mm for the thin tube: both sides doubled, and the regenerated part is the
    // one built with that wall.
    ASSERT_EQ(sweeps->CriteriaFromSelection(Feature(L"Thin Tube").Get()), 1);
    sweeps->ClearFound();
    tree.DeleteAllItems();
    sweeps->Find(true, true);
    ASSERT_EQ(RowTexts(), std::vector<std::wstring>{L"Thin Tube"});
    sweeps->SelectRow(0, 0);
    kv::ui::ScopedScript script;
    script.strict();
    script.dialog(kvUIModifySweep::kTemplateId).set(kvUIModifySweep::kIdThicknessEdit, L"8").click(IDOK);
    ASSERT_EQ(sweeps->EditReplaceValues(), 1);
    const double before = Volume();
    sweeps->ReplaceAll();
    ExpectNoErrors();
    EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
    const double after = Volume();
    EXPECT_GT(after, before);
    EXPECT_NEAR(after, BuiltVolume(SweptPart(0.002, 0.006), L"swept-thicker"), kVolumeTolerance);
}

} // namespace profile_handlers
