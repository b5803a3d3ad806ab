// Types every face and edge of two STEP models and of their spline copies, through the modeler
// interface layer's face and edge type queries (the fit-based typing for the first model's copy,
// the grid typing for both), and prints the counts and the rate of the face typing, then checks the
// symmetry of the shipped example part through the body split. Not a test: run it by hand, with the
// STEP folder as its argument (default: the shared test models beside the source tree).
#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/MDL/MilBodyEntries.h"
#include "MIL/KV/MDL/MilEdgeEntries.h"
#include "MIL/KV/MDL/MilFaceQueries.h"
#include "MIL/KV/MDL/MilFaceTyping.h"
#include "MIL/KV/modeler.h"
#include "MIL/MilComList.h"
#include "bench/BenchUsage.h"
#include "host/builder/SplineCopy.h"
#include "host/files/DocumentFile.h"
#include "host/geometry/GeometryFactory.h"
#include "host/geometry/StepImport.h"
#include "host/model/DocumentData.h"
#include "platform/base/Utf.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

struct Counts {
    int faces = 0, planes = 0, cones = 0, other = 0;
    int lines = 0, circles = 0;
    double seconds = 0.0;
};

MDLBody Hold(IBody2* raw) {
    MDLBody body(raw);
    if (raw)
        raw->Release();
    return body;
}

MDLBody LoadStep(const std::string& path) {
    kv::host::GeometryShapePtr shape;
    std::string error;
    if (!kv::host::ImportStep(path, &shape, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return {};
    }
    return Hold(kv::host::CreateTemporaryBody(shape, nullptr, L""));
}

using FaceTyping = mil_bool_result (*)(const MDLFace&, int*, bool*);

Counts Type(const MDLBody& body, FaceTyping typing = mil_face_query_surface_type) {
    Counts c;
    const Clock::time_point start = Clock::now();
    for (MDLFace face = body.GetFirstFace().value; face != nullptr; face = face.GetNext().value) {
        int type = MIL_SURFACE_UNDETERMINED;
        bool recognised = false;
        typing(face, &type, &recognised);
        ++c.faces;
        if (type == MIL_SURFACE_PLANE)
            ++c.planes;
        else if (type == MIL_SURFACE_CONE)
            ++c.cones;
        else
            ++c.other;
    }
    c.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    mil_com_list edges;
    body.GetAllEdges(&edges);
    for (int i = 0; i < edges.GetCount(); ++i) {
        const int kind = mil_get_edge_curve_type(MDLEdge(static_cast<IEdge*>(edges.GetAt(i))));
        c.lines += kind == MIL_CURVE_LINE;
        c.circles += kind == MIL_CURVE_CIRCLE;
    }
    return c;
}

void Print(const char* file, const char* form, const Counts& c) {
    std::printf(
        "%s %s: %d faces, %d planes, %d cylinders or cones, %d other; %d lines, %d circles; %.0f faces/s\n",
        file, form, c.faces, c.planes, c.cones, c.other, c.lines, c.circles,
        c.seconds > 0.0 ? c.faces / c.seconds : 0.0);
}

/// The symmetry check of the example part about its Right Plane (x = 0) and about x = 0.03, with
/// the process-wide modeler the body split needs.
bool Symmetry(const std::string& path) {
    kv::host::DocumentData data;
    kv::host::FileError error;
    if (!kv::host::ReadDocumentFile(kv::FromUtf8(path), kv::host::DocumentKind::Part, &data, &error) ||
        data.bodies.empty()) {
        std::fprintf(stderr, "%s: cannot read\n", path.c_str());
        return false;
    }
    IModeler* host = kv::host::CreateModeler();
    const MIL_MODELER modeler(host);
    host->Release();
    const MDLBody body = Hold(kv::host::CreateTemporaryBody(data.bodies[0].shape, nullptr, L""));
    const Clock::time_point start = Clock::now();
    const bool right = mil_body_symmetric(body, {1, 0, 0}, {0, 0, 0});
    const bool off = mil_body_symmetric(body, {1, 0, 0}, {0.03, 0, 0});
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::printf("symmetric.kvlprt: symmetric about the Right Plane: %s; about x = 0.03: %s; %.0f ms\n",
                right ? "yes" : "no", off ? "yes" : "no", ms);
    MIL_MODELER::ReleaseProcessModeler();
    return true;
}

} // namespace

constexpr const char* kUsage =
    "usage: mil_bench [STEP-FOLDER]\n"
    "  Types the faces and edges of the shared STEP models (default: ../shared/testdata/step beside the\n"
    "  source tree) and of their spline copies through the modeler interface layer, then checks the\n"
    "  example part's symmetry. Prints the counts and the rate of the face typing.\n";

int main(int argc, char** argv) {
    if (kv::bench::AnswersHelp(argc, argv, kUsage))
        return 0;
    const std::string folder = argc > 1 ? argv[1] : KV_STEP_TESTDATA;
    int failures = 0;
    for (const char* file : {"face_recognition_sample_part.stp", "splinecage.stp"}) {
        const MDLBody body = LoadStep(folder + "/" + file);
        if (body == nullptr) {
            ++failures;
            continue;
        }
        Print(file, "original", Type(body));
        // Each typing on a copy of its own: the typings cache their verdicts on the faces.
        const MDLBody spline = Hold(kv::host::builder::CreateSplineCopy(body.Get()));
        const MDLBody grid = Hold(kv::host::builder::CreateSplineCopy(body.Get()));
        if (spline == nullptr || grid == nullptr) {
            std::fprintf(stderr, "%s: no spline copy\n", file);
            ++failures;
            continue;
        }
        if (std::string(file) == "face_recognition_sample_part.stp")
            Print(file, "spline", Type(spline));
        Print(file, "spline grid", Type(grid, mil_face_query_recognised_type));
    }
    if (!Symmetry(KV_EXAMPLES_DIR "/symmetric.kvlprt"))
        ++failures;
    return failures ? 1 : 0;
}
