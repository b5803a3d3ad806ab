/*
 * Reads a host feature's name, colour, light values and texture into a wrapper and its record,
 * compares two wrapped features, and writes appearance and suppression state back to the host.
 * Comparisons share one pattern: each compared item raises a tally, equal items raise a second
 * one, and a difference list, when given, receives the rows to show. Scores run from 0.0 to 1.0,
 * and -1.0 stands for "not compared". Face comparisons first roll the document back to the feature
 * and roll it forward again at the end. Objects from the host are reference counted, so most
 * helpers spell out who holds the reference they pass on.
 */
#include "featurewrappers/modKvFeature.h"

#include <memory>
#include <vector>

#include "featurewrappers/dnModelServices.h"
#include "featurewrappers/modHostArrays.h"
#include "featurewrappers/modParamLabelMaps.h"
#include "framework/app/CKvApp.h"
#include "framework/app/dnResLoader.h"
#include "framework/docs/CKvModelDoc.h"
#include "framework/docs/CKvPartDoc.h"
#include "frameworkbase/dnTakeReferences.h"
#include "host/api/IFace.h"
#include "host/api/IFeature.h"
#include "host/api/IFeatureData.h"
#include "host/api/IFeatureManager.h"
#include "host/api/IKelvane.h"
#include "host/api/IMathUtility.h"
#include "host/api/IModelDoc.h"
#include "host/api/ITexture.h"
#include "host/api/IVertex.h"
#include "host/api/PreferenceIds.h"
#include "host/api/iids.h"
#include "platform/com/ComError.h"

namespace {

// Pi divided by 180. Texture angles are kept in radians here and exchanged with the host in
// degrees, so reading multiplies by this and ApplyTexture divides by it.
constexpr double kDegreesToRadians = 0.017453292519943295;
constexpr int kMaterialValues = 9;
// Codes 0 to 6 have consecutive message ids from 41 to 47; code 7 lies outside that run and needs
// an id of its own.
constexpr int kEndConditionFirstText = 41;
constexpr int kEndConditionSevenText = 790;
constexpr ULONG kNoColour = 0xFFFFFFFFu;

/// The tool's wrapper of `document`; null when the tool has none.
CKvModelDoc* FindDocWrapper(IModelDoc* document) {
    CKvApp* app = dnResLoader::GetApplication();
    return app && document ? app->FindDoc(document) : nullptr;
}

/// The nine material values of a feature; false when the feature has no material of its own.
bool ReadMaterial(IFeature* feature, double* values) {
    // Zeroing first gives the caller nine defined values even when the answer is false.
    // ApplyColour depends on this, since it goes on with the array whatever the answer.
    std::fill(values, values + kMaterialValues, 0.0);
    VARIANT config;
    VariantInit(&config);
    VARIANT array;
    VariantInit(&array);
    const HRESULT hr = feature->GetMaterialPropertyValues(config, &array);
    const std::vector<double> read = TakeDoubleArray(array, kMaterialValues);
    // The test is for S_OK exactly, not SUCCEEDED: another success code such as S_FALSE also
    // counts as "no material of its own".
    if (hr == S_OK)
        std::copy(read.begin(), read.end(), values);
    return hr == S_OK;
}

// Expects nine values: colour in slots 0 to 2, light values in slots 3 to 8. The host takes them
// as one block, so a caller that changes one part must first read the rest with ReadMaterial.
// Success needs both a good HRESULT and the host's own done flag.
bool WriteMaterial(IFeature* feature, const double* values) {
    VARIANT variant = MakeDoubleArray(values, kMaterialValues);
    VARIANT config;
    VariantInit(&config);
    VARIANT_BOOL done = 0;
    const HRESULT hr = feature->SetMaterialPropertyValues(variant, config, &done);
    VariantClear(&variant);
    return SUCCEEDED(hr) && done;
}

/// A one-text array VARIANT.
void OneText(const CString& text, VARIANT* out) {
    VariantInit(out);
    SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, 1);
    if (!array)
        AfxThrowMemoryException();
    // SafeArrayPutElement stores its own copy of a BSTR, so this local string may be freed on
    // return while the array stays valid. The caller clears the VARIANT, which frees the array and
    // the copy.
    const _bstr_t name(text.GetString());
    LONG index = 0;
    SafeArrayPutElement(array, &index, name.GetBSTR());
    V_VT(out) = VT_ARRAY | VT_BSTR;
    V_ARRAY(out) = array;
}

// The lowest byte comes first: 0x00408020 gives " (32,128,64)". The top byte is dropped, so
// 0xFFFFFFFF and 0x00FFFFFF give the same text and differ only as numbers.
CString ColourText(ULONG colour) {
    CString text;
    text.Format(L" (%d,%d,%d)", static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
    return text;
}

// A non-null answer also proves that the record itself is non-null, which is why methods that have
// tested it go on to use featureRecord without a further check.
IFeature* HostOf(modFeature* record) {
    return record ? record->hostFeature : nullptr;
}

} // namespace

// Stores the record without taking ownership. Without a host feature the wrapper keeps its default
// appearance and an unchanged record name. Parameters are not read here: ReadParams is pure
// virtual and has no implementation to run while the base is being constructed.
modKvFeature::modKvFeature(modFeature* record) : featureRecord(record), lightProps(), textureProps() {
    if (!record || !record->hostFeature)
        return;
    BSTR name = nullptr;
    record->hostFeature->get_Name(&name);
    record->featureName = TakeBstr(name);
    // The parent's name is used as it stands at this moment, so the parent must have been named
    // first. A feature "Hole1" below a parent already called "Boss@Base" becomes
    // "Hole1@Boss@Base".
    if (record->parentRecord) {
        record->featureName += L"@";
        record->featureName += record->parentRecord->featureName;
    }
    ReadFeatureAppearance(this, record);
    ReadTexture(record);
}

modKvFeature::~modKvFeature() {
    // The wrapper owns this array, so whoever fills entityIndexes must allocate it with new[]. The
    // record is merely forgotten, not deleted.
    delete[] entityIndexes;
    entityIndexes = nullptr;
    entityCount = 0;
    featureRecord = nullptr;
}

// The pointer comes back as void* but was obtained for `iid`, so the caller may cast it to exactly
// that interface and no other. Its reference passes to the caller; modKvDefinitionOf takes it over
// with Attach. The general definition pointer is released on return.
void* modKvFeature::QueryDefinition(modFeature* record, REFIID iid) {
    if (!record || !record->hostFeature)
        return nullptr;
    kv::ComPtr<IFeatureData> definition;
    record->hostFeature->GetDefinition(&definition);
    void* kind = nullptr;
    if (!definition || FAILED(definition->QueryInterface(iid, &kind)))
        return nullptr;
    return kind;
}

bool modKvFeature::ApplyDefinition(IFeatureData* definition, bool accepted) {
    IFeature* feature = HostOf(featureRecord);
    if (!feature || !definition || !accepted)
        return false;
    // The host can return a success code and still decline the change, so the flag starts as false
    // and both answers must be positive.
    VARIANT_BOOL done = 0;
    return SUCCEEDED(feature->ModifyDefinition(definition, featureRecord->document, nullptr, &done)) &&
           done != 0;
}

IModelDoc* modKvFeature::GetDocument() const {
    return featureRecord ? featureRecord->document : nullptr;
}

// Two sources are tried in order: the feature's own material, then the document's default colour
// and light preferences. If neither the material nor a document wrapper can be had, the record and
// the wrapper keep the values they had.
void ReadFeatureAppearance(modKvFeature* wrapper, modFeature* record) {
    if (!wrapper || !record || !record->hostFeature)
        return;
    double values[kMaterialValues];
    if (ReadMaterial(record->hostFeature, values)) {
        record->packedColour.value = PackColour(values[0], values[1], values[2]);
        record->ownAppearance.value = true;
        std::copy(values + 3, values + 9, wrapper->lightProps.value.lightValues);
        wrapper->lightProps.value.fromFeature = true;
        return;
    }
    CKvModelDoc* doc = FindDocWrapper(record->document);
    if (!doc)
        return;
    // The signed preference is reinterpreted as unsigned, so -1 would become 0xFFFFFFFF, the "no
    // colour" value that ApplyColour leaves alone.
    record->packedColour.value =
        static_cast<ULONG>(doc->GetUserPreferenceInt(kv::host::doc_integer::kDefaultColour));
    // Relies on the six light preferences having consecutive ids in the same order as lightValues.
    for (int i = 0; i < 6; ++i)
        wrapper->lightProps.value.lightValues[i] =
            doc->GetUserPreferenceDouble(kv::host::doc_double::kFirstLight + i);
    wrapper->lightProps.value.fromFeature = false;
}

void modKvFeature::ReadTexture(modFeature* record) {
    if (!record || !record->hostFeature)
        return;
    // The texture is asked for by configuration name, and the document wrapper supplies the active
    // one. Without a wrapper or a texture the method leaves textureProps untouched, so hasTexture
    // stays false on a new object.
    CKvModelDoc* doc = FindDocWrapper(record->document);
    if (!doc)
        return;
    kv::ComPtr<ITexture> texture;
    record->hostFeature->GetTexture(_bstr_t(doc->GetActiveConfigurationName().GetString()), &texture);
    if (!texture)
        return;
    modFeatTextureProp& props = textureProps.value;
    BSTR name = nullptr;
    texture->get_Name(&name);
    props.textureName = TakeBstr(name);
    BSTR source = nullptr;
    VARIANT_BOOL found = 0;
    texture->GetSource(&source, &found);
    const CString sourceText = TakeBstr(source);
    // A texture without a source text is identified by its name instead, so CompareTexture, which
    // compares sources, still has something to tell two textures apart.
    props.textureSource = sourceText.IsEmpty() ? props.textureName : sourceText;
    texture->get_Scale(&props.textureScalar);
    double degrees = 0.0;
    texture->get_Angle(&degrees);
    // 90 degrees from the host is stored as about 1.5708.
    props.textureAngle = degrees * kDegreesToRadians;
    VARIANT_BOOL option = 0;
    texture->get_Option(&option);
    props.textureOption = option != 0;
    props.hasTexture = true;
}

double modKvFeature::CompareParams(modFeature*, dnCompareList*) {
    return -1.0;
}

double modKvFeature::CompareType(modFeature*, dnCompareList*) {
    return -1.0;
}

double modKvFeature::CompareSubType(modFeature*) {
    return -1.0;
}

// Passing no list asks for the number alone, without difference rows. The call is virtual, so a
// subclass that overrides CompareParams changes its score too; otherwise the result is -1.0.
double modKvFeature::Score(modFeature* other) {
    return CompareParams(other, nullptr);
}

double modKvFeature::CompareAppearance(modFeature* other, dnCompareList* list) {
    // The three checks run into separate variables before they are combined. Joining the calls
    // directly with && would stop at the first difference and leave the later rows out of the
    // list.
    const bool colour = CompareColour(other, list);
    const bool light = CompareLight(other, list);
    const bool texture = CompareTexture(other, list);
    return colour && light && texture ? 1.0 : 0.0;
}

bool modKvFeature::CompareColour(modFeature* other, dnCompareList* list) {
    if (!other || !featureRecord)
        return false;
    double compared = 0;
    double equal = 0;
    // Both flags are negated, so the label map is looked up with true for a feature that has no
    // appearance of its own.
    CompareEnumParam(kMsgOwnAppearance, modParam<bool>(!featureRecord->ownAppearance.value),
                     modParam<bool>(!other->ownAppearance.value), list, &compared, &equal,
                     GetParamLabelMap(kMapOwnAppearance), -1);
    const int colourKind = kRowKindColour;
    CompareParam(list ? GetMessageText(kMsgColour) : CString(),
                 modParam<int>(static_cast<int>(featureRecord->packedColour.value)),
                 modParam<int>(static_cast<int>(other->packedColour.value)), list, &compared, &equal,
                 CString(), &colourKind);
    // The colour is compared a second time as text, which gives the list a readable row such as "
    // (32,128,64)" beside the packed number.
    CompareParam(list ? GetMessageText(kMsgColourText) : CString(),
                 modParam<CString>(ColourText(featureRecord->packedColour.value)),
                 modParam<CString>(ColourText(other->packedColour.value)), list, &compared, &equal,
                 CString());
    return compared == equal;
}

bool modKvFeature::CompareLight(modFeature* other, dnCompareList* list) {
    if (!other || !other->parameters)
        return false;
    struct LightRow {
        int label;
        int index;
    };
    // Pairs each message id with a slot of lightValues. Row order differs from slot order: the
    // first row shows slot 4, then slots 0 to 3 follow, and slot 5 comes last.
    constexpr LightRow kRows[] = {{1134, 4}, {1135, 0}, {1136, 1}, {1137, 2}, {1138, 3}, {1139, 5}};
    const double* mine = lightProps.value.lightValues;
    const double* theirs = other->parameters->lightProps.value.lightValues;
    double compared = 0;
    double equal = 0;
    const int kind = kRowKindLight;
    for (const LightRow& row : kRows)
        CompareParam(list ? GetMessageText(row.label) : CString(), modParam<double>(mine[row.index]),
                     modParam<double>(theirs[row.index]), list, &compared, &equal, CString(), &kind);
    return compared == equal;
}

// With a texture on both sides, source, scale, angle and option are compared one by one. With a
// texture on one side, a single source row sets it against the "no texture" text. With none on
// either side nothing is tallied, and 0 == 0 makes the two agree.
bool modKvFeature::CompareTexture(modFeature* other, dnCompareList* list) {
    if (!other || !other->parameters)
        return false;
    const modFeatTextureProp& mine = textureProps.value;
    const modFeatTextureProp& theirs = other->parameters->textureProps.value;
    double compared = 0;
    double equal = 0;
    auto text = [&](int id) { return list ? GetMessageText(id) : CString(); };
    if (mine.hasTexture && theirs.hasTexture) {
        const int scalarKind = 0;
        const int angleKind = kRowKindAngle;
        CompareParam(text(kMsgTextureSource), modParam<CString>(mine.textureSource),
                     modParam<CString>(theirs.textureSource), list, &compared, &equal, CString());
        CompareParam(text(kMsgTextureScalar), modParam<double>(mine.textureScalar),
                     modParam<double>(theirs.textureScalar), list, &compared, &equal, CString(), &scalarKind);
        CompareParam(text(kMsgTextureAngle), modParam<double>(mine.textureAngle),
                     modParam<double>(theirs.textureAngle), list, &compared, &equal, CString(), &angleKind);
        CompareParam(text(kMsgTextureOption), modParam<bool>(mine.textureOption),
                     modParam<bool>(theirs.textureOption), list, &compared, &equal, CString());
    } else if (mine.hasTexture != theirs.hasTexture) {
        // Loaded even without a list, unlike the labels, because this text is itself one of the
        // compared values.
        const CString none = GetMessageText(kMsgNoTexture);
        CompareParam(text(kMsgTextureSource), modParam<CString>(mine.hasTexture ? mine.textureSource : none),
                     modParam<CString>(theirs.hasTexture ? theirs.textureSource : none), list, &compared,
                     &equal, CString());
    }
    return compared == equal;
}

HRESULT modKvFeature::IsSuppressedInConfig(bool* suppressed) {
    IFeature* feature = HostOf(featureRecord);
    if (!suppressed || !feature)
        return E_POINTER;
    // An empty configuration name changes the first argument of the host call from 3 to 1; the
    // one-element name array is passed in both cases.
    const CString& configuration = featureRecord->configurationName;
    VARIANT names;
    OneText(configuration, &names);
    VARIANT states;
    VariantInit(&states);
    const HRESULT hr = feature->IsSuppressedInConfigs(configuration.IsEmpty() ? 1 : 3, 1, names, &states);
    VariantClear(&names);
    VARIANT_BOOL state = 0;
    // One name was asked about, so the first element is the answer. It is read at the array's own
    // lower bound, which need not be 0. A failed call or an empty result leaves the state at "not
    // suppressed", while the HRESULT still tells the caller about the failure.
    if (SUCCEEDED(hr) && (V_VT(&states) & VT_ARRAY) && kv::com::SafeArrayCount(V_ARRAY(&states)) > 0) {
        VARIANT element;
        VariantInit(&element);
        LONG low = 0;
        SafeArrayGetLBound(V_ARRAY(&states), 1, &low);
        if (SUCCEEDED(kv::com::SafeArrayGetAs(V_ARRAY(&states), low, VT_BOOL, &element)))
            state = V_BOOL(&element);
        VariantClear(&element);
    }
    VariantClear(&states);
    *suppressed = state != 0;
    return hr;
}

int modKvFeature::AnyChildFlagged() {
    IFeature* feature = HostOf(featureRecord);
    if (!feature)
        return 0;
    LONG count = 0;
    feature->GetChildCount(&count);
    if (count <= 0)
        return 0;
    const std::vector<kv::ComPtr<IDispatch>> children = TakeObjects(feature, &IFeature::GetChildren);
    int result = 0;
    for (const kv::ComPtr<IDispatch>& child : children) {
        if (!child)
            break;
        kv::ComPtr<IFeature> related;
        VARIANT_BOOL flag = -1;
        if (SUCCEEDED(child.As(related)) && related)
            related->IsFlagged(&flag);
        if (flag != 0)
            result = 1;
    }
    return result;
}

namespace {

// Action 0 suppresses and 1 unsuppresses, as the two callers below use it. A failed call and a
// declined one both give 0, so the caller can't tell them apart.
int ChangeSuppression(IFeature* feature, LONG action) {
    VARIANT none;
    VariantInit(&none);
    VARIANT_BOOL done = 0;
    const HRESULT hr = feature->SetSuppression(action, 0, none, &done);
    return FAILED(hr) ? 0 : (done != 0 ? 1 : 0);
}

} // namespace

int modKvFeature::SuppressFeature() {
    IFeature* feature = HostOf(featureRecord);
    if (!feature)
        return 0;
    // Starts as false, so a state that can't be read counts as not suppressed and the change is
    // still attempted. A feature that is already suppressed gives 0, because nothing changed now.
    bool suppressed = false;
    IsSuppressedInConfig(&suppressed);
    return suppressed ? 0 : ChangeSuppression(feature, 0);
}

int modKvFeature::UnsuppressFeature() {
    IFeature* feature = HostOf(featureRecord);
    if (!feature)
        return 0;
    // The mirror case of SuppressFeature: an unreadable state counts as not suppressed, so here no
    // host call is made and the answer is 0.
    bool suppressed = false;
    IsSuppressedInConfig(&suppressed);
    return suppressed ? ChangeSuppression(feature, 1) : 0;
}

int modKvFeature::QueryHostFeatureState() {
    IFeature* feature = HostOf(featureRecord);
    LONG state = -1;
    if (feature)
        feature->GetEditState(&state);
    return state;
}

std::vector<kv::ComPtr<IFace2>> dnOwnFaces(modKvFeature* wrapper) {
    std::vector<kv::ComPtr<IFace2>> held;
    if (!wrapper)
        return held;
    int count = 0;
    IFace2** faces = nullptr;
    wrapper->GetOwnFaces(&count, &faces);
    // Takes the array before the loop, so it is freed with delete[] even if growing the vector
    // throws. It frees the pointer block; the references inside pass to `held`.
    const std::unique_ptr<IFace2*[]> block(faces);
    // Attach takes over the reference GetOwnFaces already added. Plain assignment would add a
    // second one and the face would never be released.
    if (faces)
        for (int f = 0; f < count; ++f)
            held.emplace_back().Attach(faces[f]);
    return held;
}

bool modKvFeature::GetOwnFaces(int* count, IFace2*** faces) {
    if (!count || !faces)
        return false;
    *faces = nullptr;
    *count = 0;
    // A missing host feature counts as "no faces" and still answers true; false is kept for
    // missing output pointers. With no faces the array stays null, so there is nothing to free.
    IFeature* feature = HostOf(featureRecord);
    if (!feature)
        return true;
    const std::vector<kv::ComPtr<IDispatch>> objects = TakeObjects(feature, &IFeature::GetFaces);
    std::vector<IFace2*> own;
    for (const kv::ComPtr<IDispatch>& object : objects) {
        kv::ComPtr<IFace2> face;
        if (!object || FAILED(object.As(face)) || !face)
            continue;
        kv::ComPtr<IFeature> owner;
        face->GetFeature(&owner);
        // Drops faces the host credits to another feature. A face for which no owner is given is
        // kept.
        if (owner && owner.Get() != feature)
            continue;
        own.push_back(face.Get());
        // The smart pointer releases its reference at the end of this pass, so the raw pointer in
        // `own` needs one of its own to stay valid for the caller.
        face->AddRef();
    }
    *count = static_cast<int>(own.size());
    if (own.empty())
        return true;
    *faces = new IFace2*[own.size()];
    std::copy(own.begin(), own.end(), *faces);
    return true;
}

void modKvFeature::ApplyColour() {
    IFeature* feature = HostOf(featureRecord);
    // A feature without a colour of its own keeps its look: painting "no colour" would make it
    // white.
    if (!feature || featureRecord->packedColour.value == kNoColour)
        return;
    double values[kMaterialValues];
    // Reads the present values so that slots 3 to 8 go back unchanged. On a feature without its
    // own material they are zeros; ApplyLight, called afterwards, can then supply the light
    // values.
    ReadMaterial(feature, values);
    const ULONG colour = featureRecord->packedColour.value;
    // The host wants fractions from 0 to 1, lowest byte first: 0x00408020 gives 32/255, 128/255
    // and 64/255, about 0.125, 0.502 and 0.251.
    values[0] = static_cast<double>(colour & 0xFF) / 255.0;
    values[1] = static_cast<double>((colour >> 8) & 0xFF) / 255.0;
    values[2] = static_cast<double>((colour >> 16) & 0xFF) / 255.0;
    WriteMaterial(feature, values);
}

bool modKvFeature::ApplyLight() {
    IFeature* feature = HostOf(featureRecord);
    if (!feature)
        return false;
    double values[kMaterialValues];
    // Without a material of its own the read gives zeros, which would paint the feature black.
    if (!ReadMaterial(feature, values))
        return true;
    // Slots 0 to 2 keep the colour just read, so the light values can be written without
    // disturbing it.
    std::copy(lightProps.value.lightValues, lightProps.value.lightValues + 6, values + 3);
    return WriteMaterial(feature, values);
}

bool modKvFeature::ApplyTexture() {
    IFeature* feature = HostOf(featureRecord);
    if (!feature)
        return false;
    const modFeatTextureProp& props = textureProps.value;
    if (textureProps.mode == kModeSkip || props.textureName.IsEmpty())
        return true;
    // Converted into a local so that a second application does not convert again.
    const double degrees = props.textureAngle / kDegreesToRadians;
    VARIANT_BOOL done = 0;
    const HRESULT hr = feature->SetTexture(_bstr_t(props.textureName.GetString()), props.textureScalar,
                                           degrees, props.textureOption ? -1 : 0, &done);
    return SUCCEEDED(hr) && done != 0;
}

bool PositionsMatch(const dnposition& a, const dnposition& b) {
    return ParamValuesMatch(a.x, b.x) && ParamValuesMatch(a.y, b.y) && ParamValuesMatch(a.z, b.z);
}

// `compared` grows on each call and `equal` only on a match, so a caller can test the two for
// equality at the end. A row is made just for a difference, and just when there is a list. A null
// `kind` gives the row kind 0.
void ComparePositionParam(const CString& name, modParam<dnposition> first, modParam<dnposition> second,
                          dnCompareList* list, double* compared, double* equal, const CString& group,
                          const int* kind) {
    *compared += 1;
    if (PositionsMatch(first.value, second.value)) {
        *equal += 1;
        return;
    }
    if (!list)
        return;
    auto* row = new dnTplCompareInfo<dnposition>(first, second);
    row->name = name;
    row->group = group;
    row->kind = kind ? *kind : 0;
    list->Add(row);
}

void ComparePositionParam(int labelId, modParam<dnposition> first, modParam<dnposition> second,
                          dnCompareList* list, double* compared, double* equal, const int* kind) {
    ComparePositionParam(list ? GetMessageText(labelId) : CString(), first, second, list, compared, equal,
                         CString(), kind);
}

void ComparePointParam(IVertex* first, IVertex* second, int labelId, dnCompareList* list, double* compared,
                       double* equal) {
    // Returns before either tally is touched, so a missing vertex counts neither as a match nor as
    // a difference.
    if (!first || !second)
        return;
    double a[3] = {0, 0, 0};
    double b[3] = {0, 0, 0};
    first->IGetPoint(a);
    second->IGetPoint(b);
    const int kind = kRowKindPoint;
    ComparePositionParam(labelId, modParam<dnposition>({a[0], a[1], a[2]}),
                         modParam<dnposition>({b[0], b[1], b[2]}), list, compared, equal, &kind);
}

void ComparePointObjects(IDispatch* first, IDispatch* second, int labelId, dnCompareList* list,
                         double* compared, double* equal) {
    if (!first || !second)
        return;
    kv::ComPtr<IVertex> a;
    kv::ComPtr<IVertex> b;
    // The results are not checked because a failed QueryInterface sets the pointer to null, and
    // the test below catches that.
    first->QueryInterface(IID_IVertex, reinterpret_cast<void**>(a.GetAddressOf()));
    second->QueryInterface(IID_IVertex, reinterpret_cast<void**>(b.GetAddressOf()));
    if (a && b)
        ComparePointParam(a, b, labelId, list, compared, equal);
}

void CompareOptionAndCount(bool optionA, bool optionB, int countA, int countB, dnCompareList* list,
                           double* compared, double* equal) {
    CompareEnumParam(kMsgMultiBody, modParam<bool>(optionA), modParam<bool>(optionB), list, compared, equal,
                     GetParamLabelMap(kMapMultiBody), -1);
    // Body counts matter only if the option is on for both. With on and off, the option row
    // already reports the difference; with both on and counts of 2 and 3, the count adds a row of
    // its own.
    if (optionA && optionB)
        CompareParam(kMsgBodyCount, modParam<int>(countA), modParam<int>(countB), list, compared, equal,
                     kMsgBodyCountGroup, nullptr);
}

CString EndConditionText(int code) {
    // Code 3, for example, gives message 44.
    if (code >= 0 && code <= 6)
        return GetMessageText(kEndConditionFirstText + code);
    if (code == 7)
        return GetMessageText(kEndConditionSevenText);
    return CString();
}

namespace {

// The result code is dropped on purpose of a plain yes or no: the flag starts as false, so a
// failed query reads as not suppressed.
bool IsSuppressed(modKvFeature* wrapper) {
    bool suppressed = false;
    wrapper->IsSuppressedInConfig(&suppressed);
    return suppressed;
}

// The caller must have checked the record and its host feature, as CompareFaces does before it
// gets here.
LONG HostFaceCount(modFeature* record) {
    LONG count = 0;
    record->hostFeature->GetFaceCount(&count);
    return count;
}

} // namespace

bool modKvFeature::GetReferencedEntities(modFeature* record, DNFpArray<IFace2*>& entities) {
    if (!record || !record->parameters)
        return false;
    const modKvFeature* wrapper = record->parameters;
    if (!wrapper->entityIndexes || wrapper->entityCount < 1)
        return false;
    // The indexes come from `record`, but the face list comes from this wrapper's own document.
    // The two must belong together, which is why CompareReferences calls this on each side's own
    // wrapper.
    auto* part = dynamic_cast<CKvPartDoc*>(FindDocWrapper(GetDocument()));
    if (!part)
        return false;
    DNFpArray<IFace2*> faces;
    part->GetBodyFaceList(faces);
    for (int i = 0; i < wrapper->entityCount; ++i) {
        const int index = wrapper->entityIndexes[i];
        // With 10 faces, 0 to 9 are valid. One index outside the range fails the whole call, and
        // the references gathered so far are released instead of handing out a partial list.
        if (index < 0 || index >= faces.GetSize()) {
            dnReleaseReferences(entities);
            return false;
        }
        IFace2* face = *faces.ElementAt(index);
        if (face)
            face->AddRef();
        // A null face is added as well, so on success the list has exactly entityCount entries in
        // index order.
        entities.Add(face);
    }
    return true;
}

bool modKvFeature::SetDocFeatureMode(int action) {
    IModelDoc* document = GetDocument();
    if (!document)
        return false;
    kv::ComPtr<IModelDoc2> extension;
    if (FAILED(
            document->QueryInterface(IID_IModelDoc2, reinterpret_cast<void**>(extension.GetAddressOf()))) ||
        !extension)
        return false;
    kv::ComPtr<IFeatureManager> actions;
    if (FAILED(extension->GetFeatureManager(&actions)) || !actions)
        return false;
    // The name is copied into the _bstr_t within this statement, while the text it is taken from
    // still exists.
    const _bstr_t name(action == kFeatureModeEnd ? L"" : featureRecord->GetName().GetString());
    VARIANT_BOOL done = 0;
    actions->EditRollback(action, name, &done);
    return done != 0;
}

double modKvFeature::CompareReferences(modFeature* other, dnCompareList* list) {
    if (!other || !other->parameters || !HostOf(featureRecord) || !other->hostFeature)
        return 0.0;
    // Suppression is tested before the counts, so a suppressed feature on either side gives 1.0
    // whatever the other one references.
    if (IsSuppressed(this) || IsSuppressed(other->parameters))
        return 1.0;
    const int countA = entityCount;
    const int countB = other->parameters->entityCount;
    if (countA == 0 && countB == 0)
        return 1.0;
    // Different counts settle the result without touching any face: 3 against 2 adds a row and
    // gives 0.0.
    if (countA != countB) {
        if (list)
            AddDashRow(list, kMsgReferences, kMsgReferencesGroup);
        return 0.0;
    }
    DNFpArray<IFace2*> entitiesA;
    DNFpArray<IFace2*> entitiesB;
    if (!GetReferencedEntities(featureRecord, entitiesA) ||
        !other->parameters->GetReferencedEntities(other, entitiesB)) {
        dnReleaseReferences(entitiesA);
        dnReleaseReferences(entitiesB);
        return 0.0;
    }
    // ElementAt(0) serves as the start of each array and needs at least one entry. That holds
    // here, because GetReferencedEntities fails for a count below 1.
    const double result = CompareBodySets(entitiesA.GetSize(), entitiesA.ElementAt(0), entitiesB.GetSize(),
                                          entitiesB.ElementAt(0))
                              ? 1.0
                              : 0.0;
    dnReleaseReferences(entitiesA);
    dnReleaseReferences(entitiesB);
    if (result < 1.0 && list)
        AddDashRow(list, kMsgReferences, kMsgReferencesGroup);
    return result;
}

double modKvFeature::CompareFaces(modFeature* other, dnCompareList* list) {
    if (!other || !other->parameters || !HostOf(featureRecord) || !other->hostFeature)
        return 0.0;
    modKvFeature* theirs = other->parameters;
    if (IsSuppressed(this) || IsSuppressed(theirs))
        return 1.0;
    // Each count is taken right after its own document has been rolled back to the feature, since
    // later features may alter or remove its faces. A rollback that does not happen counts as 0
    // faces.
    const LONG countA = SetDocFeatureMode(kFeatureModeAfter) ? HostFaceCount(featureRecord) : 0;
    const LONG countB = theirs->SetDocFeatureMode(kFeatureModeAfter) ? HostFaceCount(other) : 0;
    double result = 1.0;
    if (countA != countB) {
        result = 0.0;
        if (list) {
            const CString format = GetMessageText(kMsgFaceCount);
            auto* row = new dnTplCompareStringInfo(FormatWithOneInt(format, countA),
                                                   FormatWithOneInt(format, countB));
            row->name = GetMessageText(kMsgReferences);
            list->Add(row);
        }
    } else if (countA != 0) {
        // Gathered while the rollback is still in force. The held vectors keep the references, and
        // the raw pointer vectors below exist just to give CompareBodySets plain arrays, so the
        // held ones must outlive that call.
        const std::vector<kv::ComPtr<IFace2>> heldA = dnOwnFaces(this);
        const std::vector<kv::ComPtr<IFace2>> heldB = dnOwnFaces(theirs);
        std::vector<IFace2*> facesA(heldA.begin(), heldA.end());
        std::vector<IFace2*> facesB(heldB.begin(), heldB.end());
        result =
            CompareBodySets(int(facesA.size()), facesA.data(), int(facesB.size()), facesB.data()) ? 1.0 : 0.0;
        if (result < 1.0 && list)
            AddDashRow(list, kMsgReferences, kMsgReferencesGroup);
    }
    // There is no return between the rollbacks and these two calls, so equal, different and zero
    // counts all bring both documents back to the end of the tree.
    SetDocFeatureMode(kFeatureModeEnd);
    theirs->SetDocFeatureMode(kFeatureModeEnd);
    return result;
}

IMathUtility* GetAppMathUtility() {
    CKvApp* app = dnResLoader::GetApplication();
    IKelvane* host = app ? app->GetHostApp() : nullptr;
    IMathUtility* utility = nullptr;
    if (host)
        host->GetMathUtility(&utility);
    return utility;
}

void GetEntityModelPosition(IDispatch* entity, IMathUtility* utility, double& x, double& y, double& z) {
    kv::ComPtr<IPositionedEntity> positioned;
    if (!entity || !utility ||
        FAILED(entity->QueryInterface(IID_IPositionedEntity,
                                      reinterpret_cast<void**>(positioned.GetAddressOf()))) ||
        !positioned)
        return;
    double local[3] = {};
    double frame[16] = {};
    if (FAILED(positioned->GetLocalPoint(local)) || FAILED(positioned->GetTransform(frame)))
        return;
    VARIANT pointData = MakeDoubleArray(local, 3);
    VARIANT frameData = MakeDoubleArray(frame, 16);
    kv::ComPtr<IMathPoint> point;
    kv::ComPtr<IMathTransform> transform;
    utility->CreatePoint(pointData, &point);
    utility->CreateTransform(frameData, &transform);
    VariantClear(&pointData);
    VariantClear(&frameData);
    kv::ComPtr<IMathPoint> model;
    if (!point || !transform || FAILED(point->MultiplyTransform(transform, &model)) || !model)
        return;
    VARIANT values;
    VariantInit(&values);
    model->get_ArrayData(&values);
    const std::vector<double> coordinates = TakeDoubleArray(values, 3);
    // Guards the three reads below against a short array. The outputs are assigned together as the
    // last step, so a caller never sees a half-written position.
    if (coordinates.size() < 3)
        return;
    x = coordinates[0];
    y = coordinates[1];
    z = coordinates[2];
}

void CompareEntityPositionParam(IDispatch* first, IDispatch* second, int labelId, dnCompareList* list,
                                double* compared, double* equal) {
    if (!first || !second)
        return;
    kv::ComPtr<IPositionedEntity> a;
    kv::ComPtr<IPositionedEntity> b;
    first->QueryInterface(IID_IPositionedEntity, reinterpret_cast<void**>(a.GetAddressOf()));
    second->QueryInterface(IID_IPositionedEntity, reinterpret_cast<void**>(b.GetAddressOf()));
    // Both objects must be positioned entities before anything is tallied; otherwise the pair is
    // left out of the comparison altogether.
    if (!a || !b)
        return;
    kv::ComPtr<IMathUtility> utility;
    // GetAppMathUtility hands over a reference, and Attach takes it without adding another, so it
    // is released when this function ends.
    utility.Attach(GetAppMathUtility());
    if (!utility)
        return;
    dnposition positionA;
    dnposition positionB;
    GetEntityModelPosition(first, utility, positionA.x, positionA.y, positionA.z);
    GetEntityModelPosition(second, utility, positionB.x, positionB.y, positionB.z);
    const int kind = kRowKindPoint;
    ComparePositionParam(labelId, modParam<dnposition>(positionA), modParam<dnposition>(positionB), list,
                         compared, equal, &kind);
}
