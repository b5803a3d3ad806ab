// The part wrapper on feature-tree fixtures: body and face counts by kind, body collection and the
// feature value map.
#include "framework/docs/CKvPartDoc.h"

#include "framework/docs/TessRecords.h"

#include "frameworkbase/dnTakeReferences.h"
#include "host/api/IFace.h"
#include "host/api/IFeature.h"
#include "host/api/IFeatureManager.h"
#include "host/api/IModeler.h"
#include "host/api/IPartDoc.h"
#include "host/builder/PartBuilder.h"
#include "host/geometry/GeometryFactory.h"
#include "host/model/DocumentObject.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"

#include <array>

#include <gtest/gtest.h>

namespace {

using namespace kv::host;
using namespace kv::host::builder;

kv::ComPtr<IFeature> Named(IModelDoc2* part, const wchar_t* name) {
    BSTR text = SysAllocString(name);
    kv::ComPtr<IFeature> feature;
    dynamic_cast<IPartDoc*>(part)->FeatureByName(text, feature.GetAddressOf());
    SysFreeString(text);
    return feature;
}

kv::ComPtr<IModelDoc2> Build(const PartBuilder& builder) {
    kv::ComPtr<IModelDoc2> part;
    part.Attach(CreateDocument(nullptr, builder.Document(), L"", L"Part1", false, true)->Interface());
    return part;
}

/// Volumes of the fixture's blocks, cubic metres.
constexpr double kSmall = 0.01 * 0.01 * 0.01;
constexpr double kLarge = 0.02 * 0.02 * 0.01;

TEST(PartDocBodies, TwoSolidsGiveCountsAndEachFeatureItsOwnBodyVolume) {
    PartBuilder builder;
    builder.Extrude(L"Small", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.01, 0.01), 0.01);
    builder.Extrude(L"Large", Sketch(SketchPlane::Front()).Rectangle(0.05, 0, 0.07, 0.02), 0.01);
    kv::ComPtr<IModelDoc2> part = Build(builder);
    CKvPartDoc wrapper(part.Get());
    ASSERT_EQ(wrapper.GetEntityArrayCount(), 2);
    EXPECT_EQ(wrapper.GetSheetBodyCount(), 0);
    EXPECT_EQ(wrapper.GetSolidFaceCount(), 12);
    EXPECT_EQ(wrapper.GetSheetFaceCount(), 0);
    DNFpArray<IBody2*> bodies;
    EXPECT_TRUE(wrapper.CollectPartObjects(bodies, kv::host::kBodyAnyType, false));
    EXPECT_EQ(bodies.GetSize(), 2);
    EXPECT_TRUE(wrapper.CollectSolidAndSheetBodies(bodies));
    EXPECT_EQ(bodies.GetSize(), 4);
    dnReleaseReferences(bodies);

    ASSERT_EQ(wrapper.BuildFeatureValueMap(), 1);
    auto* features = wrapper.GetFeatureValueMap();
    ASSERT_TRUE(features);
    ASSERT_TRUE(wrapper.GetBodyValueMap());
    EXPECT_EQ(wrapper.GetBodyValueMap()->GetCount(), 2);
    // Only the two extrusions have faces; the planes and the origin get no entry.
    EXPECT_EQ(features->GetCount(), 2);
    kv::ComPtr<IFeature> small = Named(part.Get(), L"Small"), large = Named(part.Get(), L"Large");
    double value = -1;
    // Tolerance: mass properties of a block are exact to far below 1e-12 m³.
    ASSERT_TRUE(features->Lookup(small.Get(), value));
    EXPECT_NEAR(value, kSmall, 1e-12);
    ASSERT_TRUE(features->Lookup(large.Get(), value));
    EXPECT_NEAR(value, kLarge, 1e-12);
    EXPECT_EQ(wrapper.BuildFeatureValueMap(), 1); // built once
    wrapper.ClearBodyMaps();
    EXPECT_FALSE(wrapper.GetFeatureValueMap());
    EXPECT_FALSE(wrapper.GetBodyValueMap());
}

TEST(PartDocBodies, OneBodyGivesEveryFeatureItsVolumeAndNoBodyBuildsNothing) {
    PartBuilder builder;
    builder.Extrude(L"Small", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.01, 0.01), 0.01);
    kv::ComPtr<IModelDoc2> part = Build(builder);
    CKvPartDoc wrapper(part.Get());
    DNFpArray<IBody2*> one;
    EXPECT_FALSE(
        wrapper.CollectPartObjects(one, kv::host::kBodyAnyType, false)); // one body is not "two or more"
    ASSERT_EQ(one.GetSize(), 1);
    dnReleaseReferences(one);
    ASSERT_EQ(wrapper.BuildFeatureValueMap(), 1);
    // The three planes, the origin and the extrusion all take the one body's volume.
    EXPECT_EQ(wrapper.GetFeatureValueMap()->GetCount(), 5);
    wrapper.ClearBodyMaps();

    kv::ComPtr<IModelDoc2> empty = Build(PartBuilder());
    CKvPartDoc none(empty.Get());
    EXPECT_EQ(none.BuildFeatureValueMap(), 0);
    ASSERT_TRUE(none.GetFeatureValueMap());
    EXPECT_EQ(none.GetFeatureValueMap()->GetCount(), 0);
    EXPECT_FALSE(none.GetBodyValueMap());
    EXPECT_EQ(none.BuildFeatureValueMap(), 1);
}

/// Nine appearance values as the host takes them.
VARIANT Appearance(const std::array<double, 9>& values) {
    VARIANT out;
    VariantInit(&out);
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, 9);
    for (LONG i = 0; i < 9; ++i)
        SafeArrayPutElement(array, &i, const_cast<double*>(&values[i]));
    out.vt = VT_ARRAY | VT_R8;
    out.parray = array;
    return out;
}

TEST(PartDocBodies, FaceAppearanceIsCarriedByTheFaceTriangles) {
    PartBuilder builder;
    builder.Extrude(L"Small", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.01, 0.01), 0.01);
    kv::ComPtr<IModelDoc2> part = Build(builder);
    CKvPartDoc wrapper(part.Get());
    IBody2* body = dynamic_cast<Document*>(part.Get())->Bodies().at(0);
    kv::ComPtr<IFace2> first, second;
    ASSERT_EQ(body->IGetFirstFace(first.GetAddressOf()), S_OK);
    ASSERT_EQ(first->IGetNextFace(second.GetAddressOf()), S_OK);
    const std::array<double, 9> own{1, 0, 0, 0.9, 0.6, 0.5, 0.4, 0.3, 0};
    VARIANT values = Appearance(own);
    VARIANT_BOOL done = 0;
    ASSERT_EQ(first->SetMaterialPropertyValues(values, &done), S_OK);
    VariantClear(&values);

    // Zero presets, as the tessellation makes them.
    std::array<double, 9> read{};
    wrapper.GetFaceAppearance(first.Get(), read.data());
    EXPECT_EQ(read, own);
    // A face that sets nothing keeps what its caller preset when no level above answers.
    read.fill(0.0);
    wrapper.GetFaceAppearance(second.Get(), read.data());
    EXPECT_EQ(read, (std::array<double, 9>{}));
    dnBodyTriangles* triangles = wrapper.TessellateBody(body, 1e-4, 0);
    ASSERT_TRUE(triangles);
    ASSERT_GE(triangles->GetSize(), 2);
    dnFaceTriangles* firstFace = *triangles->ElementAt(0);
    ASSERT_GT(firstFace->GetSize(), 0);
    const double* carried = (*firstFace->ElementAt(0))->appearance;
    EXPECT_EQ(std::vector<double>(carried, carried + 9), std::vector<double>(own.begin(), own.end()));
    delete triangles;
}

TEST(PartDocBodies, RollbackPositionIsRecordedAndRestored) {
    PartBuilder builder;
    builder.Extrude(L"Small", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.01, 0.01), 0.01);
    builder.Extrude(L"Large", Sketch(SketchPlane::Front()).Rectangle(0.05, 0, 0.07, 0.02), 0.01);
    kv::ComPtr<IModelDoc2> part = Build(builder);
    CKvPartDoc wrapper(part.Get());
    wrapper.RecordRollbackPosition();
    ASSERT_TRUE(wrapper.GetSavedFeatureName());
    EXPECT_EQ(std::wstring(wrapper.GetSavedFeatureName()), L"Large");

    kv::ComPtr<IFeatureManager> features;
    ASSERT_EQ(part->GetFeatureManager(features.GetAddressOf()), S_OK);
    BSTR large = SysAllocString(L"Large");
    VARIANT_BOOL done = 0;
    ASSERT_EQ(features->EditRollback(3, large, &done), S_OK);
    SysFreeString(large);
    ASSERT_EQ(done, 1);
    EXPECT_EQ(wrapper.GetEntityArrayCount(), 1);
    wrapper.RestoreRollbackPosition();
    EXPECT_EQ(wrapper.GetEntityArrayCount(), 2);
    VARIANT_BOOL rolledBack = 5;
    Named(part.Get(), L"Large")->IsRolledBack(&rolledBack);
    EXPECT_EQ(rolledBack, 0);
}

TEST(PartDocBodies, BodyFacesPairWithTheFacesOfACopyInTheSameOrder) {
    PartBuilder builder;
    builder.Extrude(L"Small", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.01, 0.01), 0.01);
    builder.Extrude(L"Large", Sketch(SketchPlane::Front()).Rectangle(0.05, 0, 0.07, 0.02), 0.01);
    kv::ComPtr<IModelDoc2> part = Build(builder);
    CKvPartDoc wrapper(part.Get());
    EXPECT_FALSE(wrapper.IsEmpty());
    DNFpArray<IBody2*> solids;
    ASSERT_TRUE(wrapper.CollectPartEntities(solids));
    ASSERT_EQ(solids.GetSize(), 2);
    for (int i = 0; i < solids.GetSize(); ++i)
        CKvPartDoc::NumberBodyFaces(*solids.ElementAt(i));
    // A fresh tessellation starts at its default chord tolerance.
    EXPECT_EQ(CKvPartDoc::GetTessellationValue(*solids.ElementAt(0)), 0.0);
    EXPECT_EQ(CKvPartDoc::GetTessellationValue(nullptr), -1.0);
    dnReleaseReferences(solids);

    ASSERT_TRUE(wrapper.CollectBodyFaces());
    DNFpArray<IFace2*> faces, copies;
    wrapper.GetBodyFaceList(faces);
    wrapper.GetCopyFaceList(copies);
    ASSERT_EQ(faces.GetSize(), 12);
    ASSERT_EQ(copies.GetSize(), 12);
    for (int i = 0; i < faces.GetSize(); ++i) {
        IFace2* face = *faces.ElementAt(i);
        IFace2* copy = *copies.ElementAt(i);
        EXPECT_NE(face, copy);
        LONG faceId = 0, copyId = 0;
        face->GetFaceId(&faceId);
        copy->GetFaceId(&copyId);
        EXPECT_EQ(faceId, copyId) << "face " << i;
        // The copy's face lies on its own body, which the list keeps alive.
        kv::ComPtr<IBody2> faceBody, copyBody;
        ASSERT_EQ(face->IGetBody(faceBody.GetAddressOf()), S_OK);
        ASSERT_EQ(copy->IGetBody(copyBody.GetAddressOf()), S_OK);
        EXPECT_NE(faceBody.Get(), copyBody.Get());
    }
    wrapper.ClearFaceLists();
    wrapper.GetBodyFaceList(faces);
    wrapper.GetCopyFaceList(copies);
    EXPECT_EQ(faces.GetSize(), 0);
    EXPECT_EQ(copies.GetSize(), 0);
}

TEST(PartDocBodies, PartWithoutBodiesIsEmptyAndCollectsNothing) {
    kv::ComPtr<IModelDoc2> part = Build(PartBuilder());
    CKvPartDoc wrapper(part.Get());
    EXPECT_TRUE(wrapper.IsEmpty());
    DNFpArray<IBody2*> solids;
    EXPECT_FALSE(wrapper.CollectPartEntities(solids));
    // The host answers no array when there are no bodies.
    EXPECT_FALSE(wrapper.CollectBodyFaces());
    DNFpArray<IFace2*> faces;
    wrapper.GetBodyFaceList(faces);
    EXPECT_EQ(faces.GetSize(), 0);
    CKvPartDoc none(nullptr);
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_FALSE(none.CollectBodyFaces());
}

} // namespace

namespace {

TEST(PartDocBodies, AFeatureOnASheetBodyGivesZero) {
    kv::ComPtr<IModeler> modeler;
    modeler.Attach(CreateModeler());
    const double centre[3] = {0, 0, 0}, normal[3] = {0, 0, 1};
    kv::ComPtr<IBody2> sheet;
    ASSERT_EQ(
        modeler->CreatePlanarSheet(centre, normal, 0.05, 0.04, kPlanarSheetRectangle, sheet.GetAddressOf()),
        S_OK);
    PartBuilder builder;
    FeatureData imported;
    imported.typeName = L"Imported";
    imported.name = L"Sheet1";
    imported.storedBodies = {{L"Sheet", ShapeOfBody(sheet.Get())}};
    builder.Add(imported);
    kv::ComPtr<IModelDoc2> part = Build(builder);
    CKvPartDoc wrapper(part.Get());
    EXPECT_EQ(wrapper.GetSheetBodyCount(), 1);
    EXPECT_EQ(wrapper.GetSheetFaceCount(), 1);
    ASSERT_EQ(wrapper.BuildFeatureValueMap(), 1);
    double value = -1;
    kv::ComPtr<IFeature> feature = Named(part.Get(), L"Sheet1");
    ASSERT_TRUE(wrapper.GetFeatureValueMap()->Lookup(feature.Get(), value));
    EXPECT_EQ(value, 0.0);
    wrapper.ClearBodyMaps();
}

} // namespace
