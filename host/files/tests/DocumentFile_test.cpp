// Document files: a round trip keeps everything, unknown members included; a replaced file keeps
// its mode, and a failed write leaves it as it was. (Bad packages: BadPackages_test.cpp.)
#include "host/api/IConfiguration.h"
#include "host/api/IKelvane.h"
#include "host/api/IModelDoc.h"
#include "host/files/DocumentFile.h"
#include "host/files/tests/Packages.h"
#include "host/geometry/GeometryFactory.h"
#include "host/model/Application.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace kv::host;
using namespace kv::host::testing;

/// A 10 × 20 × 30 mm block made by the modeler, as a shape.
GeometryShapePtr BlockShape() {
    // The modeler comes back already holding a reference for the caller, so `Attach` takes it over
    // without adding a second one.
    kv::ComPtr<IModeler> modeler;
    modeler.Attach(CreateModeler());
    // A point, an axis direction and then the three side lengths, in metres: 0.01, 0.02 and 0.03
    // give the volume of 6e-6 that the tests check after reading.
    const double block[] = {0, 0, 0.03, 0, 0, 1, 0.01, 0.02, 0.03};
    kv::ComPtr<IBody2> body;
    modeler->CreateBlockBody(block, body.ReleaseAndGetAddressOf());
    // Gives null if the modeler made no body.
    return body ? ShapeOfBody(body.Get()) : nullptr;
}

// Sets only the two names; everything else keeps its default, which is why the test can expect
// `editState` 0 on the boss after reading.
FeatureData Feature(const std::wstring& typeName, const std::wstring& name) {
    FeatureData feature;
    feature.typeName = typeName;
    feature.name = name;
    return feature;
}

// Builds fresh data on every call, its block included, so a test may change its copy freely and
// may call this again to get the expected values.
DocumentData SampleData() {
    DocumentData data;
    data.kind = DocumentKind::Part;
    // The second configuration names the first as its parent and carries a JSON member the format
    // does not know.
    data.configurations = {{L"Default", L"", L"", L"", L"", {{L"Mass", property_type::kNumber, L"1.5"}}, ""},
                           {L"Long", L"Long version", L"longer", L"", L"Default", {}, R"({"colour":"red"})"}};
    // The active configuration is the second in the list, so a reader that just took the first
    // would be caught.
    data.activeConfiguration = L"Long";
    data.properties = {{L"Material", property_type::kText, L"Steel"},
                       {L"Bought", property_type::kYesNo, L"Yes"}};
    data.summary[0] = L"Bracket";
    data.summary[2] = L"Ana Müller";
    data.references = {{L"Ref1", L"/parts/base.kvlprt", L"", L"Boss1", L"", 1, L"Default"}};
    data.namedViews = {{L"Mine", {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0}}};
    // The length 3 has to be given: built from the literal alone, the string would stop at the
    // zero byte and hold only "a".
    data.items = {{L"notes.txt", std::string("a\0b", 3)}};
    data.preferences.toggles = {{197, true}};
    data.preferences.integers = {{47, 3}};
    data.preferences.doubles = {{7, 7850.0}};
    data.preferences.texts = {{13, L"None"}};
    kv::host::TextFormatData notes;
    notes.typeFace = L"Arial";
    notes.bold = true;
    notes.sizeMode = 1;
    notes.pointSize = 12;
    // `charHeight` is left untouched in `notes`, so that the test can see an unset field come back
    // as its default.
    data.preferences.textFormats = {{3, notes}};
    FeatureData sketch = Feature(L"ProfileFeature", L"Sketch1");
    FeatureData boss = Feature(L"Boss", L"Boss-Extrude1");
    boss.description = L"base";
    boss.suppressedIn = {L"Long"};
    // The sketch is copied into the boss here, and the boss into `data.features` further down, so
    // each must be complete before it is copied; later changes to the local would not reach the
    // data.
    boss.children = {sketch};
    boss.unknown = R"({"depth":0.01})";
    FeatureData plane = Feature(L"RefPlane", L"Front Plane");
    plane.locked = true;
    plane.editState = 3;
    data.features = {plane, boss};
    data.bodies = {{L"Block", BlockShape(), {}, {L"Long"}}};
    BuildRecordData record;
    // One body with two parallel lists of six entries, as many as the block has faces. The entries
    // differ on purpose: the third has an empty inner list and the fifth has two names, one of
    // them not ASCII.
    record.bodies = {
        {{L"Boss-Extrude1", L"Boss-Extrude1", L"Boss-Extrude1", L"Boss-Extrude1", L"Ünder", L"Boss-Extrude1"},
         {{L"Boss-Extrude1"},
          {L"Boss-Extrude1"},
          {},
          {L"Boss-Extrude1"},
          {L"Boss-Extrude1", L"Ünder"},
          {L"Boss-Extrude1"}}}};
    // Each outcome is an error code followed by body numbers: the boss has code 0 and body 0, the
    // other feature code 7 and no body.
    record.outcomes = {{L"Boss-Extrude1", {0, {0}}}, {L"Ünder", {7, {}}}};
    data.buildRecord = record;
    data.unknown = R"({"futureThing":[1,2,3]})";
    return data;
}

// Writes the sample, reads it back and compares member by member, then writes what was read and
// reads that too, so that a loss on either trip shows.
TEST(DocumentFile, RoundTripKeepsEveryMemberAndUnknownOnes) {
    fs::path first = Folder() / "first.kvlprt";
    fs::path second = Folder() / "second.kvlprt";
    FileError error;
    ASSERT_TRUE(WriteDocumentFile(first.wstring(), SampleData(), &error)) << kv::ToUtf8(error.message);
    DocumentData read;
    ASSERT_TRUE(ReadDocumentFile(first.wstring(), DocumentKind::Part, &read, &error))
        << kv::ToUtf8(error.message);

    // Sizes are asserted before the lists are indexed, since a failed `ASSERT` ends the test while
    // an index past the end would be undefined behaviour.
    ASSERT_EQ(read.configurations.size(), 2u);
    EXPECT_EQ(read.configurations[1].parent, L"Default");
    EXPECT_EQ(read.configurations[0].properties[0].value, L"1.5");
    EXPECT_EQ(read.activeConfiguration, L"Long");
    EXPECT_EQ(read.summary[2], L"Ana Müller");
    // Compared as a string of three bytes, so the zero byte and the "b" after it must both have
    // survived.
    EXPECT_EQ(read.items[0].bytes, std::string("a\0b", 3));
    EXPECT_EQ(read.preferences.integers.at(47), 3);
    EXPECT_DOUBLE_EQ(read.preferences.doubles.at(7), 7850.0);
    ASSERT_EQ(read.preferences.textFormats.count(3), 1u);
    EXPECT_EQ(read.preferences.textFormats.at(3).typeFace, L"Arial");
    EXPECT_TRUE(read.preferences.textFormats.at(3).bold);
    EXPECT_EQ(read.preferences.textFormats.at(3).pointSize, 12);
    EXPECT_DOUBLE_EQ(read.preferences.textFormats.at(3).charHeight, kv::host::TextFormatData().charHeight);
    ASSERT_EQ(read.features.size(), 2u);
    EXPECT_TRUE(read.features[0].locked);
    EXPECT_EQ(read.features[0].editState, 3);
    EXPECT_EQ(read.features[1].editState, 0);
    EXPECT_EQ(read.features[1].suppressedIn, std::vector<std::wstring>{L"Long"});
    EXPECT_EQ(read.features[1].children[0].name, L"Sketch1");
    // Unknown members are looked up by name instead of comparing the whole text, so a change of
    // spacing in the JSON does not fail the test.
    EXPECT_NE(read.unknown.find("futureThing"), std::string::npos);
    EXPECT_NE(read.features[1].unknown.find("depth"), std::string::npos);
    EXPECT_NE(read.configurations[1].unknown.find("colour"), std::string::npos);
    ASSERT_EQ(read.bodies.size(), 1u);
    EXPECT_EQ(read.bodies[0].name, L"Block");
    EXPECT_EQ(read.bodies[0].hiddenIn, std::vector<std::wstring>{L"Long"});
    kv::ComPtr<IBody2> body;
    // A body is rebuilt from the shape that was read, so the check is on working geometry: six
    // faces and the right volume, not merely on the presence of some data.
    body.Attach(CreateTemporaryBody(read.bodies[0].shape, nullptr, L""));
    ASSERT_TRUE(body);
    LONG faces = 0;
    double mass[12] = {};
    body->GetFaceCount(&faces);
    // With density 1.0, entry 3 of the result is the volume.
    body->IGetMassProperties(1.0, mass);
    EXPECT_EQ(faces, 6);
    EXPECT_NEAR(mass[3], 0.01 * 0.02 * 0.03, 1e-12);
    ASSERT_TRUE(read.buildRecord);
    ASSERT_EQ(read.buildRecord->bodies.size(), 1u);
    // The calls to `SampleData` build the record from the same literals each time, so a new one
    // serves as the expected value.
    EXPECT_EQ(read.buildRecord->bodies[0].owners, SampleData().buildRecord->bodies[0].owners);
    EXPECT_EQ(read.buildRecord->bodies[0].makers, SampleData().buildRecord->bodies[0].makers);
    ASSERT_EQ(read.buildRecord->outcomes.size(), 2u);
    EXPECT_EQ(read.buildRecord->outcomes.at(L"Ünder").errorCode, 7);
    EXPECT_EQ(read.buildRecord->outcomes.at(L"Boss-Extrude1").bodies, std::vector<std::size_t>{0});

    // Written again, the package says exactly the same.
    ASSERT_TRUE(WriteDocumentFile(second.wstring(), read, &error));
    DocumentData again;
    ASSERT_TRUE(ReadDocumentFile(second.wstring(), DocumentKind::Part, &again, &error));
    // Here the texts can be compared exactly, since both sides came out of the reader.
    EXPECT_EQ(again.unknown, read.unknown);
    EXPECT_EQ(again.features[1].unknown, read.features[1].unknown);
    EXPECT_EQ(again.configurations[1].unknown, read.configurations[1].unknown);
}

// Covers what the first round trip leaves out: typed values, values per configuration, references,
// appearances, sketches, stored bodies and the rollback position.
TEST(DocumentFile, DefinitionsSketchesAndStoredBodiesRoundTrip) {
    DocumentData data = SampleData();
    // A reference into `data.features`, so edits to `boss` land in `data`. It stays valid only as
    // long as nothing is added to or removed from that list.
    FeatureData& boss = data.features[1];
    // One value of each type: integer, double, boolean, text and a list of doubles. `LONG(6)` and
    // `std::wstring` name the wanted type outright instead of leaving the variant to choose one.
    boss.values = {{L"EndCondition[0]", LONG(6)},
                   {L"Depth[0]", 0.02},
                   {L"Depth[1]", 1.0},
                   {L"MergeResult", false},
                   {L"Standard", std::wstring(L"ISO ø")},
                   {L"SkippedInstances", std::vector<double>{2, 5}}};
    // In "Long" the depth is 0.05 instead of the 0.02 above; both must be kept apart.
    boss.configurationValues = {{L"Long", {{L"Depth[0]", 0.05}}}};
    // Three ways to refer to something: by a point with no feature name, by a feature name alone,
    // and by a feature name with an index. An index of -1 stands where none is used.
    EntityRef face{2, L"", -1, {0.005, 0.01, 0.03}};
    EntityRef plane{4, L"Front Plane", -1, {}};
    EntityRef segment{10, L"Sketch1", 3, {}};
    boss.references = {{L"EndReference[0]", {face}}, {L"SeedFeatures", {plane, segment}}};
    // Differs from the appearance given to the whole part below, so the test would notice if the
    // two were swapped.
    boss.appearance = std::array<double, 9>{1, 0, 0, 0.5, 0.5, 0.5, 0.3, 0, 0};
    SketchData sketch;
    sketch.plane = {0, 0, 0.01, 0, 0, 1, 1, 0, 0};
    // The number of values depends on the kind of segment: 6, 13 and 3 here. Only the second is
    // construction geometry and only the third has text.
    sketch.segments = {{0, {0, 0, 0.01, 0.02, 0, 0.01}, L"", false},
                       {1, {0, 0, 0.01, 0.01, 0, 0.01, 0.01, 0, 0.01, 0, 0, 1, 1}, L"", true},
                       {4, {0, 0.01, 0.01}, L"Label", false}};
    sketch.points = {{0.001, 0.002, 0.01}};
    // The sketch is copied, so the local one remains as the expected value for the comparisons
    // after reading.
    boss.children[0].sketch = sketch;
    FeatureData dome = Feature(L"Dome", L"Dome1");
    // Two bodies, so that reading back the second shows that the order holds and that each name
    // keeps a shape of its own.
    dome.storedBodies = {{L"Domed", BlockShape()}, {L"Second", BlockShape()}};
    boss.children.push_back(dome);
    data.rollbackBefore = L"Boss-Extrude1";
    data.appearance = std::array<double, 9>{0, 0, 1, 0.5, 0.5, 0.5, 0.3, 0.1, 0};

    fs::path path = Folder() / "definitions.kvlprt";
    FileError error;
    ASSERT_TRUE(WriteDocumentFile(path.wstring(), data, &error)) << kv::ToUtf8(error.message);
    DocumentData read;
    ASSERT_TRUE(ReadDocumentFile(path.wstring(), DocumentKind::Part, &read, &error))
        << kv::ToUtf8(error.message);
    const FeatureData& readBoss = read.features[1];
    EXPECT_EQ(readBoss.values, boss.values);
    // 1.0 can be printed in JSON as a bare 1, which a reader could take for an integer; the value
    // must still come back as a double.
    EXPECT_TRUE(std::holds_alternative<double>(readBoss.values.at(L"Depth[1]")));
    EXPECT_EQ(readBoss.configurationValues, boss.configurationValues);
    ASSERT_EQ(readBoss.references.at(L"SeedFeatures").size(), 2u);
    const EntityRef& readSegment = readBoss.references.at(L"SeedFeatures")[1];
    EXPECT_EQ(readSegment.kind, 10);
    EXPECT_EQ(readSegment.feature, L"Sketch1");
    EXPECT_EQ(readSegment.index, 3);
    // Compared exactly, without a tolerance, so doubles have to be written with enough digits to
    // read back as the same number.
    EXPECT_EQ(readBoss.references.at(L"EndReference[0]")[0].point, face.point);
    EXPECT_EQ(readBoss.appearance, boss.appearance);
    EXPECT_EQ(read.appearance, data.appearance);
    ASSERT_TRUE(readBoss.children[0].sketch);
    const SketchData& readSketch = *readBoss.children[0].sketch;
    EXPECT_EQ(readSketch.plane, sketch.plane);
    ASSERT_EQ(readSketch.segments.size(), 3u);
    EXPECT_EQ(readSketch.segments[1].values, sketch.segments[1].values);
    EXPECT_TRUE(readSketch.segments[1].construction);
    EXPECT_EQ(readSketch.segments[2].text, L"Label");
    EXPECT_EQ(readSketch.points, sketch.points);
    ASSERT_EQ(readBoss.children[1].storedBodies.size(), 2u);
    EXPECT_EQ(readBoss.children[1].storedBodies[1].name, L"Second");
    kv::ComPtr<IBody2> body;
    body.Attach(CreateTemporaryBody(readBoss.children[1].storedBodies[1].shape, nullptr, L""));
    ASSERT_TRUE(body);
    double mass[12] = {};
    body->IGetMassProperties(1.0, mass);
    EXPECT_NEAR(mass[3], 0.01 * 0.02 * 0.03, 1e-12);
    EXPECT_EQ(read.rollbackBefore, L"Boss-Extrude1");
    // `values` is a member the reader understands, so it must not also be kept among the unknown
    // ones.
    EXPECT_TRUE(readBoss.unknown.find("values") == std::string::npos);
}

// Writes minimal packages of versions 1 and 2 by hand; a feature that has no `values` member must
// read as one with an empty set of values, not as an error.
TEST(DocumentFile, OlderVersionsStillOpen) {
    for (int version : {1, 2}) {
        fs::path path = Folder() / ("version" + std::to_string(version) + ".kvlprt");
        WriteZip(path,
                 {{"document.json", R"({"format":"kelvane-document","version":)" + std::to_string(version) +
                                        R"(,"kind":"part","activeConfiguration":"D",
                                              "configurations":[{"name":"D"}],
                                              "features":[{"name":"A","type":"Boss"}]})"}});
        DocumentData read;
        FileError error;
        ASSERT_TRUE(ReadDocumentFile(path.wstring(), DocumentKind::Part, &read, &error))
            << kv::ToUtf8(error.message);
        ASSERT_EQ(read.features.size(), 1u);
        EXPECT_TRUE(read.features[0].values.empty());
    }
}

// The data names no configuration at all. Reading must accept that, and opening the document
// through `Application` must then give an active configuration called "Default".
TEST(DocumentFile, APartWrittenWithoutConfigurationsOpensWithDefault) {
    const fs::path path = Folder() / "unconfigured.kvlprt";
    DocumentData data;
    data.kind = DocumentKind::Part;
    data.bodies = {{L"Block", BlockShape(), {}, {}}};
    FileError error;
    ASSERT_TRUE(WriteDocumentFile(path.wstring(), data, &error)) << kv::ToUtf8(error.message);
    DocumentData read;
    ASSERT_TRUE(ReadDocumentFile(path.wstring(), DocumentKind::Part, &read, &error))
        << kv::ToUtf8(error.message);
    EXPECT_EQ(read.bodies.size(), 1u);

    kv::ComPtr<Application> host;
    host.Attach(new Application);
    kv::ComPtr<IModelDoc2> doc;
    LONG errors = -1, warnings = -1;
    BSTR name = SysAllocString(path.wstring().c_str()), none = SysAllocString(L"");
    host->OpenDocument(name, doc_type::kPart, open_option::kSilent, none, &errors, &warnings,
                       doc.GetAddressOf());
    // Freed before the assertion below, because a failing `ASSERT_TRUE` returns from the test at
    // once and would skip anything after it.
    SysFreeString(name);
    SysFreeString(none);
    ASSERT_TRUE(doc) << kv::ToUtf8(host->LastOpenError());
    kv::ComPtr<IConfiguration> active;
    doc->GetActiveConfiguration(active.GetAddressOf());
    ASSERT_TRUE(active);
    BSTR activeName = nullptr;
    active->get_Name(&activeName);
    // A null `BSTR` is replaced by an empty text, since building a `std::wstring` from a null
    // pointer is undefined; `SysFreeString` accepts null.
    EXPECT_EQ(std::wstring(activeName ? activeName : L""), L"Default");
    SysFreeString(activeName);
}

TEST(DocumentFile, APatternsSkippedInstancesFromBeforeItsVersionAreRenumberedOntoTheSameInstances) {
    // A 3 × 2 pattern (a folder's child, to show nesting) whose old file skips the instances (1, 0)
    // and (1, 1) as 1 and 4, and in configuration "E", a 2 × 3 grid, (1, 1) as 3; 7 names no
    // instance and stays. Linear patterns from version 4 on, and curve-driven ones from version 5
    // on, number them i × second count + j: 2, 3 and 4. A curve-driven pattern without its second
    // direction is one row, numbered alike before and after.
    const struct {
        // `skipped` and `inE` are the numbers expected after reading; all cases store the same 1,
        // 4, 7 and, for "E", 3.
        const char* type;
        int version;
        bool secondDirection;
        // The old number is i + j × first count. In the 3 × 2 grid (1, 1) is 1 + 1 × 3 = 4 and
        // becomes 1 × 2 + 1 = 3; in the 2 × 3 grid of "E" it is 1 + 1 × 2 = 3 and becomes 1 × 3 +
        // 1 = 4.
        std::vector<double> skipped, inE;
    } cases[] = {{"LPattern", 3, true, {2, 3, 7}, {4}},
                 {"LPattern", 4, true, {1, 4, 7}, {3}},
                 {"CurvePattern", 4, true, {2, 3, 7}, {4}},
                 {"CurvePattern", 5, true, {1, 4, 7}, {3}},
                 {"CurvePattern", 4, false, {1, 4, 7}, {3}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.version));
        // "E" gives its own counts but no `HasDirection2`, so whether its 3 becomes 4 or stays 3
        // depends on the flag in the feature's general values.
        const std::string pattern =
            R"({"name":"P","type":")" + std::string(c.type) +
            R"(","values":{"InstanceCount[0]":3,"InstanceCount[1]":2,"HasDirection2":)" +
            (c.secondDirection ? "true" : "false") +
            R"(,"SkippedInstances":[1,4,7]},"configurationValues":{"E":{"InstanceCount[0]":2,
            "InstanceCount[1]":3,"SkippedInstances":[3]}}})";
        fs::path path = Folder() / ("pattern" + std::to_string(c.version) + ".kvlprt");
        WriteZip(path,
                 {{"document.json", R"({"format":"kelvane-document","version":)" + std::to_string(c.version) +
                                        R"(,"kind":"part","activeConfiguration":"D",
                                              "configurations":[{"name":"D"},{"name":"E"}],
                                              "features":[{"name":"F","type":"FtrFolder","children":[)" +
                                        pattern + "]}]}"}});
        DocumentData read;
        FileError error;
        ASSERT_TRUE(ReadDocumentFile(path.wstring(), DocumentKind::Part, &read, &error))
            << kv::ToUtf8(error.message);
        ASSERT_EQ(read.features.size(), 1u);
        ASSERT_EQ(read.features[0].children.size(), 1u);
        const FeatureData& feature = read.features[0].children[0];
        EXPECT_EQ(std::get<std::vector<double>>(feature.values.at(L"SkippedInstances")), c.skipped);
        EXPECT_EQ(std::get<std::vector<double>>(feature.configurationValues.at(L"E").at(L"SkippedInstances")),
                  c.inE);
        // Written again, the file is of the current version and reads back the same numbers.
        ASSERT_TRUE(WriteDocumentFile(path.wstring(), read, &error)) << kv::ToUtf8(error.message);
        DocumentData again;
        ASSERT_TRUE(ReadDocumentFile(path.wstring(), DocumentKind::Part, &again, &error));
        // Catches a second renumbering: were the written file still taken for an old one, the 2
        // would be read as instance (2, 0) and turn into 4.
        EXPECT_EQ(std::get<std::vector<double>>(again.features[0].children[0].values.at(L"SkippedInstances")),
                  c.skipped);
    }
}

TEST(DocumentFile, WritingReplacesTheFileWholeAndLeavesNoTemporaryFile) {
    // A folder of its own, so that the count of entries below sees nothing from other tests.
    fs::path folder = Folder() / "atomic";
    fs::create_directories(folder);
    fs::path target = folder / "part.kvlprt";
    // The temporary a killed save left: the next save of the document removes it.
    const pid_t ended = fork();
    // The child leaves through `_exit`, which runs no exit handlers and flushes no buffers copied
    // from the test process.
    if (ended == 0)
        _exit(0);
    // Waiting also reaps the child; until then its process number would still be taken, and the
    // leftover file must bear the number of a process that is gone.
    waitpid(ended, nullptr, 0);
    // The unnamed stream creates an empty file and closes it at once. The name is a dot, the
    // document's file name, the process number and a suffix.
    std::ofstream(folder / (".part.kvlprt." + std::to_string(ended) + ".q1W2e3"));
    FileError error;
    ASSERT_TRUE(WriteDocumentFile(target.wstring(), SampleData(), &error));
    DocumentData smaller;
    smaller.configurations = {{L"Default", L"", L"", L"", L"", {}, ""}};
    smaller.activeConfiguration = L"Default";
    ASSERT_TRUE(WriteDocumentFile(target.wstring(), smaller, &error));
    // The one entry is the document itself; the planted leftover, or a temporary file from either
    // write, would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    DocumentData read;
    ASSERT_TRUE(ReadDocumentFile(target.wstring(), DocumentKind::Part, &read, &error));
    // The first write stored two features and the second none, so any found here would be left
    // from the replaced file.
    EXPECT_TRUE(read.features.empty());
    // The folder "missing" does not exist, and the writer must report a failure instead of
    // creating it.
    EXPECT_FALSE(WriteDocumentFile((folder / "missing" / "part.kvlprt").wstring(), smaller, &error));
    EXPECT_EQ(error.code, open_error::kGeneric);
}

TEST(DocumentFile, ReplacingKeepsTheModeAndANonFiniteNumberLeavesTheFileAsItWas) {
    fs::path target = Folder() / "private.kvlprt";
    FileError error;
    ASSERT_TRUE(WriteDocumentFile(target.wstring(), SampleData(), &error));
    // The mode is narrowed between the two writes, so the second must carry it over to the file
    // that takes the old one's place.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(WriteDocumentFile(target.wstring(), SampleData(), &error));
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    std::string before = ReadBytes(target);
    // JSON has no way to write infinity or NaN, so the writer has to refuse both.
    for (double bad : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        DocumentData data = SampleData();
        // The last of the sixteen numbers in the first view; the error message must point at
        // exactly this place, counting from 0.
        data.namedViews[0].orientation[15] = bad;
        EXPECT_FALSE(WriteDocumentFile(target.wstring(), data, &error));
        EXPECT_NE(kv::ToUtf8(error.message).find("not a finite number (at /namedViews/0/orientation/15)"),
                  std::string::npos)
            << kv::ToUtf8(error.message);
        // Checked after each failed write, byte for byte, so even a partly written or emptied
        // target would show.
        EXPECT_EQ(ReadBytes(target), before);
    }
    // Compares the number of all entries with the number whose names do not start with a dot. They
    // are equal only if no temporary file is left, however many documents the folder holds.
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder()), fs::directory_iterator()),
              std::count_if(fs::directory_iterator(Folder()), fs::directory_iterator(),
                            [](const fs::directory_entry& entry) {
                                return entry.path().filename().string().front() != '.';
                            }));
}

} // namespace
