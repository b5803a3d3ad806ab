// The automatic part simplification: the reference size, the size method's groups and limits,
// the volume method, the automation object's run state and its references, and the candidate
// rows of a simplification search.
#include "host/api/IPartDoc.h"
#include "host/model/CallLog.h"
#include "tools/simplify/autosimplify/dnAutoPartSimp.h"
#include "tools/simplify/handlers/dnSimplifyCandidates.h"
#include "tools/simplify/handlers/tests/HandlerFixture.h"

#include <cmath>

namespace {

using kv::host::builder::EdgeAt;
using kv::host::builder::PartBuilder;
using kv::host::builder::Sketch;
using kv::host::builder::SketchPlane;
using kv::test::HandlerTest;

/// One reference of the caller's own on `feature`, counted: the count after adding one.
ULONG References(IFeature* feature) {
    // AddRef returns the count with this probe included, so 1 is taken off: a feature with three
    // holders gives 4 here and 3 back. The Release keeps the probe from changing what it measures.
    const ULONG count = feature->AddRef();
    feature->Release();
    return count - 1;
}

// Names come out in list order, so comparing them checks the order of the candidates as well as
// which ones were taken.
std::vector<std::wstring> Names(const dnCandidateList& candidates) {
    std::vector<std::wstring> names;
    for (int i = 0; i < candidates.GetSize(); ++i)
        names.push_back(std::wstring((*candidates.ElementAt(i))->featureName.GetString()));
    return names;
}

class PlateSimplifyTest : public HandlerTest {
protected:
    void SetUp() override {
        HandlerTest::SetUp();
        // A skip in SetUp keeps the test body from running, so a missing example shows as a
        // skipped test and the bodies can use `part` and `doc` unchecked.
        if (!OpenExample(L"plate.kvlprt"))
            GTEST_SKIP() << "plate.kvlprt was not built";
    }
};

TEST_F(PlateSimplifyTest, TheSizeMethodCountsFeaturesAgainstTheBodysReferenceSize) {
    // The direct query needs the value map, so it runs between building and clearing it. The
    // collecting calls below start with no map and must leave none, which the last line of the
    // test checks.
    ASSERT_EQ(part->BuildFeatureValueMap(), 1);
    EXPECT_NEAR(GetBodyReferenceSize(Feature(L"Corner Fillets").Get()), 0.0045194063, 1e-10);
    EXPECT_EQ(GetBodyReferenceSize(nullptr), 0.0);
    part->ClearBodyMaps();

    // Against the reference size above, a factor of 2 gives a limit of about 0.00904 and 2.3 one
    // of about 0.01039. The holes' size lies between the two, so raising the hole factor alone
    // brings in the second name.
    struct Case {
        double fillet, hole;
        std::vector<std::wstring> names;
    } cases[] = {{2, 2, {L"Corner Fillets"}}, {2, 2.3, {L"Corner Fillets", L"Corner Holes"}}, {0, 0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fillet) + " " + std::to_string(c.hole));
        dnHostFeatureList features;
        dnCandidateList candidates;
        // Starts at a value no success reports, so a call that never writes the code fails the
        // check for 0.
        int error = -1;
        EXPECT_EQ(CollectSimplifiableFeatures(c.fillet, 0, c.hole, 0, 0, &error, features, candidates),
                  static_cast<int>(c.names.size()));
        EXPECT_EQ(error, 0);
        EXPECT_EQ(Names(candidates), c.names);
        // The loop indexes both lists by the same i, so a difference in length has to stop the
        // test here. Entry i of `features` must be the host feature behind candidate i.
        ASSERT_EQ(features.GetSize(), candidates.GetSize());
        for (int i = 0; i < features.GetSize(); ++i)
            EXPECT_EQ(*features.ElementAt(i), (*candidates.ElementAt(i))->record->hostFeature);
        ReleaseFeatureList(features);
        ClearCandidateList(candidates);
    }
    EXPECT_EQ(part->GetFeatureValueMap(), nullptr);
}

TEST_F(PlateSimplifyTest, TheAutomationObjectCountsFetchesAndReleasesEachReferenceOnce) {
    dnAutoPartSimpInterface* simp = dnAutoPartSimpInterface::Acquire();
    // A second Acquire hands out the same object with one more reference. The Release below pays
    // that one back, leaving the reference that the last Release of the test gives up.
    EXPECT_EQ(dnAutoPartSimpInterface::Acquire(), simp);
    simp->Release();

    long error = -1;
    EXPECT_EQ(simp->GetSimplifiedFeaturesCount(2, 0, 2, 0, false, &error), 1);
    EXPECT_EQ(simp->GetSimplifiedFeaturesCount(2, 0, 2.3, 0, false, &error), 2);
    EXPECT_EQ(error, 0);
    // Factors that select nothing are refused.
    EXPECT_EQ(simp->GetSimplifiedFeaturesCount(0, 0, 0, 0, false, &error), -1);
    EXPECT_EQ(error, kAutoSimpBadFactors);
    VARIANT none = simp->GetSimplifiedFeatures(0, 0, 0, 0, false, &error);
    EXPECT_EQ(V_VT(&none), VT_EMPTY);
    VARIANT some = simp->GetSimplifiedFeatures(2, 0, 2, 0, false, &error);
    ASSERT_EQ(V_VT(&some), VT_ARRAY | VT_DISPATCH);
    EXPECT_EQ(kv::com::SafeArrayCount(V_ARRAY(&some)), 1u);
    // Clearing the variant destroys the array and releases the dispatch pointers in it.
    VariantClear(&some);

    long status = 0, count = 4;
    IDispatch* slots[4] = {};
    // The counting and array calls above leave nothing to fetch: until FindSimplifiedFeatures has
    // run, the answer is S_FALSE with status 1.
    EXPECT_EQ(simp->FetchSimplifiedFeatures(&status, &count, slots), S_FALSE);
    EXPECT_EQ(status, 1);

    kv::ComPtr<IFeature> fillet = Feature(L"Corner Fillets");
    kv::ComPtr<IFeature> holes = Feature(L"Corner Holes");
    // Taken before the find, with the two local pointers already counted, so the differences below
    // show just what the run and the fetch add.
    const ULONG filletBase = References(fillet.Get()), holesBase = References(holes.Get());
    long found = 0;
    EXPECT_EQ(simp->FindSimplifiedFeatures(2, 0, 2.3, 0, VARIANT_FALSE, &error, &found), S_OK);
    // The second find must replace the first result. If both kept their references, the fillet
    // would stand at its base + 3 after the fetch and not at + 2.
    EXPECT_EQ(simp->FindSimplifiedFeatures(2, 0, 2.3, 0, VARIANT_FALSE, &error, &found), S_OK);
    EXPECT_EQ(found, 2);
    // One slot for two found features: the fetch delivers none rather than a part of them, and
    // reports status 2 with a count of 0.
    count = 1;
    EXPECT_EQ(simp->FetchSimplifiedFeatures(&status, &count, slots), S_FALSE);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(count, 0);
    // The count goes in as the number of slots and comes out as the number filled. The refused
    // call left 0 in it, so the room has to be stated again.
    count = 4;
    EXPECT_EQ(simp->FetchSimplifiedFeatures(&status, &count, slots), S_OK);
    EXPECT_EQ(status, -1);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(slots[0], static_cast<IDispatch*>(fillet.Get()));
    EXPECT_EQ(slots[1], static_cast<IDispatch*>(holes.Get()));
    // The run holds one reference, the caller one of its own.
    EXPECT_EQ(References(fillet.Get()), filletBase + 2);
    slots[0]->Release();
    slots[1]->Release();
    // The last reference on the run goes here; with it go the references it held on the found
    // features, and both counts return to their bases.
    simp->Release();
    EXPECT_EQ(dnAutoPartSimpInterface::Current(), nullptr);
    EXPECT_EQ(References(fillet.Get()), filletBase);
    EXPECT_EQ(References(holes.Get()), holesBase);
}

TEST_F(PlateSimplifyTest, TheVolumeMethodTakesTheFilletAtOnePercentAndAStopEndsAtTheTreesEnd) {
    dnCandidateList candidates;
    int error = -1;
    EXPECT_EQ(CollectLowVolumeFeatures(0.01, true, CString(), candidates, &error, nullptr), 1);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(Names(candidates), std::vector<std::wstring>{L"Corner Fillets"});
    ASSERT_EQ(candidates.GetSize(), 1);
    EXPECT_NEAR((*candidates.ElementAt(0))->measure, 5.4938070e-7, 1e-13);
    // The list goes in again without being cleared. The checks below expect just the latest call's
    // candidates, so each call has to drop what the one before it left.
    EXPECT_EQ(CollectLowVolumeFeatures(0.0, true, CString(), candidates, &error, nullptr), 0);
    // The holes alone, by their group.
    EXPECT_EQ(
        CollectLowVolumeFeatures(0.05, false, CString(L"SketchHole,HoleWzd,"), candidates, &error, nullptr),
        1);
    EXPECT_EQ(Names(candidates), std::vector<std::wstring>{L"Corner Holes"});

    // With the stop already requested, the walk answers -1, empties the list that still held the
    // holes, and must not leave the part rolled back.
    dnfrsRun().stopRequested = true;
    EXPECT_EQ(CollectLowVolumeFeatures(0.01, true, CString(), candidates, &error, nullptr), -1);
    EXPECT_EQ(candidates.GetSize(), 0);
    LONG rolledBack = -1;
    kv::ComPtr<IPartDoc> asPart;
    doc.As(asPart);
    asPart->GetRollbackState(&rolledBack);
    EXPECT_EQ(rolledBack, 0);
    ClearCandidateList(candidates);
}

// Each state of the walk costs the host a regeneration and a mass-property evaluation: a feature
// that directly follows the previous examined one starts from the volume measured after it.
TEST_F(HandlerTest, TheVolumeWalkMeasuresAFeatureOnceWhenItFollowsThePreviousOne) {
    PartBuilder builder;
    builder.Extrude(L"Block", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.1, 0.05), 0.02);
    builder.Fillet(L"Round", {EdgeAt(0, 0, 0.01)}, 0.002);
    // The plane stands between the fillet and the hole, so the hole does not directly follow an
    // examined feature and needs its own measurement before it.
    builder.RefPlane(L"Plane", SketchPlane::Front(0.03));
    builder.Hole(L"Drill", SketchPlane::Front(0.02), 0.025, 0.025, 0.006, 0.01);
    OpenBuilt(builder.Document());
    kv::host::CallLog& log = kv::host::CallLog::Instance();
    // Cleared after the part is opened and switched off right after the walk, so the log holds the
    // walk's own host calls and no others.
    log.Clear();
    log.SetEnabled(true);
    dnCandidateList candidates;
    int error = -1;
    // The block's volume is 0.1 x 0.05 x 0.02 = 1e-4, so one percent is about 1e-6. The drill
    // takes about 2.8e-7 and the round far less, so both qualify.
    const int found = CollectLowVolumeFeatures(0.01, true, CString(), candidates, &error, nullptr);
    log.SetEnabled(false);
    EXPECT_EQ(found, 2);
    EXPECT_EQ(Names(candidates), (std::vector<std::wstring>{L"Round", L"Drill"}));
    // Three features measured before and after would need six states. The state after Block also
    // serves as the one before Round, which leaves five; with the whole part's volume that makes
    // six evaluations.
    std::vector<std::string> moves;
    for (const kv::host::CallRecord& record : log.Find("EditRollback"))
        moves.push_back(record.args);
    // Before the first and after it; the fillet only after; past the plane, before the hole again;
    // then back to the end of the tree.
    EXPECT_EQ(moves, (std::vector<std::string>{"3, \"Block\"", "4, \"Block\"", "4, \"Round\"", "3, \"Drill\"",
                                               "4, \"Drill\"", "1, \"Drill\""}));
    // The whole part's volume, then one per move but the last.
    EXPECT_EQ(log.Find("GetMassProperties").size(), 6u);
    // The log is one shared instance, so records left in it would still be there for later tests.
    log.Clear();
    ClearCandidateList(candidates);
}

TEST_F(PlateSimplifyTest, ASimplifySearchListsTheCandidatesAsRows) {
    dnfrsRun().hasPage = true;
    dnfrsRun().typeChecks[0] = true;
    dnfrsRun().sizeValue = 0.2; // factors of 2
    dnFeatureList* handler = part->GetCurrentHandler();
    handler->RunAutoSimplify(0, 0, kSimplifyBySize);
    EXPECT_EQ(RowTexts(), std::vector<std::wstring>{L"Corner Fillets"});
    ASSERT_EQ(handler->Found().GetSize(), 1);
    EXPECT_EQ((*handler->Found().ElementAt(0))->configurationName, CString(L"Default"));
    // Both searches expect the same single row. Without emptying the lists and the tree, the first
    // search's row could pass for the second's or be counted beside it.
    handler->ClearFound();
    handler->ClearCandidates();
    tree.DeleteAllItems();
    dnfrsRun().sizeValue = 0.01;
    handler->RunAutoSimplify(0, 0, kSimplifyByVolume);
    EXPECT_EQ(RowTexts(), std::vector<std::wstring>{L"Corner Fillets"});
}

TEST_F(HandlerTest, TheRunFailsWithoutAPartOrASolidBody) {
    dnHostFeatureList features;
    dnCandidateList candidates;
    int error = 0;
    EXPECT_EQ(CollectSimplifiableFeatures(2, 0, 2, 0, 0, &error, features, candidates), -1);
    EXPECT_EQ(error, 25);
    EXPECT_EQ(CollectLowVolumeFeatures(0.01, true, CString(), candidates, &error, nullptr), -1);
    EXPECT_EQ(error, 25);
    OpenPart();
    // CollectSimplifiableFeatures takes no part argument, so the part has to reach it through the
    // run state. With it set, the same calls get past error 25 and stop at 19 for want of a solid
    // body.
    part = new dnfrsPartDoc(doc.Get());
    part->AttachToApp(app);
    dnfrsRun().partDoc = part;
    EXPECT_EQ(CollectSimplifiableFeatures(2, 0, 2, 0, 0, &error, features, candidates), -1);
    EXPECT_EQ(error, 19);
    EXPECT_EQ(CollectLowVolumeFeatures(0.01, true, CString(), candidates, &error, nullptr), -1);
    EXPECT_EQ(error, 19);
}

TEST_F(HandlerTest, SizeLimitsAreInclusiveAndAMissingMeasureNeverQualifies) {
    PartBuilder builder;
    builder.Extrude(L"Block", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.1, 0.05), 0.02);
    builder.Hole(L"Drill", SketchPlane::Front(0.02), 0.025, 0.025, 0.006, 0.01);
    kv::host::FeatureData& both =
        builder.Extrude(L"Both Ways", Sketch(SketchPlane::Front()).Rectangle(0.06, 0.01, 0.09, 0.04), 0.002);
    // The second direction adds its own depth: 0.002 + 0.003 gives the 0.005 expected as the
    // measure at the end.
    both.values[L"BothDirections"] = true;
    both.values[L"Depth[1]"] = 0.003;
    builder.WizardHole(L"No Diameter", SketchPlane::Front(0.02), {{0.075, 0.025}}, 60, {{L"Diameter", 0.004}},
                       false);
    OpenBuilt(builder.Document());
    // The filters are called directly here, so the test itself builds the maps they read and
    // clears them at the end.
    ASSERT_EQ(part->BuildFeatureValueMap(), 1);
    const double size = GetBodyReferenceSize(Feature(L"Drill").Get());
    // The factors below divide by this size.
    ASSERT_GT(size, 0.0);
    // The limit is factor times size. 0.006 / size puts it exactly on the drill's 0.006, which
    // still counts; the next case puts it at 0.005999, and the drill drops out.
    struct Case {
        const char* what;
        double factor;
        int (*filter)(double, DNFpArray<modFeature*>&, dnCandidateList&, dnfrsPartDoc*);
        std::vector<std::wstring> names;
        double measure;
    } cases[] = {
        {"hole at its limit", 0.006 / size, FilterSmallHoles, {L"Drill"}, 0.006},
        {"hole 1e-6 above", (0.006 - 1e-6) / size, FilterSmallHoles, {}, 0},
        {"no main diameter", 1000, FilterSmallWzdHoles, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DNFpArray<modFeature*> work;
        dnCandidateList candidates;
        // The filters return 0 whether or not they select something; the selection shows in the
        // list alone.
        EXPECT_EQ(c.filter(c.factor, work, candidates, nullptr), 0);
        EXPECT_EQ(Names(candidates), c.names);
        if (!c.names.empty()) {
            EXPECT_NEAR((*candidates.ElementAt(0))->measure, c.measure, 1e-12);
        }
        ClearCandidateList(candidates);
    }
    DNFpArray<modFeature*> work;
    dnCandidateList candidates;
    FilterSmallExtrusions(1000, 0, work, candidates, nullptr);
    // Such a large factor can let other extrusions in as well, so the feature is looked up by
    // name. The flag keeps the test from passing when the loop never meets it.
    bool seen = false;
    for (int i = 0; i < candidates.GetSize(); ++i)
        if ((*candidates.ElementAt(i))->featureName == L"Both Ways") {
            seen = true;
            EXPECT_NEAR((*candidates.ElementAt(i))->measure, 0.005, 1e-12);
        }
    EXPECT_TRUE(seen);
    ClearCandidateList(candidates);
    part->ClearBodyMaps();
}

} // namespace
