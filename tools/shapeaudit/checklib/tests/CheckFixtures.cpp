/*
 * Builds the solids by regenerating a feature list and keeping its first body, the sheets and
 * curves by calling a modeler directly, and the STEP bodies from imported shapes. New raw body
 * pointers go through Hold, which settles who owns the reference. Lengths are in metres. Where a
 * step is checked and fails, the caller gets an empty holder or list, so a test has to look at the
 * result before using it.
 */
#include "tools/shapeaudit/checklib/tests/CheckFixtures.h"

#include "MIL/MilComList.h"
#include "host/builder/Builder.h"
#include "host/builder/PartBuilder.h"
#include "host/builder/SplineCopy.h"
#include "host/geometry/GeometryFactory.h"
#include "host/geometry/StepImport.h"
#include "platform/com/ComPtr.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>

namespace checklib_test {

using namespace kv::host;
using namespace kv::host::builder;

namespace {

/// The holder of `body`, which takes over the caller's reference.
MDLBody Hold(IBody2* body) {
    // Attach adds no reference, and the smart pointer releases the caller's one on return, so the
    // MDLBody has to hold a reference of its own by then.
    kv::ComPtr<IBody2> taken;
    taken.Attach(body);
    return MDLBody(taken.Get());
}

MDLBody FirstBody(const PartBuilder& part) {
    const BuildResult result = Regenerate(part.Features(), L"Default", L"");
    // No body after regeneration gives an empty holder, which the tests catch by asserting on
    // Get().
    if (result.bodies.empty())
        return {};
    return Hold(CreateTemporaryBody(result.bodies.front().shape, nullptr, L""));
}

/// Two int32 values in one double's bits, low half first (the host's packed record headers).
double Pack(int low, int high) {
    const std::int32_t halves[2] = {low, high};
    double packed = 0;
    // Copies the bits without converting them: the result is only a carrier for the two integers
    // and means nothing as a number.
    std::memcpy(&packed, halves, sizeof packed);
    return packed;
}

} // namespace

MDLBody ChamferedBlock() {
    PartBuilder part;
    Sketch base(SketchPlane::Front());
    base.Rectangle(0, 0, 0.02, 0.01);
    part.Extrude(L"Block", base, 0.005);
    // The point is the middle of the 20 mm edge where the y = 0 side meets the top. The cut leaves
    // a face 20 mm long and 0.05 x sqrt(2) = 0.0707 mm wide, with a short edge at either end.
    part.Chamfer(L"Chamfer", {EdgeAt(0.01, 0, 0.005)}, 0.00005);
    return FirstBody(part);
}

MDLBody KnifePrism() {
    PartBuilder part;
    Sketch section(SketchPlane::Front());
    // Half the tip angle is 1.5 degrees, so half = 0.02 x tan(1.5 degrees), about 0.000524. The
    // sides through (0, 0) then enclose 3 degrees, and the other two corners have 88.5 degrees
    // each.
    const double length = 0.02, half = length * std::tan(1.5 * 3.141592653589793 / 180);
    section.Polygon({{0, 0}, {length, -half}, {length, half}});
    part.Extrude(L"Prism", section, 0.01);
    return FirstBody(part);
}

MDLBody BossPlate(int bosses) {
    constexpr int kRow = 10;
    constexpr double kPitch = 0.01, kThickness = 0.01, kRadius = 0.003, kHeight = 0.004, kHole = 0.001;
    // Rounds up to whole rows: 25 bosses give (25 + 9) / 10 = 3 rows and a plate of 0.11 x 0.04.
    const int rows = (bosses + kRow - 1) / kRow;
    PartBuilder part;
    Sketch plate(SketchPlane::Front());
    plate.Rectangle(0, 0, kPitch * (kRow + 1), kPitch * (rows + 1));
    part.Extrude(L"Plate", plate, kThickness);
    Sketch tops(SketchPlane::Front(kThickness)), holes(SketchPlane::Front());
    for (int i = 0; i < bosses; ++i) {
        // The + 1 keeps a full pitch between the plate's border and the first centres. Boss 12
        // sits in column 3 of row 2, at (0.03, 0.02).
        const double u = kPitch * (i % kRow + 1), v = kPitch * (i / kRow + 1);
        tops.Circle(u, v, kRadius);
        holes.Circle(u, v, kHole);
    }
    part.Extrude(L"Bosses", tops, kHeight);
    // Cut after the bosses are extruded, so that the holes, sketched on the plate's bottom plane,
    // pass through plate and boss alike.
    part.CutThroughAll(L"Holes", holes);
    return FirstBody(part);
}

MDLBody SplitHoleBlock(bool spline) {
    PartBuilder part;
    Sketch base(SketchPlane::Front());
    base.Rectangle(0, 0, 0.02, 0.02);
    part.Extrude(L"Block", base, 0.01);
    Sketch hole(SketchPlane::Front());
    hole.Circle(0.01, 0.01, 0.004);
    part.CutThroughAll(L"Hole", hole);
    MDLBody block = FirstBody(part);
    if (!block.Get())
        return block;
    // The hole's wall split along the line opposite its seam (the circle starts on its +x side):
    // two half cylinders whose common edges are the former seam and the split line.
    const double header[2] = {Pack(3, 2), Pack(2, 0)};
    // A straight line of order 2 needs 2 points + 2 = 4 knots. It runs up the wall at x = 0.01 -
    // 0.004 = 0.006 over the block's full height of 0.01.
    const double knots[4] = {0, 0, 1, 1};
    const double controls[6] = {0.006, 0.01, 0, 0.006, 0.01, 0.01};
    kv::ComPtr<IModeler> modeler;
    modeler.Attach(CreateModeler());
    ICurve* line = nullptr;
    modeler->CreateBsplineCurve(header, knots, controls, &line);
    kv::ComPtr<ICurve> held;
    // Takes over the reference that came with the raw pointer, so the curve is released on every
    // way out of the function.
    held.Attach(line);
    IBody2* body = block.Get();
    kv::ComPtr<IFace2> face;
    body->IGetFirstFace(&face);
    while (face) {
        kv::ComPtr<ISurface> surface;
        face->IGetSurface(&surface);
        VARIANT_BOOL cylinder = VARIANT_FALSE;
        if (surface)
            surface->IsCylinder(&cylinder);
        // The hole's wall is the block's only cylindrical face. The split changes the body in
        // place, which is why the same holder is returned afterwards, and the walk ends here
        // because the face it stood on has been divided.
        if (cylinder) {
            LONG edges = 0, faces = 0;
            face->SplitAlongCurveCount(line, &edges, &faces);
            if (faces != 2)
                return {};
            break;
        }
        kv::ComPtr<IFace2> next;
        face->IGetNextFace(&next);
        face = next;
    }
    // The copy is made after the split, so it carries the edges between the two halves as well.
    return spline ? SplineCopy(block) : block;
}

MDLBody SplineCopy(const MDLBody& body) {
    return body.Get() ? Hold(CreateSplineCopy(body.Get())) : MDLBody();
}

MDLCurve Bspline(int order, const std::vector<double>& knots,
                 const std::vector<std::array<double, 2>>& points) {
    // The packed integers give three coordinates per point, the order (degree + 1) and the number
    // of points. The knots must number points plus order, which is not checked here.
    const double header[2] = {Pack(3, order), Pack(int(points.size()), 0)};
    std::vector<double> controls;
    for (const auto& p : points)
        controls.insert(controls.end(), {p[0], p[1], 0.0});
    kv::ComPtr<IModeler> modeler;
    modeler.Attach(CreateModeler());
    kv::ComPtr<ICurve> curve;
    modeler->CreateBsplineCurve(header, knots.data(), controls.data(), curve.GetAddressOf());
    return MDLCurve(curve.Get());
}

MDLBody SplineSheet(bool kinked) {
    const double rise = kinked ? 0.007 : 0.01;
    // The inner knot has multiplicity 3, equal to the degree, so the curve passes through the
    // fourth point (0.01, 0.01). With rise 0.007 the polygon climbs at 45 degrees and then falls
    // at 45 degrees there, a turn of 90; with 0.01 both legs are horizontal.
    const MDLCurve spline = Bspline(
        4, {0, 0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1, 1},
        {{0, 0}, {0.003, 0.003}, {0.007, rise}, {0.01, 0.01}, {0.013, rise}, {0.017, 0.003}, {0.02, 0}});
    const MDLCurve closing = Bspline(2, {0, 0, 1, 1}, {{0.02, 0}, {0, 0}});
    kv::ComPtr<IModeler> modeler;
    modeler.Attach(CreateModeler());
    const double origin[3] = {0, 0, 0}, normal[3] = {0, 0, 1};
    kv::ComPtr<ISurface> plane;
    modeler->CreatePlaneSurface(origin, normal, plane.GetAddressOf());
    if (!plane)
        return {};
    // The closing line starts where the spline ends, at (0.02, 0), and returns to its start, so
    // the two curves form one closed loop.
    ICurve* curves[2] = {spline.Get(), closing.Get()};
    IBody2* sheet = nullptr;
    plane->CreateTrimmedSheet(2, curves, 1, &sheet);
    return Hold(sheet);
}

MDLBody RectangleSheet(double width, double height) {
    kv::ComPtr<IModeler> modeler;
    modeler.Attach(CreateModeler());
    const double centre[3] = {0, 0, 0}, normal[3] = {0, 0, 1};
    IBody2* sheet = nullptr;
    modeler->CreatePlanarSheet(centre, normal, width, height, kPlanarSheetRectangle, &sheet);
    return Hold(sheet);
}

std::string StepFolder() {
    const std::string folder = KV_STEP_TESTDATA;
    return std::filesystem::is_directory(folder) ? folder : std::string();
}

std::vector<MDLBody> StepBodies(const std::string& path) {
    std::vector<GeometryShapePtr> shapes;
    std::string error;
    std::vector<MDLBody> bodies;
    if (!ImportStepSolids(path, &shapes, &error))
        return bodies;
    for (const GeometryShapePtr& shape : shapes)
        bodies.push_back(Hold(CreateTemporaryBody(shape, nullptr, L"")));
    return bodies;
}

std::vector<std::wstring> CacheAttributeNames(const MDLBody& body) {
    std::vector<std::wstring> names;
    // A search limited to position 0 tests for a prefix. Names are not made unique, so one stored
    // on several entities can appear several times.
    for (const EntityAttributeText& stored : BodyAttributeTexts(body.Get()))
        if (stored.name.rfind(L"DRT_", 0) == 0)
            names.push_back(stored.name);
    return names;
}

int TestRunDocument::GetBodyFaceCount(IBody2* body) {
    mil_com_list faces;
    return MDLBody(body).GetAllFaces(&faces).value;
}

int TestRunDocument::GetBodyEdgeCount(IBody2* body) {
    mil_com_list edges;
    return MDLBody(body).GetAllEdges(&edges).value;
}

int TestRunDocument::GetBodyVertexCount(IBody2* body) {
    mil_com_list vertices;
    return MDLBody(body).GetAllVertices(&vertices).value;
}

CString TestRunDocument::LoadString(UINT id) {
    // Looks up without inserting, so asking for an unknown id leaves the test's map as it was.
    const auto found = strings.find(id);
    return found == strings.end() ? CString() : found->second;
}

} // namespace checklib_test
