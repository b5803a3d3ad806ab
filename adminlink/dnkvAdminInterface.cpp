#include "adminlink/dnkvAdminInterface.h"

#include "frameworkbase/DNFpArray.h"
#include "host/api/IEnumDocuments.h"
#include "host/api/IKelvane.h"
#include "host/api/IModelDoc.h"
#include "platform/base/Utf.h"
#include "platform/com/Bstr.h"

namespace {

constexpr const char* kBlockRecordingBanner = "'--------------------Block Recording--------------------";
constexpr const char* kUnBlockRecordingBanner = "'--------------------UnBlock Recording------------------";
constexpr const char* kSkipStart = "#IF 0 THEN";
constexpr const char* kSkipEnd = "#END IF";

/// Tools that hold the block as a flag only and never change a document's state.
bool HoldsFlagOnly(long id) {
    return id == dnGeometryAnalysis || id == dnThicknessAnalysis;
}

/// The comparisons that block as part of a running Compare Documents.
bool IsComparisonPart(long id) {
    return id == dnCompareFeatures || id == dnCompareGeometry || id == dnCompareBOMs;
}

/// The host's active document, or null; the caller releases it.
IModelDoc2* ActiveDocument(IKelvane* app) {
    IModelDoc2* doc = nullptr;
    if (!app || FAILED(app->GetActiveDocument(&doc)))
        return nullptr;
    return doc;
}

} // namespace

dnkvAdminInterface* dnkvAdminInterface::m_pSelf = nullptr;

dnkvAdminInterface::dnkvAdminInterface() = default;

dnkvAdminInterface::~dnkvAdminInterface() = default;

void dnkvAdminInterface::AssertValid() const {}

void dnkvAdminInterface::Dump(void*) const {}

dnkvAdminInterface* dnkvAdminInterface::Create() {
    if (!m_pSelf)
        m_pSelf = new dnkvAdminInterface;
    return m_pSelf;
}

int dnkvAdminInterface::IsValid() {
    return m_pSelf ? 1 : 0;
}

int dnkvAdminInterface::HasAutomationObjects() {
    return m_pSelf && m_pSelf->m_dwRef > 1 ? 1 : 0;
}

void dnkvAdminInterface::OnFinalRelease() {
    if (m_pSelf == this)
        m_pSelf = nullptr;
    CCmdTarget::OnFinalRelease();
}

bool dnkvAdminInterface::GetToolRunning(long id) {
    if (id == dnAnyTool) {
        for (unsigned char running : m_bToolRunning)
            if (running)
                return true;
        return false;
    }
    return id >= 0 && id < kRunningFlags && m_bToolRunning[id];
}

void dnkvAdminInterface::SetToolRunning(long id) {
    if (id >= 0 && id < kRunningFlags)
        m_bToolRunning[id] = 1;
}

void dnkvAdminInterface::ReSetToolRunning(long id) {
    if (id >= 0 && id < kRunningFlags)
        m_bToolRunning[id] = 0;
}

bool dnkvAdminInterface::GetBlockStatus() {
    return GetToolRunning(dnAnyTool);
}

void dnkvAdminInterface::ModifyBlock(long id, IKelvane* app) {
    if (!m_bBlocked) {
        m_bBlocked = 1;
        m_nBlockToolId = id;
        if (HoldsFlagOnly(id))
            return;
        if (IModelDoc2* doc = ActiveDocument(app)) {
            doc->SetBlockingState(kActiveDocumentBlock);
            doc->Release();
        }
        return;
    }
    // Only Power Select may take over a block someone else holds.
    if (id != dnPowerSelect || m_nBlockToolId == dnPowerSelect)
        return;
    long holder = m_nBlockToolId;
    m_nPrevBlockToolId = holder;
    if (HoldsFlagOnly(holder) || holder == dnSimplify) {
        m_nBlockToolId = dnPowerSelect;
        return;
    }
    PartialModifyUnBlock(holder, app);
    m_nBlockToolId = dnPowerSelect;
    ModifyBlock(dnPowerSelect, app);
}

void dnkvAdminInterface::ModifyUnBlock(long id, IKelvane* app) {
    if (m_bBlocked && id == m_nBlockToolId) {
        m_bBlocked = 0;
        m_nBlockToolId = -1;
        if (!HoldsFlagOnly(id) && !HoldsFlagOnly(m_nPrevBlockToolId)) {
            if (IModelDoc2* doc = ActiveDocument(app)) {
                doc->ResetBlockingState();
                doc->Release();
            }
        }
        if (m_nPrevBlockToolId == -1)
            return;
        // Power Select ends its takeover: the previous holder gets its block back.
        long previous = m_nPrevBlockToolId;
        m_nBlockToolId = previous;
        m_nPrevBlockToolId = -1;
        if (previous == dnSimplify)
            ModifyBlock(dnSimplify, app);
        else if (HoldsFlagOnly(previous))
            m_bBlocked = 1;
        else
            PartialModifyBlock(previous, app);
        return;
    }
    if (m_nBlockToolId == dnPowerSelect && id == m_nPrevBlockToolId) {
        // The tool whose block Power Select took ends first: nothing is put back later.
        if (HoldsFlagOnly(id)) {
            m_bBlocked = 0;
            ModifyBlock(dnPowerSelect, app);
        }
        m_nPrevBlockToolId = -1;
    }
}

void dnkvAdminInterface::PartialModifyBlock(long id, IKelvane* app) {
    bool comparisonPart = false;
    if (GetToolRunning(dnCompareDocuments) && IsComparisonPart(id)) {
        id = dnCompareDocuments;
        comparisonPart = true;
    }
    if (m_bBlocked && !comparisonPart)
        return;
    m_bBlocked = 1;
    m_nBlockToolId = id;
    DNFpArray<IModelDoc2*> docs;
    GetAllOpenDocs(app, docs);
    for (int i = 0; i < docs.GetSize(); ++i) {
        IModelDoc2*& doc = *docs.ElementAt(i);
        doc->SetBlockingState(kAllDocumentsBlock);
        doc->Release();
        doc = nullptr;
    }
    docs.RemoveAll();
}

void dnkvAdminInterface::PartialModifyUnBlock(long id, IKelvane* app) {
    if (GetToolRunning(dnCompareDocuments) && IsComparisonPart(id))
        id = dnCompareDocuments;
    if (m_bBlocked && id == m_nBlockToolId) {
        m_bBlocked = 0;
        m_nBlockToolId = -1;
        DNFpArray<IModelDoc2*> docs;
        GetAllOpenDocs(app, docs);
        for (int i = 0; i < docs.GetSize(); ++i) {
            IModelDoc2*& doc = *docs.ElementAt(i);
            doc->ResetBlockingState();
            doc->Release();
            doc = nullptr;
        }
        docs.RemoveAll();
        return;
    }
    if (m_nBlockToolId == dnPowerSelect && id == m_nPrevBlockToolId)
        m_nPrevBlockToolId = -1;
}

void dnkvAdminInterface::GetAllOpenDocs(IKelvane* app, DNFpArray<IModelDoc2*>& docs) {
    docs.RemoveAll();
    IEnumDocuments* documents = nullptr;
    if (!app || FAILED(app->EnumDocuments(&documents)) || !documents)
        return;
    IModelDoc2* doc = nullptr;
    ULONG fetched = 0;
    while (documents->Next(1, &doc, &fetched) == S_OK && doc) {
        VARIANT_BOOL admitted = -1;
        doc->get_Visible(&admitted);
        if (admitted == 1)
            docs.Add(doc);
        else
            doc->Release();
        doc = nullptr;
    }
    documents->Release();
}

void dnkvAdminInterface::SkipPlayBack(long id, IKelvane* app) {
    if (m_bPlayBackSkipped)
        return;
    m_bPlayBackSkipped = 1;
    m_nSkipToolId = id;
    RecordLine(app, kBlockRecordingBanner);
    RecordLine(app, kSkipStart);
}

void dnkvAdminInterface::UnSkipPlayBack(long id, IKelvane* app) {
    if (!m_bPlayBackSkipped || id != m_nSkipToolId)
        return;
    m_bPlayBackSkipped = 0;
    m_nSkipToolId = -1;
    RecordLine(app, kSkipEnd);
    RecordLine(app, kUnBlockRecordingBanner);
}

void dnkvAdminInterface::RecordLine(IKelvane* app, const char* line) {
    if (!app)
        return;
    BSTR text = SysAllocString(kv::FromUtf8(line).c_str());
    VARIANT_BOOL done = 0;
    app->RecordLine(text, &done);
    SysFreeString(text);
}

dnkvAdminInterface* GetAdmin() {
    return dnkvAdminInterface::Create();
}
