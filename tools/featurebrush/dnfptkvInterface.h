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

/// The early-bound form: the methods in this order, each with its result last.
struct IFeaturePaint : IDispatch {
    virtual HRESULT FeaturePaint(BSTR source, BSTR target, LONG* result) = 0;
    virtual HRESULT FeaturePaint2(BSTR source, BSTR target, VARIANT_BOOL paintAppearance, LONG* result) = 0;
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
    HRESULT FeaturePaint(BSTR source, BSTR target, LONG* result) override;
    HRESULT FeaturePaint2(BSTR source, BSTR target, VARIANT_BOOL paintAppearance, LONG* result) override;
    END_INTERFACE_PART(Dispatch)

    DECLARE_DISPATCH_MAP()
    DECLARE_INTERFACE_MAP()
};

/// The paint of one feature onto another (what both methods answer).
long dnfptPaintFeature(const CString& source, const CString& target, bool paintAppearance);

/// The automation object for `host`, making and starting the application when needed: S_OK
/// with one reference, E_FAIL when the application did not start.
HRESULT dnfptGetToolObject(IDispatch* host, IDispatch** object);
