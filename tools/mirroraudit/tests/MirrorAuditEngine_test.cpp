// The part symmetry engine on real geometry: a copy of the body is split by the plane, one side
// mirrored onto the other and compared, and every compared face leads back to the user's face.
#include "MIL/KV/modeler.h"
#include "MIL/MilStatus.h"
#include "adminlink/dnkvAdminInterface.h"
#include "framework/app/dnResLoader.h"
#include "framework/docs/CKvAssemblyDoc.h"
#include "host/api/IAssemblyDoc.h"
#include "host/api/IBody.h"
#include "host/api/IComponent.h"
#include "host/api/IDocExtension.h"
#include "host/api/IEnumBodies.h"
#include "host/api/IFace.h"
#include "host/api/IMathUtility.h"
#include "host/api/IModeler.h"
#include "host/api/IPartDoc.h"
#include "host/app/Examples.h"
#include "host/builder/PartBuilder.h"
#include "host/files/DocumentFile.h"
#include "host/geometry/GeometryFactory.h"
#include "host/model/Application.h"
#include "host/model/assembly/tests/AssemblyFixtures.h"
#include "pageframework/dialogs/dnMultiProgress.h"
#include "platform/base/Utf.h"
#include "platform/com/ArrayVariant.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"
#include "platform/mfc/window/Messages.h"
#include "platform/testing/TestText.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/Module.h"
#include "tools/mirroraudit/dnsckApp.h"
#include "tools/mirroraudit/dnsckDoc.h"
#include "tools/mirroraudit/dnsckMirrorAudit.h"
#include "tools/mirroraudit/dnsckMirrorAuditAsm.h"
#include "tools/mirroraudit/dnsckPlaneSearch.h"
#include "tools/mirroraudit/dnsckProgress.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>

namespace {

namespace fs = std::filesystem;
using namespace kv::host;
using namespace kv::host::builder;
using kv::host::testing::ComponentOf;

/// A 100 × 40 × 10 mm block centred on "Right Plane" (x = 0) with round bosses on its front at
/// the given x positions, and with `hole` a hole through it on the +x side.
DocumentData BlockWithBosses(const std::vector<double>& bossesAt, bool hole = false) {
    PartBuilder part;
    part.Extrude(L"Base", Sketch(SketchPlane::Front()).Rectangle(-0.05, 0, 0.05, 0.04), 0.01);
    int number = 0;
    for (double x : bossesAt)
        part.Extrude(L"Boss" + std::to_wstring(++number),
                     Sketch(SketchPlane::Front(0.01)).Circle(x, 0.02, 0.008), 0.02);
    if (hole)
        part.CutThroughAll(L"Hole", Sketch(SketchPlane::Front()).Circle(0.035, 0.006, 0.003));
    return part.Document();
}

/// A bar on the +x side with `teeth` teeth reaching across x = 0 to x = -0.02.
DocumentData Comb(int teeth) {
    PartBuilder part;
    part.Extrude(L"Bar", Sketch(SketchPlane::Front()).Rectangle(0.01, 0, 0.03, 0.01 * teeth), 0.01);
    for (int i = 0; i < teeth; ++i)
        part.Extrude(
            L"Tooth" + std::to_wstring(i + 1),
            Sketch(SketchPlane::Front()).Rectangle(-0.02, 0.01 * i + 0.0025, 0.01, 0.01 * i + 0.0075), 0.01);
    return part.Document();
}

/// A block on the +x side with a 0.1 mm plate standing in x = 0: cut, the plate's -x half lies
/// within the side tolerance of the plane.
DocumentData BlockWithSliver() {
    PartBuilder part;
    part.Extrude(L"Block", Sketch(SketchPlane::Front()).Rectangle(5e-5, 0, 0.05, 0.04), 0.01);
    part.Extrude(L"Plate", Sketch(SketchPlane::Front()).Rectangle(-5e-5, -0.02, 5e-5, 0.06), 0.01);
    return part.Document();
}

/// The face ids of a body in face order.
std::vector<LONG> FaceIds(IBody2* body) {
    std::vector<LONG> ids;
    kv::ComPtr<IFace2> face;
    body->IGetFirstFace(face.GetAddressOf());
    while (face) {
        LONG id = -1;
        face->GetFaceId(&id);
        ids.push_back(id);
        kv::ComPtr<IFace2> next;
        face->IGetNextFace(next.GetAddressOf());
        face = next;
    }
    return ids;
}

/// The references each face of `body` has, in face order, besides the walk's own.
std::vector<ULONG> FaceReferences(IBody2* body) {
    std::vector<ULONG> counts;
    kv::ComPtr<IFace2> face;
    body->IGetFirstFace(face.GetAddressOf());
    while (face) {
        face->AddRef();
        counts.push_back(face->Release() - 1);
        kv::ComPtr<IFace2> next;
        face->IGetNextFace(next.GetAddressOf());
        face = next;
    }
    return counts;
}

class MirrorAuditEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        kv::ui::ResetForTests();
        host_.Attach(new Application);
    }
    void TearDown() override {
        if (g_pSCKApp && started_)
            g_pSCKApp->OnAppDestroyNotify();
        if (started_)
            while (dnkvAdminInterface::IsValid())
                GetAdmin()->ExternalRelease();
        if (loader_)
            FreeLibrary(loader_);
    }

    /// Starts the tool on the test host, so that it shows its messages with its own texts.
    void StartTool() {
        dnkvAdminInterface::Create();
        started_ = true;
        loader_ = kv::RegisterModuleRecord(L"AddinHub.dll", kv::FromUtf8(KV_BIN_DIR) + L"/AddinHub.so");
        ASSERT_EQ(dnsckInitUserDLL3(host_.Get()), 0);
        ASSERT_TRUE(g_pSCKApp);
    }

    /// Opens `data` as a part and takes its first body.
    void Open(const DocumentData& data, const std::string& name) {
        const fs::path path =
            fs::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") / ("sck-" + name);
        ASSERT_TRUE(WriteDocumentFile(path.wstring(), data, nullptr));
        LONG errors = 0, warnings = 0;
        host_->OpenDocument(kv::testing::Text(path.wstring()), LONG(data.kind), 1, kv::testing::Text(L""),
                            &errors, &warnings, doc_.ReleaseAndGetAddressOf());
        ASSERT_TRUE(doc_);
        kv::ComPtr<IPartDoc> part;
        doc_->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(part.GetAddressOf()));
        VARIANT bodies;
        VariantInit(&bodies);
        ASSERT_EQ(part->GetBodies(0, 0, &bodies), S_OK);
        body_ = kv::com::ObjectsOf<IBody2>(bodies).at(0);
        VariantClear(&bodies);
        ASSERT_TRUE(body_);
    }

    /// The plane x = `x` as a face covering the body, and a plane frame whose XY plane it is.
    void Plane(double x) {
        kv::ComPtr<IModeler> modeler;
        modeler.Attach(CreateModeler());
        const double centre[] = {x, 0.02, 0.005}, normal[] = {1, 0, 0};
        modeler->CreatePlanarSheet(centre, normal, 0.5, 0.5, kPlanarSheetRectangle,
                                   sheet_.ReleaseAndGetAddressOf());
        ASSERT_TRUE(sheet_);
        sheet_->IGetFirstFace(planeFace_.ReleaseAndGetAddressOf());
        // Model x becomes the frame's z: the rotation turns the plane's normal onto z.
        kv::ComPtr<IMathUtility> math;
        math.Attach(CreateMathUtility());
        const double values[16] = {0, 0, 1, 0, 1, 0, -1, 0, 0, 0, 0, -x, 1, 0, 0, 0};
        SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, 16);
        for (LONG i = 0; i < 16; ++i)
            SafeArrayPutElement(array, &i, const_cast<double*>(&values[i]));
        VARIANT data;
        VariantInit(&data);
        V_VT(&data) = VT_ARRAY | VT_R8;
        V_ARRAY(&data) = array;
        math->CreateTransform(data, transform_.ReleaseAndGetAddressOf());
        VariantClear(&data);
        ASSERT_TRUE(transform_);
    }

    bool started_ = false;
    HMODULE loader_ = nullptr;
    kv::ComPtr<IKelvane> host_;
    kv::ComPtr<IModelDoc2> doc_;
    kv::ComPtr<IBody2> body_, sheet_;
    kv::ComPtr<IFace2> planeFace_;
    kv::ComPtr<IMathTransform> transform_;
};

/// The distinct user faces of records, all of `kind`.
std::set<IFace2*> FacesOf(const std::vector<FACENODE>& nodes, int kind) {
    std::set<IFace2*> faces;
    for (const FACENODE& node : nodes) {
        EXPECT_EQ(node.kind, kind);
        faces.insert(node.face);
    }
    return faces;
}

TEST_F(MirrorAuditEngineTest, FacesAreClassifiedByTheirMirrorPartners) {
    const struct {
        const char* name;
        DocumentData data;
        size_t faces, self, pairs, uniqueA, uniqueB, unsymmetric;
    } cases[] = {
        // The shipped symmetric part about "Right Plane": the block's four faces across the plane
        // mirror themselves; its two ends and the two bosses' side and top faces pair up.
        {"symmetric", SymmetricExample(), 10, 4, 3, 0, 0, 0},
        // One boss on the +x side, the positive one: its two faces have no partner, and the
        // front face's halves differ.
        {"one boss", BlockWithBosses({0.03}), 8, 3, 1, 2, 0, 1},
        // A hole on the +x side: the hole is unique there, front and back differ across the
        // plane, the rest is as before.
        {"through hole", BlockWithBosses({-0.03, 0.03}, true), 11, 2, 3, 1, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.data, std::string(c.name) + ".kvlprt");
        Plane(0);
        const std::vector<LONG> before = FaceIds(body_.Get());
        const std::vector<ULONG> referencesBefore = FaceReferences(body_.Get());
        EXPECT_EQ(before.size(), c.faces);
        dnsckFaceResults results;
        {
            dnsckMirrorAuditPrt engine(body_.Get(), planeFace_.Get(), transform_.Get(), nullptr, doc_.Get());
            ASSERT_TRUE(engine.Run());
            results = engine.TakeResults();
        }
        EXPECT_EQ(FacesOf(results.selfSymmetric, dnsckSymmetric).size(), c.self);
        EXPECT_EQ(FacesOf(results.symmetricA, dnsckSymmetricPair).size(), c.pairs);
        EXPECT_EQ(FacesOf(results.symmetricB, dnsckSymmetricPair).size(), c.pairs);
        EXPECT_EQ(FacesOf(results.uniqueA, dnsckUnique).size(), c.uniqueA);
        EXPECT_EQ(FacesOf(results.uniqueB, dnsckUnique).size(), c.uniqueB);
        EXPECT_EQ(FacesOf(results.unsymmetric, dnsckUnsymmetric).size(), c.unsymmetric);
        EXPECT_TRUE(results.unsymmetricA.empty());
        EXPECT_TRUE(results.unsymmetricB.empty());
        // Every result leads to a face of the user's body, and the user's face ids are back.
        for (const auto* array : {&results.selfSymmetric, &results.symmetricA, &results.symmetricB,
                                  &results.uniqueA, &results.uniqueB, &results.unsymmetric})
            for (const FACENODE& node : *array)
                EXPECT_TRUE(node.face);
        EXPECT_EQ(FaceIds(body_.Get()), before);
        // The records hold the faces they name until they go, and the engine kept none.
        EXPECT_NE(FaceReferences(body_.Get()), referencesBefore);
        results = {};
        EXPECT_EQ(FaceReferences(body_.Get()), referencesBefore);
    }
}

/// The faces of each result array in order.
std::vector<std::vector<IFace2*>> FaceLists(const dnsckFaceResults& results) {
    std::vector<std::vector<IFace2*>> lists;
    for (const auto* array :
         {&results.selfSymmetric, &results.unsymmetric, &results.symmetricA, &results.symmetricB,
          &results.unsymmetricA, &results.unsymmetricB, &results.uniqueA, &results.uniqueB}) {
        lists.emplace_back();
        for (const FACENODE& node : *array)
            lists.back().push_back(node.face);
    }
    return lists;
}

TEST_F(MirrorAuditEngineTest, EngineCasesFromAMissedPlaneToManyPieces) {
    StartTool();
    const size_t kUnchecked = size_t(-1);
    const struct {
        const char* name;
        DocumentData data;
        double planeX;
        bool face, transform, body, runs, message;
        size_t uniqueA, uniqueB;
    } cases[] = {
        {"plane misses the body", BlockWithBosses({-0.03, 0.03}), 0.2, true, true, true, false, true, 0, 0},
        {"no plane face", BlockWithBosses({-0.03, 0.03}), 0, false, true, true, false, false, 0, 0},
        {"no plane frame", BlockWithBosses({-0.03, 0.03}), 0, true, false, true, false, false, 0, 0},
        {"no body", BlockWithBosses({-0.03, 0.03}), 0, true, true, false, false, false, 0, 0},
        // The plate's -x half lies in the plane: it takes no side, so nothing is unique there.
        {"sliver in the plane", BlockWithSliver(), 0, true, true, true, true, false, kUnchecked, 0},
        // Twelve tooth ends beyond the first room of ten pieces, each unique on the -x side.
        {"more than ten pieces", Comb(12), 0, true, true, true, true, false, kUnchecked, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.data, std::string("engine-") + c.name + ".kvlprt");
        Plane(c.planeX);
        const size_t asked = kv::ui::Requests().size();
        // A second run numbers the faces afresh and gives the same results (the records kept
        // hold the faces, so the same face is the same object in both).
        std::vector<dnsckFaceResults> kept;
        std::vector<std::vector<std::vector<IFace2*>>> runs;
        for (int run = 0; run < (c.runs ? 2 : 1); ++run) {
            dnResLoader scope; // the tool's texts, as the document runs its engine
            dnsckMirrorAuditPrt engine(c.body ? body_.Get() : nullptr, c.face ? planeFace_.Get() : nullptr,
                                       c.transform ? transform_.Get() : nullptr, nullptr, doc_.Get());
            EXPECT_EQ(engine.Run(), c.runs);
            kept.push_back(engine.TakeResults());
            runs.push_back(FaceLists(kept.back()));
        }
        const std::vector<kv::ui::Request> requests = kv::ui::Requests();
        ASSERT_EQ(requests.size() - asked, c.message ? 1u : 0u);
        if (c.message) {
            CString text;
            {
                dnResLoader scope;
                text.LoadString(380);
            }
            EXPECT_FALSE(text.IsEmpty());
            EXPECT_EQ(requests.back().text, std::wstring(text.GetString()));
        }
        const std::vector<std::vector<IFace2*>>& lists = runs.front();
        if (!c.runs) {
            for (const auto& list : lists)
                EXPECT_TRUE(list.empty());
            continue;
        }
        EXPECT_EQ(runs.back(), lists);
        if (c.uniqueA != kUnchecked) {
            EXPECT_EQ(std::set<IFace2*>(lists[6].begin(), lists[6].end()).size(), c.uniqueA);
        }
        EXPECT_EQ(std::set<IFace2*>(lists[7].begin(), lists[7].end()).size(), c.uniqueB);
    }
}

// ---- the assembly engine ----

/// A 30 × 20 × 10 mm plate with a boss near one end, on the +x side of its own origin, or its
/// mirror image about x = 0.
DocumentData Bracket(bool mirrored) {
    const double sign = mirrored ? -1 : 1;
    PartBuilder part;
    part.Extrude(L"Plate",
                 Sketch(SketchPlane::Front())
                     .Rectangle(std::min(0.0, sign * 0.03), 0, std::max(0.0, sign * 0.03), 0.02),
                 0.01);
    part.Extrude(L"Boss", Sketch(SketchPlane::Front(0.01)).Circle(sign * 0.022, 0.01, 0.004), 0.01);
    return part.Document();
}

DocumentData AssemblyOf(std::vector<ComponentData> components) {
    DocumentData data;
    data.kind = DocumentKind::Assembly;
    data.configurations = {{L"Default", L"", L"", L"", L"", {}, ""}};
    data.activeConfiguration = L"Default";
    data.components = std::move(components);
    return data;
}

/// A check document that lists the bodies of every part component of an assembly.
class ListingDoc final : public dnsckDoc {
public:
    explicit ListingDoc(IModelDoc2* assembly) : assembly_(assembly) {}
    bool RunCheck() override { return false; }
    int CollectBodies() override { return 0; }
    bool BuildPlaneSurface() override { return false; }
    void BuildPlaneTransform() override {}
    int GetCheckItems(DNFpArray<IBody2*>& items) override {
        kv::ComPtr<IAssemblyDoc> assembly;
        assembly_->QueryInterface(IID_IAssemblyDoc, reinterpret_cast<void**>(assembly.GetAddressOf()));
        VARIANT components;
        VariantInit(&components);
        assembly->GetComponents(0, &components);
        for (const kv::ComPtr<IComponent2>& component : kv::com::ObjectsOf<IComponent2>(components)) {
            if (!CKvAssemblyDoc::IsPartFile(component.Get()))
                continue;
            kv::ComPtr<IEnumBodies> bodies;
            component->EnumBodies(0, bodies.GetAddressOf());
            IBody2* body = nullptr;
            while (bodies && bodies->Next(1, &body, nullptr) == S_OK)
                items.Add(body);
        }
        VariantClear(&components);
        return items.GetSize();
    }

private:
    IModelDoc2* assembly_;
};

std::wstring NameOf(const COMPONENTNODE& node) {
    BSTR name = nullptr;
    if (node.component)
        node.component->get_Name(&name);
    std::wstring text = name ? name : L"";
    SysFreeString(name);
    return text;
}

class MirrorAuditAsmTest : public MirrorAuditEngineTest {
protected:
    void SetUp() override {
        MirrorAuditEngineTest::SetUp();
        g_pSCKApp = &app_;
        folder_ = fs::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") / "sck-assembly";
        fs::create_directories(folder_);
        left_ = folder_ / "left.kvlprt";
        right_ = folder_ / "right.kvlprt";
        ASSERT_TRUE(WriteDocumentFile(left_.wstring(), Bracket(false), nullptr));
        ASSERT_TRUE(WriteDocumentFile(right_.wstring(), Bracket(true), nullptr));
    }
    void TearDown() override { g_pSCKApp = nullptr; }

    fs::path Write(const std::string& name, std::vector<ComponentData> components) {
        const fs::path path = folder_ / name;
        EXPECT_TRUE(WriteDocumentFile(path.wstring(), AssemblyOf(std::move(components)), nullptr));
        return path;
    }

    dnsckApp app_;
    fs::path folder_, left_, right_;
};

TEST_F(MirrorAuditAsmTest, ComponentsPairWithTheirMirrorImagesAcrossThePlane) {
    const fs::path subLeft =
        Write("sub-left.kvlasm", {ComponentOf(L"Left-1", left_, 0.01), ComponentOf(L"Left-2", left_, 0.05)});
    const fs::path subRight = Write(
        "sub-right.kvlasm", {ComponentOf(L"Right-1", right_, -0.01), ComponentOf(L"Right-2", right_, -0.05)});
    const fs::path subRightOff = Write("sub-right-off.kvlasm", {ComponentOf(L"Right-1", right_, -0.01),
                                                                ComponentOf(L"Right-2", right_, -0.06)});
    using Names = std::set<std::wstring>;
    const struct {
        const char* name;
        std::vector<ComponentData> components;
        bool subassemblies;
        Names pairs, unmatched;
    } cases[] = {
        {"mirrored",
         {ComponentOf(L"Left-1", left_, 0.01), ComponentOf(L"Right-1", right_, -0.01)},
         false,
         {L"Left-1|Right-1"},
         {}},
        // A micrometre is far more than the extreme points allow.
        {"moved",
         {ComponentOf(L"Left-1", left_, 0.01), ComponentOf(L"Right-1", right_, -0.01 - 1e-6)},
         false,
         {},
         {L"Left-1", L"Right-1"}},
        // A part across the plane has no partner, however it looks.
        {"cut",
         {ComponentOf(L"Left-1", left_, 0.01), ComponentOf(L"Right-1", right_, -0.01),
          ComponentOf(L"Across-1", left_, -0.015)},
         false,
         {L"Left-1|Right-1"},
         {L"Across-1"}},
        {"parts inside sub-assemblies",
         {ComponentOf(L"SubL-1", subLeft, 0), ComponentOf(L"SubR-1", subRight, 0)},
         false,
         {L"Left-1|Right-1", L"Left-2|Right-2"},
         {}},
        {"sub-assemblies as components",
         {ComponentOf(L"SubL-1", subLeft, 0), ComponentOf(L"SubR-1", subRight, 0)},
         true,
         {L"SubL-1|SubR-1"},
         {}},
        // One part without a partner makes its sub-assembly single, and the would-be partner too.
        {"a single part inside",
         {ComponentOf(L"SubL-1", subLeft, 0), ComponentOf(L"SubR-1", subRightOff, 0)},
         false,
         {L"Left-1|Right-1"},
         {L"Left-2", L"Right-2"}},
        {"a single sub-assembly",
         {ComponentOf(L"SubL-1", subLeft, 0), ComponentOf(L"SubR-1", subRightOff, 0)},
         true,
         {},
         {L"SubL-1", L"SubR-1"}},
        // A top-level member on the positive side (+x) keeps its partner inside a sub-assembly,
        // while the sub-assembly itself is single through its other part.
        {"top-level with nested partner",
         {ComponentOf(L"Left-1", left_, 0.01), ComponentOf(L"SubR-1", subRight, 0)},
         true,
         {L"Left-1|Right-1"},
         {L"SubR-1"}},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = Write("case" + std::to_string(++number) + ".kvlasm", c.components);
        LONG errors = 0, warnings = 0;
        kv::ComPtr<IModelDoc2> assembly;
        host_->OpenDocument(kv::testing::Text(path.wstring()), LONG(DocumentKind::Assembly), 1,
                            kv::testing::Text(L""), &errors, &warnings, assembly.GetAddressOf());
        ASSERT_TRUE(assembly);
        Plane(0);
        app_.GetSettings()->treatSubAsmAsComponent = c.subassemblies ? -1 : 0;
        ListingDoc doc(assembly.Get());
        dnsckComponentResults results;
        {
            dnsckMirrorAuditAsm engine(nullptr, transform_.Get(), &doc, assembly.Get());
            ASSERT_TRUE(engine.Run());
            results = engine.TakeComponentResults();
        }
        ASSERT_EQ(results.pairsA.size(), results.pairsB.size());
        Names pairs, unmatched;
        for (size_t i = 0; i < results.pairsA.size(); ++i) {
            EXPECT_EQ(results.pairsA[i]->kind, dnsckSymmetric);
            EXPECT_EQ(results.pairsB[i]->kind, dnsckSymmetric);
            // Which member lies on the positive side is the plane's business: names in order.
            const std::wstring a = NameOf(*results.pairsA[i]), b = NameOf(*results.pairsB[i]);
            pairs.insert(std::min(a, b) + L"|" + std::max(a, b));
        }
        for (const auto& node : results.unmatched) {
            EXPECT_EQ(node->kind, dnsckUnsymmetric);
            unmatched.insert(NameOf(*node));
        }
        EXPECT_EQ(pairs, c.pairs);
        EXPECT_EQ(unmatched, c.unmatched);
        host_->CloseDocument(kv::testing::Text(path.wstring()));
    }
}

// ---- the plane search ----

bool Parallel(const mil_vector& a, const mil_vector& b) {
    return mil_vector_parallel_sense(&a, &b) != 0;
}

TEST_F(MirrorAuditEngineTest, PlaneSearchFindsPlanesSquareToThePrincipalAxesLevelByLevel) {
    kv::ComPtr<IModeler> modeler;
    modeler.Attach(CreateModeler());
    MIL_MODELER holder(modeler.Get());
    const mil_vector x{1, 0, 0}, z{0, 0, 1};
    PartBuilder block;
    block.Extrude(L"Block", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.1, 0.04), 0.01);
    // An L whose legs differ in length, once as one extrusion (its mid-thickness plane is the
    // only symmetry) and once with the upright leg twice as thick (none at all).
    auto bracket = [](double uprightDepth) {
        PartBuilder part;
        part.Extrude(L"Foot", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.06, 0.01), 0.01);
        part.Extrude(L"Upright", Sketch(SketchPlane::Front()).Rectangle(0, 0.01, 0.01, 0.04), uprightDepth);
        return part.Document();
    };
    const struct {
        const char* name;
        DocumentData data;
        bool found;
        mil_vector normal;
    } cases[] = {
        {"block", block.Document(), true, x},
        {"L", bracket(0.01), true, z},
        {"L with a thicker leg", bracket(0.02), false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.data, std::string("search-") + c.name + ".kvlprt");
        kv::ComPtr<IDocExtension> extension;
        ASSERT_EQ(doc_->GetExtension(extension.GetAddressOf()), S_OK);
        dnsckPlaneSearch search(extension.Get(), 3);
        MDLBody body(body_.Get()), first, second;
        mil_vector point{}, normal{};
        ASSERT_EQ(search.FindSymmetryPlane(body, &first, &second, &point, &normal), c.found ? 1 : 0);
        if (!c.found)
            continue;
        EXPECT_TRUE(Parallel(normal, c.normal));
        double mass[12] = {};
        body_->IGetMassProperties(1.0, mass);
        EXPECT_TRUE(mil_vector_is_equal(&point, reinterpret_cast<const mil_vector*>(mass)));
        ASSERT_TRUE(first.Get() && second.Get());
        if (std::string(c.name) != "block")
            continue;
        // The block's half is searched again, and a half of that half, up to three levels.
        const dnsckPlaneSearchNode* head = search.Start(first, second, point, normal);
        ASSERT_TRUE(head->next);
        const dnsckPlaneSearchNode* one = head->next.get();
        EXPECT_EQ(one->level, 1);
        EXPECT_EQ(one->parent, head);
        EXPECT_FALSE(Parallel(one->normal, head->normal));
        double half[12] = {};
        head->firstHalf->IGetMassProperties(1.0, half);
        EXPECT_TRUE(mil_vector_is_equal(&one->point, reinterpret_cast<const mil_vector*>(half)));
        ASSERT_TRUE(one->next);
        EXPECT_EQ(one->next->level, 2);
        EXPECT_EQ(one->next->next, nullptr);
        // The user's body is as it was.
        double after[12] = {};
        body_->IGetMassProperties(1.0, after);
        EXPECT_EQ(std::vector<double>(after, after + 12), std::vector<double>(mass, mass + 12));
    }
    MIL_MODELER::ReleaseProcessModeler();
}

int ProgressBar() {
    return int(dnMultiProgressIndicator::Current()
                   ->GetDlgItem(dnMultiProgressDlg::kIdBar)
                   ->SendMessage(PBM_GETPOS, 0, 0));
}

CString ProgressLine(int id) {
    CString text;
    dnMultiProgressIndicator::Current()->GetDlgItemText(id, text);
    return text;
}

TEST_F(MirrorAuditEngineTest, ProgressFollowsTheCheckAndTheFaceComparisonInSixStagesUntilCancelled) {
    StartTool();
    // The body-difference engine's progress events are the entries of its "BDiff" module.
    const mil_status_module* module = mil_status_module_of(100);
    ASSERT_NE(module, nullptr);
    ASSERT_STREQ(module->GetName(), "BDiff");
    const long bdiff = module->MakeCode(0);
    dnResLoader scope; // the engine's callback reads its texts from the library its caller chose
    dnMultiProgressIndicator outer(6, dnsckProgressWeights);
    ASSERT_NE(dnMultiProgressIndicator::Current(), nullptr);

    // The check's fixed points, in the first stage (0 to 40) and the last (85 to 100).
    const struct {
        int code, value, bar;
    } points[] = {{0, 7, 0}, {1, 0, 8}, {1, 100, 16}, {2, 0, 24}, {3, 50, 38}, {4, 0, 96}, {4, 100, 100}};
    for (const auto& point : points) {
        SCOPED_TRACE(point.code);
        EXPECT_TRUE(dnsckShowProgress(point.code, point.value, L"Checking"));
        EXPECT_EQ(ProgressBar(), point.bar);
    }
    EXPECT_EQ(ProgressLine(dnMultiProgressDlg::kIdOuterFirst), CString(L"Checking"));

    // Matching stage 2 (45 to 55): a total of 10, then the sixth box of it, (6 - 1) of 10 done.
    EXPECT_TRUE(dnsckBodyDiffProgress(bdiff + 7, 10));
    EXPECT_TRUE(dnsckBodyDiffProgress(bdiff + 8, 6));
    EXPECT_EQ(ProgressBar(), 50);
    EXPECT_EQ(ProgressLine(dnMultiProgressDlg::kIdOuterFirst), CString(L"Matching faces (2 of 3)"));
    EXPECT_EQ(ProgressLine(dnMultiProgressDlg::kIdInnerFirst), CString(L"Boxes"));
    EXPECT_EQ(ProgressLine(dnMultiProgressDlg::kIdInnerSecond), CString(L"6 of 10"));
    // Face pairs (70 to 85): the count starts the stage; an empty total gives 0.
    EXPECT_TRUE(dnsckBodyDiffProgress(bdiff + 0, 0));
    EXPECT_TRUE(dnsckBodyDiffProgress(bdiff + 1, 5));
    EXPECT_EQ(ProgressBar(), 70);
    EXPECT_EQ(ProgressLine(dnMultiProgressDlg::kIdOuterFirst), CString(L"Comparing face geometry"));
    // Events of other modules change nothing.
    EXPECT_TRUE(dnsckBodyDiffProgress(1, 50));
    EXPECT_EQ(ProgressBar(), 70);

    // The user's cancel stops both the check and the comparison.
    dnMultiProgressIndicator::Current()->OnCancel();
    EXPECT_FALSE(dnsckShowProgress(1, 100, nullptr));
    EXPECT_FALSE(dnsckBodyDiffProgress(bdiff + 8, 7));
    EXPECT_EQ(ProgressBar(), 70) << "a cancelled check leaves the window as it was";
}

} // namespace
