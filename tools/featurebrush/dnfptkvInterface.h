// IFeaturePaint: the automation object scripts and recorded journals paint one feature onto
// another through, each named "Feature@Document".
#pragma once

#include "framework/app/dnToolAutomation.h"
#include "platform/mfc/Afx.h"

/// IFeaturePaint {79D6028D-41E0-4656-8966-6B709E510999}.
extern const IID IID_IFeaturePaint;

/// Result codes of FeaturePaint and FeaturePaint2.
enum dnfptResult_e : long {
    fptResultPainted = 0,
    fptResultNoDocument = 1,
    fptResultOpenError = 17,
    fptResultToolRunning = 24,
    fptResultSourceNoAt = 11001,
    fptResultTargetNoAt = 11002,
    fptResultSourceMissing = 11003,
    fptResultTargetMissing = 11004,
    fptResultSameText = 11005,
    fptResultSourceState = 11006,
    fptResultTargetState = 11007,
    fptResultCommitFailed = 11008,
    fptResultSourceFrozen = 11009,
    fptResultTargetFrozen = 11010,
    fptResultSourceNotSelected = 11011,
    fptResultTargetNotSelected = 11012,
    /// No painter could be made for the source or the target.
    fptResultNoPainter = 11013,
    /// The tool did not start (its language resources are missing).
    fptResultNotStarted = 11014,
};

/// The members in the early-bound slot order, each early-bound result last; a method does not
/// paint without a place for its result.
#define DNFPT_AUTOMATION(X)                                                                                  \
    X(CheckedMethod, FeaturePaint, 1, VT_I4, VTS_BSTR VTS_BSTR, (BSTR, BSTR, LONG*))                         \
    X(CheckedMethod, FeaturePaint2, 2, VT_I4, VTS_BSTR VTS_BSTR VTS_BOOL, (BSTR, BSTR, VARIANT_BOOL, LONG*))

struct IFeaturePaint : IDispatch {
    DN_AUTOMATION_INTERFACE(DNFPT_AUTOMATION)
};

class dnfptkvInterface : public dnToolAutomation<dnfptkvInterface> {
    DECLARE_DYNCREATE(dnfptkvInterface)

public:
    dnfptkvInterface();

    LONG FeaturePaint(LPCTSTR source, LPCTSTR target);
    LONG FeaturePaint2(LPCTSTR source, LPCTSTR target, BOOL paintAppearance);

    BEGIN_INTERFACE_PART(Dispatch, IFeaturePaint)
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argError) override;
    DN_AUTOMATION_OVERRIDES(DNFPT_AUTOMATION)
    END_INTERFACE_PART(Dispatch)

    DECLARE_DISPATCH_MAP()
    DECLARE_INTERFACE_MAP()
};

/// The paint of one feature onto another (what both methods answer).
long dnfptPaintFeature(const CString& source, const CString& target, bool paintAppearance);

/// The automation object for `host`, making and starting the application when needed: S_OK
/// with one reference, E_FAIL when the application did not start. The first client takes over
/// the reference the object is born with: the object goes with its last client.
HRESULT dnfptGetToolObject(IDispatch* host, IDispatch** object);
/// 1 while the automation object exists, that is while a client holds it; else 0.
int dnfptHasAutomationObject();
