// One comparison of two part documents: host preparation, feature collection, the per-type
// matching run, the saved colours, view synchronisation and the host restore; with the
// numbered progress steps the collection and the engine report through.
#pragma once

#include "tools/featurecompare/dnfdfDoc.h"

class CKvGraphicsView;
class dnVoziRadoResultDlg;

class KV_EXPORT_CLASS dnfdfDiffSet {
public:
    /// Prepares the host and collects the features of both documents (either may be null).
    dnfdfDiffSet(dnfdfDoc* doc1, dnfdfDoc* doc2);
    virtual ~dnfdfDiffSet();
    dnfdfDiffSet(const dnfdfDiffSet&) = delete;
    dnfdfDiffSet& operator=(const dnfdfDiffSet&) = delete;

    /// Runs the comparison type by type; false when the user stopped it.
    bool PerformFeatureDiff();
    /// Compares one type: 0 done, 1 stopped.
    int PerformDiff(dnfdfFeatType_e type, const dnRuleList& rules);
    /// Records the colours the unique and modified features have before the run paints them; 1.
    int SaveOrigColors();
    /// Restores the host and empties both documents; 0.
    int ClearDiffData();
    bool UsesDoc(const dnfdfDoc* doc) const { return doc && (doc == m_doc1 || doc == m_doc2); }
    /// Gives the other document's view the orientation of `view`.
    void SyncroniseViews(CKvGraphicsView* view);
    /// The first collector whose part-1 or part-2 feature is `feature`, or null.
    dnDiffCollector* GetDiffCollector(const modFeature* feature) const;
    /// Writes the ".fdf" log beside part 1 when the switch file "test.dbg" is in the loader folder.
    void GenerateAutoTLog();

    dnfdfDoc* GetDocument1() const { return m_doc1; }
    dnfdfDoc* GetDocument2() const { return m_doc2; }
    void SetAddToDesignBinderFlag(int flag) { m_addToBinder = flag; }
    int GetAddToDesignBinderFlag() const { return m_addToBinder; }
    void SetSaveFeatureColors(int keep) { m_keepColours = keep != 0; }
    bool GetSaveFeatureColors() const { return m_keepColours; }
    bool GetDoViewSynch() const { return m_viewSync; }
    void SetDoViewSynch(bool sync) { m_viewSync = sync; }
    dnVoziRadoResultDlg* GetResultDlg() const { return m_resultDlg; }
    void SetResultDlg(dnVoziRadoResultDlg* pane) { m_resultDlg = pane; }
    const dnOwnedCollectors& GetCollectors() const { return m_collectors; }

    // ---- the report (written in dnfdfDiffSetReport.cpp) ----
    /// Writes the whole report of the comparison.
    void OutputHTMLReport(bool silent, CString name, CString packageBase, int binder, int open);
    /// Writes every section and the report files; 1 when every page was written, else 0.
    long OutputHTMLBody(CString name);
    CString OutputHTMLUniqueDiffResults();
    CString OutputHTMLModifiedDiffResults();
    CString OutputHTMLDiffDetails();
    void AddColorLegendTable();
    void DumpJPG();
    void GetModelViewStringArrayInReport(CStringArray& titles);

    /// The display name (resource text) of a feature type.
    static CString GetFeatTypeName(int type);
    /// The progress steps of a run (see the step table); true: go on, false: the user stopped.
    static bool ReportProgress(int step, long value);
    static bool ReportProgress(int step, const CString& value);

private:
    /// Checks the name and prepares the report folder; false when the report must not be written.
    bool ReportInit(int binder, CString name);

    dnfdfDoc* m_doc1;
    dnfdfDoc* m_doc2;
    dnOwnedCollectors m_collectors;
    bool m_keepColours = false;
    bool m_viewSync = true;
    VARIANT_BOOL m_savedToggle77 = 0;
    int m_savedPreference3 = 0;
    int m_addToBinder = 0;
    dnVoziRadoResultDlg* m_resultDlg = nullptr;
    /// Which documents had toggle 3 on when the run began (for the kept-colours message).
    bool m_toggle3On[2] = {false, false};
    /// The documents' modified states were read when the set was built (the tool ran on its own):
    /// only then may clearing reload them from their files.
    bool m_statesRead = false;
};

/// While a comparison's parts are pictured, each shows the result as the legend gives it: its new
/// features in the new-feature colour, its changed ones in the changed-feature colour (a colour of
/// 0 leaves its state uncoloured, as in the result pane). Afterwards the features take their own
/// colours back and an open result pane highlights its selected nodes again.
class KV_EXPORT_CLASS dnfdfResultColours {
public:
    explicit dnfdfResultColours(const dnfdfDiffSet& set);
    ~dnfdfResultColours();
    dnfdfResultColours(const dnfdfResultColours&) = delete;
    dnfdfResultColours& operator=(const dnfdfResultColours&) = delete;

private:
    dnfdfDoc* m_docs[2];
    dnVoziRadoResultDlg* m_pane;
};

/// The 53 types in comparison order.
const int* GetComparisonOrder(int* count);

/// Called at every progress step before the progress window is asked (tests press stop here);
/// null for none.
using dnfdfProgressHook = void (*)(int step, long number, const CString& text);
void SetProgressHook(dnfdfProgressHook hook);
