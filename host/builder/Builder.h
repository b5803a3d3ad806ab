// Regeneration of a part from its feature tree. The interface is free of OCCT so that host/model
// can call it; shapes travel as GeometryShapePtr.
#pragma once

#include "host/model/DocumentData.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kv::host::builder {

/// What regeneration made of one feature.
struct FeatureOutcome {
    /// 0 when the feature built (or has nothing to build); otherwise why it did not.
    LONG errorCode = 0;
    /// The result bodies (indices into BuildResult::bodies) the feature acted on.
    std::vector<std::size_t> bodies;
};

/// Who made a face and every feature that made or changed it.
struct FaceRecord {
    std::wstring owner;
    std::vector<std::wstring> features;
};

/// A body of the regenerated part.
struct BuiltBody {
    std::wstring name;
    GeometryShapePtr shape;
    /// Per face, in the body's face order: its record, null for a face no feature is known to
    /// have made. Records are shared with the regeneration's kept states and never changed in
    /// place: one that changes is replaced.
    std::vector<std::shared_ptr<const FaceRecord>> faces;
    /// The feature that made face `f` (empty when none is known).
    const std::wstring& Owner(std::size_t f) const;
    /// Every feature that made or changed face `f`.
    const std::vector<std::wstring>& Features(std::size_t f) const;
};

struct BuildResult {
    std::vector<BuiltBody> bodies;
    /// Every feature of the tree by name; suppressed and rolled-back ones are absent.
    std::map<std::wstring, FeatureOutcome> features;
};

/// What a part's regenerations keep for the next one, so that a regeneration builds only from the
/// first feature whose definition changed. Per feature of the last build order: its definition as
/// built, its outcome, a trace of what its build read and wrote, and the builder's state after it.
/// A regeneration starts from the kept state after the last feature before the first change (a
/// suppression, a rollback move or an insertion counts as one); a later feature whose definition
/// is the same and whose build finds every answer it got before (the bodies and entities it read,
/// the features it looked up) takes its result again without building. Results are those of a
/// build from the first feature.
///
/// A state is kept after each feature built and after every eighth taken again, and always after
/// the last one; a start between two kept states takes the features after the earlier one again
/// from their traces. Kept states share their shapes and face records; what each holds of its own
/// (a slot per face and per feature before it) is bounded by a budget: past it, only every second,
/// fourth, … of them stays (and always the last).
class RegenerationCache {
public:
    RegenerationCache();
    ~RegenerationCache();
    RegenerationCache(const RegenerationCache&) = delete;
    RegenerationCache& operator=(const RegenerationCache&) = delete;

    /// Forgets everything kept (the next regeneration builds every feature).
    void Clear();
    /// What the last regeneration did with the features it reached: started after them from a
    /// kept state, took their result again from a trace, or built them.
    struct Counts {
        std::size_t kept = 0;
        std::size_t replayed = 0;
        std::size_t built = 0;
        /// Taken with a change far from them carried onto their results.
        std::size_t carried = 0;
    };
    Counts LastCounts() const;
    /// The slots the kept states hold, and the most they may hold.
    std::size_t Weight() const;
    void SetBudget(std::size_t slots);
    static constexpr std::size_t kDefaultBudget = 1'000'000;
    /// Names the edit of the tree the next regeneration is given: one given the same edit as the
    /// regeneration before it, and the very same features, takes them as unchanged since (no
    /// definition, suppression or order touched), so that it neither indexes them again nor
    /// compares again the features it found alike then. The caller counts its edits.
    void SetTreeEdit(std::uint64_t edit);

    struct Data;

private:
    friend BuildResult Regenerate(const std::vector<FeatureData>&, const std::wstring&, const std::wstring&,
                                  RegenerationCache*);
    std::unique_ptr<Data> data_;
};

/// Turns carrying changes past far features on or off for the calling thread (on at first), so
/// that a test can build the features after a change again as a regeneration without it does.
void EnableCarriedChanges(bool enabled);

/// Builds the part: the top-level features in tree order up to (not including) the feature named
/// `rollbackBefore` ("" = all), skipping those suppressed in `configuration`, with the values of
/// that configuration. With a `cache`, starts from what earlier regenerations kept and keeps what
/// this one builds.
BuildResult Regenerate(const std::vector<FeatureData>& features, const std::wstring& configuration,
                       const std::wstring& rollbackBefore, RegenerationCache* cache = nullptr);

/// True when the builder reads the two definitions alike (type, name, suppression, values,
/// references, sketch, stored bodies, sub-features): a tree of such definitions builds the same.
bool BuildsAlike(const FeatureData& a, const FeatureData& b);
/// BuildsAlike for every feature of two build orders.
bool BuildsAlike(const std::vector<FeatureData>& a, const std::vector<FeatureData>& b);

/// True when the tree holds anything bodies are made from (a feature the builder builds or one
/// with stored bodies); otherwise a part keeps the bodies its file holds.
bool HasGeometry(const std::vector<FeatureData>& features);

} // namespace kv::host::builder
