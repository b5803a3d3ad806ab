// A part's feature tree: references to model entities that survive regeneration, feature data
// kept whole, definitions applied through the document.
#include "host/api/HostEvents.h"
#include "host/api/IFace.h"
#include "host/api/IFeatureManager.h"
#include "host/api/IModeler.h"
#include "host/api/IPartDoc.h"
#include "host/app/Examples.h"
#include "host/files/DocumentFile.h"
#include "host/geometry/EntitySelection.h"
#include "host/geometry/GeometryFactory.h"
#include "host/model/DocumentObject.h"
#include "host/model/VariantArrays.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/testing/TestText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace kv::host;

/// A 10 × 20 × 30 mm block with a corner at the origin.
GeometryShapePtr BlockShape() {
    // CreateModeler hands over a reference that Attach takes without adding another. The modeler
    // and the body are both released on return, so what leaves this function is the shape alone,
    // which each test then puts into its DocumentData.
    kv::ComPtr<IModeler> modeler;
    modeler.Attach(CreateModeler());
    kv::ComPtr<IBody2> body;
    // Lengths are in metres: three numbers for the centre of the base, three for the axis, three
    // for the sizes. With the centre at x = 0.005 and a width of 0.01 the block runs from x = 0 to
    // 0.01, likewise y from 0 to 0.02, and z from the base at 0 up to 0.03.
    const double block[] = {0.005, 0.01, 0, 0, 0, 1, 0.01, 0.02, 0.03};
    modeler->CreateBlockBody(block, body.ReleaseAndGetAddressOf());
    return body ? ShapeOfBody(body.Get()) : nullptr;
}

// Everything but the type and the name keeps its default; the tests add children, references and
// values to the returned copy before they put it in a tree.
FeatureData Node(const std::wstring& type, const std::wstring& name) {
    FeatureData data;
    data.typeName = type;
    data.name = name;
    return data;
}

/// A part document built straight from `data` (the pointer holds its one reference).
kv::ComPtr<IModelDoc2> MakePart(DocumentData data) {
    kv::ComPtr<IModelDoc2> part;
    // The parameter is a copy, so moving from it leaves the caller's data whole. The first test
    // relies on that when it builds a second part from the same data.
    part.Attach(CreateDocument(nullptr, std::move(data), L"", L"Part1", false, true)->Interface());
    return part;
}

// Casts across from the COM interface to the model class behind it. The result is a borrowed
// pointer that holds good while `part` does, and callers use it without a null check.
Document* Model(const kv::ComPtr<IModelDoc2>& part) {
    return dynamic_cast<Document*>(part.Get());
}

/// Every face of a body, each with one reference.
std::vector<kv::ComPtr<IFace2>> Faces(IBody2* body) {
    std::vector<kv::ComPtr<IFace2>> faces;
    kv::ComPtr<IFace2> face;
    body->IGetFirstFace(face.ReleaseAndGetAddressOf());
    while (face) {
        faces.push_back(face);
        // The next face goes into a pointer of its own because asking for it needs the current one
        // alive; writing straight into `face` would release the object before the call runs on it.
        // A null answer after the last face ends the loop.
        kv::ComPtr<IFace2> next;
        face->IGetNextFace(next.ReleaseAndGetAddressOf());
        face = next;
    }
    return faces;
}

/// The names of the features in an array of IFeature (the array is cleared).
std::vector<std::wstring> NamesIn(VARIANT* array) {
    std::vector<IUnknown*> objects;
    VariantToObjects(*array, &objects);
    std::vector<std::wstring> names;
    // The pointers in `objects` are not released here, so the array has to stay uncleared until
    // the loop is done with them.
    for (IUnknown* object : objects) {
        BSTR name = nullptr;
        dynamic_cast<IFeature*>(object)->get_Name(&name);
        // get_Name hands over a string this function must free. A null one is turned into an empty
        // name, since a std::wstring cannot be built from a null pointer.
        names.push_back(name ? name : L"");
        SysFreeString(name);
    }
    VariantClear(array);
    return names;
}

/// The nine values of an appearance answer (the array is cleared).
std::vector<double> ValuesIn(VARIANT* array) {
    std::vector<double> values;
    VariantToDoubles(*array, &values);
    // Clearing also sets the type back to VT_EMPTY, which lets a test pass the same variant to the
    // next call and tell from its type whether that call wrote anything.
    VariantClear(array);
    return values;
}

/// A VT_ARRAY | VT_R8 argument that frees itself.
class Doubles {
public:
    explicit Doubles(const std::vector<double>& values) {
        VariantInit(&value_);
        DoublesToVariant(values, &value_);
    }
    ~Doubles() { VariantClear(&value_); }
    // Hands out a bitwise copy whose array still belongs to this object. The receiver must not
    // clear it, and it holds good until the object dies, which for a temporary argument is the end
    // of the full expression.
    operator VARIANT() const { return value_; }

private:
    VARIANT value_;
};

/// An owned BSTR for arguments.
using kv::testing::Text;

// Drops the result code and gives back the pointer alone. Callers that go straight through it rely
// on the name being in the tree they built.
kv::ComPtr<IFeature> Named(const kv::ComPtr<IModelDoc2>& part, const std::wstring& name) {
    kv::ComPtr<IFeature> feature;
    dynamic_cast<IPartDoc*>(part.Get())->FeatureByName(Text(name), feature.ReleaseAndGetAddressOf());
    return feature;
}

bool RolledBack(const kv::ComPtr<IModelDoc2>& part, const std::wstring& name) {
    // The flag starts non-zero, so a call that failed to write it would read as rolled back; the
    // S_OK check beside it is what reports such a call.
    VARIANT_BOOL flag = -1;
    EXPECT_EQ(Named(part, name)->IsRolledBack(&flag), S_OK);
    return flag != 0;
}

/// Planes, a sketch, a boss holding it and referring to the top plane, a fillet whose seed is the
/// boss, a cut holding its own sketch.
DocumentData SmallTree() {
    DocumentData data;
    FeatureData boss = Node(L"Boss", L"Boss1");
    boss.children.push_back(Node(L"ProfileFeature", L"Sketch1"));
    // A reference to a feature goes by name: kind 4 for a plane and 22 for the boss below, the
    // same kinds the reference test gets from ReferenceTo. The index -1 and the empty point are
    // left unused, as they serve bodies and faces.
    boss.references[L"EndReference[0]"] = {EntityRef{4, L"Top Plane", -1, {}}};
    FeatureData fillet = Node(L"Fillet", L"Fillet1");
    fillet.references[L"SeedFeatures"] = {EntityRef{22, L"Boss1", -1, {}}};
    FeatureData cut = Node(L"Cut", L"Cut1");
    cut.children.push_back(Node(L"ProfileFeature", L"Sketch2"));
    // The order matters to the tests: five top-level features, and seven with the two sketches.
    // Boss1 sits at index 2, with Fillet1 between it and Cut1.
    data.features = {Node(L"RefPlane", L"Front Plane"), Node(L"RefPlane", L"Top Plane"), boss, fillet, cut};
    return data;
}

} // namespace

TEST(FeatureTree, ReferencesNameFeaturesBodiesAndFacesAndFindThemAgain) {
    DocumentData data;
    FeatureData boss = Node(L"Boss", L"Base");
    boss.children.push_back(Node(L"ProfileFeature", L"Sketch1"));
    data.features = {Node(L"RefPlane", L"Front Plane"), boss};
    data.bodies = {{L"Block", BlockShape()}};
    kv::ComPtr<IModelDoc2> part = MakePart(data);
    Document* model = Model(part);
    IBody2* body = model->Bodies().at(0);

    for (const kv::ComPtr<IFace2>& face : Faces(body)) {
        // The reference is made and resolved at once, and the pointers are compared, so finding
        // some other face of the block would fail. Faces are found again through the stored point,
        // which is why a point a metre away finds nothing further down.
        EntityRef named = model->ReferenceTo(face.Get());
        ASSERT_EQ(named.kind, 2);
        EXPECT_EQ(model->ResolveReference(named).Get(), static_cast<IDispatch*>(face.Get()));
    }
    EntityRef bodyRef = model->ReferenceTo(body);
    EXPECT_EQ(bodyRef.kind, 76);
    EXPECT_EQ(bodyRef.index, 0);
    EXPECT_EQ(model->ResolveReference(bodyRef).Get(), static_cast<IDispatch*>(body));

    struct Case {
        const wchar_t* name;
        LONG kind;
    };
    // The kind depends on what the feature is: 4 for a plane, 9 for a sketch, 22 for the boss. The
    // sketch is found by its name although it lies inside Base and not at the top level.
    for (Case c : {Case{L"Front Plane", 4}, Case{L"Base", 22}, Case{L"Sketch1", 9}}) {
        kv::ComPtr<IFeature> feature;
        dynamic_cast<IPartDoc*>(part.Get())
            ->FeatureByName(SysAllocString(c.name), feature.ReleaseAndGetAddressOf());
        EntityRef named = model->ReferenceTo(feature.Get());
        EXPECT_EQ(named.kind, c.kind);
        EXPECT_EQ(named.feature, c.name);
        // A plane comes back as the plane object behind its feature, which names it again.
        kv::ComPtr<IDispatch> expected = static_cast<IDispatch*>(feature.Get());
        if (c.kind == 4)
            feature->GetSpecificFeature(expected.ReleaseAndGetAddressOf());
        kv::ComPtr<IDispatch> resolved = model->ResolveReference(named);
        EXPECT_EQ(resolved.Get(), expected.Get());
        EXPECT_EQ(model->ReferenceTo(resolved.Get()).feature, c.name);
    }

    // A point off every face, a body index past the end, a feature nobody has: nothing.
    EntityRef away{2, L"", -1, {1, 1, 1}};
    EXPECT_FALSE(model->ResolveReference(away));
    // The part has one body, at index 0, so index 1 is the first one past the end.
    EXPECT_FALSE(model->ResolveReference(EntityRef{76, L"", 1, {}}));
    EXPECT_FALSE(model->ResolveReference(EntityRef{22, L"Gone", -1, {}}));

    // Entities of another document's or a temporary body are not this part's.
    kv::ComPtr<IModeler> modeler;
    modeler.Attach(CreateModeler());
    kv::ComPtr<IBody2> loose;
    loose.Attach(CreateTemporaryBody(BlockShape(), nullptr, L""));
    EXPECT_EQ(model->ReferenceTo(Faces(loose.Get()).front().Get()).kind, 0);
    // Built from the same data, this part has a body of equal shape. Kind 0 therefore shows that
    // belonging to the document decides, and not matching geometry.
    kv::ComPtr<IModelDoc2> other = MakePart(data);
    EXPECT_EQ(model->ReferenceTo(Model(other)->Bodies().at(0)).kind, 0);
    EXPECT_EQ(model->ReferenceTo(static_cast<IDispatch*>(part.Get())).kind, 0);
}

TEST(FeatureTree, FeatureDataComesBackWhole) {
    FeatureData boss = Node(L"Boss", L"Base");
    // One value of each sort: a real number, a LONG, a flag, a string and a list of numbers. The
    // explicit types settle what is stored, so the comparison at the end covers the sort as well
    // as the value.
    boss.values = {{L"Depth[0]", 0.02},
                   {L"Type[0]", LONG(0)},
                   {L"Merge", true},
                   {L"Note", std::wstring(L"x")},
                   {L"Record", std::vector<double>{1, 2, 3}}};
    // The same key gets 0.04 under the name Long while the plain values hold 0.02. Both maps must
    // come back as they were, with neither depth written over the other.
    boss.configurationValues[L"Long"] = {{L"Depth[0]", 0.04}};
    boss.references[L"EndReference[0]"] = {EntityRef{2, L"", -1, {0.001, 0.002, 0.003}}};
    FeatureData sketch = Node(L"ProfileFeature", L"Sketch1");
    // The sketch data is optional and has to be set before a segment can be added through the
    // arrow.
    sketch.sketch = SketchData{};
    sketch.sketch->segments.push_back({0, {0, 0, 0, 0.01, 0, 0}, L"", false});
    boss.children.push_back(sketch);
    boss.storedBodies = {{L"Stored", BlockShape()}};
    boss.appearance = std::array<double, 9>{1, 0, 0, 0.5, 0.5, 0.5, 0.5, 0, 0};
    DocumentData data;
    data.features = {boss};
    data.rollbackBefore = L"Base";
    kv::ComPtr<IModelDoc2> part = MakePart(data);
    // Data() describes the built model, so the comparisons cover both directions: from data to
    // tree and from tree back to data.
    DocumentData back = Model(part)->Data();
    ASSERT_EQ(back.features.size(), 1u);
    const FeatureData& kept = back.features.front();
    EXPECT_EQ(kept.values, boss.values);
    EXPECT_EQ(kept.configurationValues, boss.configurationValues);
    ASSERT_EQ(kept.references.at(L"EndReference[0]").size(), 1u);
    EXPECT_EQ(kept.references.at(L"EndReference[0]").front().point,
              boss.references.at(L"EndReference[0]").front().point);
    ASSERT_TRUE(kept.children.front().sketch);
    EXPECT_EQ(kept.children.front().sketch->segments.front().values, sketch.sketch->segments.front().values);
    EXPECT_EQ(kept.storedBodies.size(), 1u);
    EXPECT_EQ(kept.appearance, boss.appearance);
    EXPECT_EQ(back.rollbackBefore, L"Base");
}

TEST(FeatureTree, ManagerListsTheTreeAndMovesTheRollbackBar) {
    kv::ComPtr<IModelDoc2> part = MakePart(SmallTree());
    kv::ComPtr<IFeatureManager> manager;
    ASSERT_EQ(part->GetFeatureManager(manager.ReleaseAndGetAddressOf()), S_OK);
    LONG count = 0;
    // A non-zero argument counts the top level alone, 5 here; zero also counts what the features
    // hold, which adds Sketch1 and Sketch2 and gives 7.
    manager->GetFeatureCount(1, &count);
    EXPECT_EQ(count, 5);
    manager->GetFeatureCount(0, &count);
    EXPECT_EQ(count, 7);
    VARIANT features;
    VariantInit(&features);
    // With zero the list goes depth first: each sketch follows the feature that holds it, ahead of
    // the next top-level feature.
    manager->GetFeatures(0, &features);
    EXPECT_EQ(NamesIn(&features), (std::vector<std::wstring>{L"Front Plane", L"Top Plane", L"Boss1",
                                                             L"Sketch1", L"Fillet1", L"Cut1", L"Sketch2"}));

    struct Move {
        LONG code;
        const wchar_t* name;
        bool done;
        LONG rolledBack; ///< top-level features after the bar
    };
    // Code 3 puts the bar before the named feature, 4 after it. The rows run on one part, each
    // from the state the last one left: before Fillet1 leaves Fillet1 and Cut1 behind the bar, so
    // 2; before Sketch1 means before its owner Boss1, so 3. An unknown name or code 7 leaves the 0
    // of the row above.
    const Move moves[] = {
        {3, L"Fillet1", true, 2}, {4, L"Boss1", true, 2}, {1, L"", true, 0},         {3, L"Sketch1", true, 3},
        {2, L"", true, 0},        {4, L"Cut1", true, 0},  {3, L"Nowhere", false, 0}, {7, L"Boss1", false, 0},
    };
    for (const Move& move : moves) {
        VARIANT_BOOL done = -1;
        // A refused move still returns S_OK; the refusal is told through `done` alone.
        ASSERT_EQ(manager->EditRollback(move.code, Text(move.name), &done), S_OK);
        EXPECT_EQ(done != 0, move.done) << move.code << " " << kv::ToUtf8(move.name);
        LONG state = -1;
        dynamic_cast<IPartDoc*>(part.Get())->GetRollbackState(&state);
        EXPECT_EQ(state, move.rolledBack) << move.code << " " << kv::ToUtf8(move.name);
    }
    // The out flag may be null. The checks that follow show that the bar moved all the same.
    manager->EditRollback(3, Text(L"Boss1"), nullptr);
    EXPECT_FALSE(RolledBack(part, L"Top Plane"));
    EXPECT_TRUE(RolledBack(part, L"Boss1"));
    EXPECT_TRUE(RolledBack(part, L"Sketch1")); // with its feature
    EXPECT_TRUE(RolledBack(part, L"Cut1"));
    EXPECT_EQ(Model(part)->Data().rollbackBefore, L"Boss1");
}

TEST(FeatureTree, FolderGathersNeighboursAndKeepsTheBuildOrder) {
    kv::ComPtr<IModelDoc2> part = MakePart(SmallTree());
    kv::ComPtr<IFeatureManager> manager;
    part->GetFeatureManager(manager.ReleaseAndGetAddressOf());
    VARIANT_BOOL selected = 0;
    // A first argument of 0 starts a new selection and 1 adds to it. Boss1 and Cut1 have Fillet1
    // between them, so the request succeeds but makes no folder.
    Named(part, L"Boss1")->Select(0, 0, &selected);
    Named(part, L"Cut1")->Select(1, 0, &selected);
    kv::ComPtr<IFeature> folder;
    ASSERT_EQ(manager->InsertFolderFromSelection(2, folder.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_FALSE(folder) << "features apart stay where they are";

    // The earlier selection is still there, so adding Fillet1 closes the gap. The picks now stand
    // in the order Boss1, Cut1, Fillet1, yet the folder holds Cut1 last: it follows the tree, not
    // the order of picking.
    Named(part, L"Fillet1")->Select(1, 0, &selected);
    ASSERT_EQ(manager->InsertFolderFromSelection(2, folder.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_TRUE(folder);
    BSTR type = nullptr;
    folder->GetTypeName(&type);
    EXPECT_STREQ(type, L"FtrFolder");
    SysFreeString(type);
    VARIANT features;
    VariantInit(&features);
    manager->GetFeatures(1, &features);
    EXPECT_EQ(NamesIn(&features), (std::vector<std::wstring>{L"Front Plane", L"Top Plane", L"Folder1"}));

    // The bar before the folder stands before its first feature; after it, after its last.
    manager->EditRollback(3, Text(L"Folder1"), nullptr);
    EXPECT_TRUE(RolledBack(part, L"Boss1"));
    EXPECT_TRUE(RolledBack(part, L"Folder1"));
    LONG state = -1;
    dynamic_cast<IPartDoc*>(part.Get())->GetRollbackState(&state);
    EXPECT_EQ(state, 1); // the folder, whose first feature the bar stands before
    manager->EditRollback(4, Text(L"Folder1"), nullptr);
    EXPECT_FALSE(RolledBack(part, L"Cut1"));

    // The folder and what it holds are the part's data.
    DocumentData kept = Model(part)->Data();
    ASSERT_EQ(kept.features.size(), 3u);
    // The folder holds the three features themselves; their sketches stay one level further down,
    // under Boss1 and Cut1.
    ASSERT_EQ(kept.features[2].children.size(), 3u);
    EXPECT_EQ(kept.features[2].children[2].name, L"Cut1");
}

TEST(FeatureTree, ParentsAreWhatAFeatureRefersToAndChildrenTheReverse) {
    kv::ComPtr<IModelDoc2> part = MakePart(SmallTree());
    struct Case {
        const wchar_t* feature;
        std::vector<std::wstring> parents;
        std::vector<std::wstring> children;
    };
    // Boss1 refers to Top Plane through its end reference and is built on Sketch1, so both are
    // parents, although Sketch1 is its child in the tree. Fillet1 names Boss1 as its seed, which
    // makes it Boss1's child here. Names are compared in order.
    const Case cases[] = {
        {L"Boss1", {L"Top Plane", L"Sketch1"}, {L"Fillet1"}},
        {L"Top Plane", {}, {L"Boss1"}},
        {L"Sketch1", {}, {L"Boss1"}},
        {L"Fillet1", {L"Boss1"}, {}},
        {L"Cut1", {L"Sketch2"}, {}},
    };
    for (const Case& c : cases) {
        kv::ComPtr<IFeature> feature = Named(part, c.feature);
        VARIANT list;
        VariantInit(&list);
        // Starting at -1 keeps a count that was never written from passing as the 0 expected of a
        // feature without parents.
        LONG count = -1;
        feature->GetParentCount(&count);
        feature->GetParents(&list);
        EXPECT_EQ(NamesIn(&list), c.parents) << kv::ToUtf8(c.feature);
        EXPECT_EQ(count, LONG(c.parents.size()));
        feature->GetChildCount(&count);
        feature->GetChildren(&list);
        EXPECT_EQ(NamesIn(&list), c.children) << kv::ToUtf8(c.feature);
        EXPECT_EQ(count, LONG(c.children.size()));
    }
    // A child suppressed in the active configuration is flagged.
    kv::ComPtr<IFeature> fillet = Named(part, L"Fillet1");
    VARIANT none;
    VariantInit(&none);
    VARIANT_BOOL flag = -1;
    fillet->IsFlagged(&flag);
    EXPECT_EQ(flag, 0);
    // A first argument of 0 suppresses. The flag was 0 just before, so the change seen next comes
    // from this call.
    fillet->SetSuppression(0, 1, none, nullptr);
    fillet->IsFlagged(&flag);
    EXPECT_NE(flag, 0);
}

TEST(FeatureTree, EveryAppearanceLevelAnswersItsOwnValues) {
    DocumentData data = SmallTree();
    data.bodies = {{L"Block", BlockShape()}};
    kv::ComPtr<IModelDoc2> part = MakePart(data);
    const std::vector<double> red{1, 0, 0, 0.5, 0.5, 0.5, 0.5, 0.25, 0};
    // Differs from `red` in the eighth value alone, 1.5 against 0.25, so a refusal can be put down
    // to that value being out of range.
    const std::vector<double> bad{1, 0, 0, 0.5, 0.5, 0.5, 0.5, 1.5, 0};
    VARIANT values;
    VariantInit(&values);
    VARIANT none;
    VariantInit(&none);

    // The document always answers, with the defaults until set.
    ASSERT_EQ(part->GetMaterialPropertyValues(&values), S_OK);
    EXPECT_EQ(ValuesIn(&values), (std::vector<double>{0.792, 0.820, 0.933, 0.9, 0.6, 0.5, 0.4, 0.0, 0.0}));
    EXPECT_EQ(part->SetMaterialPropertyValues(Doubles(bad), nullptr), E_INVALIDARG);
    EXPECT_EQ(part->SetMaterialPropertyValues(Doubles(red), nullptr), S_OK);
    part->GetMaterialPropertyValues(&values);
    EXPECT_EQ(ValuesIn(&values), red);

    // Feature, body and face: none until set, S_FALSE leaves the out untouched; removed again.
    IBody2* body = Model(part)->Bodies().at(0);
    kv::ComPtr<IFace2> face = Faces(body).at(2);
    kv::ComPtr<IFeature> boss = Named(part, L"Boss1");
    // The three interfaces take different arguments, the feature's calls having one VARIANT more.
    // The lambdas level that out so that one loop checks all three; they capture by reference and
    // must not outlive the locals of this test.
    struct Level {
        const char* name;
        std::function<HRESULT(VARIANT*)> get;
        std::function<HRESULT(VARIANT, VARIANT_BOOL*)> set;
        std::function<HRESULT(VARIANT_BOOL*)> remove;
    };
    const Level levels[] = {
        {"feature", [&](VARIANT* v) { return boss->GetMaterialPropertyValues(none, v); },
         [&](VARIANT v, VARIANT_BOOL* d) { return boss->SetMaterialPropertyValues(v, none, d); },
         [&](VARIANT_BOOL* d) { return boss->RemoveMaterialProperty(none, d); }},
        {"body", [&](VARIANT* v) { return body->GetMaterialPropertyValues(v); },
         [&](VARIANT v, VARIANT_BOOL* d) { return body->SetMaterialPropertyValues(v, d); },
         [&](VARIANT_BOOL* d) { return body->RemoveMaterialProperty(d); }},
        {"face", [&](VARIANT* v) { return face->GetMaterialPropertyValues(v); },
         [&](VARIANT v, VARIANT_BOOL* d) { return face->SetMaterialPropertyValues(v, d); },
         [&](VARIANT_BOOL* d) { return face->RemoveMaterialProperty(d); }},
    };
    for (const Level& level : levels) {
        EXPECT_EQ(level.get(&values), S_FALSE) << level.name;
        // `values` was emptied by the last ValuesIn, so a type other than VT_EMPTY would mean that
        // the call wrote to it despite answering S_FALSE.
        EXPECT_EQ(V_VT(&values), VT_EMPTY) << level.name;
        EXPECT_EQ(level.set(Doubles(bad), nullptr), E_INVALIDARG) << level.name;
        // The right type but three numbers where nine are needed.
        EXPECT_EQ(level.set(Doubles({1, 0, 0}), nullptr), E_INVALIDARG) << level.name;
        VARIANT_BOOL done = 0;
        EXPECT_EQ(level.set(Doubles(red), &done), S_OK) << level.name;
        EXPECT_NE(done, 0) << level.name;
        ASSERT_EQ(level.get(&values), S_OK) << level.name;
        EXPECT_EQ(ValuesIn(&values), red) << level.name;
        EXPECT_EQ(level.remove(&done), S_OK) << level.name;
        EXPECT_EQ(level.get(&values), S_FALSE) << level.name;
    }
    // The face's neighbours and a fresh look at the same face: only that face had it.
    face->SetMaterialPropertyValues(Doubles(red), nullptr);
    EXPECT_EQ(Faces(body).at(3)->GetMaterialPropertyValues(&values), S_FALSE);
    ASSERT_EQ(Faces(body).at(2)->GetMaterialPropertyValues(&values), S_OK);
    VariantClear(&values);
    // A feature's appearance goes with the part's data.
    boss->SetMaterialPropertyValues(Doubles(red), none, nullptr);
    EXPECT_EQ(Model(part)->Data().features[2].appearance,
              (std::array<double, 9>{1, 0, 0, 0.5, 0.5, 0.5, 0.5, 0.25, 0}));
    // So does the document's own, once set; a part that never set one keeps none.
    EXPECT_EQ(Model(part)->Data().appearance, (std::array<double, 9>{1, 0, 0, 0.5, 0.5, 0.5, 0.5, 0.25, 0}));
    EXPECT_FALSE(Model(MakePart(SmallTree()))->Data().appearance);
}

TEST(FeatureTree, FeatureTextureKeepsWhatWasGiven) {
    kv::ComPtr<IModelDoc2> part = MakePart(SmallTree());
    kv::ComPtr<IFeature> boss = Named(part, L"Boss1");
    kv::ComPtr<ITexture> texture;
    ASSERT_EQ(boss->GetTexture(Text(L""), texture.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_FALSE(texture);
    // A scale of 0 is refused here, and an empty name on the next line; neither may set a texture.
    EXPECT_EQ(boss->SetTexture(Text(L"brushed"), 0, 0, 0, nullptr), E_INVALIDARG);
    EXPECT_EQ(boss->SetTexture(Text(L""), 1, 0, 0, nullptr), E_INVALIDARG);
    VARIANT_BOOL done = 0;
    ASSERT_EQ(boss->SetTexture(Text(L"brushed"), 2.5, 30, 1, &done), S_OK);
    ASSERT_EQ(boss->GetTexture(Text(L""), texture.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_TRUE(texture);
    BSTR name = nullptr;
    VARIANT_BOOL found = 0, option = 0;
    double scale = 0, angle = 0;
    texture->GetSource(&name, &found);
    texture->get_Scale(&scale);
    texture->get_Angle(&angle);
    texture->get_Option(&option);
    EXPECT_STREQ(name, L"brushed");
    SysFreeString(name);
    EXPECT_NE(found, 0);
    EXPECT_EQ(scale, 2.5);
    EXPECT_EQ(angle, 30);
    EXPECT_NE(option, 0);

    // The file keeps the texture and the material values with the feature.
    const double values[9] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9};
    VARIANT material;
    VariantInit(&material);
    DoublesToVariant(std::vector<double>(values, values + 9), &material);
    VARIANT none;
    VariantInit(&none);
    ASSERT_EQ(boss->SetMaterialPropertyValues(material, none, &done), S_OK);
    VariantClear(&material);
    const char* tmp = std::getenv("TMPDIR");
    const std::wstring file = kv::FromUtf8(std::string(tmp ? tmp : "/tmp") + "/textured.kvlprt");
    ASSERT_TRUE(WriteDocumentFile(file, Model(part)->Data(), nullptr));
    DocumentData read;
    FileError error;
    ASSERT_TRUE(ReadDocumentFile(file, DocumentKind::Part, &read, &error)) << kv::ToUtf8(error.message);
    const auto kept = std::find_if(read.features.begin(), read.features.end(),
                                   [](const FeatureData& feature) { return feature.name == L"Boss1"; });
    // Must stop the test, because the iterator is dereferenced right after.
    ASSERT_NE(kept, read.features.end());
    ASSERT_TRUE(kept->texture);
    EXPECT_EQ(kept->texture->name, L"brushed");
    EXPECT_EQ(kept->texture->scale, 2.5);
    EXPECT_EQ(kept->texture->angle, 30);
    EXPECT_TRUE(kept->texture->option);
    ASSERT_TRUE(kept->appearance);
    EXPECT_EQ((*kept->appearance)[5], 0.6);
    kv::ComPtr<IModelDoc2> reopened = MakePart(read);
    ASSERT_EQ(Named(reopened, L"Boss1")->GetTexture(Text(L""), texture.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_TRUE(texture);
}

TEST(FeatureParents, ABendSubFeatureNamesItsFlangeAsParentAndASketchDoesNotNameItsFeature) {
    kv::ComPtr<IModelDoc2> part;
    part.Attach(CreateDocument(nullptr, SheetMetalExample(), L"", L"Part1", false, true)->Interface());
    kv::ComPtr<IFeature> flange;
    ASSERT_EQ(dynamic_cast<IPartDoc*>(part.Get())
                  ->FeatureByName(kv::testing::Text(L"Edge-Flange1"), flange.GetAddressOf()),
              S_OK);
    kv::ComPtr<IFeature> bend;
    ASSERT_EQ(flange->GetFirstSubFeature(bend.GetAddressOf()), S_OK);
    VARIANT parents;
    VariantInit(&parents);
    ASSERT_EQ(bend->GetParents(&parents), S_OK);
    std::vector<IUnknown*> list;
    ASSERT_TRUE(VariantToObjects(parents, &list));
    ASSERT_EQ(list.size(), 1u);
    // Pointer identity, not just an equal name. `list` borrows from the array, so the array is
    // cleared after this check.
    EXPECT_EQ(list.front(), static_cast<IUnknown*>(flange.Get()));
    VariantClear(&parents);

    // The profile sketch is the flange's parent, never the other way round.
    kv::ComPtr<IFeature> base;
    dynamic_cast<IPartDoc*>(part.Get())
        ->FeatureByName(kv::testing::Text(L"Base-Flange1"), base.GetAddressOf());
    kv::ComPtr<IFeature> sketch;
    ASSERT_EQ(base->GetFirstSubFeature(sketch.GetAddressOf()), S_OK);
    LONG count = -1;
    // The bend above names the feature that holds it as its parent; a sketch in the same position
    // names nothing, since the feature is built from it.
    sketch->GetParentCount(&count);
    EXPECT_EQ(count, 0);
}
