/*
 * Reads and sets the name of a part's body state and reduces the part to one body. The functions
 * share no data: those given a model fetch the state object anew through dnsckStateObjectOf, the
 * others take it from the caller. Without a model or state object they do nothing or return an
 * empty result.
 */
#include "tools/mirroraudit/dnsckPartState.h"

#include "MIL/MilVector.h"
#include "host/api/IBody.h"
#include "host/api/IDocExtension.h"
#include "host/api/IDocOptions.h"
#include "host/api/IFeature.h"
#include "host/api/IModelDoc.h"
#include "host/api/PreferenceIds.h"
#include "platform/com/ArrayVariant.h"

#include <cwchar>
#include <string>
#include <vector>

kv::ComPtr<IBodyState> dnsckStateObjectOf(IModelDoc2* model) {
    kv::ComPtr<IDocExtension> extension;
    kv::ComPtr<IBodyState> state;
    if (model && SUCCEEDED(model->GetExtension(extension.GetAddressOf())) && extension)
        extension->GetStateObject(state.GetAddressOf());
    return state;
}

// The `!!name` test keeps a null string, which a successful call may still leave, from reaching
// the CString.
CString dnsckCurrentStateName(IBodyState* state) {
    _bstr_t name;
    CString text;
    if (state && SUCCEEDED(state->get_CurrentStateName(name.GetAddress())) && !!name)
        text = name.GetBSTR();
    return text;
}

void dnsckGiveStateNameBack(IBodyState* state, const CString& name) {
    if (!state)
        return;
    // A default _bstr_t passes a null string, which is not the same as a string of length zero.
    state->NameState(4, name.IsEmpty() ? _bstr_t() : _bstr_t(name.GetString()));
}

// Walks the features by index and remembers the one before the current. For a list A, B, origin
// the name is B's. If the origin comes first or is not found, the name stays empty.
CString dnsckNameStateAfterOriginPlane(IModelDoc2* model) {
    CString originPlaneName;
    kv::ComPtr<IDocExtension> extension;
    if (!model || FAILED(model->GetExtension(extension.GetAddressOf())) || !extension)
        return originPlaneName;
    kv::ComPtr<IFeature> previous, feature;
    for (LONG at = 0; SUCCEEDED(extension->GetFeatureAt(at, feature.ReleaseAndGetAddressOf())) && feature;
         ++at) {
        _bstr_t type;
        feature->GetTypeName(type.GetAddress());
        const bool origin = !!type && wcscmp(type, L"OriginProfileFeature") == 0;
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
            _bstr_t name;
            (named ? named : previous)->get_Name(name.GetAddress());
            originPlaneName = name.GetBSTR() ? name.GetBSTR() : L"";
        }
        // Stops at the first origin, so features after it have no influence.
        break;
    }
    kv::ComPtr<IBodyState> state = dnsckStateObjectOf(model);
    if (state) {
        // Runs also when no name was found, in which case the state gets an empty string. With no
        // model or extension the function has returned earlier and the state is not touched.
        state->NameState(3, _bstr_t(originPlaneName.GetString()));
    }
    return originPlaneName;
}

// Measures the distance from each body's reference point to that of `half` and passes the rest to
// the state object.
void dnsckKeepNearestBody(IModelDoc2* model, IBody2* half) {
    kv::ComPtr<IBodyState> state = dnsckStateObjectOf(model);
    if (!half || !state)
        return;
    VARIANT list;
    VariantInit(&list);
    std::vector<kv::ComPtr<IBody2>> bodies;
    if (SUCCEEDED(state->GetBodies(&list))) {
        for (const kv::ComPtr<IDispatch>& element : kv::com::ArrayElements<kv::ComPtr<IDispatch>>(list)) {
            kv::ComPtr<IBody2> body;
            if (element)
                element.As(body);
            bodies.push_back(body);
        }
    }
    // The list can be cleared here because `bodies` holds references of its own.
    VariantClear(&list);
    if (bodies.empty())
        return;
    model->DisplayUpdate(1);
    double density = 0.0;
    model->GetUserPreferenceDoubleValue(kv::host::doc_double::kDensity, &density);
    // Bodies are told apart by the reference point of their mass properties.
    auto centreOf = [density](IBody2* body, mil_vector* centre) {
        // The zeros stand in for the point when there is no body or the query writes nothing.
        double values[12] = {};
        if (body)
            body->GetMassPropertiesWithAccuracy(density, values);
        *centre = mil_vector{values[0], values[1], values[2]};
    };
    mil_vector target{};
    centreOf(half, &target);
    // An index equal to the size means that none has been chosen yet.
    size_t nearest = bodies.size();
    double best = 0.0;
    for (size_t i = 0; i < bodies.size(); ++i) {
        if (!bodies[i])
            continue;
        mil_vector centre{};
        centreOf(bodies[i].Get(), &centre);
        const double distance = mil_vector_distance(&centre, &target);
        // The strict comparison keeps the earlier body on a tie: distances 0.3, 0.1, 0.1 choose
        // index 1.
        if (nearest == bodies.size() || distance < best) {
            nearest = i;
            best = distance;
        }
    }
    if (nearest == bodies.size())
        return;
    std::vector<IDispatch*> others;
    for (size_t i = 0; i < bodies.size(); ++i)
        if (i != nearest)
            others.push_back(bodies[i].Get());
    const _variant_t bodyList = kv::com::MakeArray(others);
    // The name list and the null list are made as long as `others`, so that entry i of each goes
    // with body i.
    const _variant_t nameList = kv::com::MakeArray(std::vector<std::wstring>(others.size()));
    const _variant_t nullList = kv::com::MakeArray(std::vector<IDispatch*>(others.size()));
    kv::ComPtr<IDispatch> result;
    state->ApplyBodyOperation(bodyList, -1, nullList, nameList, result.GetAddressOf());
}
