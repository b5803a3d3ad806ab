#include "host/builder/SplineCopy.h"

#include "host/api/ICurve.h"
#include "host/api/IEdge.h"
#include "host/api/IEnumFaces.h"
#include "host/api/IFace.h"
#include "host/api/ISurface.h"
#include "host/builder/Builder.h"
#include "host/builder/PartBuilder.h"
#include "host/geometry/GeometryFactory.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"

#include <gtest/gtest.h>

namespace kv::host::builder {
namespace {

kv::ComPtr<IBody2> PlateWithHole() {
    PartBuilder part;
    Sketch profile(SketchPlane::Front());
    profile.Rectangle(0, 0, 0.04, 0.03).Circle(0.02, 0.015, 0.005);
    part.Extrude(L"Plate", profile, 0.01);
    BuildResult result = Regenerate(part.Features(), L"Default", L"");
    kv::ComPtr<IBody2> body;
    if (!result.bodies.empty())
        body.Attach(CreateTemporaryBody(result.bodies.front().shape, nullptr, L"Plate"));
    return body;
}

std::vector<LONG> SurfaceIdentities(IBody2* body) {
    std::vector<LONG> identities;
    kv::ComPtr<IFace2> face;
    body->IGetFirstFace(&face);
    while (face) {
        kv::ComPtr<ISurface> surface;
        LONG identity = 0;
        if (SUCCEEDED(face->IGetSurface(&surface)) && surface)
            surface->Identity(&identity);
        identities.push_back(identity);
        kv::ComPtr<IFace2> next;
        face->IGetNextFace(&next);
        face = next;
    }
    return identities;
}

std::vector<LONG> CurveIdentities(IBody2* body) {
    std::vector<LONG> identities;
    VARIANT edges;
    VariantInit(&edges);
    if (FAILED(body->GetEdges(&edges)))
        return identities;
    auto* items = reinterpret_cast<IDispatch**>(V_ARRAY(&edges)->pvData);
    for (ULONG i = 0; i < kv::com::SafeArrayCount(V_ARRAY(&edges)); ++i) {
        IDispatch* item = items[i];
        kv::ComPtr<IEdge> edge;
        kv::ComPtr<ICurve> curve;
        LONG identity = 0;
        if (item && SUCCEEDED(item->QueryInterface(IID_IEdge, reinterpret_cast<void**>(&edge))) &&
            SUCCEEDED(edge->IGetCurve(&curve)) && curve)
            curve->Identity(&identity);
        identities.push_back(identity);
    }
    VariantClear(&edges);
    return identities;
}

TEST(SplineCopy, KeepsTheTopologyWithBSplineFacesAndEdges) {
    kv::ComPtr<IBody2> plate = PlateWithHole();
    ASSERT_TRUE(plate);
    kv::ComPtr<IBody2> copy;
    copy.Attach(CreateSplineCopy(plate.Get()));
    ASSERT_TRUE(copy);

    std::vector<LONG> original = SurfaceIdentities(plate.Get());
    std::vector<LONG> faces = SurfaceIdentities(copy.Get());
    ASSERT_EQ(faces.size(), original.size());
    EXPECT_NE(std::count(original.begin(), original.end(), kSurfacePlane), 0);
    for (LONG identity : faces)
        EXPECT_EQ(identity, kSurfaceBSpline);
    std::vector<LONG> edges = CurveIdentities(copy.Get());
    EXPECT_EQ(edges.size(), CurveIdentities(plate.Get()).size());
    for (LONG identity : edges)
        EXPECT_EQ(identity, kCurveBSpline);

    BSTR owner = nullptr;
    copy->GetOwnerText(&owner);
    EXPECT_STREQ(owner, L"Plate");
    SysFreeString(owner);
}

TEST(SplineCopy, RefusesAnObjectThatIsNoHostBody) {
    EXPECT_EQ(CreateSplineCopy(nullptr), nullptr);
}

} // namespace
} // namespace kv::host::builder
