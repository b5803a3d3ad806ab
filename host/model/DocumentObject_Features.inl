// The document object's feature and body calls of IModelDoc2 and IPartDoc: the features by
// position, name and type, bodies from and into features, deletion and suppression of the
// selection, the mass properties of the solid bodies.
// DocumentObject.cpp includes this part and instantiates it for the three kinds of document.
#include "host/model/DocumentObject.h"

namespace kv::host {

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
    if (kind != kBodyAnyType && kind != kBodySolid && kind != kBodySheet)
        return this->Log("GetBodies", E_INVALIDARG, kind, LONG(visibleOnly));
    std::vector<IDispatch*> chosen;
    EnsureBodies();
    for (const kv::ComPtr<IBody2>& body : bodies_) {
        LONG type = -1;
        body->GetType(&type);
        VARIANT_BOOL visible = 1;
        if (visibleOnly)
            body->get_Visible(&visible);
        if ((kind == kBodyAnyType || type == kind) && visible)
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
    EnsureBuilt();
    // Where the feature tree builds the part's bodies, the feature stores its own body and adds it
    // to them: a part given n bodies this way stores n bodies, not n (n + 1) / 2. Bodies that no
    // feature builds (a file without definitions, a tree that fails) go with the new feature.
    if (bodies_.empty() || (OrderHasGeometry() && failed_.empty())) {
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
    const bool hadGeometry = OrderHasGeometry();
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
        if (hadGeometry && !OrderHasGeometry())
            TakeBodies({});
        FireDocumentEvent(event::kFeatureEdited);
        *done = 1;
    }
    return this->Log("DeleteSelection", S_OK, option);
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

template <class Chain> HRESULT DocumentObject<Chain>::GetFeatureManager(IFeatureManager** manager) {
    return open_ ? HandOut(static_cast<IFeatureManager*>(featureManager_.Get()), manager) : E_FAIL;
}

template <class Chain> bool DocumentObject<Chain>::SolidMassRecord(double values[12]) const {
    const double density = preferences_.Double(7);
    // Each solid's values about its own centre; the sums are moved to the common centre below.
    std::vector<std::array<double, 12>> solids;
    for (IBody2* body : Bodies()) {
        LONG type = -1;
        std::array<double, 12> record{};
        if (SUCCEEDED(body->GetType(&type)) && type == kBodySolid &&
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

} // namespace kv::host
