// The handler of curve-driven patterns (host type "CurvePattern"): two find records so that either
// direction of a two-direction pattern may carry the criteria, two replace records (one- and
// two-direction patterns), writes only where they change something, and skipped instances carried
// onto the new grid.
#pragma once

#include "featurewrappers/modKvCurvePattern.h"
#include "tools/simplify/criteria/kvUIFindPatterns.h"
#include "tools/simplify/criteria/kvUIModifyProfiles.h"
#include "tools/simplify/handlers/dnFeatureList.h"

#include <memory>

class dnCurveDrivenPatternList : public dnFeatureList {
public:
    dnCurveDrivenPatternList();
    ~dnCurveDrivenPatternList() override;

    int EditReplaceValues() override;
    int EditFindCriteria() override;
    int CriteriaFromSelection(IFeature* feature) override;
    void ResetCriteria() override;
    void ReplaceSelected() override { ReplaceFeatures(false); }
    void ReplaceAll() override { ReplaceFeatures(true); }
    void GetColumnTitles() override;
    void GetRowTexts(modFeature* record, int row, int mode) override;
    int FindFiltered(bool includeSuppressed, bool includeUnsuppressed, int filterOn,
                     const CString& valueSource, double tolerancePercent, double reference) override;
    int Find(bool includeSuppressed, bool includeUnsuppressed) override;
    CString GetClassNameText() const override { return CString(L"dnCurveDrivenPatternList"); }

    /// True when writing `values` would change the feature.
    static bool IsEnabled(modFeature* record, modFeature* values);
    /// Carries the feature's skipped instances onto the grid the write gives it (a kept count is
    /// the feature's own) and stores them in `values`.
    static void RemapSkippedInstances(modFeature* values, modFeature* record);
    /// Sets every value of a record to its reset value with `mode`.
    static void ResetRecord(modFeature* record, int mode);

    kvUIFindCurveDrivenPattern& FindDialog() { return *m_findDialog; }
    kvUIModifyCurveDrivenPattern& ReplaceDialog() { return *m_replaceDialog; }
    modFeature* FindRecord(int index) const { return m_findRecords[index].get(); }
    modFeature* ReplaceRecord(int index) const { return m_replaceRecords[index].get(); }

    /// The find dialog's criteria as they stand, as entered, swapped, or the first direction as
    /// the pattern's second one.
    void CriteriaToRecord(modFeature* record);
    void CriteriaToSwappedRecord(modFeature* record);
    void CriteriaToSecondDirectionRecord(modFeature* record);
    /// The modify dialog from a feature (several: every choice keeps).
    void FillFromFeature(modFeature* record, bool several);
    /// Replace record `index` (0 one-direction, 1 two-direction patterns) from the modify dialog.
    void ReplaceValuesToRecord(int index);

private:
    /// Builds both find records; `second` says whether the criteria name two directions.
    void PrepareFindRecords(bool second);
    int Search(bool includeSuppressed, bool includeUnsuppressed, bool filtered, int filterOn, double percent,
               double reference);
    void ReplaceFeatures(bool all);

    std::unique_ptr<modFeature> m_findRecords[2];
    std::unique_ptr<modFeature> m_replaceRecords[2];
    std::unique_ptr<kvUIFindCurveDrivenPattern> m_findDialog;
    std::unique_ptr<kvUIModifyCurveDrivenPattern> m_replaceDialog;
    /// Whether the modify dialog was filled from a pattern with a second direction, or several.
    bool m_secondDirectionValues = false;
};

/// The curve-driven parameter object of a record (null for another kind).
modKvCurveDrivenPattern* CurvePatternParams(modFeature* record);
