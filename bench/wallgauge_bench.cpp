// Tessellates a body, builds the thickness library's mesh from it and analyses it as a thin-wall
// run at resolution 80, the way the Thickness Analysis tool does, and prints the triangles and
// the seconds of each stage: the housing example and a STEP model (default: splinecage.stp of
// the shared test models, or the file given as the argument). Then the whole scripted thin run
// (page, body box, tessellation, library) on the spline copy of the sample part, beside its
// tessellation and library stages. With --tubes, a bundle of 81 long thin tubes instead: its scripted
// run's time and peak memory against its stages and the tessellation's records, and what each level
// measures on it. Not a test: run it by hand.
#include "adminlink/dnkvAdminInterface.h"
#include "bench/BenchSupport.h"
#include "bench/BenchUsage.h"
#include "framework/docs/CKvPartDoc.h"
#include "framework/docs/TessRecords.h"
#include "host/api/IBody.h"
#include "host/api/IFace.h"
#include "host/api/IFeature.h"
#include "host/api/IPartDoc.h"
#include "host/api/ISurface.h"
#include "host/app/Examples.h"
#include "host/builder/SplineCopy.h"
#include "host/files/DocumentFile.h"
#include "host/model/Application.h"
#include "pageframework/dialogs/dnMultiProgress.h"
#include "platform/base/Utf.h"
#include "platform/testing/TestText.h"
#include "platform/win32/Module.h"
#include "thickness/model/dntklLibBody.h"
#include "thickness/model/dntklLibFace.h"
#include "thickness/model/dntklLibFacet.h"
#include "tools/wallgauge/dntckEntry.h"
#include "tools/wallgauge/dntckParameters.h"
#include "tools/wallgauge/dntckResolution.h"
#include "tools/wallgauge/dntckRunController.h"
#include "tools/wallgauge/dntckkvInterface.h"
#include "tools/wallgauge/tests/TubeBundle.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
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

struct Stages {
    double tessellate = 0, library = 0;
    int triangles = 0;
    bool ran = false;
    /// The bytes of the tessellation's own records, as the host hands them over.
    double recordBytes = 0;
    /// Of the run: mm, m², and the smallest share of a cylinder face's area found critical.
    double minimum = 0, analysed = 0, critical = 0, unmeasured = 0, worstCylinderShare = 1;
};

/// A thin run's parameters at resolution `choice` for `body`, and its tessellation's deviation.
dntckParameters ThinRun(IBody2* body, int choice, double target, double* deviation) {
    dntckParameters params;
    params.Analysis_Type = 0;
    params.TargetThickness = target;
    params.Resolution = dntckResolutionLevel(choice);
    const dntckResolutionEstimate estimate = dntckEstimateResolution(choice, false);
    params.TessellationTolerance = estimate.tessellationTolerance;
    params.MidSurfaceTolerance = estimate.midSurfaceTolerance;
    double extents[3] = {};
    CKvPartDoc::GetBodyBoxExtents(body, extents);
    *deviation = std::max({extents[0], extents[1], extents[2]}) * (100 - params.Resolution) / 1000;
    return params;
}

dntckParameters ThinRunAt80(IBody2* body, double* deviation) {
    return ThinRun(body, kResolution80, 0.003, deviation);
}

/// Whether each face of `body` is a cylinder, in body order.
std::vector<bool> Cylinders(const std::vector<IFace2*>& faces) {
    std::vector<bool> cylinders;
    for (IFace2* face : faces) {
        kv::ComPtr<ISurface> surface;
        VARIANT_BOOL cylinder = 0;
        if (SUCCEEDED(face->IGetSurface(&surface)) && surface)
            surface->IsCylinder(&cylinder);
        cylinders.push_back(cylinder != 0);
    }
    return cylinders;
}

/// The tessellation and the library's first analysis of `body` as a thin run with `params`.
Stages MeasureStages(CKvPartDoc& part, IBody2* body, dntckParameters params, double deviation) {
    Stages stages;
    Clock::time_point start = Clock::now();
    std::unique_ptr<dnBodyTriangles> tessellation(
        part.TessellateBody(body, deviation, params.TessellationTolerance));
    stages.tessellate = Seconds(start);
    for (int i = 0; tessellation && i < tessellation->GetSize(); ++i)
        stages.triangles += (*tessellation->ElementAt(i))->GetSize();
    stages.recordBytes = stages.triangles * double(sizeof(dnTriangle) + 3 * sizeof(dnTessVertex));
    std::vector<IFace2*> faces = Faces(body);
    dntckRunController controller(&params);
    start = Clock::now();
    stages.ran = controller.Run(std::move(tessellation), faces);
    stages.library = Seconds(start);
    double largest = 0;
    controller.GetThicknessRange(stages.minimum, largest);
    stages.analysed = controller.GetAnalysedArea();
    stages.critical = controller.GetCriticalArea();
    const dntckUnmeasuredFacets unmeasured = controller.GetUnmeasuredFacets();
    stages.unmeasured = unmeasured.SliverArea + unmeasured.NoWallArea;
    const std::vector<bool> cylinders = Cylinders(faces);
    dntklLibBody* library = controller.GetLibraryBody();
    for (int i = 0; library && i < library->GetFaceCount() && i < int(faces.size()); ++i) {
        if (!cylinders[i])
            continue;
        double area = 0, critical = 0;
        faces[i]->GetArea(&area);
        dntklLibFace* face = library->GetFace(i);
        for (int j = 0; j < face->GetFacetCount(); ++j) {
            const double t = face->GetFacet(j)->GetValue();
            if (t >= 0 && t < params.TargetThickness * 1000)
                critical += face->GetFacet(j)->GetArea() * 1e-6;
        }
        stages.worstCylinderShare = std::min(stages.worstCylinderShare, area > 0 ? critical / area : 1);
    }
    for (IFace2* face : faces)
        face->Release();
    return stages;
}

Stages MeasureStages(CKvPartDoc& part, IBody2* body) {
    double deviation = 0;
    dntckParameters params = ThinRunAt80(body, &deviation);
    return MeasureStages(part, body, params, deviation);
}

/// The process's resident memory now and at its peak since the last reset, in bytes.
double ResidentBytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::atof(line.c_str() + std::strlen(field)) * 1024;
    return 0;
}
void ResetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

/// The tool's automation object as a script gets it, initialised; null when it is not there.
kv::ComPtr<IThicknessAnalysis> ToolObject(kv::host::Application* host) {
    kv::ComPtr<IDispatch> object;
    kv::ComPtr<IThicknessAnalysis> tool;
    if (FAILED(dntckGetToolObject(host, object.GetAddressOf())) || !object ||
        FAILED(object->QueryInterface(IID_IThicknessAnalysis, reinterpret_cast<void**>(tool.GetAddressOf()))))
        return nullptr;
    LONG code = -1;
    tool->Init(&code);
    if (code != 0)
        std::fprintf(stderr, "Init answered %ld\n", long(code));
    return code == 0 ? tool : nullptr;
}

/// The scripted thin run at level 3 on a new part holding the spline copy of the model's first
/// body, timed as a script sees it, beside the stages on the same body.
bool MeasureScriptedRun(kv::host::Application* host, const fs::path& path) {
    kv::ComPtr<IModelDoc2> source;
    LONG errors = 0, warnings = 0;
    using kv::testing::Text;
    host->OpenDocument(Text(path.wstring()), 1, 1, Text(L""), &errors, &warnings, source.GetAddressOf());
    if (!source) {
        std::fprintf(stderr, "%s: does not open\n", path.string().c_str());
        return false;
    }
    DNFpArray<IBody2*> bodies;
    CKvPartDoc(source.Get()).CollectPartObjects(bodies, -1, false);
    if (bodies.GetSize() == 0)
        return false;
    kv::ComPtr<IBody2> copy;
    copy.Attach(kv::host::builder::CreateSplineCopy(*bodies.ElementAt(0)));
    for (int i = 0; i < bodies.GetSize(); ++i)
        (*bodies.ElementAt(i))->Release();
    kv::ComPtr<IModelDoc2> doc;
    kv::ComPtr<IPartDoc> partDoc;
    kv::ComPtr<IFeature> feature;
    if (!copy || FAILED(host->NewPart(doc.GetAddressOf())) ||
        FAILED(doc->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(partDoc.GetAddressOf()))) ||
        partDoc->CreateFeatureFromBody(copy.Get(), -1, 2, feature.GetAddressOf()) != S_OK) {
        std::fprintf(stderr, "%s: no spline copy in a part\n", path.string().c_str());
        return false;
    }
    LONG faceCount = 0;
    copy->GetFaceCount(&faceCount);

    kv::ComPtr<IThicknessAnalysis> tool = ToolObject(host);
    if (!tool) {
        std::fprintf(stderr, "no Thickness Analysis object, or Init failed\n");
        return false;
    }
    LONG code = -1;
    Clock::time_point start = Clock::now();
    LONG runCode = -1;
    tool->RunThinAnalysis2(0.003, 3, 1, nullptr, 0, 0, -1, &runCode);
    const double run = Seconds(start);
    double minimum = 0;
    tool->GetMinTckOnAnalArea(&code, &minimum);
    tool->Close(&code);

    // The same stages on the same body, its box already known.
    DNFpArray<IBody2*> inPart;
    CKvPartDoc part(doc.Get());
    part.CollectPartObjects(inPart, -1, false);
    if (inPart.GetSize() == 0)
        return false;
    const Stages stages = MeasureStages(part, *inPart.ElementAt(0));
    for (int i = 0; i < inPart.GetSize(); ++i)
        (*inPart.ElementAt(i))->Release();
    std::printf("spline copy of %s (%ld faces): scripted thin run %.3f s (code %ld, minimum %.4f mm); "
                "tessellation %.3f s + library %.3f s = %.3f s (%d triangles); run / (tessellation + "
                "library) = %.2f\n",
                path.filename().string().c_str(), long(faceCount), run, long(runCode), minimum * 1000,
                stages.tessellate, stages.library, stages.tessellate + stages.library, stages.triangles,
                run / std::max(1e-9, stages.tessellate + stages.library));
    return stages.ran;
}

/// 81 tubes of 1.15 m with a 0.5 mm wall through two plates: the scripted thin run (1 mm) at level 3
/// against its tessellation and library stages, its peak memory against the tessellation's
/// records, then the stages at each level with what they measured against the tubes' share.
bool MeasureTubeBundle(kv::host::Application* host, const fs::path& folder) {
    const fs::path path = folder / "wallgauge-bench-tubes.kvlprt";
    if (!kv::host::WriteDocumentFile(path.wstring(), wallgauge_test::TubeBundle({}), nullptr))
        return false;
    kv::ComPtr<IModelDoc2> doc;
    LONG errors = 0, warnings = 0;
    host->OpenDocument(kv::testing::Text(path.wstring()), 1, 1, kv::testing::Text(L""), &errors, &warnings,
                       doc.GetAddressOf());
    fs::remove(path);
    kv::ComPtr<IThicknessAnalysis> tool = ToolObject(host);
    if (!doc || !tool) {
        std::fprintf(stderr, "tube bundle: %s\n",
                     doc ? "no Thickness Analysis object" : "the part does not open");
        return false;
    }
    CKvPartDoc part(doc.Get());
    DNFpArray<IBody2*> bodies;
    part.CollectPartObjects(bodies, -1, false);
    if (bodies.GetSize() == 0)
        return false;
    IBody2* body = *bodies.ElementAt(0);
    std::vector<IFace2*> faces = Faces(body);
    const std::vector<bool> cylinders = Cylinders(faces);
    double total = 0, tubes = 0;
    for (size_t i = 0; i < faces.size(); ++i) {
        double area = 0;
        faces[i]->GetArea(&area);
        total += area;
        tubes += cylinders[i] ? area : 0;
        faces[i]->Release();
    }

    constexpr double kTarget = 0.001;
    ResetPeakMemory();
    const double before = ResidentBytes("VmRSS:");
    Clock::time_point start = Clock::now();
    LONG code = -1, runCode = -1;
    tool->RunThinAnalysis2(kTarget, 3, 1, nullptr, 0, 0, -1, &runCode);
    const double run = Seconds(start);
    const double peak = ResidentBytes("VmHWM:") - before;
    double analysed = 0, critical = 0;
    tool->GetTotalSurfaceAreaAnalyzed(&code, &analysed);
    tool->GetCriticalSurfaceArea(&code, &critical);
    tool->Close(&code);
    std::printf("tube bundle (%zu faces, tubes %.2f %% of %.4f m2): scripted thin run at level 3 %.2f s "
                "(code %ld), critical %.2f %% of the analysed %.4f m2\n",
                faces.size(), tubes / total * 100, total, run, long(runCode),
                analysed > 0 ? critical / analysed * 100 : 0.0, analysed);
    bool ok = true;
    for (int choice : {kResolution40, kResolution60, kResolution80}) {
        double deviation = 0;
        const dntckParameters params = ThinRun(body, choice, kTarget, &deviation);
        const Stages stages = MeasureStages(part, body, params, deviation);
        std::printf("  level %d: %d triangles, tessellation %.2f s + library %.2f s; minimum %.4f mm, "
                    "critical %.2f %% (tubes %.2f %%), least critical share of a tube face %.2f %%, "
                    "unmeasured %.3g m2\n",
                    choice, stages.triangles, stages.tessellate, stages.library, stages.minimum,
                    stages.analysed > 0 ? stages.critical / stages.analysed * 100 : 0.0, tubes / total * 100,
                    stages.worstCylinderShare * 100, stages.unmeasured);
        if (choice == kResolution80)
            std::printf("  level 3: run / (tessellation + library) = %.2f (goal 2); peak memory %.0f MB / "
                        "tessellation records %.0f MB = %.2f (goal 3)\n",
                        run / std::max(1e-9, stages.tessellate + stages.library), peak / 1e6,
                        stages.recordBytes / 1e6, peak / std::max(1.0, stages.recordBytes));
        ok = ok && stages.ran;
    }
    for (int i = 0; i < bodies.GetSize(); ++i)
        (*bodies.ElementAt(i))->Release();
    return ok;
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
    double deviation = 0;
    dntckParameters params = ThinRunAt80(body, &deviation);

    Clock::time_point start = Clock::now();
    std::unique_ptr<dnBodyTriangles> tessellation(
        part.TessellateBody(body, deviation, params.TessellationTolerance));
    const double tessellate = Seconds(start);
    int triangles = 0;
    for (int i = 0; tessellation && i < tessellation->GetSize(); ++i)
        triangles += (*tessellation->ElementAt(i))->GetSize();

    std::vector<IFace2*> faces = Faces(body);
    dntckRunController controller(&params);
    start = Clock::now();
    const bool ran = controller.Run(std::move(tessellation), faces);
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

constexpr const char* kUsage =
    "usage: wallgauge_bench [STEP-FILE]\n"
    "       wallgauge_bench --tubes\n"
    "  Tessellates, builds and analyses the housing example and the model (default splinecage.stp of\n"
    "  the shared models) as a thin-wall run at resolution 80, then the whole scripted thin run on the\n"
    "  spline copy of the sample part. Prints the triangles and the seconds of each stage. With\n"
    "  --tubes, a bundle of 81 long thin tubes instead: the scripted run's time against its\n"
    "  tessellation and library stages, its peak memory against the mesh's records, and what each\n"
    "  level measures on the bundle.\n";

int main(int argc, char** argv) {
    if (kv::bench::AnswersHelp(argc, argv, kUsage))
        return 0;
    dnSetProgressDisplay(false);
    const char* tmp = std::getenv("TMPDIR");
    const fs::path folder = fs::path(tmp ? tmp : "/tmp");
    // The bundle takes minutes and gigabytes, and a scripted run keeps its page (and the tool)
    // open after Close: it runs alone.
    const bool tubes = argc > 1 && std::string(argv[1]) == "--tubes";
    const fs::path housing = folder / "wallgauge-bench-housing.kvlprt";
    if (!tubes && !kv::host::WriteDocumentFile(housing.wstring(), kv::host::HousingExample(), nullptr)) {
        std::fprintf(stderr, "the housing could not be written\n");
        return 1;
    }
    const fs::path model = argc > 1 ? fs::path(argv[1]) : fs::path(KV_STEP_TESTDATA) / "splinecage.stp";
    kv::ComPtr<kv::host::Application> host;
    host.Attach(new kv::host::Application);
    bool ok = tubes || (Measure(host.Get(), housing) && Measure(host.Get(), model));
    fs::remove(housing);
    // The tool as a script starts it: its resource library beside the loader, the admin link.
    HMODULE loader = kv::RegisterModuleRecord(L"AddinHub.dll", kv::FromUtf8(KV_BIN_DIR) + L"/AddinHub.so");
    dnkvAdminInterface::Create();
    const fs::path sample = fs::path(KV_STEP_TESTDATA) / "face_recognition_sample_part.stp";
    if (dntckInitUserDLL3(host.Get()) != 0) {
        std::fprintf(stderr, "the Thickness Analysis tool did not start\n");
        ok = false;
    } else if (tubes) {
        ok = MeasureTubeBundle(host.Get(), folder);
    } else if (!fs::exists(sample)) {
        std::printf("%s is not here: no scripted run\n", sample.string().c_str());
    } else {
        ok = MeasureScriptedRun(host.Get(), sample) && ok;
    }
    FreeLibrary(loader);
    return ok ? 0 : 1;
}
