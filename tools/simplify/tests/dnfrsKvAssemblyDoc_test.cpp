// The tool's part document on the plate: the body feature a pick stands for, found features
// selected in the model once, body features and imported bodies told apart. The tool's assembly
// document on the bracket assembly: each model and configuration searched
// once and its candidates listed per component, the mate option leaving out what a mate holds
// (also when the features' relations lead in a circle), and a found feature suppressed in a
// configuration made for its component's model while the model's other uses keep theirs.
#include "featurewrappers/modKvFillet.h"
#include "frameworkbase/dnTakeReferences.h"
#include "host/api/IAssemblyDoc.h"
#include "host/api/IComponent.h"
#include "host/api/IConfiguration.h"
#include "host/api/IFace.h"
#include "host/api/IFeature.h"
#include "host/api/IPartDoc.h"
#include "host/api/ISelectionManager.h"
#include "host/files/DocumentFile.h"
#include "tools/simplify/handlers/tests/HandlerFixture.h"
#include "tools/simplify/shell/dnfrsKvAssemblyDoc.h"
#include "tools/simplify/shell/dnfrsKvPartDoc.h"

#include "platform/ui/UiDriver.h"

#include <cmath>
#include <filesystem>

namespace kv::test {
namespace {

namespace fs = std::filesystem;
using kv::host::DocumentData;
using kv::host::EntityRef;
using kv::host::FeatureData;

fs::path Examples() {
    return fs::path(KV_EXAMPLES_DIR);
}

/// A coincident mate between two entities, each of a component by its instance path.
FeatureData Coincident(const wchar_t* name, const std::wstring& first, EntityRef firstEntity,
                       const std::wstring& second, EntityRef secondEntity) {
    FeatureData mate;
    mate.typeName = L"MateCoincident";
    mate.name = name;
    mate.values[L"Component[0]"] = first;
    mate.references[L"Entity[0]"] = {firstEntity};
    mate.values[L"Component[1]"] = second;
    mate.references[L"Entity[1]"] = {secondEntity};
    return mate;
}

class AssemblyDocTest : public HandlerTest {
public:
    void SetUp() override {
        HandlerTest::SetUp();
        dnfrsRunState& run = dnfrsRun();
        run.hasPage = true;
        run.typeChecks[1] = true; // fillets
        run.sizeValue = 1.0;
    }
    void TearDown() override {
        assembly = nullptr; // the application's, deleted when it ends
        HandlerTest::TearDown();
    }
    /// Opens an assembly and wraps it in the tool's assembly document (false when it is missing).
    bool OpenAssembly(const fs::path& path) {
        if (!fs::exists(path))
            return false;
        LONG errors = 0, warnings = 0;
        host->OpenDocument(kv::testing::Text(path.wstring()), 2, 1, kv::testing::Text(L""), &errors,
                           &warnings, doc.GetAddressOf());
        if (!doc)
            return false;
        app->newAssemblyDoc = [](IModelDoc* opened) { return new dnfrsKvAssemblyDoc(opened); };
        app->AttachOpenDocs();
        assembly = dynamic_cast<dnfrsKvAssemblyDoc*>(app->GetActiveDoc());
        return assembly != nullptr;
    }
    /// The bracket assembly's data with the given mates, written beside nothing else (its
    /// components stay the examples').
    fs::path WriteWithMates(std::vector<FeatureData> mates, const char* name) {
        DocumentData data;
        kv::host::FileError error;
        EXPECT_TRUE(kv::host::ReadDocumentFile((Examples() / "bracket-assembly.kvlasm").wstring(),
                                               kv::host::DocumentKind::Assembly, &data, &error));
        FeatureData group;
        group.typeName = L"MateGroup";
        group.name = L"Mates";
        group.children = std::move(mates);
        data.features.push_back(group);
        const char* tmp = std::getenv("TMPDIR");
        const fs::path path = fs::path(tmp ? tmp : "/tmp") / "simplify-assembly" / name;
        fs::create_directories(path.parent_path());
        // An assembly keeps its models in its own folder: the example parts go beside it.
        for (kv::host::ComponentData& component : data.components) {
            const fs::path model = path.parent_path() / fs::path(component.modelPath).filename();
            fs::copy_file(component.modelPath, model, fs::copy_options::overwrite_existing);
            component.modelPath = model.wstring();
        }
        EXPECT_TRUE(kv::host::WriteDocumentFile(path.wstring(), data, &error)) << kv::ToUtf8(error.message);
        return path;
    }
    dnFeatureList* Handler() const { return assembly->GetCurrentHandler(); }
    std::vector<std::wstring> Components() const {
        std::vector<std::wstring> out;
        for (int i = 0; i < assembly->CandidateComponents().GetSize(); ++i)
            out.push_back(std::wstring(assembly->CandidateComponents()[i].GetString()));
        return out;
    }
    std::vector<std::wstring> CandidateNames() const {
        std::vector<std::wstring> out;
        for (int i = 0; i < Handler()->Candidates().GetSize(); ++i)
            out.push_back(std::wstring((*Handler()->Candidates().ElementAt(i))->featureName.GetString()));
        return out;
    }

    dnfrsKvAssemblyDoc* assembly = nullptr;
};

/// The bracket's fillet face: on the round between the flange (x 6 mm) and the base top (z 6 mm).
EntityRef BracketFilletFace() {
    const double r = 0.004, inner = 0.006 + r - r / std::sqrt(2.0);
    return kv::host::builder::FaceAt(inner, 0.02, inner);
}

TEST_F(AssemblyDocTest, EachModelIsSearchedOnceAndItsCandidatesAreListedPerComponent) {
    if (!OpenAssembly(Examples() / "bracket-assembly.kvlasm"))
        GTEST_SKIP() << "the examples are not built";
    assembly->CollectCandidates();
    // bracket-1 and the spacer were searched; bracket-2 took bracket-1's candidates.
    EXPECT_EQ(assembly->GetRecordCount(), 2);
    ASSERT_EQ(CandidateNames(), (std::vector<std::wstring>{L"Edge Fillet", L"Edge Fillet"}));
    EXPECT_EQ(*Handler()->Candidates().ElementAt(0), *Handler()->Candidates().ElementAt(1));
    EXPECT_EQ(*Handler()->Found().ElementAt(0), *Handler()->Found().ElementAt(1));
    EXPECT_EQ(Components(), (std::vector<std::wstring>{L"bracket-1", L"bracket-2"}));
    ASSERT_EQ(assembly->ComponentNames().GetSize(), 2);
    EXPECT_EQ(assembly->ComponentNames()[1], L"bracket-2");
    EXPECT_EQ(assembly->CandidateConfigurations()[1], L"Default");
    // The lookup by name, and a second run after the first was forgotten.
    kv::ComPtr<IComponent2> found;
    found.Attach(assembly->FindComponentByName(L"spacer-1"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(assembly->FindComponentByName(L"spacer-9"), nullptr);
    assembly->ClearResults();
    EXPECT_EQ(Handler()->Found().GetSize(), 0);
    EXPECT_EQ(assembly->GetRecordCount(), 0);
    assembly->CollectCandidates();
    EXPECT_EQ(Handler()->Found().GetSize(), 2);
}

TEST_F(AssemblyDocTest, TheMateOptionLeavesOutTheMatedFilletAndRelationsInACircleEnd) {
    if (!fs::exists(Examples() / "bracket.kvlprt"))
        GTEST_SKIP() << "the examples are not built";
    // Two planes of the spacer that name each other: a mate on the first walks to the second
    // and back.
    DocumentData spacer;
    kv::host::FileError error;
    ASSERT_TRUE(kv::host::ReadDocumentFile((Examples() / "spacer.kvlprt").wstring(),
                                           kv::host::DocumentKind::Part, &spacer, &error));
    kv::host::builder::PartBuilder planes;
    FeatureData& first = planes.RefPlane(L"Plane A", kv::host::builder::SketchPlane::Front(0.001));
    first.references[L"Relation"] = {EntityRef{4, L"Plane B"}};
    FeatureData& second = planes.RefPlane(L"Plane B", kv::host::builder::SketchPlane::Front(0.002));
    second.references[L"Relation"] = {EntityRef{4, L"Plane A"}};
    for (const FeatureData& plane : planes.Features())
        spacer.features.push_back(plane);
    const fs::path folder = WriteWithMates({}, "unused.kvlasm").parent_path();
    ASSERT_TRUE(kv::host::WriteDocumentFile((folder / "spacer-planes.kvlprt").wstring(), spacer, &error));

    const fs::path mated =
        WriteWithMates({Coincident(L"Coincident1", L"bracket-1", BracketFilletFace(), L"spacer-1",
                                   kv::host::builder::FaceAt(0, 0, 0)),
                        Coincident(L"Coincident2", L"spacer-1", EntityRef{22, L"Plane A"}, L"bracket-2",
                                   kv::host::builder::FaceAt(0.05, 0.02, 0))},
                       "mated.kvlasm");
    DocumentData data;
    ASSERT_TRUE(kv::host::ReadDocumentFile(mated.wstring(), kv::host::DocumentKind::Assembly, &data, &error));
    data.components[2].modelPath = (folder / "spacer-planes.kvlprt").wstring();
    ASSERT_TRUE(kv::host::WriteDocumentFile(mated.wstring(), data, &error));

    ASSERT_TRUE(OpenAssembly(mated));
    assembly->CollectCandidates();
    EXPECT_EQ(Handler()->Found().GetSize(), 2); // without the option the mates change nothing
    assembly->ExcludeMateReferencedFeatures();
    EXPECT_EQ(Handler()->Found().GetSize(), 2);

    assembly->ClearResults();
    kv::ComPtr<IComponent2> spacerComponent;
    spacerComponent.Attach(assembly->FindComponentByName(L"spacer-1"));
    ASSERT_TRUE(spacerComponent);
    const auto references = [&] {
        spacerComponent->AddRef();
        return spacerComponent->Release();
    };
    const ULONG before = references();
    assembly->SetMateOption(1);
    assembly->CollectCandidates();
    assembly->ExcludeMateReferencedFeatures();
    // Both brackets' fillet is the one the mate holds: the same model.
    EXPECT_EQ(Handler()->Found().GetSize(), 0);
    EXPECT_EQ(Handler()->Candidates().GetSize(), 0);
    EXPECT_EQ(assembly->CandidateComponents().GetSize(), 0);
    // The circle of the two planes was walked once round; bracket-2's mated face is its base's.
    std::vector<std::wstring> referenced;
    for (int i = 0; i < assembly->ReferencedFeatures().GetSize(); ++i) {
        BSTR name = nullptr;
        (*assembly->ReferencedFeatures().ElementAt(i))->get_Name(&name);
        referenced.push_back(name ? name : L"");
        SysFreeString(name);
    }
    EXPECT_EQ(referenced,
              (std::vector<std::wstring>{L"Edge Fillet", L"Plane B", L"Plane A", L"Base-Extrude"}));
    // The spacer stands for both planes; each reference the run took is given back.
    assembly->ClearResults();
    EXPECT_EQ(references(), before);
}

TEST_F(AssemblyDocTest, ASuppressedComponentFeatureChangesOnlyInAConfigurationMadeForItsModel) {
    if (!OpenAssembly(Examples() / "bracket-assembly.kvlasm"))
        GTEST_SKIP() << "the examples are not built";
    dnfrsRunState& run = dnfrsRun();
    run.assemblyMode = true;
    run.configurationName = L"Light"; // the bracket has a "Light" already
    assembly->CollectCandidates();
    dnFeatureList* handler = Handler();
    ASSERT_EQ(handler->Candidates().GetSize(), 2);
    for (int i = 0; i < 2; ++i)
        handler->AddNamedCandidateRow(assembly->CandidateComponents()[i], *handler->Candidates().ElementAt(i),
                                      i, kRowFound, 0);
    ASSERT_EQ(GetRootChildCount(), 2);
    handler->SelectRow(0, 0); // bracket-1's fillet alone
    handler->PrepareComponentConfigurations(true, false);
    handler->SetCheckedSuppression(true, false);

    kv::ComPtr<IConfiguration> active;
    ASSERT_EQ(doc->GetActiveConfiguration(active.GetAddressOf()), S_OK);
    const auto shown = [&](const wchar_t* component) {
        BSTR text = nullptr;
        active->GetComponentConfiguration(kv::testing::Text(component), &text);
        std::wstring value = text ? text : L"";
        SysFreeString(text);
        return value;
    };
    const std::wstring made = std::wstring(dnfrsText(3016).GetString()) + L"_1";
    EXPECT_EQ(shown(L"bracket-1"), made);
    EXPECT_EQ(shown(L"bracket-2"), L"Default");
    EXPECT_TRUE(IsNthRootItemMarked(0));
    EXPECT_FALSE(IsNthRootItemMarked(1));
    // In the model: suppressed in the made configuration only.
    modFeature* record = *handler->Found().ElementAt(0);
    record->configurationName = made.c_str();
    EXPECT_TRUE(IsRecordSuppressed(record));
    record->configurationName = L"Default";
    EXPECT_FALSE(IsRecordSuppressed(record));
    ASSERT_EQ(assembly->ComponentConfigurations().size(), 1u);
    EXPECT_EQ(assembly->ComponentConfigurations()[0].formerConfiguration, L"Default");

    // The skipped-feature counts take each row's component and configuration: one record, two
    // rows, suppressed in bracket-1's only; a row whose component is gone is not counted.
    EXPECT_EQ(handler->CountBySuppression(kListFound, 1), 1);
    EXPECT_EQ(handler->CountBySuppression(kListFound, 0), 1);
    EXPECT_EQ(handler->CountBySuppression(kListSelected, 1), 1);
    EXPECT_EQ(handler->CountBySuppression(kListSelected, 0), 0);
    assembly->CandidateComponents()[1] = L"bracket-9";
    EXPECT_EQ(handler->CountBySuppression(kListFound, 1), 1);
    EXPECT_EQ(handler->CountBySuppression(kListFound, 0), 0);
    assembly->CandidateComponents()[1] = L"bracket-2";
}

TEST_F(AssemblyDocTest, ThePagesActionInANewConfigurationLeavesTheAssemblysOtherConfigurationAsItWas) {
    if (!OpenAssembly(Examples() / "bracket-assembly.kvlasm"))
        GTEST_SKIP() << "the examples are not built";
    dnfrsRun().assemblyMode = true;
    assembly->CollectCandidates();
    dnFeatureList* handler = Handler();
    ASSERT_EQ(handler->Candidates().GetSize(), 2);
    for (int i = 0; i < 2; ++i)
        handler->AddNamedCandidateRow(assembly->CandidateComponents()[i], *handler->Candidates().ElementAt(i),
                                      i, kRowFound, 0);
    handler->SelectRow(0, 0);
    // A refused name changes nothing; "Light" is free in the assembly and taken in the bracket.
    // The components are made ready first, the user asked once for them all.
    for (const wchar_t* name : {L"Default", L" Light "}) {
        kv::ui::ScopedScript script;
        script.strict();
        script.msgbox().text(std::wstring(dnfrsText(3048).GetString())).answer(IDYES);
        if (name[0] != L' ')
            script.msgbox().text(std::wstring(dnfrsText(3065).GetString())).answer(IDOK);
        EXPECT_EQ(assembly->ApplySuppression(true, false, true, name, L""), name[0] == L' ');
        EXPECT_TRUE(script.AllUsed());
        EXPECT_TRUE(kv::ui::Errors().empty()) << "asked once";
        if (name[0] != L' ') {
            EXPECT_FALSE(IsNthRootItemMarked(0));
        }
    }
    EXPECT_EQ(assembly->GetActiveConfigurationName(), L"Light");
    EXPECT_TRUE(IsNthRootItemMarked(0));
    EXPECT_FALSE(IsNthRootItemMarked(1));
    const auto shownIn = [&](const wchar_t* configuration, const wchar_t* component) {
        kv::ComPtr<IConfiguration> named;
        doc->GetConfigurationByName(kv::testing::Text(configuration), named.GetAddressOf());
        BSTR text = nullptr;
        if (named)
            named->GetComponentConfiguration(kv::testing::Text(component), &text);
        std::wstring value = text ? text : L"";
        SysFreeString(text);
        return value;
    };
    const std::wstring made = std::wstring(dnfrsText(3016).GetString()) + L"_1";
    EXPECT_EQ(shownIn(L"Light", L"bracket-1"), made);
    EXPECT_EQ(shownIn(L"Light", L"bracket-2"), L"Default");
    EXPECT_EQ(shownIn(L"Default", L"bracket-1"), L"Default");
}

TEST_F(AssemblyDocTest, TheSimplifiedAssemblysConfigurationRefusesBadNamesAndTrimsBlanks) {
    if (!OpenAssembly(Examples() / "bracket-assembly.kvlasm"))
        GTEST_SKIP() << "the examples are not built";
    struct Case {
        const wchar_t* typed;
        bool made;
    };
    const Case cases[] = {{L"", false},          {L"   ", false},     {L"Half/Light", false},
                          {L"a@b", false},       {L"default", false}, {L"  Simplified  ", true},
                          {L"Simplified", false}};
    kv::ui::ScopedScript script;
    for (const Case& c : cases) {
        SCOPED_TRACE(kv::ToUtf8(c.typed));
        const int before = assembly->GetConfigurationCount();
        EXPECT_EQ(assembly->AddConfiguration(c.typed), c.made);
        EXPECT_EQ(assembly->GetConfigurationCount(), before + (c.made ? 1 : 0));
    }
    EXPECT_TRUE(assembly->NameExists(L"Simplified"));
    // The new one derives from the configuration that was active and is active now.
    EXPECT_EQ(assembly->GetActiveConfigurationName(), L"Simplified");
    std::size_t refused = 0;
    for (const kv::ui::Request& request : kv::ui::Requests())
        refused +=
            request.kind == kv::ui::Kind::MsgBox && request.text == dnfrsText(3065).GetString() ? 1 : 0;
    EXPECT_EQ(refused, 6u);
}

std::wstring NameOf(IFeature* feature) {
    BSTR text = nullptr;
    if (feature)
        feature->get_Name(&text);
    std::wstring name = text ? text : L"";
    SysFreeString(text);
    return name;
}

TEST_F(HandlerTest, ThePartDocumentTakesThePickedBodyFeatureAndSelectsFoundFeaturesOnce) {
    if (!OpenExample(L"plate.kvlprt"))
        GTEST_SKIP() << "the examples are not built";
    dnfrsKvPartDoc plate(doc.Get());
    // A picked face stands for its feature; of several picks the last body feature counts.
    VARIANT faces;
    VariantInit(&faces);
    ASSERT_EQ(Feature(L"Plate")->GetFaces(&faces), S_OK);
    kv::ComPtr<IDispatch> first;
    LONG index = 0;
    ASSERT_EQ(SafeArrayGetElement(V_ARRAY(&faces), &index, first.GetAddressOf()), S_OK);
    kv::ComPtr<IFace2> face;
    ASSERT_EQ(first->QueryInterface(IID_IFace2, reinterpret_cast<void**>(face.GetAddressOf())), S_OK);
    VariantClear(&faces);
    VARIANT_BOOL selected = 0;
    ASSERT_EQ(face->Select(0, 0, &selected), S_OK);
    DNFpArray<IFeature*> picked;
    plate.CollectSelectedFeature(picked);
    ASSERT_EQ(picked.GetSize(), 1);
    EXPECT_EQ(NameOf(*picked.ElementAt(0)), L"Plate");
    dnReleaseReferences(picked);
    ASSERT_EQ(Feature(L"Corner Fillets")->Select(1, 0, &selected), S_OK);
    plate.CollectSelectedFeature(picked);
    ASSERT_EQ(picked.GetSize(), 1);
    EXPECT_EQ(NameOf(*picked.ElementAt(0)), L"Corner Fillets");
    dnReleaseReferences(picked);

    // A found feature is selected by name once; its mark keeps it from being selected again.
    doc->ClearSelection();
    modFillet found(Feature(L"Corner Fillets").Get(), doc.Get());
    found.featureName = L"Corner Fillets";
    EXPECT_EQ(plate.SelectFeature(1, &found), 1);
    EXPECT_EQ(found.selectionMark, 1);
    EXPECT_EQ(plate.SelectFeature(1, &found), 0);
    EXPECT_FALSE(plate.IsSelecting());
    dnfrsKvPartDoc none(nullptr);
    EXPECT_EQ(none.SelectFeature(1, &found), 0);

    EXPECT_EQ(plate.HasNoImportedBody(), 1);
    EXPECT_EQ(dnfrsKvPartDoc::IsBodyFeatureType(Feature(L"Corner Fillets").Get()), 1);
    EXPECT_EQ(dnfrsKvPartDoc::IsBodyFeatureType(nullptr), 0);
}

TEST_F(HandlerTest, APartWithAnImportedBodyIsToldApart) {
    kv::host::builder::PartBuilder builder;
    builder.Extrude(
        L"Block",
        kv::host::builder::Sketch(kv::host::builder::SketchPlane::Front()).Rectangle(0, 0, 0.01, 0.01), 0.01);
    FeatureData imported;
    imported.typeName = L"BaseBody";
    imported.name = L"Body-Feature1";
    builder.Add(imported);
    OpenBuilt(builder.Document(), L"imported");
    dnfrsKvPartDoc part(doc.Get());
    EXPECT_EQ(part.HasNoImportedBody(), 0);
    EXPECT_EQ(dnfrsKvPartDoc::IsBodyFeatureType(Feature(L"Body-Feature1").Get()), 1);
}

} // namespace
} // namespace kv::test
