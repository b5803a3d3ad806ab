// ICompareFeature: the automation object scripts and macros run Compare Features through, and
// the journal command that records an interactive run as a call of it.
#pragma once

#include "framework/app/dnToolAutomation.h"
#include "journal/dnMacrokvObject.h"
#include "platform/mfc/Afx.h"

class dnMacrokvDimObject;

/// ICompareFeature {E2E1AF8F-1A70-4047-8720-3C6185398BDB}.
extern const IID IID_ICompareFeature;

/// The members in the early-bound slot order, each early-bound result last; a method does not
/// run without a place for its result.
#define DNFDF_AUTOMATION(X)                                                                                  \
    X(CheckedMethod, CompareFeatures, 1, VT_I4, VTS_BSTR VTS_BSTR VTS_I4 VTS_BSTR,                           \
      (BSTR, BSTR, LONG, BSTR, LONG*))                                                                       \
    X(CheckedMethod, Close, 2, VT_I4, VTS_NONE, (LONG*))                                                     \
    X(CheckedMethod, CompareFeatures2, 3, VT_I4,                                                             \
      VTS_BSTR VTS_BSTR VTS_BSTR VTS_BSTR VTS_I4 VTS_BSTR VTS_BOOL VTS_BOOL,                                 \
      (BSTR, BSTR, BSTR, BSTR, LONG, BSTR, VARIANT_BOOL, VARIANT_BOOL, LONG*))

struct ICompareFeature : IDispatch {
    DN_AUTOMATION_INTERFACE(DNFDF_AUTOMATION)
};

class dnfdfkvInterface : public dnToolAutomation<dnfdfkvInterface> {
    DECLARE_DYNCREATE(dnfdfkvInterface)

public:
    dnfdfkvInterface();
    /// The last client went: a comparison that shows no result dialog is dropped.
    void OnLastClientGone() override;

    LONG CompareFeatures(LPCTSTR file1, LPCTSTR file2, LONG options, LPCTSTR reportPath);
    LONG Close();
    LONG CompareFeatures2(LPCTSTR file1, LPCTSTR configuration1, LPCTSTR file2, LPCTSTR configuration2,
                          LONG options, LPCTSTR reportPath, BOOL attach, BOOL overwrite);

    BEGIN_INTERFACE_PART(Dispatch, ICompareFeature)
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argError) override;
    DN_AUTOMATION_OVERRIDES(DNFDF_AUTOMATION)
    END_INTERFACE_PART(Dispatch)

    DECLARE_DISPATCH_MAP()
    DECLARE_INTERFACE_MAP()
};

/// The module's one automation object for a new client, made on first use: its dispatch interface
/// with a reference the client gives back; the object lives while its clients hold it.
IDispatch* dnfdfGetAutomationDispatch();
/// True while the module has an automation object (while a client holds it).
bool dnfdfHasAutomationObject();

/// The comparison run of the automation object (also what CompareFeatures and CompareFeatures2
/// answer): a dnError_e code.
long dnfdfRunComparison(const CString& file1, const CString& configuration1, const CString& file2,
                        const CString& configuration2, long options, const CString& reportPath, bool attach,
                        bool overwrite);

/// The recorded call of an interactive run:
/// longstatus = kvUtilCompFeat.CompareFeatures2("…", "…", "…", "…",  2, "…", False , True ).
class dnfdfkvCmdCompareFeatures : public dnMacrokvCmdObject {
public:
    /// Fills the arguments from the application's current comparison (none without one).
    explicit dnfdfkvCmdCompareFeatures(dnMacrokvDimObject* objectVariable);

    CString GetArguments() override;
    CString GetMethodName() override;

    void SetReportPath(const CString& path) { m_reportPath = path; }
    void SetAttach(bool attach) { m_attach = attach ? 1 : 0; }

    CString m_file1;
    CString m_configuration1;
    CString m_file2;
    CString m_configuration2;
    int m_options = 2;
    CString m_reportPath;
    unsigned char m_overwrite = 1;
    unsigned char m_attach = 0;
};
