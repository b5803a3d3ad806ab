// Applied features regenerated in a part's feature tree: volumes against their closed forms, the
// faces each feature owns, and the errors a feature answers when it cannot build.
#include "host/builder/BuildState.h"
#include "host/builder/PartBuilder.h"
#include "host/builder/applied/tests/Bodies.h"
#include "host/builder/tests/BuilderTestUtil.h"

#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace kv::host::builder {
namespace {

using test::ErrorOf;
using test::kCorner;
using test::OwnedFaces;
using test::Volume;

/// A 10 × 20 × 30 mm block on the front plane, "Block".
void AddBlock(PartBuilder& part) {
    // The block spans x 0 to 0.01, y 0 to 0.02 and z 0 to 0.03. The tests pick its faces, edges
    // and vertices by points in these coordinates, so changing its size or place means moving
    // those points too.
    part.Extrude(L"Block", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.01, 0.02), 0.03);
}
const double kBlockVolume = 0.01 * 0.02 * 0.03;

/// A 100 × 50 × 10 mm plate, "Plate", with a radius 5 mm hole "Hole" through it at (10, 10) mm.
void AddHoledPlate(PartBuilder& part) {
    part.Extrude(L"Plate", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.1, 0.05), 0.01);
    // The hole's axis runs along z, so its centre of volume is (0.01, 0.01, 0.005), half way
    // through the plate. The table- and sketch-driven cases are worked out from that point.
    part.CutThroughAll(L"Hole", Sketch(SketchPlane::Front()).Circle(0.01, 0.01, 0.005));
}
const double kPlateVolume = 0.1 * 0.05 * 0.01;
// Also the volume of the boss in the pattern test, a cylinder of the same radius and height.
const double kHoleVolume = M_PI * 0.005 * 0.005 * 0.01;

// A definition written out by hand, for values and reference lists that the PartBuilder calls used
// here do not set.
FeatureData Feature(const wchar_t* type, const wchar_t* name, std::map<std::wstring, FeatureValue> values,
                    std::map<std::wstring, std::vector<EntityRef>> references) {
    FeatureData f;
    f.typeName = type;
    f.name = name;
    f.values = std::move(values);
    f.references = std::move(references);
    return f;
}

/// The record of the face of `body` on which `point` lies.
std::pair<std::wstring, std::vector<std::wstring>> FaceRecordAt(const BuiltBody& body, double x, double y,
                                                                double z) {
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(body.shape->Shape(), TopAbs_FACE, faces);
    const TopoDS_Vertex probe = BRepBuilderAPI_MakeVertex(gp_Pnt(x, y, z));
    // The map counts from 1 and the body's records from 0, hence i - 1; the records must follow
    // the order in which MapShapes meets the faces. The first face within 1e-9 m of the probe
    // wins, so a probe belongs inside a face: on an edge it would touch two.
    for (int i = 1; i <= faces.Extent(); ++i) {
        BRepExtrema_DistShapeShape distance(faces(i), probe);
        if (distance.IsDone() && distance.Value() < 1e-9)
            return {body.Owner(i - 1), body.Features(i - 1)};
    }
    // An empty record equals none of the expected ones, so a probe that misses the body fails its
    // comparison.
    return {};
}

// One regeneration and what it must give; `make` fills an empty part, and the feature under test
// is found by the name passed to Check.
struct Case {
    const char* name;
    std::function<void(PartBuilder&)> make;
    double volume;
    int owned; ///< faces the last feature owns
    std::size_t bodies = 1;
};

void Check(const Case& c, const wchar_t* feature) {
    SCOPED_TRACE(c.name);
    PartBuilder part;
    c.make(part);
    const BuildResult result = Regenerate(part.Features(), L"Default", L"");
    EXPECT_EQ(ErrorOf(result, feature), 0);
    // The tolerance is relative: for the 6e-6 cubic metre block it is 6e-15, far below the 6e-11
    // that a 2 mm chamfer along the block's height takes away.
    EXPECT_NEAR(Volume(result), c.volume, c.volume * 1e-9);
    EXPECT_EQ(OwnedFaces(result, feature), c.owned);
    EXPECT_EQ(result.bodies.size(), c.bodies);
}

TEST(AppliedKinds, BlockFeaturesGiveTheirClosedFormsAndOwnTheirNewFaces) {
    const EntityRef vertical = EdgeAt(0.01, 0.02, 0.015);
    const EntityRef top = FaceAt(0.005, 0.01, 0.03);
    const double t = std::tan(5 * M_PI / 180);
    // Each volume is the block's less what the feature removes. A round of radius r takes kCorner
    // * r * r of cross-section along a 30 mm edge. The shells' cavity is 8 × 18 mm, the sides less
    // two 1 mm walls; its height is 29 mm with the top open and 28 mm when closed.
    const Case cases[] = {
        {"fillet", [&](PartBuilder& p) { AddBlock(p), p.Fillet(L"F", {vertical}, 0.002); },
         kBlockVolume - kCorner * 0.002 * 0.002 * 0.03, 1},
        // A definition that holds no radius builds with the radius it answers: its kind's default.
        {"fillet at the default radius",
         [&](PartBuilder& p) {
             AddBlock(p), p.Add(Feature(L"Fillet", L"F", {}, {{L"Edges", {vertical}}}));
         },
         kBlockVolume - kCorner * 0.001 * 0.001 * 0.03, 1},
        // Type 2 rounds its items at the default radius whatever their own radii; type 3 the
        // edges where its faces meet.
        {"fillet of type 2",
         [&](PartBuilder& p) {
             // The item's own radius differs from the default on purpose: at 3 mm the edge would
             // lose 9/4 of the expected volume, so the check tells which radius was used.
             AddBlock(p);
             p.Add(Feature(L"Fillet", L"F",
                           {{L"Type", LONG{2}},
                            {L"DefaultRadius", 0.002},
                            {L"PerItemRadius", true},
                            {L"ItemRadius[0]", 0.003}},
                           {{L"Edges", {vertical}}}));
         },
         kBlockVolume - kCorner * 0.002 * 0.002 * 0.03, 1},
        {"fillet of type 3",
         [&](PartBuilder& p) {
             // The two faces are x = 0.01 and y = 0.02. They meet in the same vertical edge the
             // other cases name directly, so the expected loss is the same.
             AddBlock(p);
             p.Add(Feature(L"Fillet", L"F", {{L"Type", LONG{3}}, {L"DefaultRadius", 0.002}},
                           {{L"Faces", {FaceAt(0.01, 0.01, 0.015), FaceAt(0.005, 0.02, 0.015)}}}));
         },
         kBlockVolume - kCorner * 0.002 * 0.002 * 0.03, 1},
        {"chamfer", [&](PartBuilder& p) { AddBlock(p), p.Chamfer(L"F", {vertical}, 0.002); },
         kBlockVolume - 0.002 * 0.002 / 2 * 0.03, 1},
        {"vertex chamfer",
         [&](PartBuilder& p) {
             // The cut takes off a tetrahedron with three perpendicular legs of 1, 2 and 3 mm: 1 *
             // 2 * 3 / 6 = 1 cubic millimetre. The product is the same whichever edge takes which
             // distance.
             AddBlock(p);
             p.Add(Feature(L"Chamfer", L"F",
                           {{L"Type", LONG{3}},
                            {L"VertexDistance[0]", 0.001},
                            {L"VertexDistance[1]", 0.002},
                            {L"VertexDistance[2]", 0.003}},
                           {{L"Vertices", {VertexAt(0.01, 0.02, 0.03)}}}));
         },
         kBlockVolume - 0.001 * 0.002 * 0.003 / 6, 1},
        // Type 18: equal distances on both faces from Distance(0); type 19: the equal corner from
        // VertexDistance(0).
        {"equal-distance chamfer",
         [&](PartBuilder& p) {
             // Distance[1] is a decoy: used as the second leg it would make the removed triangle 2
             // * 4 / 2 = 4 square millimetres instead of 2.
             AddBlock(p);
             p.Add(Feature(L"Chamfer", L"F",
                           {{L"Type", LONG{18}}, {L"Distance[0]", 0.002}, {L"Distance[1]", 0.004}},
                           {{L"Edges", {vertical}}}));
         },
         kBlockVolume - 0.002 * 0.002 / 2 * 0.03, 1},
        {"equal vertex chamfer",
         [&](PartBuilder& p) {
             // The second distance is again a decoy, since the expected corner has three legs of 2
             // mm.
             AddBlock(p);
             p.Add(
                 Feature(L"Chamfer", L"F",
                         {{L"Type", LONG{19}}, {L"VertexDistance[0]", 0.002}, {L"VertexDistance[1]", 0.004}},
                         {{L"Vertices", {VertexAt(0.01, 0.02, 0.03)}}}));
         },
         kBlockVolume - 0.002 * 0.002 * 0.002 / 6, 1},
        // Five inner walls are the shell's; the rim is what is left of the block's top.
        {"shell", [&](PartBuilder& p) { AddBlock(p), p.Shell(L"F", {top}, 0.001); },
         kBlockVolume - 0.008 * 0.018 * 0.029, 5},
        {"closed shell", [&](PartBuilder& p) { AddBlock(p), p.Shell(L"F", {}, 0.001); },
         kBlockVolume - 0.008 * 0.018 * 0.028, 6},
        {"draft",
         [&](PartBuilder& p) {
             // The face x = 0.01 tilts inwards about its line on the front plane, z = 0. At height
             // z it has moved by z * t, so the block loses a wedge with a triangular section of
             // 0.03 * 0.03 * t / 2, 0.02 long. The tilted face is still an image of the block's
             // own, so the draft owns none.
             AddBlock(p);
             p.Add(Feature(
                 L"Draft", L"F", {{L"Type", LONG{0}}, {L"Angle", 5 * M_PI / 180}},
                 {{L"NeutralPlane", {PlaneRef(L"Front Plane")}}, {L"Faces", {FaceAt(0.01, 0.01, 0.015)}}}));
         },
         kBlockVolume - 0.02 * 0.03 * 0.03 / 2 * t, 0},
        {"mirror solid, merged",
         [&](PartBuilder& p) {
             AddBlock(p);
             // The plane lies on the block's side x = 0.01, so block and image share a whole face
             // and join into one 20 × 20 × 30 mm body. No Merge value is given, so the case also
             // holds merging as the default.
             p.RefPlane(L"Side", SketchPlane::Right(0.01));
             p.Add(Feature(L"MirrorSolid", L"F", {}, {{L"MirrorEntity", {PlaneRef(L"Side")}}}));
         },
         // The image's far end is the only face that is no image of a face the block had.
         2 * kBlockVolume, 1},
        {"mirror solid about a face, apart",
         [&](PartBuilder& p) {
             // The image touches the block along its top face, yet with Merge off the two must
             // stay separate bodies, and the six faces of the new one belong to the feature.
             AddBlock(p);
             p.Add(Feature(L"MirrorSolid", L"F", {{L"Merge", false}}, {{L"MirrorEntity", {top}}}));
         },
         2 * kBlockVolume, 6, 2},
    };
    for (const Case& c : cases)
        Check(c, L"F");
}

TEST(AppliedKinds, ChangedFacesKeepTheirOwnerAndListTheFeature) {
    PartBuilder part;
    AddBlock(part);
    part.Fillet(L"Round", {EdgeAt(0.01, 0.02, 0.015)}, 0.002);
    const BuildResult result = Regenerate(part.Features(), L"Default", L"");
    // Stops the test here when the count is wrong, since bodies[0] is read next.
    ASSERT_EQ(result.bodies.size(), 1u);
    const BuiltBody& body = result.bodies[0];
    // The comparison is sensitive to order: the feature that made the face comes first, then the
    // one that changed it. The round trims the two faces that met in its edge, while the face x =
    // 0 is out of its reach and keeps a list of one.
    const std::vector<std::wstring> both{L"Block", L"Round"};
    EXPECT_EQ(FaceRecordAt(body, 0.01, 0.01, 0.015), std::make_pair(std::wstring(L"Block"), both));
    EXPECT_EQ(FaceRecordAt(body, 0.005, 0.02, 0.015), std::make_pair(std::wstring(L"Block"), both));
    EXPECT_EQ(FaceRecordAt(body, 0.0, 0.01, 0.015),
              std::make_pair(std::wstring(L"Block"), std::vector<std::wstring>{L"Block"}));
    // The round's axis passes through (0.008, 0.018). The middle of its arc lies 0.002 * sqrt(0.5)
    // from the axis in x and in y, so it is r, about 0.586 mm, in from the old corner. The probe
    // has to be this exact, because FaceRecordAt accepts only 1e-9 m.
    const double r = 0.002 * (1 - std::sqrt(0.5));
    EXPECT_EQ(FaceRecordAt(body, 0.01 - r, 0.02 - r, 0.015),
              std::make_pair(std::wstring(L"Round"), std::vector<std::wstring>{L"Round"}));
}

TEST(AppliedKinds, PatternsCopyTheirSeedsAndOwnTheCopies) {
    const EntityRef alongX = PlaneRef(L"Right Plane");
    const std::vector<EntityRef> hole{FeatureRef(L"Hole")};
    // The count of owned faces leaves out the seed: each copied hole adds one cylindrical wall, so
    // three instances give two. The copies lie wholly on the plate and clear of each other, which
    // is why whole multiples of the hole's volume can be expected.
    const Case cases[] = {
        {"linear",
         [&](PartBuilder& p) { AddHoledPlate(p), p.LinearPattern(L"P", {L"Hole"}, alongX, 3, 0.02); },
         kPlateVolume - 3 * kHoleVolume, 2},
        {"linear, two directions, one skipped",
         [&](PartBuilder& p) {
             // Three columns by two rows make six instances. One is skipped, which leaves five
             // holes, four of them copies.
             AddHoledPlate(p);
             FeatureData& f = p.LinearPattern(L"P", {L"Hole"}, alongX, 3, 0.02);
             f.references[L"Direction[1]"] = {PlaneRef(L"Top Plane")};
             f.values[L"InstanceCount[1]"] = LONG{2};
             f.values[L"Spacing[1]"] = 0.025;
             f.values[L"SkippedInstances"] = std::vector<double>{4};
         },
         kPlateVolume - 5 * kHoleVolume, 4},
        {"linear from a seed face",
         [&](PartBuilder& p) {
             AddHoledPlate(p);
             FeatureData& f = p.LinearPattern(L"P", {}, alongX, 2, 0.02);
             // The seed feature list goes, so that the face is the only seed. Its point is on the
             // hole's wall: 5 mm, the radius, from the axis in x and half way through the plate.
             f.references.erase(L"SeedFeatures");
             f.references[L"SeedFaces"] = {FaceAt(0.015, 0.01, 0.005)};
         },
         kPlateVolume - 2 * kHoleVolume, 1},
        {"circular",
         [&](PartBuilder& p) {
             AddHoledPlate(p);
             // The axis stands at the middle of the plate, so half a turn takes the hole from (10,
             // 10) mm to (90, 40) mm.
             p.RefAxis(L"Centre", {0.05, 0.025, 0}, {0, 0, 1});
             p.CircularPattern(L"P", {L"Hole"}, AxisRef(L"Centre"), 2, M_PI);
         },
         kPlateVolume - 2 * kHoleVolume, 1},
        {"mirror",
         [&](PartBuilder& p) {
             AddHoledPlate(p);
             // Mirrored about x = 0.05, the hole lands at (90, 10) mm.
             p.RefPlane(L"Middle", SketchPlane::Right(0.05));
             p.Mirror(L"P", {L"Hole"}, PlaneRef(L"Middle"));
         },
         kPlateVolume - 2 * kHoleVolume, 1},
        {"curve-driven",
         [&](PartBuilder& p) {
             AddHoledPlate(p);
             FeatureData path;
             path.typeName = L"ProfileFeature";
             path.name = L"Path";
             // The arc starts at the seed's centre (10, 10) mm and turns about (10, 30) mm. The
             // copies fall at about (24.1, 15.9) and (30, 30) mm; neighbours are 15.3 mm apart,
             // more than the 10 mm diameter, so the holes do not overlap.
             path.sketch = Sketch(SketchPlane::Front(0.01)).Arc(0.01, 0.03, 0.01, 0.01, 0.03, 0.03).Data();
             p.Add(path);
             // A quarter circle of radius 20 mm from the seed's centre: equally spaced, the copies
             // sit 45° and 90° along it.
             p.Add(Feature(L"CurvePattern", L"P",
                           {{L"InstanceCount[0]", LONG{3}}, {L"EqualSpacing[0]", true}},
                           {{L"Path[0]", {SegmentRef(L"Path", 0)}}, {L"SeedFeatures", hole}}));
         },
         kPlateVolume - 3 * kHoleVolume, 2},
        {"table-driven",
         [&](PartBuilder& p) {
             AddHoledPlate(p);
             // The table lists the copies and not the seed: two points give three holes. With no
             // BasePoint the moves start from the seed's centre, (20, 0, 0) and (40, 30, 0) mm;
             // the points' z of 0.005 keeps them level.
             p.Add(Feature(L"TablePattern", L"P",
                           {{L"Coordinates", std::vector<double>{0.03, 0.01, 0.005, 0.05, 0.04, 0.005}}},
                           {{L"SeedFeatures", hole}}));
         },
         kPlateVolume - 3 * kHoleVolume, 2},
        {"sketch-driven",
         [&](PartBuilder& p) {
             AddHoledPlate(p);
             FeatureData points;
             points.typeName = L"ProfileFeature";
             points.name = L"Points";
             // Measured from the reference point below, these points move the hole by (20, 30, 0)
             // and (60, 30, 0) mm. Measured from the centroid, the copies would also rise by 5 mm.
             points.sketch = Sketch(SketchPlane::Front(0.01)).Point(0.03, 0.04).Point(0.07, 0.04).Data();
             p.Add(points);
             // The seed hole's centre is at mid-thickness; the sketch's points on the top face.
             p.Add(Feature(L"SketchPattern", L"P",
                           {{L"UseCentroid", false},
                            {L"ReferencePoint[0]", 0.01},
                            {L"ReferencePoint[1]", 0.01},
                            {L"ReferencePoint[2]", 0.01}},
                           {{L"Sketch", {FeatureRef(L"Points")}}, {L"SeedFeatures", hole}}));
         },
         kPlateVolume - 3 * kHoleVolume, 2},
        {"linear pattern of a boss",
         [&](PartBuilder& p) {
             p.Extrude(L"Plate", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.1, 0.05), 0.01);
             // The boss stands on the plate's top face. Each copy brings a side and an end face,
             // its foot being lost in the plate, so two copies own four faces.
             p.Extrude(L"Boss", Sketch(SketchPlane::Front(0.01)).Circle(0.01, 0.01, 0.005), 0.01);
             p.LinearPattern(L"P", {L"Boss"}, alongX, 3, 0.02);
         },
         kPlateVolume + 3 * kHoleVolume, 4},
        {"bodies",
         [&](PartBuilder& p) {
             AddHoledPlate(p);
             // The direction is the front plane's normal, across the plate's thickness. A 20 mm
             // step leaves 10 mm between plates 10 mm thick, so three bodies remain. Each copy has
             // the plate's six faces and the hole's wall, 2 * 7 = 14 owned.
             FeatureData& f = p.LinearPattern(L"P", {}, PlaneRef(L"Front Plane"), 3, 0.02);
             f.references.erase(L"SeedFeatures");
             f.references[L"SeedBodies"] = {BodyRef(0)};
         },
         3 * (kPlateVolume - kHoleVolume), 14, 3},
    };
    for (const Case& c : cases)
        Check(c, L"P");
}

TEST(AppliedKinds, ConfigurationValuesDriveThePattern) {
    PartBuilder part;
    AddHoledPlate(part);
    // An edge can give the direction as well as a plane: this one is the plate's bottom edge along
    // x. The configuration "Few" overrides the count alone, so its spacing and direction are those
    // of the default.
    part.LinearPattern(L"P", {L"Hole"}, EdgeAt(0.05, 0, 0), 3, 0.02).configurationValues[L"Few"] = {
        {L"InstanceCount[0]", LONG{2}}};
    EXPECT_NEAR(Volume(Regenerate(part.Features(), L"Default", L"")), kPlateVolume - 3 * kHoleVolume, 1e-15);
    EXPECT_NEAR(Volume(Regenerate(part.Features(), L"Few", L"")), kPlateVolume - 2 * kHoleVolume, 1e-15);
}

TEST(AppliedKinds, FeaturesThatCannotBuildAnswerAnErrorAndLeaveThePart) {
    // The limits come from the block's size: a 25 mm radius does not fit on a top face 20 mm deep,
    // and two 6 mm walls need more than the block's 10 mm width.
    const struct {
        const char* name;
        std::function<void(PartBuilder&)> make;
        LONG error;
    } cases[] = {
        {"fillet too large", [](PartBuilder& p) { p.Fillet(L"F", {EdgeAt(0.005, 0.02, 0.03)}, 0.025); },
         error::kFailed},
        {"fillet of an edge not on the part",
         [](PartBuilder& p) { p.Fillet(L"F", {EdgeAt(0.5, 0.5, 0.5)}, 0.001); }, error::kBadReference},
        {"shell thicker than the block",
         [](PartBuilder& p) { p.Shell(L"F", {FaceAt(0.005, 0.01, 0.03)}, 0.006); }, error::kFailed},
        {"pattern of a feature that is not there",
         [](PartBuilder& p) { p.LinearPattern(L"F", {L"Nothing"}, PlaneRef(L"Right Plane"), 2, 0.01); },
         error::kBadReference},
        {"pattern without a direction",
         [](PartBuilder& p) {
             // A direction that is absent is a bad value, whereas a reference that is given but
             // finds nothing, as in the case above, is a bad reference.
             p.LinearPattern(L"F", {L"Block"}, PlaneRef(L"Right Plane"), 2, 0.01)
                 .references.erase(L"Direction[0]");
         },
         error::kBadValue},
        {"chamfer of type 17",
         [](PartBuilder& p) {
             p.Add(
                 Feature(L"Chamfer", L"F", {{L"Type", LONG{17}}}, {{L"Edges", {EdgeAt(0.01, 0.02, 0.015)}}}));
         },
         error::kFailed},
        {"mirror about an edge",
         [](PartBuilder& p) {
             // The edge does exist on the block, so what is refused is its kind: a mirror needs a
             // plane or a flat face.
             p.Add(Feature(L"MirrorSolid", L"F", {}, {{L"MirrorEntity", {EdgeAt(0.005, 0, 0)}}}));
         },
         error::kBadReference},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PartBuilder part;
        AddBlock(part);
        c.make(part);
        const BuildResult result = Regenerate(part.Features(), L"Default", L"");
        EXPECT_EQ(ErrorOf(result, L"F"), c.error);
        // The failed feature must leave the block as it was, with its full volume and its six
        // faces, besides answering its error.
        EXPECT_NEAR(Volume(result), kBlockVolume, 1e-15);
        EXPECT_EQ(test::FaceCount(result), 6);
    }
}

} // namespace
} // namespace kv::host::builder
