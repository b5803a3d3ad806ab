// The automation face of the automatic part simplification: the object scripts and other tools
// receive from GetAutoPartSimplification, with its two dispatch methods and the find and fetch
// methods of IAutoPartSimp.
#pragma once

#include "framework/app/dnToolAutomation.h"
#include "platform/base/Export.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/Afx.h"

/// IAutoPartSimp {FBA9ACE9-962D-4FC2-80A6-B19588357350}: IDispatch, then these two.
extern const IID IID_IAutoPartSimp;
/// The two dispatch methods, then the early-bound find and fetch, written here.
#define DNFRS_AUTOPARTSIMP_AUTOMATION(X)                                                                     \
    X(LateMethod, GetSimplifiedFeaturesCount, 1, VT_I4, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BOOL VTS_PI4)        \
    X(LateMethod, GetSimplifiedFeatures, 2, VT_VARIANT, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BOOL VTS_PI4)        \
    X(OwnSlot, FindSimplifiedFeatures, (double, double, double, double, VARIANT_BOOL, LONG*, LONG*))         \
    X(OwnSlot, FetchSimplifiedFeatures, (LONG*, LONG*, IDispatch**))

struct IAutoPartSimp : IDispatch {
    DN_AUTOMATION_INTERFACE(DNFRS_AUTOPARTSIMP_AUTOMATION)
};

class dnAutoPartSimpInterface;

class dnAutoPartSimpAutomation : public dnToolAutomation<dnAutoPartSimpAutomation> {
public:
    dnAutoPartSimpAutomation();

    /// The process's object with one more reference on its dispatch interface.
    static IDispatch* Acquire();

    LONG GetSimplifiedFeaturesCount(double fillet, double chamfer, double hole, double extrusion,
                                    VARIANT_BOOL flag, LONG* error);
    VARIANT GetSimplifiedFeatures(double fillet, double chamfer, double hole, double extrusion,
                                  VARIANT_BOOL flag, LONG* error);

    BEGIN_INTERFACE_PART(Dispatch, IAutoPartSimp)
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argError) override;
    DN_AUTOMATION_OVERRIDES(DNFRS_AUTOPARTSIMP_AUTOMATION)
    END_INTERFACE_PART(Dispatch)

    DECLARE_DISPATCH_MAP()
    DECLARE_INTERFACE_MAP()

private:
    /// The run object while the tool application is ready; null (and the error code set to the
    /// tool's refusal) otherwise.
    dnAutoPartSimpInterface* Ready(LONG* error);

    kv::ComPtr<dnAutoPartSimpInterface> m_run;
};

/// The export's work: the object into `*object` (one reference), the tool application made for
/// `application` when none exists. Always 0.
long dnfrsGetAutoPartSimplification(IDispatch* application, IDispatch** object);
