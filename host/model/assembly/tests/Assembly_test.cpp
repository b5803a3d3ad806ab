// Assemblies: the component tree from the file (sub-assemblies read from their own documents),
// states per configuration, bodies in assembly space, the file round trip and its path checks,
// components and their models' features selected by name, and the mates.
#include "host/api/HostEvents.h"
#include "host/api/IAssemblyDoc.h"
#include "host/api/IComponent.h"
#include "host/api/IConfiguration.h"
#include "host/api/IEnumBodies.h"
#include "host/api/IFace.h"
#include "host/api/IFeature.h"
#include "host/api/IMate.h"
#include "host/api/IPartDoc.h"
#include "host/api/ISelectionManager.h"
#include "host/builder/PartBuilder.h"
#include "host/files/DocumentFile.h"
#include "host/model/Application.h"
#include "host/model/Document.h"
#include "host/model/VariantArrays.h"
#include "host/model/assembly/tests/AssemblyFixtures.h"
#include "host/model/tests/TestEventSink.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/com/DispArgs.h"
#include "platform/com/SafeArray.h"
#include "platform/testing/TestText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace kv::host;
using kv::host::testing::AssemblyFiles;

// Joins the name to the folder in TMPDIR, or to "/tmp" when that is unset, without creating
// anything: WriteAssemblyFiles or the test makes the directory. The AssemblyTest tests share the
// folder "assembly"; the plain tests use names of their own, so their files stay apart.
fs::path Folder(const char* name) {
    const char* tmp = std::getenv("TMPDIR");
    return fs::path(tmp ? tmp : "/tmp") / name;
}

using kv::testing::Text;

// Takes over the BSTR: the text is copied first and then freed, so the caller must not use or free
// it again. Null is allowed, since the condition keeps the wstring from being built from a null
// pointer and SysFreeString ignores null.
std::wstring Take(BSTR text) {
    std::wstring value = text ? text : L"";
    SysFreeString(text);
    return value;
}

// A sink for the assembly's events that keeps the ids in the order they arrive and ignores their
// arguments. It is reference counted, so it is created with new and given up with Release, not
// held as a local object.
class EventCounter final : public kv::host::testing::TestEventSink {
public:
    EventCounter() : TestEventSink(DIID_DAssemblyDocEvents) {}
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        ids.push_back(id);
        return S_OK;
    }
    long Count(DISPID id) const { return std::count(ids.begin(), ids.end(), id); }
    std::vector<DISPID> ids;
};

// Connects the sink through the usual COM steps: container, then the connection point of the
// assembly events, then Advise. The ASSERT macros leave only this helper when they fail, not the
// calling test. The cookie is not handed back, so a caller cannot end the connection with it.
void Advise(IUnknown* source, IDispatch* sink) {
    kv::ComPtr<IConnectionPointContainer> container;
    ASSERT_EQ(source->QueryInterface(IID_IConnectionPointContainer,
                                     reinterpret_cast<void**>(container.GetAddressOf())),
              S_OK);
    kv::ComPtr<IConnectionPoint> point;
    ASSERT_EQ(container->FindConnectionPoint(DIID_DAssemblyDocEvents, point.GetAddressOf()), S_OK);
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(sink, &cookie), S_OK);
}

/// The components of a VT_ARRAY | VT_DISPATCH, one reference each.
std::vector<kv::ComPtr<IComponent2>> Components(VARIANT& list) {
    std::vector<kv::ComPtr<IComponent2>> out;
    // Another variant type, such as the VT_EMPTY a caller starts with, gives an empty list instead
    // of reading V_ARRAY from a variant that holds no array.
    if (V_VT(&list) == (VT_ARRAY | VT_DISPATCH)) {
        // With these start values the loop does not run if the bounds cannot be read.
        LONG low = 0, high = -1;
        SafeArrayGetLBound(V_ARRAY(&list), 1, &low);
        SafeArrayGetUBound(V_ARRAY(&list), 1, &high);
        for (LONG i = low; i <= high; ++i) {
            IDispatch* element = nullptr;
            // SafeArrayGetElement hands out a reference of its own. It is released below once
            // QueryInterface has given the ComPtr a separate one, so one reference for each
            // component remains.
            SafeArrayGetElement(V_ARRAY(&list), &i, &element);
            kv::ComPtr<IComponent2> component;
            element->QueryInterface(IID_IComponent2, reinterpret_cast<void**>(component.GetAddressOf()));
            element->Release();
            out.push_back(component);
        }
    }
    // Destroys the array together with the references it holds; those in `out` keep the components
    // alive. The caller's variant is empty afterwards and can be filled again.
    VariantClear(&list);
    return out;
}

// A failed call is reported but does not stop the test: the variant then stays as VariantInit left
// it unless the call filled it, and Components turns an empty one into an empty list.
std::vector<kv::ComPtr<IComponent2>> ChildrenOf(IComponent2* component) {
    VARIANT list;
    VariantInit(&list);
    EXPECT_EQ(component->GetChildren(&list), S_OK);
    return Components(list);
}

std::vector<kv::ComPtr<IBody2>> Bodies(IComponent2* component, LONG kind) {
    std::vector<kv::ComPtr<IBody2>> out;
    kv::ComPtr<IEnumBodies> bodies;
    EXPECT_EQ(component->EnumBodies(kind, bodies.GetAddressOf()), S_OK);
    kv::ComPtr<IBody2> body;
    // Asks for one body at a time, which is why the count of fetched elements may be null.
    // ReleaseAndGetAddressOf drops the previous body before the next is written; the copy in `out`
    // has its own reference. The loop ends at the first answer other than S_OK, and a null
    // enumerator gives no bodies.
    while (bodies && bodies->Next(1, body.ReleaseAndGetAddressOf(), nullptr) == S_OK)
        out.push_back(body);
    return out;
}

// Gives each test freshly written files, a new application and the top assembly opened in its
// "Default" configuration. Because SetUp writes the files again, a test may change them on disk
// without disturbing the next one.
class AssemblyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kv::host::testing::WriteAssemblyFiles(Folder("assembly"), &files));
        // Attach takes over the reference the new object starts with; adding another would keep
        // the application alive after the test.
        application.Attach(new Application);
        document = Open(files.assembly);
        ASSERT_TRUE(document) << kv::ToUtf8(application->LastOpenError());
        ASSERT_EQ(
            document->QueryInterface(IID_IAssemblyDoc, reinterpret_cast<void**>(assembly.GetAddressOf())),
            S_OK);
    }

    // Opens a document of either kind, as no type is asked for. A file that cannot be opened still
    // answers S_OK with a null document, so callers must test the pointer; LastOpenError then
    // holds the reason.
    kv::ComPtr<IModelDoc2> Open(const fs::path& path) {
        LONG errors = -1, warnings = -1;
        kv::ComPtr<IModelDoc2> opened;
        EXPECT_EQ(application->OpenDocument(Text(path.wstring()), doc_type::kNone, 0, Text(L""), &errors,
                                            &warnings, opened.GetAddressOf()),
                  S_OK);
        return opened;
    }

    // The root component of the configuration that is active at the time of the call; null when
    // the configuration gives none.
    kv::ComPtr<IComponent2> Root() {
        kv::ComPtr<IConfiguration> configuration;
        EXPECT_EQ(document->GetActiveConfiguration(configuration.GetAddressOf()), S_OK);
        kv::ComPtr<IDispatch> root;
        EXPECT_EQ(configuration->GetRootComponent(root.GetAddressOf()), S_OK);
        kv::ComPtr<IComponent2> component;
        if (root)
            root->QueryInterface(IID_IComponent2, reinterpret_cast<void**>(component.GetAddressOf()));
        return component;
    }

    AssemblyFiles files;
    // Members are destroyed in reverse order, so the references to the assembly and the document
    // go before the one to the application.
    kv::ComPtr<Application> application;
    kv::ComPtr<IModelDoc2> document;
    kv::ComPtr<IAssemblyDoc> assembly;
};

TEST_F(AssemblyTest, TreeComesFromTheFileAndTheSubAssemblyDocument) {
    kv::ComPtr<IComponent2> root = Root();
    ASSERT_TRUE(root);
    EXPECT_EQ(Take([&] {
                  BSTR p = nullptr;
                  root->GetPathName(&p);
                  return p;
              }()),
              L"");
    // The root is named as the assembly, by its file's title.
    EXPECT_EQ(Take([&] {
                  BSTR n = nullptr;
                  root->get_Name(&n);
                  return n;
              }()),
              files.assembly.stem().wstring());
    auto top = ChildrenOf(root.Get());
    ASSERT_EQ(top.size(), 3u);
    std::vector<std::wstring> names;
    for (auto& child : top) {
        BSTR name = nullptr;
        child->get_Name(&name);
        names.push_back(Take(name));
    }
    // The vectors are compared as a whole, so the order of the components in the file counts as
    // well as their names.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Block-1", L"Block-2", L"Sub-1"}));
    // One object per instance: asked again, the same pointers.
    EXPECT_EQ(ChildrenOf(root.Get())[2].Get(), top[2].Get());
    BSTR path = nullptr;
    top[0]->GetPathName(&path);
    EXPECT_EQ(Take(path), files.block.wstring());

    LONG count = -1;
    ASSERT_EQ(top[2]->IGetChildrenCount(&count), S_OK);
    EXPECT_EQ(count, 2);
    auto inner = ChildrenOf(top[2].Get());
    ASSERT_EQ(inner.size(), 2u);
    BSTR text = nullptr;
    inner[1]->GetInstancePath(&text);
    EXPECT_EQ(Take(text), L"Sub-1/Block-1");
    // The two names run in opposite directions: the instance path goes from the outside in,
    // "Sub-1/Block-1", and the selection name from the inside out, "Block-1@Sub-1".
    inner[1]->GetSelectByIDName(&text);
    EXPECT_EQ(Take(text), L"Block-1@Sub-1");
    kv::ComPtr<IDispatch> parent;
    inner[1]->GetParent(parent.GetAddressOf());
    EXPECT_EQ(parent.Get(), static_cast<IDispatch*>(top[2].Get()));
    top[0]->GetParent(parent.ReleaseAndGetAddressOf());
    // A component directly below the root answers no parent at all, not the root component.
    EXPECT_FALSE(parent);
    // The nested instance sits where both transforms put it: 0.2 in the sub-assembly, 3 above.
    double transform[16] = {};
    inner[1]->IGetTransform(transform);
    // Element 9 is the shift along x that ComponentOf writes. The nested block has 0.2 and its
    // sub-assembly 3, so the answer in the top assembly's space is 3 + 0.2 = 3.2.
    EXPECT_DOUBLE_EQ(transform[9], 3.2);
    // Set back from 2, so that the 0 expected below must have been written by the call. A
    // component that shows a part has no children, which is not an error.
    count = -1;
    top[0]->IGetChildrenCount(&count);
    EXPECT_EQ(count, 0);

    LONG total = -1;
    // With 1 only the top level counts: Block-1, Block-2 and Sub-1. With 0 the levels below count
    // too, adding Plate-1 and Block-1 of the sub-assembly: 3 + 2 = 5.
    EXPECT_EQ(assembly->GetComponentCount(1, &total), S_OK);
    EXPECT_EQ(total, 3);
    EXPECT_EQ(assembly->GetComponentCount(0, &total), S_OK);
    EXPECT_EQ(total, 5);
    VARIANT late;
    VariantInit(&late);
    // A late bound call finds the method whatever the case of its name, and the count that the
    // direct call writes through a pointer comes back as the result, a VT_I4.
    ASSERT_EQ(kv::com::InvokeByName(top[2].Get(), L"igetchildrencount", DISPATCH_METHOD, &late), S_OK);
    EXPECT_EQ(V_I4(&late), 2);
}

TEST_F(AssemblyTest, StatesFollowTheActiveConfigurationAndResolvingLoadsTheModel) {
    auto top = ChildrenOf(Root().Get());
    ASSERT_EQ(top.size(), 3u);
    // What one top-level component answers in "Default": its position in `top`, its suppression
    // state, whether it has a model document, and its answer to IsFlagged.
    struct Case {
        std::size_t index;
        LONG state;
        bool hasModel;
        VARIANT_BOOL flagged;
    };
    // Block-2 is the lightweight one: state 1, no model document, and flagged with -1. Block-1 and
    // Sub-1 have no state in the file for "Default" and come out resolved, state 2, with their
    // models.
    for (const Case& c : {Case{0, 2, true, 0}, Case{1, 1, false, -1}, Case{2, 2, true, 0}}) {
        LONG state = -1;
        EXPECT_EQ(top[c.index]->GetSuppression(&state), S_OK);
        EXPECT_EQ(state, c.state) << c.index;
        kv::ComPtr<IModelDoc2> model;
        EXPECT_EQ(top[c.index]->GetModelDoc(model.GetAddressOf()), S_OK);
        EXPECT_EQ(bool(model), c.hasModel) << c.index;
        // 5 is neither of the expected answers, so a call that leaves the variable alone fails the
        // comparison.
        VARIANT_BOOL flagged = 5;
        top[c.index]->IsFlagged(0, &flagged);
        EXPECT_EQ(flagged, c.flagged) << c.index;
    }

    // A plain pointer that owns the reference from new; the Release at the end of the test gives
    // it back.
    auto* sink = new EventCounter;
    Advise(document.Get(), sink);
    LONG result = -1;
    // Resolving the lightweight component loads its model at once: GetModelDoc, which had none
    // before, now answers the block's document. The change is announced by one event, not by
    // several.
    EXPECT_EQ(top[1]->SetSuppression(2, &result), S_OK);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(sink->Count(event::kComponentStateChange), 1);
    kv::ComPtr<IModelDoc2> model;
    top[1]->GetModelDoc(model.GetAddressOf());
    ASSERT_TRUE(model);
    BSTR path = nullptr;
    model->GetPathName(&path);
    EXPECT_EQ(Take(path), files.block.wstring());
    // 7 is no suppression state and is refused with an error instead of being brought into range.
    EXPECT_EQ(top[1]->SetSuppression(7, &result), E_INVALIDARG);

    // In "Light" the sub-assembly is suppressed: no bodies, no model.
    VARIANT_BOOL shown = 0;
    ASSERT_EQ(document->ShowConfiguration(Text(L"Light"), &shown), S_OK);
    LONG state = -1;
    top[2]->GetSuppression(&state);
    EXPECT_EQ(state, 0);
    EXPECT_TRUE(Bodies(top[2].Get(), -1).empty());

    // The selected component takes the state, visibility and configuration asked for.
    VARIANT_BOOL selected = 0;
    ASSERT_EQ(top[0]->Select(0, 0, &selected), S_OK);
    // True is not the same number everywhere: Select answers 1, while IsFlagged above answers -1.
    // Exact comparisons have to follow the method called.
    EXPECT_EQ(selected, 1);
    VARIANT_BOOL done = 0;
    // Works on the selection, so Block-1 has to be selected first. "Light" is the active
    // configuration here, and the suppression state 0 is therefore stored for "Light".
    EXPECT_EQ(assembly->SetComponentConfigProperties(0, 0, 0, 1, Text(L""), 0, &done), S_OK);
    EXPECT_EQ(done, 1);
    top[0]->GetSuppression(&state);
    EXPECT_EQ(state, 0);
    VARIANT_BOOL visible = 5;
    top[0]->get_Visible(&visible);
    EXPECT_EQ(visible, 0);
    // Back in "Default" Block-1 is resolved again, because the state set above belongs to "Light"
    // alone.
    ASSERT_EQ(document->ShowConfiguration(Text(L"Default"), &shown), S_OK);
    top[0]->GetSuppression(&state);
    EXPECT_EQ(state, 2);
    document->ClearSelection();
    // With nothing selected the call still succeeds, and only `done` tells that no component was
    // changed.
    EXPECT_EQ(assembly->SetComponentConfigProperties(0, 0, 1, 1, Text(L""), 0, &done), S_OK);
    EXPECT_EQ(done, 0);
    sink->Release();
}

TEST_F(AssemblyTest, BodiesLieInAssemblySpaceWithOneObjectPerComponent) {
    auto top = ChildrenOf(Root().Get());
    ASSERT_EQ(top.size(), 3u);
    // Kinds -1 and 0 both find the block's body, and kind 1, asked below, finds none. Block-2 is
    // lightweight and has no model document in "Default", yet it gives its body too.
    auto first = Bodies(top[0].Get(), -1);
    auto second = Bodies(top[1].Get(), 0);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    // Both components show block.kvlprt, but each has a body object of its own, as a body has to
    // answer which component it belongs to. Asking the same component again gives the same object.
    EXPECT_NE(first[0].Get(), second[0].Get());
    EXPECT_EQ(Bodies(top[0].Get(), -1)[0].Get(), first[0].Get());
    EXPECT_TRUE(Bodies(top[0].Get(), 1).empty());
    // The body and its faces know the component they show.
    kv::ComPtr<IFace2> face;
    ASSERT_EQ(first[0]->IGetFirstFace(face.GetAddressOf()), S_OK);
    // The casts bring the body and the face to their common IEntity base, so one loop can ask both
    // for their component.
    for (IEntity* entity : {static_cast<IEntity*>(first[0].Get()), static_cast<IEntity*>(face.Get())}) {
        kv::ComPtr<IDispatch> owner;
        ASSERT_EQ(entity->GetComponent(owner.GetAddressOf()), S_OK);
        EXPECT_EQ(owner.Get(), static_cast<IDispatch*>(top[0].Get()));
    }
    // Tolerance: the box of a block is exact to well below a micrometre.
    double box[6] = {};
    ASSERT_EQ(first[0]->IGetBodyBox(box), S_OK);
    // The block is centred on its origin and moved to x = 1. Its width of 0.01 gives 0.995 to
    // 1.005 along x, and its height of 0.03 gives an upper z of 0.015.
    EXPECT_NEAR(box[0], 1 - 0.005, 1e-6);
    EXPECT_NEAR(box[3], 1 + 0.005, 1e-6);
    EXPECT_NEAR(box[5], 0.015, 1e-6);
    // A sub-assembly gives its instances' bodies.
    EXPECT_EQ(Bodies(top[2].Get(), -1).size(), 2u);

    VARIANT whole;
    VariantInit(&whole);
    ASSERT_EQ(assembly->GetBox(0, &whole), S_OK);
    std::vector<double> values;
    double* data = nullptr;
    SafeArrayAccessData(V_ARRAY(&whole), reinterpret_cast<void**>(&data));
    // The values are copied while the array is locked, since the pointer is no longer valid once
    // the array is unlocked and cleared.
    values.assign(data, data + 6);
    SafeArrayUnaccessData(V_ARRAY(&whole));
    VariantClear(&whole);
    // Block-1 at x = 1 sets the lower end, 0.995. The upper end comes from inside Sub-1: its plate
    // reaches 3 + 0.05 = 3.05, but its block, at 3.2, reaches 3.205.
    EXPECT_NEAR(values[0], 1 - 0.005, 1e-6);
    EXPECT_NEAR(values[3], 3.2 + 0.005, 1e-6);
}

TEST_F(AssemblyTest, AComponentsOwnAppearanceIsItsAloneAndCanBeDropped) {
    auto top = ChildrenOf(Root().Get());
    ASSERT_EQ(top.size(), 3u);
    VARIANT values;
    VariantInit(&values);
    // S_FALSE with an empty variant means that the component has no appearance of its own. It is a
    // success code, so a check for failure alone does not notice it.
    EXPECT_EQ(top[0]->GetMaterialPropertyValues(&values), S_FALSE);
    EXPECT_EQ(V_VT(&values), VT_EMPTY);
    // An appearance is nine numbers. These are all exact in binary, which lets the values read
    // back be compared with == further down.
    const std::vector<double> red = {1, 0, 0, 0.5, 0.5, 0.5, 0.5, 0, 0.5};
    VARIANT_BOOL done = 0;
    // One list has the wrong length, eight values; the other has nine, but 1.5 is out of range.
    // Both are refused.
    for (const std::vector<double>& bad : {std::vector<double>(8, 0.5), std::vector<double>(9, 1.5)}) {
        DoublesToVariant(bad, &values);
        EXPECT_EQ(top[0]->SetMaterialPropertyValues(values, &done), E_INVALIDARG);
        VariantClear(&values);
    }
    DoublesToVariant(red, &values);
    ASSERT_EQ(top[0]->SetMaterialPropertyValues(values, &done), S_OK);
    EXPECT_EQ(done, 1);
    // The variant owns the array DoublesToVariant made, so it is cleared before
    // GetMaterialPropertyValues fills it again.
    VariantClear(&values);
    std::vector<double> read;
    ASSERT_EQ(top[0]->GetMaterialPropertyValues(&values), S_OK);
    ASSERT_TRUE(VariantToDoubles(values, &read));
    VariantClear(&values);
    EXPECT_EQ(read, red);
    // Another instance of the same block keeps none.
    EXPECT_EQ(top[1]->GetMaterialPropertyValues(&values), S_FALSE);
    ASSERT_EQ(top[0]->RemoveMaterialProperty(&done), S_OK);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(top[0]->GetMaterialPropertyValues(&values), S_FALSE);
    // Removing an appearance that is no longer there is no error, but `done` is 0 this time.
    ASSERT_EQ(top[0]->RemoveMaterialProperty(&done), S_OK);
    EXPECT_EQ(done, 0);
}

TEST_F(AssemblyTest, SavedAssemblyReopensWithItsComponentsAndStates) {
    // The copy stays in the folder of the parts and the sub-assembly, because an assembly file can
    // only name models inside its own folder.
    fs::path copy = Folder("assembly") / "copy.kvlasm";
    LONG errors = -1, warnings = -1;
    VARIANT_BOOL saved = 0;
    ASSERT_EQ(document->SaveAs(Text(copy.wstring()), 0, 0, &errors, &warnings, &saved), S_OK);
    ASSERT_EQ(saved, 1);
    DocumentData read;
    FileError error;
    // Reads the file directly instead of opening it in the application, so the checks see what was
    // written and not the state of a document that is already open.
    ASSERT_TRUE(ReadDocumentFile(copy.wstring(), DocumentKind::Assembly, &read, &error))
        << kv::ToUtf8(error.message);
    ASSERT_EQ(read.components.size(), 3u);
    EXPECT_EQ(read.components[1].modelPath, files.block.wstring());
    // 1 is lightweight, and the 0 expected for Sub-1 in "Light" is suppressed. Using at() makes a
    // state that was not saved fail the test, where operator[] would add a default one.
    EXPECT_EQ(read.components[1].states.at(L"Default").suppression, 1);
    EXPECT_TRUE(read.components[1].hidden);
    EXPECT_EQ(read.components[2].states.at(L"Light").suppression, 0);
    EXPECT_DOUBLE_EQ(read.components[2].transform[9], 3);
}

TEST_F(AssemblyTest, AssembliesHoldingThemselvesDoNotOpenAndTreesStayFinite) {
    // The files change under the open assembly: it no longer holds the sub-assembly on disk, and
    // the sub-assembly now holds it. Opened now, the sub-assembly brings the open assembly back
    // below itself, where the tree stops.
    DocumentData top, sub;
    FileError error;
    // Both originals are kept: `top` is written back later to close the circle, and `sub` is the
    // base of the files changed below.
    ASSERT_TRUE(ReadDocumentFile(files.assembly.wstring(), DocumentKind::Assembly, &top, &error));
    ASSERT_TRUE(ReadDocumentFile(files.sub.wstring(), DocumentKind::Assembly, &sub, &error));
    DocumentData plain = top;
    // Sub-1 is the last component, so this leaves Block-1 and Block-2. The files on disk then hold
    // no circle, as sub.kvlasm names top.kvlasm but not the other way round.
    plain.components.pop_back();
    ASSERT_TRUE(WriteDocumentFile(files.assembly.wstring(), plain, &error));
    DocumentData holdingTop = sub;
    holdingTop.components.push_back(kv::host::testing::ComponentOf(L"Top-1", files.assembly, 0));
    ASSERT_TRUE(WriteDocumentFile(files.sub.wstring(), holdingTop, &error));
    LONG total = -1;
    // Counting all levels needs the sub-assembly's components, and Top-1 is among them only
    // because sub.kvlasm is read after the change. Top-1 itself counts, but nothing below it does:
    // 3 + 3 = 6.
    ASSERT_EQ(assembly->GetComponentCount(0, &total), S_OK);
    EXPECT_EQ(total, 6); // Block-1, Block-2, Sub-1 and below it Plate-1, Block-1, Top-1

    // Opened afresh, a circle through the files is refused, however long.
    ASSERT_TRUE(WriteDocumentFile(files.assembly.wstring(), top, &error));
    // The shortest circle, a file that names itself. The other one, closed by writing `top` back,
    // goes through two files: top.kvlasm to sub.kvlasm and back.
    DocumentData self = sub;
    self.components.push_back(
        kv::host::testing::ComponentOf(L"Self-1", Folder("assembly") / "self.kvlasm", 0));
    ASSERT_TRUE(WriteDocumentFile((Folder("assembly") / "self.kvlasm").wstring(), self, &error));
    // A new application has no documents open yet, so both assemblies are opened from the files as
    // they are now.
    kv::ComPtr<Application> fresh;
    fresh.Attach(new Application);
    for (const fs::path& path : {files.assembly, Folder("assembly") / "self.kvlasm"}) {
        SCOPED_TRACE(path.string());
        LONG errors = -1, warnings = -1;
        kv::ComPtr<IModelDoc2> opened;
        EXPECT_EQ(fresh->OpenDocument(Text(path.wstring()), doc_type::kNone, 0, Text(L""), &errors, &warnings,
                                      opened.GetAddressOf()),
                  S_OK);
        // The refusal shows in the null document and the error code, not in the HRESULT, which is
        // S_OK. The reason is searched for a part of its text, so the rest of the message may
        // change.
        EXPECT_FALSE(opened);
        EXPECT_EQ(errors, open_error::kGeneric);
        EXPECT_NE(fresh->LastOpenError().find(L"circular reference"), std::wstring::npos)
            << kv::ToUtf8(fresh->LastOpenError());
    }
}

TEST(AssemblyFile, ModelPathsStayInsideTheDocumentFolder) {
    AssemblyFiles files;
    ASSERT_TRUE(kv::host::testing::WriteAssemblyFiles(Folder("assembly-paths"), &files));
    DocumentData data;
    FileError error;
    ASSERT_TRUE(ReadDocumentFile(files.assembly.wstring(), DocumentKind::Assembly, &data, &error));

    // A model outside the folder cannot be saved: the file would have to name a path out of it.
    DocumentData outside = data;
    outside.components[0].modelPath = (Folder("elsewhere") / "block.kvlprt").wstring();
    fs::path target = Folder("assembly-paths") / "outside.kvlasm";
    fs::remove(target); // an earlier run of the test in this process saved there
    EXPECT_FALSE(WriteDocumentFile(target.wstring(), outside, &error));
    EXPECT_NE(error.message.find(L"not inside the document's folder"), std::wstring::npos);
    // A refused save must leave no file behind. The check depends on the target having been
    // removed above, because the second half of this test writes to the same path.
    EXPECT_FALSE(fs::exists(target));

    // A subfolder is fine and comes back as the full path.
    fs::create_directories(Folder("assembly-paths") / "parts");
    // Overwriting is needed because the copy of an earlier run may still be there, and copy_file
    // would otherwise fail.
    fs::copy_file(files.block, Folder("assembly-paths") / "parts" / "block.kvlprt",
                  fs::copy_options::overwrite_existing);
    DocumentData nested = data;
    nested.components[0].modelPath = (Folder("assembly-paths") / "parts" / "block.kvlprt").wstring();
    ASSERT_TRUE(WriteDocumentFile(target.wstring(), nested, &error)) << kv::ToUtf8(error.message);
    DocumentData back;
    ASSERT_TRUE(ReadDocumentFile(target.wstring(), DocumentKind::Assembly, &back, &error));
    EXPECT_EQ(back.components[0].modelPath, nested.components[0].modelPath);
}

TEST_F(AssemblyTest, AnInContextEditMakesTheComponentsModelTheEditTargetUntilItEnds) {
    // The lambda passes a null document on as a null text, which Take accepts, so a failed lookup
    // shows up as a title that does not match instead of a crash.
    auto title = [](IModelDoc2* doc) {
        BSTR text = nullptr;
        if (doc)
            doc->GetTitle(&text);
        return Take(text);
    };
    auto target = [&] {
        kv::ComPtr<IModelDoc2> edited;
        EXPECT_EQ(assembly->GetEditTarget(edited.GetAddressOf()), S_OK);
        return title(edited.Get());
    };
    auto editObject = [&] {
        kv::ComPtr<IDispatch> object;
        EXPECT_EQ(document->GetActiveEditObject(object.GetAddressOf()), S_OK);
        return object;
    };
    // Without an in-context edit the edit target is the assembly itself, while the active edit
    // object is null.
    EXPECT_EQ(target(), title(document.Get()));
    EXPECT_FALSE(editObject());
    // SetEditTarget is called on the host's own Document class, so the interface pointer is cast
    // to it. The cast gives null if the object is of another class.
    auto* host = dynamic_cast<kv::host::Document*>(document.Get());
    ASSERT_NE(host, nullptr);
    EXPECT_FALSE(host->SetEditTarget(L"Nope"));
    EXPECT_FALSE(host->SetEditTarget(L"top")) << "the assembly is no component of itself";
    // Takes an instance path, so a component inside a sub-assembly can be edited too. The edit
    // target becomes the component's model document, and the active edit object the component.
    ASSERT_TRUE(host->SetEditTarget(L"Sub-1/Plate-1"));
    EXPECT_EQ(target(), L"plate.kvlprt");
    kv::ComPtr<IComponent2> edited;
    ASSERT_TRUE(editObject());
    // `edited` gets its own reference from As, so it outlives the temporary pointer the lambda
    // returns.
    ASSERT_EQ(editObject().As(edited), S_OK);
    BSTR path = nullptr;
    edited->GetInstancePath(&path);
    EXPECT_EQ(Take(path), L"Sub-1/Plate-1");
    ASSERT_TRUE(host->SetEditTarget(L""));
    EXPECT_EQ(target(), title(document.Get()));
    EXPECT_FALSE(editObject());
    // A part has no in-context edit.
    kv::ComPtr<IModelDoc2> part = Open(files.block);
    EXPECT_FALSE(dynamic_cast<kv::host::Document*>(part.Get())->SetEditTarget(L"Block-1"));
}

TEST_F(AssemblyTest, ComponentsSelectByTheirNamesAndTellTheirConfigurations) {
    struct Case {
        const wchar_t* name;
        const wchar_t* path; ///< the selected component's instance path; null: nothing selected
    };
    // A name may be a path from the outside in, with "/", or a chain from the inside out, with
    // "@"; the top assembly's title may end it or be left out. Case does not matter.
    // "Sub-1@top/Block-1@sub" names in each step the assembly that holds the component. The title
    // alone selects nothing, as the assembly is not its own component.
    const Case cases[] = {{L"Block-1@top", L"Block-1"},
                          {L"block-2@TOP", L"Block-2"},
                          {L"Sub-1@top/Block-1@sub", L"Sub-1/Block-1"},
                          {L"Block-1@Sub-1", L"Sub-1/Block-1"},
                          {L"Block-1@Sub-1@top", L"Sub-1/Block-1"},
                          {L"Sub-1/Plate-1", L"Sub-1/Plate-1"},
                          {L"Nope@top", nullptr},
                          {L"Block-1@Nope", nullptr},
                          {L"top", nullptr}};
    kv::ComPtr<ISelectionManager> selection;
    ASSERT_EQ(document->GetSelectionManager(selection.GetAddressOf()), S_OK);
    for (const Case& c : cases) {
        SCOPED_TRACE(kv::ToUtf8(c.name));
        VARIANT_BOOL selected = -1;
        ASSERT_EQ(
            document->SelectByID(Text(c.name), Text(L"COMPONENT"), 0, 0, 0, 0, 0, nullptr, 0, &selected),
            S_OK);
        EXPECT_EQ(selected, c.path ? 1 : 0);
        if (!c.path)
            continue;
        kv::ComPtr<IDispatch> object;
        // Selected objects are numbered from 1. The first one is the component just named, so each
        // selection has replaced that of the case before.
        ASSERT_EQ(selection->GetSelectedObject(1, -1, object.GetAddressOf()), S_OK);
        kv::ComPtr<IComponent2> component;
        ASSERT_EQ(object.As(component), S_OK);
        BSTR path = nullptr;
        component->GetInstancePath(&path);
        EXPECT_EQ(Take(path), c.path);
    }
    // The configuration each component shows, per assembly configuration.
    kv::ComPtr<IConfiguration> light;
    ASSERT_EQ(document->GetConfigurationByName(Text(L"Light"), light.GetAddressOf()), S_OK);
    kv::ComPtr<IComponent2> block;
    ASSERT_TRUE(Root());
    block = ChildrenOf(Root().Get())[0];
    // Sets the name for the active configuration "Default" only, so "Light" still answers
    // "Default" below. The name is accepted although the block's file has no configuration
    // "Small".
    ASSERT_EQ(block->put_ReferencedConfiguration(Text(L"Small")), S_OK);
    kv::ComPtr<IConfiguration> active;
    ASSERT_EQ(document->GetActiveConfiguration(active.GetAddressOf()), S_OK);
    BSTR text = nullptr;
    EXPECT_EQ(active->GetComponentConfiguration(Text(L"Block-1"), &text), S_OK);
    EXPECT_EQ(Take(text), L"Small");
    EXPECT_EQ(light->GetComponentConfiguration(Text(L"Block-1@top"), &text), S_OK);
    EXPECT_EQ(Take(text), L"Default");
    EXPECT_EQ(light->GetComponentConfiguration(Text(L"Nope"), &text), E_INVALIDARG);
}

TEST(AssemblyModelFeatures, AComponentsFeatureChangesInTheConfigurationItShowsAndMatesFindTheirFaces) {
    // A plate with a rounded edge, used twice: "Plate-1" shows the configuration "Simple",
    // "Plate-2" the model's "Default". A coincident mate holds Plate-1's round face to Plate-2's top.
    const fs::path folder = Folder("assembly-features");
    fs::create_directories(folder);
    builder::PartBuilder part;
    // Lengths are in metres: a plate of 0.04 × 0.04 and 0.01 thick. The edge to round is picked by
    // a point on it, the middle of the upper edge at x = 0.04.
    part.Extrude(L"Base", builder::Sketch(builder::SketchPlane::Front()).Rectangle(0, 0, 0.04, 0.04), 0.01);
    part.Fillet(L"Round", {builder::EdgeAt(0.04, 0.02, 0.01)}, 0.003);
    DocumentData model = part.Document();
    model.configurations = {{L"Default", L"", L"", L"", L"", {}, ""},
                            {L"Simple", L"", L"", L"", L"", {}, ""}};
    model.activeConfiguration = L"Default";
    ASSERT_TRUE(WriteDocumentFile((folder / "plate.kvlprt").wstring(), model, nullptr));
    DocumentData top;
    top.kind = DocumentKind::Assembly;
    top.configurations = {{L"Default", L"", L"", L"", L"", {}, ""}};
    top.activeConfiguration = L"Default";
    top.components = {kv::host::testing::ComponentOf(L"Plate-1", folder / "plate.kvlprt", 0),
                      kv::host::testing::ComponentOf(L"Plate-2", folder / "plate.kvlprt", 0.1)};
    // Replaces the "Default" that ComponentOf sets, so the two instances show different
    // configurations of one model.
    top.components[0].configuration = L"Simple";
    FeatureData mates;
    mates.typeName = L"MateGroup";
    mates.name = L"Mates";
    FeatureData coincident;
    coincident.typeName = L"MateCoincident";
    coincident.name = L"Coincident1";
    // A point in the middle of the round face. With radius 0.003 its axis lies at x = 0.04 - 0.003
    // = 0.037 and z = 0.01 - 0.003 = 0.007; at 45 degrees the surface is 0.003 / √2 ≈ 0.00212
    // further in both directions, at about (0.03912, 0.00912).
    const double onRound = 0.037 + 0.003 / std::sqrt(2.0), upRound = 0.007 + 0.003 / std::sqrt(2.0);
    coincident.values[L"Component[0]"] = std::wstring(L"Plate-1");
    coincident.references[L"Entity[0]"] = {builder::FaceAt(onRound, 0.02, upRound)};
    coincident.values[L"Component[1]"] = std::wstring(L"Plate-2");
    // The point is in the plate's own coordinates, so Plate-2's shift of 0.1 is not added. It lies
    // on the top at z = 0.01, well clear of the round, which begins at x = 0.037.
    coincident.references[L"Entity[1]"] = {builder::FaceAt(0.01, 0.01, 0.01)};
    mates.children = {coincident};
    top.features = {mates};
    ASSERT_TRUE(WriteDocumentFile((folder / "top.kvlasm").wstring(), top, nullptr));

    kv::ComPtr<Application> application;
    application.Attach(new Application);
    LONG errors = -1, warnings = -1;
    kv::ComPtr<IModelDoc2> document;
    ASSERT_EQ(application->OpenDocument(Text((folder / "top.kvlasm").wstring()), doc_type::kAssembly, 0,
                                        Text(L""), &errors, &warnings, document.GetAddressOf()),
              S_OK);
    ASSERT_TRUE(document) << kv::ToUtf8(application->LastOpenError());

    VARIANT_BOOL selected = -1;
    // The name gives the feature, the component and the assembly. An unknown feature is not an
    // error; `selected` alone tells that nothing was found.
    EXPECT_EQ(document->SelectByID(Text(L"Nothing@Plate-1@top"), Text(L"BODYFEATURE"), 0, 0, 0, 0, 0, nullptr,
                                   0, &selected),
              S_OK);
    EXPECT_EQ(selected, 0);
    ASSERT_EQ(document->SelectByID(Text(L"Round@Plate-1@top"), Text(L"BODYFEATURE"), 0, 0, 0, 0, 0, nullptr,
                                   0, &selected),
              S_OK);
    ASSERT_EQ(selected, 1);
    VARIANT_BOOL done = 0;
    // The assembly passes the command on to the model of the component the feature was selected
    // through. Plate-1 shows "Simple", so the feature is suppressed there, although the model's
    // active configuration is "Default".
    ASSERT_EQ(document->SuppressSelection(&done), S_OK);
    EXPECT_NE(done, 0);
    // The model's "Simple" lost its round; "Default", which Plate-2 shows, kept it.
    kv::ComPtr<IModelDoc2> plate;
    // The part was not opened by the test itself; it is found because the assembly brought it in
    // as a component's model.
    ASSERT_EQ(application->GetOpenDocumentByName(Text((folder / "plate.kvlprt").wstring()), 1, &errors,
                                                 plate.GetAddressOf()),
              S_OK);
    ASSERT_TRUE(plate);
    kv::ComPtr<IFeature> round;
    kv::ComPtr<IPartDoc> platePart;
    ASSERT_EQ(plate.As(platePart), S_OK);
    ASSERT_EQ(platePart->FeatureByName(Text(L"Round"), round.GetAddressOf()), S_OK);
    VARIANT names;
    VariantInit(&names);
    V_VT(&names) = VT_ARRAY | VT_BSTR;
    V_ARRAY(&names) = SafeArrayCreateVector(VT_BSTR, 0, 2);
    LONG at = 0;
    for (const wchar_t* name : {L"Default", L"Simple"}) {
        // SafeArrayPutElement copies the string, so the array owns its texts and VariantClear
        // frees them with it.
        SafeArrayPutElement(V_ARRAY(&names), &at, Text(name));
        ++at;
    }
    VARIANT states;
    VariantInit(&states);
    ASSERT_EQ(round->IsSuppressedInConfigs(3, 2, names, &states), S_OK);
    std::vector<LONG> flags;
    for (LONG i = 0; i < 2; ++i) {
        VARIANT_BOOL flag = -1;
        SafeArrayGetElement(V_ARRAY(&states), &i, &flag);
        flags.push_back(flag);
    }
    // The answers follow the order of the names passed in: 0 for "Default", 1 for "Simple".
    EXPECT_EQ(flags, (std::vector<LONG>{0, 1}));
    VariantClear(&states);
    VariantClear(&names);

    // The mate's first entity is Plate-1's round face, seen from Plate-1.
    kv::ComPtr<IFeature> group, mate;
    ASSERT_EQ(document->FirstFeature(group.GetAddressOf()), S_OK);
    ASSERT_TRUE(group);
    // The mate group is the only feature in the file's list, and the mate is its child, so it is
    // reached as a sub-feature.
    ASSERT_EQ(group->GetFirstSubFeature(mate.GetAddressOf()), S_OK);
    ASSERT_TRUE(mate);
    kv::ComPtr<IDispatch> specific;
    // The feature only stands for the mate in the tree; the entities are answered by the object
    // behind it.
    ASSERT_EQ(mate->GetSpecificFeature(specific.GetAddressOf()), S_OK);
    kv::ComPtr<IMate> asMate;
    ASSERT_EQ(specific.As(asMate), S_OK);
    LONG count = -1;
    ASSERT_EQ(asMate->GetEntityCount(&count), S_OK);
    EXPECT_EQ(count, 2);
    kv::ComPtr<IMateEntity> entity;
    ASSERT_EQ(asMate->GetEntity(0, entity.GetAddressOf()), S_OK);
    // Entities are numbered from 0, so with two of them 2 is the first index out of range.
    EXPECT_EQ(asMate->GetEntity(2, entity.GetAddressOf()), E_INVALIDARG);
    ASSERT_EQ(asMate->GetEntity(0, entity.ReleaseAndGetAddressOf()), S_OK);
    LONG type = -1;
    ASSERT_EQ(entity->get_ReferenceType(&type), S_OK);
    EXPECT_EQ(type, 2);
    kv::ComPtr<IDispatch> reference;
    ASSERT_EQ(entity->get_Reference(reference.GetAddressOf()), S_OK);
    kv::ComPtr<IEntity> asEntity;
    ASSERT_EQ(reference.As(asEntity), S_OK);
    kv::ComPtr<IDispatch> owner;
    // The reference is the model's face wrapped for the assembly, and the wrapper is what knows
    // the component. Asking it for IFace2 further down leads to the model's own face, so the
    // component has to be asked for through IEntity.
    ASSERT_EQ(asEntity->GetComponent(owner.GetAddressOf()), S_OK);
    kv::ComPtr<IComponent2> component;
    ASSERT_EQ(owner.As(component), S_OK);
    BSTR name = nullptr;
    component->get_Name(&name);
    EXPECT_EQ(Take(name), L"Plate-1");
    kv::ComPtr<IFace2> face;
    ASSERT_EQ(reference.As(face), S_OK);
    kv::ComPtr<IFeature> maker;
    // Goes from the face back to the feature that made it, which proves that the stored point met
    // the round and not a flat side. "Round" was suppressed in "Simple" above, and the mate still
    // finds its face.
    ASSERT_EQ(face->GetFeature(maker.GetAddressOf()), S_OK);
    ASSERT_TRUE(maker);
    // `name` can be reused because Take has already freed the component's name.
    maker->get_Name(&name);
    EXPECT_EQ(Take(name), L"Round");
}

} // namespace
