// A part's feature tree: references to model entities that survive regeneration, feature data
// kept whole, definitions applied through the document.
#include "host/api/IFace.h"
#include "host/api/IModeler.h"
#include "host/api/IPartDoc.h"
#include "host/geometry/GeometryFactory.h"
#include "host/model/DocumentObject.h"
#include "platform/com/ComPtr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace kv::host;

/// A 10 × 20 × 30 mm block with a corner at the origin.
GeometryShapePtr BlockShape() {
    kv::ComPtr<IModeler> modeler;
    modeler.Attach(CreateModeler());
    kv::ComPtr<IBody2> body;
    const double block[] = {0.005, 0.01, 0, 0, 0, 1, 0.01, 0.02, 0.03};
    modeler->CreateBlockBody(block, body.ReleaseAndGetAddressOf());
    return body ? ShapeOfBody(body.Get()) : nullptr;
}

FeatureData Node(const std::wstring& type, const std::wstring& name) {
    FeatureData data;
    data.typeName = type;
    data.name = name;
    return data;
}

/// A part document built straight from `data` (the pointer holds its one reference).
kv::ComPtr<IModelDoc2> MakePart(DocumentData data) {
    kv::ComPtr<IModelDoc2> part;
    part.Attach(CreateDocument(nullptr, std::move(data), L"", L"Part1", false, true)->Interface());
    return part;
}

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
        kv::ComPtr<IFace2> next;
        face->IGetNextFace(next.ReleaseAndGetAddressOf());
        face = next;
    }
    return faces;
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
    for (Case c : {Case{L"Front Plane", 4}, Case{L"Base", 22}, Case{L"Sketch1", 9}}) {
        kv::ComPtr<IFeature> feature;
        dynamic_cast<IPartDoc*>(part.Get())
            ->FeatureByName(SysAllocString(c.name), feature.ReleaseAndGetAddressOf());
        EntityRef named = model->ReferenceTo(feature.Get());
        EXPECT_EQ(named.kind, c.kind);
        EXPECT_EQ(named.feature, c.name);
        EXPECT_EQ(model->ResolveReference(named).Get(), static_cast<IDispatch*>(feature.Get()));
    }

    // A point off every face, a body index past the end, a feature nobody has: nothing.
    EntityRef away{2, L"", -1, {1, 1, 1}};
    EXPECT_FALSE(model->ResolveReference(away));
    EXPECT_FALSE(model->ResolveReference(EntityRef{76, L"", 1, {}}));
    EXPECT_FALSE(model->ResolveReference(EntityRef{22, L"Gone", -1, {}}));

    // Entities of another document's or a temporary body are not this part's.
    kv::ComPtr<IModeler> modeler;
    modeler.Attach(CreateModeler());
    kv::ComPtr<IBody2> loose;
    loose.Attach(CreateTemporaryBody(BlockShape(), nullptr, L""));
    EXPECT_EQ(model->ReferenceTo(Faces(loose.Get()).front().Get()).kind, 0);
    kv::ComPtr<IModelDoc2> other = MakePart(data);
    EXPECT_EQ(model->ReferenceTo(Model(other)->Bodies().at(0)).kind, 0);
    EXPECT_EQ(model->ReferenceTo(static_cast<IDispatch*>(part.Get())).kind, 0);
}

TEST(FeatureTree, FeatureDataComesBackWhole) {
    FeatureData boss = Node(L"Boss", L"Base");
    boss.values = {{L"Depth[0]", 0.02},
                   {L"Type[0]", LONG(0)},
                   {L"Merge", true},
                   {L"Note", std::wstring(L"x")},
                   {L"Record", std::vector<double>{1, 2, 3}}};
    boss.configurationValues[L"Long"] = {{L"Depth[0]", 0.04}};
    boss.references[L"EndReference[0]"] = {EntityRef{2, L"", -1, {0.001, 0.002, 0.003}}};
    FeatureData sketch = Node(L"ProfileFeature", L"Sketch1");
    sketch.sketch = SketchData{};
    sketch.sketch->segments.push_back({0, {0, 0, 0, 0.01, 0, 0}, L"", false});
    boss.children.push_back(sketch);
    boss.storedBodies = {{L"Stored", BlockShape()}};
    boss.appearance = std::array<double, 9>{1, 0, 0, 0.5, 0.5, 0.5, 0.5, 0, 0};
    DocumentData data;
    data.features = {boss};
    data.rollbackBefore = L"Base";
    kv::ComPtr<IModelDoc2> part = MakePart(data);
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
