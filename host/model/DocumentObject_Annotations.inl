// The document object's IModelDoc2 calls of notes and annotations: the note cabinet, notes,
// note groups, callouts and entity labels.
// DocumentObject.cpp includes this part and instantiates it for the three kinds of document.
#include "host/model/DocumentObject.h"

namespace kv::host {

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

} // namespace kv::host
