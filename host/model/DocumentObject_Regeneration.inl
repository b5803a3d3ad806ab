// The document object's feature tree as the host's own code uses it (features appended, removed,
// renamed, rolled back, regenerated) and the rebuild calls of IModelDoc2 and IPartDoc.
// DocumentObject.cpp includes this part and instantiates it for the three kinds of document.
#include "host/model/DocumentObject.h"

namespace kv::host {

template <class Chain> Feature* DocumentObject<Chain>::AppendFeature(const FeatureData& data) {
    if (!open_ || kind_ == DocumentKind::Drawing || data.name.empty() || FindFeature(data.name))
        return nullptr;
    kv::ComPtr<Feature> feature;
    feature.Attach(new Feature(this, nullptr, data));
    features_.push_back(feature);
    ++treeEdits_;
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
    ++treeEdits_;
    modified_ = true;
    return true;
}

template <class Chain> const std::vector<FeatureData>& DocumentObject<Chain>::BuildOrder() const {
    // Every change of a definition, a suppression or the tree's order counts as an edit of the
    // tree: a run of regenerations that only move the rollback bar copies the definitions once.
    if (order_ && order_->treeEdits == treeEdits_)
        return order_->order;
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
    order_ = OrderAnswer{treeEdits_, std::move(order), std::nullopt};
    return order_->order;
}

template <class Chain> bool DocumentObject<Chain>::OrderHasGeometry() const {
    const std::vector<FeatureData>& order = BuildOrder();
    if (!order_->geometry)
        order_->geometry = builder::HasGeometry(order);
    return *order_->geometry;
}

template <class Chain> bool DocumentObject<Chain>::AsLastBuilt() const {
    return builtFrom_ && !buildPending_ && builtFrom_->treeEdits == treeEdits_ &&
           builtFrom_->configuration == active_ && builtFrom_->bar == rollbackBefore_;
}

template <class Chain> void DocumentObject<Chain>::TookBuild() {
    builtFrom_ = BuiltFrom{treeEdits_, active_, rollbackBefore_};
}

namespace {

/// Calls `visit` with each build-order entry `feature` holds, in order: the feature itself, or
/// what a folder holds.
template <class Visit> void ForEachEntry(Feature* feature, Visit& visit) {
    if (!feature->IsFolder()) {
        visit(feature);
        return;
    }
    for (const kv::ComPtr<Feature>& child : feature->Children())
        ForEachEntry(child.Get(), visit);
}

} // namespace

template <class Chain> std::vector<Feature*> DocumentObject<Chain>::BuildEntries() const {
    std::vector<Feature*> entries;
    entries.reserve(features_.size());
    auto add = [&](Feature* entry) { entries.push_back(entry); };
    for (const kv::ComPtr<Feature>& feature : features_)
        ForEachEntry(feature.Get(), add);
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
    // From here the part's records are a build's, not the file's.
    buildPending_ = false;
    recorded_ = false;
    openedTree_.reset();
    treeAlike_.reset();
    builtFrom_.reset();
    failed_.clear();
    const std::vector<FeatureData>& order = BuildOrder();
    if (kind_ != DocumentKind::Part || !OrderHasGeometry()) {
        outcomes_.clear();
        faceRecords_.clear();
        regeneration_.Clear();
        return false;
    }
    // The build order is made once per edit of the tree: the same edit is the same order.
    regeneration_.SetTreeEdit(treeEdits_);
    *result = builder::Regenerate(order, active_, rollbackBefore_, &regeneration_);
    outcomes_ = std::move(result->features);
    for (const auto& [name, outcome] : outcomes_)
        if (outcome.errorCode != 0)
            failed_.push_back(name);
    return true;
}

template <class Chain> std::vector<std::wstring> DocumentObject<Chain>::Build() {
    EnsureBuilt();
    builder::BuildResult result;
    if (Compute(&result)) {
        TakeBodies(std::move(result.bodies));
        TookBuild();
    }
    return failed_;
}

template <class Chain> void DocumentObject<Chain>::Load() {
    // The bodies a part's file holds are what its tree built when it was saved: building them
    // again as the part opens would cost a whole regeneration (each merged feature's Boolean on a
    // body that grows with the part) that a caller reading only the bodies never needs.
    builtFrom_.reset();
    buildPending_ = buildPending_ && kind_ == DocumentKind::Part && !bodies_.empty() && OrderHasGeometry();
    recorded_ = buildPending_ && fileRecord_ && TakeBuildRecord(*fileRecord_);
    fileRecord_.reset();
    openedTree_.reset();
    treeAlike_.reset();
    if (recorded_) {
        openedTree_ = BuildOrder();
        treeAlike_.reset();
        openedBar_ = rollbackBefore_;
        openedConfiguration_ = active_;
    }
    if (!buildPending_)
        BuildFromFile();
}

template <class Chain> void DocumentObject<Chain>::EnsureBuilt() const {
    // What a regeneration records is state the part's readers (const or not) find as if the part
    // had built as it opened.
    if (buildPending_ && !recorded_)
        const_cast<DocumentObject*>(this)->BuildFromFile();
    else
        EnsureBodies();
}

template <class Chain> void DocumentObject<Chain>::EnsureBodies() const {
    if (!buildPending_ || !recorded_ || rollbackBefore_ == openedBar_)
        return;
    // A rollback put off: the bodies become what the tree builds where the bar now stands, as
    // they would have when it moved. Callers may still walk the file's bodies.
    auto* self = const_cast<DocumentObject*>(this);
    self->retired_ = bodies_;
    builder::BuildResult result;
    if (self->Compute(&result)) {
        self->TakeBodies(std::move(result.bodies));
        self->TookBuild();
    }
}

template <class Chain> bool DocumentObject<Chain>::TreeAsOpened() const {
    if (!buildPending_ || !recorded_ || !openedTree_ || active_ != openedConfiguration_)
        return false;
    if (!treeAlike_ || treeAlike_->treeEdits != treeEdits_)
        treeAlike_ = AlikeAnswer{treeEdits_, builder::BuildsAlike(BuildOrder(), *openedTree_)};
    return treeAlike_->alike;
}

template <class Chain> void DocumentObject<Chain>::KeepTreeAlike(const Feature* feature) {
    // The tree built alike just before this one edit: it still does when the feature's entry
    // does. A top-level feature outside folders is its own entry, as it stands.
    if (!treeAlike_ || !treeAlike_->alike || treeAlike_->treeEdits + 1 != treeEdits_ || feature->Parent())
        return;
    const std::vector<Feature*> entries = BuildEntries();
    const auto at = std::find(entries.begin(), entries.end(), feature);
    const std::size_t index = std::size_t(at - entries.begin());
    if (at != entries.end() && index < openedTree_->size() &&
        builder::BuildsAlike((*openedTree_)[index], feature->Data()))
        treeAlike_->treeEdits = treeEdits_;
}

template <class Chain> bool DocumentObject<Chain>::TakeBuildRecord(const BuildRecordData& record) {
    // A record that does not describe these very bodies would name the wrong feature for a face:
    // the part builds instead.
    if (record.bodies.size() != bodies_.size())
        return false;
    for (std::size_t b = 0; b < bodies_.size(); ++b) {
        LONG faces = -1;
        if (FAILED(bodies_[b]->GetFaceCount(&faces)) ||
            std::size_t(faces) != record.bodies[b].owners.size() ||
            record.bodies[b].makers.size() != record.bodies[b].owners.size())
            return false;
    }
    for (const auto& [name, outcome] : record.outcomes)
        for (std::size_t index : outcome.bodies)
            if (index >= bodies_.size())
                return false;
    faceRecords_.clear();
    for (const BuildRecordData::Faces& faces : record.bodies) {
        std::vector<std::shared_ptr<const builder::FaceRecord>>& records = faceRecords_.emplace_back();
        for (std::size_t f = 0; f < faces.owners.size(); ++f)
            records.push_back(std::make_shared<const builder::FaceRecord>(
                builder::FaceRecord{faces.owners[f], faces.makers[f]}));
    }
    outcomes_.clear();
    failed_.clear();
    for (const auto& [name, outcome] : record.outcomes) {
        outcomes_[name] = {outcome.errorCode, outcome.bodies};
        if (outcome.errorCode != 0)
            failed_.push_back(name);
    }
    return true;
}

template <class Chain> std::optional<BuildRecordData> DocumentObject<Chain>::BuildRecord() const {
    // Only a build's own records describe the bodies: a part still holding the file's bodies
    // unbuilt, or one whose tree failed and kept them, has none to give.
    if (kind_ != DocumentKind::Part || (buildPending_ && !recorded_) || bodies_.empty() ||
        faceRecords_.size() != bodies_.size())
        return std::nullopt;
    BuildRecordData record;
    for (const auto& records : faceRecords_) {
        BuildRecordData::Faces& faces = record.bodies.emplace_back();
        for (const std::shared_ptr<const builder::FaceRecord>& face : records) {
            faces.owners.push_back(face ? face->owner : std::wstring());
            faces.makers.push_back(face ? face->features : std::vector<std::wstring>());
        }
    }
    for (const auto& [name, outcome] : outcomes_)
        record.outcomes[name] = {outcome.errorCode, outcome.bodies};
    return record;
}

template <class Chain> void DocumentObject<Chain>::BuildFromFile() {
    // Put off, the build can come while a caller walks the bodies it had (a redraw asking a face
    // for its feature): the bodies it replaces stay alive, detached, until the part closes.
    if (buildPending_)
        retired_ = bodies_;
    buildPending_ = false;
    builder::BuildResult result;
    // A tree that does not build (a file from a writer that kept no definitions, or one whose
    // features fail) must not cost the file its bodies: they stay until the tree builds.
    if (Compute(&result) && (failed_.empty() || bodies_.empty())) {
        TakeBodies(std::move(result.bodies));
        TookBuild();
    }
}

template <class Chain> void DocumentObject<Chain>::TakeBodies(std::vector<builder::BuiltBody> built) {
    IDispatch* self = static_cast<IDispatch*>(static_cast<Chain*>(this));
    std::vector<kv::ComPtr<IBody2>> bodies;
    faceRecords_.clear();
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
        faceRecords_.push_back(std::move(body.faces));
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
    for (auto& records : faceRecords_)
        for (std::shared_ptr<const builder::FaceRecord>& record : records) {
            if (!record ||
                (record->owner != from &&
                 std::find(record->features.begin(), record->features.end(), from) == record->features.end()))
                continue;
            auto renamed = std::make_shared<builder::FaceRecord>(*record);
            if (renamed->owner == from)
                renamed->owner = to;
            std::replace(renamed->features.begin(), renamed->features.end(), from, to);
            record = std::move(renamed);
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
    // A part opened from its file and not yet built stands where its bar is: its bodies are what
    // the tree builds there, so a move to where the bar already is has nothing to build (tools
    // that put the bar back where they found it would pay the whole regeneration the open put
    // off).
    if (target == rollbackBefore_ && buildPending_)
        return true;
    if (target != rollbackBefore_) {
        rollbackBefore_ = target;
        modified_ = true;
    }
    // On a part that still holds its file's bodies, the bar's moves build nothing until something
    // reads the bodies (EnsureBodies): tools that roll back to look at a feature's definition and
    // roll forward again would pay a whole regeneration each time.
    if (TreeAsOpened()) {
        kv::ComPtr<IModelDoc2> keep(static_cast<IModelDoc2*>(this));
        FireDocumentEvent(event::kRegenerationPre);
        if (open_)
            FireDocumentEvent(event::kRegenerationPost);
        return true;
    }
    Regenerate();
    return true;
}

template <class Chain> LONG DocumentObject<Chain>::RolledBackCount() const {
    if (rollbackBefore_.empty())
        return 0;
    // IsRolledBack for every feature, in one walk of the build entries (every regeneration asks):
    // a feature's entry comes first among those it holds, so it is rolled back when the bar's
    // entry is met there or before.
    bool barMet = false;
    auto meet = [&](const Feature* entry) { barMet = barMet || entry->Name() == rollbackBefore_; };
    LONG count = 0;
    for (const kv::ComPtr<Feature>& feature : features_) {
        const Feature* entry = EntryOf(feature.Get());
        if (entry) {
            meet(entry);
            count += barMet ? 1 : 0;
        }
        ForEachEntry(feature.Get(), meet);
    }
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
    ++treeEdits_;
    modified_ = true;
    FireDocumentEvent(event::kFeatureEdited);
    return made.Get();
}

template <class Chain> LONG DocumentObject<Chain>::BuildError(const Feature* feature) const {
    EnsureBuilt();
    auto found = outcomes_.find(feature->Name());
    return found == outcomes_.end() ? 0 : found->second.errorCode;
}

template <class Chain>
std::vector<kv::ComPtr<IFace2>> DocumentObject<Chain>::FeatureFaces(const Feature* feature, bool affected) {
    EnsureBuilt();
    std::vector<kv::ComPtr<IFace2>> faces;
    static const builder::FaceRecord none;
    for (std::size_t b = 0; b < faceRecords_.size() && b < bodies_.size(); ++b) {
        const std::vector<std::shared_ptr<const builder::FaceRecord>>& records = faceRecords_[b];
        for (std::size_t i = 0; i < records.size(); ++i) {
            const builder::FaceRecord& record = records[i] ? *records[i] : none;
            bool counts = affected ? std::find(record.features.begin(), record.features.end(),
                                               feature->Name()) != record.features.end()
                                   : record.owner == feature->Name();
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
    EnsureBuilt();
    // The face object knows its body and its place in the body's face order.
    IBody2* body = nullptr;
    const int index = FaceIndexOf(face, &body);
    if (index < 0)
        return nullptr;
    for (std::size_t b = 0; b < faceRecords_.size() && b < bodies_.size(); ++b) {
        const std::vector<std::shared_ptr<const builder::FaceRecord>>& records = faceRecords_[b];
        if (bodies_[b].Get() == body)
            return std::size_t(index) < records.size() && records[std::size_t(index)]
                       ? FindFeature(records[std::size_t(index)]->owner)
                       : nullptr;
    }
    return nullptr;
}

template <class Chain>
std::vector<IBody2*> DocumentObject<Chain>::FeatureBodies(const Feature* feature) const {
    EnsureBuilt();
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
    // The file's bodies, or those the last regeneration built, are what this tree builds here:
    // nothing to build.
    bool built = BodiesAsBuilt() || AsLastBuilt() ? failed_.empty() : Build().empty();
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
    // A definition the builder reads alike changes no body: a part still holding its file's
    // bodies keeps them (and a rollback still put off stays so).
    if (TreeAsOpened() && builder::BuildsAlike(feature->Data(), data)) {
        feature->SetDefinition(data);
        KeepTreeAlike(feature);
        FireDocumentEvent(event::kRegenerationPost);
        if (!open_)
            return false;
        modified_ = true;
        FireDocumentEvent(event::kFeatureEdited);
        return true;
    }
    EnsureBuilt();
    // What a change that fails puts back (the regeneration sets them anew).
    const std::vector<std::wstring> failedBefore = failed_;
    auto outcomesBefore = std::move(outcomes_);
    outcomes_.clear();
    auto facesBefore = std::move(faceRecords_);
    faceRecords_.clear();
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
        outcomes_ = std::move(outcomesBefore);
        faceRecords_ = std::move(facesBefore);
    } else if (builds) {
        TakeBodies(std::move(result.bodies));
        TookBuild();
    }
    FireDocumentEvent(event::kRegenerationPost);
    if (broke || !open_)
        return false;
    modified_ = true;
    FireDocumentEvent(event::kFeatureEdited);
    return true;
}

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

template <class Chain> HRESULT DocumentObject<Chain>::GetRollbackState(LONG* count) {
    if (!count)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    *count = RolledBackCount();
    return S_OK;
}

template <class Chain> HRESULT DocumentObject<Chain>::ForceRebuild(VARIANT_BOOL topOnly, VARIANT_BOOL* done) {
    // Forced, the part builds whatever its file's bodies stand for.
    openedTree_.reset();
    treeAlike_.reset();
    builtFrom_.reset();
    regeneration_.Clear();
    return Rebuild(topOnly, done);
}

} // namespace kv::host
