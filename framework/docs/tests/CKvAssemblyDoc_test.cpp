// The assembly wrapper on assembly fixtures: the walk's counts and depth, unique files, states,
// flags and the collected bodies.
#include "framework/docs/CKvAssemblyDoc.h"

#include "host/api/IComponent.h"
#include "host/api/IKelvane.h"
#include "host/files/DocumentFile.h"
#include "host/model/Application.h"
#include "host/model/assembly/tests/AssemblyFixtures.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"
#include "platform/testing/TestText.h"
#include "platform/ui/UiDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace kv::host;

fs::path Folder() {
    const char* tmp = std::getenv("TMPDIR");
    return fs::path(tmp ? tmp : "/tmp") / "assembly-doc";
}

using kv::testing::Text;

class AssemblyDocTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kv::host::testing::WriteAssemblyFiles(Folder(), &files));
        application.Attach(new Application);
    }

    kv::ComPtr<IModelDoc2> Open(const fs::path& path) {
        LONG errors = -1, warnings = -1;
        kv::ComPtr<IModelDoc2> document;
        EXPECT_EQ(application->OpenDocument(Text(path.wstring()), 0, 0, Text(L""), &errors, &warnings,
                                            document.GetAddressOf()),
                  S_OK);
        EXPECT_TRUE(document) << kv::ToUtf8(application->LastOpenError());
        return document;
    }

    /// An assembly file of the given top-level components, written beside the fixture's parts.
    fs::path WriteAssembly(const std::string& name, std::vector<ComponentData> components,
                           std::vector<FeatureData> features = {}) {
        DocumentData data;
        data.features = std::move(features);
        data.kind = DocumentKind::Assembly;
        data.configurations = {{L"Default", L"", L"", L"", L"", {}, ""}};
        data.activeConfiguration = L"Default";
        data.components = std::move(components);
        fs::path path = Folder() / (name + ".kvlasm");
        EXPECT_TRUE(WriteDocumentFile(path.wstring(), data, nullptr));
        return path;
    }

    /// The root's children of an open assembly, in order.
    static std::vector<kv::ComPtr<IComponent2>> Children(CKvAssemblyDoc& wrapper) {
        std::vector<kv::ComPtr<IComponent2>> children;
        IComponent2* root = wrapper.GetRootComponent();
        VARIANT list;
        VariantInit(&list);
        if (!root || FAILED(root->GetChildren(&list)))
            return children;
        for (LONG i = 0; i < static_cast<LONG>(kv::com::SafeArrayCount(V_ARRAY(&list))); ++i) {
            IDispatch* element = nullptr;
            SafeArrayGetElement(V_ARRAY(&list), &i, &element);
            kv::ComPtr<IComponent2> child;
            element->QueryInterface(IID_IComponent2, reinterpret_cast<void**>(child.GetAddressOf()));
            element->Release();
            children.push_back(child);
        }
        VariantClear(&list);
        return children;
    }

    kv::host::testing::AssemblyFiles files;
    kv::ComPtr<Application> application;
};

TEST_F(AssemblyDocTest, WalkCountsEveryInstanceAndEachFileOnce) {
    kv::ComPtr<IModelDoc2> document = Open(files.assembly);
    ASSERT_TRUE(document);
    CKvAssemblyDoc wrapper(document.Get(), true);
    EXPECT_FALSE(wrapper.IsEmpty());
    wrapper.ComputeStatistics();
    EXPECT_TRUE(wrapper.IsStatisticsDone());
    // Block-1, Block-2 and Sub-1 on top; Plate-1 and Block-1 inside Sub-1.
    EXPECT_EQ(wrapper.GetPartCount(), 4);
    EXPECT_EQ(wrapper.GetUniquePartCount(), 2);
    EXPECT_EQ(wrapper.GetSubAssemblyCount(), 1);
    EXPECT_EQ(wrapper.GetUniqueSubAssemblyCount(), 1);
    EXPECT_EQ(wrapper.GetComponentCount(), 5);
    EXPECT_EQ(wrapper.GetDepth(), 2);
    EXPECT_EQ(wrapper.GetState1Count(), 1);
    EXPECT_EQ(wrapper.GetState2Count(), 4);
    EXPECT_EQ(wrapper.GetSuppressedCount(), 0);
    EXPECT_EQ(wrapper.GetFlaggedCount(), 1);
    EXPECT_EQ(wrapper.GetComponentList().GetCount(), 3);
    // Each component's bodies count where it stands: the sub-assembly gives its two instances'
    // bodies, and the instances give theirs again.
    EXPECT_EQ(wrapper.GetBodyCount(), 6);
    EXPECT_EQ(wrapper.GetSolidBodyCount(), 6);
    EXPECT_EQ(wrapper.GetAllBodies()->GetSize(), 6);
    EXPECT_EQ(wrapper.GetSolidBodies()->GetSize(), 6);
    EXPECT_EQ(wrapper.GetDirectFileCount(), 3);
    EXPECT_EQ(wrapper.GetDirectState1Count(), 1);
    EXPECT_EQ(wrapper.GetDirectSuppressedCount(), 0);

    // A second walk starts over: nothing is counted twice.
    wrapper.ComputeStatistics();
    EXPECT_EQ(wrapper.GetPartCount(), 4);
    EXPECT_EQ(wrapper.GetAllBodies()->GetSize(), 6);

    // In "Light" the sub-assembly is suppressed; its instances still come from its file.
    VARIANT_BOOL shown = 0;
    ASSERT_EQ(document->ShowConfiguration(Text(L"Light"), &shown), S_OK);
    wrapper.ComputeStatistics();
    EXPECT_EQ(wrapper.GetSuppressedCount(), 1);
    EXPECT_EQ(wrapper.GetBodyCount(), 4);
    EXPECT_EQ(wrapper.GetDirectSuppressedCount(), 1);
}

TEST_F(AssemblyDocTest, SamePartTwiceIsTwoPartsOfOneFile) {
    using kv::host::testing::ComponentOf;
    fs::path twice = WriteAssembly(
        "twice", {ComponentOf(L"Block-1", files.block, 0), ComponentOf(L"Block-2", files.block, 1)});
    CKvAssemblyDoc wrapper(Open(twice).Get(), false);
    wrapper.ComputeStatistics();
    EXPECT_EQ(wrapper.GetPartCount(), 2);
    EXPECT_EQ(wrapper.GetUniquePartCount(), 1);
    EXPECT_EQ(wrapper.GetDepth(), 1);
    EXPECT_EQ(wrapper.GetBodyCount(), 2);
    // Without collecting, the walk counts bodies and keeps none.
    EXPECT_EQ(wrapper.GetAllBodies()->GetSize(), 0);
    EXPECT_EQ(wrapper.GetSolidBodyCount(), 0);

    // In another configuration of the part it is a second file.
    ComponentData other = ComponentOf(L"Block-2", files.block, 1);
    other.configuration = L"Other";
    fs::path two = WriteAssembly("two-configurations", {ComponentOf(L"Block-1", files.block, 0), other});
    CKvAssemblyDoc second(Open(two).Get(), false);
    second.ComputeStatistics();
    EXPECT_EQ(second.GetUniquePartCount(), 2);
}

TEST_F(AssemblyDocTest, EmptyAssemblyHasDepthOneAndNothingCounted) {
    CKvAssemblyDoc wrapper(Open(WriteAssembly("empty", {})).Get(), true);
    EXPECT_TRUE(wrapper.IsEmpty());
    wrapper.ComputeStatistics();
    EXPECT_EQ(wrapper.GetDepth(), 1);
    EXPECT_EQ(wrapper.GetComponentCount(), 0);
    EXPECT_EQ(wrapper.GetBodyCount(), 0);
}

TEST_F(AssemblyDocTest, FileKindsComeFromTheExtensionWhateverItsCase) {
    kv::ComPtr<IModelDoc2> document = Open(files.assembly);
    CKvAssemblyDoc wrapper(document.Get(), false);
    IComponent2* root = wrapper.GetRootComponent();
    ASSERT_TRUE(root);
    EXPECT_FALSE(CKvAssemblyDoc::IsPartFile(root)); // the root has no file
    EXPECT_FALSE(CKvAssemblyDoc::IsPartFile(nullptr));
    VARIANT children;
    VariantInit(&children);
    ASSERT_EQ(root->GetChildren(&children), S_OK);
    LONG index = 2;
    IDispatch* sub = nullptr;
    SafeArrayGetElement(V_ARRAY(&children), &index, &sub);
    VariantClear(&children);
    ASSERT_TRUE(sub);
    EXPECT_TRUE(CKvAssemblyDoc::IsSubAssemblyObject(sub));
    kv::ComPtr<IComponent2> component;
    sub->QueryInterface(IID_IComponent2, reinterpret_cast<void**>(component.GetAddressOf()));
    sub->Release();
    EXPECT_TRUE(CKvAssemblyDoc::IsAssemblyFile(component.Get()));
    EXPECT_TRUE(CKvAssemblyDoc::IsState2(component.Get()));
    EXPECT_FALSE(CKvAssemblyDoc::IsComponentFlagged(component.Get()));

    // A capital extension still names a part.
    fs::path upper = Folder() / "BLOCK.KVLPRT";
    fs::copy_file(files.block, upper, fs::copy_options::overwrite_existing);
    CKvAssemblyDoc capitals(
        Open(WriteAssembly("capitals", {kv::host::testing::ComponentOf(L"Block-1", upper, 0)})).Get(), false);
    capitals.ComputeStatistics();
    EXPECT_EQ(capitals.GetPartCount(), 1);
}

FeatureData Feature(const std::wstring& type, const std::wstring& name,
                    std::vector<FeatureData> children = {}) {
    FeatureData feature;
    feature.typeName = type;
    feature.name = name;
    feature.children = std::move(children);
    return feature;
}

TEST_F(AssemblyDocTest, FeatureCountPassesOverDefaultsReferencesAndFolders) {
    fs::path path =
        WriteAssembly("features", {kv::host::testing::ComponentOf(L"Block-1", files.block, 0)},
                      {Feature(L"RefPlane", L"Front Plane"), Feature(L"RefPlane", L"Top Plane"),
                       Feature(L"RefPlane", L"Right Plane"), Feature(L"OriginProfileFeature", L"Origin"),
                       Feature(L"Reference", L"Ref1"), Feature(L"SolidBodyFolder", L"Bodies"),
                       Feature(L"RefPlane", L"Plane1"), Feature(L"OriginProfileFeature", L"Origin2"),
                       Feature(L"MateGroup", L"Mates",
                               {Feature(L"MateCoincident", L"Coincident1"), Feature(L"MateLock", L"Lock1"),
                                Feature(L"MateDistanceDim", L"Distance1")})});
    CKvAssemblyDoc wrapper(Open(path).Get(), false);
    // The fourth plane and the second origin; the mate group is no feature of its own.
    EXPECT_EQ(wrapper.GetFeatureCount(), 2);
    // Only the listed mate kinds count.
    EXPECT_EQ(wrapper.GetMateCount(), 2);
    // Each getter counts afresh.
    EXPECT_EQ(wrapper.GetFeatureCount(), 2);
}

TEST_F(AssemblyDocTest, ComponentFeaturesAndBodyFeaturesComeFromLeafDocuments) {
    using kv::host::testing::ComponentOf;
    DocumentData part = kv::host::testing::PartOf(L"Block", kv::host::testing::BlockShape(0.01, 0.02, 0.03));
    FeatureData suppressedDome = Feature(L"Dome", L"Dome2");
    suppressedDome.suppressedIn = {L"Default"};
    part.features = {Feature(L"Dome", L"Dome1"), suppressedDome};
    fs::path featured = Folder() / "featured.kvlprt";
    ASSERT_TRUE(WriteDocumentFile(featured.wstring(), part, nullptr));
    part.features = {suppressedDome};
    fs::path onlySuppressed = Folder() / "suppressed-dome.kvlprt";
    ASSERT_TRUE(WriteDocumentFile(onlySuppressed.wstring(), part, nullptr));

    CKvAssemblyDoc twice(Open(WriteAssembly("featured-twice", {ComponentOf(L"Featured-1", featured, 0),
                                                               ComponentOf(L"Sub-1", files.sub, 1),
                                                               ComponentOf(L"Featured-2", featured, 2)}))
                             .Get(),
                         false);
    // Every instance counts again; the featureless sub-assembly adds nothing.
    EXPECT_EQ(twice.CountComponentFeatures(), 2);
    EXPECT_EQ(twice.GetComponentFeatureCount(), 4);
    EXPECT_TRUE(twice.HasBodyFeatures(nullptr));

    CKvAssemblyDoc plain(Open(files.assembly).Get(), false);
    EXPECT_EQ(plain.CountComponentFeatures(), 0);
    EXPECT_FALSE(plain.HasBodyFeatures(nullptr));
    CKvAssemblyDoc suppressed(
        Open(WriteAssembly("suppressed-dome", {ComponentOf(L"Dome-1", onlySuppressed, 0)})).Get(), false);
    EXPECT_FALSE(suppressed.HasBodyFeatures(nullptr));
}

TEST_F(AssemblyDocTest, ComponentBodiesAreFoundThroughSubAssemblies) {
    using kv::host::testing::ComponentOf;
    DocumentData empty = kv::host::testing::PartOf(L"None", nullptr);
    empty.bodies.clear();
    fs::path bodiless = Folder() / "bodiless.kvlprt";
    ASSERT_TRUE(WriteDocumentFile(bodiless.wstring(), empty, nullptr));

    CKvAssemblyDoc direct(Open(files.assembly).Get(), true);
    EXPECT_TRUE(direct.HasComponentBodies());
    // Looking does not fill the wrapper's body lists.
    EXPECT_EQ(direct.GetAllBodies()->GetSize(), 0);
    CKvAssemblyDoc nested(Open(WriteAssembly("only-sub", {ComponentOf(L"Sub-1", files.sub, 0)})).Get(),
                          false);
    EXPECT_TRUE(nested.HasComponentBodies());
    CKvAssemblyDoc none(Open(WriteAssembly("bodiless", {ComponentOf(L"None-1", bodiless, 0)})).Get(), false);
    EXPECT_FALSE(none.HasComponentBodies());
}

TEST_F(AssemblyDocTest, DocumentObjectIsLookedForInLeafDocumentsOnlyWhenDeep) {
    kv::ComPtr<IModelDoc2> document = Open(files.assembly);
    CKvAssemblyDoc wrapper(document.Get(), false);
    EXPECT_FALSE(wrapper.HasDocumentObject(false));
    EXPECT_FALSE(wrapper.HasDocumentObject(true));

    kv::ComPtr<IModelDoc2> block;
    ASSERT_EQ(Children(wrapper)[0]->GetModelDoc(block.GetAddressOf()), S_OK);
    ASSERT_EQ(block->InsertSketch(1), S_OK);
    kv::ComPtr<IDispatch> sketch;
    ASSERT_EQ(block->GetActiveEditObject(sketch.GetAddressOf()), S_OK);
    ASSERT_TRUE(sketch);
    EXPECT_FALSE(wrapper.HasDocumentObject(false));
    EXPECT_TRUE(wrapper.HasDocumentObject(true));
}

TEST_F(AssemblyDocTest, ComponentChangeAsksUntilTheUserAgrees) {
    kv::ComPtr<IModelDoc2> document = Open(files.assembly);
    CKvAssemblyDoc wrapper(document.Get(), false);
    EXPECT_TRUE(wrapper.PrepareComponentConfiguration(nullptr, L"", L"Change it?"));
    kv::ComPtr<IComponent2> block = Children(wrapper)[0];

    kv::ui::ScopedScript script;
    script.strict();
    script.msgbox().caption(L"Warning").text(L"Change it?").answer(IDNO);
    script.msgbox().caption(L"Warning").text(L"Change it?").answer(IDYES);
    EXPECT_FALSE(wrapper.PrepareComponentConfiguration(block.Get(), L"Default", L"Change it?"));
    EXPECT_TRUE(wrapper.PrepareComponentConfiguration(block.Get(), L"Default", L"Change it?"));
    // After a yes the change goes through without a question (strict: one would be an error).
    EXPECT_TRUE(wrapper.PrepareComponentConfiguration(block.Get(), L"Default", L"Change it?"));
    EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
    EXPECT_TRUE(kv::ui::Errors().empty());
    LONG state = -1;
    block->GetSuppression(&state);
    EXPECT_EQ(state, 2);
}

} // namespace
