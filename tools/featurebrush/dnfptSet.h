// The paint set: a source painter and the target painters with their copies, the painter factory
// by host feature type name, the painting rules of the parameter kinds, the paint loop with its
// progress window, journal lines and commits, and the upkeep of the main dialog's lists.
//
// The factory makes the adapters of painters/, each with a constructor (IFeature*, IModelDoc*):
// one header per class for the first ones (modKvfptHole, modKvfptChamfer, modKvfptFillet,
// modKvfptDome, modKvfptDraft, modKvfptRib, modKvfptRevolve, modKvfptWzdHole, modKvfptExtrude),
// then one per family: modKvfptPattern.h, modKvfptShellScale.h, modKvfptSweepLoft.h,
// modKvfptSheetMetal.h and modKvfptFlanges.h.
#pragma once

#include "frameworkbase/dnOwningArray.h"
#include "tools/featurebrush/modKvfptFeature.h"

#include <memory>

class CFeatureBrushCtlCtrl;
class dnMacrokvDimObject;
class dnMacrokvCommentObject;
class dnMacrokvCmdGetToolInterface;
class dnMacrokvObject;
class dnfptkvCmdFeaturePaint;

/// The lists of a paint set.
enum dnfptFeatWrapper_e : int {
    dnKvFptSource = 0,
    dnKvFptCurrentTarget = 1,
    dnKvFptNewTarget = 2,
};

/// The feature type code of a scale feature, which never takes an appearance.
inline constexpr int kFptScaleTypeCode = 44;

class dnfptSet {
public:
    explicit dnfptSet(CFeatureBrushCtlCtrl* control);
    virtual ~dnfptSet();
    dnfptSet(const dnfptSet&) = delete;
    dnfptSet& operator=(const dnfptSet&) = delete;

    virtual void ClearSelections() = 0;
    /// The painter for `hostFeature` by its type name; false when the feature or its type name is
    /// missing. True with a null painter when the definition needed to choose cannot be read.
    virtual bool CreatePainter(IFeature* hostFeature, IModelDoc* document, modfptFeature** painter) = 0;
    /// CreatePainter's painter as the caller's own; null when it makes none.
    std::unique_ptr<modfptFeature> NewPainter(IFeature* hostFeature, IModelDoc* document);

    /// Deletes the source, the targets and the copies.
    void ClearPainters();
    /// The source for dnKvFptSource (any index), target or copy `index`, else null.
    modfptFeature* GetPainter(int list, int index) const;
    int GetParamCount(int list, int index) const;
    /// True for the appearance ids 11-13, 15-17 and 21-30.
    bool IsAppearanceParam(int list, int paramIndex, int painterIndex) const;
    int GetTargetCount() const { return targets.GetSize(); }

    /// Paints the source onto copy `index`; false only without a source.
    bool ApplyToTarget(int index);
    bool ApplyToAllTargets();
    /// `kind` 1 or 2: the switched parameters of target `index`.
    void ApplySwitchedParams(int kind, int index);

    /// Rebuilds a painter's list from its host feature and sets the first states; true.
    static bool ResetPainter(modfptFeature* painter);
    /// Appends a statement to the journal's shared macro file; null is ignored.
    static void AddMacroStatement(dnMacrokvObject* statement);

    CFeatureBrushCtlCtrl* control = nullptr;
    modfptFeature* source = nullptr;
    dnOwningArray<modfptFeature> targets;
    dnOwningArray<modfptFeature> targetCopies;
    std::unique_ptr<dnMacrokvDimObject> journalVariable;
    std::unique_ptr<dnfptkvCmdFeaturePaint> journalCommand;
    std::unique_ptr<dnMacrokvCommentObject> journalComment;
    /// "Set kvUtilDadiVuvid = kvUtil.FeaturePaint": recorded once per run before the first paint
    /// line, so that a recorded run replays.
    std::unique_ptr<dnMacrokvCmdGetToolInterface> journalGetTool;

protected:
    void PaintParam(modfptParam* param, modfptFeature* copy);
    void SkipParam(modfptParam* param, modfptFeature* copy);
};

/// The paint set bound to the host: tool 6 blocked and running while it lives.
class dnfptKvSet : public dnfptSet {
public:
    explicit dnfptKvSet(CFeatureBrushCtlCtrl* control);
    ~dnfptKvSet() override;

    void ClearSelections() override;
    bool CreatePainter(IFeature* hostFeature, IModelDoc* document, modfptFeature** painter) override;

    /// The source, then the targets, from a host selection of counted features; the selection
    /// list gives up what it consumed.
    void OnSelectionChanged(DNFpArray<IFeature*>& selection, IModelDoc* document);
    bool SetSourceFromSelection(DNFpArray<IFeature*>& selection, IModelDoc* document);
    modfptFeature* AddTargetsFromSelection(DNFpArray<IFeature*>& selection, IModelDoc* document);
    /// One target and its copy without the source and duplicate checks; null when refused.
    modfptFeature* AddTarget(IFeature* hostFeature, IModelDoc* document);
    void FillTargetList();
    /// The paint loop over all targets; `paintAppearance` 1 paints colour, light and texture too.
    void Paint(int paintAppearance);
    void RemoveTarget(int index, bool updateDialog);
    void DeleteTarget(int index);
    void ClearSource();
    /// Drops the source and the targets of a closing document.
    void OnDocumentClosed(IModelDoc* document);

private:
    /// Writes the statements gathered for one painted target into the host's journal.
    void RecordPaint();
};
