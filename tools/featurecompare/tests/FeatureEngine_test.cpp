// The matching engine over record fixtures whose comparisons answer set values.
#include "tools/featurecompare/dnfdfEngine.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

/// A record whose comparisons answer from its fields: parameters, geometry and appearance are
/// equal when the two fields are equal, else they answer the given partial share.
class FakeRecord : public modFeatureOf<dnfdfExtrude> {
public:
    // The record has no document and no host feature behind it, hence the two null arguments. By
    // default it differs from others in name and parameters only, since every appearance is 0.
    FakeRecord(const wchar_t* name, int params, double paramsShare = 0.5, int appearance = 0,
               double appearanceShare = 0.0)
        : modFeatureOf(nullptr, nullptr), params_(params), paramsShare_(paramsShare), appearance_(appearance),
          appearanceShare_(appearanceShare) {
        featureName = name;
    }
    double CompareParams(modFeature* other, dnCompareList* list) override {
        // The cast is unchecked, so a list given to the engine in these tests must hold nothing
        // but FakeRecord objects.
        auto* theirs = static_cast<FakeRecord*>(other);
        if (theirs->params_ == params_)
            return 1.0;
        // Equal parameters add no row, and unequal ones add exactly one. The list may be null when
        // only the score is wanted.
        if (list)
            list->Add(new dnTplCompareStringInfo(L"1", L"2"));
        // The share comes from the record the comparison is called on. Within each case of the
        // table both parts use the same share, so the direction does not affect the result.
        return paramsShare_;
    }
    double CompareReferences(modFeature*, dnCompareList*) override {
        // Counted on the record the call is made on, which the table test reads from the part 1
        // records. The answer is always 1.0, so references never lower a score here.
        ++referenceComparisons;
        return 1.0;
    }
    double CompareSuppression(modFeature*, dnCompareList*) override { return 1.0; }
    double CompareAppearance(modFeature* other, dnCompareList* list) override {
        if (static_cast<FakeRecord*>(other)->appearance_ == appearance_)
            return 1.0;
        if (list)
            list->Add(new dnTplCompareStringInfo(L"red", L"blue"));
        return appearanceShare_;
    }

    /// Reference comparisons roll both parts back: the engine runs each pair's once.
    int referenceComparisons = 0;

private:
    int params_;
    double paramsShare_;
    int appearance_;
    double appearanceShare_;
};

// The members follow the order of the FakeRecord constructor, so a table row reads like a
// constructor call.
struct RecordShape {
    const wchar_t* name;
    int params;
    double paramsShare;
    int appearance;
    double appearanceShare;
};

// One matching problem with its full outcome. Each feature appears exactly once, in a pair or in
// the unique list of its part.
struct EngineCase {
    const char* what;
    std::vector<RecordShape> part1;
    std::vector<RecordShape> part2;
    /// Pairs by index (part 1, part 2).
    std::vector<std::pair<int, int>> same;
    std::vector<std::pair<int, int>> modified;
    std::vector<int> unique1;
    std::vector<int> unique2;
    /// The number of collectors kept for the caller.
    int collectors;
};

constexpr double kHalf = 0.5;

const EngineCase kCases[] = {
    {"equal pair scores 1.0 and is the same",
     {{L"Boss", 1, kHalf, 0, 0}},
     {{L"Boss", 1, kHalf, 0, 0}},
     {{0, 0}},
     {},
     {},
     {},
     0},
    {"names differing only in case match",
     {{L"Hole", 1, kHalf, 0, 0}},
     {{L"HOLE", 1, kHalf, 0, 0}},
     {{0, 0}},
     {},
     {},
     {},
     0},
    {"other names never match, however alike",
     {{L"Hole1", 1, kHalf, 0, 0}},
     {{L"Hole2", 1, kHalf, 0, 0}},
     {},
     {},
     {0},
     {0},
     0},
    {"other parameters: modified, rows kept",
     {{L"Cut", 1, kHalf, 0, 0}},
     {{L"cut", 2, kHalf, 0, 0}},
     {},
     {{0, 0}},
     {},
     {},
     1},
    {"parameters sharing nothing still score 0.6 and are modified",
     {{L"Cut", 1, 0.0, 0, 0}},
     {{L"Cut", 2, 0.0, 0, 0}},
     {},
     {{0, 0}},
     {},
     {},
     1},
    {"the higher total wins a contested feature",
     {{L"Rib", 1, kHalf, 0, 0}},
     {{L"Rib", 2, kHalf, 0, 0}, {L"rib", 1, kHalf, 0, 0}},
     {{0, 1}},
     {},
     {},
     {0},
     1},
    {"equal totals: the earlier rule decides (parameters before appearance)",
     {{L"Rib", 1, 0.75, 0, 0.0}},
     {{L"Rib", 1, 0.75, 1, 0.0}, {L"Rib", 2, 0.75, 0, 0.0}},
     {},
     {{0, 0}},
     {},
     {1},
     2},
    {"every rule ties: the later cell wins",
     {{L"Rib", 1, kHalf, 0, 0}},
     {{L"Rib", 2, kHalf, 0, 0}, {L"Rib", 3, kHalf, 0, 0}},
     {},
     {{0, 1}},
     {},
     {0},
     2},
    {"a type missing in part 2 leaves all unique",
     {{L"A", 1, kHalf, 0, 0}, {L"B", 1, kHalf, 0, 0}},
     {},
     {},
     {},
     {0, 1},
     {},
     0},
    {"two pairs resolve independently",
     {{L"A", 1, kHalf, 0, 0}, {L"B", 1, kHalf, 0, 0}, {L"C", 1, kHalf, 0, 0}},
     {{L"b", 2, kHalf, 0, 0}, {L"a", 1, kHalf, 0, 0}, {L"D", 1, kHalf, 0, 0}},
     {{0, 1}},
     {{1, 0}},
     {2},
     {2},
     1},
};

// The returned vector owns the records and the list only points to them, so the vector must
// outlive every use of the list. Growing the vector moves the owners and not the records, so
// pointers already added stay valid.
std::vector<std::unique_ptr<FakeRecord>> Make(const std::vector<RecordShape>& shapes, dnFeatureList& list) {
    std::vector<std::unique_ptr<FakeRecord>> records;
    for (const RecordShape& shape : shapes) {
        records.push_back(std::make_unique<FakeRecord>(shape.name, shape.params, shape.paramsShare,
                                                       shape.appearance, shape.appearanceShare));
        list.Add(records.back().get());
    }
    return records;
}

// Translates the engine's record pointers back into table positions, in the order of the list. A
// pointer that is not among the records adds nothing, so the result comes out too short and the
// comparison fails.
std::vector<int> IndexesOf(const dnFeatureList& list,
                           const std::vector<std::unique_ptr<FakeRecord>>& records) {
    std::vector<int> indexes;
    for (int i = 0; i < list.GetSize(); ++i)
        for (size_t k = 0; k < records.size(); ++k)
            if (dnAt(list, i) == records[k].get())
                indexes.push_back(int(k));
    return indexes;
}

// Entry i of one list belongs to entry i of the other. In the last table case the modified lists
// give {1} and {0}, hence the pair (1, 0). Sorting makes the order in which the engine found the
// pairs irrelevant.
std::vector<std::pair<int, int>> PairsOf(const dnFeatureList& first, const dnFeatureList& second,
                                         const std::vector<std::unique_ptr<FakeRecord>>& records1,
                                         const std::vector<std::unique_ptr<FakeRecord>>& records2) {
    std::vector<std::pair<int, int>> pairs;
    const std::vector<int> a = IndexesOf(first, records1), b = IndexesOf(second, records2);
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        pairs.emplace_back(a[i], b[i]);
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

TEST(FeatureEngine, MatchesTheCasesOfItsTable) {
    for (const EngineCase& c : kCases) {
        SCOPED_TRACE(c.what);
        dnFeatureList list1, list2;
        auto records1 = Make(c.part1, list1);
        auto records2 = Make(c.part2, list2);
        // The rules are owned here and the engine gets a plain list of them, so this variable has
        // to live through the scoring.
        const dnOwnedRules rules = CreateStandardRules();
        dnCollectorList scored;
        dnfdfEngine engine;
        const int built = engine.BuildScoreMatrix(list1, list2, RuleListOf(rules), scored);
        // Ownership is taken before the assertion, so a failed build that leaves the test early
        // still frees the collectors.
        const dnOwnedCollectors collectors = TakeCollectors(scored);
        ASSERT_EQ(built, 0);
        // Needs the finished matrix, and fills the same, modified and unique lists that are read
        // below.
        engine.ResolveMatches();
        // The table is constant, so copies are sorted to match the sorted output of PairsOf. The
        // unique lists are compared unsorted and must come in feature order.
        auto same = c.same, modified = c.modified;
        std::sort(same.begin(), same.end());
        std::sort(modified.begin(), modified.end());
        EXPECT_EQ(PairsOf(engine.m_same1, engine.m_same2, records1, records2), same);
        EXPECT_EQ(PairsOf(engine.m_modified1, engine.m_modified2, records1, records2), modified);
        EXPECT_EQ(IndexesOf(engine.m_unique1, records1), c.unique1);
        EXPECT_EQ(IndexesOf(engine.m_unique2, records2), c.unique2);
        EXPECT_EQ(int(collectors.size()), c.collectors);
        // The expected number of reference comparisons is the number of part 2 features with the
        // same name, ignoring case. A rib with two candidates gives 2, and a feature without a
        // namesake gives 0, so pairs of other names never reach this costly step.
        for (size_t i = 0; i < records1.size(); ++i) {
            int named = 0;
            for (const RecordShape& other : c.part2)
                named += records1[i]->GetName().CompareNoCase(other.name) == 0 ? 1 : 0;
            EXPECT_EQ(records1[i]->referenceComparisons, named) << "part 1 feature " << i;
        }
        for (const std::unique_ptr<dnDiffCollector>& collector : collectors)
            EXPECT_GT(collector->GetRows()->GetSize(), 0) << "a kept pair carries its difference rows";
    }
}

TEST(FeatureEngine, ScoresEqualPairsOneAndOtherParametersBetweenPointSixAndOne) {
    FakeRecord a(L"Boss", 1), same(L"boss", 1), other(L"BOSS", 2, 0.0), renamed(L"Boss2", 1);
    dnFeatureList list1, list2;
    list1.Add(&a);
    // The order here fixes the columns of the matrix: 0 is the equal record, 1 the one with other
    // parameters and 2 the one with another name.
    for (FakeRecord* record : {&same, &other, &renamed})
        list2.Add(record);
    const dnOwnedRules rules = CreateStandardRules();
    dnCollectorList scored;
    dnfdfEngine engine;
    const int built = engine.BuildScoreMatrix(list1, list2, RuleListOf(rules), scored);
    const dnOwnedCollectors collectors = TakeCollectors(scored);
    ASSERT_EQ(built, 0);
    EXPECT_NEAR(engine.GetScore(0, 0), 1.0, 1e-9);
    EXPECT_GE(engine.GetScore(0, 1), 0.6 - 1e-9);
    EXPECT_LT(engine.GetScore(0, 1), 1.0);
    // Compared exactly, without a tolerance, because a pair of different names must have no score
    // at all.
    EXPECT_EQ(engine.GetScore(0, 2), 0.0);
}

TEST(FeatureEngine, OnlyAMandatoryNameRuleFirstLeavesPairsOfOtherNamesUnscored) {
    FakeRecord a(L"Boss", 1), renamed(L"Boss2", 1);
    dnFeatureList list1, list2;
    list1.Add(&a);
    list2.Add(&renamed);
    // Describes one rule to create: a name rule if the flag is set, otherwise a parameter rule.
    struct Rule {
        bool name;
        double weight;
        int mandatory;
    };
    // The two records differ in name and agree in parameters, so a name rule earns 0 and a
    // parameter rule its whole weight. With an optional name rule this gives 0.6 * 0 + 0.4 * 1 =
    // 0.4. A mandatory name rule brings the total to 0, even when the parameters before it had
    // already earned 0.4.
    struct Case {
        const char* what;
        std::vector<Rule> rules;
        double score;
    } cases[] = {
        {"mandatory name rule first", {{true, 0.6, 1}, {false, 0.4, 0}}, 0.0},
        {"optional name rule", {{true, 0.6, 0}, {false, 0.4, 0}}, 0.4},
        {"parameters alone", {{false, 1.0, 0}}, 1.0},
        {"mandatory name rule second", {{false, 0.4, 0}, {true, 0.6, 1}}, 0.0},
    };
    for (const Case& c : cases) {
        dnOwnedRules rules;
        // The rules are added in table order, since the position of the mandatory rule is what two
        // of the cases vary.
        for (const Rule& rule : c.rules)
            if (rule.name)
                rules.push_back(std::make_unique<dnNameRule>(rule.weight, rule.mandatory));
            else
                rules.push_back(std::make_unique<dnParaRule>(rule.weight, rule.mandatory));
        dnCollectorList scored;
        // A new engine for each case, so no score of the previous rule set can remain in the
        // matrix.
        dnfdfEngine engine;
        const int built = engine.BuildScoreMatrix(list1, list2, RuleListOf(rules), scored);
        const dnOwnedCollectors collectors = TakeCollectors(scored);
        ASSERT_EQ(built, 0);
        EXPECT_NEAR(engine.GetScore(0, 0), c.score, 1e-9) << c.what;
    }
}

} // namespace
