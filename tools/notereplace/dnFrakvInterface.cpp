#include "tools/notereplace/dnFrakvInterface.h"

#include "tools/notereplace/CAnnotationEngine.h"
#include "tools/notereplace/dnfraApp.h"
#include "tools/notereplace/dnfraDefs.h"
#include "tools/notereplace/dnfraKvDoc.h"

const IID IID_IFindReplaceAnnotations = {
    0xE6B4A0B4, 0x31C9, 0x471B, {0xBD, 0xAF, 0xCD, 0x68, 0xCC, 0x80, 0x12, 0x8C}};

dnFrakvInterface* g_pFraInterface = nullptr;
CAnnotationEngine* g_pFraEngine = nullptr;

BEGIN_DISPATCH_MAP(dnFrakvInterface, CCmdTarget)
DISP_FUNCTION_ID(dnFrakvInterface, "InitPMPage", 1, InitPMPage, VT_I4, VTS_NONE)
DISP_FUNCTION_ID(dnFrakvInterface, "Close", 2, Close, VT_I4, VTS_NONE)
DISP_PROPERTY_EX_ID(dnFrakvInterface, "FindText", 3, GetFindText, SetFindText, VT_BSTR)
DISP_PROPERTY_EX_ID(dnFrakvInterface, "ReplaceText", 4, GetReplaceText, SetReplaceText, VT_BSTR)
DISP_PROPERTY_EX_ID(dnFrakvInterface, "AnnotationFilter", 5, GetAnnotationFilter, SetAnnotationFilter, VT_I4)
DISP_PROPERTY_EX_ID(dnFrakvInterface, "options", 6, GetOptions, SetOptions, VT_I4)
DISP_FUNCTION_ID(dnFrakvInterface, "FindNext", 7, FindNext, VT_I4, VTS_NONE)
DISP_FUNCTION_ID(dnFrakvInterface, "FindPrevious", 8, FindPrevious, VT_I4, VTS_NONE)
DISP_FUNCTION_ID(dnFrakvInterface, "Replace", 9, Replace, VT_I4, VTS_NONE)
DISP_FUNCTION_ID(dnFrakvInterface, "ReplaceAll", 10, ReplaceAll, VT_I4, VTS_NONE)
DISP_PROPERTY_EX_ID(dnFrakvInterface, "dnFraNote", 11, GetConstant<dnFraNote>, SetNotSupported, VT_I4)
DISP_PROPERTY_EX_ID(dnFrakvInterface, "dnFraGtol", 12, GetConstant<dnFraGtol>, SetNotSupported, VT_I4)
DISP_PROPERTY_EX_ID(dnFrakvInterface, "dnFraBalloon", 13, GetConstant<dnFraBalloon>, SetNotSupported, VT_I4)
DISP_PROPERTY_EX_ID(dnFrakvInterface, "dnFraSFSymbol", 14, GetConstant<dnFraSFSymbol>, SetNotSupported, VT_I4)
DISP_PROPERTY_EX_ID(dnFrakvInterface, "dnFraWeldSymbol", 15, GetConstant<dnFraWeldSymbol>, SetNotSupported,
                    VT_I4)
DISP_PROPERTY_EX_ID(dnFrakvInterface, "dnFraDatumFeatureSymbol", 16, GetConstant<dnFraDatumFeatureSymbol>,
                    SetNotSupported, VT_I4)
DISP_PROPERTY_EX_ID(dnFrakvInterface, "dnFraDatumTarget", 17, GetConstant<dnFraDatumTarget>, SetNotSupported,
                    VT_I4)
DISP_PROPERTY_EX_ID(dnFrakvInterface, "dnFraDimension", 18, GetConstant<dnFraDimension>, SetNotSupported,
                    VT_I4)
DISP_PROPERTY_EX_ID(dnFrakvInterface, "dnFraAllTypes", 19, GetConstant<dnFraAllTypes>, SetNotSupported, VT_I4)
DISP_PROPERTY_EX_ID(dnFrakvInterface, "dnFraHoleCallOut", 20, GetConstant<dnFraHoleCallOut>, SetNotSupported,
                    VT_I4)
DISP_PROPERTY_EX_ID(dnFrakvInterface, "dnFraIncludeHiddenAnnotation", 21,
                    GetConstant<dnFraIncludeHiddenAnnotation>, SetNotSupported, VT_I4)
DISP_PROPERTY_EX_ID(dnFrakvInterface, "dnFraMatchCase", 22, GetConstant<dnFraMatchCase>, SetNotSupported,
                    VT_I4)
DISP_PROPERTY_EX_ID(dnFrakvInterface, "dnFraWholeWord", 23, GetConstant<dnFraWholeWord>, SetNotSupported,
                    VT_I4)
END_DISPATCH_MAP()

BEGIN_INTERFACE_MAP(dnFrakvInterface, CCmdTarget)
INTERFACE_PART(dnFrakvInterface, IID_IFindReplaceAnnotations, Dispatch)
END_INTERFACE_MAP()

namespace {

/// What a member answers when the object has no engine (made without an active document, or
/// after a start that failed): there is no document to search.
constexpr LONG kNoEngine = dnfra::kNoDocument;

BSTR NewText(const CString& text) {
    return SysAllocString(text.GetString());
}

} // namespace

dnFrakvInterface::dnFrakvInterface() : dnToolAutomation(g_pFraInterface) {
    if (!g_pFraApp || !g_pFraApp->IsInitialised())
        return;
    dnfraKvDoc* document = g_pFraApp->GetActiveToolDoc();
    IModelDoc2* host = document ? document->GetHostDocument() : nullptr;
    if (host)
        g_pFraEngine = new CAnnotationEngine(host, nullptr);
}

dnFrakvInterface::~dnFrakvInterface() {
    if (g_pFraEngine) {
        g_pFraEngine->ClosePageAndDelete();
        delete g_pFraEngine;
        g_pFraEngine = nullptr;
    }
}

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

// ---- the early-bound interface -----------------------------------------------------------------

KV_IMPLEMENT_DUAL_DISPATCH(dnFrakvInterface, Dispatch)

using dn_automation::Answer;

HRESULT dnFrakvInterface::XDispatch::InitPMPage(LONG* result) {
    METHOD_PROLOGUE(dnFrakvInterface, Dispatch)
    return Answer(pThis->InitPMPage(), result);
}
HRESULT dnFrakvInterface::XDispatch::Close(LONG* result) {
    METHOD_PROLOGUE(dnFrakvInterface, Dispatch)
    return Answer(pThis->Close(), result);
}
HRESULT dnFrakvInterface::XDispatch::FindNext(LONG* result) {
    METHOD_PROLOGUE(dnFrakvInterface, Dispatch)
    return Answer(pThis->FindNext(), result);
}
HRESULT dnFrakvInterface::XDispatch::FindPrevious(LONG* result) {
    METHOD_PROLOGUE(dnFrakvInterface, Dispatch)
    return Answer(pThis->FindPrevious(), result);
}
HRESULT dnFrakvInterface::XDispatch::Replace(LONG* result) {
    METHOD_PROLOGUE(dnFrakvInterface, Dispatch)
    return Answer(pThis->Replace(), result);
}
HRESULT dnFrakvInterface::XDispatch::ReplaceAll(LONG* result) {
    METHOD_PROLOGUE(dnFrakvInterface, Dispatch)
    return Answer(pThis->ReplaceAll(), result);
}
HRESULT dnFrakvInterface::XDispatch::get_FindText(BSTR* text) {
    METHOD_PROLOGUE(dnFrakvInterface, Dispatch)
    if (!text)
        return E_POINTER;
    *text = pThis->GetFindText();
    return S_OK;
}
HRESULT dnFrakvInterface::XDispatch::put_FindText(BSTR text) {
    METHOD_PROLOGUE(dnFrakvInterface, Dispatch)
    pThis->SetFindText(text);
    return S_OK;
}
HRESULT dnFrakvInterface::XDispatch::get_ReplaceText(BSTR* text) {
    METHOD_PROLOGUE(dnFrakvInterface, Dispatch)
    if (!text)
        return E_POINTER;
    *text = pThis->GetReplaceText();
    return S_OK;
}
HRESULT dnFrakvInterface::XDispatch::put_ReplaceText(BSTR text) {
    METHOD_PROLOGUE(dnFrakvInterface, Dispatch)
    pThis->SetReplaceText(text);
    return S_OK;
}
HRESULT dnFrakvInterface::XDispatch::get_AnnotationFilter(LONG* filter) {
    METHOD_PROLOGUE(dnFrakvInterface, Dispatch)
    return Answer(pThis->GetAnnotationFilter(), filter);
}
HRESULT dnFrakvInterface::XDispatch::put_AnnotationFilter(LONG filter) {
    METHOD_PROLOGUE(dnFrakvInterface, Dispatch)
    pThis->SetAnnotationFilter(filter);
    return S_OK;
}
HRESULT dnFrakvInterface::XDispatch::get_options(LONG* options) {
    METHOD_PROLOGUE(dnFrakvInterface, Dispatch)
    return Answer(pThis->GetOptions(), options);
}
HRESULT dnFrakvInterface::XDispatch::put_options(LONG options) {
    METHOD_PROLOGUE(dnFrakvInterface, Dispatch)
    pThis->SetOptions(options);
    return S_OK;
}
