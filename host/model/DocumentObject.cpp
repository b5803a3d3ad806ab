#include "host/model/DocumentObject.h"

#include "host/api/HostEvents.h"
#include "host/api/IKelvane.h"
#include "host/api/ISelectionManager.h"
#include "host/api/features/ICoreFeatureData.h"
#include "host/files/DocumentFile.h"
#include "host/geometry/EntitySelection.h"
#include "host/geometry/GeometryFactory.h"
#include "host/geometry/MathObjects.h"
#include "host/geometry/ModelEntities.h"
#include "host/model/Application.h"
#include "host/model/Callout.h"
#include "host/model/DocOption.h"
#include "host/model/Lights.h"
#include "host/model/TextFormat.h"
#include "host/model/VariantArrays.h"
#include "host/model/features/HoleParameters.h"
#include "platform/base/Utf.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>

namespace kv::host {

namespace {

/// Stored files larger than this are refused: they would have to live in memory with the document.
constexpr std::uintmax_t kMaxItemBytes = 256u << 20;

/// How far (metres) a regenerated face, edge or vertex may lie from the point a reference keeps
/// and still be the entity it names.
constexpr double kReferenceTolerance = 1e-6;

/// Reference kinds (selection types) that name a feature.
bool NamesFeature(LONG kind) {
    using namespace kv::host::selection_type;
    for (LONG named : {kRefPlaneType, kRefAxisType, kRefPointType, kSketchType, kCoordinateSystemType,
                       kBodyFeatureType, kCurveFeatureType, kRefCurveType})
        if (kind == named)
            return true;
    return false;
}

/// Planes, axes, points and reference curves are handed out as the object behind their feature
/// (callers ask it for the plane, axis, point or curve interface); the rest as the feature.
bool ResolvesToSpecificObject(LONG kind) {
    using namespace kv::host::selection_type;
    return kind == kRefPlaneType || kind == kRefAxisType || kind == kRefPointType || kind == kRefCurveType;
}

bool SameNoCase(const std::wstring& a, const std::wstring& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return std::towlower(x) == std::towlower(y);
           });
}

/// The event interface of each kind's documents.
const IID& EventsOf(DocumentKind kind) {
    switch (kind) {
    case DocumentKind::Assembly:
        return DIID_DAssemblyDocEvents;
    case DocumentKind::Drawing:
        return DIID_DDrawingDocEvents;
    default:
        return DIID_DPartDocEvents;
    }
}

/// A configuration name the host accepts.
bool IsConfigurationName(const std::wstring& name) {
    return !name.empty() && name.find_first_of(L"@/") == std::wstring::npos;
}

/// True for the select-by-name type texts that name features (case ignored).
bool NamesFeatures(const std::wstring& typeText) {
    std::wstring upper;
    for (wchar_t c : typeText)
        upper += wchar_t(std::towupper(c));
    return upper == L"BODYFEATURE" || upper == L"BOMFEATURE" || upper == L"PLANE" || upper == L"AXIS" ||
           upper == L"SKETCH" || upper == L"REFSURFACE";
}

} // namespace

namespace {

/// The open documents by their automation pointer. Entities hand the selection hook their owner
/// as a plain pointer that may outlive its document, so the hook looks it up here and never
/// follows a pointer it does not find.
std::map<IDispatch*, Document*>& OpenDocuments() {
    static std::map<IDispatch*, Document*> documents;
    return documents;
}

/// Routes an entity's Select, SelectWithData and DeSelect to its document's selection, which fires
/// the document's selection event when it changed.
HRESULT SelectEntity(IDispatch* owner, IDispatch* entity, bool select, bool append, LONG mark,
                     IDispatch* data, VARIANT_BOOL* done) {
    auto found = OpenDocuments().find(owner);
    if (!owner || found == OpenDocuments().end())
        return E_FAIL;
    Document* document = found->second;
    if (!select) {
        *done = document->DeselectObject(entity) ? 1 : 0;
        return S_OK;
    }
    // Selection data carries the mark the item is selected with.
    kv::ComPtr<ISelectData> callout;
    if (data &&
        SUCCEEDED(data->QueryInterface(IID_ISelectData, reinterpret_cast<void**>(callout.GetAddressOf()))))
        callout->get_Mark(&mark);
    LONG type = selection_type::kNone;
    kv::ComPtr<IEntity> asEntity;
    if (SUCCEEDED(entity->QueryInterface(IID_IEntity, reinterpret_cast<void**>(asEntity.GetAddressOf()))))
        asEntity->GetSelectionType(&type);
    *done = document->SelectObject(entity, type, append, mark) ? 1 : 0;
    // Selection data with a text shows that text as a callout at the entity.
    if (*done && callout) {
        BSTR text = nullptr;
        if (SUCCEEDED(callout->get_Text(&text)) && text && *text)
            AttachTextItem(owner, entity, callout.Get());
        SysFreeString(text);
    }
    return S_OK;
}

/// Answers a face's IEntity::GetFeature from its document's last build.
IDispatch* OwningFeature(IDispatch* owner, IDispatch* entity) {
    auto found = OpenDocuments().find(owner);
    if (!owner || found == OpenDocuments().end())
        return nullptr;
    Feature* feature = found->second->FaceOwner(entity);
    if (!feature)
        return nullptr;
    IDispatch* answer = static_cast<IFeature*>(feature);
    answer->AddRef();
    return answer;
}

SketchReferenceHooks& SketchHooks() {
    static SketchReferenceHooks hooks;
    return hooks;
}

} // namespace

void SetSketchReferenceHooks(SketchReferenceHooks hooks) {
    SketchHooks() = std::move(hooks);
}

const SketchReferenceHooks& GetSketchReferenceHooks() {
    return SketchHooks();
}

Document* CreateDocument(Application* application, DocumentData data, std::wstring path, std::wstring title,
                         bool readOnly, bool visible) {
    static const bool hooked =
        (SetEntitySelectionHook(SelectEntity), SetOwningFeatureHook(OwningFeature), true);
    (void)hooked;
    switch (data.kind) {
    case DocumentKind::Assembly:
        return new DocumentObject<IAssemblyDoc>(application, std::move(data), std::move(path),
                                                std::move(title), readOnly, visible);
    case DocumentKind::Drawing:
        return new DocumentObject<IDrawingDoc>(application, std::move(data), std::move(path),
                                               std::move(title), readOnly, visible);
    default:
        return new DocumentObject<IPartDoc>(application, std::move(data), std::move(path), std::move(title),
                                            readOnly, visible);
    }
}

template <class Chain>
DocumentObject<Chain>::DocumentObject(Application* application, DocumentData data, std::wstring path,
                                      std::wstring title, bool readOnly, bool visible)
    : HostObject<Chain>("document"), application_(application), kind_(data.kind), path_(std::move(path)),
      title_(std::move(title)), readOnly_(readOnly), visible_(visible),
      events_(static_cast<Chain*>(this), EventsOf(data.kind)) {
    Populate(std::move(data));
    OpenDocuments()[static_cast<IDispatch*>(static_cast<Chain*>(this))] = this;
    Load();
    extension_.Attach(new DocExtension(this));
    options_.Attach(new DocOptions(this));
    viewSettings_.Attach(new ViewSettings);
    finalizer_.Attach(new DocFinalizer);
    bodyState_.Attach(new BodyState(this));
    featureManager_.Attach(new FeatureManager(this));
    configurationManager_.Attach(new ConfigurationManager(this));
    selectionManager_.Attach(new SelectionManager(this));
}

template <class Chain> void DocumentObject<Chain>::Populate(DocumentData data) {
    active_ = data.activeConfiguration;
    properties_ = std::move(data.properties);
    summary_ = data.summary;
    references_ = std::move(data.references);
    namedViews_ = std::move(data.namedViews);
    items_ = std::move(data.items);
    unknown_ = std::move(data.unknown);
    rollbackBefore_ = std::move(data.rollbackBefore);
    sketches_.emplace(this);
    assembly_.emplace(this, application_, std::move(data.components));
    drawing_.emplace(this, application_, std::move(data.sheets), data.currentSheet);
    tables_.emplace(this, std::move(data.tables));
    notes_.emplace(this);
    // A part's or assembly's tables follow the annotations of its "DetailCabinet".
    notes_->SetContinuation([this](bool) -> IAnnotation* {
        std::vector<TableObject*> tables = tables_->Tables();
        return kind_ == DocumentKind::Drawing || tables.empty() ? nullptr : tables.front()->Annotation();
    });
    noteGroups_.emplace(this, data.noteGroups);
    ownAppearance_ = data.appearance.has_value();
    appearance_ = data.appearance ? *data.appearance : kDefaultAppearance;
    for (ConfigurationData& configuration : data.configurations) {
        kv::ComPtr<Configuration> object;
        object.Attach(new Configuration(this, std::move(configuration)));
        configurations_.push_back(object);
    }
    if (kind_ != DocumentKind::Drawing && configurations_.empty()) {
        ConfigurationData fallback;
        fallback.name = L"Default";
        kv::ComPtr<Configuration> object;
        object.Attach(new Configuration(this, std::move(fallback)));
        configurations_.push_back(object);
    }
    if (!configurations_.empty() && !FindConfiguration(active_))
        active_ = configurations_.front()->Data().name;
    for (const auto& [id, on] : data.preferences.toggles)
        preferences_.SetToggle(id, on);
    for (const auto& [id, value] : data.preferences.integers)
        preferences_.SetInteger(id, value);
    for (const auto& [id, value] : data.preferences.doubles)
        preferences_.SetDouble(id, value);
    for (const auto& [id, value] : data.preferences.texts)
        preferences_.SetText(id, value);
    for (const auto& [id, value] : data.preferences.textFormats)
        preferences_.SetTextFormat(id, value);
    for (const FeatureData& feature : data.features) {
        kv::ComPtr<Feature> object;
        object.Attach(new Feature(this, nullptr, feature));
        features_.push_back(object);
    }
    for (const BodyData& body : data.bodies) {
        kv::ComPtr<IBody2> object;
        object.Attach(CreateModelBody(body.shape, static_cast<IDispatch*>(static_cast<Chain*>(this)), title_,
                                      body.name));
        if (!object)
            continue;
        RestoreBodyAttributeTexts(object.Get(), body.attributes);
        RestoreBodyHiddenConfigurations(object.Get(), body.hiddenIn);
        bodies_.push_back(object);
    }
    for (const FeatureData& feature : data.features)
        if (feature.typeName == NoteCabinet::kCabinetType) {
            notes_->Load(feature.notes);
            break;
        }
}

template <class Chain> DocumentObject<Chain>::~DocumentObject() {
    // Close holds a reference while it runs; taking one here keeps its release from deleting the
    // document a second time when the last outside reference went without a close.
    this->AddRef();
    Close(false);
}

// ---- Document ----

template <class Chain> std::vector<std::wstring> DocumentObject<Chain>::ConfigurationNames() const {
    std::vector<std::wstring> names;
    for (const kv::ComPtr<Configuration>& configuration : configurations_)
        names.push_back(configuration->Data().name);
    return names;
}

template <class Chain>
bool DocumentObject<Chain>::RenameConfiguration(const std::wstring& oldName, const std::wstring& to) {
    // The caller may pass the configuration's own name, which changes below.
    const std::wstring from = oldName;
    Configuration* renamed = FindConfiguration(from);
    if (!renamed || !IsConfigurationName(to) || FindConfiguration(to))
        return false;
    renamed->Data().name = to;
    for (const kv::ComPtr<Configuration>& configuration : configurations_)
        if (configuration->Data().parent == from)
            configuration->Data().parent = to;
    for (const kv::ComPtr<Feature>& feature : features_)
        feature->RenameConfiguration(from, to);
    assembly_->RenameConfiguration(from, to);
    if (active_ == from)
        active_ = to;
    modified_ = true;
    return true;
}

template <class Chain>
Configuration* DocumentObject<Chain>::FindConfiguration(const std::wstring& name) const {
    for (const kv::ComPtr<Configuration>& configuration : configurations_)
        if (configuration->Data().name == name)
            return configuration.Get();
    return nullptr;
}

template <class Chain> std::vector<Configuration*> DocumentObject<Chain>::Configurations() const {
    std::vector<Configuration*> all;
    for (const kv::ComPtr<Configuration>& configuration : configurations_)
        all.push_back(configuration.Get());
    return all;
}

template <class Chain> Configuration* DocumentObject<Chain>::AddConfiguration(ConfigurationData data) {
    if (!open_ || kind_ == DocumentKind::Drawing || !IsConfigurationName(data.name) ||
        FindConfiguration(data.name) || (!data.parent.empty() && !FindConfiguration(data.parent)))
        return nullptr;
    // A derived configuration starts with its parent's suppression states.
    if (!data.parent.empty())
        for (const kv::ComPtr<Feature>& feature : features_)
            feature->CopySuppression(data.parent, data.name);
    kv::ComPtr<Configuration> object;
    object.Attach(new Configuration(this, std::move(data)));
    configurations_.push_back(object);
    active_ = object->Data().name;
    modified_ = true;
    return object.Get();
}

template <class Chain> Feature* DocumentObject<Chain>::FindFeature(const std::wstring& name) const {
    std::vector<const kv::ComPtr<Feature>*> pending;
    for (const kv::ComPtr<Feature>& feature : features_)
        pending.push_back(&feature);
    while (!pending.empty()) {
        const kv::ComPtr<Feature>* next = pending.back();
        pending.pop_back();
        if ((*next)->Name() == name)
            return next->Get();
        for (const kv::ComPtr<Feature>& child : (*next)->Children())
            pending.push_back(&child);
    }
    return nullptr;
}

template <class Chain>
bool DocumentObject<Chain>::IsFeatureNameFree(const std::wstring& name, const Feature* except) const {
    Feature* found = FindFeature(name);
    return !found || found == except;
}

template <class Chain> Feature* DocumentObject<Chain>::NextSibling(const Feature* feature) const {
    const std::vector<kv::ComPtr<Feature>>& siblings =
        feature->Parent() ? feature->Parent()->Children() : features_;
    for (std::size_t i = 0; i + 1 < siblings.size(); ++i)
        if (siblings[i].Get() == feature)
            return siblings[i + 1].Get();
    return nullptr;
}

template <class Chain>
bool DocumentObject<Chain>::SelectObject(IDispatch* object, LONG type, bool append, LONG mark) {
    if (!open_ || !object)
        return false;
    auto found = std::find_if(selection_.begin(), selection_.end(),
                              [object](const SelectionItem& item) { return item.object.Get() == object; });
    bool alone = found != selection_.end() && selection_.size() == 1;
    if (found != selection_.end() && found->mark == mark && (append || alone))
        return true; // already selected as asked: nothing changes, no event
    if (!append)
        selection_.clear();
    else if (found != selection_.end())
        selection_.erase(found);
    SelectionItem item;
    item.object = object;
    item.type = type;
    item.mark = mark;
    selection_.push_back(item);
    SelectionChanged();
    return true;
}

template <class Chain> bool DocumentObject<Chain>::DeselectObject(IDispatch* object) {
    auto found = std::find_if(selection_.begin(), selection_.end(),
                              [object](const SelectionItem& item) { return item.object.Get() == object; });
    if (found == selection_.end())
        return false;
    selection_.erase(found);
    SelectionChanged();
    return true;
}

template <class Chain> void DocumentObject<Chain>::SelectionChanged() {
    FireDocumentEvent(event::kSelectionChange);
}

template <class Chain> void DocumentObject<Chain>::FireDocumentEvent(DISPID id) {
    if (open_)
        events_.Point().Fire(id);
}

template <class Chain> void DocumentObject<Chain>::CreateView() {
    if (!open_)
        return;
    kv::ComPtr<ModelView> view;
    view.Attach(new ModelView(this));
    // A new window shows the display the document's other windows were switched to.
    view->SetDisplayMode(displayMode_, false);
    view->SetDisplayMode(6, edgesOver_);
    views_.push_back(view);
    activeView_ = view.Get();
    events_.Point().Fire(event::kViewCreated, static_cast<IDispatch*>(view.Get()));
    events_.Point().Fire(event::kViewActivated);
}

template <class Chain> void DocumentObject<Chain>::Close(bool notify) {
    if (!open_ || closing_)
        return;
    closing_ = true;
    // Keeps the document alive while sinks run: a handler may release the last outside reference.
    kv::ComPtr<IModelDoc2> keep(static_cast<IModelDoc2*>(this));
    if (notify)
        events_.Point().Fire(event::kDocumentDestroy);
    open_ = false;
    OpenDocuments().erase(static_cast<IDispatch*>(static_cast<Chain*>(this)));
    ClearEntityDisplay(static_cast<IDispatch*>(static_cast<Chain*>(this)));
    for (const kv::ComPtr<ModelView>& view : views_)
        notify ? view->Destroy() : view->Events().Point().UnadviseAll();
    views_.clear();
    activeView_ = nullptr;
    selection_.clear();
    shownBodies_.clear();
    DetachContent();
    extension_->Detach();
    options_->Detach();
    viewSettings_->Detach();
    bodyState_->Detach();
    configurationManager_->Detach();
    featureManager_->Detach();
    selectionManager_->Detach();
    for (const kv::ComPtr<UserUnit>& unit : units_)
        if (unit)
            unit->Detach();
    events_.Point().UnadviseAll();
    application_ = nullptr;
}

template <class Chain> void DocumentObject<Chain>::DetachContent() {
    regeneration_.Clear();
    for (const kv::ComPtr<Feature>& feature : features_)
        feature->Detach();
    for (const kv::ComPtr<IBody2>& body : bodies_)
        DetachModelBody(body.Get());
    for (const kv::ComPtr<IBody2>& body : parked_)
        DetachModelBody(body.Get());
    parked_.clear();
    for (const kv::ComPtr<Configuration>& configuration : configurations_)
        configuration->Detach();
    sketches_->Detach();
    notes_->Detach();
    noteGroups_->Detach();
    assembly_->Detach();
    drawing_->Detach();
    tables_->Detach();
}

template <class Chain> DocumentData DocumentObject<Chain>::Data() const {
    DocumentData data;
    data.kind = kind_;
    data.activeConfiguration = active_;
    for (const kv::ComPtr<Configuration>& configuration : configurations_)
        data.configurations.push_back(configuration->Data());
    data.properties = properties_;
    data.summary = summary_;
    data.references = references_;
    data.namedViews = namedViews_;
    data.items = items_;
    data.preferences.toggles = preferences_.Toggles();
    data.preferences.integers = preferences_.Integers();
    data.preferences.doubles = preferences_.Doubles();
    data.preferences.texts = preferences_.Texts();
    data.preferences.textFormats = preferences_.TextFormats();
    bool notesWritten = false;
    for (const kv::ComPtr<Feature>& feature : features_) {
        data.features.push_back(feature->Data());
        if (!notesWritten && feature->TypeName() == NoteCabinet::kCabinetType) {
            data.features.back().notes = notes_->Data();
            notesWritten = true;
        }
    }
    data.rollbackBefore = rollbackBefore_;
    if (ownAppearance_)
        data.appearance = appearance_;
    for (const kv::ComPtr<IBody2>& body : bodies_) {
        BSTR name = nullptr;
        body->get_Name(&name);
        data.bodies.push_back({InText(name), ShapeOfBody(body.Get()), BodyAttributeTexts(body.Get()),
                               BodyHiddenConfigurations(body.Get())});
        SysFreeString(name);
    }
    data.components = assembly_->Data();
    data.sheets = drawing_->Data();
    data.currentSheet = drawing_->CurrentSheetName();
    data.tables = tables_->Data();
    data.noteGroups = noteGroups_->Data();
    data.unknown = unknown_;
    return data;
}

template <class Chain> std::vector<IBody2*> DocumentObject<Chain>::Bodies() const {
    std::vector<IBody2*> bodies;
    for (const kv::ComPtr<IBody2>& body : bodies_)
        bodies.push_back(body.Get());
    return bodies;
}

template <class Chain>
kv::ComPtr<IDispatch> DocumentObject<Chain>::ResolveReference(const EntityRef& reference) {
    kv::ComPtr<IDispatch> found;
    if (!open_)
        return found;
    using namespace kv::host::selection_type;
    const SketchReferenceHooks& hooks = SketchHooks();
    if (reference.kind == kSketchType || reference.kind == kSketchSegmentType || reference.kind == kSketchPointType) {
        Feature* sketch = FindFeature(reference.feature);
        if (sketch && hooks.resolve)
            found = hooks.resolve(this, sketch, reference);
        if (found || reference.kind != kSketchType)
            return found;
    }
    if (NamesFeature(reference.kind)) {
        Feature* feature = FindFeature(reference.feature);
        IDispatch* specific = feature && ResolvesToSpecificObject(reference.kind)
                                  ? Sketches().SpecificObject(feature)
                                  : nullptr;
        if (specific)
            found = specific;
        else
            found = static_cast<IFeature*>(feature);
        return found;
    }
    if (reference.kind == kSolidBodyType) {
        if (reference.index >= 0 && reference.index < LONG(bodies_.size()))
            found = bodies_[std::size_t(reference.index)].Get();
        return found;
    }
    if (reference.kind != kLocatedFace && reference.kind != kLocatedEdge && reference.kind != kLocatedVertex)
        return found;
    double nearest = kReferenceTolerance;
    for (const kv::ComPtr<IBody2>& body : bodies_) {
        double distance = nearest;
        kv::ComPtr<IDispatch> entity;
        entity.Attach(NearestBodyEntity(body.Get(), reference.kind, reference.point, nearest, &distance));
        if (entity && (!found || distance < nearest)) {
            found = entity;
            nearest = distance;
        }
    }
    return found;
}

template <class Chain> EntityRef DocumentObject<Chain>::ReferenceTo(IDispatch* object) {
    EntityRef reference;
    if (!open_ || !object)
        return reference;
    if (auto* feature = dynamic_cast<Feature*>(object); feature && FindFeature(feature->Name()) == feature) {
        reference.kind = feature->SelectionType();
        reference.feature = feature->Name();
        return reference;
    }
    for (std::size_t i = 0; i < bodies_.size(); ++i)
        if (static_cast<IDispatch*>(bodies_[i].Get()) == object) {
            reference.kind = 76;
            reference.index = LONG(i);
            return reference;
        }
    IBody2* body = nullptr;
    LONG kind = 0;
    std::array<double, 3> point{};
    if (LocateBodyEntity(object, &body, &kind, &point)) {
        bool ours = std::any_of(bodies_.begin(), bodies_.end(),
                                [body](const kv::ComPtr<IBody2>& mine) { return mine.Get() == body; });
        if (ours) {
            reference.kind = kind;
            reference.point = point;
        }
        return reference;
    }
    const SketchReferenceHooks& hooks = SketchHooks();
    if (hooks.name && !hooks.name(this, object, &reference))
        reference = EntityRef();
    return reference;
}

template <class Chain> Feature* DocumentObject<Chain>::AppendFeature(const FeatureData& data) {
    if (!open_ || kind_ == DocumentKind::Drawing || data.name.empty() || FindFeature(data.name))
        return nullptr;
    kv::ComPtr<Feature> feature;
    feature.Attach(new Feature(this, nullptr, data));
    features_.push_back(feature);
    modified_ = true;
    return feature.Get();
}

template <class Chain> bool DocumentObject<Chain>::RemoveFeature(Feature* feature) {
    auto found = std::find_if(features_.begin(), features_.end(),
                              [feature](const kv::ComPtr<Feature>& mine) { return mine.Get() == feature; });
    if (!open_ || found == features_.end())
        return false;
    DeselectObject(static_cast<IFeature*>(feature));
    sketches_->FeatureRemoved(feature);
    feature->Detach();
    features_.erase(found);
    modified_ = true;
    return true;
}

template <class Chain> std::vector<FeatureData> DocumentObject<Chain>::BuildOrder() const {
    std::vector<FeatureData> order;
    std::function<void(const Feature*, const std::vector<std::wstring>&)> add =
        [&](const Feature* feature, const std::vector<std::wstring>& folderSuppression) {
            FeatureData data = feature->Data();
            for (const std::wstring& configuration : folderSuppression)
                if (std::find(data.suppressedIn.begin(), data.suppressedIn.end(), configuration) ==
                    data.suppressedIn.end())
                    data.suppressedIn.push_back(configuration);
            if (!feature->IsFolder()) {
                order.push_back(std::move(data));
                return;
            }
            for (const kv::ComPtr<Feature>& child : feature->Children())
                add(child.Get(), data.suppressedIn);
        };
    for (const kv::ComPtr<Feature>& feature : features_)
        add(feature.Get(), {});
    return order;
}

template <class Chain> std::vector<Feature*> DocumentObject<Chain>::BuildEntries() const {
    std::vector<Feature*> entries;
    std::function<void(Feature*)> add = [&](Feature* feature) {
        if (!feature->IsFolder()) {
            entries.push_back(feature);
            return;
        }
        for (const kv::ComPtr<Feature>& child : feature->Children())
            add(child.Get());
    };
    for (const kv::ComPtr<Feature>& feature : features_)
        add(feature.Get());
    return entries;
}

template <class Chain> Feature* DocumentObject<Chain>::EntryOf(const Feature* feature) const {
    Feature* entry = const_cast<Feature*>(feature);
    while (entry && entry->Parent() && !entry->Parent()->IsFolder())
        entry = entry->Parent();
    while (entry && entry->IsFolder())
        entry = entry->Children().empty() ? nullptr : entry->Children().front().Get();
    return entry;
}

template <class Chain> bool DocumentObject<Chain>::Compute(builder::BuildResult* result) {
    failed_.clear();
    std::vector<FeatureData> order = BuildOrder();
    if (kind_ != DocumentKind::Part || !builder::HasGeometry(order)) {
        outcomes_.clear();
        faceFeatures_.clear();
        regeneration_.Clear();
        return false;
    }
    *result = builder::Regenerate(order, active_, rollbackBefore_, &regeneration_);
    outcomes_ = result->features;
    for (const auto& [name, outcome] : outcomes_)
        if (outcome.errorCode != 0)
            failed_.push_back(name);
    return true;
}

template <class Chain> std::vector<std::wstring> DocumentObject<Chain>::Build() {
    builder::BuildResult result;
    if (Compute(&result))
        TakeBodies(std::move(result.bodies));
    return failed_;
}

template <class Chain> void DocumentObject<Chain>::Load() {
    builder::BuildResult result;
    // A tree that does not build (a file from a writer that kept no definitions, or one whose
    // features fail) must not cost the file its bodies: they stay until the tree builds.
    if (Compute(&result) && (failed_.empty() || bodies_.empty()))
        TakeBodies(std::move(result.bodies));
}

template <class Chain> void DocumentObject<Chain>::TakeBodies(std::vector<builder::BuiltBody> built) {
    IDispatch* self = static_cast<IDispatch*>(static_cast<Chain*>(this));
    std::vector<kv::ComPtr<IBody2>> bodies;
    faceFeatures_.clear();
    std::vector<kv::ComPtr<IBody2>> previous = bodies_;
    previous.insert(previous.end(), parked_.begin(), parked_.end());
    parked_.clear();
    const bool rolledBack = RolledBackCount() > 0;
    std::vector<std::wstring> previousNames;
    for (const kv::ComPtr<IBody2>& old : previous) {
        BSTR name = nullptr;
        if (old)
            old->get_Name(&name);
        previousNames.push_back(InText(name));
        SysFreeString(name);
    }
    for (builder::BuiltBody& body : built) {
        // A body of the same name carries on: its unchanged entities keep their objects.
        kv::ComPtr<IBody2> object;
        for (std::size_t i = 0; i < previous.size(); ++i) {
            kv::ComPtr<IBody2>& old = previous[i];
            if (old && previousNames[i] == body.name && RegenerateModelBody(old.Get(), body.shape)) {
                object = std::move(old);
                break;
            }
        }
        if (!object)
            object.Attach(CreateModelBody(body.shape, self, title_, body.name));
        if (!object)
            continue;
        bodies.push_back(object);
        faceFeatures_.emplace_back(std::move(body.faceOwners), std::move(body.faceFeatures));
    }
    for (const kv::ComPtr<IBody2>& gone : previous) {
        if (gone && rolledBack)
            parked_.push_back(gone);
        else if (gone)
            DetachModelBody(gone.Get());
    }
    bodies_ = std::move(bodies);
    // Selected entities that did not survive the regeneration leave the selection.
    std::size_t before = selection_.size();
    std::erase_if(selection_, [this](const SelectionItem& item) {
        bool entity = item.type == kLocatedFace || item.type == kLocatedEdge || item.type == kLocatedVertex ||
                      item.type == selection_type::kSolidBodyType;
        return entity && ReferenceTo(item.object.Get()).kind == 0;
    });
    if (selection_.size() != before)
        SelectionChanged();
}

template <class Chain>
void DocumentObject<Chain>::FeatureRenamed(const std::wstring& from, const std::wstring& to) {
    for (const kv::ComPtr<Feature>& feature : features_)
        feature->RenameReferences(from, to);
    tables_->FeatureRenamed(from, to);
    for (std::wstring* name : {&rollbackBefore_, &previousRollback_})
        if (*name == from)
            *name = to;
    std::replace(failed_.begin(), failed_.end(), from, to);
    if (auto outcome = outcomes_.extract(from))
        outcomes_[to] = std::move(outcome.mapped());
    for (auto& [owners, makers] : faceFeatures_) {
        std::replace(owners.begin(), owners.end(), from, to);
        for (std::vector<std::wstring>& list : makers)
            std::replace(list.begin(), list.end(), from, to);
    }
}

template <class Chain> std::vector<Feature*> DocumentObject<Chain>::Features(bool topLevelOnly) const {
    std::vector<Feature*> all;
    std::function<void(Feature*)> add = [&](Feature* feature) {
        all.push_back(feature);
        if (!topLevelOnly)
            for (const kv::ComPtr<Feature>& child : feature->Children())
                add(child.Get());
    };
    for (const kv::ComPtr<Feature>& feature : features_)
        add(feature.Get());
    return all;
}

template <class Chain> bool DocumentObject<Chain>::EditRollback(LONG code, const std::wstring& name) {
    if (!open_)
        return false;
    std::vector<Feature*> entries = BuildEntries();
    std::wstring target;
    if (code == 2) {
        target = previousRollback_;
    } else if (code == 3 || code == 4) {
        Feature* named = FindFeature(name);
        if (!named)
            return false;
        // A folder spans its features: before its first, after its last.
        Feature* last = named;
        while (last && last->IsFolder())
            last = last->Children().empty() ? nullptr : last->Children().back().Get();
        Feature* entry = code == 3 ? EntryOf(named) : EntryOf(last);
        auto at = std::find(entries.begin(), entries.end(), entry);
        if (at == entries.end())
            return false;
        if (code == 4)
            ++at;
        target = at == entries.end() ? std::wstring() : (*at)->Name();
    } else if (code != 1) {
        return false;
    }
    previousRollback_ = rollbackBefore_;
    if (target != rollbackBefore_) {
        rollbackBefore_ = target;
        modified_ = true;
    }
    Regenerate();
    return true;
}

template <class Chain> LONG DocumentObject<Chain>::RolledBackCount() const {
    LONG count = 0;
    for (const kv::ComPtr<Feature>& feature : features_)
        count += IsRolledBack(feature.Get()) ? 1 : 0;
    return count;
}

template <class Chain> bool DocumentObject<Chain>::IsRolledBack(const Feature* feature) const {
    if (rollbackBefore_.empty() || !feature)
        return false;
    std::vector<Feature*> entries = BuildEntries();
    auto bar = std::find_if(entries.begin(), entries.end(),
                            [&](const Feature* entry) { return entry->Name() == rollbackBefore_; });
    Feature* entry = EntryOf(feature);
    if (!entry)
        return false;
    return std::find(bar, entries.end(), entry) != entries.end();
}

template <class Chain> Feature* DocumentObject<Chain>::InsertFolderFromSelection() {
    if (!open_)
        return nullptr;
    std::vector<std::size_t> chosen;
    for (std::size_t i = 0; i < features_.size(); ++i) {
        IDispatch* object = static_cast<IFeature*>(features_[i].Get());
        if (std::any_of(selection_.begin(), selection_.end(),
                        [object](const SelectionItem& item) { return item.object.Get() == object; }))
            chosen.push_back(i);
    }
    // A folder holds neighbours: gathering features from apart would change the build order.
    if (chosen.empty() || chosen.back() - chosen.front() + 1 != chosen.size())
        return nullptr;
    FeatureData folder;
    folder.typeName = L"FtrFolder";
    for (int n = 1; folder.name.empty(); ++n)
        if (!FindFeature(L"Folder" + std::to_wstring(n)))
            folder.name = L"Folder" + std::to_wstring(n);
    kv::ComPtr<Feature> made;
    made.Attach(new Feature(this, nullptr, folder));
    for (std::size_t i : chosen)
        made->Adopt(features_[i]);
    features_.erase(features_.begin() + std::ptrdiff_t(chosen.front()),
                    features_.begin() + std::ptrdiff_t(chosen.back() + 1));
    features_.insert(features_.begin() + std::ptrdiff_t(chosen.front()), made);
    modified_ = true;
    FireDocumentEvent(event::kFeatureEdited);
    return made.Get();
}

template <class Chain> LONG DocumentObject<Chain>::BuildError(const Feature* feature) const {
    auto found = outcomes_.find(feature->Name());
    return found == outcomes_.end() ? 0 : found->second.errorCode;
}

template <class Chain>
std::vector<kv::ComPtr<IFace2>> DocumentObject<Chain>::FeatureFaces(const Feature* feature, bool affected) {
    std::vector<kv::ComPtr<IFace2>> faces;
    for (std::size_t b = 0; b < faceFeatures_.size() && b < bodies_.size(); ++b) {
        const auto& [owners, makers] = faceFeatures_[b];
        for (std::size_t i = 0; i < owners.size(); ++i) {
            bool counts = affected && i < makers.size() ? std::find(makers[i].begin(), makers[i].end(),
                                                                    feature->Name()) != makers[i].end()
                                                        : owners[i] == feature->Name();
            if (!counts)
                continue;
            kv::ComPtr<IFace2> face;
            face.Attach(FaceOfBody(bodies_[b].Get(), int(i)));
            if (face)
                faces.push_back(face);
        }
    }
    return faces;
}

template <class Chain> Feature* DocumentObject<Chain>::FaceOwner(IDispatch* face) {
    for (std::size_t b = 0; b < faceFeatures_.size() && b < bodies_.size(); ++b) {
        const std::vector<std::wstring>& owners = faceFeatures_[b].first;
        for (std::size_t i = 0; i < owners.size(); ++i) {
            kv::ComPtr<IFace2> candidate;
            candidate.Attach(FaceOfBody(bodies_[b].Get(), int(i)));
            if (candidate && static_cast<IDispatch*>(candidate.Get()) == face)
                return FindFeature(owners[i]);
        }
    }
    return nullptr;
}

template <class Chain>
std::vector<IBody2*> DocumentObject<Chain>::FeatureBodies(const Feature* feature) const {
    std::vector<IBody2*> bodies;
    auto found = outcomes_.find(feature->Name());
    if (found == outcomes_.end())
        return bodies;
    for (std::size_t index : found->second.bodies)
        if (index < bodies_.size())
            bodies.push_back(bodies_[index].Get());
    return bodies;
}

template <class Chain> bool DocumentObject<Chain>::Regenerate() {
    if (!open_)
        return false;
    // Sinks may release the document while it regenerates.
    kv::ComPtr<IModelDoc2> keep(static_cast<IModelDoc2*>(this));
    FireDocumentEvent(event::kRegenerationPre);
    if (!open_)
        return false;
    bool built = Build().empty();
    FireDocumentEvent(event::kRegenerationPost);
    return built;
}

template <class Chain>
bool DocumentObject<Chain>::ApplyFeatureData(Feature* feature, const FeatureData& data) {
    if (!open_ || !feature || FindFeature(feature->Name()) != feature)
        return false;
    // Sinks may release the document while it regenerates.
    kv::ComPtr<IModelDoc2> keep(static_cast<IModelDoc2*>(this));
    kv::ComPtr<Feature> keepFeature(feature);
    FireDocumentEvent(event::kRegenerationPre);
    if (!open_)
        return false;
    const std::vector<std::wstring> failedBefore = failed_;
    const auto outcomesBefore = outcomes_;
    const auto facesBefore = faceFeatures_;
    FeatureData old = feature->Data();
    feature->SetDefinition(data);
    builder::BuildResult result;
    bool builds = Compute(&result);
    // The change failed when it made a feature fail that built before. The bodies are then left
    // as they are, entity objects and all: nothing of the trial reaches them.
    bool broke = std::any_of(failed_.begin(), failed_.end(), [&](const std::wstring& name) {
        return std::find(failedBefore.begin(), failedBefore.end(), name) == failedBefore.end();
    });
    if (broke) {
        feature->SetDefinition(old);
        failed_ = failedBefore;
        outcomes_ = outcomesBefore;
        faceFeatures_ = facesBefore;
    } else if (builds) {
        TakeBodies(std::move(result.bodies));
    }
    FireDocumentEvent(event::kRegenerationPost);
    if (broke || !open_)
        return false;
    modified_ = true;
    FireDocumentEvent(event::kFeatureEdited);
    return true;
}

// ---- IModelDoc ----

template <class Chain> HRESULT DocumentObject<Chain>::GetType(LONG* type) {
    if (!type)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    *type = LONG(kind_);
    return S_OK;
}

template <class Chain> HRESULT DocumentObject<Chain>::GetTitle(BSTR* title) {
    return open_ ? TextOut(title_, title) : E_FAIL;
}

template <class Chain> HRESULT DocumentObject<Chain>::GetPathName(BSTR* path) {
    return open_ ? TextOut(path_, path) : E_FAIL;
}

template <class Chain> HRESULT DocumentObject<Chain>::get_Visible(VARIANT_BOOL* visible) {
    if (!visible)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    *visible = visible_ ? 1 : 0;
    return S_OK;
}

template <class Chain> HRESULT DocumentObject<Chain>::put_Visible(VARIANT_BOOL visible) {
    if (!open_)
        return this->Log("put_Visible", E_FAIL, LONG(visible));
    visible_ = visible != 0;
    return this->Log("put_Visible", S_OK, LONG(visible));
}

template <class Chain> HRESULT DocumentObject<Chain>::IsOpenedReadOnly(VARIANT_BOOL* readOnly) {
    if (!readOnly)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    *readOnly = readOnly_ ? 1 : 0;
    return S_OK;
}

template <class Chain> HRESULT DocumentObject<Chain>::IsOpenedViewOnly(VARIANT_BOOL* viewOnly) {
    if (!viewOnly)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    *viewOnly = viewOnly_ ? 1 : 0;
    return S_OK;
}

template <class Chain>
HRESULT DocumentObject<Chain>::GetEditLock(BSTR* holder, LONG* kind, VARIANT_BOOL* locked) {
    if (!kind || !locked)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    *kind = lockHolder_.empty() ? 0 : 1;
    *locked = lockHolder_.empty() ? 0 : 1;
    return TextOut(lockHolder_, holder);
}

template <class Chain> HRESULT DocumentObject<Chain>::GetActiveEditObject(IDispatch** object) {
    if (object && open_ && kind_ == DocumentKind::Assembly)
        if (Component* edited = assembly_->EditedComponent())
            return HandOut(static_cast<IDispatch*>(edited), object);
    return sketches_->GetActiveEditObject(object);
}

template <class Chain> bool DocumentObject<Chain>::SetEditTarget(const std::wstring& component) {
    return open_ && kind_ == DocumentKind::Assembly && assembly_->EditInContext(component);
}

// ---- IModelDoc2: identity and state ----

template <class Chain> HRESULT DocumentObject<Chain>::GetKindCode(LONG* code) {
    if (!code)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    *code = LONG(kind_) - 1;
    return S_OK;
}

template <class Chain> HRESULT DocumentObject<Chain>::SetTitle(BSTR title) {
    if (!open_ || !path_.empty() || InText(title).empty())
        return this->Log("SetTitle", open_ && path_.empty() ? E_INVALIDARG : E_FAIL, title);
    title_ = InText(title);
    return this->Log("SetTitle", S_OK, title);
}

template <class Chain> HRESULT DocumentObject<Chain>::GetSaveFlag(VARIANT_BOOL* modified) {
    if (!modified)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    *modified = modified_ ? 1 : 0;
    return S_OK;
}

template <class Chain> HRESULT DocumentObject<Chain>::SetBlockingState(LONG state) {
    if (!open_)
        return this->Log("SetBlockingState", E_FAIL, state);
    if (state != 2 && state != 3)
        return this->Log("SetBlockingState", E_INVALIDARG, state);
    blocking_ = state;
    return this->Log("SetBlockingState", S_OK, state);
}

template <class Chain> HRESULT DocumentObject<Chain>::ResetBlockingState() {
    if (!open_)
        return this->Log("ResetBlockingState", E_FAIL);
    blocking_ = 0;
    return this->Log("ResetBlockingState", S_OK);
}

template <class Chain> HRESULT DocumentObject<Chain>::GetBlockingState(LONG* state) {
    if (!state)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    *state = blocking_;
    return S_OK;
}

template <class Chain> HRESULT DocumentObject<Chain>::GetNext(IModelDoc2** next) {
    if (!next)
        return E_POINTER;
    if (!open_ || !application_)
        return E_FAIL;
    return HandOut(application_->NextDocument(this), next);
}

template <class Chain> HRESULT DocumentObject<Chain>::GetExtension(IDocExtension** extension) {
    return open_ ? HandOut(static_cast<IDocExtension*>(extension_.Get()), extension) : E_FAIL;
}

// ---- configurations ----

template <class Chain>
HRESULT DocumentObject<Chain>::GetConfigurationManager(IConfigurationManager** manager) {
    return open_ ? HandOut(static_cast<IConfigurationManager*>(configurationManager_.Get()), manager)
                 : E_FAIL;
}

template <class Chain> HRESULT DocumentObject<Chain>::GetActiveConfiguration(IConfiguration** configuration) {
    return open_ ? HandOut(static_cast<IConfiguration*>(FindConfiguration(active_)), configuration) : E_FAIL;
}

template <class Chain> HRESULT DocumentObject<Chain>::GetConfigurationCount(LONG* count) {
    if (!count)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    *count = LONG(configurations_.size());
    return S_OK;
}

template <class Chain> HRESULT DocumentObject<Chain>::GetConfigurationNames(VARIANT* names) {
    if (!names)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    VariantClear(names);
    TextsToVariant(ConfigurationNames(), names);
    return S_OK;
}

template <class Chain>
HRESULT DocumentObject<Chain>::AddConfiguration(BSTR name, BSTR comment, BSTR alternateName, LONG options,
                                                IConfiguration** configuration) {
    if (!open_)
        return this->Log("AddConfiguration", E_FAIL, name, options);
    return configurationManager_->AddConfiguration(name, comment, alternateName, options, nullptr, nullptr,
                                                   configuration);
}

template <class Chain> HRESULT DocumentObject<Chain>::ShowConfiguration(BSTR name, VARIANT_BOOL* shown) {
    if (!open_)
        return this->Log("ShowConfiguration", E_FAIL, name);
    if (!FindConfiguration(InText(name))) {
        if (shown)
            *shown = 0;
        return this->Log("ShowConfiguration", S_OK, name);
    }
    active_ = InText(name);
    if (shown)
        *shown = 1;
    this->Log("ShowConfiguration", S_OK, name);
    Regenerate();
    return S_OK;
}

template <class Chain>
HRESULT DocumentObject<Chain>::GetConfigurationByName(BSTR name, IConfiguration** configuration) {
    return open_ ? HandOut(static_cast<IConfiguration*>(FindConfiguration(InText(name))), configuration)
                 : E_FAIL;
}

// ---- properties and references ----

template <class Chain> HRESULT DocumentObject<Chain>::GetSummaryInfo(LONG field, BSTR* text) {
    if (!text)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    if (field < 0 || field >= LONG(summary_.size()))
        return E_INVALIDARG;
    return TextOut(summary_[std::size_t(field)], text);
}

template <class Chain> HRESULT DocumentObject<Chain>::SetSummaryInfo(LONG field, BSTR text) {
    if (!open_)
        return this->Log("SetSummaryInfo", E_FAIL, field, text);
    if (field < 0 || field >= LONG(summary_.size()))
        return this->Log("SetSummaryInfo", E_INVALIDARG, field, text);
    summary_[std::size_t(field)] = InText(text);
    modified_ = true;
    return this->Log("SetSummaryInfo", S_OK, field, text);
}

template <class Chain>
std::vector<CustomProperty>* DocumentObject<Chain>::PropertyList(const std::wstring& configuration) {
    if (configuration.empty())
        return &properties_;
    Configuration* found = FindConfiguration(configuration);
    return found ? &found->Data().properties : nullptr;
}

template <class Chain>
HRESULT DocumentObject<Chain>::GetCustomPropertyCount(BSTR configuration, LONG* count) {
    if (!count)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    std::vector<CustomProperty>* list = PropertyList(InText(configuration));
    if (!list)
        return E_INVALIDARG;
    *count = LONG(list->size());
    return S_OK;
}

template <class Chain>
HRESULT DocumentObject<Chain>::GetCustomPropertyNames(BSTR configuration, VARIANT* names) {
    if (!names)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    std::vector<CustomProperty>* list = PropertyList(InText(configuration));
    if (!list)
        return E_INVALIDARG;
    std::vector<std::wstring> texts;
    for (const CustomProperty& property : *list)
        texts.push_back(property.name);
    VariantClear(names);
    TextsToVariant(texts, names);
    return S_OK;
}

template <class Chain>
HRESULT DocumentObject<Chain>::GetCustomPropertyType(BSTR configuration, BSTR name, LONG* type) {
    if (!type)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    std::vector<CustomProperty>* list = PropertyList(InText(configuration));
    if (!list)
        return E_INVALIDARG;
    for (const CustomProperty& property : *list)
        if (property.name == InText(name)) {
            *type = property.type;
            return S_OK;
        }
    return E_INVALIDARG;
}

template <class Chain>
HRESULT DocumentObject<Chain>::GetCustomPropertyValue(BSTR configuration, BSTR name, BSTR* value) {
    if (!value)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    std::vector<CustomProperty>* list = PropertyList(InText(configuration));
    if (!list)
        return E_INVALIDARG;
    for (const CustomProperty& property : *list)
        if (property.name == InText(name))
            return TextOut(property.value, value);
    return E_INVALIDARG;
}

template <class Chain>
HRESULT DocumentObject<Chain>::AddCustomProperty(BSTR configuration, BSTR name, LONG type, BSTR value,
                                                 VARIANT_BOOL* added) {
    if (!open_)
        return this->Log("AddCustomProperty", E_FAIL, configuration, name, type, value);
    std::vector<CustomProperty>* list = PropertyList(InText(configuration));
    bool knownType = type == property_type::kUnknown || type == property_type::kNumber ||
                     type == property_type::kYesNo || type == property_type::kText ||
                     type == property_type::kDate;
    if (!list || InText(name).empty() || !knownType)
        return this->Log("AddCustomProperty", E_INVALIDARG, configuration, name, type, value);
    auto found = std::find_if(list->begin(), list->end(),
                              [&](const CustomProperty& property) { return property.name == InText(name); });
    CustomProperty property{InText(name), type, InText(value)};
    if (found != list->end())
        *found = property;
    else
        list->push_back(property);
    modified_ = true;
    if (added)
        *added = 1;
    return this->Log("AddCustomProperty", S_OK, configuration, name, type, value);
}

template <class Chain>
HRESULT DocumentObject<Chain>::GetReferenceCount(VARIANT_BOOL, VARIANT_BOOL, LONG* count) {
    if (!count)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    *count = LONG(2 * references_.size());
    return S_OK;
}

template <class Chain>
HRESULT DocumentObject<Chain>::GetExternalReferences(BSTR, LONG* count, VARIANT* names, VARIANT* modelPaths,
                                                     VARIANT* componentNames, VARIANT* featureNames,
                                                     VARIANT* dataTexts, VARIANT* states,
                                                     VARIANT* configurations) {
    if (!count || !names || !modelPaths || !componentNames || !featureNames || !dataTexts || !states ||
        !configurations)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    std::vector<std::wstring> name, model, component, feature, data, configuration;
    std::vector<LONG> state;
    for (const ExternalReference& reference : references_) {
        name.push_back(reference.name);
        model.push_back(reference.modelPath);
        component.push_back(reference.componentName);
        feature.push_back(reference.featureName);
        data.push_back(reference.dataText);
        state.push_back(reference.state);
        configuration.push_back(reference.configuration);
    }
    *count = LONG(references_.size());
    for (VARIANT* out : {names, modelPaths, componentNames, featureNames, dataTexts, states, configurations})
        VariantClear(out);
    TextsToVariant(name, names);
    TextsToVariant(model, modelPaths);
    TextsToVariant(component, componentNames);
    TextsToVariant(feature, featureNames);
    TextsToVariant(data, dataTexts);
    LongsToVariant(state, states);
    TextsToVariant(configuration, configurations);
    return S_OK;
}

// ---- preferences ----

template <class Chain> HRESULT DocumentObject<Chain>::GetUserPreferenceToggle(LONG id, VARIANT_BOOL* on) {
    return ReadPreference(on, [&] { return VARIANT_BOOL(preferences_.Toggle(id) ? 1 : 0); });
}

template <class Chain>
HRESULT DocumentObject<Chain>::SetUserPreferenceToggle(LONG id, VARIANT_BOOL on, VARIANT_BOOL* done) {
    return WritePreference(
        "SetUserPreferenceToggle", [&] { preferences_.SetToggle(id, on != 0); }, done, id, LONG(on));
}

template <class Chain> HRESULT DocumentObject<Chain>::GetUserPreferenceIntegerValue(LONG id, LONG* value) {
    return ReadPreference(value, [&] { return preferences_.Integer(id); });
}

template <class Chain>
HRESULT DocumentObject<Chain>::SetUserPreferenceIntegerValue(LONG id, LONG value, VARIANT_BOOL* done) {
    return WritePreference(
        "SetUserPreferenceIntegerValue", [&] { preferences_.SetInteger(id, value); }, done, id, value);
}

template <class Chain> HRESULT DocumentObject<Chain>::GetUserPreferenceDoubleValue(LONG id, double* value) {
    return ReadPreference(value, [&] { return preferences_.Double(id); });
}

template <class Chain>
HRESULT DocumentObject<Chain>::SetUserPreferenceDoubleValue(LONG id, double value, VARIANT_BOOL* done) {
    return WritePreference(
        "SetUserPreferenceDoubleValue", [&] { preferences_.SetDouble(id, value); }, done, id, value);
}

template <class Chain>
HRESULT DocumentObject<Chain>::GetUserPreferenceStringValue(LONG id, LONG, BSTR* value) {
    return open_ ? TextOut(preferences_.Text(id), value) : E_FAIL;
}

template <class Chain>
HRESULT DocumentObject<Chain>::SetUserPreferenceStringValue(LONG id, LONG selector, BSTR value,
                                                            VARIANT_BOOL* done) {
    return WritePreference(
        "SetUserPreferenceStringValue", [&] { preferences_.SetText(id, InText(value)); }, done, id, selector,
        value);
}

template <class Chain> HRESULT DocumentObject<Chain>::GetUserUnit(LONG kind, IUserUnit** unit) {
    if (!unit)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    if (kind != 0 && kind != 1)
        return E_INVALIDARG;
    kv::ComPtr<UserUnit>& slot = units_[std::size_t(kind)];
    if (!slot)
        slot.Attach(new UserUnit(kind == 0 ? UnitKind::Length : UnitKind::Angle, &preferences_));
    return HandOut(static_cast<IUserUnit*>(slot.Get()), unit);
}

template <class Chain> HRESULT DocumentObject<Chain>::GetUserUnitDispatch(LONG kind, IDispatch** unit) {
    if (!unit)
        return E_POINTER;
    IUserUnit* typed = nullptr;
    HRESULT hr = GetUserUnit(kind, &typed);
    if (SUCCEEDED(hr))
        *unit = typed;
    return hr;
}

// ---- features ----

template <class Chain> HRESULT DocumentObject<Chain>::FirstFeature(IFeature** feature) {
    if (!feature)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    return HandOut(features_.empty() ? nullptr : static_cast<IFeature*>(features_.front().Get()), feature);
}

template <class Chain> HRESULT DocumentObject<Chain>::GetFeatureCount(LONG* count) {
    if (!count)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    *count = LONG(features_.size());
    return S_OK;
}

template <class Chain>
HRESULT DocumentObject<Chain>::FeatureByPositionReverse(LONG position, IFeature** feature) {
    if (!feature)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    if (position < 0 || position >= LONG(features_.size()))
        return E_INVALIDARG;
    return HandOut(static_cast<IFeature*>(features_[features_.size() - 1 - std::size_t(position)].Get()),
                   feature);
}

template <class Chain> HRESULT DocumentObject<Chain>::FeatureByName(BSTR name, IFeature** feature) {
    if (!feature)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    return HandOut(static_cast<IFeature*>(FindFeature(InText(name))), feature);
}

template <class Chain>
HRESULT DocumentObject<Chain>::GetBodies(LONG kind, VARIANT_BOOL visibleOnly, VARIANT* bodies) {
    if (!bodies)
        return E_POINTER;
    if (!open_)
        return this->Log("GetBodies", E_FAIL, kind, LONG(visibleOnly));
    if (kind < -1 || kind > 1)
        return this->Log("GetBodies", E_INVALIDARG, kind, LONG(visibleOnly));
    std::vector<IDispatch*> chosen;
    for (const kv::ComPtr<IBody2>& body : bodies_) {
        LONG type = -1;
        body->GetType(&type);
        VARIANT_BOOL visible = 1;
        if (visibleOnly)
            body->get_Visible(&visible);
        if ((kind == -1 || type == kind) && visible)
            chosen.push_back(body.Get());
    }
    ObjectsToVariant(chosen, bodies);
    return this->Log("GetBodies", S_OK, kind, LONG(visibleOnly));
}

template <class Chain>
HRESULT DocumentObject<Chain>::CreateFeatureFromBody(IBody2* body, LONG first, LONG second,
                                                     IFeature** feature) {
    if (!feature)
        return E_POINTER;
    *feature = nullptr;
    if (!open_ || kind_ != DocumentKind::Part)
        return this->Log("CreateFeatureFromBody", E_FAIL, first, second);
    GeometryShapePtr shape = ShapeOfBody(body);
    if (!shape)
        return this->Log("CreateFeatureFromBody", E_INVALIDARG, first, second);
    FeatureData data;
    data.typeName = L"BaseBody";
    for (int number = 1; data.name.empty(); ++number)
        if (IsFeatureNameFree(L"Body-Imported" + std::to_wstring(number), nullptr))
            data.name = L"Body-Imported" + std::to_wstring(number);
    // Where the feature tree builds the part's bodies, the feature stores its own body and adds it
    // to them: a part given n bodies this way stores n bodies, not n (n + 1) / 2. Bodies that no
    // feature builds (a file without definitions, a tree that fails) go with the new feature.
    if (bodies_.empty() || (builder::HasGeometry(BuildOrder()) && failed_.empty())) {
        data.values[kAddsStoredBodies] = true;
    } else {
        for (const kv::ComPtr<IBody2>& existing : bodies_) {
            BSTR name = nullptr;
            existing->get_Name(&name);
            data.storedBodies.push_back({InText(name), ShapeOfBody(existing.Get())});
            SysFreeString(name);
        }
    }
    data.storedBodies.push_back({data.name, shape, BodyAttributeTexts(body)});
    Feature* made = AppendFeature(data);
    if (!made)
        return this->Log("CreateFeatureFromBody", E_FAIL, first, second);
    Regenerate();
    FireDocumentEvent(event::kFeatureEdited);
    HandOut(static_cast<IFeature*>(made), feature);
    return this->Log("CreateFeatureFromBody", S_OK, first, second);
}

template <class Chain>
HRESULT DocumentObject<Chain>::SplitBodyWithSheet(IBody2* body, IBody2* sheet, LONG capacity, LONG* count,
                                                  IBody2** pieces) {
    if (!count)
        return E_POINTER;
    *count = 0;
    if (!open_ || kind_ != DocumentKind::Part)
        return this->Log("SplitBodyWithSheet", E_FAIL, capacity);
    return this->Log("SplitBodyWithSheet", host::SplitBodyWithSheet(body, sheet, capacity, count, pieces),
                     capacity);
}

template <class Chain> HRESULT DocumentObject<Chain>::GetTransform(IMathTransform** transform) {
    if (!transform)
        return E_POINTER;
    TransformData identity{};
    identity[0] = identity[4] = identity[8] = identity[12] = 1.0;
    *transform = new MathTransform(identity);
    return this->Log("GetTransform", S_OK);
}

template <class Chain> HRESULT DocumentObject<Chain>::DeleteSelection(LONG option, VARIANT_BOOL* done) {
    if (!done)
        return E_POINTER;
    *done = 0;
    if (!open_)
        return this->Log("DeleteSelection", E_FAIL, option);
    // Sketches answer their feature through a delegate, so a selected feature is found by name.
    std::vector<kv::ComPtr<Feature>> doomed;
    for (const SelectionItem& item : selection_) {
        kv::ComPtr<IFeature> selected;
        if (!item.object ||
            item.object->QueryInterface(
                IID_IFeature, reinterpret_cast<void**>(selected.ReleaseAndGetAddressOf())) != S_OK ||
            !selected)
            continue;
        BSTR name = nullptr;
        selected->get_Name(&name);
        Feature* feature = FindFeature(InText(name));
        SysFreeString(name);
        if (feature && std::none_of(doomed.begin(), doomed.end(),
                                    [feature](const kv::ComPtr<Feature>& f) { return f.Get() == feature; }))
            doomed.emplace_back(feature);
    }
    if (DeleteSelectedNotes())
        *done = 1;
    const bool hadGeometry = builder::HasGeometry(BuildOrder());
    bool removed = false;
    for (const kv::ComPtr<Feature>& feature : doomed)
        removed = RemoveFeature(feature.Get()) || removed;
    if (!selection_.empty()) {
        selection_.clear();
        SelectionChanged();
    }
    if (removed) {
        Regenerate();
        // A tree left without geometry builds nothing, so the bodies of the deleted features
        // would otherwise stay.
        if (hadGeometry && !builder::HasGeometry(BuildOrder()))
            TakeBodies({});
        FireDocumentEvent(event::kFeatureEdited);
        *done = 1;
    }
    return this->Log("DeleteSelection", S_OK, option);
}

// ---- notes ----

template <class Chain> Feature* DocumentObject<Chain>::NoteCabinetFeature(bool make) {
    for (const kv::ComPtr<Feature>& feature : features_)
        if (feature->TypeName() == NoteCabinet::kCabinetType)
            return feature.Get();
    if (!make || kind_ == DocumentKind::Drawing)
        return nullptr;
    FeatureData cabinet;
    cabinet.typeName = NoteCabinet::kCabinetType;
    cabinet.name = NoteCabinet::kCabinetName;
    for (int n = 2; !IsFeatureNameFree(cabinet.name, nullptr); ++n)
        cabinet.name = std::wstring(NoteCabinet::kCabinetName) + std::to_wstring(n);
    return AppendFeature(cabinet);
}

template <class Chain> bool DocumentObject<Chain>::DeleteSelectedNotes() {
    bool removed = false;
    for (const SelectionItem& item : selection_) {
        kv::ComPtr<INote> selected;
        if (!item.object ||
            item.object->QueryInterface(IID_INote, reinterpret_cast<void**>(selected.GetAddressOf())) != S_OK)
            continue;
        removed = notes_->Remove(static_cast<Note*>(selected.Get())) || removed;
    }
    if (removed)
        modified_ = true;
    return removed;
}

template <class Chain>
HRESULT DocumentObject<Chain>::InsertNote(BSTR text, LONG first, LONG second, LONG third, LONG fourth,
                                          LONG fifth, LONG sixth, LONG seventh, LONG show, INote** note) {
    if (!note)
        return E_POINTER;
    if (!open_ || InText(text).empty() || !NoteCabinetFeature(true))
        return this->Log("InsertNote", E_FAIL, text);
    *note = notes_->Add(InText(text));
    (*note)->AddRef();
    modified_ = true;
    return this->Log("InsertNote", S_OK, text, first, second, third, fourth, fifth, sixth, seventh, show);
}

template <class Chain> HRESULT DocumentObject<Chain>::GetFirstAnnotationOwner(IDispatch** owner) {
    if (!owner)
        return E_POINTER;
    if (!open_)
        return this->Log("GetFirstAnnotationOwner", E_FAIL);
    *owner = nullptr;
    if (!NoteCabinetFeature(false))
        return this->Log("GetFirstAnnotationOwner", S_FALSE);
    HandOut(static_cast<IDispatch*>(notes_->OwnerObject()), owner);
    return this->Log("GetFirstAnnotationOwner", S_OK);
}

template <class Chain> HRESULT DocumentObject<Chain>::GetFirstAnnotation(IAnnotation** annotation) {
    if (!annotation)
        return E_POINTER;
    if (!open_)
        return this->Log("GetFirstAnnotation", E_FAIL);
    IAnnotation* first = nullptr;
    if (kind_ == DocumentKind::Drawing) {
        first = drawing_->FirstAnnotationAfter(nullptr);
    } else {
        std::vector<Note*> all = NoteCabinetFeature(false) ? notes_->All() : std::vector<Note*>();
        first = all.empty() ? notes_->Continuation(false) : all.front()->Annotation();
    }
    *annotation = nullptr;
    if (!first)
        return this->Log("GetFirstAnnotation", S_FALSE);
    return this->Log("GetFirstAnnotation", HandOut(first, annotation));
}

template <class Chain> HRESULT DocumentObject<Chain>::GetNoteGroupCount(LONG* count) {
    if (!count)
        return E_POINTER;
    if (!open_)
        return this->Log("GetNoteGroupCount", E_FAIL);
    *count = LONG(noteGroups_->Objects().size());
    return this->Log("GetNoteGroupCount", S_OK);
}

template <class Chain> HRESULT DocumentObject<Chain>::GetNoteGroups(VARIANT* groups) {
    if (!groups)
        return E_POINTER;
    if (!open_)
        return this->Log("GetNoteGroups", E_FAIL);
    VariantInit(groups);
    ObjectsToVariant(noteGroups_->Objects(), groups);
    return this->Log("GetNoteGroups", S_OK);
}

template <class Chain> HRESULT DocumentObject<Chain>::GetSelectionSnapshot(IDispatch** snapshot) {
    if (!snapshot)
        return E_POINTER;
    if (!open_)
        return this->Log("GetSelectionSnapshot", E_FAIL);
    HandOut(static_cast<IDispatch*>(static_cast<ISelectionManager*>(selectionManager_.Get())), snapshot);
    return this->Log("GetSelectionSnapshot", S_OK);
}

template <class Chain> HRESULT DocumentObject<Chain>::GetItemCountOfType(BSTR typeName, LONG* count) {
    if (!count)
        return E_POINTER;
    if (!open_)
        return this->Log("GetItemCountOfType", E_FAIL, typeName);
    const std::wstring wanted = InText(typeName);
    LONG found = 0;
    for (Feature* feature : Features(false))
        found += SameNoCase(feature->Data().typeName, wanted) ? 1 : 0;
    *count = found;
    return this->Log("GetItemCountOfType", S_OK, typeName);
}

template <class Chain>
HRESULT DocumentObject<Chain>::GetItemAt(BSTR typeName, LONG index, IFeature** feature, BSTR* type,
                                         BSTR* name) {
    if (!feature)
        return E_POINTER;
    *feature = nullptr;
    if (!open_)
        return this->Log("GetItemAt", E_FAIL, typeName, index);
    const std::wstring wanted = InText(typeName);
    const std::vector<Feature*> all = Features(false);
    // Newest first: the tree grows at its end.
    LONG position = 0;
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        const FeatureData data = (*it)->Data();
        if (!SameNoCase(data.typeName, wanted) || position++ != index)
            continue;
        if (type)
            TextOut(data.typeName, type);
        if (name)
            TextOut(data.name, name);
        HandOut(static_cast<IFeature*>(*it), feature);
        return this->Log("GetItemAt", S_OK, typeName, index);
    }
    return this->Log("GetItemAt", S_FALSE, typeName, index);
}

template <class Chain> HRESULT DocumentObject<Chain>::GetCalloutFactory(ICalloutFactory** factory) {
    if (!factory)
        return E_POINTER;
    *factory = nullptr;
    if (!open_)
        return this->Log("GetCalloutFactory", E_FAIL);
    *factory = new CalloutFactory;
    return this->Log("GetCalloutFactory", S_OK);
}

template <class Chain> HRESULT DocumentObject<Chain>::CreateEntityLabel(ISelectData** label) {
    if (!label)
        return E_POINTER;
    *label = nullptr;
    if (!open_)
        return this->Log("CreateEntityLabel", E_FAIL);
    auto* data = new SelectData;
    data->put_Text(const_cast<BSTR>(L"Entity"));
    data->SetOption(2, 1);
    *label = data;
    return this->Log("CreateEntityLabel", S_OK);
}

template <class Chain> HRESULT DocumentObject<Chain>::GetFeatureAt(LONG index, IFeature** feature) {
    if (!feature)
        return E_POINTER;
    *feature = nullptr;
    if (!open_)
        return this->Log("GetFeatureAt", E_FAIL, index);
    const std::vector<Feature*> all = Features(false);
    if (index < 0 || index >= static_cast<LONG>(all.size()))
        return this->Log("GetFeatureAt", S_FALSE, index);
    HandOut(static_cast<IFeature*>(all[static_cast<std::size_t>(index)]), feature);
    return this->Log("GetFeatureAt", S_OK, index);
}

template <class Chain> HRESULT DocumentObject<Chain>::GetActiveEntryIndex(LONG* index) {
    if (!index)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    *index = activeEntry_;
    return S_OK;
}

template <class Chain> HRESULT DocumentObject<Chain>::SetActiveEntryIndex(LONG index) {
    if (!open_)
        return this->Log("SetActiveEntryIndex", E_FAIL, index);
    activeEntry_ = index;
    return this->Log("SetActiveEntryIndex", S_OK, index);
}

template <class Chain> HRESULT DocumentObject<Chain>::GetEntryNames(VARIANT* names) {
    if (!names)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    if (entries_.empty())
        return S_OK;
    std::vector<std::wstring> texts;
    for (const NamedEntry& entry : entries_)
        texts.push_back(entry.name);
    VariantClear(names);
    TextsToVariant(texts, names);
    return S_OK;
}

template <class Chain> HRESULT DocumentObject<Chain>::GetEntryState(LONG index, VARIANT_BOOL* on) {
    if (!on)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    if (index < 0 || index >= static_cast<LONG>(entries_.size()))
        return E_INVALIDARG;
    *on = entries_[static_cast<std::size_t>(index)].on ? 1 : 0;
    return S_OK;
}

template <class Chain> HRESULT DocumentObject<Chain>::SetEntryState(LONG index, VARIANT_BOOL on) {
    if (!open_)
        return this->Log("SetEntryState", E_FAIL, index, LONG(on));
    if (index < 0 || index >= static_cast<LONG>(entries_.size()))
        return this->Log("SetEntryState", E_INVALIDARG, index, LONG(on));
    entries_[static_cast<std::size_t>(index)].on = on != 0;
    return this->Log("SetEntryState", S_OK, index, LONG(on));
}

template <class Chain> HRESULT DocumentObject<Chain>::SetDisplayMode(LONG mode, VARIANT_BOOL on) {
    if (!open_)
        return this->Log("SetDisplayMode", E_FAIL, mode, LONG(on));
    if (mode < 1 || mode > 6)
        return this->Log("SetDisplayMode", E_INVALIDARG, mode, LONG(on));
    if (mode == 6)
        edgesOver_ = on != 0;
    else
        displayMode_ = mode;
    for (const kv::ComPtr<ModelView>& view : views_)
        view->SetDisplayMode(mode, on != 0);
    return this->Log("SetDisplayMode", S_OK, mode, LONG(on));
}

// ---- selection ----

template <class Chain> HRESULT DocumentObject<Chain>::GetSelectionManager(ISelectionManager** manager) {
    return open_ ? HandOut(static_cast<ISelectionManager*>(selectionManager_.Get()), manager) : E_FAIL;
}

template <class Chain> HRESULT DocumentObject<Chain>::ClearSelection() {
    if (!open_)
        return this->Log("ClearSelection", E_FAIL);
    this->Log("ClearSelection", S_OK);
    if (application_)
        application_->MacroJournal().RecordClearSelection(JournalDocumentName(path_, title_));
    if (!selection_.empty()) {
        selection_.clear();
        SelectionChanged();
    }
    return S_OK;
}

template <class Chain>
HRESULT DocumentObject<Chain>::SelectByName(BSTR name, BSTR typeText, double x, double y, double z,
                                            VARIANT_BOOL append, VARIANT_BOOL* selected) {
    return SelectByID(name, typeText, x, y, z, append, 0, nullptr, 0, selected);
}

template <class Chain>
HRESULT DocumentObject<Chain>::SelectByID(BSTR name, BSTR typeText, double, double, double,
                                          VARIANT_BOOL append, LONG mark, IDispatch* callout, LONG,
                                          VARIANT_BOOL* selected) {
    VARIANT_BOOL found = VARIANT_FALSE;
    const HRESULT hr = SelectByName(name, typeText, append, mark, &found);
    if (selected)
        *selected = found;
    // A callout (or label) given with the selection shows its text at the object selected.
    kv::ComPtr<ISelectData> data;
    if (found && callout &&
        SUCCEEDED(callout->QueryInterface(IID_ISelectData, reinterpret_cast<void**>(data.GetAddressOf())))) {
        kv::ComPtr<ISelectionManager> selection;
        LONG count = 0;
        kv::ComPtr<IDispatch> object;
        if (SUCCEEDED(this->GetSelectionManager(selection.GetAddressOf())) && selection &&
            SUCCEEDED(selection->GetSelectedObjectCount(-1, &count)) && count > 0 &&
            SUCCEEDED(selection->GetSelectedObject(count, -1, object.GetAddressOf())) && object)
            AttachTextItem(static_cast<IDispatch*>(static_cast<Chain*>(this)), object.Get(), data.Get());
    }
    return hr;
}

template <class Chain>
HRESULT DocumentObject<Chain>::SelectByName(BSTR name, BSTR typeText, VARIANT_BOOL append, LONG mark,
                                            VARIANT_BOOL* selected) {
    if (!open_)
        return this->Log("SelectByID", E_FAIL, name, typeText);
    if (InText(typeText) == L"NOTE") {
        // "Note1@Annotations": the note's name at the cabinet feature's name.
        const std::wstring text = InText(name);
        const std::size_t at = text.find(L'@');
        Feature* cabinet = NoteCabinetFeature(false);
        Note* note = at != std::wstring::npos && cabinet && text.substr(at + 1) == cabinet->Data().name
                         ? notes_->Find(text.substr(0, at))
                         : nullptr;
        const bool done =
            note && SelectObject(static_cast<INote*>(note), NoteCabinet::kSelectionType, append != 0, mark);
        if (selected)
            *selected = done ? 1 : 0;
        return this->Log("SelectByID", S_OK, name, typeText, LONG(append), mark);
    }
    // A drawing's views, and a part's bodies, by their names.
    if (InText(typeText) == L"DRAWINGVIEW" || InText(typeText) == L"SOLIDBODY") {
        IDispatch* object = nullptr;
        LONG type = selection_type::kDrawingViewType;
        if (InText(typeText) == L"DRAWINGVIEW") {
            object = drawing_ ? static_cast<IView*>(drawing_->ViewNamed(InText(name))) : nullptr;
        } else {
            type = selection_type::kSolidBodyType;
            for (const auto& body : bodies_) {
                BSTR text = nullptr;
                if (SUCCEEDED(body->get_Name(&text)) && text && InText(name) == text)
                    object = body.Get();
                SysFreeString(text);
                if (object)
                    break;
            }
        }
        const bool done = object && SelectObject(object, type, append != 0, mark);
        if (selected)
            *selected = done ? 1 : 0;
        return this->Log("SelectByID", S_OK, name, typeText, LONG(append), mark);
    }
    if (InText(typeText) == lights::kSelectionText) {
        Feature* light = FindLight(InText(name));
        const bool done =
            light && SelectObject(static_cast<IFeature*>(light), light->SelectionType(), append != 0, mark);
        if (selected)
            *selected = done ? 1 : 0;
        return this->Log("SelectByID", S_OK, name, typeText, LONG(append), mark);
    }
    Feature* feature = NamesFeatures(InText(typeText)) ? FindFeature(InText(name)) : nullptr;
    // An assembly's components, and the features of their models, by their names in the assembly.
    bool inAssembly = false;
    if (!feature && assembly_ &&
        assembly_->SelectByName(InText(name), InText(typeText), append != 0, mark, &inAssembly)) {
        if (selected)
            *selected = inAssembly ? 1 : 0;
        if (application_ && inAssembly)
            application_->MacroJournal().RecordSelectByID(JournalDocumentName(path_, title_), InText(name),
                                                          InText(typeText), append != 0, mark);
        return this->Log("SelectByID", S_OK, name, typeText, LONG(append), mark);
    }
    if (!feature && sketches_->SelectByName(InText(name), InText(typeText), append != 0, mark, selected))
        return this->Log("SelectByID", S_OK, name, typeText, LONG(append), mark);
    bool done =
        feature && SelectObject(static_cast<IFeature*>(feature), feature->SelectionType(), append != 0, mark);
    if (selected)
        *selected = done ? 1 : 0;
    if (application_ && done)
        application_->MacroJournal().RecordSelectByID(JournalDocumentName(path_, title_), InText(name),
                                                      InText(typeText), append != 0, mark);
    return this->Log("SelectByID", S_OK, name, typeText, LONG(append), mark);
}

template <class Chain> HRESULT DocumentObject<Chain>::ClearAllHighlights(LONG option) {
    if (open_)
        ClearEntityDisplay(static_cast<IDispatch*>(static_cast<Chain*>(this)));
    return this->Log("ClearAllHighlights", open_ ? S_OK : E_FAIL, option);
}

template <class Chain>
HRESULT DocumentObject<Chain>::MultiSelect(LONG count, IDispatch** entities, VARIANT_BOOL append,
                                           IDispatch* data, LONG* selected) {
    if (!selected)
        return E_POINTER;
    if (!open_)
        return this->Log("MultiSelect", E_FAIL, count);
    if (count < 0 || (count > 0 && !entities))
        return this->Log("MultiSelect", E_INVALIDARG, count);
    (void)data;
    if (!append)
        selection_.clear();
    LONG done = 0;
    for (LONG i = 0; i < count; ++i) {
        kv::ComPtr<IEntity> entity;
        if (!entities[i] ||
            FAILED(entities[i]->QueryInterface(IID_IEntity, reinterpret_cast<void**>(entity.GetAddressOf()))))
            continue;
        kv::ComPtr<IDispatch> owner;
        entity->GetOwner(owner.GetAddressOf());
        if (owner.Get() != static_cast<IDispatch*>(static_cast<Chain*>(this)))
            continue;
        IDispatch* object = entities[i];
        std::erase_if(selection_,
                      [object](const SelectionItem& item) { return item.object.Get() == object; });
        SelectionItem item;
        item.object = object;
        entity->GetSelectionType(&item.type);
        selection_.push_back(item);
        ++done;
    }
    *selected = done;
    SelectionChanged();
    return this->Log("MultiSelect", S_OK, count);
}

namespace {

/// The hole-wizard definition of `object` when it is a "HoleWzd" feature; null otherwise.
kv::ComPtr<IWizardHoleData2> WizardHoleDefinition(IDispatch* object) {
    kv::ComPtr<IFeature> feature;
    if (!object ||
        FAILED(object->QueryInterface(IID_IFeature, reinterpret_cast<void**>(feature.GetAddressOf()))))
        return {};
    BSTR type = nullptr;
    feature->GetTypeName(&type);
    const bool hole = InText(type) == L"HoleWzd";
    SysFreeString(type);
    kv::ComPtr<IFeatureData> definition;
    kv::ComPtr<IWizardHoleData2> data;
    if (hole && SUCCEEDED(feature->GetDefinition(definition.GetAddressOf())) && definition)
        definition->QueryInterface(IID_IWizardHoleData2, reinterpret_cast<void**>(data.GetAddressOf()));
    return data;
}

/// Hands a text of one hole definition to the other.
template <class Get, class Put> bool CopyText(Get get, Put put) {
    BSTR text = nullptr;
    bool copied = SUCCEEDED(get(&text)) && SUCCEEDED(put(text));
    SysFreeString(text);
    return copied;
}

/// Writes the source hole's type, end condition, texts, options and dimensions into the target's
/// snapshot; false when the target's snapshot refuses one of them.
bool CopyHoleDefinition(IWizardHoleData2* source, IWizardHoleData2* target) {
    LONG type = -1, end = -1, kind2 = 0, thread = 0;
    if (FAILED(source->get_HoleType(&type)) || FAILED(source->get_EndCondition(&end)) ||
        FAILED(source->get_Kind2Option(&kind2)) || FAILED(source->get_ThreadOption(&thread)))
        return false;
    if (FAILED(target->put_HoleType(type)) || FAILED(target->put_EndCondition(end)) ||
        FAILED(target->put_Kind2Option(kind2)) || FAILED(target->put_ThreadOption(thread)))
        return false;
    if (!CopyText([&](BSTR* t) { return source->get_Standard(t); },
                  [&](BSTR t) { return target->put_Standard(t); }) ||
        !CopyText([&](BSTR* t) { return source->get_FastenerType(t); },
                  [&](BSTR t) { return target->put_FastenerType(t); }) ||
        !CopyText([&](BSTR* t) { return source->get_Size(t); }, [&](BSTR t) { return target->put_Size(t); }))
        return false;
    for (const std::wstring& name : features::HoleParameterNames(type)) {
        BSTR text = SysAllocString(name.c_str());
        double value = 0.0;
        LONG status = 1;
        bool ok = SUCCEEDED(source->GetDimension(text, &value, &status)) &&
                  (status != 0 || SUCCEEDED(target->SetDimension(text, value)));
        SysFreeString(text);
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

template <class Chain>
HRESULT DocumentObject<Chain>::TransferHoleDefinition(IDispatch* source, IDispatch* target, LONG option,
                                                      LONG* result) {
    if (!result)
        return E_POINTER;
    if (!open_)
        return this->Log("TransferHoleDefinition", E_FAIL, option);
    return Guarded([&]() -> HRESULT {
        *result = 0;
        auto* feature = dynamic_cast<Feature*>(target);
        if (!feature || FindFeature(feature->Name()) != feature)
            return this->Log("TransferHoleDefinition", S_OK, option, L"target not in the document");
        kv::ComPtr<IWizardHoleData2> from = WizardHoleDefinition(source);
        kv::ComPtr<IWizardHoleData2> to = WizardHoleDefinition(target);
        if (!from || !to)
            return this->Log("TransferHoleDefinition", S_OK, option, L"not a hole-wizard hole");
        if (!CopyHoleDefinition(from.Get(), to.Get()))
            return this->Log("TransferHoleDefinition", S_OK, option, L"definition refused");
        // The target's placement sketches are references its snapshot keeps; the document puts the
        // old definition back itself when the new one does not build.
        VARIANT_BOOL built = 0;
        if (SUCCEEDED(feature->ModifyDefinition(to.Get(), static_cast<IDispatch*>(static_cast<Chain*>(this)),
                                                nullptr, &built)) &&
            built)
            *result = 1;
        return this->Log("TransferHoleDefinition", S_OK, option, *result);
    });
}

// ---- views ----

template <class Chain> HRESULT DocumentObject<Chain>::GetFirstModelView(IModelView** view) {
    if (!view)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    return HandOut(views_.empty() ? nullptr : static_cast<IModelView*>(views_.front().Get()), view);
}

template <class Chain> HRESULT DocumentObject<Chain>::GetActiveView(IModelView** view) {
    if (!view)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    return HandOut(static_cast<IModelView*>(activeView_), view);
}

template <class Chain> HRESULT DocumentObject<Chain>::CreateNewWindow(IModelView** view) {
    if (!open_)
        return this->Log("CreateNewWindow", E_FAIL);
    this->Log("CreateNewWindow", S_OK);
    CreateView();
    if (view)
        HandOut(static_cast<IModelView*>(activeView_), view);
    return S_OK;
}

template <class Chain> HRESULT DocumentObject<Chain>::GetModelViewCount(LONG* count) {
    if (!count)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    *count = LONG(std::size(kStandardViews) + namedViews_.size());
    return S_OK;
}

template <class Chain> HRESULT DocumentObject<Chain>::GetModelViewNames(VARIANT* names) {
    if (!names)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    std::vector<std::wstring> texts(std::begin(kStandardViews), std::end(kStandardViews));
    for (const NamedView& view : namedViews_)
        texts.push_back(view.name);
    VariantClear(names);
    TextsToVariant(texts, names);
    return S_OK;
}

template <class Chain> HRESULT DocumentObject<Chain>::ShowNamedView(BSTR name, LONG viewId) {
    if (!open_)
        return this->Log("ShowNamedView", E_FAIL, name, viewId);
    std::wstring wanted = InText(name);
    std::array<double, 9> rotation;
    bool found = false;
    for (LONG id = 1; id <= 9 && !wanted.empty(); ++id)
        if (wanted == kStandardViews[id])
            found = StandardRotation(id, &rotation);
    for (const NamedView& view : namedViews_)
        if (!found && view.name == wanted) {
            std::copy_n(view.orientation.begin(), 9, rotation.begin());
            found = true;
        }
    if (!found && wanted.empty())
        found = StandardRotation(viewId, &rotation);
    if (!found)
        return this->Log("ShowNamedView", E_INVALIDARG, name, viewId);
    this->Log("ShowNamedView", S_OK, name, viewId);
    if (activeView_)
        activeView_->SetRotation(rotation);
    return S_OK;
}

template <class Chain> HRESULT DocumentObject<Chain>::SaveNamedView(BSTR name) {
    std::wstring wanted = InText(name);
    if (!open_)
        return this->Log("SaveNamedView", E_FAIL, name);
    if (wanted.empty() || wanted.front() == L'*')
        return this->Log("SaveNamedView", E_INVALIDARG, name);
    NamedView view;
    view.name = wanted;
    if (activeView_) {
        VARIANT orientation;
        VariantInit(&orientation);
        activeView_->get_Orientation(&orientation);
        std::vector<double> values;
        VariantToDoubles(orientation, &values);
        VariantClear(&orientation);
        std::copy_n(values.begin(), std::min<std::size_t>(values.size(), 16), view.orientation.begin());
    } else {
        view.orientation = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    }
    auto found = std::find_if(namedViews_.begin(), namedViews_.end(),
                              [&](const NamedView& existing) { return existing.name == wanted; });
    if (found != namedViews_.end())
        *found = view;
    else
        namedViews_.push_back(view);
    modified_ = true;
    return this->Log("SaveNamedView", S_OK, name);
}

template <class Chain> HRESULT DocumentObject<Chain>::DeleteNamedView(BSTR name) {
    if (!open_)
        return this->Log("DeleteNamedView", E_FAIL, name);
    auto found = std::find_if(namedViews_.begin(), namedViews_.end(),
                              [&](const NamedView& view) { return view.name == InText(name); });
    if (found == namedViews_.end())
        return this->Log("DeleteNamedView", E_INVALIDARG, name);
    namedViews_.erase(found);
    modified_ = true;
    return this->Log("DeleteNamedView", S_OK, name);
}

template <class Chain> HRESULT DocumentObject<Chain>::RedrawDocument() {
    if (!open_)
        return this->Log("RedrawDocument", E_FAIL);
    this->Log("RedrawDocument", S_OK);
    std::vector<kv::ComPtr<ModelView>> views = views_;
    for (const kv::ComPtr<ModelView>& view : views)
        view->Redraw(1);
    return S_OK;
}

template <class Chain> HRESULT DocumentObject<Chain>::RefreshGraphics() {
    return RedrawDocument();
}

template <class Chain>
HRESULT DocumentObject<Chain>::SetLightSource(BSTR name, LONG kind, double diffuse, LONG colour,
                                              double brightness, double directionX, double directionY,
                                              double directionZ, double spot1, double spot2, double spot3,
                                              double spot4, double attenuation1, double attenuation2,
                                              double attenuation3, double specular, double ambient,
                                              double spare, VARIANT_BOOL fixedToModel, VARIANT_BOOL* done) {
    if (done)
        *done = 0;
    const std::wstring light = InText(name);
    if (!open_ || light.empty())
        return this->Log("SetLightSource", E_FAIL, name, kind);
    lights_[light] = {
        double(kind), diffuse,      double(colour), brightness, directionX, directionY,
        directionZ,   spot1,        spot2,          spot3,      spot4,      attenuation1,
        attenuation2, attenuation3, specular,       ambient,    spare,      double(fixedToModel)};
    if (done)
        *done = 1;
    return this->Log("SetLightSource", S_OK, name, kind, diffuse, colour, brightness, directionX, directionY,
                     directionZ, specular, ambient);
}

// ---- lights ----

template <class Chain> Feature* DocumentObject<Chain>::LightFolder() const {
    for (const kv::ComPtr<Feature>& feature : features_)
        if (feature->TypeName() == lights::kFolderType)
            return feature.Get();
    return nullptr;
}

template <class Chain> Feature* DocumentObject<Chain>::MakeLightFolder() {
    if (Feature* folder = LightFolder())
        return folder;
    if (!open_ || kind_ == DocumentKind::Drawing)
        return nullptr;
    // A document that has not kept lights of its own (every file written before they were kept)
    // gets the defaults with the first light call; reading them changes nothing worth saving.
    FeatureData folder = lights::DefaultFolder();
    for (int n = 2; !IsFeatureNameFree(folder.name, nullptr); ++n)
        folder.name = std::wstring(lights::kFolderName) + std::to_wstring(n);
    kv::ComPtr<Feature> object;
    object.Attach(new Feature(this, nullptr, folder));
    features_.push_back(object);
    return object.Get();
}

template <class Chain> Feature* DocumentObject<Chain>::FindLight(const std::wstring& name) {
    if (Feature* folder = MakeLightFolder())
        for (const kv::ComPtr<Feature>& light : folder->Children())
            if (light->Name() == name && lights::IsLightType(light->TypeName()))
                return light.Get();
    return nullptr;
}

template <class Chain> std::vector<kv::gl::Light> DocumentObject<Chain>::ViewLights() const {
    return lights::ViewLights(LightFolder());
}

template <class Chain> HRESULT DocumentObject<Chain>::GetLightCount(LONG* count) {
    if (!count)
        return E_POINTER;
    Feature* folder = MakeLightFolder();
    *count = folder ? LONG(folder->Children().size()) : 0;
    return this->Log("GetLightCount", S_OK, *count);
}

template <class Chain> HRESULT DocumentObject<Chain>::GetLightName(LONG index, BSTR* name) {
    if (!name)
        return E_POINTER;
    *name = nullptr;
    Feature* folder = MakeLightFolder();
    if (!folder || index < 0 || index >= LONG(folder->Children().size()))
        return this->Log("GetLightName", E_INVALIDARG, index);
    *name = SysAllocString(folder->Children()[std::size_t(index)]->Name().c_str());
    return this->Log("GetLightName", S_OK, index);
}

template <class Chain>
HRESULT DocumentObject<Chain>::GetLightProperties(BSTR name, double* ambient, double* diffuse,
                                                  double* specular, LONG* colour, SHORT* enabled,
                                                  SHORT* fixed, double* directionX, double* directionY,
                                                  double* directionZ, VARIANT_BOOL* ok) {
    if (!ambient || !diffuse || !specular || !colour || !enabled || !fixed || !directionX || !directionY ||
        !directionZ || !ok)
        return E_POINTER;
    *ok = 0;
    Feature* light = open_ ? FindLight(InText(name)) : nullptr;
    if (!light || lights::IsAmbient(*light))
        return this->Log("GetLightProperties", S_OK, name, LONG(0));
    const std::vector<double> v = lights::Properties(*light);
    *ambient = v[0];
    *diffuse = v[1];
    *specular = v[2];
    *colour = LONG(v[3]);
    *enabled = SHORT(v[4]);
    *fixed = SHORT(v[5]);
    *directionX = v[6];
    *directionY = v[7];
    *directionZ = v[8];
    *ok = 1;
    return this->Log("GetLightProperties", S_OK, name, LONG(1));
}

template <class Chain>
HRESULT DocumentObject<Chain>::SetLightProperties(BSTR name, double ambient, double diffuse, double specular,
                                                  LONG colour, SHORT enabled, SHORT fixed, double directionX,
                                                  double directionY, double directionZ, VARIANT_BOOL* ok) {
    if (ok)
        *ok = 0;
    Feature* light = open_ ? FindLight(InText(name)) : nullptr;
    const std::vector<double> values{ambient,       diffuse,    specular,   double(colour), double(enabled),
                                     double(fixed), directionX, directionY, directionZ};
    const bool finite = std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
    if (!light || lights::IsAmbient(*light) || !finite)
        return this->Log("SetLightProperties", S_OK, name, LONG(0));
    lights::SetProperties(*light, values);
    modified_ = true;
    if (ok)
        *ok = 1;
    this->Log("SetLightProperties", S_OK, name, ambient, diffuse, specular, colour, LONG(enabled),
              LONG(fixed), directionX, directionY, directionZ);
    RedrawDocument();
    return S_OK;
}

template <class Chain>
HRESULT DocumentObject<Chain>::GetAmbientLight(double* intensity, double* second, double* third, LONG* colour,
                                               SHORT* first, SHORT* last) {
    if (!intensity || !second || !third || !colour || !first || !last)
        return E_POINTER;
    Feature* folder = MakeLightFolder();
    if (folder)
        for (const kv::ComPtr<Feature>& light : folder->Children())
            if (lights::IsAmbient(*light)) {
                const std::vector<double> v = lights::Properties(*light);
                *intensity = v[0];
                *second = v[1];
                *third = v[2];
                *colour = LONG(v[3]);
                *first = SHORT(v[4]);
                *last = SHORT(v[5]);
                return this->Log("GetAmbientLight", S_OK, *intensity);
            }
    return this->Log("GetAmbientLight", S_FALSE);
}

template <class Chain>
HRESULT DocumentObject<Chain>::SetAmbientLight(double intensity, double second, double third, LONG colour,
                                               SHORT first, SHORT last, VARIANT_BOOL* ok) {
    if (ok)
        *ok = 0;
    Feature* folder = MakeLightFolder();
    const bool finite = std::isfinite(intensity) && std::isfinite(second) && std::isfinite(third);
    if (folder && finite)
        for (const kv::ComPtr<Feature>& light : folder->Children())
            if (lights::IsAmbient(*light)) {
                lights::SetProperties(
                    *light, {intensity, second, third, double(colour), double(first), double(last)});
                modified_ = true;
                if (ok)
                    *ok = 1;
                this->Log("SetAmbientLight", S_OK, intensity, second, third, colour, LONG(first), LONG(last));
                RedrawDocument();
                return S_OK;
            }
    return this->Log("SetAmbientLight", S_OK, intensity);
}

template <class Chain> HRESULT DocumentObject<Chain>::IsLightHidden(BSTR name, VARIANT_BOOL* hidden) {
    if (!hidden)
        return E_POINTER;
    Feature* light = open_ ? FindLight(InText(name)) : nullptr;
    *hidden = light && lights::IsHidden(*light) ? 1 : 0;
    return this->Log("IsLightHidden", S_OK, name, LONG(*hidden));
}

template <class Chain> bool DocumentObject<Chain>::SwitchSelectedLights(bool hidden) {
    bool switched = false;
    for (const SelectionItem& item : selection_) {
        kv::ComPtr<IFeature> selected;
        if (!item.object || item.object->QueryInterface(
                                IID_IFeature, reinterpret_cast<void**>(selected.GetAddressOf())) != S_OK)
            continue;
        auto* feature = dynamic_cast<Feature*>(selected.Get());
        if (!feature || FindLight(feature->Name()) != feature)
            continue;
        lights::SetHidden(*feature, hidden);
        switched = true;
    }
    if (switched)
        modified_ = true;
    return switched;
}

template <class Chain> HRESULT DocumentObject<Chain>::HideSelectedLight(VARIANT_BOOL* done) {
    const bool switched = open_ && SwitchSelectedLights(true);
    if (done)
        *done = switched ? 1 : 0;
    this->Log("HideSelectedLight", S_OK, LONG(switched));
    if (switched)
        RedrawDocument();
    return S_OK;
}

template <class Chain> HRESULT DocumentObject<Chain>::ShowSelectedLight(VARIANT_BOOL* done) {
    const bool switched = open_ && SwitchSelectedLights(false);
    if (done)
        *done = switched ? 1 : 0;
    this->Log("ShowSelectedLight", S_OK, LONG(switched));
    if (switched)
        RedrawDocument();
    return S_OK;
}

template <class Chain>
std::vector<double> DocumentObject<Chain>::LightValues(const std::wstring& name) const {
    auto found = lights_.find(name);
    return found == lights_.end() ? std::vector<double>() : found->second;
}

// ---- regeneration, notification, files ----

template <class Chain> HRESULT DocumentObject<Chain>::Rebuild(VARIANT_BOOL topOnly, VARIANT_BOOL* done) {
    if (!open_)
        return this->Log("Rebuild", E_FAIL, LONG(topOnly));
    this->Log("Rebuild", S_OK, LONG(topOnly));
    if (application_)
        application_->MacroJournal().RecordRebuild(JournalDocumentName(path_, title_), topOnly != 0);
    bool built = Regenerate();
    if (done)
        *done = built ? 1 : 0;
    return S_OK;
}

template <class Chain> HRESULT DocumentObject<Chain>::EditRebuild(VARIANT_BOOL* done) {
    return Rebuild(0, done);
}

template <class Chain> HRESULT DocumentObject<Chain>::GetFeatureManager(IFeatureManager** manager) {
    return open_ ? HandOut(static_cast<IFeatureManager*>(featureManager_.Get()), manager) : E_FAIL;
}

template <class Chain> HRESULT DocumentObject<Chain>::GetMaterialPropertyValues(VARIANT* values) {
    if (!values)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    VariantClear(values);
    DoublesToVariant(std::vector<double>(appearance_.begin(), appearance_.end()), values);
    return S_OK;
}

template <class Chain>
HRESULT DocumentObject<Chain>::SetMaterialPropertyValues(VARIANT values, VARIANT_BOOL* done) {
    if (!open_)
        return this->Log("SetMaterialPropertyValues", E_FAIL);
    std::vector<double> given;
    if (!VariantToDoubles(values, &given) || given.size() != 9 ||
        !std::all_of(given.begin(), given.end(),
                     [](double v) { return std::isfinite(v) && v >= 0 && v <= 1; }))
        return this->Log("SetMaterialPropertyValues", E_INVALIDARG);
    std::copy(given.begin(), given.end(), appearance_.begin());
    ownAppearance_ = true;
    modified_ = true;
    if (done)
        *done = 1;
    RedrawDocument();
    return this->Log("SetMaterialPropertyValues", S_OK);
}

template <class Chain> HRESULT DocumentObject<Chain>::GetRollbackState(LONG* count) {
    if (!count)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    *count = RolledBackCount();
    return S_OK;
}

template <class Chain> HRESULT DocumentObject<Chain>::ForceRebuild(VARIANT_BOOL topOnly, VARIANT_BOOL* done) {
    regeneration_.Clear();
    return Rebuild(topOnly, done);
}

template <class Chain> HRESULT DocumentObject<Chain>::NotifyDocument() {
    return this->Log("NotifyDocument", open_ ? S_OK : E_FAIL);
}

template <class Chain> HRESULT DocumentObject<Chain>::SetSketchSettingA(LONG value, VARIANT_BOOL* done) {
    if (!done)
        return E_POINTER;
    if (open_)
        *done = 1;
    return this->Log("SetSketchSettingA", open_ ? S_OK : E_FAIL, value);
}

template <class Chain> HRESULT DocumentObject<Chain>::SetSketchSettingB(LONG value, VARIANT_BOOL* done) {
    if (!done)
        return E_POINTER;
    if (open_)
        *done = 1;
    return this->Log("SetSketchSettingB", open_ ? S_OK : E_FAIL, value);
}

template <class Chain> HRESULT DocumentObject<Chain>::FinishSketchCleanUp() {
    return this->Log("FinishSketchCleanUp", open_ ? S_OK : E_FAIL);
}

template <class Chain> HRESULT DocumentObject<Chain>::Resync() {
    return this->Log("Resync", open_ ? S_OK : E_FAIL);
}

template <class Chain> HRESULT DocumentObject<Chain>::PrepareReport() {
    return this->Log("PrepareReport", open_ ? S_OK : E_FAIL);
}

template <class Chain> HRESULT DocumentObject<Chain>::ModuleCall120() {
    return this->Log("ModuleCall120", open_ ? S_OK : E_FAIL);
}

template <class Chain> HRESULT DocumentObject<Chain>::WriteTo(const std::wstring& path, LONG* errors) {
    FileError error;
    if (!WriteDocumentFile(path, Data(), &error)) {
        if (errors)
            *errors = error.code ? error.code : open_error::kGeneric;
        return E_FAIL;
    }
    if (errors)
        *errors = 0;
    return S_OK;
}

template <class Chain>
HRESULT DocumentObject<Chain>::Save(LONG options, LONG* errors, LONG* warnings, VARIANT_BOOL* saved) {
    return Guarded([&]() -> HRESULT {
        // A part imported from a STEP file keeps that file's path: saving it there would replace
        // the STEP file with a package, so it is saved only through SaveAs to a document file.
        DocumentKind named;
        if (!open_ || path_.empty() || readOnly_ || !KindFromPath(path_, &named) || named != kind_) {
            if (errors)
                *errors = open_error::kGeneric;
            return this->Log("Save", E_FAIL, options);
        }
        FireDocumentEvent(event::kFileSavePre);
        HRESULT hr = WriteTo(path_, errors);
        if (warnings)
            *warnings = 0;
        if (saved)
            *saved = SUCCEEDED(hr) ? 1 : 0;
        this->Log("Save", hr, options);
        if (SUCCEEDED(hr)) {
            modified_ = false;
            FireDocumentEvent(event::kFileSavePost);
        }
        return hr;
    });
}

template <class Chain>
HRESULT DocumentObject<Chain>::ReloadFromFile(VARIANT_BOOL readOnly, BSTR path, LONG option, LONG* result) {
    return Guarded([&]() -> HRESULT {
        if (!result)
            return this->Log("ReloadFromFile", E_POINTER, path, option);
        *result = open_error::kGeneric;
        if (!open_)
            return this->Log("ReloadFromFile", E_FAIL, path, option);
        std::wstring file = InText(path);
        if (file.empty())
            file = path_;
        // Read and check the whole file first: a file that does not read leaves the document as it is.
        DocumentData data;
        FileError error{open_error::kFileNotFound, L"no file name given"};
        if (file.empty() || !ReadDocumentFile(file, kind_, &data, &error)) {
            *result = error.code;
            return this->Log("ReloadFromFile", S_OK, path, option);
        }
        this->Log("ReloadFromFile", S_OK, path, option);
        // Sinks may release the document while it reloads.
        kv::ComPtr<IModelDoc2> keep(static_cast<IModelDoc2*>(this));
        FireDocumentEvent(event::kRegenerationPre);
        if (!open_)
            return S_OK;
        ClearEntityDisplay(static_cast<IDispatch*>(static_cast<Chain*>(this)));
        selection_.clear();
        DetachContent();
        configurations_.clear();
        features_.clear();
        bodies_.clear();
        failed_.clear();
        previousRollback_.clear();
        outcomes_.clear();
        faceFeatures_.clear();
        preferences_ = Preferences(PreferenceScope::Document);
        Populate(std::move(data));
        Load();
        readOnly_ = readOnly != 0;
        modified_ = false;
        *result = 0;
        FireDocumentEvent(event::kRegenerationPost);
        return S_OK;
    });
}

template <class Chain>
HRESULT DocumentObject<Chain>::SaveAs(BSTR path, LONG version, LONG options, LONG* errors, LONG* warnings,
                                      VARIANT_BOOL* saved) {
    return Guarded([&]() -> HRESULT {
        std::wstring target = InText(path);
        if (open_ && IsPicturePath(target))
            return this->Log("SaveAs", SaveViewPicture(activeView_, target, errors, warnings, saved), path,
                             version, options);
        DocumentKind kind;
        if (open_ && kind_ == DocumentKind::Assembly && KindFromPath(target, &kind) &&
            kind == DocumentKind::Part &&
            SameNoCase(target.substr(target.size() - std::wcslen(KindExtension(kind))), KindExtension(kind)))
            return this->Log("SaveAs", SaveAssemblyAsPart(target, errors, warnings, saved), path, version,
                             options);
        if (!open_ || target.empty() || !KindFromPath(target, &kind) || kind != kind_ ||
            !SameNoCase(target.substr(target.size() - std::wcslen(KindExtension(kind_))),
                        KindExtension(kind_))) {
            if (errors)
                *errors = open_error::kGeneric;
            return this->Log("SaveAs", open_ ? E_INVALIDARG : E_FAIL, path, version, options);
        }
        FireDocumentEvent(event::kFileSavePre);
        HRESULT hr = WriteTo(target, errors);
        if (warnings)
            *warnings = 0;
        if (saved)
            *saved = SUCCEEDED(hr) ? 1 : 0;
        this->Log("SaveAs", hr, path, version, options);
        if (FAILED(hr))
            return hr;
        path_ = target;
        std::size_t slash = target.find_last_of(L'/');
        title_ = slash == std::wstring::npos ? target : target.substr(slash + 1);
        readOnly_ = false;
        modified_ = false;
        FireDocumentEvent(event::kFileSavePost);
        if (open_)
            events_.Point().Fire(event::kFileSaveAsNotify, LONG(0), path_.c_str());
        return S_OK;
    });
}

template <class Chain>
HRESULT DocumentObject<Chain>::SaveAssemblyAsPart(const std::wstring& target, LONG* errors, LONG* warnings,
                                                  VARIANT_BOOL* saved) {
    // Every solid and sheet body of the components, placed in the assembly, becomes one imported
    // body; the assembly itself keeps its own path and title.
    std::vector<GeometryShapePtr> shapes;
    if (Component* root = assembly_->Root())
        for (const kv::ComPtr<Component>& component : root->Children())
            for (LONG bodyKind : {LONG(0), LONG(1)})
                for (IBody2* body : component->AssemblyBodies(bodyKind))
                    if (GeometryShapePtr shape = ShapeOfBody(body))
                        shapes.push_back(shape);
    DocumentData part = Application::ImportedPart(shapes);
    part.configurations = {ConfigurationData{L"Default"}};
    part.activeConfiguration = L"Default";
    FileError error;
    const bool written = WriteDocumentFile(target, part, &error);
    if (errors)
        *errors = written ? 0 : (error.code ? error.code : open_error::kGeneric);
    if (warnings)
        *warnings = 0;
    if (saved)
        *saved = written ? 1 : 0;
    return written ? S_OK : E_FAIL;
}

// ---- stored files ----

template <class Chain> HRESULT DocumentObject<Chain>::GetItemCount(LONG* count) {
    if (!count)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    *count = LONG(items_.size());
    return S_OK;
}

template <class Chain> HRESULT DocumentObject<Chain>::GetItemPaths(VARIANT* paths) {
    if (!paths)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    std::vector<std::wstring> names;
    for (const StoredItem& item : items_)
        names.push_back(item.name);
    VariantClear(paths);
    TextsToVariant(names, paths);
    return S_OK;
}

template <class Chain> HRESULT DocumentObject<Chain>::AddItem(BSTR path, LONG option, VARIANT_BOOL* added) {
    return Guarded([&]() -> HRESULT {
        if (!open_)
            return this->Log("AddItem", E_FAIL, path, option);
        std::wstring source = InText(path);
        std::size_t slash = source.find_last_of(L'/');
        std::wstring name = slash == std::wstring::npos ? source : source.substr(slash + 1);
        std::string narrow = kv::ToUtf8(source);
        struct stat status;
        bool readable = !name.empty() && ::stat(narrow.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
                        std::uintmax_t(status.st_size) <= kMaxItemBytes;
        std::ifstream file(narrow, std::ios::binary);
        if (!readable || !file) {
            if (added)
                *added = 0;
            return this->Log("AddItem", S_OK, path, option);
        }
        std::ostringstream bytes;
        bytes << file.rdbuf();
        auto found = std::find_if(items_.begin(), items_.end(),
                                  [&](const StoredItem& item) { return SameNoCase(item.name, name); });
        if (found != items_.end())
            items_.erase(found);
        items_.push_back({name, bytes.str()});
        modified_ = true;
        if (added)
            *added = 1;
        return this->Log("AddItem", S_OK, path, option);
    });
}

template <class Chain> HRESULT DocumentObject<Chain>::RemoveItem(BSTR pathOrName, VARIANT_BOOL* removed) {
    if (!open_)
        return this->Log("RemoveItem", E_FAIL, pathOrName);
    std::wstring wanted = InText(pathOrName);
    std::size_t slash = wanted.find_last_of(L'/');
    if (slash != std::wstring::npos)
        wanted = wanted.substr(slash + 1);
    auto found = std::find_if(items_.begin(), items_.end(), [&](const StoredItem& item) {
        return !wanted.empty() && SameNoCase(item.name, wanted);
    });
    bool done = found != items_.end();
    if (done) {
        items_.erase(found);
        modified_ = true;
    }
    if (removed)
        *removed = done ? 1 : 0;
    return this->Log("RemoveItem", S_OK, pathOrName);
}

template <class Chain> HRESULT DocumentObject<Chain>::GetLengthUnitCode(LONG* code) {
    if (!code)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    *code = preferences_.Integer(kPrefLengthUnit);
    return S_OK;
}

template <class Chain> bool DocumentObject<Chain>::SolidMassRecord(double values[12]) const {
    const double density = preferences_.Double(7);
    // Each solid's values about its own centre; the sums are moved to the common centre below.
    std::vector<std::array<double, 12>> solids;
    for (IBody2* body : Bodies()) {
        LONG type = -1;
        std::array<double, 12> record{};
        if (SUCCEEDED(body->GetType(&type)) && type == 0 &&
            SUCCEEDED(body->IGetMassProperties(density, record.data())))
            solids.push_back(record);
    }
    if (solids.empty())
        return false;
    double total[12] = {};
    for (const auto& record : solids) {
        for (int axis = 0; axis < 3; ++axis)
            total[axis] += record[axis] * record[5];
        for (int i = 3; i < 6; ++i)
            total[i] += record[i];
    }
    for (int axis = 0; axis < 3; ++axis)
        total[axis] = total[5] > 0.0 ? total[axis] / total[5] : solids.front()[axis];
    for (const auto& record : solids) {
        const double dx = record[0] - total[0], dy = record[1] - total[1], dz = record[2] - total[2];
        const double mass = record[5];
        total[6] += record[6] + mass * (dy * dy + dz * dz);
        total[7] += record[7] + mass * (dx * dx + dz * dz);
        total[8] += record[8] + mass * (dx * dx + dy * dy);
        total[9] += record[9] + mass * dx * dy;
        total[10] += record[10] + mass * dy * dz;
        total[11] += record[11] + mass * dz * dx;
    }
    std::copy(total, total + 12, values);
    return true;
}

template <class Chain>
HRESULT DocumentObject<Chain>::GetPropertyRecord(LONG option, LONG* status, double* values) {
    if (!status || !values)
        return E_POINTER;
    if (!open_)
        return this->Log("GetPropertyRecord", E_FAIL, option);
    *status = SolidMassRecord(values) ? 0 : 2;
    return this->Log("GetPropertyRecord", S_OK, option);
}

template <class Chain>
HRESULT DocumentObject<Chain>::GetUserPreferenceTextFormat(LONG id, LONG selector, ITextFormat** format) {
    if (!format)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    *format = new TextFormat(preferences_.TextFormat(id));
    return this->Log("GetUserPreferenceTextFormat", S_OK, id, selector);
}

template <class Chain>
HRESULT DocumentObject<Chain>::GetMassProperties(LONG option, LONG* status, VARIANT* values) {
    if (!status || !values)
        return E_POINTER;
    if (!open_)
        return this->Log("GetMassProperties", E_FAIL, option);
    VariantClear(values);
    double record[12];
    if (!SolidMassRecord(record)) {
        *status = 2;
        return this->Log("GetMassProperties", S_OK, option);
    }
    DoublesToVariant(std::vector<double>(record, record + 12), values);
    *status = 0;
    return this->Log("GetMassProperties", S_OK, option);
}

template <class Chain> HRESULT DocumentObject<Chain>::get_EnableGraphicsUpdate(VARIANT_BOOL* enabled) {
    if (!enabled)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    *enabled = graphicsUpdate_ ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

template <class Chain> HRESULT DocumentObject<Chain>::put_EnableGraphicsUpdate(VARIANT_BOOL enabled) {
    if (open_)
        graphicsUpdate_ = enabled != 0;
    return this->Log("put_EnableGraphicsUpdate", open_ ? S_OK : E_FAIL, LONG(enabled));
}

template <class Chain> HRESULT DocumentObject<Chain>::GetUserOption(LONG id, IDocOption** option) {
    if (!option)
        return E_POINTER;
    *option = nullptr;
    if (!open_)
        return this->Log("GetUserOption", E_FAIL, id);
    *option = new DocOption(this, id);
    return this->Log("GetUserOption", S_OK, id);
}

template <class Chain> HRESULT DocumentObject<Chain>::SuppressSelected(LONG action, VARIANT_BOOL* done) {
    static const char* const kNames[] = {"SuppressSelection", "UnsuppressSelection",
                                         "UnsuppressSelectionWithChildren"};
    if (!done)
        return E_POINTER;
    *done = 0;
    if (!open_)
        return this->Log(kNames[action], E_FAIL);
    // The selection changes while features regenerate; work on a copy.
    const std::vector<SelectionItem> items = selection_;
    bool changed = false;
    for (const SelectionItem& item : items) {
        kv::ComPtr<IFeature> feature;
        if (!item.object ||
            item.object->QueryInterface(IID_IFeature, reinterpret_cast<void**>(feature.GetAddressOf())) !=
                S_OK ||
            !feature)
            continue;
        VARIANT names;
        VariantInit(&names);
        LONG scope = 1;
        if (!item.configuration.empty()) {
            TextsToVariant({item.configuration}, &names);
            scope = 3;
        }
        VARIANT_BOOL before = 0, after = 0, applied = 0;
        feature->IsSuppressed(&before);
        if (SUCCEEDED(feature->SetSuppression(action, scope, names, &applied)) && applied) {
            feature->IsSuppressed(&after);
            changed = changed || before != after || scope == 3;
        }
        VariantClear(&names);
    }
    *done = changed ? VARIANT_TRUE : VARIANT_FALSE;
    return this->Log(kNames[action], S_OK);
}

template class DocumentObject<IPartDoc>;
template class DocumentObject<IAssemblyDoc>;
template class DocumentObject<IDrawingDoc>;

} // namespace kv::host
