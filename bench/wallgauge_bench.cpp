// Tessellates a body, builds the thickness library's mesh from it and analyses it as a thin-wall
// run at resolution 80, the way the Thickness Analysis tool does, and prints the triangles and
// the seconds of each stage: the housing example and a STEP model (default: splinecage.stp of
// the shared test models, or the file given as the argument). Not a test: run it by hand.
#include "bench/BenchSupport.h"
#include "framework/docs/CKvPartDoc.h"
#include "framework/docs/TessRecords.h"
#include "host/api/IBody.h"
#include "host/api/IFace.h"
#include "host/app/Examples.h"
#include "host/files/DocumentFile.h"
#include "host/model/Application.h"
#include "pageframework/dialogs/dnMultiProgress.h"
#include "platform/testing/TestText.h"
#include "tools/wallgauge/dntckParameters.h"
#include "tools/wallgauge/dntckResolution.h"
#include "tools/wallgauge/dntckRunController.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kv::bench::Clock;
using kv::bench::Seconds;

std::vector<IFace2*> Faces(IBody2* body) {
    std::vector<IFace2*> faces;
    IFace2* face = nullptr;
    body->IGetFirstFace(&face);
    while (face) {
        faces.push_back(face);
        IFace2* next = nullptr;
        if (FAILED(face->IGetNextFace(&next)))
            next = nullptr;
        face = next;
    }
    return faces;
}

bool Measure(kv::host::Application* host, const fs::path& path) {
    kv::ComPtr<IModelDoc2> doc;
    LONG errors = 0, warnings = 0;
    using kv::testing::Text;
    host->OpenDocument(Text(path.wstring()), 1, 1, Text(L""), &errors, &warnings, doc.GetAddressOf());
    if (!doc) {
        std::fprintf(stderr, "%s: does not open\n", path.string().c_str());
        return false;
    }
    CKvPartDoc part(doc.Get());
    DNFpArray<IBody2*> bodies;
    // A STEP file without solids opens as one body of its faces: that one is measured then.
    part.CollectPartObjects(bodies, -1, false);
    if (bodies.GetSize() == 0) {
        std::fprintf(stderr, "%s: no body\n", path.string().c_str());
        return false;
    }
    IBody2* body = *bodies.ElementAt(0);
    dntckParameters params;
    params.Analysis_Type = 0;
    params.TargetThickness = 0.003;
    params.Resolution = dntckResolutionLevel(kResolution80);
    const dntckResolutionEstimate estimate = dntckEstimateResolution(kResolution80, false);
    params.TessellationTolerance = estimate.tessellationTolerance;
    params.MidSurfaceTolerance = estimate.midSurfaceTolerance;
    double extents[3] = {};
    CKvPartDoc::GetBodyBoxExtents(body, extents);
    const double deviation =
        std::max({extents[0], extents[1], extents[2]}) * (100 - params.Resolution) / 1000;

    Clock::time_point start = Clock::now();
    dnBodyTriangles* tessellation = part.TessellateBody(body, deviation, params.TessellationTolerance);
    const double tessellate = Seconds(start);
    int triangles = 0;
    for (int i = 0; tessellation && i < tessellation->GetSize(); ++i)
        triangles += (*tessellation->ElementAt(i))->GetSize();

    std::vector<IFace2*> faces = Faces(body);
    dntckRunController controller(&params);
    start = Clock::now();
    const bool ran = controller.Run(tessellation, faces);
    const double buildAndRun = Seconds(start);
    start = Clock::now();
    controller.Analyse();
    const double analyse = Seconds(start);
    for (IFace2* face : faces)
        face->Release();
    for (int i = 0; i < bodies.GetSize(); ++i)
        (*bodies.ElementAt(i))->Release();
    double smallest = 0, largest = 0;
    controller.GetThicknessRange(smallest, largest);
    char range[96] = "no facet with a thickness";
    if (smallest <= largest)
        std::snprintf(range, sizeof range, "thickness %.4f to %.4f mm", smallest, largest);
    std::printf("%s: %d triangles; tessellation %.3f s, library body and first analysis %.3f s, analysis "
                "again %.3f s; %s, %s\n",
                path.filename().string().c_str(), triangles, tessellate, buildAndRun, analyse,
                ran ? "ran" : "failed", range);
    return ran;
}

} // namespace

int main(int argc, char** argv) {
    dnSetProgressDisplay(false);
    const char* tmp = std::getenv("TMPDIR");
    const fs::path housing = fs::path(tmp ? tmp : "/tmp") / "wallgauge-bench-housing.kvlprt";
    if (!kv::host::WriteDocumentFile(housing.wstring(), kv::host::HousingExample(), nullptr)) {
        std::fprintf(stderr, "the housing could not be written\n");
        return 1;
    }
    const fs::path model = argc > 1 ? fs::path(argv[1]) : fs::path(KV_STEP_TESTDATA) / "splinecage.stp";
    kv::ComPtr<kv::host::Application> host;
    host.Attach(new kv::host::Application);
    const bool ok = Measure(host.Get(), housing) && Measure(host.Get(), model);
    fs::remove(housing);
    return ok ? 0 : 1;
}
