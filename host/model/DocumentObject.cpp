/*
 * Makes, runs and takes down an open document. CreateDocument picks the interface by kind,
 * Populate turns plain DocumentData into live objects, and Data gathers these back into the same
 * form. In between, entities reach their document through the OpenDocuments registry, and
 * ResolveReference and ReferenceTo translate between live objects and storable EntityRef records.
 * Close runs its work once, from a caller or from the destructor, and takes the document out of
 * the registry before its content is detached. The class is a template whose remaining members
 * come from the included .inl files, so it is instantiated after them.
 */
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

/// How far (metres) a regenerated face, edge or vertex may lie from the point a reference keeps
/// and still be the entity it names.
constexpr double kReferenceTolerance = 1e-6;

/// Reference kinds (selection types) that name a feature.
bool NamesFeature(LONG kind) {
    using namespace kv::host::selection_type;
    // The sketch kind is in this list but sketch segments and sketch points are not: in
    // ResolveReference a sketch that its hook does not resolve still falls back to its feature,
    // while a segment or point has no such fallback.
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

// The sizes are compared first because std::equal reads as many characters of `b` as `a` has and
// would run past a shorter `b`.
bool SameNoCase(const std::wstring& a, const std::wstring& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return std::towlower(x) == std::towlower(y);
           });
}

/// The event interface of each kind's documents.
const IID& EventsOf(DocumentKind kind) {
    // The default has to agree with the one in CreateDocument: a kind that is neither assembly nor
    // drawing gets the part interface there and the part events here.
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
    // An empty name has to be refused because an empty `parent` stands for a top-level
    // configuration.
    return !name.empty() && name.find_first_of(L"@/") == std::wstring::npos;
}

} // namespace

namespace {

/// The open documents by their automation pointer. Entities hand the selection hook their owner
/// as a plain pointer that may outlive its document, so the hook looks it up here and never
/// follows a pointer it does not find.
std::map<IDispatch*, Document*>& OpenDocuments() {
    // The map holds plain pointers and no references: the constructor enters a document and Close
    // erases it. Both form the key with the same cast through Chain; a cast through another base
    // could give a different address and miss the entry.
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
    // Deselecting an entity that was not selected is still S_OK and shows in *done; E_FAIL is kept
    // for an owner that is not an open document.
    if (!select) {
        *done = document->DeselectObject(entity) ? 1 : 0;
        return S_OK;
    }
    // Selection data carries the mark the item is selected with.
    kv::ComPtr<ISelectData> callout;
    // Without `data`, or when it does not offer ISelectData, the mark stays the one the caller
    // passed.
    if (data &&
        SUCCEEDED(data->QueryInterface(IID_ISelectData, reinterpret_cast<void**>(callout.GetAddressOf()))))
        callout->get_Mark(&mark);
    // An entity that does not offer IEntity is still selected, with the type kNone.
    LONG type = selection_type::kNone;
    kv::ComPtr<IEntity> asEntity;
    if (SUCCEEDED(entity->QueryInterface(IID_IEntity, reinterpret_cast<void**>(asEntity.GetAddressOf()))))
        asEntity->GetSelectionType(&type);
    *done = document->SelectObject(entity, type, append, mark) ? 1 : 0;
    // Selection data with a text shows that text as a callout at the entity.
    if (*done && callout) {
        // An empty text attaches nothing. SysFreeString accepts null, so one call covers the
        // failed and the empty case as well.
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
    // The reference added here belongs to the caller of the hook, who has to release it.
    IDispatch* answer = static_cast<IFeature*>(feature);
    answer->AddRef();
    return answer;
}

// The hooks are empty until SetSketchReferenceHooks is called, which is why ResolveReference and
// ReferenceTo test the one they need before calling it.
SketchReferenceHooks& SketchHooks() {
    static SketchReferenceHooks hooks;
    return hooks;
}

} // namespace

void SetSketchReferenceHooks(SketchReferenceHooks hooks) {
    // Replaces the whole set: a hook left empty in `hooks` is gone even if it was set before.
    SketchHooks() = std::move(hooks);
}

const SketchReferenceHooks& GetSketchReferenceHooks() {
    return SketchHooks();
}

Document* CreateDocument(Application* application, DocumentData data, std::wstring path, std::wstring title,
                         bool readOnly, bool visible) {
    // The initializer of a local static runs on the first call, so the entity hooks are in place
    // before the first document made here exists, and later calls do not set them again. The comma
    // expression runs both setters and yields true.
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
    // The order matters. Populate makes the live objects first, then the document is registered,
    // so that entity hooks called while Load runs already find it.
    Populate(std::move(data));
    OpenDocuments()[static_cast<IDispatch*>(static_cast<Chain*>(this))] = this;
    Load();
    // The helper objects from here on do not exist while Populate and Load run, so code reached
    // from those two cannot use them.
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
    // active_ is set first because the next test compares with it. The test for an empty name
    // there keeps two empty names from counting as a match.
    active_ = data.activeConfiguration;
    // Load decides; the bodies can stand for the tree only in the configuration they were built in.
    buildPending_ = !data.bodiesConfiguration.empty() && data.bodiesConfiguration == active_;
    fileRecord_ = std::move(data.buildRecord);
    properties_ = std::move(data.properties);
    summary_ = data.summary;
    references_ = std::move(data.references);
    namedViews_ = std::move(data.namedViews);
    items_ = std::move(data.items);
    unknown_ = std::move(data.unknown);
    rollbackBefore_ = std::move(data.rollbackBefore);
    // These parts are emplaced whatever the kind, so a part has an assembly_ and a drawing_ too.
    // DetachContent and Data dereference them without asking for the kind.
    sketches_.emplace(this);
    assembly_.emplace(this, application_, std::move(data.components));
    drawing_.emplace(this, application_, std::move(data.sheets), data.currentSheet);
    tables_.emplace(this, std::move(data.tables));
    notes_.emplace(this);
    // A part's or assembly's tables follow the annotations of its "DetailCabinet".
    notes_->SetContinuation([this](bool) -> IAnnotation* {
        // The tables are looked up at each call, so the answer follows the tables present at that
        // moment. The first table's annotation is handed out; a drawing, or a document without
        // tables, ends the chain with null.
        std::vector<TableObject*> tables = tables_->Tables();
        return kind_ == DocumentKind::Drawing || tables.empty() ? nullptr : tables.front()->Annotation();
    });
    noteGroups_.emplace(this, data.noteGroups);
    // Remembers whether the appearance was given or is the default, so that Data writes back one
    // that was given and leaves the default out.
    ownAppearance_ = data.appearance.has_value();
    appearance_ = data.appearance ? *data.appearance : kDefaultAppearance;
    for (ConfigurationData& configuration : data.configurations) {
        kv::ComPtr<Configuration> object;
        // Attach takes over the reference the new object starts with; the copy put in the list
        // adds its own, and the local one is released at the end of the round.
        object.Attach(new Configuration(this, std::move(configuration)));
        configurations_.push_back(object);
    }
    // After this a part or assembly has at least one configuration. A drawing may have none, and
    // active_ then stays as it was read.
    if (kind_ != DocumentKind::Drawing && configurations_.empty()) {
        ConfigurationData fallback;
        fallback.name = L"Default";
        kv::ComPtr<Configuration> object;
        object.Attach(new Configuration(this, std::move(fallback)));
        configurations_.push_back(object);
    }
    // An active name that no configuration bears gives way to the first one: with "Default" alone
    // in the list, an active "Large" becomes "Default".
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
        // The null parent marks a top-level feature; NextSibling then looks for its siblings in
        // features_.
        object.Attach(new Feature(this, nullptr, feature));
        features_.push_back(object);
        ++treeEdits_;
    }
    for (const BodyData& body : data.bodies) {
        kv::ComPtr<IBody2> object;
        object.Attach(CreateModelBody(body.shape, static_cast<IDispatch*>(static_cast<Chain*>(this)), title_,
                                      body.name));
        // A body for which no object was made is left out, so bodies_ holds no null entry and Data
        // can call through each one untested.
        if (!object)
            continue;
        RestoreBodyAttributeTexts(object.Get(), body.attributes);
        RestoreBodyHiddenConfigurations(object.Get(), body.hiddenIn);
        bodies_.push_back(object);
    }
    // The features above were made from const references, so the notes are still in `data`. The
    // first cabinet's notes are loaded, the same feature Data writes them back to.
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
    // No destroy event is fired on this path. When the document was closed before, open_ is false
    // and the call returns at once.
    Close(false);
}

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
    // The copy keeps the old name for the comparisons below, after the configuration itself has
    // taken the new one.
    Configuration* renamed = FindConfiguration(from);
    // Renaming a configuration to the name it already has fails too, because `to` is then found.
    if (!renamed || !IsConfigurationName(to) || FindConfiguration(to))
        return false;
    renamed->Data().name = to;
    // Configurations are referred to by name, so each place that keeps the name has to change in
    // the same call: renaming "Large" to "Big" also turns a child's parent "Large" into "Big". A
    // new store keyed by configuration name needs a step here as well.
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
    // The comparison is exact, so names that differ in case are different configurations. The
    // pointer returned is borrowed from configurations_.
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
    // A drawing takes no configurations. A parent, when one is named, has to exist already, so a
    // derived configuration cannot be added before the one it derives from.
    if (!open_ || kind_ == DocumentKind::Drawing || !IsConfigurationName(data.name) ||
        FindConfiguration(data.name) || (!data.parent.empty() && !FindConfiguration(data.parent)))
        return nullptr;
    // A derived configuration starts with its parent's suppression states.
    if (!data.parent.empty())
        for (const kv::ComPtr<Feature>& feature : features_)
            feature->CopySuppression(data.parent, data.name);
    // `data` is moved away after the loop above, which still reads its two names.
    kv::ComPtr<Configuration> object;
    object.Attach(new Configuration(this, std::move(data)));
    configurations_.push_back(object);
    // The new configuration becomes the active one at once. Its name is read from the object
    // because `data` has been moved from.
    active_ = object->Data().name;
    modified_ = true;
    return object.Get();
}

template <class Chain> Feature* DocumentObject<Chain>::FindFeature(const std::wstring& name) const {
    // Walks the tree with a stack of pointers into the feature lists, so the tree must not change
    // meanwhile. The last entry is taken first: with A holding a1 and a2, followed by B, the order
    // is B, A, a2, a1. Were two siblings to share a name, the later one would be found.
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
    // A name borne by `except` itself counts as free, so a feature can be given the name it
    // already has.
    Feature* found = FindFeature(name);
    return !found || found == except;
}

template <class Chain> Feature* DocumentObject<Chain>::NextSibling(const Feature* feature) const {
    const std::vector<kv::ComPtr<Feature>>& siblings =
        feature->Parent() ? feature->Parent()->Children() : features_;
    // Writing the bound as i + 1 avoids size() - 1, which would wrap round on an empty list. The
    // last sibling, and a feature that is not in the list, both give null.
    for (std::size_t i = 0; i + 1 < siblings.size(); ++i)
        if (siblings[i].Get() == feature)
            return siblings[i + 1].Get();
    return nullptr;
}

template <class Chain>
bool DocumentObject<Chain>::SelectObject(IDispatch* object, LONG type, bool append, LONG mark) {
    if (!open_ || !object)
        return false;
    // Items are matched by the plain pointer, so an object has to be passed as the same IDispatch
    // pointer to be recognised again.
    auto found = std::find_if(selection_.begin(), selection_.end(),
                              [object](const SelectionItem& item) { return item.object.Get() == object; });
    // Without `append` the selection is as asked when this object is its sole item. With A and B
    // selected, selecting A alone goes on below, drops B and fires the event.
    bool alone = found != selection_.end() && selection_.size() == 1;
    if (found != selection_.end() && found->mark == mark && (append || alone))
        return true; // already selected as asked: nothing changes, no event
    // clear makes `found` invalid, so it is erased in the append case alone. Erasing keeps an
    // object from being listed twice: adding A again with mark 1 removes its entry with mark 0 and
    // puts the new one at the end.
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
    // The event is fired when an item was really removed; asking for an object that is not
    // selected changes nothing.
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
    // Close fires the destroy event while open_ is still true, so a handler of that event that
    // changes the selection still causes a selection event. Once open_ is false nothing is fired
    // from here.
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
    view->SetDisplayMode(display_mode::kEdgesOverlay, edgesOver_);
    // The view is listed and made active before the events, so a handler already sees it as the
    // active one. activeView_ is a plain pointer that relies on the reference in views_.
    views_.push_back(view);
    activeView_ = view.Get();
    // The local `view` holds its own reference through this call, even if a handler closes the
    // document and empties views_.
    events_.Point().Fire(event::kViewCreated, static_cast<IDispatch*>(view.Get()));
    events_.Point().Fire(event::kViewActivated);
}

template <class Chain> void DocumentObject<Chain>::Close(bool notify) {
    // open_ stops a second close, closing_ one that a handler starts while the first is still
    // under way.
    if (!open_ || closing_)
        return;
    closing_ = true;
    // Keeps the document alive while sinks run: a handler may release the last outside reference.
    kv::ComPtr<IModelDoc2> keep(static_cast<IModelDoc2*>(this));
    // Fired before anything is taken down, so handlers still find an open document with its
    // content.
    if (notify)
        events_.Point().Fire(event::kDocumentDestroy);
    // From here on the entity hooks no longer find the document, so a call through a face or edge
    // that a caller still holds fails instead of reaching half-detached content.
    open_ = false;
    OpenDocuments().erase(static_cast<IDispatch*>(static_cast<Chain*>(this)));
    ClearEntityDisplay(static_cast<IDispatch*>(static_cast<Chain*>(this)));
    // With `notify` the views are destroyed in the ordinary way; without it their event sinks are
    // simply dropped.
    for (const kv::ComPtr<ModelView>& view : views_)
        notify ? view->Destroy() : view->Events().Point().UnadviseAll();
    views_.clear();
    activeView_ = nullptr;
    // Cleared directly and not through DeselectObject, so closing fires no selection event.
    selection_.clear();
    shownBodies_.clear();
    DetachContent();
    // A caller can hold on to one of these objects after the document is gone. Those made with
    // `this` would then point at a deleted document, so they are detached here.
    extension_->Detach();
    options_->Detach();
    viewSettings_->Detach();
    bodyState_->Detach();
    configurationManager_->Detach();
    featureManager_->Detach();
    selectionManager_->Detach();
    // The list may have empty places, hence the test.
    for (const kv::ComPtr<UserUnit>& unit : units_)
        if (unit)
            unit->Detach();
    // If a handler let go of the last outside reference, leaving this function releases `keep` and
    // deletes the document. The destructor's own Close then finds open_ false and returns.
    events_.Point().UnadviseAll();
    application_ = nullptr;
}

template <class Chain> void DocumentObject<Chain>::DetachContent() {
    regeneration_.Clear();
    // Features, bodies and configurations are detached but stay in their lists until the document
    // is deleted, whereas the parked and retired ones are let go here.
    for (const kv::ComPtr<Feature>& feature : features_)
        feature->Detach();
    for (const kv::ComPtr<IBody2>& body : bodies_)
        DetachModelBody(body.Get());
    for (const kv::ComPtr<IBody2>& body : parked_)
        DetachModelBody(body.Get());
    parked_.clear();
    retired_.clear();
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
    // The annotations live in notes_ while the document is open, not in the cabinet feature. They
    // are written into the first cabinet's record, replacing what that record holds; further
    // cabinets keep their own.
    bool notesWritten = false;
    for (const kv::ComPtr<Feature>& feature : features_) {
        // Lights read and never changed are made again when the file is read: it keeps none.
        if (feature.Get() == madeLights_ && lights::HoldsDefaults(*feature))
            continue;
        data.features.push_back(feature->Data());
        if (!notesWritten && feature->TypeName() == NoteCabinet::kCabinetType) {
            data.features.back().notes = notes_->Data();
            notesWritten = true;
        }
    }
    data.rollbackBefore = rollbackBefore_;
    if (ownAppearance_)
        data.appearance = appearance_;
    // Has to come before bodies_ is read, as in Bodies, ResolveReference and ReferenceTo, and
    // before BuildRecord, whose entries follow the same body order.
    EnsureBodies();
    for (const kv::ComPtr<IBody2>& body : bodies_) {
        BSTR name = nullptr;
        body->get_Name(&name);
        data.bodies.push_back({InText(name), ShapeOfBody(body.Get()), BodyAttributeTexts(body.Get()),
                               BodyHiddenConfigurations(body.Get())});
        // The name is freed after the record has taken its copy.
        SysFreeString(name);
    }
    // bodiesConfiguration is left empty in the result, so a document made straight from this data
    // does not take its bodies for what its tree builds.
    data.buildRecord = BuildRecord();
    data.components = assembly_->Data();
    data.sheets = drawing_->Data();
    data.currentSheet = drawing_->CurrentSheetName();
    data.tables = tables_->Data();
    data.noteGroups = noteGroups_->Data();
    data.unknown = unknown_;
    return data;
}

template <class Chain> std::vector<IBody2*> DocumentObject<Chain>::Bodies() const {
    // The pointers are borrowed from bodies_; a caller that keeps one has to add a reference of
    // its own.
    std::vector<IBody2*> bodies;
    EnsureBodies();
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
    // Sketches, segments and points go to the hook first. A segment or point that it does not
    // resolve gives null, while a sketch goes on to be found as a feature by name.
    if (reference.kind == kSketchType || reference.kind == kSketchSegmentType ||
        reference.kind == kSketchPointType) {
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
        // An unknown name leaves `feature` null, and the cast keeps it null, so the result is
        // empty. A plane, axis, point or reference curve without an object of its own is handed
        // out as its feature.
        if (specific)
            found = specific;
        else
            found = static_cast<IFeature*>(feature);
        return found;
    }
    // References by name were answered above without needing the bodies; from here on the answer
    // depends on them.
    EnsureBodies();
    if (reference.kind == kSolidBodyType) {
        // The range is tested while the index is still signed, so the default of -1 gives null and
        // is not converted to a huge position.
        if (reference.index >= 0 && reference.index < LONG(bodies_.size()))
            found = bodies_[std::size_t(reference.index)].Get();
        return found;
    }
    if (reference.kind != kLocatedFace && reference.kind != kLocatedEdge && reference.kind != kLocatedVertex)
        return found;
    // The limit starts at the tolerance and shrinks with each nearer hit. With an edge of the
    // first body 4e-7 away and one of the second 1e-7 away, the second is returned; at equal
    // distances the earlier body keeps its place.
    double nearest = kReferenceTolerance;
    for (const kv::ComPtr<IBody2>& body : bodies_) {
        // Starting from the current limit means that a distance left unset cannot count as nearer.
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
    // A reference returned with kind 0 means that the object could not be named.
    EntityRef reference;
    if (!open_ || !object)
        return reference;
    // Looking the name up again makes sure the feature is in this document's tree: one from
    // another document, or one no longer in the tree, does not come back as the same pointer.
    if (auto* feature = dynamic_cast<Feature*>(object); feature && FindFeature(feature->Name()) == feature) {
        reference.kind = feature->SelectionType();
        reference.feature = feature->Name();
        return reference;
    }
    EnsureBodies();
    for (std::size_t i = 0; i < bodies_.size(); ++i)
        if (static_cast<IDispatch*>(bodies_[i].Get()) == object) {
            // The body kind, which ResolveReference turns back into the object by this index. It
            // holds as long as the body order does.
            reference.kind = 76;
            reference.index = LONG(i);
            return reference;
        }
    IBody2* body = nullptr;
    LONG kind = 0;
    std::array<double, 3> point{};
    if (LocateBodyEntity(object, &body, &kind, &point)) {
        // An entity on a body that is not in bodies_ gives the empty reference, and the sketch
        // hook is not asked about it.
        bool ours = std::any_of(bodies_.begin(), bodies_.end(),
                                [body](const kv::ComPtr<IBody2>& mine) { return mine.Get() == body; });
        if (ours) {
            reference.kind = kind;
            reference.point = point;
        }
        return reference;
    }
    const SketchReferenceHooks& hooks = SketchHooks();
    // The hook writes straight into `reference`, so a failed call is followed by a reset that
    // drops anything it had filled in. Without a hook the reference is still the empty one.
    if (hooks.name && !hooks.name(this, object, &reference))
        reference = EntityRef();
    return reference;
}

} // namespace kv::host

// The members of each interface family.
#include "host/model/DocumentObject_Annotations.inl"
#include "host/model/DocumentObject_Features.inl"
#include "host/model/DocumentObject_Files.inl"
#include "host/model/DocumentObject_Properties.inl"
#include "host/model/DocumentObject_Regeneration.inl"
#include "host/model/DocumentObject_Selection.inl"
#include "host/model/DocumentObject_State.inl"
#include "host/model/DocumentObject_Views.inl"

namespace kv::host {

// These have to follow the .inl files: an explicit instantiation covers the members defined up to
// that point, and a member defined later would be left out. A further document interface needs a
// line here and a case in CreateDocument.
template class DocumentObject<IPartDoc>;
template class DocumentObject<IAssemblyDoc>;
template class DocumentObject<IDrawingDoc>;

} // namespace kv::host
