// The bend model on builder-made sheet metal: which sub-features are bends, the bend order from
// the fixed face's walk, and which bodies and features of a part count.
#include "tools/bendorder/dnBendSeqFeatures.h"

#include "framework/controls/tests/TestPart.h"
#include "host/api/IPartDoc.h"
#include "host/builder/PartBuilder.h"
#include "host/files/DocumentFile.h"
#include "host/model/Application.h"
#include "platform/testing/TestText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

using kv::host::DocumentData;
using kv::host::FeatureData;
using namespace kv::host::builder;

/// A channel with a return lip: three bends of 90° in the front plane, 40 mm deep.
SheetMetalBody Channel() {
    SheetMetalBody body;
    // Coordinates are metres along the profile. Five points make four legs of 30, 100, 30 and 15
    // mm, and the three inner points, (0, 0), (0.1, 0) and (0.1, 0.03), are where the bends sit.
    body.corners = {{0, 0.03}, {0, 0}, {0.1, 0}, {0.1, 0.03}, {0.085, 0.03}};
    return body;
}

// Returns a reference, so a write through it changes the part's own feature. Edits must come
// before Document() is called on the builder.
FeatureData& Named(PartBuilder& part, const std::wstring& name) {
    return part.Feature(name);
}

// Gives each test its own host application and an emptied folder named after the test, so
// documents from one test can't reach another.
class BendModelTest : public testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") /
                  ("bendmodel-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // An earlier run may have left files under the same name; they go before the folder is
        // made again.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        host_.Attach(new kv::host::Application);
    }
    void TearDown() override {
        // The host has to be told to exit while host_ still points to it, so the pointer is
        // cleared second.
        host_->ExitApp();
        host_ = nullptr;
    }

    kv::ComPtr<IModelDoc2> Open(const DocumentData& data, const std::string& name) {
        return OpenDocumentData(host_.Get(), folder_ / name, data);
    }

    // Keeps the order of body.bends, so comparing the result checks the sequence as well as which
    // bends were taken.
    static std::vector<std::wstring> BendNames(const dnBendSeqBodyInfo& body) {
        std::vector<std::wstring> names;
        for (const CDNBendFeature& bend : body.bends)
            names.push_back(std::wstring(bend.GetName().GetString()));
        return names;
    }

    std::filesystem::path folder_;
    kv::ComPtr<kv::host::Application> host_;
};

// Each case builds one sheet metal body and compares its bend names in order. A walk that reaches
// every bend gives Bend3, Bend2, Bend1; one that misses any of them leaves the whole list in
// feature order, not a partly walked one.
TEST_F(BendModelTest, BendsComeInTheOrderTheWalkFromTheFixedFaceGives) {
    struct Case {
        const char* what;
        std::function<void(PartBuilder&)> build;
        std::vector<std::wstring> bends;
    } cases[] = {
        {"the walk reaches every bend: reversed",
         [](PartBuilder& part) { part.SheetMetal(Channel()); },
         {L"Bend3", L"Bend2", L"Bend1"}},
        {"flattened and processed bends walk alike",
         [](PartBuilder& part) {
             SheetMetalBody body = Channel();
             body.processBends = true;
             part.SheetMetal(body);
         },
         {L"Bend3", L"Bend2", L"Bend1"}},
        {"two bends meeting without a flat between: the walk misses the last, feature order stays",
         [](PartBuilder& part) {
             // Each 90° bend uses up 3 mm of the leg beside it. The usual 30 mm leg keeps 24 mm of
             // flat between the second and third bend; the 6 mm leg below keeps 0, so there is no
             // flat face to cross.
             SheetMetalBody body = Channel();
             // 2 × (bend radius + half the thickness): the second and third bend touch.
             body.corners = {{0, 0.03}, {0, 0}, {0.1, 0}, {0.1, 0.006}, {0.085, 0.006}};
             part.SheetMetal(body);
         },
         {L"Bend1", L"Bend2", L"Bend3"}},
        {"a fixed edge starts at the larger of its faces",
         [](PartBuilder& part) {
             const SheetMetalNames names = part.SheetMetal(Channel());
             // The edge where the first flange's outer face meets its end face.
             Named(part, names.flatPattern).references[L"FixedEntity"] = {EdgeAt(0.001, 0.03, 0.02)};
         },
         {L"Bend3", L"Bend2", L"Bend1"}},
        {"a fixed face off the bent faces reaches no bend: feature order",
         [](PartBuilder& part) {
             const SheetMetalNames names = part.SheetMetal(Channel());
             // The point is the end of the first leg, half way through the 40 mm depth, so it
             // picks the narrow end face, which borders no bend.
             Named(part, names.flatPattern).references[L"FixedEntity"] = {FaceAt(0, 0.03, 0.02)};
         },
         {L"Bend1", L"Bend2", L"Bend3"}},
        {"a bend sub-feature without faces is no bend, other sub-features neither",
         [](PartBuilder& part) {
             const SheetMetalNames names = part.SheetMetal(Channel());
             // Were this faceless entry counted as a bend, the walk could never reach it and the
             // order would fall back to Bend1, Bend2, Bend3.
             PartBuilder::SubFeature(Named(part, names.flatPattern), L"UiBend", L"Unmade");
             PartBuilder::SubFeature(Named(part, names.flatPattern), L"CornerFeat", L"Corner");
         },
         {L"Bend3", L"Bend2", L"Bend1"}},
        {"of two flat patterns the later counts",
         [](PartBuilder& part) {
             const SheetMetalNames names = part.SheetMetal(Channel());
             // This flat pattern points at the same flange but holds no bend sub-features. Since
             // it replaces the first one, the body still gets its record, with an empty bend list.
             FeatureData& later = part.StoredFeature(L"FlatPattern", L"Flat-Pattern9");
             later.suppressedIn = {L"Default"};
             later.references[L"BaseFeature"] = {FeatureRef(names.flange)};
         },
         {}},
    };
    // The cases share one host and folder, so the counter gives each its own file: part1.kvlprt,
    // part2.kvlprt and so on.
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PartBuilder part;
        c.build(part);
        kv::ComPtr<IModelDoc2> doc = Open(part.Document(), "part" + std::to_string(++index) + ".kvlprt");
        ASSERT_TRUE(doc);
        dnBendSeqPartInfo info(doc);
        int hidden = 0;
        ASSERT_EQ(info.CollectSheetMetalBodies(hidden), 1);
        EXPECT_EQ(hidden, 0);
        // Must stop the test on failure, because the next line indexes the first body.
        ASSERT_EQ(info.bodies.size(), 1u);
        EXPECT_EQ(BendNames(info.bodies[0]), c.bends);
    }
}

TEST_F(BendModelTest, HiddenBodiesAndBodiesWithoutSheetMetalMakeNoRecords) {
    PartBuilder part;
    part.SheetMetal(Channel());
    SheetMetalBody second = Channel();
    // 100 mm along from the first channel, which is only 40 mm deep, so the two stay separate
    // bodies.
    second.plane = SketchPlane::Front(0.1);
    part.SheetMetal(second);
    part.Extrude(L"Block", Sketch(SketchPlane::Front(0.3)).Rectangle(0, 0, 0.01, 0.01), 0.01);
    kv::ComPtr<IModelDoc2> doc = Open(part.Document(), "three.kvlprt");
    ASSERT_TRUE(doc);

    dnBendSeqPartInfo all(doc);
    int hidden = 0;
    // The result is 1 although two bodies are collected: it says whether there were any, not how
    // many.
    ASSERT_EQ(all.CollectSheetMetalBodies(hidden), 1);
    EXPECT_EQ(hidden, 0); // the block is visible: skipped without a flag
    ASSERT_EQ(all.bodies.size(), 2u);
    EXPECT_EQ(std::wstring(all.bodies[1].sheetMetal.GetName().GetString()), L"Sheet-Metal2");
    // Bend numbers run on through the part, so the second body owns 4 to 6, and its walk reverses
    // only those.
    EXPECT_EQ(BendNames(all.bodies[1]), (std::vector<std::wstring>{L"Bend6", L"Bend5", L"Bend4"}));

    kv::ComPtr<IPartDoc> partDoc;
    ASSERT_EQ(doc->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(partDoc.GetAddressOf())), S_OK);
    // Hides both sheet metal bodies through the first record's pointers; the block stays visible.
    for (const dnBendSeqBodyInfo& body : all.bodies) {
        VARIANT_BOOL done = 0;
        body.body->HideBody(1, &done);
    }
    dnBendSeqPartInfo visible(doc);
    // Cleared again so that a 1 below can only come from this second call.
    hidden = 0;
    EXPECT_EQ(visible.CollectSheetMetalBodies(hidden), 0);
    // Two bodies are hidden, yet the value is 1: a flag, not a count.
    EXPECT_EQ(hidden, 1);
    EXPECT_TRUE(visible.bodies.empty());
}

// Length and sign of the normals don't matter, only their line. A zero normal needs its own check,
// as its cross product with anything is zero and would pass for parallel. The last pair is about
// 0.001 rad apart and must already fail, which bounds the tolerance.
TEST(BendModel, AntiparallelNormalsAreTangentAZeroNormalNever) {
    struct Case {
        std::array<double, 3> u, v;
        int parallel;
    } cases[] = {
        {{0, 0, 1}, {0, 0, 2}, 1},    {{0, 0, 1}, {0, 0, -3}, 1}, {{1, 1, 0}, {-1, -1, 0}, 1},
        {{0, 0, 0}, {0, 0, 1}, 0},    {{0, 0, 1}, {0, 0, 0}, 0},  {{1, 0, 0}, {0, 1, 0}, 0},
        {{1, 0, 0}, {1, 1e-3, 0}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dnBendSeqBodyInfo::AreParallel(c.u, c.v), c.parallel)
            << c.u[0] << "," << c.u[1] << "," << c.u[2] << " / " << c.v[0] << "," << c.v[1] << "," << c.v[2];
}

// Runs without a host: records made from null pointers, and a default bend, must accept Select()
// as a no-op and report nothing found or an empty name.
TEST(BendModel, PartRecordsWithoutDocumentSelectNothing) {
    dnBendSeqPartInfo part(nullptr);
    int hidden = 0;
    EXPECT_EQ(part.CollectSheetMetalBodies(hidden), 0);
    part.Select();
    dnBendSeqBodyInfo body(nullptr, nullptr, nullptr, nullptr, nullptr);
    body.Select();
    EXPECT_TRUE(body.bends.empty());
    CDNBendFeature none;
    none.Select();
    EXPECT_TRUE(none.GetName().IsEmpty());
}

} // namespace
