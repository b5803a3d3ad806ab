// The paint adapters on builder-made features: the rows each feature type offers, the rules that
// decide what a source may change in a target, the values written back and what the host builds.
#include "tools/featurebrush/dnfptSet.h"
#include "tools/featurebrush/painters/modKvfptChamfer.h"
#include "tools/featurebrush/painters/modKvfptDraft.h"
#include "tools/featurebrush/painters/modKvfptExtrude.h"
#include "tools/featurebrush/painters/modKvfptFillet.h"
#include "tools/featurebrush/painters/modKvfptFlanges.h"
#include "tools/featurebrush/painters/modKvfptHole.h"
#include "tools/featurebrush/painters/modKvfptPattern.h"
#include "tools/featurebrush/painters/modKvfptRevolve.h"
#include "tools/featurebrush/painters/modKvfptRib.h"
#include "tools/featurebrush/painters/modKvfptShellScale.h"
#include "tools/featurebrush/painters/modKvfptSweepLoft.h"
#include "tools/featurebrush/painters/modKvfptWzdHole.h"

#include "featurewrappers/modKvBreakCorner.h"
#include "featurewrappers/modKvChamfer.h"
#include "featurewrappers/modKvCirPattern.h"
#include "featurewrappers/modKvCurvePattern.h"
#include "featurewrappers/modKvExtrude.h"
#include "featurewrappers/modKvLinPattern.h"
#include "featurewrappers/modKvLoft.h"
#include "featurewrappers/modKvRevolve.h"
#include "featurewrappers/modKvRib.h"
#include "featurewrappers/modKvScale.h"
#include "featurewrappers/modKvShell.h"
#include "featurewrappers/modKvSmWrappers.h"
#include "featurewrappers/modKvSweep.h"
#include "featurewrappers/tests/FeatureWrappersTestSupport.h"
#include "host/app/Examples.h"
#include "host/builder/PartBuilder.h"
#include "host/files/DocumentFile.h"
#include "platform/testing/TestText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace kv::host;
using namespace kv::host::builder;

/// A painter of feature `name` with its list built and loaded, as the engine resets it.
template <class P> std::unique_ptr<P> PainterOf(IModelDoc2* part, const wchar_t* name) {
    // The check only records a wrong name and carries on, because gtest's ASSERT macros need a
    // function that returns void and this one returns the painter. The streamed text names the
    // feature, which matters since many tests look up several by name.
    kv::ComPtr<IFeature> feature = FeatureNamed(part, name);
    EXPECT_TRUE(feature) << "no feature named " << CString(name).GetString();
    auto painter = std::make_unique<P>(feature.Get(), part);
    // The order matters: the list is emptied, then the rows are made for this feature, and only
    // then are they filled. LoadValues has no rows to fill before BuildParams has run.
    painter->ClearParams();
    painter->BuildParams();
    painter->LoadValues();
    return painter;
}

/// The ids of the painter's own parameters, in list order (the fifteen appearance ones follow).
std::vector<int> OwnIds(const modfptFeature& painter) {
    // The loop stops fifteen rows short of the end, so a list of 19 rows gives the first four ids
    // and a list of fifteen or fewer gives an empty vector. It fits only painters that carry the
    // appearance rows; the scale painter, which has none, would lose its own rows here.
    std::vector<int> ids;
    for (int i = 0; i + 15 < painter.GetParamCount(); ++i)
        ids.push_back(painter.GetParam(i)->id);
    return ids;
}

// The cast gives null when the painter's wrapper is of another class, and the callers use the
// result directly, so W has to match the painter. The pointer is only borrowed from the painter,
// which must stay alive while it is used.
template <class W> W* WrapperOf(const modfptFeature& painter) {
    return dynamic_cast<W*>(painter.feature->GetParams());
}

/// A 100 × 60 × 20 mm block to put applied features on.
PartBuilder Block() {
    // Lengths are in metres and the block starts at the corner (0, 0). Its far face lies at 0.02,
    // which is why the holes and bosses added by the tests are placed on SketchPlane::Front(0.02).
    // Its volume of 1.2e-4 cubic metres is the starting value of the volume check for simple
    // holes.
    PartBuilder part;
    part.Extrude(L"Block", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.1, 0.06), 0.02);
    return part;
}

/// A paint set without a control holding the source and the targets of one part, as a host
/// selection hands them over (the source first).
class PaintSet {
public:
    // Handing the selection over already pairs each target with a copy and applies the rules, so a
    // test may read the copy's row states straight after construction, without calling Paint. The
    // id table is therefore built before the selection goes in.
    PaintSet(IModelDoc2* part, const wchar_t* source, std::initializer_list<const wchar_t*> targets) {
        BuildPaintableIdTable();
        DNFpArray<IFeature*> selection;
        // Detach gives up the smart pointer's reference without releasing it, so the raw pointer
        // in the array stays valid after the temporary has gone. The source has to be the first
        // element, as the set takes the remaining ones for targets.
        selection.Add(FeatureNamed(part, source).Detach());
        for (const wchar_t* target : targets)
            selection.Add(FeatureNamed(part, target).Detach());
        set.OnSelectionChanged(selection, part);
    }
    dnfptKvSet set{nullptr};
};

// Each case gives a hole type and the rows its painter must offer. The id lists are compared as
// vectors, so the order of the rows is checked as well as their presence. The two further lists
// name the rows that hold angles and the rows that must be disabled.
TEST(FeatureBrushPainters, WizardHoleRowsFollowTheHoleType) {
    const struct {
        LONG holeType;
        std::vector<int> ids;
        std::vector<int> angles;
        std::vector<int> disabled;
    } cases[] = {
        {0, {200, 202, 210, 205}, {}, {}},
        {24, {200, 206, 207, 208, 202, 222, 205, 234, 235, 221, 236, 211}, {235, 221}, {}},
        {37, {200, 206, 207, 208, 202, 237, 205, 239, 243, 240, 221, 212}, {243, 221}, {239}},
        {50, {200, 206, 207, 208, 202, 241, 205, 239, 240, 232, 233, 212}, {233}, {239, 240}},
    };
    PartBuilder part = Block();
    // The name carries the hole type, such as Hole24 for type 24, so the second loop can find each
    // hole again without keeping a handle. The holes share one position, which does no harm
    // because only their rows are read and no volume is measured.
    for (const auto& c : cases)
        part.WizardHole(L"Hole" + std::to_wstring(c.holeType), SketchPlane::Front(0.02), {{0.05, 0.03}},
                        c.holeType, {}, false);
    kv::ComPtr<IModelDoc2> document = OpenTestPart(part.Document(), L"Holes");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.holeType);
        auto painter =
            PainterOf<modKvfptWzdHole>(document.Get(), (L"Hole" + std::to_wstring(c.holeType)).c_str());
        EXPECT_EQ(OwnIds(*painter), c.ids);
        EXPECT_EQ(painter->GetParamCount(), static_cast<int>(c.ids.size()) + 15);
        EXPECT_EQ(painter->FindParam(200)->GetIntegral(), c.holeType);
        for (int id : c.ids) {
            const modfptParam* row = painter->FindParam(id);
            // Only the rows 213 to 243 and row 210 have their value type checked; rows such as
            // 200, 202 or 205 are left out. For type 24 this means that 221 and 235 must be
            // angles, while 222, 234 and 236 must be lengths.
            if ((id >= 213 && id <= 243) || id == 210) {
                const bool angle = std::find(c.angles.begin(), c.angles.end(), id) != c.angles.end();
                EXPECT_EQ(row->valueType, angle ? fptAngle : fptLength) << id;
            }
            // Whether a row is enabled depends on the hole type and not on the id alone: row 240
            // is enabled for type 37 but disabled for type 50, while 239 is disabled for both.
            const bool off = std::find(c.disabled.begin(), c.disabled.end(), id) != c.disabled.end();
            EXPECT_EQ(row->enabled, off ? 0 : 1) << id;
        }
    }
}

// Painting a wizard hole involves three painters: the source in the plate, and two on the same
// bracket hole, of which one serves as the target and the other as the copy that takes the result.
// The copy alone is committed, and the solid's volume shows whether the host rebuilt the part.
TEST(FeatureBrushPainters, AWizardHoleTakesTheSourceHoleThroughTheHost) {
    kv::ComPtr<IModelDoc2> plate = OpenTestPart(PlateExample(), L"plate");
    kv::ComPtr<IModelDoc2> bracket = OpenTestPart(BracketExample(), L"bracket");
    // Volumes are in cubic metres, so this is 29294 cubic millimetres with a tolerance of half a
    // cubic millimetre. The paint below takes away about 339 more, far outside that tolerance, so
    // the two states cannot be confused.
    ASSERT_NEAR(SolidVolume(bracket.Get()), 0.000029294, 5e-10);
    auto source = PainterOf<modKvfptWzdHole>(plate.Get(), L"Corner Holes");
    auto target = PainterOf<modKvfptWzdHole>(bracket.Get(), L"Mounting Hole");
    auto copy = PainterOf<modKvfptWzdHole>(bracket.Get(), L"Mounting Hole");
    ASSERT_TRUE(target->PaintLeadingParams(target->FindParam(200), source.get(), copy.get()));
    // Painting the leading row makes the copy remember the source's host feature. CommitDefinition
    // depends on that: the painter further down, which was never painted, has no such feature and
    // returns false.
    EXPECT_EQ(copy->sourceHole, source->GetHostFeature());
    EXPECT_TRUE(copy->CommitDefinition());
    // Both holes of the pattern follow their seed, now 10 mm wide.
    EXPECT_NEAR(SolidVolume(bracket.Get()), 0.000028955, 5e-10);

    // A copy that was never handed a hole-wizard source commits nothing and says so.
    auto unpainted = PainterOf<modKvfptWzdHole>(bracket.Get(), L"Mounting Hole");
    EXPECT_FALSE(unpainted->CommitDefinition());
    // The refused commit must leave the earlier paint in place, so the expected volume is the
    // painted one and not the one measured at the start.
    EXPECT_NEAR(SolidVolume(bracket.Get()), 0.000028955, 5e-10);
}

// Row 97 or 421 shows one total for both walls, and storing it has to divide it again. With walls
// of 1 and 3 mm the total is 4 mm; a new total of 8 mm gives 8 · 1/4 = 2 mm and 8 · 3/4 = 6 mm.
// With thin type 0 only the first wall counts, so 5 mm goes there whole and the second becomes 0,
// although 6 mm was stored.
TEST(FeatureBrushPainters, ATotalWallThicknessSplitsInTheTargetsProportion) {
    const struct {
        const wchar_t* type;
        bool boss;
        LONG thinType;
        double first, second, total;
        double expectFirst, expectSecond;
    } cases[] = {
        {L"RevolutionThin", true, 3, 0.001, 0.003, 0.008, 0.002, 0.006},
        {L"CutThin", false, 3, 0.002, 0.006, 0.004, 0.001, 0.003},
        {L"RevolutionThin", true, 0, 0.002, 0.006, 0.005, 0.005, 0.0},
        // Walls that add up to nothing: the whole total goes to the first wall.
        {L"CutThin", false, 3, 0.0, 0.0, 0.004, 0.004, 0.0},
    };
    PartBuilder part;
    int n = 0;
    for (const auto& c : cases)
        part.StoredFeature(c.type, L"Thin" + std::to_wstring(n++),
                           {{L"IsBossFeature", c.boss},
                            {L"IsThin", true},
                            {L"ThinType", c.thinType},
                            {L"ThinThickness[0]", c.first},
                            {L"ThinThickness[1]", c.second}});
    kv::ComPtr<IModelDoc2> document = OpenTestPart(part.Document(), L"Thin");
    // Counting from zero again yields the names given in the first loop, Thin0 to Thin3, so both
    // loops must walk the cases in the same order. The trace takes n before it is raised and so
    // shows the number used in the name.
    n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n);
        const std::wstring name = L"Thin" + std::to_wstring(n++);
        // The two painters are different classes, so they are held through their common base. In
        // this table the boss flag also separates revolutions from extrusions: both boss cases are
        // RevolutionThin and both others are CutThin. A boss extrusion added to the table would
        // need another way to choose.
        std::unique_ptr<modfptFeature> painter;
        if (c.boss)
            painter = PainterOf<modKvfptRevolve>(document.Get(), name.c_str());
        else
            painter = PainterOf<modKvfptExtrude>(document.Get(), name.c_str());
        modfptParam* total = painter->FindParam(c.boss ? 97 : 421);
        ASSERT_TRUE(total);
        // The loaded total is the sum of the walls only for thin type 3, for instance 0.001 +
        // 0.003 = 0.004. For type 0 the row shows the first wall alone, 0.002, and leaves the
        // stored second wall out.
        EXPECT_NEAR(*total->GetDouble(), c.first + (c.thinType == 3 ? c.second : 0.0), 1e-12);
        total->SetDouble(c.total);
        // Storing divides the total and writes the two walls into the wrapper. Nothing is
        // committed to the host, so the results are read from the wrapper and not from the
        // feature.
        painter->StoreFeatureValues();
        const modParam<double>& first = c.boss ? WrapperOf<modKvRevolve>(*painter)->thinValueFirst
                                               : WrapperOf<modKvExtrude>(*painter)->thinValueFirst;
        const modParam<double>& second = c.boss ? WrapperOf<modKvRevolve>(*painter)->thinValueSecond
                                                : WrapperOf<modKvExtrude>(*painter)->thinValueSecond;
        EXPECT_NEAR(first.value, c.expectFirst, 1e-12);
        EXPECT_NEAR(second.value, c.expectSecond, 1e-12);
        EXPECT_EQ(first.mode, fptStateSet);
    }
}

// Row 31 holds the chamfer type. Types 1 and 2 may replace each other, type 3 passes in neither
// direction, and equal types pass as usual. The rows 32 to 39 depend on the type, so a change of
// type has to bring the source's set of rows along.
TEST(FeatureBrushPainters, ChamferTypesChangeOnlyBetweenAngleAndDistanceChamfers) {
    const struct {
        int source, target;
        int copyType;
        bool typePainted;
    } cases[] = {
        {2, 1, 2, true}, {1, 2, 1, true}, {3, 2, 2, false}, {2, 3, 3, false}, {2, 2, 2, true},
    };
    PartBuilder part = Block();
    // The distances grow with the type, so a value tells which chamfer it came from: the first
    // distance is 0.001 for type 1, 0.002 for type 2 and 0.003 for type 3.
    for (int type = 1; type <= 3; ++type) {
        FeatureData& chamfer = part.StoredFeature(L"Chamfer", L"Chamfer" + std::to_wstring(type),
                                                  {{L"Type", int{type}},
                                                   {L"Angle", 0.5},
                                                   {L"EqualDistance", false},
                                                   {L"Distance[0]", 0.001 * type},
                                                   {L"Distance[1]", 0.002 * type},
                                                   {L"VertexDistance[0]", 0.003 * type}});
        (void)chamfer;
    }
    kv::ComPtr<IModelDoc2> document = OpenTestPart(part.Document(), L"Chamfers");
    const DNFpArray<int> dependent = fptIds({32, 33, 34, 35, 36, 37, 38, 39});
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.source) + " onto " + std::to_string(c.target));
        auto source =
            PainterOf<modKvfptChamfer>(document.Get(), (L"Chamfer" + std::to_wstring(c.source)).c_str());
        // Target and copy are separate painters of the same feature. The target supplies the
        // leading row and the copy receives the result, so a change in the copy can be compared
        // with the source while the document stays as it was for the next case.
        auto target =
            PainterOf<modKvfptChamfer>(document.Get(), (L"Chamfer" + std::to_wstring(c.target)).c_str());
        auto copy =
            PainterOf<modKvfptChamfer>(document.Get(), (L"Chamfer" + std::to_wstring(c.target)).c_str());
        // The call returns true even where the type may not pass, as with 3 onto 2. The outcome
        // has to be read from the copy's rows, not from the return value.
        ASSERT_TRUE(target->PaintLeadingParams(target->FindParam(31), source.get(), copy.get()));
        EXPECT_EQ(copy->FindParam(31)->GetIntegral(), c.copyType);
        EXPECT_EQ(copy->FindParam(31)->state, c.typePainted ? fptStateSet : fptStateSkip);
        for (int i = 0; i < dependent.GetSize(); ++i) {
            const int id = *dependent.ElementAt(i);
            // FindParam gives null for a row that the chamfer's type does not offer. The two
            // pointers may therefore both be null for an id, and the checks below allow for that.
            const modfptParam* theirs = source->FindParam(id);
            const modfptParam* mine = copy->FindParam(id);
            if (c.source == c.target) {
                // Same type: the ordinary rules decide, nothing is touched here.
                if (mine) {
                    EXPECT_TRUE(mine->checked && mine->state == fptStateSet) << id;
                }
            } else if (c.typePainted) {
                // The copy holds exactly the source's rows of the source's type, unchecked.
                ASSERT_EQ(theirs != nullptr, mine != nullptr) << id;
                if (mine) {
                    EXPECT_EQ(mine->checked, 0) << id;
                    // GetDouble returns a pointer, which is null when the row holds no floating
                    // value. Such rows are compared as integers instead.
                    if (mine->GetDouble()) {
                        EXPECT_DOUBLE_EQ(*mine->GetDouble(), *theirs->GetDouble()) << id;
                    } else {
                        EXPECT_EQ(mine->GetIntegral(), theirs->GetIntegral()) << id;
                    }
                }
            } else if (mine) {
                EXPECT_EQ(mine->checked, 0) << id;
                EXPECT_EQ(mine->state, fptStateSkip) << id;
            }
        }
        copy->StoreFeatureValues();
        const modKvChamfer* written = WrapperOf<modKvChamfer>(*copy);
        EXPECT_EQ(written->chamferType.value, c.copyType);
        // The rows were unchecked above, yet StoreFeatureValues still writes them: for 2 onto 1
        // the first distance becomes 0.002. The case 2 onto 2 is left out because its distance
        // would be 0.002 with or without painting and would prove nothing.
        if (c.typePainted && c.source != c.target) {
            EXPECT_DOUBLE_EQ(written->distance1.value, 0.001 * c.source);
        }
    }
}

// Values 0 and 1 of row 63 may go to a draft of any type listed here, larger ones only to type 0.
// So 3 onto a type 1 draft leaves the target's 0, while 3 onto type 0 arrives as 3, and 1 reaches
// types 1 and 3 alike.
TEST(FeatureBrushPainters, DraftOptionsAboveOneReachOnlyDraftsOfTypeZero) {
    const struct {
        int targetType;
        short value;
        short expected;
    } cases[] = {{1, 3, 0}, {0, 3, 3}, {1, 1, 1}, {3, 1, 1}, {0, 4, 4}};
    PartBuilder part = Block();
    part.StoredFeature(L"Draft", L"Source3", {{L"Type", int{0}}, {L"PropagationType", short{3}}});
    part.StoredFeature(L"Draft", L"Source1", {{L"Type", int{0}}, {L"PropagationType", short{1}}});
    part.StoredFeature(L"Draft", L"Source4", {{L"Type", int{0}}, {L"PropagationType", short{4}}});
    for (int type : {0, 1, 3})
        part.StoredFeature(L"Draft", L"Target" + std::to_wstring(type),
                           {{L"Type", int{type}}, {L"PropagationType", short{0}}});
    kv::ComPtr<IModelDoc2> document = OpenTestPart(part.Document(), L"Drafts");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " onto type " + std::to_string(c.targetType));
        auto source =
            PainterOf<modKvfptDraft>(document.Get(), (L"Source" + std::to_wstring(c.value)).c_str());
        const std::wstring target = L"Target" + std::to_wstring(c.targetType);
        auto painter = PainterOf<modKvfptDraft>(document.Get(), target.c_str());
        auto copy = PainterOf<modKvfptDraft>(document.Get(), target.c_str());
        modfptParam* option = painter->FindParam(63);
        // The custom row is offered to the target first, and the call must claim it by returning
        // true. Only then is PaintCustomParam asked to fill the same row in the copy.
        ASSERT_TRUE(painter->InitCustomParam(option));
        // The state 5 is put on the source row only so that it can be recognised later. A copy
        // that takes the source's value takes this state with it; a copy that keeps its own value
        // ends at fptStateSet. PaintCustomParam returns true in both cases.
        source->FindParam(63)->state = 5;
        EXPECT_TRUE(painter->PaintCustomParam(option, source.get(), copy.get()));
        EXPECT_EQ(copy->FindParam(63)->GetIntegral(), c.expected);
        EXPECT_EQ(copy->FindParam(63)->state, c.expected == c.value ? 5 : fptStateSet);
    }
}

// Row 80 is one number that stands for two flags of the rib: 2 sets sideA, 1 sets sideB and 0
// clears both. The test writes each choice and reads the flags from the wrapper.
TEST(FeatureBrushPainters, ARibChoiceIsWrittenAsItsTwoFlags) {
    const struct {
        int choice;
        bool sideA, sideB;
    } cases[] = {{2, true, false}, {1, false, true}, {0, false, false}};
    PartBuilder part = Block();
    part.StoredFeature(L"Rib", L"Rib", {{L"SideA", false}, {L"SideB", false}});
    kv::ComPtr<IModelDoc2> document = OpenTestPart(part.Document(), L"Ribs");
    for (const auto& c : cases) {
        auto copy = PainterOf<modKvfptRib>(document.Get(), L"Rib");
        // With both flags false the row loads as 0. This holds in every pass because each pass
        // makes a new painter and nothing is committed to the document.
        EXPECT_EQ(copy->FindParam(80)->GetIntegral(), 0);
        copy->FindParam(80)->SetInt(c.choice);
        // The row is marked to be skipped on purpose. The flags must be written all the same and
        // carry the mode fptStateSet, so the splitting of this row does not depend on its state.
        copy->FindParam(80)->state = fptStateSkip;
        copy->StoreFeatureValues();
        const modKvRib* rib = WrapperOf<modKvRib>(*copy);
        EXPECT_EQ(rib->sideA.value, c.sideA) << c.choice;
        EXPECT_EQ(rib->sideB.value, c.sideB) << c.choice;
        EXPECT_EQ(rib->sideA.mode, fptStateSet);
    }
}

// Row 401 of an extrusion and row 99 of a revolve tell a boss from a cut, and the other values may
// pass only when source and target agree in it. The table has one refused and one accepted pair
// for each of the two painters.
TEST(FeatureBrushPainters, ExtrusionAndRevolveValuesPassOnlyWithinTheirClass) {
    PartBuilder part = Block();
    part.Extrude(L"Boss", Sketch(SketchPlane::Front(0.02)).Rectangle(0.01, 0.01, 0.03, 0.03), 0.01);
    part.Cut(L"Cut", Sketch(SketchPlane::Front(0.02)).Rectangle(0.06, 0.01, 0.08, 0.03), 0.005);
    part.StoredFeature(L"Revolution", L"Turned", {{L"IsBossFeature", true}});
    part.StoredFeature(L"RevCut", L"Groove", {{L"IsBossFeature", false}});
    kv::ComPtr<IModelDoc2> document = OpenTestPart(part.Document(), L"Classes");
    const struct {
        bool revolve;
        const wchar_t* source;
        const wchar_t* target;
        bool passes;
    } cases[] = {
        {false, L"Boss", L"Cut", false},
        {false, L"Block", L"Boss", true},
        {true, L"Turned", L"Groove", false},
        {true, L"Turned", L"Turned", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.source).GetString());
        std::unique_ptr<modfptFeature> source, target, copy;
        if (c.revolve) {
            source = PainterOf<modKvfptRevolve>(document.Get(), c.source);
            target = PainterOf<modKvfptRevolve>(document.Get(), c.target);
            copy = PainterOf<modKvfptRevolve>(document.Get(), c.target);
        } else {
            source = PainterOf<modKvfptExtrude>(document.Get(), c.source);
            target = PainterOf<modKvfptExtrude>(document.Get(), c.target);
            copy = PainterOf<modKvfptExtrude>(document.Get(), c.target);
        }
        // The two painters number their rows differently, so the leading row and the row that
        // stands for the dependent values are picked here once, and one set of checks serves both
        // kinds.
        const int leading = c.revolve ? 99 : 401;
        const int depth = c.revolve ? 91 : 405;
        // The class is read as a number: 9 for a boss extrusion and 11 for a cut, 16 for a boss
        // revolve and 14 for a cut revolve. The names Groove and Cut are the only targets of the
        // cut class in the table.
        EXPECT_EQ(target->FindParam(leading)->GetIntegral(),
                  c.revolve ? (std::wstring(c.target) == L"Groove" ? 14 : 16)
                            : (std::wstring(c.target) == L"Cut" ? 11 : 9));
        ASSERT_TRUE(target->InitLeadingParam(target->FindParam(leading)));
        // A pair of different classes still returns true, since the leading row has been dealt
        // with. What was refused shows only in the rows checked below.
        ASSERT_TRUE(target->PaintLeadingParams(target->FindParam(leading), source.get(), copy.get()));
        // A refusal leaves traces in both painters: the copy's row loses its check mark and the
        // target's row goes to fptStateSkip. Checking only one of them would let half of the rule
        // slip.
        EXPECT_EQ(copy->FindParam(depth)->checked, c.passes ? 1 : 0);
        EXPECT_EQ(target->FindParam(depth)->state, c.passes ? fptStateSet : fptStateSkip);
        EXPECT_EQ(copy->FindParam(22)->state, fptStateSet) << "the appearance stays paintable";
    }
}

// The source hole is 6 mm wide and 5 mm deep. Both targets must take the width, but only the blind
// one takes the depth; the through hole keeps its stored 8 mm along with its end condition.
TEST(FeatureBrushPainters, PaintingASimpleHoleKeepsTheTargetsEndCondition) {
    PartBuilder part = Block();
    part.Hole(L"Blind6", SketchPlane::Front(0.02), 0.02, 0.03, 0.006, 0.005);
    // Hole returns the data of the feature it has just added, so the end condition can be changed
    // in place before the document is opened. The depth of 8 mm stays stored although the hole
    // goes through, which lets the test see that it was left alone.
    part.Hole(L"Through4", SketchPlane::Front(0.02), 0.05, 0.03, 0.004, 0.008).values[L"EndCondition"] =
        LONG{1};
    part.Hole(L"Blind4", SketchPlane::Front(0.02), 0.08, 0.03, 0.004, 0.008);
    kv::ComPtr<IModelDoc2> document = OpenTestPart(part.Document(), L"Holes");
    PaintSet paint(document.Get(), L"Blind6", {L"Through4", L"Blind4"});
    ASSERT_EQ(paint.set.GetTargetCount(), 2);
    paint.set.Paint(0);
    // Targets leave the list once the host has taken their definition. A count of 0 therefore
    // means that both holes were committed.
    EXPECT_EQ(paint.set.GetTargetCount(), 0);
    const struct {
        const wchar_t* hole;
        bool blind;
        double depth;
    } cases[] = {{L"Through4", false, 0.008}, {L"Blind4", true, 0.005}};
    for (const auto& c : cases) {
        // A new painter is made on the host's feature, so the values come from the committed
        // definition and not from the copy used for painting.
        auto painted = PainterOf<modKvfptHole>(document.Get(), c.hole);
        EXPECT_DOUBLE_EQ(*painted->FindParam(1)->GetDouble(), 0.006) << CString(c.hole).GetString();
        EXPECT_DOUBLE_EQ(*painted->FindParam(9)->GetDouble(), c.depth) << CString(c.hole).GetString();
        EXPECT_EQ(painted->FindParam(3)->GetIntegral(), c.blind ? 1 : 0) << CString(c.hole).GetString();
    }
    // The block less three holes of 6 mm: two 5 mm deep, one through the 20 mm block.
    const double r = 0.003;
    // The source hole counts as well, since it is also 6 mm wide and 5 mm deep. The centres are 30
    // mm apart, so the holes do not overlap and their volumes simply add up: π · 0.003² · 0.03 is
    // about 8.48e-7, which leaves about 1.1915e-4 cubic metres.
    EXPECT_NEAR(SolidVolume(document.Get()), 0.1 * 0.06 * 0.02 - M_PI * r * r * (0.005 + 0.005 + 0.02),
                1e-10);
}

// The fillet values pass only when both fillets are of type 0. The table tries a matching pair and
// then a fillet of type 2 once as the target and once as the source, so that the rule is seen from
// both sides.
TEST(FeatureBrushPainters, FilletValuesPassOnlyBetweenFilletsOfTypeZero) {
    PartBuilder part = Block();
    part.Fillet(L"Round8", {EdgeAt(0, 0, 0.01)}, 0.008);
    part.Fillet(L"Round3", {EdgeAt(0.1, 0, 0.01)}, 0.003);
    part.StoredFeature(L"Fillet", L"Face", {{L"Type", int{2}}, {L"DefaultRadius", 0.002}});
    kv::ComPtr<IModelDoc2> document = OpenTestPart(part.Document(), L"Fillets");
    const struct {
        const wchar_t* source;
        const wchar_t* target;
        bool painted;
        double radius;
    } cases[] = {{L"Round8", L"Round3", true, 0.008},
                 {L"Round8", L"Face", false, 0.002},
                 {L"Face", L"Round3", false, 0.003}};
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.source) + L" onto " + c.target);
        // Only the copy is painted and nothing is committed. That is why Round3 still has its 3 mm
        // in the last case, although the first case gave its copy 8 mm.
        PaintSet paint(document.Get(), c.source, {c.target});
        ASSERT_EQ(paint.set.GetTargetCount(), 1);
        modfptFeature* copy = paint.set.GetPainter(dnKvFptNewTarget, 0);
        // These five rows pass or stay together. The id is streamed into the message because the
        // loop would otherwise not tell which row failed.
        for (int id : {81, 84, 85, 88, 89})
            EXPECT_EQ(copy->FindParam(id)->state, c.painted ? fptStateSet : fptStateSkip) << id;
        EXPECT_DOUBLE_EQ(*copy->FindParam(81)->GetDouble(), c.radius);
        EXPECT_EQ(copy->FindParam(22)->state, fptStateSet) << "the appearance stays paintable";
    }
}

// Row 405 carries the depth under end condition 0 and row 391 the depth under end condition 5, and
// only the row that both features use may pass. Blind10 onto Offset2 passes neither, so the target
// keeps 2 mm; Offset7 onto Offset2 passes row 391 and writes 7 mm.
TEST(FeatureBrushPainters, AnExtrusionDepthPassesOnlyUnderTheEndConditionBothShare) {
    PartBuilder part;
    // The two flags are true only for end condition 5, the one under which rows 430 and 433 can be
    // painted. A boss with end condition 0 gets both as false.
    const auto boss = [&](const wchar_t* name, LONG end, double depth) {
        part.StoredFeature(L"Boss", name,
                           {{L"IsBossFeature", true},
                            {L"EndCondition[0]", end},
                            {L"Depth[0]", depth},
                            {L"ReverseOffset[0]", end == 5},
                            {L"TranslateSurface[0]", end == 5}});
    };
    boss(L"Blind10", 0, 0.010);
    boss(L"Offset7", 5, 0.007);
    boss(L"Blind3", 0, 0.003);
    boss(L"Offset2", 5, 0.002);
    kv::ComPtr<IModelDoc2> document = OpenTestPart(part.Document(), L"Bosses");
    const struct {
        const wchar_t* source;
        const wchar_t* target;
        bool blindDepth, offsetDepth;
        double written;
    } cases[] = {
        {L"Blind10", L"Offset2", false, false, 0.002},
        {L"Offset7", L"Offset2", false, true, 0.007},
        {L"Blind10", L"Blind3", true, false, 0.010},
        {L"Offset7", L"Blind3", false, false, 0.003},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.source) + L" onto " + c.target);
        PaintSet paint(document.Get(), c.source, {c.target});
        ASSERT_EQ(paint.set.GetTargetCount(), 1);
        modfptFeature* copy = paint.set.GetPainter(dnKvFptNewTarget, 0);
        EXPECT_EQ(copy->FindParam(405)->state, c.blindDepth ? fptStateSet : fptStateSkip);
        EXPECT_EQ(copy->FindParam(391)->state, c.offsetDepth ? fptStateSet : fptStateSkip);
        for (int flag : {430, 433})
            EXPECT_EQ(copy->FindParam(flag)->state, c.offsetDepth ? fptStateSet : fptStateSkip) << flag;
        copy->StoreFeatureValues();
        // Both depth rows end in the same wrapper member. A depth let through under the wrong end
        // condition would show here, for instance as 0.010 instead of 0.002 for Blind10 onto
        // Offset2.
        EXPECT_DOUBLE_EQ(WrapperOf<modKvExtrude>(*copy)->depthFirst.value, c.written);
    }
}

/// A source of one document painted onto a target of another, as the paint set pairs them: the
/// copy holds what the rules let through.
class CrossPaint {
public:
    // Source and target may lie in different documents, so they are given to the set in two calls,
    // each with its own part. As with PaintSet, the copy is already painted when the constructor
    // returns.
    CrossPaint(IModelDoc2* sourcePart, const wchar_t* source, IModelDoc2* targetPart, const wchar_t* target) {
        BuildPaintableIdTable();
        DNFpArray<IFeature*> picked;
        picked.Add(FeatureNamed(sourcePart, source).Detach());
        set.SetSourceFromSelection(picked, sourcePart);
        // The same array serves both calls. The count of one checked below makes sure that only
        // the target was added and that the source did not become a target as well.
        picked.Add(FeatureNamed(targetPart, target).Detach());
        set.AddTargetsFromSelection(picked, targetPart);
        EXPECT_EQ(set.GetTargetCount(), 1) << CString(target).GetString();
    }
    // Copy and Target both read index 0 of the set, the painted copy and the painter it was made
    // for. They are borrowed from the set, and once Paint has taken the target off the list there
    // is nothing at index 0, so they are meant for use before that.
    modfptFeature* Copy() const { return set.GetPainter(dnKvFptNewTarget, 0); }
    modfptFeature* Target() const { return set.GetPainter(dnKvFptCurrentTarget, 0); }
    /// The copy's values written into its wrapper, as the commit does first.
    template <class W> W* Stored() const {
        // Storing changes only the copy's wrapper, not the host's feature, so one document can
        // serve a whole table of cases. W must be the wrapper class of the painted feature, as
        // WrapperOf gives null for any other.
        Copy()->StoreFeatureValues();
        return WrapperOf<W>(*Copy());
    }
    dnfptKvSet set{nullptr};
};

// The numbers are moved into a standard vector so that gtest can compare them with an initialiser
// list and print both sides when they differ.
std::vector<int> Numbers(const DNFpArray<int>& values) {
    std::vector<int> out;
    for (int i = 0; i < values.GetSize(); ++i)
        out.push_back(*values.ElementAt(i));
    return out;
}

/// The 100 × 60 × 20 mm block with a 4 mm hole as the seed of circular and linear patterns, one and
/// two directions, with and without skipped instances (host indices count from 0).
kv::ComPtr<IModelDoc2> PatternPart() {
    // The patterns share one seed hole and differ in count, spacing and skipped instances, so that
    // a value in a copy can be traced to the pattern it came from. They are read and compared
    // only; the test does not measure the solid.
    PartBuilder part = Block();
    part.Hole(L"Seed", SketchPlane::Front(0.02), 0.01, 0.01, 0.004, 0.005);
    part.RefAxis(L"Axis", {0.05, 0.03, 0}, {0, 0, 1});
    part.CircularPattern(L"CirA", {L"Seed"}, AxisRef(L"Axis"), 4, M_PI / 4);
    part.CircularPattern(L"CirB", {L"Seed"}, AxisRef(L"Axis"), 6, M_PI / 6).values[L"SkippedInstances"] =
        std::vector<double>{1, 3};
    // A count2 of 0 means one direction, and then none of the keys of the second direction is set.
    // Otherwise the second direction runs along the block's edge at x = 0, across the first one.
    const auto linear = [&](const wchar_t* name, LONG count1, double spacing1, LONG count2, double spacing2,
                            std::vector<double> skipped) {
        FeatureData& pattern = part.LinearPattern(name, {L"Seed"}, EdgeAt(0.05, 0, 0), count1, spacing1);
        pattern.values[L"SkippedInstances"] = skipped;
        if (count2 > 0) {
            pattern.values[L"HasDirection2"] = true;
            pattern.values[L"InstanceCount[1]"] = count2;
            pattern.values[L"Spacing[1]"] = spacing2;
            pattern.references[L"Direction[1]"] = {EdgeAt(0, 0.03, 0)};
        }
    };
    linear(L"LinA", 3, 0.02, 0, 0, {2});
    linear(L"LinB", 2, 0.015, 0, 0, {1});
    linear(L"LinC", 3, 0.02, 2, 0.015, {4});
    linear(L"LinD", 2, 0.03, 3, 0.01, {});
    return OpenTestPart(part.Document(), L"Patterns");
}

// Counts and spacings pass direction by direction, and skipped instances only between patterns
// with the same number of directions. LinC has two directions and LinB one, so LinB takes the
// first count, 3, but keeps its own skipped instance. The last name in each case tells whose
// skipped instances the copy must hold.
TEST(FeatureBrushAdapters, PatternCountsSpacingsAndSkippedInstancesFollowTheDirectionsBothHave) {
    kv::ComPtr<IModelDoc2> document = PatternPart();
    const DNFpArray<int> none;
    const struct {
        const wchar_t* source;
        const wchar_t* target;
        std::vector<int> painted, skipped;
        int count1, count2;
        std::vector<int> instances;
        const wchar_t* instancesFrom;
    } cases[] = {
        // A circular source without skipped instances clears the target's.
        {L"CirA", L"CirB", {350, 352, 354, 356, 358}, {}, 4, 0, {}, L"CirA"},
        {L"CirB", L"CirA", {350, 352, 354, 356, 358}, {}, 6, 0, {2, 4}, L"CirB"},
        // Two directions onto one: nothing of the second direction and no skip row; the target
        // keeps its skipped instances.
        {L"LinC", L"LinB", {361, 363}, {367, 369, 379, 371, 373, 375, 377}, 3, 1, {2}, L"LinB"},
        {L"LinA", L"LinB", {361, 363, 371, 375}, {367, 369, 379, 373, 377}, 3, 1, {3}, L"LinA"},
        {L"LinC", L"LinD", {361, 363, 367, 369, 379, 373, 377}, {371, 375}, 3, 2, {5}, L"LinC"},
        {L"LinB", L"LinD", {361, 363}, {367, 369, 379, 371, 373, 375, 377}, 2, 3, {}, L"LinD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.source) + L" onto " + c.target);
        CrossPaint paint(document.Get(), c.source, document.Get(), c.target);
        for (int id : c.painted)
            EXPECT_EQ(paint.Copy()->FindParam(id)->state, fptStateSet) << id;
        for (int id : c.skipped)
            EXPECT_EQ(paint.Copy()->FindParam(id)->state, fptStateSkip) << id;
        // Row 365 must not be painted in any of these cases. A pattern that does not have the row
        // counts as passing the check.
        EXPECT_EQ(paint.Copy()->FindParam(365) ? paint.Copy()->FindParam(365)->state : fptStateSkip,
                  fptStateSkip);
        // The names begin with C for the circular patterns and with L for the linear ones, and
        // source and target of a case are of the same kind. The letter therefore decides which
        // painter and which wrapper class to use.
        const bool circular = c.source[0] == L'C';
        std::unique_ptr<modfptFeature> from;
        if (circular) {
            from = PainterOf<modKvfptCircularPattern>(document.Get(), c.instancesFrom);
            const modKvCircularPattern* pattern = paint.Stored<modKvCircularPattern>();
            EXPECT_EQ(pattern->instanceCount.value, c.count1);
            // The wrapper counts instances from 1 while the host data counts from 0, so the stored
            // {1, 3} of CirB appears here as {2, 4}.
            EXPECT_EQ(Numbers(pattern->skippedInstances.value), c.instances);
            EXPECT_EQ(pattern->skippedText.value, *from->FindParam(358)->GetString());
        } else {
            from = PainterOf<modKvfptLinearPattern>(document.Get(), c.instancesFrom);
            const modKvLinearPattern* pattern = paint.Stored<modKvLinearPattern>();
            EXPECT_EQ(pattern->dir1Count.value, c.count1);
            // The second count is compared only when the copy has a second direction. For targets
            // with one direction, such as LinB, the number in the table is not looked at.
            if (pattern->hasDir2.value) {
                EXPECT_EQ(pattern->dir2Count.value, c.count2);
            }
            EXPECT_EQ(Numbers(pattern->skippedInstances.value), c.instances);
            // The text of the skipped instances has a row for each form: 377 with two directions
            // and 375 with one. The choice follows the copy, which keeps the target's number of
            // directions.
            const int text = pattern->hasDir2.value ? 377 : 375;
            EXPECT_EQ(pattern->skippedText.value, *from->FindParam(text)->GetString());
        }
    }
    // The text forms as the dialog lists them: one number per instance, or row and column.
    EXPECT_EQ(*PainterOf<modKvfptCircularPattern>(document.Get(), L"CirB")->FindParam(358)->GetString(),
              CString(L"(2),(4)"));
    // LinC has 3 by 2 instances and skips index 4. Counting the second direction first, 4 = 2 · 2
    // + 0, which makes the third place in the first direction and the first in the second, hence
    // (3, 1).
    EXPECT_EQ(*PainterOf<modKvfptLinearPattern>(document.Get(), L"LinC")->FindParam(377)->GetString(),
              CString(L"(3, 1)"));
}

// The pattern goes from one document into another and the host has to rebuild the solid. The
// volume grows from 34750 to 35051 cubic millimetres, so the painted pattern removes less material
// than the one it replaces.
TEST(FeatureBrushAdapters, TheBracketsHolePatternPaintedOntoTheV2BracketRegenerates) {
    kv::ComPtr<IModelDoc2> bracket = OpenTestPart(BracketExample(), L"bracket");
    kv::ComPtr<IModelDoc2> v2 = OpenTestPart(BracketV2Example(), L"bracket-v2");
    ASSERT_NEAR(SolidVolume(v2.Get()), 0.000034750, 5e-10);
    CrossPaint paint(bracket.Get(), L"Hole Pattern", v2.Get(), L"Hole Pattern");
    paint.set.Paint(0);
    EXPECT_EQ(paint.set.GetTargetCount(), 0);
    EXPECT_NEAR(SolidVolume(v2.Get()), 0.000035051, 5e-10);
    // The row is read through a new painter, so the 2 comes from the definition now held by the
    // second document.
    EXPECT_EQ(PainterOf<modKvfptLinearPattern>(v2.Get(), L"Hole Pattern")->FindParam(363)->GetIntegral(), 2);
}

// A shell of 3 mm from a plain box is painted onto the housing's shell. The stored values are
// checked first, then the direction is changed by hand and the paint is committed, so that the
// rebuilt volume can be compared.
TEST(FeatureBrushAdapters, AShellTakesTheSourcesThicknessAndRegenerates) {
    PartBuilder thick;
    thick.Extrude(L"Box", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.05, 0.05), 0.05);
    // The opened face is the box's end face at 0.05, named by its middle point. Shell returns the
    // feature's data, and the outward flag is set there because the housing's own shell goes the
    // other way and the painted flag is then noticeable.
    thick.Shell(L"Shell3", {FaceAt(0.025, 0.025, 0.05)}, 0.003).values[L"Outward"] = true;
    kv::ComPtr<IModelDoc2> source = OpenTestPart(thick.Document(), L"Thick");
    kv::ComPtr<IModelDoc2> housing = OpenTestPart(HousingExample(), L"housing");
    ASSERT_NEAR(SolidVolume(housing.Get()), 3.5712e-5, 1e-10);
    CrossPaint paint(source.Get(), L"Shell3", housing.Get(), L"Shell");
    const modKvShell* stored = paint.Stored<modKvShell>();
    EXPECT_DOUBLE_EQ(stored->thickness.value, 0.003);
    EXPECT_TRUE(stored->outward.value);
    int message = 0;
    EXPECT_TRUE(paint.Copy()->FindParam(429)->valueTexts->Lookup(1, message));
    EXPECT_EQ(message, 589);
    // Painted inward, as the housing's own shell goes.
    paint.Copy()->FindParam(429)->SetByte(0);
    // Paint stores the copy's rows again before it commits, so the 0 just set in row 429 replaces
    // the outward flag that Stored wrote earlier. The volume rises from 35712 to 52188 cubic
    // millimetres as the walls grow thicker.
    paint.set.Paint(0);
    EXPECT_NEAR(SolidVolume(housing.Get()), 5.2188e-5, 1e-10);
}

/// A 10 mm cube scaled by each feature of `scales` (type, uniform, factors) in parts of their own.
kv::ComPtr<IModelDoc2> ScaledCube(const wchar_t* title, LONG type, bool uniform,
                                  std::array<double, 3> factors) {
    // The coordinate system goes in before the scale that may refer to it, and the cube before the
    // scale that enlarges it. Each call makes a part of its own, so source and target can use the
    // same feature name.
    PartBuilder part;
    FeatureData system;
    system.typeName = L"CoordSys";
    system.name = L"System";
    system.values[L"Record"] = std::vector<double>{0, 0, 0, 0, 0, 1, 1, 0, 0};
    part.Add(system);
    part.Extrude(L"Cube", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.01, 0.01), 0.01);
    FeatureData scale;
    scale.typeName = L"Scale";
    scale.name = L"Scale";
    scale.values[L"ScaleType"] = type;
    scale.values[L"Uniform"] = uniform;
    // The three factors are stored separately even for a uniform scale, so the test can compare
    // them one by one whatever the uniform setting is.
    for (int i = 0; i < 3; ++i)
        scale.values[L"Factor[" + std::to_wstring(i) + L"]"] = factors[i];
    // Only a scale of type 2 refers to the coordinate system. The other types get no reference,
    // although the system is present in their part too.
    if (type == 2)
        scale.references[L"Reference"] = {FeatureRef(L"System")};
    part.Add(scale);
    return OpenTestPart(part.Document(), title);
}

// The uniform setting and the factors follow the source in every case. The type follows too,
// except that 2 is not handed on: painting type 2 onto type 1 leaves 1 with the factors 3, while
// painting type 1 onto type 2 makes it 1.
TEST(FeatureBrushAdapters, AScaleFollowsTheSourcesUniformSettingAndNeverItsReferenceType2) {
    struct Scale {
        LONG type;
        bool uniform;
        std::array<double, 3> factors;
    };
    const Scale u2{0, true, {2, 2, 2}}, u15{1, true, {1.5, 1.5, 1.5}}, nu{0, false, {1.2, 1.5, 2}},
        r3{2, true, {3, 3, 3}};
    const struct {
        Scale source, target;
        LONG type;
        bool uniform;
        std::array<double, 3> factors;
    } cases[] = {
        {u2, u15, 0, true, {2, 2, 2}},
        // A uniform source makes a non-uniform target uniform, and the reverse.
        {u2, nu, 0, true, {2, 2, 2}},
        {nu, u15, 0, false, {1.2, 1.5, 2}},
        // Type 2 goes with its own coordinate system: never painted, but taken over.
        {r3, u15, 1, true, {3, 3, 3}},
        {u15, r3, 1, true, {1.5, 1.5, 1.5}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n++);
        kv::ComPtr<IModelDoc2> source =
            ScaledCube(L"Source", c.source.type, c.source.uniform, c.source.factors);
        kv::ComPtr<IModelDoc2> target =
            ScaledCube(L"Target", c.target.type, c.target.uniform, c.target.factors);
        // Both features are called Scale, so the documents alone tell source from target. A new
        // pair of parts is made for each case.
        CrossPaint paint(source.Get(), L"Scale", target.Get(), L"Scale");
        EXPECT_EQ(paint.Copy()->FindParam(fptIdColour), nullptr) << "a scale has no appearance rows";
        const modKvScale* stored = paint.Stored<modKvScale>();
        EXPECT_EQ(stored->scaleType.value, c.type);
        EXPECT_EQ(stored->uniform.value, c.uniform);
        EXPECT_DOUBLE_EQ(stored->factorX.value, c.factors[0]);
        EXPECT_DOUBLE_EQ(stored->factorY.value, c.factors[1]);
        EXPECT_DOUBLE_EQ(stored->factorZ.value, c.factors[2]);
    }
}

// A cube of 10 mm has 1e-6 cubic metres. Scaled by 1.5 it has 1.5³ = 3.375 times that, and after
// painting 2³ = 8 times. The painted factor replaces the old one; if the two multiplied, the
// result would be 27 times the cube.
TEST(FeatureBrushAdapters, AUniformFactorPaintedOntoAScaledCubeRegenerates) {
    kv::ComPtr<IModelDoc2> source = ScaledCube(L"Twice", 0, true, {2, 2, 2});
    kv::ComPtr<IModelDoc2> target = ScaledCube(L"Half again", 0, true, {1.5, 1.5, 1.5});
    ASSERT_NEAR(SolidVolume(target.Get()), 3.375e-6, 1e-12);
    CrossPaint paint(source.Get(), L"Scale", target.Get(), L"Scale");
    paint.set.Paint(1);
    EXPECT_NEAR(SolidVolume(target.Get()), 8.0e-6, 1e-12);
}

// Whether the spacing of the second direction passes depends on the source's equal-spacing
// setting. Unequal2 onto Equal2 hands over both the setting and 15 mm; Equal2 onto Unequal2b hands
// over the setting alone, so the target's 12 mm stays stored.
TEST(FeatureBrushAdapters, CurveDrivenSpacingsPassOnlyWhereTheSourceIsNotEquallySpaced) {
    PartBuilder part = Block();
    part.Hole(L"Seed", SketchPlane::Front(0.02), 0.01, 0.01, 0.004, 0.005);
    const std::wstring path =
        part.AddSketch(Sketch(SketchPlane::Front(0.02)).Line(0.01, 0.01, 0.09, 0.01)).name;
    // A count2 of 0 leaves out the second direction and its keys. Both directions follow the same
    // sketched line, which is enough here because only the definitions are compared and no solid
    // is measured.
    const auto curve = [&](const wchar_t* name, bool equal1, double spacing1, LONG count2, bool equal2,
                           double spacing2) {
        FeatureData pattern;
        pattern.typeName = L"CurvePattern";
        pattern.name = name;
        pattern.values = {{L"InstanceCount[0]", LONG{3}},
                          {L"EqualSpacing[0]", equal1},
                          {L"Spacing[0]", spacing1},
                          {L"HasDirection2", count2 > 0},
                          {L"SkippedInstances", std::vector<double>{1}}};
        if (count2 > 0) {
            pattern.values[L"InstanceCount[1]"] = count2;
            pattern.values[L"EqualSpacing[1]"] = equal2;
            pattern.values[L"Spacing[1]"] = spacing2;
            pattern.references[L"Path[1]"] = {FeatureRef(path)};
        }
        pattern.references[L"Path[0]"] = {FeatureRef(path)};
        pattern.references[L"SeedFeatures"] = {FeatureRef(L"Seed")};
        part.Add(pattern);
    };
    curve(L"Unequal2", false, 0.02, 2, false, 0.015);
    curve(L"Equal2", true, 0.0, 3, true, 0.0);
    curve(L"Unequal2b", false, 0.025, 2, false, 0.012);
    curve(L"One", false, 0.03, 0, false, 0.0);
    curve(L"Oneb", true, 0.0, 0, false, 0.0);
    kv::ComPtr<IModelDoc2> document = OpenTestPart(part.Document(), L"Curves");
    const struct {
        const wchar_t* source;
        const wchar_t* target;
        std::vector<int> painted, skipped;
        bool equal2;
        double spacing2;
    } cases[] = {
        // The source's second direction is not equally spaced: the target's becomes so too and
        // takes the spacing.
        {L"Unequal2", L"Equal2", {453, 454, 455, 456, 457, 460, 462}, {461, 463}, false, 0.015},
        {L"Unequal2", L"Unequal2b", {450, 455, 456, 460, 462}, {461, 463}, false, 0.015},
        {L"Equal2", L"Unequal2b", {455, 460, 462}, {456, 450}, true, 0.012},
        // Without a second direction in the source nothing of it passes.
        {L"One", L"Unequal2b", {450}, {453, 454, 455, 456, 457, 460, 462, 461, 463}, false, 0.012},
        {L"One", L"Oneb", {450, 461, 463}, {453, 454, 455, 456, 457, 460, 462}, false, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.source) + L" onto " + c.target);
        CrossPaint paint(document.Get(), c.source, document.Get(), c.target);
        for (int id : c.painted)
            EXPECT_EQ(paint.Copy()->FindParam(id)->state, fptStateSet) << id;
        for (int id : c.skipped)
            EXPECT_EQ(paint.Copy()->FindParam(id)->state, fptStateSkip) << id;
        // This painter is read from the document and is independent of the painted copy. It
        // supplies the target's own setting for a second direction, which the copy must still have
        // after painting.
        auto target = PainterOf<modKvfptCurveDrivenPattern>(document.Get(), c.target);
        const modKvCurveDrivenPattern* stored = paint.Stored<modKvCurveDrivenPattern>();
        EXPECT_EQ(stored->hasDir2.value, target->FindParam(458)->GetIntegral() != 0) << "never painted";
        // Without a second direction its setting and spacing are not compared, so the last two
        // values of the case One onto Oneb are only fillers.
        if (stored->hasDir2.value) {
            EXPECT_EQ(stored->dir2EqualSpacing.value, c.equal2);
            EXPECT_DOUBLE_EQ(stored->dir2Spacing.value, c.spacing2);
        }
    }
}

/// Sweeps of a 10 mm square along a line on the block, each with its definition values. (A thin
/// sweep of a circle with walls on both sides brings the modeller's wire offset down.)
kv::ComPtr<IModelDoc2> SweepPart() {
    // The guide runs parallel to the path, 5 mm beside it. Guided2 refers to the same guide twice,
    // because the rules tested here look at the number of guides.
    PartBuilder part = Block();
    const std::wstring path = part.AddSketch(Sketch(SketchPlane::Right()).Line(0, 0.03, -0.05, 0.03)).name;
    const std::wstring guide = part.AddSketch(Sketch(SketchPlane::Right()).Line(0, 0.035, -0.05, 0.035)).name;
    const auto sweep = [&](const wchar_t* type, const std::wstring& name, int guides,
                           std::map<std::wstring, FeatureValue> values) {
        // SketchFeature returns the stored data, so path, guides and further values can be added
        // before the document is opened. The square is 10 mm wide and centred on the path at 0.03.
        FeatureData& feature = part.SketchFeature(
            type, name, Sketch(SketchPlane::Front(0.02)).Rectangle(0.045, 0.025, 0.055, 0.035));
        feature.references[L"Path"] = {FeatureRef(path)};
        for (int g = 0; g < guides; ++g)
            feature.references[L"GuideCurves"].push_back(FeatureRef(guide));
        for (auto& [key, value] : values)
            feature.values[key] = value;
    };
    sweep(L"Sweep", L"Plain", 0, {});
    sweep(L"Sweep", L"Guided1", 1, {});
    sweep(L"Sweep", L"Guided2", 2, {});
    for (int option : {2, 3, 8})
        sweep(L"Sweep", L"Option" + std::to_wstring(option), 0, {{L"OrientationType", option}});
    sweep(L"Sweep", L"Start1", 0, {{L"StartTangency", int{1}}, {L"EndTangency", int{1}}});
    sweep(L"Sweep", L"Start2", 0, {{L"StartTangency", int{2}}, {L"EndTangency", int{3}}});
    sweep(L"SweepCut", L"Cut", 0, {{L"StartTangency", int{1}}});
    sweep(L"SweepThin", L"Thin0", 0, {{L"ThinType", int{0}}, {L"ThinThickness[0]", 0.001}});
    sweep(L"SweepThin", L"Thin3", 0,
          {{L"ThinType", int{3}}, {L"ThinThickness[0]", 0.001}, {L"ThinThickness[1]", 0.002}});
    return OpenTestPart(part.Document(), L"Sweeps");
}

// An orientation option passes only if the target has the guides for it: 2 needs one guide and 3
// needs two, while 8 also passes without any. End conditions of 0 and 1 pass; higher ones do not,
// so Start2 onto Start1 leaves 1 and 1, whereas Plain onto Start2 clears both to 0.
TEST(FeatureBrushAdapters, SweepOptionsFollowTheTargetsGuidesAndConditionsAboveOneStay) {
    kv::ComPtr<IModelDoc2> document = SweepPart();
    const struct {
        const wchar_t* source;
        const wchar_t* target;
        short option, start, end;
    } cases[] = {
        {L"Option2", L"Plain", 0, 0, 0},   {L"Option2", L"Guided1", 2, 0, 0},
        {L"Option3", L"Guided1", 0, 0, 0}, {L"Option3", L"Guided2", 3, 0, 0},
        {L"Option8", L"Plain", 8, 0, 0},   {L"Option8", L"Guided2", 8, 0, 0},
        {L"Start1", L"Plain", 0, 1, 1},    {L"Start2", L"Start1", 0, 1, 1},
        {L"Plain", L"Start2", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.source) + L" onto " + c.target);
        CrossPaint paint(document.Get(), c.source, document.Get(), c.target);
        EXPECT_TRUE(dynamic_cast<modKvfptSweep*>(paint.Copy()));
        EXPECT_FALSE(dynamic_cast<modKvfptThinSweep*>(paint.Copy()));
        const modKvSweep* stored = paint.Stored<modKvSweep>();
        EXPECT_EQ(stored->orientationType.value, c.option);
        EXPECT_EQ(stored->startTangencyType.value, c.start);
        EXPECT_EQ(stored->endTangencyType.value, c.end);
    }
    // Boss onto cut: no sweep setting passes, the appearance does.
    CrossPaint crossed(document.Get(), L"Start1", document.Get(), L"Cut");
    // The copy belongs to the cut, and its row 473 holds the cut's 23 although the source is a
    // boss. The class stays with the target.
    EXPECT_EQ(crossed.Copy()->FindParam(473)->GetIntegral(), 23);
    for (int id : {465, 467, 469, 470, 471, 472}) {
        // As with extrusions, the refusal is spread over both painters: the copy's rows are
        // skipped and the target's rows lose their check marks.
        EXPECT_EQ(crossed.Copy()->FindParam(id)->state, fptStateSkip) << id;
        EXPECT_EQ(crossed.Target()->FindParam(id)->checked, 0) << id;
    }
    EXPECT_EQ(crossed.Copy()->FindParam(468), nullptr) << "a cut has no row 468";
    EXPECT_EQ(crossed.Copy()->FindParam(fptIdColour)->state, fptStateSet);

    // The host takes the painted definition: the target leaves the list.
    CrossPaint committed(document.Get(), L"Start1", document.Get(), L"Plain");
    committed.set.Paint(0);
    EXPECT_EQ(committed.set.GetTargetCount(), 0);

    // Thin type 3 onto type 0: the type and the second thickness pass along.
    CrossPaint thin(document.Get(), L"Thin3", document.Get(), L"Thin0");
    ASSERT_TRUE(dynamic_cast<modKvfptThinSweep*>(thin.Copy()));
    EXPECT_EQ(thin.Copy()->FindParam(492)->enabled, 0);
    const modKvSweep* walls = thin.Stored<modKvSweep>();
    EXPECT_EQ(walls->thinType.value, 3);
    EXPECT_DOUBLE_EQ(walls->thickness2.value, 0.002);
}

/// Lofts between a 20 mm and a 10 mm square, each with its type and definition values.
kv::ComPtr<IModelDoc2> LoftPart() {
    // The two profiles are a 20 mm square at height 0 and a 10 mm square 10 mm above it, both
    // centred on the origin. The lofts share them and differ in type, start condition and tangent
    // length.
    PartBuilder part;
    part.Extrude(L"Block", Sketch(SketchPlane::Front()).Rectangle(-0.02, -0.02, 0.02, 0.02), 0.01);
    const std::wstring bottom =
        part.AddSketch(Sketch(SketchPlane::Front()).Rectangle(-0.01, -0.01, 0.01, 0.01)).name;
    const std::wstring top =
        part.AddSketch(Sketch(SketchPlane::Front(0.01)).Rectangle(-0.005, -0.005, 0.005, 0.005)).name;
    const auto loft = [&](const wchar_t* type, const wchar_t* name, int start, double length,
                          std::map<std::wstring, FeatureValue> values = {}) {
        FeatureData feature;
        feature.typeName = type;
        feature.name = name;
        feature.references[L"Profiles"] = {FeatureRef(bottom), FeatureRef(top)};
        // Moving the values in replaces the whole map, so the three start values have to be set
        // afterwards. They also win over equal keys passed in by the caller.
        feature.values = std::move(values);
        feature.values[L"StartConstraint"] = start;
        feature.values[L"StartTangentLength"] = length;
        feature.values[L"StartTangentApply"] = false;
        part.Add(feature);
    };
    // The names ending in b are second lofts with the same start condition and, for conditions 1
    // and 2, another length. They give the cases a pair in which the condition agrees and only the
    // length can change.
    loft(L"Blend", L"L0", 0, 1.0);
    loft(L"Blend", L"L0b", 0, 1.0);
    loft(L"Blend", L"L1", 1, 2.0);
    loft(L"Blend", L"L1b", 1, 0.5);
    loft(L"Blend", L"L2", 2, 3.0);
    loft(L"Blend", L"L2b", 2, 4.0);
    loft(L"BlendCut", L"Cut", 1, 0.5);
    loft(L"BlendThin", L"T0", 1, 0.7, {{L"ThinType", int{0}}});
    loft(L"BlendThin", L"T3", 1, 1.5,
         {{L"ThinType", int{3}}, {L"ThinThickness[0]", 0.001}, {L"ThinThickness[1]", 0.002}});
    loft(L"BlendCutThin", L"TC", 0, 1.0);
    return OpenTestPart(part.Document(), L"Lofts");
}

// A start condition of 1 passes with its length, as in L1 onto L0, which ends at 1 and 2.0.
// Condition 2 does not go onto a loft of condition 1, so L2 onto L1b keeps 1 and 0.5, but between
// two lofts of condition 2 the length 3.0 passes.
TEST(FeatureBrushAdapters, LoftTangentsPassOnlyUnderTheConditionBothShare) {
    kv::ComPtr<IModelDoc2> document = LoftPart();
    const struct {
        const wchar_t* source;
        const wchar_t* target;
        bool thin;
        short condition;
        double length;
        int state;
        BYTE enabled;
    } cases[] = {
        // Condition 1 onto 0: condition and value pass, the rows stay disabled (derived row false).
        {L"L1", L"L0", false, 1, 2.0, fptStateSet, 0},   {L"L1", L"L1b", false, 1, 2.0, fptStateSet, 1},
        {L"L2", L"L1b", false, 1, 0.5, fptStateSet, 1},  {L"L2", L"L2b", false, 2, 3.0, fptStateSet, 1},
        {L"L0", L"L0b", false, 0, 0.0, fptStateSkip, 0}, {L"T3", L"T0", true, 1, 1.5, fptStateSet, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.source) + L" onto " + c.target);
        CrossPaint paint(document.Get(), c.source, document.Get(), c.target);
        EXPECT_EQ(dynamic_cast<modKvfptThinLoft*>(paint.Copy()) != nullptr, c.thin);
        // The length has row 506 in a plain loft and 526 in a thin one. The row after it must be
        // enabled or disabled together with it, which is why the test also looks at value + 1.
        const int value = c.thin ? 526 : 506;
        EXPECT_EQ(paint.Copy()->FindParam(value)->state, c.state);
        EXPECT_EQ(paint.Target()->FindParam(value)->enabled, c.enabled);
        EXPECT_EQ(paint.Target()->FindParam(value + 1)->enabled, c.enabled);
        const modKvLoft* stored = paint.Stored<modKvLoft>();
        EXPECT_EQ(stored->startTangencyType.value, c.condition);
        // Under condition 0 the wrapper gives a length of 0.0, although 1.0 is stored in the
        // feature's data. The expected 0.0 for L0 onto L0b comes from this and not from the
        // source.
        EXPECT_DOUBLE_EQ(stored->startTangentLength.value, c.length);
        if (c.thin) {
            EXPECT_EQ(stored->thinType.value, 3);
            EXPECT_DOUBLE_EQ(stored->thickness2.value, 0.002);
        }
    }
    // The host takes the painted definition: the target leaves the list.
    CrossPaint committed(document.Get(), L"L1", document.Get(), L"L0");
    committed.set.Paint(0);
    EXPECT_EQ(committed.set.GetTargetCount(), 0);

    // Boss onto cut, plain and thin: no own row changes, the appearance still passes.
    const struct {
        const wchar_t* source;
        const wchar_t* target;
        std::vector<int> own;
    } crossed[] = {
        {L"L1", L"Cut", {500, 501, 505, 503, 504, 506, 507, 508, 509}},
        {L"T0", L"TC", {520, 521, 523, 524, 526, 527, 529, 530, 531, 532, 533, 534, 535, 536, 537}}};
    for (const auto& c : crossed) {
        SCOPED_TRACE(CString(c.source) + L" onto " + c.target);
        CrossPaint paint(document.Get(), c.source, document.Get(), c.target);
        for (int id : c.own) {
            EXPECT_EQ(paint.Copy()->FindParam(id)->state, fptStateSkip) << id;
            EXPECT_EQ(paint.Copy()->FindParam(id)->checked, 0) << id;
        }
        EXPECT_EQ(paint.Copy()->FindParam(fptIdColour)->state, fptStateSet);
    }
    // A cut thin loft lacks row 522.
    EXPECT_EQ(PainterOf<modKvfptThinLoft>(document.Get(), L"TC")->FindParam(522), nullptr);
    EXPECT_NE(PainterOf<modKvfptThinLoft>(document.Get(), L"T0")->FindParam(522), nullptr);
}

/// Sheet-metal features with the definition values each case needs (the rules read and write
/// definitions only, so no bodies are stored).
kv::ComPtr<IModelDoc2> SheetMetalRules() {
    // The features are made in pairs or groups whose values differ wherever a rule decides, so
    // that a value found in a copy tells whether it came from the source or stayed with the
    // target.
    PartBuilder part = Block();
    const auto stored = [&](const wchar_t* type, const wchar_t* name,
                            std::map<std::wstring, FeatureValue> values) {
        part.StoredFeature(type, name, std::move(values));
    };
    stored(L"SheetMetal", L"SmKind3",
           {{L"BendAllowance.Type", LONG{3}}, {L"BendAllowance.Allowance", 0.0007}, {L"AutoRelief", false}});
    stored(L"SheetMetal", L"SmKind2",
           {{L"BendAllowance.Type", LONG{2}},
            {L"BendAllowance.KFactor", 0.3},
            {L"AutoRelief", true},
            {L"ReliefType", LONG{1}},
            {L"ReliefRatio", 0.7}});
    stored(L"SheetMetal", L"SmKind2b",
           {{L"BendAllowance.Type", LONG{2}}, {L"BendAllowance.KFactor", 0.45}, {L"AutoRelief", false}});
    stored(L"BreakCornerFeat", L"Break1", {{L"CornerType", LONG{1}}, {L"CornerSize", 0.002}});
    stored(L"BreakCornerFeat", L"Break2", {{L"CornerType", LONG{2}}, {L"CornerSize", 0.003}});
    // The map is taken by value and completed with the common keys, so a caller passes only what
    // is special to its flange. The keys with index 1 are written even when the second condition
    // is off.
    const auto edge = [&](const wchar_t* name, LONG end, double distance, bool second, LONG end2,
                          double distance2, bool flagC, std::map<std::wstring, FeatureValue> more = {}) {
        more[L"EndCondition[0]"] = end;
        more[L"Distance[0]"] = distance;
        more[L"SecondCondition"] = second;
        more[L"EndCondition[1]"] = end2;
        more[L"Distance[1]"] = distance2;
        more[L"FlagC"] = flagC;
        stored(L"EdgeFlange", name, std::move(more));
    };
    edge(L"EdgeEnd1", 1, 0.004, false, 1, 0.0, false, {{L"DistanceMode", LONG{2}}});
    edge(L"EdgeEnd2", 2, 0.005, false, 1, 0.0, false);
    edge(L"EdgeEnd3", 3, 0.007, false, 1, 0.0, false, {{L"DistanceMode", LONG{1}}});
    edge(L"EdgeSecond4", 1, 0.004, true, 4, 0.006, true);
    edge(L"EdgeSecond1", 1, 0.004, true, 1, 0.009, false);
    edge(L"EdgeSecond1b", 1, 0.004, true, 1, 0.008, false);
    edge(L"EdgeKind2", 1, 0.004, false, 1, 0.0, false,
         {{L"UseDefaultBendAllowance", false},
          {L"BendAllowance.Type", LONG{2}},
          {L"BendAllowance.KFactor", 0.3}});
    edge(L"EdgeKind1", 1, 0.004, false, 1, 0.0, false,
         {{L"UseDefaultBendAllowance", false},
          {L"BendAllowance.Type", LONG{1}},
          {L"BendAllowance.TableName", std::wstring(L"table")}});
    const auto hem = [&](const wchar_t* name, LONG type, double length, double gap) {
        stored(L"Hem", name, {{L"HemType", type}, {L"Length", length}, {L"Gap", gap}});
    };
    hem(L"Hem4", 4, 0.010, 0.0001);
    hem(L"Hem0", 0, 0.006, 0.0003);
    hem(L"Hem0b", 0, 0.005, 0.0002);
    hem(L"Hem1", 1, 0.004, 0.0005);
    const auto jog = [&](const wchar_t* name, LONG end, double distance, bool reverseOffset,
                         bool reverseDirection, LONG position) {
        stored(L"Jog", name,
               {{L"OffsetEndCondition", end},
                {L"OffsetDistance", distance},
                {L"ReverseOffset", reverseOffset},
                {L"ReverseDirection", reverseDirection},
                {L"DimensionPosition", position}});
    };
    jog(L"Jog1", 1, 0.004, true, true, 2);
    jog(L"Jog1b", 1, 0.007, false, false, 1);
    jog(L"Jog3", 3, 0.002, true, true, 3);
    jog(L"Jog4", 4, 0.003, true, true, 2);
    jog(L"Jog4b", 4, 0.008, false, false, 1);
    // MiterFlat has an end offset of exactly 1e-9, the limit up to which an offset counts as none.
    // The other two have a start offset of 1 or 2 mm, and different relief ratios to tell them
    // apart.
    const auto miter = [&](const wchar_t* name, double start, double end, bool ratioOn, double ratio) {
        stored(L"SMMiteredFlange", name,
               {{L"StartOffset", start},
                {L"EndOffset", end},
                {L"UseDefaultRelief", false},
                {L"ReliefType", LONG{1}},
                {L"ReliefRatioOn", ratioOn},
                {L"ReliefRatio", ratio}});
    };
    miter(L"MiterFlat", 0.0, 1e-9, true, 0.3);
    miter(L"MiterOffset", 0.002, 0.0, false, 0.6);
    miter(L"MiterOffset2", 0.001, 0.0, true, 0.2);
    const auto flat = [&](const wchar_t* name, bool relief, bool treatment, LONG cornerType, double size,
                          bool ratioInUse, double ratio) {
        stored(L"FlatPattern", name,
               {{L"CornerRelief", relief},
                {L"CornerTreatment", treatment},
                {L"CornerType", cornerType},
                {L"CornerSize", size},
                {L"RatioInUse", ratioInUse},
                {L"Ratio", ratio}});
    };
    flat(L"FlatPlain", false, false, 0, 0.001, false, 0.5);
    flat(L"FlatType1", true, true, 1, 0.004, true, 0.3);
    flat(L"FlatType0", true, true, 0, 0.002, true, 0.5);
    flat(L"FlatType1b", true, true, 1, 0.004, false, 0.1);
    // The flag is given as custom but stored the other way round, as the use of the default.
    // BendPlain still gets a factor of 0.5, so that a value painted against the rule would be
    // noticed.
    const auto bend = [&](const wchar_t* name, bool custom, double kFactor, bool defaultRadius,
                          double radius) {
        stored(L"SM3dBend", name,
               {{L"UseDefaultBendAllowance", !custom},
                {L"BendAllowance.Type", LONG{2}},
                {L"BendAllowance.KFactor", kFactor},
                {L"UseDefaultRadius", defaultRadius},
                {L"Radius", radius}});
    };
    bend(L"BendPlain", false, 0.5, true, 0.001);
    bend(L"BendCustom", true, 0.35, false, 0.004);
    bend(L"BendCustom2", true, 0.5, true, 0.002);
    stored(L"LoftedBend", L"LoftedKind0",
           {{L"Subdivide", true}, {L"SubdivisionType", LONG{0}}, {L"SubdivisionCount", 6}});
    stored(L"LoftedBend", L"LoftedKind1",
           {{L"Subdivide", true}, {L"SubdivisionType", LONG{1}}, {L"SubdivisionLength", 0.004}});
    stored(L"LoftedBend", L"LoftedOff", {{L"Subdivide", false}});
    stored(L"CornerFeat", L"Corner1", {{L"CornerType", LONG{1}}, {L"Gap", 0.0002}});
    stored(L"CornerFeat", L"Corner2", {{L"CornerType", LONG{2}}, {L"Gap", 0.0001}, {L"OverlapRatio", 0.3}});
    return OpenTestPart(part.Document(), L"SheetMetalRules");
}

// Each case paints one pair and hands the copy to a function of its own, since the kinds of
// feature have different wrappers and switches. The functions store the rows into the wrapper and
// then compare: a value of the source shows that it passed, a value of the target that it was held
// back.
TEST(FeatureBrushAdapters, SheetMetalValuesPassOnlyUnderTheSwitchesBothFeaturesShare) {
    kv::ComPtr<IModelDoc2> document = SheetMetalRules();
    using Check = std::function<void(modfptFeature*)>;
    const struct {
        const wchar_t* source;
        const wchar_t* target;
        Check check;
    } cases[] = {
        // Allowance kind 3 onto 2: the kind passes, no value; the relief follows the source's flag.
        {L"SmKind3", L"SmKind2",
         [](modfptFeature* copy) {
             copy->StoreFeatureValues();
             const modKvSheetMetal* sheet = WrapperOf<modKvSheetMetal>(*copy);
             // The kind becomes the source's 3, but the factor 0.3 is the target's own and the
             // allowance stays 0.0 instead of taking 0.0007. A value passes only when both
             // features already have the same kind.
             EXPECT_EQ(sheet->bendAllowance.value->allowanceType.value, 3);
             EXPECT_DOUBLE_EQ(sheet->bendAllowance.value->kFactor.value, 0.3);
             EXPECT_DOUBLE_EQ(sheet->bendAllowance.value->bendAllowance.value, 0.0);
             EXPECT_FALSE(sheet->autoRelief.value);
         }},
        {L"SmKind2", L"SmKind2b",
         [](modfptFeature* copy) {
             copy->StoreFeatureValues();
             const modKvSheetMetal* sheet = WrapperOf<modKvSheetMetal>(*copy);
             EXPECT_DOUBLE_EQ(sheet->bendAllowance.value->kFactor.value, 0.3);
             EXPECT_TRUE(sheet->autoRelief.value);
             EXPECT_EQ(sheet->reliefType.value, 1);
             EXPECT_DOUBLE_EQ(sheet->reliefRatio.value, 0.7);
         }},
        // A sketched bend without its own allowance clears the target's and paints no value.
        {L"BendPlain", L"BendCustom",
         [](modfptFeature* copy) {
             for (int id : {566, 567, 568, 569, 570})
                 EXPECT_EQ(copy->FindParam(id)->state, fptStateSkip) << id;
             copy->StoreFeatureValues();
             const modKvSketchedBend* bend = WrapperOf<modKvSketchedBend>(*copy);
             // The switch goes over to the source's setting, while the factor stays at the
             // target's 0.35 and does not become 0.5.
             EXPECT_FALSE(bend->customBendAllowance.value);
             EXPECT_DOUBLE_EQ(bend->bendAllowance.value->kFactor.value, 0.35);
         }},
        {L"BendCustom", L"BendCustom2",
         [](modfptFeature* copy) {
             copy->StoreFeatureValues();
             const modKvSketchedBend* bend = WrapperOf<modKvSketchedBend>(*copy);
             EXPECT_DOUBLE_EQ(bend->bendAllowance.value->kFactor.value, 0.35);
             // The source does not use the default radius, so its 4 mm passes together with that
             // setting and replaces the target's 2 mm.
             EXPECT_FALSE(bend->useDefaultRadius.value);
             EXPECT_DOUBLE_EQ(bend->radius.value, 0.004);
         }},
        // Lofted bends: the source's allowance goes into the member of the kind painted.
        {L"LoftedKind0", L"LoftedKind1",
         [](modfptFeature* copy) {
             copy->StoreFeatureValues();
             const modKvLoftedBend* bend = WrapperOf<modKvLoftedBend>(*copy);
             EXPECT_EQ(bend->subdivisionType.value, 0);
             EXPECT_DOUBLE_EQ(bend->subdivisionCount.value, 6.0);
         }},
        {L"LoftedKind0", L"LoftedOff",
         [](modfptFeature* copy) {
             // The row takes the source's value and is still shown as disabled, because the target
             // does not subdivide. A state of fptStateSet therefore does not mean that the row can
             // be edited.
             EXPECT_EQ(copy->FindParam(633)->state, fptStateSet);
             EXPECT_EQ(copy->FindParam(633)->enabled, 0);
             copy->StoreFeatureValues();
             EXPECT_FALSE(WrapperOf<modKvLoftedBend>(*copy)->subdivide.value)
                 << "the target keeps its switch";
         }},
        // A closed corner of type 1 paints no ratio; the target keeps its own.
        {L"Corner1", L"Corner2",
         [](modfptFeature* copy) {
             EXPECT_EQ(copy->FindParam(647)->state, fptStateSkip);
             copy->StoreFeatureValues();
             const modKvClosedCorner* corner = WrapperOf<modKvClosedCorner>(*copy);
             EXPECT_EQ(corner->cornerType.value, 1);
             EXPECT_DOUBLE_EQ(corner->overlapRatio.value, 0.3);
             EXPECT_DOUBLE_EQ(corner->gap.value, 0.0002);
         }},
        // Break type 1 onto 2: the type and the type-1 size pass, the type-2 size stays.
        {L"Break1", L"Break2",
         [](modfptFeature* copy) {
             EXPECT_EQ(copy->FindParam(553)->state, fptStateSkip);
             copy->StoreFeatureValues();
             const modKvBreakCorner* corner = WrapperOf<modKvBreakCorner>(*copy);
             EXPECT_EQ(corner->cornerType.value, 1);
             // The break corner has a size for each type. The type-1 size arrives as 2 mm from the
             // source while the type-2 size keeps the target's 3 mm.
             EXPECT_DOUBLE_EQ(corner->size1.value, 0.002);
             EXPECT_DOUBLE_EQ(corner->size2.value, 0.003);
         }},
        // Edge flange: only a first end condition of 1 passes, with the values under it.
        {L"EdgeEnd2", L"EdgeEnd3",
         [](modfptFeature* copy) {
             for (int id : {765, 766, 767})
                 EXPECT_EQ(copy->FindParam(id)->state, fptStateSkip) << id;
             copy->StoreFeatureValues();
             EXPECT_EQ(WrapperOf<modKvEdgeFlange>(*copy)->firstEndCondition.value, 3);
         }},
        {L"EdgeEnd1", L"EdgeEnd3",
         [](modfptFeature* copy) {
             copy->StoreFeatureValues();
             const modKvEdgeFlange* flange = WrapperOf<modKvEdgeFlange>(*copy);
             EXPECT_EQ(flange->firstEndCondition.value, 1);
             EXPECT_DOUBLE_EQ(flange->firstDistance.value, 0.004);
             // The distance mode comes along with end condition 1: the copy holds the source's 2
             // instead of the target's 1.
             EXPECT_EQ(flange->distanceMode.value, 2);
         }},
        // Second end condition 4 onto 1: nothing of rows 771 to 773 passes.
        {L"EdgeSecond4", L"EdgeSecond1",
         [](modfptFeature* copy) {
             copy->StoreFeatureValues();
             const modKvEdgeFlange* flange = WrapperOf<modKvEdgeFlange>(*copy);
             EXPECT_EQ(flange->secondEndCondition.value, 1);
             EXPECT_DOUBLE_EQ(flange->secondDistance.value, 0.009);
             EXPECT_FALSE(flange->flag485.value);
         }},
        // Both at 1: row 773 passes, row 772 only for 4.
        {L"EdgeSecond1", L"EdgeSecond1b",
         [](modfptFeature* copy) {
             EXPECT_EQ(copy->FindParam(773)->state, fptStateSet);
             EXPECT_EQ(copy->FindParam(773)->enabled, 1);
             copy->StoreFeatureValues();
             const modKvEdgeFlange* flange = WrapperOf<modKvEdgeFlange>(*copy);
             // The distance stays at the target's 8 mm although both flanges have end condition 1
             // here. Row 773 is painted, but the second distance is not handed on under this
             // condition.
             EXPECT_DOUBLE_EQ(flange->secondDistance.value, 0.008);
         }},
        // Allowance kind 2 onto 1: the kind passes, record number 1 does not.
        {L"EdgeKind2", L"EdgeKind1",
         [](modfptFeature* copy) {
             EXPECT_EQ(copy->FindParam(788)->state, fptStateSkip);
             copy->StoreFeatureValues();
             const modKvBendAllowance* record = WrapperOf<modKvEdgeFlange>(*copy)->bendAllowance.value;
             EXPECT_EQ(record->allowanceType.value, 2);
             EXPECT_DOUBLE_EQ(record->kFactor.value, 0.0);
             EXPECT_EQ(record->bendTable.value, CString(L"table"));
         }},
        // A hem type of 4 has none of the derived switches: no value passes.
        {L"Hem4", L"Hem0",
         [](modfptFeature* copy) {
             copy->StoreFeatureValues();
             const modKvHem* hem = WrapperOf<modKvHem>(*copy);
             EXPECT_EQ(hem->hemType.value, 4);
             // Only the type changes. Length and gap stay at the target's 6 mm and 0.3 mm, not the
             // source's 10 mm and 0.1 mm.
             EXPECT_DOUBLE_EQ(hem->length.value, 0.006);
             EXPECT_DOUBLE_EQ(hem->gap.value, 0.0003);
         }},
        {L"Hem0", L"Hem1",
         [](modfptFeature* copy) {
             copy->StoreFeatureValues();
             const modKvHem* hem = WrapperOf<modKvHem>(*copy);
             EXPECT_EQ(copy->FindParam(714)->state, fptStateSkip);
             EXPECT_EQ(hem->hemType.value, 0);
             // The length passes under type 0 and becomes 6 mm instead of 4 mm. The gap in row 714
             // is held back.
             EXPECT_DOUBLE_EQ(hem->length.value, 0.006);
         }},
        // Jog end conditions 1, 3 and 4.
        {L"Jog1", L"Jog1b",
         [](modfptFeature* copy) {
             copy->StoreFeatureValues();
             const modKvJog* jog = WrapperOf<modKvJog>(*copy);
             EXPECT_DOUBLE_EQ(jog->offsetDistance.value, 0.004);
             // Under end condition 1 the distance, the reversed direction and the dimension
             // position pass, but the reversed offset does not, although it is true in the source.
             EXPECT_FALSE(jog->reverseOffset.value);
             EXPECT_TRUE(jog->reverseDirection.value);
             EXPECT_EQ(jog->dimensionPosition.value, 2);
         }},
        {L"Jog3", L"Jog1b",
         [](modfptFeature* copy) {
             copy->StoreFeatureValues();
             const modKvJog* jog = WrapperOf<modKvJog>(*copy);
             // End condition 3 is not handed on, and nothing that hangs on it passes either, so
             // the target keeps its 7 mm and both of its other settings.
             EXPECT_EQ(jog->offsetEndCondition.value, 1);
             EXPECT_DOUBLE_EQ(jog->offsetDistance.value, 0.007);
             EXPECT_FALSE(jog->reverseDirection.value);
             EXPECT_EQ(jog->dimensionPosition.value, 1);
         }},
        {L"Jog4", L"Jog4b",
         [](modfptFeature* copy) {
             copy->StoreFeatureValues();
             const modKvJog* jog = WrapperOf<modKvJog>(*copy);
             EXPECT_DOUBLE_EQ(jog->offsetDistance.value, 0.003);
             // Under end condition 4 it is the other way round from 1: the reversed offset passes,
             // and the reversed direction and the dimension position stay with the target.
             EXPECT_TRUE(jog->reverseOffset.value);
             EXPECT_FALSE(jog->reverseDirection.value);
             EXPECT_EQ(jog->dimensionPosition.value, 1);
         }},
        // Miter offsets at or below 1e-9: the relief group stays with the target.
        {L"MiterFlat", L"MiterOffset",
         [](modfptFeature* copy) {
             copy->StoreFeatureValues();
             const modKvMiterFlange* miter = WrapperOf<modKvMiterFlange>(*copy);
             for (int id : {809, 810, 811, 812, 813, 814})
                 EXPECT_EQ(copy->FindParam(id)->state, fptStateSkip) << id;
             // The offset itself does pass and turns the target's 2 mm into 0. Only the relief
             // rows are held back, so the ratio switch remains off as in the target.
             EXPECT_DOUBLE_EQ(miter->startOffset.value, 0.0);
             EXPECT_FALSE(miter->reliefRatioOn.value);
         }},
        {L"MiterOffset2", L"MiterOffset",
         [](modfptFeature* copy) {
             copy->StoreFeatureValues();
             const modKvMiterFlange* miter = WrapperOf<modKvMiterFlange>(*copy);
             EXPECT_TRUE(miter->reliefRatioOn.value);
             EXPECT_DOUBLE_EQ(miter->reliefRatio.value, 0.2);
         }},
        // Flat pattern: without corner relief in the source nothing under it passes.
        {L"FlatPlain", L"FlatType1",
         [](modfptFeature* copy) {
             copy->StoreFeatureValues();
             const modKvFlatPattern* flat = WrapperOf<modKvFlatPattern>(*copy);
             // The relief switch is painted and turns off, while the treatment, type and ratio
             // under it keep the target's values. They are stored but no longer passed on by this
             // source.
             EXPECT_FALSE(flat->cornerRelief.value);
             EXPECT_TRUE(flat->cornerTreatment.value);
             EXPECT_EQ(flat->cornerType.value, 1);
             EXPECT_TRUE(flat->ratioInUse.value);
             EXPECT_DOUBLE_EQ(flat->reliefRatio.value, 0.3);
         }},
        {L"FlatType0", L"FlatType1b",
         [](modfptFeature* copy) {
             copy->StoreFeatureValues();
             const modKvFlatPattern* flat = WrapperOf<modKvFlatPattern>(*copy);
             EXPECT_EQ(copy->FindParam(661)->state, fptStateSet);
             EXPECT_EQ(copy->FindParam(662)->state, fptStateSkip);
             EXPECT_EQ(flat->cornerType.value, 0);
             EXPECT_TRUE(flat->ratioInUse.value);
             // Both flat patterns have corner relief, so the type 0 and the ratio of 0.5 pass, and
             // the ratio comes into use. Row 662, held back here, is not part of what a source of
             // type 0 hands over.
             EXPECT_DOUBLE_EQ(flat->reliefRatio.value, 0.5);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.source) + L" onto " + c.target);
        // No case commits, so the document stays as built and a feature may take part in several
        // cases, as Jog1b and MiterOffset do.
        CrossPaint paint(document.Get(), c.source, document.Get(), c.target);
        // The test stops here if there is no copy, because the check functions use the pointer
        // without asking.
        ASSERT_TRUE(paint.Copy());
        c.check(paint.Copy());
    }
    // Rows shown only for the values they belong to.
    EXPECT_EQ(PainterOf<modKvfptJog>(document.Get(), L"Jog3")->FindParam(734)->enabled, 0);
    EXPECT_EQ(PainterOf<modKvfptJog>(document.Get(), L"Jog3")->FindParam(736)->enabled, 0);
    EXPECT_EQ(PainterOf<modKvfptJog>(document.Get(), L"Jog4")->FindParam(735)->enabled, 1);
}

// An edge flange may have no bend allowance record at all. Painting must then leave the rows of
// the record without a value, still take over the other rows, and must not create a record when
// the values are stored.
TEST(FeatureBrushAdapters, AFeatureWithoutAnAllowanceRecordPaintsTheRestAndWritesNoRecord) {
    kv::ComPtr<IModelDoc2> document = SheetMetalRules();
    BuildPaintableIdTable();
    dnfptKvSet set(nullptr);
    // The set's lists are filled by hand, so release hands the source painter over to the set. It
    // is a finished painter with loaded rows, unlike the two made below.
    set.source = PainterOf<modKvfptEdgeFlange>(document.Get(), L"EdgeKind2").release();
    // PainterOf is not used for these two, because it would build and load the rows while the
    // allowance record still exists. The record has to be gone before the rows are made.
    auto target =
        std::make_unique<modKvfptEdgeFlange>(FeatureNamed(document.Get(), L"EdgeEnd1").Get(), document.Get());
    auto made =
        std::make_unique<modKvfptEdgeFlange>(FeatureNamed(document.Get(), L"EdgeEnd1").Get(), document.Get());
    for (modfptFeature* painter :
         {static_cast<modfptFeature*>(target.get()), static_cast<modfptFeature*>(made.get())}) {
        modKvEdgeFlange* flange = WrapperOf<modKvEdgeFlange>(*painter);
        // The pointer is cleared right after the delete so that neither the rules nor the
        // wrapper's own end can meet the freed record. Target and copy must both lose it, as the
        // rules look at both painters.
        delete flange->bendAllowance.value;
        flange->bendAllowance.value = nullptr;
    }
    // The plain pointer is taken before the move, since made is empty afterwards. The set owns the
    // painter from then on, so the pointer is good only while the set lives.
    modKvfptEdgeFlange* const copy = made.get();
    // Target and copy must have the same index in the two lists, because ApplyToTarget(0) uses
    // that index to pair them.
    set.targets.AddIfNotNull(std::move(target));
    set.targetCopies.AddIfNotNull(std::move(made));
    ASSERT_TRUE(set.ApplyToTarget(0));
    for (int id : {787, 788, 789, 790})
        EXPECT_FALSE(copy->FindParam(id)->HasValue()) << id;
    EXPECT_EQ(copy->FindParam(786)->GetIntegral(), 2) << "the kind row still takes the source's kind";
    EXPECT_DOUBLE_EQ(*copy->FindParam(763)->GetDouble(), *set.source->FindParam(763)->GetDouble());
    copy->StoreFeatureValues();
    EXPECT_EQ(WrapperOf<modKvEdgeFlange>(*copy)->bendAllowance.value, nullptr);
    EXPECT_TRUE(copy->CommitDefinition());
}

// The depths and directions of a base flange pass only if row 685 agrees in both features. Open4
// onto Open3 writes 40 mm, while the flange without a sketch leaves the 30 mm of the target alone.
TEST(FeatureBrushAdapters, BaseFlangeDirectionsPassOnlyBetweenEqualSketchCounts) {
    PartBuilder part;
    // Assigning the values replaces the whole map that SketchFeature returned, so the three
    // entries listed are the only values the feature keeps. The sketch itself is not part of this
    // map.
    const auto flange = [&](const wchar_t* name, double depth) {
        part.SketchFeature(L"SMBaseFlange", name, Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.06, 0.02))
            .values = {{L"EndCondition[0]", LONG{1}}, {L"Depth[0]", depth}, {L"Thickness", 0.002}};
    };
    flange(L"Open4", 0.04);
    flange(L"Open3", 0.03);
    part.StoredFeature(L"SMBaseFlange", L"Unsketched", {{L"Thickness", 0.001}});
    kv::ComPtr<IModelDoc2> document = OpenTestPart(part.Document(), L"Flanges");
    auto open = PainterOf<modKvfptBaseFlange>(document.Get(), L"Open3");
    // The second pair below proves something only if the sketched flange has a number above 0
    // here. A 0 would make it equal to the flange without a sketch, so the test stops at once.
    ASSERT_GT(open->FindParam(685)->GetIntegral(), 0);
    EXPECT_EQ(PainterOf<modKvfptBaseFlange>(document.Get(), L"Unsketched")->FindParam(687), nullptr);

    CrossPaint same(document.Get(), L"Open4", document.Get(), L"Open3");
    same.Copy()->StoreFeatureValues();
    EXPECT_DOUBLE_EQ(WrapperOf<modKvBaseFlange>(*same.Copy())->depth1.value, 0.04);
    EXPECT_EQ(same.Target()->FindParam(693)->enabled, 1);

    CrossPaint different(document.Get(), L"Unsketched", document.Get(), L"Open3");
    for (int id : {685, 687, 689, 691, 693, 695, 697}) {
        EXPECT_EQ(different.Copy()->FindParam(id)->state, fptStateSkip) << id;
        EXPECT_EQ(different.Copy()->FindParam(id)->checked, 0) << id;
    }
    different.Copy()->StoreFeatureValues();
    EXPECT_DOUBLE_EQ(WrapperOf<modKvBaseFlange>(*different.Copy())->depth1.value, 0.03);
}

// Three sheet-metal features of one example are painted onto the features of the same name in
// another. The result is read twice, from the open document and from a part loaded from the saved
// file, to show that the painted definitions are written to disk.
TEST(FeatureBrushAdapters, TheV2SheetMetalFeaturesPaintedOntoTheFirstReadBackAfterSaveAndReopen) {
    kv::ComPtr<IModelDoc2> v2 = OpenTestPart(SheetMetalV2Example(), L"sheetmetal-v2");
    kv::ComPtr<IModelDoc2> v1 = OpenTestPart(SheetMetalExample(), L"sheetmetal");
    // The volume is taken before painting. These paints change definitions but do not rebuild the
    // bodies, so it must be the same afterwards and after loading, which allows the very small
    // tolerance.
    const double volume = SolidVolume(v1.Get());
    ASSERT_GT(volume, 0.0);
    for (const wchar_t* name : {L"Edge-Flange1", L"Hem1", L"Flat-Pattern1"}) {
        CrossPaint paint(v2.Get(), name, v1.Get(), name);
        paint.set.Paint(0);
        EXPECT_EQ(paint.set.GetTargetCount(), 0)
            << CString(name).GetString() << ": the host took the definition";
    }
    EXPECT_NEAR(SolidVolume(v1.Get()), volume, 1e-15) << "the stored bodies stay";

    // The same checks run before saving and after loading, so a failure in the second run alone
    // points at writing or reading the file. An ASSERT in here leaves only the lambda and not the
    // whole test.
    const auto readBack = [](IModelDoc2* part) {
        auto edge = PainterOf<modKvfptEdgeFlange>(part, L"Edge-Flange1");
        const modKvEdgeFlange* flange = WrapperOf<modKvEdgeFlange>(*edge);
        EXPECT_DOUBLE_EQ(flange->firstDistance.value, 0.025);
        ASSERT_TRUE(flange->bendAllowance.value);
        EXPECT_DOUBLE_EQ(flange->bendAllowance.value->kFactor.value, 0.4);
        // The unnamed painter lives until the comparison is finished, which is long enough for one
        // value. A wrapper that is used over several statements needs a named painter.
        EXPECT_EQ(WrapperOf<modKvHem>(*PainterOf<modKvfptHem>(part, L"Hem1"))->hemType.value, 1);
        // The wrapper lives as long as its painter.
        const auto flatPainter = PainterOf<modKvfptFlatPattern>(part, L"Flat-Pattern1");
        const modKvFlatPattern* flat = WrapperOf<modKvFlatPattern>(*flatPainter);
        EXPECT_TRUE(flat->optionA.value && flat->optionB.value && flat->optionC.value);
    };
    readBack(v1.Get());

    const std::filesystem::path saved =
        std::filesystem::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") /
        "painted-sheetmetal.kvlprt";
    // A file left by a broken run would otherwise still be there and could be read in place of the
    // new one. Removing a path that does not exist is not an error.
    std::filesystem::remove(saved);
    LONG errors = 0, warnings = 0;
    VARIANT_BOOL done = 0;
    ASSERT_EQ(v1->SaveAs(kv::testing::Text(saved.wstring()), 0, 1, &errors, &warnings, &done), S_OK);
    DocumentData data;
    // The file is read into new data and opened as another part, so what readBack sees comes from
    // the disk and not from the document that is still open.
    ASSERT_TRUE(ReadDocumentFile(saved.wstring(), DocumentKind::Part, &data, nullptr));
    kv::ComPtr<IModelDoc2> reopened = OpenTestPart(std::move(data), L"reopened");
    readBack(reopened.Get());
    EXPECT_NEAR(SolidVolume(reopened.Get()), volume, 1e-15);
    std::filesystem::remove(saved);
}

// The test also succeeds for a painter of a derived class, so a plain sweep or loft has to be
// checked against the thin class as well. As a template function it can stand directly in the
// table, where an expected function is stored as a pointer.
template <class P> bool Is(const modfptFeature* painter) {
    return dynamic_cast<const P*>(painter) != nullptr;
}

// The factory chooses by the feature's type name and, for sweeps and lofts, by whether it is thin.
// Thinness may come from the name, as in SweepThin, or from the IsThin value, as in SweepCut. A
// mirror pattern gets a painter that offers its appearance only.
TEST(FeatureBrushAdapters, TheFactoryGivesEachTypeItsPainterAndThinSweepsAndLoftsTheirOwn) {
    const struct {
        const wchar_t* type;
        std::map<std::wstring, FeatureValue> values;
        bool (*expected)(const modfptFeature*);
    } cases[] = {
        {L"CirPattern", {}, Is<modKvfptCircularPattern>},
        {L"LPattern", {}, Is<modKvfptLinearPattern>},
        {L"CurvePattern", {}, Is<modKvfptCurveDrivenPattern>},
        {L"Shell", {}, Is<modKvfptShell>},
        {L"Scale", {}, Is<modKvfptScale>},
        {L"Sweep",
         {},
         [](const modfptFeature* p) { return Is<modKvfptSweep>(p) && !Is<modKvfptThinSweep>(p); }},
        {L"SweepCut", {{L"IsThin", true}}, Is<modKvfptThinSweep>},
        {L"SweepThin", {}, Is<modKvfptThinSweep>},
        {L"Blend",
         {},
         [](const modfptFeature* p) { return Is<modKvfptLoft>(p) && !Is<modKvfptThinLoft>(p); }},
        {L"BlendCut", {{L"IsThin", true}}, Is<modKvfptThinLoft>},
        {L"BlendCutThin", {}, Is<modKvfptThinLoft>},
        {L"Rip", {}, Is<modKvfptRip>},
        {L"SheetMetal", {}, Is<modKvfptSheetMetal>},
        {L"SMBaseFlange", {}, Is<modKvfptBaseFlange>},
        {L"SMMiteredFlange", {}, Is<modKvfptMiterFlange>},
        {L"Jog", {}, Is<modKvfptJog>},
        {L"Hem", {}, Is<modKvfptHem>},
        {L"EdgeFlange", {}, Is<modKvfptEdgeFlange>},
        {L"SM3dBend", {}, Is<modKvfptSketchedBend>},
        {L"CornerFeat", {}, Is<modKvfptClosedCorner>},
        {L"BreakCornerFeat", {}, Is<modKvfptBreakCorner>},
        {L"LoftedBend", {}, Is<modKvfptLoftedbend>},
        {L"FlatPattern", {}, Is<modKvfptFlatPattern>},
        {L"MirrorPattern",
         {},
         [](const modfptFeature* p) { return Is<modKvfptNoParam>(p) && p->appearanceOnly == 1; }},
    };
    PartBuilder part = Block();
    int n = 0;
    for (const auto& c : cases)
        part.StoredFeature(c.type, L"F" + std::to_wstring(n++), c.values);
    kv::ComPtr<IModelDoc2> document = OpenTestPart(part.Document(), L"Kinds");
    dnfptKvSet set(nullptr);
    n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.type).GetString());
        // The factory hands the painter back through the last argument and the caller has to
        // delete it. It goes into a unique_ptr before the first ASSERT, so it is freed even when
        // the test ends early.
        modfptFeature* painter = nullptr;
        EXPECT_TRUE(
            set.CreatePainter(FeatureNamed(document.Get(), (L"F" + std::to_wstring(n++)).c_str()).Get(),
                              document.Get(), &painter));
        std::unique_ptr<modfptFeature> owned(painter);
        ASSERT_TRUE(painter);
        EXPECT_TRUE(c.expected(painter));
        // The painter must already have its wrapper when the factory returns, before any rows have
        // been built or loaded.
        ASSERT_TRUE(painter->feature);
    }
}

} // namespace
