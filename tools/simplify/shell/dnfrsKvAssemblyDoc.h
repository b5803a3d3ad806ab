// The Simplify tool's assembly document: the simplify run over the assembly's part components
// (each model and configuration searched once, its candidates listed once per component), the
// removal of the candidates that the assembly's mates depend on, the component lookup by name,
// the configuration made for a simplified assembly, and the component configurations in which
// found features are suppressed.
#pragma once

#include "framework/docs/CKvAssemblyDoc.h"
#include "frameworkbase/DNFpArray.h"
#include "host/api/IComponent.h"
#include "host/api/IMate.h"
#include "platform/com/ComPtr.h"
#include "tools/simplify/handlers/dnFeatureRegistry.h"
#include "tools/simplify/handlers/dnSimplifyCandidates.h"

#include <array>
#include <memory>
#include <vector>

class dnFeatureList;
class dnfrsKvAssemblyDoc;
struct IComponent2;
struct IFeature;
struct IMate;

/// One (model path, configuration) met in a walk, with the number of candidates its model gave.
struct dnfrsExaminedModel {
    CString path;
    CString configuration;
    int candidateCount = 0;
};

/// A feature by name in a model and configuration; in the decisions, whether a mate references it.
struct CxUniqueFeatureComponentInfo {
    CString name;
    CString path;
    CString configuration;
    bool referenced = false;
};

/// A configuration the tool made in a component's model: the one the component showed before,
/// the model, the configuration of the assembly level it was made for, and the one made.
struct CxComponentInfo {
    CString formerConfiguration;
    CString path;
    CString parentConfiguration;
    CString newConfiguration;
    int number = 0;
};

/// One examined part component: what the handlers' search fills in (dnfrsComponentRecord), its
/// part document (owned), the component (one reference) and the number of candidates.
struct dnfrsAssemblyComponent {
    dnfrsComponentRecord record;
    /// The reference `record.component` borrows; the part document goes before it.
    kv::ComPtr<IComponent2> component;
    std::unique_ptr<dnfrsPartDoc> partDoc;
    int candidateCount = 0;
    dnfrsKvAssemblyDoc* owner = nullptr;
};

class dnfrsKvAssemblyDoc : public CKvAssemblyDoc, public dnfrsAssemblyContext {
public:
    static constexpr int kHandlerCount = kAssemblyHandlerCount;

    explicit dnfrsKvAssemblyDoc(IModelDoc* doc);
    ~dnfrsKvAssemblyDoc() override;

    dnFeatureList* GetCurrentHandler() const { return m_current; }
    void SetCurrentHandler(dnFeatureList* handler) { m_current = handler; }
    dnFeatureList* GetHandler(int index) const;

    /// Forgets the last run: candidates and found features (each deleted once), component
    /// records, mates and referenced features, the component names.
    void ClearResults();
    /// Walks the component tree and gathers the candidates of every part component; the
    /// document becomes the one the handlers' assembly runs work on.
    void CollectCandidates();
    /// Records what the collected mates reference and removes the candidates they depend on.
    void ExcludeMateReferencedFeatures();
    /// False without a host assembly or when the active configuration's root has no model and no
    /// children.
    bool HasContent();
    /// The component of the active configuration's tree named `name` (its instance path), depth
    /// first; a new reference or null.
    IComponent2* FindComponentByName(const CString& name) override;
    /// Adds a configuration derived from the active one for the simplified assembly, named by
    /// the simplify page; false, with message 3065, for a name that is empty, holds "@" or "/" or
    /// is taken, and false, with message 3065, when the host made none.
    bool AddConfiguration(const CString& typedName);

    /// The simplify page's action in an assembly on the current handler's found (`all`) or
    /// selected features. With `newConfiguration` it first makes the assembly configuration
    /// `name` (false, nothing changed, when that is refused) and changes the features in
    /// configurations made for their models; otherwise in the configurations the components show
    /// in `shown` (shown first when it is not the active one; empty: the active one).
    bool ApplySuppression(bool suppress, bool all, bool newConfiguration, const CString& name,
                          const CString& shown);
    /// The component configuration to change a component's model in, for the assembly level
    /// configuration `parent` (made once per model and parent, string 3016 and "_n" when the
    /// settings' name is taken); empty when the model does not open.
    CString GetComponentConfiguration(const CString& parent, IComponent2* component,
                                      const CString& current) override;
    IModelDoc2* GetAssemblyModel() const override { return GetModelDoc2(); }

    /// The simplify page's method choice the walk searches with (0 size, 1 volume).
    void SetMethodChoice(int choice) { m_methodChoice = choice; }
    int GetMateOption() const { return m_mateOption; }
    void SetMateOption(int option) { m_mateOption = option; }
    int GetRecordCount() const { return m_recordCount; }
    dnfrsAssemblyComponent* GetRecord(int index) const;
    /// Per found feature of the current handler, its component's path and configuration.
    CStringArray& CandidateComponents() override { return m_candidateComponents; }
    CStringArray& CandidateConfigurations() override { return m_candidateConfigurations; }
    /// The components that hold candidates, in walk order.
    CStringArray& ComponentNames() { return m_componentNames; }
    const std::vector<CxComponentInfo>& ComponentConfigurations() const { return m_componentConfigurations; }
    int GetChangedCount() const override { return m_changedCount; }
    void SetChangedCount(int count) override { m_changedCount = count; }
    DNFpArray<IFeature*>& ReferencedFeatures() { return m_referencedFeatures; }

private:
    void WalkComponent(IComponent2* component, int* count);
    /// True when the walk does not go into the component (its model was searched already).
    bool ReuseExamined(IComponent2* component, int* count);
    void CollectMates(IComponent2* component);
    void RecordReferenced(IFeature* feature, IComponent2* component);
    void RecordRelated(IFeature* feature, IComponent2* component);
    bool IsMateReferenced(IFeature* feature, IDispatch* component, const CString& path,
                          const CString& configuration);
    void RemoveMateReferencedCandidates();
    void AddComponentName(IComponent2* component, const CString& name);
    void DeleteRecords();

    dnFeatureList* m_current = nullptr;
    std::array<std::unique_ptr<dnFeatureList>, kHandlerCount> m_handlers;
    CStringArray m_componentNames;
    CStringArray m_candidateComponents;
    CStringArray m_candidateConfigurations;
    std::vector<dnfrsExaminedModel> m_examined;
    std::vector<kv::ComPtr<IMate>> m_mates;
    /// For each referenced feature, the component in which a mate references it.
    std::vector<kv::ComPtr<IComponent2>> m_referencedComponents;
    DNFpArray<IFeature*> m_referencedFeatures;
    int m_mateOption = 0;
    int m_changedCount = 0;
    int m_recordCount = 0;
    std::vector<std::unique_ptr<dnfrsAssemblyComponent>> m_records;
    std::vector<CxUniqueFeatureComponentInfo> m_mateTriples;
    std::vector<CxUniqueFeatureComponentInfo> m_decisions;
    std::vector<CxComponentInfo> m_componentConfigurations;
    int m_methodChoice = 0;
};
