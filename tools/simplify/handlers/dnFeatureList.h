// The base of the Simplify feature-type handlers: the found, selected and candidate lists, the
// result rows, the shared find, replace, selection, suppression and simplification flows, and
// the per-type templates every handler instantiates for its record class.
#pragma once

#include "featurewrappers/modFeature.h"
#include "featurewrappers/modKvFeature.h"
#include "frameworkbase/DNFpArray.h"
#include "tools/simplify/handlers/dnfrsPartDoc.h"
#include "tools/simplify/handlers/dnfrsRunState.h"

#include <memory>

class dnAPSFeature;
struct dnfrsComponentRecord;

/// Row modes of GetRowTexts and InsertResultItem.
enum : int {
    kRowFound = 0,
    kRowReplaced = 1,
    kRowRefreshed = 2,
};

/// List kinds of the counting operations.
enum : int {
    kListSelected = 1,
    kListFound = 2,
};

/// Which way the search runs.
enum : int {
    kSimplifyBySize = 0,
    kSimplifyByVolume = 1,
};

/// One degree in radians, the draft angle a rewrite gives when the found feature has none.
inline constexpr double kOneDegree = 0.017453292519943295;

/// A dialog's three-way choice (0 any or keep, 1 yes or set, 2 no or clear) as a flag with its
/// state: 0 leaves the flag in `unusedState`.
inline void SetChoice(modParam<bool>& flag, int choice, int unusedState) {
    flag.value = choice == 1;
    flag.mode = choice != 0 ? kModeEqual : unusedState;
}

class dnFeatureList {
public:
    dnFeatureList();
    /// Frees the four arrays; the records are the owners' (ClearFound, ClearCandidates).
    virtual ~dnFeatureList();
    dnFeatureList(const dnFeatureList&) = delete;
    dnFeatureList& operator=(const dnFeatureList&) = delete;

    // ---- the per-type operations, in slot order ----
    virtual int EditReplaceValues() = 0;
    virtual int EditFindCriteria() = 0;
    virtual int CriteriaFromSelection(IFeature* feature) = 0;
    virtual void ResetCriteria() = 0;
    virtual void ReplaceSelected() = 0;
    virtual void ReplaceAll() = 0;
    virtual void GetColumnTitles() = 0;
    virtual void GetRowTexts(modFeature* record, int row, int mode) = 0;
    virtual int AddCandidateRow(dnAPSFeature* candidate, int index, int rowMode, int mode);
    virtual int FindFiltered(bool includeSuppressed, bool includeUnsuppressed, int filterOn,
                             const CString& valueSource, double tolerancePercent, double reference) = 0;
    virtual int Find(bool includeSuppressed, bool includeUnsuppressed) = 0;
    virtual void FindSimplifiable(dnfrsPartDoc* partDoc, dnfrsComponentRecord* component, int mode);
    virtual void RunAutoSimplify(int unused1, int unused2, int mode);
    virtual CString GetClassNameText() const = 0;
    virtual void RefreshRowStates();
    virtual int AddNamedCandidateRow(const CString& text, dnAPSFeature* candidate, int index, int rowMode,
                                     int mode);
    virtual void ClearMarks();
    virtual int DiffersFromReplacement(modFeature* record, modFeature* replaceTemplate);

    // ---- lists ----
    void ClearSelection();
    void ClearFound();
    void ClearCandidates();
    DNFpArray<modFeature*>& Found() { return m_found; }
    DNFpArray<modFeature*>& Selected() { return m_selected; }
    DNFpArray<dnAPSFeature*>& Candidates() { return m_candidates; }
    DNFpArray<int>& RowIndexes() { return m_rowIndexes; }
    /// Adds found record `index` to the selection as the row `row` (what the window does for
    /// each selected tree row).
    void SelectRow(int index, int row);
    modFeature* GetFindTemplate() const { return m_findTemplate; }
    modFeature* GetReplaceTemplate() const { return m_replaceTemplate; }
    bool GetAllFound() const { return m_allFound; }

    // ---- rows ----
    /// Adds (mode 0) or renames (other modes) the row of found record `index`; 0 when a row of
    /// that name exists already in a part.
    int InsertResultItem(const CStringArray& texts, int index, int mode);

    // ---- counts and warnings ----
    int CountBySuppression(int listKind, int wanted);
    int CountHostFlagged(int listKind);
    void CountRowMarks(int listKind, int* suppressed, int* unsuppressed);
    void WarnSkippedFeatures(int suppressed, int flagged);

    // ---- values ----
    static int IsValueWithinTolerance(const CString& text, double percent, double reference);
    static int MeasureFeatureValue(const CString& name, double* value);

    // ---- selection and suppression of the found features ----
    void SelectFeaturesInModel(bool allFound, bool unsuppressedOnes);
    int SelectFeatureInModel(modFeature* record, bool unsuppressedOnes);
    void SetCheckedSuppression(bool suppress, bool allFound);
    /// In an assembly: makes or reuses the component configurations in which the found (or the
    /// selected) features change and gives each record its configuration.
    void PrepareComponentConfigurations(bool suppress, bool allFound);
    void PrepareFeatureConfiguration(bool suppress, modFeature* record, const CString& path);

    // ---- the per-type templates ----
    /// One step of the find scan for record class T: `*cursor` the record read (null at the end),
    /// `*match` the same record when it passed the flags and matched one of the templates.
    template <class T>
    int MatchNext(const DNFpArray<modFeature*>& templates, bool includeSuppressed, bool includeUnsuppressed,
                  bool first, const wchar_t* typeName, modFeature** match, modFeature** cursor);
    /// Writes `values` into `record`'s feature; on a refused write restores the old values.
    template <class T> int ReplaceOne(modFeature* values, modFeature* record);
    /// The shared find pass over record class T with the find template alone (or with the
    /// records of `templates`, any of which a match meets).
    template <class T>
    int FindPass(bool includeSuppressed, bool includeUnsuppressed, const wchar_t* typeName, bool filtered,
                 int filterOn, const CString& valueSource, double percent, double reference,
                 const DNFpArray<modFeature*>* templates = nullptr);

protected:
    /// The current document's part wrapper (null when the tool has none).
    static dnfrsPartDoc* CurrentDoc();
    /// A type's own test of a match the find pass would keep (all of them by default).
    virtual bool KeepFound(modFeature* record) {
        (void)record;
        return true;
    }
    /// The record of list `kind` at `i` and its row.
    modFeature* RecordAt(int listKind, int i, int* row);
    /// Replace pass of operations 5 and 6: `adapt` turns the replace template into the values
    /// of one record (null: the template as it is); answers the values record and whether it is
    /// a temporary to delete.
    template <class T, class Adapt> void ReplacePass(bool all, Adapt adapt);
    /// SetCheckedSuppression in an assembly: component by component, in found order.
    void SetComponentSuppression(dnfrsAssemblyContext* assembly, bool suppress, bool allFound);

    DNFpArray<modFeature*> m_found;
    DNFpArray<modFeature*> m_selected;
    DNFpArray<dnAPSFeature*> m_candidates;
    DNFpArray<int> m_rowIndexes;
    modFeature* m_findTemplate = nullptr;
    modFeature* m_replaceTemplate = nullptr;
    bool m_allFound = false;
};

// ---- the result tree's rows (children of the root item, counted from 0) ----
int GetNthRootItemData(int row);
int IsNthRootItemMarked(int row);
void SetNthRowSuppressed(int row, int suppressed);
void SetNthRowText(int row, const CString& text);
int FindRootChildIndex(const CString& text);
int GetRootChildCount();
CString GetNthRowText(int row);

/// A criteria dialog's comparison choice as a comparison mode: 1 gives 2 (the feature's value
/// smaller), 2 gives 1 (greater), anything else 3 (equal).
inline int ComparisonMode(int choice) {
    return choice == 1 ? 2 : choice == 2 ? 1 : 3;
}

/// The state cell of a result row: found or suppressed (modes 0 and 2), replaced (mode 1).
CString dnfrsRowStateText(modFeature* record, int mode);

/// The suppression state of a record's feature in its configuration (false without one).
bool IsRecordSuppressed(modFeature* record);
/// The host's blocking flag of a record's feature (a locked feature).
bool IsRecordBlocked(modFeature* record);

template <class T>
int dnFeatureList::MatchNext(const DNFpArray<modFeature*>& templates, bool includeSuppressed,
                             bool includeUnsuppressed, bool first, const wchar_t* typeName,
                             modFeature** match, modFeature** cursor) {
    *match = nullptr;
    *cursor = nullptr;
    dnfrsPartDoc* doc = CurrentDoc();
    if (!doc)
        return 0;
    std::unique_ptr<T> read;
    if (first) {
        doc->MoveCursorToFirst();
        read = doc->GetFirstFeature<T>(typeName);
    } else {
        read = doc->GetNextFeature<T>(typeName);
    }
    if (!read)
        return 0;
    // The caller owns the cursor record from here on.
    T* record = read.release();
    *cursor = record;
    const bool suppressed = IsRecordSuppressed(record);
    if ((suppressed && !includeSuppressed) || (!suppressed && !includeUnsuppressed))
        return 0;
    for (int i = 0; i < templates.GetSize(); ++i) {
        const double score = (*templates.ElementAt(i))->Score(record);
        if (score + 1e-9 > 1.0 && score - 1e-9 < 1.0) {
            *match = record;
            return 1;
        }
    }
    return 0;
}

template <class T> int dnFeatureList::ReplaceOne(modFeature* values, modFeature* record) {
    if (!values || !record || record->QueryHostFeatureState() != 0)
        return 0;
    if (IsRecordSuppressed(record) || IsRecordBlocked(record))
        return 0;
    T backup(nullptr, nullptr);
    backup.CopyParams(record);
    record->CopyParams(values);
    if (record->WriteParams())
        return 1;
    dnfrsInform(dnfrsText(2703));
    // The old values go back; a restore the host refuses too leaves the feature as the host
    // kept it, so the record reads it again rather than show values it does not have.
    record->CopyParams(&backup);
    if (!record->WriteParams())
        record->ReadParams();
    return 0;
}

template <class T>
int dnFeatureList::FindPass(bool includeSuppressed, bool includeUnsuppressed, const wchar_t* typeName,
                            bool filtered, int filterOn, const CString& valueSource, double percent,
                            double reference, const DNFpArray<modFeature*>* given) {
    (void)valueSource;
    ReportSearchProgress(0, -1);
    if (CheckUserStop())
        return 1;
    DNFpArray<modFeature*> templates;
    if (given)
        templates = *given;
    else
        templates.Add(m_findTemplate);
    modFeature* match = nullptr;
    modFeature* cursor = nullptr;
    MatchNext<T>(templates, includeSuppressed, includeUnsuppressed, true, typeName, &match, &cursor);
    int kept = 0;
    while (cursor) {
        // The record read is the pass's until the found list takes it; the others go before the
        // next one is read.
        std::unique_ptr<modFeature> read(cursor);
        if (match) {
            bool keep = !filtered || filterOn == 0 ||
                        (filterOn == 1 && IsValueWithinTolerance(match->GetName(), percent, reference) == 1);
            keep = keep && KeepFound(match);
            if (keep) {
                m_found.Add(read.release());
                ReportSearchProgress(6);
                GetRowTexts(match, m_found.GetSize() - 1, kRowFound);
                ++kept;
            }
            read.reset();
            // The stop ends the run itself; its status stays for the user to see.
            if (CheckUserStop())
                return 1;
        }
        read.reset();
        MatchNext<T>(templates, includeSuppressed, includeUnsuppressed, false, typeName, &match, &cursor);
    }
    return ReportSearchProgress(7, kept);
}

template <class T, class Adapt> void dnFeatureList::ReplacePass(bool all, Adapt adapt) {
    ReportSearchProgress(1, -1);
    const int listKind = all ? kListFound : kListSelected;
    WarnSkippedFeatures(CountBySuppression(listKind, 1), CountHostFlagged(listKind));
    const int n = all ? m_found.GetSize() : m_rowIndexes.GetSize();
    ReportSearchProgress(3, n);
    for (int i = 0; i < n; ++i) {
        // The stop ends the run itself; its status stays for the user to see.
        if (CheckUserStop())
            return;
        ReportSearchProgress(5);
        int row = 0;
        modFeature* record = RecordAt(listKind, i, &row);
        if (!record)
            continue;
        bool refresh = true;
        modFeature* values = adapt(record, &refresh);
        // Values other than the replace template are this record's own, made for it.
        const std::unique_ptr<modFeature> made(values != m_replaceTemplate ? values : nullptr);
        if (values && DiffersFromReplacement(record, values) && ReplaceOne<T>(values, record) == 1 &&
            refresh) {
            GetRowTexts(record, row, kRowReplaced);
            ReportSearchProgress(6);
        }
    }
    ReportSearchProgress(7, -1);
}
