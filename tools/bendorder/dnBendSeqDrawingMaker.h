// One drawing run of Bend Sequence: for every sheet-metal body a flat sheet and one sheet per bend
// step, each sheet four views at one common scale, every step a configuration derived from the one
// before.
#pragma once

#include "host/api/IConfigurationManager.h"
#include "host/api/IDrawingDoc.h"
#include "host/api/ISheet.h"
#include "host/api/IView.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/Afx.h"
#include "tools/bendorder/dnBendSeqFeatures.h"

#include <array>
#include <memory>
#include <vector>

struct IPartDoc;
class CProgressWnd;
class dnBendSeqMemoryGuard;

/// A rectangle {x1, y1, x2, y2}; the unit is the field's (millimetres or metres).
struct dnBendSeqRect {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
};

/// Indices of the four view quadrants.
enum dnBendSeqQuadrant { dnQuadTopLeft = 0, dnQuadTopRight = 1, dnQuadBottomLeft = 2, dnQuadBottomRight = 3 };

/// Sheet modes of AddViewSheet.
inline constexpr int kBendSeqStepSheet = 0;
inline constexpr int kBendSeqFlatSheet = 1;

/// Result codes of a run.
inline constexpr long kBendSeqDone = 0;
inline constexpr long kBendSeqMemoryAbort = 13009;
inline constexpr long kBendSeqCancelled = 13010;
inline constexpr long kBendSeqNoTemplate = 13012;
/// A drawing the run was to save was not made or not saved; the other drawings are still made.
inline constexpr long kBendSeqNotSaved = 13013;

/// The save-as options of every drawing the run saves (its finish and its memory releases); the
/// host's to interpret, passed as they stand.
inline constexpr long kBendSeqDrawingSaveAsOptions = 4;

class dnBendSeqDrawingMaker {
public:
    /// `document` and `outputPath` are held for the run only. Unless `silent`, opens the progress
    /// window.
    dnBendSeqDrawingMaker(IModelDoc2* document, const std::vector<dnBendSeqPartInfo>& parts,
                          const CString& sheetFormatPath, const CString& outputPath, long counter,
                          int allInOne, int save, bool silent);
    ~dnBendSeqDrawingMaker();
    dnBendSeqDrawingMaker(const dnBendSeqDrawingMaker&) = delete;
    dnBendSeqDrawingMaker& operator=(const dnBendSeqDrawingMaker&) = delete;

    /// 0, 13009, 13010, 13012, or 13013 when a drawing to be saved was not made or not saved.
    long Run();
    /// The drawings made, in creation order; a drawing the run reopened is listed as reopened.
    std::vector<kv::ComPtr<IDrawingDoc>> GetCreatedDrawings() const;

    // ---- the run ----
    long CreateDrawing(kv::ComPtr<IDrawingDoc>& drawing);
    void CopyDocumentPreferences(IModelDoc2* part, IDrawingDoc* drawing);
    /// Saves the drawing at `path` when the run saves (false when that failed), or names it.
    bool FinishDrawing(IDrawingDoc* drawing, const CString& path);
    int CountProgressSteps() const;

    // ---- sheet formats ----
    /// Border and title block of the current sheet from the format table and the sheet's title
    /// block; 1 when a table row matched.
    int ApplySheetFormat(ISheet* sheet);
    /// The table row (1-26) for a sheet-format file title and a paper size in millimetres, with
    /// its border and title block; 0 and border {0, 0, W, H} when no row holds (title block
    /// untouched).
    static int LookupSheetFormat(const CString& name, double width, double height, dnBendSeqRect& border,
                                 dnBendSeqRect& titleBlock);
    /// The four quadrants in metres of the view area between the title block's top and the
    /// border's top, across the border's width.
    static std::array<dnBendSeqRect, 4> SplitViewArea(const dnBendSeqRect& border,
                                                      const dnBendSeqRect& titleBlock);

    // ---- the sheets of a body ----
    void MakeBodySheets(dnBendSeqBodyInfo body, kv::ComPtr<IModelDoc2>& model,
                        kv::ComPtr<IDrawingDoc>& drawing);
    int AddStepConfiguration(int step, IFeature* bend, kv::ComPtr<IConfigurationManager>& manager,
                             const CString& currentConfiguration, kv::ComPtr<IModelDoc2>& model,
                             dnBendSeqBodyInfo& body, kv::ComPtr<IDrawingDoc>& drawing, int& reopened);
    /// Mode 0 suppresses, 1 unsuppresses; 1 for those modes, 0 for any other.
    int SetFeatureSuppression(IFeature* feature, IModelDoc2* model, int mode);
    int RefreshFeatureRefs(IPartDoc* part, dnBendSeqBodyInfo& body);

    // ---- a four-view sheet ----
    /// The sheet it used; `scale` gets the common scale.
    kv::ComPtr<ISheet> AddViewSheet(const CString& sheetName, IModelDoc2* model, IDrawingDoc* drawing,
                                    const CString& bodyName, const CString& configurationName, int mode,
                                    double& scale);
    /// Sets every view present to the common scale and answers it.
    double FitViews(ISheet* sheet, IView* bottomRight, IView* main, IView* bottomLeft, IView* topRight);
    /// The scale at which `view` just spans `quadrant` (metres) in the tighter direction; 1.0 for no
    /// view or an outline without width or height.
    double GetFitScale(IView* view, const dnBendSeqRect& quadrant) const;
    /// The fit of an outline at `scale` in `quadrant` (all metres); 1.0 for a zero-size outline.
    static double FitScale(const dnBendSeqRect& outline, double scale, const dnBendSeqRect& quadrant);
    /// The smallest fit (a missing bottom-right view has `hasBottomRight` false), cut down to two
    /// decimals.
    static double CommonScale(double main, double topRight, double bottomLeft, double bottomRight,
                              bool hasBottomRight);

    // ---- the low-memory guard ----
    int ReleaseMemory(IModelDoc2* model, const CString& configuration, kv::ComPtr<IModelDoc2>& reopenedModel,
                      IDrawingDoc* drawing, kv::ComPtr<IDrawingDoc>& reopenedDrawing,
                      dnBendSeqBodyInfo& body);

    /// The low-memory state of the run.
    const dnBendSeqMemoryGuard& MemoryGuard() const { return *memoryGuard_; }

    // ---- state, read by the sheets ----
    const dnBendSeqRect& Border() const { return border_; }
    const dnBendSeqRect& TitleBlock() const { return titleBlock_; }
    const std::array<dnBendSeqRect, 4>& Quadrants() const { return quadrants_; }
    void SetQuadrants(const std::array<dnBendSeqRect, 4>& quadrants) { quadrants_ = quadrants; }

private:
    /// Unless silent, pumps the progress window's messages; true when the user cancelled.
    bool CancelledAtPump();
    /// Unless silent, shows resource text `id` followed by `detail` (never read as a format).
    void ShowProgressText(UINT id, const CString& detail);
    void StepProgress();
    bool ShouldAbort() const;
    /// The created-drawings entry of `closed` becomes `reopened` (dropped when null).
    void ReplaceCreatedDrawing(IDrawingDoc* closed, IDrawingDoc* reopened);
    /// The starting configuration again, or after a release of memory the end-of-body reopen.
    void EndBody(kv::ComPtr<IModelDoc2>& model, kv::ComPtr<IDrawingDoc>& drawing, const CString& starting,
                 const dnBendSeqBodyInfo& body);
    /// Saves, closes and reopens the part and the drawing; the reopened ones become current.
    void ReopenAtBodyEnd(kv::ComPtr<IModelDoc2>& model, kv::ComPtr<IDrawingDoc>& drawing,
                         const CString& starting, const dnBendSeqBodyInfo& body);
    /// Where a release saves the drawing: its own file, else the body's drawing path when the run
    /// saves, else a new file of its own in the temporary folder.
    CString ReleaseSavePath(IDrawingDoc* drawing, const dnBendSeqBodyInfo& body);

    kv::ComPtr<IModelDoc2> document_;
    CString outputPath_;
    std::vector<dnBendSeqPartInfo> parts_;
    CString sheetFormatPath_;
    std::vector<kv::ComPtr<IDrawingDoc>> createdDrawings_;
    CString nameSuffix_;
    dnBendSeqRect border_;
    dnBendSeqRect titleBlock_;
    std::array<dnBendSeqRect, 4> quadrants_{};
    int allInOne_ = 0;
    std::unique_ptr<CProgressWnd> progress_;
    int save_ = 0;
    bool notSaved_ = false;
    bool silent_ = false;
    /// The memory probe and the low-memory state of the run.
    std::unique_ptr<dnBendSeqMemoryGuard> memoryGuard_;
};

/// The name of the configuration of bend step `step`: "<step>_<word>_<bend>_<suffix>".
CString dnBendSeqStepConfigurationName(int step, const CString& word, const CString& bendName,
                                       const CString& suffix);
