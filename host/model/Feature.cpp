#include "host/model/Feature.h"

#include "host/api/HostEvents.h"
#include "host/api/ISelectionManager.h"
#include "host/geometry/EntitySelection.h"
#include "host/model/Document.h"
#include "host/model/VariantArrays.h"
#include "platform/com/Bstr.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace kv::host {

namespace {

/// A body's features: those that built or changed it in the last regeneration and, of those that
/// acted on no body (suppressed, or carrying settings only, as a flat pattern or the sheet-metal
/// settings of a flange), the ones whose parent features built it.
const bool kBodyFeaturesHooked = (SetBodyFeaturesHook([](IDispatch* owner, IBody2* body) {
                                      std::vector<IDispatch*> features;
                                      Document* document = dynamic_cast<Document*>(owner);
                                      if (!document)
                                          return features;
                                      // By name: a body kept over a regeneration (a rollback and back)
                                      // still stands for the body of that name.
                                      auto nameOf = [](IBody2* of) {
                                          BSTR text = nullptr;
                                          std::wstring name;
                                          if (SUCCEEDED(of->get_Name(&text)) && text)
                                              name = text;
                                          SysFreeString(text);
                                          return name;
                                      };
                                      const std::wstring name = nameOf(body);
                                      auto actsOn = [&](const Feature* feature) {
                                          for (IBody2* built : document->FeatureBodies(feature))
                                              if (built == body || nameOf(built) == name)
                                                  return true;
                                          return false;
                                      };
                                      for (Feature* feature : document->Features(true)) {
                                          bool counts = actsOn(feature);
                                          if (!counts && document->FeatureBodies(feature).empty())
                                              for (const Feature* parent : feature->Parents())
                                                  counts = counts || actsOn(parent);
                                          if (!counts)
                                              continue;
                                          feature->AddRef();
                                          features.push_back(static_cast<IFeature*>(feature));
                                      }
                                      return features;
                                  }),
                                  true);
/// The host's entity type code of a feature.
constexpr LONG kFeatureEntityType = 5;

/// A texture as SetTexture gave it.
class Texture final : public HostObject<ITexture> {
public:
    Texture(std::wstring name, double scale, double angle, bool option)
        : HostObject("texture"), name_(std::move(name)), scale_(scale), angle_(angle), option_(option) {}

    HRESULT get_Name(BSTR* name) override { return TextOut(name_, name); }
    HRESULT GetSource(BSTR* name, VARIANT_BOOL* found) override {
        if (!found)
            return E_POINTER;
        *found = 1;
        return TextOut(name_, name);
    }
    HRESULT get_Scale(double* scale) override { return Number(scale_, scale); }
    HRESULT get_Angle(double* angle) override { return Number(angle_, angle); }
    HRESULT get_Option(VARIANT_BOOL* option) override {
        if (!option)
            return E_POINTER;
        *option = option_ ? 1 : 0;
        return S_OK;
    }

private:
    ~Texture() override = default;
    static HRESULT Number(double value, double* out) {
        if (!out)
            return E_POINTER;
        *out = value;
        return S_OK;
    }

    std::wstring name_;
    double scale_;
    double angle_;
    bool option_;
};

/// Reference kinds (selection types) whose `feature` names a feature (sketch segments and points
/// their sketch).
bool RefersToFeature(LONG kind) {
    using namespace kv::host::selection_type;
    for (LONG named : {kRefPlaneType, kRefAxisType, kRefPointType, kSketchType, kSketchSegmentType,
                       kSketchPointType, kCoordinateSystemType, kBodyFeatureType, kRefCurveType})
        if (kind == named)
            return true;
    return false;
}
} // namespace

Feature::Feature(Document* document, Feature* parent, const FeatureData& data)
    : HostObject("feature"), document_(document), parent_(parent), typeName_(data.typeName), name_(data.name),
      description_(data.description), suppressedIn_(data.suppressedIn), locked_(data.locked),
      frozen_(data.frozen), editState_(data.editState), unknown_(data.unknown) {
    SetDefinition(data);
    if (data.texture)
        texture_.Attach(
            new Texture(data.texture->name, data.texture->scale, data.texture->angle, data.texture->option));
    for (const FeatureData& child : data.children) {
        kv::ComPtr<Feature> sub;
        sub.Attach(new Feature(document, this, child));
        children_.push_back(sub);
    }
    dimensions_ = std::make_unique<NoteCabinet>(document);
    std::vector<NoteData> dimensions = data.dimensions;
    for (NoteData& dimension : dimensions)
        dimension.type = 4;
    dimensions_->Load(dimensions);
    dimensions_->Place(static_cast<IDispatch*>(static_cast<IFeature*>(this)), -1, false);
}

FeatureData Feature::Data() const {
    FeatureData data;
    data.typeName = typeName_;
    data.name = name_;
    data.description = description_;
    data.suppressedIn = suppressedIn_;
    data.locked = locked_;
    data.frozen = frozen_;
    data.editState = editState_;
    data.unknown = unknown_;
    data.values = values_;
    data.configurationValues = configurationValues_;
    data.references = references_;
    data.sketch = sketch_;
    data.storedBodies = storedBodies_;
    data.appearance = appearance_;
    if (texture_) {
        TextureData texture;
        BSTR name = nullptr;
        texture_->get_Name(&name);
        texture.name = name ? name : L"";
        SysFreeString(name);
        VARIANT_BOOL option = 0;
        texture_->get_Scale(&texture.scale);
        texture_->get_Angle(&texture.angle);
        texture_->get_Option(&option);
        texture.option = option != 0;
        data.texture = texture;
    }
    for (const kv::ComPtr<Feature>& child : children_)
        data.children.push_back(child->Data());
    data.dimensions = dimensions_->Data();
    return data;
}

void Feature::SetDefinition(const FeatureData& data) {
    Edited();
    values_ = data.values;
    configurationValues_ = data.configurationValues;
    references_ = data.references;
    sketch_ = data.sketch;
    storedBodies_ = data.storedBodies;
    appearance_ = data.appearance;
}

LONG Feature::SelectionType() const {
    static const std::map<std::wstring, LONG> kinds = {
        {L"RefPlane", 4},
        {L"RefAxis", 5},
        {L"RefPoint", 6},
        {L"ProfileFeature", 9},
        {L"3DProfileFeature", 9},
        {L"CoordSys", 16},
        {L"RefCurve", 26},
        // Curve features are selected as features of their own kind.
        {L"CompositeCurve", 23},
        {L"3DSplineCurve", 23},
        {L"Helix", 23},
        {L"CurveInFile", 23}};
    auto found = kinds.find(typeName_);
    return found == kinds.end() ? selection_type::kBodyFeatureType : found->second;
}

bool Feature::IsSuppressedIn(const std::wstring& configuration) const {
    return std::find(suppressedIn_.begin(), suppressedIn_.end(), configuration) != suppressedIn_.end();
}

bool Feature::SuppressedWithFolders(const std::wstring& configuration) const {
    for (const Feature* folder = parent_; folder && folder->IsFolder(); folder = folder->parent_)
        if (folder->IsSuppressedIn(configuration))
            return true;
    return IsSuppressedIn(configuration);
}

void Feature::CopySuppression(const std::wstring& from, const std::wstring& to) {
    Edited();
    if (IsSuppressedIn(from) && !IsSuppressedIn(to))
        suppressedIn_.push_back(to);
    // A derived configuration starts with its parent's values too.
    if (auto values = configurationValues_.find(from); values != configurationValues_.end())
        configurationValues_.emplace(to, values->second);
    for (const kv::ComPtr<Feature>& child : children_)
        child->CopySuppression(from, to);
}

void Feature::RenameConfiguration(const std::wstring& from, const std::wstring& to) {
    Edited();
    std::replace(suppressedIn_.begin(), suppressedIn_.end(), from, to);
    if (auto values = configurationValues_.extract(from))
        configurationValues_[to] = std::move(values.mapped());
    for (const kv::ComPtr<Feature>& child : children_)
        child->RenameConfiguration(from, to);
}

void Feature::Edited() const {
    if (document_)
        document_->TreeEdited();
}

void Feature::Detach() {
    document_ = nullptr;
    dimensions_->Detach();
    for (const kv::ComPtr<Feature>& child : children_)
        child->Detach();
}

void Feature::RenameReferences(const std::wstring& from, const std::wstring& to) {
    Edited();
    for (auto& [name, list] : references_)
        for (EntityRef& reference : list)
            if (RefersToFeature(reference.kind) && reference.feature == from)
                reference.feature = to;
    for (const kv::ComPtr<Feature>& child : children_)
        child->RenameReferences(from, to);
}

void Feature::Adopt(const kv::ComPtr<Feature>& child) {
    Edited();
    child->parent_ = this;
    children_.push_back(child);
}

HRESULT Feature::Flag(bool value, VARIANT_BOOL* out) const {
    if (!out)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    *out = value ? 1 : 0;
    return S_OK;
}

// ---- IEntity ----

HRESULT Feature::GetType(LONG* type) {
    if (!type)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    *type = kFeatureEntityType;
    return S_OK;
}

HRESULT Feature::GetSelectionType(LONG* type) {
    if (!type)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    *type = SelectionType();
    return S_OK;
}

HRESULT Feature::Select(VARIANT_BOOL append, LONG mark, VARIANT_BOOL* selected) {
    if (!document_)
        return Log("Select", E_FAIL, LONG(append), mark);
    bool done = document_->SelectObject(this, SelectionType(), append != 0, mark);
    if (selected)
        *selected = done ? 1 : 0;
    return Log("Select", S_OK, LONG(append), mark);
}

HRESULT Feature::SelectWithData(VARIANT_BOOL append, IDispatch* data, VARIANT_BOOL* selected) {
    // Selection data carries the mark the feature is selected with.
    LONG mark = 0;
    kv::ComPtr<ISelectData> selection;
    if (data &&
        SUCCEEDED(data->QueryInterface(IID_ISelectData, reinterpret_cast<void**>(selection.GetAddressOf()))))
        selection->get_Mark(&mark);
    return Select(append, mark, selected);
}

HRESULT Feature::DeSelect(VARIANT_BOOL* done) {
    if (!document_)
        return E_FAIL;
    bool removed = document_->DeselectObject(this);
    if (done)
        *done = removed ? 1 : 0;
    return Log("DeSelect", S_OK);
}

HRESULT Feature::AttachTextItem(LONG, LONG, IDispatch*, LONG* index) {
    if (!document_)
        return E_FAIL;
    if (index)
        *index = 0;
    return Log("AttachTextItem", S_OK);
}

HRESULT Feature::GetComponent(IDispatch** component) {
    if (!component)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    *component = nullptr;
    return S_OK;
}

HRESULT Feature::GetFeature(IFeature** feature) {
    if (!document_)
        return E_FAIL;
    return HandOut(static_cast<IFeature*>(this), feature);
}

HRESULT Feature::DefineAttribute(BSTR name, LONG* id) {
    if (!id)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    *id = DefineAttributeName(InText(name));
    return Log("DefineAttribute", S_OK, name);
}

HRESULT Feature::SetAttributeText(LONG id, BSTR text) {
    if (!document_)
        return E_FAIL;
    return Log("SetAttributeText", attributes_.Set(id, InText(text)) ? S_OK : E_INVALIDARG, id, text);
}

HRESULT Feature::GetAttributeText(LONG id, BSTR* text) {
    if (!text)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    std::wstring value;
    if (!attributes_.Get(id, &value))
        return S_FALSE;
    return TextOut(value, text);
}

HRESULT Feature::RemoveAttribute(LONG id, VARIANT_BOOL* removed) {
    if (!document_)
        return E_FAIL;
    bool done = attributes_.Remove(id);
    if (removed)
        *removed = done ? 1 : 0;
    return Log("RemoveAttribute", S_OK, id);
}

HRESULT Feature::GetOwner(IDispatch** owner) {
    if (!document_)
        return E_FAIL;
    return HandOut(static_cast<IDispatch*>(document_->Interface()), owner);
}

HRESULT Feature::GetOwnerText(BSTR* text) {
    if (!document_)
        return E_FAIL;
    return TextOut(document_->Title(), text);
}

// ---- IFeature ----

HRESULT Feature::get_Name(BSTR* name) {
    if (!document_)
        return E_FAIL;
    return TextOut(name_, name);
}

HRESULT Feature::put_Name(BSTR name) {
    if (!document_)
        return Log("put_Name", E_FAIL, name);
    std::wstring wanted = InText(name);
    if (wanted.empty() || !document_->IsFeatureNameFree(wanted, this))
        return Log("put_Name", E_INVALIDARG, name);
    if (wanted != name_) {
        std::wstring was = name_;
        Edited();
        name_ = wanted;
        document_->FeatureRenamed(was, wanted);
        document_->MarkModified();
    }
    return Log("put_Name", S_OK, name);
}

HRESULT Feature::GetTypeName(BSTR* typeName) {
    if (!document_)
        return E_FAIL;
    return TextOut(typeName_, typeName);
}

HRESULT Feature::GetDescription(BSTR* description) {
    if (!document_)
        return E_FAIL;
    return TextOut(description_, description);
}

HRESULT Feature::GetNextFeature(IFeature** next) {
    if (!next)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    return HandOut(static_cast<IFeature*>(document_->NextSibling(this)), next);
}

HRESULT Feature::GetFirstSubFeature(IFeature** sub) {
    if (!sub)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    return HandOut(children_.empty() ? nullptr : static_cast<IFeature*>(children_.front().Get()), sub);
}

HRESULT Feature::GetNextSubFeature(IFeature** sub) {
    if (!sub)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    // Among the sub-features of one parent, the next one; a top-level feature has no next sub-feature.
    return HandOut(parent_ ? static_cast<IFeature*>(document_->NextSibling(this)) : nullptr, sub);
}

HRESULT Feature::IsSuppressed(VARIANT_BOOL* suppressed) {
    if (!document_)
        return suppressed ? E_FAIL : E_POINTER;
    return Flag(SuppressedWithFolders(document_->ActiveConfigurationName()), suppressed);
}

bool Feature::Suppress(LONG action, const std::vector<std::wstring>& configurations) {
    Edited();
    bool changed = false;
    for (const std::wstring& name : configurations) {
        auto found = std::find(suppressedIn_.begin(), suppressedIn_.end(), name);
        if (action == 0 && found == suppressedIn_.end()) {
            suppressedIn_.push_back(name);
            changed = true;
        } else if (action != 0 && found != suppressedIn_.end()) {
            suppressedIn_.erase(found);
            changed = true;
        }
    }
    if (action == 2)
        for (const kv::ComPtr<Feature>& child : children_)
            changed = child->Suppress(2, configurations) || changed;
    return changed;
}

bool Feature::Configurations(LONG option, const VARIANT& names, std::vector<std::wstring>* out) const {
    out->clear();
    if (option == 0 || option == 1) {
        out->push_back(document_->ActiveConfigurationName());
        return true;
    }
    if (option == 2) {
        *out = document_->ConfigurationNames();
        return true;
    }
    if (option != 3 || !VariantToTexts(names, out))
        return false;
    std::vector<std::wstring> known = document_->ConfigurationNames();
    return std::all_of(out->begin(), out->end(), [&](const std::wstring& name) {
        return std::find(known.begin(), known.end(), name) != known.end();
    });
}

HRESULT Feature::IsSuppressedInConfigs(LONG option, LONG count, VARIANT names, VARIANT* states) {
    if (!states)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    std::vector<std::wstring> configurations;
    if (!Configurations(option, names, &configurations) ||
        (option == 3 && LONG(configurations.size()) != count))
        return E_INVALIDARG;
    std::vector<VARIANT_BOOL> flags;
    for (const std::wstring& name : configurations)
        flags.push_back(SuppressedWithFolders(name) ? 1 : 0);
    VariantClear(states);
    FlagsToVariant(flags, states);
    return S_OK;
}

HRESULT Feature::SetSuppression(LONG action, LONG option, VARIANT names, VARIANT_BOOL* done) {
    if (!document_)
        return Log("SetSuppression", E_FAIL, action, option);
    std::vector<std::wstring> configurations;
    if (action < 0 || action > 2 || !Configurations(option, names, &configurations))
        return Log("SetSuppression", E_INVALIDARG, action, option);
    bool changed = Suppress(action, configurations);
    if (done)
        *done = 1;
    Log("SetSuppression", S_OK, action, option);
    if (changed) {
        document_->MarkModified();
        document_->Regenerate();
        if (document_)
            document_->FireDocumentEvent(event::kFeatureEdited);
    }
    return S_OK;
}

HRESULT Feature::GetErrorCode(LONG* code) {
    if (!code)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    *code = document_->BuildError(this);
    return S_OK;
}

HRESULT Feature::GetCreateState(LONG* state) {
    if (!state)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    *state = document_->BuildError(this) == 0 ? 1 : 0;
    return S_OK;
}

HRESULT Feature::GetEditState(LONG* state) {
    if (!state)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    *state = editState_;
    return S_OK;
}

HRESULT Feature::IsLocked(VARIANT_BOOL* locked) {
    return Flag(locked_, locked);
}
HRESULT Feature::IsFrozen(VARIANT_BOOL* frozen) {
    return Flag(frozen_, frozen);
}
HRESULT Feature::IsDerived(VARIANT_BOOL* derived) {
    return Flag(false, derived);
}
HRESULT Feature::get_ExcludedA(VARIANT_BOOL* excluded) {
    return Flag(false, excluded);
}
HRESULT Feature::get_ExcludedB(VARIANT_BOOL* excluded) {
    return Flag(false, excluded);
}
HRESULT Feature::GetFeatureFlag(VARIANT_BOOL* flag) {
    return Flag(false, flag);
}
HRESULT Feature::IsRolledBack(VARIANT_BOOL* rolledBack) {
    if (!document_)
        return rolledBack ? E_FAIL : E_POINTER;
    return Flag(document_->IsRolledBack(this), rolledBack);
}

std::vector<Feature*> Feature::Parents() const {
    std::vector<Feature*> parents;
    if (!document_)
        return parents;
    auto add = [&](Feature* feature) {
        if (feature && feature != this && std::find(parents.begin(), parents.end(), feature) == parents.end())
            parents.push_back(feature);
    };
    for (const kv::ComPtr<Feature>& child : children_)
        if (child->typeName_ == L"ProfileFeature" || child->typeName_ == L"3DProfileFeature") {
            add(child.Get());
            break;
        }
    for (const auto& [name, list] : references_)
        for (const EntityRef& reference : list)
            if (RefersToFeature(reference.kind))
                add(document_->FeatureNamed(reference.feature));
    // A sub-feature other than a profile sketch (a bend under its flange) is made by its owner.
    if (parent_ && typeName_ != L"ProfileFeature" && typeName_ != L"3DProfileFeature")
        add(parent_);
    std::vector<Feature*> ordered;
    for (Feature* feature : document_->Features(false))
        if (std::find(parents.begin(), parents.end(), feature) != parents.end())
            ordered.push_back(feature);
    return ordered;
}

bool Feature::HasParent(const Feature* candidate) const {
    if (!document_ || !candidate || candidate == this)
        return false;
    for (const kv::ComPtr<Feature>& child : children_)
        if (child->typeName_ == L"ProfileFeature" || child->typeName_ == L"3DProfileFeature") {
            if (child.Get() == candidate)
                return true;
            break;
        }
    for (const auto& [name, list] : references_)
        for (const EntityRef& reference : list)
            if (RefersToFeature(reference.kind) && reference.feature == candidate->name_ &&
                document_->FeatureNamed(reference.feature) == candidate)
                return true;
    return parent_ == candidate && typeName_ != L"ProfileFeature" && typeName_ != L"3DProfileFeature";
}

std::vector<Feature*> Feature::Dependents() const {
    std::vector<Feature*> dependents;
    if (!document_)
        return dependents;
    // Asking each feature for its ordered parents would walk the tree once per feature.
    const std::vector<Feature*> features = document_->Features(false);
    if (std::find(features.begin(), features.end(), this) == features.end())
        return dependents;
    for (Feature* feature : features)
        if (feature->HasParent(this))
            dependents.push_back(feature);
    return dependents;
}

HRESULT Feature::FeaturesOut(const std::vector<Feature*>& features, VARIANT* out) const {
    if (!out)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    std::vector<IDispatch*> objects;
    for (Feature* feature : features)
        objects.push_back(static_cast<IFeature*>(feature));
    VariantClear(out);
    ObjectsToVariant(objects, out);
    return S_OK;
}

template <class List> HRESULT Feature::CountOut(const List& list, LONG* count) const {
    if (!count)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    *count = LONG(list.size());
    return S_OK;
}

namespace {

/// The faces as an array of IFace2 in `*out`.
HRESULT FacesOut(const std::vector<kv::ComPtr<IFace2>>& faces, VARIANT* out) {
    std::vector<IDispatch*> objects;
    for (const kv::ComPtr<IFace2>& face : faces)
        objects.push_back(face.Get());
    VariantClear(out);
    ObjectsToVariant(objects, out);
    return S_OK;
}

} // namespace

HRESULT Feature::GetFaceCount(LONG* count) {
    if (!count)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    return Guarded([&] { return CountOut(document_->FeatureFaces(this, false), count); });
}

HRESULT Feature::GetFaces(VARIANT* faces) {
    if (!faces)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    return Guarded([&] { return FacesOut(document_->FeatureFaces(this, false), faces); });
}

HRESULT Feature::GetAffectedFaceCount(LONG* count) {
    if (!count)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    return Guarded([&] { return CountOut(document_->FeatureFaces(this, true), count); });
}

HRESULT Feature::GetAffectedFaces(VARIANT* faces) {
    if (!faces)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    return Guarded([&] { return FacesOut(document_->FeatureFaces(this, true), faces); });
}

HRESULT Feature::GetBodyCount(LONG* count) {
    if (!count)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    return CountOut(document_->FeatureBodies(this), count);
}

HRESULT Feature::GetBodies(VARIANT* bodies) {
    if (!bodies)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    std::vector<IDispatch*> objects;
    for (IBody2* body : document_->FeatureBodies(this))
        objects.push_back(body);
    VariantClear(bodies);
    ObjectsToVariant(objects, bodies);
    return S_OK;
}

HRESULT Feature::GetChildCount(LONG* count) {
    return Guarded([&] { return CountOut(Dependents(), count); });
}

HRESULT Feature::GetChildren(VARIANT* children) {
    return Guarded([&] { return FeaturesOut(Dependents(), children); });
}

HRESULT Feature::GetParentCount(LONG* count) {
    return Guarded([&] { return CountOut(Parents(), count); });
}

HRESULT Feature::GetParents(VARIANT* parents) {
    return Guarded([&] { return FeaturesOut(Parents(), parents); });
}

HRESULT Feature::IsFlagged(VARIANT_BOOL* flagged) {
    if (!document_)
        return flagged ? E_FAIL : E_POINTER;
    return Flag(SuppressedWithFolders(document_->ActiveConfigurationName()), flagged);
}

namespace {

std::vector<Feature*> LibraryMembers(const Feature& feature) {
    std::vector<Feature*> members;
    if (feature.TypeName() == L"LibraryFeature")
        for (const kv::ComPtr<Feature>& child : feature.Children())
            members.push_back(child.Get());
    return members;
}

} // namespace

HRESULT Feature::GetLibraryMemberCount(LONG* count) {
    return CountOut(LibraryMembers(*this), count);
}

HRESULT Feature::GetLibraryMembers(VARIANT* members) {
    return FeaturesOut(LibraryMembers(*this), members);
}

HRESULT Feature::GetMaterialPropertyValues(VARIANT, VARIANT* values) {
    if (!values)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    if (!appearance_)
        return S_FALSE;
    VariantClear(values);
    DoublesToVariant(std::vector<double>(appearance_->begin(), appearance_->end()), values);
    return S_OK;
}

HRESULT Feature::SetMaterialPropertyValues(VARIANT values, VARIANT, VARIANT_BOOL* done) {
    if (!document_)
        return Log("SetMaterialPropertyValues", E_FAIL);
    std::vector<double> given;
    if (!VariantToDoubles(values, &given) || given.size() != 9 ||
        !std::all_of(given.begin(), given.end(),
                     [](double v) { return std::isfinite(v) && v >= 0 && v <= 1; }))
        return Log("SetMaterialPropertyValues", E_INVALIDARG);
    std::array<double, 9> kept;
    std::copy(given.begin(), given.end(), kept.begin());
    appearance_ = kept;
    document_->MarkModified();
    if (done)
        *done = 1;
    return Log("SetMaterialPropertyValues", S_OK);
}

HRESULT Feature::RemoveMaterialProperty(VARIANT, VARIANT_BOOL* done) {
    if (!document_)
        return Log("RemoveMaterialProperty", E_FAIL);
    bool had = appearance_.has_value();
    appearance_.reset();
    if (had)
        document_->MarkModified();
    if (done)
        *done = had ? 1 : 0;
    return Log("RemoveMaterialProperty", S_OK);
}

HRESULT Feature::GetTexture(BSTR, ITexture** texture) {
    if (!texture)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    return HandOut(texture_.Get(), texture);
}

HRESULT Feature::SetTexture(BSTR name, double scale, double angle, VARIANT_BOOL option, VARIANT_BOOL* done) {
    if (!document_)
        return Log("SetTexture", E_FAIL, name, scale, angle);
    if (InText(name).empty() || !std::isfinite(scale) || scale <= 0 || !std::isfinite(angle))
        return Log("SetTexture", E_INVALIDARG, name, scale, angle);
    texture_.Attach(new Texture(InText(name), scale, angle, option != 0));
    document_->MarkModified();
    if (done)
        *done = 1;
    return Log("SetTexture", S_OK, name, scale, angle);
}

HRESULT Feature::GetFirstDisplayDimension(IDispatch** dimension) {
    if (!dimension)
        return E_POINTER;
    if (!document_)
        return Log("GetFirstDisplayDimension", E_FAIL);
    std::vector<Note*> all = dimensions_->All();
    if (all.empty())
        return Log("GetFirstDisplayDimension", S_FALSE);
    return Log("GetFirstDisplayDimension", HandOut(all.front()->KindObject(), dimension));
}

HRESULT Feature::GetNextDisplayDimension(IDispatch* after, IDispatch** dimension) {
    if (!dimension)
        return E_POINTER;
    if (!document_)
        return Log("GetNextDisplayDimension", E_FAIL);
    std::vector<Note*> all = dimensions_->All();
    for (std::size_t i = 0; i + 1 < all.size(); ++i)
        if (all[i]->KindObject() == after)
            return Log("GetNextDisplayDimension", HandOut(all[i + 1]->KindObject(), dimension));
    return Log("GetNextDisplayDimension", S_FALSE);
}

} // namespace kv::host
