// A part's body as triangles: every face in order, facet ids kept, and normals turned inward,
// against the outward corner order of the host's facets.
#include "framework/docs/CKvPartDoc.h"
#include "framework/docs/TessRecords.h"
#include "host/api/IBody.h"
#include "host/api/IFace.h"
#include "host/api/IModeler.h"
#include "host/api/ITessellation.h"
#include "host/geometry/GeometryFactory.h"
#include "platform/com/ComPtr.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(TessellateBody, EveryFaceInOrderWithFacetIdsAndInwardNormals) {
    kv::ComPtr<IModeler> modeler;
    modeler.Attach(kv::host::CreateModeler());
    ASSERT_TRUE(modeler);
    // A 0.01 × 0.02 × 0.03 block whose top face is centred at (0, 0, 0.03).
    const double data[9] = {0, 0, 0.03, 0, 0, 1, 0.01, 0.02, 0.03};
    kv::ComPtr<IBody2> body;
    ASSERT_EQ(modeler->CreateBlockBody(data, body.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_TRUE(body);
    IFace2* first = nullptr;
    ASSERT_EQ(body->IGetFirstFace(&first), S_OK);
    ASSERT_NE(first, nullptr);
    first->SetFaceId(7);
    first->Release();

    CKvPartDoc part(nullptr);
    std::unique_ptr<dnBodyTriangles> triangles(part.TessellateBody(body.Get(), 0.001, 0.0));
    ASSERT_NE(triangles, nullptr);
    ASSERT_EQ(triangles->GetSize(), 6);
    EXPECT_EQ((*triangles->ElementAt(0))->GetFaceId(), 7);
    EXPECT_EQ((*triangles->ElementAt(1))->GetFaceId(), -1);
    const double centre[3] = {0, 0, 0.015};
    for (int f = 0; f < triangles->GetSize(); ++f) {
        dnFaceTriangles* face = *triangles->ElementAt(f);
        ASSERT_GE(face->GetSize(), 2) << "face " << f;
        for (int t = 0; t < face->GetSize(); ++t) {
            dnTriangle* triangle = *face->ElementAt(t);
            EXPECT_GE(triangle->GetIndex(), 0);
            EXPECT_GE(triangle->first->GetId(), 0);
            double normal[3];
            triangle->GetNormal(normal);
            const double toCentre[3] = {centre[0] - triangle->first->x, centre[1] - triangle->first->y,
                                        centre[2] - triangle->first->z};
            const double along = normal[0] * toCentre[0] + normal[1] * toCentre[1] + normal[2] * toCentre[2];
            EXPECT_GT(along, 0.0) << "face " << f << " triangle " << t << " points outward";
        }
    }
    EXPECT_EQ(part.TessellateBody(nullptr, 0.001, 0.0), nullptr);
}

TEST(TessellateBody, UnknownFacetGivesNoTriangle) {
    kv::ComPtr<IModeler> modeler;
    modeler.Attach(kv::host::CreateModeler());
    const double data[9] = {0, 0, 1, 0, 0, 1, 1, 1, 1};
    kv::ComPtr<IBody2> body;
    ASSERT_EQ(modeler->CreateBlockBody(data, body.ReleaseAndGetAddressOf()), S_OK);
    VARIANT none;
    VariantInit(&none);
    kv::ComPtr<ITessellation> tessellation;
    ASSERT_EQ(body->GetTessellation(none, tessellation.ReleaseAndGetAddressOf()), S_OK);
    VARIANT_BOOL done = 0;
    ASSERT_EQ(tessellation->Tessellate(&done), S_OK);
    EXPECT_EQ(CKvPartDoc::MakeFacetTriangle(tessellation.Get(), 999999), nullptr);
    std::unique_ptr<dnTriangle> triangle(CKvPartDoc::MakeFacetTriangle(tessellation.Get(), 0));
    ASSERT_NE(triangle, nullptr);
    EXPECT_EQ(triangle->GetIndex(), 0);
}

TEST(PartBodies, VolumeExtentsAndFaceNumbers) {
    kv::ComPtr<IModeler> modeler;
    modeler.Attach(kv::host::CreateModeler());
    const double block[9] = {0, 0, 0.03, 0, 0, 1, 0.01, 0.02, 0.03};
    kv::ComPtr<IBody2> solid;
    ASSERT_EQ(modeler->CreateBlockBody(block, solid.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_NEAR(CKvPartDoc::GetBodyVolume(solid.Get()), 0.01 * 0.02 * 0.03, 1e-12);
    double extents[3] = {-1, -1, -1};
    CKvPartDoc::GetBodyBoxExtents(solid.Get(), extents);
    EXPECT_NEAR(extents[0], 0.01, 1e-12);
    EXPECT_NEAR(extents[1], 0.02, 1e-12);
    EXPECT_NEAR(extents[2], 0.03, 1e-12);

    const double centre[3] = {0, 0, 0}, normal[3] = {0, 0, 1};
    kv::ComPtr<IBody2> sheet;
    ASSERT_EQ(modeler->CreatePlanarSheet(centre, normal, 0.01, 0.02, kv::host::kPlanarSheetRectangle,
                                         sheet.ReleaseAndGetAddressOf()),
              S_OK);
    EXPECT_EQ(CKvPartDoc::GetBodyVolume(sheet.Get()), 0.0) << "a sheet body has no volume";
    EXPECT_EQ(CKvPartDoc::GetBodyVolume(nullptr), 0.0);

    CKvPartDoc::NumberBodyFaces(solid.Get());
    std::vector<LONG> ids;
    IFace2* face = nullptr;
    solid->IGetFirstFace(&face);
    while (face) {
        LONG id = -1;
        face->GetFaceId(&id);
        ids.push_back(id);
        IFace2* next = nullptr;
        face->IGetNextFace(&next);
        face->Release();
        face = next;
    }
    EXPECT_EQ(ids, (std::vector<LONG>{1, 2, 3, 4, 5, 6}));
}

} // namespace
