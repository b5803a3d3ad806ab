// IBendSequenceDrawing: the automation object scripts drive Bend Sequence through without its
// page, converting the automation types for the run document and closing the run it opened.
#pragma once

#include "framework/app/dnToolAutomation.h"
#include "platform/base/Export.h"
#include "platform/mfc/Afx.h"

#include <vector>

struct IFeature;

/// IBendSequenceDrawing {03BC7260-FBEE-4226-9340-CBECD20CD0A3}.
extern const IID IID_IBendSequenceDrawing;

/// The members in dispatch-id order, each early-bound result last. The early-bound slots are
/// written here: they check their arguments first and answer S_OK for the result 0, S_FALSE
/// for any other.
#define DNBSD_AUTOMATION(X)                                                                                  \
    X(OwnMethod, Init, 1, VT_I4, VTS_NONE, (LONG*))                                                          \
    X(OwnMethod, GetBendListForBody, 2, VT_I4, VTS_DISPATCH VTS_PVARIANT, (IDispatch*, VARIANT*, LONG*))     \
    X(OwnMethod, SetResequencedBendListForBody, 3, VT_I4, VTS_DISPATCH VTS_PVARIANT,                         \
      (IDispatch*, VARIANT*, LONG*))                                                                         \
    X(OwnMethod, SetDrawingFileNameForBody, 4, VT_I4, VTS_DISPATCH VTS_BSTR, (IDispatch*, BSTR, LONG*))      \
    X(OwnMethod, GenerateDrawing, 5, VT_I4, VTS_BSTR VTS_BSTR VTS_BOOL VTS_BSTR VTS_BOOL VTS_PVARIANT,       \
      (BSTR, BSTR, BOOL, BSTR, BOOL, VARIANT*, LONG*))

struct IBendSequenceDrawing : IDispatch {
    DN_AUTOMATION_INTERFACE(DNBSD_AUTOMATION)
};

class dnbsdKvInterface : public dnToolAutomation<dnbsdKvInterface> {
public:
    dnbsdKvInterface();
    /// The last reference went: after a successful Init the whole application ends with it.
    void OnLastClientGone() override;

    LONG Init();
    LONG GetBendListForBody(IDispatch* body, VARIANT* bends);
    LONG SetResequencedBendListForBody(IDispatch* body, VARIANT* bends);
    LONG SetDrawingFileNameForBody(IDispatch* body, LPCTSTR fileName);
    LONG GenerateDrawing(LPCTSTR sheetFormat, LPCTSTR folder, BOOL oneDrawingPerBody, LPCTSTR fileName,
                         BOOL overwrite, VARIANT* drawings);

    BEGIN_INTERFACE_PART(Dispatch, IBendSequenceDrawing)
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argError) override;
    DN_AUTOMATION_OVERRIDES(DNBSD_AUTOMATION)
    END_INTERFACE_PART(Dispatch)

    DECLARE_DISPATCH_MAP()
    DECLARE_INTERFACE_MAP()
};

/// The module's one automation object for a new client, made on first use: its dispatch interface
/// with a reference the client gives back. The first client takes over the reference the object
/// is born with: the object goes with its last client.
IDispatch* dnbsdDispatchForClient();
/// The module's automation object while a client holds it; null otherwise.
dnbsdKvInterface* dnbsdGetInterface();
/// 1 while the object exists, that is while a client holds it; else 0.
int dnbsdHasClient();
/// Whether the last Init succeeded (reset by every Init).
int dnbsdIsInitialised();
/// Whether `bends` holds an array of feature dispatch pointers (VT_DISPATCH, or VT_VARIANT
/// elements holding VT_DISPATCH); the pointers, not counted, go to `features`.
bool dnbsdReadFeatureArray(const VARIANT* bends, std::vector<IFeature*>& features);
