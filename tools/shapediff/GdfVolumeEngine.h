// The Boolean road of the volume comparison: one host operation over copies of the target and tool
// bodies, with a scale factor for tiny parts and a plane-by-plane retry of a failing body whose
// result pieces are glued back together afterwards. Lengths are metres.
#pragma once

#include "host/api/IBody.h"
#include "host/api/IModeler.h"
#include "platform/com/ComPtr.h"

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

struct IModeler;

using GdfBodyList = std::vector<kv::ComPtr<IBody2>>;

/// The epsilon of every extent and scale-factor test.
inline constexpr double kGdfEpsilon = 1e-4;
/// Host Boolean codes.
inline constexpr long kGdfIntersect = kv::host::kBooleanIntersect;
inline constexpr long kGdfSubtract = kv::host::kBooleanSubtract;
inline constexpr long kGdfUnite = kv::host::kBooleanUnite;
/// Host answers of one operation: done, and done without any body left.
inline constexpr int kGdfOperationDone = kv::host::body_operation::kOk;
inline constexpr int kGdfOperationEmpty = kv::host::body_operation::kEmptyResult;
/// The run's own code: the retry of a failed operation threw.
inline constexpr int kGdfRetryException = 1058;
/// How often a piece is cut in halves before the retry gives up with the host's code: scripted runs
/// have no cancel, so the retry must end on its own.
inline constexpr int kGdfMaxSplitDepth = 6;
/// Body check faults: a cut that did not divide, a bad Boolean result.
inline constexpr int kGdfFaultSplit = 13;
inline constexpr int kGdfFaultBadResult = 19;

/// How far vol(A − B) + vol(A ∩ B) may stray from vol(A) (and the same for B), as a fraction of
/// that part's volume, before the volume results are taken as wrong: well above the error of the
/// kernel's volume integration, far below any difference a Boolean that went wrong leaves.
inline constexpr double kGdfVolumeSumTolerance = 1e-3;
/// The code an operation gets when its results do not add up or a result body fails the host's
/// body check: the host's own code for a failure without a cause of its own.
inline constexpr int kGdfInconsistentResult = -1;

/// Which of the three results (A − B, B − A, A ∩ B) cannot be trusted after the Booleans: those
/// in a sum that misses its part's volume by more than kGdfVolumeSumTolerance of it. B's sum is
/// checked only with `checkB` (it holds where no two bodies of a part overlap). Volumes in any
/// one unit.
struct GdfVolumeCheck {
    bool aMinusB = false, bMinusA = false, common = false;
    bool Failed() const { return aMinusB || bMinusA || common; }
};
GdfVolumeCheck CheckVolumeSums(double volumeA, double volumeB, double aMinusB, double bMinusA, double common,
                               bool checkB = true);

/// Volume of every body of a list (cubic metres).
double TotalVolume(const GdfBodyList& bodies);
/// True when the host's body check finds no fault on any body of the list.
bool AllBodiesValid(const GdfBodyList& bodies);

/// Lets a test change what an operation of the volume comparison produced (code 15901 or 15902,
/// targets first), as a kernel that went wrong would; an empty function removes the hook.
void SetGdfResultHook(std::function<void(long code, GdfBodyList* output)> hook);
/// Runs the hook, if any, on an operation's output.
void ApplyGdfResultHook(long code, GdfBodyList* output);

/// How long the rest of a run may take once an operation failed on the whole bodies, as a
/// multiple of that failed attempt's own time: a pair the kernel cannot operate on answers after
/// about three times one operation instead of after every retry the cuts allow.
inline constexpr double kGdfRetryBudget = 2.0;
/// The least time the retries get: a kernel that refuses a body at once says nothing of what one
/// operation on it costs, and the pieces of a small part need a few seconds.
inline constexpr double kGdfMinimumRetrySeconds = 10.0;

/// The time a run may still spend after its first failure: retries and further operations start
/// only while it lasts. Unlimited until a failure starts it.
class GdfBudget {
public:
    explicit GdfBudget(double factor = kGdfRetryBudget, double minimumSeconds = kGdfMinimumRetrySeconds)
        : factor_(factor), minimumSeconds_(minimumSeconds) {}
    /// A whole operation failed with `hostCode` after `seconds`; the first failure sets the budget.
    void StartAfterFailure(double seconds, int hostCode);
    /// True once the budget started and ran out.
    bool Spent() const;
    /// The host code of the failure that started the budget (-1 before one).
    int FailureCode() const { return failureCode_; }
    /// The seconds left once the budget started (a tiny positive time once it is spent), 0 before:
    /// what the kernel's Booleans are given (IModeler::LimitOperations).
    double SecondsLeft() const;

private:
    double factor_;
    double minimumSeconds_;
    std::optional<std::chrono::steady_clock::time_point> end_;
    int failureCode_ = -1;
};

/// What an operation needs besides its bodies.
struct GdfOperationContext {
    /// Makes the planar cutting bodies of the retry; without it no retry happens.
    IModeler* modeler = nullptr;
    /// The fuzzy value handed to the host (the "PosTolerance" setting, 0 when missing).
    double tolerance = 0.0;
    /// 16 values placing each target copy (the host's transform record); null for none.
    const double* alignment = nullptr;
    /// Called between host operations of a retry with the pieces done and the pieces known so
    /// far; false stops the run.
    std::function<bool(int done, int known)> progress;
    /// Called while a kernel Boolean on whole bodies runs, each time it moved on, with how far the
    /// operation (or RunVolumeComparison's three) has gone, 0 to 1; false stops the run, ending the
    /// Boolean inside the kernel. Needs `modeler`; the retry's pieces report through `progress`.
    std::function<bool(double fraction)> kernelProgress;
    /// The run's time limit after a failure; null for none.
    GdfBudget* budget = nullptr;
    /// Density of the mass properties that decide whether two pieces glue well.
    double density = 1.0;
};

/// The factor that lifts the smallest extent of the bodies to 1e-4 (1.0 for an empty list and for
/// bodies no extent of which is below it), lowered to 100 / largest extent when both are above 2.
double GetScaleFactor(const GdfBodyList& bodies);

/// The message id of a host error code of an operation; 0 for a code without message.
int GetOperationErrorMessage(int hostCode);

/// True for a host code that reports a failure (neither done nor empty).
inline bool IsOperationError(int hostCode) {
    return hostCode != kGdfOperationDone && hostCode != kGdfOperationEmpty;
}

/// Runs `code` on a copy of every target with copies of all tools and appends the result bodies to
/// output. Answers 0 when bodies were produced and no error ended the run, else the last host code
/// (6 when nothing came out). A stop through the progress lowers goOn. `wholeError`, a host error
/// the whole operation is already known to end with, sends it straight to the retry; a spent
/// budget answers the code of the failure that spent it.
int RunBodyOperation(const GdfBodyList& targets, const GdfBodyList& tools, long code,
                     const GdfOperationContext& context, GdfBodyList* output, bool* goOn,
                     int wholeError = kGdfOperationDone);

/// The three volume operations of A's bodies against B's (each of A − all of B, each of B − all of
/// A, each of A ∩ all of B) from the host's one shared intersection of them all, which changes no
/// body: on the bodies themselves, or on scaled copies where RunBodyOperation would scale.
/// Appends the results to the three outputs and sets the three codes (done or empty); false,
/// with nothing appended, when the host cannot take that path (codes untouched) or any operation
/// failed (codes then hold the host's): the caller then runs the operations one by one, retries
/// included.
bool RunSharedVolumeOperations(const GdfBodyList& a, const GdfBodyList& b, const GdfOperationContext& context,
                               GdfBodyList* const (&outputs)[3], int (&codes)[3]);

/// True when the two bodies are geometrically the same: the same box, face, edge and vertex
/// counts, and, face by face and edge by edge in body order, the same surface (kind, parameters,
/// sense and parameter bounds) and the same curve record, all within the tolerance the host's
/// curve records compare by. False for a null body and wherever the host answers part of it only.
bool AreBodiesAlike(IBody2* a, IBody2* b);

/// A body of A and one of B that are geometrically the same (AreBodiesAlike, and their volumes
/// agree) and that hold no volume in common with any other body of either part: the volume
/// comparison takes it as common volume without a Boolean. Indices into the two lists, and each
/// body's volume.
struct GdfUnchangedPair {
    size_t a = 0, b = 0;
    double volumeA = 0.0, volumeB = 0.0;
};
/// Every such pair of the two lists, in A's order; none when a body of either is null or gives no
/// box. A pair whose box meets another body's is taken only where a kernel intersection of copies
/// (at `context.tolerance`, within its bounds) leaves nothing of it; those intersections run side
/// by side on the machine's threads.
std::vector<GdfUnchangedPair> FindUnchangedBodies(const GdfBodyList& a, const GdfBodyList& b,
                                                  const GdfOperationContext& context);

/// The three results of a volume comparison (A − B, B − A, A ∩ B) and their host codes.
struct GdfVolumeRun {
    GdfBodyList results[3];
    int codes[3] = {kGdfOperationEmpty, kGdfOperationEmpty, kGdfOperationEmpty};
    /// Lowered when the user stopped the run.
    bool goOn = true;
    /// Results that miss their parts' volumes or fail the host's body check (their codes then
    /// read kGdfInconsistentResult).
    bool inconsistent = false;
};

/// The volume comparison of A's solids with B's (placed where they are compared): the three
/// operations, from one shared intersection of all bodies where the host can take them, then the
/// check that the results add up to the parts and pass the host's body check. A pair of
/// FindUnchangedBodies adds a copy of A's body to the common result, after the Booleans' pieces,
/// and nothing to either difference: it is left out of the Booleans. Each body's volume is read
/// once, by the pairing or beside the Booleans, and the check takes it from there.
/// `stepDone(percent)` is called after each operation with 30, 60 and 100; false stops the run.
/// The kernel's progress reaches `context.kernelProgress` as a fraction of the three operations,
/// each taking the share up to its percent. Once an operation fails on the whole
/// bodies, the rest of the run keeps within `context.budget`. With `context.modeler`, a kernel
/// Boolean ends where it stands at the user's stop (Ctrl-C, which lowers goOn) and when the budget
/// runs out (the operation then answers the code of the failure that started it).
GdfVolumeRun RunVolumeComparison(const GdfBodyList& solidsA, const GdfBodyList& solidsB,
                                 const GdfOperationContext& context,
                                 const std::function<bool(int)>& stepDone);

/// Cuts the failing target and its tools in halves and runs the operation on each side, until
/// every piece worked or kGdfMaxSplitDepth cuts were made. `wholeFailed` skips the first try of the
/// undivided target. Appends what the pieces gave to output; false when a copy failed, the depth
/// or the context's budget ran out (error then holds the host's last code) or the run was stopped
/// (goOn lowered).
bool SplitAndRetry(long code, IBody2* target, const GdfBodyList& tools, bool wholeFailed,
                   const GdfOperationContext& context, GdfBodyList* output, bool* goOn, int* error);

/// The two sides of one cut.
struct GdfSplitSides {
    GdfBodyList targetsBelow, targetsAbove, toolsBelow, toolsAbove;
};

/// Cuts the target, then every tool, by one plane through the middle of the target's box, across
/// its longest extent first, then the middle and the shortest. A tool the plane does not divide
/// goes to both sides. False when no axis gives a clean cut of the target and its tools.
bool SplitByPlane(IBody2* target, const GdfBodyList& tools, IModeler* modeler, GdfSplitSides* sides);

/// Glues result pieces that belong together: a union of two that gives one body that passes the
/// check, or whose mass-property value [4] (at `context.density`) exceeds each piece's, replaces
/// the two. Bounded as the retry is: a spent budget ends the gluing and leaves the pieces as they
/// stand; the user's stop (Ctrl-C in a union, or `context.progress`, which keeps showing
/// `shownPieces` of as many) also lowers goOn.
void MergePieces(GdfBodyList* bodies, const GdfOperationContext& context, int shownPieces, bool* goOn);

/// A host copy of the body, scaled by factor unless it is 1 within the epsilon; null on failure.
kv::ComPtr<IBody2> CopyBody(IBody2* body, double factor = 1.0);
/// Scales (and, with `alignment`, then places) the body in place; false when the host refused.
bool ScaleBody(IBody2* body, double factor);
/// The volume of a body (cubic metres; 0 when the host answers nothing).
double BodyVolume(IBody2* body);
/// True when the host's body check lists `code` among the body's faults.
bool HasBodyFault(IBody2* body, int code);
