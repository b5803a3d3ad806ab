// Compare Geometry as Compare Documents drives it: its options sheet and tolerance page, the run
// of its dialog without a window and the result pane it leaves, the face and volume comparisons
// of the automation object with their statuses and saved results, and what the combined report
// takes of them.
#pragma once

#include "comparebase/dnCompareSubTool.h"
#include "comparebase/dnfdfDefs.h"
#include "comparebase/dngdfDiffStatus.h"
#include "platform/mfc/Afx.h"

#include <memory>

class CDialog;
class CDiffSet;
class CPropertyPage;
class CPropertySheet;
struct IModelDoc;
struct IModelDoc2;

/// The two documents of a geometry comparison run without its dialog, and the choices it takes.
struct dnGeometryRunChoice {
    IModelDoc2* first = nullptr;
    IModelDoc2* second = nullptr;
    CString title1, title2, path1, path2, config1, config2;
    int useCoordSys = 0;
    CString coordSys1, coordSys2;
    long openOptions1 = 0, openOptions2 = 0;
    bool sameFile = false;
};

/// One volume result of a comparison: its bodies and their volume in the user's unit.
struct dnGeometryVolumeResult {
    int bodies = 0;
    CString volume;
};

class dnCompareGeometryTool : public dnCompareSubTool {
public:
    // ---- options ----
    /// The options sheet without the tolerance page, as a child window of `parent`; null when it
    /// cannot be made. The caller owns it.
    virtual CPropertySheet* OptionsSheet(CWnd* parent) = 0;
    /// A new page of the face comparison's two tolerances.
    virtual std::unique_ptr<CPropertyPage> MakeTolerancePage() = 0;

    // ---- the run of the dialog ----
    /// Runs the part-selection dialog without a window on `choice`: 0 when it ran.
    virtual int RunSilent(const dnGeometryRunChoice& choice) = 0;
    /// The result dialog the last run left; null when none.
    virtual CWnd* ResultPane() const = 0;
    /// The tool's result pane `pane` writes its section of the report; false when `pane` is not
    /// one.
    virtual bool WritePaneReport(CDialog* pane, const CString& name, const CString& path, int attach,
                                 int open) = 0;

    // ---- the automation object's comparisons ----
    /// A new current comparison of two open documents; `set` is left as it was when a document
    /// cannot be wrapped.
    virtual void CreateDiffSet(CDiffSet*& set, IModelDoc* first, IModelDoc* second) = 0;
    virtual void CompareFaces(IModelDoc* first, IModelDoc* second, CDiffSet*& set, DiffStatus& status,
                              dnError_e& error) = 0;
    virtual void CompareVolumes(IModelDoc* first, IModelDoc* second, CDiffSet*& set, DiffStatus& status,
                                dnError_e& error) = 0;
    /// Ends the current comparison.
    virtual void Clean(dnError_e& error) = 0;
    /// Whether the current comparison keeps the views in step; false without one.
    virtual bool SetDoViewSynch(bool synch) = 0;
    virtual bool IsRunning() const = 0;
    virtual DiffStatus FaceStatus() const = 0;
    virtual DiffStatus VolumeStatus() const = 0;
    /// The bodies the volume comparison left on each side (first minus second and the reverse).
    virtual int ResultBodyCount() const = 0;
    virtual void HighlightVolumeBodies(bool show) = 0;
    /// Saves (or, with `save` false, lets go of) the volume results at `path`.
    virtual dnError_e SaveVolumes(bool save, const CString& path) = 0;
    /// Completes `path` as a name of the volume results' file.
    virtual dnError_e CorrectVolumeFileName(CString& path) = 0;
    virtual void SetProgressVisible(bool visible) = 0;

    // ---- the combined report ----
    /// The model check and face summary sections, with their headings.
    virtual CString ModelCheckHtml(const CString& title1, const CString& title2) = 0;
    virtual CString FaceSummaryHtml() = 0;
    /// The volume results of `set` (first minus second, second minus first, the intersection);
    /// false when it has none.
    virtual bool VolumeResults(CDiffSet& set, dnGeometryVolumeResult (&results)[3]) = 0;
    /// Colours the compared faces of `set` as the legend lists them until the answer goes.
    virtual std::unique_ptr<dnCompareLook> ShowFaceColours(CDiffSet* set) = 0;

protected:
    ~dnCompareGeometryTool() = default;
};

/// The module's registered Compare Geometry; null in a module that does not carry it.
inline dnCompareGeometryTool* dnGetCompareGeometryTool() {
    return dnRegisteredCompareTool<dnCompareGeometryTool>();
}
