// The running comparison of two documents: their property differences, the sub-tools' results
// and the result dialog that shows them.
#pragma once

#include "tools/docsdiff/properties/modPropertySet.h"

class CDiffSet;
class CDialog;
class CKvGraphicsView;
class CWnd;
class dncodDoc;
class dnCompareGeometryTool;
class dncodResultDlg;
class dnfdfDiffSet;
enum DiffStatus : int;
enum dnError_e : int;
struct IModelDoc;

/// At most one exists, owned by the application (dncodApp::GetComparison). While it exists the two
/// documents keep their toggles 197, 32 and 33 cleared and tool 0 is marked running.
class dncodComparison {
public:
    /// Saves and clears the documents' toggles, blocks partial modification and marks tool 0
    /// running.
    dncodComparison(dncodDoc* doc1, dncodDoc* doc2);
    /// Deletes the results and the result dialog; End is the way to finish a comparison.
    ~dncodComparison();
    dncodComparison(const dncodComparison&) = delete;
    dncodComparison& operator=(const dncodComparison&) = delete;

    /// Ends the comparison and deletes this object: clears the property results and the
    /// documents' sets, lifts the partial-modification block, clears tool 0's running mark,
    /// cleans the sub-tools' diff sets, restores the documents' toggles and destroys the result
    /// dialog. `flags` is kept for the automation object.
    void End(int flags);

    // ---- the documents ----
    /// The first and second document; null once the document was closed in the host.
    dncodDoc* GetDoc1() const { return m_pDoc1; }
    dncodDoc* GetDoc2() const { return m_pDoc2; }
    /// The document `doc` is being closed: the comparison stops using it. Its property sets are
    /// kept (without their document) as long as the results refer to them.
    void ForgetDocument(dncodDoc* doc);

    // ---- properties ----
    /// Rebuilds, reads and compares both documents' property sets; the mean similarity (0 without
    /// both documents).
    double CompareProperties();
    /// One record per set pair, in set order (file, general, document properties).
    const dnPropertySetDiffList& GetPropertySetDiffs() const { return m_PropSetDiffs; }
    void ClearPropertyResults();
    /// Hands every set-pair record to the result dialog's properties page; false without records.
    bool ShowPropertyResults();

    // ---- the result dialog ----
    // dncodResultDlg (dncodResultDlg.h) is a CDialog made with (parent) and created from template
    // 130; GetPropertiesPage() gives its properties page (null when none), which takes the
    // set-pair records through AddFirstChangedGroup(record), AddPropertySet(record) and
    // AddGroupedPropertySet(0, {caption ids}, record); command 32771 asks it whether its results
    // may be discarded.
    /// Creates the result dialog (template 130) in the control window, once.
    void CreateResultDialog();
    dncodResultDlg* GetResultDialog() const { return m_pResultDlg.get(); }
    /// The result dialog's window, null when none.
    CWnd* GetResultWindow() const;
    /// Shows or hides the result dialog and redraws it and its owner.
    void ShowResultDialog(bool show);
    /// True without a result dialog; else asks it (command 32771) and answers its consent.
    bool ConfirmDiscardResults();

    // ---- geometry and views ----
    /// True when both documents are non-empty parts or assemblies.
    bool CanCompareGeometry() const;
    /// Brings the other document's views in step with `view` while the comparison keeps views in
    /// step itself.
    void SynchronizeViews(CKvGraphicsView* view);

    // ---- the automation object's comparisons ----
    // Each lifts tool 0's partial-modification block for the sibling tool's run and sets it again
    // afterwards; nothing else runs when the documents cannot be compared by geometry.
    /// Compare Features into m_pVoziRadoSet; the properties page shows the features it found.
    void CompareFeatures();
    /// Compare Geometry's face comparison into m_pGeomDiffSet; `status` its outcome (not run
    /// when the documents cannot be compared).
    void CompareFaces(DiffStatus& status);
    /// Compare Geometry's volume comparison into m_pGeomDiffSet.
    void CompareVolumes(DiffStatus& status);

    /// The sub-tools' diff sets made by the automation path (null unless it ran).
    dnfdfDiffSet* m_pVoziRadoSet = nullptr;
    CDiffSet* m_pGeomDiffSet = nullptr;

    /// Made by the automation object's run: a later script run may replace it.
    bool m_bScripted = false;
    /// The option chosen in the report-name dialog of the last report.
    int m_nReportOption = 0;
    bool m_bViewSynch = false;
    /// Set by the result view when its own volume or face comparison added results.
    bool m_bVolumesShown = false;
    bool m_bFacesShown = false;
    /// The feature comparison ran without error and found differences.
    bool m_bVoziRados = false;
    /// The property comparison found differences (similarity strictly between 0 and 1).
    bool m_bPropDiffs = false;
    /// The geometry and BOM comparisons ran without error.
    bool m_bGeomDone = false;
    bool m_bBomDone = false;

    /// True when any comparison left a result to show.
    bool HasResults() const { return m_bPropDiffs || m_bVoziRados || m_bGeomDone || m_bBomDone; }

private:
    using GeometryRun = void (dnCompareGeometryTool::*)(IModelDoc*, IModelDoc*, CDiffSet*&, DiffStatus&,
                                                        dnError_e&);
    /// The face or volume comparison `run` of Compare Geometry.
    void CompareGeometry(GeometryRun run, DiffStatus& status);

    dncodDoc* m_pDoc1 = nullptr;
    dncodDoc* m_pDoc2 = nullptr;
    dnPropertySetDiffList m_PropSetDiffs;
    /// Sets of documents closed while the results referred to them.
    dnPropertySetList m_orphanSets;
    std::unique_ptr<dncodResultDlg> m_pResultDlg;

    void DestroyResultDialog();
};
