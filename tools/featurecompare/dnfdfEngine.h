// The feature matching engine: the weighted rules, the difference rows of one scored pair and the
// engine that matches the features of one type of two parts one to one.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "featurewrappers/dnCompareInfo.h"
#include "featurewrappers/modFeature.h"
#include "platform/base/Export.h"

/// Element `index` of a pointer array; the caller keeps the index below the count.
template <typename T> T dnAt(const DNFpArray<T>& list, int index) {
    return *list.ElementAt(index);
}

using dnFeatureList = DNFpArray<modFeature*>;

/// The difference rows of one scored pair; owns its rows, not the features.
class KV_EXPORT_CLASS dnDiffCollector {
public:
    dnDiffCollector(modFeature* first, modFeature* second);
    ~dnDiffCollector();
    dnDiffCollector(const dnDiffCollector&) = delete;
    dnDiffCollector& operator=(const dnDiffCollector&) = delete;

    dnCompareList* GetRows() { return &m_rows; }
    modFeature* GetFeature1() const { return m_feature1; }
    modFeature* GetFeature2() const { return m_feature2; }
    /// True when `feature` is this pair's part-1 or part-2 feature.
    bool Involves(const modFeature* feature) const { return feature == m_feature1 || feature == m_feature2; }

    dnCompareList m_rows;
    modFeature* m_feature1;
    modFeature* m_feature2;
};

using dnCollectorList = DNFpArray<dnDiffCollector*>;
/// The collectors a comparison keeps, each its one owner.
using dnOwnedCollectors = std::vector<std::unique_ptr<dnDiffCollector>>;

/// Takes over, in order, the collectors an engine appended to `scored`, which is left empty.
dnOwnedCollectors TakeCollectors(dnCollectorList& scored);

/// A weighted match rule; never owns the features or the collector.
class KV_EXPORT_CLASS dnRule {
public:
    dnRule(double weight, int mandatory) : m_weight(weight), m_mandatory(mandatory) {}
    virtual ~dnRule() = default;
    /// The weighted share this rule gives the pair; negative for a failed mandatory rule.
    virtual double Evaluate(modFeature* first, modFeature* second, dnDiffCollector* collector) = 0;

    double m_weight;
    int m_mandatory;
};

/// Name equality ignoring case: the gate every match must pass.
class KV_EXPORT_CLASS dnNameRule : public dnRule {
public:
    using dnRule::dnRule;
    double Evaluate(modFeature* first, modFeature* second, dnDiffCollector* collector) override;
};
class KV_EXPORT_CLASS dnParaRule : public dnRule {
public:
    using dnRule::dnRule;
    double Evaluate(modFeature* first, modFeature* second, dnDiffCollector* collector) override;
};
class KV_EXPORT_CLASS dnGeometryRule : public dnRule {
public:
    using dnRule::dnRule;
    double Evaluate(modFeature* first, modFeature* second, dnDiffCollector* collector) override;
};
class KV_EXPORT_CLASS dnSuppStateRule : public dnRule {
public:
    using dnRule::dnRule;
    double Evaluate(modFeature* first, modFeature* second, dnDiffCollector* collector) override;
};
class KV_EXPORT_CLASS dnApperanceRule : public dnRule {
public:
    using dnRule::dnRule;
    double Evaluate(modFeature* first, modFeature* second, dnDiffCollector* collector) override;
};

using dnRuleList = DNFpArray<dnRule*>;
/// The rules a run makes, each its one owner; the engine is handed them as a dnRuleList.
using dnOwnedRules = std::vector<std::unique_ptr<dnRule>>;

/// The five rules in their order: name 0.6 (mandatory), parameters 0.2, geometry 0.1,
/// suppression 0.05, appearance 0.05.
dnOwnedRules CreateStandardRules();
/// The rule list an engine takes of `rules`, in their order; `rules` keep them.
dnRuleList RuleListOf(const dnOwnedRules& rules);

/// One scored pair of the matrix.
struct dnScoreCell {
    double score = 0.0;
    modFeature* feature1 = nullptr;
    modFeature* feature2 = nullptr;
    /// Each rule's value, in rule order, when every rule was evaluated; empty when a mandatory
    /// rule failed.
    std::vector<double> ruleValues;
};

/// A scored cell of a matrix row with its column.
using dnScoredColumn = std::pair<int, dnScoreCell>;

/// Matches the features of one type of part 1 with those of part 2.
class KV_EXPORT_CLASS dnfdfEngine {
public:
    dnfdfEngine();
    virtual ~dnfdfEngine();
    dnfdfEngine(const dnfdfEngine&) = delete;
    dnfdfEngine& operator=(const dnfdfEngine&) = delete;

    /// Scores every pair (under the mandatory name rule only those of one name: the others score 0);
    /// the collectors of pairs strictly between 0 and 1 (within 1e-9) go to
    /// `collectors`. 0 when done, 1 when the user stopped the run at a row.
    int BuildScoreMatrix(const dnFeatureList& list1, const dnFeatureList& list2, const dnRuleList& rules,
                         dnCollectorList& collectors);
    /// Fills the same and modified lists and strips their features from the unique lists.
    void ResolveMatches();

    /// The score of row `row`, column `column` (0-based); 0 outside the matrix.
    double GetScore(int row, int column) const;

    dnFeatureList m_modified1;
    dnFeatureList m_modified2;
    dnFeatureList m_same1;
    dnFeatureList m_same2;
    dnFeatureList m_unique1;
    dnFeatureList m_unique2;

private:
    /// The value rule `rule` gave the cell's pair: a pair's comparisons (a reference comparison
    /// rolls both parts back) run once, when the matrix is built.
    double RuleValue(const dnScoreCell& cell, int rule) const;
    /// Winners of one tie group that share no row and no column.
    void ResolveTies(const DNFpArray<dnScoreCell*>& group, DNFpArray<dnScoreCell*>& winners) const;
    /// Row by row, the scored cells in column order (a pair left unscored scores 0); empty until
    /// a run scored a pair.
    std::vector<std::vector<dnScoredColumn>> m_matrix;
    int m_rowCount = -1;
    int m_columnCount = -1;
    dnRuleList m_rules;
    double m_lowerBound = 0.0;
    double m_upperBound = 1.0;
};
