// The viewer bridge as its callers use it: loaded by absolute path, its functions bound by name
// (and ordinal), a viewer scene built through them and written as a glTF 2.0 binary file.
#include "host/viewer/pVConnector.h"
#include "platform/base/CString.h"
#include "platform/base/FsPath.h"
#include "platform/com/Unknown.h"
#include "platform/gdi/Drawing.h"
#include "platform/res/Resources.h"
#include "platform/win32/Module.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Loads the built bridge as a shared library and drives it only through looked-up function
// pointers. The fixture binds those pointers before each test and unloads the library afterwards.
// Tests then look at three things: the answers of the functions, the log of calls the connector
// recorded, and the glTF file that comes out, which ReadGlb takes apart. The call log and the
// viewer-installed switch are shared by the whole process, so the fixture resets them. Output
// files go into one folder under TMPDIR, or /tmp when that is not set.
fs::path Folder() {
    const char* tmp = std::getenv("TMPDIR");
    fs::path folder = fs::path(tmp ? tmp : "/tmp") / "viewer-bridge";
    fs::create_directories(folder);
    return folder;
}

/// The bridge's functions, bound one by one by name as the thickness tool binds them.
struct Bridge {
    // Has to be set before the first Bind, which looks names up in it.
    HMODULE module = nullptr;
    // These types must repeat the bridge's signatures exactly. Bind casts whatever address it
    // finds, so the compiler can't notice a difference.
    PVScene* (*CreatePVScene)() = nullptr;
    void (*DestroyPVScene)(PVScene**) = nullptr;
    PVConfiguration* (*CreatePVConfiguration)(const CString*, PVScene*) = nullptr;
    PVPart* (*CreatePVPartFromPVConfiguration)(const CString*, PVConfiguration*) = nullptr;
    PVAssembly* (*CreatePVAssemblyFromPVConfiguration)(const CString*, PVConfiguration*) = nullptr;
    PVPart* (*CreatePVPart)(const CString*, PVAssembly*) = nullptr;
    PVBody* (*CreatePVBody)(const CString*, PVScene*) = nullptr;
    int (*AddBodyToPVPart)(PVPart*, PVBody*) = nullptr;
    int (*AddBodyToAnalysis)(PVAnalysis*, PVBody*) = nullptr;
    PVFace* (*CreatePVFace)(PVBody*) = nullptr;
    PVEdge* (*CreatePVEdge)(PVBody*) = nullptr;
    int (*SetPVFacets)(PVFace*, int, const float*, const float*, int, const int*) = nullptr;
    int (*SetPVFaceColor)(PVFace*, unsigned) = nullptr;
    int (*SetPVVertexColor)(PVFace*, int, const unsigned*) = nullptr;
    int (*SetPVLine)(PVEdge*, const double*, const double*) = nullptr;
    int (*SetPVEdgeColor)(PVEdge*, unsigned) = nullptr;
    int (*SetPVEdgePattern)(PVEdge*, int) = nullptr;
    int (*AddHoleProperties)(PVConfiguration*, const double*, const double*, float) = nullptr;
    PVAnalysis* (*CreatePVAnalysis)(const CString*, const CString*, const CString*, PVScene*) = nullptr;
    PVBillBoard* (*CreatePVBillBoard)(PVAnalysis*) = nullptr;
    int (*SetPVBillBoardPen)(PVBillBoard*, PenStyle) = nullptr;
    int (*DrawPVLine)(PVBillBoard*, const double*, const double*) = nullptr;
    int (*DrawPVText)(PVBillBoard*, const CString*, const double*, const LOGFONTW*, float) = nullptr;
    int (*IsPictavoInstalled)() = nullptr;
    int (*SerializePictavoFile)(PVScene*, const CString*, int, int) = nullptr;
    int (*PublishPictavoFile)(PVScene*, const CString*, int, int) = nullptr;

    // The function type is deduced from the member passed in, so each call needs just the member
    // and its name.
    template <class F> void Bind(F*& function, const char* name) {
        function = reinterpret_cast<F*>(GetProcAddress(module, name));
        // A failed ASSERT leaves only Bind, and SetUp goes on to the next name. GoogleTest then
        // skips the test body, so no test calls through a null pointer, and one run reports every
        // name that is missing.
        ASSERT_NE(function, nullptr) << name;
    }
};

class ViewerBridge : public ::testing::Test {
protected:
    // A function added to Bridge also needs its line here, or its pointer stays null.
    void SetUp() override {
        const std::wstring path = fs::path(KV_BIN_DIR "/ViewerBridge.so").wstring();
        bridge.module = LoadLibraryW(path.c_str());
        // Leaves SetUp before any lookup in a library that did not load.
        ASSERT_NE(bridge.module, nullptr);
        Bridge& b = bridge;
        b.Bind(b.CreatePVScene, "CreatePVScene");
        b.Bind(b.DestroyPVScene, "DestroyPVScene");
        b.Bind(b.CreatePVConfiguration, "CreatePVConfiguration");
        b.Bind(b.CreatePVPartFromPVConfiguration, "CreatePVPartFromPVConfiguration");
        b.Bind(b.CreatePVAssemblyFromPVConfiguration, "CreatePVAssemblyFromPVConfiguration");
        b.Bind(b.CreatePVPart, "CreatePVPart");
        b.Bind(b.CreatePVBody, "CreatePVBody");
        b.Bind(b.AddBodyToPVPart, "AddBodyToPVPart");
        b.Bind(b.AddBodyToAnalysis, "AddBodyToAnalysis");
        b.Bind(b.CreatePVFace, "CreatePVFace");
        b.Bind(b.CreatePVEdge, "CreatePVEdge");
        b.Bind(b.SetPVFacets, "SetPVFacets");
        b.Bind(b.SetPVFaceColor, "SetPVFaceColor");
        b.Bind(b.SetPVVertexColor, "SetPVVertexColor");
        b.Bind(b.SetPVLine, "SetPVLine");
        b.Bind(b.SetPVEdgeColor, "SetPVEdgeColor");
        b.Bind(b.SetPVEdgePattern, "SetPVEdgePattern");
        b.Bind(b.AddHoleProperties, "AddHoleProperties");
        b.Bind(b.CreatePVAnalysis, "CreatePVAnalysis");
        b.Bind(b.CreatePVBillBoard, "CreatePVBillBoard");
        b.Bind(b.SetPVBillBoardPen, "SetPVBillBoardPen");
        b.Bind(b.DrawPVLine, "DrawPVLine");
        b.Bind(b.DrawPVText, "DrawPVText");
        b.Bind(b.IsPictavoInstalled, "IsPictavoInstalled");
        b.Bind(b.SerializePictavoFile, "SerializePictavoFile");
        b.Bind(b.PublishPictavoFile, "PublishPictavoFile");
        // Drops what earlier tests recorded in this process.
        PVClearRecordedCalls();
    }
    void TearDown() override {
        // One test turns the viewer off; without this reset a later test would inherit that.
        PVSetViewerInstalled(true);
        // TearDown also runs after a failed SetUp, when there may be no module to free.
        if (bridge.module)
            FreeLibrary(bridge.module);
    }
    /// The connector calls recorded since the last look, and a fresh start.
    std::vector<std::string> Calls() {
        // Taken into a local first, because the next statement empties the connector's list. Tests
        // also call this just to discard setup calls.
        std::vector<std::string> calls = PVRecordedCalls();
        PVClearRecordedCalls();
        return calls;
    }
    Bridge bridge;
};

// Reads four bytes as a little-endian number, starting from the highest: 67 6C 54 46 gives
// 0x46546C67. The cast to unsigned char stops bytes from 0x80 up from being sign-extended. Nothing
// checks the range, so the caller must know that four bytes are there.
std::uint32_t U32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + std::size_t(i)]);
    return value;
}

/// The JSON chunk of a glTF binary file, after checking its header and chunk lengths.
json ReadGlb(const fs::path& path, std::size_t* binaryLength) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_GE(bytes.size(), 20u);
    // EXPECT only records the failure and carries on, so this return is what prevents reads past
    // the end. Twenty bytes are the 12-byte file header plus the 8-byte header of the first chunk.
    if (bytes.size() < 20)
        return json();
    EXPECT_EQ(U32(bytes, 0), 0x46546C67u); // "glTF"
    EXPECT_EQ(U32(bytes, 4), 2u);
    // The header states the length of the whole file, so a truncated write shows up here.
    EXPECT_EQ(U32(bytes, 8), bytes.size());
    const std::uint32_t jsonLength = U32(bytes, 12);
    EXPECT_EQ(U32(bytes, 16), 0x4E4F534Au); // "JSON"
    // glTF pads its chunks to a multiple of four bytes.
    EXPECT_EQ(jsonLength % 4, 0u);
    *binaryLength = 0;
    // The binary chunk is optional; without it the length stays 0. With 100 bytes of JSON the
    // second chunk starts at 120 and its data at 128.
    if (20 + jsonLength < bytes.size()) {
        const std::size_t at = 20 + jsonLength;
        *binaryLength = U32(bytes, at);
        EXPECT_EQ(U32(bytes, at + 4), 0x004E4942u); // "BIN"
        // The binary data must reach exactly to the end of the file, with no further chunk behind
        // it.
        EXPECT_EQ(at + 8 + *binaryLength, bytes.size());
    }
    return json::parse(bytes.substr(20, jsonLength));
}

// Looks up a sample of exports twice, by number and by name, and expects the same address. It then
// calls the COM entry points and reads the library's string resource.
TEST_F(ViewerBridge, ExportsAnswerByOrdinalAsByNameAndTheMissingOnesAreAbsent) {
    const struct {
        unsigned ordinal;
        const char* name;
    } cases[] = {{1, "DllCanUnloadNow"},     {2, "DllGetClassObject"},      {3, "DllRegisterServer"},
                 {4, "DllUnregisterServer"}, {239, "AddBodyToAnalysis"},    {254, "CreatePVScene"},
                 {259, "DrawPVText"},        {262, "SerializePictavoFile"}, {272, "SetPVVertexColor"}};
    // GetProcAddress accepts an ordinal as a small number stored in the pointer argument itself,
    // hence the two casts.
    for (const auto& c : cases)
        EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(
                      bridge.module, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(c.ordinal)))),
                  reinterpret_cast<void*>(GetProcAddress(bridge.module, c.name)))
            << c.name;
    // Callers ask for these and must cope without them.
    EXPECT_EQ(GetProcAddress(bridge.module, "CreatePVTrajectory"), nullptr);
    EXPECT_EQ(GetProcAddress(bridge.module, "SetTransformToPVPart"), nullptr);

    auto registerServer = reinterpret_cast<HRESULT (*)()>(GetProcAddress(bridge.module, "DllRegisterServer"));
    auto unregisterServer =
        reinterpret_cast<HRESULT (*)()>(GetProcAddress(bridge.module, "DllUnregisterServer"));
    EXPECT_EQ(registerServer(), S_OK);
    EXPECT_EQ(unregisterServer(), S_OK);
    auto classObject = reinterpret_cast<HRESULT (*)(REFCLSID, REFIID, LPVOID*)>(
        GetProcAddress(bridge.module, "DllGetClassObject"));
    void* object = nullptr;
    // IID_IUnknown stands in as a class id that no factory serves.
    EXPECT_EQ(classObject(IID_IUnknown, IID_IUnknown, &object), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(object, nullptr);

    // The library's string table names the project.
    wchar_t name[64] = {};
    // LoadStringW returns the number of characters without the terminator, and "ViewerBridge" has
    // 12.
    EXPECT_EQ(LoadStringW(bridge.module, 100, name, 64), 12);
    EXPECT_EQ(std::wstring(name), L"ViewerBridge");
}

// Builds a small scene by way of the bridge, writes it, destroys it and then checks the file
// alone, so what passes has really been stored.
TEST_F(ViewerBridge, AScenePartBodyWithTwoColouredFacesAnEdgeAndABillboardTextIsWrittenAsGltf) {
    Bridge& b = bridge;
    PVScene* scene = b.CreatePVScene();
    ASSERT_NE(scene, nullptr);
    const CString configurationName(L"Default"), partName(L"bracket"), bodyName(L"Body1");
    PVConfiguration* configuration = b.CreatePVConfiguration(&configurationName, scene);
    PVPart* part = b.CreatePVPartFromPVConfiguration(&partName, configuration);
    PVBody* body = b.CreatePVBody(&bodyName, scene);
    // Checked together, because a failed configuration already makes the part null.
    ASSERT_TRUE(configuration && part && body);

    // Two triangles of the unit square, one face each, red and green (0x00BBGGRR).
    const float points[2][9] = {{0, 0, 0, 1, 0, 0, 1, 1, 0}, {0, 0, 0, 1, 1, 0, 0, 1, 0}};
    // One normal for each of the three points, all along +z; both faces share them.
    const float normals[9] = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    // Each face brings its own point list, so the indices start at 0 for both.
    const int indices[3] = {0, 1, 2};
    const unsigned colours[2] = {0x0000FF, 0x00FF00};
    for (int i = 0; i < 2; ++i) {
        PVFace* face = b.CreatePVFace(body);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(b.SetPVFacets(face, 3, points[i], normals, 3, indices), 1);
        EXPECT_EQ(b.SetPVFaceColor(face, colours[i]), 1);
        // Only the second face gets point colours on top of its face colour, so the file can show
        // the difference between the two cases.
        if (i == 1) {
            const unsigned perPoint[3] = {0xFF0000, 0xFF0000, 0x00FF00};
            EXPECT_EQ(b.SetPVVertexColor(face, 3, perPoint), 1);
        }
    }
    PVEdge* edge = b.CreatePVEdge(body);
    const double from[3] = {0, 0, 0}, to[3] = {1, 0, 0};
    EXPECT_EQ(b.SetPVLine(edge, from, to), 1);
    EXPECT_EQ(b.SetPVEdgeColor(edge, 0), 1);
    EXPECT_EQ(b.AddBodyToPVPart(part, body), 1);

    const CString analysisTitle(L"Thickness"), caption(L"Wall 2.5 mm");
    // Only the title is given; the null name is expected back from the file as an empty string.
    PVAnalysis* analysis = b.CreatePVAnalysis(nullptr, &analysisTitle, nullptr, scene);
    ASSERT_NE(analysis, nullptr);
    EXPECT_EQ(b.AddBodyToAnalysis(analysis, body), 1);
    PVBillBoard* board = b.CreatePVBillBoard(analysis);
    PenStyle pen;
    pen.colour = 0x0000FF;
    EXPECT_EQ(b.SetPVBillBoardPen(board, pen), 1);
    LOGFONTW font{};
    // The lowest weight that the bridge counts as bold.
    font.lfWeight = 700;
    const double at[3] = {10, 20, 0};
    EXPECT_EQ(b.DrawPVText(board, &caption, at, &font, 12.0f), 1);

    // A file name outside Latin-1 reaches the file system as UTF-8, not cut at a zero low byte.
    const std::wstring wideFile = kv::WidePath(Folder()) + L"/scene-\u00FC-\u5831\u544A-\U0001F600.glb";
    const fs::path file = kv::FsPath(wideFile);
    // Removes the result of an earlier run, so the file read below must come from this export.
    fs::remove(file);
    const CString fileName(wideFile.c_str());
    EXPECT_EQ(b.SerializePictavoFile(scene, &fileName, 0, 0), 1);
    b.DestroyPVScene(&scene);
    // Shows that the caller's own variable was reset, not just the scene freed.
    EXPECT_EQ(scene, nullptr);

    std::size_t binaryLength = 0;
    const json gltf = ReadGlb(file, &binaryLength);
    ASSERT_TRUE(gltf.is_object());
    EXPECT_EQ(gltf["asset"]["version"], "2.0");
    // The length stated in the JSON must agree with the chunk that was actually written.
    EXPECT_EQ(gltf["buffers"][0]["byteLength"], binaryLength);
    ASSERT_EQ(gltf["meshes"].size(), 1u);
    const json& primitives = gltf["meshes"][0]["primitives"];
    ASSERT_EQ(primitives.size(), 3u); // two faces and the edge
    // In glTF, mode 4 means triangles and mode 3, expected for the edge, a line strip.
    EXPECT_EQ(primitives[0]["mode"], 4);
    EXPECT_EQ(primitives[1]["mode"], 4);
    EXPECT_EQ(primitives[2]["mode"], 3);
    EXPECT_TRUE(primitives[0]["attributes"].contains("NORMAL"));
    // Without point colours the attribute is absent altogether, not filled with a default.
    EXPECT_FALSE(primitives[0]["attributes"].contains("COLOR_0"));
    EXPECT_TRUE(primitives[1]["attributes"].contains("COLOR_0"));
    // A primitive holds only the index of its material, so the colour is found through the
    // material list.
    const auto baseColour = [&](const json& primitive) {
        return gltf["materials"][primitive["material"].get<int>()]["pbrMetallicRoughness"]["baseColorFactor"];
    };
    // Red sits in the low byte: 0x0000FF becomes 1, 0, 0 with alpha 1, and 0x00FF00 becomes 0, 1,
    // 0. The second face keeps its green although it has point colours too.
    EXPECT_EQ(baseColour(primitives[0]), json::array({1.0, 0.0, 0.0, 1.0}));
    EXPECT_EQ(baseColour(primitives[1]), json::array({0.0, 1.0, 0.0, 1.0}));
    const json& position = gltf["accessors"][primitives[0]["attributes"]["POSITION"].get<int>()];
    EXPECT_EQ(position["count"], 3);
    // The largest x, y and z over (0,0,0), (1,0,0) and (1,1,0), each taken separately.
    EXPECT_EQ(position["max"], json::array({1.0, 1.0, 0.0}));

    std::vector<std::string> names;
    for (const json& node : gltf["nodes"])
        names.push_back(node["name"]);
    // Searches by name, so the test does not depend on the order of the nodes.
    for (const char* name : {"Default", "bracket", "Body1"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    const json& analyses = gltf["scenes"][0]["extras"]["analyses"];
    ASSERT_EQ(analyses.size(), 1u);
    EXPECT_EQ(analyses[0]["title"], "Thickness");
    EXPECT_EQ(analyses[0]["name"], "");
    EXPECT_EQ(analyses[0]["bodies"], json::array({"Body1"}));
    const json& text = analyses[0]["billboards"][0]["items"][0];
    EXPECT_EQ(text["text"], "Wall 2.5 mm");
    EXPECT_EQ(text["bold"], true);
    EXPECT_EQ(text["size"], 12.0);
    EXPECT_EQ(text["pen"]["colour"], 0x0000FF);
    // The bridge's export record: flags 1–7, integers 1 and 3 from the options, the others 0.
    EXPECT_EQ(gltf["asset"]["extras"]["export"]["flags"],
              json::array({false, true, true, true, true, true, false}));
    EXPECT_EQ(gltf["asset"]["extras"]["export"]["integers"], json::array({0, 0, 0, 0}));
    EXPECT_EQ(gltf["asset"]["extras"]["application"], "KELVANE");
}

// Follows arguments across the bridge by means of the call log: what is refused must leave the log
// empty, and what passes must appear in its converted form.
TEST_F(ViewerBridge, NamesTextsPatternsAndOptionsReachTheConnectorAsConverted) {
    Bridge& b = bridge;
    PVScene* scene = b.CreatePVScene();
    const CString empty(L""), name(L"R\u0141ib"), title(L"T");
    // Discards the call that made the scene, so the check for an empty log below covers only the
    // refused calls.
    Calls();
    // An empty required name, or a null handle, never reaches the connector.
    EXPECT_EQ(b.CreatePVConfiguration(&empty, scene), nullptr);
    EXPECT_EQ(b.CreatePVConfiguration(&name, nullptr), nullptr);
    EXPECT_EQ(b.CreatePVBody(&empty, scene), nullptr);
    // The name and description are filled in, which shows that the empty title alone is enough for
    // a refusal.
    EXPECT_EQ(b.CreatePVAnalysis(&name, &empty, &name, scene), nullptr);
    EXPECT_EQ(b.CreatePVFace(nullptr), nullptr);
    EXPECT_EQ(b.SetPVFaceColor(nullptr, 1), 0);
    EXPECT_EQ(b.AddBodyToPVPart(nullptr, nullptr), 0);
    EXPECT_TRUE(Calls().empty());

    // Characters above 255 keep their low byte only.
    PVConfiguration* configuration = b.CreatePVConfiguration(&name, scene);
    ASSERT_NE(configuration, nullptr);
    // U+0141 arrives as 0x41, the letter A. The log also shows the fixed arguments that the bridge
    // adds by itself.
    EXPECT_EQ(Calls(), std::vector<std::string>{"PVScene::createConfiguration \"RAib\" null 0 0"});

    PVBody* body = b.CreatePVBody(&title, scene);
    PVFace* face = b.CreatePVFace(body);
    PVEdge* edge = b.CreatePVEdge(body);
    const float xyz[3] = {0, 0, 0};
    const int index[3] = {0, 0, 0};
    // Missing arrays and points answer 0 instead of being read.
    EXPECT_EQ(b.SetPVFacets(face, 1, xyz, nullptr, 3, index), 0);
    EXPECT_EQ(b.SetPVVertexColor(face, 3, nullptr), 0);
    EXPECT_EQ(b.SetPVLine(edge, nullptr, nullptr), 0);
    // Drops the calls that created the body, face and edge, leaving only the two patterns to
    // compare.
    Calls();
    EXPECT_EQ(b.SetPVEdgePattern(edge, 7), 1);
    EXPECT_EQ(b.SetPVEdgePattern(edge, 0), 1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"PVEdge::setPattern 4", "PVEdge::setPattern 0"}));

    // Hole data answers what the connector answers.
    const double p[3] = {0, 0, 0}, q[3] = {0, 0, 0.01};
    EXPECT_EQ(b.AddHoleProperties(configuration, p, q, 0.005f), 1);
    // The handle and points are valid here, so this 0 is the connector's own refusal of a zero
    // diameter.
    EXPECT_EQ(b.AddHoleProperties(configuration, p, q, 0.0f), 0);

    // Billboard texts: weight 699 regular, 700 bold; the text in code page 932.
    PVAnalysis* analysis = b.CreatePVAnalysis(nullptr, &title, nullptr, scene);
    PVBillBoard* board = b.CreatePVBillBoard(analysis);
    LOGFONTW font{};
    const double at[3] = {1, 2, 0};
    const CString japanese(L"\u539A\u3055"), nothing(L"");
    font.lfWeight = 699;
    EXPECT_EQ(b.DrawPVText(board, &japanese, at, &font, 9.0f), 1);
    font.lfWeight = 700;
    EXPECT_EQ(b.DrawPVText(board, &japanese, at, &font, 9.0f), 1);
    EXPECT_EQ(b.DrawPVText(board, &nothing, at, &font, 9.0f), 0);
    EXPECT_EQ(b.DrawPVText(nullptr, &japanese, at, &font, 9.0f), 0);
    EXPECT_EQ(b.DrawPVLine(board, at, nullptr), 0);
    // Only the two good texts were added. The empty text, the null board and the line with no end
    // point left nothing behind. The handle is the connector's object, so its items can be read
    // directly.
    ASSERT_EQ(board->items.size(), 2u);
    // The two characters take two bytes each in code page 932: 8C FA and 82 B3.
    EXPECT_EQ(board->items[0].text, "\x8C\xFA\x82\xB3");
    EXPECT_FALSE(board->items[0].bold);
    EXPECT_TRUE(board->items[1].bold);

    // The options land in integers 3 and 1 of the export record; an empty file name goes nowhere.
    const fs::path file = Folder() / "published.glb";
    const CString fileName(file.wstring().c_str());
    Calls();
    EXPECT_EQ(b.SerializePictavoFile(scene, &empty, 1, 2), 0);
    EXPECT_EQ(b.SerializePictavoFile(nullptr, &fileName, 1, 2), 0);
    // Both refusals, for the empty file name and for the null scene, come before any connector
    // call.
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(b.PublishPictavoFile(scene, &fileName, 3, 5), 1);
    const std::vector<std::string> calls = Calls();
    // Publishing appears as a single entry, without a separate serialize call in the log.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], "PVEngine::publish \"" + file.string() + "\"");
    std::size_t binaryLength = 0;
    // The call passed 3 and then 5; the second option comes first in the record and the first
    // option third.
    EXPECT_EQ(ReadGlb(file, &binaryLength)["asset"]["extras"]["export"]["integers"],
              json::array({5, 0, 3, 0}));

    EXPECT_EQ(b.IsPictavoInstalled(), 1);
    // Changes the state of the whole process; TearDown sets it back.
    PVSetViewerInstalled(false);
    EXPECT_EQ(b.IsPictavoInstalled(), 0);
    b.DestroyPVScene(&scene);
    // The first call reset the variable, so this one passes the address of a null handle, while
    // the next passes no address at all.
    b.DestroyPVScene(&scene); // a null handle is left alone
    b.DestroyPVScene(nullptr);
}

// A scene that cannot be written whole leaves the file an earlier export wrote as it was, and no
// half-written file beside it.
TEST_F(ViewerBridge, ASceneWriteThatFailsPartWayKeepsTheEarlierFile) {
    Bridge& b = bridge;
    PVScene* scene = b.CreatePVScene();
    ASSERT_NE(scene, nullptr);
    const CString configurationName(L"Default"), partName(L"plate"), bodyName(L"Body1");
    PVConfiguration* configuration = b.CreatePVConfiguration(&configurationName, scene);
    PVPart* part = b.CreatePVPartFromPVConfiguration(&partName, configuration);
    PVBody* body = b.CreatePVBody(&bodyName, scene);
    PVFace* face = b.CreatePVFace(body);
    std::vector<float> points, normals;
    std::vector<int> indices;
    // Three floats for each of 3000 points make 36,000 bytes for the positions alone, far above
    // the 4096-byte limit set below. The shape is irrelevant; all points lie on one line.
    for (int i = 0; i < 3000; ++i) {
        points.insert(points.end(), {float(i), 0, 0});
        normals.insert(normals.end(), {0, 0, 1});
        indices.push_back(i);
    }
    ASSERT_EQ(b.SetPVFacets(face, 3000, points.data(), normals.data(), 3000, indices.data()), 1);
    ASSERT_EQ(b.AddBodyToPVPart(part, body), 1);

    const fs::path file = Folder() / "kept.glb";
    // The temporary stream is closed at the end of this statement, so the old content is on disk
    // before the export starts.
    std::ofstream(file, std::ios::binary) << "earlier scene";
    const CString fileName(file.wstring().c_str());
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    // Writing past the size limit raises SIGXFSZ, which by default ends the process. When it is
    // ignored, the write fails with an error that the export can report.
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit stays, so an ordinary process may raise the
    // soft one again.
    rlimit small = limit;
    small.rlim_cur = 4096; // the scene's file is larger than this
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int written = b.SerializePictavoFile(scene, &fileName, 0, 0);
    // The limit and the signal handler are restored before the checks, so neither a failed check
    // nor its output runs under the small limit.
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(written, 0);
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "earlier scene");
    int beside = 0;
    // A match at position 0 means the name starts with "kept.glb."; the final dot leaves out
    // kept.glb itself. Each match adds 1.
    for (const fs::directory_entry& entry : fs::directory_iterator(Folder()))
        beside += entry.path().filename().string().rfind("kept.glb.", 0) == 0;
    EXPECT_EQ(beside, 0);

    // Once the limit is gone the same export replaces the file.
    EXPECT_EQ(b.SerializePictavoFile(scene, &fileName, 0, 0), 1);
    std::size_t binaryLength = 0;
    EXPECT_EQ(ReadGlb(file, &binaryLength)["asset"]["version"], "2.0");
    b.DestroyPVScene(&scene);
}

} // namespace
