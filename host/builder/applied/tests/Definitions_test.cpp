// Applied features built from their definition values and references, on a 10 × 20 × 30 block and
// a 100 × 50 × 10 plate with one radius 5 hole at (10, 10): each against its closed form.
#include "host/builder/applied/Chamfer.h"
#include "host/builder/applied/Draft.h"
#include "host/builder/applied/Fillet.h"
#include "host/builder/applied/Patterns.h"
#include "host/builder/applied/Shell.h"
#include "host/builder/applied/tests/Bodies.h"
#include "host/builder/applied/tests/ShapeLookup.h"
#include "platform/base/Utf.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

#include <gtest/gtest.h>

#include <cmath>

namespace kv::host::builder {
namespace {

using test::kBlock;
using test::kCorner;
using test::kHole;
using test::kPlate;

// The tool runs from z = -1 to z = 11, past both sides of the 10 thick plate, so the cut never has
// to resolve cylinder caps lying in the plate's own faces. The header defines kPlate above this
// line, so it is initialised first.
const TopoDS_Shape kHoled =
    BRepAlgoAPI_Cut(kPlate, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(10, 10, -1), gp::DZ()), 5, 12).Shape())
        .Shape();

// Refers to a piece of the body by position. The context below reads kind 1 as an edge, 2 as a
// face and anything else as a vertex, so the point has to lie on the wanted piece and away from
// its neighbours of the same kind.
EntityRef At(LONG kind, double x, double y, double z) {
    EntityRef ref;
    ref.kind = kind;
    ref.point = {x, y, z};
    return ref;
}

// Refers to a reference feature by name instead of by position; the name must match one from
// ReferenceFeatures. The cases use kind 4 for the planes, 5 for the axis and 9 for the sketch.
EntityRef Named(LONG kind, const wchar_t* feature) {
    EntityRef ref;
    ref.kind = kind;
    ref.feature = feature;
    return ref;
}

/// Reference features the definitions below point at.
std::vector<FeatureData> ReferenceFeatures() {
    FeatureData plane;
    plane.typeName = L"RefPlane";
    plane.name = L"Base";
    // Nine numbers: a point on the plane, its normal, and a unit direction perpendicular to that
    // normal. The draft cases depend on the normal being +z here.
    plane.values[L"Record"] = std::vector<double>{0, 0, 0, 0, 0, 1, 1, 0, 0};
    FeatureData middle = plane;
    middle.name = L"Middle";
    // The plane x = 50 halves the plate, so mirroring the hole at (10, 10) gives one at (90, 10),
    // still inside the material.
    middle.values[L"Record"] = std::vector<double>{50, 0, 0, 1, 0, 0, 0, 1, 0};
    FeatureData axis;
    axis.typeName = L"RefAxis";
    axis.name = L"Centre";
    // A point followed by a direction. The axis stands in the middle of the plate, so a half turn
    // takes the hole from (10, 10) to (90, 40).
    axis.values[L"Record"] = std::vector<double>{50, 25, 0, 0, 0, 1};
    FeatureData sketch;
    sketch.typeName = L"ProfileFeature";
    sketch.name = L"Points";
    sketch.sketch.emplace();
    // The last point is the seed hole's own centre, so three points must end in three holes, not
    // four. All lie at z = 5, the height of the seed's centre.
    sketch.sketch->points = {{30, 40, 5}, {70, 40, 5}, {10, 10, 5}};
    return {plane, middle, axis, sketch};
}

/// Entities by the nearest sub-shape of the body (within a micrometre), features from the list.
AppliedContext ContextOn(const TopoDS_Shape& body) {
    // The feature lookup hands out pointers into this list. Static storage keeps them valid after
    // the function returns, and lets the lambda use the list without capturing it.
    static const std::vector<FeatureData> features = ReferenceFeatures();
    AppliedContext context;
    // The body is captured by value, so the lookup does not depend on the caller's reference
    // staying alive. The copy shares the underlying geometry, so the pieces it returns are the
    // same as those of the body passed in.
    context.entity = [body](const EntityRef& ref) -> TopoDS_Shape {
        const TopAbs_ShapeEnum kind = ref.kind == 1   ? TopAbs_EDGE
                                      : ref.kind == 2 ? TopAbs_FACE
                                                      : TopAbs_VERTEX;
        TopTools_IndexedMapOfShape parts;
        // The map holds each sub-shape once, although an edge is reached through both faces beside
        // it. Its indices start at 1, which sets the loop bounds below. The first piece near
        // enough wins, so a point on a border between two faces would depend on map order.
        TopExp::MapShapes(body, kind, parts);
        const TopoDS_Vertex probe =
            BRepBuilderAPI_MakeVertex(gp_Pnt(ref.point[0], ref.point[1], ref.point[2]));
        for (int i = 1; i <= parts.Extent(); ++i) {
            BRepExtrema_DistShapeShape distance(parts(i), probe);
            if (distance.IsDone() && distance.Value() < 1e-6)
                return parts(i);
        }
        // A null shape stands for a reference that touches nothing, as with the removed face at
        // (50, 50, 50) among the invalid definitions.
        return {};
    };
    context.feature = [](const std::wstring& name) -> const FeatureData* {
        for (const FeatureData& f : features) {
            if (f.name == name)
                return &f;
        }
        return nullptr;
    };
    return context;
}

// The type doubles as the feature's name. Both maps are taken by value and moved in, so the case
// tables can write them as nested braces. An omitted key stays absent, which is how the tables
// exercise missing values and references.
FeatureData Definition(const wchar_t* type, std::map<std::wstring, FeatureValue> values,
                       std::map<std::wstring, std::vector<EntityRef>> references) {
    FeatureData f;
    f.typeName = type;
    f.name = type;
    f.values = std::move(values);
    f.references = std::move(references);
    return f;
}

using Builder = std::optional<ShapeEdit> (*)(const FeatureData&, const TopoDS_Shape&, const AppliedContext&);

// One row serves valid and invalid definitions alike. Builder is a plain function pointer, so
// fillets, chamfers, shells and drafts run through the same loop.
struct DefinitionCase {
    const char* name;
    Builder build;
    FeatureData definition;
    // Expected volume of the finished body, not the amount removed. Zero marks a row without a
    // closed form, for which the valid test checks just that material was lost.
    double volume;
    int faces;
    double tolerance = 1e-6;
};

TEST(AppliedDefinitions, BlockFeaturesMatchTheirClosedForms) {
    // The vertical edge is 30 long and the bottom edge 10 long. They share no vertex, so their
    // rounds do not meet and the removed volumes simply add up.
    const EntityRef vertical = At(1, 10, 20, 15);
    const EntityRef bottomEdge = At(1, 5, 0, 0);
    const EntityRef top = At(2, 5, 10, 30);
    const EntityRef right = At(2, 10, 10, 15);
    // The draft rows remove or add a wedge on the 20 wide, 30 high face: 20 · 30 · 30 t / 2 = 9000
    // t, about 787 for 5 degrees.
    const double t = std::tan(5 * M_PI / 180);
    // In the per-item fillet the radius -1 falls back to the default of 1, giving 4 · 30 + 1 · 10.
    // The face fillet also lists an edge the face already owns, yet must yield just four rounds: 6
    // + 4 = 10 faces. With EqualDistance the second distance of 5 is ignored, so 2 · 2 / 2 · 30 =
    // 60 goes. The shell leaves 6000 - 8 · 18 · 29 = 1824 and has five outer faces, five inner
    // ones and a rim. Drafting about the bottom face pulls along its outward normal, -z, so the
    // body widens upwards and gains the wedge.
    const DefinitionCase cases[] = {
        {"constant fillet", FilletFromDefinition,
         Definition(L"Fillet", {{L"DefaultRadius", 2.0}}, {{L"Edges", {vertical}}}), 6000 - kCorner * 4 * 30,
         7},
        {"fillet per item", FilletFromDefinition,
         Definition(L"Fillet",
                    {{L"DefaultRadius", 1.0},
                     {L"PerItemRadius", true},
                     {L"ItemRadius[0]", 2.0},
                     {L"ItemRadius[1]", -1.0}},
                    {{L"Edges", {vertical, bottomEdge}}}),
         6000 - kCorner * (4 * 30 + 1 * 10), 8},
        {"fillet of a face's edges", FilletFromDefinition,
         Definition(L"Fillet", {{L"DefaultRadius", 1.0}}, {{L"Faces", {top}}, {L"Edges", {At(1, 5, 0, 30)}}}),
         0, 10},
        // The kernel's sections of a varying round are not quite circles across the edge: 2 % slack.
        {"variable fillet", FilletFromDefinition,
         Definition(L"VarFillet", {{L"VertexRadii", std::vector<double>{1, 3}}},
                    {{L"Edges", {vertical}}, {L"RadiusVertices", {At(3, 10, 20, 0), At(3, 10, 20, 30)}}}),
         6000 - kCorner * 130, 7, 2e-2 * kCorner * 130},
        // The radii the definition itself sets per vertex ("RadiusAtVertex") shape it the same way.
        {"variable fillet by the definition's vertices", FilletFromDefinition,
         Definition(L"VarFillet", {{L"RadiusAtVertex[0]", 1.0}, {L"RadiusAtVertex[1]", 3.0}},
                    {{L"Edges", {vertical}}, {L"Vertices", {At(3, 10, 20, 0), At(3, 10, 20, 30)}}}),
         6000 - kCorner * 130, 7, 2e-2 * kCorner * 130},
        {"chamfer distance-distance", ChamferFromDefinition,
         Definition(L"Chamfer", {{L"Type", LONG{2}}, {L"Distance[0]", 1.0}, {L"Distance[1]", 2.0}},
                    {{L"Edges", {vertical}}}),
         6000 - 30, 7},
        {"chamfer equal distances", ChamferFromDefinition,
         Definition(
             L"Chamfer",
             {{L"Type", LONG{2}}, {L"Distance[0]", 2.0}, {L"Distance[1]", 5.0}, {L"EqualDistance", true}},
             {{L"Edges", {vertical}}}),
         6000 - 60, 7},
        {"chamfer angle-distance", ChamferFromDefinition,
         Definition(L"Chamfer", {{L"Type", LONG{1}}, {L"Distance[0]", 2.0}, {L"Angle", M_PI / 4}},
                    {{L"Edges", {vertical}}}),
         6000 - 60, 7},
        {"vertex chamfer", ChamferFromDefinition,
         Definition(L"Chamfer",
                    {{L"Type", LONG{3}},
                     {L"VertexDistance[0]", 1.0},
                     {L"VertexDistance[1]", 2.0},
                     {L"VertexDistance[2]", 3.0}},
                    {{L"Vertices", {At(3, 10, 20, 30)}}}),
         6000 - 1, 7},
        {"shell", ShellFromDefinition,
         Definition(L"Shell", {{L"Thickness", 1.0}}, {{L"RemovedFaces", {top}}}), 6000 - 8 * 18 * 29, 11},
        {"shell outward", ShellFromDefinition,
         Definition(L"Shell", {{L"Thickness", 1.0}, {L"Outward", true}}, {{L"RemovedFaces", {top}}}),
         12 * 22 * 31 - 6000, 11},
        {"shell with a thicker bottom", ShellFromDefinition,
         Definition(L"Shell", {{L"Thickness", 1.0}, {L"FaceThickness[0]", 2.0}},
                    {{L"RemovedFaces", {top}}, {L"MultiThicknessFaces", {At(2, 5, 10, 0)}}}),
         6000 - 8 * 18 * 28, 11},
        {"draft pulled along the plane's normal", DraftFromDefinition,
         Definition(L"Draft", {{L"Angle", 5 * M_PI / 180}},
                    {{L"NeutralPlane", {Named(4, L"Base")}}, {L"Faces", {right}}}),
         6000 - 9000 * t, 6},
        {"draft reversed", DraftFromDefinition,
         Definition(L"Draft", {{L"Angle", 5 * M_PI / 180}, {L"ReverseDirection", true}},
                    {{L"NeutralPlane", {Named(4, L"Base")}}, {L"Faces", {right}}}),
         6000 + 9000 * t, 6},
        {"draft about a face, pulled out of the material", DraftFromDefinition,
         Definition(L"Draft", {{L"Angle", 5 * M_PI / 180}},
                    {{L"NeutralPlane", {At(2, 5, 10, 0)}}, {L"Faces", {right}}}),
         6000 + 9000 * t, 6},
    };
    for (const DefinitionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<ShapeEdit> edit = c.build(c.definition, kBlock, ContextOn(kBlock));
        // The result is dereferenced below, so a refusal has to end the test here. Rows after the
        // failing one do not run.
        ASSERT_TRUE(edit.has_value());
        // Rows with a closed form compare against it within their own tolerance; the varying
        // rounds bring a wider one than the default 1e-6.
        if (c.volume > 0)
            EXPECT_NEAR(VolumeOf(edit->shape), c.volume, c.tolerance);
        else
            EXPECT_LT(VolumeOf(edit->shape), 6000);
        EXPECT_EQ(test::FaceCount(edit->shape), c.faces);
    }
}

TEST(AppliedDefinitions, InvalidDefinitionsBuildNothing) {
    const EntityRef vertical = At(1, 10, 20, 15);
    // Volume and face count are fillers here, since the loop reads neither. The rows cover zero
    // sizes, type numbers that must be turned down, missing references and a reference that
    // resolves to a null shape. The face in the parting line row is a real one, and its plane
    // exists, so the type is what separates it from the drafts that build.
    const DefinitionCase cases[] = {
        {"fillet of radius 0", FilletFromDefinition,
         Definition(L"Fillet", {{L"DefaultRadius", 0.0}}, {{L"Edges", {vertical}}}), 0, 0},
        {"face fillet type", FilletFromDefinition,
         Definition(L"Fillet", {{L"Type", LONG{3}}, {L"DefaultRadius", 1.0}}, {{L"Edges", {vertical}}}), 0,
         0},
        {"fillet of nothing", FilletFromDefinition, Definition(L"Fillet", {{L"DefaultRadius", 1.0}}, {}), 0,
         0},
        {"chamfer of unknown type", ChamferFromDefinition,
         Definition(L"Chamfer", {{L"Type", LONG{17}}, {L"Distance[0]", 1.0}}, {{L"Edges", {vertical}}}), 0,
         0},
        {"shell of zero thickness", ShellFromDefinition,
         Definition(L"Shell", {{L"Thickness", 0.0}}, {{L"RemovedFaces", {At(2, 5, 10, 30)}}}), 0, 0},
        {"shell of a face not on the body", ShellFromDefinition,
         Definition(L"Shell", {{L"Thickness", 1.0}}, {{L"RemovedFaces", {At(2, 50, 50, 50)}}}), 0, 0},
        {"parting line draft", DraftFromDefinition,
         Definition(L"Draft", {{L"Type", LONG{1}}, {L"Angle", 0.1}},
                    {{L"NeutralPlane", {Named(4, L"Base")}}, {L"Faces", {At(2, 10, 10, 15)}}}),
         0, 0},
        {"draft without neutral plane", DraftFromDefinition,
         Definition(L"Draft", {{L"Angle", 0.1}}, {{L"Faces", {At(2, 10, 10, 15)}}}), 0, 0},
    };
    for (const DefinitionCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.build(c.definition, kBlock, ContextOn(kBlock)).has_value());
    }
}

TEST(AppliedDefinitions, PatternsCopyTheSeedHoleToTheirPlacements) {
    // The seed is the difference between the body before and after the hole: one removed cylinder
    // of radius 5 and height 10, with nothing added.
    const std::vector<SeedMaterial> seeds{MaterialBetween(kPlate, kHoled)};
    const gp_Pnt centre = CentreOf(seeds);
    // The readers receive this centre as an argument. Checking it first keeps a wrong seed from
    // showing up later as a wrong placement.
    ASSERT_LT(centre.Distance(gp_Pnt(10, 10, 5)), 1e-6);
    struct PatternCase {
        const char* name;
        PlacementReader read;
        FeatureData definition;
        // Holes in the finished plate, the seed's included, so a pattern that adds nothing new
        // still counts 1.
        int holes;
    };
    // The grid has 3 · 2 - 1 = 5 holes. Four instances along the normal of Middle stand at x = 10,
    // 30, 50 and 70. Two equally spaced over a full turn are 180° apart. The edge at (15, 10, 10)
    // is the rim of the seed hole, so turning about its axis lands every copy on the seed and
    // leaves one hole. The curve puts holes at x = 10, 40 and 70. The table lists two points
    // besides the seed, which makes three.
    const PatternCase cases[] = {
        {"linear, two directions", LinearPlacementsOf,
         Definition(L"LPattern",
                    {{L"InstanceCount[0]", LONG{3}},
                     {L"Spacing[0]", 20.0},
                     {L"InstanceCount[1]", LONG{2}},
                     {L"Spacing[1]", 25.0},
                     {L"SkippedInstances", std::vector<double>{4}}},
                    {{L"Direction[0]", {At(1, 50, 0, 0)}}, {L"Direction[1]", {At(1, 0, 25, 0)}}}),
         5},
        {"linear along a plane's normal", LinearPlacementsOf,
         Definition(L"LPattern", {{L"InstanceCount[0]", LONG{4}}, {L"Spacing[0]", 20.0}},
                    {{L"Direction[0]", {Named(4, L"Middle")}}}),
         4},
        {"circular, equal spacing", CircularPlacementsOf,
         Definition(L"CirPattern",
                    {{L"InstanceCount", LONG{2}}, {L"Spacing", 2 * M_PI}, {L"EqualSpacing", true}},
                    {{L"Axis", {Named(5, L"Centre")}}}),
         2},
        {"circular about a hole's edge", CircularPlacementsOf,
         Definition(L"CirPattern", {{L"InstanceCount", LONG{3}}, {L"Spacing", M_PI / 2}},
                    {{L"Axis", {At(1, 15, 10, 10)}}}),
         1},
        {"curve-driven", CurvePlacementsOf,
         Definition(L"CurvePattern",
                    {{L"InstanceCount[0]", LONG{3}}, {L"Spacing[0]", 30.0}, {L"EqualSpacing[0]", false}},
                    {{L"Path[0]", {At(1, 50, 0, 10)}}}),
         3},
        {"sketch-driven", SketchPlacementsOf,
         Definition(L"SketchPattern", {}, {{L"Sketch", {Named(9, L"Points")}}}), 3},
        {"table-driven", TablePlacementsOf,
         Definition(L"TablePattern", {{L"Coordinates", std::vector<double>{30, 10, 5, 50, 10, 5}}}, {}), 3},
        {"mirror", MirrorPlacementsOf,
         Definition(L"MirrorPattern", {}, {{L"MirrorEntity", {Named(4, L"Middle")}}}), 2},
    };
    for (const PatternCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::vector<gp_Trsf>> placements =
            c.read(c.definition, ContextOn(kHoled), centre);
        ASSERT_TRUE(placements.has_value());
        // Copies are made on the plate that already has the seed hole, so the placements need to
        // supply just the others.
        const std::optional<ShapeEdit> edit = CopyMaterial(kHoled, seeds, *placements);
        ASSERT_TRUE(edit.has_value());
        // The count is exact because neighbouring holes are at least 20 apart, twice their
        // diameter, and stay within the plate. A linear copy sent the wrong way would miss the
        // plate, for example at x = -10, and the volume would come out too large.
        EXPECT_NEAR(VolumeOf(edit->shape), 50000 - c.holes * kHole, 1e-6);
        // A through hole adds one cylindrical face to the plate's six.
        EXPECT_EQ(test::FaceCount(edit->shape), 6 + c.holes);
    }
}

TEST(AppliedDefinitions, TwoDirectionPatternsSkipInstanceKAtRowKDivSecondCountAndColumnKModSecondCount) {
    // A 3 × 2 grid of the seed hole (20 mm along x, 25 mm along y), by directions and by the
    // plate's top edges. Instance i along the first direction and j along the second is number
    // i × 2 + j; the skipped one keeps its material.
    const std::vector<SeedMaterial> seeds{MaterialBetween(kPlate, kHoled)};
    const gp_Pnt centre = CentreOf(seeds);
    // Both pattern types run through the same body; they differ in the reader and in the key under
    // which the direction entities are stored.
    const struct {
        const wchar_t* type;
        PlacementReader read;
        const wchar_t* reference; ///< the key of a direction's entity, without its index
    } kinds[] = {{L"LPattern", LinearPlacementsOf, L"Direction"},
                 {L"CurvePattern", CurvePlacementsOf, L"Path"}};
    for (const auto& kind : kinds) {
        // Starts at 1 because number 0 is the seed, whose hole is already in the body being
        // patterned.
        for (int k = 1; k < 6; ++k) {
            SCOPED_TRACE(kv::ToUtf8(kind.type) + " " + std::to_string(k));
            const std::wstring reference = kind.reference;
            const FeatureData definition = Definition(
                kind.type,
                {{L"InstanceCount[0]", LONG{3}},
                 {L"Spacing[0]", 20.0},
                 {L"EqualSpacing[0]", false},
                 {L"HasDirection2", true},
                 {L"InstanceCount[1]", LONG{2}},
                 {L"Spacing[1]", 25.0},
                 {L"EqualSpacing[1]", false},
                 {L"SkippedInstances", std::vector<double>{double(k)}}},
                {{reference + L"[0]", {At(1, 50, 0, 10)}}, {reference + L"[1]", {At(1, 0, 25, 10)}}});
            const std::optional<std::vector<gp_Trsf>> placements =
                kind.read(definition, ContextOn(kHoled), centre);
            ASSERT_TRUE(placements.has_value());
            const std::optional<ShapeEdit> edit = CopyMaterial(kHoled, seeds, *placements);
            ASSERT_TRUE(edit.has_value());
            // The volume proves that five of the six holes exist but is the same for every k.
            // Which one is missing is found by probing the grid below.
            EXPECT_NEAR(VolumeOf(edit->shape), 50000 - 5 * kHole, 1e-6);
            std::vector<int> solid;
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 2; ++j) {
                    // Probes the axis of each possible hole at half the plate's thickness. The
                    // point is 5 away from the hole's wall, so it is clearly outside where the
                    // hole was cut and inside where material remains.
                    BRepClass3d_SolidClassifier inside(edit->shape, gp_Pnt(10 + 20 * i, 10 + 25 * j, 5),
                                                       1e-6);
                    if (inside.State() == TopAbs_IN)
                        solid.push_back(i * 2 + j);
                }
            // Comparing the whole list also catches a second missing hole or none at all. For k =
            // 3 the one solid position must be i = 1, j = 1, the point (30, 35, 5).
            EXPECT_EQ(solid, std::vector<int>{k})
                << "the hole left out is at column " << k / 2 << ", row " << k % 2;
        }
    }
}

TEST(AppliedDefinitions, PatternsWithoutTheirGeometryPlaceNothing) {
    // Each row lacks something usable: no direction, a count of zero, a flat face that has no
    // axis, no sketch, two coordinates where points take three, or an edge where a plane is
    // needed. The curve row asks for three instances 80 apart, which takes 160 along an edge of
    // 100.
    const struct {
        const char* name;
        PlacementReader read;
        FeatureData definition;
    } cases[] = {
        {"linear without direction", LinearPlacementsOf,
         Definition(L"LPattern", {{L"InstanceCount[0]", LONG{3}}, {L"Spacing[0]", 20.0}}, {})},
        {"linear with no instances", LinearPlacementsOf,
         Definition(L"LPattern", {{L"InstanceCount[0]", LONG{0}}}, {{L"Direction[0]", {At(1, 50, 0, 0)}}})},
        {"circular about a plane face", CircularPlacementsOf,
         Definition(L"CirPattern", {{L"InstanceCount", LONG{3}}, {L"Spacing", 0.5}},
                    {{L"Axis", {At(2, 50, 25, 10)}}})},
        {"curve longer than its path", CurvePlacementsOf,
         Definition(L"CurvePattern",
                    {{L"InstanceCount[0]", LONG{3}}, {L"Spacing[0]", 80.0}, {L"EqualSpacing[0]", false}},
                    {{L"Path[0]", {At(1, 50, 0, 10)}}})},
        {"sketch pattern without sketch", SketchPlacementsOf, Definition(L"SketchPattern", {}, {})},
        {"table of partial points", TablePlacementsOf,
         Definition(L"TablePattern", {{L"Coordinates", std::vector<double>{30, 10}}}, {})},
        {"mirror about an edge", MirrorPlacementsOf,
         Definition(L"MirrorPattern", {}, {{L"MirrorEntity", {At(1, 50, 0, 0)}}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reader has to report failure through an empty optional; a present but empty list of
        // placements would not pass. The centre is written out because no copy is made here.
        EXPECT_FALSE(c.read(c.definition, ContextOn(kHoled), gp_Pnt(10, 10, 5)).has_value());
    }
}

} // namespace
} // namespace kv::host::builder
