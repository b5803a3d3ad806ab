#include "tools/wallgauge/dntckSceneLights.h"

#include "host/api/IEntity.h"
#include "host/api/IFeature.h"
#include "host/api/IModelDoc.h"
#include "host/api/ISelectionManager.h"
#include "platform/com/ArrayVariant.h"
#include "platform/com/ComPtr.h"
#include "tools/wallgauge/dntckKvDoc.h"
#include "tools/wallgauge/dntckPageHolder.h"

#include <utility>
#include <vector>

namespace {

/// How many directional, spot or point lights are dimmed; the others are switched off.
constexpr int kDimmedLights = 2;
/// The dimmed values: the result's 0–255 colours times these stay within range.
constexpr double kDimmedAmbient = 0.003;
constexpr double kDimmedDiffuse = 0.002;
constexpr double kDimmedDirection[3] = {0.28799, -0.71807, -0.298223};

CString TypeOf(IFeature* feature) {
    _bstr_t type;
    feature->GetTypeName(type.GetAddress());
    return CString(!type ? L"" : static_cast<const wchar_t*>(type));
}

CString NameOf(IFeature* feature) {
    _bstr_t name;
    feature->get_Name(name.GetAddress());
    return CString(!name ? L"" : static_cast<const wchar_t*>(name));
}

bool IsDirectedLight(const CString& type) {
    return type == L"DirectionLight" || type == L"SpotLight" || type == L"PointLight";
}

/// The document's environment folder, or null.
kv::ComPtr<IFeature> EnvironmentFolder(IModelDoc2* doc) {
    kv::ComPtr<IFeature> feature;
    doc->FirstFeature(feature.GetAddressOf());
    while (feature && TypeOf(feature.Get()) != L"EnvFolder") {
        kv::ComPtr<IFeature> next;
        feature->GetNextFeature(next.GetAddressOf());
        feature = next;
    }
    return feature;
}

/// The document's selection with each object's mark, to be put back when the lights' own
/// selections are done: switching a light on or off goes through selecting it, which must not
/// take the user's bodies and faces off the selection.
class KeptSelection {
public:
    explicit KeptSelection(IModelDoc2* doc) : m_doc(doc) {
        kv::ComPtr<ISelectionManager> selection;
        LONG count = 0;
        if (FAILED(doc->GetSelectionManager(selection.GetAddressOf())) || !selection ||
            FAILED(selection->GetSelectedObjectCount(-1, &count)))
            return;
        for (LONG i = 1; i <= count; ++i) {
            kv::ComPtr<IDispatch> object;
            LONG mark = 0;
            if (SUCCEEDED(selection->GetSelectedObject(i, -1, object.GetAddressOf())) && object &&
                SUCCEEDED(selection->GetSelectedObjectMark(i, &mark)))
                m_kept.emplace_back(object, mark);
        }
    }
    /// Selects the kept objects in place of what is selected now; without any, deselects all.
    /// Neither way is recorded in the user's macro journal.
    void PutBack() const {
        bool first = true;
        for (const auto& [object, mark] : m_kept) {
            kv::ComPtr<IEntity> entity;
            VARIANT_BOOL selected = 0;
            if (SUCCEEDED(
                    object->QueryInterface(IID_IEntity, reinterpret_cast<void**>(entity.GetAddressOf()))) &&
                entity && SUCCEEDED(entity->Select(first ? 0 : 1, mark, &selected)) && selected)
                first = false;
        }
        if (!first)
            return;
        kv::ComPtr<ISelectionManager> selection;
        LONG count = 0;
        if (FAILED(m_doc->GetSelectionManager(selection.GetAddressOf())) || !selection ||
            FAILED(selection->GetSelectedObjectCount(-1, &count)) || count <= 0)
            return;
        std::vector<double> positions(static_cast<size_t>(count));
        for (LONG i = 0; i < count; ++i)
            positions[size_t(i)] = i + 1;
        _variant_t indices = kv::com::MakeArray(positions);
        if (V_VT(&indices) == VT_EMPTY)
            return;
        LONG removed = 0;
        selection->DeSelect(indices, &removed);
    }
    KeptSelection(const KeptSelection&) = delete;
    KeptSelection& operator=(const KeptSelection&) = delete;

private:
    IModelDoc2* m_doc;
    std::vector<std::pair<kv::ComPtr<IDispatch>, LONG>> m_kept;
};

} // namespace

dntckSceneLights::dntckSceneLights(dntckKvDoc* session) : m_session(session) {}

dntckSceneLights::~dntckSceneLights() {
    Clear();
}

void dntckSceneLights::Clear() {
    m_ambient = Ambient();
    m_changed.clear();
    m_switchedOff.clear();
}

bool dntckSceneLights::SelectLight(const CString& name) {
    IModelDoc2* doc = m_session ? m_session->GetModelDoc2() : nullptr;
    if (!doc)
        return false;
    VARIANT_BOOL selected = 0;
    doc->SelectByID(_bstr_t(name.GetString()), _bstr_t(L"LIGHTS"), 0, 0, 0, 0, 0, nullptr, 0, &selected);
    return selected != 0;
}

void dntckSceneLights::Apply() {
    IModelDoc2* doc = m_session ? m_session->GetModelDoc2() : nullptr;
    if (!doc)
        return;
    // A part that has not kept lights of its own gets the host's defaults with its first light
    // call: without this one the walk finds no folder, nothing is dimmed, and the result's 0–255
    // colours saturate into one flat colour in the view and in the report's pictures.
    LONG lights = 0;
    doc->GetLightCount(&lights);
    kv::ComPtr<IFeature> folder = EnvironmentFolder(doc);
    if (!folder)
        return;
    const KeptSelection kept(doc);
    kv::ComPtr<IFeature> sub;
    folder->GetFirstSubFeature(sub.GetAddressOf());
    for (int i = 0; sub; ++i) {
        const CString type = TypeOf(sub.Get());
        if (IsDirectedLight(type) && i < kDimmedLights) {
            _bstr_t name;
            doc->GetLightName(i, name.GetAddress());
            Light light;
            light.name = CString(!name ? L"" : static_cast<const wchar_t*>(name));
            VARIANT_BOOL ok = 0;
            doc->GetLightProperties(name, &light.ambient, &light.diffuse, &light.specular, &light.colour,
                                    &light.enabled, &light.fixed, &light.direction[0], &light.direction[1],
                                    &light.direction[2], &ok);
            if (ok) {
                m_changed.push_back(light);
                doc->SetLightProperties(name, 0, kDimmedDiffuse, light.specular, light.colour, light.enabled,
                                        light.fixed, kDimmedDirection[0], kDimmedDirection[1],
                                        kDimmedDirection[2], &ok);
            }
        } else if (IsDirectedLight(type)) {
            const CString name = NameOf(sub.Get());
            VARIANT_BOOL done = 0;
            if (SelectLight(name) && SUCCEEDED(doc->HideSelectedLight(&done)) && done)
                m_switchedOff.push_back(name);
        } else if (type == L"AmbientLight") {
            _bstr_t name;
            doc->GetLightName(i, name.GetAddress());
            m_ambient.name = CString(!name ? L"" : static_cast<const wchar_t*>(name));
            VARIANT_BOOL hidden = 0;
            doc->IsLightHidden(name, &hidden);
            if (hidden && SelectLight(m_ambient.name)) {
                VARIANT_BOOL done = 0;
                doc->ShowSelectedLight(&done);
                m_ambient.switchedOn = done != 0;
            }
            if (doc->GetAmbientLight(&m_ambient.intensity, &m_ambient.second, &m_ambient.third,
                                     &m_ambient.colour, &m_ambient.first, &m_ambient.last) == S_OK) {
                m_ambient.saved = true;
                VARIANT_BOOL ok = 0;
                doc->SetAmbientLight(kDimmedAmbient, m_ambient.second, m_ambient.third, m_ambient.colour,
                                     m_ambient.first, m_ambient.last, &ok);
            }
        }
        kv::ComPtr<IFeature> next;
        sub->GetNextSubFeature(next.GetAddressOf());
        sub = next;
    }
    // Selecting the lights took the user's and the page's bodies and faces off the selection.
    if (!m_switchedOff.empty() || m_ambient.switchedOn) {
        kept.PutBack();
        if (dntckPageHolder* holder = m_session->GetPageHolder())
            holder->RestoreSelection();
    }
}

void dntckSceneLights::Restore() {
    IModelDoc2* doc = m_session ? m_session->GetModelDoc2() : nullptr;
    if (!doc)
        return;
    VARIANT_BOOL ok = 0;
    if (m_ambient.saved)
        doc->SetAmbientLight(m_ambient.intensity, m_ambient.second, m_ambient.third, m_ambient.colour,
                             m_ambient.first, m_ambient.last, &ok);
    for (const Light& light : m_changed) {
        doc->SetLightProperties(_bstr_t(light.name.GetString()), light.ambient, light.diffuse, light.specular,
                                light.colour, light.enabled, light.fixed, light.direction[0],
                                light.direction[1], light.direction[2], &ok);
    }
    if (!m_switchedOff.empty() || m_ambient.switchedOn) {
        const KeptSelection kept(doc);
        for (const CString& name : m_switchedOff)
            if (SelectLight(name))
                doc->ShowSelectedLight(&ok);
        if (m_ambient.switchedOn && SelectLight(m_ambient.name))
            doc->HideSelectedLight(&ok);
        kept.PutBack();
    }
    Clear();
}
