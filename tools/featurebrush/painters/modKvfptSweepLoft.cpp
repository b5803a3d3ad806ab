/*
 * Presents sweeps and lofts to the feature brush as lists of parameter rows and moves values
 * between those rows and the feature wrappers. A constructor picks a boss or cut wrapper from the
 * host definition and binds one of four constant id layouts; BuildParams turns the layout into
 * rows, LoadValues fills them from the wrapper and StoreFeatureValues writes them back. During
 * painting the leading type row goes through fptPaintWithinClass, while custom rows compare source
 * and target copy before a value passes. Thin variants run the same methods, steered by the thin
 * flag of their layout. Building, loading and storing have to agree on the conditional rows, those
 * of bosses and of thin walls.
 */
#include "tools/featurebrush/painters/modKvfptSweepLoft.h"

#include "featurewrappers/modKvLoft.h"
#include "featurewrappers/modKvSweep.h"
#include "framework/app/dnResLoader.h"
#include "host/api/IFeature.h"
#include "host/api/features/ICoreFeatureData.h"
#include "platform/com/ComPtr.h"

// One set of row ids for the sweep painter. The constants below fill it by position, so a member
// that is added or moved has to be added or moved in each of them too.
struct fptSweepIds {
    int type, f703, featureFlag, noGuide, f704, option, f706, guideSwitch, f707, start, end, guides;
    // Goes into the last number of the guides row, where other rows state 0 or 1: the plain sweep
    // passes 1, the thin sweep 0.
    BYTE guidesEnabled;
    int enumMessage;
    bool thin;
};

// The loft counterpart of fptSweepIds. It holds no message id, because modKvfptLoft::GetEnumText
// chooses its text by the thin flag.
struct fptLoftIds {
    int type, f731, f732, f741, startCondition, startOn, startValue, startFlag, endCondition, endOn, endValue,
        endFlag;
    bool thin;
};

namespace {

// The ids do not rise in member order: type is 473, f703 is 465, featureFlag is 483, noGuide is
// 496, and start and end are 470 and 471. Sorting the numbers would silently bind rows to other
// wrapper fields.
constexpr fptSweepIds kSweep{473, 465, 483, 496, 466, 467, 468, 484, 469, 470, 471, 472, 1, 710, false};
constexpr fptSweepIds kThinSweep{493, 485, 495, 498, 486, 487, 488, 497, 489, 490, 491, 492, 0, 727, true};
constexpr fptLoftIds kLoft{500, 501, 502, 505, 503, 510, 506, 507, 504, 511, 508, 509, false};
// Mind the end rows: endCondition is 529 and endOn 528, while at the start the condition (524)
// comes before its switch (525).
constexpr fptLoftIds kThinLoft{520, 521, 522, 523, 524, 525, 526, 527, 529, 528, 530, 531, true};

/// The thin-wall rows of thin sweeps and thin lofts: type, first thickness, the switch "type 0"
/// with the direction flag under it and the switch "type 3" with the second thickness.
struct ThinIds {
    int type, thickness1, oneSide, reversed, twoSides, thickness2;
};
// These ids occur in neither sweep layout, so a thin sweep can hold both groups in one list and
// FindParam still meets each id once.
constexpr ThinIds kSweepThin{474, 475, 476, 477, 478, 479};
constexpr ThinIds kLoftThin{532, 533, 534, 535, 536, 537};

// Maps an option value to the message id of its text. The map is a function-local static, built on
// the first call and alive until the program ends, so rows can go on pointing at it. Its keys are
// the same values PaintCustomParam lets through: 0 to 3, 8 and 9.
const dnParamLabelMap* SweepOptionTexts() {
    static const fptValueTexts texts{{0, 280}, {1, 281}, {2, 282}, {3, 283}, {8, 1153}, {9, 1154}};
    return &texts;
}

// Differs from the loft table below in two places: value 1 has message 412 instead of 273, and
// there is no value 4. The two cannot be merged.
const dnParamLabelMap* SweepConditionTexts() {
    static const fptValueTexts texts{{0, 272}, {1, 412}, {2, 274}, {3, 275}};
    return &texts;
}

const dnParamLabelMap* LoftConditionTexts() {
    static const fptValueTexts texts{{0, 272}, {1, 273}, {2, 274}, {3, 275}, {4, 1151}};
    return &texts;
}

const dnParamLabelMap* TangentFlagTexts() {
    static const fptValueTexts texts{{1, 706}, {0, 707}};
    return &texts;
}

// Types 0 and 3 are the ones LoadThinRows turns into the one-side and two-sides switches; types 1
// and 2 set neither.
const dnParamLabelMap* ThinTypeTexts() {
    static const fptValueTexts texts{{0, 279}, {1, 276}, {2, 277}, {3, 278}};
    return &texts;
}

const dnParamLabelMap* DirectionTexts() {
    static const fptValueTexts texts{{0, 514}, {1, 515}};
    return &texts;
}

/// The definition of `hostFeature` as interface I, or null when it or the interface cannot be had.
template <class I> kv::ComPtr<I> DefinitionAs(IFeature* hostFeature, const IID& iid) {
    // Both pointers start out null and each failing step falls through to the one return, so
    // callers need a single null test to cover a missing feature, a missing definition and an
    // unsupported interface.
    kv::ComPtr<IFeatureData> definition;
    kv::ComPtr<I> data;
    if (hostFeature && SUCCEEDED(hostFeature->GetDefinition(definition.GetAddressOf())) && definition)
        definition->QueryInterface(iid, reinterpret_cast<void**>(data.GetAddressOf()));
    return data;
}

/// The boss indicator (a 16-bit value, 0 before the call); true without a definition.
template <class I> bool IsBoss(IFeature* hostFeature, const IID& iid) {
    kv::ComPtr<I> data = DefinitionAs<I>(hostFeature, iid);
    // Without a definition the constructors thus fall back on the boss wrappers, modSweep and
    // modLoft.
    if (!data)
        return true;
    VARIANT_BOOL boss = 0;
    data->get_IsBossFeature(&boss);
    return boss != 0;
}

template <class I> int IsThin(IFeature* hostFeature, const IID& iid) {
    kv::ComPtr<I> data = DefinitionAs<I>(hostFeature, iid);
    if (!data)
        return -1;
    VARIANT_BOOL thin = 0;
    data->get_IsThin(&thin);
    // VARIANT_TRUE is -1, the very number this function returns for "no definition". Folding any
    // nonzero indicator to 1 keeps the two answers apart.
    return thin != 0 ? 1 : 0;
}

// Appends the six thin-wall rows. The direction row hangs on the oneSide switch and the second
// thickness on twoSides. Both switches have no caption message and are not settings of their own:
// LoadThinRows derives them from the type.
void AddThinRows(modfptFeature* painter, const ThinIds& thin) {
    fptAddRows(painter,
               {
                   {thin.type, 720, fptMappedShort, fptKindPlain, -1, 1, ThinTypeTexts()},
                   {thin.thickness1, 721, fptLength},
                   {thin.oneSide, 0, fptBool, fptKindPlain, -1, 0},
                   {thin.reversed, 726, fptMappedByte, fptKindSwitchOn, thin.oneSide, 1, DirectionTexts()},
                   {thin.twoSides, 0, fptBool, fptKindPlain, -1, 0},
                   {thin.thickness2, 722, fptLength, fptKindSwitchOn, thin.twoSides},
               });
}

template <class W> void LoadThinRows(modfptFeature* painter, const ThinIds& thin, const W* wrapper) {
    fptLoadShort(painter, thin.type, wrapper->thinType.value);
    fptLoadDouble(painter, thin.thickness1, wrapper->thickness1.value);
    // The type is read back from its row, so that row has to be loaded first. Type 0 gives oneSide
    // on and twoSides off, type 3 the reverse, and types 1 and 2 leave both off.
    const int type = fptValueOf(painter, thin.type);
    fptLoadFlag(painter, thin.oneSide, type == 0);
    fptLoadFlag(painter, thin.reversed, wrapper->thinReversed.value);
    fptLoadFlag(painter, thin.twoSides, type == 3);
    fptLoadDouble(painter, thin.thickness2, wrapper->thickness2.value);
}

// The counterpart of LoadThinRows. The oneSide and twoSides rows are left out because they follow
// from the type and have no wrapper field to go to.
template <class W> void StoreThinRows(const modfptFeature* painter, const ThinIds& thin, W* wrapper) {
    fptStoreShort(painter, thin.type, wrapper->thinType);
    fptStoreFlag(painter, thin.reversed, wrapper->thinReversed);
    fptStoreDouble(painter, thin.thickness2, wrapper->thickness2);
    fptStoreDouble(painter, thin.thickness1, wrapper->thickness1);
}

/// A condition row: values above 1 stay with the target; 0 and 1 pass with their state.
void PaintCondition(modfptParam* param, const modfptFeature* source, modfptFeature* copy) {
    const modfptParam* theirs = source->FindParam(param->id);
    if (!theirs) {
        fptSkipInBoth(param, copy);
        return;
    }
    // The cast lets one comparison reject negative values as well: -1 becomes the largest unsigned
    // number and stays with the target just as 2 does. Returning here leaves the copy's own
    // condition in place, which the loft painter relies on when it compares conditions afterwards.
    if (static_cast<unsigned>(theirs->GetIntegral()) > 1)
        return;
    fptCopyFrom(theirs, copy, param->id);
}

} // namespace

// Asks the host definition directly, so a caller can choose between the plain and the thin painter
// before either exists.
int fptSweepIsThin(IFeature* hostFeature) {
    return IsThin<ISweepData>(hostFeature, IID_ISweepData);
}

int fptLoftIsThin(IFeature* hostFeature) {
    return IsThin<ILoftData>(hostFeature, IID_ILoftData);
}

// ---- sweeps ----

modKvfptSweep::modKvfptSweep(IFeature* hostFeature, IModelDoc* document)
    : modKvfptSweep(hostFeature, document, kSweep) {}

// The layout is kept as a reference and not copied, so it must outlive the painter; the constants
// above do. Boss or cut is settled here once, by the class of the wrapper, and later steps ask the
// wrapper's isBoss.
modKvfptSweep::modKvfptSweep(IFeature* hostFeature, IModelDoc* document, const fptSweepIds& layout)
    : ids(layout) {
    if (IsBoss<ISweepData>(hostFeature, IID_ISweepData))
        feature = new modSweep(hostFeature, document);
    else
        feature = new modCutSweep(hostFeature, document);
}

modKvfptThinSweep::modKvfptThinSweep(IFeature* hostFeature, IModelDoc* document)
    : modKvfptSweep(hostFeature, document, kThinSweep) {}

// Adds the sweep's rows in display order. A missing wrapper does not stop it: the rows are still
// added, except flag 706, which needs a wrapper that says boss.
void modKvfptSweep::BuildParams() {
    const modKvSweep* sweep = fptWrapperOf<modKvSweep>(this);
    fptAddRows(this, {
                         {ids.type, 0, fptOwnerEnum, fptKindLeading, -1, 0},
                         {ids.f703, 703, fptBool},
                         {ids.featureFlag, 0, fptBool, fptKindPlain, -1, 0},
                         {ids.noGuide, 0, fptBool},
                         {ids.f704, 704, fptBool, fptKindSwitchOn, ids.noGuide},
                         {ids.option, 705, fptMappedShort, fptKindCustom, -1, 1, SweepOptionTexts()},
                     });
    // LoadValues and StoreFeatureValues repeat this test, because a cut sweep has no row for flag
    // 706. All three conditions have to change together.
    if (sweep && sweep->isBoss.value)
        fptAddRows(this, {{ids.f706, 706, fptBool}});
    fptAddRows(this, {
                         {ids.guideSwitch, 0, fptBool},
                         {ids.f707, 707, fptBool, fptKindSwitchOn, ids.guideSwitch},
                         {ids.start, 708, fptMappedShort, fptKindCustom, -1, 1, SweepConditionTexts()},
                         {ids.end, 709, fptMappedShort, fptKindCustom, -1, 1, SweepConditionTexts()},
                         {ids.guides, 0, fptShort, fptKindPlain, -1, ids.guidesEnabled},
                     });
    if (ids.thin)
        AddThinRows(this, kSweepThin);
    // The base class comes after the sweep's own rows, so whatever it appends stands behind them
    // in the list.
    modKvfptFeature::BuildParams();
}

// The wrapper's names: sweepOption is flag 703, secondOption flag 704 under the no-guide switch
// secondOptionApplies, bossOption flag 706, guideOption flag 707 under the guide switch
// guideOptionApplies, orientationType the sweep option.
void modKvfptSweep::LoadValues() {
    modKvfptFeature::LoadValues();
    const modKvSweep* sweep = fptWrapperOf<modKvSweep>(this);
    // Without a wrapper the rows keep what the base class gave them.
    if (!sweep)
        return;
    // The type row holds the record class and not a wrapper field, which is why StoreFeatureValues
    // has no line for it.
    fptLoadInt(this, ids.type, fptRecordClass(this));
    fptLoadFlag(this, ids.f703, sweep->sweepOption.value);
    fptLoadFlag(this, ids.featureFlag, sweep->hostFeatureFlag.value);
    fptLoadFlag(this, ids.noGuide, sweep->secondOptionApplies.value);
    fptLoadFlag(this, ids.f704, sweep->secondOption.value);
    fptLoadShort(this, ids.option, sweep->orientationType.value);
    if (sweep->isBoss.value)
        fptLoadFlag(this, ids.f706, sweep->bossOption.value);
    fptLoadFlag(this, ids.guideSwitch, sweep->guideOptionApplies.value);
    fptLoadFlag(this, ids.f707, sweep->guideOption.value);
    fptLoadShort(this, ids.start, sweep->startTangencyType.value);
    fptLoadShort(this, ids.end, sweep->endTangencyType.value);
    // More than information: PaintCustomParam reads this row on the target copy to decide whether
    // options 2 and 3 may pass.
    fptLoadShort(this, ids.guides, sweep->guideCurveCount.value);
    if (ids.thin)
        LoadThinRows(this, kSweepThin, sweep);
}

// Writes the rows into the wrapper, field by field the reverse of LoadValues, so a row added to
// one belongs in the other as well. The type row is left out.
void modKvfptSweep::StoreFeatureValues() {
    modKvSweep* sweep = fptWrapperOf<modKvSweep>(this);
    if (!sweep)
        return;
    fptStoreFlag(this, ids.f703, sweep->sweepOption);
    fptStoreFlag(this, ids.featureFlag, sweep->hostFeatureFlag);
    fptStoreFlag(this, ids.noGuide, sweep->secondOptionApplies);
    fptStoreFlag(this, ids.f704, sweep->secondOption);
    fptStoreShort(this, ids.option, sweep->orientationType);
    // isBoss is read here and not written: storing painted values does not turn a cut into a boss
    // or the other way round.
    if (sweep->isBoss.value)
        fptStoreFlag(this, ids.f706, sweep->bossOption);
    fptStoreFlag(this, ids.guideSwitch, sweep->guideOptionApplies);
    fptStoreFlag(this, ids.f707, sweep->guideOption);
    fptStoreShort(this, ids.start, sweep->startTangencyType);
    fptStoreShort(this, ids.end, sweep->endTangencyType);
    fptStoreShort(this, ids.guides, sweep->guideCurveCount);
    if (ids.thin)
        StoreThinRows(this, kSweepThin, sweep);
}

bool modKvfptSweep::InitCustomParam(modfptParam* param) {
    // These are the three rows that BuildParams declares as fptKindCustom; a further custom row
    // would have to be named here and in PaintCustomParam.
    if (param && (param->id == ids.option || param->id == ids.start || param->id == ids.end))
        param->state = fptStateSet;
    return true;
}

// The type row starts out skipped, since a target does not take over the source's class.
// PaintLeadingParams then uses the row to decide about the others.
bool modKvfptSweep::InitLeadingParam(modfptParam* param) {
    if (param)
        param->state = fptStateSkip;
    return true;
}

// Settles the two tangency conditions and the sweep option. False means that a painter is missing;
// a null row, or one this method does not handle, counts as done and gives true.
bool modKvfptSweep::PaintCustomParam(modfptParam* param, modfptFeature* source, modfptFeature* targetCopy) {
    if (!source || !targetCopy)
        return false;
    if (!param)
        return true;
    if (param->id == ids.start || param->id == ids.end) {
        PaintCondition(param, source, targetCopy);
        return true;
    }
    if (param->id != ids.option)
        return true;
    const modfptParam* theirs = source->FindParam(ids.option);
    if (!theirs) {
        fptSkipInBoth(param, targetCopy);
        return true;
    }
    // Options 2 and 3 follow guide curves: the target needs one, or two.
    const unsigned option = static_cast<unsigned short>(theirs->GetIntegral());
    // The count comes from the target copy, not from the source. With option 3 on the source and
    // one guide curve on the target, 1 > 1 is false and the copy keeps its own option; with two
    // curves the option passes.
    const int guides = fptValueOf(targetCopy, ids.guides);
    const bool fits = option <= 1 || (option == 2 && guides > 0) || (option == 3 && guides > 1) ||
                      option == 8 || option == 9;
    if (fits)
        fptCopyFrom(theirs, targetCopy, ids.option);
    return true;
}

// Acts on the type row alone. The ids handed over are the rows whose fate depends on source and
// target being of the same class; featureFlag, noGuide and guideSwitch are not among them. f706 is
// listed for cuts as well, although their list has no such row.
bool modKvfptSweep::PaintLeadingParams(modfptParam* param, modfptFeature* source, modfptFeature* targetCopy) {
    if (!param || param->id != ids.type)
        return true;
    if (ids.thin)
        return fptPaintWithinClass(
            this, param, source, targetCopy,
            fptIds({ids.type, ids.f703, ids.f704, ids.option, ids.f706, ids.f707, ids.start, ids.end,
                    ids.guides, kSweepThin.type, kSweepThin.thickness1, kSweepThin.oneSide,
                    kSweepThin.reversed, kSweepThin.twoSides, kSweepThin.thickness2}));
    return fptPaintWithinClass(this, param, source, targetCopy,
                               fptIds({ids.type, ids.f703, ids.f704, ids.option, ids.f706, ids.f707,
                                       ids.start, ids.end, ids.guides}));
}

// The value is ignored: boss and cut show the same text, and the layout alone decides between
// message 710 and message 727.
void modKvfptSweep::GetEnumText(CString& text, int) {
    text = GetMessageText(ids.enumMessage);
}

// ---- lofts ----

modKvfptLoft::modKvfptLoft(IFeature* hostFeature, IModelDoc* document)
    : modKvfptLoft(hostFeature, document, kLoft) {}

// Works like the sweep constructor: the layout is held by reference and the host definition
// selects the boss or the cut wrapper.
modKvfptLoft::modKvfptLoft(IFeature* hostFeature, IModelDoc* document, const fptLoftIds& layout)
    : ids(layout) {
    if (IsBoss<ILoftData>(hostFeature, IID_ILoftData))
        feature = new modLoft(hostFeature, document);
    else
        feature = new modCutLoft(hostFeature, document);
}

modKvfptThinLoft::modKvfptThinLoft(IFeature* hostFeature, IModelDoc* document)
    : modKvfptLoft(hostFeature, document, kThinLoft) {}

void modKvfptLoft::BuildParams() {
    const modKvLoft* loft = fptWrapperOf<modKvLoft>(this);
    fptAddRows(this, {
                         {ids.type, 0, fptOwnerEnum, fptKindLeading, -1, 0},
                         {ids.f731, 731, fptBool},
                     });
    // Flag 732 exists for bosses alone, and loading and storing below test the same condition.
    if (loft && loft->isBoss.value)
        fptAddRows(this, {{ids.f732, 732, fptBool}});
    // Each condition row stands before its value and flag rows. PaintCustomParam reads the copy's
    // condition as already painted when it comes to the value, so this order matters.
    fptAddRows(this,
               {
                   {ids.f741, 741, fptBool},
                   {ids.startCondition, 733, fptMappedShort, fptKindCustom, -1, 1, LoftConditionTexts()},
                   {ids.startOn, 0, fptBool, fptKindPlain, -1, 0},
                   {ids.startValue, 737, fptDouble, fptKindCustom},
                   {ids.startFlag, 738, fptMappedByte, fptKindCustom, -1, 1, TangentFlagTexts()},
                   {ids.endCondition, 734, fptMappedShort, fptKindCustom, -1, 1, LoftConditionTexts()},
                   {ids.endOn, 0, fptBool, fptKindPlain, -1, 0},
                   {ids.endValue, 739, fptDouble, fptKindCustom},
                   {ids.endFlag, 740, fptMappedByte, fptKindCustom, -1, 1, TangentFlagTexts()},
               });
    if (ids.thin)
        AddThinRows(this, kLoftThin);
    modKvfptFeature::BuildParams();
}

// The wrapper's names: loftOption is flag 731, bossOption flag 732, isClosed flag 741; the
// tangent values are the tangent lengths, the tangent flags the tangency flags.
void modKvfptLoft::LoadValues() {
    modKvfptFeature::LoadValues();
    const modKvLoft* loft = fptWrapperOf<modKvLoft>(this);
    if (!loft)
        return;
    // Conditions 1 to 4 carry a tangent value and flag; 0 or anything outside that range does not.
    const auto withTangent = [](int condition) { return condition >= 1 && condition <= 4; };
    fptLoadInt(this, ids.type, fptRecordClass(this));
    fptLoadFlag(this, ids.f731, loft->loftOption.value);
    if (loft->isBoss.value)
        fptLoadFlag(this, ids.f732, loft->bossOption.value);
    fptLoadFlag(this, ids.f741, loft->isClosed.value);
    fptLoadShort(this, ids.startCondition, loft->startTangencyType.value);
    fptLoadShort(this, ids.endCondition, loft->endTangencyType.value);
    // Derived from the condition row, which therefore has to be loaded before. Condition 2 turns
    // the switch on, condition 0 turns it off.
    fptLoadFlag(this, ids.startOn, withTangent(fptValueOf(this, ids.startCondition)));
    fptLoadFlag(this, ids.endOn, withTangent(fptValueOf(this, ids.endCondition)));
    fptLoadDouble(this, ids.startValue, loft->startTangentLength.value);
    fptLoadFlag(this, ids.startFlag, loft->startTangencyFlag.value);
    fptLoadDouble(this, ids.endValue, loft->endTangentLength.value);
    fptLoadFlag(this, ids.endFlag, loft->endTangencyFlag.value);
    if (ids.thin)
        LoadThinRows(this, kLoftThin, loft);
}

// The reverse of LoadValues, without the type row and without startOn and endOn, which are worked
// out afresh from the conditions at each load.
void modKvfptLoft::StoreFeatureValues() {
    modKvLoft* loft = fptWrapperOf<modKvLoft>(this);
    if (!loft)
        return;
    fptStoreFlag(this, ids.f731, loft->loftOption);
    if (loft->isBoss.value)
        fptStoreFlag(this, ids.f732, loft->bossOption);
    fptStoreFlag(this, ids.f741, loft->isClosed);
    fptStoreShort(this, ids.startCondition, loft->startTangencyType);
    fptStoreShort(this, ids.endCondition, loft->endTangencyType);
    fptStoreDouble(this, ids.startValue, loft->startTangentLength);
    fptStoreFlag(this, ids.startFlag, loft->startTangencyFlag);
    fptStoreDouble(this, ids.endValue, loft->endTangentLength);
    fptStoreFlag(this, ids.endFlag, loft->endTangencyFlag);
    if (ids.thin)
        StoreThinRows(this, kLoftThin, loft);
}

bool modKvfptLoft::InitCustomParam(modfptParam* param) {
    // Tests the kind and not the ids, so it covers the condition, value and flag rows of both ends
    // together.
    if (param && param->kind == fptKindCustom)
        param->state = fptStateSet;
    return true;
}

bool modKvfptLoft::InitLeadingParam(modfptParam* param) {
    if (param)
        param->state = fptStateSkip;
    return true;
}

bool modKvfptLoft::PaintCustomParam(modfptParam* param, modfptFeature* source, modfptFeature* targetCopy) {
    if (!source || !targetCopy)
        return false;
    if (!param)
        return true;
    if (param->id == ids.startCondition || param->id == ids.endCondition) {
        PaintCondition(param, source, targetCopy);
        return true;
    }
    // Tells which end of the loft the row belongs to, so that the rest of the method can serve
    // both. Rows that are neither a value nor a flag leave here untouched.
    const bool start = param->id == ids.startValue || param->id == ids.startFlag;
    if (!start && param->id != ids.endValue && param->id != ids.endFlag)
        return true;
    const modfptParam* theirs = source->FindParam(param->id);
    if (!theirs) {
        fptSkipInBoth(param, targetCopy);
        return true;
    }
    const int condition = start ? ids.startCondition : ids.endCondition;
    // The copy's condition as painted just before; its derived row as loaded from the target.
    const int mine = fptValueOf(targetCopy, condition);
    const int their = fptValueOf(source, condition);
    // The copy ends up with condition 0, which has no tangent: its value row is skipped and the
    // row being painted is disabled, whatever the source holds.
    if (mine == 0) {
        if (modfptParam* copied = targetCopy->FindParam(param->id))
            copied->state = fptStateSkip;
        param->enabled = 0;
        return true;
    }
    // The tangent passes when both ends now agree. With target 2 and source 1, PaintCondition has
    // copied the 1, so the values match and the tangent follows. With target 2 and source 3 the
    // condition stayed at 2, and the tangent stays too. With 2 on both sides it is copied although
    // the condition itself was not.
    if (mine != their)
        return true;
    fptCopyFrom(theirs, targetCopy, param->id);
    // The switch still reflects the condition the target had when it was loaded. If that was 0 and
    // the source brought 1, the value has been copied, but the row on this side is disabled.
    if (fptValueOf(targetCopy, start ? ids.startOn : ids.endOn) == 0)
        param->enabled = 0;
    return true;
}

// Same scheme as for sweeps: the type row triggers it, and the list names the rows bound to the
// class. startOn and endOn are left out, since they follow from the conditions.
bool modKvfptLoft::PaintLeadingParams(modfptParam* param, modfptFeature* source, modfptFeature* targetCopy) {
    if (!param || param->id != ids.type)
        return true;
    if (ids.thin)
        return fptPaintWithinClass(
            this, param, source, targetCopy,
            fptIds({ids.type, ids.f731, ids.f732, ids.f741, ids.startCondition, ids.startValue, ids.startFlag,
                    ids.endCondition, ids.endValue, ids.endFlag, kLoftThin.type, kLoftThin.thickness1,
                    kLoftThin.oneSide, kLoftThin.reversed, kLoftThin.twoSides, kLoftThin.thickness2}));
    return fptPaintWithinClass(
        this, param, source, targetCopy,
        fptIds({ids.type, ids.f731, ids.f732, ids.f741, ids.startCondition, ids.endCondition, ids.startValue,
                ids.startFlag, ids.endValue, ids.endFlag}));
}

void modKvfptLoft::GetEnumText(CString& text, int) {
    if (ids.thin) {
        // Declared ahead of the load and alive to the end of the block, so the text is fetched
        // while the loader exists. The plain loft's text comes through GetMessageText and needs
        // none.
        dnResLoader scope;
        text = dnLoadToolText(742);
    } else {
        text = GetMessageText(735);
    }
}
