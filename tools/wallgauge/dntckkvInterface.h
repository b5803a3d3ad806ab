// IThicknessAnalysis: the automation object scripts run thickness analyses through.
#pragma once

#include "framework/app/dnToolAutomation.h"
#include "platform/mfc/Afx.h"

class dntckKvDoc;
struct IBody2;

/// IThicknessAnalysis {F0E87488-135E-43EC-B81D-0D835B30C4F4}.
extern const IID IID_IThicknessAnalysis;

/// The members in the early-bound slot order, each early-bound result last; the dispatch map has
/// them in this order too, but for Close, whose id comes after the body's.
#define DNTCK_AUTOMATION(X)                                                                                  \
    X(Method, Init, 1, VT_I4, VTS_NONE, (LONG*))                                                             \
    X(Method, RunThinAnalysis, 2, VT_I4, VTS_R8 VTS_I4 VTS_I4 VTS_BSTR VTS_BOOL VTS_BOOL,                    \
      (double, LONG, LONG, BSTR, VARIANT_BOOL, VARIANT_BOOL, LONG*))                                         \
    X(Method, RunThickAnalysis, 3, VT_I4, VTS_R8 VTS_R8 VTS_BOOL VTS_I4 VTS_I4 VTS_BSTR VTS_BOOL VTS_BOOL,   \
      (double, double, VARIANT_BOOL, LONG, LONG, BSTR, VARIANT_BOOL, VARIANT_BOOL, LONG*))                   \
    X(Method, RunThinAnalysis2, 4, VT_I4, VTS_R8 VTS_I4 VTS_I4 VTS_BSTR VTS_BOOL VTS_BOOL VTS_BOOL,          \
      (double, LONG, LONG, BSTR, VARIANT_BOOL, VARIANT_BOOL, VARIANT_BOOL, LONG*))                           \
    X(Method, RunThickAnalysis2, 5, VT_I4,                                                                   \
      VTS_R8 VTS_R8 VTS_BOOL VTS_I4 VTS_I4 VTS_BSTR VTS_BOOL VTS_BOOL VTS_BOOL,                              \
      (double, double, VARIANT_BOOL, LONG, LONG, BSTR, VARIANT_BOOL, VARIANT_BOOL, VARIANT_BOOL, LONG*))     \
    X(Method, SetThicknessAnalysisBody, 6, VT_I4, VTS_DISPATCH, (IDispatch*, LONG*))                         \
    X(Method, GetThicknessAnalysisBody, 7, VT_DISPATCH, VTS_PI4, (LONG*, IDispatch**))                       \
    X(Method, GetTotalSurfaceAreaAnalyzed, 9, VT_R8, VTS_PI4, (LONG*, double*))                              \
    X(Method, GetCriticalSurfaceArea, 10, VT_R8, VTS_PI4, (LONG*, double*))                                  \
    X(Method, GetMaxDeviationfromTargetThickness, 11, VT_R8, VTS_PI4, (LONG*, double*))                      \
    X(Method, GetAvgWeightedTckOnCritArea, 12, VT_R8, VTS_PI4, (LONG*, double*))                             \
    X(Method, GetAvgWeightedTckOnAnalArea, 13, VT_R8, VTS_PI4, (LONG*, double*))                             \
    X(Method, GetNumCriticalFaces, 14, VT_I4, VTS_PI4, (LONG*, LONG*))                                       \
    X(Method, GetNumCriticalFeatures, 15, VT_I4, VTS_PI4, (LONG*, LONG*))                                    \
    X(Method, GetCriticalFeatureNames, 16, VT_VARIANT, VTS_PI4, (LONG*, VARIANT*))                           \
    X(Method, GetMinTckOnAnalArea, 17, VT_R8, VTS_PI4, (LONG*, double*))                                     \
    X(Method, GetMaxTckOnAnalArea, 18, VT_R8, VTS_PI4, (LONG*, double*))                                     \
    X(Method, GetAnalysisDetails, 19, VT_I4, VTS_I4 VTS_PR8 VTS_PR8 VTS_PI4 VTS_PR8 VTS_PR8,                 \
      (LONG, double*, double*, LONG*, double*, double*, LONG*))                                              \
    X(Method, GetIntervalCount, 20, VT_I4, VTS_PI4, (LONG*, LONG*))                                          \
    X(Method, Close, 8, VT_I4, VTS_NONE, (LONG*))

struct IThicknessAnalysis : IDispatch {
    DN_AUTOMATION_INTERFACE(DNTCK_AUTOMATION)
};

class dntckkvInterface : public dnToolAutomation<dntckkvInterface> {
    DECLARE_DYNCREATE(dntckkvInterface)

public:
    dntckkvInterface();
    /// The last client went: the session closes.
    void OnLastClientGone() override;

    LONG Init();
    LONG RunThinAnalysis(double target, LONG level, LONG option, LPCTSTR path, BOOL package, BOOL overwrite);
    LONG RunThickAnalysis(double target, double limit, BOOL corners, LONG level, LONG option, LPCTSTR path,
                          BOOL package, BOOL overwrite);
    LONG RunThinAnalysis2(double target, LONG level, LONG option, LPCTSTR path, BOOL package, BOOL viewer,
                          BOOL overwrite);
    LONG RunThickAnalysis2(double target, double limit, BOOL corners, LONG level, LONG option, LPCTSTR path,
                           BOOL package, BOOL viewer, BOOL overwrite);
    LONG SetThicknessAnalysisBody(LPDISPATCH body);
    LPDISPATCH GetThicknessAnalysisBody(LONG* code);
    LONG Close();
    double GetTotalSurfaceAreaAnalyzed(LONG* code);
    double GetCriticalSurfaceArea(LONG* code);
    double GetMaxDeviationfromTargetThickness(LONG* code);
    double GetAvgWeightedTckOnCritArea(LONG* code);
    double GetAvgWeightedTckOnAnalArea(LONG* code);
    LONG GetNumCriticalFaces(LONG* code);
    LONG GetNumCriticalFeatures(LONG* code);
    VARIANT GetCriticalFeatureNames(LONG* code);
    double GetMinTckOnAnalArea(LONG* code);
    double GetMaxTckOnAnalArea(LONG* code);
    LONG GetAnalysisDetails(LONG band, double* lower, double* upper, LONG* faces, double* area,
                            double* percent);
    LONG GetIntervalCount(LONG* code);

    BEGIN_INTERFACE_PART(Dispatch, IThicknessAnalysis)
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argError) override;
    DN_AUTOMATION_OVERRIDES(DNTCK_AUTOMATION)
    END_INTERFACE_PART(Dispatch)

    DECLARE_DISPATCH_MAP()
    DECLARE_INTERFACE_MAP()

private:
    /// Shared by the four runs; `thick` selects the limit and corners arguments.
    LONG Run(bool thick, double target, double limit, bool corners, LONG level, LONG option,
             const CString& path, bool package, bool viewer, bool overwrite);
    /// The active session made script-driven, found or made for the active part; null with
    /// `code` set (12001, 8).
    dntckKvDoc* ScriptSession(LONG& code);
    /// The statistics a query reads: null with `code` set when not initialised or no session, when
    /// no run has analysed any area yet (12016), or (with `needsCritical`) when the last result
    /// has no critical area.
    const struct dntckRunStatistics* Statistics(LONG* code, bool needsCritical);
};

/// The automation object; null before the first request.
extern dntckkvInterface* g_pTCKInterface;
/// Set by a successful Init, cleared by Init on entry and by Close.
extern bool g_bTCKInitialised;
