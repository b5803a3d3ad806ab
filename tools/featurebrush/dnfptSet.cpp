/*
 * Keeps one source painter and two parallel lists of target painters, and carries the source's
 * parameter values over to the targets. A host selection supplies the source with its first entry
 * and the targets with the rest. Each target has two painters at the same index: one holds the
 * feature's current values, the other, the copy, collects the values to be written. Paint commits
 * the copies one by one, journals each success and drops the finished target. A new source must be
 * followed by ApplyToAllTargets, or the copies keep values from the old one.
 */
#include "tools/featurebrush/dnfptSet.h"

#include "adminlink/dnkvAdminInterface.h"
#include "featurewrappers/modFeature.h"
#include "framework/app/dnResLoader.h"
#include "framework/controls/CProgressWnd.h"
#include "host/api/IFeature.h"
#include "host/api/IFeatureData.h"
#include "host/api/IKelvane.h"
#include "host/api/IModelDoc.h"
#include "host/api/IPartDoc.h"
#include "host/api/features/IAppliedFeatureData.h"
#include "host/api/iids.h"
#include "journal/JournalManager.h"
#include "platform/com/ComError.h"
#include "platform/com/ComPtr.h"
#include "tools/featurebrush/CFeatureBrushCtlCtrl.h"
#include "tools/featurebrush/dnfptApp.h"
#include "tools/featurebrush/dnfptGuards.h"
#include "tools/featurebrush/dnfptMainDlg.h"
#include "tools/featurebrush/dnfptMessages.h"
#include "tools/featurebrush/dnfptkvCmdFeaturePaint.h"
#include "tools/featurebrush/painters/fptAdapterSupport.h"
#include "tools/featurebrush/painters/modKvfptChamfer.h"
#include "tools/featurebrush/painters/modKvfptDome.h"
#include "tools/featurebrush/painters/modKvfptDraft.h"
#include "tools/featurebrush/painters/modKvfptExtrude.h"
#include "tools/featurebrush/painters/modKvfptFillet.h"
#include "tools/featurebrush/painters/modKvfptFlanges.h"
#include "tools/featurebrush/painters/modKvfptHole.h"
#include "tools/featurebrush/painters/modKvfptPattern.h"
#include "tools/featurebrush/painters/modKvfptRevolve.h"
#include "tools/featurebrush/painters/modKvfptRib.h"
#include "tools/featurebrush/painters/modKvfptShellScale.h"
#include "tools/featurebrush/painters/modKvfptSweepLoft.h"
#include "tools/featurebrush/painters/modKvfptWzdHole.h"

#include <memory>
#include <utility>

namespace {

// String ids in the tool's language library. 519 and 520 are formats that take a feature's display
// name; 592 is shown as it stands.
constexpr UINT kStrProgressTitle = 4;
constexpr UINT kStrProgressText = 335;
constexpr UINT kStrCommitFailed = 519;
constexpr UINT kStrPaintBlocked = 520;
constexpr UINT kStrSourceBlocked = 592;

using PainterMaker = std::unique_ptr<modfptFeature> (*)(IFeature*, IModelDoc*);

/// Takes painter `index` out of `list`, which the caller keeps below the count.
std::unique_ptr<modfptFeature> TakeSlot(dnOwningArray<modfptFeature>& list, int index) {
    // The returned pointer is the owner from here on; a caller that ignores the result destroys
    // the painter in that same statement.
    std::unique_ptr<modfptFeature> taken(*list.ElementAt(index));
    list.RemoveAt(index);
    return taken;
}

// Gives the painter classes functions of one signature, so that their addresses fit the factory
// table.
template <class P> std::unique_ptr<modfptFeature> Make(IFeature* feature, IModelDoc* document) {
    return std::make_unique<P>(feature, document);
}

// Names are compared whole and with case, and the first match wins, so a new row needs the exact
// spelling the host returns.
struct FactoryRow {
    const wchar_t* typeName;
    PainterMaker make;
};

/// Type names whose painter needs no look into the definition, in table order.
constexpr FactoryRow kFactoryRows[] = {
    {L"SketchHole", Make<modKvfptHole>},
    {L"Chamfer", Make<modKvfptChamfer>},
    {L"Dome", Make<modKvfptDome>},
    {L"Draft", Make<modKvfptDraft>},
    {L"Rib", Make<modKvfptRib>},
    {L"Revolution", Make<modKvfptRevolve>},
    {L"RevolutionThin", Make<modKvfptRevolve>},
    {L"RevCut", Make<modKvfptRevolve>},
    {L"RevCutThin", Make<modKvfptRevolve>},
    {L"HoleWzd", Make<modKvfptWzdHole>},
    {L"Extrusion", Make<modKvfptExtrude>},
    {L"ExtruThin", Make<modKvfptExtrude>},
    {L"Boss", Make<modKvfptExtrude>},
    {L"BossThin", Make<modKvfptExtrude>},
    {L"Cut", Make<modKvfptExtrude>},
    {L"CutThin", Make<modKvfptExtrude>},
    {L"CirPattern", Make<modKvfptCircularPattern>},
    {L"LPattern", Make<modKvfptLinearPattern>},
    {L"Shell", Make<modKvfptShell>},
    {L"Scale", Make<modKvfptScale>},
    {L"CurvePattern", Make<modKvfptCurveDrivenPattern>},
    {L"Rip", Make<modKvfptRip>},
    {L"SheetMetal", Make<modKvfptSheetMetal>},
    {L"SMBaseFlange", Make<modKvfptBaseFlange>},
    {L"SMMiteredFlange", Make<modKvfptMiterFlange>},
    {L"Jog", Make<modKvfptJog>},
    {L"Hem", Make<modKvfptHem>},
    {L"EdgeFlange", Make<modKvfptEdgeFlange>},
    {L"SM3dBend", Make<modKvfptSketchedBend>},
    {L"CornerFeat", Make<modKvfptClosedCorner>},
    {L"BreakCornerFeat", Make<modKvfptBreakCorner>},
    {L"LoftedBend", Make<modKvfptLoftedbend>},
    {L"FlatPattern", Make<modKvfptFlatPattern>},
};

// The fallback for type names without a row and for fillets with a radius per item. When such a
// painter is the source, its appearanceOnly mark makes Paint leave out the rebuild.
std::unique_ptr<modfptFeature> MakeNoParam(IFeature* feature, IModelDoc* document) {
    auto painter = std::make_unique<modKvfptNoParam>(feature, document);
    painter->appearanceOnly = 1;
    return painter;
}

/// Two painters wrap one feature when their records hold the same host feature and document.
bool SameFeature(const modfptFeature* painter, IFeature* feature, IModelDoc* document) {
    // Pointers are compared as they are, without asking COM for the object's identity. A missing
    // painter, or one without a record, matches nothing.
    return painter && painter->feature && painter->feature->hostFeature == feature &&
           painter->feature->document == document;
}

// Null without a control or while the control has no dialog, so callers have to test the result.
dnfptMainDlg* Dialog(const dnfptSet* set) {
    return set->control ? set->control->GetMainDialog() : nullptr;
}

dnfptKvApp* App() {
    return g_pFPTApp;
}

void ActiveDocChanged() {
    if (dnfptKvApp* app = App())
        app->OnActiveDocChangeNotify();
}

/// The host state query: false when it fails or is not 0.
bool MayPaint(IFeature* feature) {
    // Starts at -1 so that a call that succeeds without writing the state still refuses the
    // feature.
    LONG state = -1;
    return feature && SUCCEEDED(feature->GetEditState(&state)) && state == 0;
}

CString Formatted(UINT formatId, const CString& name) {
    CString format = dnfptLoadToolString(formatId);
    CString text;
    // The name is the only argument, so the resource string must hold no more than one string
    // placeholder. A missing resource makes the whole text empty.
    text.Format(format, name.GetString());
    return text;
}

} // namespace

// ---- dnfptSet ----

dnfptSet::dnfptSet(CFeatureBrushCtlCtrl* control) : control(control) {}

// A derived class's destructor has already run at this point, so the cleanup must not depend on
// its overrides.
dnfptSet::~dnfptSet() {
    ClearPainters();
    journalVariable.reset();
    journalCommand.reset();
    journalComment.reset();
    journalGetTool.reset();
}

// The bool from CreatePainter is not passed on, because it can be true with no painter made;
// callers test the pointer.
std::unique_ptr<modfptFeature> dnfptSet::NewPainter(IFeature* hostFeature, IModelDoc* document) {
    modfptFeature* made = nullptr;
    CreatePainter(hostFeature, document, &made);
    return std::unique_ptr<modfptFeature>(made);
}

// Slots are taken from the end, so no remaining entry has to shift.
void dnfptSet::ClearPainters() {
    delete source;
    source = nullptr;
    for (dnOwningArray<modfptFeature>* list : {&targets, &targetCopies})
        while (list->GetSize() > 0)
            TakeSlot(*list, list->GetSize() - 1);
}

// The set owns the painters; the result is borrowed and dies when its target is deleted, the set
// is cleared or the source is replaced. A copy is handed out only when a target stands at the same
// index. An index outside the list gives null, and for the source the index is ignored.
modfptFeature* dnfptSet::GetPainter(int list, int index) const {
    switch (list) {
    case dnKvFptSource:
        return source;
    case dnKvFptCurrentTarget:
        return index >= 0 && index < targets.GetSize() ? *targets.ElementAt(index) : nullptr;
    case dnKvFptNewTarget:
        return index >= 0 && index < targetCopies.GetSize() && index < targets.GetSize()
                   ? *targetCopies.ElementAt(index)
                   : nullptr;
    default:
        return nullptr;
    }
}

int dnfptSet::GetParamCount(int list, int index) const {
    const modfptFeature* painter = GetPainter(list, index);
    return painter ? painter->GetParamCount() : 0;
}

// The painter's index comes last here, unlike in GetPainter and GetParamCount, and swapped
// arguments would still compile. The ids between the ranges are not appearance: 13 gives true, 14
// and 20 false, 21 true.
bool dnfptSet::IsAppearanceParam(int list, int paramIndex, int painterIndex) const {
    const modfptFeature* painter = GetPainter(list, painterIndex);
    const modfptParam* param = painter ? painter->GetParam(paramIndex) : nullptr;
    if (!param)
        return false;
    const int id = param->id;
    return (id >= 11 && id <= 13) || (id >= 15 && id <= 17) || (id >= 21 && id <= 30);
}

// Rebuilds the parameter list, loads the values anew and gives the parameters their starting
// states. Plain ones come first, then those that hang on a switch, then the custom and the leading
// ones, so the painter's own hooks run with the simpler states already decided. Earlier values are
// discarded, and parameter pointers taken before the call must not be used after it. Null is
// accepted because the set may have no source.
bool dnfptSet::ResetPainter(modfptFeature* painter) {
    if (!painter)
        return true;
    painter->ClearParams();
    painter->BuildParams();
    painter->LoadValues();
    for (int i = 0; i < painter->GetParamCount(); ++i) {
        modfptParam* param = painter->GetParam(i);
        if (param->kind == fptKindPlain)
            param->state = IsParamPaintable(param->id) ? fptStateSet : fptStateSkip;
    }
    for (int kind : {fptKindSwitchOn, fptKindSwitchOff}) {
        for (int i = 0; i < painter->GetParamCount(); ++i) {
            modfptParam* param = painter->GetParam(i);
            if (param->kind != kind)
                continue;
            const modfptParam* onOff = painter->FindParam(param->switchId);
            // A parameter whose switch is missing keeps the state it has.
            if (!onOff)
                continue;
            // With the switch at 1 the switch-on group is set and the switch-off group skipped; at
            // 0 it is the reverse. A switch without a value acts as 0 for both groups.
            const bool on = onOff->HasValue() && onOff->GetIntegral() != 0;
            if (kind == fptKindSwitchOn)
                param->state = on ? fptStateSet : fptStateSkip;
            else
                param->state = onOff->HasValue() && onOff->GetIntegral() == 1 ? fptStateSkip : fptStateSet;
        }
    }
    for (int i = 0; i < painter->GetParamCount(); ++i)
        if (modfptParam* param = painter->GetParam(i); param->kind == fptKindCustom)
            painter->InitCustomParam(param);
    for (int i = 0; i < painter->GetParamCount(); ++i)
        if (modfptParam* param = painter->GetParam(i); param->kind == fptKindLeading)
            painter->InitLeadingParam(param);
    return true;
}

// Puts the source's value into the copy and marks it there; the target's own painter keeps the
// current value. When the source lacks the parameter, the copy keeps its value but is still marked
// as set.
void dnfptSet::PaintParam(modfptParam* param, modfptFeature* copy) {
    modfptParam* theirs = source ? source->FindParam(param->id) : nullptr;
    modfptParam* into = copy ? copy->FindParam(param->id) : nullptr;
    if (!into)
        return;
    if (theirs)
        into->SetValueFrom(*theirs);
    into->state = fptStateSet;
}

// Marks both painters, whereas PaintParam marks the copy alone.
void dnfptSet::SkipParam(modfptParam* param, modfptFeature* copy) {
    param->state = fptStateSkip;
    if (modfptParam* into = copy ? copy->FindParam(param->id) : nullptr)
        into->state = fptStateSkip;
}

// Works out afresh what the target at this index will receive. The target's own parameter list
// drives the passes, and the values go into the copy. False means only that there is no source,
// and then neither painter is reset; a bad index counts as done.
bool dnfptSet::ApplyToTarget(int index) {
    if (!source)
        return false;
    modfptFeature* target = GetPainter(dnKvFptCurrentTarget, index);
    modfptFeature* copy = GetPainter(dnKvFptNewTarget, index);
    if (!target || !copy)
        return true;
    // Both are reloaded first, so a value from a previous source does not linger in the copy when
    // the new source lacks that parameter.
    ResetPainter(target);
    ResetPainter(copy);
    for (int i = 0; i < target->GetParamCount(); ++i) {
        modfptParam* param = target->GetParam(i);
        // Only the first leading parameter is handed over, together with source and copy; the
        // painter's hook has to deal with any others itself.
        if (param->kind == fptKindLeading) {
            target->PaintLeadingParams(param, source, copy);
            break;
        }
    }
    // Unchecked parameters are passed over in this and the later passes and keep the state they
    // have by now.
    for (int i = 0; i < target->GetParamCount(); ++i) {
        modfptParam* param = target->GetParam(i);
        if (!param->checked || param->kind != fptKindPlain)
            continue;
        // A copy without the parameter cannot receive it: skipping is the sound reaction.
        if (source->FindParam(param->id) && copy->FindParam(param->id) && IsParamPaintable(param->id))
            PaintParam(param, copy);
        else
            SkipParam(param, copy);
    }
    for (int i = 0; i < target->GetParamCount(); ++i) {
        modfptParam* param = target->GetParam(i);
        if (param->checked && param->kind == fptKindCustom)
            target->PaintCustomParam(param, source, copy);
    }
    for (int i = 0; i < target->GetParamCount(); ++i) {
        modfptParam* param = target->GetParam(i);
        if (!param->checked || param->kind != fptKindSourceSwitch)
            continue;
        // This kind depends on the source's switch alone: the copy's switch is not asked, and a
        // missing or empty source switch counts as off.
        const modfptParam* onOff = source->FindParam(param->switchId);
        const bool on = onOff && onOff->HasValue() && onOff->GetIntegral() == 1;
        if (source->FindParam(param->id) && copy->FindParam(param->id) && on && IsParamPaintable(param->id))
            PaintParam(param, copy);
        else
            SkipParam(param, copy);
    }
    // These passes come last because they read the switch from the copy, where an earlier pass may
    // have painted it. Say the source's switch is 1 and the copy's was loaded as 0: once painted
    // it reads 1 here and the switch-on parameters follow; if it was skipped it still reads 0, and
    // both groups are skipped.
    ApplySwitchedParams(fptKindSwitchOn, index);
    ApplySwitchedParams(fptKindSwitchOff, index);
    return true;
}

// Handles one kind per call. Switch-on needs both switches at exactly 1 and switch-off needs both
// at 0, so a switch value of 2 satisfies neither rule.
void dnfptSet::ApplySwitchedParams(int kind, int index) {
    modfptFeature* target = GetPainter(dnKvFptCurrentTarget, index);
    modfptFeature* copy = GetPainter(dnKvFptNewTarget, index);
    if (!target || !copy || !source)
        return;
    for (int i = 0; i < target->GetParamCount(); ++i) {
        modfptParam* param = target->GetParam(i);
        if (!param->checked || param->kind != kind)
            continue;
        if (kind == fptKindCustom) {
            target->PaintCustomParam(param, source, copy);
            continue;
        }
        modfptParam* into = copy->FindParam(param->id);
        const modfptParam* theirs = source->FindParam(param->id);
        // Tested before the switches, so that PaintParam below has both a value to take and a
        // place to put it.
        if (!into || !theirs) {
            SkipParam(param, copy);
            continue;
        }
        // A switch without a value counts as 0.
        const modfptParam* sourceSwitch = source->FindParam(param->switchId);
        const modfptParam* targetSwitch = copy->FindParam(param->switchId);
        const int sourceOn = sourceSwitch && sourceSwitch->HasValue() ? sourceSwitch->GetIntegral() : 0;
        const int targetOn = targetSwitch && targetSwitch->HasValue() ? targetSwitch->GetIntegral() : 0;
        const bool paintable = IsParamPaintable(param->id) != 0;
        bool paint = false;
        switch (kind) {
        case fptKindPlain:
            paint = paintable;
            break;
        case fptKindSwitchOn:
            paint = sourceOn == 1 && targetOn == 1 && paintable;
            break;
        case fptKindSwitchOff:
            paint = sourceOn == 0 && targetOn == 0 && paintable;
            break;
        case fptKindSourceSwitch:
            paint = sourceOn == 1 && paintable;
            break;
        default:
            break;
        }
        if (paint)
            PaintParam(param, copy);
        else
            SkipParam(param, copy);
    }
}

bool dnfptSet::ApplyToAllTargets() {
    for (int i = 0; i < targets.GetSize(); ++i)
        ApplyToTarget(i);
    return true;
}

// Does nothing for a null statement or without a macro file, so callers need no test of their own.
// The file is given a raw pointer: the object must live until the file has been written.
void dnfptSet::AddMacroStatement(dnMacrokvObject* statement) {
    if (statement && g_pMacroFile)
        g_pMacroFile->AddObject(statement);
}

// ---- dnfptKvSet ----

dnfptKvSet::dnfptKvSet(CFeatureBrushCtlCtrl* control) : dnfptSet(control) {
    // The admin interface may be absent; the set then works without the block and the running
    // mark. What is taken here is given back in the destructor, so the two must change together.
    dnfptKvApp* app = App();
    dnkvAdminInterface* admin = app ? app->GetAdminInterface() : nullptr;
    if (admin && app->GetHostApp())
        admin->PartialModifyBlock(kFptToolId, app->GetHostApp());
    ActiveDocChanged();
    if (admin)
        admin->SetToolRunning(kFptToolId);
}

// Runs before the base destructor, so the painters still exist while the block is lifted.
dnfptKvSet::~dnfptKvSet() {
    dnfptKvApp* app = App();
    dnkvAdminInterface* admin = app ? app->GetAdminInterface() : nullptr;
    if (admin && app->GetHostApp())
        admin->PartialModifyUnBlock(kFptToolId, app->GetHostApp());
    if (admin)
        admin->ReSetToolRunning(kFptToolId);
}

// The copies are not asked; Paint clears a copy's selection itself before committing it.
void dnfptKvSet::ClearSelections() {
    if (source)
        source->ClearHostSelection();
    for (int i = 0; i < targets.GetSize(); ++i)
        (*targets.ElementAt(i))->ClearHostSelection();
}

// True does not promise a painter: a sweep or loft without a clear thin flag, or a fillet whose
// data cannot be had, gives true with null. False means there was no feature, no type name or
// nowhere to put the result. The caller owns the painter it receives.
bool dnfptKvSet::CreatePainter(IFeature* hostFeature, IModelDoc* document, modfptFeature** painter) {
    if (!painter)
        return false;
    *painter = nullptr;
    if (!hostFeature)
        return false;
    _bstr_t name;
    if (FAILED(hostFeature->GetTypeName(name.GetAddress())) || !name)
        return false;
    const CString typeName(name.GetBSTR());
    PainterMaker make = nullptr;
    for (const FactoryRow& row : kFactoryRows)
        if (typeName == row.typeName) {
            make = row.make;
            break;
        }
    // The host names thin sweeps and lofts apart; the definition's thin flag decides either way.
    const bool sweep = typeName == L"Sweep" || typeName == L"SweepCut" || typeName == L"SweepThin" ||
                       typeName == L"SweepCutThin";
    const bool loft = typeName == L"Blend" || typeName == L"BlendCut" || typeName == L"BlendThin" ||
                      typeName == L"BlendCutThin";
    if (sweep || loft) {
        // A negative answer decides for neither class, so no painter is made.
        const int thin = sweep ? fptSweepIsThin(hostFeature) : fptLoftIsThin(hostFeature);
        if (thin < 0)
            return true;
        std::unique_ptr<modfptFeature> made =
            sweep ? fptMakeThinOrSolid<modfptFeature, modKvfptThinSweep, modKvfptSweep>(thin, hostFeature,
                                                                                        document)
                  : fptMakeThinOrSolid<modfptFeature, modKvfptThinLoft, modKvfptLoft>(thin, hostFeature,
                                                                                      document);
        *painter = made.release();
        return true;
    }
    if (!make && typeName == L"Fillet") {
        // A fillet whose radius is given per item paints its appearance only.
        kv::ComPtr<IFeatureData> definition;
        hostFeature->GetDefinition(definition.GetAddressOf());
        kv::ComPtr<IFilletData> data;
        if (!definition ||
            FAILED(
                definition->QueryInterface(IID_IFilletData, reinterpret_cast<void**>(data.GetAddressOf()))) ||
            !data)
            return true;
        VARIANT_BOOL perItem = 0;
        data->get_PerItemRadius(&perItem);
        // A fillet with a radius per item falls through with no maker set and so ends at
        // MakeNoParam below.
        if (perItem == 0) {
            dnResLoader scope;
            *painter = Make<modKvfptFillet>(hostFeature, document).release();
            return true;
        }
    }
    *painter = (make ? make(hostFeature, document) : MakeNoParam(hostFeature, document)).release();
    return true;
}

// The first entry goes to the source step and what is left to the targets. Both steps use up the
// references they take, so the caller must not use the array's features afterwards.
void dnfptKvSet::OnSelectionChanged(DNFpArray<IFeature*>& selection, IModelDoc* document) {
    dnfptMainDlg* dialog = Dialog(this);
    // The source step stands left of the && so that it runs even without a dialog.
    if (SetSourceFromSelection(selection, document) && dialog) {
        if (targets.GetSize() > 0)
            dialog->SelectTargetRow(0);
        dialog->RefreshLists();
    }
    modfptFeature* found = AddTargetsFromSelection(selection, document);
    if (found && control) {
        // The row is looked up by painter address once all additions are done. The lists are
        // rebuilt before the control selects it, so that a new row is there to be selected.
        int row = -1;
        for (int i = 0; i < targets.GetSize(); ++i)
            if (*targets.ElementAt(i) == found)
                row = i;
        if (dialog)
            dialog->RefreshLists();
        control->SelectTarget(row);
    }
}

// True only when a new painter has taken the source's place. An empty selection, the same feature
// again or a refused one leaves the source as it was. When no painter can be made the old source
// stays too, but it and the targets are still reloaded.
bool dnfptKvSet::SetSourceFromSelection(DNFpArray<IFeature*>& selection, IModelDoc* document) {
    dnfptBusy busy;
    if (selection.GetSize() == 0)
        return false;
    // The first entry is consumed whatever comes of it: its reference is this call's now, and a
    // new painter's record keeps the feature.
    kv::ComPtr<IFeature> consumed;
    consumed.Attach(*selection.ElementAt(0));
    selection.RemoveAt(0);
    IFeature* first = consumed.Get();
    if (SameFeature(source, first, document))
        return false;
    if (!MayPaint(first)) {
        dnfptShowMessage(kStrSourceBlocked);
        return false;
    }
    std::unique_ptr<modfptFeature> made = NewPainter(first, document);
    bool changed = false;
    if (made) {
        // The old source is deleted only after its successor exists.
        delete source;
        source = made.release();
        // A feature must not be source and target at once, so its pair goes. The loop runs
        // downwards because a removal shifts the entries behind it: deleting index 1 of three
        // moves the old index 2 to 1, and that one has been checked already. The dialog's rows are
        // brought up to date by OnSelectionChanged.
        for (int i = targets.GetSize() - 1; i >= 0; --i)
            if (SameFeature(*targets.ElementAt(i), first, document))
                DeleteTarget(i);
        changed = true;
    }
    ResetPainter(source);
    ApplyToAllTargets();
    return changed;
}

// Gives the painter of the last entry that is now a target, new or already listed, or null when
// there is none. Choosing a listed feature again adds no second pair. With A listed and B new, the
// selection A, B gives B, while B, A gives A.
modfptFeature* dnfptKvSet::AddTargetsFromSelection(DNFpArray<IFeature*>& selection, IModelDoc* document) {
    dnfptBusy busy;
    modfptFeature* result = nullptr;
    for (int s = 0; s < selection.GetSize(); ++s) {
        // Every entry is consumed: its reference goes with this pass.
        kv::ComPtr<IFeature> consumed;
        consumed.Attach(*selection.ElementAt(s));
        IFeature* feature = consumed.Get();
        if (SameFeature(source, feature, document))
            continue;
        modfptFeature* existing = nullptr;
        for (int i = 0; i < targets.GetSize() && !existing; ++i)
            if (SameFeature(*targets.ElementAt(i), feature, document))
                existing = *targets.ElementAt(i);
        if (existing) {
            result = existing;
            continue;
        }
        if (modfptFeature* added = AddTarget(feature, document))
            result = added;
    }
    // The loop has given up the references, so the entries may be stale pointers and must not stay
    // in the array.
    selection.RemoveAll();
    return result;
}

// Two painters are made for one feature, and they join both lists or neither, because an index
// must mean the same feature in each. Without a source ApplyToTarget leaves the pair alone; it is
// filled when a source is set.
modfptFeature* dnfptKvSet::AddTarget(IFeature* hostFeature, IModelDoc* document) {
    std::unique_ptr<modfptFeature> target = NewPainter(hostFeature, document);
    if (!target)
        return nullptr;
    std::unique_ptr<modfptFeature> copy = NewPainter(hostFeature, document);
    // A target without its copy would pair with another feature's copy: refuse it.
    if (!copy)
        return nullptr;
    // Kept before the moves below, which leave the local owners empty.
    modfptFeature* added = target.get();
    targets.AddIfNotNull(std::move(target));
    targetCopies.AddIfNotNull(std::move(copy));
    ApplyToTarget(targets.GetSize() - 1);
    return added;
}

// With no targets this returns early and leaves the dialog's rows as they are.
void dnfptKvSet::FillTargetList() {
    dnfptMainDlg* dialog = Dialog(this);
    if (!dialog || targets.GetSize() == 0)
        return;
    CStringArray names;
    for (int i = 0; i < targets.GetSize(); ++i)
        names.Add((*targets.ElementAt(i))->GetDisplayName());
    dialog->SetTargetNames(names);
}

// Takes the pair out of both lists together, so that the indices of later targets stay matched.
// The dialog is not told; RemoveTarget does that as well.
void dnfptKvSet::DeleteTarget(int index) {
    if (index < 0 || index >= targets.GetSize())
        return;
    TakeSlot(targets, index);
    if (index < targetCopies.GetSize())
        TakeSlot(targetCopies, index);
}

// The flag governs only the parameter view: the dialog's row goes in either case. An index out of
// range removes nothing, but the selections are still cleared and the document change is reported.
void dnfptKvSet::RemoveTarget(int index, bool updateDialog) {
    ClearSelections();
    dnfptMainDlg* dialog = Dialog(this);
    if (index >= 0 && index < targets.GetSize()) {
        DeleteTarget(index);
        if (dialog)
            dialog->RemoveTargetRow(index);
    }
    if (updateDialog && dialog)
        dialog->ShowCurrentParams();
    ActiveDocChanged();
}

void dnfptKvSet::ClearSource() {
    // Done while the source still exists, since its painter has to clear its own selection.
    ClearSelections();
    delete source;
    source = nullptr;
    ApplyToAllTargets();
    if (dnfptMainDlg* dialog = Dialog(this))
        dialog->RefreshLists();
    ActiveDocChanged();
}

void dnfptKvSet::OnDocumentClosed(IModelDoc* document) {
    dnfptBusy busy;
    if (source && source->feature && source->feature->document == document)
        ClearSource();
    // Each removal shifts the later indices, so the search starts over every time. With targets in
    // documents X, Y, X and X closing, the first pass removes index 0, the second finds the last
    // one at index 1, and the third finds nothing and ends.
    for (;;) {
        int found = -1;
        for (int i = 0; i < targetCopies.GetSize() && found < 0; ++i) {
            const modfptFeature* copy = *targetCopies.ElementAt(i);
            if (copy->feature && copy->feature->document == document)
                found = i;
        }
        if (found < 0)
            break;
        RemoveTarget(found, false);
    }
}

// Writes one painted target to the journal. Paint must have filled the command's fields before
// this call.
void dnfptKvSet::RecordPaint() {
    dnfptKvApp* app = App();
    dnkvAdminInterface* admin = app ? app->GetAdminInterface() : nullptr;
    IKelvane* host = app ? app->GetHostApp() : nullptr;
    AddMacroStatement(journalCommand.get());
    AddMacroStatement(journalComment.get());
    // Playback skipping is lifted only around the write and set again right after it.
    if (admin && host)
        admin->UnSkipPlayBack(kFptToolId, host);
    if (g_pMacroFile) {
        g_pMacroFile->Write();
        // Emptied after each write, so the next target's record does not repeat these statements.
        g_pMacroFile->RemoveAll();
    }
    if (admin && host)
        admin->SkipPlayBack(kFptToolId, host);
}

// Commits the copies in list order. A target that took the paint leaves the set; one that was
// blocked, took nothing or failed with a fresh copy made stays, so the user can try again. Without
// a source or targets nothing happens, and no progress window appears.
void dnfptKvSet::Paint(int paintAppearance) {
    dnfptBusy busy;
    dnResLoader scope;
    if (!source || targets.GetSize() == 0)
        return;
    const int appearanceOnly = source->appearanceOnly;
    const int sourceType = source->feature ? source->feature->GetFeatType() : -1;

    journalVariable.reset();
    journalCommand.reset();
    journalComment.reset();
    journalGetTool.reset();
    // Made first, because the tool statement and the command are both built on its pointer.
    journalVariable = std::make_unique<dnMacrokvDimObject>(dnkvMacroObject, L"kvUtilDadiVuvid");
    journalGetTool =
        std::make_unique<dnMacrokvCmdGetToolInterface>(journalVariable.get(), g_pUtilVar, kFptToolId);
    journalCommand = std::make_unique<dnfptkvCmdFeaturePaint>(journalVariable.get());
    journalComment = std::make_unique<dnMacrokvCommentObject>(L"Feature Paint", 0);
    bool headerRecorded = false;

    CProgressWnd progress;
    progress.SetTitleText(dnfptLoadToolString(kStrProgressTitle));
    CWnd* parent = Dialog(this);
    if (progress.Create(parent, progress.GetTitleText(), false)) {
        progress.GoModal(parent);
        progress.SetText(L"%s", dnfptLoadToolString(kStrProgressText).GetString());
    }
    // The range is fixed at the starting count although the list shrinks. With three targets where
    // the first is painted, the second blocked and the third painted, the index goes 0, 0, 1 and
    // there are three steps; the blocked one remains.
    progress.SetRange(0, targets.GetSize());
    progress.SetStep(1);

    int i = 0;
    while (targets.GetSize() > 0 && i < targets.GetSize()) {
        progress.StepIt();
        // Messages are pumped before the test, so that a click on Cancel is noticed before the
        // next target is touched. Targets already painted stay painted.
        progress.PumpMessages();
        if (progress.IsCancelled())
            break;
        modfptFeature* copy = *targetCopies.ElementAt(i);
        if (copy->IsPaintBlocked()) {
            dnfptShowText(Formatted(kStrPaintBlocked, copy->GetDisplayName()));
            ++i;
            continue;
        }
        copy->ClearHostSelection();
        const int copyType = copy->feature ? copy->feature->GetFeatType() : -2;
        // The copy may go with its target below: hold its document.
        kv::ComPtr<IModelDoc> document(copy->feature ? copy->feature->document : nullptr);
        // One command object serves all targets: its fields are overwritten on each pass, so
        // RecordPaint has to write it before the next one.
        journalCommand->source = source->GetJournalName();
        journalCommand->target = copy->GetJournalName();
        journalCommand->paintAppearance = paintAppearance;

        bool received = false;
        bool failed = false;
        // A definition is committed only between features of one type. For different types the
        // appearance is all that can pass, so with paintAppearance at 0 such a target receives
        // nothing and stays listed.
        if (sourceType == copyType) {
            if (copy->CommitDefinition()) {
                received = true;
            } else {
                failed = true;
                dnfptShowText(Formatted(kStrCommitFailed, copy->GetDisplayName()));
                modfptFeature* target = *targets.ElementAt(i);
                // The failed copy goes before its replacement is made.
                std::unique_ptr<modfptFeature> failedCopy(std::exchange(*targetCopies.ElementAt(i), nullptr));
                failedCopy.reset();
                // The new copy is built from the target's record, which the failure leaves in
                // place; ApplyToTarget then fills it from the source again.
                modfptFeature* fresh = NewPainter(target->feature ? target->feature->hostFeature : nullptr,
                                                  target->feature ? target->feature->document : nullptr)
                                           .release();
                *targetCopies.ElementAt(i) = fresh;
                if (!fresh)
                    DeleteTarget(i);
                else
                    ApplyToTarget(i);
            }
        }
        // Appearance is left out after a failed commit and whenever either side is a scale
        // feature. The commit stands left of the || so that it runs even when the definition has
        // already been received, and its failure does not undo that success.
        if (!failed && sourceType != kFptScaleTypeCode && copyType != kFptScaleTypeCode &&
            paintAppearance == 1)
            received = copy->CommitAppearance() || received;
        if (received) {
            // Recorded only once the host took the paint, so that a replay does what was done.
            if (!headerRecorded) {
                if (g_pGetAddInCmd)
                    AddMacroStatement(g_pGetAddInCmd);
                AddMacroStatement(journalGetTool.get());
                headerRecorded = true;
            }
            RecordPaint();
        }
        // The rebuild is for parameter paints in part documents. The part interface is fetched
        // only as a test of the document's kind; other documents just get the redraw below.
        if (appearanceOnly == 0 && sourceType == copyType && document) {
            kv::ComPtr<IPartDoc> part;
            kv::ComPtr<IModelDoc2> model;
            document->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(part.GetAddressOf()));
            document->QueryInterface(IID_IModelDoc2, reinterpret_cast<void**>(model.GetAddressOf()));
            if (part && model) {
                VARIANT_BOOL done = 0;
                model->EditRebuild(&done);
            }
        }
        if (document) {
            kv::ComPtr<IModelDoc2> model;
            document->QueryInterface(IID_IModelDoc2, reinterpret_cast<void**>(model.GetAddressOf()));
            if (model)
                model->RedrawDocument();
        }
        // Removing the target moves the next one into this index, so the index advances only when
        // the target stays.
        if (received)
            RemoveTarget(i, true);
        else
            ++i;
    }
    // Cancelling leaves the loop by break, not return, so the window is destroyed on that path
    // too.
    progress.DestroyWindow();
}
