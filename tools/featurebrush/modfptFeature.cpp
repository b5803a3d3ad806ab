/*
 * Implements the parameter, a typed value behind an untyped pointer, and the painter base that
 * owns a list of them. The value type picks the storage class; setters, getters and the freeing
 * code all go by the same grouping, so a value is read and deleted as the type it was created
 * with. Values move between painters as deep copies, by parameter id. To commit, a painter first
 * stores its parameter values into the feature record and then has the record or its parameter
 * object write to the host.
 */
#include "tools/featurebrush/modfptFeature.h"

#include "featurewrappers/modFeature.h"
#include "framework/app/dnResLoader.h"
#include "framework/controls/dnUnits.h"
#include "host/api/IModelDoc.h"
#include "platform/com/ComError.h"

namespace {

constexpr int kMsgYes = 1;
constexpr int kMsgNo = 2;
constexpr int kMsgFirstChoice = 41;
constexpr int kMsgChoiceSeven = 790;
constexpr int kMsgEmptyArray = 548;
constexpr UINT kStrFeatureDocSeparator = 513;

// These four groupings decide the storage class for Store, Read and FreeValue alike. A new value
// type has to join exactly one of them, or get its own branch in the accessors and in FreeValue,
// or its value could not be stored or would leak.
bool IsDoubleType(int t) {
    return t == fptLength || t == fptAngle || t == fptDouble;
}
bool IsIntType(int t) {
    return t == fptListChoice || t == fptInt || t == fptLong || t == fptOwnerEnum || t == fptMappedLong;
}
bool IsShortType(int t) {
    return t == fptShort || t == fptMappedShort;
}
bool IsByteType(int t) {
    return t == fptBool || t == fptMappedByte;
}

// Deleting a void pointer is undefined, so the type is restored first; CString and the array also
// need their destructors run.
template <typename T> void DeleteAs(void* value) {
    delete static_cast<T*>(value);
}

CString LoadName(UINT nameId) {
    // Id 0 marks a parameter without a name, such as the texture switch.
    if (nameId == 0)
        return CString();
    dnResLoader scope;
    return dnLoadToolText(nameId);
}

CString MappedText(const dnParamLabelMap* map, int value) {
    // The -1 and the range test make an unmapped value, or one mapped to a negative message id,
    // come out as empty text.
    int message = -1;
    if (map && map->Lookup(value, message) && message >= 0)
        return GetMessageText(message);
    return CString();
}

// Failure and a document without a path both give an empty string, which GetJournalName takes as
// its cue to use the title.
CString DocumentPath(IModelDoc* document) {
    CString path;
    if (!document)
        return path;
    _bstr_t text;
    if (SUCCEEDED(document->GetPathName(text.GetAddress())))
        path = text.GetBSTR();
    return path;
}

} // namespace

modfptParam::modfptParam(modfptFeature* owner, UINT nameId, int id, int valueType, int kind, int switchId,
                         const dnParamLabelMap* valueTexts)
    : modfptParam(owner, LoadName(nameId), id, valueType, kind, switchId, valueTexts) {}

modfptParam::modfptParam(modfptFeature* owner, const CString& name, int id, int valueType, int kind,
                         int switchId, const dnParamLabelMap* valueTexts)
    : owner(owner), id(id), name(name), valueType(valueType), kind(kind), switchId(switchId),
      valueTexts(valueTexts) {}

modfptParam::~modfptParam() {
    FreeValue();
}

bool modfptParam::IsKnownValueType(int valueType) {
    return valueType >= fptLength && valueType <= fptMappedShort;
}

// The copy gets its own value but shares the source's value-text map by pointer, so the map must
// outlive both. A source without a value gives a copy without one. State and flags are set
// afterwards because the constructor resets them to their defaults.
std::unique_ptr<modfptParam> modfptParam::CopyOf(const modfptParam& other, modfptFeature* owner) {
    auto copy = std::make_unique<modfptParam>(owner, other.name, other.id, other.valueType, other.kind,
                                              other.switchId, other.valueTexts);
    copy->SetValueFrom(other);
    copy->state = other.state;
    copy->enabled = other.enabled;
    copy->checked = other.checked;
    return copy;
}

template <typename T> bool modfptParam::Store(const T& v, bool fits) {
    if (!fits)
        return false;
    // The copy is made before the old value is freed. A throwing copy thus leaves the parameter
    // unchanged, and `v` may refer to the value held now, as in p->SetString(*p->GetString()).
    T* copy = new T(v);
    FreeValue();
    value = copy;
    return true;
}

template <typename T> const T* modfptParam::Read(bool fits) const {
    // The pointer refers to the stored value itself, so it dangles after the next successful store
    // or FreeValue.
    return fits && value ? static_cast<const T*>(value) : nullptr;
}

bool modfptParam::SetDouble(double v) {
    return Store(v, IsDoubleType(valueType));
}
bool modfptParam::SetInt(int v) {
    return Store(v, IsIntType(valueType));
}
bool modfptParam::SetShort(short v) {
    return Store(v, IsShortType(valueType));
}
bool modfptParam::SetByte(BYTE v) {
    return Store(v, IsByteType(valueType));
}
bool modfptParam::SetColour(ULONG v) {
    return Store(v, valueType == fptColour);
}
bool modfptParam::SetLongArray(const DNFpArray<int>& v) {
    return Store(v, valueType == fptLongArray);
}
bool modfptParam::SetLight(const modFeatLightProp& v) {
    return Store(v, valueType == fptLight);
}
bool modfptParam::SetTexture(const modFeatTextureProp& v) {
    return Store(v, valueType == fptTexture);
}
bool modfptParam::SetString(const CString& v) {
    return Store(v, valueType == fptString);
}

const double* modfptParam::GetDouble() const {
    return Read<double>(IsDoubleType(valueType));
}
const int* modfptParam::GetInt() const {
    return Read<int>(IsIntType(valueType));
}
const short* modfptParam::GetShort() const {
    return Read<short>(IsShortType(valueType));
}
const BYTE* modfptParam::GetByte() const {
    return Read<BYTE>(IsByteType(valueType));
}
const ULONG* modfptParam::GetColour() const {
    return Read<ULONG>(valueType == fptColour);
}
const DNFpArray<int>* modfptParam::GetLongArray() const {
    return Read<DNFpArray<int>>(valueType == fptLongArray);
}
const modFeatLightProp* modfptParam::GetLight() const {
    return Read<modFeatLightProp>(valueType == fptLight);
}
const modFeatTextureProp* modfptParam::GetTexture() const {
    return Read<modFeatTextureProp>(valueType == fptTexture);
}
const CString* modfptParam::GetString() const {
    return Read<CString>(valueType == fptString);
}

// At most one getter answers, as each accepts only its own storage class. A result of 0 may be a
// stored 0 or no value at all; HasValue tells them apart.
int modfptParam::GetIntegral() const {
    if (const int* v = GetInt())
        return *v;
    if (const short* v = GetShort())
        return *v;
    if (const BYTE* v = GetByte())
        return *v;
    if (const ULONG* v = GetColour())
        return static_cast<int>(*v);
    return 0;
}

bool modfptParam::SetValueFrom(const modfptParam& other) {
    // The value types must be equal, not just stored alike: an fptInt value is refused by an
    // fptLong parameter although both hold an int.
    if (!other.value || other.valueType != valueType)
        return false;
    // Because the types match, the getter that answers on `other` has a matching setter here that
    // accepts the value.
    if (const double* v = other.GetDouble())
        return SetDouble(*v);
    if (const int* v = other.GetInt())
        return SetInt(*v);
    if (const short* v = other.GetShort())
        return SetShort(*v);
    if (const BYTE* v = other.GetByte())
        return SetByte(*v);
    if (const ULONG* v = other.GetColour())
        return SetColour(*v);
    if (const DNFpArray<int>* v = other.GetLongArray())
        return SetLongArray(*v);
    if (const modFeatLightProp* v = other.GetLight())
        return SetLight(*v);
    if (const modFeatTextureProp* v = other.GetTexture())
        return SetTexture(*v);
    if (const CString* v = other.GetString())
        return SetString(*v);
    return false;
}

// The value is freed by the current valueType, a public field. Changing that field to another
// storage class while a value is held would delete it as the wrong type; free the value first.
void modfptParam::FreeValue() {
    if (!value)
        return;
    // Values are only ever stored through the typed setters, so the type names the storage.
    if (IsDoubleType(valueType))
        DeleteAs<double>(value);
    else if (IsIntType(valueType))
        DeleteAs<int>(value);
    else if (IsShortType(valueType))
        DeleteAs<short>(value);
    else if (IsByteType(valueType))
        DeleteAs<BYTE>(value);
    else if (valueType == fptColour)
        DeleteAs<ULONG>(value);
    else if (valueType == fptLongArray)
        DeleteAs<DNFpArray<int>>(value);
    else if (valueType == fptLight)
        DeleteAs<modFeatLightProp>(value);
    else if (valueType == fptTexture)
        DeleteAs<modFeatTextureProp>(value);
    else if (valueType == fptString)
        DeleteAs<CString>(value);
    // Lets the destructor or a second call find nothing left to free.
    value = nullptr;
}

void modfptParam::GetValueText(CString& text) const {
    text.Empty();
    if (!value || state == fptStateSkip)
        return;
    // The value is known to be present here and each case matches its getter's storage class, so
    // the getters can be dereferenced without a test. fptInt, colour, light and texture have no
    // case and show no text.
    switch (valueType) {
    case fptLength:
    case fptAngle: {
        // Lengths and angles are shown in the document's units, so without an owner and its record
        // there is no text.
        if (!owner || !owner->feature)
            return;
        IModelDoc* doc = owner->feature->document;
        if (valueType == fptLength) {
            dnKvLengthUnit unit(doc);
            text = unit.ValueToText(*GetDouble(), 1, 0);
        } else {
            dnKvAngleUnit unit(doc);
            text = unit.ValueToText(*GetDouble(), 1, 0);
        }
        return;
    }
    case fptListChoice: {
        const int v = *GetInt();
        // Choice 3 gives message 44. Choice 7 has a message id of its own outside that run, and
        // other values leave the text empty.
        if (v >= 0 && v <= 6)
            text = GetMessageText(kMsgFirstChoice + v);
        else if (v == 7)
            text = GetMessageText(kMsgChoiceSeven);
        return;
    }
    case fptShort:
        text.Format(L"%d", static_cast<int>(*GetShort()));
        return;
    case fptLong:
        text.Format(L"%ld", static_cast<long>(*GetInt()));
        return;
    case fptDouble:
        text.Format(L"%lf", *GetDouble());
        return;
    case fptLongArray:
        // Only an empty array has a text; one with entries shows nothing.
        if (GetLongArray()->GetSize() == 0)
            text = GetMessageText(kMsgEmptyArray);
        return;
    case fptBool:
        // Only 1 reads as yes; a stored 2 would show the no text.
        text = GetMessageText(*GetByte() == 1 ? kMsgYes : kMsgNo);
        return;
    case fptOwnerEnum:
        if (owner)
            owner->GetEnumText(text, *GetInt());
        return;
    case fptString:
        text = *GetString();
        return;
    case fptMappedLong:
        text = MappedText(valueTexts, *GetInt());
        return;
    case fptMappedByte:
        text = MappedText(valueTexts, static_cast<int>(*GetByte()));
        return;
    case fptMappedShort:
        text = MappedText(valueTexts, static_cast<int>(*GetShort()));
        return;
    default:
        return;
    }
}

modfptFeature::modfptFeature() = default;

// In a destructor this call reaches the base version, not an override, so a derived class with its
// own ClearParams must run it in its own destructor. The record is not deleted here.
modfptFeature::~modfptFeature() {
    ClearParams();
}

void modfptFeature::BuildParams() {
    ClearParams();
}

// Pointers obtained earlier from AddParam, GetParam or FindParam are invalid after this.
void modfptFeature::ClearParams() {
    for (int i = 0; i < params.GetSize(); ++i)
        delete *params.ElementAt(i);
    params.RemoveAll();
}

// The default rules answer false, meaning not handled; a painter that uses kind 4 or 5 parameters
// overrides the matching methods.
bool modfptFeature::PaintCustomParam(modfptParam*, modfptFeature*, modfptFeature*) {
    return false;
}
bool modfptFeature::InitCustomParam(modfptParam*) {
    return false;
}
bool modfptFeature::PaintLeadingParams(modfptParam*, modfptFeature*, modfptFeature*) {
    return false;
}
bool modfptFeature::InitLeadingParam(modfptParam*) {
    return false;
}
void modfptFeature::GetEnumText(CString& text, int) {
    text.Empty();
}
bool modfptFeature::IsPaintBlocked() {
    return false;
}

bool modfptFeature::CommitDefinition() {
    // Values go into the record first, as WriteParams works from what it holds. This runs before
    // the null test, so overrides must cope with a missing record themselves.
    StoreFeatureValues();
    if (!feature)
        return false;
    dnResLoader scope;
    return feature->WriteParams();
}

bool modfptFeature::CommitAppearance() {
    StoreAppearanceValues();
    modKvFeature* wrapper = feature ? feature->GetParams() : nullptr;
    if (!wrapper)
        return false;
    // Both results are kept in variables so that a failed texture does not stop colour and light
    // from being applied, which a direct && would do. Colour has no part in the returned result.
    const bool textured = wrapper->ApplyTexture();
    wrapper->ApplyColour();
    const bool lit = wrapper->ApplyLight();
    return textured && lit;
}

modfptParam* modfptFeature::AddParam(UINT nameId, int id, int valueType, int kind, int switchId,
                                     const dnParamLabelMap* valueTexts) {
    // The unique_ptr frees the parameter if adding it to the list throws; after that the list owns
    // it and the caller gets a borrowed pointer.
    auto param = std::make_unique<modfptParam>(this, nameId, id, valueType, kind, switchId, valueTexts);
    params.Add(param.get());
    return param.release(); // the list owns its parameters
}

modfptParam* modfptFeature::GetParam(int index) const {
    return index >= 0 && index < params.GetSize() ? *params.ElementAt(index) : nullptr;
}

// Searches in list order, so with duplicate ids the one added first hides the others.
modfptParam* modfptFeature::FindParam(int id) const {
    for (int i = 0; i < params.GetSize(); ++i) {
        modfptParam* param = GetParam(i);
        if (param->id == id)
            return param;
    }
    return nullptr;
}

// The replacement lands at the end of the list, not in the old place. When `other` is null or
// lacks the id, the parameter is just removed. `other` must be a different painter, since its copy
// is looked up after the deletion here.
void modfptFeature::ReplaceParam(modfptFeature* other, int id) {
    for (int i = 0; i < params.GetSize(); ++i) {
        if (GetParam(i)->id == id) {
            delete GetParam(i);
            params.RemoveAt(i);
            // Stopping here keeps the index valid, as RemoveAt moves the later parameters down by
            // one. Only the first match is dropped.
            break;
        }
    }
    const modfptParam* theirs = other ? other->FindParam(id) : nullptr;
    if (theirs)
        params.Add(modfptParam::CopyOf(*theirs, this).release()); // the list owns its parameters
}

void modfptFeature::ReplaceParams(modfptFeature* other, const DNFpArray<int>& ids) {
    for (int i = 0; i < ids.GetSize(); ++i)
        ReplaceParam(other, *ids.ElementAt(i));
}

void modfptFeature::UncheckParams(const DNFpArray<int>& ids) {
    for (int i = 0; i < ids.GetSize(); ++i)
        if (modfptParam* param = FindParam(*ids.ElementAt(i)))
            param->checked = 0;
}

// Ids this painter does not have are passed over. The value itself is kept, but GetValueText shows
// nothing for it while the state is 7.
void modfptFeature::SkipParams(const DNFpArray<int>& ids) {
    for (int i = 0; i < ids.GetSize(); ++i)
        if (modfptParam* param = FindParam(*ids.ElementAt(i)))
            param->state = fptStateSkip;
}

CString modfptFeature::GetDisplayName() {
    if (!feature)
        return CString();
    // The inner braces end the loader's life once the separator is read, before the title is asked
    // for.
    CString separator;
    {
        dnResLoader scope;
        separator = dnLoadToolText(kStrFeatureDocSeparator);
    }
    return feature->GetName() + separator + GetDocumentTitle();
}

CString modfptFeature::GetJournalName() {
    if (!feature)
        return CString();
    CString separator;
    {
        dnResLoader scope;
        separator = dnLoadToolText(kStrFeatureDocSeparator);
    }
    CString where = DocumentPath(feature->document);
    // A document without a path, such as one not yet saved, is named by its title, so the journal
    // name still says where the feature is.
    if (where.IsEmpty())
        where = GetDocumentTitle();
    return feature->GetName() + separator + where;
}

// Order and duplicates are kept as written.
DNFpArray<int> fptIds(std::initializer_list<int> ids) {
    DNFpArray<int> list;
    for (int id : ids)
        list.Add(id);
    return list;
}
