/*
 * Binds a painter to a host feature through the feature record, from which the host feature and
 * document are reached. Appearance parameters are appended to the painter's list, filled from the
 * record and its parameter object, and written back as three whole values (colour, light and
 * texture) ready to be committed. Host calls for the title, selection and edit state go through
 * the same record and give a fixed answer when it is absent. Separately, a process-wide table
 * tells which parameter ids may be copied; until it is filled, each id answers 0.
 */
#include "tools/featurebrush/modKvfptFeature.h"

#include <map>
#include <memory>

#include "featurewrappers/modKvUnsupported.h"
#include "framework/app/dnResLoader.h"
#include "host/api/IFeature.h"
#include "host/api/IModelDoc.h"
#include "host/api/iids.h"
#include "platform/com/ComError.h"
#include "platform/com/ComPtr.h"
#include "tools/featurebrush/dnfptGuards.h"

namespace {

constexpr ULONG kNoColour = 0xFFFFFFFFu;

/// One appearance parameter as BuildParams appends it.
struct AppearanceRow {
    int id;
    UINT nameId;
    int valueType;
    int kind;
    int switchId;
    BYTE enabled;
};

// Row order is list order, so light value 5 comes ahead of values 1 to 4. The texture rows name
// fptIdTextureSwitch as their switch, and the switch row names itself.
constexpr AppearanceRow kAppearanceRows[] = {
    {fptIdColour, 550, fptColour, fptKindPlain, -1, 1},
    {fptIdColourText, 803, fptString, fptKindPlain, -1, 1},
    {fptIdLight, 551, fptLight, fptKindPlain, -1, 0},
    {fptIdLight5, 804, fptDouble, fptKindPlain, -1, 1},
    {fptIdLight1, 805, fptDouble, fptKindPlain, -1, 1},
    {fptIdLight2, 806, fptDouble, fptKindPlain, -1, 1},
    {fptIdLight3, 807, fptDouble, fptKindPlain, -1, 1},
    {fptIdLight4, 808, fptDouble, fptKindPlain, -1, 1},
    {fptIdLight6, 809, fptDouble, fptKindPlain, -1, 1},
    {fptIdTextureSwitch, 0, fptBool, fptKindSourceSwitch, fptIdTextureSwitch, 0},
    {fptIdTexture, 810, fptTexture, fptKindSwitchOn, fptIdTextureSwitch, 0},
    {fptIdTextureSource, 810, fptString, fptKindSwitchOn, fptIdTextureSwitch, 1},
    {fptIdTextureScalar, 811, fptDouble, fptKindSwitchOn, fptIdTextureSwitch, 1},
    {fptIdTextureAngle, 812, fptAngle, fptKindSwitchOn, fptIdTextureSwitch, 1},
    {fptIdTextureOption, 813, fptBool, fptKindSwitchOn, fptIdTextureSwitch, 1},
};

/// Light values 1 to 6 go into these parameters, in that order.
constexpr int kLightIds[6] = {fptIdLight1, fptIdLight2, fptIdLight3, fptIdLight4, fptIdLight5, fptIdLight6};

/// Inclusive id ranges with their flags.
struct IdRange {
    int first;
    int last;
};

constexpr IdRange kPaintable[] = {
    {1, 1},     {7, 7},     {9, 9},     {11, 13},   {15, 17},   {21, 40},   {51, 51},   {61, 61},
    {63, 63},   {71, 71},   {73, 73},   {75, 75},   {77, 81},   {83, 85},   {88, 89},   {91, 91},
    {95, 95},   {97, 97},   {101, 101}, {200, 200}, {205, 208}, {210, 299}, {350, 350}, {352, 352},
    {354, 354}, {356, 356}, {358, 358}, {361, 361}, {363, 363}, {367, 367}, {369, 369}, {371, 371},
    {373, 373}, {375, 375}, {377, 377}, {379, 379}, {391, 395}, {405, 405}, {409, 409}, {415, 415},
    {419, 419}, {421, 421}, {423, 426}, {428, 430}, {432, 440}, {445, 457}, {459, 463}, {465, 471},
    {474, 481}, {485, 491}, {501, 509}, {521, 524}, {526, 527}, {529, 537}, {550, 553}, {560, 570},
    {600, 600}, {605, 605}, {610, 610}, {612, 612}, {614, 614}, {616, 616}, {618, 623}, {631, 635},
    {645, 649}, {651, 666}, {681, 681}, {683, 683}, {687, 687}, {689, 689}, {691, 691}, {693, 693},
    {695, 695}, {697, 702}, {711, 716}, {720, 725}, {731, 733}, {735, 746}, {761, 790}, {801, 814},
    {818, 822},
};

// An id listed here answers 0, as does an id in neither table; 14, for example, falls between {11,
// 13} and {15, 17} and has no entry. Listing it makes the refusal explicit.
constexpr IdRange kNotPaintable[] = {
    {3, 3},     {5, 5},     {65, 65},   {87, 87},   {93, 93},   {99, 99},   {202, 202}, {365, 365},
    {401, 401}, {403, 403}, {407, 407}, {411, 411}, {413, 413}, {417, 417}, {427, 427}, {431, 431},
    {458, 458}, {472, 473}, {483, 484}, {492, 493}, {495, 498}, {500, 500}, {510, 511}, {520, 520},
    {525, 525}, {528, 528}, {571, 574}, {624, 627}, {685, 685}, {703, 705}, {717, 719}, {726, 729},
    {747, 750}, {791, 794}, {815, 817}, {823, 826},
};

// The map is created on first use, so it exists even when called during another file's static
// initialisation. It starts empty and has no lock of its own.
std::map<int, int>& PaintableIds() {
    static std::map<int, int> table;
    return table;
}

/// The full document interface of `document` (one reference), or null.
kv::ComPtr<IModelDoc2> FullDocument(IModelDoc* document) {
    // Stays null when the document is null or does not offer the interface, so callers test the
    // pointer and not an HRESULT.
    kv::ComPtr<IModelDoc2> model;
    if (document)
        document->QueryInterface(IID_IModelDoc2, reinterpret_cast<void**>(model.GetAddressOf()));
    return model;
}

// Red is the lowest byte, then green, then blue: 0x00336699 gives " (153,102,51)". The leading
// space is part of the text.
CString ColourText(ULONG colour) {
    CString text;
    text.Format(L" (%d,%d,%d)", static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
    return text;
}

} // namespace

// The record is not deleted here. The concrete painter that created it does that, as
// modKvfptNoParam does below.
modKvfptFeature::~modKvfptFeature() = default;

IFeature* modKvfptFeature::GetHostFeature() const {
    return feature ? feature->hostFeature : nullptr;
}

IModelDoc* modKvfptFeature::GetHostDocument() const {
    return feature ? feature->document : nullptr;
}

// Appends without clearing first, because adapters add their own parameters before calling this
// and would lose them. Calling it twice on one list therefore leaves duplicates, of which
// FindParam sees only the first.
void modKvfptFeature::BuildParams() {
    for (const AppearanceRow& row : kAppearanceRows) {
        modfptParam* param = AddParam(row.nameId, row.id, row.valueType, row.kind, row.switchId);
        // AddParam has no argument for this flag and a new parameter starts enabled, so the row's
        // value is set afterwards.
        param->enabled = row.enabled;
    }
}

// Only values are loaded; the state of each parameter stays as it was. Colour comes from the
// record itself, so it is loaded even when there is no parameter object and light and texture must
// be left out.
void modKvfptFeature::LoadValues() {
    if (!feature)
        return;
    const ULONG colour = feature->packedColour.value;
    if (modfptParam* p = FindParam(fptIdColour))
        p->SetColour(colour);
    if (modfptParam* p = FindParam(fptIdColourText))
        p->SetString(ColourText(colour));
    modKvFeature* wrapper = feature->GetParams();
    if (!wrapper)
        return;
    const modFeatLightProp& light = wrapper->lightProps.value;
    if (modfptParam* p = FindParam(fptIdLight))
        p->SetLight(light);
    // The ids do not run in step with the index: lightValues[0] goes to id 26, but lightValues[4]
    // goes to id 25 and lightValues[5] to id 30.
    for (int i = 0; i < 6; ++i)
        if (modfptParam* p = FindParam(kLightIds[i]))
            p->SetDouble(light.lightValues[i]);
    const modFeatTextureProp& texture = wrapper->textureProps.value;
    if (modfptParam* p = FindParam(fptIdTexture))
        p->SetTexture(texture);
    // Reduced to exactly 0 or 1, because GetValueText shows a byte as yes only when it equals 1.
    if (modfptParam* p = FindParam(fptIdTextureSwitch))
        p->SetByte(texture.hasTexture ? 1 : 0);
    if (modfptParam* p = FindParam(fptIdTextureSource))
        p->SetString(texture.textureSource);
    if (modfptParam* p = FindParam(fptIdTextureScalar))
        p->SetDouble(texture.textureScalar);
    if (modfptParam* p = FindParam(fptIdTextureAngle))
        p->SetDouble(texture.textureAngle);
    if (modfptParam* p = FindParam(fptIdTextureOption))
        p->SetByte(texture.textureOption ? 1 : 0);
}

// Only the whole colour, light and texture parameters are written back. The single light values,
// the texture details and the colour text are views of them, so a change made to those alone does
// not reach the record.
void modKvfptFeature::StoreAppearanceValues() {
    if (!feature)
        return;
    if (const modfptParam* p = FindParam(fptIdColour)) {
        const ULONG* colour = p->GetColour();
        // A parameter without a value writes 0 here and default structures below, and its state is
        // still passed on as the mode.
        feature->packedColour.value = colour ? *colour : 0;
        feature->packedColour.mode = p->state;
    }
    modKvFeature* wrapper = feature->GetParams();
    if (!wrapper)
        return;
    if (const modfptParam* p = FindParam(fptIdLight)) {
        const modFeatLightProp* light = p->GetLight();
        wrapper->lightProps.value = light ? *light : modFeatLightProp{};
        wrapper->lightProps.mode = p->state;
    }
    if (const modfptParam* p = FindParam(fptIdTexture)) {
        const modFeatTextureProp* texture = p->GetTexture();
        wrapper->textureProps.value = texture ? *texture : modFeatTextureProp{};
        wrapper->textureProps.mode = p->state;
    }
}

CString modKvfptFeature::GetDocumentTitle() {
    IModelDoc* document = GetHostDocument();
    CString title;
    if (!document)
        return title;
    _bstr_t text;
    // The call can succeed and still hand back a null string, so both are tested before the text
    // is used.
    if (SUCCEEDED(document->GetTitle(text.GetAddress())) && !!text)
        title = text.GetBSTR();
    return title;
}

void modKvfptFeature::SelectInHost(int append) {
    kv::ComPtr<IModelDoc2> document = FullDocument(GetHostDocument());
    if (!document || !GetHostFeature())
        return;
    dnResLoader scope;
    // While a selection notification is being handled, the current selection is left alone, and
    // only append == 1 adds this feature to it; with another value the method returns without
    // selecting.
    const bool notifying = dnfptFlags::inSelectionNotify;
    if (!notifying)
        document->ClearSelection();
    if (append != 1 && notifying)
        return;
    const _bstr_t name(feature->GetName());
    const _bstr_t type(L"BODYFEATURE");
    VARIANT_BOOL selected = 0;
    // The feature is found by name and type, not by position, so the coordinates stay zero. The
    // append argument is a VARIANT_BOOL, where true is -1.
    document->SelectByName(name.GetBSTR(), type.GetBSTR(), 0.0, 0.0, 0.0, append == 1 ? -1 : 0, &selected);
}

void modKvfptFeature::ClearHostSelection() {
    kv::ComPtr<IModelDoc2> document = FullDocument(GetHostDocument());
    if (!document)
        return;
    dnResLoader scope;
    if (!dnfptFlags::inSelectionNotify)
        document->ClearSelection();
}

bool modKvfptFeature::IsPaintBlocked() {
    IFeature* host = GetHostFeature();
    if (!host)
        return true;
    // Starting at -1 means that a call which succeeds without writing a state still counts as
    // blocked; only an explicit 0 allows painting.
    LONG state = -1;
    return FAILED(host->GetEditState(&state)) || state != 0;
}

modKvfptNoParam::modKvfptNoParam(IFeature* hostFeature, IModelDoc* document) {
    // The unique_ptr keeps the record from leaking if reading the name throws; ownership passes to
    // `feature` only at the end. When the host gives no name, the record keeps the one it was
    // constructed with.
    auto record = std::make_unique<modUnsupportedFeat>(hostFeature, document);
    if (hostFeature) {
        _bstr_t name;
        if (SUCCEEDED(hostFeature->get_Name(name.GetAddress())) && !!name)
            record->featureName = name.GetBSTR();
    }
    feature = record.release(); // the painter deletes its record
}

// The parameters go while the record still exists. The base destructor clears the list again,
// which does nothing on an empty one.
modKvfptNoParam::~modKvfptNoParam() {
    ClearParams();
    delete feature;
    feature = nullptr;
}

void BuildPaintableIdTable() {
    std::map<int, int>& table = PaintableIds();
    for (const IdRange& range : kPaintable)
        for (int id = range.first; id <= range.last; ++id)
            table[id] = 1;
    // Runs second, so an id that stood in both tables would end up as 0. Entries are assigned, not
    // inserted, which is why a second fill changes nothing.
    for (const IdRange& range : kNotPaintable)
        for (int id = range.first; id <= range.last; ++id)
            table[id] = 0;
}

int IsParamPaintable(int id) {
    const std::map<int, int>& table = PaintableIds();
    // Uses find because operator[] would add an entry for each unknown id asked about.
    const auto found = table.find(id);
    return found == table.end() ? 0 : found->second;
}

void ResetPaintableIdTableForTests() {
    PaintableIds().clear();
}
