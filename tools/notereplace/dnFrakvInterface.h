// IFindReplaceAnnotations: the automation object scripts find and replace through, forwarding
// every member to the library's automation engine. It also answers the kind and option names
// as read-only numbers, so recorded macro lines that name them replay.
#pragma once

#include "framework/app/dnToolAutomation.h"
#include "platform/base/Export.h"
#include "platform/mfc/Afx.h"

#include <memory>

class CAnnotationEngine;

/// IFindReplaceAnnotations {E6B4A0B4-31C9-471B-BDAF-CD68CC80128C}.
extern const IID IID_IFindReplaceAnnotations;

/// The object's members in the early-bound slot order: the methods, then the properties; each
/// early-bound result comes back through its last argument. The kind and option names are
/// late-bound only.
#define DNFRA_AUTOMATION(X)                                                                                  \
    X(Method, InitPMPage, 1, VT_I4, VTS_NONE, (LONG*))                                                       \
    X(Method, Close, 2, VT_I4, VTS_NONE, (LONG*))                                                            \
    X(Method, FindNext, 7, VT_I4, VTS_NONE, (LONG*))                                                         \
    X(Method, FindPrevious, 8, VT_I4, VTS_NONE, (LONG*))                                                     \
    X(Method, Replace, 9, VT_I4, VTS_NONE, (LONG*))                                                          \
    X(Method, ReplaceAll, 10, VT_I4, VTS_NONE, (LONG*))                                                      \
    X(Property, FindText, 3, GetFindText, SetFindText, VT_BSTR, BSTR)                                        \
    X(Property, ReplaceText, 4, GetReplaceText, SetReplaceText, VT_BSTR, BSTR)                               \
    X(Property, AnnotationFilter, 5, GetAnnotationFilter, SetAnnotationFilter, VT_I4, LONG)                  \
    X(Property, options, 6, GetOptions, SetOptions, VT_I4, LONG)                                             \
    X(LateProperty, dnFraNote, 11, GetConstant<dnFraNote>, SetNotSupported, VT_I4)                           \
    X(LateProperty, dnFraGtol, 12, GetConstant<dnFraGtol>, SetNotSupported, VT_I4)                           \
    X(LateProperty, dnFraBalloon, 13, GetConstant<dnFraBalloon>, SetNotSupported, VT_I4)                     \
    X(LateProperty, dnFraSFSymbol, 14, GetConstant<dnFraSFSymbol>, SetNotSupported, VT_I4)                   \
    X(LateProperty, dnFraWeldSymbol, 15, GetConstant<dnFraWeldSymbol>, SetNotSupported, VT_I4)               \
    X(LateProperty, dnFraDatumFeatureSymbol, 16, GetConstant<dnFraDatumFeatureSymbol>, SetNotSupported,      \
      VT_I4)                                                                                                 \
    X(LateProperty, dnFraDatumTarget, 17, GetConstant<dnFraDatumTarget>, SetNotSupported, VT_I4)             \
    X(LateProperty, dnFraDimension, 18, GetConstant<dnFraDimension>, SetNotSupported, VT_I4)                 \
    X(LateProperty, dnFraAllTypes, 19, GetConstant<dnFraAllTypes>, SetNotSupported, VT_I4)                   \
    X(LateProperty, dnFraHoleCallOut, 20, GetConstant<dnFraHoleCallOut>, SetNotSupported, VT_I4)             \
    X(LateProperty, dnFraIncludeHiddenAnnotation, 21, GetConstant<dnFraIncludeHiddenAnnotation>,             \
      SetNotSupported, VT_I4)                                                                                \
    X(LateProperty, dnFraMatchCase, 22, GetConstant<dnFraMatchCase>, SetNotSupported, VT_I4)                 \
    X(LateProperty, dnFraWholeWord, 23, GetConstant<dnFraWholeWord>, SetNotSupported, VT_I4)

struct IFindReplaceAnnotations : IDispatch {
    DN_AUTOMATION_INTERFACE(DNFRA_AUTOMATION)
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
    DN_AUTOMATION_OVERRIDES(DNFRA_AUTOMATION)
    END_INTERFACE_PART(Dispatch)

    DECLARE_DISPATCH_MAP()
    DECLARE_INTERFACE_MAP()

private:
    std::unique_ptr<CAnnotationEngine> m_engine;
};

/// The library's automation object (null while none) and its engine, which the object owns (null
/// when the object was made while the host had no active document).
extern dnFrakvInterface* g_pFraInterface;
extern CAnnotationEngine* g_pFraEngine;

/// The single automation object, made on first use (`created` tells); an existing one gets its
/// engine's search dropped.
dnFrakvInterface* dnfraGetAutomationObject(bool& created);
/// 1 while a client besides the library holds the object.
int dnfraHasAutomationClient();
