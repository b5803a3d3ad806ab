// ICompareGeometry: the automation object scripts and macros run Compare Geometry through, and
// the journal commands that record an interactive run as calls of it.
#pragma once

#include "framework/app/dnToolAutomation.h"
#include "journal/dnMacrokvObject.h"
#include "platform/mfc/Afx.h"

class dnMacrokvDimObject;

/// ICompareGeometry {4F4198E2-63A9-4CE5-B280-D35D5ED96417}.
extern const IID IID_ICompareGeometry;

/// The members in the early-bound slot order, each early-bound result last; a method does not
/// run without a place for its result.
#define DNGDF_AUTOMATION(X)                                                                                  \
    X(CheckedMethod, CompareGeometry, 1, VT_I4, VTS_BSTR VTS_BSTR VTS_I4 VTS_I4 VTS_BSTR,                    \
      (BSTR, BSTR, LONG, LONG, BSTR, LONG*))                                                                 \
    X(CheckedMethod, SaveCompareVolumeResults, 5, VT_I4, VTS_BSTR, (BSTR, LONG*))                            \
    X(CheckedMethod, Close, 4, VT_I4, VTS_NONE, (LONG*))                                                     \
    X(CheckedMethod, CompareGeometry2, 2, VT_I4,                                                             \
      VTS_BSTR VTS_BSTR VTS_BSTR VTS_BSTR VTS_I4 VTS_I4 VTS_BSTR VTS_BOOL VTS_BOOL,                          \
      (BSTR, BSTR, BSTR, BSTR, LONG, LONG, BSTR, VARIANT_BOOL, VARIANT_BOOL, LONG*))                         \
    X(CheckedMethod, CompareGeometry3, 3, VT_I4,                                                             \
      VTS_BSTR VTS_BSTR VTS_BSTR VTS_BSTR VTS_I4 VTS_I4 VTS_BSTR VTS_BOOL VTS_BOOL VTS_PI4 VTS_PI4,          \
      (BSTR, BSTR, BSTR, BSTR, LONG, LONG, BSTR, VARIANT_BOOL, VARIANT_BOOL, LONG*, LONG*, LONG*))

struct ICompareGeometry : IDispatch {
    DN_AUTOMATION_INTERFACE(DNGDF_AUTOMATION)
};

class dngdfkvInterface : public dnToolAutomation<dngdfkvInterface> {
    DECLARE_DYNCREATE(dngdfkvInterface)

public:
    dngdfkvInterface();
    /// The last client went: a script's comparison is dropped.
    void OnLastClientGone() override;

    LONG CompareGeometry(LPCTSTR referencePath, LPCTSTR modifiedPath, LONG operation, LONG options,
                         LPCTSTR reportPath);
    LONG CompareGeometry2(LPCTSTR referencePath, LPCTSTR referenceConfiguration, LPCTSTR modifiedPath,
                          LPCTSTR modifiedConfiguration, LONG operation, LONG options, LPCTSTR reportPath,
                          BOOL attach, BOOL replace);
    LONG CompareGeometry3(LPCTSTR referencePath, LPCTSTR referenceConfiguration, LPCTSTR modifiedPath,
                          LPCTSTR modifiedConfiguration, LONG operation, LONG options, LPCTSTR reportPath,
                          BOOL attach, BOOL replace, LONG* faceStatus, LONG* volumeStatus);
    LONG Close();
    LONG SaveCompareVolumeResults(LPCTSTR path);

    BEGIN_INTERFACE_PART(Dispatch, ICompareGeometry)
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argError) override;
    DN_AUTOMATION_OVERRIDES(DNGDF_AUTOMATION)
    END_INTERFACE_PART(Dispatch)

    DECLARE_DISPATCH_MAP()
    DECLARE_INTERFACE_MAP()
};

/// The module's one automation object for a new client, made on first use: its dispatch interface
/// with a reference the client gives back; the object lives while its clients hold it.
IDispatch* dngdfGetAutomationDispatch();
/// True while the module has an automation object (while a client holds it).
bool dngdfHasAutomationObject();

/// The recorded comparison of an interactive run:
/// longstatus = kvUtilCompGeom.CompareGeometry2("…", "…", "…", "…", 2, 2, "…", False, True).
class dngdfkvCmdCompareGeometry : public dnMacrokvCmdObject {
public:
    /// Fills the arguments from the application's current comparison (all empty without one).
    explicit dngdfkvCmdCompareGeometry(dnMacrokvDimObject* toolVariable);

    CString GetArguments() override;
    CString GetMethodName() override;

    CString m_referencePath;
    CString m_referenceConfiguration;
    CString m_modifiedPath;
    CString m_modifiedConfiguration;
    int m_operation = 2;
    int m_options = 2;
    CString m_reportPath;
    unsigned char m_replace = 1;
    unsigned char m_attach = 0;
};

/// The recorded save of the volume results: longstatus = kvUtilCompGeom.SaveCompareVolumeResults("…").
class dngdfkvCmdSaveVolDiff : public dnMacrokvCmdObject {
public:
    explicit dngdfkvCmdSaveVolDiff(dnMacrokvDimObject* toolVariable);

    CString GetArguments() override;
    CString GetMethodName() override;

    CString m_path;
};
