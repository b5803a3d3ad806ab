#include "tools/shapediff/GdfVolumeEngine.h"

#include "featurewrappers/dnModelServices.h"
#include "featurewrappers/modHostArrays.h"
#include "frameworkbase/dnTolerance.h"
#include "host/api/IEdge.h"
#include "host/api/IEnumBodies.h"
#include "host/api/IEnumFaces.h"
#include "host/api/IFace.h"
#include "host/api/IModeler.h"
#include "host/api/ISurface.h"
#include "platform/com/ArrayVariant.h"
#include "platform/com/RefCounted.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <future>
#include <mutex>
#include <thread>
#include <utility>

namespace {

/// The host's transform record of a pure scale: identity rotation, no translation.
std::array<double, 16> ScaleRecord(double factor) {
    return {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, factor, 0, 0, 0};
}

bool NeedsScale(double factor) {
    return factor > 1.0 + kGdfEpsilon;
}

/// One host operation of target with every tool; the host's code, result bodies into pieces.
/// Appends the bodies `results` hands out (none for null) to `bodies`.
void AppendBodies(IEnumBodies* results, GdfBodyList* bodies) {
    while (kv::ComPtr<IBody2> body = NextEnumItem<IBody2>(results))
        bodies->push_back(std::move(body));
}

/// The scale factor of one operation: the larger of the targets' and the tools', at most 10000.
double OperationScaleFactor(const GdfBodyList& targets, const GdfBodyList& tools) {
    double factor = GetScaleFactor(targets);
    const double toolFactor = GetScaleFactor(tools);
    if (toolFactor > factor + kGdfEpsilon)
        factor = toolFactor;
    if (factor > 10000.0 + kGdfEpsilon)
        factor = 10000.0;
    return factor;
}

int HostOperation(IBody2* target, const GdfBodyList& tools, long code, double tolerance,
                  GdfBodyList* pieces) {
    std::vector<IDispatch*> objects;
    for (const kv::ComPtr<IBody2>& tool : tools)
        objects.push_back(tool.Get());
    const _variant_t packed = kv::com::MakeArray(objects);
    LONG error = -1;
    kv::ComPtr<IEnumBodies> results;
    const HRESULT hr = target->Operations(code, packed, 0, 0, 0, tolerance, &error, &results);
    if (FAILED(hr))
        return -1;
    AppendBodies(results.Get(), pieces);
    return int(error);
}

/// Copies of every body, scaled by factor; false when one copy failed.
bool CopyAll(const GdfBodyList& bodies, double factor, GdfBodyList* copies) {
    copies->clear();
    for (const kv::ComPtr<IBody2>& body : bodies) {
        kv::ComPtr<IBody2> copy = CopyBody(body.Get(), factor);
        if (!copy)
            return false;
        copies->push_back(copy);
    }
    return true;
}

/// Work run beside the caller's on a thread of its own, or, where no thread can be had, when its
/// result is asked for.
constexpr std::launch kBeside = std::launch::async | std::launch::deferred;

/// Runs work(0) to work(count - 1), each once, taken in order by as many of the machine's threads
/// as there is work for, the caller's among them.
void Spread(size_t count, const std::function<void(size_t)>& work) {
    std::atomic<size_t> next{0};
    const auto take = [&work, &next, count] {
        for (size_t k = next++; k < count; k = next++)
            work(k);
    };
    const size_t tasks =
        std::clamp<size_t>(std::thread::hardware_concurrency(), 1, std::max<size_t>(count, 1));
    std::vector<std::future<void>> helpers;
    for (size_t task = 1; task < tasks; ++task)
        helpers.push_back(std::async(kBeside, take));
    take();
    for (std::future<void>& helper : helpers)
        helper.get();
}

bool GoOn(const GdfOperationContext& context, int done, int known) {
    return !context.progress || context.progress(done, known);
}

bool BudgetSpent(const GdfOperationContext& context) {
    return context.budget && context.budget->Spent();
}

using FractionReport = std::function<bool(double fraction)>;

/// `report` narrowed to the share of the work from `from` to `to` (fractions of it); none stays none.
FractionReport Share(const FractionReport& report, double from, double to) {
    if (!report)
        return {};
    return [report, from, to](double fraction) { return report(from + (to - from) * fraction); };
}

/// Hands the position of the kernel's Boolean to the run, on the run's own thread.
class KernelProgress final : public kv::com::RefCounted<IOperationProgress> {
public:
    explicit KernelProgress(FractionReport report) : report_(std::move(report)) {}
    HRESULT Advanced(double fraction) override { return report_(fraction) ? S_OK : S_FALSE; }

private:
    FractionReport report_;
};

/// Bounds the kernel Booleans the host runs for this thread while it lives: they end inside the
/// kernel when the user asks to stop and, once the run's budget started, when it runs out, so that
/// one long Boolean neither outlasts the budget nor keeps the user waiting; with `report`, they
/// show it how far they have gone, so that one long Boolean does not leave the user without news.
/// Never nested.
class KernelBounds {
public:
    explicit KernelBounds(const GdfOperationContext& context, FractionReport report = {})
        : modeler_(context.modeler) {
        if (!modeler_)
            return;
        modeler_->LimitOperations(context.budget ? context.budget->SecondsLeft() : 0.0, VARIANT_TRUE);
        if (report) {
            kv::ComPtr<IOperationProgress> progress;
            progress.Attach(new KernelProgress(std::move(report)));
            reporting_ = SUCCEEDED(modeler_->ReportOperations(progress.Get()));
        }
    }
    ~KernelBounds() {
        if (!modeler_)
            return;
        modeler_->LimitOperations(0.0, VARIANT_FALSE);
        if (reporting_)
            modeler_->ReportOperations(nullptr);
    }
    KernelBounds(const KernelBounds&) = delete;
    KernelBounds& operator=(const KernelBounds&) = delete;

private:
    IModeler* modeler_;
    bool reporting_ = false;
};

/// Whether the kernel ended the Boolean that answered `hostCode` for the user's stop (lowering
/// goOn) rather than for the budget: true for either.
bool EndedByBounds(int hostCode, const GdfOperationContext& context, bool* goOn) {
    if (hostCode != kv::host::body_operation::kStopped)
        return false;
    if (!BudgetSpent(context))
        *goOn = false;
    return true;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// Whether a piece of a cut lies below the plane: its farthest point along the normal is on it.
bool IsBelow(IBody2* piece, const double* centre, int axis) {
    double direction[3] = {0, 0, 0};
    direction[axis] = 1.0;
    double point[3] = {0, 0, 0};
    double spare = 0;
    if (FAILED(piece->GetExtremePoint(direction[0], direction[1], direction[2], &point[0], &point[1],
                                      &point[2], &spare)))
        return false;
    return std::fabs(point[axis] - centre[axis]) <= 1e-5;
}

/// One cut of body by the cutting sheet: at least two pieces without a cut fault, else false.
bool CutOnce(IBody2* body, IBody2* cutter, GdfBodyList* pieces, bool* hostError) {
    pieces->clear();
    *hostError = false;
    kv::ComPtr<IBody2> copy = CopyBody(body);
    if (!copy)
        return false;
    const int code =
        HostOperation(copy.Get(), GdfBodyList{kv::ComPtr<IBody2>(cutter)}, kGdfSubtract, 0.0, pieces);
    if (IsOperationError(code)) {
        *hostError = true;
        return false;
    }
    if (pieces->size() < 2)
        return false;
    return std::none_of(pieces->begin(), pieces->end(), [](const kv::ComPtr<IBody2>& piece) {
        return HasBodyFault(piece.Get(), kGdfFaultSplit);
    });
}

/// One sub-problem of the retry: target pieces against the tool pieces on their side.
struct SubProblem {
    GdfBodyList targets;
    GdfBodyList tools;
    int depth = 0;
};

} // namespace

void GdfBudget::StartAfterFailure(double seconds, int hostCode) {
    if (end_)
        return;
    end_ = std::chrono::steady_clock::now() +
           std::chrono::duration_cast<std::chrono::steady_clock::duration>(
               std::chrono::duration<double>(std::max(factor_ * seconds, minimumSeconds_)));
    failureCode_ = hostCode;
}

bool GdfBudget::Spent() const {
    return end_ && std::chrono::steady_clock::now() >= *end_;
}

double GdfBudget::SecondsLeft() const {
    if (!end_)
        return 0.0;
    // Handed to the kernel, 0 would mean no limit at all.
    constexpr double kAtOnce = 1e-9;
    return std::max(kAtOnce, std::chrono::duration<double>(*end_ - std::chrono::steady_clock::now()).count());
}

kv::ComPtr<IBody2> CopyBody(IBody2* body, double factor) {
    if (!body)
        return {};
    kv::ComPtr<IBody2> copy;
    if (FAILED(body->ICopy(&copy)) || !copy)
        return {};
    if (NeedsScale(factor) && !ScaleBody(copy.Get(), factor))
        return {};
    return copy;
}

bool ScaleBody(IBody2* body, double factor) {
    const std::array<double, 16> record = ScaleRecord(factor);
    VARIANT_BOOL done = 0;
    return body && SUCCEEDED(body->ISetXform(record.data(), &done)) && done;
}

double BodyVolume(IBody2* body) {
    double values[12] = {};
    if (!body || FAILED(body->IGetMassProperties(1.0, values)))
        return 0.0;
    return values[3];
}

GdfVolumeCheck CheckVolumeSums(double volumeA, double volumeB, double aMinusB, double bMinusA, double common,
                               bool checkB) {
    auto misses = [](double part, double sum) {
        return !std::isfinite(sum) || std::abs(sum - part) > kGdfVolumeSumTolerance * std::abs(part);
    };
    GdfVolumeCheck check;
    if (misses(volumeA, aMinusB + common)) {
        check.aMinusB = true;
        check.common = true;
    }
    if (checkB && misses(volumeB, bMinusA + common)) {
        check.bMinusA = true;
        check.common = true;
    }
    return check;
}

double TotalVolume(const GdfBodyList& bodies) {
    double sum = 0.0;
    for (const kv::ComPtr<IBody2>& body : bodies)
        sum += BodyVolume(body.Get());
    return sum;
}

bool AllBodiesValid(const GdfBodyList& bodies) {
    for (const kv::ComPtr<IBody2>& body : bodies) {
        LONG count = 0;
        VARIANT codes;
        VariantInit(&codes);
        const HRESULT hr = body ? body->CheckFaults(&count, &codes) : E_POINTER;
        VariantClear(&codes);
        if (FAILED(hr) || count > 0)
            return false;
    }
    return true;
}

namespace {
std::function<void(long, GdfBodyList*)>& ResultHook() {
    static std::function<void(long, GdfBodyList*)> hook;
    return hook;
}
} // namespace

void SetGdfResultHook(std::function<void(long code, GdfBodyList* output)> hook) {
    ResultHook() = std::move(hook);
}

void ApplyGdfResultHook(long code, GdfBodyList* output) {
    if (ResultHook())
        ResultHook()(code, output);
}

bool HasBodyFault(IBody2* body, int code) {
    LONG count = 0;
    VARIANT codes;
    VariantInit(&codes);
    if (!body || FAILED(body->CheckFaults(&count, &codes)) || count <= 0) {
        VariantClear(&codes);
        return false;
    }
    bool found = false;
    for (const LONG value : kv::com::ArrayElements<LONG>(codes))
        if (value == code) {
            found = true;
            break;
        }
    VariantClear(&codes);
    return found;
}

double GetScaleFactor(const GdfBodyList& bodies) {
    if (bodies.empty())
        return 1.0;
    double smallest = 1e-4;
    double largest = 0.0;
    for (const kv::ComPtr<IBody2>& body : bodies) {
        double box[6] = {};
        if (!body || FAILED(body->IGetBodyBox(box)))
            continue;
        for (int axis = 0; axis < 3; ++axis) {
            const double extent = std::fabs(box[axis + 3] - box[axis]);
            smallest = std::min(smallest, extent);
            largest = std::max(largest, extent);
        }
    }
    // A body flat along one axis (a sheet) would ask for an endless factor: it keeps 1.
    if (smallest <= 0.0)
        return 1.0;
    double factor = smallest < 1e-4 ? 1e-4 / smallest : 1.0;
    if (largest > 0.0 && factor > 2.0 + kGdfEpsilon && factor > 100.0 / largest + kGdfEpsilon)
        factor = 100.0 / largest;
    return factor;
}

int GetOperationErrorMessage(int hostCode) {
    static const struct {
        int code;
        int message;
    } table[] = {{1, 2846},   {2, 2847},    {3, 2853},    {4, 2854},    {5, 2887},
                 {7, 2852},   {96, 2850},   {543, 2849},  {545, 2851},  {547, 2842},
                 {972, 2848}, {1040, 2844}, {1058, 2843}, {1067, 2855}, {-1, 2845}};
    for (const auto& entry : table)
        if (entry.code == hostCode)
            return entry.message;
    return 0;
}

int RunBodyOperation(const GdfBodyList& targets, const GdfBodyList& tools, long code,
                     const GdfOperationContext& context, GdfBodyList* output, bool* goOn, int wholeError) {
    const double factor = OperationScaleFactor(targets, tools);

    GdfBodyList targetCopies;
    if (!CopyAll(targets, factor, &targetCopies))
        return -1;

    GdfBodyList produced;
    int result = kGdfOperationEmpty;
    bool ended = false;
    for (size_t index = 0; index < targetCopies.size(); ++index) {
        const kv::ComPtr<IBody2>& target = targetCopies[index];
        if (BudgetSpent(context)) {
            result = context.budget->FailureCode();
            ended = true;
            break;
        }
        GdfBodyList toolCopies;
        if (!CopyAll(tools, factor, &toolCopies)) {
            result = -1;
            ended = true;
            break;
        }
        if (context.alignment) {
            // The placement moves the scaled copy: its translation scales with the body.
            std::array<double, 16> placement;
            std::copy(context.alignment, context.alignment + 16, placement.begin());
            if (NeedsScale(factor))
                for (int i = 9; i < 12; ++i)
                    placement[i] *= factor;
            VARIANT_BOOL done = 0;
            target->ISetXform(placement.data(), &done);
        }
        kv::ComPtr<IBody2> retryTarget = CopyBody(target.Get());
        GdfBodyList retryTools;
        const bool retryReady = retryTarget && CopyAll(toolCopies, 1.0, &retryTools);

        GdfBodyList pieces;
        int error = wholeError;
        if (!IsOperationError(error)) {
            const auto start = std::chrono::steady_clock::now();
            {
                const double count = double(targetCopies.size());
                const KernelBounds bounds(
                    context, Share(context.kernelProgress, double(index) / count, (index + 1) / count));
                error = HostOperation(target.Get(), toolCopies, code, context.tolerance, &pieces);
            }
            if (EndedByBounds(error, context, goOn)) {
                result = *goOn ? context.budget->FailureCode() : kGdfOperationEmpty;
                ended = true;
                break;
            }
            if (IsOperationError(error) && context.budget)
                context.budget->StartAfterFailure(SecondsSince(start), error);
        }
        if (IsOperationError(error) && retryReady && context.modeler) {
            GdfBodyList retried;
            int retryError = error;
            // The retry's last count of pieces stays on show while they are glued.
            int shownPieces = 0;
            GdfOperationContext retryContext = context;
            retryContext.progress = [&context, &shownPieces](int done, int known) {
                shownPieces = known;
                return GoOn(context, done, known);
            };
            try {
                bool retriedAll = false;
                {
                    const KernelBounds bounds(context);
                    retriedAll = SplitAndRetry(code, retryTarget.Get(), retryTools, true, retryContext,
                                               &retried, goOn, &retryError);
                }
                if (retriedAll) {
                    MergePieces(&retried, context, shownPieces, goOn);
                    pieces = retried;
                    error = retried.empty() ? kGdfOperationEmpty : kGdfOperationDone;
                } else if (retryError != -1) {
                    error = retryError;
                }
            } catch (...) {
                error = kGdfRetryException;
            }
        }
        if (!*goOn) {
            ended = true;
            break;
        }
        if (IsOperationError(error)) {
            result = error;
            ended = true;
            break;
        }
        produced.insert(produced.end(), pieces.begin(), pieces.end());
    }
    if (!produced.empty() && NeedsScale(factor))
        for (const kv::ComPtr<IBody2>& body : produced)
            ScaleBody(body.Get(), 1.0 / factor);
    output->insert(output->end(), produced.begin(), produced.end());
    if (ended)
        return IsOperationError(result) ? result : kGdfOperationEmpty;
    return produced.empty() ? kGdfOperationEmpty : kGdfOperationDone;
}

bool RunSharedVolumeOperations(const GdfBodyList& a, const GdfBodyList& b, const GdfOperationContext& context,
                               GdfBodyList* const (&outputs)[3], int (&codes)[3]) {
    const auto isNull = [](const kv::ComPtr<IBody2>& body) { return !body; };
    if (a.empty() || b.empty() || std::any_of(a.begin(), a.end(), isNull) ||
        std::any_of(b.begin(), b.end(), isNull) || !context.modeler || context.alignment)
        return false;
    const double factor = OperationScaleFactor(a, b);
    // The host's shared intersection leaves the bodies as they are: only a scale needs copies,
    // and the two sides' are independent, B's made beside A's.
    GdfBodyList copiesA = a, copiesB = b;
    if (NeedsScale(factor)) {
        std::future<bool> madeB =
            std::async(kBeside, [&b, &copiesB, factor] { return CopyAll(b, factor, &copiesB); });
        const bool madeA = CopyAll(a, factor, &copiesA);
        if (!madeB.get() || !madeA)
            return false;
    }
    std::vector<IBody2*> first, second;
    for (const kv::ComPtr<IBody2>& body : copiesA)
        first.push_back(body.Get());
    for (const kv::ComPtr<IBody2>& body : copiesB)
        second.push_back(body.Get());
    LONG errors[3] = {-1, -1, -1};
    kv::ComPtr<IEnumBodies> results[3];
    if (FAILED(context.modeler->IVolumeOperations(LONG(first.size()), first.data(), LONG(second.size()),
                                                  second.data(), context.tolerance, errors, &results[0],
                                                  &results[1], &results[2])))
        return false;
    if (std::any_of(std::begin(errors), std::end(errors), [](LONG e) { return IsOperationError(int(e)); })) {
        std::copy(std::begin(errors), std::end(errors), codes);
        return false;
    }
    GdfBodyList pieces[3];
    for (int i = 0; i < 3; ++i) {
        AppendBodies(results[i].Get(), &pieces[i]);
        if (NeedsScale(factor))
            for (const kv::ComPtr<IBody2>& body : pieces[i])
                ScaleBody(body.Get(), 1.0 / factor);
        outputs[i]->insert(outputs[i]->end(), pieces[i].begin(), pieces[i].end());
        codes[i] = pieces[i].empty() ? kGdfOperationEmpty : kGdfOperationDone;
    }
    return true;
}

bool SplitByPlane(IBody2* target, const GdfBodyList& tools, IModeler* modeler, GdfSplitSides* sides) {
    double box[6] = {};
    if (!target || !modeler || FAILED(target->IGetBodyBox(box)))
        return false;
    double extent[3], centre[3];
    for (int axis = 0; axis < 3; ++axis) {
        extent[axis] = box[axis + 3] - box[axis];
        centre[axis] = box[axis] + extent[axis] / 2.0;
    }
    std::array<int, 3> axes = {0, 1, 2};
    std::stable_sort(axes.begin(), axes.end(), [&](int a, int b) { return extent[a] > extent[b]; });

    for (int attempt = 0; attempt < 3; ++attempt) {
        *sides = GdfSplitSides{};
        const int axis = axes[attempt];
        const bool lastTry = attempt == 2;
        double normal[3] = {0, 0, 0};
        normal[axis] = 1.0;
        double side = 0.0;
        for (int other = 0; other < 3; ++other)
            if (other != axis)
                side = std::max(side, extent[other]);
        // The sheet reaches past the box so that it cuts through every face it meets.
        side = side * 1.1 + 2 * kGdfEpsilon;
        kv::ComPtr<IBody2> cutter;
        if (FAILED(modeler->CreatePlanarSheet(centre, normal, side, side, 0, &cutter)) || !cutter)
            continue;

        GdfBodyList pieces;
        bool hostError = false;
        if (!CutOnce(target, cutter.Get(), &pieces, &hostError))
            continue;
        for (const kv::ComPtr<IBody2>& piece : pieces)
            (IsBelow(piece.Get(), centre, axis) ? sides->targetsBelow : sides->targetsAbove).push_back(piece);

        bool toolsCut = true;
        for (const kv::ComPtr<IBody2>& tool : tools) {
            GdfBodyList toolPieces;
            if (CutOnce(tool.Get(), cutter.Get(), &toolPieces, &hostError)) {
                for (const kv::ComPtr<IBody2>& piece : toolPieces)
                    (IsBelow(piece.Get(), centre, axis) ? sides->toolsBelow : sides->toolsAbove)
                        .push_back(piece);
                continue;
            }
            const bool faulty =
                std::any_of(toolPieces.begin(), toolPieces.end(), [](const kv::ComPtr<IBody2>& p) {
                    return HasBodyFault(p.Get(), kGdfFaultSplit);
                });
            if (faulty || (hostError && lastTry)) {
                toolsCut = false;
                break;
            }
            // A tool the plane leaves whole may still reach either half of the target.
            kv::ComPtr<IBody2> below = CopyBody(tool.Get());
            kv::ComPtr<IBody2> above = CopyBody(tool.Get());
            if (!below || !above) {
                toolsCut = false;
                break;
            }
            sides->toolsBelow.push_back(below);
            sides->toolsAbove.push_back(above);
        }
        if (toolsCut)
            return true;
    }
    *sides = GdfSplitSides{};
    return false;
}

bool SplitAndRetry(long code, IBody2* target, const GdfBodyList& tools, bool wholeFailed,
                   const GdfOperationContext& context, GdfBodyList* output, bool* goOn, int* error) {
    *error = -1;
    std::vector<SubProblem> pass;
    pass.push_back({GdfBodyList{kv::ComPtr<IBody2>(target)}, tools, 0});
    bool first = wholeFailed;
    // The pieces operated on and those known so far; the undivided target counts when it is tried.
    int done = 0, known = wholeFailed ? 0 : 1;
    while (!pass.empty()) {
        std::vector<SubProblem> next;
        for (SubProblem& problem : pass) {
            for (const kv::ComPtr<IBody2>& piece : problem.targets) {
                if (BudgetSpent(context))
                    return false;
                bool split = first;
                int hostCode = *error;
                if (!first) {
                    kv::ComPtr<IBody2> copy = CopyBody(piece.Get());
                    GdfBodyList toolCopies;
                    if (!copy || !CopyAll(problem.tools, 1.0, &toolCopies))
                        return false;
                    GdfBodyList pieces;
                    hostCode = HostOperation(copy.Get(), toolCopies, code, context.tolerance, &pieces);
                    if (!GoOn(context, ++done, known)) {
                        *goOn = false;
                        return false;
                    }
                    if (EndedByBounds(hostCode, context, goOn))
                        return false;
                    if (hostCode == kGdfOperationDone) {
                        split = std::any_of(pieces.begin(), pieces.end(), [](const kv::ComPtr<IBody2>& p) {
                            return HasBodyFault(p.Get(), kGdfFaultBadResult);
                        });
                        if (!split)
                            output->insert(output->end(), pieces.begin(), pieces.end());
                    } else {
                        split = hostCode != kGdfOperationEmpty;
                    }
                    if (split)
                        *error = hostCode;
                }
                first = false;
                if (!split)
                    continue;
                if (problem.depth >= kGdfMaxSplitDepth)
                    return false;
                GdfSplitSides sides;
                if (!SplitByPlane(piece.Get(), problem.tools, context.modeler, &sides))
                    return false;
                auto side = [&](GdfBodyList& targets, GdfBodyList& sideTools) {
                    if (targets.empty())
                        return;
                    if (!sideTools.empty()) {
                        known += int(targets.size());
                        next.push_back({std::move(targets), std::move(sideTools), problem.depth + 1});
                    } else if (code == kGdfSubtract)
                        output->insert(output->end(), targets.begin(), targets.end());
                };
                side(sides.targetsBelow, sides.toolsBelow);
                side(sides.targetsAbove, sides.toolsAbove);
            }
        }
        pass = std::move(next);
    }
    *error = -1;
    return true;
}

void MergePieces(GdfBodyList* bodies, const GdfOperationContext& context, int shownPieces, bool* goOn) {
    const double density = context.density;
    auto massValue = [density](IBody2* body) {
        double values[12] = {};
        if (FAILED(body->IGetMassProperties(density, values)))
            return 0.0;
        return values[4];
    };
    // Gluing tries a union for every pair: with many pieces it can take longer than the retry did.
    const KernelBounds bounds(context);
    for (size_t i = 0; i < bodies->size(); ++i) {
        for (size_t j = i + 1; j < bodies->size(); ++j) {
            // Pieces left apart still hold the right material: a spent budget ends the gluing only.
            if (BudgetSpent(context))
                return;
            if (!GoOn(context, shownPieces, shownPieces)) {
                *goOn = false;
                return;
            }
            kv::ComPtr<IBody2> first = CopyBody((*bodies)[i].Get());
            kv::ComPtr<IBody2> second = CopyBody((*bodies)[j].Get());
            if (!first || !second)
                continue;
            GdfBodyList united;
            const int hostCode = HostOperation(first.Get(), GdfBodyList{second}, kGdfUnite, 0.0, &united);
            if (EndedByBounds(hostCode, context, goOn))
                return;
            if (hostCode != kGdfOperationDone || united.size() != 1)
                continue;
            LONG valid = 0;
            united.front()->Check(&valid);
            const double value = massValue(united.front().Get());
            if (!valid && !(value > massValue((*bodies)[i].Get()) && value > massValue((*bodies)[j].Get())))
                continue;
            bodies->erase(bodies->begin() + long(j));
            bodies->erase(bodies->begin() + long(i));
            bodies->push_back(united.front());
            // The scan resumes where the first of the two stood.
            j = i;
        }
    }
}

namespace {

/// The values of an edge's curve record (IEdge::IGetCurveParams).
constexpr size_t kEdgeRecordSize = 12;
/// How far the volumes of two bodies alike may differ, as a fraction of the larger.
constexpr double kSameVolume = 1e-9;

/// What tells two bodies apart at once: the box and the face and edge counts.
struct BodyOutline {
    double box[6] = {};
    LONG faces = -1, edges = -1;
    bool read = false;
};

BodyOutline ReadOutline(IBody2* body) {
    BodyOutline outline;
    outline.read = body && SUCCEEDED(body->IGetBodyBox(outline.box)) &&
                   SUCCEEDED(body->GetFaceCount(&outline.faces)) &&
                   SUCCEEDED(body->GetEdgeCount(&outline.edges));
    return outline;
}

bool SameOutline(const BodyOutline& a, const BodyOutline& b) {
    return a.read && b.read && a.faces == b.faces && a.edges == b.edges && dnAreSameDoubles(a.box, b.box, 6);
}

/// Whether two boxes overlap or come within the epsilon of one another.
bool BoxesMeet(const double* a, const double* b) {
    for (int axis = 0; axis < 3; ++axis)
        if (a[axis] > b[axis + 3] + kGdfEpsilon || b[axis] > a[axis + 3] + kGdfEpsilon)
            return false;
    return true;
}

/// The faces of a body in body order; false when the host lists none of them.
bool ReadFaces(IBody2* body, std::vector<kv::ComPtr<IFace2>>* faces) {
    kv::ComPtr<IEnumFaces> all;
    if (FAILED(body->EnumFaces(&all)) || !all)
        return false;
    while (kv::ComPtr<IFace2> face = NextEnumItem<IFace2>(all.Get()))
        faces->push_back(std::move(face));
    return true;
}

/// A face's geometry as values: its sense against the surface, its parameter bounds, loop and edge
/// counts, the surface's kind and the parameters of that kind (a B-spline record for a surface of
/// no analytic kind); false where the host answers part of it only.
bool FaceRecord(IFace2* face, std::vector<double>* record) {
    VARIANT_BOOL opposite = 0;
    double bounds[4] = {};
    LONG loops = 0, edges = 0, identity = 0;
    kv::ComPtr<ISurface> surface;
    if (!face || FAILED(face->FaceInSurfaceSense(&opposite)) || FAILED(face->IGetUVBounds(bounds)) ||
        FAILED(face->GetLoopCount(&loops)) || FAILED(face->GetEdgeCount(&edges)) ||
        FAILED(face->IGetSurface(&surface)) || !surface || FAILED(surface->Identity(&identity)))
        return false;
    record->assign({double(opposite != 0), bounds[0], bounds[1], bounds[2], bounds[3], double(loops),
                    double(edges), double(identity)});
    // The parameters of each analytic kind: how the surface gives them and how many there are.
    static const struct {
        LONG identity;
        HRESULT (ISurface::*read)(double*);
        int count;
    } kinds[] = {{kv::host::kSurfacePlane, &ISurface::get_IPlaneParams, 6},
                 {kv::host::kSurfaceCylinder, &ISurface::get_ICylinderParams, 7},
                 {kv::host::kSurfaceCone, &ISurface::get_IConeParams, 8},
                 {kv::host::kSurfaceSphere, &ISurface::get_ISphereParams, 4},
                 {kv::host::kSurfaceTorus, &ISurface::get_ITorusParams, 8}};
    const auto kind = std::find_if(std::begin(kinds), std::end(kinds),
                                   [identity](const auto& entry) { return entry.identity == identity; });
    if (kind == std::end(kinds)) {
        LONG size = 0;
        if (FAILED(surface->IGetBSurfParamsSize(0, &size)) || size <= 0)
            return false;
        const size_t start = record->size();
        record->resize(start + size_t(size));
        return SUCCEEDED(surface->IGetBSurfParams(0, record->data() + start));
    }
    double values[8] = {};
    const int count = kind->count;
    if (FAILED((surface.Get()->*kind->read)(values)))
        return false;
    record->insert(record->end(), values, values + count);
    return true;
}

/// The curve records of a body's edges in body order (twelve values each); false where the host
/// answers part of them only.
bool EdgeRecords(IBody2* body, std::vector<double>* records) {
    for (const kv::ComPtr<IDispatch>& object : TakeObjects(body, &IBody2::GetEdges)) {
        kv::ComPtr<IEdge> edge;
        if (!object ||
            object->QueryInterface(IID_IEdge, reinterpret_cast<void**>(edge.GetAddressOf())) != S_OK)
            return false;
        const size_t start = records->size();
        records->resize(start + kEdgeRecordSize);
        if (FAILED(edge->IGetCurveParams(records->data() + start)))
            return false;
    }
    return true;
}

/// The body's vertices the edge records name: their distinct handles (values 9 and 11; 0 for
/// none).
size_t VertexCount(const std::vector<double>& records) {
    std::vector<double> handles;
    for (size_t start = 0; start + kEdgeRecordSize <= records.size(); start += kEdgeRecordSize)
        for (const size_t end : {size_t(9), size_t(11)})
            if (records[start + end] != 0.0)
                handles.push_back(records[start + end]);
    std::sort(handles.begin(), handles.end());
    return size_t(std::unique(handles.begin(), handles.end()) - handles.begin());
}

} // namespace

bool AreBodiesAlike(IBody2* a, IBody2* b) {
    if (!a || !b || !SameOutline(ReadOutline(a), ReadOutline(b)))
        return false;
    std::vector<double> edgesA, edgesB;
    if (!EdgeRecords(a, &edgesA) || !EdgeRecords(b, &edgesB) || edgesA.size() != edgesB.size())
        return false;
    for (size_t start = 0; start < edgesA.size(); start += kEdgeRecordSize)
        if (!AreCurveRecordsEqual(edgesA.data() + start, edgesB.data() + start))
            return false;
    if (VertexCount(edgesA) != VertexCount(edgesB))
        return false;
    std::vector<kv::ComPtr<IFace2>> facesA, facesB;
    if (!ReadFaces(a, &facesA) || !ReadFaces(b, &facesB) || facesA.size() != facesB.size())
        return false;
    std::vector<double> recordA, recordB;
    for (size_t i = 0; i < facesA.size(); ++i)
        if (!FaceRecord(facesA[i].Get(), &recordA) || !FaceRecord(facesB[i].Get(), &recordB) ||
            recordA.size() != recordB.size() ||
            !dnAreSameDoubles(recordA.data(), recordB.data(), int(recordA.size())))
            return false;
    return true;
}

std::vector<GdfUnchangedPair> FindUnchangedBodies(const GdfBodyList& a, const GdfBodyList& b,
                                                  const GdfOperationContext& context) {
    std::vector<BodyOutline> outlinesA, outlinesB;
    for (const kv::ComPtr<IBody2>& body : a)
        outlinesA.push_back(ReadOutline(body.Get()));
    for (const kv::ComPtr<IBody2>& body : b)
        outlinesB.push_back(ReadOutline(body.Get()));
    const auto unread = [](const BodyOutline& outline) { return !outline.read; };
    if (std::any_of(outlinesA.begin(), outlinesA.end(), unread) ||
        std::any_of(outlinesB.begin(), outlinesB.end(), unread))
        return {};
    // Each body of A with its twin: the first body of B not yet taken that is the same.
    std::vector<std::optional<size_t>> twinOfA(a.size());
    std::vector<bool> twinned(b.size());
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b.size(); ++j)
            if (!twinned[j] && SameOutline(outlinesA[i], outlinesB[j]) &&
                AreBodiesAlike(a[i].Get(), b[j].Get())) {
                twinOfA[i] = j;
                twinned[j] = true;
                break;
            }
    // A twin whose box meets other bodies is unchanged only where it holds no volume in common with
    // any of them, which the kernel tells body by body: one intersection of two bodies is far
    // cheaper than one of a body with all it meets, which also meets those with one another. A
    // body of B that is the twin of one of A stands for it, being the same; a test between two
    // twins of A answers for both.
    struct Test {
        size_t first;
        IBody2* second;
        std::optional<size_t> secondTwin;
        bool apart = false;
    };
    std::vector<Test> tests;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!twinOfA[i])
            continue;
        const double* box = outlinesA[i].box;
        for (size_t k = 0; k < a.size(); ++k)
            if (k != i && BoxesMeet(outlinesA[k].box, box) && !(twinOfA[k] && k < i))
                tests.push_back({i, a[k].Get(), twinOfA[k] ? std::optional<size_t>(k) : std::nullopt});
        for (size_t l = 0; l < b.size(); ++l)
            if (!twinned[l] && BoxesMeet(outlinesB[l].box, box))
                tests.push_back({i, b[l].Get(), std::nullopt});
    }
    std::vector<GdfUnchangedPair> twins;
    for (size_t i = 0; i < a.size(); ++i)
        if (twinOfA[i])
            twins.push_back({i, *twinOfA[i], 0.0, 0.0});
    // The tests the run's own thread takes show the user the run is alive, at its start, and let
    // them stop it; the others' threads have nowhere to show anything.
    const std::thread::id runThread = std::this_thread::get_id();
    const FractionReport alive = Share(context.kernelProgress, 0.0, 0.0);
    // A body may meet many others: each test copies its two bodies when it starts, one test after
    // another, and lets the copies go when it ends.
    std::mutex copying;
    Spread(twins.size() + tests.size(), [&](size_t k) {
        if (k < twins.size()) {
            twins[k].volumeA = BodyVolume(a[twins[k].a].Get());
            twins[k].volumeB = BodyVolume(b[twins[k].b].Get());
            return;
        }
        Test& test = tests[k - twins.size()];
        // Copies for the kernel, which may widen the tolerances of what it operates on, scaled as
        // the Booleans would scale the two.
        kv::ComPtr<IBody2> first, second;
        {
            const std::lock_guard<std::mutex> lock(copying);
            const double factor = OperationScaleFactor({a[test.first]}, {kv::ComPtr<IBody2>(test.second)});
            first = CopyBody(a[test.first].Get(), factor);
            second = CopyBody(test.second, factor);
        }
        if (!first || !second)
            return;
        GdfBodyList common;
        const KernelBounds bounds(context,
                                  std::this_thread::get_id() == runThread ? alive : FractionReport{});
        test.apart = HostOperation(first.Get(), {second}, kGdfIntersect, context.tolerance, &common) ==
                         kGdfOperationEmpty &&
                     common.empty();
    });
    std::vector<bool> apart(a.size(), true);
    for (const Test& test : tests)
        if (!test.apart) {
            apart[test.first] = false;
            if (test.secondTwin)
                apart[*test.secondTwin] = false;
        }
    std::vector<GdfUnchangedPair> pairs;
    for (const GdfUnchangedPair& twin : twins) {
        const double larger = std::max(std::abs(twin.volumeA), std::abs(twin.volumeB));
        if (apart[twin.a] && std::abs(twin.volumeA - twin.volumeB) <= kSameVolume * larger)
            pairs.push_back(twin);
    }
    return pairs;
}

namespace {

/// The volumes of the three result lists (with `volumes`) and whether each list passes the host's
/// body check.
struct ResultFigures {
    std::array<double, 3> volumes{};
    std::array<bool, 3> valid{true, true, true};
};

/// ResultFigures of the results, the work spread over the machine's threads: a part of many bodies
/// gives as many results, each measured and checked on its own. A body's volume and its check are
/// separate pieces of work, taken largest body first, so that the one large body of a comparison
/// has both running side by side instead of one after the other behind the small ones. The common
/// bodies from `knownCommon` on are copies of unchanged bodies: their volume, `knownVolume` in all,
/// was read before, and they are only checked.
ResultFigures MeasureResults(const GdfBodyList (&results)[3], bool volumes, size_t knownCommon,
                             double knownVolume) {
    struct Work {
        int list;
        size_t index;
        IBody2* body;
        LONG faces;
        bool volume;
    };
    std::vector<Work> work;
    for (int list = 0; list < 3; ++list)
        for (size_t index = 0; index < results[list].size(); ++index) {
            IBody2* body = results[list][index].Get();
            LONG faces = 0;
            if (body)
                body->GetFaceCount(&faces);
            if (volumes && (list != 2 || index < knownCommon))
                work.push_back({list, index, body, faces, true});
            work.push_back({list, index, body, faces, false});
        }
    std::stable_sort(work.begin(), work.end(),
                     [](const Work& x, const Work& y) { return x.faces > y.faces; });
    // Each answer in its own slot, so that the sums do not depend on which thread took what.
    std::vector<double> answers(work.size(), 0.0);
    Spread(work.size(), [&work, &answers](size_t k) {
        const Work& item = work[k];
        answers[k] = item.volume ? BodyVolume(item.body)
                                 : (AllBodiesValid({kv::ComPtr<IBody2>(item.body)}) ? 1.0 : 0.0);
    });
    // The volumes summed in the results' own order.
    ResultFigures figures;
    std::vector<double> volumeOf[3];
    for (int list = 0; list < 3; ++list)
        volumeOf[list].resize(results[list].size(), 0.0);
    for (size_t k = 0; k < work.size(); ++k) {
        const Work& item = work[k];
        if (!item.volume) {
            figures.valid[item.list] = figures.valid[item.list] && answers[k] != 0.0;
            continue;
        }
        volumeOf[item.list][item.index] = answers[k];
    }
    for (int list = 0; list < 3; ++list)
        for (const double volume : volumeOf[list])
            figures.volumes[list] += volume;
    figures.volumes[2] += knownVolume;
    return figures;
}

/// Marks the results that miss their parts' volumes or fail the host's body check. The parts'
/// volumes come from `partVolumes`, read while the Booleans ran; the common bodies from
/// `knownCommon` on hold `knownVolume` (MeasureResults).
void CheckResults(GdfVolumeRun* run, std::future<std::array<double, 2>>& partVolumes, bool checkB,
                  size_t knownCommon, double knownVolume) {
    const bool allProduced = std::none_of(std::begin(run->codes), std::end(run->codes), IsOperationError);
    const ResultFigures figures = MeasureResults(run->results, allProduced, knownCommon, knownVolume);
    const std::array<double, 2> parts = partVolumes.get();

    GdfVolumeCheck check;
    if (allProduced)
        check = CheckVolumeSums(parts[0], parts[1], figures.volumes[0], figures.volumes[1],
                                figures.volumes[2], checkB);
    check.aMinusB = check.aMinusB || !figures.valid[0];
    check.bMinusA = check.bMinusA || !figures.valid[1];
    check.common = check.common || !figures.valid[2];
    const bool flagged[3] = {check.aMinusB, check.bMinusA, check.common};
    for (int i = 0; i < 3; ++i)
        if (flagged[i] && !IsOperationError(run->codes[i]))
            run->codes[i] = kGdfInconsistentResult;
    run->inconsistent = check.Failed();
}

} // namespace

GdfVolumeRun RunVolumeComparison(const GdfBodyList& solidsA, const GdfBodyList& solidsB,
                                 const GdfOperationContext& context,
                                 const std::function<bool(int)>& stepDone) {
    GdfVolumeRun run;
    // A body B holds unchanged is all common volume and shares no volume with any other: it needs
    // no Boolean, and the Booleans take the other bodies as they would take them all. Only where
    // each part keeps a body for them: a part all of whose bodies the other holds unchanged is
    // compared whole, as before, so that a kernel that cannot operate on the parts still says so.
    // Bodies the run places are compared where they stand only once placed: they all go to the
    // Booleans.
    std::vector<GdfUnchangedPair> unchanged;
    if (!context.alignment)
        unchanged = FindUnchangedBodies(solidsA, solidsB, context);
    if (unchanged.size() == solidsA.size() || unchanged.size() == solidsB.size())
        unchanged.clear();
    GdfBodyList unchangedCommon;
    for (const GdfUnchangedPair& pair : unchanged)
        if (kv::ComPtr<IBody2> copy = CopyBody(solidsA[pair.a].Get()))
            unchangedCommon.push_back(std::move(copy));
    // A copy the host refused leaves all bodies to the Booleans.
    if (unchangedCommon.size() != unchanged.size()) {
        unchanged.clear();
        unchangedCommon.clear();
    }
    GdfBodyList a = solidsA, b = solidsB;
    double unchangedA = 0.0, unchangedB = 0.0;
    if (!unchanged.empty()) {
        std::vector<bool> takenA(solidsA.size()), takenB(solidsB.size());
        for (const GdfUnchangedPair& pair : unchanged) {
            takenA[pair.a] = takenB[pair.b] = true;
            unchangedA += pair.volumeA;
            unchangedB += pair.volumeB;
        }
        const auto rest = [](const GdfBodyList& bodies, const std::vector<bool>& taken) {
            GdfBodyList left;
            for (size_t i = 0; i < bodies.size(); ++i)
                if (!taken[i])
                    left.push_back(bodies[i]);
            return left;
        };
        a = rest(solidsA, takenA);
        b = rest(solidsB, takenB);
    }
    // The Booleans work on copies and leave the parts as they are, so the parts' volumes, which
    // the check of the results needs, are read beside them.
    std::future<std::array<double, 2>> partVolumes = std::async(kBeside, [&a, &b, unchangedA, unchangedB] {
        return std::array<double, 2>{TotalVolume(a) + unchangedA, TotalVolume(b) + unchangedB};
    });

    // All bodies share one intersection for the three operations; anything the shared path cannot
    // take runs the operations one by one, with their retries.
    GdfBodyList* const outputs[3] = {&run.results[0], &run.results[1], &run.results[2]};
    int sharedCodes[3] = {kGdfOperationDone, kGdfOperationDone, kGdfOperationDone};
    bool shared = false;
    {
        const auto start = std::chrono::steady_clock::now();
        {
            const KernelBounds bounds(context, context.kernelProgress);
            shared = RunSharedVolumeOperations(a, b, context, outputs, sharedCodes);
        }
        // A stop the user asked for ends the run here; a budget spent meanwhile answers below.
        EndedByBounds(sharedCodes[0], context, &run.goOn);
        const int* failed = std::find_if(std::begin(sharedCodes), std::end(sharedCodes), IsOperationError);
        if (failed != std::end(sharedCodes) && context.budget)
            context.budget->StartAfterFailure(SecondsSince(start), *failed);
    }
    const bool singleBodies = a.size() == 1 && b.size() == 1;
    struct Step {
        const GdfBodyList* targets;
        const GdfBodyList* tools;
        long code;
        int percent;
    };
    const Step steps[3] = {
        {&a, &b, kGdfSubtract, 30}, {&b, &a, kGdfSubtract, 60}, {&a, &b, kGdfIntersect, 100}};
    int donePercent = 0;
    // The common bodies the Booleans gave; the copies of the unchanged bodies follow them.
    size_t booleanCommon = SIZE_MAX;
    for (int i = 0; i < 3 && run.goOn; ++i) {
        const Step& step = steps[i];
        // An operation the shared intersection of two single bodies failed would meet the same
        // intersection whole: it goes to its retry at once. A body of several meets only its own.
        const int wholeError =
            singleBodies && IsOperationError(sharedCodes[i]) ? sharedCodes[i] : kGdfOperationDone;
        GdfOperationContext stepContext = context;
        stepContext.kernelProgress = Share(context.kernelProgress, donePercent / 100.0, step.percent / 100.0);
        run.codes[i] = shared ? sharedCodes[i]
                              : RunBodyOperation(*step.targets, *step.tools, step.code, stepContext,
                                                 &run.results[i], &run.goOn, wholeError);
        ApplyGdfResultHook(step.code, &run.results[i]);
        if (step.code == kGdfIntersect && !unchangedCommon.empty() && !IsOperationError(run.codes[i])) {
            booleanCommon = run.results[i].size();
            run.results[i].insert(run.results[i].end(), unchangedCommon.begin(), unchangedCommon.end());
            run.codes[i] = kGdfOperationDone;
        }
        run.goOn = run.goOn && (!stepDone || stepDone(step.percent));
        donePercent = step.percent;
    }
    // A kernel that went wrong can answer success with results that miss material or hold it
    // twice: the results must add up to the parts and pass the host's body check. Each of A's
    // bodies is cut and intersected on its own, so A's sum holds for any bodies; B's holds only
    // where neither part's bodies overlap one another (an assembly's may), so it is checked for
    // two single bodies.
    if (run.goOn)
        CheckResults(&run, partVolumes, solidsA.size() == 1 && solidsB.size() == 1, booleanCommon,
                     booleanCommon == SIZE_MAX ? 0.0 : unchangedA);
    return run;
}
