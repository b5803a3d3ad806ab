// IThicknessAnalysis: the automation object scripts run thickness analyses through.
#pragma once

#include "framework/app/dnToolAutomation.h"
#include "platform/mfc/Afx.h"

class dntckKvDoc;
struct IBody2;

/// IThicknessAnalysis {F0E87488-135E-43EC-B81D-0D835B30C4F4}.
extern const IID IID_IThicknessAnalysis;

/// The early-bound form: the dispatch map's order with Close last, each result returned last.
struct IThicknessAnalysis : IDispatch {
    virtual HRESULT Init(LONG* result) = 0;
    virtual HRESULT RunThinAnalysis(double target, LONG level, LONG option, BSTR path, VARIANT_BOOL package,
                                    VARIANT_BOOL overwrite, LONG* result) = 0;
    virtual HRESULT RunThickAnalysis(double target, double limit, VARIANT_BOOL corners, LONG level,
                                     LONG option, BSTR path, VARIANT_BOOL package, VARIANT_BOOL overwrite,
                                     LONG* result) = 0;
    virtual HRESULT RunThinAnalysis2(double target, LONG level, LONG option, BSTR path, VARIANT_BOOL package,
                                     VARIANT_BOOL viewer, VARIANT_BOOL overwrite, LONG* result) = 0;
    virtual HRESULT RunThickAnalysis2(double target, double limit, VARIANT_BOOL corners, LONG level,
                                      LONG option, BSTR path, VARIANT_BOOL package, VARIANT_BOOL viewer,
                                      VARIANT_BOOL overwrite, LONG* result) = 0;
    virtual HRESULT SetThicknessAnalysisBody(IDispatch* body, LONG* result) = 0;
    virtual HRESULT GetThicknessAnalysisBody(LONG* code, IDispatch** result) = 0;
    virtual HRESULT GetTotalSurfaceAreaAnalyzed(LONG* code, double* result) = 0;
    virtual HRESULT GetCriticalSurfaceArea(LONG* code, double* result) = 0;
    virtual HRESULT GetMaxDeviationfromTargetThickness(LONG* code, double* result) = 0;
    virtual HRESULT GetAvgWeightedTckOnCritArea(LONG* code, double* result) = 0;
    virtual HRESULT GetAvgWeightedTckOnAnalArea(LONG* code, double* result) = 0;
    virtual HRESULT GetNumCriticalFaces(LONG* code, LONG* result) = 0;
    virtual HRESULT GetNumCriticalFeatures(LONG* code, LONG* result) = 0;
    virtual HRESULT GetCriticalFeatureNames(LONG* code, VARIANT* result) = 0;
    virtual HRESULT GetMinTckOnAnalArea(LONG* code, double* result) = 0;
    virtual HRESULT GetMaxTckOnAnalArea(LONG* code, double* result) = 0;
    virtual HRESULT GetAnalysisDetails(LONG band, double* lower, double* upper, LONG* faces, double* area,
                                       double* percent, LONG* result) = 0;
    virtual HRESULT GetIntervalCount(LONG* code, LONG* result) = 0;
    virtual HRESULT Close(LONG* result) = 0;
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
    HRESULT Init(LONG* result) override;
    HRESULT RunThinAnalysis(double target, LONG level, LONG option, BSTR path, VARIANT_BOOL package,
                            VARIANT_BOOL overwrite, LONG* result) override;
    HRESULT RunThickAnalysis(double target, double limit, VARIANT_BOOL corners, LONG level, LONG option,
                             BSTR path, VARIANT_BOOL package, VARIANT_BOOL overwrite, LONG* result) override;
    HRESULT RunThinAnalysis2(double target, LONG level, LONG option, BSTR path, VARIANT_BOOL package,
                             VARIANT_BOOL viewer, VARIANT_BOOL overwrite, LONG* result) override;
    HRESULT RunThickAnalysis2(double target, double limit, VARIANT_BOOL corners, LONG level, LONG option,
                              BSTR path, VARIANT_BOOL package, VARIANT_BOOL viewer, VARIANT_BOOL overwrite,
                              LONG* result) override;
    HRESULT SetThicknessAnalysisBody(IDispatch* body, LONG* result) override;
    HRESULT GetThicknessAnalysisBody(LONG* code, IDispatch** result) override;
    HRESULT GetTotalSurfaceAreaAnalyzed(LONG* code, double* result) override;
    HRESULT GetCriticalSurfaceArea(LONG* code, double* result) override;
    HRESULT GetMaxDeviationfromTargetThickness(LONG* code, double* result) override;
    HRESULT GetAvgWeightedTckOnCritArea(LONG* code, double* result) override;
    HRESULT GetAvgWeightedTckOnAnalArea(LONG* code, double* result) override;
    HRESULT GetNumCriticalFaces(LONG* code, LONG* result) override;
    HRESULT GetNumCriticalFeatures(LONG* code, LONG* result) override;
    HRESULT GetCriticalFeatureNames(LONG* code, VARIANT* result) override;
    HRESULT GetMinTckOnAnalArea(LONG* code, double* result) override;
    HRESULT GetMaxTckOnAnalArea(LONG* code, double* result) override;
    HRESULT GetAnalysisDetails(LONG band, double* lower, double* upper, LONG* faces, double* area,
                               double* percent, LONG* result) override;
    HRESULT GetIntervalCount(LONG* code, LONG* result) override;
    HRESULT Close(LONG* result) override;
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
