#include "MIL/KV/MDL/tests/MdlTestBodies.h"

#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/MilComList.h"
#include "host/builder/Builder.h"
#include "host/builder/PartBuilder.h"
#include "host/geometry/GeometryFactory.h"

namespace mdl_test {

using namespace kv::host;
using namespace kv::host::builder;

namespace {

MDLBody RevolvedSketch(const Sketch& sketch) {
    PartBuilder part;
    part.Revolve(L"Revolve", sketch, 0, 0, 0, 1, 2 * 3.141592653589793);
    const BuildResult result = Regenerate(part.Features(), L"Default", L"");
    if (result.bodies.empty())
        return {};
    IBody2* body = CreateTemporaryBody(result.bodies.front().shape, nullptr, L"");
    MDLBody holder(body);
    if (body)
        body->Release();
    return holder;
}

} // namespace

MDLBody Revolved(const std::vector<Corner>& profile) {
    Sketch sketch(SketchPlane::Front());
    for (size_t i = 0; i < profile.size(); ++i) {
        const Corner& a = profile[i];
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
    IModeler* modeler = CreateModeler();
    const double data[9] = {0, 0, 0.03, 0, 0, 1, 0.01, 0.02, 0.03};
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

int KindOf(const MDLFace& face) {
    int kind = -1;
    face.GetSurface().value.GetType(&kind);
    return kind;
}

namespace {

bool Record(int request, void* data) {
    auto* self = static_cast<FailureTexts*>(mil_get_callback_data());
    if (request == MIL_REQUEST_FAILURE_TEXT)
        self->texts.push_back(static_cast<const char*>(data));
    return true;
}

} // namespace

FailureTexts::FailureTexts() {
    mil_set_callback(Record, this);
}

FailureTexts::~FailureTexts() {
    mil_set_callback(nullptr, nullptr);
}

bool IsReport(const std::string& report, const std::string& message, const std::string& source) {
    const std::string head = "MIL : " + message + "\n\t[ File <" + source + ">  Line <";
    const std::string tail = "> ]\n";
    if (report.size() <= head.size() + tail.size() || report.compare(0, head.size(), head) != 0 ||
        report.compare(report.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    const std::string line = report.substr(head.size(), report.size() - head.size() - tail.size());
    return line.find_first_not_of("0123456789") == std::string::npos;
}

} // namespace mdl_test
