// How the tools' cost grows with the part: parts of n merged bosses (each a 4 mm boss with a 0.5 mm
// fillet on one vertical edge) and a second version with every seventh boss taller and its fillet 0.4 mm,
// saved by the host so that their files hold bodies. Each step runs in a process of its own (forked), with
// the suite loaded as `kvApp.LoadAddIn` loads it, and times only its own call: opening the part, Compare
// Features, Compare Geometry's face comparison and its Close(), Geometry Analysis, Power Select, Thickness
// Analysis, Feature Paint of n/4 targets and Simplify's volume method. Prints each time (min and median of
// the repeats) and the exponent of its growth from the smallest size to the largest. Not a test: run it by
// hand; --help lists the arguments.
#include "bench/BenchSupport.h"
#include "host/api/IDocExtension.h"
#include "host/builder/PartBuilder.h"
#include "host/files/DocumentFile.h"
#include "host/model/Application.h"
#include "platform/base/Utf.h"
#include "platform/com/ArrayVariant.h"
#include "platform/com/ComPtr.h"
#include "platform/com/DispArgs.h"
#include "platform/testing/TestText.h"
#include "tools/simplify/handlers/dnSimplifyCandidates.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kv::bench::Clock;
using kv::bench::Seconds;
using kv::host::builder::EdgeAt;
using kv::host::builder::PartBuilder;
using kv::host::builder::Sketch;
using kv::host::builder::SketchPlane;
using kv::testing::Text;

constexpr double kPitch = 0.01, kBoss = 0.004, kPlateThickness = 0.01, kBossHeight = 0.004;
constexpr double kFilletRadius = 0.0005, kChangedHeight = 0.005, kChangedRadius = 0.0004;
/// Every this many bosses, the second version's boss is taller and its fillet smaller.
constexpr int kChangeEvery = 7;
constexpr int kColumns = 20;

/// A plate with `count` merged bosses in rows of 20, each with a fillet on one vertical edge; with
/// `changed`, every seventh boss is taller and its fillet smaller, so that painting its fillet
/// onto another changes that one.
kv::host::DocumentData Part(int count, bool changed) {
    const int rows = (count + kColumns - 1) / kColumns;
    PartBuilder part;
    part.Extrude(L"Plate",
                 Sketch(SketchPlane::Front()).Rectangle(0, 0, kPitch * (kColumns + 1), kPitch * (rows + 1)),
                 kPlateThickness);
    for (int i = 0; i < count; ++i) {
        const double x0 = kPitch * (i % kColumns + 1) - kBoss / 2,
                     y0 = kPitch * (i / kColumns + 1) - kBoss / 2;
        const bool changedBoss = changed && (i + 1) % kChangeEvery == 0;
        const double height = changedBoss ? kChangedHeight : kBossHeight;
        const std::wstring n = std::to_wstring(i + 1);
        part.Extrude(L"Boss " + n,
                     Sketch(SketchPlane::Front(kPlateThickness)).Rectangle(x0, y0, x0 + kBoss, y0 + kBoss),
                     height);
        part.Fillet(L"Fillet " + n, {EdgeAt(x0, y0, kPlateThickness + kBossHeight / 2)},
                    changedBoss ? kChangedRadius : kFilletRadius);
    }
    kv::host::DocumentData data = part.Document();
    data.configurations = {{L"Default", L"", L"", L"", L"", {}, ""}};
    data.activeConfiguration = L"Default";
    return data;
}

struct Arguments {
    std::vector<int> sizes{20, 40, 80, 160};
    std::vector<std::string> steps;
    int repeats = 1;
    fs::path folder = fs::temp_directory_path() / "scaling_bench";
    /// Where the steps that give figures (Simplify's volumes, the painted part's mass properties)
    /// write them, one file per step and size, to compare one build's answers with another's.
    fs::path figures;
    /// Takes the parts an earlier run left in the folder instead of making them again.
    bool keepParts = false;
    /// This run's own files (the part it saves from, the tools' reports), inside the folder: runs
    /// sharing a folder never write over each other's. Removed as the run ends.
    fs::path own;
};

/// Writes `lines` as the figures of `step` at size n, when the run asked for figures.
void WriteFigures(const Arguments& arguments, const char* step, int n,
                  const std::vector<std::string>& lines) {
    if (arguments.figures.empty())
        return;
    fs::create_directories(arguments.figures);
    const fs::path path = arguments.figures / (std::string(step) + "-" + std::to_string(n) + ".txt");
    if (FILE* file = std::fopen(path.c_str(), "w")) {
        for (const std::string& line : lines)
            std::fprintf(file, "%s\n", line.c_str());
        std::fclose(file);
    }
}

/// A number as the text that reads back to the same bits.
std::string Exact(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

/// The part's mass properties record, each number exactly.
std::string MassFigures(IModelDoc2* doc) {
    kv::ComPtr<IDocExtension> extension;
    doc->GetExtension(extension.GetAddressOf());
    LONG status = -1;
    VARIANT values;
    VariantInit(&values);
    std::string line = "mass";
    if (extension && SUCCEEDED(extension->GetMassProperties(0, &status, &values)) && status == 0)
        for (double value : kv::com::ArrayElements<double>(values))
            line += " " + Exact(value);
    else
        line += " failed";
    VariantClear(&values);
    return line;
}

/// One process's host with the suite loaded from the build.
class Session {
public:
    Session() {
        application_.Attach(new kv::host::Application);
        LONG status = -1;
        application_->LoadAddIn(Text(kv::FromUtf8(std::string(KV_BIN_DIR) + "/AddinHub.so")), &status);
        application_->GetAddInObject(Text(L"Utilities.UtilitiesApp"), suite_.GetAddressOf());
    }
    bool Ready() const { return suite_ != nullptr; }
    kv::host::Application* Host() const { return application_.Get(); }

    kv::ComPtr<IModelDoc2> Open(const fs::path& path) {
        kv::ComPtr<IModelDoc2> doc;
        LONG errors = 0, warnings = 0;
        application_->OpenDocument(Text(path.wstring()), 1, 1, Text(L""), &errors, &warnings,
                                   doc.GetAddressOf());
        return doc;
    }
    /// The suite's tool object `name` (a property of kvUtil).
    kv::ComPtr<IDispatch> Tool(const wchar_t* name) {
        VARIANT result;
        kv::ComPtr<IDispatch> tool;
        if (SUCCEEDED(
                kv::com::InvokeByName(suite_.Get(), name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &result)) &&
            result.vt == VT_DISPATCH)
            tool = result.pdispVal;
        VariantClear(&result);
        return tool;
    }

private:
    kv::ComPtr<kv::host::Application> application_;
    kv::ComPtr<IDispatch> suite_;
};

/// Calls `name` on `tool` and answers its result as a long (-1 when the call failed).
template <class... A> LONG Call(IDispatch* tool, const wchar_t* name, const A&... args) {
    VARIANT result;
    if (FAILED(kv::com::InvokeByName(tool, name, DISPATCH_METHOD, &result, args...)))
        return -1;
    LONG value = result.vt == VT_I4 ? result.lVal : result.vt == VT_I2 ? result.iVal : 0;
    VariantClear(&result);
    return value;
}

fs::path PartPath(const Arguments& arguments, int n, bool changed) {
    return arguments.folder / ("bosses-" + std::to_string(n) + (changed ? "-v2" : "") + ".kvlprt");
}

/// Writes the pair of size n as the host saves them (bodies included). Each part is saved in the
/// run's own folder and then renamed into place, so that another run sharing the folder reads a
/// whole part, never one half written.
bool Prepare(const Arguments& arguments, int n) {
    Session session;
    for (bool changed : {false, true}) {
        const fs::path source = arguments.own / ("source-" + std::to_string(n) + ".kvlprt");
        if (!kv::host::WriteDocumentFile(source.wstring(), Part(n, changed), nullptr))
            return false;
        kv::ComPtr<IModelDoc2> doc = session.Open(source);
        if (!doc)
            return false;
        const fs::path part = PartPath(arguments, n, changed), saving = arguments.own / part.filename();
        LONG errors = 0, warnings = 0;
        VARIANT_BOOL saved = 0;
        doc->SaveAs(Text(saving.wstring()), 0, 1, &errors, &warnings, &saved);
        BSTR title = nullptr;
        doc->GetTitle(&title);
        session.Host()->CloseDocument(title);
        SysFreeString(title);
        std::error_code failed;
        if (saved)
            fs::rename(saving, part, failed);
        if (!saved || failed)
            return false;
    }
    return true;
}

/// What one step does in its own process: its set-up untimed, then the timed call. Answers the
/// seconds, or a negative number when the step could not run.
using Step = std::function<double(Session&, const Arguments&, int)>;

double Timed(const std::function<bool()>& call) {
    const auto start = Clock::now();
    const bool ran = call();
    const double seconds = Seconds(start);
    return ran ? seconds : -1;
}

std::wstring Report(const Arguments& arguments, const char* name) {
    const fs::path path = arguments.own / "reports" / name;
    fs::remove_all(path);
    return path.wstring();
}

const std::vector<std::pair<std::string, Step>>& Steps() {
    static const std::vector<std::pair<std::string, Step>> steps = {
        {"open",
         [](Session& session, const Arguments& arguments, int n) {
             return Timed([&] { return session.Open(PartPath(arguments, n, false)) != nullptr; });
         }},
        {"compare-features",
         [](Session& session, const Arguments& arguments, int n) {
             kv::ComPtr<IDispatch> tool = session.Tool(L"CompareFeature");
             const std::wstring a = PartPath(arguments, n, false).wstring(),
                                b = PartPath(arguments, n, true).wstring();
             const std::wstring report = Report(arguments, "features");
             return Timed([&] {
                 return tool &&
                        Call(tool.Get(), L"CompareFeatures2", a, L"Default", b, L"Default", LONG(2), report,
                             false, true) == 0 &&
                        Call(tool.Get(), L"Close") == 0;
             });
         }},
        {"compare-geometry-faces",
         [](Session& session, const Arguments& arguments, int n) {
             kv::ComPtr<IDispatch> tool = session.Tool(L"CompareGeometry");
             const std::wstring a = PartPath(arguments, n, false).wstring(),
                                b = PartPath(arguments, n, true).wstring();
             const std::wstring report = Report(arguments, "geometry");
             const double seconds = Timed([&] {
                 return tool && Call(tool.Get(), L"CompareGeometry2", a, L"Default", b, L"Default", LONG(0),
                                     LONG(2), report, false, true) == 0;
             });
             if (tool)
                 Call(tool.Get(), L"Close");
             return seconds;
         }},
        {"compare-geometry-close",
         [](Session& session, const Arguments& arguments, int n) {
             kv::ComPtr<IDispatch> tool = session.Tool(L"CompareGeometry");
             const std::wstring a = PartPath(arguments, n, false).wstring(),
                                b = PartPath(arguments, n, true).wstring();
             const std::wstring report = Report(arguments, "geometry");
             if (!tool || Call(tool.Get(), L"CompareGeometry2", a, L"Default", b, L"Default", LONG(0),
                               LONG(2), report, false, true) != 0)
                 return -1.0;
             return Timed([&] { return Call(tool.Get(), L"Close") == 0; });
         }},
        {"geometry-analysis",
         [](Session& session, const Arguments& arguments, int n) {
             kv::ComPtr<IModelDoc2> part = session.Open(PartPath(arguments, n, false));
             kv::ComPtr<IDispatch> tool = session.Tool(L"GeometryAnalysis");
             return Timed([&] {
                 if (!part || !tool || Call(tool.Get(), L"Init") != 0)
                     return false;
                 LONG status = 0;
                 Call(tool.Get(), L"GetShortEdgesCount", 0.003, &status);
                 Call(tool.Get(), L"GetSmallFacesCount", 0.00001, &status);
                 Call(tool.Get(), L"GetSliverFacesCount", 0.003, &status);
                 Call(tool.Get(), L"GetKnifeEdgesCount", 30.0, &status);
                 Call(tool.Get(), L"GetKnifeVerticesCount", 30.0, &status);
                 Call(tool.Get(), L"GetDiscontinuousEdgesCount", &status);
                 Call(tool.Get(), L"GetDiscontinuousFacesCount", &status);
                 return status == 0 && Call(tool.Get(), L"Close") == 0;
             });
         }},
        {"power-select",
         [](Session& session, const Arguments& arguments, int n) {
             kv::ComPtr<IModelDoc2> part = session.Open(PartPath(arguments, n, false));
             kv::ComPtr<IDispatch> tool = session.Tool(L"VovozAvevuv");
             if (!part || !tool || Call(tool.Get(), L"Init") != 0 ||
                 Call(tool.Get(), L"SetSelectEntitiesTypes", LONG(1)) != 0 ||
                 Call(tool.Get(), L"SetEdgeConvexityFilter", true, false, false) != 0)
                 return -1.0;
             LONG status = -1;
             const double seconds = Timed([&] {
                 VARIANT counts;
                 kv::com::InvokeByName(tool.Get(), L"RunVovozAvevuv", DISPATCH_METHOD, &counts, LONG(0),
                                       &status);
                 VariantClear(&counts);
                 return status == 0;
             });
             Call(tool.Get(), L"Close");
             return seconds;
         }},
        {"thickness-analysis",
         [](Session& session, const Arguments& arguments, int n) {
             kv::ComPtr<IModelDoc2> part = session.Open(PartPath(arguments, n, false));
             kv::ComPtr<IDispatch> tool = session.Tool(L"ThicknessAnalysis");
             const std::wstring report = Report(arguments, "thickness");
             return Timed([&] {
                 return part && tool && Call(tool.Get(), L"Init") == 0 &&
                        Call(tool.Get(), L"RunThinAnalysis2", 0.005, LONG(1), LONG(2), report, false, false,
                             true) == 0 &&
                        Call(tool.Get(), L"Close") == 0;
             });
         }},
        {"feature-paint",
         [](Session& session, const Arguments& arguments, int n) {
             kv::ComPtr<IDispatch> tool = session.Tool(L"FeaturePaint");
             const std::wstring a = PartPath(arguments, n, false).wstring(),
                                b = PartPath(arguments, n, true).wstring();
             kv::ComPtr<IModelDoc2> target = session.Open(a), source = session.Open(b);
             if (!tool || !target || !source)
                 return -1.0;
             const double seconds = Timed([&] {
                 bool painted = true;
                 for (int k = 1; k <= std::max(1, n / 4); ++k)
                     painted = painted && Call(tool.Get(), L"FeaturePaint2", L"Fillet 7@" + b,
                                               L"Fillet " + std::to_wstring(k) + L"@" + a, false) == 0;
                 return painted;
             });
             WriteFigures(arguments, "feature-paint", n, {MassFigures(target.Get())});
             return seconds;
         }},
        {"simplify-volume",
         [](Session& session, const Arguments& arguments, int n) {
             kv::ComPtr<IModelDoc2> doc = session.Open(PartPath(arguments, n, false));
             if (!doc)
                 return -1.0;
             dnfrsPartDoc part(doc.Get());
             dnfrsRun().partDoc = &part;
             dnCandidateList candidates;
             int error = 0;
             const double seconds = Timed([&] {
                 CollectLowVolumeFeatures(0.01, true, CString(), candidates, &error, nullptr);
                 return error == 0;
             });
             std::vector<std::string> lines;
             for (int i = 0; i < candidates.GetSize(); ++i)
                 lines.push_back(kv::ToUtf8((*candidates.ElementAt(i))->featureName.GetString()) + " " +
                                 Exact((*candidates.ElementAt(i))->measure) + " " +
                                 Exact((*candidates.ElementAt(i))->reference));
             WriteFigures(arguments, "simplify-volume", n, lines);
             ClearCandidateList(candidates);
             dnfrsRun().partDoc = nullptr;
             return seconds;
         }},
    };
    return steps;
}

/// Runs `work` in a child process and answers the number it wrote back (negative when it failed).
/// The child has a KELVANE_HOME of its own, removed after it: the add-ins it registers and the
/// settings it writes are not those of another run, another step or another clone's bench.
double InChild(const std::function<double()>& work) {
    std::string home = (fs::temp_directory_path() / "scaling-home-XXXXXX").string();
    if (!mkdtemp(home.data()))
        return -1;
    struct RemoveHome {
        std::string path;
        ~RemoveHome() {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    } removeHome{home};
    int channel[2];
    if (pipe(channel) != 0)
        return -1;
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        close(channel[0]);
        setenv("KELVANE_HOME", home.c_str(), 1);
        const double value = work();
        (void)!write(channel[1], &value, sizeof value);
        close(channel[1]);
        std::fflush(stdout);
        _exit(0);
    }
    close(channel[1]);
    double value = -1;
    if (read(channel[0], &value, sizeof value) != ssize_t(sizeof value))
        value = -1;
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return value;
}

std::vector<int> Numbers(const char* text) {
    std::vector<int> numbers;
    std::stringstream list(text);
    for (std::string item; std::getline(list, item, ',');)
        if (int value = std::atoi(item.c_str()); value > 0)
            numbers.push_back(value);
    return numbers;
}

void PrintHelp() {
    std::printf("usage: scaling [--sizes 20,40,80,160] [--steps name,...] [--repeats R] [--folder DIR]\n"
                "               [--figures DIR] [--keep-parts]\n"
                "  Times each step on parts of n merged filleted bosses, one process per step and repeat,\n"
                "  and prints min and median seconds per size and the exponent of the growth from the\n"
                "  first size to the last (on the medians). With --figures, Simplify's volumes and the\n"
                "  painted part's mass properties go to DIR/<step>-<n>.txt, each number exactly. With\n"
                "  --keep-parts, parts an earlier run left in the folder are taken as they are. Runs may\n"
                "  share a folder: each keeps its own files in DIR/run-<process>, removed as it ends, and\n"
                "  renames the parts it makes into DIR whole. Steps:");
    for (const auto& [name, step] : Steps())
        std::printf(" %s", name.c_str());
    std::printf("\n");
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const bool hasValue = i + 1 < argc;
        if (option == "--help" || option == "-h") {
            PrintHelp();
            return 0;
        } else if (option == "--sizes" && hasValue) {
            arguments.sizes = Numbers(argv[++i]);
        } else if (option == "--steps" && hasValue) {
            std::stringstream list(argv[++i]);
            for (std::string item; std::getline(list, item, ',');)
                arguments.steps.push_back(item);
        } else if (option == "--repeats" && hasValue) {
            arguments.repeats = std::max(1, std::atoi(argv[++i]));
        } else if (option == "--folder" && hasValue) {
            arguments.folder = argv[++i];
        } else if (option == "--figures" && hasValue) {
            arguments.figures = argv[++i];
        } else if (option == "--keep-parts") {
            arguments.keepParts = true;
        } else {
            PrintHelp();
            return 2;
        }
    }
    std::vector<std::pair<std::string, Step>> chosen;
    for (const auto& entry : Steps())
        if (arguments.steps.empty() ||
            std::find(arguments.steps.begin(), arguments.steps.end(), entry.first) != arguments.steps.end())
            chosen.push_back(entry);
    if (chosen.empty() || arguments.sizes.empty()) {
        PrintHelp();
        return 2;
    }
    fs::create_directories(arguments.folder);
    arguments.own = arguments.folder / ("run-" + std::to_string(getpid()));
    fs::create_directories(arguments.own);
    struct RemoveOwn {
        fs::path path;
        ~RemoveOwn() {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    } removeOwn{arguments.own};
    for (int n : arguments.sizes)
        if (!(arguments.keepParts && fs::exists(PartPath(arguments, n, false)) &&
              fs::exists(PartPath(arguments, n, true))) &&
            InChild([&] { return Prepare(arguments, n) ? 0.0 : -1.0; }) < 0) {
            std::fprintf(stderr, "the parts of %d bosses could not be made in %s\n", n,
                         arguments.folder.c_str());
            return 1;
        }

    std::printf("%-24s", "step (s, min/median)");
    for (int n : arguments.sizes)
        std::printf(" %15d", n);
    std::printf(" %9s\n", "exponent");
    bool all = true;
    for (const auto& [name, step] : chosen) {
        std::printf("%-24s", name.c_str());
        std::vector<double> medians;
        for (int n : arguments.sizes) {
            std::vector<double> times;
            for (int r = 0; r < arguments.repeats; ++r)
                times.push_back(InChild([&, n] {
                    Session session;
                    return session.Ready() ? step(session, arguments, n) : -1.0;
                }));
            const double least = *std::min_element(times.begin(), times.end()), median = Median(times);
            all = all && least >= 0;
            medians.push_back(median);
            std::printf(" %7.3f/%7.3f", least, median);
            std::fflush(stdout);
        }
        const double first = medians.front(), last = medians.back();
        const double ratio = double(arguments.sizes.back()) / arguments.sizes.front();
        if (first > 0 && last > 0 && ratio > 1)
            std::printf(" %9.2f\n", std::log(last / first) / std::log(ratio));
        else
            std::printf(" %9s\n", "-");
    }
    return all ? 0 : 1;
}
