/*
 * Finds which components of an assembly mirror each other across a plane, working on temporary
 * copies of their bodies. PrepareBodies groups the copies by component in m_bodies, ToPlaneFrame
 * moves them so that the plane is z = 0, and SortBySide files the components by side.
 * MirrorPositiveSide and CompareSides then fill m_partners, and FromPlaneFrame puts the copies
 * back. Classify turns the side lists and partners into result records. Each stage reads what the
 * earlier ones left in the members, so their order matters. The side, partner and single lists
 * hold plain pointers, kept valid by the references in m_bodies and m_held.
 */
#include "tools/mirroraudit/dnsckMirrorAuditAsm.h"

#include "bodydiff/BdfInterface.h"
#include "framework/docs/CKvAssemblyDoc.h"
#include "host/api/IBody.h"
#include "host/api/IComponent.h"
#include "host/api/IFace.h"
#include "host/api/IMathUtility.h"
#include "pageframework/dialogs/dnMultiProgress.h"
#include "platform/com/ComPtr.h"
#include "tools/mirroraudit/dnsckApp.h"
#include "tools/mirroraudit/dnsckDoc.h"
#include "tools/mirroraudit/dnsckProgress.h"

#include <algorithm>

namespace {

/// The bodies of `copies`, borrowed.
std::vector<IBody2*> Pointers(const std::vector<kv::ComPtr<IBody2>>& copies) {
    // The pointers carry no references of their own, so `copies` must outlive the returned list.
    return std::vector<IBody2*>(copies.begin(), copies.end());
}

/// A body whose extreme points stay this close to the plane lies in it.
constexpr double kSideTolerance = 1e-4;
/// Mirror images must put their extreme points this close together.
constexpr double kExtremeTolerance = 1e-9;

template <class T> bool Contains(const std::vector<T*>& list, T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

template <class T> void RemoveFirst(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end())
        list.erase(it);
}

// Gives null for a null component, a failed call or a component without a parent, so callers can
// climb the tree until the result is null.
kv::ComPtr<IComponent2> ParentOf(IComponent2* component) {
    kv::ComPtr<IDispatch> parent;
    kv::ComPtr<IComponent2> result;
    if (component && SUCCEEDED(component->GetParent(parent.GetAddressOf())) && parent)
        parent->QueryInterface(IID_IComponent2, reinterpret_cast<void**>(&result));
    return result;
}

// Without an application object or settings the answer is false, and parts are then reported one
// by one.
bool TreatSubassembliesAsComponents() {
    const dnsckSettingValues* values = g_pSCKApp ? g_pSCKApp->GetSettings() : nullptr;
    return values && values->treatSubAsmAsComponent != 0;
}

} // namespace

// A cheap test made before the costly face comparison: it asks both bodies for their furthest
// point along +x, -x, +y, -y, +z and -z. A null body or a failed query counts as no match.
bool ExtremePointsMatch(IBody2* a, IBody2* b) {
    static const double kDirections[6][3] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                             {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    if (!a || !b)
        return false;
    for (const auto& d : kDirections) {
        double pa[3] = {}, pb[3] = {}, spare = 0;
        if (FAILED(a->GetExtremePoint(d[0], d[1], d[2], &pa[0], &pa[1], &pa[2], &spare)) ||
            FAILED(b->GetExtremePoint(d[0], d[1], d[2], &pb[0], &pb[1], &pb[2], &spare)))
            return false;
        // The bounds are strict: 0.5 against 0.5 + 2e-9 fails. Negating the whole condition also
        // makes a NaN coordinate fail, as its comparisons are false.
        for (int k = 0; k < 3; ++k)
            if (!(pb[k] - kExtremeTolerance < pa[k] && pa[k] < pb[k] + kExtremeTolerance))
                return false;
    }
    return true;
}

dnsckMirrorAuditAsm::dnsckMirrorAuditAsm(IFace2* planeFace, IMathTransform* planeTransform,
                                         dnsckDoc* document, IModelDoc2* model)
    : dnsckMirrorAudit(nullptr, planeFace, planeTransform, document, model) {}

dnsckMirrorAuditAsm::~dnsckMirrorAuditAsm() {
    m_bodies.clear();
    m_held.clear();
}

// The owner is reached through the body's first face, so a body without faces has no component.
// QueryInterface adds the reference that the caller must release.
IComponent2* dnsckMirrorAuditAsm::BodyComponent(IBody2* body) {
    if (!body)
        return nullptr;
    kv::ComPtr<IFace2> face;
    kv::ComPtr<IDispatch> owner;
    IComponent2* component = nullptr;
    if (SUCCEEDED(body->IGetFirstFace(face.GetAddressOf())) && face &&
        SUCCEEDED(face->GetComponent(owner.GetAddressOf())) && owner)
        owner->QueryInterface(IID_IComponent2, reinterpret_cast<void**>(&component));
    return component;
}

void dnsckMirrorAuditAsm::Hold(kv::ComPtr<IComponent2> component) {
    m_held.push_back(std::move(component));
}

// `*parent` is filled even when the result is false because the parent is no assembly file. The
// raw pointer is read before Hold moves the reference away, and stays valid because m_held keeps
// it.
bool dnsckMirrorAuditAsm::ParentSubassembly(IComponent2* component, IComponent2** parent) {
    kv::ComPtr<IComponent2> found = ParentOf(component);
    *parent = found.Get();
    if (!*parent)
        return false;
    Hold(std::move(found));
    return CKvAssemblyDoc::IsAssemblyFile(*parent);
}

// Climbs from parent to parent until one has none. For a part in B, itself in A at the top, it
// returns A. A component without a parent comes back as it is and is not added to m_held.
IComponent2* dnsckMirrorAuditAsm::TopLevelComponent(IComponent2* component) {
    kv::ComPtr<IComponent2> top = component ? ParentOf(component) : nullptr;
    if (!top)
        return component;
    while (kv::ComPtr<IComponent2> above = ParentOf(top))
        top = std::move(above);
    IComponent2* held = top.Get();
    Hold(std::move(top));
    return held;
}

const dnsckMirrorAuditAsm::ComponentBodies* dnsckMirrorAuditAsm::BodiesOf(IComponent2* component) const {
    for (const ComponentBodies& entry : m_bodies)
        if (entry.component == component)
            return &entry;
    return nullptr;
}

IComponent2* dnsckMirrorAuditAsm::PartnerOf(IComponent2* component) const {
    for (const auto& [first, second] : m_partners)
        if (first == component)
            return second;
    return nullptr;
}

void dnsckMirrorAuditAsm::SetPartner(IComponent2* component, IComponent2* partner) {
    for (auto& entry : m_partners)
        if (entry.first == component) {
            entry.second = partner;
            return;
        }
    m_partners.emplace_back(component, partner);
}

bool dnsckMirrorAuditAsm::IsSingle(IComponent2* component) const {
    return Contains(m_singles, component);
}

void dnsckMirrorAuditAsm::AddSingleFirst(IComponent2* component) {
    if (component && !IsSingle(component))
        m_singles.insert(m_singles.begin(), component);
}

// Builds m_bodies from the document's check list. Bodies that have no component, belong to a
// hidden one or can't be copied are passed over without failing the stage, while a null entry in
// the list makes the result false.
bool dnsckMirrorAuditAsm::PrepareBodies() {
    if (!m_document)
        return false;
    // The document's lists are read afresh, so components changed since it opened count.
    if (auto* assembly = dynamic_cast<CKvAssemblyDoc*>(m_document))
        assembly->ComputeStatistics();
    DNFpArray<IBody2*> items;
    m_document->GetCheckItems(items);
    bool listed = true;
    for (int i = 0; i < items.GetSize(); ++i) {
        kv::ComPtr<IBody2> body;
        // Attach takes over the reference that came with the list, so it is released at the end of
        // the turn, also for entries after a null one.
        body.Attach(*items.ElementAt(i));
        if (!listed || !body) {
            listed = false; // the rest is only released
            continue;
        }
        kv::ComPtr<IComponent2> component;
        component.Attach(BodyComponent(body));
        VARIANT_BOOL hidden = 0;
        kv::ComPtr<IBody2> copy;
        // A component counts as hidden only when the query succeeds and answers -1 (VARIANT_TRUE);
        // if the query fails, the body is still checked.
        if (component && !(SUCCEEDED(component->IsFlagged(VARIANT_TRUE, &hidden)) && hidden == -1))
            body->ICopy(copy.GetAddressOf());
        body = nullptr;
        if (!copy)
            continue;
        auto entry = std::find_if(m_bodies.begin(), m_bodies.end(), [&component](const ComponentBodies& e) {
            return e.component == component;
        });
        // The list keeps the first reference to each component; a later one is dropped.
        if (entry == m_bodies.end()) {
            m_bodies.push_back({std::move(component), {}});
            // push_back may move the vector's storage, so the iterator is taken again before use.
            entry = m_bodies.end() - 1;
        }
        entry->copies.push_back(std::move(copy));
    }
    return listed;
}

// Fails when there is no usable plane transform or nothing to check, and also as soon as one
// component has no copy that could be moved.
bool dnsckMirrorAuditAsm::ToPlaneFrame() {
    double values[16];
    if (!TransformValues(m_planeTransform, values) || m_bodies.empty())
        return false;
    // The host hands the bodies in assembly space already: only the plane's frame is applied.
    for (const ComponentBodies& entry : m_bodies) {
        bool moved = false;
        for (IBody2* copy : entry.copies) {
            VARIANT_BOOL done = 0;
            if (SUCCEEDED(copy->ISetXform(values, &done)) && done == 1)
                moved = true;
        }
        if (!moved)
            return false;
    }
    return true;
}

// Gives each component a side from the z extent of its copies: 1 above, -1 below, 0 across. A copy
// from z = 0 to 0.02 gives 1; if the same component has another from -0.01 to 0, it becomes 0.
// Once 0, a side stays 0, whatever bodies follow.
bool dnsckMirrorAuditAsm::SortBySide() {
    std::vector<std::pair<IComponent2*, int>> sides;
    for (const ComponentBodies& entry : m_bodies)
        for (IBody2* copy : entry.copies) {
            double x = 0, y = 0, high = 0, low = 0, spare = 0;
            copy->GetExtremePoint(0, 0, 1, &x, &y, &high, &spare);
            copy->GetExtremePoint(0, 0, -1, &x, &y, &low, &spare);
            const bool above = high > kSideTolerance, below = low < -kSideTolerance;
            auto side = std::find_if(sides.begin(), sides.end(),
                                     [&](const auto& s) { return s.first == entry.component; });
            if (side == sides.end()) {
                // A body lying in the plane decides nothing. A component with no other bodies
                // enters none of the three lists and so gets no record in Classify.
                if (above || below)
                    sides.emplace_back(entry.component, above && below ? 0 : above ? 1 : -1);
            } else if (above && below) {
                side->second = 0;
            } else if ((above && side->second == -1) || (below && side->second == 1)) {
                side->second = 0; // bodies on both sides
            }
        }
    m_positiveComponents.clear();
    m_negativeComponents.clear();
    m_crossingComponents.clear();
    for (const auto& [component, side] : sides)
        (side > 0   ? m_positiveComponents
         : side < 0 ? m_negativeComponents
                    : m_crossingComponents)
            .push_back(component);
    return true;
}

bool dnsckMirrorAuditAsm::MirrorPositiveSide() {
    for (IComponent2* component : m_positiveComponents)
        if (const ComponentBodies* entry = BodiesOf(component))
            ApplyTransform(Pointers(entry->copies), kMirrorZ);
    return true;
}

// Tries every positive component against every negative one. It expects the positive copies to be
// mirrored already, so that true partners coincide in space. With one side empty there is nothing
// to pair, and that is a success.
bool dnsckMirrorAuditAsm::CompareSides() {
    if (m_positiveComponents.empty() || m_negativeComponents.empty())
        return true;
    dnMultiProgressIndicator progress(6, dnsckProgressWeights);
    BdfSetProgressCallback([](int stage, int count) { return dnsckBodyDiffProgress(stage, count); });
    auto matches = [this](IBody2* a, IBody2* b) {
        // The start values differ on purpose: if neither call writes its count, the bodies still
        // don't match.
        LONG facesA = -1, facesB = -2;
        if (FAILED(a->GetFaceCount(&facesA)) || FAILED(b->GetFaceCount(&facesB)) || facesA != facesB ||
            !ExtremePointsMatch(a, b))
            return false;
        // Whatever another comparison left behind, these copies are compared with the tool's own.
        dnsckSetBodyCompareOptions();
        BdfFaceArrays& out = m_outputs;
        out.Clear();
        BdfBodyDiff(a, b, &out.identicalCount, &out.identicalA, &out.identicalB, &out.modifiedCount,
                    &out.modifiedA, &out.modifiedB, &out.onlyACount, &out.onlyA, &out.onlyBCount, &out.onlyB);
        // Both bodies have the same number of faces here, so they match when every face of `a` was
        // found identical. With 12 faces, 11 identical ones are not enough.
        return out.identicalCount == facesA;
    };
    for (IComponent2* a : m_positiveComponents) {
        const ComponentBodies* copiesA = BodiesOf(a);
        for (IComponent2* b : m_negativeComponents) {
            const ComponentBodies* copiesB = BodiesOf(b);
            if (!copiesA || !copiesB || copiesA->copies.size() != copiesB->copies.size())
                continue;
            // Every body of the one must find its mirror image among the other's.
            const bool pair = std::all_of(copiesA->copies.begin(), copiesA->copies.end(), [&](IBody2* copy) {
                return std::any_of(copiesB->copies.begin(), copiesB->copies.end(),
                                   [&](IBody2* other) { return matches(copy, other); });
            });
            if (pair)
                SetPartner(a, b); // a later partner replaces an earlier one
        }
    }
    m_outputs.Clear();
    // The callback is taken out again so that later body comparisons don't report to this stage's
    // progress.
    BdfSetProgressCallback(nullptr);
    return true;
}

// Undoes the moves in reverse order. Mirroring a second time cancels the first, and it has to
// happen while the copies are still in the plane's frame, before the inverse transform. It
// therefore counts on MirrorPositiveSide having run once before.
bool dnsckMirrorAuditAsm::FromPlaneFrame() {
    MirrorPositiveSide();
    if (!m_planeTransform)
        return false;
    double values[16];
    if (!InversePlaneValues(values))
        return true; // the copies are temporary
    for (const ComponentBodies& entry : m_bodies)
        ApplyTransform(Pointers(entry.copies), values);
    return true;
}

// Replaces parts inside sub-assemblies by their top-level sub-assembly, singles first, because the
// pairs are then judged by which sub-assemblies have already become single.
void dnsckMirrorAuditAsm::RollUpSubassemblies() {
    // The loop runs over a snapshot, since it removes from and inserts into m_singles.
    const std::vector<IComponent2*> singles = m_singles;
    for (IComponent2* single : singles) {
        IComponent2* parent = nullptr;
        if (!ParentSubassembly(single, &parent))
            continue;
        IComponent2* top = TopLevelComponent(parent);
        // With p1 and p2 both under S, {p1, p2} becomes {S, p2} and then {S}: AddSingleFirst skips
        // an S that is already listed.
        RemoveFirst(m_singles, single);
        AddSingleFirst(top);
    }
    const std::vector<std::pair<IComponent2*, IComponent2*>> pairs = m_partners;
    for (const auto& [a, b] : pairs) {
        IComponent2* parent = nullptr;
        if (!ParentSubassembly(a, &parent))
            continue;
        // The pair is still present with the same values: SetPartner below only rewrites entries
        // of top-level components, and those have no parent and were skipped above.
        m_partners.erase(std::find(m_partners.begin(), m_partners.end(), std::make_pair(a, b)));
        IComponent2* topA = TopLevelComponent(a);
        IComponent2* topB = TopLevelComponent(b);
        // Two sub-assemblies make a pair only while neither is single. If one already is, because
        // some part of it has no partner, both are listed as single.
        if (!IsSingle(topA) && !IsSingle(topB)) {
            IComponent2* parentB = nullptr;
            SetPartner(topA, ParentSubassembly(b, &parentB) ? topB : b);
        } else {
            AddSingleFirst(topA);
            AddSingleFirst(topB);
        }
    }
    // A sub-assembly that became single through one of its parts is no pair member as well.
    m_partners.erase(
        std::remove_if(m_partners.begin(), m_partners.end(),
                       [this](const auto& p) { return IsSingle(p.first) || IsSingle(p.second); }),
        m_partners.end());
}

// Everything starts as single unless a partner is found. The crossing components come first, then
// the negative ones, and a negative one is struck out when a positive component has it as partner.
bool dnsckMirrorAuditAsm::Classify() {
    m_singles = m_crossingComponents;
    m_singles.insert(m_singles.end(), m_negativeComponents.begin(), m_negativeComponents.end());
    for (IComponent2* a : m_positiveComponents) {
        if (IComponent2* b = PartnerOf(a))
            RemoveFirst(m_singles, b);
        else
            m_singles.push_back(a);
    }
    // Must run after the singles and partners are settled and before the records are made, as it
    // rewrites both lists.
    if (TreatSubassembliesAsComponents())
        RollUpSubassemblies();
    dnsckComponentResults results;
    auto record = [](IComponent2* component, int kind) {
        auto node = std::make_unique<COMPONENTNODE>();
        node->Prepare(component);
        node->kind = kind;
        return node;
    };
    // Both lists grow together, so pairsA[i] and pairsB[i] belong to the same pair.
    for (const auto& [a, b] : m_partners) {
        results.pairsA.push_back(record(a, dnsckSymmetric));
        results.pairsB.push_back(record(b, dnsckSymmetric));
    }
    for (IComponent2* single : m_singles)
        results.unmatched.push_back(record(single, dnsckUnsymmetric));
    // The members are replaced in one step at the end, so records of an earlier run stay until the
    // new set is complete.
    m_componentResults = std::move(results);
    return true;
}
