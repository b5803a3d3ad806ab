// The wrapper of an open host assembly document: the walk of its component tree and the
// statistics gathered on it.
#pragma once

#include "framework/docs/CKvModelDoc.h"
#include "frameworkbase/DNFpArray.h"
#include "host/api/IBody.h"
#include "platform/com/ComPtr.h"

#include <memory>
#include <vector>

class kvxAssemblyEvents;
struct IComponent2;

/// One distinct component file of an assembly.
struct dnComponentInfo {
    CString name;
    CString path;
    CString configuration; ///< the component's referenced configuration

    dnComponentInfo() = default;
    dnComponentInfo(const dnComponentInfo&) = default;
    /// Equal when all three texts are equal ignoring case.
    bool operator==(const dnComponentInfo& other) const;
    dnComponentInfo& operator=(const dnComponentInfo& other);
};

/// A host assembly: the model document wrapper, its component statistics and event hooks.
class CKvAssemblyDoc : public CKvModelDoc {
public:
    /// `collectBodies`: the walks keep every component body (one reference each).
    CKvAssemblyDoc(IModelDoc* doc, bool collectBodies);
    ~CKvAssemblyDoc() override;

    /// Stores the owner and starts listening to the assembly's events.
    void AttachToApp(CKvApp* app) override;
    /// True when there is no root component or the root has no children.
    bool IsEmpty() const override;

    /// The root component of the active configuration (held by the wrapper, no new reference);
    /// null when the host gives none.
    IComponent2* GetRootComponent();
    /// By the extension of the component's file: ".prt"/".kvlprt" and ".asm"/".kvlasm", case ignored.
    static bool IsPartFile(IComponent2* component);
    static bool IsAssemblyFile(IComponent2* component);
    /// A host object that is a component of an assembly file.
    static bool IsSubAssemblyObject(IDispatch* object);
    /// The host's yes/no flag of the component (true only for -1).
    static bool IsComponentFlagged(IComponent2* component);
    static bool IsSuppressed(IComponent2* component) { return StateOf(component) == 0; }
    static bool IsState1(IComponent2* component) { return StateOf(component) == 1; }
    static bool IsState2(IComponent2* component) { return StateOf(component) == 2; }
    static bool IsState3(IComponent2* component) { return StateOf(component) == 3; }
    static bool IsState4(IComponent2* component) { return StateOf(component) == 4; }
    /// Adds the component's file to the component list; false when its (path, configuration)
    /// pair is there already.
    bool AddComponentInfo(IComponent2* component);
    /// Empties the component list, so that a new walk records its components afresh.
    void ClearComponentInfo() { m_components.RemoveAll(); }
    /// Counts the component's bodies of `kind` (-1 all), collecting them when collect-bodies is on.
    int CountComponentBodies(IComponent2* component, int kind);

    /// Walks the tree from the root and sets every count below.
    void ComputeStatistics();
    int GetPartCount() const { return m_partCount; }
    int GetSubAssemblyCount() const { return m_subAssemblyCount; }
    int GetComponentCount() const { return m_componentCount; }
    int GetSuppressedCount() const { return m_suppressedCount; }
    int GetFlaggedCount() const { return m_flaggedCount; }
    int GetState1Count() const { return m_state1Count; }
    int GetState2Count() const { return m_state2Count; }
    int GetState3Count() const { return m_state3Count; }
    int GetState4Count() const { return m_state4Count; }
    int GetUniquePartCount() const { return m_uniquePartCount; }
    int GetUniqueSubAssemblyCount() const { return m_uniqueSubAssemblyCount; }
    int GetBodyCount() const { return m_bodyCount; }
    int GetSolidBodyCount() const { return m_solidBodyCount; }
    int GetDepth() const { return m_depth; }
    bool IsStatisticsDone() const { return m_statisticsDone; }
    DNFpArray<IBody2*>* GetAllBodies() { return &m_allBodies; }
    DNFpArray<IBody2*>* GetSolidBodies() { return &m_solidBodies; }
    const CList<dnComponentInfo, const dnComponentInfo&>& GetComponentList() const { return m_components; }

    /// The root's own children, one new reference each (the caller releases them).
    std::vector<IComponent2*> GetTopLevelComponents();
    /// Counts over the root's own children only.
    int GetDirectFileCount();
    int GetDirectState1Count();
    int GetDirectSuppressedCount();

    /// The assembly's own features outside the defaults, references, mates and folders.
    int GetFeatureCount();
    /// The mates of the assembly's mate groups.
    int GetMateCount();
    /// Counts the features of every leaf component's document (every instance again) and
    /// answers how many of them are suppressed.
    int CountComponentFeatures();
    int GetComponentFeatureCount() const { return m_componentFeatureCount; }

    /// True when a leaf document below `component` (null: the root) has an unsuppressed feature
    /// that builds or changes a body.
    bool HasBodyFeatures(IComponent2* component);
    /// True when a part below the root, through sub-assemblies, has a solid body.
    bool HasComponentBodies();
    /// True when the document (and, with `deep`, a document of an unsuppressed leaf component)
    /// holds an open edit object.
    bool HasDocumentObject(bool deep);

    /// Assembly event hooks; each answers 1 here and tools override them.
    virtual int OnAssemblyEvent11();
    virtual int OnAssemblyEvent12();
    virtual int OnAssemblyEvent13(long kind, const CString& text);
    virtual int OnAssemblyEvent14(long kind, const CString& text);
    virtual int OnAssemblyEvent15();
    virtual int OnAssemblyEvent16();
    virtual int OnAssemblyEvent17();

    bool GetCollectBodies() const { return m_collectBodies; }

private:
    /// The component's suppression state (-1 when the host gives none).
    static long StateOf(IComponent2* component);
    void WalkComponents(IComponent2* component, int& depth);
    void CountDirectChildren();
    void CountMatesAndFeatures();
    void CountFeaturesBelow(IComponent2* component);
    static bool HasDocumentObjectBelow(IComponent2* component);
    /// Asks the host to make this document the active one.
    void ActivateInHost();
    void ReleaseBodies();

    std::unique_ptr<kvxAssemblyEvents> m_sink;
    kv::ComPtr<IComponent2> m_root;
    bool m_statisticsDone = false;
    int m_partCount = 0;
    int m_subAssemblyCount = 0;
    int m_componentCount = 0;
    int m_suppressedCount = 0;
    int m_flaggedCount = 0;
    int m_state1Count = 0;
    int m_state3Count = 0;
    int m_state2Count = 0;
    int m_state4Count = 0;
    int m_uniquePartCount = 0;
    int m_uniqueSubAssemblyCount = 0;
    int m_bodyCount = 0;
    int m_solidBodyCount = 0;
    int m_directSuppressedCount = 0;
    int m_directState1Count = 0;
    int m_directFileCount = 0;
    int m_componentFeatureCount = 0;
    int m_suppressedFeatureCount = 0;
    int m_mateCount = 0;
    int m_featureCount = 0;
    int m_depth = 0;
    CList<dnComponentInfo, const dnComponentInfo&> m_components{10};
    bool m_collectBodies;
    DNFpArray<IBody2*> m_allBodies;
    DNFpArray<IBody2*> m_solidBodies;
    /// The references the two lists stand for, one per entry of either.
    std::vector<kv::ComPtr<IBody2>> m_bodyReferences;
};
