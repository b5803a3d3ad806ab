// Reference geometry: plane, axis and point records, planes made from the selection, coordinate
// systems by name and reference curves.
#include "host/api/IDocExtension.h"
#include "host/api/IEdge.h"
#include "host/api/IFace.h"
#include "host/api/IFeatureManager.h"
#include "host/api/IMathUtility.h"
#include "host/api/IModeler.h"
#include "host/api/IRefGeometry.h"
#include "host/api/ISketchManager.h"
#include "host/geometry/GeometryFactory.h"
#include "host/model/sketch/tests/SketchFixture.h"
#include "platform/com/SafeArray.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace kv::host;
using namespace kv::host::testing;

/// A 10 × 20 × 30 mm block from z = 0 to z = 0.03.
GeometryShapePtr BlockShape() {
    kv::ComPtr<IModeler> modeler;
    modeler.Attach(CreateModeler());
    kv::ComPtr<IBody2> body;
    const double block[] = {0, 0, 0.03, 0, 0, 1, 0.01, 0.02, 0.03};
    modeler->CreateBlockBody(block, body.ReleaseAndGetAddressOf());
    return body ? ShapeOfBody(body.Get()) : nullptr;
}

DocumentData ReferencePart() {
    DocumentData data;
    FeatureData axis = Node(L"RefAxis", L"Axis1");
    axis.values[L"Record"] = std::vector<double>{0.01, 0, 0, 0, 0, 2};
    FeatureData point = Node(L"RefPoint", L"Point1");
    point.values[L"Point"] = std::vector<double>{0.001, 0.002, 0.003};
    FeatureData system = Node(L"CoordSys", L"Coordinate System1");
    system.values[L"Transform"] = std::vector<double>{0, 1, 0, -1, 0, 0, 0, 0, 1, 0.1, 0.2, 0.3, 1, 0, 0, 0};
    FeatureData curve = Node(L"CompositeCurve", L"Curve1");
    curve.sketch = SketchData{};
    curve.sketch->segments = {Line({0, 0, 0}, {0.01, 0, 0}), Line({0.01, 0, 0}, {0.01, 0.01, 0})};
    data.features = {Node(L"RefPlane", L"Front Plane"),
                     Node(L"RefPlane", L"Right Plane"),
                     Plane(L"Shifted", {0, 0, 0.05, 0, 0, 1, 1, 0, 0}),
                     Plane(L"Tilted", {0, 0, 0, 0, 1, 1, 1, 0, 0}),
                     axis,
                     point,
                     system,
                     curve};
    data.bodies = {{L"Block", BlockShape()}};
    return data;
}

std::array<double, 9> Record(IFeature* feature) {
    std::array<double, 9> record{};
    kv::ComPtr<IRefPlane> plane = Specific<IRefPlane>(feature);
    if (plane)
        plane->GetRecord(record.data());
    return record;
}

void Select(const kv::ComPtr<IModelDoc2>& part, IEntity* entity, LONG mark) {
    VARIANT_BOOL done = 0;
    entity->Select(1, mark, &done);
    ASSERT_EQ(done, 1);
}

/// The face of the part's block lying flat at height `z`.
kv::ComPtr<IFace2> BlockFace(const kv::ComPtr<IModelDoc2>& part, double z) {
    IBody2* body = Model(part)->Bodies().at(0);
    kv::ComPtr<IFace2> face;
    body->IGetFirstFace(face.ReleaseAndGetAddressOf());
    while (face) {
        double box[6] = {};
        face->IGetBox(box);
        if (std::fabs(box[2] - z) < 1e-9 && std::fabs(box[5] - z) < 1e-9)
            return face;
        kv::ComPtr<IFace2> next;
        face->IGetNextFace(next.ReleaseAndGetAddressOf());
        face = next;
    }
    return face;
}

} // namespace

TEST(RefGeometry, PlanesAnswerTheirRecordAndAPlaneToModelTransform) {
    kv::ComPtr<IModelDoc2> part = MakePart(ReferencePart());
    const std::array<double, 9> right = Record(FeatureNamed(part, L"Right Plane"));
    EXPECT_EQ(right, (std::array<double, 9>{0, 0, 0, 1, 0, 0, 0, 0, -1}));
    kv::ComPtr<IRefPlane> shifted = Specific<IRefPlane>(FeatureNamed(part, L"Shifted"));
    ASSERT_TRUE(shifted);
    EXPECT_EQ(Specific<IRefPlane>(FeatureNamed(part, L"Shifted")).Get(), shifted.Get());
    LONG type = -1;
    shifted->GetType(&type);
    EXPECT_EQ(type, 4);
    kv::ComPtr<IMathTransform> transform;
    ASSERT_EQ(shifted->GetTransform(transform.ReleaseAndGetAddressOf()), S_OK);
    VARIANT values;
    VariantInit(&values);
    transform->get_ArrayData(&values);
    const std::vector<double> t = Doubles(values);
    ASSERT_EQ(t.size(), 16u);
    EXPECT_EQ(t[11], 0.05); // origin at values 10-12 counted from 1
    // (0, 0, 1) in plane space maps to the normal.
    EXPECT_EQ(t[6] * t[12], 0.0);
    EXPECT_EQ(t[8] * t[12], 1.0);
}

TEST(RefGeometry, InsertRefPlaneMakesMidAndCoincidentPlanesFromTheSelection) {
    kv::ComPtr<IModelDoc2> part = MakePart(ReferencePart());
    IFeature* front = FeatureNamed(part, L"Front Plane");
    IFeature* shifted = FeatureNamed(part, L"Shifted");
    struct Case {
        const char* name;
        std::vector<std::pair<IEntity*, LONG>> selection;
        LONG constraint1;
        LONG constraint2;
        bool made;
        double originZ;
    };
    kv::ComPtr<IFeatureManager> features;
    ASSERT_EQ(part->GetFeatureManager(features.ReleaseAndGetAddressOf()), S_OK);
    kv::ComPtr<IFace2> top = BlockFace(part, 0.03);
    kv::ComPtr<IFace2> bottom = BlockFace(part, 0);
    ASSERT_TRUE(top && bottom);
    const Case cases[] = {
        {"between two planes", {{front, 0}, {shifted, 1}}, 128, 128, true, 0.025},
        {"between two block faces", {{bottom.Get(), 0}, {top.Get(), 1}}, 128, 128, true, 0.015},
        {"on one plane", {{shifted, 0}}, 4, 0, true, 0.05},
        {"not parallel", {{front, 0}, {FeatureNamed(part, L"Tilted"), 1}}, 128, 128, false, 0},
        {"second reference missing", {{front, 0}}, 128, 128, false, 0},
        {"nothing selected", {}, 4, 0, false, 0},
    };
    for (const Case& c : cases) {
        part->ClearSelection();
        for (const auto& [entity, mark] : c.selection)
            Select(part, entity, mark);
        const LONG before = TopLevelCount(part);
        kv::ComPtr<IRefPlane> plane;
        ASSERT_EQ(features->InsertRefPlane(c.constraint1, 0, c.constraint2, 0, 0, 0,
                                           plane.ReleaseAndGetAddressOf()),
                  S_OK)
            << c.name;
        EXPECT_EQ(bool(plane), c.made) << c.name;
        EXPECT_EQ(TopLevelCount(part), before + (c.made ? 1 : 0)) << c.name;
        if (!plane)
            continue;
        double record[9] = {};
        plane->GetRecord(record);
        EXPECT_NEAR(record[2], c.originZ, 1e-12) << c.name;
        EXPECT_NEAR(std::fabs(record[5]), 1.0, 1e-12) << c.name;
    }
}

TEST(RefGeometry, AxesPointsCoordinateSystemsAndCurvesAnswerTheirValues) {
    kv::ComPtr<IModelDoc2> part = MakePart(ReferencePart());
    double axis[6] = {};
    ASSERT_EQ(Specific<IRefAxis>(FeatureNamed(part, L"Axis1"))->GetRecord(axis), S_OK);
    EXPECT_EQ(axis[0], 0.01);
    EXPECT_EQ(axis[5], 1.0); // the direction comes back as a unit vector

    kv::ComPtr<IMathPoint> point;
    ASSERT_EQ(Specific<IRefPoint>(FeatureNamed(part, L"Point1"))->GetPoint(point.ReleaseAndGetAddressOf()),
              S_OK);
    VARIANT values;
    VariantInit(&values);
    point->get_ArrayData(&values);
    EXPECT_EQ(Doubles(values), (std::vector<double>{0.001, 0.002, 0.003}));

    BSTR name = SysAllocString(L"Coordinate System1");
    ASSERT_EQ(part->GetCoordinateSystemTransformByName(name, &values), S_OK);
    SysFreeString(name);
    const std::vector<double> transform = Doubles(values);
    ASSERT_EQ(transform.size(), 16u);
    EXPECT_EQ(transform[9], 0.1);
    name = SysAllocString(L"Front Plane");
    VariantInit(&values);
    EXPECT_EQ(part->GetCoordinateSystemTransformByName(name, &values), E_INVALIDARG);
    EXPECT_EQ(values.vt, VT_EMPTY);
    SysFreeString(name);

    kv::ComPtr<IReferenceCurve> curve = Specific<IReferenceCurve>(FeatureNamed(part, L"Curve1"));
    ASSERT_TRUE(curve);
    LONG count = -1;
    curve->GetSegmentCount(&count);
    EXPECT_EQ(count, 2);
    kv::ComPtr<IEdge> segment;
    curve->GetFirstSegment(segment.ReleaseAndGetAddressOf());
    int walked = 0;
    while (segment) {
        ++walked;
        kv::ComPtr<IEdge> next;
        curve->GetNextSegment(next.ReleaseAndGetAddressOf());
        segment = next;
    }
    EXPECT_EQ(walked, 2);
    VARIANT_BOOL closed = -1;
    curve->IsClosed(&closed);
    EXPECT_EQ(closed, 0);
}

namespace {

/// The edges of a face, in order.
std::vector<kv::ComPtr<IEdge>> EdgesOf(IFace2* face) {
    std::vector<kv::ComPtr<IEdge>> edges;
    VARIANT list;
    VariantInit(&list);
    face->GetEdges(&list);
    const LONG count = list.vt & VT_ARRAY ? LONG(kv::com::SafeArrayCount(list.parray)) : 0;
    for (LONG i = 0; i < count; ++i) {
        kv::ComPtr<IDispatch> item;
        SafeArrayGetElement(list.parray, &i, item.GetAddressOf());
        kv::ComPtr<IEdge> edge;
        item->QueryInterface(IID_IEdge, reinterpret_cast<void**>(edge.GetAddressOf()));
        edges.push_back(edge);
    }
    VariantClear(&list);
    return edges;
}

std::array<double, 3> PointOf(IVertex* vertex) {
    std::array<double, 3> p{};
    vertex->IGetPoint(p.data());
    return p;
}

/// The 16 values of the named coordinate system, read into an array preset to -1.
std::vector<double> SystemValues(const kv::ComPtr<IModelDoc2>& part, const wchar_t* name) {
    std::vector<double> values(16, -1.0);
    BSTR text = SysAllocString(name);
    part->IGetCoordinateSystemTransformByName(text, values.data());
    SysFreeString(text);
    return values;
}

} // namespace

TEST(RefGeometry, CoordinateSystemsStandOnTheSelectedCornerOfEdgesOrSketchLines) {
    kv::ComPtr<IModelDoc2> part = MakePart(ReferencePart());
    // Nothing selected: no coordinate system.
    VARIANT_BOOL done = -1;
    EXPECT_EQ(part->InsertCoordinateSystem(0, 1, 0, &done), E_FAIL);
    EXPECT_EQ(done, -1);

    // A corner of the block's top face: edge 0, the edge meeting it at its end vertex, that vertex.
    std::vector<kv::ComPtr<IEdge>> edges = EdgesOf(BlockFace(part, 0.03).Get());
    ASSERT_EQ(edges.size(), 4u);
    kv::ComPtr<IVertex> corner;
    kv::ComPtr<IVertex> far;
    edges[0]->IGetEndVertex(corner.ReleaseAndGetAddressOf());
    edges[0]->IGetStartVertex(far.ReleaseAndGetAddressOf());
    kv::ComPtr<IEdge> adjacent;
    for (std::size_t i = 1; i < edges.size() && !adjacent; ++i) {
        kv::ComPtr<IVertex> a;
        kv::ComPtr<IVertex> b;
        edges[i]->IGetStartVertex(a.ReleaseAndGetAddressOf());
        edges[i]->IGetEndVertex(b.ReleaseAndGetAddressOf());
        if (a.Get() == corner.Get() || b.Get() == corner.Get())
            adjacent = edges[i];
    }
    ASSERT_TRUE(adjacent);
    Select(part, edges[0].Get(), 2);
    Select(part, adjacent.Get(), 4);
    Select(part, corner.Get(), 1);
    ASSERT_EQ(part->InsertCoordinateSystem(0, 1, 0, &done), S_OK);
    EXPECT_EQ(done, 1);
    std::vector<double> t = SystemValues(part, L"Coordinate System2");
    const std::array<double, 3> origin = PointOf(corner.Get());
    const std::array<double, 3> toFar = PointOf(far.Get());
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(t[std::size_t(9 + i)], origin[std::size_t(i)], 1e-12);
    // x runs from the corner along edge 0; z = x × y stays vertical for a frame on the top face.
    const double length = std::hypot(toFar[0] - origin[0], toFar[1] - origin[1]);
    EXPECT_NEAR(t[0], (toFar[0] - origin[0]) / length, 1e-12);
    EXPECT_NEAR(t[1], (toFar[1] - origin[1]) / length, 1e-12);
    EXPECT_NEAR(std::fabs(t[8]), 1.0, 1e-12);
    EXPECT_EQ(t[12], 1.0);

    // The same corner drawn as a 3D sketch through the extension's sketch manager.
    kv::ComPtr<IDocExtension> extension;
    part->GetExtension(extension.ReleaseAndGetAddressOf());
    kv::ComPtr<ISketchManager> manager;
    ASSERT_EQ(extension->GetSketchManager(manager.ReleaseAndGetAddressOf()), S_OK);
    manager->Insert3DSketch(1);
    kv::ComPtr<ISketchPoint> point;
    kv::ComPtr<ISketchSegment> first;
    kv::ComPtr<ISketchSegment> second;
    manager->CreatePoint(0.01, 0.02, 0, point.ReleaseAndGetAddressOf());
    manager->CreateLine(0, 0.02, 0, 0.01, 0.02, 0, first.ReleaseAndGetAddressOf());
    manager->CreateLine(0.01, 0.02, 0, 0.01, 0, 0, second.ReleaseAndGetAddressOf());
    manager->Insert3DSketch(1);
    part->ClearSelection();
    Select(part, first.Get(), 2);
    Select(part, second.Get(), 4);
    Select(part, point.Get(), 1);
    ASSERT_EQ(part->InsertCoordinateSystem(0, 1, 0, &done), S_OK);
    t = SystemValues(part, L"Coordinate System3");
    // x = (-1, 0, 0) toward the first line's far end, y = -(0, -1, 0) reversed, z = x × y = -z.
    const std::vector<double> expected = {-1, 0, 0, 0, 1, 0, 0, 0, -1, 0.01, 0.02, 0, 1, 0, 0, 0};
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_NEAR(t[i], expected[i], 1e-12) << i;
}

TEST(RefGeometry, PlacementRecordsOfSketchesPointsAndCoordinateSystemsByName) {
    DocumentData data = ReferencePart();
    FeatureData built = Node(L"CoordSys", L"Built System");
    built.values[L"Record"] = std::vector<double>{0.1, 0.2, 0.3, 0, 0, 1, 1, 0, 0};
    FeatureData sketch = Node(L"ProfileFeature", L"Sketch1");
    sketch.sketch = SketchData{};
    sketch.sketch->plane = {0, 0, 0.05, 0, 0, 1, 1, 0, 0};
    data.features.push_back(built);
    data.features.push_back(sketch);
    kv::ComPtr<IModelDoc2> part = MakePart(data);
    auto record = [&part](const wchar_t* name, HRESULT* answer) {
        std::vector<double> values(16, -1.0);
        BSTR text = SysAllocString(name);
        *answer = part->IGetPlacementRecordByName(text, values.data());
        SysFreeString(text);
        return values;
    };
    HRESULT answer = E_FAIL;
    const std::vector<double> system = record(L"Coordinate System1", &answer);
    ASSERT_EQ(answer, S_OK);
    EXPECT_EQ(std::vector<double>(system.begin(), system.begin() + 13),
              (std::vector<double>{0.1, 0.2, 0.3, 0, 1, 0, -1, 0, 0, 0, 0, 1, 3}));
    EXPECT_EQ(system[13], -1.0);
    // The coordinate system's own object answers the same record.
    kv::ComPtr<ICoordinateSystem> object =
        Specific<ICoordinateSystem>(FeatureNamed(part, L"Coordinate System1"));
    ASSERT_TRUE(object);
    std::vector<double> own(16, -1.0);
    ASSERT_EQ(object->GetPlacementRecord(own.data()), S_OK);
    EXPECT_EQ(own, system);
    const std::vector<double> fromRecord = record(L"Built System", &answer);
    ASSERT_EQ(answer, S_OK);
    EXPECT_EQ(std::vector<double>(fromRecord.begin(), fromRecord.begin() + 13),
              (std::vector<double>{0.1, 0.2, 0.3, 1, 0, 0, 0, 1, 0, 0, 0, 1, 3}));
    const std::vector<double> point = record(L"Point1", &answer);
    ASSERT_EQ(answer, S_OK);
    EXPECT_EQ(std::vector<double>(point.begin(), point.begin() + 3),
              (std::vector<double>{0.001, 0.002, 0.003}));
    EXPECT_EQ(point[12], 2.0);
    const std::vector<double> placed = record(L"Sketch1", &answer);
    ASSERT_EQ(answer, S_OK);
    EXPECT_EQ(placed[2], 0.05);
    EXPECT_EQ(placed[12], 0.0);
    const std::vector<double> none = record(L"Axis1", &answer);
    EXPECT_EQ(answer, E_INVALIDARG);
    EXPECT_EQ(none, std::vector<double>(16, -1.0));
}
