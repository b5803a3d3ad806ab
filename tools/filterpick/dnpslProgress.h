// The module-wide seam between the filters, the engine, the panels and the main dialog: the main
// dialog registers itself here while it exists and answers what the others ask of it.
#pragma once

class CMyDialog;
class dnpslKvDoc;

/// What the engine, the filters and the panels ask of the main dialog. dnpslMainDlg implements it
/// and sets g_pPSLMainDlg to itself while its window exists.
class dnpslMainDlgLink {
public:
    virtual ~dnpslMainDlgLink() = default;
    /// The run flow's progress and status display (event numbers below).
    virtual void ReportProgress(int event, int count) = 0;
    /// True when loops are selected, or edges with faces or features, or, with neither loops nor
    /// edges, faces or features (the dialog's controls are read).
    virtual bool KindsAllowMixedLoops() = 0;
    /// True while the result list holds the results of the last run.
    virtual bool ResultsListed() const = 0;
    /// The filter row (dnpslFilterRow) remembered as current; -1 without one.
    virtual int CurrentFilterRow() const = 0;
    /// True when the row's check box in the filter list is ticked.
    virtual bool IsFilterRowTicked(int row) const = 0;
    /// The panel of a row, or null while it has none.
    virtual CMyDialog* PanelOfRow(int row) const = 0;
    /// The Power Select document the dialog works on.
    virtual dnpslKvDoc* GetDocument() const = 0;
};

/// The module's main dialog while it is open; null otherwise (automation runs).
extern dnpslMainDlgLink* g_pPSLMainDlg;

/// True while the main dialog exists.
bool dnpslMainDlgExists();
/// Reports progress `event` with `count` to the main dialog; nothing while it does not exist.
void dnpslReportProgress(int event, int count);
/// The check library's callback during the edge angle analysis: event 17 for each edge it
/// examines; always 1 (go on).
int dnpslProgressTick(int phase, void* data);

/// Progress 0 to 100 of a run: `step` of `steps`, with `done` of `items` inside the step in step
/// mode; 0 while idle or without steps.
int dnpslProgressPercent(int step, int steps, bool stepMode, int items, int done);

/// Where a run stands, as its progress events (below) tell it.
struct dnpslRunProgress {
    /// Takes progress `event` with its value; the edge angle step hands the check library the
    /// callback that counts its edges.
    void Take(int event, int value);
    /// dnpslProgressPercent of the run.
    int Percent() const { return dnpslProgressPercent(step, steps, stepMode, items, done); }

    int step = -1;
    int steps = 0;
    bool stepMode = false;
    int items = 0; ///< in the current step
    int done = 0;
};

/// Progress events (0 to 18) of the run flow.
enum dnpslProgressEvent {
    PSL_PROGRESS_FIRST_FILTER = 0,
    PSL_PROGRESS_CONVEXITY = 1,
    PSL_PROGRESS_EDGE_ANGLE = 2,
    PSL_PROGRESS_FACE_COLOR = 3,
    PSL_PROGRESS_FEATURE_COLOR = 4,
    PSL_PROGRESS_FEATURE_TYPE = 5,
    PSL_PROGRESS_SURFACE_TYPE = 6,
    PSL_PROGRESS_FEATURE_NAME = 7,
    PSL_PROGRESS_TIDY = 8,
    PSL_PROGRESS_TIDY_EDGES = 9,
    PSL_PROGRESS_TIDY_LOOPS = 10,
    PSL_PROGRESS_TIDY_FACES = 11,
    PSL_PROGRESS_DUPLICATE_LOOPS = 12,
    PSL_PROGRESS_COUNTS = 13,
    PSL_PROGRESS_FOUND = 14,
    PSL_PROGRESS_STEPS = 15,
    PSL_PROGRESS_ITEM_DONE = 17,
    PSL_PROGRESS_TYPES_TICKED = 18,
};
