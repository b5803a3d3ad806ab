// What the Simplify handlers share with the tool's main window for one process: the result tree,
// the status text and progress bar of a run, the stop request, the window's settings the
// handlers read, and the part document the tool works on. The main window fills it when it
// exists; without one the handlers run silently.
#pragma once

#include "platform/mfc/Afx.h"

class CTreeCtrl;
class CWnd;
class CProgressCtrl;
class dnfrsPartDoc;
struct IComponent2;
struct IModelDoc2;

/// What the handlers ask of the tool's assembly document while the tool works on an assembly.
class dnfrsAssemblyContext {
public:
    virtual ~dnfrsAssemblyContext() = default;
    /// Per found feature of the assembly's handler, its component's path and configuration.
    virtual CStringArray& CandidateComponents() = 0;
    virtual CStringArray& CandidateConfigurations() = 0;
    /// The number of features the last suppression run over all found features changed.
    virtual int GetChangedCount() const = 0;
    virtual void SetChangedCount(int count) = 0;
    /// The configuration of a component's model in which its features change, for the assembly
    /// level configuration `parent` (made once per model and parent).
    virtual CString GetComponentConfiguration(const CString& parent, IComponent2* component,
                                              const CString& current) = 0;
    /// The host assembly.
    virtual IModelDoc2* GetAssemblyModel() const = 0;
    /// The component at an instance path ("Sub-1/Part-2") of the active configuration's tree, a
    /// new reference or null; found without selecting anything.
    virtual IComponent2* FindComponentByName(const CString& path) = 0;
};

/// Run kinds of the progress state.
enum dnfrsRunKind : int {
    kRunIdle = -1,
    kRunFind = 0,
    kRunReplace = 1,
    kRunSuppress = 2,
    kRunUnsuppress = 3,
    kRunSelect = 4,
    kRunSilent = 5,
    kRunComponentScan = 6,
};

struct dnfrsRunState {
    /// The main window's controls (null without a window).
    CTreeCtrl* resultTree = nullptr;
    CWnd* statusText = nullptr;
    CProgressCtrl* progressBar = nullptr;
    /// Windows whose messages CheckUserStop dispatches (the main window; null: the thread's).
    HWND window = nullptr;

    /// Set by the stop button, cleared by CheckUserStop.
    bool stopRequested = false;
    /// Set by CheckUserStop when it stopped a run; cleared by the window before each run.
    bool runStopped = false;
    /// Which unsuppress command the runs use: 0 the features alone, 1 with their children.
    int unsuppressOption = 0;
    /// The name given to new component configurations.
    CString configurationName;
    /// Set while the window selects features itself, so that selections mark nothing.
    bool suspendMarking = false;

    /// The tool works on an assembly, and the assembly document of its run.
    bool assemblyMode = false;
    dnfrsAssemblyContext* assembly = nullptr;
    /// The tool's current part document, and the component's part document while the assembly
    /// scan searches one (the working part document is the latter when set).
    dnfrsPartDoc* partDoc = nullptr;
    dnfrsPartDoc* componentPartDoc = nullptr;

    /// The simplify page: entry 0 all types, then fillets, chamfers, holes, extrusions,
    /// revolutions; and its size value. `hasPage` is false without a window.
    bool hasPage = false;
    bool typeChecks[6] = {};
    double sizeValue = 0.0;

    // ---- the progress of the current run (ReportSearchProgress) ----
    int kind = kRunIdle;
    int total = 0;
    int steps = 0;
    int found = 0;
    int percent = 0;
    CString status;
};

/// The process's run state.
dnfrsRunState& dnfrsRun();
/// The part document the handlers search: the component's part during an assembly scan, else the
/// tool's current part document (null when there is none).
dnfrsPartDoc* dnfrsWorkingPartDoc();

/// Advances the progress of the current run by `phase` (0-13) and shows it; answers 1.
int ReportSearchProgress(int phase, int value = -1);
/// Dispatches the window's pending messages, then answers 1 (and ends the run's progress) when
/// the user asked to stop.
int CheckUserStop();

/// The tool's resource string `id` (empty when the library has none).
CString dnfrsText(UINT id);
/// The string with "%1" (and "%2") replaced by the numbers.
CString dnfrsFormat(UINT id, int first);
CString dnfrsFormat(UINT id, int first, int second);
/// Shows `text` in an information box.
void dnfrsInform(const CString& text);
