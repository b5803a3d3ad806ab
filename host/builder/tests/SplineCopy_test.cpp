#include "host/builder/SplineCopy.h"

#include "host/api/ICurve.h"
#include "host/api/IEdge.h"
#include "host/api/IEnumFaces.h"
#include "host/api/IFace.h"
#include "host/api/ISurface.h"
#include "host/builder/Builder.h"
#include "host/builder/PartBuilder.h"
#include "host/geometry/GeometryFactory.h"
#include "host/geometry/GeometryShapeData.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"

#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GProp_GProps.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace kv::host::builder {
namespace {

/// The body of the profile extruded `depth`, owned by `name`.
kv::ComPtr<IBody2> Extruded(const Sketch& profile, double depth, const wchar_t* name) {
    PartBuilder part;
    part.Extrude(name, profile, depth);
    BuildResult result = Regenerate(part.Features(), L"Default", L"");
    kv::ComPtr<IBody2> body;
    if (!result.bodies.empty())
        body.Attach(CreateTemporaryBody(result.bodies.front().shape, nullptr, name));
    return body;
}

kv::ComPtr<IBody2> PlateWithHole() {
    Sketch profile(SketchPlane::Front());
    profile.Rectangle(0, 0, 0.04, 0.03).Circle(0.02, 0.015, 0.005);
    return Extruded(profile, 0.01, L"Plate");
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

/// A 5 mm long block whose section has one corner rounded with a radius of 5 mm: its round face is
/// a quarter cylinder as wide as it is long.
kv::ComPtr<IBody2> RoundedCornerBlock() {
    Sketch profile(SketchPlane::Front());
    profile.Line(0, 0, 0.01, 0)
        .Line(0.01, 0, 0.01, 0.005)
        .Arc(0.005, 0.005, 0.01, 0.005, 0.005, 0.01)
        .Line(0.005, 0.01, 0, 0.01)
        .Line(0, 0.01, 0, 0);
    return Extruded(profile, 0.005, L"Block");
}

/// Each face's area and its edges' summed length, both measured to a tight tolerance.
std::vector<std::array<double, 2>> TightFaceMeasures(IBody2* body) {
    std::vector<std::array<double, 2>> measures;
    for (TopExp_Explorer faces(ShapeOfBody(body)->Shape(), TopAbs_FACE); faces.More(); faces.Next()) {
        GProp_GProps props;
        BRepGProp::SurfaceProperties(TopoDS::Face(faces.Current()), props, 1e-14);
        double perimeter = 0;
        for (TopExp_Explorer edges(faces.Current(), TopAbs_EDGE); edges.More(); edges.Next()) {
            double first = 0, last = 0;
            const Handle(Geom_Curve) curve = BRep_Tool::Curve(TopoDS::Edge(edges.Current()), first, last);
            GeomAdaptor_Curve adaptor(curve);
            perimeter += GCPnts_AbscissaPoint::Length(adaptor, first, last, 1e-12);
        }
        measures.push_back({props.Mass(), perimeter});
    }
    return measures;
}

// The copy's rational arcs and cylinders are the original's circles and cylinders: measured to a
// tight tolerance, each face has the original's perimeter to 1e-12 and its area to 1e-9 (what the
// area integration reaches on a rational surface), and the quarter cylinder has the area of a
// strip 5 mm wide with its perimeter to well within the sliver check's area tolerance of 1e-16.
TEST(SplineCopy, EachFaceKeepsItsAreaAndPerimeter) {
    struct Case {
        kv::ComPtr<IBody2> body;
        int quarterCylinders;
    };
    for (const Case& c : {Case{RoundedCornerBlock(), 1}, Case{PlateWithHole(), 0}}) {
        ASSERT_TRUE(c.body);
        kv::ComPtr<IBody2> copy;
        copy.Attach(CreateSplineCopy(c.body.Get()));
        ASSERT_TRUE(copy);
        const std::vector<std::array<double, 2>> original = TightFaceMeasures(c.body.Get());
        const std::vector<std::array<double, 2>> converted = TightFaceMeasures(copy.Get());
        ASSERT_EQ(converted.size(), original.size());
        const double quarter = M_PI * 0.005 * 0.005 / 2;
        int quarters = 0;
        for (size_t i = 0; i < original.size(); ++i) {
            EXPECT_NEAR(converted[i][0], original[i][0], 1e-9 * original[i][0]) << "face " << i;
            EXPECT_NEAR(converted[i][1], original[i][1], 1e-12 * original[i][1]) << "face " << i;
            if (std::fabs(original[i][0] - quarter) > 1e-12)
                continue;
            ++quarters;
            EXPECT_NEAR(converted[i][0], (converted[i][1] / 2 - 0.005) * 0.005, 1e-16) << "face " << i;
        }
        EXPECT_EQ(quarters, c.quarterCylinders);
    }
}

TEST(SplineCopy, RefusesAnObjectThatIsNoHostBody) {
    EXPECT_EQ(CreateSplineCopy(nullptr), nullptr);
}

} // namespace
} // namespace kv::host::builder
