/*
 * Builds the rows of a hole-wizard hole from the comma-separated dimension list of its hole type,
 * and fills them from the wrapper's value array. Each dimension name has a fixed id from its place
 * in one table, so holes of different types can be compared row by row. Painting remembers the
 * source's host feature on the target copy, and CommitDefinition later passes that feature to the
 * host, which transfers the definition. BuildParams and LoadValues branch on the same hole kind
 * and have to stay in step.
 */
#include "tools/featurebrush/painters/modKvfptWzdHole.h"

#include "featurewrappers/modKvWzdHole.h"
#include "featurewrappers/modWzdHoleTables.h"
#include "framework/app/dnResLoader.h"
#include "host/api/IFeature.h"
#include "host/api/IModelDoc.h"
#include "platform/com/ComError.h"
#include "platform/com/ComPtr.h"
#include "tools/featurebrush/painters/fptAdapterSupport.h"

#include <cwctype>

namespace {

// Row ids of the hole painter. The dimension rows are numbered from 210 by table position, and
// their caption messages run alongside from 153.
enum : int {
    kHoleTypeId = 200,
    kHoleText1Id = 206,
    kHoleText2Id = 207,
    kHoleText3Id = 208,
    kHoleBlindId = 202,
    kHoleDepthId = 205,
    kHoleChoice1Id = 211,
    kHoleChoice2Id = 212,
    kFirstDimensionId = 210,
    kFirstDimensionMessage = 153,
};

/// Every dimension name of the hole types, in the order that gives their parameter ids.
const wchar_t* const kDimensionNames[] = {
    L"Diameter",
    L"Depth",
    L"Minor Diameter",
    L"Major Diameter",
    L"C-Bore Diameter",
    L"C-Bore Depth",
    L"C-Sink Angle",
    L"C-Sink Diameter",
    L"C-Drill Diameter",
    L"C-Drill Depth",
    L"C-Drill Angle",
    L"Drill Angle",
    L"Hole Dia.",
    L"Hole Depth",
    L"C'Bore Dia.",
    L"C'Bore Depth",
    L"Mid C'Sink Dia.",
    L"Mid C'Sink Angle",
    L"Near C'Sink Dia.",
    L"Near C'Sink Angle",
    L"Thru Hole Dia.",
    L"Thru Hole Depth",
    L"Far C'Sink Dia.",
    L"Far C'Sink Angle",
    L"C'Sink Dia.",
    L"C'Sink Angle",
    L"Head Clearance",
    L"Tap Drill Dia.",
    L"Tap Drill Depth",
    L"Thread Dia.",
    L"Thread Depth",
    L"Thru Tap Drill Dia.",
    L"Thru Tap Drill Depth",
    L"Thread Angle",
};
// The 34 names take the ids 210 to 243. Inserting a name in the middle would shift the id and
// caption of all names behind it, so a new one belongs at the end.
constexpr int kDimensionCount = static_cast<int>(std::size(kDimensionNames));

const dnParamLabelMap* Choice1Texts() {
    static const fptValueTexts texts{{0, 795}, {1, 796}};
    return &texts;
}

const dnParamLabelMap* Choice2Texts() {
    static const fptValueTexts texts{{0, 527}, {1, 797}, {2, 798}};
    return &texts;
}

/// The dimension names of a hole type's list, without the leading type number.
DNFpArray<CString> DimensionNames(int holeType) {
    // Walks from comma to comma. From "5,A,,B," it takes A and B: the number before the first
    // comma is passed over, and so is the empty entry. Text after the last comma is dropped, so a
    // list has to end with a comma for its last name to count.
    DNFpArray<CString> names;
    const CString list = GetWzdHoleParamNames(holeType);
    int start = list.Find(L',');
    while (start >= 0) {
        const int end = list.Find(L',', start + 1);
        if (end < 0)
            break;
        if (end > start + 1)
            names.Add(list.Mid(start + 1, end - start - 1));
        // The comma that closes one name also opens the next.
        start = end;
    }
    return names;
}

// Names the hole tables treat as equivalent to "Depth" share the one row 205 instead of an id by
// position.
bool IsDepthName(const CString& name) {
    return AreWzdHoleParamsEquivalent(name, L"Depth");
}

// Decides the unit of a dimension row: a name containing "angle" in any case, such as "C'Sink
// Angle", becomes an angle, any other a length. The lowering is done on a copy, as the name is
// still needed for the lookup.
bool IsAngleName(const CString& name) {
    CString lower = name;
    lower.MakeLower();
    return lower.Find(L"angle") >= 0;
}

// Has to choose ids exactly as BuildParams does, or LoadValues would fill a different row from the
// one that was built.
int ParamIdOf(const CString& name) {
    return IsDepthName(name) ? kHoleDepthId : WzdHoleDimensionParamId(name);
}

/// The ids that follow the hole type: texts, options and every dimension of the table.
DNFpArray<int> TypeDependentIds() {
    DNFpArray<int> ids =
        fptIds({kHoleTypeId, kHoleText1Id, kHoleText2Id, kHoleText3Id, kHoleChoice1Id, kHoleChoice2Id});
    // Takes the whole table and not just the current type's names, because source and target may
    // be of types with different dimensions.
    for (int p = 0; p < kDimensionCount; ++p)
        ids.Add(kFirstDimensionId + p);
    return ids;
}

// Gives -1 both for a missing row and for a row without a value, so two such rows compare as the
// same type.
int TypeOf(const modfptParam* param) {
    return param && param->HasValue() ? param->GetIntegral() : -1;
}

bool IsWizardHole(IFeature* feature) {
    _bstr_t type;
    if (!feature || FAILED(feature->GetTypeName(type.GetAddress())))
        return false;
    return CString(type.GetBSTR()) == L"HoleWzd";
}

} // namespace

int WzdHoleDimensionParamId(const CString& name) {
    // The spelling must match exactly, including case and punctuation: "C-Bore Depth" and "C'Bore
    // Depth" are separate entries with separate ids.
    for (int p = 0; p < kDimensionCount; ++p)
        if (name == kDimensionNames[p])
            return kFirstDimensionId + p;
    return -1;
}

modKvfptWzdHole::modKvfptWzdHole(IFeature* hostFeature, IModelDoc* document) {
    feature = new modWzdHole(hostFeature, document);
}

void modKvfptWzdHole::BuildParams() {
    const modKvWzdHole* hole = fptWrapperOf<modKvWzdHole>(this);
    // Without a wrapper or a valid hole type there is no dimension list to build from. The return
    // also comes before the base class call, so nothing is added at all.
    if (!hole || hole->holeType.value < 0)
        return;
    const int holeType = hole->holeType.value;
    const int kind = GetWzdHoleKind(hole);
    AddParam(557, kHoleTypeId, fptOwnerEnum, fptKindLeading);
    if (kind != 0) {
        AddParam(653, kHoleText1Id, fptString, fptKindPlain);
        AddParam(654, kHoleText2Id, fptString, fptKindPlain);
        AddParam(652, kHoleText3Id, fptString, fptKindPlain);
    }
    // Controls the depth row below, which is bound to it; LoadValues sets it when the end
    // condition is 0.
    AddParam(0, kHoleBlindId, fptBool, fptKindPlain);
    const DNFpArray<CString> names = DimensionNames(holeType);
    for (int i = 0; i < names.GetSize(); ++i) {
        const CString& name = *names.ElementAt(i);
        modfptParam* row = nullptr;
        if (IsDepthName(name)) {
            row = AddParam(559, kHoleDepthId, fptLength, fptKindSwitchOn, kHoleBlindId);
        } else {
            const int id = WzdHoleDimensionParamId(name);
            // A name outside the table has neither an id nor a caption, so it gets no row.
            if (id < 0)
                continue;
            // Id and caption share the offset: "C-Bore Diameter" is at position 4, which gives id
            // 214 and message 153 + 214 - 210 = 157.
            row = new modfptParam(this, GetMessageText(kFirstDimensionMessage + id - kFirstDimensionId), id,
                                  IsAngleName(name) ? fptAngle : fptLength, fptKindPlain);
            params.Add(row);
        }
        // The thread diameter is shown but disabled for all types; the thread depth is disabled
        // for types 48 to 55 and stays enabled for 47, say.
        if (name == L"Thread Dia." || (name == L"Thread Depth" && holeType >= 48 && holeType <= 55))
            row->enabled = 0;
    }
    // The option rows depend on the hole kind: 2 has the first, 4 and 5 the second, others
    // neither. LoadValues repeats these tests.
    if (kind == 2)
        AddParam(764, kHoleChoice1Id, fptMappedLong, fptKindPlain, -1, Choice1Texts());
    if (kind == 4 || kind == 5)
        AddParam(763, kHoleChoice2Id, fptMappedLong, fptKindPlain, -1, Choice2Texts());
    modKvfptFeature::BuildParams();
}

void modKvfptWzdHole::LoadValues() {
    modKvfptFeature::LoadValues();
    const modKvWzdHole* hole = fptWrapperOf<modKvWzdHole>(this);
    if (!hole || hole->holeType.value < 0)
        return;
    const int holeType = hole->holeType.value;
    const int kind = GetWzdHoleKind(hole);
    fptLoadInt(this, kHoleTypeId, holeType);
    if (kind != 0) {
        fptLoadText(this, kHoleText1Id, hole->text1.value);
        fptLoadText(this, kHoleText2Id, hole->text2.value);
        fptLoadText(this, kHoleText3Id, hole->text3.value);
    }
    if (kind == 2)
        fptLoadInt(this, kHoleChoice1Id, hole->kind2Option.value);
    if (kind == 4 || kind == 5)
        fptLoadInt(this, kHoleChoice2Id, hole->threadOption.value);
    fptLoadFlag(this, kHoleBlindId, hole->endCondition.value == 0);
    const DNFpArray<CString> names = DimensionNames(holeType);
    for (int i = 0; i < names.GetSize(); ++i) {
        const CString& name = *names.ElementAt(i);
        // The value's place in the wrapper's array depends on the hole type as well as the name.
        // The range check passes over names without a place and arrays shorter than the list.
        const int index = GetWzdHoleParamIndex(holeType, name);
        if (index >= 0 && index < hole->holeValues.GetSize())
            fptLoadDouble(this, ParamIdOf(name), (*hole->holeValues.ElementAt(index))->value);
    }
}

// Unlike sweeps and lofts, whose type row starts skipped, a hole's type is itself something to
// paint.
bool modKvfptWzdHole::InitLeadingParam(modfptParam* param) {
    if (param)
        param->state = fptStateSet;
    return true;
}

bool modKvfptWzdHole::PaintLeadingParams(modfptParam* param, modfptFeature* source,
                                         modfptFeature* targetCopy) {
    if (!param || param->id != kHoleTypeId)
        return true;
    auto* copy = dynamic_cast<modKvfptWzdHole*>(targetCopy);
    if (source && copy) {
        // Cleared before the test, so a copy painted earlier from another hole does not keep that
        // one when the new source is no hole-wizard hole.
        copy->sourceHole = nullptr;
        auto* bound = dynamic_cast<modKvfptFeature*>(source);
        IFeature* host = bound ? bound->GetHostFeature() : nullptr;
        if (IsWizardHole(host))
            copy->sourceHole = host;
    }
    // Three outcomes: a source without a type row has the type-dependent rows skipped; a different
    // type, if id 200 is paintable, brings the source's rows along; with equal types nothing more
    // happens here.
    const modfptParam* sourceType = source ? source->FindParam(kHoleTypeId) : nullptr;
    if (!sourceType)
        fptSkipTypeParams(this, param, targetCopy, TypeDependentIds());
    else if (IsParamPaintable(kHoleTypeId) && TypeOf(sourceType) != TypeOf(param))
        fptTakeSourceType(this, param, source, targetCopy, TypeDependentIds());
    return true;
}

void modKvfptWzdHole::GetEnumText(CString& text, int value) {
    // Emptied first, so a value outside 0 to 55 yields an empty text. Values 1 to 9 have a message
    // each, 3 giving 657, while later ones share by group. Mind 24, which lies between 23 and 25
    // but belongs to the group of 29 and 30.
    text.Empty();
    UINT id = 0;
    if (value == 0)
        id = 651;
    else if (value >= 1 && value <= 9)
        id = 654 + value;
    else if (value >= 10 && value <= 21)
        id = 664;
    else if (value == 22 || value == 23 || (value >= 25 && value <= 28))
        id = 666;
    else if (value == 24 || value == 29 || value == 30 || (value >= 43 && value <= 45))
        id = 665;
    else if ((value >= 31 && value <= 36) || (value >= 46 && value <= 55))
        id = 667;
    else if (value >= 37 && value <= 42)
        id = 668;
    if (id != 0) {
        dnResLoader scope;
        text = dnLoadToolText(id);
    }
}

bool modKvfptWzdHole::CommitDefinition() {
    // The rows go into the wrapper before anything is applied from it.
    StoreFeatureValues();
    modKvFeature* wrapper = feature ? feature->GetParams() : nullptr;
    if (!wrapper)
        return false;
    // Colour and light are applied before the transfer is tried, so they may have taken effect
    // even when this method returns false.
    wrapper->ApplyColour();
    wrapper->ApplyLight();
    // The target's own document carries the definition over: the target lives there, whichever
    // document is active.
    kv::ComPtr<IModelDoc2> document;
    IFeature* target = GetHostFeature();
    // sourceHole is a borrowed pointer set by PaintLeadingParams, so the source feature has to
    // stay alive until this call. A target that was not painted from a hole-wizard hole ends here
    // with false.
    if (!sourceHole || !target || !feature->document ||
        FAILED(feature->document->QueryInterface(IID_IModelDoc2,
                                                 reinterpret_cast<void**>(document.GetAddressOf()))))
        return false;
    // Success takes both a good HRESULT and a result of exactly 1. The -1 beforehand keeps a call
    // that leaves the result unwritten from passing as built.
    LONG result = -1;
    return SUCCEEDED(document->TransferHoleDefinition(sourceHole, target, 0, &result)) && result == 1;
}
