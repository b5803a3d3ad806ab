// The shipped examples: each builds to its closed-form volume in every configuration, and kelvane
// opens the written file and reports the same volume.
#include "host/api/IBody.h"
#include "host/app/Examples.h"
#include "host/app/KelvaneCommand.h"
#include "host/builder/Builder.h"
#include "host/geometry/GeometryFactory.h"
#include "host/model/Materials.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using namespace kv::host;
using kv::testing::TempFolder;

double Box(double x, double y, double z) {
    return x * y * z;
}
double Cylinder(double r, double h) {
    return M_PI * r * r * h;
}
/// What a fillet of radius r along a straight edge of length l takes off a convex edge or adds
/// in a concave corner.
double FilletCorner(double r, double l) {
    // The square r × r less its quarter disc, times the length: r = 0.004 and l = 0.04 give 0.2146
    // × 0.000016 × 0.04, about 1.37e-7 m³.
    return (1 - M_PI / 4) * r * r * l;
}

// Adds up the bodies one by one, so space shared by two bodies would count twice.
double Volume(const builder::BuildResult& result) {
    double volume = 0;
    for (const builder::BuiltBody& body : result.bodies) {
        kv::ComPtr<IBody2> object;
        // Attach takes over the reference that CreateTemporaryBody returns without adding another,
        // so the body is freed at the end of each round.
        object.Attach(CreateTemporaryBody(body.shape, nullptr, L""));
        double mass[12] = {};
        EXPECT_EQ(object->IGetMassProperties(1.0, mass), S_OK);
        // Entry 3 of the twelve values is the volume. The array starts as zeros, so a failed call
        // adds nothing and is reported by the check above.
        volume += mass[3];
    }
    return volume;
}

/// The volumes `kelvane info` prints for a file's bodies, summed.
double InfoVolume(const fs::path& file) {
    std::ostringstream out, error;
    EXPECT_EQ(RunKelvane({"info", file.string()}, out, error), exit_code::kOk) << error.str();
    // The text needs a name of its own: the regex iterators point into it, and the temporary from
    // out.str() would be gone before the loop ran.
    const std::string text = out.str();
    double volume = 0;
    // The number may carry an exponent, as in "volume 2.9e-05 m^3". Output without such a line
    // sums to 0, which then fails the caller's comparison.
    const std::regex line("volume ([0-9.eE+-]+) m\\^3");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it)
        volume += std::stod((*it)[1]);
    return volume;
}

TEST(Examples, EachBuildsToItsClosedFormVolumeAndOpensWithIt) {
    // Base plate and upright, less two holes of 4 mm radius through 6 mm, plus the fillet, which
    // fills a concave corner and so adds material: 1.92e-5 + 1.056e-5 - 6.03e-7 + 1.37e-7, about
    // 2.929e-5 m³.
    const double bracket = Box(0.08, 0.04, 0.006) + Box(0.006, 0.04, 0.044) - 2 * Cylinder(0.004, 0.006) +
                           FilletCorner(0.004, 0.04);
    // The last term is the chamfer: a triangle with legs of 2 mm along 40 mm, 8e-8 m³ taken off.
    const double bracketV2 = Box(0.1, 0.04, 0.006) + Box(0.006, 0.04, 0.048) - 3 * Cylinder(0.004, 0.006) +
                             FilletCorner(0.005, 0.04) - 0.002 * 0.002 / 2 * 0.04;
    // Volumes are in cubic metres. The housing is a block less a cavity 4 mm shorter in two
    // directions and 2 mm in the third, so walls of 2 mm on both sides of the first two and on one
    // side of the last: 2.4e-4 - 2.04288e-4 = 3.5712e-5. The plate's rounded corners are convex
    // and are therefore subtracted.
    const struct {
        const wchar_t* file;
        const wchar_t* configuration;
        double volume;
    } cases[] = {
        {L"bracket.kvlprt", L"Default", bracket},
        {L"bracket.kvlprt", L"Light", bracket - Box(0.02, 0.02, 0.006)},
        {L"bracket-v2.kvlprt", L"Default", bracketV2},
        {L"bracket-v2.kvlprt", L"Light", bracketV2 - Box(0.024, 0.024, 0.006)},
        {L"plate.kvlprt", L"Default",
         Box(0.12, 0.08, 0.01) - 4 * Cylinder(0.005, 0.01) - 4 * FilletCorner(0.008, 0.01)},
        {L"symmetric.kvlprt", L"Default", Box(0.1, 0.04, 0.01) + 2 * Cylinder(0.008, 0.02)},
        {L"housing.kvlprt", L"Default", Box(0.1, 0.06, 0.04) - Box(0.096, 0.056, 0.038)},
    };
    std::wstring message;
    // Written once before the loop, which finds the files again under the same TempFolder name; a
    // failure here ends the test, as no case could be opened.
    ASSERT_TRUE(WriteExamples(TempFolder("examples").wstring(), &message)) << kv::ToUtf8(message);
    const std::vector<Example> examples = Examples();
    for (const auto& c : cases) {
        SCOPED_TRACE(kv::ToUtf8(c.file) + " " + kv::ToUtf8(c.configuration));
        auto example = std::find_if(examples.begin(), examples.end(),
                                    [&](const Example& e) { return e.fileName == c.file; });
        ASSERT_NE(example, examples.end());
        // Builds from the features in memory, which works for any configuration, whereas the
        // written file is checked only in its active one.
        const builder::BuildResult result = builder::Regenerate(example->data.features, c.configuration, L"");
        for (const auto& [name, outcome] : result.features) {
            EXPECT_EQ(outcome.errorCode, 0) << kv::ToUtf8(name);
        }
        // The bound is 1e-12 m³, a thousandth of a cubic millimetre. The comparison with the
        // printed volume below allows 1e-9, one cubic millimetre, since that number went through
        // text.
        EXPECT_NEAR(Volume(result), c.volume, 1e-12);
        if (c.configuration == example->data.activeConfiguration) {
            EXPECT_NEAR(InfoVolume(TempFolder("examples") / c.file), c.volume, 1e-9);
        }
    }
}

// Wraps the stored shapes in a BuildResult so that they are measured in the same way as freshly
// built ones.
double StoredVolume(const std::vector<BodyData>& bodies) {
    builder::BuildResult result;
    for (const BodyData& body : bodies)
        result.bodies.push_back({body.name, body.shape, {}});
    return Volume(result);
}

// Finds the first top-level feature of the type; children are not searched. The pointer leads into
// `data`, so it must not be kept from a temporary document.
const FeatureData* FeatureOfType(const DocumentData& data, const std::wstring& type) {
    for (const FeatureData& feature : data.features)
        if (feature.typeName == type)
            return &feature;
    return nullptr;
}

// Every sheet-metal state is one solid of the sheet's material: the bent sheet of the last bent state and
// the flat pattern hold the same volume; kelvane opens the files with the flat pattern's body.
TEST(Examples, SheetMetalStatesAreOneSolidOfTheSheetsMaterial) {
    std::wstring message;
    ASSERT_TRUE(WriteExamples(TempFolder("examples").wstring(), &message)) << kv::ToUtf8(message);
    const struct {
        const char* file;
        DocumentData data;
    } cases[] = {{"sheetmetal.kvlprt", SheetMetalExample()}, {"sheetmetal-v2.kvlprt", SheetMetalV2Example()}};
    // Each case pairs a written file with the same document in memory, so what kelvane prints can
    // be held against the data it came from.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        for (const wchar_t* type : {L"SheetMetal", L"SMBaseFlange", L"EdgeFlange", L"Hem", L"Jog", L"Rip",
                                    L"CornerFeat", L"FlatPattern"})
            EXPECT_NE(FeatureOfType(c.data, type), nullptr) << kv::ToUtf8(type);
        for (const wchar_t* type : {L"EdgeFlange", L"Hem", L"Jog"}) {
            const FeatureData* feature = FeatureOfType(c.data, type);
            // Ends the test before a null pointer is used, here and where the Jog's bodies are
            // read further down.
            ASSERT_NE(feature, nullptr);
            EXPECT_TRUE(std::any_of(feature->children.begin(), feature->children.end(),
                                    [](const FeatureData& child) { return child.typeName == L"OneBend"; }));
        }
        const FeatureData* flat = FeatureOfType(c.data, L"FlatPattern");
        ASSERT_NE(flat, nullptr);
        // The five children are the bends of the flat pattern, and both versions must have the
        // same number.
        EXPECT_EQ(flat->children.size(), 5u);
        for (const FeatureData& child : flat->children)
            EXPECT_EQ(child.typeName, L"UiBend");
        for (const FeatureData& feature : c.data.features)
            if (!feature.storedBodies.empty()) {
                // More than one body would mean that a state had fallen into separate pieces.
                // Features that store no body are passed over.
                EXPECT_EQ(feature.storedBodies.size(), 1u) << kv::ToUtf8(feature.name);
            }
        const double flatVolume = StoredVolume(flat->storedBodies);
        // The Jog holds the last bent state. Bent and flat must agree within 1e-12 m³, and so must
        // the single body that Regenerate answers with.
        EXPECT_NEAR(StoredVolume(FeatureOfType(c.data, L"Jog")->storedBodies), flatVolume, 1e-12);
        const builder::BuildResult result = builder::Regenerate(c.data.features, L"Default", L"");
        ASSERT_EQ(result.bodies.size(), 1u);
        EXPECT_NEAR(Volume(result), flatVolume, 1e-12);
        EXPECT_NEAR(InfoVolume(TempFolder("examples") / c.file), flatVolume, 1e-9);
        std::ostringstream out, error;
        ASSERT_EQ(RunKelvane({"info", (TempFolder("examples") / c.file).string()}, out, error),
                  exit_code::kOk);
        // Features are indented by four spaces and their children by six. The entries that span
        // two lines also prove that the bend is listed directly under its own feature.
        for (const char* listed : {"    Sheet-Metal1 [SheetMetal]\n", "    Base-Flange1 [SMBaseFlange]\n",
                                   "    Edge-Flange1 [EdgeFlange]\n      EdgeBend1 [OneBend]\n",
                                   "    Hem1 [Hem]\n      HemBend1 [OneBend]\n", "    Rip1 [Rip]\n",
                                   "    Closed Corner1 [CornerFeat]\n",
                                   "    Flat-Pattern1 [FlatPattern]\n      UiBend1 [UiBend]\n"})
            EXPECT_NE(out.str().find(listed), std::string::npos) << listed;
    }
    // The versions differ in the bend radius, the edge flange's length, the hem type and the K-factor.
    const DocumentData first = SheetMetalExample(), second = SheetMetalV2Example();
    const std::pair<const wchar_t*, const wchar_t*> differing[] = {{L"SheetMetal", L"BendRadius"},
                                                                   {L"EdgeFlange", L"Length"},
                                                                   {L"Hem", L"HemType"},
                                                                   {L"EdgeFlange", L"BendAllowance.KFactor"}};
    // at() throws when a value is missing, so a renamed parameter fails the test instead of
    // comparing two defaults.
    for (const auto& [type, value] : differing)
        EXPECT_NE(FeatureOfType(first, type)->values.at(value), FeatureOfType(second, type)->values.at(value))
            << kv::ToUtf8(value);
}

TEST(Examples, TheBracketVersionsDifferInParametersAndFeatures) {
    const DocumentData first = BracketExample(), second = BracketV2Example();
    auto names = [](const DocumentData& data) {
        std::vector<std::wstring> result;
        for (const FeatureData& feature : data.features)
            result.push_back(feature.name);
        return result;
    };
    // Compares the names in order, so a renamed or moved feature would be enough to differ; the
    // size check then asks for exactly two more.
    EXPECT_NE(names(first), names(second));
    EXPECT_EQ(names(first).size() + 2, names(second).size()); // the axis and the chamfer
}

} // namespace

namespace {

TEST(Materials, APartKeepsItsMaterialsDensityAsTheDocumentDensity) {
    EXPECT_EQ(MaterialDensity(L"AISI 1020"), 7870.0);
    EXPECT_EQ(MaterialDensity(L"aisi 1020"), 7870.0) << "names are matched without case";
    // The whole name has to match: one that merely begins with a known name gives an empty result,
    // not the density of the shorter name.
    EXPECT_FALSE(MaterialDensity(L"AISI 10200"));
    EXPECT_FALSE(MaterialDensity(L""));

    // The bracket examples are AISI 1020; a part without a material keeps the default density.
    for (const DocumentData& bracket : {BracketExample(), BracketV2Example()}) {
        const auto material = std::find_if(bracket.properties.begin(), bracket.properties.end(),
                                           [](const CustomProperty& p) { return p.name == L"Material"; });
        ASSERT_NE(material, bracket.properties.end());
        EXPECT_EQ(material->value, L"AISI 1020");
        EXPECT_EQ(bracket.preferences.doubles.at(kPrefDensity), 7870.0);
    }
    // The housing has no density entry at all, rather than one holding the default value.
    EXPECT_EQ(HousingExample().preferences.doubles.count(kPrefDensity), 0u);

    // Another material replaces the property and the density; an unknown one only the property.
    DocumentData part = BracketExample();
    EXPECT_TRUE(SetPartMaterial(part, L"6061 Alloy"));
    EXPECT_EQ(part.preferences.doubles.at(kPrefDensity), 2700.0);
    // False speaks of the density alone: the property still takes the new name, as the last check
    // shows, while 2700 stays from the material before it.
    EXPECT_FALSE(SetPartMaterial(part, L"Unobtainium"));
    EXPECT_EQ(part.preferences.doubles.at(kPrefDensity), 2700.0);
    // Setting a material twice must overwrite the one property and not add a second of the same
    // name.
    EXPECT_EQ(std::count_if(part.properties.begin(), part.properties.end(),
                            [](const CustomProperty& p) { return p.name == L"Material"; }),
              1);
    EXPECT_EQ(part.properties[2].value, L"Unobtainium");
}

} // namespace
