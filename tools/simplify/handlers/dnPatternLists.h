// The handlers of circular patterns (host type "CirPattern") and linear patterns ("LPattern"):
// criteria from their dialogs or a picked pattern, the search (the linear one over both orders of
// its directions), the new values and, for linear patterns, the skipped instances carried onto
// the new instance grid.
#pragma once

#include "featurewrappers/modKvCirPattern.h"
#include "featurewrappers/modKvLinPattern.h"
#include "platform/com/ComPtr.h"
#include "tools/simplify/criteria/kvUIPatternDialogs.h"
#include "tools/simplify/handlers/dnFeatureList.h"

#include <memory>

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
/// The seed criteria of a picked pattern: its seed kind as the kind choice (kind + 1) and its
/// seed count as an equal criterion; false, leaving them as they are, when it has no seeds.
template <class Params>
bool SeedCriteriaFrom(const Params* f, double& count, int& comparison, int& kindChoice) {
    int kind = 0, total = 0;
    if (!SeedKindOfCounts(f->seedFeatureCount.value, f->seedFaceCount.value, f->seedBodyCount.value, &kind,
                          &total))
        return false;
    count = total;
    comparison = 3;
    kindChoice = kind + 1;
    return true;
}

// ---- what the pattern handlers' criteria and rows share ----
/// A three-way choice (0 any, 1 no, 2 yes) as a flag criterion.
void SetThreeWayCriterion(modParam<bool>& flag, int choice);
/// A seed-kind choice (0 any, 1 features, 2 faces, 3 both, 4 bodies) as a criterion.
void SetSeedKindCriterion(modParam<int>& kind, int choice);
/// The seed count of seed kind `kind` (0 for an unknown kind).
int PatternSeedCount(int kind, int features, int faces, int bodies);
CString PatternSeedKindText(int kind);
/// "%d".
CString CountText(int value);
CString PatternYesNoText(bool value);
/// The state column: found or suppressed (modes 0 and 2), replaced (mode 1).
CString PatternStateText(modFeature* record, int mode);

/// A new row of a pattern the search found: the pattern enters the found list and gets its row,
/// unless (outside an assembly) one of its name is found already, as when both passes of a
/// two-direction search find it. True when it entered.
bool AddFoundPatternRow(dnFeatureList& handler, modFeature* record, const CStringArray& texts);

/// One search pass over the patterns of record class T against `templates`: a match the filter
/// keeps gets its row through the handler's GetRowTexts, which enters it in the found list; every
/// other record is dropped. A stop ends the pass.
template <class T>
void PatternSearchPass(dnFeatureList& handler, const DNFpArray<modFeature*>& templates,
                       const wchar_t* typeName, bool includeSuppressed, bool includeUnsuppressed,
                       bool filtered, int filterOn, double percent, double reference) {
    if (CheckUserStop())
        return;
    modFeature* match = nullptr;
    modFeature* cursor = nullptr;
    handler.MatchNext<T>(templates, includeSuppressed, includeUnsuppressed, true, typeName, &match, &cursor);
    while (cursor) {
        // The record read is the pass's until GetRowTexts enters it in the found list.
        std::unique_ptr<modFeature> read(cursor);
        bool kept = false;
        if (match && (!filtered || filterOn == 0 ||
                      (filterOn == 1 &&
                       dnFeatureList::IsValueWithinTolerance(match->GetName(), percent, reference) == 1))) {
            const int before = handler.Found().GetSize();
            handler.GetRowTexts(match, before, kRowFound);
            kept = handler.Found().GetSize() > before;
        }
        if (kept)
            read.release(); // the found list's now
        else
            read.reset();
        if (match && CheckUserStop())
            return;
        handler.MatchNext<T>(templates, includeSuppressed, includeUnsuppressed, false, typeName, &match,
                             &cursor);
    }
}

/// Skipped instance numbers (1-based, `ownColumns` to a row) carried onto a grid of `rows` by
/// `columns`: the numbers whose row and column lie on it, renumbered; none without columns.
void RemapOntoGrid(const dnIntArray& skipped, int ownColumns, int rows, int columns, dnIntArray& out);

/// A value the replace record asks to write that differs from the feature's own.
template <class T> bool PatternValueChanges(const modParam<T>& wanted, const modParam<T>& own) {
    return wanted.mode != kModeSkip && !(wanted.value == own.value);
}

/// The definition of `feature` as interface I (null when it offers none).
template <class I> kv::ComPtr<I> PatternDefinition(IFeature* feature) {
    kv::ComPtr<IFeatureData> definition;
    kv::ComPtr<I> data;
    if (!feature || FAILED(feature->GetDefinition(definition.GetAddressOf())) || !definition ||
        FAILED(definition.As(data)))
        return nullptr;
    return data;
}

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

    std::unique_ptr<modCircularPattern> m_findRecord;
    std::unique_ptr<modCircularPattern> m_replaceRecord;
    std::unique_ptr<CFindCirPatternDlg> m_findDialog;
    std::unique_ptr<CRepCirPatternDlg> m_replaceDialog;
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

    std::unique_ptr<modLinearPattern> m_findRecord;
    std::unique_ptr<modLinearPattern> m_replaceRecord;
    std::unique_ptr<CFindLinPatternDlg> m_findDialog;
    std::unique_ptr<CRepLinPatternDlg> m_replaceDialog;
};
