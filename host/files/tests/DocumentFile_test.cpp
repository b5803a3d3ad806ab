// Document files: a round trip keeps everything, unknown members included; a bad package does
// not open, says why and changes nothing on disk.
#include "host/api/IKelvane.h"
#include "host/files/DocumentFile.h"
#include "host/geometry/GeometryFactory.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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
    FeatureData sketch;
    sketch.typeName = L"ProfileFeature";
    sketch.name = L"Sketch1";
    FeatureData boss;
    boss.typeName = L"Boss";
    boss.name = L"Boss-Extrude1";
    boss.description = L"base";
    boss.suppressedIn = {L"Long"};
    boss.children = {sketch};
    boss.unknown = R"({"depth":0.01})";
    FeatureData plane;
    plane.typeName = L"RefPlane";
    plane.name = L"Front Plane";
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

std::string ValidJson() {
    return R"({"format":"kelvane-document","version":1,"kind":"part","activeConfiguration":"Default",
               "configurations":[{"name":"Default"}]})";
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
    };
    fs::path folder = Folder() / "bad";
    fs::create_directories(folder);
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
