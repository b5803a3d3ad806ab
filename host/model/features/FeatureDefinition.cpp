// A feature's definition: the snapshot it hands out and the values it takes back.
#include "host/model/Document.h"
#include "host/model/Feature.h"
#include "host/model/features/Definition.h"
#include "host/model/features/Definitions.h"

namespace kv::host {

namespace {

/// `feature` with the snapshot's values and references: a value the active configuration
/// overrides stays an override of that configuration.
FeatureData Merged(FeatureData feature, const features::DefinitionCore& definition,
                   const std::wstring& configuration) {
    auto overrides = feature.configurationValues.find(configuration);
    for (const auto& [key, value] : definition.Values()) {
        if (overrides != feature.configurationValues.end() && overrides->second.count(key))
            overrides->second[key] = value;
        else
            feature.values[key] = value;
    }
    feature.references = definition.References();
    return feature;
}

} // namespace

HRESULT Feature::GetDefinition(IFeatureData** definition) {
    if (!definition)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    return Guarded([&] {
        *definition = features::CreateDefinition(document_, Data());
        return S_OK;
    });
}

HRESULT Feature::ModifyDefinition(IFeatureData* definition, IDispatch*, IDispatch*, VARIANT_BOOL* done) {
    if (!document_)
        return Log("ModifyDefinition", E_FAIL);
    return Guarded([&]() -> HRESULT {
        auto refuse = [&](HRESULT hr, const std::wstring& why) {
            if (done)
                *done = 0;
            return Log("ModifyDefinition", hr, why.c_str());
        };
        kv::ComPtr<IFeatureData> checked;
        if (!definition || FAILED(definition->QueryInterface(
                               IID_IFeatureData, reinterpret_cast<void**>(checked.ReleaseAndGetAddressOf()))))
            return refuse(E_INVALIDARG, L"not a feature definition");
        features::DefinitionCore* core = features::CoreOf(checked.Get());
        if (!core || &core->Kind() != features::KindOf(typeName_))
            return refuse(E_INVALIDARG, L"a definition of another kind");
        std::wstring why;
        if (!features::Validate(core->Kind(), core->Values(), &why))
            return refuse(E_INVALIDARG, why);
        // The document puts the old definition back itself when the new one does not build.
        bool built =
            document_->ApplyFeatureData(this, Merged(Data(), *core, document_->ActiveConfigurationName()));
        if (done)
            *done = built ? 1 : 0;
        return Log("ModifyDefinition", S_OK, LONG(built));
    });
}

} // namespace kv::host
