// Note groups, their instances and their late-bound member tables.
#include "host/model/annotations/NoteGroups.h"

#include "host/api/IEntity.h"
#include "host/api/ISelectionManager.h"
#include "host/model/Document.h"
#include "host/model/Feature.h"
#include "host/model/VariantArrays.h"

namespace kv::host {

namespace {

void NotesOut(const NoteCabinet& cabinet, VARIANT* out) {
    std::vector<IDispatch*> notes;
    for (Note* note : cabinet.All())
        notes.push_back(static_cast<IDispatch*>(static_cast<INote*>(note)));
    VariantInit(out);
    ObjectsToVariant(notes, out);
}

} // namespace

NoteGroupInstance::NoteGroupInstance(Document* document, const std::vector<NoteData>& notes)
    : HostObject("note group instance"), notes_(document) {
    notes_.Load(notes);
    notes_.Place(nullptr, -1, true);
}

HRESULT NoteGroupInstance::GetNoteCount(LONG* count) {
    if (!count)
        return E_POINTER;
    if (!notes_.Owner())
        return E_FAIL;
    *count = LONG(notes_.All().size());
    return S_OK;
}

HRESULT NoteGroupInstance::GetNotes(VARIANT* notes) {
    if (!notes)
        return E_POINTER;
    if (!notes_.Owner())
        return E_FAIL;
    NotesOut(notes_, notes);
    return S_OK;
}

HRESULT NoteGroupInstance::SetValueByName(BSTR name, BSTR text, VARIANT_BOOL* done) {
    Note* note = notes_.Find(InText(name));
    VARIANT_BOOL written = 0;
    if (note)
        note->SetFormattedText(text, &written);
    if (done)
        *done = written;
    return Log("SetValueByName", S_OK, name, text);
}

NoteGroupObject::NoteGroupObject(Document* document, const NoteGroupData& data)
    : HostObject("note group"), document_(document), name_(data.name), listed_(data.listed) {
    for (const std::vector<NoteData>& notes : data.instances) {
        kv::ComPtr<NoteGroupInstance> instance;
        instance.Attach(new NoteGroupInstance(document, notes));
        instances_.push_back(instance);
    }
}

NoteGroupData NoteGroupObject::Data() const {
    NoteGroupData data;
    data.name = name_;
    data.listed = listed_;
    for (const kv::ComPtr<NoteGroupInstance>& instance : instances_)
        data.instances.push_back(instance->Notes().Data());
    return data;
}

void NoteGroupObject::Detach() {
    detached_ = true;
    for (const kv::ComPtr<NoteGroupInstance>& instance : instances_)
        instance->Detach();
}

HRESULT NoteGroupObject::get_Name(BSTR* name) {
    if (!name)
        return E_POINTER;
    return detached_ ? E_FAIL : TextOut(name_, name);
}

HRESULT NoteGroupObject::GetInstanceCount(LONG* count) {
    if (!count)
        return E_POINTER;
    if (detached_)
        return E_FAIL;
    *count = LONG(instances_.size());
    return S_OK;
}

HRESULT NoteGroupObject::GetInstances(VARIANT* instances) {
    if (!instances)
        return E_POINTER;
    if (detached_)
        return E_FAIL;
    std::vector<IDispatch*> objects;
    for (const kv::ComPtr<NoteGroupInstance>& instance : instances_)
        objects.push_back(instance.Get());
    VariantInit(instances);
    ObjectsToVariant(objects, instances);
    return S_OK;
}

HRESULT NoteGroupObject::GetNoteCount(LONG* count) {
    if (!count)
        return E_POINTER;
    if (detached_)
        return E_FAIL;
    *count = instances_.empty() ? 0 : LONG(instances_.front()->Notes().All().size());
    return S_OK;
}

HRESULT NoteGroupObject::GetNotes(VARIANT* notes) {
    if (!notes)
        return E_POINTER;
    if (detached_)
        return E_FAIL;
    if (instances_.empty()) {
        VariantInit(notes);
        return S_OK;
    }
    NotesOut(instances_.front()->Notes(), notes);
    return S_OK;
}

HRESULT NoteGroupObject::GetListedObjects(VARIANT* objects) {
    if (!objects)
        return E_POINTER;
    if (detached_ || !document_)
        return E_FAIL;
    std::vector<IDispatch*> found;
    for (const std::wstring& name : listed_)
        if (Feature* feature = document_->FeatureNamed(name))
            found.push_back(static_cast<IDispatch*>(static_cast<IFeature*>(feature)));
    VariantInit(objects);
    ObjectsToVariant(found, objects);
    return S_OK;
}

bool NoteGroupObject::SelectSelf(bool append, LONG mark) {
    if (detached_ || !document_)
        return false;
    return document_->SelectObject(static_cast<INoteGroup*>(this), NoteCabinet::kSelectionType, append, mark);
}

bool NoteGroupObject::DeselectSelf() {
    return !detached_ && document_ && document_->DeselectObject(static_cast<INoteGroup*>(this));
}

namespace {

/// A note group as a selectable entity: selecting it selects the group in its document.
class NoteGroupEntity final : public HostObject<IEntity> {
public:
    explicit NoteGroupEntity(NoteGroupObject* group) : HostObject("note group"), group_(group) {
        group_->AddRef();
    }

    HRESULT GetType(LONG* type) override { return GetSelectionType(type); }
    HRESULT GetSelectionType(LONG* type) override {
        if (!type)
            return E_POINTER;
        *type = NoteCabinet::kSelectionType;
        return group_->IsDetached() ? E_FAIL : S_OK;
    }
    HRESULT Select(VARIANT_BOOL append, LONG mark, VARIANT_BOOL* selected) override {
        if (group_->IsDetached())
            return Log("Select", E_FAIL, LONG(append), mark);
        const bool done = group_->SelectSelf(append != 0, mark);
        if (selected)
            *selected = done ? 1 : 0;
        return Log("Select", S_OK, LONG(append), mark);
    }
    HRESULT SelectWithData(VARIANT_BOOL append, IDispatch* data, VARIANT_BOOL* selected) override {
        LONG mark = 0;
        kv::ComPtr<ISelectData> selection;
        if (data && SUCCEEDED(data->QueryInterface(IID_ISelectData,
                                                   reinterpret_cast<void**>(selection.GetAddressOf()))))
            selection->get_Mark(&mark);
        return Select(append, mark, selected);
    }
    HRESULT DeSelect(VARIANT_BOOL* done) override {
        if (group_->IsDetached())
            return E_FAIL;
        const bool removed = group_->DeselectSelf();
        if (done)
            *done = removed ? 1 : 0;
        return Log("DeSelect", S_OK);
    }
    HRESULT AttachTextItem(LONG, LONG, IDispatch*, LONG* index) override {
        if (index)
            *index = -1;
        return E_NOTIMPL;
    }
    HRESULT GetComponent(IDispatch** component) override {
        return HandOut<IDispatch, IDispatch>(nullptr, component);
    }
    HRESULT GetFeature(IFeature** feature) override { return HandOut<IFeature, IFeature>(nullptr, feature); }
    HRESULT DefineAttribute(BSTR, LONG* id) override {
        if (id)
            *id = 0;
        return E_NOTIMPL;
    }
    HRESULT SetAttributeText(LONG, BSTR) override { return E_NOTIMPL; }
    HRESULT GetAttributeText(LONG, BSTR*) override { return E_NOTIMPL; }
    HRESULT RemoveAttribute(LONG, VARIANT_BOOL* removed) override {
        if (removed)
            *removed = 0;
        return E_NOTIMPL;
    }
    HRESULT GetOwner(IDispatch** owner) override { return HandOut<IDispatch, IDispatch>(nullptr, owner); }
    HRESULT GetOwnerText(BSTR* text) override {
        if (text)
            *text = nullptr;
        return E_NOTIMPL;
    }

private:
    ~NoteGroupEntity() override { group_->Release(); }
    /// The group's own interfaces answer the group.
    HRESULT QueryOther(REFIID iid, void** object) override { return group_->QueryInterface(iid, object); }

    NoteGroupObject* group_;
};

} // namespace

HRESULT NoteGroupObject::QueryOther(REFIID iid, void** object) {
    if (iid != IID_IEntity)
        return E_NOINTERFACE;
    *object = static_cast<IEntity*>(new NoteGroupEntity(this));
    return S_OK;
}

NoteGroupList::NoteGroupList(Document* document, const std::vector<NoteGroupData>& groups) {
    for (const NoteGroupData& data : groups) {
        kv::ComPtr<NoteGroupObject> group;
        group.Attach(new NoteGroupObject(document, data));
        groups_.push_back(group);
    }
}

std::vector<NoteGroupData> NoteGroupList::Data() const {
    std::vector<NoteGroupData> data;
    for (const kv::ComPtr<NoteGroupObject>& group : groups_)
        data.push_back(group->Data());
    return data;
}

std::vector<IDispatch*> NoteGroupList::Objects() const {
    std::vector<IDispatch*> objects;
    for (const kv::ComPtr<NoteGroupObject>& group : groups_)
        objects.push_back(group.Get());
    return objects;
}

void NoteGroupList::Detach() {
    for (const kv::ComPtr<NoteGroupObject>& group : groups_)
        group->Detach();
}

// ---- late-bound member tables ----

template <> const kv::com::DispatchTable& MethodTable<INoteGroupInstance>() {
    using I = INoteGroupInstance;
    static const kv::com::DispatchTable table(BaseMethodTable<I>(),
                                              {KV_METHOD(I, GetNoteCount, VT_I4, VTS_NONE),
                                               KV_METHOD(I, GetNotes, VT_VARIANT, VTS_NONE),
                                               KV_METHOD(I, SetValueByName, VT_BOOL, VTS_BSTR VTS_BSTR)});
    return table;
}

template <> const kv::com::DispatchTable& MethodTable<INoteGroup>() {
    using G = INoteGroup;
    static const kv::com::DispatchTable table(
        BaseMethodTable<G>(),
        {KV_READONLY(G, Name, VT_BSTR), KV_METHOD(G, GetInstanceCount, VT_I4, VTS_NONE),
         KV_METHOD(G, GetInstances, VT_VARIANT, VTS_NONE), KV_METHOD(G, GetNoteCount, VT_I4, VTS_NONE),
         KV_METHOD(G, GetNotes, VT_VARIANT, VTS_NONE), KV_METHOD(G, GetListedObjects, VT_VARIANT, VTS_NONE)});
    return table;
}

} // namespace kv::host
