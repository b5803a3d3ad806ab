/*
 * Wraps a host hole wizard feature whose dimensions depend on its hole type. The values sit in a
 * fixed number of owned slots, and the type decides which named dimension lies in which slot, so
 * the type must be set before a value is looked up by name. Reading and writing walk the names of
 * the current type. CompareParams gives rows and a score with rules for depths, Score and
 * CompareExtra rate a candidate without rows, and CompareReferences compares the placement
 * sketches.
 */
#include "featurewrappers/modKvWzdHole.h"

#include <vector>

#include "featurewrappers/modEntityCompare.h"
#include "featurewrappers/modHostArrays.h"
#include "featurewrappers/modParamLabelMaps.h"
#include "featurewrappers/modWzdHoleTables.h"
#include "host/api/IFeature.h"
#include "host/api/IModelDoc.h"
#include "host/api/ISketch.h"
#include "host/api/features/ICoreFeatureData.h"
#include "platform/com/ComError.h"

namespace {

modKvWzdHole* WzdHoleOf(modFeature* record) {
    return record ? dynamic_cast<modKvWzdHole*>(record->parameters) : nullptr;
}

// Groups the type numbers: 10 to 55 fall into kinds 1 to 5, everything else is kind 0. Type 26
// gives 3 and type 44 gives 2. The kind decides which texts and options are read and compared.
int KindOf(int type) {
    if (type >= 10 && type <= 21)
        return 1;
    if (type == 24 || type == 29 || type == 30 || (type >= 43 && type <= 45))
        return 2;
    if (type == 22 || type == 23 || (type >= 25 && type <= 28))
        return 3;
    if ((type >= 31 && type <= 36) || (type >= 46 && type <= 55))
        return 4;
    if (type >= 37 && type <= 42)
        return 5;
    return 0;
}

/// The parameter names of a hole type, without the leading type number.
std::vector<CString> NamesOf(int type) {
    std::vector<CString> names;
    const CString list = GetWzdHoleParamNames(type);
    CString token;
    // The loop runs one step past the end and treats that step as a comma, so the last name is
    // stored without a separate step after the loop. Empty entries are dropped.
    for (int i = 0; i <= list.GetLength(); ++i) {
        const wchar_t ch = i < list.GetLength() ? list[i] : L',';
        if (ch != L',') {
            token += ch;
            continue;
        }
        if (!token.IsEmpty())
            names.push_back(token);
        token.Empty();
    }
    // The first entry is the type number. The test is needed because erasing from an empty vector
    // is undefined.
    if (!names.empty())
        names.erase(names.begin());
    return names;
}

// `part` must be given in lower case, since only `text` is converted.
bool ContainsNoCase(const CString& text, const wchar_t* part) {
    CString lower = text;
    lower.MakeLower();
    return lower.Find(part) >= 0;
}

// The entries are character arrays owned by the list, hence delete[] before the list is emptied.
void FreeTexts(dnTextArray& texts) {
    for (int i = 0; i < texts.GetSize(); ++i)
        delete[] * texts.ElementAt(i);
    texts.RemoveAll();
}

// Falls back to `current` when the getter fails or gives no string, so a text already read is not
// lost.
CString ReadText(HRESULT (IWizardHoleData::*getter)(BSTR*), IWizardHoleData* data, const CString& current) {
    BSTR text = nullptr;
    if (FAILED((data->*getter)(&text)) || !text)
        return current;
    return TakeBstr(text);
}

} // namespace

modWzdHole::modWzdHole(IFeature* feature, IModelDoc* document) : modFeatureOf(feature, document) {
    SetParams(new modKvWzdHole(this));
}

int GetWzdHoleKind(const modKvWzdHole* hole) {
    return hole ? KindOf(hole->holeType.value) : 0;
}

// -1.0 stands for "no diameter": a null hole, a type without a diameter name, or a name without a
// slot.
double GetWzdHoleDiameter(const modKvWzdHole* hole) {
    if (!hole)
        return -1.0;
    const CString name = GetWzdHoleDiameterName(hole->holeType.value);
    const modParam<double>* value = name.IsEmpty() ? nullptr : hole->ValueOf(name);
    return value ? value->value : -1.0;
}

modKvWzdHole::modKvWzdHole(modFeature* record) : modKvFeature(record) {
    // The slots must exist before ReadParams runs, because ValueOf finds nothing in an empty list
    // and every dimension would be skipped.
    for (int i = 0; i < kWzdHoleValueCount; ++i)
        holeValues.Add(new modParam<double>(0.0));
    definition.Attach(static_cast<IWizardHoleData*>(QueryDefinition(record, IID_IWizardHoleData)));
    if (definition)
        ReadParams();
}

modKvWzdHole::~modKvWzdHole() {
    for (int i = 0; i < holeValues.GetSize(); ++i)
        delete *holeValues.ElementAt(i);
    holeValues.RemoveAll();
}

// The slot index depends on the current hole type, so the same name can lead to another slot after
// the type changes. Null means the type has no such name or the index is outside the slots;
// callers skip those.
modParam<double>* modKvWzdHole::ValueOf(const CString& name) const {
    const int index = GetWzdHoleParamIndex(holeType.value, name);
    if (index < 0 || index >= holeValues.GetSize())
        return nullptr;
    return *holeValues.ElementAt(index);
}

bool modKvWzdHole::ReadParams() {
    if (!definition)
        return false;
    // The type comes first: the kind, the names and the slots used below all follow from it. It
    // stays -1, and so kind 0, if the getter writes nothing.
    LONG type = -1;
    definition->get_HoleType(&type);
    holeType.value = type;
    const int kind = KindOf(type);
    // Kind 0 types leave the three texts as they were.
    if (kind != 0) {
        text1.value = ReadText(&IWizardHoleData::get_Standard, definition, text1.value);
        text2.value = ReadText(&IWizardHoleData::get_FastenerType, definition, text2.value);
        text3.value = ReadText(&IWizardHoleData::get_Size, definition, text3.value);
    }
    LONG end = -1;
    definition->get_EndCondition(&end);
    endCondition.value = end;
    // The second interface is optional. If the host does not offer it, the pointer stays null and
    // both options keep their values.
    kv::ComPtr<IWizardHoleData2> second;
    definition->QueryInterface(IID_IWizardHoleData2, reinterpret_cast<void**>(second.GetAddressOf()));
    if (second && kind == 2) {
        LONG option = 0;
        second->get_Kind2Option(&option);
        kind2Option.value = option;
    } else if (second && (kind == 4 || kind == 5)) {
        LONG option = 0;
        second->get_ThreadOption(&option);
        threadOption.value = option;
    }
    for (const CString& name : NamesOf(type)) {
        modParam<double>* slot = ValueOf(name);
        if (!slot)
            continue;
        // A dimension the host does not fill in is stored as 0.0. Slots that the current type does
        // not name are not touched.
        double value = 0.0;
        LONG status = 0;
        definition->GetDimension(_bstr_t(name.GetString()), &value, &status);
        slot->value = value;
    }
    return true;
}

bool modKvWzdHole::WriteParams() {
    if (!definition)
        return false;
    // A value the definition refuses (a zero diameter) fails the write instead of applying the
    // definition without it.
    bool accepted = true;
    // The setter has already run when `put` is entered, so one refusal does not stop the later
    // values from being sent; it only makes `accepted` false for good.
    auto put = [&](HRESULT hr) { accepted = accepted && SUCCEEDED(hr); };
    put(definition->put_HoleType(holeType.value));
    // Types 0 to 9 are of kind 0, for which ReadParams does not fetch the texts, so they are not
    // sent either.
    if (holeType.value < 0 || holeType.value > 9) {
        put(definition->put_Standard(_bstr_t(text1.value.GetString())));
        put(definition->put_FastenerType(_bstr_t(text2.value.GetString())));
        put(definition->put_Size(_bstr_t(text3.value.GetString())));
    }
    put(definition->put_EndCondition(endCondition.value));
    for (const CString& name : NamesOf(holeType.value)) {
        modParam<double>* slot = ValueOf(name);
        if (!slot)
            continue;
        put(definition->SetDimension(_bstr_t(name.GetString()), slot->value));
    }
    return ApplyDefinition(definition, accepted);
}

void modKvWzdHole::CopyParams(modFeature* source) {
    modKvWzdHole* s = WzdHoleOf(source);
    if (!s)
        return;
    // Values are copied by slot position, not by name. They keep their meaning because the hole
    // type is copied as well, below and without a skip test. A skipped source value leaves the
    // slot here unchanged.
    for (int i = 0; i < kWzdHoleValueCount && i < s->holeValues.GetSize() && i < holeValues.GetSize(); ++i) {
        const modParam<double>* from = *s->holeValues.ElementAt(i);
        if (from->mode != kModeSkip)
            **holeValues.ElementAt(i) = *from;
    }
    holeType = s->holeType;
    endCondition = s->endCondition;
    faceReference = s->faceReference;
    vertexReference = s->vertexReference;
}

double modKvWzdHole::CompareType(modFeature* other, dnCompareList* list) {
    modKvWzdHole* o = WzdHoleOf(other);
    if (!o)
        return 0.0;
    double c = 0;
    double e = 0;
    CompareParam(kMsgWzdHoleType, holeType, o->holeType, list, &c, &e);
    // -1.0 tells "nothing was compared" apart from 0.0, which means a different type or a record
    // that is no wizard hole.
    return c > 0 ? e / c : -1.0;
}

double modKvWzdHole::CompareSubType(modFeature* other) {
    modKvWzdHole* o = WzdHoleOf(other);
    if (!o)
        return 0.0;
    return static_cast<double>(MatchParam(holeType, o->holeType));
}

// Compares only the dimensions that both hole types have. CompareParams asks for the rules; Score
// and CompareExtra compare every shared name.
void modKvWzdHole::CompareCommonValues(modKvWzdHole* other, bool applyRules, dnCompareList* list,
                                       double* compared, double* equal) {
    dnTextArray common;
    GetCommonWzdHoleParams(holeType.value, other->holeType.value, common);
    // One hole in the range 48 to 55 is enough to leave the thread depth out.
    const bool threadTypes = (holeType.value >= 48 && holeType.value <= 55) ||
                             (other->holeType.value >= 48 && other->holeType.value <= 55);
    for (int i = 0; i < common.GetSize(); ++i) {
        const CString name(*common.ElementAt(i));
        if (applyRules) {
            // A depth counts only when both end conditions are 0. With conditions 0 and 1, "Depth"
            // and its equivalents are skipped although both types have them.
            const bool bothBlind = endCondition.value == 0 && other->endCondition.value == 0;
            if (!bothBlind && (name == L"Depth" || AreWzdHoleParamsEquivalent(name, L"Depth")))
                continue;
            if (name == L"Thread Depth" && threadTypes)
                continue;
        }
        // Each hole looks the name up with its own type, because the slot may differ between the
        // two.
        modParam<double>* mine = ValueOf(name);
        modParam<double>* theirs = other->ValueOf(name);
        if (!mine || !theirs)
            continue;
        const int kind = ContainsNoCase(name, L"angle") ? kRowKindAngle : kRowKindLength;
        CompareParam(list ? GetMessageText(GetWzdHoleParamTextId(name)) : CString(), *mine, *theirs, list,
                     compared, equal, CString(), &kind);
    }
    // GetCommonWzdHoleParams fills the list with arrays that this method has to free.
    FreeTexts(common);
}

// Null lists throughout: type and end condition count in the totals but add no rows.
void modKvWzdHole::CompareTypeAndEnd(modKvWzdHole* other, double* compared, double* equal) {
    CompareEnumParam(CString(), holeType, other->holeType, nullptr, compared, equal, nullptr, CString());
    CompareParam(CString(), endCondition, other->endCondition, nullptr, compared, equal, CString(), nullptr);
}

double modKvWzdHole::CompareParams(modFeature* other, dnCompareList* list) {
    modKvWzdHole* o = WzdHoleOf(other);
    if (!o)
        return 0.0;
    double c = 0;
    double e = 0;
    const int unshared = CountUnsharedWzdHoleParams(holeType.value, o->holeType.value);
    CompareEnumParam(kMsgWzdHoleType, holeType, o->holeType, list, &c, &e, GetParamLabelMap(kMapWzdHoleType));
    // The end condition is scored into its own variable so that a mismatch can be seen afterwards.
    // The general comparison gets no list, since the row is built below from readable texts
    // instead of numbers.
    double endEqual = 0;
    CompareParam(CString(), endCondition, o->endCondition, nullptr, &c, &endEqual, CString(), nullptr);
    e += endEqual;
    if (list && endEqual < 1 && endCondition.value != o->endCondition.value) {
        auto* row = new dnTplCompareStringInfo(EndConditionText(endCondition.value),
                                               EndConditionText(o->endCondition.value));
        row->name = GetMessageText(kMsgWzdEndCondition);
        list->Add(row);
    }
    const int kindA = KindOf(holeType.value);
    const int kindB = KindOf(o->holeType.value);
    // A hole of kind 0 on either side has no texts read from the host, so the texts count only
    // when both have a kind.
    if (kindA != 0 && kindB != 0) {
        CompareParam(kMsgWzdText1, text1, o->text1, list, &c, &e, 0);
        CompareParam(kMsgWzdText2, text2, o->text2, list, &c, &e, 0);
        CompareParam(kMsgWzdText3, text3, o->text3, list, &c, &e, 0);
    }
    CompareCommonValues(o, true, list, &c, &e);
    // Kinds 4 and 5 share the thread option and are compared with each other; the kind 2 option
    // needs kind 2 on both sides.
    if (kindA == 2 && kindB == 2)
        CompareEnumParam(kMsgWzdKind2Option, kind2Option, o->kind2Option, list, &c, &e,
                         GetParamLabelMap(kMapWzdHoleEndA), -1);
    else if ((kindA == 4 || kindA == 5) && (kindB == 4 || kindB == 5))
        CompareEnumParam(kMsgWzdThreadOption, threadOption, o->threadOption, list, &c, &e,
                         GetParamLabelMap(kMapWzdHoleEndB), -1);
    // Dimensions that only one type has count as compared and unequal. With 6 of 6 equal and 2
    // unshared the score is 6 / 8 = 0.75.
    const double total = c + (unshared > 0 ? unshared : 0);
    return total > 0 ? e / total : 1.0;
}

double modKvWzdHole::Score(modFeature* other) {
    modKvWzdHole* o = WzdHoleOf(other);
    if (!o)
        return 0.0;
    const bool threadOther = o->holeType.value == 1 || o->holeType.value == 6;
    const bool threadThis = holeType.value == 1 || holeType.value == 6;
    // When the other hole is of type 1 or 6 and this one is not, the diameters go by different
    // names, so CompareExtra does the rating.
    if (!threadThis && threadOther)
        return CompareExtra(other);
    double c = 0;
    double e = 0;
    CompareCommonValues(o, false, nullptr, &c, &e);
    CompareTypeAndEnd(o, &c, &e);
    // Both lists follow the layout of the type's name list, with a dash in the place of the type
    // number and a comma after each name.
    CString asked = L"-,";
    int askedCount = 0;
    for (const CString& name : NamesOf(holeType.value)) {
        const modParam<double>* value = ValueOf(name);
        // An unset value is not asked for, so its absence in the other hole costs nothing.
        if (!value || value->mode == kModeUnset)
            continue;
        asked += name + L",";
        ++askedCount;
    }
    dnTextArray common;
    GetCommonWzdHoleParams(holeType.value, o->holeType.value, common);
    CString commonList = L"-,";
    for (int i = 0; i < common.GetSize(); ++i)
        commonList += CString(*common.ElementAt(i)) + L",";
    // The names have been copied into `commonList`, so the arrays can go before the matching.
    FreeTexts(common);
    const int matched = CountCommonWzdHoleParams(asked, commonList);
    // Names asked for but not shared raise the total only. Three asked and two matched give 1
    // missing; with 4 of 4 equal the score is 4 / 5 = 0.8.
    const int missing = askedCount - matched > 0 ? askedCount - matched : 0;
    const double total = c + missing;
    return total > 0 ? e / total : 1.0;
}

double modKvWzdHole::CompareExtra(modFeature* other) {
    modKvWzdHole* o = WzdHoleOf(other);
    if (!o)
        return 0.0;
    double c = 0;
    double e = 0;
    for (const CString& name : NamesOf(holeType.value)) {
        // Only set values with "Dia" in their name, in that spelling, are tried against the
        // other's major and minor diameters.
        const modParam<double>* value = ValueOf(name);
        if (!value || value->mode == kModeUnset || name.Find(L"Dia") < 0)
            continue;
        if (const modParam<double>* major = o->ValueOf(L"Major Diameter"))
            CompareParam(CString(), *value, *major, nullptr, &c, &e, CString(), nullptr);
        // The major diameter did not match, so the totals start again and the minor one is tried.
        // A value of 8 against major 10 and minor 8 first gives 0 of 1, then after the reset 1 of
        // 1.
        if (c != e) {
            c = 0;
            e = 0;
            if (const modParam<double>* minor = o->ValueOf(L"Minor Diameter"))
                CompareParam(CString(), *value, *minor, nullptr, &c, &e, CString(), nullptr);
        }
    }
    // These come after the loop because the reset inside it would wipe their counts.
    CompareCommonValues(o, false, nullptr, &c, &e);
    CompareTypeAndEnd(o, &c, &e);
    return ScoreOf(c, e);
}

namespace {

/// The sketch of the first sub-feature of the record's host feature (one reference), or null.
kv::ComPtr<ISketch> PlacementSketch(modFeature* record) {
    kv::ComPtr<ISketch> sketch;
    if (!record || !record->hostFeature)
        return sketch;
    // Each step may come back empty: no sub-feature, no specific object, or one that is not a
    // sketch. The result is then null.
    kv::ComPtr<IFeature> sub;
    record->hostFeature->GetFirstSubFeature(&sub);
    kv::ComPtr<IDispatch> specific;
    if (sub)
        sub->GetSpecificFeature(&specific);
    if (specific)
        specific->QueryInterface(IID_ISketch, reinterpret_cast<void**>(sketch.GetAddressOf()));
    return sketch;
}

} // namespace

double modKvWzdHole::CompareReferences(modFeature* other, dnCompareList* list) {
    kv::ComPtr<ISketch> mine = PlacementSketch(featureRecord);
    kv::ComPtr<ISketch> theirs = PlacementSketch(other);
    // A record without a placement sketch counts as having 0 points, so two such records agree on
    // the count.
    LONG countA = 0;
    LONG countB = 0;
    if (mine)
        mine->GetPointCount(&countA);
    if (theirs)
        theirs->GetPointCount(&countB);
    double c = 0;
    double e = 0;
    CompareParam(list ? GetMessageText(431) : CString(), modParam<int>(countA), modParam<int>(countB), list,
                 &c, &e, CString(), nullptr);
    // The sketches themselves are compared only with equal point counts. Otherwise the count has
    // already recorded the difference, and the score rests on it alone.
    if (countA == countB)
        CompareParam(189, modParam<ISketch*>(mine.Get()), modParam<ISketch*>(theirs.Get()), list, &c, &e,
                     190);
    return ScoreOf(c, e);
}
