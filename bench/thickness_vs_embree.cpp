// The thickness library's one-ray pass beside Embree's on the same triangles and the same rays: the
// benchmark plate of thickness_bench is built once, then both mesh builds (the library's body,
// connectivity and grid; Embree's geometry and BVH) and both passes on one and on four threads are
// timed in this process, and the ratios, the agreement of the values and a checksum of the library's
// values (the one thickness_bench prints, which a faster build must leave as it was) are printed. Each ray
// starts at a facet's centroid along its normal (into the material) and ends at the nearest other
// facet. Built only where Debian's libembree-dev is found; not a test: run it by hand.
// Both builds start from triangles made beforehand. Each pass runs once first, then several times, one
// library run and one Embree run in turn, and the best of those is printed (the medians, and that of
// the ratios of the runs taken in turn, after the rest), with the library's first run
// (which also maps the run's records) and the processor times of every thread, best and median, and
// their ratios: a loaded machine disturbs them less than the wall clock, and they show what threads
// spend beyond measuring (waiting, spinning, fetching data another thread brought in).
// A user's run is always a process's first: the program then starts itself afresh, in turn for the
// library and for Embree, on one and on four threads, each start making the plate's triangles (not
// timed), building (the library's body and grid, Embree's BVH, each on that many threads) and
// tracing once; each start's time, processor time and peak memory are printed as the best and the
// median of the repeats against Embree's, with the median time of each of the library's steps.
// Usage: thickness_vs_embree [--later] [edge length in mm, default 0.4] [runs per pass, default 3]
#include "bench/BenchUsage.h"
#include "thickness/model/dntklLibFace.h"
#include "thickness/model/dntklLibFacet.h"
#include "thickness/model/dntklLibVertex.h"
#include "thickness/ops/dntklSession.h"
#include "thickness/tests/MeshFixtures.h"

#include <embree3/rtcore.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

/// Processor time of the process so far, every thread's: on a shared machine the wall clock also
/// counts the waits, and a thread that waits by spinning counts here, so both are printed.
double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

/// Wall and processor seconds of one timed step.
struct Timing {
    double Wall = 0.0, Cpu = 0.0;
};

class Stopwatch {
public:
    /// The wall time now, and the processor time once the library's kept threads, which look for more
    /// work for a while after a pass (a third of a millisecond), have gone to sleep: what they spend
    /// looking counts to the pass, not to the next one timed.
    Timing Read() const {
        const double wall = SecondsSince(m_start);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return {wall, CpuSeconds() - m_cpu};
    }
    /// Both times now, for a step within a timed stretch.
    Timing Now() const { return {SecondsSince(m_start), CpuSeconds() - m_cpu}; }
    double Wall() const { return SecondsSince(m_start); }

private:
    Clock::time_point m_start = Clock::now();
    double m_cpu = CpuSeconds();
};

/// The plate's facets in body order with their rays, and the values each side found.
struct Rays {
    std::vector<const dntklLibFacet*> facets;
    std::vector<float> origins, directions;
};

Rays CollectRays(const dntklLibBody& body, const double centre[3]) {
    Rays rays;
    for (int f = 0; f < body.GetFaceCount(); ++f) {
        const dntklLibFace* face = body.GetFace(f);
        for (int i = 0; i < face->GetFacetCount(); ++i) {
            const dntklLibFacet* facet = face->GetFacet(i);
            double c[3];
            facet->GetCentroid(c);
            rays.facets.push_back(facet);
            for (int k = 0; k < 3; ++k) {
                rays.origins.push_back(static_cast<float>(c[k] - centre[k]));
                rays.directions.push_back(static_cast<float>(facet->Normal()[k]));
            }
        }
    }
    return rays;
}

/// The body's triangles as Embree takes them: points about `centre` (single precision) and corners.
struct Triangles {
    std::vector<float> points;
    std::vector<unsigned> corners;
};

Triangles CollectTriangles(const dntklLibBody& body, const double centre[3]) {
    std::unordered_map<const dntklLibVertex*, unsigned> index;
    Triangles mesh;
    for (int f = 0; f < body.GetFaceCount(); ++f) {
        const dntklLibFace* face = body.GetFace(f);
        for (int i = 0; i < face->GetFacetCount(); ++i) {
            for (int k = 0; k < 3; ++k) {
                const dntklLibVertex* v = face->GetFacet(i)->GetLibVertices()[k];
                auto [it, added] = index.emplace(v, static_cast<unsigned>(mesh.points.size() / 3));
                if (added) {
                    double p[3];
                    v->GetPosition(p);
                    for (int j = 0; j < 3; ++j)
                        mesh.points.push_back(static_cast<float>(p[j] - centre[j]));
                }
                mesh.corners.push_back(it->second);
            }
        }
    }
    return mesh;
}

/// Embree's geometry and BVH of the triangles.
RTCScene BuildScene(RTCDevice device, const Triangles& mesh) {
    RTCScene scene = rtcNewScene(device);
    RTCGeometry geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
    auto* vertexBuffer = static_cast<float*>(rtcSetNewGeometryBuffer(
        geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float), mesh.points.size() / 3));
    std::copy(mesh.points.begin(), mesh.points.end(), vertexBuffer);
    auto* indexBuffer = static_cast<unsigned*>(rtcSetNewGeometryBuffer(
        geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(unsigned), mesh.corners.size() / 3));
    std::copy(mesh.corners.begin(), mesh.corners.end(), indexBuffer);
    rtcCommitGeometry(geometry);
    rtcAttachGeometry(scene, geometry);
    rtcReleaseGeometry(geometry);
    rtcCommitScene(scene);
    return scene;
}

/// Embree's pass: the hit distance of every ray (infinity without a hit) and the triangle it hit
/// (RTC_INVALID_GEOMETRY_ID without one), on `threads` threads.
struct EmbreeHits {
    std::vector<float> values;
    std::vector<unsigned> triangles;
};

EmbreeHits EmbreePass(RTCScene scene, const Rays& rays, int threads) {
    const std::size_t count = rays.facets.size();
    EmbreeHits hits{std::vector<float>(count, std::numeric_limits<float>::infinity()),
                    std::vector<unsigned>(count, RTC_INVALID_GEOMETRY_ID)};
    auto work = [&](std::size_t begin, std::size_t end) {
        RTCIntersectContext context;
        rtcInitIntersectContext(&context);
        for (std::size_t r = begin; r < end; ++r) {
            RTCRayHit hit{};
            hit.ray.org_x = rays.origins[3 * r];
            hit.ray.org_y = rays.origins[3 * r + 1];
            hit.ray.org_z = rays.origins[3 * r + 2];
            hit.ray.dir_x = rays.directions[3 * r];
            hit.ray.dir_y = rays.directions[3 * r + 1];
            hit.ray.dir_z = rays.directions[3 * r + 2];
            // Off the source facet: its own plane is the ray's start.
            hit.ray.tnear = 1e-4f;
            hit.ray.tfar = std::numeric_limits<float>::infinity();
            hit.ray.mask = ~0u;
            hit.hit.geomID = RTC_INVALID_GEOMETRY_ID;
            rtcIntersect1(scene, &context, &hit);
            if (hit.hit.geomID != RTC_INVALID_GEOMETRY_ID) {
                hits.values[r] = hit.ray.tfar;
                hits.triangles[r] = hit.hit.primID;
            }
        }
    };
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back(work, count * t / threads, count * (t + 1) / threads);
    for (std::thread& worker : workers)
        worker.join();
    return hits;
}

void RunOneRay(dntklSession** handle, int threads) {
    dntklSetThreadCount(handle, threads);
    dntklOperationParams params;
    dntklRunOperation(handle, &params, dntklOneRayThicknessOp, 0, 0, nullptr, nullptr);
}

Timing LibraryPass(dntklSession** handle, int threads) {
    const Stopwatch watch;
    RunOneRay(handle, threads);
    return watch.Read();
}

/// Shares of facets whose library value and Embree distance differ by at most 1e-6 and 1e-4 mm, and
/// by at most 1e-6 mm from the distance to the triangle Embree hit taken in double precision along the
/// library's ray (Embree's own distance is single precision, rounded as the instruction set it picks
/// on the machine rounds).
struct Shares {
    double tight = 0, loose = 0, remeasured = 0;
};

Shares Agreement(const Rays& rays, const EmbreeHits& embree) {
    std::size_t withinTight = 0, withinLoose = 0, withinRemeasured = 0;
    // Embree's triangles are the body's facets in the rays' order.
    for (std::size_t r = 0; r < rays.facets.size(); ++r) {
        const double value = rays.facets[r]->GetValue();
        const double other = std::isfinite(embree.values[r]) ? embree.values[r] : -1.0;
        const double difference = value < 0 && other < 0 ? 0.0 : std::fabs(value - other);
        withinTight += difference <= 1e-6;
        withinLoose += difference <= 1e-4;
        double remeasured = -1.0;
        if (embree.triangles[r] != RTC_INVALID_GEOMETRY_ID) {
            const dntklLibFacet* source = rays.facets[r];
            const dntklLibFacet* hit = rays.facets[embree.triangles[r]];
            double origin[3], corner[3];
            source->GetCentroid(origin);
            hit->GetLibVertices()[0]->GetPosition(corner);
            const double* d = source->Normal();
            const double* n = hit->Normal();
            const double along = n[0] * d[0] + n[1] * d[1] + n[2] * d[2];
            remeasured = (n[0] * (corner[0] - origin[0]) + n[1] * (corner[1] - origin[1]) +
                          n[2] * (corner[2] - origin[2])) /
                         along;
        }
        withinRemeasured += (value < 0 && remeasured < 0) || std::fabs(value - remeasured) <= 1e-6;
    }
    const double count = static_cast<double>(std::max<std::size_t>(1, rays.facets.size()));
    return {100.0 * withinTight / count, 100.0 * withinLoose / count, 100.0 * withinRemeasured / count};
}

const double PlateSize[3] = {200, 200, 4};

/// The plate's six sides as a host hands them over.
std::vector<dntklTriangleSet> PlateSides(double edge) {
    std::vector<dntklTriangleSet> sides(6);
    for (int side = 0; side < 6; ++side)
        BoxSideTriangles(side, PlateSize[0], PlateSize[1], PlateSize[2], edge, sides[side]);
    return sides;
}

/// What one fresh start measured: the first pass's wall and processor seconds, and its peak resident
/// memory in bytes (from the system, once the start ended).
struct FirstPass {
    double Wall = 0, Cpu = 0, Peak = 0;
    std::uint64_t Result = 0;
    /// The library's steps in wall seconds: the body's facets, its connectivity, the grid and the trace
    /// (none for Embree's starts).
    double Steps[4] = {0, 0, 0, 0};
};

/// Names of FirstPass::Steps, as printed.
const char* const kFirstPassSteps[4] = {"facets", "connectivity", "grid", "trace"};

/// The library's first pass in this process: body, connectivity, grid and one-ray run on `threads`
/// threads. Prints the wall and processor seconds and the checksum of the values.
int LibraryFirstPass(double edge, int threads) {
    const std::vector<dntklTriangleSet> sides = PlateSides(edge);
    const Stopwatch watch;
    dntklSession* session = nullptr;
    dntklSession** handle = dntklCreateSession(&session);
    dntklLibBody* body = dntklAddBody(handle, 0, nullptr, nullptr, 1.0);
    for (const dntklTriangleSet& side : sides)
        body->AddTriangles(side, 1.0, threads);
    const double facets = watch.Wall();
    body->BuildConnectivity(threads);
    const double connected = watch.Wall();
    int cancel = 0;
    body->BuildGridForRun(body->GetMeanFacetSize() * 0.45, dntklLibBody::GridKindFor(dntklOneRayThicknessOp),
                          nullptr, cancel, threads);
    const double gridded = watch.Wall();
    RunOneRay(handle, threads);
    const Timing timing = watch.Read();
    std::printf("%.6f %.6f %016llx %.6f %.6f %.6f %.6f\n", timing.Wall, timing.Cpu,
                static_cast<unsigned long long>(ResultChecksum(*body)), facets, connected - facets,
                gridded - connected, timing.Wall - gridded);
    dntklDestroySession(handle);
    return 0;
}

/// Embree's first pass in this process: device, geometry and BVH on `threads` threads and one trace
/// of the same rays (the triangles and rays made beforehand, not timed). Prints the wall and processor
/// seconds and the number of rays that hit.
int EmbreeFirstPass(double edge, int threads) {
    const std::vector<dntklTriangleSet> sides = PlateSides(edge);
    const double centre[3] = {PlateSize[0] / 2, PlateSize[1] / 2, PlateSize[2] / 2};
    Triangles mesh;
    Rays rays;
    for (const dntklTriangleSet& side : sides) {
        const unsigned first = static_cast<unsigned>(mesh.points.size() / 3);
        for (std::size_t i = 0; i < side.Points.size(); ++i)
            mesh.points.push_back(static_cast<float>(side.Points[i] - centre[i % 3]));
        for (std::size_t t = 0; t + 2 < side.Triangles.size(); t += 3) {
            // Reversed, as the body takes them, so that the normal points into the material.
            const int corners[3] = {side.Triangles[t + 2], side.Triangles[t + 1], side.Triangles[t]};
            double p[3][3];
            for (int k = 0; k < 3; ++k) {
                mesh.corners.push_back(first + static_cast<unsigned>(corners[k]));
                for (int j = 0; j < 3; ++j)
                    p[k][j] = side.Points[3 * static_cast<std::size_t>(corners[k]) + j];
            }
            double u[3], v[3], n[3];
            for (int j = 0; j < 3; ++j) {
                u[j] = p[2][j] - p[1][j];
                v[j] = p[0][j] - p[1][j];
            }
            n[0] = u[1] * v[2] - u[2] * v[1];
            n[1] = u[2] * v[0] - u[0] * v[2];
            n[2] = u[0] * v[1] - u[1] * v[0];
            const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            for (int j = 0; j < 3; ++j) {
                rays.origins.push_back(static_cast<float>((p[0][j] + p[1][j] + p[2][j]) / 3 - centre[j]));
                rays.directions.push_back(static_cast<float>(length > 0 ? n[j] / length : 0.0));
            }
            rays.facets.push_back(nullptr);
        }
    }
    const Stopwatch watch;
    const std::string config = "threads=" + std::to_string(threads);
    RTCDevice device = rtcNewDevice(config.c_str());
    RTCScene scene = BuildScene(device, mesh);
    const EmbreeHits hits = EmbreePass(scene, rays, threads);
    const Timing timing = watch.Read();
    const auto hit = std::count_if(hits.triangles.begin(), hits.triangles.end(),
                                   [](unsigned t) { return t != RTC_INVALID_GEOMETRY_ID; });
    std::printf("%.6f %.6f %016llx\n", timing.Wall, timing.Cpu, static_cast<unsigned long long>(hit));
    rtcReleaseScene(scene);
    rtcReleaseDevice(device);
    return 0;
}

/// Starts this program afresh for one first pass of `who` ("library" or "embree") and reads what it
/// measured; a failed start gives a wall time of -1.
FirstPass StartFresh(const char* who, double edge, int threads) {
    FirstPass pass;
    pass.Wall = -1;
    int channel[2];
    if (pipe(channel) != 0)
        return pass;
    const std::string edgeText = std::to_string(edge), threadText = std::to_string(threads);
    // Spawned without copying this process's memory, which a copy would count in the start's peak.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, channel[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, channel[0]);
    std::string arguments[] = {"thickness_vs_embree", "--first", who, edgeText, threadText};
    char* argv[] = {arguments[0].data(), arguments[1].data(), arguments[2].data(),
                    arguments[3].data(), arguments[4].data(), nullptr};
    pid_t child = -1;
    const int spawned = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(channel[1]);
    if (spawned != 0) {
        close(channel[0]);
        return pass;
    }
    char text[256] = {};
    std::size_t length = 0;
    for (ssize_t got;
         length + 1 < sizeof text && (got = read(channel[0], text + length, sizeof text - 1 - length)) > 0;)
        length += static_cast<std::size_t>(got);
    close(channel[0]);
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return pass;
    unsigned long long result = 0;
    // Embree's starts print no steps.
    if (std::sscanf(text, "%lf %lf %llx %lf %lf %lf %lf", &pass.Wall, &pass.Cpu, &result, &pass.Steps[0],
                    &pass.Steps[1], &pass.Steps[2], &pass.Steps[3]) < 3) {
        pass.Wall = -1;
        return pass;
    }
    pass.Result = result;
    pass.Peak = static_cast<double>(usage.ru_maxrss) * 1024.0;
    return pass;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0.0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Least(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

/// The fresh starts, library and Embree in turn, `repeats` of each on each thread count; false when a
/// start failed or the library's values differ between starts.
bool CompareFirstPasses(double edge, int repeats) {
    for (int threads : {1, 4}) {
        std::vector<double> libraryWall, embreeWall, libraryCpu, embreeCpu, libraryPeak, embreePeak,
            wallRatio, cpuRatio, peakRatio, steps[4];
        std::uint64_t checksum = 0;
        for (int run = 0; run < repeats; ++run) {
            const FirstPass library = StartFresh("library", edge, threads);
            const FirstPass embree = StartFresh("embree", edge, threads);
            if (library.Wall < 0 || embree.Wall < 0 || (run > 0 && library.Result != checksum)) {
                std::printf("a fresh start failed or gave other values\n");
                return false;
            }
            checksum = library.Result;
            libraryWall.push_back(library.Wall);
            embreeWall.push_back(embree.Wall);
            libraryCpu.push_back(library.Cpu);
            embreeCpu.push_back(embree.Cpu);
            libraryPeak.push_back(library.Peak / 1e6);
            for (int step = 0; step < 4; ++step)
                steps[step].push_back(library.Steps[step]);
            embreePeak.push_back(embree.Peak / 1e6);
            wallRatio.push_back(library.Wall / embree.Wall);
            cpuRatio.push_back(library.Cpu / embree.Cpu);
            peakRatio.push_back(library.Peak / embree.Peak);
        }
        std::printf(
            "first pass of a fresh process, %d thread%s (best, median of %d): library %.3f s, %.3f s, "
            "Embree %.3f s, %.3f s: %.2fx, %.2fx (goal 1.5x); processor library %.3f s, %.3f s, Embree "
            "%.3f s, %.3f s: %.2fx, %.2fx; peak memory library %.0f MB, Embree %.0f MB: %.2fx, %.2fx "
            "(goal 2x); checksum %016llx\n",
            threads, threads == 1 ? " " : "s", repeats, Least(libraryWall), Median(libraryWall),
            Least(embreeWall), Median(embreeWall), Least(wallRatio), Median(wallRatio), Least(libraryCpu),
            Median(libraryCpu), Least(embreeCpu), Median(embreeCpu), Least(cpuRatio), Median(cpuRatio),
            Median(libraryPeak), Median(embreePeak), Least(peakRatio), Median(peakRatio),
            static_cast<unsigned long long>(checksum));
        // Where the library's start goes, step by step (medians, which need not add up to the median).
        std::printf("          library steps (median):");
        for (int step = 0; step < 4; ++step)
            std::printf(" %s %.3f s", kFirstPassSteps[step], Median(steps[step]));
        std::printf("\n");
    }
    return true;
}

} // namespace

constexpr const char* kUsage =
    "usage: thickness_vs_embree [--later] [EDGE] [RUNS]\n"
    "  The same plate's mesh build beside Embree's BVH build of its triangles, with the body's and the\n"
    "  grid's shares of it, and the one-ray pass on one and on four threads beside Embree's on the same\n"
    "  rays (EDGE in mm, default 0.4; RUNS, default 3). It first starts itself afresh, in turn for the\n"
    "  library and for Embree, on one and on four threads, each start building and tracing once, and\n"
    "  prints the best and median first-pass time, processor time (every thread's) and peak memory of\n"
    "  each against Embree's, and the library's steps (facets, connectivity, grid, trace) as medians.\n"
    "  Then the later passes' times and processor times (best and median), the ratios, the values'\n"
    "  agreement and their checksum. With --later it leaves out the fresh starts, for a profile of the\n"
    "  later passes alone.\n";

int main(int argc, char** argv) {
    if (kv::bench::AnswersHelp(argc, argv, kUsage))
        return 0;
    if (argc == 5 && std::string(argv[1]) == "--first") {
        const double edge = std::atof(argv[3]);
        const int threads = std::atoi(argv[4]);
        if (!(edge > 0.0) || threads < 1)
            return 2;
        return std::string(argv[2]) == "embree" ? EmbreeFirstPass(edge, threads)
                                                : LibraryFirstPass(edge, threads);
    }
    const bool laterOnly = argc > 1 && std::string(argv[1]) == "--later";
    if (laterOnly) {
        --argc;
        ++argv;
    }
    const double edge = argc > 1 ? std::atof(argv[1]) : 0.4;
    const int repeats = argc > 2 ? std::atoi(argv[2]) : 3;
    if (!(edge > 0.0) || repeats < 1) {
        std::fprintf(
            stderr,
            "usage: thickness_vs_embree [--later] [edge length in mm, default 0.4] [runs per pass, default "
            "3]\n");
        return 2;
    }
    // The fresh starts first, while this process is small.
    bool agree = laterOnly || CompareFirstPasses(edge, repeats);
    const double centre[3] = {PlateSize[0] / 2, PlateSize[1] / 2, PlateSize[2] / 2};

    dntklSession* session = nullptr;
    dntklSession** handle = dntklCreateSession(&session);
    dntklLibBody* body = dntklAddBody(handle, 0, nullptr, nullptr, 1.0);
    // The plate's triangles as a host hands them over (not timed, as Embree's are not), then the
    // body built from them as AddBoxSides builds it.
    const std::vector<dntklTriangleSet> sides = PlateSides(edge);
    Stopwatch watch;
    int facets = 0;
    for (const dntklTriangleSet& side : sides)
        facets += body->AddTriangles(side, 1.0);
    body->BuildConnectivity();
    const Timing bodyBuild = watch.Now();
    int cancel = 0;
    // Embree builds on a thread per processor; so does the library's grid.
    const int buildThreads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    body->BuildGridForRun(body->GetMeanFacetSize() * 0.45, dntklLibBody::GridKindFor(dntklOneRayThicknessOp),
                          nullptr, cancel, buildThreads);
    const Timing libraryBuild = watch.Read();

    // The same triangles handed to Embree as it takes them (not timed), then its build.
    const Triangles mesh = CollectTriangles(*body, centre);
    RTCDevice device = rtcNewDevice(nullptr);
    watch = Stopwatch();
    RTCScene scene = BuildScene(device, mesh);
    const Timing embreeBuild = watch.Read();
    const Rays rays = CollectRays(*body, centre);

    std::printf(
        "%d triangles; passes: the first run, then the best of %d runs (wall clock, processor time)\n",
        facets, repeats);
    std::printf("build     library %.3f s, Embree %.3f s: %.2fx (goal 2x; grid on %d threads); processor "
                "%.3f s, %.3f s\n",
                libraryBuild.Wall, embreeBuild.Wall, libraryBuild.Wall / embreeBuild.Wall, buildThreads,
                libraryBuild.Cpu, embreeBuild.Cpu);
    // Where the library's build goes: the body (vertices merged, facets, edges, neighbours) and the grid.
    std::printf("          library body %.3f s, grid %.3f s; processor %.3f s, %.3f s\n", bodyBuild.Wall,
                libraryBuild.Wall - bodyBuild.Wall, bodyBuild.Cpu, libraryBuild.Cpu - bodyBuild.Cpu);
    std::uint64_t checksums[2] = {0, 0};
    for (int threads : {1, 4}) {
        // The first run of each, then the runs compared, one of each in turn.
        const Timing libraryFirst = LibraryPass(handle, threads);
        EmbreeHits embree = EmbreePass(scene, rays, threads);
        std::vector<double> libraryWalls, embreeWalls, wallRatios, libraryCpus, embreeCpus, cpuRatios;
        for (int run = 0; run < repeats; ++run) {
            const Timing l = LibraryPass(handle, threads);
            watch = Stopwatch();
            embree = EmbreePass(scene, rays, threads);
            const Timing e = watch.Read();
            libraryWalls.push_back(l.Wall);
            embreeWalls.push_back(e.Wall);
            wallRatios.push_back(l.Wall / e.Wall);
            libraryCpus.push_back(l.Cpu);
            embreeCpus.push_back(e.Cpu);
            cpuRatios.push_back(l.Cpu / e.Cpu);
        }
        const Shares shares = Agreement(rays, embree);
        const double libraryBest = Least(libraryWalls), embreeBest = Least(embreeWalls);
        // Processor time: the best and the median of each, and of the ratios of the runs taken in turn.
        std::printf(
            "%d thread%s library %.3f s (%.2f M triangles/s), Embree %.3f s (%.2f M triangles/s): "
            "%.2fx (goal 1.1x); processor library %.3f s, %.3f s, Embree %.3f s, %.3f s: %.2fx, %.2fx; "
            "first library run %.3f s; values within 1e-6 mm on %.2f %%, within 1e-4 mm on %.2f %% of "
            "the facets; within 1e-6 mm of Embree's triangle taken in double on %.2f %%; medians library "
            "%.3f s, Embree %.3f s, of the ratios %.2fx\n",
            threads, threads == 1 ? " " : "s", libraryBest, facets / libraryBest / 1e6, embreeBest,
            facets / embreeBest / 1e6, libraryBest / embreeBest, Least(libraryCpus), Median(libraryCpus),
            Least(embreeCpus), Median(embreeCpus), Least(cpuRatios), Median(cpuRatios), libraryFirst.Wall,
            shares.tight, shares.loose, shares.remeasured, Median(libraryWalls), Median(embreeWalls),
            Median(wallRatios));
        agree = agree && shares.loose >= 99.0;
        checksums[threads == 1 ? 0 : 1] = ResultChecksum(*body);
    }
    std::printf("checksum of the library's values %016llx on one thread, %016llx on four\n",
                static_cast<unsigned long long>(checksums[0]), static_cast<unsigned long long>(checksums[1]));
    agree = agree && checksums[0] == checksums[1];
    // The figures depend on what else runs: the machine's load is printed with them.
    if (std::FILE* file = std::fopen("/proc/loadavg", "r")) {
        double one = 0, five = 0;
        if (std::fscanf(file, "%lf %lf", &one, &five) == 2)
            std::printf("load average %.2f (1 min), %.2f (5 min) on %u processors\n", one, five,
                        std::thread::hardware_concurrency());
        std::fclose(file);
    }
    rtcReleaseScene(scene);
    rtcReleaseDevice(device);
    dntklDestroySession(handle);
    return agree ? 0 : 1;
}
