// Scripts driving the analysis through IThicknessAnalysis: argument checks, the run on the
// housing and its statistics, the body rules and the codes of a session that is gone.
#include "host/api/IEntity.h"
#include "host/api/IFeature.h"
#include "host/api/IModelDoc.h"
#include "host/api/IPartDoc.h"
#include "host/api/ISelectionManager.h"
#include "host/app/Examples.h"
#include "host/files/DocumentFile.h"
#include "platform/com/SafeArray.h"
#include "platform/testing/TestText.h"
#include "tools/wallgauge/dntckApp.h"
#include "tools/wallgauge/dntckDefs.h"
#include "tools/wallgauge/dntckEntry.h"
#include "tools/wallgauge/dntckKvDoc.h"
#include "tools/wallgauge/dntckkvInterface.h"
#include "tools/wallgauge/tests/WallGaugeFixture.h"

#include <limits>
#include <string>
#include <vector>

namespace wallgauge_test {
namespace {

using namespace dntck;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Turns the tool object's out parameter for the code into a return value that a test can compare
// directly. The code is preset to -1, so that a call that writes none does not leave an unset
// variable behind.
class WallGaugeAutomation : public WallGaugeScriptTest {
protected:
    /// Runs with `report` as the report path (none when empty).
    LONG Thin(double target, LONG level, LONG option, const fs::path& report = {}) {
        LONG code = -1;
        const std::wstring path = report.wstring();
        // Without a report path the tool gets a null BSTR, not an empty text. Both arms are cast
        // to BSTR to give the conditional one type.
        tool_->RunThinAnalysis2(target, level, option,
                                report.empty() ? BSTR(nullptr) : BSTR(kv::testing::Text(path)), 0, 0, -1,
                                &code);
        return code;
    }
    LONG Thick(double target, double limit, LONG level, LONG option, const fs::path& report = {}) {
        LONG code = -1;
        const std::wstring path = report.wstring();
        tool_->RunThickAnalysis2(target, limit, 0, level, option,
                                 report.empty() ? BSTR(nullptr) : BSTR(kv::testing::Text(path)), 0, 0, -1,
                                 &code);
        return code;
    }
    LONG Close() {
        LONG code = -1;
        tool_->Close(&code);
        return code;
    }
};

TEST_F(WallGaugeAutomation, RunsRefuseBadArgumentsBeforeTouchingThePart) {
    // The same arguments run well in the next test, so here only the missing Init can be the
    // reason for the refusal.
    EXPECT_EQ(kNotInitialised, Thin(0.003, 3, 1));
    ASSERT_TRUE(Open(kv::host::HousingExample(), "housing.kvlprt"));
    ASSERT_EQ(kOk, Init());
    // A thin row's limit is not passed on. 0.00005 is refused as a target while 1e-4 is accepted
    // in a later test, so the smallest target lies between them. A limit equal to the target,
    // 0.003 and 0.003, is refused as well.
    const struct {
        bool thick;
        double target, limit;
        LONG level, option, code;
    } cases[] = {
        {false, 0.003, 0, 0, 1, kBadResolution},
        {false, 0.003, 0, 4, 1, kBadResolution},
        {false, 0.003, 0, 3, 4, kBadReportOption},
        {false, 0.00005, 0, 3, 1, kBadTarget},
        // The thin run checks the target first, the thick run the level first.
        {false, 2e6, 0, 0, 1, kBadTarget},
        {true, 2e6, 3, 0, 1, kBadResolution},
        {true, 0.003, 0.003, 3, 1, kBadLimit},
        {true, 0.003, 2e6, 3, 1, kBadLimit},
        {true, 0.003, 0.05, 3, -1, kBadReportOption},
        // Non-finite numbers are out of every range.
        {false, kNaN, 0, 3, 1, kBadTarget},
        {true, kNaN, 0.05, 3, 1, kBadTarget},
        {true, 0.003, kNaN, 3, 1, kBadLimit},
        {true, 0.003, kInfinity, 3, 1, kBadLimit},
        {true, 0.003, -kInfinity, 3, 1, kBadLimit},
    };
    // The cases share one session, so a refusal must leave it fit for the next call.
    for (const auto& c : cases)
        EXPECT_EQ(c.code,
                  c.thick ? Thick(c.target, c.limit, c.level, c.option) : Thin(c.target, c.level, c.option))
            << c.thick << " " << c.target << " " << c.limit << " " << c.level << " " << c.option;
    // A run that gets under way with option 1 leaves its page open, so a missing page holder shows
    // that none of the cases started one.
    EXPECT_EQ(nullptr, ActiveSession()->GetPageHolder());
}

TEST_F(WallGaugeAutomation, AThinRunOnTheHousingAnswersItsStatisticsAndBands) {
    ASSERT_TRUE(Open(kv::host::HousingExample(), "housing.kvlprt"));
    ASSERT_EQ(kOk, Init());
    ASSERT_EQ(kOk, Thin(0.003, 3, 1));

    LONG code = -1;
    double value = 0;
    tool_->GetMinTckOnAnalArea(&code, &value);
    EXPECT_EQ(kOk, code);
    EXPECT_NEAR(0.002, value, 1e-6);
    tool_->GetTotalSurfaceAreaAnalyzed(&code, &value);
    EXPECT_NEAR(0.036352, value, 1e-9);
    tool_->GetCriticalSurfaceArea(&code, &value);
    EXPECT_NEAR(0.035728, value, 1e-9);
    tool_->GetMaxDeviationfromTargetThickness(&code, &value);
    EXPECT_EQ(kOk, code);
    // The target 0.003 less the thinnest wall 0.002, both in metres.
    EXPECT_NEAR(0.001, value, 1e-6);
    LONG count = 0;
    tool_->GetNumCriticalFaces(&code, &count);
    EXPECT_EQ(10, count);
    tool_->GetNumCriticalFeatures(&code, &count);
    EXPECT_EQ(2, count);
    VARIANT names;
    tool_->GetCriticalFeatureNames(&code, &names);
    EXPECT_EQ(kOk, code);
    // Checked before V_ARRAY is used, which reads the variant as an array whatever it holds.
    ASSERT_EQ(VT_ARRAY | VT_BSTR, V_VT(&names));
    LONG low = 0, high = -1;
    SafeArrayGetLBound(V_ARRAY(&names), 1, &low);
    SafeArrayGetUBound(V_ARRAY(&names), 1, &high);
    // Bounds are inclusive, so a difference of 1 means two names, in step with the feature count
    // above, whatever the lower bound is.
    EXPECT_EQ(1, high - low);
    // The caller owns the returned array; clearing the variant frees it with its strings.
    VariantClear(&names);

    double lower = 0, upper = 0, area = 0, percent = 0;
    LONG faces = 0;
    double shares = 0;
    // Bands are numbered from 1. Their percentages are shares of the analysed area and not of the
    // critical one, so they add up to about 98.28 and not to 100.
    for (LONG band = 1; band <= 4; ++band) {
        tool_->GetAnalysisDetails(band, &lower, &upper, &faces, &area, &percent, &code);
        EXPECT_EQ(kOk, code);
        EXPECT_LE(lower, upper);
        shares += percent;
    }
    // The bands split the critical range: together they hold the critical share.
    EXPECT_NEAR(0.035728 / 0.036352 * 100, shares, 1e-3);
    for (LONG band : {0, 5}) {
        // A marker value: a refused band index must leave the out parameter as it was.
        lower = -7;
        tool_->GetAnalysisDetails(band, &lower, &upper, &faces, &area, &percent, &code);
        EXPECT_EQ(kBadBandIndex, code);
        EXPECT_EQ(-7, lower);
    }

    // Option 1 leaves the run's page open: the script must not close it under the user.
    EXPECT_EQ(kPageOpen, Close());
    // The first Close had already ended the session although it answered kPageOpen, so the second
    // finds nothing to close.
    EXPECT_EQ(kNotInitialised, Close());
}

TEST_F(WallGaugeAutomation,
       QueriesAnswer12016WithoutAResultAndOnlyTheAreaFiguresAfterARunWithoutCriticalArea) {
    ASSERT_TRUE(Open(kv::host::HousingExample(), "housing.kvlprt"));
    ASSERT_EQ(kOk, Init());
    // Pointers to the getters let one loop put the same question to all seven. The last column is
    // the code expected once a run has ended without critical area.
    const struct {
        const char* name;
        HRESULT (IThicknessAnalysis::*get)(LONG*, double*);
        LONG withoutCriticalArea;
    } queries[] = {
        {"total area", &IThicknessAnalysis::GetTotalSurfaceAreaAnalyzed, kOk},
        {"critical area", &IThicknessAnalysis::GetCriticalSurfaceArea, kOk},
        {"least thickness", &IThicknessAnalysis::GetMinTckOnAnalArea, kOk},
        {"greatest thickness", &IThicknessAnalysis::GetMaxTckOnAnalArea, kOk},
        {"deviation", &IThicknessAnalysis::GetMaxDeviationfromTargetThickness, kNoCriticalArea},
        {"average on the critical area", &IThicknessAnalysis::GetAvgWeightedTckOnCritArea, kNoCriticalArea},
        {"average on the analysed area", &IThicknessAnalysis::GetAvgWeightedTckOnAnalArea, kNoCriticalArea},
    };
    for (const auto& q : queries) {
        LONG code = -1;
        // Preset to -7, so that the check for 0 proves the getter resets the value when it fails.
        double value = -7;
        (tool_.Get()->*q.get)(&code, &value);
        EXPECT_EQ(kNoCriticalArea, code) << q.name << " before any run";
        EXPECT_EQ(0, value) << q.name << " before any run";
    }
    // Every wall of the housing is thicker than the smallest target: a result without critical area.
    ASSERT_EQ(kThinStatus557, Thin(1e-4, 3, 1));
    for (const auto& q : queries) {
        LONG code = -1;
        double value = -7;
        (tool_.Get()->*q.get)(&code, &value);
        EXPECT_EQ(q.withoutCriticalArea, code) << q.name;
        if (code != kOk) {
            EXPECT_EQ(0, value) << q.name;
        }
    }
    LONG code = -1;
    double value = 0;
    // The analysed area is the same as with a target of 3 mm: the target decides which part of it
    // is critical, not how much is measured.
    tool_->GetTotalSurfaceAreaAnalyzed(&code, &value);
    EXPECT_NEAR(0.036352, value, 1e-9);
    tool_->GetCriticalSurfaceArea(&code, &value);
    EXPECT_EQ(0, value);
}

TEST_F(WallGaugeAutomation, AThickRunWithALimitAboveEveryWallMarksOnlyTheRim) {
    ASSERT_TRUE(Open(kv::host::HousingExample(), "housing.kvlprt"));
    ASSERT_EQ(kOk, Init());
    ASSERT_EQ(kOk, Thick(0.003, 0.05, 3, 1));
    LONG code = -1;
    double value = 0;
    tool_->GetMaxDeviationfromTargetThickness(&code, &value);
    EXPECT_EQ(kOk, code);
    // Measured from the target: 0.037 over 0.003 puts the greatest thickness at 40 mm. Taken up to
    // the limit of 0.05 it would be 0.047.
    EXPECT_NEAR(0.037, value, 1e-6);
    LONG count = 0;
    tool_->GetNumCriticalFaces(&code, &count);
    EXPECT_EQ(1, count);
}

TEST_F(WallGaugeAutomation, OptionTwoEndsThePageAndAFreshSessionKeepsTheResult) {
    const kv::ComPtr<IModelDoc2> doc = Open(kv::host::HousingExample(), "housing.kvlprt");
    ASSERT_TRUE(doc);
    // The user had the housing's body selected.
    {
        kv::ComPtr<IPartDoc> part;
        ASSERT_EQ(doc->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(part.GetAddressOf())), S_OK);
        VARIANT bodies;
        VariantInit(&bodies);
        ASSERT_EQ(part->GetBodies(0, 1, &bodies), S_OK);
        ASSERT_EQ(kv::com::SafeArrayCount(V_ARRAY(&bodies)), 1u);
        kv::ComPtr<IEntity> body;
        static_cast<IDispatch**>(V_ARRAY(&bodies)->pvData)[0]->QueryInterface(
            IID_IEntity, reinterpret_cast<void**>(body.GetAddressOf()));
        // Clearing the variant releases the array's own references. The body outlives it through
        // the reference QueryInterface added.
        VariantClear(&bodies);
        ASSERT_TRUE(body);
        VARIANT_BOOL picked = 0;
        ASSERT_EQ(body->Select(0, 0, &picked), S_OK);
        ASSERT_TRUE(picked);
    }
    kv::ComPtr<ISelectionManager> selection;
    ASSERT_EQ(doc->GetSelectionManager(selection.GetAddressOf()), S_OK);
    LONG bodyType = 0;
    // The type is noted before the run and compared afterwards, because a count of 1 alone would
    // also fit a light left selected in the body's place.
    selection->GetSelectedObjectType(1, -1, &bodyType);
    ASSERT_EQ(kOk, Init());
    ASSERT_EQ(kOk, Thin(0.003, 3, 2, folder_ / "thin"));
    ASSERT_NE(nullptr, ActiveSession());
    // Option 2 ends the page, but a session is still active and answers for the result further
    // down.
    EXPECT_EQ(nullptr, ActiveSession()->GetPageHolder());
    // The result's lights were switched back through selecting them: the body is still selected.
    LONG selected = 0, type = 0;
    selection->GetSelectedObjectCount(-1, &selected);
    ASSERT_EQ(selected, 1);
    selection->GetSelectedObjectType(1, -1, &type);
    EXPECT_EQ(type, bodyType) << "the body, not a light";
    LONG code = -1;
    double value = 0;
    tool_->GetMinTckOnAnalArea(&code, &value);
    EXPECT_EQ(kOk, code);
    EXPECT_NEAR(0.002, value, 1e-6);
    // A second run is not refused: no page is left open.
    EXPECT_EQ(kOk, Thick(0.003, 0.05, 3, 2, folder_ / "thick"));
    // Option 0 stands for 2: the report, and the page ended.
    EXPECT_EQ(kOk, Thin(0.003, 3, 0, folder_ / "zero"));
    EXPECT_TRUE(fs::exists(folder_ / "zero" / "dnReport" / "details.htm"));
    ASSERT_NE(nullptr, ActiveSession());
    EXPECT_EQ(nullptr, ActiveSession()->GetPageHolder());
    // A report asked for without a name that can be one is not written: the run says so.
    EXPECT_EQ(kBadReportName, Thick(0.003, 0.05, 3, 2));
    EXPECT_EQ(kOk, Close());
    EXPECT_EQ(nullptr, ActiveSession());
    EXPECT_EQ(kNotInitialised, Close());
}

/// The top-level features of the document's tree, as "name [type]" with their sub-features.
std::vector<std::wstring> Tree(IModelDoc2* doc) {
    // Follows the chain from FirstFeature through GetNextFeature, so the order of the list is the
    // order of the tree.
    std::vector<std::wstring> tree;
    kv::ComPtr<IFeature> feature;
    doc->FirstFeature(feature.GetAddressOf());
    while (feature) {
        BSTR name = nullptr, type = nullptr;
        feature->get_Name(&name);
        feature->GetTypeName(&type);
        // A null BSTR stands for an empty text, and std::wstring must not be built from a null
        // pointer.
        tree.push_back(std::wstring(name ? name : L"") + L" [" + (type ? type : L"") + L"]");
        SysFreeString(name);
        SysFreeString(type);
        // A fresh pointer for each turn: it stays null after the last feature, which ends the
        // loop, and the current feature is held until its successor is known.
        kv::ComPtr<IFeature> next;
        feature->GetNextFeature(next.GetAddressOf());
        feature = next;
    }
    return tree;
}

/// The type names of the features a saved part file holds.
std::vector<std::wstring> SavedFeatures(IModelDoc2* doc, const fs::path& path) {
    LONG errors = -1, warnings = -1;
    VARIANT_BOOL saved = 0;
    doc->SaveAs(kv::testing::Text(path.wstring()), 0, 1, &errors, &warnings, &saved);
    kv::host::DocumentData data;
    kv::host::FileError error;
    std::vector<std::wstring> types;
    // A failed save or read gives an empty list and no error of its own. Two failures would
    // compare equal, so the caller first checks that the list it compares against is not empty.
    if (saved && kv::host::ReadDocumentFile(path.wstring(), kv::host::DocumentKind::Part, &data, &error))
        for (const kv::host::FeatureData& feature : data.features)
            types.push_back(feature.name + L" [" + feature.typeName + L"]");
    return types;
}

TEST_F(WallGaugeAutomation, ARunAndCloseLeaveThePartsTreeAndFileAsTheyWere) {
    // The run dims the lights of a part that kept none and puts them back when it closes.
    const kv::ComPtr<IModelDoc2> doc = Open(kv::host::HousingExample(), "housing.kvlprt");
    ASSERT_TRUE(doc);
    // Both lists are taken before Init and the run, so they show the part as it was opened.
    const std::vector<std::wstring> tree = Tree(doc.Get());
    const std::vector<std::wstring> file = SavedFeatures(doc.Get(), folder_ / "before.kvlprt");
    ASSERT_FALSE(file.empty());
    ASSERT_EQ(kOk, Init());
    ASSERT_EQ(kOk, Thin(0.003, 1, 2, folder_ / "run"));
    ASSERT_EQ(kOk, Close());
    EXPECT_EQ(Tree(doc.Get()), tree);
    // Lists are compared in order, name and type, so an added, lost, renamed or moved feature
    // fails the test.
    EXPECT_EQ(SavedFeatures(doc.Get(), folder_ / "after.kvlprt"), file);
}

TEST_F(WallGaugeAutomation, GetToolObjectTwiceGivesOneObjectThatLivesWhileAScriptHoldsIt) {
    ASSERT_TRUE(Open(kv::host::HousingExample(), "housing.kvlprt"));
    ASSERT_EQ(kOk, Init());
    kv::ComPtr<IThicknessAnalysis> second = ToolObject();
    ASSERT_TRUE(second);
    // Compared while both references are held: a freed object's address could be given out again.
    EXPECT_EQ(second.Get(), tool_.Get());
    tool_ = nullptr;
    EXPECT_EQ(dntckHasAutomationObject(), 1) << "a script still holds it";
    EXPECT_TRUE(g_bTCKInitialised);
    second = nullptr;
    EXPECT_EQ(dntckHasAutomationObject(), 0) << "the last release frees it";
    EXPECT_FALSE(g_bTCKInitialised) << "and closes the session";
}

TEST_F(WallGaugeAutomation, APartWithoutBodyEndsTheSessionWithCode19) {
    kv::host::DocumentData empty = kv::host::HousingExample();
    empty.bodies.clear();
    empty.features.clear();
    ASSERT_TRUE(Open(empty, "empty.kvlprt"));
    EXPECT_EQ(kNoBody, Init());
    EXPECT_EQ(nullptr, ActiveSession());

    // Initialised on a part with a body, then the run meets one without: the session it made is
    // gone and the run answers 19 without touching it again.
    ASSERT_TRUE(Open(kv::host::HousingExample(), "housing.kvlprt"));
    ASSERT_EQ(kOk, Init());
    // The newly opened part becomes the one the run looks at, although Init was called on the
    // housing.
    ASSERT_TRUE(Open(empty, "empty2.kvlprt"));
    // The arguments are the good ones from the housing run, so the code can only come from the
    // part.
    EXPECT_EQ(kNoBody, Thin(0.003, 3, 1));
    EXPECT_EQ(nullptr, ActiveSession());
}

} // namespace
} // namespace wallgauge_test
