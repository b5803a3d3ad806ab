/*
 * Builds the solids that the wrapper tests measure and offers small queries over them. Sketched
 * shapes pass through a PartBuilder, whose features FirstBody regenerates into one temporary body,
 * while blocks come straight from a modeler. On both paths a holder takes its own reference to the
 * raw body and the creating reference is then released, so the returned holder alone decides the
 * body's lifetime. The face queries go through Faces, so their results follow the body's own face
 * order.
 */
#include "MIL/KV/MDL/tests/MdlTestBodies.h"

#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/MilComList.h"
#include "host/builder/Builder.h"
#include "host/builder/PartBuilder.h"
#include "host/geometry/GeometryFactory.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace mdl_test {

using namespace kv::host;
using namespace kv::host::builder;

namespace {

// Gives a null holder when regeneration yields no body. Further bodies are dropped, so a part must
// join into one solid for its test to see all of it.
MDLBody FirstBody(const PartBuilder& part) {
    const BuildResult result = Regenerate(part.Features(), L"Default", L"");
    if (result.bodies.empty())
        return {};
    IBody2* body = CreateTemporaryBody(result.bodies.front().shape, nullptr, L"");
    MDLBody holder(body);
    // The holder already counts its own reference; without this release the body would never be
    // freed.
    if (body)
        body->Release();
    return holder;
}

MDLBody RevolvedSketch(const Sketch& sketch) {
    PartBuilder part;
    // The axis 0, 0, 0, 1 is the sketch's y axis and the angle is a full turn, so a profile must
    // stay on one side of x 0.
    part.Revolve(L"Revolve", sketch, 0, 0, 0, 1, 2 * 3.141592653589793);
    return FirstBody(part);
}

} // namespace

MDLBody Extruded(const Sketch& sketch, double depth) {
    PartBuilder part;
    part.Extrude(L"Extrude", sketch, depth);
    return FirstBody(part);
}

MDLBody Cylinder(double radius) {
    Sketch sketch(SketchPlane::Front());
    sketch.Circle(0, 0, radius);
    return Extruded(sketch, 0.02);
}

MDLBody SplitCylinder() {
    Sketch sketch(SketchPlane::Front());
    // Both arcs run counter-clockwise and share their end points exactly: over the top from x 0.01
    // to -0.01, then underneath back to 0.01. That closes the profile and leaves two wall faces.
    sketch.Arc(0, 0, 0.01, 0, -0.01, 0).Arc(0, 0, -0.01, 0, 0.01, 0);
    return Extruded(sketch, 0.02);
}

MDLBody DrilledCylinder() {
    PartBuilder part;
    Sketch base(SketchPlane::Front());
    base.Circle(0, 0, 0.01);
    part.Extrude(L"Extrude", base, 0.02);
    Sketch hole(SketchPlane::Right());
    // On the right plane u is -z, so u -0.01 puts the hole at z 0.01, half way up the cylinder.
    hole.Circle(-0.01, 0, 0.002);
    part.CutThroughAll(L"Cut", hole);
    return FirstBody(part);
}

MDLBody Pyramid() {
    PartBuilder part;
    Sketch base(SketchPlane::Front());
    base.Rectangle(-0.01, -0.01, 0.01, 0.01);
    part.Extrude(L"Extrude", base, 0.02);
    // Each wedge runs a little past the apex so that the cuts overlap there instead of meeting.
    const std::vector<std::array<double, 2>> left = {
        {-0.011, -0.001}, {0.0005, 0.0105}, {0.0005, 0.03}, {-0.011, 0.03}};
    // Mirrors left. Its slanted side satisfies x + z = 0.01 and so passes through the base edge
    // (0.01, 0) and the apex (0, 0.01); left's side does the same from (-0.01, 0).
    const std::vector<std::array<double, 2>> right = {
        {0.011, -0.001}, {-0.0005, 0.0105}, {-0.0005, 0.03}, {0.011, 0.03}};
    int n = 0;
    for (const auto* wedge : {&left, &right}) {
        // On the top plane u is x and v is -z; on the right plane u is -z and v is y.
        // The planes lie outside the block so that a cut along their normal crosses all of it.
        Sketch across_x(SketchPlane::Top(-0.05)), across_y(SketchPlane::Right(-0.05));
        std::vector<std::array<double, 2>> in_xz, in_yz;
        for (const auto& c : *wedge) {
            // A corner is (across, z). For example (-0.011, -0.001) becomes (-0.011, 0.001) on the
            // top plane and (0.001, -0.011) on the right plane.
            in_xz.push_back({c[0], -c[1]});
            in_yz.push_back({-c[1], c[0]});
        }
        across_x.Polygon(in_xz);
        across_y.Polygon(in_yz);
        part.CutThroughAll(L"Cut" + std::to_wstring(++n), across_x);
        part.CutThroughAll(L"Cut" + std::to_wstring(++n), across_y);
    }
    return FirstBody(part);
}

MDLBody PlateWithHole() {
    Sketch sketch(SketchPlane::Front());
    sketch.Rectangle(-0.02, -0.02, 0.02, 0.02).Circle(0, 0, 0.005);
    return Extruded(sketch, 0.005);
}

MDLBody PlateWithBoss() {
    PartBuilder part;
    Sketch plate(SketchPlane::Front());
    plate.Rectangle(-0.02, -0.02, 0.02, 0.02);
    part.Extrude(L"Plate", plate, 0.005);
    // The boss starts on the plate's top plane, so the two extrusions touch and can join into the
    // single body that FirstBody returns.
    Sketch boss(SketchPlane::Front(0.005));
    boss.Circle(0, 0, 0.005);
    part.Extrude(L"Boss", boss, 0.005);
    return FirstBody(part);
}

MDLBody Step() {
    Sketch sketch(SketchPlane::Front());
    sketch.Polygon({{0, 0}, {0.02, 0}, {0.02, 0.01}, {0.01, 0.01}, {0.01, 0.02}, {0, 0.02}});
    return Extruded(sketch, 0.01);
}

MDLBody FilletedBlock() {
    PartBuilder part;
    Sketch base(SketchPlane::Front());
    base.Rectangle(-0.01, -0.01, 0.01, 0.01);
    part.Extrude(L"Extrude", base, 0.01);
    part.Fillet(L"Fillet", {EdgeAt(0.01, 0, 0.01)}, 0.003);
    return FirstBody(part);
}

MDLBody Knife() {
    Sketch sketch(SketchPlane::Front());
    // From the cusp at the origin along the x axis, up, back to the circle, down the circle.
    const double r = 0.01, y = 0.005;
    // Solves x² + (y - r)² = r² for the right half of the circle: with r 0.01 and y 0.005, x is
    // about 0.00866.
    const double x_on_circle = std::sqrt(r * r - (y - r) * (y - r));
    // The last segment runs from -30 to -90 degrees about (0, r), which is clockwise, hence its
    // trailing true.
    sketch.Line(0, 0, 0.02, 0)
        .Line(0.02, 0, 0.02, y)
        .Line(0.02, y, x_on_circle, y)
        .Arc(0, r, x_on_circle, y, 0, 0, true);
    return Extruded(sketch, 0.01);
}

MDLBody Cone() {
    return Revolved({{0, 0}, {0.01, 0}, {0, 0.02}});
}

MDLBody Revolved(const std::vector<Corner>& profile) {
    Sketch sketch(SketchPlane::Front());
    for (size_t i = 0; i < profile.size(); ++i) {
        const Corner& a = profile[i];
        // The modulo joins the last corner to the first, so callers don't repeat the starting
        // corner. Whether a segment is an arc depends on the corner it leaves.
        const Corner& b = profile[(i + 1) % profile.size()];
        if (a.arc)
            sketch.Arc(a.cx, a.cy, a.x, a.y, b.x, b.y);
        else
            sketch.Line(a.x, a.y, b.x, b.y);
    }
    return RevolvedSketch(sketch);
}

MDLBody Torus() {
    Sketch sketch(SketchPlane::Front());
    sketch.Circle(0.02, 0.01, 0.005);
    return RevolvedSketch(sketch);
}

MDLBody CylinderBulgeSphere() {
    // The third corner's arc swings out to x 0.015 between y 0.02 and 0.03; the fourth's is a
    // quarter circle up to the pole at y 0.04. The closing segment lies on the axis.
    return Revolved(
        {{0, 0}, {0.01, 0}, {0.01, 0.02, true, 0.01, 0.025}, {0.01, 0.03, true, 0, 0.03}, {0, 0.04}});
}

MDLBody GroovedShaft() {
    return Revolved({{0, 0},
                     {0.01, 0},
                     {0.01, 0.01},
                     {0.008, 0.01},
                     {0.008, 0.015},
                     {0.01, 0.015},
                     {0.01, 0.025},
                     {0.008, 0.025},
                     {0.008, 0.03},
                     {0.01, 0.03},
                     {0.01, 0.04},
                     {0, 0.04}});
}

MDLBody Ring() {
    return Revolved({{0.01, 0}, {0.02, 0}, {0.02, 0.01}, {0.01, 0.01}});
}

MDLBody Frustum() {
    return Revolved({{0, 0}, {0.01, 0}, {0.005, 0.01}, {0, 0.01}});
}

MDLBody Block() {
    return BlockAt(0, 0, 0.03, 0.01, 0.02, 0.03);
}

MDLEntity EntityOf(IUnknown* object) {
    MDLEntity holder;
    IEntity* entity = nullptr;
    // QueryInterface returns an added reference, which is released once the holder has its own.
    if (object && object->QueryInterface(IID_IEntity, reinterpret_cast<void**>(&entity)) == S_OK) {
        holder = entity;
        entity->Release();
    }
    return holder;
}

MDLBody BlockAt(double x, double y, double top, double a, double b, double c) {
    IModeler* modeler = CreateModeler();
    // Centre x and y, top z, the axis direction, then the three extents. With top 0.01 and c 0.01
    // the block spans z 0 to 0.01.
    const double data[9] = {x, y, top, 0, 0, 1, a, b, c};
    IBody2* body = nullptr;
    modeler->CreateBlockBody(data, &body);
    modeler->Release();
    MDLBody holder(body);
    if (body)
        body->Release();
    return holder;
}

std::vector<MDLFace> Faces(const MDLBody& body) {
    std::vector<MDLFace> faces;
    for (MDLFace face = body.GetFirstFace().value; face != nullptr; face = face.GetNext().value)
        faces.push_back(face);
    return faces;
}

std::vector<MDLFace> FacesOfKind(const MDLBody& body, int kind) {
    std::vector<MDLFace> faces;
    for (const MDLFace& face : Faces(body))
        if (KindOf(face) == kind)
            faces.push_back(face);
    return faces;
}

// A point on a shared edge belongs to several faces, and the first in body order wins; pass an
// interior point to pick a definite face.
MDLFace FaceAt(const MDLBody& body, double x, double y, double z) {
    const mil_vector p{x, y, z};
    for (const MDLFace& face : Faces(body)) {
        const mil_vector closest = face.GetClosestPointOn(p).value;
        if (mil_vector_distance(&closest, &p) < 1e-9)
            return face;
    }
    return {};
}

int KindOf(const MDLFace& face) {
    // Stays -1 if GetType writes nothing.
    int kind = -1;
    face.GetSurface().value.GetType(&kind);
    return kind;
}

MDLFace FirstOfKind(const MDLBody& body, int kind) {
    for (const MDLFace& face : Faces(body))
        if (KindOf(face) == kind)
            return face;
    return {};
}

namespace {

bool Record(int request, void* data) {
    auto* self = static_cast<FailureTexts*>(mil_get_callback_data());
    // Only this request is known to carry a C string in data, so the cast must stay behind the
    // check.
    if (request == MIL_REQUEST_FAILURE_TEXT)
        self->texts.push_back(static_cast<const char*>(data));
    return true;
}

} // namespace

FailureTexts::FailureTexts() {
    // The layer keeps this object's address, so a recorder must not be copied or moved while
    // installed.
    mil_set_callback(Record, this);
}

FailureTexts::~FailureTexts() {
    // Clears the callback rather than restoring an earlier one, so recorders must not be nested.
    mil_set_callback(nullptr, nullptr);
}

void ExpectVector(const mil_vector& v, const mil_vector& expected, double tol) {
    EXPECT_NEAR(v.x, expected.x, tol);
    EXPECT_NEAR(v.y, expected.y, tol);
    EXPECT_NEAR(v.z, expected.z, tol);
}

bool IsReport(const std::string& report, const std::string& message, const std::string& source) {
    const std::string head = "MIL : " + message + "\n\t[ File <" + source + ">  Line <";
    const std::string tail = "> ]\n";
    // The strict size test demands at least one character between head and tail. It keeps the two
    // from overlapping and stops an empty line number from passing the digit check below.
    if (report.size() <= head.size() + tail.size() || report.compare(0, head.size(), head) != 0 ||
        report.compare(report.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    const std::string line = report.substr(head.size(), report.size() - head.size() - tail.size());
    return line.find_first_not_of("0123456789") == std::string::npos;
}

} // namespace mdl_test
