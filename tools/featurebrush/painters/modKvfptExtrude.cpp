/*
 * Carries the settings of one extrusion between its record and a set of parameter rows, so that
 * they can be painted onto another extrusion of the same record class. The constructor picks and
 * creates the record, BuildParams uses its class to decide which rows exist, LoadValues fills the
 * rows from the record, and StoreFeatureValues writes rows back into it. The record class, the end
 * conditions, the thin type and the second-direction switch are read but not written back, so the
 * target keeps its own. The ids in the enum tie these steps together and must agree in all of
 * them.
 */
#include "tools/featurebrush/painters/modKvfptExtrude.h"

#include "featurewrappers/modKvExtrude.h"
#include "host/api/IFeature.h"
#include "host/api/features/ICoreFeatureData.h"
#include "platform/com/ComError.h"
#include "platform/com/ComPtr.h"
#include "tools/featurebrush/painters/fptAdapterSupport.h"

namespace {

// The ids are grouped by direction, not sorted by number. One id names the same row in AddParam,
// in the load and store calls and in the paint list.
enum : int {
    kExtrudeClass = 401,
    kExtrudeBlind1 = 403,
    kExtrudeDepth1 = 405,
    kExtrudeOption1 = 425,
    kExtrudeCutOption = 395,
    kExtrudeAngleOn1 = 407,
    kExtrudeAngle1 = 409,
    kExtrudeAngleOption1 = 393,
    kExtrudeOffset1 = 427,
    kExtrudeOffsetDepth1 = 391,
    kExtrudeFlagA1 = 430,
    kExtrudeFlagB1 = 433,
    kExtrudeSecond = 411,
    kExtrudeBlind2 = 413,
    kExtrudeDepth2 = 415,
    kExtrudeAngleOn2 = 417,
    kExtrudeAngle2 = 419,
    kExtrudeAngleOption2 = 394,
    kExtrudeOffset2 = 431,
    kExtrudeOffsetDepth2 = 392,
    kExtrudeFlagA2 = 432,
    kExtrudeFlagB2 = 434,
    kExtrudeThickness = 421,
    kExtrudeExtraOn = 423,
    kExtrudeExtraLength = 424,
    kExtrudeOption2 = 426,
};

// End conditions 0 and 5 keep their length in the same depth member, so each has its own switch
// and length row. Thin type 3 is the one whose total thickness is the sum of two members.
constexpr int kEndBlind = 0;
constexpr int kEndOffset = 5;
constexpr int kThinTwoWalls = 3;

// Asked by BuildParams and again by StoreFeatureValues, so the wall members of a solid are not
// written from a thickness row that was not added.
bool IsThinClass(int recordClass) {
    return recordClass == dnfdfExtrudeThin || recordClass == dnfdfBossThin || recordClass == dnfdfCutThin;
}

// A thin cut passes both this test and IsThinClass, so it gets the cut option as well as the
// thickness row.
bool IsCutClass(int recordClass) {
    return recordClass == dnfdfCutExtrude || recordClass == dnfdfCutThin;
}

// The wrapper's names (featurewrappers/README.md): option29 the cut option, option30 the
// condition flag, option31 the feature flag, option788 the first option, option857 the second,
// thinOption205/thinValue206 the extra flag and length, flag23* the angle options, angleOn* the
// angle switches, endFlag463* and endFlag789* the flags A and B of end condition 5.
bool OffersOption2(const modKvExtrude* extrude) {
    // A null wrapper gives false. BuildParams and StoreFeatureValues share this test, so the row
    // is added and written under the same condition.
    return extrude && extrude->option30.value && !extrude->option31.value;
}

/// The record class the definition asks for. The definition tells boss from cut and thin from
/// solid; the host's type name tells a plain extrusion from a boss.
std::unique_ptr<modFeature> CreateExtrusionRecord(IFeature* hostFeature, IModelDoc* document) {
    // Without a host feature, a definition or the extrude interface, the record falls back to a
    // solid boss instead of null.
    kv::ComPtr<IFeatureData> definition;
    kv::ComPtr<IExtrudeData> extrude;
    if (!hostFeature || FAILED(hostFeature->GetDefinition(definition.GetAddressOf())) || !definition ||
        FAILED(
            definition->QueryInterface(IID_IExtrudeData, reinterpret_cast<void**>(extrude.GetAddressOf()))))
        return std::make_unique<modBossExtrude>(hostFeature, document);
    // A null name becomes an empty string, which matches neither plain type, so the boss flag then
    // decides.
    _bstr_t type;
    hostFeature->GetTypeName(type.GetAddress());
    const CString typeName = !type ? CString() : CString(type.GetBSTR());
    const bool plain = typeName == L"Extrusion" || typeName == L"ExtruThin";
    // Starting at 1 makes the feature count as a boss if the getter leaves the flag untouched.
    // VARIANT_TRUE is -1, so the test is against 0, not for 1.
    VARIANT_BOOL flag = 1;
    extrude->get_IsBossFeature(&flag);
    const bool boss = flag != 0;
    // Reset first, or the boss answer would pass for the thin one if this getter wrote nothing; 0
    // then means solid.
    flag = 0;
    extrude->get_IsThin(&flag);
    const bool thin = flag != 0;
    // Plain is tested before boss, so a feature named Extrusion gets the plain class whatever its
    // boss flag says. ExtruThin with thin set gives modExtrudeThin; another name with boss off and
    // thin set gives modCutThin.
    if (plain)
        return fptMakeThinOrSolid<modFeature, modExtrudeThin, modExtrude>(thin, hostFeature, document);
    if (boss)
        return fptMakeThinOrSolid<modFeature, modBossThin, modBossExtrude>(thin, hostFeature, document);
    return fptMakeThinOrSolid<modFeature, modCutThin, modCutExtrude>(thin, hostFeature, document);
}

} // namespace

modKvfptExtrude::modKvfptExtrude(IFeature* hostFeature, IModelDoc* document) {
    // release() ends the unique_ptr's ownership and leaves the record to the raw member. It must
    // be in place before BuildParams, which chooses rows by record class.
    feature = CreateExtrusionRecord(hostFeature, document).release();
}

void modKvfptExtrude::BuildParams() {
    // Static because AddParam receives its address, which must not point to a local that dies with
    // this call.
    static const fptValueTexts option1Texts{{0, 514}, {1, 515}};
    const int recordClass = fptRecordClass(this);
    AddParam(0, kExtrudeClass, fptOwnerEnum, fptKindLeading)->enabled = 0;
    AddParam(0, kExtrudeBlind1, fptBool, fptKindPlain);
    // A row of kind fptKindSwitchOn names the id of the switch it hangs on, here the one for end
    // condition 0. The same pattern repeats for the angle and for end condition 5.
    AddParam(571, kExtrudeDepth1, fptLength, fptKindSwitchOn, kExtrudeBlind1);
    AddParam(748, kExtrudeOption1, fptMappedByte, fptKindSwitchOn, kExtrudeBlind1, &option1Texts);
    if (IsCutClass(recordClass))
        AddParam(815, kExtrudeCutOption, fptBool, fptKindPlain);
    AddParam(572, kExtrudeAngleOn1, fptBool, fptKindPlain);
    AddParam(573, kExtrudeAngle1, fptAngle, fptKindSwitchOn, kExtrudeAngleOn1);
    AddParam(787, kExtrudeAngleOption1, fptBool, fptKindSwitchOn, kExtrudeAngleOn1);
    AddParam(0, kExtrudeOffset1, fptBool, fptKindPlain);
    AddParam(785, kExtrudeOffsetDepth1, fptLength, fptKindSwitchOn, kExtrudeOffset1);
    AddParam(759, kExtrudeFlagA1, fptBool, fptKindSwitchOn, kExtrudeOffset1);
    AddParam(761, kExtrudeFlagB1, fptBool, fptKindSwitchOn, kExtrudeOffset1);
    AddParam(0, kExtrudeSecond, fptBool, fptKindPlain)->enabled = 0;
    AddParam(0, kExtrudeBlind2, fptBool, fptKindPlain);
    AddParam(574, kExtrudeDepth2, fptLength, fptKindSwitchOn, kExtrudeBlind2);
    AddParam(575, kExtrudeAngleOn2, fptBool, fptKindPlain);
    AddParam(576, kExtrudeAngle2, fptAngle, fptKindSwitchOn, kExtrudeAngleOn2);
    AddParam(788, kExtrudeAngleOption2, fptBool, fptKindSwitchOn, kExtrudeAngleOn2);
    AddParam(0, kExtrudeOffset2, fptBool, fptKindPlain);
    AddParam(786, kExtrudeOffsetDepth2, fptLength, fptKindSwitchOn, kExtrudeOffset2);
    AddParam(760, kExtrudeFlagA2, fptBool, fptKindSwitchOn, kExtrudeOffset2);
    AddParam(762, kExtrudeFlagB2, fptBool, fptKindSwitchOn, kExtrudeOffset2);
    if (IsThinClass(recordClass))
        AddParam(577, kExtrudeThickness, fptLength, fptKindPlain);
    if (recordClass == dnfdfExtrudeThin) {
        AddParam(578, kExtrudeExtraOn, fptBool, fptKindPlain);
        AddParam(579, kExtrudeExtraLength, fptLength, fptKindSwitchOn, kExtrudeExtraOn);
    }
    if (OffersOption2(fptWrapperOf<modKvExtrude>(this)))
        AddParam(706, kExtrudeOption2, fptBool, fptKindPlain);
    modKvfptFeature::BuildParams();
}

void modKvfptExtrude::LoadValues() {
    modKvfptFeature::LoadValues();
    const modKvExtrude* e = fptWrapperOf<modKvExtrude>(this);
    if (!e)
        return;
    const int recordClass = fptRecordClass(this);
    // Rows that BuildParams adds just for some classes are loaded here for all of them, so this
    // relies on the load helpers accepting an id that has no row.
    fptLoadInt(this, kExtrudeClass, recordClass);
    fptLoadFlag(this, kExtrudeBlind1, e->endConditionFirst.value == kEndBlind);
    fptLoadDouble(this, kExtrudeDepth1, e->depthFirst.value);
    fptLoadFlag(this, kExtrudeOption1, e->option788.value);
    fptLoadFlag(this, kExtrudeCutOption, e->option29.value);
    fptLoadFlag(this, kExtrudeAngleOn1, e->angleOnFirst.value);
    fptLoadDouble(this, kExtrudeAngle1, e->angleFirst.value);
    fptLoadFlag(this, kExtrudeAngleOption1, e->flag23First.value);
    // depthFirst fills both length rows and the switches tell which one applies. With end
    // condition 5 and depth 0.02, both rows hold 0.02, kExtrudeBlind1 is off and kExtrudeOffset1
    // is on.
    fptLoadFlag(this, kExtrudeOffset1, e->endConditionFirst.value == kEndOffset);
    fptLoadDouble(this, kExtrudeOffsetDepth1, e->depthFirst.value);
    fptLoadFlag(this, kExtrudeFlagA1, e->endFlag463First.value);
    fptLoadFlag(this, kExtrudeFlagB1, e->endFlag789First.value);
    fptLoadFlag(this, kExtrudeSecond, e->secondDirection.value);
    // End condition 0 alone does not show that a second direction exists, so a one-sided extrusion
    // whose second member reads 0 must not turn this switch on.
    fptLoadFlag(this, kExtrudeBlind2, e->secondDirection.value && e->endConditionSecond.value == kEndBlind);
    fptLoadDouble(this, kExtrudeDepth2, e->depthSecond.value);
    fptLoadFlag(this, kExtrudeAngleOn2, e->angleOnSecond.value);
    fptLoadDouble(this, kExtrudeAngle2, e->angleSecond.value);
    fptLoadFlag(this, kExtrudeAngleOption2, e->flag23Second.value);
    fptLoadFlag(this, kExtrudeOffset2, e->endConditionSecond.value == kEndOffset);
    fptLoadDouble(this, kExtrudeOffsetDepth2, e->depthSecond.value);
    fptLoadFlag(this, kExtrudeFlagA2, e->endFlag463Second.value);
    fptLoadFlag(this, kExtrudeFlagB2, e->endFlag789Second.value);
    // The second wall counts only for thin type 3. Walls of 2 and 3 load as 5 under type 3, but as
    // 2 under another type.
    const double second = e->thinType.value == kThinTwoWalls ? e->thinValueSecond.value : 0.0;
    fptLoadDouble(this, kExtrudeThickness, e->thinValueFirst.value + second);
    fptLoadFlag(this, kExtrudeExtraOn, e->thinOption205.value);
    fptLoadDouble(this, kExtrudeExtraLength, e->thinValue206.value);
    fptLoadFlag(this, kExtrudeOption2, e->option857.value);
}

void modKvfptExtrude::StoreFeatureValues() {
    modKvExtrude* e = fptWrapperOf<modKvExtrude>(this);
    if (!e)
        return;
    const int recordClass = fptRecordClass(this);
    // One member holds the depth of end conditions 0 and 5: the target's own end condition picks
    // which of the two parameters reaches it.
    fptStoreDouble(this, kExtrudeDepth1, e->depthFirst);
    // This has to follow the plain depth store: both write depthFirst, and with the offset switch
    // on the later value must win. The second direction follows the same order.
    if (fptIsOn(this, kExtrudeOffset1))
        fptStoreDouble(this, kExtrudeOffsetDepth1, e->depthFirst);
    if (IsCutClass(recordClass))
        fptStoreFlag(this, kExtrudeCutOption, e->option29);
    fptStoreFlag(this, kExtrudeFlagA1, e->endFlag463First);
    fptStoreFlag(this, kExtrudeFlagB1, e->endFlag789First);
    fptStoreFlag(this, kExtrudeOption1, e->option788);
    fptStoreFlag(this, kExtrudeAngleOn1, e->angleOnFirst);
    fptStoreDouble(this, kExtrudeAngle1, e->angleFirst);
    fptStoreFlag(this, kExtrudeAngleOption1, e->flag23First);
    fptStoreDouble(this, kExtrudeDepth2, e->depthSecond);
    fptStoreFlag(this, kExtrudeAngleOn2, e->angleOnSecond);
    fptStoreDouble(this, kExtrudeAngle2, e->angleSecond);
    fptStoreFlag(this, kExtrudeAngleOption2, e->flag23Second);
    if (fptIsOn(this, kExtrudeOffset2))
        fptStoreDouble(this, kExtrudeOffsetDepth2, e->depthSecond);
    fptStoreFlag(this, kExtrudeFlagA2, e->endFlag463Second);
    fptStoreFlag(this, kExtrudeFlagB2, e->endFlag789Second);
    if (IsThinClass(recordClass)) {
        // The row holds one total, so it goes to the split helper together with the record's own
        // thin type and both wall members, the reverse of the sum in LoadValues. A row without a
        // double counts as 0.
        const modfptParam* total = FindParam(kExtrudeThickness);
        const double* value = total ? total->GetDouble() : nullptr;
        fptSplitThickness(value ? *value : 0.0, e->thinType.value == kThinTwoWalls, e->thinValueFirst,
                          e->thinValueSecond);
    }
    if (recordClass == dnfdfExtrudeThin) {
        fptStoreFlag(this, kExtrudeExtraOn, e->thinOption205);
        fptStoreDouble(this, kExtrudeExtraLength, e->thinValue206);
    }
    if (OffersOption2(e))
        fptStoreFlag(this, kExtrudeOption2, e->option857);
}

bool modKvfptExtrude::InitLeadingParam(modfptParam* param) {
    if (param)
        param->state = fptStateSkip;
    return true;
}

// The list names each id of the enum, including rows that a given class does not add. A new row
// needs its id here too, or it stays outside the same-class rule.
bool modKvfptExtrude::PaintLeadingParams(modfptParam* param, modfptFeature* source,
                                         modfptFeature* targetCopy) {
    return fptPaintWithinClass(
        this, param, source, targetCopy,
        fptIds({kExtrudeClass,        kExtrudeBlind1,       kExtrudeDepth1,       kExtrudeOption1,
                kExtrudeAngleOn1,     kExtrudeAngle1,       kExtrudeSecond,       kExtrudeBlind2,
                kExtrudeDepth2,       kExtrudeAngleOn2,     kExtrudeAngle2,       kExtrudeThickness,
                kExtrudeExtraOn,      kExtrudeExtraLength,  kExtrudeOption2,      kExtrudeOffset1,
                kExtrudeFlagA1,       kExtrudeOffset2,      kExtrudeFlagA2,       kExtrudeFlagB1,
                kExtrudeFlagB2,       kExtrudeOffsetDepth1, kExtrudeOffsetDepth2, kExtrudeAngleOption1,
                kExtrudeAngleOption2, kExtrudeCutOption}));
}
