/*
 * Holds the one automation object and passes its members on to the annotation engine. The
 * constructor makes the engine for the document active at that moment, and the object owns it
 * while g_pFraEngine only points to it. Without an engine, the actions answer that there is no
 * document, the getters give an empty text or 0, and the setters do nothing. Later requests get
 * the same object, with the engine's current search dropped.
 */
#include "tools/notereplace/dnFrakvInterface.h"

#include "tools/notereplace/CAnnotationEngine.h"
#include "tools/notereplace/dnfraApp.h"
#include "tools/notereplace/dnfraDefs.h"
#include "tools/notereplace/dnfraKvDoc.h"

const IID IID_IFindReplaceAnnotations = {
    0xE6B4A0B4, 0x31C9, 0x471B, {0xBD, 0xAF, 0xCD, 0x68, 0xCC, 0x80, 0x12, 0x8C}};

dnFrakvInterface* g_pFraInterface = nullptr;
CAnnotationEngine* g_pFraEngine = nullptr;

BEGIN_INTERFACE_MAP(dnFrakvInterface, CCmdTarget)
INTERFACE_PART(dnFrakvInterface, IID_IFindReplaceAnnotations, Dispatch)
END_INTERFACE_MAP()

namespace {

/// What a member answers when the object has no engine (made without an active document, or
/// after a start that failed): there is no document to search.
constexpr LONG kNoEngine = dnfra::kNoDocument;

// Makes a new system string, which whoever receives the property value has to free.
BSTR NewText(const CString& text) {
    return SysAllocString(text.GetString());
}

} // namespace

// The engine is chosen only here. An object made without an active document therefore has no
// engine for as long as it lives.
dnFrakvInterface::dnFrakvInterface() : dnToolAutomation(g_pFraInterface) {
    if (!g_pFraApp || !g_pFraApp->IsInitialised())
        return;
    dnfraKvDoc* document = g_pFraApp->GetActiveToolDoc();
    IModelDoc2* host = document ? document->GetHostDocument() : nullptr;
    if (host) {
        m_engine = std::make_unique<CAnnotationEngine>(host, nullptr);
        g_pFraEngine = m_engine.get();
    }
}

dnFrakvInterface::~dnFrakvInterface() {
    if (m_engine) {
        // The page is closed while the engine still exists, and the global pointer is cleared
        // before the engine is freed, so no member can reach a deleted engine.
        m_engine->ClosePageAndDelete();
        g_pFraEngine = nullptr;
        m_engine.reset();
    }
}

// Only the page closes; the engine stays until the object itself is destroyed.
void dnFrakvInterface::OnLastClientGone() {
    if (g_pFraEngine)
        g_pFraEngine->ClosePage();
}

dnFrakvInterface* dnfraGetAutomationObject(bool& created) {
    created = g_pFraInterface == nullptr;
    if (created) {
        g_pFraInterface = new dnFrakvInterface;
    } else if (g_pFraEngine) {
        g_pFraEngine->DropCurrent();
    }
    return g_pFraInterface;
}

int dnfraHasAutomationClient() {
    // The library's own reference accounts for a count of 1, so a count of 2 is the first that
    // shows a client.
    return g_pFraInterface && g_pFraInterface->m_dwRef > 1 ? 1 : 0;
}

LONG dnFrakvInterface::InitPMPage() {
    return g_pFraEngine ? g_pFraEngine->OpenPage() : kNoEngine;
}
LONG dnFrakvInterface::Close() {
    return g_pFraEngine ? g_pFraEngine->ClosePage() : kNoEngine;
}
BSTR dnFrakvInterface::GetFindText() {
    return NewText(g_pFraEngine ? g_pFraEngine->GetFindText() : CString());
}
void dnFrakvInterface::SetFindText(LPCTSTR text) {
    // A null text from the caller is taken as an empty one.
    if (g_pFraEngine)
        g_pFraEngine->SetFindText(CString(text ? text : L""), false);
}
BSTR dnFrakvInterface::GetReplaceText() {
    return NewText(g_pFraEngine ? g_pFraEngine->GetReplaceText() : CString());
}
void dnFrakvInterface::SetReplaceText(LPCTSTR text) {
    if (g_pFraEngine)
        g_pFraEngine->SetReplaceText(CString(text ? text : L""));
}
LONG dnFrakvInterface::GetAnnotationFilter() {
    return g_pFraEngine ? g_pFraEngine->GetFilter() : 0;
}
void dnFrakvInterface::SetAnnotationFilter(LONG filter) {
    if (g_pFraEngine)
        g_pFraEngine->SetFilter(filter);
}
LONG dnFrakvInterface::GetOptions() {
    return g_pFraEngine ? g_pFraEngine->GetOptions() : 0;
}
void dnFrakvInterface::SetOptions(LONG options) {
    if (g_pFraEngine)
        g_pFraEngine->SetOptions(options);
}
LONG dnFrakvInterface::FindNext() {
    return g_pFraEngine ? g_pFraEngine->FindNext() : kNoEngine;
}
LONG dnFrakvInterface::FindPrevious() {
    return g_pFraEngine ? g_pFraEngine->FindPrevious() : kNoEngine;
}
LONG dnFrakvInterface::Replace() {
    return g_pFraEngine ? g_pFraEngine->Replace() : kNoEngine;
}
LONG dnFrakvInterface::ReplaceAll() {
    return g_pFraEngine ? g_pFraEngine->ReplaceAll() : kNoEngine;
}

#define DN_AUTOMATION_SELF dnFrakvInterface
#define DN_AUTOMATION_PART Dispatch
// Expands the member list of the header for this class and its interface part. A new member needs
// a row there and a method with the name used in that row. The rows must keep their order, because
// early-bound callers reach members by slot.
DN_AUTOMATION_DEFINE(DNFRA_AUTOMATION)
#undef DN_AUTOMATION_SELF
#undef DN_AUTOMATION_PART
