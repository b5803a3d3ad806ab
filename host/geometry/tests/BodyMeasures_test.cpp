// Mass properties, exact boxes and extreme points against closed-form values.
#include "host/geometry/BodyMeasures.h"
#include "host/geometry/tests/Primitives.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Plane.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_MapOfOrientedShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Trsf.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace kv::host {
namespace {

struct MeasureCase {
    const char* name;
    std::function<TopoDS_Shape()> make;
    double volume;
    double area;
    double centre[3]; ///< NaN: not checked
    double box[6];
};

const double kUnchecked = std::nan("");

const MeasureCase kMeasures[] = {
    {"Block", test::Block, 6000, 2200, {5, 10, 15}, {0, 0, 0, 10, 20, 30}},
    {"Cylinder", test::Cylinder, 250 * M_PI, 150 * M_PI, {0, 0, 5}, {-5, -5, 0, 5, 5, 10}},
    {"ConeWithApex",
     test::ConeWithApex,
     250 * M_PI / 3,
     25 * M_PI + 5 * M_PI* std::sqrt(125.0),
     {1, 2, 3 + 2.5},
     {-4, -3, 3, 6, 7, 13}},
    {"Sphere", test::Sphere, 500 * M_PI / 3, 100 * M_PI, {0, 0, 0}, {-5, -5, -5, 5, 5, 5}},
    {"Torus", test::Torus, 80 * M_PI* M_PI, 80 * M_PI* M_PI, {0, 0, 0}, {-12, -12, -2, 12, 12, 2}},
};

class MeasureTable : public ::testing::TestWithParam<MeasureCase> {};

TEST_P(MeasureTable, VolumeAreaAndCentreMatchClosedForms) {
    const MeasureCase& c = GetParam();
    double m[12];
    ASSERT_TRUE(MassProperties(c.make(), 2.0, 0, m));
    EXPECT_NEAR(m[3], c.volume, 1e-6 * c.volume);
    EXPECT_NEAR(m[4], c.area, 1e-6 * c.area);
    EXPECT_NEAR(m[5], 2.0 * c.volume, 2e-6 * c.volume);
    for (int i = 0; i < 3; ++i) {
        if (!std::isnan(c.centre[i])) {
            EXPECT_NEAR(m[i], c.centre[i], 1e-6);
        }
    }
}

TEST_P(MeasureTable, BoxIsExactWithoutTolerance) {
    const MeasureCase& c = GetParam();
    double box[6];
    ASSERT_TRUE(ExactBox(c.make(), box));
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(box[i], c.box[i], 1e-9) << i;
}

// The box skips entities whose bounds cannot reach the extreme found: it must still answer what
// the search over every entity answers, also where the extremes lie inside spline faces.
TEST_P(MeasureTable, BoxIsTheExtremePointsOfTheShapeAndOfItsSplineCopy) {
    const MeasureCase& c = GetParam();
    gp_Trsf turn;
    turn.SetRotation(gp_Ax1(gp_Pnt(1, 2, 3), gp_Dir(1, 1, 1)), 0.7);
    const TopoDS_Shape turned = BRepBuilderAPI_Transform(c.make(), turn, true).Shape();
    for (const TopoDS_Shape& shape : {turned, BRepBuilderAPI_NurbsConvert(turned, true).Shape()}) {
        double box[6];
        ASSERT_TRUE(ExactBox(shape, box));
        for (int axis = 0; axis < 3; ++axis) {
            for (int sense : {-1, 1}) {
                double d[3] = {0, 0, 0}, p[3];
                d[axis] = sense;
                ASSERT_TRUE(ExtremePoint(shape, d, p));
                EXPECT_NEAR(box[sense > 0 ? 3 + axis : axis], p[axis], 1e-9) << axis << " " << sense;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Primitives, MeasureTable, ::testing::ValuesIn(kMeasures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BodyMeasures, MomentsOfABlockAtItsCentre) {
    double m[12];
    ASSERT_TRUE(MassProperties(test::Block(), 1.0, 0, m));
    const double mass = 6000;
    EXPECT_NEAR(m[6], mass * (400 + 900) / 12, 1e-6 * mass);
    EXPECT_NEAR(m[7], mass * (100 + 900) / 12, 1e-6 * mass);
    EXPECT_NEAR(m[8], mass * (100 + 400) / 12, 1e-6 * mass);
    for (int i = 9; i < 12; ++i)
        EXPECT_NEAR(m[i], 0, 1e-6 * mass);
}

TEST(BodyMeasures, SheetAnswersOnlyItsArea) {
    double m[12];
    ASSERT_TRUE(MassProperties(test::Sheet(), 1.0, 0, m));
    EXPECT_NEAR(m[4], 200, 1e-9);
    for (int i : {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11})
        EXPECT_EQ(m[i], 0.0);
}

struct ExtremeCase {
    const char* name;
    std::function<TopoDS_Shape()> make;
    double direction[3];
    double point[3];
};

/// The cylinder mirrored in the plane x = 0, which turns its circles' sense.
TopoDS_Shape MirroredCylinder() {
    gp_Trsf mirror;
    mirror.SetMirror(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)));
    return BRepBuilderAPI_Transform(test::Cylinder(), mirror, Standard_True).Shape();
}

const double kR3 = 5 / std::sqrt(3.0);
const ExtremeCase kExtremes[] = {
    // The top face ties; the lowest x, then y wins.
    {"BlockTopTie", test::Block, {0, 0, 1}, {0, 0, 30}},
    {"BlockCorner", test::Block, {1, 1, 1}, {10, 20, 30}},
    {"SphereDiagonal", test::Sphere, {1, 1, 1}, {kR3, kR3, kR3}},
    {"CylinderSide", test::Cylinder, {0, -1, 0}, {0, -5, 0}},
    // A circle square to the direction ties at every point, however it runs.
    {"CylinderTopTie", test::Cylinder, {0, 0, 1}, {-5, 0, 10}},
    {"MirroredCylinderTopTie", MirroredCylinder, {0, 0, 1}, {-5, 0, 10}},
    {"TorusSide", test::Torus, {1, 0, 1}, {10 + 2 / std::sqrt(2.0), 0, 2 / std::sqrt(2.0)}},
    {"ConeApex", test::ConeWithApex, {0, 0, 1}, {1, 2, 13}},
    {"FilletMiddle", test::FilletedBlock, {1, 1, 0}, {8 + 2 / std::sqrt(2.0), 18 + 2 / std::sqrt(2.0), 0}},
};

/// A run of edits a body goes through: several shapes share faces with the one before, some none
/// (a moved copy, another part, a sheet, a cube whose vertices' mean lies halfway between two
/// points of the reference grid).
std::vector<TopoDS_Shape> RunOfEdits() {
    const TopoDS_Shape plate = test::PerforatedPlate(3, 0);
    const TopoDS_Shape bossed =
        BRepAlgoAPI_Fuse(plate, BRepPrimAPI_MakeBox(gp_Pnt(2, 2, 10), 4, 4, 3).Shape());
    const TopoDS_Shape twice =
        BRepAlgoAPI_Fuse(bossed, BRepPrimAPI_MakeBox(gp_Pnt(22, 2, 10), 4, 4, 5).Shape());
    const TopoDS_Shape drilled = BRepAlgoAPI_Cut(
        twice, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(4, 4, -1), gp_Dir(0, 0, 1)), 1, 20).Shape());
    gp_Trsf move;
    move.SetTranslation(gp_Vec(100, 0, 0));
    const TopoDS_Shape moved = drilled.Moved(TopLoc_Location(move));
    const TopoDS_Shape halfway = BRepPrimAPI_MakeBox(gp_Pnt(0.5, 0.5, 0.5), 1, 1, 1).Shape();
    return {plate,         bossed,  twice, drilled, drilled, moved, test::FilletedBlock(),
            test::Sheet(), halfway, bossed};
}

// A body measures its next shape from the faces the last one shares with it: each shape of a run
// of edits answers bit for bit what a first measure of it answers.
TEST(BodyMeasures, MeasuresReusingTheLastShapesFacesAnswerTheSameBits) {
    FaceAreas areas;
    for (const TopoDS_Shape& shape : RunOfEdits()) {
        double fresh[12], reused[12];
        ASSERT_TRUE(MassProperties(shape, 1.0, 0, fresh));
        ASSERT_TRUE(MassProperties(shape, 1.0, 0, reused, &areas));
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(fresh[i], reused[i]) << i;
    }
}

// The same run measured with the faces' volume integrals kept too: each shape answers the bits of a
// first measure and of one at an accuracy the kernel integrates as its default, within rounding of
// the kernel's whole-shape integration, takes the reference point the shape's vertices give, and
// integrates only the faces the solid before did not have while that point stays.
TEST(BodyMeasures, KeptFaceVolumesAnswerTheSameBitsIntegratingOnlyNewFaces) {
    FaceAreas areas;
    FaceVolumes volumes;
    TopTools_MapOfOrientedShape before;
    gp_Pnt reference;
    for (const TopoDS_Shape& shape : RunOfEdits()) {
        double fresh[12], reused[12];
        ASSERT_TRUE(MassProperties(shape, 1.0, 0, fresh));
        ASSERT_TRUE(MassProperties(shape, 1.0, 0, reused, &areas, &volumes));
        double coarse[12];
        ASSERT_TRUE(MassProperties(shape, 1.0, 1000, coarse));
        for (int i = 0; i < 12; ++i) {
            EXPECT_EQ(fresh[i], reused[i]) << i;
            EXPECT_EQ(fresh[i], coarse[i]) << i;
        }
        if (!TopExp_Explorer(shape, TopAbs_SOLID).More())
            continue;
        TopTools_MapOfOrientedShape now;
        int added = 0;
        for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next())
            if (now.Add(it.Current()) && !before.Contains(it.Current()))
                ++added;
        const gp_Pnt at = VolumeReference(shape);
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(volumes.reference.Coord(i), at.Coord(i)) << i;
        EXPECT_EQ(volumes.integrated, at.IsEqual(reference, 0) ? added : now.Extent());
        before = now;
        reference = at;
        GProp_GProps whole;
        BRepGProp::VolumeProperties(shape, whole);
        EXPECT_NEAR(fresh[3], whole.Mass(), 1e-12 * std::fabs(whole.Mass()));
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(fresh[i], whole.CentreOfMass().Coord(i + 1), 1e-12 * 100);
    }
}

/// A solid of four triangles, each a face with a mesh and no surface; its apex at `height`.
TopoDS_Shape MeshTetrahedron(double height) {
    const gp_Pnt corners[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, height}};
    const int triangles[4][3] = {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {2, 0, 3}};
    BRep_Builder builder;
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    for (const auto& t : triangles) {
        Handle(Poly_Triangulation) mesh = new Poly_Triangulation(3, 1, Standard_False);
        for (int i = 0; i < 3; ++i)
            mesh->SetNode(i + 1, corners[t[i]]);
        mesh->SetTriangle(1, Poly_Triangle(1, 2, 3));
        TopoDS_Face face;
        builder.MakeFace(face, mesh);
        builder.Add(shell, face);
    }
    TopoDS_Solid solid;
    builder.MakeSolid(solid);
    builder.Add(solid, shell);
    return solid;
}

/// The faces a walk of the shape meets, each once.
int DistinctFaces(const TopoDS_Shape& shape) {
    TopTools_MapOfOrientedShape faces;
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next())
        faces.Add(it.Current());
    return faces.Extent();
}

// Kept terms follow what each shape holds now: a solid met twice in one shape counts twice and
// integrates nothing it kept, a sheet measured between two measures of a solid leaves the solid's
// terms kept, the faces of a shape measured before are let go, and a face measured from its mesh
// answers the mesh it has now, replaced on the same face.
TEST(BodyMeasures, KeptTermsFollowWhatTheShapeHoldsNow) {
    const TopoDS_Shape block = test::Block(), tetrahedron = MeshTetrahedron(1);
    TopoDS_Compound twice;
    BRep_Builder builder;
    builder.MakeCompound(twice);
    builder.Add(twice, block);
    builder.Add(twice, block);
    const TopoDS_Shape drilled = BRepAlgoAPI_Cut(
        block, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(5, 5, -1), gp_Dir(0, 0, 1)), 2, 40).Shape());
    struct Step {
        const char* name;
        TopoDS_Shape shape;
        int integrated; ///< -1: not checked
        int kept;       ///< faces the terms hold after it
    };
    const Step steps[] = {
        {"block", block, 6, 6},
        {"twice", twice, 0, 6},
        {"sheet", test::Sheet(), -1, 7},
        {"block again", block, 0, 6},
        {"drilled", drilled, -1, DistinctFaces(drilled)},
        {"mesh", tetrahedron, 0, 4},
    };
    FaceVolumes volumes;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        double fresh[12], reused[12];
        ASSERT_TRUE(MassProperties(step.shape, 1.0, 0, fresh));
        ASSERT_TRUE(MassProperties(step.shape, 1.0, 0, reused, nullptr, &volumes));
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(fresh[i], reused[i]) << i;
        if (step.integrated >= 0) {
            EXPECT_EQ(volumes.integrated, step.integrated);
        }
        EXPECT_EQ(volumes.faces.Extent(), step.kept);
    }
    double before[12], twiceOver[12];
    ASSERT_TRUE(MassProperties(block, 1.0, 0, before));
    ASSERT_TRUE(MassProperties(twice, 1.0, 0, twiceOver));
    EXPECT_DOUBLE_EQ(twiceOver[3], 2 * before[3]);
    EXPECT_DOUBLE_EQ(twiceOver[4], 2 * before[4]);

    double first[12];
    ASSERT_TRUE(MassProperties(tetrahedron, 1.0, 0, first, nullptr, &volumes));
    EXPECT_NEAR(first[3], 1.0 / 6, 1e-12);
    // The apex raised on the very faces: the three that hold it take a new mesh.
    const TopoDS_Shape taller = MeshTetrahedron(2);
    TopExp_Explorer from(taller, TopAbs_FACE);
    for (TopExp_Explorer it(tetrahedron, TopAbs_FACE); it.More(); it.Next(), from.Next()) {
        TopLoc_Location where;
        builder.UpdateFace(TopoDS::Face(it.Current()),
                           BRep_Tool::Triangulation(TopoDS::Face(from.Current()), where));
    }
    double fresh[12], reused[12];
    ASSERT_TRUE(MassProperties(tetrahedron, 1.0, 0, fresh));
    ASSERT_TRUE(MassProperties(tetrahedron, 1.0, 0, reused, nullptr, &volumes));
    EXPECT_NEAR(fresh[3], 2.0 / 6, 1e-12);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(fresh[i], reused[i]) << i;
}

// A planar face of many wires is integrated wire by wire: its area, volume, centre and moments
// stay within rounding of the kernel's whole-face integration, with and without kept terms, and a
// boss on the top face, which remakes it with its holes, answers the bits of a first measure.
TEST(BodyMeasures, PlateOfManyHolesMatchesTheWholeFaceIntegration) {
    const TopoDS_Shape plate = test::PerforatedPlate(10, 0);
    const TopoDS_Shape bossed =
        BRepAlgoAPI_Fuse(plate, BRepPrimAPI_MakeBox(gp_Pnt(2, 2, 10), 4, 4, 3).Shape());
    FaceAreas areas;
    FaceVolumes volumes;
    for (const TopoDS_Shape& shape : {plate, bossed}) {
        double fresh[12], reused[12];
        ASSERT_TRUE(MassProperties(shape, 1.0, 0, fresh));
        ASSERT_TRUE(MassProperties(shape, 1.0, 0, reused, &areas, &volumes));
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(fresh[i], reused[i]) << i;
        GProp_GProps surface, whole;
        BRepGProp::SurfaceProperties(shape, surface);
        BRepGProp::VolumeProperties(shape, whole);
        EXPECT_NEAR(fresh[4], surface.Mass(), 1e-13 * surface.Mass());
        EXPECT_NEAR(fresh[3], whole.Mass(), 1e-13 * whole.Mass());
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(fresh[i], whole.CentreOfMass().Coord(i + 1), 1e-13 * 100) << i;
        const gp_Mat m = whole.MatrixOfInertia();
        const double moments[6] = {m(1, 1), m(2, 2), m(3, 3), -m(1, 2), -m(2, 3), -m(3, 1)};
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(fresh[6 + i], moments[i], 1e-13 * m(1, 1)) << i;
    }
    // Each face alone, as the matching of rebuilt faces takes it.
    for (TopExp_Explorer it(bossed, TopAbs_FACE); it.More(); it.Next()) {
        GProp_GProps kernel;
        BRepGProp::SurfaceProperties(it.Current(), kernel);
        const GProp_GProps summed = FaceSurfaceProperties(it.Current());
        EXPECT_NEAR(summed.Mass(), kernel.Mass(), 1e-13 * kernel.Mass());
        for (int i = 1; i <= 3; ++i)
            EXPECT_NEAR(summed.CentreOfMass().Coord(i), kernel.CentreOfMass().Coord(i), 1e-13 * 100) << i;
    }
}

// The wires of a face integrated wire by wire stay kept, with their terms and vertex sums, while a
// face measured last holds them, also past a measure that integrated none of them, and go with the
// last face that holds them.
TEST(BodyMeasures, WiresStayKeptWhileAFaceHoldsThem) {
    const TopoDS_Shape plate = test::PerforatedPlate(4, 0);
    const TopoDS_Shape bossed =
        BRepAlgoAPI_Fuse(plate, BRepPrimAPI_MakeBox(gp_Pnt(2, 2, 10), 4, 4, 3).Shape());
    const TopoDS_Shape twice =
        BRepAlgoAPI_Fuse(bossed, BRepPrimAPI_MakeBox(gp_Pnt(22, 2, 10), 4, 4, 5).Shape());
    // The wires of the shape's planar faces of more than kWireByWireFaces wires.
    auto wiresSummed = [](const TopoDS_Shape& shape) {
        TopTools_MapOfOrientedShape wires;
        for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
            TopLoc_Location where;
            const TopoDS_Face& face = TopoDS::Face(it.Current());
            if (face.NbChildren() <= kWireByWireFaces ||
                Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(face, where)).IsNull())
                continue;
            for (TopoDS_Iterator w(face, Standard_False, Standard_False); w.More(); w.Next())
                wires.Add(w.Value());
        }
        return wires;
    };
    FaceVolumes volumes;
    for (const TopoDS_Shape& shape : {plate, plate, bossed, twice, test::Block()}) {
        double fresh[12], reused[12];
        ASSERT_TRUE(MassProperties(shape, 1.0, 0, fresh));
        ASSERT_TRUE(MassProperties(shape, 1.0, 0, reused, nullptr, &volumes));
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(fresh[i], reused[i]) << i;
        const TopTools_MapOfOrientedShape wires = wiresSummed(shape);
        EXPECT_EQ(volumes.wires.Extent(), wires.Extent());
        for (NCollection_DataMap<TopoDS_Shape, FaceVolumes::Wire, TopTools_OrientedShapeMapHasher>::Iterator
                 it(volumes.wires);
             it.More(); it.Next()) {
            EXPECT_TRUE(wires.Contains(it.Key()));
            EXPECT_EQ(it.Value().termsAbout, volumes.about);
            EXPECT_TRUE(it.Value().vertices.has_value());
        }
    }
}

TEST(BodyMeasures, ExtremePointsAreExactWithTheTieRule) {
    for (const ExtremeCase& c : kExtremes) {
        SCOPED_TRACE(c.name);
        double p[3];
        ASSERT_TRUE(ExtremePoint(c.make(), c.direction, p));
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(p[i], c.point[i], 1e-9);
    }
    const double none[3] = {0, 0, 0};
    double p[3] = {-1, -1, -1};
    EXPECT_FALSE(ExtremePoint(test::Block(), none, p));
    EXPECT_EQ(p[0], -1);
}

} // namespace
} // namespace kv::host
