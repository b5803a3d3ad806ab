#include "tools/mirroraudit/dnsckPartState.h"

#include "MIL/MilVector.h"
#include "host/api/IBody.h"
#include "host/api/IDocExtension.h"
#include "host/api/IDocOptions.h"
#include "host/api/IFeature.h"
#include "host/api/IModelDoc.h"
#include "host/api/PreferenceIds.h"
#include "platform/com/SafeArray.h"

#include <cwchar>
#include <vector>

kv::ComPtr<IBodyState> dnsckStateObjectOf(IModelDoc2* model) {
    kv::ComPtr<IDocExtension> extension;
    kv::ComPtr<IBodyState> state;
    if (model && SUCCEEDED(model->GetExtension(extension.GetAddressOf())) && extension)
        extension->GetStateObject(state.GetAddressOf());
    return state;
}

CString dnsckCurrentStateName(IBodyState* state) {
    BSTR name = nullptr;
    CString text;
    if (state && SUCCEEDED(state->get_CurrentStateName(&name)) && name)
        text = name;
    SysFreeString(name);
    return text;
}

void dnsckGiveStateNameBack(IBodyState* state, const CString& name) {
    if (!state)
        return;
    BSTR text = name.IsEmpty() ? nullptr : name.AllocSysString();
    state->NameState(4, text);
    SysFreeString(text);
}

CString dnsckNameStateAfterOriginPlane(IModelDoc2* model) {
    CString originPlaneName;
    kv::ComPtr<IDocExtension> extension;
    if (!model || FAILED(model->GetExtension(extension.GetAddressOf())) || !extension)
        return originPlaneName;
    kv::ComPtr<IFeature> previous, feature;
    for (LONG at = 0; SUCCEEDED(extension->GetFeatureAt(at, feature.ReleaseAndGetAddressOf())) && feature;
         ++at) {
        BSTR type = nullptr;
        feature->GetTypeName(&type);
        const bool origin = type && wcscmp(type, L"OriginProfileFeature") == 0;
        SysFreeString(type);
        if (!origin) {
            previous = feature;
            continue;
        }
        // The plane listed just before the origin names it; its own object's name when it has one.
        if (previous) {
            kv::ComPtr<IDispatch> related;
            kv::ComPtr<IFeature> named;
            if (SUCCEEDED(previous->GetSpecificFeature(related.GetAddressOf())) && related)
                related->QueryInterface(IID_IFeature, reinterpret_cast<void**>(named.GetAddressOf()));
            BSTR name = nullptr;
            (named ? named : previous)->get_Name(&name);
            originPlaneName = name ? name : L"";
            SysFreeString(name);
        }
        break;
    }
    kv::ComPtr<IBodyState> state = dnsckStateObjectOf(model);
    if (state) {
        BSTR name = originPlaneName.AllocSysString();
        state->NameState(3, name);
        SysFreeString(name);
    }
    return originPlaneName;
}

void dnsckKeepNearestBody(IModelDoc2* model, IBody2* half) {
    kv::ComPtr<IBodyState> state = dnsckStateObjectOf(model);
    if (!half || !state)
        return;
    VARIANT list;
    VariantInit(&list);
    std::vector<kv::ComPtr<IBody2>> bodies;
    if (SUCCEEDED(state->GetBodies(&list)) && (V_VT(&list) & VT_ARRAY) && V_ARRAY(&list)) {
        const LONG count = kv::com::SafeArrayCount(V_ARRAY(&list));
        for (LONG i = 0; i < count; ++i) {
            IDispatch* element = nullptr;
            kv::ComPtr<IBody2> body;
            if (SUCCEEDED(SafeArrayGetElement(V_ARRAY(&list), &i, &element)) && element) {
                element->QueryInterface(IID_IBody2, reinterpret_cast<void**>(body.GetAddressOf()));
                element->Release();
            }
            bodies.push_back(body);
        }
    }
    VariantClear(&list);
    if (bodies.empty())
        return;
    model->DisplayUpdate(1);
    double density = 0.0;
    model->GetUserPreferenceDoubleValue(kv::host::doc_double::kDensity, &density);
    // Bodies are told apart by the reference point of their mass properties.
    auto centreOf = [density](IBody2* body, mil_vector* centre) {
        double values[12] = {};
        if (body)
            body->GetMassPropertiesWithAccuracy(density, values);
        *centre = mil_vector{values[0], values[1], values[2]};
    };
    mil_vector target{};
    centreOf(half, &target);
    size_t nearest = bodies.size();
    double best = 0.0;
    for (size_t i = 0; i < bodies.size(); ++i) {
        if (!bodies[i])
            continue;
        mil_vector centre{};
        centreOf(bodies[i].Get(), &centre);
        const double distance = mil_vector_distance(&centre, &target);
        if (nearest == bodies.size() || distance < best) {
            nearest = i;
            best = distance;
        }
    }
    if (nearest == bodies.size())
        return;
    const LONG others = LONG(bodies.size() - 1);
    SAFEARRAY* bodyArray = SafeArrayCreateVector(VT_DISPATCH, 0, ULONG(others));
    SAFEARRAY* nameArray = SafeArrayCreateVector(VT_BSTR, 0, ULONG(others));
    SAFEARRAY* nullArray = SafeArrayCreateVector(VT_DISPATCH, 0, ULONG(others));
    LONG at = 0;
    for (size_t i = 0; i < bodies.size(); ++i) {
        if (i == nearest)
            continue;
        SafeArrayPutElement(bodyArray, &at, static_cast<IDispatch*>(bodies[i].Get()));
        BSTR empty = SysAllocString(L"");
        SafeArrayPutElement(nameArray, &at, empty);
        SysFreeString(empty);
        ++at;
    }
    VARIANT bodyList, nameList, nullList;
    VariantInit(&bodyList);
    VariantInit(&nameList);
    VariantInit(&nullList);
    V_VT(&bodyList) = VT_ARRAY | VT_DISPATCH;
    V_ARRAY(&bodyList) = bodyArray;
    V_VT(&nameList) = VT_ARRAY | VT_BSTR;
    V_ARRAY(&nameList) = nameArray;
    V_VT(&nullList) = VT_ARRAY | VT_DISPATCH;
    V_ARRAY(&nullList) = nullArray;
    kv::ComPtr<IDispatch> result;
    state->ApplyBodyOperation(bodyList, -1, nullList, nameList, result.GetAddressOf());
    VariantClear(&bodyList);
    VariantClear(&nameList);
    VariantClear(&nullList);
}
