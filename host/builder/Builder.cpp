// The regeneration driver and the kind registry.
#include "host/builder/Builder.h"
#include "host/builder/BuildState.h"
#include "host/geometry/GeometryShapeData.h"
#include "host/geometry/ShapeMatching.h"
#include "host/model/features/FeatureSchema.h"

#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

#include <algorithm>
#include <optional>
#include <set>

namespace kv::host::builder {

namespace {

std::map<std::wstring, KindFunction>& Registry() {
    static std::map<std::wstring, KindFunction> registry;
    return registry;
}

std::map<std::wstring, KindCondition>& Conditions() {
    static std::map<std::wstring, KindCondition> conditions;
    return conditions;
}

/// The kinds whose builders read an absent value as its schema row's default.
std::set<std::wstring>& SchemaDefaultKinds() {
    static std::set<std::wstring> kinds;
    return kinds;
}

bool SuppressedIn(const FeatureData& feature, const std::wstring& configuration) {
    return std::find(feature.suppressedIn.begin(), feature.suppressedIn.end(), configuration) !=
           feature.suppressedIn.end();
}

/// A kind the builder does not make: the bodies its file stored, faces that match the previous
/// bodies' keeping their records. A feature marked kAddsStoredBodies stores only its own bodies
/// and adds them to those before it, which keep their faces as they are.
void ApplyStoredBodies(BuildState& state, const FeatureData& feature) {
    std::vector<TopoDS_Shape> next;
    const auto adds = feature.values.find(kAddsStoredBodies);
    const bool adding = adds != feature.values.end() && std::holds_alternative<bool>(adds->second) &&
                        std::get<bool>(adds->second);
    if (adding)
        for (const StateBody& body : state.Bodies())
            next.push_back(body.shape);
    for (const BodyData& body : feature.storedBodies)
        if (body.shape)
            next.push_back(body.shape->Shape());
    if (adding)
        state.Commit(next, [](const TopoDS_Shape& face) { return std::vector<TopoDS_Shape>{face}; });
    else
        state.Commit(next, MatchingImages(state.AllBodies(), Compound(next)));
}

LONG BuildKind(BuildState& state, const FeatureData& feature, const std::wstring& configuration) {
    const KindFunction* kind = FindKindFor(state, feature);
    if (!kind) {
        if (!feature.storedBodies.empty())
            ApplyStoredBodies(state, feature);
        return 0;
    }
    FeatureInput input{feature, feature.values};
    if (auto overrides = feature.configurationValues.find(configuration);
        overrides != feature.configurationValues.end())
        for (const auto& [name, value] : overrides->second)
            input.values[name] = value;
    return (*kind)(state, input);
}

/// Builds one feature after Begin; whatever the kernel throws becomes the feature's failure.
LONG BuildBegun(BuildState& state, const FeatureData& feature, const std::wstring& configuration) {
    try {
        return BuildKind(state, feature, configuration);
    } catch (const Standard_Failure&) {
        state.Untraceable();
        return error::kFailed;
    } catch (...) {
        state.Untraceable();
        return error::kFailed;
    }
}

LONG BuildFeature(BuildState& state, const FeatureData& feature, const std::wstring& configuration) {
    state.Begin(feature.name);
    return BuildBegun(state, feature, configuration);
}

// ---- definitions compared as the builder reads them ----

bool Same(const EntityRef& a, const EntityRef& b) {
    return a.kind == b.kind && a.feature == b.feature && a.index == b.index && a.point == b.point;
}

bool Same(const SketchData& a, const SketchData& b) {
    return a.is3D == b.is3D && a.plane == b.plane && a.points == b.points &&
           std::equal(a.segments.begin(), a.segments.end(), b.segments.begin(), b.segments.end(),
                      [](const SketchSegmentData& x, const SketchSegmentData& y) {
                          return x.kind == y.kind && x.values == y.values && x.text == y.text &&
                                 x.construction == y.construction;
                      });
}

/// The same values for the builder. A kind that reads an absent value as its row's default reads
/// a value stated as that default the same (a definition written back whole states every value).
bool SameValues(const FeatureData& a, const FeatureData& b) {
    if (a.values == b.values)
        return true;
    if (!SchemaDefaultKinds().contains(a.typeName))
        return false;
    const features::KindSchema* kind = features::KindOf(a.typeName);
    if (!kind)
        return false;
    auto isDefault = [&](const std::wstring& key, const FeatureValue& value) {
        const features::ValueSchema* row = features::FindValue(*kind, key);
        return row && features::DefaultValue(*row, a.typeName) == value;
    };
    auto readsAsIn = [&](const FeatureData& x, const FeatureData& y) {
        for (const auto& [key, value] : x.values) {
            auto other = y.values.find(key);
            if (other == y.values.end() ? !isDefault(key, value) : other->second != value)
                return false;
        }
        return true;
    };
    return readsAsIn(a, b) && readsAsIn(b, a);
}

/// The same definition for the builder: every field it reads (stored bodies by their shape
/// objects). Description, appearance, texture, notes and dimensions build nothing.
bool Same(const FeatureData& a, const FeatureData& b) {
    if (a.typeName != b.typeName || a.name != b.name || a.suppressedIn != b.suppressedIn ||
        a.locked != b.locked || a.frozen != b.frozen || !SameValues(a, b) ||
        a.configurationValues != b.configurationValues || a.sketch.has_value() != b.sketch.has_value() ||
        (a.sketch && !Same(*a.sketch, *b.sketch)) || a.children.size() != b.children.size() ||
        a.references.size() != b.references.size() || a.storedBodies.size() != b.storedBodies.size())
        return false;
    for (auto x = a.references.begin(), y = b.references.begin(); x != a.references.end(); ++x, ++y)
        if (x->first != y->first ||
            !std::equal(x->second.begin(), x->second.end(), y->second.begin(), y->second.end(),
                        [](const EntityRef& p, const EntityRef& q) { return Same(p, q); }))
            return false;
    for (std::size_t i = 0; i < a.storedBodies.size(); ++i)
        if (a.storedBodies[i].name != b.storedBodies[i].name ||
            a.storedBodies[i].shape != b.storedBodies[i].shape)
            return false;
    for (std::size_t i = 0; i < a.children.size(); ++i)
        if (!Same(a.children[i], b.children[i]))
            return false;
    return true;
}

FeatureOutcome* Collect(const FeatureData& feature, const std::wstring& configuration,
                        std::map<std::wstring, FeatureOutcome>* outcomes) {
    if (SuppressedIn(feature, configuration))
        return nullptr;
    FeatureOutcome* outcome = &outcomes->emplace(feature.name, FeatureOutcome{}).first->second;
    for (const FeatureData& child : feature.children)
        Collect(child, configuration, outcomes);
    return outcome;
}

} // namespace

bool RegisterKind(const std::wstring& typeName, KindFunction function, KindCondition condition,
                  AbsentValues absent) {
    Registry()[typeName] = std::move(function);
    if (condition)
        Conditions()[typeName] = std::move(condition);
    if (absent == AbsentValues::kSchemaDefault)
        SchemaDefaultKinds().insert(typeName);
    else
        SchemaDefaultKinds().erase(typeName);
    return true;
}

const KindFunction* FindKindFor(const BuildState& state, const FeatureData& feature) {
    const KindFunction* kind = FindKind(feature.typeName);
    auto condition = Conditions().find(feature.typeName);
    if (kind && condition != Conditions().end() && !condition->second(state, feature))
        return nullptr;
    return kind;
}

const KindFunction* FindKind(const std::wstring& typeName) {
    auto found = Registry().find(typeName);
    return found == Registry().end() ? nullptr : &found->second;
}

/// One feature of the last build order as the cache keeps it.
struct CacheEntry {
    FeatureData definition;
    bool built = false; ///< false for a feature suppressed (skipped)
    LONG errorCode = 0;
    std::shared_ptr<const FeatureTrace> trace;
    /// The features the build looked up by name as they were then (none when absent), and what
    /// FeaturesReferring answered.
    std::vector<std::pair<std::wstring, std::optional<FeatureData>>> named;
    std::vector<std::pair<std::pair<std::wstring, std::wstring>, std::vector<FeatureData>>> referring;
    std::shared_ptr<const BuildState> after; ///< the state after it, when kept
    /// For a feature carried past a change: the state after it is `after` with this change
    /// carried onto it.
    std::shared_ptr<const CarriedChange> carried;
    /// The state after it as its traced build left it, where `after` is another (the last
    /// feature's, with a change carried onto it): what a later change is carried onto.
    std::shared_ptr<const BuildState> traced;
    std::size_t weight = 0;
    /// True when the definition and the lookups are the tree's as the regeneration that made the
    /// entry found them alike: while the tree is unchanged, they need not be compared again.
    bool current = false;
    const std::shared_ptr<const BuildState>& AsTraced() const { return traced ? traced : after; }
};

namespace {
thread_local bool carryEnabled = true;
} // namespace

/// How often a state is kept among features whose result was taken again from their trace.
constexpr std::size_t kKeepEvery = 8;

struct RegenerationCache::Data {
    std::wstring configuration;
    std::vector<CacheEntry> entries; ///< by position in the last build order
    std::size_t budget = kDefaultBudget;
    Counts counts;
    /// The edit of the tree the next regeneration is given, and the one the last was given.
    std::optional<std::uint64_t> edit, lastEdit;
    /// The last regeneration's features and their index, taken again while the tree is unchanged.
    const std::vector<FeatureData>* indexed = nullptr;
    std::shared_ptr<BuildState> index;
};

namespace {

/// True when the tree `index` holds answers the features the entry's build looked up as they were.
bool SameLookups(const CacheEntry& entry, const BuildState& index) {
    for (const auto& [name, seen] : entry.named) {
        const FeatureData* now = index.FeatureNamed(name);
        if (seen.has_value() != (now != nullptr) || (now && !Same(*seen, *now)))
            return false;
    }
    for (const auto& [query, seen] : entry.referring) {
        const std::vector<const FeatureData*> now = index.FeaturesReferring(query.first, query.second);
        if (!std::equal(seen.begin(), seen.end(), now.begin(), now.end(),
                        [](const FeatureData& a, const FeatureData* b) { return Same(a, *b); }))
            return false;
    }
    return true;
}

/// Keeps, in `entry`, copies of the features a traced build looked up in the tree `index`.
void KeepLookups(CacheEntry& entry, const FeatureTrace& trace, const BuildState& index) {
    std::set<std::wstring> done;
    for (const std::wstring& name : trace.named) {
        if (!done.insert(name).second)
            continue;
        const FeatureData* found = index.FeatureNamed(name);
        entry.named.emplace_back(name, found ? std::optional<FeatureData>(*found) : std::nullopt);
    }
    std::set<std::pair<std::wstring, std::wstring>> asked;
    for (const auto& query : trace.referring) {
        if (!asked.insert(query).second)
            continue;
        std::vector<FeatureData> seen;
        for (const FeatureData* found : index.FeaturesReferring(query.first, query.second))
            seen.push_back(*found);
        entry.referring.emplace_back(query, std::move(seen));
    }
}

/// Drops kept states past the budget: every second, then fourth, … is kept, and the last one.
void Thin(std::vector<CacheEntry>& entries, std::size_t budget, std::size_t last) {
    auto total = [&] {
        std::size_t sum = 0;
        for (const CacheEntry& entry : entries)
            sum += entry.after ? entry.weight : 0;
        return sum;
    };
    for (std::size_t stride = 2; total() > budget && stride <= entries.size() * 2; stride *= 2)
        for (std::size_t k = 0; k < entries.size(); ++k)
            if (k != last && (k + 1) % stride != 0)
                entries[k].after.reset();
    if (total() > budget)
        for (std::size_t k = 0; k < entries.size(); ++k)
            if (k != last)
                entries[k].after.reset();
}

/// The bodies and per-feature outcomes of the state the features built.
void TakeResult(const BuildState& state, BuildResult& result) {
    std::map<std::wstring, std::size_t> bodyIndex;
    for (const StateBody& body : state.Bodies()) {
        BuiltBody built;
        built.name = body.name;
        built.shape = std::make_shared<GeometryShape>(body.shape);
        TopTools_IndexedMapOfShape faces;
        TopExp::MapShapes(body.shape, TopAbs_FACE, faces);
        built.faces.reserve(std::size_t(faces.Extent()));
        for (int f = 1; f <= faces.Extent(); ++f)
            built.faces.push_back(state.SharedRecord(faces(f)));
        bodyIndex[body.name] = result.bodies.size();
        result.bodies.push_back(std::move(built));
    }
    // Both are in name order: one walk finds each feature's outcome.
    auto outcome = result.features.begin();
    for (const auto& [feature, names] : state.Touched()) {
        while (outcome != result.features.end() && outcome->first < feature)
            ++outcome;
        if (outcome == result.features.end())
            break;
        if (outcome->first != feature)
            continue;
        for (const std::wstring& name : names)
            if (auto index = bodyIndex.find(name); index != bodyIndex.end())
                outcome->second.bodies.push_back(index->second);
        std::sort(outcome->second.bodies.begin(), outcome->second.bodies.end());
    }
}

BuildResult RegenerateAll(const std::vector<FeatureData>& features, const std::wstring& configuration,
                          const std::wstring& rollbackBefore) {
    BuildResult result;
    BuildState state;
    state.Index(features);
    state.SetConfiguration(configuration);
    for (const FeatureData& feature : features) {
        if (!rollbackBefore.empty() && feature.name == rollbackBefore)
            break;
        if (SuppressedIn(feature, configuration))
            continue;
        Collect(feature, configuration, &result.features);
        result.features[feature.name].errorCode = BuildFeature(state, feature, configuration);
    }
    TakeResult(state, result);
    return result;
}

} // namespace

const std::wstring& BuiltBody::Owner(std::size_t f) const {
    static const std::wstring none;
    return f < faces.size() && faces[f] ? faces[f]->owner : none;
}

const std::vector<std::wstring>& BuiltBody::Features(std::size_t f) const {
    static const std::vector<std::wstring> none;
    return f < faces.size() && faces[f] ? faces[f]->features : none;
}

void EnableCarriedChanges(bool enabled) {
    carryEnabled = enabled;
}

RegenerationCache::RegenerationCache() : data_(std::make_unique<Data>()) {}
RegenerationCache::~RegenerationCache() = default;

void RegenerationCache::Clear() {
    data_->entries.clear();
    data_->configuration.clear();
    data_->index.reset();
    data_->indexed = nullptr;
}

RegenerationCache::Counts RegenerationCache::LastCounts() const {
    return data_->counts;
}

std::size_t RegenerationCache::Weight() const {
    std::size_t sum = 0;
    for (const CacheEntry& entry : data_->entries)
        sum += entry.after ? entry.weight : 0;
    return sum;
}

void RegenerationCache::SetBudget(std::size_t slots) {
    data_->budget = slots;
}

void RegenerationCache::SetTreeEdit(std::uint64_t edit) {
    data_->edit = edit;
}

BuildResult Regenerate(const std::vector<FeatureData>& features, const std::wstring& configuration,
                       const std::wstring& rollbackBefore, RegenerationCache* cache) {
    if (!cache)
        return RegenerateAll(features, configuration, rollbackBefore);
    RegenerationCache::Data& kept = *cache->data_;
    if (kept.configuration != configuration) {
        kept.entries.clear();
        kept.configuration = configuration;
    }
    kept.counts = {};
    std::vector<CacheEntry>& old = kept.entries;

    // The tree as it is now, for look-ups: the last one's while it is unchanged.
    const bool unchanged = kept.edit && kept.edit == kept.lastEdit && kept.indexed == &features && kept.index;
    kept.lastEdit = kept.edit;
    kept.edit.reset();
    if (!unchanged) {
        kept.index = std::make_shared<BuildState>();
        kept.index->Index(features);
        kept.indexed = &features;
    }
    const BuildState& index = *kept.index;
    std::size_t stop = features.size();
    for (std::size_t k = 0; k < features.size(); ++k)
        if (!rollbackBefore.empty() && features[k].name == rollbackBefore) {
            stop = k;
            break;
        }
    // The features before the first change are as the kept entries built them.
    std::size_t same = 0;
    while (same < features.size() && same < old.size() &&
           ((unchanged && old[same].current) ||
            (Same(old[same].definition, features[same]) && SameLookups(old[same], index))))
        ++same;
    // Start after the last kept state within them, before the stop (one kept with a change to carry
    // onto it made so).
    std::size_t start = 0;
    BuildState state;
    for (std::size_t k = std::min(same, stop); k > 0; --k) {
        const CacheEntry& entry = old[k - 1];
        if (!entry.after)
            continue;
        if (entry.carried) {
            state.ShareIndex(index);
            if (!state.TakeCarried(*entry.after, *entry.carried))
                continue;
        } else {
            state = *entry.after;
        }
        start = k;
        break;
    }
    BuildResult result;
    state.ShareIndex(index);
    state.SetConfiguration(configuration);
    for (std::size_t k = 0; k < start; ++k)
        if (old[k].built) {
            FeatureOutcome* outcome = Collect(features[k], configuration, &result.features);
            (outcome ? *outcome : result.features[features[k].name]).errorCode = old[k].errorCode;
            ++kept.counts.kept;
        }
    // The old entry of a feature: at its own place while the tree's order stands, else by name (the
    // names mapped once, of the entries not yet moved into the new ones).
    std::optional<std::map<std::wstring, CacheEntry*>> byName;
    auto oldEntry = [&](std::size_t k, const std::wstring& name) -> CacheEntry* {
        if (k < old.size() && old[k].definition.name == name)
            return &old[k];
        if (!byName) {
            byName.emplace();
            for (CacheEntry& entry : old)
                if (!entry.definition.name.empty())
                    byName->emplace(entry.definition.name, &entry);
        }
        auto found = byName->find(name);
        return found == byName->end() ? nullptr : found->second;
    };

    std::vector<CacheEntry> entries(features.size());
    for (std::size_t k = 0; k < start; ++k) {
        entries[k] = std::move(old[k]);
        entries[k].current = true;
    }
    std::size_t last = start > 0 ? start - 1 : 0;
    // While features are carried past a change: the state the last of them left where it was
    // built, and the change to carry onto it. The state itself is made when a feature needs it.
    struct Carrying {
        std::shared_ptr<const BuildState> kept;
        CarriedChange change;
        std::size_t first;                        ///< the first feature carried
        std::shared_ptr<const BuildState> before; ///< the state before it
    };
    std::optional<Carrying> carrying;
    bool carry = carryEnabled;
    // The entry of a feature carried: the old one, its state as its build left it kept to carry
    // later changes onto and, every few features, that state with the change to start from.
    auto carriedAlike = [&](CacheEntry& entry, CacheEntry& into, std::size_t k) {
        std::shared_ptr<const BuildState> traced = entry.AsTraced();
        into = std::move(entry);
        into.built = true;
        into.current = true;
        into.traced = std::move(traced);
        into.after.reset();
        into.carried.reset();
        if ((k + 1) % kKeepEvery == 0) {
            into.after = into.traced;
            into.carried = std::make_shared<const CarriedChange>(carrying->change);
        }
        ++kept.counts.carried;
    };
    // Makes the state the carried features leave; false when the change cannot be made on it, the
    // features from the first carried then being built again without carrying.
    auto land = [&](std::size_t* k) {
        if (!carrying)
            return true;
        const bool landed = state.TakeCarried(*carrying->kept, carrying->change);
        if (!landed) {
            state = *carrying->before;
            state.ShareIndex(index);
            *k = carrying->first;
            carry = false;
        }
        carrying.reset();
        return landed;
    };
    for (std::size_t k = start;; ++k) {
        if (k >= stop) {
            if (!land(&k)) {
                last = k > 0 ? k - 1 : 0;
                --k; // the loop's step brings it back to the first carried
                continue;
            }
            break;
        }
        const FeatureData& feature = features[k];
        CacheEntry& entry = entries[k];
        entry = CacheEntry{};
        if (SuppressedIn(feature, configuration)) {
            entry.definition = feature;
            entry.current = true;
            continue;
        }
        CacheEntry* before = oldEntry(k, feature.name);
        const bool alike = before && before->built && before->trace && Same(before->definition, feature) &&
                           SameLookups(*before, index);
        if (carrying) {
            if (alike && before->AsTraced() &&
                BuildState::CarryThrough(*before->trace, feature.name, carrying->change)) {
                Collect(feature, configuration, &result.features);
                carrying->kept = before->AsTraced();
                carriedAlike(*before, entry, k);
                result.features[feature.name].errorCode = entry.errorCode;
                last = k;
                continue;
            }
            if (!land(&k)) {
                last = k > 0 ? k - 1 : 0;
                --k; // the loop's step brings it back to the first carried
                continue;
            }
        }
        entry.built = true;
        Collect(feature, configuration, &result.features);
        state.Begin(feature.name);
        const BuildState::Replayed replayed =
            alike ? state.Replay(*before->trace) : BuildState::Replayed::kNo;
        if (replayed == BuildState::Replayed::kNo && alike && carry && before->AsTraced()) {
            std::optional<CarriedChange> change = state.ChangeFrom(*before->trace);
            if (change && BuildState::CarryThrough(*before->trace, feature.name, *change)) {
                carrying = Carrying{before->AsTraced(), std::move(*change), k, state.Snapshot()};
                carriedAlike(*before, entry, k);
                result.features[feature.name].errorCode = entry.errorCode;
                last = k;
                continue;
            }
        }
        // A feature taken again keeps the old entry's definition (the same as the tree's).
        if (replayed != BuildState::Replayed::kNo)
            entry.definition = std::move(before->definition);
        else
            entry.definition = feature;
        entry.current = true;
        if (replayed != BuildState::Replayed::kNo) {
            const bool threw = replayed == BuildState::Replayed::kThrew;
            entry.errorCode = threw ? error::kFailed : before->errorCode;
            if (threw) {
                auto spent = std::make_shared<FeatureTrace>();
                spent->replayable = false;
                entry.trace = std::move(spent);
            } else {
                entry.trace = std::move(before->trace);
            }
            entry.named = std::move(before->named);
            entry.referring = std::move(before->referring);
            ++kept.counts.replayed;
        } else {
            auto trace = std::make_shared<FeatureTrace>();
            state.SetTrace(trace.get());
            entry.errorCode = BuildBegun(state, feature, configuration);
            state.SetTrace(nullptr);
            KeepLookups(entry, *trace, index);
            entry.trace = std::move(trace);
            ++kept.counts.built;
        }
        result.features[feature.name].errorCode = entry.errorCode;
        // A state is kept after each feature built, and every few features taken again: a start
        // between two kept states takes the few features after the earlier one again. The last
        // feature's is kept below, where nothing is built after it.
        if (k + 1 < stop && (replayed == BuildState::Replayed::kNo || (k + 1) % kKeepEvery == 0)) {
            entry.after = state.Snapshot();
            entry.weight = state.Weight();
        }
        last = k;
    }
    // Past the stop: the entries of the same features stay for a later roll forward; their kept
    // states only while nothing before them changed and they stand where they stood.
    bool inPlace = same >= stop;
    for (std::size_t k = stop; k < features.size(); ++k) {
        if (inPlace && k < old.size() && old[k].definition.name == features[k].name) {
            entries[k] = std::move(old[k]);
            entries[k].current = k < same;
            continue;
        }
        inPlace = false;
        const CacheEntry* earlier = oldEntry(k, features[k].name);
        if (!earlier)
            continue;
        entries[k] = *earlier;
        entries[k].current = false;
        entries[k].after.reset();
        entries[k].carried.reset();
        entries[k].traced.reset();
    }
    TakeResult(state, result);
    // The state the last feature left is kept; it is no longer needed here.
    if (stop > start && (!entries[last].after || entries[last].carried || entries[last].traced)) {
        if (!entries[last].traced && entries[last].carried)
            entries[last].traced = entries[last].after;
        entries[last].weight = state.Weight();
        entries[last].after = std::move(state).Snapshot();
        entries[last].carried.reset();
    }
    Thin(entries, kept.budget, last);
    kept.entries = std::move(entries);
    return result;
}

bool BuildsAlike(const FeatureData& a, const FeatureData& b) {
    return Same(a, b);
}

bool BuildsAlike(const std::vector<FeatureData>& a, const std::vector<FeatureData>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const FeatureData& x, const FeatureData& y) { return Same(x, y); });
}

bool HasGeometry(const std::vector<FeatureData>& features) {
    BuildState state;
    state.Index(features);
    return std::any_of(features.begin(), features.end(), [&](const FeatureData& feature) {
        return !feature.storedBodies.empty() || FindKindFor(state, feature) != nullptr;
    });
}

} // namespace kv::host::builder
