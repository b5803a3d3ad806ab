// A part regenerates from its tree: definition changes, suppression, rollback, configurations
// and folders give the closed-form bodies, the faces that persist keep their objects, and a change
// that cannot build leaves the part as it was.
#include "host/api/HostEvents.h"
#include "host/api/IEnumFaces.h"
#include "host/api/IFeatureManager.h"
#include "host/api/IModelView.h"
#include "host/api/IPartDoc.h"
#include "host/api/features/ICoreFeatureData.h"
#include "host/builder/PartBuilder.h"
#include "host/files/DocumentFile.h"
#include "host/geometry/ModelEntities.h"
#include "host/model/Application.h"
#include "host/model/DocumentObject.h"
#include "host/model/features/FeatureSchema.h"
#include "host/model/tests/TestEventSink.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/testing/TestText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace kv::host;
using namespace kv::host::builder;

// A 40 × 20 × 10 mm block "Base" with a 10 × 10 × 5 mm pocket "Pocket" cut up from its bottom.
constexpr double kBlock = 0.04 * 0.02 * 0.01;
// Lengths are in metres, so the block is 8e-6 and the pocket 5e-7 cubic metres, and the pocketed
// block is 7.5e-6. A tolerance of 1e-12 is far smaller than the pocket, so a volume tells reliably
// whether the pocket is there.
constexpr double kPocket = 0.01 * 0.01 * 0.005;
/// A point on the pocket's floor, which a change of the block's depth does not touch.
const EntityRef kPocketFloor = FaceAt(0.01, 0.01, 0.005);

// Builds only the description of the part, not a document: the tests hand it to CreateDocument or
// write it to a file. Both sketches lie on the front plane, so the pocket's 5 mm depth runs from z
// = 0 up into the block and leaves the top face whole.
DocumentData PocketedBlock() {
    PartBuilder part;
    part.Extrude(L"Base", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.04, 0.02), 0.01);
    part.Cut(L"Pocket", Sketch(SketchPlane::Front()).Rectangle(0.005, 0.005, 0.015, 0.015), 0.005);
    DocumentData data = part.Document();
    // A second configuration lets the tests tell values of the part from values of one
    // configuration. "Long" overrides just the depth of Base: 0.03 instead of 0.01 gives a block
    // of 24e-6, or 23.5e-6 with the pocket still in it.
    data.configurations.push_back({L"Long", L"", L"", L"", L"", {}, ""});
    for (FeatureData& feature : data.features)
        if (feature.name == L"Base")
            feature.configurationValues[L"Long"][L"Depth[0]"] = 0.03;
    return data;
}

/// Counts part events by dispatch id.
class EventCounter final : public kv::host::testing::TestEventSink {
public:
    // The base sink is given the same event interface id that Open uses to find the connection
    // point, so the two must be changed together.
    EventCounter() : TestEventSink(DIID_DPartDocEvents) {}
    // Keeps the id and ignores the arguments, so tests can check which events came and how often,
    // but not what they carried.
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        ids.push_back(id);
        return S_OK;
    }
    // Counts over everything received since `ids` was last cleared. A test that wants the events
    // of one action clears `ids` right before it, or the events of its own preparations are
    // counted too.
    long Count(DISPID id) const { return std::count(ids.begin(), ids.end(), id); }
    std::vector<DISPID> ids;
};

/// An owned BSTR for arguments.
using kv::testing::Text;

// Holds one part document with an event counter connected to it. Model() and Part() reach the
// implementation and the part interface behind the same object, and the helpers below look
// features up by name at each call, so they keep working after a rename or a regeneration.
class Regeneration : public ::testing::Test {
protected:
    // Runs before each test, so a test starts from a newly created part and sees nothing of the
    // edits made by another.
    void SetUp() override { Open(PocketedBlock()); }

    // The document is attached, which takes over the reference it comes with instead of adding
    // one. The counter is connected after the document exists, so events raised while it was being
    // created are not counted.
    void Open(DocumentData data) {
        part_.Attach(CreateDocument(nullptr, std::move(data), L"", L"Part1", false, true)->Interface());
        kv::ComPtr<IConnectionPointContainer> container;
        part_->QueryInterface(IID_IConnectionPointContainer,
                              reinterpret_cast<void**>(container.GetAddressOf()));
        kv::ComPtr<IConnectionPoint> point;
        container->FindConnectionPoint(DIID_DPartDocEvents, point.GetAddressOf());
        DWORD cookie = 0;
        point->Advise(events_.Get(), &cookie);
    }
    // Casts from the interface to the object that implements it, which works because the document
    // lives in the same process. The pointer is borrowed: it is good for as long as `part_` holds
    // that document.
    Document* Model() const { return dynamic_cast<Document*>(part_.Get()); }
    IPartDoc* Part() const { return dynamic_cast<IPartDoc*>(part_.Get()); }

    // Adds up the volume of every body of the part, read from index 3 of the mass properties.
    // Reading the bodies anew at each call matters, since a regeneration may have replaced them.
    double Volume() const {
        double volume = 0;
        for (IBody2* body : Model()->Bodies()) {
            double mass[12] = {};
            body->IGetMassProperties(1.0, mass);
            volume += mass[3];
        }
        return volume;
    }
    // Callers use the result without checking it, so the name has to be one the tree has at that
    // moment. After a rename only the new name will do.
    kv::ComPtr<IFeature> Named(const std::wstring& name) const {
        kv::ComPtr<IFeature> feature;
        Part()->FeatureByName(Text(name), feature.GetAddressOf());
        return feature;
    }
    /// Saves the part, its bodies with it, as `name` in the temporary folder; answers the path.
    std::filesystem::path SaveWithBodies(const char* name) const {
        // Takes the temporary folder from the environment and falls back to /tmp. The tests each
        // use a file name of their own; two sharing one would overwrite each other's file when run
        // side by side.
        const char* tmp = std::getenv("TMPDIR");
        const std::filesystem::path path = std::filesystem::path(tmp ? tmp : "/tmp") / name;
        LONG errors = -1, warnings = -1;
        VARIANT_BOOL saved = 0;
        // The checks here do not stop the test, because the fatal ones return from the function
        // without a value and this one has a path to return.
        EXPECT_EQ(part_->SaveAs(Text(path.wstring()), 0, 1, &errors, &warnings, &saved), S_OK);
        EXPECT_NE(saved, 0);
        return path;
    }
    /// SaveWithBodies, then the file written again without what built its bodies (as files from
    /// before the host recorded it): its tree builds on first need.
    std::filesystem::path SaveWithoutBuildRecord(const char* name) const {
        // The file is saved normally, read back as plain data, stripped of its build record and
        // written over itself. The rest of the data, the bodies included, goes back as it was
        // read.
        const std::filesystem::path path = SaveWithBodies(name);
        DocumentData data;
        FileError error;
        EXPECT_TRUE(ReadDocumentFile(path.wstring(), DocumentKind::Part, &data, &error));
        // Makes sure the save did write a record. Without this check the tests that depend on its
        // removal could pass without testing anything.
        EXPECT_TRUE(data.buildRecord.has_value());
        data.buildRecord.reset();
        EXPECT_TRUE(WriteDocumentFile(path.wstring(), data, &error));
        return path;
    }
    /// `path` opened by `application` in its stored configuration.
    static kv::ComPtr<IModelDoc2> OpenIn(Application* application, const std::filesystem::path& path) {
        // Hands back whatever the open produced and checks nothing itself, so callers assert that
        // the pointer is set before using it.
        LONG errors = -1, warnings = -1;
        kv::ComPtr<IModelDoc2> opened;
        application->OpenDocument(Text(path.wstring()), doc_type::kNone, open_option::kSilent, Text(L""),
                                  &errors, &warnings, opened.GetAddressOf());
        return opened;
    }
    // Starts from -1 so that a call that writes nothing cannot be mistaken for the 0 of a
    // suppressed or rolled back feature.
    LONG Faces(const std::wstring& feature) const {
        LONG count = -1;
        EXPECT_EQ(Named(feature)->GetFaceCount(&count), S_OK);
        return count;
    }
    // Gets the definition from the feature anew at each call, so values read from it after an edit
    // are the ones the feature holds then. The result is empty when the feature gives no
    // definition or gives one that is not an extrusion.
    kv::ComPtr<IExtrudeData> Definition(const std::wstring& feature) const {
        kv::ComPtr<IFeatureData> data;
        Named(feature)->GetDefinition(data.GetAddressOf());
        kv::ComPtr<IExtrudeData> extrude;
        if (data)
            data->QueryInterface(IID_IExtrudeData, reinterpret_cast<void**>(extrude.GetAddressOf()));
        return extrude;
    }
    /// Writes `depth` into the first direction of the feature's definition and applies it.
    HRESULT ModifyDepth(const std::wstring& feature, double depth, VARIANT_BOOL* done) {
        kv::ComPtr<IExtrudeData> extrude = Definition(feature);
        if (!extrude)
            return E_NOINTERFACE;
        // The setter's result is not looked at. A depth such as -0.01 is meant to show in the
        // answer of ModifyDefinition, which is what callers get back and check.
        extrude->put_Depth(1, depth);
        return Named(feature)->ModifyDefinition(extrude.Get(), part_.Get(), nullptr, done);
    }
    // An empty VARIANT, passed where no configuration names are needed. It owns no string or
    // array, so nobody has to clear it.
    VARIANT None() const {
        VARIANT none;
        VariantInit(&none);
        return none;
    }

    kv::ComPtr<IModelDoc2> part_;
    // Held here as well as given to the connection point, so that tests can read and clear the
    // recorded ids directly.
    kv::ComPtr<EventCounter> events_{new EventCounter};
};

// Doubles the depth of Base and checks both halves of the result: the volume is that of the new
// tree, and a face the change does not move is still the same object, with its id, its selection
// and its owner.
TEST_F(Regeneration, ExtrudeDepthChangeRegeneratesTheBodyAndKeepsUntouchedFaces) {
    EXPECT_NEAR(Volume(), kBlock - kPocket, 1e-12);
    // This reference is held to the end of the test. It keeps the object alive, so finding the
    // same address later proves it is the same face and not a new one that happened to get freed
    // memory.
    kv::ComPtr<IDispatch> floor = Model()->ResolveReference(kPocketFloor);
    ASSERT_TRUE(floor);
    kv::ComPtr<IFace2> floorFace;
    floor->QueryInterface(IID_IFace2, reinterpret_cast<void**>(floorFace.GetAddressOf()));
    // The number has no meaning of its own. It marks the object, so that reading it back after the
    // regeneration shows that data attached to the face came through.
    ASSERT_EQ(floorFace->SetFaceId(42), S_OK);

    VARIANT_BOOL selected = 0;
    // A first argument of 1 adds to what is already selected; that is how the three calls end with
    // three entries.
    floorFace->Select(1, 0, &selected);
    // This point lies on the top face at z = 0.01. With a depth of 0.02 the top moves to z = 0.02,
    // which makes this the one selected face that the edit takes away.
    kv::ComPtr<IDispatch> top = Model()->ResolveReference(FaceAt(0.03, 0.01, 0.01));
    ASSERT_TRUE(top);
    dynamic_cast<IFace2*>(top.Get())->Select(1, 0, &selected);
    Named(L"Base")->Select(1, 0, &selected);
    ASSERT_EQ(Model()->Selection().size(), 3u);

    // The selections above raise events as well, so the list is emptied here and the counts below
    // belong to the depth change alone.
    events_->ids.clear();
    VARIANT_BOOL done = 0;
    ASSERT_EQ(ModifyDepth(L"Base", 0.02, &done), S_OK);
    EXPECT_NE(done, 0);
    // Twice the block less one pocket is 15.5e-6: the cut is applied again to the deeper block and
    // keeps its own 5 mm.
    EXPECT_NEAR(Volume(), 2 * kBlock - kPocket, 1e-12);
    EXPECT_EQ(events_->Count(event::kRegenerationPre), 1);
    EXPECT_EQ(events_->Count(event::kRegenerationPost), 1);
    EXPECT_EQ(events_->Count(event::kFeatureEdited), 1);
    // Losing the top face from the selection is reported once, although the user selected nothing.
    EXPECT_EQ(events_->Count(event::kSelectionChange), 1);
    LONG code = -1;
    Named(L"Base")->GetErrorCode(&code);
    EXPECT_EQ(code, 0);

    // The floor did not move: the same object, its id kept.
    EXPECT_EQ(Model()->ResolveReference(kPocketFloor).Get(), floor.Get());
    // What remains is the floor and the feature Base itself, which is selected as a feature and
    // not through a face.
    EXPECT_EQ(Model()->Selection().size(), 2u) << "the floor stays selected, the moved top face does not";
    LONG id = 0;
    EXPECT_EQ(floorFace->GetFaceId(&id), S_OK);
    EXPECT_EQ(id, 42);
    // The pocket makes four walls and a floor. Its opening in the bottom of the block is no face.
    EXPECT_EQ(Faces(L"Pocket"), 5);

    // A face tells the feature that made it.
    kv::ComPtr<IFeature> owner;
    EXPECT_EQ(floorFace->GetFeature(owner.GetAddressOf()), S_OK);
    // Compares addresses, so the face has to hand out the very feature object that a lookup by
    // name gives.
    EXPECT_EQ(owner.Get(), Named(L"Pocket").Get());
}

// Covers two ways to fail: a value refused before anything is built, and a valid value for which
// the build itself fails. In both cases the volume stays, the feature keeps its old data and no
// feature-edited event is sent.
TEST_F(Regeneration, InvalidOrUnbuildableDefinitionLeavesThePartAsItWas) {
    const double before = Volume();
    kv::ComPtr<IDispatch> floor = Model()->ResolveReference(kPocketFloor);
    events_->ids.clear();
    // Starts at -1, so the 0 checked below must have been written by the failing call.
    VARIANT_BOOL done = -1;
    EXPECT_EQ(ModifyDepth(L"Base", -0.01, &done), E_INVALIDARG);
    EXPECT_EQ(done, 0);
    // The tolerance is a thousand times tighter than for changed bodies, because this compares a
    // volume with its own earlier value and not with a formula.
    EXPECT_NEAR(Volume(), before, 1e-15);
    EXPECT_EQ(events_->Count(event::kFeatureEdited), 0);
    double depth = 0;
    Definition(L"Base")->get_Depth(1, &depth);
    // An exact comparison is right here, since the depth is a stored number read back and not the
    // result of a calculation.
    EXPECT_EQ(depth, 0.01);

    // A valid value the builder cannot use: the pocket up to a face that is not there.
    Feature* pocket = Model()->FeatureNamed(L"Pocket");
    // Works on a copy of the data. The feature itself stays untouched until ApplyFeatureData is
    // given the copy, which is what allows the old state to survive a refusal.
    FeatureData changed = pocket->Data();
    changed.values[L"EndCondition[0]"] = LONG(4);
    // The point (1, 1, 1) is a metre away from a block 40 mm long, so no face can be found there
    // and the end of the cut has nothing to reach.
    changed.references[L"EndReference[0]"] = {FaceAt(1, 1, 1)};
    EXPECT_FALSE(Model()->ApplyFeatureData(pocket, changed));
    EXPECT_NEAR(Volume(), before, 1e-15);
    EXPECT_EQ(pocket->Data().values, Model()->FeatureNamed(L"Pocket")->Data().values);
    // The refused data had added this reference, so its absence shows that the feature's
    // references went back together with its values.
    EXPECT_EQ(pocket->Data().references.count(L"EndReference[0]"), 0u);
    LONG code = -1;
    Named(L"Pocket")->GetErrorCode(&code);
    EXPECT_EQ(code, 0);
    // The floor is the object from before the attempt: a failed build does not replace the faces
    // that were there.
    EXPECT_EQ(Model()->ResolveReference(kPocketFloor).Get(), floor.Get());
    EXPECT_EQ(events_->Count(event::kFeatureEdited), 0);
}

// Runs a series of state changes on one part, each starting from where the one before it ended.
// Every step must leave the right volume, the right number of pocket faces and exactly one
// finished regeneration.
TEST_F(Regeneration, SuppressionAndRollbackTakeAFeaturesFacesAwayAndBringThemBack) {
    ASSERT_EQ(Faces(L"Pocket"), 5);
    struct Step {
        const char* what;
        std::function<void()> act;
        double volume;
        LONG pocketFaces;
        bool rolledBack;
        long edited; ///< feature-edited events
    };
    kv::ComPtr<IFeatureManager> manager;
    part_->GetFeatureManager(manager.GetAddressOf());
    VARIANT none = None();
    // The order of the rows matters: the last one goes back to where the bar stood before the move
    // in the row above it, so it has no meaning on its own. Suppression counts as an edit of the
    // feature and sends that event, while moving the bar sends none.
    const Step steps[] = {
        {"suppress", [&] { Named(L"Pocket")->SetSuppression(0, 1, none, nullptr); }, kBlock, 0, false, 1},
        {"unsuppress", [&] { Named(L"Pocket")->SetSuppression(1, 1, none, nullptr); }, kBlock - kPocket, 5,
         false, 1},
        {"roll back", [&] { manager->EditRollback(3, Text(L"Pocket"), nullptr); }, kBlock, 0, true, 0},
        {"roll forward", [&] { manager->EditRollback(1, Text(L""), nullptr); }, kBlock - kPocket, 5, false,
         0},
        {"roll back again", [&] { manager->EditRollback(4, Text(L"Base"), nullptr); }, kBlock, 0, true, 0},
        {"back to before that move", [&] { manager->EditRollback(2, Text(L""), nullptr); }, kBlock - kPocket,
         5, false, 0},
    };
    for (const Step& step : steps) {
        // Emptied for every step, because the expected numbers of events are per step and not
        // running totals.
        events_->ids.clear();
        step.act();
        EXPECT_NEAR(Volume(), step.volume, 1e-12) << step.what;
        EXPECT_EQ(Faces(L"Pocket"), step.pocketFaces) << step.what;
        VARIANT_BOOL rolledBack = -1;
        // The feature is still found by its name while the bar stands before it; being rolled back
        // takes away its faces, not its entry in the tree.
        Named(L"Pocket")->IsRolledBack(&rolledBack);
        EXPECT_EQ(rolledBack != 0, step.rolledBack) << step.what;
        EXPECT_EQ(events_->Count(event::kRegenerationPost), 1) << step.what;
        EXPECT_EQ(events_->Count(event::kFeatureEdited), step.edited) << step.what;
        // Ties the geometry to the count: the floor can be found by its point exactly when the
        // pocket has faces.
        EXPECT_EQ(bool(Model()->ResolveReference(kPocketFloor)), step.pocketFaces > 0) << step.what;
    }
    // The block's own faces: its top and sides, and the bottom it shares with nobody.
    EXPECT_EQ(Faces(L"Base"), 6);
    LONG affected = 0;
    // The pocket is cut into the bottom but leaves it a single face with a hole, so Base still has
    // six faces after all the steps.
    Named(L"Base")->GetAffectedFaceCount(&affected);
    EXPECT_EQ(affected, 6);
    LONG bodies = 0;
    // The pocket made no body of its own. The one counted here is the block it cut.
    Named(L"Pocket")->GetBodyCount(&bodies);
    EXPECT_EQ(bodies, 1);
}

// Suppresses the pocket in Long only, then switches back and forth to show that each configuration
// builds with its own depth and its own suppression.
TEST_F(Regeneration, ConfigurationsBuildWithTheirOwnValuesAndSuppression) {
    VARIANT_BOOL shown = 0;
    VARIANT names;
    VariantInit(&names);
    V_VT(&names) = VT_BSTR;
    // The VARIANT owns this string, and VariantClear frees it after the call.
    V_BSTR(&names) = SysAllocString(L"Long");
    Named(L"Pocket")->SetSuppression(0, 3, names, nullptr);
    VariantClear(&names);
    // Long was changed while Default is shown, so the visible part must still be 7.5e-6.
    EXPECT_NEAR(Volume(), kBlock - kPocket, 1e-12);

    events_->ids.clear();
    ASSERT_EQ(part_->ShowConfiguration(Text(L"Long"), &shown), S_OK);
    // The result of 24e-6 needs both differences at once: the 0.03 depth alone would give 23.5e-6,
    // the suppression alone 8e-6.
    EXPECT_NEAR(Volume(), 3 * kBlock, 1e-12);
    // Switching configuration regenerates once, not once for each value that differs.
    EXPECT_EQ(events_->Count(event::kRegenerationPre), 1);
    EXPECT_EQ(events_->Count(event::kRegenerationPost), 1);
    part_->ShowConfiguration(Text(L"Default"), &shown);
    EXPECT_NEAR(Volume(), kBlock - kPocket, 1e-12);

    // A renamed configuration keeps its values; one derived from it starts with them.
    kv::ComPtr<IConfiguration> configuration;
    part_->GetConfigurationByName(Text(L"Long"), configuration.GetAddressOf());
    ASSERT_EQ(configuration->put_Name(Text(L"Longer")), S_OK);
    // The rename took place while Default was shown, so this switch has to find the values of Long
    // under the new name.
    part_->ShowConfiguration(Text(L"Longer"), &shown);
    EXPECT_NEAR(Volume(), 3 * kBlock, 1e-12);
    kv::ComPtr<IConfiguration> derived;
    // Added while "Longer" is shown. The 24e-6 below shows that the new configuration starts with
    // the depth and the suppression of that one and not with those of Default.
    ASSERT_EQ(part_->AddConfiguration(Text(L"Derived"), Text(L""), Text(L""), 64, derived.GetAddressOf()),
              S_OK);
    ASSERT_TRUE(derived);
    part_->ShowConfiguration(Text(L"Derived"), &shown);
    EXPECT_NEAR(Volume(), 3 * kBlock, 1e-12);
}

// Follows the hidden state of one body through configuration switches and through a file. The same
// body pointer is used across the switches, so it is the answer of the object that changes, not
// the object.
TEST_F(Regeneration, HiddenBodyStaysHiddenInItsConfigurationOnly) {
    IBody2* body = Model()->Bodies().front();
    auto visible = [body] {
        // A start value of -1 differs from both answers the checks accept, 0 and 1, so a call that
        // writes nothing is noticed. The checks compare with 1 and not with VARIANT_TRUE, which is
        // -1.
        VARIANT_BOOL shown = -1;
        body->get_Visible(&shown);
        return shown;
    };
    auto visibleBodies = [this] {
        VARIANT list;
        VariantInit(&list);
        // With 1 as the second argument only visible bodies are listed, which checks the hidden
        // state by a second route. The count is read before VariantClear, because that frees the
        // array.
        Part()->GetBodies(kBodySolid, 1, &list);
        const LONG count = V_ARRAY(&list) ? LONG(V_ARRAY(&list)->rgsabound[0].cElements) : 0;
        VariantClear(&list);
        return count;
    };
    EXPECT_EQ(visible(), 1);
    VARIANT_BOOL done = 0, shown = 0;
    events_->ids.clear();
    ASSERT_EQ(body->HideBody(1, &done), S_OK);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(visible(), 0);
    EXPECT_EQ(visibleBodies(), 0);
    // Asks for the state the body already has. The count of one below covers both calls, so this
    // second one must stay silent.
    body->HideBody(1, &done);
    EXPECT_EQ(events_->Count(event::kBodyVisibilityChange), 1) << "hiding a hidden body changes nothing";

    part_->ShowConfiguration(Text(L"Long"), &shown);
    EXPECT_EQ(visible(), 1) << "hidden in Default only";
    part_->ShowConfiguration(Text(L"Default"), &shown);
    EXPECT_EQ(visible(), 0);
    // Drops what was recorded up to here, so that the count below covers just the call that shows
    // the body again.
    events_->ids.clear();
    // The same method shows the body when given 0.
    body->HideBody(0, &done);
    EXPECT_EQ(visible(), 1);
    EXPECT_EQ(events_->Count(event::kBodyVisibilityChange), 1);
    EXPECT_EQ(visibleBodies(), 1);

    // Saved and opened again, the body is hidden where it was, and only there.
    body->HideBody(1, &done);
    namespace fs = std::filesystem;
    const char* tmp = std::getenv("TMPDIR");
    const fs::path path = fs::path(tmp ? tmp : "/tmp") / "hidden-body.kvlprt";
    LONG errors = -1, warnings = -1;
    VARIANT_BOOL saved = 0;
    ASSERT_EQ(part_->SaveAs(Text(path.wstring()), 0, 1, &errors, &warnings, &saved), S_OK);
    ASSERT_NE(saved, 0);
    kv::ComPtr<Application> application;
    // A separate application opens the file, so what is checked comes from the file and not from
    // the document still open in this test. Attach takes over the reference the new object starts
    // with.
    application.Attach(new Application);
    kv::ComPtr<IModelDoc2> reopened;
    ASSERT_EQ(application->OpenDocument(Text(path.wstring()), doc_type::kNone, open_option::kSilent,
                                        Text(L""), &errors, &warnings, reopened.GetAddressOf()),
              S_OK);
    ASSERT_TRUE(reopened) << kv::ToUtf8(application->LastOpenError());
    // Taken once and read after each switch below; `reopened` keeps the document, and with it the
    // body, in place.
    IBody2* again = dynamic_cast<Document*>(reopened.Get())->Bodies().front();
    struct Case {
        const wchar_t* configuration;
        VARIANT_BOOL visible;
    };
    for (const Case& c : {Case{L"Default", 0}, Case{L"Long", 1}}) {
        reopened->ShowConfiguration(Text(c.configuration), &shown);
        VARIANT_BOOL seen = -1;
        again->get_Visible(&seen);
        EXPECT_EQ(seen, c.visible) << kv::ToUtf8(c.configuration);
    }
    application->CloseDocument(Text(path.wstring()));
}

// Renames a feature while the rollback bar stands in front of it, then renames one that another
// feature refers to. The data names features by text in both places, so a rename has to be carried
// into each of them.
TEST_F(Regeneration, RenamedFeatureKeepsItsPlaceAndWhatRefersToIt) {
    kv::ComPtr<IFeatureManager> manager;
    part_->GetFeatureManager(manager.GetAddressOf());
    // The bar is placed before the rename so that its position depends on the very name that is
    // about to change.
    manager->EditRollback(3, Text(L"Pocket"), nullptr);
    ASSERT_EQ(Named(L"Pocket")->put_Name(Text(L"Recess")), S_OK);
    VARIANT_BOOL rolledBack = 0;
    Named(L"Recess")->IsRolledBack(&rolledBack);
    EXPECT_NE(rolledBack, 0);
    manager->EditRollback(1, Text(L""), nullptr);
    EXPECT_EQ(Faces(L"Recess"), 5);

    // A reference by name follows the rename.
    Feature* recess = Model()->FeatureNamed(L"Recess");
    FeatureData changed = recess->Data();
    // The reference is there only to have something that names Base. The volume and the faces of
    // the recess do not depend on it in this test.
    changed.references[L"SeedFeatures"] = {FeatureRef(L"Base")};
    ASSERT_TRUE(Model()->ApplyFeatureData(recess, changed));
    ASSERT_EQ(Named(L"Base")->put_Name(Text(L"Block")), S_OK);
    // Read from the feature's data after the rename: the stored reference itself has changed to
    // "Block", not merely the way it is looked up.
    EXPECT_EQ(Model()->FeatureNamed(L"Recess")->Data().references.at(L"SeedFeatures").front().feature,
              L"Block");
    EXPECT_EQ(Faces(L"Block"), 6);
}

// Puts the pocket in a folder, suppresses the folder and brings it back. The pocket is not
// suppressed directly at any point here.
TEST_F(Regeneration, SuppressedFolderSuppressesWhatItHolds) {
    VARIANT_BOOL selected = 0;
    // A first argument of 0 starts a new selection, and the folder is then made around what is
    // selected, the pocket alone.
    Named(L"Pocket")->Select(0, 0, &selected);
    kv::ComPtr<IFeatureManager> manager;
    part_->GetFeatureManager(manager.GetAddressOf());
    kv::ComPtr<IFeature> folder;
    ASSERT_EQ(manager->InsertFolderFromSelection(2, folder.GetAddressOf()), S_OK);
    ASSERT_TRUE(folder);
    // A folder only groups features, so making one leaves the volume as it was.
    EXPECT_NEAR(Volume(), kBlock - kPocket, 1e-12);
    VARIANT none = None();
    folder->SetSuppression(0, 2, none, nullptr);
    EXPECT_NEAR(Volume(), kBlock, 1e-12);
    VARIANT_BOOL suppressed = 0;
    // The pocket itself answers that it is suppressed, so callers need not look at the folder it
    // sits in.
    Named(L"Pocket")->IsSuppressed(&suppressed);
    EXPECT_NE(suppressed, 0) << "with its folder";
    folder->SetSuppression(1, 1, none, nullptr);
    EXPECT_NEAR(Volume(), kBlock - kPocket, 1e-12);
}

// Opens a file that has bodies but no record of how they were built. The bodies are shown at once,
// the tree is built when something asks for it, and the body and face objects handed out before
// that build must be the ones still in use after it.
TEST_F(Regeneration, ASavedPartOpensWithItsStoredBodiesAndKeepsTheirFacesWhenItFirstNeedsItsTree) {
    const std::filesystem::path path = SaveWithoutBuildRecord("stored-bodies.kvlprt");
    // Taken from the part that was built here, to be compared with what the reopened part answers.
    const LONG pocketFaces = Faces(L"Pocket"), baseFaces = Faces(L"Base");

    kv::ComPtr<Application> application;
    application.Attach(new Application);
    kv::ComPtr<IModelDoc2> reopened = OpenIn(application.Get(), path);
    ASSERT_TRUE(reopened) << kv::ToUtf8(application->LastOpenError());
    auto* model = dynamic_cast<Document*>(reopened.Get());
    ASSERT_EQ(model->Bodies().size(), 1u);
    IBody2* body = model->Bodies().front();
    auto faces = [](IBody2* of) {
        std::vector<kv::ComPtr<IFace2>> all;
        kv::ComPtr<IEnumFaces> each;
        of->EnumFaces(each.GetAddressOf());
        IFace2* face = nullptr;
        ULONG fetched = 0;
        // Each face arrives with a reference of its own, and the pointer in the list holds
        // another, so the first one is released in the loop. The list keeps the faces alive, which
        // makes comparing addresses before and after the build meaningful.
        while (each && each->Next(1, &face, &fetched) == S_OK && fetched == 1) {
            all.emplace_back(face);
            face->Release();
        }
        return all;
    };
    // Collected before anything needs the tree, so these are the faces that came from the stored
    // body.
    const std::vector<kv::ComPtr<IFace2>> before = faces(body);
    double mass[12] = {};
    body->IGetMassProperties(1.0, mass);
    EXPECT_NEAR(mass[3], kBlock - kPocket, 1e-12);

    // The bar put back where it stands (as a tool does when it finishes) builds nothing: the
    // first regeneration is still the one that builds every feature.
    kv::ComPtr<IFeatureManager> manager;
    reopened->GetFeatureManager(manager.GetAddressOf());
    VARIANT_BOOL moved = 0;
    ASSERT_EQ(manager->EditRollback(1, Text(L""), &moved), S_OK);
    const builder::RegenerationCache::Counts first =
        dynamic_cast<DocumentObject<IPartDoc>*>(reopened.Get())->Regeneration().LastCounts();
    // Nothing kept and something built means the regeneration had no earlier states to start from,
    // as the first one of an opened part has not.
    EXPECT_EQ(first.kept, 0u);
    EXPECT_GT(first.built, 0u);

    // What only the tree knows (which feature made which face, each feature's outcome) is there
    // when asked, and the faces taken from the stored body stay the part's own.
    for (const auto& [name, count] : {std::pair{L"Pocket", pocketFaces}, std::pair{L"Base", baseFaces}}) {
        kv::ComPtr<IFeature> feature;
        dynamic_cast<IPartDoc*>(reopened.Get())->FeatureByName(Text(name), feature.GetAddressOf());
        ASSERT_TRUE(feature);
        LONG got = -1, code = -1;
        feature->GetFaceCount(&got);
        feature->GetErrorCode(&code);
        EXPECT_EQ(got, count) << kv::ToUtf8(name);
        EXPECT_EQ(code, 0) << kv::ToUtf8(name);
    }
    ASSERT_EQ(model->Bodies().size(), 1u);
    // The same body object, by address. Callers that took it before the tree was built can go on
    // using it.
    EXPECT_EQ(model->Bodies().front(), body);
    const std::vector<kv::ComPtr<IFace2>> after = faces(body);
    // The equal size together with the search for each face shows that the two lists hold the same
    // objects, whatever their order.
    ASSERT_EQ(after.size(), before.size());
    for (const kv::ComPtr<IFace2>& face : before)
        EXPECT_NE(std::find(after.begin(), after.end(), face), after.end());
    application->CloseDocument(Text(path.wstring()));

    // Opened in another configuration, the stored bodies (built in Default) do not stand for it.
    kv::ComPtr<IModelDoc2> longer;
    LONG errors = -1, warnings = -1;
    ASSERT_EQ(application->OpenDocument(Text(path.wstring()), doc_type::kNone, open_option::kSilent,
                                        Text(L"Long"), &errors, &warnings, longer.GetAddressOf()),
              S_OK);
    ASSERT_TRUE(longer);
    ASSERT_EQ(dynamic_cast<Document*>(longer.Get())->Bodies().size(), 1u);
    dynamic_cast<Document*>(longer.Get())->Bodies().front()->IGetMassProperties(1.0, mass);
    // The pocket is not suppressed in this file, so Long gives 24e-6 less 0.5e-6. Showing the
    // stored bodies instead would give 7.5e-6.
    EXPECT_NEAR(mass[3], 0.04 * 0.02 * 0.03 - kPocket, 1e-12);
    application->CloseDocument(Text(path.wstring()));
}

// Makes the tree and the stored body of a file disagree on purpose, so that the volume reveals
// which of the two is being shown.
TEST_F(Regeneration, DrawingAPartOpenedWithItsStoredBodiesDoesNotBuildItsTree) {
    const std::filesystem::path path = SaveWithoutBuildRecord("drawn-stored-bodies.kvlprt");
    // The file's tree gets a deeper pocket than its stored body shows: what is drawn tells
    // whether the tree was built.
    DocumentData data;
    FileError error;
    ASSERT_TRUE(ReadDocumentFile(path.wstring(), DocumentKind::Part, &data, &error));
    // The stored body keeps its 5 mm pocket while the tree now asks for 8 mm. Default has no depth
    // of its own for the pocket, so this plain value is the one a build would use.
    for (FeatureData& feature : data.features)
        if (feature.name == L"Pocket")
            feature.values[L"Depth[0]"] = 0.008;
    ASSERT_TRUE(WriteDocumentFile(path.wstring(), data, &error));

    kv::ComPtr<Application> application;
    application.Attach(new Application);
    kv::ComPtr<IModelDoc2> reopened = OpenIn(application.Get(), path);
    ASSERT_TRUE(reopened);
    // Fetches the body again at each call, because the build that the second half of the test
    // triggers changes what the part shows.
    auto volume = [&] {
        double mass[12] = {};
        dynamic_cast<Document*>(reopened.Get())->Bodies().front()->IGetMassProperties(1.0, mass);
        return mass[3];
    };
    kv::ComPtr<IModelView> view;
    ASSERT_EQ(reopened->GetActiveView(&view), S_OK);
    ASSERT_TRUE(view);
    // No feature keeps an appearance of its own: no face is asked for its feature.
    EXPECT_EQ(reopened->RedrawDocument(), S_OK);
    // Still 7.5e-6, the volume of the stored body. Had drawing built the tree, it would be 7.2e-6.
    EXPECT_NEAR(volume(), kBlock - kPocket, 1e-12);
    kv::ComPtr<IFeature> pocket;
    dynamic_cast<IPartDoc*>(reopened.Get())->FeatureByName(Text(L"Pocket"), pocket.GetAddressOf());
    ASSERT_TRUE(pocket);
    LONG faces = -1;
    // Which faces a feature made is known only from the tree, so this question forces the build.
    // The count itself is not checked, only its effect on the volume: 8 mm is 8/5 of the pocket,
    // or 0.8e-6.
    pocket->GetFaceCount(&faces);
    EXPECT_NEAR(volume(), kBlock - kPocket * 8 / 5, 1e-12) << "a face's feature builds the tree";
    application->CloseDocument(Text(path.wstring()));
}

/// What only a build knows of a part, by feature: its error code, its bodies (indices), the faces
/// it made and those it made or changed (body and face indices), and per face the feature that
/// made it.
std::vector<std::wstring> BuildAnswers(Document* model) {
    // Answers are written as text with indices in place of pointers, because they are compared
    // between different openings of a part, where the objects differ. The order of features,
    // bodies and faces is part of the comparison.
    std::vector<IBody2*> bodies = model->Bodies();
    // Names a face by its body's position in the part and its own position in that body, joined by
    // a dot: "0.3" is face 3 of the first body.
    auto where = [&](IDispatch* face) {
        IBody2* body = nullptr;
        const int index = FaceIndexOf(face, &body);
        return std::to_wstring(std::find(bodies.begin(), bodies.end(), body) - bodies.begin()) + L"." +
               std::to_wstring(index);
    };
    std::vector<std::wstring> answers;
    for (Feature* feature : model->Features(false)) {
        std::wstring line =
            feature->Name() + L": error " + std::to_wstring(model->BuildError(feature)) + L" bodies";
        for (IBody2* body : model->FeatureBodies(feature))
            line += L" " + std::to_wstring(std::find(bodies.begin(), bodies.end(), body) - bodies.begin());
        // The first pass lists the faces the feature made, the second those it made or changed,
        // both on the same line.
        for (bool affected : {false, true}) {
            line += affected ? L" changed" : L" made";
            for (const kv::ComPtr<IFace2>& face : model->FeatureFaces(feature, affected))
                line += L" " + where(face.Get());
        }
        answers.push_back(line);
    }
    // Asks the opposite question, from each face to its feature, so a record that is right in one
    // direction and wrong in the other is noticed. A face without a feature is written with "-".
    for (std::size_t b = 0; b < bodies.size(); ++b) {
        LONG count = 0;
        bodies[b]->GetFaceCount(&count);
        for (int i = 0; i < count; ++i) {
            kv::ComPtr<IFace2> face;
            // The face comes with a reference that belongs to the caller, so it is attached and
            // released at the end of each turn.
            face.Attach(FaceOfBody(bodies[b], i));
            Feature* owner = model->FaceOwner(face.Get());
            answers.push_back(where(face.Get()) + L" " + (owner ? owner->Name() : L"-"));
        }
    }
    return answers;
}

// Compares the answers of a part that was really built with those of the same part opened from its
// file, first after one save and then after a second save made without building.
TEST_F(Regeneration, ASavedPartAnswersWhatBuiltItsBodiesWithoutBuilding) {
    namespace fs = std::filesystem;
    const char* tmp = std::getenv("TMPDIR");
    const fs::path path = fs::path(tmp ? tmp : "/tmp") / "recorded.kvlprt";
    // A fillet on an edge the part does not have fails: its error must come back too.
    PartBuilder builder;
    builder.Extrude(L"Base", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.04, 0.02), 0.01);
    builder.Cut(L"Pocket", Sketch(SketchPlane::Front()).Rectangle(0.005, 0.005, 0.015, 0.015), 0.005);
    // The edge is named by its middle point, on the top of the block at y = 0.
    builder.Fillet(L"Round", {EdgeAt(0.02, 0, 0.01)}, 0.002);
    builder.Fillet(L"Lost", {EdgeAt(0.5, 0.5, 0.5)}, 0.002);
    kv::ComPtr<IModelDoc2> part;
    part.Attach(CreateDocument(nullptr, builder.Document(), L"", L"Part1", false, true)->Interface());
    const std::vector<std::wstring> built = BuildAnswers(dynamic_cast<Document*>(part.Get()));
    // Checks that "Lost" did fail when built. If it had not, the comparison below would say
    // nothing about errors kept in a file.
    ASSERT_NE(dynamic_cast<Document*>(part.Get())
                  ->BuildError(dynamic_cast<Document*>(part.Get())->FeatureNamed(L"Lost")),
              0);
    LONG errors = -1, warnings = -1;
    VARIANT_BOOL saved = 0;
    ASSERT_EQ(part->SaveAs(Text(path.wstring()), 0, 1, &errors, &warnings, &saved), S_OK);
    ASSERT_NE(saved, 0);

    kv::ComPtr<Application> application;
    application.Attach(new Application);
    kv::ComPtr<IModelDoc2> reopened = OpenIn(application.Get(), path);
    ASSERT_TRUE(reopened) << kv::ToUtf8(application->LastOpenError());
    auto* model = dynamic_cast<DocumentObject<IPartDoc>*>(reopened.Get());
    EXPECT_EQ(BuildAnswers(model), built);
    // Saved again unbuilt, the part keeps the record for the next open.
    ASSERT_EQ(reopened->SaveAs(Text(path.wstring()), 0, 1, &errors, &warnings, &saved), S_OK);
    // Read after both the questions and the second save, so zero here means that neither of them
    // built anything.
    const builder::RegenerationCache::Counts none = model->Regeneration().LastCounts();
    EXPECT_EQ(none.kept + none.replayed + none.built, 0u) << "nothing built";
    application->CloseDocument(Text(path.wstring()));
    reopened = OpenIn(application.Get(), path);
    ASSERT_TRUE(reopened);
    // This document came from a file written by a part that had not built, so equal answers show
    // that the record was passed on and not lost in that save.
    EXPECT_EQ(BuildAnswers(dynamic_cast<Document*>(reopened.Get())), built);

    // A change builds as before and its own records replace the file's.
    VARIANT all;
    VariantInit(&all);
    kv::ComPtr<IFeature> round;
    dynamic_cast<IPartDoc*>(reopened.Get())->FeatureByName(Text(L"Round"), round.GetAddressOf());
    ASSERT_TRUE(round);
    // Suppressing the round changes the tree, so the recorded answers no longer fit. Its face
    // count must drop to 0, and the counts further down must show a regeneration.
    round->SetSuppression(0, 1, all, nullptr);
    LONG faces = -1;
    round->GetFaceCount(&faces);
    EXPECT_EQ(faces, 0);
    // Needed before the next use: the pointer still refers to the document that was closed
    // earlier.
    model = dynamic_cast<DocumentObject<IPartDoc>*>(reopened.Get());
    const builder::RegenerationCache::Counts after = model->Regeneration().LastCounts();
    EXPECT_GT(after.kept + after.replayed + after.built, 0u) << "the change built";
    application->CloseDocument(Text(path.wstring()));
}

// Keeps the build record in the file and checks which actions can be answered from it. Looking at
// a definition, writing it back unchanged and an ordinary rebuild can; reading bodies with the bar
// elsewhere and a forced rebuild cannot.
TEST_F(Regeneration, ASavedPartBuildsOnlyWhatItsBodiesDoNotAlreadyShow) {
    const std::filesystem::path path = SaveWithBodies("put-off.kvlprt");
    kv::ComPtr<Application> application;
    application.Attach(new Application);
    kv::ComPtr<IModelDoc2> reopened = OpenIn(application.Get(), path);
    ASSERT_TRUE(reopened) << kv::ToUtf8(application->LastOpenError());
    auto* model = dynamic_cast<DocumentObject<IPartDoc>*>(reopened.Get());
    // All three counts at zero mean that no feature was kept, replayed or built since the part was
    // opened. It captures the variable and not its value, so it looks at the document `model`
    // points to when called.
    auto builtNothing = [&] {
        const builder::RegenerationCache::Counts counts = model->Regeneration().LastCounts();
        return counts.kept + counts.replayed + counts.built == 0;
    };
    auto volume = [&] {
        double mass[12] = {};
        model->Bodies().front()->IGetMassProperties(1.0, mass);
        return mass[3];
    };
    // Remembered so that the check further down can show that the body taken from the file was not
    // replaced.
    IBody2* body = model->Bodies().front();
    kv::ComPtr<IFeature> pocket;
    dynamic_cast<IPartDoc*>(reopened.Get())->FeatureByName(Text(L"Pocket"), pocket.GetAddressOf());
    ASSERT_TRUE(pocket);
    kv::ComPtr<IFeatureData> definition;
    ASSERT_EQ(pocket->GetDefinition(definition.GetAddressOf()), S_OK);

    // A tool's look at a definition (the bar before the feature and back), the definition written
    // back as it was and a rebuild leave the file's bodies standing.
    VARIANT_BOOL granted = 0, done = 0;
    // Access to the selections moves the bar before the feature, and releasing it moves the bar
    // back. Both calls have to be made, or the steps that follow would run on a rolled back part.
    ASSERT_EQ(definition->AccessSelections(reopened.Get(), nullptr, &granted), S_OK);
    ASSERT_EQ(definition->ReleaseSelectionAccess(), S_OK);
    ASSERT_EQ(pocket->ModifyDefinition(definition.Get(), reopened.Get(), nullptr, &done), S_OK);
    EXPECT_NE(done, 0);
    ASSERT_EQ(reopened->EditRebuild(&done), S_OK);
    EXPECT_NE(done, 0);
    EXPECT_TRUE(builtNothing());
    EXPECT_EQ(model->Bodies().front(), body);
    EXPECT_NEAR(volume(), kBlock - kPocket, 1e-12);

    // Bodies read while the bar stands elsewhere are built there; the bar moved back, the part
    // shows its feature again.
    kv::ComPtr<IFeatureManager> manager;
    reopened->GetFeatureManager(manager.GetAddressOf());
    VARIANT_BOOL moved = 0;
    // Only the reading of the volume on the next line needs bodies at this position. It must give
    // the plain block, although the file holds the pocketed one.
    ASSERT_EQ(manager->EditRollback(3, Text(L"Pocket"), &moved), S_OK);
    EXPECT_NEAR(volume(), kBlock, 1e-12);
    ASSERT_EQ(manager->EditRollback(1, Text(L""), &moved), S_OK);
    EXPECT_NEAR(volume(), kBlock - kPocket, 1e-12);
    // Confirms that the detour really built, so that the zero counts earlier mean something.
    EXPECT_FALSE(builtNothing());
    application->CloseDocument(Text(path.wstring()));

    // A forced rebuild builds the tree whatever the file's bodies show.
    reopened = OpenIn(application.Get(), path);
    ASSERT_TRUE(reopened);
    // Set anew because the part was closed and opened again; the earlier object is no longer the
    // one under test.
    model = dynamic_cast<DocumentObject<IPartDoc>*>(reopened.Get());
    ASSERT_EQ(reopened->ForceRebuild(0, &done), S_OK);
    // An unforced rebuild of the same file left this at zero, so the difference comes from the
    // force alone.
    EXPECT_GT(model->Regeneration().LastCounts().built, 0u);
    application->CloseDocument(Text(path.wstring()));
}

// After a part has been found equal to its file, an edit must still be noticed. Each case opens
// the same file again and saves nothing, so one edit does not affect the next.
TEST_F(Regeneration, ASavedPartsTreeFoundAlikeBuildsAgainAfterAnyEditOfIt) {
    const std::filesystem::path path = SaveWithBodies("alike-then-edited.kvlprt");
    kv::ComPtr<Application> application;
    application.Attach(new Application);
    struct Edit {
        const char* name;
        std::function<void(IFeature*, IModelDoc2*)> edit;
        double volume;
    } edits[] = {
        {"suppressed",
         [&](IFeature* pocket, IModelDoc2*) {
             // The checks inside these functions end only the function they stand in when they
             // fail. The test goes on with the volume check after it.
             VARIANT_BOOL done = 0;
             ASSERT_EQ(pocket->SetSuppression(0, 1, None(), &done), S_OK);
             EXPECT_NE(done, 0);
         },
         kBlock},
        {"deeper",
         [&](IFeature* pocket, IModelDoc2* part) {
             kv::ComPtr<IFeatureData> data;
             ASSERT_EQ(pocket->GetDefinition(data.GetAddressOf()), S_OK);
             kv::ComPtr<IExtrudeData> extrude;
             data->QueryInterface(IID_IExtrudeData, reinterpret_cast<void**>(extrude.GetAddressOf()));
             ASSERT_TRUE(extrude);
             // A depth of 10 mm cuts through the whole block and removes 1e-6, twice the original
             // pocket, leaving 7e-6.
             extrude->put_Depth(1, 0.01);
             VARIANT_BOOL done = 0;
             ASSERT_EQ(pocket->ModifyDefinition(extrude.Get(), part, nullptr, &done), S_OK);
         },
         kBlock - 2 * kPocket},
        {"renamed",
         [&](IFeature* pocket, IModelDoc2*) { ASSERT_EQ(pocket->put_Name(Text(L"Recess")), S_OK); },
         kBlock - kPocket},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        kv::ComPtr<IModelDoc2> reopened = OpenIn(application.Get(), path);
        ASSERT_TRUE(reopened);
        auto* model = dynamic_cast<DocumentObject<IPartDoc>*>(reopened.Get());
        kv::ComPtr<IFeature> pocket;
        dynamic_cast<IPartDoc*>(reopened.Get())->FeatureByName(Text(L"Pocket"), pocket.GetAddressOf());
        ASSERT_TRUE(pocket);
        // Written back alike twice, each rebuild answering from the tree found alike.
        for (int i = 0; i < 2; ++i) {
            kv::ComPtr<IFeatureData> definition;
            ASSERT_EQ(pocket->GetDefinition(definition.GetAddressOf()), S_OK);
            VARIANT_BOOL done = 0;
            ASSERT_EQ(pocket->ModifyDefinition(definition.Get(), reopened.Get(), nullptr, &done), S_OK);
            // Asked for in both turns, since the second one depends on the first not having left
            // the part marked as changed.
            ASSERT_EQ(reopened->EditRebuild(&done), S_OK);
            const builder::RegenerationCache::Counts counts = model->Regeneration().LastCounts();
            // The precondition of the case: so far the part has built nothing, so whatever is
            // counted later was caused by the edit.
            EXPECT_EQ(counts.kept + counts.replayed + counts.built, 0u);
        }
        // The edit, or the rebuild after it, regenerates.
        e.edit(pocket.Get(), reopened.Get());
        VARIANT_BOOL done = 0;
        // A rename changes no geometry and might not regenerate by itself, so the counts are read
        // after a rebuild that gives every kind of edit the chance to take effect.
        ASSERT_EQ(reopened->EditRebuild(&done), S_OK);
        const builder::RegenerationCache::Counts counts = model->Regeneration().LastCounts();
        EXPECT_GT(counts.kept + counts.replayed + counts.built, 0u);
        double mass[12] = {};
        model->Bodies().front()->IGetMassProperties(1.0, mass);
        EXPECT_NEAR(mass[3], e.volume, 1e-12);
        application->CloseDocument(Text(path.wstring()));
    }
}

// Writes the description straight to a file, without a document having built it, with the bar
// already before the pocket. Opening has to give the block alone, and moving the bar to the end
// has to bring the pocket back.
TEST(RegenerationFile, ReopenedPartRebuildsWithItsRollbackAndOwners) {
    namespace fs = std::filesystem;
    const char* tmp = std::getenv("TMPDIR");
    fs::path path = fs::path(tmp ? tmp : "/tmp") / "pocketed.kvlprt";
    DocumentData data = PocketedBlock();
    // The bar's place is stored as the name of the first feature it holds back, so this must match
    // a feature in the tree.
    data.rollbackBefore = L"Pocket";
    ASSERT_TRUE(WriteDocumentFile(path.wstring(), data, nullptr));

    kv::ComPtr<Application> application;
    application.Attach(new Application);
    LONG errors = -1, warnings = -1;
    kv::ComPtr<IModelDoc2> part;
    ASSERT_EQ(application->OpenDocument(Text(path.wstring()), doc_type::kNone, open_option::kSilent,
                                        Text(L""), &errors, &warnings, part.GetAddressOf()),
              S_OK);
    ASSERT_TRUE(part) << kv::ToUtf8(application->LastOpenError());
    auto* model = dynamic_cast<Document*>(part.Get());
    LONG rolledBack = 0;
    dynamic_cast<IPartDoc*>(part.Get())->GetRollbackState(&rolledBack);
    EXPECT_EQ(rolledBack, 1);
    ASSERT_EQ(model->Bodies().size(), 1u);
    double mass[12] = {};
    model->Bodies().front()->IGetMassProperties(1.0, mass);
    EXPECT_NEAR(mass[3], kBlock, 1e-12);
    kv::ComPtr<IFeatureManager> manager;
    part->GetFeatureManager(manager.GetAddressOf());
    manager->EditRollback(1, Text(L""), nullptr);
    // The body is asked for again, since moving the bar changes what the part shows.
    model->Bodies().front()->IGetMassProperties(1.0, mass);
    EXPECT_NEAR(mass[3], kBlock - kPocket, 1e-12);
    application->CloseDocument(Text(path.wstring()));
}

// Does for a round what the pocket test does for a cut, with a volume that contains a curved face.
TEST(RegenerationFillet, SuppressionAndRollbackTakeTheRoundAwayAndBringItBack) {
    // The block's top edge along x at y = 0 rounded with 2 mm.
    constexpr double kRadius = 0.002;
    // Rounding an edge removes the corner square less a quarter circle, (1 - π/4) r², along its
    // length. With r = 0.002 over 0.04 that is about 3.43e-8, so the rounded block has about
    // 7.966e-6. The tolerance of 1e-12 is well below the difference.
    const double kRounded = kBlock - (1 - M_PI / 4) * kRadius * kRadius * 0.04;
    PartBuilder builder;
    builder.Extrude(L"Base", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.04, 0.02), 0.01);
    builder.Fillet(L"Round", {EdgeAt(0.02, 0, 0.01)}, kRadius);
    kv::ComPtr<IModelDoc2> part;
    part.Attach(CreateDocument(nullptr, builder.Document(), L"", L"Part1", false, true)->Interface());
    auto* model = dynamic_cast<Document*>(part.Get());
    auto volume = [&] {
        double mass[12] = {};
        model->Bodies().at(0)->IGetMassProperties(1.0, mass);
        return mass[3];
    };
    kv::ComPtr<IFeature> round;
    dynamic_cast<IPartDoc*>(part.Get())->FeatureByName(Text(L"Round"), round.GetAddressOf());
    auto faces = [&] {
        LONG count = -1;
        round->GetFaceCount(&count);
        return count;
    };
    // The middle of the arc. It lies r(1 - 1/√2), about 0.000586, in from the side and the same
    // distance below the top. Without the round this point is inside the solid and on no face, so
    // it can be found only while the round exists.
    const EntityRef kRoundFace = FaceAt(0.02, kRadius * (1 - M_SQRT1_2), 0.01 - kRadius * (1 - M_SQRT1_2));
    kv::ComPtr<IFeatureManager> manager;
    part->GetFeatureManager(manager.GetAddressOf());
    VARIANT none;
    VariantInit(&none);

    // The round makes exactly one face. The faces it trims still belong to Base.
    ASSERT_EQ(faces(), 1);
    EXPECT_NEAR(volume(), kRounded, 1e-12);
    struct Step {
        const char* what;
        std::function<void()> act;
        bool round;
    };
    // The rows run in order and undo each other in pairs, so each starts from a state that an
    // earlier one has left.
    const Step steps[] = {
        {"suppressed", [&] { round->SetSuppression(0, 1, none, nullptr); }, false},
        {"unsuppressed", [&] { round->SetSuppression(1, 1, none, nullptr); }, true},
        {"rolled back before it", [&] { manager->EditRollback(3, Text(L"Round"), nullptr); }, false},
        {"rolled forward", [&] { manager->EditRollback(1, Text(L""), nullptr); }, true},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(faces(), step.round ? 1 : 0) << step.what;
        EXPECT_NEAR(volume(), step.round ? kRounded : kBlock, 1e-12) << step.what;
        EXPECT_EQ(bool(model->ResolveReference(kRoundFace)), step.round) << step.what;
    }
}

// Regeneration keeps what it built: a change rebuilds from the first changed feature on and takes
// the results of later features whose inputs are unchanged. Every step must give what a fresh
// build of the same tree gives: bodies (names, volumes, faces), and each feature's outcome.
class IncrementalRegeneration : public ::testing::Test {
protected:
    /// A block; three bodies of their own on it, each with a round: A and B blind, the post up to
    /// the reference plane "Ceiling" above the block.
    static DocumentData Part() {
        // The order of the calls is the order of the tree, and the expected numbers of built and
        // replayed features depend on it. Adding or moving a feature here means working those
        // numbers out again.
        PartBuilder part;
        part.Extrude(L"Base", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.04, 0.02), 0.01);
        // Adds a block of 6 × 6 × 4 mm standing on the top face at z = 0.01. The returned data
        // belongs to the builder, and its callers finish with it before they add the next feature.
        auto separate = [&](const std::wstring& name, double x, double y) -> FeatureData& {
            FeatureData& boss = part.Extrude(
                name, Sketch(SketchPlane::Front(0.01)).Rectangle(x, y, x + 0.006, y + 0.006), 0.004);
            // Without this the boss would be joined to the block, and there would be no separate
            // bodies whose order and results can be followed.
            boss.values[L"MergeResult"] = false;
            return boss;
        };
        separate(L"Boss A", 0.005, 0.005);
        // The edge is an upright corner of the boss, named by a point at z = 0.012. That point is
        // still on the edge when a test makes the boss 5 or 6 mm high, so the round finds its edge
        // again.
        part.Fillet(L"Round A", {EdgeAt(0.005, 0.005, 0.012)}, 0.001);
        separate(L"Boss B", 0.025, 0.005);
        part.Fillet(L"Round B", {EdgeAt(0.025, 0.005, 0.012)}, 0.001);
        part.RefPlane(L"Ceiling", SketchPlane::Front(0.02));
        FeatureData& post = separate(L"Post", 0.015, 0.012);
        post.values[L"EndCondition[0]"] = LONG(4);
        // The end is taken from the plane by name, so the post's height changes when the plane
        // moves although the post's own data does not.
        post.references[L"EndReference[0]"] = {PlaneRef(L"Ceiling")};
        part.Fillet(L"Round P", {EdgeAt(0.015, 0.012, 0.012)}, 0.001);
        return part.Document();
    }

    void SetUp() override {
        part_.Attach(CreateDocument(nullptr, Part(), L"", L"Part1", false, true)->Interface());
    }
    Document* Model() const { return dynamic_cast<Document*>(part_.Get()); }
    // The document's record of what it kept, used here for the counts of the last regeneration and
    // for the memory budget.
    RegenerationCache& Kept() const {
        return dynamic_cast<DocumentObject<IPartDoc>*>(part_.Get())->Regeneration();
    }

    /// Bodies (name, volume, faces) and features (error code, faces) of a part.
    struct Summary {
        std::vector<std::tuple<std::wstring, double, LONG>> bodies;
        std::vector<std::tuple<std::wstring, LONG, LONG>> features;
    };
    static Summary Summarise(IModelDoc2* part) {
        Summary summary;
        auto* model = dynamic_cast<Document*>(part);
        for (IBody2* body : model->Bodies()) {
            // The name is allocated for the caller. It is copied into the summary first and freed
            // afterwards, and a missing name is treated as an empty one.
            BSTR name = nullptr;
            body->get_Name(&name);
            double mass[12] = {};
            body->IGetMassProperties(1.0, mass);
            LONG faces = 0;
            body->GetFaceCount(&faces);
            summary.bodies.emplace_back(std::wstring(name ? name : L""), mass[3], faces);
            SysFreeString(name);
        }
        for (Feature* feature : model->Features(true)) {
            LONG code = -1, faces = -1;
            feature->GetErrorCode(&code);
            feature->GetFaceCount(&faces);
            summary.features.emplace_back(feature->Name(), code, faces);
        }
        return summary;
    }
    /// The part compared with a fresh build of its tree, rollback bar included.
    void ExpectAsBuiltAfresh(const char* step) {
        kv::ComPtr<IModelDoc2> fresh;
        // Starts from the edited part's current data, with its suppressions and bar, but with no
        // kept results. Any difference therefore comes from what the edited part reused.
        fresh.Attach(CreateDocument(nullptr, Model()->Data(), L"", L"Part2", false, true)->Interface());
        VARIANT_BOOL done = 0;
        fresh->ForceRebuild(0, &done); // bodies even where a feature fails, as the edited part has
        const Summary got = Summarise(part_.Get()), want = Summarise(fresh.Get());
        // Ends the comparison when the numbers of bodies differ, because the loop below uses one
        // index for both lists.
        ASSERT_EQ(got.bodies.size(), want.bodies.size()) << step;
        for (std::size_t i = 0; i < got.bodies.size(); ++i) {
            EXPECT_EQ(std::get<0>(got.bodies[i]), std::get<0>(want.bodies[i])) << step;
            // Both values come from the same construction, so the tolerance can be much tighter
            // than for a volume worked out by formula.
            EXPECT_NEAR(std::get<1>(got.bodies[i]), std::get<1>(want.bodies[i]), 1e-15) << step;
            EXPECT_EQ(std::get<2>(got.bodies[i]), std::get<2>(want.bodies[i])) << step;
        }
        EXPECT_EQ(got.features, want.features) << step;
    }
    // Takes the feature's whole data, lets the caller change a copy and applies it in one go, so
    // several changed values cause one regeneration.
    void Edit(const std::wstring& name, const std::function<void(FeatureData&)>& change) {
        Feature* feature = Model()->FeatureNamed(name);
        FeatureData data = feature->Data();
        change(data);
        ASSERT_TRUE(Model()->ApplyFeatureData(feature, data)) << kv::ToUtf8(name);
    }

    kv::ComPtr<IModelDoc2> part_;
};

// Runs a chain of edits on one part and checks two things after each: the result equals a fresh
// build, and just as many features were built as the change required. The first catches reuse of
// stale results, the second catches needless work.
TEST_F(IncrementalRegeneration, EditsSuppressionAndRollbackGiveWhatAFreshBuildGives) {
    Feature* bossA = Model()->FeatureNamed(L"Boss A");
    // A copy and not a reference, since the feature's data is changed by a later step and this is
    // what restores it.
    const FeatureData originalA = bossA->Data();
    kv::ComPtr<IFeatureManager> manager;
    part_->GetFeatureManager(manager.GetAddressOf());
    VARIANT none;
    VariantInit(&none);
    // Returns a function that sets the depth, in the form Edit expects. The value is captured by
    // copy, as it has to outlive this call.
    auto depth = [](double value) {
        return [value](FeatureData& data) { data.values[L"Depth[0]"] = value; };
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        // Editing Boss B, for example, builds it and its round, 2 features, and replays the plane,
        // the post and the post's round, 3. Editing Boss A leaves five features after its round,
        // so there it is 2 and 5.
        std::size_t built;    ///< features built anew
        std::size_t replayed; ///< features whose result was taken again from their trace
    };
    // Writes values into the data that the round has left out, each set to the default from the
    // schema. The data then looks different but means the same, and nothing may be built for it.
    auto statedDefaults = [](FeatureData& data) {
        const features::KindSchema* kind = features::KindOf(data.typeName);
        ASSERT_TRUE(kind);
        for (const wchar_t* key : {L"TangentPropagation", L"KeepFeatures", L"MultipleRadius", L"Option"}) {
            const features::ValueSchema* row = features::FindValue(*kind, key);
            ASSERT_TRUE(row) << kv::ToUtf8(key);
            // The key must be missing beforehand. If it were already stated, writing it would not
            // test the difference between stated and left out.
            ASSERT_FALSE(data.values.contains(key)) << kv::ToUtf8(key);
            data.values[key] = features::DefaultValue(*row, data.typeName);
        }
    };
    // The tree: planes and origin (4), Base, Boss A, Round A, Boss B, Round B, Ceiling, Post, Round P.
    const Step steps[] = {
        {"a middle feature edited", [&] { Edit(L"Boss B", depth(0.006)); }, 2, 3},
        {"an earlier one edited", [&] { Edit(L"Boss A", depth(0.005)); }, 2, 5},
        // Nothing of the bodies changes, but the post reaches up to the plane (Round B, between
        // the last kept state and the plane, is taken again).
        {"a plane a later feature looks up moved",
         [&] {
             Edit(L"Ceiling", [](FeatureData& data) {
                 // The third number puts the plane at z = 0.025 instead of 0.02, so the post has
                 // to grow from 10 to 15 mm.
                 data.values[L"Record"] = std::vector<double>{0, 0, 0.025, 0, 0, 1, 1, 0, 0};
             });
         },
         3, 1},
        {"the earlier edit undone", [&] { ASSERT_TRUE(Model()->ApplyFeatureData(bossA, originalA)); }, 2, 5},
        // Fewer bodies: the rounds after it act on bodies that moved up in the body order.
        {"a middle feature suppressed",
         [&] { Model()->FeatureNamed(L"Boss B")->SetSuppression(0, 1, none, nullptr); }, 2, 2},
        {"and unsuppressed", [&] { Model()->FeatureNamed(L"Boss B")->SetSuppression(1, 1, none, nullptr); },
         3, 2},
        {"rolled back before the first round", [&] { manager->EditRollback(3, Text(L"Round A"), nullptr); },
         0, 0},
        {"rolled forward", [&] { manager->EditRollback(1, Text(L""), nullptr); }, 0, 0},
        // A tool writing a definition back whole states the values the round left to its defaults.
        {"a round written back with its defaults stated", [&] { Edit(L"Round A", statedDefaults); }, 0, 0},
    };
    // Compares the part before any edit, so that a difference found later can be blamed on the
    // step that caused it.
    ExpectAsBuiltAfresh("opened");
    for (const Step& step : steps) {
        step.act();
        ExpectAsBuiltAfresh(step.what);
        // Reading these after the comparison is fine, because the fresh part is another document
        // with its own counts.
        EXPECT_EQ(Kept().LastCounts().built, step.built) << step.what;
        EXPECT_EQ(Kept().LastCounts().replayed, step.replayed) << step.what;
    }
}

// A rebuild with nothing to do must leave the counts of the regeneration before it in place. That
// is how the test sees that it did not run.
TEST_F(IncrementalRegeneration, ARebuildOfWhatTheLastRegenerationBuiltBuildsNothingUnlessForced) {
    const auto expectCounts = [](const RegenerationCache::Counts& got, const RegenerationCache::Counts& want,
                                 const char* step) {
        EXPECT_EQ(got.kept, want.kept) << step;
        EXPECT_EQ(got.replayed, want.replayed) << step;
        EXPECT_EQ(got.built, want.built) << step;
    };
    kv::ComPtr<IFeatureManager> manager;
    part_->GetFeatureManager(manager.GetAddressOf());
    VARIANT_BOOL done = 0;
    Edit(L"Round B", [](FeatureData& data) { data.values[L"DefaultRadius"] = 0.0015; });
    // A copy, because the cache's own counts change with the next regeneration.
    const RegenerationCache::Counts edited = Kept().LastCounts();
    // Only the round has a new radius; no later feature works on its body, so the others after it
    // need not be built.
    ASSERT_EQ(edited.built, 1u);
    ASSERT_EQ(part_->EditRebuild(&done), S_OK);
    EXPECT_EQ(done, 1);
    expectCounts(Kept().LastCounts(), edited, "rebuilt after the edit");
    ExpectAsBuiltAfresh("rebuilt after the edit");
    // The bar moved away and back: the part builds where it stands, and a rebuild then nothing.
    manager->EditRollback(3, Text(L"Round B"), nullptr);
    manager->EditRollback(1, Text(L""), nullptr);
    // Taken after the bar is back at the end, so the rebuild that follows has the same position to
    // work from.
    const RegenerationCache::Counts rolled = Kept().LastCounts();
    ASSERT_EQ(part_->EditRebuild(&done), S_OK);
    EXPECT_EQ(done, 1);
    expectCounts(Kept().LastCounts(), rolled, "rebuilt after the bar's moves");
    ExpectAsBuiltAfresh("rebuilt after the bar's moves");
    // Forced, it builds every feature again.
    ASSERT_EQ(part_->ForceRebuild(0, &done), S_OK);
    EXPECT_EQ(done, 1);
    EXPECT_GT(Kept().LastCounts().built, edited.built);
    // Forcing ignores all kept states, even those that still fit the tree.
    EXPECT_EQ(Kept().LastCounts().kept, 0u);
    ExpectAsBuiltAfresh("forced");
}

// Limits the memory for kept states to a quarter of what they take in full. This may cost repeated
// work but must not change the result.
TEST_F(IncrementalRegeneration, KeptStatesStayWithinTheirBudget) {
    const std::size_t full = Kept().Weight();
    // With a weight of zero a quarter would be zero too, and the limits checked below would prove
    // nothing.
    ASSERT_GT(full, 0u);
    // Room for a few of the twelve states: the others go, a change still builds what a fresh
    // build does, starting from an earlier state and taking the features between again.
    Kept().SetBudget(full / 4);
    Edit(L"Round B", [](FeatureData& data) { data.values[L"DefaultRadius"] = 0.0015; });
    ExpectAsBuiltAfresh("round edited under a small budget");
    EXPECT_LE(Kept().Weight(), full / 4);
    // Still a single feature built, as without the limit: a state that was dropped is made up for
    // by replaying features, not by building them.
    EXPECT_EQ(Kept().LastCounts().built, 1u);
    // An edit near the start of the tree, where more features follow and new states have to fit
    // into the same budget.
    Edit(L"Boss A", [](FeatureData& data) { data.values[L"Depth[0]"] = 0.005; });
    ExpectAsBuiltAfresh("boss edited under a small budget");
    EXPECT_LE(Kept().Weight(), full / 4);
}

} // namespace
