// The handlers of circular patterns (host type "CirPattern") and linear patterns ("LPattern"):
// criteria from their dialogs or a picked pattern, the search (the linear one over both orders of
// its directions), the new values and, for linear patterns, the skipped instances carried onto
// the new instance grid.
#pragma once

#include "featurewrappers/modKvCirPattern.h"
#include "featurewrappers/modKvLinPattern.h"
#include "tools/simplify/criteria/kvUIPatternDialogs.h"
#include "tools/simplify/handlers/dnFeatureList.h"

/// The circular pattern parameter object of a record (null for another kind).
modKvCircularPattern* CircularPatternParams(modFeature* record);
/// The linear pattern parameter object of a record (null for another kind).
modKvLinearPattern* LinearPatternParams(modFeature* record);

/// Criteria that match every circular pattern with at least one instance and an angle above 0.
void ClearCircularPatternCriteria(modFeature* record);
/// Criteria that compare nothing.
void ClearLinearPatternCriteria(modFeature* record);
/// New values that keep everything.
void KeepLinearPatternValues(modFeature* record);

/// The seed kind and total of a pattern definition's seed counts: bodies first, then faces and
/// features; false when it has none.
bool SeedKindOfCounts(long features, long faces, long bodies, int* kind, int* total);

class dnCircularPatternList : public dnFeatureList {
public:
    dnCircularPatternList();
    ~dnCircularPatternList() override;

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
    CString GetClassNameText() const override { return CString(L"dnCircularPatternList"); }

    CFindCirPatternDlg& FindDialog() { return *m_findDialog; }
    CRepCirPatternDlg& ReplaceDialog() { return *m_replaceDialog; }
    /// The find record from the criteria dialog as it stands (what its OK does).
    void FindRecordFromDialog();
    /// The parameter dialog from the selected patterns.
    void PrefillReplaceDialog();
    /// The replace record from the parameter dialog (what its OK does).
    void ReplaceRecordFromDialog();

private:
    void ReplaceFeatures(bool all);

    modCircularPattern* m_findRecord;
    modCircularPattern* m_replaceRecord;
    CFindCirPatternDlg* m_findDialog;
    CRepCirPatternDlg* m_replaceDialog;
};

class dnLinearPatternList : public dnFeatureList {
public:
    dnLinearPatternList();
    ~dnLinearPatternList() override;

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
    CString GetClassNameText() const override { return CString(L"dnLinearPatternList"); }

    /// True when writing `values` would change the feature.
    static bool IsEnabled(modFeature* record, modFeature* values);
    /// Carries the feature's skipped instances onto the grid the write gives it and stores them
    /// in `values`.
    static void RemapSkippedInstances(modFeature* values, modFeature* record);

    CFindLinPatternDlg& FindDialog() { return *m_findDialog; }
    CRepLinPatternDlg& ReplaceDialog() { return *m_replaceDialog; }
    /// The find record from the dialog: the dialog's directions in their order, swapped, the
    /// first direction alone, or the first direction as the pattern's second one.
    void CriteriaToRecord();
    void CriteriaToSwappedRecord();
    void CriteriaToFirstDirectionRecord();
    void CriteriaToSecondDirectionRecord();
    void PrefillReplaceDialog();
    void ReplaceRecordFromDialog();

private:
    /// The shared part of the four builders; `first` and `second` the dialog direction (1, 2 or 0
    /// for none) that goes to the record's first and second direction.
    void BuildCriteria(int first, int second, bool clear);
    /// One search pass with the find record; a pattern already found keeps its one row.
    void Pass(bool includeSuppressed, bool includeUnsuppressed, bool filtered, int filterOn, double percent,
              double reference);
    void ReplaceFeatures(bool all);

    modLinearPattern* m_findRecord;
    modLinearPattern* m_replaceRecord;
    CFindLinPatternDlg* m_findDialog;
    CRepLinPatternDlg* m_replaceDialog;
};
