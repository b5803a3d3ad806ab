// Note groups, their instances and their late-bound member tables.
#include "host/model/annotations/NoteGroups.h"

#include "host/model/Document.h"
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
    : HostObject("note group"), name_(data.name) {
    for (const std::vector<NoteData>& notes : data.instances) {
        kv::ComPtr<NoteGroupInstance> instance;
        instance.Attach(new NoteGroupInstance(document, notes));
        instances_.push_back(instance);
    }
}

NoteGroupData NoteGroupObject::Data() const {
    NoteGroupData data;
    data.name = name_;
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
         KV_METHOD(G, GetNotes, VT_VARIANT, VTS_NONE)});
    return table;
}

} // namespace kv::host
