/*
 * Matches the features of two parts by weighted rules. BuildScoreMatrix scores the pairs, keeps a
 * collector for each partly equal pair and first counts every feature as unique. ResolveMatches
 * must run after it: it takes the best-scoring pairs, lets ResolveTies choose between equal scores
 * that compete for a feature, and moves the winners from the unique lists to the same or modified
 * lists. The engine borrows the features and rules, which must outlive it, while TakeCollectors
 * hands the collectors to an owner.
 */
#include "tools/featurecompare/dnfdfEngine.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "comparebase/dnfdfDefs.h"
#include "tools/featurecompare/dnfdfDiffSet.h"

dnDiffCollector::dnDiffCollector(modFeature* first, modFeature* second)
    : m_feature1(first), m_feature2(second) {}

dnDiffCollector::~dnDiffCollector() {
    ClearCompareList(m_rows);
}

namespace {

// Without a collector the rules get a null row list, so a pair can be scored again without
// recording its differences twice.
dnCompareList* RowsOf(dnDiffCollector* collector) {
    return collector ? collector->GetRows() : nullptr;
}

} // namespace

// A mandatory rule answers -1 for any name that is not a full match, and BuildScoreMatrix takes a
// negative value as a veto on the whole pair. A full match at weight 0.6 adds 0.6.
double dnNameRule::Evaluate(modFeature* first, modFeature* second, dnDiffCollector*) {
    const double value = first->CompareName(second);
    if (m_mandatory == 1 && value < 1.0)
        return -1.0;
    return value * m_weight;
}

double dnParaRule::Evaluate(modFeature* first, modFeature* second, dnDiffCollector* collector) {
    return m_weight * first->CompareParams(second, RowsOf(collector));
}

double dnGeometryRule::Evaluate(modFeature* first, modFeature* second, dnDiffCollector* collector) {
    return m_weight * first->CompareReferences(second, RowsOf(collector));
}

double dnSuppStateRule::Evaluate(modFeature* first, modFeature* second, dnDiffCollector* collector) {
    return m_weight * first->CompareSuppression(second, RowsOf(collector));
}

double dnApperanceRule::Evaluate(modFeature* first, modFeature* second, dnDiffCollector* collector) {
    return m_weight * first->CompareAppearance(second, RowsOf(collector));
}

// The weights add up to 1, so a pair equal in everything scores 1.0. If only the parameters differ
// and compare as 0.5, the score is 0.6 + 0.1 + 0.1 + 0.05 + 0.05 = 0.9. The order matters too:
// GatedOnNames looks for the name rule in first place, and ResolveTies asks the rules in this
// order.
dnOwnedRules CreateStandardRules() {
    dnOwnedRules rules;
    rules.push_back(std::make_unique<dnNameRule>(0.6, 1));
    rules.push_back(std::make_unique<dnParaRule>(0.2, 0));
    rules.push_back(std::make_unique<dnGeometryRule>(0.1, 0));
    rules.push_back(std::make_unique<dnSuppStateRule>(0.05, 0));
    rules.push_back(std::make_unique<dnApperanceRule>(0.05, 0));
    return rules;
}

// The list only borrows the rules; `rules` must live as long as the list and any engine that was
// given it.
dnRuleList RuleListOf(const dnOwnedRules& rules) {
    dnRuleList list;
    for (const std::unique_ptr<dnRule>& rule : rules)
        list.Add(rule.get());
    return list;
}

// Ownership passes to the result, and `scored` is emptied so that no collector has two owners. The
// space is reserved first, so adding an entry cannot fail halfway.
dnOwnedCollectors TakeCollectors(dnCollectorList& scored) {
    dnOwnedCollectors owned;
    owned.reserve(size_t(scored.GetSize()));
    for (int i = 0; i < scored.GetSize(); ++i)
        owned.emplace_back(dnAt(scored, i));
    scored.RemoveAll();
    return owned;
}

dnfdfEngine::dnfdfEngine() = default;

dnfdfEngine::~dnfdfEngine() = default;

double dnfdfEngine::GetScore(int row, int column) const {
    if (m_matrix.empty() || row < 0 || row >= m_rowCount || column < 0 || column >= m_columnCount)
        return 0.0;
    const std::vector<dnScoredColumn>& cells = m_matrix[size_t(row)];
    // Binary search works because BuildScoreMatrix adds the cells of a row in rising column order.
    // A column that was never scored, such as one with another name, gives 0.0.
    auto found = std::lower_bound(cells.begin(), cells.end(), column,
                                  [](const dnScoredColumn& cell, int wanted) { return cell.first < wanted; });
    return found != cells.end() && found->first == column ? found->second.score : 0.0;
}

namespace {

/// True when the first rule is the mandatory name rule: a pair whose names differ then scores 0
/// whatever the other rules say.
bool GatedOnNames(const dnRuleList& rules) {
    if (rules.GetSize() == 0)
        return false;
    const dnRule* first = dnAt(rules, 0);
    // The type must be exactly dnNameRule. A derived rule might accept differing names, and the
    // name lookup would then skip pairs it wants scored.
    return typeid(*first) == typeid(dnNameRule) && first->m_mandatory == 1;
}

/// A feature's name as the name rule compares it (ASCII letters in one case).
std::wstring NameKey(modFeature* feature) {
    CString name = feature->GetName();
    name.MakeLower();
    return std::wstring(name.GetString());
}

} // namespace

// Returns 0 when all rows were scored and 1 when the user stopped; the rows done by then stay in
// the matrix. If either list is empty nothing is scored, and all features remain unique.
int dnfdfEngine::BuildScoreMatrix(const dnFeatureList& list1, const dnFeatureList& list2,
                                  const dnRuleList& rules, dnCollectorList& collectors) {
    m_rowCount = list1.GetSize();
    m_columnCount = list2.GetSize();
    m_rules = rules;
    int result = 0;
    if (m_rowCount >= 1 && m_columnCount >= 1) {
        m_matrix.assign(size_t(m_rowCount), {});
        dnfdfDiffSet::ReportProgress(5, dnfdfDiffSet::GetFeatTypeName(dnAt(list1, 0)->GetFeatType()));
        dnfdfDiffSet::ReportProgress(6, long(m_rowCount));
        // Each row scores only the columns of its name when names gate the match: trying every
        // column would make the matrix grow with the square of the part.
        const bool gated = GatedOnNames(m_rules);
        std::vector<int> everyColumn;
        std::unordered_map<std::wstring, std::vector<int>> columnsByName;
        for (int j = 0; j < m_columnCount; ++j) {
            if (gated)
                columnsByName[NameKey(dnAt(list2, j))].push_back(j);
            else
                everyColumn.push_back(j);
        }
        const std::vector<int> none;
        std::vector<double> values;
        for (int i = 0; i < m_rowCount && result == 0; ++i) {
            if (!dnfdfDiffSet::ReportProgress(4, long(i + 1))) {
                result = 1;
                break;
            }
            const std::vector<int>* columns = &everyColumn;
            if (gated) {
                auto named = columnsByName.find(NameKey(dnAt(list1, i)));
                columns = named != columnsByName.end() ? &named->second : &none;
            }
            for (int j : *columns) {
                auto collector = std::make_unique<dnDiffCollector>(dnAt(list1, i), dnAt(list2, j));
                double sum = 0.0;
                values.clear();
                for (int r = 0; r < m_rules.GetSize(); ++r) {
                    const double value =
                        dnAt(m_rules, r)->Evaluate(dnAt(list1, i), dnAt(list2, j), collector.get());
                    // A veto outweighs what earlier rules gave. The stored values are dropped as
                    // well, so RuleValue would evaluate such a cell afresh.
                    if (value < 0.0) {
                        sum = 0.0;
                        values.clear();
                        break;
                    }
                    sum += value;
                    values.push_back(value);
                }
                m_matrix[size_t(i)].emplace_back(j, dnScoreCell{sum, dnAt(list1, i), dnAt(list2, j), values});
                // Only partly equal pairs keep their collector: a score of 0.9 is kept, while 0
                // and 1.0 are not, and the unique_ptr frees those. After release() the list holds
                // the only pointer, until TakeCollectors takes it over.
                if (sum > kFdfScoreTolerance && sum < 1.0 - kFdfScoreTolerance)
                    collectors.Add(collector.release());
            }
        }
    }
    // Every feature starts as unique, also after a stop; ResolveMatches later removes the matched
    // ones.
    m_unique1 = list1;
    m_unique2 = list2;
    return result;
}

namespace {

bool SharesRowOrColumn(const dnScoreCell* a, const dnScoreCell* b) {
    return a->feature1 == b->feature1 || a->feature2 == b->feature2;
}

/// Removes from `list`, for each entry of `matched`, the first occurrence still in it.
void RemoveMatched(dnFeatureList& list, const dnFeatureList& first, const dnFeatureList& second) {
    // Counts how often each feature was matched, so duplicates leave one by one: the list A, B, A
    // with A matched once becomes B, A. The order of the rest is kept.
    std::unordered_map<const modFeature*, int> pending;
    for (const dnFeatureList* matched : {&first, &second})
        for (int i = 0; i < matched->GetSize(); ++i)
            ++pending[dnAt(*matched, i)];
    dnFeatureList kept;
    for (int i = 0; i < list.GetSize(); ++i) {
        auto found = pending.find(dnAt(list, i));
        if (found != pending.end() && found->second > 0)
            --found->second;
        else
            kept.Add(dnAt(list, i));
    }
    list = kept;
}

} // namespace

double dnfdfEngine::RuleValue(const dnScoreCell& cell, int rule) const {
    if (rule < int(cell.ruleValues.size()))
        return cell.ruleValues[size_t(rule)];
    return dnAt(m_rules, rule)->Evaluate(cell.feature1, cell.feature2, nullptr);
}

void dnfdfEngine::ResolveTies(const DNFpArray<dnScoreCell*>& group, DNFpArray<dnScoreCell*>& winners) const {
    std::vector<dnScoreCell*> candidates;
    for (int i = 0; i < group.GetSize(); ++i)
        candidates.push_back(dnAt(group, i));
    // Each pass takes one candidate out, so this bound is never reached; it only guarantees an
    // end.
    const size_t passes = 2 * candidates.size() + 1;
    for (size_t pass = 0; pass < passes && candidates.size() > 1; ++pass) {
        dnScoreCell* p = candidates[0];
        auto conflict = std::find_if(candidates.begin() + 1, candidates.end(),
                                     [p](const dnScoreCell* q) { return SharesRowOrColumn(p, q); });
        if (conflict == candidates.end()) {
            winners.Add(p);
            candidates.erase(candidates.begin());
            continue;
        }
        dnScoreCell* q = *conflict;
        bool dropQ = false;
        for (int r = 0; r < m_rules.GetSize(); ++r) {
            const double pv = RuleValue(*p, r);
            const double qv = RuleValue(*q, r);
            if (pv - qv > kFdfScoreTolerance) {
                dropQ = true;
                break;
            }
            if (qv - pv > kFdfScoreTolerance)
                break;
        }
        // When every rule ties the earlier cell leaves, so the later one wins.
        if (dropQ)
            candidates.erase(conflict);
        else
            candidates.erase(candidates.begin());
    }
    // The loop stops at one candidate, which has outlasted all its rivals and still has to be
    // added.
    if (!candidates.empty())
        winners.Add(candidates[0]);
}

// Takes matches greedily from the highest score down. `sorted` points into m_matrix, so the matrix
// must not change while this runs.
void dnfdfEngine::ResolveMatches() {
    // Only cells above the lower bound can win; a cell leaves once a winner shares its row or
    // column, which marking the taken features tells without erasing it.
    std::vector<dnScoreCell*> sorted;
    for (std::vector<dnScoredColumn>& row : m_matrix)
        for (dnScoredColumn& cell : row)
            if (cell.second.score >= m_lowerBound + kFdfScoreTolerance)
                sorted.push_back(&cell.second);
    // A stable sort keeps equal scores in row and column order. ResolveTies depends on that order
    // when all rules tie.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const dnScoreCell* a, const dnScoreCell* b) { return a->score > b->score; });
    std::unordered_set<const modFeature*> taken1;
    std::unordered_set<const modFeature*> taken2;
    auto left = [&](const dnScoreCell* cell) {
        return !taken1.contains(cell->feature1) && !taken2.contains(cell->feature2);
    };
    size_t first = 0;
    const size_t passes = 2 * sorted.size() + 1;
    for (size_t pass = 0; pass < passes; ++pass) {
        // Taken features are never released, so `first` only moves forward and skipped cells need
        // no second look.
        while (first < sorted.size() && !left(sorted[first]))
            ++first;
        if (first == sorted.size() || sorted[first]->score < m_lowerBound + kFdfScoreTolerance)
            break;
        const dnScoreCell* best = sorted[first];
        DNFpArray<dnScoreCell*> group;
        group.Add(sorted[first]);
        for (size_t k = first + 1; k < sorted.size(); ++k) {
            if (!left(sorted[k]))
                continue;
            // Compares with the best score, not with the previous cell, so a chain of tiny steps
            // cannot stretch the group. The scores are sorted, so the first one too far away ends
            // it.
            if (std::fabs(sorted[k]->score - best->score) >= kFdfScoreTolerance)
                break;
            group.Add(sorted[k]);
        }
        DNFpArray<dnScoreCell*> winners;
        ResolveTies(group, winners);
        for (int w = 0; w < winners.GetSize(); ++w) {
            dnScoreCell* winner = dnAt(winners, w);
            // The upper bound is tested with the tolerance, so a full score that lost a little to
            // rounding still counts as same and not as modified.
            if (winner->score > m_upperBound - kFdfScoreTolerance) {
                m_same1.Add(winner->feature1);
                m_same2.Add(winner->feature2);
            } else if (winner->score > m_lowerBound && winner->score < m_upperBound) {
                m_modified1.Add(winner->feature1);
                m_modified2.Add(winner->feature2);
            }
            // Marks both features at once, which rules out every other cell in this row and column
            // for the next passes.
            taken1.insert(winner->feature1);
            taken2.insert(winner->feature2);
        }
    }
    // Must come after all matches are known; what is left in the two lists has no counterpart in
    // the other part.
    RemoveMatched(m_unique1, m_modified1, m_same1);
    RemoveMatched(m_unique2, m_modified2, m_same2);
}
