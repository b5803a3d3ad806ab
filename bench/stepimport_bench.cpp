// The host's STEP import against the geometry kernel's own read of the same file, each followed by
// the same volume properties: per model (the shared STEP models and a spline copy of each), the
// two alternate for several rounds, and the program prints the minimum and median of each and
// their ratio. The volumes and face counts of the two reads are printed beside them: they must
// agree. Not a test: run it by hand.
#include "bench/BenchSupport.h"
#include "bench/BenchUsage.h"
#include "host/builder/SplineCopy.h"
#include "host/geometry/GeometryFactory.h"
#include "host/geometry/GeometryShapeData.h"
#include "host/geometry/QuietReader.h"
#include "host/geometry/StepExport.h"
#include "host/geometry/StepImport.h"

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Controller.hxx>
#include <STEPControl_Reader.hxx>
#include <TopExp_Explorer.hxx>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kv::bench::Clock;
using kv::bench::Seconds;

// The callgrind patterns in this text match the functions KernelRead and HostImport by name, so
// renaming either means changing the text too.
constexpr const char* kUsage =
    "usage: stepimport_bench [--rounds N] [--held MB] [--only kernel|host] [STEP folder]\n"
    "  Reads every .stp/.step file of the folder (default: the shared test models beside the source\n"
    "  tree) and a spline copy of each, written to a temporary folder, with the geometry kernel's\n"
    "  reader (read, transfer, one shape) and through the host's import, each followed by the\n"
    "  kernel's volume properties; the two alternate for N rounds (default 7). --held keeps MB\n"
    "  megabytes of touched memory in the process first, as a host with documents open holds.\n"
    "  Prints per model the faces and volume of each read, the minimum and median time of each\n"
    "  and the ratio of the host's import to the kernel's read (minimum and median). A model without\n"
    "  solids the host holds as one shape of its faces, whose volume (of an open set of faces) may\n"
    "  differ from that of the kernel's shape. --only runs one of the two reads, printing each\n"
    "  round, for counting its instructions: under valgrind --tool=callgrind with\n"
    "  --toggle-collect='*KernelRead*' or '*HostImport*', and for the host's reading child, whose\n"
    "  process the host ends at its exit, --dump-after='*TransferStep*' (the child's counts are in\n"
    "  its own numbered files).\n";

constexpr int kDefaultRounds = 7;

// Starts out as a failed read with zero figures; the two readers set ok last, so an early return
// reports failure by itself.
struct Read {
    double seconds = 0;
    double volume = 0;
    int faces = 0;
    bool ok = false;
};

// The explorer visits a face once per place it is used, so a face shared by two solids counts
// twice. Both reads are counted this way, which keeps the counts comparable.
int CountFaces(const TopoDS_Shape& shape) {
    int faces = 0;
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next())
        ++faces;
    return faces;
}

// With no density given, the mass is the volume, in the cube of the shape's length unit. It is
// printed as m3 because main sets the unit to metres.
double Volume(const TopoDS_Shape& shape) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return props.Mass();
}

// The time covers reading, transfer, the reader's destruction at the end of the inner block, and
// the volume. HostImport times the same span from path to volume, so a step added to one clock
// must be added to the other.
Read KernelRead(const std::string& path) {
    Read read;
    const Clock::time_point start = Clock::now();
    TopoDS_Shape shape;
    {
        // Declared before the reader, so it is destroyed after it and is in place for the reader's
        // whole life.
        const kv::host::QuietReader quiet;
        STEPControl_Reader reader;
        if (reader.ReadFile(path.c_str()) != IFSelect_RetDone)
            return read;
        reader.TransferRoots();
        shape = reader.OneShape();
    }
    // A file can be read and still yield no shape, so this is checked before the volume and the
    // faces are computed.
    if (shape.IsNull())
        return read;
    read.volume = Volume(shape);
    // The clock stops here, which leaves the face count out of the time.
    read.seconds = Seconds(start);
    read.faces = CountFaces(shape);
    read.ok = true;
    return read;
}

// Unlike KernelRead it prints the reason for a failure, to stderr, so the table on stdout is not
// broken up. The returned Read is then the default one, with ok false.
Read HostImport(const std::string& path) {
    Read read;
    const Clock::time_point start = Clock::now();
    kv::host::GeometryShapePtr shape;
    std::string error;
    if (!kv::host::ImportStep(path, &shape, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return read;
    }
    read.volume = Volume(shape->Shape());
    read.seconds = Seconds(start);
    read.faces = CountFaces(shape->Shape());
    read.ok = true;
    return read;
}

/// The spline copy of the model at `path`, written as a STEP file into `folder`; empty on failure.
std::string WriteSplineCopy(const fs::path& path, const fs::path& folder) {
    kv::host::GeometryShapePtr shape;
    std::string error;
    if (!kv::host::ImportStep(path.string(), &shape, &error))
        return "";
    // Each step runs only if the one before gave a result, so a failure anywhere ends as a null
    // spline and needs no early return that would skip the releases below.
    IBody2* body = kv::host::CreateTemporaryBody(shape, nullptr, L"");
    IBody2* copy = body != nullptr ? kv::host::builder::CreateSplineCopy(body) : nullptr;
    kv::host::GeometryShapePtr spline = copy != nullptr ? kv::host::ShapeOfBody(copy) : nullptr;
    // The prefix goes before the whole file name, which keeps the extension: bracket.stp becomes
    // spline-bracket.stp.
    const std::string written = (folder / ("spline-" + path.filename().string())).string();
    const bool ok = spline != nullptr && kv::host::ExportStep({spline}, written, &error);
    // Both bodies are released by hand on success and failure alike, and only after the export is
    // done.
    if (copy != nullptr)
        copy->Release();
    if (body != nullptr)
        body->Release();
    return ok ? written : "";
}

// Takes a copy, so sorting leaves the caller's round order alone. The list must not be empty. For
// an even count it gives the upper of the middle two: 1, 2, 3, 4 gives 3.
double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

/// Which reads run: both, alternating, or one of them alone, for an instruction count of it.
enum class Reads { kBoth, kKernel, kHost };

// Prints one table row for a model when both reads run, or one line per round when a single read
// runs. The two reads alternate within a round, so a slow spell of the machine tends to fall on
// both.
void Compare(const std::string& path, const std::string& name, int rounds, Reads reads) {
    std::vector<double> kernel, host;
    Read k, h;
    const bool kernelReads = reads != Reads::kHost, hostReads = reads != Reads::kKernel;
    // One read of each first: the kernel's tables and the file's pages are warm for both.
    if (kernelReads)
        KernelRead(path);
    if (hostReads)
        HostImport(path);
    for (int round = 0; round < rounds; ++round) {
        if (kernelReads)
            k = KernelRead(path);
        if (hostReads)
            h = HostImport(path);
        // With a single read there is nothing to compare: the round is printed and no time is
        // stored, so the function later returns at the empty check. A failed read shows here as 0
        // faces and zero volume.
        if (!kernelReads || !hostReads) {
            const Read& read = kernelReads ? k : h;
            std::printf("%-36s %s read %5d faces, %.9g m3, %.2f ms\n", name.c_str(),
                        kernelReads ? "kernel" : "host", read.faces, read.volume, read.seconds * 1e3);
            continue;
        }
        // One failure ends the model without a summary row, so the two lists stay equally long.
        if (!k.ok || !h.ok) {
            std::printf("%-36s  failed (kernel %s, host %s)\n", name.c_str(), k.ok ? "read" : "failed",
                        h.ok ? "read" : "failed");
            return;
        }
        kernel.push_back(k.seconds);
        host.push_back(h.seconds);
    }
    // Reached with no times only in single-read mode, since main asks for at least one round;
    // taking the minimum of an empty list would be invalid.
    if (kernel.empty())
        return;
    const double kMin = *std::min_element(kernel.begin(), kernel.end());
    const double hMin = *std::min_element(host.begin(), host.end());
    const double kMedian = Median(kernel), hMedian = Median(host);
    // Faces and volumes are those of the last round. The ratios are host over kernel, so minima of
    // 20 ms and 25 ms print 1.250, and above 1 the host is slower. The two minima may come from
    // different rounds.
    std::printf("%-36s %5d %5d %-15.9g %-15.9g %8.2f %8.2f %8.2f %8.2f  %5.3f %5.3f\n", name.c_str(), k.faces,
                h.faces, k.volume, h.volume, kMin * 1e3, kMedian * 1e3, hMin * 1e3, hMedian * 1e3,
                hMin / kMin, hMedian / kMedian);
}

} // namespace

int main(int argc, char** argv) {
    if (kv::bench::AnswersHelp(argc, argv, kUsage))
        return 0;
    int rounds = kDefaultRounds;
    Reads reads = Reads::kBoth;
    std::size_t heldMegabytes = 0;
    fs::path folder = KV_STEP_TESTDATA;
    // An argument that matches no option is taken as the folder, and the last one given wins.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
            ++i;
            // A word other than kernel or host leaves both reads running.
            reads = std::strcmp(argv[i], "kernel") == 0 ? Reads::kKernel
                    : std::strcmp(argv[i], "host") == 0 ? Reads::kHost
                                                        : Reads::kBoth;
        } else if (std::strcmp(argv[i], "--held") == 0 && i + 1 < argc)
            heldMegabytes = std::size_t(std::max(0, std::atoi(argv[++i])));
        else
            folder = argv[i];
    }
    // Shifting by 20 turns megabytes into bytes, so 3 becomes 3145728. The vector lives until main
    // returns and so is held through all the reads; with the default 0 it is empty.
    std::vector<char> held(heldMegabytes << 20, 1);
    // One write in every 4096 bytes touches each page of that size.
    for (std::size_t i = 0; i < held.size(); i += 4096)
        held[i] = char(i);
    // Must come before the unit is set: the controller's initialisation registers the parameters
    // that SetCVal then looks up by name.
    STEPControl_Controller::Init();
    // Both reads in metres, as the host's import reads.
    Interface_Static::SetCVal("xstep.cascade.unit", "M");
    std::vector<fs::path> models;
    std::error_code ec;
    // With the error code given, a folder that cannot be opened yields no entries instead of an
    // exception, and so ends in the message below.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string extension = entry.path().extension().string();
        if (extension == ".stp" || extension == ".step")
            models.push_back(entry.path());
    }
    if (models.empty()) {
        std::fprintf(stderr, "no STEP models in %s\n", folder.string().c_str());
        return 1;
    }
    // Directory order is unspecified; sorting gives the rows the same order on each run.
    std::sort(models.begin(), models.end());
    // The process id keeps runs at the same time from sharing a folder and deleting each other's
    // copies.
    const fs::path temporary = fs::temp_directory_path() / ("stepimport_bench." + std::to_string(getpid()));
    fs::create_directories(temporary, ec);
    std::printf("%d rounds, %zu MB held; times in ms\n", rounds, heldMegabytes);
    std::printf("%-36s %5s %5s %-15s %-15s %8s %8s %8s %8s  %5s %5s\n", "model", "faces", "host",
                "volume (m3)", "host volume", "kern min", "kern med", "host min", "host med", "r min",
                "r med");
    for (const fs::path& model : models) {
        Compare(model.string(), model.filename().string(), rounds, reads);
        // Making the copy is outside the timed spans; the copy is then compared as a model of its
        // own, right under its source. A failed copy costs only that row.
        const std::string spline = WriteSplineCopy(model, temporary);
        if (spline.empty())
            std::printf("%-36s  no spline copy\n", ("spline " + model.filename().string()).c_str());
        else
            Compare(spline, "spline " + model.filename().string(), rounds, reads);
    }
    // Removes only the spline copies' folder; the error code keeps a failed removal from throwing.
    fs::remove_all(temporary, ec);
    return 0;
}
