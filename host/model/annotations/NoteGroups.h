// A document's note groups: each placed several times, each instance with its own notes (records
// in a cabinet of their own, which tells its notes that they belong to a group).
#pragma once

#include "host/api/INote.h"
#include "host/model/DocumentData.h"
#include "host/model/HostObject.h"
#include "host/model/Notes.h"

#include <memory>
#include <vector>

namespace kv::host {

class NoteGroupInstance final : public HostObject<INoteGroupInstance> {
public:
    NoteGroupInstance(Document* document, const std::vector<NoteData>& notes);
    NoteCabinet& Notes() { return notes_; }
    void Detach() { notes_.Detach(); }

    HRESULT GetNoteCount(LONG* count) override;
    HRESULT GetNotes(VARIANT* notes) override;
    HRESULT SetValueByName(BSTR name, BSTR text, VARIANT_BOOL* done) override;

private:
    ~NoteGroupInstance() override = default;
    NoteCabinet notes_;
};

class NoteGroupObject final : public HostObject<INoteGroup> {
public:
    NoteGroupObject(Document* document, const NoteGroupData& data);
    NoteGroupData Data() const;
    void Detach();

    HRESULT get_Name(BSTR* name) override;
    HRESULT GetInstanceCount(LONG* count) override;
    HRESULT GetInstances(VARIANT* instances) override;
    HRESULT GetNoteCount(LONG* count) override;
    HRESULT GetNotes(VARIANT* notes) override;
    HRESULT GetListedObjects(VARIANT* objects) override;

    /// Selects the group itself in its document (as its IEntity does).
    bool SelectSelf(bool append, LONG mark);
    bool DeselectSelf();
    bool IsDetached() const { return detached_; }

private:
    ~NoteGroupObject() override = default;
    HRESULT QueryOther(REFIID iid, void** object) override;

    Document* document_;
    bool detached_ = false;
    std::wstring name_;
    std::vector<std::wstring> listed_;
    std::vector<kv::ComPtr<NoteGroupInstance>> instances_;
};

/// The note groups of one document.
class NoteGroupList {
public:
    NoteGroupList(Document* document, const std::vector<NoteGroupData>& groups);
    ~NoteGroupList() { Detach(); }
    NoteGroupList(const NoteGroupList&) = delete;
    NoteGroupList& operator=(const NoteGroupList&) = delete;

    std::vector<NoteGroupData> Data() const;
    std::vector<IDispatch*> Objects() const;
    void Detach();

private:
    std::vector<kv::ComPtr<NoteGroupObject>> groups_;
};

} // namespace kv::host
