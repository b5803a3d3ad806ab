// The part symmetry engine on real geometry: a copy of the body is split by the plane, one side
// mirrored onto the other and compared, and every compared face leads back to the user's face.
#include "framework/docs/CKvAssemblyDoc.h"
#include "host/api/IAssemblyDoc.h"
#include "host/api/IBody.h"
#include "host/api/IComponent.h"
#include "host/api/IEnumBodies.h"
#include "host/api/IFace.h"
#include "host/api/IMathUtility.h"
#include "host/api/IModeler.h"
#include "host/api/IPartDoc.h"
#include "host/builder/PartBuilder.h"
#include "host/files/DocumentFile.h"
#include "host/geometry/GeometryFactory.h"
#include "host/model/Application.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"
#include "platform/testing/TestText.h"
#include "tools/mirroraudit/dnsckApp.h"
#include "tools/mirroraudit/dnsckDoc.h"
#include "tools/mirroraudit/dnsckMirrorAudit.h"
#include "tools/mirroraudit/dnsckMirrorAuditAsm.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

namespace {

namespace fs = std::filesystem;
using namespace kv::host;
using namespace kv::host::builder;

/// A 100 × 40 × 10 mm block centred on "Right Plane" (x = 0) with round bosses on its front at
/// the given x positions.
DocumentData BlockWithBosses(const std::vector<double>& bossesAt) {
    PartBuilder part;
    part.Extrude(L"Base", Sketch(SketchPlane::Front()).Rectangle(-0.05, 0, 0.05, 0.04), 0.01);
    int number = 0;
    for (double x : bossesAt)
        part.Extrude(L"Boss" + std::to_wstring(++number),
                     Sketch(SketchPlane::Front(0.01)).Circle(x, 0.02, 0.008), 0.02);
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

class MirrorAuditEngineTest : public ::testing::Test {
protected:
    void SetUp() override { host_.Attach(new Application); }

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
        LONG first = 0;
        IDispatch* element = nullptr;
        SafeArrayGetElement(V_ARRAY(&bodies), &first, &element);
        element->QueryInterface(IID_IBody2, reinterpret_cast<void**>(body_.ReleaseAndGetAddressOf()));
        element->Release();
        VariantClear(&bodies);
        ASSERT_TRUE(body_);
    }

    /// The plane x = `x` as a face covering the body, and a plane frame whose XY plane it is.
    void Plane(double x) {
        kv::ComPtr<IModeler> modeler;
        modeler.Attach(CreateModeler());
        const double centre[] = {x, 0.02, 0.005}, normal[] = {1, 0, 0};
        modeler->CreatePlanarSheet(centre, normal, 0.5, 0.5, 0, sheet_.ReleaseAndGetAddressOf());
        ASSERT_TRUE(sheet_);
        sheet_->IGetFirstFace(planeFace_.ReleaseAndGetAddressOf());
        // Model x becomes the frame's z: the rotation turns the plane's normal onto z.
        kv::ComPtr<IMathUtility> math;
        math.Attach(CreateMathUtility());
        const double values[16] = {0, 0, -1, 0, 1, 0, 1, 0, 0, -x, 0, 0, 1, 0, 0, 0};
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
        std::vector<double> bosses;
        size_t self, pairs, unique, unsymmetric;
    } cases[] = {
        // The block's four faces across the plane mirror themselves; its two ends and the two
        // bosses' side and top faces pair up.
        {"symmetric", {-0.03, 0.03}, 4, 3, 0, 0},
        // One boss: its two faces have no partner, and the front face's halves differ.
        {"unsymmetric", {0.03}, 3, 1, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(BlockWithBosses(c.bosses), std::string(c.name) + ".kvlprt");
        Plane(0);
        const std::vector<LONG> before = FaceIds(body_.Get());
        dnsckFaceResults results;
        {
            dnsckMirrorAuditPrt engine(body_.Get(), planeFace_.Get(), transform_.Get(), nullptr, doc_.Get());
            ASSERT_TRUE(engine.Run());
            results = engine.TakeResults();
        }
        EXPECT_EQ(FacesOf(results.selfSymmetric, dnsckSymmetric).size(), c.self);
        EXPECT_EQ(FacesOf(results.symmetricA, dnsckSymmetricPair).size(), c.pairs);
        EXPECT_EQ(FacesOf(results.symmetricB, dnsckSymmetricPair).size(), c.pairs);
        std::set<IFace2*> unique = FacesOf(results.uniqueA, dnsckUnique);
        const std::set<IFace2*> uniqueB = FacesOf(results.uniqueB, dnsckUnique);
        // The lone boss lies on one side only.
        EXPECT_TRUE(unique.empty() || uniqueB.empty());
        unique.insert(uniqueB.begin(), uniqueB.end());
        EXPECT_EQ(unique.size(), c.unique);
        EXPECT_EQ(FacesOf(results.unsymmetric, dnsckUnsymmetric).size(), c.unsymmetric);
        EXPECT_TRUE(results.unsymmetricA.empty());
        EXPECT_TRUE(results.unsymmetricB.empty());
        // Every result leads to a face of the user's body, and the user's face ids are back.
        for (const auto* array : {&results.selfSymmetric, &results.symmetricA, &results.symmetricB,
                                  &results.uniqueA, &results.uniqueB, &results.unsymmetric})
            for (const FACENODE& node : *array)
                EXPECT_TRUE(node.face);
        EXPECT_EQ(FaceIds(body_.Get()), before);
    }
}

TEST_F(MirrorAuditEngineTest, APlaneThatMissesTheBodyOrNoPlaneGivesNoResults) {
    Open(BlockWithBosses({-0.03, 0.03}), "missed.kvlprt");
    Plane(0.2);
    dnsckMirrorAuditPrt missed(body_.Get(), planeFace_.Get(), transform_.Get(), nullptr, doc_.Get());
    EXPECT_FALSE(missed.Run());
    dnsckMirrorAuditPrt noPlane(body_.Get(), nullptr, transform_.Get(), nullptr, doc_.Get());
    EXPECT_FALSE(noPlane.Run());
    Plane(0);
    dnsckMirrorAuditPrt noTransform(body_.Get(), planeFace_.Get(), nullptr, nullptr, doc_.Get());
    EXPECT_FALSE(noTransform.Run());
    dnsckMirrorAuditPrt noBody(nullptr, planeFace_.Get(), transform_.Get(), nullptr, doc_.Get());
    EXPECT_FALSE(noBody.Run());
    for (const auto* engine : {&missed, &noPlane, &noTransform, &noBody})
        EXPECT_TRUE(engine->Results().selfSymmetric.empty() && engine->Results().uniqueA.empty());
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

/// A component of `model` moved by `dx` along x.
ComponentData Instance(const std::wstring& name, const fs::path& model, double dx) {
    ComponentData component;
    component.name = name;
    component.modelPath = model.wstring();
    component.configuration = L"Default";
    component.transform[9] = dx;
    return component;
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
        for (LONG i = 0;
             V_VT(&components) & VT_ARRAY && i < LONG(kv::com::SafeArrayCount(V_ARRAY(&components))); ++i) {
            IDispatch* element = nullptr;
            SafeArrayGetElement(V_ARRAY(&components), &i, &element);
            kv::ComPtr<IComponent2> component;
            element->QueryInterface(IID_IComponent2, reinterpret_cast<void**>(component.GetAddressOf()));
            element->Release();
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
        Write("sub-left.kvlasm", {Instance(L"Left-1", left_, 0.01), Instance(L"Left-2", left_, 0.05)});
    const fs::path subRight =
        Write("sub-right.kvlasm", {Instance(L"Right-1", right_, -0.01), Instance(L"Right-2", right_, -0.05)});
    const fs::path subRightOff = Write(
        "sub-right-off.kvlasm", {Instance(L"Right-1", right_, -0.01), Instance(L"Right-2", right_, -0.06)});
    using Names = std::set<std::wstring>;
    const struct {
        const char* name;
        std::vector<ComponentData> components;
        bool subassemblies;
        Names pairs, unmatched;
    } cases[] = {
        {"mirrored",
         {Instance(L"Left-1", left_, 0.01), Instance(L"Right-1", right_, -0.01)},
         false,
         {L"Left-1|Right-1"},
         {}},
        // A micrometre is far more than the extreme points allow.
        {"moved",
         {Instance(L"Left-1", left_, 0.01), Instance(L"Right-1", right_, -0.01 - 1e-6)},
         false,
         {},
         {L"Left-1", L"Right-1"}},
        // A part across the plane has no partner, however it looks.
        {"cut",
         {Instance(L"Left-1", left_, 0.01), Instance(L"Right-1", right_, -0.01),
          Instance(L"Across-1", left_, -0.015)},
         false,
         {L"Left-1|Right-1"},
         {L"Across-1"}},
        {"parts inside sub-assemblies",
         {Instance(L"SubL-1", subLeft, 0), Instance(L"SubR-1", subRight, 0)},
         false,
         {L"Left-1|Right-1", L"Left-2|Right-2"},
         {}},
        {"sub-assemblies as components",
         {Instance(L"SubL-1", subLeft, 0), Instance(L"SubR-1", subRight, 0)},
         true,
         {L"SubL-1|SubR-1"},
         {}},
        // One part without a partner makes its sub-assembly single, and the would-be partner too.
        {"a single part inside",
         {Instance(L"SubL-1", subLeft, 0), Instance(L"SubR-1", subRightOff, 0)},
         false,
         {L"Left-1|Right-1"},
         {L"Left-2", L"Right-2"}},
        {"a single sub-assembly",
         {Instance(L"SubL-1", subLeft, 0), Instance(L"SubR-1", subRightOff, 0)},
         true,
         {},
         {L"SubL-1", L"SubR-1"}},
        // The positive side is x < 0 here: a top-level member there keeps its partner inside a
        // sub-assembly, while the sub-assembly itself is single through its other part.
        {"top-level with nested partner",
         {Instance(L"Right-1", right_, -0.01), Instance(L"SubL-1", subLeft, 0)},
         true,
         {L"Left-1|Right-1"},
         {L"SubL-1"}},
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

} // namespace
