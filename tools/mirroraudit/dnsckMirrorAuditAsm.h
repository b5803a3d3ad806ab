// The assembly symmetry engine: copies of the components' bodies are brought into the plane's
// frame, sorted by side, the positive side mirrored, and each mirrored component paired with a
// negative-side component whose bodies coincide with it face for face.
#pragma once

#include "tools/mirroraudit/dnsckMirrorAudit.h"

#include <utility>
#include <vector>

struct IComponent2;

class dnsckMirrorAuditAsm : public dnsckMirrorAudit {
public:
    /// `planeTransform` maps model space into the plane's frame; it and `model` stay the
    /// caller's. `document` lists the bodies to check (GetCheckItems); without it nothing is
    /// checked.
    dnsckMirrorAuditAsm(IFace2* planeFace, IMathTransform* planeTransform, dnsckDoc* document,
                        IModelDoc2* model);
    ~dnsckMirrorAuditAsm() override;

    bool Classify() override;
    bool PrepareBodies() override;
    bool ToPlaneFrame() override;
    bool SortBySide() override;
    bool MirrorPositiveSide() override;
    bool CompareSides() override;
    bool FromPlaneFrame() override;

    /// The records of the last classification: pairs side by side, then the unmatched.
    const dnsckComponentResults& ComponentResults() const { return m_componentResults; }
    /// Hands the records over (the page owns them from then on).
    dnsckComponentResults TakeComponentResults() { return std::move(m_componentResults); }

    /// The component whose instance `body` shows, with a reference for the caller; null when none.
    static IComponent2* BodyComponent(IBody2* body);
    /// True when `component` sits inside a sub-assembly; `parent` gets its parent (null at the
    /// top), held by the engine.
    bool ParentSubassembly(IComponent2* component, IComponent2** parent);
    /// The top-level component above `component` (itself at the top), held by the engine.
    IComponent2* TopLevelComponent(IComponent2* component);
    /// Reports parts inside sub-assemblies through their top-level sub-assembly.
    void RollUpSubassemblies();

private:
    struct ComponentBodies {
        kv::ComPtr<IComponent2> component;
        std::vector<kv::ComPtr<IBody2>> copies; ///< temporary bodies
    };
    const ComponentBodies* BodiesOf(IComponent2* component) const;
    IComponent2* PartnerOf(IComponent2* component) const;
    void SetPartner(IComponent2* component, IComponent2* partner);
    bool IsSingle(IComponent2* component) const;
    /// Puts `component` first among the singles unless it is there already.
    void AddSingleFirst(IComponent2* component);
    void Hold(kv::ComPtr<IComponent2> component);

    /// In the order the bodies were listed.
    std::vector<ComponentBodies> m_bodies;
    /// Components above, below and across the plane; borrowed from `m_bodies`.
    std::vector<IComponent2*> m_negativeComponents, m_positiveComponents, m_crossingComponents;
    /// Positive-side component and its mirror partner, in the order they were first paired.
    std::vector<std::pair<IComponent2*, IComponent2*>> m_partners;
    std::vector<IComponent2*> m_singles;
    /// Parents and top-level components met while rolling up.
    std::vector<kv::ComPtr<IComponent2>> m_held;
    dnsckComponentResults m_componentResults;
};

/// True when the six extreme points of the two bodies agree within 1e-9 in every coordinate.
bool ExtremePointsMatch(IBody2* a, IBody2* b);
