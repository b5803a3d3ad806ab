// Geometric identity: a rebuilt body keeps the objects, face ids and attributes of the entities
// whose geometry did not change.
#include "host/api/IEdge.h"
#include "host/api/IFace.h"
#include "host/geometry/BodyObject.h"
#include "host/geometry/GeometryFactory.h"
#include "host/geometry/GeometryShapeData.h"
#include "platform/com/ComPtr.h"

#include <BRepPrimAPI_MakeBox.hxx>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kv::host {
namespace {

GeometryShapePtr Box(double height) {
    return std::make_shared<GeometryShape>(
        BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), gp_Pnt(0.1, 0.05, height)).Shape());
}

std::vector<ComPtr<IFace2>> Faces(IBody2* body) {
    std::vector<ComPtr<IFace2>> faces;
    ComPtr<IFace2> face;
    EXPECT_EQ(body->IGetFirstFace(&face), S_OK);
    while (face) {
        faces.push_back(face);
        ComPtr<IFace2> next;
        EXPECT_EQ(face->IGetNextFace(&next), S_OK);
        face = next;
    }
    return faces;
}

/// The face whose box lies in z = `z`, or null.
ComPtr<IFace2> FaceAtHeight(IBody2* body, double z) {
    for (const ComPtr<IFace2>& face : Faces(body)) {
        double box[6];
        if (face->IGetBox(box) == S_OK && std::abs(box[2] - z) < 1e-12 && std::abs(box[5] - z) < 1e-12)
            return face;
    }
    return {};
}

TEST(RegeneratedBody, UnchangedFacesKeepTheirObjectsAndIdsChangedOnesAreDetached) {
    ComPtr<IBody2> body;
    body.Attach(CreateModelBody(Box(0.02), nullptr, L"Part1", L"Body"));
    ASSERT_TRUE(body);
    std::vector<ComPtr<IFace2>> before = Faces(body.Get());
    ASSERT_EQ(before.size(), 6u);
    for (std::size_t i = 0; i < before.size(); ++i)
        ASSERT_EQ(before[i]->SetFaceId(static_cast<LONG>(i + 1)), S_OK);
    ComPtr<IFace2> bottom = FaceAtHeight(body.Get(), 0), top = FaceAtHeight(body.Get(), 0.02);
    LONG bottomId = 0;
    ASSERT_EQ(bottom->GetFaceId(&bottomId), S_OK);

    // The same box rebuilt from scratch: every face is still the same entity.
    ASSERT_TRUE(RegenerateModelBody(body.Get(), Box(0.02)));
    std::vector<ComPtr<IFace2>> same = Faces(body.Get());
    for (const ComPtr<IFace2>& face : before)
        EXPECT_NE(std::find(same.begin(), same.end(), face), same.end());

    // A taller box: only the bottom face keeps its geometry.
    ASSERT_TRUE(RegenerateModelBody(body.Get(), Box(0.03)));
    EXPECT_EQ(FaceAtHeight(body.Get(), 0).Get(), bottom.Get());
    LONG id = -1;
    EXPECT_EQ(bottom->GetFaceId(&id), S_OK);
    EXPECT_EQ(id, bottomId);
    EXPECT_EQ(top->GetFaceId(&id), E_FAIL);
    ComPtr<IFace2> newTop = FaceAtHeight(body.Get(), 0.03);
    ASSERT_TRUE(newTop);
    EXPECT_EQ(newTop->GetFaceId(&id), S_OK);
    EXPECT_EQ(id, 0);
}

/// One thing a body's unchanged bottom face or edge carries through a rebuild, alone.
struct CarriedCase {
    const char* name;
    /// Gives the body's bottom face (index `face`) or an edge of it what it carries; answers
    /// whatever must stay held meanwhile.
    std::function<ComPtr<IUnknown>(BodyObject&, int face)> give;
    /// Whether the rebuilt body carried it onto its bottom face `face`.
    std::function<bool(BodyObject&, int face, IUnknown* held)> carried;
};

const CarriedCase kCarried[] = {
    {"FaceId",
     [](BodyObject& body, int face) {
         body.SetFaceId(face, 7);
         return ComPtr<IUnknown>();
     },
     [](BodyObject& body, int face, IUnknown*) { return body.FaceId(face) == 7; }},
    {"Attribute",
     [](BodyObject& body, int face) {
         (*body.EntityAttributes({kEntityFace, face}, true))[1] = L"kept";
         return ComPtr<IUnknown>();
     },
     [](BodyObject& body, int face, IUnknown*) {
         const AttributeValues* values = body.EntityAttributes({kEntityFace, face}, false);
         return values && values->count(1) == 1;
     }},
    {"EdgeObject",
     [](BodyObject& body, int face) {
         ComPtr<IUnknown> edge;
         edge.Attach(static_cast<IEdge*>(body.Edge(body.Topology().FaceEdges(face).front())));
         return edge;
     },
     [](BodyObject&, int, IUnknown* held) {
         double params[11];
         return static_cast<IEdge*>(held)->IGetCurveParams(params) == S_OK;
     }},
};

class CarriedTable : public ::testing::TestWithParam<CarriedCase> {};

TEST_P(CarriedTable, WhatAnUnchangedEntityAloneCarriesSurvivesTheRebuild) {
    ComPtr<IBody2> model;
    model.Attach(CreateModelBody(Box(0.02), nullptr, L"Part1", L"Body"));
    auto* body = dynamic_cast<BodyObject*>(model.Get());
    ASSERT_TRUE(body);
    auto bottomIndex = [&] {
        ComPtr<IFace2> bottom = FaceAtHeight(model.Get(), 0);
        return bottom ? static_cast<FaceObject*>(bottom.Get())->Index() : -1;
    };
    const int before = bottomIndex();
    ASSERT_GE(before, 0);
    ComPtr<IUnknown> held = GetParam().give(*body, before);
    ASSERT_TRUE(body->CarriesEntities());
    ASSERT_TRUE(RegenerateModelBody(model.Get(), Box(0.03)));
    const int after = bottomIndex();
    ASSERT_GE(after, 0);
    EXPECT_TRUE(GetParam().carried(*body, after, held.Get()));
}

INSTANTIATE_TEST_SUITE_P(Carried, CarriedTable, ::testing::ValuesIn(kCarried),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RegeneratedBody, RefusesWhatIsNoModelBodyShape) {
    ComPtr<IBody2> body;
    body.Attach(CreateModelBody(Box(0.02), nullptr, L"Part1", L"Body"));
    EXPECT_FALSE(RegenerateModelBody(body.Get(), nullptr));
    EXPECT_FALSE(RegenerateModelBody(nullptr, Box(0.02)));
}

} // namespace
} // namespace kv::host
