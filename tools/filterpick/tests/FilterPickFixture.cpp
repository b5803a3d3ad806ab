/*
 * Builds small parts in memory and runs the filter tool on them inside an in-process host. A part
 * goes from a builder function through Open, which writes it to the test's folder and has the host
 * load it, to the tool's active document, whose engine Run then drives. The tool is reached
 * through the global g_pPSLApp, so one instance is in use at a time. SetUp must come before Start,
 * and Doc, Filter, Engine and Run work on the document that StartOn has opened.
 */
#include "tools/filterpick/tests/FilterPickFixture.h"

#include "adminlink/dnkvAdminInterface.h"
#include "framework/settings/CSettingsKey.h"
#include "host/api/IFace.h"
#include "host/app/Examples.h"
#include "host/builder/PartBuilder.h"
#include "host/builder/SplineCopy.h"
#include "host/files/DocumentFile.h"
#include "host/geometry/GeometryFactory.h"
#include "platform/base/Utf.h"
#include "platform/com/SafeArray.h"
#include "platform/testing/TestText.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/Module.h"
#include "platform/win32/Registry.h"
#include "tools/filterpick/dnpslApp.h"
#include "tools/filterpick/dnpslKvDoc.h"
#include "tools/filterpick/dnpslSettings.h"

#include <cmath>
#include <cstdlib>

namespace filterpick_test {

using namespace kv::host;
using namespace kv::host::builder;

// Lengths are in metres: a block of 40 by 20 by 10 mm.
DocumentData Box() {
    PartBuilder part;
    part.Extrude(L"Box", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.04, 0.02), 0.01);
    return part.Document();
}

// EdgeAt picks an edge by a point on it. Here this is the middle of the long edge at y = 0.02 on
// the far face, z = 0.005.
DocumentData FilletedPlate() {
    PartBuilder part;
    part.Extrude(L"Plate", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.04, 0.02), 0.005);
    part.Fillet(L"Fillet", {EdgeAt(0.02, 0.02, 0.005)}, 0.002);
    return part.Document();
}

// Of the six corners only (0.01, 0.01) turns inward, so the prism has one concave edge along its
// depth.
DocumentData LPrism() {
    PartBuilder part;
    part.Extrude(L"L",
                 Sketch(SketchPlane::Front())
                     .Polygon({{0, 0}, {0.04, 0}, {0.04, 0.01}, {0.01, 0.01}, {0.01, 0.03}, {0, 0.03}}),
                 0.01);
    return part.Document();
}

namespace {

/// The fillets' radius (metres).
constexpr double kFilletRadius = 0.003;

// The fillets come after the extrusion whose edges they pick, each by a point at half the depth:
// the inner one on the concave corner, the outer one on a convex corner. The boss covers x from 2
// to 8 mm and y from 16 to 26 mm, inside the upright leg and clear of the inner fillet, which ends
// at y = 13 mm.
PartBuilder FilletedBlockBuilder() {
    PartBuilder part;
    part.Extrude(L"L",
                 Sketch(SketchPlane::Front())
                     .Polygon({{0, 0}, {0.04, 0}, {0.04, 0.01}, {0.01, 0.01}, {0.01, 0.03}, {0, 0.03}}),
                 0.01);
    part.Fillet(L"Inner", {EdgeAt(0.01, 0.01, 0.005)}, kFilletRadius);
    part.Fillet(L"Outer", {EdgeAt(0.04, 0, 0.005)}, kFilletRadius);
    // Sharp concave edges where a boss stands on the top face.
    part.Extrude(L"Boss", Sketch(SketchPlane::Front(0.01)).Rectangle(0.002, 0.016, 0.008, 0.026), 0.004);
    return part;
}

} // namespace

DocumentData FilletedBlock() {
    return FilletedBlockBuilder().Document();
}

DocumentData SplineFilletedBlock(double degrees) {
    // A quarter arc's middle control point moved by d along the bisector turns its end tangents
    // by about d sin 45° / r.
    const double offset = std::tan(degrees * 3.14159265358979 / 180) * kFilletRadius / std::sqrt(0.5);
    const std::vector<BodyData> solids = FilletedBlockBuilder().Bodies();
    BodyData splines;
    splines.name = L"Splines";
    // Only the first solid is copied. If a step fails, the shape stays unset and the part is still
    // returned, so the failure shows up later, in the test that uses it.
    if (!solids.empty()) {
        kv::ComPtr<IBody2> solid;
        solid.Attach(CreateTemporaryBody(solids.front().shape, nullptr, L""));
        kv::ComPtr<IBody2> copy;
        if (solid)
            copy.Attach(CreateSplineCopyOffTangent(solid.Get(), offset));
        if (copy)
            splines.shape = ShapeOfBody(copy.Get());
    }
    PartBuilder part;
    part.StoredFeature(L"Imported", L"Splines").storedBodies = {splines};
    return part.Document();
}

DocumentData Sheet() {
    // The sheet is the first face of a box, copied as a body of its own.
    PartBuilder box;
    box.Extrude(L"Box", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.02, 0.02), 0.01);
    const std::vector<BodyData> solids = box.Bodies();
    BodyData sheet;
    sheet.name = L"Sheet";
    if (!solids.empty()) {
        kv::ComPtr<IBody2> solid;
        solid.Attach(CreateTemporaryBody(solids.front().shape, nullptr, L""));
        kv::ComPtr<IFace2> face;
        kv::ComPtr<IBody2> copy;
        // Each call runs only after the one before it has succeeded; otherwise the sheet keeps its
        // empty shape.
        if (solid && SUCCEEDED(solid->IGetFirstFace(face.GetAddressOf())) && face &&
            SUCCEEDED(face->ICreateSheetBody(copy.GetAddressOf())) && copy)
            sheet.shape = ShapeOfBody(copy.Get());
    }
    PartBuilder part;
    part.StoredFeature(L"BaseBody", L"Sheet").storedBodies = {sheet};
    return part.Document();
}

DocumentData Symmetric() {
    return SymmetricExample();
}

// The colour takes the first three of nine values and the rest are fixed. The caller owns the
// returned array and has to clear the variant.
VARIANT MaterialValues(double red, double green, double blue) {
    const double values[9] = {red, green, blue, 0.9, 0.6, 0.5, 0.02, 0, 0};
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, 9);
    // SafeArrayPutElement copies the number; the cast is there because its parameter is not const.
    for (LONG i = 0; i < 9; ++i)
        SafeArrayPutElement(array, &i, const_cast<double*>(&values[i]));
    VARIANT variant;
    VariantInit(&variant);
    V_VT(&variant) = VT_ARRAY | VT_R8;
    V_ARRAY(&variant) = array;
    return variant;
}

void FilterPickTest::SetUp() {
    kv::ui::ResetForTests();
    folder_ = fs::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") /
              ("filterpick-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(folder_);
    // The tool finds its resource library in the installation folder: the loader's folder.
    loader_ = kv::RegisterModuleRecord(L"AddinHub.dll", kv::FromUtf8(KV_BIN_DIR) + L"/AddinHub.so");
    // Settings saved by an earlier test would replace the defaults, so they are removed before the
    // tool can read them.
    RegDeleteTreeW(HKEY_CURRENT_USER, (std::wstring(kSettingsBasePath) + L"\\" + kPslSettingsName).c_str());
    host_.Attach(new Application);
    dnkvAdminInterface::Create();
}

// The tool ends first, while the host and the admin object it may use still exist. The admin
// object can have several references, so it is released until it is no longer valid; the module
// record goes last.
void FilterPickTest::TearDown() {
    if (g_pPSLApp)
        g_pPSLApp->OnAppDestroyNotify();
    while (dnkvAdminInterface::IsValid())
        GetAdmin()->ExternalRelease();
    FreeLibrary(loader_);
}

bool FilterPickTest::Start() {
    // The control hands the application its own reference to the host, which the application's
    // end releases.
    auto* app = new dnpslKvApp;
    // The global is set before Init, so TearDown finds the application even when Init fails.
    g_pPSLApp = app;
    host_->AddRef();
    return app->Init(host_.Get());
}

// A null result means that the file could not be written or opened; the error and warning codes
// are not passed on.
kv::ComPtr<IModelDoc2> FilterPickTest::Open(const DocumentData& data, const std::string& name) {
    kv::ComPtr<IModelDoc2> doc;
    const fs::path path = folder_ / name;
    if (!WriteDocumentFile(path.wstring(), data, nullptr))
        return doc;
    LONG errors = 0, warnings = 0;
    using kv::testing::Text;
    host_->OpenDocument(Text(path.wstring()), LONG(data.kind), 1, Text(L""), &errors, &warnings,
                        doc.GetAddressOf());
    return doc;
}

// The tool has to run before the part opens, and the final check confirms that it has taken up the
// document. The pointer returned by Open is dropped at once, as the tests reach the document
// through Doc.
bool FilterPickTest::StartOn(const DocumentData& data, const std::string& name) {
    if (!Start() || !Open(data, name) || !Doc()) {
        ADD_FAILURE() << "the tool or the part " << name << " did not start";
        return false;
    }
    return true;
}

dnpslKvDoc* FilterPickTest::Doc() const {
    return g_pPSLApp ? g_pPSLApp->GetActivePslDoc() : nullptr;
}

dnpslFilter* FilterPickTest::Filter(int row) const {
    return Doc() ? Doc()->GetFilter(row) : nullptr;
}

// Unlike Filter, this does not check for a missing document, so it may be called only after
// StartOn has succeeded.
dnpslEngine& FilterPickTest::Engine() const {
    return *Doc()->GetEngine();
}

// The old filters and results go first, so that runs don't add up. Hidden entities are switched
// off each time, and the order of the rows doesn't decide the order of the filters unless
// priorities tie.
dnpslRunCounts FilterPickTest::Run(std::initializer_list<int> rows, Kinds kinds) {
    dnpslEngine& engine = Engine();
    engine.m_filters.RemoveAll();
    engine.Reset();
    for (int row : rows)
        engine.m_filters.Add(Filter(row));
    engine.m_selectEdges = kinds.edges;
    engine.m_selectLoops = kinds.loops;
    engine.m_selectFaces = kinds.faces;
    engine.m_selectFeatures = kinds.features;
    engine.m_showHidden = 0;
    dnpslRunCounts counts;
    engine.Run(&counts);
    return counts;
}

} // namespace filterpick_test
