// IFindReplaceAnnotations: the automation object scripts find and replace through, forwarding
// every member to the library's automation engine. It also answers the kind and option names
// as read-only numbers, so recorded macro lines that name them replay.
#pragma once

#include "platform/base/Export.h"
#include "framework/app/dnToolAutomation.h"
#include "platform/mfc/Afx.h"

class CAnnotationEngine;

/// IFindReplaceAnnotations {E6B4A0B4-31C9-471B-BDAF-CD68CC80128C}.
extern const IID IID_IFindReplaceAnnotations;

/// The early-bound form, in this slot order; each result comes back through its last argument.
struct IFindReplaceAnnotations : IDispatch {
    virtual HRESULT InitPMPage(LONG* result) = 0;
    virtual HRESULT Close(LONG* result) = 0;
    virtual HRESULT FindNext(LONG* result) = 0;
    virtual HRESULT FindPrevious(LONG* result) = 0;
    virtual HRESULT Replace(LONG* result) = 0;
    virtual HRESULT ReplaceAll(LONG* result) = 0;
    virtual HRESULT get_FindText(BSTR* text) = 0;
    virtual HRESULT put_FindText(BSTR text) = 0;
    virtual HRESULT get_ReplaceText(BSTR* text) = 0;
    virtual HRESULT put_ReplaceText(BSTR text) = 0;
    virtual HRESULT get_AnnotationFilter(LONG* filter) = 0;
    virtual HRESULT put_AnnotationFilter(LONG filter) = 0;
    virtual HRESULT get_options(LONG* options) = 0;
    virtual HRESULT put_options(LONG options) = 0;
};

class dnFrakvInterface : public dnToolAutomation<dnFrakvInterface> {
public:
    dnFrakvInterface();
    ~dnFrakvInterface() override;
    /// The last client went: the engine's page closes.
    void OnLastClientGone() override;

    LONG InitPMPage();
    LONG Close();
    BSTR GetFindText();
    void SetFindText(LPCTSTR text);
    BSTR GetReplaceText();
    void SetReplaceText(LPCTSTR text);
    LONG GetAnnotationFilter();
    void SetAnnotationFilter(LONG filter);
    LONG GetOptions();
    void SetOptions(LONG options);
    LONG FindNext();
    LONG FindPrevious();
    LONG Replace();
    LONG ReplaceAll();
    /// A kind or option bit, as the name a recorded line gives it stands for.
    template <LONG Value> LONG GetConstant() { return Value; }

    BEGIN_INTERFACE_PART(Dispatch, IFindReplaceAnnotations)
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argError) override;
    HRESULT InitPMPage(LONG* result) override;
    HRESULT Close(LONG* result) override;
    HRESULT FindNext(LONG* result) override;
    HRESULT FindPrevious(LONG* result) override;
    HRESULT Replace(LONG* result) override;
    HRESULT ReplaceAll(LONG* result) override;
    HRESULT get_FindText(BSTR* text) override;
    HRESULT put_FindText(BSTR text) override;
    HRESULT get_ReplaceText(BSTR* text) override;
    HRESULT put_ReplaceText(BSTR text) override;
    HRESULT get_AnnotationFilter(LONG* filter) override;
    HRESULT put_AnnotationFilter(LONG filter) override;
    HRESULT get_options(LONG* options) override;
    HRESULT put_options(LONG options) override;
    END_INTERFACE_PART(Dispatch)

    DECLARE_DISPATCH_MAP()
    DECLARE_INTERFACE_MAP()
};

/// The library's automation object (null while none) and its engine (null when the object was
/// made while the host had no active document).
extern dnFrakvInterface* g_pFraInterface;
extern CAnnotationEngine* g_pFraEngine;

/// The single automation object, made on first use (`created` tells); an existing one gets its
/// engine's search dropped.
dnFrakvInterface* dnfraGetAutomationObject(bool& created);
/// 1 while a client besides the library holds the object.
int dnfraHasAutomationClient();
