// The document object's IModelDoc and IModelDoc2 calls of identity and state: kind, title, path,
// visibility, read-only and edit locks, blocking state, configurations, named entries and the
// recorded notifications.
// DocumentObject.cpp includes this part and instantiates it for the three kinds of document.
#include "host/model/DocumentObject.h"

namespace kv::host {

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

} // namespace kv::host
