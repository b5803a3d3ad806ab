// The document object's IModelDoc2 selection calls: select by name or id, multiple selection,
// clearing, the selection manager and snapshot, and the hole definition handed between selected
// holes.
// DocumentObject.cpp includes this part and instantiates it for the three kinds of document.
#include "host/model/DocumentObject.h"

namespace kv::host {

namespace {

/// True for the select-by-name type texts that name features (case ignored).
bool NamesFeatures(const std::wstring& typeText) {
    std::wstring upper;
    for (wchar_t c : typeText)
        upper += wchar_t(std::towupper(c));
    return upper == L"BODYFEATURE" || upper == L"BOMFEATURE" || upper == L"PLANE" || upper == L"AXIS" ||
           upper == L"SKETCH" || upper == L"REFSURFACE";
}

} // namespace

template <class Chain> HRESULT DocumentObject<Chain>::GetSelectionSnapshot(IDispatch** snapshot) {
    if (!snapshot)
        return E_POINTER;
    if (!open_)
        return this->Log("GetSelectionSnapshot", E_FAIL);
    HandOut(static_cast<IDispatch*>(static_cast<ISelectionManager*>(selectionManager_.Get())), snapshot);
    return this->Log("GetSelectionSnapshot", S_OK);
}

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
            EnsureBodies();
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

} // namespace kv::host
