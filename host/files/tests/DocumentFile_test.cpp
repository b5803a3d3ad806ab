// Document files: a round trip keeps everything, unknown members included; a bad package does
// not open, says why and changes nothing on disk.
#include "host/api/IKelvane.h"
#include "host/files/DocumentFile.h"
#include "host/geometry/GeometryFactory.h"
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

namespace {

namespace fs = std::filesystem;
using namespace kv::host;

fs::path Folder() {
    const char* tmp = std::getenv("TMPDIR");
    fs::path folder = fs::path(tmp ? tmp : "/tmp") / "document-files";
    fs::create_directories(folder);
    return folder;
}

/// A 10 × 20 × 30 mm block made by the modeler, as a shape.
GeometryShapePtr BlockShape() {
    kv::ComPtr<IModeler> modeler;
    modeler.Attach(CreateModeler());
    const double block[] = {0, 0, 0.03, 0, 0, 1, 0.01, 0.02, 0.03};
    kv::ComPtr<IBody2> body;
    modeler->CreateBlockBody(block, body.ReleaseAndGetAddressOf());
    return body ? ShapeOfBody(body.Get()) : nullptr;
}

FeatureData Feature(const std::wstring& typeName, const std::wstring& name) {
    FeatureData feature;
    feature.typeName = typeName;
    feature.name = name;
    return feature;
}

DocumentData SampleData() {
    DocumentData data;
    data.kind = DocumentKind::Part;
    data.configurations = {{L"Default", L"", L"", L"", L"", {{L"Mass", property_type::kNumber, L"1.5"}}, ""},
                           {L"Long", L"Long version", L"longer", L"", L"Default", {}, R"({"colour":"red"})"}};
    data.activeConfiguration = L"Long";
    data.properties = {{L"Material", property_type::kText, L"Steel"},
                       {L"Bought", property_type::kYesNo, L"Yes"}};
    data.summary[0] = L"Bracket";
    data.summary[2] = L"Ana Müller";
    data.references = {{L"Ref1", L"/parts/base.kvlprt", L"", L"Boss1", L"", 1, L"Default"}};
    data.namedViews = {{L"Mine", {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0}}};
    data.items = {{L"notes.txt", std::string("a\0b", 3)}};
    data.preferences.toggles = {{197, true}};
    data.preferences.integers = {{47, 3}};
    data.preferences.doubles = {{7, 7850.0}};
    data.preferences.texts = {{13, L"None"}};
    FeatureData sketch = Feature(L"ProfileFeature", L"Sketch1");
    FeatureData boss = Feature(L"Boss", L"Boss-Extrude1");
    boss.description = L"base";
    boss.suppressedIn = {L"Long"};
    boss.children = {sketch};
    boss.unknown = R"({"depth":0.01})";
    FeatureData plane = Feature(L"RefPlane", L"Front Plane");
    plane.locked = true;
    data.features = {plane, boss};
    data.bodies = {{L"Block", BlockShape()}};
    data.unknown = R"({"futureThing":[1,2,3]})";
    return data;
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

/// A package with the given entries, written byte for byte.
void WriteZip(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& entries) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, bytes] : entries) {
        zip_fileinfo info{};
        ASSERT_EQ(
            zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6),
            ZIP_OK);
        zipWriteInFileInZip(zip, bytes.data(), unsigned(bytes.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}

TEST(DocumentFile, RoundTripKeepsEveryMemberAndUnknownOnes) {
    fs::path first = Folder() / "first.kvlprt";
    fs::path second = Folder() / "second.kvlprt";
    FileError error;
    ASSERT_TRUE(WriteDocumentFile(first.wstring(), SampleData(), &error)) << kv::ToUtf8(error.message);
    DocumentData read;
    ASSERT_TRUE(ReadDocumentFile(first.wstring(), DocumentKind::Part, &read, &error))
        << kv::ToUtf8(error.message);

    ASSERT_EQ(read.configurations.size(), 2u);
    EXPECT_EQ(read.configurations[1].parent, L"Default");
    EXPECT_EQ(read.configurations[0].properties[0].value, L"1.5");
    EXPECT_EQ(read.activeConfiguration, L"Long");
    EXPECT_EQ(read.summary[2], L"Ana Müller");
    EXPECT_EQ(read.items[0].bytes, std::string("a\0b", 3));
    EXPECT_EQ(read.preferences.integers.at(47), 3);
    EXPECT_DOUBLE_EQ(read.preferences.doubles.at(7), 7850.0);
    ASSERT_EQ(read.features.size(), 2u);
    EXPECT_TRUE(read.features[0].locked);
    EXPECT_EQ(read.features[1].suppressedIn, std::vector<std::wstring>{L"Long"});
    EXPECT_EQ(read.features[1].children[0].name, L"Sketch1");
    EXPECT_NE(read.unknown.find("futureThing"), std::string::npos);
    EXPECT_NE(read.features[1].unknown.find("depth"), std::string::npos);
    EXPECT_NE(read.configurations[1].unknown.find("colour"), std::string::npos);
    ASSERT_EQ(read.bodies.size(), 1u);
    EXPECT_EQ(read.bodies[0].name, L"Block");
    kv::ComPtr<IBody2> body;
    body.Attach(CreateTemporaryBody(read.bodies[0].shape, nullptr, L""));
    ASSERT_TRUE(body);
    LONG faces = 0;
    double mass[12] = {};
    body->GetFaceCount(&faces);
    body->IGetMassProperties(1.0, mass);
    EXPECT_EQ(faces, 6);
    EXPECT_NEAR(mass[3], 0.01 * 0.02 * 0.03, 1e-12);

    // Written again, the package says exactly the same.
    ASSERT_TRUE(WriteDocumentFile(second.wstring(), read, &error));
    DocumentData again;
    ASSERT_TRUE(ReadDocumentFile(second.wstring(), DocumentKind::Part, &again, &error));
    EXPECT_EQ(again.unknown, read.unknown);
    EXPECT_EQ(again.features[1].unknown, read.features[1].unknown);
    EXPECT_EQ(again.configurations[1].unknown, read.configurations[1].unknown);
}

TEST(DocumentFile, DefinitionsSketchesAndStoredBodiesRoundTrip) {
    DocumentData data = SampleData();
    FeatureData& boss = data.features[1];
    boss.values = {{L"EndCondition[0]", LONG(6)},
                   {L"Depth[0]", 0.02},
                   {L"Depth[1]", 1.0},
                   {L"MergeResult", false},
                   {L"Standard", std::wstring(L"ISO ø")},
                   {L"SkippedInstances", std::vector<double>{2, 5}}};
    boss.configurationValues = {{L"Long", {{L"Depth[0]", 0.05}}}};
    EntityRef face{2, L"", -1, {0.005, 0.01, 0.03}};
    EntityRef plane{4, L"Front Plane", -1, {}};
    EntityRef segment{10, L"Sketch1", 3, {}};
    boss.references = {{L"EndReference[0]", {face}}, {L"SeedFeatures", {plane, segment}}};
    boss.appearance = std::array<double, 9>{1, 0, 0, 0.5, 0.5, 0.5, 0.3, 0, 0};
    SketchData sketch;
    sketch.plane = {0, 0, 0.01, 0, 0, 1, 1, 0, 0};
    sketch.segments = {{0, {0, 0, 0.01, 0.02, 0, 0.01}, L"", false},
                       {1, {0, 0, 0.01, 0.01, 0, 0.01, 0.01, 0, 0.01, 0, 0, 1, 1}, L"", true},
                       {4, {0, 0.01, 0.01}, L"Label", false}};
    sketch.points = {{0.001, 0.002, 0.01}};
    boss.children[0].sketch = sketch;
    FeatureData dome = Feature(L"Dome", L"Dome1");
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
    EXPECT_TRUE(std::holds_alternative<double>(readBoss.values.at(L"Depth[1]")));
    EXPECT_EQ(readBoss.configurationValues, boss.configurationValues);
    ASSERT_EQ(readBoss.references.at(L"SeedFeatures").size(), 2u);
    const EntityRef& readSegment = readBoss.references.at(L"SeedFeatures")[1];
    EXPECT_EQ(readSegment.kind, 10);
    EXPECT_EQ(readSegment.feature, L"Sketch1");
    EXPECT_EQ(readSegment.index, 3);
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
    EXPECT_TRUE(readBoss.unknown.find("values") == std::string::npos);
}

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

TEST(DocumentFile, WritingReplacesTheFileWholeAndLeavesNoTemporaryFile) {
    fs::path folder = Folder() / "atomic";
    fs::create_directories(folder);
    fs::path target = folder / "part.kvlprt";
    FileError error;
    ASSERT_TRUE(WriteDocumentFile(target.wstring(), SampleData(), &error));
    DocumentData smaller;
    smaller.configurations = {{L"Default", L"", L"", L"", L"", {}, ""}};
    smaller.activeConfiguration = L"Default";
    ASSERT_TRUE(WriteDocumentFile(target.wstring(), smaller, &error));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    DocumentData read;
    ASSERT_TRUE(ReadDocumentFile(target.wstring(), DocumentKind::Part, &read, &error));
    EXPECT_TRUE(read.features.empty());
    EXPECT_FALSE(WriteDocumentFile((folder / "missing" / "part.kvlprt").wstring(), smaller, &error));
    EXPECT_EQ(error.code, open_error::kGeneric);
}

TEST(DocumentFile, ReplacingKeepsTheModeAndANonFiniteNumberLeavesTheFileAsItWas) {
    fs::path target = Folder() / "private.kvlprt";
    FileError error;
    ASSERT_TRUE(WriteDocumentFile(target.wstring(), SampleData(), &error));
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(WriteDocumentFile(target.wstring(), SampleData(), &error));
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    std::string before = ReadBytes(target);
    for (double bad : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        DocumentData data = SampleData();
        data.namedViews[0].orientation[15] = bad;
        EXPECT_FALSE(WriteDocumentFile(target.wstring(), data, &error));
        EXPECT_NE(kv::ToUtf8(error.message).find("not a finite number (at /namedViews/0/orientation/15)"),
                  std::string::npos)
            << kv::ToUtf8(error.message);
        EXPECT_EQ(ReadBytes(target), before);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder()), fs::directory_iterator()),
              std::count_if(fs::directory_iterator(Folder()), fs::directory_iterator(),
                            [](const fs::directory_entry& entry) {
                                return entry.path().filename().string().front() != '.';
                            }));
}

std::string ValidJson() {
    return R"({"format":"kelvane-document","version":1,"kind":"part","activeConfiguration":"Default",
               "configurations":[{"name":"Default"}]})";
}

/// A version 3 part whose one feature carries `member` (JSON member text).
std::string FeatureJson(const std::string& member) {
    return R"({"format":"kelvane-document","version":3,"kind":"part","activeConfiguration":"D",
               "configurations":[{"name":"D"}],"features":[{"name":"A","type":"Boss",)" +
           member + "}]}";
}

/// A version 3 part whose features nest `levels` deep.
std::string FeatureTreeJson(int levels) {
    std::string tree;
    for (int i = 0; i < levels; ++i)
        tree += R"({"name":"F)" + std::to_string(i) + R"(","type":"Boss","children":[)";
    for (int i = 0; i < levels; ++i)
        tree += "]}";
    return R"({"format":"kelvane-document","version":3,"kind":"part","activeConfiguration":"D",
               "configurations":[{"name":"D"}],"features":[)" +
           tree + "]}";
}

/// The bytes of a small package whose central directory declares `sizes` for some entries:
/// the reader judges entries by their declared sizes before it inflates any.
std::string DeclaredSizes(const std::vector<std::pair<std::string, std::string>>& entries,
                          const std::map<std::string, std::uint32_t>& sizes) {
    fs::path path = Folder() / "declared.zip";
    WriteZip(path, entries);
    std::string bytes = ReadBytes(path);
    fs::remove(path);
    for (std::size_t at = bytes.find("PK\x01\x02"); at != std::string::npos;
         at = bytes.find("PK\x01\x02", at + 4)) {
        std::size_t nameLength = std::uint8_t(bytes[at + 28]) | std::uint8_t(bytes[at + 29]) << 8;
        auto size = sizes.find(bytes.substr(at + 46, nameLength));
        for (int k = 0; size != sizes.end() && k < 4; ++k)
            bytes[at + 24 + k] = char(size->second >> (8 * k));
    }
    return bytes;
}

struct BadPackage {
    const char* name;
    std::vector<std::pair<std::string, std::string>> entries; ///< empty: the bytes of `raw`
    std::string raw;
    LONG code;
    const char* says;
};

TEST(DocumentFile, BadPackagesDoNotOpenAndSayWhy) {
    fs::path whole = Folder() / "whole.kvlprt";
    ASSERT_TRUE(WriteDocumentFile(whole.wstring(), SampleData(), nullptr));
    std::string complete = ReadBytes(whole);
    const std::vector<BadPackage> cases = {
        {"truncated",
         {},
         complete.substr(0, complete.size() / 2),
         open_error::kGeneric,
         "damaged or truncated"},
        {"not a zip", {}, "PK\x03\x04 truncated", open_error::kGeneric, "damaged or truncated"},
        {"bad json", {{"document.json", "{\"format\": "}}, "", open_error::kGeneric, "not valid JSON"},
        {"no document", {{"other.txt", "x"}}, "", open_error::kGeneric, "no document.json"},
        {"escaping entry",
         {{"document.json", ValidJson()}, {"../outside.txt", "x"}},
         "",
         open_error::kGeneric,
         "outside the package"},
        {"absolute entry",
         {{"document.json", ValidJson()}, {"/tmp/evil.txt", "x"}},
         "",
         open_error::kGeneric,
         "outside the package"},
        {"future version",
         {{"document.json", R"({"format":"kelvane-document","version":99,"kind":"part"})"}},
         "",
         open_error::kFutureVersion,
         "newer version"},
        {"wrong kind",
         {{"document.json", R"({"format":"kelvane-document","version":1,"kind":"drawing"})"}},
         "",
         open_error::kTypeMismatch,
         "holds a drawing"},
        {"duplicate feature names",
         {{"document.json",
           R"({"format":"kelvane-document","version":1,"kind":"part","activeConfiguration":"D",
             "configurations":[{"name":"D"}],"features":[{"name":"A","type":"Boss"},{"name":"A","type":"Cut"}]})"}},
         "",
         open_error::kGeneric,
         "repeats the feature name"},
        {"unknown active configuration",
         {{"document.json",
           R"({"format":"kelvane-document","version":1,"kind":"part","activeConfiguration":"X",
             "configurations":[{"name":"D"}]})"}},
         "",
         open_error::kGeneric,
         "activeConfiguration"},
        {"stored file missing",
         {{"document.json",
           R"({"format":"kelvane-document","version":1,"kind":"part","activeConfiguration":"D",
             "configurations":[{"name":"D"}],"items":[{"name":"a.txt"}]})"}},
         "",
         open_error::kGeneric,
         "does not hold"},
        {"body text malformed",
         {{"document.json",
           R"({"format":"kelvane-document","version":2,"kind":"part","activeConfiguration":"D",
             "configurations":[{"name":"D"}],"bodies":[{"name":"B"}]})"},
          {"bodies/1.brep", "CASCADE Topology V1\nLocations 3\nnonsense"}},
         "",
         open_error::kGeneric,
         "bodies/1.brep is not a readable body"},
        {"body entry missing",
         {{"document.json",
           R"({"format":"kelvane-document","version":2,"kind":"part","activeConfiguration":"D",
             "configurations":[{"name":"D"}],"bodies":[{"name":"B"}]})"}},
         "",
         open_error::kGeneric,
         "has no bodies/1.brep"},
        {"reference of no entity kind",
         {{"document.json", FeatureJson(R"("references":{"Edges":[{"kind":7,"point":[0,0,0]}]})")}},
         "",
         open_error::kGeneric,
         "references.Edges[0] has no valid entity kind"},
        {"segment short of numbers",
         {{"document.json", FeatureJson(R"("sketch":{"segments":[{"kind":0,"values":[0,0,0,1,0]}]})")}},
         "",
         open_error::kGeneric,
         "segments[0] does not hold the numbers its kind needs"},
        {"value that is no definition value",
         {{"document.json", FeatureJson(R"("values":{"Depth[0]":null})")}},
         "",
         open_error::kGeneric,
         "values.Depth[0] is not a definition value"},
        {"appearance short of values",
         {{"document.json", FeatureJson(R"("appearance":[1,0,0])")}},
         "",
         open_error::kGeneric,
         "appearance does not hold 9 numbers"},
        {"stored body entry missing",
         {{"document.json", FeatureJson(R"("storedBodies":[{"name":"B"}])")}},
         "",
         open_error::kGeneric,
         "has no stored/1.brep"},
        {"rollback before no feature",
         {{"document.json",
           R"({"format":"kelvane-document","version":3,"kind":"part","activeConfiguration":"D",
             "configurations":[{"name":"D"}],"features":[{"name":"A","type":"Boss"}],"rollbackBefore":"Z"})"}},
         "",
         open_error::kGeneric,
         "rollbackBefore names no top-level feature"},
        {"component model outside the folder",
         {{"document.json",
           R"({"format":"kelvane-document","version":3,"kind":"part","activeConfiguration":"D",
             "configurations":[{"name":"D"}],"components":[{"name":"P-1","model":"../block.kvlprt"}]})"}},
         "",
         open_error::kGeneric,
         "not a path inside the document's folder"},
        {"component model at an absolute path",
         {{"document.json",
           R"({"format":"kelvane-document","version":3,"kind":"part","activeConfiguration":"D",
             "configurations":[{"name":"D"}],"components":[{"name":"P-1","model":"/tmp/block.kvlprt"}]})"}},
         "",
         open_error::kGeneric,
         "not a path inside the document's folder"},
        {"component model that is no model file",
         {{"document.json",
           R"({"format":"kelvane-document","version":3,"kind":"part","activeConfiguration":"D",
             "configurations":[{"name":"D"}],"components":[{"name":"P-1","model":"notes.txt"}]})"}},
         "",
         open_error::kGeneric,
         "does not name a part or assembly file"},
        {"components in a part",
         {{"document.json",
           R"({"format":"kelvane-document","version":3,"kind":"part","activeConfiguration":"D",
             "configurations":[{"name":"D"}],"components":[{"name":"P-1","model":"block.kvlprt"}]})"}},
         "",
         open_error::kGeneric,
         "only an assembly holds components"},
        {"drawing view model outside the folder",
         {{"document.json",
           R"({"format":"kelvane-document","version":3,"kind":"part","activeConfiguration":"D",
             "configurations":[{"name":"D"}],"sheets":[{"name":"S","views":[{"name":"V","model":"sub/../../b.kvlprt"}]}]})"}},
         "",
         open_error::kGeneric,
         "not a path inside the document's folder"},
        {"current sheet of no sheet",
         {{"document.json",
           R"({"format":"kelvane-document","version":3,"kind":"part","activeConfiguration":"D",
             "configurations":[{"name":"D"}],"currentSheet":"S"})"}},
         "",
         open_error::kGeneric,
         "currentSheet names no sheet"},
        {"component model linked outside the folder",
         {{"document.json",
           R"({"format":"kelvane-document","version":3,"kind":"part","activeConfiguration":"D",
             "configurations":[{"name":"D"}],"components":[{"name":"P-1","model":"lnk.kvlprt"}]})"}},
         "",
         open_error::kGeneric,
         "leads outside the document's folder"},
        {"feature tree deeper than the limit",
         {{"document.json", FeatureTreeJson(220)}},
         "",
         open_error::kGeneric,
         "nests features deeper than 200 levels"},
        {"feature tree 10,000 levels deep",
         {{"document.json", FeatureTreeJson(10000)}},
         "",
         open_error::kGeneric,
         "deeper than 512 levels"},
        {"unknown member nested 100,000 levels",
         {{"document.json", ValidJson().substr(0, ValidJson().size() - 1) + R"(,"x":)" +
                                std::string(100000, '[') + std::string(100000, ']') + "}"}},
         "",
         open_error::kGeneric,
         "deeper than 512 levels"},
        {"reference kind beyond 32 bits",
         {{"document.json", FeatureJson(R"("references":{"E":[{"kind":4294967299,"point":[0,0,0]}]})")}},
         "",
         open_error::kGeneric,
         "references.E[0].kind is a whole number out of range"},
        {"reference index beyond 32 bits",
         {{"document.json", FeatureJson(R"("references":{"E":[{"kind":10,"index":4294967299}]})")}},
         "",
         open_error::kGeneric,
         "index is a whole number out of range"},
        {"segment kind beyond 32 bits",
         {{"document.json",
           FeatureJson(R"("sketch":{"segments":[{"kind":4294967296,"values":[0,0,0,1,0,0]}]})")}},
         "",
         open_error::kGeneric,
         "segments[0].kind is a whole number out of range"},
        {"definition value beyond 64 bits",
         {{"document.json", FeatureJson(R"("values":{"Count":18446744073709551615})")}},
         "",
         open_error::kGeneric,
         "values.Count is a whole number out of range"},
        {"property type beyond 32 bits",
         {{"document.json",
           R"({"format":"kelvane-document","version":3,"kind":"part","activeConfiguration":"D",
             "configurations":[{"name":"D"}],"properties":[{"name":"P","type":4294967326}]})"}},
         "",
         open_error::kGeneric,
         "properties[0].type is a whole number out of range"},
        {"preference beyond 32 bits",
         {{"document.json",
           R"({"format":"kelvane-document","version":3,"kind":"part","activeConfiguration":"D",
             "configurations":[{"name":"D"}],"preferences":{"integers":{"47":4294967299}}})"}},
         "",
         open_error::kGeneric,
         "preferences.integers.47 is a whole number out of range"},
        {"schema version of 2^63",
         {{"document.json", R"({"format":"kelvane-document","version":9223372036854775808,"kind":"part"})"}},
         "",
         open_error::kFutureVersion,
         "newer version"},
        {"document.json larger than the limit",
         {},
         DeclaredSizes({{"document.json", ValidJson()}}, {{"document.json", 40u << 20}}),
         open_error::kGeneric,
         "document.json larger than this host accepts (32 MB)"},
        {"entries unpacking to more than the limit",
         {},
         DeclaredSizes({{"document.json", ValidJson()}, {"items/a", "a"}, {"items/b", "b"}, {"items/c", "c"}},
                       {{"items/a", 200u << 20}, {"items/b", 200u << 20}, {"items/c", 200u << 20}}),
         open_error::kGeneric,
         "unpacks to more than this host accepts (512 MB)"},
    };
    fs::path folder = Folder() / "bad";
    fs::create_directories(folder);
    // A model inside the folder by name only: the link leads to a part beside the folder.
    fs::remove(folder / "lnk.kvlprt");
    fs::create_symlink("../whole.kvlprt", folder / "lnk.kvlprt");
    for (const BadPackage& bad : cases) {
        SCOPED_TRACE(bad.name);
        fs::path path = folder / (std::string(bad.name) + ".kvlprt");
        if (bad.entries.empty())
            std::ofstream(path, std::ios::binary) << bad.raw;
        else
            WriteZip(path, bad.entries);
        std::string before = ReadBytes(path);
        auto listing = [&] {
            std::vector<fs::path> names;
            for (const auto& entry : fs::recursive_directory_iterator(Folder()))
                names.push_back(entry.path());
            return names;
        };
        std::vector<fs::path> filesBefore = listing();
        DocumentData data;
        data.activeConfiguration = L"untouched";
        FileError error;
        EXPECT_FALSE(ReadDocumentFile(path.wstring(), DocumentKind::Part, &data, &error));
        EXPECT_EQ(error.code, bad.code);
        EXPECT_NE(kv::ToUtf8(error.message).find(bad.says), std::string::npos) << kv::ToUtf8(error.message);
        EXPECT_EQ(data.activeConfiguration, L"untouched");
        EXPECT_EQ(ReadBytes(path), before);
        EXPECT_EQ(listing(), filesBefore);
    }
    FileError error;
    DocumentData data;
    EXPECT_FALSE(ReadDocumentFile((folder / "absent.kvlprt").wstring(), DocumentKind::Part, &data, &error));
    EXPECT_EQ(error.code, open_error::kFileNotFound);
}

} // namespace
