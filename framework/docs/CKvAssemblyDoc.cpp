/*
 * Answers questions about an assembly by walking two structures of the host: the component tree
 * below the active configuration's root, and the feature list of a document. Free helpers fetch
 * children, types and documents and turn host failures into empty results, so the walks simply
 * find nothing there. ComputeStatistics and the direct-child, mate and feature getters zero their
 * member counters and count afresh on each call, because the walks only add. The yes-or-no queries
 * stop at the first hit. GetRootComponent feeds the component walks and replaces the pointer held
 * in m_root each time.
 */
#include "framework/docs/CKvAssemblyDoc.h"

#include "framework/app/CKvApp.h"
#include "framework/app/kvxEvents.h"
#include "host/api/IAssemblyDoc.h"
#include "host/api/IBody.h"
#include "host/api/IComponent.h"
#include "host/api/IConfiguration.h"
#include "host/api/IEnumBodies.h"
#include "host/api/IFeature.h"
#include "host/api/IKelvane.h"
#include "platform/com/ArrayVariant.h"
#include "platform/com/ComPtr.h"
#include "platform/ui/UiDriver.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

/// The component's file extension, lower case ("" without a component or path).
CString ExtensionOf(IComponent2* component) {
    if (!component)
        return CString();
    _bstr_t path;
    if (FAILED(component->GetPathName(path.GetAddress())) || !path)
        return CString();
    CString text(path.GetBSTR());
    int dot = text.ReverseFind(L'.');
    int slash = text.ReverseFind(L'/');
    // A dot before the last slash belongs to a folder: in "/a.b/part" the dot is at 2 and the
    // slash at 4, so there is no extension.
    if (dot < 0 || dot < slash)
        return CString();
    CString extension = text.Mid(dot);
    extension.MakeLower();
    return extension;
}

// Reads one text property through a member pointer, so name, path and configuration share the same
// handling. A failed call or a null string gives "". The component itself must not be null.
CString TextOf(IComponent2* component, HRESULT (IComponent::*query)(BSTR*)) {
    _bstr_t text;
    CString value;
    if (SUCCEEDED((component->*query)(text.GetAddress())) && !!text)
        value = text.GetBSTR();
    return value;
}

using Components = std::vector<kv::ComPtr<IComponent2>>;

/// The children of a component (none when the host answers none).
Components ChildrenOf(IComponent2* component) {
    LONG count = -1;
    // The count is asked first, so a childless component is not asked for its list.
    if (!component || FAILED(component->IGetChildrenCount(&count)) || count <= 0)
        return Components();
    _variant_t list;
    if (FAILED(component->GetChildren(&list)))
        return Components();
    return kv::com::ObjectsOf<IComponent2>(list);
}

CString TypeOf(IFeature* feature) {
    _bstr_t type;
    CString value;
    if (SUCCEEDED(feature->GetTypeName(type.GetAddress())) && !!type)
        value = type.GetBSTR();
    return value;
}

/// Calls `visit(feature, type)` for each top-level feature of `doc` until it answers false.
template <typename Visit> void WalkDocumentFeatures(IModelDoc2* doc, Visit visit) {
    kv::ComPtr<IFeature> feature;
    if (!doc || FAILED(doc->FirstFeature(&feature)))
        return;
    while (feature) {
        const bool goOn = visit(feature.Get(), TypeOf(feature.Get()));
        kv::ComPtr<IFeature> next;
        // When the visitor stops the walk, next stays null and the loop ends. After a failed call
        // the pointer is detached, so that whatever was left in it is not released.
        if (goOn && FAILED(feature->GetNextFeature(&next)))
            next.Detach();
        feature = std::move(next);
    }
}

/// The sub-features of a mate group that are mates of a kind the tools know.
int CountMates(IFeature* group) {
    // The comparison is exact, including letter case; a mate type missing from this list is not
    // counted.
    static const wchar_t* const kMateTypes[] = {
        L"MateCoincident",     L"MateConcentric", L"MateDistanceDim",   L"MateParallel",  L"MateTangent",
        L"MatePlanarAngleDim", L"MateInPlace",    L"MatePerpendicular", L"MateSymmetric", L"MateCamTangent"};
    int count = 0;
    kv::ComPtr<IFeature> sub;
    if (FAILED(group->GetFirstSubFeature(&sub)))
        return 0;
    while (sub) {
        const CString type = TypeOf(sub.Get());
        for (const wchar_t* mate : kMateTypes)
            if (type == mate)
                ++count;
        kv::ComPtr<IFeature> next;
        if (FAILED(sub->GetNextSubFeature(&next)))
            next.Detach();
        sub = std::move(next);
    }
    return count;
}

/// The component's own document, or null (suppressed components give none).
kv::ComPtr<IModelDoc2> DocumentOf(IComponent2* component) {
    kv::ComPtr<IModelDoc2> doc;
    if (!component || FAILED(component->GetModelDoc(doc.GetAddressOf())))
        return kv::ComPtr<IModelDoc2>();
    return doc;
}

// Looks for the first body feature that is not suppressed. A feature whose suppression cannot be
// read does not count.
bool DocumentHasBodyFeature(IModelDoc2* doc) {
    bool found = false;
    WalkDocumentFeatures(doc, [&found](IFeature* feature, const CString& type) {
        VARIANT_BOOL suppressed = -1;
        found = CKvModelDoc::IsBodyFeatureType(type) && SUCCEEDED(feature->IsSuppressed(&suppressed)) &&
                suppressed == 0;
        // Stopping at the first hit also protects the result, since each visit overwrites found.
        return !found;
    });
    return found;
}

/// True when the document answers an open edit object.
bool HoldsEditObject(IModelDoc* doc) {
    kv::ComPtr<IModelDoc2> full;
    if (!doc || FAILED(doc->QueryInterface(IID_IModelDoc2, reinterpret_cast<void**>(full.GetAddressOf()))))
        return false;
    kv::ComPtr<IDispatch> object;
    return SUCCEEDED(full->GetActiveEditObject(object.GetAddressOf())) && object;
}

bool HasSolidBody(IComponent2* component) {
    kv::ComPtr<IEnumBodies> bodies;
    if (FAILED(component->EnumBodies(0, bodies.GetAddressOf())) || !bodies)
        return false;
    kv::ComPtr<IBody2> body;
    // One body is enough for the answer, so the enumeration is not run to its end.
    return bodies->Next(1, &body, nullptr) == S_OK && body;
}

} // namespace

// Letter case is ignored in all three fields, unlike the search in AddComponentInfo.
bool dnComponentInfo::operator==(const dnComponentInfo& other) const {
    return name.CompareNoCase(other.name) == 0 && path.CompareNoCase(other.path) == 0 &&
           configuration.CompareNoCase(other.configuration) == 0;
}

dnComponentInfo& dnComponentInfo::operator=(const dnComponentInfo& other) {
    // Covers self-assignment too. Since equality ignores letter case, a target that differs in
    // case alone keeps its own spelling.
    if (*this == other)
        return *this;
    name = other.name;
    path = other.path;
    configuration = other.configuration;
    return *this;
}

// With collectBodies false, bodies are merely counted and no pointers to them are kept.
CKvAssemblyDoc::CKvAssemblyDoc(IModelDoc* doc, bool collectBodies)
    : CKvModelDoc(doc), m_collectBodies(collectBodies) {}

// The event sink was given a pointer to this object, so it goes before the data does.
CKvAssemblyDoc::~CKvAssemblyDoc() {
    m_sink.reset();
    m_components.RemoveAll();
    ReleaseBodies();
    m_root = nullptr;
}

void CKvAssemblyDoc::AttachToApp(CKvApp* app) {
    // Attaching again keeps the existing sink, so the document's events are not connected twice.
    if (!m_sink) {
        m_sink = std::make_unique<kvxAssemblyEvents>(this);
        m_sink->Connect(GetModelDoc());
    }
    CKvModelDoc::AttachToApp(app);
}

// Not free of side effects despite the const: asking for the root replaces m_root. A missing root
// or a failed count is reported as empty.
bool CKvAssemblyDoc::IsEmpty() const {
    IComponent2* root = const_cast<CKvAssemblyDoc*>(this)->GetRootComponent();
    LONG count = -1;
    return !root || FAILED(root->IGetChildrenCount(&count)) || count <= 0;
}

// The result is borrowed from m_root. It holds until the next call on this object, which releases
// it first, so callers must not release it and should not keep it across another query that asks
// for the root.
IComponent2* CKvAssemblyDoc::GetRootComponent() {
    m_root = nullptr;
    IModelDoc2* doc = GetModelDoc2();
    kv::ComPtr<IConfiguration> configuration;
    if (!doc || FAILED(doc->GetActiveConfiguration(configuration.GetAddressOf())) || !configuration)
        return nullptr;
    kv::ComPtr<IDispatch> root;
    if (FAILED(configuration->GetRootComponent(root.GetAddressOf())) || !root)
        return nullptr;
    if (FAILED(root->QueryInterface(IID_IComponent2, reinterpret_cast<void**>(&m_root))))
        m_root.Detach();
    return m_root;
}

bool CKvAssemblyDoc::IsPartFile(IComponent2* component) {
    CString extension = ExtensionOf(component);
    return extension == L".prt" || extension == L".kvlprt";
}

bool CKvAssemblyDoc::IsAssemblyFile(IComponent2* component) {
    CString extension = ExtensionOf(component);
    return extension == L".asm" || extension == L".kvlasm";
}

// Accepts any host object, such as a selected one. Anything that does not answer both component
// interfaces is no sub-assembly.
bool CKvAssemblyDoc::IsSubAssemblyObject(IDispatch* object) {
    kv::ComPtr<IComponent> component;
    if (!object ||
        FAILED(object->QueryInterface(IID_IComponent, reinterpret_cast<void**>(component.GetAddressOf()))))
        return false;
    kv::ComPtr<IComponent2> second;
    if (FAILED(component->QueryInterface(IID_IComponent2, reinterpret_cast<void**>(second.GetAddressOf()))))
        return false;
    return IsAssemblyFile(second.Get());
}

bool CKvAssemblyDoc::IsComponentFlagged(IComponent2* component) {
    VARIANT_BOOL flagged = 0;
    return component && SUCCEEDED(component->IsFlagged(0, &flagged)) && flagged == -1;
}

// -1 stands for an unknown state, when there is no component or the host leaves the value
// untouched. The switch in WalkComponents then counts no state.
long CKvAssemblyDoc::StateOf(IComponent2* component) {
    LONG state = -1;
    if (component)
        component->GetSuppression(&state);
    return state;
}

// Records a path and configuration pair once and tells whether it was new. The instance name plays
// no part: two instances of a part in one configuration give one entry, while two configurations
// give two. The list must be emptied before a new count, or known files would no longer be
// reported as new.
bool CKvAssemblyDoc::AddComponentInfo(IComponent2* component) {
    dnComponentInfo info;
    info.name = TextOf(component, &IComponent::get_Name);
    info.path = TextOf(component, &IComponent::GetPathName);
    info.configuration = TextOf(component, &IComponent::get_ReferencedConfiguration);
    for (POSITION position = m_components.GetHeadPosition(); position;) {
        const dnComponentInfo& known = m_components.GetNext(position);
        if (known.path == info.path && known.configuration == info.configuration)
            return false;
    }
    m_components.AddTail(info);
    return true;
}

// Returns the number of bodies of the given kind, and 0 on any failure. When collecting, it also
// fills the body arrays and raises m_solidBodyCount, which stays unchanged otherwise.
int CKvAssemblyDoc::CountComponentBodies(IComponent2* component, int kind) {
    kv::ComPtr<IComponent2> asked;
    kv::ComPtr<IEnumBodies> bodies;
    if (!component ||
        FAILED(component->QueryInterface(IID_IComponent2, reinterpret_cast<void**>(asked.GetAddressOf()))) ||
        FAILED(asked->EnumBodies(kind, bodies.GetAddressOf())) || !bodies)
        return 0;
    int count = 0;
    kv::ComPtr<IBody2> body;
    while (bodies->Next(1, &body, nullptr) == S_OK && body) {
        ++count;
        if (!m_collectBodies) {
            // Empties the pointer before the next body is fetched into it; the move at the end of
            // the loop does the same for collected bodies.
            body = nullptr;
            continue;
        }
        m_allBodies.Add(body.Get());
        LONG type = -1;
        if (SUCCEEDED(body->GetType(&type)) && type == kv::host::kBodySolid) {
            ++m_solidBodyCount;
            m_solidBodies.Add(body.Get());
            // A solid body stands in both arrays, so it gets a second reference here besides the
            // one moved in below.
            m_bodyReferences.push_back(body);
        }
        m_bodyReferences.push_back(std::move(body));
    }
    return count;
}

// The arrays are emptied before the references go, so they do not point at bodies that may already
// be gone.
void CKvAssemblyDoc::ReleaseBodies() {
    m_allBodies.RemoveAll();
    m_solidBodies.RemoveAll();
    m_bodyReferences.clear();
}

// The host activates documents by title. Without an application, a document or a title nothing
// happens, and a failed activation is ignored.
void CKvAssemblyDoc::ActivateInHost() {
    CKvApp* app = GetApp();
    IModelDoc2* doc = GetModelDoc2();
    if (!app || !app->GetHostApp() || !doc)
        return;
    _bstr_t title;
    if (SUCCEEDED(doc->GetTitle(title.GetAddress())) && !!title) {
        LONG errors = 0;
        app->GetHostApp()->ActivateDocument(title, 0, &errors, nullptr);
    }
}

void CKvAssemblyDoc::ComputeStatistics() {
    m_partCount = m_subAssemblyCount = m_componentCount = m_depth = 0;
    m_suppressedCount = m_state1Count = m_state2Count = m_state3Count = m_state4Count = 0;
    m_flaggedCount = m_uniquePartCount = m_uniqueSubAssemblyCount = 0;
    m_bodyCount = m_solidBodyCount = 0;
    // Bodies and known files of an earlier run must go too, or they would mix with the new ones
    // and lower the unique counts.
    ReleaseBodies();
    m_components.RemoveAll();
    int depth = 0;
    WalkComponents(GetRootComponent(), depth);
    // An assembly without children still reports depth 1, the same as one that holds nothing but
    // parts. A part inside a sub-assembly makes it 2.
    m_depth = depth > 0 ? depth : 1;
}

// Adds everything below the component to the counters and raises depth by the number of levels
// found. The caller passes depth as 0. A component without children leaves it there, which ends
// the recursion.
void CKvAssemblyDoc::WalkComponents(IComponent2* component, int& depth) {
    ActivateInHost();
    m_statisticsDone = true;
    const Components children = ChildrenOf(component);
    if (children.empty())
        return;
    ++depth;
    // Every child measures its own branch in its own slot; one shared counter would add up the
    // branches side by side.
    std::vector<int> depths(children.size(), 0);
    for (std::size_t i = 0; i < children.size(); ++i) {
        IComponent2* child = children[i].Get();
        // Bodies are counted before the file type is known, so children with another extension
        // contribute theirs as well.
        m_bodyCount += CountComponentBodies(child, -1);
        bool part = IsPartFile(child);
        bool assembly = !part && IsAssemblyFile(child);
        if (part) {
            ++m_partCount;
            ++m_componentCount;
            if (AddComponentInfo(child))
                ++m_uniquePartCount;
        } else if (assembly) {
            ++m_subAssemblyCount;
            ++m_componentCount;
            if (AddComponentInfo(child))
                ++m_uniqueSubAssemblyCount;
        }
        // Suppression states and flags are counted for recognised part and assembly files alone.
        if (part || assembly) {
            switch (StateOf(child)) {
            case 0:
                ++m_suppressedCount;
                break;
            case 1:
                ++m_state1Count;
                break;
            case 3:
                ++m_state3Count;
                break;
            case 4:
                ++m_state4Count;
                break;
            case 2:
                ++m_state2Count;
                break;
            default:
                break;
            }
            if (IsComponentFlagged(child))
                ++m_flaggedCount;
        }
        WalkComponents(child, depths[i]);
    }
    std::sort(depths.begin(), depths.end(), std::greater<int>());
    // The deepest branch is in front after the descending sort: child depths 0, 2 and 1 give 1 + 2
    // = 3. The list cannot be empty here because of the early return above.
    depth += depths.front();
}

// Each pointer is detached with its reference, so the caller owns the result and must release
// every entry.
std::vector<IComponent2*> CKvAssemblyDoc::GetTopLevelComponents() {
    std::vector<IComponent2*> handed;
    for (kv::ComPtr<IComponent2>& child : ChildrenOf(GetRootComponent()))
        handed.push_back(child.Detach());
    return handed;
}

// Looks one level down and adds to the three counters, so the callers zero them first. The state
// counts include children of any file type, while the file count needs a part or assembly
// extension.
void CKvAssemblyDoc::CountDirectChildren() {
    ActivateInHost();
    for (const kv::ComPtr<IComponent2>& child : ChildrenOf(GetRootComponent())) {
        if (IsPartFile(child) || IsAssemblyFile(child))
            ++m_directFileCount;
        long state = StateOf(child);
        if (state == 0)
            ++m_directSuppressedCount;
        else if (state == 1)
            ++m_directState1Count;
    }
}

// Each of the three getters makes a full new pass, which also activates the document in the host.
// Afterwards the other two counters are fresh as well.
int CKvAssemblyDoc::GetDirectFileCount() {
    m_directFileCount = m_directState1Count = m_directSuppressedCount = 0;
    CountDirectChildren();
    return m_directFileCount;
}

int CKvAssemblyDoc::GetDirectState1Count() {
    m_directFileCount = m_directState1Count = m_directSuppressedCount = 0;
    CountDirectChildren();
    return m_directState1Count;
}

int CKvAssemblyDoc::GetDirectSuppressedCount() {
    m_directFileCount = m_directState1Count = m_directSuppressedCount = 0;
    CountDirectChildren();
    return m_directSuppressedCount;
}

// Adds to both counters in a single walk, so both must be zeroed before. The first three reference
// planes and the first origin are passed over; a fourth plane fails its test and goes on to the
// folder check like any other feature. A mate group adds its mates and is not a feature itself.
void CKvAssemblyDoc::CountMatesAndFeatures() {
    int planesPassed = 0, originsPassed = 0;
    WalkDocumentFeatures(GetModelDoc2(), [&](IFeature* feature, const CString& type) {
        if (type == L"MateGroup")
            m_mateCount += CountMates(feature);
        else if (type.CompareNoCase(L"Reference") == 0)
            return true; // references never count
        else if (type.CompareNoCase(L"RefPlane") == 0 && planesPassed < 3)
            ++planesPassed;
        else if (type.CompareNoCase(L"OriginProfileFeature") == 0 && originsPassed == 0)
            ++originsPassed;
        else if (!IsFolderType(type))
            ++m_featureCount;
        return true;
    });
}

int CKvAssemblyDoc::GetFeatureCount() {
    m_mateCount = m_featureCount = 0;
    CountMatesAndFeatures();
    return m_featureCount;
}

int CKvAssemblyDoc::GetMateCount() {
    m_mateCount = m_featureCount = 0;
    CountMatesAndFeatures();
    return m_mateCount;
}

// Counts per instance, so a part placed twice adds its features twice. A starting component's own
// features are counted here just when it has no children; otherwise the walk begins with its
// children.
void CKvAssemblyDoc::CountFeaturesBelow(IComponent2* component) {
    auto countDocument = [this](IComponent2* owner) {
        WalkDocumentFeatures(DocumentOf(owner).Get(), [this](IFeature* feature, const CString&) {
            ++m_componentFeatureCount;
            VARIANT_BOOL suppressed = 0;
            if (SUCCEEDED(feature->IsSuppressed(&suppressed)) && suppressed != 0)
                ++m_suppressedFeatureCount;
            return true;
        });
    };
    const Components children = ChildrenOf(component);
    if (children.empty()) {
        countDocument(component);
        return;
    }
    for (const kv::ComPtr<IComponent2>& child : children) {
        // A sub-assembly has features of its own, which the recursion below would skip once it
        // finds children.
        if (IsAssemblyFile(child))
            countDocument(child);
        CountFeaturesBelow(child);
    }
}

int CKvAssemblyDoc::CountComponentFeatures() {
    m_componentFeatureCount = m_suppressedFeatureCount = 0;
    if (IComponent2* root = GetRootComponent())
        CountFeaturesBelow(root);
    // The result is the suppressed count; the total remains in m_componentFeatureCount.
    return m_suppressedFeatureCount;
}

// Null means the whole assembly. The recursion passes real children, so m_root is not replaced
// while the walk is using it.
bool CKvAssemblyDoc::HasBodyFeatures(IComponent2* component) {
    if (!component)
        component = GetRootComponent();
    if (!component)
        return false;
    const Components children = ChildrenOf(component);
    if (children.empty())
        return DocumentHasBodyFeature(DocumentOf(component).Get());
    bool found = false;
    for (const kv::ComPtr<IComponent2>& child : children) {
        // A sub-assembly's own document is asked before its children; the search goes deeper just
        // when that gives nothing.
        if (IsAssemblyFile(child))
            found = DocumentHasBodyFeature(DocumentOf(child).Get());
        if (!found)
            found = HasBodyFeatures(child);
        if (found)
            break;
    }
    return found;
}

// Parts at this level are asked directly for a solid body. A sub-assembly is opened as a temporary
// object over its own document and asks the same question there, so its document's active
// configuration decides which children are seen. One without a document counts as having none.
bool CKvAssemblyDoc::HasComponentBodies() {
    const Components children = ChildrenOf(GetRootComponent());
    bool found = false;
    for (const kv::ComPtr<IComponent2>& child : children) {
        if (IsPartFile(child)) {
            found = HasSolidBody(child);
        } else if (IsAssemblyFile(child)) {
            kv::ComPtr<IModelDoc2> doc = DocumentOf(child);
            if (doc) {
                CKvAssemblyDoc sub(doc.Get(), false);
                found = sub.HasComponentBodies();
            }
        }
        if (found)
            break;
    }
    return found;
}

// Suppressed children and those without a document are skipped with everything below them. A child
// that has children is not asked itself; the question goes down to the documents at the ends of
// the tree.
bool CKvAssemblyDoc::HasDocumentObjectBelow(IComponent2* component) {
    const Components children = ChildrenOf(component);
    bool found = false;
    for (const kv::ComPtr<IComponent2>& child : children) {
        kv::ComPtr<IModelDoc2> doc = DocumentOf(child);
        if (StateOf(child) == 0 || !doc)
            continue;
        LONG count = -1;
        if (SUCCEEDED(child->IGetChildrenCount(&count)) && count > 0)
            found = HasDocumentObjectBelow(child);
        else
            found = HoldsEditObject(doc.Get());
        if (found)
            break;
    }
    return found;
}

// The assembly's own document comes first, so the tree is walked just when deep is set and that
// document holds no edit object.
bool CKvAssemblyDoc::HasDocumentObject(bool deep) {
    if (HoldsEditObject(GetModelDoc()))
        return true;
    return deep && HasDocumentObjectBelow(GetRootComponent());
}

// This handler and the ones below do nothing but answer 1; the ones with parameters leave them
// unnamed because they are not used.
int CKvAssemblyDoc::OnAssemblyEvent11() {
    return 1;
}
int CKvAssemblyDoc::OnAssemblyEvent12() {
    return 1;
}
int CKvAssemblyDoc::OnAssemblyEvent13(long, const CString&) {
    return 1;
}
int CKvAssemblyDoc::OnAssemblyEvent14(long, const CString&) {
    return 1;
}
int CKvAssemblyDoc::OnAssemblyEvent15() {
    return 1;
}
int CKvAssemblyDoc::OnAssemblyEvent16() {
    return 1;
}
int CKvAssemblyDoc::OnAssemblyEvent17() {
    return 1;
}
