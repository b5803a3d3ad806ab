// IGeometryAnalysis: the automation object scripts run the checks through, and the back end of
// its methods on the active part's run objects.
#pragma once

#include "framework/app/dnToolAutomation.h"
#include "platform/base/Export.h"
#include "platform/mfc/Afx.h"

class dngckKvDoc;

/// IGeometryAnalysis {071C3FC5-8509-43BF-A7E5-2A5C523C8BA0}.
extern const IID IID_IGeometryAnalysis;

/// The members in the early-bound slot order, each early-bound result last. The dispatch map
/// lists them by id, where the two knife and the two discontinuity methods swap places.
#define DNGCK_AUTOMATION(X)                                                                                  \
    X(OwnMethod, Init, 1, VT_I4, VTS_NONE, (LONG*))                                                          \
    X(Method, GetShortEdgesCount, 2, VT_I4, VTS_R8 VTS_PI4, (double, LONG*, LONG*))                          \
    X(Method, GetSmallFacesCount, 3, VT_I4, VTS_R8 VTS_PI4, (double, LONG*, LONG*))                          \
    X(Method, GetSliverFacesCount, 4, VT_I4, VTS_R8 VTS_PI4, (double, LONG*, LONG*))                         \
    X(Method, GetKnifeEdgesCount, 6, VT_I4, VTS_R8 VTS_PI4, (double, LONG*, LONG*))                          \
    X(Method, GetKnifeVerticesCount, 5, VT_I4, VTS_R8 VTS_PI4, (double, LONG*, LONG*))                       \
    X(Method, GetDiscontinuousEdgesCount, 8, VT_I4, VTS_PI4, (LONG*, LONG*))                                 \
    X(Method, GetDiscontinuousFacesCount, 7, VT_I4, VTS_PI4, (LONG*, LONG*))                                 \
    X(Method, SaveReport, 9, VT_I4, VTS_BSTR, (BSTR, LONG*))                                                 \
    X(Method, SaveReport2, 10, VT_I4, VTS_BSTR VTS_BOOL VTS_BOOL, (BSTR, VARIANT_BOOL, VARIANT_BOOL, LONG*)) \
    X(Method, ShowResultsDialog, 11, VT_I4, VTS_NONE, (LONG*))                                               \
    X(Method, Close, 12, VT_I4, VTS_NONE, (LONG*))

struct IGeometryAnalysis : IDispatch {
    DN_AUTOMATION_INTERFACE(DNGCK_AUTOMATION)
};

class dngckkvInterface : public dnToolAutomation<dngckkvInterface> {
    DECLARE_DYNCREATE(dngckkvInterface)

public:
    dngckkvInterface();
    /// The last client went: the session closes.
    void OnLastClientGone() override;

    LONG Init();
    LONG GetShortEdgesCount(double limit, LONG* status);
    LONG GetSmallFacesCount(double limit, LONG* status);
    LONG GetSliverFacesCount(double limit, LONG* status);
    LONG GetKnifeVerticesCount(double angle, LONG* status);
    LONG GetKnifeEdgesCount(double angle, LONG* status);
    LONG GetDiscontinuousFacesCount(LONG* status);
    LONG GetDiscontinuousEdgesCount(LONG* status);
    LONG SaveReport(LPCTSTR path);
    LONG SaveReport2(LPCTSTR path, VARIANT_BOOL package, VARIANT_BOOL overwrite);
    LONG ShowResultsDialog();
    LONG Close();

    BEGIN_INTERFACE_PART(Dispatch, IGeometryAnalysis)
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argError) override;
    DN_AUTOMATION_OVERRIDES(DNGCK_AUTOMATION)
    END_INTERFACE_PART(Dispatch)

    DECLARE_DISPATCH_MAP()
    DECLARE_INTERFACE_MAP()

private:
    /// The session gate: the active part's wrapper, or null with `code` set (8007, 8002).
    dngckKvDoc* Gate(LONG& code);
    using CountFn = int (*)(dngckKvDoc*, double, LONG&);
    LONG Count(CountFn run, double value, LONG* status);
};

/// The automation object; null before the first GetToolObject.
extern dngckkvInterface* g_pGCKInterface;
/// Whether Init has opened a session.
extern bool g_bGCKSessionOpen;

/// The object, made on first use (its first reference stays with the library).
dngckkvInterface* GetGckInterface();
/// 1 while a client holds the object.
int HasGckInterfaceClient();

// ---- the back end (the codes are dngck::Code) ----
void StartAutomationSession(LONG& code);
void EndAutomationSession(dngckKvDoc* doc, LONG& code);
/// Ends the session of Init whatever became of its part, and the tool frees the suite. `doc` is
/// the part that goes (it deletes its run objects itself); for null, every part without a results
/// page loses its run objects.
void DropAutomationSession(dngckKvDoc* doc);
void ShowAutomationResults(dngckKvDoc* doc, LONG& code);
void SaveAutomationReport(dngckKvDoc* doc, const CString& path, int package, int overwrite, LONG& code);
int CountShortEdges(dngckKvDoc* doc, double value, LONG& status);
int CountSmallFaces(dngckKvDoc* doc, double value, LONG& status);
int CountSliverFaces(dngckKvDoc* doc, double value, LONG& status);
int CountKnifeEdges(dngckKvDoc* doc, double value, LONG& status);
int CountKnifeVertices(dngckKvDoc* doc, double value, LONG& status);
int CountDiscontinuousEdges(dngckKvDoc* doc, double value, LONG& status);
int CountDiscontinuousFaces(dngckKvDoc* doc, double value, LONG& status);
/// 0 when lower (flag a: included) < x < upper (flag b: included) within 1e-12, else 8008.
LONG IsInRange(double x, double lower, int a, double upper, int b);
/// The check options emptied: flags 0, parameters 0, the reserved values -1.
void ResetCheckOptions();
