// The per-part analysis session: which body and faces are analysed, the run controller with the
// result, the host state the analysis changed and puts back, the legend labels and the summary
// of the last run.
#pragma once

#include "framework/controls/dnUnits.h"
#include "framework/docs/CKvPartDoc.h"
#include "platform/com/ComPtr.h"
#include "tools/wallgauge/dntckRunStatistics.h"

#include <memory>
#include <utility>
#include <vector>

class dntckPageHolder;
class dntckRunController;
class dntckSceneLights;
class dntckViewerBinding;
class dntklLibBody;
class dntckKvgrView;
class dntckApp;
struct dntckParameters;
struct IBody2;
struct IFace2;

/// The host's name of `body`; empty when it has none.
CString dntckBodyName(IBody2* body);

/// The part wrapper with the page holder and the run controller.
class dntckDoc : public CKvPartDoc {
public:
    explicit dntckDoc(IModelDoc* doc);
    ~dntckDoc() override;

    virtual bool CreateRunObjects() { return false; }
    virtual bool ReleaseResults() { return false; }
    virtual void* GetRunObject() { return nullptr; }

    /// Opens the analysis on this part; 0.
    virtual int Start() = 0;
    /// Ends the analysis and puts the host back; without `keepSession` the session is destroyed.
    virtual bool Close(bool keepSession) = 0;
    /// True when the part has a solid body; else message 480 (unless silent) and status 480.
    virtual bool CheckPart() = 0;
    /// Runs, re-runs, recolours or only redraws the analysis of `bodies[0]`, restricted to
    /// `faces` when any; true.
    virtual bool RunAnalysis(const std::vector<IBody2*>& bodies, const std::vector<IFace2*>& faces) = 0;

    dntckPageHolder* GetPageHolder() const { return m_pageHolder.get(); }
    dntckRunController* GetRunController() const { return m_runController.get(); }

protected:
    std::unique_ptr<dntckPageHolder> m_pageHolder;
    std::unique_ptr<dntckRunController> m_runController;
};

/// The session the application makes for each analysed part.
class dntckKvDoc : public dntckDoc {
public:
    explicit dntckKvDoc(IModelDoc* doc);
    ~dntckKvDoc() override;

    /// Connects the views, saves toggle 136, loads the parameters and tells the admin object.
    void AttachToApp(CKvApp* app) override;
    CKvGraphicsView* CreateView() override;

    int Start() override;
    bool Close(bool keepSession) override;
    bool CheckPart() override;
    bool RunAnalysis(const std::vector<IBody2*>& bodies, const std::vector<IFace2*>& faces) override;
    bool ReleaseResults() override;

    /// Records the finished run as macro lines; `reportPath` empty means the document's path
    /// without its extension. Nothing before the first run has finished, nor for a run its
    /// report recorded already.
    void RecordJournal(const CString& reportPath);
    /// A length in the document's unit ("%.4f" and the unit for the first unit codes).
    CString FormatLength(double metres) const;
    /// The centre of the colour band holding `value`; -1 outside [low, high].
    double GetBandCentre(double low, double high, double value) const;
    /// The chord deviation of `level` (40, 60, 80) for `body`: its largest extent times
    /// (100 - level) / 1000.
    static double GetDefaultDeviation(IBody2* body, double level);
    /// Recolours the shown result with the current parameters and stores them; true.
    bool RefreshColours();
    /// Hides every other body that was visible when the session started; 1.
    int HideOtherBodies(IBody2* body);
    /// Shows or hides each body as asked, only where its visibility differs; then redraws.
    void SetBodiesVisible(const std::vector<IBody2*>& bodies, bool visible);

    void SetLegendLabels(const std::vector<CString>& labels) { m_legendLabels = labels; }
    const std::vector<CString>& GetLegendLabels() const { return m_legendLabels; }
    /// The body chosen for the next run (no new reference); null until chosen.
    IBody2* GetSelectedBody() const { return m_selectedBody; }
    /// Takes its own reference to `body`.
    void SetSelectedBody(IBody2* body);
    /// The body whose results the run controller holds (no new reference).
    IBody2* GetAnalysisBody() const { return m_analysisBody; }

    int GetLastStatus() const { return m_lastStatus; }
    void SetLastStatus(int status) { m_lastStatus = status; }
    bool IsSilent() const { return m_silent != 0; }
    void SetSilent(bool silent) { m_silent = silent ? 1 : 0; }
    bool IsFirstRunPending() const { return m_firstRunPending != 0; }

    /// Critical features of the last run: faces of the analysis body whose ids the run
    /// controller lists, their owning features each once, in face order.
    int GetCriticalFeatureCount() const;
    void GetCriticalFeatureNames(std::vector<CString>& names) const;
    /// Fills `record` from the run controller; nothing without one.
    void FillResultsSummary(dntckRunStatistics& record) const;
    void StoreResultsSummary(const dntckRunStatistics& record) { m_statistics = record; }
    const dntckRunStatistics& GetStoredStatistics() const { return m_statistics; }

    /// The named views a report shows after the current view, in the settings' order.
    const std::vector<CString>& GetReportViews() const { return m_reportViews; }
    void SetReportViews(const std::vector<CString>& names) { m_reportViews = names; }
    /// The report recorded the last run: RecordJournal leaves it alone until the next run.
    void MarkRunRecorded() { m_runRecorded = true; }

    /// Writes the coloured result as the viewer part file "<folder>/<title>.pprt" (the title
    /// without ".kvlprt"), with the parameters and the colour legend drawn over it; its path goes
    /// to `filePath` when given. Nothing is written without a result, the viewer libraries or for
    /// a document that is not a part. The folder follows the output-folder rule
    /// (kv::fs::PrepareOutputFolder): one that cannot be made or written gives
    /// REPORT_LOCATION_NOT_CREATED (14) and nothing is written; otherwise 0, the export being
    /// silent about what else it could not do; `written`, when given, tells whether the file was
    /// written.
    int ExportToViewer(const CString& folder, CString* filePath = nullptr, bool* written = nullptr);
    /// Adds the library body with its corner colours to a new viewer scene as one part body;
    /// nonzero when the body was added.
    int BuildViewerBody(const dntklLibBody* body);
    /// The "Details" billboard: the analysis parameters, a row each.
    void DrawViewerDetails();
    /// The "ColorBand" billboard: the target sample, the colour bar with its labels and the limit
    /// sample.
    void DrawViewerLegend();

    dntckViewerBinding* GetViewerBinding() const { return m_viewerBinding.get(); }
    dntckSceneLights* GetSceneLights() const { return m_sceneLights.get(); }
    /// The first view hook, or null.
    dntckKvgrView* GetFirstViewHook() const;
    dnKvLengthUnit* GetLengthUnit() const { return m_lengthUnit.get(); }
    dnKvAngleUnit* GetAngleUnit() const { return m_angleUnit.get(); }
    /// The application this session belongs to (null before attachment).
    dntckApp* GetTool() const;
    /// The application's parameters (null without application).
    dntckParameters* GetParameters() const;

    /// The display mode found before the first run (1 none, 2–5) and the edge mode (1 or 6).
    int GetSavedDisplayMode() const { return m_savedDisplayMode; }
    int GetSavedEdgeMode() const { return m_savedEdgeMode; }

private:
    bool AnalyseBodies(const std::vector<IBody2*>& bodies);
    bool ReRunAnalysis();
    void ResetViewPick();
    void ApplyDisplayMode();
    void RestoreDisplayMode();
    void RestoreBodyVisibility();
    void CollectBodies();
    /// Puts the document's display state back: body visibility, toggles, display mode.
    void RestoreDisplayState();
    /// Writes the saved document toggles 197, 32 and 33 back once.
    void RestoreToggles();
    bool ResolutionChanged() const;
    bool FaceOptionsChanged() const;
    bool ParametersChanged() const;
    /// The number of solid bodies of the part.
    int GetSolidBodyCount() const;
    void ReleaseBodyMap();

    kv::ComPtr<IBody2> m_analysisBody;
    std::unique_ptr<dntckSceneLights> m_sceneLights;
    VARIANT_BOOL m_savedHostToggle = 0;
    bool m_hostToggleSaved = false;
    /// Each body of the part (one reference) with whether it was visible at the start.
    std::vector<std::pair<kv::ComPtr<IBody2>, bool>> m_bodyVisibility;
    int m_savedDisplayMode = 1;
    int m_savedEdgeMode = 1;
    std::unique_ptr<dntckViewerBinding> m_viewerBinding;
    std::vector<CString> m_legendLabels;
    kv::ComPtr<IBody2> m_selectedBody;
    double m_savedDisplayValue = 0;
    bool m_displayValueSaved = false;
    std::unique_ptr<dnKvLengthUnit> m_lengthUnit;
    std::unique_ptr<dnKvAngleUnit> m_angleUnit;
    int m_lastStatus = 0;
    dntckRunStatistics m_statistics;
    int m_silent = 0;
    int m_firstRunPending = 1;
    bool m_togglesChanged = false;
    bool m_displayModeChanged = false;
    std::vector<CString> m_reportViews;
    bool m_runRecorded = false;
};
