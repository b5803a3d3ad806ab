// The module-wide seam between the filters, the engine and the main dialog's progress display:
// filters and engine report progress here; the main dialog, while it exists, receives it.
#pragma once

class dnpslMainDlg;

/// The module's main dialog while it is open; null otherwise (automation runs). The dialog sets
/// and clears it.
extern dnpslMainDlg* g_pPSLMainDlg;

/// Receives the progress events of a run (event number, item count).
using dnpslProgressHandler = void (*)(int event, int count);
/// The main dialog installs its progress display here while it exists (null removes it).
void dnpslSetProgressHandler(dnpslProgressHandler handler);
/// True while the main dialog exists.
bool dnpslMainDlgExists();
/// Reports progress `event` with `count` to the installed handler; nothing while the main
/// dialog does not exist.
void dnpslReportProgress(int event, int count);
/// The check library's callback during the edge angle analysis: event 17 for each edge it
/// examines; always 1 (go on).
int dnpslProgressTick(int phase, void* data);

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
