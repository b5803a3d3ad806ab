// IBendSequenceDrawing: the automation object scripts drive Bend Sequence through without its
// page, converting the automation types for the run document and closing the run it opened.
#pragma once

#include "platform/base/Export.h"
#include "framework/app/dnToolAutomation.h"
#include "platform/mfc/Afx.h"

#include <vector>

struct IFeature;

/// IBendSequenceDrawing {03BC7260-FBEE-4226-9340-CBECD20CD0A3}.
extern const IID IID_IBendSequenceDrawing;

/// The early-bound form: the members in dispatch-id order, each with its result last. The answer
/// is S_OK for the result 0, S_FALSE for any other.
struct IBendSequenceDrawing : IDispatch {
    virtual HRESULT Init(LONG* result) = 0;
    virtual HRESULT GetBendListForBody(IDispatch* body, VARIANT* bends, LONG* result) = 0;
    virtual HRESULT SetResequencedBendListForBody(IDispatch* body, VARIANT* bends, LONG* result) = 0;
    virtual HRESULT SetDrawingFileNameForBody(IDispatch* body, BSTR fileName, LONG* result) = 0;
    virtual HRESULT GenerateDrawing(BSTR sheetFormat, BSTR folder, BOOL oneDrawingPerBody, BSTR fileName,
                                    BOOL overwrite, VARIANT* drawings, LONG* result) = 0;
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
    HRESULT Init(LONG* result) override;
    HRESULT GetBendListForBody(IDispatch* body, VARIANT* bends, LONG* result) override;
    HRESULT SetResequencedBendListForBody(IDispatch* body, VARIANT* bends, LONG* result) override;
    HRESULT SetDrawingFileNameForBody(IDispatch* body, BSTR fileName, LONG* result) override;
    HRESULT GenerateDrawing(BSTR sheetFormat, BSTR folder, BOOL oneDrawingPerBody, BSTR fileName,
                            BOOL overwrite, VARIANT* drawings, LONG* result) override;
    END_INTERFACE_PART(Dispatch)

    DECLARE_DISPATCH_MAP()
    DECLARE_INTERFACE_MAP()
};

/// The module's one automation object, made on first use.
dnbsdKvInterface* dnbsdGetInterface();
/// 1 when the object exists and someone besides the module holds it.
int dnbsdHasClient();
/// Whether the last Init succeeded (reset by every Init).
int dnbsdIsInitialised();
/// Whether `bends` holds an array of feature dispatch pointers (VT_DISPATCH, or VT_VARIANT
/// elements holding VT_DISPATCH); the pointers, not counted, go to `features`.
bool dnbsdReadFeatureArray(const VARIANT* bends, std::vector<IFeature*>& features);
