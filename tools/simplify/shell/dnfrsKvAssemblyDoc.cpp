#include "tools/simplify/shell/dnfrsKvAssemblyDoc.h"

#include "framework/app/dnResLoader.h"
#include "framework/controls/dnDialogHelpers.h"
#include "frameworkbase/dnTakeReferences.h"
#include "host/api/IAssemblyDoc.h"
#include "host/api/IComponent.h"
#include "host/api/IConfiguration.h"
#include "host/api/IEdge.h"
#include "host/api/IFace.h"
#include "host/api/IFeature.h"
#include "host/api/IMate.h"
#include "host/api/IModelDoc.h"
#include "host/api/IVertex.h"
#include "platform/com/ArrayVariant.h"
#include "platform/com/ComError.h"
#include "platform/com/ComPtr.h"
#include "tools/simplify/handlers/dnFeatureList.h"
#include "tools/simplify/handlers/dnFeatureRegistry.h"
#include "tools/simplify/shell/dnfrsApp.h"
#include "tools/simplify/shell/dnfrsKvPartDoc.h"
#include "tools/simplify/ui/CMyPropertySheet.h"

#include <algorithm>
#include <set>
#include <vector>

namespace {

CString TextOf(const _bstr_t& text) {
    return CString(!text ? L"" : static_cast<const wchar_t*>(text));
}

CString NameOf(IComponent2* component) {
    _bstr_t text;
    if (!component || FAILED(component->GetInstancePath(text.GetAddress())))
        return CString();
    return TextOf(text);
}

CString ModelPathOf(IComponent2* component) {
    _bstr_t text;
    if (!component || FAILED(component->GetPathName(text.GetAddress())))
        return CString();
    return TextOf(text);
}

CString ConfigurationOf(IComponent2* component) {
    _bstr_t text;
    if (!component || FAILED(component->get_ReferencedConfiguration(text.GetAddress())))
        return CString();
    return TextOf(text);
}

CString FeatureName(IFeature* feature) {
    _bstr_t text;
    if (!feature || FAILED(feature->get_Name(text.GetAddress())))
        return CString();
    return TextOf(text);
}

bool IsAssemblyPath(const CString& path) {
    CString lower = path;
    lower.MakeLower();
    return lower.Right(4) == L".asm" || lower.Right(7) == L".kvlasm";
}

std::vector<kv::ComPtr<IComponent2>> ChildrenOf(IComponent2* component) {
    _variant_t list;
    component->GetChildren(&list);
    return kv::com::ObjectsOf<IComponent2>(list);
}

/// The features of a relation: the dependents (`children`) or the features depended on.
std::vector<kv::ComPtr<IFeature>> RelatedFeatures(IFeature* feature, bool children) {
    _variant_t list;
    const HRESULT hr = children ? feature->GetChildren(&list) : feature->GetParents(&list);
    if (FAILED(hr))
        return {};
    return kv::com::ObjectsOf<IFeature>(list);
}

void ShowStatus(const CString& text) {
    dnfrsRunState& run = dnfrsRun();
    run.status = text;
    if (run.statusText)
        run.statusText->SetWindowText(text);
}

void ShowMessage(UINT id) {
    dnfrsInform(dnfrsText(id));
}

/// Gives back each distinct reference of `list` once and empties it: repeats share one.
template <class T> void ReleaseDistinct(DNFpArray<T*>& list) {
    std::set<T*> seen;
    DNFpArray<T*> distinct;
    for (int i = 0; i < list.GetSize(); ++i)
        if (T* item = *list.ElementAt(i); item && seen.insert(item).second)
            distinct.Add(item);
    list.RemoveAll();
    dnReleaseReferences(distinct);
}

} // namespace

dnfrsKvAssemblyDoc::dnfrsKvAssemblyDoc(IModelDoc* doc)
    : CKvAssemblyDoc(doc, false), m_handlers(CreateAssemblyHandlers()) {
    const int index = g_pFRSSheet ? g_pFRSSheet->GetFeatureIndex() : -1;
    m_current = GetHandler(index) ? GetHandler(index) : GetHandler(0);
    if (m_current)
        m_current->Candidates().RemoveAll();
}

dnfrsKvAssemblyDoc::~dnfrsKvAssemblyDoc() {
    if (dnfrsRun().assembly == this)
        dnfrsRun().assembly = nullptr;
    ClearResults();
    m_current = nullptr;
}

dnFeatureList* dnfrsKvAssemblyDoc::GetHandler(int index) const {
    return index >= 0 && index < kHandlerCount ? m_handlers[std::size_t(index)].get() : nullptr;
}

dnfrsAssemblyComponent* dnfrsKvAssemblyDoc::GetRecord(int index) const {
    return index >= 0 && index < static_cast<int>(m_records.size()) ? m_records[std::size_t(index)].get()
                                                                    : nullptr;
}

void dnfrsKvAssemblyDoc::DeleteRecords() {
    for (const std::unique_ptr<dnfrsAssemblyComponent>& record : m_records) {
        if (record->partDoc) {
            // The records belong to the assembly's handler now; the part's handlers only pointed.
            for (int h = 0; h < dnfrsPartDoc::kHandlerCount; ++h)
                if (dnFeatureList* handler = record->partDoc->GetHandler(h)) {
                    handler->Found().RemoveAll();
                    handler->Candidates().RemoveAll();
                }
            record->partDoc.reset();
        }
    }
    m_records.clear();
    m_recordCount = 0;
}

void dnfrsKvAssemblyDoc::ClearResults() {
    if (!m_current)
        return;
    // A model used by several components stands in the lists once per component.
    m_current->Found().RemoveDuplicates();
    m_current->Candidates().RemoveDuplicates();
    m_current->ClearFound();
    m_current->ClearCandidates();
    m_current->ClearSelection();
    DeleteRecords();
    m_referencedComponents.clear();
    m_mates.clear();
    ReleaseDistinct(m_referencedFeatures);
    m_componentNames.RemoveAll();
    m_candidateComponents.RemoveAll();
    m_candidateConfigurations.RemoveAll();
}

void dnfrsKvAssemblyDoc::AddComponentName(IComponent2* component, const CString& name) {
    VARIANT_BOOL excluded = 0;
    if (component)
        component->IsExcludedFromList(&excluded);
    if (!excluded && !name.IsEmpty())
        m_componentNames.Add(name);
}

void dnfrsKvAssemblyDoc::CollectCandidates() {
    dnfrsRun().assembly = this;
    ReportSearchProgress(0, -1);
    m_recordCount = 0;
    kv::ComPtr<IAssemblyDoc> assembly;
    if (!GetModelDoc2() || FAILED(GetModelDoc2()->QueryInterface(
                               IID_IAssemblyDoc, reinterpret_cast<void**>(assembly.GetAddressOf()))))
        return;
    LONG count = 0;
    assembly->GetComponentCount(0, &count);
    m_examined.clear();
    m_candidateComponents.RemoveAll();
    m_candidateConfigurations.RemoveAll();
    kv::ComPtr<IConfiguration> configuration;
    kv::ComPtr<IDispatch> root;
    kv::ComPtr<IComponent2> top;
    if (SUCCEEDED(GetModelDoc2()->GetActiveConfiguration(configuration.GetAddressOf())) && configuration &&
        SUCCEEDED(configuration->GetRootComponent(root.GetAddressOf())) && root && SUCCEEDED(root.As(top)) &&
        top) {
        int found = 0;
        WalkComponent(top.Get(), &found);
    }
    m_examined.clear();
    ReportSearchProgress(7, -1);
}

bool dnfrsKvAssemblyDoc::ReuseExamined(IComponent2* component, int* count) {
    const CString name = NameOf(component);
    const CString path = ModelPathOf(component);
    const CString configuration = ConfigurationOf(component);
    auto examined = std::find_if(m_examined.begin(), m_examined.end(), [&](const dnfrsExaminedModel& entry) {
        return entry.path == path && entry.configuration == configuration;
    });
    if (examined == m_examined.end()) {
        m_examined.push_back({path, configuration, 0});
        return false;
    }
    if (IsAssemblyPath(path))
        return false;
    for (const std::unique_ptr<dnfrsAssemblyComponent>& record : m_records) {
        if (record->record.modelPath != path || record->record.configuration != configuration)
            continue;
        for (int c = 0; c < record->record.candidates.GetSize(); ++c) {
            m_current->Candidates().Add(*record->record.candidates.ElementAt(c));
            m_current->Found().Add(*record->record.records.ElementAt(c));
            m_candidateComponents.Add(name);
            m_candidateConfigurations.Add(configuration);
        }
        *count = record->candidateCount;
        if (record->candidateCount >= 1)
            AddComponentName(component, name);
        break;
    }
    return true;
}

void dnfrsKvAssemblyDoc::WalkComponent(IComponent2* component, int* count) {
    VARIANT_BOOL hidden = 0;
    component->IsHidden(&hidden);
    if (hidden)
        return;
    const CString name = NameOf(component);
    if (!name.IsEmpty() && ReuseExamined(component, count))
        return;
    if (m_mateOption)
        CollectMates(component);
    CString status = dnfrsText(3066);
    status.Replace(L"%1", name);
    ShowStatus(status);
    LONG children = -1;
    if (FAILED(component->IGetChildrenCount(&children)))
        return;
    if (children > 0 || IsAssemblyPath(ModelPathOf(component))) {
        int shared = 0;
        bool listed = false;
        for (const kv::ComPtr<IComponent2>& child : ChildrenOf(component)) {
            WalkComponent(child.Get(), &shared);
            if (shared > 0 && !listed && !name.IsEmpty()) {
                listed = true;
                AddComponentName(component, name);
            }
        }
        return;
    }
    kv::ComPtr<IModelDoc2> model;
    if (FAILED(component->GetModelDoc(model.GetAddressOf())) || !model || !m_current)
        return;
    auto record = std::make_unique<dnfrsAssemblyComponent>();
    record->owner = this;
    record->component = component;
    record->record.component = component;
    record->record.path = name;
    record->record.modelPath = ModelPathOf(component);
    record->record.configuration = ConfigurationOf(component);
    record->record.componentPaths = &m_candidateComponents;
    record->record.configurations = &m_candidateConfigurations;
    record->partDoc = std::make_unique<dnfrsKvPartDoc>(model.Get());
    if (g_pFRSApp)
        g_pFRSApp->SetWorkDoc(record->partDoc.get());
    else
        dnfrsRun().componentPartDoc = record->partDoc.get();
    dnFeatureList* search = record->partDoc->GetCurrentHandler();
    if (search) {
        search->FindSimplifiable(record->partDoc.get(), &record->record, m_methodChoice);
        m_current->Candidates().AddAll(search->Candidates());
        m_current->Found().AddAll(search->Found());
        record->candidateCount = search->Candidates().GetSize();
        search->Candidates().RemoveAll();
        search->Found().RemoveAll();
    }
    if (g_pFRSApp)
        g_pFRSApp->SetWorkDoc(nullptr);
    else
        dnfrsRun().componentPartDoc = nullptr;
    const int candidates = record->candidateCount;
    m_records.push_back(std::move(record));
    ++m_recordCount;
    if (candidates > 0) {
        if (!m_examined.empty())
            m_examined.back().candidateCount = candidates;
        *count = candidates;
        AddComponentName(component, name);
    }
}

void dnfrsKvAssemblyDoc::CollectMates(IComponent2* component) {
    kv::ComPtr<IFeature> feature;
    kv::ComPtr<IModelDoc2> model;
    if (SUCCEEDED(component->GetModelDoc(model.GetAddressOf())) && model)
        component->FirstFeature(feature.GetAddressOf());
    else if (GetModelDoc2())
        GetModelDoc2()->FirstFeature(feature.GetAddressOf());
    static const wchar_t* const kMateTypes[] = {
        L"MateCoincident",     L"MateConcentric",    L"MateDistanceDim", L"MateParallel",  L"MateTangent",
        L"MatePlanarAngleDim", L"MatePerpendicular", L"MateSymmetric",   L"MateCamTangent"};
    while (feature) {
        _bstr_t type;
        feature->GetTypeName(type.GetAddress());
        if (TextOf(type) == L"MateGroup") {
            kv::ComPtr<IFeature> sub;
            feature->GetFirstSubFeature(sub.GetAddressOf());
            while (sub) {
                sub->GetTypeName(type.GetAddress());
                const CString subType = TextOf(type);
                if (std::any_of(std::begin(kMateTypes), std::end(kMateTypes),
                                [&](const wchar_t* name) { return subType == name; })) {
                    kv::ComPtr<IDispatch> specific;
                    kv::ComPtr<IMate> mate;
                    if (SUCCEEDED(sub->GetSpecificFeature(specific.GetAddressOf())) && specific &&
                        SUCCEEDED(specific.As(mate)) && mate)
                        m_mates.push_back(std::move(mate));
                }
                kv::ComPtr<IFeature> next;
                sub->GetNextSubFeature(next.GetAddressOf());
                sub = next;
            }
        }
        kv::ComPtr<IFeature> next;
        feature->GetNextFeature(next.GetAddressOf());
        feature = next;
    }
}

void dnfrsKvAssemblyDoc::RecordReferenced(IFeature* feature, IComponent2* component) {
    if (!feature || !component)
        return;
    const CString path = ModelPathOf(component);
    const CString configuration = ConfigurationOf(component);
    const CString name = FeatureName(feature);
    const bool known = std::any_of(m_mateTriples.begin(), m_mateTriples.end(), [&](const auto& entry) {
        return entry.path == path && entry.configuration == configuration && entry.name == name;
    });
    if (known)
        return;
    m_referencedFeatures.Add(kv::ComPtr<IFeature>(feature).Detach());
    m_referencedComponents.emplace_back(component);
    m_mateTriples.push_back({name, path, configuration, false});
}

void dnfrsKvAssemblyDoc::RecordRelated(IFeature* feature, IComponent2* component) {
    // Features recorded already are not followed again, so related features that lead back to
    // one another end the walk.
    for (const kv::ComPtr<IFeature>& related : RelatedFeatures(feature, true)) {
        const int before = m_referencedFeatures.GetSize();
        RecordReferenced(related.Get(), component);
        if (m_referencedFeatures.GetSize() > before)
            RecordRelated(related.Get(), component);
    }
}

void dnfrsKvAssemblyDoc::ExcludeMateReferencedFeatures() {
    if (!GetModelDoc2() || m_recordCount < 1)
        return;
    const dnResLoader scope;
    m_mateTriples.clear();
    if (!m_mates.empty()) {
        ReportSearchProgress(12, -1);
        ReportSearchProgress(3, static_cast<int>(m_mates.size()));
    }
    for (const kv::ComPtr<IMate>& mate : m_mates) {
        LONG entities = 0;
        mate->GetEntityCount(&entities);
        ReportSearchProgress(5);
        for (LONG e = 0; e < entities; ++e) {
            kv::ComPtr<IMateEntity> entity;
            kv::ComPtr<IDispatch> reference;
            kv::ComPtr<IEntity> asEntity;
            if (FAILED(mate->GetEntity(e, entity.GetAddressOf())) || !entity ||
                FAILED(entity->get_Reference(reference.GetAddressOf())) || !reference ||
                FAILED(reference.As(asEntity)) || !asEntity)
                continue;
            kv::ComPtr<IDispatch> owner;
            kv::ComPtr<IComponent2> component;
            asEntity->GetComponent(owner.GetAddressOf());
            if (owner)
                owner.As(component);
            LONG type = -1;
            entity->get_ReferenceType(&type);
            const auto recordFaceFeature = [&](IFace2* face) {
                kv::ComPtr<IFeature> feature;
                if (face && SUCCEEDED(face->GetFeature(feature.GetAddressOf())))
                    RecordReferenced(feature.Get(), component.Get());
            };
            if (type == 2) {
                kv::ComPtr<IFace2> face;
                if (SUCCEEDED(reference.As(face)))
                    recordFaceFeature(face.Get());
            } else if (type == 1) {
                kv::ComPtr<IEdge> edge;
                kv::ComPtr<IFace2> first, second;
                if (SUCCEEDED(reference.As(edge)) && edge &&
                    SUCCEEDED(edge->IGetTwoAdjacentFaces2(first.GetAddressOf(), second.GetAddressOf()))) {
                    recordFaceFeature(first.Get());
                    recordFaceFeature(second.Get());
                }
            } else if (type == 3) {
                kv::ComPtr<IVertex> vertex;
                _variant_t faces;
                if (SUCCEEDED(reference.As(vertex)) && vertex && SUCCEEDED(vertex->GetFaces(&faces)))
                    for (const kv::ComPtr<IFace2>& face : kv::com::ObjectsOf<IFace2>(faces))
                        recordFaceFeature(face.Get());
            } else if (type == 5) {
                kv::ComPtr<IFeature> feature;
                if (SUCCEEDED(reference.As(feature)) && feature)
                    RecordRelated(feature.Get(), component.Get());
            }
        }
    }
    ReportSearchProgress(7, -1);
    RemoveMateReferencedCandidates();
}

bool dnfrsKvAssemblyDoc::IsMateReferenced(IFeature* feature, IDispatch* component, const CString& path,
                                          const CString& configuration) {
    const CString name = FeatureName(feature);
    for (const CxUniqueFeatureComponentInfo& entry : m_decisions)
        if (entry.name == name && entry.path == path && entry.configuration == configuration)
            return entry.referenced;
    kv::ComPtr<IComponent2> candidate;
    if (component)
        component->QueryInterface(IID_IComponent2, reinterpret_cast<void**>(candidate.GetAddressOf()));
    _bstr_t text;
    const CString identity =
        candidate && SUCCEEDED(candidate->GetSelectByIDName(text.GetAddress())) ? TextOf(text) : CString();
    for (int i = 0; i < m_referencedFeatures.GetSize(); ++i) {
        IComponent2* owner = m_referencedComponents[std::size_t(i)].Get();
        if (FeatureName(*m_referencedFeatures.ElementAt(i)) != name)
            continue;
        _bstr_t ownerText;
        const CString ownerIdentity = owner && SUCCEEDED(owner->GetSelectByIDName(ownerText.GetAddress()))
                                          ? TextOf(ownerText)
                                          : CString();
        if ((!identity.IsEmpty() && ownerIdentity == identity) || ModelPathOf(owner) == path) {
            m_decisions.push_back({name, path, configuration, true});
            return true;
        }
    }
    // Entered before the dependents are asked, so a dependent leading back here answers false.
    m_decisions.push_back({name, path, configuration, false});
    const std::size_t entry = m_decisions.size() - 1;
    for (const kv::ComPtr<IFeature>& related : RelatedFeatures(feature, true))
        if (IsMateReferenced(related.Get(), component, path, configuration)) {
            m_decisions[entry].referenced = true;
            return true;
        }
    return false;
}

void dnfrsKvAssemblyDoc::RemoveMateReferencedCandidates() {
    if (m_referencedFeatures.GetSize() == 0 || !m_current)
        return;
    m_mateTriples.clear();
    m_decisions.clear();
    std::vector<CxUniqueFeatureComponentInfo> cache;
    ReportSearchProgress(11, -1);
    ShowStatus(dnfrsText(3043));
    ReportSearchProgress(3, m_current->Found().GetSize());
    for (int i = 0; i < m_current->Found().GetSize();) {
        ReportSearchProgress(5);
        modFeature* record = *m_current->Found().ElementAt(i);
        const CString name = FeatureName(record->hostFeature);
        const CString path = record->componentModelPath;
        const CString configuration = record->foundConfiguration;
        auto cached = std::find_if(cache.begin(), cache.end(), [&](const auto& entry) {
            return entry.path == path && entry.configuration == configuration && entry.name == name;
        });
        bool referenced = false;
        if (cached != cache.end()) {
            referenced = cached->referenced;
        } else {
            referenced = IsMateReferenced(record->hostFeature, record->component, path, configuration);
            cache.push_back({name, path, configuration, referenced});
        }
        if (!referenced) {
            ++i;
            continue;
        }
        // The record may stand here once per component; it is deleted once, when the last goes.
        modFeature* removed = record;
        dnAPSFeature* candidate =
            i < m_current->Candidates().GetSize() ? *m_current->Candidates().ElementAt(i) : nullptr;
        m_current->Found().RemoveAt(i);
        m_current->Candidates().RemoveAt(i);
        m_candidateComponents.RemoveAt(i);
        m_candidateConfigurations.RemoveAt(i);
        bool elsewhere = false;
        for (int k = 0; k < m_current->Found().GetSize(); ++k)
            elsewhere = elsewhere || *m_current->Found().ElementAt(k) == removed;
        if (!elsewhere) {
            for (const std::unique_ptr<dnfrsAssemblyComponent>& each : m_records) {
                each->record.records.Remove(removed);
                each->record.candidates.Remove(candidate);
            }
            // Out of every list, they are this pass's to delete: the candidate goes first.
            const std::unique_ptr<modFeature> goingRecord(removed);
            const std::unique_ptr<dnAPSFeature> goingCandidate(candidate);
        }
    }
    ReportSearchProgress(7, -1);
}

bool dnfrsKvAssemblyDoc::HasContent() {
    if (!GetModelDoc2())
        return false;
    kv::ComPtr<IConfiguration> configuration;
    kv::ComPtr<IDispatch> root;
    kv::ComPtr<IComponent2> top;
    if (FAILED(GetModelDoc2()->GetActiveConfiguration(configuration.GetAddressOf())) || !configuration ||
        FAILED(configuration->GetRootComponent(root.GetAddressOf())) || !root || FAILED(root.As(top)) || !top)
        return true;
    kv::ComPtr<IModelDoc2> model;
    top->GetModelDoc(model.GetAddressOf());
    LONG children = 0;
    top->IGetChildrenCount(&children);
    return model || children > 0;
}

IComponent2* dnfrsKvAssemblyDoc::FindComponentByName(const CString& name) {
    if (!GetModelDoc2())
        return nullptr;
    kv::ComPtr<IConfiguration> configuration;
    kv::ComPtr<IDispatch> root;
    kv::ComPtr<IComponent2> top;
    if (FAILED(GetModelDoc2()->GetActiveConfiguration(configuration.GetAddressOf())) || !configuration ||
        FAILED(configuration->GetRootComponent(root.GetAddressOf())) || !root || FAILED(root.As(top)) || !top)
        return nullptr;
    std::vector<kv::ComPtr<IComponent2>> pending{top};
    while (!pending.empty()) {
        kv::ComPtr<IComponent2> at = pending.front();
        pending.erase(pending.begin());
        if (NameOf(at.Get()) == name)
            return at.Detach();
        std::vector<kv::ComPtr<IComponent2>> children = ChildrenOf(at.Get());
        pending.insert(pending.begin(), children.begin(), children.end());
    }
    return nullptr;
}

bool dnfrsKvAssemblyDoc::AddConfiguration(const CString& typedName) {
    const dnResLoader scope;
    CString name = typedName;
    name.Trim();
    if (name.IsEmpty() || name.Find(L'@') >= 0 || name.Find(L'/') >= 0 || NameExists(name)) {
        ShowMessage(3065);
        return false;
    }
    ShowStatus(dnfrsText(3039));
    ReportSearchProgress(11, -1);
    ReportSearchProgress(3, 4);
    ReportSearchProgress(5);
    ReportSearchProgress(5);
    const CString parent = GetActiveConfigurationName();
    ReportSearchProgress(5);
    kv::ComPtr<IConfiguration> made;
    const int added = CKvModelDoc::AddConfiguration(name, CString(), CString(), 64, &made, parent, CString());
    ReportSearchProgress(5);
    if (GetModelDoc2())
        GetModelDoc2()->FinishConfigurationChange();
    ReportSearchProgress(7, -1);
    // Without the new configuration the suppression would change the user's active one.
    if (!added || !made) {
        ShowMessage(3065);
        return false;
    }
    return true;
}

bool dnfrsKvAssemblyDoc::ApplySuppression(bool suppress, bool all, bool newConfiguration, const CString& name,
                                          const CString& shown) {
    dnFeatureList* handler = m_current;
    if (!handler || !GetModelDoc2())
        return true;
    dnfrsRun().assembly = this;
    kv::ComPtr<IAssemblyDoc> assembly;
    GetModelDoc2()->QueryInterface(IID_IAssemblyDoc, reinterpret_cast<void**>(assembly.GetAddressOf()));
    if (suppress && assembly)
        assembly->PrepareSuppression();
    if (newConfiguration) {
        bool create = true;
        const int count = all ? handler->Found().GetSize() : handler->Selected().GetSize();
        if (count > 500) {
            const dnResLoader scope;
            const int answer = MessageBoxW(nullptr, dnfrsText(3047).GetString(), L"Check",
                                           MB_YESNOCANCEL | MB_ICONINFORMATION);
            if (answer == IDCANCEL)
                return false;
            create = answer == IDYES;
        }
        if (create) {
            // Each component made ready for the configuration it shows; the user is asked once.
            std::vector<CString> done;
            for (int k = 0; k < m_candidateComponents.GetSize(); ++k) {
                const CString path = m_candidateComponents[k];
                if (std::find(done.begin(), done.end(), path) != done.end())
                    continue;
                done.push_back(path);
                kv::ComPtr<IComponent2> component;
                component.Attach(FindComponentByName(path));
                if (!component)
                    continue;
                const CString configuration = ConfigurationOf(component.Get());
                const bool ready =
                    PrepareComponentConfiguration(component.Get(), configuration, dnfrsText(3048));
                if (g_pFRSSheet && g_pFRSSheet->GetSafeHwnd())
                    g_pFRSSheet->RedrawWindow();
                if (!ready)
                    break;
                if (CheckUserStop()) {
                    ForgetComponentAnswer();
                    return false;
                }
            }
            ForgetComponentAnswer();
            if (!AddConfiguration(name))
                return false;
            // The models' configurations take the assembly configuration's name where it is free.
            CString trimmed = name;
            trimmed.Trim();
            dnfrsRun().configurationName = trimmed;
            m_componentConfigurations.clear();
            handler->PrepareComponentConfigurations(suppress, all);
            handler->SetCheckedSuppression(suppress, all);
            GetModelDoc2()->FinishConfigurationChange();
            return true;
        }
    }
    if (!shown.IsEmpty() && shown.CompareNoCase(GetActiveConfigurationName()) != 0)
        ShowConfiguration(shown);
    kv::ComPtr<IConfiguration> active;
    if (FAILED(GetModelDoc2()->GetActiveConfiguration(active.GetAddressOf())) || !active)
        return false;
    const CString fallback = shown.IsEmpty() ? GetActiveConfigurationName() : shown;
    for (int k = 0; k < m_candidateComponents.GetSize() && k < m_candidateConfigurations.GetSize(); ++k) {
        _bstr_t text;
        active->GetComponentConfiguration(_bstr_t(m_candidateComponents[k].GetString()), text.GetAddress());
        const CString used = TextOf(text);
        m_candidateConfigurations[k] = used.IsEmpty() ? fallback : used;
    }
    int marked = 0;
    for (int i = 0; i < GetRootChildCount(); ++i)
        marked += IsNthRootItemMarked(i) ? 1 : 0;
    m_changedCount = marked;
    handler->SetCheckedSuppression(suppress, all);
    if (GetApp())
        GetApp()->HandDocPathToHost(this);
    return true;
}

CString dnfrsKvAssemblyDoc::GetComponentConfiguration(const CString& parent, IComponent2* component,
                                                      const CString& current) {
    const CString path = ModelPathOf(component);
    for (const CxComponentInfo& entry : m_componentConfigurations) {
        if (entry.path != path)
            continue;
        if (entry.parentConfiguration == parent && entry.formerConfiguration == current)
            return entry.newConfiguration;
        if (entry.parentConfiguration == parent) {
            component->put_ReferencedConfiguration(_bstr_t(entry.newConfiguration.GetString()));
            VARIANT_BOOL rebuilt = 0;
            if (GetModelDoc2())
                GetModelDoc2()->Rebuild(0, &rebuilt);
            return entry.newConfiguration;
        }
        if (entry.newConfiguration == parent)
            return CString();
    }
    kv::ComPtr<IModelDoc2> model;
    if (FAILED(component->GetModelDoc(model.GetAddressOf())) || !model)
        return CString();
    CKvModelDoc wrapper(model.Get());
    CString name = dnfrsRun().configurationName;
    if (name.IsEmpty() || wrapper.NameExists(name))
        name = wrapper.MakeUniqueName(dnfrsText(3016));
    kv::ComPtr<IConfiguration> made;
    wrapper.AddConfiguration(name, CString(), CString(), 64, &made, current, CString());
    if (!made)
        return CString();
    component->put_ReferencedConfiguration(_bstr_t(name.GetString()));
    VARIANT_BOOL rebuilt = 0;
    if (GetModelDoc2())
        GetModelDoc2()->Rebuild(0, &rebuilt);
    m_componentConfigurations.push_back({current, path, parent, name, 0});
    return name;
}
