#include "tools/mirroraudit/dnsckDoc.h"

#include "adminlink/dnkvAdminInterface.h"
#include "framework/docs/CKvModelDoc.h"
#include "host/api/IBody.h"
#include "host/api/IFeature.h"
#include "host/api/IMathUtility.h"
#include "host/api/IModelDoc.h"
#include "host/api/IPartDoc.h"
#include "host/api/IRefGeometry.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"
#include "tools/mirroraudit/dnsckApp.h"

#include <algorithm>
#include <cmath>

int dnsckRebuildNotify = 1;

namespace {

// The tool id under which a running check blocks macro recording.
constexpr long kToolId = 9;

template <class T> void ReleaseAndClear(T*& object) {
    if (object)
        object->Release();
    object = nullptr;
}

bool IsVisible(IBody2* body) {
    VARIANT_BOOL visible = VARIANT_FALSE;
    return body && SUCCEEDED(body->get_Visible(&visible)) && visible != VARIANT_FALSE;
}

} // namespace

dnsckDoc::dnsckDoc() {
    ResetState();
}

dnsckDoc::~dnsckDoc() {
    EndCheck();
    ReleaseAndClear(m_label);
    ReleaseAndClear(m_callout);
    dnsckDoc::ResetCheck();
    ReleaseBodies();
}

void dnsckDoc::ResetState() {
    m_page = nullptr;
    m_planeRef = nullptr;
    m_planeEntity = nullptr;
    m_display = SavedDisplay{};
    m_savedViewMode = -1;
    m_finished = 0;
    m_uniqueCount = m_symmetricCount = m_unsymmetricCount = 0;
    m_bodyStates.clear();
    m_viewNames.RemoveAll();
    dnsckSelectNotify = 1;
    dnsckRebuildNotify = 1;
    m_itemCount = 0;
}

void dnsckDoc::StartCheck() {
    m_owner = dynamic_cast<CKvModelDoc*>(this);
    m_hostDoc = m_owner ? m_owner->GetModelDoc2() : nullptr;
    // The block belongs to the running check, so that recording the user's own work before and
    // after it (and other tools' blocks) is not affected by a document merely being open.
    if (!m_playbackBlocked && g_pSCKApp) {
        if (dnkvAdminInterface* admin = g_pSCKApp->GetAdminInterface()) {
            admin->SkipPlayBack(kToolId, g_pSCKApp->GetHostApp());
            m_playbackBlocked = true;
        }
    }
    CollectBodies();
    m_pageUpdate = 0;
    OnSelectionChanged();
}

void dnsckDoc::EndCheck() {
    DeleteCreatedFeatures();
    if (m_playbackBlocked && g_pSCKApp) {
        if (dnkvAdminInterface* admin = g_pSCKApp->GetAdminInterface())
            admin->UnSkipPlayBack(kToolId, g_pSCKApp->GetHostApp());
    }
    m_playbackBlocked = false;
}

void dnsckDoc::ResetCheck() {
    ReleaseAndClear(m_body);
    ReleaseAndClear(m_planeSurface);
    ReleaseAndClear(m_mathUtility);
    ReleaseAndClear(m_planeTransform);
    m_finished = 0;
    m_selections.Clear();
    m_viewNames.RemoveAll();
}

void dnsckDoc::RemovePlaneSurface() {
    DeleteCreatedFeatures();
}

void dnsckDoc::CopyViewIDList(CStringArray& names) const {
    names.RemoveAll();
    for (INT_PTR i = 0; i < m_viewNames.GetSize(); ++i)
        names.Add(m_viewNames.GetAt(i));
}

void dnsckDoc::SetViewIDList(const CStringArray& names) {
    m_viewNames.RemoveAll();
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        m_viewNames.Add(names.GetAt(i));
}

double dnsckDoc::LargestMagnitude(double a, double b, double c) {
    return std::max({std::fabs(a), std::fabs(b), std::fabs(c)});
}

void dnsckDoc::OnSelectionChanged() {
    if (m_page && dnsckSelectNotify) {
        m_selections.Refresh();
    }
    dnsckSelectNotify = 1;
}

int dnsckDoc::OnSelectionNotify() {
    m_pageUpdate = 1;
    OnSelectionChanged();
    return 1;
}

int dnsckDoc::ForwardRebuildNotify(long, long, IUnknown*) {
    return 1;
}

bool dnsckDoc::HasVisibleBody() {
    return m_body && IsVisible(m_body);
}

int dnsckDoc::RestoreBodyStates(bool checkValid) {
    std::vector<IBody2*> show, hide;
    for (const auto& [body, state] : m_bodyStates) {
        if (checkValid) {
            VARIANT_BOOL visible = VARIANT_FALSE;
            if (FAILED(body->get_Visible(&visible)))
                continue;
        }
        const bool now = IsVisible(body);
        if (state != 0 && !now)
            show.push_back(body);
        else if (state == 0 && now)
            hide.push_back(body);
    }
    SetBodiesState(show, true);
    SetBodiesState(hide, false);
    return 1;
}

void dnsckDoc::SetBodiesState(const std::vector<IBody2*>& bodies, bool visible) {
    for (IBody2* body : bodies) {
        if (!body || IsVisible(body) == visible)
            continue;
        dnsckRebuildNotify = 0;
        VARIANT_BOOL done = VARIANT_FALSE;
        body->HideBody(visible ? VARIANT_FALSE : VARIANT_TRUE, &done);
        dnsckRebuildNotify = 1;
    }
}

int dnsckDoc::IsolateBody(IBody2* body) {
    if (!m_hostDoc || !body)
        return 0;
    BSTR name = nullptr;
    body->get_Name(&name);
    const CString keep(name ? name : L"");
    SysFreeString(name);
    kv::ComPtr<IPartDoc> part;
    if (FAILED(m_hostDoc->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(part.GetAddressOf()))) ||
        !part)
        return 0;
    VARIANT bodies;
    VariantInit(&bodies);
    std::vector<kv::ComPtr<IBody2>> others;
    if (SUCCEEDED(part->GetBodies(-1, VARIANT_FALSE, &bodies)) && V_VT(&bodies) == (VT_ARRAY | VT_DISPATCH)) {
        const ULONG count = kv::com::SafeArrayCount(V_ARRAY(&bodies));
        for (LONG i = 0; i < static_cast<LONG>(count); ++i) {
            IDispatch* element = nullptr;
            if (FAILED(SafeArrayGetElement(V_ARRAY(&bodies), &i, &element)) || !element)
                continue;
            kv::ComPtr<IBody2> other;
            element->QueryInterface(IID_IBody2, reinterpret_cast<void**>(other.GetAddressOf()));
            element->Release();
            BSTR otherName = nullptr;
            if (other && SUCCEEDED(other->get_Name(&otherName)) &&
                keep.CompareNoCase(otherName ? otherName : L"") != 0)
                others.push_back(other);
            SysFreeString(otherName);
        }
    }
    VariantClear(&bodies);
    std::vector<IBody2*> hide;
    for (const auto& other : others)
        hide.push_back(other.Get());
    SetBodiesState(hide, false);
    return 1;
}

void dnsckDoc::ReleaseBodies() {
    for (auto& [body, state] : m_bodyStates)
        body->Release();
    m_bodyStates.clear();
}

void dnsckDoc::RememberCreatedFeature(IFeature* feature) {
    if (!feature)
        return;
    feature->AddRef();
    m_createdFeatures.push_back(feature);
}

void dnsckDoc::DeleteCreatedFeatures() {
    IModelDoc2* model = m_hostDoc;
    while (!m_createdFeatures.empty()) {
        IFeature* feature = m_createdFeatures.back();
        m_createdFeatures.pop_back();
        dnsckDeleteFeature(model, feature);
        feature->Release();
    }
}
