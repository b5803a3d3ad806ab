// ICompareDocument: the automation object scripts and recorded macros run Compare Documents
// through, and the scripted comparison run behind its two comparison methods.
#pragma once

#include "framework/app/dnToolAutomation.h"
#include "platform/mfc/Afx.h"

/// The members in the early-bound slot order, each early-bound result code last; a method does
/// not run without a place for its code.
#define DNCOD_AUTOMATION(X)                                                                                  \
    X(CheckedMethod, CompareDocument, 1, VT_I4, VTS_BSTR VTS_BSTR VTS_I4 VTS_I4 VTS_BSTR,                    \
      (BSTR, BSTR, LONG, LONG, BSTR, LONG*))                                                                 \
    X(CheckedMethod, SaveCompareVolumeResults, 3, VT_I4, VTS_BSTR, (BSTR, LONG*))                            \
    X(CheckedMethod, Close, 2, VT_I4, VTS_NONE, (LONG*))                                                     \
    X(CheckedMethod, CompareDocument2, 4, VT_I4,                                                             \
      VTS_BSTR VTS_BSTR VTS_BSTR VTS_BSTR VTS_I4 VTS_I4 VTS_BSTR VTS_BOOL VTS_BOOL,                          \
      (BSTR, BSTR, BSTR, BSTR, LONG, LONG, BSTR, VARIANT_BOOL, VARIANT_BOOL, LONG*))

struct ICompareDocument : IDispatch {
    DN_AUTOMATION_INTERFACE(DNCOD_AUTOMATION)
};

/// One per module, made by GetToolObject and alive while a client holds it; its final release
/// ends a comparison that shows no result dialog, with the documents it opened.
class dncodkvInterface : public dnToolAutomation<dncodkvInterface> {
    DECLARE_DYNCREATE(dncodkvInterface)

public:
    dncodkvInterface();
    void OnLastClientGone() override;

    /// Properties, faces (1), volumes (2) and features (4) of two documents, as `mode` asks (1 show,
    /// 2 report; 0 reports); the report is stored in both documents, replacing one of that name.
    LONG CompareDocument(LPCTSTR path1, LPCTSTR path2, LONG comparisons, LONG mode, LPCTSTR reportPath);
    /// The properties only, of the two documents in the given configurations.
    LONG CompareDocument2(LPCTSTR path1, LPCTSTR configuration1, LPCTSTR path2, LPCTSTR configuration2,
                          LONG unused, LONG mode, LPCTSTR reportPath, BOOL package, BOOL overwrite);
    /// Ends the comparison with the documents it opened; the sibling tools' progress shows again.
    LONG Close();
    /// Saves the volume results of the comparison in the part file `path`.
    LONG SaveCompareVolumeResults(LPCTSTR path);

    BEGIN_INTERFACE_PART(Dispatch, ICompareDocument)
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argError) override;
    DN_AUTOMATION_OVERRIDES(DNCOD_AUTOMATION)
    END_INTERFACE_PART(Dispatch)

    DECLARE_DISPATCH_MAP()
    DECLARE_INTERFACE_MAP()
};

/// The arguments of one scripted run.
struct dncodRunArguments {
    CString path1, configuration1, path2, configuration2;
    long comparisons = 0;
    long mode = 2;
    CString reportPath;
    bool package = true;
    bool overwrite = true;
};

/// The scripted run: checks, opens or finds both documents, compares them as asked, writes the
/// report and stores it in both documents; the first failing check or opening step, else the
/// last failing comparison or report step (0 when none failed).
long RunCompareDocuments(const dncodRunArguments& arguments);

/// The export GetToolObject: makes and initialises the application when none exists, makes the
/// Compare Features and Compare Geometry applications when absent, and answers the automation
/// object with one reference for the caller. E_FAIL when the application does not start.
HRESULT dncodGetToolObject(IDispatch* application, IDispatch** object);
/// The export HasAutomationObject: 1 while a client holds the object (it exists only then).
int dncodHasAutomationObject();
