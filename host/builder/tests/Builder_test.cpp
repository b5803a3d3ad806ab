// The regeneration driver: tree order, rollback, suppression, configuration values, face
// ownership, error codes and stored bodies.
#include "host/builder/BuildState.h"
#include "host/builder/PartBuilder.h"
#include "host/builder/tests/BuilderTestUtil.h"

#include <BRepPrimAPI_MakeBox.hxx>

#include <gtest/gtest.h>

namespace {

using namespace kv::host;
using namespace kv::host::builder;
using namespace kv::host::builder::test;

/// A 100 × 50 × 20 mm block with a 20 × 10 mm pocket 5 mm deep cut from its top.
PartBuilder PocketedBlock() {
    PartBuilder part;
    part.Extrude(L"Base", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.1, 0.05), 0.02);
    // The flipped sketch faces down into the block and its y runs against the base sketch's: -0.03
    // to -0.02 here lies over 0.02 to 0.03 of the block.
    part.Cut(L"Pocket", Sketch(SketchPlane::Front(0.02).Flipped()).Rectangle(0.04, -0.03, 0.06, -0.02),
             0.005);
    return part;
}

// In cubic metres: 1e-4 for the block and 1e-6 for the pocket, so the 1e-12 tolerance used below
// is a millionth of the pocket.
constexpr double kBlock = 0.1 * 0.05 * 0.02;
constexpr double kPocket = 0.02 * 0.01 * 0.005;

TEST(Regenerate, RollbackSuppressionAndConfigurationValuesChangeWhatIsBuilt) {
    PartBuilder part = PocketedBlock();
    part.Feature(L"Pocket").suppressedIn = {L"Plain"};
    // Only the base's depth changes in this configuration. The pocket's sketch stays at z = 0.02,
    // now inside the 0.03 block, and the cut still takes its full volume from there: 1.5e-4 - 1e-6
    // = 1.49e-4.
    part.Feature(L"Base").configurationValues[L"Thick"][L"Depth[0]"] = 0.03;
    const std::vector<FeatureData> features = part.Features();
    // `rollbackBefore` names the first feature left out, and empty builds the whole tree. Rolling
    // back before the base therefore leaves no body and a volume of 0.
    const struct {
        const wchar_t* configuration;
        const wchar_t* rollbackBefore;
        double volume;
        bool pocketListed;
    } cases[] = {
        {L"Default", L"", kBlock - kPocket, true},
        {L"Default", L"Pocket", kBlock, false},
        {L"Plain", L"", kBlock, false},
        {L"Thick", L"", 0.1 * 0.05 * 0.03 - 0.02 * 0.01 * 0.005, true},
        {L"Default", L"Base", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.configuration << " / " << c.rollbackBefore);
        const BuildResult result = Regenerate(features, c.configuration, c.rollbackBefore);
        EXPECT_NEAR(Volume(result), c.volume, 1e-12);
        EXPECT_EQ(result.features.count(L"Pocket"), c.pocketListed ? 1u : 0u);
        // The pocket's own sketch shares its fate: when the pocket is suppressed or rolled back,
        // neither has an entry in the results.
        EXPECT_EQ(result.features.count(L"Sketch2"), c.pocketListed ? 1u : 0u);
        // `ErrorOf` answers -100 for a feature without an entry, so the code is asked for only
        // where the pocket is listed.
        if (c.pocketListed) {
            EXPECT_EQ(ErrorOf(result, L"Pocket"), 0);
        }
    }
}

TEST(Regenerate, FacesKnowTheFeatureThatMadeThemAndThoseThatChangedThem) {
    const BuildResult result = Regenerate(PocketedBlock().Features(), L"Default", L"");
    ASSERT_EQ(result.bodies.size(), 1u);
    const BuiltBody& body = result.bodies[0];
    EXPECT_EQ(body.name, L"Base");
    // Six block faces; the pocket adds four walls and a floor.
    EXPECT_EQ(OwnedFaces(result, L"Base"), 6);
    EXPECT_EQ(OwnedFaces(result, L"Pocket"), 5);
    int changedByPocket = 0;
    for (std::size_t f = 0; f < body.faces.size(); ++f) {
        const auto& features = body.Features(f);
        ASSERT_FALSE(features.empty());
        // A face's feature list starts with its maker and ends with the last feature that changed
        // it, so a base face cut by the pocket reads Base first and Pocket last.
        EXPECT_EQ(features.front(), body.Owner(f));
        changedByPocket += body.Owner(f) == L"Base" && features.back() == L"Pocket";
    }
    EXPECT_EQ(changedByPocket, 1); // the top face the pocket opens
    EXPECT_EQ(result.features.at(L"Base").bodies, std::vector<std::size_t>{0});
    // The cut changes the base's body in place, so both features point at body 0.
    EXPECT_EQ(result.features.at(L"Pocket").bodies, std::vector<std::size_t>{0});
}

TEST(Regenerate, AFeatureThatCannotBuildAnswersWhyAndLeavesTheBodiesAsTheyWere) {
    PartBuilder part = PocketedBlock();
    // A zero depth fails the pocket alone. The features added below are each expected to answer
    // for themselves, whatever failed before them.
    part.Feature(L"Pocket").values[L"Depth[0]"] = 0.0;
    FeatureData lost;
    lost.typeName = L"Boss";
    lost.name = L"No Sketch";
    part.Add(lost);
    // Half a metre above the 20 mm block, so the cut meets no material.
    part.Cut(L"In Air", Sketch(SketchPlane::Front(0.5)).Rectangle(0, 0, 0.01, 0.01), 0.01);
    part.Extrude(L"Reaching Nothing", Sketch(SketchPlane::Front(0.5)).Rectangle(0, 0, 0.01, 0.01), 0.01)
        .values[L"EndCondition[0]"] = LONG{2};
    // Comes after all the failing features to show that the build goes on past them. The flipped
    // sketch covers y from 0 to 0.01 of the block, and the depth equals the block's height, so the
    // cut removes 0.01 × 0.01 × 0.02 = 2e-6 right through.
    part.Cut(L"Corner", Sketch(SketchPlane::Front(0.02).Flipped()).Rectangle(0, -0.01, 0.01, 0), 0.02);
    const BuildResult result = Regenerate(part.Features(), L"Default", L"");
    EXPECT_EQ(ErrorOf(result, L"Pocket"), error::kBadValue);
    EXPECT_EQ(ErrorOf(result, L"No Sketch"), error::kNoProfile);
    EXPECT_EQ(ErrorOf(result, L"In Air"), error::kNothingToAct);
    EXPECT_EQ(ErrorOf(result, L"Reaching Nothing"), error::kFailed);
    EXPECT_EQ(ErrorOf(result, L"Corner"), 0);
    // Only the corner is missing from the volume: a failed feature neither adds nor removes
    // anything.
    EXPECT_NEAR(Volume(result), kBlock - 0.01 * 0.01 * 0.02, 1e-12);
    EXPECT_EQ(OwnedFaces(result, L"Pocket"), 0);
}

TEST(Regenerate, AKindItDoesNotBuildTakesItsStoredBodiesAndMatchingFacesKeepTheirOwners) {
    PartBuilder part;
    part.Extrude(L"Base", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.1, 0.05), 0.02);
    FeatureData dome;
    dome.typeName = L"SMBaseFlange";
    dome.name = L"Stored";
    // The block with 10 mm more on top: only its top and four sides differ.
    dome.storedBodies = {
        {L"Body", std::make_shared<GeometryShape>(
                      BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), gp_Pnt(0.1, 0.05, 0.03)).Shape())}};
    part.Add(dome);
    EXPECT_TRUE(HasGeometry(part.Features()));
    const BuildResult result = Regenerate(part.Features(), L"Default", L"");
    // The stored body replaces the base's and is not added to it; the two together would measure
    // 2.5e-4 instead of 1.5e-4.
    EXPECT_NEAR(Volume(result), 0.1 * 0.05 * 0.03, 1e-12);
    // The four sides reach up to 0.03 instead of 0.02 and the top has moved, so those five go to
    // the stored feature.
    EXPECT_EQ(OwnedFaces(result, L"Base"), 1); // the bottom face did not move
    EXPECT_EQ(OwnedFaces(result, L"Stored"), 5);
}

TEST(Regenerate, OnlyBuildableOrStoredFeaturesMakeGeometry) {
    PartBuilder planesOnly;
    EXPECT_FALSE(HasGeometry(planesOnly.Features()));
    // A tree without geometry regenerates to an empty list of bodies.
    EXPECT_TRUE(Regenerate(planesOnly.Features(), L"Default", L"").bodies.empty());
    EXPECT_TRUE(HasGeometry(PocketedBlock().Features()));
}

} // namespace
